// prndecode: reads an ESC/P2 printer stream of any back-end back into dot planes.
//
// Input is either the bytes of a printer file or the (tag, bytes) blocks captured from the host
// write callback. The decoder
//   - parses every ESC/P2 command and every remote-mode command, checking each count against the
//     parameters the command takes (a wrong count misaligns the stream and is reported there);
//   - decodes the run-length data of every raster block (a 128 control byte, a run that crosses
//     the end of a block and data that ends early are errors);
//   - tracks the vertical and horizontal position in the units the stream sets (ESC ( U) and
//     places each raster row with the pitches of its command (ESC . densities, ESC ( D for ESC i);
//   - rebuilds one dot plane per ink channel and page (1 or 2 bits per dot, one value per dot),
//     counting every inked dot that lands on a dot already inked (a weave must print each dot
//     exactly once).
// Parsing stops at the first grammar error; everything decoded up to there is kept.
//
// Reading of the commands (positions are kept in 1/kUnitsPerInch inch, a multiple of every pitch used):
//   ESC ( U      1 parameter u: page, vertical and horizontal unit u/3600 inch;
//                5 parameters P V H B(2): units P/B, V/B, H/B inch.
//   ESC ( D      B(2) v h: rows of an ESC i block v/B inch apart, dots h/B inch apart.
//   ESC ( v      relative vertical move (16-bit or 32-bit, signed) in vertical units.
//   ESC ( V      absolute vertical position in vertical units, from the page's start.
//   ESC ( $      absolute horizontal position in horizontal units.
//   ESC \        relative horizontal move (signed 16-bit) in horizontal units.
//   ESC ( \      u(2) m(2): relative horizontal move of m (signed) units of 1/u inch; two 00
//                bytes right after it are taken as its padding.
//   ESC ( e a d  dot size d; a (documented as 0) moves no dot.
//   ESC ( E      media layers of the GS6000 (2 parameters); no effect on the planes.
//   ESC ( U      (until the first one, the page unit is 1/360 inch)
//   ESC ( C      page length in page units (16 or 32 bits).
//   ESC ( c      top and bottom margin in page units from the paper's top edge (two 16-bit or
//                two signed 32-bit values); lines are placed from the top margin.
//   ESC ( S      paper width and length in page units; inked dots right of the width are
//                reported and left out of the planes, as are inked dots at or below the page's
//                end (the bottom margin, the page length, the paper length, whichever comes first).
//   CR           horizontal position 0. A raster block leaves the position at the right end of
//                what it printed (its dots times its dot pitch); only CR or a move brings it back.
//   FF           page end: positions 0. With layer print on, the end of a layer only.
//   "EX" 38 L    SureColor layer print: 1 start, 2 backfeed to the page's start for the next
//                layer (positions 0), 0 end. "EX" 37: a print-mode resource block (opaque).
//   ESC @        reset: units, raster pitches, positions and colour are forgotten.
//   ESC r c / ESC ( r d k   colour of the following ESC . blocks, as the code (d << 4) | k.
//   ESC . c v h m n(2)      m rows of n dots, 1 bit per dot, rows v/3600 and dots h/3600 inch apart;
//                           c 1: run-length data decoding to m x ceil(n / 8) bytes, 0: raw.
//   ESC i r c b n(2) m(2)   m rows of n bytes, b bits per dot, colour code r; c 1 run-length, 0 raw.
// Known non-command bytes: 00 padding (the 1284.4 entry and the padded remote exits), the
// "ESC 01 @EJL 1284.4" LF entry, "@EJL ..." LF lines, runs of 0x11 filler, and ESC 00 00 00
// outside remote mode (a padded remote exit). A chart job starts with the 8848-byte SpectroProofer
// job record (command "job record", its bytes as parameters) and opens its pages with "OPENPAGE" 00.
//
// Page placement: a later page whose raster blocks are those of page 1 (colours, sizes and
// positions relative to the first block) but start elsewhere is an error (the same image placed
// differently); with Options::topOffset, so is a page whose first block does not start at that
// line. An empty stream is an error.
//
// Pages. With blocks, every SPLTAG_OPEN_PAGE block starts a page and the cancel blocks are parsed
// on their own (grammar only); a close-job block is read at the end of the job, where the host
// sends it, also when it was handed over at job open. With a plain file a page ends at a form feed, or at a
// reset once raster data was seen; pages without raster data are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace prndecode {

// Tags of the host write callback.
inline constexpr uint32_t kTagData = 0x20000000u;
inline constexpr uint32_t kTagCancel = 0x30000000u;
inline constexpr uint32_t kTagOpenJob = 0x40000000u;
inline constexpr uint32_t kTagCloseJob = 0x50000000u;
inline constexpr uint32_t kTagOpenPage = 0x60000000u;
inline constexpr uint32_t kTagClosePage = 0x70000000u;
inline constexpr uint32_t kTagPageLink = 0x90000000u;
inline constexpr uint32_t kTagEof = 0xF0000000u;

// Bytes of the SpectroProofer job record.
inline constexpr size_t kJobRecordBytes = 8848;

// Positions are kept in this many units per inch (the xFine, yFine, ... fields).
inline constexpr long kUnitsPerInch = 86400;

struct Block {
    uint32_t tag = 0;
    std::vector<uint8_t> bytes;
};

// ---- run-length data ----

struct RleResult {
    bool ok = false;
    size_t consumed = 0;  // input bytes used
    std::string error;
};

// Decodes run-length data from `in` (at most `available` bytes) until exactly `decodedSize`
// bytes were produced, appending them to `out`.
RleResult DecodeRle(const uint8_t* in, size_t available, size_t decodedSize, std::vector<uint8_t>& out);

// ---- the stream ----

struct Command {
    size_t offset = 0;            // offset of the first byte in the decoded stream (blocks: concatenated)
    size_t length = 0;            // bytes of the command, raster data included
    int block = -1;               // block of the first byte (block input), else -1
    int page = -1;                // page it belongs to, -1 outside pages
    std::string name;             // "ESC ( U", "ESC .", "ESC i", "ESC @", "CR", "FF", "remote SN", ...
    std::vector<uint8_t> params;  // parameter bytes (after the count); header bytes for rasters
};

struct RasterBlock {
    size_t command = 0;  // index in Result::commands
    int page = -1;
    bool dotGraphics = false;  // ESC . (true) or ESC i
    uint8_t colour = 0;        // code: 00 K, 01 M, 02 C, 04 Y, 10 lk, 11 lm, 12 lc, 30 llk
    bool compressed = false;
    int bitsPerDot = 1;
    int rows = 0;
    int bytesPerRow = 0;
    int dotsPerRow = 0;
    size_t encodedBytes = 0;         // data bytes in the stream
    long long xFine = 0, yFine = 0;  // row 0, dot 0, in 1/kUnitsPerInch inch
    long long dotPitchFine = 0, rowPitchFine = 0;
    long long paperWidthFine = 0;  // ESC ( S in force, 0: none
    // The line at which the page ends for this block, from the top margin (the least of the
    // bottom margin of ESC ( c, the page length of ESC ( C and the paper length of ESC ( S, the
    // lengths less the top margin), in 1/kUnitsPerInch inch; -1: none stated.
    long long pageEndFine = -1;
    long x = 0, y = 0;              // the same in the page's dot grid (after the page is complete)
    long dotStep = 0, rowStep = 0;  // grid dots between dots, grid lines between rows
    std::vector<uint8_t> data;      // decoded rows, rows x bytesPerRow
    int layer = 0;                  // layer of a layer-printed page, from 0
};

// The raster blocks between two vertical position commands (the first pass of a page starts at
// the page start).
struct Pass {
    size_t command = static_cast<size_t>(-1);  // the position command, none for the page start
    bool absolute = false;
    long long move = 0;           // the command's value in vertical units
    long long yFine = 0;          // head position after it
    long y = 0;                   // the same in grid lines
    std::vector<size_t> rasters;  // indices in Result::rasters
};

struct Plane {
    uint8_t colour = 0;
    int bitsPerDot = 1;  // the largest of its raster blocks
    int width = 0, height = 0;
    std::vector<uint8_t> dots;  // width x height, one value per dot

    uint8_t At(long x, long y) const {
        return (x >= 0 && y >= 0 && x < width && y < height) ? dots[static_cast<size_t>(y) * width + x] : 0;
    }
    // Line y in the halftoner's layout: `bitsPerDot` bits per dot, first dot in the high bits,
    // `bytes` bytes. Dots from `firstDot` on are taken; dots past the plane are 0.
    std::vector<uint8_t> PackedLine(long y, int bitsPerDot, size_t bytes, long firstDot = 0) const;
    size_t InkedDots() const;
};

struct Page {
    int resX = 0, resY = 0;           // dot grid of the planes
    std::map<uint8_t, Plane> planes;  // by colour code
    std::vector<size_t> rasters;      // indices in Result::rasters
    std::vector<Pass> passes;
    size_t collisions = 0;                      // inked dots printed onto inked dots
    std::vector<std::string> collisionSamples;  // the first few, "colour x y"
    size_t offGridDots = 0;                     // inked dots between grid positions
    size_t outsideDots = 0;                     // inked dots above or left of the page origin
    size_t beyondPaperDots = 0;                 // inked dots right of the paper width (ESC ( S)
    size_t belowPageDots = 0;                   // inked dots at or below the page's end
    // The page as the stream declares it when its first raster block comes (else at its end),
    // in 1/kUnitsPerInch inch: the top and bottom margin of ESC ( c (from the paper's top edge),
    // the page length of ESC ( C, the paper width and length of ESC ( S; `has...` false where the
    // stream stated none. Lines are placed from the top margin.
    bool hasFormat = false, hasPageLength = false, hasPaperSize = false;
    long long topMarginFine = 0, bottomMarginFine = 0, pageLengthFine = 0;
    long long paperWidthFine = 0, paperLengthFine = 0;
    // Position of the first raster block (row 0, dot 0) from the top margin and the left edge, in
    // 1/kUnitsPerInch inch; the page's placement of its image.
    long long firstRasterXFine = 0, firstRasterYFine = 0;
    int block = -1;  // its SPLTAG_OPEN_PAGE block (block input)
    int layers = 1;  // layers printed over each other (layer print)
};

struct Options {
    // Dot grid of the planes in dpi, a divisor of kUnitsPerInch; 0: the finest unit and pitch the
    // page uses. Tests of a back-end give the job's printer resolution.
    int resX = 0, resY = 0;
    // Most dots the planes of one page may hold together (one byte each); 0: 2^30. A page
    // beyond it is reported instead of rasterized, as is a page that would bring the planes of
    // the stream's pages together beyond 4096 dots a byte of the stream (or 2^24 dots for a
    // shorter stream).
    long long maxPageDots = 0;
    // The job's top offset in lines of the grid (resY): every page's first raster block must
    // start there, below the top margin. -1: not checked.
    long topOffset = -1;
};

struct Result {
    bool ok = true;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<Command> commands;
    std::vector<RasterBlock> rasters;
    std::vector<Page> pages;
    std::vector<std::string> jobNames, userNames;  // from JS and JU
    size_t relHorExPads = 0;                       // ESC ( \ commands followed by their two pad bytes
};

Result DecodeStream(const uint8_t* data, size_t size, const Options& options = {});
Result DecodeBlocks(const std::vector<Block>& blocks, const Options& options = {});

// The blocks of a stand-in host capture: the printer file `prnPath` (every block but the cancel
// block, in order), `prnPath`.cancel (the cancel blocks) and `prnPath`.list, whose lines
// "block <tag name> <length>" give the blocks' order, tags and lengths. false with a reason when
// the files do not fit together.
bool ReadCapture(const std::string& prnPath, std::vector<Block>& blocks, std::string* error);

// ---- the halftoner's planes, as the debug-output stand-in dumps them ----

// One "DBGRAW1" file of halftoned output planes: `lines` lines, each `planes` plane lines of
// `planeBytes` bytes one after the other, `bitsPerDot` bits per dot.
struct HalftoneDump {
    int planeBytes = 0;
    int planes = 0;
    int bitsPerDot = 0;
    int colorCode = 0;
    int page = 0;
    std::vector<std::vector<uint8_t>> lines;
    const uint8_t* PlaneLine(size_t line, int plane) const {
        return lines[line].data() + static_cast<size_t>(plane) * static_cast<size_t>(planeBytes);
    }
};

bool ReadHalftoneDump(const std::string& path, HalftoneDump& dump, std::string* error);

// The colour code that plane i of the halftoner's order goes out with (C, M, Y, K, light cyan,
// light magenta, light black, light light black); every legacy family uses it.
inline constexpr uint8_t kPlaneColour[8] = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x10, 0x30};

struct CompareOptions {
    long firstDot = 0;                          // grid dot of the dump's dot 0 in the rebuilt planes
    long firstLine = 0;                         // grid line of the dump's line 0
    const uint8_t* planeColour = kPlaneColour;  // colour code per dump plane
};

// "" when every plane line of the dump equals the page's rebuilt plane dot for dot at its place,
// the bits per dot agree, and the page has no inked dot the dump does not account for; otherwise
// the first difference. The page's grid must be the halftoner's resolution (Options::resX/resY).
std::string CompareWithDump(const Page& page, const HalftoneDump& dump, const CompareOptions& options = {});

// ---- tag order of a job ----

// Where a family's job blocks come: the legacy back-ends hand over the cancel block first; the
// remote-mode classes and the SureColor back-ends open the job first and hand over the cancel
// block (and most of them the close-job block) before the pages.
enum class JobBlockOrder {
    kLegacy,              // CANCEL, OPEN_JOB, pages, CLOSE_JOB, EOF
    kOpenThenCancel,      // OPEN_JOB, CANCEL, pages, CLOSE_JOB, EOF (Stylus Pro 3800/3880)
    kCancelThenCloseJob,  // OPEN_JOB, CANCEL, CLOSE_JOB, pages, EOF (x880, x700, x900, WT7900)
    kCloseJobThenCancel,  // OPEN_JOB, CLOSE_JOB, CANCEL, pages, EOF (GS6000, SureColor)
};

// The order that a job's first blocks show.
JobBlockOrder JobBlockOrderOf(const std::vector<uint32_t>& tags);

struct TagRules {
    JobBlockOrder order = JobBlockOrder::kLegacy;
    bool requireCancel = true;            // kLegacy: the job starts with its cancel block
    bool allowMissingClosePage = false;   // roll and tractor pages of the Stylus Color 3000
    bool allowRepeatedClosePage = false;  // its banner pages (DATA may come between them)
    // kCloseJobThenCancel: the contone back-ends send the driver plug-in's own close-job bytes
    // once more, after the pages and before EOF.
    bool pluginCloseJobAtEnd = false;
};

// The rules a capture's blocks show for themselves: the order of its first blocks and, for the
// contone back-ends (a 34-byte close-job sequence, then a cancel sequence of 35 or 57 bytes), the
// plug-in's close-job block at the end.
TagRules TagRulesOf(const std::vector<Block>& blocks);

// Which stand-in library wrote bytes of this block or stream, or null: the stand-in contone driver
// plug-in's reports ("@CSTUB ") and the stand-in HTM2 library's call markers ("[EPHR_") are no
// printer language, so a stream that holds them is not decoded.
const char* StandInLibraryOf(const uint8_t* data, size_t size);

// Checks the job blocks in the rules' order (kLegacy: CANCEL, OPEN_JOB), then per page
// PAGE_LINK, OPEN_PAGE, DATA..., CLOSE_PAGE, then CLOSE_JOB (where it comes last) and EOF.
// Returns "" when the order holds, else what is wrong.
std::string CheckTagOrder(const std::vector<uint32_t>& tags, const TagRules& rules = {});

// ---- images ----

std::string ColourName(uint8_t code);  // "K", "C", "lc", ... or "c%02X"
// 8-bit grey, white paper and black full dots.
bool WritePgm(const Plane& plane, const std::string& path, std::string* error);
bool WritePng(const Plane& plane, const std::string& path, std::string* error);  // false without libpng

}  // namespace prndecode
