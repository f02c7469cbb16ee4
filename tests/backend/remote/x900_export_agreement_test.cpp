// What the capability export offers for the WT7900 and the x900/x890 halftone models against what
// their printer classes accept: every resolution with every colour mode and each of its valid
// halftone modes (at the version the export names) is printed as a two-page job and must open its
// job and both pages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "class_job_support.h"
#include "printerdb/export/prn_info_xml.h"
#include "printerdb/vodra_printer.h"

namespace {

// The export writes the modes' halftone lists one after the other, and these models' lists differ
// in length; the database's record says where each ends.
std::vector<std::vector<int>> Split(const std::vector<int>& all, int model) {
    const CVodraPrinter db(CVodraPrinter::StartParameter{});
    std::vector<std::vector<int>> out;
    size_t at = 0;
    for (const ColorType& mode : db.models.at(model).colorModes) {
        const size_t n = mode.validHalftoneModes.size();
        if (at + n > all.size()) return {};
        out.emplace_back(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + n));
        at += n;
    }
    if (at != all.size()) return {};
    return out;
}

// Input bytes per pixel of a colour mode: the white plane comes with the WT7900's modes.
int Channels(int model, int imageType) {
    if (model == 150) return imageType == 30 ? 7 : imageType == 6 ? 5 : 4;
    return imageType == 31 ? 6 : 4;
}

struct Offered {
    int model;
    const char* ticket;
    int jobs;  // resolutions times colour-mode and halftone pairs
};
void PrintTo(const Offered& o, std::ostream* os) {
    *os << "model " << o.model;
}

class X900Export : public ::testing::TestWithParam<Offered> {};

TEST_P(X900Export, EveryOfferedCombinationPrints) {
    SKIP_WITHOUT_STUBS();
    const Offered o = GetParam();
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    const std::vector<int> xs = info.GetIntVector(5, o.model, k + "Resolution/X");
    const std::vector<int> ys = info.GetIntVector(5, o.model, k + "Resolution/Y");
    const std::vector<int> modes = info.GetIntVector(5, o.model, k + "Color/Value");
    const std::vector<int> linModes = info.GetIntVector(5, o.model, k + "Color/LinMode");
    const std::vector<int> halftones = info.GetIntVector(5, o.model, k + "Halftone/Value");
    const std::vector<int> versions = info.GetIntVector(5, o.model, k + "Halftone/Version");
    const auto halftonesPerMode =
        Split(info.GetIntVector(5, o.model, k + "Color/ValidHalftoneModes"), o.model);
    ASSERT_FALSE(xs.empty());
    ASSERT_EQ(ys.size(), xs.size());
    ASSERT_EQ(halftonesPerMode.size(), modes.size());
    ASSERT_EQ(linModes.size(), modes.size());
    ASSERT_EQ(versions.size(), halftones.size());
    int jobs = 0;
    for (size_t r = 0; r < xs.size(); ++r) {
        for (size_t m = 0; m < modes.size(); ++m) {
            for (int halftone : halftonesPerMode[m]) {
                if (halftone < 0) continue;
                int version = -1;
                for (size_t h = 0; h < halftones.size(); ++h)
                    if (halftones[h] == halftone) version = versions[h];
                remotejob::RemoteJob c;
                c.name = std::to_string(o.model) + " " + std::to_string(xs[r]) + "x" + std::to_string(ys[r]) +
                         " mode " + std::to_string(modes[m]) + " halftone " + std::to_string(halftone);
                SCOPED_TRACE(c.name);
                ASSERT_NE(version, -1) << "the mode names a halftone the model does not offer";
                c.ticket = o.ticket;
                c.model = o.model;
                c.resX = xs[r];
                c.resY = ys[r];
                c.method = halftone;
                c.imageType = modes[m];
                c.channels = Channels(o.model, modes[m]);
                c.kln = "layout-" + std::to_string(linModes[m]) + ".kln";
                c.ints = {{"Output/Prn/ZRU/HalftoneVersion", version}};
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
    EXPECT_EQ(jobs, o.jobs);
}

// Worked out from the model descriptions under OEM 0: the WT7900 has three resolutions and three
// mode/halftone pairs, the x900 models four resolutions and three pairs, the x890 models four
// resolutions and two pairs.
INSTANTIATE_TEST_SUITE_P(
    Models, X900Export,
    ::testing::Values(Offered{150, "wt7900.ticket", 3 * 3}, Offered{146, "sp7900.ticket", 4 * 3},
                      Offered{147, "sp7900.ticket", 4 * 3}, Offered{3207, "sp7900.ticket", 4 * 3},
                      Offered{3201, "sp7900.ticket", 4 * 2}, Offered{3204, "sp7900.ticket", 4 * 2}),
    [](const ::testing::TestParamInfo<Offered>& p) { return std::to_string(p.param.model); });

}  // namespace
