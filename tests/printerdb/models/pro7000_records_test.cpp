// The Stylus Pro 7000, 9000, 7500 and 9500 records and the AgfaJet Sherpa 24 in full under every
// OEM ID, with and without the alternative names: identity, resolutions, qualities, papers with
// their tray lists and margins, trays, dot sizes, colour modes, inks, halftones and options with
// their values. The 44-inch models carry the print capabilities of their 24-inch sisters.
#include <gtest/gtest.h>

#include <string>

#include "printerdb/models/legacy_record_text.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using namespace legacytext;

// The numbers after q are positions in the quality list, which here equal the quality values.
// 1440x720 offers 1 and 2, Normal and Super, with -1 filling the third place, so Fast is left out
// at that resolution.
const std::string kResolutionsAndQualities =
    "res 1440x720 q 1 2 -1\n"
    "res 720x720 q 0 1 2\n"
    "res 720x360 q 0 1 2\n"
    "res 360x360 q 0 1 2\n"
    "default res 720x720\n"
    "quality Fast 0\n"
    "quality Normal 1\n"
    "quality Super 2\n";

// The sheets from A1 down to A4, on the single-sheet tray.
const std::string kA1ToA4 =
    Papers("13 -1", "300 300 300 1400", 0, {253, 254, 256, 257, 258, 259, 260, 261, 262, 263, 264});

// The start papers are the first entries of the 24-inch lists: roll 22 for tray 9 and sheet 253
// for tray 13.
const std::string k24InchTrays =
    "tray Roll 9 roll 1 borderless 0\n"
    "tray Single Sheet 13 roll 0 borderless 0\n"
    "tray papers 22 253\n"
    "default tray 9\n";

// Puts the larger sheets ahead of the A1 to A4 run, in the order the record holds them. Only the
// rolls vary between the two 44-inch models; both lists begin with 18, the start paper of the roll
// tray.
std::string Papers44Inch(std::initializer_list<int> rolls) {
    return Papers("9 -1", "300 300 300 300", 0, rolls) +
           Papers("13 -1", "300 300 300 1400", 0, {281, 175, 177, 178, 182, 25}) + kA1ToA4 +
           "tray Roll 9 roll 1 borderless 0\n"
           "tray Single Sheet 13 roll 0 borderless 0\n"
           "tray papers 18 25\n"
           "default tray 9\n";
}

// The ink argument works as a switch: 0 gives inks 0 and another value gives inks 1. The callers
// use two pairs, superfine with ink 0 and no superfine with ink 1.
std::string Capabilities(bool superfine, int ink) {
    std::string s =
        "dot Auto 0 0\n"
        "dot Standard 3 0\n"
        "dot Fine 2 0\n";
    if (superfine) s += "dot Superfine 1 0\n";
    s += "colour CMYK 4 4 inks halftones\n"
         "colour CMYKcm 6 6 inks halftones\n";
    s += ink == 0 ? "inks 0\n" : "inks 1\n";
    s += "halftone Error diffusion (SE1) 3 100\n"
         "halftone Screening 6 100\n"
         "default halftone 3\n";
    return s + kPrintDirection + kCuttingWithLine + kVerticalLine + "port -1 -1\n";
}

// Must stay below kA1ToA4 and k24InchTrays. Strings at namespace scope are built in the order they
// are defined within a file, so placed higher this would read strings that do not exist yet.
const std::string k7000Papers =
    Papers("9 -1", "300 300 300 300", 0, {22, 37, 280, 279, 40, 41, 49, 272, 38}) + kA1ToA4 + k24InchTrays;

// Takes no OEM ID, which makes the test demand the same text under each one. 1152 differs from 152
// in its identity line alone.
std::string Expected(int model) {
    switch (model) {
        case 152:
            return Id(152, "EPSON", 6, "EPSON Stylus Pro 7000 (PM-7000C)", "SP7000", 3) +
                   kResolutionsAndQualities + k7000Papers + Capabilities(true, 0);
        case 1152:
            return Id(1152, "Agfa", 1, "AgfaJet Sherpa 24", "AgfaJetS24", 3) + kResolutionsAndQualities +
                   k7000Papers + Capabilities(true, 0);
        // The 9000's rolls are four wide ones, 18, 20, 21 and 24, followed by the nine of the 7000
        // in the same order.
        case 151:
            return Id(151, "EPSON", 6, "EPSON Stylus Pro 9000 (PM-9000C)", "SP9000", 4) +
                   kResolutionsAndQualities +
                   Papers44Inch({18, 20, 21, 24, 22, 37, 280, 279, 40, 41, 49, 272, 38}) +
                   Capabilities(true, 0);
        case 154:
            return Id(154, "EPSON", 6, "EPSON Stylus Pro 7500 (MC-7000)", "SP7500", 3) +
                   kResolutionsAndQualities + Papers("9 -1", "300 300 300 300", 0, {22}) + kA1ToA4 +
                   k24InchTrays + Capabilities(false, 1);
        // Reached by 153 in the test's model list. A model added to that list without a case here
        // would be compared with the text of 153 and fail on its ID.
        default:  // 153
            return Id(153, "EPSON", 6, "EPSON Stylus Pro 9500 (MC-9000)", "SP9500", 4) +
                   kResolutionsAndQualities + Papers44Inch({18, 20, 21, 24, 22}) + Capabilities(false, 1);
    }
}

TEST(Pro7000To9500Records, InFullUnderEveryOem) {
    for (int oem : {0, 2, 5, 7, 11, 12}) {
        for (bool altNames : {false, true}) {
            CVodraPrinter db(modeltest::Start(oem, altNames));
            for (int model : {152, 1152, 151, 154, 153}) {
                SCOPED_TRACE(testing::Message()
                             << "model " << model << " OEM " << oem << " alt " << altNames);
                ASSERT_EQ(db.models.count(model), 1u);
                EXPECT_EQ(Render(db.models.at(model)), Expected(model));
            }
        }
    }
}

}  // namespace
