/*
 * Turns the channel bytes of a pixel into ink amounts and cuts them so that their total comes near
 * the job's total-ink limit. The InitTILCorr methods must run first: they turn totalInkLimit into
 * one limit for pixels without black and one for full black, which the single-pixel PreLinTIL
 * methods read. Those methods share a pattern: look up the inks, cut them in proportion to the
 * excess, then correct what is left. TILCMYK3 and TILCMYKOGcm compare with totalInkLimit directly,
 * and the Convert methods cut table levels with divisors of their own. PreLinTILCMYK16 limits the
 * bytes first and the looked-up inks afterwards.
 */
#include "halftone/core/ink_limit.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/core/spline.h"
#include "job/vodra_prn.h"

namespace inklimit {

// Nominal totals at which the real ink is measured. The last node, 16380, is four inks at 4095;
// that of the table below, 12285, is three.
const int kFullGreyNodes[25] = {0,     2048,  4095,  5119,  6143,  7166,  8190,  8804,  9419,
                                10033, 10647, 11261, 12285, 12695, 13104, 13514, 13923, 14333,
                                14742, 15152, 15561, 15766, 15971, 16175, 16380};
const int kNoBlackNodes[25] = {0,     1638,  2457,  3276,  4095,  4709,  5324, 5938,  6552,
                               7166,  7781,  8190,  8600,  9009,  9419,  9828, 10238, 10647,
                               11057, 11261, 11466, 11671, 11876, 12080, 12285};

}  // namespace inklimit

using namespace inklimit;

namespace {

// One ink of a total-ink curve: curve index and bank table.
struct InkSource {
    int curve;
    int table;
};

// v - v x w / d, at least 0.
inline int Cut(int v, int w, int d) {
    // The product is divided last, in whole numbers, so the cut rounds down: v 2000, w 500, d 4946
    // loses 202 and gives 1798. The floor of 0 catches a w larger than d.
    return std::max(0, v - v * w / d);
}
inline int Less(int v, int q) {
    return std::max(0, v - q);
}
// v + trunc(v / T x need + 0.5) in double, at most 4095; T is never 0 here.
inline int Raise(int v, int total, int need) {
    // For v 1000, T 4000 and a need of 100 the ink gains 25. An ink stopped at the ceiling does
    // not pass its share on, so the total may stay below the limit.
    return std::min(kInkMax, v + static_cast<int>(static_cast<double>(v) / total * need + 0.5));
}

inline int Sum(std::initializer_list<int> v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
}

// The divisor of the first cut, chosen by the channel bytes.
inline int Divisor(const unsigned char* p, int noBlack, int allInks, int otherwise) {
    // Goes by the bytes, not by the inks, and tests black first. A smaller divisor cuts more: with
    // black present the colours lose more than their share, which makes up for the smaller factor
    // used on black.
    if (p[3] == 0) return noBlack;
    return (p[0] != 0 && p[1] != 0 && p[2] != 0) ? allInks : otherwise;
}

}  // namespace

// ---- effective limits ------------------------------------------------------------------------------

namespace {

// Total of the given inks when every channel is g, per node, splined into a rounded table.
void TotalInkCurve(const CHalftone& h, const int* nodes, int nodeCount, bool thirds,
                   const std::vector<InkSource>& inks, std::vector<int>& out, int last) {
    DoubleInterpolation di;
    for (int n = 0; n < nodeCount && n < 64; ++n) {
        const int x = nodes[n];
        // The nominal total is spread evenly over four or three channels and scaled to a byte:
        // 8190 gives 128 over four and 170 over three.
        const int g = thirds ? static_cast<int>(x / 4095.0 * 255 / 3 + 0.5)
                             : static_cast<int>(x / 4095.0 * 255 * 0.25 + 0.5);
        const int gb = std::clamp(g, 0, 255);
        int y = 0;
        // Light inks add to the total like the full ones, since they are laid down for the same
        // byte.
        for (const InkSource& ink : inks) y += h.pInkCurves[ink.curve][h.lutBank[ink.table][gb]];
        di.addNode(x, static_cast<double>(y));
    }
    std::vector<double> f(kCurveTableSize, 0.0);
    di.calculateSpline(f.data());
    out.assign(kNoLimit, 0);
    // Rounds to the nearest whole ink. Entries above `last` keep the 0 from assign, so the caller
    // has to fill them or stay below them.
    for (int i = 0; i <= last && i < kNoLimit; ++i) out[i] = static_cast<int>(f[i] + 0.5);
}

bool CurvesPresent(const CHalftone& h, const std::vector<InkSource>& inks) {
    // The index is tested before the pointer is read, so a curve number outside 0 to 15 counts as
    // missing.
    for (const InkSource& ink : inks)
        if (ink.curve < 0 || ink.curve >= 16 || h.pInkCurves[ink.curve] == nullptr) return false;
    return true;
}

void ComputeLimits(CHalftone& h, const std::vector<InkSource>& fullGrey,
                   const std::vector<InkSource>& noBlack, bool raiseFullBlack) {
    // Without the curves there is no real total to measure, so the nominal limits stand in for it.
    // One missing curve in either list is enough.
    if (!CurvesPresent(h, fullGrey) || !CurvesPresent(h, noBlack)) {
        h.inkLimitTIL = kNoLimit;
        h.tilLimitNoBlack = kNoBlackLimit;
        h.tilLimitFullBlack = kNoLimit;
        return;
    }
    std::vector<int> f4, f3;
    TotalInkCurve(h, kFullGreyNodes, 25, false, fullGrey, f4, kNoLimit - 1);
    TotalInkCurve(h, kNoBlackNodes, 25, true, noBlack, f3, kNoBlackLimit - 1);
    for (int i = kNoBlackLimit; i < kNoLimit; ++i) f3[i] = kNoLimit;
    // A ticket above 400 % or a limit below 1 has no entry; the limit is taken as 1..16380.
    const int limit = std::clamp(h.totalInkLimit, 1, kNoLimit);
    // The last entry is the ink laid down with every channel full. PreLinTILCMYK16 uses it as the
    // ceiling for its looked-up inks.
    h.inkLimitTIL = std::min(f4[kNoLimit - 1], kNoLimit);
    // Entry n holds the real ink for a nominal total of n, and a limit reads the entry one below
    // it: 16380 reads the last one, 16379, and 1 reads entry 0. The no-black table is shorter, so
    // a higher limit reads its last entry.
    h.tilLimitFullBlack = f4[limit - 1];
    h.tilLimitNoBlack = limit <= kNoBlackLimit - 1 ? f3[limit - 1] : f3[kNoBlackLimit - 1];
    // Keeps a pixel with black from getting a lower limit than one without.
    if (raiseFullBlack && h.tilLimitFullBlack < h.tilLimitNoBlack) h.tilLimitFullBlack = h.tilLimitNoBlack;
}

}  // namespace

// The curve and table pairs must stay the same as those PreLinTILCMYK looks up, or the limits
// would describe other inks than the ones being cut. This form leaves a full-black limit below the
// no-black one as it is.
void CHalftone::InitTILCorrCMYK(CVodraPrn*) {
    const std::vector<InkSource> grey = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    const std::vector<InkSource> noBlack = {{0, 0}, {1, 1}, {2, 2}};
    ComputeLimits(*this, grey, noBlack, false);
}

// The no-black list keeps curves 4 and 5, as those inks come from the first two bytes and are laid
// down without black too.
void CHalftone::InitTILCorrCMYKcm(CVodraPrn*) {
    const std::vector<InkSource> grey = {{0, 22}, {1, 23}, {2, 2}, {3, 3}, {4, 14}, {5, 15}};
    const std::vector<InkSource> noBlack = {{0, 22}, {1, 23}, {2, 2}, {4, 14}, {5, 15}};
    ComputeLimits(*this, grey, noBlack, true);
}

void CHalftone::InitTILCorrCMYKmk3E(CVodraPrn* prn) {
    // Colour mode 17 keeps its light inks on curves 7 to 10; the fallback then checks those curves.
    const bool mode17 = prn != nullptr && prn->colorMode == 17;
    const InkSource lc = {mode17 ? 7 : 4, 14};
    const InkSource lm = {mode17 ? 8 : 5, 15};
    const InkSource lk = {mode17 ? 9 : 6, 17};
    const InkSource llk = {mode17 ? 10 : 7, 16};
    const std::vector<InkSource> grey = {{0, 22}, {1, 23}, {2, 2}, {3, 25}, lc, lm, lk, llk};
    // Leaves out the three inks driven by the black byte: curve 3, lk and llk.
    const std::vector<InkSource> noBlack = {{0, 22}, {1, 23}, {2, 2}, lc, lm};
    ComputeLimits(*this, grey, noBlack, true);
}

// ---- the PreLinTIL family ------------------------------------------------------------------------------

#define CV(i, t, b) static_cast<int>(pInkCurves[i][lutBank[t][b]])

namespace {

// The total-ink limit of a pixel by its black: interpolated by k, or picked by k.
inline int LimitByK(int noBlack, int fullBlack, unsigned char k) {
    // With limits 9000 and 12000, k 128 gives 9000 + 1505 = 10505; k 0 and 255 give the two limits
    // exactly.
    return noBlack + k * (fullBlack - noBlack) / 255;
}
inline int LimitPickedByK(int noBlack, int fullBlack, unsigned char k) {
    // A step, not a slope: k 1 already gets the full-black limit.
    return k != 0 ? fullBlack : noBlack;
}

}  // namespace

void CHalftone::PreLinTILCMYK(const unsigned char* p, int* inks, int maximum) {
    int C = CV(0, 0, p[0]), M = CV(1, 1, p[1]), Y = CV(2, 2, p[2]), K = CV(3, 3, p[3]);
    // Stored before the tests, so that each early return leaves the uncut inks as the result.
    inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K;
    if (totalInkLimit >= kNoLimit) return;
    const int L = p[3] != 0 ? LimitByK(tilLimitNoBlack, tilLimitFullBlack, p[3]) : tilLimitNoBlack;
    if (L >= maximum) return;
    const int S = C + M + Y + K;
    const int E = S - L;
    // Past this line S is above a limit that is not negative, so the divisions by S below cannot
    // meet 0.
    if (E <= 0) return;
    // Four inks of 3000 against a limit of 9000: S is 12000, E 3000, w 1236 and d 4200. Each
    // colour loses 882 and becomes 2118; black uses 487 in place of w, loses 347 and becomes 2653.
    // The total is 9007, within 16 of the limit, so no correction follows.
    const int d = Divisor(p, 4946, 4200, 3789);
    const int w = E * 4946 / S;
    if (w > 0) {
        if (p[0] != 0) C = Cut(C, w, d);
        if (p[1] != 0) M = Cut(M, w, d);
        if (Y != 0) Y = Cut(Y, w, d);  // the ink, not the byte, as the tables were tuned
    }
    if (p[3] != 0) K = Cut(K, E * 1949 / S, d);
    const int T = C + M + Y + K;
    const int D = T - L;
    // The first cut rounds and weighs inks unevenly, so the rest is taken off in equal quarters:
    // an excess of 100 takes 25 from each ink. An ink that reaches 0 gives less, and that part of
    // the excess stays.
    if (D > 16) {
        const int q = D >> 2;
        C = Less(C, q), M = Less(M, q), Y = Less(Y, q), K = Less(K, q);
    } else if (D < -16 && T > 0) {
        // The first cut went too far; the shortfall is handed back by each ink's share of T, so an
        // ink at 0 stays at 0.
        C = Raise(C, T, -D), M = Raise(M, T, -D), Y = Raise(Y, T, -D), K = Raise(K, T, -D);
    }
    inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K;
}

void CHalftone::PreLinTILCMYKcm(const unsigned char* p, int* inks, int maximum) {
    int C = CV(0, 22, p[0]), M = CV(1, 23, p[1]), Y = CV(2, 2, p[2]), K = CV(3, 3, p[3]);
    int lc = CV(4, 14, p[0]), lm = CV(5, 15, p[1]);
    // Captures by reference, so the second call writes the values as they are after the cuts.
    auto store = [&] { inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K, inks[4] = lc, inks[5] = lm; };
    store();
    if (totalInkLimit >= kNoLimit) return;
    const int L = LimitPickedByK(tilLimitNoBlack, tilLimitFullBlack, p[3]);
    if (L >= maximum) return;
    const int S = Sum({C, M, Y, K, lc, lm});
    const int E = S - L;
    if (E <= 0) return;
    const int d = Divisor(p, 4946, 4200, 3789);
    const int w = E * 4946 / S;
    if (w > 0) {
        if (p[0] != 0) C = Cut(C, w, d), lc = Cut(lc, w, d);
        if (p[1] != 0) M = Cut(M, w, d), lm = Cut(lm, w, d);
        if (Y != 0) Y = Cut(Y, w, d);
    }
    if (p[3] != 0) K = Cut(K, E * 1949 / S, d);
    const int T = Sum({C, M, Y, K, lc, lm});
    int D = T - L;
    if (D > 16) {
        // The light inks and yellow give way first, a third of the excess each. The total is then
        // taken again, because an ink that was near 0 gave less than its third, and what is left
        // is spread over the four full inks.
        const int q = D / 3;
        lc = Less(lc, q), lm = Less(lm, q), Y = Less(Y, q);
        D = Sum({C, M, Y, K, lc, lm}) - L;
        if (D >= 17) {
            const int q4 = D / 4;
            C = Less(C, q4), M = Less(M, q4), Y = Less(Y, q4), K = Less(K, q4);
        }
    } else if (D < -16 && T > 0) {
        // T includes the light inks but they are not raised, so their share of the shortfall is
        // not handed out and the total stays under the limit.
        C = Raise(C, T, -D), M = Raise(M, T, -D), Y = Raise(Y, T, -D), K = Raise(K, T, -D);
    }
    store();
}

void CHalftone::PreLinTILCMYKcmWhite(const unsigned char* p, int* inks, int maximum) {
    // The white channel (byte 4) is not limited.
    PreLinTILCMYKcm(p, inks, maximum);
}

void CHalftone::PreLinTILCMYcmK3(const unsigned char* p, int* inks, int maximum) {
    int C = CV(0, 22, p[0]), M = CV(1, 23, p[1]), Y = CV(2, 2, p[2]), K = CV(3, 25, p[3]);
    // Three inks come from the black byte, each through its own table. The output has lk at 6 and
    // llk at 7; PreLinTILCMYK3OGcm stores that pair the other way round, llk at 8 and lk at 9.
    int lc = CV(4, 14, p[0]), lm = CV(5, 15, p[1]), lk = CV(6, 17, p[3]), llk = CV(7, 16, p[3]);
    auto store = [&] {
        inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K, inks[4] = lc, inks[5] = lm, inks[6] = lk,
        inks[7] = llk;
    };
    store();
    if (totalInkLimit >= kNoLimit) return;
    const int L = LimitPickedByK(tilLimitNoBlack, tilLimitFullBlack, p[3]);
    if (L >= maximum) return;
    const int S = Sum({C, M, Y, K, lc, lm, lk, llk});
    const int E = S - L;
    if (E <= 0) return;
    const int d = Divisor(p, 4946, 4200, 3789);
    const int w = E * 4946 / S;
    if (w > 0) {
        if (p[0] != 0) C = Cut(C, w, d), lc = Cut(lc, w, d);
        if (p[1] != 0) M = Cut(M, w, d), lm = Cut(lm, w, d);
        if (Y != 0) Y = Cut(Y, w, d);
    }
    if (p[3] != 0) {
        const int wk = E * 1949 / S;
        K = Cut(K, wk, d), llk = Cut(llk, wk, d), lk = Cut(lk, wk, d);
    }
    const int T = Sum({C, M, Y, K, lc, lm, lk, llk});
    int D = T - L;
    if (D > 16) {
        // Here llk gives way with the light colours, while lk waits for the second round with C, M
        // and K.
        const int q = D / 4;
        lc = Less(lc, q), lm = Less(lm, q), llk = Less(llk, q), Y = Less(Y, q);
        D = Sum({C, M, Y, K, lc, lm, lk, llk}) - L;
        if (D >= 17) {
            const int q4 = D / 4;
            C = Less(C, q4), M = Less(M, q4), lk = Less(lk, q4), K = Less(K, q4);
        }
    } else if (D < -16 && T > 0) {
        C = Raise(C, T, -D), M = Raise(M, T, -D), Y = Raise(Y, T, -D), K = Raise(K, T, -D);
    }
    store();
}

void CHalftone::PreLinTILCMYKOGcmWhite(const unsigned char* p, int* inks, int maximum) {
    int C = CV(0, 22, p[0]), M = CV(1, 23, p[1]), Y = CV(2, 2, p[2]), K = CV(3, 3, p[3]);
    // Reads bytes 4 and 5 as well, so the pixel must have at least six channels. O and G take
    // places 4 and 5 of the output and push lc and lm to 6 and 7. Divisor looks at the first four
    // bytes, so O and G do not affect its choice.
    int O = CV(4, 18, p[4]), G = CV(5, 19, p[5]), lc = CV(6, 14, p[0]), lm = CV(7, 15, p[1]);
    auto store = [&] {
        inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K, inks[4] = O, inks[5] = G, inks[6] = lc,
        inks[7] = lm;
    };
    store();
    if (totalInkLimit >= kNoLimit) return;
    const int L = p[3] != 0 ? LimitByK(tilLimitNoBlack, tilLimitFullBlack, p[3]) : tilLimitNoBlack;
    if (L >= maximum) return;
    const int S = Sum({C, M, Y, K, O, G, lc, lm});
    const int E = S - L;
    if (E <= 0) return;
    const int d = Divisor(p, 4946, 4200, 3789);
    const int w = E * 4946 / S;
    if (w > 0) {
        if (p[0] != 0) C = Cut(C, w, d), lc = Cut(lc, w, d);
        if (p[1] != 0) M = Cut(M, w, d), lm = Cut(lm, w, d);
        if (Y != 0) Y = Cut(Y, w, d);
        if (O != 0) O = Cut(O, w, d);
        if (G != 0) G = Cut(G, w, d);
    }
    if (p[3] != 0) K = Cut(K, E * 1949 / S, d);
    const int T = Sum({C, M, Y, K, O, G, lc, lm});
    int D = T - L;
    if (D > 16) {
        const int q = D / 5;
        lc = Less(lc, q), lm = Less(lm, q), Y = Less(Y, q), O = Less(O, q), G = Less(G, q);
        D = Sum({C, M, Y, K, O, G, lc, lm}) - L;
        if (D >= 17) {
            const int q4 = D / 4;
            C = Less(C, q4), M = Less(M, q4), Y = Less(Y, q4), K = Less(K, q4);
        }
    } else if (D < -16 && T > 0) {
        C = Raise(C, T, -D), M = Raise(M, T, -D), Y = Raise(Y, T, -D), K = Raise(K, T, -D);
    }
    store();
}

void CHalftone::PreLinTILCMYK3OGcm(const unsigned char* p, int* inks, int maximum) {
    int C = CV(0, 22, p[0]), M = CV(1, 23, p[1]), Y = CV(2, 2, p[2]), K = CV(3, 25, p[3]);
    int O = CV(4, 18, p[4]), G = CV(5, 19, p[5]), lc = CV(6, 14, p[0]), lm = CV(7, 15, p[1]);
    int llk = CV(8, 16, p[3]), lk = CV(9, 17, p[3]);
    auto store = [&] {
        inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K, inks[4] = O, inks[5] = G, inks[6] = lc,
        inks[7] = lm;
        inks[8] = llk, inks[9] = lk;
    };
    store();
    if (totalInkLimit >= kNoLimit) return;
    const int L = p[3] != 0 ? LimitByK(tilLimitNoBlack, tilLimitFullBlack, p[3]) : tilLimitNoBlack;
    if (L >= maximum) return;
    const int S = Sum({C, M, Y, K, O, G, lc, lm, llk, lk});
    const int E = S - L;
    if (E <= 0) return;
    const int d = Divisor(p, 4946, 4200, 3789);
    const int w = E * 4946 / S;
    if (w > 0) {
        if (p[0] != 0) C = Cut(C, w, d), lc = Cut(lc, w, d);
        if (p[1] != 0) M = Cut(M, w, d), lm = Cut(lm, w, d);
        if (Y != 0) Y = Cut(Y, w, d);
        if (O != 0) O = Cut(O, w, d);
        if (G != 0) G = Cut(G, w, d);
    }
    const int wk = E * 1949 / S;
    if (p[3] != 0 && wk > 0) K = Cut(K, wk, d), lk = Cut(lk, wk, d), llk = Cut(llk, wk, d);
    const int T = Sum({C, M, Y, K, O, G, lc, lm, llk, lk});
    int D = T - L;
    if (D > 16) {
        // Six inks share this round, lk among them; llk and K are left out, and K joins in the
        // second round.
        const int q = D / 6;
        lc = Less(lc, q), lm = Less(lm, q), lk = Less(lk, q), Y = Less(Y, q), O = Less(O, q), G = Less(G, q);
        D = Sum({C, M, Y, K, O, G, lc, lm, llk, lk}) - L;
        if (D >= 17) {
            const int q4 = D / 4;
            C = Less(C, q4), M = Less(M, q4), Y = Less(Y, q4), K = Less(K, q4);
        }
    } else if (D < -16 && T > 0) {
        C = Raise(C, T, -D), M = Raise(M, T, -D), Y = Raise(Y, T, -D), K = Raise(K, T, -D);
    }
    store();
}

// ---- the later K3 and GS6000 limiting ------------------------------------------------------------------

void CHalftone::TILCMYK3(const unsigned char* p, int* inks, int maximum) {
    int C = CV(0, 22, p[0]), M = CV(1, 23, p[1]), Y = CV(2, 2, p[2]), K = CV(3, 25, p[3]);
    int lc = CV(4, 14, p[0]), lm = CV(5, 15, p[1]), lk = CV(6, 17, p[3]), llk = CV(7, 16, p[3]);
    auto store = [&] {
        inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K, inks[4] = lc, inks[5] = lm, inks[6] = lk,
        inks[7] = llk;
    };
    store();
    // The limit is taken as it stands, the same for each pixel whatever its black, so this method
    // does not depend on the limits an InitTILCorr method computes.
    const int L = totalInkLimit;
    if (L >= maximum) return;
    const int S = Sum({C, M, Y, K, lc, lm, lk, llk});
    const int E = S - L;
    if (E <= 0) return;
    const int d = Divisor(p, 4946, 4095, 3480);
    const int w = E * 4946 / S;
    if (w > 0) {
        for (int* v : {&C, &M, &Y, &lc, &lm})
            if (*v > 0) *v = Cut(*v, w, d);
    }
    if (p[3] != 0) {
        // The three blacks have separate factors, so the lighter ones keep more: with E a quarter
        // of S they are 487 for K, 278 for lk and 403 for llk, against a w of 1236 for the
        // colours.
        if (K > 0) K = Cut(K, E * 1949 / S, d);
        if (lk > 0) lk = Cut(lk, E * 1114 / S, d);
        if (llk > 0) llk = Cut(llk, E * 1615 / S, d);
    }
    auto excess = [&] { return Sum({C, M, Y, K, lc, lm, lk, llk}) - L; };
    int X = excess();
    // Each step runs on a freshly taken excess and is skipped once 5 or less is left. After the
    // shared quarter the whole rest comes off lk, then off Y, and last in thirds off C, M and K.
    // Nothing is raised again if the first cut went too far.
    if (X > 5) {
        const int q = X / 4;
        lc = Less(lc, q), lm = Less(lm, q), llk = Less(llk, q), Y = Less(Y, q);
    }
    X = excess();
    if (X > 5) lk = Less(lk, X);
    X = excess();
    if (X > 5) Y = Less(Y, X);
    X = excess();
    if (X > 5) {
        const int q = X / 3;
        C = Less(C, q), M = Less(M, q), K = Less(K, q);
    }
    store();
}

void CHalftone::TILCMYKOGcm(const unsigned char* p, int* inks, int maximum) {
    int C = CV(0, 22, p[0]), M = CV(1, 23, p[1]), Y = CV(2, 2, p[2]), K = CV(3, 3, p[3]);
    int O = CV(4, 18, p[4]), G = CV(5, 19, p[5]), lc = CV(6, 14, p[0]), lm = CV(7, 15, p[1]);
    auto store = [&] {
        inks[0] = C, inks[1] = M, inks[2] = Y, inks[3] = K, inks[4] = O, inks[5] = G, inks[6] = lc,
        inks[7] = lm;
    };
    store();
    const int L = totalInkLimit;
    if (L >= maximum) return;
    const int S = Sum({C, M, Y, K, O, G, lc, lm});
    const int E = S - L;
    if (E <= 0) return;
    const int d = Divisor(p, 4946, 4340, 3689);
    const int w = E * 4946 / S;
    if (w > 0) {
        for (int* v : {&C, &M, &Y, &O, &G, &lc, &lm})
            if (*v > 0) *v = Cut(*v, w, d);
    }
    if (p[3] != 0 && K > 0) K = Cut(K, E * 1949 / S, d);
    auto total = [&] { return Sum({C, M, Y, K, O, G, lc, lm}); };
    const int T = total();
    const int D = T - L;
    if (D > 16) {
        const int q = D / 5;
        lc = Less(lc, q), lm = Less(lm, q), Y = Less(Y, q), O = Less(O, q), G = Less(G, q);
        // The whole rest comes off Y before C, M and K are touched; they join the light inks for
        // the final fifths if Y was not enough.
        int X = total() - L;
        if (X >= 17) Y = Less(Y, X);
        X = total() - L;
        if (X >= 17) {
            const int q5 = X / 5;
            lc = Less(lc, q5), lm = Less(lm, q5), C = Less(C, q5), M = Less(M, q5), K = Less(K, q5);
        }
    } else if (D < -16 && T > 0) {
        C = Raise(C, T, -D), M = Raise(M, T, -D), Y = Raise(Y, T, -D), K = Raise(K, T, -D);
    }
    store();
}

// ---- first-generation conversions -------------------------------------------------------------------

void CHalftone::ConvertCMYK2CMYK(const unsigned char* p, int* levels) {
    // A blank pixel gives no ink, whatever the tables hold at entry 0.
    if ((p[0] | p[1] | p[2] | p[3]) == 0) {
        levels[0] = levels[1] = levels[2] = levels[3] = 0;
        return;
    }
    int C = lutBank[0][p[0]], M = lutBank[1][p[1]], Y = lutBank[2][p[2]], K = lutBank[3][p[3]];
    const int S = C + M + Y + K;
    // The result here is table levels; pInkCurves is not applied. A limit of kNoLimit or more
    // turns the cut off, and a total up to tilMinSum is left alone even above the limit.
    if (totalInkLimit <= kNoLimit - 1 && S > totalInkLimit && S > tilMinSum) {
        const int E = S - totalInkLimit;
        // Chosen by the looked-up levels, not by the bytes as Divisor does. The default covers
        // black with at least one colour missing.
        int d = tilDivBlack;
        if (K == 0)
            d = tilDivNoBlack;
        else if (C > 0 && M > 0 && Y > 0)
            d = tilDivAllInks;
        const int w = E * tilScaleCMY / S;
        if (C > 0) C = Cut(C, w, d);
        if (M > 0) M = Cut(M, w, d);
        if (Y > 0) Y = Cut(Y, w, d);
        if (K > 0) K = Cut(K, E * tilScaleBlack / S, d);
    }
    levels[0] = C, levels[1] = M, levels[2] = Y, levels[3] = K;
}

namespace {

struct EightInks {
    int C, M, Y, K1, lc, lm, K2, lk;
};

EightInks LookUpEight(const CHalftone& h, const unsigned char* p) {
    // The black byte passes through bank 25 first, and the result indexes both black tables; lk
    // comes straight from bank 17.
    const int k = h.lutBank[25][p[3]];
    return {h.lutBank[22][p[0]], h.lutBank[23][p[1]], h.lutBank[2][p[2]], h.pBlackLuts[0][k],
            h.lutBank[14][p[0]], h.lutBank[15][p[1]], h.pBlackLuts[1][k], h.lutBank[17][p[3]]};
}

void Store(const EightInks& i, int* out) {
    out[0] = i.C, out[1] = i.M, out[2] = i.Y, out[3] = i.K1, out[4] = i.lc, out[5] = i.lm, out[6] = i.K2,
    out[7] = i.lk;
}

// The reductions of the eight-ink conversions; lightFactor is 3 for the first form, 1 for the R2400 one.
void ReduceEight(EightInks& i, int E, int S, int d, int lightFactor) {
    // The blacks are cut by weights 1, 2 and 3. With E 2000, S 8000 and d 4096, w2 is 367, so
    // levels of 1000 become 911 for K1, 821 for K2 and 732 for lk. With a lightFactor of 3 the
    // product can exceed d, hence the floor of 0.
    const int w = E * 3932 / S;
    if (i.C > 0) i.C = Cut(i.C, w, d);
    if (i.M > 0) i.M = Cut(i.M, w, d);
    if (i.Y > 0) i.Y = Cut(i.Y, w, d);
    if (i.lc > 0) i.lc = std::max(0, i.lc - i.lc * lightFactor * w / d);
    if (i.lm > 0) i.lm = std::max(0, i.lm - i.lm * lightFactor * w / d);
    const int w2 = E * 1468 / S;
    if (i.K1 > 0) i.K1 = std::max(0, i.K1 - i.K1 * w2 / d);
    if (i.K2 > 0) i.K2 = std::max(0, i.K2 - i.K2 * w2 * 2 / d);
    if (i.lk > 0) i.lk = std::max(0, i.lk - i.lk * w2 * 3 / d);
}

// memcpy lets the pixel start at any address. The byte order of the word depends on the machine,
// which does not matter as it is just compared for equality.
inline uint32_t PixelWord(const unsigned char* p) {
    uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

}  // namespace

// Returns 1 for a blank pixel and 0 for one with ink.
int CHalftone::ConvertCMYK2CMYKcmkk(unsigned char* p, int* inks) {
    const uint32_t pixel = PixelWord(p);
    if (pixel == 0) {
        std::fill(inks, inks + 8, 0);
        return 1;
    }
    // Runs of one colour are answered from the last pixel worked out. The key is the pixel alone,
    // so the stored inks hold only while the tables and the limit stay the same. A blank pixel
    // returns earlier and leaves the stored one in place.
    if (pixel == cachedPixel) {
        std::copy(cachedInks, cachedInks + 8, inks);
        return 0;
    }
    cachedPixel = pixel;
    EightInks i = LookUpEight(*this, p);
    const int S = i.C + i.M + i.Y + i.K1 + i.lc + i.lm + i.K2 + i.lk;
    const int E = S - totalInkLimit;
    // Three conditions must hold: the limit is in use, the total is above what one full ink gives,
    // and it is above the limit.
    if (totalInkLimit <= kNoLimit - 1 && S > kInkMax && E > 0) {
        int d = 3776;
        if (i.K1 == 0 && i.K2 == 0 && i.lk == 0)
            d = 4928;
        else if ((i.C > 0 || i.lc > 0) && (i.M > 0 || i.lm > 0) && i.Y > 0)
            d = 4096;
        ReduceEight(i, E, S, d, 3);
    }
    Store(i, cachedInks);
    std::copy(cachedInks, cachedInks + 8, inks);
    return 0;
}

int CHalftone::R2400ConvertCMYK2CMYKcmkk(unsigned char* p, int* inks) {
    const int c = p[0], m = p[1], y = p[2], k = p[3];
    if ((c | m | y | k) == 0) {
        std::fill(inks, inks + 8, 0);
        return 1;
    }
    EightInks i = LookUpEight(*this, p);
    const int S = i.C + i.M + i.Y + i.K1 + i.lc + i.lm + i.K2 + i.lk;
    const int E = S - totalInkLimit;
    if (totalInkLimit <= kNoLimit - 1 && S > kInkMax && E > 0) {
        int d;
        // The byte sum is scaled to an index of 0 to 4095: four full channels give 1020 x 4095 /
        // 1020, three give 765 x 1365 / 255, both 4095. The second case also covers black with one
        // or two colours, whose sum is at most 765.
        if (k != 0 && c != 0 && m != 0 && y != 0)
            d = pTILLuts[0][(k + c + m + y) * 4095 / 1020];
        else if (k != 0)
            d = pTILLuts[1][(k + c + m + y) * 1365 / 255];
        else
            d = pTILLuts[2][(c + m + y) * 1365 / 255];
        // A divisor table may hold 0 at its low end; such a pixel is left as it is.
        if (d > 0) ReduceEight(i, E, S, d, 1);
    }
    Store(i, inks);
    // The limit works on levels, so the curves come last; the level of each ink is the index into
    // its curve.
    for (int n = 0; n < 8; ++n) inks[n] = pInkCurves[n][inks[n]];
    return 0;
}

// ---- 16-bit output of the planar halftoner ---------------------------------------------------------

int CHalftone::PreLinTILCMYK16(unsigned char* pixels, int count, int repeat) {
    if (pixels == nullptr || count <= 0) return count;
    // The shortest of the four planes bounds the loop, so `count` may exceed what is written; the
    // return value is `count` in either case.
    int room = count;
    if (planes16.size() < 4) return count;
    for (int c = 0; c < 4; ++c) room = std::min(room, static_cast<int>(planes16[c].size()));
    if (repeat < 1) repeat = 1;
    const int L = totalInkLimit;
    unsigned char* p = pixels;
    for (int i = 0; i < room; ++i) {
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if ((c | m | y | k) == 0) {
            for (int n = 0; n < 4; ++n) planes16[n][i] = 0;
        } else {
            const int S = c + m + y + k;
            // S is a sum of four bytes, 0 to 1020, so totalInkLimit is on that scale here and not
            // on the ink scale of the other methods.
            if (S > L) {
                const int f = LimitFactors2[S][0], fk = LimitFactors2[S][1];
                const int d = k == 0 ? 306 : ((c != 0 && m != 0 && y != 0) ? 256 : 236);
                if (c != 0) c = std::max(0, c - c * f / d);
                if (m != 0) m = std::max(0, m - m * f / d);
                if (y != 0) y = std::max(0, y - y * f / d);
                if (k != 0) k = std::max(0, k - k * fk / d);
                // The rest is removed one step at a time in the order y, m, c: an excess of 4
                // takes 2 from y and 1 each from m and c if none runs out. Black is not touched,
                // and the loop ends when the three colours are 0.
                int n = c + m + y + k - L;
                while (n > 0 && (c | m | y) != 0) {
                    for (int* v : {&y, &m, &c}) {
                        if (n == 0) break;
                        if (*v != 0) --*v, --n;
                    }
                }
                if (n < 0) {
                    // One round only, black first, so at most 4 steps come back. A channel at 0 is
                    // passed over, so no new ink appears, and one at 255 cannot overflow.
                    for (int* v : {&k, &c, &m, &y}) {
                        if (n == 0) break;
                        if (*v >= 1 && *v <= 254) ++*v, ++n;
                    }
                }
                // Written back into the caller's pixels, so further outputs of a repeated pixel
                // start from the limited bytes.
                p[0] = static_cast<unsigned char>(c), p[1] = static_cast<unsigned char>(m);
                p[2] = static_cast<unsigned char>(y), p[3] = static_cast<unsigned char>(k);
            }
            int out[4] = {CV(0, 0, c), CV(1, 1, m), CV(2, 2, y), CV(3, 3, k)};
            const int T = out[0] + out[1] + out[2] + out[3];
            if (T > inkLimitTIL) {
                // With T 10000 and a ceiling of 8000, x is 0.2 and an ink of 2500 becomes 2000.
                // Rounding is done per ink, so the total can miss the ceiling by a few units.
                const double x = static_cast<double>(T - inkLimitTIL) / T;
                for (int& v : out)
                    if (v != 0) v -= static_cast<int>(v * x + 0.5);
            }
            for (int n = 0; n < 4; ++n) planes16[n][i] = static_cast<uint16_t>(out[n]);
        }
        // Each input pixel covers `repeat` output pixels.
        if ((i + 1) % repeat == 0) p += 4;
    }
    return count;
}

#undef CV
