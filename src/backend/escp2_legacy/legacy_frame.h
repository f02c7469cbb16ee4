// The frame shared by the nine legacy ESC/P2 families (Stylus Color 3000, Stylus Photo 2100/2200
// and R2400, Stylus Pro 4000/4800, 5000, 5500, 7000-9500, 7600/9600, 10000/10600).
//
// Each family is a group of plain functions over the job driver. The frame gives them:
//   - LEGACY_INTERN, the one state-block layout every family hangs on CVodraPrn::pIntern;
//   - LegacyOpenJob, the common job open (block, halftoner set-up, hooks, cancel block), driven
//     by a family's const LegacyFamily table;
//   - LegacyWriteBlock, the one place where the families hand blocks to the host's callback;
//   - LegacyCloseJob, the common job close (block freed, empty SPLTAG_CLOSE_JOB);
//   - page-buffer helpers, AdjustMargins, ESCP2_SetCuttingMethod and MetaPatch (the
//     linearization library's light-ink query of the 4000/4800 and 7600/9600 families).
//
// Ownership: LegacyOpenJob allocates the block and stores it in pIntern; the family's close-job
// hook (through LegacyCloseJob) frees it and clears pIntern. A job open that fails frees the
// block itself, so that nothing is left behind when no close-job hook was installed. The page
// buffers inside the block are allocated with LegacyAllocPageBuffer by the open-page hook and
// freed by LegacyFreePageBuffers (close page, and again at job close for a page that never
// closed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "backend/escp2_legacy/microweave.h"
#include "job/vodra_prn.h"

class CRingBuffer;

// Kept job and user names of the Stylus Pro 4000/4800 header (characters, without terminator).
inline constexpr int kLegacyJobNameChars = 126;
inline constexpr int kLegacyUserNameChars = 62;

// Size of the local buffer in which a family builds its cancel block at job open.
inline constexpr int kLegacyCancelBufferBytes = 512;

// The private block of a legacy family (zeroed at allocation). Shared fields in the frame's
// order; the page buffers are C-allocated and owned by the block.
struct LEGACY_INTERN {
    int16_t horzStart;        // absolute horizontal start before each colour (0: not sent)
    int verticalPosition;     // vertical position of the next pass / the first line
    int bitsPerDot;           // 1 or 2, bits per dot of the halftoned planes
    int ringBytes;            // bytes of one colour's ring storage
    int linesStored;          // lines handed to the print hook in the page
    int passCount;            // passes, or lines of the line-by-line families, sent in the page
    int bLowVertRes;          // Stylus Color 3000: vertical resolution 360 or 720
    uint8_t* pLineStore[7];   // ring storage per colour
    uint8_t* pZeroRow;        // one row of zero bytes
    uint8_t* pPassBuffer;     // rows of one microweave pass
    uint8_t* pTrimBuffer;     // Stylus Photo 2100/2200: pass rows cut to their used width
    int colourCount;          // colours sent (held in the ring)
    int bFlushPage;           // set by the close-page hook before its last print-hook call
    uint8_t* pRleBuffer;      // output of EncodeRLE
    int rowBytes;             // bytes of one row of the pass buffer
    RINGBUFFER ring;          // the microweave ring
    int ringLines;            // lines held per colour by the page ring (Stylus Photo families)
    uint8_t* pCommandBuffer;  // where headers, packets and raster blocks are built
    int commandLength;        // bytes used in pCommandBuffer
    int lineBytes;            // the job driver's planeLineBytes at page open
    PrnHook pfnWeave;         // weave routine of the page
    // Stylus Pro 4000/4800: names of the remote packet, zero-terminated.
    char jobName[kLegacyJobNameChars + 1];
    char userName[kLegacyUserNameChars + 1];
    int topMarginLines;  // blank lines to push before the first raster line
    int leftMarginDots;  // dots by which each plane line is shifted right
    int bFlushPending;   // the next print-hook call first pushes topMarginLines
    int bFlushing;       // set while those blank lines are pushed
    int bBannerMode;     // Stylus Color 3000 banner pages
    // Stylus Photo R2400 page ring.
    std::unique_ptr<CRingBuffer> pLineRing;
    // Sizes of the page buffers as allocated, for the bounds checks of the writers.
    size_t rleBytes;      // pRleBuffer
    size_t commandBytes;  // pCommandBuffer
    size_t zeroRowBytes;  // pZeroRow
    // The job's log and ticket were told that its page cannot hold all of the image.
    int bPageCropReported;
};

// The family's block, or null.
inline LEGACY_INTERN* LegacyIntern(CVodraPrn* prn) {
    return prn ? static_cast<LEGACY_INTERN*>(prn->pIntern) : nullptr;
}

// Builder of a family's remote-end block (cancel and page end): writes at most
// kLegacyCancelBufferBytes bytes at buffer and returns the count, -1 for a null buffer.
using LegacyEndBuilder = int (*)(void* buffer);

// What a family's job open does, as data (one static const row per family).
struct LegacyFamily {
    const char* openJobName;   // "OpenJobPro4000": logs "%s..." and "%s: success"
    bool adjustMarginsAtOpen;  // the 5000, 5500 and 7000-9500 families
    int (*initHalftone)(CVodraPrn*);
    // Set-up failure: with a message ("...returns error code %d!") the set-up's code is logged at
    // level 0 and returned; without one the open returns -2.
    const char* setupFailureFormat;
    // Hooks installed at job open (null: installed later by the open-page hook, or none).
    PrnHook openPage;
    PrnHook print;
    PrnHook closePage;
    PrnHook closeJob;
    LegacyEndBuilder cancelBlock;  // handed to the host with SPLTAG_CANCEL
};

// Writes one block through the host's callback. For every tag but SPLTAG_DATA logs
// "WritePrnData::<tag name>" at level 3000. Returns the callback's result (0 for success), -1
// without a callback, or when the length is negative or data is null with a positive length.
int LegacyWriteBlock(CVodraPrn* prn, uint32_t tag, const void* data, int length);

// Builds a remote-end block with `build` in a zeroed local buffer and writes it with `tag`.
// 0, -1 when the builder refuses, or the write's failure.
int LegacyWriteEndBlock(CVodraPrn* prn, uint32_t tag, LegacyEndBuilder build);

// Refuses the job's resolution: logs the printf-formed text at level 0 followed by the ticket's
// resolution keys and values, and sets the same as the ticket's error message.
void LegacyRefuseResolution(CVodraPrn* prn, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Channels a pixel of the raster the legacy colour modes take (CMYK).
inline constexpr int kLegacyInputChannels = 4;

// 0 when the raster has fewest to most channels a pixel and the host's line holds that many;
// else -3, logged at level 0 and shown to the user, naming both counts.
int LegacyCheckInputChannels(CVodraPrn* prn, const char* openJobName, int fewest, int most);

// The common job open: -1 for a null driver or when the block cannot be allocated; -3 (logged
// and shown to the user) when the raster's channels are not the CMYK the colour modes take, or
// the host's line holds fewer channels a pixel; the
// set-up's code (or -2) when the halftoner set-up fails, after the block was freed again and
// pIntern cleared; the write failure of the cancel block; else 0. `writeCancel`, when given,
// hands over the cancel block in place of the family's builder (a family that logs its own).
int LegacyOpenJob(CVodraPrn* prn, const LegacyFamily& family, PrnHook writeCancel = nullptr);

// The common job close: frees the block and every page buffer still in it, clears pIntern,
// writes an empty SPLTAG_CLOSE_JOB block and logs "<name>: success". 0.
int LegacyCloseJob(CVodraPrn* prn, const char* closeJobName);

// Allocates the block (zeroed) into pIntern, replacing nothing: null when pIntern is already set
// or memory is short. LegacyReleaseIntern frees it with its page buffers and clears pIntern.
LEGACY_INTERN* LegacyAllocIntern(CVodraPrn* prn);
void LegacyReleaseIntern(CVodraPrn* prn);

// Allocates `bytes` zeroed bytes (at least 1) into *slot, freeing what was there. False when
// memory is short (*slot is then null).
bool LegacyAllocPageBuffer(uint8_t** slot, size_t bytes);
// Frees every page buffer of the block and clears the pointers and sizes.
void LegacyFreePageBuffers(LEGACY_INTERN* block);

// Colours a line-by-line family sends: its own count, raised to the planes the halftoner writes
// (at most eight), so that no halftoned plane is dropped.
int LegacyColoursSent(int familyColours, int halftonePlanes);

// The page a header declares holds the image's lines from `imageStart` lines below its top
// margin down to `pageEnd` (both counted from the top margin of ESC ( c): the image's first line,
// and the least of the bottom margin and the page length. When the image's last lines lie below
// the page's end the printer drops them; the first page of the block's life that does so (of the
// job; of the page for the Stylus Color 3000, whose block lives for one page) logs at level 0,
// under `who`, how many lines are lost, and adds the crop message "Image cropped by output device"
// to the job's Process/InfoMessage. The page still prints.
void LegacyNotePageCrop(CVodraPrn* prn, const char* who, long long imageStart, long long pageEnd);

// Turns the block's requested margins into net ones (see the families' page opens): with
// imagePosMode 0 clears leftMarginDots and topMarginLines; else logs the hardware margins and
// adjusts printWidth / printHeight by the net margins. Without a block only the logs.
void AdjustMargins(CVodraPrn* prn);

// Hardware margins in printer pixels (3 mm left, right, top; 14 mm bottom).
struct LegacyHardwareMargins {
    int left, right, top, bottom;
};
LegacyHardwareMargins LegacyHardwareMarginsOf(int resX, int resY);

// Appends the two cutting-method commands ("SN" 03 00 00 80 a, "SN" 03 00 00 81 b) at
// pCommandBuffer + commandLength + *position and advances *position by 14, for models 131-133
// and 160-163; other models get nothing. Needs the block with its command buffer.
void ESCP2_SetCuttingMethod(CVodraPrn* prn, int* position);

// Asks the linearization library ("kln.dll", looked up from the application folder) whether the
// job's linearization wants limited light inks: 1 yes, 0 no (also when the library has no such
// entry), -1 without driver, -2 library not loaded, -3 no "GetKLNInterface", -4 the query
// failed, -5 the file is not one to hand to the library (a FIFO, a device, a terminal, a
// folder; the library is not loaded). The library is unloaded on every path.
int MetaPatch(CVodraPrn* prn);
