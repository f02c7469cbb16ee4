// The contone line routines on A4-wide lines at 1440 x 720 dpi (11,906 pixels), in pixels per
// second (items/s). Lines mix blank, light and over-limit pixels; the tables are identity ramps.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

// Times whole contone lines through the halftoner's own dispatch. A Job sets up a printer object,
// a halftoner built on it and sixteen random lines, then runs the open-job phase in its
// constructor, outside the timed loop. Run points lineData at the next stored line and calls the
// process phase once per iteration. The benchmarks vary the mode, plane count, input bytes per
// pixel and ink percentage.
constexpr int kWidth = 11906;  // 210 mm at 1440 dpi
constexpr int kLines = 16;     // distinct lines cycled through

// The halftoner is constructed from prn.get(), so prn has to stay declared before h.
struct Job {
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(nullptr, 0, nullptr);
    std::unique_ptr<CHalftone> h = std::make_unique<CHalftone>(prn.get());
    std::vector<uint8_t> lines;
    int bytes = 0;

    Job(int mode, int channels, int inputBytes, int percent) : bytes(inputBytes) {
        for (auto& table : h->lutBank)
            for (int v = 0; v < 256; ++v) table[v] = static_cast<uint16_t>(v * 4095 / 255);
        h->halftoneMode = mode;
        prn->planeCount = channels;
        prn->printWidth = kWidth;
        prn->horizontalFactor = 1;
        prn->verticalRepeat = 1;
        prn->totalInkPercent = percent;
        prn->printerResX = 1440;
        prn->printerResY = 720;
        std::mt19937 rng(11);
        lines.resize(static_cast<size_t>(kWidth) * inputBytes * kLines);
        for (size_t i = 0; i < lines.size(); i += inputBytes) {
            // A third of the pixels each: blank, bytes 0 to 63, or bytes 160 to 255. Four channels
            // at 160 already sum to 640 of 255 each, about 251 percent, just over a 250 percent
            // setting.
            const int kind = static_cast<int>(rng() % 3);
            for (int c = 0; c < inputBytes; ++c)
                lines[i + c] =
                    kind == 0 ? 0 : static_cast<uint8_t>(kind == 1 ? rng() % 64 : 160 + rng() % 96);
        }
        // Comes last because the open phase is handed the printer object whose fields are set
        // above.
        h->SwitchHalftone(prn.get(), HALF_OPENJOB);
    }
};

void Run(benchmark::State& state, int mode, int channels, int inputBytes, int percent) {
    Job job(mode, channels, inputBytes, percent);
    int line = 0;
    for (auto _ : state) {
        job.prn->lineData = job.lines.data() + static_cast<size_t>(line) * kWidth * inputBytes;
        job.h->SwitchHalftone(job.prn.get(), HALF_PROCESS);
        benchmark::DoNotOptimize(job.prn->pPlanes);
        line = (line + 1) % kLines;
    }
    state.SetItemsProcessed(state.iterations() * kWidth);
}

void BM_CMYKContoneLimit250(benchmark::State& s) {
    Run(s, 74, 4, 4, 250);
}
void BM_CMYKContoneNoLimit(benchmark::State& s) {
    Run(s, 74, 4, 4, 400);
}
void BM_CMYKWContone(benchmark::State& s) {
    Run(s, 74, 5, 5, 250);
}
void BM_CMYKWMContone(benchmark::State& s) {
    Run(s, 74, 6, 6, 250);
}
void BM_RGBContone(benchmark::State& s) {
    // Three bytes in but four planes out, so line offsets follow inputBytes, not the plane count.
    Run(s, 116, 4, 3, 400);
}
void BM_CMYKWhiteContone118(benchmark::State& s) {
    Run(s, 118, 5, 5, 400);
}

BENCHMARK(BM_CMYKContoneLimit250);
BENCHMARK(BM_CMYKContoneNoLimit);
BENCHMARK(BM_CMYKWContone);
BENCHMARK(BM_CMYKWMContone);
BENCHMARK(BM_RGBContone);
BENCHMARK(BM_CMYKWhiteContone118);

}  // namespace

BENCHMARK_MAIN();
