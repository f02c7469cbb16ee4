// Throughput of the first-generation one-bit routines on a full A4 page: SE1 error diffusion
// with four inks on the 2x1 grid (mode 2), six inks on the 1x1 grid (mode 3), and the one-bit
// threshold screen (mode 26, four inks). Each iteration halftones one page line by line: BM_Routine
// through the halftoner's dispatch as the job driver calls it, the BM_Mode* cases with the
// routine's kernels alone (level pass, then diffusion or screening). Only one line of levels,
// error rows and planes is held.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "halftone/se1/se1_diffusion.h"
#include "halftone/se1/se1_levels.h"
#include "halftone/se1/se1_random.h"
#include "halftone/se1/se2_screening.h"
#include "se1_bench_page.h"

namespace {

using benchpage::kBandLines;
using benchpage::MakePage;
using benchpage::Page;
using benchpage::ReportPage;

std::vector<uint16_t> LinearBank() {
    return benchpage::LinearBank(se1::kLutTables, se1::kLutEntries);
}

void Se1Page(benchmark::State& state, int inks, se1::Se1Grid grid, int xdpi) {
    const Page page = MakePage(xdpi, 720);
    const std::vector<uint16_t> bank = LinearBank();
    std::vector<int16_t> modulation(4096 * 9, 0);
    std::vector<uint8_t> flags(4096, 0), random(65536);
    se1::Se1FillModulation(modulation.data(), EnhRandCurve);
    se1::Se1FillLevelFlags(flags.data());
    se1::FillRandomTable(random.data(), random.size(), 1);
    const se1::Se1Tables tables{modulation.data(), flags.data(), random.data()};

    const int w8 = (page.width + 7) / 8 * 8;
    const int plb = 4 * ((page.width + 31) / 32);
    std::vector<int16_t> levels(static_cast<size_t>(w8 + 1) * inks);
    std::vector<int32_t> rows(static_cast<size_t>(w8) * inks);
    std::vector<uint8_t> planes(static_cast<size_t>(plb) * inks);
    const se1::Se1DiffuseFn kernel = se1::Se1SelectKernel(inks, grid);
    se1::LevelInput in{nullptr, page.width, bank.data(), 16380, {}};
    uint16_t index = 0;
    for (auto _ : state) {
        std::fill(rows.begin(), rows.end(), 0);
        for (int l = 0; l < page.lines; ++l) {
            in.line = page.band[l % kBandLines].data();
            if (inks == 4)
                se1::LevelsCMYK(in, w8, levels.data());
            else
                se1::LevelsCMYKcm(in, w8, levels.data());
            std::memset(planes.data(), 0, planes.size());
            kernel(levels.data(), w8, 1, rows.data(), planes.data(), plb, l & 1, tables, index);
            benchmark::DoNotOptimize(planes.data());
        }
    }
    ReportPage(state, page, inks);
}

void Se2Page(benchmark::State& state, int xdpi) {
    const Page page = MakePage(xdpi, 720);
    const std::vector<uint16_t> bank = LinearBank();
    // A matrix of the screen's size and value distribution.
    const int mw = xdpi / 720 >= 2 ? 367 : 257, mh = xdpi / 720 >= 2 ? 179 : 257;
    std::vector<uint16_t> matrix(static_cast<size_t>(mw) * mh);
    for (size_t i = 0; i < matrix.size(); ++i) matrix[i] = static_cast<uint16_t>(i % 4096);
    std::shuffle(matrix.begin(), matrix.end(), std::mt19937(5));
    const se1::Se2Matrix m{matrix.data(), mw, mh};
    const int plb = 4 * ((page.width + 31) / 32);
    std::vector<int16_t> levels(static_cast<size_t>(page.width + 1) * 4);
    std::vector<uint8_t> planes(static_cast<size_t>(plb) * 4);
    se1::LevelInput in{nullptr, page.width, bank.data(), 16380, {}};
    for (auto _ : state) {
        for (int l = 0; l < page.lines; ++l) {
            in.line = page.band[l % kBandLines].data();
            se1::LevelsCMYKScreen(in, page.width, levels.data());
            std::memset(planes.data(), 0, planes.size());
            int rows[8];
            se1::Se2PlaneRows(m, l, rows);
            se1::Se2ScreenLine1Bit(levels.data(), 4, 0, 3, page.width, 1, m, rows, planes.data(), plb);
            benchmark::DoNotOptimize(planes.data());
        }
    }
    ReportPage(state, page, 4);
}

void BM_Routine(benchmark::State& state) {
    benchpage::RoutinePage(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           static_cast<int>(state.range(2)), 720);
}
// Arguments: mode, plane count, x resolution (the y resolution is 720).
BENCHMARK(BM_Routine)
    ->Args({2, 4, 720})
    ->Args({2, 4, 1440})
    ->Args({3, 6, 720})
    ->Args({3, 6, 1440})
    ->Args({26, 4, 720})
    ->Args({26, 4, 1440})
    ->ArgNames({"mode", "planes", "xdpi"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The screening routine on its channel threads: mode, plane count, x resolution, thread count
// (-1: one per processor).
void BM_RoutineThreads(benchmark::State& state) {
    benchpage::RoutinePage(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                           static_cast<int>(state.range(2)), 720, static_cast<int>(state.range(3)));
}
BENCHMARK(BM_RoutineThreads)
    ->Args({26, 4, 1440, 0})
    ->Args({26, 4, 1440, 2})
    ->Args({26, 4, 1440, 4})
    ->Args({26, 4, 1440, -1})
    ->ArgNames({"mode", "planes", "xdpi", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_Mode2_SuperEnhCMYK2x1(benchmark::State& state) {
    Se1Page(state, 4, se1::Se1Grid::k2x1, static_cast<int>(state.range(0)));
}
void BM_Mode3_SuperEnhCMYKcm1x1(benchmark::State& state) {
    Se1Page(state, 6, se1::Se1Grid::k1x1, static_cast<int>(state.range(0)));
}
void BM_Mode26_EpsonSuperEnh2Fixed(benchmark::State& state) {
    Se2Page(state, static_cast<int>(state.range(0)));
}

BENCHMARK(BM_Mode2_SuperEnhCMYK2x1)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Mode3_SuperEnhCMYKcm1x1)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Mode26_EpsonSuperEnh2Fixed)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
