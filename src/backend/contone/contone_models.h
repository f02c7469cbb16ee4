// The per-model classes of the contone driver wrapper for the Stylus Photo R2880 and R3000, the
// Stylus Pro 4880/4450, 7880/9880/7450/9450 and the 3800/3880. Each fills the plug-in's print
// structure, job data and media options with its family's numbers and opens pages with its own
// page record; the band and spool flow is the wrapper's.
#pragma once

#include <memory>
#include <string>

#include "backend/contone/contone_wrapper.h"

// Stylus Photo R2880 (190).
class CPh2880RGB : public CECHO {
public:
    using CECHO::CECHO;
    int OpenPage() override;
    void WriteExitCode() override;
    void WriteCloseJob() override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;
};

// Stylus Photo R3000 (200): the R2880's forms with its own paper sources and a colour density.
class CPhR3000RGB : public CPh2880RGB {
public:
    using CPh2880RGB::CPh2880RGB;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;
};

// Stylus Pro 4880 (164 CT, 184 RGB) and 4450 (168).
class CPro48xx44xx : public CECHO {
public:
    using CECHO::CECHO;
    int OpenPage() override;
    void WriteExitCode() override;
    void WriteCloseJob() override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;

protected:
    uint8_t m_option = 1;  // the driver option byte the job data points at
};

// Stylus Pro 7880, 9880 (165, 166 CT; 185, 186 RGB) and 7450, 9450 (169, 170).
class CPro78809880 : public CPro48xx44xx {
public:
    using CPro48xx44xx::CPro48xx44xx;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) override;
};

// Stylus Pro 3880 (192) and 3800 (136) with halftone version 200 or more.
class CPro38xx : public CECHO {
public:
    using CECHO::CECHO;
    int OpenPage() override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
};

// Stylus Pro 3800 RGB (183) and 3880 RGB (193).
class CPro3800RGB : public CPro38xx {
public:
    using CPro38xx::CPro38xx;
    int OpenPage() override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;

protected:
    int32_t m_halftoneVersion = 0;
};

// Stylus Pro 3800 (136) with halftone version below 200: printer resolution by print-mode row.
class CPro3800Old : public CPro38xx {
public:
    using CPro38xx::CPro38xx;
    int OpenPage() override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
};

// Stylus Pro 11880 (167 CT, 189 RGB): the job set-up and first page opening leave with the
// plug-in's first ESC p (page-split routing), later page openings (with the plug-in's bytes for
// them) from OpenPage.
class CPro11880 : public CECHO {
public:
    using CECHO::CECHO;
    int OpenPage() override;
    void FlushOpenJob() override {}
    // A later page's opening with the plug-in's bytes for it, once the plug-in opened the page.
    void FlushOpenPage() override;
    // The plug-in's close-job bytes, when it gave any (the fixed close-job block left at open).
    void FlushCloseJob() override;
    void WriteExitCode() override;
    void WriteCloseJob() override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;

protected:
    ContoneSpoolFn PageSplitSpoolFunc() const override { return &SpoolFuncSP11880; }
};

// The page protocol and fixed blocks the Stylus Pro x900 and x700 classes share (and the later
// large-format classes): page link and opening with a page's first line, close block B or C at
// open and the plug-in's close-job bytes, when it gives any, at close.
class CContoneX900Form : public CECHO {
public:
    using CECHO::CECHO;
    int Print(unsigned char* line) override;
    void FlushOpenJob() override;
    void FlushOpenPage() override;
    void FlushCloseJob() override;
    void WriteExitCode() override;
    void WriteCloseJob() override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) override;

protected:
    ContoneSpoolFn PageSplitSpoolFunc() const override { return &SpoolFuncSP11880; }
};

// Stylus Pro 7900, 9900 (144, 145 CT; 187, 188 RGB), 7890, 9890 (3200, 3203 CT; 3202, 3205 RGB)
// and 4900 (3206 CT, 3208 RGB).
class CPro79xx99xx : public CContoneX900Form {
public:
    using CContoneX900Form::CContoneX900Form;
    int OpenPage() override;
    void SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;
};

// Stylus Pro 7700, 9700 (194, 195 CT; 196, 197 RGB).
class CProx700 : public CContoneX900Form {
public:
    using CContoneX900Form::CContoneX900Form;
    int OpenPage() override;
    void SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;
};

// SureColor SC-T3000, T5000, T7000 (3222 to 3224 CMYK, 3225 to 3227 RGB).
class CTSeries : public CContoneX900Form {
public:
    using CContoneX900Form::CContoneX900Form;
    int OpenPage() override;
    void SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;

    bool m_rgb = false;  // RGB input (3225 to 3227)
};

// The fixed close-job (34 bytes) and cancel (57 bytes) blocks of the R2880, R3000, 4880 and
// 7880 classes.
ByteString ContoneCloseBlockA();
ByteString ContoneCancelBlockA();
// The x900 form's close-job blocks: B (28 bytes) and, in chart mode, C (23 bytes).
ByteString ContoneCloseBlockB();
ByteString ContoneCloseBlockC();
// The 11880's cancel block (58 bytes).
ByteString ContoneCancelBlock11880();

// The wrapper class of a Pro3800-family model (the 3800's by its halftone version); null for a
// model this family has no class for here.
std::unique_ptr<CECHO> CreatePro3800Wrapper(int modelId, int halftoneVersion, const std::string& pluginFolder,
                                            int inkType);
