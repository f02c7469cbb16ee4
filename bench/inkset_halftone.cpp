// Throughput of the ink-set diffusion routines on a full A4 page at 1440 x 720 dpi, two bits per
// dot, on one thread and on the channel threads (by processor count): the eight-plane three-black
// EpsonSE1VDS_x880K3 (mode 76) and EpsonSE1VDS_K3 (mode 75), and the four-plane
// EpsonSE1VDS_x880_CMYK (mode 77), through the halftoner's dispatch as the job driver calls it per
// line. The CPU column is the processor time of every thread.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "se1_bench_page.h"

namespace {

void BM_K3Routine(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const benchpage::Page page = benchpage::MakePage(1440, 720);
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.printWidth = page.width;
    prn.horizontalFactor = 1;
    const int planes = mode == 77 ? 4 : 8;
    prn.planeCount = planes;
    prn.totalInkPercent = 300;
    prn.printerResX = 1440;
    prn.printerResY = 720;
    prn.modelID = mode == 75 ? 135 : 141;
    prn.channelsPerPixel = 4;
    prn.halftoneThreadCount = threads;
    prn.halftone = std::make_unique<CHalftone>(&prn);
    CHalftone& h = *prn.halftone;
    h.halftoneMode = mode;
    h.bitsPerDot = 2;
    const std::vector<uint16_t> bank =
        benchpage::LinearBank(CHalftoneBase::kLutCount, CHalftoneBase::kLutSize);
    std::memcpy(&h.lutBank[0][0], bank.data(), bank.size() * sizeof(uint16_t));
    if (h.SwitchHalftone(&prn, HALF_OPENJOB) != 0) {
        state.SkipWithError("init job failed");
        return;
    }
    for (auto _ : state) {
        h.OpenPage(&prn);
        for (int l = 0; l < page.lines; ++l) {
            prn.lineData = const_cast<uint8_t*>(page.band[l % benchpage::kBandLines].data());
            h.Process(&prn);
            benchmark::DoNotOptimize(prn.pPlanes);
        }
        // The lines the channel threads still hold, as the job driver takes them at the page's end.
        for (int held = h.HeldLines(); held > 0; --held) {
            h.ReleaseHeldLine(&prn);
            benchmark::DoNotOptimize(prn.pPlanes);
        }
        h.ClosePage(&prn);
    }
    h.CloseJob(&prn);
    benchpage::ReportPage(state, page, planes);
}
BENCHMARK(BM_K3Routine)
    ->Args({76, 0})
    ->Args({76, -1})
    ->Args({76, 4})
    ->Args({75, 0})
    ->Args({75, -1})
    ->Args({77, 0})
    ->Args({77, -1})
    ->Args({77, 2})
    ->Args({77, 4})
    ->ArgNames({"mode", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
