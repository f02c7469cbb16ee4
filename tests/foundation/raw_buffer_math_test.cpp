#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/math_lib.h"
#include "foundation/raw_buffer.h"

namespace {

std::vector<uint8_t> Bytes(const RawBuffer& b) {
    return std::vector<uint8_t>(b.data(), b.data() + b.length());
}

TEST(RawBuffer, ExactGrowthAndZeroFill) {
    RawBuffer b;
    EXPECT_EQ(b.data(), nullptr);
    const uint8_t five[] = {1, 2, 3, 4, 5};
    b.append(five, 5);
    EXPECT_EQ(b.capacity(), 5u);
    const uint8_t three[] = {6, 7, 8};
    b.append(three, 3);
    EXPECT_EQ(b.capacity(), 8u);  // exactly, no spare room
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    b.resize(4);  // shrinking keeps bytes and capacity
    EXPECT_EQ(b.capacity(), 8u);
    b.resize(8);  // growing within capacity zeroes again
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
    b.resize(10);
    EXPECT_EQ(b.capacity(), 10u);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));

    uint8_t* array = b.data();
    b.assign(nullptr, 3);  // keeps the array
    EXPECT_EQ(b.length(), 0u);
    EXPECT_EQ(b.capacity(), 10u);
    EXPECT_EQ(b.data(), array);
    b.assign(five, 5);
    EXPECT_EQ(b.data(), array);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    b.clear();
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>(5, 0)));
    b.free();
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.capacity(), 0u);
    EXPECT_EQ(b.length(), 0u);
}

TEST(RawBuffer, AppendingItsOwnBytes) {
    RawBuffer b;
    const uint8_t abc[] = {'a', 'b', 'c'};
    b.append(abc, 3);
    b.append(b.data(), b.length());  // source inside the array being replaced
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{'a', 'b', 'c', 'a', 'b', 'c'}));
    b.assign(b.data() + 3, 3);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(RawBuffer, FailedGrowthKeepsOldContents) {
    RawBuffer b;
    const uint8_t data[] = {9, 8, 7};
    b.append(data, 3);
    RawBuffer::SetAllocationLimitForTesting(16);
    const std::vector<uint8_t> big(100, 1);
    EXPECT_THROW(b.resize(100), std::bad_alloc);
    EXPECT_THROW(b.append(big.data(), 100), std::bad_alloc);
    EXPECT_THROW(b.assign(big.data(), 100), std::bad_alloc);
    RawBuffer::SetAllocationLimitForTesting(UINT32_MAX);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(b.capacity(), 3u);
    // A length that would wrap around is refused, not allocated short.
    EXPECT_THROW(b.append(data, std::numeric_limits<uint32_t>::max() - 1), std::length_error);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{9, 8, 7}));
}

TEST(MathLib, Rounding) {
    struct Case {
        double x;
        double rounded;
        int toInt;
    };
    const double big = 4503599627370496.5;  // above 2^52 - 1: unchanged
    const Case cases[] = {
        {2.5, 3.0, 3},
        {-2.5, -3.0, -3},
        {0.5, 1.0, 1},
        {-0.5, -1.0, -1},
        {2.4999, 2.0, 2},
        {-0.4, -0.0, 0},
        {0.0, 0.0, 0},
        {-0.0, 0.0, 0},
        {1e9 + 0.5, 1e9 + 1, 1000000001},
        {3e9, 3e9, 2147483647},
        {-3e9, -3e9, std::numeric_limits<int>::min()},
        {2147483647.4, 2147483647.0, 2147483647},
        {big, big, 2147483647},
        {-big, -big, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const double r = MathLib::Round(c.x);
        EXPECT_EQ(r, c.rounded);
        EXPECT_EQ(std::signbit(r), std::signbit(c.rounded));
        EXPECT_EQ(MathLib::RoundToInt(c.x), c.toInt);
    }
    EXPECT_EQ(MathLib::RoundToInt(std::nan("")), 0);
    EXPECT_EQ(MathLib::RoundToInt(std::numeric_limits<double>::infinity()), 2147483647);
}

TEST(MathLib, EpsilonFloor) {
    struct Case {
        double x, epsilon;
        int expected;
    };
    const Case cases[] = {
        {2.9999999, 1e-6, 3},
        {2.5, 1e-6, 2},
        {-2.5, 1e-6, -3},
        {-2.9999999, 1e-6, -3},
        {5.0, 0.0, 5},
        {1e10, 1e-6, 2147483647},
        {-1e10, 1e-6, std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(MathLib::EpsilonFloorToInt(c.x, c.epsilon), c.expected);
    }
    EXPECT_EQ(MathLib::EpsilonFloorToInt(std::nan(""), 1e-6), 0);
}

}  // namespace
