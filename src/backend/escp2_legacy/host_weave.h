// Small pieces shared by the host-weaving legacy families (Stylus Color 3000, Stylus Pro 5000,
// Stylus Photo 2100/2200 and R2400): one data write per command, and the ring operations of
// RINGBUFFER as plain calls.
#pragma once

#include <cstdint>

#include "backend/escp2_legacy/legacy_frame.h"

// Sends `length` bytes with SPLTAG_DATA. Nothing is sent for length 0 (the builders return 0
// for commands that have nothing to say). 0, or the write's failure.
int WeaveSend(CVodraPrn* prn, const uint8_t* bytes, int length);

// RINGBUFFER operations on the block's ring (codes of RingBuffer()).
int WeaveRingInit(LEGACY_INTERN* block, int numLines, int colours);
int WeaveRingPut(LEGACY_INTERN* block, int colour, const uint8_t* lines, int count);
int WeaveRingGet(LEGACY_INTERN* block, int colour, int offset, uint8_t** line);
int WeaveRingRelease(LEGACY_INTERN* block, int colour, int count);
inline int WeaveRingHeld(const LEGACY_INTERN* block, int colour) {
    return block->ring.fillCount[colour];
}
// Releases min(count, held) lines of each of the first `colours` colours.
int WeaveRingReleaseUpTo(LEGACY_INTERN* block, int colours, int count);

// The start of the Pro 5000 and Photo 2100/2200 print routines: 3 when a colour's line store
// is missing, -5 without a weave routine; at the page's first line (or at its end for a page
// without lines: the slots of the page before point into freed storage) the ring is set up
// over `ringLines` lines. 0, or the failing code.
int WeavePrintStart(LEGACY_INTERN* block, int ringLines);

// The flush at the end of a page's lines: runs the page's weave once more, then sends the page
// end built by `pageEnd` with SPLTAG_CLOSE_PAGE. 0, or -5 when either fails.
int WeaveFlushPage(CVodraPrn* prn, LEGACY_INTERN* block, LegacyEndBuilder pageEnd);

// The close-page hook of the families whose block outlives the page: sets bFlushPage, runs
// `print` to send what the ring still holds and frees the page buffers. -1 without a block, 2
// when the print routine fails (the buffers are then left to the job's close).
int WeaveClosePage(CVodraPrn* prn, PrnHook print);

// The page height (1/10 mm) a Photo 2100 / R2400 header places: the borderless double cut adds
// 12 mm for this page only (added to the driver's field they would grow with every page). On
// the roll (mediaSource 9) the page size is taken from the image plus `margins`, written back
// to the driver and logged.
int WeaveHeaderPageHeight(CVodraPrn* prn, int margins);
