// Single-line raster transfer of the printer-weaving legacy families (Stylus Pro 4000/4800,
// 5500, 7000-9500, 7600/9600, 10000/10600): every halftoned line goes out at once, colour by
// colour, each colour as one one-row ESC i block. The printer weaves itself.
//
// Both routines work on the family's LEGACY_INTERN block (legacy_frame.h): colourCount,
// bitsPerDot, horzStart, verticalPosition, passCount, the margin fields, pRleBuffer (at least
// EncodeRLEBound(planeLineBytes) bytes) and pCommandBuffer (at least planeLineBytes + 10 bytes).
#pragma once

#include <cstdint>

class CVodraPrn;

// ESC i colour code of each plane, in the halftoner's plane order: C, M, Y, K, light cyan,
// light magenta, light black, and the eighth plane of the eight-ink families.
inline constexpr uint8_t Pro10000Color[8] = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x10, 0x30};

// Results of TransferRasterImage_LFP.
enum : int {
    kLfpSent = 1,
    kLfpBadBitsPerDot = -1,  // nothing sent
    kLfpBadColour = -2,      // nothing sent
    kLfpNoBuffers = -3,      // no block or page buffers too small: nothing sent
    kLfpWriteFailed = -4,    // the host refused the block
};

// Sends the job driver's current halftoned line (pPlanes): ESC ( v 04 00 n(4) (n the block's
// verticalPosition on the page's first line, 1 after it), then per colour [ESC ( $ horzStart
// when non-zero] and one ESC i block of the line's used width (the widest plane's RightMargin).
// Every colour is sent, blank ones included; colours the halftoner has no plane for go out
// blank. 0; -1 without block, planes or page buffers (nothing sent), or a line wider than an
// ESC i block can carry; -3 when the host refused a block.
int ESCP2_PrintCMYKcmLFP(CVodraPrn* prn);

// Sends one colour line: 1B 69 r c b nL nH 01 00, the data, 0D in one SPLTAG_DATA block; c = 1
// with the run-length form when that is shorter than the job driver's planeLineBytes, else 0
// with the raw bytes; nL nH = byteCount.
int TransferRasterImage_LFP(CVodraPrn* prn, uint8_t colourCode, const uint8_t* data, uint16_t byteCount);
