// Spot-file screening (halftone mode 51): the job's spot data, the choice of the screening routine
// and the screening family's working storage.
//
// CHalftone::Screening loads the spot data at init job (ReadSpots: the linearization library
// first, the own reader when there is no library) and hands every phase to the routine that the
// job's fixed settings choose (ChooseScreeningRoutine). The routines keep their state in
// ScreeningState, the halftoner's family state while a screening job runs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/screening/spot_file.h"

class CVodraPrn;

struct tsSpotGeometry {
    int32_t width1;   // type 2: matrix width (A); type 10: matrix-1 width
    int32_t width2;   // type 2: matrix height (B); type 10: matrix-2 width
    int32_t height1;  // type 10: matrix-1 height
    int32_t height2;  // type 10: matrix-2 height
};

// The spot data of a screening job; the vectors own the matrices.
struct tsSpotDataEx {
    tsSpotGeometry geometry[kSpotSeparations] = {};
    std::vector<uint8_t> matrix[kSpotSeparations];  // type 2: width1 x width2, row after row
    int32_t cellRow[kSpotSeparations] = {};
    int32_t hasExtraTable = 0;
    uint8_t extraTable[kSpotExtraTableBytes] = {};
    int32_t cellStart[kSpotSeparations] = {};
    int32_t cellPhase[kSpotSeparations] = {};
    int32_t cellRowBase[kSpotSeparations] = {};
    uint8_t inFirstMatrix[kSpotSeparations] = {};  // 255 for type-2 files
    int32_t line = 0;
    std::vector<uint8_t> matrix1[kSpotSeparations];  // type 10
    std::vector<uint8_t> matrix2[kSpotSeparations];

    // The type-10 tiling state back at its start: line 0, first matrix, the rest 0.
    void ResetTiling();
};

// Working storage of the screening routines for one job.
struct ScreeningState final : CHalftoneFamilyState {
    std::unique_ptr<tsSpotDataEx> spotData;
    int spotType = -1;  // -1 before loading, then 2 or 10
    // The linearization library was loaded by the last ReadNewSPT: its -2 is then its own answer,
    // not "no library", and the own reader does not follow.
    bool libraryLoaded = false;

    // Type-2 screens copied at init job (they borrow from spotData).
    const uint8_t* t2Matrix[kSpotSeparations] = {};
    int t2Width[kSpotSeparations] = {};
    int t2Height[kSpotSeparations] = {};

    int lineCounter = 0;              // lines screened since the job began
    std::vector<int32_t> scaledLine;  // width x planes values, dot-major (ScreenScale)

    // Colour-mode-13 cache of ScreenScale: the last non-zero pixel and its plane values.
    uint32_t cachedPixel = 0;
    int32_t cachedValues[4] = {};

    // Film and plate routines (type 10): four film curves of 4096 entries (entry 0 unused) and
    // four dot-byte line buffers of filmStride bytes each, from init job to exit job.
    std::vector<uint16_t> filmCurve[4];
    std::vector<uint8_t> filmLine;
    size_t filmStride = 0;
};

// The screening state of the halftoner (created on first use).
ScreeningState& ScreeningOf(CHalftone& h);

// The routines of mode 51, in the order of the choice table.
enum class ScreeningRoutine : int {
    Type2_CMYK_VDS_Chunky,
    Type2_CMYK_Gray,
    Type2_CMYK,
    Type10_CMYK_Gray_RavEdiz,
    Type10_CMYK_Gray,
    Type10_CMYK_RavEdiz,
    ScreenType10,
    Type10_CMYK,
    Type10_CMYK_Gray_DirectPlate,
    Type10_CMYK_Gray_VDS_Chunky,
    Type10_CMYK_DirectPlate,
    Type10_CMYK_VDS_ChunkyX880,
    ScreenType10_VDS_L3,
    Type10_CMYK_VDS_Chunky,
};

// The job's settings that choose the routine.
struct ScreeningChoice {
    int bitsPerDot = 1;
    int spotType = 2;
    bool greySeparations = false;  // separations printed, and printed in black
    int mediaTypeID = 0;
    int modelID = 0;
};

ScreeningChoice ScreeningChoiceOf(const CHalftone& h, const CVodraPrn& prn, int spotType);
ScreeningRoutine ChooseScreeningRoutine(const ScreeningChoice& choice);
const char* ScreeningRoutineName(ScreeningRoutine routine);

// Media and model groups of the choice.
bool IsFilmMedium(int mediaTypeID);   // 999, 4099, 4104
bool IsPlateMedium(int mediaTypeID);  // 4096, 4097
bool IsX880Model(int modelID);        // 141-143, 148
bool IsScreenModel(int modelID);      // 146, 147, 198, 199, 3201, 3204, 3207
bool IsL3Model(int modelID);          // the screen models and 150

// Layout name of the init-job log line.
const char* ScreeningLayoutName(int layout);

// Total-ink limit of the screening routines on one pixel's plane values: values holds C, M, Y, K
// and, for 6 and 7 planes, light cyan, light magenta (and light black). limit in ink units
// (16380 and above: none). Reduced values never go below 0.
void ScreenInkLimit(const CHalftoneBase& h, int32_t* values, int planes, int limit);

// 12-bit value to 0..255, rounded, with 4080..4086 at 255.
extern const std::array<uint8_t, 4096> kDiv4095;
