// Every printer file is the same at every "HalftoneThreadCount", for one job of each routine
// family: the channel threads change how a line is shared out, never its dots.
#include <gtest/gtest.h>

#include "halftone/inkset/channel_pipeline.h"
#include "plugin/threads/whole_job.h"

namespace {

using jobthreads::Families;
using jobthreads::Family;
using jobthreads::Result;

TEST(HalftoneThreadCount, EveryFamilyWritesTheSameFileAtEveryCount) {
    for (const Family& f : Families()) {
        const Result one = jobthreads::RunJob(f, 0);
        ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(f, one));
        for (int threads : {1, 2, 4, 8, -1}) {
            const Result r = jobthreads::RunJob(f, threads);
            ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(f, r));
            EXPECT_TRUE(r.file == one.file) << f.name << " at " << threads << " threads";
            // The routines that can use channel threads did use them.
            const bool asked =
                threads >= 2 || (threads < 0 && inkset::MultiThreadedHalftone::ThreadLimit() >= 2);
            if (f.channelThreads) {
                EXPECT_EQ(
                    jobthreads::Logged(r, std::string(f.channelThreads) + ": multithreaded halftoning on"),
                    asked)
                    << f.name << " at " << threads << " threads\n"
                    << r.log;
            }
        }
    }
}

// The jobs set up to crop or to repeat lines do: otherwise their rows above show nothing.
TEST(HalftoneThreadCount, JobsOfTheirOwnGeometryGetIt) {
    for (const Family& f : Families()) {
        if (!f.geometry) continue;
        const Result r = jobthreads::RunJob(f, 2);
        ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(f, r));
        EXPECT_TRUE(jobthreads::Logged(r, f.geometry)) << f.name << "\n" << r.log;
    }
}

}  // namespace
