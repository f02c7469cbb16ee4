#include "backend/surecolor/epmc/surecolor_media_list.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <span>

namespace {

// One row of a quality table: the resolution (resY 0: any), the pass codes it takes
// (codeCount 0: any), the quality index and its name.
struct QualityRow {
    int resX;
    int resY;
    int codes[2];
    int codeCount;
    int index;
    const char* name;
};

// One row of a quality index's pass codes: resolution (resY 0: any), index (-1: any).
struct PassCodeRow {
    int resX;
    int resY;
    int index;
    int codes[2];
    int codeCount;
};

// clang-format off
constexpr QualityRow kQualityS70[] = {
    {360,  0,    {0, 0},     0, 0, "Draft (360x720 dpi)"},
    {720,  720,  {240, 0},   1, 1, "Speed (720x720 dpi)"},
    {720,  720,  {242, 245}, 2, 2, "Production (720x720 dpi)"},
    {720,  1440, {0, 0},     0, 3, "Quality (720x1440 dpi)"},
    {1440, 1440, {0, 0},     0, 4, "High Quality (1440x1440 dpi)"},
};
// The SC-S70600 compares the index only at 720 x 720; its user keeps 360-dpi modes for
// index 0 alone.
constexpr PassCodeRow kPassCodesS70[] = {
    {720,  720,  1,  {240, 0},   1},
    {720,  720,  2,  {242, 245}, 2},
    {360,  0,    -1, {240, 0},   1},
    {720,  1440, -1, {240, 241}, 2},
    {1440, 1440, -1, {240, 0},   1},
};

constexpr QualityRow kQualityS50[] = {
    {720, 720,  {240, 0},   1, 0, "Speed (720x720 dpi)"},
    {720, 720,  {241, 243}, 2, 1, "Production2 (720x720 dpi)"},
    {720, 1440, {240, 0},   1, 2, "Production1 (720x1440 dpi)"},
    {720, 1440, {241, 243}, 2, 3, "Quality (720x1440 dpi)"},
};
constexpr PassCodeRow kPassCodesS50[] = {
    {720, 720,  0, {240, 0},   1},
    {720, 720,  1, {241, 243}, 2},
    {720, 1440, 2, {240, 0},   1},
    {720, 1440, 3, {241, 243}, 2},
};

// The SC-R70600 answers an index with exactly the codes of its row.
constexpr QualityRow kQualityR70[] = {
    {720,  720,  {242, 0},   1, 0, "8 Pass (Speed)"},
    {720,  720,  {243, 0},   1, 1, "8 Pass (Production)"},
    {720,  1440, {240, 0},   1, 2, "10 Pass"},
    {720,  1440, {241, 0},   1, 3, "12 Pass"},
    {720,  1440, {242, 0},   1, 4, "16 Pass"},
    {1440, 1440, {240, 241}, 2, 5, "18 Pass"},
};
// clang-format on

constexpr const char* kUnknownQuality = "unknown Quality";

bool ResolutionFits(int rowX, int rowY, int resX, int resY) {
    return rowX == resX && (rowY == 0 || rowY == resY);
}

const QualityRow* FindQuality(std::span<const QualityRow> rows, int resX, int resY, int passCode) {
    for (const QualityRow& row : rows) {
        if (!ResolutionFits(row.resX, row.resY, resX, resY)) continue;
        if (row.codeCount == 0) return &row;
        if (std::find(row.codes, row.codes + row.codeCount, passCode) != row.codes + row.codeCount)
            return &row;
    }
    return nullptr;
}

void Quality(std::span<const QualityRow> rows, int resX, int resY, int passCode, std::string& name,
             int& index) {
    name = kUnknownQuality;
    index = -1;
    if (const QualityRow* row = FindQuality(rows, resX, resY, passCode)) {
        name = row->name;
        index = row->index;
    }
}

void AppendCodes(std::span<const PassCodeRow> rows, int resX, int resY, int index, std::vector<int>& out) {
    for (const PassCodeRow& row : rows) {
        if (!ResolutionFits(row.resX, row.resY, resX, resY)) continue;
        if (row.index != -1 && row.index != index) continue;
        out.insert(out.end(), row.codes, row.codes + row.codeCount);
        return;
    }
}

// The number atoi would read (blanks, a sign, digits), held within the int range, so that
// an overlong number in a library's text stays defined.
int LeadingNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The text after the first ';', or the whole text without one.
std::string NumberPart(const std::string& text) {
    const std::size_t semicolon = text.find(';');
    return semicolon == std::string::npos ? text : text.substr(semicolon + 1);
}

// Media IDs and print-mode IDs are 32-bit: sums of outside numbers wrap instead of overflowing.
int32_t Wrap(long long value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

std::string Join(const std::string& folder, const char* relative) {
    if (folder.empty() || folder.back() == '/') return folder + relative;
    return folder + "/" + relative;
}

}  // namespace

SureColorPrintModeFiles SureColorFilesS50(const std::string& pluginFolder) {
    return {Join(pluginFolder, "HTM2/EPMCS50600"), Join(pluginFolder, "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini")};
}

SureColorPrintModeFiles SureColorFilesS70(const std::string& pluginFolder) {
    return {Join(pluginFolder, "HTM2/EPMCS70600"), Join(pluginFolder, "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini")};
}

SureColorPrintModeFiles SureColorFilesR70(const std::string& pluginFolder) {
    return {Join(pluginFolder, "HTM2/EPMCR706X0"), Join(pluginFolder, "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini")};
}

std::string SureColorEPMCBundlePath(const std::string& pluginFolder) {
    return Join(pluginFolder, "HTM2/Mac/EPMC.plugin");
}

CSureColorMediaList::CSureColorMediaList(const char* folder, const char* printModeFolder,
                                         const char* moduleIni, int modelID)
    : m_strFolder(folder != nullptr ? folder : ""),
      m_strPrintModeFolder(printModeFolder != nullptr ? printModeFolder : ""),
      m_strModuleIni(moduleIni != nullptr ? moduleIni : ""),
      m_nModelID(modelID) {
    m_MediaTypeNames = {
        {3002, "Fabric"},
        {4000, "Vinyl"},
        {4001, "Vinyl (long term)"},
        {4002, "Translucent Vinyl"},
        {4003, "Transparent (Vinyl)"},
        {4004, "Vinyl-5"},
        {4005, "Banner"},
        {4010, "Transparent (PET)"},
        {6000, "Paper (for watercolor ink)"},
        {6001, "Paper (for solvent ink)"},
        {6002, "Synthetic paper"},
    };
    m_LayerNames = {
        {0, ""},
        {1, "Outdoor"},
        {2, "White[Surface]"},
        {3, "White[Reverse]"},
        {4, "Metallic-Silver"},
        {11, "Outdoor"},
        {12, "White[Surface]/Multi pass layer print"},
        {13, "White[Reverse]/Multi pass layer print"},
        {14, "Metallic-Silver/Multi pass layer print"},
    };
}

CSureColorMediaList::~CSureColorMediaList() {
    m_EPMC.DeleteInstance();
    m_EPMC.FreeLibrary();
}

bool CSureColorMediaList::Init() {
    m_strInitProblem.clear();
    if (m_strPrintModeFolder.empty() || m_strModuleIni.empty()) {
        m_strInitProblem = "printer model " + std::to_string(m_nModelID) + " has no print-mode files";
        return false;
    }
    const std::string bundle = SureColorEPMCBundlePath(m_strFolder);
    if (!m_EPMC.LoadLibrary(bundle)) {
        m_strInitProblem = "the print-mode library " + bundle +
                           " is missing or cannot be loaded (plug-in folder " + m_strFolder + ")";
        return false;
    }
    const long result = m_EPMC.CreateInstance(m_strPrintModeFolder, m_strModuleIni);
    m_bInstance = result == 0;
    if (!m_bInstance)
        m_strInitProblem = "the print-mode library " + bundle + " refused its module file " + m_strModuleIni +
                           " (print-mode folder " + m_strPrintModeFolder + ", result " +
                           std::to_string(result) + ")";
    return m_bInstance;
}

bool CSureColorMediaList::GetPrintModeInfoList() {
    if (!m_bInstance) return false;
    if (m_EPMC.GetPrintModeInfoList(m_PrintModes) != 0) return false;
    for (const _EPMC_ST_PRINTMODEINFO& record : m_PrintModes)
        m_ModesByType.emplace(record.base.mediaType, record.base);
    return true;
}

void CSureColorMediaList::FileCustomMode(_EPMC_ST_MODEBASEINFO& mode, std::string& name) {
    name.clear();
    int mediaID = 0;
    CreateCustomMediaID(mode, name, mediaID);
    mode.printModeID = Wrap(static_cast<long long>(mediaID) * 10);
}

void CSureColorMediaList::CollectMediaIDs() {
    for (auto it = m_MediaByName.begin(); it != m_MediaByName.end();
         it = m_MediaByName.upper_bound(it->first))
        m_MediaIDs.push_back(it->second.printModeID / 10);
}

void CSureColorMediaList::BuildMediaNameList() {
    try {
        for (auto& [type, stored] : m_ModesByType) {
            _EPMC_ST_MODEBASEINFO& mode = stored;
            std::string name;
            if (!EPMCCustomText(mode).empty()) {
                FileCustomMode(mode, name);
            } else {
                name = m_MediaTypeNames[mode.mediaType];
                if (mode.layerKind > 0) {
                    if (mode.layerMethod == 2) {
                        name += " (" + m_LayerNames[mode.layerKind] + ")";
                        mode.printModeID = Wrap(mode.printModeID + 2000000LL);
                    } else {
                        const std::string& layer = m_LayerNames[Wrap(mode.layerKind + 10LL)];
                        if (!layer.empty()) name += " (" + layer + ")";
                        if (mode.layerKind > 1) mode.printModeID = Wrap(mode.printModeID + 1000000LL);
                    }
                }
            }
            m_MediaByName.emplace(name, mode);
        }
    } catch (...) {
        return;  // what was filed stays; the ID list is not built
    }
    CollectMediaIDs();
}

void CSureColorMediaList::GetQuality(int resX, int resY, int passCode, std::string& name, int& index) {
    Quality(kQualityS70, resX, resY, passCode, name, index);
}

void CSureColorMediaList::QualityIndex2Quality(int resX, int resY, int index, std::vector<int>& passCodes) {
    AppendCodes(kPassCodesS70, resX, resY, index, passCodes);
}

std::string CSureColorMediaList::strGetQualityName(int resX, int resY, int passCode) {
    std::string name;
    int index = -1;
    GetQuality(resX, resY, passCode, name, index);
    return name;
}

void CSureColorMediaList::BuildQualityList(int mediaID, std::vector<long>& indexes) {
    indexes.clear();
    int key = mediaID;
    if ((mediaID >= 100000 && mediaID <= 199999) || (mediaID >= 10100000 && mediaID <= 10199999))
        key = mediaID - 100000;
    else if ((mediaID >= 200000 && mediaID <= 299999) || (mediaID >= 10200000 && mediaID <= 10299999))
        key = mediaID - 200000;
    for (std::size_t i = 0; i < m_PrintModes.size(); ++i) {
        const _EPMC_ST_MODEBASEINFO& record = m_PrintModes[i].base;
        const bool builtIn = record.printModeID / 1000000 < 100;
        const int id = builtIn ? record.printModeID / 10 : CreateCustomMediaID(record);
        if (id == key) indexes.push_back(static_cast<long>(i));
    }
}

int CSureColorMediaList::CreateCustomMediaID(const _EPMC_ST_MODEBASEINFO& mode) {
    if (mode.printModeID / 1000000 <= 99) return -1;
    return Wrap(LeadingNumber(NumberPart(EPMCCustomText(mode))) + 10000000LL);
}

bool CSureColorMediaList::CreateCustomMediaID(_EPMC_ST_MODEBASEINFO& mode, std::string& name, int& mediaID) {
    if (mode.printModeID / 1000000 <= 99) return false;
    const std::string text = EPMCCustomText(mode);
    // A text without ';' is all name; its number is read as the one-argument form reads it, so
    // that the lookup by media ID finds the mode again.
    name = text.substr(0, text.find(';'));
    const long long number = LeadingNumber(NumberPart(text));
    mediaID = Wrap(number + (mode.layerMethod == 2 ? 10200000LL : 10100000LL));
    return true;
}

void CSureColorMediaListS50::GetQuality(int resX, int resY, int passCode, std::string& name, int& index) {
    Quality(kQualityS50, resX, resY, passCode, name, index);
}

void CSureColorMediaListS50::QualityIndex2Quality(int resX, int resY, int index,
                                                  std::vector<int>& passCodes) {
    AppendCodes(kPassCodesS50, resX, resY, index, passCodes);
}

std::string CSureColorMediaListS50::strGetQualityName(int resX, int resY, int passCode) {
    std::string name;
    int index = -1;
    GetQuality(resX, resY, passCode, name, index);
    return name;
}

void CSureColorMediaListR70::BuildMediaNameList() {
    try {
        for (auto& [type, stored] : m_ModesByType) {
            _EPMC_ST_MODEBASEINFO& mode = stored;
            if (mode.useWhite != 0 && m_nModelID == 3231) continue;  // the model without white ink
            std::string name;
            if (!EPMCCustomText(mode).empty()) {
                FileCustomMode(mode, name);
            } else {
                name = m_MediaTypeNames[mode.mediaType];
                if (mode.layerMethod == 2) {
                    name += " (" + m_LayerNames[2] + ")";
                    mode.printModeID = Wrap(mode.printModeID + 2000000LL);
                } else if (mode.layerMethod == 3 && !m_LayerNames[13].empty()) {
                    name += " (" + m_LayerNames[3] + ")";
                    if (mode.layerKind > 1) mode.printModeID = Wrap(mode.printModeID + 1000000LL);
                }
            }
            m_MediaByName.emplace(name, mode);
        }
    } catch (...) {
        return;
    }
    CollectMediaIDs();
}

void CSureColorMediaListR70::GetQuality(int resX, int resY, int passCode, std::string& name, int& index) {
    Quality(kQualityR70, resX, resY, passCode, name, index);
}

void CSureColorMediaListR70::QualityIndex2Quality(int resX, int resY, int index,
                                                  std::vector<int>& passCodes) {
    for (const QualityRow& row : kQualityR70) {
        if (row.resX != resX || row.resY != resY || row.index != index) continue;
        passCodes.insert(passCodes.end(), row.codes, row.codes + row.codeCount);
        return;
    }
}

std::string CSureColorMediaListR70::strGetQualityName(int resX, int resY, int passCode) {
    std::string name;
    int index = -1;
    GetQuality(resX, resY, passCode, name, index);
    return name;
}
