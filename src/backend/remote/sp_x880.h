// CSPx880: the remote-mode printer class of the Stylus Pro 4880, 7880, 9880 and 4450, 7450, 9450
// (models 141 to 143 and 180 to 182), printers with CMYK or eight inks (CMYK, light cyan, light
// magenta and three blacks). It replaces the root class's job header (with its cutting and roll
// commands), hands the host the close-job block at job open right after the cancel block, chooses
// the halftone modes of its ink sets and writes its own media, ink, unit and page commands.
#pragma once

#include "backend/remote/stylus_pro.h"

class CSPx880 : public CSTYLUSPRO {
public:
    using CSTYLUSPRO::CSTYLUSPRO;

    // Nothing: the close-job block went out at job open. 0.
    int CloseJob() override;
    // Header, halftoner, cancel block, close-job block: 0, or the negative code of InitHalftone.
    int OpenJob() override;
    // Modes 76, 77, 78, 81, 82, 83 or 51; 0 or -1.
    int InitHalftone() override;
    ByteString SetMediaID() override;  // what SetSNMediaID returns
    ByteString SetInkType() override;  // IK, or nothing for an unlisted ink type
    ByteString SetHorStartPos() override;
    RemoteUnits Units() const override;
    long long PageTopDots() const override;
    ByteString DotControl() override;
    ByteString SetPageFormat() override;
    ByteString SetPageSize() override;

    // "SN" 03 00 00 B0 c, c the media code of the job's media type ID and source, stored in mediaCode.
    ByteString SetSNMediaID();
};

// The job open of the x880 and the x700 (the classes' own builders through printer): the header
// in its order with the cutting and roll commands and the dry time given in seconds, the
// halftoner, the cancel block and the close-job block. 0, or the negative code of InitHalftone.
int OpenJobX880Frame(CSTYLUSPRO& printer, int drySeconds);
