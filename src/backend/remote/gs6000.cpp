// The GS6000 class: job header with heaters, suction, feed adjustment and carriage movement,
// close-job and cancel blocks before the halftoner opens, the orange/green halftone modes and its
// page commands.
#include "backend/remote/gs6000.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/remote/gs6000_tables.h"
#include "foundation/math_lib.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRollPaper = 9;
constexpr int kImageTypeCMYKcm = 6;
constexpr int kImageTypeOG = 30;
constexpr int kMethodSE1 = 3;
constexpr int kMethodSE2 = 4;
constexpr int kMethodScreening = 6;
constexpr int kModeScreening = 51;
constexpr int kModeOGcmSE1 = 84;
constexpr int kModeOGcmSE2 = 85;
constexpr double kZeroMarginMm = 5.08;  // 0.2 inch
constexpr double kMinimumBottomMm = 127.0;
constexpr int kHeaters = 3;
constexpr int kHeaterMinimum = 30;
constexpr int kHeaterMaximum = 50;
constexpr int kFineDotSize = 7;

}  // namespace

CGS6000::CGS6000(CVodraPrn* prn_) : CSTYLUSPRO(prn_) {}

CGS6000::~CGS6000() = default;

int CGS6000::OpenJob() {
    // The printer needs a margin: a zero margin becomes 0.2 inch.
    auto zeroMargin = [](int& margin, double dpi) {
        if (margin == 0) margin = MathLib::RoundToInt(kZeroMarginMm * dpi * 10.0 / 254.0);
    };
    zeroMargin(prn->marginLeft, prn->resolutionX);
    zeroMargin(prn->marginRight, prn->resolutionX);
    zeroMargin(prn->marginTop, prn->resolutionY);
    zeroMargin(prn->marginBottom, prn->resolutionY);
    prn->Log(3000, "CGS6000::OpenJob...");
    if (prn->heaterCelsius.size() < kHeaters) {
        prn->heaterCelsius.assign(kHeaters, -1.0);
        prn->Log(1000, "CGS6000:: invalid heater setting; set to use printer setting");
    }

    const int media = prn->mediaTypeID;
    ByteString header;
    header += JobStartCommands();
    header += SetMediaID();
    header += AdjustTopMargin();
    header += SetPaperFeedAdjust();
    header += SetPaperFeedAdjustOffset(prn->paperFeedAdjust);
    header += SetPaperSuction();
    header += SetHeater(prn->heaterCelsius[0], 0x90);
    header += SetHeater(prn->heaterCelsius[1], 0x91);
    header += SetHeater(prn->heaterCelsius[2], 0x92);
    header += SetCarriageMovement(media >= 2 && media <= 9 ? 2 : 0);
    header += SetHorStartPos();
    header += ResetBlankSkipMode();
    header += SetDryTime(static_cast<int>(
        std::clamp<long long>(static_cast<long long>(prn->dryTime) * 60, INT32_MIN, INT32_MAX)));
    header += SetInkType();
    header += SetUsageInkCount(3);
    header += TerminateRemoteMode();
    header += Initialize();
    header += SetGraphicMode();
    header += SetUnits();
    header += SetPrintDirection(prn->printDirection);
    header += SetColorMode();
    header += SetExpandedMicroWeaveMode();
    header += DotControl();
    header += SetMediaLayers();
    header += SetPageFormat();
    header += SetPageSize();
    header += SetRasterResolution();
    Write(SPLTAG_OPEN_JOB, header);
    prn->Log(3000, "WritePrnData: SPLTAG_OPEN_JOB");

    Write(SPLTAG_CLOSE_JOB, Initialize() + StartRemoteMode() + SetUsageInkCount(2) + LoadDefaultValue() +
                                EndJob() + TerminateRemoteMode());
    prn->Log(3000, "WritePrnData: SPLTAG_CLOSE_JOB");
    WriteCancelCode();

    const int result = InitHalftone();
    if (result < 0) {
        prn->Log(0, "CGS6000::OpenJob: returns error code %d!", result);
        NoteOpenFailure(result);
        return result;
    }
    prn->Log(2000, "CGS6000::OpenJob: success");
    return 0;
}

int CGS6000::InitHalftone() {
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    const int x = prn->printerResX, y = prn->printerResY;
    bitsPerDot = y == 360 || y == 1440 ? 1 : 2;
    h.bitsPerDot = bitsPerDot;

    // The units, raster pitches and dot settings of other resolutions are not the printer's: such
    // a job gets no halftone mode and fails to open.
    if (!GS6000ResolutionSupported(x, y)) return RefuseResolution("CGS6000::InitHalftone");
    const int method = prn->halftoneSetting;
    if (method == kMethodScreening) {
        prn->planeCount = 4;
        h.halftoneMode = kModeScreening;  // the screening selector keeps its initial value
    } else if (method == kMethodSE1 || method == kMethodSE2) {
        const int imageType = prn->colorMode;
        prn->planeCount = imageType == kImageTypeCMYKcm ? 6 : 8;
        if (imageType == kImageTypeOG) {
            h.linearizationFlag = 1;  // eight inks
            h.halftoneMode = method == kMethodSE1 ? kModeOGcmSE1 : kModeOGcmSE2;
        } else {
            // The orange/green routines write C M Y K O G lc lm: under the colour codes of another
            // image type orange and green would print as light inks and the light inks as blacks.
            const std::string type = std::to_string(imageType);
            return Refuse("CGS6000::InitHalftone: image type " + type +
                              " is not the orange/green ink set (Output/Prn/Printer/OutputColorMode " + type +
                              ")",
                          "Color mode " + type +
                              " is not supported by this printer, which prints the orange/green ink set "
                              "(Output/Prn/Printer/OutputColorMode " +
                              type + ")");
        }
    } else {
        return RefuseMethod("CGS6000::InitHalftone");
    }
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

int CGS6000::Print() {
    return SendLine(false);
}

int CGS6000::OpenPage() {
    const int result = Write(SPLTAG_OPEN_PAGE, {});
    prn->Log(3000, "WritePrnData: SPLTAG_OPEN_PAGE");
    prn->Log(2000, result == 0 ? "CGS6000::OpenPage" : "CGS6000::OpenPage: failed");
    return result;
}

int CGS6000::CloseJob() {
    return 0;
}

ByteString CGS6000::SetMediaID() {
    return RemoteCommand("MI", {0x00, 0x01, 0xFE, 0xFE});
}

ByteString CGS6000::SetPaperFeedAdjustOffset(double) {
    return RemoteCommand("SN", {0x00, 0x82, 0x00});
}

ByteString CGS6000::SetPaperFeedAdjust() {
    const double x = prn->paperFeedAdjustTicket;
    int c = 0;
    if (std::isnan(x)) {
        // No factor to adjust by: the printer's own setting, as for 1.0.
        prn->Log(1000, "CGS6000::SetPaperFeedAdjust: invalid feed factor; use printer setting");
    } else if (x != 1.0) {
        const double p = x * 100.0 - 100.0;
        // Held to the byte's range before the conversion: c = 101 - 100 p, 1 to 254.
        c = static_cast<int>(std::clamp(std::trunc((1.01 - p) / 0.01 + 0.5), 1.0, 254.0));
    }
    prn->Log(3000, "CGS6000::SetPaperFeedAdjust set to %4.2f%%", 1.01 - c * 0.01);
    return RemoteCommand("SN", {0x00, 0x04, static_cast<uint8_t>(c)});
}

ByteString CGS6000::SetCarriageMovement(int type) {
    uint8_t m = 0;
    switch (type) {
        case 0:
            prn->Log(3000, "CGS6000::SetCarriageMovement: use printer settings");
            break;
        case 1:
            m = 1;
            prn->Log(3000, "CGS6000::SetCarriageMovement: use data width");
            break;
        case 2:
            m = 2;
            prn->Log(3000, "CGS6000::SetCarriageMovement: use full width");
            break;
        default:
            prn->Log(3000, "CGS6000::SetCarriageMovement: invalid parameter; use printer settings");
            break;
    }
    return RemoteCommand("SN", {0x00, 0xA0, m});
}

ByteString CGS6000::SetHeater(double celsius, int heater) {
    uint8_t t;
    if (celsius == -1.0 || std::isnan(celsius)) {
        // A value that is no temperature leaves the heater to the printer as well.
        t = 0;
        prn->Log(3000, "CGS6000::SetPreHeater: use printer settings");
    } else if (celsius == 0.0) {
        t = 1;
        prn->Log(3000, "CGS6000::SetPreHeater: Heater off");
    } else {
        t = static_cast<uint8_t>(
            std::clamp(std::trunc(celsius), double{kHeaterMinimum}, double{kHeaterMaximum}));
        prn->Log(3000, "CGS6000::SetPreHeater: %d degrees", t);
    }
    return RemoteCommand("SN", {0x00, static_cast<uint8_t>(heater), t});
}

ByteString CGS6000::SetMediaLayers() const {
    const int media = prn->mediaTypeID;
    return ParenCommand('E', {0x00, static_cast<uint8_t>(media >= 1 && media <= 9 ? media - 1 : 0)});
}

ByteString CGS6000::SetRasterResolution() {
    const int x = prn->printerResX, y = prn->printerResY;
    const int base = x == 540 ? 4320 : 2880;
    return FrameBytes(9, [&](Escp2Writer& w) {
        w.BeginParen('D')
            .Le16(static_cast<uint32_t>(base))
            .Byte(UnitDivisor(base, y))
            .Byte(UnitDivisor(base, x))
            .End();
    });
}

RemoteUnits CGS6000::Units() const {
    const int x = prn->printerResX, y = prn->printerResY;
    if (x == 540) {
        const int v = UnitDivisor(4320, y);
        return {v, v, 8, 4320};
    }
    const int h = UnitDivisor(2880, x), v = UnitDivisor(2880, y);
    return {std::max(v, h), v, h, 2880};
}

ByteString CGS6000::SetUnits() {
    const RemoteUnits u = Units();
    return FrameBytes(10, [&](Escp2Writer& w) {
        w.BeginParen('U')
            .Byte(static_cast<uint8_t>(u.page))
            .Byte(static_cast<uint8_t>(u.ver))
            .Byte(static_cast<uint8_t>(u.hor))
            .Le16(static_cast<uint32_t>(u.base))
            .End();
    });
}

ByteString CGS6000::DotControl() {
    const int x = prn->printerResX, y = prn->printerResY;
    const bool fine = prn->dotSize == kFineDotSize;
    uint8_t d;
    if (x == 720)
        d = y == 360 ? 2 : fine ? 19 : 17;
    else if (x == 1440)
        d = y == 1440 ? 3 : 18;
    else if (x == 540)
        d = fine ? 19 : 17;
    else
        d = 18;
    prn->Log(3000, "CGS6000::DotControl: %d", d);
    return ParenCommand('e', {0x00, d});
}

ByteString CGS6000::SetExpandedMicroWeaveMode() {
    const int x = prn->printerResX, y = prn->printerResY;
    uint8_t m;
    if (x == 720)
        m = y == 720 && prn->dotSize == kFineDotSize ? 2 : 1;
    else if (x == 1440)
        m = 1;
    else if (x == 540)
        m = 2;
    else
        m = 0;
    const uint8_t q = static_cast<uint8_t>(prn->printQuality & 0xFF);
    prn->Log(3000, "CGS6000::SetExpandedMicroWeaveMode: %d, %d", m, q);
    return ParenCommand('i', {m, q, 0x00});
}

ByteString CGS6000::SetPageSize() {
    long long w = (static_cast<long long>(prn->marginLeft) + 7) / 8 * 8 +
                  (static_cast<long long>(prn->marginRight) + 7) / 8 * 8 + prn->printWidth;
    w = std::max(w, ImageRightEnd());  // the page keeps all of the image's ink
    long long l = MathLib::RoundToInt(prn->mediaHeight / 10.0 * prn->resolutionY * 10.0 / 254.0);
    if (prn->mediaSource == kRollPaper)
        l = static_cast<long long>(prn->marginTop) + prn->printHeight + prn->marginBottom;
    l = std::max(l, ImageBottomEnd());  // a lowered image keeps its last lines
    // Dots across in the page unit of ESC ( U: half at x = 2y, four thirds at 540 x 720 dpi (at
    // every pair the class opens; lines are in the page unit there as they are).
    const int x = prn->printerResX, y = prn->printerResY;
    if (y > 0 && x / y >= 2)
        w = (w + 1) / 2;
    else if (x == 540)
        w = (4 * w + 2) / 3;
    w = (w + 7) / 8 * 8;
    prn->Log(3000, "CGS6000::SetPageSize 'ESC ( S': %dx%d pixel", static_cast<int>(w), static_cast<int>(l));
    return ParenCommand32x2('S', Field32(w), Field32(l));
}

long long CGS6000::PageTopDots() const {
    return MathLib::RoundToInt(prn->resolutionY * prn->marginTopMM * 10.0 / 254.0);
}

ByteString CGS6000::SetPageFormat() {
    const double yres = prn->resolutionY;
    const long long t = MathLib::RoundToInt(yres * prn->marginTopMM * 10.0 / 254.0);
    long long b = static_cast<long long>(prn->marginTop) + prn->printHeight;
    // 127 mm less the bottom margin, as a signed position: a bottom margin above 127 mm gives a
    // negative one, which must not win over the image's end.
    const long long m = MathLib::RoundToInt((kMinimumBottomMm - prn->marginBottomMM) * yres * 10.0 / 254.0);
    b = std::max(b, m);
    // A lowered image (centred on the sheet) ends below top margin + image height: the bottom
    // margin must not cut its last lines.
    b = std::max(b, ImageBottomEnd());
    prn->Log(3000, "CGS6000::SetPageFormat: top x bottom margin = %d x %d (pixel)", static_cast<int>(t),
             static_cast<int>(b));
    return ParenCommand32x2('c', Field32(t), Field32(b));
}
