/*
 * Checks a ring of byte lines that is filled, read and emptied per channel. SaveLine appends
 * behind the lines held, GetLine reads by a number that counts from 1 at the oldest line, and
 * DeleteLines drops from the oldest end, so the numbers shift down after it. GetLine leaves the
 * whole line in the scratch line and, for half 0 or 1, a thinned copy in the caller's buffer. The
 * tests build their own rings, since line counts and scratch contents carry over from call to
 * call.
 */
#include "halftone/core/ring_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(CRingBuffer, ResultCodesInCheckOrder) {
    CRingBuffer ring(4, 3, 2);
    const Bytes line = {1, 2, 3, 4};
    struct Case {
        const char* what;
        int got;
        int want;
    };
    Bytes buf(4);
    // The calls run in list order while the array is built. Every save here is refused, so the
    // later entries still see an empty ring. The codes also fix which check wins: count 0 with
    // channel 9 gives -99 and not -95, and deleting 0 lines succeeds even for channel 7.
    const Case cases[] = {
        {"save count 0 before channel", ring.SaveLine(line.data(), 9, 0), -99},
        {"save bad channel", ring.SaveLine(line.data(), 2, 1), -95},
        {"save negative channel", ring.SaveLine(line.data(), -1, 1), -95},
        {"save count above slots", ring.SaveLine(line.data(), 0, 4), -99},
        {"get bad channel", ring.GetLine(buf.data(), 2, 1, 2, 0), -100},
        {"get nothing held", ring.GetLine(buf.data(), 0, 1, 2, 0), -99},
        {"delete 0 bad channel", ring.DeleteLines(0, 7), 0},
        {"delete bad channel", ring.DeleteLines(1, 7), -100},
        {"delete more than held", ring.DeleteLines(1, 0), -96},
        {"delete negative", ring.DeleteLines(-1, 0), -96},
        {"lines bad channel", ring.GetNumLines(2), -100},
        {"lines empty", ring.GetNumLines(1), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CRingBuffer, FillsToCapacityThenRefuses) {
    CRingBuffer ring(4, 3, 1);
    const Bytes line = {9, 0, 0, 0};
    // The count repeats the one line given: two copies and then one more fill the three slots.
    EXPECT_EQ(ring.SaveLine(line.data(), 0, 2), 0);
    EXPECT_EQ(ring.SaveLine(line.data(), 0, 1), 0);  // count equal to the free slots
    EXPECT_EQ(ring.GetNumLines(0), 3);
    EXPECT_EQ(ring.SaveLine(line.data(), 0, 1), -99);
    EXPECT_EQ(ring.GetNumLines(0), 3);
    EXPECT_EQ(ring.GetLine(nullptr, 0, 4, 2, 0), -99);
}

TEST(CRingBuffer, StoresWithoutTrailingZeros) {
    struct Case {
        Bytes line;
        int length;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 0},
        {{7, 0, 0, 0, 0, 0}, 1},
        {{0, 0, 5, 0, 0, 0}, 3},
        {{1, 1, 1, 1, 1, 1}, 6},
    };
    // The stored length runs up to the last nonzero byte, so zeros inside a line are kept: {0, 0,
    // 5, 0, 0, 0} gives 3. Reading must put the cut zeros back, which the scratch comparison
    // proves.
    for (const Case& c : cases) {
        CRingBuffer ring(6, 2, 1);
        ASSERT_EQ(ring.SaveLine(c.line.data(), 0, 1), 0);
        EXPECT_EQ(ring.StoredLength(0, 1), c.length);
        Bytes buf(6, 0xEE);
        EXPECT_EQ(ring.GetLine(buf.data(), 0, 1, 1, 2), 0);  // half 2: no thinning, copy to scratch only
        EXPECT_EQ(buf, Bytes(6, 0));
        EXPECT_EQ(ring.ScratchLine(), c.line) << c.length;
    }
}

TEST(CRingBuffer, ZeroLineReadsBackCleared) {
    CRingBuffer ring(4, 2, 1);
    const Bytes zero(4, 0);
    ASSERT_EQ(ring.SaveLine(zero.data(), 0, 1), 0);
    Bytes buf = {0xFF, 0xFF, 0xAA, 0xAA};
    EXPECT_EQ(ring.GetLine(buf.data(), 0, 1, 2, 0), 0);
    EXPECT_EQ(buf, (Bytes{0, 0, 0xAA, 0xAA}));  // lineBytes / divisor bytes cleared, no more
}

// A byte holds four dots of two bits, highest bits first. Half 0 keeps the first and third dot of
// each byte, half 1 the second and fourth, and two source bytes make one output byte with the even
// byte in the high bits. For 0x1B, 0xE4 (dots 0 1 2 3 and 3 2 1 0), half 0 keeps 0, 2, 3, 1, which
// is 0x2D, and half 1 keeps 1, 3, 2, 0, which is 0x78.
TEST(CRingBuffer, ThinningPicksBitPairsOfTheHalf) {
    struct Case {
        Bytes line;
        int half;
        Bytes want;
    };
    const Case cases[] = {
        {{0x30, 0x03}, 1, {0xC3}},
        {{0x30, 0x03}, 0, {0x00}},
        {{0xC0, 0x0C}, 0, {0xC3}},
        {{0x40, 0x00}, 0, {0x40}},  // a small dot stays small
        {{0x04, 0x80}, 0, {0x18}},  // even byte's second pair, odd byte's first pair
        {{0x01, 0x10}, 1, {0x14}},
        {{0xFF, 0xFF, 0x00, 0x55}, 0, {0xFF, 0x05}},
        {{0xFF, 0xFF, 0x00, 0x55}, 1, {0xFF, 0x05}},
        // Dot sizes 0, 1, 2, 3 and 3, 2, 1, 0: each thinned dot keeps its size.
        {{0x1B, 0xE4}, 0, {0x2D}},
        {{0x1B, 0xE4}, 1, {0x78}},
        {{0xAA, 0x00, 0x00, 0x99}, 0, {0xA0, 0x0A}},
        {{0xAA, 0x00, 0x00, 0x99}, 1, {0xA0, 0x05}},
    };
    for (const Case& c : cases) {
        CRingBuffer ring(static_cast<int>(c.line.size()), 1, 1);
        ASSERT_EQ(ring.SaveLine(c.line.data(), 0, 1), 0);
        // The filler shows up in the result if old buffer bits are not cleared before the dots are
        // merged in.
        Bytes buf(c.want.size(), 0x5A);
        EXPECT_EQ(ring.GetLine(buf.data(), 0, 1, 2, c.half), 0);
        EXPECT_EQ(buf, c.want) << "half " << c.half << " first byte " << int(c.line[0]);
    }
}

TEST(CRingBuffer, ReadsByLineNumberAndWraps) {
    CRingBuffer ring(2, 3, 2);
    for (uint8_t v = 1; v <= 3; ++v) {
        const Bytes line = {v, 0};
        ASSERT_EQ(ring.SaveLine(line.data(), 1, 1), 0);
    }
    ASSERT_EQ(ring.DeleteLines(3, 1), 0);
    EXPECT_EQ(ring.GetNumLines(1), 0);
    // Indices wrapped to slot 0: the next lines land in slots 0 and 1 and read back in order.
    const Bytes a = {0x11, 0}, b = {0x22, 0x33};
    ASSERT_EQ(ring.SaveLine(a.data(), 1, 1), 0);
    ASSERT_EQ(ring.SaveLine(b.data(), 1, 2), 0);
    ring.GetLine(nullptr, 1, 1, 2, 2);
    EXPECT_EQ(ring.ScratchLine(), a);
    ring.GetLine(nullptr, 1, 3, 2, 2);
    EXPECT_EQ(ring.ScratchLine(), b);
    ASSERT_EQ(ring.DeleteLines(1, 1), 0);
    ring.GetLine(nullptr, 1, 1, 2, 2);
    EXPECT_EQ(ring.ScratchLine(), b);
    EXPECT_EQ(ring.GetNumLines(0), 0);  // other channel untouched
}

TEST(CRingBuffer, RefusesWhatWouldOverrun) {
    CRingBuffer ring(4, 2, 12);  // more than eight channels: cut to eight
    const Bytes line = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(ring.SaveLine(line.data(), 7, 1), 0);
    EXPECT_EQ(ring.SaveLine(line.data(), 8, 1), -95);
    EXPECT_EQ(ring.GetNumLines(8), -100);
    // The filler must survive both refused reads, which shows that the divisor is checked before
    // the buffer is cleared.
    Bytes buf(2, 0x77);
    EXPECT_EQ(ring.GetLine(buf.data(), 7, 1, 4, 0), -99);  // the thinning would pass a quarter-line buffer
    EXPECT_EQ(ring.GetLine(buf.data(), 7, 1, 0, 0), -99);
    EXPECT_EQ(buf, Bytes(2, 0x77));
    EXPECT_EQ(ring.SaveLine(nullptr, 7, 1), -99);
    EXPECT_EQ(ring.GetNumLines(7), 1);
}

TEST(CRingBuffer, OddLineLengthStaysInClearedBytes) {
    CRingBuffer ring(3, 1, 1);
    const Bytes line = {0xC0, 0xC0, 0xC0};
    ASSERT_EQ(ring.SaveLine(line.data(), 0, 1), 0);
    // Three bytes over divisor 2 give one output byte. The first two source bytes fill it as 0xCC;
    // the third has no room, so the 0x99 behind it must stay.
    Bytes buf = {0, 0x99};
    EXPECT_EQ(ring.GetLine(buf.data(), 0, 1, 2, 0), 0);
    EXPECT_EQ(buf, (Bytes{0xCC, 0x99}));
}

}  // namespace
