/*
 * Drives a job by leaving the block handling to the shared legacy functions and supplying what is
 * particular here: the halftone choice, the page header, and the weave and dot size inside it.
 * LegacyOpenJob takes its hooks from kPro9xxxFamily; a page open then checks the resolution,
 * allocates buffers, sends the header and only afterwards installs the print and close hooks. One
 * print call sends one line. The header code writes corrected ticket values back into prn (media
 * source, roll page size, dot size), so later steps depend on earlier ones.
 */
#include "backend/escp2_legacy/pro9000.h"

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
constexpr int kSingleSheet = 13;

bool InkKitModel(int model) {
    return model == 153 || model == 154;
}

// The unit and raster-resolution commands of these printers have pitches for 360, 720 and
// 1440 dpi only; any other resolution (2880 across or down among them) would print at the
// wrong pitch.
bool ResolutionPlaced(int dpi) {
    return dpi == 360 || dpi == 720 || dpi == 1440;
}

// The end builder in the last entry is the function ClosePagePro9xxx sends too, so a change to its
// bytes reaches the page end and the cancel block alike.
const LegacyFamily kPro9xxxFamily = {
    "OpenJobPro9xxx",
    true,  // AdjustMargins at job open
    &InitHalftonePro9xxx,
    nullptr,  // a failed set-up opens nothing: -2
    &OpenPagePro9xxx,
    nullptr,
    nullptr,
    &CloseJobPro9xxx,
    &ESCP2_RemoteEndPro9000,
};

// Weave mode byte by horizontal resolution and print quality, with its log line.
uint8_t WeaveMode(CVodraPrn* prn) {
    // At 360 or 720 across, Super is 0x34 when the page is 360 dpi down and 0x33 otherwise. An
    // unknown quality falls back to Normal, 0x32. At 1440 across a quality of 0 takes the same
    // fallback, so 1440 x 720 in Fast is logged as invalid and gets 0x32.
    const int x = prn->printerResX;
    const int y = prn->printerResY;
    const int q = prn->printQuality;
    auto invalid = [&] {
        prn->Log(3000, "InitPro9xxxHeader: Print Quality = invalid value(%d); set to Normal", q);
    };
    if (x == 360 || x == 720) {
        switch (q) {
            case 0:
                prn->Log(3000, "InitPro9xxxHeader: Print Quality = Fast");
                return 0x31;
            case 1:
                prn->Log(3000, "InitPro9xxxHeader: Print Quality = Normal");
                return 0x32;
            case 2:
                prn->Log(3000, "InitPro9xxxHeader: Print Quality = Super");
                return y == 360 ? 0x34 : 0x33;
            default:
                invalid();
                return 0x32;
        }
    }
    if (x == 1440) {
        switch (q) {
            case 1:
                prn->Log(3000, "InitPro9xxxHeader: Print Quality = Normal");
                return 0x32;
            case 2:
                prn->Log(3000, "InitPro9xxxHeader: Print Quality = Super");
                return 0x33;
            default:  // 1440 dpi has no fast mode
                invalid();
                return 0x32;
        }
    }
    // Reached just for horizontal resolutions other than 360, 720 and 1440, which OpenPagePro9xxx
    // has already refused.
    return 0x31;
}

// Chooses a dot size when the ticket left it at 0, applies the 1440-dpi correction and logs it.
void ChooseDotSize(CVodraPrn* prn) {
    const int x = prn->printerResX;
    const int y = prn->printerResY;
    // The default is chosen before the 1440-dpi correction, so the correction covers it too: 1440
    // x 360 picks 3 and ends as 2, while 1440 x 720 picks 1 outside the ink-kit models and stays
    // there. The result is stored in prn, where the dot command reads it.
    if (prn->dotSize == 0) {
        if (InkKitModel(prn->modelID)) {
            prn->dotSize = y == 360 ? 3 : 2;
        } else if (y == 360) {
            prn->dotSize = 3;
            prn->Log(3000, "InitPro9xxxHeader: Dot size = ESCP_DOT_DOUBLE");
        } else if (x == 720) {
            prn->dotSize = 2;
            prn->Log(3000, "InitPro9xxxHeader: Dot size = ESCP_DOT_SINGLE");
        } else {
            prn->dotSize = 1;
            prn->Log(3000, "InitPro9xxxHeader: Dot size = ESCP_DOT_MICRO");
        }
    }
    if (x == 1440 && (prn->dotSize == 3 || prn->dotSize == 4)) {
        prn->dotSize = 2;
        prn->Log(3000, "InitPro9xxxHeader: Dot size = ESCP_DOT_SINGLE (9500 correction)");
    }
    switch (prn->dotSize) {
        case 1:
            prn->Log(3000, "InitPro9xxxHeader: Dot size = Super Fine");
            break;
        case 2:
            prn->Log(3000, "InitPro9xxxHeader: Dot size = Fine");
            break;
        case 3:
            prn->Log(3000, "InitPro9xxxHeader: Dot size = Standard");
            break;
        default:
            prn->Log(3000, "InitPro9xxxHeader: Dot size = Unknown");
            break;
    }
}

}  // namespace

int ESCP2_RemoteEndPro9000(void* buffer) {
    return LfpPageEnd(buffer);
}

int OpenJobPro9xxx(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPro9xxxFamily);
}

int CloseJobPro9xxx(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPro9xxx");
}

// LfpChooseCmykOrCmykcm must run first because the mode choice below reads the planeCount it sets.
int InitHalftonePro9xxx(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    prn->Log(3000, "InitHalftonePro9xxx...");
    // The image-type line has always carried this name in this family's log.
    LfpChooseCmykOrCmykcm(prn, "InitHalftoneW2200", 3000);
    block->bitsPerDot = 1;

    auto halftone = std::make_unique<CHalftone>(prn);
    HalftoneMode mode;
    if (prn->halftoneSetting == 6) {
        mode = HalftoneMode::Screening;
        halftone->screeningLayout = 0;
    } else {
        // Integer division, so the 2x1 modes start at a full factor of two: 1440 x 720 gives 2,
        // 720 x 720 gives 1, and 720 x 1440 gives 0 and uses the 1x1 mode. A vertical resolution
        // of 0 also counts as 0 instead of dividing by it.
        const int ratio = prn->printerResY > 0 ? prn->printerResX / prn->printerResY : 0;
        if (prn->planeCount == 4)
            mode = ratio < 2 ? HalftoneMode::SE1_CMYK : HalftoneMode::SuperEnhCMYK2x1;
        else
            mode = ratio < 2 ? HalftoneMode::SuperEnhCMYKcm1x1 : HalftoneMode::SuperEnhCMYKcm2x1;
    }
    halftone->halftoneMode = ModeNumber(mode);
    halftone->bitsPerDot = 1;
    // prn owns the halftoner before its job is opened, so it stays with prn even when OpenJob
    // fails and -1 is returned.
    prn->halftone = std::move(halftone);
    return prn->halftone->OpenJob(prn) == 0 ? 0 : -1;
}

int OpenPagePro9xxx(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "OpenPagePro9xxx...");
    // Width and resolution are tested before a buffer is allocated or a byte is sent, so a refused
    // page has nothing to undo.
    if (prn->printWidth <= 0) return -1;
    if (!ResolutionPlaced(prn->printerResX) || !ResolutionPlaced(prn->printerResY)) {
        LegacyRefuseResolution(prn, "OpenPagePro9xxx: Invalid resolution ( %d x %d)", prn->printerResX,
                               prn->printerResY);
        return -7;
    }
    block->bitsPerDot = 1;
    if (!LfpStartPage(prn, block, kLfpMinCommandBytes)) return -3;
    // Falls back to 6 colours for an unknown mode, as the plane count chosen at job open does; the
    // two have to agree.
    block->colourCount = (prn->colorMode == 4 || prn->colorMode == 6) ? prn->colorMode : 6;

    // The hooks are installed only after the host has accepted the header, so a page that fails
    // here leaves the previous hooks in place.
    const int header = InitPro9xxxHeader(prn);
    if (header != 0) {
        prn->Log(0, "OpenPagePro9xxx: InitPro9xxxHeader return error code (%d)", header);
        return -4;
    }
    LfpFinishPageOpen(prn, block, &ESCP2_Pro9xxx_PrintMW, &ClosePagePro9xxx, keptWidth);
    prn->Log(2000, "OpenPagePro9xxx: success");
    return 0;
}

int InitPro9xxxHeader(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return 0;
    block->bFlushPage = 0;
    prn->Log(3000, "InitPro9xxxHeader...");
    const int x = prn->printerResX;
    const int y = prn->printerResY;

    // A roll has no sheet size, so the page is the print area plus 6 mm each way. At 720 dpi, 7200
    // dots are 2540 tenths of a millimetre, which makes a media width of 2600.
    if (prn->mediaSource == kRoll) {
        prn->mediaWidth = LfpTenthMM(prn->printWidth, x) + 60;
        prn->mediaHeight = LfpTenthMM(prn->printHeight, y) + 60;
        prn->Log(3000, "InitPro9xxxHeader: New Page Size = %d x %d 10th mm", prn->mediaWidth,
                 prn->mediaHeight);
    }
    if (prn->mediaSource == kRoll) {
        prn->Log(3000, "InitPro9xxxHeader: Paper Path = Roll");
    } else if (prn->mediaSource == kSingleSheet) {
        prn->Log(3000, "InitPro9xxxHeader: Paper Path = Single sheet");
    } else {
        prn->Log(1000, "InitPro9xxxHeader: invalid value(%d); set to Roll", prn->mediaSource);
        prn->mediaSource = kRoll;
    }

    // In tenths of a millimetre: the last printable line lies 14 mm above the lower edge of a
    // single sheet, 3 mm on a roll. The source must be settled by now. For a sheet 2970 high at
    // 720 dpi the bottom is 2830 x 720 / 254 = 8022 dots, and the top margin is 84.
    const int bottomAllowance = prn->mediaSource == kSingleSheet ? 140 : 30;
    const int top = myround(y * 29.63333334 / 254.0);
    const int bottom = myround(static_cast<double>(prn->mediaHeight - bottomAllowance) * y / 254.0);
    block->horzStart = 0;
    block->verticalPosition = 0;

    // The order of the commands is part of the protocol: reset, the remote packet, graphics mode,
    // then the unit, because page length, margins and paper size after it are counted in that
    // unit.
    LfpHeader h;
    h.Add(ESCP2_ResetPrinter);
    h.Add([&](uint8_t* b) {
        return ESCP2_RemotePro9xxx(b, static_cast<int16_t>(prn->verticalLine),
                                   static_cast<int16_t>(prn->cuttingMode),
                                   static_cast<int16_t>(prn->mediaSource), InkKitModel(prn->modelID) ? 1 : 0);
    });
    h.Add(ESCP2_SetGraphicsMode);
    h.Add([&](uint8_t* b) { return ESCP2_SetUnitEx(b, x, y); });
    prn->Log(3000, "InitPro9xxxHeader: Print direction = %s", prn->printDirection != 0 ? "uni" : "bidi");
    h.Add([&](uint8_t* b) { return ESCP2_SetPrintDirection(b, prn->printDirection); });

    // The weave byte is settled before ChooseDotSize runs, so the override below tests the dot
    // size as it stood on entry.
    uint8_t weave = WeaveMode(prn);
    // The 7500/9500 print standard dots at 360 and 720 dpi in their normal weave.
    if (InkKitModel(prn->modelID) && (x == 360 || x == 720) && y != 0 && prn->dotSize == 3) weave = 0x32;
    h.Add([&](uint8_t* b) { return ESCP2_SelectHardWeave(b, weave); });

    ChooseDotSize(prn);
    h.Add([&](uint8_t* b) { return ESCP2_DotControl(b, 0, prn->dotSize); });

    // Rounded up, so the declared page is not shorter than the media: 2970 at 720 dpi gives 8419
    // dots.
    const uint32_t length = LfpCeilDots(prn->mediaHeight, y);
    // The first line prints at the top margin; a single sheet ends 14 mm above its bottom edge.
    LegacyNotePageCrop(prn, "InitPro9xxxHeader", 0, std::min<long long>(bottom, length) - top);
    h.Add([&](uint8_t* b) { return ESCP2_SetPageLengthEx(b, length); });
    h.Add([&](uint8_t* b) {
        return ESCP2_SetPageFormatEx(b, static_cast<uint32_t>(top), static_cast<uint32_t>(bottom));
    });
    // The width starts in horizontal dots but is read in vertical units. At 360 x 1440 a width of
    // 2540 would be declared as 3600 where the paper needs 14400, so the larger value is sent; at
    // 1440 x 720 the 14400 already exceeds 7200 and stays.
    const uint32_t paperWidth = LfpPaperWidth(LfpCeilDots(prn->mediaWidth, x), prn->mediaWidth, y);
    h.Add([&](uint8_t* b) { return ESCP2_SetPaperDimensionEx(b, paperWidth, length); });
    h.Add([&](uint8_t* b) { return ESCP2_SetResolutionPro9000(b, x, y); });

    return LfpSendHeader(prn, h);
}

int ESCP2_Pro9xxx_PrintMW(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!prn) return -1;
    if (!block || ESCP2_PrintCMYKcmLFP(prn) != 0) return -5;
    // Counts just the lines the transfer accepted; a failed one returns -5 before this.
    block->linesStored += 1;
    return 0;
}

int ClosePagePro9xxx(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    // Without a block there is nothing to end or free, so that counts as success as long as the
    // driver exists.
    if (!block) return prn ? 0 : -1;
    LfpClosePage(prn, block, &ESCP2_RemoteEndPro9000);
    return 0;
}
