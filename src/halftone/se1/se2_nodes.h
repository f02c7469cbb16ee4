// Node tables of the photo printer's variable-dot screen at 1440 dpi across (x, y on the 0..255
// scale; unused slots are (0, 0)). These are the screen's own droplet sets: the error-diffusion
// table of the same name in the halftone core is a different one.
#pragma once

#include "halftone/core/spline.h"

namespace se1 {

// Droplet pairs: smaller, bigger.
extern const tagPOINT ptDotLut1440x1440[2][10];
extern const int kPtDotLut1440x1440Counts[2];
extern const tagPOINT ptDotLut1440x1440Light[2][10];
extern const int kPtDotLut1440x1440LightCounts[2];
extern const tagPOINT ptDotLut1440x720Light[2][10];
extern const int kPtDotLut1440x720LightCounts[2];
extern const tagPOINT ptDotLut1440x720[2][10];
extern const int kPtDotLut1440x720Counts[2];

// Total-ink divisor curves: all four inks, black with a colour missing, no black.
extern const tagPOINT ptTILCurve[3][10];
extern const int kPtTILCurveCounts[3];

// Black split: black, light black.
extern const tagPOINT ptDotBlackLut1440x1440[2][10];
extern const int kPtDotBlackLut1440x1440Counts[2];
extern const tagPOINT ptBlackCurveR24001440x720[2][10];
extern const int kPtBlackCurveR24001440x720Counts[2];

// Per-ink curves C, M, Y, K, light cyan, light magenta, light black, light-light black.
extern const tagPOINT ptLinCurveR24001440x1440[8][4];
extern const tagPOINT ptLinCurveR24001440x720[8][4];

}  // namespace se1
