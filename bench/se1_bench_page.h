// The test page and the whole-routine run shared by the first-generation halftoning benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace benchpage {

constexpr double kA4WidthInch = 210.0 / 25.4;
constexpr double kA4HeightInch = 297.0 / 25.4;
constexpr int kBandLines = 64;  // distinct input lines cycled through the page

struct Page {
    int width, lines;
    std::vector<std::vector<uint8_t>> band;  // kBandLines lines of CMYK pixels
};

// A smooth photographic-like A4 page: colour ramps across, density ramp down, a little noise.
inline Page MakePage(int xdpi, int ydpi) {
    Page page;
    page.width = static_cast<int>(kA4WidthInch * xdpi);
    page.lines = static_cast<int>(kA4HeightInch * ydpi);
    std::mt19937 gen(3);
    for (int l = 0; l < kBandLines; ++l) {
        std::vector<uint8_t> line(static_cast<size_t>(page.width) * 4);
        for (int x = 0; x < page.width; ++x) {
            const int n = static_cast<int>(gen() % 9) - 4;
            const int u = x * 255 / page.width;
            const int v = l * 255 / kBandLines;
            auto clamp = [](int c) { return static_cast<uint8_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
            line[x * 4 + 0] = clamp(u + n);
            line[x * 4 + 1] = clamp(255 - u + n);
            line[x * 4 + 2] = clamp((u + v) / 2 + n);
            line[x * 4 + 3] = clamp(v / 2 + n);
        }
        page.band.push_back(std::move(line));
    }
    return page;
}

// An even linearization of `tables` tables of `entries` entries: level = byte x 4095 / 255, the
// light-ink tables 14..17 x 2047 / 255.
inline std::vector<uint16_t> LinearBank(int tables, int entries) {
    std::vector<uint16_t> bank(static_cast<size_t>(tables) * entries);
    for (int t = 0; t < tables; ++t)
        for (int i = 0; i < entries; ++i)
            bank[t * entries + i] =
                static_cast<uint16_t>(t >= 14 && t <= 17 ? i * 2047 / 255 : i * 4095 / 255);
    return bank;
}

// The halftoner's bank set to straight lines, then its routine's job opened; false (the run marked
// skipped) when the routine refuses it.
inline bool OpenRoutineJob(benchmark::State& state, CHalftone& h, CVodraPrn& prn) {
    const std::vector<uint16_t> bank = LinearBank(CHalftoneBase::kLutCount, CHalftoneBase::kLutSize);
    std::memcpy(&h.lutBank[0][0], bank.data(), bank.size() * sizeof(uint16_t));
    if (h.SwitchHalftone(&prn, HALF_OPENJOB) == 0) return true;
    state.SkipWithError("init job failed");
    return false;
}

inline void ReportPage(benchmark::State& state, const Page& page, int inks) {
    const double pixels = static_cast<double>(page.width) * page.lines;
    state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixel-channels/s"] =
        benchmark::Counter(pixels * inks, benchmark::Counter::kIsIterationInvariantRate);
}

// The whole routine of `mode` through the halftoner's dispatch, as the job driver calls it per line;
// threads as the job's "HalftoneThreadCount" (0: one thread, -1: by processor count).
inline void RoutinePage(benchmark::State& state, int mode, int planes, int xdpi, int ydpi, int threads = 0) {
    const Page page = MakePage(xdpi, ydpi);
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.printWidth = page.width;
    prn.horizontalFactor = 1;
    prn.planeCount = planes;
    prn.totalInkPercent = 300;
    prn.printerResX = xdpi;
    prn.printerResY = ydpi;
    prn.halftoneThreadCount = threads;
    prn.halftone = std::make_unique<CHalftone>(&prn);
    CHalftone& h = *prn.halftone;
    h.halftoneMode = mode;
    if (!OpenRoutineJob(state, h, prn)) return;
    for (auto _ : state) {
        h.OpenPage(&prn);
        for (int l = 0; l < page.lines; ++l) {
            prn.lineData = const_cast<uint8_t*>(page.band[l % kBandLines].data());
            h.Process(&prn);
            benchmark::DoNotOptimize(prn.pPlanes);
        }
        h.ClosePage(&prn);
    }
    const int inks = prn.planeCount;
    h.CloseJob(&prn);
    ReportPage(state, page, inks);
}

}  // namespace benchpage
