// The halftoner's droplet, black and curve builders: where the tables land and that a second build
// replaces (and frees) the first. Leaks show under the address sanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"

namespace {

// Copies the values out, so that a result can still be compared after the next build has freed the
// block it came from. It follows each pointer on its own and needs all of them to be set.
std::vector<uint16_t> Copy(uint16_t* const* set, int tables) {
    std::vector<uint16_t> v;
    for (int i = 0; i < tables; ++i) v.insert(v.end(), set[i], set[i] + 4096);
    return v;
}

TEST(DropletMembers, BuiltInSetsLandInTheirFields) {
    auto h = std::make_unique<CHalftone>(nullptr);
    h->InitDotLut();
    ASSERT_NE(h->pDotLuts[0], nullptr);
    EXPECT_EQ(h->pDotLuts[2] - h->pDotLuts[0], 8192);
    // The same value that the DotLutEnds test expects from ptDotLut at entry 1024, which ties
    // InitDotLut to that node table.
    EXPECT_EQ(h->pDotLuts[0][1024], 3248);
    EXPECT_EQ(h->pDotLuts[2][4095], 4095);
    const auto first = Copy(h->pDotLuts, 3);
    h->InitDotLutN();  // replaces the set (the first block is freed)
    EXPECT_NE(Copy(h->pDotLuts, 3), first);
    h->InitDotLutL();
    // Light tables are built twice in a row through two different methods, so the second call has
    // a block to replace.
    h->InitDotLutL2x1();
    ASSERT_NE(h->pDotLutsLight[2], nullptr);
    h->InitDotLut2();
    h->InitDotLut2x1();
    // The second curve of the 2x1 set holds zero through entry 2360, as in the ptDotLut2x1 check
    // of CurvesStartingLateHoldZero.
    for (int v = 0; v < 2361; ++v) ASSERT_EQ(h->pDotLuts2[1][v], 0);
    h->InitDotLut1440x1440();
    h->InitBlackLut();
    h->InitBlackLut();
    ASSERT_NE(h->pBlackLuts[1], nullptr);
    EXPECT_EQ(h->pBlackLuts[0][0], 0);
    EXPECT_EQ(h->pBlackLuts[0][4095], 4095);
    // The two black curves end at opposite limits: the first climbs from 0 to 4095, the second is
    // back at 0 for the highest input.
    EXPECT_EQ(h->pBlackLuts[1][4095], 0);
}

// Only 720 gives a different set among the three resolutions tried: 360 yields the same tables as
// 1440. Each result is copied before the next call replaces it.
TEST(DropletMembers, SE4800ByResolution) {
    auto h = std::make_unique<CHalftone>(nullptr);
    h->InitDotLut4800SE(720);
    const auto a = Copy(h->pDotLuts, 3);
    h->InitDotLut4800SE(1440);
    const auto b = Copy(h->pDotLuts, 3);
    h->InitDotLut4800SE(360);
    EXPECT_NE(a, b);
    EXPECT_EQ(Copy(h->pDotLuts, 3), b);
}

TEST(DropletMembers, CallerTables) {
    auto h = std::make_unique<CHalftone>(nullptr);
    // A rising line, a falling line and a curve that is flat up to x = 128. On the table scale 128
    // becomes entry (128 x 4095 + 127) / 255 = 2056, so entry 2000 of the third table is still 0,
    // and the first table maps 1000 to 1000.
    const tagPOINT nodes[3][10] = {
        {{0, 0}, {255, 255}}, {{0, 255}, {255, 0}}, {{0, 0}, {128, 0}, {255, 255}}};
    const int counts[3] = {2, 2, 3};
    h->InitTILLut(nodes, counts);
    h->InitTILLut(nodes, counts);
    EXPECT_EQ(h->pTILLuts[0][1000], 1000);
    EXPECT_EQ(h->pTILLuts[1][0], 4095);
    EXPECT_EQ(h->pTILLuts[2][2000], 0);
    h->InitBlackLut(nodes, counts);
    EXPECT_EQ(h->pBlackLuts[1][4095], 0);
    h->InitDotLut2(nodes, counts);
    EXPECT_EQ(h->pDotLuts2[0][77], 77);
    // With a third argument the tables go to the caller, who then has to free them; the member set
    // must keep its old block.
    uint16_t* mine[2] = {nullptr, nullptr};
    uint16_t* before = h->pDotLuts2[0];
    h->InitDotLut2(nodes, counts, mine);
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> owned(mine[0], FreeTableBlock);
    EXPECT_EQ(h->pDotLuts2[0], before);
    EXPECT_EQ(mine[1] - mine[0], 4096);
    EXPECT_EQ(mine[1][0], 4095);
}

TEST(DropletMembers, R2400CurvesReplaceTheCurveBlock) {
    auto h = std::make_unique<CHalftone>(nullptr);
    tagPOINT nodes[8][4] = {};
    for (int i = 0; i < 8; ++i) {
        nodes[i][0] = {0, 0};
        // Each curve passes a little higher than the one before: at x = 85 the values run from 60
        // to 67. This lets the last check tell curve 0 from curve 7 at entry Mul4095[85] = 1365.
        nodes[i][1] = {85, static_cast<int32_t>(60 + i)};
        nodes[i][2] = {170, static_cast<int32_t>(140 + i)};
        nodes[i][3] = {255, 255};
    }
    // Ten pointers lead into this block, but the new set has eight curves. Replacing the block
    // without clearing the last two would leave them dangling.
    h->inkCurveBlock.reset(AllocateTableBlock(10 * 4096));  // an earlier ten-curve block
    h->pInkCurves[0] = h->inkCurveBlock.get();
    for (int i = 1; i < 10; ++i) h->pInkCurves[i] = h->pInkCurves[0] + i * 4096;
    h->InitLinCurveR2400(nodes);
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(h->pInkCurves[i], nullptr);
        EXPECT_EQ(h->pInkCurves[i][4095], 4095);
    }
    EXPECT_EQ(h->pInkCurves[8], nullptr);  // nothing points into the freed block
    EXPECT_EQ(h->pInkCurves[9], nullptr);
    EXPECT_LT(h->pInkCurves[0][Mul4095[85]], h->pInkCurves[7][Mul4095[85]]);
}

TEST(DropletMembers, RandomArrayLeavesLevelZero) {
    auto h = std::make_unique<CHalftone>(nullptr);
    h->InitRandomArray();
    for (int j = 0; j < 9; ++j) EXPECT_EQ(h->randomArray[j], 0);
    // Nine values are stored per level, so level x 9 is the first of a row and + 8 the last. The
    // row ends are opposite in sign, and level 4095 goes back to zero.
    EXPECT_EQ(h->randomArray[128 * 9], -128);
    EXPECT_EQ(h->randomArray[4000 * 9 + 8], 576);
    EXPECT_EQ(h->randomArray[4095 * 9 + 8], 0);
}

}  // namespace
