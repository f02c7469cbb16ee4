// Where the SureColor direct models put their pages: every resolution pair they open, one and two
// pages, the image at the sheet's edge and centred on it. Each page decodes to the halftoner's
// planes at the image's place, every inked dot lies inside the page the stream declares, the
// declared page fits the sheet, and the second page lies as the first.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "backend/surecolor_direct/flat_tint_support.h"
#include "backend/surecolor_direct/surecolor_direct_test_support.h"

namespace {

using namespace legacytest;
using scdirect::Captured;
using scdirect::Placed;

constexpr double kSheetWidthMM = 30.0, kSheetHeightMM = 20.0, kMarginMM = 3.0;  // margins: the tickets'

// Vertical resolutions the direct models open: those of which 2880 dpi is a whole multiple (ESC ( U
// states them as 2880 / y, ESC ( D as 14400 / y), from 60 dpi, where 14400 / y still fits its byte.
const int kVerticals[] = {60,  64,  72,  80,  90,  96,  120, 144, 160, 180, 192,
                          240, 288, 320, 360, 480, 576, 720, 960, 1440, 2880};

struct Model {
    int id;
    const char* ticket;
    int channels;
    int planes;
};
const Model kS30600{3209, "scs30600.ticket", 4, 4};
const Model kS50600{3212, "scs50600.ticket", 5, 4};  // white is not printed: four planes

const uint8_t kCodes[] = {2, 1, 4, 0};  // cyan, magenta, yellow, black

// One job: the model at x x y dpi, `pages` pages, the image placed by `mode` on a 30 x 20 mm sheet.
void RunPlacedJob(const Model& model, int x, int y, int pages, int mode) {
    SCOPED_TRACE(std::to_string(model.id) + " " + std::to_string(x) + "x" + std::to_string(y) + " pages " +
                 std::to_string(pages) + " ImagePos mode " + std::to_string(mode));
    Captured().clear();
    JobSpec jobSpec;
    jobSpec.ticket = model.ticket;
    jobSpec.width = 37;
    jobSpec.height = 9;
    jobSpec.channels = model.channels;
    jobSpec.pages = pages;
    jobSpec.doubles = ResolutionKeys(x, y);
    jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", kSheetWidthMM});
    jobSpec.doubles.push_back({"Output/Prn/Media/Size/Height", kSheetHeightMM});
    jobSpec.ints = {{"Output/Prn/ImagePos/Mode", mode}};
    JobRun run;
    RunJob(jobSpec, run);
    ASSERT_EQ(run.openJob, 0) << run.error;
    EXPECT_EQ(run.halftoneMode, 117);
    for (int r : run.openPage) EXPECT_EQ(r, 0);
    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(DecodeJob(run, pages, x, y, &result));
    EXPECT_TRUE(result.warnings.empty()) << result.warnings[0];
    ASSERT_EQ(Captured().size(), static_cast<size_t>(pages));

    constexpr long long kFine = prndecode::kUnitsPerInch;
    const auto mmToFine = [](double mm) { return static_cast<long long>(mm / 25.4 * kFine + 0.5); };
    long long firstX[2] = {}, firstY[2] = {};
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& planes = Captured()[static_cast<size_t>(p)];
        ASSERT_EQ(planes.lines.size(), static_cast<size_t>(jobSpec.height));
        // The debug-output dump holds every plane the halftoner made, as the print hook sent them.
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(dump.planes, model.id == 3212 ? 5 : 4);
        EXPECT_EQ(dump.planeBytes, planes.planeBytes);
        EXPECT_EQ(dump.lines, planes.lines);
        // The halftoner's planes at the image's place: its top offset, its left offset on the
        // printer's 8-dot grid.
        prndecode::HalftoneDump sent = planes;
        sent.planes = model.planes;
        for (auto& line : sent.lines) line.resize(static_cast<size_t>(model.planes * planes.planeBytes));
        prndecode::CompareOptions where;
        where.planeColour = kCodes;
        where.firstLine = Placed().top;
        where.firstDot = (Placed().left + 7) / 8 * 8;
        EXPECT_EQ(prndecode::CompareWithDump(page, sent, where), "");
        EXPECT_EQ(scdirect::CheckInkInsideThePage(result, p, x, y), "");
        // The declared page: the ticket's top margin, no wider and no longer than the sheet
        // beyond the rounding of margins and width to whole 8-unit steps.
        const scdirect::PageSetUp setUp = scdirect::SetUpOfPage(result, p);
        ASSERT_TRUE(setUp.sized && setUp.formatted);
        EXPECT_EQ(setUp.unit, kFine / 360);
        EXPECT_EQ(setUp.top, (static_cast<long long>(kMarginMM * 360 / 25.4 + 0.5)) * kFine / 360);
        EXPECT_LE(setUp.width, mmToFine(kSheetWidthMM) + 24 * kFine / 360);
        EXPECT_LE(setUp.length, mmToFine(kSheetHeightMM) + kFine / 360);
        firstX[p] = firstY[p] = 1LL << 60;
        for (size_t i : page.rasters) {
            firstX[p] = std::min(firstX[p], result.rasters[i].xFine);
            firstY[p] = std::min(firstY[p], result.rasters[i].yFine);
        }
    }
    if (pages == 2) {
        EXPECT_EQ(firstX[1], firstX[0]) << "page 2 starts elsewhere across";
        EXPECT_EQ(firstY[1], firstY[0]) << "page 2 starts elsewhere down";
    }
}

const Model& ModelOf(int id) {
    return id == 3212 ? kS50600 : kS30600;
}

// model ID, horizontal resolution, ImagePos mode (0 the top left edge, 3 centred on the sheet)
using Pair = std::tuple<int, int, int>;
class SureColorDirectPages : public ::testing::TestWithParam<Pair> {};

TEST_P(SureColorDirectPages, EveryVerticalOneAndTwoPages) {
    SKIP_WITHOUT_STUBS();
    const auto [id, x, mode] = GetParam();
    scdirect::CaptureJobs capture(id, id == 3212 ? &scdirect::S50600HostFolders : nullptr);
    for (int y : kVerticals)
        for (int pages : {1, 2}) RunPlacedJob(ModelOf(id), x, y, pages, mode);
}

INSTANTIATE_TEST_SUITE_P(Placed, SureColorDirectPages,
                         ::testing::Combine(::testing::Values(3209, 3212), ::testing::Values(360, 720, 1440),
                                            ::testing::Values(0, 3)),
                         [](const ::testing::TestParamInfo<Pair>& info) {
                             return std::to_string(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "_mode" +
                                    std::to_string(std::get<2>(info.param));
                         });

// The image at the right edge (1) and centred across (2) as well, at the resolutions both printers
// offer.
TEST(SureColorDirectPagesAcross, RightAndCentredAcross) {
    SKIP_WITHOUT_STUBS();
    for (const Model* model : {&kS30600, &kS50600}) {
        scdirect::CaptureJobs capture(model->id, model->id == 3212 ? &scdirect::S50600HostFolders : nullptr);
        for (int mode : {1, 2})
            for (auto [x, y] : {std::pair{360, 720}, std::pair{720, 720}, std::pair{720, 1440}, std::pair{1440, 1440}})
                RunPlacedJob(*model, x, y, 2, mode);
    }
}

// Vertical resolutions whose units ESC ( U and ESC ( D cannot state exactly (540 dpi would be sent as
// 576 dpi and as 14400 / 26 dpi), and ones that are no whole number or finer than 2880 dpi: the job
// does not open, nothing reaches the printer, and log and ticket name the key and its value.
TEST(SureColorDirectResolutions, UnstatableVerticalsAreRefusedAtJobOpen) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        double y;
        const char* shown;
    };
    const Case kCases[] = {{540, "540"}, {1080, "1080"}, {600, "600"}, {1200, "1200"}, {2400, "2400"},
                           {5760, "5760"}, {48, "48"}, {720.5, "720.5"}};
    for (const Model* model : {&kS30600, &kS50600}) {
        scdirect::CaptureJobs capture(model->id, model->id == 3212 ? &scdirect::S50600HostFolders : nullptr);
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::to_string(model->id) + " y " + c.shown);
            JobSpec jobSpec;
            jobSpec.ticket = model->ticket;
            jobSpec.width = 37;
            jobSpec.height = 9;
            jobSpec.pages = 1;
            jobSpec.doubles = {{"Output/Prn/Printer/ResolutionX", 720},
                               {"Output/Prn/Printer/ResolutionY", c.y},
                               {"Output/Input/RipResolutionX", 720},
                               {"Output/Input/RipResolutionY", c.y}};
            JobRun run;
            scdirect::RunFlatJob(jobSpec, std::vector<uint8_t>(static_cast<size_t>(model->channels), 128), run);
            EXPECT_NE(run.openJob, 0);
            for (const auto& block : run.recorder.blocks)
                EXPECT_TRUE(block.bytes.empty()) << "block " << std::hex << block.tag << " sent bytes";
            EXPECT_EQ(run.recorder.Count(SPLTAG_OPEN_JOB), 0u);
            EXPECT_EQ(run.recorder.Count(SPLTAG_CANCEL), 0u);
            const std::string key = "Output/Prn/Printer/ResolutionY " + std::string(c.shown) + " dpi";
            EXPECT_NE(run.error.find("\n0 OpenJobSureColor: " + key + " cannot be stated exactly"), std::string::npos)
                << run.error;
            EXPECT_NE(run.error.find("ticket Output/ErrorMessage: The resolution Output/Prn/Printer/ResolutionY = " +
                                     std::string(c.shown) + " dpi is not supported"),
                      std::string::npos)
                << run.error;
        }
    }
}

// Horizontal resolutions the units state but the halftoner has no dot curves for (only 360, 720 and
// 1440 dpi across have them): refused at job open, before any byte reaches the printer, with the key,
// its value and the resolutions that print.
TEST(SureColorDirectResolutions, HorizontalsWithoutDotCurvesAreRefusedBeforeAnyByte) {
    SKIP_WITHOUT_STUBS();
    const int kCases[] = {180, 2880, 90, 480};
    for (const Model* model : {&kS30600, &kS50600}) {
        scdirect::CaptureJobs capture(model->id, model->id == 3212 ? &scdirect::S50600HostFolders : nullptr);
        for (const int x : kCases) {
            SCOPED_TRACE(std::to_string(model->id) + " x " + std::to_string(x));
            JobSpec jobSpec;
            jobSpec.ticket = model->ticket;
            jobSpec.width = 37;
            jobSpec.height = 9;
            jobSpec.pages = 1;
            jobSpec.doubles = {{"Output/Prn/Printer/ResolutionX", double(x)},
                               {"Output/Prn/Printer/ResolutionY", 720},
                               {"Output/Input/RipResolutionX", double(x)},
                               {"Output/Input/RipResolutionY", 720}};
            JobRun run;
            scdirect::RunFlatJob(jobSpec, std::vector<uint8_t>(static_cast<size_t>(model->channels), 128),
                                 run);
            EXPECT_NE(run.openJob, 0);
            for (const auto& block : run.recorder.blocks)
                EXPECT_TRUE(block.bytes.empty()) << "block " << std::hex << block.tag << " sent bytes";
            EXPECT_EQ(run.recorder.Count(SPLTAG_OPEN_JOB), 0u);
            EXPECT_EQ(run.recorder.Count(SPLTAG_CANCEL), 0u);
            const std::string value = std::to_string(x);
            EXPECT_NE(run.error.find("\n0 OpenJobSureColor: Output/Prn/Printer/ResolutionX " + value +
                                     " dpi: no dot curves for " + value +
                                     " x 720 dpi; this printer prints at 360, 720 or 1440 dpi across"),
                      std::string::npos)
                << run.error;
            EXPECT_NE(
                run.error.find(
                    "ticket Output/ErrorMessage: The resolution Output/Prn/Printer/ResolutionX = " + value +
                    " dpi is not supported by this printer: it prints at 360, 720 or "
                    "1440 dpi across."),
                std::string::npos)
                << run.error;
        }
    }
}

}  // namespace
