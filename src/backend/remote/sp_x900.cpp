// The x900 and 4900 classes: job header (with the chart record in chart mode), halftone mode,
// cancel and close-job blocks at job open, and their page commands.
#include "backend/remote/sp_x900.h"

#include <algorithm>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/remote/epson_job_tag.h"
#include "backend/remote/media_size_id.h"
#include "backend/remote/sp_x900_tables.h"
#include "foundation/math_lib.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

// Builds the byte stream that opens a job on these printers and sets up the halftoner that turns
// the image into dots. OpenJob joins the builders' commands into one header, writes it, starts the
// halftoner through InitHalftone, then writes the cancel and close-job blocks, so CloseJob has
// nothing left to send. The builders read the job settings through prn, and virtual calls let
// CSP4900 swap in its own media, weave, page, cancel and margin commands while keeping the same
// OpenJob. The page builders count in dots and lines first and convert to page units last. OpenJob
// must run before OpenPage, because it sets chartJob.
constexpr int kRollPaper = 9;
constexpr int kImageTypeCMYK = 4;
constexpr int kImageTypeK3OG = 31;
constexpr int kMethodSE1 = 3;
constexpr int kMethodSE2 = 4;
constexpr int kMethodScreening = 6;
constexpr int kModeScreening = 51;
constexpr int kModeCMYKVariableDot = 77;
constexpr int kModeCMYK1Bit = 83;
constexpr int kModeCMYcmK3_1Bit = 119;
constexpr int kModeCMYcmK3_2Bit = 120;
constexpr int kModeSE2CMYcmK3_1Bit = 121;
constexpr int kModeSE2CMYcmK3_2Bit = 122;
constexpr int kModeK3OGcm = 128;
// From this version on, 1440 dpi across prints with 2 bits per dot instead of 1.
constexpr int kHighResolutionVersion = 200;
constexpr int kMediaThin = 4096;
constexpr int kMediaThick = 4097;
// Shortest roll page: 127 mm is 5 inches, so 3600 lines at 720 dpi.
constexpr double kMinimumRollMm = 127.0;
// Replaces the job's own bottom margin at 2880 dpi down; 25.4 mm is one inch.
constexpr double kBottomMarginAt2880Mm = 25.4;
constexpr double kFourNineTopMarginMm = 2.96;
constexpr char kChartOpenPage[] = "OPENPAGE";  // and its terminating zero

}  // namespace

// ---------------------------------------------------------------- CSPx900

CSPx900::CSPx900(CVodraPrn* prn_) : CSTYLUSPRO(prn_) {}

CSPx900::~CSPx900() = default;

// A factor of 10 / 254 turns millimetres into inches, so 127 mm at 720 dpi gives 3600 dots.
// Callers holding media sizes in tenths of a millimetre divide by 10 first.
int CSPx900::MmToDotsX(double mm) const {
    return MathLib::RoundToInt(mm * prn->printerResX * 10.0 / 254.0);
}

int CSPx900::MmToDotsY(double mm) const {
    return MathLib::RoundToInt(mm * prn->resolutionY * 10.0 / 254.0);
}

int CSPx900::OpenJob() {
    prn->Log(3000, "CSPx900::OpenJob...");
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    // Reset on each open, so that an earlier chart job cannot leave its mode on for this one.
    chartJob = false;

    ByteString header;
    std::string message;
    const int chart = DecodeChartInfo(prn->chartDescriptions, tag, message);
    prn->Log(chart < 0 ? 1000 : 3000, "%s", message.c_str());
    // Only a result of 0 selects chart mode. A negative one is logged at a different level, but
    // the job still goes on as an ordinary one.
    if (chart == 0) {
        chartJob = true;
        CompleteChartMode(tag, *prn, ControlStripRule::kEveryX);
        header += EpsonJobTagBytes(tag);
        LogChartModeRecord(tag, *prn);
    }

    // A chart job spells out its start sequence here instead of calling JobStartCommands. Both
    // branches must leave the printer in remote mode, since remote commands such as MI and SN
    // follow directly.
    if (chartJob) {
        header += ExitPacketMode();
        header += Initialize();
        header += Initialize();
        header += StartRemoteMode();
    } else {
        header += JobStartCommands();
    }
    header += SetMediaID();
    header += SetPlatenGap();
    header += AdjustTopMargin();
    header += SetPaperFeedAdjust();
    header += SetPaperFeedAdjustOffset(prn->paperFeedAdjustTicket);
    header += SetPaperSuction();
    header += SetTopBottomMarginCut();
    header += BottomMarginSetting();
    if (prn->mediaTypeID == kMediaThin) header += SetPaperThickness(1);
    if (prn->mediaTypeID == kMediaThick) header += SetPaperThickness(3);
    const bool roll = prn->mediaSource == kRollPaper;
    // The margin cut command goes out a second time for a borderless roll job with cutting mode 1;
    // the one above is sent for every job.
    if (roll && prn->cuttingMode == 1 && prn->bBorderless != 0) header += SetTopBottomMarginCut();
    header += SetHorStartPos();
    // SetDryTime takes seconds, so a dryTime of 2 is sent as 120. The product is formed in 64 bits
    // because a large setting would overflow an int multiplication.
    header += SetDryTime(chartJob ? 0 : static_cast<int>(static_cast<long long>(prn->dryTime) * 60));
    header += SetInkType();
    header += SetVerticalLinePrintMode(roll && prn->cuttingMode == 4);
    header += SetAutoCut();
    if (roll && prn->cuttingMode == 1) header += SetBlankSkipMode();
    header += SetPaperPath();
    header += RasterSetupCommands();
    // The header is written before the halftoner is tried. If InitHalftone then fails, the
    // open-job block is already out, and the method returns without writing the cancel or
    // close-job block.
    Write(SPLTAG_OPEN_JOB, header);

    const int result = InitHalftone();
    if (result < 0) {
        prn->Log(0, "CSPx900::OpenJob: returns error code %d!", result);
        NoteOpenFailure(result);
        return result;
    }
    WriteCancelCode();
    Write(SPLTAG_CLOSE_JOB, CloseJobBlockFor(chartJob));
    prn->Log(2000, "CSPx900::OpenJob: success");
    return 0;
}

// Picks plane count, bits per dot and halftone mode, then opens the halftoner with them. An
// unsupported resolution or an unlisted method is refused before that open, and a failed open
// becomes -1.
int CSPx900::InitHalftone() {
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    h.halftoneVersion = prn->halftoneVersion;
    const int x = prn->printerResX;
    const int y = prn->printerResY;
    const int version = prn->halftoneVersion;
    const int imageType = prn->colorMode;
    prn->planeCount = imageType == kImageTypeK3OG ? 10 : 8;
    // Dots are 1 bit at 2880 dpi across, and at 1440 for versions below 200; otherwise they are 2
    // bits. So 1440 x 1440 with version 100 gives 1 bit, and with version 200 gives 2 bits plus
    // the high-resolution flag.
    bitsPerDot = x == 2880 || (x == 1440 && version < kHighResolutionVersion) ? 1 : 2;
    h.bitsPerDot = bitsPerDot;
    if (x == 1440 && y == 1440 && version == kHighResolutionVersion) h.bHighResolution = true;

    // The units, raster pitches and dot settings of other resolutions are not the printers':
    // such a job gets no halftone mode and fails to open.
    if (!X900ResolutionSupported(x, y)) return RefuseResolution("CSPx900::InitHalftone");

    const int screeningVariant = x == 2880 || x == 1440 ? 1 : 3;
    switch (prn->halftoneSetting) {
        case kMethodSE2:
            h.halftoneMode = bitsPerDot == 1 ? kModeSE2CMYcmK3_1Bit : kModeSE2CMYcmK3_2Bit;
            prn->Log(3000, "CSPx900::InitHalftone: Halftone mode = Super Enhanced 2");
            break;
        case kMethodScreening:
            // Screening prints four planes whatever the image type, overriding the 8 or 10 set
            // above.
            prn->planeCount = 4;
            h.screeningVariant = screeningVariant;
            h.halftoneMode = kModeScreening;
            break;
        case kMethodSE1:
            if (imageType == kImageTypeCMYK) {
                prn->planeCount = 4;
                h.screeningVariant = screeningVariant;
                if (x == 360 || x == 720 || x == 1440) h.halftoneMode = kModeCMYKVariableDot;
                if (x == 2880) h.halftoneMode = kModeCMYK1Bit;
                prn->Log(3000, "CSPx900::InitHalftone: Image type    = CMYK");
            } else if (imageType == kImageTypeK3OG) {
                // This image type has one mode for both dot depths and keeps its 10 planes.
                h.halftoneMode = kModeK3OGcm;
            } else {
                h.halftoneMode = bitsPerDot == 1 ? kModeCMYcmK3_1Bit : kModeCMYcmK3_2Bit;
            }
            prn->Log(3000, "CSPx900::InitHalftone: Halftone mode = Super Enhanced");
            break;
        default:
            return RefuseMethod("CSPx900::InitHalftone");
    }
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

int CSPx900::OpenPage() {
    prn->Log(3000, "CSPx900::OpenPage");
    // sizeof counts the terminating zero, so the block is 9 bytes: eight letters and 00.
    if (chartJob) return Write(SPLTAG_OPEN_PAGE, ByteString(kChartOpenPage, sizeof kChartOpenPage));
    return Write(SPLTAG_OPEN_PAGE, {});
}

int CSPx900::CloseJob() {
    return 0;
}

// The order matters: the printer is reset, remote mode is entered, and only then can the remote
// commands follow, with the exit from remote mode last.
ByteString CSPx900::CloseJobBlockFor(bool chart) {
    ByteString block = Initialize() + StartRemoteMode() + LoadDefaultValue();
    if (!chart) block += EndJob();
    return block + TerminateRemoteMode();
}

void CSPx900::WriteCancelCode() {
    Write(SPLTAG_CANCEL, CancelBlock());
    prn->Log(3000, "WritePrnData: SPLTAG_CANCEL");
}

ByteString CSPx900::SetMediaID() {
    int code = 0;
    // An unlisted media type leaves mediaCode as it was, so the command repeats the earlier value.
    if (X900MediaCodeOf(false, prn->mediaTypeID, &code)) mediaCode = code;
    const int size = CQOR2EpsonMediaSizeID(true).CnvSizeID(prn->mediaSizeID);
    return RemoteCommand("MI", {0x00, 0x01, static_cast<uint8_t>(mediaCode), static_cast<uint8_t>(size)});
}

ByteString CSPx900::SetPlatenGap() {
    const bool plate = prn->mediaTypeID == kMediaThin || prn->mediaTypeID == kMediaThick;
    return RemoteCommand("SN", {0x00, 0x01, static_cast<uint8_t>(plate ? 4 : 0)});
}

ByteString CSPx900::SetBorderless() {
    const bool borderless = prn->bBorderless != 0;
    prn->Log(3000, "CSPx900::SetBorderless: %s", borderless ? "borderless mode" : "standard mode");
    return RemoteCommand("US", {0x00, 0x00, static_cast<uint8_t>(borderless ? 0x02 : 0x01)});
}

ByteString CSPx900::SetInkType() {
    switch (prn->inkType) {
        case 33:
        case 242:
            prn->Log(3000, "CSPx900::SetInkType: Photo Black");
            return RemoteCommand("IK", {0x00, 0x31});
        case 65:
        case 243:
            prn->Log(3000, "CSPx900::SetInkType: Matte Black");
            return RemoteCommand("IK", {0x00, 0x51});
        default:
            prn->Log(1000, "CSPx900::SetInkType: invalid ink type; don't send");
            return {};
    }
}

ByteString CSPx900::SetHorStartPos() {
    if (prn->bBorderless != 0) {
        prn->Log(3000, "CSPx900::SetHorStartPos: set borderless horizontal position");
        // The two bytes are a little-endian signed number: FFD5 hex is 65493, and 65493 - 65536 =
        // -43.
        return RemoteCommand("FP", {0x00, 0xD5, 0xFF});  // -43
    }
    return RemoteCommand("FP", {0x00, 0x00, 0x00});
}

// The first byte is 0 only at 360 x 360 dpi. At 1440 x 1440 the caller's highRes replaces the byte
// derived from printQuality, so the quality setting has no effect there.
ByteString CSPx900::MicroWeave(uint8_t highRes) const {
    const int x = prn->printerResX, y = prn->printerResY;
    const uint8_t p1 = x == 360 && y == 360 ? 0x00 : 0x01;
    uint8_t p2 = prn->printQuality != 0 ? 0x10 : 0x00;
    if (x == 1440 && y == 1440) p2 = highRes;
    return ParenCommand('i', {p1, p2, 0x00});
}

ByteString CSPx900::SetExpandedMicroWeaveMode() {
    return MicroWeave(0xF0);
}

// The page unit follows the finer of the two resolutions, so neither axis needs a fraction of it.
// At 720 x 1440 dpi the page and vertical divisors are 1 and the horizontal one is 2. At 2880
// across the divisors are fixed, whatever the vertical resolution.
RemoteUnits CSPx900::Units() const {
    const int x = prn->printerResX, y = prn->printerResY;
    if (x == 2880) return {2, 2, 1, 2880};
    return {UnitDivisor(1440, std::max(x, y)), UnitDivisor(1440, y), UnitDivisor(1440, x), 1440};
}

ByteString CSPx900::SetUnits() {
    const RemoteUnits u = Units();
    pageUnit = u.page;
    verUnit = u.ver;
    horUnit = u.hor;
    return UnitsCommand(u);
}

ByteString CSPx900::DotControl() {
    const int x = prn->printerResX;
    uint8_t d;
    if (x == 2880)
        d = 5;
    else if (x == 1440)
        d = prn->halftoneVersion <= 100 ? 7 : 18;
    else
        d = prn->printerResY == 1440 ? 18 : 17;
    return ParenCommand('e', {0x00, d});
}

ByteString CSPx900::SetPageLength() {
    return CSTYLUSPRO::SetPageLength();
}

ByteString CSPx900::BottomMarginSetting() {
    return {};
}

// Gives the top and bottom of the print area, both measured from the top of the page. On a
// bordered roll at 720 dpi with a 3 mm top margin, a 14 mm bottom margin and 2000 lines, the image
// ends at 85 + 2000 = 2085, but the least value is 3600 - 397 = 3203, so 3203 is used.
ByteString CSPx900::PageFormat(const char* className, bool topInBorderless, bool rollBottomLessMargin) const {
    const double bottomMm = prn->printerResY == 2880 ? kBottomMarginAt2880Mm : prn->marginBottomMM;
    const int bottomMargin = MmToDotsY(bottomMm);
    const int top = MmToDotsY(prn->marginTopMM);
    const long long height = prn->printHeight;
    const bool roll = prn->mediaSource == kRollPaper;
    const bool borderless = prn->bBorderless != 0;
    long long t = top, b;
    if (borderless) {
        if (!topInBorderless) t = 0;
        if (roll)
            b = rollBottomLessMargin ? height - bottomMargin : height;
        else
            b = bottomMargin + height;
    } else if (roll) {
        b = std::max<long long>(top + height, MmToDotsY(kMinimumRollMm) - bottomMargin);
    } else {
        // mediaHeight is in tenths of a millimetre, hence the division by 10.
        b = MmToDotsY(prn->mediaHeight / 10.0) - bottomMargin;
    }
    // A lowered image keeps its last lines; counted in lines, stated in the page unit of ESC ( U.
    b = std::max(b, ImageBottomEnd());
    // Conversion comes last, because the limits above are all counted in lines.
    t = YDotsToPageUnits(t, false);
    b = YDotsToPageUnits(b);
    prn->Log(3000, "%s::SetPageFormat: top margin = %d; bottom margin = %d (pixel)", className,
             static_cast<int>(t), static_cast<int>(b));
    return ParenCommand32x2('c', Field32(t), Field32(b));
}

// Must match the top that PageFormat sends: 0 for borderless here, while CSP4900 keeps the margin
// because it passes topInBorderless as true.
long long CSPx900::PageTopDots() const {
    return prn->bBorderless != 0 ? 0 : MmToDotsY(prn->marginTopMM);
}

long long CSP4900::PageTopDots() const {
    return MmToDotsY(prn->marginTopMM);
}

ByteString CSPx900::SetPageFormat() {
    return PageFormat("CSPx900", false, false);
}

// Cut sheets and borderless jobs take their width from the media; a bordered roll takes it from
// the margins and image.
ByteString CSPx900::PageSize(const char* className, bool imageOnlyBorderlessRoll) const {
    const bool roll = prn->mediaSource == kRollPaper;
    const bool borderless = prn->bBorderless != 0;
    long long w;
    if (borderless || !roll) {
        w = MmToDotsX(prn->mediaWidth / 10.0);
    } else {
        w = static_cast<long long>(prn->marginLeft) + prn->printWidth + prn->marginRight;
        // The raster starts at the image's left offset on the 8-dot grid: the page must reach
        // the image's right end, or the printer drops the ink beyond it (a centred image).
        const long long start =
            (static_cast<long long>(horStartPos) + std::max(prn->imageLeft, 0) + 7) / 8 * 8;
        // The rounding goes up to the next multiple of 8: an offset of 85 becomes 92 / 8 * 8 = 88,
        // and the width must then reach 88 plus the image width.
        w = std::max(w, start + prn->printWidth);
    }
    // Dots across in the page unit: times the horizontal unit only where the page unit is the
    // base's (at 360 x 360 dpi a width times 4 would declare a page four times the sheet's).
    w = XDotsToPageUnits(w);
    long long h;
    if (roll) {
        h = borderless && imageOnlyBorderlessRoll
                ? static_cast<long long>(prn->printHeight)
                : static_cast<long long>(prn->marginTop) + prn->printHeight + prn->marginBottom;
        // A short roll image still declares at least 127 mm of paper.
        h = std::max<long long>(h, MmToDotsY(kMinimumRollMm));
    } else {
        h = MmToDotsY(prn->mediaHeight / 10.0);
    }
    h = YDotsToPageUnits(std::max(h, ImageBottomEnd()));
    prn->Log(3000, "%s::SetPageSize 'ESC ( S': %dx%d pixel", className, static_cast<int>(w),
             static_cast<int>(h));
    return ParenCommand32x2('S', Field32(w), Field32(h));
}

ByteString CSPx900::SetPageSize() {
    return PageSize("CSPx900", false);
}

// Sends a zero adjustment, whatever mediaCode SetMediaID has stored.
ByteString CSPx900::SetPaperFeedAdjust() {
    return RemoteCommand("SN", {0x00, 0x04, 0x00});
}

ByteString CSPx900::SetPaperSuction() {
    // The clamped value is written back to the job, so later readers see 0 to 100 too. Zero stays
    // 0, while 1 to 100 map to 1 to 51: 1 gives 3 / 2 = 1, and 100 gives 102 / 2 = 51.
    prn->vacuumPower = std::clamp(prn->vacuumPower, 0, 100);
    const int power = prn->vacuumPower;
    return RemoteCommand("SN", {0x00, 0x05, static_cast<uint8_t>(power == 0 ? 0 : (power + 2) / 2)});
}

// ---------------------------------------------------------------- CSP4900

CSP4900::CSP4900(CVodraPrn* prn_) : CSPx900(prn_) {}

CSP4900::~CSP4900() = default;

ByteString CSP4900::SetMediaID() {
    int code = 0;
    // Passing true selects the code lookup for this model; an unlisted type again keeps the
    // previous mediaCode.
    if (X900MediaCodeOf(true, prn->mediaTypeID, &code)) mediaCode = code;
    const int size = CQOR2EpsonMediaSizeID(true).CnvSizeID(prn->mediaSizeID);
    return RemoteCommand("MI", {0x00, 0x01, static_cast<uint8_t>(mediaCode), static_cast<uint8_t>(size)});
}

ByteString CSP4900::SetExpandedMicroWeaveMode() {
    return MicroWeave(0x10);
}

ByteString CSP4900::SetPageFormat() {
    // Keeps the top margin in borderless jobs and ends a borderless roll page one bottom margin
    // before the image height.
    return PageFormat("CSP4900", true, true);
}

ByteString CSP4900::SetPageSize() {
    return PageSize("CSP4900", true);
}

// Zeroes page size, page length and page format, ejects with a form feed, then resets the printer
// and ends the job in remote mode. The 9 passed to FrameBytes is the command's full size: three
// command bytes, two length bytes and a four-byte value.
ByteString CSP4900::CancelBlock4900() {
    ByteString block = ParenCommand32x2('S', 0, 0);
    block += FrameBytes(9, [](Escp2Writer& w) { w.BeginParen('C').Le32(0).End(); });
    block += ParenCommand32x2('c', 0, 0);
    block += '\x0C';
    return block + Initialize() + StartRemoteMode() + LoadDefaultValue() + EndJob() + TerminateRemoteMode();
}

void CSP4900::WriteCancelCode() {
    Write(SPLTAG_CANCEL, CancelBlock4900());
    prn->Log(3000, "WritePrnData: SPLTAG_CANCEL");
}

ByteString CSP4900::BottomMarginSetting() {
    // An exact floating-point comparison: a margin computed as nearly 2.96 sends 0, so the setting
    // must hold the same double as the constant.
    const uint8_t v = prn->marginTopMM == kFourNineTopMarginMm ? 1 : 0;
    return RemoteCommand("US", {0x00, 0x00, v});
}
