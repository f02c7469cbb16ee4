/*
 * Checks the path from a few curve points to a full lookup table. Mul4095 scales 0..255 to
 * 0..4095, CSpline turns points in 0..255 into 4096 output values, and DoubleInterpolation draws a
 * smooth curve through nodes held in x order. CSpline needs Init before CalcSpline12Bit on the
 * same array, because Init turns the y values over in place and the calculation expects them that
 * way. Comparisons are exact where a table or end value must match to the last bit, and use a
 * small tolerance inside a curve.
 */
#include "halftone/core/spline.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {

// Takes the points by value because Init changes them; the caller's array can then be used again.
// Init's result is ignored on purpose of the bad-point test, which needs the calculation to run on
// refused points too. The filler 0xABCD is above 4095, so an entry left unwritten fails the range
// checks.
std::vector<uint16_t> Spline(std::vector<tagPOINT> pts) {
    std::vector<uint16_t> out(4096, 0xABCD);
    CSpline spline;
    spline.Init(static_cast<int>(pts.size()), pts.data());
    spline.CalcSpline12Bit(static_cast<int>(pts.size()), pts.data(), out.data());
    return out;
}

// Adding 127 before dividing by 255 rounds to nearest: 9 * 4095 / 255 is 144.53 and gives 145,
// while 8 gives 128.47 and so 128. The divisor is odd, so no exact half can occur.
TEST(Mul4095, RoundsToNearest) {
    const std::array<std::pair<int, int>, 6> cases{
        {{0, 0}, {1, 16}, {8, 128}, {9, 145}, {254, 4079}, {255, 4095}}};
    for (auto [i, v] : cases) EXPECT_EQ(Mul4095[i], v) << i;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Mul4095[i], (i * 4095 + 127) / 255);
}

TEST(CSplineInit, FlipsAndValidates) {
    struct Case {
        std::vector<tagPOINT> in;
        int result;
        std::vector<int> ysAfter;
    };
    // Init replaces y by 255 - y point by point and checks the range after that, so a refused
    // point has already been changed: 5 becomes 250 although x is 300, and 256 becomes -1.
    const std::vector<Case> cases = {
        {{{0, 0}, {255, 255}}, 1, {255, 0}},
        {{{0, 10}}, 0, {10}},                               // a single point is refused untouched
        {{{0, 0}, {300, 5}, {10, 10}}, 0, {255, 250, 10}},  // stops at the bad point, later ones untouched
        {{{0, 0}, {5, 256}}, 0, {255, -1}},                 // y outside after the flip
    };
    for (const Case& c : cases) {
        std::vector<tagPOINT> pts = c.in;
        CSpline s;
        EXPECT_EQ(s.Init(static_cast<int>(pts.size()), pts.data()), c.result);
        for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(pts[i].y, c.ysAfter[i]) << i;
    }
}

TEST(CSpline, TwoPointsGiveIdentity) {
    const auto out = Spline({{0, 0}, {255, 255}});
    for (int v = 0; v < 4096; ++v) ASSERT_EQ(out[v], v) << v;
}

TEST(CSpline, SmallDropletCurveMatchesReference) {
    const auto out = Spline({{0, 0}, {64, 203}, {90, 255}, {108, 223}, {181, 0}, {222, 0}});
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1024], 3248);
    EXPECT_EQ(out[2048], 2550);
    // The point at x = 90 lies at entry 1445, inside this flat top at the limit. The zero run
    // further down starts at 2907, the scaled x = 181.
    for (int v = 1424; v <= 1448; ++v) EXPECT_EQ(out[v], 4095) << v;
    EXPECT_LT(out[1423], 4095);
    EXPECT_LT(out[1449], 4095);
    for (int v = 2907; v < 4096; ++v) ASSERT_EQ(out[v], 0) << v;
}

TEST(CSpline, HoldsEndValuesOutsideThePoints) {
    const auto out = Spline({{64, 100}, {192, 200}});
    // Entries 0 to 1027 hold 1606, the scaled 100, and entries from 3083 on hold 3212, the scaled
    // 200.
    for (int v = 0; v < Mul4095[64]; ++v) ASSERT_EQ(out[v], Mul4095[100]) << v;
    for (int v = Mul4095[192]; v < 4096; ++v) ASSERT_EQ(out[v], Mul4095[200]) << v;
}

TEST(CSpline, ReusedObjectGivesSameTable) {
    std::vector<tagPOINT> a = {{0, 0}, {64, 203}, {90, 255}, {108, 223}, {181, 0}, {222, 0}};
    std::vector<tagPOINT> b = {{0, 0}, {127, 0}, {183, 19}, {220, 69}, {246, 176}, {255, 255}};
    const auto fresh = Spline(a);
    CSpline s;
    std::vector<uint16_t> out(4096);
    s.Init(static_cast<int>(b.size()), b.data());
    s.CalcSpline12Bit(static_cast<int>(b.size()), b.data(), out.data());
    // The points in a are still as written here, since the helper worked on a copy. The table for
    // b is still in out, so the calculation must replace all 4096 entries as well as the object's
    // own state.
    s.Init(static_cast<int>(a.size()), a.data());
    s.CalcSpline12Bit(static_cast<int>(a.size()), a.data(), out.data());
    EXPECT_EQ(out, fresh);
}

TEST(CSpline, BadCallerPointsStayInsideTables) {
    // Coordinates outside 0..255, repeated x and more than 100 points must not read or write out of range.
    std::vector<tagPOINT> pts = {{-20, 0}, {300, 400}, {300, 10}, {255, 255}};
    const auto out = Spline(pts);
    for (int v = 0; v < 4096; ++v) ASSERT_LE(out[v], 4095);
    std::vector<tagPOINT> many;
    for (int i = 0; i < 140; ++i) many.push_back({i, i});
    const auto big = Spline(many);
    for (int v = 0; v < 4096; ++v) ASSERT_LE(big[v], 4095);
    EXPECT_EQ(big[0], 0);
}

TEST(DoubleInterpolation, FewerThanTwoNodesWriteNothing) {
    DoubleInterpolation di;
    std::vector<double> out(20, -7.0);
    di.calculateSpline(out.data());
    di.addNode(3, 5.0);
    di.calculateSpline(out.data());
    for (double v : out) EXPECT_EQ(v, -7.0);
}

TEST(DoubleInterpolation, TwoNodesGiveStraightLine) {
    DoubleInterpolation di;
    di.addNode(10, 100.0);
    di.addNode(2, 20.0);
    std::vector<double> out(12, -1.0);
    di.calculateSpline(out.data());
    // Only entries from the first node's x to the last node's x are written; the filler on both
    // sides must stay.
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(out[1], -1.0);
    for (int x = 2; x <= 10; ++x) EXPECT_NEAR(out[x], 10.0 * x, 1e-9) << x;
    EXPECT_EQ(out[10], 100.0);
    EXPECT_EQ(out[11], -1.0);
}

// An inner slope is 0 where the neighbouring secants change sign or one is flat, and otherwise
// their harmonic mean. An end slope is 1.5 times its secant minus half the slope of the inner
// node: with secants 1 and 2 the inner slope is 1.333, so the ends get 0.833 and 2.333.
TEST(DoubleInterpolation, SlopesFollowTheRules) {
    struct Case {
        std::vector<std::pair<int, double>> nodes;
        int index;
        double slope;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {10, 10}, {20, 0}}, 1, 0.0},                 // turning point
        {{{0, 0}, {10, 10}, {20, 10}}, 1, 0.0},                // flat next segment
        {{{0, 0}, {10, 10}, {20, 30}}, 1, 2.0 / (0.5 + 1.0)},  // harmonic mean of 1 and 2
        {{{0, 0}, {10, 10}, {20, 30}}, 0, 1.5 * 1.0 - 0.5 * (2.0 / 1.5)},
        {{{0, 0}, {10, 10}, {20, 30}}, 2, 1.5 * 2.0 - 0.5 * (2.0 / 1.5)},
        {{{0, 0}, {4, 8}}, 7, 2.0},  // two nodes: the secant whatever the index
    };
    for (const Case& c : cases) {
        DoubleInterpolation di;
        for (auto [x, y] : c.nodes) di.addNode(x, y);
        EXPECT_DOUBLE_EQ(di.fd(c.index), c.slope);
    }
    DoubleInterpolation three;
    three.addNode(0, 0);
    three.addNode(1, 1);
    three.addNode(2, 4);
    // From three nodes on the index is checked, unlike the two-node case above that accepts 7. A
    // single node has no secant, so even index 0 throws.
    EXPECT_THROW(three.fd(3), std::out_of_range);
    EXPECT_THROW(three.fd(-1), std::out_of_range);
    DoubleInterpolation one;
    one.addNode(0, 1);
    EXPECT_THROW(one.fd(0), std::out_of_range);
}

TEST(DoubleInterpolation, PeakStaysAtMiddleNode) {
    DoubleInterpolation di;
    di.addNode(0, 0);
    di.addNode(10, 10);
    di.addNode(20, 0);
    std::vector<double> out(21);
    di.calculateSpline(out.data());
    // Flat slope at the turning node: the curve is highest exactly there and does not overshoot.
    EXPECT_NEAR(out[10], 10.0, 1e-9);
    for (int x = 0; x <= 20; ++x)
        if (x != 10) {
            EXPECT_LT(out[x], out[10]) << x;
        }
    EXPECT_EQ(out[20], 0.0);
}

TEST(DoubleInterpolation, OrderAndReplacement) {
    DoubleInterpolation sorted, shuffled;
    const std::vector<std::pair<int, double>> nodes = {{0, 0}, {100, 40}, {200, 150}, {300, 290}, {400, 400}};
    for (auto [x, y] : nodes) sorted.addNode(x, y);
    shuffled.addNode(300, 290);
    shuffled.addNode(0, 0);
    shuffled.addNode(200, 999);
    shuffled.addNode(400, 400);
    shuffled.addNode(100, 40);
    shuffled.addNode(200, 150);  // replaces the 999
    EXPECT_EQ(shuffled.nodes().size(), 5u);
    // The last node is at x = 400 and its entry is written too, hence 401 values.
    std::vector<double> a(401), b(401);
    sorted.calculateSpline(a.data());
    shuffled.calculateSpline(b.data());
    EXPECT_EQ(a, b);
    shuffled.deleteAllNodes();
    EXPECT_TRUE(shuffled.nodes().empty());
}

}  // namespace
