// What the capability export offers for the SC-S30600 direct model against what its back-end
// accepts: every resolution with every colour mode and halftone mode (at the version the export
// names) is printed as a two-page job and must open its job and both pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "printerdb/export/prn_info_xml.h"
#include "support/fake_ticket_host.h"

namespace {

using namespace legacytest;

TEST(SureColorS30600Export, EveryOfferedCombinationPrints) {
    SKIP_WITHOUT_STUBS();
    constexpr int kModel = 3209;
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    const std::vector<int> xs = info.GetIntVector(5, kModel, k + "Resolution/X");
    const std::vector<int> ys = info.GetIntVector(5, kModel, k + "Resolution/Y");
    const std::vector<int> modes = info.GetIntVector(5, kModel, k + "Color/Value");
    const std::vector<int> halftones = info.GetIntVector(5, kModel, k + "Halftone/Value");
    const std::vector<int> versions = info.GetIntVector(5, kModel, k + "Halftone/Version");
    ASSERT_EQ(ys.size(), xs.size());
    ASSERT_EQ(versions.size(), halftones.size());
    // The colour mode names no halftone of its own: each of the model's halftones goes with it.
    EXPECT_TRUE(info.GetIntVector(5, kModel, k + "Color/ValidHalftoneModes").empty());
    int jobs = 0;
    for (size_t r = 0; r < xs.size(); ++r) {
        for (int mode : modes) {
            for (size_t h = 0; h < halftones.size(); ++h) {
                SCOPED_TRACE(std::to_string(xs[r]) + "x" + std::to_string(ys[r]) + " mode " +
                             std::to_string(mode) + " halftone " + std::to_string(halftones[h]));
                JobSpec jobSpec;
                jobSpec.ticket = "scs30600.ticket";
                jobSpec.width = 21;
                jobSpec.height = 5;
                jobSpec.doubles = ResolutionKeys(xs[r], ys[r]);
                jobSpec.ints = {{"Output/Prn/Printer/OutputColorMode", mode},
                                {"Output/Prn/ZRU/HalftoneMode", halftones[h]},
                                {"Output/Prn/ZRU/HalftoneVersion", versions[h]}};
                JobRun run;
                ASSERT_NO_FATAL_FAILURE(RunJob(jobSpec, run));
                ++jobs;
                EXPECT_EQ(run.openJob, 0) << run.error << run.refusalLog;
                EXPECT_EQ(run.openPage, (std::vector<int>{0, 0}));
                EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));
                EXPECT_EQ(run.closeJob, 0);
                EXPECT_EQ(run.printerResX, xs[r]);
                EXPECT_EQ(run.printerResY, ys[r]);
            }
        }
    }
    // Four resolutions, one colour mode, one halftone.
    EXPECT_EQ(jobs, 4);
}

}  // namespace
