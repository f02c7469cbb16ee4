// The HTM2 media lists of the SC-S50600, SC-S70600 and SC-R70600. A job's print mode is chosen
// from the print-mode library's list (a local SureColor media list), by the media IDs and
// quality indexes that the capability database offers for these printers; the chosen record
// also tells whether the job prints white or metallic ink and in which layer method.
#pragma once

#include "backend/surecolor/htm2/htm2_media.h"

class CHTM2MediaS50 final : public CHTM2Media {
public:
    using CHTM2Media::CHTM2Media;

    std::string strQualityID2QualityName(long quality, long mediaID, long resX, long resY) override;
    bool BuildMediaList() override;
    bool GetUseWhite(unsigned long position) override;
    int GetPrintModeID(int mediaID, int quality, bool white, bool metallic, bool outdoor) override;

    int m_nColorMode = 4;  // 4 CMYK, 5 CMYK and white in one pass
    bool m_bWhite = false;
    bool m_bMetallic = false;  // never set here
    int m_nLayerMethod = 0;
};

class CHTM2MediaS70 final : public CHTM2Media {
public:
    using CHTM2Media::CHTM2Media;

    std::string strQualityID2QualityName(long quality, long mediaID, long resX, long resY) override;
    bool BuildMediaList() override;
    bool GetUseMetallic(unsigned long position) override;
    bool GetUseWhite(unsigned long position) override;
    bool GetOutdoor(unsigned long position) override;
    int GetPrintModeID(int mediaID, int quality, bool white, bool metallic, bool outdoor) override;

    int m_nColorMode = 4;  // 4 CMYK, 5 with white, 6 with metallic in one pass
    bool m_bWhite = false;
    bool m_bMetallic = false;
    int m_nLayerMethod = 0;
};

class CHTM2MediaR70 final : public CHTM2Media {
public:
    using CHTM2Media::CHTM2Media;

    std::string strQualityID2QualityName(long quality, long mediaID, long resX, long resY) override;
    bool BuildMediaList() override;
    // True when the value is not 0, whatever the library answered.
    bool GetUseWhite(unsigned long position) override;
    int GetPrintModeID(int mediaID, int quality, bool white, bool metallic, bool outdoor) override;

    int m_nColorMode = 4;
    bool m_bWhite = false;
    bool m_bMetallic = false;  // never set here
    int m_nLayerMethod = 0;
};
