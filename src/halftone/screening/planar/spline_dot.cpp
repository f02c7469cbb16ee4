/*
 * Turns a short list of control points into a complete lookup curve. Calc checks the points,
 * copies them into 1-based node arrays with y mirrored as M - y, lets Raspl2 solve the spline,
 * then evaluates it level by level and mirrors the result back. Raspl2 returns its interval
 * coefficients in the members a_, b_, c_ and d_, so the evaluation must follow its call directly,
 * and one object cannot run two calculations at the same time.
 */
#include "halftone/screening/planar/spline_dot.h"

#include <algorithm>
#include <cmath>

CSplineDot::CSplineDot()
    : nodeX_(kArraySize, 0.0),
      nodeY_(kArraySize, 0.0),
      second_(kArraySize, 0.0),
      a_(kArraySize, 0.0),
      b_(kArraySize, 0.0),
      c_(kArraySize, 0.0),
      d_(kArraySize, 0.0) {}

int CSplineDot::Calc16Bit(std::vector<SPPOINT> points, uint16_t* out) {
    return Calc(points, out, 65535);
}

int CSplineDot::Calc12Bit(std::vector<SPPOINT> points, uint16_t* out) {
    return Calc(points, out, 4095);
}

void CSplineDot::Raspl2(int n, const double* x, const double* y, double* y2, double p) {
    if (n < 2 || n > kMaxPoints) return;
    // For p = 0 this gives f = 1 and r = 2, hence q = h: the ordinary cubic spline equations.
    const double f = 3.0 / (p * (p + 3.0) + 3.0);
    const double r = p + 2.0;
    // Forward elimination of the tridiagonal system for y2[2..n-1]; c holds the eliminated
    // super-diagonal, d the eliminated right-hand side, a and b the interval factors q h^2 / 6.
    c_[1] = d_[1] = 0.0;
    double qPrev = 0.0, slopePrev = 0.0;
    for (int k = 1; k <= n - 1; ++k) {
        const double h = x[k + 1] - x[k];
        const double slope = (y[k + 1] - y[k]) / h;
        const double q = f * h;
        a_[size_t(k)] = b_[size_t(k)] = h * q / 6.0;
        if (k >= 2) {
            const double den = r * (qPrev + q) - qPrev * c_[size_t(k - 1)];
            c_[size_t(k)] = q / den;
            double rhs = 6.0 * (slope - slopePrev);
            if (k == 2) rhs -= qPrev * y2[1];
            if (k == n - 1) rhs -= q * y2[n];
            d_[size_t(k)] = (rhs - qPrev * d_[size_t(k - 1)]) / den;
        }
        qPrev = q;
        slopePrev = slope;
    }
    // Two nodes leave no inner unknown; with both end derivatives 0 the curve is then a straight
    // line.
    if (n >= 3) {
        y2[n - 1] = d_[size_t(n - 1)];
        for (int k = n - 2; k >= 2; --k) y2[k] = d_[size_t(k)] - c_[size_t(k)] * y2[k + 1];
    }
    // Turns the second derivatives into the four coefficients Calc evaluates per interval. c and d
    // come first because they read the interval factors that the a and b assignments overwrite.
    for (int k = 1; k <= n - 1; ++k) {
        c_[size_t(k)] = a_[size_t(k)] * y2[k];
        d_[size_t(k)] = b_[size_t(k)] * y2[k + 1];
        a_[size_t(k)] = y[k] - c_[size_t(k)];
        b_[size_t(k)] = y[k + 1] - d_[size_t(k)];
    }
}

int CSplineDot::Calc(const std::vector<SPPOINT>& points, uint16_t* out, int M) {
    const int n = int(points.size());
    // More points than the arrays hold, or an x that does not grow, would overrun the arrays or
    // divide by a zero interval: refused like any other invalid point.
    if (n < 2 || n > kMaxPoints || !out) return 0;
    for (int k = 0; k < n; ++k) {
        const SPPOINT& pt = points[size_t(k)];
        const int reflected = M - pt.y;
        if (pt.x < 0 || pt.x > M || reflected < 0 || reflected > M) return 0;
        if (k > 0 && pt.x <= points[size_t(k - 1)].x) return 0;
    }
    lastPoints_ = points;
    std::fill(nodeX_.begin(), nodeX_.end(), 0.0);
    std::fill(nodeY_.begin(), nodeY_.end(), 0.0);
    // Raspl2 reads the derivatives at both ends but never writes them, so a value left by a longer
    // list would bend the curve there.
    std::fill(second_.begin(), second_.end(), 0.0);
    for (int k = 1; k <= n; ++k) {
        nodeX_[size_t(k)] = points[size_t(k - 1)].x;
        nodeY_[size_t(k)] = M - points[size_t(k - 1)].y;
    }
    Raspl2(n, nodeX_.data(), nodeY_.data(), second_.data(), 0.0);
    const int first = points.front().x, last = points.back().x;
    int k = 1;
    for (int j = first; j < last; ++j) {
        while (k < n - 1 && !(j < nodeX_[size_t(k + 1)])) ++k;
        const double t = (j - nodeX_[size_t(k)]) / (nodeX_[size_t(k + 1)] - nodeX_[size_t(k)]);
        const double u = 1.0 - t;
        const double s =
            a_[size_t(k)] * u + b_[size_t(k)] * t + c_[size_t(k)] * (u * u * u) + d_[size_t(k)] * (t * t * t);
        // Halves round up on the reflected scale and so down in the result: with M = 4095, s =
        // 1000.5 becomes 1001 and the output 3094.
        const double r = std::floor(s + 0.5);
        out[j] = uint16_t(r < 0 ? 0 : r > M ? M : int(r));
    }
    const uint16_t firstY = uint16_t(nodeY_[1]), lastY = uint16_t(nodeY_[size_t(n)]);
    std::fill(out, out + first, firstY);
    std::fill(out + last, out + M + 1, lastY);
    for (int j = 0; j <= M; ++j) out[j] = uint16_t(M - out[j]);
    return 1;
}
