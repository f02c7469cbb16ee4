// The pages, choices and option values of the SureColor dialog builders, in the order the host
// shows them (which is not always the order of their values).
#include "printerdb/surecolor_dialogs.h"

namespace {

// clang-format off
constexpr DialogChoice kBlower[] = {
    {"Use printer settings", 0}, {"Off", 1}, {"On", 2},
};
// "Off" (1) comes first and is the default; "Use printer settings" is 0.
constexpr DialogChoice kFeedAfterPrint[] = {
    {"Off", 1}, {"Use printer settings", 0}, {"On (without back feed)", 2}, {"On (with back feed)", 3},
};
// The values match the positions here, which does not hold for every list in this file, so code
// should use the stored value and not the index.
constexpr DialogChoice kCarriageMovement[] = {
    {"Use printer settings", 0}, {"Data width", 1}, {"Printer width", 2},
};
constexpr DialogChoice kFeedSpeed[] = {
    {"Use printer settings", 0}, {"Standard", 1}, {"Slow", 2},
};
// The level number is the value itself, "Level 4" being 4, which leaves 0 free for the printer's
// own setting.
constexpr DialogChoice kJamDetection[] = {
    {"Use printer settings", 0}, {"Level 1", 1}, {"Level 2", 2}, {"Level 3", 3}, {"Level 4", 4},
    {"Level 5", 5},
};
// The value is a code, not a length. From "50 mm" up it is the millimetres divided by 50, plus 1:
// 100 mm gives 3 and 500 mm gives 11. "5 mm" falls outside that rule and has code 1.
constexpr DialogChoice kBottomMargins[] = {
    {"Use printer settings", 0}, {"5 mm", 1},    {"50 mm", 2},   {"100 mm", 3},
    {"150 mm", 4},               {"200 mm", 5},  {"250 mm", 6},  {"300 mm", 7},
    {"350 mm", 8},               {"400 mm", 9},  {"450 mm", 10}, {"500 mm", 11},
};
// "Off" is 2 and "On" is 1.
constexpr DialogChoice kTensionCheck[] = {
    {"Use printer settings", 0}, {"Off", 2}, {"On", 1}, {"Every page", 3},
};
// Followed by the steps "1" to "40", values 129 to 168.
constexpr DialogChoice kTensionPageFirst[] = {
    {"Printer default", 0}, {"Off", 128},
};
// Uses its own small scale of 0 to 3, unlike the tension page, whose steps start at 129. A value
// from one must not be written as the other.
constexpr DialogChoice kTensionAlone[] = {
    {"Use printer settings", 0}, {"Standard", 1}, {"High", 2}, {"Higher", 3},
};
// Model 3212 is also in kAllWhiteOrdersModels; the two lists are independent, so adding a model to
// one does not add it to the other.
constexpr int kTensionPageModels[] = {3209, 3212, 3229, 3230, 3231};
// The value repeats the number in the name, so D65 is stored as 65 and not as a position.
constexpr DialogChoice kIlluminant[] = {
    {"D50", 50}, {"D65", 65},
};
// The degree sign is the ISO 8859-1 byte 0xB0.
constexpr DialogChoice kObserver[] = {
    {"2\xB0", 2}, {"10\xB0", 10},
};
// A name is the number of strikes, its value that number less one.
constexpr DotSizeRow kMultiStrike[] = {
    {"Off", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {"5", 4}, {"6", 5}, {"7", 6}, {"8", 7},
};
// "66%" and "32%" share index 204. Value1 falls by 17 from 85; "0%" is 1 because 0 means the
// printer's own setting.
constexpr OptionChoice kSuction[] = {
    {200, "Use printer settings", 0}, {201, "168%", 85}, {202, "134%", 68}, {203, "100%", 51},
    {204, "66%", 34},                 {204, "32%", 17},  {205, "0%", 1},
};
// Each default lies inside its range and on a whole step from the minimum: 42 is twelve steps of
// 1.0 above 30. Keep both true when changing a limit. The first two ranges offer 21 settings, the
// last one, up to 55, offers 26.
constexpr HeaterRow kHeaters[] = {
    {.name = "Pre Heater",    .type = 19, .celsiusMin = 30.0, .celsiusMax = 50.0, .celsiusStep = 1.0, .celsiusDefault = 40.0},
    {.name = "Platen Heater", .type = 51, .celsiusMin = 30.0, .celsiusMax = 50.0, .celsiusStep = 1.0, .celsiusDefault = 40.0},
    {.name = "After Heater",  .type = 67, .celsiusMin = 30.0, .celsiusMax = 55.0, .celsiusStep = 1.0, .celsiusDefault = 42.0},
};
// Zero is not the neutral value here: "Off" is 3, and 0 selects the spot color. The first number
// is 419 plus the value, so "Off" is 422.
constexpr OptionChoice kWhitePrintMode[] = {
    {422, "Off", 3}, {419, "Spot color WHITE_INK", 0}, {420, "Inked image", 1}, {421, "Bounding box", 2},
};
// The order carries meaning, because .whiteOrdersShort is 3: the first three entries form the
// short list, and the Multi Layer Print entries must stay behind them. Moving 467 below 470 would
// put a multi-layer order into the short list. Neither the indices nor the values follow the
// position.
constexpr OptionChoice kWhiteOrders[] = {
    {423, "Color on white", 0},
    {424, "White on color", 3},
    {467, "White on color (mirrored)", 1},
    {470, "Color on white (Multi Layer Print)", 7},
    {468, "White on color (Multi Layer Print)", 9},
    {469, "White on color (mirrored) (Multi Layer Print)", 8},
};
constexpr int kAllWhiteOrdersModels[] = {3212};

// Joins the arrays above with their titles, option names and output paths. Most paths lie under
// MetaKLN, but those of the illuminant and the observer sit directly under Output/Prn/Specific.
// The members .tensionAlone, .illuminant and .observer hold a bare option without the outer title
// that .blower and its like have. Initializers must stay in the order in which the struct declares
// its members.
const SureColorDialogData kData = {
    .blower = {"Blower",
               {"EpsonSC_Blower", "", "Output/Prn/Specific/MetaKLN/Blower", 3, kBlower}},
    .feedAfterPrint = {"Feed after print",
                       {"EpsonSC_Feed", "", "Output/Prn/Specific/MetaKLN/FeedAfterPrint", 1, kFeedAfterPrint}},
    .carriageMovement = {"Carriage movement",
                         {"EpsonSC_Carriage", "", "Output/Prn/Specific/MetaKLN/CarriageMovement", 2, kCarriageMovement}},
    .feedSpeed = {"Feed speed",
                  {"EpsonSC_FeedSpeed", "", "Output/Prn/Specific/MetaKLN/PaperFeedSpeed", 2, kFeedSpeed}},
    .jamDetection = {"Jam detection",
                     {"EpsonSC_JamDetection", "", "Output/Prn/Specific/MetaKLN/MediaJamDetection", 1, kJamDetection}},
    .bottomMargins = kBottomMargins,
    .tensionCheck = {"Roll paper tension",
                     {"EpsonSC_TensionCheck", "Tension check", "Output/Prn/Specific/MetaKLN/RollPaperTensionCheck", 3,
                      kTensionCheck}},
    .tensionPageFirst = kTensionPageFirst,
    .tensionAlone = {"EpsonSC_Tension", "Tension", "Output/Prn/Specific/MetaKLN/RollPaperTension", 2, kTensionAlone},
    .tensionPageModels = kTensionPageModels,
    .illuminant = {"EpsonSC_Illuminant", "Illuminant", "Output/Prn/Specific/Illuminant", 1, kIlluminant},
    .observer = {"EpsonSC_Observer", "Observer angle", "Output/Prn/Specific/Observer", 1, kObserver},
    .multiStrike = kMultiStrike,
    .suction = kSuction,
    .heaters = kHeaters,
    .whitePrintMode = kWhitePrintMode,
    .whiteOrders = kWhiteOrders,
    .whiteOrdersShort = 3,
    .allWhiteOrdersModels = kAllWhiteOrdersModels,
};
// clang-format on

}  // namespace

// Hands out the one shared constant object by reference; callers can keep the reference for the
// whole run but cannot change the data through it.
const SureColorDialogData& SureColorDialogs() {
    return kData;
}
