// Helpers of the mode-117 routine (CHalftone::PlanarHalf) that its tests reach.
#pragma once

class CHalftone;

// The 8-bit ink limit L8 from the job's total-ink percent (at least 255) into the halftoner's
// total-ink limit, and its factor table (LimitFactors2) for every byte sum above L8.
void BuildPlanarLimitFactors(CHalftone& h, int totalInkPercent);
