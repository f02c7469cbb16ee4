// The image area a borderless sheet job gives the contone plug-in: the paper widened by 6 mm and
// lengthened by 8 mm at the job's resolution, the width truncated and then rounded up to whole
// 8-pixel groups, the height rounded to the nearest line. The papers are chosen where a
// millimetre more or less, or truncating instead of rounding, changes the answer.
#include <gtest/gtest.h>

#include <string>

#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

TEST(ContoneWrapperBorderless, ImageAreaOfASheet) {
    // The 4880 rules: quality 0 prints 360 x 360, 1 prints 360 x 720, 2 prints 720 x 360.
    struct Case {
        int quality, xres, yres;
        int paperWidth, paperHeight;  // tenths of a millimetre
        int pixelsWide, pixelsHigh;   // trunc(paper / 254 * resolution)
        int imageWide, imageHigh;
    } cases[] = {
        // trunc(2151 / 254 * 360) = 3048, already whole groups; trunc(1080 / 254 * 360 + 0.5) = 1531
        {0, 360, 360, 2091, 1000, 2963, 1417, 3048, 1531},
        // trunc(2152 / 254 * 360) = 3050, up to 3056; 1081 / 254 * 360 = 1532.13
        {0, 360, 360, 2092, 1001, 2965, 1418, 3056, 1532},
        // trunc(2150 / 254 * 720) = 6094, up to 6096; 3050 / 254 * 360 = 4322.83
        {2, 720, 360, 2090, 2970, 5924, 4209, 6096, 4323},
        // trunc(2151 / 254 * 720) = 6097, up to 6104; 1580 / 254 * 360 = 2239.37
        {2, 720, 360, 2091, 1500, 5927, 2125, 6104, 2239},
        // 1083 / 254 * 720 = 3069.92, rounded up to 3070
        {1, 360, 720, 2092, 1003, 2965, 2843, 3056, 3070},
    };
    for (const Case& c : cases) {
        WrapperRig rig(164);
        rig.ojs.quality = c.quality;
        rig.ojs.xResolution = c.xres;
        rig.ojs.yResolution = c.yres;
        rig.ojs.mediaSource = 19;
        rig.ojs.noMargin = 1;
        rig.ojs.paperWidth = c.paperWidth;
        rig.ojs.paperHeight = c.paperHeight;
        ASSERT_EQ(rig.Open(), 0);
        const auto r = rig.InitJob();
        const std::string label = std::to_string(c.paperWidth) + " x " + std::to_string(c.paperHeight) +
                                  " at " + std::to_string(c.xres) + " x " + std::to_string(c.yres);
        EXPECT_EQ(r.Int("prt.xResolution"), c.xres) << label;
        EXPECT_EQ(r.Int("prt.yResolution"), c.yres) << label;
        EXPECT_EQ(r.Int("prt.paperWidth"), c.pixelsWide) << label;
        EXPECT_EQ(r.Int("prt.paperHeight"), c.pixelsHigh) << label;
        EXPECT_EQ(r.Int("prt.printAreaWidth"), c.pixelsWide) << label;
        EXPECT_EQ(r.Int("prt.printAreaHeight"), c.pixelsHigh) << label;
        EXPECT_EQ(r.Int("prt.imageAreaWidth"), c.imageWide) << label;
        EXPECT_EQ(r.Int("prt.imageAreaHeight"), c.imageHigh) << label;
        rig.echo->CloseJob();
    }
}

}  // namespace
