// Inks and colour modes, user inks from the host's paper tickets, spot colours and ink
// pre-limits of one model.
#include <string>
#include <vector>

#include "export_writer_fixture.h"

namespace {

using namespace prntest;

constexpr const char* kInkName = "Output/Prn/Info/Ink/Name";
constexpr const char* kInkValue = "Output/Prn/Info/Ink/Value";
constexpr const char* kColorName = "Output/Prn/Info/Color/Name";
constexpr const char* kColorLin = "Output/Prn/Info/Color/LinMode";
constexpr const char* kColorValue = "Output/Prn/Info/Color/Value";
constexpr const char* kValidInk = "Output/Prn/Info/Color/ValidInk";
constexpr const char* kValidHalftones = "Output/Prn/Info/Color/ValidHalftoneModes";
constexpr const char* kSpot = "Output/Prn/Info/Color/SpotColors";
// These two keys live in a paper ticket, scope 10, where the ink export both reads and writes. The
// keys above belong to scope 5, under a model's handle or, for the merged spot colours, under 0.
constexpr const char* kPaperName = "Output/Prn/Specific/InkTypeName";
constexpr const char* kPaperType = "Output/Prn/Specific/InkType";

// Replaces the ink table with two known rows, so names and unknown ids in the tests do not depend
// on the database's own inks. A model still has no ink until a test fills inkIDs.
class InkExport : public ExportWriterTest {
protected:
    InkExport() {
        db.inkTypes.clear();
        db.inkTypes[244] = InkType{"Ink 244", 244, "", 0};
        db.inkTypes[245] = InkType{"Ink 245", 245, "", 0};
    }
    int Export(const std::vector<int>& paperTickets = {}) {
        // The result is the number of inks exported, the model's own plus the user inks admitted
        // from the tickets, which are taken in the order given.
        return db.GetPrinterInkXML(kModel, table(), paperTickets);
    }
    // A paper ticket naming a user ink.
    void Paper(int id, const std::string& name, int type) {
        // Seeds the host directly, which leaves no entry in Writes(); what a trace of scope 10
        // shows therefore comes from the export.
        host.SetString(10, id, kPaperName, name);
        host.SetInt(10, id, kPaperType, type);
    }
};

TEST_F(InkExport, NoValidInksWritesNothing) {
    // Neither a colour mode that lists an ink nor a usable paper ticket makes up for empty inkIDs:
    // the model's own inks decide whether anything is written.
    CVodraPrinter::setColorMode(record(), "CMYK", 1, 0, {244});
    // These lists are members of the database and outlive a call. They have to be emptied even
    // when the export ends early, or the inks of the model before would still stand in them.
    db.exportInkNames = {"left over"};
    db.exportInkValues = {1};
    Paper(70, "User ink", 55);
    EXPECT_EQ(Export({70}), 0);
    EXPECT_TRUE(host.Writes().empty());
    EXPECT_TRUE(db.exportInkNames.empty());
    EXPECT_TRUE(db.exportInkValues.empty());
}

TEST_F(InkExport, InksThenColourModesInOrder) {
    record().inkIDs = {244};
    CVodraPrinter::setColorMode(record(), "CMYKcm", 7, 2, {244});
    // A mode's ink list counts only if it has one entry per exported ink. Two entries against one
    // exported ink do not fit, so this mode gets the model's inks, {244}, as its row.
    CVodraPrinter::setColorMode(record(), "CMYK", 3, 1, {244, 245});  // not one ink per exported ink
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Vec(kInkName, 4, 1), Vec(kInkValue, 2, 1), Vec(kColorName, 4, 2),
                                     Vec(kColorLin, 2, 2), Vec(kColorValue, 2, 2), Vec(kValidInk, 2, 2)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kInkName), (std::vector<std::string>{"Ink 244"}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kColorName), (std::vector<std::string>{"CMYKcm", "CMYK"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kColorLin), (std::vector<int>{2, 1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kColorValue), (std::vector<int>{7, 3}));
    // One row per mode, laid end to end: two modes times one ink gives two entries.
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidInk), (std::vector<int>{244, 244}));
}

TEST_F(InkExport, UnknownInkHasAnEmptyName) {
    // 999 is not in the ink table. Its row stays with an empty name, so that Name and Value keep
    // the same length and index.
    record().inkIDs = {244, 999};
    EXPECT_EQ(Export(), 2);
    EXPECT_EQ(host.GetStringVector(5, kModel, kInkName), (std::vector<std::string>{"Ink 244", ""}));
    EXPECT_EQ(host.Count(5, kModel, kInkName), 2);
    EXPECT_EQ(host.GetIntVector(5, kModel, kInkValue), (std::vector<int>{244, 999}));
    EXPECT_EQ(db.inkTypes.count(999), 0u);  // the export leaves the ink table as it is
}

TEST_F(InkExport, ValidInkRowsAndSkippedModes) {
    record().inkIDs = {245, 244};
    // Two inks are exported, so each row of ValidInk has two entries. This list has that length
    // and is taken as it stands, even with 244 twice.
    CVodraPrinter::setColorMode(record(), "Own", 1, 0, {244, 244}, {3});  // its own row
    CVodraPrinter::setColorMode(record(), "", 2, 0, {245, 245}, {4});     // no name: skipped everywhere
    CVodraPrinter::setColorMode(record(), "Legacy", 3, 0, {}, {6, 3});    // no list: the model's inks
    EXPECT_EQ(Export(), 2);
    EXPECT_EQ(host.GetStringVector(5, kModel, kColorName), (std::vector<std::string>{"Own", "Legacy"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kColorValue), (std::vector<int>{1, 3}));
    // The first two entries are the row of "Own", the last two that of "Legacy", which takes the
    // model's inks in their order, 245 before 244. The nameless mode leaves no row, so the rows
    // match the names.
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidInk), (std::vector<int>{244, 244, 245, 244}));
    // Halftone lists are joined without padding: {3} and {6, 3} give three entries, and the 4 of
    // the skipped mode is absent.
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidHalftones), (std::vector<int>{3, 6, 3}));
    EXPECT_EQ(Trace().back(), Vec(kValidHalftones, 2, 3));
}

TEST_F(InkExport, NoModesOrNoHalftonesLeaveTheOptionalKeys) {
    // Old values are seeded to show the difference: without modes the name, linearization and
    // value keys are deleted, while these two are left untouched.
    host.SetVector(5, kModel, kValidHalftones, std::vector<int>{1});
    host.SetVector(5, kModel, kValidInk, std::vector<int>{1});
    record().inkIDs = {244};
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kInkName, 4, 1), Vec(kInkValue, 2, 1), Deleted(kColorName),
                                              Deleted(kColorLin), Deleted(kColorValue)}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidHalftones), (std::vector<int>{1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidInk), (std::vector<int>{1}));
}

// ---- user inks ----

TEST_F(InkExport, UserInksAreTaggedAndWrittenBack) {
    record().inkIDs = {244};
    CVodraPrinter::setColorMode(record(), "CMYK", 1, 0, {244});  // one entry, two inks now
    Paper(70, "My ink", 55);
    EXPECT_EQ(Export({70}), 2);
    EXPECT_EQ(host.GetStringVector(5, kModel, kInkName), (std::vector<std::string>{"Ink 244", "My ink"}));
    // A new user ink gets a tag in the top four bits, added to its type: 55 is 0x37, so the value
    // is 0x10000037.
    EXPECT_EQ(host.GetIntVector(5, kModel, kInkValue), (std::vector<int>{244, 0x10000000 + 55}));
    EXPECT_EQ(host.GetInt(10, 70, kPaperType), 0x10000000 + 55);
    EXPECT_EQ(host.GetString(10, 70, kPaperName), "My ink");
    // The mode lists one ink but two are exported, so its row falls back to the full list, user
    // ink included.
    EXPECT_EQ(host.GetIntVector(5, kModel, kValidInk), (std::vector<int>{244, 0x10000000 + 55}));

    // The next export finds the tag in the paper ticket and keeps the value.
    host.ClearRecords();
    // ClearRecords drops the trace but not the stored values, so the ticket still holds
    // 0x10000037. Adding a tag again would give 0x20000037, and the value would change with every
    // export.
    EXPECT_EQ(Export({70}), 2);
    EXPECT_EQ(host.GetIntVector(5, kModel, kInkValue), (std::vector<int>{244, 0x10000000 + 55}));
    EXPECT_EQ(host.GetInt(10, 70, kPaperType), 0x10000000 + 55);
}

TEST_F(InkExport, PaperTicketsThatAddNoInk) {
    record().inkIDs = {244};
    host.SetString(10, 71, kPaperName, "No type");  // ink type absent
    Paper(72, "Minus one", -1);                     // unset
    Paper(73, "", 55);                              // no name
    Paper(74, "Ink 244", 56);                       // the model's own ink by name
    Paper(75, "Host ink low", 300);                 // the host's own range
    Paper(76, "Host ink high", 399);
    Paper(77, "Below", 299);                   // admitted
    Paper(78, "Below", 57);                    // same name as the one before
    Paper(79, "Above", 400);                   // admitted
    host.SetDouble(10, 80, kPaperType, 55.0);  // not an int
    host.SetString(10, 80, kPaperName, "Double type");
    // Ticket 77 comes twice; the second time its name is already in the list and adds nothing.
    // Skipped tickets do not use up a tag: 299 gets the first and 400 the second, though six
    // tickets were passed over before them. The host's range, 300 to 399, is left out at both
    // ends.
    EXPECT_EQ(Export({71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 77}), 3);
    EXPECT_EQ(db.exportInkNames, (std::vector<std::string>{"Ink 244", "Below", "Above"}));
    EXPECT_EQ(db.exportInkValues, (std::vector<int>{244, 0x10000000 + 299, 0x20000000 + 400}));
    // Paper tickets that added nothing are not written.
    for (int id : {71, 72, 73, 74, 75, 76, 78, 80}) EXPECT_TRUE(Trace(10, id).empty()) << id;
    EXPECT_EQ(host.GetInt(10, 75, kPaperType), 300);
}

TEST_F(InkExport, TaggedInksKeepTheirValueAndTheCounter) {
    record().inkIDs = {244};
    Paper(70, "Tagged", 0x20000037);
    Paper(71, "New", 12);
    Paper(72, "Tagged high", 0x70000001);
    EXPECT_EQ(Export({70, 71, 72}), 4);
    // A type that already has a tag is kept as read and does not move the counter, so the 12
    // behind 0x20000037 still gets the first tag.
    EXPECT_EQ(db.exportInkValues, (std::vector<int>{244, 0x20000037, 0x10000000 + 12, 0x70000001}));
    EXPECT_EQ(Trace(10, 70), (std::vector<KeyWrite>{Scalar(kPaperType, 2)}));  // written back unchanged
    EXPECT_EQ(host.GetInt(10, 70, kPaperType), 0x20000037);
}

TEST_F(InkExport, AfterSixNewInksTheRestShareTheLastTag) {
    record().inkIDs = {244};
    std::vector<int> tickets;
    for (int i = 0; i < 8; ++i) {
        Paper(100 + i, "User " + std::to_string(i), 10 + i);
        tickets.push_back(100 + i);
    }
    // Eight tickets plus the model's own ink give 9. The first seven get the tags 1 to 7; the
    // eighth finds no higher one and shares 7, since the next step would reach the sign bit.
    EXPECT_EQ(Export(tickets), 9);
    const std::vector<int> expected{244,
                                    0x10000000 + 10,
                                    0x20000000 + 11,
                                    0x30000000 + 12,
                                    0x40000000 + 13,
                                    0x50000000 + 14,
                                    0x60000000 + 15,
                                    0x70000000 + 16,
                                    0x70000000 + 17};
    EXPECT_EQ(host.GetIntVector(5, kModel, kInkValue), expected);
    // The exported names stay those read; the paper tickets of the shared tag are renamed.
    EXPECT_EQ(host.GetStringVector(5, kModel, kInkName)[8], "User 7");
    for (int i = 0; i < 8; ++i) {
        // Index 0 of the expected values is the model's own ink, so ticket i stands at i + 1.
        EXPECT_EQ(host.GetInt(10, 100 + i, kPaperType), expected[i + 1]) << i;
        EXPECT_EQ(host.GetString(10, 100 + i, kPaperName),
                  i < 6 ? "User " + std::to_string(i) : "User defined ink")
            << i;
    }
    // The rename is written before the type, and only for tickets from the seventh new ink on; the
    // first six have their type written and keep their name.
    EXPECT_EQ(Trace(10, 106), (std::vector<KeyWrite>{Scalar(kPaperName, 4), Scalar(kPaperType, 2)}));

    // The counter starts again for the next model.
    db.models[kModel + 1].inkIDs = {245};
    Paper(200, "Other", 5);
    host.ClearRecords();
    EXPECT_EQ(db.GetPrinterInkXML(kModel + 1, table(), {200}), 2);
    EXPECT_EQ(host.GetIntVector(5, kModel + 1, kInkValue), (std::vector<int>{245, 0x10000000 + 5}));
}

TEST_F(InkExport, NegativeInkTypeTagsWithoutOverflow) {
    record().inkIDs = {244};
    // The sign bit is set, yet this does not count as a tag: the first tag is added and gives
    // 0x90000005, still negative. Of the negative types used here, only -1 means unset.
    Paper(70, "Odd", static_cast<int>(0x80000005u));
    EXPECT_EQ(Export({70}), 2);
    EXPECT_EQ(db.exportInkValues.back(), static_cast<int>(0x90000005u));
}

// ---- spot colours ----

class SpotColorExport : public ExportWriterTest {};

TEST_F(SpotColorExport, NoSpotColoursWritesNothing) {
    EXPECT_EQ(GetPrinterSpotColorInkXML(&db, kModel, table()), 0);
    // Not even a read reaches the host when the model has no spot colours. The call after this one
    // expects 0 for a null database.
    EXPECT_EQ(host.CallCount(), 0u);
    EXPECT_EQ(GetPrinterSpotColorInkXML(nullptr, kModel, table()), 0);
}

TEST_F(SpotColorExport, UnionOfAllModelsInElementZero) {
    CVodraPrinter::addSpotColorInk(record(), "WHITE_INK");
    db.models[kModel + 1].spotColorInks = {"METALLIC_INK", "b", "B", "a"};
    EXPECT_EQ(GetPrinterSpotColorInkXML(&db, kModel, table()), 1);
    EXPECT_EQ(host.GetStringVector(5, 0, kSpot), (std::vector<std::string>{"WHITE_INK"}));
    // The result counts the model's own spot colours, 4, and not the merged list of 5 in element
    // 0. The model's own key keeps the record's order; only the merged list is sorted, with
    // capitals before small letters and "b" and "B" kept apart.
    EXPECT_EQ(GetPrinterSpotColorInkXML(&db, kModel + 1, table()), 4);
    EXPECT_EQ(host.GetStringVector(5, kModel, kSpot), (std::vector<std::string>{"WHITE_INK"}));
    EXPECT_EQ(host.GetStringVector(5, kModel + 1, kSpot),
              (std::vector<std::string>{"METALLIC_INK", "b", "B", "a"}));
    EXPECT_EQ(host.GetStringVector(5, 0, kSpot),
              (std::vector<std::string>{"B", "METALLIC_INK", "WHITE_INK", "a", "b"}));  // byte order
    // Again: nothing doubles.
    EXPECT_EQ(GetPrinterSpotColorInkXML(&db, kModel, table()), 1);
    EXPECT_EQ(host.Count(5, 0, kSpot), 5);
}

TEST_F(SpotColorExport, AFailedReadEndsTheMerge) {
    host.SetVector(5, 0, kSpot, std::vector<std::string>{"A", "B", "C", "D"});
    // Leaves a gap at index 2. The merge reads up to the first index that fails, so "D" behind the
    // gap is not carried over, and the rewritten list is A, B and the new Z.
    host.RemoveElement(5, 0, kSpot, 2);
    CVodraPrinter::addSpotColorInk(record(), "Z");
    GetPrinterSpotColorInkXML(&db, kModel, table());
    EXPECT_EQ(host.GetStringVector(5, 0, kSpot), (std::vector<std::string>{"A", "B", "Z"}));
}

// A host that answers every index of element 0's list.
int gEndlessReads = 0;
// Set per pass: false refuses the element count, so the reader has no length to go by.
bool gAnswerCount = false;
int EndlessGet(void*, int scope, int handle, const char* key, int type, void* value, int) {
    if (scope != 5 || handle != 0 || std::string(key) != kSpot) return 0;
    if (type == PARAM_TYPE_COUNT) {
        if (!gAnswerCount) return 0;
        *static_cast<int*>(value) = 3;
        return 1;
    }
    if (type != PARAM_TYPE_STRING) return 0;
    ++gEndlessReads;
    // Static, because the caller receives a pointer to it and reads it after the return.
    static char text[] = "ENDLESS";
    *static_cast<char**>(value) = text;
    return 1;
}

TEST_F(SpotColorExport, AHostThatAnswersEveryIndexCannotHoldTheExport) {
    CVodraPrinter::addSpotColorInk(record(), "WHITE_INK");
    for (bool count : {false, true}) {
        // Has to restart at 0 for each pass, as the count would otherwise include the reads of the
        // pass before.
        gEndlessReads = 0;
        gAnswerCount = count;
        MTICKET_ADMIN t = table();
        // Only the read entry of the copy is replaced; writes still go to the fake host, where the
        // result is checked.
        t.pfnGetParameter = &EndlessGet;
        EXPECT_EQ(GetPrinterSpotColorInkXML(&db, kModel, t), 1);
        // With a count of 3 the reader stops after 3 reads; without one, kTicketMaxVectorCount is
        // the bound. The repeated name is merged into one entry either way.
        EXPECT_EQ(gEndlessReads, count ? 3 : kTicketMaxVectorCount) << count;
        EXPECT_EQ(host.GetStringVector(5, 0, kSpot), (std::vector<std::string>{"ENDLESS", "WHITE_INK"}));
    }
}

// ---- ink pre-limits ----

class PreLimitExport : public ExportWriterTest {};

TEST_F(PreLimitExport, OneDoublePerLimit) {
    record().inkPreLimits.push_back(InkPreLimitType{720, 720, {0.5, 0.75, 1.0}});
    // A resolution without limits writes no key and adds nothing to the result, which is 3 + 0 + 1
    // = 4.
    record().inkPreLimits.push_back(InkPreLimitType{360, 360, {}});
    record().inkPreLimits.push_back(InkPreLimitType{720, 1440, {0.25}});
    EXPECT_EQ(GetInkPreLimitXML(kModel, table()), 4);
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Scalar("Output/Prn/Info/Resolution_720_720/InkPreLimit1", 3),
                                     Scalar("Output/Prn/Info/Resolution_720_720/InkPreLimit2", 3),
                                     Scalar("Output/Prn/Info/Resolution_720_720/InkPreLimit3", 3),
                                     Scalar("Output/Prn/Info/Resolution_720_1440/InkPreLimit1", 3)}));
    EXPECT_EQ(host.GetDouble(5, kModel, "Output/Prn/Info/Resolution_720_720/InkPreLimit2"), 0.75);
    EXPECT_EQ(host.GetDouble(5, kModel, "Output/Prn/Info/Resolution_720_1440/InkPreLimit1"), 0.25);

    // Without limits the writer neither writes nor deletes, so the keys of the earlier call stay
    // in the element.
    record().inkPreLimits.clear();
    host.ClearRecords();
    EXPECT_EQ(GetInkPreLimitXML(kModel, table()), 0);
    EXPECT_TRUE(host.Writes().empty());
}

}  // namespace
