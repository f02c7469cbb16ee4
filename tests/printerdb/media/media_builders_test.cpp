// The media builders of the capability database: which table each model's media come from,
// which members reach the record, the fixed lists and the OEM media.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "backend/contone/media/media_tables.h"
#include "backend/surecolor/fake_bundles.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "printerdb/media_builders.h"
#include "printerdb/vodra_printer.h"

namespace {

using K = MediaTableKind;
using V = std::vector<int>;
using Ink4 = std::array<int, 4>;

// Prefix of the library paths registered in the fake loader, so databases and libraries must use
// the same string to find each other.
const std::string kPlugins = "/fake/db/PlugIns/";

// Gives a new database for each call. The plug-in folder is set in every case, because the
// SureColor tables look for their libraries below it.
std::unique_ptr<CVodraPrinter> Database(int oemID = 0) {
    CVodraPrinter::StartParameter start;
    start.oemID = oemID;
    start.pluginFolder = kPlugins;
    return std::make_unique<CVodraPrinter>(start);
}

// The media builders take no model argument, unlike SetPaperEpsonK3, so the model has to be in
// prnID before the call.
PrinterType Record(int prnID) {
    PrinterType record;
    record.prnID = prnID;
    record.prnName = "Model " + std::to_string(prnID);
    return record;
}

// Runs the first builder on a fresh record and copies the media into a vector. The database and
// the record end here, and the tests can index the copy.
std::vector<MEDIATYPE> K3(int prnID, int oemID = 0) {
    PrinterType record = Record(prnID);
    Database(oemID)->SetMediaTypeEpsonK3(record);
    return {record.mediaTypes.begin(), record.mediaTypes.end()};
}

// Does the same for the contone builder, so one model can be put through both and the results
// compared.
std::vector<MEDIATYPE> Contone(int prnID, int oemID = 0) {
    PrinterType record = Record(prnID);
    Database(oemID)->SetMediaTypeEpsonK3_Contone(record);
    return {record.mediaTypes.begin(), record.mediaTypes.end()};
}

// Reduces media to ID and name but keeps order and repeats, so one comparison covers the content,
// the length and the order of a list.
std::vector<std::pair<int, std::string>> IDsAndNames(const std::vector<MEDIATYPE>& media) {
    std::vector<std::pair<int, std::string>> out;
    for (const MEDIATYPE& m : media) out.emplace_back(m.id, m.name);
    return out;
}

// A missing ID is recorded as a failure and an empty static media is returned, so the caller can
// go on reading members. The reference otherwise points into the vector passed in, which must
// therefore be a named one.
const MEDIATYPE& Find(const std::vector<MEDIATYPE>& media, int id) {
    for (const MEDIATYPE& m : media)
        if (m.id == id) return m;
    ADD_FAILURE() << "no media " << id;
    static const MEDIATYPE kNone;
    return kNone;
}

// Checks that a media still has the values of an untouched entry; -1 stands for a light-in-solid
// value that was not set. Pass false for modeTablesToo where the builder fills mode tables. Ink
// types are not looked at here, so callers check them on their own.
void ExpectFresh(const MEDIATYPE& m, bool modeTablesToo, const std::string& what) {
    if (modeTablesToo) {
        for (const auto& table : m.modeTables) EXPECT_TRUE(table.empty()) << what;
    }
    EXPECT_TRUE(m.heaterDefaults.empty()) << what;
    EXPECT_TRUE(m.supportedRes.empty()) << what;
    EXPECT_FALSE(m.hasLightInSolid) << what;
    EXPECT_EQ(m.lightInSolidMax, Ink4({-1, -1, -1, -1})) << what;
    EXPECT_EQ(m.lightInSolidDefault, Ink4({-1, -1, -1, -1})) << what;
    EXPECT_EQ(m.lightInSolidMin, Ink4({-1, -1, -1, -1})) << what;
}

// ---- SetMediaTypeEpsonK3 ----

TEST(K3MediaBuilder, HalftoneModelsTakeNameAndIDOfTheirTableOnly) {
    const auto m142 = K3(142);
    // 27 media come from the table and one OEM media follows them, so index 26 is the last table
    // entry and back() is 4098.
    ASSERT_EQ(m142.size(), 28u);
    EXPECT_EQ(IDsAndNames({m142[0]}).front(),
              (std::pair<int, std::string>{360, "Premium Luster Photo Paper(260)"}));
    EXPECT_EQ(m142[16].id, 262);
    EXPECT_EQ(m142[16].name, "Canvas");
    EXPECT_EQ(m142[26].id, 334);
    EXPECT_EQ(m142.back().id, 4098);
    EXPECT_EQ(m142.back().name, "RavEdiz");
    for (const MEDIATYPE& m : m142) {
        ExpectFresh(m, true, m.name);
        // The table used for this model does hold ink types, as the contone models show, so empty
        // lists prove that they are not copied.
        EXPECT_TRUE(m.inkTypes.empty()) << m.name;
    }
    EXPECT_EQ(K3(143).size(), 28u);

    struct Case {
        int model;
        std::size_t count;
        int first, last;
    };
    // For these models the last ID comes from the fixed expectations below 4096: no OEM media
    // follows the list, unlike models 142 and 143.
    const Case cases[] = {{141, 25, 360, 334}, {180, 10, 318, 334}, {181, 14, 330, 312}, {182, 14, 330, 312}};
    for (const Case& c : cases) {
        const auto media = K3(c.model);
        ASSERT_EQ(media.size(), c.count) << c.model;
        EXPECT_EQ(media.front().id, c.first) << c.model;
        EXPECT_EQ(media.back().id, c.last) << c.model;
        for (const MEDIATYPE& m : media) ExpectFresh(m, true, std::to_string(c.model));
    }
    EXPECT_EQ(K3(181).back().name, "Enhanced Matte-Poster Board");
    // The halftone model gets the table's media in the contone model's order.
    const auto table = CreateMediaTable(K::kSP7880_9880CT, kPlugins, 142, "");
    std::vector<int> ids;
    for (const MEDIATYPE& m : m142) ids.push_back(m.id);
    // Removes the OEM media 4098, which is not in the vendor table. The remaining 27 IDs must then
    // match the table in order as well as in content.
    ids.pop_back();
    EXPECT_EQ(ids, table->MediaList());
}

TEST(K3MediaBuilder, OtherModelsGetTheFixedListAndTheOemMedia) {
    // These 19 entries are common to the cases below. Their order is part of the expectation and
    // does not follow the IDs: 31 stands between 1 and 2.
    const std::vector<std::pair<int, std::string>> fixed = {
        {0, "User defined"},
        {1, "Photo Quality Ink Jet Paper"},
        {31, "Single weight Matte Paper"},
        {2, "Archival Matte Paper"},
        {12, "Enhanced Matte Paper"},
        {13, "Premium Glossy Photo Paper"},
        {14, "Premium Semigloss Photo Paper"},
        {15, "Premium Luster Photo Paper"},
        {19, "Premium Luster Photo Paper (250)"},
        {16, "Premium Glossy Photo Paper (250)"},
        {17, "Premium Semigloss Photo Paper (250)"},
        {18, "Premium Semimatte Photo Paper (250)"},
        {24, "Proofing Paper Semimatte"},
        {7, "Watercolor Paper - Radiant White"},
        {20, "Smooth Fine Art Paper"},
        {21, "Textured Fine Art Paper"},
        {10, "Velvet Fine Art Paper"},
        {27, "Plain Paper"},
        {29, "Tracing Paper"},
    };
    const std::pair<int, std::string> ravEdiz{4099, "RavEdiz"};
    const std::pair<int, std::string> midDot{4100, "RavEdiz mid dot"};
    // Works on a copy of the fixed list, so each case starts from the same 19 entries; with two
    // OEM media the expectation has 21.
    const auto with = [&](std::vector<std::pair<int, std::string>> tail) {
        auto all = fixed;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    struct Case {
        int model, oem;
        std::vector<std::pair<int, std::string>> media;
    };
    // The OEM media depend on both model and OEM ID. Model 160 gets two under OEM 0 and none under
    // 5 or 11, while models 161 and 163 get RavEdiz without the mid dot entry.
    const Case cases[] = {
        {160, 0, with({ravEdiz, midDot})},
        {160, 5, fixed},
        {160, 11, fixed},
        {161, 0, with({ravEdiz})},
        {132, 7, with({ravEdiz, midDot})},
        {162, 0, with({ravEdiz, midDot})},
        {162, 11, fixed},
        {163, 12, with({ravEdiz})},
        {133, 5, fixed},
    };
    for (const Case& c : cases) {
        const auto media = K3(c.model, c.oem);
        EXPECT_EQ(IDsAndNames(media), c.media) << c.model << " OEM " << c.oem;
        for (const MEDIATYPE& m : media) ExpectFresh(m, true, m.name);
    }
}

// ---- SetMediaTypeEpsonK3_Contone ----

enum class Light { kNone, kEntry4, kEntry2, kFixed };

// States what the builder copies for a group of models. modeTables is the number of leading mode
// tables taken over, inks tells whether ink types are copied, and light selects the source of the
// light-in-solid values.
struct TableRow {
    std::vector<int> models;
    K kind;
    std::size_t modeTables;
    bool inks;
    Light light;
};

// Expected values are read from a table created directly, so this test proves the copying and not
// the table data. SampledMediaOfTheTables holds literal values for the data itself.
TEST(ContoneMediaBuilder, EveryContoneTableRowCopiesWhatItNames) {
    const TableRow rows[] = {
        {{136, 183}, K::kSP3800CT, 4, true, Light::kNone},
        {{144, 145, 187, 188, 3206, 3208}, K::kSPx900CT, 5, true, Light::kNone},
        {{146, 147, 3201, 3204}, K::kSPx900HT, 6, true, Light::kEntry4},
        {{149}, K::kSPWT7900, 5, true, Light::kNone},
        {{150}, K::kSPWT7900HT, 5, true, Light::kEntry2},
        {{164, 184}, K::kSP4880CT, 4, true, Light::kNone},
        {{165, 166, 185, 186}, K::kSP7880_9880CT, 4, true, Light::kNone},
        {{167, 189}, K::kSP11880CT, 4, false, Light::kNone},
        {{168}, K::kSP4450CT, 4, false, Light::kNone},
        {{169, 170}, K::kSP7450_9450CT, 4, false, Light::kNone},
        {{190}, K::kPH2880CT, 5, true, Light::kNone},
        {{191}, K::kSP3880HT, 6, true, Light::kFixed},
        {{192}, K::kSP3880CT, 4, true, Light::kNone},
        {{193}, K::kSP3880RGB, 4, true, Light::kNone},
        {{194, 195, 196, 197}, K::kSPx700CT, 5, true, Light::kNone},
        {{198, 199, 3219, 3220, 3221}, K::kSPx700HT, 6, true, Light::kNone},
        {{200}, K::kPHR3000CT, 5, true, Light::kNone},
        {{3200, 3202, 3203, 3205}, K::kSPx890CT, 5, true, Light::kNone},
        {{3207}, K::kSP4900HT, 6, true, Light::kEntry4},
        {{3222, 3223, 3224, 3225, 3226, 3227}, K::kTSeries, 5, true, Light::kNone},
    };
    for (const TableRow& row : rows) {
        for (const int model : row.models) {
            const std::string what =
                std::string(MediaTableClassRowOf(row.kind).className) + " " + std::to_string(model);
            const auto table = CreateMediaTable(row.kind, kPlugins, model, "");
            const auto media = Contone(model);
            // Under OEM 0 the number of media must equal that of the table, which means none were
            // dropped and none added.
            ASSERT_EQ(media.size(), table->MediaList().size()) << what;
            // Without this check an empty table would pass, since the loop below would have
            // nothing to compare.
            ASSERT_FALSE(media.empty()) << what;
            for (std::size_t i = 0; i < media.size(); ++i) {
                const MEDIATYPE& m = media[i];
                const int id = table->MediaList()[i];
                // Both this lookup and the name lookup are dereferenced unchecked, which requires
                // every listed media to have a record and a name. The hand-made table further down
                // covers the other case.
                const EPSONVALIDPRINTMODESSTRUCT& entry = *table->FindRecord(id);
                EXPECT_EQ(m.id, id) << what;
                EXPECT_EQ(m.name, *table->FindMediaName(id)) << what;
                // Tables past the row's count must stay empty. With a count of 4, tables 0 to 3
                // equal the entry's groups and those from 4 up are empty, even if the entry has
                // more groups filled.
                for (std::size_t k = 0; k < m.modeTables.size(); ++k)
                    EXPECT_EQ(m.modeTables[k], k < row.modeTables ? entry.groups[k] : V{})
                        << what << " table " << k;
                EXPECT_EQ(m.inkTypes, row.inks ? entry.inks : V{}) << what;
                EXPECT_TRUE(m.heaterDefaults.empty() && m.supportedRes.empty()) << what;
                EXPECT_EQ(m.hasLightInSolid, row.light != Light::kNone) << what;
                for (std::size_t ink = 0; ink < 4; ++ink) {
                    // kEntry4 takes all four inks from the entry. kEntry2 takes inks 0 and 1 and
                    // leaves 2 and 3 at -1.
                    const bool fromEntry =
                        row.light == Light::kEntry4 || (row.light == Light::kEntry2 && ink < 2);
                    // The choice runs in this order: the entry's value, then the fixed 70, then -1
                    // for unset. The default and minimum below work alike, with a fixed value of
                    // 0.
                    const int max = fromEntry                    ? entry.lightInSolidMax[ink]
                                    : row.light == Light::kFixed ? 70
                                                                 : -1;
                    const int def = fromEntry                    ? entry.lightInSolidDefault[ink]
                                    : row.light == Light::kFixed ? 0
                                                                 : -1;
                    const int min = fromEntry                    ? entry.lightInSolidMin[ink]
                                    : row.light == Light::kFixed ? 0
                                                                 : -1;
                    EXPECT_EQ(m.lightInSolidMax[ink], max) << what << " ink " << ink;
                    EXPECT_EQ(m.lightInSolidDefault[ink], def) << what << " ink " << ink;
                    EXPECT_EQ(m.lightInSolidMin[ink], min) << what << " ink " << ink;
                }
            }
        }
    }
}

// Literal values from a few media. The row test above compares with the same tables that the
// builder reads, so it would not notice a change in their data; this one does.
TEST(ContoneMediaBuilder, SampledMediaOfTheTables) {
    const auto m4880 = Contone(164);
    ASSERT_EQ(m4880.size(), 25u);
    const MEDIATYPE& plain = Find(m4880, 1);
    EXPECT_EQ(plain.name, "Plain Paper");
    EXPECT_EQ(plain.modeTables[0], (V{0, 2, 4}));
    EXPECT_TRUE(plain.modeTables[1].empty());
    EXPECT_EQ(plain.inkTypes, (V{58, 59}));
    // Media 1 of the same model has this table empty, so the pair shows that the values belong to
    // the media and not to the model.
    EXPECT_EQ(Find(m4880, 360).modeTables[1], (V{4, 6, 8}));
    EXPECT_EQ(Find(m4880, 360).inkTypes, (V{58}));

    const auto m4450 = Contone(168);
    ASSERT_EQ(m4450.size(), 10u);
    EXPECT_EQ(Find(m4450, 318).modeTables[0], (V{1}));
    EXPECT_EQ(Find(m4450, 318).modeTables[1], (V{4, 6, 7}));
    // These are models whose rows say that ink types are not copied; an empty list is the expected
    // result and not a missing record.
    for (const int model : {167, 168, 169, 170})
        for (const MEDIATYPE& m : Contone(model)) EXPECT_TRUE(m.inkTypes.empty()) << model << " " << m.id;

    const auto m146 = Contone(146);
    const MEDIATYPE& canvas = Find(m146, 372);
    EXPECT_TRUE(canvas.hasLightInSolid);
    // The 0 for the third ink is a value from the table entry. An ink that was not set would show
    // -1, as for model 150 below.
    EXPECT_EQ(canvas.lightInSolidMax, Ink4({70, 70, 0, 70}));
    EXPECT_EQ(canvas.lightInSolidDefault, Ink4({70, 40, 0, 30}));
    EXPECT_EQ(canvas.lightInSolidMin, Ink4({0, 0, 0, 0}));
    EXPECT_EQ(canvas.modeTables[4], (V{0, 1}));
    EXPECT_TRUE(canvas.modeTables[5].empty());

    const auto m150 = Contone(150);
    const MEDIATYPE& film = Find(m150, 511);
    // This model copies two inks, so the last two stay at -1 in all three arrays although the
    // media does have light-in-solid.
    EXPECT_EQ(film.lightInSolidMax, Ink4({70, 70, -1, -1}));
    EXPECT_EQ(film.lightInSolidDefault, Ink4({50, 30, -1, -1}));
    EXPECT_EQ(film.lightInSolidMin, Ink4({0, 0, -1, -1}));
    EXPECT_TRUE(film.modeTables[0].empty());
    EXPECT_EQ(film.modeTables[1], (V{0, 1}));
    EXPECT_EQ(film.inkTypes, (V{244}));

    const auto m3880 = Contone(191);
    ASSERT_EQ(m3880.size(), 16u);
    // Here the values do not depend on the media: every one gets 70 as maximum and 0 as default
    // and minimum.
    for (const MEDIATYPE& m : m3880) {
        EXPECT_TRUE(m.hasLightInSolid) << m.id;
        EXPECT_EQ(m.lightInSolidMax, Ink4({70, 70, 70, 70})) << m.id;
        EXPECT_EQ(m.lightInSolidDefault, Ink4({0, 0, 0, 0})) << m.id;
        EXPECT_EQ(m.lightInSolidMin, Ink4({0, 0, 0, 0})) << m.id;
    }
    EXPECT_EQ(Find(m3880, 318).modeTables[5], (V{1}));
    // The round brackets matter: V(7, 59) is seven elements of value 59, whereas V{7, 59} would be
    // two elements.
    EXPECT_EQ(Find(m3880, 318).inkTypes, V(7, 59));
}

// This model is in none of the table rows above. The contone builder gives it a fixed list of 17
// names and IDs, without mode tables, ink types or light-in-solid values.
TEST(ContoneMediaBuilder, Model135GetsItsFixedList) {
    const std::vector<std::pair<int, std::string>> expected = {
        {331, "Proofing Paper Semimatte"},
        {284, "Premium Luster Photo Paper"},
        {281, "Premium Glossy Photo Paper"},
        {275, "Premium Semi Gloss Photo Paper"},
        {325, "Premium Gloss Photo Paper (J Model)"},
        {329, "Premium Semigloss Photo Paper (J Model)"},
        {352, "Ultra Premium Glossy Photo Paper"},
        {1, "Plain Paper"},
        {318, "Photo Quality Ink Jet Paper"},
        {330, "Singleweight Matte Paper"},
        {314, "Velvet Fine Art Paper"},
        {350, "UltraSmooth Fine Art Paper"},
        {274, "Archival Matte Paper"},
        {306, "Enhanced Matte Paper"},
        {276, "Watercolor Paper - Radiant White"},
        {327, "Archival Matte Paper (J Model)"},
        {328, "Watercolor Paper-Radiant White (J Model)"},
    };
    const auto media = Contone(135);
    EXPECT_EQ(IDsAndNames(media), expected);
    for (const MEDIATYPE& m : media) {
        ExpectFresh(m, true, m.name);
        EXPECT_TRUE(m.inkTypes.empty());
    }
}

// Covers models with no contone media, among them 141, 142 and 160, which do get media from the
// other builder, and the IDs 0 and -1.
TEST(ContoneMediaBuilder, ModelsWithoutTableGetNoMedia) {
    for (const int model :
         {137, 138, 139, 3209, 3212, 3228, 3229, 3230, 3231, 131, 104, 141, 142, 160, 0, -1}) {
        PrinterType record = Record(model);
        // Puts one media in first, so an empty list afterwards shows that the builder clears the
        // record even when it has nothing to add.
        CVodraPrinter::SetMediaType(record, "left over", 5);
        Database()->SetMediaTypeEpsonK3_Contone(record);
        EXPECT_TRUE(record.mediaTypes.empty()) << model;
    }
}

TEST(ContoneMediaBuilder, Oem19AddsItsMediaToTheX900HalftoneTables) {
    for (const int model : {146, 147, 3201, 3204}) {
        const auto table = CreateMediaTable(K::kSPx900HT, kPlugins, model, "");
        const auto plain = Contone(model, 0);
        EXPECT_EQ(plain.size(), table->MediaList().size()) << model;
        // These OEM IDs choose something in other lists, but here they must leave the number of
        // media as it is under OEM 0.
        for (const int oem : {5, 11, 12, 21})
            EXPECT_EQ(Contone(model, oem).size(), plain.size()) << model << " " << oem;

        const auto media = Contone(model, 19);
        ASSERT_EQ(media.size(), plain.size() + 3) << model;
        // The three extra media mix two sources. Mode table 1 and the ink types come from the
        // first media of the table; the other mode tables and the light-in-solid numbers are still
        // those of the last one.
        const MEDIATYPE& last = plain.back();
        const EPSONVALIDPRINTMODESSTRUCT& first = *table->FindRecord(table->MediaList().front());
        const std::vector<std::pair<int, std::string>> extras = {
            {4096, "ZidEzeve 0.1 mm"}, {4097, "ZidEzeve 0.3 mm"}, {4104, "RavEdiz"}};
        for (std::size_t i = 0; i < 3; ++i) {
            const MEDIATYPE& m = media[plain.size() + i];
            EXPECT_EQ(m.id, extras[i].first) << model;
            EXPECT_EQ(m.name, extras[i].second) << model;
            // The flag is off, yet the numbers compared below are those of the last table media.
            // Code that reads them has to look at the flag first.
            EXPECT_FALSE(m.hasLightInSolid) << model;
            EXPECT_EQ(m.modeTables[1], first.groups[1]) << model;
            EXPECT_EQ(m.inkTypes, first.inks) << model;
            for (const std::size_t k : {0u, 2u, 3u, 4u, 5u})
                EXPECT_EQ(m.modeTables[k], last.modeTables[k]) << model;
            EXPECT_EQ(m.lightInSolidMax, last.lightInSolidMax) << model;
        }
    }
    // Other tables take no OEM media.
    EXPECT_EQ(Contone(144, 19).size(), Contone(144, 0).size());
    // Model 3207 also copies light-in-solid from its entries, as the four models above do, but it
    // uses another table and so gets no extra media.
    EXPECT_EQ(Contone(3207, 19).size(), Contone(3207, 0).size());
}

TEST(ContoneMediaBuilder, BothBuildersReplaceTheRecordsMedia) {
    const auto db = Database();
    // One model for each of three cases: a table that can take OEM media, the fixed list, and a
    // table without light-in-solid.
    for (const int model : {146, 135, 3222}) {
        PrinterType record = Record(model);
        CVodraPrinter::SetMediaType(record, "left over", 5);
        db->SetMediaTypeEpsonK3_Contone(record);
        // Taken after the first call, so the comparison after the second one shows whether
        // anything was appended. The fresh record compared last shows that the left-over entry is
        // gone too.
        const auto once = IDsAndNames({record.mediaTypes.begin(), record.mediaTypes.end()});
        db->SetMediaTypeEpsonK3_Contone(record);
        EXPECT_EQ(IDsAndNames({record.mediaTypes.begin(), record.mediaTypes.end()}), once) << model;
        EXPECT_EQ(once, IDsAndNames(Contone(model))) << model;
    }
    // Model 142 takes its media from a table and 160 from the fixed list, so both ways through
    // this builder are called twice.
    for (const int model : {142, 160}) {
        PrinterType record = Record(model);
        CVodraPrinter::SetMediaType(record, "left over", 5);
        db->SetMediaTypeEpsonK3(record);
        db->SetMediaTypeEpsonK3(record);
        EXPECT_EQ(IDsAndNames({record.mediaTypes.begin(), record.mediaTypes.end()}), IDsAndNames(K3(model)))
            << model;
    }
}

// A table with what the vendor tables always have left out: a media without name entry, one
// without print-mode record, and no media at all.
class HandMadeTable : public CEpsonMediaType2 {
public:
    HandMadeTable() : CEpsonMediaType2(kPlugins, 146, "") {}
    // Sets the list of media alone. An ID put here has no record until Record is called for it,
    // which is how a media without a record is made.
    void Set(const V& media) { m_mediaList = media; }
    // Looking up an ID that is not there creates an empty record, so the tests can fill members
    // straight away. Calling this just to check for a record would add one.
    EPSONVALIDPRINTMODESSTRUCT& Record(int id) { return m_records[id]; }
};

TEST(ContoneMediaBuilder, MediaWithoutNameOrRecordGetEmptyValues) {
    HandMadeTable table;
    // The first ID gets a record below but has no name; the second gets no record. The order
    // matters, because values left from the first would show up in the second.
    table.Set({777777, 778});
    table.Record(777777).groups[0] = {3};
    table.Record(777777).lightInSolidMax = {9, 9, 9, 9};
    const MediaCopyRow& x900ht = ContoneMediaRows()[2];
    // The row is picked by its position, so this stops the test if the rows are reordered and
    // another class stands at index 2.
    ASSERT_STREQ(x900ht.className, "CEpsonMediaSPx900HT");
    PrinterType record = Record(146);
    // One working media is passed through the whole run, so members that are not overwritten could
    // reach the next entry. The checks on the second media look for that.
    MEDIATYPE working;
    AppendTableMedia(x900ht, table, record, working);
    ASSERT_EQ(record.mediaTypes.size(), 2u);
    const MEDIATYPE& unnamed = record.mediaTypes.front();
    EXPECT_EQ(unnamed.id, 777777);
    EXPECT_EQ(unnamed.name, "");
    EXPECT_EQ(unnamed.modeTables[0], (V{3}));
    const MEDIATYPE& noRecord = record.mediaTypes.back();
    EXPECT_EQ(noRecord.id, 778);
    EXPECT_TRUE(noRecord.modeTables[0].empty()) << "nothing carries over from the media before";
    // The row asks for light-in-solid, so the flag is on even without a record. The values are
    // then 0 from an empty entry: neither the 9 of the media before nor the -1 of an unset one.
    EXPECT_TRUE(noRecord.hasLightInSolid);
    EXPECT_EQ(noRecord.lightInSolidMax, Ink4({0, 0, 0, 0}));
}

TEST(ContoneMediaBuilder, OemMediaNeedAFirstTableMediaAndAreLeftOutWithout) {
    HandMadeTable empty;
    PrinterType record = Record(146);
    MEDIATYPE working;
    // With no media in the table there is no first entry to take mode table 1 and the inks from,
    // so nothing may be added to the record.
    AppendZidEzeveMedia(empty, record, working);
    EXPECT_TRUE(record.mediaTypes.empty());

    HandMadeTable one;
    one.Set({372});
    // This group and the inks below are the two values that the extra media take from the first
    // table entry; the checks find them again in the first and the last of the three.
    one.Record(372).groups[1] = {0, 1};
    one.Record(372).inks = {242};
    AppendZidEzeveMedia(one, record, working);
    ASSERT_EQ(record.mediaTypes.size(), 3u);
    EXPECT_EQ(record.mediaTypes.front().modeTables[1], (V{0, 1}));
    EXPECT_EQ(record.mediaTypes.back().inkTypes, (V{242}));
}

// ---- the SureColor tables through the builder ----

class SureColorMediaBuilder : public ::testing::Test {
protected:
    // The stubs are reached through global functions, so their settings outlast a test. They are
    // reset before each test and again after it, so that other tests in the program do not see
    // them either.
    void SetUp() override {
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
    }
    void TearDown() override {
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
    }
    // Must be declared before the scoped loader, which is given a reference to it. Members are
    // destroyed in reverse order, so the registry outlives the loader that uses it.
    prntest::FakeBundleRegistry registry;
    prntest::ScopedBundleLoader scoped{registry};
};

// Fills the six members that the tests need and leaves the rest of the mode at its defaults. The
// arguments are mostly of the same type, so a swapped pair would compile without complaint.
epmcstub::Mode EpmcMode(int32_t index, int32_t id, int32_t type, int32_t resX, int32_t resY, int32_t pass) {
    epmcstub::Mode m;
    m.index = index;
    m.printModeID = id;
    m.mediaType = type;
    m.resX = resX;
    m.resY = resY;
    m.passCode = pass;
    return m;
}

// One vinyl media in two print modes from each library, under the plug-in folder given.
void InstallSureColorLibraries(prntest::FakeBundleRegistry& registry, const std::string& plugins = kPlugins) {
    htm2stub::PrintMode s30;
    s30.index = 400012;
    // What is set here comes back in the test for model 3210: 4000 as the media ID and 241 as an
    // entry of its mode tables.
    s30.values = {{301, {4000}}, {302, {720}}, {303, {1440}}, {304, {241}}};
    // The second mode is a copy with another index and with 244 in place of 241. Both share media
    // 4000, so they must end up as one media with two entries.
    htm2stub::PrintMode s30b = s30;
    s30b.index = 400015;
    s30b.values[304] = {244};
    htm2stub::Config htm2;
    htm2.printModes = {s30, s30b};
    htm2stub::Stub().SetDefaultConfig(htm2);
    // The path has to match the plug-in folder of the database exactly, since that folder is the
    // front part of the path under which the library is looked up.
    registry.Add(plugins + "HTM2/Mac/EPHR_KG00.plugin", htm2stub::Exports());
    registry.Add(plugins + "HTM2/Mac/EPMC.plugin", epmcstub::Exports());
    epmcstub::Config epmc;
    // The two modes share media type 4000 but differ in resolution and pass, so they give one
    // media with two qualities.
    epmc.modes = {EpmcMode(1, 3000, 4000, 720, 1440, 241), EpmcMode(2, 3001, 4000, 720, 720, 240)};
    epmcstub::Stub().SetConfig(epmc);
}

TEST_F(SureColorMediaBuilder, TablesFillFromTheLibrariesAndStayEmptyWithout) {
    // Runs while the registry is still empty and has to stay ahead of the installation. It shows
    // that a missing library gives an empty list, and the checks below that an earlier miss does
    // not prevent a later load.
    for (const int model : {3210, 3213, 3217}) EXPECT_TRUE(Contone(model).empty()) << model;

    InstallSureColorLibraries(registry);
    const auto m3210 = Contone(3210);
    ASSERT_EQ(m3210.size(), 1u);
    EXPECT_EQ(m3210[0].id, 4000);
    EXPECT_EQ(m3210[0].name, "Vinyl");
    // Both print modes of the one media, in the order in which they were installed. Tables 0 and 1
    // hold the same values.
    EXPECT_EQ(m3210[0].modeTables[0], (V{241, 244}));
    EXPECT_EQ(m3210[0].modeTables[1], (V{241, 244}));
    EXPECT_TRUE(m3210[0].modeTables[2].empty());
    EXPECT_TRUE(m3210[0].inkTypes.empty());

    struct Case {
        int model;
        V qualities;
        V inks;
    };
    // 720 x 1440 pass 241 and 720 x 720 pass 240: S50 indexes 3 and 0; S70 3 and 1.
    const Case cases[] = {{3213, {3, 0}, {245, 245}}, {3217, {3, 1}, {246, 246}}};
    for (const Case& c : cases) {
        const auto media = Contone(c.model);
        ASSERT_EQ(media.size(), 1u) << c.model;
        EXPECT_EQ(media[0].id, 300) << c.model;
        EXPECT_EQ(media[0].name, "Vinyl") << c.model;
        EXPECT_EQ(media[0].modeTables[0], c.qualities) << c.model;
        EXPECT_EQ(media[0].modeTables[1], c.qualities) << c.model;
        for (std::size_t k = 2; k < 16; ++k) EXPECT_TRUE(media[0].modeTables[k].empty()) << c.model;
        // The ink is listed once for each print mode, so two modes give the same ink twice.
        EXPECT_EQ(media[0].inkTypes, c.inks) << c.model;
        // Passes false because mode tables 0 and 1 are filled here; the heater, resolution and
        // light-in-solid members must still be untouched.
        ExpectFresh(media[0], false, std::to_string(c.model));
    }
    // The halftone models of the same printers get no media, library or not.
    EXPECT_TRUE(Contone(3209).empty());
    EXPECT_TRUE(Contone(3212).empty());
}

// The model table asks for media for the contone records only; the resin records have no table.
TEST_F(SureColorMediaBuilder, OnlyTheContoneSolventRecordsOfTheModelTableCarryMedia) {
    // A folder of its own: the loaded libraries stay cached by path for the process's life.
    const std::string plugins = "/fake/db/table/PlugIns/";
    // Has to come before the database is made, because the model table is read right after
    // construction with no builder call in between.
    InstallSureColorLibraries(registry, plugins);
    CVodraPrinter::StartParameter start;
    start.pluginFolder = plugins;
    const auto db = std::make_unique<CVodraPrinter>(start);
    for (const int model : {3210, 3213, 3217}) {
        // at() throws for a model that is not in the table, so a missing record fails the test and
        // is not taken for one without media.
        const PrinterType& r = db->models.at(model);
        ASSERT_EQ(r.mediaTypes.size(), 1u) << model;
        EXPECT_EQ(r.mediaTypes.front().name, "Vinyl") << model;
    }
    for (const int model : {3230, 3231, 3209, 3212, 3228, 3229})
        EXPECT_TRUE(db->models.at(model).mediaTypes.empty()) << model;
}

}  // namespace
