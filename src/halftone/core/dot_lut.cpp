/*
 * Picks a set of three droplet curves by model and resolution, copies its nodes into the object's
 * lists and turns them into lookup tables. InitDotLut drives the path: the selection yields a
 * letter, the letter finds a set in the constant table, the nodes go into lists 0 to 2, and the
 * free builders of droplet_nodes.h spline them into one new block. The caller takes over that
 * block through out[0]. Since nodes are appended, the lists should be empty before the call.
 */
#include "halftone/core/dot_lut.h"

#include "halftone/core/droplet_nodes.h"

namespace {

struct NodeCurve {
    // xs and ys run in parallel: point j is (xs[j], ys[j]), so both need the same length.
    std::vector<int> xs;
    std::vector<int> ys;
};

struct NodeSet {
    char name;
    NodeCurve curves[3];  // small, medium, large droplet
};

// Node sets on the 0..255 scale, as (x list, y list) per curve.
const NodeSet kNodeSets[] = {
    {'A',
     {{{0, 21, 43, 57, 83, 255}, {0, 90, 184, 229, 255, 255}},
      {{0, 30, 76, 87, 108, 129, 152, 255}, {0, 0, 52, 94, 174, 228, 243, 255}},
      {{0, 99, 128, 152, 229, 255}, {0, 0, 10, 50, 203, 255}}}},
    {'B',
     {{{0, 25, 62, 99, 255}, {0, 96, 212, 255, 255}},
      {{0, 18, 25, 76, 102, 153, 178, 255}, {0, 0, 0, 26, 86, 220, 244, 255}},
      {{0, 128, 152, 178, 204, 229, 255}, {0, 0, 10, 55, 117, 184, 255}}}},
    {'C',
     {{{0, 25, 76, 102, 128, 179, 255}, {0, 44, 129, 174, 216, 245, 254}},
      {{0, 127, 153, 204, 255}, {0, 0, 30, 137, 255}},
      {{0, 255}, {0, 0}}}},
    {'D',
     {{{0, 25, 51, 76, 98, 255}, {0, 102, 192, 246, 255, 255}},
      {{0, 40, 76, 102, 127, 152, 204, 255}, {0, 0, 42, 116, 189, 232, 253, 254}},
      {{0, 123, 153, 178, 204, 229, 255}, {0, 0, 30, 78, 136, 194, 255}}}},
    {'E',
     {{{0, 25, 51, 76, 102, 127, 163, 255}, {0, 59, 117, 172, 212, 236, 255, 255}},
      {{0, 76, 127, 178, 229, 255}, {0, 0, 39, 118, 208, 255}},
      {{0, 255}, {0, 0}}}},
    {'F',
     {{{0, 25, 51, 76, 103, 255}, {0, 88, 174, 239, 255, 255}},
      {{0, 62, 76, 102, 127, 153, 169, 255}, {0, 0, 18, 84, 160, 232, 243, 254}},
      {{0, 134, 153, 178, 204, 229, 255}, {0, 0, 8, 62, 128, 191, 255}}}},
    {'G',
     {{{0, 26, 51, 110, 255}, {0, 104, 195, 255, 255}},
      {{0, 51, 76, 102, 124, 153, 255}, {0, 0, 62, 188, 233, 247, 255}},
      {{0, 100, 127, 153, 178, 204, 229, 255}, {0, 0, 29, 73, 119, 164, 212, 255}}}},
    {'H',
     {{{0, 11, 21, 32, 42, 53, 128, 255}, {0, 36, 71, 107, 142, 178, 255, 255}},
      {{0, 53, 64, 76, 87, 99, 111, 122, 237, 255}, {0, 0, 6, 20, 39, 63, 90, 119, 255, 255}},
      {{0, 122, 136, 149, 162, 175, 189, 202, 215, 228, 242, 255},
       {0, 0, 5, 15, 30, 50, 74, 103, 136, 172, 213, 255}}}},
};

const NodeSet* FindNodeSet(char name) {
    for (const NodeSet& set : kNodeSets)
        if (set.name == name) return &set;
    return nullptr;
}

bool IsX900Group(int modelID) {
    switch (modelID) {
        case 146:
        case 147:
        case 198:
        case 199:
        case 3201:
        case 3204:
        case 3207:
            return true;
        default:
            return false;
    }
}

}  // namespace

CDotLut::CDotLut(int version) : halftoneVersion(version) {}

// The leading :: reaches the free builder; inside the class the plain name would find this member
// instead.
void CDotLut::vecInitDotLut(unsigned short** out) {
    ::vecInitDotLut(xLists, yLists, out);
}

void CDotLut::vecInitDotLut2(unsigned short** out) {
    ::vecInitDotLut2(xLists, yLists, out);
    // The two-curve builder sets out[0] and out[1] only; the third table begins at entry 8192 of
    // the same block.
    if (out != nullptr) out[2] = out[0] + 2 * kDotLutEntries;
}

DotLutSelection SelectDotLutNodeSet(int modelID, int resX, int resY, int halftoneVersion) {
    // This test must come before the plain 150 test: at resX 720, model 150 gets set B with
    // version 200 but set D with version 201.
    if (IsX900Group(modelID) || (modelID == 150 && halftoneVersion <= 200)) {
        if (resX == 360) return {'A', false};
        if (resX == 720) return {'B', false};
        if (resX == 1440) return {'C', false};
        return {'\0', false};
    }
    if (modelID == 150) {
        if (resX == 360) return {'A', false};
        if (resX == 720) return {'D', false};
        return {'E', false};
    }
    if (modelID == 191) {
        if (resX == 360 || resX == 720) return {'F', false};
        if (resX == 1440 && resY == 720) return {'G', false};
        // Set C's third curve is flat at 0, so only two are splined and the zeroed third table
        // stands in for it.
        if (resX == 1440) return {'C', true};
        return {'\0', false};
    }
    if ((modelID == 3228 || modelID == 3229) && resY == 720) return {'H', false};
    return {'\0', false};
}

void CDotLutEpson::InitDotLut(int modelID, int resX, int resY, unsigned short** out) {
    const DotLutSelection sel = SelectDotLutNodeSet(modelID, resX, resY, halftoneVersion);
    // The name '\0' matches no set, so an unsupported combination ends below before the lists or
    // out have been changed.
    const NodeSet* set = FindNodeSet(sel.nodeSet);
    if (set == nullptr || out == nullptr) return;
    for (int i = 0; i < 3; ++i) {
        xLists[i].insert(xLists[i].end(), set->curves[i].xs.begin(), set->curves[i].xs.end());
        yLists[i].insert(yLists[i].end(), set->curves[i].ys.begin(), set->curves[i].ys.end());
    }
    if (sel.twoCurves)
        vecInitDotLut2(out);
    else
        vecInitDotLut(out);
}
