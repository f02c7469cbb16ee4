// One-bit serpentine error diffusion of the first-generation halftone routines.
//
// The kernels work on plain arrays so that they can be tested and measured on their own; the
// halftoner's routines gather the job's tables and call them once per line.
#pragma once

#include <cstdint>

namespace se1 {

constexpr int kLevelMax = 4095;
constexpr int kModulationColumns = 9;

// Tables shared by every line of a job.
struct Se1Tables {
    const int16_t* modulation;   // 4096 levels x 9
    const uint8_t* levelFlags;   // 4096: 1 = the level gets the highlight aid
    const uint8_t* randomTable;  // 65536 indices 0..8
};

// Weights of the middle positions: the 2x1 grid hands 2/3 forward and 1/6 down, the 1x1 grid
// 1/2 forward and 1/4 down.
enum class Se1Grid { k2x1, k1x1 };

// Diffuses one line of inkCount inks over w8 positions (w8 a positive multiple of 8).
// levels: inkCount levels (0..4095) per input pixel, pixel p covering positions p * hFactor to
//   p * hFactor + hFactor - 1; it must cover every position up to w8 - 1.
// rows: inkCount error rows of w8 entries, row i from rows + i * w8.
// planes: inkCount planes of planeLineBytes bytes (at least w8 / 8), cleared by the caller; a dot at
//   position x sets bit 0x80 >> (x % 8) of byte x / 8.
// randomIndex: the running index into the random table, advanced by the draws.
using Se1DiffuseFn = void (*)(const int16_t* levels, int w8, int hFactor, int32_t* rows, uint8_t* planes,
                              int planeLineBytes, bool rightToLeft, const Se1Tables& tables,
                              uint16_t& randomIndex);

// The kernel for an ink count (4, 6, 7 or 8) and grid; nullptr for another ink count.
Se1DiffuseFn Se1SelectKernel(int inkCount, Se1Grid grid);

// Divisor of the highlight aid by level / 16.
extern const int kBoost12[17];

// Fills the modulation table from the random curve (4096 x 9 signed bytes) with the band scales of
// the one-bit routines; levels outside the scaled bands stay 0.
void Se1FillModulation(int16_t* modulation, const int8_t* enhRandCurve);
// levelFlags 0..95 = 1, 96..255 = 0; the rest is left as it is.
void Se1FillLevelFlags(uint8_t* levelFlags);

}  // namespace se1
