// Whole HTM2 jobs with a raster, a colour mode or a resolution the contone routine and the library
// cannot take: refused at open, before the library makes an instance, with the reason in the log
// at level 0 and in the ticket's error messages.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "backend/contone/contone_job_checks.h"
#include "htm2_job_support.h"

namespace {

// With the rig's 13 x 9 raster, two pages and at most five components, the largest value is 2 * 31
// + 8 * 7 + 12 * 5 + 4 = 182, so no sum wraps around in the byte.
uint8_t Pixel(int page, int x, int y, int component) {
    return static_cast<uint8_t>(page * 31 + y * 7 + x * 5 + component);
}

// Entries are filled by position, so each one has to spell out colorMode and resX, defaults or
// not, to reach reason. byTicketReading comes last so that back-end refusals can leave it out.
struct Case {
    const char* label;
    int model;
    int components;      // bytes a pixel of the host's line
    int colorMode = 4;
    double resX = 720;   // "Output/Prn/Printer/ResolutionX"
    const char* reason;  // empty: the job opens
    bool byTicketReading = false;  // refused for every family before the back-end sees it
};

void RunJob(const Case& c, htm2job::JobRun& run, std::vector<std::string>& errors) {
    const bool s50 = c.model == 3213;
    std::vector<epmcstub::Mode> modes;
    if (s50) {
        // Pass code 240 at 720 x 720 is the record that quality 0, set below, selects.
        modes.push_back(htm2test::PrintModeRecord(1, 40000, 720, 720, 240, 0, 0, 0, 0));
        htm2job::ServeLayeredStandIns(modes);
    } else {
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
        htm2stub::Config config;
        htm2stub::PrintMode mode;
        mode.index = 400012;
        // The single mode listed carries medium 4000, 720 x 720 and quality 0, matching the job
        // set up below, so the accepted case finds its print mode.
        mode.values = {{301, {4000}}, {302, {720}}, {303, {720}}, {304, {0}}};
        config.printModes = {mode};
        config.getValues = {{200, 360}, {201, 360}};
        htm2stub::Stub().SetDefaultConfig(config);
    }
    std::vector<std::pair<std::string, prntest::FakeBundleRegistry::Exports>> bundles = {
        {s50 ? "EPHR_KG02.plugin" : "EPHR_KG00.plugin", htm2stub::Exports()}};
    if (s50) bundles.push_back({"EPMC.plugin", epmcstub::Exports()});
    htm2job::JobRig rig(13, 9, bundles, true);
    // Only the component count changes here; the ticket's InputColorMode keeps its 4 channels.
    // That mismatch is what the three-byte case is refused for while the ticket is read.
    rig.SetInt("Process/Components", c.components);
    rig.SetInt("Output/Prn/Printer/Model", c.model);
    rig.SetInt("Output/Prn/Printer/OutputColorMode", c.colorMode);
    rig.SetInt("Output/Prn/Specific/PrintQuality", 0);
    // Set after the rig has loaded the fixture ticket, so this value replaces the ticket's. It
    // goes in as a double so that NaN can reach the driver.
    rig.host.SetDouble(3, legacytest::kJob, "Output/Prn/Printer/ResolutionX", c.resX);
    htm2job::RunPages(rig, c.components, 2, &Pixel, run);
    // Copied out here because the host holding the messages is destroyed with the rig on return.
    errors = rig.host.GetStringVector(3, legacytest::kJob, "Process/ErrorMessage");
}

TEST(HTM2HostileInput, WhatTheRoutineOrTheLibraryCannotTakeIsRefusedAtOpen) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Two stages can refuse. Resolution 0 and NaN already fail in the ticket reading, whereas 1
    // and 5760 dpi pass it and are turned down by the back-end; likewise 3 components fail in the
    // first stage and 5 on the S30600 in the second.
    const Case cases[] = {
        {"S30600 CMYK", 3210, 4, 4, 720, ""},
        {"S30600, three-byte pixels", 3210, 3, 4, 720,
         "a raster of 4 channels a pixel (Output/Prn/Printer/InputColorMode) cannot be printed as 3 components "
         "a pixel (Process/Components)",
         true},
        {"S30600, five-byte pixels", 3210, 5, 4, 720, "(5 components a pixel) cannot be printed"},
        // The white-ink printer's routine reads CMYK and the white byte.
        {"S50600 with white", 3213, 5, 4, 720, ""},
        {"S50600, four-byte pixels", 3213, 4, 4, 720,
         "a raster of 4 channels (4 components a pixel) cannot be printed in color mode 4, which takes 5"},
        {"RGB colour mode", 3210, 4, 37, 720, "color mode 37 cannot be printed"},
        {"resolution 0 across", 3210, 4, 4, 0, "Output/Prn/Printer/ResolutionX = 0 dpi is not a printable resolution",
         true},
        {"resolution 1 across", 3213, 5, 4, 1, "Output/Prn/Printer/ResolutionX of 1 dpi"},
        {"resolution NaN across", 3210, 4, 4, nan, "Output/Prn/Printer/ResolutionX is not set or not a number", true},
        {"resolution above the highest", 3210, 4, 4, 5760, "Output/Prn/Printer/ResolutionX of 5760 dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        htm2job::JobRun run;
        std::vector<std::string> errors;
        RunJob(c, run, errors);
        if (std::string(c.reason).empty()) {
            EXPECT_EQ(run.openJob, 0) << run.log;
            EXPECT_EQ(run.closeJob, 0) << run.log;
            EXPECT_TRUE(errors.empty());
            continue;
        }
        // When the ticket reading fails, RunPages returns before any page or CloseJob, leaving
        // closeJob at -99 and backEndGone false.
        EXPECT_EQ(run.ticketRead, !c.byTicketReading);
        EXPECT_EQ(run.openJob, c.byTicketReading ? -2 : kContoneJobRefused) << run.log;
        EXPECT_TRUE(run.calls.empty());  // no library instance was made
        EXPECT_EQ(errors.size(), 1u);
        for (const std::string& e : errors) EXPECT_NE(e.find(c.reason), std::string::npos) << e;
        if (c.byTicketReading) {
            // The leading line break and 0 tie the match to the start of a level 0 entry, and the
            // reason must follow the prefix directly. In the ticket's message it may stand
            // anywhere.
            EXPECT_NE(run.log.find("\n0 CVodraPrn::ReadInfoFromTicket: " + std::string(c.reason)), std::string::npos)
                << run.log;
            continue;
        }
        EXPECT_NE(run.log.find("\n0 OpenJobHTM2: "), std::string::npos) << run.log;
        // RunPages calls CloseJob even after a refused open, so this holds only if the driver has
        // no back-end left afterwards. Ticket refusals never get that far, hence the continue
        // above.
        EXPECT_TRUE(run.backEndGone);
    }
}

}  // namespace
