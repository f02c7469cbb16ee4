// Every legacy family on a host that does not take the page header (SPLTAG_OPEN_PAGE answered
// -1) but goes on handing in the page's lines: no raster reaches the printer without its header,
// and the job ends failed with the reason. The same job on a host that takes every block prints.
#include <gtest/gtest.h>

#include <string>

#include "legacy_test_support.h"

namespace {

using legacytest::JobRun;
using legacytest::JobSpec;

using Family = legacytest::LegacyFamily;
constexpr const auto& kFamilies = legacytest::kLegacyFamilies;

JobSpec SpecOf(const Family& f) {
    JobSpec jobSpec;
    jobSpec.ticket = f.ticket;
    jobSpec.width = 64;
    jobSpec.height = 40;
    jobSpec.pages = 2;
    jobSpec.ints = {{"Output/Prn/Printer/Model", f.model}};
    jobSpec.doubles = legacytest::ResolutionKeys(720, 720);
    return jobSpec;
}

}  // namespace

TEST(LegacyHeaderRefused, NoRasterWithoutItsPageHeaderAndTheJobFails) {
    SKIP_WITHOUT_STUBS();
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        JobRun printed;
        legacytest::RunJob(SpecOf(f), printed);
        ASSERT_EQ(printed.openJob, 0) << printed.error;
        ASSERT_EQ(printed.openPage, std::vector<int>(2, 0)) << printed.refusalLog;
        ASSERT_FALSE(printed.recorder.OfTag(SPLTAG_DATA).empty()) << "the job prints nothing anyway";
        EXPECT_EQ(printed.closeJob, 0);

        JobRun run;
        run.recorder.refuseTag = SPLTAG_OPEN_PAGE;
        legacytest::RunJob(SpecOf(f), run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        EXPECT_EQ(run.openPage, std::vector<int>(2, -2));
        EXPECT_TRUE(run.recorder.OfTag(SPLTAG_OPEN_PAGE).empty());
        EXPECT_TRUE(run.recorder.OfTag(SPLTAG_DATA).empty()) << "raster data without a page header";
        EXPECT_NE(run.closeJob, 0);
        EXPECT_NE(run.refusalLog.find("0 CVodraPrn::OpenPage: page 1 did not open"), std::string::npos)
            << run.refusalLog;
        bool named = false;
        for (const std::string& m : run.errorMessages)
            named = named || m.find("Page 1 ") != std::string::npos;
        EXPECT_TRUE(named) << "the job's error message does not name the page";
    }
}
