/*
 * Drives the plug-in for the white-ink model, which takes each band as two buffers: CMYK, and
 * white with or without the colour laid under it. Opening the job describes it in the plug-in's
 * records, opens the plug-in's job and sizes both buffers from the image width and left position.
 * StoreLine then splits each input line into the two buffers, and SendBand hands both over in one
 * call, clears them and moves down the page. The under-white tables must be filled from outside
 * before lines are stored, as StoreLine only looks them up.
 */
#include "backend/contone/wt7900_contone.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kModel = 149;
// The job data's media name of the second film.
constexpr char kFilmMediaName[] = "C13S045151";
constexpr int16_t kFilmMediaAdjust = -24;

bool Roll(const OPENJOBSTRUCT* ojs) {
    return ojs->mediaSource == 9;
}

// The two films print the colour under the white.
bool Film(int32_t media) {
    // Both signs belong to the same media number; the sign tells the second film, -511, from the
    // first.
    return media == 511 || media == -511;
}

// The absolute value of INT32_MIN does not fit in 32 bits, so it is held to INT32_MAX.
int32_t Magnitude(int32_t v) {
    return v == INT32_MIN ? INT32_MAX : std::abs(v);
}

// Rows of 8-pixel groups: bytes of `pixels` pixels at `bytesPerPixel`, rounded up to 8 pixels.
size_t RowBytes(int32_t pixels, int bytesPerPixel) {
    // 13 pixels at 5 bytes become 16 pixels, 80 bytes. A negative count gives 0, and the 64-bit
    // arithmetic keeps the product from overflowing.
    return static_cast<size_t>((static_cast<int64_t>(std::max(pixels, 0)) + 7) / 8 * 8 * bytesPerPixel);
}

}  // namespace

int CProWT7900::OpenJob(OPENJOBSTRUCT* ojs, EPSONJOBTAG* jobTag) {
    m_refusal.clear();
    if (ojs == nullptr || m_jobOpen) return -1;
    if (!m_loader || !m_loader->IsBound() || !m_media) return -1;

    tagPRTSTRUCT3_11 prt{};
    tagOPTION option{};
    tagJOBDATA_5 jobData{};
    // Set before the records are filled, because the Init methods below read it.
    m_chartMode = ojs->chartMode != 0;

    DescribeJob(prt, jobData, ojs);
    if (const int refused = CheckPrinterResolution(prt, *ojs); refused != 0) return refused;
    // Checked before InitPluginJob, so a refused job never opens one in the plug-in.
    if (m_horizontalReduction != 1) return kReductionRefused;

    // The plug-in's page output is routed as it comes: no page-split routing for this model.
    m_lib->ClearPageSplit();
    const int32_t r = InitPluginJob(prt, option, ojs, &SpoolFunc, jobTag);
    if (r < 0) return NegatedFailure(r);

    // The band lines are widened by a positive left position, as the base does, so the image sits
    // there in both bands without a line running past its end.
    m_sourceWidth = std::max(ojs->imageWidth, 0);
    // A 1001-pixel image gives w = 126: 1008 pixels and 4032 CMYK bytes. With a left position of
    // 10 the band is 1018 pixels wide, and its rows, rounded up to 1024 pixels, take 4096 bytes;
    // the white rows take 1024 bytes, or 5120 with colour under the white.
    const int32_t w = (m_sourceWidth + 7) / 8;
    m_imageBandWidth = 8 * w;
    m_lineBytes = 32 * w;
    m_bandWidth = m_imageBandWidth + std::max(m_leftPosition, 0);
    m_bandStride = static_cast<int32_t>(RowBytes(m_bandWidth, 4));
    m_bandStride2 =
        static_cast<int32_t>(RowBytes(m_bandWidth, m_white.bandFormat == kFormatWhiteOnly ? 1 : 5));
    // The page holds the blank lines above the image as well, as the base's does.
    m_pageHeight = std::max(ojs->imageHeight, 0) / m_verticalReduction + std::max(m_topPosition, 0);
    m_band.assign(static_cast<size_t>(m_bandHeight) * static_cast<size_t>(m_bandStride), 0);
    m_band2.assign(static_cast<size_t>(m_bandHeight) * static_cast<size_t>(m_bandStride2), 0);

    WriteExitCode();
    WriteCloseJob();
    // Reached only when every step before succeeded. OpenPage needs it set, and a second OpenJob
    // is turned away while it is.
    m_jobOpen = true;
    FlushOpenJob();
    return 0;
}

// The order of the Set calls matters: the paper size is worked out from the resolution, and the
// print area from the paper size.
void CProWT7900::InitPrtStruc(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    m_mediaTypeId = ojs->mediaTypeId;
    m_quality = ojs->quality;
    m_outputColorMode = ojs->outputColorMode;
    prt.version = 11;
    prt.allOnes = 0xFFFF;
    prt.inputColor = 4;
    prt.familyCode = 15;
    prt.familyCode2 = 15;
    SetResolution(prt, ojs);
    SetMargin(prt, ojs);
    SetPaperSize(prt, ojs);
    SetPrintArea(prt, ojs);
    // The plug-in gets the number without its sign, so -511 goes in as 511, while the member keeps
    // the sign for the media tests.
    prt.mediaTypeId = Magnitude(m_mediaTypeId);
    prt.paperSource = ojs->mediaSource == 9 ? 530 : ojs->mediaSource == 13 ? 4 : 256;
    prt.paperSizeId = CnvSizeID(ojs->paperSizeId);

    const bool film = Film(m_mediaTypeId);
    const bool under = film && ojs->whiteOrder == 1;
    // Both films use the five-byte format; whiteOrder decides only the last field and the flag
    // below. The record is a member because prt keeps a pointer to it.
    m_white = tagWHITEINFO{1, 1, film ? kFormatUnderWhite : kFormatWhiteOnly, 22, under ? 1 : 0};
    prt.whiteInfo = &m_white;

    prt.bitsPerColor = m_media->GetBitsPerColor(kModel, m_mediaTypeId, m_quality);
    m_printDirection = ojs->printDirection;
    prt.microWeave = 3;
    if (m_printDirection == 0) prt.microWeave += 4;

    // The bits do not overlap, so adding sets them: a film with whiteOrder 1 in chart mode gives
    // 0x80800880 here.
    prt.flags = under ? 0x80000080u : 0x80000000u;
    prt.flags += 0x800;
    if (m_chartMode) prt.flags += 0x800000;
    prt.trimInfo = nullptr;
    InitCutCommand(prt, ojs);

    m_leftPosition = ojs->imageLeft;
    m_topPosition = ojs->imageTop;
}

// The record points into the strings of ojs and does not copy them, so ojs must outlive its use.
// In chart mode the media, user and job names are left out, but the ink option is not.
void CProWT7900::InitOpenJobStruct(tagJOBDATA_5& jobData, OPENJOBSTRUCT* ojs) {
    jobData.version = 4;
    if (!m_chartMode) {
        if (ojs->mediaTypeId == -511) {
            jobData.mediaName = kFilmMediaName;
            // The length leaves out the closing zero: 10 characters.
            jobData.mediaNameLength = static_cast<int32_t>(sizeof kFilmMediaName - 1);
        }
        jobData.userName = ojs->userName.data();
        jobData.userNameLength = static_cast<int32_t>(ojs->userName.size());
        jobData.jobName = ojs->jobName.data();
        jobData.jobNameLength = static_cast<int32_t>(ojs->jobName.size());
    }
    m_inkId = 0;
    if (ojs->whiteMode == 3) {
        // Points at a member, so the value is still there after this method returns.
        jobData.options = &m_inkId;
        jobData.optionCount = 1;
    }
}

tagMEDIAOPT* CProWT7900::InitMediaOpt(OPENJOBSTRUCT* ojs) {
    if (m_chartMode || (ojs->dryTime == 0 && ojs->vacuumPower == 0)) return nullptr;
    // Kept in the wrapper's member: the wrapper owns and frees it.
    m_mediaOption = std::make_unique<tagMEDIAOPT>();
    tagMEDIAOPT* opt = m_mediaOption.get();
    std::memset(opt, 0, sizeof(tagMEDIAOPT));
    opt->Version = 3;
    if (ojs->mediaTypeId == -511) {
        opt->Flags = kMediaOptMediaAdjust;
        opt->MediaAdjust = kFilmMediaAdjust;
    }
    if (ojs->dryTime > 0) {
        opt->Flags |= kMediaOptDryTime;
        opt->DryTime = static_cast<uint16_t>(ojs->dryTime);
    }
    // Flagged whenever the record exists, so a job with only a dry time sends a vacuum power of 0
    // explicitly.
    opt->Flags |= kMediaOptVacuumPower;
    opt->VacuumPower = static_cast<uint16_t>(ojs->vacuumPower);
    return opt;
}

void CProWT7900::SetMargin(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    prt.leftMargin = 0;
    prt.borderlessExtension = 0;
    prt.topMargin = Roll(ojs) ? 0 : ojs->marginBottom;
}

void CProWT7900::SetPaperSize(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    // The paper size is in tenths of a millimetre, 254 to the inch: 2100 at 720 dpi is 5952.7, cut
    // to 5952.
    prt.paperWidth = static_cast<int32_t>(std::trunc(ojs->paperWidth / 254.0 * prt.xResolution));
    if (!Roll(ojs)) {
        prt.paperHeight = static_cast<int32_t>(std::trunc(ojs->paperHeight / 254.0 * prt.yResolution));
    } else if (ojs->noMargin != 0) {
        // Without margins the length is exactly the image's, and the five-inch minimum does not
        // apply.
        prt.paperHeight = ojs->imageHeight;
    } else {
        // A roll job is at least five inches long.
        const int64_t h =
            static_cast<int64_t>(Magnitude(ojs->marginTop)) + Magnitude(ojs->marginBottom) + ojs->imageHeight;
        // At 360 dpi the minimum is 1800 rows, so margins and image of 1200 rows together still
        // give 1800. The sum is made in 64 bits and then held to the 32-bit field.
        const int64_t least = 5LL * prt.yResolution;
        prt.paperHeight = static_cast<int32_t>(std::clamp<int64_t>(std::max(h, least), INT32_MIN, INT32_MAX));
    }
}

void CProWT7900::SetPrintArea(tagPRTSTRUCT3_11& prt, OPENJOBSTRUCT* ojs) {
    const int32_t px = prt.paperWidth, py = prt.paperHeight;
    if (ojs->noMargin != 0) {
        prt.printAreaHeight = prt.imageAreaHeight = py;
        prt.printAreaWidth = px - 2 * ojs->marginLeft;
        prt.imageAreaWidth = px - ojs->marginLeft - ojs->marginRight;
    } else {
        // At 720 dpi the border is 720 / 360 x 84 = 168, taken once from the width and once from
        // the height.
        const int32_t d = prt.yResolution / 360 * 84;
        prt.printAreaWidth = prt.imageAreaWidth = px - d;
        prt.printAreaHeight = prt.imageAreaHeight = py - d;
    }
}

int CProWT7900::OpenPage() {
    if (!m_jobOpen) return -42;
    // The band records are set before the blank top lines go through Print.
    for (tagBANDDATAINFO& d : m_bandData) {
        d.version = 1;
        // The page's top and bottom change with each band and are set in SendBand. The band's
        // bottom is put back to the full height here, because the last band of a page may have
        // shortened it.
        d.page = tagRECT{0, 0, m_bandWidth, 0};
        d.band = tagRECT{0, 0, m_bandWidth, m_bandHeight};
    }
    m_bandList[0] = &m_bandData[0];
    m_bandList[1] = &m_bandData[1];
    tagHTSTRUCT3 page{};
    page.colorType = 4;
    page.halftoneMode = 3;
    page.halftoneVersion = 220;
    return OpenModelPage(page, true, false);
}

size_t CProWT7900::InputLineBytes() const {
    // Four CMYK bytes and one white byte a pixel: 4032 + 1008 = 5040 bytes for a 1008-pixel line.
    return static_cast<size_t>(m_lineBytes) + static_cast<size_t>(m_imageBandWidth);
}

// The line must hold InputLineBytes bytes, and the band must have a free row: nothing here checks
// m_linesInBand against the band height.
void CProWT7900::StoreLine(const unsigned char* line) {
    const size_t left = static_cast<size_t>(std::max(m_leftPosition, 0));
    uint8_t* row = m_band.data() + static_cast<size_t>(m_linesInBand) * static_cast<size_t>(m_bandStride);
    std::memcpy(row + left * 4, line, static_cast<size_t>(m_lineBytes));
    // The white part follows the line's CMYK pixels; it lands at the same left position.
    const unsigned char* white = line + m_lineBytes;
    uint8_t* row2 = m_band2.data() + static_cast<size_t>(m_linesInBand) * static_cast<size_t>(m_bandStride2);
    if (m_white.bandFormat == kFormatWhiteOnly) {
        std::memcpy(row2 + left, white, static_cast<size_t>(m_imageBandWidth));
    } else {
        for (int32_t p = 0; p < m_imageBandWidth; ++p) {
            const uint8_t v = white[p];
            uint8_t* out = row2 + (left + static_cast<size_t>(p)) * 5;
            // Colour is laid only where there is white. Elsewhere the four bytes keep the zeros
            // that the band was cleared to.
            if (v > 0)
                for (int k = 0; k < 4; ++k) out[k] = m_underWhite[k][v];
            out[4] = v;
        }
    }
    ++m_linesInBand;
}

int CProWT7900::SendBand() {
    m_bandData[0].bytesPerLine = m_bandStride;
    m_bandData[0].bits = m_band.data();
    m_bandData[1].bytesPerLine = m_bandStride2;
    m_bandData[1].bits = m_band2.data();
    for (tagBANDDATAINFO& d : m_bandData) {
        d.page.top = m_bandTop;
        d.page.bottom = m_bandTop + m_bandHeight;
        // Cuts the last band at the page's end: with a page of 1000 rows, a band of 64 starting at
        // 960 ends at 1000 and holds 40 rows. A band starting past the end gets height 0, not a
        // negative one.
        if (d.page.bottom > m_pageHeight) {
            d.page.bottom = std::max(m_pageHeight, m_bandTop);
            d.band.bottom = std::max(m_pageHeight - m_bandTop, 0);
        }
    }
    m_spool->currentTag = SPLTAG_DATA;
    const int32_t r = m_loader->BandOut2(m_jobHandle, 2, m_bandList, &m_scratch);
    // StoreLine does not write every byte of a row, so old rows would show through in the next
    // band without this. The position moves on even when BandOut2 failed; the caller gets its
    // result.
    std::fill(m_band.begin(), m_band.end(), 0);
    std::fill(m_band2.begin(), m_band2.end(), 0);
    m_linesInBand = 0;
    m_bandTop += m_bandHeight;
    return r;
}
