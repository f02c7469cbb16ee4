// The process's channel threads shared between jobs: a job that asks by processor count gets its
// share among the jobs using channel threads, moves to a new share at a page start when jobs
// come or go, and prints the same planes whatever it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "halftone/inkset/channel_pipeline.h"
#include "halftone/inkset/printed_lines.h"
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

// The planes of `lines` lines of the current page of `job`, each answer checked: a line at once
// on one thread, or lines held behind the call on channel threads.
std::vector<uint8_t> Lines(se1test::Job& job, int first, int lines, bool threaded) {
    inksettest::Lines printed;
    for (int l = first; l < first + lines; ++l) {
        std::vector<uint8_t> line = Pixels(l);
        const int r = inksettest::Feed(job, line, printed);
        if (threaded)
            EXPECT_TRUE(r == 2001 || r == 2002) << "line " << l << ": " << r;
        else
            EXPECT_EQ(r, 0) << "line " << l;
    }
    EXPECT_EQ(inksettest::Drain(job, printed), 0);
    EXPECT_EQ(printed.size(), static_cast<size_t>(lines));
    std::vector<uint8_t> all;
    for (const auto& planes : printed) all.insert(all.end(), planes.begin(), planes.end());
    return all;
}

std::string On(int threads) {
    return "EpsonSE1VDS_CMKcmK3: multithreaded halftoning on " + std::to_string(threads) + " threads";
}

// The budget as on a machine of ten processors, whatever the machine running the test has.
struct TenProcessors {
    TenProcessors() { inkset::ThreadLease::SetLimitForTests(10); }
    ~TenProcessors() { inkset::ThreadLease::SetLimitForTests(0); }
};

// Three jobs of the eight-plane routine (eight threads at most each) by processor count, on ten
// processors: the first takes 8, the second its share of two (5) cut to the 2 left, the third finds
// none; at their next pages the first two move to their share of three (10 / 3 rounded up: 4) and
// the third takes the 2 left; once the third has ended the others grow to their share of two (5).
TEST(ChannelThreadBudget, JobsByProcessorCountShareTheProcessorsPageByPage) {
    const TenProcessors budget;

    // Three pages of each job on one thread, for the planes.
    std::vector<std::vector<uint8_t>> ref(3);
    {
        std::vector<std::unique_ptr<se1test::Job>> one;
        for (int j = 0; j < 3; ++j) {
            one.push_back(EightInkJob(0));
            ASSERT_EQ(one.back()->Open(), 0);
        }
        for (int page = 0; page < 3; ++page)
            for (int j = 0; j < 3; ++j) {
                one[j]->Page();
                const std::vector<uint8_t> planes = Lines(*one[j], 100 * j + 10 * page, 4, false);
                ref[j].insert(ref[j].end(), planes.begin(), planes.end());
                one[j]->EndPage();
            }
    }

    struct Step {
        int job, page;
        int threads;  // the job's threads on this page (another count than on its last), 0 for one
        int inUse;    // threads held in the process after the page started
    };
    const Step steps[] = {
        {0, 0, 8, 8}, {1, 0, 2, 10}, {2, 0, 0, 10},  // first pages
        {0, 1, 4, 6}, {1, 1, 4, 8},  {2, 1, 2, 10},  // second pages
        {0, 2, 5, 9}, {1, 2, 5, 10},                 // after the third ended
    };
    const std::string noneFree = "EpsonSE1VDS_CMKcmK3: multithreaded halftoning cannot start (error " +
                                 std::to_string(inkset::kMthNoThreadsFree) + "), halftoning on one thread";
    std::vector<std::unique_ptr<se1test::Job>> jobs;
    std::vector<std::vector<uint8_t>> out(3);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "job " << step.job << " page " << step.page);
        if (step.page == 0) {
            jobs.push_back(EightInkJob(-1));
            ASSERT_EQ(jobs.back()->Open(), 0);
        }
        if (step.job == 0 && step.page == 2) {
            EXPECT_EQ(jobs[2]->Close(), 0);
        }
        se1test::LogLines().clear();
        se1test::Job& job = *jobs[static_cast<size_t>(step.job)];
        job.Page();
        const std::vector<uint8_t> planes = Lines(job, 100 * step.job + 10 * step.page, 4, step.threads >= 2);
        out[static_cast<size_t>(step.job)].insert(out[static_cast<size_t>(step.job)].end(), planes.begin(),
                                                  planes.end());
        EXPECT_TRUE(se1test::Logged(step.threads >= 2 ? On(step.threads) : noneFree));
        EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), step.inUse);
        // Each round of pages ends before the next begins.
        if (step.page < 2 && step.job == 2)
            for (auto& j : jobs) j->EndPage();
        if (step.page == 2) job.EndPage();
    }
    for (auto& job : jobs) job->Close();
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 0);
    for (int j = 0; j < 2; ++j) EXPECT_TRUE(out[j] == ref[j]) << "job " << j;
    // The third job printed two pages.
    const size_t twoPages = ref[2].size() / 3 * 2;
    EXPECT_TRUE(std::equal(out[2].begin(), out[2].end(), ref[2].begin(), ref[2].begin() + twoPages) &&
                out[2].size() == twoPages);
}

// A count the job's settings give is taken as it is, not moved to a share: on ten processors a job
// asking 4 keeps 4 when a job by processor count arrives, which gets its share of two (5).
TEST(ChannelThreadBudget, CountsAskedForStayAsTheyAre) {
    const TenProcessors budget;
    se1test::LogLines().clear();
    auto a = EightInkJob(4), b = EightInkJob(-1);
    ASSERT_EQ(a->Open(), 0);
    a->Page();
    EXPECT_TRUE(se1test::Logged(On(4)));
    ASSERT_EQ(b->Open(), 0);
    b->Page();
    EXPECT_TRUE(se1test::Logged(On(5)));
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 9);
    a->EndPage();
    se1test::LogLines().clear();
    a->Page();
    EXPECT_FALSE(se1test::Logged("multithreaded halftoning on"));
    EXPECT_EQ(a->prn->halftoneThreadCount, 4);
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 9);
}

// The one-bit screening routines keep their channel threads in the same budget: by processor
// count the eight-ink screen (mode 32, eight threads at most) takes 8 of ten processors, moves to
// its share of three jobs (4) at the page after two others arrive (the first of them takes the 2
// left, the second none), back to 8 when they leave, and prints the planes of one thread.
TEST(ChannelThreadBudget, OneBitScreeningMovesToItsShareLikeTheInkSets) {
    const TenProcessors budget;
    const std::string on = "SuperEnh2FixedCMYKcmkk: multithreaded halftoning on ";
    auto run = [&](int threads, std::vector<std::unique_ptr<inkset::ThreadLease>>* others) {
        se1test::Job job(32, 333, 8, 1, 720, 720, 300);
        job.prn->halftoneThreadCount = threads;
        EXPECT_EQ(job.Open(), 0);
        std::vector<uint8_t> all;
        const int expected[3] = {8, 4, 8};
        for (int page = 0; page < 3; ++page) {
            if (others && page == 1) {
                const int taken[2] = {2, 0};
                for (int j = 0; j < 2; ++j) {
                    others->push_back(std::make_unique<inkset::ThreadLease>());
                    EXPECT_EQ(others->back()->Take(kByProcessorCount, INT_MAX, 2), taken[j]);
                }
            }
            if (others && page == 2) others->clear();
            se1test::LogLines().clear();
            job.Page();
            for (int l = 0; l < 4; ++l) {
                std::vector<uint8_t> line = se1test::FixtureLine(333, l + 10 * page);
                EXPECT_EQ(job.Line(line), 0);
                const std::vector<uint8_t> planes = job.Planes();
                all.insert(all.end(), planes.begin(), planes.end());
            }
            if (others) {
                EXPECT_TRUE(se1test::Logged(on + std::to_string(expected[page]) + " threads"))
                    << "page " << page;
                EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), expected[page] + (page == 1 ? 2 : 0))
                    << "page " << page;
            }
            job.EndPage();
        }
        return all;
    };
    const std::vector<uint8_t> one = run(0, nullptr);
    std::vector<std::unique_ptr<inkset::ThreadLease>> others;
    EXPECT_TRUE(run(-1, &others) == one);
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 0);
}

}  // namespace
