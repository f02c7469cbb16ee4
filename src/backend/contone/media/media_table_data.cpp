// Generated data, transcribed once by a script that is not kept: the default media names and the
// media and print-mode tables of the contone and plug-in halftone printer models. Per table class:
// the models it serves, the lookups it answers by mode alone, and one recipe per model variant
// (media list, build steps, completion pass). Edit the rows here; the tests pin the record counts
// and sampled records.

// clang-format off
#include "backend/contone/media/media_table_rows.h"

namespace {

// Each record holds a maximum, a default and a minimum of four values, and every default lies
// between the two limits: here 70, 40 and 30 against maxima of 70, and 0 against 0. The third
// value is 0 throughout the three records, so it has no range to move in. The build steps point at
// these records by address, so they need static storage, and one record can serve several steps.
constexpr LightInSolid kLisPhotoBlack{.maximum = {70, 70, 0, 70}, .defaultValue = {70, 40, 0, 30}, .minimum = {0, 0, 0, 0}};
// The maxima equal those of kLisPhotoBlack and the defaults are exactly half of its defaults: 70,
// 40 and 30 become 35, 20 and 15. The halftone step tables attach this record to the list with ids
// such as 314, and the photo black record to the list with its counterpart 368.
constexpr LightInSolid kLisMatteBlack{.maximum = {70, 70, 0, 70}, .defaultValue = {35, 20, 0, 15}, .minimum = {0, 0, 0, 0}};
// The fourth maximum is 0 as well as the third, so only the first two values can be other than 0.
// Every step of kStepsSPWT7900HT_0 points at this one record, so a change here reaches all media
// of that table and no other table.
constexpr LightInSolid kLisWhite{.maximum = {70, 70, 0, 0}, .defaultValue = {50, 30, 0, 0}, .minimum = {0, 0, 0, 0}};

// Resolution row of each mode, by mode index; modes past the end get no row.
constexpr ModeResolution kRowsX900[] = {
    {.srcX = 360, .srcY = 360, .prnX = 720, .prnY = 360},  // mode 0
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 1
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 2
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 3
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 4
    {.srcX = 1440, .srcY = 1440, .prnX = 1440, .prnY = 1440},  // mode 5
    {.srcX = 720, .srcY = 720, .prnX = 2880, .prnY = 1440},  // mode 6
    {.srcX = 360, .srcY = 360, .prnX = 360, .prnY = 720},  // mode 7
};

// Resolution row of each mode, by mode index; modes past the end get no row.
constexpr ModeResolution kRowsWT7900[] = {
    {.srcX = 360, .srcY = 360, .prnX = 720, .prnY = 360},  // mode 0
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 1
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 2
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 3
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 4
    {.srcX = 1440, .srcY = 1440, .prnX = 1440, .prnY = 1440},  // mode 5
    {.srcX = 720, .srcY = 720, .prnX = 2880, .prnY = 1440},  // mode 6
};

// Resolution row of each mode, by mode index; modes past the end get no row.
constexpr ModeResolution kRowsX700[] = {
    {.srcX = 360, .srcY = 360, .prnX = 360, .prnY = 720},  // mode 0
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 1
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 2
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 3
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 4
};

// Resolution row of each mode, by mode index; modes past the end get no row.
constexpr ModeResolution kRowsTSeries[] = {
    {.srcX = 360, .srcY = 360, .prnX = 360, .prnY = 720},  // mode 0
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 1
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 720},  // mode 2
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 3
    {.srcX = 720, .srcY = 720, .prnX = 720, .prnY = 1440},  // mode 4
    {.srcX = 1440, .srcY = 1440, .prnX = 1440, .prnY = 1440},  // mode 5
};

// ---- CEpsonMediaSP3800CT ----
constexpr int kMediaSP3800CT_1[] = {358, 331, 284, 281, 275, 325, 329, 352, 357, 1, 318, 330, 314, 350, 274, 306, 276, 327, 328};
// The lists kIdsSP3800CT_2 to kIdsSP3800CT_8 split the 19 ids of kMediaSP3800CT_1 with no gap and
// no overlap: 6, 4, 3, 2, 2, 1 and 1 ids. To keep that, a media added to the recipe's list also
// needs a place in exactly one step list, and the same goes for removal.
constexpr int kIdsSP3800CT_2[] = {331, 284, 281, 275, 325, 329};
constexpr int kIdsSP3800CT_3[] = {314, 350, 276, 328};
constexpr int kIdsSP3800CT_4[] = {274, 306, 327};
constexpr int kIdsSP3800CT_5[] = {318, 330};
constexpr int kIdsSP3800CT_6[] = {358, 1};
constexpr int kIdsSP3800CT_7[] = {352};
// Media 357 gets the same groups and ink as 318 and 330 here, yet has a step of its own. In
// kStepsSP3880CT_0 the ids 318 and 357 do differ, in ink 59 against 58.
constexpr int kIdsSP3800CT_8[] = {357};
// The position of a group counts. An empty first group keeps the modes in second place: media 331
// has nothing in the first group and modes 6 and 8 in the second, 318 has mode 2 in the first and
// 4 in the second, and 358 has 0 and 2 in the first and no second. Dropping an empty group would
// shift the modes one place forward.
constexpr MediaBuildStep kStepsSP3800CT_0[] = {
    {.media = kIdsSP3800CT_2, .groups = {{{}, L({6, 8})}}, .inks = L({55})},
    {.media = kIdsSP3800CT_3, .groups = {{{}, L({6, 8})}}, .inks = L({55})},
    {.media = kIdsSP3800CT_4, .groups = {{{}, L({4, 6})}}, .inks = L({55})},
    {.media = kIdsSP3800CT_5, .groups = {{L({2}), L({4})}}, .inks = L({55})},
    {.media = kIdsSP3800CT_6, .groups = {{L({0, 2})}}, .inks = L({55})},
    {.media = kIdsSP3800CT_7, .groups = {{{}, L({8})}}, .inks = L({55})},
    {.media = kIdsSP3800CT_8, .groups = {{L({2}), L({4})}}, .inks = L({55})},
};
// The placement settings belong together: bits in the steps, inks per entry, flag words by entry
// and a halftone list. Only the recipes of SP3800CT, SP3880CT and SP3880RGB use this combination.
// The bits rule answers 1 for modes 0 and 8 and 2 for the rest, so media 331 has 2 in mode 6 and 1
// in mode 8.
constexpr MediaRecipe kRecipesSP3800CT[] = {
    {
        .mediaList = kMediaSP3800CT_1,
        .steps = kStepsSP3800CT_0,
        .bits = ModeRule{.byMode = {1, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInSteps,
        .inkPlacement = InkPlacement::kPerEntry,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByEntry, .rows = RowSource::kSetResolution, .halftoneList = true},
    },
};
// Job and export models are listed apart because a model may take its job table from one class and
// its export table from another; 136 and 183 take both from this class. Throughout the file a
// model stands in at most one job list and at most one export list, so the choice of class stays
// unambiguous. Keep that when adding a model.
constexpr int kJobSP3800CT_9[] = {136, 183};
constexpr int kExportSP3800CT_10[] = {136, 183};

// ---- CEpsonMediaSPx900CT ----
constexpr int kMediaSPx900CT_11[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 504, 373, 349, 374, 506, 509, 510, 505, 314, 368, 276, 369, 290, 370, 350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 334, 310, 311};
// This list and kIdsSPx900CT_13 to kIdsSPx900CT_25 split the 39 ids of kMediaSPx900CT_11 into 14
// steps without overlap. The lists are shared by several step tables; this one is used by all six
// of the class, so an id added here reaches every model variant, and each variant's media list has
// to take it too.
constexpr int kIdsSPx900CT_12[] = {281, 275, 284};
// Id 504 is the only difference from kIdsSPx900CT_28. Step tables 0, 1 and 4 use this list and
// tables 2, 3 and 5 use the shorter one, in line with their media lists, which hold or lack 504.
constexpr int kIdsSPx900CT_13[] = {307, 308, 360, 377, 363, 364, 351, 504};
// Media of this list have mode 5 in the second group and alone in a third group, but not in the
// first. In kRowsX900 mode 5 is the one row with a 1440 by 1440 source, where the other modes have
// 360 or 720.
constexpr int kIdsSPx900CT_14[] = {373, 349, 374, 506, 509, 510, 505};
constexpr int kIdsSPx900CT_15[] = {310, 311};
// Ids 262 and 372 take the same groups and differ only in ink, 243 against 242 in
// kStepsSPx900CT_0. The name table calls 372 the Photo Black form of 262, so the id itself carries
// the choice of black.
constexpr int kIdsSPx900CT_16[] = {262};
constexpr int kIdsSPx900CT_17[] = {372};
constexpr int kIdsSPx900CT_18[] = {314, 276, 290, 350};
// These four are the Photo Black forms of 314, 276, 290 and 350 in that order, going by the name
// table. They have modes 3 and 4 only, while the plain forms also have mode 6, so the two lists
// cannot be merged by changing the ink alone.
constexpr int kIdsSPx900CT_19[] = {368, 369, 370, 371};
constexpr int kIdsSPx900CT_20[] = {330, 279};
constexpr int kIdsSPx900CT_21[] = {334};
// Media 274 and 312 have modes 1, 2, 3, 4 and 6 in both groups, while their Photo Black forms 366
// and 367 in the next list have only 3 and 4. The plain form 306 stands apart because its first
// group has mode 0 in place of 1.
constexpr int kIdsSPx900CT_22[] = {274, 312};
constexpr int kIdsSPx900CT_23[] = {366, 367};
constexpr int kIdsSPx900CT_24[] = {306};
constexpr int kIdsSPx900CT_25[] = {365};
// Traced for media 281: both groups hold modes 3, 4 and 6, with ink 242. The recipe's kRowsX900
// gives mode 3 a 720 by 720 source printed at 720 by 1440, and mode 6 the same source printed at
// 2880 by 1440. The recipe's bits rule answers 2 for mode 3 and 1 for mode 6.
constexpr MediaBuildStep kStepsSPx900CT_0[] = {
    {.media = kIdsSPx900CT_12, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_13, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_14, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_15, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_16, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_17, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_18, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_19, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_20, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_21, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_22, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_23, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_24, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_25, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
};
// Step for step this equals kStepsSPx900CT_0, with ink 58 in place of 242 and 59 in place of 243.
// The media lists are shared but the groups are written out twice, so a change of modes has to be
// made in both tables if the two variants are to stay alike.
constexpr MediaBuildStep kStepsSPx900CT_1[] = {
    {.media = kIdsSPx900CT_12, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_13, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_14, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_15, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_16, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_17, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_18, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_19, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_20, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_21, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_22, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_23, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_24, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_25, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
};
// Models 3200 and 3203 take their job table from this class but their export table from SPx890CT,
// where the recipe without a model list serves them. The two media lists are not the same: 506,
// 509 and 510 are in kMediaSPx900CT_11 and not in kMediaSPx890CT_43.
constexpr int kModelsSPx900CT_26[] = {3200, 3203};
// Compared with kMediaSPx900CT_11, this list lacks 504, 505, 506, 509 and 510 and gains 318, 1,
// 332 and 305, which makes 39 - 5 + 4 = 38 ids. The step lists kIdsSPx900CT_28 to kIdsSPx900CT_32
// exist to match these changes.
constexpr int kMediaSPx900CT_27[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369, 290, 370, 350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 334, 310, 311, 318, 1, 332, 305};
constexpr int kIdsSPx900CT_28[] = {307, 308, 360, 377, 363, 364, 351};
constexpr int kIdsSPx900CT_29[] = {373, 349, 374};
// The first group of these media runs 8, 7, 1, 2, so a mode list must not be taken as sorted. Mode
// 7 has a row in kRowsX900, a 360 by 360 source printed at 360 by 720. Mode 8 lies past the end of
// that table and gets no row there; the class lookup answers 360 by 360 for it.
constexpr int kIdsSPx900CT_30[] = {1, 332};
// Media 305 has the groups of 1 and 332 without mode 8, which is why it cannot share their list.
constexpr int kIdsSPx900CT_31[] = {305};
// This is kIdsSPx900CT_20 with 318 added and the same groups. It goes only with media lists that
// hold 318, namely kMediaSPx900CT_27 and kMediaSPx900CT_39.
constexpr int kIdsSPx900CT_32[] = {330, 279, 318};
// There are 16 steps instead of the 14 of kStepsSPx900CT_0: the two extra ones bring in 1 and 332,
// and 305. The lists with 504 and with 505, 506, 509 and 510 are replaced by their shorter forms,
// so that no step names a media missing from kMediaSPx900CT_27.
constexpr MediaBuildStep kStepsSPx900CT_2[] = {
    {.media = kIdsSPx900CT_12, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_28, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_29, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_15, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_30, .groups = {{L({8, 7, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_31, .groups = {{L({7, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_16, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_17, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_18, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_19, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_32, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_21, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_22, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_23, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_24, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_25, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
};
constexpr int kModelsSPx900CT_33[] = {187, 188};
// This repeats kStepsSPx900CT_2 with inks 58 and 59 in place of 242 and 243. The ink number
// therefore depends on the printer as well as on the media: 281 gets 242 for model 187 and 58 for
// model 3202.
constexpr MediaBuildStep kStepsSPx900CT_3[] = {
    {.media = kIdsSPx900CT_12, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_28, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_29, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_15, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_30, .groups = {{L({8, 7, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_31, .groups = {{L({7, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_16, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_17, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_18, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_19, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_32, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_21, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_22, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_23, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx900CT_24, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx900CT_25, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
};
// The same two models are named again in kModelsSPx890CT_64, because their export table comes from
// SPx890CT. Both classes give them the same 38 media ids, though 318 stands at a different place
// in the list, so a media added for these models belongs in both classes.
constexpr int kModelsSPx900CT_34[] = {3202, 3205};
// This is kMediaSPx900CT_11 without 262, 372, 312 and 367, so 39 - 4 = 35 ids in the same order.
// The steps that go with it must leave out the same four.
constexpr int kMediaSPx900CT_35[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 504, 373, 349, 374, 506, 509, 510, 505, 314, 368, 276, 369, 290, 370, 350, 371, 306, 365, 274, 366, 330, 279, 334, 310, 311};
// The shared lists {274, 312} and {366, 367} do not fit a variant that lacks 312 and 367, so 274
// and 366 get lists of their own. Their groups stay those of the shared steps: modes 1, 2, 3, 4
// and 6 for 274, and 3 and 4 for 366.
constexpr int kIdsSPx900CT_36[] = {274};
constexpr int kIdsSPx900CT_37[] = {366};
// The steps for 262 and for 372 are absent, which leaves 12 of the 14 in kStepsSPx900CT_0. The
// remaining groups and inks are the same, so a change of modes in either table should be weighed
// for the other.
constexpr MediaBuildStep kStepsSPx900CT_4[] = {
    {.media = kIdsSPx900CT_12, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_13, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_14, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_15, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_18, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_19, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_20, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_21, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_36, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_37, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_24, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_25, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
};
constexpr int kModelsSPx900CT_38[] = {3206};
// The same four ids, 262, 372, 312 and 367, are taken out of kMediaSPx900CT_27 here, giving 38 - 4
// = 34. Thus models 3206 and 3208 differ from each other in the same way as the catch-all recipe
// and models 187 and 188 do.
constexpr int kMediaSPx900CT_39[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369, 290, 370, 350, 371, 306, 365, 274, 366, 330, 279, 334, 310, 311, 318, 1, 332, 305};
// This table joins both kinds of change: the extra steps for 1, 332 and 305 from kStepsSPx900CT_2,
// and the one-id lists for 274 and 366 from kStepsSPx900CT_4. The result is 14 steps that cover
// the 34 ids once each.
constexpr MediaBuildStep kStepsSPx900CT_5[] = {
    {.media = kIdsSPx900CT_12, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_28, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_29, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_15, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_30, .groups = {{L({8, 7, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_31, .groups = {{L({7, 1, 2}), L({1, 2})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_18, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_19, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_32, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_21, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_36, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_37, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
    {.media = kIdsSPx900CT_24, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({243})},
    {.media = kIdsSPx900CT_25, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({242})},
};
constexpr int kModelsSPx900CT_40[] = {3208};
// The recipe without a model list serves whatever the others do not name, and it stands after
// them. Of the class's ten job models, 3200, 3203, 187, 188, 3202, 3205, 3206 and 3208 are named,
// which leaves 144 and 145 for the last recipe. Bits rule and pass are the same in all six, so the
// variants differ only in media and steps.
constexpr MediaRecipe kRecipesSPx900CT[] = {
    {
        // 7890/9890 CT
        .models = kModelsSPx900CT_26,
        .mediaList = kMediaSPx900CT_11,
        .steps = kStepsSPx900CT_1,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
    {
        // 7900/9900 RGB
        .models = kModelsSPx900CT_33,
        .mediaList = kMediaSPx900CT_27,
        .steps = kStepsSPx900CT_2,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
    {
        // 7890/9890 RGB
        .models = kModelsSPx900CT_34,
        .mediaList = kMediaSPx900CT_27,
        .steps = kStepsSPx900CT_3,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
    {
        // 4900 CT
        .models = kModelsSPx900CT_38,
        .mediaList = kMediaSPx900CT_35,
        .steps = kStepsSPx900CT_4,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
    {
        // 4900 RGB
        .models = kModelsSPx900CT_40,
        .mediaList = kMediaSPx900CT_39,
        .steps = kStepsSPx900CT_5,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
    {
        // 7900/9900 CT (and any other model)
        .mediaList = kMediaSPx900CT_11,
        .steps = kStepsSPx900CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
};
constexpr int kJobSPx900CT_41[] = {144, 145, 187, 188, 3200, 3202, 3203, 3205, 3206, 3208};
// Four of the job models are missing here, 3200, 3202, 3203 and 3205: kExportSPx890CT_65 holds
// them. Adding one of them here as well would let two classes claim the same export model.
constexpr int kExportSPx900CT_42[] = {144, 145, 187, 188, 3206, 3208};

// ---- CEpsonMediaSPx890CT ----
constexpr int kMediaSPx890CT_43[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 504, 373, 349, 374, 505, 314, 368, 276, 369, 290, 370, 350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 334, 310, 311};
// The lists of this class are copies under their own names, not references to the SPx900CT ones. A
// media change made for models 3200, 3202, 3203 or 3205 in the other class reaches their job table
// only, so the export side here needs the same edit.
constexpr int kIdsSPx890CT_44[] = {281, 275, 284};
constexpr int kIdsSPx890CT_45[] = {307, 308, 360, 377, 363, 364, 351, 504};
// Against kIdsSPx900CT_14 this list lacks 506, 509 and 510 but keeps 505. The groups are the same,
// with mode 5 again only in the second and third group.
constexpr int kIdsSPx890CT_46[] = {373, 349, 374, 505};
constexpr int kIdsSPx890CT_47[] = {310, 311};
constexpr int kIdsSPx890CT_48[] = {262};
constexpr int kIdsSPx890CT_49[] = {372};
constexpr int kIdsSPx890CT_50[] = {314, 276, 290, 350};
constexpr int kIdsSPx890CT_51[] = {368, 369, 370, 371};
constexpr int kIdsSPx890CT_52[] = {330, 279};
constexpr int kIdsSPx890CT_53[] = {334};
constexpr int kIdsSPx890CT_54[] = {274, 312};
constexpr int kIdsSPx890CT_55[] = {366, 367};
constexpr int kIdsSPx890CT_56[] = {306};
constexpr int kIdsSPx890CT_57[] = {365};
// Groups and inks match kStepsSPx900CT_1 step for step, 58 and 59 included. Only the third step
// covers fewer media, so the 14 lists add up to 36 ids here, against 39 there.
constexpr MediaBuildStep kStepsSPx890CT_0[] = {
    {.media = kIdsSPx890CT_44, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_45, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_46, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_47, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_48, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_49, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_50, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_51, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_52, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_53, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_54, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_55, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_56, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_57, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
};
// These are the 38 ids of kMediaSPx900CT_27, with 318 placed straight after 279 instead of after
// 311. The order of ids in the step lists is independent of this one: kIdsSPx890CT_63 puts 318
// first.
constexpr int kMediaSPx890CT_58[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369, 290, 370, 350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 318, 334, 310, 311, 1, 332, 305};
constexpr int kIdsSPx890CT_59[] = {307, 308, 360, 377, 363, 364, 351};
constexpr int kIdsSPx890CT_60[] = {373, 349, 374};
constexpr int kIdsSPx890CT_61[] = {1, 332};
constexpr int kIdsSPx890CT_62[] = {305};
constexpr int kIdsSPx890CT_63[] = {318, 330, 279};
// Groups and inks match kStepsSPx900CT_3 step for step. Models 3202 and 3205 therefore get the
// same modes per media from both classes as long as the two tables are edited together.
constexpr MediaBuildStep kStepsSPx890CT_1[] = {
    {.media = kIdsSPx890CT_44, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_59, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_60, .groups = {{L({1, 2, 4, 6}), L({1, 2, 4, 5, 6}), L({5})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_47, .groups = {{L({0, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_61, .groups = {{L({8, 7, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_62, .groups = {{L({7, 1, 2}), L({1, 2})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_48, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_49, .groups = {{L({1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_50, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_51, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_63, .groups = {{L({0, 1, 2, 3, 4}), L({1, 2, 3, 4})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_53, .groups = {{L({0, 1, 2, 4}), L({1, 2, 4})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_54, .groups = {{L({1, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_55, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
    {.media = kIdsSPx890CT_56, .groups = {{L({0, 2, 3, 4, 6}), L({1, 2, 3, 4, 6})}}, .inks = L({59})},
    {.media = kIdsSPx890CT_57, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({58})},
};
constexpr int kModelsSPx890CT_64[] = {3202, 3205};
// Only 3202 and 3205 are named, so 3200 and 3203 fall to the second recipe. Both recipes use ink
// numbers 58 and 59, unlike SPx900CT, where the catch-all recipe uses 242 and 243.
constexpr MediaRecipe kRecipesSPx890CT[] = {
    {
        // 7890/9890 RGB
        .models = kModelsSPx890CT_64,
        .mediaList = kMediaSPx890CT_58,
        .steps = kStepsSPx890CT_1,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
    {
        // 7890/9890 CT (and any other model)
        .mediaList = kMediaSPx890CT_43,
        .steps = kStepsSPx890CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsX900, .halftoneList = false},
    },
};
constexpr int kExportSPx890CT_65[] = {3200, 3202, 3203, 3205};

// ---- CEpsonMediaSPx900HT ----
constexpr int kMediaSPx900HT_66[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369, 290, 370, 350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 310, 311};
// The 33 ids split by black: 21 here with ink 242 or 58, and 12 in the next list with 243 or 59.
// Ids 365 to 372, the Photo Black forms, are here, and their plain forms 306, 274, 312, 314, 276,
// 290, 350 and 262 are in the next list.
constexpr int kIdsSPx900HT_67[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 368, 369, 370, 371, 372, 365, 366, 367};
constexpr int kIdsSPx900HT_68[] = {314, 276, 290, 350, 262, 306, 274, 312, 330, 279, 310, 311};
// Both steps give five groups of modes 0 and 1 and eight ink copies. They differ in ink and in
// light-in-solid record, and these two go together: 242 with the photo black record, 243 with the
// matte black one. Changing one without the other would pair a media's ink with the default values
// of the other black.
constexpr MediaBuildStep kStepsSPx900HT_0[] = {
    {.media = kIdsSPx900HT_67, .groups = {{L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({242}), .inkCopies = 8, .lightInSolid = &kLisPhotoBlack},
    {.media = kIdsSPx900HT_68, .groups = {{L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({243}), .inkCopies = 8, .lightInSolid = &kLisMatteBlack},
};
// Only the ink numbers change against kStepsSPx900HT_0. The light-in-solid records stay with the
// same media lists, so both printer variants start from the same defaults, for example 70, 40, 0,
// 30 for media 281.
constexpr MediaBuildStep kStepsSPx900HT_1[] = {
    {.media = kIdsSPx900HT_67, .groups = {{L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({58}), .inkCopies = 8, .lightInSolid = &kLisPhotoBlack},
    {.media = kIdsSPx900HT_68, .groups = {{L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({59}), .inkCopies = 8, .lightInSolid = &kLisMatteBlack},
};
constexpr int kModelsSPx900HT_69[] = {3201, 3204};
// The recipes of all five halftone classes have this shape: no bits placement and an empty pass,
// so neither a resolution source nor a flag-word index is set. What such a recipe offers comes
// from its steps alone. The bits rule answers 2 for every mode.
constexpr MediaRecipe kRecipesSPx900HT[] = {
    {
        // 7890/9890 HT
        .models = kModelsSPx900HT_69,
        .mediaList = kMediaSPx900HT_66,
        .steps = kStepsSPx900HT_1,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kNone,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {},
    },
    {
        // 7900/9900 HT (and any other model)
        .mediaList = kMediaSPx900HT_66,
        .steps = kStepsSPx900HT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kNone,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {},
    },
};
// There is no job list beside this one, so the class serves these models on the export side only.
// Models 146 and 147 are not in kModelsSPx900HT_69 and so get the second recipe, with inks 242 and
// 243.
constexpr int kExportSPx900HT_70[] = {146, 147, 3201, 3204};

// ---- CEpsonMediaSPWT7900 ----
constexpr int kMediaSPWT7900_71[] = {511, -511, 307, 281, 373, 374};
// The ids 511 and -511 are two different media with different names in kNames. The sign is part of
// the id, so ids have to stay in a signed type and must not be compared by absolute value.
constexpr int kIdsSPWT7900_72[] = {511, -511};
constexpr int kIdsSPWT7900_73[] = {307, 281};
constexpr int kIdsSPWT7900_74[] = {373, 374};
// Mode 5 is held back from the first group in two of the steps: media 511 has mode 4 there, 4 and
// 5 in the second group and 5 alone in the third. Media 307 and 281 have no mode 5 at all and only
// two groups. One ink, 244, serves all six media.
constexpr MediaBuildStep kStepsSPWT7900_0[] = {
    {.media = kIdsSPWT7900_72, .groups = {{L({4}), L({4, 5}), L({5})}}, .inks = L({244})},
    {.media = kIdsSPWT7900_73, .groups = {{L({1, 4}), L({1, 4})}}, .inks = L({244})},
    {.media = kIdsSPWT7900_74, .groups = {{L({1, 4}), L({1, 4, 5}), L({5})}}, .inks = L({244})},
};
// The modes used by the steps are 1, 4 and 5, all within the seven rows of kRowsWT7900. Mode 5
// prints at 1440 by 1440 and gets 1 from the bits rule; modes 1 and 4 print at 720 by 720 and 720
// by 1440 and get 2.
constexpr MediaRecipe kRecipesSPWT7900[] = {
    {
        .mediaList = kMediaSPWT7900_71,
        .steps = kStepsSPWT7900_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kOwnTable, .ownRows = kRowsWT7900, .halftoneList = false},
    },
};
constexpr int kJobSPWT7900_75[] = {149};
constexpr int kExportSPWT7900_76[] = {149};

// ---- CEpsonMediaSPWT7900HT ----
constexpr int kMediaSPWT7900HT_77[] = {511, -511, 307, 281, 373, 374};
constexpr int kIdsSPWT7900HT_78[] = {511, -511};
constexpr int kIdsSPWT7900HT_79[] = {307, 281};
constexpr int kIdsSPWT7900HT_80[] = {373, 374};
// The films 511 and -511 have an empty first group and modes 0 and 1 in the second and third,
// while 373 and 374 have those modes in all three groups and 307 and 281 in two. No step sets
// inkCopies, unlike the steps of the other halftone classes.
constexpr MediaBuildStep kStepsSPWT7900HT_0[] = {
    {.media = kIdsSPWT7900HT_78, .groups = {{{}, L({0, 1}), L({0, 1})}}, .inks = L({244}), .lightInSolid = &kLisWhite},
    {.media = kIdsSPWT7900HT_79, .groups = {{L({0, 1}), L({0, 1})}}, .inks = L({244}), .lightInSolid = &kLisWhite},
    {.media = kIdsSPWT7900HT_80, .groups = {{L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({244}), .lightInSolid = &kLisWhite},
};
constexpr MediaRecipe kRecipesSPWT7900HT[] = {
    {
        .mediaList = kMediaSPWT7900HT_77,
        .steps = kStepsSPWT7900HT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kNone,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {},
    },
};
constexpr int kExportSPWT7900HT_81[] = {150};

// ---- CEpsonMediaSP4880CT ----
constexpr int kMediaSP4880CT_82[] = {360, 307, 308, 363, 364, 281, 275, 284, 351, 377, 373, 349, 374, 314, 276, 290, 350, 330, 318, 306, 274, 1, 332, 305, 334};
// The ten lists kIdsSP4880CT_83 to kIdsSP4880CT_92 cover the 25 ids of the recipe once each. Their
// order is not that of the recipe's list: 377 closes this list but stands in the middle there, so
// neither order can be derived from the other.
constexpr int kIdsSP4880CT_83[] = {360, 307, 308, 363, 364, 351, 373, 349, 374, 377};
constexpr int kIdsSP4880CT_84[] = {281, 275, 284};
constexpr int kIdsSP4880CT_85[] = {314, 350};
constexpr int kIdsSP4880CT_86[] = {290};
// The ids 314, 350, 290 and 276 fall into three steps because their modes differ: 6 and 8 for the
// first two, 6, 7 and 8 for 290, and 4, 6 and 7 for 276. All of them have an empty first group.
constexpr int kIdsSP4880CT_87[] = {276};
constexpr int kIdsSP4880CT_88[] = {330, 318};
constexpr int kIdsSP4880CT_89[] = {306, 274};
constexpr int kIdsSP4880CT_90[] = {1, 332};
constexpr int kIdsSP4880CT_91[] = {305};
constexpr int kIdsSP4880CT_92[] = {334};
// The first two steps give their media ink 58 alone; the others give 58 and 59 both. With inks
// placed per media in this recipe, the step is the place to decide which inks a media gets, so
// moving an id between steps can change its inks as well as its modes.
constexpr MediaBuildStep kStepsSP4880CT_0[] = {
    {.media = kIdsSP4880CT_83, .groups = {{{}, L({4, 6, 8})}}, .inks = L({58})},
    {.media = kIdsSP4880CT_84, .groups = {{{}, L({6, 8})}}, .inks = L({58})},
    {.media = kIdsSP4880CT_85, .groups = {{{}, L({6, 8})}}, .inks = L({58, 59})},
    {.media = kIdsSP4880CT_86, .groups = {{{}, L({6, 7, 8})}}, .inks = L({58, 59})},
    {.media = kIdsSP4880CT_87, .groups = {{{}, L({4, 6, 7})}}, .inks = L({58, 59})},
    {.media = kIdsSP4880CT_88, .groups = {{L({2}), L({4, 6, 7})}}, .inks = L({58, 59})},
    {.media = kIdsSP4880CT_89, .groups = {{{}, L({4, 6, 8})}}, .inks = L({58, 59})},
    {.media = kIdsSP4880CT_90, .groups = {{L({0, 2, 4})}}, .inks = L({58, 59})},
    {.media = kIdsSP4880CT_91, .groups = {{L({0}), L({4})}}, .inks = L({58, 59})},
    {.media = kIdsSP4880CT_92, .groups = {{L({2}), L({4, 6})}}, .inks = L({58, 59})},
};
// The bits rule singles out modes 0 and 8. Media 1 has modes 0, 2 and 4, which get 1, 2 and 2, and
// media 360 has modes 4, 6 and 8, which get 2, 2 and 1. The class lookup bitsPerColor repeats the
// same rule, so the two should change together.
constexpr MediaRecipe kRecipesSP4880CT[] = {
    {
        .mediaList = kMediaSP4880CT_82,
        .steps = kStepsSP4880CT_0,
        .bits = ModeRule{.byMode = {1, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kSetResolution, .halftoneList = false},
    },
};
constexpr int kJobSP4880CT_93[] = {164, 184};
// Model 141 is on the export side only. The single recipe names no models, so it gets the same
// media and steps as 164 and 184.
constexpr int kExportSP4880CT_94[] = {141, 164, 184};

// ---- CEpsonMediaSP7880_9880CT ----
constexpr int kMediaSP7880_9880CT_95[] = {360, 307, 308, 363, 364, 281, 275, 284, 351, 373, 349, 374, 314, 276, 290, 350, 262, 279, 330, 318, 306, 274, 1, 312, 332, 305, 334};
// Ids 281, 275 and 284 share a step with the other photo papers here because they too have modes
// 4, 6 and 8. In the SP4880CT tables they lack mode 4 and so needed a list of their own.
constexpr int kIdsSP7880_9880CT_96[] = {360, 307, 308, 363, 364, 281, 275, 284, 351, 373, 349, 374};
constexpr int kIdsSP7880_9880CT_97[] = {290, 314, 350};
constexpr int kIdsSP7880_9880CT_98[] = {276, 262};
constexpr int kIdsSP7880_9880CT_99[] = {330, 279, 318};
constexpr int kIdsSP7880_9880CT_100[] = {306, 274, 312};
constexpr int kIdsSP7880_9880CT_101[] = {1, 332};
constexpr int kIdsSP7880_9880CT_102[] = {305};
constexpr int kIdsSP7880_9880CT_103[] = {334};
// Media 334 has modes 5 and 6 in the second group, where SP4880CT gives it 4 and 6. The tables
// look alike but are not interchangeable: 290 also has only 6 and 8 here, without the mode 7 it
// has there.
constexpr MediaBuildStep kStepsSP7880_9880CT_0[] = {
    {.media = kIdsSP7880_9880CT_96, .groups = {{{}, L({4, 6, 8})}}, .inks = L({58})},
    {.media = kIdsSP7880_9880CT_97, .groups = {{{}, L({6, 8})}}, .inks = L({58, 59})},
    {.media = kIdsSP7880_9880CT_98, .groups = {{{}, L({4, 6, 7})}}, .inks = L({58, 59})},
    {.media = kIdsSP7880_9880CT_99, .groups = {{L({2}), L({4, 6, 7})}}, .inks = L({58, 59})},
    {.media = kIdsSP7880_9880CT_100, .groups = {{{}, L({4, 6, 8})}}, .inks = L({58, 59})},
    {.media = kIdsSP7880_9880CT_101, .groups = {{L({0, 2, 4})}}, .inks = L({58, 59})},
    {.media = kIdsSP7880_9880CT_102, .groups = {{L({0}), L({4})}}, .inks = L({58, 59})},
    {.media = kIdsSP7880_9880CT_103, .groups = {{L({2}), L({5, 6})}}, .inks = L({58, 59})},
};
// Here only mode 8 gets 1 from the bits rule; mode 0 gets 2, unlike in kRecipesSP4880CT. Media 1,
// with modes 0, 2 and 4, therefore has 2 in all of its modes.
constexpr MediaRecipe kRecipesSP7880_9880CT[] = {
    {
        .mediaList = kMediaSP7880_9880CT_95,
        .steps = kStepsSP7880_9880CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kSetResolution, .halftoneList = false},
    },
};
constexpr int kJobSP7880_9880CT_104[] = {165, 166, 185, 186};
// Models 142 and 143 appear only here; the four others are in the job list as well. All six share
// the one recipe.
constexpr int kExportSP7880_9880CT_105[] = {142, 143, 165, 166, 185, 186};

// ---- CEpsonMediaSP11880CT ----
constexpr int kMediaSP11880CT_106[] = {360, 307, 308, 363, 364, 281, 275, 284, 373, 349, 314, 368, 276, 369, 290, 370, 350, 371, 262, 372, 279, 306, 365, 274, 366, 312, 367, 310, 311, 288, 1};
constexpr int kIdsSP11880CT_107[] = {281, 275, 284};
constexpr int kIdsSP11880CT_108[] = {307, 308, 363, 364, 360, 373, 349};
constexpr int kIdsSP11880CT_109[] = {274, 312};
constexpr int kIdsSP11880CT_110[] = {276, 290, 314, 350};
// These Photo Black forms have modes 6 and 7 only. Their plain forms are spread over other lists
// with wider choices, such as 6, 7 and 8 for 314 and 4 to 8 for 274. Id 372 is not here but beside
// its plain form 262, since both have modes 6, 7 and 8.
constexpr int kIdsSP11880CT_111[] = {370, 368, 371, 369, 367, 366, 365};
constexpr int kIdsSP11880CT_112[] = {262, 372};
constexpr int kIdsSP11880CT_113[] = {310, 311, 288};
constexpr int kIdsSP11880CT_114[] = {1};
constexpr int kIdsSP11880CT_115[] = {279};
constexpr int kIdsSP11880CT_116[] = {306};
// No step of this table names an ink, and the class has no ink list elsewhere in its rows. The ten
// steps cover the 31 ids once each. The first three carry the same groups, an empty one followed
// by modes 4 to 8, and differ only in the media they cover.
constexpr MediaBuildStep kStepsSP11880CT_0[] = {
    {.media = kIdsSP11880CT_107, .groups = {{{}, L({4, 5, 6, 7, 8})}}},
    {.media = kIdsSP11880CT_108, .groups = {{{}, L({4, 5, 6, 7, 8})}}},
    {.media = kIdsSP11880CT_109, .groups = {{{}, L({4, 5, 6, 7, 8})}}},
    {.media = kIdsSP11880CT_110, .groups = {{{}, L({6, 7, 8})}}},
    {.media = kIdsSP11880CT_111, .groups = {{{}, L({6, 7})}}},
    {.media = kIdsSP11880CT_112, .groups = {{{}, L({6, 7, 8})}}},
    {.media = kIdsSP11880CT_113, .groups = {{L({2, 3}), L({4, 5})}}},
    {.media = kIdsSP11880CT_114, .groups = {{L({0, 1}), L({4, 5})}}},
    {.media = kIdsSP11880CT_115, .groups = {{L({2}), L({4, 5, 6, 7})}}},
    {.media = kIdsSP11880CT_116, .groups = {{L({2}), L({4, 6, 7, 8})}}},
};
// The rule answers 1 for mode 8 and 2 for the rest. Media 281 thus has 2 for modes 4 to 7 and 1
// for mode 8, while 288, with modes 2 to 5, never meets the exception.
constexpr MediaRecipe kRecipesSP11880CT[] = {
    {
        .mediaList = kMediaSP11880CT_106,
        .steps = kStepsSP11880CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kSetResolution, .halftoneList = false},
    },
};
constexpr int kJobSP11880CT_117[] = {167, 189};
constexpr int kExportSP11880CT_118[] = {167, 189};

// ---- CEpsonMediaSP4450CT ----
constexpr int kMediaSP4450CT_119[] = {318, 330, 306, 274, 363, 364, 1, 332, 305, 334};
constexpr int kIdsSP4450CT_120[] = {318, 330, 306, 274};
constexpr int kIdsSP4450CT_121[] = {363, 364};
constexpr int kIdsSP4450CT_122[] = {1, 332};
constexpr int kIdsSP4450CT_123[] = {334};
constexpr int kIdsSP4450CT_124[] = {305};
// As in the SP11880CT table, no inks are named. Media 1 and 332 have a single group, modes 0, 2
// and 4 together, whereas 334 and 305 spread theirs over two: 0 in the first, and 4 and 6 or just
// 4 in the second.
constexpr MediaBuildStep kStepsSP4450CT_0[] = {
    {.media = kIdsSP4450CT_120, .groups = {{L({1}), L({4, 6, 7})}}},
    {.media = kIdsSP4450CT_121, .groups = {{{}, L({4, 6, 7})}}},
    {.media = kIdsSP4450CT_122, .groups = {{L({0, 2, 4})}}},
    {.media = kIdsSP4450CT_123, .groups = {{L({0}), L({4, 6})}}},
    {.media = kIdsSP4450CT_124, .groups = {{L({0}), L({4})}}},
};
constexpr MediaRecipe kRecipesSP4450CT[] = {
    {
        .mediaList = kMediaSP4450CT_119,
        .steps = kStepsSP4450CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kSetResolution, .halftoneList = false},
    },
};
constexpr int kJobSP4450CT_125[] = {168};
// Model 180 is on the export side only and shares the one recipe with 168.
constexpr int kExportSP4450CT_126[] = {168, 180};

// ---- CEpsonMediaSP7450_9450CT ----
constexpr int kMediaSP7450_9450CT_127[] = {330, 318, 279, 306, 274, 363, 364, 1, 332, 334, 305, 310, 311, 312};
constexpr int kIdsSP7450_9450CT_128[] = {330, 318, 279, 306, 274};
// Ids 363 and 364 have modes 4, 5, 6 and 7 here; in kStepsSP4450CT_0 they lack mode 5. The first
// group is empty in both tables.
constexpr int kIdsSP7450_9450CT_129[] = {363, 364};
constexpr int kIdsSP7450_9450CT_130[] = {1, 332};
constexpr int kIdsSP7450_9450CT_131[] = {334};
constexpr int kIdsSP7450_9450CT_132[] = {305};
constexpr int kIdsSP7450_9450CT_133[] = {310, 311};
constexpr int kIdsSP7450_9450CT_134[] = {312};
// Media 312 differs from its neighbours in having mode 4 in the first group, with 6 and 7 in the
// second, where 330 has mode 1 first and 4, 6 and 7 second. Moving 312 into the first list would
// change both of its groups.
constexpr MediaBuildStep kStepsSP7450_9450CT_0[] = {
    {.media = kIdsSP7450_9450CT_128, .groups = {{L({1}), L({4, 6, 7})}}},
    {.media = kIdsSP7450_9450CT_129, .groups = {{{}, L({4, 5, 6, 7})}}},
    {.media = kIdsSP7450_9450CT_130, .groups = {{L({0, 2, 4})}}},
    {.media = kIdsSP7450_9450CT_131, .groups = {{L({0}), L({4, 6})}}},
    {.media = kIdsSP7450_9450CT_132, .groups = {{L({0}), L({4})}}},
    {.media = kIdsSP7450_9450CT_133, .groups = {{L({1}), L({4})}}},
    {.media = kIdsSP7450_9450CT_134, .groups = {{L({4}), L({6, 7})}}},
};
constexpr MediaRecipe kRecipesSP7450_9450CT[] = {
    {
        .mediaList = kMediaSP7450_9450CT_127,
        .steps = kStepsSP7450_9450CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kSetResolution, .halftoneList = false},
    },
};
constexpr int kJobSP7450_9450CT_135[] = {169, 170};
// Models 181 and 182 are on the export side only. They get the same 14 media as 169 and 170, since
// the recipe names no models.
constexpr int kExportSP7450_9450CT_136[] = {169, 170, 181, 182};

// ---- CEpsonMediaPH2880CT ----
constexpr int kMediaPH2880CT_137[] = {272, 359, 275, 284, 352, 274, 271, 260, 303, 314, 350, 276, 1};
constexpr int kIdsPH2880CT_138[] = {272, 359, 275, 284};
constexpr int kIdsPH2880CT_139[] = {352};
constexpr int kIdsPH2880CT_140[] = {274, 271, 303, 314, 350, 276};
constexpr int kIdsPH2880CT_141[] = {260};
constexpr int kIdsPH2880CT_142[] = {1};
// Traced for media 272: modes 2, 3 and 4 in the second group, with ink 58. The class lookups
// answer 1440 by 720 for mode 2 and 1440 by 1440 for modes 3 and 4. Media 1 is the only one with a
// filled first group, modes 0 and 1, and the only one with both inks.
constexpr MediaBuildStep kStepsPH2880CT_0[] = {
    {.media = kIdsPH2880CT_138, .groups = {{{}, L({2, 3, 4})}}, .inks = L({58})},
    {.media = kIdsPH2880CT_139, .groups = {{{}, L({4})}}, .inks = L({58})},
    {.media = kIdsPH2880CT_140, .groups = {{{}, L({3, 4})}}, .inks = L({59})},
    {.media = kIdsPH2880CT_141, .groups = {{{}, L({2})}}, .inks = L({59})},
    {.media = kIdsPH2880CT_142, .groups = {{L({0, 1}), L({1})}}, .inks = L({58, 59})},
};
constexpr MediaRecipe kRecipesPH2880CT[] = {
    {
        .mediaList = kMediaPH2880CT_137,
        .steps = kStepsPH2880CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kSetResolution, .halftoneList = false},
    },
};
// Model 200 takes its job table from this class but its export table from PHR3000CT. The media,
// modes and inks of the two classes are equal, so both sides agree for that model. An edit made in
// only one of them would end that.
constexpr int kJobPH2880CT_143[] = {190, 200};
constexpr int kExportPH2880CT_144[] = {190};

// ---- CEpsonMediaPHR3000CT ----
constexpr int kMediaPHR3000CT_145[] = {272, 359, 275, 284, 352, 274, 271, 260, 303, 314, 350, 276, 1};
constexpr int kIdsPHR3000CT_146[] = {272, 359, 275, 284};
constexpr int kIdsPHR3000CT_147[] = {352};
constexpr int kIdsPHR3000CT_148[] = {274, 271, 303, 314, 350, 276};
constexpr int kIdsPHR3000CT_149[] = {260};
constexpr int kIdsPHR3000CT_150[] = {1};
// This repeats kStepsPH2880CT_0 with lists of its own. Nothing ties the two tables together in
// code, so matching them after a change is left to whoever edits them.
constexpr MediaBuildStep kStepsPHR3000CT_0[] = {
    {.media = kIdsPHR3000CT_146, .groups = {{{}, L({2, 3, 4})}}, .inks = L({58})},
    {.media = kIdsPHR3000CT_147, .groups = {{{}, L({4})}}, .inks = L({58})},
    {.media = kIdsPHR3000CT_148, .groups = {{{}, L({3, 4})}}, .inks = L({59})},
    {.media = kIdsPHR3000CT_149, .groups = {{{}, L({2})}}, .inks = L({59})},
    {.media = kIdsPHR3000CT_150, .groups = {{L({0, 1}), L({1})}}, .inks = L({58, 59})},
};
constexpr MediaRecipe kRecipesPHR3000CT[] = {
    {
        .mediaList = kMediaPHR3000CT_145,
        .steps = kStepsPHR3000CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByMode, .rows = RowSource::kSetResolution, .halftoneList = false},
    },
};
// Model 200 is the only model of this class and there is no job list; its job models entry is in
// kJobPH2880CT_143.
constexpr int kExportPHR3000CT_151[] = {200};

// ---- CEpsonMediaSP3880HT ----
constexpr int kMediaSP3880HT_152[] = {284, 281, 325, 275, 329, 373, 352, 357, 314, 350, 276, 328, 306, 274, 327, 318};
constexpr int kIdsSP3880HT_153[] = {284, 281, 325, 275, 329, 373, 352, 357};
constexpr int kIdsSP3880HT_154[] = {314, 350, 276, 328, 306, 274, 327, 318};
// Each step has seven groups that hold mode 1 alone, and seven ink copies. The equal numbers are
// no general rule: kStepsSPx900HT_0 has five groups and eight copies, so the two are set
// separately. No light-in-solid record is given, and the two halves of eight ids differ only in
// ink, 58 against 59.
constexpr MediaBuildStep kStepsSP3880HT_0[] = {
    {.media = kIdsSP3880HT_153, .groups = {{L({1}), L({1}), L({1}), L({1}), L({1}), L({1}), L({1})}}, .inks = L({58}), .inkCopies = 7},
    {.media = kIdsSP3880HT_154, .groups = {{L({1}), L({1}), L({1}), L({1}), L({1}), L({1}), L({1})}}, .inks = L({59}), .inkCopies = 7},
};
constexpr MediaRecipe kRecipesSP3880HT[] = {
    {
        .mediaList = kMediaSP3880HT_152,
        .steps = kStepsSP3880HT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kNone,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {},
    },
};
constexpr int kExportSP3880HT_155[] = {191};

// ---- CEpsonMediaSP3880CT ----
constexpr int kMediaSP3880CT_156[] = {284, 281, 325, 513, 275, 329, 373, 512, 352, 357, 314, 350, 276, 328, 306, 274, 327, 318};
// Ids 512 and 513 appear in this class only, among media with modes 6 and 8. SP3880RGB has the
// same list without them.
constexpr int kIdsSP3880CT_157[] = {284, 281, 325, 513, 275, 329, 373, 512};
constexpr int kIdsSP3880CT_158[] = {314, 350, 276, 328};
constexpr int kIdsSP3880CT_159[] = {274, 306, 327};
constexpr int kIdsSP3880CT_160[] = {352};
constexpr int kIdsSP3880CT_161[] = {318};
constexpr int kIdsSP3880CT_162[] = {357};
// Media 318 and 357 have modes 2 and 4 in the first group and 4 again in the second, so a mode may
// stand in more than one group of the same media. They need two steps because their inks differ,
// 59 and 58.
constexpr MediaBuildStep kStepsSP3880CT_0[] = {
    {.media = kIdsSP3880CT_157, .groups = {{{}, L({6, 8})}}, .inks = L({58})},
    {.media = kIdsSP3880CT_158, .groups = {{{}, L({6, 8})}}, .inks = L({59})},
    {.media = kIdsSP3880CT_159, .groups = {{{}, L({4, 6})}}, .inks = L({59})},
    {.media = kIdsSP3880CT_160, .groups = {{{}, L({8})}}, .inks = L({58})},
    {.media = kIdsSP3880CT_161, .groups = {{L({2, 4}), L({4})}}, .inks = L({59})},
    {.media = kIdsSP3880CT_162, .groups = {{L({2, 4}), L({4})}}, .inks = L({58})},
};
// Like the SP3800CT recipe, this one places bits in the steps and inks and flag words per entry.
// Its bits rule answers 1 for mode 0, while the class lookup bitsPerColor answers 2 for that mode,
// so the two tables are not copies of each other.
constexpr MediaRecipe kRecipesSP3880CT[] = {
    {
        .mediaList = kMediaSP3880CT_156,
        .steps = kStepsSP3880CT_0,
        .bits = ModeRule{.byMode = {1, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInSteps,
        .inkPlacement = InkPlacement::kPerEntry,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByEntry, .rows = RowSource::kSetResolution, .halftoneList = true},
    },
};
// Model 193 takes its job table from here and its export table from SP3880RGB. The media differ:
// 512 and 513 are only in this class, and 358, 382 and 1 only in the other, so a media seen on one
// side need not exist on the other.
constexpr int kJobSP3880CT_163[] = {192, 193};
constexpr int kExportSP3880CT_164[] = {192};

// ---- CEpsonMediaSP3880RGB ----
constexpr int kMediaSP3880RGB_165[] = {284, 281, 325, 275, 329, 373, 352, 358, 357, 314, 350, 276, 328, 306, 274, 327, 318, 382, 1};
constexpr int kIdsSP3880RGB_166[] = {284, 281, 325, 275, 329, 373};
constexpr int kIdsSP3880RGB_167[] = {314, 350, 276, 328};
constexpr int kIdsSP3880RGB_168[] = {274, 306, 327};
constexpr int kIdsSP3880RGB_169[] = {352};
constexpr int kIdsSP3880RGB_170[] = {318, 382};
constexpr int kIdsSP3880RGB_171[] = {357};
constexpr int kIdsSP3880RGB_172[] = {1};
constexpr int kIdsSP3880RGB_173[] = {358};
// Two pairs differ by ink alone: 1 and 358 both have modes 0 and 2 in a single group, with ink 59
// and 58, and 318 and 357 share theirs in the same way. The name table calls 358 and 357 the Photo
// Black forms. Joining a pair in one step would lose that difference.
constexpr MediaBuildStep kStepsSP3880RGB_0[] = {
    {.media = kIdsSP3880RGB_166, .groups = {{{}, L({6, 8})}}, .inks = L({58})},
    {.media = kIdsSP3880RGB_167, .groups = {{{}, L({6, 8})}}, .inks = L({59})},
    {.media = kIdsSP3880RGB_168, .groups = {{{}, L({4, 6})}}, .inks = L({59})},
    {.media = kIdsSP3880RGB_169, .groups = {{{}, L({8})}}, .inks = L({58})},
    {.media = kIdsSP3880RGB_170, .groups = {{L({2, 4}), L({4})}}, .inks = L({59})},
    {.media = kIdsSP3880RGB_171, .groups = {{L({2, 4}), L({4})}}, .inks = L({58})},
    {.media = kIdsSP3880RGB_172, .groups = {{L({0, 2})}}, .inks = L({59})},
    {.media = kIdsSP3880RGB_173, .groups = {{L({0, 2})}}, .inks = L({58})},
};
constexpr MediaRecipe kRecipesSP3880RGB[] = {
    {
        .mediaList = kMediaSP3880RGB_165,
        .steps = kStepsSP3880RGB_0,
        .bits = ModeRule{.byMode = {1, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInSteps,
        .inkPlacement = InkPlacement::kPerEntry,
        .pass = {.run = true, .flagWords = FlagWordIndex::kByEntry, .rows = RowSource::kSetResolution, .halftoneList = true},
    },
};
// This is the export side of model 193 only. Model 192 has both its job and its export table in
// SP3880CT.
constexpr int kExportSP3880RGB_174[] = {193};

// ---- CEpsonMediaSPx700CT ----
constexpr int kMediaSPx700CT_175[] = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351, 279, 330, 318, 306, 274, 1, 310, 311, 312, 288};
constexpr int kIdsSPx700CT_176[] = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351};
constexpr int kIdsSPx700CT_177[] = {330, 279};
constexpr int kIdsSPx700CT_178[] = {318, 306, 274, 310, 311, 312, 288};
constexpr int kIdsSPx700CT_179[] = {1};
// All modes used here are 4 or lower, which fits the five rows of kRowsX700. Adding mode 5 to a
// group would need a row there too, or the mode gets none. The ten photo papers of the first list
// take ink 33, and the other ten media take 65.
constexpr MediaBuildStep kStepsSPx700CT_0[] = {
    {.media = kIdsSPx700CT_176, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({33})},
    {.media = kIdsSPx700CT_177, .groups = {{L({1, 2, 4}), L({1, 2, 4})}}, .inks = L({65})},
    {.media = kIdsSPx700CT_178, .groups = {{L({1, 3, 4}), L({1, 3, 4})}}, .inks = L({65})},
    {.media = kIdsSPx700CT_179, .groups = {{L({0, 1, 2, 3}), L({1, 2, 3})}}, .inks = L({65})},
};
// Against kMediaSPx700CT_175 this list drops 288 and adds 334, 332 and 305: 20 - 1 + 3 = 22 ids.
// The step lists follow: 334 joins 330 and 279, 332 joins 1, 305 gets its own, and 288 leaves the
// third list.
constexpr int kMediaSPx700CT_180[] = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351, 279, 330, 334, 318, 306, 274, 1, 332, 310, 311, 312, 305};
constexpr int kIdsSPx700CT_181[] = {330, 334, 279};
constexpr int kIdsSPx700CT_182[] = {318, 306, 274, 310, 311, 312};
constexpr int kIdsSPx700CT_183[] = {1, 332};
constexpr int kIdsSPx700CT_184[] = {305};
constexpr MediaBuildStep kStepsSPx700CT_1[] = {
    {.media = kIdsSPx700CT_176, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({33})},
    {.media = kIdsSPx700CT_181, .groups = {{L({1, 2, 4}), L({1, 2, 4})}}, .inks = L({65})},
    {.media = kIdsSPx700CT_182, .groups = {{L({1, 3, 4}), L({1, 3, 4})}}, .inks = L({65})},
    {.media = kIdsSPx700CT_183, .groups = {{L({0, 1, 2, 3}), L({1, 2, 3})}}, .inks = L({65})},
    {.media = kIdsSPx700CT_184, .groups = {{L({2, 3}), L({2, 3})}}, .inks = L({65})},
};
constexpr int kModelsSPx700CT_185[] = {196, 197};
// Models 196 and 197 take the first recipe; 194 and 195 are named nowhere and fall to the second.
// Unlike the other recipes that run a pass with their own rows for CT models of SPx900CT, these
// set no flag-word index, as does the recipe of TSeries.
constexpr MediaRecipe kRecipesSPx700CT[] = {
    {
        // 7700/9700 RGB
        .models = kModelsSPx700CT_185,
        .mediaList = kMediaSPx700CT_180,
        .steps = kStepsSPx700CT_1,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kNone, .rows = RowSource::kOwnTable, .ownRows = kRowsX700, .halftoneList = false},
    },
    {
        // 7700/9700 CT (and any other model)
        .mediaList = kMediaSPx700CT_175,
        .steps = kStepsSPx700CT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kNone, .rows = RowSource::kOwnTable, .ownRows = kRowsX700, .halftoneList = false},
    },
};
constexpr int kJobSPx700CT_186[] = {194, 195, 196, 197};
constexpr int kExportSPx700CT_187[] = {194, 195, 196, 197};

// ---- CEpsonMediaSPx700HT ----
constexpr int kMediaSPx700HT_188[] = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351, 279, 330, 318, 306, 274, 1, 310, 311, 312, 288};
constexpr int kIdsSPx700HT_189[] = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351};
// Media of this list get seven groups and twelve ink copies with ink 65, while the photo papers of
// the list before have three groups and five copies with ink 33. The id therefore decides how many
// groups a reader meets, and no fixed group count can be assumed.
constexpr int kIdsSPx700HT_190[] = {279, 330, 318, 306, 274, 1, 310, 311, 312, 288};
constexpr MediaBuildStep kStepsSPx700HT_0[] = {
    {.media = kIdsSPx700HT_189, .groups = {{L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({33}), .inkCopies = 5},
    {.media = kIdsSPx700HT_189, .groups = {{L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({33}), .inkCopies = 5},
    {.media = kIdsSPx700HT_190, .groups = {{L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({65}), .inkCopies = 12},
};
constexpr MediaRecipe kRecipesSPx700HT[] = {
    {
        .mediaList = kMediaSPx700HT_188,
        .steps = kStepsSPx700HT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kNone,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {},
    },
};
// All five models are on the export side only. The one recipe has no model list, so they share the
// same 20 media.
constexpr int kExportSPx700HT_191[] = {198, 199, 3219, 3220, 3221};

// ---- CEpsonMediaSP4900HT ----
constexpr int kMediaSP4900HT_192[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369, 290, 370, 350, 371, 306, 365, 274, 366, 330, 310};
// These 19 ids and the 8 of the next list cover the recipe's 27. Compared with kMediaSPx900HT_66,
// the ids 262, 372, 312, 367, 279 and 311 are absent, so the lists of that class cannot be reused
// here.
constexpr int kIdsSP4900HT_193[] = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 368, 369, 370, 371, 365, 366};
constexpr int kIdsSP4900HT_194[] = {314, 276, 290, 350, 306, 274, 330, 310};
// Ink and light-in-solid record are paired as in kStepsSPx900HT_0: 242 with photo black and 243
// with matte black. Groups and ink copies are also the same, five and eight, so only the media
// lists set this table apart.
constexpr MediaBuildStep kStepsSP4900HT_0[] = {
    {.media = kIdsSP4900HT_193, .groups = {{L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({242}), .inkCopies = 8, .lightInSolid = &kLisPhotoBlack},
    {.media = kIdsSP4900HT_194, .groups = {{L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1}), L({0, 1})}}, .inks = L({243}), .inkCopies = 8, .lightInSolid = &kLisMatteBlack},
};
constexpr MediaRecipe kRecipesSP4900HT[] = {
    {
        .mediaList = kMediaSP4900HT_192,
        .steps = kStepsSP4900HT_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kNone,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {},
    },
};
// Model 3207 has its halftone table here, while the neighbouring 3206 and 3208 belong to SPx900CT
// on both the job and the export side.
constexpr int kExportSP4900HT_195[] = {3207};

// ---- CEpsonMediaTSeries ----
constexpr int kMediaTSeries_196[] = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351, 381, 279, 330, 334, 318, 306, 274, 1, 332, 391, 392, 393, 310, 311, 312, 333, 394};
constexpr int kIdsTSeries_197[] = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351};
constexpr int kIdsTSeries_198[] = {330, 279};
constexpr int kIdsTSeries_199[] = {334};
constexpr int kIdsTSeries_200[] = {318};
constexpr int kIdsTSeries_201[] = {306, 274, 312};
// Ids 391 and 393 behave like plain paper 1, with modes 0, 1 and 3, then 2 and 3. Id 392 goes with
// 332 in the next list, with modes 0 and 3 first and 5 in the second and third group.
constexpr int kIdsTSeries_202[] = {1, 391, 393};
constexpr int kIdsTSeries_203[] = {332, 392};
constexpr int kIdsTSeries_204[] = {310, 311};
constexpr int kIdsTSeries_205[] = {381};
constexpr int kIdsTSeries_206[] = {333, 394};
// Five of the ten steps set replaceGroups, those whose two groups are equal; the step for 318 has
// equal groups too but does not set it. Traced for 334: modes 0 and 3, then 3 and 5, then 5 alone.
// In kRowsTSeries these are 360 by 720, 720 by 1440 and 1440 by 1440 on the printer side.
constexpr MediaBuildStep kStepsTSeries_0[] = {
    {.media = kIdsTSeries_197, .groups = {{L({3, 4, 6}), L({3, 4, 6})}}, .inks = L({33}), .replaceGroups = true},
    {.media = kIdsTSeries_198, .groups = {{L({1, 2, 4}), L({1, 2, 4})}}, .inks = L({65}), .replaceGroups = true},
    {.media = kIdsTSeries_199, .groups = {{L({0, 3}), L({3, 5}), L({5})}}, .inks = L({65})},
    {.media = kIdsTSeries_200, .groups = {{L({1, 3}), L({1, 3})}}, .inks = L({65})},
    {.media = kIdsTSeries_201, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({65}), .replaceGroups = true},
    {.media = kIdsTSeries_202, .groups = {{L({0, 1, 3}), L({2, 3})}}, .inks = L({65})},
    {.media = kIdsTSeries_203, .groups = {{L({0, 3}), L({2, 5}), L({5})}}, .inks = L({65})},
    {.media = kIdsTSeries_204, .groups = {{L({1, 3, 4}), L({1, 3, 4})}}, .inks = L({65}), .replaceGroups = true},
    {.media = kIdsTSeries_205, .groups = {{L({3, 4}), L({3, 4})}}, .inks = L({33}), .replaceGroups = true},
    {.media = kIdsTSeries_206, .groups = {{L({3}), L({4, 5}), L({5})}}, .inks = L({65})},
};
// The recipe's bits rule answers 2 for every mode, while the class lookup bitsPerColor answers 1
// for modes 5 and 6. They are separate values, so neither should be filled in from the other.
constexpr MediaRecipe kRecipesTSeries[] = {
    {
        .mediaList = kMediaTSeries_196,
        .steps = kStepsTSeries_0,
        .bits = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
        .bitsPlacement = BitsPlacement::kInPass,
        .inkPlacement = InkPlacement::kPerMedia,
        .pass = {.run = true, .flagWords = FlagWordIndex::kNone, .rows = RowSource::kOwnTable, .ownRows = kRowsTSeries, .halftoneList = false},
    },
};
constexpr int kJobTSeries_207[] = {3222, 3223, 3224, 3225, 3226, 3227};
constexpr int kExportTSeries_208[] = {3222, 3223, 3224, 3225, 3226, 3227};

// One row per table class ties its model lists, lookups and recipes together. Each lookup has nine
// answers for modes 0 to 8 and one for any other mode. In SPx900CT modes 1 and 2 share one
// resolution, as do 3 and 4; microWeave tells them apart, 1 against 3. Where a class has both
// resolution lookups and its own rows, they agree for the modes with a row, so change both
// together. A row that leaves out jobModels or lookups gets the member's default.
constexpr MediaTableClassRow kClassRows[] = {
    {
        .kind = MediaTableKind::kSP3800CT,
        .className = "CEpsonMediaSP3800CT",
        .jobModels = kJobSP3800CT_9,
        .exportModels = kExportSP3800CT_10,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {1, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
            .microWeave = ModeRule{.byMode = {0, 1, 1, 1, 1, 1, 1, 1, 1}, .otherwise = 1},
            .prnResX = ModeRule{.byMode = {360, 360, 720, 720, 720, 720, 1440, 1440, 2880}, .otherwise = 1440},
            .prnResY = ModeRule{.byMode = {360, 720, 360, 360, 720, 720, 720, 720, 1440}, .otherwise = 720},
        },
        .recipes = kRecipesSP3800CT,
    },
    {
        .kind = MediaTableKind::kSPx900CT,
        .className = "CEpsonMediaSPx900CT",
        .jobModels = kJobSPx900CT_41,
        .exportModels = kExportSPx900CT_42,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
            .microWeave = ModeRule{.byMode = {1, 1, 3, 1, 3, 3, 3, 0, 0}, .otherwise = 1},
            .prnResX = ModeRule{.byMode = {720, 720, 720, 720, 720, 1440, 2880, 360, 360}, .otherwise = 720},
            .prnResY = ModeRule{.byMode = {360, 720, 720, 1440, 1440, 1440, 1440, 720, 360}, .otherwise = 720},
        },
        .recipes = kRecipesSPx900CT,
    },
    {
        .kind = MediaTableKind::kSPx890CT,
        .className = "CEpsonMediaSPx890CT",
        .exportModels = kExportSPx890CT_65,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
            .microWeave = ModeRule{.byMode = {1, 1, 3, 1, 3, 3, 3, 0, 0}, .otherwise = 1},
            .prnResX = ModeRule{.byMode = {720, 720, 720, 720, 720, 1440, 2880, 360, 720}, .otherwise = 720},
            .prnResY = ModeRule{.byMode = {360, 720, 720, 1440, 1440, 1440, 1440, 720, 720}, .otherwise = 720},
        },
        .recipes = kRecipesSPx890CT,
    },
    {
        .kind = MediaTableKind::kSPx900HT,
        .className = "CEpsonMediaSPx900HT",
        .exportModels = kExportSPx900HT_70,
        .recipes = kRecipesSPx900HT,
    },
    {
        .kind = MediaTableKind::kSPWT7900,
        .className = "CEpsonMediaSPWT7900",
        .jobModels = kJobSPWT7900_75,
        .exportModels = kExportSPWT7900_76,
        .recipes = kRecipesSPWT7900,
    },
    {
        .kind = MediaTableKind::kSPWT7900HT,
        .className = "CEpsonMediaSPWT7900HT",
        .exportModels = kExportSPWT7900HT_81,
        .recipes = kRecipesSPWT7900HT,
    },
    {
        .kind = MediaTableKind::kSP4880CT,
        .className = "CEpsonMediaSP4880CT",
        .jobModels = kJobSP4880CT_93,
        .exportModels = kExportSP4880CT_94,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {1, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
        },
        .recipes = kRecipesSP4880CT,
    },
    {
        .kind = MediaTableKind::kSP7880_9880CT,
        .className = "CEpsonMediaSP7880_9880CT",
        .jobModels = kJobSP7880_9880CT_104,
        .exportModels = kExportSP7880_9880CT_105,
        .recipes = kRecipesSP7880_9880CT,
    },
    {
        .kind = MediaTableKind::kSP11880CT,
        .className = "CEpsonMediaSP11880CT",
        .jobModels = kJobSP11880CT_117,
        .exportModels = kExportSP11880CT_118,
        .recipes = kRecipesSP11880CT,
    },
    {
        .kind = MediaTableKind::kSP4450CT,
        .className = "CEpsonMediaSP4450CT",
        .jobModels = kJobSP4450CT_125,
        .exportModels = kExportSP4450CT_126,
        .recipes = kRecipesSP4450CT,
    },
    {
        .kind = MediaTableKind::kSP7450_9450CT,
        .className = "CEpsonMediaSP7450_9450CT",
        .jobModels = kJobSP7450_9450CT_135,
        .exportModels = kExportSP7450_9450CT_136,
        .recipes = kRecipesSP7450_9450CT,
    },
    {
        .kind = MediaTableKind::kPH2880CT,
        .className = "CEpsonMediaPH2880CT",
        .jobModels = kJobPH2880CT_143,
        .exportModels = kExportPH2880CT_144,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
            .prnResX = ModeRule{.byMode = {360, 720, 1440, 1440, 1440, 1440, 1440, 1440, 1440}, .otherwise = 1440},
            .prnResY = ModeRule{.byMode = {360, 720, 720, 1440, 1440, 720, 720, 720, 720}, .otherwise = 720},
        },
        .recipes = kRecipesPH2880CT,
    },
    {
        .kind = MediaTableKind::kPHR3000CT,
        .className = "CEpsonMediaPHR3000CT",
        .exportModels = kExportPHR3000CT_151,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
            .prnResX = ModeRule{.byMode = {360, 720, 1440, 1440, 1440, 1440, 1440, 1440, 1440}, .otherwise = 1440},
            .prnResY = ModeRule{.byMode = {360, 720, 720, 1440, 1440, 720, 720, 720, 720}, .otherwise = 720},
        },
        .recipes = kRecipesPHR3000CT,
    },
    {
        .kind = MediaTableKind::kSP3880HT,
        .className = "CEpsonMediaSP3880HT",
        .exportModels = kExportSP3880HT_155,
        .recipes = kRecipesSP3880HT,
    },
    {
        .kind = MediaTableKind::kSP3880CT,
        .className = "CEpsonMediaSP3880CT",
        .jobModels = kJobSP3880CT_163,
        .exportModels = kExportSP3880CT_164,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 1}, .otherwise = 2},
            .microWeave = ModeRule{.byMode = {1, 1, 1, 1, 1, 1, 1, 1, 1}, .otherwise = 1},
            .prnResX = ModeRule{.byMode = {360, 360, 720, 720, 720, 720, 1440, 1440, 2880}, .otherwise = 1440},
            .prnResY = ModeRule{.byMode = {360, 720, 360, 360, 720, 720, 720, 720, 1440}, .otherwise = 720},
        },
        .recipes = kRecipesSP3880CT,
    },
    {
        .kind = MediaTableKind::kSP3880RGB,
        .className = "CEpsonMediaSP3880RGB",
        .exportModels = kExportSP3880RGB_174,
        .recipes = kRecipesSP3880RGB,
    },
    {
        .kind = MediaTableKind::kSPx700CT,
        .className = "CEpsonMediaSPx700CT",
        .jobModels = kJobSPx700CT_186,
        .exportModels = kExportSPx700CT_187,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {2, 2, 2, 2, 2, 2, 2, 2, 2}, .otherwise = 2},
            .microWeave = ModeRule{.byMode = {0, 1, 3, 1, 3, 1, 1, 1, 1}, .otherwise = 1},
            .prnResX = ModeRule{.byMode = {360, 720, 720, 720, 720, 720, 720, 720, 720}, .otherwise = 720},
            .prnResY = ModeRule{.byMode = {720, 720, 720, 1440, 1440, 720, 720, 720, 720}, .otherwise = 720},
            .halftoneMode = ModeRule{.byMode = {3, 3, 3, 3, 3, 3, 3, 3, 3}, .otherwise = 3},
        },
        .recipes = kRecipesSPx700CT,
    },
    {
        .kind = MediaTableKind::kSPx700HT,
        .className = "CEpsonMediaSPx700HT",
        .exportModels = kExportSPx700HT_191,
        .recipes = kRecipesSPx700HT,
    },
    {
        .kind = MediaTableKind::kSP4900HT,
        .className = "CEpsonMediaSP4900HT",
        .exportModels = kExportSP4900HT_195,
        .recipes = kRecipesSP4900HT,
    },
    {
        .kind = MediaTableKind::kTSeries,
        .className = "CEpsonMediaTSeries",
        .jobModels = kJobTSeries_207,
        .exportModels = kExportTSeries_208,
        .lookups = {
            .bitsPerColor = ModeRule{.byMode = {2, 2, 2, 2, 2, 1, 1, 2, 2}, .otherwise = 2},
            .microWeave = ModeRule{.byMode = {0, 1, 3, 1, 3, 1, 1, 1, 1}, .otherwise = 1},
            .prnResX = ModeRule{.byMode = {360, 720, 720, 720, 720, 1440, 2880, 720, 720}, .otherwise = 720},
            .prnResY = ModeRule{.byMode = {720, 720, 720, 1440, 1440, 1440, 1440, 0, 0}, .otherwise = 0},
            .halftoneMode = ModeRule{.byMode = {16, 16, 16, 16, 16, 16, 16, 16, 16}, .otherwise = 16},
        },
        .recipes = kRecipesTSeries,
    },
};

// Rows ascend by id, starting with the negative -511, and no id occurs twice; keep both when
// adding one. Every id used in a media list above has a row here, but some rows, such as 280, 293
// and 4000, are in no list. Names are not unique: 505 and 512 share one, so only the id can serve
// as a key.
constexpr MediaNameRow kNames[] = {
    {.id = -511, .name = "Epson CrystalClear Film"},
    {.id = 1, .name = "Plain Paper"},
    {.id = 260, .name = "Epson Photo Quality Ink Jet"},
    {.id = 262, .name = "Canvas"},
    {.id = 271, .name = "Epson Matte"},
    {.id = 272, .name = "Epson Premium Glossy"},
    {.id = 274, .name = "Archival Matte Paper"},
    {.id = 275, .name = "Premium Semi Gloss Photo Paper"},
    {.id = 276, .name = "Watercolor Paper - Radiant White"},
    {.id = 279, .name = "Doubleweight Matte Paper"},
    {.id = 280, .name = "Glossy Film"},
    {.id = 281, .name = "Premium Glossy Photo Paper"},
    {.id = 284, .name = "Premium Luster Photo Paper"},
    {.id = 288, .name = "Heavyweight Polyester Banner"},
    {.id = 290, .name = "Texture Fine Art Paper"},
    {.id = 293, .name = "Photo Glossy Paper"},
    {.id = 294, .name = "Photo Semigloss Paper"},
    {.id = 303, .name = "Double-Sided Matte Paper"},
    {.id = 305, .name = "Tracing Paper"},
    {.id = 306, .name = "Enhanced Matte Paper"},
    {.id = 307, .name = "Premium Glossy Photo Paper(250)"},
    {.id = 308, .name = "Premium Semigloss Photo Paper(250)"},
    {.id = 309, .name = "Premium Semimatte Photo Paper(250)"},
    {.id = 310, .name = "Enhanced Synthetic Paper"},
    {.id = 311, .name = "Enhanced Adhesive synthetic Paper"},
    {.id = 312, .name = "Enhanced Matte-Poster Board"},
    {.id = 314, .name = "Velvet Fine Art Paper"},
    {.id = 318, .name = "Photo Quality Ink Jet Paper"},
    {.id = 321, .name = "Premium Luster Photo Paper(250)"},
    {.id = 325, .name = "Premium Gloss Photo Paper (J Model)"},
    {.id = 327, .name = "Archival Matte Paper (J Model)"},
    {.id = 328, .name = "Watercolor Paper-Radiant White (J Model)"},
    {.id = 329, .name = "Premium Semigloss Photo Paper (J Model)"},
    {.id = 330, .name = "Singleweight Matte Paper"},
    {.id = 331, .name = "Proofing Paper Semimatte"},
    {.id = 332, .name = "Plain Paper (line drawing)"},
    {.id = 333, .name = "Tracing Paper (J Model)"},
    {.id = 334, .name = "Singleweight Matte Paper (line drawing)"},
    {.id = 349, .name = "Epson Proofing Paper Publication"},
    {.id = 350, .name = "UltraSmooth Fine Art Paper"},
    {.id = 351, .name = "Photo Paper Gloss 250"},
    {.id = 352, .name = "Ultra Premium Glossy Photo Paper"},
    {.id = 357, .name = "Photo Quality Ink Jet Paper (Photo Black)"},
    {.id = 358, .name = "Plain Paper (Photo Black)"},
    {.id = 359, .name = "Epson Glossy"},
    {.id = 360, .name = "Premium Luster Photo Paper(260)"},
    {.id = 363, .name = "Premium Glossy Photo Paper(170)"},
    {.id = 364, .name = "Premium Semigloss Photo Paper(170)"},
    {.id = 365, .name = "Enhanced Matte Paper (Photo Black)"},
    {.id = 366, .name = "Archival Matte Paper (Photo Black)"},
    {.id = 367, .name = "Enhanced Matte-Poster Board (Photo Black)"},
    {.id = 368, .name = "Velvet Fine Art Paper (Photo Black)"},
    {.id = 369, .name = "Watercolor Paper - Radiant White (Photo Black)"},
    {.id = 370, .name = "Texture Fine Art Paper (Photo Black)"},
    {.id = 371, .name = "UltraSmooth Fine Art Paper (Photo Black)"},
    {.id = 372, .name = "Canvas (Photo Black)"},
    {.id = 373, .name = "Epson Proofing Paper White Semimatte"},
    {.id = 374, .name = "Epson Proofing Paper Commercial"},
    {.id = 377, .name = "Premium Semimatte Photo Paper(260)"},
    {.id = 381, .name = "Gloss Film 2"},
    {.id = 382, .name = "Photo Quality Ink Jet Paper (line drawing)"},
    {.id = 391, .name = "Plain Paper (Thin)"},
    {.id = 392, .name = "Plain Paper (Thin CAD)"},
    {.id = 393, .name = "Plain Paper (Thick)"},
    {.id = 394, .name = "Tracing Paper (Low Duty)"},
    {.id = 504, .name = "Premium Glossy Photo Paper(250) DutyUP"},
    {.id = 505, .name = "Epson Proofing Paper White Semimatte DutyUP"},
    {.id = 506, .name = "Epson Proofing Paper White Semimatte Wide Gamut"},
    {.id = 509, .name = "Epson Proofing Paper Publication Wide Gamut"},
    {.id = 510, .name = "Epson Proofing Paper Commercial Wide Gamut"},
    {.id = 511, .name = "Epson ClearProof Film"},
    {.id = 512, .name = "Epson Proofing Paper White Semimatte DutyUP"},
    {.id = 513, .name = "Premium Glossy Photo Paper DutyUP"},
    {.id = 3002, .name = "Fabric"},
    {.id = 4000, .name = "Vinyl"},
    {.id = 4001, .name = "Vinyl2"},
    {.id = 4002, .name = "Vinyl3"},
    {.id = 4003, .name = "Vinyl4"},
    {.id = 4004, .name = "Vinyl5"},
    {.id = 4005, .name = "Banner"},
    {.id = 4010, .name = "Transparent"},
    {.id = 6000, .name = "Paper 1"},
    {.id = 6001, .name = "Paper 2"},
    {.id = 6002, .name = "Paper 3"},
    {.id = 14000, .name = "Vinyl (Outdoor)"},
    {.id = 14005, .name = "Banner (Outdoor)"},
    {.id = 14010, .name = "Transparent (Outdoor)"},
    {.id = 24000, .name = "Vinyl (Metallic ink)"},
    {.id = 24010, .name = "Transparent (White+Metallic)"},
};

// A new value in MediaTableKind without a row in kClassRows, or a row without a new value, stops
// the build here. The check compares numbers only; which row stands for which kind is decided by
// each row's .kind, so look at that field when rows are added or moved.
static_assert(std::size(kClassRows) == static_cast<std::size_t>(MediaTableKind::kCount));

}  // namespace

// The tables live in an unnamed namespace, so other source files reach them only through this
// function and the next. The span views constant static data: nothing is copied, the caller frees
// nothing, and the view stays valid for the whole run, even when called during start-up of other
// static objects.
std::span<const MediaTableClassRow> MediaTableClassRows() { return kClassRows; }

// As above, the result is a view of constant data. It holds only the default names listed here, in
// ascending id order, so a caller has to expect ids without a row.
std::span<const MediaNameRow> DefaultMediaNames() { return kNames; }
