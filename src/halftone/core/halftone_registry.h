// Halftone-mode registry: a table of rows (mode, condition, routine). For a mode the first row
// whose condition holds (a null condition always holds) chooses the routine; a mode without
// such a row, or whose chosen row has no routine yet, is an invalid mode (-5).
//
// A routine family registers by filling the routine of its rows in halftone_registry.cpp
// (`nullptr` marks a routine that is not built yet) or by adding rows there.
#pragma once

#include <cstdint>
#include <span>

#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"

using HalftoneRoutine = int (CHalftone::*)(CVodraPrn* prn, int phase);
using HalftoneCondition = bool (*)(const CVodraPrn& prn);

enum : uint8_t {
    kRowNone = 0,
    kRowSetsGrayScreening = 1,  // phase 2 sets the halftoner's bGrayScreening before the call
};

struct HalftoneRegistryRow {
    int mode;
    HalftoneCondition condition;  // null: always
    HalftoneRoutine routine;      // null: not built, the mode answers -5
    const char* routineName;
    uint8_t flags;
};

inline constexpr int kHalftoneModeMin = 0;
inline constexpr int kHalftoneModeMax = 128;

// The whole table in lookup order.
std::span<const HalftoneRegistryRow> HalftoneRegistryRows();

// The row that serves the mode for this job, or null (mode out of range or without row).
const HalftoneRegistryRow* FindHalftoneRow(int mode, const CVodraPrn& prn);

// Bytes of the host's line a pixel the row's routine reads, whatever the job's channels; 0 for a
// routine that reads by the job's own channel count.
int RoutineInputBytes(const HalftoneRegistryRow& row);
