// The WT7900 class: job header with the white ink settings (the chart record first in chart
// mode), cancel and close-job blocks before the halftoner opens, the white ink halftone modes,
// its media codes and its page commands.
#include "backend/remote/sp_wt7900.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/remote/epson_job_tag.h"
#include "backend/remote/sp_wt7900_tables.h"
#include "backend/remote/sp_x900.h"
#include "foundation/math_lib.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRollPaper = 9;
constexpr int kImageTypeOG = 30;
constexpr int kMethodSE1 = 3;
constexpr int kMethodScreening = 6;
constexpr int kModeScreening = 51;
constexpr int kModeCMYKcmWhite = 124;
constexpr int kModeCMYKOGcmWhite = 127;
constexpr int kInkTypeHdrWhite = 244;
constexpr int kWhiteModeNoWhite = 3;
// Has the same media code as type 511 in the class's table (156); the sign matters in OpenJob,
// where only -511 adds the extra media information and the fixed feed offset.
constexpr int kMediaHdrWhiteFilm = -511;
constexpr char kHdrWhiteFilm[] = "C13S045151";
constexpr unsigned char kHdrWhiteFilmFeedOffset = 47;
// Shortest page on roll paper, applied in both SetPageFormat and SetPageSize; at 720 dpi it is
// 3600 dots.
constexpr double kMinimumRollMm = 127.0;
constexpr double kBottomMarginAt2880Mm = 25.4;
constexpr char kChartOpenPage[] = "OPENPAGE";  // and its terminating zero

}  // namespace

CSPWT7900::CSPWT7900(CVodraPrn* prn_) : CSTYLUSPRO(prn_) {}

CSPWT7900::~CSPWT7900() = default;

// Multiplying by 10 / 254 divides by 25.4 mm per inch: 254 mm at 360 dpi is 3600 dots. Uses
// resolutionX, while the unit and halftone choices go by printerResX.
int CSPWT7900::MmToDotsX(double mm) const {
    return MathLib::RoundToInt(mm * prn->resolutionX * 10.0 / 254.0);
}

int CSPWT7900::MmToDotsY(double mm) const {
    return MathLib::RoundToInt(mm * prn->resolutionY * 10.0 / 254.0);
}

// Reads the job without changing it. OpenJob uses the result for the chart mode log line and,
// outside chart mode, for the dry time command.
WT7900RecordValues CSPWT7900::RecordValuesOf(const CVodraPrn& prn) {
    WT7900RecordValues v;
    // Percent to byte scale: 100 becomes 255 and 20 becomes 51. There is no clamp, so an input
    // outside 0..100 leaves the byte range.
    for (int i = 0; i < 4; ++i) v.whiteColour[i] = MathLib::RoundToInt(prn.whiteColor[i] * 2.55);
    // Density 0 gives the neutral 1024, 50 gives 1536 and -80 gives 204.8, rounded to 205; values
    // beyond these are held at the limits.
    v.colourDensity = std::clamp(MathLib::RoundToInt(1024.0 + prn.colorDensity * 10.24), 205, 1536);
    v.whiteMode = prn.whiteMode >= 1 && prn.whiteMode <= 3 ? prn.whiteMode : 0;
    v.whiteOrder = prn.whiteOrder;
    v.vacuumPower = std::max(prn.vacuumPower, 0);
    // The minutes are multiplied in 64 bits and clamped before the narrowing, so a huge dry time
    // cannot overflow the int.
    v.dryTimeSeconds = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(prn.dryTime) * 60, INT32_MIN, INT32_MAX));
    return v;
}

// Collects the whole header in one string, writes it, then writes the cancel and close-job blocks,
// and sets up the halftoner last. The commands are order-dependent: both branches below must leave
// the printer in remote mode for the settings that follow.
int CSPWT7900::OpenJob() {
    prn->Log(3000, "CSPWT7900::OpenJob...");
    // Cleared first because OpenPage and the close-job block depend on it; only a successfully
    // decoded chart description sets it again.
    chartJob = false;
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    // The record has no fields for the white and density settings: they are logged with it.
    const WT7900RecordValues values = RecordValuesOf(*prn);

    ByteString header;
    std::string message;
    // Only 0 selects chart mode. A negative result is logged at level 1000 instead of 3000, but
    // the job still goes on with the ordinary header.
    const int chart = DecodeChartInfo(prn->chartDescriptions, tag, message);
    prn->Log(chart < 0 ? 1000 : 3000, "%s", message.c_str());
    if (chart == 0) {
        chartJob = true;
        CompleteChartMode(tag, *prn, ControlStripRule::kEveryX);
        // The record must be the first bytes of the header, ahead of the packet mode exit and the
        // initialisation.
        header += EpsonJobTagBytes(tag);
        LogChartModeRecord(tag, *prn);
        prn->Log(3000,
                 "CSPWT7900::OpenJob: white colour %d %d %d %d, colour density %d, white mode %d, white "
                 "order %d, vacuum power %d, dry time %d seconds",
                 values.whiteColour[0], values.whiteColour[1], values.whiteColour[2], values.whiteColour[3],
                 values.colourDensity, values.whiteMode, values.whiteOrder, values.vacuumPower,
                 values.dryTimeSeconds);
        header += ExitPacketMode();
        header += Initialize();
        header += Initialize();
        header += StartRemoteMode();
    } else {
        header += JobStartCommands();
        header += SetUsageInkCount(3);
    }
    const bool film = prn->mediaTypeID == kMediaHdrWhiteFilm;
    header += SetMediaID();
    if (film) header += SetExtraMediaInfo(kHdrWhiteFilm);
    header += SetPlatenGap();
    header += AdjustTopMargin();
    header += SetPaperFeedAdjust();
    // The HDR white film takes a fixed offset of 47 in SN 82; other media take the offset from the
    // job ticket.
    if (film)
        header += SetPaperFeedAdjustOffsetHT(kHdrWhiteFilmFeedOffset);
    else
        header += SetPaperFeedAdjustOffset(prn->paperFeedAdjustTicket);
    header += SetPaperSuction();
    header += RemoteCommand("SN", {0x00, 0x09, 0x00});
    header += SetTopBottomMarginCut();
    const bool roll = prn->mediaSource == kRollPaper;
    // The cutting method, and further down the blank skip, are sent only for roll paper with
    // cutting mode 1. Mode 4 on a roll turns on vertical line printing instead.
    if (roll && prn->cuttingMode == 1) {
        header += SetCuttingMethod();
        if (prn->bBorderless != 0) header += SetTopBottomMarginCut();
    }
    header += SetDuplexMode();
    header += SetHorStartPos();
    // A chart job sends 0 whatever the job's dry time is; the real value then appears only in the
    // log line above.
    header += SetDryTime(chartJob ? 0 : values.dryTimeSeconds);
    header += SetInkTypeW(prn->whiteMode);
    header += SetVerticalLinePrintMode(roll && prn->cuttingMode == 4);
    header += SetAutoCut();
    if (roll && prn->cuttingMode == 1) header += SetBlankSkipMode();
    header += SetPaperPath();
    header += SetWhiteOrder();
    header += RasterSetupCommands();
    Write(SPLTAG_OPEN_JOB, header);

    // The printer takes the job's end before the halftoner is set up.
    WriteCancelCode();
    Write(SPLTAG_CLOSE_JOB, CSPx900::CloseJobBlockFor(chartJob));

    // A failure here comes after all three blocks have been handed over, so this method can only
    // log it, note it and return the code.
    const int result = InitHalftone();
    if (result < 0) {
        prn->Log(0, "CSPWT7900::OpenJob: returns error code %d!", result);
        NoteOpenFailure(result);
        return result;
    }
    prn->Log(2000, "CSPWT7900::OpenJob: success");
    return 0;
}

// Replaces any earlier halftoner, fills in the white settings, then picks plane count, mode and
// dot depth. All of these must be set before the halftoner's own OpenJob at the end.
int CSPWT7900::InitHalftone() {
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    // A level of 100 is passed on as 0; other levels go through unchanged.
    h.whiteLevel = prn->whiteLevel == 100 ? 0 : prn->whiteLevel;
    h.whiteMode = prn->whiteMode;
    h.whiteOrder = prn->whiteOrder;
    h.whiteOpacity = prn->whiteOpacitySim;
    // The job driver keeps one halftone setting: the white routines get it as their second one.
    h.halftoneSetting2 = prn->halftoneSetting;
    bitsPerDot = 2;
    h.bitsPerDot = bitsPerDot;

    const int x = prn->printerResX, y = prn->printerResY;
    // The units, raster pitches and dot settings of other resolutions are not the printer's: such
    // a job gets no halftone mode and fails to open.
    if (!WT7900ResolutionSupported(x, y)) return RefuseResolution("CSPWT7900::InitHalftone");

    // The 13 and 11 planes of the first case equal the code counts of the two model 150 rows in
    // the plane colour table, so change them together.
    switch (prn->halftoneSetting) {
        case kMethodSE1:
            if (prn->colorMode == kImageTypeOG) {
                prn->planeCount = 13;
                h.halftoneMode = kModeCMYKOGcmWhite;
            } else {
                prn->planeCount = 11;
                h.halftoneMode = kModeCMYKcmWhite;
            }
            prn->Log(3000, "CSPWT7900::InitHalftone: Halftone mode = Super Enhanced");
            break;
        case kMethodScreening:
            prn->planeCount = 4;
            // With the resolutions let through above, 1440 and 2880 across use variant 1, and 360
            // and 720 use variant 3.
            h.screeningVariant = x == 2880 || x == 1440 ? 1 : 3;
            h.halftoneMode = kModeScreening;
            // Screening uses one bit per dot, so the 2 set above is replaced in both places, this
            // object and the halftoner, which must agree.
            bitsPerDot = 1;
            h.bitsPerDot = bitsPerDot;
            prn->Log(3000, "CSPWT7900::InitHalftone: Halftone mode = Screening");
            break;
        default:
            return RefuseMethod("CSPWT7900::InitHalftone");
    }
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

int CSPWT7900::Print() {
    return SendLine(false);
}

int CSPWT7900::OpenPage() {
    prn->Log(3000, "CSPWT7900::OpenPage");
    // The explicit length of 9 bytes keeps the terminating zero, which a plain C string conversion
    // would drop.
    if (chartJob) return Write(SPLTAG_OPEN_PAGE, ByteString(kChartOpenPage, sizeof kChartOpenPage));
    return Write(SPLTAG_OPEN_PAGE, {});
}

int CSPWT7900::CloseJob() {
    return 0;
}

ByteString CSPWT7900::SetMediaID() {
    int code = 0;
    // An unlisted media type sends the code the object already holds. Types 511 and -511 give the
    // parameters 00 01 9C 63.
    if (WT7900MediaCodeOf(prn->mediaTypeID, &code)) mediaCode = code;
    return RemoteCommand("MI", {0x00, 0x01, static_cast<uint8_t>(mediaCode), 0x63});
}

// Any ink type but 244 returns an empty string, so the header simply goes on without an IK command
// and the job is not stopped.
ByteString CSPWT7900::SetInkTypeW(int whiteMode) {
    if (prn->inkType != kInkTypeHdrWhite) {
        prn->Log(1000, "CSPWT7900::SetInkType: invalid ink type; don't send");
        return {};
    }
    prn->Log(3000, "CSPWT7900::SetInkType: UltraChrome HDR White");
    return RemoteCommand("IK", {0x00, static_cast<uint8_t>(whiteMode == kWhiteModeNoWhite ? 0x00 : 0x61)});
}

ByteString CSPWT7900::SetPaperFeedAdjustOffsetHT(unsigned char v) {
    return RemoteCommand("SN", {0x00, 0x82, v});
}

ByteString CSPWT7900::SetWhiteOrder() const {
    // Only order 1 sends 1; any other value counts as 0.
    const uint8_t w = prn->whiteOrder == 1 ? 1 : 0;
    return RemoteCommand("EX", {0x00, 0x00, 0x00, 0x00, 0x2E, 0x01, w});
}

ByteString CSPWT7900::SetPaperFeedAdjust() {
    return RemoteCommand("SN", {0x00, 0x04, 0x00});
}

ByteString CSPWT7900::SetBorderless() {
    const bool borderless = prn->bBorderless != 0;
    prn->Log(3000, "CSPWT7900::SetBorderless: %s", borderless ? "borderless mode" : "standard mode");
    return RemoteCommand("US", {0x00, 0x00, static_cast<uint8_t>(borderless ? 0x02 : 0x01)});
}

// The first byte is 0 only at 360 x 360; the second depends on print quality alone. So 720 x 720
// with a nonzero quality sends 01 10 00.
ByteString CSPWT7900::SetExpandedMicroWeaveMode() {
    const int x = prn->printerResX, y = prn->printerResY;
    const uint8_t a = x == 360 && y == 360 ? 0x00 : 0x01;
    const uint8_t b = prn->printQuality != 0 ? 0x10 : 0x00;
    return ParenCommand('i', {a, b, 0x00});
}

// At 2880 across the 1440 base would give a divisor of 0, hence the fixed set on a 2880 base.
// Otherwise the page unit follows the finer axis: 720 x 1440 gives horizontal 2, vertical 1 and
// page 1.
RemoteUnits CSPWT7900::Units() const {
    const int x = prn->printerResX, y = prn->printerResY;
    if (x == 2880) return {2, 2, 1, 2880};
    const int h = UnitDivisor(1440, x), v = UnitDivisor(1440, y);
    return {y > x ? v : h, v, h, 1440};
}

// Keeps the three divisors in the object as well, so they match the command last built.
ByteString CSPWT7900::SetUnits() {
    const RemoteUnits u = Units();
    pageUnit = u.page;
    verUnit = u.ver;
    horUnit = u.hor;
    return UnitsCommand(u);
}

// 17 is left only when neither axis is 1440: 720 x 720 sends 17, while 720 x 1440 and 2880 x 1440
// send 18.
ByteString CSPWT7900::DotControl() {
    uint8_t d;
    if (prn->printerResX == 1440)
        d = 18;
    else
        d = prn->printerResY == 1440 ? 18 : 17;
    return ParenCommand('e', {0x00, d});
}

long long CSPWT7900::PageTopDots() const {
    return prn->bBorderless != 0 ? 0 : MmToDotsY(prn->marginTopMM);
}

// Works in lines at resolutionY and converts to page units only at the end. Top and bottom are
// both measured from the top of the page, so a sheet with margins uses its full media height as
// bottom.
ByteString CSPWT7900::SetPageFormat() {
    const double entryBottomMm = prn->marginBottomMM;
    const double bottomMm = prn->printerResY == 2880 ? kBottomMarginAt2880Mm : entryBottomMm;
    const bool roll = prn->mediaSource == kRollPaper;
    const long long height = prn->printHeight;
    long long top = MmToDotsY(prn->marginTopMM), bottom;
    if (prn->bBorderless != 0) {
        top = 0;
        bottom = roll ? height : prn->marginBottom + height;
    } else if (roll) {
        // Keeps a short roll image on a page of at least 127 mm less the bottom margin: with a 14
        // mm margin at 720 dpi the bottom is 3203 lines or more.
        bottom = std::max<long long>(prn->marginTop + height, MmToDotsY(kMinimumRollMm - bottomMm));
    } else {
        bottom = MmToDotsY(prn->mediaHeight / 10.0);
    }
    // Changes the job itself: 14.7 becomes 14. The bottom above was computed from the untruncated
    // value, but a later reader of the job sees whole millimetres.
    prn->marginBottomMM = std::trunc(entryBottomMm);
    // A lowered image keeps its last lines; counted in lines, stated in the page unit of ESC ( U.
    bottom = std::max(bottom, ImageBottomEnd());
    top = YDotsToPageUnits(top, false);
    bottom = YDotsToPageUnits(bottom);
    prn->Log(3000, "CSPWT7900::SetPageFormat: top margin = %d; bottom margin = %d (pixel)",
             static_cast<int>(top), static_cast<int>(bottom));
    return ParenCommand32x2('c', Field32(top), Field32(bottom));
}

// Width and length are raised to hold the image before they are converted to page units. Media
// sizes are in tenths of a millimetre, hence the division by 10.
ByteString CSPWT7900::SetPageSize() {
    const bool roll = prn->mediaSource == kRollPaper;
    long long w;
    if (prn->bBorderless != 0 || !roll) {
        w = MmToDotsX(prn->mediaWidth / 10.0);
    } else {
        // The sum is made in 64 bits so that large margins and widths cannot overflow an int. The
        // rounding further down goes up: 5953 units become 5960.
        w = static_cast<long long>(prn->marginLeft) + prn->printWidth + prn->marginRight;
        w = std::max(w, ImageRightEnd());  // the page keeps all of the image's ink
    }
    // Dots across in the page unit (times the horizontal unit only where the page unit is the
    // base's), then on the 8-unit grid.
    w = (XDotsToPageUnits(w) + 7) / 8 * 8;
    long long l;
    // A roll has no sheet length, so the page is the image with its margins, but at least 127 mm;
    // borderless makes no difference to the length here.
    if (roll)
        l = std::max<long long>(static_cast<long long>(prn->marginTop) + prn->printHeight + prn->marginBottom,
                                MmToDotsY(kMinimumRollMm));
    else
        l = MmToDotsY(prn->mediaHeight / 10.0);
    l = YDotsToPageUnits(std::max(l, ImageBottomEnd()));
    prn->Log(3000, "CSPWT7900::SetPageSize 'ESC ( S': %dx%d pixel", static_cast<int>(w), static_cast<int>(l));
    return ParenCommand32x2('S', Field32(w), Field32(l));
}
