// The lane code of the variable-dot middle dots, included once per instruction set by
// vds_lanes_sse2.cpp and vds_lanes_avx2.cpp with VDS_LANES_NS naming the copy. Integer work only:
// every copy gives the same bits.
#include <immintrin.h>

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "halftone/se1/se1_scan.h"
#include "halftone/se1/vds_lanes.h"

namespace se1::lanes::VDS_LANES_NS {
namespace {

// The loops over sizes and lane groups of a dot are short and fixed: unrolled, their vectors stay
// in registers.
#if defined(__clang__)
#define VDS_UNROLL _Pragma("clang loop unroll(full)")
#else
#define VDS_UNROLL _Pragma("GCC unroll 8")
#endif

// ---- The middle dots of the common step, four planes to a vector.
//
// A size's step at a dot depends on the previous dot only through its forward error, on the
// larger sizes of its plane only through the dot they took, and on every earlier step only
// through the random index. The index offsets are known at the start of the dot (a step draws
// unless its share is 0 and the carried error is positive), so all planes and sizes of a dot run
// side by side: lane i of vector (k, g) is size k of plane first + 4g + i. The divisions keep
// their truncation toward zero.

// The AVX2 copy (VDS_LANES_SHUFFLE) has SSE4.1's blend and minimum.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
#if defined(VDS_LANES_SHUFFLE)
    return _mm_blendv_epi8(b, a, mask);
#else
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
#endif
}

inline __m128i Clamp4095(__m128i v) {
    const __m128i c = _mm_set1_epi32(4095);
#if defined(VDS_LANES_SHUFFLE)
    return _mm_min_epi32(v, c);
#else
    return Select(_mm_cmpgt_epi32(v, c), c, v);
#endif
}

template <int kShift>
inline __m128i DivPow2(__m128i x) {
    const __m128i bias = _mm_srli_epi32(_mm_srai_epi32(x, 31), 32 - kShift);
    return _mm_srai_epi32(_mm_add_epi32(x, bias), kShift);
}

// x / 6 for 0 <= x < 32768 (the high halves of the lanes zero): one high product, as
// 10923 / 65536 errs above 1 / 6 by less than the last step of the fraction.
inline __m128i Div6Small(__m128i x) {
    return _mm_mulhi_epu16(x, _mm_set1_epi32(10923));
}
// 2x / 3 for 0 <= x < 65536: (x * 43691) >> 16.
inline __m128i TwoThirdsSmall(__m128i x) {
    return _mm_mulhi_epu16(x, _mm_set1_epi32(43691));
}

// x / 3 and x / 6 toward zero for |x| < 32768: the signed 16-bit high product floors (its high
// half, 0 or -1, is the sign of the lane again), and a negative x takes the one back.
inline __m128i Div3(__m128i x) {
    return _mm_sub_epi32(_mm_mulhi_epi16(x, _mm_set1_epi16(21846)), _mm_srai_epi32(x, 31));
}
inline __m128i Div6(__m128i x) {
    return _mm_sub_epi32(_mm_mulhi_epi16(x, _mm_set1_epi16(10923)), _mm_srai_epi32(x, 31));
}

#if defined(VDS_LANES_SHUFFLE)
// The offsets of the common step count in the shuffle control of RandomPairs: offset r is
// r * kPairUnit + kPairBase, [r] and [r + 1] in the two low bytes and zero above.
constexpr int kPairUnit = 0x101;
constexpr int kPairBase = static_cast<int>(0x80800100u);

// The draw and peek bytes of every lane, [r] and [r + 1] of the window that starts at the dot's
// index (w1 holds bytes 16..31; kTwo where an offset can reach them), without a load; `ctrl`
// holds the offsets as above.
template <bool kTwo>
inline __m128i RandomPairs(__m128i w0, __m128i w1, __m128i ctrl) {
    if (!kTwo) return _mm_shuffle_epi8(w0, ctrl);
    // Bytes 16 and up read zero from the first window; below 16, zero from the second.
    const __m128i lo = _mm_shuffle_epi8(w0, _mm_or_si128(ctrl, _mm_cmpgt_epi8(ctrl, _mm_set1_epi8(15))));
    const __m128i hi = _mm_shuffle_epi8(w1, _mm_sub_epi8(ctrl, _mm_set1_epi8(16)));
    return _mm_and_si128(_mm_or_si128(lo, hi), _mm_set1_epi32(0xFFFF));
}

// Byte [rel] of the same window for every lane.
template <bool kTwo>
inline __m128i RandomBytes(__m128i w0, __m128i w1, __m128i rel) {
    const __m128i ctrl = _mm_add_epi32(rel, _mm_set1_epi32(static_cast<int>(0x80808000u)));
    if (!kTwo) return _mm_shuffle_epi8(w0, ctrl);
    const __m128i lo = _mm_shuffle_epi8(w0, _mm_or_si128(ctrl, _mm_cmpgt_epi8(ctrl, _mm_set1_epi8(15))));
    const __m128i hi = _mm_shuffle_epi8(w1, _mm_sub_epi8(ctrl, _mm_set1_epi8(16)));
    return _mm_and_si128(_mm_or_si128(lo, hi), _mm_set1_epi32(0xFF));
}

#endif

// An offset as the common step counts it, back to a plain count.
inline __m128i RelOffset(__m128i rel) {
#if defined(VDS_LANES_SHUFFLE)
    return _mm_and_si128(rel, _mm_set1_epi32(0xFF));
#else
    return rel;
#endif
}

struct Lanes {
    const uint64_t* packed;       // see PackShares; null where not packed
    const uint32_t* paired;       // see PairModulation; null where not paired
    const uint16_t* share[3][8];  // a zero table for lanes without a size
    int32_t* row[3][8];           // null for lanes without a size
    int code[3][8];
    int plane[8];  // plane number, or -1
    int levelOffset[8];
};

const uint16_t kNoShares[4096] = {};

// Lane i of the set is plane firstPlane + i while that is at most lastPlane; a lane without a
// plane or a size reads zero shares and has no row.
inline void FillLanes(Lanes& ln, const VdsPlane* planes, int firstPlane, int lastPlane) {
    ln.packed = nullptr;
    ln.paired = nullptr;
    for (int lane = 0; lane < 8; ++lane) {
        const int p = firstPlane + lane;
        const bool on = p <= lastPlane;
        ln.plane[lane] = on ? p : -1;
        ln.levelOffset[lane] = on ? p : firstPlane;
        for (int k = 0; k < 3; ++k) {
            const bool sized = on && k < planes[p].sizeCount;
            ln.share[k][lane] = sized ? planes[p].sizes[k].share : kNoShares;
            ln.row[k][lane] = sized ? planes[p].sizes[k].row : nullptr;
            ln.code[k][lane] = sized ? planes[p].sizes[k].code : 0;
        }
    }
}

#if defined(VDS_LANES_SHUFFLE)
// The shares of every size of a lane side by side, one 64-bit entry per level (size k in bits
// 16k..16k+15, all zero at level 0), lane l's at l * 4096: a dot's shares then come in with one
// load per lane and two shuffles per size. Built per line into a buffer of the thread's (the
// tables are the caller's); null where the buffer cannot be had.
inline const uint64_t* PackShares(const Lanes& ln, int lanes, int sizes) {
    thread_local std::unique_ptr<uint64_t[]> buffer;
    if (!buffer) buffer.reset(new (std::nothrow) uint64_t[kMaxPlanes * 4096]);
    uint64_t* const packed = buffer.get();
    if (!packed) return nullptr;
    const __m128i zero = _mm_setzero_si128();
    for (int lane = 0; lane < lanes; ++lane) {
        uint64_t* const to = packed + lane * 4096;
        const uint16_t* const s0 = ln.share[0][lane];
        const uint16_t* const s1 = ln.share[1][lane];
        const uint16_t* const s2 = sizes > 2 ? ln.share[2][lane] : nullptr;
        for (int level = 0; level < 4096; level += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s0 + level));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s1 + level));
            const __m128i c = s2 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s2 + level)) : zero;
            const __m128i ab0 = _mm_unpacklo_epi16(a, b), ab1 = _mm_unpackhi_epi16(a, b);
            const __m128i c0 = _mm_unpacklo_epi16(c, zero), c1 = _mm_unpackhi_epi16(c, zero);
            __m128i* const t = reinterpret_cast<__m128i*>(to + level);
            _mm_storeu_si128(t, _mm_unpacklo_epi32(ab0, c0));
            _mm_storeu_si128(t + 1, _mm_unpackhi_epi32(ab0, c0));
            _mm_storeu_si128(t + 2, _mm_unpacklo_epi32(ab1, c1));
            _mm_storeu_si128(t + 3, _mm_unpackhi_epi32(ab1, c1));
        }
        to[0] = 0;
    }
    return packed;
}

// table[at] for the four lanes of `at`: the entries meet in one general register (pairwise, to
// keep this short on the chain from one dot to the next) and cross to the vector once.
inline __m128i LookUp16(const int16_t* table, const uint32_t (&at)[4]) {
    const uint64_t lo = static_cast<uint16_t>(table[at[0]]) | static_cast<uint32_t>(static_cast<uint16_t>(table[at[1]])) << 16;
    const uint64_t hi = static_cast<uint16_t>(table[at[2]]) | static_cast<uint32_t>(static_cast<uint16_t>(table[at[3]])) << 16;
    return _mm_cvtepi16_epi32(_mm_cvtsi64_si128(static_cast<long long>(lo | hi << 32)));
}
inline __m128i LookUp8(const int8_t* table, const uint32_t (&at)[4]) {
    const uint32_t lo = static_cast<uint8_t>(table[at[0]]) | static_cast<uint32_t>(static_cast<uint8_t>(table[at[1]])) << 8;
    const uint32_t hi = static_cast<uint8_t>(table[at[2]]) | static_cast<uint32_t>(static_cast<uint8_t>(table[at[3]])) << 8;
    return _mm_cvtepi8_epi32(_mm_cvtsi32_si128(static_cast<int>(lo | hi << 16)));
}

// Right to left the common step reads both the modulation and the curve at one index: side by
// side in one 32-bit entry (the modulation in the low half, the curve sign-extended in the high),
// a lane takes both with one load and a vector takes four with one move and three inserts. Built
// per line into a buffer of the thread's, as PackShares; null where the buffer cannot be had.
inline const uint32_t* PairModulation(const int16_t* modulation, const int8_t* enh) {
    constexpr int kEntries = 4096 * 9;
    thread_local std::unique_ptr<uint32_t[]> buffer;
    if (!buffer) buffer.reset(new (std::nothrow) uint32_t[kEntries]);
    uint32_t* const paired = buffer.get();
    if (!paired) return nullptr;
    int i = 0;
    for (; i + 8 <= kEntries; i += 8) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(modulation + i));
        const __m128i e = _mm_cvtepi8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(enh + i)));
        __m128i* const t = reinterpret_cast<__m128i*>(paired + i);
        _mm_storeu_si128(t, _mm_unpacklo_epi16(m, e));
        _mm_storeu_si128(t + 1, _mm_unpackhi_epi16(m, e));
    }
    for (; i < kEntries; ++i)
        paired[i] = static_cast<uint16_t>(modulation[i]) | static_cast<uint32_t>(static_cast<int32_t>(enh[i])) << 16;
    return paired;
}

// The modulation and the curve of PairModulation's table at the four lanes of `at`.
inline void LookUpPaired(const uint32_t* table, const uint32_t (&at)[4], __m128i& m, __m128i& e) {
    __m128i both = _mm_cvtsi32_si128(static_cast<int>(table[at[0]]));
    both = _mm_insert_epi32(both, static_cast<int>(table[at[1]]), 1);
    both = _mm_insert_epi32(both, static_cast<int>(table[at[2]]), 2);
    both = _mm_insert_epi32(both, static_cast<int>(table[at[3]]), 3);
    m = _mm_srai_epi32(_mm_slli_epi32(both, 16), 16);
    e = _mm_srai_epi32(both, 16);
}

// The packed entries of lane group g's four lanes at their levels, two lanes to a vector.
inline void LoadPacked(const uint64_t* packed, int g, const int (&level)[4], __m128i& a, __m128i& b) {
    const uint64_t* const t = packed + 4 * g * 4096;
    a = _mm_insert_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + level[0])),
                         static_cast<long long>(t[4096 + level[1]]), 1);
    b = _mm_insert_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + 2 * 4096 + level[2])),
                         static_cast<long long>(t[3 * 4096 + level[3]]), 1);
}

// Size k's share of the four lanes of LoadPacked's vectors.
inline __m128i PackedShare(__m128i a, __m128i b, int k) {
    const char z = static_cast<char>(0x80), lo = static_cast<char>(2 * k), hi = static_cast<char>(2 * k + 1);
    const __m128i fromA = _mm_setr_epi8(lo, hi, z, z, static_cast<char>(lo + 8), static_cast<char>(hi + 8), z, z,
                                        z, z, z, z, z, z, z, z);
    const __m128i fromB = _mm_setr_epi8(z, z, z, z, z, z, z, z, lo, hi, z, z, static_cast<char>(lo + 8),
                                        static_cast<char>(hi + 8), z, z);
    return _mm_or_si128(_mm_shuffle_epi8(a, fromA), _mm_shuffle_epi8(b, fromB));
}
#endif

// Size k's shares of lane group g at its levels, 0 on blank lanes: full sets with the shuffle take
// them from the packed entries LoadPacked read, the others read one table per lane.
template <bool kFull>
__attribute__((always_inline)) inline __m128i SizeShares(const Lanes& ln, int k, int g, const int (&level)[4],
                                                         __m128i blank, __m128i packedA, __m128i packedB) {
#if defined(VDS_LANES_SHUFFLE)
    if (kFull) return PackedShare(packedA, packedB, k);
#else
    (void)packedA;
    (void)packedB;
#endif
    const uint16_t* const* t = ln.share[k] + 4 * g;
    return _mm_andnot_si128(blank, _mm_set_epi32(t[3][level[3]], t[2][level[2]], t[1][level[1]], t[0][level[0]]));
}

// The levels of lane group g at a pixel, as a vector and one by one. kFull: the group's four
// planes are consecutive, from `group` on; otherwise each lane reads its own plane of `pixel`.
template <bool kFull>
inline __m128i LoadLevels(const Lanes& ln, const int16_t* group, const int16_t* pixel, int g,
                          int (&level)[4]) {
    if (kFull) {
        const __m128i l16 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(group));
        for (int i = 0; i < 4; ++i) level[i] = group[i];
        return _mm_srai_epi32(_mm_unpacklo_epi16(l16, l16), 16);
    }
    for (int i = 0; i < 4; ++i) level[i] = pixel[ln.levelOffset[4 * g + i]];
    return _mm_set_epi32(level[3], level[2], level[1], level[0]);
}

// Ors the gathered dots into the byte at `out` of every lane's plane and clears them.
template <int kG>
inline void FlushBytes(const Lanes& ln, __m128i (&acc)[kG], uint8_t* out, int plb) {
    for (int g = 0; g < kG; ++g) {
        alignas(16) int32_t bytes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), acc[g]);
        for (int i = 0; i < 4; ++i)
            if (ln.plane[4 * g + i] >= 0) out[ln.plane[4 * g + i] * plb] |= static_cast<uint8_t>(bytes[i]);
        acc[g] = _mm_setzero_si128();
    }
}

// Forward errors and the error rows' values at `behind`; zero in lanes without a size.
template <int kK, int kG>
inline void LoadLaneState(const Lanes& ln, int behind, const int (&forward)[kMaxPlanes][3],
                          __m128i (&F)[kK][kG], __m128i (&Sp)[kK][kG]) {
    for (int k = 0; k < kK; ++k)
        for (int g = 0; g < kG; ++g) {
            alignas(16) int32_t f[4], s[4];
            for (int i = 0; i < 4; ++i) {
                const int lane = 4 * g + i;
                const int32_t* r = ln.row[k][lane];
                f[i] = r ? forward[ln.plane[lane]][k] : 0;
                s[i] = r ? r[behind] : 0;
            }
            F[k][g] = _mm_load_si128(reinterpret_cast<const __m128i*>(f));
            Sp[k][g] = _mm_load_si128(reinterpret_cast<const __m128i*>(s));
        }
}

// Hands the forward errors and the values behind `x` back to the scalar scan; the rows at x are
// cleared for it.
template <int kK, int kG>
inline void StoreLaneState(const Lanes& ln, int x, int behind, const __m128i (&F)[kK][kG],
                           const __m128i (&Sp)[kK][kG], int (&forward)[kMaxPlanes][3]) {
    for (int k = 0; k < kK; ++k)
        for (int g = 0; g < kG; ++g) {
            alignas(16) int32_t f[4], s[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(f), F[k][g]);
            _mm_store_si128(reinterpret_cast<__m128i*>(s), Sp[k][g]);
            for (int i = 0; i < 4; ++i) {
                const int lane = 4 * g + i;
                if (int32_t* r = ln.row[k][lane]) {
                    forward[ln.plane[lane]][k] = f[i];
                    r[behind] = s[i];
                    r[x] = 0;
                }
            }
        }
}

inline void Transpose4(__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
    const __m128i ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
    const __m128i cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
    a = _mm_unpacklo_epi64(ab0, cd0);
    b = _mm_unpackhi_epi64(ab0, cd0);
    c = _mm_unpacklo_epi64(ab1, cd1);
    d = _mm_unpackhi_epi64(ab1, cd1);
}

// The error rows of full lane sets, four dots at a time: the values ahead of four dots come in
// with one load per row and a transposition, the values behind them go out the same way. A row
// value is read two dots before it is written, so a block's loads come before its stores.
// Dot j of a block starting at x is x + j (left to right) or x - j.
template <bool kRtl, int kK, int kG>
struct RowBlocks {
    __m128i ahead[kK][kG][4], behind[kK][kG][4];

    void Load(const Lanes& ln, int x) {
        for (int k = 0; k < kK; ++k)
            for (int g = 0; g < kG; ++g) {
                __m128i v[4];
                for (int i = 0; i < 4; ++i)
                    v[i] = _mm_loadu_si128(
                        reinterpret_cast<const __m128i*>(ln.row[k][4 * g + i] + (kRtl ? x - 4 : x + 1)));
                Transpose4(v[0], v[1], v[2], v[3]);
                for (int j = 0; j < 4; ++j) ahead[k][g][j] = v[kRtl ? 3 - j : j];
            }
    }
    void Store(const Lanes& ln, int x) {
        for (int k = 0; k < kK; ++k)
            for (int g = 0; g < kG; ++g) {
                __m128i v[4];
                for (int j = 0; j < 4; ++j) v[j] = behind[k][g][kRtl ? 3 - j : j];
                Transpose4(v[0], v[1], v[2], v[3]);
                for (int i = 0; i < 4; ++i)
                    _mm_storeu_si128(
                        reinterpret_cast<__m128i*>(ln.row[k][4 * g + i] + (kRtl ? x - 2 : x - 1)), v[i]);
            }
    }
};

// kFull: every lane holds a size (4 * kG planes of kK sizes).
// The dots of a middle run: whole blocks of four through the row blocks (kFull only), each dot
// with its place in the block fixed at compile time, then the rest one by one. `dot` moves x on.
template <bool kFull, class Blocks, class LaneSet, class Dot>
__attribute__((always_inline)) inline void RunDots(int count, Blocks& blocks, LaneSet& ln, int& x, Dot& dot) {
    using std::integral_constant;
    int n = 0;
    if (kFull)
        for (; count - n >= 4; n += 4) {
            const int blockStart = x;
            blocks.Load(ln, x);
            dot(std::true_type{}, integral_constant<int, 0>{}, n);
            dot(std::true_type{}, integral_constant<int, 1>{}, n + 1);
            dot(std::true_type{}, integral_constant<int, 2>{}, n + 2);
            dot(std::true_type{}, integral_constant<int, 3>{}, n + 3);
            blocks.Store(ln, blockStart);
        }
    for (; n < count; ++n) dot(std::false_type{}, integral_constant<int, 0>{}, n);
}

template <VdsGrid kGrid, bool kRtl, int kK, int kG, bool kFull>
void CommonMiddle(const Lanes& lanes, const int16_t* levels, int inkStride, int hFactor, uint8_t* out, int plb,
                  const VdsTables& tables, int x, int count, int (&forward)[kMaxPlanes][3],
                  uint16_t& idxRef) {
    // A copy of our own: the row and byte stores below cannot alias it, so its pointers and
    // codes stay in registers or are read once.
    const Lanes ln = lanes;
    constexpr int dir = kRtl ? -1 : 1;
    constexpr int kL = 4 * kG;
    const int16_t* const modulation = tables.modulation;
    const int8_t* const enh = tables.enhRandCurve;
    const uint8_t* const random = tables.randomTable;
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi32(1);
    const __m128i c2047 = _mm_set1_epi32(2047);
    const __m128i c4095 = _mm_set1_epi32(4095);
    const __m128i c255 = _mm_set1_epi32(255);

    __m128i F[kK][kG], Sp[kK][kG];
    LoadLaneState<kK, kG>(ln, x - dir, forward, F, Sp);
    __m128i acc[kG];
    for (int g = 0; g < kG; ++g) acc[g] = zero;
    uint16_t idx = idxRef;
    int pixel = x / hFactor;
    int repeat = x % hFactor;
    constexpr int byteEnd = kRtl ? 0 : 3;
    const int16_t* const levels0 = levels + ln.levelOffset[0];
    RowBlocks<kRtl, kK, kG> blocks;

    // One dot; in a block (kFull only) its row values go through `blocks` as dot kBlockDot.
    auto dot = [&](auto inBlockC, auto blockDotC, int n) __attribute__((always_inline)) {
        constexpr bool inBlock = decltype(inBlockC)::value;
        constexpr int blockDot = decltype(blockDotC)::value;
        const int16_t* lv = levels + pixel * inkStride;
        __m128i sh[kK][kG];
        __m128i share9[kK][kG];  // the modulation rows
        for (int g = 0; g < kG; ++g) {
            int level[4];
            const __m128i levelV = LoadLevels<kFull>(ln, levels0 + pixel * inkStride + 4 * g, lv, g, level);
            const __m128i blank = _mm_cmpeq_epi32(levelV, zero);
            __m128i packedA = zero, packedB = zero;
#if defined(VDS_LANES_SHUFFLE)
            if (kFull) LoadPacked(ln.packed, g, level, packedA, packedB);
#endif
            for (int k = 0; k < kK; ++k) {
                sh[k][g] = SizeShares<kFull>(ln, k, g, level, blank, packedA, packedB);
                share9[k][g] = _mm_add_epi32(_mm_slli_epi32(sh[k][g], 3), sh[k][g]);
            }
        }

        // Index offsets in draw order: plane by plane, sizes within a plane. An unwanted size
        // with a positive value takes no draw. The AVX2 copy counts them as RandomPairs reads
        // them.
#if defined(VDS_LANES_SHUFFLE)
        const __m128i unit = _mm_set1_epi32(kPairUnit);
        __m128i carry = _mm_set1_epi32(kPairBase);
#else
        const __m128i unit = one;
        __m128i carry = zero;
#endif
        __m128i rel[kK][kG];
        for (int g = 0; g < kG; ++g) {
            __m128i cnt[kK];
            __m128i tot = zero;
            for (int k = 0; k < kK; ++k) {
                const __m128i v = _mm_add_epi32(sh[k][g], F[k][g]);
                const __m128i skip = _mm_and_si128(_mm_cmpgt_epi32(v, zero), _mm_cmpeq_epi32(sh[k][g], zero));
                cnt[k] = _mm_andnot_si128(skip, unit);
                if (!kFull) {
                    alignas(16) int32_t d[4];
                    for (int i = 0; i < 4; ++i) d[i] = ln.row[k][4 * g + i] ? -1 : 0;
                    cnt[k] = _mm_and_si128(cnt[k], _mm_load_si128(reinterpret_cast<const __m128i*>(d)));
                }
                tot = _mm_add_epi32(tot, cnt[k]);
            }
            __m128i incl = _mm_add_epi32(tot, _mm_slli_si128(tot, 4));
            incl = _mm_add_epi32(incl, _mm_slli_si128(incl, 8));
            incl = _mm_add_epi32(incl, carry);
            __m128i o = _mm_sub_epi32(incl, tot);
            for (int k = 0; k < kK; ++k) {
                rel[k][g] = o;
                o = _mm_add_epi32(o, cnt[k]);
            }
            carry = _mm_shuffle_epi32(incl, 0xFF);
        }
#if defined(VDS_LANES_SHUFFLE)
        const int draws = _mm_cvtsi128_si32(carry) & 0xFF;  // at most 2 * 12
#else
        const int draws = _mm_cvtsi128_si32(carry);
#endif
        // Draw and peek side by side; the table wraps at 65536.
        const bool wraps = idx > 65536 - 2 * kK * kL - 2;
#if defined(VDS_LANES_SHUFFLE)
        // Away from the wrap every offset falls within the 32 bytes at the index.
        constexpr bool kTwo = kK * kL >= 16;
        __m128i w0 = zero, w1 = zero;
        if (!wraps) {
            w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(random + idx));
            if (kTwo) w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(random + idx + 16));
        }
#endif
        alignas(16) int32_t off[kK][kL];
        {
            const __m128i base = _mm_set1_epi32(idx);
            const __m128i c65535 = _mm_set1_epi32(65535);
#if defined(VDS_LANES_SHUFFLE)
            if (wraps)
#endif
                for (int g = 0; g < kG; ++g)
                    for (int k = 0; k < kK; ++k)
                        _mm_store_si128(reinterpret_cast<__m128i*>(off[k] + 4 * g),
                                        _mm_and_si128(_mm_add_epi32(RelOffset(rel[k][g]), base), c65535));
        }

        const int shift = 6 - 2 * (x & 3);
        const __m128i cshift = _mm_cvtsi32_si128(shift);
        VDS_UNROLL
        for (int g = 0; g < kG; ++g) {
            __m128i fired = zero, field = zero;
            VDS_UNROLL
            for (int k = 0; k < kK; ++k) {
                __m128i pairV;
#if defined(VDS_LANES_SHUFFLE)
                if (!wraps) {
                    pairV = RandomPairs<kTwo>(w0, w1, rel[k][g]);
                } else
#endif
                {
                    int pair[4];
                    for (int i = 0; i < 4; ++i) {
                        const int at = off[k][4 * g + i];
                        if (!wraps) {
                            uint16_t both;
                            std::memcpy(&both, random + at, 2);
                            pair[i] = both;
                        } else {
                            pair[i] = random[at] | random[static_cast<uint16_t>(at + 1)] << 8;
                        }
                    }
                    pairV = _mm_set_epi32(pair[3], pair[2], pair[1], pair[0]);
                }
                const __m128i rndV = _mm_and_si128(pairV, c255);
                int ahead[4] = {};
                for (int i = 0; i < 4; ++i)
                    if (!inBlock) {
                        const int32_t* r = ln.row[k][4 * g + i];
                        ahead[i] = kFull || r ? r[x + dir] : 0;
                    }
                __m128i mV, eV = zero;
#if defined(VDS_LANES_SHUFFLE)
                {
                    alignas(16) uint32_t mi[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(mi), _mm_add_epi32(share9[k][g], rndV));
                    if (kRtl && ln.paired) {
                        LookUpPaired(ln.paired, mi, mV, eV);
                    } else {
                        mV = LookUp16(modulation, mi);
                        if (kRtl) eV = LookUp8(enh, mi);
                    }
                }
#else
                {
                    alignas(16) int32_t mi[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(mi), _mm_add_epi32(share9[k][g], rndV));
                    int m[4], e[4];
                    for (int i = 0; i < 4; ++i) {
                        m[i] = modulation[mi[i]];
                        e[i] = kRtl ? enh[mi[i]] : 0;
                    }
                    mV = _mm_set_epi32(m[3], m[2], m[1], m[0]);
                    eV = _mm_set_epi32(e[3], e[2], e[1], e[0]);
                }
#endif
                const __m128i peekV = _mm_srli_epi32(pairV, 8);
                const __m128i A = inBlock ? blocks.ahead[k][g][blockDot]
                                          : _mm_set_epi32(ahead[3], ahead[2], ahead[1], ahead[0]);
                const __m128i shk = sh[k][g];
                const __m128i v = _mm_add_epi32(shk, F[k][g]);
                const __m128i pk = _mm_cmpgt_epi32(v, zero);
                const __m128i zk = _mm_cmpeq_epi32(shk, zero);
                // Only a wanted size fires, at 2048 or above, where no larger size has.
                const __m128i c = _mm_andnot_si128(zk, _mm_cmpgt_epi32(v, c2047));
                const __m128i fires = _mm_andnot_si128(fired, c);
                fired = _mm_or_si128(fired, c);
                const int* cd = ln.code[k] + 4 * g;
                const __m128i codeV =
                    kFull ? _mm_set1_epi32(cd[0]) : _mm_set_epi32(cd[3], cd[2], cd[1], cd[0]);
                field = _mm_or_si128(field, _mm_and_si128(fires, codeV));
                const __m128i vc = Clamp4095(v);

                // An unwanted size with a positive value: no dot, no draw.
                const __m128i s2 = TwoThirdsSmall(vc);
                const __m128i v6 = Div6Small(vc);
                const __m128i f2 = kRtl ? _mm_sub_epi32(_mm_sub_epi32(vc, v6), s2) : v6;

                // A wanted size with a positive value. Every split keeps the value's sum:
                // behind = value - here - forward, where an exchange (odd draw) spreads the value
                // raised by the peek and sends nothing behind. Unwanted sizes never exchange.
                const __m128i v4 = _mm_sub_epi32(vc, _mm_and_si128(fires, c4095));
                const __m128i m4 = kRtl ? eV : mV;
                const __m128i ex = _mm_andnot_si128(zk, _mm_cmpeq_epi32(_mm_and_si128(rndV, one), one));
                const __m128i X = _mm_add_epi32(v4, _mm_and_si128(ex, _mm_slli_epi32(peekV, 4)));
                __m128i s4, f4;
                if (kGrid == VdsGrid::k1x1) {
                    if (!kRtl) {
                        // 3X/4 - m goes here without an exchange and forward with one.
                        const __m128i T =
                            _mm_sub_epi32(DivPow2<2>(_mm_add_epi32(_mm_add_epi32(X, X), X)), m4);
                        s4 = Select(ex, _mm_sub_epi32(X, T), T);
                        f4 = Select(ex, T, DivPow2<3>(v4));
                    } else {
                        const __m128i f1 =
                            _mm_sub_epi32(DivPow2<2>(_mm_add_epi32(_mm_add_epi32(X, X), X)), m4);
                        const __m128i h2 = DivPow2<1>(v4);
                        const __m128i q4 = DivPow2<2>(v4);
                        s4 = Select(ex, _mm_sub_epi32(X, f1), _mm_sub_epi32(q4, m4));
                        f4 = Select(ex, f1, _mm_sub_epi32(_mm_sub_epi32(v4, h2), q4));
                    }
                } else {
                    // 2X/3 goes forward (less m with an exchange) except right to left without one.
                    const __m128i T = Div3(_mm_add_epi32(X, X));
                    const __m128i s6 = Div6(v4);
                    const __m128i f1 = _mm_sub_epi32(T, m4);
                    f4 = kRtl ? Select(ex, f1, _mm_sub_epi32(_mm_sub_epi32(v4, s6), T))
                              : _mm_sub_epi32(T, _mm_and_si128(ex, m4));
                    s4 = Select(ex, _mm_sub_epi32(X, f1), _mm_sub_epi32(s6, m4));
                }

                // A value of 0 or below drops its error and only spreads the modulation.
                const __m128i s = Select(pk, Select(zk, s2, s4), _mm_sub_epi32(zero, mV));
                const __m128i f = _mm_and_si128(pk, Select(zk, f2, f4));
                const __m128i b = _mm_sub_epi32(_mm_sub_epi32(_mm_and_si128(pk, X), s), f);
                F[k][g] = _mm_add_epi32(f, _mm_and_si128(pk, A));
                if (inBlock) {
                    blocks.behind[k][g][blockDot] = _mm_add_epi32(Sp[k][g], b);
                } else {
                    alignas(16) int32_t behind[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(behind), _mm_add_epi32(Sp[k][g], b));
                    for (int i = 0; i < 4; ++i) {
                        int32_t* r = ln.row[k][4 * g + i];
                        if (kFull || r) r[x - dir] = behind[i];
                    }
                }
                Sp[k][g] = s;
            }
            acc[g] = _mm_or_si128(acc[g], _mm_sll_epi32(field, cshift));
        }
        idx = static_cast<uint16_t>(idx + draws);
        if ((x & 3) == byteEnd || n == count - 1) FlushBytes<kG>(ln, acc, out + (x >> 2), plb);
        StepPixel<kRtl>(pixel, repeat, hFactor);
        x += dir;
    };
    RunDots<kFull>(count, blocks, ln, x, dot);
    // Hand the state back: x is now the last dot.
    StoreLaneState<kK, kG>(ln, x, x - dir, F, Sp, forward);
    idxRef = idx;
}

// The full lane sets of the AVX2 copy read packed shares; false where they cannot be had (the
// general lanes then run).
inline bool PackFull(Lanes& ln, int lanes, int sizes) {
#if defined(VDS_LANES_SHUFFLE)
    ln.packed = PackShares(ln, lanes, sizes);
    return ln.packed != nullptr;
#else
    (void)ln, (void)lanes, (void)sizes;
    return true;
#endif
}

// Sets the lanes up and runs the middle dots; false where the line does not fit the lanes.
template <VdsGrid kGrid, bool kRtl, int kSizes>
bool CommonMiddleLanes(const VdsPlane* planes, int firstPlane, int lastPlane, const int16_t* levels,
                       int inkStride, int hFactor, uint8_t* out, int plb, const VdsTables& tables, int x,
                       int count, int (&forward)[kMaxPlanes][3], uint16_t& idx) {
    const int n = lastPlane - firstPlane + 1;
    if (n > 8) return false;
    Lanes ln;
    FillLanes(ln, planes, firstPlane, lastPlane);
    int sizes = planes[firstPlane].sizeCount;
    for (int p = firstPlane; p <= lastPlane; ++p)
        if (planes[p].sizeCount != sizes) sizes = 0;
    // Every size of a lane set the same code (the sizes come in the same order on every plane).
    bool sameCodes = true;
    for (int k = 0; k < 3; ++k)
        for (int lane = 0; lane < 8; ++lane)
            if (ln.row[k][lane] && ln.code[k][lane] != ln.code[k][0]) sameCodes = false;
    bool full = (n == 4 || n == 8) && sameCodes && (sizes == 3 || (sizes == 2 && kSizes == 2));
    constexpr int kK = kSizes == 2 ? 2 : 3;
    full = full && PackFull(ln, n, kK);
#if defined(VDS_LANES_SHUFFLE)
    if (kRtl) ln.paired = PairModulation(tables.modulation, tables.enhRandCurve);
#endif
    if (full && n == 4)
        CommonMiddle<kGrid, kRtl, kK, 1, true>(ln, levels, inkStride, hFactor, out, plb, tables, x, count,
                                               forward, idx);
    else if (full)
        CommonMiddle<kGrid, kRtl, kK, 2, true>(ln, levels, inkStride, hFactor, out, plb, tables, x, count,
                                               forward, idx);
    else if (n <= 4)
        CommonMiddle<kGrid, kRtl, kK, 1, false>(ln, levels, inkStride, hFactor, out, plb, tables, x, count,
                                                forward, idx);
    else
        CommonMiddle<kGrid, kRtl, kK, 2, false>(ln, levels, inkStride, hFactor, out, plb, tables, x, count,
                                                forward, idx);
    return true;
}
// ---- The middle dots of the photo printer's step, four planes to a vector.
//
// A step draws once, twice where a highlight boost at an odd dot also takes its peek; the peek
// is the value at the step's own index. On even dots, and on odd dots where no size can be
// boosted, the offsets are the lanes' ranks; otherwise they are walked in draw order.

struct Order {
    int count;            // active lanes
    int k[24], lane[24];  // draw order
    int32_t rank[3][8];   // offset of each lane when every step draws once
};

template <VdsGrid kGrid, bool kRtl, int kK, int kG, bool kFull>
void BoostMiddle(const Lanes& lanes, const Order& order, const int16_t* levels, int inkStride, int hFactor,
                 uint8_t* out, int plb, const VdsTables& tables, int x, int count,
                 int (&forward)[kMaxPlanes][3], unsigned (&counter)[kMaxPlanes][3], uint16_t& idxRef) {
    const Lanes ln = lanes;  // as in CommonMiddle
    constexpr int dir = kRtl ? -1 : 1;
    constexpr int kL = 4 * kG;
    const int16_t* const modulation = tables.modulation;
    const uint8_t* const random = tables.randomTable;
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi32(1);
    const __m128i c2047 = _mm_set1_epi32(2047);
    const __m128i c4095 = _mm_set1_epi32(4095);

    __m128i F[kK][kG], Sp[kK][kG], C[kK][kG];
    LoadLaneState<kK, kG>(ln, x - dir, forward, F, Sp);
    for (int k = 0; k < kK; ++k)
        for (int g = 0; g < kG; ++g) {
            alignas(16) int32_t c[4];
            for (int i = 0; i < 4; ++i) {
                const int lane = 4 * g + i;
                c[i] = ln.row[k][lane] ? static_cast<int32_t>(counter[ln.plane[lane]][k]) : 0;
            }
            C[k][g] = _mm_load_si128(reinterpret_cast<const __m128i*>(c));
        }
    __m128i acc[kG];
    for (int g = 0; g < kG; ++g) acc[g] = zero;
    uint16_t idx = idxRef;
    int pixel = x / hFactor;
    int repeat = x % hFactor;
    constexpr int byteEnd = kRtl ? 0 : 3;
    const int16_t* const levels0 = levels + ln.levelOffset[0];
    RowBlocks<kRtl, kK, kG> blocks;
    alignas(16) int32_t peekAt[kK][8] = {}, drawAt[kK][8] = {};  // the walked offsets of an odd dot

    // One dot, as in CommonMiddle.
    auto dot = [&](auto inBlockC, auto blockDotC, int n) __attribute__((always_inline)) {
        constexpr bool inBlock = decltype(inBlockC)::value;
        constexpr int blockDot = decltype(blockDotC)::value;
        const bool odd = (n & 1) == 0;  // the scan index of the first middle dot is 1
        const int16_t* lv = levels + pixel * inkStride;
        __m128i sh[kK][kG], v[kK][kG], elig[kK][kG];
        alignas(16) int32_t share[kK][kL];
        alignas(16) int32_t cnt[kK][kL];
        int eligBits = 0;
        __m128i field[kG];
        for (int g = 0; g < kG; ++g) {
            int level[4];
            const __m128i levelV = LoadLevels<kFull>(ln, levels0 + pixel * inkStride + 4 * g, lv, g, level);
            const __m128i blank = _mm_cmpeq_epi32(levelV, zero);
            __m128i packedA = zero, packedB = zero;
#if defined(VDS_LANES_SHUFFLE)
            if (kFull) LoadPacked(ln.packed, g, level, packedA, packedB);
#endif
            __m128i fired = zero;
            field[g] = zero;
            for (int k = 0; k < kK; ++k) {
                sh[k][g] = SizeShares<kFull>(ln, k, g, level, blank, packedA, packedB);
                _mm_store_si128(reinterpret_cast<__m128i*>(share[k] + 4 * g), sh[k][g]);
                _mm_store_si128(reinterpret_cast<__m128i*>(cnt[k] + 4 * g), C[k][g]);
                // A value below 0 counts as 0.
                __m128i vk = _mm_add_epi32(sh[k][g], F[k][g]);
                vk = Clamp4095(_mm_and_si128(vk, _mm_cmpgt_epi32(vk, zero)));
                const __m128i c = _mm_cmpgt_epi32(vk, c2047);
                const __m128i fires = _mm_andnot_si128(fired, c);
                fired = _mm_or_si128(fired, c);
                const int* cd = ln.code[k] + 4 * g;
                const __m128i codeV =
                    kFull ? _mm_set1_epi32(cd[0]) : _mm_set_epi32(cd[3], cd[2], cd[1], cd[0]);
                field[g] = _mm_or_si128(field[g], _mm_and_si128(fires, codeV));
                v[k][g] = _mm_sub_epi32(vk, _mm_and_si128(fires, c4095));
                elig[k][g] = _mm_and_si128(_mm_cmpgt_epi32(_mm_set1_epi32(96), sh[k][g]),
                                           _mm_cmpgt_epi32(v[k][g], zero));
                eligBits |= _mm_movemask_ps(_mm_castsi128_ps(elig[k][g])) << (4 * (kG * k + g));
            }
        }

        // Peek and draw offsets.
        int draws = order.count;
        const int32_t(*peekOff)[8] = order.rank;
        const int32_t(*drawOff)[8] = order.rank;
        if (odd && eligBits) {
            if (!kFull)
                for (int k = 0; k < kK; ++k)
                    for (int lane = 0; lane < kL; ++lane) peekAt[k][lane] = drawAt[k][lane] = 0;
            int o = 0;
            for (int j = 0; j < order.count; ++j) {
                const int k = order.k[j], lane = order.lane[j];
                peekAt[k][lane] = o;
                const int g = lane >> 2, i = lane & 3;
                if ((eligBits >> (4 * (kG * k + g) + i)) & 1) {
                    const unsigned peek = random[static_cast<uint16_t>(idx + o)];
                    o += peek < static_cast<unsigned>(cnt[k][lane]) ? 1 : 0;
                }
                drawAt[k][lane] = o;
                ++o;
            }
            draws = o;
            peekOff = peekAt;
            drawOff = drawAt;
        }

        const int shift = 6 - 2 * (x & 3);
        const __m128i cshift = _mm_cvtsi32_si128(shift);
        const __m128i oddMask = odd ? _mm_set1_epi32(-1) : zero;
#if defined(VDS_LANES_SHUFFLE)
        // Every offset is below twice the lane count: within the 32 bytes at the index where
        // that is at most 32 and the table does not wrap.
        constexpr bool kWindow = 2 * kK * kL <= 32;
        constexpr bool kTwo = 2 * kK * kL > 16;
        const bool window = kWindow && idx <= 65536 - 32;
        __m128i w0 = zero, w1 = zero;
        if (window) {
            w0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(random + idx));
            if (kTwo) w1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(random + idx + 16));
        }
#endif
        VDS_UNROLL
        for (int g = 0; g < kG; ++g) {
            VDS_UNROLL
            for (int k = 0; k < kK; ++k) {
                int m[4], ahead[4] = {};
                __m128i peekV;
#if defined(VDS_LANES_SHUFFLE)
                if (window) {
                    peekV = RandomBytes<kTwo>(
                        w0, w1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(peekOff[k] + 4 * g)));
                    const __m128i rndV = RandomBytes<kTwo>(
                        w0, w1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawOff[k] + 4 * g)));
                    alignas(16) int32_t mi[4];
                    const __m128i s9 =
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(share[k] + 4 * g));
                    _mm_store_si128(reinterpret_cast<__m128i*>(mi),
                                    _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(s9, 3), s9), rndV));
                    for (int i = 0; i < 4; ++i) m[i] = modulation[mi[i]];
                } else
#endif
                {
                    int peek[4];
                    for (int i = 0; i < 4; ++i) {
                        const int lane = 4 * g + i;
                        peek[i] = random[static_cast<uint16_t>(idx + peekOff[k][lane])];
                        const int rnd = random[static_cast<uint16_t>(idx + drawOff[k][lane])];
                        m[i] = modulation[share[k][lane] * 9 + rnd];
                    }
                    peekV = _mm_set_epi32(peek[3], peek[2], peek[1], peek[0]);
                }
                for (int i = 0; i < 4; ++i)
                    if (!inBlock) {
                        const int32_t* r = ln.row[k][4 * g + i];
                        ahead[i] = kFull || r ? r[x + dir] : 0;
                    }
                const __m128i mV = _mm_set_epi32(m[3], m[2], m[1], m[0]);
                const __m128i A = inBlock ? blocks.ahead[k][g][blockDot]
                                          : _mm_set_epi32(ahead[3], ahead[2], ahead[1], ahead[0]);
                const __m128i e = elig[k][g];
                // Highlight boost: the peek falls below the count of steps since the last one.
                const __m128i boost = _mm_and_si128(e, _mm_cmpgt_epi32(C[k][g], peekV));
                C[k][g] = _mm_and_si128(_mm_andnot_si128(boost, e), _mm_add_epi32(C[k][g], one));
                __m128i vk = v[k][g];
                {
                    // (2047 - v) / kBoost13[share >> 4]: |2047 - v| <= 2048, so a 16-bit
                    // reciprocal rounded up is exact.
                    const __m128i band = _mm_srli_epi32(sh[k][g], 4);
                    __m128i magic = _mm_set1_epi32(21846);
                    magic = _mm_add_epi32(
                        magic, _mm_and_si128(_mm_cmpgt_epi32(band, one), _mm_set1_epi32(16385 - 21846)));
                    magic = _mm_add_epi32(magic, _mm_and_si128(_mm_cmpgt_epi32(band, _mm_set1_epi32(2)),
                                                               _mm_set1_epi32(13108 - 16385)));
                    magic = _mm_add_epi32(magic, _mm_and_si128(_mm_cmpgt_epi32(band, _mm_set1_epi32(3)),
                                                               _mm_set1_epi32(10923 - 13108)));
                    magic = _mm_add_epi32(magic, _mm_and_si128(_mm_cmpgt_epi32(band, _mm_set1_epi32(4)),
                                                               _mm_set1_epi32(9363 - 10923)));
                    const __m128i num = _mm_and_si128(boost, _mm_sub_epi32(c2047, vk));
                    const __m128i sign = _mm_srai_epi32(num, 31);
                    const __m128i q = _mm_mulhi_epu16(_mm_sub_epi32(_mm_xor_si128(num, sign), sign), magic);
                    vk = _mm_add_epi32(vk, _mm_sub_epi32(_mm_xor_si128(q, sign), sign));
                }
                __m128i f, d;
                if (kGrid == VdsGrid::k1x1) {
                    f = _mm_srai_epi32(vk, 1);
                    d = _mm_srai_epi32(vk, 2);
                } else {
                    f = Div3(_mm_add_epi32(vk, vk));
                    d = Div6(vk);
                }
                const __m128i rest = _mm_sub_epi32(_mm_sub_epi32(vk, f), d);
                __m128i s = _mm_sub_epi32(d, mV);
                s = _mm_sub_epi32(s, _mm_and_si128(_mm_and_si128(boost, oddMask), _mm_slli_epi32(peekV, 5)));
                __m128i b;
                if (!kRtl) {
                    b = _mm_add_epi32(mV, rest);
                    F[k][g] = _mm_add_epi32(f, A);
                } else {
                    b = rest;
                    F[k][g] = _mm_add_epi32(_mm_add_epi32(mV, f), A);
                }
                if (inBlock) {
                    blocks.behind[k][g][blockDot] = _mm_add_epi32(Sp[k][g], b);
                } else {
                    alignas(16) int32_t behind[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(behind), _mm_add_epi32(Sp[k][g], b));
                    for (int i = 0; i < 4; ++i) {
                        int32_t* r = ln.row[k][4 * g + i];
                        if (kFull || r) r[x - dir] = behind[i];
                    }
                }
                Sp[k][g] = s;
            }
            acc[g] = _mm_or_si128(acc[g], _mm_sll_epi32(field[g], cshift));
        }
        idx = static_cast<uint16_t>(idx + draws);
        if ((x & 3) == byteEnd || n == count - 1) FlushBytes<kG>(ln, acc, out + (x >> 2), plb);
        StepPixel<kRtl>(pixel, repeat, hFactor);
        x += dir;
    };
    RunDots<kFull>(count, blocks, ln, x, dot);
    StoreLaneState<kK, kG>(ln, x, x - dir, F, Sp, forward);
    for (int k = 0; k < kK; ++k)
        for (int g = 0; g < kG; ++g) {
            alignas(16) int32_t c[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(c), C[k][g]);
            for (int i = 0; i < 4; ++i) {
                const int lane = 4 * g + i;
                if (ln.row[k][lane]) counter[ln.plane[lane]][k] = static_cast<unsigned>(c[i]);
            }
        }
    idxRef = idx;
}

template <VdsGrid kGrid, bool kRtl>
bool BoostMiddleLanes(const VdsPlane* planes, int firstPlane, int lastPlane, const int16_t* levels,
                      int inkStride, int hFactor, uint8_t* out, int plb, const VdsTables& tables, int x,
                      int count, int (&forward)[kMaxPlanes][3], unsigned (&counter)[kMaxPlanes][3],
                      uint16_t& idx) {
    const int n = lastPlane - firstPlane + 1;
    if (n > 8) return false;
    Lanes ln;
    Order order{};
    bool sameCodes = true, twoSizes = true;
    FillLanes(ln, planes, firstPlane, lastPlane);
    for (int p = firstPlane; p <= lastPlane; ++p) twoSizes = twoSizes && planes[p].sizeCount == 2;
    for (int lane = 0; lane < 8; ++lane)
        for (int k = 0; k < 3; ++k) {
            if (ln.row[k][lane]) {
                order.rank[k][lane] = order.count;
                order.k[order.count] = k;
                order.lane[order.count] = lane;
                ++order.count;
                sameCodes = sameCodes && ln.code[k][lane] == ln.code[k][0];
            }
        }
    const bool full = (n == 4 || n == 8) && sameCodes && twoSizes && PackFull(ln, n, 2);
    if (full && n == 4)
        BoostMiddle<kGrid, kRtl, 2, 1, true>(ln, order, levels, inkStride, hFactor, out, plb, tables, x,
                                             count, forward, counter, idx);
    else if (full)
        BoostMiddle<kGrid, kRtl, 2, 2, true>(ln, order, levels, inkStride, hFactor, out, plb, tables, x,
                                             count, forward, counter, idx);
    else if (n <= 4)
        BoostMiddle<kGrid, kRtl, 3, 1, false>(ln, order, levels, inkStride, hFactor, out, plb, tables, x,
                                              count, forward, counter, idx);
    else
        BoostMiddle<kGrid, kRtl, 3, 2, false>(ln, order, levels, inkStride, hFactor, out, plb, tables, x,
                                              count, forward, counter, idx);
    return true;
}
}  // namespace

namespace {
template <VdsGrid kGrid, bool kRtl>
bool Common(int sizes, const MiddleArgs& a) {
    auto& forward = *reinterpret_cast<int(*)[kMaxPlanes][3]>(a.forward);
    if (sizes == 2)
        return CommonMiddleLanes<kGrid, kRtl, 2>(a.planes, a.firstPlane, a.lastPlane, a.levels, a.inkStride,
                                                 a.hFactor, a.out, a.plb, *a.tables, a.x, a.count, forward,
                                                 *a.idx);
    if (sizes == 3)
        return CommonMiddleLanes<kGrid, kRtl, 3>(a.planes, a.firstPlane, a.lastPlane, a.levels, a.inkStride,
                                                 a.hFactor, a.out, a.plb, *a.tables, a.x, a.count, forward,
                                                 *a.idx);
    return CommonMiddleLanes<kGrid, kRtl, 0>(a.planes, a.firstPlane, a.lastPlane, a.levels, a.inkStride,
                                             a.hFactor, a.out, a.plb, *a.tables, a.x, a.count, forward,
                                             *a.idx);
}
template <VdsGrid kGrid, bool kRtl>
bool Boost(const MiddleArgs& a) {
    auto& forward = *reinterpret_cast<int(*)[kMaxPlanes][3]>(a.forward);
    auto& counter = *reinterpret_cast<unsigned(*)[kMaxPlanes][3]>(a.counter);
    return BoostMiddleLanes<kGrid, kRtl>(a.planes, a.firstPlane, a.lastPlane, a.levels, a.inkStride,
                                         a.hFactor, a.out, a.plb, *a.tables, a.x, a.count, forward, counter,
                                         *a.idx);
}
}  // namespace

bool CommonMiddle(VdsGrid grid, bool rtl, int sizes, const MiddleArgs& a) {
    if (grid == VdsGrid::k1x1)
        return rtl ? Common<VdsGrid::k1x1, true>(sizes, a) : Common<VdsGrid::k1x1, false>(sizes, a);
    return rtl ? Common<VdsGrid::k2x1, true>(sizes, a) : Common<VdsGrid::k2x1, false>(sizes, a);
}

bool BoostMiddle(VdsGrid grid, bool rtl, const MiddleArgs& a) {
    if (grid == VdsGrid::k1x1) return rtl ? Boost<VdsGrid::k1x1, true>(a) : Boost<VdsGrid::k1x1, false>(a);
    return rtl ? Boost<VdsGrid::k2x1, true>(a) : Boost<VdsGrid::k2x1, false>(a);
}

#undef VDS_UNROLL
}  // namespace se1::lanes::VDS_LANES_NS
