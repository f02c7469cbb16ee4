// Stylus Photo 2100/2200: both weave routines rebuild their pages exactly from the passes; the
// raster block's trimmed rows; header, packet and page end.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "backend/escp2_legacy/photo2100.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

namespace {

struct Case {
    const char* name;
    int resX, colorMode, lines, dots;
    bool fullWidth;
};

// A failing case is reported by its name, not by the bytes of its parameter.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class Photo2100Weave : public testing::TestWithParam<Case> {};

}  // namespace

// Two pages go through one Bench, so the second also shows whether state left by the first spoils
// it. It is nine lines longer and has its own random seed, and so often ends at another point of
// the schedule: for 381 lines, page one stops a line short of the start-up and page two, at 390,
// passes it.
TEST_P(Photo2100Weave, PagesDecodeBackToTheirPlanes) {
    const Case& c = GetParam();
    Bench bench;
    // Any colour mode other than 4 prints seven planes; the page data and the set-up must agree on
    // this count.
    const int planes = c.colorMode == 4 ? 4 : 7;
    bench.Setup(c.resX, 720, c.colorMode, planes, c.dots, 2);
    const PagePlanes page1 = RandomPlanes(c.lines, planes, c.dots, 2, 3u + c.lines, c.fullWidth);
    const PagePlanes page2 = RandomPlanes(c.lines + 9, planes, c.dots, 2, 33u + c.lines, c.fullWidth);
    ASSERT_EQ(bench.PrintPage(page1, OpenPagePhoto2100), 0);
    ASSERT_EQ(bench.PrintPage(page2, OpenPagePhoto2100), 0);

    // The block rows print where the pass rows have their dots.
    prndecode::Result r;
    // A fatal failure inside the helper returns only from the helper. The macro ends the test here
    // too, before the pages of r are indexed.
    ASSERT_NO_FATAL_FAILURE(ExpectTwoPagesRebuilt(bench, page1, page2, prndecode::kPlaneColour, 0, &r));

    // At 720 across, 382 lines start the weave with 8 passes and release 44, leaving 338 held;
    // each steady pass needs more than 380 held and releases 43. At 1440 and 2880 the start-up
    // takes 16 passes and leaves 358, and the feed is 23.
    const Schedule s = c.resX == 720 ? Schedule{382, 8, 44, 380, 43} : Schedule{382, 16, 24, 380, 23};
    EXPECT_EQ(CountPasses(r.pages[0]), PredictedPasses(s, c.lines));
    EXPECT_EQ(CountPasses(r.pages[1]), PredictedPasses(s, c.lines + 9));
    EXPECT_EQ(bench.recorder.Count(SPLTAG_CLOSE_PAGE), 2u);
}

// A held number in a name is the lines waiting when page one ends. For x720_held380, 338 stay
// after the start-up, three steady passes use up 129 more lines, and the last 42 make 380, the
// most that can wait without another steady pass.
INSTANTIATE_TEST_SUITE_P(
    Routines, Photo2100Weave,
    testing::Values(Case{"x720_100", 720, 7, 100, 96, false}, Case{"x720_381", 720, 7, 381, 64, false},
                    Case{"x720_382", 720, 4, 382, 64, false},
                    Case{"x720_held338", 720, 7, 382 + 43 * 2 + 0, 64, false},
                    Case{"x720_held360", 720, 4, 382 + 43 * 2 + 22, 64, false},
                    Case{"x720_held380", 720, 7, 382 + 43 * 3 + 42, 64, false},
                    Case{"x720_1200", 720, 7, 1200, 128, true}, Case{"x720_full", 720, 4, 500, 64, true},
                    Case{"x720_1", 720, 4, 1, 32, false}, Case{"x1440_100", 1440, 7, 100, 128, false},
                    Case{"x1440_382", 1440, 4, 382, 128, false},
                    Case{"x1440_held358", 1440, 4, 382 + 23 * 3, 128, false},
                    Case{"x1440_held380", 1440, 7, 382 + 23 * 4 + 22, 128, false},
                    Case{"x1440_1000", 1440, 7, 1000, 256, true}, Case{"x2880_100", 2880, 4, 100, 256, false},
                    Case{"x2880_700", 2880, 7, 700, 512, true}),
    CaseName);
