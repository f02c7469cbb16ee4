// Whole Stylus Pro 7900/9900/4900/7890/9890 and WT7900 contone jobs through the job driver: the
// fixture ticket and a two-page raster in, the host's blocks out, read back through the stand-in
// plug-in's reports. The linearization fixtures are the identity and the ink limit is off, so the
// CMYK band holds the input pixels (RGB pixels with a zero fourth byte); the WT7900's white band
// holds the mode-118 white curve of the input's white byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backend/contone/stylus_pro_contone.h"
#include "backend/remote/epson_job_tag.h"
#include "contone_job_support.h"

namespace {

using contonetest::ExpectedBand;
using contonetest::JobRun;

struct JobCase : contonetest::ContoneJob {
    JobCase() {
        model = 144;
        height = 70;
    }
    int resX = 720, resY = 720, quality = 1;
    int media = 281;
    std::string kln = "layout-4.kln";

    // RGB input: three-byte pixels with an RGB linearization.
    void RgbInput() {
        components = 3;
        kln = std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln";
        ints.push_back({"Output/Prn/Printer/InputColorMode", 3});
    }
    // The WT7900's input: the white byte after CMYK, on its film.
    void Wt7900Input() {
        components = 5;
        media = 307;
    }
};

void RunJob(const JobCase& c, JobRun& run, const std::string& stubConfig = std::string()) {
    contonetest::ContoneJob job = c;
    job.stubConfig = stubConfig;
    job.ints.insert(job.ints.begin(), {{"Output/Prn/Specific/PrintQuality", c.quality},
                                       {"Output/Prn/Media/Spec/TypeID", c.media}});
    const auto resolution = legacytest::ResolutionKeys(c.resX, c.resY);
    job.doubles.insert(job.doubles.begin(), resolution.begin(), resolution.end());
    job.strings.insert(job.strings.begin(), {"Output/Prn/Linearization/ZRUPath",
                                             c.kln.front() == '/' ? c.kln : legacytest::KlnFixture(c.kln)});
    contonetest::RunContoneJob(job, run);
}

// The CMYK bands (BandOut, or record 0 of BandOut2) of every page hold the input pixels, 64 lines
// a band, the last band cut to the image.
void ExpectCmykBands(const JobCase& c, const JobRun& run, bool bandOut2) {
    const auto bands = run.Reports(bandOut2 ? "BandOut2" : "BandOut");
    const int perPage = c.height / 64 + 1;
    ASSERT_EQ(bands.size(), static_cast<size_t>(perPage * c.pages));
    contonetest::ExpectInputBands(c, bands, 64, bandOut2 ? "rec0." : "bitmap.", bandOut2 ? "rec0." : "");
}

// ---- every model, resolution and colour mode the models offer

struct Offer {
    int model;
    int colorMode;
    int resX, resY, quality;
};
void PrintTo(const Offer& o, std::ostream* os) {
    *os << o.model << " mode " << o.colorMode << " " << o.resX << "x" << o.resY << " quality " << o.quality;
}

std::vector<Offer> Offers() {
    // The models' resolutions with the print qualities they are offered with (the capability
    // description, whose lists name positions in the quality list): CMYK models 360 x 360 with
    // 0-4 and 6, 720 x 720 with 1-6, 1440 x 1440 with 5; RGB models, whose list starts with the
    // qualities 8 (360 x 360) and 7 (360 x 720), 360 x 360 with 8, 7, 0-4 and 6, 720 x 720 with
    // 1-4 and 6, 1440 x 1440 with 5; the WT7900 360 x 360 with 1 and 4, 720 x 720 with 1, 4, 5,
    // 1440 x 1440 with 5.
    struct Res {
        int x, y;
        std::vector<int> qualities;
    };
    const std::vector<Res> cmyk = {
        {360, 360, {0, 1, 2, 3, 4, 6}}, {720, 720, {1, 2, 3, 4, 5, 6}}, {1440, 1440, {5}}};
    const std::vector<Res> rgb = {
        {360, 360, {8, 7, 0, 1, 2, 3, 4, 6}}, {720, 720, {1, 2, 3, 4, 6}}, {1440, 1440, {5}}};
    const std::vector<Res> wt = {{360, 360, {1, 4}}, {720, 720, {1, 4, 5}}, {1440, 1440, {5}}};
    std::vector<Offer> out;
    for (int model : {144, 145, 3200, 3203, 3206})
        for (const Res& r : cmyk)
            for (int q : r.qualities) out.push_back({model, 4, r.x, r.y, q});
    for (int model : {187, 188, 3202, 3205, 3208})
        for (int mode : {37, 41})
            for (const Res& r : rgb)
                for (int q : r.qualities) out.push_back({model, mode, r.x, r.y, q});
    for (const Res& r : wt)
        for (int q : r.qualities) out.push_back({149, 4, r.x, r.y, q});
    return out;
}

class StylusProContoneOffer : public ::testing::TestWithParam<Offer> {};

TEST_P(StylusProContoneOffer, PrintsTwoPagesWithTheInputInEveryBand) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const Offer o = GetParam();
    JobCase c;
    c.model = o.model;
    c.colorMode = o.colorMode;
    c.resX = o.resX;
    c.resY = o.resY;
    c.quality = o.quality;
    const bool rgb = o.colorMode != 4;
    const bool wt = o.model == 149;
    if (rgb) c.RgbInput();
    if (wt) c.Wt7900Input();
    JobRun run;
    RunJob(c, run);
    ASSERT_EQ(run.openJob, 0) << run.log;
    EXPECT_EQ(run.openPage, (std::vector<int>{0, 0}));
    EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));
    EXPECT_EQ(run.halftoneMode, wt ? 118 : rgb ? 116 : 74);
    EXPECT_EQ(run.planeCount, wt ? 5 : 4);
    EXPECT_FALSE(run.internLeft);
    const contone_stub::Report init = run.InitJob();
    // Nothing is reduced: the plug-in gets the job's resolution.
    EXPECT_EQ(init.Int("prt.xResolution"), o.resX);
    EXPECT_EQ(init.Int("prt.yResolution"), o.resY);
    EXPECT_EQ(init.Int("prt.inputColor"), rgb ? 7 : 4);
    EXPECT_EQ(init.Int("prt.familyCode"), wt ? 15 : 16);
    EXPECT_EQ(init.Get("jobdata.jobName"), "contone test page");
    ExpectCmykBands(c, run, wt);
    // The page link and opening leave with the wrapper's page opening, once per page.
    const std::vector<uint32_t> tags = run.host.Tags();
    EXPECT_EQ(std::count(tags.begin(), tags.end(), SPLTAG_PAGE_LINK), 2);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), SPLTAG_OPEN_JOB), 1);
    EXPECT_LT(std::find(tags.begin(), tags.end(), SPLTAG_OPEN_JOB) - tags.begin(),
              std::find(tags.begin(), tags.end(), SPLTAG_DATA) - tags.begin());
    EXPECT_EQ(tags.back(), SPLTAG_EOF);
    // The plug-in's close-job bytes leave too, as the last block before the end.
    EXPECT_EQ(run.Reports("DestroyJob").size(), 1u);
    ASSERT_GE(tags.size(), 2u);
    EXPECT_EQ(tags[tags.size() - 2], SPLTAG_CLOSE_JOB);
    EXPECT_NE(run.host.blocks[tags.size() - 2].bytes.find("@CSTUB DestroyJob"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Offered, StylusProContoneOffer, ::testing::ValuesIn(Offers()),
                         [](const ::testing::TestParamInfo<Offer>& p) {
                             return std::to_string(p.param.model) + "_mode" +
                                    std::to_string(p.param.colorMode) + "_" + std::to_string(p.param.resX) +
                                    "x" + std::to_string(p.param.resY) + "_q" +
                                    std::to_string(p.param.quality);
                         });

// ---- classes, page records, white

TEST(StylusProContone, PageColourTypeOfTheRgbModels) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        int model, mode, res, quality, colorType;
    };
    // 187, 188, 3208 open RGB colorimetric pages with colour type 6, except at 1440 x 1440.
    const Case cases[] = {{187, 41, 720, 4, 6},
                          {3208, 41, 720, 4, 6},
                          {188, 41, 1440, 5, 4},
                          {3202, 41, 720, 4, 4},
                          {187, 37, 720, 4, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.model << " mode " << k.mode << " " << k.res);
        JobCase c;
        c.model = k.model;
        c.colorMode = k.mode;
        c.RgbInput();
        c.resX = c.resY = k.res;
        c.quality = k.quality;
        c.pages = 1;
        JobRun run;
        RunJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        ASSERT_EQ(run.Reports("InitPage").size(), 1u);
        EXPECT_EQ(run.Reports("InitPage")[0].Int("page.colorType"), k.colorType);
        EXPECT_TRUE(run.Logged("InitHalftone: Image type = RGB"));
    }
}

TEST(StylusProContone, ImageTypesTheClassDoesNotTakeFailTheOpen) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    // Each raster has the components the class's routine reads, so that the colour mode is what
    // the open refuses.
    struct Case {
        int model, mode, components;
    };
    const Case cases[] = {{144, 6, 4}, {3206, 37, 4}, {187, 4, 3}, {149, 41, 5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.model << " mode " << k.mode);
        JobCase c;
        c.model = k.model;
        c.colorMode = k.mode;
        c.components = k.components;
        if (k.components == 3) c.ints.push_back({"Output/Prn/Printer/InputColorMode", 3});
        JobRun run;
        RunJob(c, run);
        EXPECT_EQ(run.openJob, -1);
        EXPECT_TRUE(run.Logged("InitHalftone: invalid image type (" + std::to_string(k.mode) + ")"))
            << run.log;
        EXPECT_EQ(run.halftoneMode, -1);
        EXPECT_FALSE(run.internLeft);
    }
}

// The back-end's own log lines of a two-page job, in order with their levels: job open through
// the entry, the wrapper and the halftoner, then each page through its hook (the WT7900's class
// says so first).
TEST(StylusProContone, LogLinesOfAJobInOrder) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (const int model : {144, 149}) {
        SCOPED_TRACE(model);
        JobCase c;
        c.model = model;
        if (model == 149) c.Wt7900Input();
        JobRun run;
        RunJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        std::string own;
        std::istringstream lines(run.log);
        for (std::string line; std::getline(lines, line);)
            if (line.find("ProContone") != std::string::npos ||
                line.find("STYLUSPROCONTONE") != std::string::npos ||
                line.find("CSP7900WT") != std::string::npos || line.find("InitHalftone") != std::string::npos)
                own += line + "\n";
        const std::string page =
            std::string("3000 ProContoneOpenPage\n") +
            (model == 149 ? "3000 CSP7900WT::OpenPage\n" : "3000 CSTYLUSPROCONTONE::OpenPage\n") +
            "2000 CSTYLUSPROCONTONE::OpenPage\n";
        EXPECT_EQ(own,
                  "3000 ProContoneOpenJob...\n"
                  "3000 CSTYLUSPROCONTONE::OpenJob...\n"
                  "3000 CSTYLUSPROCONTONE::OutputColorMode: CMYK\n"
                  "2000 CSTYLUSPROCONTONE::OpenJob\n" +
                      page + page);
    }
}

// A page the plug-in does not open is logged as an error with the plug-in's code.
TEST(StylusProContone, APageThePluginRefusesIsLoggedWithItsCode) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    JobCase c;
    c.pages = 1;
    JobRun run;
    RunJob(c, run, "InitPage.result=5\n");
    ASSERT_EQ(run.openJob, 0) << run.log;
    ASSERT_EQ(run.openPage.size(), 1u);
    EXPECT_NE(run.openPage[0], 0);
    EXPECT_TRUE(run.Logged("\n0 CSTYLUSPROCONTONE::OpenPage return error code 5\n")) << run.log;
    EXPECT_FALSE(run.Logged("2000 CSTYLUSPROCONTONE::OpenPage\n")) << run.log;
}

// The WT7900's white band: format 14 holds the curve's white level; format 12 (the films with the
// white printed under the colour) the colour amounts under it, then the level.
TEST(StylusProContone, WT7900WhiteBands) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        int media, order;
        int format;
    };
    const Case cases[] = {{307, 1, 14}, {511, 1, 12}, {-511, 2, 12}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "media " << k.media << " order " << k.order);
        JobCase c;
        c.model = 149;
        c.components = 5;
        c.media = k.media;
        c.pages = 1;
        c.ints = {{"Output/Prn/Specific/White/Order", k.order},
                  {"Output/Prn/Specific/White/Mode", 0},
                  {"Output/Prn/Specific/White/Level", 100}};
        c.doubles = {{"Output/WhiteColor/C", 40.0},
                     {"Output/WhiteColor/M", 0.0},
                     {"Output/WhiteColor/Y", 100.0},
                     {"Output/WhiteColor/K", 10.0}};
        JobRun run;
        RunJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        const contone_stub::Report init = run.InitJob();
        EXPECT_EQ(init.Int("white.bandFormat"), k.format);
        EXPECT_EQ(init.Int("white.underWhite"), k.format == 12 && k.order == 1 ? 1 : 0);
        EXPECT_EQ(init.Int("prt.mediaTypeId"), std::abs(k.media));

        // Level 100 counts as 0: at 720 x 720 the white curve is T[v] = trunc(v * 215 / 255 + 0.5),
        // so T[255] = 215. White colour bytes: 40 % -> 102, 0 % -> 0, 100 % -> 255, 10 % -> 26.
        auto curve = [](int v) { return static_cast<int>(std::trunc(v * 0.8431372549019608 + 0.5)); };
        const int w[4] = {102, 0, 255, 26};
        auto under = [&](int k2, int level) {
            if (w[k2] == 0 || level == 0) return 0;
            return std::min(255, static_cast<int>(curve(level) * w[k2] / 215.0 + 0.5));
        };
        const auto bands = run.Reports("BandOut2");
        ASSERT_EQ(bands.size(), 2u);
        const int padded = (c.width + 7) / 8 * 8;
        const int stride2 = padded * (k.format == 12 ? 5 : 1);
        for (const contone_stub::Report& band : bands) {
            const int b = static_cast<int>(band.Int("pageBand"));
            SCOPED_TRACE(b);
            const int rows = std::min(64, c.height - 64 * b);
            EXPECT_EQ(band.Int("rec1.bytesPerLine"), stride2);
            EXPECT_EQ(band.Int("rec1.rows"), rows);
            ExpectedBand want(64, stride2);
            for (int r = 0; r < rows; ++r)
                for (int x = 0; x < c.width; ++x) {
                    const int level = curve(contonetest::InputPixel(c, 1, x, 64 * b + r, 4));
                    unsigned char* out = want.bytes.data() + static_cast<size_t>(r) * stride2;
                    if (k.format == 14) {
                        out[x] = static_cast<unsigned char>(level);
                        continue;
                    }
                    for (int k2 = 0; k2 < 4; ++k2)
                        out[x * 5 + k2] = static_cast<unsigned char>(under(k2, level));
                    out[x * 5 + 4] = static_cast<unsigned char>(level);
                }
            EXPECT_EQ(band.Get("rec1.crc"), want.Crc(rows));
        }
        ExpectCmykBands(c, run, true);
    }
}

TEST(StylusProContone, UnderWhiteTablesFollowTheCurveToItsLastEntry) {
    // A curve ending at 215: entries 1 to 215 filled, 216 to 255 and 0 zero; a colour of 0 % stays
    // all zero. A curve that rises above its last entry is held at full colour.
    uint8_t curve[256];
    for (int v = 0; v < 256; ++v) curve[v] = static_cast<uint8_t>(std::trunc(v * 215 / 255.0 + 0.5));
    uint8_t table[256];
    BuildUnderWhiteTable(curve, 102, table);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[1], static_cast<int>(1 * 102 / 215.0 + 0.5));
    EXPECT_EQ(table[200], static_cast<int>(curve[200] * 102 / 215.0 + 0.5));
    EXPECT_EQ(table[215], static_cast<int>(curve[215] * 102 / 215.0 + 0.5));
    for (int v = 216; v < 256; ++v) EXPECT_EQ(table[v], 0) << v;
    BuildUnderWhiteTable(curve, 0, table);
    for (int v = 0; v < 256; ++v) EXPECT_EQ(table[v], 0) << v;
    curve[255] = 10;
    curve[5] = 200;
    BuildUnderWhiteTable(curve, 255, table);
    EXPECT_EQ(table[5], 255);
    EXPECT_EQ(table[11], 0);
}

// A print quality whose printer resolution is below the job's across would thin the WT7900's
// line: the job is refused at open with a message for the user.
TEST(StylusProContone, WT7900RefusesAHorizontalReduction) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    JobCase c;
    c.model = 149;
    c.Wt7900Input();
    c.resX = c.resY = 1440;
    c.quality = 1;  // prints 720 x 720
    JobRun run;
    RunJob(c, run);
    EXPECT_EQ(run.openJob, -2);
    EXPECT_TRUE(run.Reports("InitJob").empty());
    EXPECT_NE(run.errorMessage.find("cannot print at 1440 dpi across"), std::string::npos)
        << run.errorMessage;
    EXPECT_FALSE(run.internLeft);
}

TEST(StylusProContone, WT7900ReportsARefusedBandAndPrintsOn) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    JobCase c;
    c.model = 149;
    c.Wt7900Input();
    c.pages = 1;
    c.height = 130;
    JobRun run;
    RunJob(c, run, "BandOut2.result=9\n");
    ASSERT_EQ(run.openJob, 0) << run.log;
    ASSERT_EQ(run.lineResults.size(), 130u);
    EXPECT_EQ(run.lineResults[63], 9);
    EXPECT_EQ(run.lineResults[127], 9);
    EXPECT_EQ(run.lineResults[64], 0);
    EXPECT_TRUE(run.Logged("CSTYLUSPROCONTONE::Print return error code 9"));
    // Every band went out once, each with its own lines.
    ExpectCmykBands(c, run, true);
}

// ---- chart mode

const char* kChart = "ECH 1000 2000 10 5 700 1500 4";

TEST(StylusProContone, ChartModeLeadsTheOpenJobBlockWithTheJobRecord) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (int model : {144, 149, 3208}) {
        SCOPED_TRACE(model);
        JobCase c;
        c.model = model;
        if (model == 149) c.Wt7900Input();
        if (model == 3208) {
            c.colorMode = 37;
            c.RgbInput();
        }
        c.pages = 1;
        c.ints.push_back({"Job/Identification/WorkflowID", 0});
        c.descriptions = {kChart};
        JobRun run;
        RunJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_TRUE(run.Logged("CSTYLUSPROCONTONE::DecodeChartInfo chart0 = valid SpectroProofer chart"));
        EXPECT_TRUE(run.Logged("Patch Offset X x Y = 10.00 x 20.00"));
        const auto& b = run.host.blocks;
        const auto open =
            std::find_if(b.begin(), b.end(), [](const auto& x) { return x.tag == SPLTAG_OPEN_JOB; });
        ASSERT_NE(open, b.end());
        // The record: size, tag text, version 2, chart mode 1, chart 0 and the count.
        const std::string& bytes = open->bytes;
        ASSERT_GT(bytes.size(), kEpsonJobTagBytes);
        auto word = [&](size_t at) {
            return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) |
                                        static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                        static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                        static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
        };
        EXPECT_EQ(word(0), 8848);
        EXPECT_EQ(bytes.substr(4, 14), std::string("Epson_OpenJob\0", 14));
        EXPECT_EQ(word(24), 2);
        EXPECT_EQ(word(32), 1);
        EXPECT_EQ(word(36), 1000);
        EXPECT_EQ(word(1060), 2000);
        EXPECT_EQ(word(2084), 10);
        EXPECT_EQ(word(3108), 5);
        EXPECT_EQ(word(6180), 1);
        EXPECT_EQ(bytes.substr(7756, 17), "contone test page");
        EXPECT_EQ(bytes.find("@CSTUB InitJob"), kEpsonJobTagBytes);
        // Chart mode: no names to the plug-in, flag 0x800000, close block C.
        const contone_stub::Report init = run.InitJob();
        EXPECT_EQ(init.Get("jobdata.jobName"), "null");
        EXPECT_EQ(init.Int("prt.flags") & 0x800000, 0x800000);
        const auto close =
            std::find_if(b.begin(), b.end(), [](const auto& x) { return x.tag == SPLTAG_CLOSE_JOB; });
        ASSERT_NE(close, b.end());
        EXPECT_EQ(close->bytes.size(), 23u);
        ExpectCmykBands(c, run, model == 149);
    }
}

// Besides workflow ID 0, OEM 11 asks for the chart; under OEM 5 (as under 11) the job driver's
// chart-verification flag follows from the chart descriptions. A job that asks for none sends no
// record in front of the plug-in's open-job bytes and closes with block B.
TEST(StylusProContone, ChartFlagFromTheOemOnly) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (int oem : {11, 5, 0, 10, 12, 19}) {
        SCOPED_TRACE(oem);
        const bool chart = oem == 11 || oem == 5;
        JobCase c;
        c.pages = 1;
        c.oem = oem;
        c.descriptions = {kChart};
        JobRun run;
        RunJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        const auto& b = run.host.blocks;
        const auto open =
            std::find_if(b.begin(), b.end(), [](const auto& x) { return x.tag == SPLTAG_OPEN_JOB; });
        ASSERT_NE(open, b.end());
        EXPECT_EQ(open->bytes.find("@CSTUB InitJob"), chart ? kEpsonJobTagBytes : 0u);
        EXPECT_EQ(run.InitJob().Int("prt.flags") & 0x800000, chart ? 0x800000 : 0);
        const auto close =
            std::find_if(b.begin(), b.end(), [](const auto& x) { return x.tag == SPLTAG_CLOSE_JOB; });
        ASSERT_NE(close, b.end());
        EXPECT_EQ(close->bytes.size(), chart ? 23u : 28u);
    }
    // Without descriptions only the OEM ID asks: OEM 11 tries the chart and finds none.
    for (int oem : {11, 5, 12}) {
        SCOPED_TRACE(oem);
        JobCase c;
        c.pages = 1;
        c.oem = oem;
        JobRun run;
        RunJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.Logged("CSTYLUSPROCONTONE::DecodeChartInfo fails (-2)"), oem == 11) << run.log;
    }
}

TEST(StylusProContone, AChartThatCannotBeDecodedPrintsWithoutIt) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        const char* label;
        std::vector<std::string> descriptions;
        int result;
    };
    const Case cases[] = {{"no description", {}, -2},
                          {"no magic", {"XYZ 1 2 3 4 5 6 7"}, -3},
                          {"two invalid", {"ECH 1 2", "ECH"}, -4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        JobCase c;
        c.pages = 1;
        c.ints.push_back({"Job/Identification/WorkflowID", 0});
        c.descriptions = k.descriptions;
        JobRun run;
        RunJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_TRUE(run.Logged("CSTYLUSPROCONTONE::DecodeChartInfo fails (" + std::to_string(k.result) + ")"))
            << run.log;
        const auto& b = run.host.blocks;
        const auto open =
            std::find_if(b.begin(), b.end(), [](const auto& x) { return x.tag == SPLTAG_OPEN_JOB; });
        ASSERT_NE(open, b.end());
        EXPECT_EQ(open->bytes.find("@CSTUB InitJob"), 0u);  // no record in front
        EXPECT_EQ(run.InitJob().Get("jobdata.jobName"), "contone test page");
        const auto close =
            std::find_if(b.begin(), b.end(), [](const auto& x) { return x.tag == SPLTAG_CLOSE_JOB; });
        ASSERT_NE(close, b.end());
        EXPECT_EQ(close->bytes.size(), 28u);
    }
}

TEST(StylusProContone, MissingPluginFilesFailWithMinus3AndTheirNames) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    contonetest::PluginlessJob job;
    ASSERT_NO_FATAL_FAILURE(contonetest::OpenWithoutPlugins(149, job));
    EXPECT_EQ(job.openJob, -3);
    const std::vector<std::string> messages = job.ErrorMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("E_KHMA00_E0E.plugin"), std::string::npos) << messages[0];
    EXPECT_NE(job.prn->pIntern, nullptr);  // the close-job hook destroys it
    job.prn->CloseJob();
    EXPECT_EQ(job.prn->pIntern, nullptr);
}

}  // namespace
