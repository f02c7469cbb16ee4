// Droplet-size tables: the built-in control-point tables, the per-level random modulation curve,
// and the builders that spline node groups into blocks of 4096-entry tables (0..4095 each).
//
// A table set is one zeroed block of k x 4096 entries, owned by a TableBlock, and k pointers that
// borrow its tables. Blocks come from AllocateTableBlock and go back through FreeTableBlock, which
// TableBlock calls; a builder that hands out a raw block leaves it to the caller's TableBlock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "halftone/core/spline.h"

constexpr int kDotLutEntries = 4096;

// Built-in node tables, (x, y) on the 0..255 scale; unused points of a group are (0,0).
extern const tagPOINT ptDotLut[3][8];
extern const tagPOINT ptDotLutN[3][8];
extern const tagPOINT ptDotLutN2x1[3][8];
extern const tagPOINT ptDotLutL2x1[3][8];
extern const tagPOINT ptDotLutL[3][8];
extern const tagPOINT ptDotLutg[3][8];
extern const tagPOINT ptDotLutSE4800[3][10];
extern const tagPOINT ptDotLutSE4800_1440[3][10];
extern const tagPOINT ptDotLut2[2][8];
extern const tagPOINT ptDotLut2x1[2][8];
extern const tagPOINT ptDotLut1440x1440[2][8];
extern const tagPOINT ptDotBlackLut[2][10];

// Point counts of the curves of each built-in table.
extern const int kPtDotLutCounts[3];
extern const int kPtDotLutNCounts[3];
extern const int kPtDotLutN2x1Counts[3];
extern const int kPtDotLutL2x1Counts[3];
extern const int kPtDotLutLCounts[3];
extern const int kPtDotLutgCounts[3];
extern const int kPtDotLutSE4800Counts[3];
extern const int kPtDotLut2Counts[2];
extern const int kPtDotLut2x1Counts[2];
extern const int kPtDotLut1440x1440Counts[2];
extern const int kPtDotBlackLutCounts[2];

// 4096 levels x 9 signed values; level L at entries 9L .. 9L + 8.
constexpr int kEnhRandLevels = 4096;
constexpr int kEnhRandValues = 9;
extern const int8_t EnhRandCurve[kEnhRandLevels * kEnhRandValues];

// Scale of the random modulation of a level 1..4095 (0 for level 0, which is never written).
int RandomArrayFactor(int level);
// Writes levels 1..4095 of a 4096 x 9 modulation table (level L at 9 L); level 0 is left as it is.
void FillRandomArray(int16_t* randomArray);

// A zeroed block of `entries` 16-bit values; release with FreeTableBlock (free). Throws
// std::bad_alloc when the memory is not there, so no builder hands out a null table.
uint16_t* AllocateTableBlock(size_t entries);
void FreeTableBlock(uint16_t* block);

struct TableBlockDeleter {
    void operator()(uint16_t* block) const noexcept { FreeTableBlock(block); }
};
// The owner of one table block.
using TableBlock = std::unique_ptr<uint16_t[], TableBlockDeleter>;

// Frees the set's block and clears every pointer of the set.
template <size_t N>
void ReleaseTableSet(TableBlock& block, uint16_t* (&set)[N]) {
    block.reset();
    for (uint16_t*& p : set) p = nullptr;
}

// Splines `curves` curves into a new zeroed block of `blockTables` x 4096 entries and points
// out[0 .. curves-1] at its tables; curve i is group i of `groups` (groupLength points per group)
// with counts[i] points. Returns the block (== out[0]) for the caller's TableBlock.
uint16_t* BuildSplineTableSet(const tagPOINT* groups, int groupLength, const int* counts, int curves,
                              int blockTables, uint16_t** out);

// Free builders of the later error-diffusion routines: curve i is (xLists[i][j], yLists[i][j]).
// Both allocate 3 x 4096 entries; vecInitDotLut2 splines two curves and leaves the third part zero.
// The caller takes the block at out[0] into a TableBlock.
void vecInitDotLut(std::vector<int>* xLists, std::vector<int>* yLists, uint16_t** out);
void vecInitDotLut2(std::vector<int>* xLists, std::vector<int>* yLists, uint16_t** out);

// Splines one curve from node lists (up to 12 points are used as the lists give them; longer lists are
// cut at the spline's capacity) into a 4096-entry table.
void SplineNodeLists(const std::vector<int>& xs, const std::vector<int>& ys, uint16_t* out);
