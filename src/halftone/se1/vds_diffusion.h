// Variable-dot (two bits per dot) serpentine error diffusion of the first-generation routines:
// every droplet size of an ink runs its own diffusion with its own error row and forward error,
// fed by the size's share of the ink level; sizes are taken from the largest down and a smaller
// size only takes a dot that no larger size has taken.
#pragma once

#include <cstdint>

namespace se1 {

// One droplet size of a plane, in the order the sizes are tried.
struct VdsSize {
    const uint16_t* share;  // 4096 entries: share of a level for this size
    int32_t* row;           // paddedWidth error cells
    uint8_t code;           // 1 small, 2 medium, 3 large
};

struct VdsPlane {
    int sizeCount;  // 2 or 3
    VdsSize sizes[3];
};

enum class VdsGrid { k2x1, k1x1 };

// The per-dot step: the common one of the variable-dot routines, or the photo printer's with the
// highlight boost and its own distribution.
enum class VdsStep { kCommon, kBoost };

struct VdsTables {
    const int16_t* modulation;   // 4096 x 9, by level (first dot) or share (other dots)
    const int8_t* enhRandCurve;  // 4096 x 9: right-to-left modulation of the common step
    const uint8_t* randomTable;  // 65536 values 0..8
};

struct VdsLine {
    const int16_t* levels;  // inkStride levels per input pixel, covering every dot up to paddedWidth
    int inkStride;
    int paddedWidth;  // a positive multiple of 8
    int hFactor;
    const VdsPlane* planes;  // indexed by plane number
    int firstPlane, lastPlane;
    uint8_t* out;  // plane p at p * planeLineBytes, cleared by the caller
    int planeLineBytes;
    bool rightToLeft;
    // The photo printer's 2x1 routine prints nothing at the last dot of a right-to-left line
    // where the ink level is 0.
    bool noDotAtZeroLevelLast;
};

// Diffuses one line; randomIndex runs on across the draws.
void VdsDiffuseLine(VdsStep step, VdsGrid grid, const VdsLine& line, const VdsTables& tables,
                    uint16_t& randomIndex);

// The modulation of the common step: levels 80..4094 get 48j - 192, the rest is left as it is.
void VdsFillModulation(int16_t* modulation);
// The photo printer's modulation: the random curve times the band factor, 1 for levels 1..127;
// level 0 and levels 1440..1835 are left as they are.
void VdsFillModulationBoost(int16_t* modulation, const int8_t* enhRandCurve);

extern const int kBoost13[6];

}  // namespace se1
