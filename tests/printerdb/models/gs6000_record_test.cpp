// The GS6000 model record in full, the same under every OEM ID and with the alternative names:
// resolutions with their qualities and dot sizes, qualities, dot sizes, media, colour modes,
// halftones, options and heaters, the model record written out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"
#include "support/test_dirs.h"

namespace {

// Joins with commas and no trailing one: {0, 1, -1} gives "0,1,-1". An empty list gives an empty
// string, which is why the expected text has "modes  ht " with nothing in between. Padding entries
// of -1 are kept and so are compared.
std::string Ints(const std::vector<int>& v) {
    std::ostringstream s;
    for (size_t i = 0; i < v.size(); ++i) s << (i ? "," : "") << v[i];
    return s.str();
}

// Everything of the record a host sees, one item a line.
std::string Render(const PrinterType& r) {
    // Turning the record into one text allows a single comparison that covers values, counts and
    // order together, and a failure shows the lines that differ. A field added here needs its
    // counterpart in kGs6000.
    std::ostringstream s;
    s << "model " << r.prnID << " " << r.prnName << " / " << r.prnShortname << " maker " << r.manufacturerID
      << " " << r.manufacturerName << " class " << r.prnType << "\n";
    for (const ResolutionType& res : r.resolutions)
        s << "res " << res.x << "x" << res.y << " q " << Ints(res.qualityIndices) << " dots "
          << Ints(res.validDotSizes) << " modes " << Ints(res.validColorModes) << " ht "
          << Ints(res.validHalftones) << "\n";
    s << "default res " << r.defaultResX << "x" << r.defaultResY << "\n";
    for (const QualityType& q : r.qualities) s << "quality " << q.value << " " << q.name << "\n";
    for (const DotSizeType& d : r.dotSizes) s << "dot " << d.value << " " << d.name << " " << d.variableDot << "\n";
    for (const MEDIATYPE& m : r.mediaTypes) s << "media " << m.id << " " << m.name << "\n";
    for (const ColorType& c : r.colorModes)
        s << "colour " << c.name << " " << c.value << " lin " << c.linMode << " inks " << Ints(c.validInks)
          << " ht " << Ints(c.validHalftoneModes) << "\n";
    // inkIDs is not a vector, so it is copied into one to go through Ints.
    s << "inks " << Ints(std::vector<int>(r.inkIDs.begin(), r.inkIDs.end())) << "\n";
    for (const _HALFTONE& h : r.halftones) s << "halftone " << h.value << " " << h.name << " v" << h.version << "\n";
    s << "default halftone " << r.defaultHalftone << "\n";
    // The option line is written even if the option has no values; option 11 in the expected text
    // is such a case, with no indented line below it.
    for (const OptionListType& o : r.options) {
        s << "option " << o.id << " " << o.name << " " << o.defaultValue << "\n";
        for (const OptionValueType& v : o.values)
            s << "  " << v.index << " " << v.name << " " << v.value1 << " " << v.value2 << " " << v.factor << " "
              << v.step << "\n";
    }
    for (const HeaterType& h : r.heaters)
        s << "heater " << h.name << " " << h.type << " " << h.celsiusMin << " " << h.celsiusMax << " "
          << h.celsiusStep << " " << h.celsiusDefault << "\n";
    // Of the spot colour inks only the number is shown, while both port entries are shown by
    // value.
    s << "spot " << r.spotColorInks.size() << " port " << r.portType[0] << "," << r.portType[1] << "\n";
    return s.str();
}

// The adjacent literals form one string, and each ends with a newline because Render ends each of
// its lines with one. Spaces count, including the one after an empty "ht". The "dots" lists hold
// 0, 1, 2 and -1 while the dot sizes have the values 6 to 8, so the two cannot be matched by
// value.
const char* const kGs6000 =
    "model 148 EPSON Stylus Pro GS6000 / GS6000HT maker 6 EPSON class 4\n"
    "res 720x360 q 0,1,2,3,4,5,6,7,8,9,10,11 dots 2,-1,-1 modes  ht \n"
    "res 540x720 q 0,1,2,3,4,5,6,7,8,9,10,11 dots 0,1,-1 modes  ht \n"
    "res 720x720 q 0,1,2,3,4,5,6,7,8,9,10,11 dots 0,1,-1 modes  ht \n"
    "res 1440x720 q 0,1,2,3,4,5,6,7,8,9,10,11 dots 1,-1,-1 modes  ht \n"
    "res 1440x1440 q 0,1,2,3,4,5,6,7,8,9,10,11 dots 2,-1,-1 modes  ht \n"
    "default res 720x720\n"
    "quality 0 Low A\n"
    "quality 1 Low B\n"
    "quality 2 Medium A\n"
    "quality 3 Medium B\n"
    "quality 4 Medium C\n"
    "quality 5 Medium D\n"
    "quality 6 High A\n"
    "quality 7 High B\n"
    "quality 8 High C\n"
    "quality 9 High D\n"
    "quality 10 Extra High A\n"
    "quality 11 Extra High B\n"
    "dot 6 Variable Normal 0\n"
    "dot 7 Variable Fine 0\n"
    "dot 8 Fixed 0\n"
    "media 1 Normal\n"
    "media 2 2 Layers\n"
    "media 3 3 Layers\n"
    "media 4 4 Layers\n"
    "media 5 5 Layers\n"
    "media 6 6 Layers\n"
    "media 7 7 Layers\n"
    "media 8 8 Layers\n"
    "media 9 9 Layers\n"
    "colour CMYKOGcm 30 lin 30 inks 240 ht 3,4,-1\n"
    "colour CMYK 4 lin 4 inks 240 ht 6,-1,-1\n"
    "inks 240\n"
    "halftone 3 Error diffusion (SE1) v100\n"
    "halftone 4 Stochastic screening (SE2) v100\n"
    "halftone 6 Screening v100\n"
    "default halftone 3\n"
    "option 1 Print direction 0\n"
    "  23 Unidirectional 1 -1 -1 -1\n"
    "  24 Bidirectional 0 -1 -1 -1\n"
    "option 19 Dry time 0\n"
    "  19 Dry time 0 60 1 1\n"
    "option 11 Paper feed adjustment 0\n"
    "option 9 Paper suction 0\n"
    "  200 Standard 0 -1 -1 -1\n"
    "  201 Low 1 -1 -1 -1\n"
    "  202 High 2 -1 -1 -1\n"
    "heater Pre Heater 19 30 50 1 47\n"
    "heater Platen Heater 51 30 50 1 42\n"
    "heater After Heater 67 30 50 1 40\n"
    "spot 0 port -1,-1\n";

class Gs6000Record : public ::testing::Test {
protected:
    // dir must be declared before inDir: members are initialised in this order and inDir takes its
    // path from dir. They are destroyed in reverse, so inDir is gone before the directory object
    // it was made from.
    prntest::TempDir dir;
    prntest::ScopedCwd inDir{dir.path()};
};

TEST_F(Gs6000Record, TheSameUnderEveryOemID) {
    // Nine OEM IDs, each with and without the alternative names, give eighteen databases, all held
    // against the same text.
    for (const int oem : {0, 5, 6, 10, 11, 12, 19, 21, 28})
        for (const bool altNames : {false, true}) {
            // Built anew in each round, since Start takes the OEM ID and the name setting before
            // the models are made.
            const CVodraPrinter db(modeltest::Start(oem, altNames));
            // Stops the test with a clear message if the model is missing; at() below would throw
            // instead.
            ASSERT_EQ(db.models.count(148), 1u);
            EXPECT_EQ(Render(db.models.at(148)), kGs6000) << "OEM " << oem << (altNames ? ", alternative names" : "");
        }
}

}  // namespace
