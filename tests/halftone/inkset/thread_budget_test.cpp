// The process's channel threads shared between jobs: a job that asks by processor count gets its
// share among the jobs using channel threads, moves to a new share at a page start when jobs
// come or go, and prints the same planes whatever it gets.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "halftone/inkset/channel_pipeline.h"
#include "halftone/se1/se1_job_fixture.h"

namespace {

using inkset::ChannelThreadShare;
using inkset::kByProcessorCount;

TEST(ChannelThreadShare, Table) {
    struct Case {
        int asked, most, least, limit, free, jobs, expected;
    };
    const Case cases[] = {
        // A count asked for is taken while enough are free.
        {4, INT_MAX, 2, 8, 8, 1, 4},
        {8, INT_MAX, 2, 8, 3, 1, 3},
        {4, INT_MAX, 2, 8, 1, 1, 0},
        {4, INT_MAX, 2, 8, 0, 3, 0},
        // By processor count: the job's share among the jobs, rounded up, at least two.
        {kByProcessorCount, INT_MAX, 2, 8, 8, 1, 8},
        {kByProcessorCount, INT_MAX, 2, 8, 8, 2, 4},
        {kByProcessorCount, INT_MAX, 2, 8, 4, 2, 4},
        {kByProcessorCount, INT_MAX, 2, 8, 8, 3, 3},
        {kByProcessorCount, INT_MAX, 2, 8, 2, 3, 2},
        {kByProcessorCount, INT_MAX, 2, 8, 8, 16, 2},
        {kByProcessorCount, INT_MAX, 2, 8, 1, 16, 0},
        {kByProcessorCount, INT_MAX, 2, 8, 0, 2, 0},
        {kByProcessorCount, INT_MAX, 2, 15, 15, 4, 4},
        // A job that can use no more than `most` (one task per plane).
        {kByProcessorCount, 4, 2, 15, 15, 1, 4},
        {kByProcessorCount, 4, 2, 15, 15, 8, 2},
        // Half the processors at most, one thread being worth a pool.
        {kByProcessorCount, 7, 1, 15, 15, 1, 7},
        {kByProcessorCount, 7, 1, 15, 15, 3, 5},
        {kByProcessorCount, 7, 1, 15, 1, 3, 1},
        {kByProcessorCount, 0, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChannelThreadShare(c.asked, c.most, c.least, c.limit, c.free, c.jobs), c.expected)
            << c.asked << " most " << c.most << " least " << c.least << " limit " << c.limit << " free "
            << c.free << " jobs " << c.jobs;
}

std::unique_ptr<se1test::Job> EightInkJob(int threads) {
    // The eight-plane routine of the 7900 (mode 120), two bits at 1440 x 720 dpi.
    auto job = std::make_unique<se1test::Job>(120, 333, 8, 1, 1440, 720, 300);
    job->prn->modelID = 146;
    job->prn->channelsPerPixel = 4;
    job->prn->halftoneThreadCount = threads;
    job->h->bitsPerDot = 2;
    return job;
}

std::vector<uint8_t> Pixels(int l) {
    std::vector<uint8_t> line(333 * 4);
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>((i * 7 + l * 13) & 0xFF);
    return line;
}

// The planes of `lines` lines of the current page of `job`, each line checked for `result`.
std::vector<uint8_t> Lines(se1test::Job& job, int first, int lines, int result) {
    std::vector<uint8_t> all;
    for (int l = first; l < first + lines; ++l) {
        std::vector<uint8_t> line = Pixels(l);
        EXPECT_EQ(job.Line(line), result) << "line " << l;
        const std::vector<uint8_t> planes = job.Planes();
        all.insert(all.end(), planes.begin(), planes.end());
    }
    return all;
}

std::string On(int threads) {
    return "EpsonSE1VDS_CMKcmK3: multithreaded halftoning on " + std::to_string(threads) + " threads";
}

TEST(ChannelThreadBudget, JobsByProcessorCountShareTheProcessorsPageByPage) {
    const int limit = inkset::MultiThreadedHalftone::ThreadLimit();
    if (limit < 4) GTEST_SKIP() << "two shares of at least two threads need four processors";
    const int half = (limit + 1) / 2;

    // Three pages of each job on one thread, for the planes.
    std::vector<uint8_t> refA, refB;
    {
        auto a = EightInkJob(0), b = EightInkJob(0);
        ASSERT_EQ(a->Open(), 0);
        ASSERT_EQ(b->Open(), 0);
        for (int page = 0; page < 3; ++page) {
            a->Page();
            b->Page();
            std::vector<uint8_t> pa = Lines(*a, 10 * page, 4, 0), pb = Lines(*b, 100 + 10 * page, 4, 0);
            refA.insert(refA.end(), pa.begin(), pa.end());
            refB.insert(refB.end(), pb.begin(), pb.end());
            a->EndPage();
            b->EndPage();
        }
    }

    se1test::LogLines().clear();
    auto a = EightInkJob(-1), b = EightInkJob(-1);
    std::vector<uint8_t> outA, outB;
    auto keep = [](std::vector<uint8_t>& to, const std::vector<uint8_t>& more) {
        to.insert(to.end(), more.begin(), more.end());
    };
    // Alone, the first job takes every processor.
    ASSERT_EQ(a->Open(), 0);
    a->Page();
    EXPECT_TRUE(se1test::Logged(On(limit)));
    keep(outA, Lines(*a, 0, 4, 2002));
    // The second finds none free and halftones its first page on one thread.
    se1test::LogLines().clear();
    ASSERT_EQ(b->Open(), 0);
    b->Page();
    EXPECT_TRUE(se1test::Logged("EpsonSE1VDS_CMKcmK3: multithreaded halftoning cannot start (error " +
                                std::to_string(inkset::kMthNoThreadsFree) + "), halftoning on one thread"));
    keep(outB, Lines(*b, 100, 4, 0));
    a->EndPage();
    b->EndPage();
    // At their next pages the first moves to its half and the second takes the rest.
    se1test::LogLines().clear();
    a->Page();
    EXPECT_TRUE(se1test::Logged(On(half)));
    b->Page();
    EXPECT_TRUE(se1test::Logged(On(limit - half)));
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), limit);
    keep(outA, Lines(*a, 10, 4, 2002));
    keep(outB, Lines(*b, 110, 4, 2002));
    a->EndPage();
    b->EndPage();
    // Once the second has ended, the first takes every processor again.
    keep(outB, (b->Page(), Lines(*b, 120, 4, 2002)));
    b->EndPage();
    b->Close();
    se1test::LogLines().clear();
    a->Page();
    EXPECT_TRUE(se1test::Logged(On(limit)));
    keep(outA, Lines(*a, 20, 4, 2002));
    a->EndPage();
    a->Close();
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 0);
    EXPECT_TRUE(outA == refA);
    EXPECT_TRUE(outB == refB);
}

// A count the job's settings give is taken as it is, not moved to a share.
TEST(ChannelThreadBudget, CountsAskedForStayAsTheyAre) {
    const int limit = inkset::MultiThreadedHalftone::ThreadLimit();
    if (limit < 6) GTEST_SKIP() << "needs six processors";
    se1test::LogLines().clear();
    auto a = EightInkJob(4), b = EightInkJob(-1);
    ASSERT_EQ(a->Open(), 0);
    a->Page();
    EXPECT_TRUE(se1test::Logged(On(4)));
    ASSERT_EQ(b->Open(), 0);
    b->Page();
    EXPECT_TRUE(se1test::Logged(On(std::min(limit - 4, (limit + 1) / 2))));
    a->EndPage();
    se1test::LogLines().clear();
    a->Page();
    EXPECT_FALSE(se1test::Logged("multithreaded halftoning on"));
    EXPECT_EQ(a->prn->halftoneThreadCount, 4);
}

}  // namespace
