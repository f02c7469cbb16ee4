// What the capability export offers for the GS6000 against what its printer class accepts: every
// resolution with each of its valid dot sizes, and every colour mode with each of its valid
// halftone modes, as the export writes them for the host, is printed as a two-page job and must
// open its job and both pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_job_support.h"
#include "printerdb/export/prn_info_xml.h"

namespace {

// The export's per-resolution and per-mode lists go out concatenated, each of the same length here.
std::vector<std::vector<int>> Split(const std::vector<int>& all, size_t parts) {
    std::vector<std::vector<int>> out;
    if (parts == 0 || all.size() % parts != 0) return out;
    const size_t n = all.size() / parts;
    for (size_t i = 0; i < parts; ++i)
        out.emplace_back(all.begin() + static_cast<long>(i * n),
                         all.begin() + static_cast<long>((i + 1) * n));
    return out;
}

}  // namespace

TEST(GS6000Export, EveryOfferedCombinationPrints) {
    SKIP_WITHOUT_STUBS();
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    const std::vector<int> xs = info.GetIntVector(5, 148, k + "Resolution/X");
    const std::vector<int> ys = info.GetIntVector(5, 148, k + "Resolution/Y");
    const std::vector<int> dotValues = info.GetIntVector(5, 148, k + "DotSize/Value");
    const std::vector<int> modes = info.GetIntVector(5, 148, k + "Color/Value");
    const std::vector<int> linModes = info.GetIntVector(5, 148, k + "Color/LinMode");
    const auto dotsPerRes = Split(info.GetIntVector(5, 148, k + "Resolution/ValidDotSizes"), xs.size());
    const auto halftonesPerMode =
        Split(info.GetIntVector(5, 148, k + "Color/ValidHalftoneModes"), modes.size());
    ASSERT_EQ(xs.size(), 5u);
    ASSERT_EQ(ys.size(), xs.size());
    ASSERT_EQ(dotsPerRes.size(), xs.size());
    ASSERT_EQ(halftonesPerMode.size(), modes.size());
    ASSERT_EQ(linModes.size(), modes.size());
    int jobs = 0;
    for (size_t r = 0; r < xs.size(); ++r) {
        for (int dotIndex : dotsPerRes[r]) {
            if (dotIndex < 0) continue;
            ASSERT_LT(dotIndex, static_cast<int>(dotValues.size()));
            const int dotSize = dotValues[static_cast<size_t>(dotIndex)];
            for (size_t m = 0; m < modes.size(); ++m) {
                for (int halftone : halftonesPerMode[m]) {
                    if (halftone < 0) continue;
                    remotejob::RemoteJob c;
                    c.name = std::to_string(xs[r]) + "x" + std::to_string(ys[r]) + " mode " +
                             std::to_string(modes[m]) + " halftone " + std::to_string(halftone) + " dot " +
                             std::to_string(dotSize);
                    SCOPED_TRACE(c.name);
                    c.ticket = "gs6000.ticket";
                    c.model = 148;
                    c.resX = xs[r];
                    c.resY = ys[r];
                    c.method = halftone;
                    c.imageType = modes[m];
                    c.channels = modes[m] == 30 ? 6 : 4;
                    c.kln = "layout-" + std::to_string(linModes[m]) + ".kln";
                    c.ints = {{"Output/Prn/Specific/DotSize", dotSize}};
                    remotejob::RemoteRun run;
                    ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(c, run));
                    ++jobs;
                    EXPECT_EQ(run.run.openJob, 0) << run.run.error;
                    ASSERT_EQ(run.run.openPage.size(), 2u);
                    for (int p : run.run.openPage) EXPECT_EQ(p, 0);
                    for (int p : run.run.closePage) EXPECT_EQ(p, 0);
                }
            }
        }
    }
    // Five resolutions with one or two dot sizes, three colour-mode and halftone pairs each.
    EXPECT_EQ(jobs, (1 + 2 + 2 + 1 + 1) * 3);
}
