/*
 * Maps raster lines through 8-bit channel tables into prn->pPlanes, with pixel widening, line
 * repetition, white and metallic planes and a cut of the CMYK sum. The CHalftone entry points all
 * go through Run, which sends the open-job phase to InitJob and the process phase to Line. InitJob
 * must come first: it sizes the planes and fills the ContoneState that Line later reads back from
 * the halftoner. Line clears the buffer where the kind needs it, lets ConvertLine fill it, then
 * limits the ink if ConvertLine has not. The functions in namespace contone hold the arithmetic
 * and keep no state.
 */
#include "halftone/core/contone.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "halftone/core/halftone.h"
#include "job/visual_correction.h"
#include "job/vodra_prn.h"

namespace contone {

int InkLimit(int percent) {
    // 400 % is the most four inks can sum to: a larger value limits nothing more, and none may
    // wrap on the 8-bit scale.
    return static_cast<int>(std::trunc(std::clamp(percent, 0, kHighestInkPercent) * 2.55 + 0.5));
}

namespace {

// trunc(n / d) for n < 2^17 as a multiply and shift: m = floor(2^26 / d) + 1 is exact there for
// the three divisors (the tests check every n).
constexpr uint64_t Reciprocal(uint32_t d) {
    // The + 1 makes up for the truncated quotient; without it an exact multiple could come out one
    // too low. For d = 308 this gives 217886.
    return (uint64_t{1} << 26) / d + 1;
}
constexpr uint64_t kDivisor[3] = {Reciprocal(308), Reciprocal(256), Reciprocal(236)};

}  // namespace

// Each factor grows with the excess over the threshold. With limit 765 and s = 1020, a = 308 * 255
// / 1020 = 77 and b = 102 * 255 / 1020 = 25, so K is cut about a third as hard as the colours. A
// full four-ink pixel (divisor 256) then loses 76 from C, M and Y and 24 from K.
void BuildLimitFactors(int limit, LimitFactors& factors) {
    // The zeros matter: sums up to the threshold are not visited by the next loop, and a zero
    // factor is what leaves those pixels unchanged.
    std::memset(&factors, 0, sizeof factors);
    const int threshold = std::max(limit, 255);
    for (int s = threshold + 1; s <= kMaxSum; ++s) {
        factors.a[s] = static_cast<int32_t>(static_cast<int64_t>(308) * (s - threshold) / s);
        factors.b[s] = static_cast<int32_t>(static_cast<int64_t>(102) * (s - threshold) / s);
    }
    for (int s = 0; s <= kMaxSum; ++s)
        for (int cls = 0; cls < 3; ++cls) {
            // Fits 32 bits: a is at most 308 * 765 / 1020 = 231, and 231 times the largest
            // reciprocal is about 66 million. As 231 is also below the smallest divisor, 236, a
            // cut never exceeds the byte it is taken from.
            factors.scaled[s][cls][0] = static_cast<uint32_t>(factors.a[s] * kDivisor[cls]);
            factors.scaled[s][cls][1] = static_cast<uint32_t>(factors.b[s] * kDivisor[cls]);
        }
}

namespace {

inline uint32_t Div(uint32_t n, uint64_t m) {
    return static_cast<uint32_t>((n * m) >> 26);
}

// One pixel in registers. The scaled factors are 0 up to the threshold, so a pixel under it keeps
// its bytes; there is no branch on the data, the divisor class is an index:
// 308 without black, 256 with black and all three colours, 236 with black and a colour missing.
// (X x a) x m and X x (a x m) are the same product, so the pre-multiplied factor is exact.
inline void LimitValues(uint32_t& c, uint32_t& m, uint32_t& y, uint32_t& k, const LimitFactors& f) {
    // Indexes the factor tables unchecked, so each value must be a byte; four of them reach 1020
    // at most, the last entry.
    const uint32_t s = c + m + y + k;
    // k = 0 gives class 0 whatever the colours are. With k = 10 and c = 0 it is 1 * (1 + 1) = 2;
    // with all four inks present it is 1.
    const int cls = (k != 0) * (1 + ((c == 0) | (m == 0) | (y == 0)));
    // Held in 64 bits because a byte times a scaled factor can pass 2^32.
    const uint64_t a = f.scaled[s][cls][0];
    const uint64_t b = f.scaled[s][cls][1];
    c -= static_cast<uint32_t>((c * a) >> 26);
    m -= static_cast<uint32_t>((m * a) >> 26);
    y -= static_cast<uint32_t>((y * a) >> 26);
    k -= static_cast<uint32_t>((k * b) >> 26);
}

}  // namespace

// divisorClass must be 0 to 2, as it indexes kDivisor directly, and n must stay below 2^17 for the
// quotient to be exact.
uint32_t DivideForTest(uint32_t n, int divisorClass) {
    return Div(n, kDivisor[divisorClass]);
}

// Works in place. Here limit only decides whether to run at all; the size of the cut comes from
// factors, so they must have been built for the same limit.
void LimitCMYKBytes(unsigned char* pixels, int limit, int count, const LimitFactors& factors) {
    if (limit > 1019 || pixels == nullptr) return;
    for (int i = 0; i < count; ++i) {
        unsigned char* p = pixels + static_cast<size_t>(i) * 4;
        uint32_t c = p[0], m = p[1], y = p[2], k = p[3];
        LimitValues(c, m, y, k, factors);
        p[0] = static_cast<unsigned char>(c), p[1] = static_cast<unsigned char>(m);
        p[2] = static_cast<unsigned char>(y), p[3] = static_cast<unsigned char>(k);
    }
}

static_assert(std::endian::native == std::endian::little, "pixels are packed as little-endian words");

void ConvertLimitCMYK(const unsigned char* in, unsigned char* out, int count, const uint8_t (*t)[256],
                      const LimitFactors* factors) {
    const uint8_t *t0 = t[0], *t1 = t[1], *t2 = t[2], *t3 = t[3];
    for (int n = 0; n < count; ++n) {
        const unsigned char* p = in + static_cast<size_t>(n) * 4;
        // An all-zero input pixel is left 0, without the tables.
        const uint32_t keep = (p[0] | p[1] | p[2] | p[3]) != 0 ? 0xFFu : 0u;
        // The mask is applied after the lookup because a table may map 0 to a non-zero value,
        // which would put ink on blank pixels.
        uint32_t c = t0[p[0]] & keep, m = t1[p[1]] & keep, y = t2[p[2]] & keep, k = t3[p[3]] & keep;
        if (factors) LimitValues(c, m, y, k, *factors);
        const uint32_t word = c | (m << 8) | (y << 16) | (k << 24);
        std::memcpy(out + static_cast<size_t>(n) * 4, &word, 4);  // bytes C, M, Y, K in memory order
    }
}

void BuildChannelTable(const uint16_t* lut12, uint8_t* table8) {
    for (int v = 0; v < 256; ++v) {
        // The divisor is 4095 / 255, so full scale maps to full scale: 4095 gives 255 and 2048
        // gives 127.53 + 0.5, truncated to 128. The clamp below covers entries above 4095.
        const double t = std::trunc(lut12[v] / 16.058823529411764 + 0.5);
        table8[v] = static_cast<uint8_t>(std::clamp(t, 0.0, 255.0));
    }
}

void BuildWhiteCurve118(const uint8_t* vcc, bool res1440x1440, int level, double opacity, uint8_t* curve) {
    // Full input reaches 162 at 1440 x 1440 and 215 otherwise, before level and opacity. The level
    // adds hundredths to the scale, capped at 1.0: level 20 takes 0.843 to 1.0.
    double a = res1440x1440 ? 0.6352941176470588 : 0.8431372549019608;
    if (level != 0) a = std::min(1.0, a + level / 100.0);
    for (int v = 0; v < 256; ++v) {
        const int base = vcc ? vcc[v] : v;
        curve[v] = static_cast<uint8_t>(std::clamp(std::trunc(base * a + 0.5), 0.0, 255.0));
    }
    // An opacity lifts the curve toward full white; a curve that ends at 0 has nothing to scale
    // by, and values above full white are held there rather than wrapped.
    if (opacity > 0 && curve[255] != 0) {
        const double g = 2.55 * opacity;
        // Taken before the loop, which overwrites curve[255]. The line k * x + g moves 0 up to g
        // and leaves the curve's end value about where it was: with opacity 50, g is 127.5, so 0
        // becomes 127 while an end value of 215 stays near 215.
        const double k = (curve[255] - g) / curve[255];
        for (int v = 0; v < 256; ++v)
            curve[v] = static_cast<uint8_t>(std::clamp(std::trunc(k * curve[v] + g), 0.0, 255.0));
    }
}

}  // namespace contone

namespace {

enum class Kind { kCMYK, kCMYKW, kCMYKWM, kRGB, kWhite118 };

// An output line is paddedWidth four-byte pixels, followed by one paddedWidth-byte plane for each
// channel beyond the fourth. RGB reads three bytes per pixel but also writes four, hence its 4
// channels.
struct Layout {
    const char* name;
    int channels;  // of the output pixel set
    int inputBytes;
    int imageType;  // of the debug image
};

Layout LayoutOf(Kind kind) {
    switch (kind) {
        case Kind::kCMYK:
            return {"Epson_CMYKContone", 4, 4, 4};
        case Kind::kCMYKW:
            return {"Epson_CMYKWContone", 5, 5, 32};
        case Kind::kCMYKWM:
            return {"Epson_CMYKWMContone", 6, 6, 45};
        case Kind::kRGB:
            return {"Epson_RGBContone", 4, 3, 37};
        case Kind::kWhite118:
            return {"Epson_CMYK_WhiteContone", 5, 5, 32};
    }
    return {"", 4, 4, 4};
}

// Filled by InitJob and kept in the halftoner between calls. Only counter changes while lines are
// processed.
struct ContoneState : CHalftoneFamilyState {
    contone::LimitFactors factors{};
    uint8_t table[4][256] = {};
    uint8_t white[256] = {};  // w, or A for mode 118
    int limit = 0;
    // Raster lines seen since the page was opened, repeated ones included; Line takes it modulo
    // the vertical repeat.
    int counter = 0;
    // Width rounded up to a multiple of 8 at job open. It is the stride that locates the white and
    // metallic planes, so it must match the allocated buffer.
    int paddedWidth = 0;
    int whiteMode = 0, whiteOrder = 0, whiteLevel = 0;
    int metallicMode = 0, metallicOrder = 0, metallicLevel = 0;
    double whiteOpacity = 0.0;
};

// A negative width becomes 0, so later casts to size_t cannot turn it into a huge size.
int ImageWidth(const CVodraPrn* prn) {
    return prn->printWidth > 0 ? prn->printWidth : 0;
}

// Sets up the job in a fixed order: the plane sizes must be known before AllocatePlanes, and the
// constant white fill at the end needs the allocated buffer.
int InitJob(CHalftone& h, CVodraPrn* prn, Kind kind) {
    const Layout layout = LayoutOf(kind);
    prn->Log(3000, "%s: init job", layout.name);
    ContoneState& s = h.FamilyState<ContoneState>();
    s.counter = 0;
    prn->planeCount = layout.channels;
    h.bitsPerDot = 8;
    s.limit = contone::InkLimit(prn->totalInkPercent);
    if (prn->totalInkPercent < 0 || prn->totalInkPercent > contone::kHighestInkPercent)
        prn->Log(0, "Output/Prn/Linearization/TotalInk %d %% is out of 0 to %d %%; held to %d %%",
                 prn->totalInkPercent, contone::kHighestInkPercent,
                 std::clamp(prn->totalInkPercent, 0, contone::kHighestInkPercent));
    // RGB has no ink sum to limit, so its factors stay unbuilt and the halftoner's own limit is
    // left as it was.
    if (kind != Kind::kRGB) {
        contone::BuildLimitFactors(s.limit, s.factors);
        h.totalInkLimit = s.limit;  // the halftoner's total-ink value, on the 8-bit scale
    }
    const int width = ImageWidth(prn);
    // A width of 1001 becomes 1008; with five channels the line then takes 5040 bytes.
    s.paddedWidth = (width + 7) / 8 * 8;
    prn->paddedWidth = s.paddedWidth;
    prn->planeLineBytes = s.paddedWidth * layout.channels;
    if (!prn->AllocatePlanes(static_cast<size_t>(prn->planeLineBytes))) {
        prn->Log(0, "%s: cannot allocate the output line", layout.name);
        return HALF_ERR_NO_MODE;
    }
    if (h.pDbgInterface && h.pOutputImageDesc) {
        DbgImageDesc& d = *h.pOutputImageDesc;
        d.width = s.paddedWidth;
        d.sampleFormat = kind == Kind::kRGB ? 1 : 32773;
        d.bitsPerSample = 8;
        d.colorCode = layout.imageType;
    }
    const int tables = kind == Kind::kRGB ? 3 : 4;
    // The linearization tables must already be in lutBank when the job opens; changes made to them
    // later do not reach these 8-bit copies.
    for (int j = 0; j < tables; ++j) contone::BuildChannelTable(h.lutBank[j], s.table[j]);

    const uint8_t* vcc =
        prn->bVisualCorrection && prn->visualCorrection ? prn->visualCorrection->GetLUT(7) : nullptr;
    if (kind == Kind::kCMYKW || kind == Kind::kCMYKWM) {
        s.whiteMode = prn->whiteMode;
        s.whiteOrder = prn->whiteOrder;
        s.whiteLevel = prn->whiteLevel == 100 ? 0 : prn->whiteLevel;
        s.whiteOpacity = prn->whiteOpacitySim;
        s.metallicMode = prn->metallicMode;
        s.metallicOrder = prn->metallicOrder;
        s.metallicLevel = prn->metallicLevel == 100 ? 0 : prn->metallicLevel;
        for (int v = 0; v < 256; ++v) s.white[v] = vcc ? vcc[v] : static_cast<uint8_t>(v);
    } else if (kind == Kind::kWhite118) {
        // Mode 118 takes its white settings from the halftoner, not from the driver as the two
        // kinds above do.
        s.whiteMode = h.whiteMode;
        s.whiteLevel = h.whiteLevel;
        s.whiteOpacity = h.whiteOpacity;
        contone::BuildWhiteCurve118(vcc, prn->printerResX == 1440 && prn->printerResY == 1440, s.whiteLevel,
                                    s.whiteOpacity, s.white);
        // The white back-end reads the curve from the table bank.
        for (int v = 0; v < 256; ++v) h.lutBank[14][v] = s.white[v];
        // In white mode 2 the plane is the same for every line, so it is filled once here, padding
        // included. Line must then neither clear nor rewrite it.
        if (s.whiteMode == 2)
            std::memset(prn->pPlanes + static_cast<size_t>(s.paddedWidth) * 4, s.white[255],
                        static_cast<size_t>(s.paddedWidth));
    }
    return HALF_OK;
}

// Converts one line; the caller has checked the driver's line and output line.
void ConvertLine(ContoneState& s, CVodraPrn* prn, Kind kind) {
    // printWidth is read again for each line while the buffer keeps its job-open size; the smaller
    // of the two keeps writes inside the planes.
    const int width = std::min(ImageWidth(prn), s.paddedWidth);
    const int h = prn->horizontalFactor > 0 ? prn->horizontalFactor : 1;
    // Input pixels to read, each written h times. Width 1000 with h = 3 reads 333 pixels and fills
    // 999, leaving the last one as Line prepared it.
    const int count = width / h;
    const uint8_t* in = prn->lineData;
    uint8_t* out = prn->pPlanes;
    // Only the kinds with a fifth or sixth channel have room behind these pointers, so the other
    // cases must not write through them.
    uint8_t* whitePlane = out + static_cast<size_t>(s.paddedWidth) * 4;
    uint8_t* metallicPlane = whitePlane + s.paddedWidth;
    const uint8_t* t0 = s.table[0];
    const uint8_t* t1 = s.table[1];
    const uint8_t* t2 = s.table[2];
    const uint8_t* t3 = s.table[3];
    const uint8_t* w = s.white;

    switch (kind) {
        case Kind::kCMYK:
            if (h == 1) {
                // Each output pixel is its input pixel's: tables and limit in one pass.
                contone::ConvertLimitCMYK(in, out, count, s.table, s.limit > 1019 ? nullptr : &s.factors);
                break;
            }
            // Widening path: each pixel is converted once and copied h times. No limit is applied
            // here; Line does that afterwards over the widened pixels.
            for (int n = 0; n < count; ++n) {
                const uint8_t* p = in + static_cast<size_t>(n) * 4;
                uint8_t px[4] = {0, 0, 0, 0};
                if ((p[0] | p[1] | p[2] | p[3]) != 0)
                    px[0] = t0[p[0]], px[1] = t1[p[1]], px[2] = t2[p[2]], px[3] = t3[p[3]];
                for (int r = 0; r < h; ++r) std::memcpy(out + (static_cast<size_t>(n) * h + r) * 4, px, 4);
            }
            break;
        case Kind::kRGB:
            for (int n = 0; n < count; ++n) {
                const uint8_t* p = in + static_cast<size_t>(n) * 3;
                const uint8_t px[4] = {t0[p[0]], t1[p[1]], t2[p[2]], 0};
                for (int r = 0; r < h; ++r) std::memcpy(out + (static_cast<size_t>(n) * h + r) * 4, px, 4);
            }
            break;
        case Kind::kCMYKW: {
            // Mirrors the line by reading the input from its far end: with count = 4, output pixel
            // 0 takes input pixel 3. White mode 3 switches this off.
            const bool reversed = s.whiteMode != 3 && s.whiteOrder == 1;
            for (int n = 0; n < count; ++n) {
                const uint8_t* p = in + static_cast<size_t>(reversed ? count - 1 - n : n) * 5;
                const uint8_t px[4] = {t0[p[0]], t1[p[1]], t2[p[2]], t3[p[3]]};
                uint8_t white = p[4];
                // Mode 0 applies the curve, mode 1 puts full white under any coloured pixel and
                // keeps the input byte elsewhere, and mode 2 puts full white everywhere. Other
                // modes pass the input byte through.
                if (s.whiteMode == 0)
                    white = w[p[4]];
                else if (s.whiteMode == 1)
                    white = (p[0] | p[1] | p[2] | p[3]) != 0 ? w[255] : p[4];
                else if (s.whiteMode == 2)
                    white = w[255];
                for (int r = 0; r < h; ++r) {
                    const size_t x = static_cast<size_t>(n) * h + r;
                    std::memcpy(out + x * 4, px, 4);
                    whitePlane[x] = white;
                }
            }
            break;
        }
        case Kind::kCMYKWM: {
            // The conditions are ORed, so two reasons to mirror do not cancel out. Metallic order
            // 4 mirrors whatever the metallic mode is, while order 3 does not in mode 3.
            const bool reversed = (s.whiteMode != 3 && s.whiteOrder == 1) ||
                                  (s.metallicMode != 3 && s.metallicOrder == 3) || s.metallicOrder == 4;
            for (int n = 0; n < count; ++n) {
                const uint8_t* p = in + static_cast<size_t>(reversed ? count - 1 - n : n) * 6;
                const uint8_t px[4] = {t0[p[0]], t1[p[1]], t2[p[2]], t3[p[3]]};
                const bool cmyk = (p[0] | p[1] | p[2] | p[3]) != 0;
                uint8_t white = p[4];
                // Mode 1 differs from kCMYKW for a pixel with white but no colour: an input of 80
                // becomes w[255] here, but stays 80 there.
                if (s.whiteMode == 0)
                    white = w[p[4]];
                else if (s.whiteMode == 1)
                    white = (cmyk || p[4] != 0) ? w[255] : 0;
                else if (s.whiteMode == 2)
                    white = w[255];
                uint8_t metallic = p[5];
                // Metallic goes through no curve: mode 1 gives 255 wherever colour or metallic is
                // present, mode 2 gives 255 everywhere, and other modes keep the input byte.
                if (s.metallicMode == 1)
                    metallic = (cmyk || p[5] != 0) ? 255 : 0;
                else if (s.metallicMode == 2)
                    metallic = 255;
                for (int r = 0; r < h; ++r) {
                    const size_t x = static_cast<size_t>(n) * h + r;
                    std::memcpy(out + x * 4, px, 4);
                    whitePlane[x] = white;
                    metallicPlane[x] = metallic;
                }
            }
            break;
        }
        case Kind::kWhite118: {
            const bool writeWhite = s.whiteMode != 2;
            for (int n = 0; n < count; ++n) {
                const uint8_t* p = in + static_cast<size_t>(n) * 5;
                const uint8_t px[4] = {t0[p[0]], t1[p[1]], t2[p[2]], t3[p[3]]};
                uint8_t white = 0;
                // Mode 1 writes w[0] for blank pixels, which an opacity can raise above 0. Modes
                // other than 0, 1 and 2 write 0.
                if (s.whiteMode == 0)
                    white = w[p[4]];
                else if (s.whiteMode == 1)
                    white = (p[0] | p[1] | p[2] | p[3] | p[4]) != 0 ? w[255] : w[0];
                for (int r = 0; r < h; ++r) {
                    const size_t x = static_cast<size_t>(n) * h + r;
                    std::memcpy(out + x * 4, px, 4);
                    if (writeWhite) whitePlane[x] = white;
                }
            }
            break;
        }
    }
}

// Produces one output line per call. Without a ContoneState or planes, as before a successful open
// job, it does nothing and still answers HALF_OK.
int Line(CHalftone& h, CVodraPrn* prn, Kind kind) {
    auto* sp = dynamic_cast<ContoneState*>(h.familyState.get());
    if (!sp || !prn->pPlanes) return HALF_OK;
    ContoneState& s = *sp;
    const int repeat = prn->verticalRepeat;
    // With a repeat of 3, counters 0, 3 and 6 convert and the lines between reuse what pPlanes
    // holds, ignoring their own input. The ink limit is not applied again to them. A repeat of 0
    // counts as 1 and must be tested before the modulo.
    if (repeat != 1 && repeat != 0 && s.counter % repeat != 0) {
        ++s.counter;
        if (kind != Kind::kRGB) h.Finish(prn);
        return HALF_OK;
    }
    // Clearing makes a call without lineData come out blank and empties the pixels ConvertLine
    // does not reach. White mode 2 of mode 118 is left out because the clear would wipe the fill
    // made at job open.
    const bool zero = kind != Kind::kRGB && !(kind == Kind::kWhite118 && s.whiteMode == 2);
    if (zero) std::memset(prn->pPlanes, 0, static_cast<size_t>(prn->planeLineBytes));
    if (prn->lineData) ConvertLine(s, prn, kind);
    // Must agree with the h == 1 test in ConvertLine, where factors of 0 or less also count as 1;
    // otherwise a line would be limited twice or not at all.
    const bool limitedInLine = kind == Kind::kCMYK && (prn->horizontalFactor <= 1);
    if (!limitedInLine && (kind == Kind::kCMYK || kind == Kind::kCMYKW || kind == Kind::kCMYKWM))
        contone::LimitCMYKBytes(prn->pPlanes, s.limit, std::min(ImageWidth(prn), s.paddedWidth), s.factors);
    if (kind != Kind::kRGB) h.Finish(prn);
    ++s.counter;
    return HALF_OK;
}

// Common dispatcher of the entry points. Phases it does not know are answered with HALF_OK, so
// they are harmless to send.
int Run(CHalftone& h, CVodraPrn* prn, int phase, Kind kind) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    const char* name = LayoutOf(kind).name;
    switch (phase) {
        case HALF_PROCESS:
            return Line(h, prn, kind);
        case HALF_OPENJOB:
            return InitJob(h, prn, kind);
        case HALF_OPENPAGE:
            // Makes the first line of every page convert. After a page of 5 lines with a repeat of
            // 2, the counter would otherwise stand at 5 and the new page would start with the old
            // page's last line.
            if (auto* s = dynamic_cast<ContoneState*>(h.familyState.get())) s->counter = 0;
            prn->Log(3000, "%s: init page", name);
            return HALF_OK;
        case HALF_CLOSEJOB:
            prn->Log(3000, "%s: exit job", name);
            return HALF_OK;
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", name);
            return HALF_OK;
        default:
            return HALF_OK;
    }
}

}  // namespace

// The entry points differ only in the Kind they pass. One job must use the same one throughout,
// since the plane layout and tables are set up for that kind at job open.
int CHalftone::Epson_CMYKContone(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, Kind::kCMYK);
}

int CHalftone::Epson_CMYKWContone(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, Kind::kCMYKW);
}

int CHalftone::Epson_CMYKWMContone(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, Kind::kCMYKWM);
}

int CHalftone::Epson_RGBContone(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, Kind::kRGB);
}

int CHalftone::Epson_CMYK_WhiteContone(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, Kind::kWhite118);
}
