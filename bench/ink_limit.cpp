// Per-pixel ink-limit conversions of the halftoner, in pixels per second (items/s). The line is a
// mix of blank, light, over-limit and repeated pixels; tables are a plain ramp and identity curves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"

namespace {

// Times the ink conversions one pixel at a time, plus one routine that takes a whole line.
// MakeHalftoner fills in by hand the tables and limits, with no printer object or job opened, and
// Line supplies repeatable input. BM_PreLin covers the routines that share one signature; the
// other benchmarks call theirs directly because their arguments or results differ.
constexpr int kPixels = 4096;

std::unique_ptr<CHalftone> MakeHalftoner() {
    auto h = std::make_unique<CHalftone>(nullptr);
    for (auto& table : h->lutBank)
        for (int x = 0; x < 256; ++x) table[x] = static_cast<uint16_t>(x * 4095 / 255);
    // One block holds all sixteen curves of 4096 entries. inkCurveBlock owns it and pInkCurves
    // point into it, so the pointers are good only while the block lives.
    h->inkCurveBlock.reset(AllocateTableBlock(16 * 4096));
    uint16_t* curves = h->inkCurveBlock.get();
    for (int i = 0; i < 16; ++i) {
        h->pInkCurves[i] = curves + i * 4096;
        for (int v = 0; v < 4096; ++v) h->pInkCurves[i][v] = static_cast<uint16_t>(v);
    }
    h->blackLutBlock.reset(AllocateTableBlock(2 * 4096));
    uint16_t* black = h->blackLutBlock.get();
    // The first black table is the identity, the second halves the level: 4095 gives 4095 and
    // 2047.
    for (int v = 0; v < 4096; ++v)
        black[v] = static_cast<uint16_t>(v), black[4096 + v] = static_cast<uint16_t>(v / 2);
    h->pBlackLuts[0] = black;
    h->pBlackLuts[1] = black + 4096;
    h->totalInkLimit = 11000;
    h->tilLimitNoBlack = 9000;
    h->tilLimitFullBlack = 11000;
    return h;
}

// The fixed seed gives each benchmark with the same channel count identical pixels, so their rates
// can be compared.
std::vector<unsigned char> Line(int channels) {
    std::mt19937 rng(7);
    std::vector<unsigned char> line(static_cast<size_t>(kPixels) * channels);
    for (int i = 0; i < kPixels; ++i) {
        const int kind = static_cast<int>(rng() % 4);
        for (int c = 0; c < channels; ++c) {
            unsigned char v = 0;
            if (kind == 1) v = static_cast<unsigned char>(rng() % 64);
            if (kind == 2) v = static_cast<unsigned char>(192 + rng() % 64);
            // Repeats the previous pixel, which may itself be a repeat, so runs can grow longer
            // than two. The first pixel has no predecessor and stays blank.
            if (kind == 3 && i > 0) v = line[static_cast<size_t>(i - 1) * channels + c];
            line[static_cast<size_t>(i) * channels + c] = v;
        }
    }
    return line;
}

// The routine is a template argument, so one body serves each conversion without a run-time
// choice. Channels is the step between input pixels and Inks the size of the output array, which
// must hold all the inks the routine writes.
template <void (CHalftone::*Fn)(const unsigned char*, int*, int), int Channels, int Inks>
void BM_PreLin(benchmark::State& state) {
    auto h = MakeHalftoner();
    const auto line = Line(Channels);
    int inks[Inks];
    for (auto _ : state) {
        for (int i = 0; i < kPixels; ++i) {
            (h.get()->*Fn)(&line[static_cast<size_t>(i) * Channels], inks, 16380);
            benchmark::DoNotOptimize(inks);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

BENCHMARK(BM_PreLin<&CHalftone::PreLinTILCMYK, 4, 4>)->Name("PreLinTILCMYK");
BENCHMARK(BM_PreLin<&CHalftone::PreLinTILCMYKcm, 4, 6>)->Name("PreLinTILCMYKcm");
BENCHMARK(BM_PreLin<&CHalftone::PreLinTILCMYcmK3, 4, 8>)->Name("PreLinTILCMYcmK3");
BENCHMARK(BM_PreLin<&CHalftone::PreLinTILCMYK3OGcm, 6, 10>)->Name("PreLinTILCMYK3OGcm");
BENCHMARK(BM_PreLin<&CHalftone::TILCMYK3, 4, 8>)->Name("TILCMYK3");
BENCHMARK(BM_PreLin<&CHalftone::TILCMYKOGcm, 6, 8>)->Name("TILCMYKOGcm");

void BM_ConvertCMYK2CMYK(benchmark::State& state) {
    auto h = MakeHalftoner();
    const auto line = Line(4);
    int inks[4];
    for (auto _ : state) {
        for (int i = 0; i < kPixels; ++i) {
            h->ConvertCMYK2CMYK(&line[static_cast<size_t>(i) * 4], inks);
            benchmark::DoNotOptimize(inks);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_ConvertCMYK2CMYK);

void BM_ConvertCMYK2CMYKcmkk(benchmark::State& state) {
    auto h = MakeHalftoner();
    auto line = Line(4);
    int inks[8];
    for (auto _ : state) {
        for (int i = 0; i < kPixels; ++i) {
            // The returned value is kept here, not the ink array as in the benchmarks above.
            benchmark::DoNotOptimize(h->ConvertCMYK2CMYKcmkk(&line[static_cast<size_t>(i) * 4], inks));
        }
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_ConvertCMYK2CMYKcmkk);

void BM_PreLinTILCMYK16(benchmark::State& state) {
    auto h = MakeHalftoner();
    h->totalInkLimit = 700;
    // Indexed by the sum of four bytes, 0 to 1020. Up to 700 the factors are 0; above it they are
    // the excess share of the sum, scaled by 306 and 102 and rounded. A sum of 800 gives 38 and
    // 13, and 1020 gives 96 and 32.
    for (int j = 0; j < 1021; ++j) {
        h->LimitFactors2[j][0] = j > 700 ? static_cast<int>((j - 700) * 306.0 / j + 0.5) : 0;
        h->LimitFactors2[j][1] = j > 700 ? static_cast<int>((j - 700) * 102.0 / j + 0.5) : 0;
    }
    h->inkLimitTIL = 11000;
    h->planes16.assign(4, std::vector<uint16_t>(kPixels));
    const auto source = Line(4);
    auto line = source;
    for (auto _ : state) {
        // Restoring the line is kept out of the timing. Without the restore, later iterations
        // would convert a line that had already been limited.
        state.PauseTiming();
        line = source;  // the conversion writes the limited bytes back
        state.ResumeTiming();
        benchmark::DoNotOptimize(h->PreLinTILCMYK16(line.data(), kPixels, 1));
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_PreLinTILCMYK16);

}  // namespace

BENCHMARK_MAIN();
