// Whole Stylus Pro x880/x450 and x700 jobs through the job driver: every model, every resolution
// pair from 360 to 2880 dpi, both ink sets and both halftone methods, on one- and two-page jobs.
// Each job is either refused at job open, before any raster, with a level-0 line, or its blocks
// pass the remote-mode grammar in the family's tag order (close-job block right after the cancel
// block) and decode, with the head moved as the printer moves it, to exactly the planes the
// halftoner wrote.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "halftone/screening/spot_fixture.h"
#include "prndecode/remote_mode.h"
#include "remote_job_support.h"

namespace {

using legacytest::JobRun;
using legacytest::JobSpec;

enum class Family { kX880, kX700 };

struct Case {
    Family family;
    int model;
    int resX, resY;
    int colorMode;  // 4 CMYK, 18 the eight inks of the x880
    int method;     // 3 error diffusion, 4 screening, 6 spot-file screening
    int pages;
    int source = 9;  // 9 roll 1, 1 sheet
    int borderless = 0;
};

std::string NameOf(const Case& c) {
    std::string name = std::to_string(c.model) + "_" + std::to_string(c.resX) + "x" + std::to_string(c.resY) +
                       (c.colorMode == 4 ? "_CMYK" : "_mode" + std::to_string(c.colorMode)) + "_method" +
                       std::to_string(c.method) + "_" + std::to_string(c.pages) + "pages";
    if (c.source != 9) name += "_sheet";
    if (c.borderless) name += "_borderless";
    return name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << NameOf(c);
}

JobSpec SpecOf(const Case& c) {
    JobSpec jobSpec;
    jobSpec.ticket = c.family == Family::kX880 ? "../remote/spx880.ticket" : "../remote/spx700.ticket";
    jobSpec.width = 45;
    jobSpec.height = 7;
    jobSpec.pages = c.pages;
    jobSpec.ints = {{"Output/Prn/Printer/Model", c.model},
                    {"Output/Prn/Printer/OutputColorMode", c.colorMode},
                    {"Output/Prn/ZRU/HalftoneMode", c.method},
                    {"Output/Prn/Specific/MediaSource", c.source},
                    {"Output/Prn/Specific/NoMargin", c.borderless}};
    jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
    jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath",
                        legacytest::KlnFixture("layout-" + std::to_string(c.colorMode) + ".kln")}};
    return jobSpec;
}

// What the classes promise, worked out from their commands: the x880 counts in 1/1440 inch (1/2880
// at 2880 dpi across) with its vertical unit as page unit, so a vertical 2880 dpi needs 2880
// across; the x700 counts in 1/1440 inch, has no mode at 2880 across and states its page lengths
// in the finer unit, so its vertical resolution may not be below the horizontal one.
bool Accepted(const Case& c) {
    if (c.family == Family::kX880) return c.resX == 2880 || c.resY <= 1440;
    return c.resX <= 1440 && c.resY <= 1440 && c.resY >= c.resX;
}

// Halftone mode and bits per dot of an accepted job.
void ExpectedMode(const Case& c, int* mode, int* bits) {
    if (c.family == Family::kX880) {
        *bits = c.resX == 2880 ? 1 : 2;
        if (c.colorMode == 4)
            *mode = c.resX == 2880 ? 83 : 77;
        else if (c.method == 3)
            *mode = c.resX == 2880 ? 81 : 76;
        else
            *mode = c.resX == 2880 ? 82 : 78;
    } else {
        *bits = c.resX == 1440 ? 1 : 2;
        if (c.method == 3)
            *mode = c.resX == 1440 ? 83 : 77;
        else
            *mode = c.resX == 1440 ? 27 : 78;
    }
    if (c.method == 6) *mode = 51;
}

const char* OpenJobName(Family) {
    return "CSPx880::OpenJob";  // the x700 shares the x880's job-open log lines
}

bool LoggedError(const std::string& log) {
    return log.rfind("0 ", 0) == 0 || log.find("\n0 ") != std::string::npos;
}

void CheckRefused(const Case& c, const JobRun& run) {
    EXPECT_EQ(run.openJob, -1);
    EXPECT_NE(run.error.find(std::string("0 ") + OpenJobName(c.family) + ": returns error code -1!"),
              std::string::npos)
        << run.error;
    EXPECT_TRUE(LoggedError(run.error));
    // The header went out; nothing else of the job.
    const std::vector<uint32_t> tags = run.recorder.Tags();
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tags[0], SPLTAG_OPEN_JOB);
    EXPECT_EQ(run.recorder.Count(SPLTAG_CANCEL), 0u);
    EXPECT_EQ(run.recorder.Count(SPLTAG_CLOSE_JOB), 0u);
    EXPECT_EQ(run.recorder.Count(SPLTAG_DATA), 0u);
}

void CheckPrinted(const Case& c, const JobSpec& jobSpec, const JobRun& run) {
    int mode = -1, bits = 0;
    ExpectedMode(c, &mode, &bits);
    ASSERT_EQ(run.openJob, 0) << run.error;
    EXPECT_EQ(run.halftoneMode, mode);
    EXPECT_EQ(run.bitsPerDot, bits);
    for (int r : run.openPage) EXPECT_EQ(r, 0);
    for (int r : run.closePage) EXPECT_EQ(r, 0);
    EXPECT_EQ(run.closeJob, 0);
    EXPECT_NE(run.error.find(std::string("2000 ") + OpenJobName(c.family) + ": success"), std::string::npos);
    EXPECT_NE(run.error.find("3000 WritePrnData: SPLTAG_CLOSE_JOB"), std::string::npos);

    const remotetest::Offsets offsets = remotetest::OffsetsOf(jobSpec);
    prndecode::RemoteExpect expect;
    expect.order = prndecode::RemoteTagOrder::kCancelThenCloseJob;
    expect.firstMove = offsets.top;
    const prndecode::RemoteReport report = prndecode::CheckRemoteMode(run.recorder.blocks, expect);
    ASSERT_TRUE(report.ok) << report.errors[0];
    // The x880 prints eight inks for every image type but CMYK; the x700 always four.
    const int planes = c.family == Family::kX880 && c.colorMode != 4 ? 8 : 4;
    EXPECT_EQ(report.planeLines, static_cast<size_t>(planes * jobSpec.height * c.pages));
    EXPECT_EQ(report.jobNames.size(), 1u);
    EXPECT_EQ(report.userNames, std::vector<std::string>{"tester"});
    const bool roll = c.source == 9;
    if (c.family == Family::kX880) {
        // 276: 7 on a sheet, 61 on the roll; the feed adjustment sends the same code.
        const uint8_t code = roll ? 61 : 7;
        EXPECT_EQ(report.Count("SN", {0x00, 0xB0, code}), 2u);
        EXPECT_EQ(report.Count("IK", {0x00, 0x31}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0x05, 0x02}), 1u);
        EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x00, 0x00}), 1u);
        EXPECT_EQ(report.Count("MI", {0x00, 0x01, 137, 0x63}), 0u);
    } else {
        EXPECT_EQ(report.Count("MI", {0x00, 0x01, 137, 0x63}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0xB0, 137}), 1u);
        EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x78, 0x00}), 1u);
        EXPECT_EQ(report.Count("US", {0x00, 0x00, 0x01}) + report.Count("US", {0x00, 0x00, 0x02}), 0u);
    }
    EXPECT_EQ(report.Count("AC", {0x00, 0x01}), roll ? 1u : 0u);
    EXPECT_EQ(report.Count("AC", {0x00, 0x41}), roll ? 1u : 0u);
    EXPECT_EQ(report.Count("EX", {0x00, 0x00, 0x00, 0x00, 0x14, 0x00}), 1u);
    EXPECT_EQ(report.Count("FP", {0x00, 0xD5, 0xFF}), c.borderless ? 1u : 0u);
    ASSERT_EQ(report.cancel.size(), 11u);

    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, c.pages, c.resX, c.resY, &result));
    for (int p = 0; p < c.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(dump.lines.size(), static_cast<size_t>(jobSpec.height));
        EXPECT_EQ(dump.planes, planes);
        EXPECT_EQ(page.rasters.size(), static_cast<size_t>(planes * jobSpec.height));
        prndecode::CompareOptions where;
        where.firstDot = (offsets.left + 7) / 8 * 8;
        where.firstLine = offsets.top;  // every page starts at the top offset
        EXPECT_EQ(prndecode::CompareWithDump(page, dump, where), "");
        EXPECT_EQ(page.collisions, 0u);
        EXPECT_EQ(page.offGridDots, 0u);
        EXPECT_EQ(page.beyondPaperDots, 0u) << "the declared page width cuts the image";
        size_t inked = 0;
        for (const auto& [code, plane] : page.planes) inked += plane.InkedDots();
        EXPECT_GT(inked, 0u) << "the page printed nothing";
        for (size_t r : page.rasters) {
            const prndecode::RasterBlock& rb = result.rasters[r];
            EXPECT_EQ(rb.bitsPerDot, bits);
            EXPECT_EQ(rb.bytesPerRow, run.planeLineBytes);
        }
    }
}

void RunCase(const Case& c) {
    const JobSpec jobSpec = SpecOf(c);
    JobRun run;
    remotetest::RunCapturedJob(jobSpec, run);
    if (Accepted(c))
        CheckPrinted(c, jobSpec, run);
    else
        CheckRefused(c, run);
}

// ---------------------------------------------------------------- every model

TEST(X880X700Job, EveryModelOnOneAndTwoPages) {
    SKIP_WITHOUT_STUBS();
    std::vector<Case> cases;
    for (int model : {141, 142, 143, 180, 181, 182})
        for (int pages : {1, 2}) cases.push_back({Family::kX880, model, 1440, 720, 4, 3, pages});
    // The 4880, 7880 and 9880 also print their eight inks.
    for (int model : {141, 142, 143}) cases.push_back({Family::kX880, model, 2880, 1440, 18, 3, 2});
    for (int model : {198, 199})
        for (int pages : {1, 2}) cases.push_back({Family::kX700, model, 720, 1440, 4, 3, pages});
    // Another image type than the export's 18 is an eight-ink job on the x880 too; the x700
    // prints four planes whatever the image type.
    cases.push_back({Family::kX880, 141, 1440, 720, 8, 3, 2});
    cases.push_back({Family::kX700, 198, 720, 1440, 8, 4, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c));
        RunCase(c);
    }
}

// On sheets and without margins the page commands take other branches.
TEST(X880X700Job, SheetsAndBorderless) {
    SKIP_WITHOUT_STUBS();
    const Case cases[] = {
        {Family::kX880, 141, 1440, 720, 4, 3, 2, 1, 0},  {Family::kX880, 142, 720, 720, 18, 4, 2, 1, 1},
        {Family::kX880, 143, 360, 720, 18, 3, 2, 9, 1},  {Family::kX700, 198, 720, 720, 4, 3, 2, 1, 0},
        {Family::kX700, 199, 1440, 1440, 4, 4, 2, 9, 1}, {Family::kX700, 198, 360, 720, 4, 4, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c));
        RunCase(c);
    }
}

// Spot-file screening (method 6, mode 51): a spot file from the screening folder prints, with the
// class's bits per dot; a file that is not a spot file fails the job after its header.
TEST(X880X700Job, SpotFileScreening) {
    SKIP_WITHOUT_STUBS();
    // A type-2 file and a type-10 ("SPT2") file with two square screens per separation.
    spottest::SpotSpec spot, spot10;
    spot.magic = "SPT0";
    for (auto& sep : spot.sep) sep = {8, 8, spottest::ClusteredScreen(8), {}, std::nullopt};
    for (auto& sep : spot10.sep)
        sep = {8, 4, spottest::ClusteredScreen(8), spottest::ClusteredScreen(4), std::nullopt};
    const Case cases[] = {
        {Family::kX880, 141, 1440, 720, 4, 6, 2},
        {Family::kX880, 142, 2880, 1440, 4, 6, 1},
        {Family::kX700, 198, 720, 1440, 4, 6, 2},
        {Family::kX700, 199, 1440, 1440, 4, 6, 1},
    };
    for (const spottest::SpotSpec* file : {&spot, &spot10}) {
        const std::vector<uint8_t> bytes = spottest::SpotBytes(*file);
        for (const Case& c : cases) {
            SCOPED_TRACE(NameOf(c) + " " + file->magic);
            JobSpec jobSpec = SpecOf(c);
            jobSpec.strings.push_back({"Output/Prn/ZRU/ScreeningFile", "job.spt"});
            jobSpec.screeningFiles = {{"job.spt", std::string(bytes.begin(), bytes.end())}};
            JobRun run;
            remotetest::RunCapturedJob(jobSpec, run);
            CheckPrinted(c, jobSpec, run);
        }
    }
    for (const Case& c : {cases[0], cases[2]}) {
        SCOPED_TRACE(NameOf(c) + " not a spot file");
        JobSpec jobSpec = SpecOf(c);
        jobSpec.strings.push_back({"Output/Prn/ZRU/ScreeningFile", "job.spt"});
        jobSpec.screeningFiles = {{"job.spt", "not a spot file"}};
        JobRun run;
        remotetest::RunCapturedJob(jobSpec, run);
        CheckRefused(c, run);
        EXPECT_NE(run.error.find("Screening: Can't open SPT file"), std::string::npos) << run.error;
    }
}

// A pair the units cannot state is refused with its own level-0 line before the halftoner opens.
TEST(X880X700Job, ResolutionsTheUnitsCannotStateAreRefusedWithAReason) {
    SKIP_WITHOUT_STUBS();
    struct Refusal {
        Case c;
        const char* line;
    } cases[] = {
        {{Family::kX880, 141, 720, 2880, 4, 3, 1},
         "0 CSPx880::InitHalftone: resolution 720 x 2880 dpi is not supported"},
        {{Family::kX700, 198, 1440, 720, 4, 3, 1},
         "0 CSPx700::InitHalftone: resolution 1440 x 720 dpi is not supported"},
        {{Family::kX700, 199, 720, 2880, 4, 4, 1},
         "0 CSPx700::InitHalftone: resolution 720 x 2880 dpi is not supported"},
    };
    for (const Refusal& r : cases) {
        SCOPED_TRACE(NameOf(r.c));
        JobRun run;
        remotetest::RunCapturedJob(SpecOf(r.c), run);
        CheckRefused(r.c, run);
        EXPECT_NE(run.error.find(r.line), std::string::npos) << run.error;
        const std::string message = "ticket Output/ErrorMessage: Resolution " + std::to_string(r.c.resX) +
                                    " x " + std::to_string(r.c.resY) +
                                    " dpi is not supported by this printer (Output/Prn/Printer/ResolutionX " +
                                    std::to_string(r.c.resX) + ", Output/Prn/Printer/ResolutionY " +
                                    std::to_string(r.c.resY) + ")\n";
        EXPECT_NE(run.error.find(message), std::string::npos) << run.error;
    }
    // No mode at 2880 across on the x700: the halftoner refuses, after the Super Enhanced line.
    const Case noMode = {Family::kX700, 198, 2880, 1440, 4, 3, 1};
    JobRun run;
    remotetest::RunCapturedJob(SpecOf(noMode), run);
    CheckRefused(noMode, run);
    EXPECT_NE(run.error.find("3000 CSPx700::InitHalftone: Halftone mode = Super Enhanced"),
              std::string::npos);
    EXPECT_NE(run.error.find("CHalftone invalid halftone mode (-1)"), std::string::npos) << run.error;
}

// ---------------------------------------------------------------- every resolution pair

std::vector<Case> GridCases() {
    const int dpis[] = {360, 720, 1440, 2880};
    std::vector<Case> cases;
    for (int x : dpis) {
        for (int y : dpis) {
            for (int method : {3, 4}) {
                for (int colorMode : {4, 18})
                    cases.push_back({Family::kX880, 141, x, y, colorMode, method, 2});
                cases.push_back({Family::kX700, 198, x, y, 4, method, 2});
            }
        }
    }
    return cases;
}

std::string GridName(const testing::TestParamInfo<Case>& info) {
    return NameOf(info.param);
}

class X880X700Resolutions : public testing::TestWithParam<Case> {};

TEST_P(X880X700Resolutions, RefusedOrDecodedToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    RunCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryPair, X880X700Resolutions, testing::ValuesIn(GridCases()), GridName);

}  // namespace
