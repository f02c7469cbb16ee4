#include "backend/escp2_legacy/single_line.h"

#include <algorithm>
#include <cstring>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/rle.h"
#include "job/vodra_prn.h"

namespace {

bool KnownColour(uint8_t code) {
    for (uint8_t c : Pro10000Color)
        if (c == code) return true;
    return false;
}

constexpr size_t kEscIHeaderBytes = 9;

}  // namespace

int TransferRasterImage_LFP(CVodraPrn* prn, uint8_t colourCode, const uint8_t* data, uint16_t byteCount) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block) return kLfpNoBuffers;
    if (block->bitsPerDot != 1 && block->bitsPerDot != 2) return kLfpBadBitsPerDot;
    if (!KnownColour(colourCode)) return kLfpBadColour;
    if (!data || !block->pRleBuffer || !block->pCommandBuffer ||
        block->rleBytes < EncodeRLEBound(byteCount) || block->commandBytes < kEscIHeaderBytes + byteCount + 1)
        return kLfpNoBuffers;

    block->commandLength = 0;
    const unsigned long packed = EncodeRLE(data, block->pRleBuffer, byteCount);
    // The test is against the whole plane line, not this line's width: a run-length form
    // longer than the raw line still goes out compressed while it is shorter than that.
    const bool compressed = packed < static_cast<unsigned long>(std::max(prn->planeLineBytes, 0));
    const uint8_t* payload = compressed ? block->pRleBuffer : data;
    const size_t payloadBytes = compressed ? packed : byteCount;
    if (block->commandBytes < kEscIHeaderBytes + payloadBytes + 1) return kLfpNoBuffers;

    Escp2Writer w(block->pCommandBuffer);
    w.Bytes({0x1B, 0x69, colourCode, static_cast<uint8_t>(compressed ? 1 : 0),
             static_cast<uint8_t>(block->bitsPerDot)})
        .Le16(byteCount)
        .Le16(1)
        .Bytes(payload, payloadBytes)
        .Byte(0x0D);
    block->commandLength = w.Length();
    const int written = LegacyWriteBlock(prn, SPLTAG_DATA, block->pCommandBuffer, block->commandLength);
    std::memset(block->pCommandBuffer, 0, static_cast<size_t>(block->commandLength));
    block->commandLength = 0;
    return written == 0 ? kLfpSent : kLfpWriteFailed;
}

int ESCP2_PrintCMYKcmLFP(CVodraPrn* prn) {
    LEGACY_INTERN* block = LegacyIntern(prn);
    if (!block || !prn->pPlanes || prn->planeLineBytes <= 0) return -1;
    // No page buffers: the page was refused at its open (or is closed). Nothing may reach the
    // printer outside a page header.
    if (!block->pRleBuffer || !block->pCommandBuffer) return -1;
    const unsigned lineBytes = static_cast<unsigned>(prn->planeLineBytes);

    block->verticalPosition = 0;
    if (block->bFlushPending) {
        block->bFlushPending = 0;
        block->verticalPosition += block->topMarginLines;
        block->horzStart = static_cast<int16_t>(block->horzStart + block->leftMarginDots);
    }

    const int colours = std::clamp(block->colourCount, 0, static_cast<int>(std::size(Pro10000Color)));
    const int planes = std::max(prn->planeCount, 0);
    unsigned width = 0;
    for (int i = 0; i < colours && i < planes; ++i)
        width = std::max(width, RightMargin(prn->pPlanes + static_cast<size_t>(i) * lineBytes, lineBytes));
    if (width == 0) width = std::min(lineBytes, 4u);
    if (width > 0xFFFF) {
        prn->Log(0, "ESCP2_PrintCMYKcmLFP: a line of %u bytes does not fit one raster command", width);
        return -1;
    }
    // Colours without a plane of the halftoner go out blank rather than read past the planes.
    if (planes < colours && (!block->pZeroRow || block->zeroRowBytes < lineBytes)) {
        if (!LegacyAllocPageBuffer(&block->pZeroRow, lineBytes)) return -1;
        block->zeroRowBytes = lineBytes;
    }

    uint8_t command[16];
    const int first = block->passCount == 0 ? block->verticalPosition : 1;
    int n = ESCP2_SetRelVerPosEx(command, static_cast<uint32_t>(first));
    if (LegacyWriteBlock(prn, SPLTAG_DATA, command, n) != 0) return -3;

    for (int i = 0; i < colours; ++i) {
        n = ESCP2_SetAbsHorPosEx(command, static_cast<uint32_t>(static_cast<int32_t>(block->horzStart)));
        if (n > 0 && LegacyWriteBlock(prn, SPLTAG_DATA, command, n) != 0) return -3;
        const uint8_t* line =
            i < planes ? prn->pPlanes + static_cast<size_t>(i) * lineBytes : block->pZeroRow;
        const int sent = TransferRasterImage_LFP(prn, Pro10000Color[i], line, static_cast<uint16_t>(width));
        if (sent == kLfpWriteFailed) return -3;
        // The colour table and the block's bits per dot are fixed per job: a refusal here is a
        // set-up fault, logged, and the line goes on with its other colours.
        if (sent != kLfpSent) prn->Log(0, "ESCP2_PrintCMYKcmLFP: colour %d not sent (%d)", i, sent);
    }
    block->passCount += 1;
    return 0;
}
