// Stylus Pro 5000: every weave routine rebuilds its pages exactly from the passes, the pass
// schedule follows the routine's tables, and the header, page end and set-up bytes are right.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "backend/escp2_legacy/pro5000.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

namespace {

struct Case {
    const char* name;
    int resX, resY, quality;
    int colorMode;
    int lines;
    int dots;
    bool fullWidth;
};

struct RoutineFacts {
    Schedule schedule;
    std::vector<int> feeds;  // relative feeds besides the first flush feed
};

RoutineFacts FactsFor(int resX, int resY, int quality) {
    if (resY == 360) return {{127, 2, 61, 126, 61}, {3, 61}};
    if (quality == 2 && resX == 1440) return {{238, 16, 16, 236, 15}, {3, 15}};
    if (quality == 2) return {{247, 8, 33, 244, 31}, {3, 31}};
    if (resX == 1440) return {{247, 8, 33, 244, 31}, {3, 31}};
    return {{256, 4, 64, 252, 61}, {3, 5, 61}};
}

// A failing case is reported by its name, not by the bytes of its parameter.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

class Pro5000Weave : public testing::TestWithParam<Case> {};

}  // namespace

// Two pages per job: every dot of the input printed exactly once, at one place, nothing more.
TEST_P(Pro5000Weave, PagesDecodeBackToTheirPlanes) {
    const Case& c = GetParam();
    Bench bench;
    const int planes = c.colorMode == 4 ? 4 : 6;
    bench.Setup(c.resX, c.resY, c.colorMode, planes, c.dots, 1);
    bench.prn.printQuality = c.quality;
    bench.prn.dotSize = 1;
    const PagePlanes page1 = RandomPlanes(c.lines, planes, c.dots, 1, 11u + c.lines, c.fullWidth);
    const PagePlanes page2 = RandomPlanes(c.lines + 7, planes, c.dots, 1, 97u + c.lines, c.fullWidth);
    ASSERT_EQ(bench.PrintPage(page1, OpenPagePro5000), 0);
    ASSERT_EQ(bench.PrintPage(page2, OpenPagePro5000), 0);

    prndecode::Result r;
    ASSERT_NO_FATAL_FAILURE(ExpectTwoPagesRebuilt(bench, page1, page2, prndecode::kPlaneColour, 0, &r));

    // ESC ( e carries the dot size only; the passes are moved, not phased.
    for (const prndecode::Command& cmd : r.commands) {
        if (cmd.name == "ESC ( e") {
            EXPECT_EQ(cmd.params.at(0), 0) << "at " << cmd.offset;
        }
    }

    const RoutineFacts facts = FactsFor(c.resX, c.resY, c.quality);
    for (int p = 0; p < 2; ++p) {
        const int lines = p == 0 ? c.lines : c.lines + 7;
        const prndecode::Page& page = r.pages[static_cast<size_t>(p)];
        // Short pages of the 1440 standard routine have their own test.
        if (c.resX == 1440 && c.resY == 720 && c.quality != 2 && lines < 247) continue;
        {
            EXPECT_EQ(static_cast<int>(page.passes.size()), PredictedPasses(facts.schedule, lines))
                << "page " << p + 1;
            // Every feed is one of the routine's, except the first flush feed, which brings the
            // rest of the page to the bottom of the head.
            int odd = 0;
            for (const prndecode::Pass& pass : page.passes) {
                if (pass.command == static_cast<size_t>(-1)) continue;
                EXPECT_FALSE(pass.absolute);
                EXPECT_GT(pass.move, 0);
                if (std::find(facts.feeds.begin(), facts.feeds.end(), pass.move) == facts.feeds.end()) ++odd;
            }
            EXPECT_LE(odd, 1) << "page " << p + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routines, Pro5000Weave,
    testing::Values(Case{"x720y720_100", 720, 720, 0, 6, 100, 96, false},
                    Case{"x720y720_255", 720, 720, 0, 6, 255, 64, false},
                    Case{"x720y720_256", 720, 720, 0, 6, 256, 64, false},
                    Case{"x720y720_1000", 720, 720, 0, 6, 1000, 200, true},
                    Case{"x720y720_held252", 720, 720, 0, 4, 256 + 61 * 5 + 60, 64, false},
                    Case{"x720y720_3", 720, 720, 0, 4, 3, 32, false},
                    Case{"x720y720_held245", 720, 720, 0, 4, 256 + 61 * 2 + 53, 64, false},
                    Case{"x720y360_100", 720, 360, 0, 6, 100, 96, false},
                    Case{"x720y360_127", 720, 360, 0, 6, 127, 64, false},
                    Case{"x720y360_800", 720, 360, 0, 4, 800, 128, true},
                    Case{"x720y360_held126", 720, 360, 0, 4, 127 + 61 * 4 + 60, 64, false},
                    Case{"x720y360_held123", 720, 360, 0, 4, 127 + 61 * 4 + 57, 64, false},
                    Case{"x360y360_300", 360, 360, 0, 4, 300, 64, false},
                    Case{"x360y720_400", 360, 720, 0, 6, 400, 64, true},
                    Case{"x1440y720_100", 1440, 720, 0, 6, 100, 128, false},
                    Case{"x1440y720_3", 1440, 720, 0, 4, 3, 64, false},
                    Case{"x1440y720_246", 1440, 720, 0, 4, 246, 64, false},
                    Case{"x1440y720_247", 1440, 720, 0, 6, 247, 64, false},
                    Case{"x1440y720_900", 1440, 720, 0, 6, 900, 256, true},
                    Case{"x1440y720_held244", 1440, 720, 0, 4, 247 + 31 * 6 + 30, 64, false},
                    Case{"x1440y720_1", 1440, 720, 0, 4, 1, 64, false},
                    Case{"x1440y720_2", 1440, 720, 0, 4, 2, 64, false},
                    Case{"x720y720s_100", 720, 720, 2, 6, 100, 64, false},
                    Case{"x720y720s_247", 720, 720, 2, 4, 247, 64, false},
                    Case{"x720y720s_700", 720, 720, 2, 6, 700, 128, true},
                    Case{"x720y720s_held244", 720, 720, 2, 4, 247 + 31 * 3 + 30, 64, false},
                    Case{"x1440y720s_100", 1440, 720, 2, 6, 100, 64, false},
                    Case{"x1440y720s_238", 1440, 720, 2, 4, 238, 128, false},
                    Case{"x1440y720s_held236", 1440, 720, 2, 4, 238 + 15 * 9 + 14, 128, false},
                    Case{"x1440y720s_1000", 1440, 720, 2, 6, 1000, 256, true}),
    CaseName);
