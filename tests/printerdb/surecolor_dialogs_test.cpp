// The SureColor custom dialog builders: every page item for item, the generated choices, the
// measurement page's file probe, the option, dot-size and heater lists, and the dialog each
// SureColor model gets from its builders in their call order.
#include "printerdb/surecolor_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/fifo_trap.h"
#include "support/terminal_trap.h"
#include "support/test_dirs.h"

namespace {

// The fields of a dialog item that the page tests compare. The choices of an item are left out
// here and checked through Choices, so a page needs both comparisons.
struct Item {
    int type;
    std::string id, label, defaultValue, key;
    // The defaulted comparison goes through the members in order and lets whole vectors be
    // compared with one EXPECT_EQ.
    bool operator==(const Item&) const = default;
};

struct Choice {
    std::string id, label, value;
    bool operator==(const Choice&) const = default;
};

// GoogleTest finds this operator through the namespace of Item and uses it in failure messages;
// without it a mismatch would be shown as raw bytes. The quotes make empty strings visible.
std::ostream& operator<<(std::ostream& out, const Item& i) {
    return out << "{" << i.type << " '" << i.id << "' '" << i.label << "' '" << i.defaultValue << "' '"
               << i.key << "'}";
}
std::ostream& operator<<(std::ostream& out, const Choice& c) {
    return out << "{'" << c.id << "' '" << c.label << "' '" << c.value << "'}";
}

// Keeps the order of the record, because the position of an item is part of what the tests check.
std::vector<Item> Items(const PrinterType& record) {
    std::vector<Item> items;
    for (const CustomGuiListType& i : record.customGuiItems)
        items.push_back({i.guiType, i.id, i.label, i.defaultValue, i.ticketKey});
    return items;
}

// Joins the choices of all items with this ID, so a popup that was added twice gives a doubled
// list. An unknown ID gives an empty list and no failure.
std::vector<Choice> Choices(const PrinterType& record, const std::string& itemID) {
    std::vector<Choice> out;
    for (const CustomGuiListType& i : record.customGuiItems)
        if (i.id == itemID)
            for (const CustomGuiValueType& v : i.values) out.push_back({v.id, v.label, v.value});
    return out;
}

// Counts across all items. Together with a check of one popup's choices this shows that no other
// item carries choices.
std::size_t ChoiceCount(const PrinterType& record) {
    std::size_t n = 0;
    for (const CustomGuiListType& i : record.customGuiItems) n += i.values.size();
    return n;
}

// The number is set before the builder runs because the tension and white builders choose their
// content by it. Builders that ignore the model can use the default.
PrinterType Built(void (*builder)(PrinterType&), int prnID = 3212) {
    PrinterType record;
    record.prnID = prnID;
    builder(record);
    return record;
}

// Items without a key of their own: those with an ID get the custom-dialog key of their ID.
std::string NoKey(const std::string& id) {
    // For example "15" gives "Output/Prn/Specific/CustomGui/15", while the items without an ID
    // keep an empty key.
    return id.empty() ? "" : "Output/Prn/Specific/CustomGui/" + id;
}

// The expected six items of a page with a single popup. The header names the group that follows in
// its default value. The popup's default is the ID of a choice and not its value: with 3 the
// blower page starts on EpsonSC_Blower_Pu3, which is "On" with value 2.
std::vector<Item> OnePopupPage(const std::string& prefix, const std::string& title, const std::string& key,
                               int defaultChoice) {
    return {
        {24, prefix + "_Hd", title, prefix + "_Gr1", NoKey(prefix + "_Hd")},
        {31, prefix + "_Gr1", "", "", NoKey(prefix + "_Gr1")},
        {33, "", "", "", ""},
        {4, prefix + "_Pu", "", prefix + "_Pu" + std::to_string(defaultChoice), key},
        {34, "", "", "", ""},
        {32, "", "", "", ""},
    };
}

// IDs are numbered from 1 by position, while the value comes from the pair, so the two can differ.
// The second feed choice, "Use printer settings", becomes EpsonSC_Feed_Pu2 with value 0.
std::vector<Choice> Numbered(const std::string& popup,
                             const std::vector<std::pair<std::string, int>>& choices) {
    std::vector<Choice> out;
    for (std::size_t i = 0; i < choices.size(); ++i)
        out.push_back({popup + std::to_string(i + 1), choices[i].first, std::to_string(choices[i].second)});
    return out;
}

// ---- pages ----

TEST(SureColorDialogs, TheFiveOnePopupPages) {
    struct Case {
        void (*builder)(PrinterType&);
        std::string prefix, title, key;
        int defaultChoice;
        std::vector<std::pair<std::string, int>> choices;
    };
    const std::string meta = "Output/Prn/Specific/MetaKLN/";
    // Choices are listed in the order the user sees them. The feed page puts "Off" before "Use
    // printer settings", so there the position does not follow the value.
    const Case cases[] = {
        {SetupEpsonSCBlower,
         "EpsonSC_Blower",
         "Blower",
         meta + "Blower",
         3,
         {{"Use printer settings", 0}, {"Off", 1}, {"On", 2}}},
        {SetupEpsonSCFeedAfterPrint,
         "EpsonSC_Feed",
         "Feed after print",
         meta + "FeedAfterPrint",
         1,
         {{"Off", 1},
          {"Use printer settings", 0},
          {"On (without back feed)", 2},
          {"On (with back feed)", 3}}},
        {SetupEpsonSCCarriageMovement,
         "EpsonSC_Carriage",
         "Carriage movement",
         meta + "CarriageMovement",
         2,
         {{"Use printer settings", 0}, {"Data width", 1}, {"Printer width", 2}}},
        {SetupEpsonSCFeedSpeed,
         "EpsonSC_FeedSpeed",
         "Feed speed",
         meta + "PaperFeedSpeed",
         2,
         {{"Use printer settings", 0}, {"Standard", 1}, {"Slow", 2}}},
        {SetupEpsonSCMediaJamDetection,
         "EpsonSC_JamDetection",
         "Jam detection",
         meta + "MediaJamDetection",
         1,
         {{"Use printer settings", 0},
          {"Level 1", 1},
          {"Level 2", 2},
          {"Level 3", 3},
          {"Level 4", 4},
          {"Level 5", 5}}},
    };
    // The items are checked first, then the popup's choices, and last the total count, which would
    // reveal choices hanging on another item. The prefix is printed because the five cases share
    // these lines.
    for (const Case& c : cases) {
        const PrinterType record = Built(c.builder);
        EXPECT_EQ(Items(record), OnePopupPage(c.prefix, c.title, c.key, c.defaultChoice)) << c.prefix;
        EXPECT_EQ(Choices(record, c.prefix + "_Pu"), Numbered(c.prefix + "_Pu", c.choices)) << c.prefix;
        EXPECT_EQ(ChoiceCount(record), c.choices.size()) << c.prefix;
    }
}

// Builders do not look for a page that is already there: two calls give 2 x 6 items and 2 x 3
// choices. Code that sets up a model therefore has to call a builder once.
TEST(SureColorDialogs, EachCallAppendsAnew) {
    PrinterType record;
    SetupEpsonSCBlower(record);
    SetupEpsonSCBlower(record);
    ASSERT_EQ(record.customGuiItems.size(), 12u);
    EXPECT_EQ(record.customGuiItems.back().guiType, 32);
    EXPECT_EQ(ChoiceCount(record), 6u);
}

TEST(SureColorDialogs, TopMarginPageHas256ChoicesInMillimetres) {
    const PrinterType record = Built(SetupEpsonSCTopMargin);
    const std::vector<Item> expected = {
        {24, "EpsonSC_Margin_Hd", "Media margins", "EpsonSC_Margin_Gr1", NoKey("EpsonSC_Margin_Hd")},
        {31, "EpsonSC_TopMargin_Gr1", "", "", NoKey("EpsonSC_TopMargin_Gr1")},
        {33, "", "", "", ""},
        {4, "EpsonSC_TopMargin_Pu", "Top", "EpsonSC_TopMargin_Pu1",
         "Output/Prn/Specific/MetaKLN/MediaTopMargin"},
        {34, "", "", "", ""},
        {32, "", "", "", ""},
    };
    EXPECT_EQ(Items(record), expected);
    // The value is the margin in millimetres and the ID is one higher: Pu11 stands for 10 mm. The
    // 256 choices run from 0 to 255.
    const auto choices = Choices(record, "EpsonSC_TopMargin_Pu");
    ASSERT_EQ(choices.size(), 256u);
    EXPECT_EQ(choices.front(), (Choice{"EpsonSC_TopMargin_Pu1", "0 mm", "0"}));
    EXPECT_EQ(choices[10], (Choice{"EpsonSC_TopMargin_Pu11", "10 mm", "10"}));
    EXPECT_EQ(choices.back(), (Choice{"EpsonSC_TopMargin_Pu256", "255 mm", "255"}));
    // The loop covers the IDs between the three choices checked in full, so a gap or a repeated
    // number in the middle is noticed too.
    for (std::size_t i = 0; i < choices.size(); ++i)
        EXPECT_EQ(choices[i].id, "EpsonSC_TopMargin_Pu" + std::to_string(i + 1));
}

// This builder appends the complete top margin page first and its own eight items after it, which
// makes 14. Calling the top margin builder as well would give the record that page twice.
TEST(SureColorDialogs, BottomMarginPageAddsSaveMediaAndTwelvePositions) {
    const PrinterType record = Built(SetupEpsonSCBottomMargin);
    const auto items = Items(record);
    ASSERT_EQ(items.size(), 14u);
    // The expected start is built with the top margin builder itself, so the two pages cannot
    // drift apart unnoticed.
    EXPECT_EQ(std::vector<Item>(items.begin(), items.begin() + 6), Items(Built(SetupEpsonSCTopMargin)));
    // The items refer to one another by ID. The first one carries the ID of the bottom group and
    // has the ID of the "Save media" item as its label, and "Save media" names the bottom popup as
    // its default value. Renaming one of them means changing these references too.
    const std::vector<Item> tail = {
        {43, "EpsonSC_BottomMargin_Gr1", "EpsonSC_BottomMargin_Rd1", "1", NoKey("EpsonSC_BottomMargin_Gr1")},
        {2, "EpsonSC_BottomMargin_Rd1", "Save media", "EpsonSC_BottomMargin_Pu",
         "Output/Prn/Specific/MetaKLN/SaveMedia"},
        {31, "EpsonSC_BottomMargin_Gr1", "", "", NoKey("EpsonSC_BottomMargin_Gr1")},
        {33, "", "", "", ""},
        {30, "15", "0", "", NoKey("15")},
        {4, "EpsonSC_BottomMargin_Pu", "Bottom", "EpsonSC_BottomMargin_Pu1",
         "Output/Prn/Specific/MetaKLN/MediaBottomMargin"},
        {34, "", "", "", ""},
        {32, "", "", "", ""},
    };
    EXPECT_EQ(std::vector<Item>(items.begin() + 6, items.end()), tail);
    // The "Save media" item has a single choice of its own, without a label and with value 0.
    EXPECT_EQ(Choices(record, "EpsonSC_BottomMargin_Rd1"),
              (std::vector<Choice>{{"EpsonSC_BottomMargin_Rd2", "", "0"}}));
    // Unlike the top margin, the value here is the position in the list and not a length: "250 mm"
    // is sent as 6 and "5 mm" as 1.
    EXPECT_EQ(Choices(record, "EpsonSC_BottomMargin_Pu"),
              Numbered("EpsonSC_BottomMargin_Pu", {{"Use printer settings", 0},
                                                   {"5 mm", 1},
                                                   {"50 mm", 2},
                                                   {"100 mm", 3},
                                                   {"150 mm", 4},
                                                   {"200 mm", 5},
                                                   {"250 mm", 6},
                                                   {"300 mm", 7},
                                                   {"350 mm", 8},
                                                   {"400 mm", 9},
                                                   {"450 mm", 10},
                                                   {"500 mm", 11}}));
    // 256 top margins, one choice of "Save media" and 12 bottom positions, 269 together.
    EXPECT_EQ(ChoiceCount(record), 256u + 1 + 12);
}

// The model number decides between two forms. Some models get a page with a header, a tension
// check and a fine tension scale; others get a bare tension group with four steps.
TEST(SureColorDialogs, TensionPageByModelOrTheTensionGroupAlone) {
    const std::string meta = "Output/Prn/Specific/MetaKLN/";
    for (const int model : {3209, 3212, 3229, 3230, 3231}) {
        const PrinterType record = Built(SetupEpsonSCTension, model);
        // The first half has the shape of a page with one popup, so it is taken from the helper
        // and then adjusted.
        auto expected =
            OnePopupPage("EpsonSC_TensionCheck", "Roll paper tension", meta + "RollPaperTensionCheck", 3);
        // Index 3 is the popup, behind the header, the group and the row item. The helper leaves
        // its label empty.
        expected[3].label = "Tension check";
        // The second group comes without a header of its own, so it continues the tension page and
        // does not start a new one.
        expected.push_back({31, "EpsonSC_Tension_Gr1", "", "", NoKey("EpsonSC_Tension_Gr1")});
        expected.push_back({33, "", "", "", ""});
        expected.push_back(
            {4, "EpsonSC_Tension_Pu", "Tension", "EpsonSC_Tension_Pu1", meta + "RollPaperTension"});
        expected.push_back({34, "", "", "", ""});
        expected.push_back({32, "", "", "", ""});
        EXPECT_EQ(Items(record), expected) << model;
        // "Off" is 2 and "On" is 1, so these values must not be derived from the position. The
        // default, choice 3, is "On".
        EXPECT_EQ(Choices(record, "EpsonSC_TensionCheck_Pu"),
                  Numbered("EpsonSC_TensionCheck_Pu",
                           {{"Use printer settings", 0}, {"Off", 2}, {"On", 1}, {"Every page", 3}}))
            << model;
        // Two special choices and the levels 1 to 40 make 42. A level is stored as 128 plus the
        // level, so 40 becomes 168, and "Off" is 128 itself. The 0 is kept for the printer's
        // default.
        const auto tension = Choices(record, "EpsonSC_Tension_Pu");
        ASSERT_EQ(tension.size(), 42u) << model;
        EXPECT_EQ(tension[0], (Choice{"EpsonSC_Tension_Pu1", "Printer default", "0"}));
        EXPECT_EQ(tension[1], (Choice{"EpsonSC_Tension_Pu2", "Off", "128"}));
        EXPECT_EQ(tension[2], (Choice{"EpsonSC_Tension_Pu3", "1", "129"}));
        EXPECT_EQ(tension.back(), (Choice{"EpsonSC_Tension_Pu42", "40", "168"}));
        for (std::size_t i = 0; i < tension.size(); ++i)
            EXPECT_EQ(tension[i].id, "EpsonSC_Tension_Pu" + std::to_string(i + 1));
    }
    // Model 0 stands in this list with the others, so a number the builder does not know also ends
    // in the short form.
    for (const int model : {3228, 3210, 3213, 3217, 0}) {
        const PrinterType record = Built(SetupEpsonSCTension, model);
        // The popup has the same ID and ticket key as in the long form but another scale: here
        // "Standard" is 1, there level 1 is 129. A reader of the key has to know the model. The
        // default is choice 2, "Standard", instead of choice 1.
        const std::vector<Item> expected = {
            {31, "EpsonSC_Tension_Gr1", "", "", NoKey("EpsonSC_Tension_Gr1")},
            {33, "", "", "", ""},
            {4, "EpsonSC_Tension_Pu", "Tension", "EpsonSC_Tension_Pu2", meta + "RollPaperTension"},
            {34, "", "", "", ""},
            {32, "", "", "", ""},
        };
        EXPECT_EQ(Items(record), expected) << model;
        EXPECT_EQ(Choices(record, "EpsonSC_Tension_Pu"),
                  Numbered("EpsonSC_Tension_Pu",
                           {{"Use printer settings", 0}, {"Standard", 1}, {"High", 2}, {"Higher", 3}}))
            << model;
    }
}

// ---- measurement page ----

class MeasurementPage : public ::testing::Test {
protected:
    // The order of these members matters: the other two are initialised from dir, so it has to be
    // declared first. They are destroyed in reverse, which means that inDir ends before the folder
    // it refers to.
    prntest::TempDir dir;
    prntest::ScopedCwd inDir{dir.path()};
    const std::string file = dir / "_SpectroProofer_Settings.txt";
};

TEST_F(MeasurementPage, NothingWithoutTheSettingsFileInTheCurrentFolder) {
    // A file of that name elsewhere does not count.
    prntest::TempDir other;
    prntest::WriteFile(other / "_SpectroProofer_Settings.txt", "");
    const PrinterType record = Built(SetupEpsonMeasurementSettings, 144);
    EXPECT_TRUE(record.customGuiItems.empty());
    // The probe must not create the file it looks for, otherwise the page would appear on the next
    // build.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(MeasurementPage, AnEmptyFileIsEnoughAndIsLeftAsItWas) {
    prntest::WriteFile(file, "");
    // Taken before the build, so that a probe which writes to or truncates the file shows up as a
    // changed time. The contents alone would not tell, as the file is empty.
    const auto before = std::filesystem::last_write_time(file);
    const PrinterType record = Built(SetupEpsonMeasurementSettings, 144);
    // Ten items: the header, the group and two runs of four, one run for each popup.
    const std::vector<Item> expected = {
        {24, "EpsonSC_Measurement_Hd", "Measurement settings", "EpsonSC_Measurement_Gr1",
         NoKey("EpsonSC_Measurement_Hd")},
        {31, "EpsonSC_Measurement_Gr1", "", "", NoKey("EpsonSC_Measurement_Gr1")},
        {33, "", "", "", ""},
        {4, "EpsonSC_Illuminant_Pu", "Illuminant", "EpsonSC_Illuminant_Pu1",
         "Output/Prn/Specific/Illuminant"},
        {34, "", "", "", ""},
        {32, "", "", "", ""},
        {33, "", "", "", ""},
        {4, "EpsonSC_Observer_Pu", "Observer angle", "EpsonSC_Observer_Pu1", "Output/Prn/Specific/Observer"},
        {34, "", "", "", ""},
        {32, "", "", "", ""},
    };
    EXPECT_EQ(Items(record), expected);
    EXPECT_EQ(Choices(record, "EpsonSC_Illuminant_Pu"),
              (std::vector<Choice>{{"EpsonSC_Illuminant_Pu1", "D50", "50"},
                                   {"EpsonSC_Illuminant_Pu2", "D65", "65"}}));
    // The degree sign is the single byte B0, as in Latin-1. In UTF-8 it would take two bytes and
    // the first label would be three bytes long. The escape ends the literal, so no following hex
    // digit can be drawn into it.
    EXPECT_EQ(Choices(record, "EpsonSC_Observer_Pu"),
              (std::vector<Choice>{{"EpsonSC_Observer_Pu1", "2\xB0", "2"},
                                   {"EpsonSC_Observer_Pu2", "10\xB0", "10"}}));
    EXPECT_EQ(Choices(record, "EpsonSC_Observer_Pu")[0].label.size(), 2u) << "one byte for the degree sign";
    EXPECT_EQ(prntest::ReadFile(file), "");
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    // Counts the folder's entries; the settings file is the only one, so the build left nothing
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(MeasurementPage, ContentsAreNeverReadOrChanged) {
    prntest::WriteFile(file, "anything at all\n");
    // With read permission alone, a probe that opens the file for writing would fail for an
    // ordinary user and the page would be missing. The test itself can still read the contents
    // back.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    // Another model number than in the tests above; the ten items show that the page depends on
    // the file and not on this number.
    const PrinterType record = Built(SetupEpsonMeasurementSettings, 3200);
    EXPECT_EQ(record.customGuiItems.size(), 10u);
    EXPECT_EQ(prntest::ReadFile(file), "anything at all\n");
}

TEST_F(MeasurementPage, OnlyARegularFileOfThatNameCountsAndNothingStallsTheBuild) {
    prntest::TempDir elsewhere;
    prntest::WriteFile(elsewhere / "settings", "");
    struct Case {
        const char* name;
        bool counts;
    };
    // Links are followed and the target decides: a link to a regular file counts, a link to a
    // device does not.
    const Case cases[] = {
        {"link to a file", true},
        {"pipe", false},
        {"folder", false},
        {"link to a device", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left under the name. For a link this removes the link and
        // not its target, so the file in the other folder stays usable.
        std::filesystem::remove_all(file);
        const std::string kind = c.name;
        // Lives for one pass of the loop, so the trap for the pipe is gone before the next case
        // reuses the name.
        std::optional<prntest::FifoTrap> fifo;
        if (kind == "link to a file") std::filesystem::create_symlink(elsewhere / "settings", file);
        if (kind == "pipe") {
            // The braces keep the if and else inside the ASSERT macro apart from the outer if.
            ASSERT_TRUE(fifo.emplace(file).made());
        }
        if (kind == "folder") std::filesystem::create_directory(file);
        // /dev/null exists and can be opened, so a test for mere existence or a successful open
        // would wrongly accept it.
        if (kind == "link to a device") std::filesystem::create_symlink("/dev/null", file);
        PrinterType record;
        // Fills the record outside the lambda, so the same build can be run directly or handed to
        // the trap and be checked afterwards in one place.
        const auto build = [&] { record = Built(SetupEpsonMeasurementSettings, 144); };
        // Opening a pipe for reading blocks until somebody opens it for writing. A probe that
        // opens the file before looking at its type would hang here, so this case runs under the
        // trap.
        if (fifo)
            EXPECT_FALSE(fifo->Holds(build));
        else
            build();
        EXPECT_EQ(record.customGuiItems.size(), c.counts ? 10u : 0u);
    }
}

// On POSIX systems a session leader without a controlling terminal can acquire one just by opening
// a terminal device without O_NOCTTY. From then on an interrupt typed there reaches the process.
TEST_F(MeasurementPage, ALinkToATerminalNeverBecomesTheHostsTerminal) {
    const int taken = prntest::TakesATerminal(
        file, [] { const PrinterType record = Built(SetupEpsonMeasurementSettings, 144); });
    // A negative result means the trap could not be set up. It has to be handled before the
    // comparison, which would otherwise report a failure on such machines.
    if (taken < 0) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(taken, 0) << "one ^C on that terminal would stop the host";
}

// ---- dot sizes, options, heaters ----

TEST(SureColorLists, MultiStrikeDotSizes) {
    // Apart from "Off" with 0, the value is one less than the number in the name: "2" is 1 and "8"
    // is 7.
    const PrinterType record = Built(SetupEpsonSCMultiStrike);
    std::vector<std::pair<std::string, int>> sizes;
    for (const DotSizeType& d : record.dotSizes) {
        sizes.emplace_back(d.name, d.value);
        EXPECT_FALSE(d.variableDot);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<std::string, int>>{
                         {"Off", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"5", 4}, {"6", 5}, {"7", 6}, {"8", 7}}));
}

// The varying part of an option's value. The remaining three numbers are the same for all values
// in these tests and are checked in Values.
struct OptionValue {
    int index;
    std::string name;
    int value1;
    bool operator==(const OptionValue&) const = default;
};

// Copies and checks in one pass. EXPECT lets the copy go on after a mismatch, so the caller still
// compares the full list; ASSERT could not be used in a function that returns a value.
std::vector<OptionValue> Values(const OptionListType& option) {
    std::vector<OptionValue> out;
    for (const OptionValueType& v : option.values) {
        out.push_back({v.index, v.name, v.value1});
        EXPECT_EQ(v.value2, -1) << v.name;
        EXPECT_EQ(v.factor, -1) << v.name;
        EXPECT_EQ(v.step, -1) << v.name;
    }
    return out;
}

TEST(SureColorLists, PaperSuctionWithIndex204Twice) {
    const PrinterType record = Built(SetupEpsonSCSuction);
    ASSERT_EQ(record.options.size(), 1u);
    const OptionListType& option = record.options.front();
    EXPECT_EQ(option.id, 9);
    EXPECT_EQ(option.name, "Paper suction");
    EXPECT_EQ(option.defaultValue, 0);
    // The value 0 belongs to "Use printer settings", so "0%" is sent as 1. Because index 204
    // occurs twice, the index alone does not identify a choice; "66%" and "32%" differ in name and
    // in value, 34 and 17.
    EXPECT_EQ(Values(option), (std::vector<OptionValue>{{200, "Use printer settings", 0},
                                                        {201, "168%", 85},
                                                        {202, "134%", 68},
                                                        {203, "100%", 51},
                                                        {204, "66%", 34},
                                                        {204, "32%", 17},
                                                        {205, "0%", 1}}));
}

// The builder appends and keeps what the record already holds, so a heater added earlier stays in
// front.
TEST(SureColorLists, ThreeHeatersBehindThoseTheRecordHolds) {
    PrinterType record;
    HeaterType earlier;
    earlier.name = "Dryer";
    record.heaters.push_back(earlier);
    SetupEpsonSCHeater(record);
    ASSERT_EQ(record.heaters.size(), 4u);
    auto it = record.heaters.begin();
    EXPECT_EQ(it->name, "Dryer");
    struct Row {
        std::string name;
        int type;
        double min, max, step, def;
    };
    // The first two heaters share their range and default; the third goes up to 55 and starts at
    // 42.
    const Row rows[] = {{"Pre Heater", 19, 30, 50, 1, 40},
                        {"Platen Heater", 51, 30, 50, 1, 40},
                        {"After Heater", 67, 30, 55, 1, 42}};
    for (const Row& r : rows) {
        // Advancing first skips "Dryer" on the first pass. The size asserted above guarantees
        // three more heaters, so the iterator stays in range.
        ++it;
        EXPECT_EQ(it->name, r.name);
        EXPECT_EQ(it->type, r.type);
        EXPECT_DOUBLE_EQ(it->celsiusMin, r.min);
        EXPECT_DOUBLE_EQ(it->celsiusMax, r.max);
        EXPECT_DOUBLE_EQ(it->celsiusStep, r.step);
        EXPECT_DOUBLE_EQ(it->celsiusDefault, r.def);
    }
}

TEST(SureColorLists, WhiteOptionsWithSixOrdersOnlyForTheS50600HalftoneModel) {
    const std::vector<OptionValue> threeOrders = {
        {423, "Color on white", 0}, {424, "White on color", 3}, {467, "White on color (mirrored)", 1}};
    // The longer list begins with the three common orders and adds the multi-layer ones behind
    // them. Their values 7, 9 and 8 do not follow the order of the list.
    std::vector<OptionValue> sixOrders = threeOrders;
    sixOrders.push_back({470, "Color on white (Multi Layer Print)", 7});
    sixOrders.push_back({468, "White on color (Multi Layer Print)", 9});
    sixOrders.push_back({469, "White on color (mirrored) (Multi Layer Print)", 8});
    // 3212 is the one model here with six orders; the others must get exactly three.
    for (const int model : {3212, 3213, 3217, 3230, 3216}) {
        const PrinterType record = Built(SetupEpsonSCWhite, model);
        ASSERT_EQ(record.options.size(), 3u) << model;
        auto it = record.options.begin();
        EXPECT_EQ(it->id, 54);
        EXPECT_EQ(it->name, "Print mode");
        EXPECT_EQ(it->defaultValue, 0);
        // "Off" is 3 and not 0; the value 0 belongs to the spot colour mode.
        EXPECT_EQ(Values(*it), (std::vector<OptionValue>{{422, "Off", 3},
                                                         {419, "Spot color WHITE_INK", 0},
                                                         {420, "Inked image", 1},
                                                         {421, "Bounding box", 2}}));
        ++it;
        EXPECT_EQ(it->id, 659);
        EXPECT_EQ(it->name, "White printing order");
        EXPECT_EQ(it->defaultValue, 0);
        EXPECT_EQ(Values(*it), model == 3212 ? sixOrders : threeOrders) << model;
        ++it;
        EXPECT_EQ(it->id, 96);
        EXPECT_EQ(it->name, "Control strip with white");
        // The third option exists by its ID and name alone, so code that goes through the options
        // must cope with an empty value list.
        EXPECT_TRUE(it->values.empty());
        // The builder names a spot colour in its options but does not add an ink to the record.
        EXPECT_TRUE(record.spotColorInks.empty());
    }
}

// ---- the models' dialogs ----

using Builder = void (*)(PrinterType&);

// One model with the builders it is set up with and the page headers that must result.
struct ModelBuild {
    int model;
    std::vector<Builder> builders;   // in call order
    std::vector<std::string> pages;  // page headers of the dialog, in order
};

TEST(SureColorModels, EachModelsBuildersGiveItsPagesInOrder) {
    // Short names keep the table below readable. Multi-strike, white, suction and heater add no
    // dialog items, so they appear among the builders but have no page.
    const Builder MultiStrike = SetupEpsonSCMultiStrike, White = SetupEpsonSCWhite,
                  Suction = SetupEpsonSCSuction, Carriage = SetupEpsonSCCarriageMovement,
                  Feed = SetupEpsonSCFeedAfterPrint, Tension = SetupEpsonSCTension,
                  Speed = SetupEpsonSCFeedSpeed, Jam = SetupEpsonSCMediaJamDetection,
                  Bottom = SetupEpsonSCBottomMargin, Heater = SetupEpsonSCHeater, Blower = SetupEpsonSCBlower,
                  Top = SetupEpsonSCTopMargin;
    const std::string carriage = "EpsonSC_Carriage_Hd", feed = "EpsonSC_Feed_Hd",
                      tension = "EpsonSC_TensionCheck_Hd", speed = "EpsonSC_FeedSpeed_Hd",
                      jam = "EpsonSC_JamDetection_Hd", margins = "EpsonSC_Margin_Hd",
                      blower = "EpsonSC_Blower_Hd";
    // Pages appear in call order, so the same builders in another order give another dialog: 3210
    // has feed before carriage, 3213 the reverse. Top and bottom margin share one header ID, and
    // no model in the table calls both. 3228 has no page because its tension group comes without a
    // header.
    const ModelBuild builds[] = {
        {3230,
         {MultiStrike, White, Suction, Carriage, Feed, Tension, Speed, Jam, Bottom},
         {carriage, feed, tension, speed, jam, margins}},
        {3231,
         {MultiStrike, Suction, Carriage, Feed, Tension, Speed, Jam, Bottom},
         {carriage, feed, tension, speed, jam, margins}},
        {3210, {MultiStrike, Heater, Suction, Feed, Carriage, Blower}, {feed, carriage, blower}},
        {3209,
         {Heater, Carriage, Blower, MultiStrike, Suction, Feed, Tension, Speed, Top},
         {carriage, blower, feed, tension, speed, margins}},
        {3212,
         {Heater, White, Carriage, Blower, MultiStrike, Suction, Feed, Tension, Speed, Top},
         {carriage, blower, feed, tension, speed, margins}},
        {3213, {MultiStrike, Heater, White, Suction, Carriage, Feed, Blower}, {carriage, feed, blower}},
        {3217, {MultiStrike, Heater, White, Suction, Carriage, Feed, Blower}, {carriage, feed, blower}},
        {3228, {Suction, Tension}, {}},
        {3229, {MultiStrike, Suction, Carriage, Feed, Tension}, {carriage, feed, tension}},
    };
    for (const ModelBuild& b : builds) {
        PrinterType record;
        // Has to come before the builders, as the tension page would otherwise take its short form
        // and its header would be missing from the list.
        record.prnID = b.model;
        for (Builder builder : b.builders) builder(record);
        std::vector<std::string> pages;
        // Type 24 marks a page header, so this picks the pages out of the flat item list.
        for (const CustomGuiListType& item : record.customGuiItems)
            if (item.guiType == 24) pages.push_back(item.id);
        EXPECT_EQ(pages, b.pages) << b.model;
        // Asserted because back() on an empty list is undefined. It also tells 3228, which has
        // items but no page, from a record that got nothing.
        ASSERT_FALSE(record.customGuiItems.empty()) << b.model;
        EXPECT_EQ(record.customGuiItems.back().guiType, 32) << b.model;
    }
}

TEST(SureColorModels, ResinAndSolventRecordsInDetail) {
    // 3228: the tension group alone is its whole item list.
    PrinterType f6000;
    f6000.prnID = 3228;
    SetupEpsonSCSuction(f6000);
    SetupEpsonSCTension(f6000);
    // The short form of the tension builder; suction adds an option and no dialog item.
    ASSERT_EQ(f6000.customGuiItems.size(), 5u);
    EXPECT_EQ(f6000.customGuiItems.front().guiType, 31);
    EXPECT_EQ(f6000.customGuiItems.front().id, "EpsonSC_Tension_Gr1");

    // 3230: the margins page carries the bottom margin; white before suction in the options.
    PrinterType r70;
    r70.prnID = 3230;
    for (Builder builder : {SetupEpsonSCMultiStrike, SetupEpsonSCWhite, SetupEpsonSCSuction,
                            SetupEpsonSCCarriageMovement, SetupEpsonSCFeedAfterPrint, SetupEpsonSCTension,
                            SetupEpsonSCFeedSpeed, SetupEpsonSCMediaJamDetection, SetupEpsonSCBottomMargin})
        builder(r70);
    std::vector<int> optionIDs;
    for (const OptionListType& o : r70.options) optionIDs.push_back(o.id);
    // Options are appended in call order: the three of the white builder first, then 9 for
    // suction.
    EXPECT_EQ(optionIDs, (std::vector<int>{54, 659, 96, 9}));
    EXPECT_EQ(r70.options.front().values.size(), 4u);
    // This model gets the three common printing orders, without the multi-layer ones.
    EXPECT_EQ(std::next(r70.options.begin())->values.size(), 3u);
    EXPECT_EQ(r70.dotSizes.size(), 8u);
    EXPECT_TRUE(r70.heaters.empty());
    EXPECT_EQ(Choices(r70, "EpsonSC_BottomMargin_Pu").size(), 12u);
    // 42 choices show that the model number selected the long tension form and not the one with
    // four steps.
    EXPECT_EQ(Choices(r70, "EpsonSC_Tension_Pu").size(), 42u);

    // 3209: heaters first, then the options of suction only.
    PrinterType s30ht;
    s30ht.prnID = 3209;
    for (Builder builder : {SetupEpsonSCHeater, SetupEpsonSCCarriageMovement, SetupEpsonSCBlower,
                            SetupEpsonSCMultiStrike, SetupEpsonSCSuction, SetupEpsonSCFeedAfterPrint,
                            SetupEpsonSCTension, SetupEpsonSCFeedSpeed, SetupEpsonSCTopMargin})
        builder(s30ht);
    EXPECT_EQ(s30ht.heaters.size(), 3u);
    ASSERT_EQ(s30ht.options.size(), 1u);
    EXPECT_EQ(s30ht.options.front().id, 9);
    // The top margin builder does not bring the bottom popup, so looking it up finds no item and
    // gives an empty list.
    EXPECT_TRUE(Choices(s30ht, "EpsonSC_BottomMargin_Pu").empty());
    EXPECT_EQ(Choices(s30ht, "EpsonSC_TopMargin_Pu").size(), 256u);
}

}  // namespace
