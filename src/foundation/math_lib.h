// Rounding helpers with which geometry and ticket values become integers.
#pragma once

namespace MathLib {

// Half away from zero; magnitudes above 2^52 - 1 (already whole) pass unchanged.
double Round(double x);
// Round, then clamped to the int range; NaN gives 0.
int RoundToInt(double x);
// floor(x + |x * epsilon|), clamped to the int range; NaN gives 0.
int EpsilonFloorToInt(double x, double epsilon);

}  // namespace MathLib
