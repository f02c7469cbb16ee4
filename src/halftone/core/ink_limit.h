// Ink limiting and pre-linearization: the per-pixel conversions from channel bytes to ink amounts on
// the 0..4095 scale (through the linearization tables and the per-ink curves) and the cuts that keep
// their sum under the job's total-ink limit. The operations are members of CHalftone (halftone.h);
// this header holds the constants they share with their callers and tests.
#pragma once

namespace inklimit {

constexpr int kNoLimit = 16380;       // four full inks: no total-ink limit
constexpr int kNoBlackLimit = 12285;  // three full inks
constexpr int kInkMax = 4095;
constexpr int kCurveTableSize = 16381;   // effective-limit curves, indexed 0..16380
constexpr int kLimitFactorCount = 1021;  // byte sums 0..1020

// Nodes of the full-grey and no-black total-ink curves of InitTILCorr*.
extern const int kFullGreyNodes[25];
extern const int kNoBlackNodes[25];

}  // namespace inklimit
