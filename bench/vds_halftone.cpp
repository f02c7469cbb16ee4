// Throughput of the first-generation variable-dot error diffusion on a full A4 page at
// 1440 x 720 dpi: modes 14 (four inks, three droplet sizes), 18 (four inks, the N tables) and 23
// (the photo printer's eight inks, two sizes), each through the halftoner's dispatch as the job
// driver calls it per line. Only one line of levels, the error rows and the planes are held.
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

}  // namespace

BENCHMARK_MAIN();
