// Ink limiting: the expected ink vectors below were worked out by hand from the formulas, with every
// linearization table B(t, x) = 16 x and identity ink curves, so that an ink is 16 x its byte.
#include "halftone/core/ink_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "halftone/core/core_test_support.h"
#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"

namespace {

using Px = std::vector<unsigned char>;
using Inks = std::vector<int>;

class InkLimit : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<CHalftone>(nullptr);
        for (auto& table : h->lutBank)
            for (int x = 0; x < 256; ++x) table[x] = static_cast<uint16_t>(16 * x);
        h->inkCurveBlock.reset(AllocateTableBlock(16 * 4096));
        uint16_t* block = h->inkCurveBlock.get();
        for (int i = 0; i < 16; ++i) {
            h->pInkCurves[i] = block + i * 4096;
            for (int v = 0; v < 4096; ++v) h->pInkCurves[i][v] = static_cast<uint16_t>(v);
        }
    }
    void Limits(int total, int noBlack, int fullBlack) {
        h->totalInkLimit = total;
        h->tilLimitNoBlack = noBlack;
        h->tilLimitFullBlack = fullBlack;
    }
    std::unique_ptr<CHalftone> h;
};

struct PixelCase {
    Px pixel;
    int noBlack, fullBlack, maximum;
    Inks want;
};

TEST_F(InkLimit, PreLinTILCMYK) {
    const std::vector<PixelCase> cases = {
        {{0, 0, 0, 0}, 6000, 9000, 16380, {0, 0, 0, 0}},
        {{255, 0, 0, 0}, 6000, 9000, 16380, {4080, 0, 0, 0}},
        // Full grey without black: limit 6000, d 4946, w 2521; the remaining excess 3 is left.
        {{255, 255, 255, 0}, 6000, 9000, 16380, {2001, 2001, 2001, 0}},
        {{0, 0, 0, 255}, 6000, 9000, 16380, {0, 0, 0, 4080}},
        // Over the limit with black: limit 9000 (k = 255), d 4200, w 2218, black weight 874.
        {{255, 255, 255, 255}, 6000, 9000, 16380, {1926, 1926, 1926, 3231}},
        // Limit at the caller's maximum: unchanged.
        {{255, 255, 255, 255}, 6000, 9000, 9000, {4080, 4080, 4080, 4080}},
        // Limit 7505 interpolated by k = 128, d 3789; cut too far (-393), raised in proportion.
        {{255, 255, 0, 128}, 6000, 9000, 16380, {2819, 2819, 0, 1868}},
        // Black alone over 2000: cut to 3011, the excess 1011 > 16 takes 252 off.
        {{0, 0, 0, 255}, 2000, 2000, 16380, {0, 0, 0, 2759}},
        // Remaining excess exactly 16 is left; 17 takes 4 off each ink.
        {{0, 0, 0, 2}, 1, 1, 16380, {0, 0, 0, 17}},
        {{0, 0, 0, 3}, 13, 13, 16380, {0, 0, 0, 26}},
    };
    for (const PixelCase& c : cases) {
        Limits(10000, c.noBlack, c.fullBlack);
        Inks out(4, -1);
        h->PreLinTILCMYK(c.pixel.data(), out.data(), c.maximum);
        EXPECT_EQ(out, c.want) << int(c.pixel[0]) << "," << int(c.pixel[1]) << "," << int(c.pixel[2]) << ","
                               << int(c.pixel[3]) << " limits " << c.noBlack << "/" << c.fullBlack;
    }
}

TEST_F(InkLimit, LightInkMembers) {
    struct Case {
        void (CHalftone::*fn)(const unsigned char*, int*, int);
        const char* name;
        Px pixel;
        Inks want;
    };
    const std::vector<Case> cases = {
        // Eight inks C M Y K lc lm lk llk; limit 6000 without black, 9000 with any black.
        {&CHalftone::PreLinTILCMYcmK3, "CMYcmK3", {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {&CHalftone::PreLinTILCMYcmK3, "CMYcmK3", {255, 0, 0, 0}, {3001, 0, 0, 0, 3001, 0, 0, 0}},
        {&CHalftone::PreLinTILCMYcmK3,
         "CMYcmK3",
         {255, 255, 255, 0},
         {1201, 1201, 1201, 0, 1201, 1201, 0, 0}},
        // Three blacks cut by 515 / 3789 to 3526; 394 off llk, then 296 off K and lk.
        {&CHalftone::PreLinTILCMYcmK3, "CMYcmK3", {0, 0, 0, 255}, {0, 0, 0, 3230, 0, 0, 3230, 3132}},
        // d 4200, w 3582, black weight 1411; excess 2135: 533 off lc, lm, llk, Y; 3 left.
        {&CHalftone::PreLinTILCMYcmK3,
         "CMYcmK3",
         {255, 255, 255, 255},
         {601, 601, 68, 2710, 68, 68, 2710, 2177}},
        // C M Y K O G lc lm; limit interpolated by k.
        {&CHalftone::PreLinTILCMYKOGcmWhite,
         "CMYKOGcmWhite",
         {0, 0, 0, 0, 255, 0},
         {0, 0, 0, 0, 4080, 0, 0, 0}},
        {&CHalftone::PreLinTILCMYKOGcmWhite,
         "CMYKOGcmWhite",
         {255, 255, 255, 0, 255, 255},
         {858, 858, 858, 0, 858, 858, 858, 858}},
        {&CHalftone::PreLinTILCMYKOGcmWhite,
         "CMYKOGcmWhite",
         {0, 0, 0, 255, 0, 0},
         {0, 0, 0, 4080, 0, 0, 0, 0}},
        // Cut to 6917, 2083 under the limit: C, M, Y, K raised in proportion, the others not.
        {&CHalftone::PreLinTILCMYKOGcmWhite,
         "CMYKOGcmWhite",
         {255, 255, 255, 255, 255, 255},
         {782, 782, 782, 3526, 601, 601, 601, 601}},
        // C M Y K O G lc lm llk lk.
        {&CHalftone::PreLinTILCMYK3OGcm, "CMYK3OGcm", {0, 0, 0, 0, 0, 0}, Inks(10, 0)},
        {&CHalftone::PreLinTILCMYK3OGcm,
         "CMYK3OGcm",
         {0, 0, 0, 0, 0, 255},
         {0, 0, 0, 0, 0, 4080, 0, 0, 0, 0}},
        {&CHalftone::PreLinTILCMYK3OGcm,
         "CMYK3OGcm",
         {0, 0, 0, 255, 0, 0},
         {0, 0, 0, 3198, 0, 0, 0, 0, 3526, 3263}},
        {&CHalftone::PreLinTILCMYK3OGcm,
         "CMYK3OGcm",
         {255, 255, 255, 255, 255, 255},
         {337, 337, 142, 2605, 142, 142, 142, 142, 2605, 2410}},
    };
    for (const Case& c : cases) {
        Limits(10000, 6000, 9000);
        Px px = c.pixel;
        px.resize(6, 0);
        Inks out(c.want.size(), -1);
        (h.get()->*c.fn)(px.data(), out.data(), 16380);
        EXPECT_EQ(out, c.want) << c.name << " " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]) << ","
                               << int(px[3]) << "," << int(px[4]) << "," << int(px[5]);
    }
}

TEST_F(InkLimit, NoLimitReturnsLookedUpInks) {
    Limits(16380, 100, 100);
    const Px px = {255, 200, 100, 50, 30, 20};
    struct Member {
        const char* name;
        void (CHalftone::*fn)(const unsigned char*, int*, int);
        Inks want;
    };
    const std::vector<Member> members = {
        {"CMYK", &CHalftone::PreLinTILCMYK, {4080, 3200, 1600, 800}},
        {"CMYKcm", &CHalftone::PreLinTILCMYKcm, {4080, 3200, 1600, 800, 4080, 3200}},
        {"CMYKcmWhite", &CHalftone::PreLinTILCMYKcmWhite, {4080, 3200, 1600, 800, 4080, 3200}},
        {"CMYcmK3", &CHalftone::PreLinTILCMYcmK3, {4080, 3200, 1600, 800, 4080, 3200, 800, 800}},
        {"CMYKOGcmWhite", &CHalftone::PreLinTILCMYKOGcmWhite, {4080, 3200, 1600, 800, 480, 320, 4080, 3200}},
        {"CMYK3OGcm",
         &CHalftone::PreLinTILCMYK3OGcm,
         {4080, 3200, 1600, 800, 480, 320, 4080, 3200, 800, 800}},
    };
    for (const Member& m : members) {
        Inks out(m.want.size(), -1);
        (h.get()->*m.fn)(px.data(), out.data(), 16380);
        EXPECT_EQ(out, m.want) << m.name;
    }
}

TEST_F(InkLimit, InkOrderFollowsTheTables) {
    // Distinct tables per bank entry show which table feeds which output position.
    for (int t = 0; t < CHalftoneBase::kLutCount; ++t)
        for (int x = 0; x < 256; ++x) h->lutBank[t][x] = static_cast<uint16_t>(x ? t + 1 : 0);
    Limits(16380, 0, 0);
    const Px px = {1, 1, 1, 1, 1, 1};
    Inks out(10, -1);
    h->PreLinTILCMYK3OGcm(px.data(), out.data(), 16380);
    EXPECT_EQ(out, (Inks{23, 24, 3, 26, 19, 20, 15, 16, 17, 18}));
    Inks eight(8, -1);
    h->PreLinTILCMYcmK3(px.data(), eight.data(), 16380);
    EXPECT_EQ(eight, (Inks{23, 24, 3, 26, 15, 16, 18, 17}));
    h->PreLinTILCMYKOGcmWhite(px.data(), eight.data(), 16380);
    EXPECT_EQ(eight, (Inks{23, 24, 3, 4, 19, 20, 15, 16}));
}

TEST_F(InkLimit, PreLinTILCMYKcmPicksLimitByBlack) {
    Limits(10000, 6000, 2000);
    Inks out(6, -1);
    // c only: C and lc 4080 each over 6000, d 4946, w 1309: each 4080 - 1079; excess 2 is left.
    const Px c = {255, 0, 0, 0};
    h->PreLinTILCMYKcm(c.data(), out.data(), 16380);
    EXPECT_EQ(out, (Inks{3001, 0, 0, 0, 3001, 0}));
    // Yellow and full black over 2000: d 3789, w 3733: Y 61; black weight 1471: K 2497; excess 558:
    // 186 off Y (to 0), then the remaining 497 / 4 = 124 off K.
    const Px yk = {0, 0, 255, 255};
    h->PreLinTILCMYKcm(yk.data(), out.data(), 16380);
    EXPECT_EQ(out, (Inks{0, 0, 0, 2373, 0, 0}));
    // Any black takes the full-black limit at once (not interpolated by k): with no black the limit
    // would be 6000 and nothing would change.
    Limits(10000, 6000, 4000);
    const Px ck = {255, 0, 0, 1};
    h->PreLinTILCMYKcm(ck.data(), out.data(), 16380);
    EXPECT_LT(out[0] + out[4] + out[3], 4100);
    const Px c128 = {128, 0, 0, 0};
    h->PreLinTILCMYKcm(c128.data(), out.data(), 16380);
    EXPECT_EQ(out, (Inks{2048, 0, 0, 0, 2048, 0}));
}

TEST_F(InkLimit, AllInksCutToZeroIsNotRaised) {
    // Limits of 0: every ink is cut to 0 and the raise would divide by a total of 0.
    Limits(10000, 0, 0);
    Inks out(8, -1);
    const Px px = {255, 255, 255, 255, 255, 255};
    h->PreLinTILCMYK(px.data(), out.data(), 16380);
    for (int v : Inks(out.begin(), out.begin() + 4)) EXPECT_GE(v, 0);
    h->PreLinTILCMYKOGcmWhite(px.data(), out.data(), 16380);
    for (int v : out) EXPECT_GE(v, 0);
    h->totalInkLimit = 0;
    h->TILCMYKOGcm(px.data(), out.data(), 16380);
    for (int v : out) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 4095);
    }
}

TEST_F(InkLimit, TILCMYK3) {
    struct Case {
        Px pixel;
        int limit;
        Inks want;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, 6000, {0, 0, 0, 0, 0, 0, 0, 0}},
        {{255, 0, 0, 0}, 6000, {3001, 0, 0, 0, 3001, 0, 0, 0}},  // 8160 over 6000, d 4946, w 1309
        {{128, 0, 0, 0}, 6000, {2048, 0, 0, 0, 2048, 0, 0, 0}},
        // All eight at 4080 over 6000: d 4095, w 4036; blacks by 1949 / 1114 / 1615; then 683 off
        // lc, lm, llk, Y; then 1873 off lk; nothing left.
        {{255, 255, 255, 255}, 6000, {59, 59, 0, 2496, 0, 0, 1302, 2084}},
        // All eight at 4080 over 10500: S 32640, E 22140, d 4095, w 3354: the non-black inks
        // lose 4080 x 3354 / 4095 = 3341 (739 left); K loses 4080 x (22140 x 1949 / 32640 = 1322)
        // / 4095 = 1317 (2763), lk 4080 x (22140 x 1114 / 32640 = 755) / 4095 = 752 (3328), llk
        // 4080 x (22140 x 1615 / 32640 = 1095) / 4095 = 1090 (2990). Excess 2276: 569 off lc, lm,
        // llk and Y; then none is left, so lk keeps what its factor gave it.
        {{255, 255, 255, 255}, 10500, {739, 739, 170, 2763, 170, 170, 3328, 2421}},
        // Black 16 each, limit 40: excess 6 takes 1 off llk; limit 41: excess 5 stops.
        {{0, 0, 0, 1}, 40, {0, 0, 0, 15, 0, 0, 16, 14}},
        {{0, 0, 0, 1}, 41, {0, 0, 0, 15, 0, 0, 16, 15}},
    };
    for (const Case& c : cases) {
        h->totalInkLimit = c.limit;
        Inks out(8, -1);
        h->TILCMYK3(c.pixel.data(), out.data(), 16380);
        EXPECT_EQ(out, c.want) << "limit " << c.limit;
    }
    // Limiting runs only when the limit is below the caller's maximum.
    h->totalInkLimit = 6000;
    Inks out(8, -1);
    const Px full = {255, 255, 255, 255};
    h->TILCMYK3(full.data(), out.data(), 6000);
    EXPECT_EQ(out, Inks(8, 4080));
}

TEST_F(InkLimit, TILCMYKOGcm) {
    h->totalInkLimit = 6000;
    Inks out(8, -1);
    const Px grey = {255, 255, 255, 0, 0, 0};
    h->TILCMYKOGcm(grey.data(), out.data(), 16380);
    // S = 5 x 4080 = 20400, E = 14400, w = 14400 x 4946 / 20400 = 3491, each 4080 - 2879 = 1201;
    // total 6005, excess 5: nothing more.
    EXPECT_EQ(out, (Inks{1201, 1201, 1201, 0, 0, 0, 1201, 1201}));
    const Px orange = {0, 0, 0, 0, 255, 0};
    h->TILCMYKOGcm(orange.data(), out.data(), 16380);
    EXPECT_EQ(out, (Inks{0, 0, 0, 0, 4080, 0, 0, 0}));
}

TEST_F(InkLimit, ConvertCMYK2CMYK) {
    struct Case {
        Px pixel;
        int limit;
        Inks want;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, 8000, {0, 0, 0, 0}},
        {{255, 0, 0, 0}, 1000, {4080, 0, 0, 0}},  // not above tilMinSum
        {{0, 0, 0, 255}, 8000, {0, 0, 0, 4080}},
        {{255, 255, 0, 0}, 8000, {4001, 4001, 0, 0}},            // E 160, no black: d 4928, w 96
        {{255, 255, 255, 255}, 8000, {1578, 1578, 1578, 3252}},  // E 8320, d 4096, w 2512, black 832
        {{255, 255, 255, 255}, 16380, {4080, 4080, 4080, 4080}},
    };
    for (const Case& c : cases) {
        h->totalInkLimit = c.limit;
        Inks out(4, -1);
        h->ConvertCMYK2CMYK(c.pixel.data(), out.data());
        EXPECT_EQ(out, c.want) << c.limit;
    }
}

class EightInkConversion : public InkLimit {
protected:
    void SetUp() override {
        InkLimit::SetUp();
        h->blackLutBlock.reset(AllocateTableBlock(2 * 4096));
        uint16_t* black = h->blackLutBlock.get();
        h->pBlackLuts[0] = black;
        h->pBlackLuts[1] = black + 4096;
        for (int v = 0; v < 4096; ++v) {
            black[v] = static_cast<uint16_t>(v);
            black[4096 + v] = static_cast<uint16_t>(v / 2);
        }
        h->tilLutBlock.reset(AllocateTableBlock(3 * 4096));
        uint16_t* til = h->tilLutBlock.get();
        for (int i = 0; i < 3; ++i) h->pTILLuts[i] = til + i * 4096;
        for (int v = 0; v < 2 * 4096; ++v) til[v] = 4096;  // tables 0 and 1; table 2 stays 0
    }
};

TEST_F(EightInkConversion, ConvertCMYK2CMYKcmkk) {
    h->totalInkLimit = 8000;
    Inks out(8, -1);
    Px zero = {0, 0, 0, 0};
    EXPECT_EQ(h->ConvertCMYK2CMYKcmkk(zero.data(), out.data()), 1);
    EXPECT_EQ(out, Inks(8, 0));
    Px half = {128, 0, 0, 0};  // sum 4096 but under the limit
    EXPECT_EQ(h->ConvertCMYK2CMYKcmkk(half.data(), out.data()), 0);
    EXPECT_EQ(out, (Inks{2048, 0, 0, 0, 2048, 0, 0, 0}));
    // c only, 8160 over 8000: no black so d 4928, w 77: C loses 63, light cyan 3 x 77 x 4080 / 4928.
    Px one = {255, 0, 0, 0};
    EXPECT_EQ(h->ConvertCMYK2CMYKcmkk(one.data(), out.data()), 0);
    EXPECT_EQ(out, (Inks{4017, 0, 0, 0, 3889, 0, 0, 0}));
    // E = 30600 - 8000, d 4096, w 2904, w2 1084; light cyan and magenta lose 3 w: down to 0.
    Px full = {255, 255, 255, 255};
    EXPECT_EQ(h->ConvertCMYK2CMYKcmkk(full.data(), out.data()), 0);
    const Inks want = {1188, 1188, 1188, 3001, 0, 0, 961, 841};
    EXPECT_EQ(out, want);
    // The same pixel again comes from the cache: a changed table does not change the answer ...
    h->lutBank[22][255] = 7;
    Inks again(8, -1);
    EXPECT_EQ(h->ConvertCMYK2CMYKcmkk(full.data(), again.data()), 0);
    EXPECT_EQ(again, want);
    // ... until another pixel comes between.
    h->ConvertCMYK2CMYKcmkk(half.data(), again.data());
    h->ConvertCMYK2CMYKcmkk(full.data(), again.data());
    EXPECT_NE(again, want);
}

TEST_F(EightInkConversion, R2400ConvertCMYK2CMYKcmkk) {
    h->totalInkLimit = 8000;
    Inks out(8, -1);
    Px full = {255, 255, 255, 255};
    EXPECT_EQ(h->R2400ConvertCMYK2CMYKcmkk(full.data(), out.data()), 0);
    // Divisor from table 0 (4096); light cyan and magenta lose w once.
    EXPECT_EQ(out, (Inks{1188, 1188, 1188, 3001, 1188, 1188, 961, 841}));
    // Then the curves: curve 0 halves.
    for (int v = 0; v < 4096; ++v) h->pInkCurves[0][v] = static_cast<uint16_t>(v / 2);
    h->R2400ConvertCMYK2CMYKcmkk(full.data(), out.data());
    EXPECT_EQ(out[0], 594);
    // A divisor table holding 0 leaves the pixel unreduced instead of dividing by zero.
    Px noBlack = {255, 255, 255, 0};
    h->R2400ConvertCMYK2CMYKcmkk(noBlack.data(), out.data());
    EXPECT_EQ(out, (Inks{2040, 4080, 4080, 0, 4080, 4080, 0, 0}));
    Px zero = {0, 0, 0, 0};
    EXPECT_EQ(h->R2400ConvertCMYK2CMYKcmkk(zero.data(), out.data()), 1);
    EXPECT_EQ(out, Inks(8, 0));
}

class Planar16 : public InkLimit {
protected:
    void SetUp() override {
        InkLimit::SetUp();
        h->planes16.assign(4, std::vector<uint16_t>(8, 0xFFFF));
    }
    // The planar halftoner's factors for a byte-sum limit.
    void Factors(int limit) {
        h->totalInkLimit = limit;
        for (int j = 0; j < 1021; ++j) {
            h->LimitFactors2[j][0] = j > limit ? static_cast<int>((j - limit) * 306.0 / j + 0.5) : 0;
            h->LimitFactors2[j][1] = j > limit ? static_cast<int>((j - limit) * 102.0 / j + 0.5) : 0;
        }
    }
    Inks Out(int i) const {
        return {h->planes16[0][i], h->planes16[1][i], h->planes16[2][i], h->planes16[3][i]};
    }
};

TEST_F(Planar16, BytesLimitedAndWrittenBack) {
    struct Case {
        Px pixel;
        int limit;
        Px bytes;
        Inks out;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, 600, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {{255, 255, 255, 0}, 600, {200, 200, 200, 0}, {3200, 3200, 3200, 0}},  // factor 66, d 306
        // Only black above the limit: black cut by its factor 22 (d 236), the others untouched.
        {{0, 0, 0, 255}, 200, {0, 0, 0, 232}, {0, 0, 0, 3712}},
        // Factors 126 / 42, d 256 -> 130 x 3 + 214 = 604; four units off y, m, c, y.
        {{255, 255, 255, 255}, 600, {129, 129, 128, 214}, {2064, 2064, 2048, 3424}},
        {{10, 20, 30, 40}, 600, {10, 20, 30, 40}, {160, 320, 480, 640}},
    };
    for (const Case& c : cases) {
        Factors(c.limit);
        Px px = c.pixel;
        EXPECT_EQ(h->PreLinTILCMYK16(px.data(), 1, 1), 1);
        EXPECT_EQ(px, c.bytes) << c.limit;
        EXPECT_EQ(Out(0), c.out) << c.limit;
    }
}

TEST_F(Planar16, RaisesOnePassWhenCutTooFar) {
    Factors(600);
    h->LimitFactors2[765][0] = 80;  // cuts 255 to 189: sum 567, 33 under the limit
    Px px = {255, 255, 255, 0};
    h->PreLinTILCMYK16(px.data(), 1, 1);
    EXPECT_EQ(px, (Px{190, 190, 190, 0}));  // black 0 is not raised; one pass only
}

TEST_F(Planar16, SixteenBitCutAndRepeat) {
    Factors(1020);
    h->inkLimitTIL = 8000;
    Px px = {200, 200, 200, 0, 0, 0, 0, 16};
    EXPECT_EQ(h->PreLinTILCMYK16(px.data(), 4, 2), 4);
    // 9600 over 8000: each of the three loses trunc(3200 x 1/6 + 0.5) = 533.
    EXPECT_EQ(Out(0), (Inks{2667, 2667, 2667, 0}));
    EXPECT_EQ(Out(1), (Inks{2667, 2667, 2667, 0}));
    EXPECT_EQ(Out(2), (Inks{0, 0, 0, 256}));
    EXPECT_EQ(Out(3), (Inks{0, 0, 0, 256}));
    EXPECT_EQ(h->planes16[0][4], 0xFFFF);
    // More pixels than the planes hold: only what fits is written.
    std::vector<unsigned char> wide(4 * 20, 1);
    EXPECT_EQ(h->PreLinTILCMYK16(wide.data(), 20, 1), 20);
    EXPECT_EQ(h->planes16[0][7], 16);
}

// ---- effective limits -------------------------------------------------------------------------------

TEST_F(InkLimit, InitTILCorrCMYKAtNodes) {
    // With these tables the full-grey total at node x is 64 g and the no-black total 48 g; at the
    // node 8190 the grey byte is 128 (full grey) and 170 (no black).
    struct Case {
        int limit;
        int fullBlack, noBlack;
    };
    const std::vector<Case> cases = {
        {8191, 8192, 8160},
        {1, 0, 0},           // node 0
        {0, 0, 0},           // below 1: taken as 1
        {4096, 4096, 4080},  // node 4095: g 64 (grey) and 85 (no black)
    };
    for (const Case& c : cases) {
        h->totalInkLimit = c.limit;
        h->InitTILCorrCMYK(nullptr);
        EXPECT_EQ(h->tilLimitFullBlack, c.fullBlack) << c.limit;
        EXPECT_EQ(h->tilLimitNoBlack, c.noBlack) << c.limit;
    }
    EXPECT_GT(h->inkLimitTIL, 16300);
    EXPECT_LE(h->inkLimitTIL, 16320);
    // A ticket above 400 % reads the last entry instead of past the table.
    h->totalInkLimit = 40000;
    h->InitTILCorrCMYK(nullptr);
    EXPECT_EQ(h->tilLimitFullBlack, h->inkLimitTIL);
    EXPECT_LE(h->tilLimitNoBlack, 12240);
    EXPECT_GT(h->tilLimitNoBlack, 12200);
}

TEST_F(InkLimit, InitTILCorrCMYKcmRaisesFullBlack) {
    // Six inks at node 8190: 96 x 128 = 12288 with black; five without: 80 x 170 = 13600.
    h->totalInkLimit = 8191;
    h->InitTILCorrCMYKcm(nullptr);
    EXPECT_EQ(h->tilLimitNoBlack, 13600);
    EXPECT_EQ(h->tilLimitFullBlack, 13600);
}

// Every routine reads each ink through that ink's bank table and curve: distinct tables and curves,
// B(t, x) = 100 t + x / 32 and curve i adding i, and no limiting (16380), so each ink shows its
// table and curve: C = Cv(0, B(22, c)) of c = 64 is 2200 + 2 + 0.
TEST_F(InkLimit, EachRoutineReadsEveryInkThroughItsTableAndCurve) {
    for (int t = 0; t < static_cast<int>(std::size(h->lutBank)); ++t)
        for (int x = 0; x < 256; ++x) h->lutBank[t][x] = static_cast<uint16_t>(100 * t + x / 32);
    for (int i = 0; i < 16; ++i)
        for (int v = 0; v < 4096; ++v) h->pInkCurves[i][v] = static_cast<uint16_t>(std::min(4095, v + i));
    h->totalInkLimit = 16380;
    const Px px = {64, 128, 192, 255, 32, 224};  // c m y k o g: x / 32 = 2, 4, 6, 7, 1, 7
    struct Case {
        void (CHalftone::*fn)(const unsigned char*, int*, int);
        const char* name;
        Inks want;
    };
    const std::vector<Case> cases = {
        {&CHalftone::PreLinTILCMYK, "PreLinTILCMYK", {2, 105, 208, 310}},
        {&CHalftone::PreLinTILCMYKcm, "PreLinTILCMYKcm", {2202, 2305, 208, 310, 1406, 1509}},
        // Dark black from table 25, light black from 17, light-light black from 16.
        {&CHalftone::PreLinTILCMYcmK3, "PreLinTILCMYcmK3", {2202, 2305, 208, 2510, 1406, 1509, 1713, 1614}},
        {&CHalftone::TILCMYK3, "TILCMYK3", {2202, 2305, 208, 2510, 1406, 1509, 1713, 1614}},
        // Orange from 18, green from 19; llk through curve 8 and lk through curve 9.
        {&CHalftone::PreLinTILCMYK3OGcm,
         "PreLinTILCMYK3OGcm",
         {2202, 2305, 208, 2510, 1805, 1912, 1408, 1511, 1615, 1716}},
    };
    for (const Case& c : cases) {
        Inks out(c.want.size(), -1);
        (h.get()->*c.fn)(px.data(), out.data(), 16380);
        EXPECT_EQ(out, c.want) << c.name;
    }
}

// The effective limits of the CMYKcm routines sum the inks of tables 22, 23, 2, 3, 14 and 15;
// the CMYK ones those of 0, 1, 2 and 3. Tables B(t, x) = m x with m 1 (t 2), 2 (22), 3 (23),
// 4 (14), 5 (15), 16 (3) and 9 for every other table; identity curves. At the node 8190 the grey
// byte is 128 (full grey) and 170 (no black).
TEST_F(InkLimit, EffectiveLimitsSumTheInksOfTheirTables) {
    for (int t = 0; t < static_cast<int>(std::size(h->lutBank)); ++t) {
        const int m = t == 2 ? 1 : t == 22 ? 2 : t == 23 ? 3 : t == 14 ? 4 : t == 15 ? 5 : t == 3 ? 16 : 9;
        for (int x = 0; x < 256; ++x) h->lutBank[t][x] = static_cast<uint16_t>(m * x);
    }
    h->totalInkLimit = 8191;
    h->InitTILCorrCMYKcm(nullptr);
    EXPECT_EQ(h->tilLimitFullBlack, (2 + 3 + 1 + 16 + 4 + 5) * 128);  // 3968
    EXPECT_EQ(h->tilLimitNoBlack, (2 + 3 + 1 + 4 + 5) * 170);         // 2550
    h->InitTILCorrCMYK(nullptr);
    EXPECT_EQ(h->tilLimitFullBlack, (9 + 9 + 1 + 16) * 128);  // 4480
    EXPECT_EQ(h->tilLimitNoBlack, (9 + 9 + 1) * 170);         // 3230
}

TEST_F(InkLimit, MissingCurvesFallBack) {
    coretest::Log log;
    auto prn = coretest::MakeDriver(log);
    struct Case {
        int colourMode;
        int missing;
        bool fallback;
    };
    // Mode 17 reads its light inks from curves 7 to 10; the other modes from 4 to 7.
    const std::vector<Case> cases = {
        {0, 9, false}, {17, 9, true}, {0, 5, true}, {17, 5, false}, {17, 10, true}};
    for (const Case& c : cases) {
        SetUp();
        prn->colorMode = c.colourMode;
        h->pInkCurves[c.missing] = nullptr;  // the block stays in inkCurveBlock
        h->totalInkLimit = 8191;
        h->InitTILCorrCMYKmk3E(prn.get());
        if (c.fallback) {
            EXPECT_EQ(h->inkLimitTIL, 16380) << c.colourMode << "/" << c.missing;
            EXPECT_EQ(h->tilLimitNoBlack, 12285);
            EXPECT_EQ(h->tilLimitFullBlack, 16380);
        } else {
            EXPECT_EQ(h->tilLimitNoBlack, 13600) << c.colourMode << "/" << c.missing;  // 5 inks x 16 x 170
        }
    }
    SetUp();
    h->pInkCurves[3] = nullptr;
    h->InitTILCorrCMYK(nullptr);
    EXPECT_EQ(h->tilLimitNoBlack, 12285);
}

}  // namespace
