/*
 * Checks the built-in droplet node tables, the spline tables made from them, and the random
 * offsets kept for each of 4096 levels. Node tables are described by BuiltInTable entries, which
 * Build passes to BuildSplineTableSet; it returns one block and fills in a pointer per curve. The
 * first tests check the nodes themselves, since the later ones rely on counts and coordinates
 * being sound. Further tests feed hand-made nodes to BuildSplineTableSet and the vecInitDotLut
 * functions, including counts and lists that do not match.
 */
#include "halftone/core/droplet_nodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Describes a two-dimensional node array by its first point and its row length, so arrays with 8
// and 10 points per curve fit one type. Curve c starts at groups + c x groupLength, and counts[c]
// says how many of its points are used.
struct BuiltInTable {
    const char* name;
    const tagPOINT* groups;
    int groupLength;
    int curves;
    const int* counts;
};

// groupLength must equal the declared row length of the array, or every curve after the first
// would start at the wrong point. The two SE4800 tables share one list of counts, so their curves
// must keep equal numbers of points.
const BuiltInTable kTables[] = {
    {"ptDotLut", &ptDotLut[0][0], 8, 3, kPtDotLutCounts},
    {"ptDotLutN", &ptDotLutN[0][0], 8, 3, kPtDotLutNCounts},
    {"ptDotLutN2x1", &ptDotLutN2x1[0][0], 8, 3, kPtDotLutN2x1Counts},
    {"ptDotLutL2x1", &ptDotLutL2x1[0][0], 8, 3, kPtDotLutL2x1Counts},
    {"ptDotLutL", &ptDotLutL[0][0], 8, 3, kPtDotLutLCounts},
    {"ptDotLutg", &ptDotLutg[0][0], 8, 3, kPtDotLutgCounts},
    {"ptDotLutSE4800", &ptDotLutSE4800[0][0], 10, 3, kPtDotLutSE4800Counts},
    {"ptDotLutSE4800_1440", &ptDotLutSE4800_1440[0][0], 10, 3, kPtDotLutSE4800Counts},
    {"ptDotLut2", &ptDotLut2[0][0], 8, 2, kPtDotLut2Counts},
    {"ptDotLut2x1", &ptDotLut2x1[0][0], 8, 2, kPtDotLut2x1Counts},
    {"ptDotLut1440x1440", &ptDotLut1440x1440[0][0], 8, 2, kPtDotLut1440x1440Counts},
    {"ptDotBlackLut", &ptDotBlackLut[0][0], 10, 2, kPtDotBlackLutCounts},
};

// The pointers in t lead into block and stay valid when the set is moved. For a table with two
// curves t[2] remains null.
struct TableSet {
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> block{nullptr, FreeTableBlock};
    uint16_t* t[3] = {nullptr, nullptr, nullptr};
};

TableSet Build(const BuiltInTable& table) {
    TableSet set;
    set.block.reset(BuildSplineTableSet(table.groups, table.groupLength, table.counts, table.curves,
                                        table.curves, set.t));
    return set;
}

// The reference stays good because kTables is static. An unknown name throws, which fails the test
// instead of building from a wrong table.
const BuiltInTable& Find(const std::string& name) {
    for (const BuiltInTable& t : kTables)
        if (name == t.name) return t;
    throw std::runtime_error(name);
}

// Every counted curve: x rising strictly, coordinates on the 0..255 scale, filler (0,0) after the count.
TEST(DropletNodeTables, CountsMatchTheGroups) {
    for (const BuiltInTable& table : kTables) {
        for (int c = 0; c < table.curves; ++c) {
            const tagPOINT* g = table.groups + c * table.groupLength;
            ASSERT_LE(table.counts[c], table.groupLength) << table.name;
            for (int i = 0; i < table.counts[c]; ++i) {
                EXPECT_GE(g[i].x, 0) << table.name;
                EXPECT_LE(g[i].x, 255) << table.name;
                EXPECT_GE(g[i].y, 0) << table.name;
                EXPECT_LE(g[i].y, 255) << table.name;
                // A spline through the points needs distinct x values, as two equal ones would
                // give an interval of zero width.
                if (i > 0) {
                    EXPECT_LT(g[i - 1].x, g[i].x) << table.name << " curve " << c << " point " << i;
                }
            }
            for (int i = table.counts[c]; i < table.groupLength; ++i) {
                EXPECT_EQ(g[i].x, 0) << table.name << " curve " << c;
                EXPECT_EQ(g[i].y, 0) << table.name << " curve " << c;
            }
            // Two points are the least that span an interval.
            EXPECT_GE(table.counts[c], 2) << table.name;
        }
    }
}

// In this set the first two droplets start and end at 0, and only the third ends at full scale.
// The first one peaks early, holding 4095 over the 25 entries from 1424 to 1448, then falls to
// 2550 by entry 2048.
TEST(DropletTables, DotLutEnds) {
    const TableSet s = Build(Find("ptDotLut"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.t[i][0], 0) << i;
    EXPECT_EQ(s.t[0][4095], 0);
    EXPECT_EQ(s.t[1][4095], 0);
    EXPECT_EQ(s.t[2][4095], 4095);
    for (int v = 1424; v <= 1448; ++v) EXPECT_EQ(s.t[0][v], 4095) << v;
    EXPECT_EQ(s.t[0][1024], 3248);
    EXPECT_EQ(s.t[0][2048], 2550);
    for (int i = 1; i < 3; ++i) EXPECT_EQ(s.t[i] - s.t[0], i * 4096);
}

TEST(DropletTables, CurvesStartingLateHoldZero) {
    const TableSet g = Build(Find("ptDotLutg"));
    // The zeros must be exact up to the start of the curve. The check a few entries later shows
    // that it really rises there and is not simply empty.
    for (int v = 0; v < 1766; ++v) ASSERT_EQ(g.t[1][v], 0) << v;
    EXPECT_GT(g.t[1][1800], 0);
    const TableSet d = Build(Find("ptDotLut2x1"));
    for (int v = 0; v < 2361; ++v) ASSERT_EQ(d.t[1][v], 0) << v;
    EXPECT_GT(d.t[1][2400], 0);
}

TEST(DropletTables, SE4800ResolutionsDiffer) {
    const TableSet a = Build(Find("ptDotLutSE4800"));
    const TableSet b = Build(Find("ptDotLutSE4800_1440"));
    // Compares all three curves in one run, relying on the tables lying back to back from t[0].
    EXPECT_FALSE(std::equal(a.t[0], a.t[0] + 3 * 4096, b.t[0]));
}

TEST(DropletTables, AllEntriesOnTheScale) {
    for (const BuiltInTable& table : kTables) {
        const TableSet s = Build(table);
        // Entries are unsigned 16-bit, so this upper limit also catches a spline that dips below
        // zero: -1 would be stored as 65535.
        for (int c = 0; c < table.curves; ++c)
            for (int v = 0; v < 4096; ++v) ASSERT_LE(s.t[c][v], 4095) << table.name;
    }
}

TEST(DropletTables, CallerCountBeyondGroupStaysInGroup) {
    // Two groups of four; a count of 9 for the last group must not read past the table.
    const tagPOINT groups[2][4] = {{{0, 0}, {255, 255}}, {{0, 0}, {128, 64}, {255, 255}}};
    const int counts[2] = {2, 9};
    uint16_t* out[2] = {nullptr, nullptr};
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> block(
        BuildSplineTableSet(&groups[0][0], 4, counts, 2, 2, out), FreeTableBlock);
    EXPECT_EQ(out[0][100], 100);
    EXPECT_EQ(out[1][4095], 0);  // the (0,0) filler is taken as the last point, inside the group
}

TEST(EnhRandCurve, RowsAsTabled) {
    struct Row {
        int level;
        int values[9];
    };
    // The rows are spelled out because they follow no simple scaling and need not mirror: level 8
    // has -2 at index 2 but 3 at index 6. From level 64 to 4094 the samples are the same, and both
    // end levels are all zero.
    const Row rows[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, {-1, 0, 0, -1, 0, 0, 0, 1, 1}},
        {8, {-8, -4, -2, -2, 0, 2, 3, 4, 8}},
        {32, {-32, -21, -16, -8, 0, 8, 14, 21, 32}},
        {63, {-63, -47, -31, -16, 0, 16, 32, 47, 63}},
        {64, {-64, -48, -32, -16, 0, 16, 32, 48, 64}},
        {4094, {-64, -48, -32, -16, 0, 16, 32, 48, 64}},
        {4095, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows)
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(EnhRandCurve[r.level * 9 + j], r.values[j]) << r.level << "/" << j;
    // Below 64 the outer values equal the level itself with opposite signs, and the middle one is
    // 0.
    for (int level = 1; level < 64; ++level) {
        EXPECT_EQ(EnhRandCurve[level * 9], -level);
        EXPECT_EQ(EnhRandCurve[level * 9 + 4], 0);
        EXPECT_EQ(EnhRandCurve[level * 9 + 8], level);
    }
}

TEST(RandomArray, FactorsByLevel) {
    std::vector<int16_t> storage(4096 * 9, 0);
    storage[3] = 77;  // level 0 is not written
    FillRandomArray(storage.data());
    auto table = [&](int level) { return &storage[level * 9]; };
    struct Case {
        int level;
        int last;
    };
    // Each value is 64 times the factor of its level range, so 4000 has factor 9: 64 x 9 = 576.
    // Pairs such as 127 and 128, or 511 and 512, pin the range borders. The factor does not only
    // grow: it drops from 7 to 6 at 2244 and to 5 by 2372, then rises again.
    const Case cases[] = {{64, 64},    {127, 64},   {128, 128},  {511, 128},  {512, 192},  {1024, 256},
                          {1280, 320}, {1836, 448}, {2243, 448}, {2244, 384}, {2372, 320}, {3840, 448},
                          {3968, 576}, {4000, 576}, {4094, 576}, {4095, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(table(c.level)[8], c.last) << c.level;
        EXPECT_EQ(table(c.level)[0], -c.last) << c.level;
    }
    // The factor applies to the inner values too: the row of EnhRandCurve has -48 here, giving
    // -432.
    EXPECT_EQ(table(4000)[1], -48 * 9);
    EXPECT_EQ(table(0)[3], 77);
    EXPECT_EQ(table(5)[0], -5);
}

TEST(VecInitDotLut, ThreeAndTwoCurves) {
    std::vector<int> xs[3] = {{0, 255}, {0, 128, 255}, {0, 200, 255}};
    std::vector<int> ys[3] = {{0, 255}, {0, 64, 255}, {0, 0, 255}};
    uint16_t* three[3] = {nullptr, nullptr, nullptr};
    vecInitDotLut(xs, ys, three);
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> b3(three[0], FreeTableBlock);
    EXPECT_EQ(three[1], three[0] + 4096);
    EXPECT_EQ(three[2], three[0] + 8192);
    EXPECT_EQ(three[0][1000], 1000);
    EXPECT_EQ(three[2][4095], 4095);

    // The third pointer is a marker that is compared but never followed; it shows that
    // vecInitDotLut2 sets only two pointers.
    uint16_t* two[3] = {nullptr, nullptr, reinterpret_cast<uint16_t*>(0x1)};
    vecInitDotLut2(xs, ys, two);
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> b2(two[0], FreeTableBlock);
    EXPECT_EQ(two[2], reinterpret_cast<uint16_t*>(0x1));
    EXPECT_TRUE(std::equal(two[0], two[0] + 2 * 4096, three[0]));
    // The block still has room for a third table, reached here through two[0], and it must be
    // zeroed.
    for (int v = 0; v < 4096; ++v) ASSERT_EQ(two[0][8192 + v], 0) << v;
}

TEST(VecInitDotLut, ShortYListIsNotOverread) {
    // The first curve has three x values but only two y values. Only the range of the result is
    // checked, so no particular value is promised for the point without a y.
    std::vector<int> xs[3] = {{0, 100, 255}, {0, 255}, {0, 255}};
    std::vector<int> ys[3] = {{0, 255}, {0, 255}, {0, 255}};
    uint16_t* out[3] = {};
    vecInitDotLut(xs, ys, out);
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> b(out[0], FreeTableBlock);
    for (int v = 0; v < 4096; ++v) ASSERT_LE(out[0][v], 4095);
}

}  // namespace
