#include "backend/surecolor/htm2/htm2_s70.h"

#include <memory>

#include "backend/surecolor/htm2/htm2_media_variants.h"
#include "job/vodra_prn.h"

const HTM2LayeredModel CHTM2S70::kModel = {
    .className = "CHTM2S70",
    .planeCount = 6,
    .metallicInk = true,
    .useWhiteOnWhiteLayer = false,
    // The spot layers print in their own modes whatever the print quality.
    .whiteLayerPrintMode = 401020,
    .whiteLayerPrintModeBest = 401020,
    .metallicLayerPrintMode = 400020,
};

CHTM2S70::CHTM2S70(CVodraPrn* prn) : CHTM2Layered(prn, kModel) {}

bool CHTM2S70::GetPrintModeID() {
    auto media = std::make_unique<CHTM2MediaS70>(m_pPrn->pluginFolder, m_pLibrary.get(), m_pPrn->modelID);
    media->SetIniFolder();
    const int id =
        media->GetPrintModeID(m_pPrn->mediaTypeID, m_pPrn->printQuality, m_bWhiteOnColor, false, false);
    m_nLayerMethod = media->m_nLayerMethod;
    m_strPrintModeProblem = media->m_strLibraryProblem;
    m_bSplitHeadWhite = m_nLayerMethod == 1 ? false : media->m_bWhite;
    m_bSplitHeadMetallic = m_nLayerMethod == 1 ? false : media->m_bMetallic;
    SetJobModes(id, media->m_nColorMode);
    media.reset();
    if (m_nPrintModeID == -1) return false;
    m_pPrn->Log(3000, "Print mode ID = %d", m_nPrintModeID);
    m_pPrn->Log(3000, "Split-Head mode white = %s", m_bSplitHeadWhite ? "On" : "Off");
    m_pPrn->Log(3000, "Split-Head mode metallic = %s", m_bSplitHeadMetallic ? "On" : "Off");
    m_pPrn->Log(3000, "Color mode = %s(%d)", strColorMode(m_nColorMode).c_str(), m_nColorMode);
    m_pPrn->Log(3000, "Print quality = %s(%d)", strQuality(m_pPrn->printQuality).c_str(),
                m_pPrn->printQuality);
    return true;
}

void CHTM2S70::SetLayers(std::initializer_list<int> modes) {
    bool first = true;
    for (int mode : modes) {
        m_vecLayerModes.push_back(mode);
        m_vecLayerPrintModeIDs.push_back(LayerPrintModeID(mode));
        if (first) {
            // The first layer prints from the job's lines and is never stored.
            first = false;
            continue;
        }
        switch (mode) {
            case kHTM2ColorCMYK:
                m_bStoreCMYK = true;
                break;
            case kHTM2ColorCMYKWhite:
                m_bStoreCMYKS = true;
                break;
            case kHTM2ColorCMYKMetallic:
                m_bStoreCMYKS = true;
                m_bCMYKSMetallic = true;
                break;
            case kHTM2ColorMetallic:
                m_bStoreMetallic = true;
                break;
            case kHTM2ColorWhite:
                m_bStoreWhite = true;
                break;
            default:
                break;
        }
    }
}

bool CHTM2S70::SetTempFile() {
    const bool w = m_bPrintWhite, m = m_bPrintMetallic;
    const bool sw = m_bSplitHeadWhite, sm = m_bSplitHeadMetallic, lm2 = m_nLayerMethod == 2;
    const bool wo = m_bWhiteOnColor, mo = m_bMetallicOnColor;
    m_pPrn->Log(3000, "%s:", Text("SetTempFile").c_str());
    m_pPrn->Log(3000, "Print White    = %s", w ? "true" : "false");
    m_pPrn->Log(3000, "Print Metallic = %s", m ? "true" : "false");
    if (w) m_pPrn->Log(3000, "White print mode = %s", wo ? "White on Color" : "Color on White");
    if (m) m_pPrn->Log(3000, "Metallic print mode = %s", mo ? "Metallic on Color" : "Color on Metallic");
    m_vecLayerModes.clear();
    m_vecLayerPrintModeIDs.clear();
    m_bStoreWhite = m_bStoreMetallic = m_bStoreCMYK = m_bStoreCMYKS = m_bCMYKSMetallic = false;
    auto row = [this](std::initializer_list<int> modes, const char* text) {
        SetLayers(modes);
        m_pPrn->Log(3000, "%s", text);
    };
    constexpr int C = kHTM2ColorCMYK, CW = kHTM2ColorCMYKWhite, CM = kHTM2ColorCMYKMetallic,
                  MT = kHTM2ColorMetallic, WH = kHTM2ColorWhite;
    const bool noSplit = !sw && !sm;
    // The texts are the printer driver's own, spacing included.
    if (!w && !m) {
        row({C}, "No temp file creation. White and Metallic = off");
    } else if (m && !w && sm && lm2) {
        row({CM}, "CMYK+MT printing in one pass layer mode. No white ink.");
    } else if (w && !m && sw && lm2) {
        row({CW}, "CMYK+WH printing in one pass layer mode. No metallic ink.");
    } else if (w && sm && lm2) {
        if (wo)
            row({CM, WH}, "CMYK+MT printing in one pass layer mode. White on Color. CMYK+MT > White");
        else
            row({WH, CM}, "CMYK+MT printing in one pass layer mode. Color On White.  White > CMYK+MT");
    } else if (m && sw && !sm && lm2) {
        if (mo)
            row({CW, MT}, "CMYK+WH printing in one pass layer mode. Metallic on Color. CMYK+WH > Metallic");
        else
            row({MT, CW}, "CMYK+WH printing in one pass layer mode. Color on Metallic. Metallic > CMYK+WH");
    } else if (m && !w && noSplit) {
        if (mo)
            row({C, MT}, "CMYK+MT printing in multi pass layer mode. No white ink. Metallic on Color");
        else
            row({MT, C}, "CMYK+MT printing in multi pass layer mode. No white ink. Color on Metallic ");
    } else if (w && !m && noSplit) {
        if (wo)
            row({C, WH}, "CMYK+WH printing in multi pass layer mode. No metallic ink. White on Color");
        else
            row({WH, C}, "CMYK+WH printing in multi pass layer mode. No metallic ink. Color On White");
    } else if (w && m && noSplit) {
        m_pPrn->Log(3000, "CMYK+WH+MT printing in multi pass layer mode.");
        if (!wo && !mo)
            row({WH, MT, C}, "WH > MT > CMYK");
        else if (!wo)
            row({WH, C, MT}, "WH > CMYK > MT");
        else if (!mo)
            row({MT, C, WH}, "MT > CMYK > WT");
        else
            row({C, WH, MT}, "CMYK > WH > MT");
    } else {
        m_pPrn->Log(0, "%s: Ink combination is not supported", Text("SetTempFile").c_str());
        return false;
    }
    return true;
}
