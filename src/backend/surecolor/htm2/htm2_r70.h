// The HTM2 back-end of the SureColor SC-R70600: model 3230 with white ink, printed as the
// SC-S50600 prints it, and model 3231 without, whose lines have the four CMYK planes only.
// Its own heater limits, an automatic cut and a longer list of page settings.
#pragma once

#include <string>

#include "backend/surecolor/htm2/htm2_layered.h"

class CHTM2R70 final : public CHTM2Layered {
public:
    explicit CHTM2R70(CVodraPrn* prn);

    bool GetPrintModeID() override;
    int GetMinHeater(eSCHEATER heater) override;
    int GetMaxHeater(eSCHEATER heater) override;
    void SetPrintParam() override;
    void SetAutoCut() override;

    static const HTM2LayeredModel kModelWhite;    // 3230
    static const HTM2LayeredModel kModelNoWhite;  // 3231
};

// This printer's print quality index for the log (a new string).
std::string strRQuality(int quality);
