/*
 * Checks the linearization curves from the stored control points up to the finished lookup tables.
 * The table tests verify the points themselves, the InitCurve tests expand named tables or
 * hand-made rows into curves, and the SetupLinCurve tests go through the choice of a table by
 * model, resolution, colour mode, ink, dot size, curve count and version. Both build helpers
 * return a Curves object that owns the memory behind its pointers, so the pointers are good only
 * as long as that object lives.
 */
#include "halftone/core/lin_curve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "halftone/core/droplet_nodes.h"

namespace {

using LP = CLinCurve::LINPOINT;

// The 13 x positions are 0, 5, 10, 20 and so on to 90, 95 and 100 percent of full scale, rounded
// to the nearest integer with halves going up. On the 12-bit scale 10 percent is 409.5, stored as
// 410; kX16 and kX8 follow the same rule for 65535 and 255.
const int kX12[13] = {0, 205, 410, 819, 1229, 1638, 2048, 2457, 2867, 3276, 3686, 3890, 4095};
const int kX16[13] = {0, 3277, 6554, 13107, 19661, 26214, 32768, 39321, 45875, 52428, 58982, 62258, 65535};
// The 12-bit positions stretched to 16 bits, so their earlier rounding is carried along: 205 *
// 65535 / 4095 = 3280.75 gives 3281, where 5 percent taken directly from 65535 gives 3277. The two
// grids agree where the 12-bit value was exact, as at 819, which gives 13107 in both.
const int kX16V[13] = {0, 3281, 6562, 13107, 19669, 26214, 32776, 39321, 45883, 52428, 58990, 62254, 65535};
const int kX8[13] = {0, 13, 26, 51, 77, 102, 128, 153, 179, 204, 230, 242, 255};

// Result of one build: the curve pointers plus ownership of the block they point into. Moving the
// object keeps the pointers valid, because the block itself stays where it is.
struct Curves {
    // Starts out null, so an entry that is still null after a build is a curve that was not
    // written.
    unsigned short* out[CLinCurve::kMaxCurves] = {};
    std::unique_ptr<uint16_t[], void (*)(uint16_t*)> block{nullptr, FreeTableBlock};
    // Call this once after the build. The curves share one allocation that begins at the first
    // curve, so freeing out[0] releases the rest as well; if nothing was built, out[0] is null and
    // the deleter does not run.
    void own() { block.reset(out[0]); }
};

// Builds through the full selection path, so the number of curves written can differ from count
// when the chosen table forces its own. The result is checked with EXPECT because the fatal ASSERT
// macros can't be used in a function that returns a value.
Curves BuildFor(int model, int resX, int resY, int colourMode, int inkType, int dotSize, int count,
                int version = 1) {
    Curves c;
    CLinCurveEpson lc(version);
    EXPECT_EQ(lc.SetupLinCurve(model, resX, resY, colourMode, inkType, dotSize, 2, count, c.out, -1), 0);
    c.own();
    return c;
}

// Skips the selection and expands a table found by name. The size is the number of entries per
// curve: 4096 for 12-bit output, 65536 for 16-bit. eightBit is for tables whose points lie on the
// 0 to 255 scale.
Curves BuildTable(const char* name, int count, int size = 4096, bool eightBit = false) {
    const LinCurveTable* t = FindLinCurveTable(name);
    EXPECT_NE(t, nullptr) << name;
    Curves c;
    CLinCurve::BuildCurves(t->rows, t->rowCount, count, c.out, eightBit, size);
    c.own();
    return c;
}

// Tells which stored rows must have y equal to x at each point. The check goes one way: a row that
// gives false here is not required to differ from the identity. Row numbers count from 0, so row
// >= 4 leaves the first four rows as real curves.
bool IdentityRow(const std::string& name, int row) {
    auto is = [&](const char* n) { return name == n; };
    if (is("ptLinCurveEpsonLinear") || is("ptLinCurveEpsonLinear16") || is("ptLinCurveEpsonSPx880_SPT_Lin"))
        return true;
    if (is("ptLinCurveEpsonx900_720x360Matte") || is("ptLinCurveEpsonx900_720x360MatteOG")) return true;
    if (is("ptLinCurveEpsonSPx880_720x360")) return row >= 4;
    // Matched by substring, so this covers the whole group of tables with this text in their
    // names, whatever the resolution or dot suffix.
    if (name.find("GS6000") != std::string::npos) return row >= 6;
    if (is("ptLinCurveEpsonT3000_720x1440") || is("ptLinCurveEpsonLinear_S30600_720x720") ||
        is("ptLinCurveEpsonLinear_S30600_720x1440"))
        return row >= 4;
    if (is("ptLinCurveEpsonLinear_S30600_1440x1440")) return row >= 5;
    return false;
}

// Gives the x grid a row must use. The 8-bit and 12-bit scales have one grid each; on the 16-bit
// scale it depends on both the table and the row.
const int* ExpectedX(const LinCurveTable& t, int row) {
    if (t.scale == LinCurveScale::k8Bit) return kX8;
    if (t.scale == LinCurveScale::k12Bit) return kX12;
    const std::string name = t.name;
    // In these three tables the curved rows use the stretched grid and the identity rows after
    // them use the plain one. The row limits therefore have to agree with those in IdentityRow.
    const bool variant = (name == "ptLinCurveEpsonLinear_S30600_720x720" && row < 4) ||
                         (name == "ptLinCurveEpsonLinear_S30600_720x1440" && row < 4) ||
                         (name == "ptLinCurveEpsonLinear_S30600_1440x1440" && row < 5);
    return variant ? kX16V : kX16;
}

TEST(LinCurveTables, EveryRowHasTheFixedLayout) {
    EXPECT_EQ(kLinCurveTableCount, 68);
    std::set<std::string> names;
    int rows = 0;
    for (int k = 0; k < kLinCurveTableCount; ++k) {
        const LinCurveTable& t = kLinCurveTables[k];
        // Tables are looked up by name, so a second entry with the same name would make the lookup
        // ambiguous.
        EXPECT_TRUE(names.insert(t.name).second) << "duplicate " << t.name;
        EXPECT_TRUE(t.rowCount == 4 || t.rowCount == 8 || t.rowCount == 10) << t.name;
        rows += t.rowCount;
        const int top =
            t.scale == LinCurveScale::k16Bit ? 65535 : (t.scale == LinCurveScale::k8Bit ? 255 : 4095);
        for (int r = 0; r < t.rowCount; ++r) {
            const int* xs = ExpectedX(t, r);
            for (int j = 0; j < 13; ++j) {
                EXPECT_EQ(t.rows[r][j].x, xs[j]) << t.name << " row " << r << " point " << j;
                if (j > 0) {
                    // Strictly rising y, together with the first point at 0 and the last at full
                    // scale, also keeps the points between them inside the range.
                    EXPECT_GT(t.rows[r][j].y, t.rows[r][j - 1].y) << t.name << " row " << r << " point " << j;
                }
                if (IdentityRow(t.name, r)) {
                    EXPECT_EQ(t.rows[r][j].y, t.rows[r][j].x) << t.name << " row " << r;
                }
            }
            EXPECT_EQ(t.rows[r][0].y, 0) << t.name;
            EXPECT_EQ(t.rows[r][12].y, top) << t.name;
            // The entry after the 13 points carries x = -1, which marks the end of the row.
            EXPECT_EQ(t.rows[r][13].x, -1) << t.name << " row " << r;
        }
    }
    EXPECT_EQ(rows, 530);
}

TEST(LinCurveTables, QuotedRowsAreKept) {
    const int row3800[13] = {0, 39, 79, 166, 265, 378, 559, 836, 1181, 1725, 2576, 3233, 4095};
    const int rowX900[13] = {0, 45, 90, 194, 320, 477, 675, 975, 1423, 2031, 2910, 3470, 4095};
    const LinCurveTable* a = FindLinCurveTable("ptLinCurveEpson3800_1440x720");
    const LinCurveTable* b = FindLinCurveTable("ptLinCurveEpsonx900_720x720");
    ASSERT_TRUE(a && b);
    for (int j = 0; j < 13; ++j) {
        EXPECT_EQ(a->rows[0][j].y, row3800[j]);
        EXPECT_EQ(b->rows[0][j].y, rowX900[j]);
    }
}

TEST(InitCurve, IdentityTables) {
    const Curves c = BuildTable("ptLinCurveEpsonLinear", 10);
    for (int i = 0; i < 10; ++i)
        for (int v = 0; v < 4096; ++v) ASSERT_EQ(c.out[i][v], v) << i;
    const Curves c16 = BuildTable("ptLinCurveEpsonLinear16", 2, 65536);
    for (int v = 0; v < 65536; ++v) ASSERT_EQ(c16.out[1][v], v);
    // Neighbouring curves lie exactly one curve length apart in the same block, which is what lets
    // Curves free them through the first pointer.
    EXPECT_EQ(c16.out[1] - c16.out[0], 65536);
}

TEST(InitCurve, Row3800MatchesReference) {
    const Curves c = BuildTable("ptLinCurveEpson3800_1440x720", 1);
    // Some inputs fall between control points and show that the curve bends rather than joining
    // the points with straight lines. For 3000, a line from (2867, 1181) to (3276, 1725) would
    // give about 1358, but 1331 is expected. The input 2048 is a control point and returns its
    // stored y, 559.
    const std::pair<int, int> points[] = {{0, 0},       {100, 19},    {1024, 214}, {2048, 559},
                                          {3000, 1331}, {4000, 3675}, {4095, 4095}};
    for (auto [v, want] : points) EXPECT_EQ(c.out[0][v], want) << v;
    for (int v = 1; v < 4096; ++v) ASSERT_GE(c.out[0][v], c.out[0][v - 1]) << v;
}

TEST(InitCurve, EightBitScaleIsOneStepOffIdentity) {
    const Curves c = BuildTable("ptLinCurveEpsonSPx880_SPT_Lin", 4, 4096, true);
    int below = 0;
    for (int v = 0; v < 4096; ++v) {
        const int d = c.out[0][v] - v;
        ASSERT_TRUE(d == 0 || d == -1) << v << " " << d;
        if (d == -1) {
            EXPECT_GE(v, 3635);
            EXPECT_LE(v, 3653);
            ++below;
        }
    }
    // Together with the bounds above this fixes the exact set: 3635 to 3653 is 19 values, so each
    // of them comes out one too low and every other input maps to itself.
    EXPECT_EQ(below, 19);
}

TEST(InitCurve, RowsAreIndependentAndShortRowsKeepTheirPoints) {
    // Row 1 has other x than row 0; row 2 has fewer points than row 0 (marker at 3).
    LP rows[3][16] = {};
    const LP r0[] = {{0, 0}, {1000, 500}, {2000, 1500}, {4095, 4095}, {-1, -1}};
    const LP r1[] = {{0, 0}, {1500, 700}, {3000, 2500}, {4095, 4095}, {-1, -1}};
    // The pair (77, 77) stands behind the first marker and must not be used. With only the two end
    // points left, the row becomes a straight line, which is the identity checked at the end.
    const LP r2[] = {{0, 0}, {4095, 4095}, {-1, -1}, {77, 77}, {-1, -1}};
    std::memcpy(rows[0], r0, sizeof r0);
    std::memcpy(rows[1], r1, sizeof r1);
    std::memcpy(rows[2], r2, sizeof r2);
    Curves all;
    CLinCurveEpson lc(-1);
    lc.InitCurve(rows, 3, all.out, false);
    all.own();
    Curves alone;
    lc.InitCurve(&rows[1], 1, alone.out, false);
    alone.own();
    // Building row 1 by itself has to give the same curve as building it after row 0; a difference
    // would mean that x positions or other state leaked from one row into the next.
    EXPECT_TRUE(std::equal(all.out[1], all.out[1] + 4096, alone.out[0]));
    for (int v = 0; v < 4096; ++v) ASSERT_EQ(all.out[2][v], v);
}

TEST(SetupLinCurve, SelectionRows) {
    struct Case {
        int model, resX, resY, colourMode, inkType, dotSize, count, version;
        const char* table;
        // Number of curves the selection reports, which may be lower or higher than the count
        // passed in: model 198 turns 8 into 4, and model 148 at 720x720 turns 4 into 8.
        int curves;
    };
    // Several rows sit in pairs on both sides of a switch. Model 146 at 1440x1440 changes table
    // between versions 200 and 201, model 150 between 100 and 101. Ink types 59, 65 and 243 lead
    // to the matte tables where the model and resolution have one, and model 141 takes the SPT
    // tables for a count of 4 but not for 8. A null table means that no curve is to be built.
    const Case cases[] = {
        {135, 720, 720, 0, 0, 0, 8, 1, "ptLinCurveEpson3800_720x720", 8},
        {135, 720, 360, 0, 0, 0, 8, 1, "ptLinCurveEpson3800_720x360", 8},
        {135, 1440, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpson3800_1440x1440", 8},
        {135, 1440, 720, 0, 0, 0, 8, 1, "ptLinCurveEpson3800_1440x720", 8},
        {135, 2880, 2880, 0, 0, 0, 8, 1, "ptLinCurveEpson3800_2880x2880", 8},
        {135, 2880, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpson3800_2880x1440", 8},
        {135, 360, 360, 0, 0, 0, 8, 1, "ptLinCurveEpsonLinear", 8},
        {141, 720, 720, 0, 0, 0, 4, 1, "ptLinCurveEpsonSPx880_SPT_720x720", 4},
        {142, 720, 1440, 0, 0, 0, 4, 1, "ptLinCurveEpsonSPx880_SPT_720x360", 4},
        {143, 1440, 720, 0, 0, 0, 4, 1, "ptLinCurveEpsonSPx880_SPT_1440x720", 4},
        {180, 1440, 1440, 0, 0, 0, 4, 1, "ptLinCurveEpsonSPx880_SPT_1440x1440", 4},
        {181, 2880, 1440, 0, 0, 0, 4, 1, "ptLinCurveEpsonSPx880_SPT_Lin", 4},
        {182, 360, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonSPx880_720x360", 8},
        {141, 720, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonSPx880_720x720", 8},
        {141, 720, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonSPx880_720x360", 8},
        {141, 1440, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonSPx880_1440x1440", 8},
        {141, 1440, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonSPx880_1440x720", 8},
        {141, 2880, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonSPx880_2880x1440", 8},
        {141, 2880, 2880, 0, 0, 0, 8, 1, "ptLinCurveEpsonSPx880_2880x2880", 8},
        {141, 360, 360, 0, 0, 0, 8, 1, "ptLinCurveEpsonLinear", 8},
        {146, 2880, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonx900_2880x1440", 8},
        {147, 2880, 1440, 0, 243, 0, 8, 1, "ptLinCurveEpsonx900_2880x1440Matte", 8},
        {146, 1440, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonx900_1440x1440", 8},
        {146, 1440, 1440, 0, 0, 0, 8, 200, "ptLinCurveEpsonx900_1440x1440", 8},
        {146, 1440, 1440, 0, 0, 0, 8, 201, "ptLinCurveEpsonx900_1440x1440New", 8},
        {146, 1440, 1440, 0, 59, 0, 8, 201, "ptLinCurveEpsonx900_1440x1440Matte", 8},
        {3201, 720, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonx900_720x1440", 8},
        {3204, 720, 1440, 0, 65, 0, 8, 1, "ptLinCurveEpsonx900_720x1440Matte", 8},
        {3207, 720, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonx900_720x720", 8},
        {146, 720, 720, 0, 59, 0, 8, 1, "ptLinCurveEpsonx900_720x720Matte", 8},
        {146, 720, 360, 0, 0, 0, 8, 1, "ptLinCurveEpsonx900_720x360Matte", 8},
        {146, 2880, 1440, 31, 0, 0, 10, 1, "ptLinCurveEpsonx900_2880x1440OGcm", 10},
        {146, 2880, 1440, 31, 59, 0, 10, 1, "ptLinCurveEpsonx900_2880x1440MatteOG", 10},
        {146, 1440, 1440, 31, 0, 0, 10, 1, "ptLinCurveEpsonx900_1440x1440OGcm", 10},
        {146, 1440, 1440, 31, 243, 0, 10, 1, "ptLinCurveEpsonx900_1440x1440MatteOG", 10},
        {146, 720, 1440, 31, 0, 0, 10, 1, "ptLinCurveEpsonx900_720x1440OGcm", 10},
        {146, 720, 1440, 31, 65, 0, 10, 1, "ptLinCurveEpsonx900_720x1440MatteOG", 10},
        {146, 720, 720, 31, 0, 0, 10, 1, "ptLinCurveEpsonx900_720x720OGcm", 10},
        {146, 720, 720, 31, 59, 0, 10, 1, "ptLinCurveEpsonx900_720x720MatteOG", 10},
        {146, 720, 360, 31, 0, 0, 10, 1, "ptLinCurveEpsonx900_720x360MatteOG", 10},
        {148, 720, 720, 0, 0, 7, 4, 1, "ptLinCurveEpsonGS6000_720x720_Super", 8},
        {148, 720, 720, 0, 0, 3, 4, 1, "ptLinCurveEpsonGS6000_720x720_NormalL2", 8},
        {148, 720, 360, 0, 0, 0, 8, 1, "ptLinCurveEpsonGS6000_720x360FixedL", 8},
        {148, 1440, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonGS6000_1440x1440", 8},
        {148, 1440, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonGS6000_1440x720_60Pro", 8},
        {148, 540, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonGS6000_540x720_Normal", 8},
        {148, 2880, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonLinear", 8},
        {150, 1440, 1440, 0, 0, 0, 8, 100, "ptLinCurveEpsonWT7900_1440x1440", 8},
        {150, 1440, 1440, 0, 0, 0, 8, 101, "ptLinCurveEpsonWT7900_1440x1440New", 8},
        {150, 1440, 1440, 42, 0, 0, 8, 101, "ptLinCurveEpsonWT7900_1440x1440OG", 8},
        {150, 720, 1440, 42, 0, 0, 8, 1, "ptLinCurveEpsonWT7900_720x1440OG", 8},
        {150, 720, 1440, 33, 0, 0, 8, 1, "ptLinCurveEpsonWT7900_720x1440", 8},
        {150, 720, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonx900_720x720", 8},
        {150, 720, 360, 0, 0, 0, 8, 1, nullptr, 0},
        {154, 1440, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpson3880_1440x1440", 8},
        {191, 1440, 1440, 0, 59, 0, 8, 1, "ptLinCurveEpson3880_1440x1440Matte", 8},
        {154, 1440, 720, 0, 0, 0, 8, 1, "ptLinCurveEpson3880_1440x720", 8},
        {191, 1440, 720, 0, 65, 0, 8, 1, "ptLinCurveEpson3880_1440x720Matte", 8},
        {154, 2880, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpson3880_2880x1440", 8},
        {154, 2880, 1440, 0, 243, 0, 8, 1, "ptLinCurveEpson3880_2880x1440Matte", 8},
        {154, 720, 720, 0, 0, 0, 8, 1, "ptLinCurveEpson3880_720x720", 8},
        {154, 720, 720, 0, 59, 0, 8, 1, "ptLinCurveEpson3880_720x720Matte", 8},
        {154, 720, 360, 0, 59, 0, 8, 1, "ptLinCurveEpson3880_720x360", 8},
        {154, 360, 360, 0, 0, 0, 8, 1, "ptLinCurveEpsonLinear", 8},
        {198, 720, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonx700_720x1440", 4},
        {199, 720, 1440, 0, 59, 0, 8, 1, "ptLinCurveEpsonx700_720x1440Matte", 4},
        {198, 720, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonx700_720x720", 4},
        {198, 720, 720, 0, 65, 0, 8, 1, "ptLinCurveEpsonx700_720x720Matte", 4},
        {198, 1440, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonx700_1440x1440", 4},
        {198, 1440, 720, 0, 243, 0, 8, 1, "ptLinCurveEpsonx700_1440x1440Matte", 4},
        {198, 2880, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonLinear", 4},
        {3209, 720, 720, 4, 0, 0, 4, 1, "ptLinCurveEpsonLinear_S30600_720x720", 4},
        {3212, 720, 1440, 4, 0, 0, 5, 1, "ptLinCurveEpsonLinear_S30600_720x1440", 5},
        {3209, 1440, 1440, 4, 0, 0, 4, 1, "ptLinCurveEpsonLinear_S30600_1440x1440", 4},
        {3209, 360, 720, 4, 0, 0, 4, 1, "ptLinCurveEpsonLinear16", 4},
        {3209, 2880, 1440, 4, 0, 0, 4, 1, nullptr, 0},
        {3228, 720, 1440, 0, 0, 0, 8, 1, "ptLinCurveEpsonT3000_720x1440", 4},
        {3229, 1440, 720, 0, 0, 0, 10, 1, "ptLinCurveEpsonT3000_720x1440", 4},
        {160, 1440, 720, 0, 0, 0, 8, 1, "ptLinCurveEpsonLinear", 4},
    };
    for (const Case& c : cases) {
        const LinCurveChoice got =
            SelectLinCurve(c.model, c.resX, c.resY, c.colourMode, c.inkType, c.dotSize, c.count, c.version);
        const std::string where = std::to_string(c.model) + " " + std::to_string(c.resX) + "x" +
                                  std::to_string(c.resY) + " cm" + std::to_string(c.colourMode) + " ink" +
                                  std::to_string(c.inkType) + " v" + std::to_string(c.version);
        if (c.table == nullptr) {
            EXPECT_EQ(got.table, nullptr) << where;
            EXPECT_EQ(got.builder, LinCurveBuilder::kNone) << where;
            continue;
        }
        ASSERT_NE(got.table, nullptr) << where;
        EXPECT_STREQ(got.table, c.table) << where;
        EXPECT_EQ(got.curves, c.curves) << where;
        // The selection returns only a name, so a misspelt one would show up only when the table
        // is fetched.
        EXPECT_NE(FindLinCurveTable(got.table), nullptr) << where;
    }
    // The builder has to suit the scale of the table, so one case is checked for each of the four
    // kinds.
    EXPECT_EQ(SelectLinCurve(146, 720, 720, 31, 0, 0, 10, 1).builder, LinCurveBuilder::kInitCurveOG);
    EXPECT_EQ(SelectLinCurve(3209, 720, 720, 4, 0, 0, 4, 1).builder, LinCurveBuilder::kInitCurve16);
    EXPECT_EQ(SelectLinCurve(141, 2880, 1440, 0, 0, 0, 4, 1).builder, LinCurveBuilder::kInitCurve8Bit);
    EXPECT_EQ(SelectLinCurve(135, 720, 720, 0, 0, 0, 8, 1).builder, LinCurveBuilder::kInitCurve);
}

TEST(SetupLinCurve, ForcedCountsAndIdentityCurves) {
    // Eight curves are requested but this model gets four, so index 3 is the last one filled.
    const Curves x700 = BuildFor(198, 720, 720, 0, 0, 0, 8);
    EXPECT_NE(x700.out[3], nullptr);
    EXPECT_EQ(x700.out[4], nullptr);
    // The opposite case: four are requested and eight are written, so a caller's array must have
    // room for the forced count and not just for its own.
    const Curves gs = BuildFor(148, 720, 720, 0, 0, 0, 4);
    EXPECT_NE(gs.out[7], nullptr);
    EXPECT_EQ(gs.out[8], nullptr);
    // This choice leads to the 720x360 MatteOG table, whose rows are listed as identity in
    // IdentityRow.
    const Curves og = BuildFor(146, 720, 360, 31, 0, 0, 10);
    for (int i = 0; i < 10; ++i)
        for (int v = 0; v < 4096; ++v) ASSERT_EQ(og.out[i][v], v) << i;
}

TEST(SetupLinCurve, CallerCountAboveTableRowsGetsIdentityCurves) {
    // Ten curves against an eight-row table: no curve is read from past the table, none is null.
    const Curves c = BuildFor(135, 1440, 720, 0, 0, 0, 10);
    const Curves eight = BuildTable("ptLinCurveEpson3800_1440x720", 8);
    // The first eight curves must match a build with exactly eight, so asking for more does not
    // change those backed by table rows.
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::equal(c.out[i], c.out[i] + 4096, eight.out[i])) << i;
    for (int i = 8; i < 10; ++i) {
        ASSERT_NE(c.out[i], nullptr);
        for (int v = 0; v < 4096; ++v) ASSERT_EQ(c.out[i][v], v) << i;
    }
    EXPECT_EQ(c.out[10], nullptr);
    EXPECT_EQ(c.out[0][2048], 559);
}

TEST(SetupLinCurve, NothingBuiltLeavesOutUntouched) {
    unsigned short marker = 5;
    // Neither combination has a table, which is the null case of the selection.
    for (auto [model, rx, ry] : {std::tuple{150, 720, 360}, {3209, 2880, 1440}}) {
        unsigned short* out[CLinCurve::kMaxCurves];
        for (auto& p : out) p = &marker;
        CLinCurveEpson lc(1);
        // The return value is 0 here as well as after a successful build, so it can't tell a
        // caller whether curves exist. Clearing the array first and testing the pointers
        // afterwards does, because the old values stay in place.
        EXPECT_EQ(lc.SetupLinCurve(model, rx, ry, 0, 0, 0, 2, 4, out, -1), 0);
        for (auto* p : out) EXPECT_EQ(p, &marker);
    }
}

TEST(SetupLinCurve, SixteenBitCurvesSpanTheScale) {
    // Five curves take in rows 0 to 3, which use the stretched x grid, and row 4, which uses the
    // plain one.
    const Curves c = BuildFor(3209, 720, 720, 4, 0, 0, 5);
    EXPECT_EQ(c.out[1] - c.out[0], 65536);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.out[i][0], 0);
        EXPECT_EQ(c.out[i][65535], 65535);
        // The index is an int because a 16-bit counter would wrap to 0 after 65535 and the loop
        // would not end.
        for (int v = 1; v < 65536; ++v) ASSERT_GE(c.out[i][v], c.out[i][v - 1]) << i << " " << v;
    }
    for (int v = 0; v < 65536; ++v) ASSERT_EQ(c.out[4][v], v);  // row 4 is the identity
}

}  // namespace
