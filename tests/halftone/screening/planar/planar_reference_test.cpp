// The channel error diffusion against a plain reference written from the algorithm's own rules
// (level split and order, the three-cell kernel, the perturbation tables, the highlight boost,
// the random position), bit for bit over long runs of every level count and packing, across page
// closes, and once more through the planar halftoner interface with and without worker threads.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "halftone/screening/planar/half_se1.h"
#include "halftone/screening/planar/planar_half.h"

namespace {

// ---- the reference ----

// Pk[v] = sk x floor(min(v, 1024) x fk + 1/2) x mult(v); zero at 0 and from 65515.
std::vector<std::vector<int16_t>> ReferencePerturbation() {
    const double f[9] = {1, 0.5, 0.25, 0.125, 0, 0.125, 0.25, 0.5, 1};
    const int s[9] = {-1, -1, -1, -1, 0, 1, 1, 1, 1};
    // (first v of the range, multiplier), ascending
    const int ranges[][2] = {{1, 1},      {2048, 2},  {8192, 3},  {16384, 4},  {20480, 5},
                             {29376, 7},  {35904, 6}, {37952, 5}, {61440, 7},  {63488, 9}};
    std::vector<std::vector<int16_t>> p(9, std::vector<int16_t>(65536, 0));
    for (int v = 1; v < 65515; ++v) {
        int mult = 0;
        for (const auto& r : ranges)
            if (v >= r[0]) mult = r[1];
        const double m = v < 1024 ? v : 1024;
        for (int k = 0; k < 9; ++k) p[size_t(k)][size_t(v)] = int16_t(s[k] * int(std::floor(m * f[k] + 0.5)) * mult);
    }
    return p;
}

const std::vector<std::vector<int16_t>>& Perturbation() {
    static const auto tables = ReferencePerturbation();
    return tables;
}

struct Reference {
    // levels 1..3; bitsSetting as handed to the halftoner (4 = 4-bit output)
    Reference(int levels, int bitsSetting, int width, const std::vector<int8_t>& randomIndex,
              std::array<const uint16_t*, 3> levelTables, std::array<uint16_t, 3> levelCodes)
        : L(levels), R(randomIndex), tables(levelTables), codes(levelCodes) {
        if (bitsSetting == 4) {
            bits = 4;
            W = 2 * ((width + 1) / 2);
            length = W / 2;
        } else if (L == 1) {
            bits = 1;
            W = 8 * ((width + 7) / 8);
            length = W / 8;
        } else {
            bits = 2;
            W = 4 * ((width + 3) / 4);
            length = W / 4;
        }
        E.assign(size_t(L), std::vector<int32_t>(size_t(W) + 2, 0));
        out.assign(size_t(length), 0);
    }

    void ClosePage() {
        for (auto& row : E) std::fill(row.begin(), row.end(), 0);
    }

    void Line(const uint16_t* input) {
        std::fill(out.begin(), out.end(), 0);
        int d = 1;
        if (flag == 0) {
            flag = 1;
        } else {
            d = -1;
            flag = 0;
        }
        int32_t a[3] = {0, 0, 0};
        int32_t n[3] = {0, 0, 0};
        static const int order[3][3] = {{0}, {1, 0}, {1, 0, 2}};
        static const int boost[6] = {2, 3, 4, 5, 6, 7};
        for (int i = 0; i < W; ++i) {
            const int x = d > 0 ? i : W - 1 - i;
            const int c = x + 1;
            bool fired[3] = {false, false, false};
            for (int k = 0; k < L; ++k) {
                const int l = order[L - 1][k];
                std::vector<int32_t>& El = E[size_t(l)];
                const int32_t v = L == 1 ? int32_t(input[x]) : int32_t(tables[size_t(l)][input[x]]);
                int32_t e = a[l];
                int32_t r = 0;
                if (v != 0) {
                    e = e + v;
                    p = uint16_t(p + 1);
                    r = Perturbation()[size_t(R[p])][size_t(v)];
                }
                if (e <= 0) {
                    a[l] = El[size_t(c + d)];
                    El[size_t(c + d)] = 0;
                    n[l] = 0;
                    continue;
                }
                if (e > 32767) {
                    fired[l] = true;
                    if (L == 1 && bits == 1) {
                        if (e >= 65535) {
                            e = 0;
                            r = 0;
                        } else {
                            e = e - 65535;
                        }
                    } else if (e > 65535) {
                        e = 0;
                    } else {
                        e = e - 65535;
                    }
                    n[l] = 0;
                } else if (v <= 1535) {
                    if (R[p] >= n[l]) {
                        n[l] = n[l] + 1;
                    } else {
                        e = e + (32767 - e) / boost[v >> 8];
                        if (i % 2 == 1) {
                            p = uint16_t(p + 1);
                            El[size_t(c)] = El[size_t(c)] - 512 * R[p];
                        }
                        n[l] = 0;
                    }
                } else {
                    n[l] = 0;
                }
                const int32_t h = e >> 1;
                const int32_t q = e >> 2;
                El[size_t(c - d)] += e - h - q;
                El[size_t(c)] += q - r;
                a[l] = h + r + El[size_t(c + d)];
                El[size_t(c + d)] = 0;
            }
            int chosen = -1;
            for (int l = L - 1; l >= 0 && chosen < 0; --l)
                if (fired[l]) chosen = l;
            if (chosen < 0) continue;
            if (bits == 1) {
                out[size_t(x / 8)] |= uint8_t(1u << (7 - x % 8));
            } else if (bits == 2) {
                out[size_t(x / 4)] |= uint8_t((chosen + 1) << (6 - 2 * (x % 4)));
            } else {
                const unsigned code = codes[size_t(chosen)];
                out[size_t(x / 2)] |= uint8_t(x % 2 == 0 ? code << 4 : code);
            }
        }
    }

    int L;
    int bits = 0;
    int W = 0;
    int length = 0;
    const std::vector<int8_t>& R;
    std::array<const uint16_t*, 3> tables;
    std::array<uint16_t, 3> codes;
    std::vector<std::vector<int32_t>> E;
    std::vector<uint8_t> out;
    int flag = 0;
    uint16_t p = 0;
};

// ---- fixtures ----

// Level tables with coverage falling from level 0 to level 2, the top one quadratic so that
// mid inputs still give the small amounts of the highlight boost.
const std::array<std::vector<uint16_t>, 3>& LevelTables() {
    static const auto tables = [] {
        std::array<std::vector<uint16_t>, 3> t;
        for (auto& table : t) table.resize(65536);
        for (uint32_t v = 0; v < 65536; ++v) {
            t[0][v] = uint16_t(v);
            t[1][v] = uint16_t(v * 5 / 8);
            t[2][v] = uint16_t(uint64_t(v) * v / 65535 / 3);
        }
        return t;
    }();
    return tables;
}

// A deterministic mix of line kinds: flat highlights around the boost ranges, flat mid and full
// tones, ramps, noise over the highlights and over the full range, and empty lines.
std::vector<uint16_t> InputLine(int y, int padded) {
    std::vector<uint16_t> line(size_t(padded) + 8);
    uint32_t state = 0x9E3779B9u * uint32_t(y + 1);
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const int kind = y % 9;
    for (size_t x = 0; x < line.size(); ++x) {
        uint32_t v = 0;
        switch (kind) {
            case 0: v = 1280 + uint32_t(y) % 256; break;            // top boost range
            case 1: v = 200 + next() % 1400; break;                  // highlight noise
            case 2: v = 0; break;
            case 3: v = next() % 65536; break;
            case 4: v = uint32_t(x) * 65535 / uint32_t(line.size()); break;
            case 5: v = 65535; break;
            case 6: v = 1500 + next() % 80; break;                   // around the boost limit
            case 7: v = 30000 + next() % 7000; break;
            default: v = next() % 3 == 0 ? 0 : 3000 + next() % 20000; break;
        }
        line[x] = uint16_t(v);
    }
    return line;
}

struct LineRequest : CPlanarLineRequest {
    void Done(bool isOk) override { ok = isOk; }
    bool ok = false;
};

std::unique_ptr<cHalfSE1> NewChannel(int levels) {
    return levels == 1 ? New_cHalfSE1_1() : levels == 2 ? New_cHalfSE1_2() : New_cHalfSE1_3();
}

}  // namespace

TEST(PlanarReference, PerturbationTablesMatchTheirDefinitionEverywhere) {
    const auto tables = InitRandomArray16();
    for (int k = 0; k < 9; ++k)
        for (int v = 0; v < 65536; ++v)
            ASSERT_EQ(tables->table[size_t(k)][v], Perturbation()[size_t(k)][size_t(v)]) << k << " at " << v;
}

TEST(PlanarReference, ChannelMatchesTheReferenceBitForBit) {
    struct Case {
        int levels, bitsSetting, width;
    };
    // Every level count with its own packing and with 4-bit output; odd widths pad the line.
    const Case cases[] = {{1, 1, 45}, {1, 2, 37}, {1, 4, 45}, {2, 2, 45},
                          {2, 4, 41}, {3, 2, 45}, {3, 4, 43}, {3, 2, 1}};
    const int lines = 320;
    const std::array<uint16_t, 3> codes = {5, 9, 14};
    const auto& t = LevelTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, bits " << c.bitsSetting << ", width " << c.width);
        const auto perturbation = InitRandomArray16();
        std::unique_ptr<cHalfSE1> h = NewChannel(c.levels);
        h->width = c.width;
        h->bitsSetting = c.bitsSetting;
        h->perturbation = perturbation->table;
        for (int j = 0; j < 3; ++j) {
            h->levelCodes[size_t(j)] = codes[size_t(j)];
            if (c.levels > 1) h->levelTables[size_t(j)] = t[size_t(j)].data();
        }
        ASSERT_EQ(h->OpenJob(), 1);
        Reference ref(c.levels, c.bitsSetting, c.width, PlanarRandomIndexTable(),
                      {t[0].data(), t[1].data(), t[2].data()}, codes);
        ASSERT_EQ(h->PaddedWidth(), ref.W);
        ASSERT_EQ(h->LineLength(), ref.length);
        long dots = 0;
        for (int y = 0; y < lines; ++y) {
            // Page ends after lines 99 and 210: the rows restart from zero, direction and random
            // position run on.
            if (y == 100 || y == 211) {
                h->OpenPage();
                h->ClosePage();
                ref.ClosePage();
            }
            const std::vector<uint16_t> input = InputLine(y, ref.W);
            LineRequest request;
            request.input = input.data();
            h->Process(request);
            ASSERT_TRUE(request.ok);
            ref.Line(input.data());
            const std::vector<uint8_t> got(h->outputLine, h->outputLine + h->LineLength());
            ASSERT_EQ(got, ref.out) << "line " << y;
            ASSERT_EQ(h->RandomPosition(), ref.p) << "line " << y;
            ASSERT_EQ(h->Direction(), ref.flag) << "line " << y;
            for (uint8_t b : got) dots += b != 0;
        }
        EXPECT_GT(dots, 0);
        h->CloseJob();
    }
}

TEST(PlanarReference, InterfaceChannelsMatchTheReference) {
    // One channel of each level count, 2 bits per pixel as the planar routine hands them, codes
    // 1, 2, 3; the lines must not depend on whether worker threads run them.
    const int width = 53, lines = 240;
    const auto& t = LevelTables();
    for (int threads : {0, 3}) {
        SCOPED_TRACE(threads);
        IHalfPtr half(GetLinInterface());
        half->m_ChannelCount = 3;
        half->m_Width = width;
        half->m_ThreadCount = threads;
        std::vector<std::vector<unsigned char>> outputs(3, std::vector<unsigned char>(64, 0));
        unsigned short codes[3] = {1, 2, 3};
        for (int i = 0; i < 3; ++i) {
            half->m_ChannelWidth[i] = width;
            half->m_BitsPerPixel[i] = 2;
            half->m_OutputLines.push_back(outputs[size_t(i)].data());
            std::vector<unsigned short*> set;
            for (int j = 0; j <= i; ++j) set.push_back(const_cast<unsigned short*>(t[size_t(j)].data()));
            ASSERT_EQ(half->SetDotLut(i, set, codes), 1);
        }
        ASSERT_TRUE(half->OpenJob());
        std::vector<std::unique_ptr<Reference>> refs;
        for (int i = 0; i < 3; ++i)
            refs.push_back(std::make_unique<Reference>(i + 1, 2, width, PlanarRandomIndexTable(),
                                                       std::array<const uint16_t*, 3>{t[0].data(), t[1].data(), t[2].data()},
                                                       std::array<uint16_t, 3>{1, 2, 3}));
        half->OpenPage();
        for (int y = 0; y < lines; ++y) {
            if (y == 120) {
                half->ClosePage();
                half->OpenPage();
                for (auto& r : refs) r->ClosePage();
            }
            // Each channel gets its own line so that the channels differ.
            std::vector<std::vector<uint16_t>> inputs;
            std::vector<unsigned short*> ptrs;
            for (int i = 0; i < 3; ++i) inputs.push_back(InputLine(y * 3 + i, 64));
            for (auto& in : inputs) ptrs.push_back(in.data());
            half->Process(ptrs);
            ASSERT_EQ(half->WaitOutputBuffers(), 1);
            for (int i = 0; i < 3; ++i) {
                Reference& r = *refs[size_t(i)];
                r.Line(inputs[size_t(i)].data());
                const std::vector<uint8_t> got(outputs[size_t(i)].begin(), outputs[size_t(i)].begin() + r.length);
                ASSERT_EQ(got, r.out) << "channel " << i << " line " << y;
            }
        }
        half->ClosePage();
        half->CloseJob();
    }
}

TEST(PlanarReference, ExactFullSumDropsThePerturbationOnlyInOneBitOutput) {
    // The first pixel leaves a carry of 3000 / 2 + r; the second is chosen so that carry and value
    // sum to exactly 65535 while its own perturbation is not zero. With 1-bit output that
    // perturbation is dropped, with 4-bit output it is diffused like any other.
    const std::vector<int8_t>& R = PlanarRandomIndexTable();
    const int first = 3000;
    const int carry = first / 2 + Perturbation()[size_t(R[1])][first];
    const int second = 65535 - carry;
    ASSERT_LT(second, 65515);
    ASSERT_NE(Perturbation()[size_t(R[2])][size_t(second)], 0) << "the fixture needs a perturbation at the sum";
    std::vector<uint16_t> line(16, 20000);
    line[0] = uint16_t(first);
    line[1] = uint16_t(second);
    for (int bits : {1, 4}) {
        SCOPED_TRACE(bits);
        const auto perturbation = InitRandomArray16();
        std::unique_ptr<cHalfSE1> h = New_cHalfSE1_1();
        h->width = 16;
        h->bitsSetting = bits;
        h->perturbation = perturbation->table;
        h->levelCodes[0] = 6;
        ASSERT_EQ(h->OpenJob(), 1);
        Reference ref(1, bits, 16, R, {}, {6, 0, 0});
        for (int y = 0; y < 4; ++y) {
            LineRequest request;
            request.input = line.data();
            h->Process(request);
            ref.Line(line.data());
            ASSERT_EQ(std::vector<uint8_t>(h->outputLine, h->outputLine + h->LineLength()), ref.out) << "line " << y;
        }
    }
}
