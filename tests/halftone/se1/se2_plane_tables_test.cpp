// Which droplet set each plane of the variable-dot screens reads, and which planes a screen of
// either ink count writes. After the job opens, one set is made to fire at every dot and the other
// never; a flat tint with every ink then prints exactly on the planes of the firing set.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "se1_job_fixture.h"

namespace {

using se1test::Job;

enum class Set { kDark, kLight };

void Fill(uint16_t* const* tables, int count, uint16_t value) {
    for (int k = 0; k < count; ++k)
        if (tables[k]) std::fill(tables[k], tables[k] + 4096, value);
}

}  // namespace

TEST(Se2PlaneTables, LightPlanesReadTheLightSet) {
    struct Case {
        int mode, planes, xdpi, ydpi, colorMode;
        std::vector<int> lightPlanes;  // the planes of the light (or second) set
        int planesAfter;
    };
    const Case cases[] = {
        {35, 6, 720, 720, 6, {4, 5}, 6},
        {36, 7, 720, 720, 6, {4, 5, 6}, 7},
        {36, 7, 1440, 720, 6, {4, 5, 6}, 7},
        {43, 8, 720, 720, 6, {4, 5, 6, 7}, 8},
        {43, 8, 720, 720, 18, {4, 5, 6, 7}, 8},
        {44, 8, 1440, 1440, 6, {5, 7}, 8},  // the second pair
        {44, 8, 1440, 720, 6, {5, 7}, 8},
    };
    const int width = 64;
    for (const Case& c : cases)
        for (Set firing : {Set::kDark, Set::kLight}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.xdpi << "x" << c.ydpi << " colour mode "
                                            << c.colorMode << (firing == Set::kLight ? ", light set" : ", dark set"));
            Job job(c.mode, width, c.planes, 1, c.xdpi, c.ydpi, 400);
            job.prn->colorMode = c.colorMode;
            ASSERT_EQ(job.Open(), 0);
            ASSERT_EQ(job.prn->planeCount, c.planesAfter);
            const bool pairs = c.mode == 44;
            uint16_t* const* dark = pairs ? job.h->pDotLuts2 : job.h->pDotLuts;
            uint16_t* const* light = job.h->pDotLutsLight;
            const int darkCount = pairs ? 2 : 3, lightCount = pairs ? 2 : 3;
            Fill(dark, darkCount, firing == Set::kDark ? 0xFFFF : 0);
            Fill(light, lightCount, firing == Set::kLight ? 0xFFFF : 0);
            job.Page();
            std::vector<uint8_t> line = se1test::FlatLine(width, 150, 150, 150, 150);
            std::vector<long> dots(size_t(c.planesAfter), 0);
            for (int l = 0; l < 4; ++l) {
                ASSERT_EQ(job.Line(line), 0);
                for (int p = 0; p < c.planesAfter; ++p)
                    for (int x = 0; x < width; ++x) dots[size_t(p)] += job.Code(p, x) != 0;
            }
            for (int p = 0; p < c.planesAfter; ++p) {
                const bool isLight = std::find(c.lightPlanes.begin(), c.lightPlanes.end(), p) != c.lightPlanes.end();
                if (isLight == (firing == Set::kLight))
                    EXPECT_GT(dots[size_t(p)], 0) << "plane " << p;
                else
                    EXPECT_EQ(dots[size_t(p)], 0) << "plane " << p;
            }
        }
}

// Modes 39 and 41 take four or six inks from the plane count: with six planes the light inks print.
TEST(Se2PlaneTables, InkCountFollowsThePlaneCount) {
    for (int planes : {4, 6}) {
        SCOPED_TRACE(planes);
        const int width = 64;
        Job job(39, width, planes, 1, 720, 720, 400);
        ASSERT_EQ(job.Open(), 0);
        Fill(job.h->pDotLuts, 3, 0xFFFF);
        job.Page();
        std::vector<uint8_t> line = se1test::FlatLine(width, 150, 150, 150, 150);
        ASSERT_EQ(job.Line(line), 0);
        for (int p = 0; p < planes; ++p) {
            long dots = 0;
            for (int x = 0; x < width; ++x) dots += job.Code(p, x) != 0;
            EXPECT_EQ(dots, width) << "plane " << p;
        }
    }
}
