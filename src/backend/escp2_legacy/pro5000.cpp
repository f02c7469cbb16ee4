#include "backend/escp2_legacy/pro5000.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/host_weave.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro_lfp_common.h"
#include "backend/escp2_legacy/rle.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kRingLines = 256;
constexpr int kPassRows = 64;

// Print order of the planes within a pass: K, C, M, Y, light cyan, light magenta.
constexpr int sColor[6] = {3, 0, 1, 2, 4, 5};
// ESC ( r code per plane (C, M, Y, K, c, m).
constexpr uint8_t Pro5000Color[8] = {0x02, 0x01, 0x04, 0x00, 0x0A, 0x09, 0x0C, 0x00};
// Dot parity of a half-line pass and dot phase of a quarter-line pass, by passCount.
constexpr int kParity[8] = {0, 1, 0, 1, 1, 0, 1, 0};
constexpr int kPhase[16] = {1, 3, 2, 1, 0, 2, 1, 0, 3, 1, 0, 3, 2, 0, 3, 2};

enum class Split { Whole, Half, Quarter };
// Lines the paper moves before each start-up pass after the first.
constexpr int kStartUpFeed = 3;
// How far right of the left edge a split pass prints, in 1/1440 inch: not at all, by its dot
// parity, by twice its parity (720 Super: halves of a 720-dpi line), or by its dot phase. ESC ( e
// takes only the dot size (its first byte is 0), so the pass is moved with ESC ( \ instead.
enum class PassMove { None, Parity, ParityTwice, Phase };

using PassWriter = int (*)(CVodraPrn*, unsigned, unsigned);

struct Routine {
    int rows;  // nozzle rows of a pass
    int step;  // ring lines between the rows of a pass
    Split split;
    PassMove move;
    bool flushDotControl;  // the flush passes send ESC ( e too
    PassWriter writer;
    int steadyAbove;  // a steady pass runs while colour 0 holds more lines
    int feed;         // steady feed, also the lines released per steady or flush pass
    int startPasses;
    int startAt;       // lines of colour 0 the start-up waits for
    int startRelease;  // released after the start-up
    const int* startRow;
    const int* startFill;
    const int* startFirst;
    int flushOneLessAt;  // first flush pass one row higher when it fills this many rows or fewer
    int flushRowStep;    // later flush passes: start row + this, feed below
    int flushFeed;
    bool shortPageRoutine;  // 1440 standard: the short-page routine instead of padding
    PrnHook self;
    PrnHook last;
};

constexpr int k720StartRow[] = {2, 1, 0, 0};
constexpr int k720StartFill[] = {49, 34, 19, 64};
constexpr int k720StartFirst[] = {3, 2, 1, 4};
constexpr int k360StartRow[] = {2, 0};
constexpr int k360StartFill[] = {33, 64};
constexpr int k360StartFirst[] = {2, 1};
constexpr int k1440StartRow[] = {5, 4, 4, 3, 2, 1, 1, 0};
constexpr int k1440StartFill[] = {8, 16, 23, 31, 39, 47, 54, 62};
constexpr int k1440StartFirst[] = {2, 1, 4, 3, 2, 1, 4, 3};
constexpr int kSuperStartRow[] = {11, 11, 10, 9, 8, 8, 7, 6, 5, 5, 4, 3, 2, 2, 1, 0};
constexpr int kSuperStartFill[] = {4, 7, 11, 15, 19, 22, 26, 30, 34, 37, 41, 45, 49, 52, 56, 60};
constexpr int kSuperStartFirst[] = {1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2};

const Routine k720x360 = {64,
                          2,
                          Split::Whole,
                          PassMove::None,
                          false,
                          ESCP2_Pro5000_PrintMicroWeave,
                          126,
                          61,
                          2,
                          127,
                          61,
                          k360StartRow,
                          k360StartFill,
                          k360StartFirst,
                          33,
                          29,
                          3,
                          false,
                          ESCP2_Pro5000_PrintCMYKcm720x360,
                          ESCP2_Pro5000_PrintCMYKcm720x360Last};
const Routine k720 = {64,
                      4,
                      Split::Whole,
                      PassMove::None,
                      false,
                      ESCP2_Pro5000_PrintMicroWeave,
                      252,
                      61,
                      4,
                      256,
                      64,
                      k720StartRow,
                      k720StartFill,
                      k720StartFirst,
                      48,
                      14,
                      5,
                      false,
                      ESCP2_Pro5000_PrintCMYKcm720,
                      ESCP2_Pro5000_PrintCMYKcm720Last};
const Routine k1440 = {62,
                       4,
                       Split::Half,
                       PassMove::Parity,
                       true,
                       ESCP2_Pro5000_PrintMicroWeave,
                       244,
                       31,
                       8,
                       247,
                       33,
                       k1440StartRow,
                       k1440StartFill,
                       k1440StartFirst,
                       54,
                       7,
                       3,
                       true,
                       ESCP2_Pro5000_PrintCMYKcm1440,
                       ESCP2_Pro5000_PrintCMYKcm1440Last};
const Routine k720Super = {62,
                           4,
                           Split::Half,
                           PassMove::ParityTwice,
                           true,
                           ESCP2_Pro5000_PrintSuper720MicroWeave,
                           244,
                           31,
                           8,
                           247,
                           33,
                           k1440StartRow,
                           k1440StartFill,
                           k1440StartFirst,
                           54,
                           7,
                           3,
                           false,
                           ESCP2_Pro5000_PrintCMYKcm720Super,
                           ESCP2_Pro5000_PrintCMYKcm720LastSuper};
const Routine k1440Super = {60,
                            4,
                            Split::Quarter,
                            PassMove::Phase,
                            true,
                            ESCP2_Pro5000_PrintSuperMicroWeave,
                            236,
                            15,
                            16,
                            238,
                            16,
                            kSuperStartRow,
                            kSuperStartFill,
                            kSuperStartFirst,
                            56,
                            3,
                            3,
                            false,
                            ESCP2_Pro5000_PrintCMYK1440mwSuper,
                            ESCP2_Pro5000_PrintCMYK1440mwLastSuper};

int RowWidth(const LEGACY_INTERN& b, Split split) {
    switch (split) {
        case Split::Half:
            return b.lineBytes / 2;
        case Split::Quarter:
            return b.lineBytes / 4;
        default:
            return b.lineBytes;
    }
}

int SendCommand(CVodraPrn* prn, int (*build)(uint8_t*, uint16_t), uint16_t value) {
    uint8_t buffer[kEscp2MaxCommandBytes];
    return WeaveSend(prn, buffer, build(buffer, value));
}

// One pass: the feed, then every colour in sColor order. Rows startRow .. startRow + fillRows - 1
// take ring lines first, first + step, ...; with seamSplit the last three of them print only the
// dots under AA and leave the dots under 55 in the ring for the pass that prints them again.
int Pass(CVodraPrn* prn, const Routine& r, int feed, int startRow, int fillRows, int first, bool seamSplit,
         bool skipEmpty, bool dotControl) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    const int width = RowWidth(b, r.split);
    if (startRow < 0 || fillRows < 0 || startRow + fillRows > r.rows) {
        prn->Log(0, "Pro5000: pass rows %d..%d outside the head", startRow, startRow + fillRows - 1);
        return 2;
    }
    if (feed != 0 && SendCommand(prn, ESCP2_SetRelVertPos, static_cast<uint16_t>(feed)) != 0) return 2;

    const int parity = kParity[b.passCount % 8];
    const int phase = kPhase[b.passCount % 16];
    int move = 0;
    switch (r.move) {
        case PassMove::Parity:
            move = parity;
            break;
        case PassMove::ParityTwice:
            move = parity * 2;
            break;
        case PassMove::Phase:
            move = phase;
            break;
        default:
            break;
    }
    for (int i = 0; i < b.colourCount; ++i) {
        const int plane = sColor[i];
        std::memset(b.pPassBuffer, 0, static_cast<size_t>(r.rows) * width);
        for (int j = 0; j < fillRows; ++j) {
            uint8_t* line = nullptr;
            const int rc = WeaveRingGet(&b, plane, first + r.step * j, &line);
            if (rc != RING_OK) return rc;
            uint8_t* row = b.pPassBuffer + static_cast<size_t>(startRow + j) * width;
            switch (r.split) {
                case Split::Whole:
                    if (seamSplit && j >= fillRows - 3) {
                        for (int k = 0; k < b.lineBytes; ++k) {
                            row[k] = line[k] & 0xAA;
                            line[k] &= 0x55;
                        }
                    } else {
                        std::memcpy(row, line, static_cast<size_t>(b.lineBytes));
                    }
                    break;
                case Split::Half:
                    Split1440(line, row, b.lineBytes, parity);
                    break;
                case Split::Quarter:
                    Split1440_4(line, row, b.lineBytes, phase);
                    break;
            }
        }
        if (skipEmpty && IsEmptyBuffer(b.pPassBuffer, b.pZeroRow, static_cast<unsigned>(width), r.rows))
            continue;
        uint8_t cmd[kEscp2MaxCommandBytes];
        if (dotControl && WeaveSend(prn, cmd, ESCP2_DotControl(cmd, 0, prn->dotSize)) != 0) return 2;
        if (WeaveSend(prn, cmd, ESCP2_SelectColorEx(cmd, Pro5000Color[plane])) != 0) return 2;
        // The pass writer ends with CR, which takes the move back for the next pass.
        if (move != 0 && WeaveSend(prn, cmd, ESCP2_SetRelHorPosEx(cmd, static_cast<uint32_t>(move))) != 0)
            return 2;
        if (!r.writer(prn, static_cast<unsigned>(width), static_cast<unsigned>(r.rows))) return 2;
    }
    ++b.passCount;
    return 0;
}

// A page shorter than the start-up: blank lines up to the start-up's need, then start-up and flush.
int PadShortPage(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    std::memset(b.pPassBuffer, 0, static_cast<size_t>(b.lineBytes) * kPassRows);
    const int missing = r.startAt - WeaveRingHeld(&b, 0);
    for (int c = 0; c < b.colourCount; ++c)
        for (int i = 0; i < missing; ++i) {
            const int rc = WeaveRingPut(&b, c, b.pPassBuffer, 1);
            if (rc != RING_OK) return rc;
        }
    b.bFlushPage = 0;
    int rc = r.self(prn);
    if (rc != 0) return rc;
    return r.last(prn);
}

int Weave(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer) return 1;
    if (b->passCount < r.startPasses) {
        if (WeaveRingHeld(b, 0) < r.startAt) {
            if (!b->bFlushPage) return 0;
            if (r.shortPageRoutine) return ESCP2_Pro5000_PrintCMYK1440mwSmall(prn);
            return PadShortPage(prn, r);
        }
        for (int n = b->passCount; n < r.startPasses; ++n) {
            const int feed = n == 0 ? b->verticalPosition : kStartUpFeed;
            const int rc = Pass(prn, r, feed, r.startRow[n], r.startFill[n], r.startFirst[n],
                                r.split == Split::Whole, false, true);
            if (rc != 0) return rc;
        }
        return WeaveRingReleaseUpTo(b, b->colourCount, r.startRelease);
    }
    if (b->bFlushPage) return r.last(prn);
    while (WeaveRingHeld(b, 0) > r.steadyAbove) {
        int rc = Pass(prn, r, r.feed, 0, r.rows, 1, r.split == Split::Whole, true, true);
        if (rc != 0) return rc;
        rc = WeaveRingReleaseUpTo(b, b->colourCount, r.feed);
        if (rc != RING_OK) return rc;
    }
    return 0;
}

// The end of the page: the remaining lines move to the bottom of the head, and each later pass
// feeds a little and moves them up the head, so that every residue meets its rows.
int Flush(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer) return 1;
    int startRow = 0;
    bool first = true;
    for (;;) {
        const int held = WeaveRingHeld(b, 0);
        if (held <= 0) return 0;
        // A whole-line pass prints each of its lines completely; lines beyond step x release
        // come back under the head in the pass after next of the same residue, which prints
        // them: this pass leaves them out, or they would be printed twice.
        const int headRows = (held + r.step - 1) / r.step;
        const int reach = r.split == Split::Whole ? std::min(held, r.step * r.feed) : held;
        const int rows = (reach + r.step - 1) / r.step;
        int feed;
        if (first) {
            startRow = r.rows - headRows - (headRows <= r.flushOneLessAt ? 1 : 0);
            feed = r.feed - r.step * startRow;
            first = false;
        } else {
            startRow += r.flushRowStep;
            feed = r.flushFeed;
        }
        int rc = Pass(prn, r, feed, startRow, rows, 1, false, true, r.flushDotControl);
        if (rc != 0) return rc;
        rc = WeaveRingReleaseUpTo(b, b->colourCount, r.feed);
        if (rc != RING_OK) return rc;
    }
}

// The weave routine of a page at the job's resolution and print quality; null for a vertical
// resolution that none serves.
const Routine* PageRoutine(int resX, int resY, int printQuality) {
    if (resY == 360) return &k720x360;
    if (resY != 720) return nullptr;
    if (printQuality == 2) return resX == 1440 ? &k1440Super : &k720Super;
    return resX == 1440 ? &k1440 : &k720;
}

// Lines from the page's top margin to where the start-up puts the image's first line: the head
// row of the first pass that holds it, below the feeds of the passes before it.
int FirstLineRow(const Routine& r) {
    for (int n = 0; n < r.startPasses; ++n)
        if (r.startFirst[n] == 1) return kStartUpFeed * n + r.startRow[n] * r.step;
    return 0;
}

int MicroWeaveUnit(int resX) {
    return resX > 0 ? 3600 / resX : 0;
}

int WritePass(CVodraPrn* prn, unsigned rowBytes, unsigned rows, int h) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer || !b->pRleBuffer) return 0;
    if (rows > static_cast<unsigned>(kPassRows) || rowBytes > static_cast<unsigned>(b->lineBytes)) return 0;
    const unsigned dots = rowBytes * 8;
    const uint8_t header[8] = {0x1B,
                               0x2E,
                               0x01,
                               0x14,
                               static_cast<uint8_t>(h),
                               static_cast<uint8_t>(rows),
                               static_cast<uint8_t>(dots & 0xFF),
                               static_cast<uint8_t>((dots >> 8) & 0xFF)};
    if (WeaveSend(prn, header, 8) != 0) return 0;
    for (unsigned r = 0; r < rows; ++r) {
        const unsigned long n =
            EncodeRLE(b->pPassBuffer + static_cast<size_t>(r) * rowBytes, b->pRleBuffer, rowBytes);
        if (WeaveSend(prn, b->pRleBuffer, static_cast<int>(n)) != 0) return 0;
    }
    // The printer leaves the head at the right end of the band; the next colour or pass must
    // start at the left edge again.
    const uint8_t cr = 0x0D;
    return WeaveSend(prn, &cr, 1) == 0 ? 1 : 0;
}

}  // namespace

// ---- pass writers ----

int ESCP2_Pro5000_PrintMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows) {
    if (!prn || rowBytes == 0 || rows == 0) return 0;
    const int h = prn->printerResX == 1440 ? 5 : MicroWeaveUnit(prn->printerResX);
    return WritePass(prn, rowBytes, rows, h);
}

int ESCP2_Pro5000_PrintSuper720MicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows) {
    if (!prn) return 0;
    const int h = prn->printerResX == 1440 ? 5 : MicroWeaveUnit(prn->printerResX / 2);
    return WritePass(prn, rowBytes, rows, h);
}

int ESCP2_Pro5000_PrintSuperMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows) {
    if (!prn) return 0;
    const int h = prn->printerResX == 1440 ? 10 : MicroWeaveUnit(prn->printerResX);
    return WritePass(prn, rowBytes, rows, h);
}

// ---- weave routines ----

int ESCP2_Pro5000_PrintCMYKcm720x360(CVodraPrn* prn) {
    return Weave(prn, k720x360);
}
int ESCP2_Pro5000_PrintCMYKcm720(CVodraPrn* prn) {
    return Weave(prn, k720);
}
int ESCP2_Pro5000_PrintCMYKcm1440(CVodraPrn* prn) {
    return Weave(prn, k1440);
}
int ESCP2_Pro5000_PrintCMYKcm720Super(CVodraPrn* prn) {
    return Weave(prn, k720Super);
}
int ESCP2_Pro5000_PrintCMYK1440mwSuper(CVodraPrn* prn) {
    return Weave(prn, k1440Super);
}

int ESCP2_Pro5000_PrintCMYKcm720x360Last(CVodraPrn* prn) {
    return Flush(prn, k720x360);
}
int ESCP2_Pro5000_PrintCMYKcm720Last(CVodraPrn* prn) {
    return Flush(prn, k720);
}
int ESCP2_Pro5000_PrintCMYKcm1440Last(CVodraPrn* prn) {
    return Flush(prn, k1440);
}
int ESCP2_Pro5000_PrintCMYKcm720LastSuper(CVodraPrn* prn) {
    return Flush(prn, k720Super);
}
int ESCP2_Pro5000_PrintCMYK1440mwLastSuper(CVodraPrn* prn) {
    return Flush(prn, k1440Super);
}

int ESCP2_Pro5000_PrintCMYK1440mwSmall(CVodraPrn* prn) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer) return 1;
    if (b->passCount != 0) return 0;
    constexpr int kRows = 62;
    const int width = b->lineBytes / 2;
    const int held = WeaveRingHeld(b, 0);
    for (int k = 0; k < 16; ++k) {
        const int first = k < 8 ? k1440StartFirst[k] : 34 + 31 * (k - 8);
        const int startRow = k < 8 ? k1440StartRow[k] : 0;
        // A start-up pass prints no more rows than in a long page: the rows below them belong
        // to the passes that follow, which print them too.
        const int tableRows = k < 8 ? k1440StartFill[k] : kRows - startRow;
        const int rows = std::min((held + 4 - first) / 4, tableRows);
        if (rows > 0) {
            uint8_t cmd[kEscp2MaxCommandBytes];
            if (WeaveSend(prn, cmd, ESCP2_SetAbsVertPos(cmd, static_cast<uint16_t>(b->verticalPosition))) !=
                0)
                return 2;
            // The parity belongs to the pass's place in the sequence, skipped passes included.
            const int parity = kParity[k % 8];
            for (int i = 0; i < b->colourCount; ++i) {
                const int plane = sColor[i];
                std::memset(b->pPassBuffer, 0, static_cast<size_t>(kRows) * width);
                for (int j = 0; j < rows; ++j) {
                    uint8_t* line = nullptr;
                    const int rc = WeaveRingGet(b, plane, first + 4 * j, &line);
                    if (rc != RING_OK) return rc;
                    Split1440(line, b->pPassBuffer + static_cast<size_t>(startRow + j) * width, b->lineBytes,
                              parity);
                }
                if (WeaveSend(prn, cmd, ESCP2_SelectColorEx(cmd, Pro5000Color[plane])) != 0) return 2;
                if (parity == 1 && WeaveSend(prn, cmd, ESCP2_SetRelHorPosEx(cmd, 1)) != 0) return 2;
                // The pass ends with CR, which also takes back the odd-dot move.
                if (!ESCP2_Pro5000_PrintMicroWeave(prn, static_cast<unsigned>(width), kRows)) return 2;
            }
            ++b->passCount;
        }
        // A pass without lines still keeps the head on its track, so that the passes after it
        // land where the table puts them.
        b->verticalPosition += k <= 6 ? 3 : 31;
    }
    return WeaveRingReleaseUpTo(b, b->colourCount, held);
}

// ---- job, page and line flow ----

// The same page end as the larger printer-weaving families.
int ESCP2_RemoteEndPro5000(void* buffer) {
    return LfpPageEnd(buffer);
}

int InitHalftonePro5000(CVodraPrn* prn) {
    if (!prn || !LegacyIntern(prn)) return -1;
    LEGACY_INTERN& b = *LegacyIntern(prn);
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    const int ratio = prn->printerResY != 0 ? prn->printerResX / prn->printerResY : 0;
    HalftoneMode mode;
    int bits = 1;
    if (prn->colorMode == 4) {
        prn->planeCount = 4;
        if (prn->halftoneSetting == 6) {
            mode = HalftoneMode::Screening;
            h.screeningLayout = 0;
        } else {
            mode = ratio < 2 ? HalftoneMode::SE1_CMYK : HalftoneMode::SuperEnhCMYK2x1;
        }
    } else {
        prn->planeCount = 6;
        mode = ratio < 2 ? HalftoneMode::SuperEnhCMYKcm1x1 : HalftoneMode::SuperEnhCMYKcm2x1;
    }
    h.halftoneMode = ModeNumber(mode);
    h.bitsPerDot = bits;
    b.bitsPerDot = bits;
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

namespace {
const LegacyFamily kPro5000Family = {
    "OpenJobPro5000",
    true,
    InitHalftonePro5000,
    nullptr,
    OpenPagePro5000,
    nullptr,
    nullptr,
    CloseJobPro5000,
    ESCP2_RemoteEndPro5000,
};
}  // namespace

int OpenJobPro5000(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPro5000Family);
}

int CloseJobPro5000(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPro5000");
}

int InitPro5000Header(CVodraPrn* prn) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    prn->Log(3000, "InitPro5000Header...");
    b->bFlushPage = 0;

    const int res = prn->printerResY;
    const int height = prn->mediaHeight;
    int top = static_cast<uint16_t>(myround(res * 30 / 254.0));
    int bottom = static_cast<uint16_t>(myround((height - 140) * static_cast<double>(res) / 254.0));
    if (top != 0) {
        if (res == 360) {
            bottom += top - 13;
            top -= 22;
        } else {
            bottom += top - 25;
            top -= 43;
        }
    }
    int length = static_cast<int>(static_cast<long long>(height) * res / 254);
    if (top != 0) length += 2;
    b->verticalPosition = 0;

    uint8_t source;
    switch (prn->mediaSource) {
        case 0:
            prn->Log(3000, "InitPro5000Header: Media source = Auto");
            source = 0;
            break;
        case 1:
            prn->Log(3000, "InitPro5000Header: Media source = Tray1");
            source = 1;
            break;
        case 2:
            prn->Log(3000, "InitPro5000Header: Media source = Tray2");
            source = 2;
            break;
        case 13:
            prn->Log(3000, "InitPro5000Header: Media source = Manual");
            source = 3;
            break;
        default:
            prn->Log(1000, "InitPro5000Header: Media source = unknown (%d) set to Tray1", prn->mediaSource);
            source = 1;
    }
    switch (prn->dotSize) {
        case 2:
            prn->Log(3000, "InitPro5000Header: Dot Size = Single");
            break;
        case 4:
            prn->Log(3000, "InitPro5000Header: Dot Size = Super Micro");
            break;
        case 1:
            prn->Log(3000, "InitPro5000Header: Dot Size = Micro");
            break;
        default:
            prn->dotSize = prn->printerResY == 360 ? 2 : (prn->printerResX == 720 ? 1 : 4);
            prn->Log(3000, "InitPro5000Header: Dot Size = unknown or default dot size");
    }

    uint8_t header[256];
    int n = 0;
    n += ESCP2_ResetPrinter(header + n);
    n += ESCP2_Remote(header + n, source);
    n += ESCP2_SetGraphicsMode(header + n);
    n += ESCP2_SetUnit(header + n, res);
    n += ESCP2_SetPrintDirection(header + n, prn->printDirection);
    n += ESCP2_SelectHardWeave(header + n, 0);
    n += ESCP2_SetPageLength(header + n, static_cast<uint16_t>(length));
    n += ESCP2_SetPageFormat(header + n, static_cast<uint16_t>(top), static_cast<uint16_t>(bottom));
    // A sheet's page ends 14 mm above its bottom edge; the weave's start-up puts the image's
    // first line a few lines below the top margin.
    if (const Routine* r = PageRoutine(prn->printerResX, prn->printerResY, prn->printQuality))
        LegacyNotePageCrop(
            prn, "InitPro5000Header", FirstLineRow(*r),
            static_cast<long long>(std::min(static_cast<uint16_t>(bottom), static_cast<uint16_t>(length))) -
                static_cast<uint16_t>(top));
    n += ESCP2_Remote2(header + n);
    return LegacyWriteBlock(prn, SPLTAG_OPEN_PAGE, header, n) == 0 ? 0 : -2;
}

int OpenPagePro5000(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "OpenPagePro5000: start");
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || prn->printWidth <= 0 || prn->planeLineBytes <= 0) return -1;
    b->lineBytes = b->rowBytes = prn->planeLineBytes;
    b->linesStored = b->passCount = 0;
    const size_t line = static_cast<size_t>(b->lineBytes);

    if (!LegacyAllocPageBuffer(&b->pRleBuffer, line * 128)) return -3;
    b->rleBytes = line * 128;
    if (!LegacyAllocPageBuffer(&b->pPassBuffer, line * kPassRows)) return -3;
    if (!LegacyAllocPageBuffer(&b->pZeroRow, line)) return -5;
    b->zeroRowBytes = line;
    if (!LegacyAllocPageBuffer(&b->pCommandBuffer, line * 512)) return -6;
    b->commandBytes = line * 512;
    b->colourCount = (prn->colorMode == 4 || prn->colorMode == 6) ? prn->colorMode : 6;
    for (int c = 0; c < b->colourCount; ++c)
        if (!LegacyAllocPageBuffer(&b->pLineStore[c], line * kRingLines)) return -4;
    b->ringBytes = static_cast<int>(line * kRingLines);

    const int header = InitPro5000Header(prn);
    if (header != 0) prn->Log(0, "OpenPagePro5000: InitPro5000Header return error code (%d)", header);

    const Routine* routine = PageRoutine(prn->printerResX, prn->printerResY, prn->printQuality);
    if (!routine) {
        prn->Log(0, "OpenPagePro5000: invalid resolution (%d)", prn->printerResY);
        return -7;
    }
    prn->Log(3000, "OpenPagePro5000: Print Quality = %s",
             prn->printerResY == 720 && prn->printQuality == 2 ? "super" : "standard");
    b->pfnWeave = routine->self;
    // The pass writers' dot pitches and the dot phases fit these horizontal resolutions only;
    // any other would print the lines stretched or with the phases misplaced.
    const int resX = prn->printerResX;
    const bool fits = prn->printerResY == 360  ? (resX == 360 || resX == 720)
                      : prn->printQuality == 2 ? (resX == 720 || resX == 1440)
                                               : (resX == 360 || resX == 720 || resX == 1440);
    if (!fits) {
        prn->Log(0, "OpenPagePro5000: invalid resolution (%d x %d)", resX, prn->printerResY);
        return -7;
    }
    prn->pfnPrint = ESCP2_Pro5000_PrintMW;
    prn->pfnClosePage = ClosePagePro5000;
    b->bFlushPage = 0;
    return header;
}

int ESCP2_Pro5000_PrintMW(CVodraPrn* prn) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    if (const int rc = WeavePrintStart(b, kRingLines); rc != 0) return rc;
    if (b->bFlushPage) {
        return WeaveFlushPage(prn, b, ESCP2_RemoteEndPro5000);
    }
    if (!prn->pPlanes) return -1;
    for (bool stored = false; !stored;) {
        const int n = b->ring.freeCount[0] == 0 ? 0 : 1;
        for (int c = 0; c < b->colourCount; ++c) {
            const int rc = WeaveRingPut(b, c, prn->pPlanes + static_cast<size_t>(c) * prn->planeLineBytes, n);
            if (rc != RING_OK) return rc;
        }
        stored = n == 1;
        if (b->pfnWeave(prn) != 0) return -5;
        if (!stored && b->ring.freeCount[0] == 0) return -5;  // the weave freed nothing
    }
    ++b->linesStored;
    return 0;
}

int ClosePagePro5000(CVodraPrn* prn) {
    return WeaveClosePage(prn, ESCP2_Pro5000_PrintMW);
}
