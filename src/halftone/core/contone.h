// Contone line conversion: for printers whose vendor software halftones, the halftoner turns each
// raster line into an 8-bit line (C, M, Y, K or R, G, B pixels, then white and metallic planes)
// through 8-bit channel tables, and cuts the CMYK total ink to the job's limit. The routines are
// members of CHalftone (Epson_*Contone); this header holds the pieces they share with the tests
// and the benchmarks.
#pragma once

#include <cstdint>

namespace contone {

inline constexpr int kMaxSum = 1020;  // four full bytes
inline constexpr int kFactorCount = kMaxSum + 1;

// Reduction factors (a for C, M, Y; b for K) by the byte sum of a pixel.
struct LimitFactors {
    int32_t a[kFactorCount];
    int32_t b[kFactorCount];
    // The factors times the reciprocals of the three divisors (308; 256; 236), by sum: the
    // limiter's per-pixel form, filled with a and b.
    uint32_t scaled[kFactorCount][3][2];
};

// The 8-bit total-ink limit of a percentage: 255 is 100 %, 1020 is 400 %.
int InkLimit(int percent);
// The total-ink percentage InkLimit holds the job's value to, from 0.
inline constexpr int kHighestInkPercent = 400;

// Fills the factors for the limit. Sums up to the limiter's threshold, max(limit, 255), get no
// reduction: a table built from a lower limit would halve a pixel of sum 256 next to an unchanged
// one of sum 255, and its factors could exceed the divisors and wrap the bytes.
void BuildLimitFactors(int limit, LimitFactors& factors);

// Cuts `count` chunky C, M, Y, K pixels whose byte sum exceeds max(limit, 255); a limit above
// 1019 leaves them alone.
void LimitCMYKBytes(unsigned char* pixels, int limit, int count, const LimitFactors& factors);

// Converts `count` C, M, Y, K pixels through the tables t[0..3] (an all-zero pixel stays 0) and,
// with factors, limits each as LimitCMYKBytes does: the routine's one-pass form.
void ConvertLimitCMYK(const unsigned char* in, unsigned char* out, int count, const uint8_t (*t)[256],
                      const LimitFactors* factors);

// trunc(n / d) as the limiter computes it, d 308, 256, 236 for class 0, 1, 2 (for the tests).
uint32_t DivideForTest(uint32_t n, int divisorClass);

// The 8-bit table of a 12-bit linearization table (256 entries, 0..4095).
void BuildChannelTable(const uint16_t* lut12, uint8_t* table8);

// The mode-118 white curve: the visual-correction white table (or identity when null) scaled for
// the resolution and level, then lifted by the opacity (percent).
void BuildWhiteCurve118(const uint8_t* vcc, bool res1440x1440, int level, double opacity, uint8_t* curve);

}  // namespace contone
