// Settings of the SureColor solvent and resin printers (and of the Stylus Pro models used with a
// SpectroProofer) that the host's standard dialog lacks, as custom dialog items of a model
// record, and the SureColor dot sizes, paper-suction option, heaters and white-ink options.
//
// Each builder appends to the record's lists and returns nothing; calling one twice appends
// twice. The host draws the dialog in item order and stores a popup's chosen value under the
// popup's ticket key. Item IDs are built from a prefix: "_Hd" a page header, "_Gr1" a group,
// "_Pu" a popup, and a popup's choices the popup's ID followed by their position from 1.
#pragma once

#include <span>

#include "printerdb/printer_type.h"

// Kinds of custom dialog items (the item's guiType).
enum CustomGuiKind : int {
    kGuiCheckBox = 2,
    kGuiPopup = 4,
    kGuiPageHeader = 24,
    kGuiSpacer = 30,
    kGuiGroupStart = 31,
    kGuiGroupEnd = 32,
    kGuiRowStart = 33,
    kGuiRowEnd = 34,
    kGuiDependency = 43,
};

// One-popup pages.
void SetupEpsonSCBlower(PrinterType& record);
void SetupEpsonSCFeedAfterPrint(PrinterType& record);
void SetupEpsonSCCarriageMovement(PrinterType& record);
void SetupEpsonSCFeedSpeed(PrinterType& record);
void SetupEpsonSCMediaJamDetection(PrinterType& record);
// The media-margins page: top margin 0 to 255 mm.
void SetupEpsonSCTopMargin(PrinterType& record);
// The media-margins page with the top margin, then "Save media" and the bottom margin, whose
// value is the position of the choice (1 is 5 mm), not millimetres.
void SetupEpsonSCBottomMargin(PrinterType& record);
// The roll-paper-tension page for 3209, 3212, 3229, 3230 and 3231; for any other model the
// tension group alone, without a page header.
void SetupEpsonSCTension(PrinterType& record);
// The measurement page (illuminant, observer angle), only when "_SpectroProofer_Settings.txt"
// in the process's current folder is a regular file (or a link to one) that can be opened for
// reading; the file is never read or written. So the description depends on the folder the
// host runs in.
void SetupEpsonMeasurementSettings(PrinterType& record);

void SetupEpsonSCMultiStrike(PrinterType& record);  // dot sizes "Off", "2" to "8"
void SetupEpsonSCSuction(PrinterType& record);      // option 9 "Paper suction"
void SetupEpsonSCHeater(PrinterType& record);       // pre, platen and after heater
// Options 54 "Print mode", 659 "White printing order" (six orders for 3212, three for any
// other model) and 96 "Control strip with white".
void SetupEpsonSCWhite(PrinterType& record);

// ---- the data behind the builders ----

struct DialogChoice {
    const char* label;
    int value;
};

struct DialogPopup {
    const char* prefix;  // the popup is prefix + "_Pu"
    const char* caption;
    const char* ticketKey;
    int defaultChoice;  // position from 1
    std::span<const DialogChoice> choices;
};

// A page of one group with one popup; the page's header and group share the popup's prefix.
struct DialogPage {
    const char* title;
    DialogPopup popup;
};

// One value of a pick-list option: value2, factor and step are -1.
struct OptionChoice {
    int index;
    const char* name;
    int value1;
};

struct HeaterRow {
    const char* name;
    int type;
    double celsiusMin;
    double celsiusMax;
    double celsiusStep;
    double celsiusDefault;
};

struct DotSizeRow {
    const char* name;
    int value;
};

struct SureColorDialogData {
    DialogPage blower;
    DialogPage feedAfterPrint;
    DialogPage carriageMovement;
    DialogPage feedSpeed;
    DialogPage jamDetection;
    std::span<const DialogChoice> bottomMargins;     // value = position - 1
    DialogPage tensionCheck;                         // the tension page's first group
    std::span<const DialogChoice> tensionPageFirst;  // before the 40 generated tension steps
    DialogPopup tensionAlone;                        // the tension group of the other models
    std::span<const int> tensionPageModels;
    DialogPopup illuminant;
    DialogPopup observer;
    std::span<const DotSizeRow> multiStrike;
    std::span<const OptionChoice> suction;
    std::span<const HeaterRow> heaters;
    std::span<const OptionChoice> whitePrintMode;
    std::span<const OptionChoice> whiteOrders;  // the first whiteOrdersShort of them for most models
    std::size_t whiteOrdersShort;
    std::span<const int> allWhiteOrdersModels;
};

const SureColorDialogData& SureColorDialogs();
