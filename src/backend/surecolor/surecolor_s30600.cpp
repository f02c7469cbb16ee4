// The SC-S30600 direct job flow and the entry functions of the SureColor direct models.
#include "backend/surecolor/surecolor_s30600.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/remote/stylus_pro.h"
#include "backend/surecolor/surecolor_s50600.h"
#include "foundation/math_lib.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "halftone/core/lin_curve.h"
#include "halftone/screening/planar/planar_half.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kModelS50600 = 3212;
// Stands in for a margin of zero. 5.08 mm is a fifth of an inch, so at 720 dpi it becomes 5.08 *
// 720 * 10 / 254 = 144 dots.
constexpr double kDefaultMarginMM = 5.08;

// The planar halftoner takes the dot curves of a horizontal resolution from the curve table, as
// it will at job open.
bool HasDotCurves(const CVodraPrn& prn, int resX) {
    // Only the horizontal resolution is a parameter. The vertical resolution, ink type and dot
    // size come from the job, so the same resX can have curves in one job and none in another.
    const LinCurveChoice choice =
        SelectLinCurve(prn.modelID, resX, prn.printerResY, 4, prn.inkType, prn.dotSize, 4, -1);
    return FindLinCurveTable(choice.table) != nullptr;
}

// The horizontal resolutions the printer's units state that have dot curves, for the refusal.
std::string ResolutionsWithDotCurves(const CVodraPrn& prn) {
    std::vector<int> found;
    // Above 2880 dpi the quotient 2880 / dpi falls below one and cannot be a whole divisor, so the
    // search ends there. The cheap unit test runs first and spares a table lookup for nearly every
    // value.
    for (int dpi = 1; dpi <= 2880; ++dpi)
        if (CSureColor::StatesResolution(dpi) && HasDotCurves(prn, dpi)) found.push_back(dpi);
    std::string list;
    // Testing i == 0 first keeps a single entry free of separators. Three entries read like "360,
    // 720 or 1440", two like "360 or 720", and no entries give an empty string.
    for (std::size_t i = 0; i < found.size(); ++i)
        list += (i == 0 ? "" : i + 1 == found.size() ? " or " : ", ") + std::to_string(found[i]);
    return list;
}

}  // namespace

// ---------------------------------------------------------------- entry functions

CSureColor* SureColorOf(CVodraPrn* prn) {
    // The cast relies on pIntern having been stored as a CSureColor pointer, as OpenJobSureColor
    // does, and not as a pointer to one of the subclasses.
    return prn ? static_cast<CSureColor*>(prn->pIntern) : nullptr;
}

// Control runs in stages: the checks come first and send nothing, then the job flow's object and
// the page-open and job-close hooks are installed, and OpenPageSureColor later installs the print
// and page-close hooks. When the flow's own OpenJob fails, the object stays in pIntern until
// CloseJobSureColor destroys it.
int OpenJobSureColor(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "OpenJobSureColor...");
    // Lines and pages are placed in the units of ESC ( U and ESC ( D: a resolution that they
    // cannot state exactly would print at another one.
    for (const auto& [key, asRead, dpi] :
         {std::tuple{"Output/Prn/Printer/ResolutionX", prn->resolutionX, prn->printerResX},
          std::tuple{"Output/Prn/Printer/ResolutionY", prn->resolutionY, prn->printerResY}}) {
        // Both tests are needed. 720 passes, with divisors 2880 / 720 = 4 and 14400 / 720 = 20,
        // while 720.5 can equal no integer and is refused even though 720 itself can be stated.
        if (asRead == static_cast<double>(dpi) && CSureColor::StatesResolution(dpi)) continue;
        prn->Log(0, "OpenJobSureColor: %s %g dpi cannot be stated exactly in the printer's units", key, asRead);
        char value[32];
        std::snprintf(value, sizeof value, "%g", asRead);
        prn->SetErrorMessage(std::string("The resolution ") + key + " = " + value +
                             " dpi is not supported by this printer: its units cannot state it exactly.");
        prn->bNoOpenJobTag = true;  // nothing of the job is sent
        return -1;
    }
    // Refused before any byte: the halftoner would find no dot curves only after the open-job
    // block had gone out to the printer.
    if (!HasDotCurves(*prn, prn->printerResX)) {
        const std::string across = ResolutionsWithDotCurves(*prn);
        prn->Log(
            0,
            "OpenJobSureColor: Output/Prn/Printer/ResolutionX %d dpi: no dot curves for %d x %d dpi; this "
            "printer prints at %s dpi across",
            prn->printerResX, prn->printerResX, prn->printerResY, across.c_str());
        prn->SetErrorMessage(
            "The resolution Output/Prn/Printer/ResolutionX = " + std::to_string(prn->printerResX) +
            " dpi is not supported by this printer: it prints at " + across + " dpi across.");
        prn->bNoOpenJobTag = true;
        return -1;
    }
    std::unique_ptr<CSureColor> object;
    try {
        // Every model number other than 3212 gets the four-plane flow.
        if (prn->modelID == kModelS50600)
            object = std::make_unique<CSC_S506x0HT>(prn);
        else
            object = std::make_unique<CSC_S306x0HT>(prn);
    } catch (const std::bad_alloc&) {
        prn->Log(0, "OpenJobSureColor: out of memory");
        return -1;
    }
    // Ownership passes to the job driver as a raw pointer here, and CloseJobSureColor takes it
    // back into a unique_ptr.
    prn->pIntern = object.release();
    // Set on success too, because the flow's OpenJob writes its own SPLTAG_OPEN_JOB block.
    prn->bNoOpenJobTag = true;
    prn->pfnOpenPage = &OpenPageSureColor;
    prn->pfnCloseJob = &CloseJobSureColor;

    // Pre, platen and after heater each need an entry. A shorter list is replaced as a whole, so
    // even the values it did hold are dropped for -1.
    if (prn->heaterCelsius.size() < 3) {
        prn->heaterCelsius.assign(3, -1.0);
        prn->Log(1000, "OpenJobSureColor: invalid heater setting; set to use printer setting");
    }
    // The image is already placed with the margins as read: these reach only the page size and
    // page format.
    const int marginX = MathLib::RoundToInt(kDefaultMarginMM * prn->resolutionX * 10.0 / 254.0);
    const int marginY = MathLib::RoundToInt(kDefaultMarginMM * prn->resolutionY * 10.0 / 254.0);
    // Each side is tested by itself, so a job with just one zero margin keeps its other three.
    if (prn->marginLeft == 0) prn->marginLeft = marginX;
    if (prn->marginRight == 0) prn->marginRight = marginX;
    if (prn->marginTop == 0) prn->marginTop = marginY;
    if (prn->marginBottom == 0) prn->marginBottom = marginY;
    return SureColorOf(prn)->OpenJob();
}

int OpenPageSureColor(CVodraPrn* prn) {
    CSureColor* object = SureColorOf(prn);
    if (!object) return -1;
    prn->Log(3000, "OpenPageSureColor");
    prn->pfnPrint = &PrintSureColor;
    prn->pfnClosePage = &ClosePageSureColor;
    return object->OpenPage();
}

int PrintSureColor(CVodraPrn* prn) {
    CSureColor* object = SureColorOf(prn);
    if (!object) return -1;
    // Null marks a fresh line from the halftoner. The S50600 flow takes a non-null line for one
    // replayed from its layer files.
    return object->Print(nullptr);
}

int ClosePageSureColor(CVodraPrn* prn) {
    CSureColor* object = SureColorOf(prn);
    if (!object) return -1;
    return object->ClosePage();
}

int CloseJobSureColor(CVodraPrn* prn) {
    // Taking ownership first means the object is destroyed whatever CloseJob returns. Clearing
    // pIntern afterwards makes a second call find null and return 0.
    std::unique_ptr<CSureColor> object(SureColorOf(prn));
    if (!object) return 0;
    object->CloseJob();
    object.reset();
    prn->pIntern = nullptr;
    return 0;
}

// ---------------------------------------------------------------- SC-S30600 job flow

int CSC_S306x0HT::InitHalftone() {
    return InitPlanarHalftone(4);
}

// The order matters: the printer leaves packet mode before it is initialized, the settings lie
// between the start and end of remote mode, and the ESC/P2 set-up follows once remote mode has
// ended. The pages repeat none of this.
ByteString CSC_S306x0HT::OpenJobBlock() {
    CVodraPrn& d = *m_pPrn;
    ByteString b;
    b += CSTYLUSPRO::UniversalExitData();
    b += CSTYLUSPRO::ExitPacketMode();
    b += CSTYLUSPRO::Initialize();
    b += CSTYLUSPRO::Initialize();
    b += CSTYLUSPRO::StartRemoteMode();
    JobSettings(b);
    MechanismSettings(b);
    b += SetPaperPath();
    b += SetPaperSave(false);
    b += SetBannerMode(false);
    b += SetDryTime(DryTimeSeconds());
    b += SetInkType();
    b += CSTYLUSPRO::TerminateRemoteMode();
    // Dot sizes 1 to 9 become layering values 0 to 8, so 3 gives 2. Anything outside that range
    // gives 0, and the layering is set in either case.
    b += RasterSetup(d.dotSize >= 1 && d.dotSize <= 9 ? d.dotSize - 1 : 0);
    return b;
}

int CSC_S306x0HT::OpenJob() {
    m_pPrn->Log(3000, "CSureColor::OpenJob...");
    Write(SPLTAG_OPEN_JOB, OpenJobBlock());
    m_pPrn->Log(3000, "WritePrnData: SPLTAG_OPEN_JOB");
    return FinishOpenJob("CSureColor::OpenJob");
}

int CSC_S306x0HT::CloseJob() {
    return 0;
}

int CSC_S306x0HT::OpenPage() {
    // Without this the first line of a second page would move down by one line instead of by the
    // image's top offset.
    StartLayer();
    const int result = Write(SPLTAG_OPEN_PAGE, {});
    m_pPrn->Log(3000, "WritePrnData: SPLTAG_OPEN_PAGE");
    m_pPrn->Log(2000, result == 0 ? "CSureColor::OpenPage" : "CSureColor::OpenPage: failed");
    return result;
}

int CSC_S306x0HT::ClosePage() {
    Write(SPLTAG_CLOSE_PAGE, ByteString(1, '\x0C'));
    m_pPrn->Log(3000, "CSC_S306x0HT::ClosePage: SPLTAG_CLOSE_PAGE");
    return 0;
}

int CSC_S306x0HT::Print(const unsigned char* /*line*/) {
    CVodraPrn& d = *m_pPrn;
    // The move is only queued in m_strOut here. It goes out together with the first plane's
    // transfer, which sends all that has gathered there.
    SetRelVerPosEx(NextLineMove());
    const int planes = d.planeCount;
    // The upper bound is the length of m_ColorCodes, which is indexed by plane. With zero planes
    // the plane pointer is not looked at, so it may be null.
    if (planes < 0 || planes > kSureColorMaxPlanes || (planes > 0 && (!d.pPlanes || d.planeLineBytes < 0))) {
        d.Log(0, "CSureColor::Print: cannot send %d planes of %d bytes", planes, d.planeLineBytes);
        // Drops the queued move, which would otherwise be sent in front of the next line's data.
        m_strOut.clear();
        return -1;
    }
    return SendPlanes(d.pPlanes, 0, planes, m_ColorCodes);
}
