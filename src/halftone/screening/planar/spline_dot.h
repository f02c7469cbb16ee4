// Droplet curve splines: a short list of integer control points to a full lookup curve of
// 65,536 16-bit entries (Calc16Bit) or 4,096 12-bit entries (Calc12Bit). The curve is a natural
// cubic spline through the points, flat before the first and after the last, rounded on the
// reflected scale M - y and clamped to 0..M. One object keeps its work arrays for its whole life,
// since the droplet curve builder evaluates one point list hundreds of times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SPPOINT {
    int32_t x;  // input level, 0..M
    int32_t y;  // output value, 0..M
};

class CSplineDot {
public:
    // Node arrays are numbered from 1.
    static constexpr int kArraySize = 102;
    static constexpr int kMaxPoints = kArraySize - 1;

    CSplineDot();
    virtual ~CSplineDot() = default;

    // 1 when out (65,536 or 4,096 entries) was written; 0 when the points were refused: fewer than
    // two, more than kMaxPoints, an x or y outside 0..M, or x not strictly increasing. out is
    // untouched then.
    int Calc16Bit(std::vector<SPPOINT> points, uint16_t* out);
    int Calc12Bit(std::vector<SPPOINT> points, uint16_t* out);

    // Rational spline of uniform tension p (p = 0: the natural cubic spline) for n nodes x[1..n],
    // y[1..n]; y2[1] and y2[n] hold the end second derivatives, the others are computed.
    void Raspl2(int n, const double* x, const double* y, double* y2, double tension);

private:
    int Calc(const std::vector<SPPOINT>& points, uint16_t* out, int maxLevel);

    std::vector<double> nodeX_, nodeY_, second_, a_, b_, c_, d_;
    std::vector<SPPOINT> lastPoints_;
};
