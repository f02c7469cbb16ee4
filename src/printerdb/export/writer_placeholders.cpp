// The export writers whose keys are not described yet. Each answers as a writer that found
// nothing to write; the export calls them in their place in the order all the same.
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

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
