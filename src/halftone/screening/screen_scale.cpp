// Screen scaling: a line of 8-bit C, M, Y, K pixels to 12-bit plane values, one per output dot
// and plane, through the linearization tables and the screening form of the total-ink limit.
#include <algorithm>
#include <cstring>

#include "halftone/screening/screening.h"
#include "job/vodra_prn.h"

namespace {

// Equals 4 x 4095, four inks at full value, so a four-ink pixel can never exceed it.
constexpr int kNoLimit = 16380;

// Tables 22, 23, 2, 3 (or 25), 14, 15, 17 feed the planes of the light-ink forms.
constexpr int kSixPlaneTables[6] = {22, 23, 2, 3, 14, 15};
constexpr int kSevenPlaneTables[7] = {22, 23, 2, 25, 14, 15, 17};
// Pixel byte that feeds each plane: C serves planes 0 and 4, M planes 1 and 5, K planes 3 and 6,
// each time through a different table.
constexpr int kSevenPlaneBytes[7] = {0, 1, 2, 3, 0, 1, 3};

constexpr int kMaxValue = 4095;

// Takes the share r / divisor off v, in 64 bits because r * v can outgrow an int: v = 4000, r =
// 250, divisor = 1000 gives 3000.
int32_t Reduce(int32_t v, int64_t r, int divisor) {
    const int64_t reduced = v - r * v / divisor;
    return reduced < 0 ? 0 : static_cast<int32_t>(reduced);
}

// The word is only compared with 0 and with another such word, so the machine's byte order does
// not matter; memcpy avoids any alignment demand on the line data.
uint32_t PixelWord(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

}  // namespace

const std::array<uint8_t, 4096> kDiv4095 = [] {
    std::array<uint8_t, 4096> t{};
    // Adding 2047 before the division rounds to nearest. Plain rounding gives 254 for 4080 to
    // 4086, which the next loop lifts, so that everything from 4080 up is 255.
    for (int v = 0; v < 4096; ++v) t[v] = static_cast<uint8_t>((v * 255 + 2047) / 4095);
    for (int v = 4080; v <= 4086; ++v) t[v] = 255;
    return t;
}();

// Scales the inks down in proportion to the excess, colours and blacks each with their own scale.
// With three colours at 4000, a limit of 9000, and scale and divisor both 1000, the sum is 12000,
// the excess 3000 and r 250, so each colour drops to 3000. The result depends on the order C, M,
// Y, K in values.
void ScreenInkLimit(const CHalftoneBase& h, int32_t* v, int planes, int limit) {
    if (limit >= kNoLimit) return;
    int64_t sum = 0;
    for (int p = 0; p < planes; ++p) sum += v[p];
    if (sum <= limit || sum <= h.tilMinSum) return;
    const int64_t excess = sum - limit;
    if (excess <= 0) return;
    const bool seven = planes >= 7, light = planes >= 6;
    const int32_t lc = light ? v[4] : 0, lm = light ? v[5] : 0;
    int divisor;
    // With seven planes, a zero in either black plane selects the no-black divisor. The all-inks
    // case counts a light colour as its full colour, and yellow has no light form.
    if (v[3] == 0 || (seven && v[6] == 0))
        divisor = h.tilDivNoBlack;
    else if ((v[0] || lc) && (v[1] || lm) && v[2])
        divisor = h.tilDivAllInks;
    else
        divisor = h.tilDivBlack;
    if (divisor <= 0) return;
    const int64_t r = excess * h.tilScaleCMY / sum;
    const int64_t rk = excess * h.tilScaleBlack / sum;
    // Colours C, M, Y and the light colours; a low limit could take more than the value itself,
    // so a reduced value stops at 0.
    for (int p : {0, 1, 2, 4, 5}) {
        if (p >= planes || (p >= 4 && !light)) continue;
        if (v[p] != 0) v[p] = Reduce(v[p], r, divisor);
    }
    if (v[3] != 0) v[3] = Reduce(v[3], rk, divisor);
    if (seven && v[6] != 0) v[6] = Reduce(v[6], rk, divisor);
}

namespace {

// Shared loop of the three scalings; convert(pixel, values) fills the plane values of one pixel.
template <class Convert>
int ScaleLine(CHalftone& h, CVodraPrn* prn, int valuesPerDot, Convert convert) {
    const int hf = prn->horizontalFactor;
    if (hf != 1 && hf != 2 && hf != 4) return hf - 1;
    ScreeningState& state = ScreeningOf(h);
    const int width = std::max(prn->printWidth, 0);
    const size_t needed = size_t(width) * size_t(valuesPerDot);
    // The buffer only grows, so it can be longer than the current line; readers must go by the
    // width and the values per dot, not by its size.
    if (state.scaledLine.size() < needed) state.scaledLine.resize(needed);
    int32_t* out = state.scaledLine.data();
    // Each pixel yields hf dots: width 101 with hf 2 gives 50 pixels and 100 dots, and dot 101 is
    // cleared below. Without line data the whole line is blank.
    const int pixels = prn->lineData ? width / hf : 0;
    // One pixel's plane values, so valuesPerDot must not exceed 8.
    int32_t values[8];
    for (int i = 0; i < pixels; ++i) {
        const uint8_t* px = prn->lineData + size_t(i) * 4;
        // Blank pixels skip the tables and stay 0 whatever entry 0 holds. They also never reach
        // the cache in ScreenScale, whose initial key 0 therefore cannot match by mistake.
        if (PixelWord(px) == 0)
            std::fill(values, values + valuesPerDot, 0);
        else
            convert(px, values);
        for (int d = 0; d < hf; ++d)
            std::copy(values, values + valuesPerDot, out + size_t(i * hf + d) * valuesPerDot);
    }
    // Dots past the last whole pixel carry nothing (not the previous line's values).
    std::fill(out + size_t(pixels) * hf * valuesPerDot, out + needed, 0);
    return hf - 1;
}

int32_t Lut(const CHalftoneBase& h, int table, uint8_t byte) {
    return std::min<int32_t>(h.lutBank[table][byte], kMaxValue);
}

}  // namespace

int CHalftone::ScreenScale(CVodraPrn* prn) {
    if (!prn) return -1;
    // A plane count of 5 takes the four-ink path below, and its fifth value stays 0.
    const int planes = std::max(prn->planeCount, 4);
    ScreeningState& state = ScreeningOf(*this);
    const int limit = totalInkLimit;
    if (planes == 6 || planes >= 7) {
        const bool seven = planes >= 7;
        return ScaleLine(*this, prn, planes, [&](const uint8_t* px, int32_t* v) {
            std::fill(v, v + planes, 0);
            if (seven)
                for (int p = 0; p < 7; ++p) v[p] = Lut(*this, kSevenPlaneTables[p], px[kSevenPlaneBytes[p]]);
            else
                for (int p = 0; p < 6; ++p) v[p] = Lut(*this, kSixPlaneTables[p], px[p < 4 ? p : p - 4]);
            ScreenInkLimit(*this, v, seven ? 7 : 6, limit);
        });
    }
    const bool kcmy = prn->colorMode == 13;
    return ScaleLine(*this, prn, planes, [&](const uint8_t* px, int32_t* v) {
        std::fill(v, v + planes, 0);
        const uint32_t word = PixelWord(px);
        // The key is the pixel word alone, so a hit is right only while the tables and the ink
        // limit stay the same.
        if (kcmy && word == state.cachedPixel) {
            std::copy(state.cachedValues, state.cachedValues + 4, v);
            return;
        }
        int32_t ink[4];
        for (int c = 0; c < 4; ++c) ink[c] = Lut(*this, c, px[c]);
        ScreenInkLimit(*this, ink, 4, limit);
        if (kcmy) {
            // Planes run K, C, M, Y in this mode. The reordering must follow ScreenInkLimit, which
            // expects black at index 3.
            v[0] = ink[3], v[1] = ink[0], v[2] = ink[1], v[3] = ink[2];
            state.cachedPixel = word;
            std::copy(v, v + 4, state.cachedValues);
        } else {
            std::copy(ink, ink + 4, v);
        }
    });
}

int CHalftone::ScreenScaleLin(CVodraPrn* prn) {
    if (!prn) return -1;
    // The per-ink curves serve the plain four-plane case only.
    const bool curves = prn->horizontalFactor == 1 && std::max(prn->planeCount, 4) == 4 &&
                        prn->colorMode != 13 && pInkCurves[0] && pInkCurves[1] && pInkCurves[2] &&
                        pInkCurves[3];
    if (!curves) return ScreenScale(prn);
    const int limit = totalInkLimit;
    return ScaleLine(*this, prn, 4, [&](const uint8_t* px, int32_t* v) {
        // The table value, capped at 4095, indexes the curve, so each curve needs 4096 entries.
        // The limit then works on the curve's output, not on the table's.
        for (int c = 0; c < 4; ++c) v[c] = std::min<int32_t>(pInkCurves[c][Lut(*this, c, px[c])], kMaxValue);
        ScreenInkLimit(*this, v, 4, limit);
    });
}

int CHalftone::ScreenScaleGray(CVodraPrn* prn) {
    if (!prn) return -1;
    const int hf = prn->horizontalFactor;
    // Even though only black is kept, the limited case converts all four inks, because the
    // reduction of black depends on their sum and on which colours are present.
    const bool limited = prn->colorMode == 13 && std::max(prn->planeCount, 4) == 4 && (hf == 1 || hf == 2);
    const int limit = totalInkLimit;
    return ScaleLine(*this, prn, 1, [&](const uint8_t* px, int32_t* v) {
        if (!limited) {
            v[0] = Lut(*this, 3, px[3]);
            return;
        }
        int32_t ink[4];
        for (int c = 0; c < 4; ++c) ink[c] = Lut(*this, c, px[c]);
        ScreenInkLimit(*this, ink, 4, limit);
        v[0] = ink[3];
    });
}
