// Resolutions and qualities of one model in its element of the information ticket.
#include <string>
#include <vector>

#include "export_writer_fixture.h"

namespace {

using namespace prntest;

// These keys serve both the trace and the value checks, so a changed key shows up in both places.
constexpr const char* kName = "Output/Prn/Info/Resolution/Name";
constexpr const char* kX = "Output/Prn/Info/Resolution/X";
constexpr const char* kY = "Output/Prn/Info/Resolution/Y";
constexpr const char* kDefX = "Output/Prn/Info/Resolution/Default_X";
constexpr const char* kDefY = "Output/Prn/Info/Resolution/Default_Y";
constexpr const char* kQIndex = "Output/Prn/Info/Quality/Index";
constexpr const char* kValidColor = "Output/Prn/Info/Resolution/ValidColorModes";
constexpr const char* kValidHalftone = "Output/Prn/Info/Resolution/ValidHalftone";
constexpr const char* kValidDot = "Output/Prn/Info/Resolution/ValidDotSizes";

// A factor above zero divides, rounds and multiplies back, so 359.8 with 0.5 goes 719.6, 720, 360.
// The result is then printed with a stream's default six significant digits, which turns 1234567
// into 1.23457e+06 while 999999 still fits.
TEST(NameOfRes, FormatsAsAStreamDoes) {
    struct Case {
        double x, y, factor;
        const char* name;
    };
    const Case cases[] = {
        {720, 1440, 1.0, "720 x 1440"},
        {2880, 1440, 1.0, "2880 x 1440"},
        {720.4, 360.6, 1.0, "720 x 361"},
        {725, 1440, 10, "730 x 1440"},   // 72.5 rounds away from zero
        {720.5, 360, 0, "720.5 x 360"},  // factor 0: no rounding
        {1000000, 360, 1.0, "1e+06 x 360"},
        {720.25, 360, 0, "720.25 x 360"},
        {1234567, 0.00001, 0, "1.23457e+06 x 1e-05"},
        {0.0001, 999999, 0, "0.0001 x 999999"},
        {-2.5, 2.5, 1.0, "-3 x 3"},
        {360, 180, 0.5, "360 x 180"},
        {359.8, 180.2, 0.5, "360 x 180"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameOfRes(c.x, c.y, c.factor), c.name) << c.x << " " << c.y;
}

class ResolutionExport : public ExportWriterTest {};

// The return value is the number of resolutions. The trace also fixes the order of the writes,
// with the default pair between the Y list and the quality indices.
TEST_F(ResolutionExport, ThreeResolutionsKeysInOrder) {
    CVodraPrinter::setResolutionV(record(), 720, 720, {0, 1});
    CVodraPrinter::setResolutionV(record(), 720, 1440, {0, -1});
    CVodraPrinter::setResolutionV(record(), 1440, 1440, {1, -1});
    record().defaultResX = 720;
    record().defaultResY = 1440;
    EXPECT_EQ(GetPrinterResXML(kModel, table()), 3);

    // The second argument follows the value type: 4 for strings, 2 for integers, and 3 for the
    // reals of the double writer. The third is the length of the list.
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kName, 4, 3), Vec(kX, 2, 3), Vec(kY, 2, 3),
                                              Scalar(kDefX, 2), Scalar(kDefY, 2), Vec(kQIndex, 2, 6)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kName),
              (std::vector<std::string>{"720 x 720", "720 x 1440", "1440 x 1440"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kX), (std::vector<int>{720, 720, 1440}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kY), (std::vector<int>{720, 1440, 1440}));
    EXPECT_EQ(host.GetInt(5, kModel, kDefX), 720);
    EXPECT_EQ(host.GetInt(5, kModel, kDefY), 1440);
    // The index pairs are joined into one flat list in resolution order, so resolution i owns
    // entries 2i and 2i+1. The third one, i = 2, has entries 4 and 5, which are 1 and -1.
    EXPECT_EQ(host.GetIntVector(5, kModel, kQIndex), (std::vector<int>{0, 1, 0, -1, 1, -1}));
}

TEST_F(ResolutionExport, NamesFollowTheRecordsFactor) {
    CVodraPrinter::setResolutionV(record(), 725, 1435, {0});
    record().resNameFactor = 10;
    GetPrinterResXML(kModel, table());
    EXPECT_EQ(host.GetStringVector(5, kModel, kName), (std::vector<std::string>{"730 x 1440"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kX), (std::vector<int>{725}));  // the numbers stay exact
}

TEST_F(ResolutionExport, ValidListsOnlyWhenSomeResolutionHasOne) {
    host.SetVector(5, kModel, kValidHalftone, std::vector<int>{9});  // from an earlier export
    CVodraPrinter::setResolutionV(record(), 360, 360, {0});
    CVodraPrinter::setResolutionDot(record(), 720, 720, {1}, {1, 3});
    // back() is the resolution just added, so this line has to stay directly behind the call that
    // appends it.
    record().resolutions.back().validColorModes = {2};
    CVodraPrinter::setResolutionV(record(), 1440, 720, {2});
    record().resolutions.back().validColorModes = {4, 5};
    GetPrinterResXML(kModel, table());

    const std::vector<KeyWrite> trace = Trace();
    // Six fixed writes plus the two valid lists in use. The size is asserted because the next
    // lines index into the trace.
    ASSERT_EQ(trace.size(), 8u);
    EXPECT_EQ(trace[6], Vec(kValidColor, 2, 3));
    EXPECT_EQ(trace[7], Vec(kValidDot, 2, 2));
    // The lists of the single resolutions are joined in order: nothing from the first, {2} from
    // the second and {4, 5} from the third.
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidColor), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidDot), (std::vector<int>{1, 3}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidHalftone),
              (std::vector<int>{9}));  // neither written nor deleted

    // One resolution with a halftone list is enough to get the key written. It goes in between
    // colour modes and dot sizes, so it takes trace position 7, which the dot sizes held before.
    record().resolutions.front().validHalftones = {7};
    host.ClearRecords();
    GetPrinterResXML(kModel, table());
    EXPECT_EQ(Trace()[7], Vec(kValidHalftone, 2, 1));
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidHalftone), (std::vector<int>{7}));
}

// With no resolutions the name, X, Y and index lists are deleted, while both defaults are still
// written, here as 0. The valid lists are not touched, so the colour modes set beforehand survive.
TEST_F(ResolutionExport, NoResolutionsDeletesTheListsAndWritesTheDefaults) {
    host.SetVector(5, kModel, kValidColor, std::vector<int>{1});
    EXPECT_EQ(GetPrinterResXML(kModel, table()), 0);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Deleted(kName), Deleted(kX), Deleted(kY), Scalar(kDefX, 2),
                                              Scalar(kDefY, 2), Deleted(kQIndex)}));
    EXPECT_EQ(host.GetInt(5, kModel, kDefX), 0);
    EXPECT_TRUE(host.Has(5, kModel, kValidColor));

    // A model the database lacks is exported as an empty record.
    host.ClearRecords();
    EXPECT_EQ(GetPrinterResXML(4242, table()), 0);
    EXPECT_EQ(Trace(5, 4242).size(), 6u);
    // Exporting an unknown model also leaves an entry for it in the database, so the number of
    // models can grow through an export.
    EXPECT_EQ(db.models.count(4242), 1u);
}

// The reals come from the exact fields of the resolution and of the record, and X, Y and both
// defaults change to type 3. The index list and the colour modes stay integers.
TEST_F(ResolutionExport, DoubleWriterWritesReals) {
    ResolutionType res;
    res.exactX = 720.25;
    res.exactY = 360;
    res.x = 1;  // the integer fields are not what this writer reads
    res.qualityIndices = {0, -1};
    res.validColorModes = {3};
    res.validHalftones = {5};  // not written by this writer
    // The seven writes expected below end with the colour modes, so the dot sizes are left out as
    // well.
    res.validDotSizes = {1};
    record().resolutions.push_back(res);
    record().resNameFactor = 0;
    record().defaultResXExact = 720.25;
    record().defaultResYExact = 360.0;
    EXPECT_EQ(GetPrinterDoubleResXML(kModel, table()), 1);

    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Vec(kName, 4, 1), Vec(kX, 3, 1), Vec(kY, 3, 1), Scalar(kDefX, 3),
                                     Scalar(kDefY, 3), Vec(kQIndex, 2, 2), Vec(kValidColor, 2, 1)}));
    // Factor 0 keeps the fraction in the name; a factor of 1 would give "720 x 360".
    EXPECT_EQ(host.GetString(5, kModel, kName), "720.25 x 360");
    EXPECT_EQ(host.GetDouble(5, kModel, kX), 720.25);
    EXPECT_EQ(host.GetDouble(5, kModel, kY), 360.0);
    EXPECT_EQ(host.GetDouble(5, kModel, kDefX), 720.25);
    EXPECT_EQ(host.GetIntVector(5, kModel, kQIndex), (std::vector<int>{0, -1}));
}

// The result is 0 even with two qualities, so unlike the resolution writers it is not a count.
TEST_F(ResolutionExport, Qualities) {
    CVodraPrinter::SetQuality(record(), "Draft", 0);
    CVodraPrinter::SetQuality(record(), "Fine", 3);
    record().processNoise = 5;
    EXPECT_EQ(GetPrinterQualityXML(kModel, table()), 0);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec("Output/Prn/Info/Quality/Name", 4, 2),
                                              Vec("Output/Prn/Info/Quality/Value", 2, 2),
                                              Scalar("Process/Noise", 2)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, "Output/Prn/Info/Quality/Name"),
              (std::vector<std::string>{"Draft", "Fine"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, "Output/Prn/Info/Quality/Value"), (std::vector<int>{0, 3}));
    EXPECT_EQ(host.GetInt(5, kModel, "Process/Noise"), 5);

    // No noise level: nothing written, and the earlier value stays.
    for (int noise : {0, -1}) {
        // Both 0 and -1 count as no level. The 5 checked at the end of the loop is still the one
        // from the export above, because ClearRecords empties the trace but keeps the stored
        // values.
        record().processNoise = noise;
        record().qualities.clear();
        host.ClearRecords();
        GetPrinterQualityXML(kModel, table());
        EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Deleted("Output/Prn/Info/Quality/Name"),
                                                  Deleted("Output/Prn/Info/Quality/Value")}))
            << noise;
        EXPECT_EQ(host.GetInt(5, kModel, "Process/Noise"), 5);
    }
}

}  // namespace
