// The Stylus Pro 7600 and 9600 records with their Xerox and AgfaJet names in full under every OEM
// ID, with and without the alternative names: identity, resolutions, qualities, papers with their
// tray lists, margins and borderless flags, trays, colour modes with their inks, inks, halftones,
// media and options with their values. All six share the 7600's print capabilities; the 9600 and
// its two names have their own papers and trays.
#include <gtest/gtest.h>

#include <string>

#include "printerdb/models/legacy_record_text.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using namespace legacytext;

// Super stands at position 1 of the quality list, and only 1440x720 names that position; the other
// resolutions offer Normal alone and fill the second place with -1.
const std::string kResolutionsAndQualities =
    "res 2880x1440 q 0 -1\n"
    "res 1440x720 q 0 1\n"
    "res 720x720 q 0 -1\n"
    "res 720x360 q 0 -1\n"
    "res 360x720 q 0 -1\n"
    "res 360x360 q 0 -1\n"
    "default res 720x720\n"
    "quality Normal 1\n"
    "quality Super 2\n";

// Papers that can print borderless appear twice, once with margins of 300 and once with -300. Roll
// 37 and sheet 289 are only in the lists with margins.
const std::string k7600Papers =
    Papers("9 -1", "300 300 300 300", 0, {22, 37, 280, 279, 40, 41, 49, 272, 38}) +
    Papers("9 -1", "-300 -300 -300 -300", 1, {22, 280, 279, 40, 41, 49, 272, 38}) +
    Papers("13 -1", "300 300 300 1400", 0, {289, 253, 254, 256, 257, 258, 259, 260, 261, 262, 263, 264}) +
    Papers("13 -1", "-300 -300 -300 -300", 1, {253, 254, 256, 257, 258, 259, 260, 261, 262, 263, 264}) +
    "tray Roll 9 roll 1 borderless 1\n"
    "tray Single Sheet 13 roll 0 borderless 1\n"
    "tray papers 22 253\n"
    "default tray 9\n";

// Here rolls 20 and 37 have no borderless entry, nor do the sheets 288, 281, 175, 177, 178 and
// 182. The start papers are 18 for the roll tray and 25 for the sheet tray.
const std::string k9600Papers =
    Papers("9 -1", "300 300 300 300", 0, {18, 20, 21, 278, 22, 37, 280, 279, 40, 41, 49, 272, 38}) +
    Papers("9 -1", "-300 -300 -300 -300", 1, {18, 21, 278, 22, 280, 279, 40, 41, 49, 272, 38}) +
    Papers("13 -1", "300 300 300 1400", 0,
           {288, 281, 175, 177, 178, 182, 25, 253, 254, 256, 257, 258, 259, 260, 261, 262, 263, 264}) +
    Papers("13 -1", "-300 -300 -300 -300", 1, {25, 253, 254, 256, 257, 258, 259, 260, 261, 262, 263, 264}) +
    "tray Roll 9 roll 1 borderless 1\n"
    "tray Single Sheet 13 roll 0 borderless 1\n"
    "tray papers 18 25\n"
    "default tray 9\n";

// The OEM ID decides one line only, the RavEdiz medium. Each mode's ink list is filled up with -1
// to four entries, the number of inks in the record: 66 belongs to the 2xMatte mode, 128 to the
// second CMYKcm mode, and 49 with 81 to the other two.
std::string Capabilities(int oem) {
    std::string s =
        "colour CMYKcmk 7 7 inks 49 81 -1 -1 halftones\n"
        "colour CMYKcm (2xMatte) 6 6 inks 66 -1 -1 -1 halftones\n"
        "colour CMYK 4 4 inks 49 81 -1 -1 halftones\n"
        "colour CMYKcm 6 6 inks 128 -1 -1 -1 halftones\n"
        "inks 49 81 66 128\n";
    s += kSe1Se2Screening;
    s += "default halftone 4\n"
         "media User defined 0\n";
    if (oem != 5 && oem != 11) s += "media RavEdiz 4099\n";
    // A value line holds index, name, two values, factor and step. In the line of 201 the first -1
    // is therefore the name, 25 is the value, and the last three -1 are unset numbers.
    s += "option 9 Paper suction 0\n"
         "  200 Standard 51 -1 -1 -1\n"
         "  201 -1 25 -1 -1 -1\n"
         "  202 -2 15 -1 -1 -1\n"
         "  203 -3 5 -1 -1 -1\n"
         "  204 -4 3 -1 -1 -1\n"
         "option 10 Cutting method 0\n"
         "  110 Standard 0 -1 -1 -1\n"
         "  111 Thin Paper 1 -1 -1 -1\n"
         "  112 Very Thin Paper 2 -1 -1 -1\n";
    // The order of the options is part of the comparison: borderless stands between cutting and
    // the vertical line, after the two options written out above.
    return s + kPrintDirection + kCuttingWithLine + kBorderless + kVerticalLine + kFeedAdjustment +
           "port -1 -1\n";
}

std::string Expected(int model, int oem) {
    // Changes only 158 and 157, which take Xerox names under OEM 7. 1600 and 1601 carry those
    // names under each OEM ID, and 1156 and 1157 keep the Agfa identity.
    const bool xerox = oem == 7;
    switch (model) {
        case 158:
            return (xerox ? Id(158, "Xerox", 17, "Xerox 7600", "Xerox7600", 3)
                          : Id(158, "EPSON", 6, "EPSON Stylus Pro 7600 (PX-7000)", "SP7600", 3)) +
                   kResolutionsAndQualities + k7600Papers + Capabilities(oem);
        case 1600:
            return Id(1600, "Xerox", 17, "Xerox 7600", "Xerox7600", 3) + kResolutionsAndQualities +
                   k7600Papers + Capabilities(oem);
        case 1156:
            return Id(1156, "Agfa", 1, "AgfaJet Sherpa 24m", "AgfaJetS24m", 3) + kResolutionsAndQualities +
                   k7600Papers + Capabilities(oem);
        case 157:
            return (xerox ? Id(157, "Xerox", 17, "Xerox 9600", "Xerox9600", 4)
                          : Id(157, "EPSON", 6, "EPSON Stylus Pro 9600 (PX-9000)", "SP9600", 4)) +
                   kResolutionsAndQualities + k9600Papers + Capabilities(oem);
        case 1601:
            return Id(1601, "Xerox", 17, "Xerox 9600", "Xerox9600", 4) + kResolutionsAndQualities +
                   k9600Papers + Capabilities(oem);
        // Serves 1157, the last model of the test's list; a new model needs its own case, or it is
        // compared with this text.
        default:  // 1157
            return Id(1157, "Agfa", 1, "AgfaJet Sherpa 44m", "AgfaJetS44m", 4) + kResolutionsAndQualities +
                   k9600Papers + Capabilities(oem);
    }
}

TEST(Pro7600And9600Records, InFullUnderEveryOem) {
    for (int oem : {0, 2, 5, 7, 11, 12}) {
        for (bool altNames : {false, true}) {
            CVodraPrinter db(modeltest::Start(oem, altNames));
            for (int model : {158, 1600, 1156, 157, 1601, 1157}) {
                SCOPED_TRACE(testing::Message()
                             << "model " << model << " OEM " << oem << " alt " << altNames);
                // Guards the at() below, which throws on a missing key; a failure here ends the
                // whole test and not just this model.
                ASSERT_EQ(db.models.count(model), 1u);
                EXPECT_EQ(Render(db.models.at(model)), Expected(model, oem));
            }
        }
    }
}

}  // namespace
