// What the capability export offers for the WT7900 and the x900/x890 halftone models against what
// their printer classes accept: every resolution with every colour mode and each of its valid
// halftone modes (at the version the export names) is printed as a two-page job and must open its
// job and both pages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "class_job_support.h"
#include "export_offer.h"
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
    exportoffer::Offer offer;
    ASSERT_NO_FATAL_FAILURE(exportoffer::ReadOffer(o.model, offer));
    const auto halftonesPerMode = Split(offer.validHalftoneModes, o.model);
    ASSERT_FALSE(offer.xs.empty());
    ASSERT_EQ(offer.ys.size(), offer.xs.size());
    ASSERT_EQ(halftonesPerMode.size(), offer.modes.size());
    ASSERT_EQ(offer.linModes.size(), offer.modes.size());
    ASSERT_EQ(offer.versions.size(), offer.halftones.size());
    int jobs = 0;
    for (size_t r = 0; r < offer.xs.size(); ++r) {
        for (size_t m = 0; m < offer.modes.size(); ++m) {
            for (int halftone : halftonesPerMode[m]) {
                if (halftone < 0) continue;
                int version = -1;
                for (size_t h = 0; h < offer.halftones.size(); ++h)
                    if (offer.halftones[h] == halftone) version = offer.versions[h];
                remotejob::RemoteJob c = remotejob::OfferedJob(o.ticket, o.model, offer.xs[r], offer.ys[r],
                                                               offer.modes[m], offer.linModes[m], halftone);
                c.name = std::to_string(o.model) + " " + std::to_string(offer.xs[r]) + "x" +
                         std::to_string(offer.ys[r]) + " mode " + std::to_string(offer.modes[m]) +
                         " halftone " + std::to_string(halftone);
                SCOPED_TRACE(c.name);
                ASSERT_NE(version, -1) << "the mode names a halftone the model does not offer";
                c.channels = Channels(o.model, offer.modes[m]);
                c.ints = {{"Output/Prn/ZRU/HalftoneVersion", version}};
                remotejob::RemoteRun run;
                ASSERT_NO_FATAL_FAILURE(remotejob::PrintOfferedJob(c, run));
                ++jobs;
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
