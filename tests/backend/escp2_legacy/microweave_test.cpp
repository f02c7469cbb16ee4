/*
 * Checks the weaving helpers at their limits and against simple models: the line ring, the four
 * dot splitters, the used length of a line and the test for empty rows. The ring is driven through
 * one record whose operation and arguments are set before each call, which the Ring wrapper does.
 * A queue per colour then predicts the ring's answers under random use, and a slow dot-by-dot
 * split predicts the output of the splitters. Random input comes from fixed seeds, so a failure
 * repeats.
 */
#include "backend/escp2_legacy/microweave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/prndecode/test_bytes.h"

namespace {

using testbytes::Bytes;
using testbytes::Hex;

// A ring over its own storage, lines of `lineBytes`, `numLines` slots per colour.
struct Ring {
    // The base pointers and the geometry must be in the record before the init operation, which
    // builds the slot table from them. The record keeps raw pointers into storage, so those
    // vectors must not be resized afterwards.
    Ring(int numLines, int lineBytes) : storage(kRingColours) {
        r = std::make_unique<RINGBUFFER>();
        std::memset(r.get(), 0, sizeof(RINGBUFFER));
        for (int c = 0; c < kRingColours; ++c) {
            storage[static_cast<size_t>(c)].assign(static_cast<size_t>(numLines * lineBytes), 0);
            r->pBase[c] = storage[static_cast<size_t>(c)].data();
        }
        r->numLines = numLines;
        r->lineBytes = lineBytes;
        r->op = RING_OP_INIT;
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_EQ(RingBuffer(r.get()), RING_OK);
    }
    // The vector must hold count lines of lineBytes each whenever the put is expected to succeed.
    // The cast is needed only because the record's data pointer is not const.
    int Put(int colour, const std::vector<uint8_t>& lines, int count) {
        r->op = RING_OP_PUT;
        r->colour = colour;
        r->pData = const_cast<uint8_t*>(lines.data());
        r->putCount = count;
        return RingBuffer(r.get());
    }
    int Release(int colour, int count) {
        r->op = RING_OP_RELEASE;
        r->colour = colour;
        r->releaseCount = count;
        return RingBuffer(r.get());
    }
    // Offsets count from 1, the oldest held line. On success *line points into the ring's storage
    // and not to a copy, so a later put may overwrite what it shows.
    int Get(int colour, int offset, uint8_t** line) {
        r->op = RING_OP_GET;
        r->colour = colour;
        r->lineOffset = offset;
        r->ppLine = line;
        return RingBuffer(r.get());
    }
    // Returns the number of free slots, or an error code for a bad colour.
    int Free(int colour) {
        r->op = RING_OP_FREE;
        r->colour = colour;
        return RingBuffer(r.get());
    }
    // Valid only for a pointer that Get returned for the same colour, as each colour has its own
    // base.
    int SlotOf(int colour, const uint8_t* line) const {
        return static_cast<int>((line - r->pBase[colour]) / r->lineBytes);
    }
    std::vector<std::vector<uint8_t>> storage;
    std::unique_ptr<RINGBUFFER> r;
};

// Fills line i with the byte first + i, so one byte tells which line a slot holds: Lines(3, 3, 4)
// gives lines of 4, 5 and 6.
std::vector<uint8_t> Lines(int count, int lineBytes, uint8_t first) {
    std::vector<uint8_t> v(static_cast<size_t>(count * lineBytes));
    for (int i = 0; i < count; ++i)
        std::memset(v.data() + i * lineBytes, first + i, static_cast<size_t>(lineBytes));
    return v;
}

TEST(RingBuffer, EdgeCases) {
    Ring ring(4, 3);
    uint8_t* line = nullptr;
    EXPECT_EQ(ring.Get(0, 1, &line), RING_ERR_OFFSET) << "nothing held yet";
    ASSERT_EQ(ring.Put(0, Lines(1, 3, 10), 1), RING_OK);
    ASSERT_EQ(ring.Get(0, 1, &line), RING_OK);
    EXPECT_EQ(ring.SlotOf(0, line), 0);
    EXPECT_EQ(line[0], 10);

    // Wrap: put 3 (one already there: 2 more), release 2, put 3 more.
    Ring w(4, 3);
    ASSERT_EQ(w.Put(1, Lines(3, 3, 1), 3), RING_OK);
    ASSERT_EQ(w.Release(1, 2), RING_OK);
    ASSERT_EQ(w.Put(1, Lines(3, 3, 4), 3), RING_OK);
    ASSERT_EQ(w.Get(1, 1, &line), RING_OK);
    EXPECT_EQ(w.SlotOf(1, line), 2);
    EXPECT_EQ(line[0], 3);
    // The fourth line from slot 2 is in slot (2 + 3) mod 4 = 1.
    ASSERT_EQ(w.Get(1, 4, &line), RING_OK);
    EXPECT_EQ(w.SlotOf(1, line), 1);
    EXPECT_EQ(line[0], 6);
    EXPECT_EQ(w.Get(1, 5, &line), RING_ERR_OFFSET) << "beyond the slots";
    EXPECT_EQ(w.Free(1), 0);

    // A release of more than is held changes nothing.
    EXPECT_EQ(w.Release(1, 5), RING_ERR_RELEASE_COUNT);
    EXPECT_EQ(w.r->fillCount[1], 4);
    EXPECT_EQ(w.r->readIndex[1], 2);
    // A put into a full colour copies nothing.
    EXPECT_EQ(w.Put(1, Lines(1, 3, 99), 1), RING_ERR_PUT_COUNT);
    // The newest line is still 6, so the refused put has not written over it.
    ASSERT_EQ(w.Get(1, 4, &line), RING_OK);
    EXPECT_EQ(line[0], 6);
    // A negative count needs its own refusal: a signed comparison with the free or held count
    // alone would let -1 through.
    EXPECT_EQ(w.Put(1, Lines(1, 3, 99), -1), RING_ERR_PUT_COUNT);
    EXPECT_EQ(w.Release(1, -1), RING_ERR_RELEASE_COUNT);
}

TEST(RingBuffer, RefusesBadRecordsOpsAndColours) {
    EXPECT_EQ(RingBuffer(nullptr), RING_ERR_NULL);
    Ring ring(8, 4);
    const std::vector<uint8_t> one = Lines(1, 4, 1);
    ring.r->op = 5;
    EXPECT_EQ(RingBuffer(ring.r.get()), RING_ERR_OP);
    ring.r->op = -1;  // compared unsigned
    EXPECT_EQ(RingBuffer(ring.r.get()), RING_ERR_OP);

    uint8_t* line = nullptr;
    // 7 is the first colour past the end, as 6 is still accepted below.
    for (int colour : {7, -1, -100}) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(ring.Put(colour, one, 1), RING_ERR_COLOUR);
        EXPECT_EQ(ring.Get(colour, 1, &line), RING_ERR_COLOUR);
        EXPECT_EQ(ring.Release(colour, 1), RING_ERR_COLOUR);
        EXPECT_EQ(ring.Free(colour), RING_ERR_COLOUR);
        // Counts of 0 succeed before any other test.
        EXPECT_EQ(ring.Put(colour, one, 0), RING_OK);
        EXPECT_EQ(ring.Release(colour, 0), RING_OK);
    }
    // The eight slots of the last colour are still free after the refused calls.
    EXPECT_EQ(ring.Free(6), 8);
}

TEST(RingBuffer, InitRefusesMoreSlotsThanTheTableHolds) {
    Ring ring(4, 2);
    ASSERT_EQ(ring.Put(0, Lines(2, 2, 1), 2), RING_OK);
    for (int numLines : {kRingMaxLines + 1, 100000, -1}) {
        SCOPED_TRACE(numLines);
        // Writing the field alone changes no slots; init has to refuse the value before it resets
        // the counts.
        ring.r->numLines = numLines;
        ring.r->op = RING_OP_INIT;
        EXPECT_EQ(RingBuffer(ring.r.get()), RING_ERR_GEOMETRY);
        // Nothing changed: the two lines are still held.
        EXPECT_EQ(ring.r->fillCount[0], 2);
        EXPECT_EQ(ring.r->freeCount[0], 2);
    }
    // The line count is made valid again so that the negative line size is the sole reason for the
    // refusal.
    ring.r->numLines = 4;
    ring.r->lineBytes = -2;
    ring.r->op = RING_OP_INIT;
    EXPECT_EQ(RingBuffer(ring.r.get()), RING_ERR_GEOMETRY);

    // The largest ring is accepted and its last slot is addressed.
    Ring big(kRingMaxLines, 1);
    EXPECT_EQ(big.r->pSlot[6][kRingMaxLines - 1], big.r->pBase[6] + kRingMaxLines - 1);
}

TEST(RingBuffer, FollowsAQueueModelUnderRandomUse) {
    constexpr int kLines = 37, kBytes = 5;
    Ring ring(kLines, kBytes);
    // One byte stands for a whole line, with the oldest at the front, so offset n of the ring is
    // element n - 1 of the queue.
    std::vector<std::deque<uint8_t>> model(kRingColours);
    std::mt19937 rng(7);
    uint8_t next = 1;
    for (int step = 0; step < 20000; ++step) {
        const int colour = static_cast<int>(rng() % kRingColours);
        auto& q = model[static_cast<size_t>(colour)];
        const int action = static_cast<int>(rng() % 3);
        if (action == 0) {
            const int count = static_cast<int>(rng() % 12);
            std::vector<uint8_t> lines(static_cast<size_t>(count * kBytes));
            // Values wrap at 256 here and in the queue alike: from 250, eight lines hold 250 to
            // 255, then 0 and 1.
            for (int i = 0; i < count; ++i) std::memset(lines.data() + i * kBytes, next + i, kBytes);
            const bool fits = count <= kLines - static_cast<int>(q.size());
            ASSERT_EQ(ring.Put(colour, lines, count), (fits || count == 0) ? RING_OK : RING_ERR_PUT_COUNT);
            // A refused put leaves the queue as it was, so the checks at the end of the step prove
            // that the ring took no part of the lines.
            if (fits) {
                for (int i = 0; i < count; ++i) q.push_back(static_cast<uint8_t>(next + i));
                next = static_cast<uint8_t>(next + count);
            }
        } else if (action == 1) {
            const int count = static_cast<int>(rng() % 12);
            const bool held = count <= static_cast<int>(q.size());
            ASSERT_EQ(ring.Release(colour, count), (held || count == 0) ? RING_OK : RING_ERR_RELEASE_COUNT);
            if (held) q.erase(q.begin(), q.begin() + count);
        } else {
            // Offsets run from 0 to 38, so both sides of the valid range are hit even when the
            // ring is full.
            const int offset = static_cast<int>(rng() % (kLines + 2));
            uint8_t* line = nullptr;
            const bool valid = offset >= 1 && offset <= static_cast<int>(q.size());
            ASSERT_EQ(ring.Get(colour, offset, &line), valid ? RING_OK : RING_ERR_OFFSET);
            if (valid) {
                for (int b = 0; b < kBytes; ++b) ASSERT_EQ(line[b], q[static_cast<size_t>(offset - 1)]);
            }
        }
        // Checked after refused operations too: held and free slots must add up to the ring's size
        // at every step.
        ASSERT_EQ(ring.r->fillCount[colour], static_cast<int>(q.size()));
        ASSERT_EQ(ring.r->freeCount[colour] + ring.r->fillCount[colour], kLines);
        ASSERT_EQ(ring.Free(colour), kLines - static_cast<int>(q.size()));
    }
}

// Dot k of a line with `bpd` bits per dot, first dot in the high bits.
unsigned DotAt(const std::vector<uint8_t>& line, size_t k, int bpd) {
    // For example, dot 5 at 2 bits is in byte 1, shifted down by 8 - 2 * 2 = 4 and masked with 3.
    const size_t perByte = 8 / static_cast<size_t>(bpd);
    return (line[k / perByte] >> (8 - bpd * (k % perByte + 1))) & ((1u << bpd) - 1);
}

// The value is ORed in, so the dot must still be 0 and v must fit in bpd bits.
void SetDot(std::vector<uint8_t>& line, size_t k, int bpd, unsigned v) {
    const size_t perByte = 8 / static_cast<size_t>(bpd);
    line[k / perByte] |= static_cast<uint8_t>(v << (8 - bpd * (k % perByte + 1)));
}

// Every split keeps the source dots k with k mod m == selector, as dot k / m of the result.
std::vector<uint8_t> ReferenceSplit(const std::vector<uint8_t>& src, int bpd, int m, int selector) {
    // Rounded up, so a source that does not divide evenly still has room for its last dots.
    std::vector<uint8_t> dst((src.size() + m - 1) / m, 0);
    const size_t dots = src.size() * 8 / bpd;
    for (size_t k = 0; k < dots; ++k) {
        // With m = 4 and selector 1, source dots 1, 5 and 9 become dots 0, 1 and 2.
        if (static_cast<int>(k % m) == selector) SetDot(dst, k / m, bpd, DotAt(src, k, bpd));
    }
    return dst;
}

TEST(SplitLines, MatchAPerDotReference) {
    struct Split {
        const char* name;
        int (*fn)(const uint8_t*, uint8_t*, int, int);
        int bpd, m;
    };
    const Split splits[] = {
        {"Split1440", Split1440, 1, 2},
        {"Split1440_4", Split1440_4, 1, 4},
        {"Split1440_2", Split1440_2, 2, 2},
        {"Split1440_4_2", Split1440_4_2, 2, 4},
    };
    std::mt19937 rng(99);
    for (const Split& s : splits) {
        SCOPED_TRACE(s.name);
        // Multiples of 4, so a half or a quarter of the line is a whole number of bytes.
        for (int length : {4, 8, 12, 36, 400}) {
            std::vector<uint8_t> src(static_cast<size_t>(length));
            // ANDing two random bytes sets a bit with a chance of one in four.
            for (auto& b : src) b = static_cast<uint8_t>(rng() & rng());  // varied density
            std::vector<uint8_t> all(src.size(), 0);
            for (int sel = 0; sel < s.m; ++sel) {
                // Zeroed afresh for each selector, because the splitters OR into what is there.
                std::vector<uint8_t> dst(src.size() / s.m, 0);
                ASSERT_EQ(s.fn(src.data(), dst.data(), length, sel), 1);
                EXPECT_EQ(Hex(dst), Hex(ReferenceSplit(src, s.bpd, s.m, sel))) << "selector " << sel;
                // Together the parts hold every dot of the line once.
                const size_t dots = src.size() * 8 / s.bpd;
                for (size_t k = 0; k < dots; ++k) {
                    // The split undone: dot k / m of this part goes back to source dot k.
                    if (static_cast<int>(k % s.m) == sel) SetDot(all, k, s.bpd, DotAt(dst, k / s.m, s.bpd));
                }
            }
            EXPECT_EQ(all, src);
        }
        // The destination is ORed into, not overwritten.
        std::vector<uint8_t> dst(2, 0), src(8, 0);
        dst[0] = 0x01;
        ASSERT_EQ(s.fn(src.data(), dst.data(), 8, 0), 1);
        EXPECT_EQ(dst[0], 0x01);
        EXPECT_EQ(s.fn(nullptr, dst.data(), 8, 0), 0);
        EXPECT_EQ(s.fn(src.data(), nullptr, 8, 0), 0);
    }
}

TEST(SplitLines, EdgeCases) {
    std::vector<uint8_t> dst(2, 0);
    // The eight even dots of two full bytes fill one byte. The temporary source lives until the
    // end of the statement, so its pointer is good for the call.
    ASSERT_EQ(Split1440(Bytes("FF FF").data(), dst.data(), 2, 0), 1);
    EXPECT_EQ(dst[0], 0xFF);
    dst.assign(2, 0);
    Split1440(Bytes("80 00").data(), dst.data(), 2, 0);
    EXPECT_EQ(dst[0], 0x80);
    dst.assign(2, 0);
    // Dot 0 belongs to selector 0, so the odd half stays empty.
    Split1440(Bytes("80 00").data(), dst.data(), 2, 1);
    EXPECT_EQ(dst[0], 0x00);
    dst.assign(2, 0);
    // 88 has dots 0 and 4 inked, which become dots 0 and 1 of the quarter: C0.
    ASSERT_EQ(Split1440_4(Bytes("88").data(), dst.data(), 1, 0), 1);
    EXPECT_EQ(dst[0], 0xC0);
    EXPECT_EQ(Split1440_4(Bytes("88").data(), dst.data(), 1, 4), 0);
    EXPECT_EQ(Split1440_4(Bytes("88").data(), dst.data(), 1, -1), 0);
    // A length of zero or less counts as success with nothing to do, unlike a bad selector.
    EXPECT_EQ(Split1440_4_2(Bytes("88").data(), dst.data(), 0, 0), 1);
    EXPECT_EQ(Split1440_4_2(Bytes("88").data(), dst.data(), -3, 0), 1);
}

TEST(RightMargin, WholeWordsFromTheEnd) {
    struct Case {
        unsigned length;
        int nonZeroByte;  // -1: all zero
        unsigned expected;
    };
    // The result is the end of the last four-byte word with ink: byte 5 lies in the second word
    // and gives 8. A blank line still gives one word, and a line shorter than a word gives its own
    // length. Of 18 bytes only the first 16 form whole words, so ink in byte 17 leaves the answer
    // at 4.
    const std::vector<Case> cases = {
        {16, -1, 4},  {16, 5, 8},  {16, 0, 4}, {16, 15, 16}, {16, 12, 16},
        {16, 11, 12}, {18, 17, 4},  // bytes after the last whole word are not examined
        {18, 15, 16}, {2, -1, 2},  {6, 3, 4},  {8, 7, 8},    {0, -1, 0},
    };
    for (const Case& c : cases) {
        // The extra byte keeps the vector from being empty in the case of length 0.
        std::vector<uint8_t> line(c.length + 1, 0);
        if (c.nonZeroByte >= 0) line[static_cast<size_t>(c.nonZeroByte)] = 0x40;
        EXPECT_EQ(RightMargin(line.data(), c.length), c.expected) << c.length << " / " << c.nonZeroByte;
    }
}

TEST(IsEmptyBuffer, ComparesEveryBlock) {
    const std::vector<uint8_t> zero(4, 0);
    std::vector<uint8_t> rows(12, 0);
    EXPECT_EQ(IsEmptyBuffer(rows.data(), zero.data(), 4, 3), 1);
    // With no blocks to compare, or a negative count, the answer is "empty".
    EXPECT_EQ(IsEmptyBuffer(rows.data(), zero.data(), 4, 0), 1);
    EXPECT_EQ(IsEmptyBuffer(rows.data(), zero.data(), 4, -2), 1);
    // Byte 11 is the last of the third block, so three blocks find it while two stop at byte 7.
    rows[11] = 1;
    EXPECT_EQ(IsEmptyBuffer(rows.data(), zero.data(), 4, 3), 0);
    EXPECT_EQ(IsEmptyBuffer(rows.data(), zero.data(), 4, 2), 1) << "only the blocks asked for";
}

}  // namespace
