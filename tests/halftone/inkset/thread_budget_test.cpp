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

// The eight-plane routine by processor count takes at most eight threads.
constexpr int kPlanes = 8;

int Share(int free, int jobs) {
    return ChannelThreadShare(kByProcessorCount, kPlanes, 2, inkset::MultiThreadedHalftone::ThreadLimit(),
                              free, jobs);
}

TEST(ChannelThreadBudget, JobsByProcessorCountShareTheProcessorsPageByPage) {
    const int limit = inkset::MultiThreadedHalftone::ThreadLimit();
    // Three jobs of at most eight threads each contend for the processors up to 16 of them.
    if (limit < 4 || limit > 2 * kPlanes) GTEST_SKIP() << "needs 4 to 16 processors";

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

    std::vector<std::unique_ptr<se1test::Job>> jobs;
    std::vector<std::vector<uint8_t>> out(3);
    std::vector<int> held(3, 0);
    auto inUse = [&] { return held[0] + held[1] + held[2]; };
    auto page = [&](int j, int p) {
        jobs[j]->Page();
        const std::vector<uint8_t> planes = Lines(*jobs[j], 100 * j + 10 * p, 4, held[j] >= 2);
        out[j].insert(out[j].end(), planes.begin(), planes.end());
    };
    const std::string noneFree = "EpsonSE1VDS_CMKcmK3: multithreaded halftoning cannot start (error " +
                                 std::to_string(inkset::kMthNoThreadsFree) + "), halftoning on one thread";

    // First pages: the jobs open one after the other and take what their share leaves free; the
    // last finds none free and halftones on one thread.
    for (int j = 0; j < 3; ++j) {
        se1test::LogLines().clear();
        jobs.push_back(EightInkJob(-1));
        ASSERT_EQ(jobs[j]->Open(), 0);
        held[j] = Share(limit - inUse(), j + 1);
        page(j, 0);
        const std::string expected = held[j] >= 2 ? On(held[j]) : noneFree;
        EXPECT_TRUE(se1test::Logged(expected)) << "job " << j;
        EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), inUse());
    }
    EXPECT_LT(held[2], 2) << "the first two jobs left threads free: the test shows nothing";
    for (auto& job : jobs) job->EndPage();

    // Second pages: the first two move to their share of three, and the third gets threads.
    for (int j = 0; j < 3; ++j) {
        se1test::LogLines().clear();
        const int before = held[j];
        held[j] = Share(limit - inUse() + held[j], 3);
        page(j, 1);
        if (held[j] != before) {
            EXPECT_TRUE(se1test::Logged(On(held[j]))) << "job " << j;
        }
        EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), inUse());
    }
    EXPECT_GE(held[2], 2);
    for (auto& job : jobs) job->EndPage();

    // Once the third has ended, the others grow into their share of two.
    EXPECT_EQ(jobs[2]->Close(), 0);
    held[2] = 0;
    for (int j = 0; j < 2; ++j) {
        se1test::LogLines().clear();
        const int before = held[j];
        held[j] = Share(limit - inUse() + held[j], 2);
        page(j, 2);
        if (held[j] != before) {
            EXPECT_TRUE(se1test::Logged(On(held[j]))) << "job " << j;
        }
        EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), inUse());
        jobs[j]->EndPage();
    }
    for (auto& job : jobs) job->Close();
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 0);
    for (int j = 0; j < 2; ++j) EXPECT_TRUE(out[j] == ref[j]) << "job " << j;
    // The third job printed two pages.
    const size_t twoPages = ref[2].size() / 3 * 2;
    EXPECT_TRUE(std::equal(out[2].begin(), out[2].end(), ref[2].begin(), ref[2].begin() + twoPages) &&
                out[2].size() == twoPages);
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
    EXPECT_TRUE(se1test::Logged(On(std::min({limit - 4, (limit + 1) / 2, kPlanes}))));
    a->EndPage();
    se1test::LogLines().clear();
    a->Page();
    EXPECT_FALSE(se1test::Logged("multithreaded halftoning on"));
    EXPECT_EQ(a->prn->halftoneThreadCount, 4);
}

// The one-bit screening routines keep their channel threads in the same budget: by processor
// count the eight-ink screen (mode 32) moves to its share at a page start when jobs arrive and
// back when they leave, and prints the planes of one thread.
TEST(ChannelThreadBudget, OneBitScreeningMovesToItsShareLikeTheInkSets) {
    const int limit = inkset::MultiThreadedHalftone::ThreadLimit();
    if (limit < 6 || limit > 2 * kPlanes) GTEST_SKIP() << "needs 6 to 16 processors";
    const std::string on = "SuperEnh2FixedCMYKcmkk: multithreaded halftoning on ";
    auto run = [&](int threads, std::vector<std::unique_ptr<inkset::ThreadLease>>* others) {
        se1test::Job job(32, 333, 8, 1, 720, 720, 300);
        job.prn->halftoneThreadCount = threads;
        EXPECT_EQ(job.Open(), 0);
        std::vector<uint8_t> all;
        std::vector<int> held;
        for (int page = 0; page < 3; ++page) {
            if (others && page == 1)
                for (int j = 0; j < 2; ++j) {
                    others->push_back(std::make_unique<inkset::ThreadLease>());
                    others->back()->Take(kByProcessorCount, INT_MAX, 2);
                }
            if (others && page == 2) others->clear();
            const int jobs = inkset::ThreadLease::Jobs() + (page == 0 ? 1 : 0);
            const int mine = page == 0 ? 0 : held.back();
            held.push_back(Share(limit - inkset::ThreadLease::InUse() + mine, jobs));
            se1test::LogLines().clear();
            job.Page();
            for (int l = 0; l < 4; ++l) {
                std::vector<uint8_t> line = se1test::FixtureLine(333, l + 10 * page);
                EXPECT_EQ(job.Line(line), 0);
                const std::vector<uint8_t> planes = job.Planes();
                all.insert(all.end(), planes.begin(), planes.end());
            }
            if (others) {
                const bool moved = page == 0 || held[size_t(page)] != held[size_t(page) - 1];
                EXPECT_EQ(se1test::Logged(on + std::to_string(held.back()) + " threads"), moved)
                    << "page " << page;
            }
            job.EndPage();
        }
        if (others) {
            EXPECT_LT(held[1], held[0]) << "the share did not move: the test shows nothing";
            EXPECT_EQ(held[2], held[0]);
        }
        return all;
    };
    const std::vector<uint8_t> one = run(0, nullptr);
    std::vector<std::unique_ptr<inkset::ThreadLease>> others;
    EXPECT_TRUE(run(-1, &others) == one);
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 0);
}

}  // namespace
