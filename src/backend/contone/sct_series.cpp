#include "backend/contone/sct_series.h"

#include <exception>
#include <memory>
#include <string>

#include "backend/contone/contone_models.h"
#include "backend/contone/pro3800.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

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

    return StartContoneJob(prn, std::move(echo), "TSeriesOpenJob", &SCTSeriesOpenPage, &SCTSeriesCloseJob,
                           &SCTSeriesInitHalftone);
}

int SCTSeriesOpenPage(CVodraPrn* prn) {
    return OpenContonePage(prn, "TSeriesOpenPage", &SCTSeriesPrint, &SCTSeriesClosePage);
}

// The line, page-close and job-close hooks are the Pro3800 family's.
int SCTSeriesPrint(CVodraPrn* prn) {
    return Pro3800Print(prn);
}

int SCTSeriesClosePage(CVodraPrn* prn) {
    return Pro3800ClosePage(prn);
}

int SCTSeriesCloseJob(CVodraPrn* prn) {
    return Pro3800CloseJob(prn);
}

int SCTSeriesInitHalftone(CVodraPrn* prn) {
    // The same halftone set-up as the Pro3800 family: the contone line routines.
    return InitHalftone(prn);
}
