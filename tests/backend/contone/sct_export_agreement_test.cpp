// What the capability export offers for the SC-T contone and RGB models against what their
// back-end over the vendor's contone plug-in accepts: every resolution with every colour mode and
// halftone mode (at the version the export names) is printed as a two-page job through the
// stand-in plug-in and must open its job and both pages at the resolution asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/remote/export_offer.h"
#include "contone_job_support.h"

namespace {

struct Combination {
    int model, resX, resY, mode, halftone, version;
};

// RGB modes take three-byte pixels and an RGB linearization.
bool IsRgb(int mode) {
    return mode == 37 || mode == 39 || mode == 40 || mode == 41;
}

void RunJob(const Combination& c, contonetest::JobRun& out) {
    contonetest::ContoneJob job;
    job.model = c.model;
    job.colorMode = c.mode;
    job.components = IsRgb(c.mode) ? 3 : 4;
    job.width = 19;
    job.height = 7;
    job.ints = {{"Output/Prn/Printer/InputColorMode", job.components},
                {"Output/Prn/ZRU/HalftoneMode", c.halftone},
                {"Output/Prn/ZRU/HalftoneVersion", c.version}};
    job.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
    if (IsRgb(c.mode))
        job.strings = {
            {"Output/Prn/Linearization/ZRUPath", std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln"}};
    job.fill = [](int p, int y, std::vector<uint8_t>& line) {
        for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(p * 29 + y * 5 + i);
    };
    contonetest::RunContoneJob(job, out);
}

class SctExport : public ::testing::TestWithParam<int> {};

TEST_P(SctExport, EveryOfferedCombinationPrints) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const int model = GetParam();
    exportoffer::Offer offer;
    ASSERT_NO_FATAL_FAILURE(exportoffer::ReadOffer(model, offer));
    ASSERT_EQ(offer.ys.size(), offer.xs.size());
    ASSERT_EQ(offer.versions.size(), offer.halftones.size());
    // The colour mode names no halftone of its own: each of the model's offer.halftones goes with it.
    EXPECT_TRUE(offer.validHalftoneModes.empty());
    int jobs = 0;
    for (size_t r = 0; r < offer.xs.size(); ++r) {
        for (int mode : offer.modes) {
            for (size_t h = 0; h < offer.halftones.size(); ++h) {
                const Combination c{model, offer.xs[r],        offer.ys[r],
                                    mode,  offer.halftones[h], offer.versions[h]};
                SCOPED_TRACE(std::to_string(c.resX) + "x" + std::to_string(c.resY) + " mode " +
                             std::to_string(c.mode) + " halftone " + std::to_string(c.halftone));
                contonetest::JobRun out;
                ASSERT_NO_FATAL_FAILURE(RunJob(c, out));
                ++jobs;
                EXPECT_EQ(out.openJob, 0) << out.log;
                EXPECT_EQ(out.openPage, (std::vector<int>{0, 0}));
                EXPECT_EQ(out.closePage, (std::vector<int>{0, 0}));
                EXPECT_EQ(out.closeJob, 0);
                EXPECT_EQ(out.InitJob().Get("prt.xResolution"), std::to_string(c.resX));
                EXPECT_EQ(out.InitJob().Get("prt.yResolution"), std::to_string(c.resY));
                EXPECT_EQ(out.InitJob().Get("prt.inputColor"), IsRgb(c.mode) ? "7" : "4");
            }
        }
    }
    // 360 x 360 and 720 x 720, one colour mode ("CMYK", or "RGB" for 3225 to 3227), "Epson
    // AccuPhoto".
    EXPECT_EQ(jobs, 2);
}

INSTANTIATE_TEST_SUITE_P(Models, SctExport, ::testing::Values(3222, 3223, 3224, 3225, 3226, 3227),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

}  // namespace
