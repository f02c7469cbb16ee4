// The K3 paper and tray sets in full: every list, every set's papers (entry by entry, size by
// size, with trays, margins, borderless flag and measuring area) and trays, for every model of
// every set and each OEM variant, against the lists and sets written out by hand.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "printerdb/k3_paper_sets.h"
#include "printerdb/vodra_printer.h"

namespace {

using V = std::vector<int>;

// Works out by hand what each model should get under each OEM ID and compares it with what the
// database fills in. Named lists of paper sizes are walked by entries, entries belong to sets by
// letter, and a set names its models and trays. Variant swaps lists, tray names and default papers
// for certain OEM IDs, and the main test then expands the entries into one flat run of papers.
// Build supplies the record for the comparison. Order matters throughout, since lists, papers and
// trays are compared by position.
struct TextList {
    // Entries and variants refer to a list by this text, so the spelling must agree in all three
    // places.
    const char* name;
    // In the order in which the papers must appear in the record, which is not numerical order.
    V ids;
};

// One walk over one list. All sizes of that list get the same trays, margins and borderless flag,
// so a list used with two sets of margins needs two entries, as the roll list of set J does.
struct TextEntry {
    // Matches the name of a TextSet; this letter is the only link between the two tables.
    char set;
    const char* list;  // "158": the single paper-size ID 158
    // Compared as a whole, so the -1 values that fill the tail count as well: {9, -1} and {9, -1,
    // -1} are different.
    V trays;
    // Hundredths of a millimetre, so 296 is 2.96 mm and 1400 is 14 mm. Negative values occur in
    // the borderless entries, though not always on all four sides: set A's borderless sheets have
    // -296 left and right but 296 at top and bottom.
    int left, right, top, bottom;
    bool borderless;
};

// Four of the fields are compared with the tray record itself. The default paper is compared with
// a separate list in the printer record that runs parallel to the trays.
struct TextTray {
    // An owned string and not a literal pointer, as Variant gives some trays another name in its
    // own copy.
    std::string name;
    // The number by which entries and the default tray refer to this tray. It is not the tray's
    // position: in set A the first tray has the value 9.
    int value;
    // A paper-size ID, which an OEM variant may replace.
    int defaultPaper;
    bool roll;
    bool borderless;
};

// What a group of models has in common under an OEM ID without a variant. The papers are not held
// here but gathered from the entries with the same letter.
struct TextSet {
    char name;
    // No model appears in two sets, so a model number settles its set. The numbers have gaps,
    // which the last test relies on.
    V models;
    std::vector<TextTray> trays;
    // A tray value, not an index: 9 in set A means "Roll" and 1 in set J means "Automatic".
    int defaultTray;
};

// clang-format off
const TextList kLists[] = {
    {"iRollFormatIDs17", {40, 41, 42, 43, 38, 57, 156, 268, 170, 173, 273, 272, 181}},
    {"iBorderlessRollFormatIDs17", {40, 41, 42, 43, 38, 57, 156, 268, 170, 173, 273, 272, 181}},
    {"iSheetFormatIDs17", {286, 155, 158, 160, 262, 163, 182, 183, 146, 282, 259, 263, 208, 209, 231, 238, 237, 236, 235, 283, 284}},
    {"iBorderlessSheetFormatIDs17", {257, 260, 264, 263, 282, 208, 265, 238, 236, 235, 283, 284}},
    {"iAutoSheetFormatIDs3800", {287, 155, 158, 160, 163, 171, 172, 282, 259, 195, 193, 415, 182, 183, 146, 235, 236, 237, 238, 231, 147, 442, 440, 239}},
    {"iBorderlessAutoSheetFormatIDs3800", {155, 158, 160, 163, 282, 259, 193, 235, 237, 238, 231, 147, 442, 440, 239}},
    {"iFrontManualFormatIDs3800", {287, 155, 158, 160, 163, 259, 195, 193, 182, 183, 235, 236, 237, 238}},
    {"iBorderlessFrontManualFormatIDs3800", {155, 158, 160, 163, 259, 193, 235, 237, 238}},
    {"iRearManualFormatIDs3800", {287, 155, 158, 160, 163, 282, 259, 195, 193, 182, 183, 235, 236, 237, 238, 231}},
    {"iBorderlessRearManualFormatIDs3800", {155, 158, 160, 163, 282, 259, 193, 235, 237, 238, 231, 147, 442, 440, 239}},
    {"iSheetFormatIDs3800USA", {147, 440, 239, 442, 231, 163, 193, 195, 237, 259, 236, 160, 256, 235, 155, 282}},
    {"iBorderlessSheetFormatIDs3800USA", {147, 440, 239, 442, 231, 163, 193, 237, 259, 160, 256, 155, 282}},
    {"iFrontFormatIDs3800USA", {163, 193, 195, 237, 259, 236, 160, 256, 235, 155}},
    {"iBorderlessFrontFormatIDs3800USA", {163, 193, 237, 259, 160, 256, 155}},
    {"iRearFormatIDs3800USA", {163, 193, 195, 237, 259, 236, 160, 256, 235, 155, 282}},
    {"iBorderlessRearFormatIDs3800USA", {163, 193, 237, 259, 160, 256, 155, 282}},
    {"iRollFormatIDs24", {22, 37, 40, 41, 42, 49, 38, 272, 153, 156, 268, 179, 181}},
    {"iBorderlessRollFormatIDs24", {22, 40, 41, 49, 38, 272, 153, 179}},
    {"iManualFormatIDs24", {289, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263}},
    {"iBorderlessManualFormatIDs24", {199, 152, 257, 282, 206, 178, 238, 235, 533, 283}},
    {"iRollFormatIDs44", {18, 20, 21, 22, 37, 40, 41, 42, 49, 38, 153, 156, 268, 174, 179, 272}},
    {"iBorderlessRollFormatIDs44", {18, 21, 22, 40, 41, 49, 38, 153, 174, 179, 272}},
    {"iManualFormatIDs44", {288, 151, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263, 281, 175, 177, 178, 182}},
    {"iBorderlessManualFormatIDs44", {198, 151, 199, 152, 257, 282, 201, 206, 281, 177, 178, 238, 235, 533, 534, 283, 18, 21, 22, 40, 41, 49, 38, 272}},
    {"iRollFormatIDs24Spectro", {22, 293, 37, 292, 40, 41, 42, 49, 38, 272, 153, 296, 156, 268, 179, 297, 181}},
    {"iRollFormatIDs24SpectroUSA", {22, 37, 40, 41, 49, 38}},
    {"iBorderlessRollFormatIDs24USA", {22, 40, 41, 49, 38}},
    {"iManualFormatIDs24USA", {163, 193, 195, 237, 259, 160, 256, 235, 155, 282, 154, 533, 152, 199}},
    {"iManualFormatIDs24ZidEzeve", {289, 152, 155, 298, 257, 258, 160, 261, 262, 163, 256, 259, 263}},
    {"iRollFormatIDs44Spectro", {18, 295, 20, 294, 21, 22, 37, 40, 41, 42, 49, 38, 153, 156, 268, 174, 179, 272}},
    {"iRollFormatIDs44SpectroUSA", {18, 21, 22, 37, 40, 41, 49, 38}},
    {"iBorderlessRollFormatIDs44USA", {18, 21, 22, 40, 41, 49, 38}},
    {"iManualFormatIDs44USA", {163, 193, 195, 237, 259, 160, 256, 235, 155, 282, 154, 533, 152, 199, 534, 241}},
    {"iRollFormatIDsSolvent", {811, 812, 813, 814, 815, 816, 817, 819, 820, 827, 829, 821, 822, 831, 835, 832, 833}},
    {"iRollFormatIDs64", {811, 812, 813, 814, 815, 816, 817, 819, 820, 827, 829, 830, 821, 822, 831, 835, 832, 833, 834}},
    {"iBorderlessRollFormatIDs64", {15, 17, 21, 22, 41, 38, 281, 174, 179, 55, 153, 156, 268, 272}},
    {"iManualFormatIDs64", {291, 151, 152, 155, 257, 258, 160, 261, 262, 163, 281, 175, 177, 178, 182, 256, 259, 263}},
    {"iBorderlessManualFormatIDs64", {151, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263}},
    {"iRollFormatIDs2880", {197, 170, 43, 38, 57}},
    {"iAutoSheetFormatIDs2880", {285, 158, 160, 163, 171, 172, 259, 195, 193, 415, 183, 146, 236, 237, 238, 231, 147, 442, 440, 239}},
    {"iAutoSheetBorderlessFormatIDs2880", {158, 160, 163, 259, 193, 236, 237, 231, 239, 419, 442, 440, 147}},
    {"iBorderlessRearManualFormatIDs2880", {158, 160, 163, 282, 259, 193, 235, 237, 238, 231, 147, 442, 440, 239}},
    {"iBorderlessRollFormatIDsSp4900", {40, 41, 42, 226, 38, 57, 156, 268, 170, 173, 272, 181}},
    {"iSheetFormatIDs17W", {286, 155, 299, 158, 160, 262, 163, 182, 183, 146, 282, 259, 263, 208, 209, 231, 238, 237, 236, 235, 283, 284}},
    {"iRollFormatIDs17USA", {40, 41, 49, 38}},
    {"iBorderlessRollFormatIDsSp4900USA", {40, 41, 49, 38}},
    {"iSheetFormatIDs17WUSA", {231, 163, 193, 195, 237, 259, 160, 256, 235, 155, 282}},
    {"iSheetFormatIDs17USA", {163, 193, 195, 237, 259, 160, 256, 235, 155, 282, 154}},
    {"iRollFormatIDs24_50m", {819, 820, 827, 828, 829, 830, 272, 153, 156, 268, 179, 181}},
    {"iRollFormatIDs36_50m", {817, 819, 820, 827, 828, 829, 830, 272, 153, 156, 268, 179, 181}},
    {"iBorderlessRollFormatIDs36", {21, 22, 40, 41, 49, 38, 272, 153, 179}},
    {"iManualFormatIDs36", {306, 152, 155, 257, 258, 160, 261, 262, 163, 256, 259, 263}},
    {"iRollFormatIDs44_50m", {815, 817, 819, 820, 827, 828, 829, 830, 153, 156, 268, 174, 179, 272}},
};
// The order within a set is part of the expectation. It decides the order of the papers in the
// record, and Variant replaces lists by their position among the entries of the set, so inserting
// an entry in the middle shifts those replacements.
const TextEntry kEntries[] = {
    {'A', "iRollFormatIDs17", {9, -1, -1}, 296, 296, 296, 296, false},
    {'A', "iBorderlessRollFormatIDs17", {9, -1, -1}, -296, -296, -296, -296, true},
    {'A', "iSheetFormatIDs17", {1, 13, -1}, 296, 296, 296, 1400, false},
    {'A', "iBorderlessSheetFormatIDs17", {1, 13, -1}, -296, -296, 296, 296, true},
    {'B', "iAutoSheetFormatIDs3800", {1, -1, -1}, 296, 296, 296, 296, false},
    {'B', "iBorderlessAutoSheetFormatIDs3800", {1, -1, -1}, -500, -500, -500, -500, true},
    {'B', "iFrontManualFormatIDs3800", {19, -1, -1}, 296, 296, 296, 296, false},
    {'B', "iBorderlessFrontManualFormatIDs3800", {19, -1, -1}, -500, -500, -500, -500, true},
    {'B', "iRearManualFormatIDs3800", {20, -1, -1}, 296, 296, 296, 296, false},
    {'B', "iBorderlessRearManualFormatIDs3800", {20, -1, -1}, -500, -500, -500, -500, true},
    {'C', "iRollFormatIDs24", {9, -1}, 296, 296, 296, 296, false},
    {'C', "iBorderlessRollFormatIDs24", {9, -1}, -296, -296, -296, -296, true},
    {'C', "iManualFormatIDs24", {13, -1}, 296, 296, 296, 1400, false},
    {'C', "iBorderlessManualFormatIDs24", {13, -1}, -296, -296, -296, -296, true},
    {'D', "iRollFormatIDs44", {9, -1}, 296, 296, 296, 296, false},
    {'D', "iBorderlessRollFormatIDs44", {9, -1}, -296, -296, -296, -296, true},
    {'D', "iManualFormatIDs44", {13, -1}, 296, 296, 296, 1400, false},
    {'D', "iBorderlessManualFormatIDs44", {13, -1}, -296, -296, -296, -296, true},
    {'E', "iRollFormatIDs24Spectro", {9, -1}, 296, 296, 296, 296, false},
    {'E', "iBorderlessRollFormatIDs24", {9, -1}, -296, -296, -296, -296, true},
    {'E', "iManualFormatIDs24", {13, -1}, 296, 296, 296, 1400, false},
    {'E', "iBorderlessManualFormatIDs24", {13, -1}, -296, -296, -296, -296, true},
    {'F', "iRollFormatIDs44Spectro", {9, -1}, 296, 296, 296, 296, false},
    {'F', "iBorderlessRollFormatIDs44", {9, -1}, -296, -296, -296, -296, true},
    {'F', "iManualFormatIDs44", {13, -1}, 296, 296, 296, 1400, false},
    {'F', "iBorderlessManualFormatIDs44", {13, -1}, -296, -296, -296, -296, true},
    {'G', "iRollFormatIDsSolvent", {9, -1}, 508, 508, 508, 508, false},
    {'H', "iRollFormatIDs24Spectro", {9, -1}, 296, 296, 296, 296, false},
    {'H', "iManualFormatIDs24", {13, -1}, 296, 296, 296, 1400, false},
    {'I', "iRollFormatIDs64", {9, -1}, 296, 296, 296, 296, false},
    {'I', "iBorderlessRollFormatIDs64", {9, -1}, -494, -296, -296, -494, true},
    {'I', "iManualFormatIDs64", {13, -1}, 300, 300, 300, 1400, false},
    {'I', "iBorderlessManualFormatIDs64", {13, -1}, -300, -500, -500, -500, true},
    {'J', "iRollFormatIDs2880", {9, -1, -1, -1}, 296, 296, 296, 296, false},
    {'J', "iRollFormatIDs2880", {9, -1, -1, -1}, -346, -346, -296, -452, true},
    {'J', "iAutoSheetFormatIDs2880", {1, -1, -1, -1}, 296, 296, 296, 296, false},
    {'J', "iAutoSheetBorderlessFormatIDs2880", {1, -1, -1, -1}, -346, -346, -296, -452, true},
    {'J', "iAutoSheetFormatIDs2880", {19, -1, -1, -1}, 296, 296, 296, 296, false},
    {'J', "iAutoSheetBorderlessFormatIDs2880", {19, -1, -1, -1}, -346, -346, -296, -452, true},
    {'J', "iAutoSheetFormatIDs2880", {20, -1, -1, -1}, 296, 296, 296, 296, false},
    {'J', "iBorderlessRearManualFormatIDs2880", {20, -1, -1, -1}, -346, -346, -296, -452, true},
    {'K', "iRollFormatIDs2880", {9, -1, -1, -1}, 296, 296, 296, 296, false},
    {'K', "iRollFormatIDs2880", {9, -1, -1, -1}, -346, -346, -296, -452, true},
    {'K', "iAutoSheetFormatIDs2880", {1, -1, -1, -1}, 296, 296, 296, 296, false},
    {'K', "iAutoSheetFormatIDs2880", {1, -1, -1, -1}, -346, -346, -296, -452, true},
    {'K', "iFrontManualFormatIDs3800", {19, -1, -1, -1}, 296, 296, 296, 296, false},
    {'K', "iBorderlessFrontManualFormatIDs3800", {19, -1, -1, -1}, -346, -346, -296, -452, true},
    {'K', "158", {32, -1, -1, -1}, 296, 296, 296, 296, false},
    {'K', "158", {32, -1, -1, -1}, -346, -346, -296, -452, true},
    {'L', "iRollFormatIDs17", {9, -1, -1, -1}, 296, 296, 296, 296, false},
    {'L', "iBorderlessRollFormatIDsSp4900", {9, -1, -1, -1}, -296, -296, -296, -296, true},
    {'L', "iSheetFormatIDs17W", {1, 13, -1, -1}, 296, 296, 296, 1400, false},
    {'L', "iBorderlessSheetFormatIDs17", {1, 13, -1, -1}, -296, -296, 296, 296, true},
    {'L', "iSheetFormatIDs17W", {2, -1, -1, -1}, 296, 296, 296, 296, false},
    {'L', "iBorderlessSheetFormatIDs17", {2, -1, -1, -1}, -296, -296, 296, 296, true},
    {'M', "iRollFormatIDsSolvent", {9, -1}, 508, 508, 508, 508, false},
    {'M', "iRollFormatIDsSolvent", {10, -1}, 1500, 1500, 1500, 1500, false},
    {'N', "iRollFormatIDs24_50m", {9, -1}, 296, 296, 296, 296, false},
    {'N', "iBorderlessRollFormatIDs24", {9, -1}, -296, -296, -296, -296, true},
    {'N', "iManualFormatIDs24", {13, -1}, 296, 296, 296, 1400, false},
    {'N', "iBorderlessManualFormatIDs24", {13, -1}, -296, -296, -296, -296, true},
    {'N', "iManualFormatIDs24", {19, -1}, 296, 296, 296, 1400, false},
    {'O', "iRollFormatIDs36_50m", {9, -1}, 296, 296, 296, 296, false},
    {'O', "iBorderlessRollFormatIDs36", {9, -1}, -296, -296, -296, -296, true},
    {'O', "iManualFormatIDs36", {13, -1}, 296, 296, 296, 1400, false},
    {'O', "iBorderlessManualFormatIDs24", {13, -1}, -296, -296, -296, -296, true},
    {'O', "iManualFormatIDs36", {19, -1}, 296, 296, 296, 1400, false},
    {'P', "iRollFormatIDs44_50m", {9, -1}, 296, 296, 296, 296, false},
    {'P', "iBorderlessRollFormatIDs44", {9, -1}, -296, -296, -296, -296, true},
    {'P', "iManualFormatIDs44", {13, -1}, 296, 296, 296, 1400, false},
    {'P', "iBorderlessManualFormatIDs44", {13, -1}, -296, -296, -296, -296, true},
    {'P', "iManualFormatIDs44", {19, -1}, 296, 296, 296, 1400, false},
};
// Tray order counts as well: Variant renames the trays of set B by index, and the default papers
// are compared in this order. The table covers 78 models, which under five OEM IDs makes 390
// records to check.
const TextSet kSets[] = {
    {'A', {131, 132, 133, 137, 141, 164, 168, 180, 184}, {{"Roll", 9, 40, true, true}, {"Tray 1", 1, 158, false, true}, {"Manual Tray", 13, 158, false, true}}, 9},
    {'B', {135, 136, 183, 191, 192, 193}, {{"Tray 1", 1, 158, false, true}, {"Front manual tray", 19, 158, false, true}, {"Rear manual tray", 20, 256, false, true}}, 1},
    {'C', {138, 142, 162, 163, 165, 169, 181, 185, 194, 196, 198}, {{"Roll", 9, 22, true, true}, {"Single Sheet", 13, 152, false, true}}, 9},
    {'D', {139, 143, 160, 161, 166, 170, 182, 186, 195, 197, 199}, {{"Roll", 9, 18, true, true}, {"Single Sheet", 13, 151, false, true}}, 9},
    {'E', {144, 146, 187, 3200, 3201, 3202}, {{"Roll", 9, 22, true, true}, {"Single Sheet", 13, 152, false, true}}, 9},
    {'F', {145, 147, 188, 3203, 3204, 3205}, {{"Roll", 9, 18, true, true}, {"Single Sheet", 13, 151, false, true}}, 9},
    {'G', {148}, {{"Roll", 9, 51, true, true}}, 9},
    {'H', {149, 150}, {{"Roll", 9, 22, true, false}, {"Single Sheet", 13, 152, false, false}}, 9},
    {'I', {167, 189}, {{"Roll", 9, 51, true, true}, {"Single Sheet", 13, 151, false, true}}, 9},
    {'J', {190}, {{"Automatic", 1, 158, false, true}, {"Front manual tray", 19, 158, false, true}, {"Rear manual tray", 20, 158, false, true}, {"Roll", 9, 197, true, true}}, 1},
    {'K', {200}, {{"Automatic", 1, 158, false, true}, {"Front - Fine Art", 19, 158, false, true}, {"Front - Board", 32, 158, false, false}, {"Roll", 9, 197, true, true}}, 1},
    {'L', {3206, 3207, 3208}, {{"Roll", 9, 40, true, true}, {"Paper Cassette", 1, 158, false, true}, {"Paper Cassette Maximum", 2, 158, false, true}, {"Manual Feed", 13, 158, false, true}}, 9},
    {'M', {3209, 3210, 3212, 3213, 3216, 3217, 3229, 3230, 3231}, {{"Roll", 9, 51, true, false}, {"Roll with holding plate", 10, 51, true, false}}, 9},
    {'N', {3219, 3222, 3225}, {{"Roll", 9, 22, true, true}, {"Single Sheet", 13, 152, false, true}, {"Front manual tray", 19, 152, false, true}}, 9},
    {'O', {3220, 3223, 3226}, {{"Roll", 9, 21, true, true}, {"Single Sheet", 13, 152, false, true}, {"Front manual tray", 19, 152, false, true}}, 9},
    {'P', {3221, 3224, 3227, 3228}, {{"Roll", 9, 18, true, true}, {"Single Sheet", 13, 151, false, true}, {"Front manual tray", 19, 151, false, true}}, 9},
};
// clang-format on

const V& ListIDs(const std::string& name) {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for every caller.
    static const std::map<std::string, V> byName = [] {
        std::map<std::string, V> m;
        for (const TextList& l : kLists) m[l.name] = l.ids;
        // Lets an entry for one single size take the same path as the named lists; set K's "158"
        // entries expand to one paper each.
        m["158"] = {158};
        return m;
    }();
    // A misspelt list name throws here instead of passing for an empty list, which would only show
    // up later as a wrong number of papers.
    return byName.at(name);
}

// The SpectroProofer rolls measure from 2.96 mm over a width of their own, while their own
// list is walked.
bool MeasureException(const std::string& list, int id, int& left, int& right) {
    // Keyed by list and size together, so a size is only affected through the list named here. The
    // second pair holds the left and right measuring values: size 292 keeps 296 on the left but
    // gets 880 on the right.
    static const std::map<std::pair<std::string, int>, std::pair<int, int>> exceptions = {
        {{"iRollFormatIDs24Spectro", 292}, {296, 880}},   {{"iRollFormatIDs24Spectro", 293}, {296, 11040}},
        {{"iRollFormatIDs24Spectro", 296}, {296, 9480}},  {{"iRollFormatIDs24Spectro", 297}, {296, 1580}},
        {{"iRollFormatIDs44Spectro", 294}, {296, 5960}},  {{"iRollFormatIDs44Spectro", 295}, {296, 11040}},
    };
    const auto found = exceptions.find({list, id});
    // Leaves both references as they were, so the caller must have put the ordinary values in
    // beforehand.
    if (found == exceptions.end()) return false;
    left = found->second.first;
    right = found->second.second;
    return true;
}

// The lists a set's entries walk (entry 1 first) and its trays, under an OEM ID.
struct Expected {
    // Parallel to the entries of the set: element 0 belongs to its first entry in kEntries,
    // element 1 to its second.
    std::vector<std::string> lists;
    // A copy, so that changes for one OEM ID do not reach the shared table or the next case.
    std::vector<TextTray> trays;
};

// Starts from the plain set and then overwrites what the OEM ID changes. The model matters in one
// case only, set E under OEM ID 19. OEM IDs 0 and 7 match no case and so yield the plain set.
Expected Variant(const TextSet& set, int model, int oem) {
    Expected e;
    // Keeps table order, which gives the indexes used in the cases below their meaning.
    for (const TextEntry& entry : kEntries)
        if (entry.set == set.name) e.lists.push_back(entry.list);
    e.trays = set.trays;
    // Replaces lists from the first entry on. Too many names make at() throw, while too few would
    // leave the remaining entries with their plain lists, so a case has to name as many lists as
    // the set has entries.
    auto lists = [&](std::initializer_list<const char*> names) {
        std::size_t i = 0;
        for (const char* n : names) e.lists.at(i++) = n;
    };
    // Finds trays by value and not by position, and a value without a tray changes nothing. Trays
    // that are not named keep their paper, as the roll tray does in sets E, F and L.
    auto defaultPaper = [&](std::initializer_list<int> values, int paper) {
        for (TextTray& t : e.trays)
            for (int v : values)
                if (t.value == v) t.defaultPaper = paper;
    };
    // Sets without a case, such as A or M, are expected to be the same under all the OEM IDs
    // tried.
    switch (set.name) {
        case 'B':
            if (oem != 21) break;
            // Six names for the six entries of set B, alternating between a list with margins and
            // its borderless partner for each of the three trays.
            lists({"iSheetFormatIDs3800USA", "iBorderlessSheetFormatIDs3800USA", "iFrontFormatIDs3800USA",
                   "iBorderlessFrontFormatIDs3800USA", "iRearFormatIDs3800USA", "iBorderlessRearFormatIDs3800USA"});
            // Only the names change. The values 1, 19 and 20 stay, so the entries still point to
            // the same trays.
            e.trays[0].name = "Sheet Feeder";
            e.trays[1].name = "Front Manual Path";
            e.trays[2].name = "Rear Manual Path";
            defaultPaper({1, 19, 20}, 256);
            break;
        case 'E':
            if (oem == 21) {
                // The last two entries walk the same list, but they stay distinct because their
                // margins and borderless flags still come from kEntries.
                lists({"iRollFormatIDs24SpectroUSA", "iBorderlessRollFormatIDs24USA", "iManualFormatIDs24USA",
                       "iManualFormatIDs24USA"});
                defaultPaper({13}, 256);
            } else if (oem == 19 && model == 146) {
                // Index 2 is the entry for sheets with margins. The replacement adds size 298
                // after 155, so that entry yields 13 papers instead of 12; the other models of set
                // E keep 12.
                e.lists.at(2) = "iManualFormatIDs24ZidEzeve";
            }
            break;
        case 'F':
            if (oem != 21) break;
            // As in set E, one sheet list serves both the entry with margins and the borderless
            // one.
            lists({"iRollFormatIDs44SpectroUSA", "iBorderlessRollFormatIDs44USA", "iManualFormatIDs44USA",
                   "iManualFormatIDs44USA"});
            defaultPaper({13}, 256);
            break;
        case 'H':
            // Only the roll entry changes, from 17 sizes to 6, so the record has 18 papers instead
            // of 29. None of the six has a measuring width of its own, so their measuring values
            // equal their margins.
            if (oem == 12) e.lists.at(0) = "iRollFormatIDs24SpectroUSA";
            break;
        case 'L':
            if (oem != 21) break;
            // The sheet lists come in pairs because each pair of entries walks one list with
            // margins and then borderless.
            lists({"iRollFormatIDs17USA", "iBorderlessRollFormatIDsSp4900USA", "iSheetFormatIDs17WUSA",
                   "iSheetFormatIDs17WUSA", "iSheetFormatIDs17USA", "iSheetFormatIDs17USA"});
            // Names the three sheet trays; the roll tray keeps 40.
            defaultPaper({1, 2, 13}, 256);
            break;
        default:
            break;
    }
    return e;
}

// Keeps one database per OEM ID and reuses it for all models, so the main test constructs five
// instead of 390. This presumes that filling one record does not change what the same database
// puts into the next.
PrinterType Build(int model, int oem) {
    static std::map<int, std::unique_ptr<CVodraPrinter>> databases;
    // Indexing the map creates an empty pointer for a new OEM ID. It must be taken by reference,
    // so that the assignment below lands in the map and the next call finds the database.
    std::unique_ptr<CVodraPrinter>& db = databases[oem];
    if (!db) {
        CVodraPrinter::StartParameter start;
        // Set before construction, because the constructor is what receives it.
        start.oemID = oem;
        db = std::make_unique<CVodraPrinter>(start);
    }
    // A new record for each call, so the papers and trays found in it come from this model alone.
    PrinterType record;
    db->SetPaperEpsonK3(record, model);
    return record;
}

// Checks the lists by themselves, so a wrong size is reported once under the name of its list as
// well as in the sets that walk it.
TEST(K3PaperSetsInFull, EveryListHoldsItsPaperSizesInOrder) {
    const auto lists = K3PaperLists();
    // Must end the test on a mismatch, as the loop runs over the database's lists and uses the
    // same index in kLists.
    ASSERT_EQ(lists.size(), std::size(kLists));
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Compares the characters; an ordinary comparison of two C strings could compare their
        // addresses.
        EXPECT_STREQ(lists[i].name, kLists[i].name) << i;
        // Copied into a vector so that both sides have the same type. Length and order count, not
        // just the sizes contained.
        EXPECT_EQ(V(lists[i].ids.begin(), lists[i].ids.end()), kLists[i].ids) << kLists[i].name;
    }
}

// Builds the expected papers for each combination first and then goes through the record in step
// with them.
TEST(K3PaperSetsInFull, EveryModelOfEverySetGetsItsPapersAndTraysUnderEachOemID) {
    for (const TextSet& set : kSets) {
        for (const int model : set.models) {
            // 12, 19 and 21 are the IDs with a case in Variant; 0 and 7 check that other IDs get
            // the plain set.
            for (const int oem : {0, 7, 12, 19, 21}) {
                // Adds set, model and OEM ID to each failure inside the loop, without which the
                // 390 cases could not be told apart.
                SCOPED_TRACE(testing::Message() << "set " << set.name << ", model " << model << ", OEM " << oem);
                const Expected want = Variant(set, model, oem);
                const PrinterType r = Build(model, oem);

                // One flat run for all entries of the set. Set M, for instance, walks the same 17
                // sizes twice and expects 34 papers.
                std::vector<PaperMarginType> papers;
                // Counts the entries of this set only, unlike the loop, which goes through the
                // entries of all sets.
                std::size_t entryIndex = 0;
                for (const TextEntry& entry : kEntries) {
                    if (entry.set != set.name) continue;
                    // Must stay below the filter: advancing for entries of other sets would pick
                    // the wrong list or run past the end.
                    const std::string& list = want.lists.at(entryIndex++);
                    for (const int id : ListIDs(list)) {
                        PaperMarginType p;
                        p.id = id;
                        p.trays = entry.trays;
                        p.left = entry.left;
                        p.right = entry.right;
                        p.top = entry.top;
                        p.bottom = entry.bottom;
                        p.borderless = entry.borderless ? 1 : 0;
                        // The ordinary case, in which the measuring area begins at the margins. It
                        // has to be set before the exceptions are applied, since those write only
                        // for the sizes they know.
                        p.measureLeft = entry.left;
                        p.measureRight = entry.right;
                        // Changes the measuring values alone. For size 292 in the 24-inch roll
                        // list of set E the right margin stays 296 while the measuring value
                        // becomes 880. The return value is not needed, as no match leaves both
                        // values alone.
                        MeasureException(list, id, p.measureLeft, p.measureRight);
                        papers.push_back(p);
                    }
                }
                // Guards the indexing in the loop below. It ends the whole test, so the
                // combinations after the first wrong count are not reached.
                ASSERT_EQ(r.papers.size(), papers.size());
                std::size_t i = 0;
                for (const PaperMarginType& got : r.papers) {
                    const PaperMarginType& p = papers[i];
                    SCOPED_TRACE(testing::Message() << "paper " << i << ", ID " << p.id);
                    EXPECT_EQ(got.id, p.id);
                    EXPECT_EQ(got.trays, p.trays);
                    // Bundled into vectors so that a failure shows all four margins at once. The
                    // extra parentheses keep the commas in the braces from being read as
                    // separators of macro arguments.
                    EXPECT_EQ((V{got.left, got.right, got.top, got.bottom}), (V{p.left, p.right, p.top, p.bottom}));
                    EXPECT_EQ(got.borderless, p.borderless);
                    EXPECT_EQ(got.userDef, PaperMarginType::eUserDefNone);
                    EXPECT_EQ((V{got.measureLeft, got.measureRight}), (V{p.measureLeft, p.measureRight}));
                    ++i;
                }
                // These sets put their sizes into the ordinary paper list only.
                EXPECT_TRUE(r.ppdPapers.empty());

                // Guards the indexing of the expected trays in the same way as the paper count
                // does above.
                ASSERT_EQ(r.trays.size(), want.trays.size());
                V defaults;
                std::size_t t = 0;
                for (const PaperTrayType& got : r.trays) {
                    const TextTray& tray = want.trays[t++];
                    SCOPED_TRACE(tray.name);
                    EXPECT_EQ(got.name, tray.name);
                    EXPECT_EQ(got.value, tray.value);
                    EXPECT_EQ(got.roll, tray.roll ? 1 : 0);
                    EXPECT_EQ(got.borderless, tray.borderless ? 1 : 0);
                    // Collected in tray order, because the record keeps the default papers in a
                    // list of its own, where the position says which tray is meant.
                    defaults.push_back(tray.defaultPaper);
                }
                EXPECT_EQ(r.defaultPaperIDs, defaults);
                // Read from the set and not from the variant: no OEM ID is expected to change the
                // default tray.
                EXPECT_EQ(r.defaultTray, set.defaultTray);
            }
        }
    }
}

// Checks that a model outside all sets leaves the record as it was, with no papers, no trays and
// no new default tray.
TEST(K3PaperSetsInFull, TheSetsCoverTheirModelsOnly) {
    std::set<int> covered;
    for (const TextSet& set : kSets) covered.insert(set.models.begin(), set.models.end());
    // Chosen next to the covered numbers or in gaps between them: 130 and 201 lie just outside one
    // run, 3199 and 3232 just outside the other, and 134 or 3211 lie between covered models.
    for (int model : {104, 130, 134, 140, 151, 171, 201, 3199, 3211, 3214, 3215, 3218, 3232}) {
        SCOPED_TRACE(model);
        // Tests the choice of numbers itself. If one of them is later added to a set, the test
        // stops here with a plain reason instead of failing on the papers below.
        ASSERT_EQ(covered.count(model), 0u);
        PrinterType r;
        // No set uses 77 as its default tray; they use 1 or 9. Finding it unchanged therefore
        // shows that the call did not write the field, which a default value could not prove.
        r.defaultTray = 77;
        CVodraPrinter db(CVodraPrinter::StartParameter{});
        db.SetPaperEpsonK3(r, model);
        EXPECT_TRUE(r.papers.empty());
        EXPECT_TRUE(r.trays.empty());
        EXPECT_TRUE(r.defaultPaperIDs.empty());
        EXPECT_EQ(r.defaultTray, 77);
    }
}

}  // namespace
