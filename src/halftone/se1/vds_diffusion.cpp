/*
 * Turns one line of ink levels into two-bit droplet codes by error diffusion, with a separate
 * error row for every droplet size. VdsDiffuseLine checks the line, then DiffuseSizes and
 * DiffuseDir turn its run-time properties into template arguments for Diffuse. Diffuse takes the
 * first and last dot itself and offers the dots between to the vector code, falling back to
 * CommonStep or BoostStep. One random index runs through dots, planes and sizes in that nesting
 * order, so a changed loop order or a skipped draw alters every later draw. The two fill functions
 * prepare modulation rows that the steps read.
 */
#include "halftone/se1/vds_diffusion.h"

#include "halftone/se1/se1_scan.h"
#include "halftone/se1/vds_lanes.h"

#include <cstring>
#include <type_traits>

namespace se1 {

// Indexed by share >> 4, so it serves shares 0..95 only; a smaller divisor lifts the value
// further.
const int kBoost13[6] = {3, 3, 4, 5, 6, 7};

void VdsFillModulation(int16_t* modulation) {
    // The nine entries run from -192 through 0 at j = 4 to 192, so a row sums to zero. Row 0 keeps
    // the caller's contents, which DiffuseSizes tests.
    for (int level = 80; level <= 4094; ++level)
        for (int j = 0; j < 9; ++j) modulation[level * 9 + j] = static_cast<int16_t>(48 * j - 192);
}

void VdsFillModulationBoost(int16_t* modulation, const int8_t* enhRandCurve) {
    struct Band {
        int first, last, factor;
    };
    // The bands do not overlap, so their order is free. The extreme product, -128 * 9 = -1152,
    // fits int16_t.
    static const Band kBands[] = {
        {1, 127, 1},     {128, 511, 2},   {512, 1023, 3},  {1024, 1279, 4},
        {1280, 1439, 5}, {1836, 2243, 9}, {2244, 4095, 5},
    };
    for (const Band& band : kBands)
        for (int level = band.first; level <= band.last; ++level)
            for (int j = 0; j < 9; ++j)
                modulation[level * 9 + j] = static_cast<int16_t>(enhRandCurve[level * 9 + j] * band.factor);
}

namespace {

using lanes::kMaxPlanes;

inline int Min4095(int v) {
    return v > 4095 ? 4095 : v;
}

// Shared state of one line's scan.
struct Scan {
    // Error carried to the next dot by plane and size. Unless a step drops it, the previous line's
    // error at that dot is already included.
    int forward[kMaxPlanes][3];
    // Used by BoostStep alone: eligible steps since the last boost or the last ineligible step.
    unsigned counter[kMaxPlanes][3];
};

// First dot of the scan: the error below comes from the previous line.
template <bool kRtl>
inline void FirstStep(int32_t* r, int x, int share, int level, int& F, unsigned& field, uint8_t code,
                      const int16_t* modulation, const uint8_t* randomTable, uint16_t& idx) {
    constexpr int dir = kRtl ? -1 : 1;
    int v = share + r[x];
    bool moves;
    if (!kRtl) {
        moves = v >= 0;
        if (moves) {
            v = Min4095(v);
            if (v >= 2048 && field == 0) {
                field = code;
                v -= 4095;
            }
            // Left to right, a value of exactly 0 also counts as nothing to move, including 4095
            // that a dot has just brought down to 0.
            moves = v != 0;
        }
    } else {
        if (v < 0) {
            v = 0;
        } else {
            v = Min4095(v);
            if (v >= 2048 && field == 0) {
                field = code;
                v -= 4095;
            }
        }
        // Right to left the share alone decides: carried error without a share can still set the
        // dot, but the remainder is then dropped.
        moves = share != 0;
    }
    if (!moves) {
        r[x] = 0;
        // The next dot's old error still goes forward, but no draw is taken, so the random index
        // stays put.
        F = r[x + dir];
        r[x + dir] = 0;
        return;
    }
    const int m = modulation[level * 9 + randomTable[idx++]];
    // With v = 1000 and m = 48, 382 stays here and 618 goes forward: the modulation only shifts
    // error between the two, and the sum remains 1000.
    r[x] = v + m - (2 * v) / 3;
    F = r[x + dir] - m + (2 * v) / 3;
    r[x + dir] = 0;
}

// Last dot of the scan: no draw.
template <bool kRtl>
inline void LastStep(int32_t* r, int x, int share, int& F, unsigned& field, uint8_t code) {
    constexpr int dir = kRtl ? -1 : 1;
    int v = share + F;
    v = v < 0 ? 0 : Min4095(v);
    if (v >= 2048 && field == 0) {
        field = code;
        v -= 4095;
    }
    // There is no dot ahead, so a third goes behind and the rest stays: 300 gives 100 and 200. F
    // already contains this cell's old error, and the step before cleared the cell.
    r[x - dir] += v - (2 * v) / 3;
    r[x] += (2 * v) / 3;
}

// A middle dot of the common step.
template <VdsGrid kGrid, bool kRtl, bool kZeroRow0>
inline void CommonStep(int32_t* r, int x, int share, int& F, unsigned& field, uint8_t code,
                       const int16_t* modulation, const int8_t* enh, const uint8_t* randomTable,
                       uint16_t& idx) {
    constexpr int dir = kRtl ? -1 : 1;
    // One row serves two lines: cells ahead of x still hold the previous line's error, while those
    // at x and behind collect error for the next line. A must be added to F before it is cleared,
    // or that error is lost.
    int& B = r[x - dir];
    int& S = r[x];
    int& A = r[x + dir];
    int v = share + F;
    if (share == 0) {
        // The size is not wanted at this level (this follows the level, so it predicts well).
        if (v <= 0) {
            // The index moves on in both branches, so the draws that follow are the same whichever
            // template is chosen.
            if (kZeroRow0) {
                ++idx;  // the draw of a zero modulation moves no error
            } else {
                const int m = modulation[randomTable[idx++]];
                B += m;
                S -= m;
            }
            F = 0;
            A = 0;
            return;
        }
        // No dot and no draw.
        v = Min4095(v);
        // The last part is found by subtraction so that rounding loses nothing: 605 gives 403
        // here, 100 as the sixth and 102 as the rest. Direction decides which of the latter two
        // goes forward.
        const int d = (2 * v) / 3;
        S += d;
        if (!kRtl) {
            B += v - v / 6 - d;
            F = v / 6 + A;
        } else {
            B += v / 6;
            F = v - v / 6 - d + A;
        }
        A = 0;
        return;
    }
    // A value of 0 or below drops its error and only spreads the modulation.
    if (v <= 0) {
        const int m = modulation[share * 9 + randomTable[idx++]];
        B += m;
        S -= m;
        F = 0;
        A = 0;
        return;
    }
    // The dot decision and the exchange flag are data-dependent: both are taken without branches.
    v = Min4095(v);
    // The field is shared by the plane's sizes, so once one has fired the smaller ones keep their
    // whole value. A firing 3000 becomes -1095, a debt that the neighbours receive.
    const int fires = (v >= 2048) & (field == 0);
    field |= fires ? code : 0u;
    v -= fires * 4095;
    const int rnd = randomTable[idx++];
    const int m = kRtl ? enh[share * 9 + rnd] : modulation[share * 9 + rnd];
    // Exchange (odd draw): the error goes down and forward only, raised by a peek.
    const int w = v + 16 * randomTable[idx];
    // On the 1x1 grid, v = 400 with a peek of 2 gives w = 432 and fw = 324; with m = 48, 156 stays
    // here and 276 goes forward.
    const int fw = kGrid == VdsGrid::k1x1 ? (3 * w) / 4 : (2 * w) / 3;
    const int s1 = m + (w - fw);
    const int f1 = fw - m;
    int b0, s0, f0;
    // Without an exchange the three parts add up to v, as m is added behind and taken off here.
    // Left to right, 1x1 keeps three quarters here while 2x1 sends two thirds forward; right to
    // left, the largest part goes behind on both grids.
    if (kGrid == VdsGrid::k1x1) {
        if (!kRtl) {
            const int q = (3 * v) / 4;
            b0 = m + (v - v / 8 - q);
            s0 = q - m;
            f0 = v / 8;
        } else {
            b0 = m + v / 2;
            s0 = v / 4 - m;
            f0 = v - v / 2 - v / 4;
        }
    } else {
        const int t = (2 * v) / 3;
        if (!kRtl) {
            b0 = m + (v - v / 6 - t);
            s0 = v / 6 - m;
            f0 = t;
        } else {
            b0 = m + t;
            s0 = v / 6 - m;
            f0 = v - v / 6 - t;
        }
    }
    const int ex = -(rnd & 1);  // all ones on an exchange
    B += b0 & ~ex;
    S += (s1 & ex) | (s0 & ~ex);
    F = ((f1 & ex) | (f0 & ~ex)) + A;
    A = 0;
}

// A middle dot of the photo printer's step: highlight boost, then one distribution.
template <VdsGrid kGrid, bool kRtl>
inline void BoostStep(int32_t* r, int x, int s, int share, int& F, unsigned& cnt, unsigned& field,
                      uint8_t code, const int16_t* modulation, const uint8_t* randomTable, uint16_t& idx) {
    constexpr int dir = kRtl ? -1 : 1;
    int& B = r[x - dir];
    int& S = r[x];
    int& A = r[x + dir];
    // A value below 0 counts as 0: no dot, no split, no boost (the counter restarts).
    int v = share + F;
    v = v < 0 ? 0 : Min4095(v);
    const int fires = (v > 2047) & (field == 0);
    field |= fires ? code : 0u;
    v -= fires * 4095;
    int f, d;
    // The parts depend on v, so this has to run again after a boost changes it. The shifts round a
    // negative v down, whereas the divisions truncate toward zero.
    auto split = [&]() {
        if (kGrid == VdsGrid::k1x1) {
            f = v >> 1;
            d = v >> 2;
        } else {
            f = (2 * v) / 3;
            d = v / 6;
        }
    };
    split();
    // The dot is already decided, so a boost changes only the error passed on. Peeks are 0..8: a
    // counter of 0 can never boost, and one of 9 always does.
    if (share <= 95 && v >= 1) {
        const unsigned peek = randomTable[idx];
        if (peek < cnt) {
            cnt = 0;
            // With share 40 the divisor is 4, so v = 47 rises by 500 to 547. A value above 2047,
            // possible when a larger size took the dot, is pulled down instead.
            v += (2047 - v) / kBoost13[share >> 4];
            split();
            // On odd dots the peek is used up, so the modulation below takes a fresh value; on
            // even dots it reads the peeked value again.
            if (s & 1) {
                S -= 32 * static_cast<int>(peek);
                ++idx;
            }
        } else {
            ++cnt;
        }
    } else {
        cnt = 0;
    }
    const int m = modulation[share * 9 + randomTable[idx++]];
    // The modulation taken off here is given back behind when scanning left to right, and forward
    // when scanning right to left.
    if (!kRtl) {
        B += m + v - f - d;
        S += d - m;
        F = f + A;
    } else {
        B += v - f - d;
        S += d - m;
        F = m + f + A;
    }
    A = 0;
}

// kSizes: the size count of every plane (2 or 3), or 0 when it varies by plane.
template <VdsStep kStep, VdsGrid kGrid, bool kRtl, bool kZeroRow0, int kSizes>
void Diffuse(const VdsLine& line, const VdsTables& tables, uint16_t& randomIndexRef) {
    constexpr int dir = kRtl ? -1 : 1;
    const int16_t* const modulation = tables.modulation;
    const int8_t* const enh = tables.enhRandCurve;
    const uint8_t* const randomTable = tables.randomTable;
    uint16_t idx = randomIndexRef;
    // Everything the loop reads is copied to locals: the byte and error stores below could
    // otherwise alias it and force reloads at every step.
    const int w8 = line.paddedWidth;
    const int hFactor = line.hFactor;
    const int firstPlane = line.firstPlane, lastPlane = line.lastPlane;
    const int16_t* const levels = line.levels;
    const int inkStride = line.inkStride;
    uint8_t* const out = line.out;
    const int plb = line.planeLineBytes;
    const bool zeroLevelLast = line.noDotAtZeroLevelLast;
    VdsPlane planes[kMaxPlanes];
    for (int p = firstPlane; p <= lastPlane; ++p) planes[p] = line.planes[p];
    Scan scan{};
    unsigned acc[kMaxPlanes] = {};
    // The leftmost dot of a byte sits in its top two bits, so a right-to-left scan completes the
    // byte at x & 3 == 0.
    constexpr int byteEnd = kRtl ? 0 : 3;

    int x = kRtl ? w8 - 1 : 0;
    int pixel = x / hFactor;
    int repeat = x % hFactor;
    // One dot: kWhere 0 the first dot, 1 a middle dot, 2 the last dot.
    auto dot = [&](auto where, int s) {
        constexpr int kWhere = decltype(where)::value;
        const int16_t* lv = levels + pixel * inkStride;
        const int shift = 6 - 2 * (x & 3);
        for (int p = firstPlane; p <= lastPlane; ++p) {
            const VdsPlane& plane = planes[p];
            const int level = lv[p];
            // Starts empty for each plane and is passed through its sizes in order, which lets the
            // first size that fires block the others.
            unsigned field = 0;
            const int sizes = kSizes ? kSizes : plane.sizeCount;
            for (int k = 0; k < sizes; ++k) {
                const VdsSize& size = plane.sizes[k];
                // Level 0 gives a share of 0 whatever the table's first entry holds. Other levels
                // index the table directly and must lie within 1..4095.
                const int share = level ? size.share[level] : 0;
                int& F = scan.forward[p][k];
                if (kWhere == 1) {
                    if (kStep == VdsStep::kCommon)
                        CommonStep<kGrid, kRtl, kZeroRow0>(size.row, x, share, F, field, size.code,
                                                           modulation, enh, randomTable, idx);
                    else
                        BoostStep<kGrid, kRtl>(size.row, x, s, share, F, scan.counter[p][k], field, size.code,
                                               modulation, randomTable, idx);
                } else if (kWhere == 0) {
                    FirstStep<kRtl>(size.row, x, share, level, F, field, size.code, modulation, randomTable,
                                    idx);
                } else {
                    LastStep<kRtl>(size.row, x, share, F, field, size.code);
                }
            }
            // The code is cleared after the sizes have run, so their error rows stay as the step
            // left them.
            if (kWhere == 2 && kRtl && zeroLevelLast && level == 0) field = 0;
            acc[p] |= field << shift;
        }
        // Dots gather per plane and go out when their byte is complete (the last dot of a line
        // always completes one: the width is a multiple of 8).
        if ((x & 3) == byteEnd) {
            for (int p = firstPlane; p <= lastPlane; ++p) {
                out[p * plb + (x >> 2)] |= static_cast<uint8_t>(acc[p]);
                acc[p] = 0;
            }
        }
    };
    auto advance = [&]() {
        x += dir;
        StepPixel<kRtl>(pixel, repeat, hFactor);
    };
    dot(std::integral_constant<int, 0>{}, 0);
    advance();
    bool middleDone = false;
    // Selected once, on the first call of each template instance, then reused for later lines.
    static const lanes::CommonFn common = lanes::SelectCommon();
    static const lanes::BoostFn boost = lanes::SelectBoost();
    if (kStep == VdsStep::kCommon ? common != nullptr : boost != nullptr) {
        // The lane code gathers bits of its own from zero, so the first dot's bits go out
        // beforehand. x has already advanced, hence x - dir.
        for (int p = firstPlane; p <= lastPlane; ++p) {
            out[p * plb + (x - dir) / 4] |= static_cast<uint8_t>(acc[p]);
            acc[p] = 0;
        }
        // The forward errors, counters and index are passed by pointer, so the lane code continues
        // from the first dot's state and leaves its results for the last dot.
        const lanes::MiddleArgs args{planes, firstPlane, lastPlane, levels, inkStride,    hFactor,      out,
                                     plb,    &tables,    x,         w8 - 2, scan.forward, scan.counter, &idx};
        if constexpr (kStep == VdsStep::kCommon)
            middleDone = common(kGrid, kRtl, kSizes, args);
        else
            middleDone = boost(kGrid, kRtl, args);
        if (middleDone) {
            // The lane code does not move these locals, so they are set straight to the last dot
            // of the scan.
            x = kRtl ? 0 : w8 - 1;
            pixel = x / hFactor;
            repeat = x % hFactor;
        }
    }
    if (!middleDone) {
        // s counts dots in scan order, not by position, so odd and even in BoostStep mean the same
        // in both directions.
        for (int s = 1; s < w8 - 1; ++s) {
            dot(std::integral_constant<int, 1>{}, s);
            advance();
        }
    }
    dot(std::integral_constant<int, 2>{}, w8 - 1);
    randomIndexRef = idx;
}

template <VdsStep kStep, VdsGrid kGrid, bool kZeroRow0, int kSizes>
void DiffuseDir(const VdsLine& line, const VdsTables& tables, uint16_t& randomIndex) {
    if (line.rightToLeft)
        Diffuse<kStep, kGrid, true, kZeroRow0, kSizes>(line, tables, randomIndex);
    else
        Diffuse<kStep, kGrid, false, kZeroRow0, kSizes>(line, tables, randomIndex);
}

template <VdsStep kStep, VdsGrid kGrid>
void DiffuseSizes(const VdsLine& line, const VdsTables& tables, uint16_t& randomIndex) {
    // Becomes 0 as soon as two planes differ, and stays 0 because no plane has a count of 0.
    int sizes = line.planes[line.firstPlane].sizeCount;
    for (int p = line.firstPlane; p <= line.lastPlane; ++p)
        if (line.planes[p].sizeCount != sizes) sizes = 0;
    bool zeroRow0 = true;
    for (int j = 0; j < 9; ++j) zeroRow0 = zeroRow0 && tables.modulation[j] == 0;
    // A non-zero row 0 must really be applied by CommonStep, so this case takes the general
    // version, which reads the size count from each plane.
    if (!zeroRow0)
        DiffuseDir<kStep, kGrid, false, 0>(line, tables, randomIndex);
    else if (sizes == 3)
        DiffuseDir<kStep, kGrid, true, 3>(line, tables, randomIndex);
    else if (sizes == 2)
        DiffuseDir<kStep, kGrid, true, 2>(line, tables, randomIndex);
    else
        DiffuseDir<kStep, kGrid, true, 0>(line, tables, randomIndex);
}

}  // namespace

void VdsDiffuseLine(VdsStep step, VdsGrid grid, const VdsLine& line, const VdsTables& tables,
                    uint16_t& randomIndex) {
    // A rejected line leaves the output, the error rows and the random index untouched. The vector
    // and scalar state arrays hold kMaxPlanes planes, which bounds lastPlane.
    if (line.paddedWidth < 8 || line.firstPlane < 0 || line.lastPlane >= kMaxPlanes ||
        line.firstPlane > line.lastPlane)
        return;
    if (step == VdsStep::kCommon) {
        if (grid == VdsGrid::k1x1)
            DiffuseSizes<VdsStep::kCommon, VdsGrid::k1x1>(line, tables, randomIndex);
        else
            DiffuseSizes<VdsStep::kCommon, VdsGrid::k2x1>(line, tables, randomIndex);
    } else if (grid == VdsGrid::k1x1) {
        DiffuseSizes<VdsStep::kBoost, VdsGrid::k1x1>(line, tables, randomIndex);
    } else {
        DiffuseSizes<VdsStep::kBoost, VdsGrid::k2x1>(line, tables, randomIndex);
    }
}

}  // namespace se1
