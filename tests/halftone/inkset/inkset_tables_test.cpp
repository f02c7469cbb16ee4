#include <gtest/gtest.h>

#include <memory>

#include "halftone/core/droplet_nodes.h"
#include "halftone/inkset/inkset_tables.h"
#include "halftone/se1/se1_job_fixture.h"

namespace {

// A table set and the owner of its block, as the halftoner holds them.
struct Tables {
    uint16_t* t[3] = {};
    TableBlock owner;
    void Take() { owner.reset(t[0]); }
};

// The x880 tables: two droplet sizes at 1440 x 1440 (the third table empty), else the three sizes
// of the normal set, whose large droplet starts at byte 127 (level 2040) and is full at 255.
TEST(InksetTables, X880DropletSizesFollowTheResolution) {
    Tables two;
    InitDotLutX880(1440, 1440, two.t);
    two.Take();
    ASSERT_TRUE(two.t[0] && two.t[1] && two.t[2]);
    long third = 0;
    for (int i = 0; i < 4096; ++i) third += two.t[2][i];
    EXPECT_EQ(third, 0);
    EXPECT_GT(two.t[1][4095], 0);
    EXPECT_EQ(DropletSizesX880(1440, 1440), 2);

    Tables three;
    InitDotLutX880(1440, 720, three.t);
    three.Take();
    EXPECT_EQ(DropletSizesX880(1440, 720), 3);
    EXPECT_EQ(three.t[2][2000], 0);
    EXPECT_GT(three.t[2][4095], 4000);
    // Building again gives a new block; the owner frees the old one (AddressSanitizer sees a leak).
    InitDotLutX880(720, 720, three.t);
    three.Take();
    EXPECT_GT(three.t[2][4095], 4000);
}

// The GS6000 tables: the dot-size-7 flag picks another node set than the normal one.
TEST(InksetTables, Gs6000DotSizeFlagChangesTheSet) {
    Tables normal, flagged;
    InitDotLutGS6000(720, 720, normal.t, 0);
    normal.Take();
    InitDotLutGS6000(720, 720, flagged.t, 1);
    flagged.Take();
    bool differ = false;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4096; i += 64) differ = differ || normal.t[k][i] != flagged.t[k][i];
    EXPECT_TRUE(differ);
}

// The limit written is the job's percent on the 12-bit scale (100 % = 4095), at most 16380, and
// the value passed in is not read.
TEST(InksetTables, Gs6000InkLimitIsClampedAndWritten) {
    se1test::Job job(84, 64, 8);
    for (auto [percent, want] : {std::pair{100, 4095}, {250, 10237}, {500, 16380}}) {
        job.prn->totalInkPercent = percent;
        int limit = -77;
        InitTILCorrGS6000(*job.h, job.prn.get(), limit, 4);
        EXPECT_EQ(limit, want) << percent;
        EXPECT_TRUE(job.h->pTILLuts[0] && job.h->pTILLuts[1] && job.h->pTILLuts[2]);
    }
}

}  // namespace
