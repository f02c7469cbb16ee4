/*
 * Parses an ESC/P2 byte stream, or the blocks of a job joined into one, into commands, pages and
 * raster blocks, and draws each page's dots into one plane per colour. One cursor walks the bytes:
 * the remote or the top-level grammar reads the next command, which changes the position, unit and
 * page state or stores raster data with a copy of that state. Drawing waits until the page is
 * finished, because its grid is the finest step seen on it. A grammar error stops the parse; an
 * error about a page's dots is recorded and the parse goes on.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "prndecode/byte_text.h"
#include "prndecode/prndecode.h"

namespace prndecode {
namespace {

// Limits the positions kept as text for a page; the page's collision count goes on beyond it.
constexpr size_t kCollisionSamples = 8;
// Two sides within this limit have a product of at most 2^48, so the area tests in Rasterize
// cannot overflow 64 bits, and a side fits an int.
constexpr long long kMaxPlaneSide = 1LL << 24;
constexpr long long kMaxPlaneDots = 1LL << 30;
constexpr long long kMaxPageDots = 1LL << 30;
// The planes of all pages of a stream together: a few thousand dots a byte of input (real jobs
// give a few hundred at most; a single move command can push a page's extent anywhere), so that
// the memory and the time of a decode grow with the stream, not with what its numbers claim.
constexpr long long kStreamDotsPerByte = 4096;
// The floor for short streams: 4,096 bytes at 4,096 dots a byte give exactly 2^24 dots, so the
// floor decides below that size and the rate above it.
constexpr long long kMinStreamDots = 1LL << 24;

using detail::Format;
using detail::Le16;
using detail::Le32;

// Parameter counts of the ESC ( commands that the legacy back-ends send.
bool ParenCountValid(uint8_t letter, unsigned count) {
    // Where a letter has two counts, Paren later picks the parameter layout by the count: 2 for
    // ESC ( C is a 16-bit length, 4 a 32-bit one. A count added here therefore needs a matching
    // branch there.
    switch (letter) {
        case 'G':
        case 's':
        case 'm':
            return count == 1;
        case 'U':
            return count == 1 || count == 5;
        case 'C':
        case 'V':
        case 'v':
            return count == 2 || count == 4;
        case 'c':
            return count == 4 || count == 8;
        case 'S':
        case 'R':
            return count == 8;
        case '\\':
        case '$':
        case 'D':
            return count == 4;
        case 'r':
        case 'K':
        case 'e':
        case 'E':
            return count == 2;
        case 'i':
            return count == 1 || count == 3;
        default:
            return false;
    }
}

bool ParenKnown(uint8_t letter) {
    // strchr also finds the terminating zero of its string, so letter 0 would pass without the
    // second test. The letters have to match those of ParenCountValid, or a known command is
    // reported as unknown.
    return std::strchr("GsmUCVvcSR\\$DrKeiE", letter) != nullptr && letter != 0;
}

// Parameter counts of the remote-mode commands; -1: JS and JU, whose length follows the name;
// -3: HD, checked by its form.
int RemoteCount(const char code[2]) {
    static const struct {
        const char* code;
        int count;
    } kTable[] = {
        {"PM", 2}, {"SN", 3},  {"EX", 6}, {"MT", 3}, {"PP", 3}, {"PC", 2},  {"MS", 8},  {"IK", 2},
        {"AC", 2}, {"LD", 0},  {"JE", 1}, {"IR", 2}, {"DR", 4}, {"FP", 3},  {"PH", 2},  {"CO", 8},
        {"TI", 8}, {"JH", 12}, {"MI", 4}, {"US", 3}, {"DP", 2}, {"JS", -1}, {"JU", -1}, {"HD", -3},
    };
    for (const auto& e : kTable) {
        // `code` holds two characters and no terminating zero, so they are compared one by one; a
        // string comparison would read past them.
        if (e.code[0] == code[0] && e.code[1] == code[1]) return e.count;
    }
    // -2 means that the command is not in the table; Remote tests for it before it looks at the
    // count.
    return -2;
}

// Page-scoped accumulators of the finest steps in use.
struct PageSteps {
    long long h = 0, v = 0;  // 0: none seen
    // Keeps the smallest positive step: 5, then 2, then 0 leaves 2. A unit that is not set (0)
    // thus does no harm. The grid built from it fits only if the other steps are multiples of it;
    // Rasterize counts the dots that miss it.
    void H(long long s) {
        if (s > 0 && (h == 0 || s < h)) h = s;
    }
    void V(long long s) {
        if (s > 0 && (v == 0 || s < v)) v = s;
    }
};

// Parses one input once, in one of three modes: a plain stream, whose pages are found from form
// feeds and resets; joined blocks, whose page starts come through SetBlocks; or a cancel block,
// through SetCancel. The mode has to be set before Run. The data and the Result are referenced,
// not copied, and must outlive the parser.
class Parser {
public:
    Parser(const uint8_t* data, size_t size, Result& result, const Options& options)
        : d_(data), n_(size), r_(result), opt_(options) {}

    // Block input: offsets of the blocks in the concatenation and the page starts.
    void SetBlocks(std::vector<size_t> starts, std::vector<int> indices, std::vector<size_t> pageStarts,
                   std::vector<int> pageBlocks) {
        // `starts` and `indices` run in parallel, as do `pageStarts` and `pageBlocks`, and both
        // lists of offsets have to ascend: BlockAt searches the first by bisection and
        // PageBoundary walks the second once.
        blockStarts_ = std::move(starts);
        blockIndex_ = std::move(indices);
        pageStarts_ = std::move(pageStarts);
        pageBlocks_ = std::move(pageBlocks);
        blockMode_ = true;
    }
    // A cancel block: commands only, no pages and no raster data.
    void SetCancel(int block) {
        // blockMode_ is set as well so that neither the first byte nor a form feed or reset opens
        // or closes a page; page_ stays -1 and NewRaster refuses raster data.
        cancelBlock_ = block;
        blockMode_ = true;
    }

    void Run() {
        while (pos_ < n_ && ok_) {
            // Tested between commands, because a page may start there but not inside one. Each
            // handler then consumes at least one byte or reports an error, which keeps the loop
            // from standing still.
            if (!PageBoundary()) break;
            if (remote_) {
                Remote();
            } else {
                TopLevel();
            }
        }
        if (ok_ && remote_) Error(pos_, "the stream ends in remote mode");
        if (ok_ && blockMode_ && cancelBlock_ < 0) {
            // Page starts at the very end (empty trailing pages).
            while (nextPage_ < pageStarts_.size()) OpenBlockPage();
        }
        // Runs after an error too, so the raster blocks placed before the error still become
        // planes.
        FinishPage();
        if (cancelBlock_ < 0) CheckPlacement();
    }

private:
    // ---- errors and commands ----

    int BlockAt(size_t offset) const {
        if (cancelBlock_ >= 0) return cancelBlock_;
        if (blockStarts_.empty()) return -1;
        // upper_bound finds the first block that starts after the offset, so the entry before it
        // holds the offset: with starts 0, 100 and 250, offsets 100 and 249 both give entry 1.
        // blockIndex_ turns the entry into the caller's block number, which differs once blocks
        // are left out or moved.
        auto it = std::upper_bound(blockStarts_.begin(), blockStarts_.end(), offset);
        if (it == blockStarts_.begin()) return blockIndex_.front();
        return blockIndex_[static_cast<size_t>(it - blockStarts_.begin()) - 1];
    }

    std::string Where(size_t offset) const {
        const int b = BlockAt(offset);
        if (b >= 0) return Format("offset %zu (block %d)", offset, b);
        return Format("offset %zu", offset);
    }

    // Ends the parse by clearing ok_, which Run tests after the handler returns. It does not
    // unwind: the handler goes on until it returns by itself, so callers normally return right
    // after it.
    void Error(size_t offset, const std::string& what) {
        r_.errors.push_back(Where(offset) + ": " + what);
        r_.ok = false;
        ok_ = false;
    }

    void Warning(size_t offset, const std::string& what) {
        r_.warnings.push_back(Where(offset) + ": " + what);
    }

    // Marks the result as failed but leaves ok_ alone, so later pages are still parsed and drawn.
    // No offset is put in front; the text names the page instead.
    void PageError(const std::string& what) {
        r_.errors.push_back(what);
        r_.ok = false;
    }

    size_t Add(size_t offset, size_t length, std::string name, const uint8_t* params = nullptr,
               size_t paramCount = 0) {
        Command c;
        c.offset = offset;
        c.length = length;
        c.block = BlockAt(offset);
        c.page = page_;
        c.name = std::move(name);
        if (params != nullptr) c.params.assign(params, params + paramCount);
        r_.commands.push_back(std::move(c));
        return r_.commands.size() - 1;
    }

    // Counts from pos_, so it has to be called while pos_ is still on the command's first byte,
    // with the ESC and the header included in the count, and before the bytes it covers are read.
    bool Need(size_t count, const char* what) {
        if (pos_ + count <= n_) return true;
        Error(pos_, Format("%s: the stream ends inside the command", what));
        return false;
    }

    // ---- pages ----

    bool PageBoundary() {
        if (!blockMode_ || cancelBlock_ >= 0) {
            // A plain stream has no page marks, so a page is opened for whatever comes next;
            // FinishPage drops it again if no raster data follow.
            if (!blockMode_ && page_ < 0 && pos_ < n_) OpenPage(-1);
            return true;
        }
        // A loop, since empty page blocks share one offset and each still is a page. A start
        // behind the cursor means that the last command ran across the block border: with a page
        // start at 500 and a command from 490 up to 506, pos_ is 506 and the page can no longer
        // begin cleanly.
        while (nextPage_ < pageStarts_.size() && pageStarts_[nextPage_] <= pos_) {
            if (pageStarts_[nextPage_] < pos_) {
                Error(pageStarts_[nextPage_], "a command runs into the page header block");
                return false;
            }
            OpenBlockPage();
        }
        return true;
    }

    void OpenBlockPage() {
        FinishPage();
        OpenPage(pageBlocks_[nextPage_]);
        ++nextPage_;
        // The position goes back to the origin for the new sheet, while units, margins and paper
        // size stay in force until a command or a reset changes them.
        x_ = y_ = 0;
    }

    void OpenPage(int block) {
        Page p;
        p.block = block;
        r_.pages.push_back(std::move(p));
        page_ = static_cast<int>(r_.pages.size()) - 1;
        // Marks the page's first command, so that FinishPage can detach the commands if the page
        // is dropped.
        pageFirstCommand_ = r_.commands.size();
        steps_ = PageSteps{};
        // The grid starts from the units still in force, so a page that sends no ESC ( U of its
        // own has a step all the same.
        steps_.H(hUnit_);
        steps_.V(vUnit_);
    }

    // File input: a page ends at a form feed, or at a reset once it holds raster data.
    void BreakFilePage() {
        // With blocks, the page-start blocks decide where pages begin, and a form feed is recorded
        // without ending one.
        if (blockMode_) return;
        FinishPage();
    }

    void FinishPage() {
        if (page_ < 0) return;
        Page& p = r_.pages[static_cast<size_t>(page_)];
        // A page with raster data had its geometry noted by Place at the first raster block; a
        // blank page gets what the stream declares at its end.
        if (p.rasters.empty()) NoteGeometry(p);
        // In a plain stream such a page is just the set-up before, or the commands after, the
        // printed pages. Its commands stay in the list with page -1. The open page is the last
        // one, so pop_back leaves the indices of the others valid. Block input keeps its blank
        // pages.
        if (!blockMode_ && p.rasters.empty()) {
            for (size_t i = pageFirstCommand_; i < r_.commands.size(); ++i) r_.commands[i].page = -1;
            r_.pages.pop_back();
            page_ = -1;
            return;
        }
        Rasterize(p);
        page_ = -1;
    }

    Pass& CurrentPass() {
        Page& p = r_.pages[static_cast<size_t>(page_)];
        // Raster data before the page's first vertical move get a pass of their own at the current
        // height, so every placed raster block belongs to a pass.
        if (p.passes.empty()) {
            Pass first;
            first.yFine = y_;
            p.passes.push_back(first);
        }
        return p.passes.back();
    }

    // Has to be called after y_ has changed, since the pass stores the height reached; `move`
    // stays in the command's own unit. Outside a page the position still changes but no pass is
    // made.
    void VerticalMove(size_t command, bool absolute, long long move) {
        if (page_ < 0) return;
        Pass pass;
        pass.command = command;
        pass.absolute = absolute;
        pass.move = move;
        pass.yFine = y_;
        r_.pages[static_cast<size_t>(page_)].passes.push_back(pass);
    }

    // ---- the grammar ----

    void TopLevel() {
        const size_t at = pos_;
        const uint8_t b = d_[pos_];
        switch (b) {
            case 0x0C:
                ++pos_;
                Add(at, 1, "FF");
                x_ = y_ = 0;
                // In layer print the sheet stays open and the flag waits for the backfeed or the
                // end of layer print; until then Place reports raster data as an error.
                if (layerPrint_)
                    layerEnded_ = true;
                else
                    BreakFilePage();
                return;
            case 0x0D:
                ++pos_;
                Add(at, 1, "CR");
                x_ = 0;
                return;
            case 0x00:
            case 0x11: {
                while (pos_ < n_ && d_[pos_] == b) ++pos_;
                // A run of equal bytes becomes one command with the run's length, so 16,384 bytes
                // of 0x11 give a single entry. Runs of any length are accepted.
                Add(at, pos_ - at, b == 0x00 ? "padding" : "filler");
                return;
            }
            case '@':
                EjlLine();
                return;
            case 0x90:
                JobRecord();
                return;
            case 'O':
                ChartPageStart();
                return;
            case 0x1B:
                Escape();
                return;
            default:
                Error(at, Format("unexpected byte 0x%02X", b));
        }
    }

    // The SpectroProofer job record: 8848 bytes headed by its size, "Epson_OpenJob" and the byte
    // order 01020304, only as the first bytes of a job.
    void JobRecord() {
        const size_t at = pos_;
        // The first four bytes are the size in little-endian order: 0x2290 is 8,848.
        static const uint8_t kHead[24] = {0x90, 0x22, 0x00, 0x00, 'E', 'p', 's', 'o', 'n', '_', 'O', 'p',
                                          'e',  'n',  'J',  'o',  'b', 0,   0,   0,   4,   3,   2,   1};
        // The length is tested first because memcmp would otherwise read past the end of a short
        // stream.
        if (n_ - pos_ < sizeof kHead || std::memcmp(d_ + pos_, kHead, sizeof kHead) != 0) {
            Error(at, "unexpected byte 0x90");
            return;
        }
        if (at != 0) {
            Error(at, "a job record after the start of the job");
            return;
        }
        // The head matched, so a lack of bytes now is a cut-off record rather than a stray byte,
        // and gets that message.
        if (!Need(kJobRecordBytes, "job record")) return;
        pos_ += kJobRecordBytes;
        Add(at, kJobRecordBytes, "job record", d_ + at, kJobRecordBytes);
    }

    // "OPENPAGE" 00: the page start of a chart job.
    void ChartPageStart() {
        const size_t at = pos_;
        // sizeof counts the string's terminating zero, so nine bytes are compared and consumed:
        // the eight letters and the 00 that ends them.
        static const char kOpenPage[] = "OPENPAGE";
        if (n_ - pos_ < sizeof kOpenPage || std::memcmp(d_ + pos_, kOpenPage, sizeof kOpenPage) != 0) {
            Error(at, "unexpected byte 0x4F");
            return;
        }
        pos_ += sizeof kOpenPage;
        Add(at, sizeof kOpenPage, "chart page start");
    }

    void EjlLine() {
        const size_t at = pos_;
        static const char kEjl[] = "@EJL";
        if (n_ - pos_ < 4 || std::memcmp(d_ + pos_, kEjl, 4) != 0) {
            Error(at, "unexpected byte 0x40");
            return;
        }
        size_t end = pos_;
        while (end < n_ && d_[end] != 0x0A && end - pos_ < 256) ++end;
        // The search gives up 256 bytes after the @, so a line feed at offset 256 from it is still
        // accepted and a later one is not. The end of the stream and that limit both lead to this
        // error.
        if (end >= n_ || d_[end] != 0x0A) {
            Error(at, "an @EJL line without line feed");
            return;
        }
        pos_ = end + 1;
        Add(at, pos_ - at, "EJL", d_ + at, pos_ - at);
    }

    void Escape() {
        const size_t at = pos_;
        if (!Need(2, "ESC")) return;
        const uint8_t c = d_[pos_ + 1];
        switch (c) {
            case '@':
                // In a plain stream a reset after raster data starts a new page. This happens
                // before Add, so that the ESC @ is listed as a command of the new page. In layer
                // print the sheet is the same and stays open.
                if (!blockMode_ && !layerPrint_ && page_ >= 0 &&
                    !r_.pages[static_cast<size_t>(page_)].rasters.empty()) {
                    FinishPage();
                    OpenPage(-1);
                }
                pos_ += 2;
                Add(at, 2, "ESC @");
                Reset();
                return;
            case 'r':
                if (!Need(3, "ESC r")) return;
                // Used by ESC . raster data; ESC i carries its colour in its own header.
                colour_ = d_[pos_ + 2];
                pos_ += 3;
                Add(at, 3, "ESC r", d_ + at + 2, 1);
                return;
            case 'U':
                if (!Need(3, "ESC U")) return;
                pos_ += 3;
                Add(at, 3, "ESC U", d_ + at + 2, 1);
                return;
            case 0x19:
                if (!Need(3, "ESC EM")) return;
                pos_ += 3;
                Add(at, 3, "ESC EM", d_ + at + 2, 1);
                return;
            case '\\': {
                if (!Need(4, "ESC \\")) return;
                // The move is signed: F0 FF is -16 and takes the head 16 units to the left.
                const auto move = static_cast<int16_t>(Le16(d_ + pos_ + 2));
                // Without a unit the move would be multiplied by 0 and vanish, so it is an error
                // instead.
                if (hUnit_ == 0) {
                    Error(at, "ESC \\ before ESC ( U");
                    return;
                }
                pos_ += 4;
                Add(at, 4, "ESC \\", d_ + at + 2, 2);
                x_ += move * hUnit_;
                return;
            }
            case 0x00:
                if (!Need(4, "ESC 00 00 00")) return;
                if (d_[pos_ + 2] != 0 || d_[pos_ + 3] != 0) {
                    Error(at, "ESC 00 not followed by 00 00");
                    return;
                }
                pos_ += 4;
                Add(at, 4, "leave remote (not in remote mode)");
                return;
            case 0x01: {
                static const char kEntry[] = "@EJL 1284.4\n";
                const size_t len = sizeof kEntry - 1;
                if (!Need(2 + len, "ESC 01") || std::memcmp(d_ + pos_ + 2, kEntry, len) != 0) {
                    // If Need failed it has reported the short stream and cleared ok_; the test
                    // avoids a second message for the same place.
                    if (ok_) Error(at, "ESC 01 without \"@EJL 1284.4\" LF");
                    return;
                }
                pos_ += 2 + len;
                Add(at, 2 + len, "1284.4 entry");
                return;
            }
            case '(':
                Paren();
                return;
            case '.':
                DotGraphics();
                return;
            case 'i':
                RasterImage();
                return;
            default:
                Error(at, Format("unknown command ESC 0x%02X", c));
        }
    }

    // Clears the units, pitches, page geometry, position and colour. Moves counted in the ESC ( U
    // unit are errors until that command comes again, and ESC i is one until ESC ( D does. Raster
    // blocks already stored are unaffected because they hold copies, and the layer print state is
    // kept.
    void Reset() {
        pUnit_ = vUnit_ = hUnit_ = 0;
        rowPitch_ = dotPitch_ = 0;
        paperWidth_ = paperLength_ = pageLength_ = 0;
        topMargin_ = bottomMargin_ = 0;
        hasFormat_ = hasPageLength_ = hasPaper_ = false;
        x_ = y_ = 0;
        colour_ = 0;
    }

    void Paren() {
        const size_t at = pos_;
        if (!Need(5, "ESC (")) return;
        const uint8_t letter = d_[pos_ + 2];
        const unsigned count = Le16(d_ + pos_ + 3);
        const std::string name = Format("ESC ( %c", letter);
        if (!ParenKnown(letter)) {
            Error(at, Format("unknown command ESC ( 0x%02X", letter));
            return;
        }
        // Letter and count are judged before Need, so a garbled count is reported as such and not
        // as a stream that ends too early.
        if (!ParenCountValid(letter, count)) {
            Error(at, Format("%s with a parameter count of %u", name.c_str(), count));
            return;
        }
        if (!Need(5 + count, name.c_str())) return;
        const uint8_t* p = d_ + pos_ + 5;
        // From here on pos_ is past the command, and the cases below read through p and report
        // errors at `at`.
        pos_ += 5 + count;
        const size_t cmd = Add(at, 5 + count, name, p, count);

        switch (letter) {
            case 'U':
                if (count == 1) {
                    if (p[0] == 0) return Error(at, "ESC ( U with unit 0");
                    // The one-byte form counts in 1/3600 inch: 5 gives 5/3600 = 1/720 inch for the
                    // page, vertical and horizontal units alike.
                    pUnit_ = vUnit_ = hUnit_ = static_cast<long long>(p[0]) * (kUnitsPerInch / 3600);
                } else {
                    const unsigned base = Le16(p + 3);
                    if (base == 0 || p[0] == 0 || p[1] == 0 || p[2] == 0)
                        return Error(at, "ESC ( U with a zero divisor or base");
                    // Three units share a base: 02 02 01 A0 05 has base 0x05A0 = 1440, so page and
                    // vertical units are 2/1440 = 1/720 inch and the horizontal one 1/1440. A unit
                    // that is no whole number of 1/kUnitsPerInch inch is refused, because
                    // positions are integers and would drift.
                    for (int i = 0; i < 3; ++i) {
                        if ((static_cast<long long>(p[i]) * kUnitsPerInch) % base != 0)
                            return Error(at, Format("ESC ( U unit %u/%u inch is not supported", p[i], base));
                    }
                    pUnit_ = p[0] * kUnitsPerInch / base;
                    vUnit_ = p[1] * kUnitsPerInch / base;
                    hUnit_ = p[2] * kUnitsPerInch / base;
                }
                // Joins the page's minimum instead of replacing it, since dots placed under an
                // earlier, finer unit still need that grid.
                steps_.H(hUnit_);
                steps_.V(vUnit_);
                return;
            case 'D': {
                const unsigned base = Le16(p);
                if (base == 0 || p[2] == 0 || p[3] == 0) return Error(at, "ESC ( D with a zero base or step");
                if ((p[2] * kUnitsPerInch) % base != 0 || (p[3] * kUnitsPerInch) % base != 0)
                    return Error(at, "ESC ( D pitch is not supported");
                // A0 05 08 01 means rows 8/1440 = 1/180 inch apart and dots 1/1440 inch apart. The
                // pitches apply to the ESC i commands that follow; ESC . has its own.
                rowPitch_ = p[2] * kUnitsPerInch / base;
                dotPitch_ = p[3] * kUnitsPerInch / base;
                return;
            }
            case 'v': {
                if (vUnit_ == 0) return Error(at, "ESC ( v before ESC ( U");
                const long long move =
                    count == 2 ? static_cast<int16_t>(Le16(p)) : static_cast<int32_t>(Le32(p));
                // The move is relative and may go up: the two-byte value FF FF is -1. y_ is
                // changed before VerticalMove stores it in the pass.
                y_ += move * vUnit_;
                VerticalMove(cmd, false, move);
                return;
            }
            case 'V': {
                if (vUnit_ == 0) return Error(at, "ESC ( V before ESC ( U");
                // The two-byte form is unsigned here, unlike that of ESC ( v: FF FF is position
                // 65,535. The four-byte form is signed in both commands.
                const long long position =
                    count == 2 ? static_cast<long long>(Le16(p)) : static_cast<int32_t>(Le32(p));
                y_ = position * vUnit_;
                VerticalMove(cmd, true, position);
                return;
            }
            case '$': {
                if (hUnit_ == 0) return Error(at, "ESC ( $ before ESC ( U");
                x_ = static_cast<int32_t>(Le32(p)) * hUnit_;
                return;
            }
            case '\\': {
                // Unit 1/u inch, then a signed move in that unit.
                const unsigned unit = Le16(p);
                if (unit == 0) return Error(at, "ESC ( \\ with unit 0");
                if (kUnitsPerInch % unit != 0)
                    return Error(at, Format("ESC ( \\ unit 1/%u inch is not supported", unit));
                // This command brings its own unit and needs no ESC ( U: A0 05 03 00 moves 3/1440
                // inch to the right.
                const long long step = kUnitsPerInch / unit;
                x_ += static_cast<int16_t>(Le16(p + 2)) * step;
                // The unit can be finer than that of ESC ( U; left out of the steps, the dots
                // placed after this move could fall between the grid positions.
                steps_.H(step);
                // Our builder writes two bytes past the declared count; they belong to this command.
                if (pos_ + 2 <= n_ && d_[pos_] == 0 && d_[pos_ + 1] == 0) {
                    // Left in place, the two zeros would be recorded by TopLevel as a padding
                    // command.
                    pos_ += 2;
                    r_.commands[cmd].length += 2;
                    ++r_.relHorExPads;
                }
                return;
            }
            case 'S':
                // Paper width and length in page units; raster that reaches past them is reported.
                paperWidth_ = static_cast<long long>(Le32(p)) * PageUnit();
                paperLength_ = static_cast<long long>(Le32(p + 4)) * PageUnit();
                hasPaper_ = true;
                return;
            case 'C':
                // Converted at once with the page unit in force now; an ESC ( U that comes later
                // does not rescale this length, nor the paper size or the margins.
                pageLength_ = static_cast<long long>(count == 2 ? Le16(p) : Le32(p)) * PageUnit();
                hasPageLength_ = true;
                return;
            case 'c':
                // Two unsigned 16-bit values in the short form, two signed 32-bit values in the
                // long one, so only the long form can state a negative margin.
                if (count == 4) {
                    topMargin_ = static_cast<long long>(Le16(p)) * PageUnit();
                    bottomMargin_ = static_cast<long long>(Le16(p + 2)) * PageUnit();
                } else {
                    topMargin_ = static_cast<long long>(static_cast<int32_t>(Le32(p))) * PageUnit();
                    bottomMargin_ = static_cast<long long>(static_cast<int32_t>(Le32(p + 4))) * PageUnit();
                }
                hasFormat_ = true;
                return;
            case 'e':
                // The dot size only: its first byte is documented as 0 and moves no dot.
                return;
            case 'r':
                // Packs both bytes into one colour code, the first in the upper four bits: 01 02
                // becomes 0x12.
                colour_ = static_cast<uint8_t>((p[0] << 4) | (p[1] & 0x0F));
                return;
            case 'R': {
                static const uint8_t kEnter[8] = {0x00, 'R', 'E', 'M', 'O', 'T', 'E', '1'};
                if (std::memcmp(p, kEnter, 8) != 0) return Error(at, "ESC ( R without 00 \"REMOTE1\"");
                r_.commands[cmd].name = "enter remote";
                // Run hands the bytes after this command to Remote until ESC 00 00 00 clears the
                // flag.
                remote_ = true;
                return;
            }
            // The other accepted letters (G, s, m, K, E and i) are kept in the command list and
            // have no effect on the planes.
            default:
                return;
        }
    }

    void Remote() {
        const size_t at = pos_;
        // Four bytes are the least in this mode: two letters and a 16-bit count, or ESC 00 00 00.
        if (!Need(4, "remote command")) return;
        if (d_[pos_] == 0x1B) {
            if (d_[pos_ + 1] != 0 || d_[pos_ + 2] != 0 || d_[pos_ + 3] != 0) {
                Error(at, "ESC in remote mode other than ESC 00 00 00");
                return;
            }
            pos_ += 4;
            Add(at, 4, "leave remote");
            remote_ = false;
            return;
        }
        const char code[2] = {static_cast<char>(d_[pos_]), static_cast<char>(d_[pos_ + 1])};
        if (code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z') {
            Error(at, Format("remote mode: bytes 0x%02X 0x%02X are not a command (a count before "
                             "does not match its parameters)",
                             d_[pos_], d_[pos_ + 1]));
            return;
        }
        const unsigned count = Le16(d_ + pos_ + 2);
        const int expected = RemoteCount(code);
        const std::string name = Format("remote %c%c", code[0], code[1]);
        if (expected == -2) {
            Error(at, "unknown " + name);
            return;
        }
        // SN takes 3 parameter bytes, except the R2400's single-byte "SN" 01 00 00; the remote-mode
        // printers also take the 38-byte host name JH and the HD information texts (12 or 42).
        const bool shortSN = code[0] == 'S' && code[1] == 'N' && count == 1;
        const bool hostName = code[0] == 'J' && code[1] == 'H' && count == 38;
        // EX takes 6 bytes (vertical line mode), or 7 for the WT7900's white layer order; its
        // function byte (the fifth) 0x38 is the SureColor layer print (8 bytes), 0x37 a print-mode
        // resource block (6 bytes and the block).
        const bool isEX = code[0] == 'E' && code[1] == 'X';
        // The fifth parameter lies eight bytes from the command's start: two letters, two count
        // bytes and four parameters. It is read before Need has tested the length, hence the
        // bounds test of its own; 0 matches neither function.
        const uint8_t exFunction = isEX && count >= 5 && pos_ + 9 <= n_ ? d_[pos_ + 8] : 0;
        const bool otherEX =
            isEX && (count == 7 || (count == 8 && exFunction == 0x38) || (count >= 6 && exFunction == 0x37));
        if (code[0] == 'H' && code[1] == 'D' && count != 12 && count != 42) {
            Error(at, Format("%s with a count of %u instead of 12 or 42", name.c_str(), count));
            return;
        }
        // JS, JU and HD have negative table values and skip this test: HD was tested above, the
        // two names are tested below.
        if (expected >= 0 && count != static_cast<unsigned>(expected) && !shortSN && !hostName && !otherEX) {
            Error(at, Format("%s with a count of %u instead of %d", name.c_str(), count, expected));
            return;
        }
        if (!Need(4 + count, name.c_str())) return;
        const uint8_t* p = d_ + pos_ + 4;
        if (expected == -1) {
            const bool js = code[1] == 'S';
            const unsigned minimum = js ? 4 : 3;
            // A job name of three letters has the count 3 + 3 + 1 = 7: three zeros, the name and a
            // closing zero; JU has no closing zero, so the same name gives 6. The minimum is
            // tested first because the bytes read after it exist only then.
            if (count < minimum || p[0] != 0 || p[1] != 0 || p[2] != 0 || (js && p[count - 1] != 0)) {
                Error(at, Format("%s: parameters do not frame a name (count %u)", name.c_str(), count));
                return;
            }
            std::string text(reinterpret_cast<const char*>(p + 3), count - minimum);
            if (text.find('\0') != std::string::npos) {
                Error(at, name + ": the name holds a zero byte (its count is too large)");
                return;
            }
            (js ? r_.jobNames : r_.userNames).push_back(text);
        }
        pos_ += 4 + count;
        Add(at, 4 + count, name, p, count);
        // Comes after Add because mode 0 can finish the page, and the command still has to be
        // listed under it.
        if (isEX && count == 8 && exFunction == 0x38) LayerPrint(at, p[5]);
    }

    // "EX" 38 L: 1 starts layer print, 2 brings the paper back to the page's start for the next
    // layer, 0 ends layer print. While layer print is on, a form feed or a reset ends only the layer.
    void LayerPrint(size_t at, uint8_t mode) {
        if (mode == 1) {
            layerPrint_ = true;
            layerEnded_ = false;
            layer_ = 0;
        } else if (mode == 2) {
            if (!layerPrint_) {
                Error(at, "layer print backfeed without a layer print start");
                return;
            }
            // Only a warning: the layer is advanced all the same and the parse goes on.
            if (!layerEnded_) Warning(at, "layer print backfeed before the layer's form feed");
            ++layer_;
            layerEnded_ = false;
            x_ = y_ = 0;
            if (page_ >= 0) {
                Page& p = r_.pages[static_cast<size_t>(page_)];
                // layer_ counts from 0, so the first backfeed makes two layers. The maximum is
                // kept because a new layer print start on the same page counts from 0 again.
                p.layers = std::max(p.layers, layer_ + 1);
            }
        } else {
            // Read before the flags are cleared: a form feed that ended only the layer becomes the
            // page's end now. Without one the page stays open. Any mode other than 1 and 2 ends
            // layer print.
            const bool ended = layerEnded_;
            layerPrint_ = layerEnded_ = false;
            layer_ = 0;
            if (ended) BreakFilePage();
        }
    }

    // ---- raster data ----

    RasterBlock* NewRaster(size_t at, bool dotGraphics) {
        if (cancelBlock_ >= 0) {
            Error(at, "raster data in a cancel block");
            return nullptr;
        }
        if (page_ < 0) {
            Error(at, "raster data outside a page");
            return nullptr;
        }
        // Position, paper width and page end are copied, because later commands may change them
        // before the page is drawn.
        RasterBlock rb;
        rb.page = page_;
        rb.dotGraphics = dotGraphics;
        rb.xFine = x_;
        rb.yFine = y_;
        rb.paperWidthFine = paperWidth_;
        rb.pageEndFine = PageEnd();
        // The block enters the list before its data are read; Place links it to the page later, so
        // a block whose data fail is never drawn. The pointer returned holds until the next raster
        // block is added.
        r_.rasters.push_back(std::move(rb));
        return &r_.rasters.back();
    }

    // Reads the block's data (run-length or raw) into rb.data.
    bool ReadData(size_t at, RasterBlock& rb, const char* name) {
        // Both factors are widened before the product: ESC i can announce 65,535 rows of 65,535
        // bytes, more than a 32-bit int holds.
        const size_t size = static_cast<size_t>(rb.rows) * static_cast<size_t>(rb.bytesPerRow);
        // The header announces the size; reserve no more than the bytes present can give (a
        // two-byte repeat run gives at most 128 bytes).
        const size_t present = n_ - pos_;
        // With 5 compressed bytes present at most 5 / 2 * 128 + 128 = 384 bytes are reserved,
        // whatever the header claims.
        rb.data.reserve(std::min(size, rb.compressed ? present / 2 * 128 + 128 : present));
        if (rb.compressed) {
            const RleResult rr = DecodeRle(d_ + pos_, n_ - pos_, size, rb.data);
            if (!rr.ok) {
                Error(at, std::string(name) + ": " + rr.error);
                return false;
            }
            rb.encodedBytes = rr.consumed;
        } else {
            if (n_ - pos_ < size) {
                Error(at, Format("%s: raw data ends after %zu of %zu bytes", name, n_ - pos_, size));
                return false;
            }
            rb.data.assign(d_ + pos_, d_ + pos_ + size);
            rb.encodedBytes = size;
        }
        // No header states the length of compressed data, so the next command is found from the
        // count that the decoder consumed.
        pos_ += rb.encodedBytes;
        return true;
    }

    // The last step of a raster command: the block's command index has to be set, since the error
    // below takes its offset from there.
    void Place(size_t index) {
        Page& p = r_.pages[static_cast<size_t>(page_)];
        r_.rasters[index].layer = layer_;
        // The printer holds the page between a layer's form feed and the backfeed of the next.
        if (layerEnded_)
            Error(r_.commands[r_.rasters[index].command].offset,
                  "raster data after a layer's form feed and before the next layer's backfeed");
        // The first raster block fixes the page's geometry and the reference point from which
        // CheckPlacement measures the other blocks.
        if (p.rasters.empty()) {
            NoteGeometry(p);
            p.firstRasterXFine = r_.rasters[index].xFine;
            p.firstRasterYFine = r_.rasters[index].yFine;
        }
        p.rasters.push_back(index);
        CurrentPass().rasters.push_back(index);
        const RasterBlock& rb = r_.rasters[index];
        // The printer leaves the head at the right end of what it printed; only CR or a
        // horizontal move brings it back.
        x_ += static_cast<long long>(rb.dotsPerRow) * rb.dotPitchFine;
        steps_.H(rb.dotPitchFine);
        // A single row never uses its row pitch, so the pitch must not refine the vertical grid.
        if (rb.rows > 1) steps_.V(rb.rowPitchFine);
    }

    void DotGraphics() {
        const size_t at = pos_;
        if (!Need(8, "ESC .")) return;
        const uint8_t* h = d_ + pos_ + 2;
        const uint8_t comp = h[0], v = h[1], hd = h[2], rows = h[3];
        const unsigned dots = Le16(h + 4);
        if (comp > 1) return Error(at, Format("ESC . with compression %u", comp));
        if (v == 0 || hd == 0) return Error(at, "ESC . with a zero density");
        RasterBlock* rb = NewRaster(at, true);
        if (rb == nullptr) return;
        rb->colour = colour_;
        rb->compressed = comp == 1;
        rb->bitsPerDot = 1;
        rb->rows = rows;
        rb->dotsPerRow = static_cast<int>(dots);
        // Rounds up to whole bytes: 9 dots take 2 bytes. The spare bits are not drawn, as
        // Rasterize stops at dotsPerRow.
        rb->bytesPerRow = static_cast<int>((dots + 7) / 8);
        // Densities are counted in 1/3600 inch: 20 is 1/180 inch, 5 is 1/720.
        rb->rowPitchFine = v * (kUnitsPerInch / 3600);
        rb->dotPitchFine = hd * (kUnitsPerInch / 3600);
        // ReadData starts at pos_, so the two command bytes and the six header bytes are stepped
        // over first.
        pos_ += 8;
        if (!ReadData(at, *rb, "ESC .")) return;
        // pos_ now lies behind the data, so the length covers header and data, while the
        // parameters hold just the header.
        const size_t cmd = Add(at, pos_ - at, "ESC .", h, 6);
        rb->command = cmd;
        Place(r_.rasters.size() - 1);
    }

    void RasterImage() {
        const size_t at = pos_;
        if (!Need(9, "ESC i")) return;
        const uint8_t* h = d_ + pos_ + 2;
        const uint8_t colour = h[0], comp = h[1], bpd = h[2];
        const unsigned bytes = Le16(h + 3), rows = Le16(h + 5);
        if (comp > 1) return Error(at, Format("ESC i with compression %u", comp));
        // Besides refusing unknown formats, this keeps bpd a non-zero divisor of 8 for the dot
        // counts here and in Rasterize.
        if (bpd != 1 && bpd != 2) return Error(at, Format("ESC i with %u bits per dot", bpd));
        if (dotPitch_ == 0) return Error(at, "ESC i before ESC ( D");
        RasterBlock* rb = NewRaster(at, false);
        if (rb == nullptr) return;
        rb->colour = colour;
        rb->compressed = comp == 1;
        rb->bitsPerDot = bpd;
        rb->rows = static_cast<int>(rows);
        rb->bytesPerRow = static_cast<int>(bytes);
        // The header counts bytes, not dots: 100 bytes a row are 800 dots at 1 bit and 400 at 2
        // bits.
        rb->dotsPerRow = static_cast<int>(bytes * 8 / bpd);
        rb->rowPitchFine = rowPitch_;
        rb->dotPitchFine = dotPitch_;
        pos_ += 9;
        if (!ReadData(at, *rb, "ESC i")) return;
        const size_t cmd = Add(at, pos_ - at, "ESC i", h, 7);
        rb->command = cmd;
        Place(r_.rasters.size() - 1);
    }

    // ---- planes ----

    void Rasterize(Page& p) {
        // The finest step seen on the page is its grid, unless the options set a resolution. A
        // resolution that is too coarse shows up as dots between the grid positions. 720 dpi is
        // the fallback when no step is known.
        long long gx = steps_.h, gy = steps_.v;
        if (opt_.resX > 0) gx = kUnitsPerInch / opt_.resX;
        if (opt_.resY > 0) gy = kUnitsPerInch / opt_.resY;
        if (p.rasters.empty()) return;
        if (gx <= 0) gx = kUnitsPerInch / 720;
        if (gy <= 0) gy = kUnitsPerInch / 720;
        p.resX = static_cast<int>(kUnitsPerInch / gx);
        p.resY = static_cast<int>(kUnitsPerInch / gy);
        // Taken from the page's place in the vector, so p has to be an element of r_.pages and not
        // a copy.
        const int pageNo = static_cast<int>(&p - r_.pages.data()) + 1;

        for (Pass& pass : p.passes) pass.y = static_cast<long>(pass.yFine / gy);

        // Extents and grid steps first, then the dots.
        std::map<uint8_t, std::pair<long long, long long>> extent;  // colour -> width, height
        for (size_t idx : p.rasters) {
            RasterBlock& rb = r_.rasters[idx];
            rb.x = static_cast<long>(rb.xFine / gx);
            rb.y = static_cast<long>(rb.yFine / gy);
            rb.dotStep = static_cast<long>(rb.dotPitchFine / gx);
            rb.rowStep = static_cast<long>(rb.rowPitchFine / gy);
            auto& e = extent[rb.colour];
            if (rb.dotsPerRow > 0 && rb.rows > 0) {
                // The last dot's column plus one: a block that starts in column 10 with 8 dots two
                // columns apart ends in column 10 + 7 * 2 = 24 and needs a width of 25.
                const long long right = (rb.xFine + (rb.dotsPerRow - 1) * rb.dotPitchFine) / gx + 1;
                const long long bottom = (rb.yFine + (rb.rows - 1) * rb.rowPitchFine) / gy + 1;
                e.first = std::max(e.first, right);
                e.second = std::max(e.second, bottom);
            }
            Plane& plane = p.planes[rb.colour];
            plane.colour = rb.colour;
            plane.bitsPerDot = std::max(plane.bitsPerDot, rb.bitsPerDot);
        }
        const long long maxPageDots = opt_.maxPageDots > 0 ? opt_.maxPageDots : kMaxPageDots;
        long long pageDots = 0;
        for (auto& [colour, plane] : p.planes) {
            const auto& e = extent[colour];
            // A wild position must not take the machine's memory: report it instead. The cap
            // holds for the planes of the page together, not only for each one.
            const bool sidesFit = e.first <= kMaxPlaneSide && e.second <= kMaxPlaneSide;
            // Areas are multiplied only when both sides are within the limit, which keeps the sum
            // from overflowing.
            if (sidesFit) pageDots += e.first * e.second;
            if (!sidesFit || e.first * e.second > kMaxPlaneDots || pageDots > maxPageDots) {
                PageError(
                    Format("page %d: plane %s would be %lld x %lld dots; its positions are not believable",
                           pageNo, ColourName(colour).c_str(), e.first, e.second));
                // No plane stays half built: the page keeps its raster list but has no planes, and
                // the following pages are still parsed.
                p.planes.clear();
                return;
            }
        }
        // A stream of 1 MiB may fill 2^20 * 4,096 = 2^32 dots. Cutting n_ at 2^40 keeps this
        // product within 64 bits.
        const long long streamBudget = std::max(
            kMinStreamDots, kStreamDotsPerByte * static_cast<long long>(std::min<size_t>(n_, 1ull << 40)));
        if (streamDots_ + pageDots > streamBudget) {
            PageError(
                Format("page %d: its planes would bring the stream's to %lld dots, more than %zu bytes of "
                       "stream describe; their positions are not believable",
                       pageNo, streamDots_ + pageDots, n_));
            p.planes.clear();
            return;
        }
        // Added after both limits are passed, so a refused page uses up nothing of the stream's
        // budget.
        streamDots_ += pageDots;
        for (auto& [colour, plane] : p.planes) {
            const auto& e = extent[colour];
            plane.width = static_cast<int>(e.first);
            plane.height = static_cast<int>(e.second);
            // One byte a dot, 0 for no ink. This memory is taken only now, when the sizes have
            // been accepted.
            plane.dots.assign(static_cast<size_t>(plane.width) * static_cast<size_t>(plane.height), 0);
        }

        std::vector<uint8_t> mixed;
        for (size_t idx : p.rasters) {
            const RasterBlock& rb = r_.rasters[idx];
            Plane& plane = p.planes[rb.colour];
            // Compared with the largest depth of the colour on this page; the list keeps the
            // warning to one for each colour.
            if (rb.bitsPerDot != plane.bitsPerDot &&
                std::find(mixed.begin(), mixed.end(), rb.colour) == mixed.end()) {
                mixed.push_back(rb.colour);
                r_.warnings.push_back(Format("page %d: colour %s mixes 1 and 2 bits per dot", pageNo,
                                             ColourName(rb.colour).c_str()));
            }
            const int bpd = rb.bitsPerDot;
            const unsigned mask = (1u << bpd) - 1;
            const int perByte = 8 / bpd;
            for (int row = 0; row < rb.rows; ++row) {
                const uint8_t* src = rb.data.data() + static_cast<size_t>(row) * rb.bytesPerRow;
                const long long yy = rb.yFine + row * rb.rowPitchFine;
                for (int k = 0; k < rb.dotsPerRow; ++k) {
                    // The leftmost dot is in the top bits: at 2 bits a dot, 0x1B is 00 01 10 11
                    // and gives the values 0, 1, 2 and 3. For k = 1 the shift is 8 - 2 * 2 = 4.
                    const unsigned value = (src[k / perByte] >> (8 - bpd * (k % perByte + 1))) & mask;
                    if (value == 0) continue;
                    const long long xx = rb.xFine + k * rb.dotPitchFine;
                    // The tests run in a fixed order and each one skips the rest, so a dot left
                    // out is counted under one heading only. Negative positions have to go first,
                    // since the index below is unsigned.
                    if (xx < 0 || yy < 0) {
                        ++p.outsideDots;
                        continue;
                    }
                    if (rb.paperWidthFine > 0 && xx >= rb.paperWidthFine) {
                        ++p.beyondPaperDots;
                        continue;
                    }
                    // -1 means no end was declared, while 0 is a real end that leaves no room for
                    // ink; for the paper width above, 0 means not set.
                    if (rb.pageEndFine >= 0 && yy >= rb.pageEndFine) {
                        ++p.belowPageDots;
                        continue;
                    }
                    if (xx % gx != 0 || yy % gy != 0) {
                        ++p.offGridDots;
                        continue;
                    }
                    uint8_t& dot =
                        plane.dots[static_cast<size_t>(yy / gy) * plane.width + static_cast<size_t>(xx / gx)];
                    // The dot was inked before on this page in the same colour. This is counted
                    // and sampled, not reported as an error.
                    if (dot != 0) {
                        ++p.collisions;
                        if (p.collisionSamples.size() < kCollisionSamples) {
                            p.collisionSamples.push_back(
                                Format("%s %lld %lld", ColourName(rb.colour).c_str(), xx / gx, yy / gy));
                        }
                    }
                    // Overprinted values are joined bit by bit: 1 and 2 give 3.
                    dot = static_cast<uint8_t>(dot | value);
                }
            }
        }
        // Dots left out of the planes make the result fail, but the planes keep the dots that did
        // fit.
        if (p.offGridDots != 0) {
            PageError(Format("page %d: %zu inked dots lie between the %d x %d dpi grid positions", pageNo,
                             p.offGridDots, p.resX, p.resY));
        }
        if (p.outsideDots != 0) {
            PageError(Format("page %d: %zu inked dots lie above or left of the page origin", pageNo,
                             p.outsideDots));
        }
        if (p.beyondPaperDots != 0) {
            PageError(
                Format("page %d: %zu inked dots lie right of the paper width", pageNo, p.beyondPaperDots));
        }
        if (p.belowPageDots != 0) {
            PageError(
                Format("page %d: %zu inked dots lie at or below the page's end (bottom margin, page "
                       "length or paper length)",
                       pageNo, p.belowPageDots));
        }
        if (opt_.topOffset >= 0) {
            // The top is the highest row of any block on the page, inked or blank. The option
            // counts lines of this page's vertical grid: 12 on a 720 dpi grid means 12/720 inch.
            long long top = r_.rasters[p.rasters.front()].yFine;
            for (size_t idx : p.rasters) top = std::min(top, r_.rasters[idx].yFine);
            if (top != opt_.topOffset * gy)
                PageError(
                    Format("page %d: its image starts %s line %lld below the top margin, not at the "
                           "job's top offset %ld",
                           pageNo, top % gy == 0 ? "at" : "near", top / gy, opt_.topOffset));
        }
    }

    // The page as the stream declares it now.
    void NoteGeometry(Page& p) const {
        p.hasFormat = hasFormat_;
        p.topMarginFine = topMargin_;
        p.bottomMarginFine = bottomMargin_;
        p.hasPageLength = hasPageLength_;
        p.pageLengthFine = pageLength_;
        p.hasPaperSize = hasPaper_;
        p.paperWidthFine = paperWidth_;
        p.paperLengthFine = paperLength_;
    }

    // A later page that prints page 1's raster blocks (colours, sizes, positions relative to
    // the first) must put them where page 1 does: the printer starts every sheet at its top.
    void CheckPlacement() {
        if (r_.pages.size() < 2 || r_.pages.front().rasters.empty()) return;
        const Page& first = r_.pages.front();
        // Positions are compared relative to each page's first raster block, so an image that is
        // shifted as a whole still counts as the same. The dot data are not compared.
        auto same = [&](const Page& q) {
            if (q.rasters.size() != first.rasters.size()) return false;
            for (size_t i = 0; i < q.rasters.size(); ++i) {
                const RasterBlock& a = r_.rasters[first.rasters[i]];
                const RasterBlock& b = r_.rasters[q.rasters[i]];
                if (a.colour != b.colour || a.bitsPerDot != b.bitsPerDot || a.rows != b.rows ||
                    a.dotsPerRow != b.dotsPerRow || a.dotPitchFine != b.dotPitchFine ||
                    a.rowPitchFine != b.rowPitchFine || a.layer != b.layer ||
                    a.xFine - first.firstRasterXFine != b.xFine - q.firstRasterXFine ||
                    a.yFine - first.firstRasterYFine != b.yFine - q.firstRasterYFine)
                    return false;
            }
            return true;
        };
        for (size_t i = 1; i < r_.pages.size(); ++i) {
            const Page& q = r_.pages[i];
            if (q.rasters.empty() || !same(q)) continue;
            // Both pages have the same arrangement, so comparing the first blocks is enough to
            // compare them all.
            if (q.firstRasterXFine == first.firstRasterXFine && q.firstRasterYFine == first.firstRasterYFine)
                continue;
            // Both positions are printed in the later page's grid, so that the numbers in the
            // message can be compared.
            const long long gx = q.resX > 0 ? kUnitsPerInch / q.resX : 1;
            const long long gy = q.resY > 0 ? kUnitsPerInch / q.resY : 1;
            PageError(
                Format("page %zu: page 1's image is placed at line %lld, dot %lld (page 1: line %lld, "
                       "dot %lld)",
                       i + 1, q.firstRasterYFine / gy, q.firstRasterXFine / gx, first.firstRasterYFine / gy,
                       first.firstRasterXFine / gx));
        }
    }

    // ESC/P2 counts page lengths in 1/360 inch until ESC ( U sets the page unit.
    long long PageUnit() const { return pUnit_ != 0 ? pUnit_ : kUnitsPerInch / 360; }

    // Where the page ends below the top margin (the least of the lengths stated); -1: none.
    long long PageEnd() const {
        long long end = -1;
        auto least = [&](long long v) {
            if (end < 0 || v < end) end = v;
        };
        // A bottom margin counts once ESC ( c has been seen, whereas a page or paper length of 0
        // is taken as not stated.
        if (hasFormat_) least(bottomMargin_);
        if (hasPageLength_ && pageLength_ > 0) least(pageLength_);
        if (hasPaper_ && paperLength_ > 0) least(paperLength_);
        if (end < 0) return -1;
        // The lengths are measured from the paper's top edge and y_ from the top margin, hence the
        // difference: a bottom margin at 7,000, a paper length of 7,200 and a top margin of 100
        // give 6,900. A top margin beyond the end gives 0.
        return std::max<long long>(end - (hasFormat_ ? topMargin_ : 0), 0);
    }

    const uint8_t* d_;
    size_t n_;
    // Start of the next command whenever a handler is entered; never beyond n_.
    size_t pos_ = 0;
    Result& r_;
    Options opt_;
    // Cleared by the first grammar error. It differs from r_.ok, which page errors clear as well.
    bool ok_ = true;
    long long streamDots_ = 0;  // the planes of the pages so far

    bool blockMode_ = false;
    bool layerPrint_ = false;  // "EX" 38 01 seen, no 38 00 yet
    bool layerEnded_ = false;  // a form feed ended the current layer
    int layer_ = 0;            // layer of the page being printed, from 0
    int cancelBlock_ = -1;
    std::vector<size_t> blockStarts_;
    std::vector<int> blockIndex_;
    std::vector<size_t> pageStarts_;
    std::vector<int> pageBlocks_;
    size_t nextPage_ = 0;

    // Index of the open page in r_.pages, -1 while none is open.
    int page_ = -1;
    size_t pageFirstCommand_ = 0;
    PageSteps steps_;

    bool remote_ = false;
    long long pUnit_ = 0, vUnit_ = 0, hUnit_ = 0;  // in 1/kUnitsPerInch inch; 0: not set
    long long rowPitch_ = 0, dotPitch_ = 0;        // ESC ( D
    // Position in 1/kUnitsPerInch inch from the page origin. It may become negative; ink placed
    // there is counted in outsideDots.
    long long x_ = 0, y_ = 0;
    long long paperWidth_ = 0;                    // ESC ( S, in 1/kUnitsPerInch inch; 0: not set
    long long paperLength_ = 0, pageLength_ = 0;  // ESC ( S, ESC ( C
    long long topMargin_ = 0, bottomMargin_ = 0;  // ESC ( c, from the paper's top edge
    bool hasFormat_ = false, hasPageLength_ = false, hasPaper_ = false;
    uint8_t colour_ = 0;
};

}  // namespace

// Packs dots the way Rasterize unpacks them, the leftmost in the top bits: the values 0, 1, 2 and
// 3 at 2 bits give 0x1B. A value is cut to bpd bits, so a 2 packed at 1 bit a dot disappears. Any
// other depth gives a blank line.
std::vector<uint8_t> Plane::PackedLine(long y, int bpd, size_t bytes, long firstDot) const {
    std::vector<uint8_t> line(bytes, 0);
    if (bpd != 1 && bpd != 2) return line;
    const long perByte = 8 / bpd;
    const long dots = static_cast<long>(bytes) * perByte;
    for (long k = 0; k < dots; ++k) {
        const unsigned v = At(firstDot + k, y) & ((1u << bpd) - 1);
        if (v != 0)
            line[static_cast<size_t>(k / perByte)] |=
                static_cast<uint8_t>(v << (8 - bpd * (k % perByte + 1)));
    }
    return line;
}

size_t Plane::InkedDots() const {
    return static_cast<size_t>(std::count_if(dots.begin(), dots.end(), [](uint8_t v) { return v != 0; }));
}

Result DecodeStream(const uint8_t* data, size_t size, const Options& options) {
    Result result;
    if (size == 0) {
        // Nothing reached the printer: no page printed, which is not a clean job.
        result.ok = false;
        result.errors.push_back("the stream is empty");
        return result;
    }
    Parser parser(data, size, result, options);
    parser.Run();
    return result;
}

// Joins the blocks in the order in which the printer gets them, so that a command may run from one
// block into the next. Cancel blocks are parsed on their own and close-job blocks go last.
Result DecodeBlocks(const std::vector<Block>& blocks, const Options& options) {
    Result result;
    std::vector<uint8_t> stream;
    std::vector<size_t> starts, pageStarts;
    std::vector<int> indices, pageBlocks;
    std::vector<size_t> closeJobs;
    auto append = [&](size_t i) {
        const Block& b = blocks[i];
        // An empty block gets no entry, since it holds no offset and two entries would share one
        // start.
        if (b.bytes.empty()) return;
        starts.push_back(stream.size());
        indices.push_back(static_cast<int>(i));
        stream.insert(stream.end(), b.bytes.begin(), b.bytes.end());
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (b.tag == kTagCancel) {
            // Parsed into a result of its own, from which just the errors and the failed state are
            // taken over; its commands and warnings do not mix with those of the job.
            Result cancel;
            Parser parser(b.bytes.data(), b.bytes.size(), cancel, options);
            parser.SetCancel(static_cast<int>(i));
            parser.Run();
            for (auto& e : cancel.errors) result.errors.push_back("cancel block: " + e);
            if (!cancel.ok) result.ok = false;
            continue;
        }
        // The host holds a close-job block handed over at job open and sends it at the job's end.
        if (b.tag == kTagCloseJob) {
            closeJobs.push_back(i);
            continue;
        }
        if (b.tag == kTagOpenPage) {
            // Noted before the block is appended, so it is the offset of the block's first byte.
            // An empty page block thus points at whatever follows, or at the stream's end, where
            // Run opens the page after its loop.
            pageStarts.push_back(stream.size());
            pageBlocks.push_back(static_cast<int>(i));
        }
        append(i);
    }
    for (size_t i : closeJobs) append(i);
    bool anyBytes = false;
    for (const Block& b : blocks) anyBytes = anyBytes || !b.bytes.empty();
    // Cancel blocks count as bytes here too, so a job made of nothing else does not end at this
    // point.
    if (!anyBytes) {
        result.ok = false;
        result.errors.push_back("the job holds no bytes");
        return result;
    }
    // A faulty cancel block is reported; the job's own stream is decoded all the same.
    Parser parser(stream.data(), stream.size(), result, options);
    parser.SetBlocks(std::move(starts), std::move(indices), std::move(pageStarts), std::move(pageBlocks));
    parser.Run();
    return result;
}

}  // namespace prndecode
