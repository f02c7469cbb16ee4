/*
 * Connects a print job's open, page, print and close hooks to a CECHO plug-in wrapper kept in
 * prn->pIntern. Pro3800OpenJob creates the wrapper; StartContoneJob checks the job, stores the
 * wrapper, installs the next hooks, opens the plug-in's job with the block from
 * FillPro3800OpenJobStruct and then starts the halftone. Opening a page installs the print and
 * close-page hooks. Each later hook fetches the wrapper from pIntern, where it must stay until
 * Pro3800CloseJob deletes it.
 */
#include "backend/contone/pro3800.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "backend/contone/contone_job_checks.h"
#include "backend/contone/contone_models.h"
#include "backend/contone/contone_plugin_files.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

namespace {

// The cast holds only while pIntern is null or a CECHO pointer, as StartContoneJob stores it.
CECHO* Wrapper(CVodraPrn* prn) {
    return prn ? static_cast<CECHO*>(prn->pIntern) : nullptr;
}

// The wrapper when it has its plug-in files; null otherwise.
CECHO* Usable(CVodraPrn* prn) {
    CECHO* echo = Wrapper(prn);
    return echo && !echo->Missing() ? echo : nullptr;
}

// A name of 95 bytes passes whole; one of 96 or more keeps its first 95. The limit counts bytes,
// not characters.
std::string Cut95(const std::string& name) {
    return name.size() >= 96 ? name.substr(0, 95) : name;
}

// Blanks, then at most the field's width of the text over them.
void Blanked(char* field, size_t width, const std::string& text) {
    // No terminating null is written, so the field has to be read by its width.
    std::memset(field, ' ', width);
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

// Both the raster check and InitHalftone rely on this test. They must agree, since it decides
// between three and four bytes a pixel.
bool IsRgb(int colorMode) {
    return colorMode == 37 || colorMode == 39 || colorMode == 40 || colorMode == 41;
}

}  // namespace

// Scales the density around 1024, adding 0.5 so that the truncation rounds. 0 gives 1024, 10 gives
// 1126 (from 1126.9), 50 gives 1536 and -80 gives 205; values beyond those two ends are held at
// 1536 and 205.
int ContoneColorDensity(int density) {
    // Held in double, so that no ticket value wraps before it is held to the range.
    const double d = std::trunc(density * 10.24 + 1024.5);
    return static_cast<int>(std::clamp(d, 205.0, 1536.0));
}

namespace {

// The job's settings the plug-in takes in fields of a fixed range: held there, and logged.
void HoldContoneSettings(const CVodraPrn& prn, OPENJOBSTRUCT& ojs) {
    static const char* const kWhiteKeys[4] = {"Output/WhiteColor/C", "Output/WhiteColor/M", "Output/WhiteColor/Y",
                                              "Output/WhiteColor/K"};
    for (int c = 0; c < 4; ++c) {
        const double percent = prn.whiteColor[static_cast<size_t>(c)];
        ojs.whiteColor[c] = ContoneWhiteByte(percent);
        // Written as a negated range test so that a NaN, which fails both comparisons, is logged
        // as well.
        if (!(percent >= 0.0 && percent <= 100.0))
            prn.Log(0, "%s %g %% is out of 0 to 100 %%; held to %d of 255", kWhiteKeys[c], percent,
                    ojs.whiteColor[c]);
    }
    // Only reports: the density was already converted and held by the caller, so ojs.colorDensity
    // must be set before this function runs.
    if (prn.colorDensity < kColorDensityLowest || prn.colorDensity > kColorDensityHighest)
        prn.Log(0, "Output/Prn/Specific/ColorDensity %d is out of %d to %d; held to %d", prn.colorDensity,
                kColorDensityLowest, kColorDensityHighest, ojs.colorDensity);
    // Both go to the plug-in in 16-bit fields.
    const long long dry = static_cast<long long>(prn.dryTime) * 60;
    // The product was formed in 64 bits, so it cannot overflow before the clamp. 1092 min is 65520
    // s and fits; 1093 min is 65580 s and is held to 65535.
    ojs.dryTime = static_cast<int32_t>(std::clamp(dry, 0LL, 65535LL));
    if (dry != ojs.dryTime)
        prn.Log(0, "Output/Prn/Specific/Dryer/Time %d min is out of 0 to 1092 min; held to %d s", prn.dryTime,
                ojs.dryTime);
    ojs.vacuumPower = std::clamp(prn.vacuumPower, 0, 65535);
    if (ojs.vacuumPower != prn.vacuumPower)
        prn.Log(0, "Output/Prn/Media/Spec/VacuumPower %d is out of 0 to 65535; held to %d", prn.vacuumPower,
                ojs.vacuumPower);
}

}  // namespace

void FillPro3800OpenJobStruct(const CVodraPrn& prn, OPENJOBSTRUCT& ojs) {
    // The caller may pass an uninitialised block, so every field is given a defined value before
    // the job's settings go in.
    ojs = OPENJOBSTRUCT{};
    ojs.version = 1;
    ojs.xResolution = prn.printerResX;
    ojs.yResolution = prn.printerResY;
    ojs.quality = prn.printQuality;
    ojs.imageWidth = prn.printWidth;
    ojs.imageHeight = prn.printHeight;
    ojs.paperWidth = prn.mediaWidth;
    ojs.paperHeight = prn.mediaHeight;
    ojs.paperSizeId = prn.mediaSizeID;
    ojs.mediaTypeId = prn.mediaTypeID;
    ojs.mediaSource = prn.mediaSource;
    ojs.printDirection = prn.printDirection;
    ojs.noMargin = prn.bBorderless;
    ojs.cuttingMode = prn.cuttingMode;
    ojs.jobName = Cut95(prn.jobName);
    ojs.userName = Cut95(prn.userName);
    ojs.writePrnData = prn.pfnWritePrnData;
    ojs.writePrnContext = prn.writePrnContext;
    ojs.imageLeft = prn.imageLeft;
    ojs.imageTop = prn.imageTop;
    ojs.marginLeft = prn.marginLeft;
    ojs.marginRight = prn.marginRight;
    ojs.marginTop = prn.marginTop;
    ojs.marginBottom = prn.marginBottom;
    ojs.inkType = prn.inkType;
    Blanked(ojs.osVersion, sizeof ojs.osVersion, prn.osVersion);
    Blanked(ojs.vendor, sizeof ojs.vendor, "Qor ZK Tervo " + prn.driverVersion);
    // Padded with zeros, unlike the two blank-padded fields above; a name that fills the field
    // leaves no null at its end.
    std::memset(ojs.platform, 0, sizeof ojs.platform);
    std::memcpy(ojs.platform, prn.platformName.data(),
                std::min(sizeof ojs.platform, prn.platformName.size()));
    ojs.chartMode = 0;
    ojs.inputIsChart = prn.bInputSubTypeSpecial ? 1 : 0;
    ojs.autoCleaning = prn.bAutoCleaning ? 1 : 0;
    ojs.outputColorMode = prn.colorMode;
    ojs.whiteOrder = prn.whiteOrder;
    ojs.whiteMode = (prn.whiteMode >= 1 && prn.whiteMode <= 3) ? prn.whiteMode : 0;
    ojs.whiteCurve = nullptr;
    ojs.halftoneVersion = prn.halftoneVersion;
    ojs.colorDensity = ContoneColorDensity(prn.colorDensity);
    // Stays last, because it logs the density stored just above.
    HoldContoneSettings(prn, ojs);
}

// Returns -1 for a null job or a model without a plug-in file set, -2 when no wrapper could be
// created, and otherwise the result of StartContoneJob.
int Pro3800OpenJob(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "Pro3800OpenJob...");
    prn->bNoOpenJobTag = true;  // the wrapper sends the open-job block

    const int model = prn->modelID;
    // Models without a plug-in file set (137 to 139) have nothing to print with.
    if (!FindContonePluginFileSet(model)) {
        const std::string message =
            "Pro3800OpenJob: printer model " + std::to_string(model) + " has no contone driver plug-in";
        // The message is passed as an argument, not as the format, so a percent sign in it would
        // be printed as it stands.
        prn->Log(0, "%s", message.c_str());
        ticket_reading::WriteStrings(*prn, CVodraPrnBase::kScopeJob, prn->jobHandle,
                                     ticket_reading::kErrorMessageKey, {message});
        return -1;
    }

    std::unique_ptr<CECHO> echo;
    // Exceptions from creating the wrapper end here as -2, so that they do not leave the hook.
    try {
        echo = CreatePro3800Wrapper(model, prn->halftoneVersion, prn->pluginFolder, prn->inkType);
    } catch (const std::exception& e) {
        prn->Log(0, "Pro3800OpenJob: cannot create the contone driver (%s)", e.what());
        return -2;
    } catch (...) {
        prn->Log(0, "Pro3800OpenJob: cannot create the contone driver");
        return -2;
    }
    if (!echo) {
        prn->Log(0, "Pro3800OpenJob: no contone driver class for printer model %d", model);
        return -2;
    }
    if (model == 167 || model == 189 || (model >= 194 && model <= 197)) prn->bNoPageLinkTag = true;

    // Hooks and halftone start are passed in, so the start sequence itself does not depend on this
    // driver's functions.
    return StartContoneJob(prn, std::move(echo), "Pro3800OpenJob", &Pro3800OpenPage, &Pro3800CloseJob,
                           &InitHalftone);
}

// Takes over the wrapper, which must not be null. Until the release below, each return frees it
// and leaves pIntern and the hooks untouched.
int StartContoneJob(CVodraPrn* prn, std::unique_ptr<CECHO> echo, const char* name, PrnHook openPage,
                    PrnHook closeJob, int (*initHalftone)(CVodraPrn*)) {
    if (echo->Missing()) {
        prn->Log(0, "%s", echo->Message().c_str());
        ticket_reading::WriteStrings(*prn, CVodraPrnBase::kScopeJob, prn->jobHandle,
                                     ticket_reading::kErrorMessageKey, {echo->Message()});
        return -3;
    }
    // Refused before the plug-in sees the job. The contone line routine reads three bytes a pixel
    // in the RGB modes, four in any other.
    if (const int refused = CheckContoneRaster(*prn, name, IsRgb(prn->colorMode) ? 3 : 4); refused != 0)
        return refused;
    if (const int refused = CheckContoneResolution(*prn, name); refused != 0) return refused;
    if (const int refused = CheckContoneGeometry(*prn, name); refused != 0) return refused;

    CECHO* wrapper = echo.release();  // owned by the job driver's back-end slot until the close-job hook
    // Stored together with the close hook before the plug-in is opened, so that a failed OpenJob
    // still leaves a hook that can free the wrapper.
    prn->pIntern = wrapper;
    prn->pfnOpenPage = openPage;
    prn->pfnCloseJob = closeJob;

    OPENJOBSTRUCT ojs;
    FillPro3800OpenJobStruct(*prn, ojs);
    const int r = wrapper->OpenJob(&ojs, nullptr);
    if (r != 0) {
        prn->Log(0, "%s return error code %d", name, r);
        // A refusal text is reported in addition to the log line; the caller gets the plug-in's
        // code either way.
        if (!wrapper->Refusal().empty()) RefuseContoneJob(*prn, std::string(name) + ": " + wrapper->Refusal());
        return r;
    }
    prn->Log(2000, "%s", name);
    // The plug-in's job is open by now, so a halftone failure returned here still needs the
    // close-job hook to end it.
    return initHalftone(prn);
}

int Pro3800OpenPage(CVodraPrn* prn) {
    return OpenContonePage(prn, "Pro3800OpenPage", &Pro3800Print, &Pro3800ClosePage);
}

int OpenContonePage(CVodraPrn* prn, const char* name, PrnHook print, PrnHook closePage) {
    CECHO* echo = Usable(prn);
    if (!echo) return -1;
    prn->Log(3000, "%s", name);
    // Both hooks are set before the page is opened and stay set when OpenPage fails.
    prn->pfnPrint = print;
    prn->pfnClosePage = closePage;
    const int r = echo->OpenPage();
    if (r == 0)
        prn->Log(2000, "%s", name);
    else
        prn->Log(0, "%s return error code %d", name, r);
    return r;
}

int Pro3800Print(CVodraPrn* prn) {
    CECHO* echo = Usable(prn);
    if (!echo) return -1;
    return echo->Print(prn->pPlanes);
}

int Pro3800ClosePage(CVodraPrn* prn) {
    CECHO* echo = Usable(prn);
    if (!echo) return -1;
    return echo->ClosePage();
}

int Pro3800CloseJob(CVodraPrn* prn) {
    // Uses Wrapper rather than Usable, because a wrapper without its plug-in files still has to be
    // deleted. With pIntern null there is nothing to do, so a repeated call returns 0.
    CECHO* echo = Wrapper(prn);
    if (!echo) return 0;
    // A job that never opened with the plug-in reported its failure then.
    const bool open = !echo->Missing() && echo->JobOpen();
    const int r = open ? echo->CloseJob() : 0;
    // The wrapper goes whatever CloseJob returned, and clearing pIntern makes later hooks find no
    // wrapper. The failure is reported after that, since it needs only the code in r.
    delete echo;
    prn->pIntern = nullptr;
    if (r != 0) return ContoneDestroyJobFailed(*prn, "Pro3800CloseJob", r);
    return 0;
}

int InitHalftone(CVodraPrn* prn) {
    if (!prn) return -1;
    bool rgb = false;
    if (prn->colorMode == 4) {
        prn->Log(3000, "InitHalftone: Image type = CMYK");
    } else if (IsRgb(prn->colorMode)) {
        prn->Log(3000, "InitHalftone: Image type = RGB");
        rgb = true;
    } else {
        // Continues with rgb false, in line with the raster check, which expects four bytes a
        // pixel for any mode that is not RGB. prn->colorMode keeps its value.
        prn->Log(1000, "InitHalftone: Image type = unknown (%d); set to CMYK", prn->colorMode);
    }
    auto halftone = std::make_unique<CHalftone>(prn);
    prn->planeCount = 4;
    // An RGB line has three bytes per pixel: only the RGB routine reads it, whatever the setting.
    halftone->halftoneMode =
        ModeNumber(rgb ? HalftoneMode::Epson_RGBContone : HalftoneMode::Epson_CMYKContone);
    // The setting affects only the log text; the routine was already chosen from the colour mode.
    if (prn->halftoneSetting == 7)
        prn->Log(3000, "InitHalftone: Printer Halftone");
    else
        prn->Log(3000, "InitHalftone: Invalid halftone mode; set to Printer Halftone");
    // Taken before the move, which empties the local pointer. The job owns the halftone before
    // OpenJob runs, so it stays with the job even when OpenJob fails; any nonzero result becomes
    // -1.
    CHalftone* h = halftone.get();
    prn->halftone = std::move(halftone);
    return h->OpenJob(prn) == 0 ? 0 : -1;
}
