/*
 * Checks the run-length encoder in two ways: against byte sequences written out by hand, and by
 * decoding its output with the separate prndecode decoder and comparing the result with the input.
 * Encode gives the encoder a buffer of exactly the promised bound, and ExpectRoundTrip then checks
 * the control bytes, the size and the decoded data. The tests go from single edge cases through
 * every short input over a small alphabet to long lines of noise, sparse dots and runs.
 */
#include "backend/escp2_legacy/rle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "prndecode/prndecode.h"
#include "tools/prndecode/test_bytes.h"

namespace {

using testbytes::Bytes;
using testbytes::Hex;

std::vector<uint8_t> Encode(const std::vector<uint8_t>& in) {
    // Exactly the worst case: AddressSanitizer reports any byte written beyond it.
    std::vector<uint8_t> out(EncodeRLEBound(in.size()));
    const unsigned long n = EncodeRLE(in.data(), out.data(), in.size());
    // An EXPECT, because the ASSERT macros work only in functions that return void.
    EXPECT_LE(n, out.size());
    out.resize(n);
    return out;
}

// Walks the control bytes: none may be 128, and every run must be complete.
void ExpectWellFormed(const std::vector<uint8_t>& rle) {
    size_t i = 0;
    while (i < rle.size()) {
        ASSERT_NE(rle[i], 128) << "control byte 128 at " << i;
        // A control byte c below 128 is followed by c + 1 literal bytes, so 7F takes 129 bytes in
        // all. Above 128 it is followed by one byte to be repeated 257 - c times: 81 means 128
        // copies and FF two. A run cut off at the end carries i past the size, which the check
        // after the loop catches.
        i += rle[i] < 128 ? rle[i] + 2u : 2u;
    }
    ASSERT_EQ(i, rle.size()) << "the last run is cut off";
}

void ExpectRoundTrip(const std::vector<uint8_t>& in) {
    const std::vector<uint8_t> rle = Encode(in);
    ExpectWellFormed(rle);
    EXPECT_LE(rle.size(), EncodeRLEBound(in.size()));
    std::vector<uint8_t> back;
    // The decoder is told how many bytes to expect. Comparing consumed with the encoded size also
    // shows up surplus bytes after the last run, which the decoded data alone would not.
    const prndecode::RleResult r = prndecode::DecodeRle(rle.data(), rle.size(), in.size(), back);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.consumed, rle.size());
    EXPECT_EQ(back, in);
}

std::vector<uint8_t> Repeat(uint8_t value, size_t count) {
    return std::vector<uint8_t>(count, value);
}

// Neighbouring bytes always differ, so the encoder finds no run. Values wrap after 256 bytes.
std::vector<uint8_t> Distinct(size_t count) {
    std::vector<uint8_t> v(count);
    for (size_t i = 0; i < count; ++i) v[i] = static_cast<uint8_t>(i);
    return v;
}

std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(EncodeRLE, EdgeCases) {
    struct Case {
        std::string what;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    };
    const std::vector<uint8_t> d128 = Distinct(128);
    // The expected bytes fix how the input is split, not just that it decodes. ABB must be a
    // literal of one, 00 41, and a run of two, FF 42. In the last case the literal gives up its
    // final byte to the run: 7E with 127 bytes, then FF 7F, 130 bytes instead of the 131 that two
    // literals would take.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"A", Bytes("41"), Bytes("00 41")},
        {"AB", Bytes("41 42"), Bytes("01 41 42")},
        {"AA", Bytes("41 41"), Bytes("FF 41")},
        {"ABB", Bytes("41 42 42"), Bytes("00 41 FF 42")},
        {"AAAB", Bytes("41 41 41 42"), Bytes("FE 41 00 42")},
        {"ABCC", Bytes("41 42 43 43"), Bytes("01 41 42 FF 43")},
        {"ABBCDDEFF grows by a third", Bytes("41 42 42 43 44 44 45 46 46"),
         Bytes("00 41 FF 42 00 43 FF 44 00 45 FF 46")},
        {"128 equal", Repeat(7, 128), Bytes("81 07")},
        {"129 equal", Repeat(7, 129), Bytes("81 07 00 07")},
        {"130 equal", Repeat(7, 130), Bytes("81 07 FF 07")},
        {"128 distinct", d128, Cat(Bytes("7F"), d128)},
        {"129 distinct", Distinct(129), Cat(Cat(Bytes("7F"), d128), Bytes("00 80"))},
        {"128 distinct and a copy of the last", Cat(d128, Bytes("7F")),
         Cat(Cat(Bytes("7E"), std::vector<uint8_t>(d128.begin(), d128.end() - 1)), Bytes("FF 7F"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Hex(Encode(c.in)), Hex(c.out));
        ExpectRoundTrip(c.in);
    }
    // A BB C DD ... costs exactly four bytes for three, the encoder's worst case.
    std::vector<uint8_t> pattern;
    // Each group has two values used nowhere else, at most 199, so no run joins across groups.
    // Every three bytes become 00 A FF B, and 300 bytes become 400.
    for (int k = 0; k < 100; ++k) {
        pattern.push_back(static_cast<uint8_t>(2 * k));
        pattern.push_back(static_cast<uint8_t>(2 * k + 1));
        pattern.push_back(static_cast<uint8_t>(2 * k + 1));
    }
    EXPECT_EQ(Encode(pattern).size(), 400u);
    ExpectRoundTrip(pattern);
}

TEST(EncodeRLE, EveryShortInputRoundTripsWithinTheBound) {
    // All inputs over {0, 1} up to 14 bytes and over {0, 1, 2} up to 9 bytes: every transition of
    // the encoder's state meets every other.
    for (int alphabet : {2, 3}) {
        const int maxLength = alphabet == 2 ? 14 : 9;
        for (int length = 0; length <= maxLength; ++length) {
            // Counts the inputs of this length, alphabet to the power of length; length 0 leaves
            // 1, the empty input.
            long total = 1;
            for (int i = 0; i < length; ++i) total *= alphabet;
            std::vector<uint8_t> in(static_cast<size_t>(length));
            for (long code = 0; code < total; ++code) {
                // The digits of code in base alphabet, lowest first, are the input bytes: code 5
                // over three values at length 3 gives 2, 1, 0.
                long c = code;
                for (int i = 0; i < length; ++i) {
                    in[static_cast<size_t>(i)] = static_cast<uint8_t>(c % alphabet);
                    c /= alphabet;
                }
                ExpectRoundTrip(in);
                // A failed ASSERT in ExpectRoundTrip returns only from that function. Stopping
                // here names the first bad input instead of reporting thousands more.
                if (HasFatalFailure() || HasNonfatalFailure()) {
                    FAIL() << "input " << Hex(in);
                }
            }
        }
    }
}

TEST(EncodeRLE, RandomFlatAndLongLinesRoundTrip) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    // The lengths cluster around 128, the longest run or literal that one control byte can
    // describe, and around its double.
    for (size_t length : {1u, 2u, 3u, 127u, 128u, 129u, 255u, 256u, 257u, 1000u, 4099u, 70000u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> noise(length), sparse(length), runs(length);
        for (size_t i = 0; i < length; ++i) {
            noise[i] = static_cast<uint8_t>(rng());
            sparse[i] = (rng() % 16 == 0) ? static_cast<uint8_t>(rng()) : 0;  // a halftoned light tint
        }
        for (size_t i = 0; i < length;) {
            // Runs last 1 to 300 bytes, so many must be split at 128. With just three values,
            // neighbouring runs often merge into longer ones.
            const size_t run = 1 + rng() % 300;
            const auto v = static_cast<uint8_t>(rng() % 3);
            for (size_t k = 0; k < run && i < length; ++k) runs[i++] = v;
        }
        ExpectRoundTrip(noise);
        ExpectRoundTrip(sparse);
        ExpectRoundTrip(runs);
        ExpectRoundTrip(Repeat(0x00, length));
        ExpectRoundTrip(Repeat(0x80, length));  // a data byte of 128 is fine; only the control is not
        ExpectRoundTrip(Repeat(0xFF, length));
        // A flat line costs two bytes for each 128 or part of it: 128 bytes give 2, 129 give 4 and
        // 70000 give 1094.
        EXPECT_EQ(Encode(Repeat(0, length)).size(), 2 * ((length + 127) / 128));
    }
}

}  // namespace
