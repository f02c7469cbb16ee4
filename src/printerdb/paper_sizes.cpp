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
    if (oemID == 6 || oemID == 28) paperFilter = true;
}
