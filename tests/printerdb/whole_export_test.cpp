// The whole export under each host OEM ID: which models it writes and in which order, the plug-in
// element, element 0 (list version, cut sheets, spot colours) and a complete element per model,
// branded as each OEM ID names its makers.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "printerdb/export/prn_info_xml.h"
#include "support/fake_ticket_host.h"

namespace {

using prntest::FakeTicketHost;

constexpr int kPluginElement = 12;
const std::string kInfo = "Output/Prn/Info/";

// The printer list: each model with the OEM IDs it is offered under, in export order.
struct Listed {
    int model;
    std::vector<int> oems;
};
// clang-format off
const std::vector<Listed> kPrinterList = {
    {104, {0, 11, 5}}, {105, {0, 11, 5}}, {129, {0, 11, 5, 2}}, {134, {0, 11}}, {190, {0}},
    {200, {0}}, {131, {0, 11, 5, 2, 9}}, {135, {0, 11, 5}}, {136, {11, 5}}, {183, {0, 5}},
    {191, {0, 5}}, {192, {0, 5, 21}}, {193, {0, 5, 21}}, {132, {0, 11, 5}}, {180, {0, 11, 5}},
    {168, {0, 11, 5}}, {133, {0, 11, 5}}, {141, {0, 11, 5}}, {164, {0, 11, 5}}, {184, {0, 5}},
    {3207, {0, 11, 12}}, {3206, {0, 11, 5, 12, 21}}, {3208, {0, 5, 21}}, {106, {0, 11, 5}},
    {107, {0, 11, 5}}, {152, {0, 11, 5, 7, 2}}, {162, {0, 11, 7, 5}}, {181, {0, 11, 5, 7}},
    {169, {0, 11, 5, 7}}, {154, {0, 11, 5, 7}}, {158, {0, 11, 5, 2}}, {198, {0, 11, 5, 7}},
    {194, {0, 11, 5, 7}}, {196, {0, 5, 7}}, {163, {0, 11, 7, 5}}, {142, {0, 11, 5, 7, 12}},
    {165, {0, 11, 5, 7, 12}}, {185, {0, 5, 7}}, {3201, {0, 11, 5, 12, 7}},
    {3200, {0, 11, 5, 12, 21, 7}}, {3202, {0, 5, 12, 21, 7}}, {146, {0, 12, 11, 19, 7}},
    {144, {0, 12, 5, 11, 19, 7}}, {187, {0, 12, 5, 7}}, {149, {11, 5, 0, 12}}, {150, {11, 0, 12}},
    {151, {0, 11, 5, 7, 2}}, {160, {0, 11, 7, 5}}, {182, {0, 11, 5, 7}}, {170, {0, 11, 5, 7}},
    {153, {0, 11, 5, 7}}, {157, {0, 11, 5, 2}}, {199, {0, 11, 5, 7}}, {195, {0, 11, 5, 7}},
    {197, {0, 5, 7}}, {161, {0, 11, 7, 5}}, {143, {0, 11, 5, 7, 12}}, {166, {0, 11, 5, 7, 12}},
    {186, {0, 5, 7}}, {3204, {0, 11, 5, 12, 7}}, {3203, {0, 11, 5, 12, 21, 7}},
    {3205, {0, 5, 12, 21, 7}}, {147, {0, 12, 11, 7}}, {145, {0, 12, 5, 11, 7}}, {188, {0, 5, 12, 7}},
    {155, {0, 11, 5, 7, 2}}, {156, {0, 11, 5, 7, 2}}, {159, {0, 11, 5, 2}}, {167, {0, 11, 5, 7}},
    {189, {0, 5, 7}}, {1152, {0, 11, 5, 7}}, {1156, {0, 11, 5, 7}}, {1157, {0, 11, 5, 7}},
    {148, {0}}, {3210, {0}}, {3209, {0}}, {3212, {0}}, {3213, {0}}, {3217, {0}},
    {3222, {0, 11, 5}}, {3223, {0, 11, 5}}, {3224, {0, 11, 5}}, {3225, {0, 5}}, {3226, {0, 5}},
    {3227, {0, 5}},
};
// clang-format on

std::vector<int> ListedUnder(int oem) {
    std::vector<int> ids;
    for (const Listed& l : kPrinterList)
        if (std::find(l.oems.begin(), l.oems.end(), oem) != l.oems.end()) ids.push_back(l.model);
    return ids;
}

struct OemCase {
    int oem;
    size_t count;                          // models offered, counted from the list above
    std::vector<std::string> spotColours;  // union over the offered models, ascending
};
void PrintTo(const OemCase& c, std::ostream* os) {
    *os << "OEM " << c.oem;
}

class WholeExport : public ::testing::TestWithParam<OemCase> {};

TEST_P(WholeExport, WritesEveryOfferedModelComplete) {
    const OemCase c = GetParam();
    const std::vector<int> expected = ListedUnder(c.oem);
    ASSERT_EQ(expected.size(), c.count);

    FakeTicketHost host;
    ASSERT_EQ(GetPrnInfoXML(host.table(), kPluginElement, c.oem, nullptr), static_cast<int>(c.count));

    // The plug-in element lists the models in list order, with a name for each.
    EXPECT_EQ(host.GetIntVector(5, kPluginElement, kInfo + "Manufacturer/PrnID"), expected);
    const std::vector<std::string> names =
        host.GetStringVector(5, kPluginElement, kInfo + "Manufacturer/PrnName");
    ASSERT_EQ(names.size(), expected.size());
    std::set<std::string> distinct;
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(names[i].empty()) << expected[i];
        EXPECT_TRUE(distinct.insert(names[i]).second) << "two models named " << names[i];
    }

    // Element 0: the list version, sheets only, and the spot colours of the offered models.
    EXPECT_EQ(host.GetInt(5, 0, kInfo + "Media/ListVersion"), 3);
    const std::vector<int> formTypes = host.GetIntVector(5, 0, kInfo + "Media/FormType");
    EXPECT_FALSE(formTypes.empty());
    EXPECT_EQ(host.GetIntVector(5, 0, kInfo + "Media/ID").size(), formTypes.size());
    EXPECT_EQ(std::set<int>(formTypes.begin(), formTypes.end()).size(), 1u);
    EXPECT_EQ(host.GetStringVector(5, 0, kInfo + "Color/SpotColors"), c.spotColours);

    // One element per offered model, each a printable description; nothing for the others.
    for (int id : expected) {
        SCOPED_TRACE(id);
        EXPECT_EQ(host.GetInt(5, id, kInfo + "Manufacturer/PrnID"), id);
        EXPECT_NE(host.GetString(5, id, kInfo + "Manufacturer/ManufacturerName").value_or(""), "");
        EXPECT_FALSE(host.GetIntVector(5, id, kInfo + "Resolution/X").empty());
        EXPECT_FALSE(host.GetIntVector(5, id, kInfo + "Color/Value").empty());
        EXPECT_FALSE(host.GetIntVector(5, id, kInfo + "Halftone/Value").empty());
    }
    for (const Listed& l : kPrinterList) {
        if (std::find(expected.begin(), expected.end(), l.model) == expected.end()) {
            EXPECT_FALSE(host.Has(5, l.model, kInfo + "Manufacturer/PrnID")) << l.model;
        }
    }
}

const std::vector<std::string> kWhite{"WHITE_INK"};
const std::vector<std::string> kWhiteAndMetallic{"METALLIC_INK", "WHITE_INK"};

INSTANTIATE_TEST_SUITE_P(Oems, WholeExport,
                         ::testing::Values(OemCase{0, 84, kWhiteAndMetallic}, OemCase{2, 9, {}},
                                           OemCase{5, 72, kWhite}, OemCase{7, 43, {}}, OemCase{9, 1, {}},
                                           OemCase{11, 59, kWhite}, OemCase{12, 20, kWhite},
                                           OemCase{19, 2, {}}, OemCase{21, 8, {}}),
                         [](const ::testing::TestParamInfo<OemCase>& p) {
                             return "Oem" + std::to_string(p.param.oem);
                         });

TEST(WholeExport, OemsWithoutModelsWriteNothing) {
    for (int oem : {6, 28}) {
        FakeTicketHost host;
        EXPECT_EQ(GetPrnInfoXML(host.table(), kPluginElement, oem, nullptr), 0) << oem;
        EXPECT_TRUE(host.Writes().empty()) << oem;
    }
}

}  // namespace
