// Splines that turn a few control points into dense lookup tables: CSpline (droplet-size tables,
// 0..255 control points to 4096 entries of 0..4095) and DoubleInterpolation (monotone piecewise cubic
// used for dot curves and total-ink correction tables). Both compute in double in a fixed order so
// that the tables come out identical on every build.
#pragma once

#include <cstdint>
#include <vector>

// A control point; x then y, both meant to lie in 0..255.
struct tagPOINT {
    int32_t x;
    int32_t y;
};

// 8-bit value to the 12-bit scale: (i x 4095 + 127) / 255.
extern const uint16_t Mul4095[256];

class CSpline {
public:
    // Fixed capacity: arrays indexed from 1, and the evaluation also reads entry n + 1.
    static constexpr int kArraySize = 102;
    static constexpr int kMaxPoints = 100;

    CSpline();
    virtual ~CSpline() = default;

    // Validates the points and replaces every y by 255 - y in place. 1 valid, 0 not.
    int Init(int count, tagPOINT* points);

    // Rational spline with tension p (p = 0: natural cubic spline). Arrays used from index 1;
    // s[1] and s[n] are the given end second derivatives.
    void Raspl2(int n, double* x, double* y, double* s, double p);

    // Fills all 4096 entries of out with 0..4095 from the points as Init left them.
    void CalcSpline12Bit(int count, const tagPOINT* points, uint16_t* out);

    double secondDerivatives[kArraySize];
    double xs[kArraySize];
    double ys[kArraySize];
    double coefA[kArraySize];
    double coefB[kArraySize];
    double coefC[kArraySize];
    double coefD[kArraySize];
};

class DoubleInterpolation {
public:
    struct Node {
        int32_t x;
        double y;
    };

    DoubleInterpolation() = default;

    // Sets y of the node with that x, or appends (x, y).
    void addNode(const int& x, const double& y);
    void deleteAllNodes();
    // Slope at node index i (nodes sorted by x); std::out_of_range for a bad index.
    double fd(const int& i) const;
    // Sorts the nodes and writes out[x] for every integer x from the first to the last node.
    void calculateSpline(double* out);

    const std::vector<Node>& nodes() const { return nodes_; }

private:
    std::vector<Node> nodes_;
};
