/*
 * Picks one of two packed threshold matrices by the printer's resolution ratio and expands it into
 * the 16-bit table that CHalftone owns.
 */
#include "halftone/core/raster.h"

#include <cstdlib>
#include <new>

#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

// Groups hold four values, so 16513 groups give 66052 entries for the 257 x 257 = 66049 cells; the
// last three are padding.
const ThresholdMatrixData kRaster1x1c = {Raster1x1c, 16513, 257, 257};
const ThresholdMatrixData kRaster2x1c = {Raster2x1c, 16424, 367, 179};

}  // namespace

const ThresholdMatrixData& ThresholdMatrixFor(int resX, int resY) {
    // Integer division: 1440 by 720 gives 2, and anything below 2, a resY of 0 or a null prn
    // selects the 1x1 matrix.
    const int ratio = resY > 0 ? resX / resY : 0;
    return ratio < 2 ? kRaster1x1c : kRaster2x1c;
}

void UnpackThresholdMatrix(const uint16_t* packed, int groups, uint16_t* out) {
    for (int g = 0; g < groups; ++g) {
        const uint16_t w0 = packed[3 * g], w1 = packed[3 * g + 1], w2 = packed[3 * g + 2];
        out[4 * g] = w0 & 0xFFF;
        out[4 * g + 1] = w1 & 0xFFF;
        out[4 * g + 2] = w2 & 0xFFF;
        // The top nibbles form the fourth value, lowest first: 0x1ABC, 0x2DEF, 0x3123 unpack to
        // 0xABC, 0xDEF, 0x123, 0x321.
        out[4 * g + 3] = static_cast<uint16_t>((w0 >> 12) | ((w1 >> 12) << 4) | ((w2 >> 12) << 8));
    }
}

int CHalftone::InitRaster(CVodraPrn* prn) {
    const ThresholdMatrixData& m =
        prn != nullptr ? ThresholdMatrixFor(prn->printerResX, prn->printerResY) : ThresholdMatrixFor(0, 0);
    // A second call in a job replaces the matrix instead of leaking it.
    thresholdMatrixBlock.reset();
    pThresholdMatrix = nullptr;
    thresholdMatrixBlock.reset(AllocateTableBlock(static_cast<size_t>(m.groups) * 4));
    pThresholdMatrix = thresholdMatrixBlock.get();
    UnpackThresholdMatrix(m.packed, m.groups, pThresholdMatrix);
    matrixWidth = m.width;
    matrixHeight = m.height;
    return 0;
}
