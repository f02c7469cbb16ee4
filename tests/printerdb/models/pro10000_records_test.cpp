// The Stylus Pro 10000 and 10600 records and the Xerox 10600 in full under every OEM ID, with and
// without the alternative names: identity, resolutions, qualities, papers with their tray lists and
// margins, trays, dot sizes, colour modes, inks, halftones, media and options with their values.
#include <gtest/gtest.h>

#include <string>

#include "printerdb/models/legacy_record_text.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using namespace legacytext;

// Covers the text from the resolutions to the colour modes. With ultraChrome set it also ends with
// the record's ink line; without it the caller has to add that line, because 155 and 156 differ
// there (inks 0 and inks 1).
std::string Body(bool ultraChrome) {
    // The UltraChrome model has no fine quality at its two higher resolutions.
    std::string s = ultraChrome ? "res 1440x720 q 0 -1\n"
                                  "res 720x720 q 0 -1\n"
                                : "res 1440x720 q 0 1\n"
                                  "res 720x720 q 0 1\n";
    s += "res 720x360 q 0 -1\n"
         "res 360x360 q 0 -1\n"
         "default res 720x720\n"
         "quality Normal 1\n"
         "quality Super 2\n";
    s += Papers("9 -1", "300 300 300 300", 0, {18, 20, 21, 22, 24});
    s += Papers("13 -1", "300 300 300 1400", 0,
                {281, 175, 177, 178, 182, 25, 256, 257, 259, 260, 261, 262, 263, 264});
    // The start papers follow the tray lines: roll 18 for tray 9 and sheet 25 for tray 13, both
    // taken from the paper lists above. The last column of a dot line is 1 for the two variable
    // sizes.
    s += "tray Roll 9 roll 1 borderless 0\n"
         "tray Single Sheet 13 roll 0 borderless 0\n"
         "tray papers 18 25\n"
         "default tray 9\n"
         "dot Standard 3 0\n"
         "dot Fine 2 0\n"
         "dot Superfine 1 0\n"
         "dot Variable Fine 16 1\n"
         "dot Variable Normal 17 1\n";
    // The two kinds list their colour modes in a different order, and order counts in the
    // comparison. The UltraChrome modes name their inks, filled up with -1 to three entries, the
    // number of inks in the record; the others leave the list empty.
    if (ultraChrome)
        s += "colour CMYKcm 6 6 inks 33 65 -1 halftones\n"
             "colour 2xCMYK 4 4 inks 66 -1 -1 halftones\n"
             "colour CMYK 4 4 inks 33 65 -1 halftones\n"
             "inks 33 65 66\n";
    else
        s += "colour CMYK 4 4 inks halftones\n"
             "colour CMYKcm 6 6 inks halftones\n";
    return s;
}

// The OEM ID matters only together with ultraChrome: Tail(false, 5) equals Tail(false, 0), while
// Tail(true, 5) lacks the RavEdiz line that Tail(true, 0) has.
std::string Tail(bool ultraChrome, int oem) {
    std::string s = kSe1Se2Screening;
    s += ultraChrome ? "default halftone 4\n" : "default halftone 3\n";
    if (ultraChrome) {
        s += "media User defined 0\n";
        if (oem != 5 && oem != 11) s += "media RavEdiz 4099\n";
    }
    return s + kPrintDirection + kCuttingWithLine + kVerticalLine + kFeedAdjustment + "port -1 -1\n";
}

std::string Expected(int model, int oem) {
    switch (model) {
        case 155:
            return Id(155, "EPSON", 6, "EPSON Stylus Pro 10000/10600 Photo Dye (PM-10000C)", "SP10000", 4) +
                   Body(false) + "inks 0\n" + Tail(false, oem);
        case 156:
            return Id(156, "EPSON", 6, "EPSON Stylus Pro 10000/10600 ColorFast (MC-10000)", "SP10000CF", 4) +
                   Body(false) + "inks 1\n" + Tail(false, oem);
        case 159:
            // Under OEM 7 this record takes the Xerox names and maker of 1604 but keeps its own
            // ID, so the two texts then differ only in the ID.
            return (oem == 7 ? Id(159, "Xerox", 17, "Xerox 10600", "Xerox10600", 4)
                             : Id(159, "EPSON", 6, "EPSON Stylus Pro 10600 UltraChrome (PX-10000)", "SP10600",
                                  4)) +
                   Body(true) + Tail(true, oem);
        default:  // 1604
            return Id(1604, "Xerox", 17, "Xerox 10600", "Xerox10600", 4) + Body(true) + Tail(true, oem);
    }
}

TEST(Pro10000Records, InFullUnderEveryOem) {
    for (int oem : {0, 2, 5, 7, 11, 12}) {
        for (bool altNames : {false, true}) {
            // The name-set flag reaches the database but not Expected, so the test fails if the
            // alternative names change one of these records.
            CVodraPrinter db(modeltest::Start(oem, altNames));
            for (int model : {155, 156, 159, 1604}) {
                SCOPED_TRACE(testing::Message()
                             << "model " << model << " OEM " << oem << " alt " << altNames);
                ASSERT_EQ(db.models.count(model), 1u);
                EXPECT_EQ(Render(db.models.at(model)), Expected(model, oem));
            }
        }
    }
}

}  // namespace
