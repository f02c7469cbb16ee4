/*
 * Checks how CDotLutEpson picks a droplet node set from model, resolution and version, and turns
 * it into three lookup tables of 4096 entries. SelectDotLutNodeSet is tried alone on a list of
 * cases, while the other tests run InitDotLut and look at table entries, pointer spacing or the
 * node lists left in xLists and yLists. The three tables share one block that starts at out[0], so
 * a test that gets tables frees out[0] once with FreeTableBlock and must not free out[1] or
 * out[2].
 */
#include "halftone/core/dot_lut.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/spline.h"

namespace {

// Owns one set of tables: block frees the memory, and out points into it. Moving a Built keeps out
// valid because the heap block itself stays where it is.
struct Built {
    unsigned short* out[3] = {nullptr, nullptr, nullptr};
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> block{nullptr, FreeTableBlock};
    // Reads all three tables in one run from out[0], which works only because they lie back to
    // back. It needs a combination that has a node set, since out[0] is null otherwise.
    std::vector<uint16_t> all() const { return std::vector<uint16_t>(out[0], out[0] + 3 * 4096); }
};

// The CDotLutEpson object dies on return but the tables live on, as the caller owns the block. For
// an unknown combination out[0] stays null and block is left empty.
Built Build(int model, int resX, int resY, int version) {
    Built b;
    CDotLutEpson lut(version);
    lut.InitDotLut(model, resX, resY, b.out);
    b.block.reset(b.out[0]);
    return b;
}

TEST(CDotLutEpson, SelectionRows) {
    struct Case {
        int model, resX, resY, version;
        char set;
        bool two;
    };
    // A set of '\0' means that no node set exists for the row. Model 150 shows why the version
    // matters: 720 x 720 gives B at version 200 but D at 201, and 2880 x 1440 has a set only at
    // 201. Model 191 at 1440 x 1440 reuses set C but is the one row that asks for two curves.
    const Case cases[] = {
        {146, 360, 360, -1, 'A', false},     {146, 720, 720, -1, 'B', false},
        {146, 1440, 1440, -1, 'C', false},   {146, 2880, 1440, -1, '\0', false},
        {147, 720, 1440, 1, 'B', false},     {198, 360, 720, 1, 'A', false},
        {199, 1440, 720, 1, 'C', false},     {3201, 720, 720, 1, 'B', false},
        {3204, 360, 360, 1, 'A', false},     {3207, 1440, 1440, 1, 'C', false},
        {150, 720, 720, 200, 'B', false},    {150, 1440, 1440, 1, 'C', false},
        {150, 360, 720, 201, 'A', false},    {150, 720, 720, 201, 'D', false},
        {150, 1440, 1440, 201, 'E', false},  {150, 2880, 1440, 201, 'E', false},
        {150, 2880, 1440, 200, '\0', false}, {191, 360, 720, 1, 'F', false},
        {191, 720, 720, 1, 'F', false},      {191, 1440, 720, 1, 'G', false},
        {191, 1440, 1440, 1, 'C', true},     {191, 2880, 1440, 1, '\0', false},
        {3228, 720, 720, 1, 'H', false},     {3229, 1440, 720, 1, 'H', false},
        {3228, 720, 1440, 1, '\0', false},   {135, 720, 720, 1, '\0', false},
    };
    for (const Case& c : cases) {
        const DotLutSelection s = SelectDotLutNodeSet(c.model, c.resX, c.resY, c.version);
        EXPECT_EQ(s.nodeSet, c.set) << c.model << " " << c.resX << "x" << c.resY << " v" << c.version;
        EXPECT_EQ(s.twoCurves, c.two) << c.model;
    }
}

TEST(CDotLutEpson, Model146At1440) {
    const Built b = Build(146, 1440, 1440, -1);
    ASSERT_NE(b.out[0], nullptr);
    EXPECT_EQ(b.out[1], b.out[0] + 4096);
    EXPECT_EQ(b.out[2], b.out[0] + 8192);
    // The small droplet stops just short of full scale: (254 x 4095 + 127) / 255 = 4079, where a
    // node value of 255 would give 4095.
    EXPECT_EQ(b.out[0][4095], Mul4095[254]);
    EXPECT_EQ(b.out[0][4095], 4079);
    for (int v = 0; v < 4096; ++v) ASSERT_EQ(b.out[2][v], 0) << v;
    EXPECT_EQ(b.out[1][4095], 4095);
}

TEST(CDotLutEpson, VersionChangesModel150) {
    EXPECT_NE(Build(150, 720, 720, 1).all(), Build(150, 720, 720, 201).all());
    const Built c = Build(150, 1440, 1440, 1);
    const Built e = Build(150, 1440, 1440, 201);
    EXPECT_NE(c.all(), e.all());
    EXPECT_EQ(c.all(), Build(146, 1440, 1440, -1).all());  // both set C
}

TEST(CDotLutEpson, Model191TwoCurvesLeavesZeroedLargeTable) {
    // Both builds start from set C, so the first two tables must agree entry for entry. The third
    // pointer must still be set and lead to zeros, so that code reading three tables finds valid
    // memory.
    const Built twoCurves = Build(191, 1440, 1440, 1);
    const Built setC = Build(146, 1440, 1440, 1);
    ASSERT_NE(twoCurves.out[2], nullptr);
    EXPECT_EQ(twoCurves.out[2], twoCurves.out[0] + 8192);
    EXPECT_TRUE(std::equal(twoCurves.out[0], twoCurves.out[0] + 2 * 4096, setC.out[0]));
    for (int v = 0; v < 4096; ++v) ASSERT_EQ(twoCurves.out[2][v], 0);
    // At 1440 x 720 the same model uses set G with all three curves, so here the large droplet
    // does reach a value above zero.
    const Built g = Build(191, 1440, 720, 1);
    EXPECT_GT(g.out[2][4095], 0);
}

TEST(CDotLutEpson, SetHHasTwelvePointLargeCurve) {
    // Built by hand instead of through Build, because the node lists are read from the lut object
    // after the call.
    CDotLutEpson lut(1);
    unsigned short* out[3] = {};
    lut.InitDotLut(3228, 720, 720, out);
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> b(out[0], FreeTableBlock);
    EXPECT_EQ(lut.xLists[2].size(), 12u);
    EXPECT_EQ(lut.yLists[2].size(), 12u);
    EXPECT_EQ(lut.xLists[1].size(), 10u);
    EXPECT_EQ(out[2][4095], 4095);
    // Mul4095[122] is (122 x 4095 + 127) / 255 = 1959, so this looks at entry 1958 and expects the
    // large droplet to be still at zero there.
    EXPECT_EQ(out[2][Mul4095[122] - 1], 0);
}

TEST(CDotLutEpson, UnknownCombinationLeavesOutUntouched) {
    // Three distinct addresses make any write to out visible, whether it stores null, a new block
    // or a swapped pointer. No block is built in these cases, so there is nothing to free.
    unsigned short marker[3] = {1, 2, 3};
    for (auto [model, rx, ry] : {std::tuple{135, 720, 720}, {3228, 720, 1440}, {3209, 720, 720}}) {
        unsigned short* out[3] = {&marker[0], &marker[1], &marker[2]};
        CDotLutEpson lut(1);
        lut.InitDotLut(model, rx, ry, out);
        EXPECT_EQ(out[0], &marker[0]);
        EXPECT_EQ(out[1], &marker[1]);
        EXPECT_EQ(out[2], &marker[2]);
        EXPECT_TRUE(lut.xLists[0].empty());
    }
}

}  // namespace

namespace {

// Node set B, written out by hand (x then y of each point, 0..255 scale).
const std::vector<std::vector<int>> kSetBX = {
    {0, 25, 62, 99, 255}, {0, 18, 25, 76, 102, 153, 178, 255}, {0, 128, 152, 178, 204, 229, 255}};
// Pairs with kSetBX index by index, so matching lists must have equal lengths: 5, 8 and 7 points.
const std::vector<std::vector<int>> kSetBY = {
    {0, 96, 212, 255, 255}, {0, 0, 0, 26, 86, 220, 244, 255}, {0, 0, 10, 55, 117, 184, 255}};

TEST(CDotLutEpson, Model146At720DpiBuildsNodeSetB) {
    CDotLutEpson lut(-1);
    unsigned short* out[3] = {};
    lut.InitDotLut(146, 720, 720, out);
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> block(out[0], FreeTableBlock);
    ASSERT_NE(out[0], nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lut.xLists[i], kSetBX[static_cast<size_t>(i)]) << "curve " << i;
        EXPECT_EQ(lut.yLists[i], kSetBY[static_cast<size_t>(i)]) << "curve " << i;
    }
    // The tables pass through the nodes on the 12-bit scale: x and y through Mul4095, so the
    // node (62, 212) of the small droplet is entry (62 x 4095 + 127) / 255 = 996 with the value
    // (212 x 4095 + 127) / 255 = 3404, and the medium droplet is 0 up to its node (25, 0), entry
    // (25 x 4095 + 127) / 255 = 401.
    EXPECT_EQ(out[0][996], 3404);
    EXPECT_EQ(out[0][4095], 4095);
    for (int v = 0; v <= 401; ++v) ASSERT_EQ(out[1][v], 0) << v;
    // Its node (76, 26): entry (76 x 4095 + 127) / 255 = 1220, value (26 x 4095 + 127) / 255 = 418.
    EXPECT_EQ(out[1][1220], 418);
    // The large droplet starts at its node (128, 0): entry (128 x 4095 + 127) / 255 = 2056.
    EXPECT_EQ(out[2][2056], 0);
    EXPECT_EQ(out[2][4095], 4095);
}

}  // namespace
