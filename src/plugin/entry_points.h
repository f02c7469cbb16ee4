// The module's face towards the host: the three exported functions and the
// entry table they hand out (abi/plugin_abi.h describes the binary layout).
#pragma once

#include <ctime>

#include "abi/plugin_abi.h"

// Always 0. The first non-null log function passed is kept for the process.
PRN_EXPORT int InitialiseLib(PFN_HOST_VLOG hostLog);
// The entry table (OUTPUT_INTERFACE) for a negative request, else null.
PRN_EXPORT void* GetInterface(int request);
// Always 0; the last of the counted calls frees the entry table.
PRN_EXPORT int DeinitialiseLib(void);

// Entry-table texts.
inline constexpr const char* kPluginName = "PrnBase based Plugin";
inline constexpr int kPluginVersionMajor = 1;
inline constexpr int kPluginVersionMinor = 0;

// Processor clock ticks after which progress is posted even for one point.
inline constexpr std::clock_t kProgressClockInterval = 5000000;

// The progress rule: post percent p (last posted q) when it has grown and
// either the clock moved kProgressClockInterval ticks since the last post, it
// grew by 5 points or more, it is a multiple of 5, or it is 1.
bool ProgressPostDue(int p, int q, std::clock_t now, std::clock_t lastPost);

// Test seams: the processor clock the progress rule reads (null restores
// std::clock), and a reset of the process-wide state (entry table, counts and
// the kept host log function) to that of a freshly loaded module.
void SetProgressClock(std::clock_t (*clock)());
void ResetEntryPointStateForTesting();
