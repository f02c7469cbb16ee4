#include "foundation/math_lib.h"

#include <cmath>
#include <limits>

namespace MathLib {

namespace {
int ClampToInt(double r) {
    if (std::isnan(r)) return 0;  // ticket doubles can be NaN; converting one is undefined
    if (r > 2147483647.0) return std::numeric_limits<int>::max();
    if (r < -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}
}  // namespace

double Round(double x) {
    if (std::fabs(x) > 4503599627370495.0) return x;
    if (x > 0) return std::floor(x + 0.5);
    if (x < 0) return -std::floor(0.5 - x);
    if (std::isnan(x)) return x;
    return 0.0;
}

int RoundToInt(double x) {
    return ClampToInt(Round(x));
}

int EpsilonFloorToInt(double x, double epsilon) {
    return ClampToInt(std::floor(x + std::fabs(x * epsilon)));
}

}  // namespace MathLib
