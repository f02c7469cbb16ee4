// The paper-size table as the database holds it after construction.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "printerdb/vodra_printer.h"

namespace {

// Builds the printer database for a chosen oemID and checks the paper-size map that the
// constructor leaves behind. The fixture constructs a new database with oemID 0 for each test, so
// rows that one test adds through addPaperSize do not reach another. The PaperSizeTable tests
// construct their own databases, because they compare results across several oemID values. Widths
// and heights are whole hundredths of a millimetre: 157480 is 1574.8 mm, or 62 inches.
CVodraPrinter::StartParameter ForOem(int oemID) {
    CVodraPrinter::StartParameter start;
    start.oemID = oemID;
    return start;
}

class PaperSizes : public ::testing::Test {
protected:
    PaperSizes() : db(ForOem(0)) {}
    // at() throws on an unknown id, so a missing row fails the test instead of yielding an
    // invented one.
    const PaperSizeType& Row(int id) const { return db.paperSizes.at(id); }
    CVodraPrinter db;
};

TEST_F(PaperSizes, CountsOfRowsAndFlagClasses) {
    EXPECT_EQ(db.paperSizes.size(), 683u);
    EXPECT_EQ(db.mediaListVersion, 3);
    int rolls = 0, rollsBothEdit = 0, rollsNoEdit = 0, rollsHeightOnly = 0;
    int sheetsBothEdit = 0, sheetsHeightOnly = 0, sheetsUserDefined = 0, sheetsPlain = 0;
    for (const auto& [id, row] : db.paperSizes) {
        EXPECT_EQ(row.id, id);
        EXPECT_GT(row.width, 0) << id;
        EXPECT_GT(row.height, 0) << id;
        EXPECT_FALSE(row.name.empty()) << id;
        // This has to be an ASSERT, because the else branches below count whatever is not a roll
        // as a sheet.
        ASSERT_TRUE(row.formType == kPaperFormRoll || row.formType == kPaperFormSheet) << id;
        EXPECT_FALSE(row.editWidth && !row.editHeight) << id;  // no class edits the width alone
        if (row.formType == kPaperFormRoll) {
            ++rolls;
            EXPECT_FALSE(row.userDefined) << id;
            // Width is tested before height: a row with both flags set would otherwise be counted
            // as height-only.
            if (row.editWidth)
                ++rollsBothEdit;
            else if (row.editHeight)
                ++rollsHeightOnly;
            else
                ++rollsNoEdit;
        } else if (row.userDefined) {
            ++sheetsUserDefined;
            // Together with the check above that the width is not editable alone, a false
            // editHeight implies a false editWidth, so a user-defined sheet carries neither flag.
            EXPECT_FALSE(row.editHeight) << id;
        } else if (row.editWidth) {
            ++sheetsBothEdit;
        } else if (row.editHeight) {
            ++sheetsHeightOnly;
        } else {
            ++sheetsPlain;
        }
    }
    EXPECT_EQ(rolls, 279);
    // Five single ids, the 55 ids from 637 to 691 and two more make 62.
    EXPECT_EQ(rollsBothEdit, 62);  // 29, 30, 45, 48, 51, 637 to 691, 824, 836
    EXPECT_EQ(rollsNoEdit, 29);
    // The remainders tie the classes to the totals: 188 rolls here, and 352 plain sheets out of
    // 683 - 279 = 404 below.
    EXPECT_EQ(rollsHeightOnly, 279 - 62 - 29);
    EXPECT_EQ(sheetsBothEdit, 7);      // 800, 801, 838, 842 to 845
    EXPECT_EQ(sheetsHeightOnly, 18);   // 25, 283, 284, 758 to 761, ...
    EXPECT_EQ(sheetsUserDefined, 27);  // 396 to 398, 549 to 551, 571, 588 to 593, 2200 to 2213
    EXPECT_EQ(sheetsPlain, 404 - 7 - 18 - 27);
}

TEST_F(PaperSizes, SampledRowsInHundredthsOfMillimetres) {
    struct Case {
        int id;
        const char* name;
        int width, height;
        bool editWidth, editHeight;
        int formType;
        bool userDefined;
    };
    // In formType, 3 is a roll and 5 a sheet. Row 2121 shows the unit and the rounding: its width
    // holds the longer edge, 6.25 inches or 15875, and 3.125 inches is 7937.5, stored as 7938.
    const Case cases[] = {
        {12, "62 inch", 157480, 1500000, false, true, 3, false},
        {29, "63 inch", 160500, 1500000, true, true, 3, false},
        {150, "ISO A0 Roll (841 x 15000 mm)", 84100, 1500000, false, false, 3, false},
        {33, "210x210 mm", 21000, 21000, false, false, 5, false},
        {800, "64 x 128 inch", 162560, 325120, true, true, 5, false},
        {396, "User-defined max. 13 x 52in", 33020, 132080, false, false, 5, true},
        {2213, "Xerox Phaser 7500 Maximum Size for adjustable trays 3,4,5 (330 x 457 mm)", 33000, 45700,
         false, false, 5, true},
        // Sizes that do not follow their names are kept as they are.
        {25, "A0 (841 x 1189 mm)", 84100, 118800, false, true, 5, false},
        {586, "JIS B4 Roll (257 x 50000 mm)", 42000, 17500000, false, true, 3, false},
        {16, "52 inch", 132080, 5000000, false, true, 3, false},
        // Doubled blanks and double quotes belong to the names.
        {180, "JIS B3 Roll (364 x  15000 mm)", 36400, 1500000, false, false, 3, false},
        {2117, "6-Page Pullout (11\"X25.5\")", 27940, 64770, false, false, 5, false},
        {2224, "Envelope 10\"x13\"", 25400, 33020, false, false, 5, false},
        {2121, "Envelope 3.125\"x6.25\" LEF", 15875, 7938, false, false, 5, false},
        {2125, "Envelope Com-10 LEF", 24130, 10478, false, false, 5, false},
        {630, "197 Inch x 50 m", 500634, 5000000, false, true, 3, false},
    };
    for (const Case& c : cases) {
        // Stops before Row() would throw, so that the failure names the id.
        ASSERT_EQ(db.paperSizes.count(c.id), 1u) << c.id;
        const PaperSizeType& row = Row(c.id);
        EXPECT_EQ(row.name, c.name) << c.id;
        EXPECT_EQ(row.width, c.width) << c.id;
        EXPECT_EQ(row.height, c.height) << c.id;
        EXPECT_EQ(row.editWidth, c.editWidth) << c.id;
        EXPECT_EQ(row.editHeight, c.editHeight) << c.id;
        EXPECT_EQ(row.formType, c.formType) << c.id;
        EXPECT_EQ(row.userDefined, c.userDefined) << c.id;
    }
}

TEST_F(PaperSizes, IdsAreNotContiguous) {
    EXPECT_EQ(db.paperSizes.begin()->first, 12);
    EXPECT_EQ(db.paperSizes.rbegin()->first, 2224);
    auto it = db.paperSizes.find(2123);
    ASSERT_NE(it, db.paperSizes.end());
    // The map is ordered by id, so the neighbour of 2123 shows the gap directly. Code that walks
    // the table must iterate, not count ids upwards.
    EXPECT_EQ(std::next(it)->first, 2125);
    EXPECT_EQ(db.paperSizes.count(2124), 0u);
    EXPECT_EQ(std::prev(db.paperSizes.end(), 2)->first, 2213);
}

TEST(PaperSizeTable, NameOf248DependsOnOem10) {
    CVodraPrinter plain(ForOem(10));
    EXPECT_EQ(plain.paperSizes.at(248).name, "13 x 22 inch");
    EXPECT_EQ(plain.paperSizes.at(234).name, "13 x 22 inch");
    // With oemID 10 two rows share one name and only their sizes tell them apart, so a name does
    // not identify a row.
    EXPECT_EQ(plain.paperSizes.at(248).width, 32900);
    EXPECT_EQ(plain.paperSizes.at(234).width, 33020);
    for (int oem : {0, 9, 11, 21}) {
        CVodraPrinter other(ForOem(oem));
        EXPECT_EQ(other.paperSizes.at(248).name, "13 x 22 inch (Canon)") << oem;
        EXPECT_EQ(other.paperSizes.at(248).height, 55800) << oem;
    }
}

TEST(PaperSizeTable, FilterOnlyForOems6And28) {
    // The ids on either side of 6 and 28 are included, so a range test in place of the two exact
    // matches would fail.
    for (int oem : {0, 5, 6, 7, 10, 27, 28, 29}) {
        CVodraPrinter db(ForOem(oem));
        EXPECT_EQ(db.paperFilter, oem == 6 || oem == 28) << oem;
        EXPECT_EQ(db.paperSizes.size(), 683u) << oem;  // the filter hides nothing from model lookups
    }
}

TEST_F(PaperSizes, FirstRowOfAnIdStays) {
    // Every argument differs from the stored row 12, so even a partial overwrite would show. Each
    // edit flag follows its own dimension here, unlike in Case above.
    db.addPaperSize(12, "other", 100, true, 200, false, 5, true);
    const PaperSizeType& row = Row(12);
    EXPECT_EQ(row.name, "62 inch");
    EXPECT_EQ(row.width, 157480);
    EXPECT_EQ(row.height, 1500000);
    EXPECT_FALSE(row.editWidth);
    EXPECT_TRUE(row.editHeight);
    EXPECT_EQ(row.formType, 3);
    EXPECT_FALSE(row.userDefined);
}

TEST_F(PaperSizes, SizesRoundHalvesAwayFromZero) {
    // Ids above 2224 are free; a used id would keep its old row. Rounding halves to even would
    // turn 15874.5 into 15874, and truncation would turn 7937.5 into 7937, so this row rules out
    // both.
    db.addPaperSize(5000, "half", 15874.5, false, 7937.5, true, 5, false);
    db.addPaperSize(5001, "below half", 15874.49, false, 7937.4, true, 5, false);
    EXPECT_EQ(Row(5000).width, 15875);
    EXPECT_EQ(Row(5000).height, 7938);
    EXPECT_EQ(Row(5001).width, 15874);
    EXPECT_EQ(Row(5001).height, 7937);
}

}  // namespace
