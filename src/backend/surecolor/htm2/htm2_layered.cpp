/*
 * Prints a page either as one library page or, when its inks go down one after another, as a stack
 * of layers inside the library's repeat mode. The first layer is printed straight from the host's
 * lines while a temporary file stores planes for the later ones; closing the page replays those
 * through the same Print path. All layers share one open-page and one close-page block at the
 * printer. The current colour mode selects the ink groups, channel entries, band bitmaps and plane
 * offsets, so it must be set before a library page is opened and stay unchanged until that page
 * ends.
 */
#include "backend/surecolor/htm2/htm2_layered.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "abi/plugin_abi.h"
#include "backend/surecolor/temp_file.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "job/vodra_prn.h"

namespace {

// Ink and data-channel codes handed to the library; static so that the pointers outlive the
// calls that take them.
int32_t WhiteInk = 218;
int32_t ColorInk = 101;
int32_t SilverInk = 219;
int32_t DataChCode_EPHR_INK_WHITE = 218;
int32_t DataChCode_EPHR_INK_MTSILVER = 219;
int32_t DataChCode_CMYKSET_ALL = 51;
int32_t InkCode_EPHR_INK_WHITE = 218;
int32_t InkCode_EPHR_INK_MTSILVER = 219;
int32_t InkCode_INKSET_ALL = 100;
// An ink group points at the entry for its own position, so the group at index 1 names channel 1.
int32_t ChannelIndex[2] = {0, 1};

// Both the row count of the band buffers and the step of m_nBandTop, so m_nLinesInBand runs from 0
// to 64 and 64 means a full band waiting to go out.
constexpr int kBandLines = 64;
constexpr int kFeedAfterPrintOff = 1;

// True for the modes that print CMYK and one spot ink in the same library page; these need two ink
// groups and two band bitmaps.
bool IsSpotPair(int colorMode) {
    return colorMode == kHTM2ColorCMYKWhite || colorMode == kHTM2ColorCMYKMetallic;
}

}  // namespace

std::string strColorMode(int colorMode) {
    switch (colorMode) {
        case kHTM2ColorCMYK:
            return "CMYK";
        case kHTM2ColorCMYKWhite:
            return "CMYK+White (Split-Head)";
        case kHTM2ColorCMYKMetallic:
            return "CMYK+Metallic (Split-Head)";
        case kHTM2ColorMetallic:
            return "Metallic";
        case kHTM2ColorWhite:
            return "White";
        default:
            return "unknown color mode";
    }
}

std::string strQuality(int quality) {
    switch (quality) {
        case 0:
            return "Draft";
        case 1:
            return "Speed";
        case 2:
            return "Production";
        case 3:
            return "Quality";
        case 4:
            return "High Quality";
        default:
            return "unknown print quality";
    }
}

CHTM2Layered::CHTM2Layered(CVodraPrn* prn, const HTM2LayeredModel& model)
    : CHTM2(prn), m_model(model), m_className(model.className) {
    // Modes 0, 1 and 2 print the ink; 3 (off) and an absent setting (-1) do not.
    m_bPrintWhite = model.planeCount >= 5 && static_cast<unsigned>(prn->whiteMode) <= 2;
    // The cast turns -1 into the largest unsigned value, so one comparison rejects it together
    // with 3. Six planes are needed because the metallic plane follows the white one in the host's
    // line: four of CMYK, then white, then metallic.
    m_bPrintMetallic =
        model.metallicInk && model.planeCount >= 6 && static_cast<unsigned>(prn->metallicMode) <= 2;
}

CHTM2Layered::~CHTM2Layered() = default;

// ---- job

bool CHTM2Layered::OpenJob() {
    if (!m_pSpool) return false;
    // The paper is checked first, so a refused size leaves no library instance behind to delete.
    if (!CheckPaperSize(Text("OpenJob").c_str()) || !CreateLibraryInstance(Text("OpenJob").c_str()))
        return false;
    m_pPrn->bNoPageLinkTag = true;
    m_pPrn->bNoOpenJobTag = true;
    // The library's bytes are filed under the tag in force when they arrive, so the tag is set
    // before the call that produces them.
    m_pSpool->phaseTag = SPLTAG_OPEN_JOB;
    if (!StartJobWithInfo()) return false;
    WriteJobBlocks();
    InitHalftone();
    if (!GetPrintModeID()) {
        ReportJobError("Invalid print mode ID");
        // A print-mode list that did not load is the reason; otherwise the ticket's values are.
        if (!m_strPrintModeProblem.empty())
            ReportJobError(Text("OpenJob") + ": " + m_strPrintModeProblem);
        else
            ReportNoPrintMode(Text("OpenJob"));
        // StartJobWithInfo and WriteJobBlocks have already started the job and marked it open, so
        // a missing print mode has to undo both the instance and the flag.
        m_pLibrary->DeleteInstance();
        m_bJobOpen = false;
        return false;
    }
    SetEPMCPath(m_pPrn->pluginFolder);
    return true;
}

// Builds the contone halftoner and hands it to the print object, which owns it from then on. A
// raster whose colour mode is not 4 is refused before anything is changed.
bool CHTM2Layered::InitHalftone() {
    if (m_pPrn->colorMode != 4) {
        m_pPrn->Log(0, "%s: invalid image type (%d)", Text("InitHalftone").c_str(), m_pPrn->colorMode);
        return false;
    }
    // Written before the halftoner is created and opened, because both steps are given this same
    // print object.
    m_pPrn->planeCount = m_model.planeCount;
    auto halftone = std::make_unique<CHalftone>(m_pPrn);
    halftone->halftoneMode = ModeNumber(HalftoneMode::Epson_CMYKContone);
    // The raw pointer stays valid after the move below: only ownership changes hands, the
    // halftoner itself stays where it is.
    CHalftone* h = halftone.get();
    m_pPrn->halftone = std::move(halftone);
    return h->OpenJob(m_pPrn) == 0;
}

void CHTM2Layered::SetJobModes(int printModeID, int colorMode) {
    if (m_model.planeCount < 5 && colorMode != kHTM2ColorCMYK) {
        // The lines of this model have no spot plane to print in the same pass.
        m_pPrn->Log(1000, "%s: %s needs a spot plane this model does not have; CMYK is printed",
                    Text("GetPrintModeID").c_str(), strColorMode(colorMode).c_str());
        colorMode = kHTM2ColorCMYK;
        m_bSplitHeadWhite = false;
        m_bSplitHeadMetallic = false;
    }
    // Two copies are kept because the layers overwrite m_nPrintModeID and m_nColorMode as they
    // print; OpenPage restores them from the job copies.
    m_nPrintModeID = m_nJobPrintModeID = printModeID;
    m_nColorMode = m_nJobColorMode = colorMode;
}

// ---- layer list

bool CHTM2Layered::IsLayered(int colorMode) const {
    // A page needs layers when a spot ink is printed that the colour mode does not already lay
    // down beside CMYK. With white on and metallic off, plain CMYK gives true (white needs a layer
    // of its own), while CMYK+White gives false, as one pass prints both. With both spot inks on,
    // either pair mode still gives true.
    const bool w = m_bPrintWhite, m = m_bPrintMetallic;
    if (!w && !m) return false;
    if (colorMode == kHTM2ColorCMYKMetallic && !w) return false;
    if (colorMode == kHTM2ColorCMYKWhite && !m) return false;
    return true;
}

// White and metallic layers take print modes of their own from the model, white having a separate
// one for print quality 3. Other layers use the job's mode, read from the job copy because
// m_nPrintModeID changes from layer to layer.
int CHTM2Layered::LayerPrintModeID(int colorMode) const {
    switch (colorMode) {
        case kHTM2ColorWhite:
            return m_pPrn->printQuality == 3 ? m_model.whiteLayerPrintModeBest : m_model.whiteLayerPrintMode;
        case kHTM2ColorMetallic:
            return m_model.metallicLayerPrintMode;
        default:
            return m_nJobPrintModeID;
    }
}

// Decides the layers and their printing order, and which planes have to be stored; the file itself
// is made later by InitTempLayer. The first layer prints live, so only the second one's plane is
// flagged: white on colour gives {CMYK, White} and stores white, colour on white gives {White,
// CMYK} and stores CMYK.
bool CHTM2Layered::SetTempFile() {
    m_pPrn->Log(3000, "%s:", Text("SetTempFile").c_str());
    m_pPrn->Log(3000, "Print White    = %s", m_bPrintWhite ? "true" : "false");
    if (m_bPrintWhite)
        m_pPrn->Log(3000, "White print mode = %s", m_bWhiteOnColor ? "White on Color" : "Color on White");
    m_vecLayerModes.clear();
    m_vecLayerPrintModeIDs.clear();
    // Fills both lists together, so that index i names the same layer in each; ClosePage relies on
    // that.
    auto layers = [this](std::initializer_list<int> modes) {
        for (int mode : modes) {
            m_vecLayerModes.push_back(mode);
            m_vecLayerPrintModeIDs.push_back(LayerPrintModeID(mode));
        }
    };
    if (!m_bPrintWhite) {
        layers({kHTM2ColorCMYK});
        m_pPrn->Log(3000, "No temp file creation. White and Metallic = off");
    } else if (m_bSplitHeadWhite && m_nLayerMethod == 2) {
        layers({kHTM2ColorCMYKWhite});
        m_pPrn->Log(3000, "CMYK+WH printing in one pass layer mode.");
    } else if (m_bSplitHeadWhite) {
        // Split-head white is accepted only with layer method 2. The lists are still empty here,
        // and the false return makes OpenPage give up the page.
        m_pPrn->Log(0, "%s: Ink combination is not supported", Text("SetTempFile").c_str());
        return false;
    } else if (m_bWhiteOnColor) {
        layers({kHTM2ColorCMYK, kHTM2ColorWhite});
        m_bStoreWhite = true;
        m_pPrn->Log(3000, "CMYK+WH printing in multi pass layer mode. White on Color");
    } else {
        layers({kHTM2ColorWhite, kHTM2ColorCMYK});
        m_bStoreCMYK = true;
        m_pPrn->Log(3000, "CMYK+WH printing in multi pass layer mode. Color On White");
    }
    return true;
}

// The store flags are handed over at construction, so SetTempFile must have run first. An existing
// file object is kept with its old flags, which is why a page has to drop its own through
// DestroyTempLayer before the next one starts.
bool CHTM2Layered::InitTempLayer() {
    if (!m_pTempFile)
        m_pTempFile = std::make_unique<CTempFile>(m_pPrn, m_nLineBytes, m_bStoreCMYKS, m_bStoreCMYK,
                                                  m_bStoreWhite, m_bStoreMetallic, m_bCMYKSMetallic);
    return true;
}

void CHTM2Layered::DestroyTempLayer() {
    // Its files and folder go with it.
    m_pTempFile.reset();
}

// ---- page

bool CHTM2Layered::OpenPage() {
    if (!m_pLibrary || !m_pSpool) return false;
    // The previous page may have ended on a layer with another mode, so the job's values are put
    // back before IsLayered looks at them.
    m_nPrintModeID = m_nJobPrintModeID;
    m_nColorMode = m_nJobColorMode;
    m_vecLayerModes.clear();
    m_vecLayerPrintModeIDs.clear();
    m_nLayer = 0;
    m_bLayeredPage = IsLayered(m_nColorMode);
    if (m_bLayeredPage) {
        m_pSpool->phaseTag = SPLTAG_OPEN_PAGE;
        // Repeat mode has to begin before the first layer's StartPage. A refusal is logged and
        // remembered in m_bRepeatMode, so that EndRepeatMode is called only for a mode that did
        // start.
        const EPHR_RESULT r = m_pLibrary->StartRepeatMode();
        m_bRepeatMode = r == 0;
        if (r != 0)
            m_pPrn->Log(0, "%s: StartRepeatMode: %s", Text("OpenPage").c_str(),
                        m_pLibrary->LastError().c_str());
        m_pPrn->Log(3000, "StartRepeatMode");
        m_bStoreWhite = m_bStoreMetallic = m_bStoreCMYK = m_bStoreCMYKS = m_bCMYKSMetallic = false;
        // Giving up here or below leaves repeat mode on and m_bLayeredPage set. ClosePage is what
        // ends them; it then finds empty layer lists and replays nothing.
        if (!SetTempFile()) {
            m_vecLayerModes.clear();
            m_vecLayerPrintModeIDs.clear();
            return false;
        }
        // From here on the page's current mode is that of its first layer, which may differ from
        // the job's: colour on white starts with White although the job mode is CMYK.
        m_nColorMode = m_vecLayerModes.front();
        m_nPrintModeID = m_vecLayerPrintModeIDs.front();
        InitTempLayer();
        if (m_pTempFile && m_pTempFile->bFailed()) {
            // Without its stored layers the page would print only in part.
            m_pPrn->Log(0, "%s: the page's layers cannot be stored; the page is not printed",
                        Text("OpenPage").c_str());
            DestroyTempLayer();
            m_vecLayerModes.clear();
            m_vecLayerPrintModeIDs.clear();
            return false;
        }
        m_nLayer = 0;
    }
    // The first layer is opened with false as well, since it is the one that opens the page at the
    // printer; true is kept for the replayed layers.
    const int r = HTM2OpenPage(false);
    // ClosePage reads this to decide whether the stored layers may be replayed.
    m_bFirstLayerStarted = r == 0;
    m_pPrn->Log(3000, "%s", Text("OpenPage").c_str());
    return r == 0;
}

void CHTM2Layered::SetPageParameters() {
    // Decided for each library page by the colour mode it prints: a page that began in layers
    // may come down to one layer that prints its inks in one pass, which feeds as the job asks.
    if (!IsLayered(m_nColorMode)) {
        SetPrintParam();
        return;
    }
    // Every layer of a layered page is printed without the feed after print: the media must not
    // move between the layers, and the library's repeat mode ends the page.
    const int saved = m_pPrn->feedAfterPrint;
    // The print object's own setting is swapped just for this call and put back afterwards,
    // because later pages and one-pass layers still need the job's value.
    m_pPrn->feedAfterPrint = kFeedAfterPrintOff;
    SetPrintParam();
    m_pPrn->feedAfterPrint = saved;
}

// Opens the page at the printer once, whatever the number of layers: the page link goes first,
// then the library's open-page bytes. m_bPrinterPageOpen stays set until a close-page block has
// been dealt with.
void CHTM2Layered::SendOpenPageBlocks() {
    if (m_bPrinterPageOpen) return;
    m_pSpool->Write(SPLTAG_PAGE_LINK, {});
    m_pSpool->Write(SPLTAG_OPEN_PAGE, m_pSpool->openPageBytes);
    m_pSpool->openPageBytes.clear();
    m_pSpool->openPageSent = true;
    m_pSpool->closePageSent = false;
    m_bPrinterPageOpen = true;
}

// Starts one library page: a whole one-pass page, a first layer or a replayed layer. The caller
// must have set m_nColorMode and m_nPrintModeID. Returns 0 when the library accepted the page,
// otherwise -1 with no band buffer made and m_bPageOpen not set.
int CHTM2Layered::HTM2OpenPage(bool layer) {
    if (!m_pLibrary || !m_pSpool) return -1;
    m_pSpool->phaseTag = layer ? SPLTAG_DATA : SPLTAG_OPEN_PAGE;
    int32_t mode = m_nPrintModeID;
    m_pLibrary->SetValue(102, &mode, 1);
    SetPageParameters();
    // Position 0 goes to the ink laid down first. By default that is the spot ink with colour over
    // it; when the spot ink is printed on top of colour the two swap. Set_EPHR_BASE_INFO reads
    // both indices, so they must be settled before it runs.
    m_nSpotIndex = 0;
    m_nColorIndex = 1;
    if ((m_nColorMode == kHTM2ColorCMYKWhite && m_bWhiteOnColor && m_bPrintWhite) ||
        (m_nColorMode == kHTM2ColorCMYKMetallic && m_bMetallicOnColor && m_bPrintMetallic)) {
        m_nSpotIndex = 1;
        m_nColorIndex = 0;
    }
    Set_EPHR_BASE_INFO();
    Set_EPHR_IMAGE_INFO();
    Set_EPHR_CONVERT_INFO();
    if (m_nColorMode == kHTM2ColorWhite && m_model.useWhiteOnWhiteLayer) SetUseWhite(1);
    const EPHR_RESULT r = m_pLibrary->StartPage(&m_BaseInfo, m_nImageCount, m_pImageInfo.get(),
                                                m_nConvertCount, m_pConvertInfo.get());
    // Sent before the result is looked at, so the bytes already spooled reach the host in order.
    // After a refused first page the printer page is therefore open, and SendCloseBlockOrDrop
    // closes it.
    if (layer)
        FlushPageData();
    else
        SendOpenPageBlocks();
    m_nLinesInBand = 0;
    m_nBandTop = 0;
    m_pSpool->phaseTag = SPLTAG_DATA;
    // These arrays serve the StartPage call alone and are built anew for the next layer. The ink
    // groups in m_BaseInfo point at a member array and statics, which remain.
    m_pImageInfo.reset();
    m_pConvertInfo.reset();
    m_nImageCount = m_nConvertCount = 0;
    if (r != 0) {
        m_pPrn->Log(0, "%s: %s", Text("HTM2OpenPage").c_str(), m_pLibrary->LastError().c_str());
        return -1;
    }
    m_pPrn->Log(2000, "%s", Text("HTM2OpenPage").c_str());
    InitBandBuffer();
    m_bPageOpen = true;
    m_bPageStarted = true;
    return 0;
}

void CHTM2Layered::Set_EPHR_BASE_INFO() {
    SetBasePaperSize();
    m_BaseInfo.reserved1 = 0;
    m_BaseInfo.reserved2 = 0;
    // m_BaseInfo is reused from layer to layer, so a mode without a spot pair must clear the group
    // count and pointer that an earlier pair mode may have left.
    if (!IsSpotPair(m_nColorMode)) {
        m_BaseInfo.inkGroupCount = 0;
        m_BaseInfo.inkGroups = nullptr;
        return;
    }
    // For CMYK+White printed white on colour, the spot index is 1 and the colour index 0: group 0
    // gets ColorInk (101) on channel 0, and group 1 gets WhiteInk (218) on channel 1.
    tagEPHR_INK_GROUP& spot = m_InkGroups[m_nSpotIndex];
    tagEPHR_INK_GROUP& color = m_InkGroups[m_nColorIndex];
    spot = {1, m_nColorMode == kHTM2ColorCMYKWhite ? &WhiteInk : &SilverInk, 1, &ChannelIndex[m_nSpotIndex]};
    color = {1, &ColorInk, 1, &ChannelIndex[m_nColorIndex]};
    m_BaseInfo.inkGroupCount = 2;
    m_BaseInfo.inkGroups = m_InkGroups;
}

void CHTM2Layered::Set_EPHR_IMAGE_INFO() {
    // One entry per data channel, in the order of the band bitmaps.
    enum Entry { kCMYK, kWhite, kMetallic };
    std::vector<Entry> entries;
    switch (m_nColorMode) {
        case kHTM2ColorCMYK:
            entries = {kCMYK};
            break;
        case kHTM2ColorCMYKWhite:
            entries = m_bWhiteOnColor ? std::vector<Entry>{kCMYK, kWhite} : std::vector<Entry>{kWhite, kCMYK};
            break;
        case kHTM2ColorCMYKMetallic:
            entries = m_bMetallicOnColor ? std::vector<Entry>{kCMYK, kMetallic}
                                         : std::vector<Entry>{kMetallic, kCMYK};
            break;
        case kHTM2ColorMetallic:
            entries = {kMetallic};
            break;
        case kHTM2ColorWhite:
            entries = {kWhite};
            break;
        default:
            break;
    }
    m_nImageCount = static_cast<int>(entries.size());
    // The spare entry keeps the array from being empty when an unknown mode yields no channels;
    // m_nImageCount does not include it.
    m_pImageInfo = std::make_unique<tagEPHR_IMAGE_INFO[]>(entries.size() + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        tagEPHR_IMAGE_INFO& info = m_pImageInfo[i];
        info.resX = m_pPrn->printerResX;
        info.resY = m_pPrn->printerResY;
        info.width = m_nWidth;
        info.height = m_nHeight;
        info.codeCount = 1;
        if (entries[i] == kCMYK) {
            info.kind = 2;
            info.codes = &DataChCode_CMYKSET_ALL;
            info.channelCount = 4;
        } else {
            info.kind = 3;
            info.codes = entries[i] == kWhite ? &DataChCode_EPHR_INK_WHITE : &DataChCode_EPHR_INK_MTSILVER;
            info.channelCount = 1;
        }
    }
}

// Lists the inks in the same order as Set_EPHR_IMAGE_INFO lists the channels and InitBandBuffer
// the bitmaps. A change of order in one has to be made in all three, or plane data would be
// printed with the wrong ink.
void CHTM2Layered::Set_EPHR_CONVERT_INFO() {
    std::vector<int32_t*> inks;
    switch (m_nColorMode) {
        case kHTM2ColorCMYK:
            inks = {&InkCode_INKSET_ALL};
            break;
        case kHTM2ColorCMYKWhite:
            inks = m_bWhiteOnColor ? std::vector<int32_t*>{&InkCode_INKSET_ALL, &InkCode_EPHR_INK_WHITE}
                                   : std::vector<int32_t*>{&InkCode_EPHR_INK_WHITE, &InkCode_INKSET_ALL};
            break;
        case kHTM2ColorCMYKMetallic:
            inks = m_bMetallicOnColor
                       ? std::vector<int32_t*>{&InkCode_INKSET_ALL, &InkCode_EPHR_INK_MTSILVER}
                       : std::vector<int32_t*>{&InkCode_EPHR_INK_MTSILVER, &InkCode_INKSET_ALL};
            break;
        case kHTM2ColorMetallic:
            inks = {&InkCode_EPHR_INK_MTSILVER};
            break;
        case kHTM2ColorWhite:
            inks = {&InkCode_EPHR_INK_WHITE};
            break;
        default:
            break;
    }
    m_nConvertCount = static_cast<int>(inks.size());
    m_pConvertInfo = std::make_unique<tagEPHR_CONVERT_INFO[]>(inks.size() + 1);
    for (std::size_t i = 0; i < inks.size(); ++i)
        m_pConvertInfo[i] = {static_cast<int32_t>(i), 1, inks[i], 4, 0, 0};
}

void CHTM2Layered::InitBandBuffer() {
    // The width of the halftoner's lines and of the lines the layer files replay.
    m_nPlaneBytes = CTempFile::LayerPlaneBytes(*m_pPrn);
    // A CMYK line is four planes side by side. With 1000 bytes a plane it takes 4000, so the CMYK
    // band buffer holds 256000 bytes and the spot buffer 64000.
    m_nLineBytes = 4 * m_nPlaneBytes;
    auto set = std::make_unique<HTM2BandSet>();
    const bool cmyk = m_nColorMode != kHTM2ColorWhite && m_nColorMode != kHTM2ColorMetallic;
    // CMYK alone gets just the CMYK buffer, White or Metallic alone just the spot buffer, and the
    // pair modes get both.
    const bool spot = !cmyk || IsSpotPair(m_nColorMode);
    auto buffer = [](int lineBytes) {
        const std::size_t bytes = static_cast<std::size_t>(lineBytes) * kBandLines;
        return std::make_unique<uint8_t[]>(bytes == 0 ? 1 : bytes);  // value-initialised: zeroed
    };
    // These point into the old band set, which is freed at the end of this method; a plane the
    // mode does not use keeps a null pointer.
    m_pBandBuffer = nullptr;
    m_pSpotBuffer = nullptr;
    if (cmyk) {
        set->buffer[0] = buffer(m_nLineBytes);
        set->info[0] = {set->buffer[0].get(), m_nLineBytes, 0};
        m_pBandBuffer = set->buffer[0].get();
    }
    if (spot) {
        set->buffer[1] = buffer(m_nPlaneBytes);
        set->info[1] = {set->buffer[1].get(), m_nPlaneBytes, 0};
        m_pSpotBuffer = set->buffer[1].get();
    }
    if (cmyk && spot) {
        // Puts the bitmaps in laying order: CMYK first when the spot ink goes on top, otherwise
        // the spot bitmap first.
        const bool spotLast = m_nColorMode == kHTM2ColorCMYKWhite ? m_bWhiteOnColor : m_bMetallicOnColor;
        set->count = 2;
        set->bmp[0] = spotLast ? &set->info[0] : &set->info[1];
        set->bmp[1] = spotLast ? &set->info[1] : &set->info[0];
    } else {
        set->count = 1;
        set->bmp[0] = cmyk ? &set->info[0] : &set->info[1];
    }
    m_nBandCount = set->count;
    // Moving the unique_ptr leaves the band set at its address, so the bmp pointers into its own
    // info array stay valid.
    m_pBandSet = std::move(set);
}

// Copies one line into the next free row and returns true while the band has room for more. The
// 64th line is stored and gives false, which tells Print to send the band.
bool CHTM2Layered::FillBandBuffer(unsigned char* line) {
    if (m_nLinesInBand >= kBandLines) return false;
    const std::size_t row = static_cast<std::size_t>(m_nLinesInBand);
    const std::size_t lineBytes = static_cast<std::size_t>(m_nLineBytes);
    const std::size_t planeBytes = static_cast<std::size_t>(m_nPlaneBytes);
    // A host line holds CMYK, then white, then metallic. With 1000 bytes a plane, white starts at
    // 4000 and metallic at 5000.
    auto cmyk = [&] { std::memcpy(m_pBandBuffer + row * lineBytes, line, lineBytes); };
    auto spot = [&](std::size_t offset) {
        std::memcpy(m_pSpotBuffer + row * planeBytes, line + offset, planeBytes);
    };
    switch (m_nColorMode) {
        case kHTM2ColorCMYK:
            cmyk();
            break;
        case kHTM2ColorCMYKWhite:
            cmyk();
            spot(lineBytes);
            break;
        case kHTM2ColorCMYKMetallic:
            cmyk();
            // A replayed line holds the layer's spot plane right after its CMYK part.
            spot(m_bReplaying ? lineBytes : lineBytes + planeBytes);
            break;
        case kHTM2ColorMetallic:
            // A replayed single-ink line is nothing but that plane, so it is read from offset 0
            // instead of its place in the host's line.
            spot(m_bReplaying ? 0 : lineBytes + planeBytes);
            break;
        case kHTM2ColorWhite:
            spot(m_bReplaying ? 0 : lineBytes);
            break;
        default:
            break;
    }
    ++m_nLinesInBand;
    return m_nLinesInBand < kBandLines;
}

bool CHTM2Layered::SendBand() {
    m_pSpool->phaseTag = SPLTAG_DATA;
    // The lines the band holds, cut at the page height: a page that got fewer lines than it
    // announced sends no stale rows.
    const int lines = std::max(0, std::min(m_nLinesInBand, m_nHeight - m_nBandTop));
    m_Area[0].page = {0, m_nBandTop, m_nWidth, m_nBandTop + lines};
    m_Area[0].band = {0, 0, m_nWidth, lines};
    // The CMYK and spot bitmaps cover the same rows, so both area entries are equal.
    m_Area[1] = m_Area[0];
    const EPHR_RESULT r = m_pLibrary->BandOut(1, m_pArea, m_nBandCount, m_pBandSet->bmp);
    if (r != 0) {
        // The band keeps its lines and its place on the page and goes out again.
        m_pPrn->Log(0, "%s: BandOut returns error: %s", Text("Print").c_str(), strErrorID2String(r).c_str());
        return false;
    }
    m_nLinesInBand = 0;
    // Advances by a full band even after a short one, so a partly filled band may be sent only as
    // the last of a page.
    m_nBandTop += kBandLines;
    return true;
}

// Takes one line from the host or from a layer file; a null line sends whatever the band holds.
// False means that the line was refused, a layer file did not store it, or a band was not
// accepted.
bool CHTM2Layered::Print(unsigned char* line) {
    if (!m_pLibrary || !m_pSpool || !m_bPageOpen || !m_pBandSet) return false;
    if (!line) return SendBand();
    // A band left full by a refused output goes out first. When it is refused again the line is
    // refused whole, for the layer files too, so that the layers stay in register.
    if (m_nLinesInBand >= kBandLines && !SendBand()) return false;
    bool stored = true;
    // A replayed line comes out of these files and must not be written back to them.
    if (!m_bReplaying && m_pTempFile) {
        const int planes = m_model.planeCount;
        // Each write stands to the left of the &&, so the remaining files still receive their part
        // of the line after one has failed and the files keep the same line count.
        stored = m_pTempFile->WriteCMYKS(line) && stored;
        stored = m_pTempFile->WriteCMYK(line) && stored;
        if (planes >= 5) stored = m_pTempFile->WriteWhite(line + m_nLineBytes) && stored;
        if (planes >= 6) stored = m_pTempFile->WriteMetallic(line + m_nLineBytes + m_nPlaneBytes) && stored;
    }
    // True means the band still has room. Otherwise this line completed it and it goes out at
    // once; if that is refused, the full band stays and the next call tries again.
    if (FillBandBuffer(line)) return stored;
    return SendBand() && stored;
}

// Ends the library page that HTM2OpenPage started and frees its band. With layer true the printer
// page stays open for further layers; with false the close-page block goes out too. Returns false
// at once when no library page is open, as after a refused StartPage.
bool CHTM2Layered::HTM2EndPage(bool layer) {
    if (!m_pLibrary || !m_pSpool || !m_bPageOpen) return false;
    // The last band; refused, it is sent once more, as a band is at the next line.
    const bool flushed = Print(nullptr) || Print(nullptr);
    // Page data must reach the host ahead of the close-page block, and ResetSpool below drops
    // whatever is still held.
    FlushPageData();
    EPHR_RESULT r = 0;
    if (layer) {
        // Between layers the printer page goes on, so the bytes of this EndPage count as page data
        // and are sent as such.
        m_pSpool->phaseTag = SPLTAG_DATA;
        r = m_pLibrary->EndPage(1);
        FlushPageData();
        m_pPrn->Log(3000, "%s( Layer )", Text("HTM2EndPage").c_str());
    } else {
        // Switched before EndPage, so that the bytes the library returns while ending the page are
        // gathered for the close-page block.
        m_pSpool->phaseTag = SPLTAG_CLOSE_PAGE;
        r = m_pLibrary->EndPage(1);
        if (!m_pSpool->closePageSent) {
            m_pSpool->Write(SPLTAG_CLOSE_PAGE, m_pSpool->closePageBytes);
            m_pSpool->closePageBytes.clear();
            m_pSpool->closePageSent = true;
            m_pSpool->openPageSent = false;
            m_bPrinterPageOpen = false;
        }
        m_pPrn->Log(3000, "%s", Text("HTM2EndPage").c_str());
    }
    if (r != 0)
        m_pPrn->Log(0, "%s: EndPage: %s", Text("HTM2EndPage").c_str(), m_pLibrary->LastError().c_str());
    m_pBandSet.reset();
    m_pBandBuffer = nullptr;
    m_pSpotBuffer = nullptr;
    m_nBandTop = 0;
    m_nLinesInBand = 0;
    m_bPageOpen = false;
    m_bPageStarted = false;
    ResetSpool();
    return r == 0 && flushed;
}

void CHTM2Layered::FlushPageData() {
    if (m_pSpool->pageData.empty()) return;
    m_pSpool->Write(SPLTAG_DATA, m_pSpool->pageData);
    m_pSpool->pageData.clear();
}

// Pairs with StartRepeatMode in OpenPage. The flag is cleared even when the library reports an
// error, so the mode is not ended twice.
void CHTM2Layered::EndRepeatModeIfStarted() {
    if (!m_bRepeatMode) return;
    const EPHR_RESULT r = m_pLibrary->EndRepeatMode();
    if (r != 0)
        m_pPrn->Log(0, "%s: EndRepeatMode: %s", Text("ClosePage").c_str(), m_pLibrary->LastError().c_str());
    m_pPrn->Log(3000, "EndRepeatMode");
    m_bRepeatMode = false;
}

// After a one-pass page that ended normally, HTM2EndPage has already sent the block and this finds
// nothing to do. It sends the block itself for a layered page, whose layers leave the printer page
// open, and for a page the library refused after its open-page block had gone out.
void CHTM2Layered::SendCloseBlockOrDrop() {
    if (m_bPrinterPageOpen) {
        FlushPageData();
        if (!m_pSpool->closePageSent) {
            m_pSpool->Write(SPLTAG_CLOSE_PAGE, m_pSpool->closePageBytes);
            m_pSpool->closePageBytes.clear();
            m_pSpool->closePageSent = true;
        }
        m_bPrinterPageOpen = false;
        return;
    }
    // A page that never opened at the printer gets no page data and no close-page block.
    if (!m_pSpool->pageData.empty() || !m_pSpool->openPageBytes.empty())
        m_pPrn->Log(1000, "%s: the page did not open; %zu bytes of the library dropped",
                    Text("ClosePage").c_str(), m_pSpool->pageData.size() + m_pSpool->openPageBytes.size());
}

int CHTM2Layered::PlaybackCallBack(void* context, const void* line, unsigned long /*length*/) {
    // The context is the address of m_pSelf, not the object itself, hence the extra dereference.
    CHTM2Layered* self = *static_cast<CHTM2Layered**>(context);
    // The layer file hands out its own line buffer; Print only reads it.
    self->Print(static_cast<unsigned char*>(const_cast<void*>(line)));
    return 0;
}

// Feeds the stored lines of one layer back into Print, which the caller must have prepared with
// HTM2OpenPage and m_bReplaying. The pair modes share one stored line format, CMYK followed by the
// spot plane. An unknown mode has nothing to replay and counts as success.
bool CHTM2Layered::ReplayLayer(int colorMode) {
    m_pSelf = this;
    m_pTempFile->SetCallBack(&CHTM2Layered::PlaybackCallBack, &m_pSelf);
    switch (colorMode) {
        case kHTM2ColorCMYK:
            return m_pTempFile->PlayBackCMYK();
        case kHTM2ColorCMYKWhite:
        case kHTM2ColorCMYKMetallic:
            return m_pTempFile->PlayBackCMYKS();
        case kHTM2ColorMetallic:
            return m_pTempFile->PlayBackMetallic();
        case kHTM2ColorWhite:
            return m_pTempFile->PlayBackWhite();
        default:
            return true;
    }
}

bool CHTM2Layered::ClosePage() {
    if (!m_pLibrary || !m_pSpool) return false;
    if (!m_bLayeredPage) {
        const bool r = HTM2EndPage(false);
        // A page whose open-page block went out is closed also when the library refused it.
        SendCloseBlockOrDrop();
        // Counted whether or not the page succeeded; the layered path below does the same.
        ++m_pSpool->pageCounter;
        m_pPrn->Log(3000, "%s", Text("ClosePageOnePass").c_str());
        ResetSpool();
        return r;
    }
    // A layer that did not end or replay fails the page as the first one does.
    bool r = HTM2EndPage(true);
    // Layer 0 was printed live while the host sent its lines, so the replay starts at index 1. A
    // list with a single layer skips the loop altogether.
    m_nLayer += 1;
    m_bStoreWhite = m_bStoreMetallic = m_bStoreCMYK = m_bStoreCMYKS = m_bCMYKSMetallic = false;
    // Writing has to be finished before the same files are played back.
    if (m_pTempFile) m_pTempFile->CloseWrite();
    m_nBandTop = 0;
    // A first layer the library refused took no line, so the layer files hold none to replay.
    if (!m_bFirstLayerStarted && m_pTempFile)
        m_pPrn->Log(0, "%s: the first layer did not print; the stored layers are not replayed",
                    Text("ClosePage").c_str());
    for (int i = m_nLayer;
         i < static_cast<int>(m_vecLayerModes.size()) && m_pTempFile && m_bFirstLayerStarted; ++i) {
        const int mode = m_vecLayerModes[static_cast<std::size_t>(i)];
        m_nColorMode = mode;
        m_nLayer = i;
        // An empty spot layer is skipped before DoRepeat, so the library is not asked for a repeat
        // that no page would follow. For {CMYK, White} with no white in the page, the CMYK layer
        // is all that prints.
        if (mode == kHTM2ColorWhite && m_pTempFile->bWhiteEmpty()) continue;
        if (mode == kHTM2ColorMetallic && m_pTempFile->bMetallicEmpty()) continue;
        // Has to come before the StartPage of each further layer. A refusal marks the page as
        // failed, but the layer is still tried.
        const EPHR_RESULT d = m_pLibrary->DoRepeat();
        if (d != 0) {
            m_pPrn->Log(0, "%s: DoRepeat: %s", Text("ClosePage").c_str(), m_pLibrary->LastError().c_str());
            r = false;
        }
        m_pPrn->Log(3000, "DoRepeat");
        m_nPrintModeID = m_vecLayerPrintModeIDs[static_cast<std::size_t>(i)];
        // Must be set before the first replayed line: it changes the plane offsets in
        // FillBandBuffer and stops Print from storing the line again.
        m_bReplaying = true;
        const int c = HTM2OpenPage(true);
        m_pPrn->Log(3000, "%s", Text("OpenLayer").c_str());
        if (c == 0) {
            if (!ReplayLayer(mode)) {
                m_pPrn->Log(0, "%s: the stored layer %s did not replay whole", Text("ClosePage").c_str(),
                            strColorMode(mode).c_str());
                r = false;
            }
            if (!HTM2EndPage(true)) r = false;
            m_pPrn->Log(3000, "%s", Text("CloseLayer").c_str());
        } else {
            r = false;
        }
    }
    // Ended whether or not a layer was replayed: the library must not stay in repeat mode.
    EndRepeatModeIfStarted();
    m_bReplaying = false;
    // The files are dropped only now that the last layer has been read; the next layered page
    // makes new ones with its own store flags.
    DestroyTempLayer();
    // Follows EndRepeatMode, so page data the library returns while leaving repeat mode is flushed
    // ahead of the close-page block.
    SendCloseBlockOrDrop();
    ++m_pSpool->pageCounter;
    m_bPageOpen = false;
    m_bLayeredPage = false;
    ResetSpool();
    return r;
}
