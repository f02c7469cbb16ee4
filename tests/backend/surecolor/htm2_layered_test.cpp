// The SC-S50600 and SC-R70600 back-ends over the stand-in HTM2 and print-mode libraries: the
// layer order of white jobs, the repeat-mode calls, what every library page is given (print
// mode, page parameters, records, band bytes) and the blocks the host receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/surecolor/htm2/htm2_r70.h"
#include "backend/surecolor/htm2/htm2_s50.h"
#include "backend/surecolor/htm2_test_support.h"
#include "backend/surecolor/temp_file.h"
#include "epmc_stub.h"
#include "halftone/core/halftone.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace {

using htm2test::Block;
using htm2test::LibraryPage;
using htm2test::LibraryPages;
using htm2test::PageCalls;

// A print-mode library record of medium printModeID / 10, media type 4000.
epmcstub::Mode Mode(int32_t index, int32_t id, int32_t resX, int32_t resY, int32_t pass, int32_t white = 0,
                    int32_t kind = 0, int32_t method = 0) {
    // The medium is part of the ID: 42000 belongs to medium 4200. The white, kind and method
    // arguments decide how the medium can print white, and their zero defaults describe a medium
    // without it.
    return htm2test::PrintModeRecord(index, id, resX, resY, pass, white, 0, kind, method);
}

constexpr int kWidth = 10;  // padded to 16 pixels: 64 CMYK bytes and 16 white bytes a line
constexpr int kPlane = 16;
constexpr int kCMYKBytes = 4 * kPlane;

uint8_t CMYKByte(int page, int y, int i) {
    return static_cast<uint8_t>(1 + page * 50 + y * 3 + i);
}
// Over two pages of 70 lines the values run from 180 down to 76 and are never zero, so a white
// plane filled from here cannot be taken for an empty layer.
uint8_t WhiteByte(int page, int y, int x) {
    return static_cast<uint8_t>(200 - page * 20 - y - x);
}

// Adds known line contents to the shared fixture, so that a test can compare what the library
// received for each page and plane with what was fed in.
class LayeredTest : public htm2test::LayeredFixture {
protected:
    // The base set-up comes first; the bundles, print-mode records and ticket fields below are put
    // on top of it. White mode 0 with order 1 makes a job on medium 4000 print colour first and
    // white second.
    void SetUp() override {
        LayeredFixture::SetUp();
        for (const char* bundle : {"EPHR_KG02.plugin", "EPHR_KG05.plugin"})
            registry.Add(plugins + "HTM2/Mac/" + bundle, htm2stub::Exports());
        // Medium 4000: quality 0 at 720x720, quality 3 at 720x1440; medium 4100 prints white
        // in the same pass; medium 4200 prints white in a layer method the printer has no
        // layers for.
        modes = {Mode(1, 40000, 720, 720, 240), Mode(2, 40001, 720, 1440, 241),
                 Mode(3, 41000, 720, 720, 240, 1, 2, 2), Mode(4, 42000, 720, 720, 240, 1, 2, 3)};
        prn.jobHandle = 7;
        prn.modelID = 3213;
        prn.imageWidth = prn.printWidth = kWidth;
        // 70 lines are one full band of 64 and a rest of 6, so each page exercises both a band
        // sent when it fills and one sent at the end of the page.
        prn.imageLines = prn.printHeight = 70;
        prn.mediaTypeID = 4000;
        prn.printQuality = 0;
        prn.whiteMode = 0;
        prn.whiteOrder = 1;
    }
    // The back-end exists only while a job is open, so the pointer must be fetched again after
    // each open and not kept across a close.
    CHTM2Layered* Backend() { return static_cast<CHTM2Layered*>(prn.pIntern); }
    // A line is 80 bytes: 64 of CMYK followed by 16 of white. A part switched off stays zero,
    // which is how a test makes an empty layer.
    std::vector<unsigned char> Line(int page, int y, bool cmyk = true, bool white = true) const {
        std::vector<unsigned char> line(kCMYKBytes + kPlane, 0);
        for (int i = 0; i < kCMYKBytes && cmyk; ++i) line[i] = CMYKByte(page, y, i);
        for (int x = 0; x < kPlane && white; ++x) line[kCMYKBytes + x] = WhiteByte(page, y, x);
        return line;
    }
    // The bytes a data channel of a page should carry, lines one after the other.
    std::string Expected(int page, bool white, int lines, bool zero = false) const {
        // Zero bytes keep the length of the real data: for 70 lines that is 4480 bytes of CMYK or
        // 1120 of white.
        std::string out;
        for (int y = 0; y < lines; ++y) {
            const auto line = Line(page, y);
            if (zero)
                out.append(static_cast<std::size_t>(white ? kPlane : kCMYKBytes), '\0');
            else if (white)
                out.append(reinterpret_cast<const char*>(line.data()) + kCMYKBytes, kPlane);
            else
                out.append(reinterpret_cast<const char*>(line.data()), kCMYKBytes);
        }
        return out;
    }
    // An ASSERT in here only leaves this helper, not the calling test. The result of the close is
    // not looked at; tests that care about it call ClosePageHTM2 themselves.
    void Page(int page, bool cmyk = true, bool white = true) {
        ASSERT_EQ(OpenPageHTM2(&prn), 0) << logger.size();
        for (int y = 0; y < prn.printHeight; ++y) {
            auto line = Line(page, y, cmyk, white);
            ASSERT_TRUE(Backend()->Print(line.data())) << y;
        }
        ClosePageHTM2(&prn);
    }
    // Layer files are kept in this folder, so an empty folder after a page shows that the page
    // removed its file.
    bool TempFolderEmpty() const { return std::filesystem::is_empty(temp); }
};

// The host sees these four tags for one printer page, whether the library printed it in one pass
// or as two layers.
const std::vector<uint32_t> kOnePage = {SPLTAG_PAGE_LINK, SPLTAG_OPEN_PAGE, SPLTAG_DATA, SPLTAG_CLOSE_PAGE};

TEST_F(LayeredTest, OpenJobStartsTheJobBeforeChoosingThePrintModeAndSendsTheFolderLast) {
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(dynamic_cast<CHTM2S50*>(Backend()), nullptr);
    EXPECT_TRUE(prn.bNoOpenJobTag && prn.bNoPageLinkTag);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].tag, SPLTAG_OPEN_JOB);
    EXPECT_EQ(blocks[1].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(blocks[2].tag, SPLTAG_CANCEL);
    EXPECT_EQ(prn.planeCount, 5);
    // The job start is entered as 0 among the parameter IDs, so a single list shows which values
    // were set before it and which after.
    std::vector<int32_t> ids;
    for (const auto& e : Log())
        if (e.name == "EPHR_SetValue" || e.name == "EPHR_StartJob")
            ids.push_back(e.name == "EPHR_StartJob" ? 0 : e.ints[0]);
    // job information, the job start, then the print-mode library folder; no print mode yet
    EXPECT_EQ(ids, (std::vector<int32_t>{503, 502, 501, 500, 505, 0, 418}));
    EXPECT_EQ(Log().back().text, plugins + "HTM2/EPMCS50600");
    // Medium 4000 with quality 0 selects the 720x720 record, whose ID is 40000. The ID is known to
    // the back-end at this point but has not been given to the library.
    EXPECT_EQ(Backend()->m_nPrintModeID, 40000);
    EXPECT_TRUE(logger.Has(3000, "Print mode ID = 40000"));
    EXPECT_TRUE(logger.Has(3000, "Split-Head mode white = Off"));
    EXPECT_TRUE(logger.Has(3000, "Color mode = CMYK(4)"));
    EXPECT_TRUE(logger.Has(3000, "Print quality = Draft(0)"));
}

TEST_F(LayeredTest, NoPrintModeFailsTheJobAfterItsBlocksWentOut) {
    // None of the records belongs to medium 5000, so the search ends with -1 and the open fails.
    // The three job blocks are out by then, and the library handle must still be released.
    prn.mediaTypeID = 5000;
    EXPECT_EQ(Open(), 1);
    EXPECT_TRUE(logger.Has(3000, "Print mode ID = -1"));
    EXPECT_TRUE(logger.Has(0, "Invalid print mode ID"));
    EXPECT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(htm2stub::Stub().LiveHandles().empty());
}

// Both layer orders, both white print modes, over two pages of 70 lines (bands of 64 and 6).
TEST_F(LayeredTest, WhiteJobsPrintTheirLayersInTheTicketsOrder) {
    struct Case {
        const char* what;
        int whiteOrder;
        int quality;
        bool whiteFirst;
        int whiteMode;  // print-mode ID of the white layer
        int colorMode;  // of the job
    };
    // Orders 1 and 3 put white on top, 0 and -1 put it underneath. Quality 0 pairs the colour mode
    // 40000 with the white mode 400002, and quality 3 pairs 40001 with 400003.
    for (const Case& c : {Case{"white on colour", 1, 0, false, 400002, 40000},
                          Case{"white on colour, order 3", 3, 0, false, 400002, 40000},
                          Case{"colour on white", 0, 0, true, 400002, 40000},
                          Case{"colour on white, order unset", -1, 3, true, 400003, 40001},
                          Case{"white on colour, quality 3", 1, 3, false, 400003, 40001}}) {
        SCOPED_TRACE(c.what);
        // The loop reuses one fixture, so calls, blocks and log lines of the previous case are
        // dropped; otherwise the exact comparisons below would count them again.
        htm2stub::Stub().Reset();
        blocks.clear();
        logger.clear();
        prn.whiteOrder = c.whiteOrder;
        prn.printQuality = c.quality;
        prn.feedAfterPrint = 3;
        ASSERT_EQ(Open(), 0);
        for (int p = 1; p <= 2; ++p) Page(p);
        const auto log = Log();
        // The two layers are two library pages inside one repeat mode, with DoRepeat between them.
        // Each printer page opens and ends a repeat mode of its own.
        const std::vector<std::string> onePage = {"StartRepeatMode", "StartPage", "EndPage",      "DoRepeat",
                                                  "StartPage",       "EndPage",   "EndRepeatMode"};
        std::vector<std::string> want = onePage;
        want.insert(want.end(), onePage.begin(), onePage.end());
        EXPECT_EQ(PageCalls(log), want);
        const auto pages = LibraryPages(log);
        ASSERT_EQ(pages.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const int page = i / 2 + 1;
            // Even entries are the first layer of a page. With white first, i = 0 gives true ==
            // true, a white layer, and i = 1 gives false == true, a colour layer; with colour
            // first the results swap.
            const bool white = (i % 2 == 0) == c.whiteFirst;
            const LibraryPage& lp = pages[static_cast<std::size_t>(i)];
            EXPECT_EQ(lp.printMode, white ? c.whiteMode : c.colorMode);
            EXPECT_EQ(lp.useWhite, white);
            // Every layer goes without the feed after print, whatever the job asks.
            EXPECT_EQ(lp.feedAfterPrint, 1);
            ASSERT_EQ(lp.records.images.size(), 1u);
            EXPECT_EQ(lp.records.images[0].kind, white ? 3 : 2);
            EXPECT_EQ(lp.records.imageCodes[0], (std::vector<int32_t>{white ? 218 : 51}));
            EXPECT_EQ(lp.records.convertInks.at(0), (std::vector<int32_t>{white ? 218 : 100}));
            // A layer carries a single data channel, so no ink groups are needed; the split-head
            // pages further down have two.
            EXPECT_EQ(lp.records.base.inkGroupCount, 0);
            EXPECT_EQ(lp.bandTops, (std::vector<int>{0, 64}));
            ASSERT_EQ(lp.bitmaps.size(), 1u);
            // The first layer from the job's lines, the second replayed from the layer file.
            EXPECT_TRUE(lp.bitmaps[0] == Expected(page, white, 70));
        }
        // One printer page each: the repeat mode's start in the open-page block, no bytes at close.
        std::vector<uint32_t> tags = kOnePage;
        tags.insert(tags.end(), kOnePage.begin(), kOnePage.end());
        EXPECT_EQ(PageTags(), tags);
        for (const Block& b : blocks) {
            if (b.tag == SPLTAG_OPEN_PAGE) {
                // A position of 0 means that the block begins with the repeat-mode start; the
                // start of the first library page follows in the same block.
                EXPECT_EQ(b.bytes.find("[EPHR_StartRepeatMode"), 0u);
                EXPECT_NE(b.bytes.find("[EPHR_StartPage"), std::string::npos);
            }
            if (b.tag == SPLTAG_CLOSE_PAGE) {
                EXPECT_TRUE(b.null);
            }
        }
        // Checked before the job closes: the layer files go away with their pages and do not wait
        // for the end of the job.
        EXPECT_TRUE(TempFolderEmpty());
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

TEST_F(LayeredTest, AnEmptyWhiteLayerIsSkippedButTheRepeatModeIsEnded) {
    ASSERT_EQ(Open(), 0);
    // With order 1 the white plane is the stored layer. All its bytes are zero, so neither
    // DoRepeat nor a second library page is expected, yet the repeat mode begun for the page must
    // still be ended.
    Page(1, true, false);
    const auto log = Log();
    EXPECT_EQ(PageCalls(log),
              (std::vector<std::string>{"StartRepeatMode", "StartPage", "EndPage", "EndRepeatMode"}));
    EXPECT_EQ(PageTags(), kOnePage);
    EXPECT_TRUE(logger.Has(3000, "EndRepeatMode"));
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(LayeredTest, ColourOnWhiteReplaysTheColourEvenWhenItIsEmpty) {
    // Order 2 also prints white first, which makes colour the stored layer. Unlike an empty white
    // layer it is replayed, and the library receives 4480 zero bytes for it.
    prn.whiteOrder = 2;
    ASSERT_EQ(Open(), 0);
    Page(1, false, true);
    const auto pages = LibraryPages(Log());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].printMode, 400002);
    EXPECT_TRUE(pages[0].bitmaps.at(0) == Expected(1, true, 70));
    EXPECT_EQ(pages[1].printMode, 40000);
    EXPECT_TRUE(pages[1].bitmaps.at(0) == Expected(1, false, 70, true));
}

TEST_F(LayeredTest, WithoutWhitePrintingEveryPageIsOnePass) {
    // None of these white modes asks for layers. The lines still hold white bytes behind the CMYK
    // part, but the job's only print mode is 40000 and the ticket's feed after print goes through
    // unchanged.
    for (int whiteMode : {-1, 3, 7}) {
        SCOPED_TRACE(whiteMode);
        htm2stub::Stub().Reset();
        blocks.clear();
        prn.whiteMode = whiteMode;
        prn.feedAfterPrint = 2;
        ASSERT_EQ(Open(), 0);
        Page(1);
        Page(2);
        EXPECT_EQ(PageCalls(Log()),
                  (std::vector<std::string>{"StartPage", "EndPage", "StartPage", "EndPage"}));
        for (const LibraryPage& p : LibraryPages(Log())) {
            EXPECT_EQ(p.printMode, 40000);
            EXPECT_EQ(p.feedAfterPrint, 2);
        }
        std::vector<uint32_t> tags = kOnePage;
        tags.insert(tags.end(), kOnePage.begin(), kOnePage.end());
        EXPECT_EQ(PageTags(), tags);
        // A one-pass page ends with the library's end-page bytes in its last block, while a
        // layered page closes with a null one. This must be read before the job is closed.
        EXPECT_NE(blocks.back().bytes.find("[EPHR_EndPage"), std::string::npos);
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

// Split head: CMYK and white as two data channels of one library page.
TEST_F(LayeredTest, SplitHeadPagesCarryBothChannelsInTheOrderOfTheWhiteSetting) {
    struct Case {
        int whiteMode, whiteOrder;
        bool cmykFirst;        // data channels, images, conversions and bitmaps
        bool groupsCMYKFirst;  // ink groups
    };
    // The channel order follows the white order alone, but the ink groups put CMYK first only when
    // white mode is 0 as well: in the third case, mode -1 with order 1, the channels start with
    // CMYK and the groups with white.
    for (const Case& c : {Case{0, 1, true, true}, Case{0, 0, false, false}, Case{-1, 1, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.whiteMode << "/" << c.whiteOrder);
        htm2stub::Stub().Reset();
        prn.mediaTypeID = 4100;
        prn.whiteMode = c.whiteMode;
        prn.whiteOrder = c.whiteOrder;
        ASSERT_EQ(Open(), 0);
        // Medium 4100 prints white in the same pass, so colour mode 5 is chosen even in the case
        // where the ticket's white mode is -1.
        EXPECT_EQ(Backend()->m_nColorMode, 5);
        Page(1);
        EXPECT_EQ(PageCalls(Log()), (std::vector<std::string>{"StartPage", "EndPage"}));
        const auto pages = LibraryPages(Log());
        ASSERT_EQ(pages.size(), 1u);
        const auto& r = pages[0].records;
        ASSERT_EQ(r.images.size(), 2u);
        // There are exactly two channels, so the white index is whatever the CMYK index is not: 0
        // and 1, or 1 and 0.
        const std::size_t cmyk = c.cmykFirst ? 0 : 1, white = 1 - cmyk;
        EXPECT_EQ(r.imageCodes[cmyk], (std::vector<int32_t>{51}));
        EXPECT_EQ(r.images[cmyk].kind, 2);
        EXPECT_EQ(r.imageCodes[white], (std::vector<int32_t>{218}));
        EXPECT_EQ(r.images[white].channelCount, 1);
        EXPECT_EQ(r.convertInks[cmyk], (std::vector<int32_t>{100}));
        EXPECT_EQ(r.convertInks[white], (std::vector<int32_t>{218}));
        EXPECT_EQ(r.converts[1].index, 1);
        ASSERT_EQ(r.base.inkGroupCount, 2);
        const std::size_t colorGroup = c.groupsCMYKFirst ? 0 : 1;
        EXPECT_EQ(r.inkGroupInks[colorGroup], (std::vector<int32_t>{101}));
        EXPECT_EQ(r.inkGroupInks[1 - colorGroup], (std::vector<int32_t>{218}));
        // The channel number follows the position of the group in the list, not its ink.
        EXPECT_EQ(r.inkGroupChannels[0], (std::vector<int32_t>{0}));
        EXPECT_EQ(r.inkGroupChannels[1], (std::vector<int32_t>{1}));
        ASSERT_EQ(pages[0].bitmaps.size(), 2u);
        EXPECT_TRUE(pages[0].bitmaps[cmyk] == Expected(1, false, 70));
        EXPECT_TRUE(pages[0].bitmaps[white] == Expected(1, true, 70));
        // The white data travels as a channel of the colour page, so the page itself is not marked
        // as a white page.
        EXPECT_FALSE(pages[0].useWhite);
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

TEST_F(LayeredTest, AMediaNameWithWhiteChoosesSplitHeadOnlyWithLayerMethodTwo) {
    // Medium 4300 prints no white in the same-pass layer method, 4400 none in the other.
    modes.push_back(Mode(5, 43000, 720, 720, 240, 0, 2, 2));
    modes.push_back(Mode(6, 44000, 720, 720, 240, 0, 0, 1));
    struct Case {
        int media;
        int colorMode;
        bool splitHead;
    };
    for (const Case& c : {Case{4300, 5, true}, Case{4400, 4, false}}) {
        SCOPED_TRACE(c.media);
        htm2stub::Stub().Reset();
        prn.mediaTypeID = c.media;
        prn.mediaTypeName = "Clear White Film";
        ASSERT_EQ(Open(), 0);
        EXPECT_EQ(Backend()->m_nColorMode, c.colorMode);
        EXPECT_EQ(Backend()->m_bSplitHeadWhite, c.splitHead);
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

TEST_F(LayeredTest, AnInkCombinationWithoutLayersRefusesThePageAndEndsItsRepeatMode) {
    // The job itself opens; the refusal comes with each page. The repeat mode has been started by
    // then, so it has to be ended although no library page was begun, and two pages in a row show
    // that the calls stay paired.
    prn.mediaTypeID = 4200;  // white in layer method 3
    ASSERT_EQ(Open(), 0);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(OpenPageHTM2(&prn), -1);
        auto line = Line(p, 0);
        EXPECT_FALSE(Backend()->Print(line.data()));
        EXPECT_EQ(ClosePageHTM2(&prn), 1);
    }
    EXPECT_TRUE(logger.Has(0, "CHTM2S50::SetTempFile: Ink combination is not supported"));
    EXPECT_EQ(PageCalls(Log()), (std::vector<std::string>{"StartRepeatMode", "EndRepeatMode",
                                                          "StartRepeatMode", "EndRepeatMode"}));
    // Nothing of a page that never opened reaches the host.
    EXPECT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(TempFolderEmpty());
    EXPECT_EQ(CloseJobHTM2(&prn), 0);
}

TEST_F(LayeredTest, ALayerFileThatCannotBeMadeRefusesThePage) {
    // This folder is never created, so the layer file cannot be made there. The job still opens,
    // because the file is needed only once a page starts.
    prn.tempFolder = root.path() + "/missing";
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(OpenPageHTM2(&prn), -1);
    EXPECT_EQ(ClosePageHTM2(&prn), 1);
    EXPECT_TRUE(
        logger.Has(0, "CHTM2S50::OpenPage: the page's layers cannot be stored; the page is not printed"));
    EXPECT_EQ(PageCalls(Log()), (std::vector<std::string>{"StartRepeatMode", "EndRepeatMode"}));
    EXPECT_EQ(blocks.size(), 3u);
    EXPECT_EQ(CloseJobHTM2(&prn), 0);
}

// A refused band keeps its place on the page and is sent again; the layers stay in register.
TEST_F(LayeredTest, ARefusedBandNeitherShiftsThePageNorLeavesAnything) {
    struct Case {
        const char* what;
        int skip;   // BandOut calls let through first
        int times;  // refusals in a row
        int lost;   // lines refused with the band (at line 64)
    };
    // Each layer sends two bands, so calls 0 and 1 belong to the first layer and calls 2 and 3 to
    // the stored one. Skipping 2 therefore hits the first band of the stored layer, and skipping 3
    // hits its last.
    for (const Case& c :
         {Case{"first layer, once", 0, 1, 0}, Case{"first layer, twice", 0, 2, 1},
          Case{"stored layer, once", 2, 1, 0}, Case{"last band of the stored layer", 3, 1, 0}}) {
        SCOPED_TRACE(c.what);
        htm2stub::Stub().Reset();
        blocks.clear();
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        // The three numbers are the error code to return, the calls to let through first and the
        // calls to refuse after that.
        htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), "EPHR_BandOut", {0x09000000, c.skip, c.times});
        int refused = 0;
        for (int y = 0; y < 70; ++y) {
            auto line = Line(1, y);
            if (!Backend()->Print(line.data())) ++refused;
        }
        ClosePageHTM2(&prn);
        const auto log = Log();
        // Within each library page the band never moves up or skips a place.
        int last = 0;
        // A refused band appears in the log again with the same top, so equal tops are allowed;
        // otherwise the step must be exactly 64. Each library page starts again from 0.
        for (const auto& e : log) {
            if (e.name == "EPHR_StartPage") last = 0;
            if (e.name != "EPHR_BandOut") continue;
            const int top = e.bands.at(0).area.page.top;
            EXPECT_TRUE(top == last || top == last + 64) << top;
            last = top;
        }
        EXPECT_EQ(PageCalls(log),
                  (std::vector<std::string>{"StartRepeatMode", "StartPage", "EndPage", "DoRepeat",
                                            "StartPage", "EndPage", "EndRepeatMode"}));
        const auto pages = LibraryPages(log);
        ASSERT_EQ(pages.size(), 2u);
        if (c.lost == 0) {
            EXPECT_TRUE(pages[0].bitmaps.at(0) == Expected(1, false, 70));
            EXPECT_TRUE(pages[1].bitmaps.at(0) == Expected(1, true, 70));
        } else {
            // The refused line is missing from both layers alike.
            std::string cmyk = Expected(1, false, 70), white = Expected(1, true, 70);
            // Both layers end up with 69 lines. Had the line been dropped from the colour only,
            // the white below it would be printed one line off.
            cmyk.erase(64 * kCMYKBytes, kCMYKBytes);
            white.erase(64 * kPlane, kPlane);
            EXPECT_TRUE(pages[0].bitmaps.at(0) == cmyk);
            EXPECT_TRUE(pages[1].bitmaps.at(0) == white);
        }
        // The stored layer is sent while the page closes, after the last Print call, so its
        // refusals never show up as a failed line.
        EXPECT_EQ(refused, c.skip < 2 ? c.times : 0);
        EXPECT_EQ(PageTags(), kOnePage);
        EXPECT_TRUE(TempFolderEmpty());
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

TEST_F(LayeredTest, AOnePassPageTheLibraryRefusedIsStillClosed) {
    prn.whiteMode = -1;
    ASSERT_EQ(Open(), 0);
    // Only the first EPHR_StartPage is refused. The host has already been sent the page's opening
    // tags, so the close tag must follow even though no data did.
    htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), "EPHR_StartPage", {0x03000000, 0, 1});
    EXPECT_EQ(OpenPageHTM2(&prn), -1);
    EXPECT_TRUE(logger.Contains("CHTM2S50::HTM2OpenPage: "));
    auto line = Line(1, 0);
    EXPECT_FALSE(Backend()->Print(line.data()));
    EXPECT_EQ(ClosePageHTM2(&prn), 1);
    EXPECT_EQ(PageTags(), (std::vector<uint32_t>{SPLTAG_PAGE_LINK, SPLTAG_OPEN_PAGE, SPLTAG_CLOSE_PAGE}));
    Page(2);
    // The failed page left three tags and the good one adds four, which shows that one refused
    // page does not spoil the next.
    EXPECT_EQ(PageTags().size(), 7u);
}

TEST_F(LayeredTest, AFirstLayerTheLibraryRefusesReplaysNothingAndThePageStillEnds) {
    prn.whiteOrder = 0;  // colour on white: the colour layer would be replayed even when empty
    ASSERT_EQ(Open(), 0);
    // With the first layer refused there is nothing to repeat, so DoRepeat and the second start
    // are absent and only the repeat mode is ended. A data block still reaches the host, unlike in
    // the one-pass case.
    htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), "EPHR_StartPage", {0x03000000, 0, 1});
    EXPECT_EQ(OpenPageHTM2(&prn), -1);
    auto line = Line(1, 0);
    EXPECT_FALSE(Backend()->Print(line.data()));
    EXPECT_EQ(ClosePageHTM2(&prn), 1);
    EXPECT_EQ(PageCalls(Log()), (std::vector<std::string>{"StartRepeatMode", "StartPage", "EndRepeatMode"}));
    EXPECT_EQ(PageTags(),
              (std::vector<uint32_t>{SPLTAG_PAGE_LINK, SPLTAG_OPEN_PAGE, SPLTAG_DATA, SPLTAG_CLOSE_PAGE}));
    EXPECT_TRUE(TempFolderEmpty());
    Page(2);
    // The refused page does not count as a library page; the two found here are the layers of the
    // page printed afterwards.
    EXPECT_EQ(LibraryPages(Log()).size(), 2u);
}

TEST_F(LayeredTest, AStoredLayerTheLibraryRefusesIsSkippedAndThePageStillEnds) {
    ASSERT_EQ(Open(), 0);
    // Letting one EPHR_StartPage through spares the first layer and refuses the stored one. No
    // EndPage may follow a page that never started, but the repeat mode still has to end.
    htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), "EPHR_StartPage", {0x03000000, 1, 1});
    Page(1);
    EXPECT_EQ(PageCalls(Log()), (std::vector<std::string>{"StartRepeatMode", "StartPage", "EndPage",
                                                          "DoRepeat", "StartPage", "EndRepeatMode"}));
    EXPECT_EQ(PageTags(), kOnePage);
    EXPECT_TRUE(TempFolderEmpty());
}

// A stored layer the library does not replay, open or end leaves the page unprinted: the page's
// close answers the failure, as for the first layer.
TEST_F(LayeredTest, AStoredLayerThatDidNotPrintFailsThePage) {
    struct Case {
        const char* call;
        int skip;  // calls let through first
        int closePage;
    };
    // The empty name is the control case without a failure. EPHR_StartPage and EPHR_EndPage are
    // called once per layer, so one call is skipped to reach the stored layer; EPHR_DoRepeat runs
    // once a page and needs no skip.
    for (const Case& c : {Case{"", 0, 0}, Case{"EPHR_DoRepeat", 0, 1}, Case{"EPHR_StartPage", 1, 1},
                          Case{"EPHR_EndPage", 1, 1}}) {
        SCOPED_TRACE(c.call);
        htm2stub::Stub().Reset();
        blocks.clear();
        ASSERT_EQ(Open(), 0);
        if (*c.call != '\0') htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), c.call, {0x03000000, c.skip, 1});
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        for (int y = 0; y < prn.printHeight; ++y) {
            auto line = Line(1, y);
            // Every line is accepted in all cases, because the stored layer is not touched until
            // the page closes. The close result is therefore the only return value that can report
            // its failure.
            ASSERT_TRUE(Backend()->Print(line.data())) << y;
        }
        EXPECT_EQ(ClosePageHTM2(&prn), c.closePage);
        EXPECT_EQ(PageCalls(Log()).back(), "EndRepeatMode");
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

TEST_F(LayeredTest, ReplayedLinesAreTheLinesTheLayerFileKept) {
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OpenPageHTM2(&prn), 0);
    for (int y = 0; y < 70; ++y) {
        auto line = Line(1, y);
        ASSERT_TRUE(Backend()->Print(line.data()));
    }
    // What the layer file holds, read back before the page closes.
    ASSERT_TRUE(Backend()->m_pTempFile);
    std::string stored;
    // The lambda captures nothing, so it can be passed as a plain function pointer; the string to
    // fill travels as the context. It must outlive the playback.
    Backend()->m_pTempFile->SetCallBack(
        [](void* context, const void* line, unsigned long length) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(line), length);
            return 0;
        },
        &stored);
    ASSERT_TRUE(Backend()->m_pTempFile->PlayBackWhite());
    ClosePageHTM2(&prn);
    const auto pages = LibraryPages(Log());
    ASSERT_EQ(pages.size(), 2u);
    // Exactly 70 lines, although the file is played back again when the page closes: that second
    // playback goes to the library and not to this callback, and reading the file early has not
    // used it up.
    EXPECT_EQ(stored.size(), 70u * kPlane);
    EXPECT_TRUE(pages[1].bitmaps.at(0) == stored);
}

// ---- SC-R70600

class R70Test : public LayeredTest {
protected:
    // The base set-up fills in the S50 model and records, so both are replaced only after it has
    // run. The record of layer method 3 is left out here.
    void SetUp() override {
        LayeredTest::SetUp();
        prn.modelID = 3230;
        // Quality 0 is 8 passes at 720x720 (242), quality 3 is 12 passes at 720x1440 (241).
        modes = {Mode(1, 40000, 720, 720, 242), Mode(2, 40001, 720, 1440, 241),
                 Mode(3, 41000, 720, 720, 242, 1, 2, 2)};
    }
    // Maps parameter IDs to values for the last library page; an ID logged without a value maps to
    // 0. At least one page must have been printed, since back() on an empty list is undefined.
    std::map<int32_t, int32_t> LastValues() const {
        std::map<int32_t, int32_t> out;
        const auto pages = LibraryPages(Log());
        for (const auto& v : pages.back().values) out[v[0]] = v.size() > 1 ? v[1] : 0;
        return out;
    }
};

TEST_F(R70Test, HeaterLimitsOfThisPrinter) {
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(dynamic_cast<CHTM2R70*>(Backend()), nullptr);
    const int lo[] = {35, 40, 60}, hi[] = {50, 55, 120};
    for (int h = 0; h < 3; ++h) {
        EXPECT_EQ(Backend()->GetMinHeater(static_cast<eSCHEATER>(h)), lo[h]);
        EXPECT_EQ(Backend()->GetMaxHeater(static_cast<eSCHEATER>(h)), hi[h]);
    }
    prn.whiteMode = -1;
    // Each value tests one side of the limits: 30 is raised to the minimum of 35, 45 lies within
    // 40 to 55 and stays, and 150 is cut to the maximum of 120.
    prn.heaterCelsius = {30.0, 45.0, 150.0};
    ASSERT_EQ(CloseJobHTM2(&prn), 0);
    ASSERT_EQ(Open(), 0);
    Page(1);
    // Indexing this map adds a 0 entry for an ID that was not sent, so tests for absence have to
    // use count() instead.
    auto v = LastValues();
    EXPECT_EQ(v[711], 35);
    EXPECT_EQ(v[712], 45);
    EXPECT_EQ(v[713], 120);
}

TEST_F(R70Test, SeventeenPageSettingsInTheirOrderAndNoBlower) {
    prn.whiteMode = -1;
    prn.printDirection = 0;
    prn.dotSize = 2;
    prn.feedAfterPrint = 2;
    prn.carriageMovement = 1;
    prn.heaterCelsius = {45.0, 50.0, 100.0};
    prn.vacuumPower = 20;
    prn.dryTime = 1;
    prn.paperFeedAdjustTicket = 1.005;
    prn.paperFeedSpeed = 2;
    prn.rollPaperTensionCheck = 3;
    prn.rollPaperTension = 130;
    prn.mediaJamDetection = 4;
    prn.mediaTopMargin = 9;
    prn.mediaBottomMargin = 3;
    prn.cuttingMode = 1;
    ASSERT_EQ(Open(), 0);
    Page(1);
    std::vector<int32_t> ids;
    const auto pages = LibraryPages(Log());
    for (const auto& v : pages.at(0).values) ids.push_back(v[0]);
    // The list has 18 entries: the print mode, 102, comes first and the seventeen settings follow,
    // with the cut, 403, at the end.
    EXPECT_EQ(ids, (std::vector<int32_t>{102, 306, 419, 716, 715, 711, 712, 713, 706, 701, 705, 717, 718, 710,
                                         720, 707, 719, 403}));
    EXPECT_TRUE(logger.Has(3000, "Auto cut = On"));
    EXPECT_EQ(LastValues()[403], 1);
}

TEST_F(R70Test, SaveMediaAndBottomMarginExcludeEachOtherAndOddCutsAreOff) {
    struct Case {
        int saveMedia, cut;
        int32_t sent, notSent, cutValue;
    };
    // With save media on, 411 is sent and the bottom margin, 719, is left out although the ticket
    // sets it to 2; with it off the reverse holds. The cut values 2, -1 and 0 are all sent as 0.
    for (const Case& c : {Case{1, 2, 411, 719, 0}, Case{0, -1, 719, 411, 0}, Case{0, 0, 719, 411, 0}}) {
        SCOPED_TRACE(c.cut);
        htm2stub::Stub().Reset();
        logger.clear();
        prn.whiteMode = -1;
        prn.saveMedia = c.saveMedia;
        prn.mediaBottomMargin = 2;
        prn.cuttingMode = c.cut;
        ASSERT_EQ(Open(), 0);
        Page(1);
        auto v = LastValues();
        EXPECT_EQ(v.count(c.sent), 1u);
        EXPECT_EQ(v.count(c.notSent), 0u);
        EXPECT_EQ(v[403], c.cutValue);
        EXPECT_EQ(v.count(714), 0u);
        EXPECT_TRUE(logger.Has(3000, "Auto cut = Off"));
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

TEST_F(R70Test, AFailingAutoCutIsLoggedAndThePagePrints) {
    prn.whiteMode = -1;
    ASSERT_EQ(Open(), 0);
    // Six EPHR_SetValue calls pass and the seventh, which is the auto cut for this ticket, fails.
    // The count depends on the settings the ticket sends, so one more or one less before the cut
    // would make another call fail.
    htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), "EPHR_SetValue", {0x04000000, 6, 1});
    Page(1);
    EXPECT_TRUE(logger.Has(3000, "Error setting auto cut 4000000"));
    EXPECT_EQ(PageTags(), kOnePage);
}

TEST_F(R70Test, Model3230PrintsWhiteLayersAsTheS50Does) {
    prn.printQuality = 3;
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(prn.planeCount, 5);
    // This printer's print-mode library folder differs from the S50's, which is "HTM2/EPMCS50600".
    EXPECT_EQ(Log().back().text, plugins + "HTM2/EPMC");
    EXPECT_TRUE(logger.Has(3000, "Print quality = 12 Pass/720x1440 dpi(3)"));
    Page(1);
    Page(2);
    const auto pages = LibraryPages(Log());
    ASSERT_EQ(pages.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // White order 1 still applies, so odd entries are the white layers. Quality 3 gives the
        // same pair of modes as on the S50, 40001 and 400003.
        EXPECT_EQ(pages[static_cast<std::size_t>(i)].printMode, i % 2 ? 400003 : 40001);
        EXPECT_TRUE(pages[static_cast<std::size_t>(i)].bitmaps.at(0) == Expected(i / 2 + 1, i % 2 == 1, 70));
    }
    EXPECT_TRUE(logger.Has(3000, "CHTM2R70::OpenLayer"));
}

// Model 3231 has no white ink: four planes, never a layer, never a white channel.
TEST_F(R70Test, Model3231NeverGoesBeyondFourPlanes) {
    prn.modelID = 3231;
    struct Case {
        int media;
        const char* name;
    };
    for (const Case& c :
         {Case{4000, ""}, Case{4000, "White Film"}, Case{204100, ""}, Case{204100, "White"}}) {
        SCOPED_TRACE(testing::Message() << c.media << " " << c.name);
        htm2stub::Stub().Reset();
        blocks.clear();
        // White mode 0 asks for layers and two of the cases have "White" in the media name, but
        // the model outweighs both and the page stays a single pass with one image.
        prn.whiteMode = 0;
        prn.mediaTypeID = c.media;
        prn.mediaTypeName = c.name;
        ASSERT_EQ(Open(), 0);
        EXPECT_EQ(prn.planeCount, 4);
        EXPECT_EQ(Backend()->m_nColorMode, 4);
        EXPECT_FALSE(Backend()->m_bPrintWhite);
        // Lines of the CMYK part alone: nothing behind it is read.
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        for (int y = 0; y < 70; ++y) {
            // The buffer ends with the CMYK part, so a back-end that still expected a white plane
            // would read past the end of the vector.
            std::vector<unsigned char> line(kCMYKBytes);
            const auto full = Line(1, y);
            std::copy(full.begin(), full.begin() + kCMYKBytes, line.begin());
            ASSERT_TRUE(Backend()->Print(line.data()));
        }
        EXPECT_EQ(ClosePageHTM2(&prn), 0);
        EXPECT_EQ(PageCalls(Log()), (std::vector<std::string>{"StartPage", "EndPage"}));
        const auto pages = LibraryPages(Log());
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].records.images.size(), 1u);
        EXPECT_TRUE(pages[0].bitmaps.at(0) == Expected(1, false, 70));
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

// Codes outside the known range return a fixed "unknown" text. The two quality functions read the
// same number differently: 4 is "High Quality" in one and "16 Pass/720x1440 dpi" in the other.
TEST(HTM2LayeredNames, ColourModesAndQualities) {
    EXPECT_EQ(strColorMode(5), "CMYK+White (Split-Head)");
    EXPECT_EQ(strColorMode(8), "White");
    EXPECT_EQ(strColorMode(9), "unknown color mode");
    EXPECT_EQ(strQuality(4), "High Quality");
    EXPECT_EQ(strQuality(5), "unknown print quality");
    EXPECT_EQ(strRQuality(0), "8 Pass/720x720 dpi (Speed)");
    EXPECT_EQ(strRQuality(4), "16 Pass/720x1440 dpi");
    EXPECT_EQ(strRQuality(5), "unknown print quality");
}

}  // namespace
