// Every build step of the x900, x890, WT7900 and x700 contone media tables, per model: the media
// list in its order, each media's groups and ink, and what the completion pass derives from the
// modes (resolution rows, bits per colour, flag words). The expected values are each media
// table's build steps written out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/contone/media/media_tables.h"

namespace {

using K = MediaTableKind;
using V = std::vector<int>;

// What the completion pass gives a mode: source and printer resolution (no row when
// withRow is false), bits per colour, and the flag word the mode ends with.
struct ModeRow {
    // These four numbers go into the record's four parallel resolution lists, one value each,
    // whenever the mode occurs in a group.
    int srcX, srcY, prnX, prnY;
    int bits;
    // The complete word expected at the index of this mode, not just the bits that change.
    unsigned long flags;
    // When false, the mode still counts for bits per colour and for its flag word but adds nothing
    // to the resolution lists, and the four numbers above are not read.
    bool withRow = true;
};
using ModeRows = std::map<int, ModeRow>;

// One build step: the media it applies to and groups 0, 1, 2 and the ink it gives each.
struct Step {
    // All the media of one step must have identical groups, ink and derived values. A media that
    // differs in any of them needs a step of its own.
    V media;
    // Order and repeats count, because the groups are compared as sequences.
    V g0, g1, g2;
    // Contone records checked this way hold exactly one ink, so the expected list is this single
    // value.
    int ink;
};

// modes is borrowed and not owned, so the mode table has to outlive the check. The text in what
// appears only in failure messages.
struct TableCase {
    const char* what;
    K kind;
    int model;
    V mediaList;
    std::vector<Step> steps;
    const ModeRows* modes;
};

// Compares one built table with its hand-written steps. The groups and the ink are compared
// directly; the resolution rows, bits and flag words are worked out again from the groups through
// the mode table, so a step never has to spell them out.
void CheckTable(const TableCase& c) {
    SCOPED_TRACE(testing::Message() << c.what << ", model " << c.model);
    const auto table = CreateMediaTable(c.kind, "/plugins/", c.model, "");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->MediaList(), c.mediaList);
    // Records are keyed by media, so a count that differs from the list means a media was listed
    // twice, has no record, or has a record without being listed.
    EXPECT_EQ(table->Records().size(), c.mediaList.size());
    std::set<int> seen;
    for (const Step& step : c.steps) {
        for (const int media : step.media) {
            SCOPED_TRACE(testing::Message() << "media " << media);
            // Guards the expected data itself: a media in two steps would be compared with two
            // sets of values.
            EXPECT_TRUE(seen.insert(media).second) << "in two steps";
            const EPSONVALIDPRINTMODESSTRUCT* r = table->FindRecord(media);
            // A fatal failure leaves this function and skips the rest of this table, but the
            // caller's loop goes on with the next model.
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->groups[0], step.g0);
            EXPECT_EQ(r->groups[1], step.g1);
            EXPECT_EQ(r->groups[2], step.g2);
            // The steps describe three groups. Any higher group the record has must be empty, or
            // entries would go unnoticed.
            for (std::size_t g = 3; g < r->groups.size(); ++g) EXPECT_TRUE(r->groups[g].empty()) << g;
            EXPECT_EQ(r->inks, V{step.ink});
            // Declared outside the group loop because the resolution lists run on through groups
            // 0, 1 and 2. Bits per colour start afresh in each group. With groups {1, 4}, {1, 4,
            // 5} and {5} there are six resolution rows, but bits lists of 2, 3 and 1 values.
            V srcX, srcY, prnX, prnY;
            std::set<int> used;
            const V* groups[] = {&step.g0, &step.g1, &step.g2};
            for (std::size_t g = 0; g < 3; ++g) {
                V bits;
                for (const int m : *groups[g]) {
                    // at() throws for a mode the table does not describe, so a mistyped mode in a
                    // step fails the test instead of passing as a row of zeros.
                    const ModeRow& row = c.modes->at(m);
                    used.insert(m);
                    bits.push_back(row.bits);
                    // The bits are stored before this skip on purpose. For media 1 of the x900 RGB
                    // table, group 0 is 8, 7, 1, 2 and has four bits values but three resolution
                    // rows, the first of them belonging to mode 7. Positions in the two lists
                    // therefore differ after such a mode.
                    if (!row.withRow) continue;
                    srcX.push_back(row.srcX);
                    srcY.push_back(row.srcY);
                    prnX.push_back(row.prnX);
                    prnY.push_back(row.prnY);
                }
                EXPECT_EQ(r->bitsPerColor[g], bits) << "group " << g;
            }
            EXPECT_EQ(r->srcResX, srcX);
            EXPECT_EQ(r->srcResY, srcY);
            EXPECT_EQ(r->prnResX, prnX);
            EXPECT_EQ(r->prnResY, prnY);
            // Flag words are indexed by mode and not by position, so a mode used in several groups
            // still has one word. Words of modes the media does not use must be zero.
            for (int m = 0; m < static_cast<int>(r->flags.size()); ++m)
                EXPECT_EQ(r->flags[static_cast<std::size_t>(m)].to_ulong(), used.count(m) ? c.modes->at(m).flags : 0u)
                    << "flag word " << m;
            EXPECT_TRUE(r->halftone.empty());
        }
    }
    // With the duplicate check above, this shows that the steps cover each listed media once and
    // name no media outside the list.
    EXPECT_EQ(seen, std::set<int>(c.mediaList.begin(), c.mediaList.end()));
}

// MW is bit 1, SP bit 2.
constexpr unsigned long kMw = 2, kMwSp = 6;

// The flag words agree with what SetMwType gives model 144: modes 3, 7 and 8 have MW alone. The
// resolutions are this family's own and differ from the base rows; mode 0 prints 720 x 360 here
// and 360 x 360 there.
const ModeRows kX900Modes = {
    {0, {360, 360, 720, 360, 2, kMwSp}},   {1, {720, 720, 720, 720, 2, kMwSp}},
    {2, {720, 720, 720, 720, 2, kMwSp}},   {3, {720, 720, 720, 1440, 2, kMw}},
    {4, {720, 720, 720, 1440, 2, kMwSp}},  {5, {1440, 1440, 1440, 1440, 1, kMwSp}},
    {6, {720, 720, 2880, 1440, 1, kMwSp}}, {7, {360, 360, 360, 720, 2, kMw}},
    {8, {0, 0, 0, 0, 2, kMw, false}},
};

// The WT7900 steps use modes 1, 4 and 5, so those are the rows the comparison reads.
const ModeRows kWt7900Modes = {
    {0, {360, 360, 720, 360, 2, kMwSp}},   {1, {720, 720, 720, 720, 2, kMwSp}},
    {2, {720, 720, 720, 720, 2, kMwSp}},   {3, {720, 720, 720, 1440, 2, kMwSp}},
    {4, {720, 720, 720, 1440, 2, kMwSp}},  {5, {1440, 1440, 1440, 1440, 1, kMwSp}},
    {6, {720, 720, 2880, 1440, 1, kMwSp}},
};

// Every flag word is 0, so the x700 check expects all the words of each record to be empty. Mode 0
// goes from 360 x 360 to 360 x 720.
const ModeRows kX700Modes = {
    {0, {360, 360, 360, 720, 2, 0}},  {1, {720, 720, 720, 720, 2, 0}}, {2, {720, 720, 720, 720, 2, 0}},
    {3, {720, 720, 720, 1440, 2, 0}}, {4, {720, 720, 720, 1440, 2, 0}},
};

// ---- x900 and x890 ----

const V kX900Cmyk = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 504, 373, 349,
                     374, 506, 509, 510, 505, 314, 368, 276, 369, 290, 370, 350, 371,
                     262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 334, 310, 311};
// Compared with the CMYK list, the five media 504, 505, 506, 509 and 510 are gone and 318, 1, 332
// and 305 follow at the end, which takes 39 media to 38.
const V kX900Rgb = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369, 290, 370,
                    350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 334, 310, 311, 318, 1, 332, 305};
// Holds the same media as the x900 RGB list, but 318 stands after 279 and not after 311. The media
// list is compared in order, so the two cannot share one constant.
const V kX890Rgb = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369, 290, 370,
                    350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 318, 334, 310, 311, 1, 332, 305};

// Takes the list by value, so the shared constants stay unchanged, and keeps the order of what
// remains. An id that is not in the list has no effect. Dropping 506, 509 and 510 leaves 36 of the
// 39 CMYK media.
V Without(V list, const std::set<int>& drop) {
    std::erase_if(list, [&](int id) { return drop.count(id) > 0; });
    return list;
}

// Matters only for the CMYK proofing step; with rgb set, both variants give the same steps.
enum class Variant { kX900, kX890 };

// The steps of the x900 and x890 classes; inkA goes with photo and proofing media, inkB with
// the matte, fine-art, canvas, synthetic and plain ones.
std::vector<Step> X900Steps(Variant variant, bool rgb, bool model4900, int inkA, int inkB) {
    // The order of the steps is free, because CheckTable looks up each media by its number. What
    // must hold is that every media of the matching list appears in exactly one step.
    std::vector<Step> s;
    s.push_back({{281, 275, 284}, {3, 4, 6}, {3, 4, 6}, {}, inkA});
    // 504 belongs to the CMYK lists alone. Adding it for RGB would ask for a record that table
    // does not have.
    s.push_back({rgb ? V{307, 308, 360, 377, 363, 364, 351} : V{307, 308, 360, 377, 363, 364, 351, 504},
                 {1, 2, 3, 4, 6},
                 {1, 2, 3, 4, 6},
                 {},
                 inkA});
    // The x890 CMYK table has 505 but not 506, 509 and 510, the same three that the test below
    // takes out of its media list.
    const V proof = rgb                       ? V{373, 349, 374}
                    : variant == Variant::kX900 ? V{373, 349, 374, 506, 509, 510, 505}
                                                : V{373, 349, 374, 505};
    // Mode 5 is offered in groups 1 and 2 but not in group 0. The bits therefore come out as 2, 2,
    // 2, 1 for group 0, then 2, 2, 2, 1, 1, then a single 1.
    s.push_back({proof, {1, 2, 4, 6}, {1, 2, 4, 5, 6}, {5}, inkA});
    s.push_back({{310, 311}, {0, 1, 2}, {1, 2}, {}, inkB});
    if (rgb) {
        // Group 0 starts with 8 and 7, ahead of the lower modes, and is compared in just that
        // order. Media 305 has the same groups without mode 8, so it needs its own step.
        s.push_back({{1, 332}, {8, 7, 1, 2}, {1, 2}, {}, inkB});
        s.push_back({{305}, {7, 1, 2}, {1, 2}, {}, inkB});
    }
    // The 4900 models lack 262 and 372 here, and 312 and 367 in the two conditional steps further
    // down. These four ids must match the set not4900, or the final comparison in CheckTable
    // fails.
    if (!model4900) {
        s.push_back({{262}, {1, 2, 3, 4}, {1, 2, 3, 4}, {}, inkB});
        // Same groups as 262 but the other ink, which is why the two are separate steps.
        s.push_back({{372}, {1, 2, 3, 4}, {1, 2, 3, 4}, {}, inkA});
    }
    s.push_back({{314, 276, 290, 350}, {3, 4, 6}, {3, 4, 6}, {}, inkB});
    s.push_back({{368, 369, 370, 371}, {3, 4}, {3, 4}, {}, inkA});
    // 318 is the one media of this step that only the RGB tables have.
    s.push_back({rgb ? V{330, 279, 318} : V{330, 279}, {0, 1, 2, 3, 4}, {1, 2, 3, 4}, {}, inkB});
    s.push_back({{334}, {0, 1, 2, 4}, {1, 2, 4}, {}, inkB});
    s.push_back({model4900 ? V{274} : V{274, 312}, {1, 2, 3, 4, 6}, {1, 2, 3, 4, 6}, {}, inkB});
    s.push_back({model4900 ? V{366} : V{366, 367}, {3, 4}, {3, 4}, {}, inkA});
    // Group 0 has mode 0 where group 1 has mode 1, and the other modes are the same. The first
    // resolution row is therefore 360 x 360 in, and the first row of group 1 is 720 x 720.
    s.push_back({{306}, {0, 2, 3, 4, 6}, {1, 2, 3, 4, 6}, {}, inkB});
    s.push_back({{365}, {3, 4}, {3, 4}, {}, inkA});
    return s;
}

TEST(MediaTableSteps, X900AndX890TablesOfEveryModel) {
    // The media that X900Steps leaves out when model4900 is true, kept as a set so that one
    // constant serves both the CMYK and the RGB list.
    const std::set<int> not4900 = {262, 372, 312, 367};
    const V x890Cmyk = Without(kX900Cmyk, {506, 509, 510});
    // Each case fixes three independent choices: CMYK or RGB media, the 4900 subset or the full
    // list, and the ink pair, 242 with 243 or 58 with 59. Models 3200, 3202, 3203 and 3205 occur
    // under both kinds. Their RGB lists differ in order and their CMYK lists in content, so the
    // kind must be passed on and cannot be derived from the model.
    const TableCase cases[] = {
        {"x900 CMYK", K::kSPx900CT, 144, kX900Cmyk, X900Steps(Variant::kX900, false, false, 242, 243), &kX900Modes},
        {"x900 CMYK", K::kSPx900CT, 145, kX900Cmyk, X900Steps(Variant::kX900, false, false, 242, 243), &kX900Modes},
        {"x900 RGB", K::kSPx900CT, 187, kX900Rgb, X900Steps(Variant::kX900, true, false, 242, 243), &kX900Modes},
        {"x900 RGB", K::kSPx900CT, 188, kX900Rgb, X900Steps(Variant::kX900, true, false, 242, 243), &kX900Modes},
        {"x900 CMYK, K3 inks", K::kSPx900CT, 3200, kX900Cmyk, X900Steps(Variant::kX900, false, false, 58, 59),
         &kX900Modes},
        {"x900 CMYK, K3 inks", K::kSPx900CT, 3203, kX900Cmyk, X900Steps(Variant::kX900, false, false, 58, 59),
         &kX900Modes},
        {"x900 RGB, K3 inks", K::kSPx900CT, 3202, kX900Rgb, X900Steps(Variant::kX900, true, false, 58, 59),
         &kX900Modes},
        {"x900 RGB, K3 inks", K::kSPx900CT, 3205, kX900Rgb, X900Steps(Variant::kX900, true, false, 58, 59),
         &kX900Modes},
        {"4900 CMYK", K::kSPx900CT, 3206, Without(kX900Cmyk, not4900),
         X900Steps(Variant::kX900, false, true, 242, 243), &kX900Modes},
        {"4900 RGB", K::kSPx900CT, 3208, Without(kX900Rgb, not4900), X900Steps(Variant::kX900, true, true, 242, 243),
         &kX900Modes},
        {"x890 CMYK", K::kSPx890CT, 3200, x890Cmyk, X900Steps(Variant::kX890, false, false, 58, 59), &kX900Modes},
        {"x890 CMYK", K::kSPx890CT, 3203, x890Cmyk, X900Steps(Variant::kX890, false, false, 58, 59), &kX900Modes},
        {"x890 RGB", K::kSPx890CT, 3202, kX890Rgb, X900Steps(Variant::kX890, true, false, 58, 59), &kX900Modes},
        {"x890 RGB", K::kSPx890CT, 3205, kX890Rgb, X900Steps(Variant::kX890, true, false, 58, 59), &kX900Modes},
    };
    for (const TableCase& c : cases) CheckTable(c);
}

// ---- WT7900 and x700 ----

TEST(MediaTableSteps, Wt7900AndX700TablesOfEveryModel) {
    // The two films, 511 and -511, have no mode 1, and the paper step for 307 and 281 has neither
    // mode 5 nor a group 2. All six media share ink 244.
    const std::vector<Step> wt7900 = {
        {{511, -511}, {4}, {4, 5}, {5}, 244},
        {{307, 281}, {1, 4}, {1, 4}, {}, 244},
        {{373, 374}, {1, 4}, {1, 4, 5}, {5}, 244},
    };
    // Shared by the CMYK and RGB steps, which agree on these ten media in groups and ink.
    const V glossy = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351};
    const std::vector<Step> x700Cmyk = {
        {glossy, {3, 4}, {3, 4}, {}, 33},
        {{330, 279}, {1, 2, 4}, {1, 2, 4}, {}, 65},
        {{318, 306, 274, 310, 311, 312, 288}, {1, 3, 4}, {1, 3, 4}, {}, 65},
        {{1}, {0, 1, 2, 3}, {1, 2, 3}, {}, 65},
    };
    // Against the CMYK steps, 288 is gone and 334, 332 and 305 are added. Media 305 has no modes 0
    // and 1, so it cannot join the step of 1 and 332.
    const std::vector<Step> x700Rgb = {
        {glossy, {3, 4}, {3, 4}, {}, 33},
        {{330, 334, 279}, {1, 2, 4}, {1, 2, 4}, {}, 65},
        {{318, 306, 274, 310, 311, 312}, {1, 3, 4}, {1, 3, 4}, {}, 65},
        {{1, 332}, {0, 1, 2, 3}, {1, 2, 3}, {}, 65},
        {{305}, {2, 3}, {2, 3}, {}, 65},
    };
    // Twenty media here and twenty-two in the RGB list, matching the media named in the steps
    // above. 279 comes before 330 in both lists although the steps name them the other way round;
    // only the list order is checked.
    const V x700CmykList = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351,
                            279, 330, 318, 306, 274, 1,   310, 311, 312, 288};
    const V x700RgbList = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351, 279,
                           330, 334, 318, 306, 274, 1,   332, 310, 311, 312, 305};
    const TableCase cases[] = {
        {"WT7900", K::kSPWT7900, 149, {511, -511, 307, 281, 373, 374}, wt7900, &kWt7900Modes},
        {"x700 CT", K::kSPx700CT, 194, x700CmykList, x700Cmyk, &kX700Modes},
        {"x700 CT", K::kSPx700CT, 195, x700CmykList, x700Cmyk, &kX700Modes},
        {"x700 RGB", K::kSPx700CT, 196, x700RgbList, x700Rgb, &kX700Modes},
        {"x700 RGB", K::kSPx700CT, 197, x700RgbList, x700Rgb, &kX700Modes},
    };
    for (const TableCase& c : cases) CheckTable(c);
}

// ---- the plug-in halftone models ----

// A group step of a halftone table: its media, the groups that get entries (all the same
// entries), the ink and how often, and the light-in-solid maximum and default (minimum 0).
struct HtStep {
    // One step again covers media with identical records, but here every filled group holds the
    // same entries, so the entries are written once and the group numbers beside them.
    V media;
    V groups;  // the groups that get the entries
    V entries;
    // The ink list repeats one value, so a count is enough: ink 242 with count 8 means eight times
    // 242.
    int ink, inkCount;
    // Steps that leave these out expect four zeros, as the x700 and 3880 halftone cases do.
    std::array<int, 4> lisMax{}, lisDefault{};
};

// There is no mode table here, because these records carry no resolution rows, bits per colour or
// flag bits that could be derived.
struct HtCase {
    const char* what;
    K kind;
    int model;
    V mediaList;
    std::vector<HtStep> steps;
};

// Counterpart of CheckTable for the halftone models. It checks as much for what must be absent as
// for what is present, since an entry in a derived list would mean that the contone completion had
// run on this table.
void CheckHalftoneTable(const HtCase& c) {
    SCOPED_TRACE(testing::Message() << c.what << ", model " << c.model);
    const auto table = CreateMediaTable(c.kind, "/plugins/", c.model, "");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->MediaList(), c.mediaList);
    EXPECT_EQ(table->Records().size(), c.mediaList.size());
    std::set<int> seen;
    for (const HtStep& step : c.steps) {
        for (const int media : step.media) {
            SCOPED_TRACE(testing::Message() << "media " << media);
            EXPECT_TRUE(seen.insert(media).second) << "in two steps";
            const EPSONVALIDPRINTMODESSTRUCT* r = table->FindRecord(media);
            ASSERT_NE(r, nullptr);
            for (int g = 0; g < static_cast<int>(r->groups.size()); ++g) {
                // The loop visits every group of the record, so a group the step does not name is
                // required to be empty instead of being passed over.
                const bool filled = std::find(step.groups.begin(), step.groups.end(), g) != step.groups.end();
                EXPECT_EQ(r->groups[static_cast<std::size_t>(g)], filled ? step.entries : V{}) << "group " << g;
                EXPECT_TRUE(r->bitsPerColor[static_cast<std::size_t>(g)].empty()) << g;
                EXPECT_EQ(r->flags[static_cast<std::size_t>(g)].to_ulong(), 0u) << g;
            }
            // The parentheses matter: V(8, 242) is eight copies of 242, while V{8, 242} would be a
            // list of two numbers.
            EXPECT_EQ(r->inks, V(static_cast<std::size_t>(step.inkCount), step.ink));
            EXPECT_EQ(r->lightInSolidMax, step.lisMax);
            EXPECT_EQ(r->lightInSolidDefault, step.lisDefault);
            // The minimum is zero for every halftone table, so it is fixed here and not part of a
            // step.
            EXPECT_EQ(r->lightInSolidMin, (std::array<int, 4>{}));
            EXPECT_TRUE(r->srcResX.empty() && r->srcResY.empty() && r->prnResX.empty() && r->prnResY.empty());
            EXPECT_TRUE(r->halftone.empty());
        }
    }
    EXPECT_EQ(seen, std::set<int>(c.mediaList.begin(), c.mediaList.end()));
}

TEST(MediaTableSteps, HalftoneModelTablesOfEveryModel) {
    // The four positions match the order of the record's light-in-solid arrays. Photo and matte
    // share the same maximum, but the matte defaults are half the photo ones: 70, 40, 0, 30
    // becomes 35, 20, 0, 15. Each default stays within its maximum.
    const std::array<int, 4> photoMax = {70, 70, 0, 70}, photoDefault = {70, 40, 0, 30};
    const std::array<int, 4> matteMax = {70, 70, 0, 70}, matteDefault = {35, 20, 0, 15};
    const std::array<int, 4> wtMax = {70, 70, 0, 0}, wtDefault = {50, 30, 0, 0};
    const V list4900 = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314,
                        368, 276, 369, 290, 370, 350, 371, 306, 365, 274, 366, 330, 310};
    // The 19 media here and the 8 in the matte list add up to the 27 of list4900. The two lists
    // must not overlap, as each goes into a step with its own ink and defaults.
    const V photo4900 = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 368, 369, 370, 371, 365, 366};
    const V matte4900 = {314, 276, 290, 350, 306, 274, 330, 310};
    const V listX900 = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373, 349, 374, 314, 368, 276, 369,
                        290, 370, 350, 371, 262, 372, 306, 365, 274, 366, 312, 367, 330, 279, 310, 311};
    // With the 12 matte media this makes the 33 of listX900. Media 372 is in this list while 262
    // is in the matte one, so moving an id between the lists changes its expected ink and
    // defaults.
    const V photoX900 = {281, 275, 284, 307, 308, 360, 377, 363, 364, 351, 373,
                         349, 374, 368, 369, 370, 371, 372, 365, 366, 367};
    const V matteX900 = {314, 276, 290, 350, 262, 306, 274, 312, 330, 279, 310, 311};
    // Builds the steps for one ink pair, so that the x900 and x890 models differ only in the two
    // numbers passed in. The captures by reference are read during the call, and the result holds
    // its own copies.
    auto x900 = [&](int photoInk, int matteInk) {
        return std::vector<HtStep>{{photoX900, {0, 1, 2, 3, 4}, {0, 1}, photoInk, 8, photoMax, photoDefault},
                                   {matteX900, {0, 1, 2, 3, 4}, {0, 1}, matteInk, 8, matteMax, matteDefault}};
    };
    const V x700Glossy = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351};
    const V x700Matte = {279, 330, 318, 306, 274, 1, 310, 311, 312, 288};
    const V listX700 = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351,
                        279, 330, 318, 306, 274, 1,   310, 311, 312, 288};
    // Glossy media repeat the pair 0, 1 within each of three groups and have ten inks; matte media
    // have the pair once in each of seven groups and twelve inks. The light-in-solid values are
    // left at zero.
    const std::vector<HtStep> x700 = {{x700Glossy, {0, 1, 2}, {0, 1, 0, 1}, 33, 10},
                                      {x700Matte, {0, 1, 2, 3, 4, 5, 6}, {0, 1}, 65, 12}};
    // The 3880 case has the single entry 1 in seven groups, where the others have 0 and 1. On the
    // WT7900 the two films fill groups 1 and 2, and 307 and 281 fill groups 0 and 1, so a filled
    // group 0 cannot be taken for granted.
    const HtCase cases[] = {
        {"4900 HT",
         K::kSP4900HT,
         3207,
         list4900,
         {{photo4900, {0, 1, 2, 3, 4}, {0, 1}, 242, 8, photoMax, photoDefault},
          {matte4900, {0, 1, 2, 3, 4}, {0, 1}, 243, 8, matteMax, matteDefault}}},
        {"x900 HT", K::kSPx900HT, 146, listX900, x900(242, 243)},
        {"x900 HT", K::kSPx900HT, 147, listX900, x900(242, 243)},
        {"x890 HT", K::kSPx900HT, 3201, listX900, x900(58, 59)},
        {"x890 HT", K::kSPx900HT, 3204, listX900, x900(58, 59)},
        {"3880 HT",
         K::kSP3880HT,
         191,
         {284, 281, 325, 275, 329, 373, 352, 357, 314, 350, 276, 328, 306, 274, 327, 318},
         {{{284, 281, 325, 275, 329, 373, 352, 357}, {0, 1, 2, 3, 4, 5, 6}, {1}, 58, 7},
          {{314, 350, 276, 328, 306, 274, 327, 318}, {0, 1, 2, 3, 4, 5, 6}, {1}, 59, 7}}},
        {"WT7900 HT",
         K::kSPWT7900HT,
         150,
         {511, -511, 307, 281, 373, 374},
         {{{511, -511}, {1, 2}, {0, 1}, 244, 1, wtMax, wtDefault},
          {{307, 281}, {0, 1}, {0, 1}, 244, 1, wtMax, wtDefault},
          {{373, 374}, {0, 1, 2}, {0, 1}, 244, 1, wtMax, wtDefault}}},
        {"x700 HT", K::kSPx700HT, 198, listX700, x700},
        {"x700 HT", K::kSPx700HT, 199, listX700, x700},
        {"SC-T3000 HT", K::kSPx700HT, 3219, listX700, x700},
        {"SC-T5000 HT", K::kSPx700HT, 3220, listX700, x700},
        {"SC-T7000 HT", K::kSPx700HT, 3221, listX700, x700},
    };
    for (const HtCase& c : cases) CheckHalftoneTable(c);
}

// ---- the Stylus Photo and 3800/3880 tables ----

// The base meaning of modes 0 to 8: source and printer resolution.
const std::map<int, std::array<int, 4>> kBaseRows = {
    {0, {360, 360, 360, 360}}, {1, {360, 360, 360, 720}},  {2, {360, 360, 720, 360}},
    {3, {360, 360, 720, 360}}, {4, {720, 720, 720, 720}},  {5, {720, 720, 720, 720}},
    {6, {720, 720, 1440, 720}}, {7, {720, 720, 1440, 720}}, {8, {720, 720, 2880, 1440}},
};

// A row of a resolved table: its media, groups 0 and 1, the ink list, the bits per colour in
// entry order and the halftone list.
struct EntryRow {
    // As with the steps, media are grouped when their whole record is the same.
    V media;
    V g0, g1;
    // bits runs through group 0 and then group 1, so it has one value per entry of both. inks and
    // halftone are compared as whole lists. The defaults let a row leave out bits, which WithBits
    // fills in later.
    V inks, bits = {}, halftone = {};
};

// Checks tables whose entries all lie in groups 0 and 1 and whose resolution rows follow the base
// meaning of the modes. Unlike CheckTable, it takes bits, inks and halftone from each row, because
// here they can vary per entry. Flag words are not compared.
void CheckEntryTable(const char* what, K kind, int model, const V& mediaList, const std::vector<EntryRow>& rows) {
    SCOPED_TRACE(testing::Message() << what << ", model " << model);
    const auto table = CreateMediaTable(kind, "/plugins/", model, "");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->MediaList(), mediaList);
    EXPECT_EQ(table->Records().size(), mediaList.size());
    std::set<int> seen;
    for (const EntryRow& row : rows) {
        for (const int media : row.media) {
            SCOPED_TRACE(testing::Message() << "media " << media);
            EXPECT_TRUE(seen.insert(media).second) << "in two rows";
            const EPSONVALIDPRINTMODESSTRUCT* r = table->FindRecord(media);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->groups[0], row.g0);
            EXPECT_EQ(r->groups[1], row.g1);
            for (std::size_t g = 2; g < r->groups.size(); ++g) EXPECT_TRUE(r->groups[g].empty()) << g;
            EXPECT_EQ(r->inks, row.inks);
            // Fatal because the two lines below cut the list at the size of group 0. With fewer
            // bits than entries, the iterators would run past the end.
            ASSERT_EQ(row.bits.size(), row.g0.size() + row.g1.size());
            // For group 0 {2, 4}, group 1 {4} and bits {2, 2, 2}, the first two values belong to
            // group 0 and the last one to group 1.
            EXPECT_EQ(r->bitsPerColor[0], V(row.bits.begin(), row.bits.begin() + static_cast<long>(row.g0.size())));
            EXPECT_EQ(r->bitsPerColor[1], V(row.bits.begin() + static_cast<long>(row.g0.size()), row.bits.end()));
            EXPECT_EQ(r->halftone, row.halftone);
            V srcX, srcY, prnX, prnY;
            // Group 0 comes before group 1 in the record's lists, so swapping these two would put
            // the rows in the wrong order for any media that uses both groups.
            for (const V* g : {&row.g0, &row.g1})
                for (const int m : *g) {
                    const auto& res = kBaseRows.at(m);
                    srcX.push_back(res[0]);
                    srcY.push_back(res[1]);
                    prnX.push_back(res[2]);
                    prnY.push_back(res[3]);
                }
            EXPECT_EQ(r->srcResX, srcX);
            EXPECT_EQ(r->srcResY, srcY);
            EXPECT_EQ(r->prnResX, prnX);
            EXPECT_EQ(r->prnResY, prnY);
        }
    }
    EXPECT_EQ(seen, std::set<int>(mediaList.begin(), mediaList.end()));
}

TEST(MediaTableSteps, StylusPhotoAnd3800And3880Tables) {
    const V photoList = {272, 359, 275, 284, 352, 274, 271, 260, 303, 314, 350, 276, 1};
    // The ink list does not run parallel to the entries here: Plain Paper, media 1, has three
    // entries but the two inks 58 and 59, and other media have up to three entries and one ink.
    const std::vector<EntryRow> photo = {
        {{272, 359, 275, 284}, {}, {2, 3, 4}, {58}, {2, 2, 2}, {}},
        {{352}, {}, {4}, {58}, {2}, {}},
        {{274, 271, 303, 314, 350, 276}, {}, {3, 4}, {59}, {2, 2}, {}},
        {{260}, {}, {2}, {59}, {2}, {}},
        {{1}, {0, 1}, {1}, {58, 59}, {2, 2, 2}, {}},
    };
    CheckEntryTable("R2880", K::kPH2880CT, 190, photoList, photo);
    // Model 200 is built under two kinds, and both must give the same table as model 190.
    CheckEntryTable("R3000 job", K::kPH2880CT, 200, photoList, photo);
    CheckEntryTable("R3000 export", K::kPHR3000CT, 200, photoList, photo);

    const V list3800 = {358, 331, 284, 281, 275, 325, 329, 352, 357, 1, 318, 330, 314, 350, 274, 306, 276, 327, 328};
    // Inks, bits and halftone have one value per entry in this table. Modes 0 and 8 are both 1
    // bit, but only mode 0 has halftone 3, as in the row {0, 2} with bits 1, 2 and halftone 3, 1.
    // Media 352 has mode 8 alone and so has lists of length one.
    const std::vector<EntryRow> pro3800 = {
        {{331, 284, 281, 275, 325, 329, 314, 350, 276, 328}, {}, {6, 8}, {55, 55}, {2, 1}, {1, 1}},
        {{274, 306, 327}, {}, {4, 6}, {55, 55}, {2, 2}, {1, 1}},
        {{318, 330, 357}, {2}, {4}, {55, 55}, {2, 2}, {1, 1}},
        {{358, 1}, {0, 2}, {}, {55, 55}, {1, 2}, {3, 1}},
        {{352}, {}, {8}, {55}, {1}, {1}},
    };
    // Models 136 and 183 share the records, although the lookups treat them differently: the base
    // rules read by position for 136 and by mode for 183.
    for (const int model : {136, 183}) CheckEntryTable("3800", K::kSP3800CT, model, list3800, pro3800);

    const V list3880 = {284, 281, 325, 513, 275, 329, 373, 512, 352,
                        357, 314, 350, 276, 328, 306, 274, 327, 318};
    // Inks are repeated per entry: 318 has modes 2, 4 and 4 and so lists 59 three times. Its
    // neighbour 357 has the same groups but ink 58, hence the separate rows.
    const std::vector<EntryRow> ct3880 = {
        {{284, 281, 325, 513, 275, 329, 373, 512}, {}, {6, 8}, {58, 58}, {2, 1}, {1, 1}},
        {{314, 350, 276, 328}, {}, {6, 8}, {59, 59}, {2, 1}, {1, 1}},
        {{274, 306, 327}, {}, {4, 6}, {59, 59}, {2, 2}, {1, 1}},
        {{352}, {}, {8}, {58}, {1}, {1}},
        {{318}, {2, 4}, {4}, {59, 59, 59}, {2, 2, 2}, {1, 1, 1}},
        {{357}, {2, 4}, {4}, {58, 58, 58}, {2, 2, 2}, {1, 1, 1}},
    };
    for (const int model : {192, 193}) CheckEntryTable("3880 CT rows", K::kSP3880CT, model, list3880, ct3880);
    const V listRgb = {284, 281, 325, 275, 329, 373, 352, 358, 357, 314, 350, 276, 328, 306, 274, 327, 318, 382, 1};
    // This table drops 512 and 513 and adds 358, 382 and 1. The two plain papers, 1 and 358, bring
    // in mode 0 with 1 bit and halftone 3, which no row of the CT table has.
    const std::vector<EntryRow> rgb3880 = {
        {{284, 281, 325, 275, 329, 373}, {}, {6, 8}, {58, 58}, {2, 1}, {1, 1}},
        {{314, 350, 276, 328}, {}, {6, 8}, {59, 59}, {2, 1}, {1, 1}},
        {{274, 306, 327}, {}, {4, 6}, {59, 59}, {2, 2}, {1, 1}},
        {{352}, {}, {8}, {58}, {1}, {1}},
        {{318, 382}, {2, 4}, {4}, {59, 59, 59}, {2, 2, 2}, {1, 1, 1}},
        {{357}, {2, 4}, {4}, {58, 58, 58}, {2, 2, 2}, {1, 1, 1}},
        {{1}, {0, 2}, {}, {59, 59}, {1, 2}, {3, 1}},
        {{358}, {0, 2}, {}, {58, 58}, {1, 2}, {3, 1}},
    };
    // Model 193 also appears in the loop above under the other kind, so the kind alone decides
    // which of the two tables it gets.
    CheckEntryTable("3880 RGB rows", K::kSP3880RGB, 193, listRgb, rgb3880);
}

// The x880, x450 and 11880 tables: groups and inks per step; the bits per colour follow from
// each class's rule for the mode.
std::vector<EntryRow> WithBits(std::vector<EntryRow> rows, int (*bits)(int mode)) {
    // Works on its own copy of the rows and hands it back. The bits are added for group 0 and then
    // group 1, the order in which CheckEntryTable splits them again. The rule is a plain function
    // pointer, so only a lambda without captures can be passed.
    for (EntryRow& row : rows) {
        row.bits.clear();
        for (const V* g : {&row.g0, &row.g1})
            for (const int m : *g) row.bits.push_back(bits(m));
    }
    return rows;
}

TEST(MediaTableSteps, X880X450And11880Tables) {
    // Two inks per media for the matte and plain steps, however many entries the groups hold; the
    // other steps list 58 alone.
    const V inks = {58, 59};
    const V list4880 = {360, 307, 308, 363, 364, 281, 275, 284, 351, 377, 373, 349, 374,
                        314, 276, 290, 350, 330, 318, 306, 274, 1,   332, 305, 334};
    // On the 4880 modes 0 and 8 are 1 bit. Media 1, with 0, 2, 4 in group 0, therefore gets bits
    // 1, 2, 2, and 305, with 0 in group 0 and 4 in group 1, gets 1 and 2.
    const auto pro4880 = WithBits({{{360, 307, 308, 363, 364, 351, 373, 349, 374, 377}, {}, {4, 6, 8}, {58}},
                                   {{281, 275, 284}, {}, {6, 8}, {58}},
                                   {{314, 350}, {}, {6, 8}, inks},
                                   {{290}, {}, {6, 7, 8}, inks},
                                   {{276}, {}, {4, 6, 7}, inks},
                                   {{330, 318}, {2}, {4, 6, 7}, inks},
                                   {{306, 274}, {}, {4, 6, 8}, inks},
                                   {{1, 332}, {0, 2, 4}, {}, inks},
                                   {{305}, {0}, {4}, inks},
                                   {{334}, {2}, {4, 6}, inks}},
                                  [](int m) { return m == 0 || m == 8 ? 1 : 2; });
    for (const int model : {164, 184, 141}) CheckEntryTable("4880", K::kSP4880CT, model, list4880, pro4880);

    const V list7880 = {360, 307, 308, 363, 364, 281, 275, 284, 351, 373, 349, 374, 314, 276,
                        290, 350, 262, 279, 330, 318, 306, 274, 1,   312, 332, 305, 334};
    // Only mode 8 is 1 bit here, so the same groups 0, 2, 4 of media 1 give 2, 2, 2. Media 334 has
    // modes 5 and 6 in group 1, where the 4880 has 4 and 6.
    const auto pro7880 = WithBits({{{360, 307, 308, 363, 364, 281, 275, 284, 351, 373, 349, 374}, {}, {4, 6, 8}, {58}},
                                   {{290, 314, 350}, {}, {6, 8}, inks},
                                   {{276, 262}, {}, {4, 6, 7}, inks},
                                   {{330, 279, 318}, {2}, {4, 6, 7}, inks},
                                   {{306, 274, 312}, {}, {4, 6, 8}, inks},
                                   {{1, 332}, {0, 2, 4}, {}, inks},
                                   {{305}, {0}, {4}, inks},
                                   {{334}, {2}, {5, 6}, inks}},
                                  [](int m) { return m == 8 ? 1 : 2; });
    for (const int model : {165, 166, 185, 186, 142, 143})
        CheckEntryTable("7880/9880", K::kSP7880_9880CT, model, list7880, pro7880);

    const V list11880 = {360, 307, 308, 363, 364, 281, 275, 284, 373, 349, 314, 368, 276, 369, 290, 370,
                         350, 371, 262, 372, 279, 306, 365, 274, 366, 312, 367, 310, 311, 288, 1};
    // The records of this table have an empty ink list, and that is checked, not skipped. Steps
    // with equal groups, such as 274 with 312 and 281 with its neighbours, could be merged without
    // changing the result.
    const auto pro11880 = WithBits({{{281, 275, 284}, {}, {4, 5, 6, 7, 8}, {}},
                                    {{307, 308, 363, 364, 360, 373, 349}, {}, {4, 5, 6, 7, 8}, {}},
                                    {{274, 312}, {}, {4, 5, 6, 7, 8}, {}},
                                    {{276, 290, 314, 350}, {}, {6, 7, 8}, {}},
                                    {{370, 368, 371, 369, 367, 366, 365}, {}, {6, 7}, {}},
                                    {{262, 372}, {}, {6, 7, 8}, {}},
                                    {{310, 311, 288}, {2, 3}, {4, 5}, {}},
                                    {{1}, {0, 1}, {4, 5}, {}},
                                    {{279}, {2}, {4, 5, 6, 7}, {}},
                                    {{306}, {2}, {4, 6, 7, 8}, {}}},
                                   [](int m) { return m == 8 ? 1 : 2; });
    for (const int model : {167, 189}) CheckEntryTable("11880", K::kSP11880CT, model, list11880, pro11880);

    // The x450 classes store 2 bits for each mode, mode 0 included, so the argument is ignored.
    const auto two = [](int) { return 2; };
    const V list4450 = {318, 330, 306, 274, 363, 364, 1, 332, 305, 334};
    // The papers 318, 330, 306 and 274 have mode 1 in group 0, where the x880 tables use mode 2 or
    // leave the group empty. Group 0 thus prints 360 x 720 and not 720 x 360.
    const auto pro4450 = WithBits({{{318, 330, 306, 274}, {1}, {4, 6, 7}, {}},
                                   {{363, 364}, {}, {4, 6, 7}, {}},
                                   {{1, 332}, {0, 2, 4}, {}, {}},
                                   {{334}, {0}, {4, 6}, {}},
                                   {{305}, {0}, {4}, {}}},
                                  two);
    for (const int model : {168, 180}) CheckEntryTable("4450", K::kSP4450CT, model, list4450, pro4450);
    const V list7450 = {330, 318, 279, 306, 274, 363, 364, 1, 332, 334, 305, 310, 311, 312};
    // Differs from the 4450 in more than its extra media: 363 and 364 also have mode 5, and 312
    // has the 720 source mode 4 in group 0.
    const auto pro7450 = WithBits({{{330, 318, 279, 306, 274}, {1}, {4, 6, 7}, {}},
                                   {{363, 364}, {}, {4, 5, 6, 7}, {}},
                                   {{1, 332}, {0, 2, 4}, {}, {}},
                                   {{334}, {0}, {4, 6}, {}},
                                   {{305}, {0}, {4}, {}},
                                   {{310, 311}, {1}, {4}, {}},
                                   {{312}, {4}, {6, 7}, {}}},
                                  two);
    for (const int model : {169, 170, 181, 182})
        CheckEntryTable("7450/9450", K::kSP7450_9450CT, model, list7450, pro7450);
}

TEST(MediaTableSteps, TSeriesTableOfEveryModel) {
    // Mode 6 adds no resolution row, so media 360, with 3, 4, 6 in both groups, has six bits
    // values but four rows, each 720 x 720 in and 720 x 1440 out. All the flag words stay 0, as on
    // the x700.
    const ModeRows modes = {
        {0, {360, 360, 360, 720, 2, 0}},     {1, {720, 720, 720, 720, 2, 0}},  {2, {720, 720, 720, 720, 2, 0}},
        {3, {720, 720, 720, 1440, 2, 0}},    {4, {720, 720, 720, 1440, 2, 0}}, {5, {1440, 1440, 1440, 1440, 2, 0}},
        {6, {0, 0, 0, 0, 2, 0, false}},
    };
    // CheckTable is used again because some media fill group 2, which CheckEntryTable requires to
    // be empty. Wherever group 2 is filled it holds mode 5 alone, and mode 5 is then also the last
    // entry of group 1. Inks are 33 for the glossy media and 381, and 65 for the rest.
    const std::vector<Step> steps = {
        {{360, 307, 308, 377, 363, 364, 281, 275, 284, 351}, {3, 4, 6}, {3, 4, 6}, {}, 33},
        {{330, 279}, {1, 2, 4}, {1, 2, 4}, {}, 65},
        {{334}, {0, 3}, {3, 5}, {5}, 65},
        {{318}, {1, 3}, {1, 3}, {}, 65},
        {{306, 274, 312}, {3, 4}, {3, 4}, {}, 65},
        {{1, 391, 393}, {0, 1, 3}, {2, 3}, {}, 65},
        {{332, 392}, {0, 3}, {2, 5}, {5}, 65},
        {{310, 311}, {1, 3, 4}, {1, 3, 4}, {}, 65},
        {{381}, {3, 4}, {3, 4}, {}, 33},
        {{333, 394}, {3}, {4, 5}, {5}, 65},
    };
    // The 27 media named in the steps, in the table's own order: 381 follows the glossy block,
    // while 391, 392 and 393 come straight after 332.
    const V list = {360, 307, 308, 377, 363, 364, 281, 275, 284, 351, 381, 279, 330, 334,
                    318, 306, 274, 1,   332, 391, 392, 393, 310, 311, 312, 333, 394};
    // All six models must give the same table. The mode table is a local passed by address, which
    // works because it outlives each call.
    for (const int model : {3222, 3223, 3224, 3225, 3226, 3227})
        CheckTable({"SC-T series", K::kTSeries, model, list, steps, &modes});
}

}  // namespace
