// The print and image area an SC-T job without the no-margin flag gives the plug-in, per media
// source: the sheet feeds (1 and 13) lose the top margin and 14 mm of printer lines, the roll
// 84 lines per 360 dpi, any other source keeps no height; the width always loses 84 per 360 dpi.
#include <gtest/gtest.h>

#include "backend/contone/contone_models.h"
#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

TEST(ContoneTSeries, PrintAreaHeightByMediaSource) {
    // 720 x 720 dpi: a 210 x 297 mm sheet is trunc(2100 / 254 * 720) = 5952 by
    // trunc(2970 / 254 * 720) = 8418 pixels; the roll is 17 + 19 + 400 = 436 lines long;
    // trunc(720 * 14 / 25.4) = 396; (720 / 360) * 84 = 168.
    struct Case {
        int source;
        int height;
    } cases[] = {
        {1, 8418 - 17 - 396}, {13, 8418 - 17 - 396}, {9, 436 - 168}, {2, 0}, {19, 0}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source);
        WrapperRig rig(3222);
        rig.echo = std::make_unique<CTSeries>(rig.folder.folder(), 3222, -1);
        rig.ojs.xResolution = rig.ojs.yResolution = 720;
        rig.ojs.imageHeight = 400;
        rig.ojs.marginLeft = 11;
        rig.ojs.marginRight = 13;
        rig.ojs.marginTop = 17;
        rig.ojs.marginBottom = 19;
        rig.ojs.colorDensity = 1024;
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = 0;
        ASSERT_EQ(rig.Open(), 0);
        const auto r = rig.InitJob();
        ASSERT_EQ(r.Int("prt.yResolution"), 720);
        EXPECT_EQ(r.Int("prt.printAreaHeight"), c.height);
        EXPECT_EQ(r.Int("prt.imageAreaHeight"), c.height);
        EXPECT_EQ(r.Int("prt.printAreaWidth"), 5952 - 168);
        EXPECT_EQ(r.Int("prt.imageAreaWidth"), 5952 - 168);
        rig.echo->CloseJob();
    }
}

}  // namespace
