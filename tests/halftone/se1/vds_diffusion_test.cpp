#include "halftone/se1/vds_diffusion.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "vds_reference.h"

namespace {

using se1::VdsGrid;
using se1::VdsStep;

TEST(VdsModulation, Fills) {
    std::vector<int16_t> m(4096 * 9, 7);
    se1::VdsFillModulation(m.data());
    EXPECT_EQ(m[80 * 9 + 0], -192);
    EXPECT_EQ(m[80 * 9 + 8], 192);
    EXPECT_EQ(m[4094 * 9 + 5], 48);
    EXPECT_EQ(m[79 * 9 + 0], 7);  // left as it was
    EXPECT_EQ(m[4095 * 9 + 0], 7);

    std::vector<int16_t> b(4096 * 9, 0);
    se1::VdsFillModulationBoost(b.data(), EnhRandCurve);
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(b[10 * 9 + j], EnhRandCurve[10 * 9 + j]);  // factor 1 for levels 1..127
        EXPECT_EQ(b[300 * 9 + j], 2 * EnhRandCurve[300 * 9 + j]);
        EXPECT_EQ(b[2000 * 9 + j], 9 * EnhRandCurve[2000 * 9 + j]);
        EXPECT_EQ(b[1500 * 9 + j], 0);  // the unmodulated gap
        EXPECT_EQ(b[0 * 9 + j], 0);
    }
    EXPECT_EQ(b[10 * 9 + 0], -10);
}

struct Rig {
    int planes, w8, hFactor, plb;
    std::vector<int16_t> levels;
    std::vector<std::vector<int32_t>> rows;  // 3 per plane
    std::vector<uint8_t> out;
    std::vector<se1::VdsPlane> config;
    Rig(int n, int width8, int h) : planes(n), w8(width8), hFactor(h), plb(8 * ((width8 + 31) / 32)) {
        levels.assign(static_cast<size_t>((w8 + h - 1) / h) * n, 0);
        rows.assign(3 * n, std::vector<int32_t>(w8, 0));
        out.assign(static_cast<size_t>(n) * plb, 0);
        config.resize(n);
    }
};

// The kernel's rig and the step-by-step form side by side: each plane's sizes on both, and lines
// of random levels through both that must agree.
struct ReferenceRig : Rig {
    std::vector<std::vector<int32_t>> refRows;
    std::vector<vdsref::Plane> refPlanes;
    ReferenceRig(int n, int width8, int h) : Rig(n, width8, h), refRows(rows), refPlanes(n) {}

    // Plane p's sizes, largest first: size k of n has the code n - k and the row 3p + n - 1 - k.
    void SetSizes(int p, std::initializer_list<const uint16_t*> shares) {
        const int n = static_cast<int>(shares.size());
        se1::VdsPlane& cfg = config[p];
        cfg.sizeCount = n;
        refPlanes[p].sizes.clear();
        int k = 0;
        for (const uint16_t* share : shares) {
            const int row = 3 * p + n - 1 - k;
            cfg.sizes[k] = {share, rows[row].data(), static_cast<uint8_t>(n - k)};
            refPlanes[p].sizes.push_back({share, &refRows[row], n - k});
            ++k;
        }
    }

    // Runs `lines` lines, alternating in direction from left to right, with fresh random levels.
    void ExpectSameLines(VdsStep step, VdsGrid grid, int first, int last, bool zeroLast,
                         const int16_t* modulation, const uint8_t* random, vdsref::State& st, uint16_t& index,
                         int lines, std::mt19937& gen) {
        for (int l = 0; l < lines; ++l) {
            for (int16_t& v : levels) {
                const int pick = static_cast<int>(gen() % 5);
                v = static_cast<int16_t>(pick == 0   ? 0
                                         : pick == 1 ? gen() % 150
                                         : pick == 2 ? 4095
                                                     : gen() % 4096);
            }
            const bool rtl = l % 2 == 1;
            std::fill(out.begin(), out.end(), 0);
            const se1::VdsLine line{levels.data(), planes,     w8,  hFactor, config.data(), first,
                                    last,          out.data(), plb, rtl,     zeroLast};
            se1::VdsDiffuseLine(step, grid, line, {modulation, EnhRandCurve, random}, index);
            std::vector<std::vector<uint8_t>> refOut(planes, std::vector<uint8_t>(plb, 0));
            vdsref::DiffuseLine(
                step == VdsStep::kBoost, grid == VdsGrid::k1x1, rtl, w8, first, last, refPlanes,
                [&](int x, int p) { return static_cast<int>(levels[(x / hFactor) * planes + p]); }, refOut,
                st, zeroLast);
            ASSERT_EQ(index, st.index) << "planes " << planes << " line " << l;
            for (int p = 0; p < planes; ++p)
                ASSERT_EQ(std::vector<uint8_t>(out.begin() + p * plb, out.begin() + (p + 1) * plb), refOut[p])
                    << "planes " << planes << " line " << l << " plane " << p;
            ASSERT_EQ(rows, refRows) << "planes " << planes << " line " << l;
        }
    }
};

// One plane, one three-size set whose medium and small shares are 0: a constant level on the 1x1
// grid with zero modulation, worked out by hand over one line.
TEST(VdsDiffusion, HandWorkedLine) {
    std::vector<uint16_t> large(4096), zero(4096, 0);
    for (int i = 0; i < 4096; ++i) large[i] = static_cast<uint16_t>(i);
    std::vector<int16_t> modulation(4096 * 9, 0);
    std::vector<int8_t> enh(4096 * 9, 0);
    std::vector<uint8_t> random(65536, 4);  // even: no exchange; column 4: no modulation
    Rig rig(1, 8, 1);
    for (int p = 0; p < 8; ++p) rig.levels[p] = 1000;
    rig.config[0].sizeCount = 3;
    rig.config[0].sizes[0] = {large.data(), rig.rows[2].data(), 3};
    rig.config[0].sizes[1] = {zero.data(), rig.rows[1].data(), 2};
    rig.config[0].sizes[2] = {zero.data(), rig.rows[0].data(), 1};
    const se1::VdsLine line{rig.levels.data(), 1,       8,     1,    rig.config.data(), 0, 0,
                            rig.out.data(),    rig.plb, false, false};
    const se1::VdsTables tables{modulation.data(), enh.data(), random.data()};
    uint16_t index = 0;
    se1::VdsDiffuseLine(VdsStep::kCommon, VdsGrid::k1x1, line, tables, index);
    const std::vector<int32_t> expected = {543, 1400, 1051, 1007, 1001, 1000, 1237, 761};
    EXPECT_EQ(rig.rows[2], expected);
    // The large size draws at dots 0..6; a zero share with nothing carried (v = 0) draws at every
    // middle dot too.
    EXPECT_EQ(index, 7 + 2 * 6);
    for (uint8_t b : rig.out) EXPECT_EQ(b, 0);
    // Zero shares keep their rows clean.
    for (int32_t e : rig.rows[0]) EXPECT_EQ(e, 0);
}

// The line after HandWorkedLine runs right to left on the error that line left in the row,
// also worked out by hand: large droplets at dots 6, 4 and 2 (bits counted from the byte's left
// end in both directions), the 1x1 right-to-left weights (behind v/2, below v/4).
TEST(VdsDiffusion, HandWorkedSecondLineRunsBackOnTheCarriedError) {
    std::vector<uint16_t> large(4096), zero(4096, 0);
    for (int i = 0; i < 4096; ++i) large[i] = static_cast<uint16_t>(i);
    std::vector<int16_t> modulation(4096 * 9, 0);
    std::vector<int8_t> enh(4096 * 9, 0);
    std::vector<uint8_t> random(65536, 4);
    Rig rig(1, 8, 1);
    for (int p = 0; p < 8; ++p) rig.levels[p] = 1000;
    rig.config[0].sizeCount = 3;
    rig.config[0].sizes[0] = {large.data(), rig.rows[2].data(), 3};
    rig.config[0].sizes[1] = {zero.data(), rig.rows[1].data(), 2};
    rig.config[0].sizes[2] = {zero.data(), rig.rows[0].data(), 1};
    const se1::VdsTables tables{modulation.data(), enh.data(), random.data()};
    uint16_t index = 0;
    for (bool rtl : {false, true}) {
        std::fill(rig.out.begin(), rig.out.end(), 0);
        const se1::VdsLine line{rig.levels.data(), 1,       8,   1,    rig.config.data(), 0, 0,
                                rig.out.data(),    rig.plb, rtl, false};
        se1::VdsDiffuseLine(VdsStep::kCommon, VdsGrid::k1x1, line, tables, index);
    }
    const std::vector<int32_t> expected = {1360, 1178, 583, -423, 390, -361, 743, 245};
    EXPECT_EQ(rig.rows[2], expected);
    EXPECT_EQ(rig.out[0], 0x0C);
    EXPECT_EQ(rig.out[1], 0xCC);
    EXPECT_EQ(index, 2 * (7 + 2 * 6));
    for (int k = 0; k < 2; ++k)
        for (int32_t e : rig.rows[k]) EXPECT_EQ(e, 0);
}

// A full level whose only share is the large one prints a large droplet on every dot; a large
// droplet leaves the smaller sizes of its dot nothing to print.
TEST(VdsDiffusion, LargeDropletsOwnTheirDots) {
    std::vector<uint16_t> full(4096, 4095), none(4096, 0);
    std::vector<int16_t> modulation(4096 * 9, 0);
    se1::VdsFillModulation(modulation.data());
    std::vector<int8_t> enh(EnhRandCurve, EnhRandCurve + 4096 * 9);
    std::vector<uint8_t> random(65536);
    std::mt19937 gen(2);
    for (uint8_t& r : random) r = static_cast<uint8_t>(gen() % 9);
    for (bool everySize : {false, true}) {
        Rig rig(1, 40, 1);
        std::fill(rig.levels.begin(), rig.levels.end(), 4095);
        rig.config[0].sizeCount = 3;
        rig.config[0].sizes[0] = {full.data(), rig.rows[2].data(), 3};
        rig.config[0].sizes[1] = {everySize ? full.data() : none.data(), rig.rows[1].data(), 2};
        rig.config[0].sizes[2] = {everySize ? full.data() : none.data(), rig.rows[0].data(), 1};
        uint16_t index = 0;
        for (int l = 0; l < 4; ++l) {
            std::fill(rig.out.begin(), rig.out.end(), 0);
            const se1::VdsLine line{rig.levels.data(), 1,       40,         1,    rig.config.data(), 0, 0,
                                    rig.out.data(),    rig.plb, l % 2 == 1, false};
            se1::VdsDiffuseLine(VdsStep::kCommon, VdsGrid::k1x1, line,
                                {modulation.data(), enh.data(), random.data()}, index);
            for (int b = 0; b < 10; ++b) ASSERT_EQ(rig.out[b], 0xFF) << "line " << l << " byte " << b;
        }
    }
}

// The kernel agrees bit for bit with the step-by-step form for both steps, grids and directions,
// with two- and three-size planes, pixel repeats and a sub-range of planes.
TEST(VdsDiffusion, MatchesTheStepByStepForm) {
    std::mt19937 gen(11);
    std::vector<std::vector<uint16_t>> shares(5, std::vector<uint16_t>(4096));
    for (auto& t : shares)
        for (uint16_t& v : t) v = static_cast<uint16_t>(gen() % 3 == 0 ? 0 : gen() % 4096);
    for (int i = 0; i < 4096; ++i)
        shares[4][i] = static_cast<uint16_t>(i < 200 ? i / 3 : 0);  // highlights for the boost
    std::vector<int16_t> modulation(4096 * 9, 0);
    se1::VdsFillModulationBoost(modulation.data(), EnhRandCurve);
    std::vector<uint8_t> random(65536);
    for (uint8_t& r : random) r = static_cast<uint8_t>(gen() % 9);

    struct Case {
        VdsStep step;
        VdsGrid grid;
        int planes, w8, hFactor, first, last;
        bool zeroLast;
    };
    const Case cases[] = {
        {VdsStep::kCommon, VdsGrid::k1x1, 4, 16, 1, 0, 3, false},
        {VdsStep::kCommon, VdsGrid::k2x1, 6, 40, 2, 1, 4, false},
        {VdsStep::kCommon, VdsGrid::k1x1, 8, 64, 3, 0, 7, false},
        {VdsStep::kBoost, VdsGrid::k1x1, 8, 24, 1, 0, 7, false},
        {VdsStep::kBoost, VdsGrid::k2x1, 8, 48, 2, 0, 7, true},
        {VdsStep::kCommon, VdsGrid::k2x1, 7, 8, 1, 2, 2, false},
    };
    for (const Case& c : cases) {
        ReferenceRig rig(c.planes, c.w8, c.hFactor);
        for (int p = 0; p < c.planes; ++p) {
            if (c.step == VdsStep::kBoost || p % 3 == 1)
                rig.SetSizes(p, {shares[c.step == VdsStep::kBoost ? 4 : 3].data(), shares[0].data()});
            else
                rig.SetSizes(p, {shares[2].data(), shares[1].data(), shares[0].data()});
        }
        vdsref::State st{modulation.data(), EnhRandCurve, random.data()};
        uint16_t index = 0;
        rig.ExpectSameLines(c.step, c.grid, c.first, c.last, c.zeroLast, modulation.data(), random.data(), st,
                            index, 10, gen);
        if (HasFatalFailure()) return;
    }
}

// The same agreement over lines wide enough for many bytes, with the random index running across
// the end of the table, a modulation whose row 0 is not zero, full and partial plane sets, and
// mixed size counts.
TEST(VdsDiffusion, MatchesTheStepByStepFormAcrossTheTableEnd) {
    std::mt19937 gen(5);
    std::vector<std::vector<uint16_t>> shares(4, std::vector<uint16_t>(4096));
    for (auto& t : shares)
        for (uint16_t& v : t) v = static_cast<uint16_t>(gen() % 3 == 0 ? 0 : gen() % 4096);
    shares[3][0] = 500;  // a table that does not start at 0: level 0 still has no share
    // Highlight shares 0..96 cover every band of the photo printer's boost.
    std::vector<uint16_t> highlights(shares[1]);
    for (int i = 0; i < 150; ++i) highlights[i] = static_cast<uint16_t>(i * 97 / 150);
    std::vector<int16_t> modulation(4096 * 9);
    for (int16_t& m : modulation) m = static_cast<int16_t>(static_cast<int>(gen() % 401) - 200);
    se1::VdsFillModulation(modulation.data());
    std::vector<uint8_t> random(65536);
    for (uint8_t& r : random) r = static_cast<uint8_t>(gen() % 9);

    struct Case {
        VdsStep step;
        VdsGrid grid;
        int planes, w8, hFactor, first, last;
        bool mixed;
    };
    const Case cases[] = {
        {VdsStep::kCommon, VdsGrid::k1x1, 4, 96, 1, 0, 3, false},
        {VdsStep::kCommon, VdsGrid::k2x1, 4, 96, 1, 0, 3, false},
        {VdsStep::kCommon, VdsGrid::k1x1, 8, 80, 2, 0, 7, false},
        {VdsStep::kCommon, VdsGrid::k2x1, 8, 88, 3, 0, 7, true},
        {VdsStep::kCommon, VdsGrid::k1x1, 6, 72, 1, 1, 3, true},
        {VdsStep::kCommon, VdsGrid::k2x1, 7, 64, 2, 1, 6, false},
        {VdsStep::kBoost, VdsGrid::k2x1, 8, 96, 1, 0, 7, false},
        {VdsStep::kBoost, VdsGrid::k1x1, 8, 72, 2, 2, 7, false},
    };
    for (const Case& c : cases) {
        ReferenceRig rig(c.planes, c.w8, c.hFactor);
        for (int p = 0; p < c.planes; ++p) {
            if (c.step == VdsStep::kBoost || (c.mixed && p % 2 == 1))
                rig.SetSizes(
                    p, {c.step == VdsStep::kBoost ? highlights.data() : shares[1].data(), shares[0].data()});
            else
                rig.SetSizes(p, {shares[3].data(), shares[2].data(), shares[0].data()});
        }
        vdsref::State st{modulation.data(), EnhRandCurve, random.data()};
        st.index = static_cast<uint16_t>(65536 - 700);
        uint16_t index = st.index;
        rig.ExpectSameLines(c.step, c.grid, c.first, c.last, false, modulation.data(), random.data(), st,
                            index, 8, gen);
        if (HasFatalFailure()) return;
    }
}

// Full plane sets (four or eight planes, every plane with the same sizes) in both directions on
// both grids and steps, with the share tables swapped between line pairs on one thread, narrow
// and wide lines, and the random index starting at the table's start or just short of its end:
// the kernel keeps agreeing with the step-by-step form.
TEST(VdsDiffusion, FullPlaneSetsFollowTheShareTablesOfEveryLine) {
    std::mt19937 gen(23);
    std::vector<std::vector<uint16_t>> shares(6, std::vector<uint16_t>(4096));
    for (size_t t = 0; t < shares.size(); ++t)
        for (int i = 0; i < 4096; ++i) {
            const int r = static_cast<int>(gen() % 4096);
            // Sets 0..2 cover the whole range; 3..5 stay in the highlights, where the boost acts.
            shares[t][i] = static_cast<uint16_t>(gen() % 4 == 0 ? 0 : t < 3 ? r : r % 130);
        }
    std::vector<int16_t> modulation(4096 * 9);
    for (int16_t& m : modulation) m = static_cast<int16_t>(static_cast<int>(gen() % 401) - 200);
    for (int j = 0; j < 9; ++j) modulation[j] = 0;
    se1::VdsFillModulation(modulation.data());
    std::vector<int16_t> boostModulation(4096 * 9, 0);
    se1::VdsFillModulationBoost(boostModulation.data(), EnhRandCurve);
    std::vector<uint8_t> random(65536);
    for (uint8_t& r : random) r = static_cast<uint8_t>(gen() % 9);

    struct Case {
        VdsStep step;
        VdsGrid grid;
        int planes, sizes, w8;
        uint16_t index;
    };
    const Case cases[] = {
        {VdsStep::kCommon, VdsGrid::k1x1, 4, 3, 8, 0},
        {VdsStep::kCommon, VdsGrid::k1x1, 4, 3, 104, 65536 - 300},
        {VdsStep::kCommon, VdsGrid::k2x1, 4, 3, 40, 65536 - 100},
        {VdsStep::kCommon, VdsGrid::k1x1, 4, 2, 48, 65536 - 200},
        {VdsStep::kCommon, VdsGrid::k2x1, 8, 3, 56, 65536 - 500},
        {VdsStep::kCommon, VdsGrid::k1x1, 8, 2, 16, 7},
        {VdsStep::kBoost, VdsGrid::k1x1, 8, 2, 88, 65536 - 400},
        {VdsStep::kBoost, VdsGrid::k2x1, 8, 2, 24, 65536 - 60},
        {VdsStep::kBoost, VdsGrid::k1x1, 4, 2, 32, 65536 - 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "planes " << c.planes << " sizes " << c.sizes << " width " << c.w8
                                        << " boost " << (c.step == VdsStep::kBoost) << " 1x1 "
                                        << (c.grid == VdsGrid::k1x1));
        const int16_t* m = c.step == VdsStep::kBoost ? boostModulation.data() : modulation.data();
        const int set0 = c.step == VdsStep::kBoost ? 3 : 0;
        ReferenceRig rig(c.planes, c.w8, 1);
        vdsref::State st{m, EnhRandCurve, random.data()};
        st.index = c.index;
        uint16_t index = c.index;
        for (int pair = 0; pair < 3; ++pair) {
            for (int p = 0; p < c.planes; ++p) {
                const uint16_t* a = shares[set0 + (pair + p) % 3].data();
                const uint16_t* b = shares[set0 + (pair + p + 1) % 3].data();
                const uint16_t* d = shares[set0 + (pair + p + 2) % 3].data();
                if (c.sizes == 3)
                    rig.SetSizes(p, {a, b, d});
                else
                    rig.SetSizes(p, {a, b});
            }
            rig.ExpectSameLines(c.step, c.grid, 0, c.planes - 1, false, m, random.data(), st, index, 2, gen);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
