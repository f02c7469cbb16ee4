/*
 * Opens and closes a print job for the legacy printer families and owns the state block that hangs
 * on the driver in between. The open checks the raster's channels, allocates the block, sets up
 * the halftoner, installs the family's hooks and sends the cancel block, in that order, so a
 * failed set-up can still free the block itself. The close frees the block before it sends the
 * closing tag. Blocks reach the host through one write function, and the margin, cropping and
 * cutting helpers work on the same driver and block. The light-ink query stands apart and does not
 * touch the block.
 */
#include "backend/escp2_legacy/legacy_frame.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "abi/kln_abi.h"
#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "foundation/dynlib.h"
#include "foundation/file_access.h"
#include "foundation/std_str.h"
#include "halftone/core/halftone.h"
#include "halftone/core/lin_proxy.h"
#include "halftone/core/ring_buffer.h"
#include "job/ticket_reading.h"

// The host's own non-zero result is passed back unchanged and may be positive, so callers must
// test for non-zero, not for negative.
int LegacyWriteBlock(CVodraPrn* prn, uint32_t tag, const void* data, int length) {
    if (!prn || !prn->pfnWritePrnData) return -1;
    if (length < 0 || (length > 0 && !data)) return -1;
    const int result = prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(tag), data, length);
    if (tag != SPLTAG_DATA) {
        const char* name = SplTagName(tag);
        prn->Log(3000, "WritePrnData::%s", name ? name : "?");
    }
    if (result != 0) prn->Log(0, "WritePrnData: the host refused a block (%d)", result);
    return result;
}

int LegacyWriteEndBlock(CVodraPrn* prn, uint32_t tag, LegacyEndBuilder build) {
    if (!prn || !build) return -1;
    uint8_t buffer[kLegacyCancelBufferBytes] = {};
    const int length = build(buffer);
    // A count of 0 is accepted and sends the tag with an empty block.
    if (length < 0 || length > kLegacyCancelBufferBytes) return -1;
    return LegacyWriteBlock(prn, tag, buffer, length);
}

LEGACY_INTERN* LegacyAllocIntern(CVodraPrn* prn) {
    // An occupied pIntern is refused, not reused: overwriting the pointer would lose the block it
    // holds. Job open then fails just as it does when memory is short.
    if (!prn || prn->pIntern) return nullptr;
    auto* block = new (std::nothrow) LEGACY_INTERN{};
    prn->pIntern = block;
    return block;
}

// May run again on a block already emptied, because free accepts null and each pointer is cleared
// at once; job close relies on this after a close page. The ring's slot table is not touched and
// still holds the old addresses, so the ring needs RING_OP_INIT over new storage before its next
// use.
void LegacyFreePageBuffers(LEGACY_INTERN* block) {
    if (!block) return;
    for (uint8_t*& store : block->pLineStore) {
        std::free(store);
        store = nullptr;
    }
    for (uint8_t** slot : {&block->pZeroRow, &block->pPassBuffer, &block->pTrimBuffer, &block->pRleBuffer,
                           &block->pCommandBuffer}) {
        std::free(*slot);
        *slot = nullptr;
    }
    block->rleBytes = block->commandBytes = block->zeroRowBytes = 0;
    block->commandLength = 0;
}

void LegacyReleaseIntern(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return;
    LegacyFreePageBuffers(block);
    // The delete also destroys pLineRing, which the page-buffer free leaves alone.
    delete block;
    prn->pIntern = nullptr;
}

bool LegacyAllocPageBuffer(uint8_t** slot, size_t bytes) {
    if (!slot) return false;
    // *slot must be null or come from the C allocator; its old contents are not carried over. A
    // size of 0 asks for 1 byte, because calloc may return null for 0 and that would read as a
    // failure. The size is not recorded here: the caller sets the matching field, such as
    // commandBytes.
    std::free(*slot);
    *slot = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    return *slot != nullptr;
}

void LegacyRefuseResolution(CVodraPrn* prn, const char* format, ...) {
    if (!prn) return;
    char text[200];
    va_list args;
    va_start(args, format);
    // Text beyond 199 characters is cut off. The resolution and model are added afterwards in a
    // separate string, so they survive a long text.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    CStdStr<char> message;
    message.Fmt(
        "%s: Output/Prn/Printer/ResolutionX %d dpi by Output/Prn/Printer/ResolutionY %d dpi cannot be "
        "printed on printer model %d",
        text, prn->printerResX, prn->printerResY, prn->modelID);
    prn->Log(0, "%s", message.c_str());
    ticket_reading::AddJobError(*prn, message.c_str());
}

int LegacyCheckInputChannels(CVodraPrn* prn, const char* openJobName, int fewest, int most) {
    // The halftone routines read the raster's channels a pixel from the host's line: never more
    // than the line holds, and never fewer than the colour mode separates.
    const int hostChannels = prn->outputComponents > 0 ? prn->outputComponents : prn->channelsPerPixel;
    const int channels = prn->channelsPerPixel;
    // Without a component count the host is taken to deliver channelsPerPixel, and the last test
    // then holds by itself. With 4 channels and outputComponents 3 the raster is refused, although
    // its channel count alone would fit.
    if (channels >= fewest && channels <= most && hostChannels >= channels) return 0;
    CStdStr<char> takes;
    if (fewest == most)
        takes.Fmt("%d channels", fewest);
    else if (most == INT_MAX)
        takes.Fmt("%d channels or more", fewest);
    else
        takes.Fmt("%d to %d channels", fewest, most);
    CStdStr<char> message;
    message.Fmt(
        "%s: a raster of %d channels (%d components a pixel) cannot be printed in color mode %d, which takes "
        "%s",
        openJobName, channels, hostChannels, prn->colorMode, takes.c_str());
    prn->Log(0, "%s", message.c_str());
    ticket_reading::AddJobError(*prn, message.c_str());
    return -3;
}

int LegacyOpenJob(CVodraPrn* prn, const LegacyFamily& family, PrnHook writeCancel) {
    if (!prn) return -1;
    prn->Log(3000, "%s...", family.openJobName);
    if (const int refused =
            LegacyCheckInputChannels(prn, family.openJobName, kLegacyInputChannels, kLegacyInputChannels);
        refused != 0)
        return refused;
    if (!LegacyAllocIntern(prn)) {
        prn->Log(0, "%s: no memory for the job's state", family.openJobName);
        return -1;
    }
    // Needs the block, whose margins it rewrites, and comes before the halftoner set-up so that
    // this runs with the adjusted printWidth and printHeight.
    if (family.adjustMarginsAtOpen) AdjustMargins(prn);

    // A family without a set-up routine counts as failed with -1; zero and positive codes both
    // count as success.
    const int setup = family.initHalftone ? family.initHalftone(prn) : -1;
    if (setup < 0) {
        // No close-job hook is installed yet: the block would be left to nobody.
        LegacyReleaseIntern(prn);
        if (!family.setupFailureFormat) return -2;
        prn->Log(0, family.setupFailureFormat, setup);
        return setup;
    }

    // Installed only after the set-up succeeded, since the hooks would otherwise outlive the block
    // freed above. A null entry leaves the driver's present hook in place.
    if (family.openPage) prn->pfnOpenPage = family.openPage;
    if (family.print) prn->pfnPrint = family.print;
    if (family.closePage) prn->pfnClosePage = family.closePage;
    if (family.closeJob) prn->pfnCloseJob = family.closeJob;

    const int written =
        writeCancel ? writeCancel(prn) : LegacyWriteEndBlock(prn, SPLTAG_CANCEL, family.cancelBlock);
    // On this failure the block stays in pIntern and the hooks stay installed. A positive host
    // code becomes -1, so that the open reports failures as negative values.
    if (written != 0) {
        prn->Log(0, "%s: the cancel block could not be written (%d)", family.openJobName, written);
        return written < 0 ? written : -1;
    }
    prn->Log(2000, "%s: success", family.openJobName);
    return 0;
}

int LegacyCloseJob(CVodraPrn* prn, const char* closeJobName) {
    if (!prn) return -1;
    // The block goes first and the result of the closing write is ignored, so the state is freed
    // even when the host refuses the write.
    LegacyReleaseIntern(prn);
    LegacyWriteBlock(prn, SPLTAG_CLOSE_JOB, nullptr, 0);
    prn->Log(2000, "%s: success", closeJobName);
    return 0;
}

int LegacyColoursSent(int familyColours, int halftonePlanes) {
    // The cap applies to the planes only: 4 colours with 6 planes give 6, and 7 colours with 12
    // planes give 8.
    const int planes = halftonePlanes > 8 ? 8 : halftonePlanes;
    return planes > familyColours ? planes : familyColours;
}

LegacyHardwareMargins LegacyHardwareMarginsOf(int resX, int resY) {
    // 3 mm and 14 mm in pixels per dot per inch.
    const double mm3 = 0.11811023622047244;
    const double mm14 = 0.5511811023622047;
    LegacyHardwareMargins m{};
    // Adding 0.5 before the cast rounds to the nearest pixel: at 360 dpi 3 mm is 42.52 and gives
    // 43, and 14 mm is 198.43 and gives 198.
    m.left = m.right = static_cast<int>(resX * mm3 + 0.5);
    m.top = static_cast<int>(resY * mm3 + 0.5);
    m.bottom = static_cast<int>(resY * mm14 + 0.5);
    return m;
}

void LegacyNotePageCrop(CVodraPrn* prn, const char* who, long long imageStart, long long pageEnd) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block || prn->printerResY <= 0) return;
    const long long height = std::max(prn->printHeight, 0);
    // Negative positions count as 0, and the loss cannot exceed the image itself. An image of 1000
    // lines starting at 50 with a page end of 900 loses 50 + 1000 - 900 = 150 lines; starting at
    // 2000 it loses 1000, not 2100.
    const long long lost = std::min(std::max(imageStart, 0LL) + height - std::max(pageEnd, 0LL), height);
    if (lost <= 0 || block->bPageCropReported) return;
    block->bPageCropReported = 1;
    const double mmPerLine = 25.4 / prn->printerResY;
    prn->Log(0,
             "%s: the image's last %.2f mm (%lld of %lld lines) lie below the end of the page the printer "
             "takes on this paper, %.2f mm below its top margin, and are not printed "
             "(Output/Prn/Media/Margin/Bottom %.2f mm)",
             who, static_cast<double>(lost) * mmPerLine, lost, height,
             static_cast<double>(std::max(pageEnd, 0LL)) * mmPerLine, prn->marginBottomMM);
    ticket_reading::AddMessage(*prn, prn->jobHandle, ticket_reading::kInfoMessageKey,
                               "Image cropped by output device");
}

// The block's margins are input and output at once, and printWidth and printHeight grow by the net
// values, so a second call without fresh values would apply the change twice.
void AdjustMargins(CVodraPrn* prn) {
    if (!prn) return;
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (prn->imagePosMode == 0) {
        if (block) {
            block->leftMarginDots = 0;
            block->topMarginLines = 0;
        }
        return;
    }
    const LegacyHardwareMargins hw = LegacyHardwareMarginsOf(prn->printerResX, prn->printerResY);
    prn->Log(3000, "AdjustMargins: Hardware Margins (pixel)");
    prn->Log(3000, "AdjustMargins: Left   = %d\n", hw.left);
    prn->Log(3000, "AdjustMargins: Right  = %d\n", hw.right);
    prn->Log(3000, "AdjustMargins: Top    = %d\n", hw.top);
    prn->Log(3000, "AdjustMargins: Bottom = %d\n", hw.bottom);
    if (!block) return;

    if (block->leftMarginDots > 0) {
        int net;
        if (prn->imagePosMode == 1) {
            // The printed width plus the left hardware margin, rounded down to whole bytes of
            // dots, is taken from the medium's width.
            const int media = static_cast<int>(prn->mediaWidth / 254.0 * prn->printerResX + 0.5);
            // The added 7 and the mask bring the sum to a multiple of 8. With mediaWidth 2100 at
            // 360 dpi the medium is 2976 dots; a printWidth of 2800 plus the margin of 43 becomes
            // 2848, which leaves 128.
            net = media - ((prn->printWidth + 7 + hw.left) & ~7);
        } else {
            // Half the requested margin less the hardware margin: 400 dots at 360 dpi give 200 -
            // 43 = 157.
            net = block->leftMarginDots / 2 - hw.left;
        }
        // A negative shift would make printWidth smaller, so it becomes 0.
        if (net < 0) net = 0;
        block->leftMarginDots = net;
        prn->Log(3000, "AdjustMargins: Left Margin          = %d", net);
        prn->printWidth += net;
    }
    if (block->topMarginLines != 0) {
        const int half = block->topMarginLines / 2;
        // Half the request must reach both the top and the bottom hardware margin, or nothing is
        // kept. At 360 dpi (43 and 198 lines) a request of 600 gives 300 - 43 = 257, while 300
        // gives 150, below 198, and so 0.
        const int net = (half < hw.top || half < hw.bottom) ? 0 : half - hw.top;
        block->topMarginLines = net;
        prn->Log(3000, "AdjustMargins: Top Margin = %d", net);
        prn->printHeight += net;
    }
}

void ESCP2_SetCuttingMethod(CVodraPrn* prn, int* position) {
    if (!prn || !position) return;
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block || !block->pCommandBuffer) return;
    // For a listed model with another cutting method both values stay 0, and the two commands are
    // still written.
    uint8_t a = 0, b = 0;
    const int model = prn->modelID;
    if (model >= 131 && model <= 133) {
        if (prn->cuttingMethod == 1) {
            a = 0x02;
            b = 0x49;
        } else if (prn->cuttingMethod == 2) {
            a = 0x06;
            b = 0x49;
        }
    } else if (model >= 160 && model <= 163) {
        if (prn->cuttingMethod == 1 || prn->cuttingMethod == 2) {
            a = 0x20;
            b = 0x41;
        }
    } else {
        return;
    }
    const size_t at = static_cast<size_t>(block->commandLength) + static_cast<size_t>(*position);
    // Each command takes 7 bytes: two letters, a two-byte length and three parameters. If the 14
    // do not fit, nothing is written and *position stays. With commandLength 100 and *position 20
    // the bytes land at 120 to 133 and *position becomes 34; commandLength itself is not changed.
    if (at + 14 > block->commandBytes) return;
    Escp2Writer w(block->pCommandBuffer + at);
    w.Remote("SN", {0x00, 0x80, a}).Remote("SN", {0x00, 0x81, b});
    *position += w.Length();
}

int MetaPatch(CVodraPrn* prn) {
    if (!prn) return -1;
    // The library opens the file by its path, blocking and able to take a terminal: a FIFO, a
    // device or a terminal planted under the name never reaches it (the tables' read refuses
    // the job with the reason).
    if (file_access::FileStatus status; !file_access::MayHandToLibrary(prn->linearizationPath, status))
        return -5;
    void* library = LoadCompanionLibrary(prn->applicationFolder, kKLNLibraryName);
    if (!library) return -2;
    int result = 0;
    auto getInterface = reinterpret_cast<GetKLNInterfaceFn>(GetProcAddress(library, kKLNEntryName));
    if (!getInterface) {
        result = -3;
    } else {
        KLNInterface* table = getInterface();
        // A null interface, or one without MetaPatch, leaves result at 0, the same answer as no
        // limit.
        if (table && table->MetaPatch) {
            void* record = nullptr;
            void* handle = nullptr;
            if (table->MetaPatch(prn->linearizationPath.c_str(), kKLNMetaPatchRequest, &record, &handle) <
                0) {
                result = -4;
            } else {
                // The value is copied out before the handle is released, so the record is not read
                // afterwards. memcpy makes no demand on the alignment of the offset.
                int32_t value = 0;
                if (record)
                    std::memcpy(&value, static_cast<const uint8_t*>(record) + kKLNMetaLimitLightOffset,
                                sizeof value);
                if (table->ReleaseMetaPatch) table->ReleaseMetaPatch(handle);
                result = value == kKLNMetaLimitLightValue ? 1 : 0;
            }
        }
    }
    // Unloaded on every path: a query that failed has no reason to keep the library.
    FreeLibrary(library);
    return result;
}
