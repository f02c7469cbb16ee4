// The variable-dot routines run their lines behind the job driver on stage threads and hand out
// the oldest finished line for each new one: the pages' last lines are printed when the page
// closes. Whatever the page's shape (shorter than the lines held back, cropped, every raster line
// printed twice, two pages), the printer file is the one the routine writes on one thread.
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

const Family& FamilyNamed(const std::string& name) {
    for (const Family& f : Families())
        if (name == f.name) return f;
    ADD_FAILURE() << "no family " << name;
    return Families().front();
}

struct Shape {
    const char* name;
    int height;  // lines of each page's raster
    int pages;
    std::vector<std::pair<std::string, double>> doubles;
    const char* logged;  // a line the job's log shows when the shape took effect
};

// Sizes in mm around the families' rasters (211 or 203 dots across, 720 dpi down): a page a little
// narrower and shorter than the raster, so that both sides and both ends are cut.
std::vector<std::pair<std::string, double>> CroppedPage(double widthMM, double sideMM) {
    return {{"Output/Prn/Media/Size/Width", widthMM}, {"Output/Prn/Media/Size/Height", 0.85},
            {"Output/Prn/Media/Margin/Left", sideMM}, {"Output/Prn/Media/Margin/Right", sideMM},
            {"Output/Prn/Media/Margin/Top", 0.1},     {"Output/Prn/Media/Margin/Bottom", 0.1}};
}

TEST(LaggingLines, EveryPageShapeWritesTheOneThreadFile) {
    struct Case {
        const char* family;
        double pageWidthMM, sideMM;  // the cropped page for the family's width
        bool setsClock;              // the job's header sets the printer's clock
    };
    const Case cases[] = {{"131 variable-dot diffusion", 7.44, 0.5, false},
                          {"134 photo variable-dot diffusion", 3.58, 0.3, true}};
    for (const Case& c : cases) {
        const Family& base = FamilyNamed(c.family);
        const std::vector<Shape> shapes = {
            {"one-line pages", 1, 2, {}, nullptr},
            {"two-line pages", 2, 2, {}, nullptr},
            {"pages as long as the lines held back", 8, 2, {}, nullptr},
            {"one line more than held back", 9, 1, {}, nullptr},
            {"cropped", 24, 2, CroppedPage(c.pageWidthMM, c.sideMM), "***Cropping active"},
            {"vertical repetition 2",
             5,
             2,
             {{"Output/Input/RipResolutionY", base.resY / 2}},
             "change image height"},
        };
        for (const Shape& shape : shapes) {
            Family f = base;
            f.height = shape.height;
            f.pages = shape.pages;
            f.doubles = shape.doubles;
            const std::string label = std::string(c.family) + ", " + shape.name;
            const Result one = jobthreads::RunJob(f, 0);
            ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(f, one)) << label;
            // Runs a second apart differ in the clock alone, which the runner zeroes.
            EXPECT_EQ(one.file.find(std::string("TI\x08\x00\0\0\0\0\0\0\0\0", 12)) != std::string::npos,
                      c.setsClock)
                << label;
            if (shape.logged) {
                EXPECT_TRUE(jobthreads::Logged(one, shape.logged)) << label << "\n" << one.log;
            }
            for (int threads : {2, 8, -1}) {
                const Result r = jobthreads::RunJob(f, threads);
                ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(f, r)) << label;
                EXPECT_TRUE(r.file == one.file) << label << " at " << threads << " threads";
                const bool asked = threads > 0 || inkset::ThreadLease::Limit() >= 2;
                EXPECT_EQ(jobthreads::Logged(r, std::string(base.channelThreads) +
                                                    ": multithreaded halftoning on 2 threads"),
                          asked)
                    << label << " at " << threads << " threads\n"
                    << r.log;
            }
        }
    }
}

// A host may close the job with a page still open, or open a page over an open one: on one thread
// every line written was printed as it came, so the lines the threads still hold are printed then,
// before anything else the job writes, and the file is the one thread's at every count.
TEST(LaggingLines, APageTheHostLeavesOpenKeepsTheLinesWrittenToIt) {
    using jobthreads::Closes;
    struct Case {
        const char* family;
        int height;  // fewer lines than the routine holds back, and more
    };
    const Case cases[] = {{"141 CMYK ink set", 2},
                          {"141 CMYK ink set", 20},
                          {"146 eight-ink set", 5},
                          {"131 variable-dot diffusion", 2},
                          {"131 variable-dot diffusion", 11},
                          {"134 photo variable-dot diffusion", 3}};
    for (const Case& c : cases) {
        Family f = FamilyNamed(c.family);
        f.height = c.height;
        f.pages = 2;
        for (Closes closes : {Closes::kAllButLast, Closes::kOnlyLast}) {
            const std::string label = std::string(c.family) + ", " + std::to_string(c.height) + " lines, " +
                                      (closes == Closes::kAllButLast ? "job closed over an open page"
                                                                     : "page opened over an open page");
            const Result one = jobthreads::RunJob(f, 0, closes);
            ASSERT_EQ(one.openJob, 0) << label << "\n" << one.log;
            for (int threads : {2, -1}) {
                const Result r = jobthreads::RunJob(f, threads, closes);
                EXPECT_EQ(r.closeJob, one.closeJob) << label << " at " << threads << " threads";
                EXPECT_TRUE(r.file == one.file) << label << " at " << threads << " threads: " << r.file.size()
                                                << " bytes, one thread " << one.file.size() << "\n"
                                                << r.log;
            }
        }
    }
}

// Jobs of both variable-dot routines, twice over, and an ink-set job at once in one process, each
// with its own stage threads or channel threads from the one budget: every file is the one the job
// writes alone, and every thread goes back to the budget.
TEST(LaggingLines, VariableDotJobsAtOnceWriteTheFilesTheyWriteAlone) {
    const Family& vds = FamilyNamed("131 variable-dot diffusion");
    const Family& photo = FamilyNamed("134 photo variable-dot diffusion");
    const Family& inks = FamilyNamed("141 CMYK ink set");
    const std::vector<const Family*> jobs = {&vds, &photo, &inks, &vds, &photo};
    std::vector<Result> alone;
    for (const Family* f : jobs) {
        alone.push_back(jobthreads::RunJob(*f, -1));
        ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(*f, alone.back()));
    }
    std::vector<Result> together(jobs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < jobs.size(); ++i)
        threads.emplace_back([&, i] { together[i] = jobthreads::RunJob(*jobs[i], i % 2 ? 2 : -1); });
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < jobs.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(jobthreads::ExpectClean(*jobs[i], together[i]));
        EXPECT_TRUE(together[i].file == alone[i].file) << jobs[i]->name << " job " << i;
    }
    EXPECT_EQ(inkset::ThreadLease::InUse(), 0);
}

}  // namespace
