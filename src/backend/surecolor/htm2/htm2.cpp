/*
 * Drives a print job through the HTM2 halftone library. The free functions are the driver's hooks;
 * they forward to the CHTM2 object kept in pIntern. Print gathers CMYK lines into a band, and
 * BandOutput hands a full band to the library, which answers through SpoolCallback. The callback
 * sorts the bytes by the phaseTag of the shared HTM2SpoolContext, so a step sets the phase before
 * the library call whose output it wants. The order is OpenJob, then OpenPage, Print and ClosePage
 * for a page, then CloseJob, after which the object is deleted.
 */
#include "backend/surecolor/htm2/htm2.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/contone/contone_job_checks.h"
#include "backend/surecolor/htm2/htm2_media.h"
#include "backend/surecolor/htm2/htm2_r70.h"
#include "backend/surecolor/htm2/htm2_s50.h"
#include "backend/surecolor/htm2/htm2_s70.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

namespace {

// Data-channel and ink codes handed to the library; static so that the pointers outlive the call.
int32_t g_DataChCode_CMYKSET_ALL = 51;
int32_t g_InkCode_INKSET_ALL = 100;

// Lines the band buffer has room for. Print copies up to m_nBandLines lines into it, so
// m_nBandLines must not exceed this.
constexpr int kBufferLines = 64;

// clang-format off
constexpr unsigned char kCloseJobBlock[30] = {
    0x1B, 0x40,
    0x1B, 0x28, 0x52, 0x08, 0x00, 0x00, 'R', 'E', 'M', 'O', 'T', 'E', '1',
    'L', 'D', 0x00, 0x00,
    'J', 'E', 0x01, 0x00, 0x00,
    0x1B, 0x00, 0x00, 0x00,
    0x1B, 0x40};
constexpr unsigned char kCancelBlock[64] = {
    0x1B, 0x28, 0x53, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
    0x1B, 0x28, 0x43, 0x04, 0x00, 0, 0, 0, 0,
    0x1B, 0x28, 0x63, 0x08, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
    0x0C,
    0x1B, 0x40,
    0x1B, 0x28, 0x52, 0x08, 0x00, 0x00, 'R', 'E', 'M', 'O', 'T', 'E', '1',
    'L', 'D', 0x00, 0x00,
    'J', 'E', 0x01, 0x00, 0x00,
    0x1B, 0x00, 0x00, 0x00};
// clang-format on

CHTM2* Backend(CVodraPrn* prn) {
    // Null before OpenJobHTM2 has accepted the job and again after CloseJobHTM2; the hooks answer
    // that with -2.
    return static_cast<CHTM2*>(prn->pIntern);
}

// Used by the two closing hooks, where failure is 1; OpenPageHTM2 and PrintHTM2 report a failure
// as -1 instead.
int HookResult(bool ok) {
    return ok ? 0 : 1;
}

// The back-end class of a model; the job dispatch sends only the HTM2 models here.
CHTM2* CreateBackend(CVodraPrn* prn) {
    // The caller owns the new object: it either goes into pIntern or is deleted at once when the
    // job is refused.
    switch (prn->modelID) {
        case 3213:
            return new CHTM2S50(prn);
        case 3217:
            return new CHTM2S70(prn);
        case 3230:
        case 3231:
            return new CHTM2R70(prn);
        default:
            return new CHTM2(prn);
    }
}

}  // namespace

// An empty string still makes a block, with a null pointer and length 0; Print sends the page link
// that way. The result is the driver's own, or -1 without a write callback.
int HTM2SpoolContext::Write(uint32_t tag, const std::string& bytes) const {
    if (!writeCallback) return -1;
    return writeCallback(writeContext, static_cast<int>(tag), bytes.empty() ? nullptr : bytes.data(),
                         static_cast<int>(bytes.size()));
}

// ---- driver entry and hooks

int OpenJobHTM2(CVodraPrn* prn) {
    if (!prn) return -1;
    prn->Log(3000, "OpenJobHTM2...");
    // Created ahead of the checks because the raster check asks the object for its number of input
    // components.
    CHTM2* backend = CreateBackend(prn);
    // Refused before the library sees the job: the contone routine takes CMYK lines of the
    // model's plane count, at a resolution a page can be made of.
    int refused = 0;
    if (prn->colorMode != 4)
        refused = RefuseContoneJob(*prn, "OpenJobHTM2: color mode " + std::to_string(prn->colorMode) +
                                             " cannot be printed; these printers take CMYK input (color mode 4)");
    // A later check runs only while nothing has refused the job yet, so the first reason is the
    // one returned.
    if (refused == 0) refused = CheckContoneRaster(*prn, "OpenJobHTM2", backend->InputComponents());
    if (refused == 0) refused = CheckContoneResolution(*prn, "OpenJobHTM2");
    if (refused != 0) {
        delete backend;
        return refused;
    }
    // Ownership passes to pIntern before OpenJob runs. If OpenJob then fails, the object is still
    // reachable and CloseJobHTM2 can delete it.
    prn->pIntern = backend;
    prn->bNoOpenJobTag = true;
    prn->pfnOpenPage = &OpenPageHTM2;
    prn->pfnCloseJob = &CloseJobHTM2;
    return backend->OpenJob() ? 0 : 1;
}

int OpenPageHTM2(CVodraPrn* prn) {
    if (!prn) return -1;
    CHTM2* backend = Backend(prn);
    if (!backend) return -2;
    prn->pfnPrint = &PrintHTM2;
    prn->pfnClosePage = &ClosePageHTM2;
    // A page the library refused cannot take bands: the driver fails the page.
    return backend->OpenPage() ? 0 : -1;
}

int PrintHTM2(CVodraPrn* prn) {
    if (!prn) return -1;
    CHTM2* backend = Backend(prn);
    if (!backend) return -2;
    // No output line (the halftoner did not open) or a band the library refused: the line
    // fails instead of being dropped unseen.
    if (!prn->pPlanes) {
        prn->Log(0, "CHTM2::Print: no output line");
        return -1;
    }
    return backend->Print(prn->pPlanes) ? 0 : -1;
}

int ClosePageHTM2(CVodraPrn* prn) {
    if (!prn) return -1;
    CHTM2* backend = Backend(prn);
    if (!backend) return -2;
    return HookResult(backend->ClosePage());
}

int CloseJobHTM2(CVodraPrn* prn) {
    if (!prn) return -1;
    CHTM2* backend = Backend(prn);
    if (!backend) return -2;
    const bool ok = backend->CloseJob();
    delete backend;
    // Cleared so that a further hook call gets -2 instead of reaching the deleted object.
    prn->pIntern = nullptr;
    return HookResult(ok);
}

// ---- the class

CHTM2::CHTM2(CVodraPrn* prn)
    : m_pPrn(prn),
      // The library is given the page as the halftoner delivers it: cropped.
      m_nWidth(prn->printWidth > 0 ? prn->printWidth : prn->imageWidth),
      m_nHeight(prn->printHeight > 0 ? prn->printHeight : prn->imageLines),
      m_bWhiteOnColor(prn->whiteOrder == 1 || prn->whiteOrder == 3),
      m_bMetallicOnColor(prn->metallicOrder == 1 || prn->metallicOrder == 3) {
    // A library that did not load is not reported here; CreateLibraryInstance asks for it at job
    // open, where a job error can be filed.
    m_pLibrary = std::make_unique<CHTM2LoadLibrary>(prn->pluginFolder.c_str(), prn->modelID);
    m_pSpool = std::make_unique<HTM2SpoolContext>();
    m_pSpool->writeContext = prn->writePrnContext;
    m_pSpool->writeCallback = prn->pfnWritePrnData;
    m_pSpool->phaseTag = SPLTAG_OPEN_JOB;
}

CHTM2::~CHTM2() {
    // The library may still emit while its instance is deleted; the context goes first.
    if (m_pLibrary) m_pLibrary->DetachCallback();
    // Reset by hand so that the library goes before the remaining members, whatever order they are
    // declared in.
    m_pLibrary.reset();
}

// Runs inside library calls, with the spool context given to CreateInstance. It returns 1 in every
// case, also when there is nothing to store.
int32_t CHTM2::SpoolCallback(void* context, signed char* bytes, int32_t length) {
    auto* spool = static_cast<HTM2SpoolContext*>(context);
    if (!spool || !bytes || length <= 0) return 1;
    const char* data = reinterpret_cast<const char*>(bytes);
    const auto n = static_cast<std::size_t>(length);
    switch (spool->phaseTag) {
        case SPLTAG_DATA:
            // Page data is gathered into blocks of at most kHTM2SpoolBlockMax bytes. A piece that
            // no longer fits sends the gathered bytes first and starts the next block, which keeps
            // the byte order. A piece is not split, so one that is longer than the limit by itself
            // stays whole. ClosePage sends the last block.
            if (spool->pageData.size() + n <= kHTM2SpoolBlockMax) {
                spool->pageData.append(data, n);
            } else {
                spool->Write(SPLTAG_DATA, spool->pageData);
                spool->pageData.assign(data, n);
            }
            break;
        // The bytes of the job and page phases wait in strings of their own: WriteJobBlocks sends
        // those of the job's opening, Print those of the page's opening, ClosePage those of its
        // end.
        case SPLTAG_OPEN_JOB:
            spool->openJobBytes.append(data, n);
            break;
        case SPLTAG_OPEN_PAGE:
            spool->openPageBytes.append(data, n);
            break;
        case SPLTAG_CLOSE_PAGE:
            spool->closePageBytes.append(data, n);
            break;
        case SPLTAG_CLOSE_JOB:
            spool->closeJobBytes.append(data, n);
            break;
        default:
            break;
    }
    return 1;
}

// The codes are compared whole, so one with any lower bits set, such as 0x05000001, gives "Unknown
// error" and not "File error".
std::string CHTM2::strErrorID2String(long code) {
    switch (code) {
        case 0:
            return "Success";
        case 0x01000000:
            return "API call procedure error";
        case 0x02000000:
            return "Parameter is insufficient.";
        case 0x03000000:
            return "Parameter is out of setting range.";
        case 0x04000000:
            return "Parameter is not support value.";
        case 0x05000000:
            return "File error";
        case 0x06000000:
            return "File can not be opened error";
        case 0x07000000:
            return "File can not be read error";
        case 0x08000000:
            return "File can not be written error";
        case 0x09000000:
            return "Memory error";
        case 0x0A000000:
            return "Parameter error It is impossible to call the following API.";
        case 0x0B000000:
            return "Non-support version module is loaded";
        case 0x0C000000:
            return "Resource file error";
        case 0x0D000000:
            return "Spooler error";
        default:
            return "Unknown error";
    }
}

// Goes straight to the driver's callback and not through the spool context. It is called while the
// job opens, not when it ends.
int CHTM2::WriteCloseJob() {
    if (!m_pPrn->pfnWritePrnData) return -1;
    return m_pPrn->pfnWritePrnData(m_pPrn->writePrnContext, static_cast<int>(SPLTAG_CLOSE_JOB),
                                   kCloseJobBlock, sizeof kCloseJobBlock);
}

int CHTM2::WriteCancelJob() {
    if (!m_pPrn->pfnWritePrnData) return -1;
    return m_pPrn->pfnWritePrnData(m_pPrn->writePrnContext, static_cast<int>(SPLTAG_CANCEL), kCancelBlock,
                                   sizeof kCancelBlock);
}

// The text is an argument of the format and not the format itself, so a percent sign in a path is
// logged as it stands. The ticket receives the message unchanged.
void CHTM2::ReportJobError(const std::string& message) {
    // The message names folders and files from the ticket: their line breaks are shown, not written.
    m_pPrn->Log(0, "%s", LogText(message).c_str());
    ticket_reading::AddJobError(*m_pPrn, message);
}

void CHTM2::ReportNoPrintMode(const std::string& caller) {
    // Which ticket values found no print mode, in the log and in the ticket.
    const std::string reason = "no print mode of the halftone library for media type " +
                               std::to_string(m_pPrn->mediaTypeID) +
                               " (Output/Prn/Media/Spec/TypeID) at print quality " +
                               std::to_string(m_pPrn->printQuality) + " (Output/Prn/Specific/PrintQuality)";
    m_pPrn->Log(0, "%s: %s", caller.c_str(), reason.c_str());
    // The log line is written in any case, the job error only for a job that has a ticket.
    if (m_pPrn->ticket) ticket_reading::AddJobError(*m_pPrn, "The job was not opened: " + reason);
}

// Tests in the order in which things can go wrong (model without a library, library not loaded,
// instance refused), so that the message names the first obstacle. OpenJob returns at once on
// false.
bool CHTM2::CreateLibraryInstance(const char* caller) {
    const std::string folder = m_pLibrary ? m_pLibrary->PluginFolder() : m_pPrn->pluginFolder;
    if (!m_pLibrary || !m_pLibrary->IsSupported()) {
        ReportJobError(std::string(caller) + ": printer model " + std::to_string(m_pPrn->modelID) +
                       " has no HTM2 library");
        return false;
    }
    if (!m_pLibrary->IsLoaded()) {
        ReportJobError(std::string(caller) + ": the HTM2 library " + m_pLibrary->BundlePath() +
                       " is missing or cannot be loaded (plug-in folder " + folder + ")");
        return false;
    }
    // The library receives a bare pointer to the spool context. The context must therefore stay
    // alive until the instance is deleted or the callback detached, an order that CloseJob and the
    // destructor both keep.
    const EPHR_RESULT r = m_pLibrary->CreateInstance(&CHTM2::SpoolCallback, m_pSpool.get());
    if (r != 0) {
        ReportJobError(std::string(caller) + ": the HTM2 library " + m_pLibrary->BundlePath() +
                       " refused its module description file " + m_pLibrary->ModuleIniPath() + ": " +
                       strErrorID2String(r));
        return false;
    }
    return true;
}

// The job information is set before StartJob. On failure the instance is deleted here, and as
// m_bJobOpen is still false, CloseJob will not call EndJob for this job.
bool CHTM2::StartJobWithInfo() {
    Set_J_OS_INFO();
    Set_J_VENDER_INFO();
    Set_J_OWNER_NAME();
    Set_J_DOC_NAME();
    Set_J_HOST_NAME();
    const EPHR_RESULT r = m_pLibrary->StartJob();
    if (r != 0) {
        m_pPrn->Log(0, "StartJob returns error: %s", strErrorID2String(r).c_str());
        m_pLibrary->DeleteInstance();
        return false;
    }
    return true;
}

// Sends what the library emitted since the instance was created, once per job, and then hands the
// driver the close and cancel blocks in advance, each under its own tag. From here on CloseJob has
// a library job to end, which m_bJobOpen records.
void CHTM2::WriteJobBlocks() {
    if (!m_pSpool->openJobSent) {
        m_pSpool->Write(SPLTAG_OPEN_JOB, m_pSpool->openJobBytes);
        m_pSpool->openJobBytes.clear();
        m_pSpool->openJobSent = true;
    }
    WriteCloseJob();
    WriteCancelJob();
    m_bJobOpen = true;
}

// The paper check comes first because it needs no library. The phase is set before the instance is
// created, so that anything emitted from then on counts as job opening. A missing print mode
// deletes the instance again before StartJob is reached.
bool CHTM2::OpenJob() {
    if (!m_pSpool) return false;
    m_pPrn->bNoPageLinkTag = true;
    m_pPrn->bNoOpenJobTag = true;
    m_pSpool->phaseTag = SPLTAG_OPEN_JOB;
    if (!CheckPaperSize("CHTM2::OpenJob") || !CreateLibraryInstance("CHTM2::OpenJob")) return false;
    SetEPMCPath(m_pPrn->pluginFolder);
    if (!SetPrintModeID()) {
        ReportJobError("Invalid print mode ID");
        ReportNoPrintMode("CHTM2::OpenJob");
        m_pLibrary->DeleteInstance();
        return false;
    }
    if (!StartJobWithInfo()) return false;
    InitHalftone();
    WriteJobBlocks();
    return true;
}

bool CHTM2::InitHalftone() {
    if (m_pPrn->colorMode != 4) {
        m_pPrn->Log(0, "CHTM2::InitHalftone: invalid image type (%d)", m_pPrn->colorMode);
        return false;
    }
    m_pPrn->planeCount = 4;
    auto halftone = std::make_unique<CHalftone>(m_pPrn);
    halftone->halftoneMode = ModeNumber(HalftoneMode::Epson_CMYKContone);
    // The plain pointer is kept because the unique_ptr is empty once ownership has moved to
    // m_pPrn.
    CHalftone* h = halftone.get();
    m_pPrn->halftone = std::move(halftone);
    return h->OpenJob(m_pPrn) == 0;
}

bool CHTM2::OpenPage() {
    if (!m_pLibrary || !m_pSpool) return false;
    m_nLinesInBand = 0;
    m_nBandTop = 0;
    m_pSpool->phaseTag = SPLTAG_OPEN_PAGE;
    m_pSpool->closePageSent = false;
    int32_t mode = m_nPrintModeID;
    m_pLibrary->SetValue(102, &mode, 1);
    SetPrintParam();
    Set_EPHR_BASE_INFO();
    Set_EPHR_IMAGE_INFO();
    Set_EPHR_CONVERT_INFO();
    const EPHR_RESULT r = m_pLibrary->StartPage(&m_BaseInfo, m_nImageCount, m_pImageInfo.get(),
                                                m_nConvertCount, m_pConvertInfo.get());
    m_pSpool->phaseTag = SPLTAG_DATA;
    m_bPageOpen = true;
    m_bPageStarted = r == 0;
    InitBandBuffer();
    // The image and convert records serve StartPage alone and are built again for the next page.
    m_pImageInfo.reset();
    m_pConvertInfo.reset();
    m_nImageCount = m_nConvertCount = 0;
    if (r != 0) m_pPrn->Log(0, "CHTM2::OpenPage: StartPage returns error: %s", strErrorID2String(r).c_str());
    return r == 0;
}

void CHTM2::Set_EPHR_BASE_INFO() {
    SetBasePaperSize();
    m_BaseInfo.inkGroupCount = 0;
    m_BaseInfo.inkGroups = nullptr;
    m_BaseInfo.reserved1 = 0;
    m_BaseInfo.reserved2 = 0;
}

// Converts the paper size from printer pixels into the library's unit by a whole divisor. With a
// printer resolution of 1440 and a value 200 of 720 the divisor is 2, and a paper 10000 pixels
// wide is stated as 5000. The default of 2 holds unless both reads succeed.
void CHTM2::SetBasePaperSize() {
    int d = 2;
    int32_t v200 = 0, v201 = 0, count = 1;
    if (m_pLibrary->GetValue(200, &v200, &count) == 0) {
        // Passed by address, so it is set again before the second call.
        count = 1;
        // A value of 0, or above the resolution, would give no divisor: the default holds.
        if (m_pLibrary->GetValue(201, &v201, &count) == 0 && v200 != 0) {
            const int computed = m_pPrn->printerResX / v200;
            if (computed > 0) d = computed;
        }
    }
    m_BaseInfo.reserved0 = 0;
    // Summed in 64 bits; the job was refused at open when the sums leave the record's range.
    const auto side = [d](int64_t pixels) {
        return static_cast<int32_t>(std::clamp<int64_t>(pixels / d, INT32_MIN, INT32_MAX));
    };
    // The paper holds the image as banded, after cropping: the uncropped one would state a paper
    // larger than the sheet.
    m_BaseInfo.paperWidth = side(PaperPixels(m_nWidth, m_pPrn->marginLeft, m_pPrn->marginRight));
    m_BaseInfo.paperHeight = side(PaperPixels(m_nHeight, m_pPrn->marginTop, m_pPrn->marginBottom));
}

// The cast on the first operand makes the whole sum 64 bits wide: an image of 2147483647 pixels
// with a margin of 100 would overflow an int.
int64_t CHTM2::PaperPixels(int image, int before, int after) {
    return static_cast<int64_t>(image) + before + after;
}

// Checks the sums in pixels, before SetBasePaperSize divides them. A side of 0 passes; a negative
// one or one above INT32_MAX refuses the job with its numbers in the message.
bool CHTM2::CheckPaperSize(const char* caller) {
    const struct {
        const char* name;
        int image, before, after;
    } sides[] = {{"width", m_nWidth, m_pPrn->marginLeft, m_pPrn->marginRight},
                 {"height", m_nHeight, m_pPrn->marginTop, m_pPrn->marginBottom}};
    for (const auto& s : sides) {
        const int64_t pixels = PaperPixels(s.image, s.before, s.after);
        if (pixels >= 0 && pixels <= INT32_MAX) continue;
        ReportJobError(std::string(caller) + ": a paper " + s.name + " of " + std::to_string(pixels) +
                       " pixels (image " + std::to_string(s.image) + ", margins " + std::to_string(s.before) +
                       " and " + std::to_string(s.after) + ") cannot be printed");
        return false;
    }
    // A band line holds 4 bytes a pixel, padded to 8 pixels, and its length is a 32-bit field.
    const int64_t lineBytes = (static_cast<int64_t>(m_nWidth) + 7) / 8 * 8 * 4;
    // The widest line that passes is 536870904 pixels, or 2147483616 bytes; one pixel more pads to
    // 536870912 and 2147483648 bytes. InitBandBuffer relies on this limit for its 32-bit
    // arithmetic.
    if (m_nWidth < 0 || lineBytes > INT32_MAX) {
        ReportJobError(std::string(caller) + ": a line of " + std::to_string(m_nWidth) +
                       " pixels cannot be handed to the library");
        return false;
    }
    return true;
}

// The width and height are the cropped ones that also size the band buffer. m_nImageCount goes to
// StartPage with the array, so the two must change together.
void CHTM2::Set_EPHR_IMAGE_INFO() {
    m_nImageCount = 1;
    m_pImageInfo = std::make_unique<tagEPHR_IMAGE_INFO[]>(1);
    tagEPHR_IMAGE_INFO& i = m_pImageInfo[0];
    i.resX = m_pPrn->printerResX;
    i.resY = m_pPrn->printerResY;
    i.width = m_nWidth;
    i.height = m_nHeight;
    i.kind = 2;
    i.codeCount = 1;
    i.codes = &g_DataChCode_CMYKSET_ALL;
    i.channelCount = 4;
}

void CHTM2::Set_EPHR_CONVERT_INFO() {
    m_nConvertCount = 1;
    m_pConvertInfo = std::make_unique<tagEPHR_CONVERT_INFO[]>(1);
    tagEPHR_CONVERT_INFO& c = m_pConvertInfo[0];
    c.index = 0;
    c.inkCount = 1;
    c.inks = &g_InkCode_INKSET_ALL;
    c.reserved0 = 4;
    c.reserved1 = 0;
    c.reserved2 = 0;
}

void CHTM2::SetupEPHR_BANDBMP_INFO() {
    m_BandBmp = {m_pBandBuffer, m_nLineBytes, 0};
}

// Makes a fresh, zeroed buffer for every page. A width of 1001 pixels is padded to 1008, which
// gives 4032 bytes a line and 258048 bytes for 64 lines.
void CHTM2::InitBandBuffer() {
    const int padded = (m_nWidth + 7) / 8 * 8;
    m_nLineBytes = 4 * padded;
    auto set = std::make_unique<HTM2BandSet>();
    set->count = (m_nColorMode == 5 || m_nColorMode == 6) ? 2 : 1;
    // With two records bmp[0] points at the second one, so the buffer below is attached through
    // bmp[0] and not through info[0].
    if (set->count == 2) {
        set->bmp[0] = &set->info[1];
        set->bmp[1] = &set->info[0];
    } else {
        set->bmp[0] = &set->info[0];
    }
    const std::size_t bytes = static_cast<std::size_t>(m_nLineBytes) * kBufferLines;
    set->buffer[0] = std::make_unique<uint8_t[]>(bytes == 0 ? 1 : bytes);  // value-initialised: zeroed
    *set->bmp[0] = {set->buffer[0].get(), m_nLineBytes, 0};
    m_nBandCount = set->count;
    // A borrowed pointer into the band set, valid only as long as m_pBandSet holds that set;
    // CloseJob clears both together.
    m_pBandBuffer = set->buffer[0].get();
    m_pBandSet = std::move(set);
}

// Cuts both rectangles at the page end. With bands of 64 lines, a page of 1000 lines and the band
// top at 960, the excess is 24: the band ends at 40 and the page rectangle at 1000.
void CHTM2::SetRect(tagEPHR_RECT& page, tagEPHR_RECT& band) {
    band = {0, 0, m_nWidth, m_nBandLines};
    page = {0, m_nBandTop, m_nWidth, m_nBandTop + m_nBandLines};
    const int excess = m_nBandTop + m_nBandLines - m_nHeight;
    if (excess > 0) {
        band.bottom -= excess;
        page.bottom -= excess;
    }
    m_Area[0] = {page, band};
    if (m_nColorMode == 5 || m_nColorMode == 6) m_Area[1] = m_Area[0];
}

// Hands the current band to the library, its height taken from what is left of the page and not
// from m_nLinesInBand. With 64-line bands, a page of 1000 lines ends in a band of 40 lines. A page
// of 1024 lines is complete after 16 bands, and the flush in ClosePage then passes an area of 0
// lines.
bool CHTM2::BandOutput() {
    m_pSpool->phaseTag = SPLTAG_DATA;
    int lines = m_nBandLines;
    if (m_nBandTop + lines > m_nHeight) lines = std::max(0, m_nHeight - m_nBandTop);
    m_Area[0].page = {0, m_nBandTop, m_nWidth, m_nBandTop + lines};
    m_Area[0].band = {0, 0, m_nWidth, lines};
    if (m_nColorMode == 5 || m_nColorMode == 6) m_Area[1] = m_Area[0];
    const EPHR_RESULT r = m_pLibrary->BandOut(1, m_pArea, m_nBandCount, m_pBandSet->bmp);
    // After an error the line count and band top stay as they are, so the next Print offers the
    // same band again before it stores its line.
    if (r != 0) {
        m_pPrn->Log(0, "CHTM2::Print: BandOut returns error: %s", strErrorID2String(r).c_str());
        return false;
    }
    m_nLinesInBand = 0;
    m_nBandTop += m_nBandLines;
    return true;
}

// Stores one line and returns true until the band is full, then puts the band out. While
// m_bFlushing is set, line is ignored and the band goes out as it is.
bool CHTM2::Print(unsigned char* line) {
    if (!m_pLibrary || !m_pSpool) return false;
    if (!m_pBandSet) {
        m_pPrn->Log(0, "CHTM2::Print: no page open");
        return false;
    }
    // The first call of a page, which may also be the flush, sends the page link and the opening
    // bytes. They have to leave before BandOutput lets the library produce page data.
    if (!m_pSpool->openPageSent) {
        m_pSpool->Write(SPLTAG_PAGE_LINK, {});
        m_pSpool->Write(SPLTAG_OPEN_PAGE, m_pSpool->openPageBytes);
        m_pSpool->openPageSent = true;
        m_pSpool->closePageSent = false;
    }
    if (!m_bFlushing) {
        if (!line) return false;
        // A band left full by a refused output goes out first, so that this line is kept.
        if (m_nLinesInBand >= m_nBandLines && !BandOutput()) return false;
        // The whole padded line is copied, so the caller's line must be that long: 4032 bytes for
        // 1001 pixels, not 4004.
        std::memcpy(m_pBandBuffer + static_cast<std::size_t>(m_nLinesInBand) * m_nLineBytes, line,
                    static_cast<std::size_t>(m_nLineBytes));
        ++m_nLinesInBand;
        if (m_nLinesInBand < m_nBandLines) return true;
    }
    return BandOutput();
}

// Puts out the last band, sends the remaining page data and only then ends the library page, so
// that the blocks reach the driver in page order. A failed flush does not stop the closing; it
// only makes the result false.
bool CHTM2::ClosePage() {
    if (!m_pLibrary || !m_pSpool) return false;
    bool ok = true;
    if (m_pBandSet) {
        m_bFlushing = true;
        ok = Print(nullptr);
        m_bFlushing = false;
    }
    if (!m_pSpool->pageData.empty()) {
        m_pSpool->Write(SPLTAG_DATA, m_pSpool->pageData);
        m_pSpool->pageData.clear();
        m_pSpool->pageData.shrink_to_fit();
    }
    m_bPageOpen = false;
    // Switched after the data is sent and before EndPage, whose output belongs to the closing
    // bytes.
    m_pSpool->phaseTag = SPLTAG_CLOSE_PAGE;
    const EPHR_RESULT r = m_pLibrary->EndPage(1);
    if (r != 0) m_pPrn->Log(0, "CHTM2::ClosePage: EndPage returns error: %s", strErrorID2String(r).c_str());
    if (!m_pSpool->closePageSent) {
        m_pSpool->Write(SPLTAG_CLOSE_PAGE, m_pSpool->closePageBytes);
        m_pSpool->closePageBytes.clear();
        m_pSpool->closePageSent = true;
        m_pSpool->openPageSent = false;
    }
    ++m_pSpool->pageCounter;
    // Print sends the opening bytes without clearing them. Without this reset the next page would
    // begin with those of this page as well.
    ResetSpool();
    m_bPageStarted = false;
    DestroyTempLayer();
    return r == 0 && ok;
}

// Empties the collected strings between pages. The job's opening bytes were sent by WriteJobBlocks
// before the first page, and openJobSent keeps its value, so they are not sent again.
void CHTM2::ResetSpool() {
    m_pSpool->openPageSent = false;
    m_pSpool->openJobBytes.clear();
    m_pSpool->openPageBytes.clear();
    m_pSpool->closePageBytes.clear();
    m_pSpool->closeJobBytes.clear();
    m_pSpool->pageData.clear();
}

// Ends the library job if one was opened, deletes the instance and frees the band set and spool
// context. A failed EndJob is filed as a job error, but the cleanup still runs to its end.
bool CHTM2::CloseJob() {
    if (!m_pLibrary || !m_pSpool) return false;
    m_pSpool->phaseTag = SPLTAG_CLOSE_JOB;
    // A job that never opened has no library job to end: its refusal at job open is the one
    // reason the user is given.
    const bool opened = m_bJobOpen;
    const EPHR_RESULT ended = opened ? m_pLibrary->EndJob() : 0;
    if (ended != 0) {
        const std::string message = "CHTM2::CloseJob: EndJob returns error: " + strErrorID2String(ended) +
                                    "; the end of the job may not have reached the printer";
        RefuseContoneJob(*m_pPrn, message);
    }
    m_bJobOpen = false;
    // An instance can exist without an open job, so the library is asked for it as well.
    const EPHR_RESULT r = opened || m_pLibrary->Instance() != 0 ? m_pLibrary->DeleteInstance() : 0;
    // Anything the library still emits must not reach the context freed below.
    m_pLibrary->DetachCallback();
    m_pBandSet.reset();
    m_pBandBuffer = nullptr;
    // With the context gone, a later OpenPage, Print, ClosePage or CloseJob on this object returns
    // false at its first test.
    m_pSpool.reset();
    return r == 0 && ended == 0;
}
