// The contone driver wrapper CECHO: runs one vendor contone driver plug-in for one job. At job
// open it describes the job and the page geometry to the plug-in in a print structure; during a
// page it collects the converted contone lines (4 bytes per pixel) into bands of 64 or 8 lines
// and hands each full band to the plug-in; every byte the plug-in emits comes back through the
// spool callback and leaves as a host block of the phase it belongs to.
//
// Model classes override the virtual operations; what they leave alone is the behaviour here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/contone_plugin_abi.h"
#include "abi/plugin_abi.h"
#include "backend/contone/contone_loader.h"
#include "backend/contone/contone_open_job.h"
#include "backend/contone/contone_plugin_files.h"
#include "backend/contone/media/media_type2.h"
#include "backend/remote/remote_bytes.h"
#include "foundation/raw_buffer.h"

struct EPSONJOBTAG;

// The Stylus Pro 7900/9900, 7890/9890 and 4900 models, whose open-job block leads with the
// driver job record.
bool SendsDriverJobRecord(int model);

// Largest page-data block the wrapper collects before it writes to the host.
inline constexpr uint32_t kContonePageDataLimit = 1048576;

// Where the plug-in's bytes go while it runs, and what has been sent. Owned by the wrapper from
// OpenJob to CloseJob; the plug-in holds it as its spool user data.
struct ContoneSpoolState {
    void* writeContext = nullptr;
    PFN_WRITEPRNDATA write = nullptr;
    uint32_t currentTag = SPLTAG_OPEN_JOB;
    ByteString openJob;
    ByteString openPage;
    ByteString closePage;
    ByteString closeJob;
    int32_t pageCount = 0;
    bool openJobSent = false;
    bool openPageSent = false;
    bool closePageSent = false;
    RawBuffer pageData;
    bool pageSplit = false;
    bool chartMode = false;
    // Set when the host refused a block (its write callback answered non-zero).
    bool writeFailed = false;
    // The first page's job set-up goes out at the plug-in's first ESC p (page-split routing).
    bool routesSetup = false;

    // One block to the host; null bytes and length 0 for an empty one.
    void Send(uint32_t tag, const void* bytes, size_t length);
    void Send(uint32_t tag, const ByteString& bytes) { Send(tag, bytes.data(), bytes.size()); }
    // The page-data buffer as one block, when it holds bytes; then empty. Under page-split
    // routing the pending job set-up goes first, so no page data leaves ahead of it.
    void SendPageData();
    // Under page-split routing, before the first page closes: the collected open-job bytes, the
    // page link and the first page opening, once.
    void SendPendingSetup();
};

class CECHO {
public:
    // Builds the file set; when no file is missing, the loader and the model's media table. The
    // creator checks Missing() and Message() before it uses the object.
    CECHO(const std::string& pluginFolder, int modelId, int inkSet);
    // Ends a job that was not closed with the plug-in, without a block to the host.
    virtual ~CECHO();
    CECHO(const CECHO&) = delete;
    CECHO& operator=(const CECHO&) = delete;

    bool Missing() const { return m_missing; }
    const std::string& Message() const { return m_message; }
    // Why the last OpenJob refused the job before the plug-in saw it (empty otherwise).
    const std::string& Refusal() const { return m_refusal; }
    // OpenJob's answer for a print quality that gives the media no printer resolution.
    static constexpr int kQualityRefused = -4;
    // A negative plug-in result as the positive failure OpenJob answers; the lowest int, which
    // has no positive counterpart, answers the highest.
    static constexpr int NegatedFailure(int32_t r) { return r == INT32_MIN ? INT32_MAX : -r; }

    // 0; -1 when there is no usable plug-in (files missing, the bundle not loadable or not
    // bound, no media table); kQualityRefused; or the plug-in's negative InitJob result negated
    // (NegatedFailure).
    // jobTag is the driver job record, or null.
    virtual int OpenJob(OPENJOBSTRUCT* ojs, EPSONJOBTAG* jobTag);
    // The plug-in's InitPage result, or -42 when no job is open.
    virtual int OpenPage();
    // 0, or the failure of the band call when the line completed a band. The line holds
    // source-width pixels of 4 bytes; lines that come while no page is open, or below the page's
    // last line, are dropped.
    virtual int Print(unsigned char* line);
    virtual void FlushOpenJob();
    virtual void FlushOpenPage();
    virtual void FlushCloseJob();
    virtual void WriteExitCode();
    virtual void WriteCloseJob();
    virtual void SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs);
    virtual void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs);
    virtual void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs);
    virtual void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs);
    virtual void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs);
    // The media option record (owned by the wrapper), or null.
    virtual tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs);

    // The plug-in's TerminatePageEx result, or -42 when no page is open; when that is 0, a
    // failure of the page's last band.
    int ClosePage();
    // The plug-in's DestroyJob result, or -42 when no job is open.
    int CloseJob();

    void SetResolution(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs);
    void InitCutCommand(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs);
    void InitTrimInfo(tagPRTSTRUCT3_11& prt, bool noTrim);
    // The automatic nozzle-check command {bytes, 6}; the bytes are static.
    static tagRCMDSTRUCT AddNozzleCheck();
    // The printer's paper-size ID of a host paper-size ID (256 when the contone map lacks it).
    static int CnvSizeID(int hostSizeId);

    // The spool callback given to the plug-in (user data: the ContoneSpoolState); always 1.
    static int32_t SpoolFunc(void* state, char* bytes, uint32_t length);
    // The spool callback of page-split routing: the first page's job set-up is sent when the
    // first ESC p of its page data arrives; always 1.
    static int32_t SpoolFuncSP11880(void* state, char* bytes, uint32_t length);

    // The fixed blocks: close-job sequence (34 bytes) and cancel sequence (35 bytes).
    static ByteString CloseJobSequence();
    static ByteString CancelSequence();

    bool JobOpen() const { return m_jobOpen; }
    bool PageOpen() const { return m_pageOpen; }
    int BandHeight() const { return m_bandHeight; }
    int PageHeight() const { return m_pageHeight; }
    int BandWidth() const { return m_bandWidth; }
    int HorizontalReduction() const { return m_horizontalReduction; }
    int VerticalReduction() const { return m_verticalReduction; }
    // True once the host refused a block of this job.
    bool WriteFailed() const { return m_writeFailed || (m_spool && m_spool->writeFailed); }
    const ContoneSpoolState* SpoolState() const { return m_spool.get(); }

protected:
    // What the model classes' print structures differ in (the steps are shared, below).
    struct ModelPrtValues {
        uint16_t version = 8;
        int32_t inputColor = 4;
        int32_t familyCode = 9;
        uint32_t microWeaveBits = 0;
        uint32_t flagsNoMarginClear = 0;
        uint32_t flagsNoMarginSet = 0;
        bool trimWhenNoMargin = false;  // the base trim record when NM is set, else none
        bool baseCut = false;           // the base cut record, else none
        bool clearMediaTopBit = false;  // the media type the tables are asked with
        int32_t paperSource = 7;
    };
    // The model classes' print-structure steps: media type and quality (unchecked), the
    // structure's codes, the base resolution step, margins, paper size, print area, bits per
    // colour, microweave, flags, trim and cut records, paper source and size, position.
    void InitModelPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs, const ModelPrtValues& values);
    // The model classes' page opening with their page record; stopOnError: an InitPage error
    // returns at once, with no blank lines fed and the tag left at the page opening.
    int OpenModelPage(tagHTSTRUCT3 page, bool clearClosePageSent, bool stopOnError);
    // The job's records for the plug-in: the job data (with the host's platform, vendor and OS
    // version unless in chart mode), the print structure pointing at it, and the media options.
    void DescribeJob(tagPRTSTRUCT3_11& prt, tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs);
    // The plug-in's InitJob with a new spool state whose bytes go through `spool`, the driver
    // job record (when given) in front of the open-job bytes. The state goes with the plug-in's
    // job: a job that does not open keeps none of it. The InitJob result.
    int32_t InitPluginJob(tagPRTSTRUCT3_11& prt, tagOPTION& option, OPENJOBSTRUCT* ojs, ContoneSpoolFn spool,
                          const EPSONJOBTAG* jobRecord);
    // Print's steps after the page check; flushOpenPage: send the page opening first. The
    // SendBand result when the line completed a band (or flushes), else 0.
    int PrintLine(unsigned char* line, bool flushOpenPage);
    // Bytes of one converted line as Print reads it (the blank lines above the image are this
    // long): 4 bytes per source pixel in the base.
    virtual size_t InputLineBytes() const { return static_cast<size_t>(m_sourceWidth) * 4; }
    // Stores one line as the band's next line (the line is page line band top + lines in band).
    virtual void StoreLine(const unsigned char* line);
    // Hands the band to the plug-in, then empties it and moves band top down by the band height;
    // the BandOut result (a refused band is not sent again).
    virtual int SendBand();
    // kQualityRefused, with the reason kept for Refusal(), when the print structure has no
    // printer resolution either way; else 0.
    int CheckPrinterResolution(const tagPRTSTRUCT3_11& prt, const OPENJOBSTRUCT& ojs);

    // The callback for a file set with the page-split flag (the model classes route the job
    // set-up of the first page themselves); the base routes as without the flag.
    virtual ContoneSpoolFn PageSplitSpoolFunc() const { return &SpoolFunc; }

    bool m_missing = false;
    std::string m_message;
    std::string m_refusal;
    std::unique_ptr<CEpsonLib> m_lib;
    std::unique_ptr<CWrenDLL> m_loader;
    std::unique_ptr<CEpsonMediaType2> m_media;
    std::string m_pluginFolder;
    std::unique_ptr<ContoneSpoolState> m_spool;
    void* m_jobHandle = nullptr;
    bool m_jobOpen = false;
    bool m_pageOpen = false;
    int32_t m_mediaTypeId = 0;  // top bit cleared
    int32_t m_quality = 0;      // 0, 1 or 2
    int32_t m_sourceWidth = 0;
    int32_t m_bandWidth = 0;
    int32_t m_pageHeight = 0;
    std::vector<uint8_t> m_band;
    std::vector<uint8_t> m_band2;  // model classes only
    int32_t m_lineBytes = 0;
    int32_t m_bandStride = 0;
    int32_t m_bandStride2 = 0;
    int32_t m_bandTop = 0;
    int32_t m_inputLine = 0;  // vertical reduction; runs on across pages
    bool m_flushing = false;
    tagOSDEP3 m_scratch{};
    int32_t m_horizontalReduction = 1;
    int32_t m_verticalReduction = 1;
    int32_t m_leftPosition = 0;
    int32_t m_topPosition = 0;
    int32_t m_modelId = 0;
    int32_t m_printDirection = 0;
    tagCUTCOMMAND m_cutCommand{};
    tagTRIMINFO m_trimInfo{};
    bool m_chartMode = false;
    int32_t m_printerXResolution = 0;
    int32_t m_printerYResolution = 0;
    int32_t m_outputColorMode = 4;
    std::unique_ptr<tagMEDIAOPT> m_mediaOption;
    int32_t m_bandHeight = 8;
    int32_t m_linesInBand = 0;
    bool m_writeFailed = false;  // kept from a closed job's spool state
};
