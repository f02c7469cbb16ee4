// Boundaries of two remote-mode values where the printer gets a different byte: a feed factor of
// exactly 0 (not negative, so it is computed and found out of range) and control-strip positions
// whose hundredths of a millimetre fall just below a whole number in double arithmetic.
#include <gtest/gtest.h>

#include "backend/remote/epson_job_tag.h"
#include "remote_test_support.h"

namespace {

using remotetest::HexOf;
using remotetest::Rig;
using remotetest::Want;

TEST(RemoteBoundaries, FeedFactorZeroIsComputedAndRefused) {
    Rig r;
    r.prn->mediaTypeID = 275;  // media code 12
    r.object->SetMediaID();
    r.prn->paperFeedAdjustTicket = 0.0;
    r.prn->paperFeedAdjust = 1.0;
    // ((1 - 0) x -100 + 1.01) x 100 = -9899: below 1, so the neutral 101 (0x65) goes out.
    EXPECT_EQ(HexOf(r.object->SetPaperFeedAdjust()),
              Want("53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 65"));
    EXPECT_TRUE(r.log.Has(3000, "\tPaperFeedAdjust = 0.000000 ")) << r.log.Dump();
    EXPECT_TRUE(r.log.Has(1000, "\tPaperFeedAdjust =( -9899 )")) << r.log.Dump();
    EXPECT_TRUE(r.log.Has(1000, "\t*** invalid feed adjust value; set no neutral")) << r.log.Dump();
    EXPECT_TRUE(r.log.Has(3000, "\tPaperFeedAdjust = ( 101 )")) << r.log.Dump();
    EXPECT_FALSE(r.log.Has(3000, "\tPaperFeedAdjust = use printer setting"));
}

TEST(RemoteBoundaries, ControlStripOffsetsAreRoundedToHundredths) {
    Rig r(146, 720, 720, 18);
    CVodraPrn& prn = *r.prn;
    prn.printWidth = 720;
    prn.printHeight = 720;
    // x 100 in double: 28.999999999999996, 56.99999999999999, 112.99999999999999, 200.99999999999997.
    prn.controlStripX = {0.29, 0.57, 1.13, 2.01};
    prn.controlStripY = {0.57, 0.29, 2.01, 1.13};
    const int32_t x[] = {29, 57, 113, 201};
    const int32_t y[] = {57, 29, 201, 113};
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    CompleteChartMode(tag, prn, ControlStripRule::kEveryX);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tag.patchOffsetX[i], x[i]) << i;
        EXPECT_EQ(tag.patchOffsetY[i], y[i]) << i;
    }
}

}  // namespace
