// Whole GS6000 and Stylus Pro WT7900 jobs through the job driver: the host's blocks are checked
// by the remote-mode grammar, decoded back to dot planes and compared with what the halftoner
// wrote, at every resolution and halftone mode the classes print; every other one is refused
// when the job opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_job_support.h"

namespace {

using remotejob::RemoteJob;
using remotejob::RemoteRun;

// ESC i colour codes in the halftoner's plane order: C M Y K O G lc lm, then the five white
// planes of the WT7900.
const std::vector<uint8_t> kOG = {0x02, 0x01, 0x04, 0x00, 0x0A, 0x0B, 0x12, 0x11};
// Indexed by plane, so an entry's position matters as much as its value: the first eight repeat
// kOG and the white codes follow, thirteen in all. The comparison takes plane n as printed in the
// colour at index n.
const std::vector<uint8_t> kOGWhite = {0x02, 0x01, 0x04, 0x00, 0x0A, 0x0B, 0x12,
                                       0x11, 0x52, 0x51, 0x44, 0x40, 0x7F};
// The same list without 0x0A and 0x0B, eleven planes. It serves every WT7900 error diffusion job
// whose image type is not 30, the one with plain CMYK input included.
const std::vector<uint8_t> kCMYKcmWhite = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x52, 0x51, 0x44, 0x40, 0x7F};

// Builds an orange/green job. Methods 3 and 4 yield halftone modes 84 and 85. Image type, channel
// count and layout file belong together: a test that changes the image type has to replace the
// other two as well.
RemoteJob GS6000(const std::string& name, int x, int y, int method) {
    RemoteJob c;
    c.name = name;
    c.ticket = "gs6000.ticket";
    c.model = 148;
    c.resX = x;
    c.resY = y;
    c.method = method;
    c.imageType = 30;
    c.channels = 6;
    c.kln = "layout-30.kln";
    return c;
}

// Image type 30 selects 7 channels and layout-30; any other value falls through to 5 channels and
// layout-6. A caller that passes 4 therefore has to set the channels and the layout itself, as the
// CMYK case and the screening builder do.
RemoteJob WT7900(const std::string& name, int x, int y, int imageType) {
    RemoteJob c;
    c.name = name;
    c.ticket = "wt7900.ticket";
    c.model = 150;
    c.resX = x;
    c.resY = y;
    c.method = 3;
    c.imageType = imageType;
    c.channels = imageType == 30 ? 7 : 5;
    c.kln = imageType == 30 ? "layout-30.kln" : "layout-6.kln";
    return c;
}

// Spot-file screening of CMYK input: four planes.
RemoteJob GS6000Screening(const std::string& name, int x, int y) {
    // Method 6 is the spot-file method. The three fields after it move together from the
    // orange/green set to four-channel CMYK.
    RemoteJob c = GS6000(name, x, y, 6);
    c.imageType = 4;
    c.channels = 4;
    c.kln = "layout-4.kln";
    return c;
}

// Passing image type 4 leaves the builder's fallback of 5 channels and layout-6 in place, which is
// why both are overwritten here along with method 3.
RemoteJob WT7900Screening(const std::string& name, int x, int y) {
    RemoteJob c = WT7900(name, x, y, 4);
    c.method = 6;
    c.channels = 4;
    c.kln = "layout-4.kln";
    return c;
}

// Planes of the screening jobs on both printers: the first four codes of the longer lists, in the
// same order.
const std::vector<uint8_t> kCMYK = {0x02, 0x01, 0x04, 0x00};

// Call it after the run has filled r, because the first vertical move is compared with the top
// offset that this run arrived at, which differs between resolutions.
prndecode::RemoteExpect GS6000Expect(const RemoteRun& r) {
    prndecode::RemoteExpect e;
    e.order = prndecode::RemoteTagOrder::kCloseJobThenCancel;
    e.firstMove = r.imageTop;
    e.cancelBytes = 16442;
    e.closeJobBytes = 34;
    return e;
}

// The two blocks come in the opposite order to the GS6000's. A chart job's close-job block is five
// bytes shorter, 23 instead of 28, so the chart flag has to match the job that was run.
prndecode::RemoteExpect WT7900Expect(const RemoteRun& r, bool chart) {
    prndecode::RemoteExpect e;
    e.order = prndecode::RemoteTagOrder::kCancelThenCloseJob;
    e.firstMove = r.imageTop;
    e.cancelBytes = 16442;
    e.closeJobBytes = chart ? 23 : 28;
    e.chartPages = chart;
    return e;
}

// ---------------------------------------------------------------- GS6000

TEST(GS6000Job, EveryResolutionAndModeDecodesToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        RemoteJob job;
        int mode, bits;
        std::vector<uint8_t> units, raster;  // ESC ( U and ESC ( D parameters
    };
    // Error diffusion is mode 84, screening 85; one bit per dot at 360 and 1440 dpi down.
    std::vector<Case> cases = {
        {GS6000("720x360 SE1", 720, 360, 3), 84, 1, {8, 8, 4, 0x40, 0x0B}, {0x40, 0x0B, 8, 4}},
        {GS6000("720x360 SE2", 720, 360, 4), 85, 1, {8, 8, 4, 0x40, 0x0B}, {0x40, 0x0B, 8, 4}},
        {GS6000("540x720 SE1", 540, 720, 3), 84, 2, {6, 6, 8, 0xE0, 0x10}, {0xE0, 0x10, 6, 8}},
        {GS6000("540x720 SE2", 540, 720, 4), 85, 2, {6, 6, 8, 0xE0, 0x10}, {0xE0, 0x10, 6, 8}},
        {GS6000("720x720 SE1", 720, 720, 3), 84, 2, {4, 4, 4, 0x40, 0x0B}, {0x40, 0x0B, 4, 4}},
        {GS6000("720x720 SE2", 720, 720, 4), 85, 2, {4, 4, 4, 0x40, 0x0B}, {0x40, 0x0B, 4, 4}},
        {GS6000("1440x720 SE1", 1440, 720, 3), 84, 2, {4, 4, 2, 0x40, 0x0B}, {0x40, 0x0B, 4, 2}},
        {GS6000("1440x720 SE2", 1440, 720, 4), 85, 2, {4, 4, 2, 0x40, 0x0B}, {0x40, 0x0B, 4, 2}},
        {GS6000("1440x1440 SE1", 1440, 1440, 3), 84, 1, {2, 2, 2, 0x40, 0x0B}, {0x40, 0x0B, 2, 2}},
        {GS6000("1440x1440 SE2", 1440, 1440, 4), 85, 1, {2, 2, 2, 0x40, 0x0B}, {0x40, 0x0B, 2, 2}},
    };
    // Differs from the plain 720x720 SE1 case in the dot size and page count alone. The expected
    // mode, bits and unit bytes are the same, so the dot size must not leak into any of them.
    Case fine = {GS6000("720x720 SE1 fine dots, one page", 720, 720, 3),
                 84,
                 2,
                 {4, 4, 4, 0x40, 0x0B},
                 {0x40, 0x0B, 4, 4}};
    fine.job.ints = {{"Output/Prn/Specific/DotSize", 7}};
    fine.job.pages = 1;
    cases.push_back(fine);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.job.name);
        RemoteRun r;
        // A fatal failure inside a helper returns from that helper alone. The wrapper ends the
        // test body too, so r and the report are not read half filled; the remaining cases are
        // then not run.
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(k.job, r));
        // With an offset of zero the first-move check would hold even if the image's position were
        // ignored.
        ASSERT_GT(r.imageTop, 1);
        prndecode::RemoteReport report;
        ASSERT_NO_FATAL_FAILURE(
            remotejob::ExpectDecodesToThePlanes(k.job, r, GS6000Expect(r), kOG, k.mode, k.bits, &report));
        // The bytes are page, vertical and horizontal unit over a base sent low byte first. For
        // 720x360, 0x40 0x0B is 2880: 8/2880 is 1/360 inch down and 4/2880 is 1/720 inch across.
        // For 540x720 the base is 4320, as 8/4320 gives 1/540. A count of one also rejects a
        // repeated command.
        EXPECT_EQ(report.Count("ESC ( U", k.units), 1u);
        // The same numbers in another order: base first, then the vertical and the horizontal
        // spacing, with no page unit.
        EXPECT_EQ(report.Count("ESC ( D", k.raster), 1u);
        // The ticket's settings: heaters 45, off, printer; 5 layers (E 4, full width); suction 2;
        // feed 1.005 (51); dry time 2 minutes; solvent ink.
        EXPECT_EQ(report.Count("SN", {0x00, 0x90, 45}), 1u);
        // In these heater commands 1 means off and 0 leaves the heater to the printer, so the two
        // values must not be swapped.
        EXPECT_EQ(report.Count("SN", {0x00, 0x91, 1}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0x92, 0}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0xA0, 2}), 1u);
        EXPECT_EQ(report.Count("ESC ( E", {0x00, 4}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0x05, 2}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0x04, 51}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0x82, 0}), 1u);
        // The dry time goes out in seconds, low byte first: 2 minutes is 120, or 0x78 0x00.
        EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x78, 0x00}), 1u);
        EXPECT_EQ(report.Count("IK", {0x00, 0x31}), 1u);
        EXPECT_EQ(report.Count("MI", {0x00, 0x01, 0xFE, 0xFE}), 1u);
        EXPECT_EQ(report.jobNames, std::vector<std::string>{"GS6000 test page"});
    }
}

TEST(GS6000Job, SpotFileScreeningDecodesToTheHalftonedPlanesAtEveryResolution) {
    SKIP_WITHOUT_STUBS();
    // Mode 51 on four planes; one bit per dot at 360 and 1440 dpi down, as for the error diffusion.
    const std::pair<RemoteJob, int> cases[] = {
        {GS6000Screening("720x360 spot file", 720, 360), 1},
        {GS6000Screening("540x720 spot file", 540, 720), 2},
        {GS6000Screening("720x720 spot file", 720, 720), 2},
        {GS6000Screening("1440x720 spot file", 1440, 720), 2},
        {GS6000Screening("1440x1440 spot file", 1440, 1440), 1},
    };
    for (const auto& [job, bits] : cases) {
        SCOPED_TRACE(job.name);
        RemoteRun r;
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(job, r));
        // No report is requested here: this test checks the planes and the block grammar, and
        // leaves single commands to the test above.
        ASSERT_NO_FATAL_FAILURE(
            remotejob::ExpectDecodesToThePlanes(job, r, GS6000Expect(r), kCMYK, 51, bits));
    }
}

TEST(GS6000Job, ZeroMarginsBecomeAFifthOfAnInchBeforeThePageCommands) {
    SKIP_WITHOUT_STUBS();
    RemoteJob c = GS6000("zero margins 720x720", 720, 720, 3);
    // Sets all four margins explicitly, which replaces whatever the ticket holds for them.
    for (const char* side : {"Left", "Right", "Top", "Bottom"})
        c.doubles.push_back({std::string("Output/Prn/Media/Margin/") + side, 0.0});
    RemoteRun r;
    ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(c, r));
    // Margins are counted in dots: 720 / 5 = 144, the same on both axes because the resolution is
    // square.
    for (int m : r.margins) EXPECT_EQ(m, 144);
    prndecode::RemoteReport report;
    ASSERT_NO_FATAL_FAILURE(remotejob::ExpectDecodesToThePlanes(c, r, GS6000Expect(r), kOG, 84, 2, &report));
    // Page length on roll: 144 + 7 + 144 lines, which holds the centred image (the declared top
    // margin stays the ticket's 0 mm: the image ends at its top offset + 7); the bottom position
    // is at least 127 mm (3600).
    ASSERT_LT(r.imageTop + 7, 144 + 7 + 144);
    // The checks in the loop run only when the command turns up. Without these flags a job that
    // lacked either command would pass.
    bool size = false, format = false;
    for (const auto& cmd : report.commands) {
        if (cmd.name == "ESC ( S") {
            size = true;
            // Both commands carry two four-byte fields, low byte first; index 4 starts the second
            // one. Its low 16 bits are enough for the 295 and 3600 expected here. At 720x720 the
            // page unit is 4/2880 = 1/720 inch, so a unit equals a line.
            EXPECT_EQ(cmd.params[4] | cmd.params[5] << 8, 144 + 7 + 144);
        }
        if (cmd.name == "ESC ( c") {
            format = true;
            // 3600 units of 1/720 inch are 5 inches, or 127 mm.
            EXPECT_EQ(cmd.params[4] | cmd.params[5] << 8, 3600);
        }
    }
    EXPECT_TRUE(size && format);
}

TEST(GS6000Job, FewerThanThreeHeatersLeaveAllToThePrinter) {
    SKIP_WITHOUT_STUBS();
    RemoteJob two = GS6000("two heaters", 720, 720, 3);
    two.ticket = "gs6000_two_heaters.ticket";
    two.pages = 1;
    RemoteRun t;
    ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(two, t));
    // One missing value resets the whole set: the two heaters the ticket does give are dropped as
    // well, and -1 stands for the printer's own setting.
    EXPECT_EQ(t.heaters, (std::vector<double>{-1.0, -1.0, -1.0}));
    EXPECT_NE(t.run.log.find("1000 CGS6000:: invalid heater setting; set to use printer setting"),
              std::string::npos)
        << t.run.log;
    prndecode::RemoteReport report;
    ASSERT_NO_FATAL_FAILURE(
        remotejob::ExpectDecodesToThePlanes(two, t, GS6000Expect(t), kOG, 84, 2, &report));
    // Each -1 goes out as 0. The cast makes the failure message show a number, since a uint8_t
    // would be streamed as a character.
    for (uint8_t h : {0x90, 0x91, 0x92}) EXPECT_EQ(report.Count("SN", {0x00, h, 0}), 1u) << int(h);
}

TEST(GS6000Job, JobsItCannotPrintFailAfterTheirBlocks) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        RemoteJob job;
        const char* why;
    };
    RemoteJob cmyk = GS6000("CMYK error diffusion", 720, 720, 3);
    cmyk.imageType = 4;
    cmyk.channels = 4;
    cmyk.kln = "layout-4.kln";
    RemoteJob cmykcm = GS6000("CMYKcm error diffusion", 720, 720, 3);
    cmykcm.imageType = 6;
    cmykcm.channels = 4;
    cmykcm.kln = "layout-6.kln";
    // Identical to a job that prints, apart from the spot-file flag, so the refusal can come from
    // nothing else.
    RemoteJob screen = GS6000Screening("not a spot file", 720, 720);
    screen.spotFile = false;
    const Case cases[] = {
        {GS6000("360x360", 360, 360, 3),
         "0 CGS6000::InitHalftone: resolution 360 x 360 dpi is not supported"},
        {GS6000("540x1080", 540, 1080, 3),
         "0 CGS6000::InitHalftone: resolution 540 x 1080 dpi is not supported"},
        {GS6000("2880x1440", 2880, 1440, 3),
         "0 CGS6000::InitHalftone: resolution 2880 x 1440 dpi is not supported"},
        {cmyk, "0 CGS6000::InitHalftone: image type 4 is not the orange/green ink set"},
        {cmykcm, "0 CGS6000::InitHalftone: image type 6 is not the orange/green ink set"},
        {screen, "0 CGS6000::OpenJob: returns error code -1!"},
        {GS6000("unknown method", 720, 720, 5), "CHalftone invalid halftone mode (-1)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.job.name);
        RemoteRun r;
        // A refused job is not a failure of the helper: the refusal is reported through openJob
        // and the log, which are checked next.
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(k.job, r));
        EXPECT_EQ(r.run.openJob, -1);
        EXPECT_NE(r.run.log.find("0 CGS6000::OpenJob: returns error code -1!"), std::string::npos)
            << r.run.log;
        // For the screening case this is the same general line as above, so that case pins no more
        // specific reason.
        EXPECT_NE(r.run.log.find(k.why), std::string::npos) << r.run.log;
        // The header, the close-job and the cancel block went out first; no page data follows.
        const std::vector<uint32_t> tags = r.run.recorder.Tags();
        // Has to be fatal, because the next lines index the first three tags.
        ASSERT_GE(tags.size(), 3u);
        // The same order as in GS6000Expect: close-job before cancel.
        EXPECT_EQ(tags[0], SPLTAG_OPEN_JOB);
        EXPECT_EQ(tags[1], SPLTAG_CLOSE_JOB);
        EXPECT_EQ(tags[2], SPLTAG_CANCEL);
        EXPECT_EQ(r.run.recorder.Count(SPLTAG_DATA), 0u);
    }
}

// ---------------------------------------------------------------- WT7900

TEST(WT7900Job, EveryResolutionAndInkSetDecodesToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        RemoteJob job;
        std::vector<uint8_t> units;  // ESC ( U parameters
    };
    // Four input channels, yet the comparison still expects the eleven planes of kCMYKcmWhite and
    // mode 124, because only image type 30 selects the other set.
    RemoteJob cmyk = WT7900("720x720 CMYK input", 720, 720, 4);
    cmyk.channels = 4;
    cmyk.kln = "layout-4.kln";
    const Case cases[] = {
        {cmyk, {2, 2, 2, 0xA0, 0x05}},
        {WT7900("360x360 OG white", 360, 360, 30), {4, 4, 4, 0xA0, 0x05}},
        {WT7900("360x360 CMYKcm white", 360, 360, 6), {4, 4, 4, 0xA0, 0x05}},
        {WT7900("720x720 OG white", 720, 720, 30), {2, 2, 2, 0xA0, 0x05}},
        {WT7900("720x720 CMYKcm white", 720, 720, 6), {2, 2, 2, 0xA0, 0x05}},
        {WT7900("720x1440 OG white", 720, 1440, 30), {1, 1, 2, 0xA0, 0x05}},
        {WT7900("720x1440 CMYKcm white", 720, 1440, 6), {1, 1, 2, 0xA0, 0x05}},
        {WT7900("1440x720 OG white", 1440, 720, 30), {1, 2, 1, 0xA0, 0x05}},
        {WT7900("1440x720 CMYKcm white", 1440, 720, 6), {1, 2, 1, 0xA0, 0x05}},
        {WT7900("1440x1440 OG white", 1440, 1440, 30), {1, 1, 1, 0xA0, 0x05}},
        {WT7900("1440x1440 CMYKcm white", 1440, 1440, 6), {1, 1, 1, 0xA0, 0x05}},
        {WT7900("2880x1440 OG white", 2880, 1440, 30), {2, 2, 1, 0x40, 0x0B}},
        {WT7900("2880x1440 CMYKcm white", 2880, 1440, 6), {2, 2, 1, 0x40, 0x0B}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.job.name);
        RemoteRun r;
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(k.job, r));
        ASSERT_GT(r.imageTop, 1);
        // An offset that is already a multiple of 8 would not exercise the rounding of the image's
        // left edge to whole raster bytes.
        ASSERT_NE(r.imageLeft % 8, 0) << "the fixture should place the image off the 8-dot grid";
        const bool og = k.job.imageType == 30;
        prndecode::RemoteReport report;
        ASSERT_NO_FATAL_FAILURE(remotejob::ExpectDecodesToThePlanes(
            k.job, r, WT7900Expect(r, false), og ? kOGWhite : kCMYKcmWhite, og ? 127 : 124, 2, &report));
        // The base is 1440 (0xA0 0x05) up to 1440 dpi. 720x1440 gives 1/1440 inch down and 2/1440
        // = 1/720 across. A 2880 dpi dot is no whole number of 1/1440 inch, so there the base
        // becomes 2880 and the bytes 2, 2, 1.
        EXPECT_EQ(report.Count("ESC ( U", k.units), 1u);
        // The ticket's settings: media 307 (code 137), white ink type in white mode 1 (61), the
        // white layer last, suction 43, dry time 2 minutes, auto cut with blank skip.
        EXPECT_EQ(report.Count("MI", {0x00, 0x01, 137, 0x63}), 1u);
        EXPECT_EQ(report.Count("IK", {0x00, 0x61}), 1u);
        EXPECT_EQ(report.Count("EX", {0x00, 0x00, 0x00, 0x00, 0x2E, 0x01, 0x01}), 1u);
        EXPECT_EQ(report.Count("SN", {0x00, 0x05, 43}), 1u);
        EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x78, 0x00}), 1u);
        EXPECT_EQ(report.Count("AC", {0x00, 0x41}), 1u);
        EXPECT_EQ(report.jobNames, std::vector<std::string>{"WT7900 test page"});
        // The job record belongs to chart jobs; an ordinary job carries its name instead.
        EXPECT_TRUE(report.jobRecords.empty());
    }
}

TEST(WT7900Job, SpotFileScreeningDecodesToTheHalftonedPlanesAtEveryResolution) {
    SKIP_WITHOUT_STUBS();
    // Mode 51 on four planes, one bit per dot.
    const std::pair<int, int> resolutions[] = {{360, 360},  {720, 720},   {720, 1440},
                                               {1440, 720}, {1440, 1440}, {2880, 1440}};
    for (const auto& [x, y] : resolutions) {
        const RemoteJob job =
            WT7900Screening(std::to_string(x) + "x" + std::to_string(y) + " spot file", x, y);
        SCOPED_TRACE(job.name);
        RemoteRun r;
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(job, r));
        // The white planes are absent from these jobs, so the four CMYK codes are the full list.
        ASSERT_NO_FATAL_FAILURE(
            remotejob::ExpectDecodesToThePlanes(job, r, WT7900Expect(r, false), kCMYK, 51, 1));
    }
}

TEST(WT7900Job, ChartJobCarriesTheRecordAndDecodesToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    RemoteJob c = WT7900("chart 720x1440", 720, 1440, 30);
    c.charts = {"ECH 1000 2000 10 3 700 1500 4"};
    RemoteRun r;
    ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(c, r));
    prndecode::RemoteReport report;
    ASSERT_NO_FATAL_FAILURE(
        remotejob::ExpectDecodesToThePlanes(c, r, WT7900Expect(r, true), kOGWhite, 127, 2, &report));
    // Fatal, so the checks below apply to a job known to hold exactly one record.
    ASSERT_EQ(report.jobRecords.size(), 1u);
    // The record has to lead the command stream, and it takes the place of the job name.
    EXPECT_EQ(report.commands.front().name, "job record");
    EXPECT_TRUE(report.jobNames.empty());
    for (const auto& cmd : report.commands) {
        EXPECT_NE(cmd.name, "exit run");
        EXPECT_NE(cmd.name, "IR");
    }
    // The ticket's 120 seconds are not sent in a chart job: the command carries zero, and the
    // value appears in the log line below.
    EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x00, 0x00}), 1u);
    // No fields of the record hold the white settings: they are logged.
    EXPECT_NE(
        r.run.log.find("3000 CSPWT7900::OpenJob: white colour 0 0 0 0, colour density 1024, white mode 1, "
                       "white order 1, vacuum power 43, dry time 120 seconds"),
        std::string::npos)
        << r.run.log;
}

TEST(WT7900Job, JobsItCannotPrintFailAfterTheirBlocks) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        RemoteJob job;
        const char* why;
    };
    RemoteJob screen = WT7900Screening("not a spot file", 720, 720);
    screen.spotFile = false;
    // Method 4 is valid on the GS6000, but this class has no halftone mode for it, so the
    // halftoner receives -1.
    RemoteJob unknown = WT7900("unknown method", 720, 720, 30);
    unknown.method = 4;
    const Case cases[] = {
        {WT7900("720x2880", 720, 2880, 30),
         "0 CSPWT7900::InitHalftone: resolution 720 x 2880 dpi is not supported"},
        {WT7900("540x720", 540, 720, 30),
         "0 CSPWT7900::InitHalftone: resolution 540 x 720 dpi is not supported"},
        {screen, "0 CSPWT7900::OpenJob: returns error code -1!"},
        {unknown, "CHalftone invalid halftone mode (-1)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.job.name);
        RemoteRun r;
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(k.job, r));
        EXPECT_EQ(r.run.openJob, -1);
        EXPECT_NE(r.run.log.find("0 CSPWT7900::OpenJob: returns error code -1!"), std::string::npos)
            << r.run.log;
        EXPECT_NE(r.run.log.find(k.why), std::string::npos) << r.run.log;
        // The cancel and close-job blocks went out before the halftoner was set up.
        const std::vector<uint32_t> tags = r.run.recorder.Tags();
        ASSERT_GE(tags.size(), 3u);
        EXPECT_EQ(tags[0], SPLTAG_OPEN_JOB);
        // Cancel before close-job, the reverse of the GS6000 and in line with WT7900Expect.
        EXPECT_EQ(tags[1], SPLTAG_CANCEL);
        EXPECT_EQ(tags[2], SPLTAG_CLOSE_JOB);
        EXPECT_EQ(r.run.recorder.Count(SPLTAG_DATA), 0u);
    }
}

}  // namespace
