/*
 * Turns the rows of the SureColorDialogs() tables into custom dialog items, options, heaters and
 * dot sizes at the end of a model record's lists. Dialog nesting exists only as item order: start
 * and end items bracket groups and rows, and a choice attaches to whichever item is last, so a
 * popup's choices must be added before the next item. The file-local helpers produce the recurring
 * sequences, and the public builders combine them with generated choices. The tension and
 * white-ink builders also select by the record's prnID, which must therefore be set before they
 * are called.
 */
#include "printerdb/surecolor_dialogs.h"

#include <algorithm>
#include <list>
#include <string>

#include "foundation/file_access.h"
#include "foundation/std_str.h"
#include "printerdb/vodra_printer.h"

namespace {

using Items = std::list<CustomGuiListType>;

constexpr const char* kMeasurementSettingsFile = "_SpectroProofer_Settings.txt";
constexpr int kTopMarginChoices = 256;  // 0 to 255 mm
constexpr int kTensionSteps = 40;       // "1" to "40"
constexpr int kTensionStepBase = 128;   // the value of "Off"; step n is 128 + n
constexpr int kOptionPaperSuction = 9;
constexpr int kOptionWhitePrintMode = 54;
constexpr int kOptionWhiteOrder = 659;
constexpr int kOptionWhiteControlStrip = 96;

// Position 1 of "EpsonSC_TopMargin_Pu" gives "EpsonSC_TopMargin_Pu1". Choice IDs and popup
// defaults both come from this form, so a default names a choice's ID, not its value.
std::string Numbered(const std::string& id, int position) {
    CStdStr<char> text;
    text.Fmt("%s%d", id.c_str(), position);
    return text;
}

// With the key left empty, CustomGui_GetKey derives one from the ID, so headers and groups get a
// ticket key as well; row items, which have neither ID nor key, keep an empty one.
void Add(Items& items, int kind, const std::string& id = {}, const std::string& label = {},
         const std::string& defaultValue = {}, const std::string& key = {}) {
    CVodraPrinter::CustomGui_AddList(&items, kind, id, label, defaultValue, key);
}

// popupID only forms the choice's ID; it does not select the popup. The choice lands in the last
// item of the list.
void AddChoice(Items& items, const std::string& popupID, int position, const std::string& label, int value) {
    CVodraPrinter::CustomGui_AddListValue(&items, Numbered(popupID, position), label, value);
}

// The popup item and its listed choices; returns the popup's ID and the next position, for
// generated choices that follow.
int AddPopup(Items& items, const DialogPopup& popup, std::string& id) {
    // Overwrites what the caller had in id, so one string can serve several popups in turn.
    id = std::string(popup.prefix) + "_Pu";
    Add(items, kGuiPopup, id, popup.caption, Numbered(id, popup.defaultChoice), popup.ticketKey);
    int position = 1;
    for (const DialogChoice& choice : popup.choices)
        AddChoice(items, id, position++, choice.label, choice.value);
    return position;
}

// The default-value field of a header carries the ID of a group, the one OpenGroupRow creates when
// given the same prefix.
void AddHeader(Items& items, const std::string& prefix, const char* title) {
    Add(items, kGuiPageHeader, prefix + "_Hd", title, prefix + "_Gr1");
}

// Must be paired with CloseRowGroup, which ends the row before the group because the row lies
// inside it.
void OpenGroupRow(Items& items, const std::string& prefix) {
    Add(items, kGuiGroupStart, prefix + "_Gr1");
    Add(items, kGuiRowStart);
}

void CloseRowGroup(Items& items) {
    Add(items, kGuiRowEnd);
    Add(items, kGuiGroupEnd);
}

// Appends six items: header, group start, row start, the popup with its choices, row end and group
// end.
void AddPage(PrinterType& record, const DialogPage& page) {
    Items& items = record.customGuiItems;
    AddHeader(items, page.popup.prefix, page.title);
    OpenGroupRow(items, page.popup.prefix);
    std::string id;
    AddPopup(items, page.popup, id);
    CloseRowGroup(items);
}

bool Holds(std::span<const int> models, int model) {
    return std::find(models.begin(), models.end(), model) != models.end();
}

// The option is completed in a local and then copied into the record. An empty span still appends
// an option, with no values; the default value is 0 in either case.
void AppendOption(PrinterType& record, const char* name, int id, std::span<const OptionChoice> choices) {
    OptionListType option;
    CVodraPrinter::SetOptionList(option, name, id, static_cast<int>(choices.size()), 0);
    for (const OptionChoice& choice : choices)
        CVodraPrinter::addOption(option, choice.index, choice.name, choice.value1, -1, -1, -1);
    record.options.push_back(option);
}

}  // namespace

void SetupEpsonSCBlower(PrinterType& record) {
    AddPage(record, SureColorDialogs().blower);
}

void SetupEpsonSCFeedAfterPrint(PrinterType& record) {
    AddPage(record, SureColorDialogs().feedAfterPrint);
}

void SetupEpsonSCCarriageMovement(PrinterType& record) {
    AddPage(record, SureColorDialogs().carriageMovement);
}

void SetupEpsonSCFeedSpeed(PrinterType& record) {
    AddPage(record, SureColorDialogs().feedSpeed);
}

void SetupEpsonSCMediaJamDetection(PrinterType& record) {
    AddPage(record, SureColorDialogs().jamDetection);
}

void SetupEpsonSCTopMargin(PrinterType& record) {
    Items& items = record.customGuiItems;
    // The header names a group "EpsonSC_Margin_Gr1" that no item bears.
    AddHeader(items, "EpsonSC_Margin", "Media margins");
    // The group takes its own prefix, so its ID is "EpsonSC_TopMargin_Gr1".
    OpenGroupRow(items, "EpsonSC_TopMargin");
    const std::string popup = "EpsonSC_TopMargin_Pu";
    Add(items, kGuiPopup, popup, "Top", popup + "1", "Output/Prn/Specific/MetaKLN/MediaTopMargin");
    // Positions start at 1 and margins at 0: choice "_Pu1" has value 0 and "_Pu256" has value 255.
    // The default, popup + "1", is therefore 0 mm.
    for (int mm = 0; mm < kTopMarginChoices; ++mm) {
        CStdStr<char> label;
        label.Fmt("%d mm", mm);
        AddChoice(items, popup, mm + 1, label, mm);
    }
    CloseRowGroup(items);
}

void SetupEpsonSCBottomMargin(PrinterType& record) {
    // Brings the page header and the whole top-margin group, so a record that gets this builder
    // must not get SetupEpsonSCTopMargin as well, or both would appear twice.
    SetupEpsonSCTopMargin(record);
    Items& items = record.customGuiItems;
    // "Save media" governs the bottom-margin group.
    Add(items, kGuiDependency, "EpsonSC_BottomMargin_Gr1", "EpsonSC_BottomMargin_Rd1", "1");
    Add(items, kGuiCheckBox, "EpsonSC_BottomMargin_Rd1", "Save media", "EpsonSC_BottomMargin_Pu",
        "Output/Prn/Specific/MetaKLN/SaveMedia");
    // Attaches to the check box only because that is still the last item; after OpenGroupRow it
    // would go to the row start instead.
    CVodraPrinter::CustomGui_AddListValue(&items, "EpsonSC_BottomMargin_Rd2", "", 0);
    OpenGroupRow(items, "EpsonSC_BottomMargin");
    // The spacer's two numbers travel as text in the ID and label fields. Since the ID is not
    // empty, the item also gets the derived key "Output/Prn/Specific/CustomGui/15".
    Add(items, kGuiSpacer, "15", "0");
    const std::string popup = "EpsonSC_BottomMargin_Pu";
    Add(items, kGuiPopup, popup, "Bottom", popup + "1", "Output/Prn/Specific/MetaKLN/MediaBottomMargin");
    int position = 1;
    for (const DialogChoice& choice : SureColorDialogs().bottomMargins)
        AddChoice(items, popup, position++, choice.label, choice.value);
    CloseRowGroup(items);
}

void SetupEpsonSCTension(PrinterType& record) {
    const SureColorDialogData& data = SureColorDialogs();
    Items& items = record.customGuiItems;
    // Models outside the list get one group with the table's own choices and default, and nothing
    // generated.
    if (!Holds(data.tensionPageModels, record.prnID)) {
        OpenGroupRow(items, data.tensionAlone.prefix);
        std::string id;
        AddPopup(items, data.tensionAlone, id);
        CloseRowGroup(items);
        return;
    }
    AddPage(record, data.tensionCheck);
    // A copy, so the shared table stays unchanged. Prefix, caption and ticket key are kept, which
    // makes both variants of the popup store their value under the same key; only the default and
    // the listed choices differ.
    DialogPopup tension = data.tensionAlone;
    tension.defaultChoice = 1;
    tension.choices = data.tensionPageFirst;
    OpenGroupRow(items, tension.prefix);
    std::string id;
    // Numbering continues after the listed choices: if there are two of them, step "1" gets
    // position 3. Its value does not depend on the position: step "1" is 129 and step "40" is 168.
    int position = AddPopup(items, tension, id);
    for (int n = 1; n <= kTensionSteps; ++n) {
        CStdStr<char> label;
        label.Fmt("%d", n);
        AddChoice(items, id, position++, label, kTensionStepBase + n);
    }
    CloseRowGroup(items);
}

void SetupEpsonMeasurementSettings(PrinterType& record) {
    // Only whether the file opens counts. Anyone may plant a name in the current folder: a pipe,
    // a device or a terminal of that name neither stalls the description nor becomes the host's
    // terminal, and only a regular file counts.
    if (!file_access::RegularFileOpens(kMeasurementSettingsFile)) return;

    const SureColorDialogData& data = SureColorDialogs();
    Items& items = record.customGuiItems;
    AddHeader(items, "EpsonSC_Measurement", "Measurement settings");
    OpenGroupRow(items, "EpsonSC_Measurement");
    std::string id;
    AddPopup(items, data.illuminant, id);
    CloseRowGroup(items);
    // The observer row follows the group end directly and is closed by a second group end.
    Add(items, kGuiRowStart);
    AddPopup(items, data.observer, id);
    CloseRowGroup(items);
}

// Each row becomes a dot size that is not marked as variable.
void SetupEpsonSCMultiStrike(PrinterType& record) {
    for (const DotSizeRow& row : SureColorDialogs().multiStrike)
        CVodraPrinter::setDotsize(record, row.name, row.value, false);
}

void SetupEpsonSCSuction(PrinterType& record) {
    AppendOption(record, "Paper suction", kOptionPaperSuction, SureColorDialogs().suction);
}

// Table order becomes the model's heater order, which the heaterDefaults of its media follow, so
// reordering the rows would assign those temperatures to other heaters.
void SetupEpsonSCHeater(PrinterType& record) {
    for (const HeaterRow& h : SureColorDialogs().heaters)
        CVodraPrinter::addHeater(record, h.name, h.type, h.celsiusMin, h.celsiusMax, h.celsiusStep,
                                 h.celsiusDefault);
}

void SetupEpsonSCWhite(PrinterType& record) {
    const SureColorDialogData& data = SureColorDialogs();
    AppendOption(record, "Print mode", kOptionWhitePrintMode, data.whitePrintMode);
    // first() requires whiteOrdersShort to be no larger than the table; a larger count is
    // undefined behaviour. Both branches are views into the table, and the copying happens in
    // AppendOption.
    const auto orders = Holds(data.allWhiteOrdersModels, record.prnID)
                            ? data.whiteOrders
                            : data.whiteOrders.first(data.whiteOrdersShort);
    AppendOption(record, "White printing order", kOptionWhiteOrder, orders);
    AppendOption(record, "Control strip with white", kOptionWhiteControlStrip, {});
}
