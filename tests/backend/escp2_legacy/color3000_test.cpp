// Stylus Color 3000: every weave routine rebuilds its pages exactly from the passes; the short
// page, banner and roll rules; header values; the page-per-block lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "backend/escp2_legacy/color3000.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

namespace {

// Colour codes of the planes C, M, Y, K as the stream selects them (ESC r 2, 1, 4, 0).
constexpr uint8_t kC3000Colour[4] = {0x02, 0x01, 0x04, 0x00};

// Line counts that drive one weave. The first passes run once startAt lines are held and release
// startRelease of them; after that a pass runs whenever more than steadyAbove lines are held and
// releases feed. step is the distance between the lines that one short-page pass prints.
struct Routine {
    int startAt, startPasses, startRelease, steadyAbove, feed, step;
    std::vector<int> smallFirst;  // first offsets of the short-page passes (empty: padding)
};

// Passes of a page, counted from the line count alone.
int PredictedPasses(const Routine& r, int lines) {
    if (lines < r.startAt && !r.smallFirst.empty()) {
        int n = 0;
        // A pass counts only when its first line exists, that is when lines >= first: with 2 lines
        // and step 4, first 2 gives 4 / 4 = 1 and first 3 gives 3 / 4 = 0.
        for (int first : r.smallFirst) n += (lines - first + r.step) / r.step > 0;
        return n;
    }
    int held = 0, passes = 0;
    bool started = false;
    for (int i = 0; i < lines; ++i) {
        ++held;
        if (!started) {
            if (held == r.startAt) {
                passes += r.startPasses;
                held -= r.startRelease;
                started = true;
            }
            continue;
        }
        // The comparison is strict. For 499 lines at 720 x 720 the start leaves 192; three steady
        // passes follow, then 60 more lines reach exactly 252 and wait for the page end.
        while (held > r.steadyAbove) {
            ++passes;
            held -= std::min(held, r.feed);
        }
    }
    // Without a short-page list the page is padded to a full start: 239 - 17 = 222 lines stay held
    // and drain in 15 passes, so the page takes 16 + 15 = 31 passes, however few lines it has.
    if (!started) {
        passes += r.startPasses;
        held = r.startAt - r.startRelease;
    }
    while (held > 0) {
        ++passes;
        held -= std::min(held, r.feed);
    }
    return passes;
}

// The order of the tests matters: 360 lines per inch ignores the quality, and 1440 with quality 2
// has to be caught before the line that takes 1440 or quality 2 alone.
Routine RoutineFor(int resX, int resY, int quality) {
    if (resY == 360) return {127, 2, 61, 126, 61, 2, {2, 1, 62, 123}};
    if (resX == 1440 && quality == 2) return {239, 16, 17, 236, 15, 4, {}};
    std::vector<int> first16 = {2, 1, 4, 3, 2, 1, 4, 3};
    // Gives 34, 65, ... 251. The last one lies beyond the 246 lines a short page can have, so it
    // never adds a pass.
    for (int k = 8; k < 16; ++k) first16.push_back(34 + 31 * (k - 8));
    if (resX == 1440 || quality == 2) return {247, 8, 33, 244, 31, 4, first16};
    return {256, 4, 64, 252, 61, 4, {3, 2, 1, 4, 65, 126, 187, 248}};
}

struct Case {
    const char* name;
    int resX, resY, quality, lines, dots;
    bool fullWidth;
};

// A failing case is reported by its name, not by the bytes of its parameter.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// in the suite.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class C3000Weave : public testing::TestWithParam<Case> {};

void Prepare(Bench& bench, int resX, int resY, int quality, int dots) {
    bench.Setup(resX, resY, 4, 4, dots, 1);
    bench.prn.printQuality = quality;
    bench.prn.dotSize = 1;
    bench.prn.mediaSource = 1;
    bench.prn.pfnPrint = ESCP2_C3000_PrintMW;
    bench.prn.pfnClosePage = ClosePageC3000;
}

}  // namespace

TEST_P(C3000Weave, PagesDecodeBackToTheirPlanes) {
    const Case& c = GetParam();
    Bench bench;
    Prepare(bench, c.resX, c.resY, c.quality, c.dots);
    const PagePlanes page1 = RandomPlanes(c.lines, 4, c.dots, 1, 5u + c.lines, c.fullWidth);
    // Both pages go through the same driver, so state left by the first would spoil the second.
    // The five extra lines can also change the branch: 255 lines are a short page, 260 start the
    // weave.
    const PagePlanes page2 = RandomPlanes(c.lines + 5, 4, c.dots, 1, 71u + c.lines, c.fullWidth);
    ASSERT_EQ(bench.PrintPage(page1, OpenPageC3000), 0);
    EXPECT_EQ(bench.prn.pIntern, nullptr) << "the block lives for one page";
    ASSERT_EQ(bench.PrintPage(page2, OpenPageC3000), 0);

    prndecode::Result r;
    // A fatal failure inside the helper only leaves the helper; the macro ends the test too,
    // before r.pages is indexed.
    ASSERT_NO_FATAL_FAILURE(ExpectTwoPagesRebuilt(bench, page1, page2, kC3000Colour, 0, &r));

    const Routine routine = RoutineFor(c.resX, c.resY, c.quality);
    for (int p = 0; p < 2; ++p) {
        const int lines = p == 0 ? c.lines : c.lines + 5;
        EXPECT_EQ(static_cast<int>(r.pages[static_cast<size_t>(p)].passes.size()),
                  PredictedPasses(routine, lines))
            << "page " << p + 1;
    }
    // Tray 1: each page ends with a form feed and one empty close-page block.
    EXPECT_EQ(bench.recorder.Count(SPLTAG_CLOSE_PAGE), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, C3000Weave,
    testing::Values(
        Case{"x720y720_100", 720, 720, 0, 100, 96, false}, Case{"x720y720_255", 720, 720, 0, 255, 64, false},
        Case{"x720y720_256", 720, 720, 0, 256, 64, false},
        Case{"x720y720_held252", 720, 720, 0, 256 + 61 * 3 + 60, 64, false},
        Case{"x720y720_held245", 720, 720, 0, 256 + 61 * 3 + 53, 64, false},
        Case{"x720y720_1100", 720, 720, 0, 1100, 160, true}, Case{"x720y720_2", 720, 720, 0, 2, 32, false},
        Case{"x720y360_100", 720, 360, 0, 100, 96, false}, Case{"x720y360_127", 720, 360, 0, 127, 64, false},
        Case{"x720y360_held126", 720, 360, 0, 127 + 61 * 2 + 60, 64, false},
        Case{"x720y360_600", 720, 360, 0, 600, 128, true}, Case{"x360y360_200", 360, 360, 0, 200, 64, false},
        Case{"x1440y720_100", 1440, 720, 0, 100, 128, false}, Case{"x1440y720_3", 1440, 720, 0, 3, 64, false},
        Case{"x1440y720_247", 1440, 720, 0, 247, 64, false},
        Case{"x1440y720_held244", 1440, 720, 0, 247 + 31 * 4 + 30, 64, false},
        Case{"x1440y720_800", 1440, 720, 0, 800, 256, true},
        Case{"x720y720s_100", 720, 720, 2, 100, 64, false},
        Case{"x720y720s_247", 720, 720, 2, 247, 64, false},
        Case{"x720y720s_700", 720, 720, 2, 700, 128, true},
        Case{"x1440y720s_100", 1440, 720, 2, 100, 64, false},
        Case{"x1440y720s_239", 1440, 720, 2, 239, 64, false},
        Case{"x1440y720s_held236", 1440, 720, 2, 239 + 15 * 7 + 14, 128, false},
        Case{"x1440y720s_900", 1440, 720, 2, 900, 256, true}),
    CaseName);
