/*
 * Drives wide-format printers that weave by themselves, so lines go out one at a time and no ring
 * of lines is kept here. InitHalftonePro10000 settles the colour mode, halftone mode and bits per
 * dot for the job. OpenPagePro10xxx then checks the page, starts its buffers and has
 * InitPro10000Header send one header, which takes in the packet from ESCP2_RemotePro10000. After
 * that ESCP2_Pro10000_PrintMW prints the lines and, once the flush flag is set, writes the end
 * block. Several steps write corrected settings back to the job, so later steps depend on the
 * earlier ones having run.
 */
#include "backend/escp2_legacy/pro10000.h"

#include <algorithm>
#include <memory>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro_lfp_common.h"
#include "backend/escp2_legacy/single_line.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRoll = 9;
constexpr int kManualTray = 13;
// The most bytes ESCP2_RemotePro10000 expects to write. It is compared with the buffer size
// beforehand, because the writer is given only a pointer; a longer packet needs a higher value
// here.
constexpr int kLongestPacket = 83;

// Shared by WeaveMode and InitHalftonePro10000, so that the weave digit and the bits per dot
// follow the same idea of variable dots.
bool VariableDots(int dotSize) {
    return dotSize == 16 || dotSize == 17;
}

// The unit and raster-resolution commands of these printers have pitches for 360, 720 and
// 1440 dpi only; any other resolution (2880 across or down among them) would print at the
// wrong pitch.
bool ResolutionPlaced(int dpi) {
    return dpi == 360 || dpi == 720 || dpi == 1440;
}

const LegacyFamily kPro10xxxFamily = {
    "OpenJobPro10xxx",
    false,
    &InitHalftonePro10000,
    // The family has always logged its set-up failure with this text.
    "OpenJobPro10xxx::InitHalftonePro7696 returns error code %d!",
    &OpenPagePro10xxx,
    nullptr,
    nullptr,
    &CloseJobPro10xxx,
    &Pro10000PageEnd,
};

// The printer's weave mode, an ASCII digit.
uint8_t WeaveMode(const CVodraPrn& prn) {
    const int x = prn.printerResX;
    const int y = prn.printerResY;
    // The order of the tests matters: 720 x 360 gives '4' because y is tested before x, while 720
    // x 720 and 720 x 1440 give '2'. printQuality counts only at 360 x 360 with variable dots,
    // where it chooses between '1' and '0'.
    if (VariableDots(prn.dotSize)) {
        if (x == 360 && y == 720) return '1';
        if (x == 360 && y == 360) return prn.printQuality != 0 ? '1' : '0';
        if (y == 360) return '4';
        if (x == 720) return '2';
        return '3';
    }
    if (x == 360 && y == 360) return '1';
    if (y == 360) return '4';
    if (x == 720) return '2';
    return '3';
}

}  // namespace

int Pro10000PageEnd(void* buffer) {
    return LfpPageEnd(buffer);
}

int OpenJobPro10xxx(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPro10xxxFamily);
}

int CloseJobPro10xxx(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPro10xxx");
}

int InitHalftonePro10000(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    prn->Log(3000, "InitHalftonePro10000...");
    LfpChooseCmykOrCmykcm(prn, "InitHalftonePro10000", 1000);
    // Read only after the call above, which chooses the colour mode.
    const bool cmyk = prn->colorMode == 4;

    // The ticket's Super Enhanced settings name the variable-dot modes with variable dots and
    // the one-bit modes otherwise.
    const bool variable = VariableDots(prn->dotSize);
    // A reference, so the translated setting stays in the job. Afterwards 19 and 20 occur only
    // with variable dots, and 3 and 4 only without them, so the bits chosen in the switch agree
    // with dotSize.
    int& setting = prn->halftoneSetting;
    if (variable) {
        if (setting == 3)
            setting = 19;
        else if (setting == 4)
            setting = 20;
    } else {
        if (setting == 19)
            setting = 3;
        else if (setting == 20)
            setting = 4;
    }

    auto halftone = std::make_unique<CHalftone>(prn);
    // Integer division: 1440 x 720 gives 2 and selects a 2x1 mode, while 720 x 720 gives 1 and 720
    // x 1440 gives 0, both 1x1. A vertical resolution of 0 gives 0 instead of dividing by it.
    const int ratio = prn->printerResY > 0 ? prn->printerResX / prn->printerResY : 0;
    HalftoneMode mode = HalftoneMode::NotSet;
    int bits = 1;
    const char* name = nullptr;
    switch (setting) {
        case 3:
            if (cmyk) {
                mode = ratio < 2 ? HalftoneMode::SE1_CMYK : HalftoneMode::SuperEnhCMYK2x1;
                name = ratio < 2 ? "SUPERENHCMYK1X1" : "SUPERENHCMYK2X1";
            } else {
                mode = ratio < 2 ? HalftoneMode::SuperEnhCMYKcm1x1 : HalftoneMode::SuperEnhCMYKcm2x1;
                name = ratio < 2 ? "SUPERENHCMYKcm1X1" : "SUPERENHCMYKcm2X1";
            }
            prn->Log(3000, "InitHalftonePro10000: Halftone mode = SE (%s)", name);
            break;
        case 4:
            mode = HalftoneMode::SuperEnh2CMYK;
            prn->Log(3000, "InitHalftonePro10000: Halftone mode = SE2(SUPERENH2CMYK)");
            break;
        case 6:
            mode = HalftoneMode::Screening;
            // Screening is the one setting used with both kinds of dots, so it has to take its
            // bits from dotSize.
            bits = variable ? 2 : 1;
            halftone->screeningLayout = 0;
            if (prn->modelID == 159) halftone->bGrayScreening = 1;
            if (variable) halftone->screeningDotLevels = 3;
            prn->Log(3000, "InitHalftonePro10000: Halftone mode = SCREENING");
            break;
        case 19:
            mode = ratio < 2 ? HalftoneMode::SuperEnhVDSCMYKcm1x1 : HalftoneMode::SuperEnhVDSCMYKcm2x1;
            bits = 2;
            prn->Log(3000, "InitHalftonePro10000: Halftone mode = SE (%s)",
                     ratio < 2 ? "SUPERENHVDSCMYKcm1X1" : "SUPERENHVDSCMYKcm2X1");
            break;
        case 20:
            bits = 2;
            if (prn->modelID == 159 && !cmyk) {
                mode = HalftoneMode::EpsonPro10600VDS_CMYKcm;
                prn->Log(3000, "InitHalftonePro10000: Halftone mode = SE2 VDS (EPSONPRO10600VDS_CMYKcm)");
            } else {
                mode = HalftoneMode::SuperEnh2VDS_CMYKcm;
                prn->Log(3000, "InitHalftonePro10000: Halftone mode = SE2 VDS (SUPERENH2VDS_CMYKcm)");
            }
            break;
        default:
            prn->Log(0, "InitHalftonePro10000: Invalid halftone mode = %d", setting);
            // The new halftone object is still local here, so this return leaves the job's
            // halftone object and the block's bit depth as they were.
            return -2;
    }
    // The block and the halftone object must carry the same depth. Both are set only now, when the
    // mode is known to be valid.
    block->bitsPerDot = bits;
    halftone->bitsPerDot = bits;
    halftone->halftoneMode = ModeNumber(mode);
    prn->halftone = std::move(halftone);
    return prn->halftone->OpenJob(prn) == 0 ? 0 : -1;
}

int OpenPagePro10xxx(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    // Noted before the page set-up and handed to LfpFinishPageOpen at the end.
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "OpenPagePro10xxx: Start");
    if (prn->printWidth <= 0) return -2;
    // Tested before LfpStartPage, so a refused page gets neither buffers nor a header.
    if (!ResolutionPlaced(prn->printerResX) || !ResolutionPlaced(prn->printerResY)) {
        LegacyRefuseResolution(prn, "OpenPagePro10xxx: Invalid resolution ( %d x %d)", prn->printerResX,
                               prn->printerResY);
        return -7;
    }
    if (!LfpStartPage(prn, block, kLfpMinCommandBytes)) return -3;
    // Modes 4 and 6 are their own colour count; any other mode prints with 6 colours.
    block->colourCount = (prn->colorMode == 4 || prn->colorMode == 6) ? prn->colorMode : 6;

    // Must follow LfpStartPage, because the remote packet is built in the block's command buffer.
    const int header = InitPro10000Header(prn);
    if (header != 0) {
        prn->Log(0, "OpenPagePro10xxx::InitPro10000Header returns error code (%d)", header);
        return -5;
    }
    LfpFinishPageOpen(prn, block, &ESCP2_Pro10000_PrintMW, &ClosePagePro10000, keptWidth);
    return 0;
}

int InitPro10000Header(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    block->bFlushPage = 0;
    prn->Log(3000, "InitPro10000Header: Start");
    const int x = prn->printerResX;
    const int y = prn->printerResY;

    // The page is the printed area plus 6 mm across, and 6 mm (roll) or 17 mm down.
    prn->mediaWidth = LfpTenthMM(prn->printWidth, x) + 60;
    prn->mediaHeight = LfpTenthMM(prn->printHeight, y) + (prn->mediaSource == kRoll ? 60 : 170);
    prn->Log(3000, "InitPro10000Header: Page[x,y] = [%d,%d] 10th mm", prn->mediaWidth, prn->mediaHeight);

    // The horizontal size in dots at x dpi, rounded up. It is corrected once more below, before it
    // goes out as the paper width.
    uint32_t width = LfpCeilDots(prn->mediaWidth, x);
    if (x == 360 && y == 720) width *= 2;

    // The source is settled before the margins and the remote packet are worked out, so an unknown
    // source is treated as a roll in both.
    if (prn->mediaSource == kRoll) {
        prn->Log(3000, "InitPro10000Header: PaperPath = %s", "Roll");
    } else if (prn->mediaSource == kManualTray) {
        prn->Log(3000, "InitPro10000Header: PaperPath = %s", "Manual Tray");
    } else {
        prn->Log(2000, "InitPro10000Header: PaperPath = invalid PaperPath! Set to %s", "Roll");
        prn->mediaSource = kRoll;
    }

    // The constant is in tenths of a millimetre and gives whole lines at each permitted
    // resolution: 42 at 360 dpi, 84 at 720 and 168 at 1440.
    const int top = myround(y * 29.63333334 / 254.0);
    const int allowance = prn->mediaSource == kManualTray ? 140 : 30;
    // On a roll with mediaHeight 3000 at 720 dpi this is 2970 * 720 / 254 = 8418.9, rounded to
    // 8419. The manual tray loses 140 tenths instead of 30.
    const int bottom = myround(static_cast<double>(prn->mediaHeight - allowance) * y / 254.0);
    block->horzStart = 0;
    block->verticalPosition = 0;

    LfpHeader h;
    h.Add(ESCP2_ResetPrinter);
    // The packet is built at the start of pCommandBuffer and then appended to h. A result of -1
    // adds nothing, and the header goes on without it.
    const int packet = ESCP2_RemotePro10000(prn);
    if (packet > 0) h.Append(block->pCommandBuffer, static_cast<size_t>(packet));
    h.Add(ESCP2_SetGraphicsMode);
    h.Add([&](uint8_t* b) { return ESCP2_SetUnitEx(b, x, y); });
    prn->Log(3000, "InitPro10000Header: Printdirection = %s",
             prn->printDirection != 0 ? "Unidirectional" : "Bidirectional");
    h.Add([&](uint8_t* b) { return ESCP2_SetPrintDirection(b, prn->printDirection); });
    const uint8_t weave = WeaveMode(*prn);
    h.Add([&](uint8_t* b) { return ESCP2_SelectHardWeave(b, weave); });
    prn->Log(3000, "InitPro10000Header: dot size = 0x%x", static_cast<unsigned>(prn->dotSize));
    h.Add([&](uint8_t* b) { return ESCP2_DotControl(b, 0, prn->dotSize & 0xFF); });
    // The crop note below compares this unsigned length with the signed bottom as long long, so
    // that subtracting top cannot wrap around.
    const uint32_t length = LfpCeilDots(prn->mediaHeight, y);
    // The first line prints at the top margin; a sheet from the manual tray ends 14 mm above
    // its bottom edge.
    LegacyNotePageCrop(prn, "InitPro10000Header", 0, std::min<long long>(bottom, length) - top);
    h.Add([&](uint8_t* b) { return ESCP2_SetPageLengthEx(b, length); });
    h.Add([&](uint8_t* b) {
        return ESCP2_SetPageFormatEx(b, static_cast<uint32_t>(top), static_cast<uint32_t>(bottom));
    });
    // The paper width goes out in the horizontal unit; at 360 x 720 dpi it was already doubled
    // above, so the printer receives four times the 360-dpi width there.
    uint32_t paperWidth = width;
    // x / y is an integer division: 720 / 1440 is 0, so the width doubles, while 1440 / 720 is 2,
    // so it is halved. With equal resolutions it stays as it is.
    if (x != y) paperWidth = (y > 0 && x / y < 1) ? 2 * width : width / 2;
    paperWidth = LfpPaperWidth(paperWidth, prn->mediaWidth, y);
    h.Add([&](uint8_t* b) { return ESCP2_SetPaperDimensionEx(b, paperWidth, length); });
    h.Add([&](uint8_t* b) { return ESCP2_SetResolutionPro9000(b, x, y); });

    return LfpSendHeader(prn, h);
}

int ESCP2_RemotePro10000(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block || !block->pCommandBuffer || block->commandBytes < static_cast<size_t>(kLongestPacket))
        return -1;
    const int16_t verticalLine = static_cast<int16_t>(prn->verticalLine);
    const int16_t cuttingMode = static_cast<int16_t>(prn->cuttingMode);
    prn->Log(3000, "ESCP2_RemotePro10000: Vertical Line = %s", verticalLine == 4 ? "on" : "off");
    prn->Log(3000, "ESCP2_RemotePro10000: Cutting Mode  = %d", cuttingMode);

    // Writes from the first byte of the buffer, so nothing that is still needed may be stored
    // there when this is called.
    Escp2Writer w(block->pCommandBuffer);
    w.Bytes({0x1B, 0x40}).EnterRemote().Remote("SN", {0x00, 0x01, 0x00});

    // Stays 0 when the adjustment is zero or negative; the packet that carries it is sent in
    // either case.
    uint8_t feed = 0;
    if (prn->paperFeedAdjust > 0) {
        prn->Log(3000, "ESCP2_RemotePro10000: PaperFeedAdjust = %2.6f", prn->paperFeedAdjust);
        bool valid = true;
        const int v = LfpFeedAdjustValue(prn->paperFeedAdjust, &valid);
        if (!valid) prn->Log(1000, "ESCP2_RemotePro10000: invalid feed adjust value; set no neutral");
        prn->Log(3000, "ESCP2_RemotePro10000: PaperFeedAdjust = %d", v);
        feed = static_cast<uint8_t>(v);
    } else {
        prn->Log(3000, "ESCP2_RemotePro10000: PaperFeedAdjust = %2.6f", prn->paperFeedAdjust);
    }
    w.Remote("SN", {0x00, 0x0A, 0x01}).Remote("SN", {0x00, 0x04, feed});
    w.Remote("DR", {0x00, 0x01, 0x00, 0x00});

    uint8_t ink;
    if (prn->modelID == 159) {
        const char* name = "";
        if (prn->inkType == 65) {
            name = "EPSON UltraChrome Matte Black";
        } else if (prn->inkType == 66) {
            name = "UltraChrome 2xMatte";
            prn->inkType = 65;  // the printer knows the double matte kit by the matte code
        } else if (prn->inkType == 33) {
            name = "EPSON UltraChrome Photo Black";
        }
        prn->Log(3000, "ESCP2_RemotePro10000: Ink Type = %s", name);
        // For this model the ink code goes out as its low byte. A code without a name above is
        // still sent; only the log text is empty.
        ink = static_cast<uint8_t>(prn->inkType & 0xFF);
    } else {
        prn->Log(3000, "ESCP2_RemotePro10000: Ink Type = %s", prn->inkType == 1 ? "Pigment" : "Dye");
        // Other models know two values only: 1 for pigment and 0 for everything else.
        ink = prn->inkType == 1 ? 1 : 0;
    }
    w.Remote("IK", {0x00, ink});

    LfpRemoteOptions(w, *prn, 0x40);
    w.LeaveRemote();
    return w.Length();
}

int ESCP2_Pro10000_PrintMW(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!prn) return -1;
    if (!block) return -5;
    // The print hook also ends the page: with the flag set it writes the end block instead of a
    // line. linesStored goes up in both cases, but not when printing a line fails.
    if (block->bFlushPage) {
        LegacyWriteEndBlock(prn, SPLTAG_CLOSE_PAGE, &Pro10000PageEnd);
    } else if (ESCP2_PrintCMYKcmLFP(prn) != 0) {
        return -5;
    }
    block->linesStored += 1;
    return 0;
}

int ClosePagePro10000(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    // A job without its block has nothing to close and counts as success; only a missing job is an
    // error.
    if (!block) return prn ? 0 : -1;
    LfpClosePage(prn, block, &Pro10000PageEnd);
    return 0;
}
