// Flat tints on the SureColor direct models lay as much ink as the same tints on a remote-mode
// model at the same resolution.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "backend/surecolor_direct/flat_tint_support.h"
#include "backend/surecolor_direct/surecolor_direct_test_support.h"

namespace {

using namespace legacytest;

struct Measured {
    scdirect::Coverage cyan;
    std::string error;
};

Measured Measure(const std::string& ticket, int model, int resX, int resY, int tint) {
    Measured m;
    JobSpec jobSpec;
    jobSpec.ticket = ticket;
    jobSpec.width = 64;
    jobSpec.height = 32;
    jobSpec.pages = 1;
    jobSpec.doubles = ResolutionKeys(resX, resY);
    jobSpec.ints = {{"Output/Prn/ImagePos/Mode", 0}};
    const uint8_t c = static_cast<uint8_t>((tint * 255 + 50) / 100);
    std::vector<uint8_t> pixel = {c, 0, 0, 0};
    if (model == 3212) pixel.push_back(0);  // no white
    JobRun run;
    scdirect::RunFlatJob(jobSpec, pixel, run);
    if (run.openJob != 0) {
        m.error = "job did not open: " + run.error;
        return m;
    }
    prndecode::Options options;
    options.resX = resX;
    options.resY = resY;
    const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks, options);
    if (!result.ok || result.pages.size() != 1) {
        m.error = result.errors.empty() ? "no page" : result.errors[0];
        return m;
    }
    const prndecode::Page& page = result.pages[0];
    const auto it = page.planes.find(0x02);
    // The image's first line and dot on the page: the first raster's place.
    long x0 = 1 << 30, y0 = 1 << 30;
    for (size_t i : page.rasters) {
        x0 = std::min(x0, result.rasters[i].x);
        y0 = std::min(y0, result.rasters[i].y);
    }
    m.cyan = scdirect::CoverageOf(it == page.planes.end() ? nullptr : &it->second, x0, y0, jobSpec.width,
                                  jobSpec.height);
    return m;
}

struct TintPair {
    int x, y;
    int largestLevel;  // the largest droplet of the SureColor's set: 3 of three sizes, 2 of two
};

// Three droplet sizes only where the head fires 720 lines down and not 1440 dots across.
// clang-format off
const TintPair kTintPairs[] = {
    {360, 360, 2},  {360, 720, 3},  {360, 1440, 2},
    {720, 360, 2},  {720, 720, 3},  {720, 1440, 2},
    {1440, 360, 2}, {1440, 720, 2}, {1440, 1440, 2},
};
// clang-format on

// Cyan tints of 0, 25, 50, 75 and 100 % on both SureColor direct models and on a remote-mode
// model at the same resolution (the Stylus Pro 4880 in CMYK): nothing at 0 %, a droplet on every
// pixel at 100 % on both, the SureColor's all of its largest size; in between the SureColor's ink
// rises with the tint and its dots cover at least as much of the image as the remote-mode model's
// less a few percent (the models' own dot curves set how much more).
void ExpectTintsAsOnARemoteModeModel(const char* ticket, int model, const TintPair& pair) {
    scdirect::CaptureJobs folders(3212, &scdirect::S50600HostFolders);
    {
        {
            SCOPED_TRACE(std::to_string(model) + " " + std::to_string(pair.x) + "x" + std::to_string(pair.y));
            double previous = -1.0;
            for (int tint : {0, 25, 50, 75, 100}) {
                SCOPED_TRACE(std::to_string(tint) + " %");
                const Measured sc = Measure(ticket, model, pair.x, pair.y, tint);
                const Measured rm = Measure("../remote/spx880.ticket", 141, pair.x, pair.y, tint);
                ASSERT_EQ(sc.error, "");
                ASSERT_EQ(rm.error, "");
                if (tint == 0) {
                    EXPECT_EQ(sc.cyan.inked, 0.0);
                    EXPECT_EQ(rm.cyan.inked, 0.0);
                } else if (tint == 100) {
                    EXPECT_EQ(rm.cyan.inked, 1.0);
                    EXPECT_NEAR(sc.cyan.inked, rm.cyan.inked, 0.03);
                    EXPECT_NEAR(sc.cyan.level, pair.largestLevel / 3.0, 0.03);
                } else {
                    EXPECT_GE(sc.cyan.inked, rm.cyan.inked - 0.03);
                    EXPECT_GT(sc.cyan.level, previous);
                }
                previous = sc.cyan.level;
            }
        }
    }
}

// One resolution a case, so that they run side by side.
class SureColorFlatTint : public ::testing::TestWithParam<size_t> {};

TEST_P(SureColorFlatTint, S30600TintsLayTheirInkAsOnARemoteModeModel) {
    SKIP_WITHOUT_STUBS();
    ExpectTintsAsOnARemoteModeModel("scs30600.ticket", 3209, kTintPairs[GetParam()]);
}

TEST_P(SureColorFlatTint, S50600TintsLayTheirInkAsOnARemoteModeModel) {
    SKIP_WITHOUT_STUBS();
    ExpectTintsAsOnARemoteModeModel("scs50600.ticket", 3212, kTintPairs[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SureColorFlatTint, ::testing::Range<size_t>(0, std::size(kTintPairs)));

}  // namespace
