/*
 * Drives one family of large-format ESC/P2 printers, with model 131 as the base case, a CMYK group
 * (132, 160, 162) and an eight-colour group (133, 161, 163). LegacyOpenJob receives a table of the
 * hooks defined here. The halftone set-up turns the job's colour mode, setting and resolution into
 * one mode number. Opening a page then sizes the buffers and sends a header with the remote-mode
 * packet inside it, the print hook sends the lines, and closing the page sends the end sequence.
 * The steps share the CVodraPrn job, whose fields several of them rewrite, and the LEGACY_INTERN
 * block with its buffers and commandLength.
 */
#include "backend/escp2_legacy/pro4000.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro_lfp_common.h"
#include "backend/escp2_legacy/rle.h"
#include "backend/escp2_legacy/single_line.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/vodra_prn.h"

namespace {

// The fourth entry is a format string whose %d takes the code returned by the halftone set-up. The
// last entry is the same end sequence that ClosePagePro4000 writes after each page.
constexpr LegacyFamily kPro4000Family = {
    "OpenJobPro4000",     false,
    &InitHalftonePro4000, "OpenJobPro4000: InitHalftonePro4000 returns error code %d!",
    &OpenPagePro4000,     &EpsonPro4xxxPrint,
    &ClosePagePro4000,    &CloseJobPro4000,
    &ESCP2_RemoteEnd4000,
};

// Values of mediaSource. -1 means not set, and the packet then carries no paper-path command.
constexpr int kRoll = 9;
constexpr int kManual = 13;
constexpr int kTray1 = 1;

// Halftone settings after normalisation.
constexpr int kScreening = 6;
// Not job input: InitHalftonePro4000 writes 19 or 20 over the job's setting, and the mode
// functions compare against these values only.
constexpr int kSE = 19;
constexpr int kSE2 = 20;

// These models send eight colours where the others send seven, and take their modes from
// InitHalftonePro4800.
bool Is4800(int model) {
    return model == 133 || model == 161 || model == 163;
}
// For these models the halftone mode does not depend on the resolution, and the ink byte does not
// come from kInks.
bool Is4000Cmyk(int model) {
    return model == 132 || model == 160 || model == 162;
}
// Tested in OpenPagePro4000 before anything is allocated or sent. The header's dot-control switch
// has a case for each of these four values, so a value added here needs one there too.
bool KnownResX(int x) {
    return x == 360 || x == 720 || x == 1440 || x == 2880;
}
// The unit command has no vertical pitch finer than 1/1440 inch: 2880 lines per inch would land
// eight times too far apart.
bool KnownResY(int y) {
    return y == 360 || y == 720 || y == 1440;
}

// The ink byte of the remote packet and its log text.
struct InkRow {
    // Compared with the job's inkType; the values must stay unique, because the search keeps the
    // last row that matches.
    int inkType;
    uint8_t k;
    const char* text;
};
constexpr InkRow kInks[] = {
    {33, 0x31, "***set to -> CMYcm + photo black + light black"},
    {49, 0x31, "CMYcm + photo black + light black"},
    {65, 0x51, "***set to -> CMYcm + matte black + light black"},
    {66, 0x41, "CMYcm + 2 x matte black"},
    {67, 0x43, "UltraChrome 2xCMYK (Photo)"},
    {81, 0x51, "CMYcm + matte black + light black"},
    {128, 0x80, "CMYcm + 2 x DYE black"},
};

// The field must hold capacity + 1 bytes: with capacity 8 and a ten-character name, eight
// characters are copied and the terminator goes to field[8]. The conditional yields a temporary
// string, which the const reference keeps alive until the function ends.
void CopyName(char* field, int capacity, const std::string& name, const char* fallback) {
    const std::string& text = name.empty() ? std::string(fallback) : name;
    const size_t n = std::min(text.size(), static_cast<size_t>(capacity));
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The mode of model 131; NotSet for a resolution it does not print.
HalftoneMode Mode131(CVodraPrn* prn, CHalftone& h, int setting) {
    // Only the horizontal resolution decides here. Besides returning a mode, the function can
    // change the halftoner's screening fields and the job's metaPatch and inkLimitAll, so it has
    // to run before the halftoner is opened.
    const int x = prn->printerResX;
    if (prn->colorMode == 4) {
        if (setting == kScreening) {
            h.bGrayScreening = 1;
            // At 2880 dpi the level count stays as the halftoner was constructed.
            if (x != 2880) h.screeningDotLevels = 3;
            return x == 360 || x == 720 || x == 1440 || x == 2880 ? HalftoneMode::Screening
                                                                  : HalftoneMode::NotSet;
        }
        switch (x) {
            case 360:
                // A CMYKcm routine for a CMYK job: OpenPagePro4000 has to raise the number of
                // colours sent to match the planes it fills.
                return setting == kSE ? HalftoneMode::SuperEnhVDSCMYKcm1x1
                                      : HalftoneMode::EpsonUltraChromeVDS_CMYK;
            case 720:
            case 1440:
                return setting == kSE ? HalftoneMode::Pro4000_VDS_CMYK
                                      : HalftoneMode::EpsonUltraChromeVDS_CMYK;
            case 2880:
                return setting == kSE ? HalftoneMode::SuperEnhCMYK2x1 : HalftoneMode::EpsonSuperEnh2Fixed;
            default:
                return HalftoneMode::NotSet;
        }
    }
    // CMYKcmk: the screening setting has no mode of its own.
    switch (x) {
        // Anything but kSE takes the second choice, so setting 6 at 360 dpi gives
        // EpsonProxx600VDS_CMYKcmk.
        case 360:
            return setting == kSE ? HalftoneMode::SuperEnhVDSCMYKcmk1x1
                                  : HalftoneMode::EpsonProxx600VDS_CMYKcmk;
        case 720:
            if (setting == kSE) return HalftoneMode::SuperEnhVDSCMYKcmk1x1;
            prn->metaPatch = MetaPatch(prn);
            if (prn->metaPatch > 0) prn->Log(1000, "***MetaPatch");
            return HalftoneMode::EpsonProxx600VDS_CMYKcmk;
        case 1440:
            // Applies to both settings at this resolution and stays in the job after the call;
            // 2880 dpi stores 55 instead.
            prn->inkLimitAll = 90;
            return setting == kSE ? HalftoneMode::SuperEnhVDSCMYKcmk2x1
                                  : HalftoneMode::EpsonProxx600VDS_CMYKcmk;
        case 2880:
            prn->inkLimitAll = 55;
            return setting == kSE ? HalftoneMode::SuperEnhCMYKcmk2x1 : HalftoneMode::EpsonSuperEnh2Fixed;
        default:
            return HalftoneMode::NotSet;
    }
}

}  // namespace

int OpenJobPro4000(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPro4000Family);
}

int CloseJobPro4000(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPro4000");
}

// The writer gets no buffer size, so the caller must provide room for the whole sequence. The form
// feed comes first so that the page is ejected before ESC @ resets the printer. IR and JE answer
// the IR and JS commands of the page header's packet.
int ESCP2_RemoteEnd4000(void* buffer) {
    if (!buffer) return -1;
    Escp2Writer w(static_cast<uint8_t*>(buffer));
    w.Byte(0x0C).Bytes({0x1B, 0x40}).EnterRemote();
    w.Remote("IR", {0x00, 0x00}).Remote("LD", {}).Remote("JE", {0x00});
    w.LeaveRemote();
    return w.Length();
}

// Returns a mode number, or a negative code that the caller recognises by its sign. It opens
// nothing, but it may change the halftoner's fields, and it relies on the caller having set
// bitsPerDot and normalised the setting first.
int InitHalftonePro4800(CVodraPrn* prn, CHalftone* halftone) {
    if (!prn || !halftone) return -1;
    CHalftone& h = *halftone;
    const int x = prn->printerResX;
    const int setting = prn->halftoneSetting;
    // Screening and the CMYK branch below accept every resolution; the table of permitted
    // resolutions is applied later, in OpenPagePro4000.
    if (setting == kScreening) {
        // Two bits per dot can hold three printing levels besides blank. At 1440x1440 the depth is
        // 2 and the count 3; at 2880x1440 the depth is 1 and the count 0.
        h.screeningDotLevels = h.bitsPerDot == 2 ? 3 : 0;
        prn->Log(3000, "InitHalftonePro4800: Halftonemode = Screening ");
        return ModeNumber(HalftoneMode::Screening);
    }
    if (prn->colorMode == 4) {
        if (setting == kSE) {
            prn->Log(3000, "InitHalftonePro4800: Halftonemode = SE/CMYK ");
            return ModeNumber(x == 2880 ? HalftoneMode::SuperEnhCMYK2x1 : HalftoneMode::Pro4000_VDS_CMYK);
        }
        prn->Log(3000, "InitHalftonePro4800: Halftonemode = SE2/CMYK ");
        return ModeNumber(x == 2880 ? HalftoneMode::EpsonSuperEnh2Fixed
                                    : HalftoneMode::EpsonUltraChromeVDS_CMYK);
    }
    if (setting == kSE) {
        switch (x) {
            case 360:
            case 720:
                return ModeNumber(HalftoneMode::SuperEnhVDSCMYKcmkk1x1);
            case 1440:
                // 1440x720 shares the routine of the lower resolutions; 1440 dpi across with any
                // other vertical resolution takes the two-level variant, still stored in two bits
                // per dot.
                if (prn->printerResY == 720) return ModeNumber(HalftoneMode::SuperEnhVDSCMYKcmkk1x1);
                h.screeningLayout = 0;
                h.screeningDotLevels = 2;
                h.bitsPerDot = 2;
                return ModeNumber(HalftoneMode::SuperEnhVDSCMYKcmkk1x1L2);
            case 2880:
                return ModeNumber(HalftoneMode::SuperEnhCMYKcmkk2x1);
            default:
                break;
        }
    } else {
        switch (x) {
            case 360:
            case 720:
                // The caller reads metaPatch after this function returns, to decide on the
                // linearization flag.
                prn->metaPatch = MetaPatch(prn);
                if (prn->metaPatch > 0) prn->Log(1000, "***MetaPatch ( limit light inks )");
                return ModeNumber(HalftoneMode::EpsonVDS_CMYKcmkk);
            case 1440:
                return ModeNumber(HalftoneMode::EpsonVDS_CMYKcmkk);
            case 2880:
                return ModeNumber(HalftoneMode::SuperEnh2FixedCMYKcmkk);
            default:
                break;
        }
    }
    LegacyRefuseResolution(prn, "Invalid resolution ( %d x %d)", prn->printerResX, prn->printerResY);
    return -3;
}

// Returns 0, -1 without a block or when the halftoner does not open, and -3 when no mode fits. On
// success the job owns an opened halftoner and the block knows its dot depth, which the page hooks
// build on.
int InitHalftonePro4000(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    prn->Log(3000, "InitHalftonePro4000...");
    if (prn->colorMode == 4) {
        prn->planeCount = 4;
        prn->Log(3000, "InitHalftonePro4000: Image type = %s", "CMYK");
    } else {
        prn->planeCount = 7;
        prn->Log(3000, "InitHalftonePro4000: Image type = %s",
                 prn->colorMode == 7 ? "CMYKcmk" : "unknown; set to CMYKcmk");
    }
    // A reference, so the job itself is changed: 3 becomes 19, 6 stays, and any other value
    // becomes 20.
    int& setting = prn->halftoneSetting;
    if (setting == 3)
        setting = kSE;
    else if (setting != kScreening)
        setting = kSE2;

    auto halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *halftone;
    // Only 2880x1440 starts with one bit per dot; 2880x720, for example, starts with two. The mode
    // selection below may read or replace this value, so it must be set first.
    h.bitsPerDot = (prn->printerResX == 2880 && prn->printerResY == 1440) ? 1 : 2;
    h.screeningLayout = 0;

    int mode;
    if (Is4800(prn->modelID)) {
        mode = InitHalftonePro4800(prn, &h);
        // Has to follow the call above, which may just have stored a new metaPatch.
        if (prn->metaPatch == 0) h.linearizationFlag = 1;
    } else if (Is4000Cmyk(prn->modelID)) {
        if (setting == kScreening) h.screeningDotLevels = 3;
        mode = ModeNumber(setting == kScreening ? HalftoneMode::Screening
                          : setting == kSE      ? HalftoneMode::Pro4000_VDS_CMYK
                                                : HalftoneMode::EpsonUltraChromeVDS_CMYK);
    } else {
        // Reached by model 131 and by any model number that neither group lists.
        mode = ModeNumber(Mode131(prn, h, setting));
        if (mode < 0)
            LegacyRefuseResolution(prn, "Invalid resolution ( %d x %d)", prn->printerResX, prn->printerResY);
    }
    // The halftoner is still held locally here, so it is destroyed on return and prn->halftone
    // keeps what it had. The plane count and the normalised setting remain changed.
    if (mode < 0) return -3;

    prn->Log(3000, "%s",
             setting == kScreening ? "Halftone Mode: Screening"
             : setting == kSE      ? "Halftone Mode: Super Enhanced"
                                   : "Halftone Mode: Super Enhanced2");
    prn->Log(3000, "Bits per pixel = %d", h.bitsPerDot);
    // Must be stored before OpenJob, which sets the halftoner up for this mode.
    h.halftoneMode = mode;
    // The move hands over the pointer, not the object. If OpenJob then fails, the halftoner stays
    // with the job.
    prn->halftone = std::move(halftone);
    const int opened = prn->halftone->OpenJob(prn);
    // The raster blocks declare the depth the routine actually writes.
    block->bitsPerDot = prn->halftone->bitsPerDot;
    return opened == 0 ? 0 : -1;
}

// Returns 0, -1 without a block, -3 when a buffer cannot be allocated, -7 for a refused
// resolution, or the header's own code. The resolution is tested first, so a refused page leaves
// the job and the block's buffers as they were.
int OpenPagePro4000(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    if (!KnownResX(prn->printerResX) || !KnownResY(prn->printerResY)) {
        // No raster-resolution row exists for it: the page would go out with a wrong pitch.
        LegacyRefuseResolution(prn, "Invalid resolution ( %d x %d)", prn->printerResX, prn->printerResY);
        return -7;
    }
    // AdjustMargins can alter printWidth, and the header needs the altered value for the roll page
    // size. Each exit from here on restores the old one, so that the next page does not adjust a
    // width already adjusted.
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "InitPro4000...");
    AdjustMargins(prn);
    // A negative line length counts as 0, since the cast to size_t would otherwise turn it into a
    // huge allocation.
    const size_t lineBytes = static_cast<size_t>(std::max(prn->planeLineBytes, 0));
    const size_t rleBytes = std::max<size_t>(2 * lineBytes, EncodeRLEBound(lineBytes));
    if (!LegacyAllocPageBuffer(&block->pRleBuffer, rleBytes)) {
        prn->printWidth = keptWidth;
        return -3;
    }
    block->rleBytes = rleBytes;
    if (prn->colorMode == 4 || prn->colorMode == 6 || prn->colorMode == 7)
        block->colourCount = prn->colorMode;
    else
        block->colourCount = 7;
    // Model 133 with colour mode 7 goes from 7 to 8; with mode 4 or 6 it keeps that count. An
    // unknown mode was set to 7 above and so also ends at 8.
    if (Is4800(prn->modelID) && (prn->colorMode == 7 || block->colourCount == 7)) block->colourCount = 8;
    // A CMYKcm routine of a CMYK job (model 131 at 360 dpi) writes light-ink planes: they go
    // out with the line rather than being dropped.
    block->colourCount = LegacyColoursSent(block->colourCount, prn->planeCount);
    // The page header is built in this buffer too, so kPro4000CommandBytes is the floor however
    // short the line is. With 5000-byte lines and eight colours the first term asks for 40000
    // bytes.
    const size_t commandBytes = std::max<size_t>(
        {lineBytes * static_cast<size_t>(block->colourCount), kPro4000CommandBytes, lineBytes + 16});
    if (!LegacyAllocPageBuffer(&block->pCommandBuffer, commandBytes)) {
        prn->printWidth = keptWidth;
        return -3;
    }
    block->commandBytes = commandBytes;
    block->commandLength = 0;
    block->lineBytes = prn->planeLineBytes;
    block->passCount = 0;  // the first line of every page is placed at the page's top

    const int header = InitPro4000Header(prn);
    // A failed header is logged and its code returned, but the page buffers stay in the block.
    if (header != 0) prn->Log(1000, "InitPro4000Header return error code (%d)!", header);
    prn->printWidth = keptWidth;
    block->bFlushPage = 0;
    return header;
}

// The valid flag reports whether the factor was in range. The returned value is sent in either
// case, so it has to be usable even when the flag is false.
int Pro4000FeedAdjustByte(double factor, bool* valid) {
    // The byte of the larger printers: range-tested before the cut, so that a factor far from 1
    // does not wrap into the range.
    return LfpFeedAdjustValue(factor, valid);
}

// Writes at pCommandBuffer + commandLength and returns the packet's length without advancing
// commandLength; the caller adds it. Needs jobName and userName in the block beforehand, and
// returns -1 when fewer than 512 bytes are left. An unknown inkType is replaced in the job.
int ESCP2_RemotePro4000(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block || !block->pCommandBuffer) return -1;
    // Names are bounded, so the packet is well under this.
    constexpr size_t kRemoteMaxBytes = 512;
    if (static_cast<size_t>(block->commandLength) + kRemoteMaxBytes > block->commandBytes) return -1;

    // This switch only writes the log; the path byte itself is chosen at the PP command near the
    // end of the packet.
    switch (prn->mediaSource) {
        case kRoll:
            prn->Log(3000, "\tPaper Path = Roll");
            break;
        case kManual:
            prn->Log(3000, "\tPaper Path = Manual");
            break;
        case kTray1:
            prn->Log(3000, "\tPaper Path = Tray1");
            break;
        default:
            prn->Log(1000, "\tPaper Path = invalid media path; set to Roll");
            break;
    }
    prn->Log(3000, "\tVertical Line   = %s", prn->verticalLine == 4 ? "on" : "off");
    prn->Log(3000, "\tCutting Mode    = %d", prn->cuttingMode);
    prn->Log(3000, "\tVaccumintensity = %d", prn->vacuumPower);
    prn->Log(3000, "\tJob Name        = %s", LogText(block->jobName).c_str());
    prn->Log(3000, "\tUser Name       = %s", LogText(block->userName).c_str());
    prn->Log(3000, "\tNo Margin Mode  = %s", prn->bBorderless ? "ON" : "OFF");
    prn->Log(3000, "\tSave Roll Media = %s", prn->bSaveRollMedia ? "ON" : "OFF");

    Escp2Writer w(block->pCommandBuffer + block->commandLength);
    w.Bytes({0x1B, 0x40}).EnterRemote();
    const size_t jobChars = std::strlen(block->jobName);
    const size_t userChars = std::strlen(block->userName);
    // The names vary in length, so JS and JU are assembled piece by piece. JS ends its name with a
    // zero byte, JU does not.
    w.BeginRemote("JS")
        .Zeros(3)
        .Bytes(reinterpret_cast<const uint8_t*>(block->jobName), jobChars)
        .Byte(0)
        .End();
    w.BeginRemote("JU").Zeros(3).Bytes(reinterpret_cast<const uint8_t*>(block->userName), userChars).End();
    w.Remote("IR", {0x00, 0x01});
    w.Remote("SN", {0x00, 0xB0, static_cast<uint8_t>(prn->mediaTypeID)});
    w.Remote("SN", {0x00, 0x01, 0x00});
    w.Remote("SN", {0x00, 0x08, 0x00});
    // Narrower than the model groups above: on a roll with margins model 133 sends 0x0F, while
    // model 161 of the same group sends 0x00.
    const bool rollFeed =
        prn->modelID >= 131 && prn->modelID <= 133 && prn->mediaSource == kRoll && !prn->bBorderless;
    w.Remote("SN", {0x00, 0x08, static_cast<uint8_t>(rollFeed ? 0x0F : 0x00)});

    // A negative factor means that the printer's own setting applies, and neither adjustment
    // command is sent. 0.0 still counts as a given factor.
    if (prn->paperFeedAdjust >= 0.0) {
        prn->Log(3000, "\tPaperFeedAdjust = %2.6f ", prn->paperFeedAdjust);
        bool valid = true;
        const int f = Pro4000FeedAdjustByte(prn->paperFeedAdjust, &valid);
        if (!valid) {
            // Serves the log only. A factor of 1.0 gives about 101, 1.5 gives about 5101 and 0
            // gives about -9899.
            const double raw = ((1.0 - prn->paperFeedAdjust) * -100.0 + 1.01) * 100.0;
            // Casting a double outside the range of int is undefined, so a huge or infinite factor
            // is shown as INT_MAX.
            const int shown = raw >= INT_MAX ? INT_MAX : raw <= INT_MIN ? INT_MIN : static_cast<int>(raw);
            prn->Log(1000, "\tPaperFeedAdjust =( %d )", shown);
            prn->Log(1000, "\t*** invalid feed adjust value; set no neutral");
        }
        w.Remote("SN", {0x00, 0x0A, 0x01});
        w.Remote("SN", {0x00, 0x04, static_cast<uint8_t>(f)});
        prn->Log(3000, "\tPaperFeedAdjust = ( %d )", f);
    } else {
        prn->Log(3000, "\tPaperFeedAdjust = use printer setting");
    }
    // A negative vacuum setting is sent as 0.
    w.Remote("SN", {0x00, 0x05, static_cast<uint8_t>(prn->vacuumPower < 0 ? 0 : prn->vacuumPower)});

    // Both branches send the SN 09, FP and SN 85 settings, so a page with margins states its zeros
    // explicitly; SN 84 goes out for borderless pages only.
    if (prn->bBorderless) {
        w.Remote("SN", {0x00, 0x09, static_cast<uint8_t>(prn->bSaveRollMedia ? 0x01 : 0x03)});
        w.Remote("FP", {0x00, 0xD5, 0xFF});
        w.Remote("SN", {0x00, 0x85, 0x00});
        w.Remote("SN", {0x00, 0x84, 0x02});
    } else {
        w.Remote("SN", {0x00, 0x09, 0x00});
        w.Remote("FP", {0x00, 0x00, 0x00});
        w.Remote("SN", {0x00, 0x85, 0x00});
    }
    // ESCP2_SetCuttingMethod moves position past what it adds, which the first writer cannot know
    // about. Everything after it must therefore go through the second writer, and the packet's
    // length is position plus that writer's length.
    int position = w.Length();
    ESCP2_SetCuttingMethod(prn, &position);
    Escp2Writer rest(block->pCommandBuffer + block->commandLength + position);
    rest.Remote("DR", {0x00, 0x40, 0x00, 0x00});

    const InkRow* ink = nullptr;
    for (const InkRow& row : kInks)
        if (row.inkType == prn->inkType) ink = &row;
    uint8_t k;
    if (!ink) {
        prn->Log(1000, "\tInk Type = invalid ink type set to CMYcm + photo black + light black");
        // The replacement stays in the job, so the test for 67 below and later pages see 49.
        prn->inkType = 49;
        k = 0x31;
    } else {
        if (ink->inkType == 67)
            prn->Log(3000, "%s", ink->text);
        else
            prn->Log(3000, "\tInk Type = %s", ink->text);
        k = ink->k;
    }
    if (Is4000Cmyk(prn->modelID)) {
        // The row's byte is not used for these models: ink type 33 has 0x31 in the table, but
        // model 160 sends 0x41. With ink type 67 no IK command goes out.
        if (prn->inkType != 67) rest.Remote("IK", {0x00, 0x41});
    } else {
        rest.Remote("IK", {0x00, k});
    }
    // -1 means not set for the vertical line, the cutting mode and the media source; the command
    // is then left out instead of being sent with a default.
    if (prn->verticalLine != -1)
        rest.Remote("EX", {0x00, 0x00, 0x00, 0x00, 0x14, static_cast<uint8_t>(prn->verticalLine)});
    if (prn->cuttingMode != -1) {
        rest.Remote("AC", {0x00, static_cast<uint8_t>(prn->cuttingMode)});
        rest.Remote("AC", {0x00, 0x41});
    }
    if (prn->mediaSource != -1) {
        // Any source other than manual or tray 1 is sent as roll, 0x03.
        const uint8_t p = prn->mediaSource == kManual ? 0x02 : prn->mediaSource == kTray1 ? 0x01 : 0x03;
        rest.Remote("PP", {0x00, p, 0x00});
    }
    rest.Remote("PH", {0x00, 0x80});
    rest.LeaveRemote();
    return position + rest.Length();
}

// Builds the whole header in pCommandBuffer and sends it; returns -1 when it cannot be built,
// otherwise the result of the send. OpenPagePro4000 must have allocated the buffer and adjusted
// printWidth before the call.
int InitPro4000Header(CVodraPrn* prn) {
    if (!prn) return -1;
    LEGACY_INTERN* block = LegacyIntern(prn);
    prn->Log(3000, "InitPro4000Header...");
    // The commands after the remote packet are written without a check of their own, so this one
    // has to cover them: 1024 bytes beyond the filler, of which the packet may take up to 512.
    if (!block || !block->pCommandBuffer ||
        block->commandBytes < static_cast<size_t>(kPro4000FillerBytes) + 1024)
        return -1;
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    if (resX <= 0 || resY <= 0) return -1;

    const bool roll = prn->mediaSource == kRoll;
    if (roll) {
        // A roll has no sheet size, so the page is the printed area plus 6 mm: 3 mm on either side
        // of it. 7200 lines at 720 dpi are 2540 tenths of a millimetre, which gives a mediaHeight
        // of 2600. The result is stored in the job.
        prn->mediaWidth = LfpTenthMM(prn->printWidth, resX) + 60;
        prn->mediaHeight = LfpTenthMM(prn->printHeight, resY) + 60;
        prn->Log(3000, "\tNew Page Size   = %d x %d 10th mm", prn->mediaWidth, prn->mediaHeight);
    }
    const uint32_t width = LfpCeilDots(prn->mediaWidth, resX);
    const uint32_t length = LfpCeilDots(prn->mediaHeight, resY);
    const int top = myround(resY * 30 / 254.0);
    const int bottom = myround((prn->mediaHeight - (roll ? 30 : 140)) * static_cast<double>(resY) / 254.0);

    uint8_t* out = block->pCommandBuffer;
    std::memset(out, 0x11, kPro4000FillerBytes);
    // The filler and the reset must be counted before ESCP2_RemotePro4000 runs, because it starts
    // writing at commandLength.
    block->commandLength = kPro4000FillerBytes;
    block->commandLength += ESCP2_ResetPrinter(out + block->commandLength);

    // The packet reads both names from the block, so they are copied before it is built; an empty
    // name gets the fixed default.
    CopyName(block->jobName, kLegacyJobNameChars, prn->jobName, "QORJOB");
    CopyName(block->userName, kLegacyUserNameChars, prn->userName, "QORUSER");
    const int remote = ESCP2_RemotePro4000(prn);
    if (remote < 0) {
        // Drops the bytes already counted, so that the block does not announce a half-built
        // header.
        block->commandLength = 0;
        return -1;
    }
    block->commandLength += remote;

    // From here the offset is kept in n; commandLength is brought up to date only just before the
    // send.
    int n = block->commandLength;
    n += ESCP2_SetGraphicsMode(out + n);
    n += ESCP2_Pro7696SetUnits(out + n, resX, resY);
    if (resX == 1440 && resY == 1440) {
        // Overrides the job's choice and stays in the job. It has to precede the direction command
        // below, which reads the field.
        prn->printDirection = 1;
        prn->Log(3000, "\tSet print direction to uni directional for 1440x1440 dpi");
    }
    prn->Log(3000, "\tPrint Direction = %s", prn->printDirection == 1 ? "Unidirectional" : "Bidirectional");
    n += ESCP2_SetPrintDirection(out + n, prn->printDirection);
    n += ESCP2_SelectMono_Color_Mode(out + n, 2);
    const uint32_t pageLength =
        static_cast<uint32_t>(prn->mediaHeight * static_cast<double>(resY) / 254.0 + 0.5);
    n += ESCP2_SetPageLengthEx(out + n, pageLength);
    // The top margin is rounded down to an even line: 30 tenths at 360 dpi give 43, sent as 42,
    // and at 720 dpi 85, sent as 84.
    n += ESCP2_SetPageFormatEx(out + n, static_cast<uint32_t>(top) & ~1u, static_cast<uint32_t>(bottom));
    // Lines go out from the top margin on; a cut sheet's page ends 14 mm above its bottom edge,
    // whatever margin the ticket leaves there.
    LegacyNotePageCrop(prn, "InitPro4000Header", 0,
                       std::min<long long>(bottom, pageLength) - (static_cast<long long>(top) & ~1LL));
    const uint32_t paperWidth = LfpPaperWidth(resX > resY   ? width / 2
                                              : resX < resY ? width * 2
                                                            : width,
                                              prn->mediaWidth, resY);
    n += ESCP2_SetPaperDimensionEx(out + n, paperWidth, length);

    // Quality 2 counts only at 1440 dpi across with a lower vertical resolution; at 2880x1440 it
    // still gives normal weaving.
    const bool super = resX == 1440 && resY != 1440 && prn->printQuality == 2;
    prn->Log(3000, "\tPrint Quality = %s", super ? "super" : "normal");
    n += ESCP2_SetMicroWeavingNew(out + n, super ? 6 : 1, 0);

    // -1 stands for no dot command, which is the outcome for a horizontal resolution the switch
    // does not list.
    int dot = -1;
    const char* dotText = "";
    switch (resX) {
        case 360:
            dot = 0x11;
            dotText = "variable VSD1";
            break;
        case 720:
            // The CMYK models use 0x10 at 720 dpi whatever the vertical resolution; the others
            // change to 0x11 at 720x360.
            if (Is4000Cmyk(prn->modelID)) {
                dot = 0x10;
                dotText = "variable ( VDS2)";
            } else {
                dot = resY == 360 ? 0x11 : 0x10;
                dotText = resY == 360 ? "variable VSD1" : "variable VSD2";
            }
            break;
        case 1440:
            dot = 0x12;
            dotText = "variable VSD3";
            break;
        case 2880:
            dot = 0x05;
            dotText = "ultra micro dot";
            break;
        default:
            break;
    }
    if (dot >= 0) {
        prn->Log(3000, "\tDot Control = %s", dotText);
        n += ESCP2_Pro7696DotControl(out + n, dot);
    }
    n += ESCP2_SetRasterResPro9676(out + n, resX, resY);
    // Must be stored before the send, which receives only the job and the block and so takes the
    // length from there.
    block->commandLength = n;
    return LfpSendCommandHeader(prn, block);
}

// Any failure of the shared line printing is reported as -5, whatever its own code was.
int EpsonPro4xxxPrint(CVodraPrn* prn) {
    if (!prn) return -1;
    return ESCP2_PrintCMYKcmLFP(prn) != 0 ? -5 : 0;
}

// The end sequence goes out while the page buffers still exist, and they are freed last; the next
// OpenPagePro4000 allocates them again and clears bFlushPage. Returns -1 only without a block.
int ClosePagePro4000(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return -1;
    block->bFlushPage = 1;
    LegacyWriteEndBlock(prn, SPLTAG_CLOSE_PAGE, &ESCP2_RemoteEnd4000);
    LegacyFreePageBuffers(block);
    return 0;
}
