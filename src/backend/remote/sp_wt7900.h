// The Stylus Pro WT7900 (model 150) class CSPWT7900, the white-ink printer.
//
// Beside the root class's commands it writes its own job header, which can start with the
// SpectroProofer job record (chart mode: no exit run, no job information, dry time 0, every page
// opens with "OPENPAGE" 00), with the white ink type and the white layer order, hands over the
// cancel block and then the close-job block before its halftoner opens, halftones with the white
// ink sets (11 or 13 planes, two bits per dot), and sends its own media codes, units and page
// commands. The units are based on 1/1440 inch (1/2880 at 2880 dpi across).
#pragma once

#include <cstdint>

#include "backend/remote/stylus_pro.h"

// The values a WT7900 job has for the vendor's record: the white colour (0..255 per component),
// the colour density (205..1536, 1024 neutral), the white mode (1, 2, 3, else 0), the white order,
// the vacuum power and the dry time in seconds.
struct WT7900RecordValues {
    int whiteColour[4] = {};
    int colourDensity = 1024;
    int whiteMode = 0;
    int whiteOrder = 0;
    int vacuumPower = 0;
    int dryTimeSeconds = 0;
};

class CSPWT7900 : public CSTYLUSPRO {
public:
    explicit CSPWT7900(CVodraPrn* prn);
    ~CSPWT7900() override;

    int Print() override;     // no ESC ( $ at horizontal start 0
    int OpenPage() override;  // "OPENPAGE" 00 in chart mode, else an empty block
    int CloseJob() override;  // nothing: the close-job block went out at job open
    int OpenJob() override;
    int InitHalftone() override;
    ByteString SetMediaID() override;
    ByteString SetBorderless() override;
    ByteString SetExpandedMicroWeaveMode() override;
    ByteString SetUnits() override;
    RemoteUnits Units() const override;
    long long PageTopDots() const override;
    ByteString DotControl() override;
    ByteString SetPageFormat() override;
    ByteString SetPageSize() override;
    ByteString SetPaperFeedAdjust() override;  // SN 04 00

    // IK for the white ink type 244 (00 in white mode 3, else 61); empty for any other ink type.
    ByteString SetInkTypeW(int whiteMode);
    // SN 82 v.
    static ByteString SetPaperFeedAdjustOffsetHT(unsigned char v);
    // EX 2E 01 w: the white layer first (w 0) or last (w 1).
    ByteString SetWhiteOrder() const;

    static WT7900RecordValues RecordValuesOf(const CVodraPrn& prn);

    bool chartJob = false;
    int32_t pageUnit = 0;
    int32_t verUnit = 0;
    int32_t horUnit = 0;

private:
    int MmToDotsX(double mm) const;
    int MmToDotsY(double mm) const;
};
