// The paper-size table: every paper size a model may offer, by the host's paper-size ID. Model
// records name sizes by ID; the capability export looks them up here and writes the table itself
// as the list of standard sizes. Sizes are integers in 1/100 mm.
#pragma once

#include <span>
#include <string>

struct PaperSizeType {
    int id = 0;
    int width = 0;
    int height = 0;  // for a roll, its length
    bool editWidth = false;
    bool editHeight = false;  // for a roll: its length
    std::string name;         // exported unchanged
    int formType = 0;         // kPaperFormRoll or kPaperFormSheet
    // A custom size or a size limit for user-defined paper, never offered as a standard size.
    bool userDefined = false;
};

constexpr int kPaperFormRoll = 3;
constexpr int kPaperFormSheet = 5;

// One row of the built-in table, sizes in 1/100 mm.
struct PaperSizeRow {
    int id;
    const char* name;
    int width;
    int height;
    bool editWidth;
    bool editHeight;
    int formType;
    bool userDefined;
};

// The built-in rows, distinct IDs in ascending order. The name of kPaperSizeCanon13x22 is the one
// offered under every OEM ID but kOemUsingPlain13x22.
std::span<const PaperSizeRow> BuiltInPaperSizes();

constexpr int kPaperSizeCanon13x22 = 248;
constexpr int kOemUsingPlain13x22 = 10;
constexpr const char* kPlain13x22Name = "13 x 22 inch";
