// The HTM2 back-end of the SureColor SC-S50600 in its contone model (3213): CMYK and white,
// white printed not at all, in the same pass (split head) or as a layer under or over the
// colour.
#pragma once

#include "backend/surecolor/htm2/htm2_layered.h"

class CHTM2S50 final : public CHTM2Layered {
public:
    explicit CHTM2S50(CVodraPrn* prn);

    // Through the print-mode library's list of this printer; a media name with "White" prints white.
    bool GetPrintModeID() override;

    static const HTM2LayeredModel kModel;
};
