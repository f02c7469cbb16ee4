/*
 * Drives a printer through a header made of filler bytes, an entry text, a remote-mode packet and
 * the raster set-up commands, followed by lines sent through the single-line transfer. Job open
 * uses the family table to choose a halftone mode from the setting, the plane count and the
 * resolution. Page open checks the resolution, prepares the buffers, has the header built and
 * sent, and then installs the print and close-page hooks. While the header grows, commandLength in
 * the shared LEGACY_INTERN block is the write position, so pieces must be appended in the order
 * the printer is to read them.
 */
#include "backend/escp2_legacy/pro7600.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro_lfp_common.h"
#include "backend/escp2_legacy/single_line.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/vodra_prn.h"

namespace {

// The mediaSource value for roll paper. It changes how the page size and the bottom allowance are
// worked out; other values are treated as cut sheets.
constexpr int kRoll = 9;
// Room kept for the remote packet: both names at their longest and every optional command.
constexpr size_t kPacketRoom = 512;

const LegacyFamily kPro7696Family = {
    "OpenJobPro7696",
    false,
    &InitHalftonePro7696,
    "OpenJobPro7696::InitHalftonePro7696 returns error code %d!",
    &OpenPagePro7696,
    nullptr,
    nullptr,
    &CloseJobPro7696,
    &Pro7696PageEnd,
};

// A default-constructed choice is a usable result: resolutions and settings without a case of
// their own get this mode, and the empty text suppresses the log line.
struct ModeChoice {
    HalftoneMode mode = HalftoneMode::SuperEnh2VDS_CMYKcmk;
    std::string log;  // empty: no log line
};

// Choices for halftone setting 4. The horizontal pitch picks the case, and within it seven planes
// are told apart from fewer. It is not a pure lookup: at 720 x 720 with seven planes it also
// updates metaPatch in the driver.
ModeChoice SuperEnhanced2(CVodraPrn* prn, int planes) {
    const int x = prn->printerResX;
    const int y = prn->printerResY;
    const std::string p = "InitHalftonePro7696: Halftone mode = ";
    ModeChoice c;
    switch (x) {
        case 360:
            if (planes != 7) return {HalftoneMode::SuperEnh2VDS_CMYKcm, p + "SuperEnhVDSCMYKcm1x1(SE2)"};
            // The vertical pitch changes only the logged name here; the mode is the same for both.
            return {HalftoneMode::SuperEnh2VDS_CMYKcmk,
                    p + (y == 720 ? "EPSONPROXX600VDS_CMYKcmk" : "SuperEnhVDSCMYKcmk1x1") + "(SE2)"};
        case 720:
            if (planes != 7) return {HalftoneMode::SuperEnh2VDS_CMYKcm, p + "SuperEnhVDSCMYKcm1x1(SE2)"};
            if (y == 720) {
                // The linearization may ask for limited light inks in this mode.
                prn->metaPatch = MetaPatch(prn);
                if (prn->metaPatch > 0) prn->Log(1000, "***MetaPatch");
                return {HalftoneMode::EpsonProxx600VDS_CMYKcmk, p + "EPSONPROXX600VDS_CMYKcmk"};
            }
            return {HalftoneMode::SuperEnh2VDS_CMYKcmk2x1, p + "SUPERENH2VDS_CMYKcmk2x1 (SE2)"};
        case 1440:
            if (planes != 7) return {HalftoneMode::EpsonVDS_CMYKcm2x1, p + "SE2(EPSONVDS_CMYKcm2x1)"};
            return {HalftoneMode::SuperEnh2VDS_CMYKcmk2x1, p + "SE2(EPSONVDS_CMYKcmk2x1)"};
        case 2880:
            // The plane count plays no part at 2880 dpi, unlike in SuperEnhanced, which has a mode
            // for each count.
            return {HalftoneMode::EpsonSuperEnh2Fixed, p + "SE2(EPSONSUPERENH2FIXED)"};
        default:
            return c;
    }
}

// Choices for halftone setting 3. Unlike SuperEnhanced2 it leaves the driver unchanged.
ModeChoice SuperEnhanced(CVodraPrn* prn, int planes) {
    const int x = prn->printerResX;
    const int y = prn->printerResY;
    const std::string p = "InitHalftonePro7696: Halftone mode = SE (";
    constexpr HalftoneMode kCm1x1 = HalftoneMode::SuperEnhVDSCMYKcm1x1;
    constexpr HalftoneMode kCm2x1 = HalftoneMode::SuperEnhVDSCMYKcm2x1;
    switch (x) {
        case 360:
            if (planes != 7) return {y == 360 ? kCm2x1 : kCm1x1, p + "SUPERENHVDSCMYKcm1X1)"};
            return {HalftoneMode::SuperEnhVDSCMYKcmk1x1, p + "SUPERENHVDSCMYKcmk1X1)"};
        case 720:
            // With the horizontal pitch at 720, a vertical 360 makes dots twice as dense across as
            // down and takes the 2x1 mode; 720 x 720 takes 1x1. The seven-plane line below follows
            // the same rule.
            if (planes != 7) return {y == 360 ? kCm2x1 : kCm1x1, p + "SUPERENHVDSCMYKcm2X1)"};
            return {y == 360 ? HalftoneMode::SuperEnhVDSCMYKcmk2x1 : HalftoneMode::SuperEnhVDSCMYKcmk1x1,
                    p + "SUPERENHVDSCMYKcmk2X1)"};
        case 1440:
            if (planes != 7) return {kCm2x1, p + "SUPERENHVDSCMYKcm2X1)"};
            return {HalftoneMode::SuperEnhVDSCMYKcmk2x1, p + "SUPERENHVDSCMYKcmk2X1)"};
        case 2880:
            // These modes go with the single bit per dot that InitHalftonePro7696 sets at 2880
            // dpi; the other cases work with two.
            if (planes == 4) return {HalftoneMode::SuperEnhCMYK2x1, p + "SUPERENHCMYK2X1)"};
            if (planes == 6) return {HalftoneMode::SuperEnhCMYKcm2x1, p + "SUPERENHCMYKcm2X1)"};
            return {HalftoneMode::SuperEnhCMYKcmk2x1, p + "SUPERENHCMYKcmk2X1)"};
        default:
            return {};
    }
}

// Horizontal pitches may go up to 2880, while the vertical test below stops at 1440, so 2880 x
// 1440 passes and 2880 x 2880 is refused.
bool RasterPitchKnown(int x) {
    return x == 360 || x == 720 || x == 1440 || x == 2880;
}
// The unit command has no vertical pitch finer than 1/1440 inch.
bool LinePitchKnown(int y) {
    return y == 360 || y == 720 || y == 1440;
}

// Appends one builder's command at the end of the command buffer; false when it may not fit.
template <class Build>
bool Append(LEGACY_INTERN* block, Build build) {
    // The write position is commandLength, so each call continues where the last one ended.
    const size_t at = static_cast<size_t>(block->commandLength);
    // Room for the longest possible command is demanded before the builder runs, because the
    // builder gets no limit. A short command can therefore be refused near the end of the buffer
    // although it would have fitted.
    if (at + kEscp2MaxCommandBytes > block->commandBytes) return false;
    const int n = build(block->pCommandBuffer + at);
    // A builder that returns zero or a negative value adds nothing, yet the call still counts as
    // fitting.
    if (n > 0) block->commandLength += n;
    return true;
}

// Cuts by bytes, which is what the length fields of the remote commands count; a shorter name is
// returned unchanged.
std::string Bounded(const std::string& name, size_t chars) {
    return name.size() > chars ? name.substr(0, chars) : name;
}

}  // namespace

// Gives the typed builder the void* signature that the family table and LfpClosePage take, and
// answers a null buffer with -1 before the builder sees it.
int Pro7696PageEnd(void* buffer) {
    if (!buffer) return -1;
    return ESCP2_RemoteEnd7696(static_cast<uint8_t*>(buffer));
}

int OpenJobPro7696(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPro7696Family);
}

int CloseJobPro7696(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPro7696");
}

// Sets the plane count from the colour mode first, because the mode choice below depends on it. An
// unknown colour mode is treated as seven planes.
int InitHalftonePro7696(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    prn->Log(3000, "InitHalftonePro7696...");
    switch (prn->colorMode) {
        case 6:
            prn->Log(3000, "InitHalftonePro7696: Image type = CMYKcm");
            prn->planeCount = 6;
            break;
        case 7:
            prn->Log(3000, "InitHalftonePro7696: Image type = CMYKcmk");
            prn->planeCount = 7;
            break;
        case 4:
            prn->Log(3000, "InitHalftonePro7696: Image type = CMYK");
            prn->planeCount = 4;
            break;
        default:
            prn->Log(1000, "InitHalftonePro7696: Image type = unknown (%d); set to CMYKcmk", prn->colorMode);
            prn->planeCount = 7;
            break;
    }

    auto halftone = std::make_unique<CHalftone>(prn);
    // One bit per dot at 2880 dpi and two below it, whatever the halftone setting. Halftoner and
    // block get the same value.
    const int bits = prn->printerResX == 2880 ? 1 : 2;
    halftone->bitsPerDot = bits;
    block->bitsPerDot = bits;

    ModeChoice choice;
    switch (prn->halftoneSetting) {
        case 4:
            choice = SuperEnhanced2(prn, prn->planeCount);
            break;
        case 3:
            choice = SuperEnhanced(prn, prn->planeCount);
            break;
        case 6:
            choice.mode = HalftoneMode::Screening;
            halftone->bGrayScreening = 1;
            halftone->screeningLayout = 0;
            // Applies at exactly the resolutions that have two bits per dot, which is enough to
            // hold levels 0 to 3.
            if (prn->printerResX < 2880) halftone->screeningDotLevels = 3;
            break;
        default:
            break;  // SuperEnh2VDS_CMYKcmk, no log line
    }
    if (!choice.log.empty()) prn->Log(3000, "%s", choice.log.c_str());
    halftone->halftoneMode = ModeNumber(choice.mode);
    // The driver takes ownership before OpenJob runs, so code reached from there finds the
    // configured halftoner in the driver. The local pointer is empty from here on, and after a
    // failed open the object stays with the driver.
    prn->halftone = std::move(halftone);
    return prn->halftone->OpenJob(prn) == 0 ? 0 : -1;
}

// Returns before touching the buffers when the width or resolution is unusable. The header needs
// the command buffer from LfpStartPage, so that call has to come first.
int OpenPagePro7696(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "OpenPage7696...");
    if (prn->printWidth <= 0) return -4;
    // The raster-resolution command has no pitch for other horizontal resolutions: a page sent
    // with a made-up one would print at the wrong size.
    if (!RasterPitchKnown(prn->printerResX) || !LinePitchKnown(prn->printerResY)) {
        LegacyRefuseResolution(prn, "OpenPagePro7696: Invalid resolution ( %d x %d)", prn->printerResX,
                               prn->printerResY);
        return -7;
    }
    if (!LfpStartPage(prn, block, kPro7696CommandBytes)) return -3;
    const int mode = prn->colorMode;
    // The fallback of seven matches the plane count InitHalftonePro7696 sets for an unknown colour
    // mode.
    block->colourCount = (mode == 4 || mode == 6 || mode == 7) ? mode : 7;

    const int header = InitPro7696Header(prn);
    if (header != 0) {
        prn->Log(0, "OpenPagePro7696::InitPro7696Header returns error code (%d)", header);
        return -5;
    }
    // Reached only when the header has gone out, so a page that failed to open gets no print or
    // close-page hook from here.
    LfpFinishPageOpen(prn, block, &ESCP2_Pro7696_PrintMW, &ClosePagePro7696, keptWidth);
    return 0;
}

// Fills the command buffer from the front and sends it once. Any failure after the null test comes
// back as -2, which page open reports as -5.
int InitPro7696Header(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "InitPro7696Header...");
    LEGACY_INTERN* block = LegacyIntern(prn);
    // 44 is the length of the entry block: 17 bytes up to the first line feed, 10 for the second
    // text line, 4 for the two resets and 13 to enter remote mode. The rest is room for the packet
    // and for the commands after it.
    if (!block || !block->pCommandBuffer ||
        block->commandBytes < static_cast<size_t>(kPro7696FillerBytes) + 44 + kPacketRoom + 256)
        return -2;
    const int x = prn->printerResX;
    const int y = prn->printerResY;

    // A roll has no sheet length, so the page is the printed area plus 6 mm each way. At 720 dpi,
    // 7200 lines are 2540 tenths of a millimetre and give a height of 2600. The driver's media
    // size is overwritten, and the lines below use the new values.
    if (prn->mediaSource == kRoll) {
        prn->mediaWidth = LfpTenthMM(prn->printWidth, x) + 60;
        prn->mediaHeight = LfpTenthMM(prn->printHeight, y) + 60;
        prn->Log(3000, "New Page Size   = %d x %d 10th mm", prn->mediaWidth, prn->mediaHeight);
    }
    // On a roll the bottom allowance is 3 mm, which together with the 3 mm top margin uses up the
    // 6 mm added above.
    const int allowance = prn->mediaSource == kRoll ? 30 : 140;
    const uint32_t pageWidth = LfpCeilDots(prn->mediaWidth, x);
    const uint32_t pageLength = LfpCeilDots(prn->mediaHeight, y);
    // Clearing the lowest bit keeps the top margin even: at 720 dpi 30 tenths of a millimetre are
    // 85.04 dots, rounded to 85 and then lowered to 84.
    const int top = myround(y * 30 / 254.0) & ~1;
    const int bottom = myround(static_cast<double>(prn->mediaHeight - allowance) * y / 254.0);

    block->horzStart = 0;
    std::memset(block->pCommandBuffer, 0x11, kPro7696FillerBytes);
    block->commandLength = kPro7696FillerBytes;

    {
        // The writer keeps its own length, so commandLength has to be advanced by hand before the
        // next piece is placed.
        Escp2Writer w(block->pCommandBuffer + block->commandLength);
        w.Bytes({0x00, 0x00, 0x00, 0x1B, 0x01}).Text("@EJL 1284.4").Byte(0x0A);
        w.Text("@EJL").Bytes({0x20, 0x20, 0x20, 0x20, 0x20, 0x0A});
        w.Bytes({0x1B, 0x40, 0x1B, 0x40}).EnterRemote();
        block->commandLength += w.Length();
    }

    // The substitutes are stored in the driver, and so the job and user commands of the packet
    // never carry an empty name.
    if (prn->jobName.empty()) prn->jobName = "QORJOB";
    if (prn->userName.empty()) prn->userName = "QORUSER";
    // Must follow the entry block, which has just switched to remote mode; the packet switches it
    // off again. It writes at commandLength without moving it, hence the addition here.
    const int packet = ESCP2_RemotePro7696(prn);
    if (packet > 0) block->commandLength += packet;

    // Once one command does not fit, the && chain skips the ones after it, so no later command can
    // follow a gap. The flag is handed to the send at the end.
    bool fits = Append(block, ESCP2_SetGraphicsMode);
    fits = fits && Append(block, [&](uint8_t* b) { return ESCP2_Pro7696SetUnits(b, x, y); });
    prn->Log(3000, "Print Direction = %s", prn->printDirection == 1 ? "uni" : "bidi");
    fits = fits && Append(block, [&](uint8_t* b) { return ESCP2_SetPrintDirection(b, prn->printDirection); });
    fits = fits && Append(block, [](uint8_t* b) { return ESCP2_SelectMono_Color_Mode(b, 2); });
    const uint32_t lengthCommand =
        prn->mediaHeight > 0
            ? static_cast<uint32_t>(myround(static_cast<double>(prn->mediaHeight) * y / 254.0))
            : 0;
    // The first line prints at the top margin; a cut sheet's page ends 14 mm above its bottom edge.
    LegacyNotePageCrop(prn, "InitPro7696Header", 0, std::min<long long>(bottom, pageLength) - top);
    fits = fits && Append(block, [&](uint8_t* b) { return ESCP2_SetPageLengthEx(b, lengthCommand); });
    fits = fits && Append(block, [&](uint8_t* b) {
               return ESCP2_SetPageFormatEx(b, static_cast<uint32_t>(top), static_cast<uint32_t>(bottom));
           });
    // The paper width is stated at the vertical pitch: 1440 x 720 halves the horizontal dot count,
    // 360 x 720 doubles it, and equal pitches leave it alone.
    uint32_t paperWidth = pageWidth;
    if (x > y)
        paperWidth = pageWidth / 2;
    else if (x < y)
        paperWidth = pageWidth * 2;
    paperWidth = LfpPaperWidth(paperWidth, prn->mediaWidth, y);
    fits = fits &&
           Append(block, [&](uint8_t* b) { return ESCP2_SetPaperDimensionEx(b, paperWidth, pageLength); });

    int weave = 0;
    switch (x) {
        case 360:
            weave = prn->printQuality == 1 ? 1 : 0;
            prn->Log(3000, "Print Quality = %s", weave ? "normal" : "draft");
            break;
        case 720:
        case 2880:
            weave = 1;
            prn->Log(3000, "Print Quality = normal");
            break;
        case 1440:
            // Only 1440 dpi distinguishes super quality (2); 720 and 2880 dpi always use 1, and
            // 360 dpi uses 0 unless the quality is 1.
            weave = prn->printQuality == 2 ? 6 : 1;
            prn->Log(3000, weave == 6 ? "Print Quality = super" : "Print Quality = normal");
            break;
        default:
            break;
    }
    fits = fits && Append(block, [&](uint8_t* b) { return ESCP2_SetMicroWeavingNew(b, weave, 0); });

    // -1 means that no dot command is sent. The four horizontal pitches page open accepts all set
    // a code, and only 720 dpi also looks at the vertical pitch.
    int dot = -1;
    switch (x) {
        case 720:
            dot = y == 360 ? 0x11 : 0x10;
            prn->Log(3000, "Dot Control = variable %s", y == 360 ? "normal" : "fine");
            break;
        case 1440:
            dot = 0x10;
            prn->Log(3000, "Dot Control = variable fine");
            break;
        case 2880:
            dot = 5;
            prn->Log(3000, "Dot Control = ultra micro dot");
            break;
        case 360:
            dot = 0x11;
            prn->Log(3000, "Dot Control = variable normal");
            break;
        default:
            break;
    }
    if (dot >= 0) fits = fits && Append(block, [&](uint8_t* b) { return ESCP2_Pro7696DotControl(b, dot); });
    fits = fits && Append(block, [&](uint8_t* b) { return ESCP2_SetRasterResPro9676(b, x, y); });

    return LfpSendCommandHeader(prn, block, fits) == 0 ? 0 : -2;
}

// Builds the job settings at the current write position and returns their length, leaving
// commandLength to the caller. Remote mode must already be on. It also normalizes the driver's ink
// type.
int ESCP2_RemotePro7696(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block || !block->pCommandBuffer) return -1;
    // The room is tested once for the whole packet, before anything is written; a new command
    // added below has to fit within kPacketRoom too.
    if (static_cast<size_t>(block->commandLength) + kPacketRoom > block->commandBytes) return -1;

    // The names come from the ticket: kept to what the printer's job record holds, so that the
    // one-byte counts stay right and the packet stays within the buffer.
    const std::string jobName = Bounded(prn->jobName, kLegacyJobNameChars);
    const std::string userName = Bounded(prn->userName, kLegacyUserNameChars);

    prn->Log(3000, "\tPaper Path = %s", prn->mediaSource == kRoll ? "roll" : "sheet");
    prn->Log(3000, "\tVertical Line = %s", prn->verticalLine == 4 ? "on" : "off");
    prn->Log(3000, "\tCutting Mode = %d", prn->cuttingMode);
    prn->Log(3000, "\tCutting Method = %d", prn->cuttingMethod);
    prn->Log(3000, "\tVaccuum intensity = %d", prn->vacuumPower);
    prn->Log(3000, "\tJob Name = %s", LogText(jobName).c_str());
    prn->Log(3000, "\tUser Name = %s", LogText(userName).c_str());
    prn->Log(3000, "\tNo Margin Mode = %s", prn->bBorderless ? "ON" : "OFF");
    prn->Log(3000, "\tSave Roll Media = %s", prn->bSaveRollMedia ? "ON" : "OFF");

    Escp2Writer w(block->pCommandBuffer + block->commandLength);
    // The job name carries a closing zero byte inside its command, the user name does not.
    w.BeginRemote("JS").Bytes({0x00, 0x00, 0x00}).Text(jobName).Byte(0x00).End();
    w.BeginRemote("JU").Bytes({0x00, 0x00, 0x00}).Text(userName).End();
    w.Remote("SN", {0x00, 0x01, 0x00}).Remote("SN", {0x00, 0x08, 0x00});

    const double factor = prn->paperFeedAdjust;
    // A negative factor means the printer keeps its own feed setting, so neither feed command is
    // sent. Zero is a real value and is sent.
    if (factor >= 0) {
        bool valid = true;
        long long raw = 0;
        const int v = LfpFeedAdjustValue(factor, &valid, &raw);
        if (!valid) {
            prn->Log(1000, "( %lld )", raw);
            prn->Log(1000, "*** invalid feed adjust value; set no neutral");
        }
        prn->Log(3000, "( %d )", v);
        w.Remote("SN", {0x00, 0x0A, 0x01}).Remote("SN", {0x00, 0x04, static_cast<uint8_t>(v)});
    } else {
        prn->Log(3000, "PaperFeedAdjust = use printer setting");
    }

    // Negative values are sent as 0, and only the low byte goes out: 40 is sent as 40, -1 as 0.
    const int16_t vacuum = static_cast<int16_t>(prn->vacuumPower);
    w.Remote("SN", {0x00, 0x05, static_cast<uint8_t>(vacuum >= 0 ? (vacuum & 0xFF) : 0)});

    // Both branches send SN 09 and FP, so the margin mode is stated explicitly for a page with
    // margins too. Saving roll media matters only without margins, where it selects 1 instead of
    // 3.
    if (prn->bBorderless) {
        w.Remote("SN", {0x00, 0x09, static_cast<uint8_t>(prn->bSaveRollMedia ? 1 : 3)});
        w.Remote("FP", {0x00, 0xD5, 0xFF});
        w.Remote("SN", {0x00, 0x84, 0x02});
    } else {
        w.Remote("SN", {0x00, 0x09, 0x00});
        w.Remote("FP", {0x00, 0x00, 0x00});
    }
    w.Remote("SN", {0x00, 0x80, 0x01}).Remote("SN", {0x00, 0x81, 0x00});
    w.Remote("DR", {0x00, 0x40, 0x00, 0x00});

    switch (prn->inkType) {
        case 49:
            prn->Log(3000, "Ink Type = CMYcm + photo black + light black");
            break;
        case 65:
        case 66:
            // Types 65 and 66 are the same set to the printer, so 66 is folded into 65. An unknown
            // type becomes 49, and the command after the switch can send only 49, 65, 81 or 128.
            prn->inkType = 65;
            prn->Log(3000, "Ink Type = CMYcm + 2 x matte black");
            break;
        case 81:
            prn->Log(3000, "Ink Type = CMYcm + matte black + light black");
            break;
        case 128:
            prn->Log(3000, "Ink Type = CMYcm + 2 x DYE black");
            break;
        default:
            prn->Log(1000, "Ink Type = invalid ink type set to CMYcm + photo black + light black");
            prn->inkType = 49;
            break;
    }
    w.Remote("IK", {0x00, static_cast<uint8_t>(prn->inkType & 0xFF)});

    LfpRemoteOptions(w, *prn, 0x41);
    w.Remote("PH", {0x00, 0x00});
    // Has to come last: the commands the header appends next are ordinary ones and need remote
    // mode to be closed.
    w.LeaveRemote();
    return w.Length();
}

int ESCP2_Pro7696_PrintMW(CVodraPrn* prn) {
    if (!prn) return 3;  // this family's long-standing answer for a missing driver
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block || ESCP2_PrintCMYKcmLFP(prn) != 0) return -5;
    // Reached only when the line was sent, so linesStored counts lines that went out.
    block->linesStored += 1;
    return 0;
}

int ClosePagePro7696(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    // A driver without a block has no page to end and counts as success; only a missing driver is
    // an error.
    if (!block) return prn ? 0 : -1;
    LfpClosePage(prn, block, &Pro7696PageEnd);
    return 0;
}
