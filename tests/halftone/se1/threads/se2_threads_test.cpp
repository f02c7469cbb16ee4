// The channel threads of the one-bit screening routines: every plane byte of every line is the
// same at every thread count, and the threads do run where the count asks for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "halftone/inkset/channel_pipeline.h"
#include "halftone/se1/se1_job_fixture.h"

namespace {

using se1test::Job;

struct Case {
    int mode, planes, xdpi, ydpi, hFactor, width;
};

// Hash of two pages of the fixture at one thread count; `threaded` tells whether the channel
// threads ran.
uint64_t RunAt(const Case& c, int threads, bool& threaded) {
    se1test::LogLines().clear();
    Job job(c.mode, c.width, c.planes, c.hFactor, c.xdpi, c.ydpi, 300);
    job.prn->halftoneThreadCount = threads;
    EXPECT_EQ(job.Open(), 0);
    uint64_t hash = 1469598103934665603ull;
    for (int page = 0; page < 2; ++page) {
        job.Page();
        for (int l = 0; l < 13; ++l) {
            std::vector<uint8_t> line = se1test::FixtureLine(c.width / c.hFactor, l + 31 * page);
            EXPECT_EQ(job.Line(line), 0);
            hash = se1test::Fnv(job.Planes(), hash);
        }
        job.EndPage();
    }
    threaded = se1test::Logged("multithreaded halftoning on");
    return hash;
}

TEST(Se2ScreenThreads, SamePlanesAtEveryThreadCount) {
    const Case cases[] = {
        {26, 4, 1440, 720, 1, 1003},
        {26, 4, 720, 720, 2, 998},
        {27, 4, 1440, 720, 1, 517},
        {32, 8, 720, 720, 1, 517},
    };
    for (const Case& c : cases) {
        bool threaded = true;
        const uint64_t one = RunAt(c, 0, threaded);
        EXPECT_FALSE(threaded) << c.mode;
        for (int threads : {2, 3, 8, -1}) {
            EXPECT_EQ(RunAt(c, threads, threaded), one) << "mode " << c.mode << " threads " << threads;
            // Every processor of a one-processor machine is one thread: no pipeline there.
            if (threads > 0 || inkset::MultiThreadedHalftone::ThreadLimit() >= 2) {
                EXPECT_TRUE(threaded) << "mode " << c.mode << " threads " << threads;
            }
        }
    }
}

}  // namespace
