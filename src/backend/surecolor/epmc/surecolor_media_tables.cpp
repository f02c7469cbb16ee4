/*
 * Fills the media tables of three printer models by opening a vendor library for one call, copying
 * out names, media IDs and qualities, and letting it go again. The S30600 reads them through
 * CHTM2Media; the other two run Init, GetPrintModeInfoList and BuildMediaNameList in that order
 * and hand the list to FileMediaGroups, which files names and records under the media ID. These
 * two differ in how m_mediaList is ordered: by sorted IDs or by name. A library that does not open
 * ends the method early.
 */
#include "backend/surecolor/epmc/surecolor_media_tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "backend/surecolor/epmc/surecolor_media_list.h"
#include "backend/surecolor/htm2/htm2_load_library.h"
#include "backend/surecolor/htm2/htm2_media.h"
#include "foundation/std_str.h"

namespace {

constexpr EPHR_PARAM_ID kPrintModeFolderParam = 418;
constexpr int kInkGS2 = 245;  // "EPSON UltraChrome GS2"
constexpr int kInkGSX = 246;  // "EPSON UltraChrome GSX"
// Both custom layer offsets fall in this range: custom number 5 becomes 10100005, or 10200005 for
// a split head.
constexpr int kFirstCustomID = 10000000;
constexpr int kLastCustomID = 19999999;
constexpr int kMultiPassOffset = 100000;

bool IsCustom(int id) {
    return id >= kFirstCustomID && id <= kLastCustomID;
}

// One media per group of equal names of a built list: its ID (the first print mode's ID / 10),
// its name in the name map, and in its record the quality of every print mode of the group
// in groups 0 and 1 and the ink type twice. Calls visit(name, id) per group, in name order.
template <class Visit>
void FileMediaGroups(CSureColorMediaList& list, int inkType, CEpsonMediaType2::NameMap& names,
                     CEpsonMediaType2::RecordMap& records, Visit visit) {
    auto& byName = list.m_MediaByName;
    for (auto first = byName.begin(); first != byName.end();) {
        const auto end = byName.upper_bound(first->first);
        // The division drops the last digit: print mode 12345 belongs to medium 1234. The group's
        // first entry decides, the same choice that fills m_MediaIDs, so names, records and the ID
        // list agree on the key.
        const int id = first->second.printModeID / 10;
        names[id].name = first->first;
        std::vector<int> qualities;
        for (auto it = first; it != end; ++it) {
            std::string qualityName;
            // Preset for every mode, so that a mode GetQuality leaves untouched is filed as -1 and
            // not with its predecessor's index.
            int index = -1;
            list.GetQuality(it->second.resX, it->second.resY, it->second.passCode, qualityName, index);
            qualities.push_back(index);
        }
        EPSONVALIDPRINTMODESSTRUCT& record = records[id];
        record.groups[0] = qualities;
        record.groups[1] = qualities;
        record.inks.push_back(inkType);
        record.inks.push_back(inkType);
        visit(first->first, id);
        first = end;
    }
}

}  // namespace

void CEpsonMediaSC_S30600CT::InitMediaTypes() {
    CHTM2LoadLibrary library(PluginFolder().c_str(), ModelID());
    int context = 0;  // the callback ignores it; the table never prints
    if (library.CreateInstance(SpoolCallback, &context) != 0) return;

    std::string folder = PluginFolder() + "HTM2\\EPMC";
    CharSets::DBCS::ReplaceAll(folder, '\\', '/');
    CHTM2Media media(PluginFolder(), &library, ModelID());
    // Strictly less leaves a byte for the terminating zero: 259 characters fit, 260 do not. The
    // buffer starts zeroed, so the copy needs no terminator of its own, and the length handed over
    // counts it.
    if (folder.size() < kHTM2PrintModeFolderBytes) {
        std::array<char, kHTM2PrintModeFolderBytes> buffer{};
        std::memcpy(buffer.data(), folder.data(), folder.size());
        library.SetValue(kPrintModeFolderParam, buffer.data(), static_cast<int32_t>(folder.size() + 1));
        if (media.BuildMediaList()) {
            for (const auto& [id, medium] : media.m_MediaModes) {
                m_names[static_cast<int>(id)].name = medium.strMediaName;
                m_mediaList.push_back(static_cast<int>(id));
            }
            for (const int id : m_mediaList) {
                EPSONVALIDPRINTMODESSTRUCT& record = m_records[id];
                const std::vector<int>& qualities = media.m_MediaModes[id].vecQuality;
                record.groups[0] = qualities;
                record.groups[1] = qualities;
            }
        }
    }
    library.DeleteInstance();
}

// Medium 101234 gets the key 1234 and lands beside its plain medium, while the split-head 201234
// keeps its own value and sorts far behind. Plain and multi-pass variant tie, so it takes a stable
// sort to keep their list order.
bool CEpsonMediaSC_S50600CT::SortStandard(const int& a, const int& b) {
    const auto key = [](int v) { return v >= 100000 && v <= 199999 ? v - kMultiPassOffset : v; };
    return key(a) < key(b);
}

bool CEpsonMediaSC_S50600CT::SortCustom(const int& a, const int& b) {
    return a < b;
}

void CEpsonMediaSC_S50600CT::InitMediaTypes() {
    m_names.clear();
    m_mediaList.clear();
    const SureColorPrintModeFiles files = SureColorFilesS50(PluginFolder());
    CSureColorMediaListS50 list(PluginFolder().c_str(), files.printModeFolder.c_str(),
                                files.moduleIni.c_str(), ModelID());
    if (!list.Init()) return;
    list.GetPrintModeInfoList();
    list.BuildMediaNameList();
    m_mediaList = list.m_MediaIDs;
    FileMediaGroups(list, kInkGS2, m_names, m_records, [](const std::string&, int) {});

    // The custom media are split off first because each part has its own order; the sorts below
    // move nothing across customStart.
    const auto customStart =
        std::stable_partition(m_mediaList.begin(), m_mediaList.end(), [](int id) { return !IsCustom(id); });
    std::stable_sort(m_mediaList.begin(), customStart, SortStandard);
    std::stable_sort(customStart, m_mediaList.end(), SortCustom);
}

void CEpsonMediaSC_S70600CT::InitMediaTypes() {
    m_names.clear();
    m_mediaList.clear();
    const SureColorPrintModeFiles files = SureColorFilesS70(PluginFolder());
    CSureColorMediaList list(PluginFolder().c_str(), files.printModeFolder.c_str(), files.moduleIni.c_str(),
                             ModelID());
    if (!list.Init()) return;
    list.GetPrintModeInfoList();
    list.BuildMediaNameList();

    // std::string orders by unsigned bytes, the shorter of two names with a common prefix first.
    std::map<std::string, int> standard;
    // m_mediaList is built from these two maps, not from m_MediaIDs. A name comes up once, so no
    // ID is overwritten.
    std::map<std::string, int> custom;
    FileMediaGroups(list, kInkGSX, m_names, m_records, [&](const std::string& name, int id) {
        (id < kFirstCustomID ? standard : custom)[name] = id;
    });
    for (const auto& [name, id] : standard) m_mediaList.push_back(id);
    for (const auto& [name, id] : custom) m_mediaList.push_back(id);
}
