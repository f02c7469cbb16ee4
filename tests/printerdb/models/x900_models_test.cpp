// The Stylus Pro WT7900 and the x900/x890 halftone, contone and RGB models: their identities under
// each OEM ID and name set, what the sister models inherit, and sampled keys of a whole export.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "printerdb/export/prn_info_xml.h"
#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"
#include "support/fake_ticket_host.h"
#include "support/test_dirs.h"

namespace {

using prntest::FakeTicketHost;
using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

using modeltest::Export;
using modeltest::kInfo;
using modeltest::kPluginElement;
using modeltest::Start;
const std::string kMan = "Output/Prn/Info/Manufacturer/";
const std::string kOpt = "Output/Prn/Info/Option/";
const std::string kColor = "Output/Prn/Info/Color/";
const std::string kRes = "Output/Prn/Info/Resolution/";

// Every test runs in an empty folder, so the measurement page is off unless a test asks for it.
class X900Models : public ::testing::Test {
protected:
    // The order of these two members matters: inDir is initialised from dir.path(), so dir has to
    // exist first, and on destruction inDir goes before the folder it points to.
    prntest::TempDir dir;
    prntest::ScopedCwd inDir{dir.path()};
};

// One expected identity: the OEM ID and the name set choose the database, id chooses the record in
// it, and the remaining fields are what that record must hold.
struct Named {
    int oem;
    bool altNames;
    int id;
    const char* name;
    const char* shortName;
    // In the table below this is 17 only in rows of OEM 7, and even there the 4900 models 3206,
    // 3207 and 3208 keep 6 along with their usual names.
    int manufacturerID;
    // Depends on the model alone in the table below: 3 for 146, 4 for 147 and 2 for 3207, whatever
    // the OEM ID or name set.
    int prnType;
};

// clang-format off
const Named kNames[] = {
    // WT7900
    {0, false, 150, "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) HT", "SPWT7900HT", 6, 3},
    {12, true, 150, "EPSON PX-W8000 HT", "SPWT7900HT", 6, 3},
    {12, false, 150, "EPSON Stylus Pro WT7900 HT", "SPWT7900HT", 6, 3},
    {5, false, 150, "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) HT", "SPWT7900HT", 6, 3},
    {0, false, 149, "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) CT", "SPWT7900CT", 6, 3},
    {5, false, 149, "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) Contone", "SPWT7900CT", 6, 3},
    {12, true, 149, "EPSON PX-W8000", "SPWT7900CT", 6, 3},
    {12, false, 149, "EPSON Stylus Pro WT7900", "SPWT7900CT", 6, 3},
    // halftone
    {0, false, 146, "EPSON Stylus Pro 7900/7910 (PX-H8000) HT", "SP7900HT", 6, 3},
    {7, false, 146, "Xerox 7900 HT", "Xerox7900HT", 17, 3},
    {12, true, 146, "EPSON PX-H8000 HT", "SP7900HT", 6, 3},
    {12, false, 146, "EPSON Stylus Pro 7900 HT", "SP7900HT", 6, 3},
    {19, false, 146, "EPSON Stylus Pro 7900 CTP", "SP7900HT", 6, 3},
    {19, false, 147, "EPSON Stylus Pro 9900/9910 (PX-H10000) HT", "SP9900HT", 6, 4},
    {7, false, 147, "Xerox 9900 HT", "Xerox9900HT", 17, 4},
    {12, true, 147, "EPSON PX-H10000 HT", "SP9900HT", 6, 4},
    {7, false, 3207, "EPSON Stylus Pro 4900/4910 (PX-H6000) HT", "SP4900HT", 6, 2},
    {12, true, 3207, "EPSON Stylus Pro 4900 HT", "SP4900HT", 6, 2},
    {12, false, 3207, "EPSON Stylus Pro 4900 HT", "SP4900HT", 6, 2},
    {0, false, 3201, "EPSON Stylus Pro 7890/7908 HT", "SP7890HT", 6, 3},
    {7, false, 3201, "Xerox 7890 HT", "Xerox7890HT", 17, 3},
    {12, true, 3201, "EPSON PX-H7000 HT", "SP7890HT", 6, 3},
    {7, false, 3204, "Xerox 9890 HT", "Xerox9890HT", 17, 4},
    {12, false, 3204, "EPSON Stylus Pro 9890 HT", "SP9890HT", 6, 4},
    {0, false, 3204, "EPSON Stylus Pro 9890/9908 (PX-H9000) HT", "SP9890HT", 6, 4},
    // contone
    {19, true, 144, "EPSON PX-H8000", "SP7900CT", 6, 3},
    {19, false, 144, "EPSON Stylus Pro 7900", "SP7900CT", 6, 3},
    {19, false, 145, "EPSON Stylus Pro 9900/9910 (PX-H10000) CT", "SP9900CT", 6, 4},
    {5, false, 144, "EPSON Stylus Pro 7900/7910 (PX-H8000) Contone", "SP7900CT", 6, 3},
    {5, false, 145, "EPSON Stylus Pro 9900/9910 (PX-H10000) Contone", "SP9900CT", 6, 4},
    {5, false, 3200, "EPSON Stylus Pro 7890/7908 (PX-H7000) Contone", "SP7890CT", 6, 3},
    {5, false, 3203, "EPSON Stylus Pro 9890/9809 (PX-H9000) Contone", "SP9890CT", 6, 4},
    {5, false, 3206, "EPSON Stylus Pro 4900/4910 (PX-H6000) Contone", "SP4900CT", 6, 2},
    {7, false, 144, "Xerox 7900 CT", "Xerox7900CT", 17, 3},
    {7, false, 145, "Xerox 9900 CT", "Xerox9900CT", 17, 4},
    {7, false, 3200, "Xerox 7890 CT", "Xerox7890CT", 17, 3},
    {7, false, 3203, "Xerox 9890 CT", "Xerox9890CT", 17, 4},
    {7, false, 3206, "EPSON Stylus Pro 4900/4910 (PX-H6000) CT", "SP4900CT", 6, 2},
    {21, true, 3200, "EPSON PX-H7000", "SP7890CT", 6, 3},
    {21, false, 3200, "EPSON Stylus Pro 7890 Proofing", "SP7890CT", 6, 3},
    {21, true, 3206, "EPSON Stylus Pro 4900 Proofing", "SP4900CT", 6, 2},
    {21, false, 144, "EPSON Stylus Pro 7900/7910 (PX-H8000) CT", "SP7900CT", 6, 3},
    {12, true, 145, "EPSON PX-H10000", "SP9900CT", 6, 4},
    {12, false, 3203, "EPSON Stylus Pro 9890 Proofing", "SP9890CT", 6, 4},
    {0, false, 3203, "EPSON Stylus Pro 9890/9908 (PX-H9000) CT", "SP9890CT", 6, 4},
    // RGB
    {7, false, 188, "Xerox 9900 RGB", "Xerox9900RGB", 17, 4},
    {7, false, 3208, "EPSON Stylus Pro 4900/4910 (PX-H6000) RGB", "SP4900RGB", 6, 2},
    {21, true, 3208, "EPSON Stylus Pro 4900 Photo", "SP4900RGB", 6, 2},
    {21, false, 3208, "EPSON Stylus Pro 4900 Photo", "SP4900RGB", 6, 2},
    {12, false, 3208, "EPSON Stylus Pro 4900 Photo", "SP4900RGB", 6, 2},
    {12, true, 3208, "EPSON PX-H6000 RGB", "SP4900RGB", 6, 2},
    {21, true, 3202, "EPSON PX-H7000 RGB", "SP7890RGB", 6, 3},
    {21, false, 3202, "EPSON Stylus Pro 7890 Photo", "SP7890RGB", 6, 3},
    {21, false, 3205, "EPSON Stylus Pro 9890 Photo", "SP9890RGB", 6, 4},
    {21, true, 187, "EPSON Stylus Pro 7900/7910 (PX-H8000) RGB", "SP7900RGB", 6, 3},
    {21, true, 188, "EPSON Stylus Pro 9900/9910 (PX-H10000) RGB", "SP9900RGB", 6, 4},
    {12, true, 187, "EPSON PX-H8000 RGB", "SP7900RGB", 6, 3},
    {0, false, 3205, "EPSON Stylus Pro 9890/9908 (PX-H9000) RGB", "SP9890RGB", 6, 4},
    {7, false, 3202, "Xerox 7890 RGB", "Xerox7890RGB", 17, 3},
};
// clang-format on

TEST_F(X900Models, NamesUnderEachOemAndNameSet) {
    // Databases are kept per pair of OEM ID and name set, so rows that share a pair share one
    // build and the table can list them in any order.
    std::map<std::pair<int, bool>, std::unique_ptr<CVodraPrinter>> dbs;
    for (const Named& m : kNames) {
        SCOPED_TRACE(std::to_string(m.id) + " OEM " + std::to_string(m.oem) + (m.altNames ? " alt" : ""));
        // operator[] inserts an empty pointer for a pair not seen before, and the reference lets
        // the next line fill that very entry.
        auto& db = dbs[{m.oem, m.altNames}];
        if (!db) db = std::make_unique<CVodraPrinter>(Start(m.oem, m.altNames));
        modeltest::ExpectIdentity(db->models.at(m.id), m.name, m.shortName, m.manufacturerID, m.prnType);
    }
}

// A record's capabilities apart from identity, papers and media, as one comparable text.
std::string Shared(const PrinterType& r) {
    // Options are taken with name and default, but qualities, colour modes and halftones by name
    // only. Two records that differ just in a colour value or a halftone version therefore give
    // the same text here.
    std::string s;
    for (const ResolutionType& res : r.resolutions) {
        s += "res " + std::to_string(res.x) + "x" + std::to_string(res.y);
        // The -1 fillers are written out too, so lists with the same qualities but a different
        // length do not compare equal.
        for (int q : res.qualityIndices) s.append(" ").append(std::to_string(q));
        s += "\n";
    }
    for (const QualityType& q : r.qualities) s += "q " + q.name + "\n";
    for (const ColorType& c : r.colorModes) s += "c " + c.name + "\n";
    for (int i : r.inkIDs) s += "i " + std::to_string(i) + "\n";
    for (const _HALFTONE& h : r.halftones) s += "h " + h.name + "\n";
    for (const OptionListType& o : r.options)
        s += "o " + o.name + " " + std::to_string(o.defaultValue) + "\n";
    // Of the custom GUI items only the number is compared, and of the skip flags only skipTIL.
    s += "gui " + std::to_string(r.customGuiItems.size()) + " noise " + std::to_string(r.processNoise) +
         " skip " + std::to_string(r.skipTIL) + " port " + r.portPluginName +
         std::to_string(r.portSpecialType) + "\n";
    return s;
}

TEST_F(X900Models, SisterModelsInheritTheFullBuildUnderEveryOem) {
    // The fixture has made dir the current folder, so this file turns the measurement page on. It
    // has to be written before the databases are built; otherwise the "gui" counts would be
    // compared without the page.
    prntest::WriteFile(dir / "_SpectroProofer_Settings.txt", "");
    // First the model that is compared against, then its sisters. 3206 is not listed with 144; the
    // contone export test shows that the two name their option values differently.
    const std::pair<int, Ints> chains[] = {{146, {147, 3207}}, {3201, {3204}},     {144, {145}},
                                           {3200, {3203}},     {187, {188, 3208}}, {3202, {3205}}};
    // Eight sisters under seven OEM IDs make 56 comparisons. OEM 7, which renames most models, can
    // be among them because Shared leaves the names out.
    for (int oem : {0, 5, 7, 11, 12, 19, 21}) {
        const CVodraPrinter db(Start(oem));
        for (const auto& [full, sisters] : chains)
            for (int id : sisters)
                EXPECT_EQ(Shared(db.models.at(id)), Shared(db.models.at(full))) << id << " OEM " << oem;
    }
    // Under OEM 5 the 9900 and 4900 lose "CMYK" and "Screening" with the 7900, and the contone
    // 9900 and 9890 carry the noise setting.
    const CVodraPrinter db5(Start(5));
    // The loop above would also pass if base and sisters were wrong in the same way, so for OEM 5
    // the content itself is checked: two modes, two halftones and noise 5.
    for (int id : {146, 147, 3207}) {
        std::vector<std::string> modes;
        for (const ColorType& c : db5.models.at(id).colorModes) modes.push_back(c.name);
        EXPECT_EQ(modes, (Strings{"CMYKcmkk", "CMYKOGcmkk"})) << id;
        EXPECT_EQ(db5.models.at(id).halftones.size(), 2u) << id;
        EXPECT_EQ(db5.models.at(id).processNoise, 5) << id;
    }
    // Under the same OEM ID the halftone models 3201 and 3204 and the RGB models keep -1, so the
    // noise setting must not spread to them by inheritance.
    for (int id : {3201, 3204, 187, 188, 3208, 3202, 3205})
        EXPECT_EQ(db5.models.at(id).processNoise, -1) << id;
    for (int id : {144, 145, 3200, 3203, 3206}) EXPECT_EQ(db5.models.at(id).processNoise, 5) << id;
    // The 4900 HT under OEM 19: suction default 4 like the 7900, but no plate media.
    const CVodraPrinter db19(Start(19));
    EXPECT_EQ(db19.models.at(3207).options.begin()->name, "Print direction");
    for (int id : {146, 147, 3207}) {
        // Position 4 is the fifth option. In these three models option ID 9 stands there, while in
        // 3201 and 3204 it closes the list. std::advance works for any kind of iterator, so the
        // container need not offer random access.
        auto it = db19.models.at(id).options.begin();
        std::advance(it, 4);
        EXPECT_EQ(it->name, "Paper suction") << id;
        EXPECT_EQ(it->defaultValue, 4) << id;
    }
}

// Media IDs of a record, in order.
Ints MediaIDs(const PrinterType& r) {
    Ints ids;
    for (const MEDIATYPE& m : r.mediaTypes) ids.push_back(m.id);
    return ids;
}

TEST_F(X900Models, PlateMediaEndTheX900HalftoneListsUnderOem19Only) {
    const CVodraPrinter db19(Start(19));
    const CVodraPrinter db0(Start(0));
    for (int id : {146, 147, 3201, 3204}) {
        const Ints ids = MediaIDs(db19.models.at(id));
        // The next line steps back three places from the end, which is only valid with at least
        // three IDs, hence the fatal check.
        ASSERT_GE(ids.size(), 3u) << id;
        EXPECT_EQ(Ints(ids.end() - 3, ids.end()), (Ints{4096, 4097, 4104})) << id;
        // The plate media are added and replace nothing: the OEM 0 list is exactly three entries
        // shorter.
        EXPECT_EQ(MediaIDs(db0.models.at(id)).size() + 3, ids.size()) << id;
    }
    // 3207 shares the capabilities of 146 but not its media: its list is the same under OEM 19 and
    // OEM 0, and it differs from that of 146.
    const Ints ids4900 = MediaIDs(db19.models.at(3207));
    EXPECT_EQ(ids4900, MediaIDs(db0.models.at(3207)));
    EXPECT_NE(ids4900, MediaIDs(db0.models.at(146)));
}

TEST_F(X900Models, Wt7900ThroughTheExport) {
    Export e(0);
    EXPECT_EQ(e.StrVec(150, kColor + "Name"), (Strings{"CMYKcm", "CMYKOGcm", "CMYK"}));
    EXPECT_EQ(e.IntVec(150, kColor + "Value"), (Ints{6, 30, 4}));
    EXPECT_EQ(e.IntVec(150, "Output/Prn/Info/Ink/Value"), (Ints{244}));
    EXPECT_EQ(e.StrVec(150, "Output/Prn/Info/Ink/Name"), (Strings{"EPSON UltraChrome HDR White"}));
    EXPECT_EQ(e.StrVec(150, "Output/Prn/Info/Color/SpotColors"), (Strings{"WHITE_INK"}));
    EXPECT_EQ(e.StrVec(149, "Output/Prn/Info/Color/SpotColors"), (Strings{"WHITE_INK"}));
    EXPECT_EQ(e.StrVec(150, "Output/Prn/Info/Halftone/Name"),
              (Strings{"Error diffusion (SE1)", "Screening"}));
    EXPECT_EQ(e.IntVec(150, "Output/Prn/Info/Halftone/Version"), (Ints{300, 100}));
    EXPECT_EQ(e.IntVec(150, kRes + "X"), (Ints{720, 720, 1440}));
    EXPECT_EQ(e.IntVec(150, kRes + "Y"), (Ints{720, 1440, 1440}));
    // The lists of the three resolutions are written one after another, two entries each: 720x720
    // gives 0 1, 720x1440 gives 0 -1 and 1440x1440 gives 1 -1.
    EXPECT_EQ(e.IntVec(150, "Output/Prn/Info/Quality/Index"), (Ints{0, 1, 0, -1, 1, -1}));
    EXPECT_EQ(e.Int(150, kRes + "Default_Y"), 1440);
    // Three lists of seven entries: 1 4 with five fillers, 1 4 5 with four, and 5 with six.
    // Without the fillers a reader could not tell where one resolution ends.
    EXPECT_EQ(e.IntVec(149, "Output/Prn/Info/Quality/Index"),
              (Ints{1, 4, -1, -1, -1, -1, -1, 1, 4, 5, -1, -1, -1, -1, 5, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(e.StrVec(149, "Output/Prn/Info/Halftone/Name"), (Strings{"Epson AccuPhoto HDR"}));
    EXPECT_EQ(e.Int(149, "Output/Prn/Info/Halftone/Default"), 7);
    EXPECT_EQ(e.IntVec(150, kOpt + "ID"), (Ints{1, 3, 19, 51, 59, 52, 63, 65, 96, 95, 54, 55, 56, 91, 9}));
    EXPECT_EQ(e.IntVec(149, kOpt + "ID"), (Ints{1, 3, 19, 51, 59, 52, 63, 65, 96, 54, 55, 56, 91, 95, 9}));
    // Runs parallel to the IDs above: ID 56 has ten values, ID 91 one and ID 9, the last, five.
    // The single default other than 0 in the next vector, 4, belongs to ID 56.
    EXPECT_EQ(e.IntVec(150, kOpt + "NumOfSup"), (Ints{2, 3, 1, 1, 0, 1, 0, 0, 0, 1, 4, 2, 10, 1, 5}));
    EXPECT_EQ(e.IntVec(150, kOpt + "Default"), (Ints{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0}));
    // The last five values are "Paper suction"; before them "Tinted White" (one ranged value).
    const Ints v150 = e.IntVec(150, kOpt + "Sup/Value1");
    const Ints v149 = e.IntVec(149, kOpt + "Sup/Value1");
    ASSERT_GE(v150.size(), 5u);
    ASSERT_GE(v149.size(), 5u);
    EXPECT_EQ(Ints(v150.end() - 5, v150.end()), (Ints{0, 43, 34, 26, 18}));
    EXPECT_EQ(Ints(v149.end() - 5, v149.end()), (Ints{100, 84, 66, 50, 34}));
    // The counts above add up to 31 values, the last five of them for ID 9. With one entry per
    // value, size() - 6 is index 25, the single value of ID 91.
    const Ints f150 = e.IntVec(150, kOpt + "Sup/Factor");
    const Ints m150 = e.IntVec(150, kOpt + "Sup/Value2");
    EXPECT_EQ(f150[f150.size() - 6], 10);
    EXPECT_EQ(m150[m150.size() - 6], 200);
    EXPECT_EQ(e.IntVec(150, "Output/Prn/Info/Port/Type"), (Ints{6, 2}));
    EXPECT_EQ(e.IntVec(149, "Output/Prn/Info/Port/Ip/Protocol"), (Ints{1, 1}));
    EXPECT_EQ(e.Str(149, "Output/Prn/Info/Port/Plugin/Name"), "EpsonPort");
    EXPECT_EQ(e.Int(150, "Output/Prn/Info/Port/Special/Type"), 6);
}

TEST_F(X900Models, Wt7900UnderOem11And12) {
    Export e11(11);
    EXPECT_EQ(e11.StrVec(150, kColor + "Name"), (Strings{"CMYKOGcm"}));
    EXPECT_EQ(e11.StrVec(150, "Output/Prn/Info/Halftone/Name"), (Strings{"Error diffusion (SE1)"}));
    // One option fewer than the 15 under OEM 0, for 149 as well as for 150. OEM 12 below keeps all
    // 15 and only drops the CMYK mode and "Screening".
    EXPECT_EQ(e11.IntVec(150, kOpt + "ID").size(), 14u);
    EXPECT_EQ(e11.IntVec(149, kOpt + "ID").size(), 14u);
    Export e12(12);
    EXPECT_EQ(e12.StrVec(150, kColor + "Name"), (Strings{"CMYKcm", "CMYKOGcm"}));
    EXPECT_EQ(e12.StrVec(150, "Output/Prn/Info/Halftone/Name"), (Strings{"Error diffusion (SE1)"}));
    EXPECT_EQ(e12.IntVec(150, kOpt + "ID").size(), 15u);
}

TEST_F(X900Models, HalftoneModelsThroughTheExport) {
    Export e0(0);
    EXPECT_EQ(e0.StrVec(146, kColor + "Name"), (Strings{"CMYKcmkk", "CMYKOGcmkk", "CMYK"}));
    EXPECT_EQ(e0.IntVec(146, kColor + "Value"), (Ints{18, 31, 4}));
    EXPECT_EQ(e0.IntVec(3207, "Output/Prn/Info/Ink/Value"), (Ints{242, 243}));
    EXPECT_EQ(e0.StrVec(146, "Output/Prn/Info/Ink/Name"),
              (Strings{"EPSON UltraChrome HDR", "EPSON UltraChrome HDR Matte Black"}));
    EXPECT_EQ(e0.StrVec(147, "Output/Prn/Info/Halftone/Name"),
              (Strings{"Error diffusion (SE1)", "Stochastic screening (SE2)", "Screening"}));
    EXPECT_EQ(e0.IntVec(146, kRes + "X"), (Ints{2880, 1440, 720, 720}));
    // Pairs in the order of the resolutions: 2880x1440 and 1440x1440 give 1 -1 each, 720x1440 and
    // 720x720 give 0 1 each.
    EXPECT_EQ(e0.IntVec(146, "Output/Prn/Info/Quality/Index"), (Ints{1, -1, 1, -1, 0, 1, 0, 1}));
    // The position of ID 9 tells the two halftone families apart: fifth in 3207, last in 3204 on
    // the next line. The IDs themselves are the same eleven.
    EXPECT_EQ(e0.IntVec(3207, kOpt + "ID"), (Ints{1, 15, 3, 19, 9, 51, 59, 52, 63, 64, 65}));
    EXPECT_EQ(e0.IntVec(3204, kOpt + "ID"), (Ints{1, 15, 3, 19, 51, 59, 52, 63, 64, 65, 9}));
    EXPECT_EQ(e0.StrVec(3201, kColor + "Name"), (Strings{"CMYKcmkk", "CMYK"}));
    EXPECT_EQ(e0.IntVec(3204, "Output/Prn/Info/Ink/Value"), (Ints{58, 59}));
    EXPECT_EQ(e0.StrVec(3204, "Output/Prn/Info/Halftone/Name"),
              (Strings{"Error diffusion (SE1)", "Screening"}));
    // The record holds noise -1 under OEM 0, and for that value the export leaves the key out
    // altogether.
    EXPECT_FALSE(e0.host.Has(kInfo, 146, "Process/Noise"));
    for (int id : {146, 147, 3207, 3201, 3204}) {
        EXPECT_EQ(e0.Str(id, "Output/Prn/Info/Port/Plugin/Name"), "EpsonPort") << id;
        EXPECT_EQ(e0.IntVec(id, "Output/Prn/Info/Port/Type"), (Ints{6, 2})) << id;
    }
    Export e11(11);
    EXPECT_EQ(e11.StrVec(146, kColor + "Name"), (Strings{"CMYKOGcmkk"}));
    EXPECT_EQ(e11.StrVec(3201, kColor + "Name"), (Strings{"CMYKcmkk"}));
    // Compared with the OEM 0 list above, ID 63 is gone and the order of the others is unchanged.
    EXPECT_EQ(e11.IntVec(3204, kOpt + "ID"), (Ints{1, 15, 3, 19, 51, 59, 52, 64, 65, 9}));
    Export e12(12);
    EXPECT_EQ(e12.StrVec(146, "Output/Prn/Info/Halftone/Name"),
              (Strings{"Error diffusion (SE1)", "Stochastic screening (SE2)"}));
    EXPECT_EQ(e12.StrVec(3201, kColor + "Name"), (Strings{"CMYKcmkk"}));
    Export e5(5);
    // In contrast to 146, model 3201 keeps noise -1 under OEM 5, so no setting of 5 may come back
    // here. It keeps "Screening" as well.
    EXPECT_EQ(e5.Int(3201, "Process/Noise"), -999);
    EXPECT_EQ(e5.StrVec(3201, "Output/Prn/Info/Halftone/Name"),
              (Strings{"Error diffusion (SE1)", "Screening"}));
}

TEST_F(X900Models, ContoneAndRgbModelsThroughTheExport) {
    Export e0(0);
    for (int id : {144, 145, 3200, 3203, 3206}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(e0.StrVec(id, kColor + "Name"), (Strings{"CMYK"}));
        EXPECT_EQ(e0.IntVec(id, "Output/Prn/Info/Halftone/Value"), (Ints{7}));
        // The option IDs agree across the five contone models, including 3206, although the names
        // of its option values differ, as checked further down.
        EXPECT_EQ(e0.IntVec(id, kOpt + "ID"), (Ints{1, 15, 3, 19, 51, 59, 52, 63, 64, 65, 9}));
    }
    EXPECT_EQ(e0.StrVec(3203, "Output/Prn/Info/Halftone/Name"), (Strings{"Epson AccuPhoto"}));
    EXPECT_EQ(e0.IntVec(3203, "Output/Prn/Info/Ink/Value"), (Ints{58, 59}));
    EXPECT_EQ(e0.StrVec(3206, kOpt + "Sup/Name").back(), "-4");
    // ID 9 closes the option list, so its five value names end this vector and size() - 5 is the
    // first of them. It reads "Standard" in 3206 and "Use printer settings" in 144.
    const Strings names3206 = e0.StrVec(3206, kOpt + "Sup/Name");
    EXPECT_EQ(names3206[names3206.size() - 5], "Standard");
    const Strings names144 = e0.StrVec(144, kOpt + "Sup/Name");
    EXPECT_EQ(names144[names144.size() - 5], "Use printer settings");
    EXPECT_EQ(e0.IntVec(145, "Output/Prn/Info/Quality/Index"),
              (Ints{0, 1, 2, 3, 4, 6, -1, 1, 2, 3, 4, 5, 6, -1, 5, -1, -1, -1, -1, -1, -1}));
    for (int id : {187, 188, 3208, 3202, 3205}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(e0.StrVec(id, kColor + "Name"), (Strings{"RGB Device", "RGB Colorimetric"}));
        EXPECT_EQ(e0.IntVec(id, kColor + "LinMode"), (Ints{37, 37}));
        // The values are not in rising order: 8 and 7 lead the list. An entry of Quality/Index
        // must therefore not be mixed up with a quality's value.
        EXPECT_EQ(e0.IntVec(id, "Output/Prn/Info/Quality/Value"), (Ints{8, 7, 0, 1, 2, 3, 4, 5, 6}));
        // The contone list with ID 66 added after ID 19, twelve options in total.
        EXPECT_EQ(e0.IntVec(id, kOpt + "ID"), (Ints{1, 15, 3, 19, 66, 51, 59, 52, 63, 64, 65, 9}));
        EXPECT_EQ(e0.Int(id, "Output/Prn/Info/Linearization/SkipTIL"), 1);
    }
    // Three lists of nine entries: eight qualities and one filler for 360x360, five and four for
    // 720x720, one and eight for 1440x1440.
    EXPECT_EQ(
        e0.IntVec(3208, "Output/Prn/Info/Quality/Index"),
        (Ints{0, 1, 2, 3, 4, 5, 6, 8, -1, 3, 4, 5, 6, 8, -1, -1, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(e0.IntVec(3205, "Output/Prn/Info/Ink/Value"), (Ints{58, 59}));
    Export e5(5);
    for (int id : {144, 145, 3200, 3203, 3206}) EXPECT_EQ(e5.Int(id, "Process/Noise"), 5) << id;
    Export e11(11);
    // Eleven options under OEM 0, ten here; the option dropped under OEM 11 is missing from the
    // contone models as well.
    EXPECT_EQ(e11.IntVec(3206, kOpt + "ID").size(), 10u);
}

TEST_F(X900Models, MeasurementPageOnlyWithTheSettingsFileInTheCurrentFolder) {
    const int withPage[] = {146, 147, 3207, 144, 145, 3200, 3203, 3206, 187, 188, 3208, 3202, 3205};
    {
        // The first export runs while the folder is still empty and ends with its block, before
        // the settings file is created. Creating the file earlier would make this half of the test
        // fail.
        Export e(0);
        for (int id : withPage) EXPECT_FALSE(e.host.Has(kInfo, id, "Output/Prn/Info/CustomGui/ID")) << id;
    }
    prntest::WriteFile(dir / "_SpectroProofer_Settings.txt", "");
    Export e(0);
    for (int id : withPage) {
        const Strings ids = e.StrVec(id, "Output/Prn/Info/CustomGui/ID");
        ASSERT_FALSE(ids.empty()) << id;
        EXPECT_EQ(ids.front(), "EpsonSC_Measurement_Hd") << id;
    }
    // These models get no measurement page even with the settings file present, so the file is
    // needed but does not suffice.
    for (int id : {3201, 3204, 150, 149})
        EXPECT_TRUE(e.StrVec(id, "Output/Prn/Info/CustomGui/ID").empty()) << id;
}

}  // namespace
