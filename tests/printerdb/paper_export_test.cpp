// A model's papers and trays, and the supported cut-sheet list in element 0, on synthetic records
// and a small synthetic paper-size table.
#include <set>
#include <string>
#include <vector>

#include "export_writer_fixture.h"

namespace {

using namespace prntest;

constexpr const char* kPrn = "Output/Prn/Info/Media/";
constexpr const char* kPpd = "Output/PPD/Info/Media/";
constexpr const char* kListVersion = "Output/Prn/Info/Media/ListVersion";
constexpr const char* kName = "Output/Prn/Info/Media/Name";
constexpr const char* kID = "Output/Prn/Info/Media/ID";
constexpr const char* kWidth = "Output/Prn/Info/Media/Size/Width";
constexpr const char* kHeight = "Output/Prn/Info/Media/Size/Height";
constexpr const char* kFormType = "Output/Prn/Info/Media/FormType";
// In the order in which the tray export writes them, because the tray test compares the recorded
// calls by index into this array.
constexpr const char* kTrayKeys[] = {"Output/Prn/Info/Tray/Name", "Output/Prn/Info/Tray/Value",
                                     "Output/Prn/Info/Tray/Borderless", "Output/Prn/Info/Tray/Roll"};
constexpr const char* kTrayDefault = "Output/Prn/Info/Tray/Default";

std::string Prn(const char* leaf) {
    return std::string(kPrn) + leaf;
}
std::string Ppd(const char* leaf) {
    return std::string(kPpd) + leaf;
}

// The per-model keys in their order of writing, with the value type of each: the 17 of the
// printer block, then the 14 of the PPD block (no form type, no measure).
struct PaperKey {
    const char* leaf;
    // Type of the stored value: keys with 2 are read back as int below, with 3 as double and with
    // 4 as string.
    int type;
    // False for UseTray, whose length is the sum of the papers' tray lists, and for DefaultID,
    // which has one entry per tray.
    bool perPaper;  // one element per exported paper
};
constexpr PaperKey kPrnBlock[] = {
    {"Name", 4, true},          {"FormType", 2, true},      {"ID", 2, true},
    {"Size/Width", 3, true},    {"Size/Height", 3, true},   {"Margin/Top", 3, true},
    {"Margin/Bottom", 3, true}, {"Margin/Left", 3, true},   {"Margin/Right", 3, true},
    {"Borderless", 2, true},    {"UserDef", 2, true},       {"EditWidth", 2, true},
    {"EditHeight", 2, true},    {"UseTray", 2, false},      {"DefaultID", 2, false},
    {"Measure/Left", 3, true},  {"Measure/Right", 3, true},
};
// rfind with start 0 only finds the text at the very beginning, so this tests for the prefix
// "Measure/". Leaving out FormType and the two measure keys turns the 17 keys into 14.
bool InPpdBlock(const PaperKey& k) {
    return std::string(k.leaf) != "FormType" && std::string(k.leaf).rfind("Measure/", 0) != 0;
}

class PaperExport : public ExportWriterTest {
protected:
    // The table is emptied first so that only these rows count. Sizes are given in hundredths of a
    // millimetre: 84100 is exported as 841.0. The flag after each dimension makes it editable, and
    // the last flag marks a user-defined size.
    PaperExport() {
        db.paperSizes.clear();
        db.addPaperSize(114, "A4", 21000, false, 29700, false, kPaperFormSheet, false);
        db.addPaperSize(150, "A0", 84100, false, 118800, false, kPaperFormSheet, false);
        db.addPaperSize(163, "A4 (second)", 21000, false, 29700, false, kPaperFormSheet, false);
        db.addPaperSize(200, "Roll 24\"", 61000, true, 0, true, kPaperFormRoll, false);
        db.addPaperSize(300, "Custom", 1000, true, 1000, true, kPaperFormSheet, true);
    }
    std::vector<KeyWrite> Element0() const { return Trace(5, 0); }
    // Handed to the paper export, which adds the IDs it has written. What is already in the set
    // stays there.
    std::set<int> supported;
    RecordingLog log;
};

TEST_F(PaperExport, TwoPapersWriteBothBlocksInOrder) {
    // A0 borderless with overspray on a roll, A4 on the roll and a sheet tray; a roll with
    // default paper 18 and a sheet tray with default 25.
    CVodraPrinter::setPaper(record(), 150, {9, -1}, -296, -296, 0, 1500, true, PaperMarginType::eUserDefNone);
    // The four numbers after the trays are left, right, top and bottom in hundredths of a
    // millimetre, so 300, 500, 100, 1400 come back as 3.0, 5.0, 1.0 and 14.0. The two extra ones,
    // 250 and 450, set a measuring area of its own, 2.5 and 4.5.
    CVodraPrinter::setPaper(record(), 200, {9, 13, -1}, 300, 500, 100, 1400, 250, 450, false,
                            PaperMarginType::eUserDefNone);
    // After the tray's value and default paper come the roll flag and then the borderless flag,
    // the reverse of the order in which the two keys are written.
    CVodraPrinter::setTray(record(), "Roll", 9, 18, true, false);
    CVodraPrinter::setTray(record(), "Tray 1", 13, 25, false, true);
    EXPECT_EQ(GetPrinterPaperXML(kModel, table(), &log, supported), 2);

    std::vector<KeyWrite> expected;
    // The 5 is right for UseTray: the tray lists {9, -1} and {9, 13, -1} are joined with their -1
    // entries, two plus three. DefaultID gets the 5 as well at first and is corrected below.
    for (const PaperKey& k : kPrnBlock) expected.push_back(Vec(Prn(k.leaf), k.type, k.perPaper ? 2 : 5));
    for (const PaperKey& k : kPrnBlock)
        if (InPpdBlock(k)) expected.push_back(Vec(Ppd(k.leaf), k.type, k.perPaper ? 2 : 5));
    for (KeyWrite& w : expected)  // DefaultID: one entry per tray
        if (w.key.ends_with("DefaultID")) w.count = 2;
    // 17 and 14 keys. The check catches a change to the key table or to InPpdBlock before the long
    // comparison that follows.
    ASSERT_EQ(expected.size(), 31u);
    EXPECT_EQ(Trace(), expected);

    EXPECT_EQ(host.GetStringVector(5, kModel, Prn("Name")), (std::vector<std::string>{"A0", "Roll 24\""}));
    // 5 is the form type of a cut sheet and 3 that of a roll; the stored lists further down use
    // the same numbers.
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("FormType")), (std::vector<int>{5, 3}));
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("ID")), (std::vector<int>{150, 200}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Size/Width")), (std::vector<double>{841.0, 610.0}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Size/Height")), (std::vector<double>{1188.0, 0.0}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Margin/Top")), (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Margin/Bottom")), (std::vector<double>{15.0, 14.0}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Margin/Left")), (std::vector<double>{-2.96, 3.0}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Margin/Right")), (std::vector<double>{-2.96, 5.0}));
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("Borderless")), (std::vector<int>{1, 0}));
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("UserDef")), (std::vector<int>{0, 0}));
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("EditWidth")), (std::vector<int>{0, 1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("EditHeight")), (std::vector<int>{0, 1}));
    // The -1 after 9 and after 13 closes the list of each paper, which is what lets a reader split
    // the joined vector again.
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("UseTray")), (std::vector<int>{9, -1, 9, 13, -1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("DefaultID")), (std::vector<int>{18, 25}));
    // The measuring area follows the margins unless the paper gives its own.
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Measure/Left")), (std::vector<double>{-2.96, 2.5}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Prn("Measure/Right")), (std::vector<double>{-2.96, 4.5}));
    // The PPD block repeats the same values, from the same papers.
    for (const PaperKey& k : kPrnBlock) {
        if (!InPpdBlock(k)) continue;
        EXPECT_EQ(host.Get(5, kModel, Ppd(k.leaf), 1), host.Get(5, kModel, Prn(k.leaf), 1)) << k.leaf;
        EXPECT_EQ(host.Count(5, kModel, Ppd(k.leaf)), host.Count(5, kModel, Prn(k.leaf))) << k.leaf;
    }
    EXPECT_EQ(supported, (std::set<int>{150, 200}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PaperExport, PpdPapersAreNotTheSource) {
    CVodraPrinter::setPaper(record(), 114, {13}, 300, 300, 300, 300, false, PaperMarginType::eUserDefNone);
    // The copy is changed in ID and top margin so that its use would be visible. 150 is a row of
    // the table, so the changed paper could not drop out as unknown; the export must still show
    // 114 and 3.0.
    record().ppdPapers = record().papers;
    record().ppdPapers.front().id = 150;
    record().ppdPapers.front().top = 0;
    EXPECT_EQ(GetPrinterPaperXML(kModel, table(), &log, supported), 1);
    EXPECT_EQ(host.GetIntVector(5, kModel, Ppd("ID")), (std::vector<int>{114}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, Ppd("Margin/Top")), (std::vector<double>{3.0}));
    EXPECT_EQ(supported, (std::set<int>{114}));
}

TEST_F(PaperExport, APaperMissingFromTheTableIsLoggedSkippedAndCounted) {
    constexpr int kOtherModel = 150;
    PrinterType& other = db.models[kOtherModel];
    other = PrinterType();  // only the papers below, not the model's own
    other.prnID = kOtherModel;
    CVodraPrinter::setPaper(other, 114, {13}, 300, 300, 300, 300, false, PaperMarginType::eUserDefNone);
    CVodraPrinter::setPaper(other, 9999, {13, 14}, 0, 0, 0, 0, false, PaperMarginType::eUserDefNone);
    CVodraPrinter::setPaper(other, 163, {14}, 300, 300, 300, 300, false, PaperMarginType::eUserDefNone);
    // An ID from before the call, to show that the set is added to and not cleared: it ends as 7,
    // 114 and 163, without the paper missing from the table.
    supported = {7};
    // The result counts the papers of the record, including the skipped one: 3 here, though only
    // two are written.
    EXPECT_EQ(GetPrinterPaperXML(kOtherModel, table(), &log, supported), 3);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, 0u);
    EXPECT_EQ(log.lines[0].second,
              "GetPrinterPaperXML Error: Printer 150 MediaID 9999 not implemented in PaperSizes");
    EXPECT_EQ(host.GetIntVector(5, kOtherModel, Prn("ID")), (std::vector<int>{114, 163}));
    // The trays of the skipped paper are gone too; with them the vector would read 13, 13, 14, 14.
    // No -1 appears because these tray lists were given without one.
    EXPECT_EQ(host.GetIntVector(5, kOtherModel, Prn("UseTray")), (std::vector<int>{13, 14}));
    EXPECT_EQ(host.Count(5, kOtherModel, Prn("Measure/Right")), 2);
    EXPECT_EQ(host.Count(5, kOtherModel, Ppd("Name")), 2);
    EXPECT_EQ(supported, (std::set<int>{7, 114, 163}));
    // Looking the paper up with operator[] on the map would leave an empty row 9999 in the table.
    EXPECT_FALSE(db.paperSizes.count(9999)) << "looked up without inserting a row";
    // Without a logger the paper is skipped all the same.
    host.ClearRecords();
    EXPECT_EQ(GetPrinterPaperXML(kOtherModel, table(), nullptr, supported), 3);
    EXPECT_EQ(host.GetIntVector(5, kOtherModel, Prn("ID")), (std::vector<int>{114, 163}));
}

TEST_F(PaperExport, NoPapersDeletesThePerPaperKeysAndKeepsDefaultIDs) {
    CVodraPrinter::setTray(record(), "Roll", 9, 18, true, false);
    CVodraPrinter::setTray(record(), "Tray 1", 13, 25, false, true);
    // An earlier export's papers are in the element.
    host.SetVector(5, kModel, Prn("ID"), std::vector<int>{114, 150, 163});
    EXPECT_EQ(GetPrinterPaperXML(kModel, table(), &log, supported), 0);
    std::vector<KeyWrite> expected;
    // UseTray is deleted with the others although it is not per paper, since it is put together
    // from the papers' tray lists. DefaultID comes from the trays and keeps its two entries, in
    // both blocks.
    for (const PaperKey& k : kPrnBlock)
        expected.push_back(std::string(k.leaf) == "DefaultID" ? Vec(Prn(k.leaf), 2, 2)
                                                              : Deleted(Prn(k.leaf)));
    for (const PaperKey& k : kPrnBlock)
        if (InPpdBlock(k))
            expected.push_back(std::string(k.leaf) == "DefaultID" ? Vec(Ppd(k.leaf), 2, 2)
                                                                  : Deleted(Ppd(k.leaf)));
    EXPECT_EQ(Trace(), expected);
    EXPECT_FALSE(host.Has(5, kModel, Prn("ID")));
    EXPECT_EQ(host.GetIntVector(5, kModel, Ppd("DefaultID")), (std::vector<int>{18, 25}));
    EXPECT_TRUE(supported.empty());
}

TEST_F(PaperExport, PaperWriterMakesNoTableCheck) {
    CVodraPrinter::setPaper(record(), 114, {13}, 300, 300, 300, 300, false, PaperMarginType::eUserDefNone);
    // The same broken table makes the tray export in the next test return -1 without a single host
    // call, whereas the paper export goes ahead and writes.
    EXPECT_EQ(GetPrinterPaperXML(kModel, brokenTable(), &log, supported), 1);
    EXPECT_EQ(host.GetIntVector(5, kModel, Prn("ID")), (std::vector<int>{114}));
}

TEST_F(PaperExport, Trays) {
    CVodraPrinter::setTray(record(), "Roll", 9, 18, true, false);
    CVodraPrinter::setTray(record(), "Tray 1", 13, 25, false, true);
    record().trays.back().roll = 7;  // any non-zero value is a roll
    // Borderless is reduced in the same way: -3 comes out as 1, so both keys hold only 0 or 1 in
    // this export.
    record().trays.back().borderless = -3;
    record().defaultTray = 13;
    // Rejected before any host call, as the call count of 0 on the next line shows; a half-written
    // tray block cannot arise this way.
    EXPECT_EQ(GetPrinterPaperTrayXML(kModel, brokenTable(), &log), -1);
    EXPECT_EQ(host.CallCount(), 0u);

    EXPECT_EQ(GetPrinterPaperTrayXML(kModel, table(), &log), 2);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kTrayKeys[0], 4, 2), Vec(kTrayKeys[1], 2, 2),
                                              Vec(kTrayKeys[2], 2, 2), Vec(kTrayKeys[3], 2, 2),
                                              Scalar(kTrayDefault, 2)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kTrayKeys[0]), (std::vector<std::string>{"Roll", "Tray 1"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kTrayKeys[1]), (std::vector<int>{9, 13}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kTrayKeys[2]), (std::vector<int>{0, 1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kTrayKeys[3]), (std::vector<int>{1, 1}));
    EXPECT_EQ(host.GetInt(5, kModel, kTrayDefault), 13);

    // No trays: the four vectors go, the default is still written.
    record().trays.clear();
    host.ClearRecords();
    EXPECT_EQ(GetPrinterPaperTrayXML(kModel, table(), &log), 0);
    // The default tray is a field of the record and does not depend on the tray list, so it is
    // written even when there are no trays to refer to.
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Deleted(kTrayKeys[0]), Deleted(kTrayKeys[1]), Deleted(kTrayKeys[2]),
                                     Deleted(kTrayKeys[3]), Scalar(kTrayDefault, 2)}));
}

// ---- the supported cut-sheet list ----

struct Sheet {
    int id;
    std::string name;
    double width, height;  // mm
    // Compares the doubles exactly. That works because the expected sizes are the plain results of
    // dividing hundredths of a millimetre by 100.
    bool operator==(const Sheet&) const = default;
};
// Lets GoogleTest print a sheet in readable form when two lists differ, in place of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Sheet& s) {
    return os << s.id << " " << s.name << " " << s.width << "x" << s.height;
}

class SupportedPaperList : public PaperExport {
protected:
    SupportedPaperList() {
        // The base class has just filled the table with its five rows. They are removed again, so
        // a test sees only the rows it adds itself.
        db.paperSizes.clear();
        // The version that a list already in the ticket is measured against: 4 counts as newer, 3
        // is merged and 2 is replaced.
        db.mediaListVersion = 3;
    }
    void Row(int id, const char* name, int width, int height, int formType = kPaperFormSheet,
             bool userDefined = false) {
        // Width and height are in hundredths of a millimetre, whereas Sheet and the exported list
        // use millimetres: 21000 here is 210.0 there.
        db.addPaperSize(id, name, width, false, height, false, formType, userDefined);
    }
    // The list of element 0; every entry a cut sheet.
    std::vector<Sheet> Listed() const {
        const std::vector<int> ids = host.GetIntVector(5, 0, kID);
        const std::vector<std::string> names = host.GetStringVector(5, 0, kName);
        const std::vector<double> widths = host.GetDoubleVector(5, 0, kWidth);
        const std::vector<double> heights = host.GetDoubleVector(5, 0, kHeight);
        const std::vector<int> forms = host.GetIntVector(5, 0, kFormType);
        // The size checks are EXPECT because an ASSERT cannot be used in a function that returns a
        // value. The loop below therefore bounds itself by the four vectors it reads, so unequal
        // lengths give a failure and not a read past the end.
        EXPECT_EQ(names.size(), ids.size());
        EXPECT_EQ(widths.size(), ids.size());
        EXPECT_EQ(heights.size(), ids.size());
        EXPECT_EQ(forms, std::vector<int>(ids.size(), kPaperFormSheet));
        std::vector<Sheet> out;
        for (std::size_t i = 0; i < ids.size() && i < names.size() && i < widths.size() && i < heights.size();
             ++i)
            out.push_back({ids[i], names[i], widths[i], heights[i]});
        return out;
    }
    // A list as an earlier export left it in element 0.
    void Stored(int version, const std::vector<Sheet>& sheets, const std::vector<int>& forms) {
        // Goes directly to the host and not through the ticket table, so these values do not count
        // among the recorded writes that the tests look at afterwards.
        host.SetInt(5, 0, kListVersion, version);
        std::vector<int> ids;
        std::vector<std::string> names;
        std::vector<double> widths, heights;
        for (const Sheet& s : sheets) {
            ids.push_back(s.id);
            names.push_back(s.name);
            widths.push_back(s.width);
            heights.push_back(s.height);
        }
        host.SetVector(5, 0, kID, ids);
        host.SetVector(5, 0, kName, names);
        host.SetVector(5, 0, kWidth, widths);
        host.SetVector(5, 0, kHeight, heights);
        // Form types are passed separately since Sheet has none, which makes it possible to place
        // a roll in the stored list.
        host.SetVector(5, 0, kFormType, forms);
    }
};

TEST_F(SupportedPaperList, FromTheTableAloneWidestFirst) {
    Row(114, "A4", 21000, 29700);
    Row(115, "A4 again", 21000, 29700);  // same sheet: collapses under the lower ID
    Row(116, "A4 landscape", 29700, 21000);
    Row(117, "A5", 21000, 14800);
    Row(120, "Super A3", 32900, 48300);
    Row(121, "SRA3-", 32000, 45000);
    Row(130, "Roll 24\"", 61000, 0, kPaperFormRoll);
    Row(131, "Custom", 100000, 100000, kPaperFormSheet, true);
    Row(132, "A4 as form 4", 21000, 29700, 4);
    // Nine rows become five entries: 115 merges into 114, and the roll, the user-defined size and
    // the row with form type 4 are left out.
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    EXPECT_EQ(Element0(),
              (std::vector<KeyWrite>{Scalar(kListVersion, 2), Vec(kName, 4, 5), Vec(kID, 2, 5),
                                     Vec(kWidth, 3, 5), Vec(kHeight, 3, 5), Vec(kFormType, 2, 5)}));
    EXPECT_EQ(host.GetInt(5, 0, kListVersion), 3);
    // Sorted by falling width, then by falling height: 114 and 117 are both 210 wide, and 297
    // comes before 148. The landscape sheet is an entry of its own because its width is 297.
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{120, "Super A3", 329.0, 483.0},
                                            {121, "SRA3-", 320.0, 450.0},
                                            {116, "A4 landscape", 297.0, 210.0},
                                            {114, "A4", 210.0, 297.0},
                                            {117, "A5", 210.0, 148.0}}));
}

TEST_F(SupportedPaperList, ANewerListInTheTicketStays) {
    Row(114, "A4", 21000, 29700);
    Stored(4, {{9000, "Future", 500.0, 700.0}}, {5});
    // Version 4 in the ticket is above the 3 of the database. The function answers -1 and writes
    // nothing, not even the version.
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), -1);
    EXPECT_TRUE(host.Writes().empty());
    EXPECT_EQ(host.GetInt(5, 0, kListVersion), 4);
    EXPECT_EQ(host.GetIntVector(5, 0, kID), (std::vector<int>{9000}));
}

TEST_F(SupportedPaperList, AListOfTheSameVersionIsMerged) {
    Row(114, "A4", 21000, 29700);
    Row(163, "A4 (table name)", 21000, 29700);
    Row(150, "A0", 84100, 118800);
    // Version 3 equals that of the database, so the stored rows are read back and joined with the
    // table. The A4 group then holds 114 and 163 from the table, and 163 and 90 from the ticket.
    Stored(3,
           {{9000, "Poster", 500.0, 700.0},
            {9001, "Old roll", 610.0, 0.0},
            {163, "A4 (read back)", 210.004, 297.0},
            {90, "A4 by another ID", 210.0, 297.0}},
           {5, 3, 5, 5});
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    // 9000 keeps its name and sits by its size; the roll goes; 210.004 joins the A4 group, which
    // is listed once under its lowest ID, 90 from the ticket.
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{150, "A0", 841.0, 1188.0},
                                            {9000, "Poster", 500.0, 700.0},
                                            {90, "A4 by another ID", 210.0, 297.0}}));

    // A table name replaces the name read back for the same ID and size.
    host.ClearRecords();
    // The ID is now the same on both sides, so the lowest ID does not settle the name, and the
    // table wins. The second entry of the result is the second case's whole point; the first is
    // the A0 row.
    Stored(3, {{114, "Renamed by host", 210.0, 297.0}}, {5});
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    const std::vector<Sheet> merged = Listed();
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[1], (Sheet{114, "A4", 210.0, 297.0}));
}

TEST_F(SupportedPaperList, AnOlderListIsReplacedWhole) {
    Row(114, "A4", 21000, 29700);
    Stored(2, {{9000, "Poster", 500.0, 700.0}, {9002, "Other", 400.0, 500.0}, {9003, "More", 300.0, 400.0}},
           {5, 5, 5});
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    EXPECT_EQ(host.GetInt(5, 0, kListVersion), 3);
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{114, "A4", 210.0, 297.0}}));
    // No element of the longer old list is left behind the new one.
    for (const char* key : {kID, kName, kWidth, kHeight, kFormType})
        EXPECT_EQ(host.Count(5, 0, key), 1) << key;
}

TEST_F(SupportedPaperList, ReadBackEndsAtTheFirstIncompleteRow) {
    Row(114, "A4", 21000, 29700);
    Stored(3, {{9000, "Poster", 500.0, 700.0}, {9001, "Broken", 450.0, 600.0}, {9002, "After", 400.0, 500.0}},
           {5, 5, 5});
    // Takes the form type away from the second row only. The third is complete, yet it is not read
    // either: reading stops at the gap and does not skip it, so 9000 is the only stored sheet
    // left.
    host.RemoveElement(5, 0, kFormType, 1);
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{9000, "Poster", 500.0, 700.0}, {114, "A4", 210.0, 297.0}}));

    // A width stored as an int is not a double: the read-back ends at once.
    host.ClearRecords();
    Stored(3, {{9000, "Poster", 500.0, 700.0}}, {5});
    // Index -1 replaces the vector by a single int value. The first row then has no width of type
    // double, so nothing is taken over from the ticket and only the table row remains.
    host.SetInt(5, 0, kWidth, 500, -1);
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{114, "A4", 210.0, 297.0}}));
}

TEST_F(SupportedPaperList, ReadBackStopsAtTheCountTheHostReports) {
    Row(114, "A4", 21000, 29700);
    Stored(3, {{9000, "Poster", 500.0, 700.0}, {9002, "Other", 400.0, 500.0}}, {5, 5});
    // Both rows are complete in the host, but it reports one. The row beyond the reported count,
    // 9002, must not turn up in the result.
    host.SetReportedCount(5, 0, kID, 1);
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{9000, "Poster", 500.0, 700.0}, {114, "A4", 210.0, 297.0}}));
}

// A host that answers every index of the list and no element count: the read-back still ends.
PFN_TICKET_GETPARAMETER gRealGet = nullptr;
// The ticket table takes plain function pointers, which cannot carry state, so the counter and the
// real function are kept in globals.
long gEndlessReads = 0;
int EndlessGet(void* context, int scope, int handle, const char* key, int type, void* value, int index) {
    const std::string k = key;
    // Only indexed reads from the list of element 0 are answered here. The version and any other
    // key go to the real function; without a proper version the read-back would not be reached.
    if (scope == 5 && handle == 0 && index >= 0 && k != kListVersion) {
        ++gEndlessReads;
        // Sizes and IDs alternate with the index, 100.0 with 9000 and 101.0 with 9001, so however
        // many rows are read they collapse into two sheets.
        if (type == PARAM_TYPE_DOUBLE) *static_cast<double*>(value) = 100.0 + index % 2;
        if (type == PARAM_TYPE_INT) *static_cast<int*>(value) = k == kID ? 9000 + index % 2 : kPaperFormSheet;
        if (type == PARAM_TYPE_STRING) *static_cast<const char**>(value) = "Endless";
        return 1;
    }
    return gRealGet(context, scope, handle, key, type, value, index);
}

TEST_F(SupportedPaperList, ReadBackIsBoundedForAHostThatAnswersEveryIndex) {
    // The same version as in the database, because a list is only read back for merging; with an
    // older one it would be replaced and the bound would not be tested.
    host.SetInt(5, 0, kListVersion, 3);
    MTICKET_ADMIN endless = table();
    // The real pointer has to be saved before it is overwritten, or EndlessGet would end up
    // calling itself. Only the local copy of the table is changed.
    gRealGet = endless.pfnGetParameter;
    endless.pfnGetParameter = &EndlessGet;
    // The counter is global and would keep its value if the test were run again in the same
    // process.
    gEndlessReads = 0;
    EXPECT_EQ(WriteSupportedPaperList(&db, endless, 0, supported), 0);
    // Five reads for a row, that is ID, name, width, height and form type, for exactly
    // kTicketMaxVectorCount rows and not one read beyond.
    EXPECT_EQ(gEndlessReads, 5L * kTicketMaxVectorCount);
    EXPECT_EQ(Listed(),
              (std::vector<Sheet>{{9001, "Endless", 101.0, 101.0}, {9000, "Endless", 100.0, 100.0}}));
}

TEST_F(SupportedPaperList, PaperFilterKeepsOnlyExportedTableRows) {
    Row(114, "A4", 21000, 29700);
    Row(117, "A5", 21000, 14800);
    Row(150, "A0", 84100, 118800);
    Stored(3, {{9000, "Poster", 500.0, 700.0}}, {5});
    db.paperFilter = true;
    // With the filter on, a table row is listed only if its ID is in this set, which leaves 117 of
    // the three. 9999 has no row and adds nothing, and 9000 from the ticket stays although it is
    // not in the set.
    supported = {117, 9999};
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{9000, "Poster", 500.0, 700.0}, {117, "A5", 210.0, 148.0}}));
}

TEST_F(SupportedPaperList, AllowedIDsNameTheirGroups) {
    Row(114, "A4", 21000, 29700);
    Row(163, "A4 allowed", 21000, 29700);
    Row(170, "A3", 29700, 42000);
    Row(171, "A3 other", 29700, 42000);
    Row(180, "B4", 25700, 36400);
    Row(181, "B4 two", 25700, 36400);
    Row(182, "B4 three", 25700, 36400);
    // An allowed ID takes the place of the lowest one in its group: 163 stands for A4 in place of
    // 114. B4 has two allowed IDs and is listed under both, without 180. A3 has none and falls
    // back to its lowest, 170.
    db.allowedPaperIDs = {163, 181, 182};
    EXPECT_EQ(WriteSupportedPaperList(&db, table(), 0, supported), 0);
    EXPECT_EQ(Listed(), (std::vector<Sheet>{{170, "A3", 297.0, 420.0},
                                            {181, "B4 two", 257.0, 364.0},
                                            {182, "B4 three", 257.0, 364.0},
                                            {163, "A4 allowed", 210.0, 297.0}}));
}

}  // namespace
