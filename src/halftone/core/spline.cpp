/*
 * Two independent curve builders. CSpline turns control points in 0..255 into a 4096-entry table:
 * Init checks the points and flips their y in place, CalcSpline12Bit scales them to 0..4095, has
 * Raspl2 compute the segment coefficients, evaluates the curve and flips the result back.
 * DoubleInterpolation collects nodes through addNode, then calculateSpline sorts them, takes a
 * slope for each from fd and solves one cubic per interval with Solve4. Both keep their working
 * data in the object, so an instance must not be shared between threads while it computes.
 */
#include "halftone/core/spline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr uint16_t Mul4095Entry(int i) {
    // Adding 127 rounds to the nearest value: 128 gives 524287 / 255 = 2056, and 255 gives exactly
    // 4095.
    return static_cast<uint16_t>((i * 4095 + 127) / 255);
}

constexpr int kScaleTop = 4095;

// Caller tables may hold coordinates outside 0..255; they must never index Mul4095 out of range.
int ClampByte(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace

const uint16_t Mul4095[256] = {
#define M4(i) Mul4095Entry(i), Mul4095Entry(i + 1), Mul4095Entry(i + 2), Mul4095Entry(i + 3)
#define M16(i) M4(i), M4(i + 4), M4(i + 8), M4(i + 12)
    M16(0),   M16(16),  M16(32),  M16(48),  M16(64),  M16(80),  M16(96),  M16(112),
    M16(128), M16(144), M16(160), M16(176), M16(192), M16(208), M16(224), M16(240),
#undef M16
#undef M4
};

CSpline::CSpline() {
    std::fill(std::begin(secondDerivatives), std::end(secondDerivatives), 0.0);
    std::fill(std::begin(xs), std::end(xs), 0.0);
    std::fill(std::begin(ys), std::end(ys), 0.0);
    std::fill(std::begin(coefA), std::end(coefA), 0.0);
    std::fill(std::begin(coefB), std::end(coefB), 0.0);
    std::fill(std::begin(coefC), std::end(coefC), 0.0);
    std::fill(std::begin(coefD), std::end(coefD), 0.0);
}

int CSpline::Init(int count, tagPOINT* points) {
    if (count <= 1 || points == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
        // Changes the caller's points, so a second call on the same array flips them back. When a
        // point is refused, those before it and the point itself are already flipped.
        points[i].y = 255 - points[i].y;
        // The unsigned cast turns a negative coordinate into a huge one, so a single comparison
        // covers both ends.
        if (static_cast<uint32_t>(points[i].x) > 255u || static_cast<uint32_t>(points[i].y) > 255u) return 0;
    }
    return 1;
}

// Solves for the second derivatives s at the knots, then leaves four coefficients per segment in
// coefA..coefD. Arrays are used from index 1, x must ascend, and s[1] and s[n] are inputs: the end
// values, zero when called from CalcSpline12Bit. p is a tension; at 0 the curve is an ordinary
// cubic spline.
void CSpline::Raspl2(int n, double* x, double* y, double* s, double p) {
    // The arrays are fixed: a count outside 2..100 would index before or past them.
    if (n > kMaxPoints) n = kMaxPoints;
    coefC[1] = 0.0;
    coefD[1] = 0.0;
    if (n - 1 <= 0) {
        if (n >= 2) s[n - 1] = coefD[n - 1];
        return;
    }
    // With p = 0, q is 1 and r is 2, which leaves the usual 2 * (h[i-1] + h[i]) on the diagonal.
    const double q = 3.0 / (p * (p + 3.0) + 3.0);
    const double r = p + 2.0;
    double fPrev = 0.0;
    double slopePrev = 0.0;
    for (int i = 1; i <= n - 1; ++i) {
        const double h = x[i + 1] - x[i];
        const double slope = (y[i + 1] - y[i]) / h;
        const double f = q * h;
        coefA[i] = h * f / 6.0;
        coefB[i] = coefA[i];
        if (i >= 2) {
            // Forward elimination of a tridiagonal system: coefC and coefD serve as workspace here
            // and get their final meaning in the last loop.
            const double den = r * fPrev + f * r - fPrev * coefC[i - 1];
            coefC[i] = f / den;
            double rhs = 6.0 * (slope - slopePrev);
            // The end derivatives are known, so their terms move to the right-hand side.
            if (i == 2) rhs -= fPrev * s[1];
            if (i == n - 1) rhs -= f * s[n];
            coefD[i] = (rhs - fPrev * coefD[i - 1]) / den;
        }
        fPrev = f;
        slopePrev = slope;
    }
    s[n - 1] = coefD[n - 1];
    // Back substitution runs downwards because s[i] needs s[i + 1].
    for (int i = n - 2; i >= 2; --i) s[i] = coefD[i] - coefC[i] * s[i + 1];
    for (int i = 1; i <= n - 1; ++i) {
        coefC[i] = coefA[i] * s[i];
        coefD[i] = coefB[i] * s[i + 1];
        // Subtracting the cubic term makes the segment pass through its knots: at the left end the
        // value is coefA + coefC = y[i].
        coefA[i] = y[i] - coefC[i];
        coefB[i] = y[i + 1] - coefD[i];
    }
}

void CSpline::CalcSpline12Bit(int count, const tagPOINT* points, uint16_t* out) {
    if (out == nullptr) return;
    const int n = std::min(count, kMaxPoints);
    for (int i = 0; i < kArraySize; ++i) {
        secondDerivatives[i] = 0.0;
        xs[i] = 0.0;
        ys[i] = 0.0;
    }
    if (n <= 0 || points == nullptr) {
        // No curve at all: an empty table rather than a guess.
        std::fill(out, out + 4096, uint16_t{0});
        return;
    }
    for (int k = 1; k <= n; ++k) {
        xs[k] = Mul4095[ClampByte(points[k - 1].x)];
        ys[k] = Mul4095[ClampByte(points[k - 1].y)];
    }
    Raspl2(n, xs, ys, secondDerivatives, 0.0);

    // Must equal the tension passed to Raspl2 above, as the coefficients fit only that p.
    const double p = 0.0;
    for (int v = 0; v <= kScaleTop; ++v) {
        const double dv = v;
        // Values outside the knots have no segment; the fills after this loop set them.
        if (!(xs[1] <= dv && dv < xs[n])) continue;
        for (int j = 1; j <= n - 1; ++j) {
            if (xs[j] <= dv && dv < xs[j + 1]) {
                const double t = (dv - xs[j]) / (xs[j + 1] - xs[j]);
                const double u = 1.0 - t;
                const double value = coefA[j] * u + coefB[j] * t + coefC[j] * (u * u * u) / (p * t + 1.0) +
                                     coefD[j] * (t * t * t) / (p * u + 1.0);
                const double rounded = std::floor(value + 0.5);
                // The comparison form also sends NaN (from repeated x in a caller table) to 0.
                int entry = 0;
                // A cubic can overshoot its knots, so the result is limited to 0..4095.
                if (rounded >= 4095.0)
                    entry = 4095;
                else if (rounded > 0.0)
                    entry = static_cast<int>(rounded);
                out[v] = static_cast<uint16_t>(entry);
                break;
            }
        }
    }
    out[kScaleTop] = static_cast<uint16_t>(ys[n]);
    // Outside the knots the curve is held flat at the first and last y. With a single point these
    // fills produce the whole table.
    for (int v = 0; v <= kScaleTop; ++v) {
        if (static_cast<double>(v) < xs[1]) out[v] = static_cast<uint16_t>(ys[1]);
    }
    for (int v = 0; v <= kScaleTop; ++v) {
        if (static_cast<double>(v) >= xs[n]) out[v] = static_cast<uint16_t>(ys[n]);
    }
    // Undoes the flip made by Init: y 40 became 215, scaled to 3453, and 4095 - 3453 = 642 is the
    // scaled 40.
    for (int v = 0; v <= kScaleTop; ++v) out[v] = static_cast<uint16_t>(kScaleTop - out[v]);
}

// A repeated x replaces the old y, so no two nodes share an x and the differences that fd divides
// by are never zero.
void DoubleInterpolation::addNode(const int& x, const double& y) {
    for (Node& node : nodes_) {
        if (node.x == x) {
            node.y = y;
            return;
        }
    }
    nodes_.push_back(Node{x, y});
}

void DoubleInterpolation::deleteAllNodes() {
    nodes_.clear();
}

// Slope of the curve at node i, expecting nodes sorted by x. Two nodes give the straight line's
// slope; an end node combines the chord to its neighbour with that neighbour's slope, so the
// recursion goes one level deep.
double DoubleInterpolation::fd(const int& i) const {
    const int n = static_cast<int>(nodes_.size());
    if (n == 2) {
        return (nodes_[1].y - nodes_[0].y) / static_cast<double>(nodes_[1].x - nodes_[0].x);
    }
    if (i < 0 || i >= n) throw std::out_of_range("DoubleInterpolation::fd: node index out of range");
    const Node& node = nodes_[i];
    if (node.x == nodes_[0].x) {
        if (n == 1) throw std::out_of_range("DoubleInterpolation::fd: single node has no slope");
        return 1.5 * (nodes_[1].y - nodes_[0].y) / static_cast<double>(nodes_[1].x - nodes_[0].x) -
               0.5 * fd(1);
    }
    if (node.x == nodes_[n - 1].x) {
        const Node& prev = nodes_[i - 1];
        return 1.5 * (node.y - prev.y) / static_cast<double>(node.x - prev.x) - 0.5 * fd(i - 1);
    }
    const Node& prev = nodes_[i - 1];
    const Node& next = nodes_[i + 1];
    // Flat neighbours are handled first because the reciprocals below would divide by zero. A zero
    // slope here, or where the direction turns, keeps a peak or plateau at its node's level.
    if (next.y == node.y || node.y == prev.y) return 0.0;
    const double a = static_cast<double>(next.x - node.x) / (next.y - node.y);
    const double b = static_cast<double>(node.x - prev.x) / (node.y - prev.y);
    if (a * b < 0.0) return 0.0;
    // a and b are reciprocal slopes, so this is the harmonic mean: slopes 1 and 3 give 2 / (1 +
    // 1/3) = 1.5, nearer the flatter side.
    return 2.0 / (a + b);
}

namespace {

// Solves A c = b (4 x 4) by Gaussian elimination with partial pivoting, in the fixed order the
// tables were made with: swap in any later row strictly larger in magnitude, updating the pivot.
void Solve4(double a[4][4], double b[4], double c[4]) {
    for (int col = 0; col < 4; ++col) {
        for (int row = col + 1; row < 4; ++row) {
            // Swapping is required, not just more accurate: a node at x = 0 makes the first row 0
            // 0 0 1, whose leading pivot is zero.
            if (std::fabs(a[row][col]) > std::fabs(a[col][col])) {
                for (int k = 0; k < 4; ++k) std::swap(a[row][k], a[col][k]);
                std::swap(b[row], b[col]);
            }
        }
        for (int row = col + 1; row < 4; ++row) {
            if (a[row][col] == 0.0) continue;
            const double factor = a[row][col] / a[col][col];
            for (int k = col; k < 4; ++k) a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    for (int row = 3; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < 4; ++k) sum -= a[row][k] * c[k];
        c[row] = sum / a[row][row];
    }
}

}  // namespace

// Writes out[x] from the smallest node x to the largest and leaves other entries alone. Node x
// values must not be negative, and out needs room for the largest one. With fewer than two nodes
// nothing is written.
void DoubleInterpolation::calculateSpline(double* out) {
    const int n = static_cast<int>(nodes_.size());
    if (n < 2 || out == nullptr) return;
    // Must come before the calls to fd, which takes neighbours by position.
    std::sort(nodes_.begin(), nodes_.end(), [](const Node& l, const Node& r) { return l.x < r.x; });
    for (int k = 0; k + 1 < n; ++k) {
        const double x0 = nodes_[k].x;
        const double x1 = nodes_[k + 1].x;
        double a[4][4] = {
            {x0 * x0 * x0, x0 * x0, x0, 1.0},
            {3.0 * x0 * x0, 2.0 * x0, 1.0, 0.0},
            {x1 * x1 * x1, x1 * x1, x1, 1.0},
            {3.0 * x1 * x1, 2.0 * x1, 1.0, 0.0},
        };
        // Two values and two slopes fix the cubic; neighbouring intervals use the same fd at their
        // common node, so the curve has no kink there.
        double b[4] = {nodes_[k].y, fd(k), nodes_[k + 1].y, fd(k + 1)};
        double c[4] = {0.0, 0.0, 0.0, 0.0};
        Solve4(a, b, c);
        const double c3 = c[0], c2 = c[1], c1 = c[2], c0 = c[3];
        for (int v = nodes_[k].x; v < nodes_[k + 1].x; ++v) {
            const double dv = v;
            out[v] = ((dv * c3) * dv) * dv + (dv * c2) * dv + dv * c1 + c0;
        }
    }
    // The intervals exclude their right end: nodes 0, 64, 255 fill 0..63 and 64..254, leaving 255
    // to be set here.
    out[nodes_[n - 1].x] = nodes_[n - 1].y;
}
