// What the contone driver wrapper tells the stand-in plug-in: the print structure, job data and
// option record at job open, and the bands of a page (rectangles and bytes) for the band
// heights, the blank lines above the image, the reductions and the left position. Expected
// values are worked out by hand from the open-job record and the model's media table rules.
#include <gtest/gtest.h>

#include <map>

#include "backend/contone/contone_models.h"
#include "wrapper_rig.h"

namespace {

using contonetest::ExpectedBand;
using contonetest::TestLine;
using contonetest::WrapperRig;

// Checks just the keys named in want, so a field left out of the map goes untested and the report
// may hold more. EXPECT rather than ASSERT lets one run list every wrong field, and the label
// tells which case it came from.
void ExpectFields(const contone_stub::Report& r, const std::map<std::string, std::string>& want,
                  const std::string& label) {
    for (const auto& [key, value] : want) EXPECT_EQ(r.Get(key), value) << label << ": " << key;
}

// A job with margins of its own, where the paper size is built from the image and the margins
// instead of the sheet measurements. The width is rounded to a multiple of 8 after adding 7: 3 +
// 10 + 5 = 18, plus 7 is 25, and 25 / 8 * 8 = 24. The height is a plain sum.
TEST(ContoneWrapperPrintStructure, RollJobAt360x720) {
    WrapperRig rig(164, "", 59);
    // The horizontal and vertical pairs have different sums, so using the wrong pair shows: 7 + 11
    // in the width would give 28 and round up to 32, not 24. Left and right enter only as a sum
    // here, so this test would not notice those two exchanged.
    rig.ojs.marginLeft = 3;
    rig.ojs.marginRight = 5;
    rig.ojs.marginTop = 7;
    rig.ojs.marginBottom = 11;
    rig.ojs.printDirection = 0;
    // Goes through an unsigned literal because the value does not fit a positive int32_t. The same
    // 32 bits read as signed are 2147483653 - 4294967296 = -2147483643, which is the text expected
    // below.
    rig.ojs.mediaTypeId = static_cast<int32_t>(0x80000005u);
    ASSERT_EQ(rig.Open(), 0);
    const contone_stub::Report r = rig.InitJob();
    // The 10 x 20 image is far smaller than the 168 taken off each paper dimension, so the print
    // areas are expected to be negative and not clamped to zero: 38 - 168 = -130 for the height.
    ExpectFields(r,
                 {
                     {"prt.version", "10"},
                     {"prt.reserved2", "0"},
                     {"prt.inputColor", "4"},
                     {"prt.familyCode", "9"},
                     {"prt.xResolution", "360"},  // mode 1 of the 4880 rules: 360 x 720, no reduction
                     {"prt.yResolution", "720"},
                     {"prt.printerXResolution", "360"},
                     {"prt.printerYResolution", "720"},
                     {"prt.paperWidth", "24"},        // (3 + 10 + 5 + 7) / 8 * 8
                     {"prt.paperHeight", "38"},       // 20 + 7 + 11
                     {"prt.printAreaWidth", "-144"},  // 24 - 168
                     {"prt.printAreaHeight", "-130"},
                     {"prt.imageAreaWidth", "-144"},
                     {"prt.imageAreaHeight", "-130"},
                     {"prt.leftMargin", "42"},  // 360 dpi
                     {"prt.topMargin", "42"},
                     {"prt.mediaTypeId", "-2147483643"},  // top bit kept
                     {"prt.bitsPerColor", "2"},
                     {"prt.reserved68", "0"},
                     {"prt.microWeave", "5"},  // 1, and 4 for print direction 0
                     {"prt.flags", "2147483648"},
                     {"prt.reserved80", "0"},
                     {"prt.paperSource", "530"},
                     {"prt.paperSizeId", "9"},
                     {"prt.allOnes", "65535"},
                     {"prt.reserved94", "0"},
                     {"prt.reserved96", "0"},
                     {"prt.familyCode2", "9"},
                     {"prt.cutCommand", "null"},
                     {"prt.borderlessExtension", "0"},
                     {"prt.reserved112", "0"},
                     {"prt.mediaOption", "null"},
                     {"prt.jobData", "set"},
                     {"prt.trimInfo", "null"},
                     {"prt.reserved128", "0,0,0,0,0,0,0"},
                     {"prt.whiteInfo", "null"},
                     {"jobdata.version", "2"},
                     {"jobdata.options", "null"},
                     {"jobdata.optionCount", "0"},
                     {"jobdata.userName", "Ann"},
                     {"jobdata.userNameLength", "3"},
                     {"jobdata.jobName", "Job A"},
                     {"jobdata.jobNameLength", "5"},
                     {"jobdata.platform", "Mac PC                          "},
                     {"jobdata.platformLength", "32"},
                     {"jobdata.vendor", "Qor ZK Tervo 1.0                        "},
                     {"jobdata.vendorLength", "40"},
                     {"jobdata.osVersion", "OSX 10.6  "},
                     {"jobdata.osVersionLength", "10"},
                     {"jobdata.mediaName", "null"},
                     {"jobdata.reserved36", "0"},
                     {"opt.haFile", "E_KHA61S.plugin"},
                     {"opt.umwFile", "E_DUMWM3.plugin"},
                     {"opt.optionValue", "1"},  // ink set 59
                     {"opt.spoolUser", "set"},
                 },
                 "roll");
    // ExpectFields can only demand keys with values, so the absence of a key needs its own check.
    EXPECT_FALSE(r.Has("config.unknown"));
    rig.echo->CloseJob();
}

// Each case lists just the fields it is about. Between the two borderless cases the extension
// follows the horizontal resolution: 84 at 720 dpi and 42 at 360 dpi, both with 360 dpi
// vertically. The borderless flags 2147549200 are 0x80010010, which is the 0x80000000 of the
// bordered sheet with 0x10010 added.
TEST(ContoneWrapperPrintStructure, SheetsBorderlessAndMarginCases) {
    struct Case {
        const char* label;
        // The cases fill these eight ints by position, so moving or inserting a field here shifts
        // the values of every case without a compile error.
        int model, quality, xres, yres, source, noMargin, chart, paperSizeId;
        std::map<std::string, std::string> want;
    } cases[] = {
        {"borderless sheet at 720 x 360",
         164,
         2,
         720,
         360,
         19,
         1,
         0,
         163,
         {{"prt.xResolution", "720"},
          {"prt.yResolution", "360"},
          {"prt.paperWidth", "5952"},   // trunc(2100 / 254 * 720)
          {"prt.paperHeight", "4209"},  // trunc(2970 / 254 * 360)
          {"prt.printAreaWidth", "5952"},
          {"prt.printAreaHeight", "4209"},
          {"prt.imageAreaWidth", "6128"},   // (trunc(2160 / 254 * 720) + 7) / 8 * 8
          {"prt.imageAreaHeight", "4323"},  // trunc(3050 / 254 * 360 + 0.5)
          {"prt.leftMargin", "0"},
          {"prt.topMargin", "0"},
          {"prt.borderlessExtension", "84"},
          {"prt.flags", "2147549200"},
          {"prt.paperSource", "4"},
          {"prt.microWeave", "1"},
          {"prt.bitsPerColor", "2"}}},
        {"3800 sheet, no margins of its own",
         136,
         0,
         360,
         360,
         20,
         0,
         0,
         999,
         {{"prt.xResolution", "360"},
          {"prt.yResolution", "360"},
          {"prt.paperWidth", "2976"},
          {"prt.paperHeight", "4209"},
          {"prt.printAreaWidth", "2892"},
          {"prt.printAreaHeight", "4125"},  // 84 off at 360 dpi
          {"prt.leftMargin", "0"},
          {"prt.topMargin", "0"},
          {"prt.borderlessExtension", "0"},
          {"prt.flags", "2147483648"},
          {"prt.paperSource", "271"},
          {"prt.paperSizeId", "256"},
          {"prt.bitsPerColor", "1"},
          {"prt.microWeave", "0"}}},
        {"3800 borderless at 360 dpi: the 42 extension",
         136,
         0,
         360,
         360,
         7,
         1,
         0,
         163,
         {{"prt.leftMargin", "0"}, {"prt.borderlessExtension", "42"}, {"prt.paperSource", "7"}}},
        {"chart mode leaves the texts out",
         164,
         1,
         360,
         720,
         9,
         0,
         1,
         163,
         {{"jobdata.platform", "null"},
          {"jobdata.platformLength", "0"},
          {"jobdata.vendor", "null"},
          {"jobdata.vendorLength", "0"},
          {"jobdata.osVersion", "null"},
          {"jobdata.osVersionLength", "0"},
          {"jobdata.userName", "Ann"}}},
    };
    // A new rig for each case keeps the blocks and reports of one job apart from those of the
    // next.
    for (const Case& c : cases) {
        WrapperRig rig(c.model);
        rig.ojs.quality = c.quality;
        rig.ojs.xResolution = c.xres;
        rig.ojs.yResolution = c.yres;
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        rig.ojs.chartMode = c.chart;
        rig.ojs.paperSizeId = c.paperSizeId;
        // Set for all cases, so the differences between them come from the table alone. The paper
        // size is not set here and stays at the rig's 2100 x 2970 tenths of a millimetre.
        rig.ojs.mediaTypeId = 358;
        // A job that does not open has no InitJob report to compare, so the ASSERT ends the whole
        // test, including the cases still to come.
        ASSERT_EQ(rig.Open(), 0) << c.label;
        ExpectFields(rig.InitJob(), c.want, c.label);
        rig.echo->CloseJob();
    }
}

TEST(ContoneWrapperPrintStructure, QualityMovesDownOnThe3800) {
    // Every 3800 media lists at most two print modes, so qualities 1 and 2 take modes 0 and 1.
    // The 3800 rules: mode 0 360 x 360, mode 1 360 x 720, mode 2 720 x 360. The 4880 keeps its
    // quality: mode 2 is 720 x 360.
    struct Case {
        // prnX and prnY are the resolution of the chosen print mode; x and y are the job's
        // resolution divided by the reduction. The two pairs agree in each row because 720 is a
        // whole multiple of each mode's resolution.
        int model, quality;
        const char *prnX, *prnY, *x, *y;
    } cases[] = {
        {136, 2, "360", "720", "360", "720"}, {136, 1, "360", "360", "360", "360"},
        {136, 0, "360", "360", "360", "360"}, {136, 5, "360", "360", "360", "360"},  // out of range: 0
        {164, 2, "720", "360", "720", "360"},
    };
    for (const Case& c : cases) {
        WrapperRig rig(c.model);
        // The job is finer than most of the modes, so the reduction has to show. For the 3800 at
        // quality 2 the mode is 360 x 720: the reductions are 720 / 360 = 2 and 720 / 720 = 1, and
        // the plug-in is told 360 x 720.
        rig.ojs.xResolution = rig.ojs.yResolution = 720;
        rig.ojs.quality = c.quality;
        rig.ojs.mediaTypeId = 358;
        ASSERT_EQ(rig.Open(), 0);
        const auto r = rig.InitJob();
        const std::string label = std::to_string(c.model) + " q" + std::to_string(c.quality);
        EXPECT_EQ(r.Get("prt.printerXResolution"), c.prnX) << label;
        EXPECT_EQ(r.Get("prt.printerYResolution"), c.prnY) << label;
        EXPECT_EQ(r.Get("prt.xResolution"), c.x) << label;  // 720 / reduction
        EXPECT_EQ(r.Get("prt.yResolution"), c.y) << label;
        rig.echo->CloseJob();
    }
}

// The bands of one page: (band rectangle, page rectangle, bytes per line, rows, crc) per band.
struct BandSeen {
    // Rectangles are kept as "left,top,right,bottom" text, so a single comparison covers all four
    // sides and a failure prints the whole rectangle. The band rectangle starts at 0,0 for each
    // band, while the page rectangle moves down the page.
    std::string band, page;
    long long bytesPerLine, rows;
    std::string crc;
};

// Returns the bands of all pages so far, in report order. Band output may wait in the page-data
// buffer until the page closes, so the tests call this after Page or ClosePage.
std::vector<BandSeen> Bands(const WrapperRig& rig) {
    std::vector<BandSeen> out;
    for (const auto& r : rig.Reports("BandOut")) {
        // Joins the four sides of the rectangle stored under prefix k, for example band.left to
        // band.bottom, of the report being visited.
        auto rect = [&](const std::string& k) {
            return r.Get(k + ".left") + "," + r.Get(k + ".top") + "," + r.Get(k + ".right") + "," +
                   r.Get(k + ".bottom");
        };
        out.push_back(
            {rect("band"), rect("page"), r.Int("bitmap.bytesPerLine"), r.Int("rows"), r.Get("crc")});
    }
    return out;
}

// A band of test lines: lines[i] into row i at pixel `at` (-1 leaves the row zero).
ExpectedBand BandOf(const std::vector<int>& lines, int width, int stride, int at = 0) {
    // The band has as many rows as there are entries, and a row that gets no Put stays zero. That
    // is how -1 stands for a blank line. The stride is given separately because it can exceed the
    // line: 10 pixels of 4 bytes fill 40 of 64 bytes.
    ExpectedBand b(static_cast<int>(lines.size()), stride);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] >= 0) b.Put(static_cast<int>(i), at, TestLine(lines[i], width));
    return b;
}

// Consecutive test line numbers starting at first: Range(8, 8) is 8 to 15, the lines of a page's
// second 8-line band. A count of 0 gives an empty list.
std::vector<int> Range(int first, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(first + i);
    return v;
}

TEST(ContoneWrapperBands, PageHeightAgainstBandHeight) {
    // 20 lines leave a remainder, 8 + 8 + 4, and 16 lines do not, 8 + 8 + 0. Both must give three
    // bands, because closing the page makes one more band whatever is left over.
    for (int height : {20, 16}) {
        WrapperRig rig(164);  // 10 pixels: 64 bytes per line
        rig.ojs.imageHeight = height;
        ASSERT_EQ(rig.Open(), 0);
        EXPECT_EQ(rig.echo->BandHeight(), 8);
        EXPECT_EQ(rig.Page(height), 0);
        const auto bands = Bands(rig);
        // An ASSERT, since the indexing below would run past the end of the vector if a band were
        // absent.
        ASSERT_EQ(bands.size(), 3u) << height;
        EXPECT_EQ(bands[0].band, "0,0,10,8");
        EXPECT_EQ(bands[0].page, "0,0,10,8");
        // Comparing the checksum with that of a band built from the test lines shows that the
        // right lines arrived in the right rows, which the rectangles alone cannot show.
        EXPECT_EQ(bands[0].crc, BandOf(Range(0, 8), 10, 64).Crc(8));
        EXPECT_EQ(bands[1].page, "0,8,10,16");
        EXPECT_EQ(bands[1].crc, BandOf(Range(8, 8), 10, 64).Crc(8));
        if (height == 20) {
            // The last band ends at the page height; its band rectangle loses as many lines.
            EXPECT_EQ(bands[2].band, "0,0,10,4");
            EXPECT_EQ(bands[2].page, "0,16,10,20");
            EXPECT_EQ(bands[2].rows, 4);
            EXPECT_EQ(bands[2].crc, BandOf(Range(16, 4), 10, 64).Crc(4));
        } else {
            // An exact multiple still gets one more band at page close, of height 0.
            EXPECT_EQ(bands[2].band, "0,0,10,0");
            EXPECT_EQ(bands[2].page, "0,16,10,16");
            // With no rows there are no pixels to compare, so the rectangles and the row count are
            // the whole check.
            EXPECT_EQ(bands[2].rows, 0);
        }
        rig.echo->CloseJob();
    }
}

TEST(ContoneWrapperBands, SixtyFourLineBandsOfTheX900) {
    WrapperRig rig(144);
    // The open-job record is read when the job opens, so resolutions and sizes have to be set
    // before Open.
    rig.ojs.xResolution = rig.ojs.yResolution = 720;  // mode 1: 720 x 720
    // Just over one band of 64, so a full band and a remainder of 6 are both seen. Bands of 8
    // lines would give nine bands here instead of two.
    rig.ojs.imageHeight = 70;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.echo->BandHeight(), 64);
    EXPECT_EQ(rig.Page(70), 0);
    const auto bands = Bands(rig);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].band, "0,0,10,64");
    EXPECT_EQ(bands[0].crc, BandOf(Range(0, 64), 10, 64).Crc(64));
    EXPECT_EQ(bands[1].band, "0,0,10,6");
    EXPECT_EQ(bands[1].page, "0,64,10,70");
    EXPECT_EQ(bands[1].crc, BandOf(Range(64, 6), 10, 64).Crc(6));
    rig.echo->CloseJob();
}

// Ten blank lines against a band height of 8: the first eight fill a band while the page is being
// opened, and the other two become the top rows of the second band. The six image lines complete
// that one, 2 + 6 = 8, so closing the page adds an empty third band.
TEST(ContoneWrapperBands, BlankTopLinesMakeTheFirstBandAtPageOpen) {
    WrapperRig rig(164);
    rig.ojs.imageTop = 10;
    rig.ojs.imageHeight = 6;  // page height 16
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.echo->PageHeight(), 16);
    // Opening the job has already sent blocks, so the count is taken here and the check below
    // looks at the difference.
    const size_t before = rig.host.blocks.size();
    // OpenPage is called directly, not through rig.Page, so that the state can be examined before
    // the first image line is sent.
    ASSERT_EQ(rig.echo->OpenPage(), 0);
    // The open-page block went out ahead of the first band, which waits in the page data.
    ASSERT_EQ(rig.host.blocks.size(), before + 1);
    EXPECT_EQ(rig.host.blocks.back().tag, SPLTAG_OPEN_PAGE);
    ASSERT_NE(rig.echo->SpoolState(), nullptr);
    // Non-empty page data before any image line shows that the blank band was already made, while
    // the block count above shows that it has not reached the host.
    EXPECT_GT(rig.echo->SpoolState()->pageData.length(), 0u);
    rig.Lines(0, 6);
    EXPECT_EQ(rig.echo->ClosePage(), 0);
    const auto bands = Bands(rig);
    ASSERT_EQ(bands.size(), 3u);
    // A band without any Put is all zero, which is what the blank lines must look like.
    EXPECT_EQ(bands[0].crc, ExpectedBand(8, 64).Crc(8));
    EXPECT_EQ(bands[1].page, "0,8,10,16");
    EXPECT_EQ(bands[1].crc, BandOf({-1, -1, 0, 1, 2, 3, 4, 5}, 10, 64).Crc(8));
    EXPECT_EQ(bands[2].band, "0,0,10,0");
    EXPECT_EQ(bands[2].page, "0,16,10,16");
    rig.echo->CloseJob();
}

TEST(ContoneWrapperBands, VerticalReductionCountsAcrossPages) {
    WrapperRig rig(164);
    rig.ojs.xResolution = rig.ojs.yResolution = 720;
    rig.ojs.quality = 2;  // mode 2: 720 x 360, every second line
    rig.ojs.imageHeight = 6;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.echo->VerticalReduction(), 2);
    // The page height is counted in reduced lines, 6 / 2 = 3. That is below the band height of 8,
    // so each page yields a single band when it closes.
    EXPECT_EQ(rig.echo->PageHeight(), 3);
    EXPECT_EQ(rig.InitJob().Get("prt.yResolution"), "360");
    EXPECT_EQ(rig.Page(5, 0), 0);  // input lines 0 .. 4: 0, 2, 4 kept
    // The second argument is the number of the first test line. Going on from 5 gives the two
    // pages different contents, so their checksums cannot be confused.
    EXPECT_EQ(rig.Page(6, 5), 0);  // input lines 5 .. 10: the first dropped, 6, 8, 10 kept
    const auto bands = Bands(rig);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].band, "0,0,10,3");
    EXPECT_EQ(bands[0].crc, BandOf({0, 2, 4}, 10, 64).Crc(3));
    EXPECT_EQ(bands[1].band, "0,0,10,3");
    EXPECT_EQ(bands[1].crc, BandOf({6, 8, 10}, 10, 64).Crc(3));
    rig.echo->CloseJob();
}

TEST(ContoneWrapperBands, BlankTopLinesAreThinnedAndCountedByTheVerticalReduction) {
    // 720 x 360 (every second line): the top position counts lines of the job's 720 dpi, like the
    // image, so the blank lines above it go through the reduction and move its counter on, also
    // into the next page. The page height is the reduced image height plus the top position,
    // which leaves blank lines at the bottom.
    struct Case {
        const char* name;
        int top, height;
        // The outer vector has one entry per page and the inner one an entry per output row. The
        // inner length must equal the page height, since the expected rectangles are derived from
        // it.
        std::vector<std::vector<int>> pages;  // rows of each page's band: test lines, -1 blank
    };
    const Case cases[] = {
        // Blank input lines 0 .. 3: 0 and 2 kept; image lines 0 .. 5 are input lines 4 .. 9.
        {"top 4", 4, 6, {{-1, -1, 0, 2, 4, -1, -1}}},
        // Blank input lines 0 .. 2: 0 and 2 kept; image line 0 is input line 3, dropped.
        {"top 3", 3, 6, {{-1, -1, 1, 3, 5, -1}}},
        // Five input lines on page 1 (two blank): the next page's first line, blank, is dropped.
        {"top 2, two pages", 2, 3, {{-1, 0, 2}, {-1, 4, -1}}},
    };
    // Runs each case with the rig's own wrapper and with the one made by CreatePro3800Wrapper,
    // which must give the same bands.
    for (const Case& c : cases)
        for (bool modelClass : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (modelClass ? ", the model's class" : ", the base wrapper"));
            WrapperRig rig(164);
            if (modelClass) rig.echo = CreatePro3800Wrapper(164, 220, rig.folder.folder(), -1);
            ASSERT_NE(rig.echo, nullptr);
            rig.ojs.xResolution = rig.ojs.yResolution = 720;
            rig.ojs.quality = 2;
            rig.ojs.imageTop = c.top;
            rig.ojs.imageHeight = c.height;
            ASSERT_EQ(rig.Open(), 0);
            ASSERT_EQ(rig.echo->VerticalReduction(), 2);
            // Only the image height is divided by the reduction; the top position is added whole.
            // The three cases give 6 / 2 + 4 = 7, 6 / 2 + 3 = 6 and, with integer division, 3 / 2
            // + 2 = 3.
            EXPECT_EQ(rig.echo->PageHeight(), c.height / 2 + c.top);
            for (size_t p = 0; p < c.pages.size(); ++p)
                EXPECT_EQ(rig.Page(c.height, static_cast<int>(p) * c.height), 0);
            const auto bands = Bands(rig);
            ASSERT_EQ(bands.size(), c.pages.size());
            for (size_t p = 0; p < c.pages.size(); ++p) {
                const int rows = static_cast<int>(c.pages[p].size());
                // No case has more than 7 rows, which fits in one 8-line band. That band starts at
                // the top of the page, so its band and page rectangles are the same.
                const std::string rect = "0,0,10," + std::to_string(rows);
                EXPECT_EQ(bands[p].band, rect) << "page " << p + 1;
                EXPECT_EQ(bands[p].page, rect) << "page " << p + 1;
                EXPECT_EQ(bands[p].crc, BandOf(c.pages[p], 10, 64).Crc(rows)) << "page " << p + 1;
            }
            rig.echo->CloseJob();
        }
}

TEST(ContoneWrapperBands, LinesBelowThePageAreDropped) {
    // 5 is a single line too many for the page height of 4, and 30 would be enough for several
    // bands of 8. In both cases the surplus must neither add a band nor alter the rows of the one
    // expected.
    for (int lines : {5, 30}) {
        WrapperRig rig(164);
        rig.ojs.imageHeight = 4;
        ASSERT_EQ(rig.Open(), 0);
        EXPECT_EQ(rig.Page(lines), 0);
        const auto bands = Bands(rig);
        ASSERT_EQ(bands.size(), 1u) << lines;
        EXPECT_EQ(bands[0].band, "0,0,10,4");
        EXPECT_EQ(bands[0].page, "0,0,10,4");
        EXPECT_EQ(bands[0].crc, BandOf(Range(0, 4), 10, 64).Crc(4));
        rig.echo->CloseJob();
    }
}

// Nine pixels at a reduction of 2 form four whole runs, (0,1), (2,3), (4,5) and (6,7). Pixels 1,
// 3, 5 and 7 are taken, and pixel 8, without a partner, is dropped: 9 / 2 = 4.
TEST(ContoneWrapperBands, HorizontalReductionTakesTheLastPixelOfEachRun) {
    WrapperRig rig(164);
    // Only the horizontal resolution exceeds the 360 x 360 mode, so every line is kept and the
    // effect across the line is seen on its own.
    rig.ojs.xResolution = 720;
    rig.ojs.yResolution = 360;
    rig.ojs.quality = 0;  // mode 0: 360 x 360
    rig.ojs.imageWidth = 9;
    rig.ojs.imageHeight = 2;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.echo->HorizontalReduction(), 2);
    EXPECT_EQ(rig.echo->BandWidth(), 4);
    EXPECT_EQ(rig.InitJob().Get("prt.xResolution"), "360");
    EXPECT_EQ(rig.Page(2), 0);
    const auto bands = Bands(rig);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].band, "0,0,4,2");
    // The stride comes from the width rounded up to a multiple of 8 pixels: 4 becomes 8, at 4
    // bytes each 32.
    EXPECT_EQ(bands[0].bytesPerLine, 32);
    ExpectedBand want(2, 32);
    for (int row = 0; row < 2; ++row) {
        const std::vector<unsigned char> line = TestLine(row, 9);
        // Collects the 4 bytes of each chosen pixel, 16 bytes in all. The other half of the
        // 32-byte row stays zero.
        std::vector<unsigned char> taken;
        for (int p : {1, 3, 5, 7})
            for (int b = 0; b < 4; ++b) taken.push_back(line[p * 4 + b]);
        want.Put(row, 0, taken);
    }
    EXPECT_EQ(bands[0].crc, want.Crc(2));
    rig.echo->CloseJob();
}

// The left position becomes blank pixels within the band instead of an offset in its rectangle,
// which still starts at 0.
TEST(ContoneWrapperBands, LeftPositionWidensTheBand) {
    WrapperRig rig(164);
    rig.ojs.imageLeft = 3;
    rig.ojs.imageWidth = 5;
    rig.ojs.imageHeight = 2;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.Page(2), 0);
    const auto bands = Bands(rig);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].band, "0,0,8,2");  // 5 + 3 pixels
    EXPECT_EQ(bands[0].bytesPerLine, 32);
    // The last argument puts each 5-pixel line at pixel 3: 12 zero bytes, then 20 bytes of image,
    // which fill the 32-byte row exactly.
    EXPECT_EQ(bands[0].crc, BandOf({0, 1}, 5, 32, 3).Crc(2));
    rig.echo->CloseJob();
}

}  // namespace

namespace {

// Calls the two record builders directly on a print structure, without opening a job. For the
// roll, source 9, the cut record depends on noMargin and the flag on the cutting mode,
// independently of each other: mode 0 without margins still gets the record but no flag, and mode
// 1 with margins gets 0x20 but no record.
TEST(ContoneWrapperPrintStructure, CutAndTrimRecordsForTheModelClasses) {
    struct Case {
        int source, noMargin, cutting;
        bool cutRecord;
        uint32_t flagsAdded;
    } cases[] = {
        {9, 1, 2, true, 0x40},  {9, 0, 1, false, 0x20}, {9, 1, 0, true, 0},
        {9, 0, 5, false, 0x20}, {19, 1, 2, false, 0},  // off the roll: nothing
    };
    for (const Case& c : cases) {
        WrapperRig rig(164);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        rig.ojs.cuttingMode = c.cutting;
        // The braces zero the structure, so cutCommand starts as null and a non-null value
        // afterwards can only come from the call.
        tagPRTSTRUCT3_11 prt{};
        // The top bit is set beforehand to show that the call adds its bits to the flags and does
        // not overwrite them.
        prt.flags = 0x80000000u;
        rig.echo->InitCutCommand(prt, &rig.ojs);
        EXPECT_EQ(prt.flags, 0x80000000u | c.flagsAdded) << c.source << " " << c.cutting;
        ASSERT_EQ(prt.cutCommand != nullptr, c.cutRecord) << c.source << " " << c.noMargin;
        if (prt.cutCommand) {
            EXPECT_EQ(prt.cutCommand->version, 1);
            EXPECT_EQ(prt.cutCommand->command, 2);
            EXPECT_EQ(prt.cutCommand->value0, 0);
            EXPECT_EQ(prt.cutCommand->value1, 0);
        }
    }

    WrapperRig rig(164);
    tagPRTSTRUCT3_11 prt{};
    // Four different values, so that exchanging width with height, or print area with image area,
    // fails the checks below.
    prt.printAreaWidth = 100;
    prt.printAreaHeight = 200;
    prt.imageAreaWidth = 104;
    prt.imageAreaHeight = 208;
    rig.echo->InitTrimInfo(prt, false);
    ASSERT_NE(prt.trimInfo, nullptr);
    EXPECT_EQ(prt.trimInfo->version, 1);
    EXPECT_EQ(prt.trimInfo->reserved2, 0);
    EXPECT_EQ(prt.trimInfo->printAreaWidth, 100);
    EXPECT_EQ(prt.trimInfo->printAreaHeight, 200);
    EXPECT_EQ(prt.trimInfo->imageAreaWidth, 104);
    EXPECT_EQ(prt.trimInfo->imageAreaHeight, 208);
    EXPECT_EQ(prt.trimInfo->reserved20, 0);
    EXPECT_EQ(prt.trimInfo->reserved24, 0);
    // Uses the same structure again on purpose: trimInfo is non-null from the first call, so the
    // null expected here shows that passing true clears the pointer and does not just leave it
    // alone.
    rig.echo->InitTrimInfo(prt, true);
    EXPECT_EQ(prt.trimInfo, nullptr);
}

// For model 144 the exception needs both resolutions at 1440: 1440 x 720 still splits. Model 167
// splits even at 1440 x 1440, so the exception must not be applied to it, and model 164 shows a
// job that does not split at 720 x 720.
TEST(ContoneWrapperPrintStructure, PageSplitFlagOfTheJob) {
    struct Case {
        int model, xres, yres;
        bool split;
    } cases[] = {
        {144, 720, 720, true},
        {144, 1440, 1440, false},  // at exactly 1440 x 1440 the x900 plug-in does not
                                   // split
        {144, 1440, 720, true},
        {167, 1440, 1440, true},
        {164, 720, 720, false},
    };
    for (const Case& c : cases) {
        WrapperRig rig(c.model);
        rig.ojs.xResolution = c.xres;
        rig.ojs.yResolution = c.yres;
        ASSERT_EQ(rig.Open(), 0) << c.model;
        // The flag lives in the spool state, so it is read while the job is open. The pointer is
        // checked first because the next line dereferences it.
        ASSERT_NE(rig.echo->SpoolState(), nullptr);
        EXPECT_EQ(rig.echo->SpoolState()->pageSplit, c.split) << c.model << " " << c.xres << "x" << c.yres;
        rig.echo->CloseJob();
    }
}

}  // namespace
