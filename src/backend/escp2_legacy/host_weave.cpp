#include "backend/escp2_legacy/host_weave.h"

#include <algorithm>

#include "abi/plugin_abi.h"
#include "job/vodra_prn.h"

int WeaveSend(CVodraPrn* prn, const uint8_t* bytes, int length) {
    if (length <= 0) return 0;
    return LegacyWriteBlock(prn, SPLTAG_DATA, bytes, length);
}

int WeaveRingInit(LEGACY_INTERN* block, int numLines, int colours) {
    RINGBUFFER& r = block->ring;
    for (int c = 0; c < kRingColours; ++c) r.pBase[c] = c < colours ? block->pLineStore[c] : nullptr;
    r.numLines = numLines;
    r.lineBytes = block->lineBytes;
    r.op = RING_OP_INIT;
    return RingBuffer(&r);
}

int WeaveRingPut(LEGACY_INTERN* block, int colour, const uint8_t* lines, int count) {
    RINGBUFFER& r = block->ring;
    r.op = RING_OP_PUT;
    r.colour = colour;
    r.pData = const_cast<uint8_t*>(lines);
    r.putCount = count;
    return RingBuffer(&r);
}

int WeaveRingGet(LEGACY_INTERN* block, int colour, int offset, uint8_t** line) {
    RINGBUFFER& r = block->ring;
    r.op = RING_OP_GET;
    r.colour = colour;
    r.lineOffset = offset;
    r.ppLine = line;
    return RingBuffer(&r);
}

int WeaveRingRelease(LEGACY_INTERN* block, int colour, int count) {
    RINGBUFFER& r = block->ring;
    r.op = RING_OP_RELEASE;
    r.colour = colour;
    r.releaseCount = count;
    return RingBuffer(&r);
}

int WeaveRingReleaseUpTo(LEGACY_INTERN* block, int colours, int count) {
    for (int c = 0; c < colours; ++c) {
        const int rc = WeaveRingRelease(block, c, std::min(count, WeaveRingHeld(block, c)));
        if (rc != RING_OK) return rc;
    }
    return RING_OK;
}

int WeavePrintStart(LEGACY_INTERN* block, int ringLines) {
    for (int c = 0; c < block->colourCount; ++c)
        if (!block->pLineStore[c]) return 3;
    if (!block->pfnWeave) return -5;
    if (block->linesStored == 0) {
        const int rc = WeaveRingInit(block, ringLines, block->colourCount);
        if (rc != RING_OK) return rc;
    }
    return 0;
}

int WeaveFlushPage(CVodraPrn* prn, LEGACY_INTERN* block, LegacyEndBuilder pageEnd) {
    if (block->pfnWeave(prn) != 0) return -5;
    return LegacyWriteEndBlock(prn, SPLTAG_CLOSE_PAGE, pageEnd) == 0 ? 0 : -5;
}

int WeaveClosePage(CVodraPrn* prn, PrnHook print) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    b->bFlushPage = 1;
    if (print(prn) != 0) return 2;
    LegacyFreePageBuffers(b);
    return 0;
}

int WeaveHeaderPageHeight(CVodraPrn* prn, int margins) {
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    int mediaHeight = prn->mediaHeight;
    if (prn->bBorderless == 1 && prn->cuttingMode == 2) mediaHeight += 120;
    if (prn->mediaSource == 9 && resX > 0 && resY > 0) {
        prn->mediaWidth = static_cast<int>(prn->printWidth * 254.0 / resX + 0.5) + margins;
        prn->mediaHeight = mediaHeight = static_cast<int>(prn->printHeight * 254.0 / resY + 0.5) + margins;
        prn->Log(3000, "\tNew Page Size   = %d x %d 10th mm", prn->mediaWidth, prn->mediaHeight);
    }
    return mediaHeight;
}
