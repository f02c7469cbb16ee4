/*
 * Constructs the in-memory capability database and supplies the builders that fill its model
 * records. The constructor stores the start parameters and then runs the table initialisers in a
 * fixed order. The printer list is kept beside the records: addToList writes to both, while
 * GetPrinterList reads only the list. Most builders are static, touch only the record, option or
 * item passed to them, and check no values. The dialog builders depend on call order, since a
 * value is added to the item appended last.
 */
#include "printerdb/vodra_printer.h"

#include <algorithm>
#include <utility>

namespace {

// The values of a terminated argument list: those before the first `end`, or all of them.
std::vector<int> UpTo(std::initializer_list<int> values, int end) {
    // With end -1, {3, 5, -1, 7} gives 3 and 5; what follows the first end mark is dropped.
    // Without a mark, find returns the end of the list and everything is taken.
    return std::vector<int>(values.begin(), std::find(values.begin(), values.end(), end));
}

}  // namespace

// The members are set before the body runs, so the initialisers can already use them. ticketAccess
// and logger are stored as plain pointers and are not freed by the defaulted destructor; they
// remain the caller's.
CVodraPrinter::CVodraPrinter(const StartParameter& start)
    : oemID(start.oemID),
      altNames(start.altNames),
      ticketAccess(start.ticketAccess),
      pluginFolder(start.pluginFolder),
      logger(start.logger) {
    PrinterInit();
    // Must follow PrinterInit: for a model not yet stored, addToList would insert a default record
    // and put the OEM IDs there.
    ListInit();
    PaperSizeInit();
    InkInit();
    CompatibleInit();
}

CVodraPrinter::~CVodraPrinter() = default;

int CVodraPrinter::GetPrinterList(std::vector<int>& out, int wantedOemID) const {
    // An entry without OEM IDs is found only when wantedOemID is -1.
    for (const PrinterListEntry& entry : printerList) {
        if (wantedOemID == -1 ||
            std::find(entry.oemIDs.begin(), entry.oemIDs.end(), wantedOemID) != entry.oemIDs.end())
            out.push_back(entry.modelID);
    }
    // Counts what the caller already had in the vector: two elements beforehand and three matches
    // return 5.
    return static_cast<int>(out.size());
}

void CVodraPrinter::addToList(int modelID, std::initializer_list<int> oemIDsThenEnd) {
    // A record inserted here keeps prnID 0, as the model ID serves only as the map key.
    PrinterType& record = models[modelID];
    for (int id : UpTo(oemIDsThenEnd, -1)) record.oemIDs.push_back(id);
    // The entry holds a snapshot of the IDs. Listing model 7 with {1, -1} and then with {2} gives
    // entries with 1 and with 1, 2; the first entry is not extended by the second call.
    printerList.push_back(PrinterListEntry{record.oemIDs, modelID});
}

void CVodraPrinter::setResolutionV(PrinterType& record, int x, int y,
                                   std::initializer_list<int> qualitiesThenEnd) {
    ResolutionType resolution;
    resolution.x = x;
    resolution.y = y;
    // The end mark is -2 because -1 is a storable index here: {0, -1, -2} stores 0 and -1.
    resolution.qualityIndices = UpTo(qualitiesThenEnd, -2);
    record.resolutions.push_back(std::move(resolution));
}

// Takes both vectors whole; unlike setResolutionV it looks for no end mark, so a -2 would be
// stored.
void CVodraPrinter::setResolutionDot(PrinterType& record, int x, int y,
                                     const std::vector<int>& qualityIndices,
                                     const std::vector<int>& dotSizes) {
    ResolutionType resolution;
    resolution.x = x;
    resolution.y = y;
    resolution.qualityIndices = qualityIndices;
    resolution.validDotSizes = dotSizes;
    record.resolutions.push_back(std::move(resolution));
}

void CVodraPrinter::SetQuality(PrinterType& record, std::string name, int index) {
    record.qualities.push_back(QualityType{std::move(name), index});
}

// The shorter overloads forward to the longest one with empty lists, so a change to how a mode is
// stored belongs there alone.
void CVodraPrinter::setColorMode(PrinterType& record, const char* name, int value, int linMode) {
    setColorMode(record, name, value, linMode, {}, {});
}

void CVodraPrinter::setColorMode(PrinterType& record, const char* name, int value, int linMode,
                                 const std::vector<int>& inks) {
    setColorMode(record, name, value, linMode, inks, {});
}

void CVodraPrinter::setColorMode(PrinterType& record, const char* name, int value, int linMode,
                                 const std::vector<int>& inks, const std::vector<int>& halftones) {
    ColorType mode;
    // Building a std::string from a null pointer is undefined, so a null name is stored as an
    // empty one.
    mode.name = name ? name : "";
    mode.value = value;
    mode.linMode = linMode;
    mode.validInks = inks;
    mode.validHalftoneModes = halftones;
    record.colorModes.push_back(std::move(mode));
}

void CVodraPrinter::SetHalftone(PrinterType& record, std::string name, int value, int version) {
    record.halftones.push_back(_HALFTONE{std::move(name), value, version});
}

void CVodraPrinter::setDotsize(PrinterType& record, std::string name, int value, bool variableDot) {
    record.dotSizes.push_back(DotSizeType{std::move(name), value, variableDot});
}

void CVodraPrinter::setTray(PrinterType& record, std::string name, int value, int defaultPaperID, bool roll,
                            bool borderless) {
    // The parameters come as roll, borderless, but PaperTrayType declares borderless before roll,
    // and the aggregate is filled in declaration order.
    record.trays.push_back(PaperTrayType{std::move(name), value, borderless ? 1 : 0, roll ? 1 : 0});
    // Appended together with the tray so that both lists stay aligned: entry n is the default
    // paper of tray n. Adding a tray by other means would shift that pairing.
    record.defaultPaperIDs.push_back(defaultPaperID);
}

void CVodraPrinter::setPaper(PrinterType& record, int paperSizeID, std::vector<int> trays, int left,
                             int right, int top, int bottom, bool borderless,
                             PaperMarginType::eUserDef userDef) {
    // Passes left and right a second time as the measuring offsets. The overloads differ in
    // argument count, 9 against 11, so this call reaches the longer one.
    setPaper(record, paperSizeID, std::move(trays), left, right, top, bottom, left, right, borderless,
             userDef);
}

void CVodraPrinter::setPaper(PrinterType& record, int paperSizeID, std::vector<int> trays, int left,
                             int right, int top, int bottom, int measureLeft, int measureRight,
                             bool borderless, PaperMarginType::eUserDef userDef) {
    PaperMarginType paper;
    paper.id = paperSizeID;
    paper.trays = std::move(trays);
    paper.left = left;
    paper.right = right;
    paper.top = top;
    paper.bottom = bottom;
    paper.borderless = borderless ? 1 : 0;
    paper.userDef = userDef;
    paper.measureLeft = measureLeft;
    paper.measureRight = measureRight;
    record.papers.push_back(std::move(paper));
}

void CVodraPrinter::SetMediaType(PrinterType& record, std::string name, int id) {
    // The new medium starts with no heater defaults and with its light-in-solid values at -1. The
    // reference stays valid as the list grows, because std::list does not move its elements.
    MEDIATYPE& media = record.mediaTypes.emplace_back();
    media.name = std::move(name);
    media.id = id;
}

void CVodraPrinter::addHeater(PrinterType& record, const std::string& name, int type, double celsiusMin,
                              double celsiusMax, double celsiusStep, double celsiusDefault) {
    record.heaters.push_back(HeaterType{name, type, celsiusMin, celsiusMax, celsiusStep, celsiusDefault});
}

void CVodraPrinter::addSpotColorInk(PrinterType& record, const std::string& name) {
    record.spotColorInks.push_back(name);
}

// Overwrites all three flags on each call instead of accumulating them, so the last call decides.
void CVodraPrinter::setSkipLinSteps(PrinterType& record, bool skipInkLimit, bool skipLinearization,
                                    bool skipTIL) const {
    record.skipInkLimit = skipInkLimit;
    record.skipLinearization = skipLinearization;
    record.skipTIL = skipTIL;
}

void CVodraPrinter::SetOptionList(OptionListType& option, std::string name, int id, int count,
                                  int defaultValue) {
    (void)count;
    // Lets a caller reuse one working option; without it, the values of the previous option would
    // be carried into the next.
    option.values.clear();
    option.name = std::move(name);
    option.id = id;
    option.defaultValue = defaultValue;
}

// Six arguments, four of them plain integers, so swapping factor and step compiles unnoticed.
// OptionValueType declares step first, which is why the fields are assigned by name.
void CVodraPrinter::addOption(OptionValueType& value, int index, std::string name, int value1, int value2,
                              int factor, int step) {
    value.index = index;
    value.name = std::move(name);
    value.value1 = value1;
    value.value2 = value2;
    value.factor = factor;
    value.step = step;
}

void CVodraPrinter::addOption(OptionListType& option, int index, std::string name, int value1, int value2,
                              int factor, int step) {
    // Creates the element in the list first and fills it in place through the other overload.
    addOption(option.values.emplace_back(), index, std::move(name), value1, value2, factor, step);
}

void CVodraPrinter::CustomGui_AddList(std::list<CustomGuiListType>* items, int guiType, std::string id,
                                      std::string label, std::string defaultValue, std::string key) {
    if (items == nullptr) return;
    CustomGuiListType item;
    item.guiType = guiType;
    // Must come before id is moved from on the next line, since the key may be built from it. An
    // empty key with id "A_Pu" gives "Output/Prn/Specific/CustomGui/A_Pu".
    item.ticketKey = CustomGui_GetKey(key, id);
    item.id = std::move(id);
    item.label = std::move(label);
    item.defaultValue = std::move(defaultValue);
    items->push_back(std::move(item));
}

void CVodraPrinter::CustomGui_AddListValue(std::list<CustomGuiListType>* items, std::string id,
                                           std::string label, int value) {
    // back() on an empty list is undefined, so a value with no item to belong to is dropped
    // silently.
    if (items == nullptr || items->empty()) return;
    // The number is stored as decimal text, so 129 becomes "129".
    CustomGui_AddItemValue(&items->back(), std::move(id), std::move(label), std::to_string(value));
}

void CVodraPrinter::CustomGui_AddItemValue(CustomGuiListType* item, std::string id, std::string label,
                                           std::string value) {
    if (item == nullptr) return;
    item->values.push_back(CustomGuiValueType{std::move(id), std::move(label), std::move(value)});
}

// Rewrites an existing item where it stands: its place in the dialog order stays, and its old
// choices are removed. As in CustomGui_AddList, the key is derived before id is moved.
void CVodraPrinter::CustomGui_SetItem(CustomGuiListType* item, int guiType, std::string id, std::string label,
                                      std::string defaultValue, std::string key) {
    if (item == nullptr) return;
    item->values.clear();
    item->guiType = guiType;
    item->ticketKey = CustomGui_GetKey(key, id);
    item->id = std::move(id);
    item->label = std::move(label);
    item->defaultValue = std::move(defaultValue);
}

// An explicit key wins even when an ID is given. The result is empty only when both are, as for
// row starts and ends.
std::string CVodraPrinter::CustomGui_GetKey(const std::string& key, const std::string& id) {
    if (!key.empty()) return key;
    if (!id.empty()) return "Output/Prn/Specific/CustomGui/" + id;
    return std::string();
}
