// The Stylus Pro 7900 and 9900 (models 146, 147), 7890 and 9890 (3201, 3204) class CSPx900 and
// the Stylus Pro 4900 (3207) class CSP4900 derived from it.
//
// Beside the root class's commands they write their own job header, which can start with the
// SpectroProofer job record (chart mode: no job information, no dry time, every page opens with
// "OPENPAGE" 00), hand over the close-job block at job open right after the cancel block, choose
// their halftone modes from the halftone method, image type and resolution, and send their own
// media codes, units and page commands. The units are based on 1/1440 inch (1/2880 at 2880 dpi
// across); the page width goes out in horizontal units.
#pragma once

#include <cstdint>

#include "backend/remote/stylus_pro.h"

class CSPx900 : public CSTYLUSPRO {
public:
    explicit CSPx900(CVodraPrn* prn);
    ~CSPx900() override;

    int OpenPage() override;  // "OPENPAGE" 00 in chart mode, else an empty block
    int CloseJob() override;  // nothing: the close-job block went out at job open
    int OpenJob() override;
    int InitHalftone() override;
    ByteString SetMediaID() override;
    ByteString SetPlatenGap() override;
    ByteString SetBorderless() override;
    ByteString SetInkType() override;  // empty for an ink type without code
    ByteString SetHorStartPos() override;
    ByteString SetExpandedMicroWeaveMode() override;
    ByteString SetUnits() override;
    RemoteUnits Units() const override;
    long long PageTopDots() const override;
    ByteString DotControl() override;
    ByteString SetPageFormat() override;
    ByteString SetPageSize() override;
    ByteString SetPaperFeedAdjust() override;
    ByteString SetPaperSuction() override;
    void WriteCancelCode() override;
    // New slots of this class.
    virtual ByteString SetPageLength();        // the root's ESC ( C
    virtual ByteString BottomMarginSetting();  // nothing

    // The close-job block: 28 bytes, 23 without JE in chart mode.
    static ByteString CloseJobBlockFor(bool chart);

    int32_t pageUnit = 0;
    int32_t verUnit = 0;
    int32_t horUnit = 0;
    bool chartJob = false;

protected:
    // Dots of a length in millimetres at the job's x or y resolution.
    int MmToDotsX(double mm) const;
    int MmToDotsY(double mm) const;
    // ESC ( i with the given second byte at 1440 x 1440 dpi.
    ByteString MicroWeave(uint8_t highRes) const;
    // ESC ( c from the class's choices of top margin and borderless roll bottom.
    ByteString PageFormat(const char* className, bool topInBorderless, bool rollBottomLessMargin) const;
    // ESC ( S; borderless roll length without the margins when imageOnlyBorderlessRoll.
    ByteString PageSize(const char* className, bool imageOnlyBorderlessRoll) const;
};

class CSP4900 : public CSPx900 {
public:
    explicit CSP4900(CVodraPrn* prn);
    ~CSP4900() override;

    ByteString SetMediaID() override;
    ByteString SetExpandedMicroWeaveMode() override;
    ByteString SetPageFormat() override;
    ByteString SetPageSize() override;
    long long PageTopDots() const override;  // the top margin, borderless too
    void WriteCancelCode() override;
    ByteString BottomMarginSetting() override;  // US: 1 at a top margin of exactly 2.96 mm

    static ByteString CancelBlock4900();
};
