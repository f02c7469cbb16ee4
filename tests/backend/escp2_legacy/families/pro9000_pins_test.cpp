// Stylus Pro 7000/7500/9000/9500: the ink-kit models' own dot-size choice and weave override,
// at the resolutions where they part from the other two models.
#include <gtest/gtest.h>

#include <string>

#include "backend/escp2_legacy/pro9000.h"
#include "lfp_header_rig.h"

namespace {

using legacytest::ToHex;
using lfptest::H;
using lfptest::Rig;

TEST(Pro9000Pins, InkKitDotSizeAndWeaveOverride) {
    struct Case {
        int model, x, y, quality, dotSize;
        const char* weave;
        int dotAfter;
    } cases[] = {
        // A dot size of 0 is chosen after the weave: no override; 3 at 360 lines, else 2, also at
        // 1440 where the other models take 1.
        {153, 360, 360, 0, 0, "31", 3},
        {154, 720, 360, 2, 0, "34", 3},
        {153, 1440, 720, 1, 0, "32", 2},
        {151, 1440, 720, 1, 0, "32", 1},
        {154, 720, 720, 0, 0, "31", 2},
        // A ticket's dot size 3 turns the weave to 32 at 360 and 720 across, on the kit models only.
        {154, 360, 720, 2, 3, "32", 3},
        {153, 360, 360, 0, 3, "32", 3},
        {151, 360, 720, 2, 3, "33", 3},
        {152, 720, 360, 0, 3, "31", 3},
        // Not at 1440 across, where the dot size then becomes 2.
        {153, 1440, 720, 2, 3, "33", 2},
        // Dot size 2 leaves the weave alone.
        {154, 720, 720, 2, 2, "33", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.x) + "x" + std::to_string(c.y) +
                     " quality " + std::to_string(c.quality) + " dot " + std::to_string(c.dotSize));
        Rig rig;
        CVodraPrn& p = *rig.prn;
        p.modelID = c.model;
        p.printerResX = c.x;
        p.printerResY = c.y;
        p.printQuality = c.quality;
        p.dotSize = c.dotSize;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro9xxx));
        EXPECT_EQ(lfptest::Param(r, "ESC ( i"), H(c.weave));
        EXPECT_EQ(lfptest::Param(r, "ESC ( e"), ToHex({0x00, static_cast<uint8_t>(c.dotAfter)}));
    }
}

}  // namespace
