// Per-model droplet node lists of the later remote-mode printers: CDotLut holds node lists and
// splines them into droplet-size tables; CDotLutEpson chooses the node set by model and resolution.
#pragma once

#include <cstdint>
#include <vector>

class CDotLut {
public:
    static constexpr int kListCount = 16;

    explicit CDotLut(int halftoneVersion);
    virtual ~CDotLut() = default;

    // Appends the model's node lists to lists 0..2 and builds the tables into out; builds nothing for
    // an unknown combination (out untouched).
    virtual void InitDotLut(int modelID, int resX, int resY, unsigned short** out) = 0;

    // One block of 3 x 4096 entries, out[0..2] at entries 0, 4096, 8192, curves 0..2 splined into them;
    // the caller takes the block at out[0] into a TableBlock (droplet_nodes.h).
    void vecInitDotLut(unsigned short** out);
    // Curves 0 and 1 only. The block still holds a third, zeroed table and out[2] points at it, so that a
    // routine reading the large-droplet table never meets a null or stale pointer.
    void vecInitDotLut2(unsigned short** out);

    std::vector<int> xLists[kListCount];
    std::vector<int> yLists[kListCount];
    int halftoneVersion;
};

class CDotLutEpson : public CDotLut {
public:
    using CDotLut::CDotLut;
    void InitDotLut(int modelID, int resX, int resY, unsigned short** out) override;
};

// The node set CDotLutEpson picks ('A'..'H'), and whether it builds two curves only; '\0' for none.
struct DotLutSelection {
    char nodeSet;
    bool twoCurves;
};
DotLutSelection SelectDotLutNodeSet(int modelID, int resX, int resY, int halftoneVersion);
