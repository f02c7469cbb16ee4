// The per-model media tables: which class a job or the export builds, record counts, the invariants
// every table keeps, and sampled records worked out by hand from the build steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "backend/contone/media/media_tables.h"

namespace {

using K = MediaTableKind;
using V = std::vector<int>;

// The caller owns the table, and references obtained through Rec or MediaList point into it. A
// test therefore keeps the pointer in a local, or uses the temporary within a single expression.
std::unique_ptr<CEpsonMediaType2> Table(K kind, int model) {
    return CreateMediaTable(kind, "/plugins/", model, "");
}

// A missing media is reported as a non-fatal failure and replaced by an empty record, so the rest
// of the test still runs instead of dereferencing null. The stand-by record is static because the
// function returns a reference that must outlive the call.
const EPSONVALIDPRINTMODESSTRUCT& Rec(const CEpsonMediaType2& t, int media) {
    const auto* r = t.FindRecord(media);
    EXPECT_NE(r, nullptr) << "media " << media;
    static const EPSONVALIDPRINTMODESSTRUCT kEmpty;
    return r ? *r : kEmpty;
}

// One resolution row, source then print. The defaulted comparison lets whole vectors of rows be
// checked with a single EXPECT_EQ.
struct Row {
    int srcX, srcY, prnX, prnY;
    bool operator==(const Row&) const = default;
};

// Zips the four parallel resolution vectors into rows. The length comes from srcResX alone, so the
// other three must be at least as long; the invariants test below checks that all four have equal
// sizes.
std::vector<Row> Rows(const EPSONVALIDPRINTMODESSTRUCT& r) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i < r.srcResX.size(); ++i)
        rows.push_back({r.srcResX[i], r.srcResY[i], r.prnResX[i], r.prnResY[i]});
    return rows;
}

// Returns the first n flag words as numbers, so n must not exceed the size of flags. In the
// expected values below, 2 is MW alone and 6 is MW with SP (2 + 4).
std::vector<unsigned long> Words(const EPSONVALIDPRINTMODESSTRUCT& r, std::size_t n) {
    std::vector<unsigned long> words;
    for (std::size_t i = 0; i < n; ++i) words.push_back(r.flags[i].to_ulong());
    return words;
}

// ---- classes ----

TEST(MediaTableClasses, RowsAreInKindOrderWithTheirClassNames) {
    const auto rows = MediaTableClassRows();
    // This is an ASSERT because the lookups below rely on a complete table. The loop then pins
    // each row's index to its enum value, so inserting a kind without adding its row at the same
    // position fails here.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(K::kCount));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(rows[i].kind), i);
        EXPECT_FALSE(rows[i].recipes.empty()) << rows[i].className;
    }
    EXPECT_STREQ(MediaTableClassRowOf(K::kSP3800CT).className, "CEpsonMediaSP3800CT");
    EXPECT_STREQ(MediaTableClassRowOf(K::kSP7880_9880CT).className, "CEpsonMediaSP7880_9880CT");
    EXPECT_STREQ(MediaTableClassRowOf(K::kTSeries).className, "CEpsonMediaTSeries");
}

// A model can resolve differently for a job and for the capability export, so both answers are
// listed side by side. An empty optional means that this user has no class for the model.
TEST(MediaTableClasses, JobAndExportTakeTheirOwnClassPerModel) {
    struct Case {
        int model;
        std::optional<K> job, exported;
    };
    // The rows cover three outcomes: the same class for both users, such as 136; different
    // classes, such as 3200 with kSPx900CT for the job and kSPx890CT for the export; and export
    // only, such as 146. The closing rows, from 3228 to -1, resolve to nothing for either user.
    const Case cases[] = {
        {136, K::kSP3800CT, K::kSP3800CT},   {183, K::kSP3800CT, K::kSP3800CT},
        {3200, K::kSPx900CT, K::kSPx890CT},  {3205, K::kSPx900CT, K::kSPx890CT},
        {3206, K::kSPx900CT, K::kSPx900CT},  {188, K::kSPx900CT, K::kSPx900CT},
        {193, K::kSP3880CT, K::kSP3880RGB},  {192, K::kSP3880CT, K::kSP3880CT},
        {200, K::kPH2880CT, K::kPHR3000CT},  {190, K::kPH2880CT, K::kPH2880CT},
        {146, std::nullopt, K::kSPx900HT},   {3204, std::nullopt, K::kSPx900HT},
        {141, std::nullopt, K::kSP4880CT},   {143, std::nullopt, K::kSP7880_9880CT},
        {180, std::nullopt, K::kSP4450CT},   {182, std::nullopt, K::kSP7450_9450CT},
        {150, std::nullopt, K::kSPWT7900HT}, {149, K::kSPWT7900, K::kSPWT7900},
        {191, std::nullopt, K::kSP3880HT},   {3221, std::nullopt, K::kSPx700HT},
        {3207, std::nullopt, K::kSP4900HT},  {197, K::kSPx700CT, K::kSPx700CT},
        {189, K::kSP11880CT, K::kSP11880CT}, {170, K::kSP7450_9450CT, K::kSP7450_9450CT},
        {3227, K::kTSeries, K::kTSeries},    {3228, std::nullopt, std::nullopt},
        {3210, std::nullopt, std::nullopt},  {131, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindMediaTableKind(c.model, MediaTableUser::kJob), c.job) << "model " << c.model;
        EXPECT_EQ(FindMediaTableKind(c.model, MediaTableUser::kCapabilityExport), c.exported)
            << "model " << c.model;
    }
    // Model 146 has an export class but no job class, so the factory must hand back null rather
    // than fall back to the export's table. Callers have to test the pointer.
    EXPECT_EQ(CreateMediaTableFor(MediaTableUser::kJob, "", 146, ""), nullptr);
    const auto table = CreateMediaTableFor(MediaTableUser::kJob, "/p/", 3200, "");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ModelID(), 3200);
    EXPECT_EQ(table->PluginFolder(), "/p/");
    // The count also proves which class was built: for model 3200 the job's kSPx900CT holds 39
    // records, while the export's kSPx890CT holds 36.
    EXPECT_EQ(table->Records().size(), 39u);
}

// ---- counts and invariants ----

TEST(MediaTables, RecordCountsPerClassAndModel) {
    struct Case {
        K kind;
        int model;
        std::size_t records;
    };
    // The count depends on the model as well as the class: kSPx900CT gives 39, 38, 35 or 34
    // records. Adding or dropping a media for one model means changing just the rows of the models
    // it applies to.
    const Case cases[] = {
        {K::kSPx900CT, 144, 39},      {K::kSPx900CT, 145, 39},  {K::kSPx900CT, 3200, 39},
        {K::kSPx900CT, 3203, 39},     {K::kSPx900CT, 187, 38},  {K::kSPx900CT, 188, 38},
        {K::kSPx900CT, 3202, 38},     {K::kSPx900CT, 3205, 38}, {K::kSPx900CT, 3206, 35},
        {K::kSPx900CT, 3208, 34},     {K::kSPx890CT, 3200, 36}, {K::kSPx890CT, 3203, 36},
        {K::kSPx890CT, 3202, 38},     {K::kSPx890CT, 3205, 38}, {K::kSP4900HT, 3207, 27},
        {K::kSPx900HT, 146, 33},      {K::kSPx900HT, 3201, 33}, {K::kSP3880HT, 191, 16},
        {K::kSPWT7900HT, 150, 6},     {K::kSPx700HT, 198, 20},  {K::kSPx700HT, 3221, 20},
        {K::kSPWT7900, 149, 6},       {K::kSPx700CT, 194, 20},  {K::kSPx700CT, 195, 20},
        {K::kSPx700CT, 196, 22},      {K::kSPx700CT, 197, 22},  {K::kPH2880CT, 190, 13},
        {K::kPH2880CT, 200, 13},      {K::kPHR3000CT, 200, 13}, {K::kSP3800CT, 136, 19},
        {K::kSP3800CT, 183, 19},      {K::kSP3880CT, 192, 18},  {K::kSP3880CT, 193, 18},
        {K::kSP3880RGB, 193, 19},     {K::kSP4880CT, 164, 25},  {K::kSP4880CT, 141, 25},
        {K::kSP7880_9880CT, 165, 27}, {K::kSP11880CT, 167, 31}, {K::kSP4450CT, 168, 10},
        {K::kSP7450_9450CT, 169, 14}, {K::kTSeries, 3222, 27},  {K::kTSeries, 3227, 27},
    };
    for (const Case& c : cases) {
        const auto t = Table(c.kind, c.model);
        EXPECT_EQ(t->Records().size(), c.records) << MediaTableClassRowOf(c.kind).className << " " << c.model;
        // The ordered media list and the record store are filled side by side, so their sizes are
        // checked separately; a media listed without a record would show up as a difference.
        EXPECT_EQ(t->MediaList().size(), c.records)
            << MediaTableClassRowOf(c.kind).className << " " << c.model;
    }
}

TEST(MediaTables, EveryTableOfEveryModelKeepsItsInvariants) {
    for (const MediaTableClassRow& row : MediaTableClassRows()) {
        // Export and job models are merged into a set, so a model used by both is built and
        // checked once, and a model used by only one of them is still covered.
        std::set<int> models(row.exportModels.begin(), row.exportModels.end());
        models.insert(row.jobModels.begin(), row.jobModels.end());
        for (const int model : models) {
            const auto t = Table(row.kind, model);
            const auto& list = t->MediaList();
            // Copying the list into a set drops repeats, so equal sizes mean no media is listed
            // twice. Together with the equal record count and the check that each record's media
            // is listed, this ties list and records together one to one.
            const std::set<int> unique(list.begin(), list.end());
            SCOPED_TRACE(std::string(row.className) + " model " + std::to_string(model));
            EXPECT_EQ(unique.size(), list.size()) << "no repeated media";
            EXPECT_EQ(t->Records().size(), list.size());
            for (const auto& [media, r] : t->Records()) {
                EXPECT_TRUE(unique.count(media)) << "record " << media << " is listed";
                EXPECT_NE(t->FindMediaName(media), nullptr) << "media " << media << " has a name";
                std::size_t entries = 0;
                for (std::size_t g = 0; g < r.groups.size(); ++g) {
                    entries += r.groups[g].size();
                    // Bit depths are either left out for a group or given once per entry. The
                    // empty case is legitimate, as the plug-in halftone tables record none, so
                    // only filled groups are compared.
                    if (!r.bitsPerColor[g].empty()) {
                        EXPECT_EQ(r.bitsPerColor[g].size(), r.groups[g].size())
                            << "media " << media << " group " << g;
                    }
                }
                // The total runs over all groups, because a single group may be empty: the WT7900
                // films, for example, have nothing in group 0. A record with no entry at all would
                // offer no mode.
                EXPECT_GT(entries, 0u) << "media " << media;
                EXPECT_EQ(r.srcResY.size(), r.srcResX.size());
                EXPECT_EQ(r.prnResX.size(), r.srcResX.size());
                EXPECT_EQ(r.prnResY.size(), r.srcResX.size());
                // This is an upper bound and not an equality, because some entries have no
                // resolution row. Plain paper on the RGB table has 6 entries and 5 rows, and the
                // halftone tables have entries but no rows.
                EXPECT_LE(r.srcResX.size(), entries);
            }
        }
    }
}

// ---- x900 and x890 contone ----

TEST(MediaTablesX900, ProofingPaperPublicationOnTheCmykTable) {
    const auto t = Table(K::kSPx900CT, 144);
    const auto& r = Rec(*t, 349);
    // The parentheses around the braced list are needed: the preprocessor would otherwise split
    // the macro arguments at the commas inside the braces.
    EXPECT_EQ(r.groups[0], (V{1, 2, 4, 6}));
    EXPECT_EQ(r.groups[1], (V{1, 2, 4, 5, 6}));
    EXPECT_EQ(r.groups[2], (V{5}));
    EXPECT_EQ(r.bitsPerColor[0], (V{2, 2, 2, 1}));
    EXPECT_EQ(r.bitsPerColor[1], (V{2, 2, 2, 1, 1}));
    EXPECT_EQ(r.bitsPerColor[2], (V{1}));
    const auto rows = Rows(r);
    // The groups hold 4, 5 and 1 entries, giving 10 rows in group order. Row 3 is therefore mode 6
    // of group 0, row 7 is mode 5 of group 1, and row 9 is mode 5 of group 2. The ASSERT keeps the
    // indexing below within bounds.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[7], (Row{1440, 1440, 1440, 1440}));
    EXPECT_EQ(rows[9], (Row{1440, 1440, 1440, 1440}));
    EXPECT_EQ(rows[3], (Row{720, 720, 2880, 1440}));
    EXPECT_EQ(r.inks, (V{242}));
    // Modes 1, 2, 4, 5, 6 end MW and SP; mode 3 and the unused ones stay 0.
    EXPECT_EQ(Words(r, 9), (std::vector<unsigned long>{0, 6, 6, 0, 6, 6, 6, 0, 0}));
    EXPECT_TRUE(r.halftone.empty());
}

TEST(MediaTablesX900, PlainPaperOnTheRgbTableHasNoRowForModeEight) {
    const auto t = Table(K::kSPx900CT, 187);
    const auto& r = Rec(*t, 1);
    EXPECT_EQ(r.groups[0], (V{8, 7, 1, 2}));
    EXPECT_EQ(r.groups[1], (V{1, 2}));
    EXPECT_EQ(r.bitsPerColor[0], (V{2, 2, 2, 2}));
    EXPECT_EQ(r.bitsPerColor[1], (V{2, 2}));
    const Row fine{720, 720, 720, 720};
    // Six entries give five rows, because the leading mode 8 is skipped. From there on row i
    // belongs to entry i + 1: row 0 is mode 7, followed by modes 1 and 2 of group 0 and the same
    // two of group 1. Code that pairs rows with entries by index must allow for this shift.
    EXPECT_EQ(Rows(r), (std::vector<Row>{{360, 360, 360, 720}, fine, fine, fine, fine}));
    EXPECT_EQ(r.inks, (V{243}));
    // Here the flag word is found by mode number, not by position in the group: modes 8 and 7
    // carry MW alone, while mode 1 carries MW and SP.
    EXPECT_EQ(r.flags[8].to_ulong(), 2u);
    EXPECT_EQ(r.flags[7].to_ulong(), 2u);
    EXPECT_EQ(r.flags[1].to_ulong(), 6u);
}

TEST(MediaTablesX900, CanvasAndInksByModel) {
    // Both media are present in the same class for other models, 262 on 144 and 367 on 145, so
    // their absence here is a choice made per model.
    EXPECT_EQ(Table(K::kSPx900CT, 3206)->FindRecord(262), nullptr);
    EXPECT_EQ(Table(K::kSPx900CT, 3208)->FindRecord(367), nullptr);
    // The temporary table lives until the end of the comparison, which is long enough for the
    // reference Rec returns. Media 262 takes ink 243 on model 144 but 59 on model 3200, so the ink
    // follows the model and not just the media.
    EXPECT_EQ(Rec(*Table(K::kSPx900CT, 144), 262).inks, (V{243}));
    EXPECT_EQ(Rec(*Table(K::kSPx900CT, 3200), 262).inks, (V{59}));
    EXPECT_EQ(Rec(*Table(K::kSPx900CT, 3202), 372).inks, (V{58}));
    EXPECT_EQ(Rec(*Table(K::kSPx890CT, 3203), 281).inks, (V{58}));
    const auto rgb4900 = Table(K::kSPx900CT, 3208);
    // Model 3208 starts at mode 7, whereas plain paper on model 187 starts at mode 8.
    EXPECT_EQ(Rec(*rgb4900, 305).groups[0], (V{7, 1, 2}));
    EXPECT_EQ(Rec(*rgb4900, 305).inks, (V{243}));
}

TEST(MediaTablesX900, PhotoQualityPaperSitsApartInTheTwoRgbLists) {
    const auto x900 = Table(K::kSPx900CT, 3205);
    const auto& l900 = x900->MediaList();
    // The order of the media list is part of what is tested. With 38 media for this model, the
    // fourth from the end is index 34.
    EXPECT_EQ(l900[l900.size() - 4], 318);
    const auto x890 = Table(K::kSPx890CT, 3205);
    const auto& l890 = x890->MediaList();
    const auto at279 = std::find(l890.begin(), l890.end(), 279);
    ASSERT_NE(at279, l890.end());
    // In the x890 list the same media directly follows 279. The ASSERT above guards the search
    // result before it is stepped past.
    EXPECT_EQ(*(at279 + 1), 318);
    for (const auto* t : {x900.get(), x890.get()}) {
        // Placement is the only thing that differs: both classes give 318 the same modes, with
        // mode 0 in group 0 but not in group 1.
        EXPECT_EQ(Rec(*t, 318).groups[0], (V{0, 1, 2, 3, 4}));
        EXPECT_EQ(Rec(*t, 318).groups[1], (V{1, 2, 3, 4}));
    }
    // Media 506 is missing from the x890 class for both 3205 and 3200, yet present in the x900
    // class for 3200, so a job can find it where the export's table has no record.
    EXPECT_EQ(x890->FindRecord(506), nullptr);
    EXPECT_EQ(Table(K::kSPx890CT, 3200)->FindRecord(506), nullptr);
    EXPECT_NE(Table(K::kSPx900CT, 3200)->FindRecord(506), nullptr);
}

TEST(MediaTablesX900, PhotoBlackMediaOfferOnlyModesThreeAndFour) {
    const auto t = Table(K::kSPx900CT, 145);
    // The seven media numbers 365 to 371 are consecutive, so a plain counter covers them; a gap
    // would be reported by Rec.
    for (int media = 365; media <= 371; ++media) {
        const auto& r = Rec(*t, media);
        EXPECT_EQ(r.groups[0], (V{3, 4})) << media;
        EXPECT_EQ(r.groups[1], (V{3, 4})) << media;
        EXPECT_TRUE(r.groups[2].empty()) << media;
        EXPECT_EQ(r.inks, (V{242})) << media;
    }
}

// ---- plug-in halftone models ----

TEST(MediaTablesHalftone, X900HtInksByModelAndLightInSolid) {
    const auto t146 = Table(K::kSPx900HT, 146);
    const auto t3201 = Table(K::kSPx900HT, 3201);
    // The two models share the media list in content and order and differ in inks: 372 gets 242 on
    // model 146 and 58 on 3201.
    EXPECT_EQ(t146->MediaList(), t3201->MediaList());
    const auto& photo = Rec(*t146, 372);
    for (int g = 0; g < 5; ++g) EXPECT_EQ(photo.groups[g], (V{0, 1})) << g;
    EXPECT_TRUE(photo.groups[5].empty());
    // Round brackets matter here: V(8, 242) is eight copies of 242, while V{8, 242} would be the
    // two values 8 and 242.
    EXPECT_EQ(photo.inks, V(8, 242));
    EXPECT_EQ(Rec(*t3201, 372).inks, V(8, 58));
    EXPECT_EQ(Rec(*t3201, 262).inks, V(8, 59));
    EXPECT_EQ(photo.lightInSolidMax, (std::array<int, 4>{70, 70, 0, 70}));
    EXPECT_EQ(photo.lightInSolidDefault, (std::array<int, 4>{70, 40, 0, 30}));
    EXPECT_EQ(photo.lightInSolidMin, (std::array<int, 4>{0, 0, 0, 0}));
    const auto& matte = Rec(*t146, 311);
    EXPECT_EQ(matte.inks, V(8, 243));
    // The matte defaults are half the photo ones: 70, 40, 0, 30 become 35, 20, 0, 15.
    EXPECT_EQ(matte.lightInSolidDefault, (std::array<int, 4>{35, 20, 0, 15}));
    // Halftone records fill groups, inks and light-in-solid limits but leave resolution rows, bit
    // depths and flags unset. A reader must treat these as absent, not as a row or depth of zero.
    EXPECT_TRUE(photo.srcResX.empty());
    EXPECT_TRUE(photo.bitsPerColor[0].empty());
    EXPECT_EQ(photo.flags[0].to_ulong(), 0u);
}

TEST(MediaTablesHalftone, FourNineHundredAndThreeEightEighty) {
    const auto t4900 = Table(K::kSP4900HT, 3207);
    EXPECT_EQ(Rec(*t4900, 368).inks, V(8, 242));
    EXPECT_EQ(Rec(*t4900, 310).inks, V(8, 243));
    EXPECT_EQ(Rec(*t4900, 310).lightInSolidMax, (std::array<int, 4>{70, 70, 0, 70}));
    EXPECT_EQ(t4900->FindRecord(262), nullptr);
    const auto t3880 = Table(K::kSP3880HT, 191);
    const auto& r = Rec(*t3880, 318);
    // Seven groups are filled with the single mode 1 and the eighth stays empty; the ink list
    // likewise has seven values.
    for (int g = 0; g < 7; ++g) EXPECT_EQ(r.groups[g], (V{1})) << g;
    EXPECT_TRUE(r.groups[7].empty());
    EXPECT_EQ(r.inks, V(7, 59));
    EXPECT_EQ(Rec(*t3880, 357).inks, V(7, 58));
    // The empty braces make an array of four zeros: this table sets no light-in-solid limits,
    // unlike the 4900 one above.
    EXPECT_EQ(r.lightInSolidMax, (std::array<int, 4>{}));
}

TEST(MediaTablesHalftone, Wt7900HtFilmsLeaveGroupZeroEmpty) {
    const auto t = Table(K::kSPWT7900HT, 150);
    // Media numbers are signed, and 511 and -511 are two separate records with equal contents
    // here. Taking the absolute value of a media number would merge them.
    for (const int film : {511, -511}) {
        // Group 0 is empty while groups 1 and 2 are filled, so code must not take an empty first
        // group to mean that the record has no modes.
        const auto& r = Rec(*t, film);
        EXPECT_TRUE(r.groups[0].empty());
        EXPECT_EQ(r.groups[1], (V{0, 1}));
        EXPECT_EQ(r.groups[2], (V{0, 1}));
        EXPECT_EQ(r.inks, (V{244}));
        EXPECT_EQ(r.lightInSolidMax, (std::array<int, 4>{70, 70, 0, 0}));
        EXPECT_EQ(r.lightInSolidDefault, (std::array<int, 4>{50, 30, 0, 0}));
    }
    // Group 2 is not limited to the films: 374 has it as well, while 281 does not.
    EXPECT_EQ(Rec(*t, 374).groups[2], (V{0, 1}));
    EXPECT_TRUE(Rec(*t, 281).groups[2].empty());
}

TEST(MediaTablesHalftone, X700HtPhotoMediaHoldEachEntryTwice) {
    const auto t = Table(K::kSPx700HT, 3219);
    const auto& glossy = Rec(*t, 360);
    // The repeated pair is expected. The invariants forbid a repeated media in the list, but not a
    // repeated mode within a group, so removing duplicates would change this record.
    for (int g = 0; g < 3; ++g) EXPECT_EQ(glossy.groups[g], (V{0, 1, 0, 1})) << g;
    EXPECT_TRUE(glossy.groups[3].empty());
    EXPECT_EQ(glossy.inks, V(10, 33));
    const auto& matte = Rec(*t, 288);
    for (int g = 0; g < 7; ++g) EXPECT_EQ(matte.groups[g], (V{0, 1})) << g;
    // The ink count varies with the media inside one table: ten values for the glossy record and
    // twelve for the matte one.
    EXPECT_EQ(matte.inks, V(12, 65));
}

// ---- WT7900 and x700 contone ----

TEST(MediaTablesWt7900, ProofingPaperRowsBitsAndFlags) {
    const auto t = Table(K::kSPWT7900, 149);
    const auto& r = Rec(*t, 373);
    const Row fine{720, 720, 720, 720}, tall{720, 720, 720, 1440}, high{1440, 1440, 1440, 1440};
    // The two 1440 by 1440 rows come last, in step with the 1-bit depths that close group 1 and
    // fill group 2.
    EXPECT_EQ(Rows(r), (std::vector<Row>{fine, tall, fine, tall, high, high}));
    EXPECT_EQ(r.bitsPerColor[1], (V{2, 2, 1}));
    EXPECT_EQ(r.bitsPerColor[2], (V{1}));
    EXPECT_EQ(Words(r, 7), (std::vector<unsigned long>{0, 6, 0, 0, 6, 6, 0}));
    EXPECT_EQ(r.inks, (V{244}));
    // The table says 1 bit for mode 5; the lookup answers 2 on the films.
    const auto& film = Rec(*t, -511);
    EXPECT_EQ(film.bitsPerColor[1], (V{2, 1}));
    EXPECT_EQ(t->GetBitsPerColor(149, -511, 5), 2);
    // The same mode on proofing paper returns the recorded 1, so the different answer for the film
    // depends on the media and not on the mode alone. Reading bitsPerColor directly does not give
    // what GetBitsPerColor returns.
    EXPECT_EQ(t->GetBitsPerColor(149, 373, 5), 1);
}

TEST(MediaTablesX700, PlainPaperRowsAndVariants) {
    const auto ct = Table(K::kSPx700CT, 194);
    const auto& r = Rec(*ct, 1);
    EXPECT_EQ(r.groups[0], (V{0, 1, 2, 3}));
    EXPECT_EQ(r.groups[1], (V{1, 2, 3}));
    const Row low{360, 360, 360, 720}, fine{720, 720, 720, 720}, tall{720, 720, 720, 1440};
    // Seven entries give seven rows: modes 0 to 3 of group 0 are low, fine, fine, tall, and modes
    // 1 to 3 of group 1 repeat the last three.
    EXPECT_EQ(Rows(r), (std::vector<Row>{low, fine, fine, tall, fine, fine, tall}));
    EXPECT_EQ(r.bitsPerColor[0], (V{2, 2, 2, 2}));
    // This class leaves the flag words at zero for all its media, so the whole table is scanned
    // instead of a sample.
    for (const auto& [media, rec] : ct->Records())
        for (const auto& word : rec.flags) EXPECT_EQ(word.to_ulong(), 0u) << media;
    // Media 288 exists for model 194 but not for 197, and 305 the other way round, so one class
    // builds two different lists.
    EXPECT_NE(ct->FindRecord(288), nullptr);
    EXPECT_EQ(ct->FindRecord(305), nullptr);
    const auto rgb = Table(K::kSPx700CT, 197);
    EXPECT_EQ(rgb->FindRecord(288), nullptr);
    EXPECT_EQ(Rec(*rgb, 305).groups[0], (V{2, 3}));
    EXPECT_EQ(Rec(*rgb, 332).groups[1], (V{1, 2, 3}));
    EXPECT_EQ(Rec(*rgb, 334).groups[0], (V{1, 2, 4}));
    EXPECT_EQ(Rec(*rgb, 360).inks, (V{33}));
    EXPECT_EQ(Rec(*rgb, 305).inks, (V{65}));
}

// ---- Stylus Photo and 3800/3880 ----

TEST(MediaTablesPhoto, PlainPaperHasThreeEntriesAndTwoInks) {
    const auto t = Table(K::kPH2880CT, 190);
    const auto& r = Rec(*t, 1);
    EXPECT_EQ(r.groups[0], (V{0, 1}));
    EXPECT_EQ(r.groups[1], (V{1}));
    // These two inks are alternatives for the whole record, not one per entry: the record has
    // three entries. The 3800 and 3880 records below do hold one ink per entry.
    EXPECT_EQ(r.inks, (V{58, 59}));
    EXPECT_EQ(Rows(r), (std::vector<Row>{{360, 360, 360, 360}, {360, 360, 360, 720}, {360, 360, 360, 720}}));
    // 190 is in the last SetMwType set: modes 0 and 1 clear their words.
    EXPECT_EQ(Words(r, 2), (std::vector<unsigned long>{0, 0}));
    const auto& glossy = Rec(*t, 272);
    EXPECT_EQ(glossy.groups[1], (V{2, 3, 4}));
    // The words are again indexed by mode: modes 2 and 4 carry MW alone and mode 3 carries MW and
    // SP.
    EXPECT_EQ(Words(glossy, 5), (std::vector<unsigned long>{0, 0, 2, 6, 2}));
    EXPECT_EQ(Rec(*t, 352).groups[1], (V{4}));
    EXPECT_EQ(Rec(*t, 260).inks, (V{59}));
}

TEST(MediaTablesPhoto, TheR3000JobAndExportTablesAgree) {
    const auto job = Table(K::kPH2880CT, 200);
    const auto exported = Table(K::kPHR3000CT, 200);
    EXPECT_EQ(job->MediaList(), exported->MediaList());
    // Whole records are compared, not samples, so a change to model 200 in one class must be
    // matched in the other.
    EXPECT_EQ(job->Records(), exported->Records());
}

TEST(MediaTables3800, PlainPaperAndUltraPremiumGlossy) {
    const auto t = Table(K::kSP3800CT, 136);
    const auto& plain = Rec(*t, 1);
    EXPECT_EQ(plain.groups[0], (V{0, 2}));
    EXPECT_EQ(plain.bitsPerColor[0], (V{1, 2}));
    // In this table halftone and inks run parallel to the entries: mode 0 has 1 bit with halftone
    // 3, and mode 2 has 2 bits with halftone 1.
    EXPECT_EQ(plain.halftone, (V{3, 1}));
    EXPECT_EQ(plain.inks, (V{55, 55}));
    // Flag words follow the entry position here, not the mode number. Mode 2 is the second entry,
    // so its value 2 lands in word 1 and word 2 stays 0.
    EXPECT_EQ(Words(plain, 3), (std::vector<unsigned long>{0, 2, 0}));
    const auto& upg = Rec(*t, 352);
    EXPECT_EQ(upg.groups[1], (V{8}));
    EXPECT_EQ(upg.bitsPerColor[1], (V{1}));
    EXPECT_EQ(upg.inks, (V{55}));
    EXPECT_EQ(Rows(upg), (std::vector<Row>{{720, 720, 2880, 1440}}));
    EXPECT_EQ(Rec(*t, 330).groups[0], (V{2}));
    EXPECT_EQ(Rec(*t, 330).groups[1], (V{4}));
}

TEST(MediaTables3880, PhotoQualityPaperFlagsByEntryPosition) {
    const auto t = Table(K::kSP3880CT, 192);
    const auto& r = Rec(*t, 318);
    EXPECT_EQ(r.groups[0], (V{2, 4}));
    EXPECT_EQ(r.groups[1], (V{4}));
    EXPECT_EQ(r.inks, (V{59, 59, 59}));
    EXPECT_EQ(r.halftone, (V{1, 1, 1}));
    EXPECT_EQ(r.bitsPerColor[0], (V{2, 2}));
    // Three entries, modes 2 and 4 of group 0 and mode 4 of group 1, fill words 0, 1 and 2.
    // Indexing by mode would have set words 2 and 4 instead, so code that reads these flags must
    // know which scheme its table uses.
    EXPECT_EQ(Words(r, 5), (std::vector<unsigned long>{2, 2, 2, 0, 0}));
    EXPECT_EQ(Rec(*t, 357).inks, (V{58, 58, 58}));
    EXPECT_EQ(Rec(*t, 512).groups[1], (V{6, 8}));
    EXPECT_EQ(Rec(*t, 352).bitsPerColor[1], (V{1}));
}

TEST(MediaTables3880, RgbRowsAddPlainPapers) {
    const auto t = Table(K::kSP3880RGB, 193);
    const auto& black = Rec(*t, 358);
    EXPECT_EQ(black.groups[0], (V{0, 2}));
    // The plain papers differ in ink alone: 358 uses 58 for both entries, and media 1 below uses
    // 59.
    EXPECT_EQ(black.inks, (V{58, 58}));
    EXPECT_EQ(black.bitsPerColor[0], (V{1, 2}));
    EXPECT_EQ(black.halftone, (V{3, 1}));
    EXPECT_EQ(Rec(*t, 1).inks, (V{59, 59}));
    EXPECT_EQ(Rec(*t, 382).inks, (V{59, 59, 59}));
    EXPECT_EQ(t->FindRecord(513), nullptr);
}

// ---- x880, x450, 11880 ----

TEST(MediaTablesX880, PlainPaperBitsDifferBetweenTheTwoTables) {
    const auto t4880 = Table(K::kSP4880CT, 184);
    const auto t7880 = Table(K::kSP7880_9880CT, 186);
    EXPECT_EQ(Rec(*t4880, 1).groups[0], (V{0, 2, 4}));
    // Both tables offer modes 0, 2 and 4, but mode 0 is 1 bit here and 2 bits in the 7880 table.
    // The pairs below show that the mode lists differ too, so the two tables cannot share these
    // records.
    EXPECT_EQ(Rec(*t4880, 1).bitsPerColor[0], (V{1, 2, 2}));
    EXPECT_EQ(Rec(*t4880, 1).inks, (V{58, 59}));
    EXPECT_EQ(Rec(*t7880, 1).bitsPerColor[0], (V{2, 2, 2}));
    EXPECT_EQ(Rec(*t4880, 334).groups[1], (V{4, 6}));
    EXPECT_EQ(Rec(*t7880, 334).groups[1], (V{5, 6}));
    EXPECT_EQ(Rec(*t4880, 290).groups[1], (V{6, 7, 8}));
    EXPECT_EQ(Rec(*t7880, 290).groups[1], (V{6, 8}));
    EXPECT_EQ(Rec(*t4880, 377).groups[1], (V{4, 6, 8}));
    EXPECT_EQ(Rec(*t7880, 281).inks, (V{58}));
    EXPECT_EQ(t4880->FindRecord(262), nullptr);
    // 186 is in the 164 SetMwType set: modes 4 and 8 MW and SP, mode 6 MW only.
    EXPECT_EQ(Words(Rec(*t7880, 281), 9), (std::vector<unsigned long>{0, 0, 0, 0, 6, 0, 2, 0, 6}));
}

TEST(MediaTablesX450, PosterBoardAndNoModeEight) {
    const auto t = Table(K::kSP7450_9450CT, 169);
    const auto& r = Rec(*t, 312);
    EXPECT_EQ(r.groups[0], (V{4}));
    EXPECT_EQ(r.groups[1], (V{6, 7}));
    // One row for mode 4 and two for modes 6 and 7: the latter double the horizontal print
    // resolution to 1440.
    EXPECT_EQ(Rows(r),
              (std::vector<Row>{{720, 720, 720, 720}, {720, 720, 1440, 720}, {720, 720, 1440, 720}}));
    // An empty ink list is valid for a record that has modes, so its first element must not be
    // read without a check.
    EXPECT_TRUE(r.inks.empty());
    EXPECT_EQ(Rec(*t, 363).groups[1], (V{4, 5, 6, 7}));
    EXPECT_EQ(Rec(*Table(K::kSP4450CT, 168), 363).groups[1], (V{4, 6, 7}));
    for (const K kind : {K::kSP4450CT, K::kSP7450_9450CT}) {
        // Each class needs a model it serves, hence 168 for the first and 170 for the second. All
        // records are scanned, since the absence of mode 8 and the fixed depth of 2 bits hold for
        // the entire table.
        const auto x = Table(kind, kind == K::kSP4450CT ? 168 : 170);
        for (const auto& [media, rec] : x->Records()) {
            for (const auto& group : rec.groups)
                EXPECT_EQ(std::count(group.begin(), group.end(), 8), 0) << media;
            for (const auto& bits : rec.bitsPerColor)
                for (const int b : bits) EXPECT_EQ(b, 2) << media;
        }
    }
}

TEST(MediaTables11880, PhotoBlackMediaAndCanvas) {
    const auto t = Table(K::kSP11880CT, 167);
    for (const int media : {365, 366, 367, 368, 369, 370, 371})
        EXPECT_EQ(Rec(*t, media).groups[1], (V{6, 7})) << media;
    EXPECT_EQ(Rec(*t, 372).groups[1], (V{6, 7, 8}));
    // The depths line up with modes 6, 7 and 8 of group 1, so mode 8, which the media above lack,
    // is the 1-bit one.
    EXPECT_EQ(Rec(*t, 372).bitsPerColor[1], (V{2, 2, 1}));
    EXPECT_EQ(Rec(*t, 288).groups[0], (V{2, 3}));
    EXPECT_EQ(Rec(*t, 288).groups[1], (V{4, 5}));
    EXPECT_TRUE(Rec(*t, 281).inks.empty());
}

// ---- SC-T series ----

TEST(MediaTablesTSeries, SampledRecordsAndNoFlags) {
    const auto t = Table(K::kTSeries, 3224);
    const auto& luster = Rec(*t, 360);
    EXPECT_EQ(luster.groups[0], (V{3, 4, 6}));
    EXPECT_EQ(luster.groups[1], (V{3, 4, 6}));
    EXPECT_EQ(luster.bitsPerColor[0], (V{2, 2, 2}));
    EXPECT_EQ(luster.bitsPerColor[1], (V{2, 2, 2}));
    const Row tall{720, 720, 720, 1440};
    // Six entries produce only four rows, so here too the row index cannot be used as an entry
    // index.
    EXPECT_EQ(Rows(luster), (std::vector<Row>{tall, tall, tall, tall}));
    EXPECT_EQ(luster.inks, (V{33}));
    const auto& line = Rec(*t, 334);
    EXPECT_EQ(line.groups[2], (V{5}));
    const Row high{1440, 1440, 1440, 1440};
    EXPECT_EQ(Rows(line), (std::vector<Row>{{360, 360, 360, 720}, tall, tall, high, high}));
    EXPECT_EQ(Rec(*t, 392).groups[1], (V{2, 5}));
    EXPECT_EQ(Rec(*t, 394).groups[0], (V{3}));
    std::vector<int> withInk33;
    for (const auto& [media, rec] : t->Records()) {
        // Collects the media whose ink list is exactly the single value 33. Checking the total and
        // one member catches a media that moves between the ink sets without listing all eleven.
        if (rec.inks == V{33}) withInk33.push_back(media);
        EXPECT_TRUE(rec.halftone.empty());
        for (const auto& word : rec.flags) EXPECT_EQ(word.to_ulong(), 0u) << media;
    }
    EXPECT_EQ(withInk33.size(), 11u);
    EXPECT_NE(std::find(withInk33.begin(), withInk33.end(), 381), withInk33.end());
    // Models 3224 and 3227 must yield identical records, so the samples above stand for both.
    EXPECT_EQ(Table(K::kTSeries, 3227)->Records(), t->Records());
}

}  // namespace
