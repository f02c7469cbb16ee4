// Halftone mode 117 end to end on the job driver: tables and limits at the init job, the line
// conversion (repeat, mirroring, white), densities and the failures at open.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/core/halftone_registry.h"
#include "halftone/screening/planar/dot_lut16.h"
#include "halftone/screening/planar/planar_half.h"
#include "halftone/screening/planar/planar_routine.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"

namespace {

// Builds a printer and a halftoner in memory, installs a real planar halftoner and runs mode 117
// phase by phase. Printer fields that shape the tables must be set before HALF_OPENJOB. After
// that, Line feeds interleaved pixels, one row per call. Results come back in three places: the
// 16-bit ink values in h->planes16, the packed 2-bit dot codes in prn->pPlanes, and the input row
// itself, which the ink limit rewrites. Expected values come from worked numbers or from the job's
// own curves and droplet tables.
struct Mode117 {
    Mode117(int model, int planes, int width, int resX = 720, int resY = 1440, int threads = 0)
        : prn(std::make_unique<CVodraPrn>(nullptr, 0, log.get())) {
        prn->modelID = model;
        prn->planeCount = planes;
        prn->imageWidth = width;
        prn->horizontalFactor = 1;
        prn->printerResX = resX;
        prn->printerResY = resY;
        prn->totalInkPercent = 400;
        h = std::make_unique<CHalftone>(prn.get());
        h->halftoneMode = 117;
        // Linear linearization tables: byte b to b x 4095 / 255.
        for (int t = 0; t < 4; ++t)
            for (int v = 0; v < 256; ++v) h->lutBank[t][v] = uint16_t(v * 4095 / 255);
        IHalf* half = GetLinInterface();
        half->m_ChannelCount = std::max(planes, 4);
        half->m_Width = width;
        half->m_ThreadCount = threads;
        for (int i = 0; i < half->m_ChannelCount; ++i) half->m_ChannelWidth[i] = width;
        // The halftoner passes to h here and is released with it; a test that calls reset again
        // replaces or drops this one.
        h->planarHalf.reset(half);
    }
    // Calls the routine directly, so a failure comes from it and not from the mode lookup;
    // RegisteredAsMode117 covers the way through SwitchHalftone.
    int Phase(int phase) { return h->PlanarHalf(prn.get(), phase); }
    // Sets every input pixel (of `pixels`) to the same bytes and runs one line.
    int Line(std::vector<uint8_t>& input) {
        // The row is lent, not copied, and is not const because limited ink bytes are written back
        // into it; InkLimitsOnBothScales reads them there.
        prn->lineData = input.data();
        return Phase(HALF_PROCESS);
    }
    std::vector<uint8_t> Plane(int p) const {
        // Planes lie one after another, planeLineBytes apart. Returning a copy keeps a row
        // readable after the next one overwrites the buffer.
        const uint8_t* start = prn->pPlanes + size_t(p) * size_t(prn->planeLineBytes);
        return {start, start + prn->planeLineBytes};
    }
    // Must stay declared before prn: members are built in this order and prn takes its logger from
    // log. Destruction runs in reverse, so the logger outlives both the printer and the halftoner.
    prntest::CapturingLogger log{"PlanarTest"};
    std::unique_ptr<CVodraPrn> prn;
    std::unique_ptr<CHalftone> h;
};

// Counts the dots of one code in a packed row, four to a byte with the leftmost in the top bits: x
// = 5 is byte 1, shifted right by 4. Stopping at width leaves the padding dots of the last byte
// out of the count.
int Codes(const std::vector<uint8_t>& plane, int width, int code) {
    int count = 0;
    for (int x = 0; x < width; ++x)
        if (((plane[size_t(x / 4)] >> (6 - 2 * (x % 4))) & 3) == code) ++count;
    return count;
}

std::vector<uint8_t> Pixels(int count, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> line;
    for (int i = 0; i < count; ++i) line.insert(line.end(), bytes.begin(), bytes.end());
    return line;
}

}  // namespace

TEST(PlanarRoutine, InkLimitFactorsFromThePercent) {
    prntest::CapturingLogger log;
    CVodraPrn prn(nullptr, 0, log.get());
    CHalftone a(&prn), b(&prn);
    struct Case {
        int percent, L8;
    };
    // The limit is percent x 255 / 100, rounded, and not below 255: 101 gives 257.55, so 258,
    // while 50 is raised to 255.
    for (Case c : {Case{100, 255}, Case{50, 255}, Case{101, 258}, Case{200, 510}, Case{400, 1020}}) {
        BuildPlanarLimitFactors(a, c.percent);
        EXPECT_EQ(a.totalInkLimit, c.L8) << c.percent;
    }
    // The loop left a at 400 percent, so this also shows that a rebuild replaces the earlier
    // factors. For an ink sum s above L8 the pair is (s - L8) x 306 / s and (s - L8) x 102 / s; at
    // s = 1020 that is 510 x 306 / 1020 = 153 and 51.
    BuildPlanarLimitFactors(a, 200);  // L8 = 510
    BuildPlanarLimitFactors(b, 100);  // L8 = 255, in a second halftoner of the same process
    EXPECT_EQ(a.LimitFactors2[510][0], 0);
    EXPECT_EQ(a.LimitFactors2[511][0], 1);  // 306 / 511 rounds to 1
    EXPECT_EQ(a.LimitFactors2[511][1], 0);
    EXPECT_EQ(a.LimitFactors2[1020][0], 153);
    EXPECT_EQ(a.LimitFactors2[1020][1], 51);
    EXPECT_EQ(b.LimitFactors2[1020][0], 230);  // 765 x 306 / 1020 = 229.5
    // Halves round up: rounding to the even neighbour would give 76.
    EXPECT_EQ(b.LimitFactors2[1020][1], 77);   // 765 x 102 / 1020 = 76.5
    EXPECT_EQ(b.LimitFactors2[300][0], 46);    // 45 x 306 / 300 = 45.9
    // The sum 300 is below a's limit of 510, so nothing is taken off, although b holds 46 for the
    // same sum.
    EXPECT_EQ(a.LimitFactors2[300][0], 0);
}

TEST(PlanarRoutine, RegisteredAsMode117) {
    Mode117 job(3209, 4, 16);
    const HalftoneRegistryRow* row = FindHalftoneRow(117, *job.prn);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->routine, &CHalftone::PlanarHalf);
    EXPECT_EQ(job.h->SwitchHalftone(job.prn.get(), HALF_OPENJOB), 0);
    EXPECT_EQ(job.h->SwitchHalftone(job.prn.get(), HALF_CLOSEJOB), 0);
}

TEST(PlanarRoutine, InitJobBuildsPlanesLinesAndLimits) {
    Mode117 job(3212, 5, 13);
    ASSERT_EQ(job.Phase(HALF_OPENJOB), 0);
    // 13 dots at four to a byte need 4 bytes. The 16-bit rows are padded to match, hence at least
    // 16 values for 13 pixels.
    EXPECT_EQ(job.prn->planeLineBytes, 4);
    EXPECT_EQ(job.h->bitsPerDot, 2);
    ASSERT_EQ(job.h->planes16.size(), 5u);
    for (const auto& line : job.h->planes16) EXPECT_GE(line.size(), 16u);
    EXPECT_EQ(job.h->totalInkLimit, 1020);
    // No limit on the 8-bit scale: L16 is the sum of the full pixel's four curve values, or of
    // the three colours alone when that is larger.
    int s4 = 0, s3 = 0;
    for (int c = 0; c < 4; ++c) s4 += job.h->pInkCurves[c][job.h->lutBank[c][255]];
    for (int c = 0; c < 3; ++c) s3 += job.h->pInkCurves[c][job.h->lutBank[c][255]];
    EXPECT_EQ(job.h->inkLimitTIL, std::max(s4, s3));
    EXPECT_EQ(job.Phase(HALF_CLOSEJOB), 0);
    EXPECT_TRUE(job.h->planes16.empty());
}

TEST(PlanarRoutine, FailuresAtOpenAreReported) {
    struct Case {
        const char* what;
        const char* logged;
        int model, planes, resX, resY;
        bool dropHalf;
    };
    const Case cases[] = {
        {"no planar halftoner", "PlanarHalf: no planar halftoner", 3209, 4, 720, 1440, true},
        {"model without droplet sets", "PlanarHalf: no droplet tables for this model and resolution", 3228, 4,
         720, 1440, false},
        {"3209 has no fifth-channel set", "PlanarHalf: no droplet tables for this model and resolution", 3209,
         5, 720, 1440, false},
        {"no dot curves at 2880", "PlanarHalf: no dot curves for this resolution", 3209, 4, 2880, 1440,
         false},
    };
    for (const Case& c : cases) {
        Mode117 job(c.model, c.planes, 32, c.resX, c.resY);
        if (c.dropHalf) job.h->planarHalf.reset();
        EXPECT_EQ(job.Phase(HALF_OPENJOB), -1) << c.what;
        EXPECT_TRUE(job.log.Has(0, c.logged)) << c.what;
        std::vector<uint8_t> line = Pixels(32, std::vector<uint8_t>(size_t(c.planes), 100));
        // The buffer has the right size for the job, so the -1 comes from the failed open. Closing
        // must still succeed, so that a caller can close whatever open returned.
        EXPECT_EQ(job.Line(line), -1) << c.what;
        EXPECT_EQ(job.Phase(HALF_CLOSEJOB), 0);
    }
}

TEST(PlanarRoutine, HalftonerThatRefusesToOpenFailsTheJob) {
    // Refuses at OpenJob and counts what the routine calls afterwards. The counters live in the
    // test, outside this object, because Release deletes it; they are declared before the job and
    // so outlive it.
    struct Refusing : IHalf {
        bool OpenJob() override { return false; }
        bool OpenPage() override { return true; }
        bool ClosePage() override { return true; }
        bool CloseJob() override {
            ++*closed;
            return true;
        }
        void Process(const std::vector<unsigned short*>&) override { ++*processed; }
        int WaitOutputBuffers() override { return 0; }
        int SetDotLut(int, std::vector<unsigned short*>, unsigned short*) override { return 1; }
        const char* GetLastErrorString() override { return ""; }
        void GetInterfaceVersion(unsigned long&, unsigned long&) override {}
        void Release() override { delete this; }
        int* closed = nullptr;
        int* processed = nullptr;
    };
    int closed = 0, processed = 0;
    Mode117 job(3209, 4, 32);
    auto* half = new Refusing();
    half->closed = &closed;
    half->processed = &processed;
    for (int i = 0; i < 4; ++i) half->m_ChannelWidth[i] = 32;
    job.h->planarHalf.reset(half);
    EXPECT_EQ(job.Phase(HALF_OPENJOB), -1);
    // A refused open closes the halftoner once and drops the row buffers; the later line is then
    // turned away before it reaches Process.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(job.h->planes16.empty());
    std::vector<uint8_t> line = Pixels(32, {10, 10, 10, 10});
    EXPECT_EQ(job.Line(line), -1);
    EXPECT_EQ(processed, 0);
}

TEST(PlanarRoutine, DensitiesFollowTheDropletTables) {
    const int w = 400, lines = 80;
    for (int planes : {4, 5}) {
        Mode117 job(planes == 4 ? 3209 : 3212, planes, w, 720, 720);  // three droplet sizes
        ASSERT_EQ(job.Phase(HALF_OPENJOB), 0);
        ASSERT_EQ(job.Phase(HALF_OPENPAGE), 0);
        std::vector<DropletCurveSet> sets;
        // Builds the droplet tables a second time, apart from the job, to compare the printed dots
        // with them. The first set serves the four inks, the second the fifth channel.
        CDotLutEpson16(-1).InitDotLut(planes == 4 ? 3209 : 3212, 720, 720, sets);
        const std::vector<uint8_t> bytes = {60, 90, 130, 40, 200};
        long top[5] = {}, inked[5] = {};
        for (int y = 0; y < lines; ++y) {
            std::vector<uint8_t> line =
                Pixels(w, std::vector<uint8_t>(bytes.begin(), bytes.begin() + planes));
            ASSERT_EQ(job.Line(line), 0);
            for (int p = 0; p < planes; ++p) {
                const auto plane = job.Plane(p);
                top[p] += Codes(plane, w, 3);
                inked[p] += w - Codes(plane, w, 0);
            }
        }
        EXPECT_EQ(job.h->pageLine, lines);
        for (int p = 0; p < planes; ++p) {
            const DropletCurveSet& set = sets[p < 4 ? 0 : 1];
            ASSERT_EQ(set.curves.size(), 3u);
            // Every row is the same flat colour, so pixel 0 of the last row gives the ink value
            // behind all 32000 dots of the plane. The 0.03 margin is 960 dots.
            const int v = job.h->planes16[size_t(p)][0];
            const double total = double(w) * lines;
            // The largest droplet shows its own table; all droplets together cover at least
            // the smallest one's table.
            EXPECT_NEAR(top[p] / total, set.curves[2][v] / 65535.0, 0.03) << p;
            EXPECT_GE(inked[p] / total, set.curves[0][v] / 65535.0 - 0.03) << p;
        }
        EXPECT_EQ(job.Phase(HALF_CLOSEPAGE), 0);
        EXPECT_EQ(job.Phase(HALF_CLOSEJOB), 0);
    }
}

TEST(PlanarRoutine, RepeatMirrorAndClamp) {
    // w = 7 with f = 2: input pixels a, b, c (the last one serves output pixels 4 to 6).
    struct Case {
        int planes, whiteMode, whiteOrder;
        bool mirrored;
    };
    // Of these cases, mirroring shows with five planes, whiteMode 0 and whiteOrder 1 or 8;
    // whiteOrder 3 or whiteMode 3 leaves the row as it is.
    for (Case c : {Case{4, 0, 1, false}, Case{5, 0, 1, true}, Case{5, 0, 8, true}, Case{5, 3, 1, false},
                   Case{5, 0, 3, false}}) {
        Mode117 job(c.planes == 4 ? 3209 : 3212, c.planes, 7);
        job.prn->horizontalFactor = 2;
        job.prn->whiteMode = c.whiteMode;
        job.prn->whiteOrder = c.whiteOrder;
        ASSERT_EQ(job.Phase(HALF_OPENJOB), 0);
        // Exactly three input pixels: the cyan bytes 40, 0, 200 (ASan watches the end).
        std::vector<uint8_t> line(size_t(3 * c.planes), 0);
        line[0] = 40;
        line[size_t(2 * c.planes)] = 200;
        ASSERT_EQ(job.Line(line), 0);
        const uint16_t* curve = job.h->pInkCurves[0];
        const int a = curve[job.h->lutBank[0][40]], z = curve[job.h->lutBank[0][200]];
        // Output x reads input x / 2, held at the last pixel: x = 6 gives 3, clamped to 2.
        // Mirroring turns the input order round, not the finished row, so the pixel that serves
        // three outputs stays at the right end: z z 0 0 a a a, not z z z 0 0 a a.
        const std::vector<int> expected =
            c.mirrored ? std::vector<int>{z, z, 0, 0, a, a, a} : std::vector<int>{a, a, 0, 0, z, z, z};
        for (int x = 0; x < 7; ++x) EXPECT_EQ(job.h->planes16[0][size_t(x)], expected[size_t(x)]) << x;
    }
}

TEST(PlanarRoutine, WhiteChannelWithoutVisualCorrection) {
    Mode117 job(3212, 5, 8);
    ASSERT_EQ(job.Phase(HALF_OPENJOB), 0);
    std::vector<uint8_t> line = Pixels(8, {0, 0, 0, 0, 255});
    ASSERT_EQ(job.Line(line), 0);
    // White skips lutBank, which this fixture fills for the four inks, and byte 255 reaches index
    // 65535 of its own curve. The ink curves are indexed by table values, here up to 4095.
    EXPECT_EQ(job.h->planes16[4][0], job.h->pInkCurves[4][65535]);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(job.h->planes16[size_t(c)][0], 0);
}

TEST(PlanarRoutine, InkLimitsOnBothScales) {
    Mode117 job(3209, 4, 8);
    job.prn->totalInkPercent = 200;  // L8 = 510
    ASSERT_EQ(job.Phase(HALF_OPENJOB), 0);
    struct Case {
        std::vector<uint8_t> in, out;
    };
    // K = 0: divisor 306; all four inks: 256; K and some colours: 236; fix-up to exactly L8.
    const Case cases[] = {
        {{255, 255, 255, 0}, {170, 170, 170, 0}},
        {{255, 255, 255, 255}, {102, 102, 101, 205}},
        {{255, 255, 0, 255}, {145, 145, 0, 220}},
        {{100, 100, 100, 100}, {100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> line = Pixels(8, c.in);
        ASSERT_EQ(job.Line(line), 0);
        int sum = 0;
        for (int k = 0; k < 4; ++k) sum += line[size_t(k)];
        EXPECT_LE(sum, 510);
        // The limited bytes are read from the input row, where the routine leaves them. The sum
        // over planes16 then checks the second limit, which applies after the curves.
        EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + 4), c.out);
        int s16 = 0;
        for (int k = 0; k < 4; ++k) s16 += job.h->planes16[size_t(k)][0];
        EXPECT_LE(s16, job.h->inkLimitTIL);
    }
}
