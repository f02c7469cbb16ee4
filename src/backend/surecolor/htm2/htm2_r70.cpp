#include "backend/surecolor/htm2/htm2_r70.h"

#include "backend/surecolor/htm2/htm2_media_variants.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kModelWithoutWhite = 3231;

// By heater: pre, platen, after.
constexpr int kHeaterMin[] = {35, 40, 60};
constexpr int kHeaterMax[] = {50, 55, 120};

constexpr EPHR_PARAM_ID kAutoCut = 403;

}  // namespace

const HTM2LayeredModel CHTM2R70::kModelWhite = WhiteInkLayeredModel("CHTM2R70", 5);
// Without white ink the lines carry the four CMYK planes only; the row stays the same.
const HTM2LayeredModel CHTM2R70::kModelNoWhite = WhiteInkLayeredModel("CHTM2R70", 4);

std::string strRQuality(int quality) {
    switch (quality) {
        case 0:
            return "8 Pass/720x720 dpi (Speed)";
        case 1:
            return "8 Pass/720x720 dpi (Production)";
        case 2:
            return "10 Pass/720x1440 dpi";
        case 3:
            return "12 Pass/720x1440 dpi";
        case 4:
            return "16 Pass/720x1440 dpi";
        default:
            return "unknown print quality";
    }
}

// Model 3231 has no white ink: four planes, and white is never printed whatever the ticket says.
CHTM2R70::CHTM2R70(CVodraPrn* prn)
    : CHTM2Layered(prn, prn->modelID == kModelWithoutWhite ? kModelNoWhite : kModelWhite) {}

bool CHTM2R70::GetPrintModeID() {
    return ChooseWhitePrintMode<CHTM2MediaR70>(&strRQuality);
}

int CHTM2R70::GetMinHeater(eSCHEATER heater) {
    return heater >= 0 && heater <= 2 ? kHeaterMin[heater] : 0;
}

int CHTM2R70::GetMaxHeater(eSCHEATER heater) {
    return heater >= 0 && heater <= 2 ? kHeaterMax[heater] : 0;
}

void CHTM2R70::SetPrintParam() {
    SetPassParams();
    SetMediaHandlingParams();
    SetFeedSpeed();
    SetTensionCheck();
    SetRollTension();
    SetMediaJamDetection();
    SetTopMargin();
    // The printer takes one of the two.
    if (m_pPrn->saveMedia != 0)
        SetSaveMedia();
    else
        SetBottomMargin();
    SetAutoCut();
}

void CHTM2R70::SetAutoCut() {
    const int cut = m_pPrn->cuttingMode;
    const int32_t value = cut == 0 || cut == 1 ? cut : 0;
    const EPHR_RESULT r = SetInt(kAutoCut, value);
    if (r != 0)
        m_pPrn->Log(3000, "Error setting auto cut %x", static_cast<unsigned>(r));
    else
        m_pPrn->Log(3000, "Auto cut = %s", value == 1 ? "On" : "Off");
}
