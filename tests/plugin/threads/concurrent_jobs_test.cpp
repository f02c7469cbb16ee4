// Several jobs at once in one process, each with its own halftoner, all asking for threads by
// processor count: every printer file is the one the job writes alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "halftone/inkset/channel_pipeline.h"
#include "plugin/threads/whole_job.h"

namespace {

using jobthreads::Families;
using jobthreads::Family;
using jobthreads::Result;

const Family& FamilyOfMode(int mode) {
    for (const Family& f : Families())
        if (f.expectMode == mode) return f;
    ADD_FAILURE() << "no family of mode " << mode;
    return Families().front();
}

TEST(ConcurrentJobs, FourFamiliesAtOnceWriteTheFilesTheyWriteAlone) {
    // One-bit screening, the CMYK and eight-ink sets, and the planar halftoner: each with its own
    // channel threads or pool.
    const std::vector<const Family*> jobs = {&FamilyOfMode(26), &FamilyOfMode(77), &FamilyOfMode(120),
                                             &FamilyOfMode(117)};
    std::vector<Result> alone;
    for (const Family* f : jobs) {
        alone.push_back(jobthreads::RunJob(*f, -1));
        ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(*f, alone.back()));
    }
    for (int round = 0; round < 2; ++round) {
        std::vector<Result> together(jobs.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < jobs.size(); ++i)
            threads.emplace_back([&, i] { together[i] = jobthreads::RunJob(*jobs[i], -1); });
        for (std::thread& t : threads) t.join();
        for (size_t i = 0; i < jobs.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(*jobs[i], together[i]));
            EXPECT_TRUE(together[i].file == alone[i].file) << jobs[i]->name << " round " << round;
        }
    }
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 0);
}

}  // namespace
