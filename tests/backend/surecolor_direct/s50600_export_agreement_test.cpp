// What the capability export offers for the SC-S50600 direct model against what its back-end
// accepts: every resolution with each of its qualities, every colour mode and halftone mode (at
// the version the export names) and every white print mode with every white printing order is
// printed as a two-page job. Each must open its job and both pages, except white with a quality
// the printer has no white pass for, which the back-end refuses at job open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/surecolor_s30600.h"
#include "backend/surecolor_direct/surecolor_direct_test_support.h"
#include "plugin/model_registry.h"
#include "printerdb/export/prn_info_xml.h"
#include "support/fake_ticket_host.h"

namespace {

using namespace legacytest;

constexpr int kModel = 3212;

// The host's plug-in and temporary folders, as the job would get them.
int OpenJobWithFolders(CVodraPrn* prn) {
    scdirect::S50600HostFolders(prn);
    return OpenJobSureColor(prn);
}

struct Folders {
    Folders() { SetModelOpenJob(kModel, &OpenJobWithFolders); }
    ~Folders() { SetModelOpenJob(kModel, nullptr); }
};

// The values (value1) of one exported option, in the export's order.
std::vector<int> OptionValues(const prntest::FakeTicketHost& info, int optionID) {
    const std::string k = "Output/Prn/Info/Option/";
    const std::vector<int> ids = info.GetIntVector(5, kModel, k + "ID");
    const std::vector<int> counts = info.GetIntVector(5, kModel, k + "NumOfSup");
    const std::vector<int> values = info.GetIntVector(5, kModel, k + "Sup/Value1");
    std::vector<int> out;
    size_t at = 0;
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
        const size_t n = static_cast<size_t>(counts[i]);
        if (ids[i] == optionID)
            for (size_t v = at; v < at + n && v < values.size(); ++v) out.push_back(values[v]);
        at += n;
    }
    return out;
}

// One white printing order a case, so that the jobs of the whole offer run side by side.
class SureColorS50600Export : public ::testing::TestWithParam<int> {};

TEST_P(SureColorS50600Export, EveryOfferedCombinationPrintsOrIsRefusedAsListed) {
    SKIP_WITHOUT_STUBS();
    Folders folders;
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    const std::vector<int> xs = info.GetIntVector(5, kModel, k + "Resolution/X");
    const std::vector<int> ys = info.GetIntVector(5, kModel, k + "Resolution/Y");
    const std::vector<int> qualityIndices = info.GetIntVector(5, kModel, k + "Quality/Index");
    const std::vector<int> qualityValues = info.GetIntVector(5, kModel, k + "Quality/Value");
    const std::vector<int> modes = info.GetIntVector(5, kModel, k + "Color/Value");
    const std::vector<int> halftones = info.GetIntVector(5, kModel, k + "Halftone/Value");
    const std::vector<int> versions = info.GetIntVector(5, kModel, k + "Halftone/Version");
    const std::vector<int> whiteModes = OptionValues(info, 54);
    const std::vector<int> whiteOrders = OptionValues(info, 659);
    ASSERT_FALSE(xs.empty());
    ASSERT_EQ(ys.size(), xs.size());
    ASSERT_EQ(versions.size(), halftones.size());
    // Every resolution row holds a list of the same length: positions in the quality list, -1
    // for none.
    ASSERT_EQ(qualityIndices.size() % xs.size(), 0u);
    const size_t perRow = qualityIndices.size() / xs.size();
    ASSERT_FALSE(whiteModes.empty());
    // The six white printing orders this model offers.
    ASSERT_EQ(whiteOrders.size(), 6u);
    const int whiteOrder = whiteOrders[static_cast<size_t>(GetParam())];
    EXPECT_TRUE(info.GetIntVector(5, kModel, k + "Color/ValidHalftoneModes").empty());

    // Known difference: the export offers the white print modes with every quality, but the
    // printer has a white pass only in "6 Pass/White 18 Pass", "8 Pass/White 36 Pass" and
    // "16 Pass/White 48 Pass"; the back-end refuses white with 1, 2 or 4 passes at job open.
    const std::set<int> whiteQualities = {6, 8, 16};
    int jobs = 0, refused = 0;
    for (size_t r = 0; r < xs.size(); ++r) {
        for (size_t q = r * perRow; q < (r + 1) * perRow; ++q) {
            if (qualityIndices[q] < 0) continue;
            ASSERT_LT(static_cast<size_t>(qualityIndices[q]), qualityValues.size());
            const int quality = qualityValues[static_cast<size_t>(qualityIndices[q])];
            for (int mode : modes) {
                for (size_t h = 0; h < halftones.size(); ++h) {
                    for (int whiteMode : whiteModes) {
                        {
                            SCOPED_TRACE(std::to_string(xs[r]) + "x" + std::to_string(ys[r]) + " quality " +
                                         std::to_string(quality) + " mode " + std::to_string(mode) +
                                         " halftone " + std::to_string(halftones[h]) + " white " +
                                         std::to_string(whiteMode) + " order " + std::to_string(whiteOrder));
                            JobSpec jobSpec;
                            jobSpec.ticket = "scs50600.ticket";
                            jobSpec.width = 21;
                            jobSpec.height = 5;
                            jobSpec.channels = 5;
                            jobSpec.doubles = ResolutionKeys(xs[r], ys[r]);
                            jobSpec.ints = {{"Output/Prn/Printer/OutputColorMode", mode},
                                            {"Output/Prn/ZRU/HalftoneMode", halftones[h]},
                                            {"Output/Prn/ZRU/HalftoneVersion", versions[h]},
                                            {"Output/Prn/Specific/PrintQuality", quality},
                                            {"Output/Prn/Specific/White/Mode", whiteMode},
                                            {"Output/Prn/Specific/White/Order", whiteOrder}};
                            JobRun run;
                            ASSERT_NO_FATAL_FAILURE(RunJob(jobSpec, run));
                            ++jobs;
                            const bool white = whiteMode >= 0 && whiteMode <= 2;
                            if (white && !whiteQualities.count(quality)) {
                                ++refused;
                                EXPECT_NE(run.openJob, 0);
                                EXPECT_NE(
                                    run.error.find("Invalid print mode. White printing is not supported."),
                                    std::string::npos)
                                    << run.error;
                                EXPECT_EQ(run.recorder.Count(SPLTAG_OPEN_JOB), 0u);
                                EXPECT_EQ(run.recorder.Count(SPLTAG_DATA), 0u);
                                continue;
                            }
                            EXPECT_EQ(run.openJob, 0) << run.error << run.refusalLog;
                            EXPECT_EQ(run.openPage, (std::vector<int>{0, 0})) << run.refusalLog;
                            EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));
                            EXPECT_EQ(run.closeJob, 0);
                            EXPECT_EQ(run.printerResX, xs[r]);
                            EXPECT_EQ(run.printerResY, ys[r]);
                        }
                    }
                }
            }
        }
    }
    // Qualities per resolution: 360 x 720 "1 Pass"; 720 x 720 "2 Pass" and "4 Pass"; 720 x 1440
    // "6 Pass/White 18 Pass" and "8 Pass/White 36 Pass"; 1440 x 1440 "16 Pass/White 48 Pass":
    // six in all. One colour mode ("CMYK") and one halftone ("Error diffusion (SE1)"). White: the
    // four print modes ("Off" and three that print white), for this case's white printing order.
    EXPECT_EQ(jobs, 6 * 1 * 1 * 4);
    // White with 1, 2 or 4 passes: three qualities, three white print modes.
    EXPECT_EQ(refused, 3 * 3);
}

INSTANTIATE_TEST_SUITE_P(WhiteOrders, SureColorS50600Export, ::testing::Range(0, 6));

}  // namespace
