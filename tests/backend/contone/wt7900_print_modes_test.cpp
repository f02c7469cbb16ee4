// The WT7900 class asks the media table with the quality index as it stands, so a print mode
// above 2 reaches the table rules of model 149: mode 5 is 1440 x 1440 with one bit per colour on
// every media but the two films, mode 6 is 2880 x 1440.
#include <gtest/gtest.h>

#include <string>

#include "backend/contone/wt7900_contone.h"
#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

TEST(ContoneWT7900, PrintModesReachTheModelRules) {
    struct Case {
        int quality, media;
        int jobX, jobY;  // the job's resolution, never finer across than the printer's
        int prnX, prnY, x, y, bits;
    } cases[] = {
        {5, 281, 1440, 1440, 1440, 1440, 1440, 1440, 1},
        {5, 307, 1440, 1440, 1440, 1440, 1440, 1440, 1},
        {5, 511, 1440, 1440, 1440, 1440, 1440, 1440, 2},
        {5, -511, 1440, 1440, 1440, 1440, 1440, 1440, 2},
        {6, 281, 1440, 1440, 2880, 1440, 1440, 1440, 2},
        {4, 281, 720, 1440, 720, 1440, 720, 1440, 2},
        {1, 281, 720, 720, 720, 720, 720, 720, 2},
        {0, 281, 720, 720, 720, 360, 720, 360, 2},  // halved down
    };
    for (const Case& c : cases) {
        WrapperRig rig(149);
        rig.echo = std::make_unique<CProWT7900>(rig.folder.folder(), 149, -1);
        rig.ojs.xResolution = c.jobX;
        rig.ojs.yResolution = c.jobY;
        rig.ojs.quality = c.quality;
        rig.ojs.mediaTypeId = c.media;
        ASSERT_EQ(rig.Open(), 0);
        const auto r = rig.InitJob();
        const std::string label = "quality " + std::to_string(c.quality) + ", media " + std::to_string(c.media);
        EXPECT_EQ(r.Int("prt.printerXResolution"), c.prnX) << label;
        EXPECT_EQ(r.Int("prt.printerYResolution"), c.prnY) << label;
        EXPECT_EQ(r.Int("prt.xResolution"), c.x) << label;
        EXPECT_EQ(r.Int("prt.yResolution"), c.y) << label;
        EXPECT_EQ(r.Int("prt.bitsPerColor"), c.bits) << label;
        rig.echo->CloseJob();
    }
}

}  // namespace
