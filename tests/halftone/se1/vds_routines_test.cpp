#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "halftone/se1/se2_nodes.h"
#include "halftone/se1/vds_nodes.h"
#include "se1_job_fixture.h"

namespace {

using se1test::FlatLine;
using se1test::Job;

struct ModeCase {
    int mode, planes, xdpi, ydpi;
    int planesAfter;
    bool blankKeepsDirection;  // modes that skip lines without ink
    int maxCode;               // by plane: 3, or 2 for two-size inks (-1: per plane below)
    const char* name;
};
const ModeCase kModes[] = {
    {14, 4, 720, 720, 4, true, 3, "SuperEnhVDSCMYKcm1x1"},
    {14, 6, 720, 720, 6, true, 3, "SuperEnhVDSCMYKcm1x1"},
    {15, 6, 1440, 720, 6, true, -1, "SuperEnhVDSCMYKcm2x1"},
    {16, 4, 720, 720, 7, false, 3, "SuperEnhVDSCMYKcmk1x1"},
    {17, 4, 1440, 720, 7, false, 2, "SuperEnhVDSCMYKcmk2x1"},
    {18, 4, 720, 720, 4, false, 3, "Pro4000_VDS_CMYK"},
    {19, 4, 720, 720, 8, true, 3, "SuperEnhVDSCMYKcmkk1x1"},
    {19, 4, 1440, 720, 8, true, 3, "SuperEnhVDSCMYKcmkk1x1"},
    {20, 8, 1440, 720, 8, true, 3, "SuperEnhVDSCMYKcmkk2x1"},
    {21, 8, 1440, 1440, 8, false, 2, "SuperEnhVDSCMYKcmkk1x1L2"},
    {23, 8, 1440, 1440, 8, false, 2, "R2400SuperEnhVDSCMYKcmkk1x1"},
    {23, 8, 1440, 720, 8, false, 2, "R2400SuperEnhVDSCMYKcmkk2x1"},
};

int MaxCode(const ModeCase& c, int plane) {
    if (c.maxCode >= 0) return c.maxCode;
    return plane == 0 || plane == 3 || plane == 4 ? 2 : 3;  // mode 15
}

TEST(VdsRoutines, OpenPlanesAndLogs) {
    for (const ModeCase& c : kModes) {
        se1test::LogLines().clear();
        {
            Job job(c.mode, 70, c.planes, 1, c.xdpi, c.ydpi);
            ASSERT_EQ(job.Open(), 0) << c.mode;
            EXPECT_EQ(job.prn->planeCount, c.planesAfter) << c.mode;
            EXPECT_EQ(job.h->bitsPerDot, 2);
            EXPECT_EQ(job.prn->planeLineBytes, 24);
            job.Page();
            job.EndPage();
            job.Close();
        }
        for (const char* suffix : {": init job", ": init page", ": exit page", ": exit job"})
            EXPECT_TRUE(se1test::Logged(std::string(c.name) + suffix)) << c.name << suffix;
        if (c.mode == 23 && c.ydpi == 720) {
            EXPECT_FALSE(se1test::Logged("R2400SuperEnhVDSCMYKcmkk1x1"));
        }
    }
}

// The photo printer's job builds the table set of its resolution: at 1440 x 720 the 2x1
// routine's (black split B, the 720 curves, the 1440 x 720 light droplets), else the 1x1 set; the
// first and third total-ink curves are rescaled to their divisor range.
TEST(VdsRoutines, R2400TablesFollowTheResolution) {
    struct Case {
        int ydpi;
        const tagPOINT (*black)[10];
        const tagPOINT (*curves)[4];
        const tagPOINT (*droplets)[10];
        const int* dropletCounts;
        const char* curvesLog;
        const char* dropletsLog;
    };
    const Case cases[] = {
        {1440, se1::ptR2400BlackSplitA, se1::ptLinCurveR24001440x1440SE, se1::ptDotLut1440x1440,
         se1::kPtDotLut1440x1440Counts, "InitLinCurveR2400: ptLinCurveR24001440x1440SE",
         "InitDotLut2: ptDotLut1440x1440"},
        {720, se1::ptR2400BlackSplitB, se1::ptLinCurveR24001440x720SE, se1::ptDotLut1440x720Light,
         se1::kPtDotLut1440x720LightCounts, "InitLinCurveR2400: ptLinCurveR24001440x720SE",
         "InitDotLut2: ptDotLut1440x720Light"},
    };
    const int fiveNodes[2] = {5, 5};
    auto same = [](const uint16_t* a, const uint16_t* b) {
        return a && b && std::memcmp(a, b, 4096 * sizeof(uint16_t)) == 0;
    };
    for (const Case& c : cases) {
        se1test::LogLines().clear();
        Job job(23, 70, 8, 1, 1440, c.ydpi);
        ASSERT_EQ(job.Open(), 0);
        EXPECT_TRUE(se1test::Logged(c.curvesLog)) << c.ydpi;
        EXPECT_TRUE(se1test::Logged(c.dropletsLog)) << c.ydpi;
        CHalftone ref(job.prn.get());
        ref.InitBlackLut(c.black, fiveNodes);
        ref.InitLinCurveR2400(c.curves);
        ref.InitDotLut2(c.droplets, c.dropletCounts);
        ref.InitTILLut(se1::ptTILCurve, se1::kPtTILCurveCounts);
        for (int t = 0; t < 2; ++t) {
            EXPECT_TRUE(same(job.h->pBlackLuts[t], ref.pBlackLuts[t])) << c.ydpi << " black " << t;
            EXPECT_TRUE(same(job.h->pDotLuts2[t], ref.pDotLuts2[t])) << c.ydpi << " droplets " << t;
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_TRUE(same(job.h->pInkCurves[i], ref.pInkCurves[i])) << c.ydpi << " curve " << i;
        ASSERT_TRUE(job.h->pTILLuts[0] && job.h->pTILLuts[1] && job.h->pTILLuts[2]);
        for (int i = 0; i < 4096; ++i) {
            ASSERT_EQ(job.h->pTILLuts[0][i], static_cast<int>(ref.pTILLuts[0][i] / 4095.0 * 5505 + 0.5)) << i;
            ASSERT_EQ(job.h->pTILLuts[1][i], ref.pTILLuts[1][i]) << i;
            ASSERT_EQ(job.h->pTILLuts[2][i], static_cast<int>(ref.pTILLuts[2][i] / 4095.0 * 5952 + 0.5)) << i;
        }
    }
}

TEST(VdsRoutines, RefusedSetUpIsLogged) {
    se1test::LogLines().clear();
    Job job(14, 70, 4);
    job.h->lutBank[2][17] = 4096;
    EXPECT_EQ(job.Open(), -3);
    EXPECT_TRUE(se1test::Logged("SuperEnhVDSCMYKcm1x1: InitHalfSE returns -3"));
}

// White prints nothing. Modes that skip lines without ink keep the direction, the draws and
// the rows; the others diffuse the blank line like any other.
TEST(VdsRoutines, BlankLines) {
    for (const ModeCase& c : kModes) {
        const int width = 45;
        Job job(c.mode, width, c.planes, 1, c.xdpi, c.ydpi);
        ASSERT_EQ(job.Open(), 0);
        job.Page();
        std::vector<uint8_t> ink = se1test::FixtureLine(width, 5), white = FlatLine(width, 0, 0, 0, 0);
        // Paper white at the start of a page prints nothing in any mode; after ink, the modes that
        // diffuse blank lines may still print the error carried down.
        job.Line(white);
        job.Line(white);
        for (uint8_t b : job.Planes()) ASSERT_EQ(b, 0) << c.mode;
        job.Line(ink);
        const int direction = job.h->lineDirection;
        const uint16_t index = job.h->randomIndex;
        const size_t rowBytes = c.mode == 23 ? static_cast<size_t>((width + 31) / 32) * 512 * 4
                                             : static_cast<size_t>(job.Plb()) * job.prn->planeCount * 48;
        std::vector<uint8_t> rows(job.h->pErrorRows.get(), job.h->pErrorRows.get() + rowBytes);
        job.Line(white);
        if (c.blankKeepsDirection) {
            for (uint8_t b : job.Planes()) ASSERT_EQ(b, 0) << c.mode;
            EXPECT_EQ(job.h->lineDirection, direction) << c.mode;
            EXPECT_EQ(job.h->randomIndex, index) << c.mode;
            if (c.mode >= 19) {  // eight inks: the rows stay as they were
                EXPECT_EQ(0, std::memcmp(rows.data(), job.h->pErrorRows.get(), rowBytes)) << c.mode;
            } else {  // four and six inks: a line without ink clears every plane's rows
                for (size_t i = 0; i < rowBytes; ++i) ASSERT_EQ(job.h->pErrorRows[i], 0) << c.mode;
            }
        } else {
            EXPECT_NE(job.h->lineDirection, direction) << c.mode;
            EXPECT_NE(job.h->randomIndex, index) << c.mode;
        }
    }
}

// Only the droplet sizes an ink has appear, on the line's dots, and every mode prints the tints.
TEST(VdsRoutines, CodesAndCoverage) {
    for (const ModeCase& c : kModes) {
        for (int hFactor : {1, 2, 3}) {
            const int width = 61;
            Job job(c.mode, width, c.planes, hFactor, c.xdpi, c.ydpi, 280);
            ASSERT_EQ(job.Open(), 0);
            long printed = 0;
            for (int page = 0; page < 2; ++page) {
                job.Page();
                for (int l = 0; l < 12; ++l) {
                    std::vector<uint8_t> line = se1test::FixtureLine(width / hFactor, l);
                    ASSERT_EQ(job.Line(line), 0);
                    for (int p = 0; p < c.planesAfter; ++p)
                        for (int x = 0; x < job.Plb() * 4; ++x) {
                            const int code = job.Code(p, x);
                            ASSERT_LE(code, MaxCode(c, p)) << "mode " << c.mode << " plane " << p;
                            printed += code != 0;
                        }
                }
                job.EndPage();
            }
            EXPECT_GT(printed, 0) << c.mode;
        }
    }
}

// A single ink at full level with no limit: every dot of the line is a large droplet.
TEST(VdsRoutines, FullLevelIsAllLargeDroplets) {
    for (int mode : {14, 16, 18}) {
        const int width = 50;
        Job job(mode, width, mode == 16 ? 7 : 4);
        ASSERT_EQ(job.Open(), 0);
        job.Page();
        for (int l = 0; l < 4; ++l) {
            std::vector<uint8_t> line = FlatLine(width, 0, 0, 255, 0);
            job.Line(line);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(job.Code(2, x), 3) << "mode " << mode << " line " << l << " x " << x;
        }
    }
}

// A flat tint prints each droplet size in proportion to the size's share of the level, wherever
// the shares fit on the dots (larger sizes win a shared dot).
TEST(VdsRoutines, DropletMixFollowsTheShares) {
    struct Case {
        int mode, planes;
    };
    const Case cases[] = {{14, 4}, {18, 4}, {17, 7}, {20, 8}, {15, 6}};
    for (const Case& c : cases) {
        int tested = 0;
        for (int byte = 10; byte < 256; byte += 20) {
            const int width = 400, lines = 200;
            Job job(c.mode, width, c.planes, 1, c.mode == 17 || c.mode == 15 ? 1440 : 720, 720);
            ASSERT_EQ(job.Open(), 0);
            const int level = job.h->lutBank[c.planes == 4 ? 1 : 23][byte];
            const bool two = c.mode == 17;  // magenta prints three sizes in mode 15
            const uint16_t* t[3] = {two ? job.h->pDotLuts2[0] : job.h->pDotLuts[0],
                                    two ? job.h->pDotLuts2[1] : job.h->pDotLuts[1],
                                    two ? nullptr : job.h->pDotLuts[2]};
            const int shares[3] = {t[0][level], t[1][level], t[2] ? t[2][level] : 0};
            // Near a full sum the sizes collide on dots and the losers' error is partly dropped.
            if (shares[0] + shares[1] + shares[2] > 3600) continue;
            ++tested;
            job.Page();
            std::vector<uint8_t> line =
                FlatLine(width, 0, static_cast<uint8_t>(byte), 0, 0);  // magenta: plane 1
            long counts[4] = {0, 0, 0, 0};
            for (int l = 0; l < lines; ++l) {
                job.Line(line);
                for (int x = 0; x < width; ++x) ++counts[job.Code(1, x)];
            }
            const double n = static_cast<double>(width) * lines;
            for (int size = 0; size < 3; ++size)
                // A middle dot whose value is 0 or below drops its error: up to about 1.1 points.
                EXPECT_NEAR(counts[size + 1] / n, shares[size] / 4095.0, 0.015)
                    << "mode " << c.mode << " byte " << byte << " size " << size + 1;
        }
        EXPECT_GE(tested, 3) << c.mode;
    }
}

// Six inks with cyan and yellow only: planes 0 to 4 run (M and K from clean rows), plane 5 does not.
TEST(VdsRoutines, PlanesWithoutInkStartClean) {
    const int width = 40;
    Job job(14, width, 6);
    ASSERT_EQ(job.Open(), 0);
    job.Page();
    std::vector<uint8_t> all = FlatLine(width, 90, 90, 90, 90), cy = FlatLine(width, 90, 0, 90, 0);
    job.Line(all);
    job.Line(cy);
    const int w8 = 40;
    const int32_t* rows = reinterpret_cast<const int32_t*>(job.h->pErrorRows.get());
    auto rowsZero = [&](int p) {
        for (int i = 0; i < 3 * w8; ++i)
            if (rows[3 * p * w8 + i] != 0) return false;
        return true;
    };
    for (int p : {1, 3, 5}) EXPECT_TRUE(rowsZero(p)) << p;
    for (int p : {0, 2, 4}) EXPECT_FALSE(rowsZero(p)) << p;
}

// Lines of exactly width / hFactor pixels, odd widths, low limits: nothing read past the line.
TEST(VdsRoutines, UnpaddedLinesAndLimits) {
    for (const ModeCase& c : kModes) {
        for (int width : {1, 9, 30}) {
            for (int percent : {1, 60, 400}) {
                Job job(c.mode, width, c.planes, width >= 9 ? 3 : 1, c.xdpi, c.ydpi, percent);
                ASSERT_EQ(job.Open(), 0);
                job.Page();
                for (int l = 0; l < 3; ++l) {
                    std::vector<uint8_t> full =
                        FlatLine(width / job.prn->horizontalFactor, 255, 255, 255, 255);
                    ASSERT_EQ(job.Line(full), 0);
                    std::vector<uint8_t> mixed = se1test::FixtureLine(width / job.prn->horizontalFactor, l);
                    ASSERT_EQ(job.Line(mixed), 0);
                }
            }
        }
    }
}

// Pinned output of the fixture image with the fixed seed, per row of kModes: any change in the
// draw order, the weights, the droplet or curve tables or the conversions shows here.
TEST(VdsRoutines, FixtureOutputIsPinned) {
    const uint64_t pins[] = {
        0x432b3241dff8d3d5ull, 0x9cc9bfd352b358abull, 0xbed2f894e22f2192ull, 0xaff505565250b347ull,
        0x5d8832ab4007125full, 0x48f6a1a0b88e688eull, 0x2ef6bc7f7b66abcaull, 0x34b8b3fff43d0f4dull,
        0xa5bf4497a4ea5b3dull, 0x5b859527253c7d02ull, 0xd1bf6d29a35033c4ull, 0xbf9aabf71ff336edull,
    };
    static_assert(sizeof(pins) / sizeof(pins[0]) == sizeof(kModes) / sizeof(kModes[0]));
    for (size_t i = 0; i < sizeof(pins) / sizeof(pins[0]); ++i) {
        const ModeCase& c = kModes[i];
        Job job(c.mode, 61, c.planes, 1, c.xdpi, c.ydpi, 250);
        ASSERT_EQ(job.Open(), 0);
        std::vector<uint64_t> pages;
        for (int page = 0; page < 2; ++page) {
            uint64_t pageHash = 1469598103934665603ull;
            job.Page();
            for (int l = 0; l < 9; ++l) {
                std::vector<uint8_t> line = se1test::FixtureLine(61, l);
                job.Line(line);
                pageHash = se1test::Fnv(job.Planes(), pageHash);
            }
            job.EndPage();
            pages.push_back(pageHash);
        }
        EXPECT_EQ(pages[0], pages[1]) << "pages differ, mode " << c.mode;
        EXPECT_EQ(pages[0], pins[i]) << "mode " << c.mode << " " << c.xdpi << "x" << c.ydpi << std::hex
                                     << " 0x" << pages[0];
    }
}

}  // namespace
