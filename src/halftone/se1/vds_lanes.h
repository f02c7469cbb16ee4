// The middle dots of a variable-dot line, four or eight planes to a vector: one copy of the
// lane code for SSE2 and one built for AVX2, chosen at run time. Both print the same dots.
#pragma once

#include <cstdint>

#include "halftone/se1/vds_diffusion.h"

namespace se1::lanes {

constexpr int kMaxPlanes = 8;

struct MiddleArgs {
    const VdsPlane* planes;
    int firstPlane, lastPlane;
    const int16_t* levels;
    int inkStride, hFactor;
    uint8_t* out;
    int plb;
    const VdsTables* tables;
    int x, count;  // the first middle dot and the number of middle dots
    int (*forward)[3];
    unsigned (*counter)[3];
    uint16_t* idx;
};

// Run the middle dots of the common step (kSizes as Diffuse's: 2, 3, or 0 when it varies) or the
// boost step; false where the line does not fit the lanes.
using CommonFn = bool (*)(VdsGrid grid, bool rtl, int sizes, const MiddleArgs& a);
using BoostFn = bool (*)(VdsGrid grid, bool rtl, const MiddleArgs& a);

namespace sse2 {
bool CommonMiddle(VdsGrid grid, bool rtl, int sizes, const MiddleArgs& a);
bool BoostMiddle(VdsGrid grid, bool rtl, const MiddleArgs& a);
}  // namespace sse2
namespace avx2 {
bool CommonMiddle(VdsGrid grid, bool rtl, int sizes, const MiddleArgs& a);
bool BoostMiddle(VdsGrid grid, bool rtl, const MiddleArgs& a);
}  // namespace avx2

// The copy for this machine, or null where neither can run (no SSE2 build).
CommonFn SelectCommon();
BoostFn SelectBoost();

}  // namespace se1::lanes
