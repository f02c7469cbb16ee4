// The shared printer options: their choices in offer order and the K3 option set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printerdb/vodra_printer.h"

namespace {

// Calls the option builders of CVodraPrinter on an empty PrinterType and checks what they append
// to its options list. The builders add at the back, so the tests read the list from the front in
// call order. Options with fixed choices are compared through ExpectChoices, while range options,
// which keep their limits in one value, are checked field by field.
struct Expected {
    int index;
    std::string name;
    int value1;
};

void ExpectChoices(const OptionListType& option, int id, const std::string& name,
                   const std::vector<Expected>& choices) {
    EXPECT_EQ(option.id, id);
    EXPECT_EQ(option.name, name);
    EXPECT_EQ(option.defaultValue, 0);
    // The ASSERT keeps the iterator below from running past the end when choices are missing. It
    // leaves only this helper, so the calling test carries on.
    ASSERT_EQ(option.values.size(), choices.size()) << name;
    auto it = option.values.begin();
    for (const Expected& e : choices) {
        EXPECT_EQ(it->index, e.index) << name;
        EXPECT_EQ(it->name, e.name) << name;
        EXPECT_EQ(it->value1, e.value1) << name;
        // A fixed choice carries its setting in value1 alone; the other three numbers stay at -1.
        EXPECT_EQ(it->value2, -1) << name;
        EXPECT_EQ(it->factor, -1) << name;
        EXPECT_EQ(it->step, -1) << name;
        ++it;
    }
}

class PrinterOptions : public ::testing::Test {
protected:
    PrinterOptions() : db(CVodraPrinter::StartParameter{}) {}
    CVodraPrinter db;
    PrinterType r;
};

TEST_F(PrinterOptions, RangeOptionsHoldOneValueNamedLikeTheOption) {
    // The four arguments land in value1, value2, factor and step in that order. They differ from
    // each other, so a swapped pair would show.
    db.OptDryTime(r, 0, 60, 1, 2);
    db.OptColorDensity(r, -80, 50, 3, 4);
    ASSERT_EQ(r.options.size(), 2u);
    const OptionListType& dry = r.options.front();
    EXPECT_EQ(dry.id, 19);
    EXPECT_EQ(dry.name, "Dry time");
    EXPECT_EQ(dry.defaultValue, 0);
    ASSERT_EQ(dry.values.size(), 1u);
    const OptionValueType& d = dry.values.front();
    // The single value repeats the id and name of its option.
    EXPECT_EQ(d.index, 19);
    EXPECT_EQ(d.name, "Dry time");
    EXPECT_EQ(d.value1, 0);
    EXPECT_EQ(d.value2, 60);
    EXPECT_EQ(d.factor, 1);
    EXPECT_EQ(d.step, 2);
    const OptionValueType& c = r.options.back().values.front();
    EXPECT_EQ(r.options.back().id, 66);
    EXPECT_EQ(c.index, 66);
    EXPECT_EQ(c.name, "Color density");
    EXPECT_EQ(c.value1, -80);
    EXPECT_EQ(c.value2, 50);
    EXPECT_EQ(c.factor, 3);
    EXPECT_EQ(c.step, 4);
}

TEST_F(PrinterOptions, AutoCutHasTheLineChoiceOnlyWhenAsked) {
    db.OptAutoCut(r, false);
    db.OptAutoCut(r, true);
    ExpectChoices(r.options.front(), 3, "Cutting", {{21, "Autocut on", 1}, {22, "Autocut off", 0}});
    // Choices are compared in offer order, not by index: the line choice has index 4 but comes
    // last.
    ExpectChoices(r.options.back(), 3, "Cutting",
                  {{21, "Autocut on", 1}, {22, "Autocut off", 0}, {4, "Print horizontal line", 2}});
}

TEST_F(PrinterOptions, BorderlessTwiceGivesTwoOptions) {
    db.OptBorderless(r);
    db.OptBorderless(r);
    // A builder does not look for an existing option with the same id, so a caller that repeats a
    // call gets a duplicate.
    ASSERT_EQ(r.options.size(), 2u);
    for (const OptionListType& o : r.options)
        ExpectChoices(o, 15, "Borderless printing", {{26, "Off", 0}, {25, "On", 1}});
}

TEST_F(PrinterOptions, K3SetFollowsWhatTheRecordHeld) {
    db.OptDryTime(r, 0, 60, 1, 1);
    db.SetOptionListEpsonK3(r);
    // One dry-time option from before plus the eight of the K3 set; the set extends the record and
    // does not replace its options.
    ASSERT_EQ(r.options.size(), 9u);
    auto it = r.options.begin();
    EXPECT_EQ(it->id, 19);
    // Each check steps the iterator first and then reads, so the checks below depend on their
    // order, and an option added to the set needs its own line at the right place.
    ExpectChoices(*++it, 9, "Paper suction",
                  {{200, "Standard", 51}, {201, "-1", 25}, {202, "-2", 15}, {203, "-3", 5}, {204, "-4", 3}});
    ExpectChoices(*++it, 10, "Cutting method",
                  {{110, "Standard", 0}, {111, "Thin Paper", 1}, {112, "Very Thin Paper", 2}});
    ExpectChoices(*++it, 3, "Cutting",
                  {{21, "Autocut on", 1}, {22, "Autocut off", 0}, {4, "Print horizontal line", 2}});
    ExpectChoices(*++it, 5, "Print vertical line", {{28, "Off", 0}, {27, "On", 1}});
    ExpectChoices(*++it, 1, "Print direction", {{23, "Unidirectional", 1}, {24, "Bidirectional", 0}});
    ExpectChoices(*++it, 15, "Borderless printing", {{26, "Off", 0}, {25, "On", 1}});
    // The last two options are present with id and name but hold no choices, so code reading the
    // first value must expect an empty list.
    ExpectChoices(*++it, 11, "Paper feed adjustment", {});
    ExpectChoices(*++it, 59, "Fixed print mode", {});
}

}  // namespace
