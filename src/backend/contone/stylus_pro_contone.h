// The Stylus Pro contone back-end: the job driver's entry and hooks for the Stylus Pro 7900, 9900,
// 4900, 7890 and 9890 contone and RGB models and the white-ink WT7900 printing through the
// vendor's contone driver plug-in. One back-end object per job owns the model's wrapper and the
// driver job record that carries the SpectroProofer chart in chart mode; the halftoner runs a
// contone routine (mode 74, 116 or 118) whose converted line the print hook hands to the wrapper.
#pragma once

#include <cstdint>
#include <memory>

#include "backend/contone/contone_open_job.h"
#include "backend/contone/contone_wrapper.h"
#include "backend/remote/epson_job_tag.h"

class CVodraPrn;
class CHalftone;

// The root class: CMYK models (144, 145, 3200, 3203, 3206 and any other ID that reaches the entry).
class CSTYLUSPROCONTONE {
public:
    explicit CSTYLUSPROCONTONE(CVodraPrn* prn);
    virtual ~CSTYLUSPROCONTONE();
    CSTYLUSPROCONTONE(const CSTYLUSPROCONTONE&) = delete;
    CSTYLUSPROCONTONE& operator=(const CSTYLUSPROCONTONE&) = delete;

    // The wrapper's result for the job driver's current output line.
    virtual int Print();
    virtual int ClosePage();
    virtual int OpenPage();
    // Closes the wrapper's job and destroys the wrapper; 0, or the failure of the plug-in's
    // DestroyJob (logged, and in the ticket's error message).
    virtual int CloseJob();
    // 0; -1 no job driver, or the halftoner could not be set up; -2 the wrapper could not be
    // created (or, for the WT7900, the job would need a horizontal reduction); -3 plug-in files
    // missing; else the wrapper's OpenJob result.
    virtual int OpenJob();
    // 0, or -1 for an image type the class does not take or a halftoner that does not open.
    virtual int InitHalftone(OPENJOBSTRUCT* ojs);
    // Bytes a pixel the class's contone line routine reads from the host's line.
    virtual int InputComponents() const { return 4; }

    // 0 a chart at position 0 or 1; -1 the chart flag is clear; -2 no description or the first
    // empty; -3 the first without "ECH"; -4 no valid chart among the first two (the flag is then
    // cleared).
    int DecodeChartInfo();

    CECHO* Wrapper() const { return m_echo.get(); }
    bool ChartFlag() const { return m_chart; }
    void SetChartFlag(bool on) { m_chart = on; }
    const EPSONJOBTAG& JobTag() const { return m_jobTag; }

protected:
    // The wrapper's page opening, its result logged.
    int OpenWrapperPage();
    // Creates the halftoner with `planes` channels per output pixel and the mode, lets `setUp`
    // set its fields, and opens it: 0, or -1.
    int StartHalftone(int planes, int mode, void (*setUp)(CVodraPrn&, CHalftone&, const OPENJOBSTRUCT&),
                      const OPENJOBSTRUCT& ojs);

    CVodraPrn* m_prn;
    std::unique_ptr<CECHO> m_echo;
    bool m_chart = false;
    EPSONJOBTAG m_jobTag{};
};

// The WT7900 (149): CMYK with a white plane, mode 118, and the colour laid under the white.
class CSP7900WT : public CSTYLUSPROCONTONE {
public:
    using CSTYLUSPROCONTONE::CSTYLUSPROCONTONE;
    // Fills the wrapper's under-white tables for the page, then opens it.
    int OpenPage() override;
    int InitHalftone(OPENJOBSTRUCT* ojs) override;
    int InputComponents() const override { return 5; }  // CMYK and the white byte

    const uint8_t* WhiteCurve() const { return m_whiteCurve; }

private:
    uint8_t m_whiteCurve[256] = {};  // white amount per input level, from the halftoner
};

// The RGB models (187, 188, 3202, 3205, 3208): mode 116.
class CSPx900RGB : public CSTYLUSPROCONTONE {
public:
    using CSTYLUSPROCONTONE::CSTYLUSPROCONTONE;
    int InitHalftone(OPENJOBSTRUCT* ojs) override;
    int InputComponents() const override { return 3; }
};

// The under-white table entries 1 .. curve[255] of one colour at white-colour byte w: entry j is
// curve[j] x w / curve[255], rounded, held to 255; the rest stays 0.
void BuildUnderWhiteTable(const uint8_t* curve, uint8_t w, uint8_t* table);

// Entry and hooks of the job driver.
int OpenJobProContone(CVodraPrn* prn);
int OpenPageProContone(CVodraPrn* prn);
int PrintProContone(CVodraPrn* prn);
int ClosePageProContone(CVodraPrn* prn);
// Closes the object's job, destroys it and clears the job driver's back-end slot; the object's
// CloseJob result.
int CloseJobProContone(CVodraPrn* prn);
