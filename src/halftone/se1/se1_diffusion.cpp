/*
 * Turns lines of multi-ink levels into one-bit planes by error diffusion. Se1SelectKernel picks a
 * kernel for the ink count and grid, and the kernel then chooses a line loop for the direction and
 * pixel repeat. Each ink has one row of errors, which is read for the current line and refilled in
 * place for the next, so lines must be processed in order with the same rows. The random index is
 * likewise carried from line to line. The two fill functions prepare the modulation and flag
 * tables in the layout that the loop reads.
 */
#include "halftone/se1/se1_diffusion.h"

#include "halftone/se1/se1_scan.h"

namespace se1 {

// Divisors for the highlight aid, indexed by level / 16; the 17th entry serves level 256 alone. A
// smaller divisor gives a stronger push.
const int kBoost12[17] = {2, 3, 3, 4, 4, 5, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Scales the curve by level band: an entry of -7 at level 300 becomes -14. Levels between the
// bands are not written, so the caller must supply a buffer that already holds zeros there.
void Se1FillModulation(int16_t* modulation, const int8_t* enhRandCurve) {
    struct Band {
        int first, last, scale;
    };
    // Levels 0..127 and 1440..1835 get no modulation.
    static const Band kBands[] = {
        {128, 511, 2}, {512, 1023, 3}, {1024, 1279, 4}, {1280, 1439, 5}, {1836, 2243, 9}, {2244, 4095, 5},
    };
    for (const Band& band : kBands)
        for (int level = band.first; level <= band.last; ++level)
            for (int j = 0; j < kModulationColumns; ++j)
                modulation[level * kModulationColumns + j] =
                    static_cast<int16_t>(enhRandCurve[level * kModulationColumns + j] * band.scale);
}

// Flags levels 0..95 for the highlight aid; the line loop itself excludes level 0.
void Se1FillLevelFlags(uint8_t* levelFlags) {
    for (int level = 0; level < 256; ++level) levelFlags[level] = level < 96 ? 1 : 0;
}

namespace {

// Processes one line of w8 positions for N inks. Levels are interleaved by pixel, while error rows
// and planes are stored one ink after another. A level also selects a modulation row, so it must
// lie within 0..4095.
template <int N, Se1Grid kGrid, bool kRightToLeft, bool kRepeat>
void DiffuseLine(const int16_t* levels, int w8, int hFactor, int32_t* rows, uint8_t* planes,
                 int planeLineBytes, const Se1Tables& tables, uint16_t& randomIndexRef) {
    const int16_t* const modulation = tables.modulation;
    const uint8_t* const levelFlags = tables.levelFlags;
    const uint8_t* const randomTable = tables.randomTable;
    // The 16-bit index wraps from 65535 to 0, so the random table must cover that whole range.
    uint16_t randomIndex = randomIndexRef;

    constexpr int dir = kRightToLeft ? -1 : 1;
    int forward[N];
    unsigned counter[N];
    for (int i = 0; i < N; ++i) counter[i] = 0;

    // Position, its input pixel and the repeat within the pixel.
    int x = kRightToLeft ? w8 - 1 : 0;
    // Going right to left with w8 = 24 and a factor of 3, the start is x = 23, pixel 7, repeat 2.
    int pixel = x / hFactor;
    int repeat = x % hFactor;
    auto advance = [&]() {
        x += dir;
        if (!kRepeat)
            pixel += dir;
        else
            StepPixel<kRightToLeft>(pixel, repeat, hFactor);
    };
    auto setDot = [&](int ink) {
        // Dots are only ever added, so the planes must be cleared before the line starts.
        planes[ink * planeLineBytes + (x >> 3)] |= static_cast<uint8_t>(0x80u >> (x & 7));
    };

    // First position.
    {
        const int16_t* lv = levels + pixel * N;
        for (int i = 0; i < N; ++i) {
            int32_t* const r = rows + i * w8;
            const int level = lv[i];
            int v = level + r[x];
            int f;
            // At this position negative sums and sums from 4096 up lose their error instead of
            // passing it on.
            if (v < 0) {
                v = 0;
                f = 0;
            } else if (v < 2048) {
                f = (2 * v) / 3;
            } else if (v < 4096) {
                setDot(i);
                v -= 4095;
                f = (2 * v) / 3;
            } else {
                setDot(i);
                v = 0;
                f = 0;
            }
            const int m = modulation[level * kModulationColumns + randomTable[randomIndex++]];
            // A third of the error stays for the next line and the rest goes forward. A sum of
            // 3000 prints, leaving -1095: -730 moves on and -365 stays. The modulation is added on
            // one side and taken off the other, so it shifts error without changing the total.
            r[x] = v + m - f;
            forward[i] = f - m + r[x + dir];
            // The neighbour's old error now travels in forward, so its cell is freed to collect
            // error for the next line.
            r[x + dir] = 0;
        }
        advance();
    }

    // Middle positions. The common path is written without branches on the dot decision (it
    // is data-dependent and unpredictable); the highlight aid branches on the level, which
    // changes slowly along a line. Dots gather in one byte per ink, stored when a byte is full.
    unsigned acc[N];
    for (int i = 0; i < N; ++i) acc[i] = 0;
    const int byteEnd = kRightToLeft ? 0 : 7;
    for (int s = 1; s < w8 - 1; ++s) {
        const int16_t* lv = levels + pixel * N;
        const int bitShift = 7 - (x & 7);
        for (int i = 0; i < N; ++i) {
            int32_t* const r = rows + i * w8;
            const int level = lv[i];
            int v = level + forward[i];
            const int pass = (v <= 0) | (v >= 4095);  // no error moves and nothing is drawn
            const int dot = v >= 2048;
            // The dot is recorded before the pass test, so a sum of 4095 or more still prints;
            // just its leftover error is dropped.
            acc[i] |= static_cast<unsigned>(dot) << bitShift;
            v -= dot * 4095;
            // Must be read before the cell is cleared, or the error left by the previous line
            // would be lost.
            const int next = r[x + dir];
            r[x + dir] = 0;
            if (pass) {
                forward[i] = next;
                counter[i] = 0;
                continue;
            }
            // In light tones the counter grows with each flagged position that gets no push, which
            // makes a push ever more likely. At level 40 the divisor is 3, so an error of 500
            // rises by 515 to 1015.
            if (levelFlags[level] && level >= 1 && level <= 256) {
                const unsigned rnd = randomTable[randomIndex++];
                if (rnd < counter[i]) {
                    v += (2047 - v) / kBoost12[level >> 4];
                    counter[i] = 0;
                    // On odd steps from left to right, part of the push is taken back from the
                    // next line at this position.
                    if (!kRightToLeft && (s & 1)) r[x] -= 32 * static_cast<int>(rnd);
                } else {
                    ++counter[i];
                }
            } else {
                counter[i] = 0;
            }
            const int m = modulation[level * kModulationColumns + randomTable[randomIndex++]];
            int a, b;
            // For an error of 600, the 2x1 grid gives a = 400, b = 100, c = 100, and the 1x1 grid
            // 300, 150, 150.
            if (kGrid == Se1Grid::k2x1) {
                a = (2 * v) / 3;
                b = a / 4;  // = v / 6: nested truncating divisions compose
            } else {
                a = v >> 1;
                b = v >> 2;
            }
            // Taking c as the remainder means that rounding loses no error, for negative values
            // too.
            const int c = v - a - b;
            // The modulation leaves the cell below and goes ahead when moving right to left, but
            // to the cell behind when moving left to right. The total is unchanged either way.
            if (kRightToLeft) {
                r[x - dir] += c;
                r[x] += b - m;
                forward[i] = a + m + next;
            } else {
                r[x - dir] += c + m;
                r[x] += b - m;
                forward[i] = a + next;
            }
        }
        // The last dot of a byte in walking order is x & 7 = 7 going right and 0 going left.
        if ((x & 7) == byteEnd) {
            for (int i = 0; i < N; ++i) {
                planes[i * planeLineBytes + (x >> 3)] |= static_cast<uint8_t>(acc[i]);
                acc[i] = 0;
            }
        }
        advance();
    }
    // The last position's byte holds dots of the middle positions not yet stored.
    for (int i = 0; i < N; ++i) planes[i * planeLineBytes + (x >> 3)] |= static_cast<uint8_t>(acc[i]);

    // Last position: no draw.
    {
        // This position takes no random number but can still print. With nothing ahead, its error
        // is split between its own cell and the one behind it.
        const int16_t* lv = levels + pixel * N;
        for (int i = 0; i < N; ++i) {
            int32_t* const r = rows + i * w8;
            int v = lv[i] + forward[i];
            if (v < 0)
                v = 0;
            else if (v > 4095)
                v = 4095;
            if (v >= 2048) {
                setDot(i);
                v -= 4095;
            }
            const int f = (2 * v) / 3;
            r[x - dir] += v - f;
            r[x] += f;
        }
    }
    // Handing the index back lets the next line continue the random sequence instead of repeating
    // it.
    randomIndexRef = randomIndex;
}

template <int N, Se1Grid kGrid>
void Diffuse(const int16_t* levels, int w8, int hFactor, int32_t* rows, uint8_t* planes, int planeLineBytes,
             bool rightToLeft, const Se1Tables& tables, uint16_t& randomIndex) {
    // Narrower lines are skipped entirely: no dots, no change to the errors and no random numbers
    // used.
    if (w8 < 8) return;
    // One position per pixel is the common case and needs no repeat count.
    if (hFactor == 1) {
        if (rightToLeft)
            DiffuseLine<N, kGrid, true, false>(levels, w8, 1, rows, planes, planeLineBytes, tables,
                                               randomIndex);
        else
            DiffuseLine<N, kGrid, false, false>(levels, w8, 1, rows, planes, planeLineBytes, tables,
                                                randomIndex);
    } else if (rightToLeft) {
        DiffuseLine<N, kGrid, true, true>(levels, w8, hFactor, rows, planes, planeLineBytes, tables,
                                          randomIndex);
    } else {
        DiffuseLine<N, kGrid, false, true>(levels, w8, hFactor, rows, planes, planeLineBytes, tables,
                                           randomIndex);
    }
}

}  // namespace

// Returns null for ink counts other than 4, 6, 7 and 8, so the result needs a check before it is
// called.
Se1DiffuseFn Se1SelectKernel(int inkCount, Se1Grid grid) {
    const bool g1 = grid == Se1Grid::k1x1;
    switch (inkCount) {
        case 4:
            return g1 ? &Diffuse<4, Se1Grid::k1x1> : &Diffuse<4, Se1Grid::k2x1>;
        case 6:
            return g1 ? &Diffuse<6, Se1Grid::k1x1> : &Diffuse<6, Se1Grid::k2x1>;
        case 7:
            return g1 ? &Diffuse<7, Se1Grid::k1x1> : &Diffuse<7, Se1Grid::k2x1>;
        case 8:
            return g1 ? &Diffuse<8, Se1Grid::k1x1> : &Diffuse<8, Se1Grid::k2x1>;
        default:
            return nullptr;
    }
}

}  // namespace se1
