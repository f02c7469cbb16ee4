// Checker of the remote-mode printer streams (Stylus Pro 3800/3880 and the remote-mode classes).
//
// Where DecodeBlocks rebuilds the dot planes, this checker reads the same blocks by the stricter
// grammar of these printers and checks every count and the framing of each block:
//   outside remote mode: ESC @; ESC U x; ESC ( L nL nH payload, with the counts U 5, D 4, e 2,
//     i 3, C 4, c 8, S 8, v 4, $ 4, K 2, G 1, E 2, R 8; ESC i colour comp bits nL nH 01 00, its
//     data and a carriage return; a form feed; the 16,384-byte run of 0x11 that leaves any packet
//     mode; the IEEE 1284.4 exit 00 00 00 1B 01 "@EJL 1284.4" LF "@EJL     " LF;
//   inside remote mode (from ESC ( R 08 00 00 "REMOTE1" to ESC 00 00 00): two letters, a 16-bit
//     count and exactly that many bytes, each command with the count and the fixed bytes of its
//     form (JS n+4 with its closing 00 and n <= 126, JU n+3 with n <= 62, JH 38, HD 12 (sub 02 and
//     04) or 42 (sub 01), MI 4, SN / PP / US / FP 3, IK / IR / PH / AC 2, EX 6 (vertical line
//     14, banner 05), 7 (white order 2E 01), 8 (layer print 38) or n+6 (resource block 37), DR 4,
//     LD 0, JE 1).
// Semantic checks: ESC ( $ positions are multiples of 8; the first ESC ( v of every page moves by
// the job's top offset (that of its first page, or the expected one) and every later one of the
// page by 1; ESC i colours are codes of the plane set,
// bits per dot 1 or 2, one row, compressed data decode to exactly the byte count and are shorter
// than it; every SPLTAG_DATA block holds exactly one plane line, or the change to the next layer;
// page ends are the single byte 0C; page starts are empty (or the chart's "OPENPAGE" 00, as
// expected); a chart job's header starts with the 8848-byte job record (size, "Epson_OpenJob");
// the cancel and close-job blocks have their class's sizes; the tags come in the class's order.
// Where the pages carry their own set-up (RemoteExpect::pageSetUp), each page start is read as
// commands and each page end is one form feed and the commands after it.
// Layer print ("EX" 38): 01 starts it, a form feed then ends only the layer, 02 brings the paper
// back to the page's start (the next layer's first ESC ( v moves by the top offset again) and 00
// ends it; raster data between a layer's form feed and the backfeed, a backfeed before the
// layer's form feed and a page that ends in layer print are errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "prndecode/prndecode.h"

namespace prndecode {

// Where the cancel and close-job blocks come in a job.
enum class RemoteTagOrder {
    kRoot,                // OPEN_JOB, CANCEL, pages, CLOSE_JOB, EOF (3800, 3880)
    kCancelThenCloseJob,  // OPEN_JOB, CANCEL, CLOSE_JOB, pages, EOF (x880, x900, x700, WT7900)
    kCloseJobThenCancel,  // OPEN_JOB, CLOSE_JOB, CANCEL, pages, EOF (GS6000, SureColor)
};

struct RemoteExpect {
    RemoteTagOrder order = RemoteTagOrder::kRoot;
    long long firstMove = -1;    // the first ESC ( v of the job; -1: any
    size_t cancelBytes = 16442;  // size of the cancel block; 0: any
    size_t closeJobBytes = 34;   // size of the close-job block; 0: any
    bool chartPages = false;     // every page start is "OPENPAGE" 00 (a chart job), else empty
    // Every page start carries the page's settings and ESC/P2 set-up, and every page end is its
    // form feed and what follows it (a reset, the end of layer print): the SC-S50600.
    bool pageSetUp = false;
};

struct RemoteModeCommand {
    int block = -1;               // index of its block
    size_t offset = 0;            // in the block
    std::string name;             // "JS", "SN", ... inside remote mode; "ESC ( U", "ESC i", ... outside
    std::vector<uint8_t> params;  // after the count (ESC i: the 7 header bytes after ESC i)
};

struct RemoteReport {
    bool ok = true;
    std::vector<std::string> errors;
    std::vector<RemoteModeCommand> commands;  // of every block but the cancel block
    std::vector<RemoteModeCommand> cancel;    // of the cancel block
    std::vector<long long> verticalMoves;     // ESC ( v values in order
    size_t planeLines = 0;                    // ESC i commands
    size_t compressedLines = 0;
    std::vector<std::string> jobNames, userNames;
    std::vector<std::vector<uint8_t>> jobRecords;  // the chart job record at the header's start
    size_t pageStarts = 0;                         // SPLTAG_OPEN_PAGE blocks
    size_t backfeeds = 0;                          // layer print backfeeds ("EX" 38 02)

    // Commands named `name` whose parameters are `params`.
    size_t Count(const std::string& name, const std::vector<uint8_t>& params) const;
};

RemoteReport CheckRemoteMode(const std::vector<Block>& blocks, const RemoteExpect& expect = {});

// The expectation that the blocks of a capture show for themselves: the tag order of their
// first blocks, and the cancel and close-job block sizes of the class those blocks are (16,442 or
// the 4900's 64-byte cancel block; the 34-byte close-job block, or the x900 and WT7900 block of 28
// bytes, 23 in a chart job). Sizes that are no class's are expected as the root's, so they fail.
RemoteExpect RemoteExpectOf(const std::vector<Block>& blocks);

// The ESC i colour codes of the remote-mode plane sets.
bool RemotePlaneColour(uint8_t code);

}  // namespace prndecode
