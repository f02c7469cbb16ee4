// Whole contone jobs with tickets no print can come of, values out of their range and a plug-in
// that fails its calls: each job is refused at open with the reason in the log and the ticket's
// error messages, prints with the value held to its range, or ends failed where a page or band
// did not reach the printer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "backend/contone/contone_job_checks.h"
#include "backend/contone/contone_wrapper.h"
#include "contone_job_support.h"
#include "job/vodra_prn.h"

namespace {

using contonetest::ContoneJob;
using contonetest::JobRun;

bool LoggedAtZero(const JobRun& run, const std::string& text) {
    return run.log.find("\n0 " + text) != std::string::npos || run.log.rfind("0 " + text, 0) == 0;
}

// A job at 720 x 720 dpi and quality 1 on the fixture's media; RGB models get RGB lines.
ContoneJob Job(int model) {
    ContoneJob c;
    c.model = model;
    c.ints = {{"Output/Prn/Specific/PrintQuality", 1}};
    const auto resolution = legacytest::ResolutionKeys(720, 720);
    c.doubles.assign(resolution.begin(), resolution.end());
    return c;
}

// RGB lines have an RGB linearization.
void RgbLinearization(ContoneJob& c) {
    c.strings.push_back({"Output/Prn/Linearization/ZRUPath", std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln"});
}

void Rgb(ContoneJob& c, int mode = 37) {
    c.colorMode = mode;
    c.components = 3;
    c.ints.push_back({"Output/Prn/Printer/InputColorMode", 3});
    RgbLinearization(c);
}

// The job was refused before the plug-in saw it, with `reason` in the log at level 0 and in the
// ticket's error messages.
void ExpectRefusedAtOpen(const JobRun& run, int code, const std::string& reason) {
    EXPECT_EQ(run.openJob, code) << run.log;
    EXPECT_TRUE(run.Reports("InitJob").empty());
    EXPECT_NE(run.errorMessage.find(reason), std::string::npos) << run.errorMessage;
    EXPECT_NE(run.log.find(reason), std::string::npos);
    EXPECT_NE(run.log.find("\n0 "), std::string::npos);
}

// ---- rasters the colour mode cannot take

TEST(ContoneHostileInput, ARasterTheColourModeCannotTakeIsRefusedAtOpen) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        const char* label;
        int model;
        int colorMode;
        int inputChannels;  // "Output/Prn/Printer/InputColorMode"
        int components;     // "Process/Components": bytes a pixel of the host's line
        bool inputDump = false;  // a log level that writes the input debug image
    };
    const Case cases[] = {
        // The WT7900's routine reads CMYK and the white byte: five bytes a pixel.
        {"WT7900, four-byte pixels", 149, 4, 4, 4},
        {"x900 CMYK, three-byte pixels", 3203, 4, 4, 3},
        {"x900 CMYK, five-byte pixels", 144, 4, 4, 5},
        // The input dump and the calibration read the input mode's four channels of a three-byte
        // line.
        {"x900 RGB, CMYK input on RGB lines", 187, 37, 4, 3, true},
        {"3800 RGB, CMYK input on RGB lines", 183, 37, 4, 3, true},
        {"SC-T RGB, four-byte pixels", 3225, 37, 3, 4},
        {"4880, five-byte pixels", 164, 4, 4, 5},
        {"SC-T CMYK, three-byte pixels", 3222, 4, 3, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        ContoneJob c = Job(k.model);
        c.colorMode = k.colorMode;
        c.components = k.components;
        c.ints.push_back({"Output/Prn/Printer/InputColorMode", k.inputChannels});
        if (k.inputDump) c.systemInts.push_back({"Debug/Prn", 4});
        JobRun run;
        contonetest::RunContoneJob(c, run);
        if (k.components < k.inputChannels) {
            // Fewer components than channels: the ticket reading refuses it for every family.
            EXPECT_FALSE(run.ticketRead);
            ExpectRefusedAtOpen(run, -2,
                                "a raster of " + std::to_string(k.inputChannels) +
                                    " channels a pixel (Output/Prn/Printer/InputColorMode) cannot be printed as " +
                                    std::to_string(k.components) + " components a pixel (Process/Components)");
            continue;
        }
        ExpectRefusedAtOpen(run, kContoneJobRefused,
                            "a raster of " + std::to_string(k.inputChannels) + " channels (" +
                                std::to_string(k.components) + " components a pixel) cannot be printed in color mode " +
                                std::to_string(k.colorMode));
    }
}

TEST(ContoneHostileInput, RastersTheColourModeTakesStillPrint) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        int model, colorMode, inputChannels, components;
    };
    const Case cases[] = {{149, 4, 4, 5}, {3203, 4, 4, 4}, {187, 37, 3, 3}, {3225, 37, 3, 3}, {164, 4, 4, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model);
        ContoneJob c = Job(k.model);
        c.colorMode = k.colorMode;
        c.components = k.components;
        c.ints.push_back({"Output/Prn/Printer/InputColorMode", k.inputChannels});
        if (k.inputChannels == 3) RgbLinearization(c);
        if (k.model == 149) c.ints.push_back({"Output/Prn/Media/Spec/TypeID", 307});
        JobRun run;
        contonetest::RunContoneJob(c, run);
        EXPECT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.closeJob, 0) << run.log;
        EXPECT_TRUE(run.errorMessage.empty()) << run.errorMessage;
    }
}

// ---- resolutions

TEST(ContoneHostileInput, AResolutionNoPageCanBeMadeOfIsRefusedNamingIt) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Value {
        const char* label;
        const char* key;
        double number;     // set as a double unless text is given
        const char* text;  // set as a string: a key of the wrong type
        const char* named;
        bool byTicketReading = false;  // no resolution at all: refused for every family
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Value values[] = {
        {"0 across", "Output/Prn/Printer/ResolutionX", 0, nullptr,
         "Output/Prn/Printer/ResolutionX = 0 dpi is not a printable resolution", true},
        {"1 across", "Output/Prn/Printer/ResolutionX", 1, nullptr, "Output/Prn/Printer/ResolutionX of 1 dpi"},
        {"NaN across", "Output/Prn/Printer/ResolutionX", nan, nullptr,
         "Output/Prn/Printer/ResolutionX is not set or not a number", true},
        {"text across", "Output/Prn/Printer/ResolutionX", 0, "720",
         "Output/Prn/Printer/ResolutionX is not set or not a number", true},
        {"1 down", "Output/Prn/Printer/ResolutionY", 1, nullptr, "Output/Prn/Printer/ResolutionY of 1 dpi"},
        {"above the highest", "Output/Prn/Printer/ResolutionX", 5760, nullptr,
         "Output/Prn/Printer/ResolutionX of 5760 dpi"},
    };
    for (int model : {3203, 149, 164, 190, 3222}) {
        for (const Value& v : values) {
            SCOPED_TRACE(testing::Message() << model << " " << v.label);
            ContoneJob c = Job(model);
            if (model == 149) c.components = 5;
            if (v.text != nullptr)
                c.strings.push_back({v.key, v.text});
            else
                c.doubles.push_back({v.key, v.number});
            JobRun run;
            contonetest::RunContoneJob(c, run);
            EXPECT_EQ(run.ticketRead, !v.byTicketReading);
            ExpectRefusedAtOpen(run, v.byTicketReading ? -2 : kContoneJobRefused, v.named);
        }
    }
}

// ---- print qualities that give no printer resolution

TEST(ContoneHostileInput, AQualityTheModelDoesNotOfferIsRefusedNamingIt) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (int model : {3223, 3226}) {
        for (int quality : {-1, 7, 9}) {
            SCOPED_TRACE(testing::Message() << model << " quality " << quality);
            ContoneJob c = Job(model);
            if (model >= 3225) Rgb(c);
            c.ints.push_back({"Output/Prn/Specific/PrintQuality", quality});
            JobRun run;
            contonetest::RunContoneJob(c, run);
            ExpectRefusedAtOpen(run, CECHO::kQualityRefused, "print quality " + std::to_string(quality) + " ");
        }
    }
}

// ---- values held to their range

// The CMYK bands of both pages, as CRCs in order.
std::vector<std::string> BandCrcs(const JobRun& run) {
    std::vector<std::string> crcs;
    for (const contone_stub::Report& r : run.Reports("BandOut")) crcs.push_back(r.Get("crc"));
    return crcs;
}

TEST(ContoneHostileInput, AHugeTotalInkPrintsAsTheHighestLimit) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    // 400 % leaves every pixel as it is; a percentage past the int range of the 8-bit scale must
    // not wrap to a limit of 100 % or below.
    for (int model : {164, 3203}) {
        SCOPED_TRACE(model);
        ContoneJob highest = Job(model);
        highest.ints.push_back({"Output/Prn/Linearization/TotalInk", 400});
        JobRun reference;
        contonetest::RunContoneJob(highest, reference);
        ASSERT_EQ(reference.openJob, 0) << reference.log;
        ContoneJob c = Job(model);
        c.ints.push_back({"Output/Prn/Linearization/TotalInk", 843000000});
        JobRun run;
        contonetest::RunContoneJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_FALSE(BandCrcs(run).empty());
        EXPECT_EQ(BandCrcs(run), BandCrcs(reference));
        EXPECT_TRUE(LoggedAtZero(run, "Output/Prn/Linearization/TotalInk 843000000 % is out of 0 to 400 %"))
            << run.log;
    }
}

TEST(ContoneHostileInput, MediaOptionValuesAreHeldToTheirFields) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        const char* label;
        int model;
        const char* key;
        int value;
        const char* field;
        int64_t held;
        const char* logged;
    };
    const Case cases[] = {
        // Colour density d reaches the plug-in as trunc(d x 10.24 + 1024.5), held to 205..1536.
        {"density far above", 200, "Output/Prn/Specific/ColorDensity", 300000000, "mediaopt.ColorDensity", 1536,
         "Output/Prn/Specific/ColorDensity 300000000 is out of -80 to 50; held to 1536"},
        {"density far below", 200, "Output/Prn/Specific/ColorDensity", -300000000, "mediaopt.ColorDensity", 205,
         "Output/Prn/Specific/ColorDensity -300000000 is out of -80 to 50; held to 205"},
        {"density at the top", 3203, "Output/Prn/Specific/ColorDensity", 50, "mediaopt.ColorDensity", 1536,
         nullptr},
        // Minutes of dry time go to a 16-bit field of seconds.
        {"dry time above the field", 3203, "Output/Prn/Specific/Dryer/Time", 2000, "mediaopt.DryTime", 65535,
         "Output/Prn/Specific/Dryer/Time 2000 min is out of 0 to 1092 min; held to 65535 s"},
        {"dry time past the int range", 164, "Output/Prn/Specific/Dryer/Time", 40000000, "mediaopt.DryTime",
         65535, "Output/Prn/Specific/Dryer/Time 40000000 min is out of 0 to 1092 min; held to 65535 s"},
        {"vacuum power above the field", 3203, "Output/Prn/Media/Spec/VacuumPower", 70000,
         "mediaopt.VacuumPower", 65535, "Output/Prn/Media/Spec/VacuumPower 70000 is out of 0 to 65535; held to 65535"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        ContoneJob c = Job(k.model);
        c.ints.push_back({k.key, k.value});
        JobRun run;
        contonetest::RunContoneJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.InitJob().Int(k.field), k.held);
        if (k.logged != nullptr) {
            EXPECT_TRUE(LoggedAtZero(run, k.logged)) << run.log;
        }
    }
}

TEST(ContoneHostileInput, AWhiteColourAboveFullIsHeldAtFull) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    // On the film with the colour under the white, the white band carries the under-white colour:
    // 150 % of cyan is full cyan, as 100 % is, and not a wrapped byte.
    auto run = [](double cyan, JobRun& out) {
        ContoneJob c = Job(149);
        c.components = 5;
        c.ints.push_back({"Output/Prn/Media/Spec/TypeID", 511});
        c.ints.push_back({"Output/Prn/Specific/White/Order", 1});
        c.doubles.push_back({"Output/WhiteColor/C", cyan});
        contonetest::RunContoneJob(c, out);
    };
    JobRun full, above;
    run(100, full);
    run(150, above);
    ASSERT_EQ(full.openJob, 0) << full.log;
    ASSERT_EQ(above.openJob, 0) << above.log;
    const auto bands = [](const JobRun& r) {
        std::vector<std::string> crcs;
        for (const contone_stub::Report& b : r.Reports("BandOut2")) crcs.push_back(b.Get("rec1.crc"));
        return crcs;
    };
    ASSERT_FALSE(bands(full).empty());
    EXPECT_EQ(bands(above), bands(full));
    EXPECT_TRUE(LoggedAtZero(above, "Output/WhiteColor/C 150 % is out of 0 to 100 %; held to 255 of 255"))
        << above.log;
}

TEST(ContoneHostileInput, WhiteColourBytes) {
    struct Case {
        double percent;
        int byte;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 2.55 a percent, rounded: 1 % is 3, 10 % is 26.
    for (const Case& k : {Case{0, 0}, Case{1, 3}, Case{10, 26}, Case{100, 255}, Case{150, 255},
                          Case{1e300, 255}, Case{-3, 0}, Case{nan, 0}}) {
        SCOPED_TRACE(k.percent);
        EXPECT_EQ(ContoneWhiteByte(k.percent), k.byte);
    }
}

// ---- a plug-in that fails its calls

TEST(ContoneHostileInput, APageOrBandThePlugInRefusedFailsTheJob) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        const char* label;
        int model;
        const char* config;
        int closeJob;
        bool pagesOpen;   // the pages opened
        bool lineFailed;  // a line's print answered a failure
    };
    const int pageNotPrinted = CVodraPrn::kPageNotPrinted;
    const Case cases[] = {
        // A positive InitPage result is a page the plug-in did not open.
        {"3800 family, InitPage positive", 164, "InitPage.result=1\n", pageNotPrinted, false, false},
        {"SC-T, InitPage positive", 3222, "InitPage.result=1\n", pageNotPrinted, false, false},
        {"x900, InitPage positive", 144, "InitPage.result=1\n", pageNotPrinted, false, false},
        {"SC-T, InitPage negative", 3222, "InitPage.result=-3\n", pageNotPrinted, false, false},
        {"3800 family, BandOut fails", 164, "BandOut.result=1\n", pageNotPrinted, true, true},
        {"x900, BandOut fails", 3203, "BandOut.result=-2\n", pageNotPrinted, true, true},
        {"WT7900, BandOut2 fails", 149, "BandOut2.result=1\n", pageNotPrinted, true, true},
        {"3800 family, TerminatePageEx fails", 190, "TerminatePageEx.result=1\n", pageNotPrinted, true, false},
        {"SC-T, TerminatePageEx fails", 3222, "TerminatePageEx.result=-1\n", pageNotPrinted, true, false},
        {"3800 family, DestroyJob fails", 164, "DestroyJob.result=1\n", kContoneCloseJobFailed, true, false},
        {"x900, DestroyJob fails", 3203, "DestroyJob.result=-7\n", kContoneCloseJobFailed, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        ContoneJob c = Job(k.model);
        c.height = 70;
        if (k.model == 149) {
            c.components = 5;
            c.ints.push_back({"Output/Prn/Media/Spec/TypeID", 307});
        }
        c.stubConfig = k.config;
        JobRun run;
        contonetest::RunContoneJob(c, run);
        ASSERT_EQ(run.openJob, 0) << run.log;
        EXPECT_EQ(run.openPage, k.pagesOpen ? std::vector<int>({0, 0}) : std::vector<int>({-2, -2}));
        EXPECT_EQ(run.closePage, (std::vector<int>{0, 0}));  // the page flow answers 0
        bool lineFailed = false;
        for (int r : run.lineResults) lineFailed = lineFailed || r != 0;
        EXPECT_EQ(lineFailed, k.lineFailed);
        EXPECT_EQ(run.closeJob, k.closeJob) << run.log;
        EXPECT_FALSE(run.errorMessage.empty());
        EXPECT_TRUE(run.Logged("\n0 CVodraPrn::CloseJob: failed (" + std::to_string(k.closeJob) + ")")) << run.log;
        EXPECT_FALSE(run.internLeft);
    }
}

}  // namespace
