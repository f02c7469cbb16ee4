// Working storage of the first-generation routines, kept in the halftoner's family slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/inkset/channel_pipeline.h"
#include "halftone/se1/se1_diffusion.h"
#include "halftone/se1/se1_levels.h"

class CVodraPrn;

namespace se1 {

struct Se1FamilyState final : CHalftoneFamilyState {
    // Levels of the current line, inks per pixel in plane order; sized at init job for the
    // line's pixels plus the positions the scan runs past the line's end.
    std::vector<int16_t> levels;
    size_t errorRowBytes = 0;  // size of the halftoner's error rows
    // The channel threads of the screening routines: started at the first page when the job's
    // "HalftoneThreadCount" allows, kept to the end of the job.
    int threads = 0;
    int pipelineWidth = 0;  // the line width the channel threads were started for
    std::unique_ptr<inkset::MultiThreadedHalftone> pipeline;
};

// Ink levels of the current line for a screening or diffusion pass over `positions` dots.
// Returns the level buffer (inks levels per pixel), grown if the line needs more than init job
// sized; pixels beyond the job driver's input line are paper white.
int16_t* LinePixels(Se1FamilyState& state, int positions, int hFactor, int inks);

// The job driver's pixel repeat across the line (at least 1).
int HFactor(const CVodraPrn* prn);

// Inputs of the level passes for the job driver's current line.
LevelInput MakeLevelInput(const CHalftone& h, const CVodraPrn* prn);

// Percent to the 12-bit total-ink scale, truncated; kept within 0..16380.
int TotalInkLimit(int percent);

// Allocates the job driver's planes zero-filled (replacing earlier ones); false on failure.
bool AllocatePlanes(CVodraPrn* prn, int planeLineBytes, int planeCount);

// Clears the dots of positions lineWidth and beyond in `count` planes of one-bit lines.
void MaskBeyondLine(uint8_t* planes, int planeLineBytes, int count, int lineWidth);

}  // namespace se1
