// The printer model table: the model records, the printer list and the compatibility groups of
// the capability database. No model is described yet, so the database the export builds holds
// the shared tables only and the export finds no printer.
#include "printerdb/vodra_printer.h"

void CVodraPrinter::PrinterInit() {}

void CVodraPrinter::ListInit() {}

void CVodraPrinter::CompatibleInit() {}
