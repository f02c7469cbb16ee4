// Whole Stylus Pro 3800 jobs through the job driver: a fixture ticket and a small raster in, the
// host's blocks out, checked by the remote-mode grammar, decoded back to dot planes and compared
// with what the halftoner wrote.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "prndecode/remote_mode.h"
#include "remote_job_support.h"

namespace {

using legacytest::JobRun;
using legacytest::JobSpec;
using remotetest::Offsets;
using remotetest::RunCapturedJob;

const char kTicket[] = "../remote/sp3800.ticket";

struct JobCase {
    const char* name;
    int model;
    int resX, resY;
    int pages;
    int expectMode;
    int expectBits;
    int colorMode = 4;  // 4 CMYK; another value the eight-plane set
    const char* kln = "layout-4.kln";
};

JobSpec SpecOf(const JobCase& c) {
    JobSpec jobSpec;
    jobSpec.ticket = kTicket;
    jobSpec.width = 45;
    jobSpec.height = 7;
    jobSpec.pages = c.pages;
    jobSpec.ints = {{"Output/Prn/Printer/Model", c.model},
                    {"Output/Prn/Printer/OutputColorMode", c.colorMode}};
    jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
    jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture(c.kln)}};
    return jobSpec;
}

TEST(StylusProJob, DecodesToExactlyTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    std::vector<JobCase> cases = {
        {"3800 720x720 two pages", 135, 720, 720, 2, 79, 2},
        {"3800 2880x1440 two pages", 135, 2880, 1440, 2, 83, 1},
        {"3800 360x720 two pages", 135, 360, 720, 2, 83, 1},
        {"3880 1440x720 two pages", 191, 1440, 720, 2, 79, 2},
        {"3800 eight inks 1440x720 two pages", 135, 1440, 720, 2, 75, 2, 8, "layout-8.kln"},
        {"3800 eight inks 2880x1440 two pages", 135, 2880, 1440, 2, 80, 1, 8, "layout-8.kln"},
        {"3880 eight inks 720x720 two pages", 191, 720, 720, 2, 75, 2, 8, "layout-8.kln"},
        {"3880 eight inks 2880x1440 one page", 191, 2880, 1440, 1, 80, 1, 8, "layout-8.kln"},
    };
    // Every resolution pair the class prints, one page each.
    std::deque<std::string> names;
    for (int x : {360, 720, 1440, 2880}) {
        for (int y : {360, 720, 1440, 2880}) {
            names.push_back("3800 " + std::to_string(x) + "x" + std::to_string(y) + " one page");
            const bool oneBit = x == 360 || x == 2880;
            cases.push_back({names.back().c_str(), 135, x, y, 1, oneBit ? 83 : 79, oneBit ? 1 : 2});
        }
    }
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        const JobSpec jobSpec = SpecOf(c);
        const Offsets offsets = remotetest::OffsetsOf(jobSpec);
        ASSERT_GT(offsets.top, 1);
        ASSERT_NE(offsets.left % 8, 0) << "the fixture should place the image off the 8-dot grid";
        JobRun run;
        RunCapturedJob(jobSpec, run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        EXPECT_EQ(run.halftoneMode, c.expectMode);
        EXPECT_EQ(run.bitsPerDot, c.expectBits);
        for (int r : run.openPage) EXPECT_EQ(r, 0);
        for (int r : run.closePage) EXPECT_EQ(r, 0);
        EXPECT_EQ(run.closeJob, 0);

        // The printer's grammar, every count, the block sizes and the tag order of the root class.
        prndecode::RemoteExpect expect;
        expect.firstMove = offsets.top;
        const prndecode::RemoteReport report = prndecode::CheckRemoteMode(run.recorder.blocks, expect);
        ASSERT_TRUE(report.ok) << report.errors[0];
        const int planes = c.colorMode == 4 ? 4 : 8;
        EXPECT_EQ(report.planeLines, static_cast<size_t>(planes * jobSpec.height * c.pages));
        EXPECT_EQ(report.jobNames, std::vector<std::string>{"remote test page"});
        EXPECT_EQ(report.userNames, std::vector<std::string>{"tester"});
        // The ticket's media (275: code 12), roll source, matte black ink and dry time (2 min).
        EXPECT_EQ(report.Count("MI", {0x00, 0x01, 0x0C, 0x63}), 1u);
        EXPECT_EQ(report.Count("PP", {0x00, 0x03, 0x00}), 1u);
        EXPECT_EQ(report.Count("IK", {0x00, 0x51}), 1u);
        EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x78, 0x00}), 1u);
        EXPECT_EQ(report.Count("US", {0x00, 0x00, 0x01}), 1u);
        // The root class sends no feed, cut or suction command in its header.
        for (const auto& cmd : report.commands) {
            if (cmd.name == "SN") {
                EXPECT_NE(cmd.params[1], 0x04) << "feed adjustment";
            }
        }
        EXPECT_EQ(report.Count("AC", {0x00, 0x01}), 0u);
        ASSERT_EQ(report.cancel.size(), 11u);

        prndecode::Result result;
        ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, c.pages, c.resX, c.resY, &result));
        for (int p = 0; p < c.pages; ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
            const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
            EXPECT_EQ(dump.lines.size(), static_cast<size_t>(jobSpec.height));
            EXPECT_EQ(page.rasters.size(), static_cast<size_t>(planes * jobSpec.height));
            EXPECT_EQ(dump.planes, planes);
            prndecode::CompareOptions where;
            where.firstDot = (offsets.left + 7) / 8 * 8;
            where.firstLine = offsets.top;  // every page starts at the top offset
            EXPECT_EQ(prndecode::CompareWithDump(page, dump, where), "");
            EXPECT_EQ(page.collisions, 0u);
            size_t inked = 0;
            for (const auto& [code, plane] : page.planes) inked += plane.InkedDots();
            EXPECT_GT(inked, 0u) << "the page printed nothing";
            for (size_t r : page.rasters) {
                const prndecode::RasterBlock& rb = result.rasters[r];
                EXPECT_EQ(rb.bitsPerDot, c.expectBits);
                EXPECT_EQ(rb.bytesPerRow, run.planeLineBytes);
            }
        }
    }
}

TEST(StylusProJob, ResolutionWithoutModeFailsAfterItsHeader) {
    SKIP_WITHOUT_STUBS();
    const JobCase c = {"3800 540x540", 135, 540, 540, 1, -1, 0};
    JobRun run;
    RunCapturedJob(SpecOf(c), run);
    EXPECT_EQ(run.openJob, -1);
    EXPECT_NE(run.error.find("0 CSTYLUSPRO::OpenJob: returns error code -1!"), std::string::npos)
        << run.error;
    EXPECT_NE(run.error.find("CHalftone invalid halftone mode (-1)"), std::string::npos) << run.error;
    const std::vector<uint32_t> tags = run.recorder.Tags();
    ASSERT_GE(tags.size(), 1u);
    EXPECT_EQ(tags[0], SPLTAG_OPEN_JOB);
    EXPECT_EQ(run.recorder.Count(SPLTAG_CANCEL), 0u) << "no cancel block for a job that did not open";
    EXPECT_EQ(run.recorder.Count(SPLTAG_DATA), 0u);
    // The header itself is whole: it parses by the printer's grammar.
    const std::vector<prndecode::Block> header = {run.recorder.blocks[0]};
    prndecode::RemoteExpect expect;
    const prndecode::RemoteReport report = prndecode::CheckRemoteMode(header, expect);
    for (const std::string& e : report.errors) EXPECT_EQ(e.rfind("tag order", 0), 0u) << e;
    EXPECT_EQ(report.Count("ESC ( U", {0x05, 0x05, 0x05, 0x40, 0x0B}), 1u);
}

// Lines are stepped in 1/2880 inch: a y resolution that unit cannot express would print every
// line at the wrong pitch, so the job fails after its header as an unknown x resolution does.
TEST(StylusProJob, YResolutionTheUnitCannotExpressFailsAfterItsHeader) {
    SKIP_WITHOUT_STUBS();
    for (int y : {540, 1000, 180}) {
        SCOPED_TRACE(y);
        const JobCase c = {"3800 720 across", 135, 720, y, 1, -1, 0};
        JobRun run;
        RunCapturedJob(SpecOf(c), run);
        EXPECT_EQ(run.openJob, -1);
        EXPECT_NE(run.error.find("CSTYLUSPRO::OpenJob: y resolution " + std::to_string(y) +
                                 " dpi cannot be printed"),
                  std::string::npos)
            << run.error;
        EXPECT_EQ(run.recorder.Count(SPLTAG_CANCEL), 0u);
        EXPECT_EQ(run.recorder.Count(SPLTAG_DATA), 0u);
    }
}

}  // namespace
