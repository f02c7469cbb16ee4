// Throughput of the first-generation variable-dot error diffusion on a full A4 page at
// 1440 x 720 dpi: modes 14 (four inks, three droplet sizes), 18 (four inks, the N tables) and 23
// (the photo printer's eight inks, two sizes), each through the halftoner's dispatch as the job
// driver calls it per line. Only one line of levels, the error rows and the planes are held.
//
// BM_VdsBand runs the same routines over a band of the page's lines only (both directions): short
// enough to count instructions under an instruction-level profiler.
#include <benchmark/benchmark.h>

#include "se1_bench_page.h"

namespace {

void BM_VdsRoutine(benchmark::State& state) {
    benchpage::RoutinePage(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
}
BENCHMARK(BM_VdsRoutine)
    ->Args({14, 4, 1440, 720})
    ->Args({18, 4, 1440, 720})
    ->Args({23, 8, 1440, 720})
    ->ArgNames({"mode", "planes", "xdpi", "ydpi"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_VdsBand(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int lines = static_cast<int>(state.range(2));
    benchpage::Page page = benchpage::MakePage(1440, 720);
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.printWidth = page.width;
    prn.horizontalFactor = 1;
    prn.planeCount = static_cast<int>(state.range(1));
    prn.totalInkPercent = 300;
    prn.printerResX = 1440;
    prn.printerResY = 720;
    prn.halftone = std::make_unique<CHalftone>(&prn);
    CHalftone& h = *prn.halftone;
    h.halftoneMode = mode;
    if (!benchpage::OpenRoutineJob(state, h, prn)) return;
    for (auto _ : state) {
        h.OpenPage(&prn);
        for (int l = 0; l < lines; ++l) {
            prn.lineData = page.band[l % benchpage::kBandLines].data();
            h.Process(&prn);
            benchmark::DoNotOptimize(prn.pPlanes);
        }
        h.ClosePage(&prn);
    }
    const int inks = prn.planeCount;
    h.CloseJob(&prn);
    page.lines = lines;
    benchpage::ReportPage(state, page, inks);
}
BENCHMARK(BM_VdsBand)
    ->Args({14, 4, 64})
    ->Args({18, 4, 64})
    ->Args({23, 8, 64})
    ->ArgNames({"mode", "planes", "lines"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
