// The variable-dot routines on their stage threads run lines behind the job driver: the first lines
// of a page answer "no line ready", every later one hands out the oldest finished line, and the
// page's last lines come out through the held-line release. Line for line the planes are those of
// one thread; a page start drops an unclosed page's lines, and a job closed or destroyed with lines
// in flight ends its threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "halftone/inkset/channel_pipeline.h"
#include "halftone/se1/se1_job_fixture.h"

namespace {

using se1test::Job;

struct ModeCase {
    int mode, planes, xdpi, ydpi;
    const char* name;
};

// Every variable-dot routine: the empty-line tests of modes 14, 15, 19 and 20, four to eight inks,
// both grids, and the photo printer's two routines.
const ModeCase kModes[] = {
    {14, 6, 720, 720, "SuperEnhVDSCMYKcm1x1"},
    {15, 6, 1440, 720, "SuperEnhVDSCMYKcm2x1"},
    {16, 4, 720, 720, "SuperEnhVDSCMYKcmk1x1"},
    {17, 4, 1440, 720, "SuperEnhVDSCMYKcmk2x1"},
    {18, 4, 720, 720, "Pro4000_VDS_CMYK"},
    {19, 4, 720, 720, "SuperEnhVDSCMYKcmkk1x1"},
    {20, 8, 1440, 720, "SuperEnhVDSCMYKcmkk2x1"},
    {21, 8, 1440, 1440, "SuperEnhVDSCMYKcmkk1x1L2"},
    {23, 8, 1440, 1440, "R2400SuperEnhVDSCMYKcmkk1x1"},
    {23, 8, 1440, 720, "R2400SuperEnhVDSCMYKcmkk2x1"},
};

constexpr int kWidth = 93;

// Line l of a page: the fixture, with whole lines of paper white and lines of one ink between.
std::vector<uint8_t> PageLine(int l) {
    if (l % 7 == 3) return se1test::FlatLine(kWidth, 0, 0, 0, 0);
    if (l % 7 == 5) return se1test::FlatLine(kWidth, 0, 140, 0, 0);
    return se1test::FixtureLine(kWidth, l);
}

struct Printed {
    std::vector<std::vector<uint8_t>> lines;  // the planes of every line printed, in order
    uint16_t randomIndex = 0;
    int lineDirection = 0;
};

// Runs pages of the given lengths as the job driver does: the planes are printed for every answer
// but "no line ready", and the held lines at each page's end.
Printed RunPages(Job& job, const std::vector<int>& pages, bool& held) {
    Printed out;
    held = false;
    int page = 0;
    for (int lines : pages) {
        EXPECT_EQ(job.Page(), 0);
        for (int l = 0; l < lines; ++l) {
            std::vector<uint8_t> line = PageLine(l + 17 * page);
            const int answer = job.Line(line);
            EXPECT_TRUE(answer == 0 || answer == HALF_NO_LINE || answer == HALF_LINE_READY) << answer;
            held = held || answer == HALF_NO_LINE;
            if (answer != HALF_NO_LINE) out.lines.push_back(job.Planes());
        }
        for (int left = job.h->HeldLines(); left > 0; --left) {
            EXPECT_EQ(job.h->ReleaseHeldLine(job.prn.get()), 0);
            out.lines.push_back(job.Planes());
        }
        EXPECT_EQ(job.h->HeldLines(), 0);
        EXPECT_EQ(job.EndPage(), 0);
        ++page;
    }
    out.randomIndex = job.h->randomIndex;
    out.lineDirection = job.h->lineDirection;
    return out;
}

bool ThreadsCanRun() {
    return inkset::ThreadLease::Limit() >= 2;
}

TEST(VdsLagging, EveryRoutineHandsOutTheOneThreadLinesInOrder) {
    // A long page, a page shorter than the lines held back, a one-line page.
    const std::vector<int> pages = {23, 3, 1};
    for (const ModeCase& c : kModes) {
        Job one(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
        ASSERT_EQ(one.Open(), 0) << c.name;
        bool held = false;
        const Printed expected = RunPages(one, pages, held);
        EXPECT_FALSE(held) << c.name;
        for (int threads : {2, 5, -1}) {
            se1test::LogLines().clear();
            Job job(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
            job.prn->halftoneThreadCount = threads;
            ASSERT_EQ(job.Open(), 0) << c.name;
            const Printed got = RunPages(job, pages, held);
            const std::string label = std::string(c.name) + " at " + std::to_string(threads) + " threads";
            EXPECT_EQ(held, ThreadsCanRun()) << label;
            EXPECT_EQ(se1test::Logged(std::string(c.name) + ": multithreaded halftoning on 2 threads"),
                      ThreadsCanRun())
                << label;
            ASSERT_EQ(got.lines.size(), expected.lines.size()) << label;
            for (size_t i = 0; i < got.lines.size(); ++i)
                EXPECT_EQ(got.lines[i], expected.lines[i]) << label << " line " << i;
            EXPECT_EQ(got.randomIndex, expected.randomIndex) << label;
            EXPECT_EQ(got.lineDirection, expected.lineDirection) << label;
        }
    }
}

TEST(VdsLagging, APageStartDropsTheLinesOfAPageThatWasNotClosed) {
    if (!ThreadsCanRun()) GTEST_SKIP() << "one processor: no stage threads";
    for (const ModeCase& c : {kModes[0], kModes[4], kModes[9]}) {
        Job one(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
        ASSERT_EQ(one.Open(), 0);
        bool held = false;
        const Printed expected = RunPages(one, {12}, held);

        Job job(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
        job.prn->halftoneThreadCount = 2;
        ASSERT_EQ(job.Open(), 0);
        ASSERT_EQ(job.Page(), 0);
        for (int l = 0; l < 6; ++l) {
            std::vector<uint8_t> line = PageLine(40 + l);
            ASSERT_EQ(job.Line(line), HALF_NO_LINE) << c.name;
        }
        EXPECT_EQ(job.h->HeldLines(), 6);
        // The host ends the page without closing it and starts the next: the held lines are gone,
        // and the next page starts from clean rows as on one thread.
        const Printed got = RunPages(job, {12}, held);
        EXPECT_EQ(got.lines, expected.lines) << c.name;
    }
}

TEST(VdsLagging, AJobEndedWithLinesInFlightEndsItsThreads) {
    if (!ThreadsCanRun()) GTEST_SKIP() << "one processor: no stage threads";
    enum class End { kCloseJob, kDestroyHalftoner, kCloseJobMidPage };
    for (const ModeCase& c : {kModes[4], kModes[6], kModes[9]}) {
        for (End end : {End::kCloseJob, End::kDestroyHalftoner, End::kCloseJobMidPage}) {
            const int before = inkset::ThreadLease::InUse();
            Job job(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
            job.prn->halftoneThreadCount = 2;
            ASSERT_EQ(job.Open(), 0);
            ASSERT_EQ(job.Page(), 0);
            for (int l = 0; l < 20; ++l) {
                std::vector<uint8_t> line = PageLine(l);
                job.Line(line);
            }
            EXPECT_EQ(job.h->HeldLines(), 8) << c.name;
            EXPECT_EQ(inkset::ThreadLease::InUse(), before + 2) << c.name;
            if (end == End::kCloseJobMidPage) {
                // The rows and the random table the halftoner frees first are not the ones the
                // diffusion stage still reads.
                EXPECT_EQ(job.Close(), 0) << c.name;
            } else if (end == End::kCloseJob) {
                EXPECT_EQ(job.EndPage(), 0);
                EXPECT_EQ(job.Close(), 0) << c.name;
            } else {
                job.closed = true;
                job.prn->halftone.reset();
            }
            EXPECT_EQ(inkset::ThreadLease::InUse(), before) << c.name;
        }
    }
}

TEST(VdsLagging, WithoutTwoFreeThreadsTheLinesRunOnOneThread) {
    if (!ThreadsCanRun()) GTEST_SKIP() << "one processor: no stage threads";
    const ModeCase& c = kModes[4];
    Job one(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
    ASSERT_EQ(one.Open(), 0);
    bool held = false;
    const Printed expected = RunPages(one, {10, 10}, held);

    // Another job holds all but one of the process's threads.
    inkset::ThreadLease other;
    const int limit = inkset::ThreadLease::Limit();
    const int all = limit - 1 - inkset::ThreadLease::InUse();
    ASSERT_GE(all, 1);
    ASSERT_EQ(other.Take(all, limit, 1), all);
    se1test::LogLines().clear();
    Job job(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
    job.prn->halftoneThreadCount = 4;
    ASSERT_EQ(job.Open(), 0);
    const Printed got = RunPages(job, {10, 10}, held);
    EXPECT_FALSE(held);
    EXPECT_TRUE(
        se1test::Logged(std::string(c.name) +
                        ": multithreaded halftoning cannot start (error 1004), halftoning on one thread"));
    EXPECT_EQ(got.lines, expected.lines);
}

// The debug output image gets each line the routine finished into the planes, at every thread count:
// a line the routine leaves alone (here one without pixels) goes to it neither when it is handed out
// during the page nor when it is released at the page's end.
int g_debugLines = 0;
DbgImageDesc g_debugDesc{};
void* OpenDebugImage(const DbgImageDesc* d) {
    g_debugDesc = *d;
    return &g_debugDesc;
}
void WriteDebugLine(void*, const uint8_t*) {
    ++g_debugLines;
}
void CloseDebugImage(void*) {}
DbgOutInterface g_debugOut = {nullptr,         nullptr,         nullptr,         nullptr,
                              &OpenDebugImage, &WriteDebugLine, &CloseDebugImage};

TEST(VdsLagging, TheDebugImageGetsTheLinesOneThreadFinishes) {
    struct Case {
        int mode, planes, xdpi, ydpi, model, bits;
    };
    // Both variable-dot routine kinds.
    const Case cases[] = {{18, 4, 720, 720, 150, 2}, {23, 8, 1440, 720, 134, 2}};
    for (const Case& c : cases) {
        // The line without pixels is among the lines held at the page's end, or handed out before it.
        for (int lines : {3, 12}) {
            std::vector<int> counts;
            std::vector<std::vector<std::vector<uint8_t>>> printed;
            for (int threads : {0, 2}) {
                Job job(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
                job.prn->modelID = c.model;
                job.prn->channelsPerPixel = 4;
                job.h->bitsPerDot = c.bits;
                job.prn->halftoneThreadCount = threads;
                job.prn->bWriteOutputTiff = true;
                job.h->pDbgInterface = &g_debugOut;
                job.h->pOutputImageDesc = std::make_unique<DbgImageDesc>();
                ASSERT_EQ(job.Open(), 0);
                ASSERT_EQ(job.Page(), 0);
                g_debugLines = 0;
                std::vector<std::vector<uint8_t>> out;
                for (int l = 0; l < lines; ++l) {
                    std::vector<uint8_t> line = PageLine(l);
                    int answer = 0;
                    if (l == 1) {
                        job.prn->lineData = nullptr;
                        answer = job.h->Process(job.prn.get());
                    } else {
                        answer = job.Line(line);
                    }
                    if (answer != HALF_NO_LINE) out.push_back(job.Planes());
                }
                for (int left = job.h->HeldLines(); left > 0; --left) {
                    EXPECT_EQ(job.h->ReleaseHeldLine(job.prn.get()), 0);
                    out.push_back(job.Planes());
                }
                EXPECT_EQ(job.EndPage(), 0);
                counts.push_back(g_debugLines);
                printed.push_back(out);
            }
            const std::string label =
                "mode " + std::to_string(c.mode) + ", " + std::to_string(lines) + " lines";
            EXPECT_EQ(counts[1], counts[0]) << label;
            EXPECT_EQ(printed[1], printed[0]) << label;
        }
    }
}

// A line of another shape than the page's (narrower, another pixel repeat) gets the dots one thread
// gives it, in its place, and the lines after it run on as on one thread; a line the job's buffers
// cannot hold is refused with its reason at every thread count.
TEST(VdsLagging, ALineOfAnotherShapeGetsTheOneThreadAnswer) {
    struct Change {
        const char* name;
        int width, hFactor;
        bool refused;
    };
    const Change changes[] = {{"narrower", kWidth - 30, 1, false},
                              {"pixel repeat 2", kWidth, 2, false},
                              {"wider than the job", kWidth + 40, 1, true}};
    // The odd line comes while fewer lines are held than the lag, once more lines are, and twice in a row.
    const std::vector<int> oddLines = {2, 11, 12};
    for (const ModeCase& c : {kModes[0], kModes[4], kModes[9]}) {
        for (const Change& change : changes) {
            std::vector<std::vector<uint8_t>> printed[2];
            std::vector<int> refused[2];
            uint16_t randomIndex[2] = {};
            for (int run = 0; run < 2; ++run) {
                se1test::LogLines().clear();
                Job job(c.mode, kWidth, c.planes, 1, c.xdpi, c.ydpi, 280);
                job.prn->halftoneThreadCount = run == 0 ? 0 : 2;
                ASSERT_EQ(job.Open(), 0);
                ASSERT_EQ(job.Page(), 0);
                for (int l = 0; l < 20; ++l) {
                    const bool odd = std::find(oddLines.begin(), oddLines.end(), l) != oddLines.end();
                    if (odd) {
                        job.prn->printWidth = change.width;
                        job.prn->horizontalFactor = change.hFactor;
                    }
                    std::vector<uint8_t> line =
                        odd ? se1test::FixtureLine(change.width / change.hFactor, l) : PageLine(l);
                    const int answer = job.Line(line);
                    job.prn->printWidth = kWidth;
                    job.prn->horizontalFactor = 1;
                    if (answer < 0)
                        refused[run].push_back(l);
                    else if (answer != HALF_NO_LINE)
                        printed[run].push_back(job.Planes());
                }
                for (int left = job.h->HeldLines(); left > 0; --left) {
                    EXPECT_EQ(job.h->ReleaseHeldLine(job.prn.get()), 0);
                    printed[run].push_back(job.Planes());
                }
                EXPECT_EQ(job.EndPage(), 0);
                randomIndex[run] = job.h->randomIndex;
                if (change.refused) {
                    EXPECT_TRUE(se1test::Logged(std::string(c.name) + ": a line of " +
                                                std::to_string(change.width) + " dots"))
                        << c.name << " " << change.name << " run " << run;
                }
            }
            const std::string label = std::string(c.name) + ", " + change.name;
            EXPECT_EQ(refused[1], refused[0]) << label;
            EXPECT_EQ(refused[0], change.refused ? oddLines : std::vector<int>{}) << label;
            ASSERT_EQ(printed[1].size(), printed[0].size()) << label;
            for (size_t i = 0; i < printed[0].size(); ++i)
                EXPECT_EQ(printed[1][i], printed[0][i]) << label << ", line " << i;
            EXPECT_EQ(randomIndex[1], randomIndex[0]) << label;
        }
    }
}

}  // namespace
