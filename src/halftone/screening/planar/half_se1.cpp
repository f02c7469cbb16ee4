#include "halftone/screening/planar/half_se1.h"

#include <cmath>
#include <cstring>
#include <new>
#include <random>
#include <stdexcept>

namespace {

// Divisors of the highlight boost, by v / 256 for droplet amounts up to 1535.
constexpr int kBoost13_16[32] = {2, 3, 4, 5, 6, 7};
constexpr int32_t kHighlightLimit = 1535;

int PerturbationMultiplier(int v) {
    struct Range {
        int from;
        int mult;
    };
    // clang-format off
    static constexpr Range kRanges[] = {
        {63488, 9}, {61440, 7}, {37952, 5}, {35904, 6}, {29376, 7},
        {20480, 5}, {16384, 4}, {8192, 3},  {2048, 2},  {1, 1},
    };
    // clang-format on
    for (const Range& range : kRanges)
        if (v >= range.from) return range.mult;
    return 0;
}

}  // namespace

std::unique_ptr<PerturbationTables> InitRandomArray16() {
    static constexpr double kFactor[kPerturbationTables] = {1, 0.5, 0.25, 0.125, 0, 0.125, 0.25, 0.5, 1};
    static constexpr int kSign[kPerturbationTables] = {-1, -1, -1, -1, 0, 1, 1, 1, 1};
    auto tables = std::make_unique<PerturbationTables>();
    tables->block.assign(kPerturbationTables * kPerturbationEntries, 0);
    for (int k = 0; k < kPerturbationTables; ++k) {
        int16_t* table = tables->block.data() + size_t(k) * kPerturbationEntries;
        tables->table[size_t(k)] = table;
        for (int v = 1; v < 65515; ++v) {
            const double m = v < 1024 ? v : 1024;
            const int magnitude = int(std::floor(m * kFactor[k] + 0.5));
            table[v] = int16_t(kSign[k] * magnitude * PerturbationMultiplier(v));
        }
    }
    return tables;
}

const std::vector<int8_t>& PlanarRandomIndexTable() {
    static const std::vector<int8_t> table = [] {
        std::vector<int8_t> values(65536);
        std::mt19937 generator(1);
        for (int8_t& value : values) value = int8_t(generator() % 9);
        return values;
    }();
    return table;
}

cHalfSE1::cHalfSE1() {
    for (int j = 0; j < kPlanarMaxLevels; ++j) levelCodes[size_t(j)] = uint16_t(j < 7 ? j + 1 : 0);
}

cHalfSE1::~cHalfSE1() = default;

void cHalfSE1::CloseJob() {
    m_error.clear();
    m_error.shrink_to_fit();
    m_random.clear();
    m_random.shrink_to_fit();
    if (m_ownedOutput) {
        outputLine = nullptr;
        m_ownedOutput.reset();
    }
    m_levels = 0;
}

void cHalfSE1::ClosePage() {
    std::fill(m_error.begin(), m_error.end(), 0);
}

unsigned cHalfSE1::Process(CPlanarLineRequest& request) {
    request.Done(true);
    return 1;
}

int cHalfSE1::OpenLevels(int levels) {
    if (width < 0) return 0;
    if (bitsSetting == 4) {
        m_outputBits = 4;
        m_paddedWidth = 2 * ((width + 1) / 2);
        m_lineLength = m_paddedWidth / 2;
    } else if (levels == 1) {
        m_outputBits = 1;
        m_paddedWidth = 8 * ((width + 7) / 8);
        m_lineLength = m_paddedWidth / 8;
    } else {
        m_outputBits = 2;
        m_paddedWidth = 4 * ((width + 3) / 4);
        m_lineLength = m_paddedWidth / 4;
    }
    if (levels > 1)
        for (int j = 0; j < levels; ++j)
            if (levelTables[size_t(j)] == nullptr) return 0;
    for (const int16_t* table : perturbation)
        if (table == nullptr) return 0;
    try {
        if (outputLine == nullptr) {
            m_ownedOutput.reset(new uint8_t[size_t(m_lineLength) + 1]());
            outputLine = m_ownedOutput.get();
        }
        m_error.assign(size_t(levels) * size_t(m_paddedWidth + 2), 0);
        m_random = PlanarRandomIndexTable();
    } catch (const std::bad_alloc&) {
        CloseJob();
        return 0;
    }
    m_levels = levels;
    return 1;
}

template <int L, int Bits>
void cHalfSE1::Line(const uint16_t* input) {
    // Level order per pixel: the middle droplet first, then the small, then the large one.
    static constexpr int kOrder[3][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}};
    const int W = m_paddedWidth;
    const int stride = W + 2;
    std::memset(outputLine, 0, size_t(m_lineLength));
    int d;
    if (m_direction == 0) {
        d = 1;
        m_direction = 1;
    } else {
        d = -1;
        m_direction = 0;
    }
    int32_t carry[L] = {};
    int32_t run[L] = {};
    int32_t* rows[L];
    const uint16_t* tables[L];
    for (int l = 0; l < L; ++l) {
        rows[l] = m_error.data() + size_t(l) * size_t(stride);
        tables[l] = levelTables[size_t(l)];
    }
    const int8_t* R = m_random.data();
    const int16_t* const* P = perturbation.data();
    uint16_t p = m_position;
    uint8_t* out = outputLine;
    for (int i = 0; i < W; ++i) {
        const int x = d > 0 ? i : W - 1 - i;
        const int c = x + 1;
        const uint16_t value = input[x];
        bool fired[L];
        for (int k = 0; k < L; ++k) {
            const int l = kOrder[L - 1][k];
            int32_t* E = rows[l];
            const int32_t v = L == 1 ? int32_t(value) : int32_t(tables[l][value]);
            int32_t e = carry[l];
            int32_t r = 0;
            if (v != 0) {
                e += v;
                ++p;
                r = P[R[p]][v];
            }
            if (e <= 0) {
                // Nothing to print: the negative or zero sum is dropped, not diffused.
                carry[l] = E[c + d];
                E[c + d] = 0;
                run[l] = 0;
                fired[l] = false;
                continue;
            }
            if (e > 32767) {
                fired[l] = true;
                if (L == 1 && Bits == 1) {
                    if (e >= 65535) {
                        e = 0;
                        r = 0;
                    } else {
                        e -= 65535;
                    }
                } else {
                    e = e > 65535 ? 0 : e - 65535;
                }
                run[l] = 0;
            } else {
                fired[l] = false;
                if (v <= kHighlightLimit) {
                    if (R[p] >= run[l]) {
                        ++run[l];
                    } else {
                        // A long empty run in a highlight: pull the error toward the threshold.
                        e += (32767 - e) / kBoost13_16[v >> 8];
                        if (i & 1) {
                            ++p;
                            E[c] -= 512 * R[p];
                        }
                        run[l] = 0;
                    }
                } else {
                    run[l] = 0;
                }
            }
            const int32_t h = e >> 1;
            const int32_t q = e >> 2;
            E[c - d] += e - h - q;
            E[c] += q - r;
            carry[l] = h + r + E[c + d];
            E[c + d] = 0;
        }
        int chosen = -1;
        if (L == 3 && fired[2])
            chosen = 2;
        else if (L >= 2 && fired[L >= 2 ? 1 : 0])
            chosen = 1;
        else if (fired[0])
            chosen = 0;
        if (chosen < 0) continue;
        if constexpr (Bits == 1) {
            out[x >> 3] |= uint8_t(0x80u >> (x & 7));
        } else if constexpr (Bits == 2) {
            out[x >> 2] |= uint8_t((chosen + 1) << (6 - 2 * (x & 3)));
        } else {
            const unsigned code = levelCodes[size_t(chosen)] & 0xFu;
            out[x >> 1] |= uint8_t((x & 1) ? code : code << 4);
        }
    }
    m_position = p;
}

unsigned cHalfSE1::RunLine(CPlanarLineRequest& request) {
    try {
        const uint16_t* input = request.input;
        if (m_levels == 0 || input == nullptr || outputLine == nullptr)
            throw std::runtime_error("planar channel not ready");
        switch (m_levels * 10 + m_outputBits) {
            case 11:
                Line<1, 1>(input);
                break;
            case 14:
                Line<1, 4>(input);
                break;
            case 22:
                Line<2, 2>(input);
                break;
            case 24:
                Line<2, 4>(input);
                break;
            case 32:
                Line<3, 2>(input);
                break;
            case 34:
                Line<3, 4>(input);
                break;
            default:
                throw std::runtime_error("planar channel packing");
        }
    } catch (...) {
        request.Done(false);
        return 0;
    }
    request.Done(true);
    return request.result;
}

std::unique_ptr<cHalfSE1> New_cHalfSE1_1() {
    return std::make_unique<cHalfSE1_1>();
}
std::unique_ptr<cHalfSE1> New_cHalfSE1_2() {
    return std::make_unique<cHalfSE1_2>();
}
std::unique_ptr<cHalfSE1> New_cHalfSE1_3() {
    return std::make_unique<cHalfSE1_3>();
}
