// The Stylus COLOR 1520 and 3000 and Stylus Pro 5000 and 5500 records in full, the same under
// every OEM ID and with the alternative names: identity, resolutions and qualities, papers with
// their tray lists and margins (hundredths of a millimetre), trays, dot sizes, colour modes, inks,
// halftones and options, written out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "printerdb/models/model_test_support.h"
#include "printerdb/models/record_text.h"
#include "printerdb/vodra_printer.h"

namespace {

using modeltest::Start;

std::string Render(const PrinterType& r) {
    using namespace recordtext;
    return Identity(r) + Resolutions(r) + Papers(r, false) + Trays(r) + DotSizes(r) + Colours(r) + Halftones(r) +
           Options(r, false);
}

struct RecordCase {
    int model;
    const char* text;
};

// clang-format off
const RecordCase kRecords[] = {
        {104,
         "id 104 EPSON 6 EPSON Stylus COLOR 1520 (MJ-6000C) SC1520 2\n"
         "res 1440x720 q 0 1\n"
         "res 720x720 q 0 1\n"
         "res 720x360 q 0 -1\n"
         "res 360x360 q 0 -1\n"
         "default res 720x720\n"
         "quality Normal 1\n"
         "quality Super 2\n"
         "paper 42 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 43 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 38 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 57 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 156 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 268 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 170 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 173 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 272 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 181 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 255 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 256 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 257 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 259 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 260 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 261 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 262 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 263 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 264 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "tray Paper Tray 1 roll 0 borderless 0\n"
         "tray Single Sheet 13 roll 0 borderless 0\n"
         "tray Roll 9 roll 1 borderless 0\n"
         "tray Tractor 12 roll 1 borderless 0\n"
         "tray papers 257 257 255 255\n"
         "default tray 1\n"
         "colour CMYK 4 4 inks halftones\n"
         "inks 0\n"
         "halftone Error diffusion (SE1) 3 100\n"
         "halftone Screening 6 100\n"
         "default halftone 3\n"
         "option 1 Print direction\n"},
        {105,
         "id 105 EPSON 6 EPSON Stylus COLOR 3000 (MJ-8000C) SC3000 2\n"
         "res 1440x720 q 0 1\n"
         "res 720x720 q 0 1\n"
         "res 720x360 q 0 -1\n"
         "res 360x360 q 0 -1\n"
         "default res 720x720\n"
         "quality Normal 1\n"
         "quality Super 2\n"
         "paper 40 trays 9 12 -1 -1 margins 500 1087 300 1400 borderless 0\n"
         "paper 41 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 42 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 43 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 38 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 57 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 156 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 268 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 170 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 173 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 273 trays 9 12 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 272 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 181 trays 9 12 -1 -1 margins 500 300 300 1400 borderless 0\n"
         "paper 254 trays 1 13 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 256 trays 1 13 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 257 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 258 trays 1 13 -1 -1 margins 500 500 300 1400 borderless 0\n"
         "paper 259 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 260 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 261 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 262 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 263 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "paper 264 trays 1 13 -1 -1 margins 300 300 300 1400 borderless 0\n"
         "tray Paper Tray 1 roll 0 borderless 0\n"
         "tray Single Sheet 13 roll 0 borderless 0\n"
         "tray Roll 9 roll 1 borderless 0\n"
         "tray Tractor 12 roll 1 borderless 0\n"
         "tray papers 257 257 254 254\n"
         "default tray 1\n"
         "colour CMYK 4 4 inks halftones\n"
         "inks 0\n"
         "halftone Error diffusion (SE1) 3 100\n"
         "halftone Screening 6 100\n"
         "default halftone 3\n"
         "option 1 Print direction\n"},
        {106,
         "id 106 EPSON 6 EPSON Stylus Pro 5000 (PM-5000) SP5000 2\n"
         "res 1440x720 q 0 1\n"
         "res 720x720 q 0 1\n"
         "res 720x360 q 0 -1\n"
         "res 360x360 q 0 -1\n"
         "default res 720x720\n"
         "quality Normal 1\n"
         "quality Super 2\n"
         "paper 256 trays 1 2 13 0 margins 500 500 300 1400 borderless 0\n"
         "paper 257 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 259 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 260 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 261 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 262 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 263 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 264 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "tray Automatic 0 roll 0 borderless 0\n"
         "tray Upper Tray 1 roll 0 borderless 0\n"
         "tray Lower Tray 2 roll 0 borderless 0\n"
         "tray Single Sheet 13 roll 0 borderless 0\n"
         "tray papers 257 257 257 257\n"
         "default tray 1\n"
         "dot Auto 0 0\n"
         "dot Standard 2 0\n"
         "dot Fine 1 0\n"
         "dot Superfine 4 0\n"
         "colour CMYK 4 4 inks halftones\n"
         "colour CMYKcm 6 6 inks halftones\n"
         "inks 0\n"
         "halftone Error diffusion (SE1) 3 100\n"
         "halftone Screening 6 100\n"
         "default halftone 3\n"
         "option 1 Print direction\n"},
        {107,
         "id 107 EPSON 6 EPSON Stylus Pro 5500 (MC-5000) SP5500 2\n"
         "res 1440x720 q 0 1\n"
         "res 720x720 q 0 1\n"
         "res 720x360 q 0 -1\n"
         "default res 1440x720\n"
         "quality Normal 1\n"
         "quality Super 2\n"
         "paper 256 trays 1 2 13 0 margins 500 500 300 1400 borderless 0\n"
         "paper 257 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 259 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 260 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 261 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 262 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 263 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "paper 264 trays 1 2 13 0 margins 300 300 300 1400 borderless 0\n"
         "tray Automatic 0 roll 0 borderless 0\n"
         "tray Upper Tray 1 roll 0 borderless 0\n"
         "tray Lower Tray 2 roll 0 borderless 0\n"
         "tray Single Sheet 13 roll 0 borderless 0\n"
         "tray papers 257 257 257 257\n"
         "default tray 1\n"
         "dot Standard 3 0\n"
         "dot Fine 2 0\n"
         "dot Superfine 1 0\n"
         "dot Variable 16 1\n"
         "colour CMYK 4 4 inks halftones\n"
         "colour CMYKcm 6 6 inks halftones\n"
         "inks 1\n"
         "halftone Error diffusion (SE1) 3 100\n"
         "halftone Screening 6 100\n"
         "default halftone 3\n"
         "option 1 Print direction\n"}
};
// clang-format on

TEST(StylusColorAndPro5000Records, InFullUnderEveryOem) {
    for (int oem : {0, 5, 7, 11, 12}) {
        for (bool altNames : {false, true}) {
            CVodraPrinter db(Start(oem, altNames));
            for (const RecordCase& c : kRecords) {
                SCOPED_TRACE(testing::Message()
                             << "model " << c.model << " OEM " << oem << " alt " << altNames);
                ASSERT_EQ(db.models.count(c.model), 1u);
                EXPECT_EQ(Render(db.models.at(c.model)), c.text);
            }
        }
    }
}

}  // namespace
