// What the capability export offers for the GS6000 against what its printer class accepts: every
// resolution with each of its valid dot sizes, and every colour mode with each of its valid
// halftone modes, as the export writes them for the host, is printed as a two-page job and must
// open its job and both pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_job_support.h"
#include "export_offer.h"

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
    exportoffer::Offer offer;
    ASSERT_NO_FATAL_FAILURE(exportoffer::ReadOffer(148, offer));
    const auto dotsPerRes = Split(offer.validDotSizes, offer.xs.size());
    const auto halftonesPerMode = Split(offer.validHalftoneModes, offer.modes.size());
    ASSERT_EQ(offer.xs.size(), 5u);
    ASSERT_EQ(offer.ys.size(), offer.xs.size());
    ASSERT_EQ(dotsPerRes.size(), offer.xs.size());
    ASSERT_EQ(halftonesPerMode.size(), offer.modes.size());
    ASSERT_EQ(offer.linModes.size(), offer.modes.size());
    int jobs = 0;
    for (size_t r = 0; r < offer.xs.size(); ++r) {
        for (int dotIndex : dotsPerRes[r]) {
            if (dotIndex < 0) continue;
            ASSERT_LT(dotIndex, static_cast<int>(offer.dotValues.size()));
            const int dotSize = offer.dotValues[static_cast<size_t>(dotIndex)];
            for (size_t m = 0; m < offer.modes.size(); ++m) {
                for (int halftone : halftonesPerMode[m]) {
                    if (halftone < 0) continue;
                    remotejob::RemoteJob c =
                        remotejob::OfferedJob("gs6000.ticket", 148, offer.xs[r], offer.ys[r], offer.modes[m],
                                              offer.linModes[m], halftone);
                    c.name = std::to_string(offer.xs[r]) + "x" + std::to_string(offer.ys[r]) + " mode " +
                             std::to_string(offer.modes[m]) + " halftone " + std::to_string(halftone) +
                             " dot " + std::to_string(dotSize);
                    SCOPED_TRACE(c.name);
                    c.channels = offer.modes[m] == 30 ? 6 : 4;
                    c.ints = {{"Output/Prn/Specific/DotSize", dotSize}};
                    remotejob::RemoteRun run;
                    ASSERT_NO_FATAL_FAILURE(remotejob::PrintOfferedJob(c, run));
                    ++jobs;
                }
            }
        }
    }
    // Five resolutions with one or two dot sizes, three colour-mode and halftone pairs each.
    EXPECT_EQ(jobs, (1 + 2 + 2 + 1 + 1) * 3);
}
