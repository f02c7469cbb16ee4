/*
 * Holds a printer model's media records and answers resolution, microweave, halftone and bit-depth
 * lookups from them or from fixed per-model rules. ApplyRecipe fills the records in two stages:
 * its steps append modes, inks and limits, then the completion pass walks the finished groups and
 * adds flags and per-entry rows. The lookups and WritePrintModes read those lists by position, so
 * they depend on the order in which the fill appended them.
 */
#include "backend/contone/media/media_type2.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <sstream>

#include "foundation/file_access.h"

namespace {

constexpr int kDefaultResolution = 720;
constexpr int kDefaultMicroWeave = 1;
constexpr int kDefaultHalftoneMode = 1;
constexpr int kDefaultBitsPerColor = 2;

struct ModelRange {
    int first;
    int last;  // inclusive
};

bool InRanges(int model, std::initializer_list<ModelRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [model](const ModelRange& r) { return model >= r.first && model <= r.last; });
}

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// lo <= mode <= hi, compared unsigned so that a negative mode is outside every range.
bool ModeIn(int mode, unsigned lo, unsigned hi) {
    const auto m = static_cast<unsigned>(mode);
    return m >= lo && m <= hi;
}

// The element at a position that comes from the ticket, or the fallback when the list has none there.
int At(const std::vector<int>& list, int position, int fallback) {
    return position >= 0 && static_cast<std::size_t>(position) < list.size()
               ? list[static_cast<std::size_t>(position)]
               : fallback;
}

// Null for a missing record or a position outside the flag array. A position the fill never
// reached still yields a word, with its bits clear.
const MwFlags* FlagWordAt(const EPSONVALIDPRINTMODESSTRUCT* record, int position) {
    if (!record || position < 0 || position >= kMediaGroupCount) return nullptr;
    return &record->flags[static_cast<std::size_t>(position)];
}

std::size_t EntryCount(const EPSONVALIDPRINTMODESSTRUCT& record) {
    std::size_t n = 0;
    for (const auto& group : record.groups) n += group.size();
    return n;
}

// The flag word of an entry position: only the positions the media has entries for.
const MwFlags* EntryFlagWord(const EPSONVALIDPRINTMODESSTRUCT* record, int position) {
    // The flag array has a fixed size, so a media with fewer entries has words that belong to no
    // entry. The count keeps those from being read as microweave off: with 2 entries, positions 0
    // and 1 pass and 2 gives null.
    if (!record || position < 0 || static_cast<std::size_t>(position) >= EntryCount(*record)) return nullptr;
    return FlagWordAt(record, position);
}

const ModeResolution* BaseMode(int mode) {
    return ModeIn(mode, 0, 8) ? &kBaseModeResolutions[mode] : nullptr;
}

// Models whose source resolution follows the base mode table.
bool SourceByMode(int model) {
    return InRanges(model, {{137, 139}, {164, 170}, {184, 186}, {189, 189}});
}

// For both models the source resolution, microweave and bits lookups take a position. The base
// printer resolution and halftone lookups do so for 136 only; 192 gets their defaults.
bool IsPositional(int model) {
    return model == 136 || model == 192;
}

}  // namespace

CEpsonMediaType2::CEpsonMediaType2(std::string_view pluginFolder, int modelID, std::string_view printerName)
    : m_pluginFolder(pluginFolder), m_modelID(modelID), m_printerName(printerName) {
    for (const MediaNameRow& row : DefaultMediaNames()) m_names[row.id].name = row.name;
}

// The returned pointer stays good while other media are added, because std::map does not move its
// nodes.
const EPSONVALIDPRINTMODESSTRUCT* CEpsonMediaType2::FindRecord(int media) const {
    const auto it = m_records.find(media);
    return it == m_records.end() ? nullptr : &it->second;
}

const std::string* CEpsonMediaType2::FindMediaName(int media) const {
    const auto it = m_names.find(media);
    return it == m_names.end() ? nullptr : &it->second.name;
}

// ---- base lookups ----

int CEpsonMediaType2::GetSrcResX(int model, int media, int mode) const {
    if (IsPositional(model)) {
        const auto* record = FindRecord(media);
        return record ? At(record->srcResX, mode, kDefaultResolution) : kDefaultResolution;
    }
    // Agrees with the source columns of kBaseModeResolutions for modes 0 to 8; a mode outside
    // them, negative ones included, gives 720.
    if (SourceByMode(model)) return ModeIn(mode, 0, 3) ? 360 : 720;
    return kDefaultResolution;
}

int CEpsonMediaType2::GetSrcResY(int model, int media, int mode) const {
    if (IsPositional(model)) {
        const auto* record = FindRecord(media);
        return record ? At(record->srcResY, mode, kDefaultResolution) : kDefaultResolution;
    }
    if (SourceByMode(model)) return ModeIn(mode, 0, 3) ? 360 : 720;
    return kDefaultResolution;
}

int CEpsonMediaType2::GetPrnResX(int model, int media, int mode) const {
    if (model == 136) {
        const auto* record = FindRecord(media);
        return record ? At(record->prnResX, mode, kDefaultResolution) : kDefaultResolution;
    }
    // Only X is special for this model; Y comes from the model list in GetPrnResY. Together, mode
    // 5 answers 1440 by 1440 and mode 6 answers 2880 by 1440.
    if (model == 149) return mode == 5 ? 1440 : mode == 6 ? 2880 : 720;
    if (InRanges(model, {{137, 139}, {164, 170}, {183, 186}, {189, 190}, {193, 193}})) {
        const auto* row = BaseMode(mode);
        return row ? row->prnX : kDefaultResolution;
    }
    return kDefaultResolution;
}

int CEpsonMediaType2::GetPrnResY(int model, int media, int mode) const {
    if (model == 136) {
        const auto* record = FindRecord(media);
        return record ? At(record->prnResY, mode, kDefaultResolution) : kDefaultResolution;
    }
    if (InRanges(model, {{137, 139}, {164, 170}, {183, 186}, {189, 191}, {193, 193}})) {
        const auto* row = BaseMode(mode);
        return row ? row->prnY : kDefaultResolution;
    }
    if (IsOneOf(model, {144, 145, 149, 187, 188, 3200, 3202, 3203, 3205, 3206, 3208})) {
        if (mode == 0) return 360;
        return ModeIn(mode, 3, 6) ? 1440 : 720;
    }
    return kDefaultResolution;
}

int CEpsonMediaType2::uiMicroWeave(int model, int media, int mode) const {
    if (IsPositional(model)) {
        const MwFlags* flags = EntryFlagWord(FindRecord(media), mode);
        return flags ? (flags->test(kMwBit) ? 1 : 0) : kDefaultMicroWeave;
    }
    if (IsOneOf(model, {144, 145, 149, 167, 187, 188, 189, 3200, 3202, 3203, 3205, 3206, 3208})) {
        const MwFlags* flags = FlagWordAt(FindRecord(media), mode);
        // No record or a mode outside the array gives 1, whereas a word that was never set reads
        // as 0 below.
        if (!flags) return kDefaultMicroWeave;
        // With words filled by SetMwType for model 144, mode 1 has both bits and gives 3, while
        // mode 3 has MW alone and gives 1.
        return (flags->test(kMwBit) ? 1 : 0) + (flags->test(kSpBit) ? 2 : 0);
    }
    if (model == 183 || model == 193) return mode == 0 ? 0 : 1;
    return kDefaultMicroWeave;
}

int CEpsonMediaType2::GetHalftoneMode(int model, int media, int mode, int option) const {
    if (model == 136) {
        const auto* record = FindRecord(media);
        return record ? At(record->halftone, mode, kDefaultHalftoneMode) : kDefaultHalftoneMode;
    }
    if (model == 183 || model == 193) return mode == 0 ? 3 : 1;
    if (model == 190 || InRanges(model, {{194, 197}})) return 3;
    if (model == 167 || model == 189) {
        // The option counts only here, for modes 6 to 8 on media outside the list. Mode 7 on media
        // 262 stays at 3 whatever the option.
        if (ModeIn(mode, 6, 8) && !IsOneOf(media, {262, 276, 279, 290, 369, 370, 372}))
            return option == 1 ? 1 : 3;
        return 3;
    }
    return kDefaultHalftoneMode;
}

int CEpsonMediaType2::GetBitsPerColor(int model, int media, int mode) const {
    if (IsPositional(model)) {
        const auto* record = FindRecord(media);
        if (!record) return kDefaultBitsPerColor;
        // The entry's source resolution picks the list: 360 by 360 reads list 0, anything else
        // list 1. An entry without a source row answers 720 and so reads list 1.
        const bool low = GetSrcResX(model, media, mode) == 360 && GetSrcResY(model, media, mode) == 360;
        return At(record->bitsPerColor[low ? 0 : 1], mode, kDefaultBitsPerColor);
    }
    if (model == 149) return mode == 5 && media != 511 && media != -511 ? 1 : 2;
    if (InRanges(model, {{164, 170}, {184, 186}, {189, 189}})) {
        const auto* record = FindRecord(media);
        if (!record) return kDefaultBitsPerColor;
        // Modes up to 3 are sought in group 0, higher ones in group 1, and the index found there
        // selects from the parallel bits list. If group 1 holds 4, 6, 8, mode 6 is at index 1 and
        // reads bitsPerColor[1][1]. A mode the media does not offer gives 2.
        const std::size_t g = mode > 3 ? 1 : 0;
        const auto& group = record->groups[g];
        const auto it = std::find(group.begin(), group.end(), mode);
        if (it == group.end()) return kDefaultBitsPerColor;
        return At(record->bitsPerColor[g], static_cast<int>(it - group.begin()), kDefaultBitsPerColor);
    }
    if (model == 183 || model == 193) {
        // These calls are virtual, so a derived table's resolution rule decides the bit depth too.
        // By the base table, mode 0 (360 by 360) and mode 8 (2880 by 1440) give 1 bit and the
        // other modes 2.
        const int x = GetPrnResX(model, media, mode);
        const int y = GetPrnResY(model, media, mode);
        return (x == 360 && y == 360) || (x == 2880 && y == 1440) ? 1 : 2;
    }
    return kDefaultBitsPerColor;
}

// ---- fill operations ----

void CEpsonMediaType2::SetMwType(int model, int mode, MwFlags& flags) {
    // Fixes both bits, so a branch that starts with it does not depend on what the word held
    // before. The last branch does without it.
    const auto prepare = [&flags] {
        flags.set(kMwBit);
        flags.reset(kSpBit);
    };
    // Can only set SP; clearing it is left to prepare or a full reset.
    const auto addSpWhen = [&flags](bool on) {
        if (on) flags.set(kSpBit);
    };
    const auto m = static_cast<unsigned>(mode);  // negative modes are outside every range
    if (model == 136 || model == 192) {
        prepare();
        // Must come after prepare, because it takes back the MW bit just set: mode 0 ends with no
        // bits.
        if (m == 0) flags.reset();
    } else if (model == 137) {
        prepare();
        addSpWhen((m >= 1 && m <= 5) || m == 7 || m == 8);
    } else if (IsOneOf(model, {144, 145, 149, 187, 188, 3200, 3202, 3203, 3205, 3206, 3208})) {
        prepare();
        // Mode 3 and modes from 7 up are left with MW alone.
        addSpWhen(m <= 2 || (m >= 4 && m <= 6));
    } else if (InRanges(model, {{164, 166}, {168, 170}, {184, 186}})) {
        prepare();
        addSpWhen((m >= 2 && m <= 5) || m == 7 || m == 8);
    } else {
        flags.set(kMwBit);  // SP stays as it was
        // Has to follow the set above and precede addSpWhen. From a clear word, modes 0 and 1 end
        // with no bits, mode 2 with MW and mode 3 with both.
        if (m <= 1) flags.reset();
        addSpWhen(m == 3 || m == 5 || m == 7 || m == 8);
    }
}

void CEpsonMediaType2::SetResolution(RecordMap& records, int mode, int media) {
    const ModeResolution* row = BaseMode(mode);
    if (!row) return;
    // Reached only for a mode that has a row, so any other mode leaves the map without a new
    // record. The four lists grow together, which keeps one index meaning the same row in each.
    auto& record = records[media];
    record.srcResX.push_back(row->srcX);
    record.srcResY.push_back(row->srcY);
    record.prnResX.push_back(row->prnX);
    record.prnResY.push_back(row->prnY);
}

// Meant for one call per table: it appends, so a second call would repeat the media list and the
// inks. The pass must wait for all steps, as a later step may still replace a group it walks.
void CEpsonMediaType2::ApplyRecipe(const MediaRecipe& recipe) {
    m_mediaList.insert(m_mediaList.end(), recipe.mediaList.begin(), recipe.mediaList.end());

    for (const MediaBuildStep& step : recipe.steps) {
        for (const int media : step.media) {
            // Several steps may name one media: the first creates its record and later ones add to
            // it.
            auto& record = m_records[media];
            int entries = 0;
            for (std::size_t g = 0; g < step.groups.size(); ++g) {
                const auto modes = step.groups[g].view();
                if (modes.empty()) continue;
                // Only groups for which this step brings modes are replaced; an empty one was
                // skipped above and keeps its earlier modes. Bits are cleared with the modes when
                // the steps write them, so that list g stays parallel to group g.
                if (step.replaceGroups) {
                    record.groups[g].clear();
                    if (recipe.bitsPlacement == BitsPlacement::kInSteps) record.bitsPerColor[g].clear();
                }
                for (const int m : modes) {
                    record.groups[g].push_back(m);
                    if (recipe.bitsPlacement == BitsPlacement::kInSteps)
                        record.bitsPerColor[g].push_back(recipe.bits(m));
                    ++entries;
                }
            }
            // By entry, the ink list is repeated for each mode this step appended to this media: 3
            // modes and 2 inks append 6 values. Otherwise the step gives the number of repeats
            // itself.
            const int inkRuns = recipe.inkPlacement == InkPlacement::kPerEntry ? entries : step.inkCopies;
            const auto inks = step.inks.view();
            for (int i = 0; i < inkRuns; ++i) record.inks.insert(record.inks.end(), inks.begin(), inks.end());
            // The limits are overwritten rather than appended, so the last step that carries them
            // for a media wins.
            if (step.lightInSolid) {
                record.lightInSolidMax = step.lightInSolid->maximum;
                record.lightInSolidDefault = step.lightInSolid->defaultValue;
                record.lightInSolidMin = step.lightInSolid->minimum;
            }
        }
    }

    const CompletionPass& pass = recipe.pass;
    if (!pass.run) return;
    // Walks the media list itself: a record count above the list's length can never index past it.
    for (const int media : m_mediaList) {
        // A listed media that no step named gets an empty record here. One listed twice would be
        // walked twice and get its rows twice, so the list must name each media once.
        auto& record = m_records[media];
        // Not reset between groups: with 4 modes in group 0, the first mode of group 1 is entry 4.
        int entry = 0;
        for (std::size_t g = 0; g < record.groups.size(); ++g) {
            for (const int m : record.groups[g]) {
                // Mode 4 as the second entry selects index 1 by entry and index 4 by mode.
                // SetMwType gets the mode itself in both cases; only the word it writes to
                // differs.
                const int flagIndex = pass.flagWords == FlagWordIndex::kByEntry ? entry : m;
                if (pass.flagWords != FlagWordIndex::kNone && flagIndex >= 0 && flagIndex < kMediaGroupCount)
                    SetMwType(m_modelID, m, record.flags[static_cast<std::size_t>(flagIndex)]);
                if (pass.rows == RowSource::kSetResolution) {
                    // The record already exists, so this inserts nothing into the map and the
                    // reference held here stays valid. A mode without a row appends nothing, and
                    // later rows then sit one position before their entries; rows and entries line
                    // up only while each mode has a row.
                    SetResolution(m_records, m, media);
                } else if (pass.rows == RowSource::kOwnTable && m >= 0 &&
                           static_cast<std::size_t>(m) < pass.ownRows.size()) {
                    const ModeResolution& row = pass.ownRows[static_cast<std::size_t>(m)];
                    record.srcResX.push_back(row.srcX);
                    record.srcResY.push_back(row.srcY);
                    record.prnResX.push_back(row.prnX);
                    record.prnResY.push_back(row.prnY);
                }
                if (recipe.bitsPlacement == BitsPlacement::kInPass)
                    record.bitsPerColor[g].push_back(recipe.bits(m));
                // One value per entry, which is what lets GetHalftoneMode index this list by
                // position for model 136.
                if (pass.halftoneList) record.halftone.push_back(m == 0 ? 3 : 1);
                ++entry;
            }
        }
    }
}

// ---- diagnostic list ----

void CEpsonMediaType2::WritePrintModes(std::ostream& out) const {
    out << "Media Type\tInput Resolution\tPrinter Resolution\tPrint Quality\tBits per color\tMW\tSP\n";
    const std::size_t count = std::min(m_records.size(), m_mediaList.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int media = m_mediaList[i];
        const std::string* name = FindMediaName(media);
        out << (name ? *name : std::string());
        const EPSONVALIDPRINTMODESSTRUCT* record = FindRecord(media);
        if (!record) continue;
        // Joined in group order, the same order in which the pass appended the resolution rows, so
        // that row p can be paired with modes[p].
        std::vector<int> modes;
        std::vector<int> bits;
        for (std::size_t g = 0; g < record->groups.size(); ++g) {
            modes.insert(modes.end(), record->groups[g].begin(), record->groups[g].end());
            bits.insert(bits.end(), record->bitsPerColor[g].begin(), record->bitsPerColor[g].end());
        }
        for (std::size_t p = 0; p < record->srcResX.size(); ++p) {
            const int row = static_cast<int>(p);
            // A row without a mode gets -1, which leaves its quality text empty.
            const int mode = At(modes, row, -1);
            const char* quality = ModeIn(mode, 0, 8) ? kBaseModeQuality[mode] : "";
            // The row's own bits entry; a table whose bits lists are shorter shows the lookup's answer.
            const int bitsPerColor = At(bits, row, GetBitsPerColor(m_modelID, media, mode));
            const MwFlags* flags = FlagWordAt(record, row);
            char line[160];
            // The media name is streamed separately, so its length does not count against this
            // buffer.
            std::snprintf(line, sizeof line, "\t%dx%d dpi\t%dx%d dpi\t%s\t%d\t%s\t%s\n",
                          At(record->srcResX, row, 0), At(record->srcResY, row, 0),
                          At(record->prnResX, row, 0), At(record->prnResY, row, 0), quality, bitsPerColor,
                          flags && flags->test(kMwBit) ? "ON" : "OFF",
                          flags && flags->test(kSpBit) ? "ON" : "OFF");
            out << line;
        }
    }
}

bool CEpsonMediaType2::WritePrintModes() const {
    std::ostringstream text;
    WritePrintModes(text);
    // The current folder may be anyone's: the list is a new file of its own, renamed over an
    // earlier list, and a link at its name is neither followed nor replaced.
    file_access::FileStatus status;
    return file_access::ReplaceFile("Medialist" + m_printerName + ".txt", text.str(), 0644,
                                    file_access::ReplaceMode::kKeepModeNoLinks, status);
}
