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

const uint64_t kPins[][3] = {
    {0, 0},
};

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
