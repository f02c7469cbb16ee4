// Droplet curve builder: for n droplet sizes (2 to 7), n cumulative curves over the input levels
// 0..M, curve k giving the pixels (out of M) that carry droplet k or a larger one. The smallest
// droplet alone serves the lowest levels; each larger one starts where the previous one ends its
// straight section; every droplet but the largest rises along a spline to full coverage at a knee
// level, and the largest makes up the ink the others leave missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "halftone/screening/planar/spline_dot.h"

class CBuildDotLut {
public:
    explicit CBuildDotLut(int bits);

    // Stores the relative sizes (increasing, the largest 1.0) and prepares one zeroed curve and
    // one point list (0, 0) per droplet; an empty list changes nothing.
    void SetDotSizes(std::vector<double> sizes);
    // Transition points in percent, one per droplet but the largest.
    void SetTransitionPoints(std::vector<double> points);
    // Builds the curves. False when a step fails (too few transition points, a straight section
    // or knee search that cannot be done); true, building nothing, for fewer than 2 or more than 7
    // sizes.
    bool CalcDotLut();
    // Copies curve k into out[k] (M + 1 entries each); when out[0] is null, allocates one block of
    // n x (M + 1) entries with new[] for the caller and points out[] into it. False before the
    // curves are built.
    bool GetCurves(uint16_t** out);

    // Build state, for inspection.
    const std::vector<int>& LinearEnds() const { return m_vecLinearEnd; }
    const std::vector<std::vector<SPPOINT>>& SplinePoints() const { return m_vecSplinePoints; }
    const std::vector<uint16_t>& Curve(int k) const { return m_vecCurves[size_t(k)]; }
    int DotCount() const { return m_nDotCount; }

    bool CalcFirstCurve();
    bool CalcNextCurve(int a);
    bool CalcNextCurve4(int a);
    bool CalcNextCurve6(int a);
    void CalcLastCurve(int type);
    void CalcLastCurve4();
    void CalcLastCurve5();
    // The knee level of curve k's spline from a 12-bit preview of its knee search; -1 when the
    // search reaches the point before the knee without finding it.
    int FindLastSplinePoint(int k);
    // D_k[0..M]: the ink of droplet k alone at every level.
    void CalcDot0(int k, std::vector<double>& out) const;

private:
    int m_nBits;
    int m_nMaxLevel;
    int m_nDotCount = 0;
    std::vector<double> m_vecDotSizes;
    std::vector<double> m_vecTransitionPoints;
    std::vector<std::vector<uint16_t>> m_vecCurves;
    std::vector<std::vector<SPPOINT>> m_vecSplinePoints;
    std::vector<int> m_vecLinearEnd;
    bool m_bCalculated = false;
    CSplineDot m_spline;

    double D(int k, int i) const;
    double LowerInk(int a, int x) const;  // I_a(x)
    // The straight section of curve a (the points after its start point); last receives the x of
    // the last point laid (the start when there is no room for a section). skipOverfull leaves
    // out the levels where the lower droplets already deliver more ink than the level.
    bool StraightSection(int a, bool skipOverfull, int& last);
    enum class Search { FromStart, MoveFirst };
    // Knee search of curve a from start; false when the knee reaches the point before it.
    bool KneeSearch(int a, int start, Search how);
    bool AtMaxFrom(int a, int x) const;
    // Curves 2 and up (CalcNextCurve4, CalcNextCurve6).
    bool ShapeUpper(int a, bool skipOverfull, Search how);
    void LastCurve(int p, double limit, bool plainLimit);
};
