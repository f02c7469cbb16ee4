/*
 * Checks a print job, given as a list of tagged blocks, against the command forms and the block
 * order the printers take, and gathers what it reads into a RemoteReport. CheckRemoteMode walks
 * the blocks and feeds them to one BlockParser that lives for the whole job, so remote mode, layer
 * print and the first vertical move carry over from block to block, while a cancel block gets a
 * parser of its own. A parse ends at its block's first error; TagOrder checks the tag sequence
 * afterwards, even when the walk stopped early. RemoteExpectOf derives a RemoteExpect from the
 * blocks themselves.
 */
#include "prndecode/remote_mode.h"
#include "prndecode/byte_text.h"

#include <cstdio>
#include <cstring>

namespace prndecode {
namespace {

constexpr size_t kExitRun = 16384;
constexpr char kPacketExit[] = "\x00\x00\x00\x1B\x01@EJL 1284.4\n@EJL     \n";
// The literal holds zero bytes, so its length must come from sizeof, not strlen, which would give
// 0. The 1 taken off is the terminator the compiler adds: 5 + 12 + 10 = 27 bytes remain.
constexpr size_t kPacketExitBytes = sizeof kPacketExit - 1;  // 27
constexpr uint8_t kEnterRemote[8] = {0x00, 'R', 'E', 'M', 'O', 'T', 'E', '1'};
// The closing 00 is part of the marker. Comparisons use sizeof, so a page start of just the eight
// letters doesn't match.
constexpr uint8_t kChartOpenPage[9] = {'O', 'P', 'E', 'N', 'P', 'A', 'G', 'E', 0x00};

using detail::Format;
using detail::Le16;
using detail::Le32;

// Vertical and horizontal moves are signed: FF FF FF FF reads as -1, not 4294967295.
int32_t Le32s(const uint8_t* p) {
    return static_cast<int32_t>(Le32(p));
}

// Parameter count of an ESC ( command; -1 for a letter these printers are not sent.
int ParenCount(uint8_t letter) {
    switch (letter) {
        case 'U':
            return 5;
        case 'D':
        case 'C':
        case 'v':
        case '$':
            return 4;
        case 'e':
        case 'K':
        case 'E':
            return 2;
        case 'i':
            return 3;
        case 'c':
        case 'S':
        case 'R':
            return 8;
        case 'G':
            return 1;
        default:
            return -1;
    }
}

// "" when the remote command's count and fixed bytes fit its form, else what is wrong.
std::string RemoteForm(const char code[2], const uint8_t* p, unsigned c) {
    // Compares exactly two characters, since code has no terminator and can't be used as a C
    // string.
    auto is = [&](const char* name) { return code[0] == name[0] && code[1] == name[1]; };
    auto zeros = [&](unsigned from, unsigned to) {
        for (unsigned i = from; i < to; ++i)
            if (p[i] != 0) return false;
        return true;
    };
    // A name is framed as prefix zeros, the text, then suffix zeros. With prefix 3 and suffix 1, a
    // count of 9 leaves 9 - 3 - 1 = 5 bytes of text. The count is tested first, so neither the
    // zero test nor the subtraction can go out of range. An empty name passes.
    auto name = [&](unsigned prefix, unsigned suffix, unsigned maximum) -> std::string {
        if (c < prefix + suffix || !zeros(0, prefix)) return "its parameters do not frame a name";
        if (suffix && p[c - 1] != 0) return "the name has no closing 00";
        const unsigned n = c - prefix - suffix;
        if (n > maximum) return Format("a name of %u bytes (at most %u)", n, maximum);
        if (std::memchr(p + prefix, 0, n)) return "the name holds a zero byte";
        return "";
    };
    if (is("JS")) return name(3, 1, 126);
    if (is("JU")) return name(3, 0, 62);
    // Here and below the count is compared before any parameter is read. The && order matters,
    // because p may point at the very end of the block when the count is small.
    if (is("JH")) return c == 0x26 && zeros(0, 6) ? "" : "not 26 00 with six zeros";
    if (is("HD")) {
        if (c == 0x0C && p[0] == 0 && (p[1] == 0x02 || p[1] == 0x04)) return "";
        if (c == 0x2A && p[0] == 0 && p[1] == 0x01) return "";
        return "neither 0C 00 00 02/04 nor 2A 00 00 01";
    }
    if (is("MI")) return c == 4 && p[0] == 0 && p[1] == 0x01 ? "" : "not 04 00 00 01 m s";
    if (is("SN") || is("PP") || is("FP")) return c == 3 && p[0] == 0 ? "" : "not 03 00 00 ..";
    if (is("US")) return c == 3 && p[0] == 0 && p[1] == 0 ? "" : "not 03 00 00 00 b";
    if (is("IK") || is("IR") || is("PH") || is("AC")) return c == 2 && p[0] == 0 ? "" : "not 02 00 00 v";
    if (is("EX")) {
        // Vertical-line mode (14) and banner mode (05, SureColor); the WT7900's white layer order;
        // the SureColor layer print (38) and print-mode resource block (37 00 and its data).
        if (c == 6 && zeros(0, 4) && (p[4] == 0x14 || p[4] == 0x05)) return "";
        if (c == 7 && zeros(0, 4) && p[4] == 0x2E && p[5] == 0x01) return "";
        if (c == 8 && zeros(0, 4) && p[4] == 0x38 && p[5] <= 2 && p[6] == 0 && p[7] == 0) return "";
        // The data length is free here, so only a lower bound on the count applies; a count of 6
        // means a block with no data. The bytes after 37 00 are not examined.
        if (c >= 6 && zeros(0, 4) && p[4] == 0x37 && p[5] == 0) return "";
        return "none of 06 00 .. 14/05 v, 07 00 .. 2E 01 w, 08 00 .. 38 L 00 00, n+6 00 .. 37 00 data";
    }
    if (is("DR")) {
        if (c == 4 && p[0] == 0 && p[1] == 0x01) return "";
        if (c == 4 && p[0] == 0 && p[1] == 0x40 && p[2] == 0 && p[3] == 0) return "";
        return "neither 04 00 00 01 s s nor 04 00 00 40 00 00";
    }
    if (is("LD")) return c == 0 ? "" : "a count other than 0";
    if (is("JE")) return c == 1 && p[0] == 0 ? "" : "not 01 00 00";
    return "an unknown remote command";
}

// Reads command bytes and keeps the state that outlives a block. The three references come first
// because instances are built by aggregate initialization in that order; the remaining fields
// start from their defaults. Parse resets none of the fields itself, so whoever reuses a parser
// must clear the per-page and per-block ones.
struct BlockParser {
    RemoteReport& r;
    const RemoteExpect& expect;
    // Where parsed commands go: the job's list for the main parser, the separate cancel list for a
    // cancel block.
    std::vector<RemoteModeCommand>& out;
    // Stays set across blocks until ESC 00 00 00 arrives, so a block may start in the middle of a
    // remote section, though never in the middle of a command.
    bool remote = false;
    bool sawMove = false;    // the job's first ESC ( v came
    // Cleared at each page start and at each layer backfeed, since both put the next line back at
    // the top.
    bool pageMoved = false;  // the page's first ESC ( v came
    long long jobMove = 0;   // the job's first ESC ( v
    bool cancel = false;
    bool layerPrint = false;      // "EX" 38 01 came, no 38 00 yet
    bool layerEnded = false;      // a form feed ended the layer being printed
    bool backfedInBlock = false;  // this block brought the paper back for the next layer
    size_t formFeeds = 0;         // in this block

    // "EX" 38 L: 1 starts layer print, 2 brings the paper back to the page's start for the next
    // layer (whose first line moves by the top offset again), 0 ends layer print. While layer
    // print is on, a form feed ends only the layer.
    std::string LayerPrint(uint8_t mode) {
        // A full cycle for two layers is 38 01, lines, FF, 38 02, lines, FF, 38 00. The mode is at
        // most 2 by now, because RemoteForm refuses larger values.
        if (mode == 1) {
            if (layerPrint) return "layer print started again before its end";
            layerPrint = true;
            layerEnded = false;
        } else if (mode == 2) {
            if (!layerPrint) return "layer print backfeed without a layer print start";
            if (!layerEnded) return "layer print backfeed before the layer's form feed";
            layerEnded = false;
            // Makes the next ESC ( v count as a page's first, so it is compared with jobMove
            // instead of having to be 1.
            pageMoved = false;
            backfedInBlock = true;
            ++r.backfeeds;
        } else {
            // Ending is accepted whether or not layer print is on, and clears layerEnded too, so
            // that ESC i is allowed again.
            layerPrint = layerEnded = false;
        }
        return "";
    }

    // One block's bytes; stops at its first error.
    void Parse(const std::vector<uint8_t>& bytes, int block, uint32_t tag, size_t* rasterCount) {
        const uint8_t* d = bytes.data();
        const size_t n = bytes.size();
        size_t pos = 0;
        // Returns void, so the callers can write "return fail(...)" to record the error and leave
        // Parse in one statement. The offset counts from the start of the block, not of the job.
        auto fail = [&](size_t at, const std::string& what) {
            r.errors.push_back(Format("block %d offset %zu: ", block, at) + what);
            r.ok = false;
        };
        // A command without parameters passes a count of 0, which gives an empty params vector
        // whatever the pointer is.
        auto add = [&](size_t at, std::string name, const uint8_t* params, size_t count) {
            RemoteModeCommand c;
            c.block = block;
            c.offset = at;
            c.name = std::move(name);
            c.params.assign(params, params + count);
            out.push_back(std::move(c));
        };
        // Every branch either returns or moves pos forward, so the loop ends. As pos < n holds at
        // the top, n - pos can't wrap around; the length tests below are written as subtractions
        // for that reason.
        while (pos < n) {
            const size_t at = pos;
            // Remote mode has its own grammar, two letters, a 16-bit count and the parameters, so
            // it must be handled before any test of the ordinary command bytes.
            if (remote) {
                if (n - pos < 4) return fail(at, "remote mode: the block ends inside a command");
                // ESC can't be mistaken for a command name, since names are two capital letters.
                // The four bytes that leave remote mode are the only ones here without a count.
                if (d[pos] == 0x1B) {
                    if (d[pos + 1] != 0 || d[pos + 2] != 0 || d[pos + 3] != 0)
                        return fail(at, "remote mode: ESC other than ESC 00 00 00");
                    remote = false;
                    pos += 4;
                    add(at, "leave remote", d, 0);
                    continue;
                }
                const char code[2] = {static_cast<char>(d[pos]), static_cast<char>(d[pos + 1])};
                // A wrong count in the previous command makes the parser land in the middle of
                // data. Testing for capitals catches most such slips at the place where they first
                // show.
                if (code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z')
                    return fail(at,
                                Format("remote mode: 0x%02X 0x%02X is no command (an earlier count is wrong)",
                                       d[pos], d[pos + 1]));
                const unsigned count = Le16(d + pos + 2);
                // Must come before RemoteForm, which trusts that all count bytes behind p can be
                // read.
                if (n - pos - 4 < count)
                    return fail(at,
                                Format("%c%c: a count of %u runs past the block", code[0], code[1], count));
                const uint8_t* p = d + pos + 4;
                const std::string form = RemoteForm(code, p, count);
                if (!form.empty()) return fail(at, Format("%c%c count %u: ", code[0], code[1], count) + form);
                if (code[0] == 'J' && (code[1] == 'S' || code[1] == 'U')) {
                    const unsigned suffix = code[1] == 'S' ? 1 : 0;
                    (code[1] == 'S' ? r.jobNames : r.userNames)
                        .emplace_back(reinterpret_cast<const char*>(p + 3), count - 3 - suffix);
                }
                add(at, std::string(code, 2), p, count);
                pos += 4 + count;
                // Acts on the layer command only after it is listed, so one that comes out of turn
                // still appears among the commands next to its error.
                if (code[0] == 'E' && code[1] == 'X' && count == 8 && p[4] == 0x38) {
                    const std::string layer = LayerPrint(p[5]);
                    if (!layer.empty()) return fail(at, layer);
                }
                continue;
            }
            const uint8_t b = d[pos];
            if (b == 0x90) {
                // The chart job's record, which only the first bytes of the job header may hold.
                if (block != 0 || tag != kTagOpenJob || pos != 0)
                    return fail(at, "a job record other than at the start of the job header");
                // The record opens with its own length as a 32-bit number, low byte first. 8848 is
                // 0x2290, which is why the first byte is 90. The 14 bytes compared take in the
                // zero after the 13 letters.
                if (n < kJobRecordBytes || Le32s(d) != static_cast<int32_t>(kJobRecordBytes) ||
                    std::memcmp(d + 4, "Epson_OpenJob", 14) != 0)
                    return fail(at, "0x90 that does not start the 8848-byte job record");
                r.jobRecords.emplace_back(d, d + kJobRecordBytes);
                add(at, "job record", d, 0);
                pos += kJobRecordBytes;
                continue;
            }
            if (b == 0x11) {
                while (pos < n && d[pos] == 0x11) ++pos;
                // The run is measured inside one block and must match exactly: 16383 bytes fail,
                // and so does a run split over two blocks.
                if (pos - at != kExitRun)
                    return fail(at,
                                Format("a run of %zu bytes 0x11 (the exit run is %zu)", pos - at, kExitRun));
                add(at, "exit run", d, 0);
                continue;
            }
            if (b == 0x00) {
                if (n - pos < kPacketExitBytes || std::memcmp(d + pos, kPacketExit, kPacketExitBytes) != 0)
                    return fail(at, "00 that does not start the 1284.4 packet exit");
                pos += kPacketExitBytes;
                add(at, "packet exit", d, 0);
                continue;
            }
            if (b == 0x0C) {
                ++pos;
                ++formFeeds;
                // In layer print the page goes on after this, but only a backfeed or the end of
                // layer print may come next before more raster data.
                if (layerPrint) layerEnded = true;
                add(at, "FF", d, 0);
                continue;
            }
            if (b != 0x1B) return fail(at, Format("unexpected byte 0x%02X", b));
            if (n - pos < 2) return fail(at, "the block ends inside ESC");
            const uint8_t c = d[pos + 1];
            if (c == '@') {
                pos += 2;
                add(at, "ESC @", d, 0);
                continue;
            }
            // Carries a single parameter byte straight after the letter, with no count, so its
            // value is recorded but not checked.
            if (c == 'U') {
                if (n - pos < 3) return fail(at, "the block ends inside ESC U");
                add(at, "ESC U", d + pos + 2, 1);
                pos += 3;
                continue;
            }
            if (c == '(') {
                if (n - pos < 5) return fail(at, "the block ends inside ESC (");
                const uint8_t letter = d[pos + 2];
                const unsigned count = Le16(d + pos + 3);
                const int want = ParenCount(letter);
                if (want < 0) return fail(at, Format("ESC ( 0x%02X is not sent to these printers", letter));
                // Each accepted letter has one fixed count. Checking it here lets the branches
                // below read 4 or 8 parameter bytes without a test of their own once the block's
                // length has been checked.
                if (count != static_cast<unsigned>(want))
                    return fail(at, Format("ESC ( %c with a count of %u instead of %d", letter, count, want));
                if (n - pos - 5 < count) return fail(at, Format("ESC ( %c runs past the block", letter));
                const uint8_t* p = d + pos + 5;
                if (letter == 'R') {
                    if (std::memcmp(p, kEnterRemote, 8) != 0)
                        return fail(at, "ESC ( R without 00 \"REMOTE1\"");
                    // From the next byte on the remote grammar applies; the entry command itself
                    // is still recorded as ESC ( R below.
                    remote = true;
                } else if (letter == '$') {
                    const int32_t h = Le32s(p);
                    if (h % 8 != 0) return fail(at, Format("ESC ( $ %d is not a multiple of 8", h));
                } else if (letter == 'v') {
                    // Every page starts at its top: its first line moves down by the top
                    // offset, every later line of the page by one line.
                    const long long v = Le32s(p);
                    // Both answers must be taken before the flags are set on the next lines. With
                    // a top offset of 120, a good job moves 120, 1, 1 on its first page and 120,
                    // 1, 1 on the next.
                    const bool jobFirst = !sawMove, pageFirst = !pageMoved;
                    if (jobFirst) jobMove = v;
                    sawMove = pageMoved = true;
                    r.verticalMoves.push_back(v);
                    // A negative firstMove means that the caller expects no particular offset. The
                    // job's first move then passes and only sets the value the later pages must
                    // repeat.
                    if (jobFirst && expect.firstMove >= 0 && v != expect.firstMove)
                        return fail(at, Format("the job's first ESC ( v moves %lld, not the top offset %lld",
                                               v, expect.firstMove));
                    if (pageFirst && !jobFirst && v != jobMove)
                        return fail(at,
                                    Format("a page's first ESC ( v moves %lld, not the top offset %lld of "
                                           "the job's first page",
                                           v, jobMove));
                    if (!pageFirst && v != 1)
                        return fail(at, Format("ESC ( v %lld after the page's first line (not 1)", v));
                }
                add(at, Format("ESC ( %c", letter), p, count);
                pos += 5 + count;
                continue;
            }
            if (c == 'i') {
                // A cancel block and blocks of other tags may carry commands but no plane lines.
                if (cancel || tag != kTagData) return fail(at, "ESC i outside a SPLTAG_DATA block");
                // The printer holds the page between a layer's form feed and the next backfeed.
                if (layerEnded)
                    return fail(at, "ESC i after a layer's form feed and before the next layer's backfeed");
                if (n - pos < 9) return fail(at, "the block ends inside ESC i");
                const uint8_t* h = d + pos + 2;
                const uint8_t colour = h[0], comp = h[1], bits = h[2];
                // The width is in bytes and is the size of the unpacked line, also when the data
                // is compressed. The header is nine bytes: ESC, i, three single bytes and two
                // 16-bit numbers.
                const unsigned bytes = Le16(h + 3), rows = Le16(h + 5);
                if (!RemotePlaneColour(colour)) return fail(at, Format("ESC i colour 0x%02X", colour));
                if (comp > 1) return fail(at, Format("ESC i compression %u", comp));
                if (bits != 1 && bits != 2) return fail(at, Format("ESC i with %u bits per dot", bits));
                if (rows != 1)
                    return fail(at, Format("ESC i with %u rows (one plane line per command)", rows));
                pos += 9;
                size_t used = bytes;
                if (comp == 1) {
                    std::vector<uint8_t> line;
                    // The compressed length is not in the header, so the decoder is given the rest
                    // of the block and reports through consumed where the line's data ended.
                    const RleResult rr = DecodeRle(d + pos, n - pos, bytes, line);
                    if (!rr.ok) return fail(at, "ESC i: " + rr.error);
                    used = rr.consumed;
                    // Compression has to save at least one byte: a line of 100 may take 99 bytes
                    // but not 100. A line of width 0 can therefore only be sent raw.
                    if (used >= bytes)
                        return fail(at, Format("ESC i: %zu compressed bytes for a line of %u", used, bytes));
                    ++r.compressedLines;
                } else if (n - pos < bytes) {
                    return fail(at, Format("ESC i: raw data ends after %zu of %u bytes", n - pos, bytes));
                }
                pos += used;
                // The carriage return also confirms the length: if the width or the compressed
                // data were off, pos would most likely not land on a 0D.
                if (pos >= n || d[pos] != 0x0D)
                    return fail(at, "ESC i data not followed by a carriage return");
                ++pos;
                add(at, "ESC i", h, 7);
                ++r.planeLines;
                // Counted only once the whole line with its carriage return is accepted. The
                // caller uses the number to check that a data block holds one line.
                ++*rasterCount;
                continue;
            }
            // Reported apart from unknown commands, because it usually means that the entry into
            // remote mode is absent or that it was left twice.
            if (c == 0x00) return fail(at, "ESC 00 00 00 outside remote mode");
            return fail(at, Format("unknown command ESC 0x%02X", c));
        }
    }
};

// Walks the tags once with a single index and returns the first mismatch, or "" for a good order.
// kCancelThenCloseJob accepts OPEN_JOB, CANCEL, CLOSE_JOB, any number of pages, EOF. A page is
// PAGE_LINK, OPEN_PAGE, zero or more DATA, CLOSE_PAGE.
std::string TagOrder(const std::vector<uint32_t>& tags, RemoteTagOrder order) {
    size_t i = 0;
    // Running off the end counts as a mismatch, so a list that is cut short is reported as the tag
    // expected next.
    auto at = [&](uint32_t t) { return i < tags.size() && tags[i] == t; };
    auto need = [&](uint32_t t, const char* name) -> std::string {
        if (at(t)) {
            ++i;
            return "";
        }
        return Format("block %zu: %s expected", i, name);
    };
    std::string e;
    if (!(e = need(kTagOpenJob, "OPEN_JOB")).empty()) return e;
    switch (order) {
        case RemoteTagOrder::kRoot:
            e = need(kTagCancel, "CANCEL");
            break;
        case RemoteTagOrder::kCancelThenCloseJob:
            if ((e = need(kTagCancel, "CANCEL")).empty()) e = need(kTagCloseJob, "CLOSE_JOB");
            break;
        case RemoteTagOrder::kCloseJobThenCancel:
            if ((e = need(kTagCloseJob, "CLOSE_JOB")).empty()) e = need(kTagCancel, "CANCEL");
            break;
    }
    if (!e.empty()) return e;
    // Only a page link opens a page, so the loop simply ends at any other tag and the checks below
    // decide whether that tag may stand there. A job without pages passes.
    while (at(kTagPageLink)) {
        ++i;
        if (!(e = need(kTagOpenPage, "OPEN_PAGE")).empty()) return e;
        while (at(kTagData)) ++i;
        if (!(e = need(kTagClosePage, "CLOSE_PAGE")).empty()) return e;
    }
    // The close-job block comes after the pages in this order alone; the other two have already
    // consumed it before the first page.
    if (order == RemoteTagOrder::kRoot && !(e = need(kTagCloseJob, "CLOSE_JOB")).empty()) return e;
    if (!(e = need(kTagEof, "EOF")).empty()) return e;
    if (i != tags.size()) return Format("block %zu after EOF", i);
    return "";
}

}  // namespace

bool RemotePlaneColour(uint8_t code) {
    // 0x3F is white printed as a layer of its own, 0x7F white in the colour's pass.
    static const uint8_t kCodes[] = {0x00, 0x01, 0x02, 0x04, 0x0A, 0x0B, 0x10, 0x11,
                                     0x12, 0x30, 0x3F, 0x40, 0x44, 0x51, 0x52, 0x7F};
    for (uint8_t c : kCodes)
        if (c == code) return true;
    return false;
}

size_t RemoteReport::Count(const std::string& name, const std::vector<uint8_t>& params) const {
    size_t n = 0;
    // Adds 1 for each exact match of name and parameters, the parameter count included. Commands
    // from cancel blocks are not counted, as they are kept in a separate list.
    for (const RemoteModeCommand& c : commands) n += c.name == name && c.params == params;
    return n;
}

RemoteReport CheckRemoteMode(const std::vector<Block>& blocks, const RemoteExpect& expect) {
    RemoteReport r;
    auto fail = [&](const std::string& what) {
        r.errors.push_back(what);
        r.ok = false;
    };
    // One parser for all blocks except the cancel blocks, so that the state of one block is still
    // there for the next.
    BlockParser job{r, expect, r.commands};
    std::vector<uint32_t> tags;
    // Collected before the walk, which may break off early, so that the order check sees the tags
    // of the whole job.
    for (const Block& b : blocks) tags.push_back(b.tag);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const int index = static_cast<int>(i);
        size_t rasters = 0;
        if (b.tag == kTagCancel) {
            // An expected size of 0 turns the size check off; the same holds for closeJobBytes
            // below.
            if (expect.cancelBytes && b.bytes.size() != expect.cancelBytes)
                fail(Format("block %d: a cancel block of %zu bytes (not %zu)", index, b.bytes.size(),
                            expect.cancelBytes));
            // A fresh parser keeps the job's state untouched: a cancel block in the middle of the
            // job's set-up can't leave remote mode on or use up the job's first vertical move. It
            // must also end outside remote mode by itself.
            BlockParser cancel{r, expect, r.cancel};
            cancel.cancel = true;
            cancel.Parse(b.bytes, index, b.tag, &rasters);
            if (cancel.remote) fail(Format("block %d: the cancel block ends in remote mode", index));
            continue;
        }
        if (b.tag == kTagClosePage && !expect.pageSetUp && !(b.bytes.size() == 1 && b.bytes[0] == 0x0C))
            fail(Format("block %d: a page end other than the single byte 0C", index));
        if (b.tag == kTagClosePage && expect.pageSetUp && (b.bytes.empty() || b.bytes[0] != 0x0C))
            fail(Format("block %d: a page end that does not start with its form feed 0C", index));
        if (b.tag == kTagOpenPage) {
            const bool chartStart = b.bytes.size() == sizeof kChartOpenPage &&
                                    std::memcmp(b.bytes.data(), kChartOpenPage, sizeof kChartOpenPage) == 0;
            ++r.pageStarts;
            // Done before the early exits below, so the first line of the new page is held to the
            // top offset even when the page start holds no commands.
            job.pageMoved = false;
            if (!expect.pageSetUp) {
                if (!b.bytes.empty() && !chartStart)
                    fail(Format("block %d: a page start that is neither empty nor \"OPENPAGE\" 00", index));
                else if (expect.chartPages != chartStart)
                    fail(Format("block %d: %s page start in a %s job", index,
                                chartStart ? "a chart" : "an empty", expect.chartPages ? "chart" : "normal"));
                continue;  // the printer reads no commands from it
            }
            // The page's settings and set-up: read as the printer reads them.
            if (b.bytes.empty() || chartStart) {
                fail(Format("block %d: a page start without the page's set-up", index));
                continue;
            }
        }
        if (b.tag == kTagCloseJob && expect.closeJobBytes && b.bytes.size() != expect.closeJobBytes)
            fail(Format("block %d: a close-job block of %zu bytes (not %zu)", index, b.bytes.size(),
                        expect.closeJobBytes));
        // These two describe a single block and are cleared here, while remote, layerPrint and
        // layerEnded must survive.
        job.backfedInBlock = false;
        job.formFeeds = 0;
        job.Parse(b.bytes, index, b.tag, &rasters);
        // A data block holds one plane line, or the change to the next layer.
        if (b.tag == kTagData && rasters != 1 && !(rasters == 0 && job.backfedInBlock))
            fail(Format("block %d: SPLTAG_DATA with %zu plane lines (one write per plane line)", index,
                        rasters));
        // Checked only after a clean parse, since a parse that stopped early hasn't counted all
        // form feeds. Without pageSetUp the block is already required to be a single 0C.
        if (r.ok && b.tag == kTagClosePage && expect.pageSetUp && job.formFeeds != 1)
            fail(
                Format("block %d: a page end with %zu form feeds (one ends the page)", index, job.formFeeds));
        // Runs after the parse, so an "EX" 38 00 inside the page-end block itself is early enough.
        if (r.ok && b.tag == kTagClosePage && job.layerPrint)
            fail(Format("block %d: the page ends in layer print (no \"EX\" 38 00)", index));
        // After an error the parser's state no longer matches the job, and further blocks would
        // add errors that only follow from the first.
        if (!r.ok) break;
    }
    if (r.ok && job.remote) fail("the job ends in remote mode");
    const std::string order = TagOrder(tags, expect.order);
    if (!order.empty()) fail("tag order: " + order);
    return r;
}

}  // namespace prndecode

namespace prndecode {

RemoteExpect RemoteExpectOf(const std::vector<Block>& blocks) {
    RemoteExpect expect;
    std::vector<uint32_t> tags;
    for (const Block& b : blocks) tags.push_back(b.tag);
    // The class's tag order shows in its first blocks: the close-job block right after the
    // cancel block (x880, x700, x900, WT7900) or before it (GS6000, SureColor); else at the end.
    if (tags.size() >= 3 && tags[0] == kTagOpenJob) {
        if (tags[1] == kTagCancel && tags[2] == kTagCloseJob)
            expect.order = RemoteTagOrder::kCancelThenCloseJob;
        else if (tags[1] == kTagCloseJob && tags[2] == kTagCancel)
            expect.order = RemoteTagOrder::kCloseJobThenCancel;
    }
    for (const Block& b : blocks) {
        const size_t n = b.bytes.size();
        // Picks the nearest known form rather than copying the size, so a wrong size still fails
        // later: a block of 70 bytes gives an expectation of 16442 and is reported. In the same
        // way a close-job block of 30 bytes is held to 34.
        if (b.tag == kTagCancel) expect.cancelBytes = n == 64 ? 64 : 16442;
        if (b.tag == kTagCloseJob) expect.closeJobBytes = n == 28 || n == 23 ? n : 34;
        // Once one chart page start is seen the setting stays, so a job that mixes both kinds is
        // treated as a chart job and its empty page starts are reported.
        if (b.tag == kTagOpenPage && !expect.chartPages)
            expect.chartPages = n == sizeof kChartOpenPage &&
                                std::memcmp(b.bytes.data(), kChartOpenPage, sizeof kChartOpenPage) == 0;
    }
    // The SureColor class whose pages carry their own settings and set-up (the SC-S50600): its
    // first page start holds commands.
    for (const Block& b : blocks) {
        if (b.tag != kTagOpenPage) continue;
        expect.pageSetUp = expect.order == RemoteTagOrder::kCloseJobThenCancel && expect.cancelBytes == 64 &&
                           expect.closeJobBytes == 28 && !b.bytes.empty() && !expect.chartPages;
        break;
    }
    return expect;
}

}  // namespace prndecode
