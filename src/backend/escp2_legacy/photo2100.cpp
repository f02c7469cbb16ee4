/*
 * Buffers halftoned lines in one ring per colour and prints them in overlapping passes of a 96-row
 * head whose rows lie four lines apart. OpenPagePhoto2100 allocates the buffers, sends the header
 * and picks the weave hook; Photo2100_PrintMW then puts one line per colour into the rings and
 * calls that hook, which prints once enough lines are held. Weave runs the start-up and steady
 * passes and Close the final ones, all through Pass, which turns ring lines into raster blocks.
 * They share the LEGACY_INTERN block, where passCount selects the table entry for the next pass,
 * so passes must run in order.
 */
#include "backend/escp2_legacy/photo2100.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/host_weave.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/rle.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kHeadRows = 96;
constexpr int kStartAt = 382;      // lines of colour 0 the start-up needs
constexpr int kSteadyAbove = 380;  // a steady pass runs while more lines are held

// ESC i colour code per plane: C, M, Y, K, light cyan, light magenta, light black.
constexpr uint8_t Photo2100Color[7] = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x10};
// Which of the two dots of a phase a seam row prints first, per plane.
constexpr int kSeamParity[7] = {0, 1, 0, 1, 1, 0, 0};

// One weave as data, so that Pass, Weave and Close serve both kinds. The numbers depend on each
// other: phaseCycle * steadyFeed = 4 * (96 - seamRows), that is 8 * 43 = 4 * 86 and 16 * 23 = 4 *
// 92. This brings the lines of a steady pass's last seamRows rows back under its first rows one
// cycle later, at the same phase. Changing one value alone leaves gaps or prints dots twice.
struct Routine {
    const char* name;
    bool quarter;  // four dot positions per line (1440, 2880) instead of two phases
    int startPasses;
    const int* feed;  // before start-up pass n
    const int* rows;
    const int* first;
    const int* empty;  // empty top rows
    const int* phaseStart;
    const int* phaseLater;
    int phaseCycle;
    int startRelease;
    int steadyFeed;  // also the release of steady and closing passes
    int seamRows;
    // Keeps the first closing feed from going negative. With 85 rows left in the 720 weave, 11
    // empty rows would give 43 - 44 = -1; one row higher gives 10 empty rows and a feed of 3.
    int closeLessAt;  // first closing pass one row higher when R is at most this
    // A later closing pass feeds 3 lines while the ring moves on by steadyFeed. The rows shift
    // down the head by the difference: (43 - 3) / 4 = 10, or (23 - 3) / 4 = 5.
    int closeRowStep;
    bool closeAlways;  // closing colours sent also when empty
    PrnHook self;
    PrnHook last;
};

// Counted from the page's first line, row 0 of start-up pass n lies at first - 4 * empty: 1 - 20 =
// -19, 4 - 20 = -16, 3 - 16 = -13. From the second pass on, each step must equal that pass's feed,
// and empty + rows must not exceed 96.
constexpr int k720Feed[] = {64, 3, 3, 3, 3, 3, 3, 3};
constexpr int k720Rows[] = {21, 31, 42, 53, 64, 74, 85, 96};
constexpr int k720First[] = {1, 4, 3, 2, 1, 4, 3, 2};
constexpr int k720Empty[] = {5, 5, 4, 3, 2, 2, 1, 0};
constexpr int k720Phase[] = {1, 0, 1, 0, 0, 1, 0, 1};
constexpr int k1440Feed[] = {70, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int k1440Rows[] = {21, 15, 10, 27, 44, 38, 33, 50, 67, 61, 56, 73, 90, 84, 79, 96};
constexpr int k1440First[] = {3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2};
constexpr int k1440Empty[] = {4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0};
// The start-up needs its own phases because its passes do not all hand over exactly one cycle
// later. Pass 0 is continued by pass 18, whose entry in the later table is index 2; both entries
// are 1.
constexpr int k1440PhaseStart[] = {1, 2, 0, 3, 3, 1, 2, 0, 0, 3, 1, 2, 2, 0, 3, 1};
constexpr int k1440PhaseLater[] = {0, 2, 1, 3, 2, 1, 3, 0, 1, 3, 0, 2, 3, 0, 2, 1};

const Routine k720 = {"Photo2100_Print720",
                      false,
                      8,
                      k720Feed,
                      k720Rows,
                      k720First,
                      k720Empty,
                      k720Phase,
                      k720Phase,
                      8,
                      44,
                      43,
                      10,
                      85,
                      10,
                      true,
                      Photo2100_Print720,
                      Photo2100_Print720Last};
const Routine k1440 = {"Photo2100_Print1440",
                       true,
                       16,
                       k1440Feed,
                       k1440Rows,
                       k1440First,
                       k1440Empty,
                       k1440PhaseStart,
                       k1440PhaseLater,
                       16,
                       24,
                       23,
                       4,
                       90,
                       5,
                       false,
                       Photo2100_Print1440,
                       Photo2100_Print1440Last};

constexpr uint8_t kPositionMask[4] = {0xC0, 0x30, 0x0C, 0x03};

// The line's dots of this pass at a seam: the pass prints `part`, the ring line keeps the rest
// for the pass that prints the same line at the same phase later.
void SeamSplit(const Routine& r, uint8_t* line, uint8_t* part, int lineBytes, int phase, int row, int plane) {
    // With two bits per dot a byte holds four dots, and phase 0 has the mask 0xCC, phase 1 the
    // mask 0x33. A seam row prints one of the phase's two dots: phase 0 with p = 0 takes 0x0C, so
    // a ring byte 0xFF stays behind as 0xF3. The choice alternates from row to row, and
    // kSeamParity varies it between planes.
    if (!r.quarter) {
        const int p = (row + kSeamParity[plane]) % 2;
        const uint8_t m = phase == 0 ? (p == 0 ? 0x0C : 0xC0) : (p == 0 ? 0x03 : 0x30);
        for (int i = 0; i < lineBytes; ++i) {
            part[i] = line[i] & m;
            line[i] &= static_cast<uint8_t>(~m);
        }
        return;
    }
    // Here a phase has a single dot position per byte, so the split goes by bytes instead: even
    // bytes print now, odd bytes stay whole in the ring for the later pass.
    const uint8_t m = kPositionMask[phase & 3];
    for (int i = 0; i < lineBytes; ++i) {
        if (i % 2 == 0) {
            part[i] = line[i] & m;
            line[i] &= static_cast<uint8_t>(~m);
        } else {
            // The scratch line still holds the previous seam row, so the bytes not printed must be
            // cleared.
            part[i] = 0;
        }
    }
}

void SplitInto(const Routine& r, const uint8_t* line, uint8_t* row, int lineBytes, int phase) {
    if (r.quarter)
        Split1440_4_2(line, row, lineBytes, phase);
    else
        Split1440_2(line, row, lineBytes, phase);
}

// One colour: the dot phase (a zero-length block for phase 0) and the raster block. An empty
// colour is left out unless `always`. 0, or 2 when a block was not written.
int EmitColour(CVodraPrn* prn, int plane, int phase, bool always) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    // A pass row is half as long as a ring line, so only the first 96 * h bytes of pPassBuffer
    // belong to the pass.
    const int h = b.lineBytes / 2;
    const size_t bytes = static_cast<size_t>(kHeadRows) * h;
    if (!always && std::all_of(b.pPassBuffer, b.pPassBuffer + bytes, [](uint8_t v) { return v == 0; }))
        return 0;
    uint8_t cmd[kEscp2MaxCommandBytes];
    const int n = ESCP2_SetAbsHorPosEx(cmd, static_cast<uint32_t>(phase));
    if (LegacyWriteBlock(prn, SPLTAG_DATA, cmd, n) != 0) return 2;
    // The raster writer returns 1 for a written block and 0 or a negative code otherwise. Anything
    // but 1 becomes 2 here, so callers can test for non-zero.
    return Photo2100_PrintMicroWeave(prn, Photo2100Color[plane], b.pPassBuffer, h, kHeadRows) == 1 ? 0 : 2;
}

// One pass over every colour: the feed, then rows emptyRows .. emptyRows + fill - 1 from ring
// lines first, first + 4, ...; the last seamRows of them split at the seam when `seam`.
int Pass(CVodraPrn* prn, const Routine& r, int feed, int emptyRows, int fill, int first, int phase, bool seam,
         bool always) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    // Checked before anything is sent, because a row outside 0 to 95 would be written beyond the
    // pass rows.
    if (emptyRows < 0 || fill < 0 || emptyRows + fill > kHeadRows) {
        prn->Log(0, "%s: pass rows %d..%d outside the head", r.name, emptyRows, emptyRows + fill - 1);
        return 2;
    }
    uint8_t cmd[kEscp2MaxCommandBytes];
    // The feed goes out once, ahead of the colours, since they all print at the same paper
    // position. It is sent even if every colour turns out empty, which keeps the paper in step
    // with the ring.
    if (WeaveSend(prn, cmd, ESCP2_SetRelVerPosEx(cmd, static_cast<uint32_t>(feed))) != 0) return 2;
    const int h = b.lineBytes / 2;
    uint8_t* part = b.pTrimBuffer;  // scratch line; the raster writer clears it before use
    for (int c = 0; c < b.colourCount; ++c) {
        // The buffer still holds the previous colour, and rows above and below the filled range
        // must stay blank.
        std::memset(b.pPassBuffer, 0, static_cast<size_t>(kHeadRows) * h);
        for (int j = 0; j < fill; ++j) {
            uint8_t* line = nullptr;
            const int rc = WeaveRingGet(&b, c, first + 4 * j, &line);
            if (rc != RING_OK) return rc;
            uint8_t* row = b.pPassBuffer + static_cast<size_t>(emptyRows + j) * h;
            // SeamSplit clears the printed dots in the ring line itself, which is how the later
            // pass finds only the remaining ones. Rows before the seam need no clearing, as they
            // do not meet the same phase again.
            if (seam && j >= fill - r.seamRows) {
                SeamSplit(r, line, part, b.lineBytes, phase, j, c);
                SplitInto(r, part, row, b.lineBytes, phase);
            } else {
                SplitInto(r, line, row, b.lineBytes, phase);
            }
        }
        const int rc = EmitColour(prn, c, phase, always);
        if (rc != 0) return rc;
    }
    // Raised only after the last colour is out, because it decides the phase and, in the start-up,
    // the table entry of the next pass.
    ++b.passCount;
    return 0;
}

int Close(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer) return -1;
    int emptyRows = 0;
    bool firstPass = true;
    for (;;) {
        // Colour 0 speaks for all colours, since Photo2100_PrintMW stores each line in every ring.
        const int held = WeaveRingHeld(b, 0);
        // Rounded up so that the last held line gets a row: 338 lines give 341 / 4 = 85 rows.
        const int rows = (held + 3) / 4;
        if (rows <= 0) return 0;
        int feed;
        if (firstPass) {
            emptyRows = kHeadRows - rows - (rows <= r.closeLessAt ? 1 : 0);
            b->verticalPosition -= 4 * emptyRows;
            // The pass moves on by the normal step, but its first line sits emptyRows rows down
            // the head, so the paper moves that much less. With 95 rows left there is 1 empty row,
            // and the feed is 43 - 4 = 39.
            feed = r.steadyFeed - 4 * emptyRows;
            firstPass = false;
        } else {
            emptyRows += r.closeRowStep;
            feed = 3;
        }
        // Lines from row 96 - seamRows on come under the head again at the same dot phase in a
        // later closing pass (eight or sixteen passes on), which prints them; this pass leaves
        // them out, or their dots would be printed twice.
        const int printed = std::min(rows, kHeadRows - r.seamRows);
        // The phase table runs on from the steady passes through passCount, so dots left over at
        // their seams are met at the right phase.
        const int rc = Pass(prn, r, feed, emptyRows, printed, 1, r.phaseLater[b->passCount % r.phaseCycle],
                            false, r.closeAlways);
        if (rc != 0) return rc;
        b->verticalPosition += 3;
        // The ring moves on by the full step although the paper moved only a few lines. The loop
        // ends when colour 0 holds nothing more.
        const int rel = WeaveRingReleaseUpTo(b, b->colourCount, r.steadyFeed);
        if (rel != RING_OK) return rel;
    }
}

int Weave(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer) return -1;
    // passCount also serves as the page's state: below startPasses the start-up is still due, from
    // then on only steady and closing passes follow.
    if (b->passCount < r.startPasses) {
        const int held = WeaveRingHeld(b, 0);
        if (held < kStartAt) {
            // With too few lines the call simply waits for more, unless the page is ending and
            // nothing has been printed yet.
            if (!b->bFlushPage || b->passCount != 0) return 0;
            // A page shorter than the start-up: blank lines up to its need.
            std::memset(b->pPassBuffer, 0, static_cast<size_t>(kHeadRows) * b->rowBytes);
            // Each colour gets the same 382 - held blank lines, so the rings stay level. The
            // cleared pass buffer serves as the blank line, which is why it was cleared by full
            // rowBytes.
            for (int c = 0; c < b->colourCount; ++c)
                for (int i = held; i < kStartAt; ++i) {
                    const int rc = WeaveRingPut(b, c, b->pPassBuffer, 1);
                    if (rc != RING_OK) return rc;
                }
            b->bFlushPage = 0;
            // This call now finds 382 lines and runs the whole start-up. The closing passes then
            // print the 338 or 358 lines that remain after startRelease.
            const int rc = r.self(prn);
            if (rc != 0) return rc;
            return r.last(prn);
        }
        // Nothing is released between these passes, because the tables address the ring from the
        // page's first line.
        for (int n = b->passCount; n < r.startPasses; ++n) {
            const int rc =
                Pass(prn, r, r.feed[n], r.empty[n], r.rows[n], r.first[n], r.phaseStart[n], true, false);
            if (rc != 0) return rc;
            b->verticalPosition += r.feed[n];
        }
        return WeaveRingReleaseUpTo(b, b->colourCount, r.startRelease);
    }
    if (b->bFlushPage) return r.last(prn);
    // At 381 held lines the 720 weave prints one pass, drops to 338 and then waits for 43 more
    // lines.
    while (WeaveRingHeld(b, 0) > kSteadyAbove) {
        const int rc = Pass(prn, r, r.steadyFeed, 0, kHeadRows, 1, r.phaseLater[b->passCount % r.phaseCycle],
                            true, false);
        if (rc != 0) return rc;
        b->verticalPosition += r.steadyFeed;
        const int rel = WeaveRingReleaseUpTo(b, b->colourCount, r.steadyFeed);
        if (rel != RING_OK) return rel;
    }
    return 0;
}

bool KnownColour(uint8_t c) {
    switch (c) {
        case 0x00:
        case 0x01:
        case 0x02:
        case 0x04:
        case 0x10:
        case 0x11:
        case 0x12:
        case 0x24:
            return true;
        default:
            return false;
    }
}

// Converting a negative, NaN or too large double to uint32_t is undefined, so these values are
// caught first. The form !(v > 0) is also true for NaN.
uint32_t Clamp32(double v) {
    if (!(v > 0)) return 0;
    if (v > 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(v);
}

}  // namespace

int Photo2100_Print720(CVodraPrn* prn) {
    return Weave(prn, k720);
}
int Photo2100_Print1440(CVodraPrn* prn) {
    return Weave(prn, k1440);
}
int Photo2100_Print720Last(CVodraPrn* prn) {
    return Close(prn, k720);
}
int Photo2100_Print1440Last(CVodraPrn* prn) {
    return Close(prn, k1440);
}

int Photo2100_PrintMicroWeave(CVodraPrn* prn, uint8_t colour, uint8_t* rows, int rowLength, int rowCount) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || b->lineBytes == 0 || (b->bitsPerDot != 1 && b->bitsPerDot != 2)) return -1;
    if (!KnownColour(colour)) return -2;
    if (!rows || rowLength <= 0 || rowCount <= 0 || rowLength > b->lineBytes || rowCount > kHeadRows ||
        !b->pTrimBuffer || !b->pRleBuffer || !b->pCommandBuffer)
        return -1;

    // Used width over all rows, and the block's row length: one byte more, rounded to even.
    int used = 0;
    // Each row is scanned from its right end only down to the width found so far, so used ends up
    // as the width of the widest row, or 0 if all rows are blank.
    for (int r = 0; r < rowCount; ++r)
        for (int i = rowLength - 1; i >= used; --i)
            if (rows[static_cast<size_t>(r) * rowLength + i] != 0) {
                used = i + 1;
                break;
            }
    // A used width of 5 gives 6, 6 gives 8 and 0 gives 2, so a blank block still has rows two
    // bytes long.
    const int t = (used + 2) & ~1;
    // Every block row is the row's first t bytes, so that its first dot prints where the pass
    // row has it; the bytes past the used width are 0. When the used width is the whole row, t
    // passes the row's end: only the row's own bytes are taken, the rest is 0.
    const int take = std::min(t, rowLength);
    // This makes the padding zero and also wipes the seam scratch line that Pass left in the same
    // buffer.
    std::memset(b->pTrimBuffer, 0, static_cast<size_t>(rowCount) * t);
    for (int r = 0; r < rowCount; ++r)
        std::memcpy(b->pTrimBuffer + static_cast<size_t>(r) * t, rows + static_cast<size_t>(r) * rowLength,
                    static_cast<size_t>(take));

    const unsigned long raw = static_cast<unsigned long>(rowCount) * t;
    const unsigned long n = EncodeRLE(b->pTrimBuffer, b->pRleBuffer, raw);
    const bool compressed = n < static_cast<unsigned long>(rowCount) * b->lineBytes;
    uint8_t* out = b->pCommandBuffer;
    // Row length, counted in bytes, and row count go out low byte first: 96 rows are sent as 0x60,
    // 0x00.
    const uint8_t header[9] = {0x1B,
                               0x69,
                               colour,
                               static_cast<uint8_t>(compressed ? 1 : 0),
                               static_cast<uint8_t>(b->bitsPerDot),
                               static_cast<uint8_t>(t & 0xFF),
                               static_cast<uint8_t>((t >> 8) & 0xFF),
                               static_cast<uint8_t>(rowCount & 0xFF),
                               static_cast<uint8_t>((rowCount >> 8) & 0xFF)};
    std::memcpy(out, header, 9);
    size_t length = 9;
    if (compressed) {
        std::memcpy(out + length, b->pRleBuffer, n);
        length += n;
    } else {
        std::memcpy(out + length, b->pTrimBuffer, raw);
        length += raw;
    }
    out[length++] = 0x0D;
    b->commandLength = static_cast<int>(length);
    const int written = LegacyWriteBlock(prn, SPLTAG_DATA, out, static_cast<int>(length));
    std::memset(out, 0, length);
    b->commandLength = 0;
    // Success is 1 here, not 0 as in most functions of this back-end; EmitColour depends on it.
    return written == 0 ? 1 : 0;
}

int ESCP2_Photo2100RemoteEnd(uint8_t* buffer) {
    if (!buffer) return -1;
    Escp2Writer w(buffer);
    // 0x0C is the form feed that ends the page, and 0x1B 0x40 is ESC @, the printer reset, sent
    // before remote mode is entered.
    w.Byte(0x0C).Bytes({0x1B, 0x40}).EnterRemote().Remote("LD", {}).Remote("JE", {0x00}).LeaveRemote();
    return w.Length();
}

int ESCP2_RemotePhoto2100(CVodraPrn* prn) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    // Returns 0 rather than an error code, because InitPhoto2100Header adds the result to
    // commandLength.
    if (!b || !b->pCommandBuffer) return 0;
    prn->Log(3000, "ESCP2_RemotePhoto2100...");
    const bool roll = prn->mediaSource == 9;
    prn->Log(3000, "\tPaper Path = %s", roll ? "roll" : "sheet");
    // Writes behind the bytes already in the buffer but leaves commandLength alone; the caller
    // must add the returned length.
    Escp2Writer w(b->pCommandBuffer + b->commandLength);
    w.Bytes({0x00, 0x00, 0x00, 0x1B, 0x01}).Text("@EJL 1284.4").Byte(0x0A).Text("@EJL     ").Byte(0x0A);
    w.Bytes({0x1B, 0x40, 0x1B, 0x40}).EnterRemote();
    w.Remote("EX", {0x00, 0x00, 0x00, 0x00, 0x05, static_cast<uint8_t>(roll ? 1 : 0)});
    if (prn->bBorderless != 0) {
        w.Remote("FP", {0x00, 0xB0, 0xFF});
        prn->Log(3000, "\tNo Margin = %s", "TRUE");
    } else {
        w.Remote("FP", {0x00, 0x00, 0x00});
    }
    w.Remote("DR", {0x00, 0x01, 0x00, 0x00});
    if (roll) {
        std::string text = "\tCutting Mode = ";
        // The change is made in the job itself and before the branches below, so the single-cut
        // branch handles this case.
        if (prn->cuttingMode == 2 && prn->bBorderless == 0) {
            prn->cuttingMode = 1;
            text += "double cut only work in combination with no margin -> single cut; ";
        }
        // 360 dpi gives 0, 720 gives 1 and 1440 gives 3.
        const uint8_t d = static_cast<uint8_t>(prn->printerResY / 360 - 1);
        if (prn->cuttingMode == 1) {
            text += "single cut";
            // mediaHeight is in tenths of a millimetre, 254 to the inch: 2970 at 720 dpi gives
            // 8418 lines. The 64-bit product keeps a long roll from overflowing int.
            const uint32_t length =
                static_cast<uint32_t>(static_cast<long long>(prn->mediaHeight) * prn->printerResY / 254);
            w.Remote("CO", {0x00, 0x00, 0x01, d, 0x00, 0x00, 0x00, 0x00});
            w.BeginRemote("CO").Bytes({0x00, 0x00, 0x01, d}).Le32(length).End();
        } else if (prn->cuttingMode == 2) {
            text += "double cut";
            const int offset = prn->printerResY == 720    ? 140
                               : prn->printerResY == 1440 ? 288
                               : prn->printerResY == 360  ? 42
                                                          : 84;
            w.BeginRemote("CO")
                .Bytes({0x00, 0x00, 0x00, d})
                .Le16(static_cast<uint32_t>(offset))
                .Bytes({0x00, 0x00})
                .End();
            w.BeginRemote("CO")
                .Bytes({0x00, 0x00, 0x00, d})
                .Le32(static_cast<uint32_t>(prn->printHeight))
                .End();
        }
        prn->Log(3000, "%s", text.c_str());
    }
    w.LeaveRemote();
    return w.Length();
}

int InitHalftonePhoto2100(CVodraPrn* prn) {
    if (!prn || !LegacyIntern(prn)) return -1;
    LEGACY_INTERN& b = *LegacyIntern(prn);
    prn->Log(3000, "InitHalftonePhoto2100...");
    bool cmyk = false;
    if (prn->colorMode == 4) {
        prn->planeCount = 4;
        cmyk = true;
        prn->Log(3000, "InitHalftonePhoto2100: Image type = CMYK");
    } else if (prn->colorMode == 7) {
        prn->planeCount = 7;
        prn->Log(3000, "InitHalftonePhoto2100: Image type = CMYKcmk");
    } else {
        prn->Log(3000, "InitHalftonePhoto2100: Image type = unknown (%d); set to CMYKcmk", prn->colorMode);
        prn->planeCount = 7;
    }
    // 3 becomes 19, 6 stays, and everything else becomes 20. The result is written back to the
    // job, so this must run once per job: 19 itself would map to 20.
    const int setting = prn->halftoneSetting == 3 ? 19 : prn->halftoneSetting == 6 ? 6 : 20;
    prn->halftoneSetting = setting;
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    b.bitsPerDot = 2;
    h.bitsPerDot = 2;
    HalftoneMode mode = HalftoneMode::NotSet;
    // Screening is tested first and therefore does not depend on the resolution. The other modes
    // need 720 or 1440 lines per inch and return -2 otherwise.
    if (setting == 6) {
        mode = HalftoneMode::Screening;
        h.screeningLayout = 0;
        h.bGrayScreening = 1;
        h.screeningDotLevels = 3;
        prn->Log(3000, "Halftone Mode: Screening");
    } else if (prn->printerResY == 720) {
        if (setting == 19)
            mode = cmyk                      ? HalftoneMode::Pro4000_VDS_CMYK
                   : prn->printerResX == 720 ? HalftoneMode::SuperEnhVDSCMYKcmk1x1
                                             : HalftoneMode::SuperEnhVDSCMYKcmk2x1;
        else
            mode = cmyk                      ? HalftoneMode::EpsonUltraChromeVDS_CMYK
                   : prn->printerResX == 720 ? HalftoneMode::SuperEnh2VDS_CMYKcmk
                                             : HalftoneMode::SuperEnh2VDS_CMYKcmk2x1;
        prn->Log(3000, setting == 19 ? "Halftone Mode: Super Enhanced" : "Halftone Mode: Super Enhanced2");
    } else if (prn->printerResY == 1440) {
        mode = setting != 19 ? HalftoneMode::EpsonSuperEnh2Fixed
               : cmyk        ? HalftoneMode::SuperEnhCMYK2x1
                             : HalftoneMode::SuperEnhVDSCMYKcmk1x1;
        b.bitsPerDot = 1;
        prn->Log(3000, setting == 19 ? "Halftone Mode: Super Enhanced" : "Halftone Mode: Super Enhanced2");
    } else {
        prn->Log(0, "invalid halftone mode");
        return -2;
    }
    h.halftoneMode = ModeNumber(mode);
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

namespace {
// The entries are matched by position, so their order must follow the declaration of LegacyFamily.
// The lambda only adapts the byte pointer of ESCP2_Photo2100RemoteEnd to the void pointer wanted
// here.
const LegacyFamily kPhoto2100Family = {
    "OpenJobPhoto2100",
    false,
    InitHalftonePhoto2100,
    "OpenJobPhoto2100: InitHalftonePro4000 returns error code %d!",
    OpenPagePhoto2100,
    nullptr,
    nullptr,
    CloseJobPhoto2100,
    [](void* buffer) { return ESCP2_Photo2100RemoteEnd(static_cast<uint8_t*>(buffer)); },
};
}  // namespace

int OpenJobPhoto2100(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPhoto2100Family);
}

int CloseJobPhoto2100(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPhoto2100");
}

int InitPhoto2100Header(CVodraPrn* prn) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!prn || !b || !b->pCommandBuffer) return -1;
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    prn->Log(3000, "InitPhoto2100Header...");
    const int mediaHeight = WeaveHeaderPageHeight(prn, 60);
    b->horzStart = 0;
    b->commandLength = 0;
    uint8_t* out = b->pCommandBuffer;
    // From here on each command is written at out + commandLength and adds its own length, so a
    // command must be counted before the next one is placed.
    b->commandLength += ESCP2_RemotePhoto2100(prn);
    b->commandLength += ESCP2_SetGraphicsMode(out + b->commandLength);
    if (resX == 2880 && resY == 720) {
        // Its dot positions are quarters of 1/720 inch: the horizontal unit must be 1/2880.
        b->commandLength += Escp2Writer(out + b->commandLength)
                                .BeginParen('U')
                                .Bytes({0x04, 0x04, 0x01})
                                .Le16(2880)
                                .End()
                                .Length();
    } else {
        b->commandLength += ESCP2_Pro7696SetUnits(out + b->commandLength, resX, resY);
    }
    prn->Log(3000, "\tPrint Direction = %s", prn->printDirection == 1 ? "Unidirectional" : "Bidirectional");
    b->commandLength += ESCP2_SetPrintDirection(out + b->commandLength, prn->printDirection);
    // The printer's own weave is given as 0, since the passes arrive already woven by the host.
    b->commandLength += ESCP2_SelectHardWeave(out + b->commandLength, 0);
    if (resX == 1440 || resX == 2880 || resX == 720) {
        const int dot = resX == 1440 ? 0x13 : resX == 2880 ? 0x10 : 0x11;
        b->commandLength += ESCP2_Pro7696DotControl(out + b->commandLength, dot);
        std::string text = "\tDot Control = ";
        text += resX == 1440   ? "variable fine"
                : resX == 2880 ? "ultra micro dot"
                               : (resY == 360 ? "variable normal" : "variable fine");
        prn->Log(3000, "%s", text.c_str());
    }
    const double lines = static_cast<double>(mediaHeight) * resY / 254.0;
    // The page length is rounded down, the format and paper size up: 2970 tenths of a millimetre
    // at 720 dpi are 8418.9 lines, sent as 8418 and 8419.
    const uint32_t length = Clamp32(std::floor(lines));
    const uint32_t ceilLength = Clamp32(std::ceil(lines));
    const uint32_t width = Clamp32(std::ceil(static_cast<double>(prn->mediaWidth) * resY / 254.0));
    b->commandLength += ESCP2_SetPageLengthEx(out + b->commandLength, length);
    b->commandLength += ESCP2_SetPageFormatEx(out + b->commandLength, 0, ceilLength);
    b->commandLength += ESCP2_SetPaperDimensionEx(out + b->commandLength, width, ceilLength);
    uint8_t raster[4];
    switch (resX) {
        case 360: {
            const uint8_t r360[4] = {0x10, 0x0E, 0x0A, 0x0A}, rOther[4] = {0x40, 0x38, 0x14, 0x28};
            std::memcpy(raster, resY == 360 ? r360 : rOther, 4);
            break;
        }
        case 720: {
            const uint8_t r360[4] = {0x40, 0x38, 0x28, 0x14}, rOther[4] = {0x40, 0x38, 0x50, 0x28};
            std::memcpy(raster, resY == 360 ? r360 : rOther, 4);
            break;
        }
        case 1440: {
            const uint8_t r[4] = {0x40, 0x38, 0x50, 0x28};
            std::memcpy(raster, r, 4);
            break;
        }
        case 2880: {
            const uint8_t r[4] = {0x40, 0x38, 0x50, 0x14};
            std::memcpy(raster, r, 4);
            break;
        }
        default: {
            const uint8_t r[4] = {0x38, 0x40, 0x78, 0x28};
            std::memcpy(raster, r, 4);
            break;
        }
    }
    b->commandLength += Escp2Writer(out + b->commandLength).BeginParen('D').Bytes(raster, 4).End().Length();

    const int written = LegacyWriteBlock(prn, SPLTAG_OPEN_PAGE, out, b->commandLength);
    // Leaves the buffer empty for the passes, whose raster blocks are built from its first byte.
    std::memset(out, 0, static_cast<size_t>(b->commandLength));
    b->commandLength = 0;
    return written == 0 ? 0 : -2;
}

int OpenPagePhoto2100(CVodraPrn* prn) {
    if (!prn) return -1;
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    // Taken before AdjustMargins and put back at the end, so a successful open leaves printWidth
    // as the job had it.
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "OpenPagePhoto2100...");
    AdjustMargins(prn);
    // 720 dpi gives 4 * 96 = 384 lines, just above the 382 the start-up waits for. A ring smaller
    // than that could never begin to print.
    b->ringLines = prn->printerResY / 180 * kHeadRows;
    b->lineBytes = b->rowBytes = prn->planeLineBytes;
    b->linesStored = b->passCount = 0;
    b->verticalPosition = 0;
    b->ringBytes = b->ringLines * b->lineBytes;
    // A negative byte count would turn into a huge size_t, so it becomes 0 until the check below
    // refuses the page.
    const size_t row = static_cast<size_t>(std::max(b->rowBytes, 0));
    if (b->ringLines <= 0 || b->ringLines > kRingMaxLines || b->lineBytes <= 0) {
        LegacyRefuseResolution(prn, "OpenPagePhoto2100: Invalid resolution (%d)", prn->printerResY);
        return -7;
    }
    if (!LegacyAllocPageBuffer(&b->pRleBuffer, 2 * kHeadRows * row)) return -3;
    b->rleBytes = 2 * kHeadRows * row;
    // Pass rows fill only half of this, but Weave also takes a full-length blank ring line from
    // it.
    if (!LegacyAllocPageBuffer(&b->pPassBuffer, kHeadRows * row)) return -3;
    if (!LegacyAllocPageBuffer(&b->pTrimBuffer, 2 * kHeadRows * row)) return -3;
    if (!LegacyAllocPageBuffer(&b->pCommandBuffer, static_cast<size_t>(b->ringBytes))) return -6;
    b->commandBytes = static_cast<size_t>(b->ringBytes);
    // Every mode but 4 counts as seven colours, the same rule by which InitHalftonePhoto2100 sets
    // planeCount.
    b->colourCount = prn->colorMode == 4 ? 4 : 7;
    for (int c = 0; c < b->colourCount; ++c)
        if (!LegacyAllocPageBuffer(&b->pLineStore[c], static_cast<size_t>(b->ringBytes))) return -4;

    const int header = InitPhoto2100Header(prn);
    if (header != 0) {
        prn->Log(0, "OpenPagePhoto2100: InitPhoto2100Header return error code (%d)", header);
        return -5;
    }
    if (prn->printerResY != 720) {
        LegacyRefuseResolution(prn, "OpenPagePhoto2100: Invalid resolution (%d)", prn->printerResY);
        return -7;
    }
    // Only these have a raster resolution and a dot-position scheme that fit the weave.
    if (prn->printerResX != 720 && prn->printerResX != 1440 && prn->printerResX != 2880) {
        LegacyRefuseResolution(prn, "OpenPagePhoto2100: Invalid resolution (%d x %d)", prn->printerResX,
                               prn->printerResY);
        return -7;
    }
    // 720 dpi across uses the two-phase weave; 1440 and 2880 use the one with four dot positions.
    b->pfnWeave = prn->printerResX == 720 ? Photo2100_Print720 : Photo2100_Print1440;
    prn->pfnPrint = Photo2100_PrintMW;
    prn->pfnClosePage = ClosePagePhoto2100;
    prn->printWidth = keptWidth;
    b->bFlushPage = 0;
    return 0;
}

int Photo2100_PrintMW(CVodraPrn* prn) {
    if (!prn) return -1;
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    if (const int rc = WeavePrintStart(b, b->ringLines); rc != 0) return rc;
    if (b->bFlushPage) {
        return WeaveFlushPage(
            prn, b, [](void* buffer) { return ESCP2_Photo2100RemoteEnd(static_cast<uint8_t*>(buffer)); });
    }
    if (!prn->pPlanes) return -1;
    // After a successful weave at most 381 of the 384 lines stay held, so there is normally room.
    // If there is none, lines must be printed before the next one is stored.
    if (b->ring.freeCount[0] == 0 && b->pfnWeave(prn) != 0) return -5;
    // Every colour gets its line before the weave runs, because Weave counts the lines of colour 0
    // only and then reads all rings.
    for (int c = 0; c < b->colourCount; ++c) {
        const int rc = WeaveRingPut(b, c, prn->pPlanes + static_cast<size_t>(c) * prn->planeLineBytes, 1);
        if (rc != RING_OK) return rc;
    }
    if (b->pfnWeave(prn) != 0) return -5;
    ++b->linesStored;
    return 0;
}

int ClosePagePhoto2100(CVodraPrn* prn) {
    return WeaveClosePage(prn, Photo2100_PrintMW);
}
