// Screening with type-10 spot files: two square matrices per separation laid over the page by the
// two-square tiling (type10_tiling.h), one comparison per bit depth, and for film and plate output
// a second stage (DirectPlateSE2) that passes the first stage's dot bytes through the halftoner's
// threshold raster and keeps the edges of solid areas sharp.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "halftone/core/dot_lut.h"
#include "halftone/core/lin_curve.h"
#include "halftone/core/spline.h"
#include "halftone/inkset/inkset_tables.h"
#include "halftone/screening/type10_tiling.h"
#include "job/vodra_prn.h"

// ---------------------------------------------------------------- tiling

bool TilingReady(const tsSpotDataEx& spot, int s) {
    // BeginTiledLine and the cursor index the matrices with no checks of their own, so each line
    // routine here asks this first. It rejects sizes of zero or below as well as buffers shorter
    // than width x height. The products are formed in size_t, so they are not cut to int.
    const tsSpotGeometry& g = spot.geometry[s];
    if (g.width1 <= 0 || g.height1 <= 0 || g.width2 <= 0 || g.height2 <= 0) return false;
    return spot.matrix1[s].size() >= size_t(g.width1) * size_t(g.height1) &&
           spot.matrix2[s].size() >= size_t(g.width2) * size_t(g.height2);
}

// Call this once per separation and line. It hands out the current matrix row and already moves
// the stored state on, so a second call on the same line would skip a row. spot.line is only read
// here; the caller raises it by one after the last separation of the line. The pointers in the
// cursor are borrowed from spot, so its matrices must not be resized while the line runs.
TiledLineCursor BeginTiledLine(tsSpotDataEx& spot, int s) {
    const tsSpotGeometry& g = spot.geometry[s];
    TiledLineCursor c;
    c.m1 = spot.matrix1[s].data();
    c.m2 = spot.matrix2[s].data();
    c.w1 = g.width1, c.h1 = g.height1, c.w2 = g.width2, c.h2 = g.height2;
    c.y = spot.line;
    // These references write straight back to spot, because cell row, start, phase and row base
    // must survive until the next line. The row inside a cell comes from cellRow, but on entering
    // a new cell it comes from line - cellRowBase, so the line number and the stored rows have to
    // advance together.
    int& cellRow = spot.cellRow[s];
    int& cellStart = spot.cellStart[s];
    int& cellPhase = spot.cellPhase[s];
    int& cellRowBase = spot.cellRowBase[s];
    bool first = spot.inFirstMatrix[s] != 0;
    int t;
    if (first ? cellRow < c.h1 : cellRow < c.h2) {
        t = cellRow;  // still inside the cell of the previous line
    } else {
        if (first) {
            // Below the matrix-1 cell: its matrix-2 cell, or the next matrix-1 cell to its right
            // when dot 0 lies past the matrix-2 cell's width.
            if (cellStart >= c.w2) {
                cellPhase += c.w2;
                cellRowBase += c.h1;
            }
        } else if (cellPhase - c.w1 + c.w2 <= 0) {
            cellPhase = cellPhase - c.w1 + c.w2;
            cellRowBase += c.h1 + c.h2;
        } else {
            cellPhase -= c.w1;
            cellRowBase += c.h2;
        }
        // The distance from the top of the cell pair decides the matrix: below h1 it is a matrix-1
        // row, otherwise what exceeds h1 is the matrix-2 row. The column is the phase with its
        // sign turned, so phase -1 starts at column 1.
        const int d = c.y - cellRowBase;
        first = d < c.h1;
        t = first ? d : d - c.h1;
        cellStart = -cellPhase;
    }
    spot.inFirstMatrix[s] = first ? 1 : 0;
    // Holds the row the next line will use. Once it equals the height of the current matrix, the
    // next call leaves this cell.
    cellRow = t + 1;
    c.inFirst = first;
    c.column = cellStart;
    c.columnSum = cellPhase;
    c.rowBase = cellRowBase;
    c.row = first ? c.m1 + t * c.w1 : c.m2 + t * c.w2;
    return c;
}

// ---------------------------------------------------------------- shared steps

namespace {

constexpr int kPlanes = 4;
// Separation behind each plane, counted cyan 0, magenta 1, yellow 2, black 3. The first four
// planes map to themselves.
constexpr int kIndex[7] = {0, 1, 2, 3, 0, 1, 3};
// For colour mode 13, where black comes first: plane 0 takes separation 3 and planes 1 to 3 take 0
// to 2. It has four entries, so the plane index must stay within 0 to 3.
constexpr int kIndexKCMY[4] = {3, 0, 1, 2};
// One entry for each 12-bit ink value, 0 to 4095.
constexpr int kFilmCurveSize = 4096;

const char* kVdsFilmRefused = "Type10_CMYK_Gray_VDS_Chunky: RavEdiz not allowed with this ink type";

bool OneOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Brings a 12-bit value to the 0..255 range of the matrix bytes, rounded to nearest: 2048 gives
// 127.53 and so 128. Values 1 to 8 round to 0, which TwoBitLevel takes as no droplet.
uint16_t To255(int v) {
    return static_cast<uint16_t>(std::trunc(v * 255.0 / 4095.0 + 0.5));
}

// The leftmost dot sits in the top bit: x = 10 sets 0x20 in byte 1. Bits are only ORed in, so the
// plane has to be cleared before the line.
void SetBit(uint8_t* plane, int x) {
    plane[x >> 3] |= uint8_t(0x80 >> (x & 7));
}
// Four dots a byte, the leftmost in the top two bits: x = 5 with level 2 sets 0x20 in byte 1.
// Setting one dot twice merges the levels, 1 and 2 becoming 3, so dots that several separations
// share must use the same level.
void SetLevel(uint8_t* plane, int x, int level) {
    plane[x >> 2] |= uint8_t(level << (6 - 2 * (x & 3)));
}

// The two-bit level of value v (non-zero) at threshold t.
int TwoBitLevel(const uint16_t* const* luts, int v, int t, bool large) {
    // The largest droplet is tried first, so it wins where several would fit. With table entries
    // 200 small, 120 medium and 30 large, threshold 20 gives 3, 100 gives 2, 150 gives 1 and 200
    // gives 0, as a threshold equal to the entry does not print. With large off, the third table
    // is not read.
    if (large && luts[2][v] != 0 && t < luts[2][v]) return 3;
    if (luts[1][v] != 0 && t < luts[1][v]) return 2;
    if (luts[0][v] != 0 && t < luts[0][v]) return 1;
    return 0;
}

bool OneBitHit(int v, int t) {
    // A threshold equal to the limit prints here, unlike in TwoBitLevel. The test for zero keeps
    // white paper white, since a threshold of 0 would otherwise pass on blank dots too.
    return v != 0 && t <= kDiv4095[v];
}

// The results serve as indices into tables of 4096 entries, so a value outside 0..4095 must not
// get through.
int Clamp4095(int v) {
    return std::clamp(v, 0, 4095);
}

// The page's separation: its entry in the per-page list when 0..3, else black.
int PageSeparation(const CVodraPrn* prn) {
    // Page numbers count from 1, so page 2 reads entry 1. Pages outside the list and entries other
    // than 0 to 3 both end up at black.
    const int page = prn->pageNumber - 1;
    const std::vector<int>& list = prn->dotCreatorIDs;
    const int listed = page >= 0 && size_t(page) < list.size() ? list[size_t(page)] : -1;
    return listed >= 0 && listed <= 3 ? listed : 3;
}

// The plane that holds black: the first one in the black-first colour mode 13 or when there is
// just one plane, else the fourth.
int GreyPlane(const CVodraPrn* prn) {
    return prn->colorMode == 13 || prn->planeCount == 1 ? 0 : 3;
}

int SeparationOfPlane(const CVodraPrn* prn, int p) {
    return prn->colorMode == 13 ? kIndexKCMY[p] : kIndex[p];
}

// The four-separation routines test all of them before the first BeginTiledLine. If one is
// unusable the line is skipped whole, so no separation's stored row runs ahead of the others.
bool AllTilingsReady(const ScreeningState& st) {
    if (!st.spotData) return false;
    for (int s = 0; s < kSpotSeparations; ++s)
        if (!TilingReady(*st.spotData, s)) return false;
    return true;
}

// A per-channel ink limit in hundredths of a percent; an absent or zero limit means 100 %.
int ChannelLimit(const CVodraPrn* prn, int channel) {
    // In these units 8500 stands for 85 %. The result is above zero, which InitFilmStage needs
    // because it divides by it.
    const int L = prn->inkLimits[size_t(channel)];
    return L > 0 ? L : 10000;
}

void FallingCurve(std::vector<uint16_t>& c, int L) {
    c.assign(kFilmCurveSize, 0);
    // Works out to 1 - L / 10000 per entry. With L = 8000 the step is 0.2, so the curve falls from
    // 4095 at value 1 to 3276, 80 % of full scale, at value 4095. With L = 10000 the step is 0 and
    // the curve stays flat at 4095. Entry 0 remains 0, so blank stays blank.
    const double step = (L / 100.0 * -40.95 + 4095.0) / 4095.0;
    double value = 4095.0;
    c[1] = 4095;
    for (int j = 2; j < kFilmCurveSize; ++j) {
        value -= step;
        c[size_t(j)] = uint16_t(Clamp4095(int(std::trunc(0.5 + value))));
    }
}

void RisingCurve(std::vector<uint16_t>& c, int L) {
    // Entries 0 and 1 stay 0, and from there the curve climbs by L / 10000 per step. At 100 %
    // entry j holds j - 1; with L = 8000 the last entry is 4094 x 0.8, rounded to 3275.
    c.assign(kFilmCurveSize, 0);
    for (int j = 2; j < kFilmCurveSize; ++j)
        c[size_t(j)] = uint16_t(Clamp4095(int(std::trunc(0.5 + (j - 1) * double(L) / 10000.0))));
}

// The planes of the line, cleared; null when the set-up left none.
uint8_t* ClearedPlanes(CVodraPrn* prn) {
    // The buffer must hold four planes of planeLineBytes each, even when the routine fills just
    // one. The clearing is needed because SetBit and SetLevel only add bits, and it also makes a
    // line that is skipped later come out blank.
    if (!prn->pPlanes || prn->planeLineBytes <= 0) return nullptr;
    std::memset(prn->pPlanes, 0, size_t(prn->planeLineBytes) * kPlanes);
    return prn->pPlanes;
}

// Dots the line can hold at the job's bits per dot.
int LineDots(const CVodraPrn* prn, int bitsPerDot) {
    // Keeps plane writes inside the line: 100 bytes hold 800 dots at one bit and 400 at two,
    // however wide the print is. With no width the result is 0 and the dot loops do not run.
    return std::min(std::max(prn->printWidth, 0), prn->planeLineBytes * 8 / std::max(bitsPerDot, 1));
}

// The scaled values of the line when the scaling produced them (a repeat factor it does not
// serve leaves none).
const int32_t* ScaledValues(const ScreeningState& st, int width, int stride) {
    // The stride must be the one the values were written with, 1 for the grey routines and at
    // least 4 for colour. A short line yields null, and the callers then skip the screening but
    // still finish the line.
    if (st.scaledLine.size() < size_t(width) * size_t(stride) || width <= 0) return nullptr;
    return st.scaledLine.data();
}

// The return value splits the routines in two: true for the four open and close phases, false for
// a phase that carries a line. Callers return after their set-up when it is true.
bool LogPhase(const CVodraPrn* prn, const char* routine, int phase) {
    const char* what = nullptr;
    switch (phase) {
        case HALF_OPENJOB:
            what = "init job";
            break;
        case HALF_OPENPAGE:
            what = "init page";
            break;
        case HALF_CLOSEJOB:
            what = "exit job";
            break;
        case HALF_CLOSEPAGE:
            what = "exit page";
            break;
        default:
            return false;
    }
    prn->Log(3000, "%s: %s", routine, what);
    return true;
}

void ResetTilingOf(ScreeningState& st) {
    if (st.spotData) st.spotData->ResetTiling();
}

// Droplet tables rescaled to 0..255 (the ones asked for) or cleared.
void RescaleDroplets(CHalftone& h, bool small, bool medium, bool large) {
    // Works in place on tables that still hold 0..4095, so it may run once per fill: a second pass
    // would turn 255 into 16. A droplet not asked for becomes all zero, which TwoBitLevel reads as
    // never fitting.
    const bool keep[3] = {small, medium, large};
    for (int k = 0; k < 3; ++k) {
        uint16_t* t = h.pDotLuts[k];
        if (!t) continue;
        for (int v = 0; v < 4096; ++v) t[v] = keep[k] ? To255(t[v]) : 0;
    }
}

// Droplets of one size only, the identity ramp on 0..255.
void OnlyDroplet(CHalftone& h, int which) {
    // Replaces the table contents instead of rescaling them, so it does not matter what they held
    // before. Tables that are missing are passed over, not created. Droplet 0 prints as level 1, 1
    // as level 2 and 2 as level 3.
    for (int k = 0; k < 3; ++k) {
        uint16_t* t = h.pDotLuts[k];
        if (!t) continue;
        for (int v = 0; v < 4096; ++v) t[v] = k == which ? To255(v) : 0;
    }
}

// TwoBitLevel and PlateDot read the tables without a null test, so the line phase checks here
// first.
bool DropletsReady(const CHalftone& h) {
    return h.pDotLuts[0] && h.pDotLuts[1] && h.pDotLuts[2];
}

// The film rule of the two-bit colour and grey routines on medium 4099; false: refused.
bool FilmDroplets(CHalftone& h, CVodraPrn* prn) {
    // These three models print film with the medium droplet and need ink type 67; other models use
    // the large droplet whatever the ink. On a refusal the tables are left unchanged and the
    // callers end the open-job phase with -44.
    if (OneOf(prn->modelID, {132, 160, 162})) {
        if (prn->inkType != 67) {
            prn->Log(0, "%s", kVdsFilmRefused);
            return false;
        }
        OnlyDroplet(h, 1);
    } else {
        OnlyDroplet(h, 2);
    }
    return true;
}

void BuildLinCurves(CHalftone& h, CVodraPrn* prn, int count) {
    // bitsPerDot goes into the set-up below, so callers must set it first. The former set is
    // released before the pointers are filled again, and afterwards the block takes ownership
    // through the first curve pointer.
    CLinCurveEpson curves(-1);
    ReleaseTableSet(h.inkCurveBlock, h.pInkCurves);
    curves.SetupLinCurve(prn->modelID, prn->printerResX, prn->printerResY, 0, prn->inkType, prn->dotSize,
                         h.bitsPerDot, count, h.pInkCurves, -1);
    h.inkCurveBlock.reset(h.pInkCurves[0]);
}

bool LinearisedModel(int model) {
    // Models whose lines Type10_CMYK scales with ScreenScaleLin. Model 148 is among them, although
    // its open-job phase sets up its correction by a different call from the rest.
    return OneOf(model, {141, 142, 143, 148, 180, 181, 182});
}

// Film and plate set-up shared by the two-stage routines: raster, table bank, film curves.
void InitFilmStage(CHalftone& h, CVodraPrn* prn, ScreeningState& st) {
    // The table bank is rescaled in place below, so the order matters: anything InitRaster puts
    // there has to be present first. An entry of 2000 at a limit of 8000 becomes 2500, and results
    // are capped at 4095. Entry 0 is left as it is.
    h.InitRaster(prn);
    for (int k = 0; k < 4; ++k) {
        const int L = ChannelLimit(prn, k);
        for (int v = 1; v < 256; ++v)
            h.lutBank[k][v] = uint16_t(std::min<int64_t>(int64_t(h.lutBank[k][v]) * 10000 / L, 4095));
    }
    // The stride is the width rounded up to a multiple of 8, so 1001 dots take 1008 bytes. Buffer
    // k starts at k times the stride.
    const int width = std::max(prn->printWidth, 0);
    // Four dot-byte buffers, one per separation; the one-buffer routines use the first.
    st.filmStride = size_t((width + 7) / 8 * 8);
    st.filmLine.assign(st.filmStride * 4, 0);
}

void ReleaseFilm(ScreeningState& st) {
    // Emptying the curves and zeroing the stride makes FilmReady fail, so a line that arrived
    // after the job was closed would not be screened from released buffers.
    for (std::vector<uint16_t>& c : st.filmCurve) {
        c.clear();
        c.shrink_to_fit();
    }
    st.filmLine.clear();
    st.filmLine.shrink_to_fit();
    st.filmStride = 0;
}

bool FilmReady(const ScreeningState& st, int dots) {
    // Guards the unchecked indexing of the film stage: all four curves must cover values up to
    // 4095, and each of the four buffers must hold the dots of the line.
    for (const std::vector<uint16_t>& c : st.filmCurve)
        if (c.size() < size_t(kFilmCurveSize)) return false;
    return st.filmStride >= size_t(std::max(dots, 0)) && st.filmLine.size() >= st.filmStride * 4;
}

void PlateDroplets(CHalftone& h) {
    // OnlyDroplet writes only into tables that exist, so the generic tables are set up first and
    // then reduced to the small droplet.
    h.InitDotLutN();
    OnlyDroplet(h, 0);
}

// One plane of a screened line against its separation's tiles: the plane's values stand at
// values[x * stride + plane]. One bit a dot, or two (with the large droplet when largeDots).
void ScreenOneBitPlane(ScreeningState& st, int separation, const int32_t* values, int stride, int plane,
                       int dots, uint8_t* out) {
    // The cursor is asked at each dot from 0 upwards, because it walks along the cells of the row
    // as x grows. The plane number picks the value while the separation picks the matrices; the
    // two differ in colour mode 13.
    TiledLineCursor c = BeginTiledLine(*st.spotData, separation);
    for (int x = 0; x < dots; ++x) {
        const int t = c.Next(x);
        if (OneBitHit(values[x * stride + plane], t)) SetBit(out, x);
    }
}

void ScreenTwoBitPlane(const uint16_t* const* luts, ScreeningState& st, int separation, const int32_t* values,
                       int stride, int plane, int dots, bool largeDots, uint8_t* out) {
    TiledLineCursor c = BeginTiledLine(*st.spotData, separation);
    for (int x = 0; x < dots; ++x) {
        // The threshold is fetched before blank dots are skipped, so the cursor keeps its place in
        // the tiling across white gaps.
        const int t = c.Next(x);
        const int v = values[x * stride + plane];
        if (v == 0) continue;
        if (const int level = TwoBitLevel(luts, v, t, largeDots)) SetLevel(out, x, level);
    }
}

}  // namespace

// ---------------------------------------------------------------- second stage

int CHalftone::DirectPlateSE2(int count, unsigned char* b, unsigned char* plane, int separation) {
    const int W = matrixWidth, H = matrixHeight;
    if (!pThresholdMatrix || W <= 0 || H <= 0 || !b || !plane || count <= 0) return 0;
    // The raster has its own line counter, which also advances on lines that were not screened and
    // which ResetTiling leaves alone.
    const int y = ScreeningOf(*this).lineCounter;
    const int shifted = ((W == 257 ? 128 : 59) + y) % H * W;
    const int plain = (y % H) * W;
    const int row = OneOf(separation, {0, 2, 5}) ? shifted : plain;
    const uint16_t* raster = pThresholdMatrix + row;
    for (int x = 0; x < count; ++x) {
        const int v = b[x];
        if (v == 0) continue;
        // A dot counts as an edge when it exceeds a neighbour by more than 1, so a gentle ramp
        // does not. In the bytes 0, 200, 200, 200, 0 the outer two of the 200s print whatever the
        // raster says, and the middle one must pass the threshold. The first and last dot of the
        // line are compared with their one neighbour only.
        const bool edge = (x >= 1 && v - b[x - 1] > 1) || (x < count - 1 && v - b[x + 1] > 1);
        if (!edge && Mul4095[v] < raster[x % W]) continue;
        // At two bits the second stage prints the small droplet only, level 1.
        if (bitsPerDot == 1)
            SetBit(plane, x);
        else
            SetLevel(plane, x, 1);
    }
    return 0;
}

// ---------------------------------------------------------------- one bit

int CHalftone::Type10_CMYK(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    const int model = prn->modelID;
    if (LogPhase(prn, "Type10_CMYK", phase)) {
        if (phase == HALF_OPENJOB) {
            // Set ahead of BuildLinCurves, which hands the bit depth to the curve set-up.
            bitsPerDot = 1;
            if (OneOf(model, {141, 142, 143, 180, 181, 182})) BuildLinCurves(*this, prn, 8);
            if (model == 148) {
                int limit = 16380;
                InitTILCorrGS6000(*this, prn, limit, 4);
            }
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    // On an exception the routine returns without calling Finish and without moving the tiling
    // line on.
    try {
        if (LinearisedModel(model))
            ScreenScaleLin(prn);
        else
            ScreenScale(prn);
        uint8_t* planes = ClearedPlanes(prn);
        const int stride = std::max(prn->planeCount, 4);
        const int dots = LineDots(prn, 1);
        const int32_t* values = ScaledValues(st, prn->printWidth, stride);
        if (planes && values && AllTilingsReady(st)) {
            for (int p = 0; p < kPlanes; ++p) {
                ScreenOneBitPlane(st, SeparationOfPlane(prn, p), values, stride, p, dots,
                                  planes + p * prn->planeLineBytes);
            }
            // Raised once, after all four planes, because each BeginTiledLine of this line must
            // see the same number.
            ++st.spotData->line;
        }
    } catch (...) {
        prn->Log(0, "Exception line %d", st.spotData ? st.spotData->line : 0);
        return HALF_ERR_EXCEPTION;
    }
    // Reached for skipped lines as well, which then go out with blank planes.
    Finish(prn);
    return 0;
}

namespace {

// The screen models convert each input pixel through the ink-limited pre-linearization.
void ScreenPreLinLine(CHalftone& h, CVodraPrn* prn) {
    ScreeningState& st = ScreeningOf(h);
    const int width = std::max(prn->printWidth, 0);
    const int hf = std::max(prn->horizontalFactor, 1);
    // The buffer only grows here, and then all of it is zeroed. Blank pixels and the dots left
    // over at the end are not written below, so old values would otherwise show through.
    if (st.scaledLine.size() < size_t(width) * kPlanes) st.scaledLine.resize(size_t(width) * kPlanes);
    std::fill(st.scaledLine.begin(), st.scaledLine.end(), 0);
    if (!prn->lineData) return;
    // Only whole pixels are used: 1001 dots at a repeat factor of 2 give 500 pixels, and dot 1000
    // stays blank.
    const int pixels = width / hf;
    for (int m = 0; m < pixels; ++m) {
        const uint8_t* px = prn->lineData + size_t(m) * 4;
        if ((px[0] | px[1] | px[2] | px[3]) == 0) continue;
        int inks[4];
        h.PreLinTILCMYK(px, inks, h.inkLimitTIL);
        // Each pixel is repeated hf times in a line with four values a dot: pixel 3 at factor 2
        // fills dots 6 and 7, which is entries 24 to 31. Clamping matters because the values later
        // index 4096-entry tables.
        for (int d = 0; d < hf; ++d)
            for (int c = 0; c < 4; ++c) st.scaledLine[size_t(m * hf + d) * kPlanes + c] = Clamp4095(inks[c]);
    }
}

}  // namespace

int CHalftone::ScreenType10(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    if (LogPhase(prn, "ScreenType10", phase)) {
        if (phase == HALF_OPENJOB) {
            bitsPerDot = 1;
            // This changes the job itself, so later code that reads planeCount sees four planes as
            // well.
            prn->planeCount = kPlanes;
            st.scaledLine.assign(size_t(std::max(prn->printWidth, 0)) * kPlanes, 0);
            ReleaseTableSet(dotLutBlock, pDotLuts);
            CDotLutEpson droplets(-1);
            droplets.InitDotLut(prn->modelID, prn->printerResX, prn->printerResY, pDotLuts);
            // The block takes over the new tables through their first pointer; the former set was
            // released before the pointers were refilled.
            dotLutBlock.reset(pDotLuts[0]);
            BuildLinCurves(*this, prn, 4);
            InitTILCorrCMYK(prn);
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    try {
        ScreenPreLinLine(*this, prn);
        uint8_t* planes = ClearedPlanes(prn);
        const int dots = LineDots(prn, 1);
        const int32_t* values = ScaledValues(st, prn->printWidth, kPlanes);
        if (planes && values && AllTilingsReady(st)) {
            const bool plate = IsPlateMedium(prn->mediaTypeID);
            // On plate media the four separations are ORed into plane 0, so a dot prints there if
            // any of them hits. Here plane p uses separation p directly, without the reordering
            // for colour mode 13.
            for (int p = 0; p < kPlanes; ++p) {
                ScreenOneBitPlane(st, p, values, kPlanes, p, dots,
                                  planes + (plate ? 0 : p * prn->planeLineBytes));
            }
            ++st.spotData->line;
        }
    } catch (...) {
        prn->Log(0, "Exception line %d", st.spotData ? st.spotData->line : 0);
        return HALF_ERR_EXCEPTION;
    }
    Finish(prn);
    return 0;
}

int CHalftone::ScreenType10_VDS_L3(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    if (LogPhase(prn, "ScreenType10_VDS_L3", phase)) {
        if (phase == HALF_OPENJOB) {
            bitsPerDot = 2;
            st.scaledLine.assign(size_t(std::max(prn->printWidth, 0)) * size_t(std::max(prn->planeCount, 4)),
                                 0);
            ReleaseTableSet(dotLutBlock, pDotLuts);
            CDotLutEpson droplets(-1);
            droplets.InitDotLut(prn->modelID, prn->printerResX, prn->printerResY, pDotLuts);
            dotLutBlock.reset(pDotLuts[0]);
            // A model and resolution without droplet nodes still prints, with the generic ones.
            if (!DropletsReady(*this)) InitDotLutN();
            BuildLinCurves(*this, prn, 4);
            InitTILCorrCMYK(prn);
            // Comes after the fallback, so both model tables and generic ones are brought to the
            // 0..255 scale of the thresholds, once each.
            RescaleDroplets(*this, true, true, true);
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    ScreenPreLinLine(*this, prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int dots = LineDots(prn, 2);
    const int32_t* values = ScaledValues(st, prn->printWidth, kPlanes);
    if (planes && values && AllTilingsReady(st) && DropletsReady(*this)) {
        for (int p = 0; p < kPlanes; ++p) {
            ScreenTwoBitPlane(pDotLuts, st, p, values, kPlanes, p, dots, true,
                              planes + p * prn->planeLineBytes);
        }
        // Skipped together with the screening, so the line number stays in step with the stored
        // rows of the separations.
        ++st.spotData->line;
    }
    Finish(prn);
    return 0;
}

int CHalftone::Type10_CMYK_Gray(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    const int media = prn->mediaTypeID;
    if (LogPhase(prn, "Type10_CMYK_Gray", phase)) {
        if (phase == HALF_OPENJOB) {
            if (bGrayScreening) {
                if (IsFilmMedium(media))
                    prn->Log(3000, "\tuse only K for grayed separations");
                else if (IsPlateMedium(media))
                    prn->Log(3000, "\tuse only C for grayed separations");
                else
                    prn->Log(3000, "\tuse CMYK for grayed separations");
            }
            bitsPerDot = 1;
        } else if (phase == HALF_OPENPAGE) {
            // A grey page moves only its own separation's row on while the line number advances
            // for all. Starting each page from a reset brings them together again before another
            // separation is used.
            ResetTilingOf(st);
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    ScreenScaleGray(prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int s = PageSeparation(prn);
    const int32_t* values = ScaledValues(st, prn->printWidth, 1);
    if (planes && values && st.spotData && TilingReady(*st.spotData, s)) {
        const int lb = prn->planeLineBytes;
        // The range of planes that receive the dots. With the grey flag it is black alone on film,
        // cyan alone on plates and all four otherwise; without it, just the plane that holds
        // black.
        int first = GreyPlane(prn), last = first;
        if (bGrayScreening) {
            if (IsFilmMedium(media))
                first = last = 3;
            else if (IsPlateMedium(media))
                first = last = 0;
            else
                first = 0, last = 3;
        }
        const int dots = LineDots(prn, 1);
        // One cursor serves all target planes. A cursor per plane would advance the separation's
        // row several times a line, and the planes would no longer carry identical dots.
        TiledLineCursor c = BeginTiledLine(*st.spotData, s);
        for (int x = 0; x < dots; ++x) {
            const int t = c.Next(x);
            if (!OneBitHit(values[x], t)) continue;
            for (int p = first; p <= last; ++p) SetBit(planes + p * lb, x);
        }
        ++st.spotData->line;
    }
    Finish(prn);
    return 0;
}

// ---------------------------------------------------------------- two bits

int CHalftone::Type10_CMYK_VDS_Chunky(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    if (LogPhase(prn, "Type10_CMYK_VDS_CHUNKY", phase)) {
        if (phase == HALF_OPENJOB) {
            bitsPerDot = 2;
            InitDotLutN();
            // Film needs a single droplet size and may be refused; other media keep all three
            // sizes, rescaled to match the matrix bytes.
            if (prn->mediaTypeID == 4099) {
                if (!FilmDroplets(*this, prn)) return -44;
            } else {
                RescaleDroplets(*this, true, true, true);
            }
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    ScreenScale(prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int stride = std::max(prn->planeCount, 4);
    const int32_t* values = ScaledValues(st, prn->printWidth, stride);
    if (planes && values && AllTilingsReady(st) && DropletsReady(*this)) {
        const int dots = LineDots(prn, 2);
        for (int p = 0; p < kPlanes; ++p) {
            ScreenTwoBitPlane(pDotLuts, st, SeparationOfPlane(prn, p), values, stride, p, dots, true,
                              planes + p * prn->planeLineBytes);
        }
        ++st.spotData->line;
    }
    Finish(prn);
    return 0;
}

int CHalftone::Type10_CMYK_VDS_ChunkyX880(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    // Decides in both phases whether the large droplet takes part: at open job its table is kept
    // or cleared, and on each line it is tested or passed over.
    const bool threeSizes = screeningDotLevels == 3;
    if (LogPhase(prn, "Type10_CMYK_VDS_ChunkyX880", phase)) {
        if (phase == HALF_OPENJOB) {
            bitsPerDot = 2;
            const int model = prn->modelID, xr = prn->printerResX, yr = prn->printerResY;
            if (OneOf(model, {141, 142, 143})) {
                ReleaseTableSet(dotLutBlock, pDotLuts);
                InitDotLutX880(xr, yr, pDotLuts);
                dotLutBlock.reset(pDotLuts[0]);
                BuildLinCurves(*this, prn, 8);
            } else if (model == 148) {
                ReleaseTableSet(dotLutBlock, pDotLuts);
                InitDotLutGS6000(xr, yr, pDotLuts, prn->dotSize == 7);
                dotLutBlock.reset(pDotLuts[0]);
                int limit = 16380;
                InitTILCorrGS6000(*this, prn, limit, 4);
            }
            // Runs after the model's tables are in place, since it converts them where they stand.
            RescaleDroplets(*this, true, true, threeSizes);
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    ScreenScaleLin(prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int stride = std::max(prn->planeCount, 4);
    const int32_t* values = ScaledValues(st, prn->printWidth, stride);
    if (planes && values && AllTilingsReady(st) && DropletsReady(*this)) {
        const int dots = LineDots(prn, 2);
        for (int p = 0; p < kPlanes; ++p) {
            ScreenTwoBitPlane(pDotLuts, st, kIndex[p], values, stride, p, dots, threeSizes,
                              planes + p * prn->planeLineBytes);
        }
        ++st.spotData->line;
    }
    Finish(prn);
    return 0;
}

int CHalftone::Type10_CMYK_Gray_VDS_Chunky(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    const int media = prn->mediaTypeID;
    if (LogPhase(prn, "Type10_CMYK_Gray_VDS_Chunky", phase)) {
        if (phase == HALF_OPENJOB) {
            bitsPerDot = 2;
            InitDotLutN();
            if (media == 4099) {
                if (!FilmDroplets(*this, prn)) return -44;
            } else if (IsPlateMedium(media)) {
                // Plates get the small droplet only, so each dot printed on them is level 1.
                OnlyDroplet(*this, 0);
            } else {
                RescaleDroplets(*this, true, true, true);
            }
        } else if (phase == HALF_OPENPAGE) {
            ResetTilingOf(st);
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    ScreenScaleGray(prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int s = PageSeparation(prn);
    const int32_t* values = ScaledValues(st, prn->printWidth, 1);
    if (planes && values && st.spotData && TilingReady(*st.spotData, s) && DropletsReady(*this)) {
        const int lb = prn->planeLineBytes;
        // Same choice of planes as in Type10_CMYK_Gray, except that the media sent to black alone
        // are named here by number, 999 and 4099.
        int first = GreyPlane(prn), last = first;
        if (bGrayScreening) {
            if (IsPlateMedium(media))
                first = last = 0;
            else if (media == 999 || media == 4099)
                first = last = 3;
            else
                first = 0, last = 3;
        }
        const int dots = LineDots(prn, 2);
        TiledLineCursor c = BeginTiledLine(*st.spotData, s);
        for (int x = 0; x < dots; ++x) {
            const int t = c.Next(x);
            const int v = values[x];
            if (v == 0) continue;
            // The level is found once and copied to each target plane, so a grey dot has the same
            // droplet size in all of them.
            const int level = TwoBitLevel(pDotLuts, v, t, true);
            if (!level) continue;
            for (int p = first; p <= last; ++p) SetLevel(planes + p * lb, x, level);
        }
        ++st.spotData->line;
    }
    Finish(prn);
    return 0;
}

// ---------------------------------------------------------------- film and plate

namespace {

// Set-up of the film and plate routines; curves(k) builds film curve k.
template <class Curves>
void InitTwoStage(CHalftone& h, CVodraPrn* prn, int bits, Curves curves) {
    ScreeningState& st = ScreeningOf(h);
    // The bit depth is stored first, and DirectPlateSE2 later uses it to choose between single
    // bits and two-bit levels.
    h.bitsPerDot = bits;
    InitFilmStage(h, prn, st);
    for (int k = 0; k < 4; ++k) curves(k, st.filmCurve[k]);
}

// Phases other than the line phase of the two-stage routines; false for the line phase.
bool TwoStagePhase(CHalftone& h, CVodraPrn* prn, const char* name, int phase) {
    // Open job returns true as well but does no set-up here; each routine handles that phase
    // itself beforehand because the film curves differ.
    if (!LogPhase(prn, name, phase)) return false;
    ScreeningState& st = ScreeningOf(h);
    if (phase == HALF_OPENPAGE) {
        ResetTilingOf(st);
    } else if (phase == HALF_CLOSEJOB) {
        ReleaseFilm(st);
        h.ExitHalfScreen(prn);
    }
    return true;
}

// End of a two-stage line: both line counters, then the finished planes.
void EndTwoStageLine(CHalftone& h, CVodraPrn* prn, ScreeningState& st, bool screened) {
    // The tiling line advances only if the separations moved their rows, whereas the raster line
    // advances for skipped lines too, so the raster pattern keeps its place on the page.
    if (screened) ++st.spotData->line;
    ++st.lineCounter;
    h.Finish(prn);
}

}  // namespace

int CHalftone::Type10_CMYK_RavEdiz(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    if (phase == HALF_OPENJOB) {
        LogPhase(prn, "Type10_CMYK_RavEdiz", phase);
        // All four curves are built from the black limit, so it makes no difference to the dot
        // bytes which plane holds black.
        InitTwoStage(*this, prn, 1,
                     [&](int, std::vector<uint16_t>& c) { FallingCurve(c, ChannelLimit(prn, 3)); });
        return 0;
    }
    if (TwoStagePhase(*this, prn, "Type10_CMYK_RavEdiz", phase)) return 0;
    bool screened = false;
    try {
        ScreenScale(prn);
        uint8_t* planes = ClearedPlanes(prn);
        const int stride = std::max(prn->planeCount, 4);
        const int dots = LineDots(prn, 1);
        const int32_t* values = ScaledValues(st, prn->printWidth, stride);
        if (planes && values && AllTilingsReady(st) && FilmReady(st, dots)) {
            const int g = GreyPlane(prn);
            const std::vector<uint16_t>& curve = st.filmCurve[g];
            uint8_t* buffer = st.filmLine.data();
            for (int p = 0; p < kPlanes; ++p) {
                // One buffer is reused for the four separations, so the dots of the previous one
                // must go before the next is screened.
                std::fill(buffer, buffer + st.filmStride, 0);
                TiledLineCursor c = BeginTiledLine(*st.spotData, SeparationOfPlane(prn, p));
                for (int x = 0; x < dots; ++x) {
                    const int t = c.Next(x);
                    const int v = values[x * stride + p];
                    if (v == 0) continue;
                    // With bOneBitGray the tile threshold is fetched but not applied: the plain
                    // tone goes to the raster of the second stage. Otherwise the tiles decide
                    // where a dot stands and the falling curve how dense it is. At an 80 % limit
                    // value 2000 reads 3695, so light tints keep strong dots and dense areas are
                    // thinned.
                    if (bOneBitGray)
                        buffer[x] = kDiv4095[v];
                    else if (t <= kDiv4095[v])
                        buffer[x] = kDiv4095[curve[size_t(v)]];
                }
                // With the grey flag each separation keeps its own plane; without it all four are
                // merged into the black plane. The target also goes in as the separation number
                // and so selects the raster row.
                const int target = bGrayScreening ? p : g;
                DirectPlateSE2(dots, buffer, planes + target * prn->planeLineBytes, target);
            }
            screened = true;
        }
    } catch (...) {
        prn->Log(0, "Exception line %d", st.spotData ? st.spotData->line : 0);
        return HALF_ERR_EXCEPTION;
    }
    EndTwoStageLine(*this, prn, st, screened);
    return 0;
}

int CHalftone::Type10_CMYK_Gray_RavEdiz(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    if (phase == HALF_OPENJOB) {
        LogPhase(prn, "Type10_CMYK_Gray_RavEdiz", phase);
        // Black falls from full scale while the other three rise from zero. At limits of 100 %
        // value 2000 reads 4095 for black and 1999 for the others, so light tones are carried
        // mostly by black and the colours join in as the tone deepens.
        InitTwoStage(*this, prn, 1, [&](int k, std::vector<uint16_t>& c) {
            if (k == 3)
                FallingCurve(c, ChannelLimit(prn, 3));
            else
                RisingCurve(c, ChannelLimit(prn, k));
        });
        return 0;
    }
    if (TwoStagePhase(*this, prn, "Type10_CMYK_Gray_RavEdiz", phase)) return 0;
    ScreenScaleGray(prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int s = PageSeparation(prn);
    const int dots = LineDots(prn, 1);
    const int32_t* values = ScaledValues(st, prn->printWidth, 1);
    bool screened = false;
    if (planes && values && st.spotData && TilingReady(*st.spotData, s) && FilmReady(st, dots)) {
        const int lb = prn->planeLineBytes;
        const int g = GreyPlane(prn);
        // Four bytes a dot: buffer c at c x the line's length.
        const size_t n = st.filmStride;
        // Only the branch with the grey flag uses the buffers, so the clearing is left out when
        // dots go straight to the plane.
        if (bGrayScreening) std::fill(st.filmLine.begin(), st.filmLine.end(), 0);
        TiledLineCursor c = BeginTiledLine(*st.spotData, s);
        for (int x = 0; x < dots; ++x) {
            const int t = c.Next(x);
            const int v = values[x];
            if (!OneBitHit(v, t)) continue;
            if (bGrayScreening) {
                // A single hit on the page's separation fills the same dot in all four buffers,
                // each through its own curve.
                for (int k = 0; k < 4; ++k)
                    st.filmLine[k * n + size_t(x)] = kDiv4095[st.filmCurve[k][size_t(v)]];
            } else {
                SetBit(planes + g * lb, x);
            }
        }
        if (bGrayScreening) {
            // Runs after the whole line is screened, because the edge test looks at the neighbour
            // on the right too. Buffers 0 and 2 use the shifted raster row, 1 and 3 the plain one.
            for (int k = 0; k < 4; ++k) DirectPlateSE2(dots, st.filmLine.data() + k * n, planes + k * lb, k);
        }
        screened = true;
    }
    EndTwoStageLine(*this, prn, st, screened);
    return 0;
}

namespace {

// First stage of the plate routines on one value: the small droplet decides; with the grey flag
// the dot byte goes to the buffer, else a small dot goes straight into the plane.
void PlateDot(const CHalftone& h, const ScreeningState& st, int v, int t, int x, int curve, uint8_t* buffer,
              uint8_t* plane) {
    // The table was reduced to the 0..255 ramp at open job, so it can be compared with the
    // threshold directly; a threshold equal to the entry prints nothing. The caller has checked
    // tables and curves before the loop.
    const uint16_t* small = h.pDotLuts[0];
    if (v == 0 || small[v] == 0 || t >= small[v]) return;
    if (h.bGrayScreening)
        buffer[x] = kDiv4095[st.filmCurve[size_t(curve)][size_t(v)]];
    else
        SetLevel(plane, x, 1);
}

}  // namespace

int CHalftone::Type10_CMYK_DirectPlate(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    if (phase == HALF_OPENJOB) {
        LogPhase(prn, "Type10_CMYK_DirectPlate", phase);
        InitTwoStage(*this, prn, 2,
                     [&](int k, std::vector<uint16_t>& c) { FallingCurve(c, ChannelLimit(prn, k)); });
        PlateDroplets(*this);
        return 0;
    }
    if (TwoStagePhase(*this, prn, "Type10_CMYK_DirectPlate", phase)) return 0;
    ScreenScale(prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int stride = std::max(prn->planeCount, 4);
    const int dots = LineDots(prn, 2);
    const int32_t* values = ScaledValues(st, prn->printWidth, stride);
    bool screened = false;
    if (planes && values && AllTilingsReady(st) && FilmReady(st, dots) && DropletsReady(*this)) {
        // Cleared once before the loop, not per plane, since the four separations gather in this
        // one buffer. Where two of them hit the same dot, the byte of the later plane stays.
        std::fill(st.filmLine.begin(), st.filmLine.begin() + std::ptrdiff_t(st.filmStride), 0);
        for (int p = 0; p < kPlanes; ++p) {
            TiledLineCursor c = BeginTiledLine(*st.spotData, SeparationOfPlane(prn, p));
            for (int x = 0; x < dots; ++x) {
                const int t = c.Next(x);
                // Everything goes to plane 0 and through curve 0. Without the grey flag each hit
                // sets level 1, so dots of different separations that coincide do not turn into a
                // larger droplet.
                PlateDot(*this, st, values[x * stride + p], t, x, 0, st.filmLine.data(), planes);
            }
        }
        // One pass over the gathered bytes, so edges are judged on the combined image of the
        // separations.
        if (bGrayScreening) DirectPlateSE2(dots, st.filmLine.data(), planes, 0);
        screened = true;
    }
    EndTwoStageLine(*this, prn, st, screened);
    return 0;
}

int CHalftone::Type10_CMYK_Gray_DirectPlate(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& st = ScreeningOf(*this);
    if (phase == HALF_OPENJOB) {
        LogPhase(prn, "Type10_CMYK_Gray_DirectPlate", phase);
        InitTwoStage(*this, prn, 2,
                     [&](int k, std::vector<uint16_t>& c) { FallingCurve(c, ChannelLimit(prn, k)); });
        PlateDroplets(*this);
        return 0;
    }
    if (TwoStagePhase(*this, prn, "Type10_CMYK_Gray_DirectPlate", phase)) return 0;
    ScreenScaleGray(prn);
    uint8_t* planes = ClearedPlanes(prn);
    const int s = PageSeparation(prn);
    const int dots = LineDots(prn, 2);
    const int32_t* values = ScaledValues(st, prn->printWidth, 1);
    bool screened = false;
    if (planes && values && st.spotData && TilingReady(*st.spotData, s) && FilmReady(st, dots) &&
        DropletsReady(*this)) {
        // Picks the film curve and, without the grey flag, the plane for the direct dots. With the
        // flag the second stage writes to plane 0 whatever this is.
        const int g = GreyPlane(prn);
        std::fill(st.filmLine.begin(), st.filmLine.begin() + std::ptrdiff_t(st.filmStride), 0);
        TiledLineCursor c = BeginTiledLine(*st.spotData, s);
        uint8_t* plane = planes + g * prn->planeLineBytes;
        for (int x = 0; x < dots; ++x) {
            const int t = c.Next(x);
            PlateDot(*this, st, values[x], t, x, g, st.filmLine.data(), plane);
        }
        // Passing separation 0 selects the shifted raster row, as in the colour plate routine.
        if (bGrayScreening) DirectPlateSE2(dots, st.filmLine.data(), planes, 0);
        screened = true;
    }
    EndTwoStageLine(*this, prn, st, screened);
    return 0;
}
