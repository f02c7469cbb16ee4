// The K3 halftone, K3 contone, x880 RGB, Stylus Pro 3800/3880 and x700 records: the names each OEM
// ID gives, what each family offers, what the derived sister models inherit, and a sample of the
// export. Expected values are read off the model descriptions, not off the builders.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "printerdb/export/prn_info_xml.h"
#include "printerdb/models/model_builder.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"
#include "support/fake_ticket_host.h"

namespace {

using Ints = std::vector<int>;
using IntList = std::list<int>;
using Strings = std::vector<std::string>;

using modeltest::Start;

// The list the OEM comparison runs over. Its tests look each ID up with at(), which throws for a
// missing model, so an ID belongs here only if the database holds it under each OEM ID tried
// there.
const int kFamilyIDs[] = {162, 163, 160, 161, 180, 181, 182, 141, 142, 143, 168, 137,
                          164, 169, 138, 165, 170, 139, 166, 184, 185, 186, 189, 135,
                          191, 136, 192, 183, 193, 194, 195, 196, 197, 198, 199};

// One row is one model under one OEM ID, so a model has a row for each OEM ID whose name is to be
// pinned down. prnType goes with the model and not with the OEM: ID 160 has 4 under both OEM 0 and
// OEM 7.
struct Named {
    int oem;
    int id;
    const char* name;
    const char* shortName;
    // Changes together with the name: in the table it is 17 where the OEM 7 form of the name is
    // used and 6 in all other rows, including those under OEM 7 that keep the plain name.
    int manufacturerID;
    int prnType;
};

// clang-format off
const Named kNames[] = {
    // OEM 0: the plain names
    {0, 160, "EPSON Stylus Pro 9400 (PX-9500S)", "SP9400", 6, 4},
    {0, 161, "EPSON Stylus Pro 9800 (PX-9500)", "SP9800", 6, 4},
    {0, 162, "EPSON Stylus Pro 7400 (PX-7500S)", "SP7400", 6, 3},
    {0, 163, "EPSON Stylus Pro 7800 (PX-7500)", "SP7800", 6, 3},
    {0, 180, "EPSON Stylus Pro 4450 (PX-6250S) HT", "SP4450HT", 6, 2},
    {0, 181, "EPSON Stylus Pro 7450 (PX-7550S) HT", "SP7450HT", 6, 3},
    {0, 182, "EPSON Stylus Pro 9450 (PX-9550S) HT", "SP9450HT", 6, 4},
    {0, 141, "EPSON Stylus Pro 4880 (PX-6550) HT", "SP4880HT", 6, 2},
    {0, 142, "EPSON Stylus Pro 7880 (PX-7550) HT", "SP7880HT", 6, 3},
    {0, 143, "EPSON Stylus Pro 9880 (PX-9550) HT", "SP9880HT", 6, 4},
    {0, 138, "EPSON Stylus Pro 7800 (PX-7500) CT", "SP7800CT", 6, 3},
    {0, 139, "EPSON Stylus Pro 9800 (PX-9500) CT", "SP9800CT", 6, 4},
    {0, 164, "EPSON Stylus Pro 4880 (PX-6550) CT", "SP4880CT", 6, 2},
    {0, 165, "EPSON Stylus Pro 7880 (PX-7550) CT", "SP7880CT", 6, 3},
    {0, 166, "EPSON Stylus Pro 9880 (PX-9550) CT", "SP9880CT", 6, 4},
    {0, 168, "EPSON Stylus Pro 4450 (PX-6250S) CT", "SP4450CT", 6, 2},
    {0, 169, "EPSON Stylus Pro 7450 (PX-7550S) CT", "SP7450CT", 6, 3},
    {0, 170, "EPSON Stylus Pro 9450 (PX-9550S) CT", "SP9450CT", 6, 4},
    {0, 184, "EPSON Stylus Pro 4880 (PX-6550) RGB", "SP4880RGB", 6, 2},
    {0, 185, "EPSON Stylus Pro 7880 (PX-7550) RGB", "SP7880RGB", 6, 3},
    {0, 186, "EPSON Stylus Pro 9880 (PX-9550) RGB", "SP9880RGB", 6, 4},
    {0, 189, "EPSON Stylus Pro 11880 (PX-20000) RGB", "SP11880RGB", 6, 4},
    {0, 135, "EPSON Stylus Pro 3800 (PX-5800) HT", "SP3800HT", 6, 2},
    {0, 191, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) HT", "SP3880HT", 6, 2},
    {0, 136, "EPSON Stylus Pro 3800 (PX-5800) CT", "SP3800CT", 6, 2},
    {0, 192, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) CT", "SP3880CT", 6, 2},
    {0, 183, "EPSON Stylus Pro 3800 (PX-5800) RGB", "SP3800RGB", 6, 2},
    {0, 193, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) RGB", "SP3880RGB", 6, 2},
    {0, 194, "EPSON Stylus Pro 7700/7710 (PX-F8000) CT", "SP7700CT", 6, 3},
    {0, 195, "EPSON Stylus Pro 9700/9710 (PX-F10000) CT", "SP9700CT", 6, 4},
    {0, 196, "EPSON Stylus Pro 7700/7710 (PX-F8000) RGB", "SP7700RGB", 6, 3},
    {0, 197, "EPSON Stylus Pro 9700/9710 (PX-F10000) RGB", "SP9700RGB", 6, 4},
    {0, 198, "EPSON Stylus Pro 7700/7710 (PX-F8000) HT", "SP7700HT", 6, 3},
    {0, 199, "EPSON Stylus Pro 9700/9710 (PX-F10000) HT", "SP9700HT", 6, 4},
    // OEM 7: the Xerox forms where a model has one
    {7, 160, "Xerox 9400", "Xerox9400", 17, 4},
    {7, 161, "Xerox 9800", "Xerox9800", 17, 4},
    {7, 162, "Xerox 7400", "Xerox7400", 17, 3},
    {7, 163, "Xerox 7800", "Xerox7800", 17, 3},
    {7, 180, "EPSON Stylus Pro 4450 (PX-6250S) HT", "SP4450HT", 6, 2},
    {7, 181, "Xerox 7450 HT", "Xerox7450HT", 17, 3},
    {7, 182, "Xerox 9450 HT", "Xerox9450HT", 17, 4},
    {7, 141, "EPSON Stylus Pro 4880 (PX-6550) HT", "SP4880HT", 6, 2},
    {7, 142, "Xerox 7880 HT", "Xerox7880HT", 17, 3},
    {7, 143, "Xerox 9880 HT", "Xerox9880HT", 17, 4},
    {7, 164, "EPSON Stylus Pro 4880 (PX-6550) CT", "SP4880CT", 6, 2},
    {7, 165, "Xerox 7880 CT", "Xerox7880CT", 17, 3},
    {7, 166, "Xerox 9880 CT", "Xerox9880CT", 17, 4},
    {7, 138, "EPSON Stylus Pro 7800 (PX-7500) CT", "SP7800CT", 6, 3},
    {7, 168, "EPSON Stylus Pro 4450 (PX-6250S) CT", "SP4450CT", 6, 2},
    {7, 169, "Xerox 7450 CT", "Xerox7450CT", 17, 3},
    {7, 170, "Xerox 9450 CT", "Xerox9450CT", 17, 4},
    {7, 184, "EPSON Stylus Pro 4880 (PX-6550) RGB", "SP4880RGB", 6, 2},
    {7, 185, "Xerox 7880 RGB", "Xerox7880RGB", 17, 3},
    {7, 186, "Xerox 9880 RGB", "Xerox9880RGB", 17, 4},
    {7, 189, "Xerox 11880 RGB", "Xerox11880RGB", 17, 4},
    {7, 135, "EPSON Stylus Pro 3800 (PX-5800) HT", "SP3800HT", 6, 2},
    {7, 193, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) RGB", "SP3880RGB", 6, 2},
    {7, 194, "Xerox 7700 CT", "Xerox7700CT", 17, 3},
    {7, 195, "Xerox 9700 CT", "Xerox9700CT", 17, 4},
    {7, 196, "Xerox 7700 RGB", "Xerox7700RGB", 17, 3},
    {7, 197, "Xerox 9700 RGB", "Xerox9700RGB", 17, 4},
    {7, 198, "Xerox 7700 HT", "Xerox7700HT", 17, 3},
    {7, 199, "Xerox 9700 HT", "Xerox9700HT", 17, 4},
    // OEM 5: the "Contone" names, with the "CT" short names
    {5, 138, "EPSON Stylus Pro 7800 (PX-7500) Contone", "SP7800CT", 6, 3},
    {5, 139, "EPSON Stylus Pro 9800 (PX-9500) Contone", "SP9800CT", 6, 4},
    {5, 164, "EPSON Stylus Pro 4880 (PX-6550) Contone", "SP4880CT", 6, 2},
    {5, 165, "EPSON Stylus Pro 7880 (PX-7550) Contone", "SP7880CT", 6, 3},
    {5, 166, "EPSON Stylus Pro 9880 (PX-9550) Contone", "SP9880CT", 6, 4},
    {5, 168, "EPSON Stylus Pro 4450 (PX-6250S) Contone", "SP4450CT", 6, 2},
    {5, 169, "EPSON Stylus Pro 7450 (PX-7550S) Contone", "SP7450CT", 6, 3},
    {5, 170, "EPSON Stylus Pro 9450 (PX-9550S) Contone", "SP9450CT", 6, 4},
    {5, 136, "EPSON Stylus Pro 3800 (PX-5800) Contone", "SP3800CT", 6, 2},
    {5, 192, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) CT", "SP3880CT", 6, 2},
    {5, 142, "EPSON Stylus Pro 7880 (PX-7550) HT", "SP7880HT", 6, 3},
    {5, 185, "EPSON Stylus Pro 7880 (PX-7550) RGB", "SP7880RGB", 6, 3},
    {5, 194, "EPSON Stylus Pro 7700/7710 (PX-F8000) CT", "SP7700CT", 6, 3},
    // OEM 12: the shorter names of the 7880 and 9880
    {12, 142, "EPSON Stylus Pro 7880 HT", "SP7880HT", 6, 3},
    {12, 143, "EPSON Stylus Pro 9880 HT", "SP9880HT", 6, 4},
    {12, 141, "EPSON Stylus Pro 4880 (PX-6550) HT", "SP4880HT", 6, 2},
    {12, 165, "EPSON Stylus Pro 7880", "SP7880CT", 6, 3},
    {12, 166, "EPSON Stylus Pro 9880", "SP9880CT", 6, 4},
    {12, 169, "EPSON Stylus Pro 7450 (PX-7550S) CT", "SP7450CT", 6, 3},
    {12, 185, "EPSON Stylus Pro 7880 RGB", "SP7880RGB", 6, 3},
    {12, 186, "EPSON Stylus Pro 9880 RGB", "SP9880RGB", 6, 4},
    {12, 184, "EPSON Stylus Pro 4880 (PX-6550) RGB", "SP4880RGB", 6, 2},
    {12, 189, "EPSON Stylus Pro 11880 (PX-20000) RGB", "SP11880RGB", 6, 4},
    {12, 198, "EPSON Stylus Pro 7700/7710 (PX-F8000) HT", "SP7700HT", 6, 3},
    // OEM 21: the 3880 proofing and photo names
    {21, 192, "EPSON Stylus Pro 3880 Proofing", "SP3880CT", 6, 2},
    {21, 193, "EPSON Stylus Pro 3880 Photo", "SP3880RGB", 6, 2},
    {21, 136, "EPSON Stylus Pro 3800 (PX-5800) CT", "SP3800CT", 6, 2},
    {21, 183, "EPSON Stylus Pro 3800 (PX-5800) RGB", "SP3800RGB", 6, 2},
    {21, 165, "EPSON Stylus Pro 7880 (PX-7550) CT", "SP7880CT", 6, 3},
};
// clang-format on

TEST(K3FamilyModels, NamesUnderEachOem) {
    // One database for each OEM ID, built when its first row comes up and shared by the later
    // rows, so rows may stand in any order without building a database for each.
    std::map<int, std::unique_ptr<CVodraPrinter>> dbs;
    for (const Named& m : kNames) {
        SCOPED_TRACE(std::to_string(m.id) + " OEM " + std::to_string(m.oem));
        // A reference to the slot in the map, which is a null pointer for a new OEM ID. Through it
        // the next line fills the map itself; with a copy the database would not be kept.
        auto& db = dbs[m.oem];
        if (!db) db = std::make_unique<CVodraPrinter>(Start(m.oem));
        const PrinterType& r = db->models.at(m.id);
        // The key in the map and the ID inside the record are stored separately, so their
        // agreement is checked too.
        EXPECT_EQ(r.prnID, m.id);
        modeltest::ExpectIdentity(r, m.name, m.shortName, m.manufacturerID, m.prnType);
    }
}

// Everything but identity, papers and media, as one comparable text.
std::string Offer(const PrinterType& r) {
    // Two records with equal text offer the same things in the same order. Names, manufacturer and
    // prnType are left out because the OEM ID changes some of them or the sister models differ in
    // them; media have their own helper, MediaIDs.
    std::ostringstream s;
    for (const ResolutionType& res : r.resolutions) {
        s << "res " << res.x << "x" << res.y << " q";
        for (int q : res.qualityIndices) s << " " << q;
        s << "\n";
    }
    s << "default " << r.defaultResX << "x" << r.defaultResY << "\n";
    for (const QualityType& q : r.qualities) s << "quality " << q.name << " " << q.value << "\n";
    for (const ColorType& c : r.colorModes) {
        s << "colour " << c.name << " " << c.value << " " << c.linMode << " i";
        for (int i : c.validInks) s << " " << i;
        // The inks are listed one by one, but of the halftone modes only the number goes into the
        // text. Dot sizes, heaters, GUI items and spot inks below are likewise compared by number.
        s << " h" << c.validHalftoneModes.size() << "\n";
    }
    for (int ink : r.inkIDs) s << "ink " << ink << "\n";
    for (const _HALFTONE& h : r.halftones)
        s << "halftone " << h.name << " " << h.value << " " << h.version << "\n";
    s << "default halftone " << r.defaultHalftone << "\n";
    for (const OptionListType& o : r.options) {
        s << "option " << o.id << " " << o.name << " " << o.defaultValue << ":";
        for (const OptionValueType& v : o.values)
            s << " " << v.index << "/" << v.name << "/" << v.value1 << "/" << v.value2 << "/" << v.factor
              << "/" << v.step;
        s << "\n";
    }
    // The three flags are written without spaces, in the order ink limit, linearization, TIL: an
    // RGB model such as 184 gives "skip 111", a contone model such as 164 "skip 000".
    s << "skip " << r.skipInkLimit << r.skipLinearization << r.skipTIL << " modes " << r.exportMediaModes
      << " dots " << r.dotSizes.size() << " heaters " << r.heaters.size() << " gui "
      << r.customGuiItems.size() << " port " << r.portType[0] << " " << r.portType[1] << " noise "
      << r.processNoise << " spots " << r.spotColorInks.size() << "\n";
    return s.str();
}

// Keeps the order of the record, so comparing the result also checks the order of the options and
// would show a duplicate.
Ints OptionIDs(const PrinterType& r) {
    Ints ids;
    for (const OptionListType& o : r.options) ids.push_back(o.id);
    return ids;
}

Strings ModeNames(const PrinterType& r) {
    Strings names;
    for (const ColorType& c : r.colorModes) names.push_back(c.name);
    return names;
}

// Pairs of x and y in record order; the tests rely on that order, not just on which resolutions
// are present.
std::vector<std::pair<int, int>> Resolutions(const PrinterType& r) {
    std::vector<std::pair<int, int>> out;
    for (const ResolutionType& res : r.resolutions) out.emplace_back(res.x, res.y);
    return out;
}

// Record order matters here as well: several tests look at the first or last ID to tell which
// media list a model was given.
Ints MediaIDs(const PrinterType& r) {
    Ints ids;
    for (const MEDIATYPE& m : r.mediaTypes) ids.push_back(m.id);
    return ids;
}

TEST(K3FamilyModels, OnlyTheNamesDependOnTheOemAndNoneOnTheAlternativeNames) {
    // OEM 0 serves as the yardstick for the other OEM IDs.
    const CVodraPrinter reference(Start(0));
    for (int oem : {2, 5, 7, 9, 11, 12, 19, 21}) {
        const CVodraPrinter db(Start(oem));
        for (int id : kFamilyIDs) {
            if (id == 137) continue;  // the inline block's record
            // Media are not compared in this loop because they may depend on the OEM ID: the list
            // of model 162 ends with 4100 under OEM 0 but with 29 under OEM 5.
            EXPECT_EQ(Offer(db.models.at(id)), Offer(reference.models.at(id))) << id << " OEM " << oem;
        }
    }
    for (int oem : {0, 7, 12}) {
        // Both databases have the same OEM ID and differ only in the alternative names, so here
        // the printer names and media must agree too, and 137 needs no exception.
        const CVodraPrinter plain(Start(oem)), alt(Start(oem, true));
        for (int id : kFamilyIDs) {
            EXPECT_EQ(alt.models.at(id).prnName, plain.models.at(id).prnName) << id;
            EXPECT_EQ(Offer(alt.models.at(id)), Offer(plain.models.at(id))) << id;
            EXPECT_EQ(MediaIDs(alt.models.at(id)), MediaIDs(plain.models.at(id))) << id;
        }
    }
}

TEST(K3FamilyModels, K3HalftoneModels) {
    const CVodraPrinter db(Start(0));
    // The order is part of the expectation: from the finest resolution down.
    const std::vector<std::pair<int, int>> six{{1440, 1440}, {1440, 720}, {720, 720},
                                               {720, 360},   {360, 720},  {360, 360}};
    // The same six with 2880x1440 put in front, for the models that have light inks.
    std::vector<std::pair<int, int>> seven{{2880, 1440}};
    seven.insert(seven.end(), six.begin(), six.end());
    for (int id : {160, 162, 180, 181, 182}) {
        SCOPED_TRACE(id);
        const PrinterType& r = db.models.at(id);
        EXPECT_EQ(Resolutions(r), six);
        EXPECT_EQ(ModeNames(r), (Strings{"CMYK"}));
        EXPECT_EQ(r.colorModes.front().validInks, (Ints{66, 67}));
        EXPECT_EQ(r.inkIDs, (IntList{66, 67}));
        EXPECT_EQ(r.defaultHalftone, 4);
    }
    // The members with two colour modes. IDs below 160 (141, 142, 143) differ from 161 and 163 in
    // their inks, in the value of the first mode (18 against 7) and in the default halftone (3
    // against 4).
    for (int id : {161, 163, 141, 142, 143}) {
        SCOPED_TRACE(id);
        const PrinterType& r = db.models.at(id);
        EXPECT_EQ(Resolutions(r), seven);
        const bool x880 = id < 160;
        // Both colour modes and the record's own ink list have to name the same inks, so one
        // expectation serves all three checks.
        const Ints inks = x880 ? Ints{58, 59} : Ints{49, 81};
        ASSERT_EQ(r.colorModes.size(), 2u);
        EXPECT_EQ(r.colorModes.front().name, "CMYKcmkk");
        EXPECT_EQ(r.colorModes.front().value, x880 ? 18 : 7);
        EXPECT_EQ(r.colorModes.front().linMode, x880 ? 18 : 7);
        EXPECT_EQ(r.colorModes.back().value, 4);
        for (const ColorType& c : r.colorModes) EXPECT_EQ(c.validInks, inks);
        EXPECT_EQ(r.inkIDs, IntList(inks.begin(), inks.end()));
        EXPECT_EQ(r.defaultHalftone, x880 ? 3 : 4);
    }
    // One member stands for the family in the details that follow.
    const PrinterType& r = db.models.at(163);
    std::vector<Ints> qualityLists;
    for (const ResolutionType& res : r.resolutions) qualityLists.push_back(res.qualityIndices);
    // Each list has two places, as there are two qualities, and unused places hold -1. The entries
    // are positions and not quality values, which are 1 and 2 here. Only the third resolution,
    // 1440x720, offers both qualities, and it is also the default.
    EXPECT_EQ(qualityLists,
              (std::vector<Ints>{{0, -1}, {0, -1}, {0, 1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}}));
    EXPECT_EQ(r.defaultResX, 1440);
    EXPECT_EQ(r.defaultResY, 720);
    ASSERT_EQ(r.qualities.size(), 2u);
    EXPECT_EQ(r.qualities.front().value, 1);
    EXPECT_EQ(r.qualities.back().name, "Super");
    EXPECT_EQ(r.qualities.back().value, 2);
    ASSERT_EQ(r.halftones.size(), 3u);
    for (const _HALFTONE& h : r.halftones) EXPECT_EQ(h.version, 100);
    EXPECT_EQ(r.halftones.back().name, "Screening");
    EXPECT_EQ(OptionIDs(r), (Ints{9, 10, 3, 5, 1, 15, 11, 59}));
    EXPECT_FALSE(r.exportMediaModes);
    EXPECT_FALSE(r.skipInkLimit || r.skipLinearization || r.skipTIL);
    // The media: the 7880 table then "RavEdiz" 4098; the 7400 the fixed list with both RavEdiz.
    EXPECT_EQ(MediaIDs(db.models.at(142)).back(), 4098);
    // Kept in a variable because the range below needs two iterators into the same vector. The
    // size check before it makes end() - 2 valid.
    const Ints m162 = MediaIDs(db.models.at(162));
    ASSERT_GE(m162.size(), 2u);
    EXPECT_EQ(Ints(m162.end() - 2, m162.end()), (Ints{4099, 4100}));
    EXPECT_EQ(MediaIDs(db.models.at(163)).back(), 4099);
    // Under OEM 5 the same model ends with another ID, so the two entries checked above are not
    // added there.
    EXPECT_EQ(MediaIDs(CVodraPrinter(Start(5)).models.at(162)).back(), 29);
}

TEST(K3FamilyModels, K3ContoneModels) {
    const CVodraPrinter db(Start(0));
    // Each group pairs the model IDs with the inks they share; apart from the inks, all three
    // groups must meet the same expectations.
    const std::pair<Ints, Ints> groups[] = {
        {{164, 165, 166}, {58, 59}}, {{138, 139}, {55}}, {{168, 169, 170}, {65}}};
    for (const auto& [ids, inks] : groups) {
        for (int id : ids) {
            SCOPED_TRACE(id);
            const PrinterType& r = db.models.at(id);
            EXPECT_TRUE(r.exportMediaModes);
            ASSERT_EQ(r.resolutions.size(), 2u);
            // Eight places for eight qualities, filled up with -1. The entries count from 0 while
            // the quality values run from 1, so position 0 is the quality with value 1 and
            // position 7 the one with value 8. Position 3 is offered by both resolutions.
            EXPECT_EQ(r.resolutions.front().qualityIndices, (Ints{0, 1, 3, -1, -1, -1, -1, -1}));
            EXPECT_EQ(r.resolutions.back().qualityIndices, (Ints{3, 5, 6, 7, -1, -1, -1, -1}));
            EXPECT_EQ(r.defaultResX, 720);
            EXPECT_EQ(r.defaultResY, 720);
            ASSERT_EQ(r.qualities.size(), 8u);
            EXPECT_EQ(r.qualities.front().name, "360 x 720 dpi/Normal");
            EXPECT_EQ(r.qualities.front().value, 1);
            EXPECT_EQ(r.qualities.back().value, 8);
            EXPECT_EQ(ModeNames(r), (Strings{"CMYK"}));
            EXPECT_EQ(r.colorModes.front().validInks, inks);
            EXPECT_EQ(r.inkIDs, IntList(inks.begin(), inks.end()));
            ASSERT_EQ(r.halftones.size(), 1u);
            EXPECT_EQ(r.halftones.front().name, "Printer Halftone");
            EXPECT_EQ(r.halftones.front().value, 7);
            // The version tells this record from those of the other families: the halftone models
            // and the RGB models 184 to 189 have 100.
            EXPECT_EQ(r.halftones.front().version, 200);
            EXPECT_EQ(r.defaultHalftone, 7);
            EXPECT_EQ(OptionIDs(r), (Ints{1, 15, 3, 19, 59}));
            // The third option is the one with ID 3, as the order checked just above shows.
            // Changing that order means changing this offset as well.
            EXPECT_EQ(std::next(r.options.begin(), 2)->values.size(), 3u);  // with the horizontal line
            // The last option, ID 59, is offered without a list of values.
            EXPECT_TRUE(r.options.back().values.empty());
            EXPECT_FALSE(r.skipInkLimit || r.skipLinearization || r.skipTIL);
        }
    }
    // The 4800/7800/9800 have no media table; the others do.
    for (int id : {138, 139}) EXPECT_TRUE(db.models.at(id).mediaTypes.empty()) << id;
    for (int id : {164, 165, 166, 168, 169, 170}) EXPECT_FALSE(db.models.at(id).mediaTypes.empty()) << id;
}

TEST(K3FamilyModels, FamilyBuildersStoreOnlyTheirOwnModels) {
    CVodraPrinter db(Start(0));
    // Model 167 exists but does not belong to this builder, so its text is taken beforehand to
    // show that the call leaves it as it was. The name is added because Offer leaves it out.
    const std::string before167 = Offer(db.models.at(167)) + db.models.at(167).prnName;
    const size_t count = db.models.size();
    // The builder works on db itself, so whatever it stores can be seen in db.models.
    ModelBuilder b(db);
    // IDs the builder does not know: 140 is not in the database and must not appear, while 167 is
    // there and must not be replaced.
    for (int id : {140, 167, 0, 3228}) BuildK3ContoneModel(b, id);
    // 164 belongs to the contone family. An ID of another family is passed on purpose here and in
    // the next loop.
    for (int id : {187, 164, 190}) BuildX880RgbModel(b, id);
    for (int id : {131, 164, 184}) BuildK3HalftoneModel(b, id);
    // An unchanged count shows that nothing was added, but not that nothing was overwritten; the
    // checks after it cover that for 167, 164 and 184.
    EXPECT_EQ(db.models.size(), count);
    EXPECT_EQ(db.models.count(140), 0u);
    EXPECT_EQ(Offer(db.models.at(167)) + db.models.at(167).prnName, before167);
    // Still the contone version. The RGB and the halftone builder, both called with 164 above,
    // give 100 to their own models.
    EXPECT_EQ(db.models.at(164).halftones.front().version, 200);
    // The halftone models leave skipTIL off, so a record replaced by that builder would show here.
    EXPECT_EQ(db.models.at(184).skipTIL, true);
    // The family's own 4800 CT, which the inline block replaces in the table.
    BuildK3ContoneModel(b, 137);
    const PrinterType& r = db.models.at(137);
    EXPECT_EQ(r.prnName, "EPSON Stylus Pro 4800 (PX-6500) CT");
    EXPECT_EQ(r.colorModes.front().validInks, (Ints{55}));
    EXPECT_EQ(r.halftones.front().version, 200);
    EXPECT_EQ(r.qualities.size(), 8u);
    EXPECT_EQ(OptionIDs(r), (Ints{1, 15, 3, 19, 59}));
    // A newly built database gives version 100 for the same ID, against the 200 the builder has
    // just stored. The database's own construction therefore ends with the other record, and this
    // line has to start from a new one, since db now holds the builder's.
    EXPECT_EQ(CVodraPrinter(Start(0)).models.at(137).halftones.front().version, 100);
}

TEST(K3FamilyModels, X880RgbModels) {
    const CVodraPrinter db(Start(0));
    for (int id : {184, 185, 186, 189}) {
        SCOPED_TRACE(id);
        const PrinterType& r = db.models.at(id);
        // 189 has one ink where the other three have two.
        const Ints inks = id == 189 ? Ints{58} : Ints{58, 59};
        ASSERT_EQ(r.colorModes.size(), 1u);
        EXPECT_EQ(r.colorModes.front().name, "RGB");
        EXPECT_EQ(r.colorModes.front().value, 37);
        EXPECT_EQ(r.colorModes.front().linMode, 37);
        EXPECT_EQ(r.colorModes.front().validInks, inks);
        EXPECT_EQ(r.inkIDs, IntList(inks.begin(), inks.end()));
        ASSERT_EQ(r.resolutions.size(), 2u);
        // Nine places here, one for each quality, again filled up with -1. Position 4 is offered
        // by both resolutions.
        EXPECT_EQ(r.resolutions.front().qualityIndices, (Ints{0, 1, 2, 4, -1, -1, -1, -1, -1}));
        EXPECT_EQ(r.resolutions.back().qualityIndices, (Ints{4, 6, 7, 8, -1, -1, -1, -1, -1}));
        ASSERT_EQ(r.qualities.size(), 9u);
        int index = 0;
        // The values start at 0, so they equal the positions used in the lists above. In the
        // contone family they start at 1, so the two numberings must not be mixed.
        for (const QualityType& q : r.qualities) EXPECT_EQ(q.value, index++);
        EXPECT_EQ(r.qualities.front().name, "360 x 360 dpi/Normal");
        EXPECT_EQ(r.halftones.front().version, 100);
        EXPECT_EQ(r.defaultHalftone, 7);
        EXPECT_EQ(OptionIDs(r), (Ints{1, 15, 3, 19, 59}));
        // All three steps are skipped together for these RGB models; the contone models skip none
        // of them.
        EXPECT_TRUE(r.skipInkLimit && r.skipLinearization && r.skipTIL);
        EXPECT_TRUE(r.exportMediaModes);
        EXPECT_FALSE(r.mediaTypes.empty());
    }
}

TEST(K3FamilyModels, Pro3800And3880Models) {
    const CVodraPrinter db(Start(0));
    const PrinterType& r135 = db.models.at(135);
    const PrinterType& r191 = db.models.at(191);
    const std::vector<std::pair<int, int>> six{{2880, 1440}, {1440, 1440}, {1440, 720},
                                               {720, 720},   {720, 360},   {360, 360}};
    // 135 has 2880x2880 in addition to the six resolutions of 191.
    std::vector<std::pair<int, int>> seven{{2880, 2880}};
    seven.insert(seven.end(), six.begin(), six.end());
    EXPECT_EQ(Resolutions(r135), seven);
    EXPECT_EQ(Resolutions(r191), six);
    EXPECT_FALSE(r135.exportMediaModes);
    EXPECT_TRUE(r191.exportMediaModes);
    for (const PrinterType* r : {&r135, &r191}) {
        SCOPED_TRACE(r->prnID);
        // A single quality, so each resolution lists just position 0. That quality has the value
        // 1.
        for (const ResolutionType& res : r->resolutions) EXPECT_EQ(res.qualityIndices, (Ints{0}));
        EXPECT_EQ(r->defaultResX, 1440);
        EXPECT_EQ(r->defaultResY, 720);
        ASSERT_EQ(r->qualities.size(), 1u);
        EXPECT_EQ(r->qualities.front().value, 1);
        EXPECT_EQ(ModeNames(*r), (Strings{"CMYKcmkk", "CMYK"}));
        EXPECT_EQ(r->colorModes.front().value, 18);
        // Apart from resolutions and media mode export, checked above, the inks are what separates
        // the two in this loop.
        const Ints inks = r->prnID == 135 ? Ints{49, 81} : Ints{58, 59};
        for (const ColorType& c : r->colorModes) EXPECT_EQ(c.validInks, inks);
        EXPECT_EQ(r->inkIDs, IntList(inks.begin(), inks.end()));
        ASSERT_EQ(r->halftones.size(), 2u);
        EXPECT_EQ(r->halftones.front().value, 3);
        EXPECT_EQ(r->halftones.back().value, 6);
        EXPECT_EQ(r->defaultHalftone, 3);
        EXPECT_EQ(OptionIDs(*r), (Ints{1, 15, 19, 11, 59}));
    }
    // The 3800 HT has the fixed media list, the 3880 HT its table.
    EXPECT_EQ(MediaIDs(r135).size(), 17u);
    // 331 as the first of 17 entries identifies the fixed list; for 191 it is enough that its
    // table is not empty.
    EXPECT_EQ(MediaIDs(r135).front(), 331);
    EXPECT_FALSE(r191.mediaTypes.empty());

    const PrinterType& r136 = db.models.at(136);
    const PrinterType& r192 = db.models.at(192);
    const PrinterType& r183 = db.models.at(183);
    const PrinterType& r193 = db.models.at(193);
    // The two contone and the two RGB models share their resolutions, quality lists and default
    // halftone. What sets them apart is checked one by one after the loop.
    for (const PrinterType* r : {&r136, &r192, &r183, &r193}) {
        SCOPED_TRACE(r->prnID);
        ASSERT_EQ(r->resolutions.size(), 2u);
        // Three positions at most are used out of nine, the rest is -1. In contrast to 184 to 189,
        // no position is offered by both resolutions.
        EXPECT_EQ(r->resolutions.front().qualityIndices, (Ints{0, 2, -1, -1, -1, -1, -1, -1, -1}));
        EXPECT_EQ(r->resolutions.back().qualityIndices, (Ints{4, 6, 8, -1, -1, -1, -1, -1, -1}));
        EXPECT_EQ(r->qualities.size(), 9u);
        EXPECT_TRUE(r->exportMediaModes);
        EXPECT_EQ(r->halftones.size(), 1u);
        EXPECT_EQ(r->defaultHalftone, 7);
        EXPECT_FALSE(r->mediaTypes.empty());
    }
    EXPECT_EQ(r136.colorModes.front().validInks, (Ints{55}));
    EXPECT_EQ(ModeNames(r183), (Strings{"RGB"}));
    EXPECT_EQ(r183.colorModes.front().validInks, (Ints{55}));
    EXPECT_EQ(r193.colorModes.front().validInks, (Ints{58, 59}));
    EXPECT_EQ(r193.inkIDs, (IntList{58, 59}));
    EXPECT_EQ(r136.halftones.front().version, 200);
    EXPECT_EQ(r183.halftones.front().version, 200);
    // Of the four, only 193 has version 300, and only its option list ends with the extra ID 66.
    EXPECT_EQ(r193.halftones.front().version, 300);
    EXPECT_EQ(OptionIDs(r136), (Ints{1, 15, 19, 59}));
    EXPECT_EQ(OptionIDs(r183), (Ints{1, 15, 19, 59}));
    EXPECT_EQ(OptionIDs(r193), (Ints{1, 15, 19, 59, 66}));
    // Option 66 is last in the list just checked, so back() reaches it. The bounds are not
    // symmetric: -80 to 50.
    const OptionValueType& density = r193.options.back().values.front();
    EXPECT_EQ(density.value1, -80);
    EXPECT_EQ(density.value2, 50);
    EXPECT_FALSE(r136.skipTIL || r192.skipTIL);
    EXPECT_TRUE(r183.skipInkLimit && r183.skipLinearization && r183.skipTIL);
    EXPECT_TRUE(r193.skipInkLimit && r193.skipLinearization && r193.skipTIL);
    // The 3880 CT is the 3800 CT with one "CMYK" mode of its own inks, its papers and media.
    ASSERT_EQ(r192.colorModes.size(), 1u);
    EXPECT_EQ(r192.colorModes.front().name, "CMYK");
    EXPECT_EQ(r192.colorModes.front().value, 4);
    EXPECT_EQ(r192.colorModes.front().validInks, (Ints{58, 59}));
    EXPECT_EQ(r192.inkIDs, (IntList{58, 59}));
    EXPECT_EQ(r192.halftones.front().version, 200);
    // A copy of 192 is given the colour modes and inks of 136. If the texts are then equal, these
    // two fields are the only difference in what Offer covers, so a change meant for one of the
    // two models shows up here.
    PrinterType as136 = r192;
    as136.colorModes = r136.colorModes;
    as136.inkIDs = r136.inkIDs;
    EXPECT_EQ(Offer(as136), Offer(r136));
    // Offer does not look at media, so their difference needs a check of its own.
    EXPECT_NE(MediaIDs(r192), MediaIDs(r136));
    // No model of the family cuts.
    for (int id : {135, 191, 136, 192, 183, 193})
        for (int option : OptionIDs(db.models.at(id))) EXPECT_NE(option, 3) << id;
}

TEST(K3FamilyModels, X700Models) {
    // OEM 7 gives these models other names and another manufacturer; running the same checks under
    // both IDs shows that the rest stays the same.
    for (int oem : {0, 7}) {
        SCOPED_TRACE("OEM " + std::to_string(oem));
        const CVodraPrinter db(Start(oem));
        for (int id : {194, 195, 196, 197, 198, 199}) {
            const PrinterType& r = db.models.at(id);
            EXPECT_EQ(r.inkIDs, (IntList{33, 65})) << id;
            for (const ColorType& c : r.colorModes) EXPECT_EQ(c.validInks, (Ints{33, 65})) << id;
            EXPECT_TRUE(r.exportMediaModes) << id;
            EXPECT_FALSE(r.mediaTypes.empty()) << id;
        }
        const PrinterType& r194 = db.models.at(194);
        const PrinterType& r196 = db.models.at(196);
        const PrinterType& r198 = db.models.at(198);
        // From coarse to fine, while the K3 halftone list above runs the other way.
        EXPECT_EQ(Resolutions(r194), (std::vector<std::pair<int, int>>{{360, 360}, {720, 720}}));
        EXPECT_EQ(r194.resolutions.front().qualityIndices, (Ints{0, 1, 2, 3, 4}));
        // Five places for five qualities. The finer resolution leaves out position 0, so its four
        // entries are followed by one -1.
        EXPECT_EQ(r194.resolutions.back().qualityIndices, (Ints{1, 2, 3, 4, -1}));
        ASSERT_EQ(r194.qualities.size(), 5u);
        EXPECT_EQ(r194.qualities.front().name, "360 x 720 dpi/Normal");
        EXPECT_EQ(r194.qualities.back().name, "720 x 1440 dpi/Super");
        EXPECT_EQ(ModeNames(r194), (Strings{"CMYK"}));
        EXPECT_EQ(r194.halftones.front().name, "Epson AccuPhoto");
        EXPECT_EQ(r194.halftones.front().version, 100);
        EXPECT_EQ(OptionIDs(r194), (Ints{1, 15, 3, 19, 59}));
        EXPECT_FALSE(r194.skipTIL);
        EXPECT_EQ(ModeNames(r196), (Strings{"RGB Device", "RGB Colorimetric", "RGB Saturation"}));
        // Collected in order so that each list can be compared at once. The three modes have
        // values of their own, 37, 41 and 40, but share linMode 37.
        Ints values, linModes;
        for (const ColorType& c : r196.colorModes) {
            values.push_back(c.value);
            linModes.push_back(c.linMode);
        }
        EXPECT_EQ(values, (Ints{37, 41, 40}));
        EXPECT_EQ(linModes, (Ints{37, 37, 37}));
        EXPECT_TRUE(r196.skipInkLimit && r196.skipLinearization && r196.skipTIL);
        // Here y can be larger than x, as in 720x1440, which is also the default; swapping the two
        // would not go unnoticed.
        EXPECT_EQ(Resolutions(r198),
                  (std::vector<std::pair<int, int>>{{1440, 1440}, {720, 1440}, {720, 720}, {360, 720}}));
        EXPECT_EQ(r198.defaultResX, 720);
        EXPECT_EQ(r198.defaultResY, 1440);
        EXPECT_EQ(ModeNames(r198), (Strings{"CMYK"}));
        EXPECT_EQ(r198.halftones.size(), 3u);
        EXPECT_EQ(r198.defaultHalftone, 3);
        EXPECT_EQ(OptionIDs(r198), (Ints{1, 15, 19, 3, 11, 59}));
        // The 9700 models are their 7700 model in everything but name, width, papers and media,
        // and the 9700 HT keeps the 7700 HT's media.
        for (auto [wide, narrow] : {std::pair{195, 194}, std::pair{197, 196}, std::pair{199, 198}}) {
            EXPECT_EQ(Offer(db.models.at(wide)), Offer(db.models.at(narrow))) << wide;
            EXPECT_EQ(db.models.at(wide).prnType, 4) << wide;
            // Compared with the partner and not with a number, because the value depends on the
            // OEM ID: both have 6 under OEM 0 and both 17 under OEM 7.
            EXPECT_EQ(db.models.at(wide).manufacturerID, db.models.at(narrow).manufacturerID) << wide;
        }
        std::vector<std::string> media198, media199;
        // Name and ID are joined into one text so that a single comparison covers both, along with
        // order and length. Only the pair 199 and 198 is held to this.
        for (const MEDIATYPE& m : r198.mediaTypes) media198.push_back(m.name + "#" + std::to_string(m.id));
        for (const MEDIATYPE& m : db.models.at(199).mediaTypes)
            media199.push_back(m.name + "#" + std::to_string(m.id));
        EXPECT_EQ(media199, media198);
    }
}

// A sample of these records as the export writes them.
TEST(K3FamilyModels, ThroughTheExport) {
    prntest::FakeTicketHost host;
    // Has to be an ASSERT: without a successful export the reads below would have nothing to look
    // at. The third argument is the OEM ID, 0 here and 7 further down.
    ASSERT_GT(GetPrnInfoXML(host.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    // The same order as in the record of 163, so the export must neither sort nor drop options.
    EXPECT_EQ(host.GetIntVector(5, 163, k + "Option/ID"), (Ints{9, 10, 3, 5, 1, 15, 11, 59}));
    // X and Y are separate lists matched by position, which is why repeated values such as 1440,
    // 1440 have to stay.
    EXPECT_EQ(host.GetIntVector(5, 163, k + "Resolution/X"), (Ints{2880, 1440, 1440, 720, 720, 360, 360}));
    EXPECT_EQ(host.GetIntVector(5, 142, k + "Color/Value"), (Ints{18, 4}));
    EXPECT_EQ(host.GetIntVector(5, 142, k + "Ink/Value"), (Ints{58, 59}));
    // value_or turns a missing key into -1, which no expectation here uses, so it fails as an
    // ordinary mismatch.
    EXPECT_EQ(host.GetInt(5, 142, k + "Halftone/Default").value_or(-1), 3);
    EXPECT_EQ(host.GetIntVector(5, 193, k + "Halftone/Version"), (Ints{300}));
    EXPECT_EQ(host.GetIntVector(5, 166, k + "Halftone/Version"), (Ints{200}));
    EXPECT_EQ(host.GetInt(5, 184, k + "Linearization/SkipTIL").value_or(-1), 1);
    // A flag that is off is written as 0 and not left out; a missing key would read as -1.
    EXPECT_EQ(host.GetInt(5, 164, k + "Linearization/SkipTIL").value_or(-1), 0);
    EXPECT_EQ(host.GetIntVector(5, 196, k + "Color/Value"), (Ints{37, 41, 40}));
    EXPECT_EQ(host.GetIntVector(5, 198, k + "Option/ID"), (Ints{1, 15, 19, 3, 11, 59}));
    EXPECT_EQ(host.GetIntVector(5, 135, k + "Resolution/Y"), (Ints{2880, 1440, 1440, 720, 720, 360, 360}));
    EXPECT_EQ(host.GetString(5, 191, k + "Manufacturer/PrnName").value_or("?"),
              "EPSON Stylus Pro 3880/3885/3890 (PX-5002) HT");
    // A host of its own for the second export, so that no key left by the first can satisfy the
    // check.
    prntest::FakeTicketHost xerox;
    ASSERT_GT(GetPrnInfoXML(xerox.table(), 12, 7, nullptr), 0);
    EXPECT_EQ(xerox.GetString(5, 199, k + "Manufacturer/PrnName").value_or("?"), "Xerox 9700 HT");
}

}  // namespace
