// The second-generation screening routines: one bit per dot (halftone modes 26, 27, 32) and
// variable dot sizes (modes 35 to 39 and 41 to 44), with their common job set-up.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"
#include "halftone/se1/se1_family.h"
#include "halftone/se1/se1_levels.h"
#include "halftone/se1/se2_nodes.h"
#include "halftone/se1/se2_screening.h"
#include "job/vodra_prn.h"

namespace se1 {
namespace {

// The set picks the level pass in Se2Levels and, through InksOf, how many levels each input pixel
// takes in the line buffer. A new set needs an entry in both switches, or it is given eight inks
// and no levels.
enum class Se2InkSet {
    kCMYK4Screen,  // four inks, screening cut
    kCMYK4,        // four inks, cut above the minimum sum
    kCMYKcm,
    kCMYKcmk,
    kCMYKcmkLight,   // seven inks, light inks losing a third
    kCMYKcmkkSplit,  // eight inks, black split tables
    kCMYKcmkk3,      // eight inks, three blacks from the bank
    kR2400,
};

// The count is also the stride of the level buffer: plane p of pixel i is read at i * inks + p. It
// must equal what the level pass of that set writes per pixel, or the planes read each other's
// levels. The default covers the three eight-ink sets.
int InksOf(Se2InkSet set) {
    switch (set) {
        case Se2InkSet::kCMYK4Screen:
        case Se2InkSet::kCMYK4:
            return 4;
        case Se2InkSet::kCMYKcm:
            return 6;
        case Se2InkSet::kCMYKcmk:
        case Se2InkSet::kCMYKcmkLight:
            return 7;
        default:
            return 8;
    }
}

// Levels of pixels firstPixel .. firstPixel + pixelCount - 1 of the line into out (which holds
// the levels of firstPixel on): every pass works pixel by pixel.
void Se2Levels(Se2InkSet set, const CHalftone& h, const CVodraPrn* prn, int firstPixel, int pixelCount,
               int16_t* out) {
    // The input describes the whole line from its first pixel, so a range that starts further on
    // has to be cut out of it below.
    LevelInput in = MakeLevelInput(h, prn);
    if (firstPixel > 0) {
        // Input pixels are four bytes each. With firstPixel 1000 and 1200 pixels in the line, the
        // pointer moves on 4000 bytes and 200 pixels remain. A range that starts at or past the
        // end of the data keeps the old pointer with a count of 0, so no pointer beyond the line
        // is formed.
        const int inLine = in.pixelsInLine > firstPixel ? in.pixelsInLine - firstPixel : 0;
        if (inLine > 0) in.line += 4 * static_cast<size_t>(firstPixel);
        in.pixelsInLine = inLine;
    }
    // The two split tables count only as a pair. If either is missing, the eight-ink split set
    // passes a null pointer on instead of half a pair, and the R2400 set prints nothing.
    const uint16_t* split[2] = {h.pBlackLuts[0], h.pBlackLuts[1]};
    const bool haveSplit = split[0] && split[1];
    switch (set) {
        case Se2InkSet::kCMYK4Screen:
            LevelsCMYKScreen(in, pixelCount, out);
            break;
        case Se2InkSet::kCMYK4:
            LevelsCMYK(in, pixelCount, out);
            break;
        case Se2InkSet::kCMYKcm:
            LevelsCMYKcm(in, pixelCount, out);
            break;
        case Se2InkSet::kCMYKcmk:
            LevelsCMYKcmk(in, pixelCount, out);
            break;
        case Se2InkSet::kCMYKcmkLight:
            LevelsCMYKcmkLight(in, pixelCount, out);
            break;
        case Se2InkSet::kCMYKcmkkSplit:
            LevelsCMYKcmkk(in, haveSplit ? split : nullptr, pixelCount, out);
            break;
        case Se2InkSet::kCMYKcmkk3:
            LevelsCMYKcmkk(in, nullptr, pixelCount, out);
            break;
        case Se2InkSet::kR2400: {
            // This set needs all thirteen tables at once: two black split tables, three divisor
            // tables and eight ink curves. One null pointer among them is enough to blank the
            // whole range, which is cleared over its eight levels per pixel.
            const uint16_t* til[3] = {h.pTILLuts[0], h.pTILLuts[1], h.pTILLuts[2]};
            bool ready = haveSplit && til[0] && til[1] && til[2];
            for (int i = 0; i < 8; ++i) ready = ready && h.pInkCurves[i];
            if (ready)
                LevelsR2400(in, split, til, h.pInkCurves, pixelCount, out);
            else
                std::memset(out, 0, sizeof(int16_t) * 8 * pixelCount);  // tables missing: print nothing
            break;
        }
    }
}

// The ink set of the one-bit routines 26 and 27 by plane count; counts they are not made for
// take the largest set that fits.
Se2InkSet OneBitInkSet(int planeCount, bool sevenInks) {
    // Seven planes without the sevenInks flag fall through to the six-ink set, and five planes
    // give four inks. The planes left over are not screened and stay as the line's clearing left
    // them.
    if (sevenInks && planeCount >= 7) return Se2InkSet::kCMYKcmk;
    if (planeCount >= 6) return Se2InkSet::kCMYKcm;
    return Se2InkSet::kCMYK4Screen;
}

// Does nothing unless both the debug interface and the descriptor exist. InitHalfSE2 calls it last
// because it copies the line bytes, bits per dot and plane count settled there. A plane count
// other than 4, 6, 7 or 8 leaves the colour code as it was.
void FillScreenDebugDesc(CHalftone& h, const CVodraPrn* prn) {
    if (!h.pDbgInterface || !h.pOutputImageDesc) return;
    DbgImageDesc& d = *h.pOutputImageDesc;
    d.width = prn->planeLineBytes;
    d.sampleFormat = 32773;  // PackBits
    d.bitsPerSample = h.bitsPerDot;
    switch (prn->planeCount) {
        case 4:
            d.colorCode = 4;
            break;
        case 6:
            d.colorCode = 6;
            break;
        case 7:
            d.colorCode = 7;
            break;
        case 8:
            d.colorCode = 14;
            d.planesCode = prn->modelID == 134 ? 2 : 3;
            break;
        default:
            break;
    }
}

Se2Matrix MatrixOf(const CHalftone& h) {
    return {h.pThresholdMatrix, h.matrixWidth, h.matrixHeight};
}

// Has to hold before Se2PlaneRows and the screening run: the row is taken modulo the height and
// the column wraps at the width, so a zero height would divide by zero.
bool MatrixReady(const CHalftone& h) {
    return h.pThresholdMatrix && h.matrixWidth > 0 && h.matrixHeight > 0;
}

// ---------------- one bit per dot

struct OneBitScreen {
    const char* name;
    bool sevenInks;  // mode 26 also screens seven inks
    // Takes precedence over sevenInks: it forces eight planes at one bit, builds the black split
    // tables at job start and releases them at job end.
    bool eightInks;  // mode 32
};

// One line of a one-bit screen, shared by its channel tasks: the level pass runs over ranges of
// dots, then each plane is screened by its own task. A plane depends on nothing but its levels,
// so the planes are the same at every thread count.
struct OneBitLine {
    // The structure only borrows what it points to, and it lives on the stack of RunOneBitScreen,
    // so the tasks may use it only until RunLine returns.
    const CHalftone* h;
    const CVodraPrn* prn;
    Se2InkSet set;
    int inks, hFactor, lineWidth;
    // Interleaved by pixel, not by plane: inks values for each input pixel, at input resolution.
    // The widening by hFactor to printer dots happens during screening.
    int16_t* levels;
    Se2Matrix matrix;
    int rows[8];
    uint8_t* planes;
    int plb;
};

// The range is first to last - 1 in printer dots, while levels are made per input pixel. Rounding
// both ends up gives neighbouring ranges no gap and no overlap: at hFactor 2, dots 0 to 4 give
// pixels 0 to 2 and dots 5 to 8 give pixels 3 and 4, so pixel 2, whose dots are 4 and 5, is made
// once.
void OneBitLevels(void* context, int first, int last) {
    const OneBitLine& l = *static_cast<const OneBitLine*>(context);
    // A pixel belongs to the range that holds its first dot.
    const int p0 = (first + l.hFactor - 1) / l.hFactor, p1 = (last + l.hFactor - 1) / l.hFactor;
    // A short range can hold no pixel's first dot, such as dot 5 alone at hFactor 2, where p0 and
    // p1 are both 3. There is then nothing to do.
    if (p1 > p0) Se2Levels(l.set, *l.h, l.prn, p0, p1 - p0, l.levels + static_cast<size_t>(p0) * l.inks);
}

void OneBitPlane(void* context, int plane) {
    const OneBitLine& l = *static_cast<const OneBitLine*>(context);
    // The pipeline is started with one task per job plane, which can be more than the set has
    // inks. A surplus task must not run, since it would read the next pixel's levels as its own
    // ink.
    if (plane < l.inks)
        Se2ScreenLine1Bit(l.levels, l.inks, plane, plane, l.lineWidth, l.hFactor, l.matrix, l.rows, l.planes,
                          l.plb);
}

// Serves the job and page phases in the switch; a phase not listed there means one line to screen.
// Job start sizes the planes and fixes the wanted thread count, page start launches or rebalances
// the threads, and the line phase uses them only if they are running and still fit the line.
int RunOneBitScreen(CHalftone& h, CVodraPrn* prn, int phase, const OneBitScreen& r) {
    switch (phase) {
        case HALF_OPENJOB: {
            prn->Log(3000, "%s: init job", r.name);
            // Has to come before InitHalfSE2, which computes the bytes per plane line from
            // bitsPerDot and allocates planeCount planes.
            if (r.eightInks) {
                prn->planeCount = 8;
                h.bitsPerDot = 1;
            }
            const int result = h.InitHalfSE2(prn);
            if (result != 0) return result;
            if (r.eightInks) h.InitBlackLut();
            Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
            // Asks for room for eight inks, the largest stride of the sets here, whatever this job
            // uses. The line phase asks again with its real ink count.
            LinePixels(state, prn->printWidth, HFactor(prn), 8);
            const int asked = prn->halftoneThreadCount;
            // By processor count: the job's share of them (none on a one-processor machine).
            if (asked < 0)
                state.threads =
                    inkset::MultiThreadedHalftone::ThreadLimit() >= 2 ? inkset::kByProcessorCount : 0;
            else
                state.threads = asked;
            // Threads left running from an earlier job were started for that job's width and plane
            // count. Stopping them makes the first page start a pipeline with the new values.
            if (state.pipeline) state.pipeline->Stop();
            return 0;
        }
        case HALF_OPENPAGE: {
            prn->Log(3000, "%s: init page", r.name);
            Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
            // No more threads than plane tasks: a line's stages hand over at a barrier each.
            const int most = std::max(prn->planeCount, 2);
            // A pipeline still running from the previous page is adjusted rather than restarted.
            // If rebalancing fails and leaves it stopped, the start further down is tried on this
            // same page.
            if (state.pipeline && state.pipeline->Running()) {
                const int before = state.pipeline->Threads();
                const int result = state.pipeline->Rebalance();
                if (result != 0)
                    prn->Log(1000,
                             "%s: multithreaded halftoning cannot start (error %d), halftoning on one thread",
                             r.name, result);
                else if (state.pipeline->Threads() != before)
                    prn->Log(3000, "%s: multithreaded halftoning on %d threads", r.name,
                             state.pipeline->Threads());
            }
            // A requested count of 0 or 1 means no pipeline, and the line phase then does all the
            // work on the calling thread.
            const bool wanted = state.threads >= 2 || state.threads == inkset::kByProcessorCount;
            if (wanted && prn->printWidth > 0 && !(state.pipeline && state.pipeline->Running())) {
                if (!state.pipeline) state.pipeline = std::make_unique<inkset::MultiThreadedHalftone>();
                // A fixed request is cut to the number of planes, so 16 threads asked for with
                // four planes become 4. The by-processor value is a marker and not a count, so it
                // goes through unchanged and Start gets the upper limit separately.
                const int threads = state.threads == inkset::kByProcessorCount
                                        ? state.threads
                                        : std::min(state.threads, most);
                const int result = state.pipeline->Start(threads, prn->planeCount, prn->printWidth, most);
                if (result != 0) {
                    prn->Log(1000,
                             "%s: multithreaded halftoning cannot start (error %d), halftoning on one thread",
                             r.name, result);
                    // Threads all taken by other jobs: their shares shrink, and a later page tries again.
                    if (result != inkset::kMthNoThreadsFree) state.threads = 0;
                } else {
                    // Remembered because the threads were started for this width. The line phase
                    // compares it with the current width and screens on one thread if they differ.
                    state.pipelineWidth = prn->printWidth;
                    prn->Log(3000, "%s: multithreaded halftoning on %d threads", r.name,
                             state.pipeline->Threads());
                }
            }
            return 0;
        }
        case HALF_CLOSEJOB: {
            prn->Log(3000, "%s: exit job", r.name);
            Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
            // The threads stop before the black tables are released, because the level pass
            // running on them reads those tables.
            if (state.pipeline) state.pipeline->Stop();
            if (r.eightInks) ReleaseTableSet(h.blackLutBlock, h.pBlackLuts);
            return 0;
        }
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", r.name);
            return 0;
        default:
            break;
    }

    const int lineWidth = prn->printWidth;
    if (lineWidth <= 0) return 0;
    if (!prn->pPlanes || !prn->lineData || !MatrixReady(h)) return 0;
    const int plb = prn->planeLineBytes;
    // Screening only sets bits and never clears one, so the previous line's dots would show
    // through without this. It also leaves planes beyond the ink set blank.
    std::memset(prn->pPlanes, 0, static_cast<size_t>(plb) * prn->planeCount);
    // The set is chosen again on each line from the current plane count; only the eight-ink
    // routine has a fixed one.
    const Se2InkSet set =
        r.eightInks ? Se2InkSet::kCMYKcmkkSplit : OneBitInkSet(prn->planeCount, r.sevenInks);
    const int inks = InksOf(set);
    const int hFactor = HFactor(prn);
    Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
    OneBitLine line{
        &h,          prn, set,          inks, hFactor, lineWidth, LinePixels(state, lineWidth, hFactor, inks),
        MatrixOf(h), {},  prn->pPlanes, plb};
    // Must use pageLine before it is advanced at the end of the line, since it decides which
    // matrix row each plane meets.
    Se2PlaneRows(line.matrix, h.pageLine, line.rows);
    // The pipeline has one task per job plane, so a set with more inks than planes would leave
    // some of them unscreened. Such a line, or one of another width, takes the single-thread path.
    if (state.pipeline && state.pipeline->Running() && inks <= prn->planeCount &&
        lineWidth == state.pipelineWidth) {
        const int result = state.pipeline->RunLine(&line, &OneBitLevels, &OneBitPlane);
        // On failure the line is neither counted nor handed to Finish, and the caller gets the
        // negated error code.
        if (result != HALF_LINE_READY) {
            prn->Log(0, "%s: multithreaded halftoning failed (error %d)", r.name, result);
            return -result;
        }
    } else {
        // The same two steps as in the pipeline, with the whole line as one range and all planes
        // in one call, so the dots come out the same. The levels have to be complete before any
        // plane is screened.
        OneBitLevels(&line, 0, lineWidth);
        Se2ScreenLine1Bit(line.levels, inks, 0, inks - 1, lineWidth, hFactor, line.matrix, line.rows,
                          prn->pPlanes, plb);
    }
    ++h.pageLine;
    h.Finish(prn);
    return 0;
}

const OneBitScreen kEpsonSuperEnh2Fixed = {"EpsonSuperEnh2Fixed", true, false};
// Not limited to four inks: a job with six or more planes gets the six-ink set from OneBitInkSet.
const OneBitScreen kSuperEnh2CMYK = {"SuperEnh2CMYK", false, false};
const OneBitScreen kSuperEnh2FixedCMYKcmkk = {"SuperEnh2FixedCMYKcmkk", false, true};

// ---------------- variable dot sizes

enum class EmptyTest { kPerPixel, kLineCMYKcm, kLineCMYKcmk };

// kDotLutsLight and kDotLutsLightPair name the same table array. They differ in whether the third
// table is used, which TablesOf decides.
enum class DropletSource { kDotLuts, kDotLutsLight, kDotLuts2, kDotLutsLightPair };

// One constant row of this type describes a variable-dot routine completely, apart from its table
// builder. RunVds reads the set-up fields and VdsLine the rest, so a change to a row takes effect
// without touching either.
struct VdsScreen {
    const char* name;
    bool openCloseLogs;  // ": open page", ": close job", ": close page" instead of init/exit
    int fixedInks;       // 0: 4 or 6 from the plane count (modes 39/41)
    // Set: job start forces the plane count to fixedInks, up or down. Not set: it is only raised
    // when too small, so a seven-ink routine turns four planes into seven but leaves eight alone.
    bool setsInkCount;
    Se2InkSet inkSet;
    DropletRule rule;
    DropletSource dark;
    DropletSource light;  // for the light planes from `firstLight` on
    int firstLight;       // 8: no light planes
    // kPerPixel means no test of the whole line; white is then skipped pixel by pixel during
    // screening. The other two values look for ink over the line first and narrow the range of
    // planes.
    EmptyTest empty;
    bool freesBlack;  // exit job releases the black split tables
};

const uint16_t* const* Source(const CHalftone& h, DropletSource s) {
    switch (s) {
        case DropletSource::kDotLuts:
            return h.pDotLuts;
        case DropletSource::kDotLutsLight:
            return h.pDotLutsLight;
        case DropletSource::kDotLuts2:
            return h.pDotLuts2;
        case DropletSource::kDotLutsLightPair:
            return h.pDotLutsLight;
    }
    return h.pDotLuts;
}

// A pair gets a null third pointer even if the array holds a table there. The screening reads a
// null table as 0, so the selection rule sees no large share. The pointers are fetched anew for
// each line and own nothing.
DropletTables TablesOf(const CHalftone& h, DropletSource s) {
    const uint16_t* const* t = Source(h, s);
    const bool pair = s == DropletSource::kDotLuts2 || s == DropletSource::kDotLutsLightPair;
    return {t[0], t[1], pair ? nullptr : t[2]};
}

void VdsLog(const CVodraPrn* prn, const VdsScreen& r, int phase) {
    const char* suffix = "";
    switch (phase) {
        case HALF_OPENJOB:
            suffix = "init job";
            break;
        case HALF_OPENPAGE:
            suffix = r.openCloseLogs ? "open page" : "init page";
            break;
        case HALF_CLOSEJOB:
            suffix = r.openCloseLogs ? "close job" : "exit job";
            break;
        case HALF_CLOSEPAGE:
            suffix = r.openCloseLogs ? "close page" : "exit page";
            break;
        default:
            return;
    }
    prn->Log(3000, "%s: %s", r.name, suffix);
}

// A row without a fixed count rounds down to a supported one: five planes give four inks, seven
// give six.
int VdsInks(const VdsScreen& r, const CVodraPrn* prn) {
    if (r.fixedInks) return r.fixedInks;
    return prn->planeCount >= 6 ? 6 : 4;
}

int VdsLine(CHalftone& h, CVodraPrn* prn, const VdsScreen& r) {
    if (r.setsInkCount && r.fixedInks == 4)
        prn->planeCount = 4;  // this routine resets the plane count on every line
    const int inks = VdsInks(r, prn);
    const int lineWidth = prn->printWidth;
    const int plb = prn->planeLineBytes;
    // The larger of the two counts is cleared: the inks because screening only adds bits, and
    // further job planes so that they print nothing.
    if (prn->pPlanes)
        std::memset(prn->pPlanes, 0,
                    static_cast<size_t>(plb) * (prn->planeCount > inks ? prn->planeCount : inks));
    // A line that cannot be screened still counts. pageLine moves on and the cleared planes go to
    // Finish, so the lines after it keep their place in the matrix.
    if (lineWidth <= 0 || !prn->pPlanes || !prn->lineData || !MatrixReady(h)) {
        ++h.pageLine;
        h.Finish(prn);
        return 0;
    }
    const int hFactor = HFactor(prn);

    int first = 0, last = inks - 1;
    // Whatever the functions' names suggest, the list is used as the channels that have ink: none
    // found means a blank line, and otherwise the first and last entries bound the planes to
    // screen. That relies on ascending order. Channels 1 and 4 give planes 1 to 4; planes 2 and 3
    // are walked too.
    if (r.empty != EmptyTest::kPerPixel) {
        unsigned char list[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        const int pixels = lineWidth / hFactor;
        const int full = r.empty == EmptyTest::kLineCMYKcmk ? 7 : 6;
        const int found = r.empty == EmptyTest::kLineCMYKcmk
                              ? h.FindEmptyChannelCMYKcmk(prn->lineData, pixels, list)
                              : h.FindEmptyChannelCMYKcm(prn->lineData, pixels, list);
        if (found <= 0) {
            ++h.pageLine;
            h.Finish(prn);
            return 0;
        }
        if (found < full) {
            first = list[0];
            last = list[found - 1];
        }
        // If channels 0, 2 and 5 have ink in a four-ink job, last drops from 5 to 3. If only 4 and
        // 5 were found, first is 4 and last 3, and the line ends as a blank one.
        if (last > inks - 1) last = inks - 1;  // a four-ink job has no light planes
        if (first > last) {
            ++h.pageLine;
            h.Finish(prn);
            return 0;
        }
    }

    Se2InkSet set = r.inkSet;
    // For a row without a fixed count its own inkSet is ignored, so that the level pass writes
    // exactly the stride used for the buffer below.
    if (!r.fixedInks) set = inks == 6 ? Se2InkSet::kCMYKcm : Se2InkSet::kCMYK4;
    int16_t* levels = LinePixels(h.FamilyState<Se1FamilyState>(), lineWidth, hFactor, inks);
    // The pixel count rounds up: 1001 dots at hFactor 2 need 501 pixels, the last of which prints
    // a single dot.
    Se2Levels(set, h, prn, 0, (lineWidth + hFactor - 1) / hFactor, levels);

    DropletTables tables[8];
    // With firstLight at 8 no plane reaches the light source, and all of them share the dark
    // tables.
    for (int p = 0; p < 8; ++p) tables[p] = TablesOf(h, p >= r.firstLight ? r.light : r.dark);
    if (set == Se2InkSet::kR2400) {
        // Planes 5 and 7 take the second pair.
        tables[5] = tables[7] = TablesOf(h, DropletSource::kDotLutsLightPair);
    }
    int rows[8];
    const Se2Matrix matrix = MatrixOf(h);
    Se2PlaneRows(matrix, h.pageLine, rows);
    Se2ScreenLine2Bit(levels, inks, first, last, lineWidth, hFactor, matrix, rows, tables, r.rule,
                      prn->pPlanes, plb);
    ++h.pageLine;
    h.Finish(prn);
    return 0;
}

// Counterpart of RunOneBitScreen for two bits per dot, without threads. buildTables is called once
// per job, and only after InitHalfSE2 has succeeded.
int RunVds(CHalftone& h, CVodraPrn* prn, int phase, const VdsScreen& r,
           void (*buildTables)(CHalftone&, CVodraPrn*)) {
    switch (phase) {
        case HALF_OPENJOB: {
            VdsLog(prn, r, phase);
            // Bits per dot and plane count are both inputs to the plane allocation in InitHalfSE2,
            // so they are settled first.
            h.bitsPerDot = 2;
            if (r.setsInkCount || prn->planeCount < r.fixedInks)
                prn->planeCount = r.fixedInks;  // never fewer planes than the routine writes
            const int result = h.InitHalfSE2(prn);
            if (result != 0) return result;
            buildTables(h, prn);
            LinePixels(h.FamilyState<Se1FamilyState>(), prn->printWidth, HFactor(prn), 8);
            return 0;
        }
        case HALF_OPENPAGE:
        case HALF_CLOSEPAGE:
            VdsLog(prn, r, phase);
            return 0;
        // Only the black split and total-ink divisor tables are released here, and only for rows
        // that built them. The droplet tables stay in the CHalftone object.
        case HALF_CLOSEJOB:
            if (r.freesBlack) ReleaseTableSet(h.blackLutBlock, h.pBlackLuts);
            if (r.inkSet == Se2InkSet::kR2400) ReleaseTableSet(h.tilLutBlock, h.pTILLuts);
            VdsLog(prn, r, phase);
            return 0;
        default:
            return VdsLine(h, prn, r);
    }
}

// Whole-number ratio of across to down: 1440 by 720 gives 2, 1440 by 1440 gives 1, 720 by 1440
// gives 0. An unset vertical resolution also gives 0, so the callers treat it like the square
// case.
int Ratio(const CVodraPrn* prn) {
    return prn->printerResY ? prn->printerResX / prn->printerResY : 0;
}

// Planes 0 to 3 take the dark droplet tables, planes 4 and 5 the light ones.
const VdsScreen kEpsonPro10600VDS_CMYKcm = {"EpsonPro10600VDS_CMYKcm",
                                            true,
                                            6,
                                            false,
                                            Se2InkSet::kCMYKcm,
                                            DropletRule::kCumulative,
                                            DropletSource::kDotLuts,
                                            DropletSource::kDotLutsLight,
                                            4,
                                            EmptyTest::kPerPixel,
                                            false};
const VdsScreen kEpsonProxx600VDS_CMYKcmk = {"EpsonProxx600VDS_CMYKcmk",
                                             true,
                                             7,
                                             false,
                                             Se2InkSet::kCMYKcmkLight,
                                             DropletRule::kCumulative,
                                             DropletSource::kDotLuts,
                                             DropletSource::kDotLutsLight,
                                             4,
                                             EmptyTest::kPerPixel,
                                             false};
// The name in the log differs from the name of the constant and of the method that uses it.
const VdsScreen kSuperEnh2VDS_CMYKcmk = {"EpsonVDS_CMYKcmk",
                                         false,
                                         7,
                                         false,
                                         Se2InkSet::kCMYKcmk,
                                         DropletRule::kBand,
                                         DropletSource::kDotLuts,
                                         DropletSource::kDotLuts,
                                         8,
                                         EmptyTest::kLineCMYKcmk,
                                         false};
const VdsScreen kSuperEnh2VDS_CMYKcmk2x1 = {"EpsonVDS_CMYKcmk2x1",
                                            false,
                                            7,
                                            true,
                                            Se2InkSet::kCMYKcmk,
                                            DropletRule::kTwoSizeBand,
                                            DropletSource::kDotLuts2,
                                            DropletSource::kDotLuts2,
                                            8,
                                            EmptyTest::kLineCMYKcmk,
                                            false};
// The ink count of 0 leaves the choice between four and six inks to the job's planes, so the ink
// set given here is only a placeholder that VdsLine replaces.
const VdsScreen kSuperEnh2VDS_CMYKcm = {"SuperEnh2VDS_CMYKcm",
                                        false,
                                        0,
                                        false,
                                        Se2InkSet::kCMYKcm,
                                        DropletRule::kBand,
                                        DropletSource::kDotLuts,
                                        DropletSource::kDotLuts,
                                        8,
                                        EmptyTest::kLineCMYKcm,
                                        false};
const VdsScreen kEpsonUltraChromeVDS_CMYK = {"EpsonUltraChromeVDS_CMYK",
                                             true,
                                             4,
                                             true,
                                             Se2InkSet::kCMYK4,
                                             DropletRule::kCumulative,
                                             DropletSource::kDotLuts,
                                             DropletSource::kDotLuts,
                                             8,
                                             EmptyTest::kPerPixel,
                                             false};
const VdsScreen kEpsonVDS_CMYKcmkk = {"EpsonVDS_CMYKcmkk",
                                      true,
                                      8,
                                      true,
                                      Se2InkSet::kCMYKcmkkSplit,
                                      DropletRule::kCumulative,
                                      DropletSource::kDotLuts,
                                      DropletSource::kDotLutsLight,
                                      4,
                                      EmptyTest::kPerPixel,
                                      true};
// Differs from the row above in the ink set, whose level pass is given no split tables; none are
// built, so there are none to free.
const VdsScreen kEpsonVDS_CMYKcmkk3 = {"EpsonVDS_CMYKcmkk3",
                                       true,
                                       8,
                                       true,
                                       Se2InkSet::kCMYKcmkk3,
                                       DropletRule::kCumulative,
                                       DropletSource::kDotLuts,
                                       DropletSource::kDotLutsLight,
                                       4,
                                       EmptyTest::kPerPixel,
                                       false};
// Both sources name the first pair. VdsLine then gives planes 5 and 7 the second pair, which a
// single firstLight boundary could not express.
const VdsScreen kEpsonR2400_1440x1440 = {"EpsonR2400_1440x1440_VDS_CMYKcmkk",
                                         true,
                                         8,
                                         true,
                                         Se2InkSet::kR2400,
                                         DropletRule::kTwoSizeCumulative,
                                         DropletSource::kDotLuts2,
                                         DropletSource::kDotLuts2,
                                         8,
                                         EmptyTest::kPerPixel,
                                         true};

// Two droplet tables into the light set (its third table stays empty), replacing the set.
void BuildLightPair(CHalftone& h, const tagPOINT (*nodes)[10], const int* counts) {
    // The release has to come before the build. Both work on the same block and pointer array, so
    // in the other order the new tables would be thrown away.
    ReleaseTableSet(h.dotLutLightBlock, h.pDotLutsLight);
    h.dotLutLightBlock.reset(BuildSplineTableSet(&nodes[0][0], 10, counts, 2, 2, h.pDotLutsLight));
}

// The photo printer's own tables at 1440 dpi across (1440 or 720 down).
void BuildR2400Tables(CHalftone& h, CVodraPrn* prn) {
    const char* name = kEpsonR2400_1440x1440.name;
    // Any vertical resolution other than 1440 takes the 720 tables.
    if (prn->printerResY == 1440) {
        h.InitBlackLut(ptDotBlackLut1440x1440, kPtDotBlackLut1440x1440Counts);
        h.InitLinCurveR2400(ptLinCurveR24001440x1440);
        prn->Log(3000, "InitLinCurveR2400: ptLinCurveR24001440x1440");
        h.InitDotLut2(ptDotLut1440x1440, kPtDotLut1440x1440Counts);
        prn->Log(3000, "InitDotLut2: ptDotLut1440x1440");
        BuildLightPair(h, ptDotLut1440x1440Light, kPtDotLut1440x1440LightCounts);
        prn->Log(3000, "InitDotLut2: ptDotLut1440x1440Light");
    } else {
        h.InitBlackLut(ptBlackCurveR24001440x720, kPtBlackCurveR24001440x720Counts);
        h.InitLinCurveR2400(ptLinCurveR24001440x720);
        prn->Log(3000, "InitLinCurveR2400: ptLinCurveR24001440x720");
        // At 720 down the light set serves the first pair and the other set the second.
        h.InitDotLut2(ptDotLut1440x720Light, kPtDotLut1440x720LightCounts);
        prn->Log(3000, "InitDotLut2: ptDotLut1440x720Light");
        BuildLightPair(h, ptDotLut1440x720, kPtDotLut1440x720Counts);
        prn->Log(3000, "InitDotLut2: ptDotLut1440x720");
    }
    h.InitTILLut(ptTILCurve, kPtTILCurveCounts);
    // The tables for all four inks and for no black are stretched in place from a top of 4095 to
    // 5505 and 5952; the middle one keeps its scale. An entry of 2048 becomes 2753 in the first
    // and 2977 in the third. This counts on tables freshly built by the call above, as a second
    // pass would stretch them twice.
    if (h.pTILLuts[0] && h.pTILLuts[2]) {
        for (int i = 0; i < 4096; ++i) {
            h.pTILLuts[0][i] = static_cast<uint16_t>(h.pTILLuts[0][i] / 4095.0 * 5505 + 0.5);
            h.pTILLuts[2][i] = static_cast<uint16_t>(h.pTILLuts[2][i] / 4095.0 * 5952 + 0.5);
        }
    }

    // Does the dark-black table fall back to 0 after it has risen?
    const uint16_t* t25 = h.lutBank[25];
    bool fallsBack = false;
    // Leading zeros are skipped, and any zero after the first non-zero entry counts as a fall: 0,
    // 0, 5, 9, 0 gives k0 = 2 and a hit at 4. In a table of zeros k0 reaches 256, the second loop
    // does not run, and the answer stays false.
    int k0 = 0;
    while (k0 < 256 && t25[k0] == 0) ++k0;
    for (int k = k0 + 1; k < 256; ++k)
        if (t25[k] == 0) fallsBack = true;
    // In either case the black tables stay as they were built. The adjustment below is only for
    // the other resolutions with a black table that does not drop back.
    if (prn->printerResY == 1440 || fallsBack) {
        prn->Log(3000, "%s: we found a lin KLN", name);
        return;
    }
    prn->Log(3000, "%s: adjust light light Black", name);
    uint16_t* lightBlack = h.pBlackLuts[1];
    if (!lightBlack) return;
    int max = 0;
    for (int i = 0; i < 4095; ++i)
        if (lightBlack[i] > max) max = lightBlack[i];
    // max is the divisor in the loop below, so a table without ink must leave here.
    if (max == 0) return;
    uint16_t* t17 = h.lutBank[17];
    // Once set, it stays set for the rest of the loop: each later K value that uses light black
    // gets 0 in t17. Values where light black is 0 are skipped before this test and keep their
    // entry.
    bool zeroed = false;
    for (int k = 0; k < 256; ++k) {
        const int b16 = ClampLevel(t25[k]);
        // The loop also writes this table, so a K value that shares its entry with an earlier one
        // starts from the already raised amount.
        const int b = lightBlack[b16];
        if (b == 0) continue;
        const int v = t17[k];
        // Moves ink from t17 into light black. With v = 3000 and b equal to max, 2000 is taken
        // away, x1 is 1000, and a third of the difference, rounded to 667, is added to light
        // black. While b does not exceed max, x1 is at least v / 3, so it reaches 0 only where v
        // is 0.
        const double x1 = v - (b * v / max) / 1.5;
        // Several K bytes can share one entry: keep it on the 12-bit scale.
        lightBlack[b16] = static_cast<uint16_t>(ClampLevel(b + static_cast<int>((v - x1) / 3 + 0.5)));
        if (x1 == 0 || zeroed) {
            t17[k] = 0;
            zeroed = true;
        } else {
            t17[k] = static_cast<uint16_t>(ClampLevel(static_cast<int>(x1 + 0.5)));
        }
    }
    // Holds for the top K value even if the loop skipped it because light black was 0 there.
    t17[255] = 0;
}

}  // namespace
}  // namespace se1

using namespace se1;

// Expects bitsPerDot and the wanted plane count to be set already. It may raise the plane count to
// four, and any non-zero result means the caller must not go on to build tables.
int CHalftone::InitHalfSE2(CVodraPrn* prn) {
    totalInkLimit = TotalInkLimit(prn->totalInkPercent);
    const int lineWidth = prn->printWidth > 0 ? prn->printWidth : 0;
    // Lines are padded to whole groups of 32 dots: 1001 dots make 32 groups, which is 128 bytes at
    // one bit per dot and 256 at two.
    prn->planeLineBytes = bitsPerDot * 4 * ((lineWidth + 31) / 32);
    if (prn->planeCount < 4) prn->planeCount = 4;
    if (!AllocatePlanes(prn, prn->planeLineBytes, prn->planeCount)) {
        prn->Log(0, "CHalftone::InitHalfSE2: cannot allocate the output planes");
        return HALF_ERR_NO_DRIVER;
    }
    InitRaster(prn);
    // Tested only after InitRaster, because the screening cannot work without a matrix.
    if (!pThresholdMatrix) {
        prn->Log(0, "CHalftone::InitHalfSE2: cannot allocate the threshold matrix");
        return HALF_ERR_NO_MODE;
    }
    // The matrix position starts afresh with the job. The page phases here do not reset it, so it
    // runs on from page to page.
    pageLine = 0;
    FillScreenDebugDesc(*this, prn);
    return 0;
}

int CHalftone::EpsonSuperEnh2Fixed(CVodraPrn* prn, int phase) {
    return RunOneBitScreen(*this, prn, phase, kEpsonSuperEnh2Fixed);
}
int CHalftone::SuperEnh2CMYK(CVodraPrn* prn, int phase) {
    return RunOneBitScreen(*this, prn, phase, kSuperEnh2CMYK);
}
int CHalftone::SuperEnh2FixedCMYKcmkk(CVodraPrn* prn, int phase) {
    return RunOneBitScreen(*this, prn, phase, kSuperEnh2FixedCMYKcmkk);
}

// The lambda captures nothing, so it converts to the plain function pointer that RunVds takes. The
// same holds for the routines below.
int CHalftone::EpsonPro10600VDS_CMYKcm(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kEpsonPro10600VDS_CMYKcm, [](CHalftone& h, CVodraPrn*) {
        h.InitDotLutL();
        h.InitDotLutN();
    });
}

int CHalftone::EpsonProxx600VDS_CMYKcmk(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kEpsonProxx600VDS_CMYKcmk, [](CHalftone& h, CVodraPrn* p) {
        // At 1440 by 720 the ratio is 2 and both droplet sets come from the 2x1 builders. Dark and
        // light have to be switched together, since one line uses both.
        if (Ratio(p) >= 2) {
            p->Log(3000, "EpsonProxx600VDS_CMYKcmk: InitDotLutN2x1");
            h.InitDotLutN2x1();
            h.InitDotLutL2x1();
        } else {
            p->Log(3000, "EpsonProxx600VDS_CMYKcmk: InitDotLutN");
            h.InitDotLutN();
            h.InitDotLutL();
        }
    });
}

int CHalftone::SuperEnh2VDS_CMYKcmk(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kSuperEnh2VDS_CMYKcmk, [](CHalftone& h, CVodraPrn* p) {
        if (Ratio(p) < 2) {
            h.InitDotLutg();
        } else {
            h.InitDotLut2x1();
            // The line screens with the three-size tables: build them too, or the first line
            // would read tables that do not exist.
            if (!h.pDotLuts[0]) h.InitDotLutg();
        }
    });
}

// This row takes its droplets from pDotLuts2 alone, so the three-size tables are not needed here.
int CHalftone::SuperEnh2VDS_CMYKcmk2x1(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kSuperEnh2VDS_CMYKcmk2x1,
                  [](CHalftone& h, CVodraPrn*) { h.InitDotLut2x1(); });
}

int CHalftone::SuperEnh2VDS_CMYKcm(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kSuperEnh2VDS_CMYKcm, [](CHalftone& h, CVodraPrn*) { h.InitDotLutg(); });
}

int CHalftone::EpsonUltraChromeVDS_CMYK(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kEpsonUltraChromeVDS_CMYK,
                  [](CHalftone& h, CVodraPrn*) { h.InitDotLutN(); });
}

int CHalftone::EpsonVDS_CMYKcmkk(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kEpsonVDS_CMYKcmkk, [](CHalftone& h, CVodraPrn* p) {
        p->Log(3000, "EpsonVDS_CMYKcmkk: InitDotLutN");
        h.InitDotLutN();
        h.InitDotLutL();
        // Without these tables Se2Levels would pass a null split to the level pass. RunVds
        // releases them at job end because the row has freesBlack set.
        h.InitBlackLut();
    });
}

int CHalftone::EpsonVDS_CMYKcmkk3(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kEpsonVDS_CMYKcmkk3, [](CHalftone& h, CVodraPrn* p) {
        p->Log(3000, "EpsonVDS_CMYKcmkk3: InitDotLutN");
        h.InitDotLutN();
        h.InitDotLutL();
    });
}

int CHalftone::EpsonR2400_1440x1440_VDS_CMYKcmkk(CVodraPrn* prn, int phase) {
    return RunVds(*this, prn, phase, kEpsonR2400_1440x1440, &BuildR2400Tables);
}
