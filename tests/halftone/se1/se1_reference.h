// Plain, slow forms of the halftone kernels, written step by step from the algorithm so that the
// tuned kernels can be checked against them bit for bit.
#pragma once

#include <cstdint>
#include <vector>

namespace se1ref {

// Turns one line of ink levels into one-bit planes by error diffusion, in either direction. Within
// a line each ink's error travels in fwd; rows carries it to the next line, so the caller must
// keep rows between lines. Se1RefState lends the tables and keeps the random position, which runs
// on across inks and calls. Bits are only set, so planes must arrive cleared, and a line needs at
// least two positions.
struct Se1RefState {
    const int16_t* modulation;  // 4096 x 9
    const uint8_t* levelFlags;
    const uint8_t* randomTable;
    uint16_t randomIndex = 0;
};

inline const int kBoost[17] = {2, 3, 3, 4, 4, 5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// levelOf(x, ink) gives the level of ink at position x.
template <class LevelOf>
void DiffuseLine(int n, bool grid1x1, int w8, bool rtl, LevelOf levelOf,
                 std::vector<std::vector<int32_t>>& rows, std::vector<std::vector<uint8_t>>& planes,
                 Se1RefState& st) {
    std::vector<int> fwd(n, 0), cnt(n, 0);
    // The 16-bit index wraps from 65535 to 0, so the table needs 65536 bytes, each 0 to 8, since a
    // draw also picks one of a level's nine modulation values.
    auto draw = [&]() { return static_cast<int>(st.randomTable[st.randomIndex++]); };
    auto mod = [&](int level, int j) { return static_cast<int>(st.modulation[level * 9 + j]); };
    auto dot = [&](int i, int x) { planes[i][x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); };
    for (int s = 0; s < w8; ++s) {
        const int x = rtl ? w8 - 1 - s : s;
        const int next = rtl ? x - 1 : x + 1;
        const int prev = rtl ? x + 1 : x - 1;
        for (int i = 0; i < n; ++i) {
            std::vector<int32_t>& R = rows[i];
            const int L = levelOf(x, i);
            if (s == 0) {
                int v = L + R[x], f;
                if (v < 0) {
                    v = 0;
                    f = 0;
                } else if (v < 2048) {
                    f = (2 * v) / 3;
                } else if (v < 4096) {
                    dot(i, x);
                    v -= 4095;
                    f = (2 * v) / 3;
                } else {
                    dot(i, x);
                    v = 0;
                    f = 0;
                }
                const int m = mod(L, draw());
                R[x] = v + m - f;
                // Error waiting for the next pixel moves into fwd; its slot is then cleared to
                // collect error for the line below.
                fwd[i] = f - m + R[next];
                R[next] = 0;
            } else if (s < w8 - 1) {
                int v = L + fwd[i];
                if (v <= 0) {
                    // A saturated pixel drops its own error and makes no draw; a draw here would
                    // shift all later random values.
                    fwd[i] = R[next];
                    R[next] = 0;
                    cnt[i] = 0;
                    continue;
                }
                if (v >= 4095) {
                    dot(i, x);
                    fwd[i] = R[next];
                    R[next] = 0;
                    cnt[i] = 0;
                    continue;
                }
                if (v >= 2048) {
                    dot(i, x);
                    v -= 4095;
                }
                if (st.levelFlags[L] == 1 && L >= 1 && L <= 256) {
                    const int r = draw();
                    if (r < cnt[i]) {
                        // The dot is already decided, so the boost changes only the error passed
                        // on: at L = 40, v = 447 becomes 447 + 1600 / 3 = 980.
                        v = v + (2047 - v) / kBoost[L / 16];
                        cnt[i] = 0;
                        if (!rtl && s % 2 == 1) R[x] = R[x] - 32 * r;
                    } else {
                        cnt[i] = cnt[i] + 1;
                    }
                } else {
                    cnt[i] = 0;
                }
                const int m = mod(L, draw());
                int a, b;
                if (grid1x1) {
                    // Shifts round negative errors down, division rounds towards zero; c takes the
                    // remainder, so the shares still add up to v.
                    a = v >> 1;
                    b = v >> 2;
                } else {
                    a = (2 * v) / 3;
                    b = v / 6;
                }
                const int c = v - a - b;
                if (rtl) {
                    R[prev] += c;
                    R[x] += b - m;
                    fwd[i] = a + m + R[next];
                } else {
                    R[prev] += c + m;
                    R[x] += b - m;
                    fwd[i] = a + R[next];
                }
                R[next] = 0;
            } else {
                int v = L + fwd[i];
                if (v < 0) v = 0;
                if (v > 4095) v = 4095;
                if (v >= 2048) {
                    dot(i, x);
                    v -= 4095;
                }
                // No pixel follows, so the error stays in the row: v = 1000 leaves 666 here and
                // 334 in the slot before.
                const int f = (2 * v) / 3;
                R[prev] += v - f;
                R[x] += f;
            }
        }
    }
}

}  // namespace se1ref
