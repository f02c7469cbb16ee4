/*
 * Drives the threshold-matrix routines through the job fixture in the order Open, Page, Line,
 * EndPage, Close, and checks the planes a line leaves behind. A dot prints by comparing an ink's
 * level with a matrix entry whose row follows pageLine, so a test of the whole matrix must send as
 * many lines as it has rows. One-bit modes are read with Dot, two-bit modes with Code, which gives
 * a droplet size from 0 to 3. Tests that alter the table bank do so before Open, which works from
 * it. The log is shared between jobs, so it is cleared before messages are looked for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "se1_job_fixture.h"

namespace {

using se1test::FlatLine;
using se1test::Job;

// Matrix entry that dot x is compared with. The column wraps here (x = 300 in a 257-wide matrix
// reads column 43) but the row does not, so the caller must pass a row below matrixHeight.
int Threshold(const Job& job, int row, int x) {
    return job.h->pThresholdMatrix[row * job.h->matrixWidth + x % job.h->matrixWidth];
}

TEST(InitHalfSE2, SetUp) {
    struct Case {
        int planes, xdpi, ydpi, bitsPerDot, width;
        int planesAfter, plb, matrixWidth, matrixHeight;
    };
    // Line bytes come from rounding the dots up to 32 and then multiplying by the bits: one dot at
    // 2 bits takes 32 x 2 bits = 8 bytes, and 100 dots at 1 bit take 128 bits = 16 bytes. The 367
    // x 179 matrix goes with the rows whose xdpi is twice ydpi. A plane count of 0 or 2 becomes 4.
    const Case cases[] = {
        {0, 720, 720, 1, 100, 4, 16, 257, 257}, {6, 1440, 720, 1, 33, 6, 8, 367, 179},
        {7, 2880, 1440, 2, 1, 7, 8, 367, 179},  {4, 1440, 1440, 2, 64, 4, 16, 257, 257},
        {2, 720, 1440, 1, 32, 4, 4, 257, 257},
    };
    for (const Case& c : cases) {
        Job job(26, c.width, c.planes, 1, c.xdpi, c.ydpi, 100);
        // InitHalfSE2 is called directly, without Open, so the dot depth that the line bytes
        // depend on is set by hand.
        job.h->bitsPerDot = c.bitsPerDot;
        // A value other than 0, so that the reset checked below can be seen.
        job.h->pageLine = 7;
        ASSERT_EQ(job.h->InitHalfSE2(job.prn.get()), 0);
        EXPECT_EQ(job.prn->planeCount, c.planesAfter);
        EXPECT_EQ(job.prn->planeLineBytes, c.plb);
        EXPECT_EQ(job.h->matrixWidth, c.matrixWidth);
        EXPECT_EQ(job.h->matrixHeight, c.matrixHeight);
        EXPECT_EQ(job.h->totalInkLimit, 4095);
        EXPECT_EQ(job.h->pageLine, 0);
    }
}

// Dot x of plane p is set exactly where the level reaches the threshold of its row: rows A = 128
// (C, Y) and B = 0 (M, K) on the first line, columns wrapping at the matrix width.
TEST(Se2OneBitRoutines, DotsFollowTheMatrixRows) {
    // Wider than the matrix, so that the column wrap is exercised.
    const int width = 600;
    Job job(26, width, 4);
    ASSERT_EQ(job.Open(), 0);
    job.Page();
    std::vector<uint8_t> line = FlatLine(width, 128, 128, 128, 0);
    job.Line(line);
    // 128 * 4095 / 255 is 2055 after integer division; C, M and Y share it, so their dots can
    // differ through the matrix row alone.
    const int level = 128 * 4095 / 255;
    // Guards against an empty proof: if rows 128 and 0 gave the same dots, the checks could not
    // tell which row an ink reads.
    bool cAndMDiffer = false;
    for (int x = 0; x < width; ++x) {
        ASSERT_EQ(job.Dot(0, x), level >= Threshold(job, 128, x)) << x;
        ASSERT_EQ(job.Dot(1, x), level >= Threshold(job, 0, x)) << x;
        ASSERT_EQ(job.Dot(2, x), job.Dot(0, x));
        ASSERT_FALSE(job.Dot(3, x));  // level 0 never prints, even on a threshold of 0
        cAndMDiffer = cAndMDiffer || job.Dot(0, x) != job.Dot(1, x);
    }
    EXPECT_TRUE(cAndMDiffer);
    EXPECT_EQ(job.h->pageLine, 1);
    // The plane line is padded to 608 dots (76 bytes); the eight bits past the width must stay
    // clear.
    for (int x = width; x < job.Plb() * 8; ++x) ASSERT_FALSE(job.Dot(1, x));
}

TEST(Se2OneBitRoutines, RowsWrapAtTheMatrixHeightAndRestartEachPage) {
    Job job(27, 300, 4, 1, 1440, 720);
    ASSERT_EQ(job.Open(), 0);
    ASSERT_EQ(job.h->matrixHeight, 179);
    std::vector<uint8_t> line = FlatLine(300, 90, 90, 90, 90);
    job.Page();
    std::vector<std::vector<uint8_t>> first;
    for (int l = 0; l < 181; ++l) {
        job.Line(line);
        first.push_back(job.Planes());
    }
    EXPECT_EQ(first[179], first[0]);
    EXPECT_EQ(first[180], first[1]);
    // Shows that the equalities above are due to the wrap and not to rows that are all alike.
    EXPECT_NE(first[1], first[0]);
    // Row A of the 367-wide matrix starts at 59.
    for (int x = 0; x < 300; ++x)
        ASSERT_EQ(job.Dot(0, x), 90 * 4095 / 255 >= Threshold(job, (59 + 180) % 179, x));
    job.EndPage();
    job.Page();
    job.Line(line);
    EXPECT_EQ(job.Planes(), first[0]);
}

TEST(Se2OneBitRoutines, WhiteFullAndDensity) {
    for (int mode : {26, 27, 32}) {
        for (int planes : {4, 6, 7}) {
            if (mode == 27 && planes == 7) continue;
            const int width = 257;
            Job job(mode, width, planes);
            ASSERT_EQ(job.Open(), 0);
            // Mode 32 writes eight planes whatever count the job was given.
            const int inks = mode == 32 ? 8 : planes;
            ASSERT_EQ(job.prn->planeCount, inks);
            job.Page();
            std::vector<uint8_t> white = FlatLine(width, 0, 0, 0, 0);
            job.Line(white);
            for (uint8_t b : job.Planes()) ASSERT_EQ(b, 0);
            std::vector<uint8_t> full = FlatLine(width, 255, 255, 255, 255);
            job.Line(full);
            for (int p = 0; p < inks; ++p) {
                if (mode == 32 && (p == 3 || p == 6)) continue;  // the black split tables decide these
                for (int x = 0; x < width; ++x) ASSERT_TRUE(job.Dot(p, x)) << mode << " plane " << p;
            }
            // A flat tint over the whole matrix prints (level + 1) / 4096 of the dots.
            std::vector<uint8_t> tint = FlatLine(width, 40, 100, 180, 0);
            std::vector<long> dots(inks, 0);
            // The white and full lines have already moved the matrix on by two rows. That does not
            // matter, since 257 lines in a row meet each of 257 rows once from wherever they
            // start.
            for (int l = 0; l < 257; ++l) {
                job.Line(tint);
                for (int p = 0; p < 3; ++p)
                    for (int x = 0; x < width; ++x) dots[p] += job.Dot(p, x);
            }
            const int bytes[3] = {40, 100, 180};
            // Byte 40 gives level 642, which reaches the thresholds 0 to 642 and so prints 643 /
            // 4096, about 0.157 of the dots.
            for (int p = 0; p < 3; ++p)
                EXPECT_NEAR(dots[p] / (257.0 * 257.0), (bytes[p] * 4095 / 255 + 1) / 4096.0, 0.01)
                    << mode << " plane " << p;
        }
    }
}

TEST(Se2OneBitRoutines, EmptyWidthLeavesEverythingAlone) {
    Job job(26, 0, 4);
    ASSERT_EQ(job.Open(), 0);
    job.Page();
    // Set after Page, which starts the rows afresh; a line of no width must then return 0 without
    // advancing it.
    job.h->pageLine = 5;
    // One pixel, although the job has no width, so that the line vector is not empty.
    std::vector<uint8_t> line = FlatLine(1, 255, 255, 255, 255);
    EXPECT_EQ(job.Line(line), 0);
    EXPECT_EQ(job.h->pageLine, 5);
}

TEST(Se2OneBitRoutines, EightInksOnAFourInkJob) {
    Job job(32, 40, 4);
    ASSERT_EQ(job.Open(), 0);
    EXPECT_EQ(job.prn->planeCount, 8);
    EXPECT_EQ(job.h->bitsPerDot, 1);
    EXPECT_EQ(job.prn->planeLineBytes, 8);
    ASSERT_NE(job.h->pBlackLuts[0], nullptr);
    job.Page();
    // Black alone is inked, so what plane 7 prints comes from the black split.
    std::vector<uint8_t> line = FlatLine(40, 0, 0, 0, 255);
    job.Line(line);
    int planeSeven = 0;
    for (int x = 0; x < 40; ++x) planeSeven += job.Dot(7, x);
    EXPECT_EQ(planeSeven, 40);  // light-light black = T17, full
    EXPECT_EQ(job.Close(), 0);
    // Close must leave the pointer null as well as end the job.
    EXPECT_EQ(job.h->pBlackLuts[0], nullptr);
}

// Each input pixel fills hFactor dots, each against its own column; an all-zero pixel leaves
// its dots empty. The line is exactly width / hFactor pixels.
TEST(Se2OneBitRoutines, PixelRepeats) {
    for (int mode : {26, 27, 32, 35, 37, 42, 44}) {
        // Width 3 is the white pixel alone; 31 holds ten pixels, so dot 30 has no source; 100
        // holds 33, so dot 99 has none.
        for (int width : {3, 31, 100}) {
            const int hFactor = 3;
            Job job(mode, width, mode == 35 ? 6 : 4, hFactor, 1440, 1440);
            ASSERT_EQ(job.Open(), 0) << mode;
            job.Page();
            std::vector<uint8_t> line = FlatLine(width / hFactor, 255, 255, 255, 255);
            if (width / hFactor > 0) std::memset(&line[0], 0, 4);  // pixel 0 is paper white
            job.Line(line);
            // Reads a position in the job's own depth, so that the same checks serve one-bit and
            // two-bit modes.
            auto blank = [&](int p, int x) {
                return job.h->bitsPerDot == 1 ? !job.Dot(p, x) : job.Code(p, x) == 0;
            };
            for (int p = 0; p < job.prn->planeCount; ++p)
                for (int x = 0; x < hFactor && x < width; ++x) {
                    ASSERT_TRUE(blank(p, x)) << mode;
                }
            // Past the line's pixels (width not a multiple of hFactor) nothing is read or printed.
            const int positions = job.Plb() * (job.h->bitsPerDot == 1 ? 8 : 4);
            for (int p = 0; p < job.prn->planeCount; ++p)
                for (int x = width / hFactor * hFactor; x < positions; ++x) {
                    ASSERT_TRUE(blank(p, x)) << mode << " x " << x;
                }
        }
    }
}

// ---------------- variable dot sizes

struct VdsCase {
    // Here planes is the count handed to the job and planesAfter the count the routine works with:
    // mode 38 turns 4 into 7, mode 42 turns 6 into 4.
    int mode, planes, xdpi, ydpi, colorMode;
    int planesAfter;
};
const VdsCase kVds[] = {
    {35, 6, 720, 720, 6, 6},   {36, 7, 720, 720, 6, 7},  {36, 7, 1440, 720, 6, 7},  {37, 7, 720, 720, 6, 7},
    {38, 4, 1440, 720, 6, 7},  {39, 4, 720, 720, 4, 4},  {41, 6, 720, 720, 6, 6},   {42, 6, 720, 720, 4, 4},
    {43, 4, 1440, 1440, 6, 8}, {43, 4, 720, 720, 18, 8}, {44, 4, 1440, 1440, 6, 8}, {44, 4, 1440, 720, 6, 8},
    {37, 7, 1440, 720, 6, 7},
};

TEST(Se2VdsRoutines, OpenScreenAndClose) {
    for (const VdsCase& c : kVds) {
        // 77 dots are padded to 96, or 24 bytes at 2 bits, so codes 77 to 95 of a line must be 0.
        const int width = 77;
        Job job(c.mode, width, c.planes, 1, c.xdpi, c.ydpi, 300);
        // Must be set before Open, so that the job is opened with it.
        job.prn->colorMode = c.colorMode;
        ASSERT_EQ(job.Open(), 0) << c.mode;
        EXPECT_EQ(job.h->bitsPerDot, 2);
        EXPECT_EQ(job.prn->planeLineBytes, 8 * ((width + 31) / 32));
        job.Page();
        long printed = 0;
        for (int l = 0; l < 20; ++l) {
            std::vector<uint8_t> line = se1test::FixtureLine(width, l);
            ASSERT_EQ(job.Line(line), 0);
            EXPECT_EQ(job.prn->planeCount, c.planesAfter) << c.mode;
            for (int p = 0; p < c.planesAfter; ++p)
                for (int x = 0; x < job.Plb() * 4; ++x) {
                    const int code = job.Code(p, x);
                    ASSERT_TRUE(x < width || code == 0) << "code past the line, mode " << c.mode;
                    // Two droplet sizes only.
                    ASSERT_TRUE((c.mode != 38 && c.mode != 44) || code < 3) << c.mode;
                    printed += code != 0;
                }
        }
        // Blank planes would pass the code checks above, so some dots must have been printed.
        EXPECT_GT(printed, 0) << c.mode;
        EXPECT_EQ(job.h->pageLine, 20);
        job.EndPage();
        EXPECT_EQ(job.Close(), 0);
        EXPECT_EQ(job.h->pBlackLuts[0], nullptr) << c.mode;
        EXPECT_EQ(job.h->pTILLuts[0], nullptr) << c.mode;
    }
}

TEST(Se2VdsRoutines, WhiteLinesPrintNothingAndAdvanceTheRows) {
    for (const VdsCase& c : kVds) {
        Job job(c.mode, 50, c.planes, 1, c.xdpi, c.ydpi);
        job.prn->colorMode = c.colorMode;
        ASSERT_EQ(job.Open(), 0);
        job.Page();
        std::vector<uint8_t> white = FlatLine(50, 0, 0, 0, 0);
        for (int l = 0; l < 3; ++l) {
            job.Line(white);
            for (uint8_t b : job.Planes()) ASSERT_EQ(b, 0) << c.mode;
        }
        // White lines still use up a matrix row, so the lines after them keep their place in the
        // pattern.
        EXPECT_EQ(job.h->pageLine, 3) << c.mode;
    }
}

// The cumulative rule prints large droplets where the threshold is at most the large entry, and
// so on down: over the whole matrix the droplet mix follows the tables at the level.
TEST(Se2VdsRoutines, CumulativeDropletMix) {
    const int width = 257;
    Job job(42, width, 4);
    ASSERT_EQ(job.Open(), 0);
    job.Page();
    // Byte 200 becomes level 3211, the index into the droplet tables below.
    const int byte = 200, level = byte * 4095 / 255;
    std::vector<uint8_t> line = FlatLine(width, byte, 0, 0, 0);
    long counts[4] = {0, 0, 0, 0};
    // 257 lines of 257 dots meet each matrix position once, so the counts are shares of the whole
    // matrix.
    for (int l = 0; l < 257; ++l) {
        job.Line(line);
        for (int x = 0; x < width; ++x) ++counts[job.Code(0, x)];
    }
    const double n = 257.0 * 257.0;
    const int vS = job.h->pDotLuts[0][level], vM = job.h->pDotLuts[1][level], vL = job.h->pDotLuts[2][level];
    // An entry v reaches the thresholds 0 to v, hence (v + 1) / 4096: 2047 gives one half. An
    // entry of 0 prints nothing and is not counted as 1 / 4096.
    auto share = [](int v) { return v ? (v + 1) / 4096.0 : 0.0; };
    const double atLeastLarge = share(vL);
    // The droplet ranges overlap from threshold 0 up, so the share of medium or larger is the
    // greater of the two and not their sum. The share of all droplets adds the small entry in the
    // same way.
    const double atLeastMedium = std::max(share(vL), share(vM));
    const double any = std::max(atLeastMedium, share(vS));
    EXPECT_NEAR(counts[3] / n, atLeastLarge, 0.01);
    EXPECT_NEAR((counts[3] + counts[2]) / n, atLeastMedium, 0.01);
    EXPECT_NEAR((counts[3] + counts[2] + counts[1]) / n, any, 0.01);
}

TEST(Se2VdsRoutines, LogNamesBySuffixFamily) {
    struct Case {
        int mode, planes;
        const char* first;
        const char* second;
    };
    // Modes 37 and 38 log "init" and "exit", the others "open" and "close"; the two texts of a row
    // come from different phases.
    const Case cases[] = {
        {35, 6, "EpsonPro10600VDS_CMYKcm: open page", "EpsonPro10600VDS_CMYKcm: close job"},
        {37, 7, "EpsonVDS_CMYKcmk: init page", "EpsonVDS_CMYKcmk: exit job"},
        {38, 7, "EpsonVDS_CMYKcmk2x1: exit page", "EpsonVDS_CMYKcmk2x1: init job"},
        {43, 8, "EpsonVDS_CMYKcmkk: InitDotLutN", "EpsonVDS_CMYKcmkk: close page"},
        {36, 7, "EpsonProxx600VDS_CMYKcmk: InitDotLutN", "EpsonProxx600VDS_CMYKcmk: open page"},
    };
    for (const Case& c : cases) {
        se1test::LogLines().clear();
        {
            Job job(c.mode, 16, c.planes);
            job.Open();
            job.Page();
            job.EndPage();
            job.Close();
        }
        EXPECT_TRUE(se1test::Logged(c.first)) << c.first;
        EXPECT_TRUE(se1test::Logged(c.second)) << c.second;
    }
}

// The photo printer's screen at 1440 x 1440 keeps the linearization as it is.
TEST(Se2R2400, KeepsTheBankAt1440) {
    se1test::LogLines().clear();
    Job job(44, 64, 4, 1, 1440, 1440);
    // Copies all 26 tables of 256 entries before Open, the step that could change them.
    std::vector<uint16_t> before(&job.h->lutBank[0][0], &job.h->lutBank[0][0] + 26 * 256);
    ASSERT_EQ(job.Open(), 0);
    EXPECT_EQ(0, std::memcmp(before.data(), &job.h->lutBank[0][0], before.size() * 2));
    EXPECT_TRUE(se1test::Logged("EpsonR2400_1440x1440_VDS_CMYKcmkk: we found a lin KLN"));
    EXPECT_TRUE(se1test::Logged("InitDotLut2: ptDotLut1440x1440Light"));
}

TEST(Se2R2400, At720ABlackTableThatFallsBackIsLeftAlone) {
    se1test::LogLines().clear();
    Job job(44, 64, 4, 1, 1440, 720);
    job.h->lutBank[25][250] = 0;  // rises, then returns to 0
    // Taken after the edit to table 25 and before Open; the 512 bytes compared below are its 256
    // two-byte entries.
    std::vector<uint16_t> before(&job.h->lutBank[17][0], &job.h->lutBank[17][0] + 256);
    ASSERT_EQ(job.Open(), 0);
    EXPECT_TRUE(se1test::Logged("we found a lin KLN"));
    EXPECT_EQ(0, std::memcmp(before.data(), job.h->lutBank[17], 512));
}

// At 720 down the light-light black is moved into the light black. Many black bytes mapping to
// one light-black entry used to raise it past the 12-bit scale.
TEST(Se2R2400, LightBlackAdjustmentStaysOnTheScale) {
    for (bool plateau : {false, true}) {
        se1test::LogLines().clear();
        Job job(44, 64, 4, 1, 1440, 720, 120);
        // Bytes 1 to 199 all map to 1500, the many-to-one case; from 200 on the table rises again,
        // from 3211 to 4095.
        if (plateau)
            for (int k = 1; k < 256; ++k)
                job.h->lutBank[25][k] = static_cast<uint16_t>(k < 200 ? 1500 : k * 4095 / 255);
        ASSERT_EQ(job.Open(), 0);
        EXPECT_TRUE(se1test::Logged("adjust light light Black"));
        EXPECT_EQ(job.h->lutBank[17][255], 0);
        // This table is indexed by a 12-bit level, so all 4096 entries are checked and not just
        // those the bank's bytes lead to.
        for (int i = 0; i < 4096; ++i) ASSERT_LE(job.h->pBlackLuts[1][i], 4095);
        job.Page();
        for (int l = 0; l < 4; ++l) {
            std::vector<uint8_t> line = se1test::FixtureLine(64, l);
            ASSERT_EQ(job.Line(line), 0);
        }
    }
}

TEST(Se2R2400, LowLimitsKeepLevelsOnTheScale) {
    for (int percent : {1, 10, 50}) {
        Job job(44, 40, 4, 1, 1440, 1440, percent);
        ASSERT_EQ(job.Open(), 0);
        job.Page();
        // Full ink in all four channels lies far above these limits, so the cut is at its
        // strongest. Levels index 4096-entry droplet tables, so they must stay within 0 to 4095.
        std::vector<uint8_t> full = FlatLine(40, 255, 255, 255, 255);
        EXPECT_EQ(job.Line(full), 0);
    }
}

}  // namespace
