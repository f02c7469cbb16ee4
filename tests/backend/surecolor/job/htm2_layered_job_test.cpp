// Whole SC-S50600 and SC-R70600 white jobs through the job driver, its contone halftoner and the
// stand-in HTM2 and print-mode libraries: two pages in each layer order, the repeat-mode calls,
// the blocks the host receives and, per library page, the band bytes against the halftoner's
// planes (the first layer from the job's lines, the others replayed from the layer files).
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/htm2_test_support.h"
#include "backend/surecolor/job/htm2_job_support.h"
#include "epmc_stub.h"
#include "htm2_stub.h"

namespace {

using htm2job::JobRun;

// Input pixels: C, M, Y, K and white, small enough that no ink limit applies.
uint8_t Pixel(int page, int x, int y, int c) {
    if (c == 4) return static_cast<uint8_t>(100 + page * 30 + y + 2 * x);
    return static_cast<uint8_t>(page * 9 + y % 20 + x + c);
}

struct LayerCase {
    const char* what;
    int model;
    int whiteOrder;
    int quality;
    bool whiteFirst;
    int whitePrintMode;
    int colorPrintMode;
};

void RunJob(const LayerCase& c, int width, int height, JobRun& run) {
    // Medium 4000: quality 0 at 720x720, quality 3 at 720x1440, in the pass codes of each printer.
    std::vector<epmcstub::Mode> modes;
    const bool r70 = c.model != 3213;
    for (const auto& [index, id, resY, pass] : std::vector<std::tuple<int, int, int, int>>{
             {1, 40000, 720, r70 ? 242 : 240}, {2, 40001, 1440, 241}}) {
        modes.push_back(htm2test::PrintModeRecord(index, id, 720, resY, pass, 0, 0, 0, 0));
    }
    htm2job::ServeLayeredStandIns(modes);

    htm2job::JobRig rig(width, height,
                        {{r70 ? "EPHR_KG05.plugin" : "EPHR_KG02.plugin", htm2stub::Exports()},
                         {"EPMC.plugin", epmcstub::Exports()}},
                        true);
    rig.SetInt("Output/Prn/Printer/InputColorMode", 5);
    rig.SetInt("Process/Components", 5);
    rig.SetInt("Output/Prn/Printer/Model", c.model);
    rig.SetInt("Output/Prn/Specific/PrintQuality", c.quality);
    rig.SetInt("Output/Prn/Specific/White/Mode", 0);
    rig.SetInt("Output/Prn/Specific/White/Order", c.whiteOrder);
    rig.SetInt("Output/Prn/Specific/MetaKLN/FeedAfterPrint", 2);
    htm2job::RunPages(rig, 5, 2, &Pixel, run);
}

// The bytes of one data channel of a page as the halftoner hands them on: the line padded to a
// multiple of 8 pixels and, for white order 1, mirrored.
std::string Channel(int page, bool white, bool mirrored, int width, int height) {
    const int padded = (width + 7) / 8 * 8;
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < padded; ++x) {
            const int from = mirrored ? width - 1 - x : x;
            const bool inside = x < width;
            if (white) {
                out.push_back(static_cast<char>(inside ? Pixel(page, from, y, 4) : 0));
            } else {
                for (int k = 0; k < 4; ++k)
                    out.push_back(static_cast<char>(inside ? Pixel(page, from, y, k) : 0));
            }
        }
    }
    return out;
}

class HTM2LayeredJob : public ::testing::TestWithParam<LayerCase> {};

TEST_P(HTM2LayeredJob, TwoPagesPrintBothLayersWithTheHalftonersPlanes) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const LayerCase& c = GetParam();
    const int width = 13, height = 70;
    JobRun run;
    RunJob(c, width, height, run);
    ASSERT_EQ(run.openJob, 0) << run.log;
    EXPECT_EQ(run.openPage, (std::vector<int>{0, 0})) << run.log;
    EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));
    EXPECT_EQ(run.closeJob, 0);
    EXPECT_TRUE(run.tempEmpty);

    EXPECT_EQ(htm2job::FoldedTags(run.blocks), htm2job::JobTags(2)) << run.log;

    // Per library page: its print mode, the feed after print, and its bands' bytes.
    struct LibPage {
        int mode = -1, feed = -1;
        std::string bytes;
        int bytesPerLine = 0;
    };
    std::vector<LibPage> pages;
    std::vector<std::string> sequence;
    LibPage current;
    for (const auto& e : run.calls) {
        const std::string n = e.name.substr(5);
        if (n == "StartRepeatMode" || n == "DoRepeat" || n == "EndRepeatMode" || n == "StartPage")
            sequence.push_back(n);
        if (n == "SetValue" && e.ints[0] == 102) current.mode = e.ints[2];
        if (n == "SetValue" && e.ints[0] == 716) current.feed = e.ints[2];
        if (n == "BandOut") {
            current.bytes += e.bands.at(0).bytes;
            current.bytesPerLine = e.bands.at(0).bytesPerLine;
        }
        if (n == "EndPage") {
            pages.push_back(current);
            current = LibPage{};
        }
    }
    const std::vector<std::string> onePage = {"StartRepeatMode", "StartPage", "DoRepeat", "StartPage",
                                              "EndRepeatMode"};
    std::vector<std::string> calls = onePage;
    calls.insert(calls.end(), onePage.begin(), onePage.end());
    EXPECT_EQ(sequence, calls);
    ASSERT_EQ(pages.size(), 4u);
    const bool mirrored = c.whiteOrder == 1;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool white = (i % 2 == 0) == c.whiteFirst;
        const LibPage& p = pages[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.mode, white ? c.whitePrintMode : c.colorPrintMode);
        EXPECT_EQ(p.feed, 1);  // no layer feeds after print, though the job asks for 2
        EXPECT_EQ(p.bytesPerLine, white ? 16 : 64);
        EXPECT_TRUE(p.bytes == Channel(i / 2 + 1, white, mirrored, width, height));
    }
}

INSTANTIATE_TEST_SUITE_P(
    LayerOrders, HTM2LayeredJob,
    ::testing::Values(LayerCase{"S50WhiteOnColour", 3213, 1, 0, false, 400002, 40000},
                      LayerCase{"S50WhiteOnColourOrder3", 3213, 3, 0, false, 400002, 40000},
                      LayerCase{"S50ColourOnWhite", 3213, 0, 0, true, 400002, 40000},
                      LayerCase{"S50ColourOnWhiteOrder2Quality3", 3213, 2, 3, true, 400003, 40001},
                      LayerCase{"R70WhiteOnColour", 3230, 1, 0, false, 400002, 40000},
                      LayerCase{"R70ColourOnWhiteQuality3", 3230, 0, 3, true, 400003, 40001}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.what); });

}  // namespace
