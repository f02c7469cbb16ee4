// Whole SC-S70600 jobs through the job driver, its six-plane contone halftoner and the stand-in
// HTM2 and print-mode libraries: two pages for layer tables of one, two and three layers, with
// and without split head, checked per library page for its print mode and, per data channel,
// for the halftoner's plane (the first layer from the job's lines, the others replayed).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/htm2_test_support.h"
#include "backend/surecolor/job/htm2_job_support.h"
#include "epmc_stub.h"
#include "htm2_stub.h"

namespace {

using htm2job::JobRun;

// Input pixels: C, M, Y, K, white and metallic, small enough that no ink limit applies.
uint8_t Pixel(int page, int x, int y, int c) {
    if (c == 4) return static_cast<uint8_t>(100 + page * 30 + y + 2 * x);
    if (c == 5) return static_cast<uint8_t>(20 + page * 11 + 2 * y + x);
    return static_cast<uint8_t>(page * 9 + y % 20 + x + c);
}

enum Channel { kC, kW, kM };

// One library page: its print mode and data channels in the order of its band bitmaps.
struct LayerPage {
    int printMode;
    std::vector<Channel> channels;
};

struct JobCase {
    const char* what;
    int media;
    int whiteMode, whiteOrder, metallicMode, metallicOrder;
    std::vector<LayerPage> layers;  // of each page, in print order
};

struct LibPage {
    int mode = -1;
    std::vector<std::string> bytes;
};

constexpr int kWidth = 13, kHeight = 70;

void RunJob(const JobCase& c, JobRun& run) {
    // Quality index 1 at 720x720 is pass code 240. Media 4000 prints CMYK, 4200 metallic with
    // the colour, 4300 both spot inks with it (in the same-pass variants, 204200 and 204300),
    // 4400 white with it.
    std::vector<epmcstub::Mode> modes;
    int index = 1;
    for (const auto& [id, white, metallic, kind, method] : std::vector<std::array<int, 5>>{
             {40000, 0, 0, 1, 1}, {42000, 0, 1, 2, 2}, {43000, 1, 1, 2, 2}, {44000, 1, 0, 2, 2}}) {
        modes.push_back(htm2test::PrintModeRecord(index++, id, 720, 720, 240, white, metallic, kind, method));
    }
    htm2job::ServeLayeredStandIns(modes);

    htm2job::JobRig rig(kWidth, kHeight,
                        {{"EPHR_KG01.plugin", htm2stub::Exports()}, {"EPMC.plugin", epmcstub::Exports()}},
                        true);
    rig.SetInt("Output/Prn/Printer/InputColorMode", 6);
    rig.SetInt("Process/Components", 6);
    rig.SetInt("Output/Prn/Printer/Model", 3217);
    rig.SetInt("Output/Prn/Media/Spec/TypeID", c.media);
    rig.SetInt("Output/Prn/Specific/PrintQuality", 1);
    rig.SetInt("Output/Prn/Specific/White/Mode", c.whiteMode);
    rig.SetInt("Output/Prn/Specific/White/Order", c.whiteOrder);
    rig.SetInt("Output/Prn/Specific/Metallic/Mode", c.metallicMode);
    rig.SetInt("Output/Prn/Specific/Metallic/Order", c.metallicOrder);
    htm2job::RunPages(rig, 6, 2, &Pixel, run);
}

// The bytes of one channel of a page as the halftoner hands them on: the line padded to a
// multiple of 8 pixels, and mirrored when an ink over the colour asks for it.
std::string Plane(int page, Channel ch, bool mirrored) {
    const int padded = (kWidth + 7) / 8 * 8;
    std::string out;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < padded; ++x) {
            const int from = mirrored ? kWidth - 1 - x : x;
            const bool inside = x < kWidth;
            if (ch == kC) {
                for (int k = 0; k < 4; ++k)
                    out.push_back(static_cast<char>(inside ? Pixel(page, from, y, k) : 0));
            } else {
                out.push_back(static_cast<char>(inside ? Pixel(page, from, y, ch == kW ? 4 : 5) : 0));
            }
        }
    }
    return out;
}

class HTM2S70Job : public ::testing::TestWithParam<JobCase> {};

TEST_P(HTM2S70Job, TwoPagesPrintEveryLayerWithTheHalftonersPlanes) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const JobCase& c = GetParam();
    JobRun run;
    RunJob(c, run);
    ASSERT_EQ(run.openJob, 0) << run.log;
    EXPECT_EQ(run.openPage, (std::vector<int>{0, 0})) << run.log;
    EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));
    EXPECT_EQ(run.closeJob, 0);
    EXPECT_TRUE(run.tempEmpty);

    // One printer page per page, whatever its number of layers.
    EXPECT_EQ(htm2job::FoldedTags(run.blocks), htm2job::JobTags(2)) << run.log;

    std::vector<LibPage> pages;
    std::vector<std::string> sequence;
    LibPage current;
    for (const auto& e : run.calls) {
        const std::string n = e.name.substr(5);
        EXPECT_EQ(e.result, 0) << e.name << " #" << e.sequence;
        if (n == "StartRepeatMode" || n == "DoRepeat" || n == "EndRepeatMode" || n == "StartPage")
            sequence.push_back(n);
        if (n == "SetValue" && e.ints[0] == 102) current.mode = e.ints[2];
        if (n == "BandOut") {
            current.bytes.resize(std::max(current.bytes.size(), e.bands.size()));
            for (std::size_t b = 0; b < e.bands.size(); ++b) current.bytes[b] += e.bands[b].bytes;
        }
        if (n == "EndPage") {
            pages.push_back(current);
            current = LibPage{};
        }
    }
    std::vector<std::string> onePage = {"StartRepeatMode", "StartPage"};
    for (std::size_t i = 1; i < c.layers.size(); ++i)
        onePage.insert(onePage.end(), {"DoRepeat", "StartPage"});
    onePage.push_back("EndRepeatMode");
    std::vector<std::string> calls = onePage;
    calls.insert(calls.end(), onePage.begin(), onePage.end());
    EXPECT_EQ(sequence, calls);

    const bool mirrored = (c.whiteMode != 3 && c.whiteOrder == 1) ||
                          (c.metallicMode != 3 && c.metallicOrder == 3) || c.metallicOrder == 4;
    ASSERT_EQ(pages.size(), 2 * c.layers.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const int p = static_cast<int>(i / c.layers.size()) + 1;
        const LayerPage& layer = c.layers[i % c.layers.size()];
        EXPECT_EQ(pages[i].mode, layer.printMode);
        ASSERT_EQ(pages[i].bytes.size(), layer.channels.size());
        for (std::size_t k = 0; k < layer.channels.size(); ++k)
            EXPECT_TRUE(pages[i].bytes[k] == Plane(p, layer.channels[k], mirrored)) << k;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LayerTables, HTM2S70Job,
    ::testing::Values(
        JobCase{"E4_ColourWhiteMetallic", 4000, 0, 1, 0, 1,
                {{40000, {kC}}, {401020, {kW}}, {400020, {kM}}}},
        JobCase{"E3_MetallicColourWhite", 4000, 0, 1, 0, 0,
                {{400020, {kM}}, {40000, {kC}}, {401020, {kW}}}},
        JobCase{"E1_WhiteMetallicColour", 4000, 0, 0, 0, 2,
                {{401020, {kW}}, {400020, {kM}}, {40000, {kC}}}},
        JobCase{"D_MetallicUnderColour", 4000, 3, 0, 0, 0,
                {{400020, {kM}}, {40000, {kC}}}},
        JobCase{"J1_WhiteUnderColourAndMetallic", 204200, 0, 0, 0, 1,
                {{401020, {kW}}, {42000, {kC, kM}}}},
        JobCase{"I1_MetallicUnderColourAndWhite", 204400, 0, 2, 0, 0,
                {{400020, {kM}}, {44000, {kW, kC}}}},
        JobCase{"I2_ColourAndWhiteUnderMetallic", 204400, 0, 1, 0, 1,
                {{44000, {kC, kW}}, {400020, {kM}}}},
        JobCase{"H_ColourAndWhiteInOnePass", 204300, 0, 0, 3, 0,
                {{43000, {kW, kC}}}}),
    [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
