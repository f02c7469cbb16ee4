// Mode 117 on a full A4 page (8.27 x 11.69 in) at 720x1440 and 1440x1440: pixel-channels per
// second (items/s), lines run inline on the job's thread (threads 0) or on one worker per channel
// (threads -1: half the processors, at most the channel count).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/screening/planar/planar_half.h"
#include "job/vodra_prn.h"

namespace {

void BM_Mode117Page(benchmark::State& state) {
    const int resX = int(state.range(0)), resY = 1440, planes = int(state.range(1));
    const int threads = int(state.range(2));
    const int width = int(8.27 * resX), lines = int(11.69 * resY);
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.modelID = planes == 4 ? 3209 : 3212;
    prn.planeCount = planes;
    prn.imageWidth = width;
    prn.horizontalFactor = 1;
    prn.printerResX = resX;
    prn.printerResY = resY;
    prn.totalInkPercent = 300;
    CHalftone h(&prn);
    h.halftoneMode = 117;
    for (int t = 0; t < 4; ++t)
        for (int v = 0; v < 256; ++v) h.lutBank[t][v] = uint16_t(v * 4095 / 255);
    IHalf* half = GetLinInterface();
    half->m_ChannelCount = planes;
    half->m_ThreadCount = threads;
    for (int i = 0; i < planes; ++i) half->m_ChannelWidth[i] = width;
    h.planarHalf.reset(half);
    if (h.PlanarHalf(&prn, HALF_OPENJOB) != 0) {
        state.SkipWithError("mode 117 did not open");
        return;
    }
    // A smooth gradient in every channel, a new line pattern every 64 lines.
    std::vector<std::vector<uint8_t>> pattern(64, std::vector<uint8_t>(size_t(width) * size_t(planes)));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < planes; ++c)
                pattern[size_t(y)][size_t(x) * size_t(planes) + size_t(c)] =
                    uint8_t((x * 255 / width + c * 50 + y) % 256);
    std::vector<uint8_t> line(pattern[0].size());
    for (auto _ : state) {
        h.PlanarHalf(&prn, HALF_OPENPAGE);
        for (int y = 0; y < lines; ++y) {
            const auto& source = pattern[size_t(y % 64)];
            std::copy(source.begin(), source.end(), line.begin());  // the routine limits in place
            prn.lineData = line.data();
            h.PlanarHalf(&prn, HALF_PROCESS);
        }
        h.PlanarHalf(&prn, HALF_CLOSEPAGE);
    }
    h.PlanarHalf(&prn, HALF_CLOSEJOB);
    state.SetItemsProcessed(state.iterations() * int64_t(width) * lines * planes);
}
BENCHMARK(BM_Mode117Page)
    ->ArgNames({"xres", "channels", "threads"})
    ->Args({720, 4, 0})
    ->Args({720, 4, -1})
    ->Args({1440, 4, 0})
    ->Args({1440, 4, -1})
    ->Args({720, 5, 0})
    ->Args({720, 5, -1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
