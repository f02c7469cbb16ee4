// The contone driver wrapper class of the Stylus Pro WT7900 (model 149), whose white ink can be
// laid under the colour. Each converted line holds the CMYK pixels and then one white byte per
// pixel; the class keeps a second band for the white plane and hands both bands to the plug-in in
// one BandOut2 call. The page protocol and the fixed blocks are the x900 form's.
#pragma once

#include <cstdint>

#include "backend/contone/contone_models.h"

class CProWT7900 : public CContoneX900Form {
public:
    using CContoneX900Form::CContoneX900Form;

    // White-band formats: 12 carries the colour under the white (C, M, Y, K, white per pixel), 14
    // the white level alone.
    static constexpr int32_t kFormatUnderWhite = 12;
    static constexpr int32_t kFormatWhiteOnly = 14;
    // OpenJob's answer for a job whose resolution would need a horizontal reduction: the white
    // band carries one byte per printed pixel, so the line cannot be thinned.
    static constexpr int kReductionRefused = -2;

    // 0; -1 without a usable plug-in; kQualityRefused; kReductionRefused; or the negated negative
    // InitJob result.
    // The host receives the cancel block, the close-job block, then the open-job block (with the
    // driver job record in front when one is given).
    int OpenJob(OPENJOBSTRUCT* ojs, EPSONJOBTAG* jobTag) override;
    int OpenPage() override;
    void SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) override;
    void InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) override;
    tagMEDIAOPT* InitMediaOpt(OPENJOBSTRUCT* ojs) override;

    // The under-white table of colour k (0 C, 1 M, 2 Y, 3 K): entry v is the amount of that
    // colour laid under white level v. The back-end fills them before each OpenPage.
    uint8_t* UnderWhiteTable(int k) { return m_underWhite[k & 3]; }
    int32_t WhiteFormat() const { return m_white.bandFormat; }
    const tagWHITEINFO& WhiteInfo() const { return m_white; }

protected:
    size_t InputLineBytes() const override;
    void StoreLine(const unsigned char* line) override;
    // Both bands through BandOut2; its result. The bands are emptied whatever the plug-in
    // answered, so a refused band is neither sent again nor stops the lines that follow.
    int SendBand() override;
    ContoneSpoolFn PageSplitSpoolFunc() const override { return &SpoolFunc; }

private:
    uint8_t m_underWhite[4][256] = {};
    tagWHITEINFO m_white{};
    tagBANDDATAINFO m_bandData[2]{};
    tagBANDDATAINFO* m_bandList[2] = {nullptr, nullptr};
    uint8_t m_inkId = 0;           // the one-byte option list of white mode 3
    int32_t m_imageBandWidth = 0;  // pixels of the converted line, a multiple of 8
};
