#include "backend/contone/sct_series.h"

#include <exception>
#include <memory>
#include <string>

#include "backend/contone/contone_models.h"
#include "backend/contone/pro3800.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

namespace {

CECHO* Wrapper(CVodraPrn* prn) {
    return prn ? static_cast<CECHO*>(prn->pIntern) : nullptr;
}

// The wrapper when it has its plug-in files; null otherwise.
CECHO* Usable(CVodraPrn* prn) {
    CECHO* echo = Wrapper(prn);
    return echo && !echo->Missing() ? echo : nullptr;
}

}  // namespace

int SCTSeriesOpenJob(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "TSeriesOpenJob...");
    prn->bNoOpenJobTag = true;  // the wrapper sends the open-job block

    const int model = prn->modelID;
    if (model >= 3222 && model <= 3227) prn->bNoPageLinkTag = true;  // the wrapper's page opening has it
    std::unique_ptr<CTSeries> echo;
    try {
        echo = std::make_unique<CTSeries>(prn->pluginFolder, model, -1);
    } catch (const std::exception& e) {
        prn->Log(0, "TSeriesOpenJob: cannot create the contone driver (%s)", e.what());
        return -2;
    } catch (...) {
        prn->Log(0, "TSeriesOpenJob: cannot create the contone driver");
        return -2;
    }
    echo->m_rgb = model >= 3225 && model <= 3227;

    if (echo->Missing()) {
        prn->Log(0, "%s", echo->Message().c_str());
        ticket_reading::WriteStrings(*prn, CVodraPrnBase::kScopeJob, prn->jobHandle,
                                     ticket_reading::kErrorMessageKey, {echo->Message()});
        return -3;
    }

    CECHO* wrapper = echo.release();  // owned by the job driver's back-end slot until SCTSeriesCloseJob
    prn->pIntern = wrapper;
    prn->pfnOpenPage = &SCTSeriesOpenPage;
    prn->pfnCloseJob = &SCTSeriesCloseJob;

    OPENJOBSTRUCT ojs;
    FillPro3800OpenJobStruct(*prn, ojs);
    const int r = wrapper->OpenJob(&ojs, nullptr);
    if (r != 0) {
        prn->Log(0, "TSeriesOpenJob return error code %d", r);
        return r;
    }
    prn->Log(2000, "TSeriesOpenJob");
    return SCTSeriesInitHalftone(prn);
}

int SCTSeriesOpenPage(CVodraPrn* prn) {
    CECHO* echo = Usable(prn);
    if (!echo) return -1;
    prn->Log(3000, "TSeriesOpenPage");
    prn->pfnPrint = &SCTSeriesPrint;
    prn->pfnClosePage = &SCTSeriesClosePage;
    const int r = echo->OpenPage();
    if (r == 0)
        prn->Log(2000, "TSeriesOpenPage");
    else
        prn->Log(0, "TSeriesOpenPage return error code %d", r);
    return r;
}

int SCTSeriesPrint(CVodraPrn* prn) {
    CECHO* echo = Usable(prn);
    if (!echo) return -1;
    return echo->Print(prn->pPlanes);
}

int SCTSeriesClosePage(CVodraPrn* prn) {
    CECHO* echo = Usable(prn);
    if (!echo) return -1;
    return echo->ClosePage();
}

int SCTSeriesCloseJob(CVodraPrn* prn) {
    CECHO* echo = Wrapper(prn);
    if (!echo) return 0;
    if (!echo->Missing()) echo->CloseJob();
    delete echo;
    prn->pIntern = nullptr;
    return 0;
}

int SCTSeriesInitHalftone(CVodraPrn* prn) {
    // The same halftone set-up as the Pro3800 family: the contone line routines.
    return InitHalftone(prn);
}
