// The printer record: its defaults, the reset that keeps the carried-over members, and deep copies.
#include "printerdb/printer_type.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that a PrinterType starts with defined unset values, that PTclear returns to them except
// in a few members, and that copies own their contents. ExpectScalarDefaults and ExpectEmptyLists
// describe the reset state for both the construction and the clear test. FilledRecord gives each
// member they check a value other than its default, so one that PTclear forgets shows up. The
// alternative media types and head heights are absent from both helpers because they survive the
// clear.
void ExpectScalarDefaults(const PrinterType& r) {
    EXPECT_EQ(r.prnID, 0);
    EXPECT_EQ(r.manufacturerID, 0);
    EXPECT_EQ(r.prnType, 0);
    // Unset is not one number throughout: ids and resolutions start at 0, ports and process noise
    // at -1, and the resolution name factor at 1.0.
    EXPECT_EQ(r.portType[0], -1);
    EXPECT_EQ(r.portType[1], -1);
    EXPECT_EQ(r.portIpProtocol[0], -1);
    EXPECT_EQ(r.portIpProtocol[1], -1);
    EXPECT_EQ(r.portSpecialType, 0);
    EXPECT_EQ(r.defaultResX, 0);
    EXPECT_EQ(r.defaultResY, 0);
    EXPECT_EQ(r.defaultResXExact, 0.0);
    EXPECT_EQ(r.defaultResYExact, 0.0);
    EXPECT_FALSE(r.doubleRes);
    EXPECT_FALSE(r.exportMediaModes);
    EXPECT_EQ(r.resNameFactor, 1.0);
    EXPECT_EQ(r.defaultTray, 0);
    EXPECT_EQ(r.defaultHalftone, 0);
    EXPECT_EQ(r.processNoise, -1);
    EXPECT_FALSE(r.skipInkLimit);
    EXPECT_FALSE(r.skipLinearization);
    EXPECT_FALSE(r.skipTIL);
    // These limits are all int and share -1 as their unset value. The cutter offsets are doubles
    // and so are checked separately below.
    for (int v : {r.headSpeedMin, r.headSpeedMax, r.headSpeedDefault, r.pageSpaceMin, r.pageSpaceMax,
                  r.pageSpaceDefault, r.cutterForceMin, r.cutterForceMax, r.cutterForceDefault,
                  r.cutterVelocityMin, r.cutterVelocityMax, r.cutterVelocityDefault, r.cutterRepetitionsMin,
                  r.cutterRepetitionsMax, r.cutterRepetitionsDefault})
        EXPECT_EQ(v, -1);
    EXPECT_EQ(r.cutterOffsetMin, -1.0);
    EXPECT_EQ(r.cutterOffsetMax, -1.0);
    EXPECT_EQ(r.cutterOffsetDefault, -1.0);
}

// Covers the strings as well as the containers. A new container that PTclear must empty needs a
// line here and an entry in FilledRecord, or a forgotten reset goes unnoticed.
void ExpectEmptyLists(const PrinterType& r) {
    EXPECT_TRUE(r.prnName.empty());
    EXPECT_TRUE(r.prnShortname.empty());
    EXPECT_TRUE(r.manufacturerName.empty());
    EXPECT_TRUE(r.metaInfo.empty());
    EXPECT_TRUE(r.xamlDialogLayout.empty());
    EXPECT_TRUE(r.portPluginName.empty());
    EXPECT_TRUE(r.oemIDs.empty());
    EXPECT_TRUE(r.resolutions.empty());
    EXPECT_TRUE(r.papers.empty());
    EXPECT_TRUE(r.ppdPapers.empty());
    EXPECT_TRUE(r.halftones.empty());
    EXPECT_TRUE(r.mediaTypes.empty());
    EXPECT_TRUE(r.heaters.empty());
    EXPECT_TRUE(r.guiPluginIDs.empty());
    EXPECT_TRUE(r.jeGuiPluginIDs.empty());
    EXPECT_TRUE(r.dotSizes.empty());
    EXPECT_TRUE(r.clcMediaTypes.empty());
    EXPECT_TRUE(r.trays.empty());
    EXPECT_TRUE(r.qualities.empty());
    EXPECT_TRUE(r.colorModes.empty());
    EXPECT_TRUE(r.spotColorInks.empty());
    EXPECT_TRUE(r.inkIDs.empty());
    EXPECT_TRUE(r.inkPreLimits.empty());
    EXPECT_TRUE(r.options.empty());
    EXPECT_TRUE(r.customGuiItems.empty());
    EXPECT_TRUE(r.constraintGUIDs.empty());
    EXPECT_TRUE(r.constraintRules.empty());
    EXPECT_TRUE(r.constraintFilters.empty());
    EXPECT_TRUE(r.defaultPaperIDs.empty());
}

// A record with something in every kind of member.
PrinterType FilledRecord() {
    PrinterType r;
    r.prnName = "Model";
    r.prnShortname = "M";
    r.prnID = 3212;
    r.manufacturerID = 6;
    r.manufacturerName = "EPSON";
    r.metaInfo = "meta";
    r.prnType = 4;
    r.oemIDs = {0, 11};
    r.resolutions.push_back(ResolutionType{720, 1440, 0.0, 0.0, {0, 1}, {4}, {74}, {2}});
    r.papers.push_back(
        PaperMarginType{18, {9, -1}, 296, 296, 296, 296, 0, PaperMarginType::eUserDefNone, 296, 296});
    // A default element is enough, since the clear test only asks whether the list is empty
    // afterwards.
    r.ppdPapers.push_back(PaperMarginType{});
    r.halftones.push_back(_HALFTONE{"ED", 117, 1});
    // emplace_back returns a reference to the new element, so the name is set in place.
    r.mediaTypes.emplace_back().name = "Film";
    r.altMediaTypes.push_back(AltMediaType{"Alt", 7});
    r.heaters.push_back(HeaterType{"Pre Heater", 19, 30, 50, 1, 40});
    r.guiPluginIDs = {"a"};
    r.jeGuiPluginIDs = {"b"};
    r.xamlDialogLayout = "<x/>";
    // These heights and their steps must survive PTclear; the three single values differ so that a
    // mix-up between them would show.
    r.headHeightMin = 1.5;
    r.headHeightMax = 2.5;
    r.headHeightMinMediaAlarm = 1.7;
    r.headHeightSteps = {1.5, 2.0, 2.5};
    r.dotSizes.push_back(DotSizeType{"Variable Fine", 1, true});
    r.clcMediaTypes.push_back(ClcMediaType{"CLC", 3});
    r.trays.push_back(PaperTrayType{"Roll", 9, 1, 1});
    r.qualities.push_back(QualityType{"Fine", 2});
    r.colorModes.push_back(ColorType{"CMYK", 4, 1, {55}, {117}});
    r.spotColorInks = {"WHITE_INK"};
    r.inkIDs = {55, 244};
    r.inkPreLimits.push_back(InkPreLimitType{720, 720, {0.5}});
    r.options.push_back(OptionListType{15, "Borderless printing", 0, {{26, "Off", 0, -1, -1, -1}}});
    r.customGuiItems.push_back(CustomGuiListType{4, "id", "label", "0", "key", {{"v", "l", "1"}}});
    r.constraintGUIDs = {"guid"};
    // Indexing with a new key creates an empty rule list first, and the rule is then appended to
    // it.
    r.constraintRules["Output/Prn/Specific/A"].push_back(
        CustomGuiConstraintRule{"Output/Prn/Specific/B", {1, 2}});
    r.constraintFilters["f"] = {"x", "y"};
    r.portType = {8, 1};
    r.portIpProtocol = {1, 2};
    r.portPluginName = "port";
    r.portSpecialType = 3;
    r.defaultResX = 720;
    r.defaultResY = 1440;
    r.defaultResXExact = 720.0;
    r.defaultResYExact = 1440.0;
    r.doubleRes = true;
    r.exportMediaModes = true;
    r.resNameFactor = 2.0;
    r.defaultTray = 9;
    r.defaultPaperIDs = {18};
    r.defaultHalftone = 117;
    r.processNoise = 5;
    r.skipInkLimit = r.skipLinearization = r.skipTIL = true;
    // One number per group will do, because the clear test only checks that each member went back
    // to its unset value.
    r.headSpeedMin = r.headSpeedMax = r.headSpeedDefault = 1;
    r.pageSpaceMin = r.pageSpaceMax = r.pageSpaceDefault = 2;
    r.cutterForceMin = r.cutterForceMax = r.cutterForceDefault = 3;
    r.cutterVelocityMin = r.cutterVelocityMax = r.cutterVelocityDefault = 4;
    r.cutterOffsetMin = r.cutterOffsetMax = r.cutterOffsetDefault = 0.5;
    r.cutterRepetitionsMin = r.cutterRepetitionsMax = r.cutterRepetitionsDefault = 6;
    return r;
}

TEST(PrinterType, DefaultRecordHasTheUnsetValues) {
    PrinterType r;
    ExpectScalarDefaults(r);
    ExpectEmptyLists(r);
    // The members that the helpers leave out get their starting values checked here; the clear
    // test expects different ones.
    EXPECT_TRUE(r.altMediaTypes.empty());
    EXPECT_EQ(r.headHeightMin, 0.0);
    EXPECT_EQ(r.headHeightMax, 0.0);
    EXPECT_EQ(r.headHeightMinMediaAlarm, 0.0);
    EXPECT_TRUE(r.headHeightSteps.empty());
}

TEST(PrinterType, ClearKeepsAlternativeMediaAndHeadHeightsOnly) {
    PrinterType r = FilledRecord();
    // Works on a fully filled record; on a fresh one this would pass even if PTclear did nothing.
    r.PTclear();
    ExpectScalarDefaults(r);
    ExpectEmptyLists(r);
    ASSERT_EQ(r.altMediaTypes.size(), 1u);
    EXPECT_EQ(r.altMediaTypes.front().name, "Alt");
    EXPECT_EQ(r.altMediaTypes.front().id, 7);
    EXPECT_EQ(r.headHeightMin, 1.5);
    EXPECT_EQ(r.headHeightMax, 2.5);
    // Exact comparison of doubles holds here because the value is only stored and kept, not
    // computed.
    EXPECT_EQ(r.headHeightMinMediaAlarm, 1.7);
    // The outer parentheses keep the commas of the braced list from splitting the macro arguments.
    EXPECT_EQ(r.headHeightSteps, (std::vector<double>{1.5, 2.0, 2.5}));
}

TEST(PrinterType, NewMediaTypeHasUnsetIdAndLimits) {
    MEDIATYPE m;
    EXPECT_EQ(m.id, -1);
    EXPECT_FALSE(m.hasLightInSolid);
    // The limits have four entries each, and an unset entry is -1, so hasLightInSolid being false
    // goes with no usable limits.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.lightInSolidMax[i], -1);
        EXPECT_EQ(m.lightInSolidDefault[i], -1);
        EXPECT_EQ(m.lightInSolidMin[i], -1);
    }
    for (const auto& table : m.modeTables) EXPECT_TRUE(table.empty());
}

TEST(PrinterType, CopyOfTwoMediaTypesIsIndependent) {
    PrinterType r;
    // Two elements that differ in n show that a copy keeps both the number of media types and
    // their order.
    for (int n = 0; n < 2; ++n) {
        MEDIATYPE& m = r.mediaTypes.emplace_back();
        m.name = "Media " + std::to_string(n);
        m.id = 100 + n;
        m.heaterDefaults = {40.0 + n, 42.0};
        m.supportedRes = {0, n};
        // Each table stores its own position first, so tables copied to the wrong slot would
        // differ: table 3 of the second media type is {3, 1}.
        for (int t = 0; t < 16; ++t) m.modeTables[t] = {t, n};
        m.hasLightInSolid = true;
        m.lightInSolidMax = {1, 2, 3, n};
        m.inkTypes = {55};
    }
    PrinterType copy(r);
    PrinterType assigned;
    // The target is declared first so that this line runs the assignment operator; initialising it
    // from r would call the copy constructor again.
    assigned = r;
    for (const PrinterType* c : {&copy, &assigned}) {
        // Must hold before the loop, since the source iterator advances once per copied element
        // and the source has two.
        ASSERT_EQ(c->mediaTypes.size(), 2u);
        auto a = r.mediaTypes.begin();
        for (const MEDIATYPE& m : c->mediaTypes) {
            // Equal contents are not enough: the elements must live at different addresses, or the
            // copy would share them with the source.
            EXPECT_NE(&m, &*a);
            EXPECT_EQ(m.name, a->name);
            EXPECT_EQ(m.id, a->id);
            EXPECT_EQ(m.heaterDefaults, a->heaterDefaults);
            EXPECT_EQ(m.supportedRes, a->supportedRes);
            EXPECT_EQ(m.modeTables, a->modeTables);
            EXPECT_EQ(m.lightInSolidMax, a->lightInSolidMax);
            EXPECT_EQ(m.inkTypes, a->inkTypes);
            ++a;
        }
    }
    // Changing or dropping the source leaves the copies as they were.
    r.mediaTypes.front().modeTables[15].push_back(99);
    r.mediaTypes.front().name = "changed";
    // The copies are read only after the source elements are destroyed, so anything still shared
    // with the source would not survive to the checks below.
    r.mediaTypes.clear();
    EXPECT_EQ(copy.mediaTypes.front().name, "Media 0");
    // The source table had become {15, 0, 99} before it was dropped; the copy still has the two
    // values it was made with.
    EXPECT_EQ(copy.mediaTypes.front().modeTables[15], (std::vector<int>{15, 0}));
    EXPECT_EQ(assigned.mediaTypes.back().modeTables[3], (std::vector<int>{3, 1}));
}

TEST(PrinterType, SelfAssignmentKeepsEverything) {
    PrinterType r = FilledRecord();
    PrinterType& alias = r;
    // Source and target are the same object, so an assignment that emptied its target before
    // reading the source would lose everything.
    r = alias;
    ASSERT_EQ(r.constraintRules.size(), 1u);
    // The reference is taken after the assignment, so it points at the contents the record holds
    // now, not at ones the assignment may have replaced.
    const auto& rules = r.constraintRules.at("Output/Prn/Specific/A");
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules.front().key, "Output/Prn/Specific/B");
    EXPECT_EQ(rules.front().values, (std::set<int>{1, 2}));
    EXPECT_EQ(r.constraintFilters.at("f"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(r.mediaTypes.front().name, "Film");
    EXPECT_EQ(r.options.front().values.front().name, "Off");
}

}  // namespace
