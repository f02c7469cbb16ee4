// Stylus Color 3000: the paper moves of the 1440 x 720 Super weave, whose start-up passes feed
// before they print (10 lines, then 1 line fifteen times) where the other routines feed after.
#include <gtest/gtest.h>

#include <vector>

#include "backend/escp2_legacy/color3000.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

TEST(C3000Pins, SuperFineStartUpFeedsBeforeEachPass) {
    Bench bench;
    const int dots = 64;
    bench.Setup(1440, 720, 4, 4, dots, 1);
    bench.prn.printQuality = 2;
    bench.prn.dotSize = 1;
    bench.prn.mediaSource = 1;
    bench.prn.pfnPrint = ESCP2_C3000_PrintMW;
    bench.prn.pfnClosePage = ClosePageC3000;
    // 239 lines start the weave (first offset 3 - 4 + 4 x 60); 17 released leave 222, not more
    // than 236, so the page end follows: b = ceil(222 / 4) = 56 rows, start row 60 - 56 = 4, one
    // less as 15 - 4 + 4 x 56 = 235 is at most 4 x 60 - 4 - 1 = 235: 3, fed by 15 - 4 x 3 = 3;
    // then 15 released per pass and 3 rows lower, fed by 3: 222, 207, ..., 12 -> 15 passes.
    PagePlanes page;
    page.planes = 4;
    page.planeBytes = PlaneBytes(dots, 1);
    page.lines.assign(239, std::vector<uint8_t>(4u * page.planeBytes, 0xFF));
    ASSERT_EQ(bench.PrintPage(page, OpenPageC3000), 0);

    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.pages.size(), 1u);
    std::vector<long long> moves;
    for (const prndecode::Pass& pass : r.pages[0].passes)
        if (pass.command != static_cast<size_t>(-1) && !pass.rasters.empty()) moves.push_back(pass.move);
    std::vector<long long> want = {10};
    want.insert(want.end(), 15, 1);
    want.insert(want.end(), 15, 3);
    EXPECT_EQ(moves, want);
}

// On roll paper the page is the image plus 6 mm each way, each side rounded to 1/10 mm.
TEST(C3000Pins, RollPageSizeFromTheImage) {
    struct Case {
        int resX, resY, printWidth, printHeight, mediaWidth, mediaHeight;
    } cases[] = {
        // 700 x 254 / 720 = 246.94 -> 247; 1000 x 254 / 720 = 352.78 -> 353.
        {720, 720, 700, 1000, 307, 413},
        // 900 x 254 / 720 = 317.5 -> 318; 500 x 254 / 360 = 352.78 -> 353.
        {720, 360, 900, 500, 378, 413},
        // 1000 x 254 / 1440 = 176.39 -> 176.
        {1440, 720, 1000, 1000, 236, 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resX * 10000 + c.resY);
        Bench bench;
        bench.Setup(c.resX, c.resY, 4, 4, 64, 1);
        bench.prn.mediaSource = 9;
        bench.prn.dotSize = 1;
        bench.prn.printWidth = c.printWidth;
        bench.prn.printHeight = c.printHeight;
        ASSERT_EQ(OpenPageC3000(&bench.prn), 0);
        EXPECT_EQ(bench.prn.mediaWidth, c.mediaWidth);
        EXPECT_EQ(bench.prn.mediaHeight, c.mediaHeight);
    }
}
