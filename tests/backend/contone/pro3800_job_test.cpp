// Whole Pro3800-family contone jobs through the job driver: a fixture ticket and a two-page raster
// in, the host's blocks out, read back through the stand-in plug-in's reports. The linearization
// fixture's tables are the identity, so with no ink limit every band holds the input pixels
// (RGB pixels with a zero fourth byte).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "contone_job_support.h"

namespace {

using contonetest::JobRun;

struct JobCase : contonetest::ContoneJob {
    explicit JobCase(int m, int mode = 4, int comps = 4, int setting = 7) : halftoneSetting(setting) {
        model = m;
        colorMode = mode;
        components = comps;
    }
    int halftoneSetting = 7;
};

void RunJob(const JobCase& c, JobRun& run) {
    contonetest::ContoneJob job = c;
    job.ints.insert(job.ints.begin(), {"Output/Prn/ZRU/HalftoneMode", c.halftoneSetting});
    contonetest::RunContoneJob(job, run);
}

// The bands of every page hold the input pixels, bandHeight lines a band, the last band cut to
// the image.
void ExpectExactBands(const JobCase& c, const JobRun& run, int bandHeight = 8) {
    const auto bands = run.Reports("BandOut");
    const int perPage = (c.height + bandHeight - 1) / bandHeight;
    ASSERT_EQ(bands.size(), static_cast<size_t>(perPage * c.pages));
    contonetest::ExpectInputBands(c, bands, bandHeight, "bitmap.", "");
}

void ExpectFields(const contone_stub::Report& r, const std::map<std::string, std::string>& want) {
    for (const auto& [key, value] : want) EXPECT_EQ(r.Get(key), value) << key;
}

std::string U(uint32_t v) {
    return std::to_string(v);
}

TEST(Pro3800Job, EveryModelPrintsTwoPagesWithItsPrintStructure) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        int model;
        int colorMode;
        std::map<std::string, std::string> prt;
        std::map<std::string, std::string> page;
    };
    // Roll paper (source 9), borderless off, ink type 59, dry time 2 minutes, colour density 0.
    const Case cases[] = {
        {190,
         4,
         {{"prt.version", "8"},
          {"prt.inputColor", "7"},
          {"prt.familyCode", "9"},
          {"prt.flags", U(0x80000811u)},
          {"prt.paperSource", "256"},
          {"jobdata.version", "2"},
          {"opt.optionValue", "1"},
          {"prt.mediaOption", "null"}},
         {{"page.colorType", "4"}, {"page.halftoneMode", "3"}, {"page.halftoneVersion", "220"}}},
        {200,
         4,
         {{"prt.version", "8"},
          {"prt.inputColor", "7"},
          {"prt.flags", U(0x80000811u)},
          {"prt.paperSource", "256"},
          {"mediaopt.Flags", "1"},
          {"mediaopt.ColorDensity", "1024"}},
         {{"page.colorType", "4"}, {"page.halftoneMode", "3"}, {"page.halftoneVersion", "220"}}},
        {164,
         4,
         {{"prt.version", "8"},
          {"prt.inputColor", "4"},
          {"prt.familyCode", "9"},
          {"prt.flags", U(0x80000800u)},
          {"prt.paperSource", "530"},
          {"jobdata.version", "3"},
          {"jobdata.options", "0b"},
          {"opt.optionValue", "0"},
          {"mediaopt.Flags", "64"},
          {"mediaopt.DryTime", "120"}},
         {{"page.colorType", "4"}, {"page.halftoneMode", "1"}, {"page.halftoneVersion", "180"}}},
        {165,
         4,
         {{"prt.inputColor", "4"},
          {"prt.familyCode", "9"},
          {"prt.flags", U(0x80000800u)},
          {"prt.paperSource", "530"},
          {"prt.borderlessExtension", "84"},
          {"jobdata.options", "0b"},
          {"mediaopt.DryTime", "120"}},
         {{"page.halftoneMode", "1"}, {"page.halftoneVersion", "180"}}},
        {168, 4, {{"prt.familyCode", "1"}, {"jobdata.options", "0b"}}, {{"page.halftoneMode", "1"}}},
        {136,
         4,
         {{"prt.version", "8"},
          {"prt.inputColor", "4"},
          {"prt.flags", U(0x80000010u)},
          {"prt.paperSource", "7"},
          {"prt.topMargin", "84"},
          {"prt.mediaOption", "null"}},
         {{"page.halftoneVersion", "180"}}},
        {183,
         4,
         {{"prt.inputColor", "7"}, {"prt.flags", U(0x80000010u)}, {"mediaopt.ColorDensity", "1024"}},
         {{"page.halftoneVersion", "220"}}},
        {192, 4, {{"prt.inputColor", "4"}, {"prt.paperSource", "7"}}, {{"page.halftoneVersion", "180"}}},
        {193, 4, {{"prt.inputColor", "7"}, {"mediaopt.Flags", "1"}}, {{"page.halftoneVersion", "220"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        JobCase job{c.model, c.colorMode};
        JobRun run;
        RunJob(job, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.openPage, (std::vector<int>{0, 0}));
        EXPECT_EQ(run.halftoneMode, 74);
        EXPECT_FALSE(run.internLeft);
        const contone_stub::Report init = run.InitJob();
        EXPECT_EQ(init.Get("prt.xResolution"), "720");
        EXPECT_EQ(init.Get("prt.yResolution"), "720");
        EXPECT_EQ(init.Get("jobdata.jobName"), "contone test page");
        ExpectFields(init, c.prt);
        const auto pages = run.Reports("InitPage");
        ASSERT_EQ(pages.size(), 2u);
        for (const contone_stub::Report& p : pages) ExpectFields(p, c.page);
        ExpectExactBands(job, run);
        EXPECT_EQ(run.Reports("DestroyJob").size(), 1u);
    }
}

// The 11880 and 7700/9700 classes: 64-line bands; the 11880's job set-up leaves once, ahead of
// all page data, and every page's plug-in opening reaches the host.
TEST(Pro3800Job, LargeFormatModelsPrintTwoPages) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        int model;
        size_t initPages;
        std::map<std::string, std::string> prt;
        std::map<std::string, std::string> page;
    };
    // Roll paper, borderless off, dry time 2 minutes, colour density raised to 1024.
    const Case cases[] = {
        {167,
         2,
         {{"prt.version", "10"},
          {"prt.inputColor", "4"},
          {"prt.familyCode", "9"},
          {"prt.paperSource", "530"},
          {"jobdata.version", "3"},
          {"mediaopt.Flags", "64"},
          {"mediaopt.DryTime", "120"}},
         {{"page.halftoneVersion", "220"}}},
        {189, 2, {{"prt.inputColor", "7"}, {"prt.flags", U(0x80000810u)}}, {{"page.colorType", "4"}}},
        {194,
         2,
         {{"prt.version", "8"},
          {"prt.familyCode", "1"},
          {"prt.paperSource", "530"},
          {"prt.flags", U(0x80000810u)},
          {"mediaopt.Version", "3"},
          {"mediaopt.Flags", "65"},
          {"mediaopt.ColorDensity", "1024"}},
         {{"page.colorType", "4"}, {"page.halftoneMode", "3"}, {"page.halftoneVersion", "220"}}},
        {197, 2, {{"prt.inputColor", "7"}}, {{"page.colorType", "4"}}},
        {3222,
         2,
         {{"prt.version", "8"},
          {"prt.inputColor", "4"},
          {"prt.familyCode", "1"},
          {"prt.flags", U(0x80000000u)},
          {"prt.paperSource", "530"},
          {"jobdata.version", "3"},
          {"mediaopt.Flags", "65"}},
         {{"page.colorType", "4"}, {"page.halftoneMode", "16"}, {"page.halftoneVersion", "220"}}},
        {3227, 2, {{"prt.inputColor", "7"}}, {{"page.halftoneMode", "16"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        JobCase job{c.model};
        JobRun run;
        RunJob(job, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.openPage, (std::vector<int>{0, 0}));
        EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));
        const contone_stub::Report init = run.InitJob();
        ExpectFields(init, c.prt);
        const auto pages = run.Reports("InitPage");
        ASSERT_EQ(pages.size(), c.initPages);
        for (const contone_stub::Report& p : pages) ExpectFields(p, c.page);
        ExpectExactBands(job, run, 64);
        const std::vector<uint32_t> tags = run.host.Tags();
        const auto openJob = std::find(tags.begin(), tags.end(), SPLTAG_OPEN_JOB);
        ASSERT_NE(openJob, tags.end());
        EXPECT_EQ(std::count(tags.begin(), tags.end(), SPLTAG_OPEN_JOB), 1);
        EXPECT_LT(openJob - tags.begin(), std::find(tags.begin(), tags.end(), SPLTAG_DATA) - tags.begin());
        EXPECT_EQ(std::count(tags.begin(), tags.end(), SPLTAG_PAGE_LINK), 2);
        // The plug-in's close-job bytes leave after the fixed close block, as the last block
        // before the end.
        EXPECT_EQ(run.closeJob, 0);
        EXPECT_EQ(run.Reports("DestroyJob").size(), 1u);
        ASSERT_GE(tags.size(), 2u);
        EXPECT_EQ(tags[tags.size() - 2], SPLTAG_CLOSE_JOB);
    }
}

// A print quality the SC-T models do not offer gives their media table no vertical printer
// resolution (720 x 0): the job is refused at open, naming the quality, before the plug-in sees it.
TEST(Pro3800Job, SCTSeriesQualityWithoutAResolutionIsRefused) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (int model : {3222, 3224, 3227}) {
        for (int quality : {-1, 7, 9}) {
            SCOPED_TRACE(testing::Message() << model << " quality " << quality);
            JobCase job{model};
            if (model >= 3225) {
                job.colorMode = 37;
                job.components = 3;
                job.ints.push_back({"Output/Prn/Printer/InputColorMode", 3});
            }
            job.ints.push_back({"Output/Prn/Specific/PrintQuality", quality});
            JobRun run;
            RunJob(job, run);
            EXPECT_EQ(run.openJob, CECHO::kQualityRefused) << run.log;
            EXPECT_TRUE(run.Reports("InitJob").empty());
            const std::string named = "print quality " + std::to_string(quality) + " ";
            EXPECT_NE(run.errorMessage.find(named), std::string::npos) << run.errorMessage;
            EXPECT_TRUE(run.Logged("\n0 TSeriesOpenJob: " + named)) << run.log;
        }
    }
}

// The models that share a class with the ones above print as well.
TEST(Pro3800Job, SiblingModelsPrintExactBands) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const std::map<int, std::string> inputColor = {{166, "4"}, {169, "4"}, {170, "4"},
                                                   {184, "7"}, {185, "7"}, {186, "7"}};
    for (const auto& [model, colour] : inputColor) {
        SCOPED_TRACE(testing::Message() << "model " << model);
        JobCase job{model};
        JobRun run;
        RunJob(job, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.InitJob().Get("prt.inputColor"), colour);
        EXPECT_EQ(run.InitJob().Get("prt.familyCode"), (model == 169 || model == 170) ? "1" : "9");
        EXPECT_EQ(run.InitJob().Get("jobdata.options"), "0b");  // 169, 170 or ink type 59
        ExpectExactBands(job, run);
    }
}

// RGB jobs run the RGB routine whatever the halftone setting: the three-byte line is never read
// as four-byte pixels.
TEST(Pro3800Job, RgbJobsRunTheRgbRoutine) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (int setting : {7, 3}) {  // 6 would ask the ticket reader for a screening file
        SCOPED_TRACE(setting);
        JobCase job{190, 39, 3, setting};
        job.ints = {{"Output/Prn/Printer/InputColorMode", 3}};
        job.strings = {
            {"Output/Prn/Linearization/ZRUPath", std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln"}};
        JobRun run;
        RunJob(job, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.halftoneMode, 116);
        EXPECT_NE(run.log.find(setting == 7 ? "InitHalftone: Printer Halftone"
                                            : "InitHalftone: Invalid halftone mode; set to Printer Halftone"),
                  std::string::npos);
        EXPECT_EQ(run.Reports("InitPage").at(0).Get("page.colorType"), "0");  // colour mode 39
        ExpectExactBands(job, run);
    }
    JobCase unknown{164, 5};
    JobRun run;
    RunJob(unknown, run);
    ASSERT_EQ(run.openJob, 0) << run.log;
    EXPECT_EQ(run.halftoneMode, 74);
    EXPECT_NE(run.log.find("InitHalftone: Image type = unknown (5); set to CMYK"), std::string::npos);
}

TEST(Pro3800Job, ModelsWithoutPluginFailToOpenWithAMessage) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (int model : {137, 138, 139}) {
        SCOPED_TRACE(model);
        JobCase job{model};
        JobRun run;
        RunJob(job, run);
        EXPECT_EQ(run.openJob, -1);
        EXPECT_NE(run.errorMessage.find("has no contone driver plug-in"), std::string::npos)
            << run.errorMessage;
        EXPECT_TRUE(run.host.blocks.empty() || run.Reports("InitJob").empty());
    }
}

TEST(Pro3800Job, MissingPluginFilesFailWithMinus3AndTheirNames) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    // An application folder without plug-ins: none of the 4880's files are there.
    contonetest::PluginlessJob job;
    ASSERT_NO_FATAL_FAILURE(contonetest::OpenWithoutPlugins(164, job));
    EXPECT_EQ(job.openJob, -3);
    const std::vector<std::string> messages = job.ErrorMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Files missing in plugins folder:\n", 0), 0u) << messages[0];
    EXPECT_EQ(job.prn->pIntern, nullptr);
    job.prn->CloseJob();
}

// A halftoner that cannot open (no linearization file) fails the job; the close-job hook still
// runs and frees the wrapper.
TEST(Pro3800Job, FailedHalftonerOpenStillClosesTheWrapper) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    JobCase job{164};
    job.strings = {{"Output/Prn/Linearization/ZRUPath", "/nonexistent/none.kln"}};
    JobRun run;
    RunJob(job, run);
    EXPECT_EQ(run.openJob, -1);
    EXPECT_FALSE(run.internLeft);
    EXPECT_EQ(run.Reports("DestroyJob").size(), 1u);
}

}  // namespace
