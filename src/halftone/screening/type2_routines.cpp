// Screening with type-2 spot files: one rectangular threshold matrix per separation, tiled
// straight. The threshold of dot x on line y in separation s is
// matrix_s[(y mod height_s) x width_s + x mod width_s], y counting the lines since the job began.
//
// A line holds width / h whole pixels (h the horizontal repeat factor); dots past the last whole
// pixel are left empty.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "halftone/screening/screening.h"
#include "job/vodra_prn.h"

namespace {

// Plane count and separation index coincide in this file: plane p is screened with matrix p.
constexpr int kPlanes = 4;

// Factors of 0 or below count as 1, so the divisions by the result below are defined.
int RepeatFactor(const CVodraPrn* prn) {
    return prn->horizontalFactor > 1 ? prn->horizontalFactor : 1;
}

// The clamp to 4095 keeps the result a valid index for the 4096-entry dot tables, whatever the
// bank holds.
int32_t Lut(const CHalftoneBase& h, int table, uint8_t byte) {
    return std::min<int32_t>(h.lutBank[table][byte], 4095);
}

// Only all four bytes at 0 count as empty. Such a pixel bypasses the lookup tables, so it stays
// blank even where a table maps 0 to some ink.
bool Empty(const uint8_t* px) {
    return (px[0] | px[1] | px[2] | px[3]) == 0;
}

// Logs the routine's phase line; false for the line phase.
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
            // Any other phase value means a line is to be screened, so the callers go on past
            // their phase block.
            return false;
    }
    prn->Log(3000, "%s: %s", routine, what);
    return true;
}

// Copies the four screens of the spot data into the routine's fields.
void CopyScreens(ScreeningState& state) {
    for (int s = 0; s < kSpotSeparations; ++s) {
        const tsSpotDataEx* spot = state.spotData.get();
        // A missing matrix leaves null and zero sizes, which ScreensReady later rejects. The
        // pointers refer to storage held by the spot data, so they must be copied again if that
        // storage is replaced.
        const bool ok = spot && !spot->matrix[s].empty();
        state.t2Matrix[s] = ok ? spot->matrix[s].data() : nullptr;
        state.t2Width[s] = ok ? spot->geometry[s].width1 : 0;
        // For this screen type the geometry's width2 serves as the number of lines in the tile.
        state.t2Height[s] = ok ? spot->geometry[s].width2 : 0;
    }
}

// One incomplete screen out of the four blocks drawing, also in the grey routine, which uses just
// one. The size tests also keep the modulo operations by width and height away from zero.
bool ScreensReady(const ScreeningState& state) {
    for (int s = 0; s < kSpotSeparations; ++s)
        if (!state.t2Matrix[s] || state.t2Width[s] <= 0 || state.t2Height[s] <= 0) return false;
    return true;
}

// Row start of separation s for the current line.
int RowStart(const ScreeningState& state, int s) {
    return (state.lineCounter % state.t2Height[s]) * state.t2Width[s];
}

// The planes of the line, cleared; null when the set-up left none.
uint8_t* ClearedPlanes(CVodraPrn* prn, int planes) {
    if (!prn->pPlanes || prn->planeLineBytes <= 0) return nullptr;
    std::memset(prn->pPlanes, 0, size_t(prn->planeLineBytes) * planes);
    return prn->pPlanes;
}

}  // namespace

int CHalftone::Type2_CMYK(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    // Grey separations have their own routine.
    if (prn->bPrintSeparations && prn->bSeparationsBlack) return Type2_CMYK_Gray(prn, phase);
    ScreeningState& state = ScreeningOf(*this);
    if (LogPhase(prn, "Type2_CMYK", phase)) {
        if (phase == HALF_OPENJOB) {
            // One bit per dot: a plane byte holds eight dots.
            bitsPerDot = 1;
            CopyScreens(state);
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    const int width = prn->printWidth;
    // A line without width returns before the counter moves, so it does not shift the screen.
    if (width <= 0) return 0;
    uint8_t* planes = ClearedPlanes(prn, kPlanes);
    if (planes && prn->lineData && ScreensReady(state)) {
        const int lineBytes = prn->planeLineBytes;
        const int hf = RepeatFactor(prn);
        // With a width of 1003 and a factor of 2, 1002 dots remain. The second bound keeps the
        // last dot inside its plane's line.
        const int dots = std::min(width / hf * hf, lineBytes * 8);
        const bool kcmy = prn->colorMode == 13;
        int rowStart[kPlanes];
        for (int s = 0; s < kPlanes; ++s) rowStart[s] = RowStart(state, s);
        int32_t value[kPlanes] = {};
        for (int x = 0; x < dots; ++x) {
            // The ink values are worked out at the first dot of a pixel and reused for its
            // repeats. Dot 0 always qualifies, so no value is used before it is set.
            if (x % hf == 0) {
                const uint8_t* px = prn->lineData + size_t(x / hf) * 4;
                if (Empty(px)) {
                    std::fill(value, value + kPlanes, 0);
                } else {
                    int32_t ink[4];
                    for (int c = 0; c < 4; ++c) ink[c] = Lut(*this, c, px[c]);
                    // The limit is applied before the reorder below, so it sees the inks in the
                    // same order in both colour modes.
                    ScreenInkLimit(*this, ink, 4, totalInkLimit);
                    // In mode 13 the fourth ink moves to plane 0 and the others shift up by one.
                    // Matrices are chosen by plane, so the fourth ink is then screened with matrix
                    // 0.
                    if (kcmy)
                        value[0] = ink[3], value[1] = ink[0], value[2] = ink[1], value[3] = ink[2];
                    else
                        std::copy(ink, ink + 4, value);
                }
            }
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            for (int p = 0; p < kPlanes; ++p) {
                // The comparison below is inclusive, so without this skip a threshold of 0 would
                // print a dot where there is no ink.
                if (value[p] == 0) continue;
                const uint8_t t = state.t2Matrix[p][rowStart[p] + x % state.t2Width[p]];
                if (kDiv4095[value[p]] >= t) planes[p * lineBytes + (x >> 3)] |= bit;
            }
        }
    }
    // The line counts even if nothing could be drawn, which keeps later lines on their proper tile
    // row.
    ++state.lineCounter;
    Finish(prn);
    return 0;
}

// Screens a single grey value per pixel, with the matrix chosen by the page's entry in
// dotCreatorIDs.
int CHalftone::Type2_CMYK_Gray(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& state = ScreeningOf(*this);
    if (LogPhase(prn, "Type2_CMYK_Gray", phase)) {
        if (phase == HALF_OPENJOB) {
            bitsPerDot = 1;
            CopyScreens(state);
        } else if (phase == HALF_OPENPAGE) {
            // The line counter is not reset here, so the straight tiling runs on from one page to
            // the next.
            if (state.spotData) state.spotData->ResetTiling();
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    const int width = prn->printWidth;
    if (width <= 0) return 0;
    uint8_t* planes = ClearedPlanes(prn, std::max(prn->planeCount, 1) >= kPlanes ? kPlanes : 1);
    if (planes && prn->lineData && ScreensReady(state)) {
        const int lineBytes = prn->planeLineBytes;
        uint8_t* out = planes + (prn->planeCount == 1 ? 0 : 3 * lineBytes);
        // Page numbers start at 1: page 2 reads list entry 1. A page outside the list, or an entry
        // outside 0..3, falls back to separation 3.
        const int page = prn->pageNumber - 1;
        const std::vector<int>& list = prn->dotCreatorIDs;
        const int listed = page >= 0 && size_t(page) < list.size() ? list[size_t(page)] : -1;
        const int s = listed >= 0 && listed <= 3 ? listed : 3;
        // The position of the grey byte depends on the colour mode, but lookup table 3 is used for
        // it in both cases.
        const int greyByte = prn->colorMode == 13 ? 0 : 3;
        const int hf = RepeatFactor(prn);
        const int dots = std::min(width / hf * hf, lineBytes * 8);
        const int rowStart = RowStart(state, s);
        const uint8_t* screen = state.t2Matrix[s];
        const int screenWidth = state.t2Width[s];
        uint8_t level = 0;
        bool empty = true;
        for (int x = 0; x < dots; ++x) {
            if (x % hf == 0) {
                const uint8_t* px = prn->lineData + size_t(x / hf) * 4;
                empty = Empty(px);
                level = empty ? 0 : kDiv4095[Lut(*this, 3, px[greyByte])];
            }
            // The empty flag is needed because a level of 0 would still pass a threshold of 0.
            if (!empty && level >= screen[rowStart + x % screenWidth])
                out[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
    }
    ++state.lineCounter;
    Finish(prn);
    return 0;
}

// Screens to two bits per dot, giving no dot or one of three sizes. The dot tables turn an ink
// value into one cut-off per size, and the matrix threshold picks among them.
int CHalftone::Type2_CMYK_VDS_Chunky(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& state = ScreeningOf(*this);
    if (LogPhase(prn, "Type2_CMYK_VDS_Chunky", phase)) {
        if (phase == HALF_OPENJOB) {
            prn->planeCount = kPlanes;
            CopyScreens(state);
            InitDotLutN();
            // Brings the cut-offs from 0..4095 to the 0..255 range of the thresholds, rounding to
            // nearest: 2048 becomes 128. This happens in place, so a second pass over the same
            // values would shrink them again, 255 to 16.
            for (uint16_t* table : pDotLuts) {
                if (!table) continue;
                for (int v = 0; v < 4096; ++v)
                    table[v] = uint16_t(std::trunc(table[v] * 255.0 / 4095.0 + 0.5));
            }
        } else if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
        }
        return 0;
    }
    // Here a line without width still advances the counter and reaches Finish, unlike in the two
    // routines above.
    const int width = std::max(prn->printWidth, 0);
    uint8_t* planes = ClearedPlanes(prn, kPlanes);
    if (width > 0 && planes && prn->lineData && ScreensReady(state) && pDotLuts[0] && pDotLuts[1] &&
        pDotLuts[2]) {
        const uint16_t* small = pDotLuts[0];
        const uint16_t* medium = pDotLuts[1];
        const uint16_t* large = pDotLuts[2];
        const int lineBytes = prn->planeLineBytes;
        const int hf = RepeatFactor(prn);
        // A byte holds four dots of two bits, hence 4 dots per byte in the bound.
        const int dots = std::min(width / hf * hf, lineBytes * 4);
        int rowStart[kPlanes];
        for (int s = 0; s < kPlanes; ++s) rowStart[s] = RowStart(state, s);
        int32_t value[kPlanes] = {};
        for (int x = 0; x < dots; ++x) {
            if (x % hf == 0) {
                const uint8_t* px = prn->lineData + size_t(x / hf) * 4;
                if (Empty(px)) {
                    std::fill(value, value + kPlanes, 0);
                } else {
                    for (int c = 0; c < 4; ++c) value[c] = Lut(*this, c, px[c]);
                    ScreenInkLimit(*this, value, 4, totalInkLimit);
                }
            }
            // The leftmost dot takes the top two bits. Dot 5 lies in byte 1 with a shift of 4.
            const int shift = 6 - 2 * (x & 3);
            for (int p = 0; p < kPlanes; ++p) {
                const int v = value[p];
                if (v == 0) continue;
                const int t = state.t2Matrix[p][rowStart[p] + x % state.t2Width[p]];
                int level = 0;
                // The largest size is tested first, so it wins where several cut-offs lie above
                // the threshold. With cut-offs of 40, 120 and 200 for large, medium and small,
                // threshold 30 gives level 3, 100 gives 2, 150 gives 1 and 220 leaves the dot
                // empty.
                if (large[v] != 0 && t < large[v])
                    level = 3;
                else if (medium[v] != 0 && t < medium[v])
                    level = 2;
                else if (small[v] != 0 && t < small[v])
                    level = 1;
                if (level) planes[p * lineBytes + (x >> 2)] |= uint8_t(level << shift);
            }
        }
    }
    ++state.lineCounter;
    Finish(prn);
    return 0;
}
