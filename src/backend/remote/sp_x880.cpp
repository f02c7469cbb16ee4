// The Stylus Pro x880/x450 class: its job header, halftone modes, media and ink commands and page
// set-up.
#include "backend/remote/sp_x880.h"

#include <algorithm>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/remote/x880_x700_tables.h"
#include "foundation/math_lib.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRollPaper = 9;
constexpr int kCutAuto = 1;
constexpr int kCutVerticalLine = 4;
constexpr int kImageTypeCMYK = 4;
constexpr int kMethodErrorDiffusion = 3;
constexpr int kMethodScreening = 6;
constexpr int kModeScreening = 51;
constexpr int kModeEightInkSE1 = 76;
constexpr int kModeCMYK2Bit = 77;
constexpr int kModeEightInkSE2 = 78;
constexpr int kModeEightInkSE1OneBit = 81;
constexpr int kModeEightInkSE2OneBit = 82;
constexpr int kModeCMYK1Bit = 83;

}  // namespace

int CSPx880::CloseJob() {
    return 0;
}

// The x700 shares the x880's job-open log lines as well.
int OpenJobX880Frame(CSTYLUSPRO& printer, int drySeconds) {
    CVodraPrn* prn = printer.prn;
    const bool roll = prn->mediaSource == kRollPaper;
    const bool autoCut = roll && prn->cuttingMode == kCutAuto;
    ByteString header;
    header += printer.JobStartCommands();
    header += printer.SetUsageInkCount(3);
    header += printer.SetMediaID();  // sets mediaCode before the feed adjustment sends it
    header += printer.SetPlatenGap();
    header += printer.AdjustTopMargin();
    header += printer.SetPaperFeedAdjust();
    header += printer.SetPaperSuction();
    header += RemoteCommand("SN", {0x00, 0x09, 0x00});
    header += printer.SetTopBottomMarginCut();
    if (autoCut) {
        header += printer.SetCuttingMethod();
        if (prn->bBorderless != 0) header += printer.SetTopBottomMarginCut();
    }
    header += printer.SetDuplexMode();
    header += printer.SetHorStartPos();
    header += printer.SetDryTime(drySeconds);
    header += printer.SetInkType();
    header += printer.SetVerticalLinePrintMode(roll && prn->cuttingMode == kCutVerticalLine);
    header += printer.SetAutoCut();
    if (autoCut) header += printer.SetBlankSkipMode();
    header += printer.SetPaperPath();
    header += printer.RasterSetupCommands();
    printer.Write(SPLTAG_OPEN_JOB, header);

    const int result = printer.InitHalftone();
    if (result < 0) {
        prn->Log(0, "CSPx880::OpenJob: returns error code %d!", result);
        printer.NoteOpenFailure(result);
        return result;
    }
    printer.WriteCancelCode();
    printer.Write(SPLTAG_CLOSE_JOB, printer.CloseJobBlock());
    prn->Log(3000, "WritePrnData: SPLTAG_CLOSE_JOB");
    prn->Log(2000, "CSPx880::OpenJob: success");
    return 0;
}

int CSPx880::OpenJob() {
    prn->Log(3000, "CSPx880::OpenJob...");
    return OpenJobX880Frame(*this, 0);  // the x880 sends no dry time
}

int CSPx880::InitHalftone() {
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    const int x = prn->printerResX;
    const int y = prn->printerResY;
    const bool cmyk = prn->colorMode == kImageTypeCMYK;
    prn->planeCount = cmyk ? 4 : 8;
    bitsPerDot = x == 2880 ? 1 : 2;
    h.bitsPerDot = bitsPerDot;

    if (prn->halftoneSetting == kMethodScreening) {
        h.screeningVariant = x == 2880 ? 1 : y == 1440 ? 2 : 3;
        h.halftoneMode = kModeScreening;
    } else {
        const bool below2880 = x == 360 || x == 720 || x == 1440;
        const bool diffusion = prn->halftoneSetting == kMethodErrorDiffusion;
        if (cmyk) {
            if (below2880) h.halftoneMode = kModeCMYK2Bit;
            if (x == 2880) h.halftoneMode = kModeCMYK1Bit;
            prn->Log(3000, "CSPx880::InitHalftone: Image type    = CMYK");
        } else {
            h.linearizationFlag = 1;  // eight inks
            if (below2880) h.halftoneMode = diffusion ? kModeEightInkSE1 : kModeEightInkSE2;
            if (x == 2880) h.halftoneMode = diffusion ? kModeEightInkSE1OneBit : kModeEightInkSE2OneBit;
            prn->Log(3000, "CSPx880::InitHalftone: Image type    = CMYKcmkk");
        }
        prn->Log(3000, "CSPx880::InitHalftone: Halftone mode = Super Enhanced");
    }
    // A vertical resolution that the units cannot state would misplace every line: refused here,
    // before any raster goes out (an x resolution without mode is refused by the halftoner).
    if (h.halftoneMode >= 0 && !X880StatesResolution(x, y)) {
        return RefuseResolution("CSPx880::InitHalftone");
    }
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

ByteString CSPx880::SetSNMediaID() {
    int code = 0;
    if (!X880MediaCodeOf(prn->mediaTypeID, prn->mediaSource == kRollPaper, &code)) {
        // The media command and the feed adjustment then both send code 0.
        prn->Log(1000, "CSPx880::SetSNMediaID: media type %d is not listed; media code 0", prn->mediaTypeID);
        code = 0;
    }
    mediaCode = code;
    return RemoteCommand("SN", {0x00, 0xB0, static_cast<uint8_t>(mediaCode)});
}

ByteString CSPx880::SetMediaID() {
    return SetSNMediaID();
}

ByteString CSPx880::SetInkType() {
    const RemoteInkRow* row = X880InkTypeOf(prn->inkType);
    if (!row) {
        prn->Log(1000, "CSPx880::SetInkType: invalid ink type; don't send");
        return {};
    }
    prn->Log(3000, "%s", row->label);
    return RemoteCommand("IK", {0x00, row->code});
}

ByteString CSPx880::SetHorStartPos() {
    if (prn->bBorderless != 0) {
        prn->Log(3000, "CSPx880::SetHorStartPos: set borderless horizontal position");
        return RemoteCommand("FP", {0x00, 0xD5, 0xFF});  // -43
    }
    return RemoteCommand("FP", {0x00, 0x00, 0x00});
}

RemoteUnits CSPx880::Units() const {
    const int base = prn->printerResX == 2880 ? 2880 : 1440;
    const int v = UnitDivisor(base, prn->printerResY);
    return {v, v, UnitDivisor(base, prn->printerResX), base};
}

ByteString CSPx880::DotControl() {
    uint8_t d = 0;
    switch (prn->printerResX) {
        case 2880:
            d = 5;
            break;
        case 1440:
            d = 18;
            break;
        case 720:
            d = prn->printerResY == 720 ? 16 : 17;
            break;
        case 360:
            d = 17;
            break;
        default:
            break;
    }
    return ParenCommand('e', {0x00, d});
}

ByteString CSPx880::SetPageSize() {
    const bool roll = prn->mediaSource == kRollPaper;
    const bool borderless = prn->bBorderless != 0;
    const double xres = prn->resolutionX, yres = prn->resolutionY;
    long long width;
    if (roll && !borderless)
        width = static_cast<long long>(prn->marginLeft) + prn->printWidth + prn->marginRight;
    else
        width = MathLib::RoundToInt(prn->mediaWidth / 10.0 * xres * 10.0 / 254.0);
    long long length;
    if (roll) {
        length = borderless ? prn->printHeight
                            : static_cast<long long>(prn->marginTop) + prn->printHeight + prn->marginBottom;
        length = std::max<long long>(length, MathLib::RoundToInt(yres * 127.0 * 10.0 / 254.0));
    } else {
        length = MathLib::RoundToInt(prn->mediaHeight / 10.0 * yres * 10.0 / 254.0);
    }
    length = std::max(length, ImageBottomEnd());  // a lowered image keeps its last lines
    // The width in the page unit, which is the vertical unit: dots across divided by how many
    // times finer the dots across are, or multiplied when they are coarser (at 360 x 720 dpi the
    // integer ratio is 0; a width left in dots across would declare half the page and lose the
    // ink right of it). It never ends inside the image, whose start Print puts on the 8-dot grid.
    long long cover = ImageRightEnd();
    const int x = prn->printerResX, y = prn->printerResY;
    if (x > 0 && y > 0) {
        if (x >= y) {
            const long long ratio = x / y;
            width /= ratio;
            cover = (cover + ratio - 1) / ratio;
        } else {
            width = width * y / x;
            cover = cover * y / x;
        }
    }
    width = std::max(width, cover);
    prn->Log(3000, "CSPx880::SetPageSize 'ESC ( S': %dx%d pixel", static_cast<int>(width),
             static_cast<int>(length));
    return ParenCommand32x2('S', static_cast<uint32_t>(width), static_cast<uint32_t>(length));
}

long long CSPx880::PageTopDots() const {
    if (prn->bBorderless != 0) return 0;
    return MathLib::RoundToInt(prn->resolutionY * prn->marginTopMM * 10.0 / 254.0);
}

ByteString CSPx880::SetPageFormat() {
    const bool roll = prn->mediaSource == kRollPaper;
    const double yres = prn->resolutionY;
    const double bottomMM = prn->printerResY == 2880 ? 25.4 : prn->marginBottomMM;
    int top, bottom;
    if (prn->bBorderless != 0) {
        top = 0;
        bottom = roll ? prn->printHeight : prn->marginBottom + prn->printHeight;
    } else {
        top = MathLib::RoundToInt(yres * prn->marginTopMM * 10.0 / 254.0);
        if (roll) {
            bottom = prn->marginTop + prn->printHeight;
            // Compared as signed numbers: a bottom margin beyond 127 mm gives a negative least
            // value, which must not replace the image's end.
            const int least = MathLib::RoundToInt((127.0 - bottomMM) * yres * 10.0 / 254.0);
            if (least > bottom) bottom = least;
        } else {
            bottom = MathLib::RoundToInt(prn->mediaHeight / 10.0 * yres * 10.0 / 254.0);
        }
    }
    bottom = static_cast<int>(std::max<long long>(bottom, ImageBottomEnd()));
    prn->Log(3000, "CSPx880::SetPageFormat: top x bottom margin = %d x %d (pixel)", top, bottom);
    return ParenCommand32x2('c', static_cast<uint32_t>(top), static_cast<uint32_t>(bottom));
}
