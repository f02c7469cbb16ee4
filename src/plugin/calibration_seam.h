// Where the job driver meets the printer-calibration and visual-correction
// readers of the halftone core. A build without those readers answers
// kCalibrationReaderNotAvailable, and the job goes on without the correction as
// it does for a calibration or a visual-correction file that cannot be read.
#pragma once

#include <cstdint>
#include <string>

class CReadVCC;

inline constexpr int kCalibrationReaderNotAvailable = -100;

// Fills table (256 x 256 x 256 entries of 3 bytes) from the calibration data
// carried by the linearization file; 0 when the table was built. The job
// driver's ReadMCCFile forwards here.
int ReadPrinterCalibration(uint8_t* table, const std::string& linearizationPath);

// Reads the visual-correction file at path into reader: 1 accepted, 0 refused,
// or kCalibrationReaderNotAvailable.
int ReadVisualCorrection(CReadVCC* reader, const std::string& path);
