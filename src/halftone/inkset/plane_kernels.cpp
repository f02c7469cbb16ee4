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

template <int kDir>
void OneBit(const PlaneLine& line, PlaneRows& state) {
    int32_t* r = state.rows;
    r[0] = r[line.width + 1] = 0;
    uint16_t idx = state.randomIndex;
    int forward = 0, ahead = 0;
    const int first = kDir > 0 ? 0 : line.width - 1;
    for (int i = 0, x = first; i < line.width; ++i, x += kDir) {
        const int c = 1 + x;
        const int level = line.levels[static_cast<long>(x) * line.stride];
        const int threshold = kThreshold + (line.randomTable[idx++] - 4) * kJitter;
        const int inked = level > 0 ? -1 : 0;
        int e = (level + r[c] + forward) & inked;
        const bool fire = (e >= threshold) & (inked != 0);
        line.out[x >> 3] |= static_cast<uint8_t>((fire ? 0x80u : 0u) >> (x & 7));
        e -= fire ? kLevelMax : 0;
        Spread<kDir>(r, c, e, forward, ahead);
    }
    state.randomIndex = idx;
}

template <int kDir, int kSizes>
void Vds(const PlaneLine& line, const DropletSet& d, PlaneRows& state) {
    const int stride = line.width + 2;
    int32_t* rows[3] = {state.rows, state.rows + stride, state.rows + 2 * stride};
    for (int k = 0; k < kSizes; ++k) rows[k][0] = rows[k][line.width + 1] = 0;
    uint16_t idx = state.randomIndex;
    int forward[3] = {0, 0, 0}, ahead[3] = {0, 0, 0};
    const int first = kDir > 0 ? 0 : line.width - 1;
    for (int i = 0, x = first; i < line.width; ++i, x += kDir) {
        const int c = 1 + x;
        const int level = line.levels[static_cast<long>(x) * line.stride];
        const int threshold = kThreshold + (line.randomTable[idx++] - 4) * kJitter;
        // Written without branches: whether a size fires is as good as random in mid tones.
        const int inked = level > 0 ? -1 : 0;
        unsigned code = 0;
        for (int k = 0; k < kSizes; ++k) {
            int e = (d.share[k][level] + rows[k][c] + forward[k]) & inked;
            const bool fire = (e >= threshold) & (code == 0) & (inked != 0);
            code |= fire ? d.code[k] : 0u;
            e -= fire ? kLevelMax : 0;
            Spread<kDir>(rows[k], c, e, forward[k], ahead[k]);
        }
        line.out[x >> 2] |= static_cast<uint8_t>(code << (6 - 2 * (x & 3)));
    }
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
