// Stylus Photo R2400: both weave routines rebuild their pages exactly from the passes, also when
// a page ends with many lines held; header, packet and page end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "backend/escp2_legacy/r2400.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

namespace {

struct Case {
    const char* name;
    int resX, resY, colorMode, lines, dots;
    bool fullWidth;
};

// A failing case is reported by its name, not by the bytes of its parameter.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// Passes of a page from its line count: start-up, steady passes, at the end one steady pass over
// blank lines when more are held than a steady pass leaves, then the closing passes.
int R2400Passes(bool y1440, int lines) {
    // The start-up leaves 702 - 72 = 630 lines held, or 1406 - 90 = 1316 at 1440 down. A steady
    // pass leaves the same number, 709 - 79 or 1401 - 85, so the closing passes begin from one
    // level whichever ran last.
    const int startAt = y1440 ? 1406 : 702, startPasses = y1440 ? 16 : 8;
    const int startDelete = y1440 ? 90 : 72, steadyAt = y1440 ? 1401 : 709, feed = y1440 ? 85 : 79;
    const int afterSteady = steadyAt - feed;
    int held = 0, passes = 0;
    bool started = false;
    for (int i = 0; i < lines; ++i) {
        ++held;
        // Until the start-up has run, lines are only collected. The line that reaches startAt
        // triggers all start-up passes at once.
        if (!started) {
            if (held == startAt) {
                passes += startPasses;
                held -= startDelete;
                started = true;
            }
            continue;
        }
        // held grows by one per line and falls back to afterSteady, so the body runs at most once
        // for each line.
        while (held >= steadyAt) {
            ++passes;
            held -= feed;
        }
    }
    // A page too short to start the weave is counted as if blank lines had filled it up to
    // startAt. At 720 down, 100 lines thus cost 8 start-up and 8 closing passes, the same as 701
    // lines.
    if (!started) {
        passes += startPasses;
        held = startAt - startDelete;
    }
    // With 863 lines at 720 down, two steady passes run and 633 lines stay held, three over 630.
    // Blank lines fill them up to 709 for one more steady pass, which leaves 630, and the total is
    // 8 + 2 + 1 + 8 = 19.
    if (held > afterSteady) {
        ++passes;
        held = afterSteady;
    }
    // Each closing pass releases one feed, rounded up: 630 / 79 gives 8 and 1316 / 85 gives 16.
    return passes + (held + feed - 1) / feed;
}

class R2400Weave : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(R2400Weave, PagesDecodeBackToTheirPlanes) {
    const Case& c = GetParam();
    Bench bench;
    // Colour mode 7 means eight planes here, not seven.
    const int planes = c.colorMode == 4 ? 4 : 8;
    bench.Setup(c.resX, c.resY, c.colorMode, planes, c.dots, 2);
    const PagePlanes page1 = RandomPlanes(c.lines, planes, c.dots, 2, 13u + c.lines, c.fullWidth);
    const PagePlanes page2 = RandomPlanes(c.lines + 3, planes, c.dots, 2, 43u + c.lines, c.fullWidth);
    ASSERT_EQ(bench.PrintPage(page1, OpenPagePhoto2400), 0);
    ASSERT_EQ(bench.PrintPage(page2, OpenPagePhoto2400), 0);

    prndecode::Result r;
    // r is filled by the helper, so the pass counts below may be read only once it has returned
    // without a fatal failure.
    ASSERT_NO_FATAL_FAILURE(ExpectTwoPagesRebuilt(bench, page1, page2, prndecode::kPlaneColour, 0, &r));
    // The schedule depends on the vertical resolution alone: 1440 x 720 is counted with the 720
    // figures.
    EXPECT_EQ(CountPasses(r.pages[0]), R2400Passes(c.resY == 1440, c.lines));
    EXPECT_EQ(CountPasses(r.pages[1]), R2400Passes(c.resY == 1440, c.lines + 3));
    EXPECT_EQ(bench.recorder.Count(SPLTAG_CLOSE_PAGE), 2u);
}

// The lengths sit on both sides of each limit: 701 and 1405 end one line before the start-up,
// held630 and held1316 need no blank-filled pass while held633 and held1317 do, and held708 and
// held1400 are one line short of a steady pass. Page two, three lines longer, crosses several of
// these limits.
INSTANTIATE_TEST_SUITE_P(Routines, R2400Weave,
                         testing::Values(Case{"x720y720_100", 720, 720, 7, 100, 64, false},
                                         Case{"x720y720_701", 720, 720, 7, 701, 64, false},
                                         Case{"x720y720_held630", 720, 720, 4, 702 + 79 * 2, 64, false},
                                         Case{"x720y720_held633", 720, 720, 7, 702 + 79 * 2 + 3, 64, false},
                                         Case{"x720y720_held645", 720, 720, 4, 702 + 79 + 15, 64, false},
                                         Case{"x720y720_held708", 720, 720, 7, 702 + 79 * 3 + 78, 64, false},
                                         Case{"x720y720_2000", 720, 720, 7, 2000, 128, true},
                                         Case{"x1440y720_100", 1440, 720, 7, 100, 128, false},
                                         Case{"x1440y720_held690", 1440, 720, 7, 702 + 60, 128, false},
                                         Case{"x1440y720_1500", 1440, 720, 4, 1500, 256, true},
                                         Case{"x1440y1440_100", 1440, 1440, 7, 100, 64, false},
                                         Case{"x1440y1440_1405", 1440, 1440, 4, 1405, 64, false},
                                         Case{"x1440y1440_held1316", 1440, 1440, 4, 1406 + 85, 64, false},
                                         Case{"x1440y1440_held1317", 1440, 1440, 7, 1406 + 85 + 1, 64, false},
                                         Case{"x1440y1440_held1400", 1440, 1440, 4, 1406 + 84, 64, false},
                                         Case{"x1440y1440_3000", 1440, 1440, 7, 3000, 128, true}),
                         CaseName);
