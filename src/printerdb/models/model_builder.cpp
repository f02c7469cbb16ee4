/*
 * Fills in one printer record through chained calls, each of which changes the working record and
 * returns the builder. Simple fields are set here directly, while list entries mostly go through
 * CVodraPrinter helpers, and the larger verbs are fixed sequences of the small ones. Options take
 * a detour: they are put together in the scratch members and then appended to the record. A chain
 * has to begin with Fresh or Reuse, because Store and K3Papers work from the record's prnID. Until
 * Store runs, the database's model map sees none of the changes.
 */
#include "printerdb/models/model_builder.h"

#include <algorithm>
#include <iterator>

// Keeps a reference to the database, which must therefore outlive the builder.
ModelBuilder::ModelBuilder(CVodraPrinter& db) : db_(db) {
    // The empty option value: index 0, empty name, every number 0.
    emptyValue_ = OptionValueType{0, std::string(), 0, 0, 0, 0};
    // The two values are separate objects because Option and RangeOption overwrite the scratch
    // one, while emptyValue_ has to stay empty for OptionWithEmptyValue.
    scratchValue_ = emptyValue_;
}

// True when the database's current OEM ID is in the list; an empty list gives false.
bool ModelBuilder::OemIs(std::initializer_list<int> oemIDs) const {
    return std::find(oemIDs.begin(), oemIDs.end(), db_.oemID) != oemIDs.end();
}

// The ID is set after the clearing so that it does not depend on what clear leaves in prnID.
ModelBuilder& ModelBuilder::Fresh(int modelID) {
    CVodraPrinter::clear(record_);
    record_.prnID = modelID;
    return *this;
}

// Only the ID changes, so list verbs called next add to the entries already there. A block that
// wants other papers or trays calls DropPapersAndTrays first.
ModelBuilder& ModelBuilder::Reuse(int modelID) {
    record_.prnID = modelID;
    return *this;
}

ModelBuilder& ModelBuilder::Maker(int manufacturerID, const char* manufacturerName) {
    record_.manufacturerID = manufacturerID;
    record_.manufacturerName = manufacturerName;
    return *this;
}

ModelBuilder& ModelBuilder::Names(const char* name, const char* shortName) {
    record_.prnName = name;
    record_.prnShortname = shortName;
    return *this;
}

ModelBuilder& ModelBuilder::WidthClass(int prnType) {
    record_.prnType = prnType;
    return *this;
}

// No verb turns this flag off again, so a block that reuses the record inherits it.
ModelBuilder& ModelBuilder::ExportMediaModes() {
    record_.exportMediaModes = true;
    return *this;
}

ModelBuilder& ModelBuilder::Resolution(int x, int y, std::initializer_list<int> qualityIndices) {
    // As setResolutionV with the list ended by -2; the blocks pass no -2 of their own.
    CVodraPrinter::setResolutionDot(record_, x, y, std::vector<int>(qualityIndices), {});
    return *this;
}

ModelBuilder& ModelBuilder::ResolutionDots(int x, int y, const std::vector<int>& qualityIndices,
                                           const std::vector<int>& validDotSizes) {
    CVodraPrinter::setResolutionDot(record_, x, y, qualityIndices, validDotSizes);
    return *this;
}

ModelBuilder& ModelBuilder::DefaultResolution(int x, int y) {
    record_.defaultResX = x;
    record_.defaultResY = y;
    return *this;
}

// The index is what the quality lists of Resolution refer to; nothing here checks that the two
// agree, so change them together.
ModelBuilder& ModelBuilder::Quality(const char* name, int index) {
    CVodraPrinter::SetQuality(record_, name, index);
    return *this;
}

ModelBuilder& ModelBuilder::DotSize(const char* name, int value, bool variableDot) {
    CVodraPrinter::setDotsize(record_, name, value, variableDot);
    return *this;
}

// All papers of one call share the same trays, margins and borderless flag; a paper that differs
// needs a call of its own. An empty span adds nothing.
ModelBuilder& ModelBuilder::Papers(std::span<const int> paperSizeIDs, const std::vector<int>& trays,
                                   PaperMargins m, bool borderless) {
    for (int id : paperSizeIDs)
        CVodraPrinter::setPaper(record_, id, trays, m.left, m.right, m.top, m.bottom, borderless,
                                PaperMarginType::eUserDefNone);
    return *this;
}

ModelBuilder& ModelBuilder::Papers(std::initializer_list<int> paperSizeIDs, const std::vector<int>& trays,
                                   PaperMargins margins, bool borderless) {
    // The span only views the caller's braced list, which lives until the full calling expression
    // ends, so it stays valid throughout this call.
    return Papers(std::span<const int>(paperSizeIDs.begin(), paperSizeIDs.size()), trays, margins,
                  borderless);
}

ModelBuilder& ModelBuilder::Tray(const char* name, int value, int defaultPaperID, bool roll,
                                 bool borderless) {
    CVodraPrinter::setTray(record_, name, value, defaultPaperID, roll, borderless);
    return *this;
}

ModelBuilder& ModelBuilder::DefaultTray(int value) {
    record_.defaultTray = value;
    return *this;
}

// defaultTray is not reset here, so a reusing block keeps the old default unless it also calls
// DefaultTray.
ModelBuilder& ModelBuilder::DropPapersAndTrays() {
    record_.papers.clear();
    record_.ppdPapers.clear();
    record_.trays.clear();
    record_.defaultPaperIDs.clear();
    return *this;
}

ModelBuilder& ModelBuilder::K3Papers() {
    db_.SetPaperEpsonK3(record_, record_.prnID);
    return *this;
}

ModelBuilder& ModelBuilder::Media(const char* name, int mediaID) {
    CVodraPrinter::SetMediaType(record_, name, mediaID);
    return *this;
}

ModelBuilder& ModelBuilder::ContoneMedia() {
    db_.SetMediaTypeEpsonK3_Contone(record_);
    return *this;
}

ModelBuilder& ModelBuilder::K3HalftoneMedia() {
    db_.SetMediaTypeEpsonK3(record_);
    return *this;
}

ModelBuilder& ModelBuilder::ColorMode(const char* name, int value, int linMode,
                                      const std::vector<int>& validInks,
                                      const std::vector<int>& validHalftones) {
    CVodraPrinter::setColorMode(record_, name, value, linMode, validInks, validHalftones);
    return *this;
}

// Fills the record's own ink list, which is separate from the inks given to ColorMode; the
// SureColor blocks pass the same IDs to both. Duplicates are kept, so calling this again after
// Reuse repeats IDs.
ModelBuilder& ModelBuilder::ValidInks(std::initializer_list<int> inkIDs) {
    for (int id : inkIDs) record_.inkIDs.push_back(id);
    return *this;
}

ModelBuilder& ModelBuilder::Halftone(const char* name, int value, int version) {
    CVodraPrinter::SetHalftone(record_, name, value, version);
    return *this;
}

// Takes the halftone's value, not its position in the list: the SC-T models add "Epson AccuPhoto"
// with value 7 and pass 7 here.
ModelBuilder& ModelBuilder::DefaultHalftone(int value) {
    record_.defaultHalftone = value;
    return *this;
}

ModelBuilder& ModelBuilder::PrintDirection() {
    db_.OptPrintDirection(record_);
    return *this;
}

ModelBuilder& ModelBuilder::Borderless() {
    db_.OptBorderless(record_);
    return *this;
}

ModelBuilder& ModelBuilder::AutoCut(bool withHorizontalLine) {
    db_.OptAutoCut(record_, withHorizontalLine);
    return *this;
}

ModelBuilder& ModelBuilder::DryTime(int value1, int value2, int factor, int step) {
    db_.OptDryTime(record_, value1, value2, factor, step);
    return *this;
}

ModelBuilder& ModelBuilder::ColorDensity(int value1, int value2, int factor, int step) {
    db_.OptColorDensity(record_, value1, value2, factor, step);
    return *this;
}

ModelBuilder& ModelBuilder::K3Options() {
    db_.SetOptionListEpsonK3(record_);
    return *this;
}

ModelBuilder& ModelBuilder::ContoneOptions(bool cutting) {
    PrintDirection().Borderless();
    // Cutting sits between borderless and dry time; without it the other three options keep their
    // order.
    if (cutting) AutoCut(true);
    return DryTime(0, 60, 1, 1);
}

// The position in kNames is the quality index, so inserting or reordering a name renumbers the
// qualities. With first = 6 the loop adds indices 6, 7 and 8, the two 1440 x 720 entries and 2880
// x 1440. A value of 9 or more adds nothing; first must not be negative, since it indexes the
// array.
ModelBuilder& ModelBuilder::NineQualities(int first) {
    static constexpr const char* kNames[] = {
        "360 x 360 dpi/Normal",  "360 x 720 dpi/Normal", "720 x 360 dpi/Normal",
        "720 x 360 dpi/Super",   "720 x 720 dpi/Normal", "720 x 720 dpi/Super",
        "1440 x 720 dpi/Normal", "1440 x 720 dpi/Super", "2880 x 1440 dpi/Super",
    };
    for (int i = first; i < static_cast<int>(std::size(kNames)); ++i) Quality(kNames[i], i);
    return *this;
}

ModelBuilder& ModelBuilder::FiveQualities720() {
    // Quality 0 is listed at 360 dpi only; the 720 dpi list starts at 1 and ends in -1, so both
    // lists have five entries.
    Resolution(360, 360, {0, 1, 2, 3, 4}).Resolution(720, 720, {1, 2, 3, 4, -1}).DefaultResolution(720, 720);
    return Quality("360 x 720 dpi/Normal", 0)
        .Quality("720 x 720 dpi/Normal", 1)
        .Quality("720 x 720 dpi/Super", 2)
        .Quality("720 x 1440 dpi/Normal", 3)
        .Quality("720 x 1440 dpi/Super", 4);
}

// Adds resolutions only; the block still has to name qualities 0 and 1 and set the default
// resolution.
ModelBuilder& ModelBuilder::NormalSuperResolutions() {
    return Resolution(1440, 720, {0, 1})
        .Resolution(720, 720, {0, -1})
        .Resolution(720, 360, {0, -1})
        .Resolution(360, 720, {0, -1})
        .Resolution(360, 360, {0, -1});
}

// The values are fixed: without stochastic screening the list holds 3 and 6, with no renumbering.
// The default halftone is left to the block.
ModelBuilder& ModelBuilder::PlugInHalftones(bool stochastic) {
    Halftone("Error diffusion (SE1)", 3, 100);
    if (stochastic) Halftone("Stochastic screening (SE2)", 4, 100);
    return Halftone("Screening", 6, 100);
}

ModelBuilder& ModelBuilder::Option(const char* name, int optionID, int defaultValue,
                                   std::initializer_list<OptionChoice> choices) {
    // The count passed here matches the number of values pushed below. Nothing in this class
    // empties scratchOption_.values, so each option relies on SetOptionList to drop the values of
    // the one before.
    CVodraPrinter::SetOptionList(scratchOption_, name, optionID, static_cast<int>(choices.size()),
                                 defaultValue);
    for (const OptionChoice& c : choices) {
        // A pick-list choice has just one number, so the second value, factor and step are passed
        // as -1; RangeOption fills all four.
        CVodraPrinter::addOption(scratchValue_, c.index, c.name, c.value1, -1, -1, -1);
        scratchOption_.values.push_back(scratchValue_);
    }
    record_.options.push_back(scratchOption_);
    return *this;
}

ModelBuilder& ModelBuilder::RangeOption(const char* name, int optionID, int defaultValue, int valueIndex,
                                        const char* valueName, int value1, int value2, int factor, int step) {
    CVodraPrinter::SetOptionList(scratchOption_, name, optionID, 1, defaultValue);
    CVodraPrinter::addOption(scratchValue_, valueIndex, valueName, value1, value2, factor, step);
    scratchOption_.values.push_back(scratchValue_);
    record_.options.push_back(scratchOption_);
    return *this;
}

// Unlike Option without choices, which announces 0 values, this announces 1 and appends the empty
// one.
ModelBuilder& ModelBuilder::OptionWithEmptyValue(const char* name, int optionID, int defaultValue) {
    CVodraPrinter::SetOptionList(scratchOption_, name, optionID, 1, defaultValue);
    scratchOption_.values.push_back(emptyValue_);
    record_.options.push_back(scratchOption_);
    return *this;
}

ModelBuilder& ModelBuilder::SpotColorInks(std::initializer_list<const char*> names) {
    // This verb replaces instead of appending, so it must run before other spot colours are added.
    // The SC-S70600 steps run White before Metallic for this reason; the other way round,
    // METALLIC_INK would be lost.
    record_.spotColorInks.clear();
    for (const char* name : names) CVodraPrinter::addSpotColorInk(record_, name);
    return *this;
}

ModelBuilder& ModelBuilder::Heater(const char* name, int type, double celsiusMin, double celsiusMax,
                                   double celsiusStep, double celsiusDefault) {
    CVodraPrinter::addHeater(record_, name, type, celsiusMin, celsiusMax, celsiusStep, celsiusDefault);
    return *this;
}

ModelBuilder& ModelBuilder::SkipLinSteps(bool skipInkLimit, bool skipLinearization, bool skipTIL) {
    db_.setSkipLinSteps(record_, skipInkLimit, skipLinearization, skipTIL);
    return *this;
}

// Sets only the mask and type; after Reuse the protocols, plug-in name and special type of the
// earlier model remain. Port overwrites all of them.
ModelBuilder& ModelBuilder::PortType(int mask, int type) {
    record_.portType = {mask, type};
    return *this;
}

ModelBuilder& ModelBuilder::Port(int mask, int type, int ipProtocol1, int ipProtocol2, const char* pluginName,
                                 int specialType) {
    record_.portType = {mask, type};
    record_.portIpProtocol = {ipProtocol1, ipProtocol2};
    record_.portPluginName = pluginName;
    record_.portSpecialType = specialType;
    return *this;
}

ModelBuilder& ModelBuilder::ProcessNoise(int noise) {
    record_.processNoise = noise;
    return *this;
}

ModelBuilder& ModelBuilder::MeasurementSettings() {
    SetupEpsonMeasurementSettings(record_);
    return *this;
}

ModelBuilder& ModelBuilder::Store() {
    // Replaces the ID-only record that PrinterInit entered beforehand, or creates the entry if
    // there is none. When an ID is stored twice, as with 137, the later record stays. Verbs called
    // after this affect the stored model only if Store is called again under the same ID.
    db_.models[record_.prnID] = record_;
    return *this;
}
