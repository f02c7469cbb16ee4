/*
 * Checks the threshold matrices of the halftone screen, from the packed data to the copy that
 * CHalftone works with. The resolution selects one of two matrices, unpacking turns its groups
 * into 12-bit thresholds, and InitRaster places the result in the halftoner. The middle tests
 * examine the unpacked numbers themselves: how often each level occurs and how well light tones
 * are spread. A change to the packed data or to its bit order therefore shows up here.
 */
#include "halftone/core/raster.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "halftone/core/core_test_support.h"
#include "halftone/core/halftone.h"

namespace {

// Prefills with 0xFFFF, which no 12-bit threshold can equal, so an entry the unpacker skips is
// noticed by the range check.
std::vector<uint16_t> Unpack(const ThresholdMatrixData& m) {
    std::vector<uint16_t> v(static_cast<size_t>(m.groups) * 4, 0xFFFF);
    UnpackThresholdMatrix(m.packed, m.groups, v.data());
    return v;
}

TEST(ThresholdMatrix, ChoiceByResolutionRatio) {
    struct Case {
        int resX, resY, width, height;
    };
    // The wide matrix is chosen once X is at least twice Y: 2880 by 1440 gets it, 2879 by 1440
    // does not. A Y of 0 falls back to the square matrix.
    const Case cases[] = {{720, 720, 257, 257},   {1440, 1440, 257, 257}, {1440, 720, 367, 179},
                          {2880, 1440, 367, 179}, {720, 1440, 257, 257},  {2879, 1440, 257, 257},
                          {4320, 1440, 367, 179}, {720, 0, 257, 257}};
    for (const Case& c : cases) {
        const ThresholdMatrixData& m = ThresholdMatrixFor(c.resX, c.resY);
        EXPECT_EQ(m.width, c.width) << c.resX << "x" << c.resY;
        EXPECT_EQ(m.height, c.height) << c.resX << "x" << c.resY;
    }
    EXPECT_EQ(ThresholdMatrixFor(720, 720).groups, 16513);
    EXPECT_EQ(ThresholdMatrixFor(1440, 720).groups, 16424);
}

TEST(ThresholdMatrix, UnpacksFourValuesPerGroup) {
    // Three words carry four values: the low 12 bits of each word, then one made of the three top
    // digits, with the first word's digit lowest. A, B and C thus give 0xCBA.
    const uint16_t packed[6] = {0xA123, 0xB456, 0xC789, 0x0FFF, 0xF000, 0x0001};
    uint16_t out[8] = {};
    UnpackThresholdMatrix(packed, 2, out);
    const uint16_t want[8] = {0x123, 0x456, 0x789, 0xCBA, 0xFFF, 0x000, 0x001, 0x0F0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

// The 257 by 257 cells are 66049, or 4096 times 16 plus 513, so an even spread gives 513 levels a
// seventeenth cell. The 367 by 179 matrix has 157 such levels.
TEST(ThresholdMatrix, EveryLevelSixteenOrSeventeenTimes) {
    for (const ThresholdMatrixData* m : {&ThresholdMatrixFor(720, 720), &ThresholdMatrixFor(1440, 720)}) {
        const std::vector<uint16_t> v = Unpack(*m);
        const size_t cells = static_cast<size_t>(m->width) * m->height;
        ASSERT_GE(v.size(), cells);
        std::vector<int> count(4096, 0);
        for (size_t i = 0; i < cells; ++i) {
            ASSERT_LT(v[i], 4096);
            ++count[v[i]];
        }
        for (int level = 0; level < 4096; ++level) {
            EXPECT_GE(count[level], 16) << m->width << " level " << level;
            EXPECT_LE(count[level], 17) << m->width << " level " << level;
        }
        // Groups hold four values, so the last one may reach past the cells: 16513 groups give
        // 66052 values for 66049 cells, and the three left over must be 0.
        for (size_t i = cells; i < v.size(); ++i) EXPECT_EQ(v[i], 0) << "padding " << i;
    }
}

// A stochastic screen spreads its lightest dots apart: at about 6 % coverage few dots touch another.
// White noise would give about four in ten; a matrix in raster order nearly all.
TEST(ThresholdMatrix, LightLevelsAreDispersed) {
    for (const ThresholdMatrixData* m : {&ThresholdMatrixFor(720, 720), &ThresholdMatrixFor(1440, 720)}) {
        const std::vector<uint16_t> v = Unpack(*m);
        const int w = m->width, h = m->height;
        // Wraps at the edges because the matrix is repeated as tiles; adding w or h first keeps -1
        // from giving a negative index. Thresholds below 256 out of 4096 are 6.25 % of the levels.
        auto on = [&](int x, int y) { return v[((y + h) % h) * w + (x + w) % w] < 256; };
        int dots = 0, touching = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!on(x, y)) continue;
                ++dots;
                if (on(x + 1, y) || on(x, y + 1) || on(x - 1, y) || on(x, y - 1)) ++touching;
            }
        EXPECT_GT(dots, 0);
        // Fewer than one dot in twenty may have a direct neighbour.
        EXPECT_LT(touching * 20, dots) << m->width;
    }
}

TEST(InitRaster, LoadsTheMatrixOfTheResolution) {
    coretest::Log log;
    auto prn = coretest::MakeDriver(log);
    auto h = std::make_unique<CHalftone>(prn.get());
    struct Case {
        int resX, resY, width, height;
    };
    for (const Case& c : {Case{1440, 720, 367, 179}, Case{720, 720, 257, 257}, Case{1440, 1440, 257, 257}}) {
        prn->printerResX = c.resX;
        prn->printerResY = c.resY;
        EXPECT_EQ(h->InitRaster(prn.get()), 0);  // a second call replaces the first matrix
        EXPECT_EQ(h->matrixWidth, c.width);
        EXPECT_EQ(h->matrixHeight, c.height);
        const std::vector<uint16_t> want = Unpack(ThresholdMatrixFor(c.resX, c.resY));
        ASSERT_NE(h->pThresholdMatrix, nullptr);
        // The comparison runs over whole groups, so the padding must have been loaded as well.
        EXPECT_TRUE(std::equal(want.begin(), want.end(), h->pThresholdMatrix));
    }
    prn->printerResY = 0;
    EXPECT_EQ(h->InitRaster(prn.get()), 0);
    EXPECT_EQ(h->matrixWidth, 257);
}

}  // namespace
