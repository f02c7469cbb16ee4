#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "halftone/se1/se1_levels.h"
#include "halftone/se1/se1_random.h"
#include "se1_job_fixture.h"

namespace {

using se1test::FlatLine;
using se1test::Job;

TEST(InitHalfSE, TotalInkLimitAndPlaneLineBytes) {
    struct Case {
        int percent, limit;
    };
    const Case limits[] = {{400, 16380}, {100, 4095}, {50, 2047}, {0, 0}, {-20, 0}, {1000000, 16380}};
    for (const Case& c : limits) {
        Job job(2, 100, 4, 1, 720, 720, c.percent);
        ASSERT_EQ(job.Open(), 0);
        EXPECT_EQ(job.h->totalInkLimit, c.limit) << c.percent;
    }
    struct Width {
        int width, bitsPerDot, plb;
    };
    const Width widths[] = {{1, 1, 4}, {1, 2, 8}, {32, 1, 4}, {33, 1, 8}, {1001, 1, 128}, {64, 2, 16}};
    for (const Width& w : widths) {
        Job job(2, w.width, 4);
        job.h->bitsPerDot = w.bitsPerDot;
        ASSERT_EQ(job.h->InitHalfSE(job.prn.get()), 0);
        EXPECT_EQ(job.prn->planeLineBytes, w.plb) << w.width;
        ASSERT_NE(job.prn->pPlanes, nullptr);
        for (int i = 0; i < w.plb * 4; ++i) ASSERT_EQ(job.prn->pPlanes[i], 0);
        EXPECT_EQ(job.h->randomIndex, 0);
        EXPECT_EQ(job.h->lineDirection, 0);
    }
}

TEST(InitHalfSE, RefusesTableValuesAboveTheScale) {
    struct Case {
        int mode, inks, table;
        uint16_t value;
        int result;
    };
    const Case cases[] = {
        {2, 4, 3, 4096, -3},  {2, 4, 0, 4095, 0},   {2, 4, 14, 4096, 0},  // table 14: not a four-ink table
        {4, 6, 14, 4096, -3}, {4, 6, 1, 4096, 0},   {4, 6, 22, 5000, -3}, {5, 7, 17, 4096, -3},
        {5, 7, 3, 4096, 0},   {5, 7, 25, 4096, -3}, {6, 8, 25, 65535, 0}, {6, 8, 17, 9000, 0},
    };
    for (const Case& c : cases) {
        Job job(c.mode, 64, c.inks);
        job.h->lutBank[c.table][200] = c.value;
        EXPECT_EQ(job.Open(), c.result) << "mode " << c.mode << " table " << c.table;
        if (c.inks == 8) {
            // Not refused: held to the scale, so that no level indexes past a 4096-entry table.
            EXPECT_EQ(job.h->lutBank[c.table][200], 4095);
            std::vector<uint8_t> line = FlatLine(64, 200, 200, 200, 200);
            job.Page();
            EXPECT_EQ(job.Line(line), 0);
        }
    }
}

// Every bank table against each ink count's list: a value above the scale refuses the job only
// in a table that the ink set reads; eight inks are never refused.
TEST(InitHalfSE, TablesTestedByInkCount) {
    struct Set {
        int mode, inks;
        std::vector<int> tested;
    };
    const Set sets[] = {{2, 4, {0, 1, 2, 3}},
                        {4, 6, {22, 23, 2, 3, 14, 15}},
                        {5, 7, {22, 23, 2, 25, 14, 15, 17}},
                        {6, 8, {}}};
    for (const Set& set : sets)
        for (int table = 0; table < 26; ++table) {
            Job job(set.mode, 64, set.inks);
            job.h->lutBank[table][255] = 4096;
            const bool tested = std::find(set.tested.begin(), set.tested.end(), table) != set.tested.end();
            EXPECT_EQ(job.Open(), tested ? -3 : 0) << set.inks << " inks, table " << table;
        }
}

TEST(InitHalfSE, RandomTableIsTheSameForEveryJob) {
    Job a(2, 16, 4), b(2, 16, 4);
    ASSERT_EQ(a.Open(), 0);
    ASSERT_EQ(b.Open(), 0);
    ASSERT_EQ(0, std::memcmp(a.h->pRandomTable.get(), b.h->pRandomTable.get(), 65536));
    for (int i = 0; i < 65536; ++i) ASSERT_LE(a.h->pRandomTable[i], 8);
#ifdef __GLIBC__
    // The sequence of the C library generator after srand(1).
    std::srand(1);
    for (int i = 0; i < 65536; ++i) ASSERT_EQ(a.h->pRandomTable[i], std::rand() % 9) << i;
#endif
}

TEST(Se1Random, FollowsTheCLibrarySequenceForOtherSeeds) {
#ifdef __GLIBC__
    for (unsigned seed : {0u, 2u, 12345u, 0x80000001u}) {
        se1::Se1Random rng(seed);
        std::srand(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng.Next(), std::rand()) << seed;
    }
#else
    GTEST_SKIP() << "reference sequence is the GNU C library's";
#endif
}

struct ModeCase {
    int mode;
    int inks;  // planes written
    int planeCountFromBackEnd;
};
const ModeCase kModes[] = {{1, 4, 4}, {2, 4, 4}, {3, 6, 4}, {4, 6, 6}, {5, 7, 4}, {6, 8, 4}};

TEST(Se1Routines, PlaneCountAndPhaseResults) {
    for (const ModeCase& c : kModes) {
        Job job(c.mode, 50, c.planeCountFromBackEnd);
        ASSERT_EQ(job.Open(), 0) << c.mode;
        EXPECT_EQ(job.prn->planeCount, c.inks) << c.mode;
        EXPECT_EQ(job.prn->planeLineBytes, 8);
        EXPECT_EQ(job.Page(), 0);
        std::vector<uint8_t> line = FlatLine(50, 10, 20, 30, 40);
        EXPECT_EQ(job.Line(line), 0);
        EXPECT_EQ(job.EndPage(), 0);
        EXPECT_EQ(job.Close(), 0);
    }
    se1test::LogLines().clear();
    {
        Job job(2, 8, 4);
        job.Open();
        job.Page();
        job.EndPage();
        job.Close();
    }
    for (const char* text : {"SuperEnhCMYK2x1: init job", "SuperEnhCMYK2x1: init page",
                             "SuperEnhCMYK2x1: exit page", "SuperEnhCMYK2x1: exit job"})
        EXPECT_TRUE(se1test::Logged(text)) << text;
}

// Paper white prints nothing and full ink prints every dot of the line and nothing past it,
// for widths that are not multiples of 8 or 32.
TEST(Se1Routines, WhiteAndFullInk) {
    for (const ModeCase& c : kModes) {
        for (int width : {1, 7, 37, 64}) {
            Job job(c.mode, width, c.planeCountFromBackEnd);
            ASSERT_EQ(job.Open(), 0);
            job.Page();
            for (int l = 0; l < 4; ++l) {
                std::vector<uint8_t> white = FlatLine(width, 0, 0, 0, 0);
                job.Line(white);
                for (uint8_t b : job.Planes()) ASSERT_EQ(b, 0) << c.mode;
            }
            for (int l = 0; l < 4; ++l) {
                std::vector<uint8_t> full = FlatLine(width, 255, 255, 255, 255);
                job.Line(full);
                for (int p = 0; p < c.inks; ++p) {
                    // The eight-ink split prints the second black only in the mid tones.
                    if (c.mode == 6 && (p == 3 || p == 6)) continue;
                    for (int x = 0; x < job.Plb() * 8; ++x)
                        ASSERT_EQ(job.Dot(p, x), x < width)
                            << "mode " << c.mode << " w " << width << " p " << p << " x " << x;
                }
            }
        }
    }
}

// A flat tint prints the density its level asks for.
TEST(Se1Routines, FlatTintDensity) {
    const int width = 400, lines = 200;
    const uint8_t tints[][4] = {{16, 60, 128, 200}, {230, 100, 40, 8}};
    for (const ModeCase& c : kModes) {
        for (const auto& tint : tints) {
            Job job(c.mode, width, c.planeCountFromBackEnd);
            ASSERT_EQ(job.Open(), 0);
            job.Page();
            std::vector<uint8_t> line = FlatLine(width, tint[0], tint[1], tint[2], tint[3]);
            // The levels the routine asks for, from its own tables.
            std::vector<int16_t> levels(8 * 2, 0);
            se1::LevelInput in{line.data(), 1, &job.h->lutBank[0][0], job.h->totalInkLimit, {}};
            switch (c.inks) {
                case 4:
                    se1::LevelsCMYK(in, 1, levels.data());
                    break;
                case 6:
                    se1::LevelsCMYKcm(in, 1, levels.data());
                    break;
                case 7:
                    se1::LevelsCMYKcmk(in, 1, levels.data());
                    break;
                default: {
                    const uint16_t* split[2] = {job.h->pBlackLuts[0], job.h->pBlackLuts[1]};
                    se1::LevelsCMYKcmkk(in, split, 1, levels.data());
                }
            }
            std::vector<long> dots(c.inks, 0);
            for (int l = 0; l < lines; ++l) {
                job.Line(line);
                for (int p = 0; p < c.inks; ++p)
                    for (int x = 0; x < width; ++x) dots[p] += job.Dot(p, x);
            }
            // The 2x1 weights move two thirds of the error forward, and a position whose value
            // leaves 1..4094 drops its error: that costs up to 1.4 points of density there.
            const double tolerance = c.mode == 1 || c.mode == 3 ? 0.01 : 0.015;
            for (int p = 0; p < c.inks; ++p) {
                const double density = static_cast<double>(dots[p]) / (width * lines);
                EXPECT_NEAR(density, levels[p] / 4095.0, tolerance) << "mode " << c.mode << " plane " << p;
            }
        }
    }
}

// An empty line clears the first lineWidth entries of the error rows and leaves the direction
// and the random index as they were: the next line runs as it would have run in its place.
TEST(Se1Routines, EmptyLineKeepsDirectionAndDraws) {
    for (const ModeCase& c : kModes) {
        const int width = 45;
        Job with(c.mode, width, c.planeCountFromBackEnd), without(c.mode, width, c.planeCountFromBackEnd);
        ASSERT_EQ(with.Open(), 0);
        ASSERT_EQ(without.Open(), 0);
        with.Page();
        without.Page();
        std::vector<uint8_t> a = se1test::FixtureLine(width, 3), b = se1test::FixtureLine(width, 6);
        std::vector<uint8_t> white = FlatLine(width, 0, 0, 0, 0);
        with.Line(a);
        without.Line(a);
        const int direction = with.h->lineDirection;
        const uint16_t index = with.h->randomIndex;
        with.Line(white);
        EXPECT_EQ(with.h->lineDirection, direction);
        EXPECT_EQ(with.h->randomIndex, index);
        for (uint8_t byte : with.Planes()) EXPECT_EQ(byte, 0);
        const int w8 = (width + 7) / 8 * 8;
        int32_t* rows = reinterpret_cast<int32_t*>(without.h->pErrorRows.get());
        for (int i = 0; i < without.prn->planeCount; ++i)
            std::memset(rows + i * w8, 0, sizeof(int32_t) * width);
        with.Line(b);
        without.Line(b);
        EXPECT_EQ(with.Planes(), without.Planes()) << c.mode;
    }
}

// Every page starts left to right at random index 0 with clean rows: two pages of the same
// input give the same dots.
TEST(Se1Routines, PagesRepeat) {
    for (const ModeCase& c : kModes) {
        Job job(c.mode, 33, c.planeCountFromBackEnd);
        ASSERT_EQ(job.Open(), 0);
        std::vector<uint64_t> hashes[2];
        for (int page = 0; page < 2; ++page) {
            job.Page();
            EXPECT_EQ(job.h->lineDirection, 0);
            for (int l = 0; l < 6; ++l) {
                std::vector<uint8_t> line = se1test::FixtureLine(33, l);
                job.Line(line);
                hashes[page].push_back(se1test::Fnv(job.Planes()));
            }
            job.EndPage();
        }
        EXPECT_EQ(hashes[0], hashes[1]) << c.mode;
    }
}

// The total-ink cut never takes a level below 0: a full pixel at 50 % used to give C = -215.
TEST(Se1Routines, InkLimitKeepsLevelsOnTheScale) {
    for (const ModeCase& c : kModes) {
        for (int percent : {1, 50, 75, 101, 250}) {
            Job job(c.mode, 40, c.planeCountFromBackEnd, 1, 720, 720, percent);
            ASSERT_EQ(job.Open(), 0);
            job.Page();
            for (int l = 0; l < 3; ++l) {
                std::vector<uint8_t> full = FlatLine(40, 255, 255, 255, 255);
                EXPECT_EQ(job.Line(full), 0);
                std::vector<uint8_t> mixed = se1test::FixtureLine(40, l);
                EXPECT_EQ(job.Line(mixed), 0);
            }
        }
    }
}

// Line widths that are not a multiple of hFactor or 8, right-to-left lines included: reads
// stay inside the host's line (the line vectors are exactly width / hFactor pixels).
TEST(Se1Routines, UnpaddedLinesAndPixelRepeats) {
    for (const ModeCase& c : kModes) {
        for (int hFactor : {1, 2, 3, 5}) {
            for (int width : {1, 5, 13, 31, 66}) {
                if (width < hFactor) continue;
                Job job(c.mode, width, c.planeCountFromBackEnd, hFactor);
                ASSERT_EQ(job.Open(), 0);
                job.Page();
                for (int l = 0; l < 4; ++l) {
                    std::vector<uint8_t> line = se1test::FixtureLine(width / hFactor, l + 2);
                    EXPECT_EQ(job.Line(line), 0);
                    for (int p = 0; p < c.inks; ++p)
                        for (int x = width; x < job.Plb() * 8; ++x)
                            ASSERT_FALSE(job.Dot(p, x)) << "dot past the line, mode " << c.mode;
                }
            }
        }
    }
}

TEST(Se1Routines, PixelRepeatCoversNeighbouringDots) {
    // hFactor 2: a full black pixel between white ones prints its two dots on both directions.
    Job job(2, 16, 4, 2);
    ASSERT_EQ(job.Open(), 0);
    job.Page();
    for (int l = 0; l < 2; ++l) {
        std::vector<uint8_t> line = FlatLine(8, 0, 0, 0, 0);
        line[3 * 4 + 3] = 255;
        job.Line(line);
        for (int x = 0; x < 16; ++x) EXPECT_EQ(job.Dot(3, x), x == 6 || x == 7) << "line " << l << " x " << x;
    }
}

// Mode 83 of models 198 and 199 is the mode-1 routine: the same planes from the same lines; the
// mode's routine of other models is not this one.
TEST(Se1Routines, Mode83OfModels198And199IsTheModeOneRoutine) {
    for (int model : {198, 199}) {
        Job one(1, 61, 4, 1, 1440, 720), other(83, 61, 4, 1, 1440, 720);
        other.prn->modelID = model;
        ASSERT_EQ(one.Open(), 0);
        se1test::LogLines().clear();
        ASSERT_EQ(other.Open(), 0) << model;
        EXPECT_TRUE(se1test::Logged("SE1_CMYK: init job"));
        EXPECT_EQ(other.prn->planeLineBytes, one.prn->planeLineBytes);
        one.Page();
        other.Page();
        for (int l = 0; l < 6; ++l) {
            std::vector<uint8_t> line = se1test::FixtureLine(61, l);
            ASSERT_EQ(one.Line(line), 0);
            ASSERT_EQ(other.Line(line), 0);
            ASSERT_EQ(other.Planes(), one.Planes()) << "model " << model << " line " << l;
        }
    }
    // Other models run their own routine for the mode.
    se1test::LogLines().clear();
    Job elsewhere(83, 61, 4, 1, 1440, 720);
    elsewhere.prn->modelID = 148;
    ASSERT_EQ(elsewhere.Open(), 0);
    EXPECT_TRUE(se1test::Logged("EpsonSE1_CMYK: init job"));
}

// Pinned output of the fixture image with the fixed seed, per mode: any change in the draw
// order, the weights or the level passes shows here.
TEST(Se1Routines, FixtureOutputIsPinned) {
    struct Pin {
        int mode, planeCount;
        uint64_t hash;
    };
    const Pin pins[] = {
        {1, 4, 0xd677ed8110b1645full}, {2, 4, 0xfa23bfa49ec3e2e7ull}, {3, 4, 0x64b2c9f4533b444bull},
        {4, 6, 0x592a25095e49e2fbull}, {5, 4, 0x1ad3ca532bfc89d3ull}, {6, 4, 0x60b60203f55cfc33ull},
    };
    for (const Pin& pin : pins) {
        Job job(pin.mode, 61, pin.planeCount, 1, 720, 720, 250);
        ASSERT_EQ(job.Open(), 0);
        uint64_t hash = 1469598103934665603ull;
        for (int page = 0; page < 2; ++page) {
            job.Page();
            for (int l = 0; l < 9; ++l) {
                std::vector<uint8_t> line = se1test::FixtureLine(61, l);
                job.Line(line);
                hash = se1test::Fnv(job.Planes(), hash);
            }
            job.EndPage();
        }
        EXPECT_EQ(hash, pin.hash) << "mode " << pin.mode << std::hex << " hash 0x" << hash;
    }
}

}  // namespace
