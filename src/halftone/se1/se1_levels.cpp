/*
 * Turns a line of 4-byte pixels into ink levels, one pass per ink set. Each pass fetches its table
 * pointers once, then hands ForEachPixel a conversion that looks up the pixel's bytes, sums the
 * levels, scales them down through Cut when the sum breaks the ink limit, and stores the result.
 * ForEachPixel deals with white pixels, repeats and the padding beyond the line, so a conversion
 * must depend on nothing but the pixel's four bytes and values fixed for the call. Nothing is kept
 * between calls.
 */
#include "halftone/se1/se1_levels.h"

#include <cstring>
#include <initializer_list>

namespace se1 {

namespace {

// Byte order does not matter, because the word is only compared with zero and with the previous
// one; memcpy allows a line that is not aligned to 4 bytes.
inline uint32_t PixelWord(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

inline const uint16_t* Table(const LevelInput& in, int t) {
    return in.lutBank + t * kLutEntries;
}

// Takes share / d of v away, multiplying first so that the fraction is not lost. The removed part
// is truncated, and a share above d clamps to 0: Cut(1000, 983, 4096) removes 239 and gives 761.
// The divisor must not be 0.
inline int Cut(int v, int share, int d) {
    return v > 0 ? ClampLevel(v - v * share / d) : 0;
}

// Runs convert(pixel bytes, out) for every pixel of the line, reusing the result of the previous
// pixel when it repeats and writing zeros for paper white and beyond the line's end.
template <int N, class Convert>
void ForEachPixel(const LevelInput& in, int pixelCount, int16_t* out, Convert convert) {
    const int inLine = in.pixelsInLine < pixelCount ? in.pixelsInLine : pixelCount;
    // Starting at 0 works because a zero word never reaches the comparison below, so the first
    // inked pixel is converted before lastLevels is used. White pixels leave both values alone, so
    // a colour that resumes after a white gap is still reused.
    uint32_t last = 0;
    int16_t lastLevels[N] = {};
    int p = 0;
    for (; p < inLine; ++p, out += N) {
        const uint8_t* px = in.line + 4 * p;
        const uint32_t word = PixelWord(px);
        if (word == 0) {
            // Paper white takes no ink, whatever the tables say.
            std::memset(out, 0, sizeof lastLevels);
            continue;
        }
        if (word != last) {
            last = word;
            convert(px, lastLevels);
        }
        std::memcpy(out, lastLevels, sizeof lastLevels);
    }
    if (p < pixelCount) std::memset(out, 0, sizeof(int16_t) * N * (pixelCount - p));
}

// Writes the levels of one pixel, each kept on the 12-bit scale.
template <int N>
inline void StoreLevels(int16_t* lv, const int (&v)[N]) {
    // Pixels that were not cut arrive with raw table values, so this clamp is what keeps them in
    // range.
    for (int i = 0; i < N; ++i) lv[i] = static_cast<int16_t>(ClampLevel(v[i]));
}

// The four-ink pass; kScreenRule: the screening rule of when to cut (see the header).
template <bool kScreenRule>
void LevelsFour(const LevelInput& in, int pixelCount, int16_t* out) {
    const uint16_t* t0 = Table(in, 0);
    const uint16_t* t1 = Table(in, 1);
    const uint16_t* t2 = Table(in, 2);
    const uint16_t* t3 = Table(in, 3);
    const TilConstants til = in.til;
    const int limit = in.totalInkLimit;
    ForEachPixel<4>(in, pixelCount, out, [&](const uint8_t* px, int16_t* lv) {
        int c = t0[px[0]], m = t1[px[1]], y = t2[px[2]], k = t3[px[3]];
        const int s = c + m + y + k;
        // The two rules differ for small limits: with limit 3000 and a sum of 4000 the screening
        // rule cuts, while the other one leaves the pixel alone if minSum is 4095.
        const bool cut =
            kScreenRule ? limit != 16380 && s > limit : limit <= 16379 && s > til.minSum && s - limit > 0;
        if (cut) {
            const int e = s - limit;
            const int d =
                k == 0 ? til.divNoBlack : (c == 0 || m == 0 || y == 0 ? til.divPartial : til.divFull);
            // With the default constants, four levels of 4000 and a limit of 12000 give e = 4000,
            // t = 1232 and b = 408. With divisor 4096 the colours drop to 2797 and black to 3602,
            // a sum of 11993.
            const int t = e * til.colourFactor / s;
            const int b = e * til.blackFactor / s;
            c = Cut(c, t, d);
            m = Cut(m, t, d);
            y = Cut(y, t, d);
            k = Cut(k, b, d);
        }
        StoreLevels(lv, {c, m, y, k});
    });
}

}  // namespace

void LevelsCMYK(const LevelInput& in, int pixelCount, int16_t* out) {
    LevelsFour<false>(in, pixelCount, out);
}

void LevelsCMYKScreen(const LevelInput& in, int pixelCount, int16_t* out) {
    LevelsFour<true>(in, pixelCount, out);
}

void LevelsCMYKcm(const LevelInput& in, int pixelCount, int16_t* out) {
    const uint16_t* t22 = Table(in, 22);
    const uint16_t* t23 = Table(in, 23);
    const uint16_t* t2 = Table(in, 2);
    const uint16_t* t3 = Table(in, 3);
    const uint16_t* t14 = Table(in, 14);
    const uint16_t* t15 = Table(in, 15);
    const TilConstants til = in.til;
    const int limit = in.totalInkLimit;
    ForEachPixel<6>(in, pixelCount, out, [&](const uint8_t* px, int16_t* lv) {
        int c = t22[px[0]], m = t23[px[1]], y = t2[px[2]], k = t3[px[3]];
        int lc = t14[px[0]], lm = t15[px[1]];
        const int s = c + m + y + k + lc + lm;
        if (limit <= 16379 && s > til.minSum && s - limit > 0) {
            const int e = s - limit;
            int d;
            // Dark and light cyan come from the same input byte, as do the magentas, so a family
            // counts as missing only when both its levels are 0.
            if (k == 0)
                d = til.divNoBlack;
            else if ((c == 0 && lc == 0) || (m == 0 && lm == 0) || y == 0)
                d = til.divPartial;
            else
                d = til.divFull;
            const int t = e * til.colourFactor / s;
            c = Cut(c, t, d);
            m = Cut(m, t, d);
            y = Cut(y, t, d);
            lc = Cut(lc, t, d);
            lm = Cut(lm, t, d);
            k = Cut(k, e * til.blackFactor / s, d);
        }
        StoreLevels(lv, {c, m, y, k, lc, lm});
    });
}

void LevelsCMYKcmk(const LevelInput& in, int pixelCount, int16_t* out) {
    const uint16_t* t22 = Table(in, 22);
    const uint16_t* t23 = Table(in, 23);
    const uint16_t* t2 = Table(in, 2);
    const uint16_t* t25 = Table(in, 25);
    const uint16_t* t14 = Table(in, 14);
    const uint16_t* t15 = Table(in, 15);
    const uint16_t* t17 = Table(in, 17);
    const TilConstants til = in.til;
    const int limit = in.totalInkLimit;
    ForEachPixel<7>(in, pixelCount, out, [&](const uint8_t* px, int16_t* lv) {
        int c = t22[px[0]], m = t23[px[1]], y = t2[px[2]], k = t25[px[3]];
        int lc = t14[px[0]], lm = t15[px[1]], lk = t17[px[3]];
        const int s = c + m + y + k + lc + lm + lk;
        if (limit <= 16379 && s > til.minSum && s - limit > 0) {
            const int e = s - limit;
            int d;
            // Either black at 0 selects this divisor, while the black cut below depends on k
            // alone: with k at 0, a light black level counts in the sum but is not reduced.
            if (k == 0 || lk == 0)
                d = til.divNoBlack;
            else if ((c == 0 && lc == 0) || (m == 0 && lm == 0) || y == 0)
                d = til.divPartial;
            else
                d = til.divFull;
            // Seven tables far off the scale (the linearization library's values are taken as
            // they come by the screens) would overflow 32 bits here.
            const int t = static_cast<int>(int64_t{e} * til.colourFactor / s);
            c = Cut(c, t, d);
            m = Cut(m, t, d);
            y = Cut(y, t, d);
            lc = Cut(lc, t, d);
            lm = Cut(lm, t, d);
            if (k > 0) {
                const int b = static_cast<int>(int64_t{e} * til.blackFactor / s);
                k = Cut(k, b, d);
                lk = Cut(lk, b, d);
            }
        }
        StoreLevels(lv, {c, m, y, k, lc, lm, lk});
    });
}

void LevelsCMYKcmkk(const LevelInput& in, const uint16_t* const* blackSplit, int pixelCount, int16_t* out) {
    const uint16_t* t22 = Table(in, 22);
    const uint16_t* t23 = Table(in, 23);
    const uint16_t* t2 = Table(in, 2);
    const uint16_t* t25 = Table(in, 25);
    const uint16_t* t14 = Table(in, 14);
    const uint16_t* t15 = Table(in, 15);
    const uint16_t* t17 = Table(in, 17);
    const uint16_t* t16 = Table(in, 16);
    const int limit = in.totalInkLimit;
    ForEachPixel<8>(in, pixelCount, out, [&](const uint8_t* px, int16_t* lv) {
        int c = t22[px[0]], m = t23[px[1]], y = t2[px[2]];
        int lc = t14[px[0]], lm = t15[px[1]];
        int k, lk, llk;
        if (blackSplit) {
            // The clamp keeps b a valid index into the 4096-entry split tables. The third black
            // bypasses the split and is looked up by the input byte.
            const int b = ClampLevel(t25[px[3]]);
            k = blackSplit[0][b];
            lk = blackSplit[1][b];
            llk = t17[px[3]];
        } else {
            k = t25[px[3]];
            lk = t17[px[3]];
            llk = t16[px[3]];
        }
        const int s = c + m + y + k + lc + lm + lk + llk;
        const int e = s - limit;
        if (limit <= 16379 && s > 4095 && e > 0) {
            int d;
            if (k == 0 && lk == 0 && llk == 0)
                d = 4928;
            else if ((c > 0 || lc > 0) && (m > 0 || lm > 0) && y > 0)
                d = 4096;
            else
                d = 3776;
            // The multipliers below make the light inks give way first. With s = 8000, limit 6000
            // and d = 4096, r is 983 and a level of 1000 falls to 761 in a dark colour but to 281
            // in a light one; once 3 * r reaches d, the light colours are gone.
            const int r = e * 3932 / s;
            c = Cut(c, r, d);
            m = Cut(m, r, d);
            y = Cut(y, r, d);
            lc = Cut(lc, 3 * r, d);
            lm = Cut(lm, 3 * r, d);
            const int rk = e * 1468 / s;
            k = Cut(k, rk, d);
            lk = Cut(lk, 2 * rk, d);
            llk = Cut(llk, 3 * rk, d);
        }
        StoreLevels(lv, {c, m, y, k, lc, lm, lk, llk});
    });
}

void LevelsCMYKcmkLight(const LevelInput& in, int pixelCount, int16_t* out) {
    const uint16_t* t22 = Table(in, 22);
    const uint16_t* t23 = Table(in, 23);
    const uint16_t* t2 = Table(in, 2);
    const uint16_t* t25 = Table(in, 25);
    const uint16_t* t14 = Table(in, 14);
    const uint16_t* t15 = Table(in, 15);
    const uint16_t* t17 = Table(in, 17);
    const int limit = in.totalInkLimit;
    ForEachPixel<7>(in, pixelCount, out, [&](const uint8_t* px, int16_t* lv) {
        int c = t22[px[0]], m = t23[px[1]], y = t2[px[2]], k = t25[px[3]];
        int lc = t14[px[0]], lm = t15[px[1]], lk = t17[px[3]];
        const int s = c + m + y + k + lc + lm + lk;
        const int e = s - limit;
        if (limit <= 16379 && s > 4095 && e > 0) {
            int d;
            if (k == 0 && lk == 0)
                d = 4928;
            else if ((c != 0 || lc != 0) && (m != 0 || lm != 0) && y != 0)
                d = 4096;
            else
                d = 3776;
            const int r = e * 3932 / s;
            c = Cut(c, r, d);
            m = Cut(m, r, d);
            y = Cut(y, r, d);
            // Here the light inks are favoured instead: with the divisor tripled, r = 983 and d =
            // 4096 take a level of 1000 only down to 921.
            lc = Cut(lc, r, 3 * d);
            lm = Cut(lm, r, 3 * d);
            if (k != 0) {
                const int rk = e * 1468 / s;
                k = Cut(k, rk, d);
                lk = Cut(lk, rk, 3 * d);
            }
        }
        StoreLevels(lv, {c, m, y, k, lc, lm, lk});
    });
}

void LevelsR2400(const LevelInput& in, const uint16_t* const* blackSplit, const uint16_t* const* tilCurves,
                 const uint16_t* const* inkCurves, int pixelCount, int16_t* out) {
    const uint16_t* t22 = Table(in, 22);
    const uint16_t* t23 = Table(in, 23);
    const uint16_t* t2 = Table(in, 2);
    const uint16_t* t25 = Table(in, 25);
    const uint16_t* t14 = Table(in, 14);
    const uint16_t* t15 = Table(in, 15);
    const uint16_t* t17 = Table(in, 17);
    const int limit = in.totalInkLimit;
    ForEachPixel<8>(in, pixelCount, out, [&](const uint8_t* px, int16_t* lv) {
        const int bc = px[0], bm = px[1], by = px[2], bk = px[3];
        const int b = ClampLevel(t25[bk]);
        int v[8] = {t22[bc], t23[bm], t2[by], blackSplit[0][b], t14[bc], t15[bm], blackSplit[1][b], t17[bk]};
        int s = 0;
        for (int i = 0; i < 8; ++i) s += v[i];
        const int e = s - limit;
        if (limit <= 16379 && s > 4095 && e > 0) {
            int d;
            // The divisor is chosen from the input bytes, not the levels. Each scaling tops out at
            // index 4095: three bytes sum to at most 765, four to 1020, and the last branch has at
            // least one colour byte at 0. Bytes 200, 100, 0, 100 give 400 * 1365 / 255 = 2141.
            if (bk == 0)
                d = tilCurves[2][(bc + bm + by) * 1365 / 255];
            else if (bc != 0 && bm != 0 && by != 0)
                d = tilCurves[0][(bc + bm + by + bk) * 4095 / 1020];
            else
                d = tilCurves[1][(bc + bm + by + bk) * 1365 / 255];
            if (d < 1) d = 1;  // the built-in curves never reach 0; a divisor of 0 would be a crash
            const int r = e * 3932 / s;
            // Indexes 0, 1, 2, 4 and 5 are the colours, dark and light at the same share, unlike
            // in LevelsCMYKcmkk; 3, 6 and 7 are the blacks.
            for (int i : {0, 1, 2, 4, 5}) v[i] = Cut(v[i], r, d);
            const int rk = e * 1468 / s;
            v[3] = Cut(v[3], rk, d);
            v[6] = Cut(v[6], 2 * rk, d);
            v[7] = Cut(v[7], 3 * rk, d);
        }
        // The curves run on cut and uncut pixels alike, and the clamp keeps the index inside them.
        // White pixels skip this step and stay 0 whatever entry 0 of a curve holds.
        for (int i = 0; i < 8; ++i) lv[i] = static_cast<int16_t>(inkCurves[i][ClampLevel(v[i])]);
    });
}

}  // namespace se1
