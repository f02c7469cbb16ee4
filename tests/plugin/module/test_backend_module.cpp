// A test-only build of the module: the whole module plus one recording
// back-end, attached at load time to model 9100 and to model 152 (so that the
// alias 1152 can be followed through the loaded module). The back-end hands
// its cancel block over at job open, prints every line as one data block of
// printWidth x channelsPerPixel bytes and leaves the close-job block to the
// driver.
//
// The processor clock of the progress rule is replaced by a count that each
// printed line advances by the job ticket's int "Test/ClockTicksPerLine" (0
// when absent), so that a test can let every line take seconds of processor
// time through the loaded module.
#include <atomic>
#include <ctime>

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
    const int bytes = prn->printWidth * prn->channelsPerPixel;
    return prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_DATA), prn->lineData, bytes);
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
