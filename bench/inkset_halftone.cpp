// Throughput of the ink-set routines on a full A4 page at 1440 x 720 dpi, on one thread and on the
// channel threads (by processor count, or a count), through the halftoner's dispatch as the job
// driver calls it per line. The diffusion routines: the eight-plane three-black
// EpsonSE1VDS_x880K3 (mode 76) and EpsonSE1VDS_K3 (75), the four-plane EpsonSE1VDS_x880_CMYK (77),
// the six-plane EpsonSE1VDS_CMYKcm (123) and the orange/green EpsonSE1VDS_CMYKOGcm (84). The
// screening routines: SE2_CMYK (27), SE2VDS_CMYK (78 on the 4800), EpsonSE2_x880K3 (82),
// EpsonSE2VDS_x880K3 (78 on the 4880), SE2_CMYcmK3 (121), SE2VDS_CMYcmK3 (122) and
// EpsonSE2VDS_CMYKOGcm (85). The CPU column is the processor time of every thread.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "se1_bench_page.h"

namespace {

struct Routine {
    int mode, model, planes, bits, channels;
};

// The model picks the routine of a mode and the droplet tables; planes and bits are the ones the
// model's back-end sets.
const Routine kRoutines[] = {
    {76, 141, 8, 2, 4}, {75, 135, 8, 2, 4},  {77, 141, 4, 2, 4},  {123, 146, 6, 2, 4},
    {84, 148, 8, 2, 6}, {27, 199, 4, 1, 4},  {78, 198, 4, 2, 4},  {82, 141, 8, 1, 4},
    {78, 141, 8, 2, 4}, {121, 146, 8, 1, 4}, {122, 146, 8, 2, 4}, {85, 148, 8, 2, 6},
};

const Routine* Find(int mode, int model) {
    for (const Routine& r : kRoutines)
        if (r.mode == mode && r.model == model) return &r;
    return nullptr;
}

// The page's CMYK lines with orange and green after them (orange from magenta and yellow, green
// from cyan and yellow), for the six-channel sets.
std::vector<std::vector<uint8_t>> Lines(const benchpage::Page& page, int channels) {
    if (channels == 4) return page.band;
    std::vector<std::vector<uint8_t>> lines;
    for (const std::vector<uint8_t>& cmyk : page.band) {
        std::vector<uint8_t> line(static_cast<size_t>(page.width) * channels, 0);
        for (int x = 0; x < page.width; ++x) {
            const uint8_t* in = &cmyk[static_cast<size_t>(x) * 4];
            uint8_t* out = &line[static_cast<size_t>(x) * channels];
            std::memcpy(out, in, 4);
            out[4] = static_cast<uint8_t>((in[1] + in[2]) / 4);
            out[5] = static_cast<uint8_t>((in[0] + in[2]) / 4);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_InksetRoutine(benchmark::State& state) {
    const Routine* r = Find(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int threads = static_cast<int>(state.range(2));
    if (!r) {
        state.SkipWithError("no such routine");
        return;
    }
    const benchpage::Page page = benchpage::MakePage(1440, 720);
    const std::vector<std::vector<uint8_t>> lines = Lines(page, r->channels);
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.printWidth = page.width;
    prn.horizontalFactor = 1;
    prn.planeCount = r->planes;
    prn.totalInkPercent = 300;
    prn.printerResX = 1440;
    prn.printerResY = 720;
    prn.modelID = r->model;
    prn.channelsPerPixel = r->channels;
    prn.halftoneThreadCount = threads;
    prn.halftone = std::make_unique<CHalftone>(&prn);
    CHalftone& h = *prn.halftone;
    h.halftoneMode = r->mode;
    h.bitsPerDot = r->bits;
    if (!benchpage::OpenRoutineJob(state, h, prn)) return;
    for (auto _ : state) {
        h.OpenPage(&prn);
        for (int l = 0; l < page.lines; ++l) {
            prn.lineData = const_cast<uint8_t*>(lines[l % benchpage::kBandLines].data());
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
    benchpage::ReportPage(state, page, r->planes);
}

void Cases(benchmark::internal::Benchmark* b) {
    for (const Routine& r : kRoutines)
        for (int threads : {0, -1, 2, 4}) b->Args({r.mode, r.model, threads});
}

BENCHMARK(BM_InksetRoutine)
    ->Apply(Cases)
    ->ArgNames({"mode", "model", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
