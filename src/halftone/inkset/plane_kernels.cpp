#include "halftone/inkset/plane_kernels.h"

namespace inkset {
namespace {

// The random table moves the threshold by up to 4 x 32 either way: enough to break the regular
// patterns of flat tints, too little to change a tint's density.
constexpr int kJitter = 32;

// Hands the error e of the dot at cell c on: 7/16 to the next dot, 3/16, 5/16 and 1/16 to the
// line below behind, at and ahead of the dot. The four parts always add up to e.
template <int kDir>
inline void Spread(int32_t* r, int c, int e, int& forward, int& ahead) {
    const int back = e * 3 / 16;
    const int down = e * 5 / 16;
    const int next = e / 16;
    forward = e - back - down - next;
    r[c - kDir] += back;
    r[c] = ahead + down;
    ahead = next;
}

// The output byte of a dot is gathered in a register and stored once it is complete: a store
// through a byte pointer would make the compiler reload every table pointer after it.
template <int kDir, int kDotsPerByte>
inline void StoreWhenComplete(uint8_t* out, int x, unsigned& acc) {
    constexpr int kLast = kDir > 0 ? kDotsPerByte - 1 : 0;
    if ((x & (kDotsPerByte - 1)) == kLast) {
        out[x / kDotsPerByte] = static_cast<uint8_t>(acc);
        acc = 0;
    }
}

template <int kDir>
void OneBit(const PlaneLine& line, PlaneRows& state) {
    int32_t* const r = state.rows;
    const int width = line.width;
    const int16_t* const levels = line.levels;
    const long stride = line.stride;
    const uint8_t* const randomTable = line.randomTable;
    uint8_t* const out = line.out;
    r[0] = r[width + 1] = 0;
    uint16_t idx = state.randomIndex;
    int forward = 0, ahead = 0;
    unsigned acc = 0;
    const int first = kDir > 0 ? 0 : width - 1;
    int x = first;
    for (int i = 0; i < width; ++i, x += kDir) {
        const int c = 1 + x;
        const int level = levels[x * stride];
        const int threshold = kThreshold + (randomTable[idx++] - 4) * kJitter;
        // Written without branches: whether a dot fires is as good as random in mid tones.
        const int inked = level > 0 ? -1 : 0;
        int e = (level + r[c] + forward) & inked;
        const bool fire = (e >= threshold) & (inked != 0);
        acc |= (fire ? 0x80u : 0u) >> (x & 7);
        e -= fire ? kLevelMax : 0;
        Spread<kDir>(r, c, e, forward, ahead);
        StoreWhenComplete<kDir, 8>(out, x, acc);
    }
    // A line that ends inside a byte.
    if (acc) out[(x - kDir) / 8] = static_cast<uint8_t>(acc);
    state.randomIndex = idx;
}

template <int kDir, int kSizes>
void Vds(const PlaneLine& line, const DropletSet& d, PlaneRows& state) {
    const int width = line.width;
    const int stride = width + 2;
    int32_t* const rows[3] = {state.rows, state.rows + stride, state.rows + 2 * stride};
    const uint16_t* const share[3] = {d.share[0], d.share[1], d.share[2]};
    const unsigned codes[3] = {d.code[0], d.code[1], d.code[2]};
    const int16_t* const levels = line.levels;
    const long levelStride = line.stride;
    const uint8_t* const randomTable = line.randomTable;
    uint8_t* const out = line.out;
    for (int k = 0; k < kSizes; ++k) rows[k][0] = rows[k][width + 1] = 0;
    uint16_t idx = state.randomIndex;
    int forward[3] = {0, 0, 0}, ahead[3] = {0, 0, 0};
    unsigned acc = 0;
    const int first = kDir > 0 ? 0 : width - 1;
    int x = first;
    for (int i = 0; i < width; ++i, x += kDir) {
        const int c = 1 + x;
        const int level = levels[x * levelStride];
        const int threshold = kThreshold + (randomTable[idx++] - 4) * kJitter;
        // Written without branches: whether a size fires is as good as random in mid tones.
        const int inked = level > 0 ? -1 : 0;
        unsigned code = 0;
        for (int k = 0; k < kSizes; ++k) {
            int e = (share[k][level] + rows[k][c] + forward[k]) & inked;
            // Where a larger size took the dot this one owes at most one droplet: a dark tint
            // whose larger droplets keep a smaller size from printing would otherwise build a
            // debt without bound, which the tint below it prints as a band of that size.
            const bool owesMore = (code != 0) & (e > kLevelMax);
            e = owesMore ? kLevelMax : e;
            const bool fire = (e >= threshold) & (code == 0) & (inked != 0);
            code |= fire ? codes[k] : 0u;
            e -= fire ? kLevelMax : 0;
            Spread<kDir>(rows[k], c, e, forward[k], ahead[k]);
        }
        acc |= code << (6 - 2 * (x & 3));
        StoreWhenComplete<kDir, 4>(out, x, acc);
    }
    if (acc) out[(x - kDir) / 4] = static_cast<uint8_t>(acc);
    state.randomIndex = idx;
}

template <int kDir>
void VdsSizes(const PlaneLine& line, const DropletSet& d, PlaneRows& state) {
    switch (d.sizes) {
        case 1:
            Vds<kDir, 1>(line, d, state);
            break;
        case 2:
            Vds<kDir, 2>(line, d, state);
            break;
        default:
            Vds<kDir, 3>(line, d, state);
            break;
    }
}

}  // namespace

void DiffuseOneBitPlane(const PlaneLine& line, PlaneRows& state) {
    if (line.width <= 0) return;
    if (line.rightToLeft)
        OneBit<-1>(line, state);
    else
        OneBit<1>(line, state);
}

void DiffuseVdsPlane(const PlaneLine& line, const DropletSet& droplets, PlaneRows& state) {
    if (line.width <= 0 || droplets.sizes <= 0) return;
    if (line.rightToLeft)
        VdsSizes<-1>(line, droplets, state);
    else
        VdsSizes<1>(line, droplets, state);
}

}  // namespace inkset
