// The job driver's way to the printer-calibration and visual-correction readers of
// the halftone core (halftone/core/calibration.h).
#include "plugin/calibration_seam.h"

#include "halftone/core/calibration.h"
#include "plugin/vodra_prn.h"

int ReadPrinterCalibration(uint8_t* table, const std::string& linearizationPath) {
    return ReadMCCCalibration(table, linearizationPath, std::string());
}

int ReadVisualCorrection(CReadVCC* reader, const std::string& path) {
    return reader ? reader->Read(path) : 0;
}

int CVodraPrn::ReadMCCFile(uint8_t* table, std::string path) {
    // The linearization library is looked for in the application folder first.
    return ReadMCCCalibration(table, path, applicationFolder);
}
