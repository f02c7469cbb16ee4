// The legacy, fixed-paper and GS6000 models as a whole export writes them: sampled keys of each
// model's element, with the values worked out from the printers' descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printerdb/export/prn_info_xml.h"
#include "printerdb/models/model_test_support.h"
#include "support/fake_ticket_host.h"

namespace {

using prntest::FakeTicketHost;
using Ints = std::vector<int>;
using Doubles = std::vector<double>;
using Strings = std::vector<std::string>;

using modeltest::Export;
using modeltest::kInfo;
using modeltest::kPluginElement;

const std::string kMan = "Output/Prn/Info/Manufacturer/";

// One expected row of the identity test. The same id may stand in more than one row with another
// oem, because the identity can depend on the OEM: 167 is an EPSON Contone model under OEM 5 but
// "Xerox 11880 CT" with manufacturer 17 under OEM 7.
struct Identity {
    int oem;
    int id;
    const char* name;
    const char* shortName;
    int manufacturerID;
    const char* manufacturer;
    int prnType;
};

// clang-format off
const Identity kIdentities[] = {
    {0, 104, "EPSON Stylus COLOR 1520 (MJ-6000C)", "SC1520", 6, "EPSON", 2},
    {0, 105, "EPSON Stylus COLOR 3000 (MJ-8000C)", "SC3000", 6, "EPSON", 2},
    {11, 106, "EPSON Stylus Pro 5000 (PM-5000)", "SP5000", 6, "EPSON", 2},
    {5, 107, "EPSON Stylus Pro 5500 (MC-5000)", "SP5500", 6, "EPSON", 2},
    {0, 155, "EPSON Stylus Pro 10000/10600 Photo Dye (PM-10000C)", "SP10000", 6, "EPSON", 4},
    {7, 156, "EPSON Stylus Pro 10000/10600 ColorFast (MC-10000)", "SP10000CF", 6, "EPSON", 4},
    {0, 159, "EPSON Stylus Pro 10600 UltraChrome (PX-10000)", "SP10600", 6, "EPSON", 4},
    {7, 152, "EPSON Stylus Pro 7000 (PM-7000C)", "SP7000", 6, "EPSON", 3},
    {0, 1152, "AgfaJet Sherpa 24", "AgfaJetS24", 1, "Agfa", 3},
    {0, 151, "EPSON Stylus Pro 9000 (PM-9000C)", "SP9000", 6, "EPSON", 4},
    {0, 154, "EPSON Stylus Pro 7500 (MC-7000)", "SP7500", 6, "EPSON", 3},
    {0, 153, "EPSON Stylus Pro 9500 (MC-9000)", "SP9500", 6, "EPSON", 4},
    {0, 158, "EPSON Stylus Pro 7600 (PX-7000)", "SP7600", 6, "EPSON", 3},
    {7, 1156, "AgfaJet Sherpa 24m", "AgfaJetS24m", 1, "Agfa", 3},
    {2, 157, "EPSON Stylus Pro 9600 (PX-9000)", "SP9600", 6, "EPSON", 4},
    {7, 1157, "AgfaJet Sherpa 44m", "AgfaJetS44m", 1, "Agfa", 4},
    {0, 129, "EPSON Stylus Photo 2100/2200 (PM-4000PX)", "SP2100", 6, "EPSON", 2},
    {11, 134, "EPSON Stylus Photo R2400 (PX-5500)", "SP2400", 6, "EPSON", 2},
    {9, 131, "EPSON Stylus Pro 4000 (PX-6000)", "SP4000HT", 6, "EPSON", 2},
    {0, 133, "EPSON Stylus Pro 4800 (PX-6500)", "SP4800HT", 6, "EPSON", 2},
    {0, 132, "EPSON Stylus Pro 4400 (PX-6200S)", "SP4400HT", 6, "EPSON", 2},
    {0, 190, "EPSON Stylus Photo R2880 (PX-5600) RGB ", "Ph2880RGB", 6, "EPSON", 2},
    {0, 200, "EPSON Stylus Photo R3000 (PX-5V) RGB ", "PhR3000RGB", 6, "EPSON", 2},
    {0, 167, "EPSON Stylus Pro 11880 (PX-20000) CT", "SP11880CT", 6, "EPSON", 4},
    {5, 167, "EPSON Stylus Pro 11880 (PX-20000) Contone", "SP11880CT", 6, "EPSON", 4},
    {7, 167, "Xerox 11880 CT", "Xerox11880CT", 17, "Xerox", 4},
    {0, 148, "EPSON Stylus Pro GS6000", "GS6000HT", 6, "EPSON", 4},
};
// clang-format on

TEST(ModelExport, IdentityOfEachModelUnderTheOemIdsThatOfferIt) {
    // The OEM id goes into the Export when it is built, so each row makes its own instead of
    // sharing one. The trace names both id and OEM, as the id alone would not tell the three rows
    // of 167 apart.
    for (const Identity& m : kIdentities) {
        SCOPED_TRACE(std::to_string(m.id) + " under OEM " + std::to_string(m.oem));
        Export e(m.oem);
        // The names are compared character by character, including spaces at the end. The rows for
        // 190 and 200 finish with "RGB " and a trailing space; trimming the table, or the model's
        // name, makes them fail.
        EXPECT_EQ(e.Str(m.id, kMan + "PrnName"), m.name);
        EXPECT_EQ(e.Str(m.id, kMan + "PrnShortname"), m.shortName);
        EXPECT_EQ(e.Int(m.id, kMan + "PrnID"), m.id);
        EXPECT_EQ(e.Int(m.id, kMan + "ManufacturerID"), m.manufacturerID);
        EXPECT_EQ(e.Str(m.id, kMan + "ManufacturerName"), m.manufacturer);
        EXPECT_EQ(e.Int(m.id, kMan + "PrnType"), m.prnType);
    }
}

TEST(ModelExport, PluginElementListsTheModelsWithTheirNames) {
    Export e(0);
    // The total is asserted under OEM 0 and counts the models of the whole export, not just those
    // sampled in these tests. Adding or removing an exported model therefore means changing this
    // number too.
    ASSERT_EQ(e.count, 84);
    // The plugin element holds the models as parallel lists, so entry i of the ids and entry i of
    // the names describe the same printer. Position 4, for example, is id 190 and the R2880 name.
    // The two size assertions must come before the slice and the subscripts below, which read up
    // to seven entries.
    const Ints ids = e.IntVec(kPluginElement, kMan + "PrnID");
    const Strings names = e.StrVec(kPluginElement, kMan + "PrnName");
    ASSERT_EQ(ids.size(), names.size());
    ASSERT_GE(ids.size(), 7u);
    // The order is that of the export and is not sorted by id: 131 follows 200, and 129 comes
    // before it. A model inserted among the first seven shifts this list and may shift the name
    // checked at position 4.
    EXPECT_EQ(Ints(ids.begin(), ids.begin() + 7), (Ints{104, 105, 129, 134, 190, 200, 131}));
    EXPECT_EQ(names[0], "EPSON Stylus COLOR 1520 (MJ-6000C)");
    EXPECT_EQ(names[4], "EPSON Stylus Photo R2880 (PX-5600) RGB ");
}

// ---- resolutions and qualities ----

const std::string kRes = "Output/Prn/Info/Resolution/";

// Expected resolution data for one model under one OEM. xs and ys pair up by position.
// qualityIndices is flat: it holds one equally long row per resolution, filled up with -1, so the
// row length is its size divided by the number of resolutions. The entries are positions in
// qualityNames, not quality values. For 151, twelve entries over four resolutions give rows of
// three; the first, 1, 2, -1, offers Normal and Super but not Fast at 1440 x 720.
struct Resolutions {
    int oem;
    int id;
    Ints xs, ys, qualityIndices;
    int defaultX, defaultY;
    Strings qualityNames;
    Ints qualityValues;
};

// The flat index list is compared whole, padding included, so a row that becomes longer or shorter
// changes it even when the qualities offered stay the same. Model 129 has a single quality but
// rows of two, 0, -1, while 134 has rows of one.
TEST(ModelExport, ResolutionsQualityIndicesAndDefaults) {
    const Strings normalSuper{"Normal", "Super"};
    // clang-format off
    const Resolutions cases[] = {
        {0, 104, {1440, 720, 720, 360}, {720, 720, 360, 360}, {0, 1, 0, 1, 0, -1, 0, -1}, 720, 720, normalSuper, {1, 2}},
        {0, 107, {1440, 720, 720}, {720, 720, 360}, {0, 1, 0, 1, 0, -1}, 1440, 720, normalSuper, {1, 2}},
        {0, 155, {1440, 720, 720, 360}, {720, 720, 360, 360}, {0, 1, 0, 1, 0, -1, 0, -1}, 720, 720, normalSuper, {1, 2}},
        {0, 159, {1440, 720, 720, 360}, {720, 720, 360, 360}, {0, -1, 0, -1, 0, -1, 0, -1}, 720, 720, normalSuper, {1, 2}},
        {0, 151, {1440, 720, 720, 360}, {720, 720, 360, 360}, {1, 2, -1, 0, 1, 2, 0, 1, 2, 0, 1, 2}, 720, 720,
         {"Fast", "Normal", "Super"}, {0, 1, 2}},
        {0, 153, {1440, 720, 720, 360}, {720, 720, 360, 360}, {1, 2, -1, 0, 1, 2, 0, 1, 2, 0, 1, 2}, 720, 720,
         {"Fast", "Normal", "Super"}, {0, 1, 2}},
        {0, 1157, {2880, 1440, 720, 720, 360, 360}, {1440, 720, 720, 360, 720, 360},
         {0, -1, 0, 1, 0, -1, 0, -1, 0, -1, 0, -1}, 720, 720, normalSuper, {1, 2}},
        {0, 129, {1440, 720}, {720, 720}, {0, -1, 0, -1}, 720, 720, {"Normal"}, {1}},
        {0, 134, {1440, 1440}, {1440, 720}, {0, 0}, 1440, 720, {"Normal"}, {1}},
        {0, 133, {2880, 1440, 1440, 720, 720, 360, 360}, {1440, 1440, 720, 720, 360, 720, 360},
         {0, -1, 0, -1, 0, 1, 0, -1, 0, -1, 0, -1, 0, -1}, 1440, 720, normalSuper, {1, 2}},
        {0, 132, {1440, 720, 720, 360, 360}, {720, 720, 360, 720, 360}, {0, 1, 0, -1, 0, -1, 0, -1, 0, -1}, 720, 720,
         normalSuper, {1, 2}},
        {0, 200, {360, 720}, {360, 720}, {0, 1, -1, -1, -1, 1, 2, 3, 4, -1}, 720, 720,
         {"360 x 360 dpi/Draft", "720 x 720 dpi/Fine", "1440 x 720 dpi/SuperFine", "1440 x 1440 dpi/SuperPhoto",
          "5760 x 1440 dpi/SuperPhoto"}, {0, 1, 2, 3, 4}},
        {7, 167, {360, 720}, {360, 720}, {0, 1, 2, 3, -1, -1, -1, -1, -1, 4, 5, 6, 7, 8, -1, -1, -1, -1}, 720, 720,
         {"360 x 360 dpi/Normal", "360 x 720 dpi/Normal", "720 x 360 dpi/Normal", "720 x 360 dpi/Super",
          "720 x 720 dpi/Normal", "720 x 720 dpi/Super", "1440 x 720 dpi/Normal", "1440 x 720 dpi/Super",
          "2880 x 1440 dpi/Super"}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // clang-format on
    for (const Resolutions& c : cases) {
        SCOPED_TRACE(c.id);
        Export e(c.oem);
        EXPECT_EQ(e.IntVec(c.id, kRes + "X"), c.xs);
        EXPECT_EQ(e.IntVec(c.id, kRes + "Y"), c.ys);
        EXPECT_EQ(e.IntVec(c.id, "Output/Prn/Info/Quality/Index"), c.qualityIndices);
        // The defaults are resolutions in dpi, not positions in the lists above. Model 107 lists
        // 1440 x 720 first and defaults to it, while 104 lists it first too but defaults to 720 x
        // 720.
        EXPECT_EQ(e.Int(c.id, kRes + "Default_X"), c.defaultX);
        EXPECT_EQ(e.Int(c.id, kRes + "Default_Y"), c.defaultY);
        EXPECT_EQ(e.StrVec(c.id, "Output/Prn/Info/Quality/Name"), c.qualityNames);
        EXPECT_EQ(e.IntVec(c.id, "Output/Prn/Info/Quality/Value"), c.qualityValues);
    }
}

// The GS6000 has five resolutions and two flat lists that are cut into rows by resolution, one for
// qualities and one for dot sizes, so both must keep the order of X and Y. Quality rows are twelve
// long and dot-size rows three.
TEST(ModelExport, Gs6000OffersEveryQualityAndItsDotSizesPerResolution) {
    Export e(0);
    EXPECT_EQ(e.IntVec(148, kRes + "X"), (Ints{720, 540, 720, 1440, 1440}));
    EXPECT_EQ(e.IntVec(148, kRes + "Y"), (Ints{360, 720, 720, 720, 1440}));
    Ints everyQuality;
    // Five resolutions with the twelve quality positions 0 to 11 each give 60 entries. No -1
    // appears, because a row that offers the complete list needs no filling.
    for (int r = 0; r < 5; ++r)
        for (int q = 0; q < 12; ++q) everyQuality.push_back(q);
    EXPECT_EQ(e.IntVec(148, "Output/Prn/Info/Quality/Index"), everyQuality);
    // Five rows of three positions in the DotSize list below. The first row, 2, -1, -1, leaves
    // only Fixed at 720 x 360; the second, 0, 1, -1, allows both variable sizes at 540 x 720; the
    // fourth allows only Variable Fine at 1440 x 720. The positions differ from the values, which
    // are 6, 7 and 8.
    EXPECT_EQ(e.IntVec(148, kRes + "ValidDotSizes"),
              (Ints{2, -1, -1, 0, 1, -1, 0, 1, -1, 1, -1, -1, 2, -1, -1}));
    EXPECT_EQ(e.StrVec(148, "Output/Prn/Info/Quality/Name"),
              (Strings{"Low A", "Low B", "Medium A", "Medium B", "Medium C", "Medium D", "High A", "High B",
                       "High C", "High D", "Extra High A", "Extra High B"}));
    EXPECT_EQ(e.StrVec(148, "Output/Prn/Info/DotSize/Name"),
              (Strings{"Variable Normal", "Variable Fine", "Fixed"}));
    EXPECT_EQ(e.IntVec(148, "Output/Prn/Info/DotSize/Value"), (Ints{6, 7, 8}));
    EXPECT_EQ(e.StrVec(148, "Output/Prn/Info/Media/Spec/TypeName"),
              (Strings{"Normal", "2 Layers", "3 Layers", "4 Layers", "5 Layers", "6 Layers", "7 Layers",
                       "8 Layers", "9 Layers"}));
    EXPECT_EQ(e.IntVec(148, "Output/Prn/Info/Media/Spec/TypeID"), (Ints{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The heater lists run in parallel, one entry per heater. Read down the first position, they
    // give Pre Heater, type 19, 30 to 50 degrees in steps of 1 with a default of 47.
    EXPECT_EQ(e.StrVec(148, "Output/Prn/Info/Heater/Name"),
              (Strings{"Pre Heater", "Platen Heater", "After Heater"}));
    EXPECT_EQ(e.IntVec(148, "Output/Prn/Info/Heater/Type"), (Ints{19, 51, 67}));
    EXPECT_EQ(e.DblVec(148, "Output/Prn/Info/Heater/CelsiusMin"), (Doubles{30, 30, 30}));
    EXPECT_EQ(e.DblVec(148, "Output/Prn/Info/Heater/CelsiusMax"), (Doubles{50, 50, 50}));
    EXPECT_EQ(e.DblVec(148, "Output/Prn/Info/Heater/CelsiusStep"), (Doubles{1, 1, 1}));
    EXPECT_EQ(e.DblVec(148, "Output/Prn/Info/Heater/CelsiusDefault"), (Doubles{47, 42, 40}));
    // The default is one of the halftone values, not a position in the list: 3 is the first entry
    // of 3, 4, 6.
    EXPECT_EQ(e.Int(148, "Output/Prn/Info/Halftone/Default"), 3);
    EXPECT_EQ(e.IntVec(148, "Output/Prn/Info/Halftone/Value"), (Ints{3, 4, 6}));
}

// ---- colour modes and inks ----

const std::string kColor = "Output/Prn/Info/Color/";

// Expected colour modes and inks of one model. names, values and linModes pair up by position.
// validInkRows has one row per mode, and each row is as long as inks, with -1 after the last ink
// of a shorter list. Unlike the quality rows it holds ink ids rather than positions.
struct Colours {
    int oem;
    int id;
    Strings names;
    Ints values, linModes, inks, validInkRows;
};

// Model 159 shows how the rows are read: three modes and three inks make nine entries. CMYKcm
// takes 33 and 65, 2xCMYK takes only 66, and CMYK takes 33 and 65 again. Adding an ink to a model
// widens the rows of all its modes, so both lists in a case have to change together.
TEST(ModelExport, ColourModesWithTheirInkRows) {
    // A mode's own ink list goes out when it is as long as the model's ink list; a mode without
    // one (or with one of another length) takes every ink of the model.
    // clang-format off
    const Colours cases[] = {
        {0, 105, {"CMYK"}, {4}, {4}, {0}, {0}},
        {0, 106, {"CMYK", "CMYKcm"}, {4, 6}, {4, 6}, {0}, {0, 0}},
        {0, 107, {"CMYK", "CMYKcm"}, {4, 6}, {4, 6}, {1}, {1, 1}},
        {0, 156, {"CMYK", "CMYKcm"}, {4, 6}, {4, 6}, {1}, {1, 1}},
        {0, 159, {"CMYKcm", "2xCMYK", "CMYK"}, {6, 4, 4}, {6, 4, 4}, {33, 65, 66},
         {33, 65, -1, 66, -1, -1, 33, 65, -1}},
        {0, 1152, {"CMYK", "CMYKcm"}, {4, 6}, {4, 6}, {0}, {0, 0}},
        {0, 153, {"CMYK", "CMYKcm"}, {4, 6}, {4, 6}, {1}, {1, 1}},
        {0, 157, {"CMYKcmk", "CMYKcm (2xMatte)", "CMYK", "CMYKcm"}, {7, 6, 4, 6}, {7, 6, 4, 6}, {49, 81, 66, 128},
         {49, 81, -1, -1, 66, -1, -1, -1, 49, 81, -1, -1, 128, -1, -1, -1}},
        {0, 129, {"CMYKcmk", "CMYK"}, {7, 4}, {7, 4}, {49, 81}, {49, 81, 49, 81}},
        {0, 134, {"CMYKcmkk", "CMYK"}, {7, 4}, {7, 4}, {49, 81}, {49, 81, 49, 81}},
        {0, 131, {"CMYKcmk", "CMYK"}, {7, 4}, {7, 4}, {49, 81, 66}, {49, 81, -1, 66, 49, 81}},
        {0, 133, {"CMYKcmkk", "CMYK"}, {7, 4}, {7, 4}, {49, 81}, {49, 81, 49, 81}},
        {0, 132, {"CMYK"}, {4}, {4}, {66, 67}, {66, 67}},
        {0, 190, {"RGB Device", "RGB Colorimetric"}, {37, 41}, {37, 37}, {58, 59}, {58, 59, 58, 59}},
        {0, 167, {"CMYK"}, {4}, {4}, {58}, {58}},
        {0, 148, {"CMYKOGcm", "CMYK"}, {30, 4}, {30, 4}, {240}, {240, 240}},
    };
    // clang-format on
    for (const Colours& c : cases) {
        SCOPED_TRACE(c.id);
        Export e(c.oem);
        EXPECT_EQ(e.StrVec(c.id, kColor + "Name"), c.names);
        EXPECT_EQ(e.IntVec(c.id, kColor + "Value"), c.values);
        // LinMode mostly repeats the mode's value but is a field of its own. Model 190 has the
        // values 37 and 41, and both modes have 37 as their linearization mode.
        EXPECT_EQ(e.IntVec(c.id, kColor + "LinMode"), c.linModes);
        EXPECT_EQ(e.IntVec(c.id, "Output/Prn/Info/Ink/Value"), c.inks);
        EXPECT_EQ(e.IntVec(c.id, kColor + "ValidInk"), c.validInkRows);
    }
}

TEST(ModelExport, InkNamesComeFromTheInkTable) {
    Export e(0);
    EXPECT_EQ(
        e.StrVec(159, "Output/Prn/Info/Ink/Name"),
        (Strings{"EPSON UltraChrome Photo Black", "EPSON UltraChrome Matte Black", "UltraChrome 2xMatte"}));
    // Only the fourth ink name of 158 is checked. Its sister model 157 has ink id 128 at that
    // position, and model_records_test.cpp requires the two to agree in everything but papers and
    // identity.
    EXPECT_EQ(e.StrVec(158, "Output/Prn/Info/Ink/Name")[3], "CMYKcm Dye");
    EXPECT_EQ(e.StrVec(104, "Output/Prn/Info/Ink/Name"), (Strings{"EPSON DYE"}));
    EXPECT_EQ(e.StrVec(107, "Output/Prn/Info/Ink/Name"), (Strings{"EPSON ColorFast"}));
    EXPECT_EQ(e.StrVec(148, "Output/Prn/Info/Ink/Name"), (Strings{"EPSON UltraChrome GS"}));
    EXPECT_EQ(e.StrVec(200, "Output/Prn/Info/Ink/Name"),
              (Strings{"EPSON UltraChrome K3 VM", "EPSON UltraChrome K3 VM Matte"}));
    // Two colour modes in rows of three halftone values: CMYKOGcm accepts 3 and 4, CMYK accepts
    // only 6. The entries are values from the model's halftone list, and -1 fills the rest of a
    // row.
    EXPECT_EQ(e.IntVec(148, kColor + "ValidHalftoneModes"), (Ints{3, 4, -1, 6, -1, -1}));
}

// ---- papers and trays ----

const std::string kMedia = "Output/Prn/Info/Media/";
const std::string kTray = "Output/Prn/Info/Tray/";

// Appends the block the given number of times, which spells out rows that are the same for a run
// of papers. Repeat({9, 12, -1, -1}, 13) gives 52 entries; a count of zero gives an empty list.
Ints Repeat(const Ints& block, int times) {
    Ints out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

// Joins the parts in the order given and drops no duplicates. The paper lists depend on that,
// since models such as 158 name the same paper id twice.
Ints Concat(std::initializer_list<Ints> parts) {
    Ints out;
    for (const Ints& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Eleven sheet ids shared by the expected lists of several models. The run skips 255, which 104
// lists separately, so it must not be written as a plain range from 253 to 264.
const Ints kA1ToA4{253, 254, 256, 257, 258, 259, 260, 261, 262, 263, 264};
const Ints k44InchSheets{281, 175, 177, 178, 182, 25};

TEST(ModelExport, StylusColor3000PapersAndTrays) {
    Export e(0);
    const Ints roll{40, 41, 42, 43, 38, 57, 156, 268, 170, 173, 273, 272, 181};
    const Ints sheet{254, 256, 257, 258, 259, 260, 261, 262, 263, 264};
    EXPECT_EQ(e.IntVec(105, kMedia + "ID"), Concat({roll, sheet}));
    // The margins run parallel to the paper ids: thirteen roll papers at 0 to 12, then ten sheets
    // at 13 to 22. The size is asserted before any subscript. The comparisons are exact, so the
    // exported text must read back as the same double that the literal gives.
    const Doubles rights = e.DblVec(105, kMedia + "Margin/Right");
    ASSERT_EQ(rights.size(), 23u);
    // The 17-inch roll keeps its own right margin.
    EXPECT_EQ(rights[0], 10.87);
    EXPECT_EQ((Doubles(rights.begin() + 1, rights.begin() + 7)), (Doubles{5, 3, 3, 3, 3, 5}));
    EXPECT_EQ(rights[13], 5.0);  // 254
    EXPECT_EQ(rights[15], 3.0);  // 257
    EXPECT_EQ(rights[16], 5.0);  // 258
    EXPECT_EQ(e.DblVec(105, kMedia + "Margin/Bottom"), Doubles(23, 14.0));
    EXPECT_EQ(e.DblVec(105, kMedia + "Margin/Top"), Doubles(23, 3.0));
    // One row of tray values per paper, as wide as the model's four trays. The thirteen roll
    // papers take 9 (Roll) and 12 (Tractor), the ten sheets take 1 (Paper Tray) and 13 (Single
    // Sheet), and -1 fills the unused places.
    EXPECT_EQ(e.IntVec(105, kMedia + "UseTray"),
              Concat({Repeat({9, 12, -1, -1}, 13), Repeat({1, 13, -1, -1}, 10)}));
    EXPECT_EQ(e.StrVec(105, kTray + "Name"), (Strings{"Paper Tray", "Single Sheet", "Roll", "Tractor"}));
    EXPECT_EQ(e.IntVec(105, kTray + "Value"), (Ints{1, 13, 9, 12}));
    EXPECT_EQ(e.IntVec(105, kTray + "Roll"), (Ints{0, 0, 1, 1}));
    EXPECT_EQ(e.IntVec(105, kTray + "Borderless"), (Ints{0, 0, 0, 0}));
    // One default paper per tray, in the order of the tray names: 257 for Paper Tray and Single
    // Sheet, 254 for Roll and Tractor. Reordering the trays means reordering this list too.
    EXPECT_EQ(e.IntVec(105, kMedia + "DefaultID"), (Ints{257, 257, 254, 254}));
    EXPECT_EQ(e.Int(105, kTray + "Default"), 1);
    EXPECT_EQ(e.IntVec(104, kMedia + "DefaultID"), (Ints{257, 257, 255, 255}));
}

TEST(ModelExport, PaperListsOfTheStylusPros) {
    // Expected paper ids in export order and the default paper of each tray. An id may occur
    // twice: 158 lists 22 first with margins and again as a borderless paper.
    struct Papers {
        int id;
        Ints ids;
        Ints defaultIDs;
    };
    const Papers cases[] = {
        {104,
         {42, 43, 38, 57, 156, 268, 170, 173, 272, 181, 255, 256, 257, 259, 260, 261, 262, 263, 264},
         {257, 257, 255, 255}},
        {106, {256, 257, 259, 260, 261, 262, 263, 264}, {257, 257, 257, 257}},
        {155,
         Concat({{18, 20, 21, 22, 24}, k44InchSheets, {256, 257, 259, 260, 261, 262, 263, 264}}),
         {18, 25}},
        {152, Concat({{22, 37, 280, 279, 40, 41, 49, 272, 38}, kA1ToA4}), {22, 253}},
        {1152, Concat({{22, 37, 280, 279, 40, 41, 49, 272, 38}, kA1ToA4}), {22, 253}},
        {151,
         Concat({{18, 20, 21, 24, 22, 37, 280, 279, 40, 41, 49, 272, 38}, k44InchSheets, kA1ToA4}),
         {18, 25}},
        {154, Concat({{22}, kA1ToA4}), {22, 253}},
        {153, Concat({{18, 20, 21, 24, 22}, k44InchSheets, kA1ToA4}), {18, 25}},
        {158,
         Concat({{22, 37, 280, 279, 40, 41, 49, 272, 38},
                 {22, 280, 279, 40, 41, 49, 272, 38},
                 {289},
                 kA1ToA4,
                 kA1ToA4}),
         {22, 253}},
        {157,
         Concat({{18, 20, 21, 278, 22, 37, 280, 279, 40, 41, 49, 272, 38},
                 {18, 21, 278, 22, 280, 279, 40, 41, 49, 272, 38},
                 {288},
                 k44InchSheets,
                 kA1ToA4,
                 {25},
                 kA1ToA4}),
         {18, 25}},
        {129,
         {268, 38,  268, 38,  285, 256, 269, 259, 260, 261, 262, 263, 264,
          265, 266, 256, 269, 259, 260, 261, 262, 263, 264, 265, 266},
         {269, 268, 269}},
    };
    Export e(0);
    for (const Papers& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(e.IntVec(c.id, kMedia + "ID"), c.ids);
        EXPECT_EQ(e.IntVec(c.id, kMedia + "DefaultID"), c.defaultIDs);
        // The PPD section has a paper list of its own, and it must name the same ids in the same
        // order, repeats included.
        EXPECT_EQ(e.IntVec(c.id, "Output/PPD/Info/Media/ID"), c.ids);
    }
    // The expected lists above are built from shared blocks, so a change to kA1ToA4 moves several
    // of them at once. These totals stay fixed: 151 has 13 rolls, 6 wide sheets and 11 smaller
    // ones, which makes 30.
    EXPECT_EQ(e.IntVec(151, kMedia + "ID").size(), 30u);
    EXPECT_EQ(e.IntVec(153, kMedia + "ID").size(), 22u);
    EXPECT_EQ(e.IntVec(158, kMedia + "ID").size(), 17u + 23u);
    EXPECT_EQ(e.IntVec(157, kMedia + "ID").size(), 24u + 30u);
    // All four places of the row are in use here. The 0 at the end is the value of the Automatic
    // tray, not a filler; unused places hold -1.
    EXPECT_EQ(e.IntVec(106, kMedia + "UseTray"), Repeat({1, 2, 13, 0}, 8));
    EXPECT_EQ(e.StrVec(106, kTray + "Name"),
              (Strings{"Automatic", "Upper Tray", "Lower Tray", "Single Sheet"}));
    EXPECT_EQ(e.IntVec(106, kTray + "Value"), (Ints{0, 1, 2, 13}));
    EXPECT_EQ(e.IntVec(151, kTray + "Value"), (Ints{9, 13}));
    EXPECT_EQ(e.IntVec(151, kTray + "Roll"), (Ints{1, 0}));
    // The default is a tray value, so 9 means the roll tray, which is also the first tray in this
    // model's list.
    EXPECT_EQ(e.Int(151, kTray + "Default"), 9);
}

TEST(ModelExport, BorderlessPapersAndTraysOfThe7600And2100) {
    Export e(0);
    // The flags follow the blocks of 158's paper list: nine rolls with margins, eight borderless
    // rolls, twelve sheets with margins (289 and the eleven of kA1ToA4) and the same eleven
    // borderless. That adds up to 40, the size asserted below.
    Ints borderless = Concat({Ints(9, 0), Ints(8, 1), Ints(12, 0), Ints(11, 1)});
    EXPECT_EQ(e.IntVec(158, kMedia + "Borderless"), borderless);
    const Doubles lefts = e.DblVec(158, kMedia + "Margin/Left");
    const Doubles bottoms = e.DblVec(158, kMedia + "Margin/Bottom");
    ASSERT_EQ(lefts.size(), 40u);
    EXPECT_EQ(lefts[0], 3.0);
    // Position 9 is the second 22, the first borderless roll. Borderless papers carry a margin of
    // -3 where the same paper with margins has 3, so code that uses the margins has to cope with
    // negative values.
    EXPECT_EQ(lefts[9], -3.0);
    EXPECT_EQ(bottoms[17], 14.0);  // 289, the first sheet
    EXPECT_EQ(bottoms[39], -3.0);
    EXPECT_EQ(e.IntVec(158, kTray + "Borderless"), (Ints{1, 1}));
    EXPECT_EQ(e.IntVec(157, kTray + "Borderless"), (Ints{1, 1}));

    EXPECT_EQ(e.IntVec(129, kMedia + "Borderless"), Concat({{0, 0, 1, 1}, Ints(11, 0), Ints(10, 1)}));
    // Rows of three, as the model has three trays. The four roll entries, 268 and 38 in both
    // forms, use tray 9; the other 21 papers use 1 and 13.
    EXPECT_EQ(e.IntVec(129, kMedia + "UseTray"), Concat({Repeat({9, -1, -1}, 4), Repeat({1, 13, -1}, 21)}));
    EXPECT_EQ(e.StrVec(129, kTray + "Name"), (Strings{"Cut Sheet", "Roll", "Manual Tray"}));
    EXPECT_EQ(e.IntVec(129, kTray + "Value"), (Ints{1, 9, 13}));
    EXPECT_EQ(e.IntVec(129, kTray + "Roll"), (Ints{0, 1, 0}));
    EXPECT_EQ(e.IntVec(129, kTray + "Borderless"), (Ints{1, 1, 1}));
    // 134 has the same paper ids as 129 but differs in its trays: the manual tray, third in the
    // list, does not print borderless. The flags therefore cannot be shared between the two.
    EXPECT_EQ(e.IntVec(134, kTray + "Borderless"), (Ints{1, 1, 0}));
    EXPECT_EQ(e.IntVec(134, kMedia + "ID"), e.IntVec(129, kMedia + "ID"));
    EXPECT_EQ(e.Int(134, kTray + "Default"), 1);
}

TEST(ModelExport, FixedPaperSetModelsGetTheirSets) {
    Export e(0);
    // For these models only the presence of papers and trays is checked. Which papers a set
    // contains is not stated here.
    for (int id : {131, 133, 132, 190, 200, 167, 148}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(e.IntVec(id, kMedia + "ID").empty());
        EXPECT_FALSE(e.IntVec(id, kTray + "Value").empty());
    }
}

// ---- media types ----

const std::string kMediaName = "Output/Prn/Info/Media/Spec/TypeName";
const std::string kMediaID = "Output/Prn/Info/Media/Spec/TypeID";

TEST(ModelExport, MediaListsDependOnTheOemId) {
    const Strings pro4000Media{"User defined",
                               "Photo Quality Ink Jet Paper",
                               "Single weight Matte Paper",
                               "Archival Matte Paper",
                               "Enhanced Matte Paper",
                               "Premium Glossy Photo Paper",
                               "Premium Semigloss Photo Paper",
                               "Premium Luster Photo Paper",
                               "Premium Luster Photo Paper (250)",
                               "Premium Glossy Photo Paper (250)",
                               "Premium Semigloss Photo Paper (250)",
                               "Premium Semimatte Photo Paper (250)",
                               "Proofing Paper Semimatte",
                               "Watercolor Paper - Radiant White",
                               "Smooth Fine Art Paper",
                               "Textured Fine Art Paper",
                               "Velvet Fine Art Paper",
                               "Plain Paper",
                               "Tracing Paper"};
    // Ids in the order of the names above, nineteen of each. They are not sorted, so a medium has
    // to be inserted at the same position in both lists; Tracing Paper, the last, is 29.
    const Ints pro4000IDs{0, 1, 31, 2, 12, 13, 14, 15, 19, 16, 17, 18, 24, 7, 20, 21, 10, 27, 29};
    for (int oem : {0, 5, 11, 2}) {
        SCOPED_TRACE("OEM " + std::to_string(oem));
        Export e(oem);
        // Under OEM 5 and 11 the RavEdiz entry is absent; under 0 and 2 it comes last with id
        // 4099, which makes twenty media instead of nineteen.
        const bool ravEdiz = oem != 5 && oem != 11;
        Strings names = pro4000Media;
        Ints ids = pro4000IDs;
        if (ravEdiz) {
            names.push_back("RavEdiz");
            ids.push_back(4099);
        }
        EXPECT_EQ(e.StrVec(131, kMediaName), names);
        EXPECT_EQ(e.IntVec(131, kMediaID), ids);
        // Nothing is expected of 133 under OEM 2, nor of 1157 further down. Elsewhere 133 has the
        // same media ids as 131.
        if (oem != 2) {
            EXPECT_EQ(e.IntVec(133, kMediaID), ids);
        }
        const Ints userAndRav = ravEdiz ? Ints{0, 4099} : Ints{0};
        EXPECT_EQ(e.IntVec(159, kMediaID), userAndRav);
        EXPECT_EQ(e.IntVec(158, kMediaID), userAndRav);
        EXPECT_EQ(e.IntVec(157, kMediaID), userAndRav);
        if (oem != 2) {
            EXPECT_EQ(e.IntVec(1157, kMediaID), userAndRav);
        }
        // These two models have no media list under any of the four OEM ids tried, and the lookup
        // then yields an empty vector.
        EXPECT_TRUE(e.IntVec(155, kMediaID).empty());
        EXPECT_TRUE(e.IntVec(129, kMediaID).empty());
    }
    Export e(0);
    // Thirteen ids for 134, where "User defined" goes with 255 as the first entry and not with 0
    // as in the list of the Pro 4000. Code must not take 0 as the id of that medium for each
    // model.
    EXPECT_EQ(e.IntVec(134, kMediaID), (Ints{255, 0, 3, 5, 11, 12, 13, 15, 22, 16, 25, 39, 26}));
    EXPECT_EQ(e.StrVec(134, kMediaName).front(), "User defined");
    EXPECT_EQ(e.StrVec(134, kMediaName).back(), "EPSON Proofing Semimatte");
}

// ---- halftones, dot sizes, skip flags ----

TEST(ModelExport, HalftonesAndDotSizes) {
    // Expected halftone and dot-size values. defaultValue is one of values, not a position. An
    // empty dotValues means that the model exports no dot sizes, as for 104 and 158.
    struct Halftones {
        int id;
        Ints values;
        int defaultValue;
        Ints dotValues;
    };
    const Halftones cases[] = {
        {104, {3, 6}, 3, {}},
        {106, {3, 6}, 3, {0, 2, 1, 4}},
        {107, {3, 6}, 3, {3, 2, 1, 16}},
        {155, {3, 4, 6}, 3, {3, 2, 1, 16, 17}},
        {159, {3, 4, 6}, 4, {3, 2, 1, 16, 17}},
        {152, {3, 6}, 3, {0, 3, 2, 1}},
        {151, {3, 6}, 3, {0, 3, 2, 1}},
        {154, {3, 6}, 3, {0, 3, 2}},
        {153, {3, 6}, 3, {0, 3, 2}},
        {158, {3, 4, 6}, 4, {}},
        {129, {3, 4, 6}, 4, {}},
        {134, {3, 4}, 4, {}},
        {131, {3, 4, 6}, 4, {}},
        {190, {7}, 7, {}},
        {167, {7}, 7, {}},
    };
    Export e(0);
    for (const Halftones& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(e.IntVec(c.id, "Output/Prn/Info/Halftone/Value"), c.values);
        EXPECT_EQ(e.Int(c.id, "Output/Prn/Info/Halftone/Default"), c.defaultValue);
        EXPECT_EQ(e.IntVec(c.id, "Output/Prn/Info/DotSize/Value"), c.dotValues);
    }
    EXPECT_EQ(e.StrVec(107, "Output/Prn/Info/DotSize/Name"),
              (Strings{"Standard", "Fine", "Superfine", "Variable"}));
    // Value 16 has a name that depends on the model: it is "Variable" for 107 and "Variable Fine"
    // for 159. The name cannot be derived from the value alone.
    EXPECT_EQ(e.StrVec(159, "Output/Prn/Info/DotSize/Name")[3], "Variable Fine");
    EXPECT_EQ(e.StrVec(190, "Output/Prn/Info/Halftone/Name"), (Strings{"Printer Halftone"}));
    EXPECT_EQ(e.IntVec(190, "Output/Prn/Info/Halftone/Version"), (Ints{100}));
    EXPECT_EQ(e.StrVec(104, "Output/Prn/Info/Halftone/Name"),
              (Strings{"Error diffusion (SE1)", "Screening"}));
    for (int id : {190, 200}) {
        EXPECT_EQ(e.Int(id, "Output/Prn/Info/Linearization/SkipInklimit"), 1) << id;
        EXPECT_EQ(e.Int(id, "Output/Prn/Info/Linearization/SkipLinearization"), 1) << id;
        EXPECT_EQ(e.Int(id, "Output/Prn/Info/Linearization/SkipTIL"), 1) << id;
    }
    // 167 has the same single halftone value, 7, as 190 but still does not skip this step. The
    // skip flags are thus independent of the halftone.
    EXPECT_EQ(e.Int(167, "Output/Prn/Info/Linearization/SkipTIL"), 0);
}

// ---- options and port ----

const std::string kOpt = "Output/Prn/Info/Option/";

// The values of all options are exported in flat Sup lists, and NumOfSup tells how many belong to
// each option. For 155 the counts 2, 3, 2, 0 cut the seven values into 23, 24, then 21, 22, 4,
// then 28, 27, and leave option 11 with none. Ids are compared in export order, which is not
// ascending.
TEST(ModelExport, OptionListsInOrder) {
    struct Options {
        int id;
        Ints ids;
        Ints valueCounts;
    };
    const Options cases[] = {
        {104, {1}, {2}},
        {107, {1}, {2}},
        {155, {1, 3, 5, 11}, {2, 3, 2, 0}},
        {159, {1, 3, 5, 11}, {2, 3, 2, 0}},
        {152, {1, 3, 5}, {2, 3, 2}},
        {151, {1, 3, 5}, {2, 3, 2}},
        {153, {1, 3, 5}, {2, 3, 2}},
        {158, {9, 10, 1, 3, 15, 5, 11}, {5, 3, 2, 3, 2, 2, 0}},
        {1157, {9, 10, 1, 3, 15, 5, 11}, {5, 3, 2, 3, 2, 2, 0}},
        {129, {1, 15, 3, 59}, {2, 2, 3, 0}},
        {134, {1, 15}, {2, 2}},
        {131, {9, 10, 1, 15, 3, 5, 11}, {5, 3, 2, 2, 3, 2, 0}},
        {132, {9, 10, 1, 15, 3, 5, 11}, {5, 3, 2, 2, 3, 2, 0}},
        {190, {1, 15, 59}, {2, 2, 0}},
        {200, {1, 15, 66, 59}, {2, 2, 1, 0}},
        {167, {1, 15, 3, 19, 11, 59}, {2, 2, 3, 1, 0, 0}},
        {148, {1, 19, 11, 9}, {2, 1, 0, 3}},
    };
    Export e(0);
    for (const Options& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(e.IntVec(c.id, kOpt + "ID"), c.ids);
        EXPECT_EQ(e.IntVec(c.id, kOpt + "NumOfSup"), c.valueCounts);
    }
    // The 2100's own cutting option ends in "Double Cut".
    EXPECT_EQ(e.IntVec(129, kOpt + "Sup/Index"), (Ints{23, 24, 26, 25, 21, 22, 115}));
    // The counts 2, 2, 3, 0 split this list into 1, 0 for the print direction, 0, 1 for borderless
    // printing and 1, 0, 2 for cutting. Fixed print mode contributes nothing.
    EXPECT_EQ(e.IntVec(129, kOpt + "Sup/Value1"), (Ints{1, 0, 0, 1, 1, 0, 2}));
    EXPECT_EQ(e.StrVec(129, kOpt + "Sup/Name").back(), "Double Cut");
    EXPECT_EQ(e.StrVec(129, kOpt + "Name"),
              (Strings{"Print direction", "Borderless printing", "Cutting", "Fixed print mode"}));
    // Pick-list values carry -1 in value2, step and factor.
    EXPECT_EQ(e.IntVec(155, kOpt + "Sup/Index"), (Ints{23, 24, 21, 22, 4, 28, 27}));
    EXPECT_EQ(e.IntVec(155, kOpt + "Sup/Value2"), Ints(7, -1));
    EXPECT_EQ(e.IntVec(155, kOpt + "Sup/Step"), Ints(7, -1));
    EXPECT_EQ(e.IntVec(155, kOpt + "Sup/Factor"), Ints(7, -1));
    EXPECT_EQ(e.IntVec(158, kOpt + "Sup/Value1"),
              (Ints{51, 25, 15, 5, 3, 0, 1, 2, 1, 0, 1, 0, 2, 0, 1, 0, 1}));
    // Range options hold their bounds in one value.
    EXPECT_EQ(e.IntVec(200, kOpt + "Sup/Index")[4], 66);
    // Position 4 comes after two values each for options 1 and 15, so it is the single value of
    // option 66, which runs from -80 to 50. A value added to an earlier option moves it.
    EXPECT_EQ(e.IntVec(200, kOpt + "Sup/Value1")[4], -80);
    EXPECT_EQ(e.IntVec(200, kOpt + "Sup/Value2")[4], 50);
    EXPECT_EQ(e.IntVec(148, kOpt + "Sup/Index"), (Ints{23, 24, 19, 200, 201, 202}));
    EXPECT_EQ(e.IntVec(148, kOpt + "Sup/Value1"), (Ints{1, 0, 0, 0, 1, 2}));
    // Only the third entry has an upper bound: it is the one value of option 19, from 0 to 60. The
    // entries around it belong to options 1 and 9 and are picks from a list.
    EXPECT_EQ(e.IntVec(148, kOpt + "Sup/Value2"), (Ints{-1, -1, 60, -1, -1, -1}));
}

TEST(ModelExport, OnlyThe2100SetsAPortType) {
    Export e(0);
    // The type is a pair, and the 2100 has 4 in both places. The other four models sampled come
    // out as 55, 2.
    EXPECT_EQ(e.IntVec(129, "Output/Prn/Info/Port/Type"), (Ints{4, 4}));
    for (int id : {134, 104, 158, 148})
        EXPECT_EQ(e.IntVec(id, "Output/Prn/Info/Port/Type"), (Ints{55, 2})) << id;
}

}  // namespace
