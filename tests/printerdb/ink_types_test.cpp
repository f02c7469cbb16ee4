// The ink-type table as the database holds it after construction.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "printerdb/vodra_printer.h"

namespace {

// Checks the ink-type map by its totals and by samples rather than row by row. The tests share no
// state, because the framework builds a new fixture, and with it a new database, for each of them.
// Size and end points come first, then the number of inks per category, then single rows compared
// field by field.
class InkTypes : public ::testing::Test {
protected:
    InkTypes() : db(CVodraPrinter::StartParameter{}) {}
    CVodraPrinter db;
};

// The first and last entries are the lowest and highest keys, -1 and 801, because the map is
// ordered by ID.
TEST_F(InkTypes, TableHoldsEveryRowOnce) {
    EXPECT_EQ(db.inkTypes.size(), 123u);
    EXPECT_EQ(BuiltInInkTypes().size(), 123u);
    EXPECT_EQ(db.inkTypes.begin()->first, -1);
    EXPECT_EQ(db.inkTypes.begin()->second.name, "keine");
    EXPECT_EQ(db.inkTypes.begin()->second.category, "");
    EXPECT_EQ(db.inkTypes.rbegin()->first, 801);
    EXPECT_EQ(db.inkTypes.rbegin()->second.name, "MGI Matte");
    for (const auto& [id, ink] : db.inkTypes) EXPECT_EQ(ink.id, id);
}

TEST_F(InkTypes, RowsPerCategory) {
    std::map<std::string, int> count;
    // ID and text are joined so that "2 Pigmentiert" and "2 Toner" are counted apart. An empty
    // category leaves the blank at the end of "-1 ".
    for (const auto& [id, ink] : db.inkTypes) ++count[std::to_string(ink.categoryID) + " " + ink.category];
    // 235 counts as a dye ink and 236 as a pigment ink.
    const std::map<std::string, int> expected = {
        {"-1 ", 1},   {"1 Dye", 27},         {"2 Pigmentiert", 50}, {"2 Toner", 1}, {"3 Solvent", 16},
        {"4 UV", 21}, {"5 user defined", 3}, {"6 Gel", 1},          {"7 Latex", 2}, {"8 Dye Sublimation ", 1},
    };
    // Comparing whole maps also catches a category that is not expected at all. The expected
    // counts add up to 123, the size of the table.
    EXPECT_EQ(count, expected);
}

TEST_F(InkTypes, SampledRows) {
    struct Row {
        int id;
        const char* name;
        const char* category;
        int categoryID;
    };
    const Row rows[] = {
        {244, "EPSON UltraChrome HDR White", "Pigmentiert", 2},
        {247, "EPSON UltraChrome DS", "Dye Sublimation ", 8},
        {2, "Toner", "Toner", 2},
        {401, "UV CMYK", "UV", 4},
        {421, "UV CMYK", "UV", 4},
        {0, "EPSON DYE", "Dye", 1},
        {56, "Hp vivera (Gloss Enhancer: EconoMode)", "Pigmentiert", 2},
        {518, "Rear Ink Set", "user defined", 5},
        {6, "Ricoh Gel", "Gel", 6},
        {248, "EPSON Resin", "Latex", 7},
        {602, "SII EGO-GX", "Solvent", 3},
        {235, "ENCAD QuantumDye", "Dye", 1},
        {236, "ENCAD QuantumPigment", "Pigmentiert", 2},
    };
    for (const Row& row : rows) {
        // Stops the test before at() would throw for an absent ID.
        ASSERT_EQ(db.inkTypes.count(row.id), 1u) << row.id;
        const InkType& ink = db.inkTypes.at(row.id);
        EXPECT_EQ(ink.name, row.name) << row.id;
        EXPECT_EQ(ink.category, row.category) << row.id;
        EXPECT_EQ(ink.categoryID, row.categoryID) << row.id;
    }
    // A gap in the numbering must stay absent and not turn up as a blank record.
    EXPECT_EQ(db.inkTypes.count(3), 0u);
}

}  // namespace
