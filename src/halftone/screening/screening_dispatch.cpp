// Halftone mode 51: init-job loading and plane set-up, and the choice of the screening routine
// from the job's fixed settings, so that every phase of a job reaches the same routine.
#include <algorithm>
#include <initializer_list>

#include "halftone/core/halftone_registry.h"
#include "foundation/logger.h"
#include "halftone/screening/screening.h"
#include "job/vodra_prn.h"

namespace {

bool OneOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

struct RoutineRow {
    ScreeningRoutine id;
    const char* name;
    HalftoneRoutine routine;  // null: not built yet
};

// Builds the enum value and the log name from the same token, so the two cannot drift apart.
#define SCREEN_ROW(name, routine) \
    { ScreeningRoutine::name, #name, routine }
// clang-format off
const RoutineRow kRoutines[] = {
    SCREEN_ROW(Type2_CMYK_VDS_Chunky, &CHalftone::Type2_CMYK_VDS_Chunky),
    SCREEN_ROW(Type2_CMYK_Gray, &CHalftone::Type2_CMYK_Gray),
    SCREEN_ROW(Type2_CMYK, &CHalftone::Type2_CMYK),
    SCREEN_ROW(Type10_CMYK_Gray_RavEdiz, &CHalftone::Type10_CMYK_Gray_RavEdiz),
    SCREEN_ROW(Type10_CMYK_Gray, &CHalftone::Type10_CMYK_Gray),
    SCREEN_ROW(Type10_CMYK_RavEdiz, &CHalftone::Type10_CMYK_RavEdiz),
    SCREEN_ROW(ScreenType10, &CHalftone::ScreenType10),
    SCREEN_ROW(Type10_CMYK, &CHalftone::Type10_CMYK),
    SCREEN_ROW(Type10_CMYK_Gray_DirectPlate, &CHalftone::Type10_CMYK_Gray_DirectPlate),
    SCREEN_ROW(Type10_CMYK_Gray_VDS_Chunky, &CHalftone::Type10_CMYK_Gray_VDS_Chunky),
    SCREEN_ROW(Type10_CMYK_DirectPlate, &CHalftone::Type10_CMYK_DirectPlate),
    SCREEN_ROW(Type10_CMYK_VDS_ChunkyX880, &CHalftone::Type10_CMYK_VDS_ChunkyX880),
    SCREEN_ROW(ScreenType10_VDS_L3, &CHalftone::ScreenType10_VDS_L3),
    SCREEN_ROW(Type10_CMYK_VDS_Chunky, &CHalftone::Type10_CMYK_VDS_Chunky),
};
// clang-format on
#undef SCREEN_ROW

// The enum value is used directly as the index and the row's id is not compared, so kRoutines must
// list its rows in exactly the order of ScreeningRoutine.
const RoutineRow& RowOf(ScreeningRoutine id) {
    return kRoutines[static_cast<int>(id)];
}

// Debug colour code of the output image by plane count.
int DebugColorCode(int planes, int colorMode) {
    switch (planes) {
        case 4:
            return colorMode == 13 ? 13 : 4;
        case 5:
            return 32;
        case 6:
            return 6;
        case 7:
            return 7;
        default:
            return 0;
    }
}

}  // namespace

bool IsFilmMedium(int id) {
    return OneOf(id, {999, 4099, 4104});
}
bool IsPlateMedium(int id) {
    return OneOf(id, {4096, 4097});
}
bool IsX880Model(int id) {
    return OneOf(id, {141, 142, 143, 148});
}
bool IsScreenModel(int id) {
    return OneOf(id, {146, 147, 198, 199, 3201, 3204, 3207});
}
bool IsL3Model(int id) {
    return IsScreenModel(id) || id == 150;
}

const char* ScreeningLayoutName(int layout) {
    switch (layout) {
        case 0:
            return "Chunky (Epson)";
        case 1:
            return "Planar (Hp)";
        case 2:
            return "Byte planar (Duz)";
        default:
            return "Illegal value!!!";
    }
}

const char* ScreeningRoutineName(ScreeningRoutine routine) {
    return RowOf(routine).name;
}

ScreeningChoice ScreeningChoiceOf(const CHalftone& h, const CVodraPrn& prn, int spotType) {
    ScreeningChoice c;
    c.bitsPerDot = h.bitsPerDot;
    c.spotType = spotType;
    // Both flags are needed: separations printed in their own colours do not count as grey.
    c.greySeparations = prn.bPrintSeparations && prn.bSeparationsBlack;
    c.mediaTypeID = prn.mediaTypeID;
    c.modelID = prn.modelID;
    return c;
}

// Depends on nothing but the values in c, so equal settings give an equal routine in every phase.
// The tests run from spot type to dot depth, medium, grey and model, and their order matters. For
// example, two bits, type 10, medium 4096 and grey give Type10_CMYK_Gray_DirectPlate for model
// 150, but Type10_CMYK_Gray_VDS_Chunky for model 141.
ScreeningRoutine ChooseScreeningRoutine(const ScreeningChoice& c) {
    using R = ScreeningRoutine;
    // Any depth other than 2 takes the one-bit branches.
    const bool twoBits = c.bitsPerDot == 2;
    const bool grey = c.greySeparations;
    if (c.spotType != kSpotTypeTwoSquare) {
        if (twoBits) return R::Type2_CMYK_VDS_Chunky;
        return grey ? R::Type2_CMYK_Gray : R::Type2_CMYK;
    }
    // Film media matter only here and plate media only in the two-bit part: a one-bit job on
    // medium 4096 is decided by the grey flag and the model.
    if (!twoBits) {
        const bool film = IsFilmMedium(c.mediaTypeID);
        if (grey) return film ? R::Type10_CMYK_Gray_RavEdiz : R::Type10_CMYK_Gray;
        if (film) return R::Type10_CMYK_RavEdiz;
        // Model 150 is not in this group, so it gets Type10_CMYK with one bit, yet
        // ScreenType10_VDS_L3 with two.
        return IsScreenModel(c.modelID) ? R::ScreenType10 : R::Type10_CMYK;
    }
    if (IsPlateMedium(c.mediaTypeID)) {
        if (grey)
            return IsL3Model(c.modelID) ? R::Type10_CMYK_Gray_DirectPlate : R::Type10_CMYK_Gray_VDS_Chunky;
        return R::Type10_CMYK_DirectPlate;
    }
    // Grey outranks the model here, so the three routines below see colour jobs only. The X880 and
    // L3 groups share no model, so the order of those two tests is free.
    if (grey) return R::Type10_CMYK_Gray_VDS_Chunky;
    if (IsX880Model(c.modelID)) return R::Type10_CMYK_VDS_ChunkyX880;
    if (IsL3Model(c.modelID)) return R::ScreenType10_VDS_L3;
    return R::Type10_CMYK_VDS_Chunky;
}

// Sets the ink limit, the plane sizes and the per-job line state. One full ink is 100 percent or
// 4095 units, so 250 percent becomes 10237 after truncation. The return value is 0 even when no
// planes could be had; Screening looks at pPlanes itself.
int CHalftone::InitScreeningChunky(CVodraPrn* prn) {
    // 16380 and above all mean "no limit"; the bound keeps a wild ticket value inside an int.
    totalInkLimit = static_cast<int>(std::clamp(prn->totalInkPercent * 40.95, -16380.0, 16380.0));
    const int width = std::max(prn->printWidth, 0);
    // Rounds each bit plane up to whole 32-bit words: 1000 dots at two bits take 32 words per bit,
    // so 256 bytes a line.
    prn->planeLineBytes = std::max(bitsPerDot, 0) * 4 * ((width + 31) / 32);
    // Must come before AllocatePlanes, which is sized by this count; ScreenScale applies the same
    // minimum of 4.
    prn->planeCount = std::max(prn->planeCount, 4);
    // Bits-per-dot times the planes' lines: more than a two-bit job needs, kept at that size.
    prn->AllocatePlanes(size_t(prn->planeLineBytes) * size_t(std::max(bitsPerDot, 1)) *
                        size_t(prn->planeCount));
    ScreeningState& state = ScreeningOf(*this);
    state.lineCounter = 0;
    // Only empties the buffer; ScaleLine sizes it again at the first line.
    state.scaledLine.clear();
    if (pDbgInterface && pOutputImageDesc) {
        DbgImageDesc& d = *pOutputImageDesc;
        d.width = prn->planeLineBytes;
        d.sampleFormat = 32773;
        d.bitsPerSample = bitsPerDot;
        d.reserved[0] = screeningLayout;
        d.reserved[1] = screeningDotLevels;
        d.colorCode = DebugColorCode(prn->planeCount, prn->colorMode);
    }
    return 0;
}

void CHalftone::ExitHalfScreen(CVodraPrn*) {
    ScreeningState& state = ScreeningOf(*this);
    state.spotData.reset();
    // These pointers borrow from the spot data released just above and would dangle if kept.
    for (const uint8_t*& m : state.t2Matrix) m = nullptr;
    state.scaledLine.clear();
    state.scaledLine.shrink_to_fit();
}

// Runs one phase of a job. The init job loads the spot data, sets up the planes and then, like
// every other phase, goes on to the chosen routine. That routine therefore finds both in place
// when it sees HALF_OPENJOB.
int CHalftone::Screening(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    ScreeningState& state = ScreeningOf(*this);
    if (phase == HALF_OPENJOB) {
        prn->Log(3000, "Screening: init job");
        const int loaded = ReadSpots(prn);
        if (loaded < 0) {
            prn->Log(0, "Screening: Can't open SPT file, ReadSpots returns %d on file \"%s\"", loaded,
                     LogText(prn->screeningFilePath).c_str());
            return -1;
        }
        prn->Log(3000, "Screening: %s", ScreeningLayoutName(screeningLayout));
        InitScreeningChunky(prn);
        // InitScreeningChunky does not report a failed allocation, so this is the test that stops
        // the job before a routine writes to the planes.
        if (!prn->pPlanes) {
            prn->Log(0, "Screening: no memory for the output planes (%d bytes a line)", prn->planeLineBytes);
            return -1;
        }
        prn->Log(3000, "Screening: Type %d, bpp=%d", state.spotType, bitsPerDot);
    }
    if (state.spotType != kSpotTypeRect && state.spotType != kSpotTypeTwoSquare) {
        // Nothing was loaded (the init job failed): only the exit job has work, the release.
        if (phase == HALF_CLOSEJOB) ExitHalfScreen(prn);
        return phase == HALF_CLOSEJOB ? 0 : -1;
    }
    // The choice is made afresh in each phase and not stored. The settings it reads must hold
    // still from init job to exit job, or a phase would reach a routine that was never
    // initialised.
    const ScreeningRoutine id = ChooseScreeningRoutine(ScreeningChoiceOf(*this, *prn, state.spotType));
    // The two-bit type-10 family clears the grey flag once its plate and grey tests are past.
    if (id == ScreeningRoutine::Type10_CMYK_VDS_ChunkyX880 || id == ScreeningRoutine::ScreenType10_VDS_L3 ||
        id == ScreeningRoutine::Type10_CMYK_VDS_Chunky)
        bGrayScreening = 0;
    const RoutineRow& row = RowOf(id);
    // A row without a routine still lets the exit job release the spot data and succeed, while
    // every other phase reports a bad mode.
    if (!row.routine) {
        if (phase == HALF_CLOSEJOB) {
            ExitHalfScreen(prn);
            return 0;
        }
        prn->Log(0, "Screening: routine %s is not available", row.name);
        return HALF_ERR_BAD_MODE;
    }
    // On this path the release at exit job is left to the routine, since ExitHalfScreen is called
    // above only when no routine runs.
    return (this->*(row.routine))(prn, phase);
}
