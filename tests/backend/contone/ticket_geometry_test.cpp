// Whole contone jobs with margins, media sizes and plug-in answers at the ends of their types:
// a job no print can come of is refused at open, naming the key and the value; nothing wraps on
// the way to the plug-in.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "backend/contone/contone_job_checks.h"
#include "backend/contone/pro3800.h"
#include "contone_job_support.h"
#include "halftone/core/contone.h"

namespace {

using contonetest::ContoneJob;
using contonetest::JobRun;

ContoneJob Job(int model) {
    ContoneJob c;
    c.model = model;
    c.ints = {{"Output/Prn/Specific/PrintQuality", 1}};
    const auto resolution = legacytest::ResolutionKeys(720, 720);
    c.doubles.assign(resolution.begin(), resolution.end());
    if (model == 149) {
        c.components = 5;
        c.ints.push_back({"Output/Prn/Media/Spec/TypeID", 307});
    }
    return c;
}

// One model of each contone class: 3800 family, 11880, 7900/9900, WT7900, x900, SC-T, 4880.
const int kModels[] = {190, 167, 192, 149, 3203, 3222, 164};

TEST(ContoneTicketGeometry, AnInitJobFailureOfTheLowestIntFailsTheJob) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (int model : kModels) {
        SCOPED_TRACE(model);
        ContoneJob c = Job(model);
        c.stubConfig = "InitJob.result=" + std::to_string(INT_MIN) + "\n";
        JobRun run;
        contonetest::RunContoneJob(c, run);
        EXPECT_NE(run.openJob, 0) << run.log;
        EXPECT_TRUE(run.Reports("BandOut").empty());
        EXPECT_TRUE(run.Reports("BandOut2").empty());
    }
}

// The job was refused before the plug-in saw it, naming the key and the value.
void ExpectRefused(const JobRun& run, const std::string& named) {
    EXPECT_EQ(run.openJob, kContoneJobRefused) << run.log;
    EXPECT_TRUE(run.Reports("InitJob").empty());
    EXPECT_NE(run.errorMessage.find(named), std::string::npos) << run.errorMessage;
    EXPECT_NE(run.log.find("\n0 "), std::string::npos);
    EXPECT_NE(run.log.find(named), std::string::npos) << run.log;
}

TEST(ContoneTicketGeometry, MarginsAndSizesNoPrintCanComeOfAreRefusedNamingThem) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        const char* label;
        const char* key;
        double mm;
        const char* named;
        int source = 0;  // "Output/Prn/Media/Source" when not 0 (9: the roll)
    };
    const Case cases[] = {
        {"top margin of the lowest double", "Output/Prn/Media/Margin/Top", -DBL_MAX, "Output/Prn/Media/Margin/Top"},
        {"bottom margin of the lowest double", "Output/Prn/Media/Margin/Bottom", -DBL_MAX,
         "Output/Prn/Media/Margin/Bottom"},
        {"bottom margin of the highest double", "Output/Prn/Media/Margin/Bottom", DBL_MAX,
         "Output/Prn/Media/Margin/Bottom"},
        {"left margin of 1e300 mm", "Output/Prn/Media/Margin/Left", 1e300, "Output/Prn/Media/Margin/Left"},
        {"right margin of 1e300 mm on the roll", "Output/Prn/Media/Margin/Right", 1e300,
         "Output/Prn/Media/Margin/Right", 9},
        {"top margin of -1e300 mm on the roll", "Output/Prn/Media/Margin/Top", -1e300, "Output/Prn/Media/Margin/Top",
         9},
        // The fixture's media is 20 x 15 mm.
        {"right margin wider than the media", "Output/Prn/Media/Margin/Right", 720,
         "Output/Prn/Media/Margin/Right = 720 mm"},
        {"left margin leaving no print area", "Output/Prn/Media/Margin/Left", 20,
         "Output/Prn/Media/Size/Width = 20 mm leaves nothing to print"},
        {"bottom margin leaving no print area", "Output/Prn/Media/Margin/Bottom", 15,
         "Output/Prn/Media/Size/Height = 15 mm leaves nothing to print"},
        {"left margin wider than the media", "Output/Prn/Media/Margin/Left", 5000,
         "Output/Prn/Media/Margin/Left = 5000 mm"},
        {"media width of 1e12 mm", "Output/Prn/Media/Size/Width", 1e12, "Media width x height = 1e+12 x 15 mm"},
        {"media height of 1e12 mm", "Output/Prn/Media/Size/Height", 1e12, "Media width x height = 20 x 1e+12 mm"},
        // 3 km fits the job's dots at 720 dpi but not the plug-in's at the highest resolution.
        {"media height of 3 km", "Output/Prn/Media/Size/Height", 3e6,
         "Output/Prn/Media/Size/Height = 3e+06 mm is larger than any media the printer takes"},
        {"media width of 3 km", "Output/Prn/Media/Size/Width", 3e6,
         "Output/Prn/Media/Size/Width = 3e+06 mm is larger than any media the printer takes"},
    };
    for (int model : kModels) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << model << " " << k.label);
            ContoneJob c = Job(model);
            c.doubles.push_back({k.key, k.mm});
            if (k.source != 0) c.ints.push_back({"Output/Prn/Media/Source", k.source});
            JobRun run;
            contonetest::RunContoneJob(c, run);
            if (!run.ticketRead) {
                // Refused by the ticket reading already, with its reason in the log.
                EXPECT_NE(run.openJob, 0);
                EXPECT_NE(run.log.find("\n0 "), std::string::npos) << run.log;
                EXPECT_NE(run.log.find(k.named), std::string::npos) << run.log;
                continue;
            }
            ExpectRefused(run, k.named);
        }
    }
}

TEST(ContoneTicketGeometry, MarginsInsideTheMediaStillPrint) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        const char* key;
        double mm;
        int source;
    };
    // The fixture's media is 20 x 15 mm.
    const Case cases[] = {{"Output/Prn/Media/Margin/Left", 5, 0},
                          {"Output/Prn/Media/Margin/Right", 5, 0},
                          {"Output/Prn/Media/Margin/Top", 4, 0},
                          {"Output/Prn/Media/Margin/Bottom", 5, 9},
                          {"Output/Prn/Media/Margin/Top", -3, 0},
                          {"Output/Prn/Media/Size/Height", 2e6, 9}};
    for (int model : kModels) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << model << " " << k.key << " " << k.mm);
            ContoneJob c = Job(model);
            c.doubles.push_back({k.key, k.mm});
            if (k.source != 0) c.ints.push_back({"Output/Prn/Media/Source", k.source});
            JobRun run;
            contonetest::RunContoneJob(c, run);
            EXPECT_EQ(run.openJob, 0) << run.log;
            EXPECT_EQ(run.closeJob, 0) << run.log;
            EXPECT_TRUE(run.errorMessage.empty()) << run.errorMessage;
        }
    }
}

// ---- ticket numbers at the ends of the int and double range, held before they are scaled

TEST(ContoneTicketGeometry, NumbersAtTheEndsOfTheirTypesAreHeldBeforeTheyAreScaled) {
    struct Case {
        int value;
        int inkLimit;  // x 2.55 on the 8-bit scale, rounded, from 0 to 400 %
        int density;   // trunc(d x 10.24 + 1024.5), held to 205..1536
    };
    const Case cases[] = {
        {INT_MIN, 0, 205}, {-81, 0, 205}, {-80, 0, 205}, {0, 0, 1024},
        {20, 51, 1229},    {100, 255, 1536}, {400, 1020, 1536}, {INT_MAX, 1020, 1536},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        EXPECT_EQ(contone::InkLimit(k.value), k.inkLimit);
        EXPECT_EQ(ContoneColorDensity(k.value), k.density);
    }
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ContoneWhiteByte(-inf), 0);
    EXPECT_EQ(ContoneWhiteByte(inf), 255);
    EXPECT_EQ(ContoneWhiteByte(-DBL_MAX), 0);
}

TEST(ContoneTicketGeometry, MediaOptionsOfTheLowestIntAreHeldAtTheirLowest) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        int model;
        const char* key;
        const char* field;
        int64_t held;
        const char* logged;
    };
    const Case cases[] = {
        {190, "Output/Prn/Specific/Dryer/Time", "mediaopt.DryTime", 0,
         "Output/Prn/Specific/Dryer/Time -2147483648 min is out of 0 to 1092 min; held to 0 s"},
        {3203, "Output/Prn/Specific/ColorDensity", "mediaopt.ColorDensity", 205,
         "Output/Prn/Specific/ColorDensity -2147483648 is out of -80 to 50; held to 205"},
        {3203, "Output/Prn/Media/Spec/VacuumPower", "mediaopt.VacuumPower", 0,
         "Output/Prn/Media/Spec/VacuumPower -2147483648 is out of 0 to 65535; held to 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        ContoneJob c = Job(k.model);
        c.ints.push_back({k.key, INT_MIN});
        // A dry time of 0 sends no media option record: a second option keeps it.
        if (k.field != std::string("mediaopt.VacuumPower")) c.ints.push_back({"Output/Prn/Media/Spec/VacuumPower", 7});
        JobRun run;
        contonetest::RunContoneJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_NE(run.log.find("\n0 " + std::string(k.logged)), std::string::npos) << run.log;
        if (run.InitJob().Get(k.field).empty()) continue;  // no media option record for this class
        EXPECT_EQ(run.InitJob().Int(k.field), k.held);
    }
}

}  // namespace
