// The HTM2 back-end of the SureColor SC-S70600 in its contone model (3217): CMYK, white and
// metallic silver. A page prints in one to three layers over the same area, in the order of the
// ticket's white and metallic orders; a layer carries CMYK, white, metallic, or CMYK with one
// spot ink in the same pass (split head).
#pragma once

#include "backend/surecolor/htm2/htm2_layered.h"

class CHTM2S70 final : public CHTM2Layered {
public:
    explicit CHTM2S70(CVodraPrn* prn);

    // Through the print-mode library's list of this printer; the chosen print mode alone says
    // whether white or metallic print in the same pass (the media name plays no part).
    bool GetPrintModeID() override;
    // The layer table of both spot inks: the first row that fits the white and metallic
    // settings and the print mode's split-head flags wins.
    bool SetTempFile() override;

    static const HTM2LayeredModel kModel;

private:
    // Appends the layers in print order; the later ones are what the layer file keeps.
    void SetLayers(std::initializer_list<int> modes);
};
