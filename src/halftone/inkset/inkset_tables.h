// Droplet and ink-limit table builders of the x880 and GS6000 ink sets, also used by the planar
// halftoner. They build from the droplet node tables and total-ink curves of the first-generation
// routines.
#pragma once

#include <cstdint>

class CHalftone;
class CVodraPrn;

// The x880 droplet tables into tables[0..2] (small, medium, large; one new block at tables[0],
// which the caller takes into a TableBlock): two sizes at 1440 x 1440 dpi (tables[2] then a zero
// table), else three.
void InitDotLutX880(int xResolution, int yResolution, uint16_t** tables);

// The GS6000 droplet tables into tables[0..2] as above: the light-ink node set when dotSizeFlag is
// set (the job's dot size 7), else the two-by-one set at 1440 x 720 and the normal set otherwise.
void InitDotLutGS6000(int xResolution, int yResolution, uint16_t** tables, int dotSizeFlag);

// Builds the GS6000 ink-limit correction curves (the halftoner's reduction divisors) and writes
// the job's total-ink limit, clamped to 0..16380, into limit; limit's input value is not read.
void InitTILCorrGS6000(CHalftone& halftone, CVodraPrn* prn, int& limit, int mode);

// Droplet sizes the builders above give for a resolution (2 or 3).
int DropletSizesX880(int xResolution, int yResolution);
