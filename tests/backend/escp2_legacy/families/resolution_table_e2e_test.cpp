// Every legacy family at every resolution pair from 360 to 2880 dpi, on two-page jobs: either the
// job is refused before any raster goes out (at job open by the halftone set-up, or at page open
// with -7), with a level-0 line naming the resolution, or the stream decodes, with the head moved
// as the printer moves it, to exactly the planes the halftoner wrote.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "legacy_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using legacytest::FirstInk;
using legacytest::JobRun;
using legacytest::JobSpec;

using Family = legacytest::LegacyFamily;
constexpr const auto& kFamilies = legacytest::kLegacyFamilies;
const int kResolutions[] = {360, 720, 1440, 2880};

struct Case {
    const Family* family;
    int resX, resY;
    bool fullWidth;  // the raster as wide as the paper, no side margins
};

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const Family& f : kFamilies) {
        for (int x : kResolutions) {
            for (int y : kResolutions) {
                cases.push_back({&f, x, y, false});
                cases.push_back({&f, x, y, true});
            }
        }
    }
    return cases;
}

std::string NameOf(const Case& c) {
    return std::string(c.family->name) + "_" + std::to_string(c.resX) + "x" + std::to_string(c.resY) +
           (c.fullWidth ? "_full_width" : "");
}
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return NameOf(info.param);
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << NameOf(c);
}

bool SentRaster(const JobRun& run) {
    prndecode::Result r = prndecode::DecodeBlocks(run.recorder.blocks);
    return !r.rasters.empty();
}

// Whether the log ("<level> <text>" lines) holds an error line.
bool LoggedError(const std::string& log) {
    return log.rfind("0 ", 0) == 0 || log.find("\n0 ") != std::string::npos;
}

class ResolutionTable : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ResolutionTable, RefusedOrDecodedToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    const Case& c = GetParam();
    JobSpec jobSpec;
    jobSpec.ticket = c.family->ticket;
    jobSpec.width = 96;
    jobSpec.height = 300;
    jobSpec.pages = 2;
    jobSpec.ints = {{"Output/Prn/Printer/Model", c.family->model}};
    jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
    if (c.fullWidth) {
        // A raster of one inch on paper one inch and the two 3 mm margins wide: ink right of
        // the declared paper width shows at once.
        jobSpec.width = c.resX;
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", 31.4});
    }
    JobRun run;
    legacytest::RunJob(jobSpec, run);
    const std::string& lines = run.refusalLog;

    const bool refusedAtJob = run.openJob != 0;
    const bool refusedAtPage = !refusedAtJob && !run.openPage.empty() && run.openPage[0] != 0;
    if (refusedAtJob || refusedAtPage) {
        // Each family refuses with its own code and text; none sends raster first.
        EXPECT_FALSE(SentRaster(run)) << "raster went out before the refusal";
        EXPECT_TRUE(LoggedError(lines)) << lines;
        return;
    }
    for (int r : run.openPage) EXPECT_EQ(r, 0);
    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, 2, c.resX, c.resY, &result));
    long shiftX = 0, shiftY = 0;
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(page.collisions, 0u);
        EXPECT_EQ(page.offGridDots, 0u);
        EXPECT_EQ(page.beyondPaperDots, 0u);
        // Some families place the page a fixed margin right of or below the stream's origin:
        // the same on both pages.
        long dx = 0, dy = 0;
        ASSERT_TRUE(legacytest::ImageShift(dump, page, dx, dy)) << "no cyan in the planes or on the page";
        if (p == 0) {
            shiftX = dx;
            shiftY = dy;
        }
        EXPECT_EQ(dx, shiftX);
        EXPECT_EQ(dy, shiftY);
        prndecode::CompareOptions co;
        co.firstDot = shiftX;
        co.firstLine = shiftY;
        EXPECT_EQ(prndecode::CompareWithDump(page, dump, co), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ResolutionTable, testing::ValuesIn(AllCases()), CaseName);

// The families whose commands have no 2880-dpi pitch in a direction refuse such a page at page
// open, before the page header, with their resolution line at level 0.
TEST(ResolutionTable, PagesWithoutAPitchAreRefusedBeforeTheHeader) {
    SKIP_WITHOUT_STUBS();
    struct Refusal {
        const char* ticket;
        int model, resX, resY;
        const char* line;
    };
    const Refusal cases[] = {
        {"pro4000.ticket", 131, 720, 2880, "Invalid resolution ( 720 x 2880)"},
        {"pro4000.ticket", 133, 1440, 2880, "Invalid resolution ( 1440 x 2880)"},
        {"pro4000.ticket", 160, 2880, 2880, "Invalid resolution ( 2880 x 2880)"},
        {"pro4000.ticket", 163, 360, 2880, "Invalid resolution ( 360 x 2880)"},
        {"pro7600.ticket", 157, 720, 2880, "OpenPagePro7696: Invalid resolution ( 720 x 2880)"},
        {"pro7600.ticket", 158, 2880, 2880, "OpenPagePro7696: Invalid resolution ( 2880 x 2880)"},
        {"pro5500.ticket", 107, 2880, 720, "Invalid resolution ( 2880 x 720)"},
        {"pro5500.ticket", 107, 720, 2880, "Invalid resolution ( 720 x 2880)"},
        {"pro5500.ticket", 107, 2880, 1440, "Invalid resolution ( 2880 x 1440)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + c.line);
        JobSpec jobSpec;
        jobSpec.ticket = c.ticket;
        jobSpec.width = 64;
        jobSpec.height = 8;
        jobSpec.pages = 1;
        jobSpec.ints = {{"Output/Prn/Printer/Model", c.model}};
        jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        ASSERT_EQ(run.openPage.size(), 1u);
        EXPECT_EQ(run.openPage[0], -2);
        EXPECT_EQ(run.openPageHook, std::vector<int>{-7});
        EXPECT_NE(run.refusalLog.find("\n0 " +
                                      legacytest::ResolutionRefusal(c.line, c.resX, c.resY, c.model) + "\n"),
                  std::string::npos)
            << run.refusalLog;
        EXPECT_TRUE(run.recorder.OfTag(SPLTAG_OPEN_PAGE).empty());
        EXPECT_TRUE(run.recorder.OfTag(SPLTAG_DATA).empty());
    }
}

// The host-weaving models at 1440 x 720 cut every line into halves (Normal) or quarters (Super)
// and print each part as a pass of its own, moved right by its dot phase: at every quality the
// export offers, the passes land on 1440 distinct columns an inch, dot for dot the halftoner's.
TEST(ResolutionTable, HostWeaveAt1440x720FillsEveryColumnAtEveryOfferedQuality) {
    SKIP_WITHOUT_STUBS();
    const struct {
        int model;
        const char* ticket;
    } models[] = {{104, "c3000.ticket"}, {105, "c3000.ticket"}, {106, "pro5000.ticket"}};
    CVodraPrinter db(CVodraPrinter::StartParameter{});
    for (const auto& m : models) {
        const PrinterType& record = db.models.at(m.model);
        bool offered = false;
        for (const ResolutionType& res : record.resolutions)
            offered = offered || (res.x == 1440 && res.y == 720);
        ASSERT_TRUE(offered) << m.model;
        ASSERT_FALSE(record.qualities.empty()) << m.model;
        for (const QualityType& quality : record.qualities) {
            SCOPED_TRACE(std::to_string(m.model) + " " + quality.name);
            JobSpec jobSpec;
            jobSpec.ticket = m.ticket;
            jobSpec.width = 1440;  // one inch
            jobSpec.height = 300;  // past the start-up of every weave
            jobSpec.pages = 1;
            jobSpec.ints = {{"Output/Prn/Printer/Model", m.model},
                            {"Output/Prn/Specific/PrintQuality", quality.value}};
            jobSpec.doubles = legacytest::ResolutionKeys(1440, 720);
            JobRun run;
            legacytest::RunJob(jobSpec, run);
            ASSERT_EQ(run.openJob, 0) << run.error << run.refusalLog;
            ASSERT_EQ(run.openPage, std::vector<int>{0});
            prndecode::Result result;
            ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, 1, 1440, 720, &result));
            const prndecode::Page& page = result.pages[0];
            const prndecode::HalftoneDump& dump = run.dumps[0];
            EXPECT_EQ(page.resX, 1440);
            EXPECT_EQ(page.collisions, 0u);
            EXPECT_EQ(page.offGridDots, 0u);
            long dumpDot = 0, dumpLine = 0, pageDot = 0, pageLine = 0;
            ASSERT_TRUE(FirstInk(dump, dumpDot, dumpLine));
            const auto cyan = page.planes.find(prndecode::kPlaneColour[0]);
            ASSERT_NE(cyan, page.planes.end());
            ASSERT_TRUE(FirstInk(cyan->second, pageDot, pageLine));
            prndecode::CompareOptions co;
            co.firstDot = pageDot - dumpDot;
            co.firstLine = pageLine - dumpLine;
            EXPECT_EQ(prndecode::CompareWithDump(page, dump, co), "");
            // Columns inked in each of the four dot phases: a pass laid on another's dots leaves
            // its phases empty.
            long inked[4] = {0, 0, 0, 0};
            long columns = 0;
            const prndecode::Plane& plane = cyan->second;
            for (long x = 0; x < plane.width; ++x) {
                bool any = false;
                for (long y = 0; y < plane.height && !any; ++y) any = plane.At(x, y) != 0;
                if (any) {
                    ++inked[(x - pageDot) & 3];
                    ++columns;
                }
            }
            for (int phase = 0; phase < 4; ++phase) EXPECT_GT(inked[phase], 300) << "phase " << phase;
            EXPECT_GT(columns, 1400);
        }
    }
}

// The Stylus Photo 2100/2200 on a 13-inch sheet with a raster as wide as the sheet: every dot
// lands where the halftoner put it, from the left edge to the declared paper width.
TEST(ResolutionTable, Photo2100FullSheetWidthStaysOnThePaper) {
    SKIP_WITHOUT_STUBS();
    struct Sheet {
        int model, resX;
        int setting;  // halftone setting: 3 Super Enhanced, 4 Super Enhanced2
    };
    const Sheet cases[] = {
        {129, 720, 4}, {130, 720, 4}, {129, 720, 3}, {129, 1440, 4}, {130, 1440, 3}, {129, 2880, 4},
    };
    for (const Sheet& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.resX) + "x720 setting " +
                     std::to_string(c.setting));
        JobSpec jobSpec;
        jobSpec.ticket = "photo2100.ticket";
        jobSpec.width = 13 * c.resX;
        jobSpec.height = 40;
        jobSpec.pages = 1;
        jobSpec.ints = {{"Output/Prn/Printer/Model", c.model}, {"Output/Prn/ZRU/HalftoneMode", c.setting}};
        jobSpec.doubles = legacytest::ResolutionKeys(c.resX, 720);
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", 13 * 25.4});
        jobSpec.doubles.push_back({"Output/Prn/Media/Margin/Left", 0.0});
        jobSpec.doubles.push_back({"Output/Prn/Media/Margin/Right", 0.0});
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        ASSERT_EQ(run.openJob, 0) << run.error << run.refusalLog;
        ASSERT_EQ(run.openPage, std::vector<int>{0});
        ASSERT_EQ(run.printWidth, 13 * c.resX);  // no side margins
        prndecode::Result result;
        ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, 1, c.resX, 720, &result));
        const prndecode::Page& page = result.pages[0];
        EXPECT_EQ(page.beyondPaperDots, 0u);
        EXPECT_EQ(page.collisions, 0u);
        long dumpDot = 0, dumpLine = 0, pageDot = 0, pageLine = 0;
        ASSERT_TRUE(FirstInk(run.dumps[0], dumpDot, dumpLine));
        const auto cyan = page.planes.find(prndecode::kPlaneColour[0]);
        ASSERT_NE(cyan, page.planes.end());
        ASSERT_TRUE(FirstInk(cyan->second, pageDot, pageLine));
        EXPECT_EQ(pageDot, dumpDot);
        prndecode::CompareOptions co;
        co.firstLine = pageLine - dumpLine;
        EXPECT_EQ(prndecode::CompareWithDump(page, run.dumps[0], co), "");
    }
}
