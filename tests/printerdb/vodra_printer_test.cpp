// The capability database: printer list, record builders and custom dialog builders.
#include "printerdb/vodra_printer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

CVodraPrinter::StartParameter Start(int oemID) {
    CVodraPrinter::StartParameter start;
    start.oemID = oemID;
    start.pluginFolder = "/plugins/";
    return start;
}

// The list builder's tests start from no models and no list (construction fills both).
void Empty(CVodraPrinter& db) {
    db.models.clear();
    db.printerList.clear();
}

TEST(VodraPrinter, ConstructionKeepsTheStartRecord) {
    int fakeTicket = 0;
    CVodraPrinter::StartParameter start = Start(21);
    start.altNames = true;
    start.ticketAccess = reinterpret_cast<MTICKET_ACCESS*>(&fakeTicket);
    CVodraPrinter db(start);
    EXPECT_EQ(db.oemID, 21);
    EXPECT_TRUE(db.altNames);
    EXPECT_EQ(db.ticketAccess, start.ticketAccess);
    EXPECT_EQ(db.pluginFolder, "/plugins/");
    EXPECT_EQ(db.logger, nullptr);
}

TEST(VodraPrinter, ListAppendsToWhatTheCallerHolds) {
    CVodraPrinter db(Start(0));
    Empty(db);
    EXPECT_FALSE(db.IsPrinterInitDone());
    EXPECT_FALSE(db.IsListInitDone());
    db.addToList(150, {11, 0, -1});
    db.addToList(151, {12, -1});
    db.addToList(152, {0, 11, -1});
    EXPECT_TRUE(db.IsPrinterInitDone());
    EXPECT_TRUE(db.IsListInitDone());

    std::vector<int> out{7, 8};
    EXPECT_EQ(db.GetPrinterList(out, 0), 4);
    EXPECT_EQ(out, (std::vector<int>{7, 8, 150, 152}));

    std::vector<int> none;
    EXPECT_EQ(db.GetPrinterList(none, 99), 0);
}

TEST(VodraPrinter, ListingWithMinusOneTakesEveryListedModel) {
    CVodraPrinter db(Start(0));
    Empty(db);
    db.addToList(150, {11, -1});
    db.addToList(160, {-1});     // listed without OEM IDs
    db.models[170].prnID = 170;  // in the map, never listed
    std::vector<int> out;
    EXPECT_EQ(db.GetPrinterList(out, -1), 2);
    EXPECT_EQ(out, (std::vector<int>{150, 160}));
    EXPECT_EQ(db.models.size(), 3u);
    EXPECT_TRUE(db.models.at(160).oemIDs.empty());
}

TEST(VodraPrinter, AddToListCopiesTheRecordsOemIds) {
    CVodraPrinter db(Start(0));
    Empty(db);
    db.addToList(150, {11, 0, 12, -1});
    EXPECT_EQ(db.models.at(150).oemIDs, (std::vector<int>{11, 0, 12}));
    ASSERT_EQ(db.printerList.size(), 1u);
    EXPECT_EQ(db.printerList.front().modelID, 150);
    EXPECT_EQ(db.printerList.front().oemIDs, (std::vector<int>{11, 0, 12}));
}

TEST(VodraPrinter, AddToListStopsAtTheFirstMinusOne) {
    CVodraPrinter db(Start(0));
    Empty(db);
    db.addToList(150, {11, -1, 12});
    db.addToList(151, {5});  // no end mark: the list ends it
    EXPECT_EQ(db.models.at(150).oemIDs, (std::vector<int>{11}));
    EXPECT_EQ(db.models.at(151).oemIDs, (std::vector<int>{5}));
}

TEST(VodraPrinter, ModelListedTwiceHasTwoEntries) {
    CVodraPrinter db(Start(0));
    Empty(db);
    db.addToList(150, {11, -1});
    db.addToList(150, {12, 11, -1});
    ASSERT_EQ(db.printerList.size(), 2u);
    EXPECT_EQ(db.printerList.front().oemIDs, (std::vector<int>{11}));
    EXPECT_EQ(db.printerList.back().oemIDs, (std::vector<int>{11, 12, 11}));
    // Once per entry, even where an entry names the OEM ID twice.
    std::vector<int> out;
    EXPECT_EQ(db.GetPrinterList(out, 11), 2);
    EXPECT_EQ(out, (std::vector<int>{150, 150}));
    out.clear();
    EXPECT_EQ(db.GetPrinterList(out, 12), 1);
}

TEST(VodraPrinter, ResolutionBuilders) {
    PrinterType r;
    CVodraPrinter::setResolutionV(r, 720, 1440, {0, -1, -2});
    CVodraPrinter::setResolutionV(r, 360, 360, {-2, 5});
    CVodraPrinter::setResolutionV(r, 1440, 720, {3, 4});
    CVodraPrinter::setResolutionDot(r, 720, 720, {1, 2}, {0, 3});
    ASSERT_EQ(r.resolutions.size(), 4u);
    auto it = r.resolutions.begin();
    EXPECT_EQ(it->x, 720);
    EXPECT_EQ(it->y, 1440);
    EXPECT_EQ(it->qualityIndices, (std::vector<int>{0, -1}));
    EXPECT_EQ(it->exactX, 0.0);
    EXPECT_EQ(it->exactY, 0.0);
    EXPECT_TRUE(it->validColorModes.empty());
    EXPECT_TRUE(it->validHalftones.empty());
    EXPECT_TRUE(it->validDotSizes.empty());
    ++it;
    EXPECT_TRUE(it->qualityIndices.empty());
    ++it;
    EXPECT_EQ(it->qualityIndices, (std::vector<int>{3, 4}));
    ++it;
    EXPECT_EQ(it->qualityIndices, (std::vector<int>{1, 2}));
    EXPECT_EQ(it->validDotSizes, (std::vector<int>{0, 3}));
    EXPECT_TRUE(it->validColorModes.empty());
    EXPECT_TRUE(it->validHalftones.empty());
}

TEST(VodraPrinter, TrayAppendsItsDefaultPaper) {
    PrinterType r;
    CVodraPrinter::setTray(r, "Roll", 9, 22, true, false);
    CVodraPrinter::setTray(r, "Single Sheet", 13, 152, false, true);
    ASSERT_EQ(r.trays.size(), 2u);
    const PaperTrayType& roll = r.trays.front();
    EXPECT_EQ(roll.name, "Roll");
    EXPECT_EQ(roll.value, 9);
    EXPECT_EQ(roll.roll, 1);
    EXPECT_EQ(roll.borderless, 0);
    EXPECT_EQ(r.trays.back().roll, 0);
    EXPECT_EQ(r.trays.back().borderless, 1);
    EXPECT_EQ(r.defaultPaperIDs, (std::vector<int>{22, 152}));
}

TEST(VodraPrinter, PaperMeasuringAreaFollowsTheMarginsUnlessGiven) {
    PrinterType r;
    CVodraPrinter::setPaper(r, 18, {9, -1}, 296, 300, 310, 1400, false, PaperMarginType::eUserDefNone);
    CVodraPrinter::setPaper(r, 292, {9, -1}, -296, -296, -296, -296, 296, 880, true,
                            PaperMarginType::eUserDefNone);
    ASSERT_EQ(r.papers.size(), 2u);
    const PaperMarginType& a = r.papers.front();
    EXPECT_EQ(a.id, 18);
    EXPECT_EQ(a.trays, (std::vector<int>{9, -1}));
    EXPECT_EQ(a.left, 296);
    EXPECT_EQ(a.right, 300);
    EXPECT_EQ(a.top, 310);
    EXPECT_EQ(a.bottom, 1400);
    EXPECT_EQ(a.borderless, 0);
    EXPECT_EQ(a.measureLeft, 296);
    EXPECT_EQ(a.measureRight, 300);
    const PaperMarginType& b = r.papers.back();
    EXPECT_EQ(b.left, -296);
    EXPECT_EQ(b.borderless, 1);
    EXPECT_EQ(b.measureLeft, 296);
    EXPECT_EQ(b.measureRight, 880);
}

TEST(VodraPrinter, SmallBuildersAppendInCallOrder) {
    PrinterType r;
    CVodraPrinter::SetQuality(r, "Draft", 0);
    CVodraPrinter::SetQuality(r, "Fine", 2);
    CVodraPrinter::setColorMode(r, "CMYK", 4, 1);
    CVodraPrinter::setColorMode(r, "CMYKcm", 6, 2, {55, -1});
    CVodraPrinter::setColorMode(r, "CMYK", 4, 3, {55}, {117, 74});
    CVodraPrinter::SetHalftone(r, "Error diffusion", 117, 2);
    CVodraPrinter::setDotsize(r, "Variable Fine", 1, true);
    CVodraPrinter::SetMediaType(r, "Film", 12);
    CVodraPrinter::addHeater(r, "Pre Heater", 19, 30, 50, 1, 40);
    CVodraPrinter::addSpotColorInk(r, "WHITE_INK");
    CVodraPrinter db(Start(0));
    db.setSkipLinSteps(r, true, false, true);

    ASSERT_EQ(r.qualities.size(), 2u);
    EXPECT_EQ(r.qualities.back().name, "Fine");
    EXPECT_EQ(r.qualities.back().value, 2);

    ASSERT_EQ(r.colorModes.size(), 3u);  // a second "CMYK" is appended, not merged
    auto mode = r.colorModes.begin();
    EXPECT_TRUE(mode->validInks.empty());
    EXPECT_TRUE(mode->validHalftoneModes.empty());
    ++mode;
    EXPECT_EQ(mode->value, 6);
    EXPECT_EQ(mode->linMode, 2);
    EXPECT_EQ(mode->validInks, (std::vector<int>{55, -1}));
    ++mode;
    EXPECT_EQ(mode->validHalftoneModes, (std::vector<int>{117, 74}));

    ASSERT_EQ(r.halftones.size(), 1u);
    EXPECT_EQ(r.halftones.front().value, 117);
    EXPECT_EQ(r.halftones.front().version, 2);
    EXPECT_TRUE(r.dotSizes.front().variableDot);

    ASSERT_EQ(r.mediaTypes.size(), 1u);
    const MEDIATYPE& m = r.mediaTypes.front();
    EXPECT_EQ(m.name, "Film");
    EXPECT_EQ(m.id, 12);
    EXPECT_FALSE(m.hasLightInSolid);
    EXPECT_EQ(m.lightInSolidMin[3], -1);

    const HeaterType& h = r.heaters.front();
    EXPECT_EQ(h.type, 19);
    EXPECT_EQ(h.celsiusMin, 30.0);
    EXPECT_EQ(h.celsiusMax, 50.0);
    EXPECT_EQ(h.celsiusStep, 1.0);
    EXPECT_EQ(h.celsiusDefault, 40.0);
    EXPECT_EQ(r.spotColorInks, (std::vector<std::string>{"WHITE_INK"}));
    EXPECT_TRUE(r.skipInkLimit);
    EXPECT_FALSE(r.skipLinearization);
    EXPECT_TRUE(r.skipTIL);
}

TEST(VodraPrinter, OptionValueTakesFactorBeforeStep) {
    OptionListType option;
    option.values.emplace_back();
    CVodraPrinter::SetOptionList(option, "Dry time", 19, 1, 7);
    EXPECT_TRUE(option.values.empty());
    EXPECT_EQ(option.name, "Dry time");
    EXPECT_EQ(option.id, 19);
    EXPECT_EQ(option.defaultValue, 7);
    CVodraPrinter::addOption(option, 19, "Dry time", 0, 60, 5, 2);
    ASSERT_EQ(option.values.size(), 1u);
    const OptionValueType& v = option.values.front();
    EXPECT_EQ(v.index, 19);
    EXPECT_EQ(v.value1, 0);
    EXPECT_EQ(v.value2, 60);
    EXPECT_EQ(v.factor, 5);
    EXPECT_EQ(v.step, 2);
}

TEST(VodraPrinter, CustomGuiKeyFallsBackToTheItemId) {
    std::list<CustomGuiListType> items;
    CVodraPrinter::CustomGui_AddList(&items, 4, "EpsonSC_Blower_Pu", "", "1", "");
    CVodraPrinter::CustomGui_AddList(&items, 30, "", "", "", "");
    CVodraPrinter::CustomGui_AddList(&items, 4, "X", "Label", "2", "Output/Prn/Specific/MetaKLN/Blower");
    ASSERT_EQ(items.size(), 3u);
    auto it = items.begin();
    EXPECT_EQ(it->ticketKey, "Output/Prn/Specific/CustomGui/EpsonSC_Blower_Pu");
    EXPECT_EQ(it->guiType, 4);
    EXPECT_EQ(it->defaultValue, "1");
    EXPECT_EQ((++it)->ticketKey, "");
    ++it;
    EXPECT_EQ(it->ticketKey, "Output/Prn/Specific/MetaKLN/Blower");
    EXPECT_EQ(it->id, "X");
    EXPECT_EQ(it->label, "Label");
    CVodraPrinter::CustomGui_AddList(nullptr, 4, "Y", "", "", "");  // nothing to append to
}

TEST(VodraPrinter, CustomGuiListValueGoesToTheLastItem) {
    std::list<CustomGuiListType> items;
    CVodraPrinter::CustomGui_AddListValue(&items, "v", "l", 1);
    EXPECT_TRUE(items.empty());
    CVodraPrinter::CustomGui_AddListValue(nullptr, "v", "l", 1);

    CVodraPrinter::CustomGui_AddList(&items, 4, "A", "", "", "");
    CVodraPrinter::CustomGui_AddList(&items, 4, "B", "", "", "");
    CVodraPrinter::CustomGui_AddListValue(&items, "B_Pu1", "Minus five", -5);
    EXPECT_TRUE(items.front().values.empty());
    ASSERT_EQ(items.back().values.size(), 1u);
    EXPECT_EQ(items.back().values.front().id, "B_Pu1");
    EXPECT_EQ(items.back().values.front().label, "Minus five");
    EXPECT_EQ(items.back().values.front().value, "-5");
}

TEST(VodraPrinter, CustomGuiSetItemReplacesFieldsAndChoices) {
    CustomGuiListType item;
    CVodraPrinter::CustomGui_AddItemValue(&item, "a", "A", "x");
    CVodraPrinter::CustomGui_AddItemValue(&item, "b", "B", "y");
    ASSERT_EQ(item.values.size(), 2u);
    EXPECT_EQ(item.values.back().value, "y");
    CVodraPrinter::CustomGui_SetItem(&item, 2, "Check", "Label", "1", "");
    EXPECT_TRUE(item.values.empty());
    EXPECT_EQ(item.guiType, 2);
    EXPECT_EQ(item.id, "Check");
    EXPECT_EQ(item.label, "Label");
    EXPECT_EQ(item.defaultValue, "1");
    EXPECT_EQ(item.ticketKey, "Output/Prn/Specific/CustomGui/Check");
    CVodraPrinter::CustomGui_SetItem(nullptr, 2, "", "", "", "");
    CVodraPrinter::CustomGui_AddItemValue(nullptr, "a", "A", "x");
}

TEST(VodraPrinter, WorkingRecordAssignedIntoTheMapIsACopy) {
    CVodraPrinter db(Start(0));
    PrinterType work;
    CVodraPrinter::clear(work);
    work.prnID = 3212;
    CVodraPrinter::SetMediaType(work, "Film", 1);
    db.models[work.prnID] = work;
    CVodraPrinter::clear(work);
    CVodraPrinter::SetMediaType(work, "Paper", 2);
    ASSERT_EQ(db.models.at(3212).mediaTypes.size(), 1u);
    EXPECT_EQ(db.models.at(3212).mediaTypes.front().name, "Film");
}

}  // namespace
