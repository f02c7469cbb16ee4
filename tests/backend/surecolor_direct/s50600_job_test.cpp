// Whole SC-S50600 direct jobs through the job driver: without white, with white in the colour's
// pass and with white as a layer of its own, the stream decodes back to exactly the planes the
// planar halftoner produced, in the layers the printer prints them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "backend/surecolor_direct/surecolor_direct_test_support.h"
#include "prndecode/remote_mode.h"

namespace {

using namespace legacytest;
using scdirect::Captured;
using scdirect::Placed;

struct Override : scdirect::CaptureJobs {
    Override() : CaptureJobs(3212, &scdirect::S50600HostFolders) {}
};

// The first `planes` planes of every line of a dump.
prndecode::HalftoneDump FirstPlanes(const prndecode::HalftoneDump& dump, int planes) {
    prndecode::HalftoneDump out = dump;
    out.planes = planes;
    for (auto& line : out.lines)
        line.resize(static_cast<size_t>(planes) * static_cast<size_t>(dump.planeBytes));
    return out;
}

struct WhiteCase {
    const char* name;
    int mode, order, quality;
    int planesSent;        // planes the dump is compared with
    uint8_t whiteCode;     // 127 one pass, 63 a layer of its own
    int firstLayerPlanes;  // data blocks per live line
    bool layered;
    bool whiteFirst;  // the white layer prints first
};

// clang-format off
const WhiteCase kCases[] = {
    {"no white", -1, -1, 8, 4, 0, 4, false, false},
    {"color on white", 0, 0, 8, 5, 127, 5, false, false},
    {"white on color (mirrored)", 1, 1, 6, 5, 127, 5, false, false},
    {"white on color", 2, 3, 16, 5, 127, 5, false, false},
    {"color on white, multi layer", 0, 7, 8, 5, 63, 1, true, true},
    {"white on color (mirrored), multi layer", 0, 8, 16, 5, 63, 4, true, false},
    {"white on color, multi layer", 1, 9, 6, 5, 63, 4, true, false},
};
// clang-format on

// The job's ticket keys besides the white ones.
struct Extra {
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, double>> doubles;
};

void RunCase(const WhiteCase& c, int resX, int resY, int pages, const Extra& extra = {}) {
    Captured().clear();
    JobSpec jobSpec;
    jobSpec.ticket = "scs50600.ticket";
    jobSpec.width = 37;
    jobSpec.height = 9;
    jobSpec.channels = 5;
    jobSpec.pages = pages;
    jobSpec.doubles = ResolutionKeys(resX, resY);
    jobSpec.ints = {{"Output/Prn/Specific/White/Mode", c.mode},
                    {"Output/Prn/Specific/White/Order", c.order},
                    {"Output/Prn/Specific/PrintQuality", c.quality}};
    jobSpec.ints.insert(jobSpec.ints.end(), extra.ints.begin(), extra.ints.end());
    jobSpec.doubles.insert(jobSpec.doubles.end(), extra.doubles.begin(), extra.doubles.end());
    JobRun run;
    RunJob(jobSpec, run);
    ASSERT_EQ(run.openJob, 0) << run.error;
    EXPECT_EQ(run.halftoneMode, 117);
    EXPECT_EQ(run.bitsPerDot, 2);
    for (int r : run.openPageHook) EXPECT_EQ(r, 0);

    // Open job, the close-job and cancel blocks made at job open; per page the driver's link, the
    // page set-up, the live lines, for a layered page the between-layers block and the replayed
    // lines, then the page end.
    const int h = jobSpec.height;
    const int dataBlocks = c.firstLayerPlanes * h + (c.layered ? 1 + (5 - c.firstLayerPlanes) * h : 0);
    EXPECT_EQ(run.recorder.Tags(), scdirect::JobTags(pages, static_cast<size_t>(dataBlocks)));
    ASSERT_EQ(run.recorder.OfTag(SPLTAG_CANCEL).size(), 1u);
    EXPECT_EQ(run.recorder.OfTag(SPLTAG_CANCEL)[0]->bytes.size(), 64u);
    ASSERT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_JOB).size(), 1u);
    EXPECT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_JOB)[0]->bytes.size(), 28u);

    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(DecodeJob(run, pages, resX, resY, &result));
    EXPECT_TRUE(result.warnings.empty()) << result.warnings[0];
    // The remote-mode grammar as well (prndecode --remote): the page set-up and the layers'
    // blocks, every count, one plane line a data block, each page and layer starting at the
    // image's top offset.
    prndecode::RemoteExpect expect = prndecode::RemoteExpectOf(run.recorder.blocks);
    expect.firstMove = Placed().top;
    const prndecode::RemoteReport remote = prndecode::CheckRemoteMode(run.recorder.blocks, expect);
    EXPECT_TRUE(remote.ok) << remote.errors[0];
    EXPECT_EQ(remote.pageStarts, static_cast<size_t>(pages));
    EXPECT_EQ(remote.planeLines, static_cast<size_t>(pages * c.planesSent * h));
    EXPECT_EQ(remote.backfeeds, c.layered ? static_cast<size_t>(pages) : 0u);
    ASSERT_EQ(Captured().size(), static_cast<size_t>(pages));
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = Captured()[static_cast<size_t>(p)];
        EXPECT_EQ(dump.planes, 5);
        EXPECT_EQ(dump.planeBytes, (37 + 3) / 4);
        EXPECT_EQ(dump.lines.size(), static_cast<size_t>(h));
        EXPECT_EQ(page.rasters.size(), static_cast<size_t>(c.planesSent * h));
        EXPECT_EQ(page.layers, c.layered ? 2 : 1);
        const uint8_t codes[] = {2, 1, 4, 0, c.whiteCode};  // cyan, magenta, yellow, black, white
        prndecode::CompareOptions where;
        where.planeColour = codes;
        // The image sits where the job driver placed it, on every page and in every layer; the
        // printer's horizontal start is on the 8-dot grid.
        where.firstLine = Placed().top;
        where.firstDot = (Placed().left + 7) / 8 * 8;
        EXPECT_EQ(prndecode::CompareWithDump(page, FirstPlanes(dump, c.planesSent), where), "");
        // In both layers every dot lies inside the page the layer declares.
        EXPECT_EQ(scdirect::CheckInkInsideThePage(result, p, resX, resY), "");
        // Each plane in its layer: white in the first or the second, colour in the other.
        for (size_t i : page.rasters) {
            const prndecode::RasterBlock& rb = result.rasters[i];
            const bool white = rb.colour == c.whiteCode && c.planesSent == 5;
            const int want = !c.layered ? 0 : (white == c.whiteFirst ? 0 : 1);
            EXPECT_EQ(rb.layer, want) << "colour " << int(rb.colour);
        }
        size_t inked = 0;
        for (const auto& [code, plane] : page.planes) inked += plane.InkedDots();
        EXPECT_GT(inked, 0u) << "the page printed nothing";
        if (c.planesSent == 5) {
            auto w = page.planes.find(c.whiteCode);
            ASSERT_NE(w, page.planes.end());
            EXPECT_GT(w->second.InkedDots(), 0u) << "no white printed";
        }
    }
}

// Every resolution the printer offers (360 x 720, 720 x 720, 720 x 1440, 1440 x 1440) and the
// others the planar halftoner takes, without white.
// One resolution a case, so that they run side by side.
class SureColorS50600Resolutions : public ::testing::TestWithParam<size_t> {};

TEST_P(SureColorS50600Resolutions, DecodesToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    Override capture;
    const auto [resX, resY] = scdirect::AllResolutions().at(GetParam());
    for (int pages : {1, 2}) {
        SCOPED_TRACE(std::to_string(resX) + "x" + std::to_string(resY) + " pages " + std::to_string(pages));
        RunCase(kCases[0], resX, resY, pages);
    }
}

INSTANTIATE_TEST_SUITE_P(SureColorS50600Job, SureColorS50600Resolutions,
                         ::testing::Range<size_t>(0, scdirect::AllResolutions().size()));

// Every white order, one and two pages, at every resolution the printer offers; one white
// order a case.
class SureColorS50600White : public ::testing::TestWithParam<size_t> {};

TEST_P(SureColorS50600White, WhiteOnePassAndMultiLayer) {
    SKIP_WITHOUT_STUBS();
    Override capture;
    {
        const WhiteCase& c = kCases[GetParam()];
        for (auto [resX, resY] :
             {std::pair{360, 720}, std::pair{720, 720}, std::pair{720, 1440}, std::pair{1440, 1440}}) {
            for (int pages : {1, 2}) {
                SCOPED_TRACE(std::string(c.name) + " " + std::to_string(resX) + "x" + std::to_string(resY) +
                             " pages " + std::to_string(pages));
                RunCase(c, resX, resY, pages);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SureColorS50600Job, SureColorS50600White, ::testing::Range<size_t>(0, std::size(kCases)));

// Small sheets with the image in their centre: every page and both layers of a page start at the
// image's top offset and left offset, inside the page they declare (on the wider sheet the image
// lies right of the margins and the image's width and below the margins and the image's height).
TEST(SureColorS50600Job, EveryPageAndLayerStartsAtTheImagePosition) {
    SKIP_WITHOUT_STUBS();
    Override capture;
    for (auto [width, height] : {std::pair{10.0, 10.0}, std::pair{30.0, 20.0}}) {
        const Extra centred{{{"Output/Prn/ImagePos/Mode", 3}},
                            {{"Output/Prn/Media/Size/Width", width}, {"Output/Prn/Media/Size/Height", height}}};
        for (const WhiteCase* c : {&kCases[0], &kCases[2], &kCases[4], &kCases[6]}) {
            SCOPED_TRACE(std::string(c->name) + " sheet " + std::to_string(width) + " mm");
            RunCase(*c, 720, 720, 2, centred);
            EXPECT_GT(Placed().left, 8);
            EXPECT_GT(Placed().top, 1);
        }
    }
}

// White asked for with a quality the printer cannot print white in: the job does not open and
// the host is told why.
TEST(SureColorS50600Job, WhiteWithAnotherQualityIsRefused) {
    SKIP_WITHOUT_STUBS();
    Override capture;
    JobSpec jobSpec;
    jobSpec.ticket = "scs50600.ticket";
    jobSpec.width = 37;
    jobSpec.height = 9;
    jobSpec.channels = 5;
    jobSpec.pages = 1;
    jobSpec.ints = {{"Output/Prn/Specific/White/Mode", 0},
                    {"Output/Prn/Specific/White/Order", 9},
                    {"Output/Prn/Specific/PrintQuality", 4}};
    JobRun run;
    RunJob(jobSpec, run);
    EXPECT_NE(run.openJob, 0);
    EXPECT_NE(run.error.find("Invalid print mode. White printing is not supported."), std::string::npos);
    EXPECT_EQ(run.recorder.Count(SPLTAG_DATA), 0u);
    EXPECT_EQ(run.recorder.Count(SPLTAG_OPEN_JOB), 0u);
}

}  // namespace
