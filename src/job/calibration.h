// Printer calibration (a 3-D table of all 256^3 RGB colours, interpolated tetrahedrally from the
// calibration grid that the linearization library reads from the job's linearization file).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr size_t kCalibrationEntryBytes = 3;
inline constexpr size_t kCalibrationTableSize = 256u * 256u * 256u * kCalibrationEntryBytes;

// Byte offset of input colour (r, g, b) in the calibration table.
constexpr size_t CalibrationIndex(unsigned r, unsigned g, unsigned b) {
    return r * 196608u + g * 768u + b * 3u;
}

// Grid words: n, strides, one unused word, seven corner offsets, then 3 n^3 node words.
inline constexpr size_t kGridHeaderWords = 12;
constexpr size_t CalibrationGridWords(size_t n) {
    return kGridHeaderWords + 3 * n * n * n;
}

// Replaces rgb[0..2] by the colour interpolated in grid; a null grid changes nothing.
void MccInterpolateTetra(uint8_t* rgb, const uint16_t* grid);

// Checks a grid copied out of the library's record (available words from its start) and
// returns its words, or an empty vector when the node count is outside 3..256, the grid does
// not fit the available words, or its strides and corner offsets do not describe its own
// layout.
std::vector<uint16_t> CopyCalibrationGrid(const uint16_t* words, size_t available);

// True when every node equals the identity mapping of its position.
bool IsIdentityGrid(const std::vector<uint16_t>& grid);

// Fills the whole table (kCalibrationTableSize bytes) through the grid.
void FillCalibrationTable(uint8_t* table, const std::vector<uint16_t>& grid);

// Reads the calibration of the linearization file through the linearization library (loaded
// from the application folder first) and fills table. 0 when the table was built; -1 for a null
// table, an invalid or identity grid, a failed read or an exception; -2 library not loadable;
// -3 "GetKLNInterface" missing; -4 the library's read entry missing; -5 the file is not one to
// hand to the library (a FIFO, a device, a terminal, a folder; refused, when given, says why),
// refused before the library is loaded.
int ReadMCCCalibration(uint8_t* table, const std::string& linearizationPath,
                       const std::string& applicationFolder, std::string* refused = nullptr);
