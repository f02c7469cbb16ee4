// An ink-set routine on channel threads holds lines behind the job driver: what happens to the
// held lines at a page that was not closed, at a job that ends without its page, and around a
// line the routine refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "halftone/inkset/channel_pipeline.h"
#include "halftone/inkset/printed_lines.h"
#include "halftone/se1/se1_job_fixture.h"

namespace {

using se1test::Job;

constexpr int kWidth = 150;

// The eight-plane routine of mode 120 (two bits) and the four-plane one of mode 83 (one bit).
struct Mode {
    int mode, model, planes, bits, xdpi, ydpi;
    const char* name;
};
const Mode kModes[] = {{120, 146, 8, 2, 1440, 720, "EpsonSE1VDS_CMKcmK3"},
                       {83, 135, 4, 1, 2880, 1440, "EpsonSE1_CMYK"}};

std::unique_ptr<Job> MakeJob(const Mode& m, int threads) {
    auto job = std::make_unique<Job>(m.mode, kWidth, m.planes, 1, m.xdpi, m.ydpi, 300);
    job->prn->modelID = m.model;
    job->prn->channelsPerPixel = 4;
    job->prn->halftoneThreadCount = threads;
    job->h->bitsPerDot = m.bits;
    return job;
}

std::vector<uint8_t> Pixels(int l) {
    std::vector<uint8_t> line(static_cast<size_t>(kWidth) * 4);
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<uint8_t>((i * 5 + static_cast<size_t>(l) * 29) & 0xFF);
    return line;
}

bool EnoughThreads() {
    return inkset::ThreadLease::Limit() >= 2;
}

// A page the job driver did not close leaves lines held; the next page drops them (they are
// never printed) and prints its own from its first line, as on one thread.
TEST(HeldLines, ANewPageDropsTheLinesOfAPageNotClosed) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        inksettest::Lines secondPage[2];
        for (int threads : {0, 4}) {
            auto job = MakeJob(m, threads);
            ASSERT_EQ(job->Open(), 0);
            job->Page();
            inksettest::Lines first;
            for (int l = 0; l < 5; ++l) {
                std::vector<uint8_t> line = Pixels(l);
                inksettest::Feed(*job, line, first);
            }
            EXPECT_EQ(first.size(), threads == 0 ? 5u : 0u);
            job->Page();
            EXPECT_EQ(job->h->HeldLines(), 0);
            inksettest::Lines& out = secondPage[threads == 0 ? 0 : 1];
            for (int l = 0; l < 40; ++l) {
                std::vector<uint8_t> line = Pixels(100 + l);
                inksettest::Feed(*job, line, out);
            }
            EXPECT_EQ(inksettest::Drain(*job, out), 0);
            job->EndPage();
            EXPECT_EQ(job->Close(), 0);
        }
        EXPECT_EQ(secondPage[1].size(), 40u);
        EXPECT_TRUE(secondPage[0] == secondPage[1]);
    }
    EXPECT_EQ(inkset::ThreadLease::InUse(), 0);
}

// A job that ends with lines still in flight ends at once and gives its threads back.
TEST(HeldLines, AJobEndingWithLinesHeldEnds) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        auto job = MakeJob(m, 4);
        ASSERT_EQ(job->Open(), 0);
        job->Page();
        inksettest::Lines out;
        for (int l = 0; l < 12; ++l) {
            std::vector<uint8_t> line = Pixels(l);
            inksettest::Feed(*job, line, out);
        }
        EXPECT_GT(job->h->HeldLines(), 0);
        EXPECT_EQ(job->Close(), 0);
        EXPECT_EQ(job->h->HeldLines(), 0);
        EXPECT_EQ(inkset::ThreadLease::InUse(), 0);
    }
}

// A line wider than the job opened with is refused and printed blank; the lines around it keep
// their places and their dots, on threads as on one.
TEST(HeldLines, ARefusedLineKeepsItsPlace) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        inksettest::Lines printed[2];
        for (int threads : {0, 4}) {
            se1test::LogLines().clear();
            auto job = MakeJob(m, threads);
            ASSERT_EQ(job->Open(), 0);
            job->Page();
            inksettest::Lines& out = printed[threads == 0 ? 0 : 1];
            for (int l = 0; l < 30; ++l) {
                std::vector<uint8_t> line = Pixels(l);
                if (l == 20) {
                    line.resize(line.size() * 2);
                    job->prn->printWidth = 2 * kWidth;
                }
                inksettest::Feed(*job, line, out);
                job->prn->printWidth = kWidth;
            }
            EXPECT_EQ(inksettest::Drain(*job, out), 0);
            EXPECT_TRUE(
                se1test::Logged(std::string(m.name) + ": line of 300 dots is wider than the job's 150"));
        }
        ASSERT_EQ(printed[1].size(), 30u);
        for (uint8_t b : printed[1][20]) ASSERT_EQ(b, 0);
        EXPECT_TRUE(printed[0] == printed[1]);
    }
}

}  // namespace
