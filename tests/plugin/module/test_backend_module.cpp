// A test-only build of the module: the whole module plus one recording
// back-end, attached at load time to model 9100 and to model 152 (so that the
// alias 1152 can be followed through the loaded module). The back-end hands
// its cancel block over at job open, prints every line as one data block of
// printWidth x channelsPerPixel bytes and leaves the close-job block to the
// driver.
#include "abi/plugin_abi.h"
#include "plugin/model_registry.h"
#include "plugin/vodra_prn.h"

namespace {

int OpenPage(CVodraPrn*) { return 0; }
int ClosePage(CVodraPrn*) { return 0; }

int Print(CVodraPrn* prn) {
    const int bytes = prn->printWidth * prn->channelsPerPixel;
    return prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_DATA), prn->lineData, bytes);
}

int OpenJob(CVodraPrn* prn) {
    if (!prn) return -1;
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
    }
} attach;

}  // namespace
