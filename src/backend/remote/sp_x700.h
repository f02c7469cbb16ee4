// CSPx700: the remote-mode printer class of the Stylus Pro 7700 and 9700 halftone models (198 and
// 199). Four planes (CMYK); it writes the whole job frame, the close-job block included, while the
// job opens, with its own media, ink, weave, unit and page commands on a 1/1440-inch base.
#pragma once

#include <cstdint>

#include "backend/remote/stylus_pro.h"

class CSPx700 : public CSTYLUSPRO {
public:
    using CSTYLUSPRO::CSTYLUSPRO;

    // Nothing: the close-job block went out at job open. 0.
    int CloseJob() override;
    // Header, halftoner, cancel block, close-job block: 0, or the negative code of InitHalftone.
    int OpenJob() override;
    // Modes 77, 83, 78, 27 or 51; 0 or -1.
    int InitHalftone() override;
    ByteString SetMediaID() override;  // MI with the class's media code
    ByteString SetBorderless() override;
    ByteString SetInkType() override;  // IK, or nothing for an unlisted ink type
    ByteString SetHorStartPos() override;
    ByteString SetExpandedMicroWeaveMode() override;
    ByteString SetUnits() override;  // also stores the three unit divisors below
    RemoteUnits Units() const override;
    long long PageTopDots() const override;
    ByteString DotControl() override;
    ByteString SetPageFormat() override;
    ByteString SetPageSize() override;

    // The divisors of the 1/1440-inch base that SetUnits sent (0 before it).
    int32_t pageUnit = 0;
    int32_t verticalUnit = 0;
    int32_t horizontalUnit = 0;
};
