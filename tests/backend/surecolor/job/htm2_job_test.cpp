// Whole SC-S30600 contone jobs through the job driver and the stand-in HTM2 library: the
// host's blocks in their order, the bands handed to the library holding the input pixels, and
// the parameters read back from the library's call log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/job/htm2_job_support.h"
#include "halftone/core/halftone.h"
#include "htm2_stub.h"

namespace {

using htm2job::JobRun;

uint8_t Pixel(int page, int x, int y, int c) {
    return static_cast<uint8_t>(page * 40 + y * 7 + x * 3 + c);
}

void RunJob(int width, int height, int pages, JobRun& run) {
    htm2stub::Stub().Reset();
    htm2stub::Config config;
    htm2stub::PrintMode mode;
    mode.index = 400012;
    mode.values = {{301, {4000}}, {302, {720}}, {303, {720}}, {304, {241}}};
    config.printModes = {mode};
    config.getValues = {{200, 360}, {201, 360}};
    htm2stub::Stub().SetDefaultConfig(config);

    htm2job::JobRig rig(width, height, {{"EPHR_KG00.plugin", htm2stub::Exports()}}, false);
    htm2job::RunPages(rig, 4, pages, &Pixel, run);
    EXPECT_TRUE(run.backEndGone);
}

TEST(HTM2Job, TwoPagesReachTheHostInBlockOrderWithTheInputPixelsInEveryBand) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const int width = 13, height = 70, pages = 2;
    JobRun run;
    RunJob(width, height, pages, run);
    ASSERT_EQ(run.openJob, 0) << run.log;
    EXPECT_EQ(run.openPage, (std::vector<int>{0, 0}));
    EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));
    EXPECT_EQ(run.closeJob, 0);

    EXPECT_EQ(htm2job::FoldedTags(run.blocks), htm2job::JobTags(pages)) << run.log;
    EXPECT_EQ(run.blocks[1].bytes.size(), 30u);
    EXPECT_EQ(run.blocks[2].bytes.size(), 64u);

    // Two bands a page (64 + 6 lines), each line the input's CMYK pixels padded to 16 pixels.
    std::vector<htm2stub::BandCopy> bands;
    for (const auto& e : run.calls)
        if (e.name == "EPHR_BandOut") bands.push_back(e.bands.at(0));
    ASSERT_EQ(bands.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int p = i / 2 + 1;
        const int top = (i % 2) * 64;
        const int rows = i % 2 ? 6 : 64;
        EXPECT_EQ(bands[i].area.page.top, top);
        EXPECT_EQ(bands[i].area.page.bottom, top + rows);
        EXPECT_EQ(bands[i].bytesPerLine, 64);
        ASSERT_EQ(bands[i].bytes.size(), static_cast<std::size_t>(64 * rows));
        bool same = true;
        for (int r = 0; r < rows; ++r)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                    same = same && static_cast<uint8_t>(
                                       bands[i].bytes[static_cast<std::size_t>(r * 64 + x * 4 + c)]) ==
                                       Pixel(p, x, top + r, c);
        EXPECT_TRUE(same);
    }

    // The page's parameters from the ticket: bidirectional, vacuum 40, dry time 2 minutes,
    // blower at its default 2, and the paper size at 720 / 360 = 2 dots a unit.
    std::vector<std::vector<int32_t>> values;
    for (const auto& e : run.calls) {
        if (e.name == "EPHR_StartPage") break;
        if (e.name == "EPHR_SetValue" && e.ints[0] < 500 && e.ints[0] != 418)
            values.push_back(std::vector<int32_t>(e.ints.begin(), e.ints.end()));
    }
    EXPECT_EQ(values, (std::vector<std::vector<int32_t>>{{102, 1, 400012}, {102, 1, 400012}, {306, 1, 1}}));
    bool vacuum = false, dry = false, blower = false;
    for (const auto& e : run.calls) {
        if (e.name != "EPHR_SetValue") continue;
        vacuum = vacuum || e.ints == std::vector<int32_t>{706, 1, 40};
        dry = dry || e.ints == std::vector<int32_t>{701, 1, 120};
        blower = blower || e.ints == std::vector<int32_t>{714, 1, 2};
    }
    EXPECT_TRUE(vacuum && dry && blower);
    for (const auto& e : run.calls)
        if (e.name == "EPHR_StartPage") {
            EXPECT_EQ(e.page.images.at(0).width, width);
            EXPECT_EQ(e.page.images.at(0).height, height);
        }
}

}  // namespace
