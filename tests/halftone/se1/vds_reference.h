// Step-by-step form of the variable-dot error diffusion, written from the algorithm for checking
// the tuned kernel bit for bit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vdsref {

// Turns one line of ink levels into two-bit droplet codes by error diffusion. At a dot, each plane
// tries its sizes in order, and the first to reach the threshold takes the dot. Error moves two
// ways: F passes it to the next dot in the running direction, while the rows keep it for the line
// that follows. The random index lives in State and moves on with the draws, so successive lines
// must share the same State and rows and run in order.
struct Size {
    const uint16_t* share;
    std::vector<int32_t>* row;
    int code;
};

struct Plane {
    std::vector<Size> sizes;  // in the order they are tried
};

// The 16-bit index wraps from 65535 to 0, so the random table needs 65536 entries. An entry also
// picks one of nine columns in the modulation tables, so it must lie in 0..8.
struct State {
    const int16_t* modulation;
    const int8_t* enh;
    const uint8_t* random;
    uint16_t index = 0;
};

// Divisors indexed by share / 16, valid only for shares 0..95; share 40 takes entry 2, which is 4.
inline const int kBoost13[6] = {3, 3, 4, 5, 6, 7};

// level(x, p): the ink level of plane p at dot x.
inline void DiffuseLine(bool boost, bool grid1x1, bool rtl, int w8, int firstPlane, int lastPlane,
                        std::vector<Plane>& planes, const std::function<int(int, int)>& level,
                        std::vector<std::vector<uint8_t>>& out, State& st,
                        bool noDotAtZeroLevelLast = false) {
    const int n = static_cast<int>(planes.size());
    // Both start at zero on each line and have room for three sizes per plane.
    std::vector<std::vector<int>> F(n, std::vector<int>(3, 0));
    std::vector<std::vector<int>> counter(n, std::vector<int>(3, 0));
    auto draw = [&]() { return static_cast<int>(st.random[st.index++]); };
    // Reads without advancing, so the next draw returns this same entry.
    auto peek = [&]() { return static_cast<int>(st.random[st.index]); };
    for (int s = 0; s < w8; ++s) {
        const int x = rtl ? w8 - 1 - s : s;
        const int ahead = rtl ? x - 1 : x + 1;
        const int behind = rtl ? x + 1 : x - 1;
        for (int p = firstPlane; p <= lastPlane; ++p) {
            const int L = level(x, p);
            int field = 0;
            for (size_t k = 0; k < planes[p].sizes.size(); ++k) {
                Size& size = planes[p].sizes[k];
                std::vector<int32_t>& R = *size.row;
                int& f = F[p][k];
                // Level 0 has no share even if the table's entry 0 is not zero.
                const int share = L == 0 ? 0 : size.share[L];
                // A droplet costs 4095: v = 3000 becomes -1095. If a larger size already holds the
                // dot, v stays as it is and its error is spread on.
                auto fire = [&](int& v) {
                    if (v >= 2048 && field == 0) {
                        field = size.code;
                        v = v - 4095;
                    }
                };
                if (s == 0) {
                    int v = share + R[x];
                    bool moves;
                    if (!rtl) {
                        if (v < 0) {
                            moves = false;
                        } else {
                            if (v > 4095) v = 4095;
                            fire(v);
                            moves = v != 0;
                        }
                    } else {
                        if (v < 0) {
                            v = 0;
                        } else {
                            if (v > 4095) v = 4095;
                            fire(v);
                        }
                        // Right to left, a zero share drops the carried error here even when it is
                        // positive; left to right, the value after firing decides.
                        moves = share != 0;
                    }
                    if (!moves) {
                        R[x] = 0;
                        f = R[ahead];
                        R[ahead] = 0;
                    } else {
                        // The first dot picks its modulation row by level; the middle dots pick
                        // theirs by share.
                        const int r = st.modulation[L * 9 + draw()];
                        R[x] = v + r - 2 * v / 3;
                        // Takes in the error the previous line left at the next dot. That entry is
                        // then cleared so it can collect error for the following line.
                        f = R[ahead] - r + 2 * v / 3;
                        R[ahead] = 0;
                    }
                } else if (s == w8 - 1) {
                    int v = share + f;
                    if (v < 0) v = 0;
                    if (v > 4095) v = 4095;
                    fire(v);
                    // There is no dot ahead, so the whole value stays in the rows, and no random
                    // entry is used.
                    R[behind] += v - 2 * v / 3;
                    R[x] += 2 * v / 3;
                } else if (!boost) {
                    int v = share + f;
                    if (v <= 0) {
                        // The error is dropped, including what the previous line left at the next
                        // dot, but a draw is still used, which keeps the index in step.
                        const int r = st.modulation[share * 9 + draw()];
                        R[behind] += r;
                        R[x] -= r;
                        f = 0;
                        R[ahead] = 0;
                        continue;
                    }
                    if (v > 4095) v = 4095;
                    if (share == 0) {
                        // No droplet and no draw, even from 2048 up. For v = 600 the parts are 400
                        // below, 100 behind and 100 ahead.
                        const int d = 2 * v / 3;
                        R[x] += d;
                        if (!rtl) {
                            R[behind] += v - v / 6 - d;
                            f = v / 6 + R[ahead];
                        } else {
                            R[behind] += v / 6;
                            f = v - v / 6 - d + R[ahead];
                        }
                        R[ahead] = 0;
                        continue;
                    }
                    fire(v);
                    const int Rv = draw();
                    const int r = rtl ? st.enh[share * 9 + Rv] : st.modulation[share * 9 + Rv];
                    const int flag = (Rv % 2 == 1) ? 1 : 0;
                    if (flag == 1) {
                        // The peeked entry adds noise without being used up: v = 1000 and an entry
                        // of 3 give w = 1048, which on the 1x1 grid sends 786 ahead and keeps 262
                        // below.
                        const int w = v + 16 * peek();
                        if (grid1x1) {
                            R[x] += r + (w - 3 * w / 4);
                            f = R[ahead] - r + 3 * w / 4;
                        } else {
                            R[x] += r + (w - 2 * w / 3);
                            f = R[ahead] - r + 2 * w / 3;
                        }
                    } else if (grid1x1) {
                        if (!rtl) {
                            // One part is found by subtraction so that rounding loses nothing: v =
                            // 1208 gives 151 behind, 906 below and 151 ahead.
                            R[behind] += r + (v - v / 8 - 3 * v / 4);
                            R[x] += 3 * v / 4 - r;
                            f = v / 8 + R[ahead];
                        } else {
                            R[behind] += r + v / 2;
                            R[x] += v / 4 - r;
                            f = (v - v / 2 - v / 4) + R[ahead];
                        }
                    } else {
                        if (!rtl) {
                            R[behind] += r + (v - v / 6 - 2 * v / 3);
                            R[x] += v / 6 - r;
                            f = 2 * v / 3 + R[ahead];
                        } else {
                            R[behind] += r + 2 * v / 3;
                            R[x] += v / 6 - r;
                            f = (v - v / 6 - 2 * v / 3) + R[ahead];
                        }
                    }
                    R[ahead] = 0;
                } else {
                    int v = share + f, fw = 0, dn = 0;
                    int& cnt = counter[p][k];
                    auto split = [&]() {
                        if (grid1x1) {
                            // The shift rounds a negative v down, where division would round
                            // toward zero: -5 gives -3, not -2.
                            fw = v >> 1;
                            dn = v >> 2;
                        } else {
                            fw = 2 * v / 3;
                            dn = v / 6;
                        }
                    };
                    if (v < 0) {
                        v = 0;
                        fw = 0;
                        dn = 0;
                        cnt = 0;
                    } else {
                        if (v > 2047) {
                            if (v > 4095) v = 4095;
                            fire(v);
                        }
                        split();
                        // A dot that has just fired has v at 0 or below, so it fails this test and
                        // resets the counter.
                        if (share <= 95 && v >= 1) {
                            const int P = peek();
                            if (P < cnt) {
                                cnt = 0;
                                // Pulls v part of the way to 2047: share 40 and v = 447 give 447 +
                                // 1600 / 4 = 847. Firing is already past, so only the neighbours
                                // gain.
                                v = v + (2047 - v) / kBoost13[share / 16];
                                split();
                                if (s % 2 == 1) {
                                    R[x] -= 32 * P;
                                    // Uses up the peeked entry on odd steps; on even steps the
                                    // draw below reads it again.
                                    st.index++;
                                }
                            } else {
                                cnt = cnt + 1;
                            }
                        } else {
                            cnt = 0;
                        }
                    }
                    const int m = st.modulation[share * 9 + draw()];
                    if (!rtl) {
                        R[behind] += m + v - fw - dn;
                        R[x] += dn - m;
                        f = fw + R[ahead];
                    } else {
                        R[behind] += v - fw - dn;
                        R[x] += dn - m;
                        f = m + fw + R[ahead];
                    }
                    R[ahead] = 0;
                }
            }
            // Clears only the printed code; the error rows still count the droplet as fired.
            if (noDotAtZeroLevelLast && rtl && s == w8 - 1 && L == 0) field = 0;
            // The leftmost dot sits in the top bits: x = 5 with code 3 sets 0x30 in byte 1. Codes
            // are OR-ed in, so the caller must pass zeroed bytes.
            out[p][x / 4] |= static_cast<uint8_t>(field << (6 - 2 * (x % 4)));
        }
    }
}

}  // namespace vdsref
