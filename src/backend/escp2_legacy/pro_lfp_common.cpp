/*
 * Holds the shared steps of a page's life for several back-ends: allocating the buffers, sending
 * the header, installing hooks and writing the page end, plus the unit conversions and optional
 * remote packets that headers are built from. LfpStartPage comes first, the header is sent next,
 * LfpFinishPageOpen follows success, and LfpClosePage frees what the start allocated. The page
 * state lives in the LEGACY_INTERN block, while conversions work on their arguments alone and
 * clamp instead of overflowing.
 */
#include "backend/escp2_legacy/pro_lfp_common.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/rle.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRollSource = 9;  // mediaSource of the roll

}  // namespace

bool LfpAllocPageBuffers(LEGACY_INTERN* block, int planeLineBytes, size_t minCommandBytes, bool* rleFailed) {
    if (rleFailed) *rleFailed = false;
    if (!block) return false;
    // A negative line length counts as 0, so the minimum still applies. With 100 bytes per plane
    // line the command buffer is max(216, 512) = 512 bytes; with 1000 it is 2016.
    const size_t p = planeLineBytes > 0 ? static_cast<size_t>(planeLineBytes) : 0;
    const size_t rle = std::max<size_t>(2 * p, EncodeRLEBound(p));
    if (!LegacyAllocPageBuffer(&block->pRleBuffer, rle)) {
        // A recorded size goes to 0 with its failed buffer, so the size fields do not promise room
        // that is not there.
        block->rleBytes = 0;
        if (rleFailed) *rleFailed = true;
        return false;
    }
    block->rleBytes = rle;
    const size_t command = std::max(2 * p + 16, minCommandBytes);
    if (!LegacyAllocPageBuffer(&block->pCommandBuffer, command)) {
        block->commandBytes = 0;
        return false;
    }
    block->commandBytes = command;
    block->commandLength = 0;
    return true;
}

bool LfpStartPage(CVodraPrn* prn, LEGACY_INTERN* block, size_t minCommandBytes) {
    block->linesStored = 0;
    block->passCount = 0;
    if (!LfpAllocPageBuffers(block, prn->planeLineBytes, minCommandBytes)) return false;
    // Recorded only once both buffers exist.
    block->lineBytes = prn->planeLineBytes;
    return true;
}

void LfpFinishPageOpen(CVodraPrn* prn, LEGACY_INTERN* block, PrnHook print, PrnHook closePage,
                       int keptWidth) {
    prn->pfnPrint = print;
    prn->pfnClosePage = closePage;
    prn->printWidth = keptWidth;
    block->bFlushPage = 0;
}

int LfpSendHeader(CVodraPrn* prn, const LfpHeader& header) {
    const std::vector<uint8_t>& bytes = header.Bytes();
    return LegacyWriteBlock(prn, SPLTAG_OPEN_PAGE, bytes.data(), static_cast<int>(bytes.size())) == 0 ? 0
                                                                                                      : -1;
}

int LfpSendCommandHeader(CVodraPrn* prn, LEGACY_INTERN* block, bool send) {
    // The length is taken before it is cleared, and the bytes are wiped whether or not the write
    // succeeded, so the next header starts in an empty buffer. The test for a positive length
    // keeps a negative one from becoming a huge memset size.
    const int length = block->commandLength;
    const int written = send ? LegacyWriteBlock(prn, SPLTAG_OPEN_PAGE, block->pCommandBuffer, length) : -1;
    if (length > 0) std::memset(block->pCommandBuffer, 0, static_cast<size_t>(length));
    block->commandLength = 0;
    return written;
}

uint32_t LfpCeilDots(int tenthMM, int dpi) {
    if (tenthMM <= 0 || dpi <= 0) return 0;
    // Computed in double because the product can exceed 32 bits, and compared with the limit
    // before the cast, which is undefined for values out of range.
    const double dots = std::ceil(static_cast<double>(tenthMM) * dpi / 254.0);
    return dots < static_cast<double>(UINT32_MAX) ? static_cast<uint32_t>(dots) : UINT32_MAX;
}

uint32_t LfpPaperWidth(uint32_t declared, int mediaWidthTenthMM, int resY) {
    const uint32_t paper = LfpCeilDots(mediaWidthTenthMM, resY);
    // The sum is 64-bit so that a declared UINT32_MAX does not wrap to 0. A declared 4209 against
    // a paper of 4210 stays; 3600 against 7200 becomes 7200.
    return static_cast<uint64_t>(declared) + 1 < paper ? paper : declared;
}

int LfpTenthMM(int dots, int dpi) {
    if (dpi <= 0) return 0;
    const double tenths = static_cast<double>(dots) * 254.0 / dpi + 0.5;
    // Clamped before the cast, since converting an out-of-range double to int is undefined.
    return static_cast<int>(std::clamp(tenths, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

int LfpFeedAdjustValue(double factor, bool* valid, long long* raw) {
    // A factor of 1.02 computes to about 301. Cut to a byte first, that would be 45 and pass the
    // range test, so the test uses the full value and returns 101. NaN becomes 0 and infinities
    // are clamped, which makes both invalid.
    const double computed = ((1.0 - factor) * -100.0 + 1.01) * 100.0;
    long long value = 0;
    if (std::isnan(computed))
        value = 0;
    else if (computed >= 2e9)
        value = 2000000000LL;
    else if (computed <= -2e9)
        value = -2000000000LL;
    else
        value = static_cast<long long>(computed);  // truncated, as the printers expect
    if (raw) *raw = value;
    const bool ok = value >= 1 && value <= 201;
    if (valid) *valid = ok;
    return ok ? static_cast<int>(value) : 101;
}

int LfpPageEnd(void* buffer) {
    if (!buffer) return -1;
    Escp2Writer w(static_cast<uint8_t*>(buffer));
    w.Byte(0x0C).Bytes({0x1B, 0x40}).EnterRemote().Remote("LD", {}).LeaveRemote();
    return w.Length();
}

void LfpClosePage(CVodraPrn* prn, LEGACY_INTERN* block, LegacyEndBuilder pageEnd) {
    // The page end is written before the buffers are freed, and freeing comes last so that nothing
    // in between can meet a released buffer.
    block->bFlushPage = 1;
    LegacyWriteEndBlock(prn, SPLTAG_CLOSE_PAGE, pageEnd);
    block->linesStored += 1;
    LegacyFreePageBuffers(block);
}

void LfpRemoteOptions(Escp2Writer& w, const CVodraPrn& prn, uint8_t cutFollowUp) {
    // Compared after narrowing to 16 bits, so a ticket value of 65535 counts as unset just like
    // -1.
    const int16_t verticalLine = static_cast<int16_t>(prn.verticalLine);
    const int16_t cuttingMode = static_cast<int16_t>(prn.cuttingMode);
    if (verticalLine != -1)
        w.Remote("EX", {0x00, 0x00, 0x00, 0x00, 0x14, static_cast<uint8_t>(verticalLine & 0xFF)});
    if (cuttingMode != -1)
        w.Remote("AC", {0x00, static_cast<uint8_t>(cuttingMode & 0xFF)}).Remote("AC", {0x00, cutFollowUp});
    if (static_cast<int16_t>(prn.mediaSource) != -1)
        w.Remote("PP", {0x00, static_cast<uint8_t>(prn.mediaSource == kRollSource ? 0x03 : 0x02), 0x00});
}

void LfpChooseCmykOrCmykcm(CVodraPrn* prn, const char* logName, unsigned unknownLevel) {
    if (prn->colorMode == 4) {
        prn->Log(3000, "%s: Image type = CMYK", logName);
        prn->planeCount = 4;
    } else if (prn->colorMode == 6) {
        prn->Log(3000, "%s: Image type = CMYKcm", logName);
        prn->planeCount = 6;
    } else {
        prn->Log(unknownLevel, "%s: Image type = unknown (%d); set to CMYKcm", logName, prn->colorMode);
        prn->planeCount = 6;
    }
}
