// 16-bit droplet tables of the planar halftoner: CDotLut16 turns one set of droplet sizes and
// transition points into one curve set through the droplet curve builder; CDotLutEpson16 holds
// the built-in sets of the SC-S30600 (3209) and SC-S50600 (3212) per resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "halftone/core/halftone.h"  // CFreeDeleter

inline constexpr size_t kDropletCurveEntries = 65536;

// One curve set: n curves of 65,536 entries in one zeroed block that the set owns; curves[k] points
// at entry k x 65,536 of the block. Curve k gives, per 16-bit input level, the pixels out of 65535
// that carry droplet k or a larger one.
struct DropletCurveSet {
    std::unique_ptr<uint16_t[], CFreeDeleter> block;
    std::vector<uint16_t*> curves;
};

class CDotLut16 {
public:
    explicit CDotLut16(int modelID) : modelID(modelID) {}
    virtual ~CDotLut16() = default;

    // Appends the model's curve sets for the resolution; the result of the last build (n or -1),
    // or 0 for a model without built-in sets.
    virtual int InitDotLut(int model, int xres, int yres, std::vector<DropletCurveSet>& sets) = 0;

    // Builds one set into `set`, which must be empty: n = number of sizes on success, -1 on
    // failure. The set keeps its zeroed (or partly written) curves on failure.
    virtual int vecInitDotLut(DropletCurveSet& set, const std::vector<double>& sizes,
                              const std::vector<double>& transitions);

    int modelID;
};

class CDotLutEpson16 : public CDotLut16 {
public:
    using CDotLut16::CDotLut16;
    int InitDotLut(int model, int xres, int yres, std::vector<DropletCurveSet>& sets) override;
};

// The built-in droplet sizes (absolute) and transition points of one set.
struct DropletSizeSet {
    std::vector<double> sizes;
    std::vector<double> transitions;
};
// The sets of a model and resolution, in order; empty for a model without built-in sets.
std::vector<DropletSizeSet> DropletSizeSetsFor(int model, int xres, int yres);
