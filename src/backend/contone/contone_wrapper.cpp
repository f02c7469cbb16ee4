/*
 * Runs a print job through a contone plug-in: OpenJob describes the job to it, Print gathers image
 * lines into bands for it, and the bytes it produces go on to the host's write callback. The calls
 * go in the order OpenJob, OpenPage, Print for each line, ClosePage and CloseJob. The plug-in
 * hands its bytes back through a spool function, which files them in the shared ContoneSpoolState
 * by currentTag, so the tag has to be set before each call into the plug-in. Model classes change
 * the numbers and the moments of sending by overriding the Init, Set, Flush and Write steps.
 */
#include "backend/contone/contone_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "backend/contone/media/media_tables.h"
#include "backend/remote/epson_job_tag.h"
#include "backend/remote/media_size_id.h"
#include "backend/remote/stylus_pro.h"

namespace {

// Models whose plug-in takes bands of 64 lines; every other model takes 8.
bool TakesTallBands(int model) {
    // The result fixes m_bandHeight, and with it the size of the band buffer and the rectangles
    // SendBand passes. Model 3224 falls in the range of the default branch and gets 64 lines;
    // model 136 gets 8.
    switch (model) {
        case 144:
        case 145:
        case 149:
        case 167:
        case 187:
        case 188:
        case 189:
        case 194:
        case 195:
        case 196:
        case 197:
        case 3200:
        case 3202:
        case 3203:
        case 3205:
        case 3206:
        case 3208:
            return true;
        default:
            return model >= 3222 && model <= 3227;
    }
}

// Models that route the first page's job set-up themselves when their file set splits pages:
// the 11880 models, and below 1440 x 1440 dpi the 7900/9900 and 7890/9890 models (those with
// the driver job record but the 4900, 3206 and 3208).
bool RoutesPageSplit(int model, const OPENJOBSTRUCT& ojs, bool& clearSplit) {
    // Set first, so that each return below leaves the caller a defined value.
    clearSplit = false;
    if (model == 167 || model == 189) return true;
    // Model 149 leaves here: its row splits pages, but it sends no driver job record, so it keeps
    // the plain spool function with the split flag still on.
    if (!SendsDriverJobRecord(model) || model == 3206 || model == 3208) return false;
    // Both axes must be 1440; a job of 1440 x 720 still routes its set-up. OpenJob drops the
    // library's split flag before InitPluginJob copies it into the spool state.
    if (ojs.xResolution == 1440 && ojs.yResolution == 1440) {
        clearSplit = true;
        return false;
    }
    return true;
}

// A source not listed, 0 included, gets 7.
int PaperSourceCode(int mediaSource) {
    switch (mediaSource) {
        case 9:
            return 530;
        case 19:
            return 4;
        case 20:
            return 271;
        default:
            return 7;
    }
}

// The contone plug-ins take bands of 4-byte pixels in rows rounded up to 8 pixels.
int32_t RowBytes(int32_t pixels) {
    // The sum is made in 64 bits so that adding 7 cannot overflow, and a negative count gives 0.
    // Ten pixels round up to 16, which is 64 bytes.
    return static_cast<int32_t>((static_cast<int64_t>(std::max(pixels, 0)) + 7) / 8 * 32);
}

constexpr unsigned char kNozzleCheck[6] = {0x4E, 0x43, 0x02, 0x00, 0x00, 0x01};  // NC

}  // namespace

// Used twice: OpenJob passes the job tag on for these models alone, and RoutesPageSplit starts
// from the same list. A model added here changes both.
bool SendsDriverJobRecord(int model) {
    switch (model) {
        case 144:
        case 145:
        case 187:
        case 188:
        case 3200:
        case 3202:
        case 3203:
        case 3205:
        case 3206:
        case 3208:
            return true;
        default:
            return false;
    }
}

// A failure is not returned but kept in writeFailed, which stays set for the rest of the job;
// CloseJob copies it to m_writeFailed.
void ContoneSpoolState::Send(uint32_t tag, const void* bytes, size_t length) {
    if (write == nullptr) {
        writeFailed = true;
        return;
    }
    // An empty block still reaches the callback, as a null pointer with length 0, so the host sees
    // the tag even when there are no bytes.
    const void* data = length == 0 ? nullptr : bytes;
    if (write(writeContext, static_cast<int>(tag), data, static_cast<int>(length)) != 0) writeFailed = true;
}

// Sends the held-back set-up once, ahead of the first page's data: job opening, page link, page
// opening. A job with the plain spool function leaves at the first test, as its blocks are sent by
// the Flush methods.
void ContoneSpoolState::SendPendingSetup() {
    if (!routesSetup || openJobSent || pageCount > 0) return;
    Send(SPLTAG_OPEN_JOB, openJob);
    openJob.clear();
    openJobSent = true;
    Send(SPLTAG_PAGE_LINK, nullptr, 0);
    static const char kOpenPage[9] = {'O', 'P', 'E', 'N', 'P', 'A', 'G', 'E', '\0'};
    // The chart-mode marker is sent with its terminating zero, 9 bytes in all.
    if (chartMode)
        Send(SPLTAG_OPEN_PAGE, kOpenPage, sizeof kOpenPage);
    else
        Send(SPLTAG_OPEN_PAGE, nullptr, 0);
    // Keeps FlushOpenPage from sending a second opening for this page; ClosePage resets the flag
    // for the next one.
    openPageSent = true;
}

void ContoneSpoolState::SendPageData() {
    // A plug-in that sends no ESC p on the first page still gets its job set-up ahead of the
    // page data and the page closing.
    SendPendingSetup();
    if (pageData.length() == 0) return;
    Send(SPLTAG_DATA, pageData.data(), pageData.length());
    pageData.assign(nullptr, 0);
}

CECHO::CECHO(const std::string& pluginFolder, int modelId, int inkSet)
    : m_pluginFolder(pluginFolder), m_modelId(modelId) {
    m_lib = std::make_unique<CEpsonLib>(m_pluginFolder, modelId, inkSet, m_message, m_missing);
    m_bandHeight = TakesTallBands(modelId) ? 64 : 8;
    // With a file missing there is no loader and no media table, and OpenJob answers -1 for such
    // an object.
    if (m_missing) return;
    m_loader = std::make_unique<CWrenDLL>(m_lib->MainPath().c_str(), m_lib->UseBandOut2());
    m_media = CreateMediaTableFor(MediaTableUser::kJob, m_pluginFolder, modelId, "");
}

CECHO::~CECHO() {
    // A job never closed still holds the plug-in's job: end it there, but the host, which may
    // have gone on, gets none of its bytes.
    if (m_jobOpen && m_loader && m_spool) {
        // The spool functions have no case for this tag and drop what DestroyJob emits. The state
        // itself must still exist, because the plug-in holds its address as user data.
        m_spool->currentTag = 0;
        m_loader->DestroyJob(m_jobHandle);
    }
}

ByteString CECHO::CloseJobSequence() {
    return CSTYLUSPRO::CloseJobBlock();
}

// The close-job block with a form feed put in front of it.
ByteString CECHO::CancelSequence() {
    ByteString sequence = CloseJobSequence();
    sequence.insert(sequence.begin(), '\x0C');
    return sequence;
}

// The result points at the constant array, which lives as long as the program, so the caller has
// nothing to free.
tagRCMDSTRUCT CECHO::AddNozzleCheck() {
    return tagRCMDSTRUCT{kNozzleCheck, static_cast<int32_t>(sizeof kNozzleCheck)};
}

int CECHO::CnvSizeID(int hostSizeId) {
    const CQOR2EpsonMediaSizeID map(false);
    return map.CnvSizeID(hostSizeId);
}

namespace {

// Collects page data so that the host gets large blocks. A chunk that would take the buffer past
// the limit first sends what is there and then starts the buffer anew; one that fills it exactly
// is still appended. The sum is made in 64 bits so that it cannot wrap.
void AppendPageData(ContoneSpoolState& state, const char* bytes, uint32_t length) {
    if (length == 0) return;
    if (static_cast<uint64_t>(state.pageData.length()) + length > kContonePageDataLimit) {
        state.SendPageData();
        state.pageData.assign(bytes, length);
    } else {
        state.pageData.append(bytes, length);
    }
}

}  // namespace

// Called by the plug-in during InitJob, InitPage, BandOut and the closing calls. It answers 1 in
// every case, so a failed write does not stop the plug-in; it shows up in writeFailed.
int32_t CECHO::SpoolFunc(void* user, char* bytes, uint32_t length) {
    auto* state = static_cast<ContoneSpoolState*>(user);
    if (state == nullptr || bytes == nullptr || length == 0) return 1;
    switch (state->currentTag) {
        case SPLTAG_DATA:
            AppendPageData(*state, bytes, length);
            break;
        case SPLTAG_OPEN_JOB:
            state->openJob.append(bytes, length);
            break;
        case SPLTAG_OPEN_PAGE:
            state->openPage.append(bytes, length);
            break;
        case SPLTAG_CLOSE_PAGE:
            state->closePage.append(bytes, length);
            break;
        case SPLTAG_CLOSE_JOB:
            state->closeJob.append(bytes, length);
            break;
        default:
            break;
    }
    return 1;
}

// Like SpoolFunc, but on the first page it cuts the data stream at the first ESC p (0x1B 0x70):
// the bytes before it belong to the job set-up. With ESC p at offset 4 of a 10-byte chunk, bytes 0
// to 3 join openJob, the set-up is sent, and bytes 4 to 9 become page data.
int32_t CECHO::SpoolFuncSP11880(void* user, char* bytes, uint32_t length) {
    auto* state = static_cast<ContoneSpoolState*>(user);
    if (state == nullptr || bytes == nullptr || length == 0) return 1;
    switch (state->currentTag) {
        case SPLTAG_DATA: {
            uint32_t start = 0;
            // Once the set-up has gone or a page has been closed, chunks pass through unsearched,
            // so a later ESC p has no effect.
            if (!state->openJobSent && state->pageCount == 0) {
                // A match across two chunks is not looked for.
                for (uint32_t k = 0; k + 1 < length; ++k) {
                    if (static_cast<unsigned char>(bytes[k]) == 0x1B && bytes[k + 1] == 0x70) {
                        state->openJob.append(bytes, k);
                        state->SendPendingSetup();
                        // The ESC p itself stays with the page data.
                        start = k;
                        break;
                    }
                }
            }
            AppendPageData(*state, bytes + start, length - start);
            break;
        }
        case SPLTAG_OPEN_JOB:
            state->openJob.append(bytes, length);
            break;
        case SPLTAG_OPEN_PAGE:
            // The first page's opening goes with the job set-up; a later page's is its own.
            if (!state->openJobSent && state->pageCount == 0)
                state->openJob.append(bytes, length);
            else
                state->openPage.append(bytes, length);
            break;
        case SPLTAG_CLOSE_PAGE:
            state->closePage.append(bytes, length);
            break;
        case SPLTAG_CLOSE_JOB:
            state->closeJob.append(bytes, length);
            break;
        default:
            break;
    }
    return 1;
}

// Runs before the plug-in's job exists, so a refusal leaves nothing to undo. SetResolution stores
// 0 where the media table gives no resolution, and the text in m_refusal tells the caller which
// quality and media led to it.
int CECHO::CheckPrinterResolution(const tagPRTSTRUCT3_11& prt, const OPENJOBSTRUCT& ojs) {
    if (prt.printerXResolution > 0 && prt.printerYResolution > 0) return 0;
    m_refusal = "print quality " + std::to_string(ojs.quality) + " (Output/Prn/Specific/PrintQuality) of media " +
                std::to_string(ojs.mediaTypeId) + " gives printer model " + std::to_string(m_modelId) +
                " no printer resolution (" + std::to_string(prt.printerXResolution) + " x " +
                std::to_string(prt.printerYResolution) + " dpi); the model does not offer that quality";
    return kQualityRefused;
}

int CECHO::OpenJob(OPENJOBSTRUCT* ojs, EPSONJOBTAG* jobTag) {
    m_refusal.clear();
    // One object holds one job at a time; a second OpenJob before CloseJob is refused.
    if (ojs == nullptr || m_jobOpen) return -1;
    if (!m_loader || !m_loader->IsBound() || !m_media) return -1;

    tagPRTSTRUCT3_11 prt{};
    tagOPTION option{};
    tagJOBDATA_5 jobData{};
    m_chartMode = ojs->chartMode != 0;
    m_outputColorMode = ojs->outputColorMode;

    // Has to come first: it sets the reductions and positions used for the band sizes below, and
    // it fills the structures InitPluginJob passes on.
    DescribeJob(prt, jobData, ojs);
    if (const int refused = CheckPrinterResolution(prt, *ojs); refused != 0) return refused;

    ContoneSpoolFn spool = &SpoolFunc;
    if (m_lib->PageSplit()) {
        bool clearSplit = false;
        if (RoutesPageSplit(m_modelId, *ojs, clearSplit)) spool = PageSplitSpoolFunc();
        if (clearSplit) m_lib->ClearPageSplit();
    }

    const int32_t r =
        InitPluginJob(prt, option, ojs, spool, SendsDriverJobRecord(m_modelId) ? jobTag : nullptr);
    // m_jobOpen is still false here, so the page calls and CloseJob refuse to run and OpenJob may
    // be tried again.
    if (r < 0) return NegatedFailure(r);

    m_sourceWidth = std::max(ojs->imageWidth, 0);
    m_bandWidth = m_sourceWidth / m_horizontalReduction;
    m_pageHeight = std::max(ojs->imageHeight, 0) / m_verticalReduction;
    if (m_topPosition > 0) m_pageHeight += m_topPosition;
    m_jobOpen = true;
    m_lineBytes = RowBytes(m_bandWidth);
    // The left offset widens each row. An image 1440 pixels wide with an offset of 10 gives a band
    // of 1450 pixels, so m_lineBytes is 5760 and the stride 5824.
    if (m_leftPosition > 0) {
        m_bandWidth += m_leftPosition;
        m_bandStride = RowBytes(m_bandWidth);
    } else {
        m_bandStride = m_lineBytes;
    }
    m_band.assign(static_cast<size_t>(m_bandHeight) * static_cast<size_t>(m_bandStride), 0);

    // The wrapper's own close-job and cancel blocks go to the host now, before any page; what the
    // plug-in emits at its own closing follows from CloseJob.
    FlushOpenJob();
    WriteCloseJob();
    WriteExitCode();
    return 0;
}

void CECHO::DescribeJob(tagPRTSTRUCT3_11& prt, tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    InitOpenJobStruct(jobData, ojs);
    InitPrtStruc(prt, ojs);
    // Only the address is stored, so the caller must keep prt and jobData alive together.
    prt.jobData = &jobData;
    prt.mediaOption = InitMediaOpt(ojs);
    if (m_chartMode) return;
    // These arrays are not NUL-terminated, so their full sizes (32, 40 and 10) are passed as
    // lengths. In chart mode the fields stay as InitOpenJobStruct left them.
    jobData.platform = ojs->platform;
    jobData.platformLength = sizeof ojs->platform;
    jobData.vendor = ojs->vendor;
    jobData.vendorLength = sizeof ojs->vendor;
    jobData.osVersion = ojs->osVersion;
    jobData.osVersionLength = sizeof ojs->osVersion;
}

int32_t CECHO::InitPluginJob(tagPRTSTRUCT3_11& prt, tagOPTION& option, OPENJOBSTRUCT* ojs,
                             ContoneSpoolFn spool, const EPSONJOBTAG* jobRecord) {
    auto spoolState = std::make_unique<ContoneSpoolState>();
    spoolState->writeContext = ojs->writePrnContext;
    spoolState->write = ojs->writePrnData;
    // Set before InitJob, so that bytes the plug-in emits while opening are collected in openJob.
    spoolState->currentTag = SPLTAG_OPEN_JOB;
    spoolState->pageSplit = m_lib->PageSplit();
    spoolState->chartMode = m_chartMode;
    spoolState->routesSetup = spool == &SpoolFuncSP11880;

    m_lib->InitWrenOpt(option, spoolState.get());
    option.spool = spool;

    // Added before InitJob runs, which puts the record ahead of the plug-in's own opening bytes.
    if (jobRecord != nullptr) spoolState->openJob += EpsonJobTagBytes(*jobRecord);

    const int32_t r = m_loader->InitJob(&m_jobHandle, &prt, &option);
    if (r < 0) {
        m_jobHandle = nullptr;
        return r;
    }
    // Moving the pointer leaves the object at the same address, which the plug-in already has as
    // its user data. On failure the state is destroyed with the local pointer instead.
    m_spool = std::move(spoolState);
    m_writeFailed = false;
    return r;
}

// The name fields point into the strings of ojs, and the lengths leave out the terminator, so ojs
// must outlive the use of jobData.
void CECHO::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    jobData.version = 2;
    jobData.userName = ojs->userName.data();
    jobData.userNameLength = static_cast<int32_t>(ojs->userName.size());
    jobData.jobName = ojs->jobName.data();
    jobData.jobNameLength = static_cast<int32_t>(ojs->jobName.size());
}

void CECHO::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    m_mediaTypeId = ojs->mediaTypeId;
    // A quality outside 0 to 2 falls back to 0.
    m_quality = (ojs->quality >= 0 && ojs->quality <= 2) ? ojs->quality : 0;
    prt.version = 10;
    prt.inputColor = 4;
    prt.familyCode = 9;
    prt.familyCode2 = 9;

    // These models' print modes are entry positions: a media with at most two printer
    // resolutions has no third mode, so the qualities move down by one.
    if ((m_modelId == 136 || m_modelId == 192) && m_media) {
        const EPSONVALIDPRINTMODESSTRUCT* record = m_media->FindRecord(m_mediaTypeId);
        if (record == nullptr || record->prnResX.size() <= 2) {
            if (m_quality == 1)
                m_quality = 0;
            else if (m_quality == 2)
                m_quality = 1;
        }
    }
    // Drops the top bit for the table lookups that follow: 0x80000005 becomes 5. The plug-in is
    // given the id unmasked.
    m_mediaTypeId &= 0x7FFFFFFF;

    // The order matters: margins and paper size read the resolution stored in prt, and the print
    // area is worked out from the paper size.
    SetResolution(prt, ojs);
    SetMargin(prt, ojs);
    SetPaperSize(prt, ojs);
    SetPrintArea(prt, ojs);

    prt.mediaTypeId = ojs->mediaTypeId;
    if (m_media) {
        prt.bitsPerColor = m_media->GetBitsPerColor(m_modelId, m_mediaTypeId, m_quality);
        prt.microWeave = static_cast<uint32_t>(m_media->uiMicroWeave(m_modelId, m_mediaTypeId, m_quality));
    }
    m_printDirection = ojs->printDirection;
    // Comes after the table value is assigned, which would otherwise overwrite the bit.
    if (m_printDirection == 0) prt.microWeave |= 4;

    prt.flags = ojs->noMargin != 0 ? 0x80010010u : 0x80000000u;
    prt.reserved80 = 0;
    prt.paperSource = PaperSourceCode(ojs->mediaSource);
    prt.paperSizeId = CnvSizeID(ojs->paperSizeId);
    prt.allOnes = 0xFFFF;

    m_leftPosition = ojs->imageLeft;
    m_topPosition = ojs->imageTop;
}

// A job finer than the printer is thinned by a whole factor: 1440 dpi for a 720 dpi mode gives a
// reduction of 2 and 720 in prt. The factor is at least 1, so OpenJob can divide by it.
void CECHO::SetResolution(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int x = m_media ? m_media->GetPrnResX(m_modelId, m_mediaTypeId, m_quality) : 0;
    const int y = m_media ? m_media->GetPrnResY(m_modelId, m_mediaTypeId, m_quality) : 0;
    m_horizontalReduction = (x > 0 && x < ojs->xResolution) ? ojs->xResolution / x : 1;
    m_verticalReduction = (y > 0 && y < ojs->yResolution) ? ojs->yResolution / y : 1;
    prt.xResolution = ojs->xResolution / m_horizontalReduction;
    prt.yResolution = ojs->yResolution / m_verticalReduction;
    prt.printerXResolution = x;
    prt.printerYResolution = y;
}

void CECHO::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    // 42 dots at 360 dpi and 84 at 720 dpi are the same length, about 3 mm. Borderless jobs use it
    // as the extension beyond the paper instead of as a margin.
    const int32_t m = prt.xResolution == 360 ? 42 : 84;
    if (ojs->noMargin != 0) {
        prt.leftMargin = 0;
        prt.topMargin = 0;
        prt.borderlessExtension = m;
    } else if (m_modelId == 136 || m_modelId == 192) {
        prt.leftMargin = 0;
        prt.topMargin = 0;
        prt.borderlessExtension = 0;
    } else {
        prt.leftMargin = m;
        prt.topMargin = m;
        prt.borderlessExtension = 0;
    }
}

void CECHO::SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    if (ojs->mediaSource == 9) {
        // The roll width is rounded up to a multiple of 8 (2201 becomes 2208); the height is taken
        // as it is.
        prt.paperWidth = (ojs->marginLeft + ojs->imageWidth + ojs->marginRight + 7) / 8 * 8;
        prt.paperHeight = ojs->imageHeight + ojs->marginTop + ojs->marginBottom;
    } else {
        // Tenths of a millimetre over 254 are inches: 2100 at 720 dpi gives 5952 after truncation.
        prt.paperWidth = static_cast<int32_t>(std::trunc(ojs->paperWidth / 254.0 * prt.xResolution));
        prt.paperHeight = static_cast<int32_t>(std::trunc(ojs->paperHeight / 254.0 * prt.yResolution));
    }
}

void CECHO::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    if (ojs->noMargin != 0) {
        prt.printAreaWidth = prt.paperWidth;
        prt.printAreaHeight = prt.paperHeight;
        // The image area is 6 mm wider and 8 mm higher than the paper. At 720 dpi a width of 2100
        // gives 6122, rounded up to 6128.
        const auto width = static_cast<int32_t>(std::trunc((ojs->paperWidth + 60.0) / 254 * prt.xResolution));
        prt.imageAreaWidth = (width + 7) / 8 * 8;
        prt.imageAreaHeight =
            static_cast<int32_t>(std::trunc((ojs->paperHeight + 80.0) / 254 * prt.yResolution + 0.5));
    } else {
        // Twice the margin length SetMargin uses, taken off both dimensions; the vertical
        // resolution decides for the width too.
        const int32_t d = prt.yResolution == 360 ? 84 : 168;
        prt.printAreaWidth = prt.imageAreaWidth = prt.paperWidth - d;
        prt.printAreaHeight = prt.imageAreaHeight = prt.paperHeight - d;
    }
}

tagMEDIAOPT* CECHO::InitMediaOpt(OPENJOBSTRUCT*) {
    return nullptr;
}

// Adds bits to prt.flags, so the flags must have been assigned before. The cut command is a
// member, so the pointer stays good after the return.
void CECHO::InitCutCommand(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    prt.cutCommand = nullptr;
    if (ojs->mediaSource != 9) return;
    if (ojs->noMargin != 0) {
        m_cutCommand = tagCUTCOMMAND{1, 2, 0, 0};
        prt.cutCommand = &m_cutCommand;
    }
    if (ojs->cuttingMode == 2)
        prt.flags |= 0x40;
    else if (ojs->cuttingMode != 0)
        prt.flags |= 0x20;
}

// Copies the areas out of prt, so it has to follow SetPrintArea.
void CECHO::InitTrimInfo(tagPRTSTRUCT3_11& prt, bool noTrim) {
    if (noTrim) {
        prt.trimInfo = nullptr;
        return;
    }
    m_trimInfo = tagTRIMINFO{};
    m_trimInfo.version = 1;
    m_trimInfo.printAreaWidth = prt.printAreaWidth;
    m_trimInfo.printAreaHeight = prt.printAreaHeight;
    m_trimInfo.imageAreaWidth = prt.imageAreaWidth;
    m_trimInfo.imageAreaHeight = prt.imageAreaHeight;
    prt.trimInfo = &m_trimInfo;
}

int CECHO::OpenPage() {
    if (!m_jobOpen) return -42;
    m_linesInBand = 0;
    m_bandTop = 0;
    m_spool->currentTag = SPLTAG_OPEN_PAGE;
    m_spool->closePageSent = false;

    tagHTSTRUCT3 page{};
    page.version = 3;
    page.colorType = 4;
    page.halftoneMode = m_media->GetHalftoneMode(m_modelId, m_mediaTypeId, m_quality, m_printDirection);
    page.halftoneVersion = (m_modelId == 136 || m_modelId == 192) ? 180 : 220;
    const int32_t r = m_loader->InitPage(m_jobHandle, &page);
    if (r == 0) {
        // Set before the blank lines are printed, because Print ignores lines while no page is
        // open.
        m_pageOpen = true;
        m_scratch = tagOSDEP3{};
        // The top position counts lines of the job's resolution, like the image: the blank lines
        // above the image go through the vertical reduction as image lines do, thinned and
        // counted, so that the image starts where the ticket puts it.
        if (m_topPosition > 0) {
            const std::vector<unsigned char> blank(static_cast<size_t>(m_sourceWidth) * 4, 0);
            for (int32_t i = 0; i < m_topPosition; ++i) Print(const_cast<unsigned char*>(blank.data()));
        }
    }
    m_spool->currentTag = SPLTAG_DATA;
    return r;
}

int CECHO::Print(unsigned char* line) {
    // Without an open page the plug-in has no page to take a band into.
    if (!m_pageOpen) return 0;
    return PrintLine(line, true);
}

int CECHO::PrintLine(unsigned char* line, bool flushOpenPage) {
    if (flushOpenPage) FlushOpenPage();
    if (!m_flushing) {
        if (m_verticalReduction != 1) {
            const int32_t n = m_inputLine++;
            if (n % m_verticalReduction != 0) return 0;
        }
        // Lines below the page's last line have no place on it.
        if (line == nullptr || m_bandTop + m_linesInBand >= m_pageHeight) return 0;
        StoreLine(line);
        if (m_linesInBand < m_bandHeight) return 0;
    }
    return SendBand();
}

void CECHO::StoreLine(const unsigned char* line) {
    uint8_t* row = m_band.data() + static_cast<size_t>(m_linesInBand) * static_cast<size_t>(m_bandStride);
    if (m_horizontalReduction == 1) {
        const size_t offset = static_cast<size_t>(std::max(m_leftPosition, 0)) * 4;
        std::memcpy(row + offset, line, static_cast<size_t>(m_sourceWidth) * 4);
    } else {
        uint8_t* out = row;
        // Takes the last pixel of each group. A width of 5 with a reduction of 2 copies pixels 1
        // and 3, which matches the band width of 5 / 2 = 2.
        for (int32_t i = m_horizontalReduction - 1; i < m_sourceWidth; i += m_horizontalReduction) {
            std::memcpy(out, line + static_cast<size_t>(i) * 4, 4);
            out += 4;
        }
    }
    ++m_linesInBand;
}

int CECHO::SendBand() {
    m_spool->currentTag = SPLTAG_DATA;
    tagRECT band{0, 0, m_bandWidth, m_bandHeight};
    tagRECT page{0, m_bandTop, m_bandWidth, m_bandTop + m_bandHeight};
    // Clips the last band to the page. With 64-line bands and 100 lines, the second band covers 64
    // to 128; the excess of 28 leaves page.bottom at 100 and band.bottom at 36.
    if (page.bottom > m_pageHeight) {
        const int32_t excess = page.bottom - m_pageHeight;
        page.bottom = std::max(m_pageHeight, page.top);
        band.bottom = std::max(band.bottom - excess, 0);
    }
    tagBANDBMP bitmap{m_bandStride, m_band.data()};
    const int32_t r = m_loader->BandOut(m_jobHandle, &band, &bitmap, nullptr, &page, &m_scratch);
    // Cleared so that a short band does not carry lines of the one before.
    std::fill(m_band.begin(), m_band.end(), 0);
    m_linesInBand = 0;
    m_bandTop += m_bandHeight;
    return r;
}

int CECHO::ClosePage() {
    if (!m_pageOpen) return -42;
    m_flushing = true;
    // While m_flushing is set, the null line is not read and the band goes out however full it is.
    // This also sends the page opening for a page that had no lines.
    const int lastBand = Print(nullptr);
    m_flushing = false;
    m_spool->SendPageData();

    m_pageOpen = false;
    m_spool->currentTag = SPLTAG_CLOSE_PAGE;
    tagTPINFOSTRUCT info{};
    info.version = 1;
    const int32_t r = m_loader->TerminatePageEx(m_jobHandle, &info);
    if (!m_spool->closePageSent) {
        m_spool->Send(SPLTAG_CLOSE_PAGE, m_spool->closePage);
        m_spool->closePage.clear();
        m_spool->closePageSent = true;
    }
    // Stops the set-up routing for later pages.
    ++m_spool->pageCount;
    m_spool->openPageSent = false;
    m_spool->openJob.clear();
    m_spool->openPage.clear();
    m_spool->closePage.clear();
    m_spool->closeJob.clear();
    m_spool->pageData.free();
    // A last band the plug-in refused is a failed page too.
    return r != 0 ? r : lastBand;
}

int CECHO::CloseJob() {
    if (!m_jobOpen) return -42;
    // Assigning a new vector gives the memory back, which clear() would not.
    m_band = std::vector<uint8_t>();
    m_band2 = std::vector<uint8_t>();
    // Whatever DestroyJob emits is collected in closeJob, which is why FlushCloseJob comes after
    // it.
    m_spool->currentTag = SPLTAG_CLOSE_JOB;
    m_jobOpen = false;
    m_pageOpen = false;  // a page left open has no bands any more
    const int32_t r = m_loader->DestroyJob(m_jobHandle);
    m_jobHandle = nullptr;
    FlushCloseJob();
    // Must be read before the state is released in the next step.
    m_writeFailed = m_spool->writeFailed;
    m_spool.reset();
    return r;
}

void CECHO::FlushOpenJob() {
    if (m_spool->openJobSent) return;
    m_spool->Send(SPLTAG_OPEN_JOB, m_spool->openJob);
    m_spool->openJob.clear();
    m_spool->openJobSent = true;
}

// Reached with each printed line, but it sends once per page. An empty opening is sent too, so the
// host still gets the tag.
void CECHO::FlushOpenPage() {
    if (m_spool->openPageSent) return;
    m_spool->Send(SPLTAG_OPEN_PAGE, m_spool->openPage);
    if (m_spool->pageSplit) m_spool->openPage.clear();
    m_spool->openPageSent = true;
    m_spool->closePageSent = false;
}

void CECHO::FlushCloseJob() {
    m_spool->Send(SPLTAG_CLOSE_JOB, m_spool->closeJob);
    m_spool->closeJob.clear();
}

void CECHO::WriteExitCode() {
    m_spool->Send(SPLTAG_CANCEL, CancelSequence());
}

void CECHO::WriteCloseJob() {
    m_spool->Send(SPLTAG_CLOSE_JOB, CloseJobSequence());
}
