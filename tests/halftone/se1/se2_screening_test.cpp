#include "halftone/se1/se2_screening.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using se1::DropletRule;

struct Matrix {
    int width, height;
    std::vector<uint16_t> values;
    Matrix(int w, int h, uint16_t (*f)(int r, int c))
        : width(w), height(h), values(static_cast<size_t>(w) * h) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) values[r * w + c] = f(r, c);
    }
    se1::Se2Matrix View() const { return {values.data(), width, height}; }
};

bool Bit(const std::vector<uint8_t>& planes, int plb, int p, int x) {
    return (planes[p * plb + x / 8] & (0x80 >> (x % 8))) != 0;
}
int Code(const std::vector<uint8_t>& planes, int plb, int p, int x) {
    return (planes[p * plb + x / 4] >> (6 - 2 * (x % 4))) & 3;
}

TEST(Se2Rows, FirstRowsAndWrap) {
    Matrix square(257, 257, [](int, int) -> uint16_t { return 0; });
    Matrix wide(367, 179, [](int, int) -> uint16_t { return 0; });
    struct Case {
        const Matrix* m;
        int line;
        int a, b;
    };
    const Case cases[] = {
        {&square, 0, 128, 0}, {&square, 1, 129, 1}, {&square, 129, 0, 129}, {&square, 257, 128, 0},
        {&wide, 0, 59, 0},    {&wide, 120, 0, 120}, {&wide, 179, 59, 0},    {&wide, 179 * 3 + 5, 64, 5},
    };
    for (const Case& c : cases) {
        int rows[8];
        se1::Se2PlaneRows(c.m->View(), c.line, rows);
        const int expected[8] = {c.a, c.b, c.a, c.b, c.b, c.a, c.a, c.b};
        for (int p = 0; p < 8; ++p)
            EXPECT_EQ(rows[p], expected[p]) << c.m->width << " line " << c.line << " plane " << p;
    }
}

TEST(Se2OneBit, ZeroNeverPrintsAndFullAlwaysPrints) {
    Matrix m(257, 257,
             [](int r, int c) -> uint16_t { return static_cast<uint16_t>((r * 31 + c * 17) % 4096); });
    m.values[128 * 257 + 3] = 0;  // a zero threshold where plane 0 reads
    const int width = 300, plb = 4 * ((width + 31) / 32);
    std::vector<int16_t> levels(width * 4);
    for (int x = 0; x < width; ++x) {
        levels[x * 4 + 0] = 0;
        levels[x * 4 + 1] = 4095;
        levels[x * 4 + 2] = -5;  // a cut below zero prints nothing either
        levels[x * 4 + 3] = 4095;
    }
    std::vector<uint8_t> planes(4 * plb, 0);
    int rows[8];
    se1::Se2PlaneRows(m.View(), 0, rows);
    se1::Se2ScreenLine1Bit(levels.data(), 4, 0, 3, width, 1, m.View(), rows, planes.data(), plb);
    for (int x = 0; x < width; ++x) {
        EXPECT_FALSE(Bit(planes, plb, 0, x));
        EXPECT_TRUE(Bit(planes, plb, 1, x));
        EXPECT_FALSE(Bit(planes, plb, 2, x));
        EXPECT_TRUE(Bit(planes, plb, 3, x));
    }
    for (int x = width; x < plb * 8; ++x)
        EXPECT_FALSE(Bit(planes, plb, 1, x)) << "dot beyond the line at " << x;
}

// Each dot compares with its own column; column 257 is column 0 again; a pixel of hFactor 3
// covers three dots.
TEST(Se2OneBit, ColumnsWrapAndPixelsRepeat) {
    // Row 0 of the matrix: threshold 100 at even columns, 4000 at odd ones; the other rows 4095.
    Matrix m(257, 257, [](int r, int c) -> uint16_t { return r == 0 ? (c % 2 ? 4000 : 100) : 4095; });
    const int hFactor = 3, width = 2 * 257 + 7,
              pixels = (width + hFactor - 1) / hFactor;  // last pixel partly used
    const int plb = 4 * ((width + 31) / 32);
    std::vector<int16_t> levels(pixels * 4, 0);
    for (int p = 0; p < pixels; ++p) levels[p * 4 + 1] = p == 10 ? 0 : 2000;  // plane 1 reads row B = 0
    std::vector<uint8_t> planes(4 * plb, 0);
    int rows[8];
    se1::Se2PlaneRows(m.View(), 0, rows);
    se1::Se2ScreenLine1Bit(levels.data(), 4, 0, 3, width, hFactor, m.View(), rows, planes.data(), plb);
    for (int x = 0; x < width; ++x) {
        const bool expected = x / hFactor != 10 && (x % 257) % 2 == 0;
        ASSERT_EQ(Bit(planes, plb, 1, x), expected) << x;
        ASSERT_FALSE(Bit(planes, plb, 0, x));
    }
}

TEST(Se2Droplets, SelectionRules) {
    struct Case {
        DropletRule rule;
        int t, vS, vM, vL;
        int code;
    };
    const Case cases[] = {
        // cumulative: large before medium before small
        {DropletRule::kCumulative, 10, 20, 5, 30, 3},  // passes large and small, not medium
        {DropletRule::kCumulative, 10, 20, 15, 5, 2},
        {DropletRule::kCumulative, 10, 20, 5, 5, 1},
        {DropletRule::kCumulative, 0, 0, 0, 0, 0},  // zero entries never pass, even at threshold 0
        // band: passing all three gives the small droplet
        {DropletRule::kBand, 10, 20, 20, 20, 1},
        {DropletRule::kBand, 10, 0, 0, 5, 2},    // fails large, medium and small entries 0
        {DropletRule::kBand, 10, 7, 5, 5, 1},    // fails large and a non-zero medium, small non-zero
        {DropletRule::kBand, 10, 0, 5, 5, 2},    // same with small entry 0
        {DropletRule::kBand, 10, 0, 20, 5, 2},   // fails large, passes medium
        {DropletRule::kBand, 10, 0, 20, 20, 3},  // passes large and medium
        {DropletRule::kBand, 10, 20, 20, 0, 2},  // medium passes: small leaves the 2
        {DropletRule::kBand, 10, 20, 0, 0, 1},
        {DropletRule::kBand, 10, 5, 0, 0, 0},
        // two-size band: vS smaller, vM bigger
        {DropletRule::kTwoSizeBand, 10, 0, 5, 0, 1},
        {DropletRule::kTwoSizeBand, 10, 20, 20, 0, 2},
        {DropletRule::kTwoSizeBand, 10, 20, 0, 0, 1},
        {DropletRule::kTwoSizeBand, 10, 5, 0, 0, 0},
        // two-size cumulative
        {DropletRule::kTwoSizeCumulative, 10, 20, 20, 0, 2},
        {DropletRule::kTwoSizeCumulative, 10, 20, 5, 0, 1},
        {DropletRule::kTwoSizeCumulative, 10, 5, 5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(se1::SelectDroplet(c.rule, c.t, c.vS, c.vM, c.vL), c.code)
            << static_cast<int>(c.rule) << " t " << c.t << " " << c.vS << "/" << c.vM << "/" << c.vL;
}

// Two bits per dot, first dot in bits 7-6; every repeat of a pixel takes that pixel's droplets.
TEST(Se2TwoBit, LayoutAndRepeats) {
    Matrix m(257, 257,
             [](int, int c) -> uint16_t { return static_cast<uint16_t>(c % 4 == 3 ? 4000 : 1000); });
    std::vector<uint16_t> small(4096, 0), medium(4096, 0), large(4096, 0);
    small[2000] = 4095;   // always passes
    medium[2000] = 2000;  // passes at threshold 1000
    large[2000] = 1500;   // passes at threshold 1000
    const se1::DropletTables t{small.data(), medium.data(), large.data()};
    const se1::DropletTables tables[8] = {t, t, t, t, t, t, t, t};
    const int width = 13, plb = 8 * ((width + 31) / 32), hFactor = 2;
    std::vector<int16_t> levels(7 * 4, 0);
    for (int p = 0; p < 7; ++p) levels[p * 4 + 2] = p == 3 ? 0 : 2000;
    std::vector<uint8_t> planes(4 * plb, 0);
    int rows[8];
    se1::Se2PlaneRows(m.View(), 0, rows);
    se1::Se2ScreenLine2Bit(levels.data(), 4, 0, 3, width, hFactor, m.View(), rows, tables,
                           DropletRule::kCumulative, planes.data(), plb);
    for (int x = 0; x < width; ++x) {
        const int expected = x / hFactor == 3 ? 0 : (x % 4 == 3 ? 1 : 3);
        EXPECT_EQ(Code(planes, plb, 2, x), expected) << x;
        EXPECT_EQ(Code(planes, plb, 0, x), 0);
    }
    EXPECT_EQ(planes[2 * plb + 0], 0xFD);  // codes 3, 3, 3, 1
    for (int b = (width + 3) / 4; b < plb; ++b) EXPECT_EQ(planes[2 * plb + b], 0);
}

}  // namespace
