// The model records as the database stores them: the reuse chains of aliases and sister models,
// the models no printer-list entry offers, and the build vocabulary's own rules (a store leaves
// the working record as it is, placeholder and empty options, quality lists kept as given).
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "printerdb/models/model_builder.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using Ints = std::vector<int>;

using modeltest::Start;

// A record rendered member by member, identity apart, so that two records compare as text.
std::string Capabilities(const PrinterType& r, bool withPapers = true) {
    // Builds one line per entry, in a fixed order and with a label in front, so a mismatch shows
    // which part differs. Order counts: the same entries in another order give another text. A
    // member is compared only if it is written here or by RenderInksHalftonesOptions, so a new
    // member of the record needs a line as well.
    std::ostringstream s;
    for (const ResolutionType& res : r.resolutions) {
        s << "res " << res.x << "x" << res.y << " q";
        for (int q : res.qualityIndices) s << " " << q;
        // The letter keeps two neighbouring lists apart. Without it, qualities 1, 2 with dot size
        // 3 would give the same text as quality 1 with dot sizes 2, 3. The other markers between
        // lists do the same.
        s << " d";
        for (int d : res.validDotSizes) s << " " << d;
        s << "\n";
    }
    s << "default " << r.defaultResX << "x" << r.defaultResY << "\n";
    for (const QualityType& q : r.qualities) s << "quality " << q.name << " " << q.value << "\n";
    for (const DotSizeType& d : r.dotSizes)
        s << "dot " << d.name << " " << d.value << " " << d.variableDot << "\n";
    // Leaves out papers, trays, default papers and the default tray together, for comparing sister
    // models that differ in width.
    if (withPapers) {
        for (const PaperMarginType& p : r.papers) {
            s << "paper " << p.id << " t";
            for (int t : p.trays) s << " " << t;
            s << " m " << p.left << " " << p.right << " " << p.top << " " << p.bottom << " b " << p.borderless
              << "\n";
        }
        for (const PaperTrayType& t : r.trays)
            s << "tray " << t.name << " " << t.value << " " << t.roll << " " << t.borderless << "\n";
        for (int id : r.defaultPaperIDs) s << "tray paper " << id << "\n";
        s << "default tray " << r.defaultTray << "\n";
    }
    for (const MEDIATYPE& m : r.mediaTypes) s << "media " << m.name << " " << m.id << "\n";
    for (const ColorType& c : r.colorModes) {
        s << "colour " << c.name << " " << c.value << " " << c.linMode << " i";
        for (int i : c.validInks) s << " " << i;
        s << " h";
        for (int h : c.validHalftoneModes) s << " " << h;
        s << "\n";
    }
    modeltest::RenderInksHalftonesOptions(s, r);
    s << "port " << r.portType[0] << " " << r.portType[1] << "\n";
    s << "skip " << r.skipInkLimit << r.skipLinearization << r.skipTIL << " modes " << r.exportMediaModes
      << "\n";
    return s.str();
}

// Gives the text that the identity table below is written in, for example "104 6 EPSON | EPSON
// Stylus COLOR 1520 (MJ-6000C) | SC1520 | 2". A change to the separators or the order means
// changing all those strings.
std::string Identity(const PrinterType& r) {
    return std::to_string(r.prnID) + " " + std::to_string(r.manufacturerID) + " " + r.manufacturerName +
           " | " + r.prnName + " | " + r.prnShortname + " | " + std::to_string(r.prnType);
}

TEST(ModelRecords, AliasesCarryTheRecordStoredBeforeThem) {
    for (int oem : {0, 5, 7, 11}) {
        SCOPED_TRACE("OEM " + std::to_string(oem));
        // The OEM id is fixed when the database is built, so each one needs its own. The records
        // are then read straight from the models, without an export, which also reaches ids that
        // no printer list offers.
        CVodraPrinter db(Start(oem));
        const auto& m = db.models;
        // Pairs of (alias, the model it continues from) that share everything but the identity.
        const std::pair<int, int> sameCapabilities[] = {{1152, 152}, {1604, 159}, {1600, 158}, {1156, 158},
                                                        {1601, 157}, {1157, 157}, {130, 134}};
        for (auto [alias, base] : sameCapabilities) {
            SCOPED_TRACE(std::to_string(alias) + " from " + std::to_string(base));
            // Equal text here means that the alias took over papers and trays too. If a step is
            // added to 158 after the alias is stored, or to the alias alone, the pair no longer
            // matches.
            EXPECT_EQ(Capabilities(m.at(alias)), Capabilities(m.at(base)));
        }
        // The wider sister models keep the capabilities but not the papers.
        for (auto [wide, narrow] : {std::pair{151, 152}, std::pair{153, 154}, std::pair{157, 158}}) {
            SCOPED_TRACE(std::to_string(wide) + " from " + std::to_string(narrow));
            EXPECT_EQ(Capabilities(m.at(wide), false), Capabilities(m.at(narrow), false));
            // Guards the comparison above: the complete records have to differ, so the wider model
            // must really have replaced the papers and not just copied them. The lines below then
            // check what it put in their place.
            EXPECT_NE(Capabilities(m.at(wide)), Capabilities(m.at(narrow)));
            EXPECT_EQ(m.at(wide).defaultPaperIDs, (Ints{18, 25}));
            EXPECT_EQ(m.at(wide).trays.size(), 2u);
            EXPECT_EQ(m.at(wide).defaultTray, 9);
        }
    }
}

TEST(ModelRecords, IdentitiesOfTheChainsUnderEachOem) {
    struct Case {
        int oem;
        int id;
        const char* identity;
    };
    // Under OEM 7 the ids 157, 158 and 159 themselves become Xerox models, while under OEM 0 that
    // identity belongs to 1601, 1600 and 1604. Under OEM 7 both 159 and 1604 are called Xerox
    // 10600 and differ only in the id.
    const Case cases[] = {
        {0, 1152, "1152 1 Agfa | AgfaJet Sherpa 24 | AgfaJetS24 | 3"},
        {0, 151, "151 6 EPSON | EPSON Stylus Pro 9000 (PM-9000C) | SP9000 | 4"},
        {0, 153, "153 6 EPSON | EPSON Stylus Pro 9500 (MC-9000) | SP9500 | 4"},
        {0, 1604, "1604 17 Xerox | Xerox 10600 | Xerox10600 | 4"},
        {7, 159, "159 17 Xerox | Xerox 10600 | Xerox10600 | 4"},
        {7, 1604, "1604 17 Xerox | Xerox 10600 | Xerox10600 | 4"},
        {7, 158, "158 17 Xerox | Xerox 7600 | Xerox7600 | 3"},
        {7, 157, "157 17 Xerox | Xerox 9600 | Xerox9600 | 4"},
        {7, 1156, "1156 1 Agfa | AgfaJet Sherpa 24m | AgfaJetS24m | 3"},
        {0, 1600, "1600 17 Xerox | Xerox 7600 | Xerox7600 | 3"},
        {0, 1601, "1601 17 Xerox | Xerox 9600 | Xerox9600 | 4"},
        {5, 157, "157 6 EPSON | EPSON Stylus Pro 9600 (PX-9000) | SP9600 | 4"},
        {0, 130, "130 6 EPSON | EPSON PM-4000 PX | PM4000PX | 2"},
        {0, 137, "137 6 EPSON | EPSON Stylus Pro 4800 (PX-6500) CT | SP4800CT | 2"},
        {7, 148, "148 6 EPSON | EPSON Stylus Pro GS6000 | GS6000HT | 4"},
        {12, 104, "104 6 EPSON | EPSON Stylus COLOR 1520 (MJ-6000C) | SC1520 | 2"},
    };
    for (const Case& c : cases) {
        CVodraPrinter db(Start(c.oem));
        EXPECT_EQ(Identity(db.models.at(c.id)), c.identity) << "OEM " << c.oem;
    }
}

TEST(ModelRecords, NothingOfTheseModelsDependsOnTheAlternativeNames) {
    for (int oem : {0, 12}) {
        CVodraPrinter::StartParameter plain = Start(oem), alt = Start(oem);
        // The two databases are built from equal parameters except for this flag, so a difference
        // below can only come from it.
        alt.altNames = true;
        CVodraPrinter a(plain), b(alt);
        for (int id : {104,  105, 106,  107,  155, 156, 159, 1604, 152, 1152, 151, 154, 153, 158, 1600,
                       1156, 157, 1601, 1157, 129, 134, 130, 131,  133, 132,  137, 190, 200, 167, 148}) {
            EXPECT_EQ(Identity(a.models.at(id)), Identity(b.models.at(id))) << id;
            EXPECT_EQ(Capabilities(a.models.at(id)), Capabilities(b.models.at(id))) << id;
        }
    }
}

TEST(ModelRecords, Gs6000IsTheSameUnderEveryOem) {
    // One database under OEM 0 serves as the reference for the whole loop. Only the capabilities
    // are compared, so a name that depended on the OEM would not fail here.
    CVodraPrinter reference(Start(0));
    for (int oem : {2, 5, 7, 9, 11, 12, 19, 21}) {
        CVodraPrinter db(Start(oem));
        EXPECT_EQ(Capabilities(db.models.at(148)), Capabilities(reference.models.at(148))) << oem;
    }
}

TEST(ModelRecords, TheContone4800ReplacesTheFamilyBuild) {
    CVodraPrinter db(Start(0));
    const PrinterType& r = db.models.at(137);
    ASSERT_EQ(r.colorModes.size(), 1u);
    // The filler -1 is part of the stored list, and a comparison with the single ink 55 alone
    // would fail. The model's own ink list beside it has no filler.
    EXPECT_EQ(r.colorModes.front().validInks, (Ints{55, -1}));
    EXPECT_EQ(r.inkIDs, (std::list<int>{55}));
    ASSERT_EQ(r.resolutions.size(), 2u);
    // Both lists are padded with -1 to seven entries. Between them they name seven different
    // qualities, 0, 1, 2 and 4, 6, 7, 8, as many as the record holds.
    EXPECT_EQ(r.resolutions.front().qualityIndices, (Ints{0, 1, 2, -1, -1, -1, -1}));
    EXPECT_EQ(r.resolutions.back().qualityIndices, (Ints{4, 6, 7, 8, -1, -1, -1}));
    EXPECT_EQ(r.qualities.size(), 7u);
    EXPECT_TRUE(r.exportMediaModes);
    EXPECT_FALSE(r.skipTIL);
    EXPECT_EQ(r.halftones.size(), 1u);
    EXPECT_EQ(r.defaultHalftone, 7);
}

// ---- the build vocabulary ----

TEST(ModelBuilder, StoreLeavesTheWorkingRecordAndCopiesIt) {
    CVodraPrinter db(Start(0));
    // The builder works on one record of its own and writes to the models of the database it is
    // given. Nothing arrives there before Store is called.
    ModelBuilder b(db);
    b.Fresh(9001).Epson().Names("A", "a").WidthClass(2).Resolution(720, 720, {0, -1}).Store();
    EXPECT_EQ(b.Record().prnName, "A");
    EXPECT_EQ(b.Record().resolutions.size(), 1u);
    // Changing the working record after the store does not reach the stored copy.
    b.Reuse(9002).Names("B", "b").Resolution(360, 360, {}).Store();
    EXPECT_EQ(db.models.at(9001).resolutions.size(), 1u);
    // Reuse keeps what the record already holds and changes the id, so 9002 has the 720 x 720
    // entry of 9001 followed by its own 360 x 360, and still the manufacturer set by Epson.
    EXPECT_EQ(db.models.at(9002).resolutions.size(), 2u);
    EXPECT_EQ(db.models.at(9002).manufacturerName, "EPSON");
    EXPECT_TRUE(db.models.at(9002).resolutions.back().qualityIndices.empty());
    EXPECT_EQ(db.models.at(9001).resolutions.front().qualityIndices, (Ints{0, -1}));
    // A later store of the same ID replaces the record as a whole.
    b.Fresh(9001).Names("C", "c").Store();
    EXPECT_TRUE(db.models.at(9001).resolutions.empty());
    // The second build of 9001 does not call Epson, and the id is back at 0. Nothing from the
    // first 9001 is merged in.
    EXPECT_EQ(db.models.at(9001).manufacturerID, 0);
}

TEST(ModelBuilder, FreshStartsFromTheClearedRecord) {
    CVodraPrinter db(Start(0));
    ModelBuilder b(db);
    // Sets a value in several different parts of the record, so that anything Fresh failed to
    // clear would show up in 9003.
    b.Fresh(9001).Epson().Resolution(720, 720, {0}).PortType(12, 4).SkipLinSteps(true, true, true);
    b.Option("Paper feed adjustment", 11, 0).Media("m", 1).Heater("h", 19, 1, 2, 1, 1).Store();
    b.Fresh(9003).Names("only a name", "n").Store();
    const PrinterType& r = db.models.at(9003);
    EXPECT_TRUE(r.resolutions.empty());
    EXPECT_TRUE(r.options.empty());
    EXPECT_TRUE(r.mediaTypes.empty());
    EXPECT_TRUE(r.heaters.empty());
    EXPECT_EQ(r.manufacturerID, 0);
    // Cleared does not mean zero throughout: the port types, the head speed and the cutter offset
    // go back to -1, the manufacturer id to 0 and the name factor to 1. Code that tests for an
    // unset member has to use the matching value.
    EXPECT_EQ(r.portType[0], -1);
    EXPECT_EQ(r.portType[1], -1);
    EXPECT_FALSE(r.skipTIL);
    EXPECT_EQ(r.headSpeedMin, -1);
    EXPECT_EQ(r.cutterOffsetMax, -1.0);
    EXPECT_EQ(r.resNameFactor, 1.0);
}

TEST(ModelBuilder, OptionForms) {
    CVodraPrinter db(Start(0));
    ModelBuilder b(db);
    // Places the three forms side by side: a placeholder with one zeroed value, an option with no
    // values at all, and one with a list of index, name and first value. The order matters, as the
    // last placeholder follows the filled option.
    b.Fresh(9001)
        .OptionWithEmptyValue("Status", 51, 0)
        .Option("Fixed print mode", 59, 0)
        .Option("Print vertical line", 5, 0, {{28, "Off", 0}, {27, "On", 1}})
        .OptionWithEmptyValue("Supplies", 52, 0);
    const auto& options = b.Record().options;
    ASSERT_EQ(options.size(), 4u);
    auto it = options.begin();
    ASSERT_EQ(it->values.size(), 1u);
    const OptionValueType& empty = it->values.front();
    EXPECT_EQ(empty.index, 0);
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.value1, 0);
    // The placeholder has 0 in the second value, step and factor, whereas a listed value such as
    // "On" has -1 there. The two must not be treated alike.
    EXPECT_EQ(empty.value2, 0);
    EXPECT_EQ(empty.step, 0);
    EXPECT_EQ(empty.factor, 0);
    ++it;
    EXPECT_EQ(it->id, 59);
    EXPECT_TRUE(it->values.empty());
    ++it;
    ASSERT_EQ(it->values.size(), 2u);
    EXPECT_EQ(it->values.back().index, 27);
    EXPECT_EQ(it->values.back().value2, -1);
    EXPECT_EQ(it->values.back().factor, -1);
    EXPECT_EQ(it->values.back().step, -1);
    // The scratch option is emptied for each option: the placeholder after a filled option is alone.
    ++it;
    EXPECT_EQ(it->values.size(), 1u);
    EXPECT_EQ(it->values.front().index, 0);
}

}  // namespace
