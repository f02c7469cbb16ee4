// A whole job stage by stage: the job driver, the printer's back-end and its halftone routine on an
// A4-wide page at 1440 x 720 dpi (11906 dots across, 3 mm margins; a quarter of the page's height,
// 2105 lines, since every line costs alike), with each stage's share of the job's wall time:
//   read_scale  the host's side: the raster lines handed over (copied from the page), and the job
//           driver's own work on a line (cropping, the feed correction's line scaler, repetition);
//   levels  levels, linearization and ink limit of the routine, timed in a pass of their own over
//           the same lines;
//   halftone the rest of the routine (by processor count, mode 18's levels and diffusion run on
//           stage threads behind the job driver: what is left is the driver's wait for them);
//   encode  run-length encoding, weaving and the printer commands (the back-end's print hook and
//           its page close);
//   write   the blocks written to the printer file;
//   setup   the job's open (ticket, tables, the routine's job set-up) and close (threads ended).
// Jobs: model 131 mode 18 (CMYK, variable-dot diffusion), model 141 mode 77 (CMYK ink set), model
// 146 mode 120 (eight inks), on one thread and by processor count ("HalftoneThreadCount" 0 / -1).
// The CPU column is the processor time of every thread; job_s and job_cpu_s are the job's wall and
// processor time without the levels pass (on channel threads the shares overlap: there the stage
// shares say less than these two).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/se1/se1_levels.h"
#include "job/vodra_prn.h"
#include "se1_bench_page.h"
#include "support/fake_ticket_host.h"
#include "support/ticket_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kJob = 7;
constexpr int kLines = 2105;

struct Times {
    double print = 0, write = 0, halftone = 0;
};
Times g_times;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Processor time of every thread of the process, in seconds.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void QuietLog(unsigned, const char*, va_list) {}

struct FileSink {
    int fd = -1;
    static int Write(void* context, int, const void* data, int length) {
        const auto t0 = Clock::now();
        auto* self = static_cast<FileSink*>(context);
        const char* p = static_cast<const char*>(data);
        int left = length;
        while (left > 0) {
            const ssize_t n = ::write(self->fd, p, static_cast<size_t>(left));
            if (n <= 0) return -1;
            p += n;
            left -= static_cast<int>(n);
        }
        g_times.write += Since(t0);
        return 0;
    }
};

PrnHook g_print = nullptr;
int TimedPrint(CVodraPrn* prn) {
    const auto t0 = Clock::now();
    const int r = g_print(prn);
    g_times.print += Since(t0);
    return r;
}

// Stands between the halftoner and its routines, timing every call.
struct TimedRoutines : ILinearizeAndHalftoneAndEncodeOneRasterLine {
    CHalftone* h = nullptr;
    int SwitchHalftone(CVodraPrn* prn, int phase) override {
        const auto t0 = Clock::now();
        const int r = h->CHalftone::SwitchHalftone(prn, phase);
        g_times.halftone += Since(t0);
        return r;
    }
};

// The levels pass of the job's routine over the page's lines, in seconds.
double LevelsPass(CHalftone& h, CVodraPrn& prn, const benchpage::Page& page, int mode) {
    const int pixels = page.width;
    std::vector<int16_t> levels(static_cast<size_t>(pixels) * 8 + 64);
    int inks[16] = {};
    const auto t0 = Clock::now();
    for (int l = 0; l < kLines; ++l) {
        const uint8_t* line = page.band[l % benchpage::kBandLines].data();
        if (mode == 18) {
            se1::LevelInput in{line, pixels, &h.lutBank[0][0], h.totalInkLimit, {}};
            se1::LevelsCMYK(in, pixels, levels.data());
        } else {
            for (int x = 0; x < pixels; ++x) {
                if (mode == 77)
                    h.PreLinTILCMYK(line + x * 4, inks, 16380);
                else
                    h.PreLinTILCMYcmK3(line + x * 4, inks, 16380);
                for (int i = 0; i < (mode == 77 ? 4 : 8); ++i)
                    levels[x * 8 + i] = static_cast<int16_t>(inks[i]);
            }
        }
        benchmark::DoNotOptimize(levels.data());
    }
    (void)prn;
    return Since(t0);
}

struct JobKind {
    const char* ticket;
    const char* kln;
    int colorMode;
};

JobKind KindOf(int mode) {
    if (mode == 77) return {"remote/spx880.ticket", "layout-4.kln", 4};
    if (mode == 120) return {"remote/sp7900.ticket", "layout-18.kln", 18};
    return {"legacy/pro4000.ticket", "layout-4.kln", 4};
}

void BM_JobStages(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const JobKind kind = KindOf(mode);
    benchpage::Page page = benchpage::MakePage(1440, 720);
    page.width = 11906;
    for (auto& line : page.band) line.resize(static_cast<size_t>(page.width) * 4, 0);

    char folder[] = "/tmp/prn_job_stages_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string dir = folder;
    std::ofstream(dir + "/ZKPrn.ini") << "[Special]\nHalftoneThreadCount=" << threads << "\n";
    double levels = 0, total = 0, setup = 0, processor = 0;
    Times sum;
    for (auto _ : state) {
        prntest::FakeTicketHost host;
        const std::string error = prntest::LoadTicketFixture(
            host, std::string(PRN_TEST_DATA_DIR) + "/" + kind.ticket, kJob,
            {{"DIR", dir}, {"STUBS", PRN_STUB_DIR}, {"KLN", std::string(PRN_STUB_DIR) + "/fixtures"}});
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        host.SetString(0, 0, "System/InstallFolder", dir);
        host.SetString(0, 0, "System/Folders/ApplicationFolder", PRN_STUB_DIR);
        host.SetString(3, kJob, "Process/OutputFilePath", dir + "/job.prn");
        host.SetString(3, kJob, "Output/Prn/Linearization/ZRUPath",
                       std::string(PRN_STUB_DIR) + "/fixtures/" + kind.kln);
        host.SetInt(3, kJob, "Output/Prn/Printer/OutputColorMode", kind.colorMode);
        host.SetInt(3, kJob, "Output/Prn/ZRU/HalftoneMode", 3);
        for (const char* k : {"Output/Prn/Printer/ResolutionX", "Output/Input/RipResolutionX"})
            host.SetDouble(3, kJob, k, 1440);
        for (const char* k : {"Output/Prn/Printer/ResolutionY", "Output/Input/RipResolutionY"})
            host.SetDouble(3, kJob, k, 720);
        host.SetDouble(3, kJob, "Output/Prn/Media/Size/Width", 216);
        host.SetDouble(3, kJob, "Output/Prn/Media/Size/Height", 297);
        for (const char* k : {"Output/Prn/Media/Margin/Left", "Output/Prn/Media/Margin/Right",
                              "Output/Prn/Media/Margin/Top", "Output/Prn/Media/Margin/Bottom"})
            host.SetDouble(3, kJob, k, 3);
        host.SetInt(3, kJob, "Output/Prn/ImagePos/Mode", 0);
        host.SetInt(3, kJob, "Process/OutWidthPixel", page.width);
        host.SetInt(3, kJob, "Process/OutHeightPixel", kLines);

        FileSink sink;
        sink.fd = ::open((dir + "/job.prn").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (sink.fd < 0) {
            state.SkipWithError("cannot create the printer file");
            break;
        }
        CLogger logger(&QuietLog);
        logger.Initialise(0, "JobStages", "JobStages", dir.c_str());
        g_times = {};
        const auto t0 = Clock::now();
        const double cpu0 = ProcessSeconds();
        auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), kJob, &logger);
        if (!prn || !prn->bTicketRead || prn->OpenJob(&FileSink::Write, &sink) != 0 || !prn->halftone) {
            state.SkipWithError("the job did not open");
            break;
        }
        const double opening = Since(t0);
        TimedRoutines timed;
        timed.h = prn->halftone.get();
        prn->halftone->SetILinearizeAndHalftoneAndEncodeOneRasterLine(&timed);
        if (prn->OpenPage() != 0) {
            state.SkipWithError("the page did not open");
            break;
        }
        if (prn->pfnPrint != &TimedPrint) {
            g_print = prn->pfnPrint;
            prn->pfnPrint = &TimedPrint;
        }
        std::vector<uint8_t> line(static_cast<size_t>(page.width) * 4 + 64);
        double copy = 0;
        for (int l = 0; l < kLines; ++l) {
            const auto c0 = Clock::now();
            std::memcpy(line.data(), page.band[l % benchpage::kBandLines].data(), page.band[0].size());
            copy += Since(c0);
            prn->WriteLine(line.data());
        }
        // The page's close flushes the bands the back-end holds: encoding and commands too.
        const Times before = g_times;
        const auto p0 = Clock::now();
        prn->ClosePage();
        g_times.print += Since(p0) - (g_times.halftone - before.halftone);
        if (prn->halftone->halftoneMode != mode) {
            state.SkipWithError(("the job ran mode " + std::to_string(prn->halftone->halftoneMode)).c_str());
            break;
        }
        const double cpuPage = ProcessSeconds();
        const double pass = LevelsPass(*prn->halftone, *prn, page, mode);
        const double cpuPass = ProcessSeconds() - cpuPage;
        const auto c1 = Clock::now();
        prn->CloseJob();
        const double closing = Since(c1);
        const double wall = Since(t0) - pass;
        processor += ProcessSeconds() - cpu0 - cpuPass;
        ::close(sink.fd);
        std::filesystem::remove(dir + "/job.prn");
        // With channel threads the levels overlap nothing but their own line: their share of one
        // thread's pass stands for them either way.
        levels += pass;
        total += wall;
        sum.print += g_times.print - g_times.write;
        sum.write += g_times.write;
        sum.halftone += g_times.halftone;
        setup += opening + closing;
        (void)copy;
    }
    std::filesystem::remove_all(dir);
    if (total <= 0) return;
    const double halftone = sum.halftone - levels;
    // The job's own wall and processor time (all threads), without the levels pass.
    state.counters["job_s"] = total;
    state.counters["job_cpu_s"] = processor;
    state.counters["setup%"] = 100 * setup / total;
    state.counters["read_scale%"] = 100 * (total - setup - sum.halftone - sum.print - sum.write) / total;
    state.counters["levels%"] = 100 * levels / total;
    state.counters["halftone%"] = 100 * halftone / total;
    state.counters["encode%"] = 100 * sum.print / total;
    state.counters["write%"] = 100 * sum.write / total;
    const double pixels = static_cast<double>(page.width) * kLines;
    const int inks = mode == 120 ? 8 : 4;
    state.counters["pixel-channels/s"] =
        benchmark::Counter(pixels * inks, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_JobStages)
    ->Args({18, 0})
    ->Args({18, -1})
    ->Args({77, 0})
    ->Args({77, -1})
    ->Args({77, 2})
    ->Args({120, 0})
    ->Args({120, -1})
    ->Args({120, 4})
    ->ArgNames({"mode", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
