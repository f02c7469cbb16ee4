// The job driver: one object per job. It holds every setting read from the job
// ticket, the image geometry, the halftoner, the back-end's hooks and state and
// the host's write callback. Back-ends and halftone routines receive a
// CVodraPrn* and read their settings from its public fields.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "job/line_scaler.h"

struct MTICKET_ACCESS;  // host ticket table (foundation/ticket_access.h)
class CLogger;          // the plug-in context's logger (foundation/logger.h)
class CHalftone;        // per-job halftoner (halftone/core/halftone.h)
class CReadVCC;         // visual-correction reader (job/visual_correction.h)
class CVodraPrn;

// Deletes the halftoner with the code of the layer that made it: the driver holds a
// halftoner without knowing its type. Any deleter that can destroy a CHalftone converts to
// it where the type is complete (a std::unique_ptr<CHalftone> moves straight in).
struct HalftoneDeleter {
    void (*destroy)(CHalftone*) = nullptr;

    HalftoneDeleter() = default;
    template <class D>
    requires(!std::is_same_v<D, HalftoneDeleter>) HalftoneDeleter(D)
        : destroy([](CHalftone* p) {
              D()
              (p);
          }) {}
    void operator()(CHalftone* p) const {
        if (destroy) destroy(p);
    }
};
using HalftonePtr = std::unique_ptr<CHalftone, HalftoneDeleter>;

// Back-end hook: open page, print one halftoned line, close page, close job.
using PrnHook = int (*)(CVodraPrn*);

// The host's write callback: (write context, tag, bytes, length).
using WritePrnDataFn = int (*)(void* writePrnContext, int tag, const void* data, int length);

class IVodraPrn {
public:
    virtual ~IVodraPrn() = default;
};

class CVodraPrnBase : public IVodraPrn {
public:
    // Ticket scopes.
    static constexpr int kScopeSystem = 0;  // handle 0
    static constexpr int kScopeJob = 3;     // handle jobHandle
    static constexpr int kScopeInfo = 5;    // handle modelID

    CVodraPrnBase(MTICKET_ACCESS* ticket, int jobHandle, CLogger* logger);
    ~CVodraPrnBase() override;
    CVodraPrnBase(const CVodraPrnBase&) = delete;
    CVodraPrnBase& operator=(const CVodraPrnBase&) = delete;

    // Fills the printer-calibration table (256^3 x 3 bytes) from the calibration
    // data of the linearization file at path. 0 when the table was built.
    virtual int ReadMCCFile(uint8_t* table, std::string path) = 0;

    // ---- ticket reading (ticket_reading.cpp, job_options.cpp, halftone_settings.cpp)
    int ReadInfoFromTicket();
    void GetPluginFolder();
    // ---- private settings file (private_settings.cpp)
    void ReadPrivateIni(std::string path);
    // ---- image geometry (image_geometry.cpp)
    void InitImagePos();
    void AdjustImageHeight();
    void SetupScaling();
    void AdjustImageSize();
    int GetOptionDefault(int optionID);
    // ---- separations (separations.cpp)
    void GetSeparations();
    // ---- halftone, chart and custom-dialog settings (halftone_settings.cpp)
    bool ReadHalftoneInfo();
    void ReadChartInfo();
    int ReadCustomIntKey(const char* key, int defaultValue);
    void ReadCustomGUI();

    // ---- small helpers shared by the driver's own files (vodra_prn.cpp)
    // Logs through `logger` when there is one.
    void Log(unsigned code, const char* format, ...) const __attribute__((format(printf, 3, 4)));

    // Replaces the output planes by `bytes` zeroed bytes (at least one) and points pPlanes at them;
    // false, with no planes, when the memory is not there.
    bool AllocatePlanes(size_t bytes);
    // Frees the output planes and clears pPlanes.
    void ReleasePlanes();
    // Scalar ticket access at an element index (-1 = scalar). False without a
    // ticket or when the host reports the key absent; the value is then untouched
    // (strings are emptied).
    bool ReadInt(int scope, int handle, const char* key, int& value, int index = -1) const;
    bool ReadUInt(int scope, int handle, const char* key, uint32_t& value, int index = -1) const;
    bool ReadDouble(int scope, int handle, const char* key, double& value, int index = -1) const;
    bool ReadString(int scope, int handle, const char* key, std::string& value, int index = -1) const;
    bool WriteInt(int scope, int handle, const char* key, int value, int index = -1) const;
    bool WriteString(int scope, int handle, const char* key, const std::string& value, int index = -1) const;
    // Job-ticket shorthands (scope 3, jobHandle).
    bool ReadJobInt(const char* key, int& value) const { return ReadInt(kScopeJob, jobHandle, key, value); }
    bool ReadJobDouble(const char* key, double& value) const {
        return ReadDouble(kScopeJob, jobHandle, key, value);
    }
    bool ReadJobString(const char* key, std::string& value) const {
        return ReadString(kScopeJob, jobHandle, key, value);
    }

    // ================= fields =================

    // Host connection
    MTICKET_ACCESS* ticket;  // null: no ticket, nothing is read
    int jobHandle;
    CLogger* logger;  // not owned
    int logLevel = 0;
    WritePrnDataFn pfnWritePrnData = nullptr;
    void* writePrnContext = nullptr;
    // The callback and context as the host handed them to OpenJob, which points the two fields
    // above at the driver's own write: it passes every block on and looks at the host's answer.
    WritePrnDataFn hostWritePrnData = nullptr;
    void* hostWritePrnContext = nullptr;
    // The first block the host did not take (it answered other than 0): its tag, length, the
    // answer, the pages opened by then and whether one was open. The job then ends failed.
    std::atomic<bool> bBlockRefused{false};
    uint32_t refusedTag = 0;
    int refusedLength = 0;
    int refusedAnswer = 0;
    int refusedPage = 0;
    bool bRefusedInPage = false;

    // Back-end attachment
    void* pIntern = nullptr;  // back-end state, freed by its close-job hook
    PrnHook pfnPrint = nullptr;
    PrnHook pfnOpenPage = nullptr;
    PrnHook pfnClosePage = nullptr;
    PrnHook pfnCloseJob = nullptr;
    bool bNoPageLinkTag = false;
    bool bNoOpenJobTag = false;
    bool bNoCloseJobTag = false;

    // Halftoning
    HalftonePtr halftone;                   // created by the back-end, owned here
    uint8_t* lineData = nullptr;            // input line being processed, not owned
    uint8_t* pPlanes = nullptr;             // halftoned line: plane i at i * planeLineBytes (in planeBlock)
    std::unique_ptr<uint8_t[]> planeBlock;  // the routine's planes, allocated through AllocatePlanes
    int planeLineBytes = 0;
    int planeCount = 0;   // contone jobs: channels per output pixel (4, 5 or 6)
    int paddedWidth = 0;  // contone jobs: output pixels per line, the image width rounded up to 8
    int halftoneSetting = 0;
    int halftoneVersion = 0;
    std::string screeningFilePath;
    int totalInkPercent = 0;
    int inkLimitAll = 0;
    double gamma = 0.0;
    std::array<int, 16> inkLimits{};  // per channel, 1/100 %, 10000 = 100 %
    std::string linearizationPath;
    std::string visualCorrectionPath;
    // Visual-correction reader with its eight tables; always present (created by
    // the constructor), its tables null until a file was accepted.
    std::unique_ptr<CReadVCC> visualCorrection;
    bool bVisualCorrection = false;
    uint8_t* pCalibrationTable = nullptr;  // C allocator
    bool bCalibration = false;
    int adjustCmyPercent = 0;
    std::vector<int> userTypesTIL;
    int metaPatch = 0;
    int halftoneThreadCount = 0;
    bool bSeedRandomFromTime = false;

    // Printer and input format
    int modelID = -1;
    std::string modelName;
    int colorMode = 0;
    std::string colorModeName;
    int oemID = 0;
    double resolutionX = 0.0;
    double resolutionY = 0.0;
    int printerResX = 0;
    int printerResY = 0;
    double ripResolutionX = 0.0;
    double ripResolutionY = 0.0;
    int bPlanar = 0;
    int inputNumOfLines = 0;
    int channelsPerPixel = 0;
    int outputComponents = 0;
    uint8_t* pPlanarBuffer = nullptr;

    // Image geometry
    int imageWidth = 0;
    int imageLines = 0;
    int horizontalFactor = 0;
    int verticalRepeat = 0;
    int offsetX = 0;
    int offsetY = 0;
    int printWidth = 0;
    int printHeight = 0;
    int printableWidth = 0;
    int printableHeight = 0;
    int cropTop = 0;
    int cropBottom = 0;
    int cropLeft = 0;  // input pixels
    int cropRight = 0;
    bool bCropping = false;
    int marginTop = 0;
    int marginBottom = 0;
    int marginLeft = 0;
    int marginRight = 0;
    double marginTopMM = 0.0;
    double marginBottomMM = 0.0;
    double marginLeftMM = 0.0;
    double marginRightMM = 0.0;
    int mediaWidth = 0;   // 1/10 mm
    int mediaHeight = 0;  // 1/10 mm
    int imagePosMode = 0;
    int imageTop = 0;
    int imageLeft = 0;
    double paperFeedAdjust = 0.0;
    double paperFeedAdjustTicket = 0.0;
    bool bScaling = false;
    std::unique_ptr<ScaleInfo> scaleInfo;  // per page; free_scale_info before reset

    // Page and progress
    int pageNumber = 0;
    int outputLineIndex = 0;
    int lineCounter = 0;
    int percentDone = 0;
    int lastReportedPercent = 0;
    std::clock_t lastReportClock = 0;
    std::clock_t clockNow = 0;
    int bJobOpen = 0;
    int bPageOpen = 0;
    // The back-end did not open the current page (its header may not have reached the printer):
    // the page's lines are not passed on, nor is any raster block the back-end still writes for
    // it (a weave flushed at its close). Cleared when the page closes, the next one opens or the
    // job closes.
    std::atomic<bool> bPageNotOpened{false};
    // The first page whose opening, a band or closing a back-end hook refused, and the hook's
    // answer; the job then ends failed, as the page flow itself goes on.
    int failedPage = 0;
    int failedPageResult = 0;
    // CloseJob's answer for a job with such a page whose close-job hook answered 0.
    static constexpr int kPageNotPrinted = -4;
    // CloseJob's answer for a job of which the host did not take every block.
    static constexpr int kOutputNotTaken = -5;
    std::atomic<bool> bAborted{false};  // raised by Abort from any thread
    int printProcessCounter = 0;
    bool bTicketRead = false;

    // Separations
    bool bPrintSeparations = false;
    bool bSeparationsBlack = false;
    std::vector<std::string> separationNames;
    std::vector<int> separationIndex;
    std::vector<int> dotCreatorIDs;
    std::vector<std::string> spotColorNames;
    int spotColorCount = 0;

    // Verification chart and custom dialog
    bool bVerifyChart = false;
    std::vector<std::string> chartDescriptions;
    std::vector<double> controlStripX;
    std::vector<double> controlStripY;
    std::string chartFolder;
    std::string chartInputFileName;
    std::string chartBaseName;
    int workflowID = 0;
    int feedAfterPrint = 0;
    int carriageMovement = 0;
    int blower = 0;
    int rollPaperTensionCheck = 0;
    int rollPaperTension = 0;
    int paperFeedSpeed = 0;
    int mediaJamDetection = 0;
    int mediaTopMargin = 0;
    int mediaBottomMargin = 0;
    int saveMedia = 0;

    // Media and printer options
    std::string mediaName;
    int mediaTypeID = 0;
    std::string mediaTypeName;
    std::string mediaUniqueID;
    std::string mediaDonorID;
    int mediaSizeID = 0;
    bool bCustomMediaSize = false;
    double mediaThickness = 0.0;
    int mediaSource = 0;
    int pageToPrint = 0;
    int dotSize = 0;
    int inkType = 0;
    int printQuality = 0;
    int printDirection = 0;
    int cuttingMode = 0;
    int cuttingMethod = 0;
    int verticalLine = 0;
    int outputUnit = 0;
    int bBorderless = 0;
    int vacuumPower = 0;
    std::vector<double> heaterCelsius;
    double topFeed = 0.0;
    double bottomFeed = 0.0;
    double headHeightMin = 0.0;
    double headHeightMax = 0.0;
    double headHeightMinMediaAlarm = 0.0;
    double headHeight = 0.0;
    std::vector<double> headHeightSteps;
    bool bHeadHeight = false;
    int dryTime = 0;
    int dryerControl = 0;
    int dryEndOfPlot = 0;
    int printSpeed = 0;
    bool bUsePrinterSettings = false;
    int autoCorrection = 0;
    int copyCount = 1;
    int duplexMode = 0;
    double duplexAlignX = 0.0;
    double duplexAlignY = 0.0;
    int altMediaType = 0;
    bool bMediaCheckMPT = false;
    bool bMediaCheckOther = false;
    double sizeReductionHorz = 0.0;
    double sizeReductionVert = 0.0;
    int finisherOffset = 0;
    int finisherStaple = 0;
    int finisherPunch = 0;
    int finisherFold = 0;
    int colorSaver = 0;
    bool bUseTonerDarkness = false;
    std::string tonerDarkness;
    int enhanceFineLines = 0;
    int pageSizeMeasurementUnit = 0;
    int clcJob = 0;
    int clcMediaID = -1;
    int clcNonincremental = 0;
    int saveDataBeforePrinting = 0;
    int outputMethodMode = 0;
    int calibrationMode = 0;
    int whitePasses = -1;
    int whiteMode = -1;
    int whiteOrder = -1;
    int whiteLevel = -1;
    std::array<double, 4> whiteColor{};
    double whiteOpacitySim = 0.0;
    int whiteCwcLevelTop = 0;
    int whiteCwcLevelBottom = 0;
    bool bWhiteCwcCombineEO = false;
    int clearMode = 0;
    int clearLevel = 100;
    int metallicMode = -1;
    int metallicOrder = -1;
    int metallicLevel = -1;
    int spot1Level = 0;
    int spot2Level = 0;
    bool bLayerMode10 = false;
    double sipLightnessTarget = 0.0;
    double sipLightnessRef = 100.0;
    int sipSensitivity = 3;
    bool bSipCheckForNullCMYK = false;
    int glossyEnhancer = 0;
    int extraPasses = 0;
    int colorDensity = 0;
    bool bAutoCleaning = false;
    bool bInputSubTypeSpecial = false;
    std::string infoMeta;
    // Read by legacy back-ends, set by nothing in the module: kept defined.
    int paperSizeCode = 0;
    bool bSaveRollMedia = false;

    // Folders, files and identification
    std::string pluginFolder;
    std::string installFolder;
    std::string applicationFolder;
    std::string tempFolder;
    std::string ramDiskFolder;
    std::string printFolder;
    std::set<std::string> filesToDelete;  // never deleted by the driver
    std::string outputFilePath;
    std::string outputFileFullPath;
    int outputCompression = 0;
    int portType = 0;
    std::string portName;
    std::string portDescriptionTag;
    bool bWriteInputTiff = false;
    bool bWriteInputTiffSep = false;
    bool bWriteOutputTiff = false;
    bool bWriteOutputTiffSep = false;
    std::string jobName;
    std::string userName;
    uint32_t jobAccountID = 0;
    std::string jobAccountPJL;
    std::string remoteEndpoint;
    std::string serverName;
    std::string osVersion;
    std::string driverVersion;
    std::string platformName;
};

class CVodraPrn : public CVodraPrnBase {
public:
    CVodraPrn(MTICKET_ACCESS* ticket, int jobHandle, CLogger* logger);
    ~CVodraPrn() override;

    // Printer calibration (job/calibration.cpp).
    int ReadMCCFile(uint8_t* table, std::string path) override;
    // Rewrites the first three bytes of each of pixelCount pixels (stride bytes apart)
    // through the calibration table; 0 (job/calibration.cpp).
    int ApplyPrinterCalibration(int pixelCount, uint8_t* line, int stride, const uint8_t* table);
    // Replaces rgb[0..2] by the colour interpolated in the calibration grid; 0.
    int Get_Convert_Value_tetra_MCC(uint8_t* rgb, const uint16_t* grid);

    // Small operations of the driver (vodra_prn.cpp).
    void GetOSVersion();
    void GetDriverVersion();
    void SetErrorMessage(std::string message);

    // Job, page and line flow (job_flow.cpp).
    int OpenJob(WritePrnDataFn pfnWritePrnData, void* writePrnContext);
    int OpenPage();
    int WriteLine(void* data);
    static int DoWriteLine(uint8_t* line, unsigned length, void* driver);
    static int DoWriteLine20(unsigned char* line, unsigned length, void* driver);  // scaler sink
    int ClosePage();
    int CloseJob();
};

class CVodraPrnFactory {
public:
    // Constructs a driver and, with a ticket, reads it (bTicketRead tells whether
    // the read succeeded). Exceptions of the read propagate to the caller.
    static std::unique_ptr<CVodraPrn> CreateCVodraPrn(MTICKET_ACCESS* ticket, int jobHandle, CLogger* logger);
};

// Reads the system string `key` (scope 0) into folder with "\" turned into "/"
// and one trailing "/" removed; empty when absent (ticket_reading.cpp).
void GetFolderPath(std::string& folder, MTICKET_ACCESS* ticket, const char* key);
