#include "halftone/core/halftone_registry.h"

#include <iterator>

#include "foundation/logger.h"
#include "job/vodra_prn.h"

namespace {

bool Res1440(const CVodraPrn& p) {
    return p.printerResX == 1440 && (p.printerResY == 1440 || p.printerResY == 720);
}
bool Model198or199(const CVodraPrn& p) {
    return p.modelID == 198 || p.modelID == 199;
}
bool Model191(const CVodraPrn& p) {
    return p.modelID == 191;
}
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

// Flip a row to ROW(mode, cond, &CHalftone::Name) when its routine is built.
// The row's name without the "&CHalftone::" of the member pointer.
constexpr const char* RoutineName(const char* text) {
    constexpr char prefix[] = "&CHalftone::";
    for (size_t i = 0; i + 1 < sizeof prefix; ++i)
        if (text[i] != prefix[i]) return text;
    return text + sizeof prefix - 1;
}

#define ROW(mode, cond, routine) \
    { mode, cond, routine, RoutineName(#routine), kRowNone }
// A routine not built yet: its mode answers -5 until the family fills the pointer in.
#define NOT_BUILT(mode, cond, name) \
    { mode, cond, nullptr, #name, kRowNone }

// Conditional rows come before the row that serves every other job of the mode.
const HalftoneRegistryRow kRows[] = {
    ROW(1, nullptr, &CHalftone::SE1_CMYK),
    ROW(2, nullptr, &CHalftone::SuperEnhCMYK2x1),
    ROW(3, nullptr, &CHalftone::SuperEnhCMYKcm1x1),
    ROW(4, nullptr, &CHalftone::SuperEnhCMYKcm2x1),
    ROW(5, nullptr, &CHalftone::SuperEnhCMYKcmk2x1),
    ROW(6, nullptr, &CHalftone::SuperEnhCMYKcmkk2x1),
    ROW(14, nullptr, &CHalftone::SuperEnhVDSCMYKcm1x1),
    ROW(15, nullptr, &CHalftone::SuperEnhVDSCMYKcm2x1),
    ROW(16, nullptr, &CHalftone::SuperEnhVDSCMYKcmk1x1),
    ROW(17, nullptr, &CHalftone::SuperEnhVDSCMYKcmk2x1),
    ROW(18, nullptr, &CHalftone::Pro4000_VDS_CMYK),
    ROW(19, nullptr, &CHalftone::SuperEnhVDSCMYKcmkk1x1),
    ROW(20, nullptr, &CHalftone::SuperEnhVDSCMYKcmkk2x1),
    ROW(21, nullptr, &CHalftone::SuperEnhVDSCMYKcmkk1x1L2),
    ROW(23, Res1440, &CHalftone::R2400SuperEnhVDSCMYKcmkk1x1),
    ROW(23, nullptr, &CHalftone::NoRoutineForResolution),
    ROW(26, nullptr, &CHalftone::EpsonSuperEnh2Fixed),
    ROW(27, Model198or199, &CHalftone::SE2_CMYK),
    ROW(27, nullptr, &CHalftone::SuperEnh2CMYK),
    ROW(32, nullptr, &CHalftone::SuperEnh2FixedCMYKcmkk),
    ROW(35, nullptr, &CHalftone::EpsonPro10600VDS_CMYKcm),
    ROW(36, nullptr, &CHalftone::EpsonProxx600VDS_CMYKcmk),
    ROW(37, nullptr, &CHalftone::SuperEnh2VDS_CMYKcmk),
    ROW(38, nullptr, &CHalftone::SuperEnh2VDS_CMYKcmk2x1),
    ROW(39, nullptr, &CHalftone::SuperEnh2VDS_CMYKcm),
    ROW(41, nullptr, &CHalftone::SuperEnh2VDS_CMYKcm),
    ROW(42, nullptr, &CHalftone::EpsonUltraChromeVDS_CMYK),
    ROW(43, ColorMode18, &CHalftone::EpsonVDS_CMYKcmkk3),
    ROW(43, nullptr, &CHalftone::EpsonVDS_CMYKcmkk),
    ROW(44, Res1440, &CHalftone::EpsonR2400_1440x1440_VDS_CMYKcmkk),
    ROW(44, nullptr, &CHalftone::NoRoutineForResolution),
    {51, nullptr, nullptr, "Screening", kRowSetsGrayScreening},
    NOT_BUILT(74, Planes5, Epson_CMYKWContone),
    NOT_BUILT(74, Planes6, Epson_CMYKWMContone),
    NOT_BUILT(74, nullptr, Epson_CMYKContone),
    ROW(75, Model191, &CHalftone::EpsonSE1VDS_CMKcmK3),
    ROW(75, nullptr, &CHalftone::EpsonSE1VDS_K3),
    ROW(76, nullptr, &CHalftone::EpsonSE1VDS_x880K3),
    ROW(77, Model198to3229, &CHalftone::SE1VDS_CMYK),
    ROW(77, nullptr, &CHalftone::EpsonSE1VDS_x880_CMYK),
    ROW(78, Model198or199, &CHalftone::SE2VDS_CMYK),
    ROW(78, nullptr, &CHalftone::EpsonSE2VDS_x880K3),
    ROW(79, nullptr, &CHalftone::EpsonSE1VDS_CMYK),
    ROW(80, Model191, &CHalftone::EpsonSE1_CMYcmK3),
    ROW(80, nullptr, &CHalftone::EpsonSE1_K3),
    ROW(81, nullptr, &CHalftone::EpsonSE1_x880K3),
    ROW(82, nullptr, &CHalftone::EpsonSE2_x880K3),
    ROW(83, Model198or199, &CHalftone::SE1_CMYK),
    ROW(83, nullptr, &CHalftone::EpsonSE1_CMYK),
    ROW(84, nullptr, &CHalftone::EpsonSE1VDS_CMYKOGcm),
    ROW(85, nullptr, &CHalftone::EpsonSE2VDS_CMYKOGcm),
    NOT_BUILT(116, nullptr, Epson_RGBContone),
    NOT_BUILT(117, nullptr, PlanarHalf),
    NOT_BUILT(118, nullptr, Epson_CMYK_WhiteContone),
    ROW(119, nullptr, &CHalftone::EpsonSE1_CMYcmK3),
    ROW(120, nullptr, &CHalftone::EpsonSE1VDS_CMKcmK3),
    ROW(121, nullptr, &CHalftone::SE2_CMYcmK3),
    ROW(122, nullptr, &CHalftone::SE2VDS_CMYcmK3),
    ROW(123, nullptr, &CHalftone::EpsonSE1VDS_CMYKcm),
    ROW(124, nullptr, &CHalftone::EpsonSE1VDS_CMYKcmWhite),
    ROW(127, nullptr, &CHalftone::EpsonSE1VDS_CMYKOGcmWhite),
    ROW(128, nullptr, &CHalftone::EpsonSE1VDS_CMYK3OGcm),
};

#undef ROW
#undef NOT_BUILT

}  // namespace

std::span<const HalftoneRegistryRow> HalftoneRegistryRows() {
    return kRows;
}

const HalftoneRegistryRow* FindHalftoneRow(int mode, const CVodraPrn& prn) {
    if (mode < kHalftoneModeMin || mode > kHalftoneModeMax) return nullptr;
    for (const HalftoneRegistryRow& row : kRows)
        if (row.mode == mode && (!row.condition || row.condition(prn))) return &row;
    return nullptr;
}

int CHalftone::SwitchHalftone(CVodraPrn* prn, int phase) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    const HalftoneRegistryRow* row = FindHalftoneRow(halftoneMode, *prn);
    if (!row || !row->routine) {
        if (prn->logger) prn->logger->Log(0, "CHalftone invalid halftone mode (%d)", halftoneMode);
        return HALF_ERR_BAD_MODE;
    }
    if ((row->flags & kRowSetsGrayScreening) && phase == HALF_OPENJOB)
        (prn->halftone ? prn->halftone.get() : this)->bGrayScreening = 1;
    return (this->*(row->routine))(prn, phase);
}
