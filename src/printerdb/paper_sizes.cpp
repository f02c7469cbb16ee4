#include "printerdb/paper_sizes.h"

#include <utility>

#include "foundation/math_lib.h"
#include "printerdb/vodra_printer.h"

void CVodraPrinter::addPaperSize(int id, const char* name, double width, bool editWidth, double height,
                                 bool editHeight, int formType, bool userDefined) {
    PaperSizeType row;
    row.id = id;
    row.width = MathLib::RoundToInt(width);
    row.height = MathLib::RoundToInt(height);
    row.editWidth = editWidth;
    row.editHeight = editHeight;
    row.name = name ? name : "";
    row.formType = formType;
    row.userDefined = userDefined;
    paperSizes.try_emplace(id, std::move(row));  // the first row of an ID stays
}

void CVodraPrinter::PaperSizeInit() {
    mediaListVersion = 3;
    for (const PaperSizeRow& row : BuiltInPaperSizes()) {
        const char* name = row.name;
        if (row.id == kPaperSizeCanon13x22 && oemID == kOemUsingPlain13x22) name = kPlain13x22Name;
        addPaperSize(row.id, name, row.width, row.editWidth, row.height, row.editHeight, row.formType,
                     row.userDefined);
    }
    // These OEMs offer as standard sizes only those that an exported model lists.
    if (oemID == 6 || oemID == 28) paperFilter = true;
}
