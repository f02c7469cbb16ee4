// Every row of the ink-type table: the name the host is given for each ink-type ID and the
// category it is filed under. The two rows without a category of their own are checked for
// their names only.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "printerdb/vodra_printer.h"

namespace {

// Compares a hand-written table of ink types with the map a freshly built database holds, in both
// directions. Each row is looked up by its ID and its fields are compared, and the IDs met on the
// way are collected in a set. A second pass then goes through the database and looks for each of
// its IDs in that set. An ink added, dropped, renamed or refiled in the database therefore has to
// be changed here as well.
struct Row {
    // Key of the lookup, and also the value expected in the ID field of the record found. The
    // lowest is -1, so it must stay signed.
    int id;
    // Not unique: IDs 401 and 421 both carry "UV CMYK", and 33 and 49 share a name too, so a row
    // can only be told apart by its ID.
    const char* name;
    // When false, the two category fields below are placeholders that are not compared. The -1 row
    // has an empty category but is still true, so its emptiness is checked.
    bool categorised;
    // Does not determine the category text on its own: 2 stands beside both "Pigmentiert" and
    // "Toner".
    int categoryID;
    // Compared character for character, which is why the blank at the end of "Dye Sublimation "
    // has to stay.
    const char* category;
};

// Grouped by category and not sorted by ID overall; the order has no effect on the result because
// rows are found by ID. Each ID should appear once: the set used for the reverse pass would merge
// a repeated one without a word.
const Row kRows[] = {
    {-1, "keine", true, -1, ""},
    {0, "EPSON DYE", true, 1, "Dye"},
    {10, "Agfa DYE", true, 1, "Dye"},
    {20, "Canon DYE", true, 1, "Dye"},
    {50, "HP DYE", true, 1, "Dye"},
    {60, "Kodak Standard", true, 1, "Dye"},
    {61, "Kodak LightFast", true, 1, "Dye"},
    {63, "Kodak EI LightFast Plus", true, 1, "Dye"},
    {70, "Mutoh Dye", true, 1, "Dye"},
    {77, "Mutoh MUBIO", true, 1, "Dye"},
    {92, "MP Dye", true, 1, "Dye"},
    {128, "CMYKcm Dye", true, 1, "Dye"},
    {180, "Roland DYE", true, 1, "Dye"},
    {230, "ENCAD GA", true, 1, "Dye"},
    {231, "ENCAD GX", true, 1, "Dye"},
    {232, "ENCAD GS+", true, 1, "Dye"},
    {301, "Sarvo Dye", true, 1, "Dye"},
    {501, "Mimaki Aqueous Dye", true, 1, "Dye"},
    {503, "Mimaki Sublimation Dye", true, 1, "Dye"},
    {510, "Mimaki Reactive Dye", true, 1, "Dye"},
    {511, "Mimaki Acid Dye", true, 1, "Dye"},
    {519, "Mimaki Sb51", true, 1, "Dye"},
    {520, "Mimaki Sb52", true, 1, "Dye"},
    {525, "Mimaki Sb53", true, 1, "Dye"},
    {526, "J-Teck3 J-NEXT", true, 1, "Dye"},
    {651, "Keundo Dyesub", true, 1, "Dye"},
    {801, "MGI Matte", true, 1, "Dye"},
    {1, "EPSON ColorFast", true, 2, "Pigmentiert"},
    {11, "Agfa Pigment", true, 2, "Pigmentiert"},
    {21, "Canon Pigment", true, 2, "Pigmentiert"},
    {23, "Canon Pigment Photo", true, 2, "Pigmentiert"},
    {24, "Canon Pigment Matte", true, 2, "Pigmentiert"},
    {33, "EPSON UltraChrome Photo Black", true, 2, "Pigmentiert"},
    {49, "EPSON UltraChrome Photo Black", true, 2, "Pigmentiert"},
    {51, "HP Pigment", true, 2, "Pigmentiert"},
    {52, "Hp vivera CMYKcmk Photo", true, 2, "Pigmentiert"},
    {53, "Hp vivera CMYKcmk Matte", true, 2, "Pigmentiert"},
    {54, "Hp vivera", true, 2, "Pigmentiert"},
    {55, "EPSON UltraChrome K3", true, 2, "Pigmentiert"},
    {56, "Hp vivera (Gloss Enhancer: EconoMode)", true, 2, "Pigmentiert"},
    {57, "Hp vivera (Gloss Enhancer: FullPage)", true, 2, "Pigmentiert"},
    {58, "EPSON UltraChrome K3 VM", true, 2, "Pigmentiert"},
    {59, "EPSON UltraChrome K3 VM Matte", true, 2, "Pigmentiert"},
    {62, "Kodak Pigment", true, 2, "Pigmentiert"},
    {65, "EPSON UltraChrome Matte Black", true, 2, "Pigmentiert"},
    {66, "UltraChrome 2xMatte", true, 2, "Pigmentiert"},
    {67, "UltraChrome 2xCMYK (Photo)", true, 2, "Pigmentiert"},
    {71, "Mutoh Pigment", true, 2, "Pigmentiert"},
    {72, "Mutoh Eco Solvent ULTRA", true, 2, "Pigmentiert"},
    {73, "Mutoh Eco Solvent Plus", true, 2, "Pigmentiert"},
    {74, "Mutoh Mild Solvent", true, 2, "Pigmentiert"},
    {75, "Xerox Ultra Eco-Solvent Ink", true, 2, "Pigmentiert"},
    {76, "Xerox Mild-Solvent Ink", true, 2, "Pigmentiert"},
    {78, "Xerox Water Based Pigmented Ink", true, 2, "Pigmentiert"},
    {79, "Mutoh Water Based Pigmented Ink", true, 2, "Pigmentiert"},
    {80, "Mutoh Multipurpose Ink", true, 2, "Pigmentiert"},
    {81, "EPSON UltraChrome Matte Black", true, 2, "Pigmentiert"},
    {181, "Roland Pigment", true, 2, "Pigmentiert"},
    {182, "Roland SOL", true, 2, "Pigmentiert"},
    {183, "Roland ECO-SOL MAX", true, 2, "Pigmentiert"},
    {184, "Roland SBL2 Heatwaves Sublimation", true, 2, "Pigmentiert"},
    {185, "Roland EcoXtreme", true, 2, "Pigmentiert"},
    {186, "Roland EcoXtreme LT", true, 2, "Pigmentiert"},
    {187, "Roland EcoXtreme i", true, 2, "Pigmentiert"},
    {188, "Roland FPG2 Aqueous Pigment Ink", true, 2, "Pigmentiert"},
    {196, "Roland FPG Aqueous Ink", true, 2, "Pigmentiert"},
    {233, "ENCAD GO", true, 2, "Pigmentiert"},
    {234, "ENCAD GO+", true, 2, "Pigmentiert"},
    {241, "EPSON UltraChrome K3 VM Pure Black", true, 2, "Pigmentiert"},
    {242, "EPSON UltraChrome HDR", true, 2, "Pigmentiert"},
    {243, "EPSON UltraChrome HDR Matte Black", true, 2, "Pigmentiert"},
    {244, "EPSON UltraChrome HDR White", true, 2, "Pigmentiert"},
    {502, "Mimaki Aqueous Pigment", true, 2, "Pigmentiert"},
    {512, "Mimaki Textile Pigment", true, 2, "Pigmentiert"},
    {522, "Mimaki Eco-PA1", true, 2, "Pigmentiert"},
    {800, "MGI Gloss", true, 2, "Pigmentiert"},
    {2, "Toner", true, 2, "Toner"},
    {194, "Roland ECO-SOL MAX2", true, 3, "Solvent"},
    {195, "Roland ECO-SOL", true, 3, "Solvent"},
    {240, "EPSON UltraChrome GS", true, 3, "Solvent"},
    {245, "EPSON UltraChrome GS2", true, 3, "Solvent"},
    {246, "EPSON UltraChrome GSX", true, 3, "Solvent"},
    {504, "Mimaki Solvent", true, 3, "Solvent"},
    {505, "Mimaki SS2", true, 3, "Solvent"},
    {506, "Mimaki HS", true, 3, "Solvent"},
    {507, "Mimaki MS", true, 3, "Solvent"},
    {508, "Mimaki MS2", true, 3, "Solvent"},
    {509, "Mimaki ES3", true, 3, "Solvent"},
    {513, "Mimaki TS", true, 3, "Solvent"},
    {515, "Mimaki SS21", true, 3, "Solvent"},
    {521, "Mimaki Eco-HS1", true, 3, "Solvent"},
    {601, "SII EG Outdoor", true, 3, "Solvent"},
    {602, "SII EGO-GX", true, 3, "Solvent"},
    {102, "HP FB250 Scitex", true, 4, "UV"},
    {189, "Roland Eco UV", true, 4, "UV"},
    {190, "Zund Sericol ZN", true, 4, "UV"},
    {191, "Zund Sunjet ZFX", true, 4, "UV"},
    {192, "Zund Sunjet ZDG", true, 4, "UV"},
    {193, "Roland Eco UVS", true, 4, "UV"},
    {197, "Roland Eco UV3", true, 4, "UV"},
    {401, "UV CMYK", true, 4, "UV"},
    {402, "UV CMYKOV", true, 4, "UV"},
    {403, "UV CMYK Glidera", true, 4, "UV"},
    {421, "UV CMYK", true, 4, "UV"},
    {514, "Mimaki UV", true, 4, "UV"},
    {523, "Mimaki LF-200", true, 4, "UV"},
    {524, "Mimaki LH-100", true, 4, "UV"},
    {701, "Qor Wide Format UV", true, 4, "UV"},
    {702, "Qor Dovrel UV Ink", true, 4, "UV"},
    {704, "Qor Pelt LED 3M", true, 4, "UV"},
    {706, "Qor Pelt-RS UV Inks", true, 4, "UV"},
    {707, "User Ink 1", true, 4, "UV"},
    {708, "User Ink 2", true, 4, "UV"},
    {709, "User Ink 3", true, 4, "UV"},
    {516, "Panel-Selected Ink Set", true, 5, "user defined"},
    {517, "Front Ink Set", true, 5, "user defined"},
    {518, "Rear Ink Set", true, 5, "user defined"},
    {6, "Ricoh Gel", true, 6, "Gel"},
    {101, "HP Latex", true, 7, "Latex"},
    {248, "EPSON Resin", true, 7, "Latex"},
    {247, "EPSON UltraChrome DS", true, 8, "Dye Sublimation "},
    {235, "ENCAD QuantumDye", false, 0, ""},
    {236, "ENCAD QuantumPigment", false, 0, ""},
};

// The forward pass proves that the listed rows are in the database with the right contents, and
// the reverse pass proves that nothing else is. Neither is enough alone: an extra ink passes the
// first, and a lost ink passes the second.
TEST(InkTypeCatalogue, EveryRowAsTheCatalogueGivesIt) {
    // Being const, the database can only be read here. A lookup that inserts a blank record for an
    // unknown ID would not compile, so the table cannot grow while it is being checked.
    const CVodraPrinter db(CVodraPrinter::StartParameter{});
    // Filled by the first loop and read by the last one, so the two must run in this order.
    std::set<int> listed;
    for (const Row& r : kRows) {
        listed.insert(r.id);
        const auto it = db.inkTypes.find(r.id);
        // Has to be an assertion that ends the test, since the next lines read through the
        // iterator and the end iterator must not be dereferenced. One lost ID therefore also
        // leaves the later rows and the reverse pass unchecked.
        ASSERT_NE(it, db.inkTypes.end()) << r.id;
        // The map key was already matched by the lookup; this compares the copy of the ID stored
        // inside the record.
        EXPECT_EQ(it->second.id, r.id);
        EXPECT_EQ(it->second.name, r.name) << r.id;
        // Taken for 235 and 236 only. Their names have been compared by now, while their 0 and ""
        // must not be.
        if (!r.categorised) continue;
        EXPECT_EQ(it->second.categoryID, r.categoryID) << r.id;
        EXPECT_EQ(it->second.category, r.category) << r.id;
    }
    // The count in a set is 0 or 1. If the database gained an ink with ID 3, for example, the
    // count would be 0 and the message would show 3.
    for (const auto& [id, ink] : db.inkTypes) EXPECT_EQ(listed.count(id), 1u) << id;
}

}  // namespace
