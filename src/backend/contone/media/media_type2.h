// A printer model's media and print-mode table: which media the model offers and in which order,
// their names, and per media the print modes with their resolutions, bits per colour, microweave and
// SP flags, halftone modes, inks and light-ink limits. The contone driver wrapper asks its lookups for
// the job's media and print quality; the capability export copies the media lists.
//
// The media ID and the mode come from the job ticket, so every lookup is bounded: a media without a
// record, or a mode or entry position that its lists do not hold, gets the rule's default
// (720 dpi, microweave 1, halftone mode 1, 2 bits per colour). Lookups never add records.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/contone/media/media_table_rows.h"

// Flag word of a print mode: bit 1 microweave (MW), bit 2 SP; bit 0 unused.
using MwFlags = std::bitset<3>;
inline constexpr std::size_t kMwBit = 1;
inline constexpr std::size_t kSpBit = 2;

struct EPSONMEDIALISTSTRUCT {
    std::string name;
    std::uint16_t reserved = 0;  // carried along, never read
};

// One media's print modes. Its entries are the modes of its groups, group 0 first, each group in
// append order; the entry position counts them from 0.
struct EPSONVALIDPRINTMODESSTRUCT {
    // One row per entry that has a resolution, in entry order.
    std::vector<int> srcResX;
    std::vector<int> srcResY;
    std::vector<int> prnResX;
    std::vector<int> prnResY;
    std::array<std::vector<int>, kMediaGroupCount> bitsPerColor;  // list g parallel to group g
    std::array<std::vector<int>, kMediaGroupCount> groups;
    std::array<MwFlags, kMediaGroupCount> flags{};  // by mode, or by entry position (models 136, 192)
    std::vector<int> halftone;                      // per entry position
    std::vector<int> inks;
    std::array<int, kLightInkCount> lightInSolidMax{};
    std::array<int, kLightInkCount> lightInSolidDefault{};
    std::array<int, kLightInkCount> lightInSolidMin{};

    bool operator==(const EPSONVALIDPRINTMODESSTRUCT&) const = default;
};

class CEpsonMediaType2 {
public:
    using NameMap = std::map<int, EPSONMEDIALISTSTRUCT>;
    using RecordMap = std::map<int, EPSONVALIDPRINTMODESSTRUCT>;

    // Empty media list and records; the name map holds the default media names.
    CEpsonMediaType2(std::string_view pluginFolder, int modelID, std::string_view printerName);
    virtual ~CEpsonMediaType2() = default;
    CEpsonMediaType2(const CEpsonMediaType2&) = delete;
    CEpsonMediaType2& operator=(const CEpsonMediaType2&) = delete;

    // Lookups for (model, media, mode). The model is the caller's, normally the table's own. For
    // models 136 and 192 the mode is an entry position of the media's record.
    virtual int GetBitsPerColor(int model, int media, int mode) const;
    virtual int uiMicroWeave(int model, int media, int mode) const;  // bit 0 MW, bit 1 SP
    virtual int GetPrnResX(int model, int media, int mode) const;
    virtual int GetPrnResY(int model, int media, int mode) const;
    virtual int GetSrcResX(int model, int media, int mode) const;
    virtual int GetSrcResY(int model, int media, int mode) const;
    virtual int GetHalftoneMode(int model, int media, int mode, int option) const;

    // Sets the MW and SP bits of a flag word for the model and mode.
    static void SetMwType(int model, int mode, MwFlags& flags);
    // Appends the base resolution row of modes 0 to 8 to the media's record (created when absent);
    // any other mode appends nothing.
    static void SetResolution(RecordMap& records, int mode, int media);

    // The diagnostic list "Medialist<printer name>.txt" in the current directory; false when the
    // file cannot be written.
    bool WritePrintModes() const;
    void WritePrintModes(std::ostream& out) const;

    const std::vector<int>& MediaList() const { return m_mediaList; }
    const NameMap& MediaNames() const { return m_names; }
    const RecordMap& Records() const { return m_records; }
    // Null when the media has no record / no name.
    const EPSONVALIDPRINTMODESSTRUCT* FindRecord(int media) const;
    const std::string* FindMediaName(int media) const;

    int ModelID() const { return m_modelID; }
    const std::string& PrinterName() const { return m_printerName; }
    const std::string& PluginFolder() const { return m_pluginFolder; }

protected:
    // Fills the media list and the records from a recipe and runs its completion pass.
    void ApplyRecipe(const MediaRecipe& recipe);

    std::vector<int> m_mediaList;
    NameMap m_names;
    RecordMap m_records;

private:
    std::string m_pluginFolder;
    int m_modelID;
    std::string m_printerName;
};

// Source and printer resolution of the base print modes 0 to 8.
inline constexpr ModeResolution kBaseModeResolutions[9] = {
    {.srcX = 360, .srcY = 360, .prnX = 360, .prnY = 360},
    {.srcX = 360, .srcY = 360, .prnX = 360, .prnY = 720},
    {.srcX = 360, .srcY = 360, .prnX = 720, .prnY = 360},
    {.srcX = 360, .srcY = 360, .prnX = 720, .prnY = 360},
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},
    {.srcX = 720, .srcY = 720, .prnX = 1440, .prnY = 720},
    {.srcX = 720, .srcY = 720, .prnX = 1440, .prnY = 720},
    {.srcX = 720, .srcY = 720, .prnX = 2880, .prnY = 1440},
};
// Print quality of the base modes 0 to 8, as the diagnostic list names it.
inline constexpr const char* kBaseModeQuality[9] = {"Normal", "Normal", "Normal", "Super", "Normal",
                                                    "Super",  "Normal", "Super",  "Super"};
