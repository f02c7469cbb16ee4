// The contone line routines and the CMYK ink limiter, on pixels worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "halftone/core/contone.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_registry.h"
#include "job/visual_correction.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"

namespace {

using Px = std::array<int, 4>;

// Limits one pixel. The factors are looked up by ink sum and belong to one limit, so both calls
// get the same value.
Px Limited(Px in, int percent) {
    contone::LimitFactors f;
    const int limit = contone::InkLimit(percent);
    contone::BuildLimitFactors(limit, f);
    unsigned char p[4];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(in[i]);
    contone::LimitCMYKBytes(p, limit, 1, f);
    return {p[0], p[1], p[2], p[3]};
}

TEST(ContoneInkLimit, PercentToEightBitLimit) {
    EXPECT_EQ(contone::InkLimit(50), 127);  // 127.5 in double precision is 127.49999...
    EXPECT_EQ(contone::InkLimit(100), 255);
    EXPECT_EQ(contone::InkLimit(300), 765);
    EXPECT_EQ(contone::InkLimit(400), 1020);
}

TEST(ContoneInkLimit, HandWorkedPixels) {
    struct Case {
        int percent;
        Px in, out;
    };
    // Each ink loses ink * factor / divisor, truncated, with a for the colours and b for black;
    // the divisor is 308 without black and 256 with all four inks. (200, 200, 0, 0) has s = 400,
    // so 200 * 111 / 308 = 72 leaves 128. Four inks of 100 have the same sum: 100 * 111 / 256 = 43
    // leaves 57, and black loses 100 * 36 / 256 = 14.
    const Case cases[] = {
        // 100 %: a(400) = 111, b(400) = 36; a(1020) = 231, b(1020) = 76.
        {100, {200, 200, 0, 0}, {128, 128, 0, 0}},
        {100, {100, 100, 100, 100}, {57, 57, 57, 86}},
        {100, {255, 255, 255, 255}, {25, 25, 25, 180}},
        {100, {128, 127, 0, 0}, {128, 127, 0, 0}},  // sum 255: unchanged
        // Black with one colour missing divides by 236: s = 510, a = 154, b = 51.
        {100, {255, 0, 0, 255}, {255 - 255 * 154 / 236, 0, 0, 255 - 255 * 51 / 236}},
        // 300 %: a(1020) = 77, b(1020) = 25.
        {300, {255, 255, 255, 255}, {179, 179, 179, 231}},
        {300, {255, 255, 255, 0}, {255, 255, 255, 0}},  // sum 765: unchanged
        {400, {255, 255, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.percent << "% " << c.in[0] << "," << c.in[1] << "," << c.in[2] << "," << c.in[3]);
        EXPECT_EQ(Limited(c.in, c.percent), c.out);
    }
}

// A limit below 100 % limits at 100 %: the factors come from the same threshold, so a pixel just
// over it loses almost nothing and four full inks do not wrap (a table from L = 127 would give
// a = 269 > 256 and C = 255 - 267, stored as 244).
TEST(ContoneInkLimit, LimitsBelowFullInkHaveNoJumpAndNoWrap) {
    for (int percent : {0, 10, 50}) {
        SCOPED_TRACE(percent);
        // The threshold is max(limit, 255), so a sum of 255 passes and 256 is the first to be
        // limited. The loss there truncates to 0, which is why 129 stays 129.
        EXPECT_EQ(Limited({128, 127, 0, 0}, percent), (Px{128, 127, 0, 0}));
        EXPECT_EQ(Limited({129, 127, 0, 0}, percent), (Px{129, 127, 0, 0}));
        EXPECT_EQ(Limited({200, 200, 0, 0}, percent), (Px{128, 128, 0, 0}));
        EXPECT_EQ(Limited({255, 255, 255, 255}, percent), (Px{25, 25, 25, 180}));
    }
}

TEST(ContoneInkLimit, NoChannelEverGrowsAtAnyLimit) {
    std::mt19937 rng(3);
    // Step 7 from -10 lands on 1019, the last limit at which the limiter still works, and on 1026,
    // where it is off. Negative limits fall back to the threshold of 255.
    for (int limit = -10; limit <= 1030; limit += 7) {
        contone::LimitFactors f;
        contone::BuildLimitFactors(limit, f);
        for (int i = 0; i < 200; ++i) {
            unsigned char p[4], q[4];
            for (int c = 0; c < 4; ++c) p[c] = q[c] = static_cast<unsigned char>(rng() % 256);
            contone::LimitCMYKBytes(q, limit, 1, f);
            for (int c = 0; c < 4; ++c) ASSERT_LE(q[c], p[c]) << "limit " << limit;
            if (p[0] + p[1] + p[2] + p[3] <= std::max(limit, 255) || limit > 1019) {
                for (int c = 0; c < 4; ++c) ASSERT_EQ(q[c], p[c]);
            }
        }
    }
}

TEST(ContoneInkLimit, MultiplyShiftDivisionIsExactOverTheWholeRange) {
    // The position is the divisor class passed to DivideForTest. The numerator is an ink times a
    // factor: 255 * 308 = 78540 lies well above 255 * 231 = 58905, the product for four full inks
    // at 100 %.
    const uint32_t divisors[3] = {308, 256, 236};
    for (int cls = 0; cls < 3; ++cls)
        for (uint32_t n = 0; n <= 255u * 308u; ++n)
            ASSERT_EQ(contone::DivideForTest(n, cls), n / divisors[cls]) << n << " / " << divisors[cls];
}

// The plain form of the limiter, one step after the other.
void ReferenceLimit(unsigned char* p, int limit, const contone::LimitFactors& f) {
    // Four full bytes add up to 1020, so at a limit of 1020 no pixel can exceed it and there is
    // nothing to do.
    if (limit > 1019) return;
    const int threshold = std::max(limit, 255);
    if ((p[0] | p[1] | p[2] | p[3]) == 0) return;
    const int s = p[0] + p[1] + p[2] + p[3];
    if (s <= threshold) return;
    // Black with at least one colour missing gives 236. The divisor and the sum s are both taken
    // before a channel changes, so all channels shrink by factors of the same original pixel.
    const int div = p[3] == 0 ? 308 : (p[0] && p[1] && p[2]) ? 256 : 236;
    for (int c = 0; c < 3; ++c)
        if (p[c]) p[c] = static_cast<unsigned char>(p[c] - p[c] * f.a[s] / div);
    if (p[3]) p[3] = static_cast<unsigned char>(p[3] - p[3] * f.b[s] / div);
}

TEST(ContoneInkLimit, OnePassConversionAgreesWithThePlainLoops) {
    std::mt19937 rng(5);
    uint8_t tables[4][256];
    for (auto& t : tables)
        for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(rng() % 256);
    for (int percent : {0, 100, 180, 250, 300, 399, 400}) {
        SCOPED_TRACE(percent);
        const int limit = contone::InkLimit(percent);
        contone::LimitFactors f;
        contone::BuildLimitFactors(limit, f);
        std::vector<unsigned char> in(4 * 500), fast(in.size()), plain(in.size());
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<unsigned char>(rng() % 4 == 0 ? 0 : rng() % 256);
        for (size_t i = 0; i < 8; ++i) in[i] = 0;  // whole zero pixels
        contone::ConvertLimitCMYK(in.data(), fast.data(), 500, tables, &f);
        for (int n = 0; n < 500; ++n) {
            unsigned char* p = plain.data() + 4 * n;
            const unsigned char* q = in.data() + 4 * n;
            // A pixel of four zeros skips the tables and stays 0, as plain starts zero-filled; a
            // zero channel beside a non-zero one does go through its table.
            if (q[0] | q[1] | q[2] | q[3])
                for (int c = 0; c < 4; ++c) p[c] = tables[c][q[c]];
            ReferenceLimit(p, limit, f);
        }
        EXPECT_EQ(fast, plain);
        std::vector<unsigned char> twice = plain;
        contone::LimitCMYKBytes(twice.data(), limit, 0, f);  // count 0 touches nothing
        EXPECT_EQ(twice, plain);
    }
}

TEST(ContoneTables, TwelveBitTablesRoundToEightBits) {
    std::array<uint16_t, 256> lut{};
    lut[0] = 0;
    lut[1] = 8;     // 0.498 -> 0
    lut[2] = 9;     // 0.560 -> 1
    lut[3] = 2048;  // 127.53 -> 128
    lut[255] = 4095;
    std::array<uint8_t, 256> t{};
    contone::BuildChannelTable(lut.data(), t.data());
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[2], 1);
    EXPECT_EQ(t[3], 128);
    EXPECT_EQ(t[255], 255);
}

TEST(ContoneTables, WhiteCurveOfMode118) {
    std::array<uint8_t, 256> a{};
    // A null table acts as one that maps each value to itself. The first curve scales by about
    // 0.843, so 100 gives 84; with the flag set, 0.635 * 255 = 161.9 rounds to 162.
    contone::BuildWhiteCurve118(nullptr, false, 0, 0.0, a.data());
    EXPECT_EQ(a[255], 215);
    EXPECT_EQ(a[100], 84);
    contone::BuildWhiteCurve118(nullptr, true, 0, 0.0, a.data());
    EXPECT_EQ(a[255], 162);
    contone::BuildWhiteCurve118(nullptr, true, 50, 0.0, a.data());  // a = min(1, 0.635 + 0.5)
    EXPECT_EQ(a[255], 255);
    EXPECT_EQ(a[100], 100);
    // Opacity 20 %: g = 51, k = (215 - 51) / 215; A[0] = 51, A[255] stays 215.
    contone::BuildWhiteCurve118(nullptr, false, 0, 20.0, a.data());
    EXPECT_EQ(a[0], 51);
    EXPECT_EQ(a[255], 215);
    EXPECT_EQ(a[100], static_cast<int>((215.0 - 51) / 215 * 84 + 51));
}

// A white table that ends at 0 gives no scale for the opacity; an opacity above 100 % lifts
// values past full white, which are held there, not wrapped.
TEST(ContoneTables, WhiteCurveOpacityNeitherDividesByZeroNorWraps) {
    std::array<uint8_t, 256> vcc{};
    // The falling table makes the last entry of the curve 0, and that entry is the divisor in k =
    // (A[255] - g) / A[255].
    for (int v = 0; v < 256; ++v) vcc[v] = static_cast<uint8_t>(255 - v);
    std::array<uint8_t, 256> a{};
    contone::BuildWhiteCurve118(vcc.data(), false, 0, 50.0, a.data());
    EXPECT_EQ(a[255], 0);
    EXPECT_EQ(a[0], 215);  // the opacity step is left out
    // The scale is now (215 - 382.5) / 215 = -0.78, so the curve falls: entry 0 would be 382.5 and
    // is held at 255, while entry 255 comes out at 215 again.
    contone::BuildWhiteCurve118(nullptr, false, 0, 150.0, a.data());
    for (int v = 0; v < 256; ++v) ASSERT_GE(a[v], 200) << v;  // g = 382.5 > 255: held at full
    EXPECT_EQ(a[0], 255);
}

// A job driver and halftoner with identity channel tables (t[v] = v) run one routine.
struct Rig {
    // The declaration order matters: prn is built with the log and h with prn, and destruction
    // runs backwards, so each object goes before the one it was given.
    prntest::CapturingLogger log;
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(nullptr, 0, log.get());
    std::unique_ptr<CHalftone> h = std::make_unique<CHalftone>(prn.get());
    // lineData is a raw pointer into this vector, so the bytes have to outlive the call to Line
    // that sets it.
    std::vector<uint8_t> input;

    Rig(int mode, int channels, int width, int percent = 400) {
        // These twelve-bit entries round back to v: 100 becomes 100 * 4095 / 255 = 1605, and 1605
        // * 255 / 4095 = 99.9 gives 100. The default of 400 % leaves the limiter off.
        for (auto& table : h->lutBank)
            for (int v = 0; v < 256; ++v) table[v] = static_cast<uint16_t>(v * 4095 / 255);
        h->halftoneMode = mode;
        prn->planeCount = channels;
        prn->printWidth = width;
        prn->horizontalFactor = 1;
        prn->verticalRepeat = 1;
        prn->totalInkPercent = percent;
    }
    int Open() { return h->SwitchHalftone(prn.get(), HALF_OPENJOB); }
    // Runs one line of the given input bytes; the output line after it.
    std::vector<uint8_t> Line(std::vector<uint8_t> bytes) {
        input = std::move(bytes);
        prn->lineData = input.data();
        // A function that returns a value cannot use the ASSERT macros, so a failed call is only
        // recorded and the copy below still runs.
        EXPECT_EQ(h->SwitchHalftone(prn.get(), HALF_PROCESS), 0);
        return std::vector<uint8_t>(prn->pPlanes, prn->pPlanes + prn->planeLineBytes);
    }
};

std::vector<uint8_t> Pixels(int count, std::vector<uint8_t> pixel) {
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

TEST(ContoneRoutines, CMYKInitJobLaysOutThePaddedLine) {
    Rig rig(74, 4, 10);
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.prn->paddedWidth, 16);
    EXPECT_EQ(rig.prn->planeLineBytes, 64);
    EXPECT_EQ(rig.prn->planeCount, 4);
    EXPECT_EQ(rig.h->bitsPerDot, 8);
    EXPECT_TRUE(rig.log.Has(3000, "Epson_CMYKContone: init job"));
}

TEST(ContoneRoutines, CMYKZeroPixelSkipsTheTablesAndHorizontalRepeatFillsTriples) {
    Rig rig(74, 4, 10);
    rig.h->lutBank[0][0] = 80;  // t0[0] = 5
    rig.h->lutBank[1][7] = 4095;
    rig.prn->horizontalFactor = 3;
    ASSERT_EQ(rig.Open(), 0);
    // Three input pixels (10 / 3): zero, (0, 7, 0, 0), (9, 8, 7, 6).
    const std::vector<uint8_t> out = rig.Line({0, 0, 0, 0, 0, 7, 0, 0, 9, 8, 7, 6});
    // Input pixel n fills dots 3n to 3n + 2. The zero pixel leaves dots 0 to 2 at 0 although t0[0]
    // is 5, whereas the zero first channel of the second pixel does become 5. Dot 9 and the
    // padding stay 0.
    std::vector<uint8_t> want(64, 0);
    for (int r = 0; r < 3; ++r) {
        want[(3 + r) * 4 + 0] = 5, want[(3 + r) * 4 + 1] = 255;
        want[(6 + r) * 4 + 0] = 9, want[(6 + r) * 4 + 1] = 8, want[(6 + r) * 4 + 2] = 7,
                           want[(6 + r) * 4 + 3] = 6;
    }
    EXPECT_EQ(out, want);
}

TEST(ContoneRoutines, CMYKLineIsLimitedAfterTheTables) {
    Rig rig(74, 4, 8, 100);
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.h->totalInkLimit, 255);
    const std::vector<uint8_t> out = rig.Line(Pixels(8, {100, 100, 100, 100}));
    EXPECT_EQ(out, Pixels(8, {57, 57, 57, 86}));
}

TEST(ContoneRoutines, VerticalRepeatConvertsEveryOtherCall) {
    Rig rig(74, 4, 8);
    rig.prn->verticalRepeat = 2;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.Line(Pixels(8, {1, 2, 3, 4})), Pixels(8, {1, 2, 3, 4}));
    EXPECT_EQ(rig.Line(Pixels(8, {9, 9, 9, 9})), Pixels(8, {1, 2, 3, 4}));  // the previous line again
    EXPECT_EQ(rig.Line(Pixels(8, {9, 9, 9, 9})), Pixels(8, {9, 9, 9, 9}));
    ASSERT_EQ(rig.h->SwitchHalftone(rig.prn.get(), HALF_OPENPAGE), 0);  // the count starts again
    // Three calls came before, so without the restart this one would be the second of its pair and
    // return the 9s.
    EXPECT_EQ(rig.Line(Pixels(8, {5, 5, 5, 5})), Pixels(8, {5, 5, 5, 5}));
}

// The RGB routine reads three bytes per pixel (the input holds exactly that) and leaves the
// fourth output byte 0.
TEST(ContoneRoutines, RGBReadsThreeBytesPerPixel) {
    Rig rig(116, 4, 5);
    rig.h->lutBank[2][30] = 4095;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.h->totalInkLimit, 16380);  // no limiter
    const std::vector<uint8_t> out = rig.Line(Pixels(5, {10, 20, 30}));
    std::vector<uint8_t> want = Pixels(5, {10, 20, 255, 0});
    want.resize(32, 0);
    EXPECT_EQ(out, want);
    EXPECT_TRUE(rig.log.Has(3000, "Epson_RGBContone: init job"));
}

TEST(ContoneRoutines, CMYKWAppliesTablesToZeroPixelsAndTheWhiteModes) {
    Rig rig(74, 5, 3);
    rig.h->lutBank[0][0] = 80;  // t0[0] = 5
    rig.prn->whiteMode = 1;
    rig.prn->whiteOrder = 0;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.prn->planeLineBytes, 8 * 5);
    // Pixels are five bytes, white last: (0, 0, 0, 0, 77), (1, 0, 0, 0, 0) and all zero. In the
    // output, 8 dots of four colour bytes take 32 bytes and the white plane follows. In white mode
    // 1 the coloured pixel takes full white, while the first keeps its own 77.
    const std::vector<uint8_t> out = rig.Line({0, 0, 0, 0, 77, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[32 + 0], 77);   // nothing coloured: white unchanged
    EXPECT_EQ(out[32 + 1], 255);  // w[255]
    EXPECT_EQ(out[32 + 2], 0);
}

TEST(ContoneRoutines, CMYKWReversesTheInputForWhiteOrder1) {
    Rig rig(74, 5, 2);
    rig.prn->whiteMode = 0;
    rig.prn->whiteOrder = 1;
    ASSERT_EQ(rig.Open(), 0);
    // The pixels swap places but the bytes inside each keep their order; white has to move with
    // its pixel, so 60 comes first.
    const std::vector<uint8_t> out = rig.Line({1, 2, 3, 4, 50, 6, 7, 8, 9, 60});
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8),
              (std::vector<uint8_t>{6, 7, 8, 9, 1, 2, 3, 4}));
    EXPECT_EQ(out[32], 60);
    EXPECT_EQ(out[33], 50);
}

TEST(ContoneRoutines, CMYKWMWritesWhiteAndMetallicPlanes) {
    Rig rig(74, 6, 2);
    rig.prn->whiteMode = 1;
    rig.prn->metallicMode = 1;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_TRUE(rig.log.Has(3000, "Epson_CMYKWMContone: init job"));
    // The second pixel has only its sixth byte set. After 32 colour bytes come 8 white bytes and,
    // from 40, 8 metallic bytes, so dot x is found at 32 + x and 40 + x.
    const std::vector<uint8_t> out = rig.Line({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9});
    EXPECT_EQ(out[32], 0);    // white: nothing set
    EXPECT_EQ(out[33], 0);    // only metallic set: white stays 0
    EXPECT_EQ(out[40], 0);    // metallic: nothing set
    EXPECT_EQ(out[41], 255);  // metallic byte set
}

TEST(ContoneRoutines, Mode118WhitePlaneAndCurveInTheBank) {
    Rig rig(118, 4, 2);
    rig.prn->printerResX = rig.prn->printerResY = 720;
    rig.h->whiteMode = 0;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.h->lutBank[14][255], 215);
    // The job has four planes, yet each input pixel holds five bytes, the last being white. The
    // white bytes 100 and 255 go through the curve to 84 and 215.
    const std::vector<uint8_t> out = rig.Line({1, 2, 3, 4, 100, 0, 0, 0, 0, 255});
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[32], 84);
    EXPECT_EQ(out[33], 215);

    Rig full(118, 4, 2);
    full.h->whiteMode = 2;
    ASSERT_EQ(full.Open(), 0);
    // White mode 2 does not depend on the white bytes, which are 0 here: every dot of the white
    // plane, padding included, gets the curve's top value.
    const std::vector<uint8_t> line = full.Line({1, 2, 3, 4, 0, 0, 0, 0, 0, 0});
    for (int x = 0; x < 8; ++x) EXPECT_EQ(line[32 + x], 215);
}

}  // namespace
