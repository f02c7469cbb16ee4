/*
 * Gives three printers their own quality names, ink flags and choice of print mode on top of the
 * shared list build. Names come from row tables, and flags from the halftone library through
 * QueryFlag. GetPrintModeID does not use the grouped lists: ChoosePrintMode creates a local
 * SureColor media list, takes the first fitting record and writes its ink settings into the
 * calling object. Read those settings after a call that returned a print-mode ID; one that
 * returned -1 has reset the color mode and the start problem but left the others as they were.
 */
#include "backend/surecolor/htm2/htm2_media_variants.h"

#include <algorithm>
#include <climits>
#include <span>
#include <vector>

#include "backend/surecolor/epmc/surecolor_media_list.h"

namespace {

enum class Res { Any, Is, IsNot };  // how a row's resolution is compared

// The two resolutions count as a pair: IsNot matches as soon as either differs, and Any does not
// look at them.
struct QualityNameRow {
    long mediaID;  // 0: any
    Res match;
    long resX;
    long resY;
    long quality;
    const char* name;
};

// clang-format off
// The SC-S50600's names, by media type, resolution and quality code.
constexpr QualityNameRow kTableA[] = {
    {4000, Res::Is,    720, 720, 240, "Speed (720x720 dpi)"},
    {4000, Res::Is,    720, 720, 241, "Production2 (720x720 dpi)"},
    {4000, Res::IsNot, 720, 720, 240, "Production1 (720x1440 dpi)"},
    {4000, Res::IsNot, 720, 720, 242, "Quality (720x1440 dpi)"},
    {4005, Res::Is,    720, 720, 240, "Speed (720x720 dpi)"},
    {4005, Res::Is,    720, 720, 243, "Production2 (720x720 dpi)"},
    {4005, Res::IsNot, 720, 720, 240, "Quality (720x1440 dpi)"},
    {4010, Res::Any,   0,   0,   240, "Production (720x1440 dpi)"},
    {4010, Res::Any,   0,   0,   241, "Quality (720x1440 dpi)"},
};

// The SC-S70600's and SC-R70600's names, by quality code and resolution.
constexpr QualityNameRow kTableB[] = {
    {0, Res::Any, 0,   0,    242, "Production (720x720 dpi)"},
    {0, Res::Any, 0,   0,    244, "High Quality (720x720 dpi)"},
    {0, Res::Is,  360, 720,  240, "Draft (360x720 dpi)"},
    {0, Res::Is,  720, 720,  240, "High Speed (720x720 dpi)"},
    {0, Res::Is,  720, 1440, 240, "High Quality (720x1440 dpi)"},
    {0, Res::Any, 0,   0,    240, ""},
};
// clang-format on

std::string QualityName(std::span<const QualityNameRow> rows, long quality, long mediaID, long resX,
                        long resY) {
    // The first matching row wins, so the order of rows matters: in kTableB the row for code 240
    // at any resolution must stay behind those that name one, or it would hide them.
    for (const QualityNameRow& row : rows) {
        if (row.quality != quality || (row.mediaID != 0 && row.mediaID != mediaID)) continue;
        const bool same = row.resX == resX && row.resY == resY;
        // For medium 4000, code 240 at 720x1440, the Is row for 720x720 is passed over and the
        // IsNot row gives "Production1 (720x1440 dpi)".
        if ((row.match == Res::Is && !same) || (row.match == Res::IsNot && same)) continue;
        return row.name;
    }
    return "Unknown Quality";
}

// How a variant chooses among the records of a medium.
struct ChoiceRules {
    bool stopOnFailedInit;  // -1 at once when the library does not start
    bool s70;               // 360-dpi records only for quality index 0; metallic read
    bool layerTest;         // a layered record must have the wanted layer method
};

// The references bind to members of the object that makes the choice, so results land there
// directly; a Choice must not outlive that call.
struct Choice {
    int& colorMode;
    bool& white;
    bool& metallic;
    int& layerMethod;
    std::string& problem;  // why the print-mode library did not start; empty when it did
};

// The wanted layer method of a media ID: 1 for plain and multi-pass IDs, 2 for split head.
template <class List>
int WantedLayerMethod(List& list, int mediaID) {
    // The method is the hundred-thousands part of the ID, which a custom ID carries raised by 100.
    // So 4000 gives 0 and thus 1, 204000 gives 2, and 10204000, if custom, gives 102 - 100 = 2.
    int wanted = mediaID / 100000;
    // Computed in long long because ten times a large ID does not fit an int. Past INT_MAX the ID
    // counts as custom without asking the list, which takes an int.
    const long long scaled = 10LL * mediaID;
    const bool custom =
        scaled > INT_MAX || (scaled >= INT_MIN && list.bCustomMedia(static_cast<int>(scaled)));
    if (custom) wanted -= 100;
    return wanted <= 0 ? 1 : wanted;
}

template <class List>
int ChoosePrintMode(const std::string& pluginFolder, const SureColorPrintModeFiles& files, int modelID,
                    int mediaID, int quality, ChoiceRules rules, Choice out) {
    // Set before any return, so a color mode from an earlier choice does not linger; records
    // without white or metallic ink rely on this default.
    out.colorMode = 4;
    List list(pluginFolder.c_str(), files.printModeFolder.c_str(), files.moduleIni.c_str(), modelID);
    out.problem.clear();
    if (!list.Init()) {
        out.problem = list.m_strInitProblem;
        // Without this rule the search goes on with whatever the list holds, and the problem text
        // stays set for the caller.
        if (rules.stopOnFailedInit) return -1;
    }
    list.GetPrintModeInfoList();
    std::vector<long> indexes;
    list.BuildQualityList(mediaID, indexes);
    if (indexes.empty()) return -1;
    const int wanted = rules.layerTest ? WantedLayerMethod(list, mediaID) : 0;
    // The medium's records where the list has them, which need not be next to each other.
    for (long index : indexes) {
        const _EPMC_ST_MODEBASEINFO& record = list.m_PrintModes.at(static_cast<std::size_t>(index)).base;
        if (rules.s70 && record.resX == 360 && quality != 0) continue;
        std::vector<int> codes;
        // The quality argument is an index, not a pass code. Its codes depend on the record's
        // resolution, so they are worked out anew for each record.
        list.QualityIndex2Quality(record.resX, record.resY, quality, codes);
        if (std::find(codes.begin(), codes.end(), record.passCode) == codes.end()) continue;
        // A record whose layerKind is 0 fits any wanted method. With 2 wanted, a layered record of
        // method 1 is skipped.
        if (rules.layerTest && record.layerKind > 0 && record.layerMethod != wanted) continue;
        // The outputs are written once a record has passed every test, so rejected records leave
        // no trace in them.
        out.white = record.useWhite != 0;
        out.layerMethod = record.layerMethod;
        const bool splitHead = record.layerMethod == 2;
        if (rules.s70) {
            // Metallic takes precedence over white. The higher color modes need layer method 2 as
            // well: a white record gives 5 with it, and 4 with any other method.
            out.metallic = record.useMetallic != 0;
            if (out.metallic)
                out.colorMode = splitHead ? 6 : 4;
            else if (out.white)
                out.colorMode = splitHead ? 5 : 4;
        } else if (out.white) {
            out.colorMode = splitHead ? 5 : 4;
        }
        return record.printModeID;
    }
    return -1;
}

}  // namespace

// ---- SC-S50600 ----

std::string CHTM2MediaS50::strQualityID2QualityName(long quality, long mediaID, long resX, long resY) {
    return QualityName(kTableA, quality, mediaID, resX, resY);
}

bool CHTM2MediaS50::BuildMediaList() {
    // Neither filters nor consults "Media.ini", so custom print modes stay grouped under their
    // media type, and vecOutdoor remains empty.
    return BuildList(false, false);
}

bool CHTM2MediaS50::GetUseWhite(unsigned long position) {
    bool answered = false;
    const int32_t value = QueryFlag(position, kPmWhite, answered);
    // Both tests are needed, as a refused query may still have left a number in value.
    return answered && value != 0;
}

// The ink arguments are ignored: white ink follows from the chosen record and is reported in the
// members. This printer applies no layer test, so the first record of the right quality is taken.
int CHTM2MediaS50::GetPrintModeID(int mediaID, int quality, bool, bool, bool) {
    return ChoosePrintMode<CSureColorMediaListS50>(
        m_strFolder, SureColorFilesS50(m_strFolder), m_nModelID, mediaID, quality, {true, false, false},
        {m_nColorMode, m_bWhite, m_bMetallic, m_nLayerMethod, m_strLibraryProblem});
}

// ---- SC-S70600 ----

std::string CHTM2MediaS70::strQualityID2QualityName(long quality, long mediaID, long resX, long resY) {
    return QualityName(kTableB, quality, mediaID, resX, resY);
}

bool CHTM2MediaS70::BuildMediaList() {
    // Outdoor is recorded here because GetOutdoor of this class really asks the library.
    return BuildList(false, true);
}

bool CHTM2MediaS70::GetUseMetallic(unsigned long position) {
    bool answered = false;
    const int32_t value = QueryFlag(position, kPmMetallic, answered);
    return answered && value != 0;
}

bool CHTM2MediaS70::GetUseWhite(unsigned long position) {
    bool answered = false;
    const int32_t value = QueryFlag(position, kPmWhite, answered);
    return answered && value != 0;
}

bool CHTM2MediaS70::GetOutdoor(unsigned long position) {
    bool answered = false;
    const int32_t value = QueryFlag(position, kPmOutdoor, answered);
    return answered && value != 0;
}

int CHTM2MediaS70::GetPrintModeID(int mediaID, int quality, bool, bool, bool) {
    // The S70 list is the base media list.
    return ChoosePrintMode<CSureColorMediaList>(
        m_strFolder, SureColorFilesS70(m_strFolder), m_nModelID, mediaID, quality, {true, true, true},
        {m_nColorMode, m_bWhite, m_bMetallic, m_nLayerMethod, m_strLibraryProblem});
}

// ---- SC-R70600 ----

std::string CHTM2MediaR70::strQualityID2QualityName(long quality, long mediaID, long resX, long resY) {
    return QualityName(kTableB, quality, mediaID, resX, resY);
}

bool CHTM2MediaR70::BuildMediaList() {
    return BuildList(false, true);
}

bool CHTM2MediaR70::GetUseWhite(unsigned long position) {
    bool answered = false;
    return QueryFlag(position, kPmWhite, answered) != 0;
}

// With the s70 rule off, 360-dpi records are open to every quality index and m_bMetallic is not
// written, while the layer test still applies.
int CHTM2MediaR70::GetPrintModeID(int mediaID, int quality, bool, bool, bool) {
    // A library that does not start leaves the list without print modes, and so -1.
    return ChoosePrintMode<CSureColorMediaListR70>(
        m_strFolder, SureColorFilesR70(m_strFolder), m_nModelID, mediaID, quality, {false, false, true},
        {m_nColorMode, m_bWhite, m_bMetallic, m_nLayerMethod, m_strLibraryProblem});
}
