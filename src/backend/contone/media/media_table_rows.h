// The data behind the media and print-mode tables: one row per table class with the models it
// serves, the lookups it answers by a fixed rule of its own, and the recipes that fill a table
// (media list, build steps, completion pass). The rows themselves are generated data
// (media_table_data.cpp); CEpsonMediaTable<kind> (media_tables.h) turns them into a table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

inline constexpr int kMediaGroupCount = 16;
inline constexpr int kLightInkCount = 4;

// A value per print mode 0 to 8 and one for every other mode; modes are compared unsigned, so a
// negative mode takes the other value.
struct ModeRule {
    std::array<int, 9> byMode;
    int otherwise;

    constexpr int operator()(int mode) const {
        return static_cast<unsigned>(mode) < byMode.size() ? byMode[static_cast<std::size_t>(mode)]
                                                           : otherwise;
    }
};

// A short list of modes or ink IDs inside a build step.
struct SmallList {
    std::array<int, 8> values{};
    int count = 0;

    constexpr std::span<const int> view() const { return {values.data(), static_cast<std::size_t>(count)}; }
    constexpr bool empty() const { return count == 0; }
};

constexpr SmallList L(std::initializer_list<int> values) {
    SmallList list;
    for (int v : values) list.values[static_cast<std::size_t>(list.count++)] = v;
    return list;
}

// Light-ink limits of a media, light inks 0 to 3.
struct LightInSolid {
    std::array<int, kLightInkCount> maximum;
    std::array<int, kLightInkCount> defaultValue;
    std::array<int, kLightInkCount> minimum;
};

// One step of a table's build: for each media, in order, the modes appended to each group (all
// groups of the step first get their modes, group 0 first), then the inks.
struct MediaBuildStep {
    std::span<const int> media;
    std::array<SmallList, kMediaGroupCount> groups{};
    SmallList inks{};
    int inkCopies = 1;           // the ink list is appended this many times (per media placement)
    bool replaceGroups = false;  // the step's groups replace what a group held instead of adding to it
    const LightInSolid* lightInSolid = nullptr;
};

// Source and printer resolution of one print mode, dpi.
struct ModeResolution {
    int srcX;
    int srcY;
    int prnX;
    int prnY;
};

// Which flag word SetMwType prepares for an entry: none, the one of the entry's mode, or the one at
// the entry's position (the tables that are read by position).
enum class FlagWordIndex : std::uint8_t { kNone, kByMode, kByEntry };
// Where an entry's resolution row comes from: none, the base mode table (SetResolution), or the
// table's own rows by mode (a mode past their end gets no row).
enum class RowSource : std::uint8_t { kNone, kSetResolution, kOwnTable };
// When the bits per colour of an entry are appended: never, while the steps run, or in the pass.
enum class BitsPlacement : std::uint8_t { kNone, kInSteps, kInPass };
// Whether a step's inks go in once per media or once per entry (an ink list parallel to the entries).
enum class InkPlacement : std::uint8_t { kPerMedia, kPerEntry };

// The pass that completes every record after the steps, group 0 to 15, entries in order.
struct CompletionPass {
    bool run = false;
    FlagWordIndex flagWords = FlagWordIndex::kNone;
    RowSource rows = RowSource::kNone;
    std::span<const ModeResolution> ownRows{};
    bool halftoneList = false;  // appends 3 for mode 0 and 1 for any other mode
};

struct MediaRecipe {
    std::span<const int> models{};  // the models that take this recipe; empty: every other model
    std::span<const int> mediaList;
    std::span<const MediaBuildStep> steps;
    ModeRule bits;  // bits per colour of an entry, by its mode
    BitsPlacement bitsPlacement;
    InkPlacement inkPlacement;
    CompletionPass pass;
};

// Lookups that a table class answers by mode alone; an empty one keeps the base rule.
struct MediaLookupRules {
    std::optional<ModeRule> bitsPerColor{};
    std::optional<ModeRule> microWeave{};
    std::optional<ModeRule> prnResX{};
    std::optional<ModeRule> prnResY{};
    std::optional<ModeRule> halftoneMode{};
};

enum class MediaTableKind : std::uint8_t {
    kSP3800CT,
    kSPx900CT,
    kSPx890CT,
    kSPx900HT,
    kSPWT7900,
    kSPWT7900HT,
    kSP4880CT,
    kSP7880_9880CT,
    kSP11880CT,
    kSP4450CT,
    kSP7450_9450CT,
    kPH2880CT,
    kPHR3000CT,
    kSP3880HT,
    kSP3880CT,
    kSP3880RGB,
    kSPx700CT,
    kSPx700HT,
    kSP4900HT,
    kTSeries,
    kCount
};

struct MediaTableClassRow {
    MediaTableKind kind;
    const char* className;
    std::span<const int> jobModels{};   // models whose jobs print with this table (contone driver wrapper)
    std::span<const int> exportModels;  // models whose capability description comes from it
    MediaLookupRules lookups{};
    std::span<const MediaRecipe> recipes;
};

// The default media names every table starts with.
struct MediaNameRow {
    int id;
    const char* name;
};

// Every table class, in MediaTableKind order.
std::span<const MediaTableClassRow> MediaTableClassRows();
std::span<const MediaNameRow> DefaultMediaNames();

const MediaTableClassRow& MediaTableClassRowOf(MediaTableKind kind);
// The recipe the class builds for a model: the one that names the model, else its catch-all.
const MediaRecipe& SelectMediaRecipe(const MediaTableClassRow& row, int modelID);

// Who builds the table: a job (contone driver wrapper) or the capability export. The two take
// different classes for some models (the 7890/9890, the 3880 RGB model and the R3000).
enum class MediaTableUser : std::uint8_t { kJob, kCapabilityExport };
std::optional<MediaTableKind> FindMediaTableKind(int modelID, MediaTableUser user);
