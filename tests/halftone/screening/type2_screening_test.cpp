// Screen scaling and the type-2 routines: each dot compared with the threshold the straight tiling
// gives, on tracer screens; the share of dots on a clustered screen; the edge cases (threshold 0,
// value 4080, width 0, widths that are no multiple of the repeat, table values above 12 bits).
#include <gtest/gtest.h>

#include <random>

#include "spot_fixture.h"

using namespace spottest;

namespace {

// Repeats one interleaved pixel n times, so a line holds n x px.size() bytes, ink by ink within
// each pixel. Pixels(2, {9, 9, 9, 9}) gives eight bytes.
std::vector<uint8_t> Pixels(int n, std::initializer_list<uint8_t> px) {
    std::vector<uint8_t> line;
    line.reserve(static_cast<std::size_t>(n) * px.size());
    for (int i = 0; i < n; ++i)
        for (uint8_t b : px) line.push_back(b);
    return line;
}

// Opens a mode-51 job on a type-2 tracer file (separation s of (a + s) x (b + s)).
struct Type2Job {
    // Members are destroyed in reverse order, so the job goes before the directory that holds its
    // screen file.
    prntest::TempDir dir;
    SpotSpec spotSpec;
    std::unique_ptr<Job> job;
    // With a custom spec, a and b are ignored, which is why those callers pass 0, 0. The spec is
    // copied, so Threshold reads the same values that were written to the file.
    Type2Job(int width, int bpd, int a, int b, int hFactor = 1, SpotSpec* custom = nullptr) {
        spotSpec = custom ? *custom : Type2Spec(a, b);
        job = std::make_unique<Job>(width, bpd, WriteSpot(dir, "job.spt", spotSpec), hFactor);
    }
    // Each separation wraps at its own size. On a 5 x 3 screen, dot x = 7 on line y = 4 falls in
    // column 2 of row 1 and reads entry 1 * 5 + 2 = 7. y counts lines since the job was opened,
    // not since the page began.
    int Threshold(int s, int x, int y) const {
        const Sep& sep = spotSpec.sep[s];
        return sep.m1[size_t((y % sep.b) * sep.a + x % sep.a)];
    }
};

}  // namespace

TEST(ScreenScale, FourPlanesRepeatAndColourModeThirteen) {
    Job job(10, 1, "x", 2);  // h = 2, width 10: five pixels
    // 16380 is 4 x 4095, the most that four 12-bit inks can add up to, so the limit cannot change
    // the values checked below.
    job.h->totalInkLimit = 16380;
    std::vector<uint8_t> line = Pixels(5, {0, 0, 0, 0});
    line[4] = 1, line[5] = 2, line[6] = 3, line[7] = 4;  // pixel 1
    job.prn->lineData = line.data();
    job.h->ScreenScale(job.prn.get());
    const std::vector<int32_t>& out = ScreeningOf(*job.h).scaledLine;
    ASSERT_GE(out.size(), 40u);
    // At h = 2 pixel 1 covers dots 2 and 3, so d / 2 == 1 picks out both copies. Its bytes 1 to 4
    // come out as 16, 32, 48 and 64.
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 4; ++p) EXPECT_EQ(out[d * 4 + p], d / 2 == 1 ? (p + 1) * 16 : 0) << d << " " << p;
    job.prn->colorMode = 13;
    job.h->ScreenScale(job.prn.get());
    // Mode 13 puts black on plane 0 and moves the other inks up by one, so plane 0 shows byte 4
    // and plane 1 shows byte 1.
    const int kcmy[4] = {4, 1, 2, 3};
    for (int p = 0; p < 4; ++p) EXPECT_EQ(out[2 * 4 + p], kcmy[p] * 16);
    // The cache: same pixel, its earlier result even when the tables changed meanwhile.
    job.h->lutBank[0][1] = 999;
    // Plane 1 of dot 2 carries the first ink with byte 1, the table entry just changed. A fresh
    // lookup would give 999 instead of 16.
    job.h->ScreenScale(job.prn.get());
    EXPECT_EQ(out[2 * 4 + 1], 16);
}

TEST(ScreenScale, SixAndSevenPlanesUseTheLightInkTables) {
    for (int planes : {6, 7}) {
        Job job(2, 1, "x");
        job.prn->planeCount = planes;
        // Each entry names its own table and byte: the bytes used here stay below 100, so 2320 can
        // only be table 23 at byte 20.
        for (int t = 0; t < 26; ++t)
            for (int b = 0; b < 256; ++b) job.h->lutBank[t][b] = static_cast<uint16_t>(t * 100 + b);
        std::vector<uint8_t> line = {10, 20, 30, 40, 0, 0, 0, 0};
        job.prn->lineData = line.data();
        job.h->ScreenScale(job.prn.get());
        const std::vector<int32_t>& out = ScreeningOf(*job.h).scaledLine;
        // Cyan and magenta are each read twice, through tables 22 and 23 for planes 0 and 1 and
        // through 14 and 15 for planes 4 and 5. Seven planes also take black twice, from table 25
        // for plane 3 and table 17 for plane 6.
        const std::vector<int32_t> six = {2210, 2320, 230, 340, 1410, 1520};
        const std::vector<int32_t> seven = {2210, 2320, 230, 2540, 1410, 1520, 1740};
        const std::vector<int32_t>& want = planes == 6 ? six : seven;
        EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + planes), want);
        // The second pixel has no ink and must give 0, although entry 0 of these tables is not 0:
        // table 22, for one, holds 2200 there.
        for (int p = 0; p < planes; ++p) EXPECT_EQ(out[planes + p], 0);
    }
}

TEST(ScreenScale, OddRepeatFactorLeavesTheBufferAndTailDotsCarryNothing) {
    Job job(5, 1, "x", 3);
    std::vector<uint8_t> line = Pixels(2, {9, 9, 9, 9});
    job.prn->lineData = line.data();
    EXPECT_EQ(job.h->ScreenScale(job.prn.get()), 2);
    EXPECT_TRUE(ScreeningOf(*job.h).scaledLine.empty());
    job.prn->horizontalFactor = 2;  // 5 dots: pixels 0 and 1, dot 4 past the last whole pixel
    // The buffer is filled with 77 for all 5 x 4 values, so a tail dot that is skipped rather than
    // cleared shows up as 77.
    ScreeningOf(*job.h).scaledLine.assign(20, 77);
    job.h->ScreenScale(job.prn.get());
    const std::vector<int32_t>& out = ScreeningOf(*job.h).scaledLine;
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(out[3 * 4 + p], 144);
        EXPECT_EQ(out[4 * 4 + p], 0);
    }
}

TEST(ScreenScale, GreyAndLinearisedForms) {
    Job job(2, 1, "x");
    std::vector<uint8_t> line = {255, 255, 255, 255, 0, 0, 0, 7};
    job.prn->lineData = line.data();
    // 12285 is 3 x 4095, so the first pixel, with four full inks adding up to 16380, exceeds the
    // limit, while the second, with only a little black, does not.
    job.h->totalInkLimit = 12285;
    for (auto& t : job.h->lutBank)
        for (int b = 0; b < 256; ++b) t[b] = b == 255 ? 4095 : static_cast<uint16_t>(b * 16);
    job.h->ScreenScaleGray(job.prn.get());
    EXPECT_EQ(ScreeningOf(*job.h).scaledLine[0], 4095);  // black table, no limit
    EXPECT_EQ(ScreeningOf(*job.h).scaledLine[1], 112);
    job.prn->colorMode = 13;
    job.h->ScreenScaleGray(job.prn.get());
    // Black gives up less than an even cut would take: scaling all inks by 12285 / 16380 would
    // leave it at 3071.
    EXPECT_EQ(ScreeningOf(*job.h).scaledLine[0], 3688);  // the limited black
    job.prn->colorMode = 4;
    std::vector<uint16_t> curve(4096);
    for (int v = 0; v < 4096; ++v) curve[v] = static_cast<uint16_t>(v / 2);
    for (auto*& c : job.h->pInkCurves) c = curve.data();
    // The curve has to act before the limit. The raw sum of 16380 is too high, but the halved inks
    // add up to 8188, so nothing is cut and 2047 survives.
    job.h->ScreenScaleLin(job.prn.get());
    const std::vector<int32_t>& out = ScreeningOf(*job.h).scaledLine;
    EXPECT_EQ(out[0], 2047);  // curve of the table value; 4 x 2047 is within 12285
    // Value 7 is black of pixel 1: byte 7 gives 112 from the table and 56 from the curve.
    EXPECT_EQ(out[7], 56);
    // The curve vector is declared after the job and so is destroyed first. Clearing the pointers
    // keeps the handle from holding addresses of freed memory during its own teardown.
    for (auto*& c : job.h->pInkCurves) c = nullptr;
}

TEST(Type2Screening, OneBitDotsFollowTheStraightTilingOnTracerScreens) {
    for (int hf : {1, 2}) {
        for (bool kcmy : {false, true}) {
            SCOPED_TRACE(testing::Message() << "h " << hf << " mode13 " << kcmy);
            // 45 is odd on purpose: at h = 2 it holds 22 whole pixels, and dot 44 belongs to none
            // of them, so it must stay blank.
            const int width = 45;
            Type2Job t(width, 1, 5, 3, hf);
            Job& job = *t.job;
            job.prn->colorMode = kcmy ? 13 : 4;
            ASSERT_EQ(job.Open(), 0);
            ASSERT_EQ(job.Page(), 0);
            std::mt19937 rng(7);
            for (int y = 0; y < 9; ++y) {
                std::vector<uint8_t> line(size_t(width / hf) * 4);
                // At least a quarter of the bytes are forced to 0, so blank inks turn up often
                // beside printing ones.
                for (uint8_t& b : line) b = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
                ASSERT_EQ(job.Line(line), 0);
                for (int x = 0; x < width; ++x)
                    for (int p = 0; p < 4; ++p) {
                        const size_t px = size_t(x / hf);
                        bool want = false;
                        if (px < size_t(width / hf)) {
                            // In mode 13 the ink moves but the screen does not: plane 0 prints
                            // black, byte 3, yet is still compared with the screen of separation
                            // 0.
                            const int ink = kcmy ? (p + 3) % 4 : p;
                            const int v = line[px * 4 + ink] * 16;
                            want = v != 0 && ExpectedDiv4095(v) >= t.Threshold(p, x, y);
                        }
                        ASSERT_EQ(job.Dot(p, x), want) << "x " << x << " y " << y << " plane " << p;
                    }
            }
        }
    }
}

TEST(Type2Screening, ThresholdZeroAndValue4080) {
    SpotSpec spotSpec = Type2Spec(4, 4);
    // Separation 0 gets the lowest threshold everywhere and the others the highest, so each plane
    // tests one end of the comparison. Byte 255 scales to 4080 rather than 4095 and must still
    // pass 255, or solid areas would have holes.
    for (int s = 0; s < 4; ++s)
        std::fill(spotSpec.sep[s].m1.begin(), spotSpec.sep[s].m1.end(), s == 0 ? 0 : 255);
    Type2Job t(8, 1, 0, 0, 1, &spotSpec);
    Job& job = *t.job;
    ASSERT_EQ(job.Open(), 0);
    std::vector<uint8_t> line = Pixels(8, {1, 255, 254, 0});  // 16, 4080, 4064, 0
    ASSERT_EQ(job.Line(line), 0);
    for (int x = 0; x < 8; ++x) {
        EXPECT_TRUE(job.Dot(0, x));   // threshold 0: any non-empty value
        EXPECT_TRUE(job.Dot(1, x));   // 4080 reaches 255
        EXPECT_FALSE(job.Dot(2, x));  // 4064 is 253
        EXPECT_FALSE(job.Dot(3, x));  // value 0 never sets a dot
    }
}

TEST(Type2Screening, ClusteredScreenSetsTheShareOfDotsTheValueAsks) {
    SpotSpec spotSpec = Type2Spec(16, 16);
    for (int s = 0; s < 4; ++s) spotSpec.sep[s] = {16, 16, ClusteredScreen(16), {}, std::nullopt};
    for (int byte : {16, 64, 128, 192, 240}) {
        SCOPED_TRACE(byte);
        Type2Job t(64, 1, 0, 0, 1, &spotSpec);
        Job& job = *t.job;
        ASSERT_EQ(job.Open(), 0);
        int set = 0;
        for (int y = 0; y < 64; ++y) {
            std::vector<uint8_t> line = Pixels(64, {uint8_t(byte), 0, 0, 0});
            ASSERT_EQ(job.Line(line), 0);
            for (int x = 0; x < 64; ++x) set += job.Dot(0, x);
        }
        // The page is 64 x 64 = 4096 dots, 16 repeats of the 256-entry screen. One screen entry
        // therefore counts for 16 dots, and the tolerance of 1.5 entries allows a difference of
        // 24.
        const double share = set / 4096.0, want = ExpectedDiv4095(byte * 16) / 255.0;
        EXPECT_NEAR(share, want, 1.5 / 256) << set;
    }
}

TEST(Type2Screening, GreySeparationOnPlaneThreeWithThePageScreen) {
    SpotSpec spotSpec = Type2Spec(3, 2);
    Type2Job t(12, 1, 0, 0, 1, &spotSpec);
    Job& job = *t.job;
    job.prn->bPrintSeparations = job.prn->bSeparationsBlack = true;
    job.prn->dotCreatorIDs = {1, 7};  // page 1: magenta's screen; page 2: out of range, black's
    ASSERT_EQ(job.Open(), 0);
    EXPECT_TRUE(job.log.Has(3000, "Type2_CMYK_Gray: init job"));
    // y is not reset between pages, because the screen goes on where the last page stopped: page 2
    // begins at row 3 of the black screen.
    int y = 0;
    for (int page = 1; page <= 2; ++page) {
        job.prn->pageNumber = page;
        ASSERT_EQ(job.Page(), 0);
        EXPECT_TRUE(job.log.Has(3000, "Type2_CMYK_Gray: init page"));
        const int s = page == 1 ? 1 : 3;
        for (int l = 0; l < 3; ++l, ++y) {
            std::vector<uint8_t> line;
            for (int x = 0; x < 12; ++x) line.insert(line.end(), {200, 0, 0, uint8_t(x * 21)});
            // Emptiness is judged on the whole pixel. Pixel 0 has black 0 but cyan 200, so its
            // value is still compared with the threshold; pixel 7 has no ink at all and must stay
            // blank whatever the threshold is.
            line[4 * 7 + 0] = 0, line[4 * 7 + 3] = 0;  // pixel 7 empty
            ASSERT_EQ(job.Line(line), 0);
            for (int x = 0; x < 12; ++x) {
                const bool empty = x == 7;
                const bool want = !empty && ExpectedDiv4095(line[4 * x + 3] * 16) >= t.Threshold(s, x, y);
                ASSERT_EQ(job.Dot(3, x), want) << "page " << page << " x " << x;
                // The cyan of 200 must not reach its own plane: a grey separation prints on plane
                // 3 alone.
                for (int p = 0; p < 3; ++p) ASSERT_FALSE(job.Dot(p, x));
            }
        }
    }
}

TEST(Type2Screening, VariableDotLevelsAndTheLargeDotFirst) {
    Type2Job t(40, 2, 5, 3, 2);
    Job& job = *t.job;
    ASSERT_EQ(job.Open(), 0);
    const uint16_t* small = job.h->pDotLuts[0];
    const uint16_t* medium = job.h->pDotLuts[1];
    const uint16_t* large = job.h->pDotLuts[2];
    ASSERT_TRUE(small && medium && large);
    for (int v = 0; v < 4096; ++v) ASSERT_LE(std::max({small[v], medium[v], large[v]}), 255) << v;
    std::mt19937 rng(3);
    for (int y = 0; y < 7; ++y) {
        std::vector<uint8_t> line(20 * 4);
        for (uint8_t& b : line) b = static_cast<uint8_t>(rng());
        ASSERT_EQ(job.Line(line), 0);
        for (int x = 0; x < 40; ++x)
            for (int p = 0; p < 4; ++p) {
                const int v = line[size_t(x / 2) * 4 + p] * 16, th = t.Threshold(p, x, y);
                int want = 0;
                // All three sizes are tested against the same threshold, so the largest that
                // passes wins and a later match cannot replace it. The comparison is strict here,
                // unlike the one-bit case: a table value of 100 prints over thresholds 0 to 99,
                // and a value of 0 prints nothing.
                if (v && large[v] && th < large[v])
                    want = 3;
                else if (v && medium[v] && th < medium[v])
                    want = 2;
                else if (v && small[v] && th < small[v])
                    want = 1;
                ASSERT_EQ(job.Level(p, x), want) << "x " << x << " y " << y << " p " << p;
            }
    }
}

TEST(Type2Screening, WidthZeroAdvancesOnlyTheVariableDotCounterAndTheCounterRunsAcrossPages) {
    for (int bpd : {1, 2}) {
        Type2Job t(0, bpd, 3, 3);
        Job& job = *t.job;
        ASSERT_EQ(job.Open(), 0);
        std::vector<uint8_t> line(4, 1);
        ASSERT_EQ(job.Line(line), 0);
        // The one-bit routine returns from an empty line without counting it, while the
        // variable-dot routine still moves on by one screen row.
        EXPECT_EQ(ScreeningOf(*job.h).lineCounter, bpd == 2 ? 1 : 0);
        job.prn->printWidth = 1;  // width 1 screens one dot
        ASSERT_EQ(job.Page(), 0);
        ASSERT_EQ(job.Line(line), 0);
        ASSERT_EQ(job.Page(), 0);
        ASSERT_EQ(job.Line(line), 0);
        // Each of the two pages adds one line and neither resets the counter: 1 + 2 = 3 for
        // variable dots, 0 + 2 = 2 for one bit.
        EXPECT_EQ(ScreeningOf(*job.h).lineCounter, bpd == 2 ? 3 : 2);
        EXPECT_EQ(job.Close(), 0);
        EXPECT_TRUE(job.log.Has(3000, bpd == 2 ? "Type2_CMYK_VDS_Chunky: exit job" : "Type2_CMYK: exit job"));
    }
}

TEST(Type2Screening, WidthNotAMultipleOfTheRepeatReadsOnlyTheWholePixels) {
    // 7 dots at h = 2: three pixels; dot 6 would need a fourth, which the line does not hold.
    SpotSpec spotSpec = Type2Spec(2, 2);
    // With every threshold at 0 any ink at all prints, so a value picked up from beyond the 12
    // bytes of the line would show as a dot at x = 6.
    for (int s = 0; s < 4; ++s) std::fill(spotSpec.sep[s].m1.begin(), spotSpec.sep[s].m1.end(), 0);
    for (int bpd : {1, 2}) {
        Type2Job t(7, bpd, 0, 0, 2, &spotSpec);
        Job& job = *t.job;
        ASSERT_EQ(job.Open(), 0);
        std::vector<uint8_t> line = Pixels(3, {255, 255, 255, 255});
        ASSERT_EQ(job.Line(line), 0);
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(bpd == 1 ? job.Dot(0, x) : job.Level(0, x) != 0, x < 6) << "bpd " << bpd << " x " << x;
    }
}

TEST(Type2Screening, TableValuesAboveTwelveBitsScreenAsFull) {
    // Sixteen-bit linearization tables hold values past 4095: they screen as 4095, never as an
    // index past the 4096-entry tables.
    SpotSpec spotSpec = Type2Spec(3, 2);
    for (int bpd : {1, 2}) {
        std::vector<uint8_t> planes[2];
        for (uint16_t value : {uint16_t(65535), uint16_t(4095)}) {
            Type2Job t(8, bpd, 0, 0, 1, &spotSpec);
            Job& job = *t.job;
            // Every entry of every table gets the same value, so the result does not depend on
            // which table a plane reads.
            for (auto& table : job.h->lutBank) std::fill(std::begin(table), std::end(table), value);
            ASSERT_EQ(job.Open(), 0);
            std::vector<uint8_t> line = Pixels(8, {5, 5, 5, 5});
            ASSERT_EQ(job.Line(line), 0);
            // The job and its planes end with this pass of the loop, so the bytes are copied out.
            // The index is 0 for 65535 and 1 for 4095.
            planes[value == 4095].assign(job.prn->pPlanes, job.prn->pPlanes + 4 * job.prn->planeLineBytes);
            if (bpd == 1) {
                for (int x = 0; x < 8; ++x) EXPECT_TRUE(job.Dot(0, x));  // 255 passes every threshold
            }
        }
        EXPECT_EQ(planes[0], planes[1]) << "bpd " << bpd;
    }
}
