// Microweave line ring and pass-splitting helpers of the host-weaving legacy back-ends.
//
// RINGBUFFER keeps the most recent halftoned lines of up to seven colours in line slots over
// caller-owned storage; a weave routine fetches the lines of a pass by their offset from the
// oldest held line, copies or splits them into its pass buffer, and releases the lines no later
// pass needs. One operation per call: set `op` and its argument fields, call RingBuffer(), read
// the result (and *ppLine for op 1).
#pragma once

#include <cstdint>

inline constexpr int kRingColours = 7;
inline constexpr int kRingMaxLines = 768;

// Operation codes of RINGBUFFER::op.
enum : int {
    RING_OP_INIT = 0,     // set up the slots from pBase, lineBytes, numLines; empties every colour
    RING_OP_GET = 1,      // *ppLine = address of held line lineOffset (1 = oldest) of colour
    RING_OP_PUT = 2,      // copy putCount lines from pData into colour
    RING_OP_RELEASE = 3,  // drop the releaseCount oldest lines of colour
    RING_OP_FREE = 4,     // returns the free slots of colour
};

// Result codes of RingBuffer(). Op 4 returns the free count instead (which may itself be 1..6;
// callers use op 4 only with a valid colour).
enum : int {
    RING_OK = 0,
    RING_ERR_NULL = 1,           // null record
    RING_ERR_OP = 2,             // op above 4
    RING_ERR_OFFSET = 3,         // op 1: lineOffset not a held line
    RING_ERR_PUT_COUNT = 4,      // op 2: negative count, or more lines than slots free
    RING_ERR_RELEASE_COUNT = 5,  // op 3: negative count, or more lines than held
    RING_ERR_COLOUR = 6,         // colour outside 0..6
    RING_ERR_GEOMETRY = 7,       // op 0: numLines outside 0..768 or lineBytes negative
};

struct RINGBUFFER {
    uint8_t* pBase[kRingColours];                 // storage per colour, numLines x lineBytes (caller's)
    uint8_t* pSlot[kRingColours][kRingMaxLines];  // slot j = pBase + j x lineBytes (op 0)
    int freeCount[kRingColours];
    int fillCount[kRingColours];
    int readIndex[kRingColours];   // slot of the oldest held line
    int writeIndex[kRingColours];  // slot of the newest line (-1 when none was put)
    int lineBytes;
    int op;
    uint8_t** ppLine;  // op 1: receives the line's address (valid until its slot is reused)
    int lineOffset;    // op 1: 1 = the oldest held line
    uint8_t* pData;    // op 2: putCount consecutive lines of lineBytes
    int putCount;      // op 2
    int releaseCount;  // op 3
    int colour;        // ops 1 to 4: 0..6
    int numLines;      // slots per colour, at most 768
};

// Performs ring->op. A failing call changes nothing. Put and release of 0 lines return 0 before
// any other check.
int RingBuffer(RINGBUFFER* ring);

// One-bit lines (8 dots per byte, first dot in the most significant bit). Takes the even dots
// (odd = 0) or the odd dots of `length` source bytes and ORs them, packed, into dst (half the
// dots; source byte i goes to the high nibble of dst[i/2] for even i, the low nibble for odd i).
// dst must be cleared by the caller. 1, or 0 for a null pointer.
int Split1440(const uint8_t* src, uint8_t* dst, int length, int odd);

// One-bit lines, a quarter of the dots: dots `phase` and phase + 4 of each source byte go to
// dst[i/4] at dots 2(i mod 4) and 2(i mod 4) + 1. 1; 0 for a null pointer or a phase outside 0..3.
int Split1440_4(const uint8_t* src, uint8_t* dst, int length, int phase);

// Two-bit lines (4 dots per byte, first dot in the two most significant bits). Takes dots 0 and 2
// (odd = 0) or 1 and 3 of each byte into dst[i/2], high nibble for even i. 1, or 0 for a null
// pointer.
int Split1440_2(const uint8_t* src, uint8_t* dst, int length, int odd);

// Two-bit lines, a quarter of the dots: dot `position` (0..3) of each source byte becomes dot
// i mod 4 of dst[i/4]. 1 (also for length 0 or less), 0 for a null pointer.
int Split1440_4_2(const uint8_t* src, uint8_t* dst, int length, int position);

// Used length of a line in bytes, in whole 4-byte words: the end of the last non-zero word, at
// most `length`, at least min(length, 4). Bytes after the last whole word are not examined.
unsigned RightMargin(const uint8_t* line, unsigned length);

// 1 when each of `count` consecutive blocks of `length` bytes at `lines` equals `reference`,
// 0 at the first that differs; 1 for count 0 or less.
int IsEmptyBuffer(const uint8_t* lines, const uint8_t* reference, unsigned length, int count);
