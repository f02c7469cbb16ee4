/*
 * Weaves C, M, Y and K bit planes into interlaced head passes on the host and sends them as ESC/P2
 * raster blocks. OpenPageC3000 allocates the page's LEGACY_INTERN block, writes the page header
 * and stores the weave routine that PageRoutine picks. ESCP2_C3000_PrintMW then puts one line per
 * call into the four rings and calls that routine, which sends a pass once enough lines are held.
 * Weave moves from start-up passes to steady passes to LastPass, guided by passCount, the lines
 * held and bFlushPage, all kept in the block. ClosePageC3000 sets bFlushPage, runs the routine
 * once more and frees the block.
 */
#include "backend/escp2_legacy/color3000.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/host_weave.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/rle.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRingLines = 256;
// Upper bound for Routine::rows: pPassBuffer is allocated with this many full lines and
// WriteColourPass refuses more.
constexpr int kPassRows = 64;

// A pass goes out colour by colour: Y, M, C, K (planes 2, 1, 0, 3), selected with ESC r.
constexpr int kPassPlane[4] = {2, 1, 0, 3};
// Indexed by the position in the pass, like kPassPlane, and not by plane number, so the two arrays
// must be reordered together.
constexpr uint8_t StylusColor[4] = {4, 1, 2, 0};

// The share of a line's dots that one pass prints. Half needs two passes over a line and Quarter
// four, each with its own dot phase.
enum class Split { Whole, Half, Quarter };
// How a split pass is placed: a one-dot move for the odd dots (in 1/1440 inch, or in the
// page unit for the 720 Super routine), or a move by the dot phase.
enum class Place { None, OddRelHorEx, OddRelHor, PhaseRelHorEx };

using PassWriter = int (*)(CVodraPrn*, unsigned, unsigned);

// One weave as data, so that Weave, SmallPage and LastPass serve all five. The tables below are
// filled by position: a field added or moved here shifts the values in each of them.
struct Routine {
    const char* name;
    int rows;
    // Lines between neighbouring head rows. The feed shares no factor with it (61 or 31 against 4,
    // 61 against 2), so successive passes land on different lines until the gaps are filled.
    int step;
    Split split;
    Place place;
    PassWriter writer;
    int steadyAbove;
    int feed;  // steady feed and lines released per steady or page-end pass
    int startPasses;
    int startRelease;
    // Per start-up pass: the 1-based ring line for its first filled row, the number of rows
    // filled, the head row where filling starts and the paper feed.
    const int* first;  // start-up tables
    const int* count;
    const int* startRow;
    const int* startFeed;
    bool feedBefore;        // start-up feeds are relative moves before the pass (1440 Super)
    const int* phaseStart;  // dot phase by passCount (split routines)
    const int* phaseSteady;
    int phaseCycle;
    // endRowStep x step + endFeed must equal feed, or the page-end passes leave the line grid: 14
    // x 4 + 5 = 61 for k720, 29 x 2 + 3 = 61 for k720x360.
    int endRowStep;   // page end: later passes start this many rows lower ...
    int endFeed;      // ... after this feed
    bool absolute;    // steady and page-end passes placed with ESC ( V (outside banners)
    int smallPasses;  // passes of the short-page variant; 0: pad and run the start-up
    PrnHook self;
};

constexpr int k720First[] = {3, 2, 1, 4};
constexpr int k720Count[] = {49, 34, 19, 64};
constexpr int k720Start[] = {2, 1, 0, 0};
constexpr int k720Feed[] = {3, 3, 3, 61};
constexpr int k360First[] = {2, 1};
constexpr int k360Count[] = {33, 64};
constexpr int k360Start[] = {2, 0};
constexpr int k360Feed[] = {3, 61};
constexpr int k1440First[] = {2, 1, 4, 3, 2, 1, 4, 3};
constexpr int k1440Count[] = {8, 16, 23, 31, 39, 47, 54, 62};
constexpr int k1440Start[] = {5, 4, 4, 3, 2, 1, 1, 0};
constexpr int k1440Feed[] = {3, 3, 3, 3, 3, 3, 3, 31};
// Passes four apart cover the same lines, so entries n and n + 4 must differ; otherwise one half
// of the dots is printed twice and the other not at all.
constexpr int k1440Parity[] = {0, 1, 0, 1, 1, 0, 1, 0};
constexpr int kSuperFirst[] = {4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3};
constexpr int kSuperCount[] = {11, 8, 4, 15, 26, 23, 19, 30, 41, 38, 34, 45, 56, 53, 49, 60};
constexpr int kSuperStart[] = {4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0};
constexpr int kSuperFeed[] = {10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kSuperPhaseStart[] = {2, 1, 0, 3, 3, 2, 1, 0, 0, 3, 2, 1, 1, 0, 3, 2};
constexpr int kSuperPhaseSteady[] = {0, 1, 2, 3, 1, 2, 3, 0, 2, 3, 0, 1, 3, 0, 1, 2};

// The head has 64 rows but feeds 61, so passes four apart share three rows. FillColour divides the
// dots of those seam rows between the two passes.
const Routine k720 = {"ESCP2_C3000PrintCMYK720mw",
                      64,
                      4,
                      Split::Whole,
                      Place::None,
                      ESCP2_C3000PrintMicroWeave,
                      252,
                      61,
                      4,
                      64,
                      k720First,
                      k720Count,
                      k720Start,
                      k720Feed,
                      false,
                      nullptr,
                      nullptr,
                      1,
                      14,
                      5,
                      false,
                      8,
                      ESCP2_C3000PrintCMYK720mw};
// Serves 360 x 360 as well as 720 x 360: nothing in the table depends on the resolution across,
// and the writer takes its dot distance from printerResX.
const Routine k720x360 = {"ESCP2_C3000PrintCMYK720x360mw",
                          64,
                          2,
                          Split::Whole,
                          Place::None,
                          ESCP2_C3000PrintMicroWeave,
                          126,
                          61,
                          2,
                          61,
                          k360First,
                          k360Count,
                          k360Start,
                          k360Feed,
                          false,
                          nullptr,
                          nullptr,
                          1,
                          29,
                          3,
                          false,
                          4,
                          ESCP2_C3000PrintCMYK720x360mw};
// 62 rows at step 4 span 248 lines, which is eight feeds of 31, so a line meets two passes, one
// for each dot phase.
const Routine k1440 = {"ESCP2_C3000PrintCMYK1440mw",
                       62,
                       4,
                       Split::Half,
                       Place::OddRelHorEx,
                       ESCP2_C3000PrintMicroWeave,
                       244,
                       31,
                       8,
                       33,
                       k1440First,
                       k1440Count,
                       k1440Start,
                       k1440Feed,
                       false,
                       k1440Parity,
                       k1440Parity,
                       8,
                       7,
                       3,
                       false,
                       16,
                       ESCP2_C3000PrintCMYK1440mw};
// Shares the pass geometry of k1440. It differs in the raster writer, in the unit of the one-dot
// move and in placing its steady passes absolutely.
const Routine k720Super = {"ESCP2_C3000PrintCMYK720mwSuper",
                           62,
                           4,
                           Split::Half,
                           Place::OddRelHor,
                           ESCP2_C3000PrintSuper720MicroWeave,
                           244,
                           31,
                           8,
                           33,
                           k1440First,
                           k1440Count,
                           k1440Start,
                           k1440Feed,
                           false,
                           k1440Parity,
                           k1440Parity,
                           8,
                           7,
                           3,
                           true,
                           16,
                           ESCP2_C3000PrintCMYK720mwSuper};
// 60 rows at step 4 span 240 lines, or 16 feeds of 15, so a line meets four passes, one for each
// quarter of its dots. With smallPasses at 0, short pages go through PadShortPage.
const Routine k1440Super = {"ESCP2_C3000PrintCMYK1440mwSuper",
                            60,
                            4,
                            Split::Quarter,
                            Place::PhaseRelHorEx,
                            ESCP2_C3000PrintSuperMicroWeave,
                            236,
                            15,
                            16,
                            17,
                            kSuperFirst,
                            kSuperCount,
                            kSuperStart,
                            kSuperFeed,
                            true,
                            kSuperPhaseStart,
                            kSuperPhaseSteady,
                            16,
                            3,
                            3,
                            false,
                            0,
                            ESCP2_C3000PrintCMYK1440mwSuper};

// The last ring line that the last start-up pass reads; the start-up waits until that many lines
// are held. For k720: 4 - 4 + 4 x 64 = 256, for k1440Super: 3 - 4 + 4 x 60 = 239.
int StartThreshold(const Routine& r) {
    const int last = r.startPasses - 1;
    return r.first[last] - r.step + r.step * r.count[last];
}

// Bytes per row in the pass buffer. A split pass holds only its share of the dots, packed
// together, so the same width must be used for filling, for the empty test and for sending.
int RowWidth(const LEGACY_INTERN& b, Split split) {
    switch (split) {
        case Split::Half:
            return b.lineBytes / 2;
        case Split::Quarter:
            return b.lineBytes / 4;
        default:
            return b.lineBytes;
    }
}

// The value is cut to 16 bits. Negative feeds from LastPass go out as two's complement, and a
// position above 65535 would wrap.
int Send16(CVodraPrn* prn, int (*build)(uint8_t*, uint16_t), int value) {
    uint8_t cmd[kEscp2MaxCommandBytes];
    return WeaveSend(prn, cmd, build(cmd, static_cast<uint16_t>(value)));
}

// Fills rows startRow .. startRow + fill - 1 of one colour from ring lines first, first + step,
// ...; whole lines from row index seamFrom on print their AA dots and leave the 55 dots in the
// ring for the pass that meets them again.
int FillColour(LEGACY_INTERN& b, const Routine& r, int plane, int startRow, int fill, int first, int seamFrom,
               int phase) {
    const int width = RowWidth(b, r.split);
    // Clears the previous colour's rows. Rows above startRow and below the fill are sent too and
    // must be blank.
    std::memset(b.pPassBuffer, 0, static_cast<size_t>(r.rows) * width);
    for (int j = 0; j < fill; ++j) {
        uint8_t* line = nullptr;
        const int rc = WeaveRingGet(&b, plane, first + r.step * j, &line);
        if (rc != RING_OK) return rc;
        uint8_t* row = b.pPassBuffer + static_cast<size_t>(startRow + j) * width;
        switch (r.split) {
            case Split::Whole:
                if (j >= seamFrom) {
                    for (int k = 0; k < b.lineBytes; ++k) {
                        // A byte of 0xFF prints 0xAA here and stays in the ring as 0x55. The later
                        // pass copies what is left, so each dot of a seam row is printed once.
                        row[k] = line[k] & 0xAA;
                        line[k] &= 0x55;
                    }
                } else {
                    std::memcpy(row, line, static_cast<size_t>(b.lineBytes));
                }
                break;
            case Split::Half:
                Split1440(line, row, b.lineBytes, phase);
                break;
            case Split::Quarter:
                Split1440_4(line, row, b.lineBytes, phase);
                break;
        }
    }
    return RING_OK;
}

// Colour selection, horizontal placement and the raster block of one colour. 0 or -1.
int EmitColour(CVodraPrn* prn, const Routine& r, int position, int phase) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    uint8_t cmd[kEscp2MaxCommandBytes];
    if (r.split == Split::Whole) {
        if (WeaveSend(prn, cmd, ESCP2_SetRelHorPos(cmd, static_cast<uint16_t>(b.horzStart))) != 0) return -1;
        if (WeaveSend(prn, cmd, ESCP2_SelectColor(cmd, StylusColor[position])) != 0) return -1;
    } else {
        if (WeaveSend(prn, cmd, ESCP2_SelectColor(cmd, StylusColor[position])) != 0) return -1;
        // Stays 0 for phase 0, whose dots start at the left edge without a move.
        int n = 0;
        if (phase != 0) {
            switch (r.place) {
                case Place::OddRelHorEx:
                    n = ESCP2_SetRelHorPosEx(cmd, 1);
                    break;
                case Place::OddRelHor:
                    n = ESCP2_SetRelHorPos(cmd, static_cast<uint16_t>(b.horzStart + 1));
                    break;
                case Place::PhaseRelHorEx:
                    n = ESCP2_SetRelHorPosEx(cmd, static_cast<uint32_t>(phase));
                    break;
                default:
                    break;
            }
        }
        if (WeaveSend(prn, cmd, n) != 0) return -1;
    }
    const int width = RowWidth(b, r.split);
    // The raster writers answer 1 for success and 0 for failure, the reverse of the other
    // functions here, so the result is turned round.
    return r.writer(prn, static_cast<unsigned>(width), static_cast<unsigned>(r.rows)) == 1 ? 0 : -1;
}

// The four colours of one pass. skipEmpty leaves out colours whose rows are all zero.
int PassColours(CVodraPrn* prn, const Routine& r, int startRow, int fill, int first, int seamFrom, int phase,
                bool skipEmpty) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    // Rows outside the head would make FillColour write past the part of the pass buffer that
    // belongs to this routine.
    if (startRow < 0 || fill < 0 || startRow + fill > r.rows) {
        prn->Log(0, "%s: pass rows %d..%d outside the head", r.name, startRow, startRow + fill - 1);
        return -1;
    }
    const int width = RowWidth(b, r.split);
    for (int position = 0; position < 4; ++position) {
        const int rc = FillColour(b, r, kPassPlane[position], startRow, fill, first, seamFrom, phase);
        if (rc != RING_OK) return rc;
        // The test runs after FillColour, so the seam rows of a skipped colour have been handled
        // as well; they held no dots to lose.
        if (skipEmpty && IsEmptyBuffer(b.pPassBuffer, b.pZeroRow, static_cast<unsigned>(width), r.rows))
            continue;
        if (EmitColour(prn, r, position, phase) != 0) return -1;
    }
    return 0;
}

// The steady tables are as long as the start-up has passes (8 or 16), so the first steady pass
// begins at entry 0. Whole-line routines have no phase and get 0.
int PhaseOf(const Routine& r, int passIndex, bool startUp) {
    const int* table = startUp ? r.phaseStart : r.phaseSteady;
    if (r.split == Split::Whole || !table || r.phaseCycle <= 0) return 0;
    return table[passIndex % r.phaseCycle];
}

int LastPass(CVodraPrn* prn, const Routine& r);

// Pages with fewer lines than the start-up needs: the start-up passes and the steady passes
// that follow them, each with the lines there are.
int SmallPage(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    if (!b.pPassBuffer) return -1;
    // Passes already sent mean that the page is not short, or that this has run before; a second
    // call does nothing.
    if (b.passCount != 0) return 0;
    const int held = WeaveRingHeld(&b, 0);
    for (int k = 0; k < r.smallPasses; ++k) {
        const bool startUp = k < r.startPasses;
        const int first = startUp ? r.first[k] : r.startRelease + 1 + r.feed * (k - r.startPasses);
        const int startRow = startUp ? r.startRow[k] : 0;
        // No more rows than the pass has in a long page: the rows below belong to later passes.
        const int tableRows = startUp ? r.count[k] : r.rows - startRow;
        const int rows = std::min({tableRows, r.rows - startRow, (held - first + r.step) / r.step});
        if (rows > 0) {
            if (Send16(prn, ESCP2_SetAbsVertPos, b.verticalPosition) != 0) return -1;
            const int rc =
                PassColours(prn, r, startRow, rows, first, tableRows - 3, PhaseOf(r, k, true), false);
            if (rc != 0) return rc;
            // Counts only the passes sent. The dot phase is therefore taken from k, which also
            // advances over passes left out.
            ++b.passCount;
        }
        // A pass without lines keeps the head on its track for the passes after it.
        b.verticalPosition += startUp ? r.startFeed[k] : r.feed;
    }
    return WeaveRingReleaseUpTo(&b, 4, held);
}

// A page too short for the start-up of a routine without short-page variant: blank lines up to
// the start-up's need, the start-up, then the page end.
int PadShortPage(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    // The pass buffer serves as the blank source line here; FillColour clears it again before its
    // next use.
    std::memset(b.pPassBuffer, 0, static_cast<size_t>(b.lineBytes) * kPassRows);
    const int missing = StartThreshold(r) - WeaveRingHeld(&b, 0);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < missing; ++i) {
            const int rc = WeaveRingPut(&b, c, b.pPassBuffer, 1);
            if (rc != RING_OK) return rc;
        }
    b.bFlushPage = 0;
    // The blank lines bring the ring exactly to the threshold, so this call runs the start-up and
    // returns without looking at the page end. LastPass has to be called separately.
    const int rc = r.self(prn);
    if (rc != 0) return rc;
    return LastPass(prn, r);
}

// Called for each line put into the ring and again at the page end. It returns 0 without output
// while there are too few lines for the next pass.
int Weave(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer) return -1;
    if (b->passCount < r.startPasses) {
        // Plane 0 stands for all four: the rings are filled and released together, so their counts
        // agree.
        if (WeaveRingHeld(b, 0) < StartThreshold(r)) {
            if (!b->bFlushPage || b->passCount != 0) return 0;
            return r.smallPasses > 0 ? SmallPage(prn, r) : PadShortPage(prn, r);
        }
        // Starts at passCount, which is raised only after a pass has gone out completely.
        for (int n = b->passCount; n < r.startPasses; ++n) {
            if (r.feedBefore) {
                if (Send16(prn, ESCP2_SetRelVertPos, r.startFeed[n]) != 0) return -1;
                b->verticalPosition += r.startFeed[n];
            } else if (Send16(prn, ESCP2_SetAbsVertPos, b->verticalPosition) != 0) {
                return -1;
            }
            const int seamFrom = r.split == Split::Whole ? r.count[n] - 3 : r.count[n];
            const int rc = PassColours(prn, r, r.startRow[n], r.count[n], r.first[n], seamFrom,
                                       PhaseOf(r, n, true), false);
            if (rc != 0) return rc;
            // Leaves verticalPosition at the place of the next pass. After the last start-up pass
            // nothing is sent for it; the first steady pass makes that move.
            if (!r.feedBefore) b->verticalPosition += r.startFeed[n];
            ++b->passCount;
        }
        // Only lines that no later pass needs may go; the rest stay with their remaining dots for
        // the steady passes.
        return WeaveRingReleaseUpTo(b, 4, r.startRelease);
    }
    if (b->bFlushPage) return LastPass(prn, r);
    // Banners keep to relative feeds: an absolute position has only 16 bits, while a relative feed
    // stays small however long the page gets.
    const bool absolute = r.absolute && !b->bBannerMode;
    while (WeaveRingHeld(b, 0) > r.steadyAbove) {
        const int rc = absolute ? Send16(prn, ESCP2_SetAbsVertPos, b->verticalPosition)
                                : Send16(prn, ESCP2_SetRelVertPos, r.feed);
        if (rc != 0) return -1;
        const int seamFrom = r.split == Split::Whole ? r.rows - 3 : r.rows;
        // A pass whose colours are all blank sends no raster, but it still feeds and raises
        // passCount, which keeps the phase cycle in step with the paper.
        const int pc = PassColours(prn, r, 0, r.rows, 1, seamFrom, PhaseOf(r, b->passCount, false), true);
        if (pc != 0) return pc;
        b->verticalPosition += r.feed;
        ++b->passCount;
        const int rel = WeaveRingReleaseUpTo(b, 4, r.feed);
        if (rel != RING_OK) return rel;
    }
    return 0;
}

// Page end after the start-up: the lines left move to the bottom of the head, each later pass
// moves them up by endRowStep rows while the paper advances endFeed.
int LastPass(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer) return -1;
    const bool absolute = r.absolute && !b->bBannerMode;
    int startRow = 0;
    bool first = true;
    for (;;) {
        const int held = WeaveRingHeld(b, 0);
        const int headRows = (held + r.step - 1) / r.step;
        if (headRows <= 0) return 0;
        int feed;
        if (first) {
            const bool higher = r.feed - r.step + r.step * headRows <= r.step * r.rows - r.step - 1;
            // With k720 and 100 lines held there are 25 head rows; 61 - 4 + 100 = 157 is within
            // 251, so one row stays free below and startRow is 64 - 25 - 1 = 38. The feed becomes
            // 61 - 152 = -91, a move backwards.
            startRow = r.rows - headRows - (higher ? 1 : 0);
            b->verticalPosition -= r.step * startRow;
            feed = r.feed - r.step * startRow;
            first = false;
        } else {
            startRow += r.endRowStep;
            feed = r.endFeed;
        }
        // A whole line is printed completely by one pass; lines beyond step x release come under
        // the head again in a later pass of the same residue, which prints them.
        const int reach = r.split == Split::Whole ? std::min(held, r.step * r.feed) : held;
        const int rows = (reach + r.step - 1) / r.step;
        const int rc = absolute ? Send16(prn, ESCP2_SetAbsVertPos, b->verticalPosition)
                                : Send16(prn, ESCP2_SetRelVertPos, feed);
        if (rc != 0) return -1;
        // seamFrom equals rows, so no dots are held back: the seam rows still in the ring print
        // here whatever an earlier pass left of them.
        const int pc = PassColours(prn, r, startRow, rows, 1, rows, PhaseOf(r, b->passCount, false), true);
        if (pc != 0) return pc;
        b->verticalPosition += r.endFeed;
        ++b->passCount;
        // Fewer lines than the feed may remain. The loop ends when the ring is empty, so a failed
        // release must leave it through the return below.
        const int rel = WeaveRingReleaseUpTo(b, 4, r.feed);
        if (rel != RING_OK) return rel;
    }
}

// Sends pPassBuffer as one run-length coded ESC . block; h is the dot distance in 1/3600 inch. The
// fixed 0x14 is the row distance in the same unit: 20 / 3600 = 1/180 inch, the nozzle pitch.
int WriteColourPass(CVodraPrn* prn, unsigned rowBytes, unsigned rows, int h) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer || !b->pRleBuffer) return 0;
    if (rows > static_cast<unsigned>(kPassRows) || rowBytes > static_cast<unsigned>(b->lineBytes)) return 0;
    const unsigned dots = rowBytes * 8;
    const uint8_t header[8] = {0x1B,
                               0x2E,
                               0x01,
                               0x14,
                               static_cast<uint8_t>(h),
                               static_cast<uint8_t>(rows),
                               static_cast<uint8_t>(dots & 0xFF),
                               static_cast<uint8_t>((dots >> 8) & 0xFF)};
    if (WeaveSend(prn, header, 8) != 0) return 0;
    const unsigned long n =
        EncodeRLE(b->pPassBuffer, b->pRleBuffer, static_cast<unsigned long>(rows) * rowBytes);
    if (WeaveSend(prn, b->pRleBuffer, static_cast<int>(n)) != 0) return 0;
    // The carriage return takes the head back to the left edge, from which the next colour's
    // relative move counts.
    const uint8_t cr = 0x0D;
    return WeaveSend(prn, &cr, 1) == 0 ? 1 : 0;
}

// Dot distance in 1/3600 inch, cut to a whole number: 720 dpi gives 5 and 360 dpi gives 10. 1440
// dpi would give 2.5, which is why the callers treat it separately.
int Unit(int dpi) {
    return dpi > 0 ? 3600 / dpi : 0;
}

// The weave routine of a page at the job's resolution and print quality; null for a resolution
// across that none serves.
const Routine* PageRoutine(int resX, int resY, int printQuality) {
    switch (resX) {
        case 720:
            // Tested before the quality, so 720 x 360 uses the same weave for both quality
            // settings.
            if (resY == 360) return &k720x360;
            return printQuality == 2 ? &k720Super : &k720;
        case 1440:
            return printQuality == 2 ? &k1440Super : &k1440;
        case 360:
            return &k720x360;
        default:
            return nullptr;
    }
}

// Lines from the page's top margin to where the start-up puts the image's first line: the head
// row of the first pass that holds it, below that pass's feeds.
int FirstLineRow(const Routine& r) {
    int position = 0;
    for (int k = 0; k < r.startPasses; ++k) {
        if (r.feedBefore) position += r.startFeed[k];
        if (r.first[k] == 1) return position + r.startRow[k] * r.step;
        if (!r.feedBefore) position += r.startFeed[k];
    }
    return 0;
}

}  // namespace

// ---- raster blocks ----

int ESCP2_C3000PrintMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows) {
    if (!prn) return 0;
    // A 1440 dpi pass carries every second dot, so its dots lie 1/720 inch apart, which is 5
    // units.
    return WriteColourPass(prn, rowBytes, rows, prn->printerResX == 1440 ? 5 : Unit(prn->printerResX));
}

int ESCP2_C3000PrintSuper720MicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows) {
    if (!prn) return 0;
    // Half the dots of a 720 dpi line lie 1/360 inch apart: Unit(360) = 10.
    return WriteColourPass(prn, rowBytes, rows, Unit(prn->printerResX / 2));
}

int ESCP2_C3000PrintSuperMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows) {
    if (!prn) return 0;
    // A quarter of the dots at 1440 dpi also gives 1/360 inch, hence 10.
    return WriteColourPass(prn, rowBytes, rows, prn->printerResX == 1440 ? 10 : Unit(prn->printerResX));
}

// ---- weave routines ----

int ESCP2_C3000PrintCMYK720mw(CVodraPrn* prn) {
    return Weave(prn, k720);
}
int ESCP2_C3000PrintCMYK720x360mw(CVodraPrn* prn) {
    return Weave(prn, k720x360);
}
int ESCP2_C3000PrintCMYK1440mw(CVodraPrn* prn) {
    return Weave(prn, k1440);
}
int ESCP2_C3000PrintCMYK720mwSuper(CVodraPrn* prn) {
    return Weave(prn, k720Super);
}
int ESCP2_C3000PrintCMYK1440mwSuper(CVodraPrn* prn) {
    return Weave(prn, k1440Super);
}

// SmallPage uses the block without a null test, so these entry points test it first; LastPass
// makes its own test.
int ESCP2_C3000PrintCMYK720mwSmall(CVodraPrn* prn) {
    return LegacyIntern(prn) ? SmallPage(prn, k720) : -1;
}
int ESCP2_C3000PrintCMYK720x360mwSmall(CVodraPrn* prn) {
    return LegacyIntern(prn) ? SmallPage(prn, k720x360) : -1;
}
int ESCP2_C3000PrintCMYK1440mwSmall(CVodraPrn* prn) {
    return LegacyIntern(prn) ? SmallPage(prn, k1440) : -1;
}
int ESCP2_C3000PrintCMYK720mwSmallSuper(CVodraPrn* prn) {
    return LegacyIntern(prn) ? SmallPage(prn, k720Super) : -1;
}

int ESCP2_C3000PrintCMYK720mwLast(CVodraPrn* prn) {
    return LastPass(prn, k720);
}
int ESCP2_C3000PrintCMYK720x360mwLast(CVodraPrn* prn) {
    return LastPass(prn, k720x360);
}
int ESCP2_C3000PrintCMYK1440mwLast(CVodraPrn* prn) {
    return LastPass(prn, k1440);
}
int ESCP2_C3000PrintCMYK720mwLastSuper(CVodraPrn* prn) {
    return LastPass(prn, k720Super);
}
int ESCP2_C3000PrintCMYK1440mwLastSuper(CVodraPrn* prn) {
    return LastPass(prn, k1440Super);
}

// ---- job and page ----

int ESCP2_RemoteEndC3000(void* buffer) {
    if (!buffer) return 0;
    Escp2Writer w(static_cast<uint8_t*>(buffer));
    w.Bytes({0x1B, 0x40}).EnterRemote().Remote("LD", {}).LeaveRemote();
    return w.Length();
}

// Cancelling, and any block written in banner mode, carries the printer's end sequence. Otherwise
// the block holds the tag alone, without data.
int CreateExitCode3000(CVodraPrn* prn, unsigned tag) {
    if (!prn) return -1;
    prn->Log(3000, "CreateExitCode3000...");
    if (tag == SPLTAG_CANCEL) return LegacyWriteEndBlock(prn, tag, ESCP2_RemoteEndC3000);
    const LEGACY_INTERN* b = LegacyIntern(prn);
    if (b && b->bBannerMode) {
        prn->Log(3000, "WritePrnData:: pIntern->bBannerMode == TRUE");
        return LegacyWriteEndBlock(prn, tag, ESCP2_RemoteEndC3000);
    }
    return LegacyWriteBlock(prn, tag, nullptr, 0);
}

namespace {
// The weave routines of this printer exist for these pairs only: a job at any other would fail
// at its first page, after the job had been opened.
bool C3000PrintsAt(int resX, int resY) {
    return (resY == 360 && (resX == 360 || resX == 720)) || (resY == 720 && (resX == 720 || resX == 1440));
}
}  // namespace

int InitHalftoneC3000(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "InitHalftoneC3000...");
    // Comes before the halftoner is created, so a refused job leaves prn->halftone as it was.
    if (!C3000PrintsAt(prn->printerResX, prn->printerResY)) {
        LegacyRefuseResolution(prn, "OpenJobC3000: Invalid resolution ( %d x %d)", prn->printerResX,
                               prn->printerResY);
        return -3;
    }
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    if (prn->halftoneSetting == 6) {
        h.halftoneMode = ModeNumber(HalftoneMode::Screening);
        h.screeningLayout = 0;
        h.bitsPerDot = 1;
        prn->Log(3000, "Halftone Mode: Screening");
    } else {
        // 720 x 360 and 1440 x 720 give 2 and take the 2x1 mode; 360 x 360 and 720 x 720 give 1.
        const int ratio = prn->printerResY != 0 ? prn->printerResX / prn->printerResY : 0;
        h.halftoneMode = ModeNumber(ratio >= 2 ? HalftoneMode::SuperEnhCMYK2x1 : HalftoneMode::SE1_CMYK);
        h.bitsPerDot = 1;
        prn->Log(3000, "Halftone Mode: Super Enhanced");
    }
    prn->planeCount = 4;
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

namespace {
// The block lives per page; job open only sets up the halftoner, the hooks and the cancel block.
const LegacyFamily kC3000Family = {
    "OpenJobC3000", false,         InitHalftoneC3000,
    nullptr,        OpenPageC3000, ESCP2_C3000_PrintMW,
    ClosePageC3000, nullptr,       [](void* buffer) { return buffer ? ESCP2_RemoteEndC3000(buffer) : -1; },
};
}  // namespace

int OpenJobC3000(CVodraPrn* prn) {
    // The cancel block goes through the family's exit-code writer, which logs it.
    const int rc =
        LegacyOpenJob(prn, kC3000Family, [](CVodraPrn* p) { return CreateExitCode3000(p, SPLTAG_CANCEL); });
    if (rc == 0) LegacyReleaseIntern(prn);
    return rc;
}

// Writes the open-page block and sets the block's banner flag and vertical start, on which the
// weave depends. Returns -1 without a block and -2 when the write fails.
int InitC3000Header(CVodraPrn* prn) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    prn->Log(3000, "InitC3000...");
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    const bool roll = prn->mediaSource == 9;
    if (roll && resX > 0 && resY > 0) {
        // A roll has no sheet size, so the page is the image plus 6 mm in tenths of a millimetre:
        // 7200 lines at 720 dpi give 2540 + 60 = 2600.
        prn->mediaWidth = static_cast<int>(prn->printWidth * 254.0 / resX + 0.5) + 60;
        prn->mediaHeight = static_cast<int>(prn->printHeight * 254.0 / resY + 0.5) + 60;
        prn->Log(3000, "New Page Size   = %d x %d 10th mm", prn->mediaWidth, prn->mediaHeight);
    }
    b->bFlushPage = 0;
    prn->Log(3000, "Printquality = %s", prn->printQuality == 2 ? "Super" : "Standard");
    if (prn->dotSize == 1) {
        prn->Log(3000, "Dot Size = Micro");
    } else if (prn->dotSize == 2) {
        prn->Log(3000, "Dot Size = Single");
    } else if (resY == 360) {
        prn->dotSize = 2;
        prn->Log(3000, "Dot Size = Single");
    } else {
        prn->dotSize = 1;
        prn->Log(3000, "Dot Size = Micro");
    }
    // 10160 tenths of a millimetre are 40 inches; exactly that height is still a normal page.
    b->bBannerMode = prn->mediaHeight > 10160;
    prn->Log(3000, "Resolution = %d x %d dpi", resX, resY);
    prn->Log(3000, "Bannermode = %s", b->bBannerMode ? "TRUE" : "FALSE");

    const long long height = prn->mediaHeight;
    int top = static_cast<uint16_t>(myround(resY * 30 / 254.0));
    int bottom = static_cast<uint16_t>(myround((height - 140) * static_cast<double>(resY) / 254.0));
    int length = static_cast<int>(height * resY / 254);
    bool lengthPlus2 = true;
    if (top != 0) {
        switch (resX) {
            case 720:
                top -= resY == 360 ? 3 : 7;
                lengthPlus2 = top != 0;
                break;
            case 1440:
                top -= prn->printQuality == 2 ? 23 : 19;
                lengthPlus2 = top != 0;
                break;
            case 360:
                top -= 3;
                lengthPlus2 = top != 0;
                break;
            default:
                break;
        }
    } else if (resX == 720 || resX == 1440 || resX == 360) {
        lengthPlus2 = false;
    }
    bottom += top;
    if (lengthPlus2) length += 2;
    if (b->bBannerMode || roll) {
        // 65535 is the largest length that fits the 16-bit command. A roll page of at most 40
        // inches gets its true length on the line below.
        bottom = length = 65535;
        if (prn->mediaHeight <= 10160) bottom = length = static_cast<int>(height * resY / 254);
    }
    b->horzStart = 0;
    b->verticalPosition = 0;
    b->bLowVertRes = resY == 360 || resY == 720;
    // Adds 20 mm to a normal roll page, 566 lines at 720 dpi. It must stay 0 for banners, where
    // 65535 plus any extra would wrap in the 16-bit casts.
    const int extra = roll && !b->bBannerMode ? resY * 200 / 254 : 0;

    uint8_t header[256];
    int n = 0;
    n += ESCP2_ResetPrinter(header + n);
    n += ESCP2_Remote3000(header + n, 1);
    n += ESCP2_SetGraphicsMode(header + n);
    // Comes before the page length and format, whose values are counted in lines of resY.
    n += ESCP2_SetUnit(header + n, resY);
    const uint16_t pageLength = static_cast<uint16_t>(extra + length);
    const uint16_t formatTop = static_cast<uint16_t>(b->bBannerMode ? 0 : top);
    const uint16_t formatBottom = static_cast<uint16_t>(extra + bottom);
    n += ESCP2_SetPageLength(header + n, pageLength);
    n += ESCP2_SetPageFormat(header + n, formatTop, formatBottom);
    // A cut sheet's page ends 14 mm above its bottom edge; the weave's start-up puts the image's
    // first line a few lines below the top margin.
    if (const Routine* r = PageRoutine(resX, resY, prn->printQuality))
        LegacyNotePageCrop(prn, "InitC3000Header", FirstLineRow(*r),
                           static_cast<long long>(std::min(formatBottom, pageLength)) - formatTop);
    uint16_t source = 0x31;
    switch (prn->mediaSource) {
        case 1:
            prn->Log(3000, "Paper source = Tray 1");
            break;
        case 9:
            prn->Log(3000, "Paper source = Roll");
            break;
        case 12:
            prn->Log(3000, "Paper source = Tractor");
            break;
        case 13:
            prn->Log(3000, "Paper source = Manual");
            source = 0x32;
            break;
        default:
            prn->Log(1000, "Paper source = *** invalid paper source (%d) set to Tray 1", prn->mediaSource);
    }
    n += ESCP2_SelectPaperSource(header + n, source);
    if (resX == 1440) n += ESCP2_SetSpeed(header + n);
    prn->Log(3000, "Print Direction = %s", prn->printDirection == 1 ? "UNI" : "BIDI");
    n += ESCP2_SetPrintDirection(header + n, prn->printDirection);
    n += ESCP2_DotControl(header + n, 0x30, prn->dotSize);
    if (prn->colorMode == 4) n += ESCP2_SelectMono_Color_Mode(header + n, 2);
    // The lines are woven here on the host, so the printer's own weave is switched off.
    n += ESCP2_SelectHardWeave(header + n, 0);
    return LegacyWriteBlock(prn, SPLTAG_OPEN_PAGE, header, n) == 0 ? 0 : -2;
}

int OpenPageC3000(CVodraPrn* prn) {
    if (!prn) return -1;
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "C3000OpenPage...");
    LegacyReleaseIntern(prn);  // a page whose close failed leaves its block behind
    LEGACY_INTERN* b = LegacyAllocIntern(prn);
    if (!b) return -1;
    // Failures after the allocation leave through this, so a page that did not open keeps no
    // block.
    auto fail = [prn](int code) {
        LegacyReleaseIntern(prn);
        return code;
    };
    if (prn->printWidth <= 0 || prn->planeLineBytes <= 0) return fail(-3);
    b->lineBytes = b->rowBytes = prn->planeLineBytes;
    b->linesStored = b->passCount = 0;
    const size_t line = static_cast<size_t>(b->lineBytes);
    b->ringBytes = static_cast<int>(line * kRingLines);

    // Twice the 64 rows of the largest pass, since run-length coding can make data longer than it
    // was.
    if (!LegacyAllocPageBuffer(&b->pRleBuffer, line * 128)) return fail(-3);
    b->rleBytes = line * 128;
    if (!LegacyAllocPageBuffer(&b->pPassBuffer, line * kPassRows)) return fail(-3);
    if (!LegacyAllocPageBuffer(&b->pZeroRow, line)) return fail(-5);
    b->zeroRowBytes = line;
    for (int c = 0; c < 4; ++c)
        if (!LegacyAllocPageBuffer(&b->pLineStore[c], line * kRingLines)) return fail(-4);
    if (!LegacyAllocPageBuffer(&b->pCommandBuffer, 2 * line * kRingLines)) return fail(-6);
    b->commandBytes = 2 * line * kRingLines;
    b->colourCount = 4;

    const int header = InitC3000Header(prn);
    if (header != 0) {
        prn->Log(0, "C3000OpenPage: InitC3000Header return error code (%d)", header);
        return fail(header);
    }
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    const Routine* routine = PageRoutine(resX, resY, prn->printQuality);
    if (!routine) {
        prn->Log(0, "OpenPageC3000: invalid resolution(%d)", resX);
        return fail(-7);
    }
    b->pfnWeave = routine->self;
    // The routines step through the ring at the nozzle pitch of 1/180 inch: two lines at
    // 360 dpi, four at 720 dpi. Other pairs would print at the wrong place.
    const bool fits = resY == 720 ? (resX == 720 || resX == 1440) : (resY == 360 && resX != 1440);
    // PageRoutine decides mainly by resX: 360 x 720 would get k720x360, whose step of two lines
    // suits only 360 dpi down the page.
    if (!fits) {
        prn->Log(0, "OpenPageC3000: invalid resolution(%d x %d)", resX, resY);
        return fail(-7);
    }
    prn->printWidth = keptWidth;
    b->bFlushPage = 0;
    return 0;
}

// Takes one line from pPlanes per call or, with bFlushPage set, finishes the page. Weave errors
// come back as -5, ring errors with their own code.
int ESCP2_C3000_PrintMW(CVodraPrn* prn) {
    if (!prn) return -1;
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pfnWeave) return -3;
    for (int c = 0; c < 4; ++c)
        if (!b->pLineStore[c]) return -3;
    // The ring is set up at the first line of the page, or at its end for a page without lines.
    if (b->linesStored == 0) {
        const int rc = WeaveRingInit(b, kRingLines, 4);
        if (rc != RING_OK) return rc;
    }
    if (b->bFlushPage) {
        if (b->pfnWeave(prn) != 0) return -5;
        if (prn->mediaSource == 13 || prn->mediaSource == 1) {
            uint8_t ff[1];
            if (WeaveSend(prn, ff, ESCP2_FormFeed(ff)) != 0) return -5;
            if (CreateExitCode3000(prn, SPLTAG_CLOSE_PAGE) != 0) return -5;
        }
        if (b->bBannerMode) {
            // Moves a banner 20 mm on after its last line: 567 lines at 720 dpi.
            const int feed = static_cast<uint16_t>(static_cast<int>(prn->printerResY * 20 / 25.4 + 0.5));
            if (Send16(prn, ESCP2_SetRelVertPos, feed) != 0) return -5;
            if (CreateExitCode3000(prn, SPLTAG_CLOSE_PAGE) != 0) return -5;
        }
        return 0;
    }
    if (!prn->pPlanes) return -1;
    // With a full ring the weave must run first to release lines, or the put below has no room.
    // Ring 0 speaks for all four.
    if (b->ring.freeCount[0] < 1 && b->pfnWeave(prn) != 0) return -5;
    for (int c = 0; c < 4; ++c) {
        // The four planes lie one after another in pPlanes, planeLineBytes apart, in the order C,
        // M, Y, K.
        const int rc = WeaveRingPut(b, c, prn->pPlanes + static_cast<size_t>(c) * prn->planeLineBytes, 1);
        if (rc != RING_OK) return rc;
    }
    if (b->pfnWeave(prn) != 0) return -5;
    // Raised last, after line and weave have succeeded. A value of 0 makes the next call set up
    // the ring anew.
    ++b->linesStored;
    return 0;
}

int ClosePageC3000(CVodraPrn* prn) {
    if (!prn) return -1;
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    // Turns the call below into the page-end run: it takes no line from pPlanes but sends what the
    // ring still holds.
    b->bFlushPage = 1;
    const int rc = ESCP2_C3000_PrintMW(prn);
    // The block belongs to this page: nothing frees it later (there is no close-job hook).
    LegacyReleaseIntern(prn);
    // A failed page end is reported as 2, and -1 is kept for a missing printer or block; the cause
    // itself is not passed on.
    return rc != 0 ? 2 : 0;
}
