// The WT7900 contone class against the stand-in plug-in: its print structure, white record, job
// data and media option record, the block order, and the two bands it hands over through
// BandOut2, worked out by hand from the open-job record of each case.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backend/contone/wt7900_contone.h"
#include "backend/remote/epson_job_tag.h"
#include "contone_stub/contone_report.h"
#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

struct WtRig : WrapperRig {
    explicit WtRig(const std::string& config = std::string()) : WrapperRig(149, config) {
        echo = std::make_unique<CProWT7900>(folder.folder(), 149, -1);
        // Print quality 1 is the WT7900's 720 x 720 print mode: nothing is reduced.
        ojs.xResolution = 720;
        ojs.yResolution = 720;
        ojs.quality = 1;
        ojs.mediaTypeId = 307;
        ojs.imageWidth = 10;
        ojs.imageHeight = 100;
    }
    CProWT7900& Wt() { return *static_cast<CProWT7900*>(echo.get()); }

    // Converted line l as the mode-118 routine leaves it: C, M, Y, K for 8w pixels, then one
    // white byte per pixel. Every fifth pixel has white level 0.
    std::vector<unsigned char> Line(int l) const {
        const int padded = (ojs.imageWidth + 7) / 8 * 8;
        std::vector<unsigned char> px(static_cast<size_t>(padded) * 5, 0);
        const std::vector<unsigned char> cmyk = contonetest::TestLine(l, ojs.imageWidth);
        std::copy(cmyk.begin(), cmyk.end(), px.begin());
        for (int p = 0; p < ojs.imageWidth; ++p) px[padded * 4 + p] = White(l, p);
        return px;
    }
    static unsigned char White(int l, int p) {
        return p % 5 == 0 ? 0 : static_cast<unsigned char>(((l * 3 + p * 11) & 0xFF) | 1);
    }
    void Lines(int first, int count, std::vector<int>* results = nullptr) {
        for (int l = first; l < first + count; ++l) {
            std::vector<unsigned char> px = Line(l);
            const int r = echo->Print(px.data());
            if (results) results->push_back(r);
        }
    }
    // Under-white tables that differ per colour; entry 0 is set too, to show it is never read.
    void FillTables() {
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 256; ++v) Wt().UnderWhiteTable(k)[v] = static_cast<uint8_t>(v + 40 * k + 7);
    }
};

void ExpectFields(const contone_stub::Report& r, const std::map<std::string, long long>& want) {
    for (const auto& [key, value] : want) EXPECT_EQ(r.Int(key), value) << key;
}

TEST(ContoneWT7900, PrintStructureWhiteRecordAndFlags) {
    struct Case {
        int media, whiteOrder, source, direction;
        std::map<std::string, long long> want;
    };
    const Case cases[] = {
        // The first film with the colour under the white: format 12, flag 0x80 and 0x800.
        {511,
         1,
         9,
         1,
         {{"white.fixed0", 1},
          {"white.fixed1", 1},
          {"white.bandFormat", 12},
          {"white.fixed3", 22},
          {"white.underWhite", 1},
          {"prt.flags", 0x80000880LL},
          {"prt.mediaTypeId", 511},
          {"prt.paperSource", 530},
          {"prt.microWeave", 3}}},
        {511,
         2,
         13,
         0,
         {{"white.bandFormat", 12},
          {"white.underWhite", 0},
          {"prt.flags", 0x80000800LL},
          {"prt.paperSource", 4},
          {"prt.microWeave", 7}}},
        {-511,
         1,
         5,
         1,
         {{"white.bandFormat", 12},
          {"white.underWhite", 1},
          {"prt.flags", 0x80000880LL},
          {"prt.mediaTypeId", 511},
          {"prt.paperSource", 256}}},
        {281,
         1,
         9,
         1,
         {{"white.bandFormat", 14},
          {"white.underWhite", 0},
          {"prt.flags", 0x80000800LL},
          {"prt.mediaTypeId", 281}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "media " << c.media << " order " << c.whiteOrder);
        WtRig rig;
        rig.ojs.mediaTypeId = c.media;
        rig.ojs.whiteOrder = c.whiteOrder;
        rig.ojs.mediaSource = c.source;
        rig.ojs.printDirection = c.direction;
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        ExpectFields(r, c.want);
        ExpectFields(r, {{"prt.version", 11},
                         {"prt.inputColor", 4},
                         {"prt.familyCode", 15},
                         {"prt.familyCode2", 15},
                         {"prt.allOnes", 0xFFFF},
                         {"prt.xResolution", 720},
                         {"prt.yResolution", 720},
                         {"prt.leftMargin", 0},
                         {"prt.borderlessExtension", 0},
                         {"jobdata.version", 4}});
        EXPECT_EQ(r.Get("prt.trimInfo"), "null");
        EXPECT_EQ(r.Get("prt.whiteInfo"), "set");
        EXPECT_EQ(rig.Wt().WhiteFormat(), c.want.at("white.bandFormat"));
    }
}

TEST(ContoneWT7900, SecondFilmCarriesItsMediaNameAndAdjustment) {
    WtRig rig;
    rig.ojs.mediaTypeId = -511;
    rig.ojs.dryTime = 120;
    rig.ojs.vacuumPower = 3;
    ASSERT_EQ(rig.Open(), 0);
    const contone_stub::Report r = rig.InitJob();
    EXPECT_EQ(r.Get("jobdata.mediaName"), "C13S045151");
    EXPECT_EQ(r.Int("jobdata.mediaNameLength"), 10);
    ExpectFields(r, {{"mediaopt.Version", 3},
                     {"mediaopt.Flags", 0x52},
                     {"mediaopt.MediaAdjust", -24},
                     {"mediaopt.DryTime", 120},
                     {"mediaopt.VacuumPower", 3},
                     {"mediaopt.ColorDensity", 0}});
    EXPECT_EQ(r.Get("jobdata.jobName"), "Job A");
    EXPECT_EQ(r.Get("jobdata.options"), "null");
}

TEST(ContoneWT7900, MediaOptionRecordAndOptionList) {
    struct Case {
        int dryTime, vacuum, chart, media, whiteMode;
        bool record;
        long long flags;
    };
    const Case cases[] = {
        {0, 0, 0, 307, 0, false, 0},   {60, 0, 0, 307, 0, true, 0x50}, {1, 0, 0, 307, 0, true, 0x50},
        {0, 5, 0, 307, 3, true, 0x10}, {60, 5, 1, -511, 3, false, 0},  {0, 5, 0, -511, 0, true, 0x12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dryTime << " " << c.vacuum << " chart " << c.chart);
        WtRig rig;
        rig.ojs.dryTime = c.dryTime;
        rig.ojs.vacuumPower = c.vacuum;
        rig.ojs.chartMode = c.chart;
        rig.ojs.mediaTypeId = c.media;
        rig.ojs.whiteMode = c.whiteMode;
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        // White mode 3 points the job data at the one ink identifier 0.
        EXPECT_EQ(r.Get("jobdata.options"), c.whiteMode == 3 ? "00" : "null");
        EXPECT_EQ(r.Int("jobdata.optionCount"), c.whiteMode == 3 ? 1 : 0);
        if (c.chart) {
            // Chart mode: no names, no media name, flag 0x800000.
            EXPECT_EQ(r.Get("jobdata.jobName"), "null");
            EXPECT_EQ(r.Get("jobdata.mediaName"), "null");
            EXPECT_EQ(r.Int("prt.flags"), 0x80800800LL);
        }
        if (!c.record) {
            EXPECT_EQ(r.Get("prt.mediaOption"), "null");
            continue;
        }
        ExpectFields(r, {{"mediaopt.Flags", c.flags},
                         {"mediaopt.DryTime", c.dryTime},
                         {"mediaopt.VacuumPower", c.vacuum}});
    }
}

TEST(ContoneWT7900, PaperSizeAndPrintArea) {
    struct Case {
        int source, noMargin, top, bottom, height;
        std::map<std::string, long long> want;
    };
    // Rx = Ry = 720: Px = trunc(2100 / 254 * 720) = 5952; the area margin is 720 / 360 * 84 = 168.
    const Case cases[] = {
        // A roll job is at least five inches: 1000 lines become 3600.
        {9, 0, 0, 0, 1000, {{"prt.paperHeight", 3600}, {"prt.printAreaHeight", 3432}, {"prt.topMargin", 0}}},
        {9, 0, -30, 40, 4000, {{"prt.paperHeight", 4070}, {"prt.imageAreaHeight", 3902}}},
        {9,
         1,
         30,
         40,
         1000,
         {{"prt.paperHeight", 1000},
          {"prt.printAreaHeight", 1000},
          {"prt.printAreaWidth", 5952 - 22},
          {"prt.imageAreaWidth", 5952 - 24}}},
        // Cut sheet: Py = trunc(2970 / 254 * 720) = 8418, top margin B.
        {1,
         0,
         30,
         40,
         1000,
         {{"prt.paperHeight", 8418}, {"prt.topMargin", 40}, {"prt.printAreaWidth", 5952 - 168}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "source " << c.source << " NM " << c.noMargin << " IH " << c.height);
        WtRig rig;
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        rig.ojs.marginTop = c.top;
        rig.ojs.marginBottom = c.bottom;
        rig.ojs.marginLeft = 11;
        rig.ojs.marginRight = 13;
        rig.ojs.imageHeight = c.height;
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        EXPECT_EQ(r.Int("prt.paperWidth"), 5952);
        ExpectFields(r, c.want);
    }
}

TEST(ContoneWT7900, BlocksLeaveCancelCloseThenOpenJob) {
    for (int chart : {0, 1}) {
        SCOPED_TRACE(chart);
        WtRig rig;
        rig.ojs.chartMode = chart;
        EPSONJOBTAG tag;
        InitEpsonJobTag(tag);
        tag.chartMode = 1;
        ASSERT_EQ(rig.Open(chart ? &tag : nullptr), 0);
        ASSERT_EQ(rig.host.blocks.size(), 3u);
        EXPECT_EQ(rig.host.blocks[0].tag, SPLTAG_CANCEL);
        EXPECT_EQ(rig.host.blocks[0].bytes.size(), 57u);
        EXPECT_EQ(rig.host.blocks[1].tag, SPLTAG_CLOSE_JOB);
        EXPECT_EQ(rig.host.blocks[1].bytes.size(), chart ? 23u : 28u);
        EXPECT_EQ(rig.host.blocks[2].tag, SPLTAG_OPEN_JOB);
        const std::string& open = rig.host.blocks[2].bytes;
        if (chart) {
            // The driver job record leads the open-job block.
            ASSERT_GT(open.size(), kEpsonJobTagBytes);
            const ByteString record = EpsonJobTagBytes(tag);
            EXPECT_EQ(open.substr(0, kEpsonJobTagBytes), std::string(record.begin(), record.end()));
            EXPECT_EQ(open.find("@CSTUB InitJob"), kEpsonJobTagBytes);
        } else {
            EXPECT_EQ(open.find("@CSTUB InitJob"), 0u);
        }
        // The page's link and opening go out with its first line, not before.
        ASSERT_EQ(rig.echo->OpenPage(), 0);
        EXPECT_EQ(rig.host.blocks.size(), 3u);
        rig.Lines(0, 1);
        ASSERT_GE(rig.host.blocks.size(), 5u);
        EXPECT_EQ(rig.host.blocks[3].tag, SPLTAG_PAGE_LINK);
        EXPECT_EQ(rig.host.blocks[4].tag, SPLTAG_OPEN_PAGE);
        EXPECT_NE(rig.host.blocks[4].bytes.find("@CSTUB InitPage"), std::string::npos);
        ASSERT_EQ(rig.echo->ClosePage(), 0);
        EXPECT_EQ(rig.echo->CloseJob(), 0);
        // The plug-in's close-job bytes leave last, after the fixed close block sent at open.
        EXPECT_EQ(rig.host.blocks.back().tag, SPLTAG_CLOSE_JOB);
        EXPECT_NE(rig.host.blocks.back().bytes.find("@CSTUB DestroyJob"), std::string::npos);
        const auto pages = rig.Reports("InitPage");
        ASSERT_EQ(pages.size(), 1u);
        ExpectFields(pages[0], {{"page.version", 3},
                                {"page.colorType", 4},
                                {"page.halftoneMode", 3},
                                {"page.halftoneVersion", 220}});
    }
}

// The bands of a page as the plug-in must see them: CMYK in record 0, the white plane in record 1,
// both at the left position, every line of the image on the page below the top lines.
struct BandCase {
    const char* label;
    int media, whiteOrder, width, height, left, top;
};

void ExpectBands(const BandCase& c) {
    SCOPED_TRACE(c.label);
    WtRig rig;
    rig.ojs.mediaTypeId = c.media;
    rig.ojs.whiteOrder = c.whiteOrder;
    rig.ojs.imageWidth = c.width;
    rig.ojs.imageHeight = c.height;
    rig.ojs.imageLeft = c.left;
    rig.ojs.imageTop = c.top;
    ASSERT_EQ(rig.Open(), 0);
    rig.FillTables();
    ASSERT_EQ(rig.echo->OpenPage(), 0);
    rig.Lines(0, c.height);
    ASSERT_EQ(rig.echo->ClosePage(), 0);

    const bool underWhite = c.media == 511 || c.media == -511;
    const int padded = (c.width + 7) / 8 * 8;
    const int bandWidth = padded + std::max(c.left, 0);
    const int groups = (bandWidth + 7) / 8;
    const int stride = groups * 32;
    const int stride2 = groups * 8 * (underWhite ? 5 : 1);
    const int pageHeight = c.height + std::max(c.top, 0);
    const auto bands = rig.Reports("BandOut2");
    // One band per 64 page lines, and one more from ClosePage when the page fills its last band.
    const size_t count = static_cast<size_t>(pageHeight / 64 + 1);
    ASSERT_EQ(bands.size(), count);
    const int left = std::max(c.left, 0);
    for (size_t b = 0; b < bands.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "band " << b);
        const contone_stub::Report& r = bands[b];
        const int top = static_cast<int>(b) * 64;
        const int rows = std::min(64, pageHeight - top);
        ExpectFields(r, {{"count", 2},
                         {"rec0.version", 1},
                         {"rec1.version", 1},
                         {"rec0.bytesPerLine", stride},
                         {"rec1.bytesPerLine", stride2},
                         {"rec0.page.left", 0},
                         {"rec1.page.left", 0},
                         {"rec1.page.right", bandWidth},
                         {"rec0.band.left", 0},
                         {"rec1.band.left", 0},
                         {"rec1.band.top", 0},
                         {"rec1.band.right", bandWidth},
                         {"rec0.page.right", bandWidth},
                         {"rec0.page.top", top},
                         {"rec0.page.bottom", top + rows},
                         {"rec1.page.top", top},
                         {"rec1.page.bottom", top + rows},
                         {"rec0.band.top", 0},
                         {"rec0.band.right", bandWidth},
                         {"rec0.band.bottom", rows},
                         {"rec1.band.bottom", rows},
                         {"rec0.rows", rows},
                         {"rec1.rows", rows}});
        contonetest::ExpectedBand cmyk(64, stride);
        contonetest::ExpectedBand white(64, stride2);
        for (int row = 0; row < rows; ++row) {
            const int l = top + row - std::max(c.top, 0);  // image line, negative above the image
            if (l < 0) continue;
            cmyk.Put(row, left, contonetest::TestLine(l, c.width));
            for (int p = 0; p < c.width; ++p) {
                const unsigned char v = WtRig::White(l, p);
                if (!underWhite) {
                    white.bytes[static_cast<size_t>(row) * stride2 + left + p] = v;
                    continue;
                }
                unsigned char* out = white.bytes.data() + static_cast<size_t>(row) * stride2 + (left + p) * 5;
                // Level 0 leaves five zero bytes; any other level gets the colour of the tables.
                for (int k = 0; k < 4; ++k) out[k] = v == 0 ? 0 : static_cast<unsigned char>(v + 40 * k + 7);
                out[4] = v;
            }
        }
        EXPECT_EQ(r.Get("rec0.crc"), cmyk.Crc(rows));
        EXPECT_EQ(r.Get("rec1.crc"), white.Crc(rows));
    }
}

TEST(ContoneWT7900, BandsHoldTheImageWithItsWhite) {
    const BandCase cases[] = {
        {"white only, 1001 pixels", 307, 1, 1001, 70, 0, 0},
        {"colour under white", 511, 1, 13, 130, 0, 0},
        {"second film", -511, 2, 13, 20, 0, 0},
        // A positive left position widens both bands; the image stays whole in each.
        {"left 3, white only", 307, 1, 13, 20, 3, 0},
        {"left 5, under white", 511, 1, 16, 20, 5, 0},
        // The top lines are page lines: the image's last lines still reach the plug-in.
        {"top 70", 307, 1, 13, 100, 0, 70},
        {"top 64 and left 9, under white", 511, 1, 13, 64, 9, 64},
        {"negative positions", 307, 1, 13, 20, -4, -6},
    };
    for (const BandCase& c : cases) ExpectBands(c);
}

TEST(ContoneWT7900, WidthOf1001Pixels) {
    // w = 126: band width 1008, band stride 4032, second stride 1008 (format 14) or 5040 (12).
    for (int media : {307, 511}) {
        SCOPED_TRACE(media);
        WtRig rig;
        rig.ojs.mediaTypeId = media;
        rig.ojs.imageWidth = 1001;
        rig.ojs.imageHeight = 3;
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.echo->OpenPage(), 0);
        rig.Lines(0, 3);
        ASSERT_EQ(rig.echo->ClosePage(), 0);
        const auto bands = rig.Reports("BandOut2");
        ASSERT_EQ(bands.size(), 1u);
        ExpectFields(bands[0], {{"rec0.page.right", 1008},
                                {"rec0.bytesPerLine", 4032},
                                {"rec1.bytesPerLine", media == 511 ? 5040 : 1008}});
    }
}

// A refused band is reported and emptied: later lines go into a fresh band instead of being
// dropped behind the old one, which is not sent again.
TEST(ContoneWT7900, ARefusedBandIsReportedAndReset) {
    WtRig rig("BandOut2.result=7\n");
    rig.ojs.imageHeight = 100;
    ASSERT_EQ(rig.Open(), 0);
    ASSERT_EQ(rig.echo->OpenPage(), 0);
    std::vector<int> results;
    rig.Lines(0, 100, &results);
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], i == 63 ? 7 : 0) << "line " << i;
    // The page's last band is refused too: ClosePage says so.
    EXPECT_EQ(rig.echo->ClosePage(), 7);
    const auto bands = rig.Reports("BandOut2");
    ASSERT_EQ(bands.size(), 2u);
    contonetest::ExpectedBand second(64, 64);
    for (int row = 0; row < 36; ++row) second.Put(row, 0, contonetest::TestLine(64 + row, 10));
    EXPECT_EQ(bands[1].Int("rec0.page.top"), 64);
    EXPECT_EQ(bands[1].Get("rec0.crc"), second.Crc(36));
    EXPECT_NE(bands[1].Get("rec0.crc"), bands[0].Get("rec0.crc"));
    EXPECT_EQ(rig.echo->CloseJob(), 0);
}

// The class opens one plug-in job at a time, and none without its plug-in library.
TEST(ContoneWT7900, OpenJobRefusesASecondJobAndAMissingLibrary) {
    WtRig rig;
    EXPECT_EQ(rig.echo->OpenJob(nullptr, nullptr), -1);
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.Open(), -1);
    EXPECT_EQ(rig.Reports("InitJob").size(), 1u);
    EXPECT_TRUE(rig.echo->JobOpen());
    EXPECT_EQ(rig.echo->CloseJob(), 0);

    prntest::ContonePluginFolder empty;
    CProWT7900 bare(empty.folder(), 149, -1);
    OPENJOBSTRUCT ojs = rig.ojs;
    EXPECT_EQ(bare.OpenJob(&ojs, nullptr), -1);
    EXPECT_FALSE(bare.JobOpen());
}

// The WT7900's white band takes one byte per printed pixel of the line: a print mode that would
// thin the line is refused before the plug-in's job starts.
TEST(ContoneWT7900, HorizontalReductionIsRefusedAtOpen) {
    WtRig rig;
    rig.ojs.xResolution = 1440;
    rig.ojs.yResolution = 1440;
    rig.ojs.quality = 1;  // prints 720 x 720
    EXPECT_EQ(rig.Open(), CProWT7900::kReductionRefused);
    EXPECT_TRUE(rig.Reports("InitJob").empty());
    EXPECT_FALSE(rig.echo->JobOpen());
    EXPECT_EQ(rig.echo->OpenPage(), -42);

    // Quality 5 prints 1440 x 1440: nothing to reduce.
    WtRig full;
    full.ojs.xResolution = full.ojs.yResolution = 1440;
    full.ojs.quality = 5;
    EXPECT_EQ(full.Open(), 0);
    EXPECT_EQ(full.InitJob().Int("prt.printerXResolution"), 1440);
}

}  // namespace
