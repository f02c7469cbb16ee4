/*
 * Prints by weaving in the host: halftoned lines are collected per colour in a ring store and sent
 * as passes over 180 nozzle rows, with the rows of a pass 4 or 8 printer lines apart. Opening a
 * page sends the header, creates the store and selects one of two routines; each print call then
 * stores a line per colour and lets Weave send the passes that have become possible. A page goes
 * through start-up, steady and closing passes, tracked by passCount and the number of held lines.
 * The tables, feeds and deletion counts depend on each other, so they can only be changed
 * together.
 */
#include "backend/escp2_legacy/r2400.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/host_weave.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/rle.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "halftone/core/ring_buffer.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kHeadRows = 180;
constexpr int kStoreLines = 1440;

// ESC i colour code per plane: C, M, Y, K, light cyan, light magenta, light black, light light black.
constexpr uint8_t Photo2400Color[8] = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x10, 0x30};

// The numbers of one weave; line numbers count from 1 within the held lines. The feeds must keep a
// held line under the right row: closeFeed + step x closeRowStep equals steadyFeed (11 + 4 x 17 =
// 79, 5 + 8 x 10 = 85), and startAt - startDelete equals steadyAt - steadyFeed (630 and 1316), so
// start-up and steady passes leave the same state behind.
struct Routine {
    const char* name;
    int step;  // printer lines between nozzle rows
    int startPasses;
    // Four parallel tables with one entry per start-up pass: rows filled, first held line, first
    // nozzle row and dot phase. HorPrintPos also serves later passes, indexed by passCount modulo
    // phaseCycle.
    const int* iNumOfLines;
    const int* iStartPos;
    const int* iLeerOff;
    const int* HorPrintPos;
    int phaseCycle;
    int firstFeed, firstFeedBorderless;
    int startAt;        // lines of colour 0 the start-up needs
    int startSeamRows;  // last rows of a start-up pass ANDed with CC
    int startDelete;
    int steadyAt;    // a steady pass runs while at least this many lines are held
    int steadyFeed;  // also the deletion of steady and closing passes
    int steadyFirstRow;
    // Rows at both ends of a steady pass that share their dots with another pass. At 720 down, 178
    // - 20 = 158 rows of 4 lines are 632 lines, exactly eight feeds of 79, so the tail of one pass
    // meets the head of the eighth pass after it, in the same dot phase.
    int seamRows;
    int closeMax;
    int closeFeed;
    int closeRow0;
    int closeRowStep;
    PrnHook self;
};

// Feed and tables fit together: after a feed of 11 the second pass starts two rows higher, 11 - 2
// x 4 = 3 lines further on, which is why its first line is 4 instead of 1.
constexpr int k720Lines[] = {38, 57, 77, 97, 117, 136, 156, 176};
constexpr int k720Start[] = {1, 4, 3, 2, 1, 4, 3, 2};
constexpr int k720Empty[] = {23, 21, 18, 15, 12, 10, 7, 4};
// The second half inverts the first, so passes four apart, which hit the same lines, print
// opposite dot phases and together complete them.
constexpr int k720Phase[] = {0, 1, 0, 1, 1, 0, 1, 0};
constexpr int k1440Lines[] = {81, 70, 59, 49, 38, 27, 17, 91, 166, 155, 144, 134, 123, 112, 102, 176};
constexpr int k1440Start[] = {1, 4, 7, 2, 5, 8, 3, 6, 1, 4, 7, 2, 5, 8, 3, 6};
constexpr int k1440Empty[] = {24, 23, 22, 20, 19, 18, 16, 15, 13, 12, 11, 9, 8, 7, 5, 4};
constexpr int k1440Phase[] = {0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0};

// Initialised by position, so the order of these values must follow the fields of Routine.
const Routine k720 = {"Photo2400_Print1440x720",
                      4,
                      8,
                      k720Lines,
                      k720Start,
                      k720Empty,
                      k720Phase,
                      8,
                      705,
                      586,
                      702,
                      20,
                      72,
                      709,
                      79,
                      2,
                      20,
                      8,
                      11,
                      19,
                      17,
                      Photo2400_Print1440x720};
const Routine k1440 = {"Photo2400_Print1440",
                       8,
                       16,
                       k1440Lines,
                       k1440Start,
                       k1440Empty,
                       k1440Phase,
                       16,
                       1424,
                       1234,
                       1406,
                       6,
                       90,
                       1401,
                       85,
                       4,
                       6,
                       16,
                       5,
                       14,
                       10,
                       Photo2400_Print1440};

CRingBuffer* Store(LEGACY_INTERN* b) {
    return b ? b->pLineRing.get() : nullptr;
}

int Held(LEGACY_INTERN* b) {
    return b->pLineRing->GetNumLines(0);
}

// Held line `number` of a colour reduced to the dots of the phase, at half width, into dst.
int FetchHalf(CRingBuffer& store, int colour, int number, uint8_t* dst, int phase) {
    return store.GetLine(dst, colour, number, 2, phase);
}

int SendFeed(CVodraPrn* prn, int feed) {
    uint8_t cmd[kEscp2MaxCommandBytes];
    return WeaveSend(prn, cmd, ESCP2_SetRelVerPosEx(cmd, static_cast<uint32_t>(feed)));
}

// One pass over every colour, empty or not: rows firstRow + j take held line first + step j
// reduced to the dot phase; rows below the head's 180 are not sent and not filled. `mask` gives
// the AND mask of row index j (0xFF: none).
template <typename Mask>
int Pass(CVodraPrn* prn, const Routine& r, int feed, int firstRow, int lines, int first, int phase,
         Mask mask) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    CRingBuffer& store = *b.pLineRing;
    // The feed goes out once, before the first colour, because all colours of a pass print at the
    // same paper position.
    if (SendFeed(prn, feed) != 0) return -1;
    // Half a plane line, since one pass carries only the dots of its phase.
    const int h = prn->planeLineBytes / 2;
    for (int c = 0; c < prn->planeCount; ++c) {
        // Cleared for each colour so that rows this pass does not fill print nothing instead of
        // the previous colour's dots.
        std::memset(b.pPassBuffer, 0, static_cast<size_t>(kHeadRows) * b.rowBytes);
        for (int j = 0; j < lines; ++j) {
            const int row = firstRow + j;
            // Skipped before the fetch, so a row outside the head neither reads the store nor
            // writes outside the buffer.
            if (row < 0 || row >= kHeadRows) continue;
            uint8_t* dst = b.pPassBuffer + static_cast<size_t>(row) * h;
            const int rc = FetchHalf(store, c, first + r.step * j, dst, phase);
            if (rc != CRingBuffer::kOk) return rc;
            const uint8_t m = mask(j);
            if (m != 0xFF)
                for (int i = 0; i < h; ++i) dst[i] &= m;
        }
        uint8_t cmd[16];
        // Moves the start of the rows right by the phase, so the dots of phase 1 land between
        // those of phase 0. The position has to match the phase given to FetchHalf.
        const int n = Escp2Writer(cmd).BeginParen('$').Le32(static_cast<uint32_t>(phase)).End().Length();
        if (WeaveSend(prn, cmd, n) != 0) return -1;
        if (Photo2400_PrintMicroWeave(prn, Photo2400Color[c], b.pPassBuffer, h, kHeadRows) != 1) return -1;
    }
    // Counted only after the last colour went out; the dot phase of later passes and the end of
    // start-up both depend on it.
    ++b.passCount;
    return 0;
}

int DeleteUpTo(CVodraPrn* prn, int count) {
    CRingBuffer& store = *LegacyIntern(prn)->pLineRing;
    for (int c = 0; c < prn->planeCount; ++c) {
        // Limited to what each colour holds, so near the end of a page a deletion larger than the
        // rest just empties the store.
        const int rc = store.DeleteLines(std::min(count, store.GetNumLines(c)), c);
        if (rc != CRingBuffer::kOk) return rc;
    }
    return 0;
}

// Blank lines appended to every colour up to `target` lines of colour 0.
int PadTo(CVodraPrn* prn, int target) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    // The pass buffer lends its first line as the blank one; nothing is lost, because Pass clears
    // the buffer before filling it.
    std::memset(b.pPassBuffer, 0, static_cast<size_t>(prn->planeLineBytes));
    // Measured on colour 0 but applied to every colour, which relies on the colours holding
    // equally many lines, as Photo2400_PrintMW stores them.
    const int missing = target - Held(&b);
    if (missing <= 0) return 0;
    for (int c = 0; c < prn->planeCount; ++c) {
        const int rc = b.pLineRing->SaveLine(b.pPassBuffer, c, missing);
        if (rc != CRingBuffer::kOk) return rc;
    }
    return 0;
}

int SteadyPass(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN& b = *LegacyIntern(prn);
    const int lines = kHeadRows - r.steadyFirstRow;
    const int rc = Pass(prn, r, r.steadyFeed, r.steadyFirstRow, lines, 1,
                        r.HorPrintPos[b.passCount % r.phaseCycle], [&](int j) -> uint8_t {
                            // 0x33 and 0xCC have no bit in common and together cover the byte.
                            // With 2 bits per dot they select alternate dots, so a seam line gets
                            // half its dots from each of its two passes and no hard edge appears
                            // between them.
                            if (j < r.seamRows) return 0x33;
                            if (j >= lines - r.seamRows) return 0xCC;
                            return 0xFF;
                        });
    if (rc != 0) return rc;
    return DeleteUpTo(prn, r.steadyFeed);
}

int Closing(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer || !Store(b)) return -1;
    // The closing passes reach the last lines only from the count a steady pass leaves behind.
    // With more held, blank lines up to the steady threshold and one steady pass bring it there;
    // else the last lines would never be printed and the first ones would lose a dot phase.
    const int afterSteady = r.steadyAt - r.steadyFeed;
    if (Held(b) > afterSteady) {
        int rc = PadTo(prn, r.steadyAt);
        if (rc != 0) return rc;
        rc = SteadyPass(prn, r);
        if (rc != 0) return rc;
    }
    for (int t = 0; t < r.closeMax; ++t) {
        const int held = Held(b);
        const int rows = (held + r.step - 1) / r.step;
        if (rows <= 0) return 0;
        // The first row moves down by closeRowStep each time because the short closing feed makes
        // up only part of the 79 or 85 lines deleted. The last rows need no 0xCC mask, as no later
        // pass follows to complete them.
        const int rc = Pass(prn, r, r.closeFeed, r.closeRow0 + r.closeRowStep * t, rows, 1,
                            r.HorPrintPos[b->passCount % r.phaseCycle],
                            [&](int j) -> uint8_t { return j < r.seamRows ? 0x33 : 0xFF; });
        if (rc != 0) return rc;
        const int del = DeleteUpTo(prn, r.steadyFeed);
        if (del != 0) return del;
    }
    return 0;
}

int Weave(CVodraPrn* prn, const Routine& r) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pPassBuffer || !Store(b)) return -1;
    if (b->passCount < r.startPasses) {
        const int held = Held(b);
        if (held < r.startAt) {
            // Too few lines for start-up: normally wait for more. When the page ends before a pass
            // has run, the store is filled with blank lines instead, so even a very short page
            // goes through the whole start-up.
            if (!b->bFlushPage || b->passCount != 0) return 0;
            const int rc = PadTo(prn, r.startAt);
            if (rc != 0) return rc;
            // Cleared so that the nested call cannot enter this branch again. With the store
            // filled to startAt it runs the start-up passes and leaves exactly the count Closing
            // expects.
            b->bFlushPage = 0;
            const int s = r.self(prn);
            if (s != 0) return s;
            return Closing(prn, r);
        }
        // Start-up passes run back to back without deleting, because their line numbers all refer
        // to the same held lines; the deletion follows once after the last.
        for (int n = b->passCount; n < r.startPasses; ++n) {
            // Only the first feed crosses the top of the page, hence the separate value for
            // borderless; the passes after it advance 11 lines in both weaves.
            const int feed = n == 0 ? (prn->bBorderless ? r.firstFeedBorderless : r.firstFeed) : 11;
            const int lines = r.iNumOfLines[n];
            const int rc = Pass(prn, r, feed, r.iLeerOff[n], lines, r.iStartPos[n], r.HorPrintPos[n],
                                [&](int j) -> uint8_t { return j >= lines - r.startSeamRows ? 0xCC : 0xFF; });
            if (rc != 0) return rc;
        }
        return DeleteUpTo(prn, r.startDelete);
    }
    if (b->bFlushPage) return Closing(prn, r);
    // Lines arrive one at a time, so this normally runs once for every 79 or 85 stored lines.
    while (Held(b) >= r.steadyAt) {
        const int rc = SteadyPass(prn, r);
        if (rc != 0) return rc;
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
        case 0x30:
            return true;
        default:
            return false;
    }
}

uint32_t Clamp32(double v) {
    // Written as a negation so that NaN gives 0 as well; casting it or a negative value to
    // unsigned would be undefined.
    if (!(v > 0)) return 0;
    if (v > 4294967295.0) return 4294967295u;
    return static_cast<uint32_t>(v);
}

void AppendBytes(CStdStr<char>& out, const uint8_t* bytes, int n) {
    // The explicit length matters: the commands contain zero bytes, which would end a plain C
    // string.
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

const char* MediaName(int id) {
    switch (id) {
        case 0:
            return "Plain Paper";
        case 3:
            return "Photo Quality Ink Jet Paper";
        case 5:
            return "Matte Paper - Heavyweight";
        case 11:
            return "Premium Glossy Photo Paper";
        case 12:
            return "Premium Semigloss Photo Paper";
        case 13:
            return "Premium Luster Photo Paper";
        case 15:
            return "Enhanced Matte Paper";
        case 16:
            return "Watercolor Paper - Radiant White";
        case 22:
            return "Double-Sided Matte Paper";
        case 25:
            return "Velvet Fine Art Paper";
        case 26:
            return "EPSON Proofing Semimatte";
        case 39:
            return "UltraSmooth Fine Art Paper";
        case 255:
            return "User defined";
        default:
            return nullptr;
    }
}

// Page and vertical units before the weave was chosen: the combinations with a weave routine
// of their own (720 and 1440 vertical) are the only ones printed.
bool HasWeave(int resX, int resY) {
    return (resY == 720 && (resX == 720 || resX == 1440)) || (resX == 1440 && resY == 1440);
}

}  // namespace

int Photo2400_Print1440x720(CVodraPrn* prn) {
    return Weave(prn, k720);
}
int Photo2400_Print1440(CVodraPrn* prn) {
    return Weave(prn, k1440);
}
int Photo2400_Print1440x720Last(CVodraPrn* prn) {
    return Closing(prn, k720);
}
int Photo2400_Print1440Last(CVodraPrn* prn) {
    return Closing(prn, k1440);
}

// Sends one colour's rows as a single ESC i block. Returns 1 for success, unlike the functions
// around it, 0 when the host refused the write and a negative value for unusable arguments; Pass
// therefore tests for 1.
int Photo2400_PrintMicroWeave(CVodraPrn* prn, uint8_t colour, uint8_t* rows, int rowLength, int rowCount) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || prn->planeLineBytes == 0 || (b->bitsPerDot != 1 && b->bitsPerDot != 2)) return -1;
    if (!KnownColour(colour)) return -2;
    if (!rows || rowLength <= 0 || rowCount <= 0 || !b->pRleBuffer || !b->pCommandBuffer) return -1;
    const unsigned long raw = static_cast<unsigned long>(rowLength) * rowCount;
    // Checked against the encoder's worst case before encoding, so incompressible rows fit too.
    // The 10 extra bytes are the 9-byte header and the closing carriage return.
    if (EncodeRLEBound(raw) > b->rleBytes || EncodeRLEBound(raw) + 10 > b->commandBytes) return -1;
    const unsigned long n = EncodeRLE(rows, b->pRleBuffer, raw);
    const bool compressed = n < static_cast<unsigned long>(rowCount) * prn->planeLineBytes;
    uint8_t* out = b->pCommandBuffer;
    const uint8_t header[9] = {0x1B,
                               0x69,
                               colour,
                               static_cast<uint8_t>(compressed ? 1 : 0),
                               static_cast<uint8_t>(b->bitsPerDot),
                               static_cast<uint8_t>(rowLength & 0xFF),
                               static_cast<uint8_t>((rowLength >> 8) & 0xFF),
                               static_cast<uint8_t>(rowCount & 0xFF),
                               static_cast<uint8_t>((rowCount >> 8) & 0xFF)};
    std::memcpy(out, header, 9);
    size_t length = 9;
    std::memcpy(out + length, compressed ? b->pRleBuffer : rows, compressed ? n : raw);
    length += compressed ? n : raw;
    out[length++] = 0x0D;
    b->commandLength = static_cast<int>(length);
    const int written = LegacyWriteBlock(prn, SPLTAG_DATA, out, static_cast<int>(length));
    b->commandLength = 0;
    return written == 0 ? 1 : 0;
}

int ESCP2_Photo2400RemoteEnd(uint8_t* buffer) {
    if (!buffer) return -1;
    Escp2Writer w(buffer);
    w.Byte(0x0C).Bytes({0x1B, 0x40}).EnterRemote().Remote("LD", {}).Remote("JE", {0x00}).LeaveRemote();
    return w.Length();
}

void SetMediaID(CVodraPrn* prn, CStdStr<char>& out) {
    const char* name = MediaName(prn->mediaTypeID);
    if (!name) {
        name = "unknown media ID; set to user defined";
        // Stored in prn, not just used here: InitPhoto2400Header reads the media ID again later
        // when it picks the print mode.
        prn->mediaTypeID = 255;
    }
    prn->Log(3000, "Paper Media = %s", name);
    // User-defined media has no ID to announce, so the packet is left out and the printer is told
    // nothing about the paper.
    if (prn->mediaTypeID == 255) return;
    uint8_t cmd[16];
    const int n =
        Escp2Writer(cmd).Remote("MI", {0x00, 0x01, static_cast<uint8_t>(prn->mediaTypeID), 0x99}).Length();
    AppendBytes(out, cmd, n);
}

void SetMediaPath(CVodraPrn* prn, CStdStr<char>& out) {
    uint8_t a = 0x00, bb = 0x00;
    const char* name = "";
    switch (prn->mediaSource) {
        case 9:
            a = 0x03;
            bb = 0x01;
            name = "Roll";
            break;
        case 13:
            a = 0x02;
            bb = 0x00;
            name = "Manual";
            break;
        case 1:
            a = 0x01;
            bb = 0xFF;
            name = "Sheet";
            break;
        default:
            break;
    }
    prn->Log(3000, "\tMedia path = %s", name);
    uint8_t cmd[32];
    Escp2Writer w(cmd);
    w.Remote("PP", {0x00, a, bb});
    // The last byte is 1 for the roll and 0 for any other source, and the packet is sent in both
    // cases.
    w.Remote("EX", {0x00, 0x00, 0x00, 0x00, 0x05, static_cast<uint8_t>(prn->mediaSource == 9 ? 1 : 0)});
    AppendBytes(out, cmd, w.Length());
}

void ESCP2_RemotePhoto2400(CVodraPrn* prn, CStdStr<char>& out) {
    prn->Log(3000, "ESCP2_RemotePhoto2400...");
    out.clear();
    uint8_t buf[128];
    Escp2Writer w(buf);
    w.Bytes({0x00, 0x00, 0x00, 0x1B, 0x01}).Text("@EJL 1284.4").Byte(0x0A).Text("@EJL     ").Byte(0x0A);
    // Opens remote mode for everything up to LeaveRemote at the end, so the packets of SetMediaID
    // and SetMediaPath must be appended in between.
    w.Bytes({0x1B, 0x40, 0x1B, 0x40}).EnterRemote();
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // For example 2024 is 0x07E8 and goes out as 07 E8.
    const int year = utc.tm_year + 1900;
    // The year goes high byte first; the month is counted from 0, as the printer has been sent.
    w.Remote("TI", {0x00, static_cast<uint8_t>((year >> 8) & 0xFF), static_cast<uint8_t>(year & 0xFF),
                    static_cast<uint8_t>(utc.tm_mon), static_cast<uint8_t>(utc.tm_mday),
                    static_cast<uint8_t>(utc.tm_hour), static_cast<uint8_t>(utc.tm_min),
                    static_cast<uint8_t>(utc.tm_sec)});
    w.Remote("JS", {0x00, 0x00, 0x00, 0x00});
    w.Remote("JH", {0x00, 0x01, 0x20, 0x00, 0x00, 0x00, 0x00, 0x0B, 0xDB, 0x97, 0x1D, 0xA6});
    w.Remote("SN", {0x00});
    AppendBytes(out, buf, w.Length());
    SetMediaID(prn, out);
    // The buffer can be reused because the bytes written so far have already been appended to out.
    Escp2Writer u(buf);
    u.Remote("US", {0x00, 0x00, static_cast<uint8_t>(prn->bBorderless != 0 ? 2 : 1)});
    u.Remote("US", {0x00, 0x01, 0x00});
    AppendBytes(out, buf, u.Length());
    SetMediaPath(prn, out);
    Escp2Writer e(buf);
    e.Remote("DP", {0x00, 0x00});
    if (prn->bBorderless != 0)
        e.Remote("FP", {0x00, 0xB0, 0xFF});
    else
        e.Remote("FP", {0x00, 0x00, 0x00});
    e.Remote("DR", {0x00, 0x00, 0x00, 0x00});  // drying time
    e.LeaveRemote();
    AppendBytes(out, buf, e.Length());
}

int InitHalftonePhoto2400(CVodraPrn* prn) {
    if (!prn || !LegacyIntern(prn)) return -1;
    LEGACY_INTERN& b = *LegacyIntern(prn);
    prn->Log(3000, "InitHalftonePhoto2400...");
    const char* type;
    if (prn->colorMode == 4) {
        type = "CMYK";
        prn->planeCount = 4;
    } else if (prn->colorMode == 7) {
        type = "CMYKcmkk";
        prn->planeCount = 8;
    } else {
        type = "unknown; set to CMYKcmkk";
        prn->planeCount = 8;
    }
    prn->Log(3000, "InitHalftonePhoto2400: Image type = %s", type);
    b.bitsPerDot = 2;
    // The ticket value is replaced by the mode it stands for here: 3 becomes 19, 6 stays, and
    // anything else becomes 20. The choice below works on the mapped value.
    const int setting = prn->halftoneSetting == 3 ? 19 : prn->halftoneSetting == 6 ? 6 : 20;
    prn->halftoneSetting = setting;
    auto h = std::make_unique<CHalftone>(prn);
    h->linearizationFlag = 1;
    HalftoneMode mode;
    const int resX = prn->printerResX;
    // Wider than HasWeave: 360 and 2880 across get a halftone mode here but are refused when a
    // page is opened.
    if (resX != 360 && resX != 720 && resX != 1440 && resX != 2880) {
        LegacyRefuseResolution(prn, "Invalid resolution ( %d x %d)", resX, prn->printerResY);
        return -3;
    }
    if (setting == 6) {
        mode = HalftoneMode::Screening;
        h->screeningLayout = 0;
        if (resX == 2880) {
            h->bitsPerDot = 1;
        } else {
            h->screeningDotLevels = 3;
            h->bitsPerDot = 2;
        }
        prn->Log(3000, "Halftone Mode: Screening");
    } else if (setting == 19) {
        mode = resX == 1440   ? HalftoneMode::R2400SuperEnhVDSCMYKcmkk1x1
               : resX == 2880 ? HalftoneMode::SuperEnhCMYKcmkk2x1
                              : HalftoneMode::SuperEnhVDSCMYKcmkk1x1;
        prn->Log(3000, "Halftone Mode: Super Enhanced");
    } else {
        mode = resX == 1440   ? HalftoneMode::EpsonR2400_1440x1440_VDS_CMYKcmkk
               : resX == 2880 ? HalftoneMode::SuperEnh2FixedCMYKcmkk
                              : HalftoneMode::EpsonVDS_CMYKcmkk;
        prn->Log(3000, "Halftone Mode: Super Enhanced2");
    }
    // Screening has set its own depth above; the other modes use 1 bit per dot at 2880 across and
    // 2 elsewhere.
    if (resX == 2880 && setting != 6)
        h->bitsPerDot = 1;
    else if (setting != 6)
        h->bitsPerDot = 2;
    h->halftoneMode = ModeNumber(mode);
    prn->halftone = std::move(h);
    return prn->halftone->OpenJob(prn) == 0 ? 0 : -1;
}

namespace {
// The second entry leaves AdjustMargins out of the job open, because OpenPagePhoto2400 calls it
// for each page.
const LegacyFamily kPhoto2400Family = {
    "OpenJobPhoto2400",
    false,
    InitHalftonePhoto2400,
    "OpenJobPhoto2400: InitHalftonePro4000 returns error code %d!",
    OpenPagePhoto2400,
    nullptr,
    nullptr,
    CloseJobPhoto2400,
    [](void* buffer) { return ESCP2_Photo2400RemoteEnd(static_cast<uint8_t*>(buffer)); },
};
}  // namespace

int OpenJobPhoto2400(CVodraPrn* prn) {
    return LegacyOpenJob(prn, kPhoto2400Family);
}

int CloseJobPhoto2400(CVodraPrn* prn) {
    return LegacyCloseJob(prn, "CloseJobPhoto2400");
}

int InitPhoto2400Header(CVodraPrn* prn) {
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!prn || !b) return -1;
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    prn->Log(3000, "InitPhoto2400Header...");
    const int mediaHeight = WeaveHeaderPageHeight(prn, prn->bBorderless == 0 ? 60 : 0);
    const double lines = static_cast<double>(mediaHeight) * resY / 254.0;
    // The width is computed with the vertical resolution because the page unit set below is one
    // printer line.
    const uint32_t width = Clamp32(std::ceil(static_cast<double>(prn->mediaWidth) * resY / 254.0));
    // Paper length rounds up and page length down: 2970 at 720 dpi is 8418.9 lines, so the paper
    // is declared as 8419 and the page as 8418.
    const uint32_t length = Clamp32(std::ceil(lines));
    const uint32_t pageLength = Clamp32(std::floor(lines));
    b->horzStart = 0;
    b->commandLength = 0;

    CStdStr<char> header;
    // Must come before the print mode is chosen, since it turns an unknown media ID into 255.
    ESCP2_RemotePhoto2400(prn, header);
    uint8_t buf[256];
    Escp2Writer w(buf);
    w.Paren('G', {0x01});
    // Page, vertical and horizontal unit as multiples of a base given low byte first: A0 05 is
    // 1440. At 1440 x 720 that makes 2/1440 for page and vertical and 1/1440 across, so feeds
    // count printer lines and the phase offset counts dots.
    uint8_t units[5] = {0x01, 0x01, 0x01, 0xA0, 0x05};
    if (resX == 720 && resY == 720)
        units[0] = units[1] = units[2] = 0x02;
    else if (resX == 1440 && resY == 720)
        units[0] = units[1] = 0x02;
    else if (resX == 2880 && resY == 1440) {
        units[0] = units[1] = 0x02;
        units[3] = 0x40;
        units[4] = 0x0B;
    }
    w.BeginParen('U').Bytes(units, 5).End();
    if (prn->printDirection > 1) prn->printDirection = 1;
    w.Bytes({0x1B, 0x55, static_cast<uint8_t>(prn->printDirection)});
    prn->Log(3000, "\tPrint Direction = %s", prn->printDirection == 1 ? "Unidirectional" : "Bidirectional");
    w.Paren('i', {0x00});
    w.Bytes({0x1B, 0x19, 0x31});
    w.Paren('e', {0x00, static_cast<uint8_t>(resX == 360 && resY == 360 ? 0x10 : 0x12)});
    w.BeginParen('C').Le32(pageLength).End();
    const bool top1432 = (resX == 1440 && resY == 1440) || resX == 2880;
    // The same distance above the page origin in either unit, 716/720 and 1432/1440 inch. The cast
    // keeps the two's complement bytes, which is how a negative position is sent.
    const uint32_t top = static_cast<uint32_t>(top1432 ? -1432 : -716);
    w.BeginParen('c').Le32(top).Le32(length).End();
    w.BeginParen('S').Le32(width).Le32(length).End();
    w.Paren('K', {0x00, 0x02});
    uint8_t raster[4] = {0x38, 0x40, 0x78, 0x28};
    if (resX == 360) {
        const uint8_t r360[4] = {0x10, 0x0E, 0x0A, 0x0A}, rOther[4] = {0x40, 0x38, 0x14, 0x28};
        std::memcpy(raster, resY == 360 ? r360 : rOther, 4);
    } else if (resX == 720) {
        const uint8_t r360[4] = {0x40, 0x38, 0x28, 0x14}, rOther[4] = {0x40, 0x38, 0x50, 0x28};
        std::memcpy(raster, resY == 360 ? r360 : rOther, 4);
    } else if (resX == 1440 || resX == 2880) {
        // The first two bytes are 14400, low byte first; divided by 80 they give 180 rows per
        // inch, the row spacing the weaves assume (720/4 and 1440/8). The last byte, 20, gives 720
        // dots per inch, half of 1440, because a pass carries half-width rows.
        const uint8_t r[4] = {0x40, 0x38, 0x50, 0x14};
        std::memcpy(raster, r, 4);
    }
    w.BeginParen('D').Bytes(raster, 4).End();
    uint8_t mode = 0x00;
    // Media matters only at 1440 across; an ID outside the lists, including 255, gets 0x71 at 720
    // down and 0x80 at 1440.
    const int media = prn->mediaTypeID;
    if (resX == 360 && resY == 360)
        mode = 0x20;
    else if (resX == 720 && resY == 720)
        mode = 0x50;
    else if (resX == 1440 && resY == 720)
        mode = (media == 5 || media == 15 || media == 16 || media == 22 || media == 25) ? 0x74
               : (media == 11 || media == 12 || media == 13)                            ? 0x70
                                                                                        : 0x71;
    else if (resX == 1440 && resY == 1440)
        mode = media == 26 ? 0x81 : 0x80;
    else if (resX == 2880 && resY == 1440)
        mode = 0x90;
    else if (resX == 5760 && resY == 1440)
        mode = 0xA0;
    w.Paren('m', {mode});
    AppendBytes(header, buf, w.Length());
    const int written =
        LegacyWriteBlock(prn, SPLTAG_OPEN_PAGE, header.data(), static_cast<int>(header.size()));
    return written == 0 ? 0 : -2;
}

int OpenPagePhoto2400(CVodraPrn* prn) {
    if (!prn) return -1;
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b) return -1;
    // Kept before AdjustMargins can change it and put back once the page is open.
    const int keptWidth = prn->printWidth;
    prn->Log(3000, "OpenPagePhoto2400...");
    AdjustMargins(prn);
    const int resX = prn->printerResX;
    const int resY = prn->printerResY;
    // Rounded down to whole heads of 180 rows. Below 180 dpi this is 0, which makes ringBytes 0
    // and refuses the page before anything is allocated.
    b->ringLines = resY / 180 * 180;
    b->linesStored = b->passCount = 0;
    const int s = (resX == 1440 || resX == 2880) ? 2 : 1;
    b->ringBytes = b->ringLines * prn->planeLineBytes / s;
    b->rowBytes = prn->planeLineBytes / s;
    if (b->ringBytes <= 0 || prn->planeLineBytes <= 0) {
        LegacyRefuseResolution(prn, "OpenPagePhoto2400: Invalid resolution (%d x %d)", resX, resY);
        return -7;
    }
    const size_t ring = static_cast<size_t>(b->ringBytes);
    if (!LegacyAllocPageBuffer(&b->pRleBuffer, 2 * ring)) return -3;
    b->rleBytes = 2 * ring;
    if (!LegacyAllocPageBuffer(&b->pPassBuffer, ring)) return -3;
    if (!LegacyAllocPageBuffer(&b->pCommandBuffer, ring)) return -6;
    b->commandBytes = ring;
    // Room for 8 colours whatever the plane count, and for 1440 lines, above the 1406 that the
    // larger weave waits for.
    b->pLineRing.reset(new (std::nothrow) CRingBuffer(prn->planeLineBytes, kStoreLines, 8));
    if (!b->pLineRing) return -3;

    const int header = InitPhoto2400Header(prn);
    if (header != 0) {
        prn->Log(0, "OpenPagePhoto2400: InitPhoto2400Header return error code (%d)", header);
        return -5;
    }
    // Only 720 dpi vertical (at 720 and 1440 across) and 1440 x 1440 have a weave whose raster
    // pitches fit the head; anything else would print at the wrong places.
    if (!HasWeave(resX, resY)) {
        LegacyRefuseResolution(prn, "OpenPagePhoto2400: Invalid resolution (%d x %d)", resX, resY);
        return -7;
    }
    b->pfnWeave = resY == 720 ? Photo2400_Print1440x720 : Photo2400_Print1440;
    prn->pfnPrint = Photo2400_PrintMW;
    prn->pfnClosePage = ClosePagePhoto2400;
    prn->printWidth = keptWidth;
    b->bFlushPage = 0;
    return 0;
}

int Photo2400_PrintMW(CVodraPrn* prn) {
    if (!prn) return -1;
    LEGACY_INTERN* b = LegacyIntern(prn);
    if (!b || !b->pLineRing || !b->pfnWeave) return -1;
    // Tested before the line data, because the closing call prints what is already held and needs
    // no new planes.
    if (b->bFlushPage) {
        return WeaveFlushPage(
            prn, b, [](void* buffer) { return ESCP2_Photo2400RemoteEnd(static_cast<uint8_t*>(buffer)); });
    }
    if (!prn->pPlanes) return -1;
    for (int c = 0; c < prn->planeCount; ++c) {
        // The weave keeps at most 1405 lines of the 1440 the store holds: a refused line is a fault.
        const int rc =
            b->pLineRing->SaveLine(prn->pPlanes + static_cast<size_t>(c) * prn->planeLineBytes, c, 1);
        if (rc != CRingBuffer::kOk) {
            prn->Log(0, "Photo2400_PrintMW: line store refused a line (%d)", rc);
            return -5;
        }
    }
    if (b->pfnWeave(prn) != 0) return -5;
    ++b->linesStored;
    return 0;
}

int ClosePagePhoto2400(CVodraPrn* prn) {
    const int rc = WeaveClosePage(prn, Photo2400_PrintMW);
    if (rc == 0) {
        LEGACY_INTERN* b = LegacyIntern(prn);
        // Released only after a successful close, since the closing passes still read their lines
        // from the store.
        b->pLineRing.reset();
    }
    return rc;
}
