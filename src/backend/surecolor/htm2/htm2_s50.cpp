#include "backend/surecolor/htm2/htm2_s50.h"

#include "backend/surecolor/htm2/htm2_media_variants.h"

const HTM2LayeredModel CHTM2S50::kModel = WhiteInkLayeredModel("CHTM2S50", 5);

CHTM2S50::CHTM2S50(CVodraPrn* prn) : CHTM2Layered(prn, kModel) {}

bool CHTM2S50::GetPrintModeID() {
    return ChooseWhitePrintMode<CHTM2MediaS50>(&strQuality);
}
