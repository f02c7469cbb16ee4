// Droplet curves of the planar halftoner: the spline, the curve builder and the 16-bit droplet
// tables, against the reference values worked out for the built-in droplet sets.
#include <gtest/gtest.h>

#include <cmath>

#include "halftone/screening/planar/build_dot_lut.h"
#include "halftone/screening/planar/dot_lut16.h"
#include "halftone/screening/planar/spline_dot.h"

namespace {

// Serves both as the highest level, which is the last index of a 65536-entry curve, and as a full
// droplet share. That is why loops over levels run to j <= M, inclusive.
constexpr int M = 65535;

// Filling with 0xBEEF rather than zero makes an entry the spline never wrote stand out; the
// refusal test below relies on this to see that a curve was left alone.
std::vector<uint16_t> Curve16() {
    return std::vector<uint16_t>(65536, 0xBEEF);
}

}  // namespace

TEST(SplineDot, IdentityAndPointsOnTheCurve) {
    CSplineDot spline;
    std::vector<uint16_t> out = Curve16();
    // Two points give a straight line, so with both ends on the diagonal each level must map to
    // itself exactly, with no rounding drift anywhere along the table.
    ASSERT_EQ(spline.Calc16Bit({{0, 0}, {M, M}}, out.data()), 1);
    for (int j = 0; j <= M; ++j) ASSERT_EQ(out[size_t(j)], j);
    const std::vector<SPPOINT> pts = {
        {1000, 3000}, {9000, 20000}, {20000, 30000}, {40000, 52000}, {60000, 64000}};
    // The curve has to pass through the given points themselves, not merely near them. The list
    // starts at 1000 and ends at 60000, so it also covers the levels outside the points, which
    // hold the nearest end's value.
    ASSERT_EQ(spline.Calc16Bit(pts, out.data()), 1);
    for (const SPPOINT& p : pts) EXPECT_EQ(out[size_t(p.x)], p.y) << p.x;
    for (int j = 0; j < 1000; ++j) ASSERT_EQ(out[size_t(j)], 3000);  // flat before the first point
    for (int j = 60000; j <= M; ++j) ASSERT_EQ(out[size_t(j)], 64000);
}

TEST(SplineDot, TwelveBitFirstPointAndOvershootClamp) {
    CSplineDot spline;
    std::vector<uint16_t> out(4096, 0);
    // The single segment rises 4055 over 3595 levels, about 1.128 a level. Entry 501 is therefore
    // 41.1, stored as 41, while the entries up to the first point stay at 40.
    ASSERT_EQ(spline.Calc12Bit({{500, 40}, {4095, 4095}}, out.data()), 1);
    for (int j = 0; j <= 500; ++j) EXPECT_EQ(out[size_t(j)], 40);
    EXPECT_EQ(out[501], 41);
    EXPECT_EQ(out[4095], 4095);
    // A steep rise to M then flat: the spline overshoots above M and is clamped there.
    std::vector<uint16_t> big = Curve16();
    ASSERT_EQ(spline.Calc16Bit({{0, 0}, {2000, M}, {M, M}}, big.data()), 1);
    for (int j = 2000; j <= M; ++j) ASSERT_EQ(big[size_t(j)], M) << j;
}

TEST(SplineDot, RefusedListsLeaveTheCurveUntouched) {
    CSplineDot spline;
    std::vector<SPPOINT> tooMany;
    // With x = 600 k the 102nd point lies at 60600, still below M, and both coordinates rise
    // steadily. The count is thus the one reason left to refuse this list.
    for (int k = 0; k < 102; ++k) tooMany.push_back({k * 600, k * 600});
    std::vector<SPPOINT> most(tooMany.begin(), tooMany.begin() + 101);
    const std::vector<std::vector<SPPOINT>> refused = {
        {{0, 0}},                                // one point
        {{0, 0}, {100, M + 1}},                  // y above M
        {{-1, 0}, {M, M}},                       // x below 0
        {{0, 0}, {M + 1, M}},                    // x above M
        {{0, 0}, {500, 10}, {500, 20}, {M, M}},  // equal x: a zero interval
        {{0, 0}, {700, 10}, {500, 20}, {M, M}},  // decreasing x
        tooMany,                                 // more points than the arrays hold
    };
    for (const auto& pts : refused) {
        // A fresh curve for each list, so that an entry written by one case cannot hide behind
        // another. The first and last entries are looked at because accepted lists fill the flat
        // parts at both ends too.
        std::vector<uint16_t> out = Curve16();
        EXPECT_EQ(spline.Calc16Bit(pts, out.data()), 0) << pts.size();
        EXPECT_EQ(out[0], 0xBEEF);
        EXPECT_EQ(out[M], 0xBEEF);
    }
    std::vector<uint16_t> out = Curve16();
    ASSERT_EQ(spline.Calc16Bit(most, out.data()), 1);  // 101 points fit
    // The points lie on y = x, so the expected value at each of these x is the index itself.
    for (int j : {0, 600, 30000, 60000}) EXPECT_EQ(out[size_t(j)], j);
}

namespace {

// Expected results for one droplet set. Sizes run from smallest to largest, relative to the
// largest, and transitions are percentages. Transitions, linearEnds and knees have one entry fewer
// than sizes, since the largest droplet has none; at16384 and at32768 hold one value per curve at
// that level.
struct Reference {
    std::vector<double> sizes;
    std::vector<double> transitions;
    std::vector<int> linearEnds;
    std::vector<int> knees;
    std::vector<int> at16384;
    std::vector<int> at32768;
    int lastFirstNonZero;  // -1: not checked
};

// The four built-in droplet sets, relative sizes divided in double.
const Reference kReferences[] = {
    {{4.2 / 12.3, 1.0}, {25}, {16782}, {35055}, {48029, 0}, {65503, 15794}, -1},
    {{3.8 / 11.0, 1.0}, {25}, {16974}, {35473}, {47488, 0}, {65484, 15501}, -1},
    {{4.2 / 18.8, 12.3 / 18.8, 1.0},
     {25, 45},
     {10980, 23582},
     {23366, 64351},
     {62600, 5567, 1},
     {65535, 39038, 3782},
     5466},
    {{3.8 / 17.0, 11.0 / 17.0, 1.0},
     {25, 45},
     {10984, 23322},
     {23385, 63647},
     {62585, 5653, 1},
     {65535, 39449, 3998},
     5461},
};

// The knee is the next-to-last spline point; the last is the curve's end. The list needs at least
// two points, otherwise the unsigned index wraps. The largest droplet's list holds a single point,
// so callers stop at k + 1 < n.
int KneeOf(const std::vector<SPPOINT>& pts) {
    return pts[pts.size() - 2].x;
}

}  // namespace

TEST(BuildDotLut, BuiltInSetsGiveTheReferenceCurves) {
    for (const Reference& ref : kReferences) {
        SCOPED_TRACE(testing::Message() << ref.sizes.size() << " sizes, first " << ref.sizes[0]);
        CBuildDotLut b(16);
        b.SetDotSizes(ref.sizes);
        b.SetTransitionPoints(ref.transitions);
        ASSERT_TRUE(b.CalcDotLut());
        const int n = int(ref.sizes.size());
        EXPECT_EQ(b.LinearEnds(), ref.linearEnds);
        for (int k = 0; k + 1 < n; ++k)
            EXPECT_EQ(KneeOf(b.SplinePoints()[size_t(k)]), ref.knees[size_t(k)]) << k;
        EXPECT_EQ(b.SplinePoints()[size_t(n - 1)].size(), 1u);  // the last curve has no points
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(b.Curve(k)[16384], ref.at16384[size_t(k)]) << k;
            EXPECT_EQ(b.Curve(k)[32768], ref.at32768[size_t(k)]) << k;
            EXPECT_EQ(b.Curve(k)[0], 0);
            EXPECT_EQ(b.Curve(k)[M], M);
        }
        // From its knee upward a curve stays at full. A single dip after the knee would fail here,
        // even where the two sampled levels above still matched.
        for (int k = 0; k + 1 < n; ++k)
            for (int i = ref.knees[size_t(k)]; i <= M; ++i)
                ASSERT_EQ(b.Curve(k)[size_t(i)], M) << k << " " << i;
        // Where the largest droplet is used the ink balances the level.
        const std::vector<uint16_t>& last = b.Curve(n - 1);
        // Curves are cumulative: curve k minus curve k + 1 is the share printed at size k, and the
        // largest size keeps its whole curve. For the first set at level 32768 this gives (65503 -
        // 15794) x 4.2 / 12.3 + 15794 = 32767.8.
        for (int i = 0; i <= M; ++i) {
            if (last[size_t(i)] == 0) continue;
            double ink = 0;
            for (int k = 0; k < n; ++k)
                ink += (int(b.Curve(k)[size_t(i)]) - (k + 1 < n ? int(b.Curve(k + 1)[size_t(i)]) : 0)) *
                       ref.sizes[size_t(k)];
            // The allowance is the rounding of the last curve. One unit more there adds 1 of ink
            // and takes the next smaller size's ink away, so half a unit shifts the sum by 0.5 x
            // (1 - that size), about 0.33 for the first set. The 1e-9 covers floating-point error.
            ASSERT_LE(std::fabs(ink - i), 0.5 * (1 - ref.sizes[size_t(n - 2)]) + 1e-9) << i;
        }
        if (ref.lastFirstNonZero >= 0) {
            int first = -1;
            for (int i = 0; i <= M && first < 0; ++i)
                if (last[size_t(i)] != 0) first = i;
            EXPECT_EQ(first, ref.lastFirstNonZero);
        }
    }
}

TEST(BuildDotLut, TwoSizesStraightSectionAndCurveOneStart) {
    CBuildDotLut b(16);
    b.SetDotSizes({4.2 / 12.3, 1.0});
    b.SetTransitionPoints({25});
    ASSERT_TRUE(b.CalcDotLut());
    const std::vector<SPPOINT>& p = b.SplinePoints()[0];
    ASSERT_EQ(p.size(), 9u);  // (0,0), six straight points, knee, end
    // On the straight section the smallest droplet carries the level alone, so its share is the
    // level divided by its relative size: 2797 x 12.3 / 4.2 = 8191.2, cut to 8191. The sixth point
    // follows the same rule: 16782 gives 49147.
    EXPECT_EQ(p[1].x, 2797);
    EXPECT_EQ(p[1].y, 8191);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(p[size_t(k)].x, 2797 * k);
    EXPECT_EQ(p[6].y, 49147);
    // The large droplet must stay out until the small one's straight section ends at 6 x 2797 =
    // 16782, or the level would be inked twice.
    for (int i = 0; i < 16782; ++i) ASSERT_EQ(b.Curve(1)[size_t(i)], 0) << i;
}

TEST(BuildDotLut, ThreeSizesCurveOneRecordsItsStraightEnd) {
    CBuildDotLut b(16);
    b.SetDotSizes({4.2 / 18.8, 12.3 / 18.8, 1.0});
    b.SetTransitionPoints({25, 45});
    ASSERT_TRUE(b.CalcDotLut());
    const std::vector<SPPOINT>& p = b.SplinePoints()[1];
    // Curve 1 starts from zero exactly where curve 0's straight section ends, so the two meet
    // without a gap.
    EXPECT_EQ(p[1].x, 10980);
    EXPECT_EQ(p[1].y, 0);
    // The recorded end is M x 12.3 / 18.8 x 0.55 = 23582.1, cut to 23582. The last point laid
    // falls 2 short of it, so the two numbers are not interchangeable.
    EXPECT_EQ(p[p.size() - 3].x, 23580);  // the last straight point; 23582 is recorded
    EXPECT_EQ(b.LinearEnds()[1], 23582);
}

TEST(BuildDotLut, SixSizesUseTheUpperCurveSteps) {
    CBuildDotLut b(16);
    b.SetDotSizes({0.1, 0.2, 0.35, 0.5, 0.7, 1.0});
    b.SetTransitionPoints({25, 30, 35, 40, 45});
    ASSERT_TRUE(b.CalcDotLut());
    EXPECT_EQ(KneeOf(b.SplinePoints()[3]), 58980);
    // A knee can lie right under the top: 65533 leaves two levels above it, and the curve must
    // still end at M.
    EXPECT_EQ(KneeOf(b.SplinePoints()[4]), 65533);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(b.Curve(k)[0], 0);
        EXPECT_EQ(b.Curve(k)[M], M);
    }
}

TEST(BuildDotLut, CountsOutsideTwoToSevenBuildNothingAndShortTransitionsFail) {
    uint16_t* out[8] = {};
    // Here CalcDotLut answers true although there is nothing to hand out, so its result alone does
    // not mean curves exist; GetCurves is what tells. The transition lists are longer than needed,
    // which rules them out as the cause.
    for (int n : {1, 8}) {
        CBuildDotLut b(16);
        b.SetDotSizes(std::vector<double>(size_t(n), 1.0));
        b.SetTransitionPoints(std::vector<double>(size_t(n), 25));
        EXPECT_TRUE(b.CalcDotLut());
        EXPECT_FALSE(b.GetCurves(out));
    }
    CBuildDotLut shortList(16);
    shortList.SetDotSizes({0.2, 0.6, 1.0});
    shortList.SetTransitionPoints({25});  // two needed
    EXPECT_FALSE(shortList.CalcDotLut());
    EXPECT_FALSE(shortList.GetCurves(out));
}

TEST(BuildDotLut, ImpossibleInputsEndTheBuild) {
    // Curve 1's straight points below 0 (the smaller droplet already delivers more ink than the
    // level there) or above M: the spline refuses every list, so the knee search must stop on its
    // own and fail the build. A straight section with no room at all lays no points and builds.
    struct Case {
        std::vector<double> sizes, transitions;
        bool builds;
    };
    const Case cases[] = {
        {{0.8, 0.95, 1.0}, {60, 40}, false},
        {{0.7, 0.85, 1.0}, {30, 5}, false},
        {{0.5, 0.52, 1.0}, {10, 50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizes[0] << " " << c.sizes[1]);
        CBuildDotLut b(16);
        b.SetDotSizes(c.sizes);
        b.SetTransitionPoints(c.transitions);
        EXPECT_EQ(b.CalcDotLut(), c.builds);
        uint16_t* out[3] = {};
        ASSERT_EQ(b.GetCurves(out), c.builds);
        if (!c.builds) continue;
        // Curve 0's straight section ends near M x 0.5 x 0.9 = 29490, but curve 1's is to end at M
        // x 0.26 = 17039, which is lower. No straight points fit between, leaving the four points
        // checked next.
        EXPECT_EQ(b.LinearEnds()[1], int(M * (0.52 - 0.52 * 50 / 100)));
        EXPECT_EQ(b.SplinePoints()[1].size(), 4u);  // (0,0), (e,0), knee, end
        for (int k = 0; k < 3; ++k) EXPECT_EQ(out[k][M], M);
        // The curves handed out belong to the caller and are released together through the first
        // pointer.
        delete[] out[0];
    }
}

TEST(DotLut16, SetsByModelAndResolution) {
    struct Case {
        int model, xres, yres;
        std::vector<size_t> curvesPerSet;
    };
    const Case cases[] = {
        {3209, 1440, 720, {2}},   {3209, 1440, 1440, {2}},   {3209, 720, 1440, {2}},   {3209, 720, 720, {3}},
        {3212, 720, 720, {3, 3}}, {3212, 1440, 720, {2, 2}}, {3212, 360, 360, {2, 2}}, {3210, 720, 720, {}},
    };
    for (const Case& c : cases) {
        const std::vector<DropletSizeSet> sets = DropletSizeSetsFor(c.model, c.xres, c.yres);
        ASSERT_EQ(sets.size(), c.curvesPerSet.size()) << c.model << " " << c.xres << "x" << c.yres;
        for (size_t s = 0; s < sets.size(); ++s) {
            EXPECT_EQ(sets[s].sizes.size(), c.curvesPerSet[s]);
            // A transition belongs to a pair of neighbouring sizes, hence one fewer than the
            // sizes.
            EXPECT_EQ(sets[s].transitions.size(), c.curvesPerSet[s] - 1);
        }
    }
    CDotLutEpson16 tables(-1);
    std::vector<DropletCurveSet> none;
    // A model without droplet sets gives 0 and an empty list, distinct from the -1 of a failed
    // build.
    EXPECT_EQ(tables.InitDotLut(3210, 720, 720, none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(DotLut16, ModelTablesReproduceTheReferenceCurves) {
    // 3212 at 720 x 720: the two three-size sets; at 1440 the two two-size sets.
    struct Run {
        int xres;
        int first, second;  // rows of kReferences
    };
    for (const Run& run : {Run{720, 2, 3}, Run{1440, 0, 1}}) {
        CDotLutEpson16 tables(-1);
        std::vector<DropletCurveSet> sets;
        // The return value is the number of droplet sizes, not the number of sets, which is two in
        // both runs.
        EXPECT_EQ(tables.InitDotLut(3212, run.xres, 720, sets), run.xres == 720 ? 3 : 2);
        ASSERT_EQ(sets.size(), 2u);
        for (int s = 0; s < 2; ++s) {
            const Reference& ref = kReferences[s == 0 ? run.first : run.second];
            ASSERT_EQ(sets[size_t(s)].curves.size(), ref.sizes.size());
            EXPECT_EQ(sets[size_t(s)].curves[0], sets[size_t(s)].block.get());
            for (size_t k = 0; k < ref.sizes.size(); ++k) {
                // The curve pointers lead into the one block the set owns, 65536 entries apart, so
                // they are good only as long as that block lives.
                EXPECT_EQ(sets[size_t(s)].curves[k], sets[size_t(s)].block.get() + k * 65536);
                EXPECT_EQ(sets[size_t(s)].curves[k][16384], ref.at16384[k]) << s << " " << k;
                EXPECT_EQ(sets[size_t(s)].curves[k][32768], ref.at32768[k]) << s << " " << k;
            }
        }
    }
}

TEST(DotLut16, FailedBuildsKeepTheirZeroedCurves) {
    CDotLutEpson16 tables(-1);
    DropletCurveSet one;
    // One size is too few to build, yet a curve is still allocated and stays zero. Callers must go
    // by the -1, since a filled curves list does not show success.
    EXPECT_EQ(tables.vecInitDotLut(one, {1.0}, {}), -1);
    ASSERT_EQ(one.curves.size(), 1u);
    EXPECT_EQ(one.curves[0][M], 0);
    DropletCurveSet eight;
    EXPECT_EQ(tables.vecInitDotLut(eight, std::vector<double>(8, 1.0), std::vector<double>(7, 25)), -1);
    EXPECT_EQ(eight.curves.size(), 8u);
    DropletCurveSet none;
    EXPECT_EQ(tables.vecInitDotLut(none, {}, {}), -1);
    EXPECT_TRUE(none.curves.empty());
    // A set handed in non-empty is not written over.
    EXPECT_EQ(tables.vecInitDotLut(one, {0.3, 1.0}, {25}), -1);
    EXPECT_EQ(one.curves.size(), 1u);
}

TEST(DotLut16, EachModelAndResolutionGetsItsOwnDropletSets) {
    // Rows of kReferences: 0 and 1 the two-size sets, 2 and 3 the three-size sets; the second of
    // each pair belongs to the SC-S50600's second curve set only.
    struct Case {
        int model, xres, yres;
        std::vector<size_t> rows;
    };
    // Neither resolution decides alone: 360 x 720 takes the three-size rows while 360 x 360 takes
    // the two-size ones, and 720 x 1440 differs from 720 x 720.
    const Case cases[] = {
        {3209, 1440, 720, {0}},     {3209, 1440, 1440, {0}},    {3209, 720, 720, {2}},
        {3209, 720, 1440, {0}},     {3209, 360, 360, {0}},      {3209, 2880, 720, {2}},
        {3212, 1440, 720, {0, 1}},  {3212, 1440, 1440, {0, 1}}, {3212, 720, 720, {2, 3}},
        {3212, 720, 1440, {0, 1}},  {3212, 360, 720, {2, 3}},   {3212, 360, 360, {0, 1}},
        {3210, 720, 720, {}},       {0, 1440, 720, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " at " << c.xres << " x " << c.yres);
        const std::vector<DropletSizeSet> given = DropletSizeSetsFor(c.model, c.xres, c.yres);
        ASSERT_EQ(given.size(), c.rows.size());
        CDotLutEpson16 tables(-1);
        std::vector<DropletCurveSet> sets;
        const int result = tables.InitDotLut(c.model, c.xres, c.yres, sets);
        ASSERT_EQ(sets.size(), c.rows.size());
        // With several sets the result is the size count of the last one.
        EXPECT_EQ(result, c.rows.empty() ? 0 : int(kReferences[c.rows.back()].sizes.size()));
        for (size_t s = 0; s < c.rows.size(); ++s) {
            const Reference& ref = kReferences[c.rows[s]];
            const double largest = given[s].sizes.back();
            ASSERT_EQ(given[s].sizes.size(), ref.sizes.size());
            // The sets hold unscaled sizes, while the reference rows are relative to the largest.
            // Exact equality works because both sides divide the same doubles.
            for (size_t k = 0; k < ref.sizes.size(); ++k) EXPECT_EQ(given[s].sizes[k] / largest, ref.sizes[k]) << s << " " << k;
            EXPECT_EQ(given[s].transitions, ref.transitions) << s;
            ASSERT_EQ(sets[s].curves.size(), ref.sizes.size());
            for (size_t k = 0; k < ref.sizes.size(); ++k) {
                // These samples tell paired rows apart: at 16384 the first curve is 48029 in row 0
                // and 47488 in row 1, so swapped sets would fail.
                EXPECT_EQ(sets[s].curves[k][16384], ref.at16384[k]) << s << " " << k;
                EXPECT_EQ(sets[s].curves[k][32768], ref.at32768[k]) << s << " " << k;
            }
        }
    }
}
