/*
 * Turns short lists of control points into 4096-entry droplet tables and supplies the scaled
 * random modulation table. The built-in node groups go through BuildSplineTableSet, which
 * allocates one zeroed block, points the table pointers into it and splines one curve per table;
 * node lists held in vectors take a like path through SplineNodeLists. The CHalftone members first
 * free the block of the set being rebuilt. Pointers in a set only borrow from its block, so copies
 * of them go stale when the set is built again.
 */
#include "halftone/core/droplet_nodes.h"

#include "halftone/core/halftone.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

// Curve 0 feeds the small, curve 1 the medium and curve 2 the large droplet.
const tagPOINT ptDotLut[3][8] = {
    {{0, 0}, {64, 203}, {90, 255}, {108, 223}, {181, 0}, {222, 0}},
    {{0, 0}, {76, 0}, {157, 218}, {179, 255}, {197, 216}, {229, 34}, {255, 0}},
    {{0, 0}, {166, 0}, {185, 17}, {197, 47}, {227, 190}, {242, 232}, {255, 255}},
};
const tagPOINT ptDotLutN[3][8] = {
    {{0, 0}, {67, 88}, {166, 202}, {234, 246}, {255, 255}},
    {{0, 0}, {38, 0}, {85, 23}, {166, 141}, {229, 227}, {255, 252}},
    {{0, 0}, {127, 0}, {183, 19}, {220, 69}, {246, 176}, {255, 255}},
};
const tagPOINT ptDotLutN2x1[3][8] = {
    {{0, 0}, {89, 124}, {255, 255}},
    {{0, 0}, {74, 0}, {114, 16}, {255, 255}},
    {{0, 0}, {162, 0}, {204, 18}, {233, 72}, {246, 125}, {255, 179}},
};
// The points equal those of ptDotLutN2x1, but this table feeds the light set, so a change to one
// does not reach the other.
const tagPOINT ptDotLutL2x1[3][8] = {
    {{0, 0}, {89, 124}, {255, 255}},
    {{0, 0}, {74, 0}, {114, 16}, {255, 255}},
    {{0, 0}, {162, 0}, {204, 18}, {233, 72}, {246, 125}, {255, 179}},
};
const tagPOINT ptDotLutL[3][8] = {
    {{0, 0}, {16, 52}, {36, 101}, {153, 255}, {255, 255}},
    {{0, 0}, {29, 0}, {78, 48}, {147, 196}, {185, 237}, {213, 249}, {255, 254}},
    {{0, 0}, {126, 0}, {178, 48}, {212, 121}, {234, 182}, {255, 255}},
};
const tagPOINT ptDotLutg[3][8] = {
    {{0, 0}, {62, 107}, {101, 227}, {112, 255}, {123, 225}, {141, 126}, {180, 0}},
    {{110, 0}, {122, 20}, {131, 49}, {150, 135}, {168, 213}, {180, 255}, {193, 225}, {255, 0}},
    {{0, 0}, {178, 0}, {190, 23}, {255, 255}},
};
const tagPOINT ptDotLutSE4800[3][10] = {
    {{0, 0}, {42, 101}, {81, 198}, {115, 255}, {140, 211}, {170, 95}, {200, 0}, {255, 0}},
    {{0, 0}, {108, 0}, {128, 35}, {165, 125}, {182, 180}, {204, 216}, {224, 180}, {255, 0}},
    {{0, 0}, {193, 0}, {213, 28}, {255, 255}},
};
const tagPOINT ptDotLutSE4800_1440[3][10] = {
    {{0, 0}, {51, 99}, {94, 199}, {123, 250}, {140, 211}, {163, 81}, {188, 0}, {255, 0}},
    {{0, 0}, {115, 0}, {130, 21}, {156, 133}, {179, 226}, {193, 250}, {223, 156}, {255, 0}},
    {{0, 0}, {186, 0}, {204, 24}, {255, 255}},
};
const tagPOINT ptDotLut2[2][8] = {
    {{0, 0}, {108, 224}, {127, 255}, {142, 228}, {182, 53}, {198, 22}, {219, 0}, {255, 0}},
    {{0, 0}, {115, 0}, {131, 10}, {144, 40}, {188, 167}, {229, 229}, {255, 255}},
};
const tagPOINT ptDotLut2x1[2][8] = {
    {{0, 0}, {75, 111}, {136, 238}, {150, 255}, {162, 239}, {210, 114}, {255, 0}},
    {{147, 0}, {157, 20}, {235, 205}, {255, 255}},
};
const tagPOINT ptDotLut1440x1440[2][8] = {
    {{0, 0}, {139, 208}, {178, 240}, {212, 199}, {255, 0}},
    {{0, 0}, {153, 0}, {184, 22}, {255, 255}},
};
const tagPOINT ptDotBlackLut[2][10] = {
    {{0, 0}, {110, 0}, {173, 41}, {203, 103}, {218, 142}, {240, 220}, {255, 255}},
    {{0, 0}, {64, 55}, {143, 152}, {173, 181}, {190, 186}, {221, 136}, {255, 0}},
};

// The counts are needed because an unused (0,0) filler looks just like a real first point. They
// must be changed together with the tables: the first curve of ptDotLut uses 6 of its 8 places.
const int kPtDotLutCounts[3] = {6, 7, 7};
const int kPtDotLutNCounts[3] = {5, 6, 6};
const int kPtDotLutN2x1Counts[3] = {3, 4, 6};
const int kPtDotLutL2x1Counts[3] = {3, 4, 6};
const int kPtDotLutLCounts[3] = {5, 7, 6};
const int kPtDotLutgCounts[3] = {7, 8, 4};
// Serves both SE4800 tables, so their curves must keep the same number of points.
const int kPtDotLutSE4800Counts[3] = {8, 8, 4};
const int kPtDotLut2Counts[2] = {8, 7};
const int kPtDotLut2x1Counts[2] = {7, 4};
const int kPtDotLut1440x1440Counts[2] = {5, 4};
const int kPtDotBlackLutCounts[2] = {7, 7};

namespace {

// Levels 1..63 of the random modulation curve; from 64 on the rows are the fixed steps of 16.
constexpr int8_t kLowLevels[63][9] = {
    {-1, 0, 0, -1, 0, 0, 0, 1, 1},           {-2, -1, 0, -1, 0, 1, 1, 1, 2},
    {-3, -1, -1, -1, 0, 1, 1, 2, 3},         {-4, -2, -1, -1, 0, 1, 1, 2, 4},
    {-5, -2, -1, -1, 0, 1, 2, 3, 5},         {-6, -3, -2, -2, 0, 2, 2, 3, 6},
    {-7, -3, -2, -2, 0, 2, 2, 4, 7},         {-8, -4, -2, -2, 0, 2, 3, 4, 8},
    {-9, -4, -3, -2, 0, 2, 3, 5, 9},         {-10, -5, -3, -2, 0, 2, 3, 5, 10},
    {-11, -5, -3, -3, 0, 3, 4, 6, 11},       {-12, -6, -4, -3, 0, 3, 4, 6, 12},
    {-13, -6, -4, -3, 0, 3, 5, 7, 13},       {-14, -7, -4, -3, 0, 3, 5, 7, 14},
    {-15, -8, -5, -3, 0, 3, 6, 8, 15},       {-16, -8, -5, -4, 0, 4, 6, 8, 16},
    {-17, -9, -5, -4, 0, 4, 7, 9, 17},       {-18, -9, -6, -4, 0, 4, 7, 9, 18},
    {-19, -10, -6, -4, 0, 4, 8, 10, 19},     {-20, -10, -6, -5, 0, 5, 8, 11, 20},
    {-21, -11, -7, -5, 0, 5, 9, 12, 21},     {-22, -11, -8, -5, 0, 5, 9, 13, 22},
    {-23, -12, -9, -5, 0, 5, 10, 14, 23},    {-24, -13, -10, -6, 0, 6, 10, 15, 24},
    {-25, -14, -11, -6, 0, 6, 11, 16, 25},   {-26, -15, -12, -6, 0, 6, 11, 17, 26},
    {-27, -16, -13, -6, 0, 6, 12, 18, 27},   {-28, -17, -13, -7, 0, 7, 12, 19, 28},
    {-29, -18, -14, -7, 0, 7, 13, 20, 29},   {-30, -19, -14, -7, 0, 7, 13, 21, 30},
    {-31, -20, -15, -7, 0, 7, 14, 21, 31},   {-32, -21, -16, -8, 0, 8, 14, 21, 32},
    {-33, -21, -16, -8, 0, 8, 15, 22, 33},   {-34, -22, -17, -8, 0, 8, 16, 23, 34},
    {-35, -23, -17, -9, 0, 9, 17, 23, 35},   {-36, -23, -18, -9, 0, 9, 18, 24, 36},
    {-37, -24, -18, -9, 0, 9, 19, 25, 37},   {-38, -25, -19, -10, 0, 10, 20, 25, 38},
    {-39, -25, -19, -10, 0, 10, 20, 26, 39}, {-40, -26, -20, -10, 0, 10, 21, 27, 40},
    {-41, -26, -20, -10, 0, 10, 21, 27, 41}, {-42, -27, -21, -11, 0, 11, 22, 28, 42},
    {-43, -27, -21, -11, 0, 11, 22, 29, 43}, {-44, -28, -22, -11, 0, 11, 23, 29, 44},
    {-45, -29, -22, -11, 0, 11, 23, 30, 45}, {-46, -30, -23, -12, 0, 12, 24, 31, 46},
    {-47, -31, -23, -12, 0, 12, 24, 31, 47}, {-48, -32, -24, -12, 0, 12, 25, 32, 48},
    {-49, -33, -24, -12, 0, 12, 25, 33, 49}, {-50, -34, -25, -13, 0, 13, 26, 34, 50},
    {-51, -35, -25, -13, 0, 13, 26, 35, 51}, {-52, -36, -26, -13, 0, 13, 27, 36, 52},
    {-53, -37, -26, -13, 0, 13, 27, 37, 53}, {-54, -38, -27, -14, 0, 14, 28, 38, 54},
    {-55, -39, -27, -14, 0, 14, 28, 39, 55}, {-56, -40, -28, -14, 0, 14, 29, 40, 56},
    {-57, -41, -28, -14, 0, 14, 29, 41, 57}, {-58, -42, -29, -15, 0, 15, 30, 42, 58},
    {-59, -43, -29, -15, 0, 15, 30, 43, 59}, {-60, -44, -30, -15, 0, 15, 31, 44, 60},
    {-61, -45, -30, -15, 0, 15, 31, 45, 61}, {-62, -46, -31, -16, 0, 16, 32, 46, 62},
    {-63, -47, -31, -16, 0, 16, 32, 47, 63},
};

// Lays the rows out one after another, nine values per level. The listed rows end at level 63 with
// -63 to 63, and from 64 on each row runs -64, -48, -32, -16, 0, 16, 32, 48, 64, which still fits
// int8_t.
constexpr std::array<int8_t, kEnhRandLevels * kEnhRandValues> MakeEnhRandCurve() {
    std::array<int8_t, kEnhRandLevels * kEnhRandValues> t{};
    for (int level = 1; level < 64; ++level)
        for (int j = 0; j < kEnhRandValues; ++j) t[level * kEnhRandValues + j] = kLowLevels[level - 1][j];
    for (int level = 64; level < kEnhRandLevels - 1; ++level)
        for (int j = 0; j < kEnhRandValues; ++j)
            t[level * kEnhRandValues + j] = static_cast<int8_t>(-64 + 16 * j);
    return t;  // levels 0 and 4095 stay all zero
}

// Being constexpr, it is computed at compile time, which lets EnhRandCurve below be filled with
// constants. Nine E4096 blocks cover its 4096 x 9 = 36864 entries; a change to either dimension
// needs the blocks changed too.
constexpr std::array<int8_t, kEnhRandLevels* kEnhRandValues> kEnhRandCurve = MakeEnhRandCurve();

// Both ends are included. The bands join without gap or overlap from 1 to 4095, so exactly one
// matches each level in that range.
struct FactorBand {
    int first;
    int last;
    int factor;
};
// Not monotone in the level; these are the tuned bands.
constexpr FactorBand kRandomFactorBands[] = {
    {1, 127, 1},     {128, 511, 2},   {512, 1023, 3},  {1024, 1279, 4}, {1280, 1835, 5},
    {1836, 2243, 7}, {2244, 2371, 6}, {2372, 3839, 5}, {3840, 3967, 7}, {3968, 4095, 9},
};

}  // namespace

// A plain array view of the constexpr table, so routines index it as bytes 9L .. 9L + 8.
alignas(16) const int8_t EnhRandCurve[kEnhRandLevels * kEnhRandValues] = {
#define E(i) kEnhRandCurve[i]
#define E8(i) E(i), E(i + 1), E(i + 2), E(i + 3), E(i + 4), E(i + 5), E(i + 6), E(i + 7)
#define E64(i) E8(i), E8(i + 8), E8(i + 16), E8(i + 24), E8(i + 32), E8(i + 40), E8(i + 48), E8(i + 56)
#define E512(i) \
    E64(i), E64(i + 64), E64(i + 128), E64(i + 192), E64(i + 256), E64(i + 320), E64(i + 384), E64(i + 448)
#define E4096(i)                                                                                            \
    E512(i), E512(i + 512), E512(i + 1024), E512(i + 1536), E512(i + 2048), E512(i + 2560), E512(i + 3072), \
        E512(i + 3584)
    E4096(0),     E4096(4096),  E4096(8192),  E4096(12288), E4096(16384),
    E4096(20480), E4096(24576), E4096(28672), E4096(32768),
#undef E4096
#undef E512
#undef E64
#undef E8
#undef E
};

// Searches the bands in turn; level 2300 falls in 2244 to 2371 and gives 6. A level outside 1 to
// 4095 gives 0.
int RandomArrayFactor(int level) {
    for (const FactorBand& band : kRandomFactorBands)
        if (level >= band.first && level <= band.last) return band.factor;
    return 0;
}

// Multiplies each curve row by the factor of its level. At level 4000 the row -64 to 64 times 9
// becomes -576 to 576, which needs the 16-bit output. Level 4095 comes out as zeros in spite of
// its factor, because its curve row is zero. The array must hold 36864 values.
void FillRandomArray(int16_t* randomArray) {
    if (randomArray == nullptr) return;
    for (int level = 1; level < kEnhRandLevels; ++level) {
        const int factor = RandomArrayFactor(level);
        for (int j = 0; j < kEnhRandValues; ++j)
            randomArray[level * kEnhRandValues + j] =
                static_cast<int16_t>(EnhRandCurve[level * kEnhRandValues + j] * factor);
    }
}

uint16_t* AllocateTableBlock(size_t entries) {
    // calloc may return null for a size of zero, which would be taken for lack of memory, so at
    // least one entry is requested. The builders rely on the zero fill for tables they leave
    // unsplined.
    void* block = std::calloc(entries == 0 ? 1 : entries, sizeof(uint16_t));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<uint16_t*>(block);
}

void FreeTableBlock(uint16_t* block) {
    std::free(block);
}

uint16_t* BuildSplineTableSet(const tagPOINT* groups, int groupLength, const int* counts, int curves,
                              int blockTables, uint16_t** out) {
    if (out == nullptr || curves <= 0) return nullptr;
    // Raises a block size that is too small, so that no pointer set below lies outside the block.
    blockTables = std::max(blockTables, curves);
    // A failed allocation throws here, before out is touched, so the caller's pointers stay as
    // they were.
    uint16_t* block = AllocateTableBlock(static_cast<size_t>(blockTables) * kDotLutEntries);
    for (int i = 0; i < curves; ++i) out[i] = block + static_cast<size_t>(i) * kDotLutEntries;
    // Without nodes the caller still gets valid, all-zero tables rather than null pointers.
    if (groups == nullptr || counts == nullptr) return block;
    CSpline spline;
    tagPOINT local[CSpline::kMaxPoints];
    for (int i = 0; i < curves; ++i) {
        // A count beyond the group would read the next group's points; the group bounds the curve.
        const int count = std::clamp(counts[i], 0, std::min(groupLength, CSpline::kMaxPoints));
        // Group i starts at point i * groupLength, filler included: with groups of 8, curve 2
        // starts at point 16.
        std::copy(groups + static_cast<size_t>(i) * groupLength,
                  groups + static_cast<size_t>(i) * groupLength + count, local);
        spline.Init(count, local);
        spline.CalcSpline12Bit(count, local, out[i]);
    }
    return block;
}

// Pairs the lists point by point up to the shorter one: 7 x values and 6 y values give 6 points.
// out must have room for 4096 entries.
void SplineNodeLists(const std::vector<int>& xs, const std::vector<int>& ys, uint16_t* out) {
    if (out == nullptr) return;
    const int count =
        static_cast<int>(std::min({xs.size(), ys.size(), static_cast<size_t>(CSpline::kMaxPoints)}));
    tagPOINT local[CSpline::kMaxPoints];
    for (int j = 0; j < count; ++j) local[j] = tagPOINT{xs[j], ys[j]};
    CSpline spline;
    spline.Init(count, local);
    spline.CalcSpline12Bit(count, local, out);
}

namespace {

// Allocates three tables even when curves is 2, which is what lets CDotLut::vecInitDotLut2 point
// out[2] into the block. The old values in out are overwritten, not freed, so a block they refer
// to needs its owner elsewhere.
void BuildFromLists(std::vector<int>* xLists, std::vector<int>* yLists, uint16_t** out, int curves) {
    if (out == nullptr) return;
    uint16_t* block = AllocateTableBlock(3 * static_cast<size_t>(kDotLutEntries));
    for (int i = 0; i < curves; ++i) out[i] = block + static_cast<size_t>(i) * kDotLutEntries;
    if (xLists == nullptr || yLists == nullptr) return;
    for (int i = 0; i < curves; ++i) SplineNodeLists(xLists[i], yLists[i], out[i]);
}

}  // namespace

void vecInitDotLut(std::vector<int>* xLists, std::vector<int>* yLists, uint16_t** out) {
    BuildFromLists(xLists, yLists, out, 3);
}

void vecInitDotLut2(std::vector<int>* xLists, std::vector<int>* yLists, uint16_t** out) {
    BuildFromLists(xLists, yLists, out, 2);
}

// ---- the halftoner's builders -------------------------------------------------------------

namespace {

// A builder replaces the set it builds, so that building twice in a job does not leak.
template <size_t N, size_t G>
void BuildMemberSet(TableBlock& block, uint16_t* (&set)[N], const tagPOINT (*groups)[G], const int* counts) {
    // Releasing first means that if the allocation then throws, the set is left empty with null
    // pointers. It cannot move below the build, since it would clear the new pointers.
    ReleaseTableSet(block, set);
    // N, taken from the pointer set, fixes the number of curves, while G, taken from the node
    // table, is the distance between groups. The number of groups is not part of the parameter
    // type, so the table and counts must supply at least N of them.
    block.reset(BuildSplineTableSet(&groups[0][0], static_cast<int>(G), counts, static_cast<int>(N),
                                    static_cast<int>(N), set));
}

}  // namespace

// Shares pDotLuts and its block with InitDotLutN, InitDotLutN2x1, InitDotLutg and
// InitDotLut4800SE, so the last one called decides the tables.
void CHalftone::InitDotLut() {
    BuildMemberSet(dotLutBlock, pDotLuts, ptDotLut, kPtDotLutCounts);
}
void CHalftone::InitDotLutN() {
    BuildMemberSet(dotLutBlock, pDotLuts, ptDotLutN, kPtDotLutNCounts);
}
void CHalftone::InitDotLutN2x1() {
    BuildMemberSet(dotLutBlock, pDotLuts, ptDotLutN2x1, kPtDotLutN2x1Counts);
}
void CHalftone::InitDotLutg() {
    BuildMemberSet(dotLutBlock, pDotLuts, ptDotLutg, kPtDotLutgCounts);
}

// Every xdpi other than 720 selects the 1440 nodes.
void CHalftone::InitDotLut4800SE(int xdpi) {
    BuildMemberSet(dotLutBlock, pDotLuts, xdpi == 720 ? ptDotLutSE4800 : ptDotLutSE4800_1440,
                   kPtDotLutSE4800Counts);
}

void CHalftone::InitDotLutL() {
    BuildMemberSet(dotLutLightBlock, pDotLutsLight, ptDotLutL, kPtDotLutLCounts);
}
void CHalftone::InitDotLutL2x1() {
    BuildMemberSet(dotLutLightBlock, pDotLutsLight, ptDotLutL2x1, kPtDotLutL2x1Counts);
}
// This two-curve set has its own block, apart from pDotLuts; InitDotLut2x1, InitDotLut1440x1440
// and the overload that takes only nodes and counts replace the same tables.
void CHalftone::InitDotLut2() {
    BuildMemberSet(dotLut2Block, pDotLuts2, ptDotLut2, kPtDotLut2Counts);
}
void CHalftone::InitDotLut2x1() {
    BuildMemberSet(dotLut2Block, pDotLuts2, ptDotLut2x1, kPtDotLut2x1Counts);
}
void CHalftone::InitDotLut1440x1440() {
    BuildMemberSet(dotLut2Block, pDotLuts2, ptDotLut1440x1440, kPtDotLut1440x1440Counts);
}
void CHalftone::InitBlackLut() {
    BuildMemberSet(blackLutBlock, pBlackLuts, ptDotBlackLut, kPtDotBlackLutCounts);
}

void CHalftone::InitDotLut2(const tagPOINT (*nodes)[10], const int* counts) {
    // The check comes before BuildMemberSet because that would release the current set first; null
    // input keeps it.
    if (nodes == nullptr || counts == nullptr) return;
    BuildMemberSet(dotLut2Block, pDotLuts2, nodes, counts);
}

void CHalftone::InitDotLut2(const tagPOINT (*nodes)[10], const int* counts, unsigned short** out) {
    // The caller's two pointers receive a new block; the halftoner's own sets are not touched.
    if (nodes == nullptr || counts == nullptr || out == nullptr) return;
    // The returned block is not stored because out[0] is the same pointer; the caller has to take
    // ownership from there.
    BuildSplineTableSet(&nodes[0][0], 10, counts, 2, 2, out);
}

void CHalftone::InitBlackLut(const tagPOINT (*nodes)[10], const int* counts) {
    if (nodes == nullptr || counts == nullptr) return;
    BuildMemberSet(blackLutBlock, pBlackLuts, nodes, counts);
}

void CHalftone::InitTILLut(const tagPOINT (*nodes)[10], const int* counts) {
    if (nodes == nullptr || counts == nullptr) return;
    BuildMemberSet(tilLutBlock, pTILLuts, nodes, counts);
}

void CHalftone::InitLinCurveR2400(const tagPOINT (*nodes)[4]) {
    if (nodes == nullptr) return;
    ReleaseTableSet(inkCurveBlock, pInkCurves);
    // All four points of every group are in use here, so the counts are constant. Eight tables of
    // 4096 two-byte entries make one block of 65536 bytes.
    static const int kCounts[8] = {4, 4, 4, 4, 4, 4, 4, 4};
    inkCurveBlock.reset(BuildSplineTableSet(&nodes[0][0], 4, kCounts, 8, 8, pInkCurves));
}

void CHalftone::InitRandomArray() {
    FillRandomArray(randomArray);
}
