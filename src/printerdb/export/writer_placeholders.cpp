// The export writers whose keys are not described yet. Each answers as a writer that found
// nothing to write; the export calls them in their place in the order all the same.
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

// Dot sizes, CLC media, halftone modes and linearization options.
int GetPrinterDotSizeXML(int, MTICKET_ADMIN) {
    return 0;
}
int GetPrinterClcMediaXML(int, MTICKET_ADMIN) {
    return 0;
}
int GetHalftoneModeXML(int, MTICKET_ADMIN) {
    return 0;
}
void SetLinOptions(int, MTICKET_ADMIN) {}

// Papers and trays.
int GetPrinterPaperXML(int, MTICKET_ADMIN, clLogSimpleInterface*, std::set<int>&) {
    return 0;
}
int GetPrinterPaperTrayXML(int, MTICKET_ADMIN, clLogSimpleInterface*) {
    return 0;
}
int WriteSupportedPaperList(CVodraPrinter*, MTICKET_ADMIN, int, const std::set<int>&) {
    return 0;
}

// Media.
int GetPrinterMediaID(int, MTICKET_ADMIN, clLogSimpleInterface*, int) {
    return 0;
}
int GetPrinterAltMediaType(int, MTICKET_ADMIN, clLogSimpleInterface*, int) {
    return 0;
}

// Device parameters.
int GetPrinterHeater(int, MTICKET_ADMIN) {
    return 0;
}
bool GetPrintHeadSpeed(int, MTICKET_ADMIN) {
    return true;
}
bool GetPageSpacing(int, MTICKET_ADMIN) {
    return true;
}
bool GetCutterParameters(int, MTICKET_ADMIN) {
    return true;
}
int GetPrinterHeadInfo(int, MTICKET_ADMIN) {
    return 1;
}
int GetPrinterPortXML(int, MTICKET_ADMIN) {
    return 0;
}

// Options and the custom dialog.
int GetPrinterGUIPlugins(int, MTICKET_ADMIN) {
    return 0;
}
int GetPrinterJEGUIPlugins(int, MTICKET_ADMIN) {
    return 0;
}
int GetPrinterXAMLDialogLayoutDescription(int, MTICKET_ADMIN, clLogSimpleInterface*) {
    return 0;
}
int SetPrinterOptionListXML(int, MTICKET_ADMIN) {
    return 0;
}
int SetPrinterCustomGuiListXML(int, MTICKET_ADMIN) {
    return 0;
}

// Resolutions and qualities.
int GetPrinterResXML(int, MTICKET_ADMIN) {
    return 0;
}
int GetPrinterDoubleResXML(int, MTICKET_ADMIN) {
    return 0;
}
int GetPrinterQualityXML(int, MTICKET_ADMIN) {
    return 0;
}

// Inks and colour modes.
int CVodraPrinter::GetPrinterInkXML(int, const MTICKET_ADMIN&, const std::vector<int>&) {
    return 0;
}
int GetInkPreLimitXML(int, MTICKET_ADMIN) {
    return 0;
}
int GetPrinterSpotColorInkXML(CVodraPrinter*, int, MTICKET_ADMIN) {
    return 0;
}
