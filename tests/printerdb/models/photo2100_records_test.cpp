// The Stylus Photo 2100/2200, R2400 and PM-4000 PX records in full under every OEM ID, with and
// without the alternative names: identity, resolutions, qualities, papers with their tray lists,
// margins and borderless flags, trays, colour modes, inks, halftones, media, options with their
// values and the port pair. The PM-4000 PX is the R2400 under its own ID and names.
#include <gtest/gtest.h>

#include <string>

#include "printerdb/models/legacy_record_text.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using namespace legacytext;

// Gives the part of the text that the 2100 and the R2400 family share; the flag changes a single
// digit, the borderless column of tray 13. Papers with negative margins go with the borderless
// flag 1, and sheet 285 is in the first sheet list but not in the borderless one. The tray lists
// are filled up with -1 to three entries, as many as there are trays.
std::string PapersAndTrays(bool manualTrayBorderless) {
    std::string s =
        Papers("9 -1 -1", "300 300 300 300", 0, {268, 38}) +
        Papers("9 -1 -1", "-300 -300 -300 -300", 1, {268, 38}) +
        Papers("1 13 -1", "300 300 300 1400", 0, {285, 256, 269, 259, 260, 261, 262, 263, 264, 265, 266}) +
        Papers("1 13 -1", "-300 -300 -300 -300", 1, {256, 269, 259, 260, 261, 262, 263, 264, 265, 266});
    s += "tray Cut Sheet 1 roll 0 borderless 1\n"
         "tray Roll 9 roll 1 borderless 1\n";
    s += manualTrayBorderless ? "tray Manual Tray 13 roll 0 borderless 1\n"
                              : "tray Manual Tray 13 roll 0 borderless 0\n";
    // One start paper a tray, in the order of the tray lines: 269 for Cut Sheet, 268 for Roll and
    // 269 again for Manual Tray.
    s += "tray papers 269 268 269\n"
         "default tray 1\n";
    return s;
}

// The pieces must stand in the order in which Render writes them, since the whole text is compared
// as one string. With no media line between the default halftone and the options, this also pins
// an empty media list.
const std::string k2100 =
    "res 1440x720 q 0 -1\n"
    "res 720x720 q 0 -1\n"
    "default res 720x720\n"
    "quality Normal 1\n" +
    PapersAndTrays(true) +
    "colour CMYKcmk 7 7 inks halftones\n"
    "colour CMYK 4 4 inks halftones\n"
    "inks 49 81\n" +
    kSe1Se2Screening + "default halftone 4\n" + kPrintDirection + kBorderless +
    "option 3 Cutting 0\n"
    "  21 Autocut on 1 -1 -1 -1\n"
    "  22 Autocut off 0 -1 -1 -1\n"
    "  115 Double Cut 2 -1 -1 -1\n"
    "option 59 Fixed print mode 0\n"
    "port 12 4\n";

// The number after q is a position in the quality list and not a quality's value: 0 picks the
// first line, Normal, whose own value is 1.
const std::string kR2400 =
    "res 1440x1440 q 0\n"
    "res 1440x720 q 0\n"
    "default res 1440x720\n"
    "quality Normal 1\n" +
    PapersAndTrays(false) +
    "colour CMYKcmkk 7 7 inks halftones\n"
    "colour CMYK 4 4 inks halftones\n"
    "inks 49 81\n"
    "halftone Error diffusion (SE1) 3 100\n"
    "halftone Stochastic screening (SE2) 4 100\n"
    "default halftone 4\n"
    "media User defined 255\n"
    "media Plain Paper 0\n"
    "media Photo Quality Ink Jet Paper 3\n"
    "media Matte Paper - Heavyweight 5\n"
    "media Premium Glossy Photo Paper 11\n"
    "media Premium Semigloss Photo Paper 12\n"
    "media Premium Luster Photo Paper 13\n"
    "media Enhanced Matte Paper 15\n"
    "media Double-Sided Matte Paper 22\n"
    "media Watercolor Paper - Radiant White 16\n"
    "media Velvet Fine Art Paper 25\n"
    "media UltraSmooth Fine Art Paper 39\n"
    "media EPSON Proofing Semimatte 26\n" +
    kPrintDirection + kBorderless + "port -1 -1\n";

struct RecordCase {
    int model;
    std::string text;
};

TEST(Photo2100AndR2400Records, InFullUnderEveryOem) {
    // Built once ahead of the loops, as the expected text depends neither on the OEM ID nor on the
    // alternative names. Record 129 carries PM-4000PX in its display name, yet 130 is the record
    // that shares the R2400 text.
    const RecordCase cases[] = {
        {129, Id(129, "EPSON", 6, "EPSON Stylus Photo 2100/2200 (PM-4000PX)", "SP2100", 2) + k2100},
        {134, Id(134, "EPSON", 6, "EPSON Stylus Photo R2400 (PX-5500)", "SP2400", 2) + kR2400},
        {130, Id(130, "EPSON", 6, "EPSON PM-4000 PX", "PM4000PX", 2) + kR2400},
    };
    for (int oem : {0, 2, 5, 7, 11, 12}) {
        for (bool altNames : {false, true}) {
            CVodraPrinter db(modeltest::Start(oem, altNames));
            for (const RecordCase& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "model " << c.model << " OEM " << oem << " alt " << altNames);
                // Checked first because at() throws for a missing key. A failed ASSERT leaves the
                // test function, so the remaining models and OEM IDs are then not compared.
                ASSERT_EQ(db.models.count(c.model), 1u);
                EXPECT_EQ(Render(db.models.at(c.model)), c.text);
            }
        }
    }
}

}  // namespace
