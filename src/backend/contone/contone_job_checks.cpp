#include "backend/contone/contone_job_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

int RefuseContoneJob(CVodraPrn& prn, const std::string& message) {
    prn.Log(0, "%s", message.c_str());
    ticket_reading::AddJobError(prn, message);
    return kContoneJobRefused;
}

int CheckContoneRaster(CVodraPrn& prn, const char* name, int components) {
    // The host's line holds "Process/Components" bytes a pixel, or the input colour mode's
    // channels when the ticket declares none.
    const int line = prn.outputComponents > 0 ? prn.outputComponents : prn.channelsPerPixel;
    const int channels = prn.channelsPerPixel;
    if (line == components && channels >= 1 && channels <= line) return 0;
    char text[320];
    std::snprintf(text, sizeof text,
                  "%s: a raster of %d channels (%d components a pixel) cannot be printed in color mode %d, which "
                  "takes %d components a pixel",
                  name, channels, line, prn.colorMode, components);
    return RefuseContoneJob(prn, text);
}

int CheckContoneResolution(CVodraPrn& prn, const char* name) {
    struct Axis {
        const char* key;
        double value;
        int dpi;
    };
    const Axis axes[] = {{"Output/Prn/Printer/ResolutionX", prn.resolutionX, prn.printerResX},
                         {"Output/Prn/Printer/ResolutionY", prn.resolutionY, prn.printerResY}};
    for (const Axis& a : axes) {
        if (a.dpi >= kContoneLowestDpi && a.dpi <= kContoneHighestDpi) continue;
        // The ticket's value when it is the one the job uses, else the job's.
        const double shown = std::lround(a.value) == a.dpi ? a.value : static_cast<double>(a.dpi);
        char text[320];
        std::snprintf(text, sizeof text,
                      "%s: resolution %s of %g dpi cannot be printed; the printer takes %d to %d dpi "
                      "(a missing or non-numeric value reads as 0)",
                      name, a.key, shown, kContoneLowestDpi, kContoneHighestDpi);
        return RefuseContoneJob(prn, text);
    }
    return 0;
}

namespace {

// Millimetres over kContoneMostPixels at the highest resolution.
constexpr double kMostMillimetres = kContoneMostPixels * 25.4 / kContoneHighestDpi;

}  // namespace

int CheckContoneGeometry(CVodraPrn& prn, const char* name) {
    char text[400];
    const double mediaMM[2] = {prn.mediaWidth / 10.0, prn.mediaHeight / 10.0};
    // The plug-in's print structure measures the media at the printer resolution of the media
    // and quality, which may be above the job's.
    const char* const sizeKeys[2] = {"Output/Prn/Media/Size/Width", "Output/Prn/Media/Size/Height"};
    for (int a = 0; a < 2; ++a) {
        if (std::fabs(mediaMM[a]) <= kMostMillimetres) continue;
        std::snprintf(text, sizeof text, "%s: %s = %g mm is larger than any media the printer takes (%g mm)", name,
                      sizeKeys[a], mediaMM[a], kMostMillimetres);
        return RefuseContoneJob(prn, text);
    }
    struct Margin {
        const char* key;
        double mm;
        int axis;  // 0 across, 1 down
    };
    const Margin margins[] = {{"Output/Prn/Media/Margin/Left", prn.marginLeftMM, 0},
                              {"Output/Prn/Media/Margin/Right", prn.marginRightMM, 0},
                              {"Output/Prn/Media/Margin/Top", prn.marginTopMM, 1},
                              {"Output/Prn/Media/Margin/Bottom", prn.marginBottomMM, 1}};
    // The roll's page is as long as the job makes it: its margins down are bounded only by the
    // most the printer can take.
    const bool roll = prn.mediaSource == 9;
    for (const Margin& m : margins) {
        const double bound = m.axis == 1 && roll ? kMostMillimetres : std::fabs(mediaMM[m.axis]);
        if (std::fabs(m.mm) <= bound) continue;  // NaN fails too
        std::snprintf(text, sizeof text, "%s: %s = %g mm lies beyond the media (%g mm)", name, m.key, m.mm, bound);
        return RefuseContoneJob(prn, text);
    }
    if (std::abs(static_cast<long long>(prn.imageLeft)) > kContoneMostPixels ||
        std::abs(static_cast<long long>(prn.imageTop)) > kContoneMostPixels) {
        std::snprintf(text, sizeof text, "%s: the image position %d x %d pixels lies beyond any media", name,
                      prn.imageLeft, prn.imageTop);
        return RefuseContoneJob(prn, text);
    }
    return 0;
}

int ContoneDestroyJobFailed(CVodraPrn& prn, const char* name, int result) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "%s: the contone driver plug-in failed to end the job (DestroyJob %d); its last bytes may not "
                  "have reached the printer",
                  name, result);
    RefuseContoneJob(prn, text);
    return kContoneCloseJobFailed;
}

unsigned char ContoneWhiteByte(double percent) {
    if (!(percent > 0.0)) return 0;  // NaN too
    if (percent >= 100.0) return 255;
    return static_cast<unsigned char>(std::trunc(percent * 2.55 + 0.5));
}
