// Back-end of the SureColor printers whose halftoning is done by the vendor's HTM2 library:
// contone CMYK lines are gathered into bands of 64 lines and handed to the library, and the
// printer bytes it returns through the spool callback go to the host under the tag of the
// phase in which they arrived.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "abi/htm2_abi.h"
#include "backend/surecolor/htm2/htm2_load_library.h"

class CVodraPrn;
class CHTM2Media;

// Driver entry and hooks: -1 without a driver, -2 without a back-end object, 0 on success. The
// open-job entry refuses (kContoneJobRefused) a job whose raster, colour mode or resolution the
// contone routine and the library cannot take.
int OpenJobHTM2(CVodraPrn* prn);
int OpenPageHTM2(CVodraPrn* prn);
int PrintHTM2(CVodraPrn* prn);
int ClosePageHTM2(CVodraPrn* prn);
int CloseJobHTM2(CVodraPrn* prn);

enum eSCHEATER { kPreHeater = 0, kPlatenHeater = 1, kAfterHeater = 2 };

inline constexpr std::size_t kHTM2SpoolBlockMax = 0x100000;  // page data sent in blocks of at most 1 MiB
inline constexpr std::size_t kHTM2EPMCPathField = 260;

struct HTM2SpoolContext {
    void* writeContext = nullptr;
    int (*writeCallback)(void*, int, const void*, int) = nullptr;
    uint32_t phaseTag = 0x40000000u;  // SPLTAG_OPEN_JOB
    std::string pageData;
    bool openJobSent = false;
    bool openPageSent = false;
    bool closePageSent = false;
    std::string openJobBytes;
    std::string openPageBytes;
    std::string closePageBytes;
    std::string closeJobBytes;
    int pageCounter = 0;

    int Write(uint32_t tag, const std::string& bytes) const;
};

// One page's band bitmaps. With one band the first pointer names the first bitmap; with two
// the order is reversed (the second bitmap first).
struct HTM2BandSet {
    tagEPHR_BANDBMP_INFO* bmp[2] = {nullptr, nullptr};
    tagEPHR_BANDBMP_INFO info[2] = {};
    std::unique_ptr<uint8_t[]> buffer[2];
    int count = 1;
};

class CHTM2 {
public:
    explicit CHTM2(CVodraPrn* prn);
    virtual ~CHTM2();
    CHTM2(const CHTM2&) = delete;
    CHTM2& operator=(const CHTM2&) = delete;

    virtual bool OpenJob();
    virtual bool CloseJob();
    virtual bool ClosePage();
    virtual bool OpenPage();
    virtual bool Print(unsigned char* line);
    virtual bool InitHalftone();
    // Bytes a pixel the halftoner's contone routine reads from the host's line.
    virtual int InputComponents() const { return 4; }
    virtual int GetMinHeater(eSCHEATER heater);
    virtual int GetMaxHeater(eSCHEATER heater);
    virtual bool SetLayerMode(long) { return true; }
    virtual bool InitTempLayer() { return true; }
    virtual void DestroyTempLayer() {}
    virtual void SetPrintParam();
    virtual void SetAutoCut() {}
    virtual void Set_EPHR_BASE_INFO();
    virtual void Set_EPHR_IMAGE_INFO();
    virtual void Set_EPHR_CONVERT_INFO();
    virtual bool SetPrintModeID();
    virtual bool GetPrintModeID();
    virtual void SetupEPHR_BANDBMP_INFO();
    virtual void InitBandBuffer();

    static int32_t SpoolCallback(void* context, signed char* bytes, int32_t length);
    static std::string strErrorID2String(long code);
    int WriteCloseJob();
    int WriteCancelJob();
    void SetBasePaperSize();
    void SetRect(tagEPHR_RECT& page, tagEPHR_RECT& band);

    // Print parameters and job information.
    // The steps every printer's page parameters begin with: direction, multi-strike, feed
    // after print; then carriage, heaters, vacuum, dry time and feed adjustment.
    void SetPassParams();
    void SetMediaHandlingParams();
    void SetHeater(eSCHEATER heater);
    void SetEPMCPath(std::string pluginFolder);
    void Set_J_DOC_NAME();
    void Set_J_OWNER_NAME();
    void Set_J_VENDER_INFO();
    void Set_J_OS_INFO();
    void Set_J_HOST_NAME();
    void SetPrintDirection();
    void SetMultiStrike(unsigned long count);
    void SetVacuumIntensity();
    void SetFeedAjust();
    void SetDryTime();
    void SetFeedAfterPrint();
    void SetCarriageMovement();
    void SetMediaJamDetection();
    void SetSaveMedia();
    void SetBottomMargin();
    void SetTopMargin();
    void SetRollTension();
    void SetTensionCheck();
    void SetFeedSpeed();
    bool SetUseWhite(long on);
    void AnalyzeMediaName(bool& white, bool& metallic, bool& multiPass);

    // Fields, in the order the subclasses refer to them.
    CVodraPrn* m_pPrn;
    int m_nSpotIndex = 0;
    int m_nColorIndex = 0;
    std::unique_ptr<HTM2BandSet> m_pBandSet;
    std::unique_ptr<tagEPHR_CONVERT_INFO[]> m_pConvertInfo;
    int m_nConvertCount = 0;
    std::unique_ptr<tagEPHR_IMAGE_INFO[]> m_pImageInfo;
    int m_nImageCount = 0;
    tagEPHR_BASE_INFO m_BaseInfo{};
    int m_nPrintModeID = -1;
    int m_nColorMode = 4;
    std::unique_ptr<CHTM2LoadLibrary> m_pLibrary;
    std::unique_ptr<CHTM2Media> m_pMedia;
    std::string m_strText;
    bool m_bJobOpen = false;
    bool m_bPageOpen = false;
    int m_nBandLines = 64;
    int m_nLinesInBand = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bWhiteOnColor = false;
    bool m_bMetallicOnColor = false;
    tagEPHR_AREA_INFO m_Area[2] = {};
    tagEPHR_AREA_INFO* m_pArea[2] = {&m_Area[0], &m_Area[1]};
    int m_nBandTop = 0;
    int m_nBandCount = 1;
    int m_nLineBytes = 0;
    uint8_t* m_pBandBuffer = nullptr;
    bool m_bFlushing = false;
    bool m_bPageStarted = false;  // the library accepted the current page
    tagEPHR_BANDBMP_INFO m_BandBmp{};
    std::unique_ptr<HTM2SpoolContext> m_pSpool;

protected:
    // Creates the library's instance for the job. A library that did not load, or that refuses
    // the instance, is reported at level 0 and in the ticket's error list with the file it
    // needed and the folder it was looked for in.
    bool CreateLibraryInstance(const char* caller);
    // The paper the library is given, image and margins in printer pixels, must fit its record:
    // refused (reported) otherwise.
    bool CheckPaperSize(const char* caller);
    static int64_t PaperPixels(int image, int before, int after);
    // A refusal of the job: logged at level 0 and added to the ticket's error list.
    void ReportJobError(const std::string& message);
    // No print mode for the job's media type and print quality: both keys and values, logged at
    // level 0 after the caller's name and added to the ticket's error list.
    void ReportNoPrintMode(const std::string& caller);
    // Sends the job information and starts the library's job; on a refusal logs it and drops
    // the library instance.
    bool StartJobWithInfo();
    // After a page: the spooled blocks and data dropped, the next page's open-page block due.
    void ResetSpool();
    // The open-job block the library spooled (once), then the fixed close-job and cancel
    // blocks; the job counts as open from here.
    void WriteJobBlocks();
    EPHR_RESULT SetInt(EPHR_PARAM_ID id, int32_t value);
    void SetText(EPHR_PARAM_ID id, const std::string& text, std::size_t field, const char* errorFormat);
    // Outputs the band buffer as it stands; false when the library refused it.
    bool BandOutput();
    int ColorMode() const { return m_nColorMode; }
};
