// The Stylus Pro x700 class: its job header with the close-job block, halftone modes, media and
// ink commands, weave, units and page set-up on a 1/1440-inch base.
#include "backend/remote/sp_x700.h"

#include <algorithm>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/remote/sp_x880.h"
#include "backend/remote/x880_x700_tables.h"
#include "foundation/math_lib.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRollPaper = 9;
constexpr int kBase = 1440;
constexpr int kMethodSE1 = 3;
constexpr int kMethodSE2 = 4;
constexpr int kMethodScreening = 6;
constexpr int kModeScreening = 51;
constexpr int kModeSE1VDS = 77;
constexpr int kModeSE1 = 83;
constexpr int kModeSE2VDS = 78;
constexpr int kModeSE2 = 27;

// Dots of a length in tenths of a millimetre at dpi.
int TenthsAt(double tenths, double dpi) {
    return MathLib::RoundToInt(tenths / 10.0 * dpi * 10.0 / 254.0);
}
int MillimetresAt(double mm, double dpi) {
    return MathLib::RoundToInt(mm * dpi * 10.0 / 254.0);
}

}  // namespace

int CSPx700::CloseJob() {
    return 0;
}

int CSPx700::OpenJob() {
    prn->Log(3000, "CSPx700::OpenJob...");
    return OpenJobX880Frame(*this, static_cast<int>(static_cast<long long>(prn->dryTime) * 60));
}

int CSPx700::InitHalftone() {
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    const int x = prn->printerResX;
    const int y = prn->printerResY;
    prn->planeCount = 4;
    bitsPerDot = x == 1440 ? 1 : 2;
    h.bitsPerDot = bitsPerDot;

    const bool low = x == 360 || x == 720;
    switch (prn->halftoneSetting) {
        case kMethodSE1:
            if (low) h.halftoneMode = kModeSE1VDS;
            if (x == 1440) h.halftoneMode = kModeSE1;
            prn->Log(3000, "CSPx700::InitHalftone: Halftone mode = Super Enhanced");
            break;
        case kMethodSE2:
            if (low) h.halftoneMode = kModeSE2VDS;
            if (x == 1440) h.halftoneMode = kModeSE2;
            prn->Log(3000, "CSPx700::InitHalftone: Halftone mode = Super Enhanced 2");
            break;
        case kMethodScreening:
            h.halftoneMode = kModeScreening;
            h.screeningVariant = x == 1440 ? 1 : 3;
            break;
        default:
            break;
    }
    // The 1/1440-inch units cannot state every pair: refused here, before any raster goes out (an x
    // resolution or method without mode is refused by the halftoner).
    if (h.halftoneMode >= 0 && !X700StatesResolution(x, y)) {
        return RefuseResolution("CSPx700::InitHalftone");
    }
    if (h.OpenJob(prn) != 0) return -1;
    h.bFirstLine = 0;
    return 0;
}

ByteString CSPx700::SetMediaID() {
    int code = 0;
    // An unlisted media type sends the code the object already holds.
    if (X700MediaCodeOf(prn->mediaTypeID, &code)) mediaCode = code;
    return RemoteCommand("MI", {0x00, 0x01, static_cast<uint8_t>(mediaCode), 0x63});
}

ByteString CSPx700::SetBorderless() {
    const bool borderless = prn->bBorderless != 0;
    prn->Log(3000, "CSPx700::SetBorderless: %s", borderless ? "borderless mode" : "standard mode");
    return RemoteCommand("US", {0x00, 0x00, static_cast<uint8_t>(borderless ? 0x02 : 0x01)});
}

ByteString CSPx700::SetInkType() {
    const RemoteInkRow* row = X700InkTypeOf(prn->inkType);
    if (!row) {
        prn->Log(1000, "CSPx700::SetInkType: invalid ink type; don't send");
        return {};
    }
    prn->Log(3000, "%s", row->label);
    return RemoteCommand("IK", {0x00, row->code});
}

ByteString CSPx700::SetHorStartPos() {
    if (prn->bBorderless != 0) {
        prn->Log(3000, "CSPx700::SetHorStartPos: set borderless horizontal position");
        return RemoteCommand("FP", {0x00, 0xD5, 0xFF});  // -43
    }
    return RemoteCommand("FP", {0x00, 0x00, 0x00});
}

ByteString CSPx700::SetExpandedMicroWeaveMode() {
    const int x = prn->printerResX, y = prn->printerResY;
    const uint8_t weave = x == 360 && y == 360 ? 0x00 : 0x01;
    uint8_t mode = prn->printQuality != 0 ? 0x10 : 0x00;
    if (x == 1440 && y == 1440) mode = 0xF0;
    return ParenCommand('i', {weave, mode, 0x00});
}

RemoteUnits CSPx700::Units() const {
    const int h = UnitDivisor(kBase, prn->printerResX);
    const int v = UnitDivisor(kBase, prn->printerResY);
    return {prn->printerResY > prn->printerResX ? v : h, v, h, kBase};
}

ByteString CSPx700::SetUnits() {
    const RemoteUnits u = Units();
    horizontalUnit = u.hor;
    verticalUnit = u.ver;
    pageUnit = u.page;
    return UnitsCommand(u);
}

ByteString CSPx700::DotControl() {
    uint8_t d = prn->printerResY == 1440 ? 18 : 17;
    if (prn->printerResX == 1440) d = 7;
    return ParenCommand('e', {0x00, d});
}

ByteString CSPx700::SetPageSize() {
    const bool roll = prn->mediaSource == kRollPaper;
    const bool borderless = prn->bBorderless != 0;
    long long width;
    if (borderless || !roll)
        width = TenthsAt(prn->mediaWidth, prn->resolutionX);
    else
        width = static_cast<long long>(prn->marginLeft) + prn->printWidth + prn->marginRight;
    width = std::max(width, ImageRightEnd());
    // Dots across in the page unit (times the horizontal unit only where the page unit is the
    // base's), then on the 8-unit grid.
    width = (XDotsToPageUnits(width) + 7) / 8 * 8;
    long long length;
    if (roll) {
        length = borderless ? prn->printHeight
                            : static_cast<long long>(prn->marginTop) + prn->printHeight + prn->marginBottom;
        length = std::max<long long>(length, MillimetresAt(127.0, prn->resolutionY));
    } else {
        length = TenthsAt(prn->mediaHeight, prn->resolutionY);
    }
    length = YDotsToPageUnits(std::max(length, ImageBottomEnd()));
    prn->Log(3000, "CSPx700::SetPageSize 'ESC ( S': %dx%d pixel", static_cast<int>(width),
             static_cast<int>(length));
    return ParenCommand32x2('S', static_cast<uint32_t>(width), static_cast<uint32_t>(length));
}

long long CSPx700::PageTopDots() const {
    return prn->bBorderless != 0 ? 0 : MillimetresAt(prn->marginTopMM, prn->resolutionY);
}

ByteString CSPx700::SetPageFormat() {
    // The bottom margin used here is a copy: the job's own value stays exactly as it was.
    const bool roll = prn->mediaSource == kRollPaper;
    const double yres = prn->resolutionY;
    const double bottomMM = prn->printerResY == 2880 ? 25.4 : prn->marginBottomMM;
    int top = MillimetresAt(prn->marginTopMM, yres);
    int bottom;
    if (prn->bBorderless != 0) {
        top = 0;
        bottom = roll ? prn->printHeight : prn->marginBottom + prn->printHeight;
    } else if (roll) {
        bottom = prn->marginTop + prn->printHeight;
        bottom = std::max(bottom, MillimetresAt(127.0 - bottomMM, yres));
    } else {
        bottom = TenthsAt(prn->mediaHeight, yres);
    }
    // A lowered image keeps its last lines; lines stated in the page unit.
    bottom = static_cast<int>(std::max<long long>(bottom, ImageBottomEnd()));
    top = static_cast<int>(YDotsToPageUnits(top, false));
    bottom = static_cast<int>(YDotsToPageUnits(bottom));
    prn->Log(3000, "CSPx700::SetPageFormat: top x bottom margin = %d x %d (pixel)", top, bottom);
    return ParenCommand32x2('c', static_cast<uint32_t>(top), static_cast<uint32_t>(bottom));
}
