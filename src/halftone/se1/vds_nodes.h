// Node tables of the photo printer's variable-dot error diffusion (x, y on the 0..255 scale;
// unused slots are (0, 0)).
#pragma once

#include "halftone/core/spline.h"

namespace se1 {

// Black split (black, light black), five nodes each: set A at 1440 x 1440, set B at 1440 x 720.
extern const tagPOINT ptR2400BlackSplitA[2][10];
extern const tagPOINT ptR2400BlackSplitB[2][10];

// Per-ink curves C, M, Y, K, light cyan, light magenta, light black, light-light black.
extern const tagPOINT ptLinCurveR24001440x1440SE[8][4];
extern const tagPOINT ptLinCurveR24001440x720SE[8][4];

}  // namespace se1
