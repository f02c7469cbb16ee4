#include "halftone/se1/vds_diffusion.h"

namespace se1 {

const int kBoost13[6] = {3, 3, 4, 5, 6, 7};

void VdsFillModulation(int16_t* modulation)
{
    for (int level = 80; level <= 4094; ++level)
        for (int j = 0; j < 9; ++j)
            modulation[level * 9 + j] = static_cast<int16_t>(48 * j - 192);
}

void VdsFillModulationBoost(int16_t* modulation, const int8_t* enhRandCurve)
{
    struct Band {
        int first, last, factor;
    };
    static const Band kBands[] = {
        {1, 127, 1}, {128, 511, 2}, {512, 1023, 3}, {1024, 1279, 4}, {1280, 1439, 5}, {1836, 2243, 9}, {2244, 4095, 5},
    };
    for (const Band& band : kBands)
        for (int level = band.first; level <= band.last; ++level)
            for (int j = 0; j < 9; ++j)
                modulation[level * 9 + j] = static_cast<int16_t>(enhRandCurve[level * 9 + j] * band.factor);
}

namespace {

constexpr int kMaxPlanes = 8;

inline int Min4095(int v) { return v > 4095 ? 4095 : v; }

template <VdsStep kStep, VdsGrid kGrid, bool kRtl>
void Diffuse(const VdsLine& line, const VdsTables& tables, uint16_t& randomIndexRef)
{
    constexpr int dir = kRtl ? -1 : 1;
    const int16_t* const modulation = tables.modulation;
    const int8_t* const enh = tables.enhRandCurve;
    const uint8_t* const randomTable = tables.randomTable;
    uint16_t idx = randomIndexRef;
    const int w8 = line.paddedWidth;
    const int hFactor = line.hFactor;

    int forward[kMaxPlanes][3] = {};
    unsigned counter[kMaxPlanes][3] = {};

    int x = kRtl ? w8 - 1 : 0;
    int pixel = x / hFactor;
    int repeat = x % hFactor;
    for (int s = 0; s < w8; ++s) {
        const int16_t* lv = line.levels + pixel * line.inkStride;
        const bool first = s == 0;
        const bool last = s == w8 - 1;
        const int shift = 6 - 2 * (x & 3);
        for (int p = line.firstPlane; p <= line.lastPlane; ++p) {
            const VdsPlane& plane = line.planes[p];
            const int level = lv[p];
            unsigned field = 0;
            for (int k = 0; k < plane.sizeCount; ++k) {
                const VdsSize& size = plane.sizes[k];
                int32_t* const r = size.row;
                int& F = forward[p][k];
                const int share = level ? size.share[level] : 0;
                auto fire = [&](int& v) {
                    if (v >= 2048 && field == 0) {
                        field = size.code;
                        v -= 4095;
                    }
                };
                if (first) {
                    int v = share + r[x];
                    if (!kRtl) {
                        if (v < 0) {
                            r[x] = 0;
                            F = r[x + dir];
                            r[x + dir] = 0;
                            continue;
                        }
                        v = Min4095(v);
                        fire(v);
                        if (v == 0) {
                            r[x] = 0;
                            F = r[x + dir];
                            r[x + dir] = 0;
                            continue;
                        }
                    } else {
                        if (v < 0) {
                            v = 0;
                        } else {
                            v = Min4095(v);
                            fire(v);
                        }
                        if (share == 0) {
                            r[x] = 0;
                            F = r[x + dir];
                            r[x + dir] = 0;
                            continue;
                        }
                    }
                    const int m = modulation[level * 9 + randomTable[idx++]];
                    r[x] = v + m - (2 * v) / 3;
                    F = r[x + dir] - m + (2 * v) / 3;
                    r[x + dir] = 0;
                    continue;
                }
                if (last) {
                    int v = share + F;
                    v = v < 0 ? 0 : Min4095(v);
                    fire(v);
                    r[x - dir] += v - (2 * v) / 3;
                    r[x] += (2 * v) / 3;
                    continue;
                }
                int& B = r[x - dir];
                int& S = r[x];
                int& A = r[x + dir];
                int v = share + F;
                if (kStep == VdsStep::kCommon) {
                    if (v <= 0) {
                        const int m = modulation[share * 9 + randomTable[idx++]];
                        B += m;
                        S -= m;
                        F = 0;
                        A = 0;
                        continue;
                    }
                    v = Min4095(v);
                    if (share == 0) {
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
                        continue;
                    }
                    fire(v);
                    const int rnd = randomTable[idx++];
                    const int m = kRtl ? enh[share * 9 + rnd] : modulation[share * 9 + rnd];
                    if (rnd & 1) {
                        // Exchange: the error goes down and forward only, raised by a peek.
                        const int w = v + 16 * randomTable[idx];
                        const int fw = kGrid == VdsGrid::k1x1 ? (3 * w) / 4 : (2 * w) / 3;
                        S += m + (w - fw);
                        F = A - m + fw;
                    } else if (kGrid == VdsGrid::k1x1) {
                        if (!kRtl) {
                            B += m + (v - v / 8 - (3 * v) / 4);
                            S += (3 * v) / 4 - m;
                            F = v / 8 + A;
                        } else {
                            B += m + v / 2;
                            S += v / 4 - m;
                            F = (v - v / 2 - v / 4) + A;
                        }
                    } else {
                        if (!kRtl) {
                            B += m + (v - v / 6 - (2 * v) / 3);
                            S += v / 6 - m;
                            F = (2 * v) / 3 + A;
                        } else {
                            B += m + (2 * v) / 3;
                            S += v / 6 - m;
                            F = (v - v / 6 - (2 * v) / 3) + A;
                        }
                    }
                    A = 0;
                } else {
                    // The photo printer's step: highlight boost, then one distribution.
                    unsigned& cnt = counter[p][k];
                    int f = 0, d = 0;
                    auto split = [&]() {
                        if (kGrid == VdsGrid::k1x1) {
                            f = v >> 1;
                            d = v >> 2;
                        } else {
                            f = (2 * v) / 3;
                            d = v / 6;
                        }
                    };
                    if (v < 0) {
                        v = 0;
                        cnt = 0;
                    } else {
                        if (v > 2047) {
                            v = Min4095(v);
                            fire(v);
                        }
                        split();
                        if (share <= 95 && v >= 1) {
                            const unsigned peek = randomTable[idx];
                            if (peek < cnt) {
                                cnt = 0;
                                v += (2047 - v) / kBoost13[share >> 4];
                                split();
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
                    }
                    const int m = modulation[share * 9 + randomTable[idx++]];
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
            }
            if (last && kRtl && line.noDotAtZeroLevelLast && level == 0)
                field = 0;
            if (field)
                line.out[p * line.planeLineBytes + (x >> 2)] |= static_cast<uint8_t>(field << shift);
        }
        x += dir;
        if (kRtl) {
            if (repeat == 0) {
                --pixel;
                repeat = hFactor - 1;
            } else {
                --repeat;
            }
        } else if (++repeat == hFactor) {
            repeat = 0;
            ++pixel;
        }
    }
    randomIndexRef = idx;
}

template <VdsStep kStep, VdsGrid kGrid>
void DiffuseDir(const VdsLine& line, const VdsTables& tables, uint16_t& randomIndex)
{
    if (line.rightToLeft)
        Diffuse<kStep, kGrid, true>(line, tables, randomIndex);
    else
        Diffuse<kStep, kGrid, false>(line, tables, randomIndex);
}

}  // namespace

void VdsDiffuseLine(VdsStep step, VdsGrid grid, const VdsLine& line, const VdsTables& tables, uint16_t& randomIndex)
{
    if (line.paddedWidth < 8 || line.firstPlane < 0 || line.lastPlane >= kMaxPlanes || line.firstPlane > line.lastPlane)
        return;
    if (step == VdsStep::kCommon) {
        if (grid == VdsGrid::k1x1)
            DiffuseDir<VdsStep::kCommon, VdsGrid::k1x1>(line, tables, randomIndex);
        else
            DiffuseDir<VdsStep::kCommon, VdsGrid::k2x1>(line, tables, randomIndex);
    } else if (grid == VdsGrid::k1x1) {
        DiffuseDir<VdsStep::kBoost, VdsGrid::k1x1>(line, tables, randomIndex);
    } else {
        DiffuseDir<VdsStep::kBoost, VdsGrid::k2x1>(line, tables, randomIndex);
    }
}

}  // namespace se1
