// Ink levels of one input line for the first-generation routines: LUT bank look-up and the
// total-ink cut of each ink set, computed once per input pixel before the line is halftoned.
#pragma once

#include <cstdint>

namespace se1 {

constexpr int kLutTables = 26;
constexpr int kLutEntries = 256;

// The halftoner's total-ink constants (never changed after construction).
struct TilConstants {
    int minSum = 4095;        // a pixel whose level sum is at most this is never cut
    int divNoBlack = 4928;    // divisor when the pixel has no black
    int divPartial = 3776;    // divisor when an ink family is missing
    int divFull = 4096;       // divisor when all families are present
    int colourFactor = 4928;  // colour share of the excess
    int blackFactor = 1632;   // black share of the excess
};

// Input of a level pass: the line's 4-byte pixels C, M, Y, K and the job's tables.
struct LevelInput {
    const uint8_t* line;  // pixelsInLine pixels; never read beyond them
    int pixelsInLine;
    const uint16_t* lutBank;  // kLutTables x kLutEntries
    int totalInkLimit;        // above 16379: no limit
    TilConstants til;
};

// Each pass writes pixelCount pixels of levels (ink count per pixel, plane order) to out; pixels at
// or beyond pixelsInLine are treated as paper white. Every level stays within 0..4095: a cut never
// takes a level below 0.

// Four inks C M Y K from tables 0..3; the cut applies above the limit when the sum exceeds minSum.
void LevelsCMYK(const LevelInput& in, int pixelCount, int16_t* out);
// Four inks, screening rule: cut whenever the limit is not 16380 and the sum exceeds it.
void LevelsCMYKScreen(const LevelInput& in, int pixelCount, int16_t* out);
// Six inks C M Y K c m: C = T22, M = T23, Y = T2, K = T3, c = T14, m = T15.
void LevelsCMYKcm(const LevelInput& in, int pixelCount, int16_t* out);
// Seven inks C M Y K c m k: as six with K = T25 and k = T17.
void LevelsCMYKcmk(const LevelInput& in, int pixelCount, int16_t* out);

// Eight inks C M Y K c m k kk with the eight-ink cut (factors 3932 and 1468).
// With black split tables (two 4096-entry tables): K = split0[T25], k = split1[T25], kk = T17.
// Without (blackSplit nullptr): K = T25, k = T17, kk = T16.
void LevelsCMYKcmkk(const LevelInput& in, const uint16_t* const* blackSplit, int pixelCount, int16_t* out);

// Seven inks C M Y K c m k of the seven-ink variable-dot screen: the factors 3932 and 1468, the
// light inks losing a third of the dark inks' share.
void LevelsCMYKcmkLight(const LevelInput& in, int pixelCount, int16_t* out);

// Eight inks C M Y K c m k kk of the photo printer at 1440 dpi: black split at T25, kk = T17,
// divisors of the cut from the three total-ink curves by the input bytes, then every ink through
// its own curve (eight 4096-entry tables).
void LevelsR2400(const LevelInput& in, const uint16_t* const* blackSplit, const uint16_t* const* tilCurves,
                 const uint16_t* const* inkCurves, int pixelCount, int16_t* out);

// Clamps a level to the 12-bit scale.
inline int ClampLevel(int v) {
    return v < 0 ? 0 : (v > 4095 ? 4095 : v);
}

}  // namespace se1
