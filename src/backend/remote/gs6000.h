// The Stylus Pro GS6000 (model 148) class CGS6000: an eight-ink solvent printer (cyan, magenta,
// yellow, black, orange, green, light cyan, light magenta) with three media heaters, media suction
// and a selectable carriage movement.
//
// Beside the root class's commands it writes its own job header (heaters, suction, feed
// adjustment, carriage movement, media layers), hands over the close-job block and then the
// cancel block before its halftoner opens, halftones with the orange/green routines, and sends its
// own units and page commands: 1/2880-inch units, 1/4320 inch at 540 dpi across.
#pragma once

#include "backend/remote/stylus_pro.h"

class CGS6000 : public CSTYLUSPRO {
public:
    explicit CGS6000(CVodraPrn* prn);
    ~CGS6000() override;

    int Print() override;     // no ESC ( $ at horizontal start 0
    int OpenPage() override;  // writes, then logs success or failure
    int CloseJob() override;  // nothing: the close-job block went out at job open
    int OpenJob() override;
    int InitHalftone() override;
    ByteString SetMediaID() override;  // MI 01 FE FE
    ByteString SetExpandedMicroWeaveMode() override;
    ByteString SetUnits() override;
    RemoteUnits Units() const override;
    long long PageTopDots() const override;
    ByteString DotControl() override;
    ByteString SetPageFormat() override;
    ByteString SetPageSize() override;
    ByteString SetRasterResolution() override;
    ByteString SetPaperFeedAdjust() override;                // one SN 04 from the feed factor
    ByteString SetPaperFeedAdjustOffset(double f) override;  // SN 82 00, f ignored

    // SN A0 m: 0 printer settings, 1 data width, 2 full width.
    ByteString SetCarriageMovement(int type);
    // SN h t for heater byte h (90, 91, 92): -1 printer setting (0), 0 off (1), else 30..50 degrees.
    ByteString SetHeater(double celsius, int heater);
    // ESC ( E n: the media layers of media type IDs 1 to 9 (n = ID - 1), else 0.
    ByteString SetMediaLayers() const;
};
