// A test-only build of the module: the whole module plus one recording
// back-end, attached at load time to model 9100 and to model 152 (so that the
// alias 1152 can be followed through the loaded module). The back-end hands
// its cancel block over at job open, prints every line as one data block of
// printWidth x channelsPerPixel bytes and leaves the close-job block to the
// driver. The line it is handed is the host's: the left crop (in input
// pixels), then printWidth / horizontalFactor pixels, each of which it repeats
// horizontalFactor times across, as a printer at the finer resolution would.
//
// The processor clock of the progress rule is replaced by a count that each
// printed line advances by the job ticket's int "Test/ClockTicksPerLine" (0
// when absent), so that a test can let every line take seconds of processor
// time through the loaded module.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <vector>

#include "abi/plugin_abi.h"
#include "job/vodra_prn.h"
#include "plugin/entry_points.h"
#include "plugin/model_registry.h"

namespace {

std::atomic<long> g_clock{0};
std::atomic<int> g_ticksPerLine{0};
std::clock_t TestClock() {
    return static_cast<std::clock_t>(g_clock.load());
}

int OpenPage(CVodraPrn*) {
    return 0;
}
int ClosePage(CVodraPrn*) {
    return 0;
}

int Print(CVodraPrn* prn) {
    g_clock += g_ticksPerLine.load();
    const int factor = prn->horizontalFactor > 1 ? prn->horizontalFactor : 1;
    const int channels = prn->channelsPerPixel > 0 ? prn->channelsPerPixel : 0;
    const int dots = prn->printWidth > 0 ? prn->printWidth : 0;
    const int bytes = dots * channels;
    const int cropLeft = prn->bCropping && prn->cropLeft > 0 ? prn->cropLeft : 0;
    if (factor == 1 && cropLeft == 0)
        return prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_DATA), prn->lineData, bytes);
    // The print hook gets the host's line as it came (a halftoner reads it past the left crop, in
    // input pixels), its pixels as wide as the components it is stepped through by.
    const int stride = prn->outputComponents > 0 ? prn->outputComponents : channels;
    const uint8_t* pixels = prn->lineData + static_cast<size_t>(cropLeft) * stride;
    static thread_local std::vector<uint8_t> dotLine;
    dotLine.assign(static_cast<size_t>(bytes), 0);
    for (int x = 0; x < dots; ++x)
        std::memcpy(dotLine.data() + static_cast<size_t>(x) * channels,
                    pixels + static_cast<size_t>(x / factor) * stride,
                    static_cast<size_t>(std::min(channels, stride)));
    return prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_DATA), dotLine.data(), bytes);
}

int OpenJob(CVodraPrn* prn) {
    if (!prn) return -1;
    int ticks = 0;
    g_ticksPerLine = prn->ReadJobInt("Test/ClockTicksPerLine", ticks) ? ticks : 0;
    prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_CANCEL), "CANCEL", 6);
    prn->pfnOpenPage = &OpenPage;
    prn->pfnPrint = &Print;
    prn->pfnClosePage = &ClosePage;
    return 0;
}

struct Attach {
    Attach() {
        SetModelOpenJob(9100, &OpenJob);
        SetModelOpenJob(152, &OpenJob);
        SetProgressClock(&TestClock);
    }
} attach;

}  // namespace
