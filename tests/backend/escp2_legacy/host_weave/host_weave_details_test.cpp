// The particular cases of the host-weaving families: the pass layouts the tables predict for
// short and exact pages, headers and remote packets, page ends, banner and roll pages, refused
// resolutions and the halftone-mode choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "backend/escp2_legacy/color3000.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/escp2_legacy/host_weave_harness.h"
#include "backend/escp2_legacy/photo2100.h"
#include "backend/escp2_legacy/pro5000.h"
#include "backend/escp2_legacy/r2400.h"
#include "halftone/core/halftone.h"

using host_weave_test::Bench;
using host_weave_test::PagePlanes;
using legacytest::Hex;
using legacytest::ToHex;

namespace {

// Every dot inked at its largest value.
PagePlanes FullPlanes(int lines, int planes, int dots, int bitsPerDot) {
    // RandomPlanes is called only for the geometry, that is the line count, the plane stride and
    // the buffer sizes. Its random content goes away in the loop below, so the seed 1 has no
    // effect on the result.
    PagePlanes p = host_weave_test::RandomPlanes(lines, planes, dots, bitsPerDot, 1);
    const int perByte = 8 / bitsPerDot;
    for (auto& line : p.lines) {
        std::fill(line.begin(), line.end(), 0);
        // Dots are packed from the high bit down. With 2 bits per dot, dot 0 sets 3 << 6 = 0xC0
        // and dot 3 sets 3 << 0 = 0x03. Setting dot by dot, instead of filling with 0xFF, leaves
        // padding bits after the last dot at zero, so no ink appears outside the page width.
        for (int c = 0; c < planes; ++c)
            for (int x = 0; x < dots; ++x)
                line[static_cast<size_t>(c) * p.planeBytes + x / perByte] |=
                    static_cast<uint8_t>(((1 << bitsPerDot) - 1) << (8 - bitsPerDot * (1 + x % perByte)));
    }
    return p;
}

// Rows of a raster block that hold ink: first row index and count (-1, 0 when none).
std::pair<int, int> InkedRows(const prndecode::RasterBlock& rb) {
    // The count covers inked rows wherever they lie, so a gap inside the block lowers the count
    // without moving the first index. On a fully inked page, the two numbers show which rows of
    // its block a pass fills.
    int first = -1, count = 0;
    for (int r = 0; r < rb.rows; ++r) {
        bool inked = false;
        for (int i = 0; i < rb.bytesPerRow; ++i)
            inked |= rb.data[static_cast<size_t>(r) * rb.bytesPerRow + i] != 0;
        // One nonzero byte is enough to count a row; the ink need not reach across the full width.
        if (inked) {
            if (first < 0) first = r;
            ++count;
        }
    }
    return {first, count};
}

// Moves of a page's passes (the page-start pass has none).
std::vector<long long> Moves(const prndecode::Page& page) {
    // A page whose first pass prints without a feed gives one move fewer than it has passes: the
    // 720 dpi Pro 5000 page below has eight passes and seven moves.
    std::vector<long long> moves;
    for (const auto& pass : page.passes)
        if (pass.command != static_cast<size_t>(-1)) moves.push_back(pass.move);
    return moves;
}

// The first raster block of colour `colour` in each pass that has one.
std::vector<const prndecode::RasterBlock*> FirstOfColour(const prndecode::Result& r,
                                                         const prndecode::Page& page, uint8_t colour) {
    // The pointers refer into r.rasters, so the Result must outlive them. Passes without the
    // colour add nothing, hence an index here equals a pass number only if no pass lacks the
    // colour; the tests assert the size before they index.
    std::vector<const prndecode::RasterBlock*> out;
    for (const auto& pass : page.passes)
        for (size_t i : pass.rasters)
            if (r.rasters[i].colour == colour) {
                out.push_back(&r.rasters[i]);
                break;
            }
    return out;
}

// Gives the parameters of every command of that name in stream order, as hex text with a space
// after each byte. Comparing the whole vector therefore checks how often the command was sent as
// well as its content.
std::vector<std::string> Params(const prndecode::Result& r, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : r.commands)
        if (c.name == name) out.push_back(ToHex(c.params));
    return out;
}

// Searches from the end, because a page can hold several blocks of one tag. The result points into
// the recorder's own list and is valid only until that list is cleared or grows; it is null when
// no block has the tag.
const prndecode::Block* LastOfTag(const host_weave_test::Recorder& rec, uint32_t tag) {
    for (auto it = rec.blocks.rbegin(); it != rec.blocks.rend(); ++it)
        if (it->tag == tag) return &*it;
    return nullptr;
}

}  // namespace

// ---------------- Stylus Pro 5000 ----------------

TEST(Pro5000Page, AStartUpLongPageFlushesItsLast192LinesFromRow15) {
    // Of the 256 lines, the last 192 are left for the flush, and its first pass takes every fourth
    // of them: 192 / 4 = 48 rows.
    Bench bench;
    bench.Setup(720, 720, 6, 6, 64, 1);
    bench.prn.dotSize = 1;
    ASSERT_EQ(bench.PrintPage(FullPlanes(256, 6, 64, 1), OpenPagePro5000), 0);
    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok);
    const prndecode::Page& page = r.pages.at(0);
    EXPECT_EQ(Moves(page), (std::vector<long long>{3, 3, 3, 1, 5, 5, 5}));
    // The first flush pass: 48 rows from row 15 (K first in the pass).
    const auto black = FirstOfColour(r, page, 0x00);
    // Eight black blocks mean four start-up passes and four flush passes, which makes index 4 the
    // first flush pass.
    ASSERT_EQ(black.size(), 8u);
    EXPECT_EQ(InkedRows(*black[4]), std::make_pair(15, 48));
    // Quoted parts of the pattern stand for their ASCII bytes. The count 08 00 covers the 00 byte
    // and the seven letters of REMOTE1. Sending both sides through ToHex gives them the same
    // spelling and makes a failure readable.
    EXPECT_EQ(ToHex(LastOfTag(bench.recorder, SPLTAG_CLOSE_PAGE)->bytes),
              ToHex(Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00")));
}

TEST(Pro5000Page, AShort1440PageTakesElevenPassesAtTheirAbsolutePositions) {
    Bench bench;
    bench.Setup(1440, 720, 4, 4, 128, 1);
    ASSERT_EQ(bench.PrintPage(FullPlanes(100, 4, 128, 1), OpenPagePro5000), 0);
    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok);
    const prndecode::Page& page = r.pages.at(0);
    // Eleven passes go with ten moves, because the first one prints where the page starts. The
    // positions rise by 3 up to 21 and then by 31: 52, 83, 114.
    EXPECT_EQ(host_weave_test::CountPasses(page), 11);
    EXPECT_EQ(Moves(page), (std::vector<long long>{3, 6, 9, 12, 15, 18, 21, 52, 83, 114}));
    for (const auto& pass : page.passes) {
        if (pass.command != static_cast<size_t>(-1)) {
            EXPECT_TRUE(pass.absolute);
        }
    }
    // Start-up passes keep the rows of a long page: 8, 16, 23, ... (then 17, 9 and 2 rows).
    const auto black = FirstOfColour(r, page, 0x00);
    // The row counts checked below add up to 200, twice the 100 lines of the page: 8 + 16 + 23,
    // then 5 x 25, then 17 + 9 + 2. A change that loses or doubles a row in the tables upsets this
    // sum.
    ASSERT_EQ(black.size(), 11u);
    const int rows[11] = {8, 16, 23, 25, 25, 25, 25, 25, 17, 9, 2};
    for (int k = 0; k < 11; ++k) EXPECT_EQ(InkedRows(*black[static_cast<size_t>(k)]).second, rows[k]) << k;
}

TEST(Pro5000Page, EmptyColoursOfSteadyAndFlushPassesSendOnlyTheFeed) {
    Bench bench;
    bench.Setup(720, 720, 6, 6, 64, 1);
    // The planes are built with the normal geometry and then blanked, so the weave handles a page
    // of real size that holds no ink.
    PagePlanes blank = FullPlanes(400, 6, 64, 1);
    for (auto& line : blank.lines) std::fill(line.begin(), line.end(), 0);
    ASSERT_EQ(bench.PrintPage(blank, OpenPagePro5000), 0);
    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok);
    // Start-up passes are always written (4 passes x 6 colours), later ones only move.
    EXPECT_EQ(r.pages.at(0).rasters.size(), 24u);
    // Four start-up, two steady and four flush passes. All ten are still counted though only the
    // first four carry raster data, because a pass without ink must keep its feed or the passes
    // after it would land too high.
    EXPECT_EQ(host_weave_test::CountPasses(r.pages[0]), 4 + 2 + 4);
    // This command comes as often as there are raster blocks, 4 x 6 = 24, so it belongs to a
    // written colour and is not sent for a pass that only moves.
    EXPECT_EQ(Params(r, "ESC ( e").size(), 24u);
}

// One row of inputs and expected results. The vertical resolution stands first and the horizontal
// one last, while Setup takes them the other way round; keep this in mind when adding a row.
struct Pro5000Header {
    int resY, mediaSource, dotSize, resX;
    const char* tail;  // bytes after the 88-byte remote packet, before ESC ( i
    const char* pp;
    int dotSizeAfter;
};

TEST(Pro5000Header, MarginsSourceAndDotSize) {
    const Pro5000Header cases[] = {
        // 2970 at 720: top 42, bottom 8022 + 60, length 8418 + 2.
        {720, 1, 1, 720, "1B 28 55 01 00 05 1B 55 00", "00 01 01", 1},
        {360, 0, 0, 720, "1B 28 55 01 00 0A 1B 55 00", "00 01 FF", 2},
        {720, 9, 3, 720, "1B 28 55 01 00 05 1B 55 00", "00 01 01", 1},
        {720, 13, 0, 1440, "1B 28 55 01 00 05 1B 55 00", "00 02 01", 4},
    };
    for (const auto& c : cases) {
        // The trace number joins both values: 720 with source 1 shows as 72001, 360 with source 0
        // as 36000.
        SCOPED_TRACE(c.resY * 100 + c.mediaSource);
        legacytest::Log log;
        // Each row needs its own bench, because opening a page writes settings such as the dot
        // size back into the printer data.
        Bench bench;
        bench.prn.logger = &log.logger;
        bench.Setup(c.resX, c.resY, 4, 4, 64, 1);
        bench.prn.mediaSource = c.mediaSource;
        bench.prn.dotSize = c.dotSize;
        ASSERT_EQ(OpenPagePro5000(&bench.prn), 0);
        ASSERT_EQ(bench.recorder.blocks.size(), 1u);
        const auto& h = bench.recorder.blocks[0];
        EXPECT_EQ(h.tag, SPLTAG_OPEN_PAGE);
        // The sum is 152 bytes. The third to fifth terms matter for the slice further down: 2 + 88
        // + 6 = 96 is where the tail starts, and its two commands take 6 + 3 bytes. The 7 and 9
        // are the page length and margin commands, five leading bytes plus two or four of
        // parameters.
        ASSERT_EQ(h.bytes.size(), 2u + 88 + 6 + 6 + 3 + 6 + 7 + 9 + 25);
        const prndecode::Result r = bench.Decode();
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        EXPECT_EQ(Params(r, "remote PP"), std::vector<std::string>{std::string(c.pp) + " "});
        // Bytes 96 to 104, nine in all: the unit command and the direction command. The offset
        // moves if the remote packet or the command before the tail changes its length.
        const std::vector<uint8_t> tail(h.bytes.begin() + 96, h.bytes.begin() + 105);
        EXPECT_EQ(ToHex(tail), ToHex(Hex(c.tail)));
        // Only the vertical resolution counts for these figures, so the 1440 x 720 row expects the
        // same margins as 720 x 720.
        const int top = c.resY == 720 ? 42 : 21;
        const int bottom = c.resY == 720 ? 8022 + 60 : 4011 + 30;
        // Heights are in tenths of a millimetre and 254 of them make an inch. At 720 dpi, 2970 x
        // 720 / 254 is cut to 8418, and 2 more give 8420; at 360 dpi the result is 4209 + 2 =
        // 4211.
        const int length = 2970 * c.resY / 254 + 2;
        char expect[64];
        // The low byte goes first: 8420 is 0x20E4 and is expected as "E4 20 ". The space at the
        // end is needed to match the text that ToHex makes.
        std::snprintf(expect, sizeof expect, "%02X %02X ", length & 0xFF, length >> 8);
        EXPECT_EQ(Params(r, "ESC ( C"), std::vector<std::string>{expect});
        // At 720 dpi the margins are 42 and 8082, which gives "2A 00 92 1F ".
        std::snprintf(expect, sizeof expect, "%02X %02X %02X %02X ", top & 0xFF, top >> 8, bottom & 0xFF,
                      bottom >> 8);
        EXPECT_EQ(Params(r, "ESC ( c"), std::vector<std::string>{expect});
        // The open call writes the dot size it really uses back to the caller's data. Setting 1 is
        // kept, while 0 and 3 are replaced by a default for the resolution: 2 at 720 x 360, 1 at
        // 720 x 720 and 4 at 1440 x 720.
        EXPECT_EQ(bench.prn.dotSize, c.dotSizeAfter);
        // This row combines an unknown source with an unknown dot size, so one open call has to
        // log both replacements. Neither is an error: the call still returns 0.
        if (c.mediaSource == 9) {
            EXPECT_TRUE(log.Has(1000, "InitPro5000Header: Media source = unknown (9) set to Tray1"));
            EXPECT_TRUE(log.HasText("InitPro5000Header: Dot Size = unknown or default dot size"));
        }
    }
}

TEST(Pro5000Page, ResolutionsWithoutAFittingWeaveAreRefused) {
    struct Case {
        // The quality is 0 except in the 360 x 720 row. The first message names the vertical
        // resolution alone, the others name the pair, so the texts also show which check refused
        // the page.
        int resX, resY, quality;
        const char* message;
    };
    const Case cases[] = {
        {720, 1440, 0, "OpenPagePro5000: invalid resolution (1440)"},
        {1440, 360, 0, "OpenPagePro5000: invalid resolution (1440 x 360)"},
        {2880, 720, 0, "OpenPagePro5000: invalid resolution (2880 x 720)"},
        {360, 720, 2, "OpenPagePro5000: invalid resolution (360 x 720)"},
    };
    for (const auto& c : cases) {
        legacytest::Log log;
        Bench bench;
        bench.prn.logger = &log.logger;
        bench.Setup(c.resX, c.resY, 4, 4, 64, 1);
        bench.prn.printQuality = c.quality;
        EXPECT_EQ(OpenPagePro5000(&bench.prn), -7) << c.message;
        EXPECT_TRUE(log.Has(0, c.message)) << c.message;
        // After a refusal there is no print routine to call, so a caller that goes on regardless
        // cannot reach a weave with no layout.
        EXPECT_EQ(bench.prn.pfnPrint, nullptr);
    }
}

TEST(Pro5000SetUp, ModeByColourModeSettingAndRatio) {
    struct Case {
        // The expected mode and plane count follow the five inputs. In the four-colour rows
        // setting 6 gives mode 51, but in the six-colour row it gives mode 3. With setting 0 the
        // mode follows the ratio of the resolutions: 1 for 1:1 and 2 for 2:1 in four colours.
        int colorMode, setting, resX, resY, mode, planes;
    };
    const Case cases[] = {{4, 6, 720, 720, 51, 4}, {4, 0, 720, 720, 1, 4},  {4, 0, 1440, 720, 2, 4},
                          {6, 6, 720, 720, 3, 6},  {6, 0, 1440, 720, 4, 6}, {7, 0, 720, 360, 4, 6}};
    for (const auto& c : cases) {
        Bench bench;
        // Setup is given four planes in every row, so a plane count of 6 afterwards must come from
        // InitHalftonePro5000 itself. Colour mode 7 also ends up with six planes.
        bench.Setup(c.resX, c.resY, c.colorMode, 4, 64, 1);
        bench.prn.halftoneSetting = c.setting;
        InitHalftonePro5000(&bench.prn);  // the job open of the halftoner fails without library
        // The return value is not looked at, because the halftone object with its chosen mode
        // stays in place even when the job open fails.
        ASSERT_TRUE(bench.prn.halftone);
        EXPECT_EQ(bench.prn.halftone->halftoneMode, c.mode);
        EXPECT_EQ(bench.prn.halftone->bitsPerDot, 1);
        EXPECT_EQ(bench.prn.planeCount, c.planes);
    }
    // A null buffer is answered with -1 here, whereas the Color 3000 function of the same purpose
    // answers 0.
    EXPECT_EQ(ESCP2_RemoteEndPro5000(nullptr), -1);
}

// ---------------- Stylus Color 3000 ----------------

namespace {
// Common start for the Color 3000 tests: four colours, one bit per dot, tray 1. The print and
// close routines are set by hand before the page opens. Tests that need another source, quality or
// colour mode must set it after this call, or it is overwritten.
void C3000Bench(Bench& bench, int resX, int resY, int dots) {
    bench.Setup(resX, resY, 4, 4, dots, 1);
    bench.prn.mediaSource = 1;
    bench.prn.pfnPrint = ESCP2_C3000_PrintMW;
    bench.prn.pfnClosePage = ClosePageC3000;
}
}  // namespace

TEST(C3000Page, AHundredLinePageTakesFivePasses) {
    Bench bench;
    C3000Bench(bench, 720, 720, 64);
    ASSERT_EQ(bench.PrintPage(FullPlanes(100, 4, 64, 1), OpenPageC3000), 0);
    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok);
    const auto yellow = FirstOfColour(r, r.pages.at(0), 0x04);
    // With five blocks for five passes, the index k below is the pass number, so each expected
    // pair belongs to one known pass.
    ASSERT_EQ(yellow.size(), 5u);
    // Offsets 3, 2, 1, 4 and 65; the third pass keeps the 19 rows it has in a long page.
    const std::pair<int, int> expected[5] = {{2, 25}, {1, 25}, {0, 19}, {0, 25}, {0, 9}};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(InkedRows(*yellow[static_cast<size_t>(k)]), expected[k]) << k;
    // Tray 1: a form feed, then the empty close-page block.
    ASSERT_GE(bench.recorder.blocks.size(), 2u);
    // The form feed travels in a block of its own and the close-page block after it is empty. Both
    // are reached by counting from the end, which is why at least two blocks are asserted first.
    const auto& last = bench.recorder.blocks.back();
    EXPECT_EQ(last.tag, SPLTAG_CLOSE_PAGE);
    EXPECT_TRUE(last.bytes.empty());
    EXPECT_EQ(ToHex(bench.recorder.blocks[bench.recorder.blocks.size() - 2].bytes), "0C ");
}

TEST(C3000Page, BannerPageHeaderAndEnd) {
    Bench bench;
    C3000Bench(bench, 720, 720, 64);
    // A height of 10161 tenths of a millimetre would give 10161 x 720 / 254 = 28802 lines, which
    // still fits 16 bits. The FF FF expected below is thus chosen for banner pages and is not the
    // result of an overflow.
    bench.prn.mediaHeight = 10161;
    ASSERT_EQ(bench.PrintPage(FullPlanes(40, 4, 64, 1), OpenPageC3000), 0);
    // The page up to its first close-page block (the 20 mm feed follows the remote end's reset,
    // as the family sends it, and is checked by its bytes).
    std::vector<prndecode::Block> page(bench.recorder.blocks.begin(), bench.recorder.blocks.end() - 2);
    // DecodeBlocks is called directly on the shortened list, so the resolutions that give the
    // feeds their scale have to be supplied here.
    prndecode::Options o;
    o.resX = o.resY = 720;
    const prndecode::Result r = prndecode::DecodeBlocks(page, o);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    EXPECT_EQ(Params(r, "ESC ( C"), std::vector<std::string>{"FF FF "});
    // Top margin 0 and bottom FFFF: for a banner the margins are opened fully and not computed
    // from the height.
    EXPECT_EQ(Params(r, "ESC ( c"), std::vector<std::string>{"00 00 FF FF "});
    const std::string end = ToHex(Hex("1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00"));
    const auto& b = bench.recorder.blocks;
    // The checks below index back to the fourth block from the end.
    ASSERT_GE(b.size(), 4u);
    // Form feed, close page, the 20 mm feed, close page again.
    EXPECT_EQ(ToHex(b[b.size() - 4].bytes), "0C ");
    EXPECT_EQ(ToHex(b[b.size() - 3].bytes), end);
    EXPECT_EQ(b[b.size() - 3].tag, SPLTAG_CLOSE_PAGE);
    // The feed is 0x0237 = 567 steps of 1/720 inch, as 20 / 25.4 x 720 is 566.9.
    EXPECT_EQ(ToHex(b[b.size() - 2].bytes), "1B 28 76 02 00 37 02 ");
    EXPECT_EQ(ToHex(b[b.size() - 1].bytes), end);
    // A banner page sends its close-page block twice, which the order check accepts only with this
    // rule set. No cancel block belongs to a page that ends normally.
    prndecode::TagRules rules;
    rules.requireCancel = false;
    rules.allowRepeatedClosePage = true;
    // The recorder holds only the tags of the page. The job tags are put around them by hand,
    // since the order is checked for a complete job.
    std::vector<uint32_t> tags = {SPLTAG_OPEN_JOB, SPLTAG_PAGE_LINK};
    for (uint32_t t : bench.recorder.Tags()) tags.push_back(t);
    tags.push_back(SPLTAG_CLOSE_JOB);
    tags.push_back(SPLTAG_EOF);
    EXPECT_EQ(prndecode::CheckTagOrder(tags, rules), "");
}

// In banner mode the 720 Super routine moves relatively (its absolute positions would pass the
// 16-bit range on long pages); the page still rebuilds exactly.
TEST(C3000Page, BannerSuperPageUsesRelativeFeedsAndRebuilds) {
    // The same random page, made from the fixed seed 77, is printed as a normal sheet and as a
    // banner. Only the kind of feed may differ; the rebuilt dots must match in both.
    for (int banner : {0, 1}) {
        Bench bench;
        C3000Bench(bench, 720, 720, 64);
        bench.prn.printQuality = 2;
        bench.prn.mediaHeight = banner ? 20000 : 2970;
        const PagePlanes page = host_weave_test::RandomPlanes(600, 4, 64, 1, 77);
        ASSERT_EQ(bench.PrintPage(page, OpenPageC3000), 0);
        // A copy is shortened, so the recorder keeps everything. Blocks after the last data block
        // belong to the page end and would disturb the decoding.
        std::vector<prndecode::Block> blocks = bench.recorder.blocks;
        while (!blocks.empty() && blocks.back().tag != SPLTAG_DATA) blocks.pop_back();
        if (banner) blocks.pop_back();  // the form feed before the first close-page block
        prndecode::Options o;
        o.resX = o.resY = 720;
        const prndecode::Result r = prndecode::DecodeBlocks(blocks, o);
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        // Colour codes in the order of the planes in memory: plane 0 is sent as 0x02, plane 3 as
        // 0x00. A wrong order here would compare one ink with the dots of another.
        const uint8_t colours[4] = {0x02, 0x01, 0x04, 0x00};
        host_weave_test::ExpectPageRebuilt(r.pages.at(0), page, colours, 0);
        // Both modes make 26 moves for 27 passes. The banner splits them into 7 absolute and 19
        // relative ones, so even there the start-up keeps its absolute positions.
        int absolute = 0, relative = 0;
        for (const auto& pass : r.pages[0].passes)
            if (pass.command != static_cast<size_t>(-1)) (pass.absolute ? absolute : relative)++;
        EXPECT_EQ(relative, banner ? 19 : 0) << banner;  // 8 start-up passes (7 moves), 19 later
        EXPECT_EQ(absolute, banner ? 7 : 26) << banner;
    }
}

TEST(C3000Page, RollPageLengthAndNoPageEnd) {
    Bench bench;
    C3000Bench(bench, 720, 720, 64);
    // On a roll the page length is taken from the printed height: 8249 x 254 / 720 gives 2910, and
    // 60 are added.
    bench.prn.mediaSource = 9;
    // printHeight 8249 at 720 dpi: 2910 + 60 = 2970 tenths of a millimetre.
    bench.prn.printHeight = 8249;
    ASSERT_EQ(OpenPageC3000(&bench.prn), 0);
    // The computed height is stored back into the printer data, where the header code and later
    // callers find it.
    EXPECT_EQ(bench.prn.mediaHeight, 2970);
    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok);
    // The length 8984 is 566 more than the 8418 lines that 2970 gives by itself, about 20 mm at
    // 720 dpi.
    EXPECT_EQ(Params(r, "ESC ( C"), std::vector<std::string>{"18 23 "});        // 8984
    EXPECT_EQ(Params(r, "ESC ( c"), std::vector<std::string>{"4E 00 18 23 "});  // 78, 8984
    EXPECT_EQ(ClosePageC3000(&bench.prn), 0);
    // For this source closing the page sends no close-page block but still succeeds, and it still
    // releases the private state, as the null pointer below shows.
    EXPECT_EQ(bench.recorder.Count(SPLTAG_CLOSE_PAGE), 0u);
    EXPECT_EQ(bench.prn.pIntern, nullptr);
}

// The whole header, byte for byte: margins corrected by the horizontal resolution, paper
// source, the 1440 speed command, dot size (and its default), and the CMYK colour mode.
TEST(C3000Header, BytesByResolutionSourceAndDotSize) {
    // Each remote command is its two letters, a two-byte count and that many bytes: "SN" 03 00 is
    // followed by three bytes, "EX" 06 00 by six. Whoever changes the payload has to change the
    // count as well, or the rest of the packet is read out of step.
    const std::string start =
        "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"PM\" 02 00 00 00 \"SN\" 03 00 00 00 04 "
        "\"EX\" 06 00 00 00 00 00 05 01 1B 00 00 00 1B 28 47 01 00 01 ";
    struct Case {
        // In every row the last byte of the dot size command (1B 28 65) equals dotSizeAfter, and
        // the byte after 1B 55 equals the direction, so the header and the stored settings are
        // checked against each other.
        int resX, resY, quality, source, dotSize, direction, colorMode;
        const char* rest;  // after ESC ( G
        int dotSizeAfter;
    };
    const Case cases[] = {
        // 2970 at 720: top 85 - 7 = 78, bottom 8022 + 78 = 8100, length 8418 + 2.
        {720, 720, 0, 1, 0, 0, 4,
         "1B 28 55 01 00 05 1B 28 43 02 00 E4 20 1B 28 63 04 00 4E 00 A4 1F 1B 19 31 1B 55 00 "
         "1B 28 65 02 00 30 01 1B 28 4B 02 00 00 02 1B 28 69 01 00 00",
         1},
        // 1440 Super: top 85 - 23 = 62; manual feed is source "2"; the speed command; no ESC ( K.
        {1440, 720, 2, 13, 2, 1, 6,
         "1B 28 55 01 00 05 1B 28 43 02 00 E4 20 1B 28 63 04 00 3E 00 94 1F 1B 19 32 "
         "1B 28 73 01 00 02 1B 55 01 1B 28 65 02 00 30 02 1B 28 69 01 00 00",
         2},
        // 1440 standard: top 85 - 19 = 66, bottom 8088.
        {1440, 720, 0, 12, 1, 0, 4,
         "1B 28 55 01 00 05 1B 28 43 02 00 E4 20 1B 28 63 04 00 42 00 98 1F 1B 19 31 "
         "1B 28 73 01 00 02 1B 55 00 1B 28 65 02 00 30 01 1B 28 4B 02 00 00 02 1B 28 69 01 00 00",
         1},
        // 360: top 43 - 3 = 40, bottom 4011 + 40, length 4209 + 2; the default dot size is single;
        // an unknown source prints from tray 1.
        {360, 360, 0, 4, 7, 0, 4,
         "1B 28 55 01 00 0A 1B 28 43 02 00 73 10 1B 28 63 04 00 28 00 D3 0F 1B 19 31 1B 55 00 "
         "1B 28 65 02 00 30 02 1B 28 4B 02 00 00 02 1B 28 69 01 00 00",
         2},
        // 720 x 360: top 43 - 3.
        {720, 360, 0, 1, 1, 0, 4,
         "1B 28 55 01 00 0A 1B 28 43 02 00 73 10 1B 28 63 04 00 28 00 D3 0F 1B 19 31 1B 55 00 "
         "1B 28 65 02 00 30 01 1B 28 4B 02 00 00 02 1B 28 69 01 00 00",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.resX) + "x" + std::to_string(c.resY) + " source " +
                     std::to_string(c.source));
        legacytest::Log log;
        Bench bench;
        bench.prn.logger = &log.logger;
        C3000Bench(bench, c.resX, c.resY, 64);
        // These settings come after C3000Bench, because it puts the colour mode to 4 and the
        // source to 1.
        bench.prn.colorMode = c.colorMode;
        bench.prn.printQuality = c.quality;
        bench.prn.mediaSource = c.source;
        bench.prn.dotSize = c.dotSize;
        bench.prn.printDirection = c.direction;
        ASSERT_EQ(OpenPageC3000(&bench.prn), 0);
        ASSERT_EQ(bench.recorder.blocks.size(), 1u);
        EXPECT_EQ(bench.recorder.blocks[0].tag, SPLTAG_OPEN_PAGE);
        // Comparing the complete block also catches a command that is added, dropped or moved,
        // which comparing single parameters would not.
        EXPECT_EQ(ToHex(bench.recorder.blocks[0].bytes), ToHex(Hex(start + c.rest)));
        EXPECT_EQ(bench.prn.dotSize, c.dotSizeAfter);
        // Source 4 gets the same paper source byte, 31, as tray 1; the log entry is the only trace
        // of the replacement.
        if (c.source == 4) {
            EXPECT_TRUE(log.Has(1000, "Paper source = *** invalid paper source (4) set to Tray 1"));
        }
        // The page is closed so that the state made by the open call is given back before the
        // bench goes away.
        ASSERT_EQ(ClosePageC3000(&bench.prn), 0);
    }
}

TEST(C3000Page, ResolutionsOutsideTheWeavesAreRefusedAfterTheHeader) {
    struct Case {
        int resX, resY;
        const char* message;
    };
    const Case cases[] = {{2880, 720, "OpenPageC3000: invalid resolution(2880)"},
                          {720, 1440, "OpenPageC3000: invalid resolution(720 x 1440)"},
                          {360, 720, "OpenPageC3000: invalid resolution(360 x 720)"},
                          {1440, 360, "OpenPageC3000: invalid resolution(1440 x 360)"}};
    for (const auto& c : cases) {
        legacytest::Log log;
        Bench bench;
        bench.prn.logger = &log.logger;
        C3000Bench(bench, c.resX, c.resY, 64);
        EXPECT_EQ(OpenPageC3000(&bench.prn), -7) << c.message;
        EXPECT_TRUE(log.Has(0, c.message)) << c.message;
        // The resolution is checked only after the header has gone out, so one open-page block is
        // already in the stream when -7 comes back. The private state is released by then, which
        // the next check confirms.
        EXPECT_EQ(bench.recorder.Count(SPLTAG_OPEN_PAGE), 1u);
        EXPECT_EQ(bench.prn.pIntern, nullptr);
    }
}

TEST(C3000SetUp, ModeByRatioAndSetting) {
    struct Case {
        // With setting 0 the ratio decides: 1440 x 720 and 720 x 360 are both 2:1 and give mode 2,
        // while 720 x 720 gives mode 1. Setting 6 gives mode 51 at either ratio.
        int resX, resY, setting, mode;
    };
    const Case cases[] = {
        {1440, 720, 0, 2}, {720, 720, 0, 1}, {720, 360, 0, 2}, {360, 360, 6, 51}, {1440, 720, 6, 51}};
    for (const auto& c : cases) {
        Bench bench;
        bench.Setup(c.resX, c.resY, 6, 6, 64, 1);
        bench.prn.halftoneSetting = c.setting;
        InitHalftoneC3000(&bench.prn);
        ASSERT_TRUE(bench.prn.halftone);
        EXPECT_EQ(bench.prn.halftone->halftoneMode, c.mode);
        // Setup asked for six colours and six planes, yet four remain, because this family always
        // reduces the job to its four inks in these cases.
        EXPECT_EQ(bench.prn.planeCount, 4);
    }
    // A pair the printer has no weave for is refused before a halftoner is made.
    for (const auto& [x, y] : {std::pair{720, 1440}, std::pair{2880, 720}}) {
        Bench bench;
        bench.Setup(x, y, 6, 6, 64, 1);
        EXPECT_EQ(InitHalftoneC3000(&bench.prn), -3) << x << " x " << y;
        // No halftoner may be left behind after -3; this sets the refusal apart from the failed
        // job open above, which leaves one in place.
        EXPECT_FALSE(bench.prn.halftone) << x << " x " << y;
    }
    uint8_t end[32];
    // 23 bytes: 2 for the reset, 13 to enter remote mode, 4 for 4C 44 with its zero count and 4 to
    // leave, the same length as the sequence the banner page ends with.
    EXPECT_EQ(ESCP2_RemoteEndC3000(end), 23);
    EXPECT_EQ(ESCP2_RemoteEndC3000(nullptr), 0);
}

TEST(C3000Job, ASetUpFailureSendsNoCancelBlock) {
    Bench bench;
    // The private state that comes with the bench is dropped first, so that the null check at the
    // end tells what OpenJobC3000 itself leaves behind.
    LegacyReleaseIntern(&bench.prn);
    // A resolution pair with a weave is needed here; otherwise the set-up could refuse the
    // resolution before it gets as far as the library.
    bench.prn.printerResX = bench.prn.printerResY = 720;
    EXPECT_EQ(OpenJobC3000(&bench.prn), -2);  // no linearization library
    EXPECT_TRUE(bench.recorder.blocks.empty());
    EXPECT_EQ(bench.prn.pIntern, nullptr);
}

// ---------------- Stylus Photo 2100/2200 ----------------

TEST(Photo2100Page, AHundredLinePageStartsUpThenClosesFromRow10) {
    Bench bench;
    bench.Setup(720, 720, 7, 7, 64, 2);
    ASSERT_EQ(bench.PrintPage(FullPlanes(100, 7, 64, 2), OpenPagePhoto2100), 0);
    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok);
    const prndecode::Page& page = r.pages.at(0);
    // Unlike on the Pro 5000, the first printing pass also follows a feed, the 64, so there are 16
    // moves for the 16 cyan blocks. All later feeds are 3, through start-up and closing alike.
    EXPECT_EQ(Moves(page), (std::vector<long long>{64, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    const auto cyan = FirstOfColour(r, page, 0x02);
    ASSERT_EQ(cyan.size(), 16u);
    // 338 lines held after the start-up: R = 85 rows from E = 10.
    EXPECT_EQ(InkedRows(*cyan[8]).first, 10);
    EXPECT_EQ(ToHex(LastOfTag(bench.recorder, SPLTAG_CLOSE_PAGE)->bytes),
              ToHex(Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 4A 45 01 00 00 1B 00 00 00")));
}

// Empty start-up and steady colours are left out; the 720 closing passes are sent all the same,
// as blocks of 96 rows of 2 zero bytes.
TEST(Photo2100Page, EmptyPassesAreLeftOutExceptThe720Closing) {
    for (int resX : {720, 1440}) {
        Bench bench;
        bench.Setup(resX, 720, 7, 7, 64, 2);
        PagePlanes blank = FullPlanes(420, 7, 64, 2);
        for (auto& line : blank.lines) std::fill(line.begin(), line.end(), 0);
        ASSERT_EQ(bench.PrintPage(blank, OpenPagePhoto2100), 0);
        const prndecode::Result r = bench.Decode();
        ASSERT_TRUE(r.ok);
        const size_t closing = resX == 720 ? 9 : 0;  // 376 lines held: 9 closing passes
        // At 720 dpi this is 9 x 7 = 63 blocks, one per closing pass and colour. At 1440 dpi it is
        // none, so the loop below has nothing to visit.
        EXPECT_EQ(r.pages.at(0).rasters.size(), closing * 7) << resX;
        for (size_t i : r.pages[0].rasters) {
            // Two bytes is the shortest row the block routine makes; blank rows are cut down to
            // it, as the -1 case of the next test shows.
            EXPECT_EQ(r.rasters[i].bytesPerRow, 2);
            EXPECT_EQ(r.rasters[i].rows, 96);
        }
    }
}

TEST(Photo2100Block, RowsAreCutToTheUsedWidthFromTheirFirstByte) {
    Bench bench;
    bench.Setup(720, 720, 4, 4, 80, 2);  // plane line 20 bytes, pass rows 10
    // The page is opened to prepare the state the block routine works with; its header block is
    // then cleared away, as only raster blocks matter here.
    ASSERT_EQ(OpenPagePhoto2100(&bench.prn), 0);
    bench.recorder.blocks.clear();
    struct Case {
        // Index of the last inked byte in each 10-byte row, with -1 for blank rows. The used width
        // is one more: 10, 0 and 5.
        int lastByte;
        const char* header;
        int rowLength;
    };
    // Used width 10 (the whole row) gives rows of 12, whose two bytes past the row are zero, not
    // the next row's; used width 5 gives 6. Each block row starts with the row's own first byte,
    // so that the pass prints where the halftoner put its dots.
    const Case cases[] = {{9, "1B 69 02 01 02 0C 00 60 00 ", 12},
                          {-1, "1B 69 02 01 02 02 00 60 00 ", 2},
                          {4, "1B 69 02 01 02 06 00 60 00 ", 6}};
    // In all three cases the row length is the next even number above the used width: 10 gives 12,
    // 0 gives 2 and 5 gives 6. The header repeats it as a low-byte-first pair, followed by 60 00
    // for the 96 rows.
    for (const auto& c : cases) {
        std::vector<uint8_t> rows(96 * 10, 0);
        // The last used byte differs from row to row (0x40 + r) and the first is 0x11. If the two
        // extra bytes of a 12-byte row were copied straight on from the source, the 0x11 of the
        // next row would show up in them.
        for (int r = 0; r < 96; ++r) {
            if (c.lastByte >= 0)
                rows[static_cast<size_t>(r) * 10 + c.lastByte] = static_cast<uint8_t>(0x40 + r);
            if (c.lastByte >= 0) rows[static_cast<size_t>(r) * 10] = 0x11;
        }
        bench.recorder.blocks.clear();
        // The routine returns 1 and sends a block even for blank rows, so leaving out empty passes
        // is not done at this level.
        ASSERT_EQ(Photo2100_PrintMicroWeave(&bench.prn, 0x02, rows.data(), 10, 96), 1);
        ASSERT_EQ(bench.recorder.blocks.size(), 1u);
        const auto& bytes = bench.recorder.blocks[0].bytes;
        EXPECT_EQ(ToHex(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9)), c.header);
        // A carriage return ends the block. Together with the 9 header bytes it explains the
        // length size() - 10 that goes to the decoder below.
        EXPECT_EQ(bytes.back(), 0x0D);
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(prndecode::DecodeRle(bytes.data() + 9, bytes.size() - 10, 96u * c.rowLength, decoded).ok);
        for (int r = 0; r < 96; ++r) {
            const uint8_t* row = decoded.data() + static_cast<size_t>(r) * c.rowLength;
            for (int i = 0; i < c.rowLength; ++i) {
                // Within the source row every byte must come through unchanged, also those between
                // the used width and the row length; past byte 9 only zeros are accepted.
                const uint8_t want = i < 10 ? rows[static_cast<size_t>(r) * 10 + i] : 0;
                ASSERT_EQ(row[i], want) << "row " << r << " byte " << i;
            }
        }
    }
    // Colour code 0x03 is refused with -2.
    EXPECT_EQ(Photo2100_PrintMicroWeave(&bench.prn, 0x03, bench.prn.pPlanes, 10, 96), -2);
}

TEST(Photo2100Header, PacketForSheetAndRoll) {
    struct Case {
        // The roll rows, source 9, differ only in the borderless flag. Without it the cutting mode
        // 2 is turned into 1 and stored back; with it 2 is kept. The sheet row leaves the mode as
        // it was.
        int source, cutting, borderless;
        size_t packet;
        int cuttingAfter;
        const char* co;
    };
    const Case cases[] = {{1, 2, 0, 73, 2, ""},
                          {9, 2, 0, 97, 1, "00 00 01 01 00 00 00 00 |00 00 01 01 "},
                          {9, 2, 1, 97, 2, "00 00 00 01 8C 00 00 00 |00 00 00 01 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source * 10 + c.borderless);
        legacytest::Log log;
        Bench bench;
        bench.prn.logger = &log.logger;
        bench.Setup(720, 720, 7, 7, 64, 2);
        bench.prn.mediaSource = c.source;
        bench.prn.cuttingMode = c.cutting;
        bench.prn.bBorderless = c.borderless;
        bench.prn.printHeight = 1000;
        ASSERT_EQ(OpenPagePhoto2100(&bench.prn), 0);
        EXPECT_EQ(bench.prn.cuttingMode, c.cuttingAfter);
        const auto& h = bench.recorder.blocks.at(0).bytes;
        const std::string start =
            ToHex(Hex("00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A 1B 40 1B 40"));
        // The pattern is 31 bytes long: 5, then 4 + 1 + 6 + 1 for the first text line, 4 + 5 + 1
        // for the second, and 4 for the two resets.
        EXPECT_EQ(ToHex(std::vector<uint8_t>(h.begin(), h.begin() + 31)), start);
        const prndecode::Result r = bench.Decode();
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        const auto leave =
            std::find_if(r.commands.begin(), r.commands.end(),
                         [](const prndecode::Command& cmd) { return cmd.name == "leave remote"; });
        ASSERT_NE(leave, r.commands.end());
        // Leaving remote mode takes four bytes, so offset + 4 is where the packet ends. A roll
        // adds 24 bytes, 73 to 97: two CO commands of 12 bytes, each with two letters, a two-byte
        // count and eight parameters.
        EXPECT_EQ(leave->offset + 4, c.packet);
        std::string co;
        for (const auto& p : Params(r, "remote CO")) co += p.substr(0, 24) + "|";
        // The first eight bytes of each CO command (24 characters of hex text) are joined with a
        // bar; the bar after the last one is dropped here.
        if (!co.empty()) co.pop_back();
        const std::string want = c.co;
        // Compared by prefix: for a roll this covers all eight bytes of the first command and the
        // first four of the second.
        EXPECT_EQ(co.substr(0, want.size()), want);
        EXPECT_EQ(Params(r, "ESC ( D"), std::vector<std::string>{"40 38 50 28 "});
        // Only the borderless flag changes this command, not the roll. Read as a signed
        // low-byte-first number, B0 FF is -80.
        EXPECT_EQ(Params(r, "remote FP"), std::vector<std::string>{c.borderless ? "00 B0 FF " : "00 00 00 "});
    }
}

TEST(Photo2100Page, OnlyTheWovenResolutionsOpen) {
    struct Case {
        int resX, resY, result;
        const char* units;
    };
    // The last two unit bytes are the base, the first three its divisors. A0 05 is 1440, and 1440
    // / 2 = 720; at 1440 x 720 the third divisor drops to 1. For 2880 the base becomes 40 0B =
    // 2880, with 2880 / 4 = 720 for the first two.
    const Case cases[] = {{720, 720, 0, "02 02 02 A0 05 "},
                          {1440, 720, 0, "02 02 01 A0 05 "},
                          {2880, 720, 0, "04 04 01 40 0B "},
                          {720, 1440, -7, nullptr},
                          {1080, 720, -7, nullptr}};
    for (const auto& c : cases) {
        Bench bench;
        bench.Setup(c.resX, c.resY, 7, 7, 64, 2);
        EXPECT_EQ(OpenPagePhoto2100(&bench.prn), c.result) << c.resX << "x" << c.resY;
        // Refused rows have no expected units, and nothing is decoded for them.
        if (c.units) {
            const prndecode::Result r = bench.Decode();
            EXPECT_EQ(Params(r, "ESC ( U"), std::vector<std::string>{c.units});
        }
    }
}

TEST(Photo2100SetUp, ModesAndImageTypes) {
    struct Case {
        int colorMode, resX, resY, setting, result, mode, planes, blockBits;
    };
    // Settings 3 and 0 choose different modes for the same resolution, and four colours have modes
    // of their own. 720 x 360 has no mode and ends with -2, but setting 6 gives mode 51 even
    // there.
    const Case cases[] = {{7, 720, 720, 3, -1, 16, 7, 2},   {7, 1440, 720, 3, -1, 17, 7, 2},
                          {4, 720, 720, 3, -1, 18, 4, 2},   {7, 720, 720, 0, -1, 37, 7, 2},
                          {6, 2880, 720, 0, -1, 38, 7, 2},  {4, 720, 720, 0, -1, 42, 4, 2},
                          {7, 1440, 1440, 0, -1, 26, 7, 1}, {4, 720, 1440, 3, -1, 2, 4, 1},
                          {7, 720, 360, 0, -2, -1, 7, 2},   {7, 720, 360, 6, -1, 51, 7, 2}};
    for (const auto& c : cases) {
        Bench bench;
        bench.Setup(c.resX, c.resY, c.colorMode, 4, 64, 2);
        bench.prn.halftoneSetting = c.setting;
        // As in the other set-up tests, -1 is the normal outcome here: the mode has been chosen
        // and only the job open fails for lack of a library. -2 means that no mode was found, and
        // the mode field then reads -1.
        EXPECT_EQ(InitHalftonePhoto2100(&bench.prn), c.result);
        ASSERT_TRUE(bench.prn.halftone);
        EXPECT_EQ(bench.prn.halftone->halftoneMode, c.mode);
        EXPECT_EQ(bench.prn.planeCount, c.planes);
        // The block depth is held in the private state. Setup starts with 2 bits, so the 1 in the
        // rows with 1440 lines per inch is set by the call under test.
        EXPECT_EQ(LegacyIntern(&bench.prn)->bitsPerDot, c.blockBits);
    }
}

// ---------------- Stylus Photo R2400 ----------------

TEST(R2400Page, TheStartUpPageClosesIn8Passes) {
    Bench bench;
    bench.Setup(720, 720, 7, 8, 64, 2);
    // Colour mode 7 prints eight planes on this printer, so the page is made with eight. Of its
    // 702 lines, 630 are left for the closing, and the start-up uses up 72.
    ASSERT_EQ(bench.PrintPage(FullPlanes(702, 8, 64, 2), OpenPagePhoto2400), 0);
    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok);
    const prndecode::Page& page = r.pages.at(0);
    EXPECT_EQ(Moves(page),
              (std::vector<long long>{705, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11}));
    const auto cyan = FirstOfColour(r, page, 0x02);
    // Eight start-up and eight closing passes, each with cyan, so index 8 + t below is closing
    // pass t.
    ASSERT_EQ(cyan.size(), 16u);
    // 630 lines held after the start-up (as on a padded 100-line page): R = 158 .. 20 rows from
    // row 19 + 17t; every pass and colour is sent, 180 rows each.
    const int rows[8] = {158, 138, 118, 99, 79, 59, 39, 20};
    // The expected row counts follow (630 - 79t) / 4 rounded up. Each closing pass starts 17 rows
    // of 4 lines further down and comes after a feed of 11 lines, and 68 + 11 = 79. For t = 1 this
    // is 551 / 4, so 138 rows; for t = 7 it is 77 / 4, so 20.
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(InkedRows(*cyan[static_cast<size_t>(8 + t)]), std::make_pair(19 + 17 * t, rows[t])) << t;
        EXPECT_EQ(cyan[static_cast<size_t>(8 + t)]->rows, 180);
    }
    // 16 passes times 8 colours: no block is left out, including those whose rows are mostly
    // blank.
    EXPECT_EQ(page.rasters.size(), 16u * 8);
}

TEST(R2400Header, BorderlessMediaPathAndDirection) {
    struct Case {
        int resX, resY, borderless, media, source, direction;
        // The first feed of the page. At 720 lines per inch it is 705 with borders and 586
        // without, so borderless printing starts 119 lines higher.
        long long feed;
        const char* us;
        const char* mi;
        const char* pp;
        const char* mode;
        int mediaAfter;
    };
    // The third MI byte is the media number: 0C for 12, 0B for 11, 1A for 26. Media 7 is not
    // known, so no MI command is expected and the stored number becomes 255. The first digit of
    // the ESC ( m value goes with the resolution: 5, 7 and 8.
    const Case cases[] = {
        {720, 720, 1, 12, 1, 0, 586, "00 00 02 ", "00 01 0C 99 ", "00 01 FF ", "50 ", 12},
        {1440, 720, 0, 11, 9, 3, 705, "00 00 01 ", "00 01 0B 99 ", "00 03 01 ", "70 ", 11},
        {1440, 720, 0, 7, 4, 1, 705, "00 00 01 ", nullptr, "00 00 00 ", "71 ", 255},
        {1440, 1440, 0, 26, 13, 0, 1424, "00 00 01 ", "00 01 1A 99 ", "00 02 00 ", "81 ", 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.media);
        legacytest::Log log;
        Bench bench;
        bench.prn.logger = &log.logger;
        bench.Setup(c.resX, c.resY, 7, 8, 64, 2);
        bench.prn.bBorderless = c.borderless;
        bench.prn.mediaTypeID = c.media;
        bench.prn.mediaSource = c.source;
        bench.prn.printDirection = c.direction;
        // Twenty lines are enough, because only the header and the first feed are examined.
        ASSERT_EQ(bench.PrintPage(FullPlanes(20, 8, 64, 2), OpenPagePhoto2400), 0);
        const prndecode::Result r = bench.Decode();
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        EXPECT_EQ(Moves(r.pages.at(0)).at(0), c.feed);
        // The command is sent twice. Only the first one varies, with 02 as its last byte for a
        // borderless page; the second is the same in all rows.
        EXPECT_EQ(Params(r, "remote US"), (std::vector<std::string>{c.us, "00 01 00 "}));
        EXPECT_EQ(Params(r, "remote MI"), c.mi ? std::vector<std::string>{c.mi} : std::vector<std::string>{});
        EXPECT_EQ(Params(r, "remote PP"), std::vector<std::string>{c.pp});
        // The last byte is 01 for source 9 and 00 for the other sources.
        EXPECT_EQ(Params(r, "remote EX"),
                  std::vector<std::string>{c.source == 9 ? "00 00 00 00 05 01 " : "00 00 00 00 05 00 "});
        EXPECT_EQ(Params(r, "remote FP"), std::vector<std::string>{c.borderless ? "00 B0 FF " : "00 00 00 "});
        EXPECT_EQ(Params(r, "remote SN"), std::vector<std::string>{"00 "});
        EXPECT_EQ(Params(r, "ESC ( m"), std::vector<std::string>{c.mode});
        EXPECT_EQ(bench.prn.mediaTypeID, c.mediaAfter);
        // Directions above 1 are brought down to 1 and stored back: 3 becomes 1, while 0 and 1
        // stay.
        EXPECT_EQ(bench.prn.printDirection, c.direction > 1 ? 1 : c.direction);
        if (c.media == 7) {
            EXPECT_TRUE(log.HasText("Paper Media = unknown media ID; set to user defined"));
            EXPECT_TRUE(log.HasText("\tMedia path = "));
        }
        // The time stamp: the year high byte first, as the printer takes it.
        const auto ti = Params(r, "remote TI");
        ASSERT_EQ(ti.size(), 1u);
        // The expected year is worked out from the clock in UTC at run time; 2024, for instance,
        // would give "00 07 E8 ".
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char year[16];
        std::snprintf(year, sizeof year, "00 %02X %02X ", (utc.tm_year + 1900) >> 8,
                      (utc.tm_year + 1900) & 0xFF);
        // Nine characters are three bytes, the 00 and the two of the year. The rest of the stamp
        // changes from run to run and is not compared.
        EXPECT_EQ(ti[0].substr(0, 9), year);
    }
}

// The commands after the remote packet, byte for byte, at each woven resolution (A4 sheet).
TEST(R2400Header, CommandsAfterThePacket) {
    struct Case {
        int resX, resY, media;
        const char* tail;
    };
    // The length is sent here without the 2 extra lines of the older printers: 2970 x 720 / 254 =
    // 8418 is E2 20. The top margin is a signed 32-bit number: 34 FD FF FF is -716, and at 1440
    // lines per inch it doubles to -1432, 68 FA FF FF.
    const Case cases[] = {
        {720, 720, 0,
         "1B 28 47 01 00 01 1B 28 55 05 00 02 02 02 A0 05 1B 55 00 1B 28 69 01 00 00 1B 19 31 "
         "1B 28 65 02 00 00 12 1B 28 43 04 00 E2 20 00 00 1B 28 63 08 00 34 FD FF FF E3 20 00 00 "
         "1B 28 53 08 00 41 17 00 00 E3 20 00 00 1B 28 4B 02 00 00 02 1B 28 44 04 00 40 38 50 28 "
         "1B 28 6D 01 00 50"},
        {1440, 720, 11,
         "1B 28 47 01 00 01 1B 28 55 05 00 02 02 01 A0 05 1B 55 00 1B 28 69 01 00 00 1B 19 31 "
         "1B 28 65 02 00 00 12 1B 28 43 04 00 E2 20 00 00 1B 28 63 08 00 34 FD FF FF E3 20 00 00 "
         "1B 28 53 08 00 41 17 00 00 E3 20 00 00 1B 28 4B 02 00 00 02 1B 28 44 04 00 40 38 50 14 "
         "1B 28 6D 01 00 70"},
        {1440, 1440, 0,
         "1B 28 47 01 00 01 1B 28 55 05 00 01 01 01 A0 05 1B 55 00 1B 28 69 01 00 00 1B 19 31 "
         "1B 28 65 02 00 00 12 1B 28 43 04 00 C5 41 00 00 1B 28 63 08 00 68 FA FF FF C6 41 00 00 "
         "1B 28 53 08 00 82 2E 00 00 C6 41 00 00 1B 28 4B 02 00 00 02 1B 28 44 04 00 40 38 50 14 "
         "1B 28 6D 01 00 80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.resX) + "x" + std::to_string(c.resY));
        Bench bench;
        bench.Setup(c.resX, c.resY, 7, 8, 64, 2);
        bench.prn.mediaTypeID = c.media;
        bench.prn.mediaSource = 1;
        ASSERT_EQ(OpenPagePhoto2400(&bench.prn), 0);
        ASSERT_EQ(bench.recorder.blocks.size(), 1u);
        const std::vector<uint8_t>& h = bench.recorder.blocks[0].bytes;
        const std::vector<uint8_t> graphics = {0x1B, 0x28, 0x47, 0x01, 0x00, 0x01};
        // The tail is found by its first command and not by a fixed offset, so the check does not
        // depend on the length or the content of the remote packet, which includes the time stamp.
        const auto at = std::search(h.begin(), h.end(), graphics.begin(), graphics.end());
        // Without this stop a failed search would compare an empty tail.
        ASSERT_NE(at, h.end());
        EXPECT_EQ(ToHex(std::vector<uint8_t>(at, h.end())), ToHex(Hex(c.tail)));
        ASSERT_EQ(ClosePagePhoto2400(&bench.prn), 0);
    }
}

TEST(R2400Page, ResolutionsWithoutWeaveAreRefused) {
    // 720 x 720, 1440 x 720 and 1440 x 1440 are the pairs that open in the tests above; here each
    // refused pair has at least one resolution outside them.
    for (auto [x, y] : {std::pair{2880, 1440}, {360, 360}, {360, 720}, {2880, 720}}) {
        legacytest::Log log;
        Bench bench;
        bench.prn.logger = &log.logger;
        bench.Setup(x, y, 7, 8, 64, 2);
        EXPECT_EQ(OpenPagePhoto2400(&bench.prn), -7) << x << "x" << y;
        EXPECT_TRUE(
            log.Has(0, legacytest::ResolutionRefusal("OpenPagePhoto2400: Invalid resolution (" +
                                                         std::to_string(x) + " x " + std::to_string(y) + ")",
                                                     x, y, bench.prn.modelID)));
        // As on the Pro 5000, a refused page has no print routine set.
        EXPECT_EQ(bench.prn.pfnPrint, nullptr);
    }
}

TEST(R2400SetUp, ModesAndRefusedResolution) {
    struct Case {
        // Only the horizontal resolution varies; the vertical one is 720 in every row. The depth
        // drops to 1 bit at 2880 and is 2 elsewhere, also where setting 6 fixes the mode at 51.
        int resX, colorMode, setting, result, mode, planes, bits;
    };
    const Case cases[] = {{720, 7, 3, -1, 19, 8, 2},  {360, 4, 0, -1, 43, 4, 2},  {1440, 7, 3, -1, 23, 8, 2},
                          {1440, 7, 0, -1, 44, 8, 2}, {2880, 7, 0, -1, 32, 8, 1}, {2880, 6, 3, -1, 6, 8, 1},
                          {720, 7, 6, -1, 51, 8, 2},  {2880, 7, 6, -1, 51, 8, 1}};
    for (const auto& c : cases) {
        Bench bench;
        bench.Setup(c.resX, 720, c.colorMode, 4, 64, 2);
        bench.prn.halftoneSetting = c.setting;
        EXPECT_EQ(InitHalftonePhoto2400(&bench.prn), c.result);
        ASSERT_TRUE(bench.prn.halftone);
        EXPECT_EQ(bench.prn.halftone->halftoneMode, c.mode);
        EXPECT_EQ(bench.prn.halftone->bitsPerDot, c.bits);
        EXPECT_EQ(bench.prn.halftone->linearizationFlag, 1);
        // Setup passes four planes, so the eight must come from the call. Colour mode 4 keeps four
        // planes, while modes 6 and 7 both get eight.
        EXPECT_EQ(bench.prn.planeCount, c.planes);
    }
    legacytest::Log log;
    Bench bench;
    bench.prn.logger = &log.logger;
    // A horizontal resolution of 1000 has no mode, so the call returns -3 before any halftoner
    // exists, in contrast to the -1 rows above, where one is left in place.
    bench.Setup(1000, 720, 7, 4, 64, 2);
    EXPECT_EQ(InitHalftonePhoto2400(&bench.prn), -3);
    EXPECT_FALSE(bench.prn.halftone);
    EXPECT_TRUE(log.Has(
        0, legacytest::ResolutionRefusal("Invalid resolution ( 1000 x 720)", 1000, 720, bench.prn.modelID)));
}
