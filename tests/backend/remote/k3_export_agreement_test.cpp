// What the capability export offers for the remote-mode K3 models (the x880 and x450 halftone
// models, the Stylus Pro 3800 and 3880 halftone models and the x700 halftone models) against what
// their printer classes accept: every exported resolution with every colour mode and every
// halftone mode the model offers (these models' modes name no halftones of their own, so each
// takes all of them, at the version the export names) is printed as a two-page job and must open
// its job and both pages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "class_job_support.h"
#include "export_offer.h"

namespace {

struct Offered {
    int model;
    const char* ticket;
    int jobs;  // resolutions times colour modes times halftone modes
};
void PrintTo(const Offered& o, std::ostream* os) {
    *os << "model " << o.model;
}

class K3RemoteExport : public ::testing::TestWithParam<Offered> {};

TEST_P(K3RemoteExport, EveryOfferedCombinationPrints) {
    SKIP_WITHOUT_STUBS();
    const Offered o = GetParam();
    exportoffer::Offer offer;
    ASSERT_NO_FATAL_FAILURE(exportoffer::ReadOffer(o.model, offer));
    ASSERT_FALSE(offer.xs.empty());
    ASSERT_EQ(offer.ys.size(), offer.xs.size());
    ASSERT_EQ(offer.linModes.size(), offer.modes.size());
    ASSERT_EQ(offer.versions.size(), offer.halftones.size());
    EXPECT_TRUE(offer.validHalftoneModes.empty());
    int jobs = 0;
    for (size_t r = 0; r < offer.xs.size(); ++r) {
        for (size_t m = 0; m < offer.modes.size(); ++m) {
            for (size_t h = 0; h < offer.halftones.size(); ++h) {
                remotejob::RemoteJob c =
                    remotejob::OfferedJob(o.ticket, o.model, offer.xs[r], offer.ys[r], offer.modes[m],
                                          offer.linModes[m], offer.halftones[h]);
                c.name = std::to_string(o.model) + " " + std::to_string(offer.xs[r]) + "x" +
                         std::to_string(offer.ys[r]) + " mode " + std::to_string(offer.modes[m]) +
                         " halftone " + std::to_string(offer.halftones[h]);
                SCOPED_TRACE(c.name);
                c.channels = 4;  // the eight-ink modes take a CMYK raster too
                c.ints = {{"Output/Prn/ZRU/HalftoneVersion", offer.versions[h]}};
                remotejob::RemoteRun run;
                ASSERT_NO_FATAL_FAILURE(remotejob::PrintOfferedJob(c, run));
                ++jobs;
                EXPECT_EQ(run.run.closeJob, 0);
            }
        }
    }
    EXPECT_EQ(jobs, o.jobs);
}

// Worked out from the model descriptions under OEM 0: the 4880, 7880 and 9880 have seven
// resolutions, two colour modes and three halftone modes; the 4450, 7450 and 9450 six, one and
// three; the 3800 seven, two and two; the 3880 six, two and two; the 7700 and 9700 four, one and
// three.
INSTANTIATE_TEST_SUITE_P(
    Models, K3RemoteExport,
    ::testing::Values(Offered{141, "spx880.ticket", 7 * 2 * 3}, Offered{142, "spx880.ticket", 7 * 2 * 3},
                      Offered{143, "spx880.ticket", 7 * 2 * 3}, Offered{180, "spx880.ticket", 6 * 1 * 3},
                      Offered{181, "spx880.ticket", 6 * 1 * 3}, Offered{182, "spx880.ticket", 6 * 1 * 3},
                      Offered{135, "sp3800.ticket", 7 * 2 * 2}, Offered{191, "sp3800.ticket", 6 * 2 * 2},
                      Offered{198, "spx700.ticket", 4 * 1 * 3}, Offered{199, "spx700.ticket", 4 * 1 * 3}),
    [](const ::testing::TestParamInfo<Offered>& p) { return std::to_string(p.param.model); });

}  // namespace
