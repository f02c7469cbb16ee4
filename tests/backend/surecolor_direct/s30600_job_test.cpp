// Whole SC-S30600 direct jobs through the job driver: the stream decodes back to exactly the
// planes the planar halftoner produced for every line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/surecolor_direct/surecolor_direct_test_support.h"
#include "prndecode/remote_mode.h"

namespace {

using namespace legacytest;
using scdirect::Captured;

TEST(SureColorS30600Job, DecodesToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    scdirect::CaptureJobs capture(3209);
    for (auto [resX, resY] : scdirect::AllResolutions()) {
        for (int pages : {1, 2}) {
            SCOPED_TRACE(std::to_string(resX) + "x" + std::to_string(resY) + " pages " +
                         std::to_string(pages));
            Captured().clear();
            JobSpec jobSpec;
            jobSpec.ticket = "scs30600.ticket";
            jobSpec.width = 37;
            jobSpec.height = 9;
            jobSpec.pages = pages;
            jobSpec.doubles = ResolutionKeys(resX, resY);
            JobRun run;
            RunJob(jobSpec, run);
            ASSERT_EQ(run.openJob, 0) << run.error;
            EXPECT_EQ(run.halftoneMode, 117);
            EXPECT_EQ(run.bitsPerDot, 2);
            // Open job, then the close-job and cancel blocks made at job open; per page the driver's
            // link, the empty page marker, four data blocks a line and the form feed.
            const std::vector<uint32_t> tags =
                scdirect::JobTags(pages, static_cast<size_t>(4 * jobSpec.height));
            std::vector<uint32_t> got;
            for (const auto& b : run.recorder.blocks) got.push_back(b.tag);
            EXPECT_EQ(got, tags);
            ASSERT_EQ(run.recorder.OfTag(SPLTAG_CANCEL).size(), 1u);
            EXPECT_EQ(run.recorder.OfTag(SPLTAG_CANCEL)[0]->bytes.size(), 64u);
            ASSERT_EQ(run.recorder.OfTag(SPLTAG_OPEN_JOB).size(), 1u);
            prndecode::Result result;
            ASSERT_NO_FATAL_FAILURE(DecodeJob(run, pages, resX, resY, &result));
            // The remote-mode grammar as well (prndecode --remote).
            const prndecode::RemoteReport remote = prndecode::CheckRemoteMode(
                run.recorder.blocks, prndecode::RemoteExpectOf(run.recorder.blocks));
            EXPECT_TRUE(remote.ok) << remote.errors[0];
            EXPECT_EQ(remote.planeLines, static_cast<size_t>(4 * jobSpec.height * pages));
            ASSERT_EQ(Captured().size(), static_cast<size_t>(pages));
            for (int p = 0; p < pages; ++p) {
                SCOPED_TRACE("page " + std::to_string(p + 1));
                const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
                const prndecode::HalftoneDump& dump = Captured()[static_cast<size_t>(p)];
                EXPECT_EQ(dump.planes, 4);
                EXPECT_EQ(dump.planeBytes, (37 + 3) / 4);
                EXPECT_EQ(dump.lines.size(), static_cast<size_t>(jobSpec.height));
                EXPECT_EQ(page.rasters.size(), static_cast<size_t>(4 * jobSpec.height));
                static const uint8_t kCodes[] = {2, 1, 4, 0};  // cyan, magenta, yellow, black
                prndecode::CompareOptions where;
                where.planeColour = kCodes;
                // The ticket places the image at the top left, on every page.
                where.firstLine = 0;
                EXPECT_EQ(prndecode::CompareWithDump(page, dump, where), "");
                EXPECT_EQ(scdirect::CheckInkInsideThePage(result, p, resX, resY), "");
                size_t inked = 0;
                for (const auto& [code, plane] : page.planes) inked += plane.InkedDots();
                EXPECT_GT(inked, 0u) << "the page printed nothing";
            }
        }
    }
}

}  // namespace
