// The K3 paper and tray sets: the fixed lists, the set chosen by model and OEM ID, and what it
// writes into a record.
#include "printerdb/k3_paper_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "printerdb/vodra_printer.h"

namespace {

// Sets oemID and leaves the other start parameters at their defaults, so two databases built here
// differ in nothing but the OEM.
CVodraPrinter::StartParameter ForOem(int oemID) {
    CVodraPrinter::StartParameter start;
    start.oemID = oemID;
    return start;
}

// Makes a new database and an empty record on each call, so no result depends on an earlier one.
// The model goes in as an argument; the record's own ID is not set.
PrinterType Build(int modelID, int oemID) {
    CVodraPrinter db(ForOem(oemID));
    PrinterType record;
    db.SetPaperEpsonK3(record, modelID);
    return record;
}

// Keeps list order and repeats, so comparing two results also compares order. A paper listed plain
// and borderless appears twice.
std::vector<int> PaperIDs(const PrinterType& r) {
    std::vector<int> ids;
    for (const PaperMarginType& p : r.papers) ids.push_back(p.id);
    return ids;
}

// Looks at the first tray of each paper only: a sheet with trays {1, 13, -1} counts for tray 1 and
// not for 13. Since front() is read unchecked, each paper needs at least one tray.
std::vector<int> PaperIDsOnTray(const PrinterType& r, int tray) {
    std::vector<int> ids;
    for (const PaperMarginType& p : r.papers)
        if (p.trays.front() == tray) ids.push_back(p.id);
    return ids;
}

// Returns the first match in list order, which matters when a paper is listed for several trays.
// The pointer points into r.papers, so the record must be a named object that outlives it; null
// means no match.
const PaperMarginType* FindPaper(const PrinterType& r, int id, bool borderless) {
    for (const PaperMarginType& p : r.papers)
        if (p.id == id && (p.borderless != 0) == borderless) return &p;
    return nullptr;
}

TEST(K3PaperLists, FiftyThreeListsOfTheirLengths) {
    const auto lists = K3PaperLists();
    ASSERT_EQ(lists.size(), 53u);
    ASSERT_EQ(kK3ListCount, 53);
    std::size_t total = 0;
    std::set<std::string> names;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The enum value must equal the position in the list, because the lookups further down
        // index by the cast enum.
        EXPECT_EQ(static_cast<std::size_t>(lists[i].list), i) << lists[i].name;
        // A set drops repeats, so reaching 53 entries proves that the list names are distinct.
        names.insert(lists[i].name);
        total += lists[i].ids.size();
    }
    EXPECT_EQ(names.size(), 53u);
    EXPECT_EQ(total, 689u);  // the sum of the 53 stated lengths
    auto length = [&](K3List l) { return lists[static_cast<int>(l)].ids.size(); };
    EXPECT_EQ(length(K3List::iRollFormatIDs17), 13u);
    EXPECT_EQ(length(K3List::iAutoSheetFormatIDs3800), 24u);
    EXPECT_EQ(length(K3List::iBorderlessManualFormatIDs44), 24u);
    EXPECT_EQ(length(K3List::iRollFormatIDs17USA), 4u);
    EXPECT_EQ(length(K3List::iBorderlessRollFormatIDs24USA), 5u);
    EXPECT_EQ(length(K3List::iRollFormatIDs44_50m), 14u);
    // Checks both ends of the last list, so a shifted or cut list shows up even if its length is
    // right.
    const auto& last = lists[static_cast<int>(K3List::iRollFormatIDs44_50m)].ids;
    EXPECT_EQ(last.front(), 815);
    EXPECT_EQ(last.back(), 272);
}

TEST(K3PaperLists, EverySizeAndDefaultPaperHasARow) {
    CVodraPrinter db(ForOem(0));
    for (const K3PaperList& list : K3PaperLists())
        for (int id : list.ids) EXPECT_EQ(db.paperSizes.count(id), 1u) << list.name << " " << id;
    // Maps each model to the set that claimed it. emplace reports false for a key already present,
    // so a model listed in two sets fails here.
    std::map<int, char> owner;
    ASSERT_EQ(K3PaperSets().size(), 16u);
    for (const K3PaperSet& set : K3PaperSets()) {
        for (int model : set.modelIDs) EXPECT_TRUE(owner.emplace(model, set.name).second) << model;
        for (const K3Tray& tray : set.trays)
            EXPECT_EQ(db.paperSizes.count(tray.defaultPaperID), 1u) << set.name;
        for (const K3PaperEntry& entry : set.entries) {
            // An entry names either a list or a single paper. The single ID has to be a known size
            // only when the list is kNone.
            EXPECT_TRUE(entry.list != K3List::kNone || db.paperSizes.count(entry.singleID) == 1) << set.name;
            EXPECT_GT(entry.trays.count, 0) << set.name;
        }
    }
    EXPECT_EQ(owner.size(), 78u);
}

TEST(K3PaperSets, ModelInNoSetKeepsNothing) {
    CVodraPrinter db(ForOem(0));
    PrinterType r;
    // Fills the record first, so the empty lists checked below prove that the call cleared them.
    CVodraPrinter::setTray(r, "Roll", 9, 22, true, false);
    CVodraPrinter::setPaper(r, 18, {9}, 1, 1, 1, 1, false, PaperMarginType::eUserDefNone);
    r.ppdPapers.push_back(PaperMarginType{});
    r.defaultTray = 7;
    db.SetPaperEpsonK3(r, 104);
    EXPECT_TRUE(r.trays.empty());
    EXPECT_TRUE(r.defaultPaperIDs.empty());
    EXPECT_TRUE(r.papers.empty());
    EXPECT_TRUE(r.ppdPapers.empty());
    // The default tray is left as it was: for a model without a set the lists are emptied, but
    // this value is not reset.
    EXPECT_EQ(r.defaultTray, 7);
}

TEST(K3PaperSets, CallingTwiceGivesTheListsOfOneCall) {
    CVodraPrinter db(ForOem(0));
    PrinterType once, twice;
    db.SetPaperEpsonK3(once, 190);
    db.SetPaperEpsonK3(twice, 190);
    // If the second call appended instead of replacing, the paper list of this record would be
    // twice as long as that of the other.
    db.SetPaperEpsonK3(twice, 190);
    EXPECT_EQ(PaperIDs(once), PaperIDs(twice));
    EXPECT_EQ(once.defaultPaperIDs, twice.defaultPaperIDs);
    EXPECT_EQ(once.trays.size(), twice.trays.size());
}

TEST(K3PaperSets, SetAListsEachRollTwice) {
    const PrinterType r = Build(131, 0);
    // The first two terms are the 13 rolls, once plain and once borderless; with 21 and 12 more
    // entries this makes 59 papers.
    EXPECT_EQ(r.papers.size(), 13u + 13u + 21u + 12u);
    const PaperMarginType* plain = FindPaper(r, 40, false);
    const PaperMarginType* borderless = FindPaper(r, 40, true);
    ASSERT_TRUE(plain && borderless);
    // Tray vectors in this set have three places; places without a tray hold -1.
    EXPECT_EQ(plain->trays, (std::vector<int>{9, -1, -1}));
    EXPECT_EQ(plain->left, 296);
    // The borderless entry carries the plain margin with its sign turned, 296 becoming -296, and
    // the measuring margin follows it.
    EXPECT_EQ(borderless->left, -296);
    EXPECT_EQ(borderless->measureLeft, -296);
    EXPECT_EQ(borderless->userDef, PaperMarginType::eUserDefNone);
    const PaperMarginType* sheet = FindPaper(r, 286, false);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->trays, (std::vector<int>{1, 13, -1}));
    EXPECT_EQ(sheet->bottom, 1400);
    EXPECT_EQ(FindPaper(r, 257, true)->top, 296);  // borderless sheets keep top and bottom margins

    ASSERT_EQ(r.trays.size(), 3u);
    EXPECT_EQ(r.trays.front().name, "Roll");
    EXPECT_EQ(r.trays.front().roll, 1);
    EXPECT_EQ(r.trays.front().borderless, 1);
    EXPECT_EQ(r.trays.back().name, "Manual Tray");
    EXPECT_EQ(r.trays.back().value, 13);
    EXPECT_EQ(r.trays.back().roll, 0);
    // One default paper for each tray, in tray order: 40 for the roll, then 158 for each of the
    // two others.
    EXPECT_EQ(r.defaultPaperIDs, (std::vector<int>{40, 158, 158}));
    EXPECT_EQ(r.defaultTray, 9);
}

TEST(K3PaperSets, SetHHasNoBorderlessAndSwitchesOnOem12) {
    for (int model : {149, 150}) {
        // OEM 21 is tried as well because it selects US variants in other sets; here it must give
        // the same 17 rolls as OEM 0.
        for (int oem : {0, 12, 21}) {
            const PrinterType r = Build(model, oem);
            for (const PaperMarginType& p : r.papers) EXPECT_EQ(p.borderless, 0);
            for (const PaperTrayType& t : r.trays) EXPECT_EQ(t.borderless, 0);
            const std::size_t rolls = oem == 12 ? 6u : 17u;  // the US SpectroProofer list under OEM 12 only
            EXPECT_EQ(PaperIDsOnTray(r, 9).size(), rolls) << model << " " << oem;
            EXPECT_EQ(PaperIDsOnTray(r, 13).size(), 12u);
        }
    }
}

TEST(K3PaperSets, SpectroProoferRollsMeasureTheirOwnArea) {
    const PrinterType e = Build(144, 0);
    const PaperMarginType* p292 = FindPaper(e, 292, false);
    const PaperMarginType* p293 = FindPaper(e, 293, false);
    ASSERT_TRUE(p292 && p293);
    EXPECT_EQ(p292->left, 296);
    EXPECT_EQ(p292->right, 296);
    // Only the right measuring margin differs from the print margin: paper 292 prints to 296 but
    // measures to 880.
    EXPECT_EQ(p292->measureLeft, 296);
    EXPECT_EQ(p292->measureRight, 880);
    EXPECT_EQ(p293->measureRight, 11040);
    EXPECT_EQ(FindPaper(e, 296, false)->measureRight, 9480);
    EXPECT_EQ(FindPaper(e, 297, false)->measureRight, 1580);
    // A roll from the same set without an area of its own keeps the usual 296.
    EXPECT_EQ(FindPaper(e, 22, false)->measureRight, 296);

    const PrinterType f = Build(145, 0);
    EXPECT_EQ(FindPaper(f, 294, false)->measureRight, 5960);
    EXPECT_EQ(FindPaper(f, 295, false)->measureRight, 11040);
    EXPECT_EQ(FindPaper(f, 18, false)->measureRight, 296);
}

TEST(K3PaperSets, OnlyModel146TakesTheOem19Sheets) {
    EXPECT_NE(std::ranges::count(PaperIDsOnTray(Build(146, 19), 13), 298), 0);
    for (int model : {144, 187, 3200, 3201, 3202}) {
        EXPECT_EQ(std::ranges::count(PaperIDs(Build(model, 19)), 298), 0) << model;
        // Compares the whole list with that of OEM 0, so any other change under OEM 19 fails too,
        // not just paper 298.
        EXPECT_EQ(PaperIDs(Build(model, 19)), PaperIDs(Build(model, 0))) << model;
    }
    EXPECT_EQ(std::ranges::count(PaperIDs(Build(146, 0)), 298), 0);
}

TEST(K3PaperSets, UsVariantsUnderOem21) {
    const PrinterType b = Build(135, 21);
    ASSERT_EQ(b.trays.size(), 3u);
    std::vector<std::string> names;
    for (const PaperTrayType& t : b.trays) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Sheet Feeder", "Front Manual Path", "Rear Manual Path"}));
    EXPECT_EQ(b.defaultPaperIDs, (std::vector<int>{256, 256, 256}));
    // Six groups of papers, 65 in total. A paper that belongs to several groups counts once in
    // each.
    EXPECT_EQ(b.papers.size(), 16u + 13u + 10u + 7u + 11u + 8u);
    EXPECT_EQ(b.papers.front().id, 147);
    EXPECT_EQ(b.papers.front().left, 296);

    const PrinterType e = Build(3200, 21);
    EXPECT_EQ(PaperIDsOnTray(e, 9).size(), 6u + 5u);
    EXPECT_EQ(PaperIDsOnTray(e, 13).size(), 14u + 14u);
    // Under OEM 21 this roll still has the measuring margin that it has under OEM 0.
    EXPECT_EQ(FindPaper(e, 22, false)->measureRight, 296);
    EXPECT_EQ(e.defaultPaperIDs, (std::vector<int>{22, 256}));

    const PrinterType f = Build(147, 21);
    EXPECT_EQ(PaperIDsOnTray(f, 9).size(), 8u + 7u);
    EXPECT_EQ(PaperIDsOnTray(f, 13).size(), 16u + 16u);
    EXPECT_EQ(f.defaultPaperIDs, (std::vector<int>{18, 256}));

    const PrinterType l = Build(3207, 21);
    // Two groups of 4 and four groups of 11 give 52 papers.
    EXPECT_EQ(l.papers.size(), 4u + 4u + 11u + 11u + 11u + 11u);
    EXPECT_EQ(l.defaultPaperIDs, (std::vector<int>{40, 256, 256, 256}));
    EXPECT_EQ(l.trays.front().name, "Roll");
}

TEST(K3PaperSets, OtherOemsGiveTheDefaultVariant) {
    for (int model : {135, 144, 146, 145, 149, 3206}) {
        const std::vector<int> standard = PaperIDs(Build(model, 0));
        // None of these OEM IDs has a variant in the sets tried, so each must fall back to the
        // lists of OEM 0, in the same order.
        for (int oem : {1, 5, 11, 20, 22})
            EXPECT_EQ(PaperIDs(Build(model, oem)), standard) << model << " " << oem;
    }
    // The default papers fall back too: OEM 21 gives 256 for all three trays of this model, the
    // standard variant 158, 158 and 256.
    EXPECT_EQ(Build(135, 5).defaultPaperIDs, (std::vector<int>{158, 158, 256}));
}

TEST(K3PaperSets, TrayVectorsAreAsListed) {
    const PrinterType n = Build(3219, 0);
    EXPECT_EQ(n.trays.size(), 3u);
    // The length of the tray vector belongs to the set: two places here, four for model 200 and
    // three for model 131.
    for (const PaperMarginType& p : n.papers) EXPECT_EQ(p.trays.size(), 2u);
    EXPECT_EQ(PaperIDsOnTray(n, 19).size(), 12u);  // the 24-inch sheets once more on the front tray
    EXPECT_EQ(n.defaultPaperIDs, (std::vector<int>{22, 152, 152}));

    const PrinterType k = Build(200, 0);
    EXPECT_EQ(PaperIDsOnTray(k, 32), (std::vector<int>{158, 158}));
    EXPECT_EQ(FindPaper(k, 158, true)->bottom, -452);
    for (const PaperMarginType& p : k.papers) EXPECT_EQ(p.trays.size(), 4u);
    EXPECT_EQ(k.trays.back().name, "Roll");
    // The default tray need not be the roll: here the roll is the last tray and tray 1 is the
    // default.
    EXPECT_EQ(k.defaultTray, 1);

    const PrinterType m = Build(3212, 0);
    EXPECT_EQ(m.papers.size(), 34u);
    EXPECT_EQ(FindPaper(m, 811, false)->left, 508);
    EXPECT_EQ(m.papers.back().left, 1500);
    // The last paper goes on tray 10 with a left margin of 1500, far wider than the 508 of paper
    // 811 in the same set.
    EXPECT_EQ(m.papers.back().trays, (std::vector<int>{10, -1}));
    EXPECT_EQ(m.trays.back().name, "Roll with holding plate");
}

}  // namespace
