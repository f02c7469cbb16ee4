#include "halftone/inkset/inkset_tables.h"

#include <algorithm>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"
#include "halftone/se1/se1_family.h"
#include "halftone/se1/se2_nodes.h"
#include "job/vodra_prn.h"

namespace {

template <size_t G>
void BuildSet(uint16_t** tables, const tagPOINT (*groups)[G], const int* counts, int curves) {
    // The caller takes the block at tables[0] into a TableBlock.
    tables[0] = tables[1] = tables[2] = nullptr;
    BuildSplineTableSet(&groups[0][0], static_cast<int>(G), counts, curves, 3, tables);
    // Two-size sets keep a zero third table, so that no reader meets a null pointer.
    if (curves < 3) tables[2] = tables[0] + 2 * kDotLutEntries;
}

}  // namespace

int DropletSizesX880(int xResolution, int yResolution) {
    return xResolution == 1440 && yResolution == 1440 ? 2 : 3;
}

void InitDotLutX880(int xResolution, int yResolution, uint16_t** tables) {
    if (!tables) return;
    if (DropletSizesX880(xResolution, yResolution) == 2)
        BuildSet(tables, ptDotLut1440x1440, kPtDotLut1440x1440Counts, 2);
    else
        BuildSet(tables, ptDotLutN, kPtDotLutNCounts, 3);
}

void InitDotLutGS6000(int xResolution, int yResolution, uint16_t** tables, int dotSizeFlag) {
    if (!tables) return;
    if (dotSizeFlag)
        BuildSet(tables, ptDotLutL, kPtDotLutLCounts, 3);
    else if (yResolution > 0 && xResolution / yResolution >= 2)
        BuildSet(tables, ptDotLutN2x1, kPtDotLutN2x1Counts, 3);
    else
        BuildSet(tables, ptDotLutN, kPtDotLutNCounts, 3);
}

void InitTILCorrGS6000(CHalftone& h, CVodraPrn* prn, int& limit, int mode) {
    h.InitTILLut(se1::ptTILCurve, se1::kPtTILCurveCounts);
    limit = std::clamp(se1::TotalInkLimit(prn ? prn->totalInkPercent : 400), 0, 16380);
    if (prn) prn->Log(3000, "InitTILCorrGS6000: mode %d, total-ink limit %d", mode, limit);
}
