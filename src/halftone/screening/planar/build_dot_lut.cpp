#include "halftone/screening/planar/build_dot_lut.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStep0 = 3276;                     // (int)(65535 x 0.05): longest straight segment
constexpr double kTo12Bit = 16.003663003663004;  // 65535 / 4095

}  // namespace

CBuildDotLut::CBuildDotLut(int bits) : m_nBits(bits), m_nMaxLevel(bits == 16 ? 65535 : 4095) {}

void CBuildDotLut::SetDotSizes(std::vector<double> sizes) {
    if (sizes.empty()) return;
    m_vecDotSizes = std::move(sizes);
    m_nDotCount = int(m_vecDotSizes.size());
    m_vecSplinePoints.assign(size_t(m_nDotCount), std::vector<SPPOINT>{{0, 0}});
    m_vecCurves.assign(size_t(m_nDotCount), std::vector<uint16_t>(size_t(m_nMaxLevel) + 1, 0));
    m_vecLinearEnd.clear();
    m_bCalculated = false;
}

void CBuildDotLut::SetTransitionPoints(std::vector<double> points) {
    m_vecTransitionPoints = std::move(points);
}

bool CBuildDotLut::CalcDotLut() {
    const int n = m_nDotCount;
    if (n < 2 || n > 7) return true;
    // The curves are 16-bit; the 12-bit form of the builder is not supported.
    if (m_nBits != 16) return false;
    // A transition point short would be read past the list.
    if (m_vecTransitionPoints.size() < size_t(n - 1)) return false;
    if (!CalcFirstCurve()) return false;
    if (n == 2) {
        CalcLastCurve(2);
        return true;
    }
    if (!CalcNextCurve(1)) return false;
    if (n == 3) {
        CalcLastCurve(3);
        return true;
    }
    if (!CalcNextCurve4(2)) return false;
    if (n == 4) {
        CalcLastCurve4();
        return true;
    }
    for (int a = 3; a <= n - 2; ++a)
        if (!CalcNextCurve6(a)) return false;
    CalcLastCurve5();
    return true;
}

bool CBuildDotLut::GetCurves(uint16_t** out) {
    if (!m_bCalculated || !out) return false;
    const size_t entries = size_t(m_nMaxLevel) + 1;
    if (!out[0]) {
        uint16_t* block = new uint16_t[size_t(m_nDotCount) * entries];
        for (int k = 0; k < m_nDotCount; ++k) out[k] = block + size_t(k) * entries;
    }
    for (int k = 0; k < m_nDotCount; ++k)
        std::copy(m_vecCurves[size_t(k)].begin(), m_vecCurves[size_t(k)].end(), out[k]);
    return true;
}

double CBuildDotLut::D(int k, int i) const {
    const int diff = int(m_vecCurves[size_t(k)][size_t(i)]) - int(m_vecCurves[size_t(k + 1)][size_t(i)]);
    return double(diff) * m_vecDotSizes[size_t(k)];
}

double CBuildDotLut::LowerInk(int a, int x) const {
    if (a <= 0) return 0.0;
    double ink = m_vecCurves[size_t(a - 1)][size_t(x)] * m_vecDotSizes[size_t(a - 1)];
    for (int k = 0; k <= a - 2; ++k) ink += D(k, x);
    return ink;
}

void CBuildDotLut::CalcDot0(int k, std::vector<double>& out) const {
    out.assign(size_t(m_nMaxLevel) + 1, 0.0);
    if (k < 0 || k + 1 >= m_nDotCount) return;
    for (int i = 0; i <= m_nMaxLevel; ++i) out[size_t(i)] = D(k, i);
}

bool CBuildDotLut::AtMaxFrom(int a, int x) const {
    const std::vector<uint16_t>& c = m_vecCurves[size_t(a)];
    for (int j = std::max(x, 0); j <= m_nMaxLevel; ++j)
        if (c[size_t(j)] != m_nMaxLevel) return false;
    return true;
}

bool CBuildDotLut::StraightSection(int a, bool skipOverfull, int& last) {
    const int M = m_nMaxLevel;
    std::vector<SPPOINT>& pts = m_vecSplinePoints[size_t(a)];
    const double sa = m_vecDotSizes[size_t(a)];
    const double below = a > 0 ? m_vecDotSizes[size_t(a - 1)] : 0.0;
    const double ta = m_vecTransitionPoints[size_t(a)];
    const int e = a > 0 ? m_vecLinearEnd[size_t(a - 1)] : 0;
    const int xLin = int(M * (sa - sa * ta / 100));
    last = e;
    const int d = xLin - e;
    // No room for a straight section (the droplet would start where it ends): no points.
    if (d <= 0) return true;
    const int nSeg = int(std::ceil(d / double(kStep0)));
    const int step = d / nSeg;
    for (int k = 1; k <= nSeg; ++k) {
        const int x = e + k * step;
        const double ink = LowerInk(a, x);
        if (skipOverfull && ink > x) continue;
        const int y = int((x - ink) / (sa - below) + 0.5);
        pts.push_back({x, y});
        last = x;
    }
    return true;
}

bool CBuildDotLut::KneeSearch(int a, int start, Search how) {
    const int M = m_nMaxLevel;
    std::vector<SPPOINT>& pts = m_vecSplinePoints[size_t(a)];
    if (pts.size() < 3) return false;
    const size_t knee = pts.size() - 2;
    const int before = pts[knee - 1].x;
    uint16_t* curve = m_vecCurves[size_t(a)].data();
    int x = how == Search::MoveFirst ? start - 1 : start;
    for (;;) {
        // The knee may not reach the point before it: there the list stops being a function, and a
        // list the spline refuses would never end the search.
        if (x <= before) return false;
        pts[knee].x = x;
        m_spline.Calc16Bit(pts, curve);
        if (x > M || AtMaxFrom(a, x)) return true;
        --x;
    }
}

int CBuildDotLut::FindLastSplinePoint(int k) {
    std::vector<SPPOINT> pts = m_vecSplinePoints[size_t(k)];
    if (pts.size() < 3) return -1;
    for (size_t i = 1; i < pts.size(); ++i) {
        pts[i].x = int(pts[i].x / kTo12Bit);
        pts[i].y = int(pts[i].y / kTo12Bit);
    }
    const size_t knee = pts.size() - 2;
    const int before = pts[knee - 1].x;
    uint16_t* scratch = m_vecCurves[size_t(k)].data();
    int x = pts[knee].x;
    for (;;) {
        if (x - 1 <= before) return -1;
        --x;
        pts[knee].x = x;
        m_spline.Calc12Bit(pts, scratch);
        if (x > 4095) break;
        bool full = true;
        for (int j = x; j <= 4095 && full; ++j) full = scratch[j] == 4095;
        if (full) break;
    }
    return int(x * kTo12Bit + 0.5);
}

bool CBuildDotLut::CalcFirstCurve() {
    const int M = m_nMaxLevel;
    if (m_nDotCount < 2 || m_vecTransitionPoints.empty()) return false;
    const double s0 = m_vecDotSizes[0];
    std::vector<SPPOINT>& pts = m_vecSplinePoints[0];
    int last = 0;
    StraightSection(0, false, last);
    m_vecLinearEnd.push_back(last);
    const double f = s0 + 0.3 <= 1.0 ? s0 + 0.3 : s0 + (1 - s0) * 0.5;
    pts.push_back({int(M * f), M});
    pts.push_back({M, M});
    std::vector<uint16_t>& c = m_vecCurves[0];
    m_spline.Calc16Bit(pts, c.data());
    const int preview = FindLastSplinePoint(0);
    if (preview < 0 || !KneeSearch(0, preview + 64, Search::FromStart)) return false;
    for (int i = 0; i < last; ++i) {
        const int B = c[size_t(i)];
        c[size_t(i)] = uint16_t(std::clamp(int(B + (i - B * s0)), 0, M));
    }
    return true;
}

bool CBuildDotLut::CalcNextCurve(int a) {
    const int M = m_nMaxLevel;
    if (m_nDotCount < 3 || a < 1 || a >= m_nDotCount - 1 || m_vecLinearEnd.size() < size_t(a) ||
        m_vecTransitionPoints.size() <= size_t(a))
        return false;
    const double s0 = m_vecDotSizes[size_t(a - 1)], s1 = m_vecDotSizes[size_t(a)];
    std::vector<SPPOINT>& pts = m_vecSplinePoints[size_t(a)];
    const int e = m_vecLinearEnd[size_t(a - 1)];
    pts.push_back({e, 0});
    int last = e;
    StraightSection(a, false, last);
    m_vecLinearEnd.push_back(int(M * (s1 - s1 * m_vecTransitionPoints[size_t(a)] / 100)));
    pts.push_back({std::min(M, int(M * (s1 + 0.5 * s1))), M});
    pts.push_back({M, M});
    const int preview = FindLastSplinePoint(a);
    if (preview < 0) return false;
    int start = preview + 64;
    if (start >= 65536) start = 62258;
    if (!KneeSearch(a, start, Search::FromStart)) return false;
    std::vector<uint16_t>& c = m_vecCurves[size_t(a)];
    const std::vector<uint16_t>& c0 = m_vecCurves[size_t(a - 1)];
    for (int i = e; i < last; ++i) {
        const int B = c[size_t(i)];
        const int v = B + int((i - ((int(c0[size_t(i)]) - B) * s0 + B * s1)) / (s1 - s0));
        if (v >= 0) c[size_t(i)] = uint16_t(std::min(v, M));
    }
    return true;
}

bool CBuildDotLut::CalcNextCurve4(int a) {
    if (m_nDotCount < 3 || a < 1) return false;
    return ShapeUpper(a, false, Search::FromStart);
}

bool CBuildDotLut::CalcNextCurve6(int a) {
    if (m_nDotCount < a + 1 || a < 1) return false;
    return ShapeUpper(a, true, Search::MoveFirst);
}

bool CBuildDotLut::ShapeUpper(int a, bool skipOverfull, Search how) {
    const int M = m_nMaxLevel;
    if (a >= m_nDotCount - 1 || m_vecLinearEnd.size() < size_t(a) ||
        m_vecTransitionPoints.size() <= size_t(a))
        return false;
    const double sa = m_vecDotSizes[size_t(a)], below = m_vecDotSizes[size_t(a - 1)];
    std::vector<SPPOINT>& pts = m_vecSplinePoints[size_t(a)];
    const int e = m_vecLinearEnd[size_t(a - 1)];
    pts.push_back({e, 0});
    int last = e;
    StraightSection(a, skipOverfull, last);
    m_vecLinearEnd.push_back(last);
    int start = int((m_vecTransitionPoints[size_t(a)] / 100 + sa) * 65535.0);
    if (start >= 65536) start = 65534;
    pts.push_back({start, M});
    pts.push_back({M, M});
    if (!KneeSearch(a, start, how)) return false;
    std::vector<uint16_t>& c = m_vecCurves[size_t(a)];
    for (int i = e; i < last; ++i) {
        const int B = c[size_t(i)];
        double T = B * sa;
        for (int k = 0; k <= a - 1; ++k) T += D(k, i);
        const int H = B + int((i - T) / (sa - below));
        if (H > 0) c[size_t(i)] = uint16_t(std::min(H, M));
    }
    return true;
}

void CBuildDotLut::LastCurve(int p, double limit, bool plainLimit) {
    const int M = m_nMaxLevel;
    const int n = m_nDotCount;
    const double sp = m_vecDotSizes[size_t(p)];
    const std::vector<uint16_t>& cp = m_vecCurves[size_t(p)];
    std::vector<uint16_t>& last = m_vecCurves[size_t(n - 1)];
    auto lowerInk = [&](int i) {
        double ink = cp[size_t(i)] * sp;
        for (int k = 0; k < p; ++k) ink += D(k, i);
        return ink;
    };
    int start = m_vecLinearEnd[size_t(p)];
    for (int i = 0; i <= M; ++i) {
        const double g = i - (plainLimit ? cp[size_t(i)] * sp : lowerInk(i));
        if (g < limit) {
            start = i;
            break;
        }
        last[size_t(i)] = 0;
    }
    for (int i = start; i <= M; ++i) {
        const double v = (i - lowerInk(i)) / (1 - sp);
        last[size_t(i)] = v < 0 ? 0 : uint16_t(std::min(int(v + 0.5), M));
    }
    m_bCalculated = true;
}

void CBuildDotLut::CalcLastCurve(int type) {
    if (type == 2)
        LastCurve(0, -3.0, true);
    else
        LastCurve(1, -3.0, false);
}

void CBuildDotLut::CalcLastCurve4() {
    LastCurve(m_nDotCount - 2, -2.0, true);
}

void CBuildDotLut::CalcLastCurve5() {
    LastCurve(m_nDotCount - 2, -2.0, true);
}
