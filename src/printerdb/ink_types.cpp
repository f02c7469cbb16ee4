/*
 * Copies the built-in ink rows into inkTypes, keeping entries already there.
 */
#include "printerdb/ink_types.h"

#include "printerdb/vodra_printer.h"

void CVodraPrinter::InkInit() {
    for (const InkTypeRow& row : BuiltInInkTypes())
        inkTypes.try_emplace(row.id, InkType{row.name, row.id, row.category, row.categoryID});
}
