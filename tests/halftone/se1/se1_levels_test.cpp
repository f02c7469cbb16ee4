#include "halftone/se1/se1_levels.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Bank {
    std::vector<uint16_t> t = std::vector<uint16_t>(se1::kLutTables * se1::kLutEntries);
    Bank() {
        for (int table = 0; table < se1::kLutTables; ++table)
            for (int i = 0; i < 256; ++i) t[table * 256 + i] = static_cast<uint16_t>(i * 4095 / 255);
    }
    void Set(int table, int byte, int value) { t[table * 256 + byte] = static_cast<uint16_t>(value); }
};

std::vector<int16_t> Pass(void (*pass)(const se1::LevelInput&, int, int16_t*), const Bank& bank, int limit,
                          std::vector<uint8_t> pixel, int inks) {
    std::vector<int16_t> out(inks * 2, -1);
    se1::LevelInput in{pixel.data(), 1, bank.t.data(), limit, {}};
    pass(in, 2, out.data());
    // The second pixel lies past the line: paper white.
    for (int i = 0; i < inks; ++i) EXPECT_EQ(out[inks + i], 0);
    out.resize(inks);
    return out;
}

TEST(Se1Levels, FourInkCut) {
    Bank bank;
    struct Case {
        int limit;
        std::vector<uint8_t> pixel;
        std::vector<int16_t> levels;
    };
    const Case cases[] = {
        {16380, {255, 255, 255, 255}, {4095, 4095, 4095, 4095}},  // no limit
        // 50 %: the colours' cut (4312 / 4096 of the level) would take them to -216; they stop at 0.
        {2047, {255, 255, 255, 255}, {0, 0, 0, 2668}},
        // Sum at most 4095 is never cut, whatever the limit.
        {1000, {255, 0, 0, 0}, {4095, 0, 0, 0}},
        // 100 %, C = M = 4095: E = 4095, t = 2464, no black: D = 4928, 4095 - 4095 x 2464 / 4928.
        {4095, {255, 255, 0, 0}, {2048, 2048, 0, 0}},
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}},  // paper white skips the tables
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pass(se1::LevelsCMYK, bank, c.limit, c.pixel, 4), c.levels) << c.limit;
    bank.Set(0, 0, 500);  // a table that does not start at 0 still gives paper white no ink
    EXPECT_EQ(Pass(se1::LevelsCMYK, bank, 16380, {0, 0, 0, 0}, 4), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(Pass(se1::LevelsCMYK, bank, 16380, {0, 0, 0, 1}, 4), (std::vector<int16_t>{500, 0, 0, 16}));
}

TEST(Se1Levels, ScreenFourInkCutHasNoMinimumSum) {
    Bank bank;
    // Sum 4095 above a limit of 2000: the screens cut it (the diffusion routines would not).
    EXPECT_EQ(Pass(se1::LevelsCMYKScreen, bank, 2000, {255, 0, 0, 0}, 4)[0],
              4095 - 4095 * (2095 * 4928 / 4095) / 4928);
    EXPECT_EQ(Pass(se1::LevelsCMYK, bank, 2000, {255, 0, 0, 0}, 4)[0], 4095);
    // A sum equal to the limit is not cut; 16380 means no limit.
    EXPECT_EQ(Pass(se1::LevelsCMYKScreen, bank, 8190, {255, 255, 0, 0}, 4),
              (std::vector<int16_t>{4095, 4095, 0, 0}));
    EXPECT_EQ(Pass(se1::LevelsCMYKScreen, bank, 16380, {255, 255, 255, 255}, 4)[3], 4095);
    EXPECT_EQ(Pass(se1::LevelsCMYKScreen, bank, 4095, {255, 255, 0, 0}, 4),
              (std::vector<int16_t>{2048, 2048, 0, 0}));
}

TEST(Se1Levels, SixAndSevenInkCuts) {
    Bank bank;
    // Light shares at half strength so that the light and dark inks differ.
    for (int t : {14, 15, 17})
        for (int i = 0; i < 256; ++i) bank.Set(t, i, i * 2047 / 255);
    // Six inks: C = T22, M = T23, Y = T2, K = T3, c = T14, m = T15.
    EXPECT_EQ(Pass(se1::LevelsCMYKcm, bank, 16380, {255, 128, 0, 64}, 6),
              (std::vector<int16_t>{4095, 2055, 0, 1027, 2047, 1027}));
    // Sum exactly 4095 is never cut.
    bank.Set(22, 100, 2048);
    bank.Set(14, 100, 2047);
    EXPECT_EQ(Pass(se1::LevelsCMYKcm, bank, 1, {100, 0, 0, 0}, 6),
              (std::vector<int16_t>{2048, 0, 0, 0, 2047, 0}));
    // Limit 4095 on C = c = M = m full, K = 0: S = 12284, E = 8189, t = 3285, D = 4928.
    const int t = 8189 * 4928 / 12284;
    const int dark = 4095 - 4095 * t / 4928, light = 2047 - 2047 * t / 4928;
    EXPECT_EQ(Pass(se1::LevelsCMYKcm, bank, 4095, {255, 255, 0, 0}, 6),
              (std::vector<int16_t>{static_cast<int16_t>(dark), static_cast<int16_t>(dark), 0, 0,
                                    static_cast<int16_t>(light), static_cast<int16_t>(light)}));
    // Seven inks: K = T25 and k = T17; with K and k present and Y missing D = 3776.
    const std::vector<int16_t> seven = Pass(se1::LevelsCMYKcmk, bank, 4095, {255, 0, 0, 255}, 7);
    const int s7 = 4095 + 4095 + 2047 + 2047, e7 = s7 - 4095;
    const int t7 = e7 * 4928 / s7, b7 = e7 * 1632 / s7;
    EXPECT_EQ(seven, (std::vector<int16_t>{static_cast<int16_t>(4095 - 4095 * t7 / 3776), 0, 0,
                                           static_cast<int16_t>(4095 - b7 * 4095 / 3776),
                                           static_cast<int16_t>(2047 - 2047 * t7 / 3776), 0,
                                           static_cast<int16_t>(2047 - b7 * 2047 / 3776)}));
    // Every level stays on the scale at any limit.
    for (int limit : {0, 1, 100, 2047, 4095, 9000}) {
        for (int16_t v : Pass(se1::LevelsCMYKcmk, bank, limit, {255, 255, 255, 255}, 7)) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 4095);
        }
        for (int16_t v : Pass(se1::LevelsCMYKcmkLight, bank, limit, {255, 255, 255, 255}, 7)) EXPECT_GE(v, 0);
    }
}

TEST(Se1Levels, SevenInkLightScreenCut) {
    Bank bank;
    // C, c, K, k full, limit 4095: S = 16380, E = 12285, D = 3776 (yellow missing).
    const std::vector<int16_t> v = Pass(se1::LevelsCMYKcmkLight, bank, 4095, {255, 0, 0, 255}, 7);
    const int r = 12285 * 3932 / 16380, rk = 12285 * 1468 / 16380;
    EXPECT_EQ(v[0], 4095 - 4095 * r / 3776 < 0 ? 0 : 4095 - 4095 * r / 3776);
    EXPECT_EQ(v[4], 4095 - 4095 * r / (3 * 3776));
    EXPECT_EQ(v[3], 4095 - 4095 * rk / 3776);
    EXPECT_EQ(v[6], 4095 - 4095 * rk / (3 * 3776));
}

TEST(Se1Levels, EightInks) {
    Bank bank;
    std::vector<uint16_t> black(4096), light(4096);
    for (int i = 0; i < 4096; ++i) {
        black[i] = static_cast<uint16_t>(i / 2);
        light[i] = static_cast<uint16_t>(i / 4);
    }
    const uint16_t* split[2] = {black.data(), light.data()};
    std::vector<int16_t> out(8);
    std::vector<uint8_t> pixel = {0, 0, 0, 255};
    se1::LevelInput in{pixel.data(), 1, bank.t.data(), 16380, {}};
    se1::LevelsCMYKcmkk(in, split, 1, out.data());
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 0, 2047, 0, 0, 1023, 4095}));
    se1::LevelsCMYKcmkk(in, nullptr, 1, out.data());  // three blacks from the bank
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 0, 4095, 0, 0, 4095, 4095}));
    // The cut: full pixel, limit 4095.
    pixel = {255, 255, 255, 255};
    in.totalInkLimit = 4095;
    se1::LevelsCMYKcmkk(in, split, 1, out.data());
    const int s = 4095 * 6 + 2047 + 1023, e = s - 4095, r = e * 3932 / s, rk = e * 1468 / s;
    auto cut = [](int v, int share, int d) { return v - v * share / d < 0 ? 0 : v - v * share / d; };
    EXPECT_EQ(out[0], cut(4095, r, 4096));
    EXPECT_EQ(out[4], cut(4095, 3 * r, 4096));
    EXPECT_EQ(out[3], cut(2047, rk, 4096));
    EXPECT_EQ(out[6], cut(1023, 2 * rk, 4096));
    EXPECT_EQ(out[7], cut(4095, 3 * rk, 4096));
}

}  // namespace

namespace {

// The photo printer's conversion takes its divisor from the total-ink curves by the input bytes,
// then sends every level through its ink's curve.
TEST(Se1Levels, R2400DivisorsAndCurves) {
    Bank bank;
    std::vector<uint16_t> split0(4096), split1(4096), til0(4096, 4000), til1(4096, 3000), til2(4096, 5000);
    std::vector<uint16_t> identity(4096), half(4096);
    for (int i = 0; i < 4096; ++i) {
        split0[i] = static_cast<uint16_t>(i);
        split1[i] = 0;
        identity[i] = static_cast<uint16_t>(i);
        half[i] = static_cast<uint16_t>(i / 2);
    }
    const uint16_t* split[2] = {split0.data(), split1.data()};
    const uint16_t* til[3] = {til0.data(), til1.data(), til2.data()};
    const uint16_t* curves[8] = {identity.data(), identity.data(), identity.data(), identity.data(),
                                 identity.data(), identity.data(), identity.data(), half.data()};
    auto run = [&](std::vector<uint8_t> pixel, int limit) {
        std::vector<int16_t> out(8);
        se1::LevelInput in{pixel.data(), 1, bank.t.data(), limit, {}};
        se1::LevelsR2400(in, split, til, curves, 1, out.data());
        return out;
    };
    // No limit: the levels only pass through the curves (the last one halves).
    EXPECT_EQ(run({0, 0, 0, 255}, 16380), (std::vector<int16_t>{0, 0, 0, 4095, 0, 0, 0, 2047}));
    // K byte 0 and C, M, Y full: curve 3 at index 4095 (5000).
    {
        const std::vector<int16_t> v = run({255, 255, 255, 0}, 4095);
        const int s = 4095 * 5, e = s - 4095, r = e * 3932 / s;
        EXPECT_EQ(v[0], 4095 - 4095 * r / 5000);
        EXPECT_EQ(v[4], 4095 - 4095 * r / 5000);
    }
    // All four full: curve 1 at index 4095 (4000), the blacks with the black factor.
    {
        const std::vector<int16_t> v = run({255, 255, 255, 255}, 4095);
        const int s = 4095 * 7, e = s - 4095, r = e * 3932 / s, rk = e * 1468 / s;
        auto cut = [](int x, int share, int d) { return x - x * share / d < 0 ? 0 : x - x * share / d; };
        EXPECT_EQ(v[0], cut(4095, r, 4000));
        EXPECT_EQ(v[3], cut(4095, rk, 4000));
        EXPECT_EQ(v[7], cut(4095, 3 * rk, 4000) / 2);
    }
    // Black with one colour missing: curve 2.
    {
        const std::vector<int16_t> v = run({255, 0, 0, 255}, 4095);
        const int s = 4095 * 4, e = s - 4095, r = e * 3932 / s;
        EXPECT_EQ(v[0], 4095 - 4095 * r / 3000 < 0 ? 0 : 4095 - 4095 * r / 3000);
    }
    // Very low limits keep every level on the scale.
    for (int16_t x : run({255, 255, 255, 255}, 1)) EXPECT_GE(x, 0);
}

}  // namespace

namespace {

// Eight inks at 50 %: a sum below 4096 is never cut, a sum of 5000 is.
TEST(Se1Levels, EightInkMinimumSum) {
    Bank bank;
    bank.Set(22, 10, 1500);
    bank.Set(14, 10, 1500);
    bank.Set(22, 20, 2500);
    bank.Set(14, 20, 2500);
    std::vector<int16_t> out(8);
    std::vector<uint8_t> pixel = {10, 0, 0, 0};
    se1::LevelInput in{pixel.data(), 1, bank.t.data(), 2047, {}};
    se1::LevelsCMYKcmkk(in, nullptr, 1, out.data());
    EXPECT_EQ(out[0], 1500);
    EXPECT_EQ(out[4], 1500);
    pixel = {20, 0, 0, 0};
    se1::LevelsCMYKcmkk(in, nullptr, 1, out.data());
    const int e = 5000 - 2047, r = e * 3932 / 5000;  // no black: D = 4928
    EXPECT_EQ(out[0], 2500 - 2500 * r / 4928);
    EXPECT_EQ(out[4], 2500 - 2500 * 3 * r / 4928 < 0 ? 0 : 2500 - 2500 * 3 * r / 4928);
}

}  // namespace

namespace {

// The screening routines run on the linearization library's tables as they come: a bank far off
// the 12-bit scale (every entry 65535) still gives levels on the scale, at any limit, without an
// overflow in the cut's shares.
TEST(Se1Levels, TablesOffTheScaleStillGiveLevelsOnTheScale) {
    Bank bank;
    for (uint16_t& e : bank.t) e = 65535;
    std::vector<uint16_t> curve(4096);
    for (int i = 0; i < 4096; ++i) curve[i] = static_cast<uint16_t>(i);
    const uint16_t* curves[8] = {curve.data(), curve.data(), curve.data(), curve.data(),
                                 curve.data(), curve.data(), curve.data(), curve.data()};
    const uint16_t* split[2] = {curve.data(), curve.data()};
    const uint16_t* til[3] = {curve.data(), curve.data(), curve.data()};
    struct Pass {
        const char* name;
        int inks;
        std::function<void(const se1::LevelInput&, int16_t*)> run;
    };
    const Pass passes[] = {
        {"CMYK", 4, [](const se1::LevelInput& in, int16_t* out) { se1::LevelsCMYK(in, 1, out); }},
        {"CMYK screen", 4,
         [](const se1::LevelInput& in, int16_t* out) { se1::LevelsCMYKScreen(in, 1, out); }},
        {"CMYKcm", 6, [](const se1::LevelInput& in, int16_t* out) { se1::LevelsCMYKcm(in, 1, out); }},
        {"CMYKcmk", 7, [](const se1::LevelInput& in, int16_t* out) { se1::LevelsCMYKcmk(in, 1, out); }},
        {"CMYKcmk light", 7,
         [](const se1::LevelInput& in, int16_t* out) { se1::LevelsCMYKcmkLight(in, 1, out); }},
        {"CMYKcmkk", 8,
         [&](const se1::LevelInput& in, int16_t* out) { se1::LevelsCMYKcmkk(in, split, 1, out); }},
        {"CMYKcmkk3", 8,
         [](const se1::LevelInput& in, int16_t* out) { se1::LevelsCMYKcmkk(in, nullptr, 1, out); }},
        {"R2400", 8,
         [&](const se1::LevelInput& in, int16_t* out) { se1::LevelsR2400(in, split, til, curves, 1, out); }},
    };
    std::vector<uint8_t> pixel = {255, 255, 255, 255};
    for (const Pass& p : passes) {
        for (int limit : {0, 1, 4095, 16379, 16380}) {
            std::vector<int16_t> out(8, -1);
            se1::LevelInput in{pixel.data(), 1, bank.t.data(), limit, {}};
            p.run(in, out.data());
            for (int i = 0; i < p.inks; ++i) {
                EXPECT_GE(out[i], 0) << p.name << " limit " << limit << " ink " << i;
                EXPECT_LE(out[i], 4095) << p.name << " limit " << limit << " ink " << i;
            }
        }
    }
}

}  // namespace
