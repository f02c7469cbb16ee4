// The HTM2 back-ends of the SureColor printers with spot inks (white, metallic): a page is
// printed in one pass (CMYK, or CMYK with one spot ink in the same pass, "split head"), or in
// layers over the same area. The first layer prints from the job's lines while the lines of the
// later layers go to the page's layer files; when the page closes they are replayed into the
// library's repeat mode, one library page per layer, so that the printer makes one page of them.
//
// CHTM2Layered holds the whole scheme; a model supplies its facts (HTM2LayeredModel), its print
// mode choice (GetPrintModeID) and, with more than white, its layer table (SetTempFile).
//
// Colour modes of a library page: 4 CMYK, 5 CMYK and white (split head), 6 CMYK and metallic
// (split head), 7 metallic alone, 8 white alone. A line from the halftoner holds the CMYK part
// (4 bytes a pixel, m_nLineBytes), then the white plane and then the metallic plane (one byte a
// pixel, m_nPlaneBytes each) as far as the model's plane count goes; a replayed line holds the
// CMYK part, one plane, or the CMYK part followed at once by the layer's spot plane.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/surecolor/htm2/htm2.h"
#include "job/vodra_prn.h"

class CTempFile;

// The facts of one layered model.
struct HTM2LayeredModel {
    const char* className;        // in every log text: "CHTM2S50"
    int planeCount;               // planes of the halftoner's line: 4 (no white ink), 5 or 6
    bool metallicInk;             // the ticket's metallic settings count
    bool useWhiteOnWhiteLayer;    // a white-only layer sends parameter 422 (on)
    int whiteLayerPrintMode;      // print-mode ID of a white-only layer
    int whiteLayerPrintModeBest;  // the same at print quality 3
    int metallicLayerPrintMode;   // print-mode ID of a metallic-only layer; -1 without metallic ink
};

// The model of a printer with white and no metallic ink, its white-only layer sending 422 and
// printing in 400002 (400003 at print quality 3): the SC-S50600 and the SC-R70600.
constexpr HTM2LayeredModel WhiteInkLayeredModel(const char* className, int planeCount) {
    return {
        .className = className,
        .planeCount = planeCount,
        .metallicInk = false,
        .useWhiteOnWhiteLayer = true,
        .whiteLayerPrintMode = 400002,
        .whiteLayerPrintModeBest = 400003,
        .metallicLayerPrintMode = -1,
    };
}

inline constexpr int kHTM2ColorCMYK = 4;
inline constexpr int kHTM2ColorCMYKWhite = 5;
inline constexpr int kHTM2ColorCMYKMetallic = 6;
inline constexpr int kHTM2ColorMetallic = 7;
inline constexpr int kHTM2ColorWhite = 8;

// The log name of a colour mode and of a print quality (new strings).
std::string strColorMode(int colorMode);
std::string strQuality(int quality);

class CHTM2Layered : public CHTM2 {
public:
    CHTM2Layered(CVodraPrn* prn, const HTM2LayeredModel& model);
    ~CHTM2Layered() override;

    bool OpenJob() override;
    bool ClosePage() override;
    bool OpenPage() override;
    bool Print(unsigned char* line) override;
    bool InitHalftone() override;
    // The routine of the model's plane count reads that many bytes a pixel.
    int InputComponents() const override { return m_model.planeCount; }
    bool InitTempLayer() override;
    void DestroyTempLayer() override;
    void Set_EPHR_BASE_INFO() override;
    void Set_EPHR_IMAGE_INFO() override;
    void Set_EPHR_CONVERT_INFO() override;
    void InitBandBuffer() override;

    // Builds the page's layer list (m_vecLayerModes, m_vecLayerPrintModeIDs) and the store flags;
    // false for an ink combination the printer cannot print in layers. This form knows white
    // only; a model with metallic ink gives its own.
    virtual bool SetTempFile();
    // The page prints in layers: a spot ink is printed and the job's colour mode does not
    // already carry it in the same pass.
    virtual bool IsLayered(int colorMode) const;
    // The print-mode ID of a layer of that colour mode.
    virtual int LayerPrintModeID(int colorMode) const;

    // 0 when the library page started, -1 otherwise.
    int HTM2OpenPage(bool layer);
    // True when the library ended the page and its last band went out.
    bool HTM2EndPage(bool layer);
    // True while the band has room for another line.
    bool FillBandBuffer(unsigned char* line);

    const HTM2LayeredModel& Model() const { return m_model; }
    const std::string& ClassName() const { return m_className; }
    // The library is in repeat mode for the current page.
    bool InRepeatMode() const { return m_bRepeatMode; }

    // Spot-ink members (declared by the base in the record layout the subclasses share).
    int m_nPlaneBytes = 0;
    uint8_t* m_pSpotBuffer = nullptr;  // in the band set, which owns it
    bool m_bPrintWhite = false;
    bool m_bPrintMetallic = false;
    std::vector<int> m_vecLayerModes;
    int m_nLayer = 0;
    std::vector<int> m_vecLayerPrintModeIDs;

    tagEPHR_INK_GROUP m_InkGroups[2] = {};
    std::unique_ptr<CTempFile> m_pTempFile;
    bool m_bSplitHeadWhite = false;
    bool m_bSplitHeadMetallic = false;
    int m_nLayerMethod = 1;
    // Why the print-mode library did not start when the job's print mode was chosen.
    std::string m_strPrintModeProblem;
    bool m_bReplaying = false;
    bool m_bStoreWhite = false;
    bool m_bStoreMetallic = false;
    bool m_bStoreCMYK = false;
    bool m_bStoreCMYKS = false;
    bool m_bCMYKSMetallic = false;
    CHTM2Layered* m_pSelf = nullptr;

protected:
    // The print mode and colour mode the job chose at OpenJob; pages start from them.
    int m_nJobPrintModeID = -1;
    int m_nJobColorMode = 4;

    // The choice of the SC-S50600 and SC-R70600: the media variant's print mode, a media name
    // with "White" forcing white (split head with layer method 2), and the log lines.
    template <class Media>
    bool ChooseWhitePrintMode(std::string (*qualityName)(int));
    // Keeps the chosen modes for the pages; a model without white ink never gets a split-head
    // white mode, whose white plane its lines do not have.
    void SetJobModes(int printModeID, int colorMode);
    std::string Text(const char* name) const { return m_className + "::" + name; }

private:
    void SetPageParameters();
    // Outputs the band as it stands; false when the library refused it.
    bool SendBand();
    void SendOpenPageBlocks();
    void SendCloseBlockOrDrop();
    void FlushPageData();
    void EndRepeatModeIfStarted();
    bool ReplayLayer(int colorMode);
    static int PlaybackCallBack(void* context, const void* line, unsigned long length);

    HTM2LayeredModel m_model;
    std::string m_className;
    bool m_bLayeredPage = false;        // the current page prints in layers
    bool m_bFirstLayerStarted = false;  // the library took the first layer's page
    bool m_bRepeatMode = false;         // StartRepeatMode succeeded and no EndRepeatMode followed
    bool m_bPrinterPageOpen = false;    // the page's open-page block went out, its close-page not yet
};

template <class Media>
bool CHTM2Layered::ChooseWhitePrintMode(std::string (*qualityName)(int)) {
    auto media = std::make_unique<Media>(m_pPrn->pluginFolder, m_pLibrary.get(), m_pPrn->modelID);
    media->SetIniFolder();
    const int id =
        media->GetPrintModeID(m_pPrn->mediaTypeID, m_pPrn->printQuality, m_bWhiteOnColor, false, false);
    m_nLayerMethod = media->m_nLayerMethod;
    m_strPrintModeProblem = media->m_strLibraryProblem;
    bool white = false, metallic = false, multiPass = false;
    AnalyzeMediaName(white, metallic, multiPass);
    if (white) {
        media->m_bWhite = true;
        media->m_nColorMode = m_nLayerMethod == 2 ? kHTM2ColorCMYKWhite : kHTM2ColorCMYK;
    }
    m_bSplitHeadWhite = m_nLayerMethod == 1 ? false : media->m_bWhite;
    SetJobModes(id, media->m_nColorMode);
    m_pPrn->Log(3000, "Print mode ID = %d", m_nPrintModeID);
    m_pPrn->Log(3000, "Split-Head mode white = %s", m_bSplitHeadWhite ? "On" : "Off");
    m_pPrn->Log(3000, "Color mode = %s(%d)", strColorMode(m_nColorMode).c_str(), m_nColorMode);
    m_pPrn->Log(3000, "Print quality = %s(%d)", qualityName(m_pPrn->printQuality).c_str(),
                m_pPrn->printQuality);
    media.reset();
    return m_nPrintModeID != -1;
}
