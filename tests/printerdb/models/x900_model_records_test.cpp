// The Stylus Pro x900 and x890 records, halftone, contone and RGB, apart from their names, papers,
// media and options: resolutions with their quality-index lists, qualities, colour modes with
// their inks and halftone values, inks, halftones, the skip flags, the measurement noise and the
// port record, rendered as text and compared with the records written out by hand. The sister
// models carry what the model built before them left.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "printerdb/models/model_test_support.h"
#include "printerdb/models/record_text.h"
#include "printerdb/vodra_printer.h"

namespace {

using modeltest::Start;

// Joins the shared texts for resolutions, colours and halftones with the two lines built here, so
// a single string comparison covers a whole record and a failure shows which line differs. A field
// that is not printed here is not checked by the cases below.
std::string Render(const PrinterType& r) {
    std::ostringstream s;
    // The three skip flags follow one another without separators, in the order ink limit,
    // linearization, TIL. The CMYK cases expect 000 and the RGB cases 111, so a flag that changes
    // shows up as its own digit.
    s << "noise " << r.processNoise << " media modes " << r.exportMediaModes << " skip " << r.skipInkLimit
      << r.skipLinearization << r.skipTIL << "\n";
    s << "port " << r.portType[0] << " " << r.portType[1] << " " << r.portIpProtocol[0] << " "
      << r.portIpProtocol[1] << " " << r.portPluginName << " " << r.portSpecialType << "\n";
    using namespace recordtext;
    // The order of the parts has to match the expected texts: resolutions and qualities, colour
    // modes and inks, halftones with their default, then noise and port.
    return Resolutions(r) + Colours(r) + Halftones(r) + s.str();
}

// The index lists of these models have two entries, and a shorter one is filled up with -1:
// 2880x1440 takes quality 1 alone, hence "1 -1". The filler is stored in the record and therefore
// belongs to the text.
const std::string kHalftoneResolutions =
    "res 2880x1440 q 1 -1\n"
    "res 1440x1440 q 1 -1\n"
    "res 720x1440 q 0 1\n"
    "res 720x720 q 0 1\n"
    "default res 720x1440\n"
    "quality Normal 0\n"
    "quality Super 1\n";

// Seven entries to a list here: 1440x1440 takes quality 5 and six times -1. The number after a
// quality name is its value, which in this list equals its position counted from zero.
const std::string kContoneResolutions =
    "res 360x360 q 0 1 2 3 4 6 -1\n"
    "res 720x720 q 1 2 3 4 5 6 -1\n"
    "res 1440x1440 q 5 -1 -1 -1 -1 -1 -1\n"
    "default res 720x720\n"
    "quality 720 x 360 dpi/Normal 0\n"
    "quality 720 x 720 dpi/Normal 1\n"
    "quality 720 x 720 dpi/Super 2\n"
    "quality 720 x 1440 dpi/Normal 3\n"
    "quality 720 x 1440 dpi/Super 4\n"
    "quality 1440 x 1440 dpi/Super 5\n"
    "quality 2880 x 1440 dpi/Super 6\n";

// Nine entries to a list, and here position and value of a quality differ. The 7 of resolution
// 1440x1440 fits position 7, "1440 x 1440 dpi/Super" with value 5, whereas value 7 belongs to "360
// x 720 dpi/Normal". Reordering the qualities therefore changes what the index lists mean.
const std::string kRgbResolutions =
    "res 360x360 q 0 1 2 3 4 5 6 8 -1\n"
    "res 720x720 q 3 4 5 6 8 -1 -1 -1 -1\n"
    "res 1440x1440 q 7 -1 -1 -1 -1 -1 -1 -1 -1\n"
    "default res 720x720\n"
    "quality 360 x 360 dpi/Normal 8\n"
    "quality 360 x 720 dpi/Normal 7\n"
    "quality 720 x 360 dpi/Normal 0\n"
    "quality 720 x 720 dpi/Normal 1\n"
    "quality 720 x 720 dpi/Super 2\n"
    "quality 720 x 1440 dpi/Normal 3\n"
    "quality 720 x 1440 dpi/Super 4\n"
    "quality 1440 x 1440 dpi/Super 5\n"
    "quality 2880 x 1440 dpi/Super 6\n";

const std::string kPort = "port 6 2 1 1 EpsonPort 6\n";

// One expected text for several models under one OEM ID. Since the models of a case are held to
// the same string, a model that differs in any rendered field needs a case of its own.
struct RecordCase {
    std::vector<int> models;
    int oem;
    std::string text;
};

std::vector<RecordCase> Cases() {
    // The ink pair appears twice in a case, in this line and in its colour lines, so a changed ink
    // has to be changed in both.
    const std::string hdr = "inks 242 243\n";
    const std::string k3 = "inks 58 59\n";
    // Compared with OEM 0, models 146, 147 and 3207 lose CMYK and halftone 6 under OEM 5 and get
    // noise 5; under OEM 11 only CMYKOGcmkk is left and the noise stays -1. The RGB case for 3202
    // and 3205 runs under OEM 5 with noise -1, which pins that the setting does not reach them.
    return {
        {{146, 147, 3207},
         0,
         kHalftoneResolutions +
             "colour CMYKcmkk 18 18 inks 242 243 halftones 3 -1\n"
             "colour CMYKOGcmkk 31 31 inks 242 243 halftones 3 -1\n"
             "colour CMYK 4 4 inks 242 243 halftones 6 -1 -1\n" +
             hdr +
             "halftone Error diffusion (SE1) 3 300\n"
             "halftone Stochastic screening (SE2) 4 300\n"
             "halftone Screening 6 100\n"
             "default halftone 3\n"
             "noise -1 media modes 1 skip 000\n" +
             kPort},
        {{146, 147, 3207},
         5,
         kHalftoneResolutions +
             "colour CMYKcmkk 18 18 inks 242 243 halftones 3 -1\n"
             "colour CMYKOGcmkk 31 31 inks 242 243 halftones 3 -1\n" +
             hdr +
             "halftone Error diffusion (SE1) 3 300\n"
             "halftone Stochastic screening (SE2) 4 300\n"
             "default halftone 3\n"
             "noise 5 media modes 1 skip 000\n" +
             kPort},
        {{146, 147, 3207},
         11,
         kHalftoneResolutions + "colour CMYKOGcmkk 31 31 inks 242 243 halftones 3 -1\n" + hdr +
             "halftone Error diffusion (SE1) 3 300\n"
             "halftone Stochastic screening (SE2) 4 300\n"
             "default halftone 3\n"
             "noise -1 media modes 1 skip 000\n" +
             kPort},
        {{3201, 3204},
         0,
         kHalftoneResolutions +
             "colour CMYKcmkk 18 18 inks 58 59 halftones 3 -1\n"
             "colour CMYK 4 4 inks 58 59 halftones 6 -1 -1\n" +
             k3 +
             "halftone Error diffusion (SE1) 3 300\n"
             "halftone Screening 6 100\n"
             "default halftone 3\n"
             "noise -1 media modes 1 skip 000\n" +
             kPort},
        {{3201, 3204},
         12,
         kHalftoneResolutions + "colour CMYKcmkk 18 18 inks 58 59 halftones 3 -1\n" + k3 +
             "halftone Error diffusion (SE1) 3 300\n"
             "default halftone 3\n"
             "noise -1 media modes 1 skip 000\n" +
             kPort},
        {{144, 145, 3206},
         0,
         kContoneResolutions + "colour CMYK 4 4 inks 242 243 halftones\n" + hdr +
             "halftone Epson AccuPhoto HDR 7 100\n"
             "default halftone 7\n"
             "noise -1 media modes 1 skip 000\n" +
             kPort},
        {{144, 145, 3206},
         5,
         kContoneResolutions + "colour CMYK 4 4 inks 242 243 halftones\n" + hdr +
             "halftone Epson AccuPhoto HDR 7 100\n"
             "default halftone 7\n"
             "noise 5 media modes 1 skip 000\n" +
             kPort},
        {{3200, 3203},
         0,
         kContoneResolutions + "colour CMYK 4 4 inks 58 59 halftones\n" + k3 +
             "halftone Epson AccuPhoto 7 100\n"
             "default halftone 7\n"
             "noise -1 media modes 1 skip 000\n" +
             kPort},
        {{187, 188, 3208},
         0,
         kRgbResolutions +
             "colour RGB Device 37 37 inks 242 243 halftones\n"
             "colour RGB Colorimetric 41 37 inks 242 243 halftones\n" +
             hdr +
             "halftone Epson AccuPhoto HDR 7 100\n"
             "default halftone 7\n"
             "noise -1 media modes 1 skip 111\n" +
             kPort},
        {{3202, 3205},
         5,
         kRgbResolutions +
             "colour RGB Device 37 37 inks 58 59 halftones\n"
             "colour RGB Colorimetric 41 37 inks 58 59 halftones\n" +
             k3 +
             "halftone Epson AccuPhoto 7 100\n"
             "default halftone 7\n"
             "noise -1 media modes 1 skip 111\n" +
             kPort},
    };
}

TEST(X900ModelRecords, ResolutionsQualitiesColourModesInksHalftonesAndPort) {
    for (const RecordCase& c : Cases()) {
        // The OEM ID decides the content of the records, so each case builds its own database. The
        // models of a case are read from that one build, in which a sister can take over fields
        // from the model before it.
        CVodraPrinter db(Start(c.oem));
        for (int model : c.models) {
            SCOPED_TRACE(testing::Message() << "model " << model << " OEM " << c.oem);
            // at() throws for an ID that is not in the map, so presence is checked first. A
            // failure here ends the whole test, including the cases still to come.
            ASSERT_EQ(db.models.count(model), 1u);
            EXPECT_EQ(Render(db.models.at(model)), c.text);
        }
    }
}

}  // namespace
