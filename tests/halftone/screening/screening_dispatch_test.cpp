// The choice of the screening routine, the plane set-up and the screening total-ink limit.
#include <gtest/gtest.h>

#include "halftone/core/halftone_registry.h"
#include "spot_fixture.h"

using namespace spottest;

// Results are compared by routine name, so a failure prints the two names beside the row's five
// inputs instead of bare enum numbers.
TEST(ScreeningChoice, TableTopDown) {
    using R = ScreeningRoutine;
    struct Case {
        int bpd, type;
        bool grey;
        int medium, model;
        R routine;
    };
    // clang-format off
    const Case cases[] = {
        // Type 2: two bits always the variable-dot routine, whatever the medium or separations.
        {2, 2, true, 4096, 146, R::Type2_CMYK_VDS_Chunky},
        {2, 2, false, 999, 141, R::Type2_CMYK_VDS_Chunky},
        {1, 2, true, 999, 146, R::Type2_CMYK_Gray},
        {1, 2, false, 4099, 146, R::Type2_CMYK},
        {3, 2, false, 0, 0, R::Type2_CMYK},      // not exactly 2: the one-bit rows
        {0, 2, true, 0, 0, R::Type2_CMYK_Gray},
        // Type 10, one bit.
        {1, 10, true, 999, 146, R::Type10_CMYK_Gray_RavEdiz},
        {1, 10, true, 4104, 0, R::Type10_CMYK_Gray_RavEdiz},
        {1, 10, true, 4096, 146, R::Type10_CMYK_Gray},
        {1, 10, false, 4104, 146, R::Type10_CMYK_RavEdiz},  // 4104 is film for one bit
        {1, 10, false, 4099, 0, R::Type10_CMYK_RavEdiz},
        {1, 10, false, 4097, 147, R::ScreenType10},         // plate is no plate at one bit
        {1, 10, false, 0, 3207, R::ScreenType10},
        {1, 10, false, 0, 150, R::Type10_CMYK},             // L3 but no screen model
        {1, 10, false, 4096, 141, R::Type10_CMYK},
        {4, 10, false, 0, 199, R::ScreenType10},
        // Type 10, two bits.
        {2, 10, true, 4096, 150, R::Type10_CMYK_Gray_DirectPlate},
        {2, 10, true, 4097, 3201, R::Type10_CMYK_Gray_DirectPlate},
        {2, 10, true, 4096, 141, R::Type10_CMYK_Gray_VDS_Chunky},
        {2, 10, false, 4097, 150, R::Type10_CMYK_DirectPlate},
        {2, 10, false, 4096, 0, R::Type10_CMYK_DirectPlate},
        {2, 10, true, 999, 146, R::Type10_CMYK_Gray_VDS_Chunky},
        {2, 10, false, 4104, 148, R::Type10_CMYK_VDS_ChunkyX880},  // film is not a test at two bits
        {2, 10, false, 999, 143, R::Type10_CMYK_VDS_ChunkyX880},
        {2, 10, false, 0, 150, R::ScreenType10_VDS_L3},
        {2, 10, false, 0, 198, R::ScreenType10_VDS_L3},
        {2, 10, false, 0, 144, R::Type10_CMYK_VDS_Chunky},
        {2, 10, false, 4099, 180, R::Type10_CMYK_VDS_Chunky},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ScreeningChoice choice{c.bpd, c.type, c.grey, c.medium, c.model};
        EXPECT_STREQ(ScreeningRoutineName(ChooseScreeningRoutine(choice)), ScreeningRoutineName(c.routine))
            << "bpd " << c.bpd << " type " << c.type << " grey " << c.grey << " medium " << c.medium
            << " model " << c.model;
    }
}

TEST(ScreeningChoice, GroupsOfMediaAndModels) {
    // One id runs through the media and the model tests alike. Stopping at 4199 passes the highest
    // listed medium, 4104, and the highest listed model, 3207, and covers the neighbours of each,
    // such as 4098 and 4100 around 4099.
    for (int id = 0; id < 4200; ++id) {
        EXPECT_EQ(IsFilmMedium(id), id == 999 || id == 4099 || id == 4104) << id;
        EXPECT_EQ(IsPlateMedium(id), id == 4096 || id == 4097) << id;
        EXPECT_EQ(IsX880Model(id), (id >= 141 && id <= 143) || id == 148) << id;
        const bool screen =
            id == 146 || id == 147 || id == 198 || id == 199 || id == 3201 || id == 3204 || id == 3207;
        EXPECT_EQ(IsScreenModel(id), screen) << id;
        // 150 is the one id that is L3 without being a screen model, which is why the table above
        // gives it Type10_CMYK at one bit but ScreenType10_VDS_L3 at two.
        EXPECT_EQ(IsL3Model(id), screen || id == 150) << id;
    }
}

TEST(ScreeningChoice, ModeFiftyOneRunsScreeningThroughTheRegistry) {
    prntest::TempDir dir;
    Job job(8, 1, WriteSpot(dir, "job.spt", Type2Spec(3, 3)));
    const HalftoneRegistryRow* row = FindHalftoneRow(51, *job.prn);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->routine == &CHalftone::Screening);
    // Cleared first, so that a 1 after Open can only have been set on the way through it.
    job.h->bGrayScreening = 0;
    ASSERT_EQ(job.Open(), 0);
    EXPECT_EQ(job.h->bGrayScreening, 1);  // the registry sets it at init job
    EXPECT_TRUE(job.log.Has(3000, "Type2_CMYK: init job"));
}

TEST(ScreeningChoice, GreySeparationsSendTheColourRoutineToItsGreyCounterpart) {
    prntest::TempDir dir;
    Job job(8, 1, WriteSpot(dir, "job.spt", Type2Spec(3, 3)));
    job.prn->bPrintSeparations = job.prn->bSeparationsBlack = true;
    // The opening steps are run by hand, spots first and then the planes, so that the colour
    // routine can be called directly instead of through SwitchHalftone. ReadSpots returns the file
    // type, here 2.
    ASSERT_EQ(job.h->ReadSpots(job.prn.get()), 2);
    job.h->InitScreeningChunky(job.prn.get());
    EXPECT_EQ(job.h->Type2_CMYK(job.prn.get(), HALF_OPENJOB), 0);
    EXPECT_TRUE(job.log.Has(3000, "Type2_CMYK_Gray: init job"));
    // The colon keeps the two texts apart: the grey message does not contain the colour one. The
    // colour routine must therefore hand over before it logs a start of its own.
    EXPECT_FALSE(job.log.Has(3000, "Type2_CMYK: init job"));
}

TEST(ScreeningChoice, TypeTenFileOpensItsRoutineAndReleasesAtExit) {
    prntest::TempDir dir;
    Job job(8, 1, WriteSpot(dir, "job.spt", Type10Spec(3, 2)));
    EXPECT_EQ(job.Open(), 0);
    EXPECT_TRUE(job.log.Has(3000, "Type10_CMYK: init job"));
    // Closing by hand sets the closed flag of Job, so its destructor does not call CloseJob again,
    // and the log and spotData can be checked while the job still exists.
    EXPECT_EQ(job.Close(), 0);
    EXPECT_TRUE(job.log.Has(3000, "Type10_CMYK: exit job"));
    EXPECT_FALSE(ScreeningOf(*job.h).spotData);
}

TEST(InitScreeningChunky, LineBytesPlanesAndLimit) {
    struct Case {
        int width, bpd, planes, percent;
        int lineBytes, planesAfter, limit;
    };
    // Line bytes are bpd x 4 x ((width + 31) / 32): 33 dots at two bits give 2 x 4 x 2 = 16, 65
    // dots at one bit give 4 x 3 = 12. The limit is percent x 4095 / 100 cut to a whole number:
    // 250 gives 10237.5, so 10237. One and three planes are raised to four; six and seven stay.
    const Case cases[] = {
        {33, 2, 4, 400, 16, 4, 16380}, {32, 1, 1, 300, 4, 4, 12285}, {1, 1, 6, 250, 4, 6, 10237},
        {0, 1, 4, 100, 0, 4, 4095},    {64, 2, 7, 0, 16, 7, 0},      {65, 1, 3, 399, 12, 4, 16339},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Job job(c.width, c.bpd, "x");
        job.prn->planeCount = c.planes;
        job.prn->totalInkPercent = c.percent;
        EXPECT_EQ(job.h->InitScreeningChunky(job.prn.get()), 0);
        EXPECT_EQ(job.prn->planeLineBytes, c.lineBytes);
        EXPECT_EQ(job.prn->planeCount, c.planesAfter);
        EXPECT_EQ(job.h->totalInkLimit, c.limit);
        // Needed even for width 0, where the loop below has no bytes to check.
        ASSERT_NE(job.prn->pPlanes, nullptr);
        // lineBytes already counts bpd, so at two bits this reads twice the space of the plane
        // lines: 16 x 2 x 4 = 128 bytes against 16 x 4 = 64. The plane buffer must be at least
        // that long.
        for (int i = 0; i < c.lineBytes * c.bpd * c.planesAfter; ++i) ASSERT_EQ(job.prn->pPlanes[i], 0);
    }
}

TEST(ScreenInkLimit, ValuesWorkedOutFromTheRules) {
    CHalftone h(nullptr);
    struct Case {
        std::vector<int32_t> in;
        int limit;
        std::vector<int32_t> out;
    };
    // Each quotient is cut to a whole number before the next step: 1232 x 4095 / 4096 = 1231.7
    // takes off 1231 and leaves 2864, not 2863. Changing the order of multiplying and dividing
    // would shift these results.
    const Case cases[] = {
        // 300 %: excess 4095, r = 4095 x 4928 / 16380 = 1232, colour 4095 - 1232 x 4095 / 4096
        // = 2864; black 4095 - (4095 x 1632 / 16380 = 408) x 4095 / 4096 = 3688.
        {{4095, 4095, 4095, 4095}, 12285, {2864, 2864, 2864, 3688}},
        {{4095, 4095, 4095, 4095}, 16380, {4095, 4095, 4095, 4095}},  // no limit
        {{4000, 0, 0, 0}, 100, {4000, 0, 0, 0}},                      // sum not above 4095
        // No black: D 4928. sum 8190, excess 2190, r = 2190 x 4928 / 8190 = 1317;
        // 4095 - 1317 x 4095 / 4928 = 4095 - 1094 = 3001.
        {{4095, 4095, 0, 0}, 6000, {3001, 3001, 0, 0}},
        // Black and not all colours: D 3776. C = K = 4095 at 1000: excess 7190,
        // r = 7190 x 4928 / 8190 = 4326 > 3776: cyan stops at 0 instead of -596;
        // black: 7190 x 1632 / 8190 = 1432, 4095 - 1432 x 4095 / 3776 = 4095 - 1552 = 2543.
        {{4095, 0, 0, 4095}, 1000, {0, 0, 0, 2543}},
        // Six planes, light cyan stands in for cyan in the all-inks test: D 4096.
        // sum 4 x 2000 + 1000 + 0 = 9000, limit 6000: excess 3000, r = 3000 x 4928 / 9000 = 1642,
        // 2000 - 1642 x 2000 / 4096 = 2000 - 801 = 1199, light 1000 - 400 = 600;
        // black 3000 x 1632 / 9000 = 544, 2000 - 544 x 2000 / 4096 = 2000 - 265 = 1735.
        {{0, 2000, 2000, 2000, 1000, 2000}, 6000, {0, 1199, 1199, 1735, 600, 1199}},
        // Seven planes without light black: D 4928 though black is there.
        // sum 3 x 3000 + 3000 = 12000 at 8000: excess 4000, r = 4000 x 4928 / 12000 = 1642,
        // 3000 - 1642 x 3000 / 4928 = 3000 - 999 = 2001; black 4000 x 1632 / 12000 = 544,
        // 3000 - 544 x 3000 / 4928 = 3000 - 331 = 2669.
        {{3000, 3000, 3000, 3000, 0, 0, 0}, 8000, {2001, 2001, 2001, 2669, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> v = c.in;
        ScreenInkLimit(h, v.data(), static_cast<int>(v.size()), c.limit);
        EXPECT_EQ(v, c.out) << "limit " << c.limit << " planes " << v.size();
    }
}

TEST(ScreenInkLimit, NoValueGoesNegativeAtAnyLimit) {
    CHalftone h(nullptr);
    // Low limits are the hard ones. By the rules above, at 0 the excess is the whole sum, so r is
    // 4928, and with D 4096 a value of 4095 would become 4095 - 4926 = -831 if it did not stop at
    // 0.
    for (int limit = 0; limit < 16380; limit += 97)
        for (int32_t c : {0, 1, 2048, 4095})
            for (int32_t k : {0, 7, 4095}) {
                std::vector<int32_t> v = {c, 4095, c / 2, k, 4095, c, k};
                for (int planes : {4, 6, 7}) {
                    // The first four, six or seven entries of one row serve as the three plane
                    // counts, copied each time because the limiter writes into them.
                    std::vector<int32_t> w(v.begin(), v.begin() + planes);
                    ScreenInkLimit(h, w.data(), planes, limit);
                    for (int32_t x : w) ASSERT_GE(x, 0) << limit;
                }
            }
}

// Plain rounding gives 254 from 4080 (254.07) to 4086 (254.44), and 255 only from 4087 (254.502).
// A table of b x 16 tops out at 255 x 16 = 4080, so the forced entries are what brings full ink
// back as 255.
TEST(Div4095, RoundedWithTheTopEntriesForced) {
    for (int v = 0; v < 4096; ++v) ASSERT_EQ(kDiv4095[v], ExpectedDiv4095(v)) << v;
    EXPECT_EQ(kDiv4095[4079], 254);
    EXPECT_EQ(kDiv4095[4080], 255);
    EXPECT_EQ(kDiv4095[4086], 255);
    EXPECT_EQ(kDiv4095[8], 0);
    EXPECT_EQ(kDiv4095[9], 1);
}

TEST(InitScreeningChunky, DebugImageDescriptionByPlaneCount) {
    struct Case {
        int planes, colorMode, colorCode;
    };
    // Fewer than four planes are raised to four first.
    const Case cases[] = {{4, 0, 4}, {4, 13, 13}, {2, 13, 13}, {5, 0, 32}, {5, 13, 32}, {6, 0, 6}, {7, 13, 7}};
    DbgOutInterface library{};
    // With four planes, colour mode 13 gives 13 and mode 0 gives the plane count. Five planes give
    // 32 in both modes, and the rows for six and seven give the count itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.planes << " planes, colour mode " << c.colorMode);
        Job job(33, 2, "x");
        job.prn->planeCount = c.planes;
        job.prn->colorMode = c.colorMode;
        // Layout and dot levels get different values, so a mix-up of reserved[0] and reserved[1]
        // below would show.
        job.h->screeningLayout = 1;
        job.h->screeningDotLevels = 3;
        job.h->pDbgInterface = &library;
        job.h->pOutputImageDesc = std::make_unique<DbgImageDesc>();
        ASSERT_EQ(job.h->InitScreeningChunky(job.prn.get()), 0);
        const DbgImageDesc& d = *job.h->pOutputImageDesc;
        EXPECT_EQ(d.colorCode, c.colorCode);
        EXPECT_EQ(d.width, 16);  // 2 x 4 x ((33 + 31) / 32)
        EXPECT_EQ(d.sampleFormat, 32773);
        EXPECT_EQ(d.bitsPerSample, 2);
        EXPECT_EQ(d.reserved[0], 1);
        EXPECT_EQ(d.reserved[1], 3);
        // Taken away before the Job destructor closes the job, so that closing does not meet the
        // zero-filled interface.
        job.h->pDbgInterface = nullptr;
    }
}
