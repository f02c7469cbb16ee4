/*
 * Runs a contone print job through one back-end object that lives in the job driver's pIntern
 * slot. The entry picks the object's class by model, stores it, installs the open-page and
 * close-job hooks and then opens the job; the open-page hook in turn installs the print and
 * close-page hooks. Opening a job creates the plug-in wrapper, checks the raster, resolution and
 * geometry, adds the chart record if one decodes, opens the plug-in's job and last sets up the
 * halftoner. The subclasses change the halftone mode, the channel count and, for the white-ink
 * model, what is prepared before a page.
 */
#include "backend/contone/stylus_pro_contone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "backend/contone/contone_job_checks.h"
#include "backend/contone/contone_models.h"
#include "backend/contone/pro3800.h"
#include "backend/contone/wt7900_contone.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

namespace {

// The mode-118 routine leaves its white curve in this table of the halftoner's bank.
constexpr int kWhiteCurveTable = 14;

bool IsRgbModel(int model) {
    return model == 187 || model == 188 || model == 3202 || model == 3205 || model == 3208;
}

// The models whose wrapper sends the page link with the page opening: the WT7900 and the models
// that lead their open-job block with the driver job record.
bool SendsOwnPageLink(int model) {
    return model == 149 || SendsDriverJobRecord(model);
}

// The output colour modes the RGB class takes; the two CMYK classes take mode 4 alone.
bool IsRgbImageType(int type) {
    return type == 37 || type == 39 || type == 40 || type == 41;
}

// Null for a missing job driver as well as for an empty slot, so a hook tests one pointer. The
// cast is unchecked: the slot must hold the CSTYLUSPROCONTONE pointer that OpenJobProContone
// stored.
CSTYLUSPROCONTONE* Object(CVodraPrn* prn) {
    return prn ? static_cast<CSTYLUSPROCONTONE*>(prn->pIntern) : nullptr;
}

}  // namespace

// Scales the curve so that its last entry stands for the full byte w. With curve[255] = 200, w =
// 128 and curve[j] = 100, entry j is 100 x 128 / 200 + 0.5 = 64.5, cut to 64.
void BuildUnderWhiteTable(const uint8_t* curve, uint8_t w, uint8_t* table) {
    std::memset(table, 0, 256);
    const int top = curve[255];
    // Leaves the table all zero, and keeps a zero top out of the division below.
    if (w == 0 || top == 0) return;
    for (int j = 1; j <= top; ++j) {
        // A curve that rises above its last entry would give more than full colour: held there.
        const int v = static_cast<int>(static_cast<double>(curve[j]) * w / top + 0.5);
        // With top 200, w 255 and a curve entry of 250 the value is 319, which would wrap to 63 in
        // a byte without the limit.
        table[j] = static_cast<uint8_t>(std::min(v, 255));
    }
}

CSTYLUSPROCONTONE::CSTYLUSPROCONTONE(CVodraPrn* prn) : m_prn(prn) {
    InitEpsonJobTag(m_jobTag);
}

CSTYLUSPROCONTONE::~CSTYLUSPROCONTONE() = default;

// Runs once for each output line, so only a failure is logged. It needs the line already converted
// in the job driver's pPlanes, and gives -1 before a wrapper exists or after CloseJob has
// destroyed it.
int CSTYLUSPROCONTONE::Print() {
    if (!m_echo || m_echo->Missing()) return -1;
    const int r = m_echo->Print(m_prn->pPlanes);
    if (r != 0) m_prn->Log(0, "CSTYLUSPROCONTONE::Print return error code %d", r);
    return r;
}

int CSTYLUSPROCONTONE::ClosePage() {
    if (!m_echo || m_echo->Missing()) return -1;
    return m_echo->ClosePage();
}

int CSTYLUSPROCONTONE::OpenPage() {
    m_prn->Log(3000, "CSTYLUSPROCONTONE::OpenPage");
    return OpenWrapperPage();
}

// Kept apart from the virtual OpenPage so that an override can prepare the wrapper first and still
// share the checks and the logging.
int CSTYLUSPROCONTONE::OpenWrapperPage() {
    if (!m_echo || m_echo->Missing()) return -1;
    const int r = m_echo->OpenPage();
    if (r != 0)
        m_prn->Log(0, "CSTYLUSPROCONTONE::OpenPage return error code %d", r);
    else
        m_prn->Log(2000, "CSTYLUSPROCONTONE::OpenPage");
    return r;
}

int CSTYLUSPROCONTONE::CloseJob() {
    // No wrapper means that none was created or that the job is already closed, so a repeated call
    // gives 0.
    if (!m_echo) return 0;
    // A job that never opened with the plug-in reported its failure then.
    const int r = !m_echo->Missing() && m_echo->JobOpen() ? m_echo->CloseJob() : 0;
    // The wrapper goes before the result is looked at, so a failing close does not keep it alive.
    m_echo.reset();
    if (r != 0) return ContoneDestroyJobFailed(*m_prn, "CSTYLUSPROCONTONE::CloseJob", r);
    return 0;
}

// After a failure past the wrapper's creation the wrapper stays in m_echo, and CloseJob destroys
// it. Exceptions from the creation end here as -2 and do not reach the job driver.
int CSTYLUSPROCONTONE::OpenJob() {
    if (!m_prn) return -1;
    CVodraPrn& prn = *m_prn;
    prn.Log(3000, "CSTYLUSPROCONTONE::OpenJob...");
    prn.bNoOpenJobTag = true;

    const int model = prn.modelID;
    try {
        if (model == 149)
            m_echo = std::make_unique<CProWT7900>(prn.pluginFolder, model, -1);
        else
            m_echo = std::make_unique<CPro79xx99xx>(prn.pluginFolder, model, -1);
    } catch (const std::exception& e) {
        m_echo.reset();
        prn.Log(0, "CSTYLUSPROCONTONE::OpenJob: cannot create the contone driver (%s)", e.what());
        return -2;
    } catch (...) {
        m_echo.reset();
        prn.Log(0, "CSTYLUSPROCONTONE::OpenJob: cannot create the contone driver");
        return -2;
    }
    if (SendsOwnPageLink(model)) prn.bNoPageLinkTag = true;

    if (m_echo->Missing()) {
        prn.Log(0, "%s", m_echo->Message().c_str());
        ticket_reading::WriteStrings(prn, CVodraPrnBase::kScopeJob, prn.jobHandle,
                                     ticket_reading::kErrorMessageKey, {m_echo->Message()});
        return -3;
    }
    prn.Log(3000, "CSTYLUSPROCONTONE::OutputColorMode: %s", LogText(prn.colorModeName).c_str());
    // Refused before the plug-in sees the job.
    if (const int refused = CheckContoneRaster(prn, "CSTYLUSPROCONTONE::OpenJob", InputComponents()); refused != 0)
        return refused;
    if (const int refused = CheckContoneResolution(prn, "CSTYLUSPROCONTONE::OpenJob"); refused != 0)
        return refused;
    if (const int refused = CheckContoneGeometry(prn, "CSTYLUSPROCONTONE::OpenJob"); refused != 0)
        return refused;

    OPENJOBSTRUCT ojs;
    FillPro3800OpenJobStruct(prn, ojs);

    // Stays null unless a chart decodes; the wrapper then gets no job record and chartMode is not
    // set here.
    EPSONJOBTAG* record = nullptr;
    if (m_chart) {
        const int chart = DecodeChartInfo();
        // A chart that cannot be decoded does not stop the job: the flag is cleared and the job
        // goes on without the record.
        if (chart < 0) {
            m_chart = false;
            prn.Log(0, "CSTYLUSPROCONTONE::DecodeChartInfo fails (%d)", chart);
        } else if (m_chart && chart == 0) {
            CompleteChartMode(m_jobTag, prn, ControlStripRule::kBothXAndY);
            ojs.chartMode = 1;
            record = &m_jobTag;
        }
    }

    const int r = m_echo->OpenJob(&ojs, record);
    if (r != 0) {
        prn.Log(0, "CSTYLUSPROCONTONE::OpenJob return error code %d", r);
        // This refusal gets its own text with both resolutions: 720 dpi at a reduction of 2 is
        // reported as printing 360 dpi. The max keeps a reduction of 0 out of the division.
        if (model == 149 && r == CProWT7900::kReductionRefused) {
            const std::string message =
                "The Stylus Pro WT7900 cannot print at " + std::to_string(ojs.xResolution) +
                " dpi across with this print quality, which prints " +
                std::to_string(ojs.xResolution / std::max(1, m_echo->HorizontalReduction())) +
                " dpi: its white band takes every pixel of the line";
            prn.Log(0, "%s", message.c_str());
            ticket_reading::WriteStrings(prn, CVodraPrnBase::kScopeJob, prn.jobHandle,
                                         ticket_reading::kErrorMessageKey, {message});
        } else if (!m_echo->Refusal().empty()) {
            RefuseContoneJob(prn, "CSTYLUSPROCONTONE::OpenJob: " + m_echo->Refusal());
        }
        return r;
    }
    // The plug-in's job is already open here, so when the halftoner fails the job still has to be
    // closed through CloseJob.
    const int h = InitHalftone(&ojs);
    prn.Log(2000, "CSTYLUSPROCONTONE::OpenJob");
    return h == 0 ? 0 : -1;
}

// Fills m_jobTag from the job driver's chart descriptions and logs what was found. Results -2 and
// -3 return before any chart is logged and leave the flag to the caller; -4 clears it here, after
// the lines are logged.
int CSTYLUSPROCONTONE::DecodeChartInfo() {
    if (!m_chart) return -1;
    const char* name = "CSTYLUSPROCONTONE::DecodeChartInfo";
    m_prn->Log(3000, "%s...", name);
    const ChartDecode d = DecodeChartDescriptions(m_prn->chartDescriptions, m_jobTag);
    if (d.result == -2 || d.result == -3) return d.result;
    for (const ChartLine& line : d.lines) {
        if (line.empty) {
            m_prn->Log(3000, "%s chart%d = invalid SpectroProofer chart", name, line.index);
            continue;
        }
        m_prn->Log(3000, "%s chart%d = valid SpectroProofer chart", name, line.index);
        m_prn->Log(3000, "%s chart magic = %s", name, LogText(line.magic).c_str());
        if (!line.valid) {
            m_prn->Log(3000, "%s chart%d = invalid SpectroProofer chart", name, line.index);
            continue;
        }
        const auto i = static_cast<size_t>(line.index);
        m_prn->Log(3000, "%s\n", name);
        // Offsets and patch sizes are kept in hundredths, so 1250 is logged as 12.50.
        m_prn->Log(3000, "Patch Offset X x Y = %4.2f x %4.2f", m_jobTag.patchOffsetX[i] / 100.0,
                   m_jobTag.patchOffsetY[i] / 100.0);
        m_prn->Log(3000, "Patch Count X x Y = %d x %d\n", m_jobTag.patchCountX[i], m_jobTag.patchCountY[i]);
        m_prn->Log(3000, "Patch Width x Height = %4.2f x %4.2f", m_jobTag.patchWidth[i] / 100.0,
                   m_jobTag.patchHeight[i] / 100.0);
        m_prn->Log(3000, "Color Mode = %d", m_jobTag.colorMode[i]);
    }
    if (d.result == -4) m_chart = false;
    return d.result;
}

// The fields that setUp writes must be in place before the halftoner opens. Ownership passes to
// the job driver before the opening, so a halftoner that fails to open stays in its slot.
int CSTYLUSPROCONTONE::StartHalftone(int planes, int mode,
                                     void (*setUp)(CVodraPrn&, CHalftone&, const OPENJOBSTRUCT&),
                                     const OPENJOBSTRUCT& ojs) {
    m_prn->planeCount = planes;
    auto halftone = std::make_unique<CHalftone>(m_prn);
    halftone->halftoneMode = mode;
    if (setUp) setUp(*m_prn, *halftone, ojs);
    // Taken before the move, which leaves the local pointer empty.
    CHalftone* h = halftone.get();
    m_prn->halftone = std::move(halftone);
    return h->OpenJob(m_prn) == 0 ? 0 : -1;
}

int CSTYLUSPROCONTONE::InitHalftone(OPENJOBSTRUCT* ojs) {
    if (!ojs || ojs->outputColorMode != 4) {
        m_prn->Log(0, "InitHalftone: invalid image type (%d)", ojs ? ojs->outputColorMode : -1);
        return -1;
    }
    // No setUp is passed, as this mode needs no fields beyond the mode number.
    return StartHalftone(4, ModeNumber(HalftoneMode::Epson_CMYKContone), nullptr, *ojs);
}

int CSPx900RGB::InitHalftone(OPENJOBSTRUCT* ojs) {
    if (!ojs || !IsRgbImageType(ojs->outputColorMode)) {
        m_prn->Log(0, "InitHalftone: invalid image type (%d)", ojs ? ojs->outputColorMode : -1);
        return -1;
    }
    m_prn->Log(3000, "InitHalftone: Image type = RGB");
    // Four channels leave the halftoner for each pixel although the input line has three bytes a
    // pixel.
    return StartHalftone(4, ModeNumber(HalftoneMode::Epson_RGBContone), nullptr, *ojs);
}

int CSP7900WT::InitHalftone(OPENJOBSTRUCT* ojs) {
    if (!ojs || ojs->outputColorMode != 4) {
        m_prn->Log(0, "InitHalftone: invalid image type (%d)", ojs ? ojs->outputColorMode : -1);
        return -1;
    }
    // Five channels: the four colours and white. The lambda captures nothing, since StartHalftone
    // takes a plain function pointer, and so gets the job's values through its arguments.
    const int r = StartHalftone(
        5, ModeNumber(HalftoneMode::Epson_CMYK_WhiteContone),
        [](CVodraPrn& prn, CHalftone& h, const OPENJOBSTRUCT& record) {
            h.whiteMode = record.whiteMode;
            // A job level of 100 is handed on as 0; other levels go through unchanged.
            h.whiteLevel = prn.whiteLevel == 100 ? 0 : prn.whiteLevel;
            h.whiteOpacity = prn.whiteOpacitySim;
        },
        *ojs);
    if (r != 0) return r;
    const CHalftone& h = *m_prn->halftone;
    // Read only after a successful opening, when the halftoner's table holds the curve. The copy
    // keeps the low byte of each entry and serves the pages that follow.
    for (int v = 0; v < 256; ++v)
        m_whiteCurve[v] = static_cast<uint8_t>(h.lutBank[kWhiteCurveTable][v] & 0xFF);
    return 0;
}

int CSP7900WT::OpenPage() {
    m_prn->Log(3000, "CSP7900WT::OpenPage");
    // The tables are rebuilt for each page from the curve InitHalftone copied, one for each of the
    // four colours. Without a wrapper the cast gives null, the loop is skipped and OpenWrapperPage
    // returns -1.
    if (auto* wt = dynamic_cast<CProWT7900*>(m_echo.get())) {
        for (int k = 0; k < 4; ++k)
            BuildUnderWhiteTable(m_whiteCurve, ContoneWhiteByte(m_prn->whiteColor[static_cast<size_t>(k)]),
                                 wt->UnderWhiteTable(k));
    }
    return OpenWrapperPage();
}

// ---- entry and hooks

int OpenJobProContone(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "ProContoneOpenJob...");
    const int model = prn->modelID;
    std::unique_ptr<CSTYLUSPROCONTONE> object;
    if (model == 149)
        object = std::make_unique<CSP7900WT>(prn);
    else if (IsRgbModel(model))
        object = std::make_unique<CSPx900RGB>(prn);
    else
        object = std::make_unique<CSTYLUSPROCONTONE>(prn);
    // Only permits the chart mode; OpenJob uses it if the descriptions then decode.
    object->SetChartFlag(prn->workflowID == 0 || prn->bVerifyChart || prn->oemID == 11);

    CSTYLUSPROCONTONE* raw = object.release();  // owned by the job driver's slot until the close-job hook
    prn->pIntern = raw;
    prn->bNoOpenJobTag = true;
    // The slot and the close-job hook are set before OpenJob can fail, so the object of a failed
    // opening can still be destroyed through the hook.
    prn->pfnOpenPage = &OpenPageProContone;
    prn->pfnCloseJob = &CloseJobProContone;
    return raw->OpenJob();
}

int OpenPageProContone(CVodraPrn* prn) {
    CSTYLUSPROCONTONE* object = Object(prn);
    if (!object) return -1;
    prn->Log(3000, "ProContoneOpenPage");
    // Set before the page is opened, and again for each page, whatever the opening returns.
    prn->pfnPrint = &PrintProContone;
    prn->pfnClosePage = &ClosePageProContone;
    return object->OpenPage();
}

int PrintProContone(CVodraPrn* prn) {
    CSTYLUSPROCONTONE* object = Object(prn);
    return object ? object->Print() : -1;
}

int ClosePageProContone(CVodraPrn* prn) {
    CSTYLUSPROCONTONE* object = Object(prn);
    return object ? object->ClosePage() : -1;
}

// An empty slot counts as closed and gives 0. Clearing the slot after the delete makes a later
// hook call find no object instead of a dangling pointer.
int CloseJobProContone(CVodraPrn* prn) {
    CSTYLUSPROCONTONE* object = Object(prn);
    if (!object) return 0;
    const int r = object->CloseJob();
    delete object;
    prn->pIntern = nullptr;
    return r;
}
