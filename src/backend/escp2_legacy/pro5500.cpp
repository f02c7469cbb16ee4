/*
 * Runs a printer that weaves by itself, so a page is one command header followed by halftoned
 * lines that are sent as they arrive. Job open goes through the shared legacy routine with the
 * family table, which leads to the halftoner set-up. Page open then checks the resolution, takes
 * the two page buffers, sends the header and only after that installs the print and close-page
 * hooks. The steps share the driver object and its LEGACY_INTERN block, whose command buffer holds
 * the header while it is built.
 */
#include "backend/escp2_legacy/pro5500.h"

#include <algorithm>
#include <cstring>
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

// Page open applies this to both axes. It has to run before the header is built, because HardWeave
// and RasterResolution have defaults and would turn an unlisted pitch such as 2880 into
// valid-looking 720 dpi commands.
bool PitchKnown(int dpi) {
    return dpi == 360 || dpi == 720 || dpi == 1440;
}

constexpr LegacyFamily kPro5500Family = {
    "OpenJobPro5500",
    true,  // margins at job open
    &InitHalftonePro5500,
    nullptr,  // a failed set-up gives -2
    &OpenPagePro5500,
    nullptr,  // print and close-page hooks come with the page
    nullptr,
    &CloseJobPro5500,
    &ESCP2_RemoteEndPro5500,
};

// One row ties the driver's paper code to the size and orientation bytes of the remote MS command;
// the name is only logged.
struct PaperSize {
    int code;
    uint8_t size;
    uint8_t orientation;
    const char* name;
};

// The size byte alone does not identify a row: codes 5 and 8 both send 0x03 and differ only in the
// orientation byte.
constexpr PaperSize kPaperSizes[] = {
    {2, 0x20, 0x00, "A3+"},   {3, 0x2D, 0x00, "Ledger"},
    {4, 0x01, 0x00, "A3"},    {5, 0x03, 0x01, "A4 Landscape+"},
    {6, 0x0A, 0x00, "Legal"}, {7, 0x08, 0x00, "Letter"},
    {8, 0x03, 0x00, "A4"},    {9, 0x02, 0x00, "B4"},
    {10, 0x04, 0x00, "B5"},
};

// Picks the parameter for ESCP2_SelectHardWeave. The vertical pitch matters only at 720 dpi: 720 x
// 360 gives 0x34, 720 x 720 gives 0x32. At 1440 dpi either quality 2 or dot size 16 is enough for
// 0x33.
uint8_t HardWeave(const CVodraPrn& prn) {
    switch (prn.printerResX) {
        case 720:
            return prn.printerResY == 360 ? 0x34 : 0x32;
        case 1440:
            return (prn.printQuality == 2 || prn.dotSize == 16) ? 0x33 : 0x32;
        case 360:
            return 0x31;
        default:
            return 0x32;
    }
}

// ESC ( D parameters: base 14400 (40 38) or 3600 (10 0E), vertical and horizontal step.
void RasterResolution(const CVodraPrn& prn, uint8_t out[4]) {
    // The base is stored low byte first: 40 38 is 0x3840, or 14400. A pitch is the base divided by
    // its step, so the default step 0x14 (20) means 720 dpi on both axes.
    const uint8_t k14400[2] = {0x40, 0x38};
    std::memcpy(out, k14400, 2);
    out[2] = 0x14;
    out[3] = 0x14;
    if (prn.printerResX == 720) {
        // Step 0x28 is 40, and 14400 / 40 = 360 dpi vertically; the horizontal step stays at 720
        // dpi.
        if (prn.printerResY == 360) out[2] = 0x28;
    } else if (prn.printerResX == 1440) {
        out[3] = 0x0A;
    } else if (prn.printerResX == 360) {
        if (prn.printerResY == 360) {
            // 10 0E is 0x0E10, or 3600, and step 10 gives 360 dpi on both axes. This is the one
            // case that replaces the base as well as the steps.
            const uint8_t k3600[4] = {0x10, 0x0E, 0x0A, 0x0A};
            std::memcpy(out, k3600, 4);
        } else {
            out[3] = 0x28;
        }
    }
}

}  // namespace

int OpenJobPro5500(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPro5500Family);
}

int CloseJobPro5500(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPro5500");
}

int ESCP2_RemoteEndPro5500(void* buffer) {
    return LfpPageEnd(buffer);
}

// Settles the halftone setting first, then derives the mode and dot depth from it, and opens the
// halftoner last. The block must already exist, since the depth is stored there too.
int InitHalftonePro5500(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    prn->Log(3000, "InitHalftonePro5500...");
    LfpChooseCmykOrCmykcm(prn, "InitHalftonePro5500", 1000);

    // Variable dot sizes screen with the variable-dot routines whatever the setting asked.
    int& setting = prn->halftoneSetting;
    // The corrected setting is written back to the driver. With dot size 16 or 17, setting 4
    // becomes 20 and everything else, screening (6) included, becomes 19. With other dot sizes 19
    // and 20 fall back to 3 and 4, so the one-bit modes are used.
    if (prn->dotSize == 16 || prn->dotSize == 17) {
        setting = setting == 4 ? 20 : 19;
    } else if (setting == 19) {
        setting = 3;
    } else if (setting == 20) {
        setting = 4;
    }

    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    // Integer division: 1440 x 720 gives 2 and selects the 2x1 modes, while 720 x 720 gives 1 and
    // 360 x 720 gives 0, which both select 1x1. The test for zero avoids a division by zero, as
    // the resolution is not checked until page open.
    const int ratio = prn->printerResY != 0 ? prn->printerResX / prn->printerResY : 0;
    // Settings without a case below keep this pair, a variable-dot mode with two bits per dot.
    HalftoneMode mode = HalftoneMode::SuperEnhVDSCMYKcm1x1;
    int bits = 2;
    switch (setting) {
        case 3:
        case 4:
            mode = ratio < 2 ? HalftoneMode::SuperEnhCMYKcm1x1 : HalftoneMode::SuperEnhCMYKcm2x1;
            bits = 1;
            prn->Log(3000, "InitHalftonePro5500: Image type = Super Enhanced");
            break;
        case 6:
            mode = HalftoneMode::Screening;
            bits = 1;
            h.screeningLayout = 0;
            prn->Log(3000, "InitHalftonePro10000: Halftone mode = SCREENING");
            break;
        case 19:
        case 20:
            mode = ratio < 2 ? HalftoneMode::SuperEnhVDSCMYKcm1x1 : HalftoneMode::SuperEnhVDSCMYKcm2x1;
            prn->Log(3000, "InitHalftonePro5500: Image type = Super Enhanced VDS");
            break;
        default:
            break;
    }
    h.halftoneMode = ModeNumber(mode);
    // The halftoner and the block must hold the same depth. It is set before OpenJob, so that the
    // halftoner opens with its final mode.
    h.bitsPerDot = bits;
    block->bitsPerDot = bits;
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

// Checks come first, then buffers, then the header. Each failure has its own code, and once the
// margins have been adjusted every early return puts the old print width back.
int OpenPagePro5500(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    // Saved before AdjustMargins, which may change the width. A successful open passes it on to
    // LfpFinishPageOpen.
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "OpenPagePro5500...");
    // The unit and raster commands of this printer have pitches for 360, 720 and 1440 dpi only:
    // 2880 dpi would place dots and lines at the wrong pitch.
    if (!PitchKnown(prn->printerResX) || !PitchKnown(prn->printerResY)) {
        LegacyRefuseResolution(prn, "Invalid resolution ( %d x %d)", prn->printerResX, prn->printerResY);
        return -7;
    }
    AdjustMargins(prn);
    if (prn->printWidth <= 0) {
        prn->printWidth = keptWidth;
        return -1;
    }
    block->lineBytes = block->rowBytes = prn->planeLineBytes;
    block->linesStored = block->passCount = 0;
    // A negative line size is clamped before the cast, because -1 as size_t would become an
    // enormous allocation. For 1000 bytes a line the buffer below takes 128000.
    const size_t lineBytes = static_cast<size_t>(std::max(prn->planeLineBytes, 0));
    const size_t rleBytes = lineBytes * 128;
    if (!LegacyAllocPageBuffer(&block->pRleBuffer, rleBytes)) {
        prn->printWidth = keptWidth;
        return -3;
    }
    // The size is recorded only once the allocation has succeeded, so it describes a buffer that
    // exists. The command buffer is handled the same way.
    block->rleBytes = rleBytes;
    // Room for the header and for the widest raw line block.
    const size_t commandBytes = std::max<size_t>(kPro5500CommandBytes, lineBytes + 16);
    if (!LegacyAllocPageBuffer(&block->pCommandBuffer, commandBytes)) {
        prn->printWidth = keptWidth;
        return -6;
    }
    block->commandBytes = commandBytes;
    // Colour modes other than 4 and 6 count as six colours before the result is matched with the
    // planes present.
    block->colourCount = (prn->colorMode == 4 || prn->colorMode == 6) ? prn->colorMode : 6;
    // The CMYKcm routines write light-ink planes for CMYK jobs too: they go out with the line
    // rather than being dropped.
    block->colourCount = LegacyColoursSent(block->colourCount, prn->planeCount);

    const int header = InitPro5500Header(prn);
    if (header != 0) prn->Log(2000, "OpenPagePro5500: InitPro5500Header return error code (%d)", header);
    LfpFinishPageOpen(prn, block, &ESCP2_Pro5500_PrintMW, &ClosePagePro5500, keptWidth);
    return header;
}

int ESCP2_RemotePro5500(void* buffer, int paperSize, int paperPath, CVodraPrn* prn) {
    if (!buffer) return -1;
    const PaperSize* size = nullptr;
    for (const PaperSize& p : kPaperSizes)
        if (p.code == paperSize) size = &p;
    if (prn) {
        if (size)
            prn->Log(3000, "RemotePro5500: Paper size = %s (%d)", size->name, paperSize);
        else
            prn->Log(3000, "RemotePro5500: Paper size = user defined or unknown (%d)", paperSize);
    }
    // 01 FF stands for any path, so automatic selection (0) needs no case. Paths 1 and 2 change
    // only the second byte; 13 changes both.
    uint8_t p1 = 0x01, p2 = 0xFF;
    switch (paperPath) {
        case 1:
            p2 = 0x01;
            break;
        case 2:
            p2 = 0x02;
            break;
        case 13:
            p1 = 0x02;
            p2 = 0x01;
            break;
        default:
            break;
    }
    static const char kEntry[] = "@EJL 1284.4\n";
    static const char kEjl[] = "@EJL     \n";
    Escp2Writer w(static_cast<uint8_t*>(buffer));
    // The order matters: the entry text comes first, then ESC @ twice to reset the printer, then
    // remote mode, which must be open before the two-letter commands and closed after the last
    // one.
    w.Bytes({0x00, 0x00, 0x00, 0x1B, 0x01}).Text(kEntry).Text(kEjl);
    w.Bytes({0x1B, 0x40, 0x1B, 0x40}).EnterRemote();
    w.Remote("PM", {0x00, 0x00});
    w.Remote("SN", {0x00, 0x00, 0x09}).Remote("SN", {0x00, 0x01, 0x00});
    w.Remote("SN", {0x00, 0x02, 0x02}).Remote("SN", {0x00, 0x06, 0x01});
    w.Remote("PC", {0x00, static_cast<uint8_t>(size ? 0x01 : 0x00)});
    w.Remote("MT", {0x00, 0x00, 0x00});
    w.Remote("PP", {0x00, p1, p2});
    // An unlisted paper code sends zeros for size and orientation, matching the 00 in the PC
    // command above. The packet keeps its length either way.
    w.Remote("MS", {0x00, 0x00, static_cast<uint8_t>(size ? size->size : 0),
                    static_cast<uint8_t>(size ? size->orientation : 0), 0x00, 0x00, 0x00, 0x00});
    w.LeaveRemote();
    return w.Length();
}

// Works out the page geometry in dots, then chains the command builders in the command buffer,
// each writing where the previous one ended, and sends the result in one go.
int InitPro5500Header(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return 0;
    block->bFlushPage = 0;
    prn->Log(3000, "InitPro5500Header...");
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    const uint32_t pageWidth = LfpCeilDots(prn->mediaWidth, resX);
    const uint32_t pageLength = LfpCeilDots(prn->mediaHeight, resY);
    prn->Log(3000, "InitPro5500Header: Page Width  = %d", static_cast<int>(pageWidth));
    prn->Log(3000, "InitPro5500Header: Page Length = %d", static_cast<int>(pageLength));
    prn->Log(3000, "InitPro5500Header: Paper Path  = %d", prn->mediaSource);
    switch (prn->mediaSource) {
        case 0:
            prn->Log(3000, "InitPro5500Header: Paper Path  = Auto");
            break;
        case 1:
            prn->Log(3000, "InitPro5500Header: Paper Path  = Tray1");
            break;
        case 2:
            prn->Log(3000, "InitPro5500Header: Paper Path  = Tray2");
            break;
        case 13:
            prn->Log(3000, "InitPro5500Header: Paper Path  = Manual");
            break;
        default:
            // The correction is stored in the driver, so the remote packet built further down sees
            // tray 1 too.
            prn->mediaSource = 1;
            prn->Log(1000, "InitPro5500Header: Paper Path  = invalid; set to Tray1");
            break;
    }
    // Sizes are in tenths of a millimetre, 254 to the inch. At 720 dpi the top margin is 84 dots;
    // on a sheet 2970 high the bottom lies at 2830 * 720 / 254, rounded to 8022.
    const int top = myround(resY * 29.63333334 / 254.0);
    const int bottom = myround((prn->mediaHeight - 140) * static_cast<double>(resY) / 254.0);
    block->horzStart = 0;
    block->verticalPosition = 0;

    // Tested before the first write, since the builders receive only a pointer and cannot see
    // where the buffer ends.
    if (!block->pCommandBuffer || block->commandBytes < kPro5500RemoteBytes + 128) return -1;
    uint8_t* out = block->pCommandBuffer;
    int length = ESCP2_RemotePro5500(out, prn->paperSizeCode, prn->mediaSource, prn);
    length += ESCP2_SetGraphicsMode(out + length);
    length += ESCP2_SetUnitEx(out + length, resX, resY);
    length += ESCP2_SetPrintDirection(out + length, prn->printDirection);
    length += ESCP2_SelectHardWeave(out + length, HardWeave(*prn));
    length += ESCP2_DotControl(out + length, 0, prn->dotSize);
    // The first line prints at the top margin; the page ends 14 mm above the sheet's bottom edge.
    LegacyNotePageCrop(prn, "InitPro5500Header", 0, std::min<long long>(bottom, pageLength) - top);
    length += ESCP2_SetPageLengthEx(out + length, pageLength);
    length += ESCP2_SetPageFormatEx(out + length, static_cast<uint32_t>(top), static_cast<uint32_t>(bottom));
    // At 1440 x 720 and 720 x 360 the horizontal pitch is twice the vertical one; halving restates
    // the width at the vertical pitch, which is also what LfpPaperWidth is given.
    const bool fullWidth = (resX == 360 && resY == 360) || (resX == 720 && resY != 360);
    const uint32_t paperWidth = LfpPaperWidth(fullWidth ? pageWidth : pageWidth >> 1, prn->mediaWidth, resY);
    length += ESCP2_SetPaperDimensionEx(out + length, paperWidth, pageLength);
    uint8_t steps[4];
    RasterResolution(*prn, steps);
    Escp2Writer w(out + length);
    w.BeginParen('D').Bytes(steps, 4).End();
    length += w.Length();

    // Must be set before the send, which is handed only the driver and the block.
    block->commandLength = length;
    return LfpSendCommandHeader(prn, block);
}

int ESCP2_Pro5500_PrintMW(CVodraPrn* prn) {
    if (!prn) return -1;
    if (ESCP2_PrintCMYKcmLFP(prn) != 0) return -5;
    // Counted only after the transfer succeeded; a failed line returns -5 and leaves the count
    // alone.
    LegacyIntern(prn)->linesStored += 1;
    return 0;
}

int ClosePagePro5500(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    LfpClosePage(prn, block, &ESCP2_RemoteEndPro5500);
    return 0;
}
