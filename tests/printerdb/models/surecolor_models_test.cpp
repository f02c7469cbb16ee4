// The SureColor SC-S, SC-R and SC-F records and the SC-T records: identities under every OEM ID,
// resolutions, qualities, inks and halftones, and the order in which each model's build puts its
// options, dialog pages, dot sizes and heaters.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "printerdb/export/prn_info_xml.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/surecolor_dialogs.h"
#include "printerdb/vodra_printer.h"
#include "support/fake_ticket_host.h"
#include "support/test_dirs.h"

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

using modeltest::Start;

// The dialog pages need no settings file, but the measurement page would: keep it out.
class SureColorModels : public ::testing::Test {
protected:
    // Must be declared before inDir, whose initializer reads its path. Members are destroyed in
    // reverse order, so inDir is gone before the directory it was given.
    prntest::TempDir dir;
    prntest::ScopedCwd inDir{dir.path()};
};

// One row of the identity table. The names are compared literally, so a changed blank or bracket
// in a record shows up as a failure.
struct Identity {
    int id;
    const char* name;
    const char* shortName;
    // 3 for the three SC-T3000 variants, 3219, 3222 and 3225, and 4 for the other rows.
    int prnType;
    // False for 3209 and 3212 only.
    bool exportMediaModes;
};

// clang-format off
const Identity kIdentities[] = {
    {3230, "EPSON SC-R706xx CT (8 color)", "SC_R70600CT 8c", 4, true},
    {3231, "EPSON SC-R706xx CT (6 color)", "SC_R70600CT 6c", 4, true},
    {3210, "EPSON SC-S306X0 CT", "SC_S30600CT", 4, true},
    {3209, "EPSON SC-S306X0 HT", "SC_S30600", 4, false},
    {3212, "EPSON SC-S506X0 HT", "SC_S50600", 4, false},
    {3213, "EPSON SC-S506X0 CT", "SC_S50600CT", 4, true},
    {3217, "EPSON SC-S706X0 CT", "SC_S70600CT", 4, true},
    {3228, "EPSON SC-F6000 HT", "SC_F5000", 4, true},
    {3229, "EPSON SC-F7000 HT", "SC_F7000", 4, true},
    {3219, "EPSON SC-T3000 HT", "SC_T3000", 3, true},
    {3220, "EPSON SC-T5000 HT", "SC_T5000", 4, true},
    {3221, "EPSON SC-T7000 HT", "SC_T7000", 4, true},
    {3222, "EPSON SC-T3000 CT", "SC_T3000CT", 3, true},
    {3223, "EPSON SC-T5000 CT", "SC_T5000CT", 4, true},
    {3224, "EPSON SC-T7000 CT", "SC_T7000CT", 4, true},
    {3225, "EPSON SC-T3000 RGB", "SC_T3000RGB", 3, true},
    {3226, "EPSON SC-T5000 RGB", "SC_T5000RGB", 4, true},
    {3227, "EPSON SC-T7000 RGB", "SC_T7000RGB", 4, true},
};
// clang-format on

// The whole record, prnID and OEM IDs apart, as text.
std::string Render(const PrinterType& r) {
    // Serves to compare two databases built in different ways, so the ID stays out of the text.
    // Papers go in by ID alone and dot sizes without their variable flag; margins and that flag
    // therefore take no part in the comparisons made with this text.
    std::ostringstream s;
    s << r.manufacturerID << " " << r.manufacturerName << " | " << r.prnName << " | " << r.prnShortname
      << " | " << r.prnType << " " << r.exportMediaModes << "\n";
    for (const ResolutionType& res : r.resolutions) {
        s << "res " << res.x << "x" << res.y << ":";
        for (int q : res.qualityIndices) s << " " << q;
        s << "\n";
    }
    s << "default " << r.defaultResX << "x" << r.defaultResY << "\n";
    // The brackets show where a name begins and ends, which helps with names that contain runs of
    // blanks, such as those of 3210.
    for (const QualityType& q : r.qualities) s << "quality [" << q.name << "] " << q.value << "\n";
    for (const DotSizeType& d : r.dotSizes) s << "dot " << d.name << " " << d.value << "\n";
    for (const PaperMarginType& p : r.papers) s << "paper " << p.id << "\n";
    for (const PaperTrayType& t : r.trays) s << "tray " << t.name << " " << t.value << "\n";
    for (const MEDIATYPE& m : r.mediaTypes) s << "media " << m.name << " " << m.id << "\n";
    for (const ColorType& c : r.colorModes) {
        s << "colour " << c.name << " " << c.value << " " << c.linMode << ":";
        for (int i : c.validInks) s << " " << i;
        s << "\n";
    }
    // The shared helper writes inks, halftones, the default halftone and the options with their
    // values; the heaters, spot inks and dialog items follow it.
    modeltest::RenderInksHalftonesOptions(s, r);
    for (const HeaterType& h : r.heaters)
        s << "heater " << h.name << " " << h.type << " " << h.celsiusMin << " " << h.celsiusMax << " "
          << h.celsiusStep << " " << h.celsiusDefault << "\n";
    for (const std::string& ink : r.spotColorInks) s << "spot " << ink << "\n";
    for (const CustomGuiListType& item : r.customGuiItems)
        s << "gui " << item.guiType << " " << item.id << "\n";
    return s.str();
}

TEST_F(SureColorModels, SameEpsonRecordsUnderEveryOemAndNameSet) {
    // Built with OEM 0 and the standard names and kept for the whole test. The loop repeats that
    // combination too, which checks that two builds with equal parameters give equal records.
    const CVodraPrinter reference(Start(0));
    for (int oem : {0, 2, 5, 6, 7, 9, 11, 12, 19, 21, 28}) {
        for (bool alt : {false, true}) {
            const CVodraPrinter db(Start(oem, alt));
            for (const Identity& m : kIdentities) {
                SCOPED_TRACE(std::to_string(m.id) + " OEM " + std::to_string(oem) + (alt ? " alt" : ""));
                // A missing record makes at() throw, which ends the test as a failure.
                const PrinterType& r = db.models.at(m.id);
                EXPECT_EQ(r.prnID, m.id);
                EXPECT_EQ(r.manufacturerID, 6);
                EXPECT_EQ(r.manufacturerName, "EPSON");
                EXPECT_EQ(r.prnName, m.name);
                EXPECT_EQ(r.prnShortname, m.shortName);
                EXPECT_EQ(r.prnType, m.prnType);
                EXPECT_EQ(r.exportMediaModes, m.exportMediaModes);
                // Covers the rest of the record. The identity fields are checked against the table
                // as well, because this comparison alone would pass if a name were wrong in both
                // databases.
                EXPECT_EQ(Render(r), Render(reference.models.at(m.id)));
            }
        }
    }
}

struct Res {
    int x;
    int y;
    Ints qualities;
};

// One model's expected values. The single ink stands for both the colour mode's list and the
// record's list, and halftoneValue also serves as the expected default halftone.
struct Capabilities {
    int id;
    std::vector<Res> resolutions;
    std::vector<std::pair<std::string, int>> qualities;
    int ink;
    std::string halftone;
    int halftoneValue;
};

TEST_F(SureColorModels, ResolutionsQualitiesInkAndHalftone) {
    // In this list the value of a quality equals its position. 3231 takes the same list without
    // its last entry, so it ends at position 4, the 16 Pass quality.
    const std::vector<std::pair<std::string, int>> r70 = {
        {"8 Pass/720x720 dpi (Speed)", 0}, {"8 Pass/720x720 dpi (Production)", 1},
        {"10 Pass/720x1440 dpi", 2},       {"12 Pass/720x1440 dpi", 3},
        {"16 Pass/720x1440 dpi", 4},       {"18 Pass/1440x1440 dpi", 5}};
    // Here the value is the number of passes and not the position: 6 Pass has the value 6 but
    // stands at position 4.
    const std::vector<std::pair<std::string, int>> f = {{"1 Pass", 1}, {"2 Pass", 2}, {"3 Pass", 3},
                                                        {"4 Pass", 4}, {"6 Pass", 6}, {"8 Pass", 8}};
    // The numbers are positions in the quality list f: 1, 2, 3 at 720x720 mean 2, 3 and 4 Pass,
    // and 4, 5 at 720x1440 mean 6 and 8 Pass. Each list is filled up with -1 to six entries, the
    // number of qualities.
    const std::vector<Res> fRes = {{360, 720, {0, -1, -1, -1, -1, -1}},
                                   {720, 720, {1, 2, 3, -1, -1, -1}},
                                   {720, 1440, {4, 5, -1, -1, -1, -1}}};
    const std::string hdr = "Epson AccuPhoto HDR", se1 = "Error diffusion (SE1)";
    // In each case the position lists are as long as the model's quality list, for example eight
    // entries for the eight qualities of 3209. A quality added to a model therefore lengthens the
    // list of each of its resolutions.
    const Capabilities cases[] = {
        {3230, {{360, 360, {0, 1, 2, 3, 4, 5}}, {720, 720, {0, 1, 2, 3, 4, 5}}}, r70, 248, hdr, 7},
        {3231,
         {{360, 360, {0, 1, 2, 3, 4}}, {720, 720, {0, 1, 2, 3, 4}}},
         {r70.begin(), r70.end() - 1},
         248,
         hdr,
         7},
        // Three blanks after "High Speed" and "Production", one after "High Quality".
        {3210,
         {{360, 360, {0, 1, 2, 3}}, {720, 720, {0, 1, 2, 3}}},
         {{"High Speed   (720x720 dpi)", 240},
          {"Production   (720x720 dpi)", 243},
          {"Production   (720x1440 dpi)", 241},
          {"High Quality (720x1440 dpi)", 244}},
         245,
         hdr,
         7},
        {3209,
         {{360, 720, {0, -1, -1, -1, -1, -1, -1, -1}},
          {720, 720, {1, 2, 3, -1, -1, -1, -1, -1}},
          {720, 1440, {4, 5, -1, -1, -1, -1, -1, -1}},
          {1440, 1440, {6, 7, -1, -1, -1, -1, -1, -1}}},
         {{"1 Pass", 1},
          {"2 Pass", 2},
          {"3 Pass", 3},
          {"4 Pass", 4},
          {"6 Pass", 6},
          {"8 Pass", 8},
          {"10 Pass", 10},
          {"12 Pass", 12}},
         245,
         se1,
         3},
        {3212,
         {{360, 720, {0, -1, -1, -1, -1, -1}},
          {720, 720, {1, 2, -1, -1, -1, -1}},
          {720, 1440, {3, 4, -1, -1, -1, -1}},
          {1440, 1440, {5, -1, -1, -1, -1, -1}}},
         {{"1 Pass", 1},
          {"2 Pass", 2},
          {"4 Pass", 4},
          {"6 Pass/White 18 Pass", 6},
          {"8 Pass/White 36 Pass", 8},
          {"16 Pass/White 48 Pass", 16}},
         245,
         se1,
         3},
        {3213,
         {{360, 360, {0, 1, 2, 3}}, {720, 720, {0, 1, 2, 3}}},
         {{"Speed", 0}, {"Production2", 1}, {"Production1", 2}, {"Quality", 3}},
         245,
         hdr,
         7},
        {3217,
         {{360, 360, {0, 1, 2, 3, 4}}, {720, 720, {1, 2, 3, 4, -1}}},
         {{"Draft", 0}, {"Speed", 1}, {"Production", 2}, {"Quality", 3}, {"High Quality", 4}},
         246,
         hdr,
         7},
        {3228, fRes, f, 247, se1, 3},
        {3229, fRes, f, 247, se1, 3},
    };
    // One database under OEM 0 is enough, since the identity test compares these records with
    // those of the other OEM IDs and name sets.
    const CVodraPrinter db(Start(0));
    for (const Capabilities& c : cases) {
        SCOPED_TRACE(c.id);
        const PrinterType& r = db.models.at(c.id);
        // The loop below moves an iterator through the record in step with the expected list, so
        // unequal lengths have to stop the test before it could run past the end.
        ASSERT_EQ(r.resolutions.size(), c.resolutions.size());
        auto res = r.resolutions.begin();
        for (const Res& want : c.resolutions) {
            EXPECT_EQ(res->x, want.x);
            EXPECT_EQ(res->y, want.y);
            EXPECT_EQ(res->qualityIndices, want.qualities);
            // The resolutions name no dot sizes of their own, even for the models whose record
            // holds eight of them.
            EXPECT_TRUE(res->validDotSizes.empty());
            ++res;
        }
        EXPECT_EQ(r.defaultResX, 720);
        EXPECT_EQ(r.defaultResY, 720);
        // Copied into pairs so that one comparison covers the names, values, order and number of
        // the qualities.
        std::vector<std::pair<std::string, int>> qualities;
        for (const QualityType& q : r.qualities) qualities.emplace_back(q.name, q.value);
        EXPECT_EQ(qualities, c.qualities);
        // Has to stop the test on failure, as front() on an empty container is undefined. The same
        // holds for the halftones further down.
        ASSERT_EQ(r.colorModes.size(), 1u);
        const ColorType& mode = r.colorModes.front();
        EXPECT_EQ(mode.name, "CMYK");
        EXPECT_EQ(mode.value, 4);
        EXPECT_EQ(mode.linMode, 4);
        // The braces matter: Ints{245} is a list holding 245, while Ints(245) would be 245 zeros.
        EXPECT_EQ(mode.validInks, (Ints{c.ink}));
        EXPECT_TRUE(mode.validHalftoneModes.empty());
        EXPECT_EQ(Ints(r.inkIDs.begin(), r.inkIDs.end()), (Ints{c.ink}));
        ASSERT_EQ(r.halftones.size(), 1u);
        EXPECT_EQ(r.halftones.front().name, c.halftone);
        EXPECT_EQ(r.halftones.front().value, c.halftoneValue);
        EXPECT_EQ(r.halftones.front().version, 100);
        // The default is given as the halftone's value, 7 or 3, and not as its position in the
        // list, which would be 0 here.
        EXPECT_EQ(r.defaultHalftone, c.halftoneValue);
    }
}

// Keeps the record's order and any repeated ID, so a comparison with the result pins the build
// sequence and not just the set of options.
Ints OptionIDs(const PrinterType& r) {
    Ints ids;
    for (const OptionListType& o : r.options) ids.push_back(o.id);
    return ids;
}

// Only dialog items of type 24 count as page headers. An empty result does not mean an empty
// dialog: 3228 has items but no header.
Strings PageHeaders(const PrinterType& r) {
    Strings ids;
    for (const CustomGuiListType& item : r.customGuiItems)
        if (item.guiType == 24) ids.push_back(item.id);
    return ids;
}

// Worked out from each model's build sequence: print direction 1, dry time 19, cutting 3, paper
// feed adjustment 11, the white options 54, 659 and 96, the metallic options 102 and 657, paper
// suction 9 and fixed print mode 59; the pages by their headers.
TEST_F(SureColorModels, BuildSequencesDecideTheOrderOfOptionsAndPages) {
    const std::string carriage = "EpsonSC_Carriage_Hd", feed = "EpsonSC_Feed_Hd",
                      tension = "EpsonSC_TensionCheck_Hd", speed = "EpsonSC_FeedSpeed_Hd",
                      jam = "EpsonSC_JamDetection_Hd", margins = "EpsonSC_Margin_Hd",
                      blower = "EpsonSC_Blower_Hd";
    // Options and pages are compared in order, dot sizes and heaters by their number only.
    struct Sequence {
        int id;
        Ints options;
        Strings pages;
        size_t dotSizes;
        size_t heaters;
        Strings spotColors;
    };
    // The white options 54, 659 and 96 appear just where WHITE_INK is a spot colour, and the
    // metallic ones, 102 and 657, where METALLIC_INK is. The tail varies as well: 3213 has fixed
    // print mode before suction, while 3230, 3231, 3209 and 3217 have it after.
    const Sequence cases[] = {
        {3230,
         {1, 19, 3, 11, 54, 659, 96, 9, 59},
         {carriage, feed, tension, speed, jam, margins},
         8,
         3,
         {"WHITE_INK"}},
        {3231, {1, 19, 3, 11, 9, 59}, {carriage, feed, tension, speed, jam, margins}, 8, 3, {}},
        {3210, {1, 19, 11, 9}, {feed, carriage, blower}, 8, 3, {}},
        {3209, {1, 19, 11, 9, 59}, {carriage, blower, feed, tension, speed, margins}, 8, 3, {}},
        {3212,
         {1, 19, 11, 54, 659, 96, 9},
         {carriage, blower, feed, tension, speed, margins},
         8,
         3,
         {"WHITE_INK"}},
        {3213, {1, 19, 11, 54, 659, 96, 59, 9}, {carriage, feed, blower}, 8, 3, {"WHITE_INK"}},
        {3217,
         {1, 19, 11, 54, 659, 96, 102, 657, 9, 59},
         {carriage, feed, blower},
         8,
         3,
         {"WHITE_INK", "METALLIC_INK"}},
        // Print direction, dry time, paper feed adjustment, suction; no fixed print mode, and
        // the tension group without a page of its own.
        {3228, {1, 19, 11, 9}, {}, 0, 0, {}},
        {3229, {1, 19, 11, 9}, {carriage, feed, tension}, 8, 0, {}},
    };
    const CVodraPrinter db(Start(0));
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.id);
        const PrinterType& r = db.models.at(c.id);
        EXPECT_EQ(OptionIDs(r), c.options);
        EXPECT_EQ(PageHeaders(r), c.pages);
        EXPECT_EQ(r.dotSizes.size(), c.dotSizes);
        EXPECT_EQ(r.heaters.size(), c.heaters);
        EXPECT_EQ(r.spotColorInks, c.spotColors);
        // Without the vendor's libraries the SureColor media tables are empty.
        EXPECT_TRUE(r.mediaTypes.empty());
        EXPECT_FALSE(r.papers.empty());
        EXPECT_FALSE(r.trays.empty());
    }
    // 3228's whole dialog is the tension group.
    const PrinterType& f6000 = db.models.at(3228);
    // Needed before front(), which must not be called on an empty container.
    ASSERT_FALSE(f6000.customGuiItems.empty());
    EXPECT_EQ(f6000.customGuiItems.front().id, "EpsonSC_Tension_Gr1");
    // Only the resin printer cuts, without the horizontal line.
    for (int id : {3230, 3231}) {
        // Cutting, ID 3, is the third option of these two models, behind print direction and dry
        // time. It has two values here; the SC-T models, which cut with the horizontal line, have
        // three.
        auto cut = db.models.at(id).options.begin();
        std::advance(cut, 2);
        EXPECT_EQ(cut->values.size(), 2u) << id;
    }
    // The options built here carry no values.
    for (int id : {3230, 3209, 3217}) {
        for (const OptionListType& o : db.models.at(id).options)
            if (o.id == 11 || o.id == 59) {
                EXPECT_TRUE(o.values.empty()) << id << " option " << o.id;
            }
    }
    const PrinterType& s70 = db.models.at(3217);
    // The lambda is called on the spot, so names is the finished list of option names and not a
    // function. Position 2 is option 11 and the last one is option 59, in line with the sequence
    // 1, 19, 11 up to 59 above.
    auto names = [&s70] {
        Strings n;
        for (const OptionListType& o : s70.options) n.push_back(o.name);
        return n;
    }();
    EXPECT_EQ(names[2], "Paper feed adjustment");
    EXPECT_EQ(names.back(), "Fixed print mode");
}

TEST_F(SureColorModels, HeatersOfTheResinPrinterAreItsOwn) {
    const CVodraPrinter db(Start(0));
    for (int id : {3230, 3231}) {
        const PrinterType& r = db.models.at(id);
        // The members stand in the order of the rows below: name, type, lowest and highest
        // temperature, step and default. The pre heater thus runs from 35 to 50 in steps of 1 and
        // starts at 40.
        struct Want {
            const char* name;
            int type;
            double min, max, step, def;
        };
        const Want want[] = {{"Pre Heater", 19, 35, 50, 1, 40},
                             {"Platen Heater", 51, 40, 55, 1, 40},
                             {"After Heater", 67, 60, 120, 1, 90}};
        // Keeps the iterator h inside the heater list, as the loop moves it once for each of the
        // three expected rows.
        ASSERT_EQ(r.heaters.size(), 3u) << id;
        auto h = r.heaters.begin();
        for (const Want& w : want) {
            EXPECT_EQ(h->name, w.name) << id;
            EXPECT_EQ(h->type, w.type) << id;
            EXPECT_EQ(h->celsiusMin, w.min) << id;
            EXPECT_EQ(h->celsiusMax, w.max) << id;
            EXPECT_EQ(h->celsiusStep, w.step) << id;
            EXPECT_EQ(h->celsiusDefault, w.def) << id;
            ++h;
        }
    }
    // The solvent printers take the shared heater ranges, which differ from the resin ones.
    PrinterType shared;
    // Fills an empty record with the shared heaters, so the expected values come from the same
    // setup function and not from numbers repeated here. A change to the shared ranges then needs
    // no change in this test.
    SetupEpsonSCHeater(shared);
    // 3228 and 3229 are left out because their records have no heaters.
    for (int id : {3210, 3209, 3212, 3213, 3217}) {
        const PrinterType& r = db.models.at(id);
        ASSERT_EQ(r.heaters.size(), shared.heaters.size()) << id;
        auto a = r.heaters.begin();
        for (const HeaterType& b : shared.heaters) {
            EXPECT_EQ(a->name, b.name) << id;
            EXPECT_EQ(a->celsiusMax, b.celsiusMax) << id;
            ++a;
        }
    }
}

TEST_F(SureColorModels, MetallicOptionsReuseTheIndicesOfTheirPlainForms) {
    const CVodraPrinter db(Start(0));
    const PrinterType& r = db.models.at(3217);
    auto option = r.options.begin();
    // Six steps from the first option lead past 1, 19, 11, 54, 659 and 96 to 102. An option
    // inserted earlier in the build of 3217 moves this position.
    std::advance(option, 6);
    // Turns the values into tuples of index, name, two values, factor and step, so that a single
    // comparison checks the complete list and its order.
    auto values = [](const OptionListType& o) {
        std::vector<std::tuple<int, std::string, int, int, int, int>> out;
        for (const OptionValueType& v : o.values)
            out.emplace_back(v.index, v.name, v.value1, v.value2, v.factor, v.step);
        return out;
    };
    using T = std::tuple<int, std::string, int, int, int, int>;
    EXPECT_EQ(option->name, "Print mode metallic");
    EXPECT_EQ(option->id, 102);
    EXPECT_EQ(option->defaultValue, 0);
    // Off comes first although it has the highest index, 422, and the highest value, 3; the list
    // follows the build and is not sorted.
    EXPECT_EQ(values(*option), (std::vector<T>{{422, "Off", 3, -1, -1, -1},
                                               {419, "Spot color METALLIC_INK", 0, -1, -1, -1},
                                               {420, "Inked image", 1, -1, -1, -1},
                                               {421, "Bounding box", 2, -1, -1, -1}}));
    ++option;
    EXPECT_EQ(option->name, "Printing order metallic");
    EXPECT_EQ(option->id, 657);
    EXPECT_EQ(option->defaultValue, 0);
    // Indices 423 and 424 each occur twice, for the plain and the mirrored form, so an index alone
    // does not identify an entry. The first value tells them apart: 0 and 1 for the plain forms, 4
    // and 3 for the mirrored ones.
    EXPECT_EQ(values(*option), (std::vector<T>{{423, "Color on metallic", 0, -1, -1, -1},
                                               {424, "Metallic on color", 1, -1, -1, -1},
                                               {423, "Color on metallic (mirrored)", 4, -1, -1, -1},
                                               {424, "Metallic on color (mirrored)", 3, -1, -1, -1}}));
}

TEST_F(SureColorModels, SctRecords) {
    const CVodraPrinter db(Start(0));
    // The range holds three groups of three: HT from 3219, CT from 3222 and RGB from 3225. They
    // share the expectations below except for the colour mode.
    for (int id = 3219; id <= 3227; ++id) {
        SCOPED_TRACE(id);
        const PrinterType& r = db.models.at(id);
        ASSERT_EQ(r.resolutions.size(), 2u);
        EXPECT_EQ(r.resolutions.front().x, 360);
        EXPECT_EQ(r.resolutions.front().y, 360);
        EXPECT_EQ(r.resolutions.front().qualityIndices, (Ints{0, 1, 2, 3, 4}));
        EXPECT_EQ(r.resolutions.back().x, 720);
        EXPECT_EQ(r.resolutions.back().y, 720);
        // 720x720 leaves out position 0, the 360 x 720 dpi quality, and fills the freed place at
        // the end with -1 to keep five entries.
        EXPECT_EQ(r.resolutions.back().qualityIndices, (Ints{1, 2, 3, 4, -1}));
        EXPECT_EQ(r.defaultResX, 720);
        EXPECT_EQ(r.defaultResY, 720);
        Strings qualities;
        Ints indices;
        for (const QualityType& q : r.qualities) {
            qualities.push_back(q.name);
            indices.push_back(q.value);
        }
        EXPECT_EQ(qualities, (Strings{"360 x 720 dpi/Normal", "720 x 720 dpi/Normal", "720 x 720 dpi/Super",
                                      "720 x 1440 dpi/Normal", "720 x 1440 dpi/Super"}));
        EXPECT_EQ(indices, (Ints{0, 1, 2, 3, 4}));
        ASSERT_EQ(r.colorModes.size(), 1u);
        const ColorType& mode = r.colorModes.front();
        // Only the mode's name and its two numbers depend on this, RGB with 37 or CMYK with 4; the
        // inks 33 and 65 are the same for both.
        const bool rgb = id >= 3225;
        EXPECT_EQ(mode.name, rgb ? "RGB" : "CMYK");
        EXPECT_EQ(mode.value, rgb ? 37 : 4);
        EXPECT_EQ(mode.linMode, rgb ? 37 : 4);
        EXPECT_EQ(mode.validInks, (Ints{33, 65}));
        EXPECT_EQ(Ints(r.inkIDs.begin(), r.inkIDs.end()), (Ints{33, 65}));
        ASSERT_EQ(r.halftones.size(), 1u);
        EXPECT_EQ(r.halftones.front().name, "Epson AccuPhoto");
        EXPECT_EQ(r.halftones.front().value, 7);
        EXPECT_EQ(r.halftones.front().version, 100);
        EXPECT_EQ(r.defaultHalftone, 7);
        // Print direction, borderless, cutting with the horizontal line, dry time, fixed mode.
        EXPECT_EQ(OptionIDs(r), (Ints{1, 15, 3, 19, 59}));
        Ints counts;
        for (const OptionListType& o : r.options) counts.push_back(static_cast<int>(o.values.size()));
        // One count for each option in the order above: two values for print direction, two for
        // borderless, three for cutting, one for dry time and none for fixed print mode.
        EXPECT_EQ(counts, (Ints{2, 2, 3, 1, 0}));
        EXPECT_FALSE(r.papers.empty());
        EXPECT_TRUE(r.heaters.empty());
        EXPECT_TRUE(r.customGuiItems.empty());
        EXPECT_TRUE(r.spotColorInks.empty());
        EXPECT_TRUE(r.dotSizes.empty());
        // In contrast to the SC-S, SC-R and SC-F records, whose media lists are expected to be
        // empty, these have entries.
        EXPECT_FALSE(r.mediaTypes.empty());
    }
}

TEST_F(SureColorModels, SctBuilderIgnoresOtherIds) {
    CVodraPrinter db(Start(0));
    std::map<int, std::string> before;
    // Stores the records as text, so the later builds, which work on db.models itself, cannot
    // alter what is compared.
    for (const auto& [id, r] : db.models) before[id] = Render(r);
    // 3218 and 3228 lie directly outside the range 3219 to 3227. 3228 also has a record from
    // another builder, which must stay as it is.
    for (int id : {3218, 3228, 0, -1, 3200}) db.InitEpsonT_Series(id);
    std::map<int, std::string> after;
    for (const auto& [id, r] : db.models) after[id] = Render(r);
    // Comparing the whole maps catches added and removed records as well as changed ones.
    EXPECT_EQ(after, before);
    EXPECT_EQ(db.models.count(3218), 0u);
    // A repeated build stores the same records again.
    db.InitEpsonT_Series(3225);
    db.InitEpsonSureColor();
    // For an ID that was not there before, before[id] yields an empty string. Render always writes
    // some text, so a newly added record fails here too.
    for (const auto& [id, r] : db.models) EXPECT_EQ(Render(r), before[id]) << id;
}

TEST_F(SureColorModels, ThroughTheExport) {
    prntest::FakeTicketHost host;
    // The checks below read what this call put into the host, so the test stops if nothing was
    // exported. The 12 here and the 5 in the reads are the numbers that the test support header
    // names kPluginElement and kInfo.
    ASSERT_GT(GetPrnInfoXML(host.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    EXPECT_EQ(host.GetStringVector(5, 3210, k + "Quality/Name"),
              (Strings{"High Speed   (720x720 dpi)", "Production   (720x720 dpi)",
                       "Production   (720x1440 dpi)", "High Quality (720x1440 dpi)"}));
    // The export joins the lists of the four resolutions into one, eight entries each and 32 in
    // all. Quality j of resolution i is at 8 * i + j, so the 6 of 1440x1440, the fourth
    // resolution, is at position 24. This works only while the lists are filled up to equal
    // length.
    EXPECT_EQ(host.GetIntVector(5, 3209, k + "Quality/Index"),
              (Ints{0, -1, -1, -1, -1, -1, -1, -1, 1, 2, 3,  -1, -1, -1, -1, -1,
                    4, 5,  -1, -1, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1}));
    // The same sequence as in the record, which shows that the export keeps the build order.
    EXPECT_EQ(host.GetIntVector(5, 3217, k + "Option/ID"), (Ints{1, 19, 11, 54, 659, 96, 102, 657, 9, 59}));
    EXPECT_EQ(host.GetStringVector(5, 3217, k + "Color/SpotColors"), (Strings{"WHITE_INK", "METALLIC_INK"}));
    EXPECT_EQ(host.GetStringVector(5, 3212, k + "Color/SpotColors"), (Strings{"WHITE_INK"}));
    EXPECT_EQ(host.GetStringVector(5, 3212, k + "Ink/Name"), (Strings{"EPSON UltraChrome GS2"}));
    EXPECT_EQ(host.GetStringVector(5, 3217, k + "Ink/Name"), (Strings{"EPSON UltraChrome GSX"}));
    EXPECT_EQ(host.GetStringVector(5, 3213, k + "Halftone/Name"), (Strings{"Epson AccuPhoto HDR"}));
    // The model is one of the RGB variants, hence 37 where the CMYK ones have 4.
    EXPECT_EQ(host.GetIntVector(5, 3227, k + "Color/Value"), (Ints{37}));
    EXPECT_EQ(host.GetIntVector(5, 3222, k + "Option/ID"), (Ints{1, 15, 3, 19, 59}));
    // Two names, one for each of the record's inks, 33 and 65.
    EXPECT_EQ(host.GetStringVector(5, 3224, k + "Ink/Name"),
              (Strings{"EPSON UltraChrome Photo Black", "EPSON UltraChrome Matte Black"}));
    // Neither the resin, dye-sublimation nor SC-T HT records are on the printer list.
    for (int id : {3230, 3231, 3228, 3229, 3219, 3220, 3221})
        EXPECT_FALSE(host.Has(5, id, k + "Manufacturer/PrnName")) << id;
}

}  // namespace
