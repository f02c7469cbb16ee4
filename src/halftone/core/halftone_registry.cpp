/*
 * Picks the halftone routine for a job and runs it. SwitchHalftone is the entry: it has
 * ChooseRoutine look up a row through FindHalftoneRow, keeps that row with the job and mode it was
 * found for, and calls the row's member pointer with the phase. The table is scanned from the top
 * and the first match wins, so the order of its rows is part of its meaning. RoutineInputBytes
 * answers from a row's routine, so it needs the row chosen for the job and not just a mode number.
 */
#include "halftone/core/halftone_registry.h"

#include <iterator>

#include "foundation/logger.h"
#include "job/vodra_prn.h"

namespace {

// Across must be 1440 while down may be 1440 or 720: 1440 x 720 passes, 720 x 1440 does not. In
// modes 23 and 44 a job that fails gets the NoRoutineForResolution row, not a missing row.
bool Res1440(const CVodraPrn& p) {
    return p.printerResX == 1440 && (p.printerResY == 1440 || p.printerResY == 720);
}
bool Model198or199(const CVodraPrn& p) {
    return p.modelID == 198 || p.modelID == 199;
}
bool Model191(const CVodraPrn& p) {
    return p.modelID == 191;
}
// Four separate models, not the range between them: 200 answers false. Mode 77 needs this wider
// set while modes 27, 78 and 83 go by Model198or199.
bool Model198to3229(const CVodraPrn& p) {
    return p.modelID == 198 || p.modelID == 199 || p.modelID == 3228 || p.modelID == 3229;
}
bool ColorMode18(const CVodraPrn& p) {
    return p.colorMode == 18;
}
bool Planes5(const CVodraPrn& p) {
    return p.planeCount == 5;
}
bool Planes6(const CVodraPrn& p) {
    return p.planeCount == 6;
}

// Flip a row to ROW(ModeName, cond, &CHalftone::Name) when its routine is built.
// The row's name without the "&CHalftone::" of the member pointer.
constexpr const char* RoutineName(const char* text) {
    // The loop compares 12 characters, as sizeof also counts the terminator. A shorter text
    // differs at its own terminator at the latest, so the loop stays inside it.
    // "&CHalftone::SE1_CMYK" gives "SE1_CMYK".
    constexpr char prefix[] = "&CHalftone::";
    for (size_t i = 0; i + 1 < sizeof prefix; ++i)
        if (text[i] != prefix[i]) return text;
    return text + sizeof prefix - 1;
}

// The stringised pointer expression supplies the name, so it cannot drift from the routine that is
// called. The mode goes in as an enumerator, so a misspelt one does not compile.
#define ROW(modeName, cond, routine) \
    { ModeNumber(HalftoneMode::modeName), cond, routine, RoutineName(#routine), kRowNone }
// A routine not built yet: its mode answers -5 until the family fills the pointer in.
#define NOT_BUILT(modeName, cond, name) \
    { ModeNumber(HalftoneMode::modeName), cond, nullptr, #name, kRowNone }

// Conditional rows come before the row that serves every other job of the mode.
const HalftoneRegistryRow kRows[] = {
    ROW(SE1_CMYK, nullptr, &CHalftone::SE1_CMYK),
    ROW(SuperEnhCMYK2x1, nullptr, &CHalftone::SuperEnhCMYK2x1),
    ROW(SuperEnhCMYKcm1x1, nullptr, &CHalftone::SuperEnhCMYKcm1x1),
    ROW(SuperEnhCMYKcm2x1, nullptr, &CHalftone::SuperEnhCMYKcm2x1),
    ROW(SuperEnhCMYKcmk2x1, nullptr, &CHalftone::SuperEnhCMYKcmk2x1),
    ROW(SuperEnhCMYKcmkk2x1, nullptr, &CHalftone::SuperEnhCMYKcmkk2x1),
    ROW(SuperEnhVDSCMYKcm1x1, nullptr, &CHalftone::SuperEnhVDSCMYKcm1x1),
    ROW(SuperEnhVDSCMYKcm2x1, nullptr, &CHalftone::SuperEnhVDSCMYKcm2x1),
    ROW(SuperEnhVDSCMYKcmk1x1, nullptr, &CHalftone::SuperEnhVDSCMYKcmk1x1),
    ROW(SuperEnhVDSCMYKcmk2x1, nullptr, &CHalftone::SuperEnhVDSCMYKcmk2x1),
    ROW(Pro4000_VDS_CMYK, nullptr, &CHalftone::Pro4000_VDS_CMYK),
    ROW(SuperEnhVDSCMYKcmkk1x1, nullptr, &CHalftone::SuperEnhVDSCMYKcmkk1x1),
    ROW(SuperEnhVDSCMYKcmkk2x1, nullptr, &CHalftone::SuperEnhVDSCMYKcmkk2x1),
    ROW(SuperEnhVDSCMYKcmkk1x1L2, nullptr, &CHalftone::SuperEnhVDSCMYKcmkk1x1L2),
    ROW(R2400SuperEnhVDSCMYKcmkk1x1, Res1440, &CHalftone::R2400SuperEnhVDSCMYKcmkk1x1),
    ROW(R2400SuperEnhVDSCMYKcmkk1x1, nullptr, &CHalftone::NoRoutineForResolution),
    ROW(EpsonSuperEnh2Fixed, nullptr, &CHalftone::EpsonSuperEnh2Fixed),
    ROW(SuperEnh2CMYK, Model198or199, &CHalftone::SE2_CMYK),
    ROW(SuperEnh2CMYK, nullptr, &CHalftone::SuperEnh2CMYK),
    ROW(SuperEnh2FixedCMYKcmkk, nullptr, &CHalftone::SuperEnh2FixedCMYKcmkk),
    ROW(EpsonPro10600VDS_CMYKcm, nullptr, &CHalftone::EpsonPro10600VDS_CMYKcm),
    ROW(EpsonProxx600VDS_CMYKcmk, nullptr, &CHalftone::EpsonProxx600VDS_CMYKcmk),
    ROW(SuperEnh2VDS_CMYKcmk, nullptr, &CHalftone::SuperEnh2VDS_CMYKcmk),
    ROW(SuperEnh2VDS_CMYKcmk2x1, nullptr, &CHalftone::SuperEnh2VDS_CMYKcmk2x1),
    ROW(SuperEnh2VDS_CMYKcm, nullptr, &CHalftone::SuperEnh2VDS_CMYKcm),
    ROW(EpsonVDS_CMYKcm2x1, nullptr, &CHalftone::SuperEnh2VDS_CMYKcm),
    ROW(EpsonUltraChromeVDS_CMYK, nullptr, &CHalftone::EpsonUltraChromeVDS_CMYK),
    ROW(EpsonVDS_CMYKcmkk, ColorMode18, &CHalftone::EpsonVDS_CMYKcmkk3),
    ROW(EpsonVDS_CMYKcmkk, nullptr, &CHalftone::EpsonVDS_CMYKcmkk),
    ROW(EpsonR2400_1440x1440_VDS_CMYKcmkk, Res1440, &CHalftone::EpsonR2400_1440x1440_VDS_CMYKcmkk),
    ROW(EpsonR2400_1440x1440_VDS_CMYKcmkk, nullptr, &CHalftone::NoRoutineForResolution),
    {ModeNumber(HalftoneMode::Screening), nullptr, &CHalftone::Screening, "Screening", kRowSetsGrayScreening},
    ROW(Epson_CMYKContone, Planes5, &CHalftone::Epson_CMYKWContone),
    ROW(Epson_CMYKContone, Planes6, &CHalftone::Epson_CMYKWMContone),
    ROW(Epson_CMYKContone, nullptr, &CHalftone::Epson_CMYKContone),
    ROW(EpsonSE1VDS_K3, Model191, &CHalftone::EpsonSE1VDS_CMKcmK3),
    ROW(EpsonSE1VDS_K3, nullptr, &CHalftone::EpsonSE1VDS_K3),
    ROW(EpsonSE1VDS_x880K3, nullptr, &CHalftone::EpsonSE1VDS_x880K3),
    ROW(EpsonSE1VDS_x880_CMYK, Model198to3229, &CHalftone::SE1VDS_CMYK),
    ROW(EpsonSE1VDS_x880_CMYK, nullptr, &CHalftone::EpsonSE1VDS_x880_CMYK),
    ROW(EpsonSE2VDS_x880K3, Model198or199, &CHalftone::SE2VDS_CMYK),
    ROW(EpsonSE2VDS_x880K3, nullptr, &CHalftone::EpsonSE2VDS_x880K3),
    ROW(EpsonSE1VDS_CMYK, nullptr, &CHalftone::EpsonSE1VDS_CMYK),
    ROW(EpsonSE1_K3, Model191, &CHalftone::EpsonSE1_CMYcmK3),
    ROW(EpsonSE1_K3, nullptr, &CHalftone::EpsonSE1_K3),
    ROW(EpsonSE1_x880K3, nullptr, &CHalftone::EpsonSE1_x880K3),
    ROW(EpsonSE2_x880K3, nullptr, &CHalftone::EpsonSE2_x880K3),
    ROW(EpsonSE1_CMYK, Model198or199, &CHalftone::SE1_CMYK),
    ROW(EpsonSE1_CMYK, nullptr, &CHalftone::EpsonSE1_CMYK),
    ROW(EpsonSE1VDS_CMYKOGcm, nullptr, &CHalftone::EpsonSE1VDS_CMYKOGcm),
    ROW(EpsonSE2VDS_CMYKOGcm, nullptr, &CHalftone::EpsonSE2VDS_CMYKOGcm),
    ROW(Epson_RGBContone, nullptr, &CHalftone::Epson_RGBContone),
    ROW(PlanarHalf, nullptr, &CHalftone::PlanarHalf),
    ROW(Epson_CMYK_WhiteContone, nullptr, &CHalftone::Epson_CMYK_WhiteContone),
    ROW(EpsonSE1_CMYcmK3, nullptr, &CHalftone::EpsonSE1_CMYcmK3),
    ROW(EpsonSE1VDS_CMKcmK3, nullptr, &CHalftone::EpsonSE1VDS_CMKcmK3),
    ROW(SE2_CMYcmK3, nullptr, &CHalftone::SE2_CMYcmK3),
    ROW(SE2VDS_CMYcmK3, nullptr, &CHalftone::SE2VDS_CMYcmK3),
    ROW(EpsonSE1VDS_CMYKcm, nullptr, &CHalftone::EpsonSE1VDS_CMYKcm),
    ROW(EpsonSE1VDS_CMYKcmWhite, nullptr, &CHalftone::EpsonSE1VDS_CMYKcmWhite),
    ROW(EpsonSE1VDS_CMYKOGcmWhite, nullptr, &CHalftone::EpsonSE1VDS_CMYKOGcmWhite),
    ROW(EpsonSE1VDS_CMYK3OGcm, nullptr, &CHalftone::EpsonSE1VDS_CMYK3OGcm),
};

#undef ROW
#undef NOT_BUILT

}  // namespace

std::span<const HalftoneRegistryRow> HalftoneRegistryRows() {
    return kRows;
}

// The range check turns NotSet (-1) away at once; a number in range without a row, such as 0 or 7,
// runs through the table and ends at null. For mode 43 the scan stops at the ColorMode18 row if
// the job has colour mode 18, and otherwise takes the row below it.
const HalftoneRegistryRow* FindHalftoneRow(int mode, const CVodraPrn& prn) {
    if (mode < kHalftoneModeMin || mode > kHalftoneModeMax) return nullptr;
    for (const HalftoneRegistryRow& row : kRows)
        if (row.mode == mode && (!row.condition || row.condition(prn))) return &row;
    return nullptr;
}

// Matches on the routine and not on the mode, because one mode can have several layouts: mode 74
// gives 4, 5 or 6 bytes by the row chosen.
int RoutineInputBytes(const HalftoneRegistryRow& row) {
    struct Reads {
        HalftoneRoutine routine;
        int bytes;
    };
    // The contone routines take their pixel layout from the colour mode, not from the raster.
    static const Reads kReads[] = {
        {&CHalftone::Epson_CMYKContone, 4},       {&CHalftone::Epson_RGBContone, 3},
        {&CHalftone::Epson_CMYKWContone, 5},      {&CHalftone::Epson_CMYKWMContone, 6},
        {&CHalftone::Epson_CMYK_WhiteContone, 5},
    };
    for (const Reads& r : kReads)
        if (row.routine == r.routine) return r.bytes;
    return 0;
}

// The job and mode are stored with the row because SwitchHalftone compares them to decide whether
// the row still holds. A failed lookup is kept as well: chosenRow is then null with routineChosen
// true, so later lines fail without another scan.
void CHalftone::ChooseRoutine(const CVodraPrn& prn) {
    chosenRow = FindHalftoneRow(halftoneMode, prn);
    chosenFor = &prn;
    chosenMode = halftoneMode;
    routineChosen = true;
}

int CHalftone::SwitchHalftone(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    // The conditions read the job's model, resolution, colour mode and plane count, which a routine
    // may set at its init job; they hold from one page open to the page's last line.
    if (phase != HALF_PROCESS || !routineChosen || chosenMode != halftoneMode || chosenFor != prn)
        ChooseRoutine(*prn);
    const HalftoneRegistryRow* row = chosenRow;
    // Covers both a mode without a row and a row whose routine is null. The message needs a logger
    // in the job; the error code is returned either way.
    if (!row || !row->routine) {
        if (prn->logger) prn->logger->Log(0, "CHalftone invalid halftone mode (%d)", halftoneMode);
        return HALF_ERR_BAD_MODE;
    }
    // The flag goes to the job's own halftoner if it has one, which may be another object than
    // this one, while the routine below still runs on this one.
    if ((row->flags & kRowSetsGrayScreening) && phase == HALF_OPENJOB)
        (prn->halftone ? prn->halftone.get() : this)->bGrayScreening = 1;
    return (this->*(row->routine))(prn, phase);
}
