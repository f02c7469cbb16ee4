// Byte identity of the first-generation routines on wider, busier pages than the small fixture:
// every plane byte of every line goes into one hash per case. The pins were taken from the
// scalar-and-SSE2 kernels before they were reworked for speed; a faster kernel must print the
// very same dots (draw order, weights, carried errors, random index across lines and pages).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "se1_job_fixture.h"

namespace {

using se1test::Job;

// A page of `pixels` pixels per line, drawn from `seed`: smooth ramps with noise, stretches of
// paper white, saturated runs, and lines where some inks are absent (so the routines that skip
// blank planes run on a subset of their planes).
std::vector<uint8_t> BusyLine(int pixels, int l, uint32_t seed) {
    std::mt19937 gen(seed * 7919u + static_cast<uint32_t>(l));
    std::vector<uint8_t> line(static_cast<size_t>(pixels) * 4);
    const int absent = static_cast<int>((seed + l) % 7);  // 0..3: that ink is absent on the line
    for (int x = 0; x < pixels; ++x) {
        const int noise = static_cast<int>(gen() % 33) - 16;
        const int ramp = x * 255 / pixels;
        const bool white = ((x / 37 + l) % 9) == 0;
        const bool solid = ((x / 53 + l) % 11) == 0;
        auto put = [&](int c, int v) {
            v = v < 0 ? 0 : v > 255 ? 255 : v;
            if (white || c == absent) v = 0;
            if (solid && !white && c != absent) v = 255;
            line[x * 4 + c] = static_cast<uint8_t>(v);
        };
        put(0, ramp + noise);
        put(1, 255 - ramp + noise);
        put(2, (l * 29 + x / 3) % 256 + noise);
        put(3, ((x * (l + 1)) & 0xFF) / 2 + noise);
    }
    return line;
}

struct Case {
    int mode, planes, xdpi, ydpi, hFactor, width;
};

uint64_t RunCase(const Case& c, uint32_t seed) {
    Job job(c.mode, c.width, c.planes, c.hFactor, c.xdpi, c.ydpi, 280);
    if (job.Open() != 0) return 0;
    uint64_t hash = 1469598103934665603ull;
    const int pixels = c.width / c.hFactor;
    for (int page = 0; page < 2; ++page) {
        job.Page();
        for (int l = 0; l < 23; ++l) {
            std::vector<uint8_t> line = BusyLine(pixels, l + 100 * page, seed);
            job.Line(line);
            hash = se1test::Fnv(job.Planes(), hash);
        }
        job.EndPage();
    }
    return hash;
}

// clang-format off
const Case kCases[] = {
    // one-bit diffusion
    {2, 4, 1440, 720, 1, 1003}, {3, 6, 720, 720, 1, 1003}, {3, 6, 1440, 720, 2, 1002},
    {4, 6, 1440, 720, 1, 517},  {5, 7, 1440, 720, 1, 517}, {6, 8, 1440, 720, 1, 517},
    // variable-dot diffusion
    {14, 4, 720, 720, 1, 1003},  {14, 6, 720, 720, 1, 1003},  {15, 6, 1440, 720, 1, 517},
    {16, 4, 720, 720, 1, 517},   {17, 4, 1440, 720, 2, 1002}, {18, 4, 1440, 720, 1, 1003},
    {18, 4, 720, 720, 2, 1002},  {19, 4, 1440, 720, 1, 517},  {20, 8, 1440, 720, 1, 1003},
    {21, 8, 1440, 1440, 1, 517}, {23, 8, 1440, 720, 1, 1003}, {23, 8, 1440, 1440, 2, 1002},
    // threshold screen
    {26, 4, 1440, 720, 1, 1003},
};
// clang-format on

// clang-format off
const uint64_t kPins[][3] = {
    {0xfb92cfaee94b5e65ull, 0x8bbd69ce57c5f7c2ull, 0x49930e446fb51cbfull},
    {0x2d980f1697103323ull, 0xfc63b5e6d25871cull, 0xb37c928c35fa2240ull},
    {0x16bac6c27a82b4a8ull, 0x7da1ef598d2c9ab7ull, 0x83a53140cc0698c7ull},
    {0x794e4c9db9619f38ull, 0x949ad694b50f5b17ull, 0x331eb3a5869f91fbull},
    {0xd89ef7ff14cfc1c3ull, 0x6062b7e0a436e725ull, 0xaf0222413e2ba5b2ull},
    {0xe7564fc796607faaull, 0xf4325a0fada74209ull, 0x52ced5a0fba9590bull},
    {0x3ad210b105c2c973ull, 0x41dc1c9ff521862eull, 0x5d2d1a61bc243f0full},
    {0x7a1122644d6a2785ull, 0x1764fd1b83690439ull, 0x295e6f7a4a4c8910ull},
    {0x32f6eb702929d402ull, 0x969abae7e308437aull, 0x533ca118755db293ull},
    {0x48c6c45cb8d05fe7ull, 0x72ef79892bddd702ull, 0x88e4ca9effd205bfull},
    {0xce8d58a3f47426c4ull, 0xb994a55a974d3f9full, 0xb426c4fa02e28109ull},
    {0xc72c6534ebb079bbull, 0xc40a1b1c35267595ull, 0x30679ad67b58993ull},
    {0x8a1ef9a0e070cda5ull, 0x72accbc2eac22e8dull, 0x71ce419a7e702d55ull},
    {0x12b10f0bb9dc0e3full, 0x1b417263d38884b1ull, 0x29da96df9d6cc717ull},
    {0x484c1b81a0d60e75ull, 0xf2587da073ae6980ull, 0x875136b9a49b4eb1ull},
    {0x6bb49c459c96206eull, 0x2c9e3ce8d0439fb8ull, 0xd06c105226fc03f8ull},
    {0x1518c8938f20fe7dull, 0xbbf4a420e3adbcull, 0x4303ce3bc9aea232ull},
    {0xe17659c95f49d71ull, 0xc7e8621195f7f467ull, 0x10226d9ba734174ull},
    {0x3e558bc632d0e7cbull, 0xe374baa3c0a7ab60ull, 0x86ec8d2adc4199f5ull},
};
// clang-format on

TEST(KernelIdentity, EveryByteAsBefore) {
    constexpr size_t kCount = sizeof(kCases) / sizeof(kCases[0]);
    static_assert(sizeof(kPins) / sizeof(kPins[0]) == kCount);
    for (size_t i = 0; i < kCount; ++i) {
        const Case& c = kCases[i];
        for (uint32_t seed = 0; seed < 3; ++seed) {
            const uint64_t hash = RunCase(c, seed);
            const uint64_t pin = kPins[i][seed];
            EXPECT_EQ(hash, pin) << "mode " << c.mode << " " << c.planes << " planes " << c.xdpi << "x"
                                 << c.ydpi << " hFactor " << c.hFactor << " seed " << seed << std::hex
                                 << " got 0x" << hash;
        }
    }
}

}  // namespace
