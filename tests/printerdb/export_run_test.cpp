// The writers inside a whole export: what every offered model receives, user inks from the
// paper tickets that the export walks, and the spot-colour union after all models.
#include <string>
#include <vector>

#include "export_writer_fixture.h"
#include "printerdb/export/prn_info_xml.h"

namespace {

using namespace prntest;

constexpr int kPluginElement = 12;

TEST(ExportRun, EveryOfferedModelGetsItsAlwaysWrittenKeys) {
    FakeTicketHost host;
    CVodraPrinter db(CVodraPrinter::StartParameter{});
    // Records that hold nothing but their identity.
    for (int id : {104, 152, 3227}) {
        PrinterType& record = db.models.at(id);
        const std::vector<int> oemIDs = record.oemIDs;
        record = PrinterType();
        record.prnID = id;
        record.oemIDs = oemIDs;
    }
    ASSERT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, nullptr), 84);
    for (int id : {104, 152, 3227}) {
        EXPECT_EQ(host.GetIntVector(5, id, "Output/Prn/Info/Port/Type"), (std::vector<int>{55, 2})) << id;
        EXPECT_EQ(host.GetInt(5, id, "Output/Prn/Info/Halftone/Default"), 0) << id;
        EXPECT_EQ(host.GetInt(5, id, "Output/Prn/Info/Linearization/SkipTIL"), 0) << id;
        EXPECT_EQ(host.GetDouble(5, id, "Output/Prn/Info/Head/HeightMMMin"), 0.0) << id;
        EXPECT_EQ(host.GetInt(5, id, "Output/Prn/Info/Resolution/Default_X"), 0) << id;
        EXPECT_FALSE(host.Has(5, id, "Output/Prn/Info/Ink/Name")) << id;
    }
    // The plug-in-wide spot colours are those of the offered models: the white ink of the WT7900
    // and the SC-S50600 and SC-S70600, and the SC-S70600's metallic ink.
    EXPECT_EQ(host.GetStringVector(5, 0, "Output/Prn/Info/Color/SpotColors"),
              (std::vector<std::string>{"METALLIC_INK", "WHITE_INK"}));
}

TEST(ExportRun, UserInksAndSpotColoursThroughTheExport) {
    FakeTicketHost host;
    host.AddWalkTicket(0, 70, 10, 70);
    host.SetVector(10, 70, "Output/Prn/Info/Manufacturer/PrnID", std::vector<int>{152, 3227});
    host.SetString(10, 70, "Output/Prn/Specific/InkTypeName", "Sign ink");
    host.SetInt(10, 70, "Output/Prn/Specific/InkType", 12);

    CVodraPrinter db(CVodraPrinter::StartParameter{});
    db.models.at(152).inkIDs = {244};
    db.models.at(3227).inkIDs = {245};
    db.models.at(152).spotColorInks = {"WHITE_INK"};
    db.models.at(3227).spotColorInks = {"METALLIC_INK"};
    ASSERT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, nullptr), 84);

    // 152 comes first in the list: it tags the ink, 3227 finds the tag and keeps it.
    EXPECT_EQ(host.GetIntVector(5, 152, "Output/Prn/Info/Ink/Value"), (std::vector<int>{244, 0x1000000c}));
    EXPECT_EQ(host.GetIntVector(5, 3227, "Output/Prn/Info/Ink/Value"), (std::vector<int>{245, 0x1000000c}));
    EXPECT_EQ(host.GetStringVector(5, 3227, "Output/Prn/Info/Ink/Name")[1], "Sign ink");
    EXPECT_EQ(host.GetInt(10, 70, "Output/Prn/Specific/InkType"), 0x1000000c);
    EXPECT_EQ(host.GetStringVector(5, 0, "Output/Prn/Info/Color/SpotColors"),
              (std::vector<std::string>{"METALLIC_INK", "WHITE_INK"}));
}

}  // namespace
