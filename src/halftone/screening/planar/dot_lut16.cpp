#include "halftone/screening/planar/dot_lut16.h"

#include <algorithm>
#include <cstdlib>

#include "halftone/screening/planar/build_dot_lut.h"

namespace {

// clang-format off
const DropletSizeSet kTwoSizes     = {{4.2, 12.3}, {25}};
const DropletSizeSet kTwoSizesB    = {{3.8, 11.0}, {25}};
const DropletSizeSet kThreeSizes   = {{4.2, 12.3, 18.8}, {25, 45}};
const DropletSizeSet kThreeSizesB  = {{3.8, 11.0, 17.0}, {25, 45}};
// clang-format on

}  // namespace

std::vector<DropletSizeSet> DropletSizeSetsFor(int model, int xres, int yres) {
    // Three droplet sizes only when the head fires at other than 1440 dpi across and 720 down.
    const bool three = xres != 1440 && yres == 720;
    if (model == 3209) return {three ? kThreeSizes : kTwoSizes};
    if (model == 3212)
        return three ? std::vector<DropletSizeSet>{kThreeSizes, kThreeSizesB}
                     : std::vector<DropletSizeSet>{kTwoSizes, kTwoSizesB};
    return {};
}

int CDotLut16::vecInitDotLut(DropletCurveSet& set, const std::vector<double>& sizes,
                             const std::vector<double>& transitions) {
    const size_t n = sizes.size();
    if (n == 0 || !set.curves.empty() || set.block) return -1;
    set.block.reset(static_cast<uint16_t*>(std::calloc(n * kDropletCurveEntries, sizeof(uint16_t))));
    if (!set.block) return -1;
    for (size_t k = 0; k < n; ++k) set.curves.push_back(set.block.get() + k * kDropletCurveEntries);
    CBuildDotLut builder(16);
    builder.SetDotSizes(sizes);
    builder.SetTransitionPoints(transitions);
    if (!builder.CalcDotLut()) return -1;
    if (!builder.GetCurves(set.curves.data())) return -1;
    return int(n);
}

int CDotLutEpson16::InitDotLut(int model, int xres, int yres, std::vector<DropletCurveSet>& sets) {
    int result = 0;
    for (const DropletSizeSet& s : DropletSizeSetsFor(model, xres, yres)) {
        const double largest = *std::max_element(s.sizes.begin(), s.sizes.end());
        std::vector<double> relative;
        for (double size : s.sizes) relative.push_back(size / largest);
        DropletCurveSet set;
        result = vecInitDotLut(set, relative, s.transitions);
        sets.push_back(std::move(set));
    }
    return result;
}
