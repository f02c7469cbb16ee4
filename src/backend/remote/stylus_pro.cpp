// The remote-mode printer object: construction, the job's road (header, halftoner, cancel block,
// pages, close-job block) and the hooks through which the job driver reaches it.
#include "backend/remote/stylus_pro.h"

#include <climits>
#include <memory>
#include <new>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/remote/gs6000.h"
#include "backend/remote/remote_tables.h"
#include "backend/remote/sp_wt7900.h"
#include "backend/remote/sp_x700.h"
#include "backend/remote/sp_x880.h"
#include "backend/remote/sp_x900.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kModelWT7900 = 150;
constexpr int kImageTypeOG = 30;
constexpr int kImageTypeCMYK = 4;
constexpr int kMethodScreening = 6;
constexpr int kModeScreening = 51;
constexpr int kModeCMYK1Bit = 83;
constexpr int kModeCMYK2Bit = 79;
constexpr int kModeEightInk1Bit = 80;
constexpr int kModeEightInk2Bit = 75;

struct StylusProHooks {
    PrnHook openPage;
    PrnHook print;
    PrnHook closePage;
    PrnHook closeJob;
};

// The hooks of every remote-mode class: open page and close job at job open, print and close
// page at the first page open.
const StylusProHooks kHooks = {&OpenPageStylusPro, &PrintStylusPro, &ClosePageStylusPro, &CloseJobStylusPro};

std::unique_ptr<CSTYLUSPRO> CreateStylusPro(CVodraPrn* prn, StylusProClass cls) {
    switch (cls) {
        case StylusProClass::kBase:
            return std::make_unique<CSTYLUSPRO>(prn);
        case StylusProClass::kSPx900:
            return std::make_unique<CSPx900>(prn);
        case StylusProClass::kSP4900:
            return std::make_unique<CSP4900>(prn);
        case StylusProClass::kGS6000:
            return std::make_unique<CGS6000>(prn);
        case StylusProClass::kSPWT7900:
            return std::make_unique<CSPWT7900>(prn);
        case StylusProClass::kSPx880:
            return std::make_unique<CSPx880>(prn);
        case StylusProClass::kSPx700:
            return std::make_unique<CSPx700>(prn);
        default:
            return nullptr;  // the class of its own is not built yet
    }
}

}  // namespace

CSTYLUSPRO* StylusProOf(CVodraPrn* prn) {
    return prn ? static_cast<CSTYLUSPRO*>(prn->pIntern) : nullptr;
}

// ---------------------------------------------------------------- the object

CSTYLUSPRO::CSTYLUSPRO(CVodraPrn* prn_) : prn(prn_) {
    if (prn->modelID != kModelWT7900 && prn->colorMode != kImageTypeOG)
        bitsPerDot = prn->printerResX == 2880 ? 1 : 2;
    const PlaneColourSet set = PlaneColoursFor(prn->modelID, prn->colorMode);
    for (int i = 0; i < set.count; ++i) planeColor[i] = set.codes[i];
}

CSTYLUSPRO::~CSTYLUSPRO() = default;

int CSTYLUSPRO::Write(uint32_t tag, const ByteString& bytes) const {
    if (!prn->pfnWritePrnData) return -1;
    return prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(tag), bytes.empty() ? nullptr : bytes.data(),
                                static_cast<int>(bytes.size()));
}

int CSTYLUSPRO::OpenJob() {
    prn->Log(3000, "CSTYLUSPRO::OpenJob...");
    ByteString header;
    header += UniversalExitData();
    header += ExitPacketMode();
    header += Initialize();
    header += Initialize();
    header += StartRemoteMode();
    header += StartJob(prn->jobName);
    header += SetUserName(prn->userName);
    header += SetMediaID();
    header += SetUsageInkCount(3);
    header += AdjustTopMargin();
    header += SetPlatenGap();
    header += SetDuplexMode();
    header += SetHorStartPos();
    header += SetPaperPath();
    header += SetDryTime(static_cast<int>(static_cast<long long>(prn->dryTime) * 60));
    header += SetBorderless();
    header += SetInkType();
    header += TerminateRemoteMode();
    header += SetGraphicMode();
    header += SetUnits();
    header += SetPrintDirection(prn->printDirection);
    header += SetColorMode();
    header += SetExpandedMicroWeaveMode();
    header += DotControl();
    header += SetPageLength();
    header += SetPageFormat();
    header += SetPageSize();
    header += SetRasterResolution();
    Write(SPLTAG_OPEN_JOB, header);

    int result = InitHalftone();
    // The unit and raster commands step lines in 1/2880 inch; a y resolution they cannot
    // express would print every line at the wrong pitch.
    const int y = prn->printerResY;
    if (result >= 0 && y != 360 && y != 720 && y != 1440 && y != 2880)
        result =
            Refuse("CSTYLUSPRO::OpenJob: y resolution " + std::to_string(y) +
                       " dpi cannot be printed (Output/Prn/Printer/ResolutionY " + std::to_string(y) + ")",
                   "Resolution " + std::to_string(prn->printerResX) + " x " + std::to_string(y) +
                       " dpi is not supported by this printer (Output/Prn/Printer/ResolutionY " +
                       std::to_string(y) + ")");
    if (result < 0) {
        // The header has gone out; the host holds no cancel block for a job that never opened.
        prn->Log(0, "CSTYLUSPRO::OpenJob: returns error code %d!", result);
        NoteOpenFailure(result);
        return result;
    }
    WriteCancelCode();
    prn->Log(2000, "CSTYLUSPRO::OpenJob: success");
    return 0;
}

int CSTYLUSPRO::InitHalftone() {
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    const int x = prn->printerResX;
    const bool cmyk = prn->colorMode == kImageTypeCMYK;
    prn->planeCount = cmyk ? 4 : 8;
    bitsPerDot = x == 360 || x == 2880 ? 1 : 2;
    h.bitsPerDot = bitsPerDot;

    if (prn->halftoneSetting == kMethodScreening) {
        h.screeningVariant = x == 2880 ? 1 : prn->printerResY == 1440 ? 2 : 3;
        h.halftoneMode = kModeScreening;
    } else {
        const bool oneBit = x == 360 || x == 2880;
        const bool twoBit = x == 720 || x == 1440;
        if (cmyk) {
            if (oneBit) h.halftoneMode = kModeCMYK1Bit;
            if (twoBit) h.halftoneMode = kModeCMYK2Bit;
            prn->Log(3000, "CSTYLUSPRO::InitHalftone: Image type    = CMYK");
        } else {
            h.linearizationFlag = 1;  // eight inks
            if (oneBit) h.halftoneMode = kModeEightInk1Bit;
            if (twoBit) h.halftoneMode = kModeEightInk2Bit;
            prn->Log(3000, "CSTYLUSPRO::InitHalftone: Image type    = CMYKcmkk");
        }
        prn->Log(3000, "CSTYLUSPRO::InitHalftone: Halftone mode = Super Enhanced");
    }
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

int CSTYLUSPRO::OpenPage() {
    prn->Log(3000, "CSTYLUSPRO::OpenPage");
    prn->Log(3000, "WritePrnData: SPLTAG_OPEN_PAGE");
    return Write(SPLTAG_OPEN_PAGE, {});
}

// ---------------------------------------------------------------- entry point and hooks

int OpenJobStylusPro(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "OpenJobStylusPro...");
    // The colour modes separate CMYK pixels, some with further channels (spot or orange and green):
    // fewer than four, or more than the host's line holds, are refused before anything is sent.
    if (const int refused = LegacyCheckInputChannels(prn, "OpenJobStylusPro", 4, INT_MAX); refused != 0)
        return refused;
    // Every class sends a paper source it has no path for as the sheet feeder: the sheet then
    // comes from where the ticket did not ask, so the job says so.
    if (PaperPathOf(prn->mediaSource).label == nullptr)
        prn->Log(0,
                 "OpenJobStylusPro: media source %d is no paper source of this printer "
                 "(Output/Prn/Specific/MediaSource %d); the auto sheet feeder is used",
                 prn->mediaSource, prn->mediaSource);
    const StylusProClass cls = StylusProClassOf(prn->modelID);
    std::unique_ptr<CSTYLUSPRO> object;
    try {
        object = CreateStylusPro(prn, cls);
    } catch (const std::bad_alloc&) {
        prn->Log(0, "OpenJobStylusPro: out of memory");
        return -1;
    }
    if (!object) {
        prn->Log(0, "OpenJobStylusPro: printer class %s of model %d is not available",
                 StylusProClassName(cls), prn->modelID);
        return -1;
    }
    prn->pIntern = object.release();
    prn->bNoOpenJobTag = true;
    prn->pfnOpenPage = kHooks.openPage;
    prn->pfnCloseJob = kHooks.closeJob;
    return StylusProOf(prn)->OpenJob();
}

int OpenPageStylusPro(CVodraPrn* prn) {
    CSTYLUSPRO* object = StylusProOf(prn);
    if (!object) return -1;
    prn->Log(3000, "OpenPageStylusPro");
    prn->pfnPrint = kHooks.print;
    prn->pfnClosePage = kHooks.closePage;
    object->pageFirstLine = true;
    return object->OpenPage();
}

int PrintStylusPro(CVodraPrn* prn) {
    CSTYLUSPRO* object = StylusProOf(prn);
    if (!object) return -1;
    return object->Print();
}

int ClosePageStylusPro(CVodraPrn* prn) {
    CSTYLUSPRO* object = StylusProOf(prn);
    if (!object) return -1;
    object->Write(SPLTAG_CLOSE_PAGE, ByteString(1, '\x0C'));
    prn->Log(3000, "CSTYLUSPRO::ClosePage: SPLTAG_CLOSE_PAGE");
    return 0;
}

int CloseJobStylusPro(CVodraPrn* prn) {
    std::unique_ptr<CSTYLUSPRO> object(StylusProOf(prn));
    if (!object) return 0;
    object->CloseJob();
    object.reset();
    prn->pIntern = nullptr;
    return 0;
}
