// Throughput of the first-generation variable-dot error diffusion on a full A4 page at
// 1440 x 720 dpi: modes 14 (four inks, three droplet sizes), 18 (four inks, the N tables) and 23
// (the photo printer's eight inks, two sizes), each through the halftoner's dispatch as the job
// driver calls it per line. Only one line of levels, the error rows and the planes are held.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "halftone/core/halftone.h"
#include "plugin/vodra_prn.h"

namespace {

constexpr int kBandLines = 64;

struct Page {
    int width, lines;
    std::vector<std::vector<uint8_t>> band;
};

Page MakePage(int xdpi, int ydpi)
{
    Page page;
    page.width = static_cast<int>(210.0 / 25.4 * xdpi);
    page.lines = static_cast<int>(297.0 / 25.4 * ydpi);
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

void RoutinePage(benchmark::State& state, int mode, int planes, int xdpi, int ydpi)
{
    const Page page = MakePage(xdpi, ydpi);
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.printWidth = page.width;
    prn.horizontalFactor = 1;
    prn.planeCount = planes;
    prn.totalInkPercent = 300;
    prn.printerResX = xdpi;
    prn.printerResY = ydpi;
    prn.halftone = std::make_unique<CHalftone>(&prn);
    CHalftone& h = *prn.halftone;
    h.halftoneMode = mode;
    for (int t = 0; t < CHalftoneBase::kLutCount; ++t)
        for (int i = 0; i < CHalftoneBase::kLutSize; ++i)
            h.lutBank[t][i] = static_cast<uint16_t>(t >= 14 && t <= 17 ? i * 2047 / 255 : i * 4095 / 255);
    if (h.SwitchHalftone(&prn, HALF_OPENJOB) != 0) {
        state.SkipWithError("init job failed");
        return;
    }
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
    const double pixels = static_cast<double>(page.width) * page.lines;
    state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixel-channels/s"] =
        benchmark::Counter(pixels * inks, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_VdsRoutine(benchmark::State& state)
{
    RoutinePage(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
}
BENCHMARK(BM_VdsRoutine)
    ->Args({14, 4, 1440, 720})->Args({18, 4, 1440, 720})->Args({23, 8, 1440, 720})
    ->ArgNames({"mode", "planes", "xdpi", "ydpi"})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
