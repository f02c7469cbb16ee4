// Throughput of the first-generation one-bit routines on a full A4 page: SE1 error diffusion
// with four inks on the 2x1 grid (mode 2), six inks on the 1x1 grid (mode 3), and the one-bit
// threshold screen (mode 26, four inks). Each iteration halftones one page line by line: BM_Routine
// through the halftoner's dispatch as the job driver calls it, the BM_Mode* cases with the
// routine's kernels alone (level pass, then diffusion or screening). Only one line of levels,
// error rows and planes is held.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"
#include "plugin/vodra_prn.h"
#include "halftone/se1/se1_diffusion.h"
#include "halftone/se1/se1_levels.h"
#include "halftone/se1/se1_random.h"
#include "halftone/se1/se2_screening.h"

namespace {

constexpr double kA4WidthInch = 210.0 / 25.4;
constexpr double kA4HeightInch = 297.0 / 25.4;
constexpr int kBandLines = 64;  // distinct input lines cycled through the page

struct Page {
    int width, lines;
    std::vector<std::vector<uint8_t>> band;  // kBandLines lines of CMYK pixels
};

// A smooth photographic-like page: colour ramps across, density ramp down, a little noise.
Page MakePage(int xdpi, int ydpi)
{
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

// An even linearization: level = byte x 4095 / 255 in every table.
std::vector<uint16_t> LinearBank()
{
    std::vector<uint16_t> bank(se1::kLutTables * se1::kLutEntries);
    for (int t = 0; t < se1::kLutTables; ++t)
        for (int i = 0; i < se1::kLutEntries; ++i)
            bank[t * se1::kLutEntries + i] = static_cast<uint16_t>(t >= 14 && t <= 17 ? i * 2047 / 255 : i * 4095 / 255);
    return bank;
}

void ReportPage(benchmark::State& state, const Page& page, int inks)
{
    const double pixels = static_cast<double>(page.width) * page.lines;
    state.counters["pixels/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixel-channels/s"] =
        benchmark::Counter(pixels * inks, benchmark::Counter::kIsIterationInvariantRate);
}

void Se1Page(benchmark::State& state, int inks, se1::Se1Grid grid, int xdpi)
{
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

void Se2Page(benchmark::State& state, int xdpi)
{
    const Page page = MakePage(xdpi, 720);
    const std::vector<uint16_t> bank = LinearBank();
    // A matrix of the screen's size and value distribution.
    const int mw = xdpi / 720 >= 2 ? 367 : 257, mh = xdpi / 720 >= 2 ? 179 : 257;
    std::vector<uint16_t> matrix(static_cast<size_t>(mw) * mh);
    for (size_t i = 0; i < matrix.size(); ++i)
        matrix[i] = static_cast<uint16_t>(i % 4096);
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

// The whole routine through the halftoner's dispatch, as the job driver calls it per line.
void RoutinePage(benchmark::State& state, int mode, int planes, int xdpi)
{
    const Page page = MakePage(xdpi, 720);
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.printWidth = page.width;
    prn.horizontalFactor = 1;
    prn.planeCount = planes;
    prn.totalInkPercent = 300;
    prn.printerResX = xdpi;
    prn.printerResY = 720;
    prn.halftone = std::make_unique<CHalftone>(&prn);
    CHalftone& h = *prn.halftone;
    h.halftoneMode = mode;
    const std::vector<uint16_t> bank = LinearBank();
    std::memcpy(&h.lutBank[0][0], bank.data(), bank.size() * sizeof(uint16_t));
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
    h.CloseJob(&prn);
    ReportPage(state, page, prn.planeCount);
}

void BM_Routine(benchmark::State& state)
{
    RoutinePage(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
}
// Arguments: mode, plane count, x resolution (the y resolution is 720).
BENCHMARK(BM_Routine)
    ->Args({2, 4, 720})->Args({2, 4, 1440})->Args({3, 6, 720})->Args({3, 6, 1440})
    ->Args({26, 4, 720})->Args({26, 4, 1440})
    ->ArgNames({"mode", "planes", "xdpi"})->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Mode2_SuperEnhCMYK2x1(benchmark::State& state) { Se1Page(state, 4, se1::Se1Grid::k2x1, static_cast<int>(state.range(0))); }
void BM_Mode3_SuperEnhCMYKcm1x1(benchmark::State& state) { Se1Page(state, 6, se1::Se1Grid::k1x1, static_cast<int>(state.range(0))); }
void BM_Mode26_EpsonSuperEnh2Fixed(benchmark::State& state) { Se2Page(state, static_cast<int>(state.range(0))); }

BENCHMARK(BM_Mode2_SuperEnhCMYK2x1)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Mode3_SuperEnhCMYKcm1x1)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Mode26_EpsonSuperEnh2Fixed)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
