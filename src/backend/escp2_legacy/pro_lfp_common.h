// Small pieces shared by the Stylus Pro 4000/4800, 5500, 7000-9500, 7600/9600 and 10000/10600
// back-ends, which all send their lines through the single-line transfer (single_line.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/legacy_frame.h"

// Smallest command buffer of these families: room for every header command and remote packet
// (the longest is 83 bytes) whatever the page width.
inline constexpr size_t kLfpMinCommandBytes = 512;

// Allocates the page's pRleBuffer (twice the plane line, never below the encoder's worst case)
// and pCommandBuffer (max(2 x plane line + 16, minCommandBytes): a raw ESC i block needs the
// plane line plus 10 bytes), zeroed, and records their sizes. False when memory is short; what
// was allocated stays in the block for the close-page hook to free.
bool LfpAllocPageBuffers(LEGACY_INTERN* block, int planeLineBytes, size_t minCommandBytes,
                         bool* rleFailed = nullptr);

// A page header collected as one byte string; each builder of escp2_commands.h appends through
// a scratch buffer of the longest command.
class LfpHeader {
public:
    template <class Build>
    LfpHeader& Add(Build build) {
        uint8_t scratch[kEscp2MaxCommandBytes + 8] = {};
        const int n = build(scratch);
        if (n > 0) bytes_.insert(bytes_.end(), scratch, scratch + n);
        return *this;
    }
    LfpHeader& Append(const uint8_t* data, size_t count) {
        if (data && count) bytes_.insert(bytes_.end(), data, data + count);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The start of a page open: clears linesStored and passCount, allocates the page buffers
// (LfpAllocPageBuffers) and records the job driver's planeLineBytes in lineBytes. False when
// memory is short.
bool LfpStartPage(CVodraPrn* prn, LEGACY_INTERN* block, size_t minCommandBytes);

// The end of a page open whose header went out: installs the page's print and close-page hooks,
// puts back the printWidth kept at the start and clears bFlushPage.
void LfpFinishPageOpen(CVodraPrn* prn, LEGACY_INTERN* block, PrnHook print, PrnHook closePage, int keptWidth);

// Sends a page header collected in an LfpHeader with SPLTAG_OPEN_PAGE: 0, or -1 when the host
// refused it.
int LfpSendHeader(CVodraPrn* prn, const LfpHeader& header);

// Sends the page header built in the block's command buffer (commandLength bytes) with
// SPLTAG_OPEN_PAGE, then clears those bytes and commandLength; with send false only clears.
// The write's result, -1 when nothing was sent.
int LfpSendCommandHeader(CVodraPrn* prn, LEGACY_INTERN* block, bool send = true);

// ceil(tenthMM x dpi / 254): a length in 1/10 mm in printer dots (0 for negative lengths,
// UINT32_MAX for lengths beyond the 32-bit range).
uint32_t LfpCeilDots(int tenthMM, int dpi);
// (int)(dots x 254 / dpi + 0.5): printer dots in 1/10 mm (0 for a zero resolution; held to the
// int range).
int LfpTenthMM(int dots, int dpi);
// The width of ESC ( S, which the printer reads in the page unit, one printer line (1/resY
// inch). The families scale their x-dot width by 2 or 1/2 for it; at a ratio of 4, or without
// scaling, that declares a fraction of the paper and the printer would cut the raster off there.
// `declared` stays unless it falls short of the paper by more than the rounding of a halving.
uint32_t LfpPaperWidth(uint32_t declared, int mediaWidthTenthMM, int resY);

// The feed-adjust byte of the remote packets: trunc(((1 - factor) x -100 + 1.01) x 100), 101 for
// a factor of 1.0, one step per 0.01 percent. The value is range-tested as computed, before it
// is cut to a byte: anything outside 1..201 is invalid (*raw gets the computed value, clamped to
// the int range) and the neutral 101 is returned with *valid false.
int LfpFeedAdjustValue(double factor, bool* valid, long long* raw = nullptr);

// The optional tail of the 7600/9600 and 10000/10600 remote packets, each part left out when its
// ticket value is -1 (as a 16-bit number): "EX" with the vertical line, "AC" with the cutting
// mode followed by "AC" with `cutFollowUp`, "PP" roll (mediaSource 9) or sheet.
void LfpRemoteOptions(Escp2Writer& w, const CVodraPrn& prn, uint8_t cutFollowUp);

// The plane count of a CMYK (colorMode 4) or CMYKcm (6) family: 4 or 6, any other mode taken as
// CMYKcm. Logs "<logName>: Image type = ..." at level 3000, an unknown mode at unknownLevel.
void LfpChooseCmykOrCmykcm(CVodraPrn* prn, const char* logName, unsigned unknownLevel);

// The 24-byte page end and cancel sequence of the 5500, 7000-9500 and 10000/10600: FF, reset,
// remote mode with "LD", leave remote mode. 24, or -1 for a null buffer.
int LfpPageEnd(void* buffer);

// Ends a page whose block is known: sets bFlushPage, writes the page end built by `pageEnd`
// with SPLTAG_CLOSE_PAGE, counts it in linesStored and frees the page buffers.
void LfpClosePage(CVodraPrn* prn, LEGACY_INTERN* block, LegacyEndBuilder pageEnd);
