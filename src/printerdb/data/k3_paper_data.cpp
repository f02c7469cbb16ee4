// GENERATED DATA: the fixed paper-size ID lists and the default form of the sixteen K3 paper and
// tray sets, written once by a transcription script that is not part of the build; edit it only to
// mend a row. The OEM variants are in k3_paper_sets.cpp.
// clang-format off
#include "printerdb/k3_paper_sets.h"

namespace {

// The IDs are not in numeric order, here or in any list below, so a binary search over them would
// miss sizes.
constexpr int kRollFormatIDs17[] = {40, 41, 42, 43, 38, 57, 156, 268, 170, 173, 273, 272, 181};
// Holds the same thirteen IDs as the bordered list but is a separate array: a size added to one
// does not reach the other.
constexpr int kBorderlessRollFormatIDs17[] = {40, 41, 42, 43, 38, 57, 156, 268, 170, 173, 273, 272, 181};
constexpr int kSheetFormatIDs17[] = {286, 155, 158, 160, 262, 163, 182, 183, 146, 282, 259, 263, 208, 209, 231, 238, 237, 236, 235, 283, 284};
// Not a subset of the bordered sheet list: 257, 260, 264 and 265 are only in this one. A size can
// therefore be offered borderless without having a bordered form.
constexpr int kBorderlessSheetFormatIDs17[] = {257, 260, 264, 263, 282, 208, 265, 238, 236, 235, 283, 284};
// Starts with 287, as do the front and rear manual lists of this group; the borderless lists leave
// that ID out.
constexpr int kAutoSheetFormatIDs3800[] = {287, 155, 158, 160, 163, 171, 172, 282, 259, 195, 193, 415, 182, 183, 146, 235, 236, 237, 238, 231, 147, 442, 440, 239};
// The bordered list in the same order without nine IDs: 287, 171, 172, 195, 415, 182, 183, 146 and
// 236. That leaves 15 of 24.
constexpr int kBorderlessAutoSheetFormatIDs3800[] = {155, 158, 160, 163, 282, 259, 193, 235, 237, 238, 231, 147, 442, 440, 239};
constexpr int kFrontManualFormatIDs3800[] = {287, 155, 158, 160, 163, 259, 195, 193, 182, 183, 235, 236, 237, 238};
// Drops 287, 195, 182, 183 and 236 from the front manual list, leaving nine of fourteen.
constexpr int kBorderlessFrontManualFormatIDs3800[] = {155, 158, 160, 163, 259, 193, 235, 237, 238};
// The front manual list plus 282 and 231, so a size added for the front tray usually has to be
// considered here as well.
constexpr int kRearManualFormatIDs3800[] = {287, 155, 158, 160, 163, 282, 259, 195, 193, 182, 183, 235, 236, 237, 238, 231};
// Equal to the borderless automatic list, not derived from the rear list above: 147, 442, 440 and
// 239 are here but have no bordered entry for the rear tray.
constexpr int kBorderlessRearManualFormatIDs3800[] = {155, 158, 160, 163, 282, 259, 193, 235, 237, 238, 231, 147, 442, 440, 239};
// The base sets A to P take none of the USA lists; these are reached through their rows in kLists.
// This group contains 256, which the six lists above do not.
constexpr int kSheetFormatIDs3800USA[] = {147, 440, 239, 442, 231, 163, 193, 195, 237, 259, 236, 160, 256, 235, 155, 282};
// The borderless USA lists of this group are each made by removing 195, 236 and 235 from their
// bordered partner: 16 IDs become 13 here, 10 become 7 for the front and 11 become 8 for the rear.
constexpr int kBorderlessSheetFormatIDs3800USA[] = {147, 440, 239, 442, 231, 163, 193, 237, 259, 160, 256, 155, 282};
// The USA sheet list without its first five IDs and its last, 282. The rear list is this one with
// 282 put back, so the three need to be changed together.
constexpr int kFrontFormatIDs3800USA[] = {163, 193, 195, 237, 259, 236, 160, 256, 235, 155};
constexpr int kBorderlessFrontFormatIDs3800USA[] = {163, 193, 237, 259, 160, 256, 155};
constexpr int kRearFormatIDs3800USA[] = {163, 193, 195, 237, 259, 236, 160, 256, 235, 155, 282};
constexpr int kBorderlessRearFormatIDs3800USA[] = {163, 193, 237, 259, 160, 256, 155, 282};
constexpr int kRollFormatIDs24[] = {22, 37, 40, 41, 42, 49, 38, 272, 153, 156, 268, 179, 181};
// A true subset of the bordered roll list: 37, 42, 156, 268 and 181 are left out, and the
// remaining eight keep their order.
constexpr int kBorderlessRollFormatIDs24[] = {22, 40, 41, 49, 38, 272, 153, 179};
constexpr int kManualFormatIDs24[] = {289, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263};
// Shares only 152 and 257 with the bordered manual list, so neither list can be computed from the
// other.
constexpr int kBorderlessManualFormatIDs24[] = {199, 152, 257, 282, 206, 178, 238, 235, 533, 283};
constexpr int kRollFormatIDs44[] = {18, 20, 21, 22, 37, 40, 41, 42, 49, 38, 153, 156, 268, 174, 179, 272};
// Leaves out 20, 37, 42, 156 and 268 from the bordered list; the other eleven keep their order.
constexpr int kBorderlessRollFormatIDs44[] = {18, 21, 22, 40, 41, 49, 38, 153, 174, 179, 272};
// The 24 manual list with 288 in place of 289, 151 added after it, and 281, 175, 177, 178 and 182
// at the end.
constexpr int kManualFormatIDs44[] = {288, 151, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263, 281, 175, 177, 178, 182};
// The last eight IDs, from 18 to 272, also stand in the borderless roll list. In a set that uses
// both lists, such an ID belongs to the roll and to the manual tray, so the ID alone does not tell
// the tray.
constexpr int kBorderlessManualFormatIDs44[] = {198, 151, 199, 152, 257, 282, 201, 206, 281, 177, 178, 238, 235, 533, 534, 283, 18, 21, 22, 40, 41, 49, 38, 272};
// The plain 24 roll list with 293, 292, 296 and 297 inserted. There is no matching borderless
// list, so these four appear only with borders.
constexpr int kRollFormatIDs24Spectro[] = {22, 293, 37, 292, 40, 41, 42, 49, 38, 272, 153, 296, 156, 268, 179, 297, 181};
constexpr int kRollFormatIDs24SpectroUSA[] = {22, 37, 40, 41, 49, 38};
constexpr int kBorderlessRollFormatIDs24USA[] = {22, 40, 41, 49, 38};
// The first eleven IDs are exactly the USA sheet list for 17, and the 44 manual list for the USA
// is this one plus 534 and 241. A change to the common part touches three arrays.
constexpr int kManualFormatIDs24USA[] = {163, 193, 195, 237, 259, 160, 256, 235, 155, 282, 154, 533, 152, 199};
// The 24 manual list with the single addition of 298 after 155.
constexpr int kManualFormatIDs24ZidEzeve[] = {289, 152, 155, 298, 257, 258, 160, 261, 262, 163, 256, 259, 263};
// The plain 44 roll list with 295 and 294 inserted; like the additions to the 24 list, they have
// no borderless counterpart.
constexpr int kRollFormatIDs44Spectro[] = {18, 295, 20, 294, 21, 22, 37, 40, 41, 42, 49, 38, 153, 156, 268, 174, 179, 272};
// The 24 list of the same kind with 18 and 21 added after its first position is not the rule: they
// go in front of 22, and the rest follows unchanged.
constexpr int kRollFormatIDs44SpectroUSA[] = {18, 21, 22, 37, 40, 41, 49, 38};
constexpr int kBorderlessRollFormatIDs44USA[] = {18, 21, 22, 40, 41, 49, 38};
constexpr int kManualFormatIDs44USA[] = {163, 193, 195, 237, 259, 160, 256, 235, 155, 282, 154, 533, 152, 199, 534, 241};
constexpr int kRollFormatIDsSolvent[] = {811, 812, 813, 814, 815, 816, 817, 819, 820, 827, 829, 821, 822, 831, 835, 832, 833};
// The solvent list plus 830 and 834. The two are separate arrays, so a size meant for both has to
// be entered twice.
constexpr int kRollFormatIDs64[] = {811, 812, 813, 814, 815, 816, 817, 819, 820, 827, 829, 830, 821, 822, 831, 835, 832, 833, 834};
constexpr int kBorderlessRollFormatIDs64[] = {15, 17, 21, 22, 41, 38, 281, 174, 179, 55, 153, 156, 268, 272};
// Apart from the leading 291, the same seventeen sizes as in the 44 manual list, but in another
// order: 256, 259 and 263 come last here.
constexpr int kManualFormatIDs64[] = {291, 151, 152, 155, 257, 258, 160, 261, 262, 163, 281, 175, 177, 178, 182, 256, 259, 263};
constexpr int kBorderlessManualFormatIDs64[] = {151, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263};
// Sets J and K use this one list for both their bordered and their borderless roll entry, so a
// size added here appears in both forms at once.
constexpr int kRollFormatIDs2880[] = {197, 170, 43, 38, 57};
// The 3800 automatic list with 285 in place of 287 and without 155, 282, 182 and 235, which makes
// 20 IDs from 24.
constexpr int kAutoSheetFormatIDs2880[] = {285, 158, 160, 163, 171, 172, 259, 195, 193, 415, 183, 146, 236, 237, 238, 231, 147, 442, 440, 239};
// Contains 419, which the bordered list lacks; the other twelve IDs are in both.
constexpr int kAutoSheetBorderlessFormatIDs2880[] = {158, 160, 163, 259, 193, 236, 237, 231, 239, 419, 442, 440, 147};
// The 3800 rear borderless list without its leading 155.
constexpr int kBorderlessRearManualFormatIDs2880[] = {158, 160, 163, 282, 259, 193, 235, 237, 238, 231, 147, 442, 440, 239};
// Differs from the borderless 17 roll list in two places: 226 stands where 43 was, and 273 is
// gone.
constexpr int kBorderlessRollFormatIDsSp4900[] = {40, 41, 42, 226, 38, 57, 156, 268, 170, 173, 272, 181};
// The 17 sheet list with 299 inserted after 155.
constexpr int kSheetFormatIDs17W[] = {286, 155, 299, 158, 160, 262, 163, 182, 183, 146, 282, 259, 263, 208, 209, 231, 238, 237, 236, 235, 283, 284};
constexpr int kRollFormatIDs17USA[] = {40, 41, 49, 38};
constexpr int kBorderlessRollFormatIDsSp4900USA[] = {40, 41, 49, 38};
constexpr int kSheetFormatIDs17WUSA[] = {231, 163, 193, 195, 237, 259, 160, 256, 235, 155, 282};
constexpr int kSheetFormatIDs17USA[] = {163, 193, 195, 237, 259, 160, 256, 235, 155, 282, 154};
constexpr int kRollFormatIDs24_50m[] = {819, 820, 827, 828, 829, 830, 272, 153, 156, 268, 179, 181};
// The 24 list of this group with 817 in front. The 44 list goes further: it adds 815 and 174,
// drops 181 and moves 272 to the end.
constexpr int kRollFormatIDs36_50m[] = {817, 819, 820, 827, 828, 829, 830, 272, 153, 156, 268, 179, 181};
// The 24 borderless roll list with 21 in front.
constexpr int kBorderlessRollFormatIDs36[] = {21, 22, 40, 41, 49, 38, 272, 153, 179};
// The 24 manual list with 306 in place of its leading 289.
constexpr int kManualFormatIDs36[] = {306, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263};
constexpr int kRollFormatIDs44_50m[] = {815, 817, 819, 820, 827, 828, 829, 830, 153, 156, 268, 174, 179, 272};

// Ties each array above to its K3List enumerator and to the same name as text. The entries of the
// sets name only the enumerator, never the array, so a new list needs a row here as well: an entry
// whose enumerator has no row would still compile, but its IDs could not be found through this
// table.
constexpr K3PaperList kLists[] = {
    {.list = K3List::iRollFormatIDs17, .name = "iRollFormatIDs17", .ids = kRollFormatIDs17},
    {.list = K3List::iBorderlessRollFormatIDs17, .name = "iBorderlessRollFormatIDs17", .ids = kBorderlessRollFormatIDs17},
    {.list = K3List::iSheetFormatIDs17, .name = "iSheetFormatIDs17", .ids = kSheetFormatIDs17},
    {.list = K3List::iBorderlessSheetFormatIDs17, .name = "iBorderlessSheetFormatIDs17", .ids = kBorderlessSheetFormatIDs17},
    {.list = K3List::iAutoSheetFormatIDs3800, .name = "iAutoSheetFormatIDs3800", .ids = kAutoSheetFormatIDs3800},
    {.list = K3List::iBorderlessAutoSheetFormatIDs3800, .name = "iBorderlessAutoSheetFormatIDs3800", .ids = kBorderlessAutoSheetFormatIDs3800},
    {.list = K3List::iFrontManualFormatIDs3800, .name = "iFrontManualFormatIDs3800", .ids = kFrontManualFormatIDs3800},
    {.list = K3List::iBorderlessFrontManualFormatIDs3800, .name = "iBorderlessFrontManualFormatIDs3800", .ids = kBorderlessFrontManualFormatIDs3800},
    {.list = K3List::iRearManualFormatIDs3800, .name = "iRearManualFormatIDs3800", .ids = kRearManualFormatIDs3800},
    {.list = K3List::iBorderlessRearManualFormatIDs3800, .name = "iBorderlessRearManualFormatIDs3800", .ids = kBorderlessRearManualFormatIDs3800},
    {.list = K3List::iSheetFormatIDs3800USA, .name = "iSheetFormatIDs3800USA", .ids = kSheetFormatIDs3800USA},
    {.list = K3List::iBorderlessSheetFormatIDs3800USA, .name = "iBorderlessSheetFormatIDs3800USA", .ids = kBorderlessSheetFormatIDs3800USA},
    {.list = K3List::iFrontFormatIDs3800USA, .name = "iFrontFormatIDs3800USA", .ids = kFrontFormatIDs3800USA},
    {.list = K3List::iBorderlessFrontFormatIDs3800USA, .name = "iBorderlessFrontFormatIDs3800USA", .ids = kBorderlessFrontFormatIDs3800USA},
    {.list = K3List::iRearFormatIDs3800USA, .name = "iRearFormatIDs3800USA", .ids = kRearFormatIDs3800USA},
    {.list = K3List::iBorderlessRearFormatIDs3800USA, .name = "iBorderlessRearFormatIDs3800USA", .ids = kBorderlessRearFormatIDs3800USA},
    {.list = K3List::iRollFormatIDs24, .name = "iRollFormatIDs24", .ids = kRollFormatIDs24},
    {.list = K3List::iBorderlessRollFormatIDs24, .name = "iBorderlessRollFormatIDs24", .ids = kBorderlessRollFormatIDs24},
    {.list = K3List::iManualFormatIDs24, .name = "iManualFormatIDs24", .ids = kManualFormatIDs24},
    {.list = K3List::iBorderlessManualFormatIDs24, .name = "iBorderlessManualFormatIDs24", .ids = kBorderlessManualFormatIDs24},
    {.list = K3List::iRollFormatIDs44, .name = "iRollFormatIDs44", .ids = kRollFormatIDs44},
    {.list = K3List::iBorderlessRollFormatIDs44, .name = "iBorderlessRollFormatIDs44", .ids = kBorderlessRollFormatIDs44},
    {.list = K3List::iManualFormatIDs44, .name = "iManualFormatIDs44", .ids = kManualFormatIDs44},
    {.list = K3List::iBorderlessManualFormatIDs44, .name = "iBorderlessManualFormatIDs44", .ids = kBorderlessManualFormatIDs44},
    {.list = K3List::iRollFormatIDs24Spectro, .name = "iRollFormatIDs24Spectro", .ids = kRollFormatIDs24Spectro},
    {.list = K3List::iRollFormatIDs24SpectroUSA, .name = "iRollFormatIDs24SpectroUSA", .ids = kRollFormatIDs24SpectroUSA},
    {.list = K3List::iBorderlessRollFormatIDs24USA, .name = "iBorderlessRollFormatIDs24USA", .ids = kBorderlessRollFormatIDs24USA},
    {.list = K3List::iManualFormatIDs24USA, .name = "iManualFormatIDs24USA", .ids = kManualFormatIDs24USA},
    {.list = K3List::iManualFormatIDs24ZidEzeve, .name = "iManualFormatIDs24ZidEzeve", .ids = kManualFormatIDs24ZidEzeve},
    {.list = K3List::iRollFormatIDs44Spectro, .name = "iRollFormatIDs44Spectro", .ids = kRollFormatIDs44Spectro},
    {.list = K3List::iRollFormatIDs44SpectroUSA, .name = "iRollFormatIDs44SpectroUSA", .ids = kRollFormatIDs44SpectroUSA},
    {.list = K3List::iBorderlessRollFormatIDs44USA, .name = "iBorderlessRollFormatIDs44USA", .ids = kBorderlessRollFormatIDs44USA},
    {.list = K3List::iManualFormatIDs44USA, .name = "iManualFormatIDs44USA", .ids = kManualFormatIDs44USA},
    {.list = K3List::iRollFormatIDsSolvent, .name = "iRollFormatIDsSolvent", .ids = kRollFormatIDsSolvent},
    {.list = K3List::iRollFormatIDs64, .name = "iRollFormatIDs64", .ids = kRollFormatIDs64},
    {.list = K3List::iBorderlessRollFormatIDs64, .name = "iBorderlessRollFormatIDs64", .ids = kBorderlessRollFormatIDs64},
    {.list = K3List::iManualFormatIDs64, .name = "iManualFormatIDs64", .ids = kManualFormatIDs64},
    {.list = K3List::iBorderlessManualFormatIDs64, .name = "iBorderlessManualFormatIDs64", .ids = kBorderlessManualFormatIDs64},
    {.list = K3List::iRollFormatIDs2880, .name = "iRollFormatIDs2880", .ids = kRollFormatIDs2880},
    {.list = K3List::iAutoSheetFormatIDs2880, .name = "iAutoSheetFormatIDs2880", .ids = kAutoSheetFormatIDs2880},
    {.list = K3List::iAutoSheetBorderlessFormatIDs2880, .name = "iAutoSheetBorderlessFormatIDs2880", .ids = kAutoSheetBorderlessFormatIDs2880},
    {.list = K3List::iBorderlessRearManualFormatIDs2880, .name = "iBorderlessRearManualFormatIDs2880", .ids = kBorderlessRearManualFormatIDs2880},
    {.list = K3List::iBorderlessRollFormatIDsSp4900, .name = "iBorderlessRollFormatIDsSp4900", .ids = kBorderlessRollFormatIDsSp4900},
    {.list = K3List::iSheetFormatIDs17W, .name = "iSheetFormatIDs17W", .ids = kSheetFormatIDs17W},
    {.list = K3List::iRollFormatIDs17USA, .name = "iRollFormatIDs17USA", .ids = kRollFormatIDs17USA},
    {.list = K3List::iBorderlessRollFormatIDsSp4900USA, .name = "iBorderlessRollFormatIDsSp4900USA", .ids = kBorderlessRollFormatIDsSp4900USA},
    {.list = K3List::iSheetFormatIDs17WUSA, .name = "iSheetFormatIDs17WUSA", .ids = kSheetFormatIDs17WUSA},
    {.list = K3List::iSheetFormatIDs17USA, .name = "iSheetFormatIDs17USA", .ids = kSheetFormatIDs17USA},
    {.list = K3List::iRollFormatIDs24_50m, .name = "iRollFormatIDs24_50m", .ids = kRollFormatIDs24_50m},
    {.list = K3List::iRollFormatIDs36_50m, .name = "iRollFormatIDs36_50m", .ids = kRollFormatIDs36_50m},
    {.list = K3List::iBorderlessRollFormatIDs36, .name = "iBorderlessRollFormatIDs36", .ids = kBorderlessRollFormatIDs36},
    {.list = K3List::iManualFormatIDs36, .name = "iManualFormatIDs36", .ids = kManualFormatIDs36},
    {.list = K3List::iRollFormatIDs44_50m, .name = "iRollFormatIDs44_50m", .ids = kRollFormatIDs44_50m},
};

// A model ID stands in just one set, which a search by ID relies on. The sets cut across the
// back-end families of the model registry: 131 is a legacy model there, 137 is served by
// Pro3800OpenJob and 141 by OpenJobStylusPro, yet all three share these papers.
constexpr int kModelsA[] = {131, 132, 133, 137, 141, 164, 168, 180, 184};
// Each row joins a paper list to trays and margins. The count covers the -1 fillers too: {9, -1,
// -1} has count 3 but names one tray, and -1 equals no tray value. ID 40 on tray 9 matches both of
// the first two rows, so only the borderless flag settles the margins: 296 left and right take 592
// off the width, -296 add 592. The last row is borderless at the sides only, with top and bottom
// still at 296.
constexpr K3PaperEntry kEntriesA[] = {
    {.list = K3List::iRollFormatIDs17, .trays = {.values = {9, -1, -1}, .count = 3}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs17, .trays = {.values = {9, -1, -1}, .count = 3}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iSheetFormatIDs17, .trays = {.values = {1, 13, -1}, .count = 3}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessSheetFormatIDs17, .trays = {.values = {1, 13, -1}, .count = 3}, .left = -296, .right = -296, .top = 296, .bottom = 296, .borderless = true},
};
// The values tie these trays to the entries, so a value used there needs a row here. Paper 158 of
// the two sheet trays is in the bordered sheet list only, so the default size has no borderless
// entry.
constexpr K3Tray kTraysA[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 40, .roll = true, .borderless = true},
    {.name = "Tray 1", .value = 1, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Manual Tray", .value = 13, .defaultPaperID = 158, .roll = false, .borderless = true},
};
// Paper handling is shared by two back-end families here too: the registry gives 135 and 191 to
// OpenJobStylusPro and the other four to Pro3800OpenJob.
constexpr int kModelsB[] = {135, 136, 183, 191, 192, 193};
// No entry names tray 9, so this set has no roll. Each tray has its own bordered and borderless
// pair because the lists differ by tray, while the margins repeat: 296 all round, or -500, which
// adds 1000 to width and height.
constexpr K3PaperEntry kEntriesB[] = {
    {.list = K3List::iAutoSheetFormatIDs3800, .trays = {.values = {1, -1, -1}, .count = 3}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessAutoSheetFormatIDs3800, .trays = {.values = {1, -1, -1}, .count = 3}, .left = -500, .right = -500, .top = -500, .bottom = -500, .borderless = true},
    {.list = K3List::iFrontManualFormatIDs3800, .trays = {.values = {19, -1, -1}, .count = 3}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessFrontManualFormatIDs3800, .trays = {.values = {19, -1, -1}, .count = 3}, .left = -500, .right = -500, .top = -500, .bottom = -500, .borderless = true},
    {.list = K3List::iRearManualFormatIDs3800, .trays = {.values = {20, -1, -1}, .count = 3}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRearManualFormatIDs3800, .trays = {.values = {20, -1, -1}, .count = 3}, .left = -500, .right = -500, .top = -500, .bottom = -500, .borderless = true},
};
constexpr K3Tray kTraysB[] = {
    {.name = "Tray 1", .value = 1, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Front manual tray", .value = 19, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Rear manual tray", .value = 20, .defaultPaperID = 256, .roll = false, .borderless = true},
};
// The range 160 to 163, which is one family in the registry, is split here: 162 and 163 use this
// set, 160 and 161 use set D.
constexpr int kModelsC[] = {138, 142, 162, 163, 165, 169, 181, 185, 194, 196, 198};
// Only the bordered manual entry has the deep bottom margin: 296 plus 1400 takes 1696 off the
// height, while the borderless entry on the same tray adds 592. Switching the flag therefore moves
// the bottom edge by 1696.
constexpr K3PaperEntry kEntriesC[] = {
    {.list = K3List::iRollFormatIDs24, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs24, .trays = {.values = {9, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
};
// Both defaults, 22 and 152, are in the bordered and in the borderless list of their tray, so they
// stay valid when the borderless choice changes.
constexpr K3Tray kTraysC[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 22, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 152, .roll = false, .borderless = true},
};
constexpr int kModelsD[] = {139, 143, 160, 161, 166, 170, 182, 186, 195, 197, 199};
// Same trays and margins as set C; only the lists and the default sizes differ. The borderless
// manual list also holds roll sizes, so ID 18 has a borderless entry on tray 9 and another on tray
// 13.
constexpr K3PaperEntry kEntriesD[] = {
    {.list = K3List::iRollFormatIDs44, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs44, .trays = {.values = {9, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs44, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs44, .trays = {.values = {13, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
};
constexpr K3Tray kTraysD[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 18, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 151, .roll = false, .borderless = true},
};
constexpr int kModelsE[] = {144, 146, 187, 3200, 3201, 3202};
// Set C with one change: the bordered roll entry takes the Spectro list. The borderless roll entry
// keeps the plain list, so 292, 293, 296 and 297 are found only with borders.
constexpr K3PaperEntry kEntriesE[] = {
    {.list = K3List::iRollFormatIDs24Spectro, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs24, .trays = {.values = {9, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
};
// Equal to the trays of set C but a separate array; a changed default there has no effect on this
// set.
constexpr K3Tray kTraysE[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 22, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 152, .roll = false, .borderless = true},
};
constexpr int kModelsF[] = {145, 147, 188, 3203, 3204, 3205};
// Related to set D as set E is to set C: only the bordered roll list is exchanged, which adds 295
// and 294 to the bordered sizes.
constexpr K3PaperEntry kEntriesF[] = {
    {.list = K3List::iRollFormatIDs44Spectro, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs44, .trays = {.values = {9, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs44, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs44, .trays = {.values = {13, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
};
constexpr K3Tray kTraysF[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 18, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 151, .roll = false, .borderless = true},
};
constexpr int kModelsG[] = {148};
// A single roll entry with 508 on every side, which takes 1016 off both width and height. The
// count is still 2 because it includes the filler.
constexpr K3PaperEntry kEntriesG[] = {
    {.list = K3List::iRollFormatIDsSolvent, .trays = {.values = {9, -1}, .count = 2}, .left = 508, .right = 508, .top = 508, .bottom = 508, .borderless = false},
};
constexpr K3Tray kTraysG[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 51, .roll = true, .borderless = true},
};
constexpr int kModelsH[] = {149, 150};
// The two bordered entries of set E without their borderless partners.
constexpr K3PaperEntry kEntriesH[] = {
    {.list = K3List::iRollFormatIDs24Spectro, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
};
// The borderless flag is false on both trays, in step with the entries: none of them is
// borderless.
constexpr K3Tray kTraysH[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 22, .roll = true, .borderless = false},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 152, .roll = false, .borderless = false},
};
constexpr int kModelsI[] = {167, 189};
// The margins are uneven and cannot be copied from another set. On the borderless roll, -494 and
// -296 add 790 to the width, and -296 and -494 add 790 to the height. The manual tray uses 300
// instead of 296, and its borderless form adds 800 to the width but 1000 to the height.
constexpr K3PaperEntry kEntriesI[] = {
    {.list = K3List::iRollFormatIDs64, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs64, .trays = {.values = {9, -1}, .count = 2}, .left = -494, .right = -296, .top = -296, .bottom = -494, .borderless = true},
    {.list = K3List::iManualFormatIDs64, .trays = {.values = {13, -1}, .count = 2}, .left = 300, .right = 300, .top = 300, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs64, .trays = {.values = {13, -1}, .count = 2}, .left = -300, .right = -500, .top = -500, .bottom = -500, .borderless = true},
};
constexpr K3Tray kTraysI[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 51, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 151, .roll = false, .borderless = true},
};
constexpr int kModelsJ[] = {190};
// Trays 1 and 19 share both of their lists; tray 20 shares the bordered one but has its own
// borderless list, so 419 is borderless on 1 and 19 only. All borderless entries use -346, -346,
// -296 and -452, which add 692 to the width and 748 to the height.
constexpr K3PaperEntry kEntriesJ[] = {
    {.list = K3List::iRollFormatIDs2880, .trays = {.values = {9, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iRollFormatIDs2880, .trays = {.values = {9, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
    {.list = K3List::iAutoSheetFormatIDs2880, .trays = {.values = {1, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iAutoSheetBorderlessFormatIDs2880, .trays = {.values = {1, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
    {.list = K3List::iAutoSheetFormatIDs2880, .trays = {.values = {19, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iAutoSheetBorderlessFormatIDs2880, .trays = {.values = {19, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
    {.list = K3List::iAutoSheetFormatIDs2880, .trays = {.values = {20, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRearManualFormatIDs2880, .trays = {.values = {20, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
};
// The order differs from the entries: the automatic tray comes first and the roll last. Defaults
// 158 and 197 are each in the bordered and borderless lists of their tray.
constexpr K3Tray kTraysJ[] = {
    {.name = "Automatic", .value = 1, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Front manual tray", .value = 19, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Rear manual tray", .value = 20, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Roll", .value = 9, .defaultPaperID = 197, .roll = true, .borderless = true},
};
constexpr int kModelsK[] = {200};
// The two entries for tray 32 have no list: kNone together with singleID 158 makes them cover that
// one size. Code that walks the entries has to handle this form as well as the list form. The
// front tray combines the 3800 lists with the same borderless margins as set J.
constexpr K3PaperEntry kEntriesK[] = {
    {.list = K3List::iRollFormatIDs2880, .trays = {.values = {9, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iRollFormatIDs2880, .trays = {.values = {9, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
    {.list = K3List::iAutoSheetFormatIDs2880, .trays = {.values = {1, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iAutoSheetFormatIDs2880, .trays = {.values = {1, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
    {.list = K3List::iFrontManualFormatIDs3800, .trays = {.values = {19, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessFrontManualFormatIDs3800, .trays = {.values = {19, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
    {.list = K3List::kNone, .singleID = 158, .trays = {.values = {32, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::kNone, .singleID = 158, .trays = {.values = {32, -1, -1, -1}, .count = 4}, .left = -346, .right = -346, .top = -296, .bottom = -452, .borderless = true},
};
// The default of tray 32 has to be 158, the only size its entries offer.
constexpr K3Tray kTraysK[] = {
    {.name = "Automatic", .value = 1, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Front - Fine Art", .value = 19, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Front - Board", .value = 32, .defaultPaperID = 158, .roll = false, .borderless = false},
    {.name = "Roll", .value = 9, .defaultPaperID = 197, .roll = true, .borderless = true},
};
constexpr int kModelsL[] = {3206, 3207, 3208};
// Trays 1 and 13 share a row because they have the same margins. Tray 2 takes the same lists but
// needs its own row, as its bordered bottom margin is 296 instead of 1400, which leaves 1104 more
// of the height.
constexpr K3PaperEntry kEntriesL[] = {
    {.list = K3List::iRollFormatIDs17, .trays = {.values = {9, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDsSp4900, .trays = {.values = {9, -1, -1, -1}, .count = 4}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iSheetFormatIDs17W, .trays = {.values = {1, 13, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessSheetFormatIDs17, .trays = {.values = {1, 13, -1, -1}, .count = 4}, .left = -296, .right = -296, .top = 296, .bottom = 296, .borderless = true},
    {.list = K3List::iSheetFormatIDs17W, .trays = {.values = {2, -1, -1, -1}, .count = 4}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessSheetFormatIDs17, .trays = {.values = {2, -1, -1, -1}, .count = 4}, .left = -296, .right = -296, .top = 296, .bottom = 296, .borderless = true},
};
// Default 40 is in both roll lists. Default 158 of the three sheet trays is only in the bordered
// sheet list, as in set A.
constexpr K3Tray kTraysL[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 40, .roll = true, .borderless = true},
    {.name = "Paper Cassette", .value = 1, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Paper Cassette Maximum", .value = 2, .defaultPaperID = 158, .roll = false, .borderless = true},
    {.name = "Manual Feed", .value = 13, .defaultPaperID = 158, .roll = false, .borderless = true},
};
// Having a paper set does not mean that a back-end exists: 3216 and 3229 are listed here, but no
// family row of the registry claims them.
constexpr int kModelsM[] = {3209, 3210, 3212, 3213, 3216, 3217, 3229, 3230, 3231};
// Both trays offer the same sizes and differ in margins alone. On tray 9 the sides take 1016 off
// the width, on tray 10 they take 3000, so the tray must be known before the printable area can be
// worked out.
constexpr K3PaperEntry kEntriesM[] = {
    {.list = K3List::iRollFormatIDsSolvent, .trays = {.values = {9, -1}, .count = 2}, .left = 508, .right = 508, .top = 508, .bottom = 508, .borderless = false},
    {.list = K3List::iRollFormatIDsSolvent, .trays = {.values = {10, -1}, .count = 2}, .left = 1500, .right = 1500, .top = 1500, .bottom = 1500, .borderless = false},
};
constexpr K3Tray kTraysM[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 51, .roll = true, .borderless = false},
    {.name = "Roll with holding plate", .value = 10, .defaultPaperID = 51, .roll = true, .borderless = false},
};
// The IDs of sets N, O and P alternate: 3222 is here, 3223 in set O and 3224 in set P. A range of
// IDs would therefore mix sets; each one has to be listed.
constexpr int kModelsN[] = {3219, 3222, 3225};
// Trays 13 and 19 have separate bordered rows although list and margins agree, so a margin changed
// for one tray does not change the other.
constexpr K3PaperEntry kEntriesN[] = {
    {.list = K3List::iRollFormatIDs24_50m, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs24, .trays = {.values = {9, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs24, .trays = {.values = {19, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
};
// Roll default 22 is in the borderless roll list but not in the bordered 50m list.
constexpr K3Tray kTraysN[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 22, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 152, .roll = false, .borderless = true},
    {.name = "Front manual tray", .value = 19, .defaultPaperID = 152, .roll = false, .borderless = true},
};
constexpr int kModelsO[] = {3220, 3223, 3226};
// Follows the layout of set N with the 36 lists, except that the borderless manual entry reuses
// the 24 list. An edit to that list therefore affects this set too.
constexpr K3PaperEntry kEntriesO[] = {
    {.list = K3List::iRollFormatIDs36_50m, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs36, .trays = {.values = {9, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs36, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs24, .trays = {.values = {13, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs36, .trays = {.values = {19, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
};
// Roll default 21 is found in the borderless 36 list only; 152 is in both manual lists used by
// this set.
constexpr K3Tray kTraysO[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 21, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 152, .roll = false, .borderless = true},
    {.name = "Front manual tray", .value = 19, .defaultPaperID = 152, .roll = false, .borderless = true},
};
constexpr int kModelsP[] = {3221, 3224, 3227, 3228};
// Again the layout and margins of set N, here with the 44 lists. Apart from the bordered roll
// list, the first four entries match those of set D, so edits to the shared lists reach both.
constexpr K3PaperEntry kEntriesP[] = {
    {.list = K3List::iRollFormatIDs44_50m, .trays = {.values = {9, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 296, .borderless = false},
    {.list = K3List::iBorderlessRollFormatIDs44, .trays = {.values = {9, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs44, .trays = {.values = {13, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
    {.list = K3List::iBorderlessManualFormatIDs44, .trays = {.values = {13, -1}, .count = 2}, .left = -296, .right = -296, .top = -296, .bottom = -296, .borderless = true},
    {.list = K3List::iManualFormatIDs44, .trays = {.values = {19, -1}, .count = 2}, .left = 296, .right = 296, .top = 296, .bottom = 1400, .borderless = false},
};
// Roll default 18 is in the borderless roll list but not in the bordered one; 151 is in both
// manual lists.
constexpr K3Tray kTraysP[] = {
    {.name = "Roll", .value = 9, .defaultPaperID = 18, .roll = true, .borderless = true},
    {.name = "Single Sheet", .value = 13, .defaultPaperID = 151, .roll = false, .borderless = true},
    {.name = "Front manual tray", .value = 19, .defaultPaperID = 151, .roll = false, .borderless = true},
};

// Brings together the four parts of each set; an array that is not named here has no effect. In
// all sixteen rows defaultTray is the value of the first tray in the set's tray array, for example
// 9 for set A and 1 for set J, so reordering or renumbering trays means checking this column.
constexpr K3PaperSet kSets[] = {
    {.name = 'A', .modelIDs = kModelsA, .entries = kEntriesA, .trays = kTraysA, .defaultTray = 9},
    {.name = 'B', .modelIDs = kModelsB, .entries = kEntriesB, .trays = kTraysB, .defaultTray = 1},
    {.name = 'C', .modelIDs = kModelsC, .entries = kEntriesC, .trays = kTraysC, .defaultTray = 9},
    {.name = 'D', .modelIDs = kModelsD, .entries = kEntriesD, .trays = kTraysD, .defaultTray = 9},
    {.name = 'E', .modelIDs = kModelsE, .entries = kEntriesE, .trays = kTraysE, .defaultTray = 9},
    {.name = 'F', .modelIDs = kModelsF, .entries = kEntriesF, .trays = kTraysF, .defaultTray = 9},
    {.name = 'G', .modelIDs = kModelsG, .entries = kEntriesG, .trays = kTraysG, .defaultTray = 9},
    {.name = 'H', .modelIDs = kModelsH, .entries = kEntriesH, .trays = kTraysH, .defaultTray = 9},
    {.name = 'I', .modelIDs = kModelsI, .entries = kEntriesI, .trays = kTraysI, .defaultTray = 9},
    {.name = 'J', .modelIDs = kModelsJ, .entries = kEntriesJ, .trays = kTraysJ, .defaultTray = 1},
    {.name = 'K', .modelIDs = kModelsK, .entries = kEntriesK, .trays = kTraysK, .defaultTray = 1},
    {.name = 'L', .modelIDs = kModelsL, .entries = kEntriesL, .trays = kTraysL, .defaultTray = 9},
    {.name = 'M', .modelIDs = kModelsM, .entries = kEntriesM, .trays = kTraysM, .defaultTray = 9},
    {.name = 'N', .modelIDs = kModelsN, .entries = kEntriesN, .trays = kTraysN, .defaultTray = 9},
    {.name = 'O', .modelIDs = kModelsO, .entries = kEntriesO, .trays = kTraysO, .defaultTray = 9},
    {.name = 'P', .modelIDs = kModelsP, .entries = kEntriesP, .trays = kTraysP, .defaultTray = 9},
};

}  // namespace

// Returns a view of the constant table, not a copy; it stays valid for the whole run and can be
// read from several threads without a lock.
std::span<const K3PaperList> K3PaperLists() { return kLists; }

// Gives the sets in letter order. Their entries hold list enumerators, so a caller needs
// K3PaperLists as well to get from an entry to its paper IDs, except where singleID is used.
std::span<const K3PaperSet> K3PaperSets() { return kSets; }
