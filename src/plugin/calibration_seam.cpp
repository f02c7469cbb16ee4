// The readers are not part of the module yet: both report that they are not
// available. The halftone core fills these two bodies with its readers.
#include "plugin/calibration_seam.h"

#include "plugin/vodra_prn.h"

int ReadPrinterCalibration(uint8_t* /*table*/, const std::string& /*linearizationPath*/) {
    return kCalibrationReaderNotAvailable;
}

int ReadVisualCorrection(CReadVCC* /*reader*/, const std::string& /*path*/) {
    return kCalibrationReaderNotAvailable;
}

int CVodraPrn::ReadMCCFile(uint8_t* table, std::string path) {
    return ReadPrinterCalibration(table, path);
}
