/*
 * Keeps halftoned lines in one circular store per colour and thins packed rows into the dots of a
 * single pass. RingBuffer hands a request record to the chosen operation, and the operations share
 * the positions and counts kept in that record. Set-up has to come first, because the others rely
 * on its slot table and counts; from then on the free and held lines of a colour add up to
 * numLines. The splitting and scanning functions keep no state and work on plain byte rows.
 */
#include "backend/escp2_legacy/microweave.h"

#include <cstring>

namespace {

bool BadColour(int colour) {
    return colour < 0 || colour >= kRingColours;
}

int Init(RINGBUFFER* r) {
    // The slot table has room for kRingMaxLines per colour; a larger count would write past it.
    if (r->numLines < 0 || r->numLines > kRingMaxLines || r->lineBytes < 0) return RING_ERR_GEOMETRY;
    for (int c = 0; c < kRingColours; ++c) {
        r->readIndex[c] = 0;
        // Put steps forward before it copies, so starting at -1 places the first line in slot 0.
        r->writeIndex[c] = -1;
        r->freeCount[c] = r->numLines;
        r->fillCount[c] = 0;
    }
    for (int c = 0; c < kRingColours; ++c) {
        for (int j = 0; j < r->numLines; ++j) {
            // Colours the caller does not use may have no storage; their slots are never touched.
            r->pSlot[c][j] =
                r->pBase[c] != nullptr ? r->pBase[c] + static_cast<long>(j) * r->lineBytes : nullptr;
        }
    }
    return RING_OK;
}

int Get(RINGBUFFER* r) {
    const int c = r->colour;
    if (BadColour(c)) return RING_ERR_COLOUR;
    const int k = r->lineOffset;
    if (k <= 0 || k > r->numLines || k > r->fillCount[c]) return RING_ERR_OFFSET;
    // With 8 slots, readIndex 6 and offset 4 the sum is 9, which wraps to slot 1. The sum is at
    // most 2 * numLines - 2, so one subtraction is enough.
    int slot = r->readIndex[c] + k - 1;
    if (slot > r->numLines - 1) slot -= r->numLines;
    *r->ppLine = r->pSlot[c][slot];
    return RING_OK;
}

int Put(RINGBUFFER* r) {
    const int n = r->putCount;
    if (n == 0) return RING_OK;
    const int c = r->colour;
    if (BadColour(c)) return RING_ERR_COLOUR;
    // The checks come before the first copy, so a refused put changes nothing, and held lines are
    // not overwritten because a count above freeCount is refused.
    if (n < 0 || n > r->numLines || n > r->freeCount[c]) return RING_ERR_PUT_COUNT;
    int w = r->writeIndex[c];
    for (int i = 0; i < n; ++i) {
        // With 4 slots and writeIndex 2, three lines go to slots 3, 0 and 1. The colour must have
        // had storage at op 0, since a null pBase gives null slots.
        w = (w == r->numLines - 1) ? 0 : w + 1;
        std::memcpy(r->pSlot[c][w], r->pData + static_cast<long>(i) * r->lineBytes,
                    static_cast<size_t>(r->lineBytes));
    }
    r->writeIndex[c] = w;
    r->freeCount[c] -= n;
    r->fillCount[c] += n;
    return RING_OK;
}

int Release(RINGBUFFER* r) {
    const int n = r->releaseCount;
    if (n == 0) return RING_OK;
    const int c = r->colour;
    if (BadColour(c)) return RING_ERR_COLOUR;
    if (n < 0 || n > r->numLines || n > r->numLines - r->freeCount[c]) return RING_ERR_RELEASE_COUNT;
    // Only the position and counts move; the bytes stay until a later put reuses the slots.
    int rd = r->readIndex[c] + n;
    if (rd > r->numLines - 1) rd -= r->numLines;
    r->readIndex[c] = rd;
    r->freeCount[c] += n;
    r->fillCount[c] -= n;
    return RING_OK;
}

}  // namespace

int RingBuffer(RINGBUFFER* ring) {
    if (ring == nullptr) return RING_ERR_NULL;
    switch (static_cast<unsigned>(ring->op)) {
        case RING_OP_INIT:
            return Init(ring);
        case RING_OP_GET:
            return Get(ring);
        case RING_OP_PUT:
            return Put(ring);
        case RING_OP_RELEASE:
            return Release(ring);
        case RING_OP_FREE:
            if (BadColour(ring->colour)) return RING_ERR_COLOUR;
            return ring->freeCount[ring->colour];
        default:
            return RING_ERR_OP;
    }
}

int Split1440(const uint8_t* src, uint8_t* dst, int length, int odd) {
    if (src == nullptr || dst == nullptr) return 0;
    const int shift = odd ? 0 : 1;  // even dots sit one bit higher in each pair
    for (int i = 0; i < length; ++i) {
        // For 0xB4 (dots 1,0,1,1,0,1,0,0) the even dots 1,1,0,0 give nibble 0xC and the odd dots
        // 0,1,1,0 give 0x6.
        const unsigned s = static_cast<unsigned>(src[i] >> shift) & 0x55u;
        if (s == 0) continue;
        // Bits 6, 4, 2, 0 of s hold the four selected dots in order; pack them into a nibble.
        const unsigned nibble = ((s >> 3) & 0x8u) | ((s >> 2) & 0x4u) | ((s >> 1) & 0x2u) | (s & 0x1u);
        dst[i / 2] |= static_cast<uint8_t>((i % 2 == 0) ? nibble << 4 : nibble);
    }
    return 1;
}

int Split1440_4(const uint8_t* src, uint8_t* dst, int length, int phase) {
    if (src == nullptr || dst == nullptr || phase < 0 || phase > 3) return 0;
    const unsigned high = 0x80u >> phase;  // dot `phase`
    const unsigned low = 0x08u >> phase;   // dot phase + 4
    for (int i = 0; i < length; ++i) {
        const unsigned s = src[i];
        if ((s & (high | low)) == 0) continue;
        // With phase 1, 0x44 has dots 1 and 5 set, so pair is 3; as source byte 2 it adds 0x0C to
        // dst[0].
        const unsigned pair = ((s & high) ? 0x2u : 0u) | ((s & low) ? 0x1u : 0u);
        dst[i / 4] |= static_cast<uint8_t>(pair << (6 - 2 * (i % 4)));
    }
    return 1;
}

int Split1440_2(const uint8_t* src, uint8_t* dst, int length, int odd) {
    if (src == nullptr || dst == nullptr) return 0;
    for (int i = 0; i < length; ++i) {
        const unsigned s = src[i];
        // For 0xB4 (dots 2,3,1,0) the even dots 2 and 1 give nibble 0x9, the odd dots 3 and 0 give
        // 0xC.
        const unsigned m = odd ? (s & 0x33u) : (s & 0xCCu);
        if (m == 0) continue;
        // Two 2-bit dots: for even dots at bits 7-6 and 3-2, for odd dots at bits 5-4 and 1-0.
        const unsigned nibble =
            odd ? (((m >> 2) & 0xCu) | (m & 0x3u)) : (((m >> 4) & 0xCu) | ((m >> 2) & 0x3u));
        dst[i / 2] |= static_cast<uint8_t>((i % 2 == 0) ? nibble << 4 : nibble);
    }
    return 1;
}

int Split1440_4_2(const uint8_t* src, uint8_t* dst, int length, int position) {
    if (src == nullptr || dst == nullptr) return 0;
    // The mask wraps position into 0..3 where Split1440_4 refuses a phase outside it. Position 1
    // of 0xB4 is dot value 3; from source byte 5 it goes to dst[1] as 0x30.
    const int from = 6 - 2 * (position & 3);
    for (int i = 0; i < length; ++i) {
        const unsigned dot = (static_cast<unsigned>(src[i]) >> from) & 0x3u;
        if (dot == 0) continue;
        dst[i / 4] |= static_cast<uint8_t>(dot << (6 - 2 * (i % 4)));
    }
    return 1;
}

unsigned RightMargin(const uint8_t* line, unsigned length) {
    const unsigned words = length / 4;
    // Scans backwards, so the first non-zero word found is the last one in the line. For length
    // 10, data in bytes 4 to 7 gives 8, and a line of zeros gives 4.
    for (unsigned w = words; w-- > 0;) {
        const unsigned k = w * 4;
        if (line[k] | line[k + 1] | line[k + 2] | line[k + 3]) return (k + 4 < length) ? k + 4 : length;
    }
    return length < 4 ? length : 4;
}

int IsEmptyBuffer(const uint8_t* lines, const uint8_t* reference, unsigned length, int count) {
    for (int i = 0; i < count; ++i) {
        // The reference is a single row of `length` bytes, compared with each row in turn; a row
        // of zeros makes this a test for blank lines.
        if (std::memcmp(lines + static_cast<size_t>(i) * length, reference, length) != 0) return 0;
    }
    return 1;
}
