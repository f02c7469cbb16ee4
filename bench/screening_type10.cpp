// Type-10 screening and the planar droplet curves: the two-square walk in dots per second
// (items/s) over a wide line, and one build of each built-in droplet set.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "halftone/screening/planar/build_dot_lut.h"
#include "halftone/screening/type10_tiling.h"

namespace {

// Times two separate pieces of the screening code: walking a line over two square threshold
// matrices, and building droplet curves from sizes and transition points. The walk fills the
// matrices of each separation but reads separation 0, starting a new cursor for each line. The
// curve benchmark makes a new builder in each iteration, so its time covers set-up as well as
// calculation.
void BM_Type10Walk(benchmark::State& state) {
    const int a = int(state.range(0)), b = int(state.range(1));
    tsSpotDataEx spot;
    spot.ResetTiling();
    for (int s = 0; s < kSpotSeparations; ++s) {
        spot.geometry[s] = {a, b, a, b};
        spot.matrix1[s].assign(size_t(a) * a, 0);
        spot.matrix2[s].assign(size_t(b) * b, 0);
        for (size_t i = 0; i < spot.matrix1[s].size(); ++i) spot.matrix1[s][i] = uint8_t(i * 7);
        for (size_t i = 0; i < spot.matrix2[s].size(); ++i) spot.matrix2[s][i] = uint8_t(i * 5);
    }
    constexpr int kWidth = 8192;
    unsigned sum = 0;
    for (auto _ : state) {
        TiledLineCursor c = BeginTiledLine(spot, 0);
        for (int x = 0; x < kWidth; ++x) sum += c.Next(x);
        // Moves the tiling on a line, so successive iterations do not time the same row.
        ++spot.line;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kWidth);
}
BENCHMARK(BM_Type10Walk)->Args({16, 12})->Args({127, 90});

void BM_DropletCurves(benchmark::State& state) {
    const bool three = state.range(0) == 3;
    for (auto _ : state) {
        CBuildDotLut b(16);
        if (three) {
            // Sizes are fractions of the largest droplet, so the last is 1.0; there is one
            // transition point fewer than sizes.
            b.SetDotSizes({4.2 / 18.8, 12.3 / 18.8, 1.0});
            b.SetTransitionPoints({25, 45});
        } else {
            b.SetDotSizes({4.2 / 12.3, 1.0});
            b.SetTransitionPoints({25});
        }
        benchmark::DoNotOptimize(b.CalcDotLut());
    }
}
BENCHMARK(BM_DropletCurves)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
