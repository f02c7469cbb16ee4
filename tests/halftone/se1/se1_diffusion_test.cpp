#include "halftone/se1/se1_diffusion.h"
#include "halftone/se1/se1_reference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using se1::Se1Grid;

// The random curve as the one-bit routines read it: rows 64..4094 are 16j - 64, rows 0 and 4095 zero.
std::vector<int8_t> RandomCurve() {
    std::vector<int8_t> curve(4096 * 9, 0);
    for (int level = 1; level < 4095; ++level)
        for (int j = 0; j < 9; ++j)
            curve[level * 9 + j] = static_cast<int8_t>(level >= 64 ? 16 * j - 64 : (level * (j - 4)) / 4);
    return curve;
}

struct Tables {
    std::vector<int16_t> modulation = std::vector<int16_t>(4096 * 9, 0);
    std::vector<uint8_t> flags = std::vector<uint8_t>(4096, 0);
    std::vector<uint8_t> random = std::vector<uint8_t>(65536, 4);
    Tables() {
        const std::vector<int8_t> curve = RandomCurve();
        se1::Se1FillModulation(modulation.data(), curve.data());
        se1::Se1FillLevelFlags(flags.data());
    }
    se1::Se1Tables View() const { return {modulation.data(), flags.data(), random.data()}; }
};

struct Line {
    int n, w8, hFactor, plb;
    std::vector<int16_t> levels;
    std::vector<int32_t> rows;
    std::vector<uint8_t> planes;
    Line(int inks, int width8, int h) : n(inks), w8(width8), hFactor(h), plb(4 * ((width8 + 31) / 32)) {
        levels.assign(static_cast<size_t>((w8 + h - 1) / h) * n, 0);
        rows.assign(static_cast<size_t>(n) * w8, 0);
        planes.assign(static_cast<size_t>(n) * plb, 0);
    }
    void Run(Se1Grid grid, bool rtl, const se1::Se1Tables& t, uint16_t& index) {
        std::fill(planes.begin(), planes.end(), 0);
        se1::Se1SelectKernel(n, grid)(levels.data(), w8, hFactor, rows.data(), planes.data(), plb, rtl, t,
                                      index);
    }
};

TEST(Se1Modulation, BandsScaleTheCurveAndLeaveGapsEmpty) {
    Tables t;
    auto m = [&](int level, int j) { return t.modulation[level * 9 + j]; };
    EXPECT_EQ(m(600, 0), -192);
    EXPECT_EQ(m(600, 8), 192);
    EXPECT_EQ(m(2000, 0), -576);
    EXPECT_EQ(m(2000, 8), 576);
    EXPECT_EQ(m(200, 1), -96);
    EXPECT_EQ(m(1100, 8), 256);
    EXPECT_EQ(m(1300, 8), 320);
    EXPECT_EQ(m(3000, 8), 320);
    for (int level : {0, 1, 63, 127, 1440, 1600, 1835, 4095})
        for (int j = 0; j < 9; ++j) EXPECT_EQ(m(level, j), 0) << level;
    EXPECT_EQ(t.flags[0], 1);
    EXPECT_EQ(t.flags[95], 1);
    EXPECT_EQ(t.flags[96], 0);
    EXPECT_EQ(t.flags[255], 0);
}

// Two lines of a constant 1000 on the 2x1 grid with a zero modulation, worked out by hand.
TEST(Se1Diffusion, HandWorkedSerpentinePair) {
    Tables t;  // random entries 4: modulation column 4 is 0 everywhere
    Line line(4, 8, 1);
    for (int p = 0; p < 8; ++p) line.levels[p * 4 + 0] = 1000;
    uint16_t index = 0;
    line.Run(Se1Grid::k2x1, false, t.View(), index);
    EXPECT_EQ(line.planes[0], 0x22);
    // Ink 0 draws six times (none at v <= 0 and at the last position), inks 1..3 once each.
    EXPECT_EQ(index, 6 + 3);
    const std::vector<int32_t> afterFirst = {613, -55, -330, 168, 445, -55, -330, 0};
    EXPECT_EQ(std::vector<int32_t>(line.rows.begin(), line.rows.begin() + 8), afterFirst);

    line.Run(Se1Grid::k2x1, true, t.View(), index);
    EXPECT_EQ(line.planes[0], 0x88);
    EXPECT_EQ(index, 9 + 7 + 3);
    const std::vector<int32_t> afterSecond = {-994, -250, 384, 173, -200, 66, 529, 558};
    EXPECT_EQ(std::vector<int32_t>(line.rows.begin(), line.rows.begin() + 8), afterSecond);
    for (int ink = 1; ink < 4; ++ink) EXPECT_EQ(line.planes[ink * line.plb], 0) << ink;
}

// A highlight level of 50 with random entries 0: the aid fires at every second middle position.
TEST(Se1Diffusion, HandWorkedHighlightAid) {
    Tables t;
    std::fill(t.random.begin(), t.random.end(), 0);
    Line line(4, 8, 1);
    for (int p = 0; p < 8; ++p) line.levels[p * 4 + 2] = 50;
    uint16_t index = 0;
    line.Run(Se1Grid::k2x1, false, t.View(), index);
    const std::vector<int32_t> expected = {32, 112, 173, 202, 223, 232, 339, 402};
    EXPECT_EQ(std::vector<int32_t>(line.rows.begin() + 16, line.rows.begin() + 24), expected);
    EXPECT_EQ(line.planes[2 * line.plb], 0);
    // Ink 2 draws 1 + 2 per middle position, inks 0, 1 and 3 (level 0) one draw at the first position.
    EXPECT_EQ(index, 13 + 3);
}

TEST(Se1Diffusion, PaperWhiteAndFullInkLeaveTheRowsClean) {
    Tables t;
    for (int value : {0, 4095}) {
        for (Se1Grid grid : {Se1Grid::k2x1, Se1Grid::k1x1}) {
            Line line(7, 40, 1);
            std::fill(line.levels.begin(), line.levels.end(), static_cast<int16_t>(value));
            uint16_t index = 0;
            for (int l = 0; l < 4; ++l) {
                line.Run(grid, l % 2 == 1, t.View(), index);
                for (int ink = 0; ink < 7; ++ink)
                    for (int b = 0; b < 5; ++b)
                        ASSERT_EQ(line.planes[ink * line.plb + b], value ? 0xFF : 0) << value << " " << ink;
            }
            for (int32_t e : line.rows) ASSERT_EQ(e, 0);
        }
    }
}

TEST(Se1Diffusion, LevelAtThresholdPrintsAtTheFirstPosition) {
    Tables t;
    for (bool rtl : {false, true}) {
        Line line(4, 16, 1);
        std::fill(line.levels.begin(), line.levels.end(), 0);
        const int first = rtl ? 15 : 0;
        line.levels[first * 4] = 2048;
        uint16_t index = 0;
        line.Run(Se1Grid::k2x1, rtl, t.View(), index);
        EXPECT_NE(line.planes[first / 8] & (0x80 >> (first % 8)), 0) << rtl;
        Line lower(4, 16, 1);
        lower.levels[first * 4] = 2047;
        index = 0;
        lower.Run(Se1Grid::k2x1, rtl, t.View(), index);
        EXPECT_EQ(lower.planes[first / 8] & (0x80 >> (first % 8)), 0) << rtl;
    }
}

// With hFactor 2 positions 0 and 1 take pixel 0, positions 2 and 3 pixel 1: a full pixel between
// white ones prints exactly its two dots in either direction.
TEST(Se1Diffusion, EachPixelCoversHFactorPositions) {
    Tables t;
    for (bool rtl : {false, true}) {
        Line line(4, 8, 2);
        line.levels[1 * 4 + 3] = 4095;  // pixel 1, black
        uint16_t index = 0;
        line.Run(Se1Grid::k2x1, rtl, t.View(), index);
        EXPECT_EQ(line.planes[3 * line.plb], 0x30) << rtl;
    }
}

// The kernels agree bit for bit with the step-by-step form on random lines, for every ink count,
// grid, direction and pixel width, over several lines so that the error rows carry.
TEST(Se1Diffusion, MatchesTheStepByStepForm) {
    Tables t;
    std::mt19937 gen(7);
    for (uint8_t& r : t.random) r = static_cast<uint8_t>(gen() % 9);
    struct Case {
        int n;
        Se1Grid grid;
        int w8;
        int hFactor;
    };
    const Case cases[] = {
        {4, Se1Grid::k2x1, 8, 1},  {4, Se1Grid::k1x1, 64, 1},   {6, Se1Grid::k1x1, 40, 2},
        {6, Se1Grid::k2x1, 96, 4}, {7, Se1Grid::k2x1, 24, 3},   {8, Se1Grid::k2x1, 136, 2},
        {8, Se1Grid::k1x1, 16, 5}, {4, Se1Grid::k2x1, 1008, 1},
    };
    for (const Case& c : cases) {
        Line line(c.n, c.w8, c.hFactor);
        std::vector<std::vector<int32_t>> refRows(c.n, std::vector<int32_t>(c.w8, 0));
        std::vector<std::vector<uint8_t>> refPlanes(c.n, std::vector<uint8_t>(line.plb, 0));
        se1ref::Se1RefState st{t.modulation.data(), t.flags.data(), t.random.data()};
        uint16_t index = 0;
        for (int l = 0; l < 12; ++l) {
            // Mixed tones: highlights, mid tones, the unmodulated gap and full ink.
            for (int16_t& v : line.levels) {
                const int pick = static_cast<int>(gen() % 6);
                v = static_cast<int16_t>(pick == 0   ? gen() % 100
                                         : pick == 1 ? 0
                                         : pick == 2 ? 4095
                                                     : gen() % 4096);
            }
            const bool rtl = l % 2 == 1;
            line.Run(c.grid, rtl, t.View(), index);
            for (auto& p : refPlanes) std::fill(p.begin(), p.end(), 0);
            se1ref::DiffuseLine(
                c.n, c.grid == Se1Grid::k1x1, c.w8, rtl,
                [&](int x, int i) { return static_cast<int>(line.levels[(x / c.hFactor) * c.n + i]); },
                refRows, refPlanes, st);
            ASSERT_EQ(index, st.randomIndex) << c.n << " line " << l;
            for (int i = 0; i < c.n; ++i) {
                ASSERT_EQ(0, std::memcmp(refPlanes[i].data(), &line.planes[i * line.plb], line.plb))
                    << c.n << " w8 " << c.w8 << " line " << l << " ink " << i;
                ASSERT_EQ(0, std::memcmp(refRows[i].data(), &line.rows[i * c.w8], c.w8 * sizeof(int32_t)));
            }
        }
    }
}

TEST(Se1Diffusion, RandomIndexWrapsWithinTheTable) {
    Tables t;
    Line line(8, 64, 1);
    std::fill(line.levels.begin(), line.levels.end(), 1000);
    uint16_t index = 65530;
    line.Run(Se1Grid::k2x1, false, t.View(), index);
    EXPECT_LT(index, 65530);  // wrapped past 65535 to the start of the table
}

TEST(Se1Diffusion, KernelsExistForTheSupportedInkCounts) {
    for (int n : {4, 6, 7, 8}) EXPECT_NE(se1::Se1SelectKernel(n, Se1Grid::k2x1), nullptr);
    for (int n : {0, 3, 5, 9}) EXPECT_EQ(se1::Se1SelectKernel(n, Se1Grid::k1x1), nullptr);
}

}  // namespace

// The first and the last position of a line on sums around the ends of their ranges (below 0,
// the threshold, the top of the scale and above it): dots, rows and draws as the step-by-step form
// has them. Only the position under test has ink; the last one gets its sum from the row entry
// that the blank positions before it carry forward.
TEST(Se1Diffusion, EndPositionsAtTheEndsOfTheirRanges) {
    Tables t;
    std::mt19937 gen(11);
    for (uint8_t& r : t.random) r = static_cast<uint8_t>(gen() % 9);
    const int sums[] = {-1, 0, 1, 2047, 2048, 4094, 4095, 4096, 4097, 9000};
    for (bool last : {false, true})
        for (bool rtl : {false, true})
            for (int sum : sums) {
                SCOPED_TRACE(testing::Message() << (last ? "last" : "first") << " position, sum " << sum
                                                << (rtl ? ", right to left" : ""));
                Line line(4, 16, 1);
                const int at = rtl != last ? 15 : 0;
                const int level = 600;  // modulated: the row shows the draw
                for (size_t p = 0; p < 16; ++p) line.levels[p * 4] = int16_t(p == size_t(at) ? level : 0);
                line.rows[size_t(at)] = sum - level;
                std::vector<std::vector<int32_t>> refRows(4, std::vector<int32_t>(16, 0));
                refRows[0][size_t(at)] = sum - level;
                std::vector<std::vector<uint8_t>> refPlanes(4, std::vector<uint8_t>(size_t(line.plb), 0));
                se1ref::Se1RefState st{t.modulation.data(), t.flags.data(), t.random.data()};
                uint16_t index = 0;
                line.Run(Se1Grid::k2x1, rtl, t.View(), index);
                se1ref::DiffuseLine(
                    4, false, 16, rtl,
                    [&](int x, int i) { return static_cast<int>(line.levels[size_t(x * 4 + i)]); }, refRows,
                    refPlanes, st);
                EXPECT_EQ(index, st.randomIndex);
                EXPECT_EQ(0, std::memcmp(refPlanes[0].data(), line.planes.data(), size_t(line.plb)));
                for (int x = 0; x < 16; ++x) EXPECT_EQ(line.rows[size_t(x)], refRows[0][size_t(x)]) << "x " << x;
            }
}
