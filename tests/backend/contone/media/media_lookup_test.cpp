// The lookups, fill operations and diagnostic list of the media and print-mode table. Expected values
// are worked out by hand from the rules, not read from the table data.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "backend/contone/media/media_tables.h"

namespace {

// Every test that goes through this helper shares the second and fourth arguments, so kind and
// model are the only inputs that differ between tables. The tests that write a list to disk call
// CreateMediaTable directly, because the fourth argument ends up in the file name.
std::unique_ptr<CEpsonMediaType2> Table(MediaTableKind kind, int model) {
    return CreateMediaTable(kind, "/plugins/", model, "");
}

// ---- names ----

TEST(MediaNames, EveryTableStartsWithTheEightyNineDefaultNames) {
    // Building the base class directly applies no model's build steps. The names are there
    // straight after construction, while the media list and the records stay empty, as the last
    // two checks show.
    const CEpsonMediaType2 table("", 0, "");
    EXPECT_EQ(table.MediaNames().size(), 89u);
    // The fatal form stops the test here if the name is absent, because the next line dereferences
    // the returned pointer.
    ASSERT_NE(table.FindMediaName(-511), nullptr);
    EXPECT_EQ(*table.FindMediaName(-511), "Epson CrystalClear Film");
    EXPECT_EQ(*table.FindMediaName(1), "Plain Paper");
    EXPECT_EQ(*table.FindMediaName(281), "Premium Glossy Photo Paper");
    EXPECT_EQ(*table.FindMediaName(24010), "Transparent (White+Metallic)");
    EXPECT_EQ(*table.FindMediaName(505), "Epson Proofing Paper White Semimatte DutyUP");
    // Two keys may carry the same text, so a name cannot be turned back into one media number.
    EXPECT_EQ(*table.FindMediaName(512), *table.FindMediaName(505));
    // Key 2 has no name and gives a null pointer. The size check after it would see 90 entries if
    // the lookup had inserted an empty name for the key.
    EXPECT_EQ(table.FindMediaName(2), nullptr);
    EXPECT_EQ(table.MediaNames().size(), 89u) << "a name lookup adds no entry";
    EXPECT_TRUE(table.MediaList().empty());
    EXPECT_TRUE(table.Records().empty());
}

// ---- SetMwType ----

TEST(SetMwType, WordsForModesZeroToEightFromAZeroWord) {
    // words[mode] is the whole flag word as a number: MW counts 2 and SP counts 4, so 6 is both
    // and 0 is neither.
    struct Case {
        int model;
        std::array<unsigned long, 9> words;
    };
    // Models fall into five sets with the same words. 136 and 192 never get SP; 137 lacks it in
    // modes 0 and 6; the 144 set lacks it in modes 3, 7 and 8; the 164 set lacks it in modes 0, 1
    // and 6. The 167 set clears the word for modes 0 and 1, adds SP for 3, 5, 7 and 8, and for 2,
    // 4 and 6 sets MW alone.
    const Case cases[] = {
        {136, {0, 2, 2, 2, 2, 2, 2, 2, 2}},  {192, {0, 2, 2, 2, 2, 2, 2, 2, 2}},
        {137, {2, 6, 6, 6, 6, 6, 2, 6, 6}},  {144, {6, 6, 6, 2, 6, 6, 6, 2, 2}},
        {149, {6, 6, 6, 2, 6, 6, 6, 2, 2}},  {3203, {6, 6, 6, 2, 6, 6, 6, 2, 2}},
        {3208, {6, 6, 6, 2, 6, 6, 6, 2, 2}}, {164, {2, 2, 6, 6, 6, 6, 2, 6, 6}},
        {170, {2, 2, 6, 6, 6, 6, 2, 6, 6}},  {186, {2, 2, 6, 6, 6, 6, 2, 6, 6}},
        {167, {0, 0, 2, 6, 2, 6, 2, 6, 6}},  {190, {0, 0, 2, 6, 2, 6, 2, 6, 6}},
        {3222, {0, 0, 2, 6, 2, 6, 2, 6, 6}}, {138, {0, 0, 2, 6, 2, 6, 2, 6, 6}},
    };
    for (const Case& c : cases) {
        for (int mode = 0; mode < 9; ++mode) {
            // A fresh word is needed for each mode. The last set does not touch SP in modes 2, 4
            // and 6, so a word reused after mode 3 would enter mode 4 with SP set and give 6 where
            // 2 is expected.
            MwFlags flags;
            CEpsonMediaType2::SetMwType(c.model, mode, flags);
            EXPECT_EQ(flags.to_ulong(), c.words[mode]) << "model " << c.model << " mode " << mode;
        }
    }
}

// One model stands for each of the five sets. Starting from 0b101, model 136 with mode 9 sets MW
// and clears SP, which gives 0b011, while model 167 sets MW and keeps SP, which gives 0b111. Bit 0
// survives in both, so the function changes only the two bits it owns.
TEST(SetMwType, ModesOutsideTheRangesIncludingNegativeKeepOnlyMw) {
    for (const int model : {136, 137, 144, 164, 167}) {
        // The values next to the valid range catch an off-by-one, and the two extremes catch a
        // range check that mishandles the sign or uses the mode as an index.
        for (const int mode : {-1, 9, INT_MIN, INT_MAX}) {
            MwFlags flags(0b101);  // a stray bit 0 and SP
            CEpsonMediaType2::SetMwType(model, mode, flags);
            // The last set leaves SP as it was; the others clear it.
            const unsigned long expected = model == 167 ? 0b111 : 0b011;
            EXPECT_EQ(flags.to_ulong(), expected) << "model " << model << " mode " << mode;
        }
    }
}

// The calls share one word on purpose, so their order matters. SP alone is 4; mode 2 adds MW for
// 6; mode 1 then clears both. SP is set again before the last call to show that model 136 clears
// it in mode 0 too.
TEST(SetMwType, LastSetKeepsAnSpBitAlreadySetAndClearsModesZeroAndOne) {
    MwFlags flags;
    flags.set(kSpBit);
    CEpsonMediaType2::SetMwType(190, 2, flags);
    EXPECT_EQ(flags.to_ulong(), 6u);
    CEpsonMediaType2::SetMwType(190, 1, flags);
    EXPECT_EQ(flags.to_ulong(), 0u);
    flags.set(kSpBit);
    CEpsonMediaType2::SetMwType(136, 0, flags);
    EXPECT_EQ(flags.to_ulong(), 0u);
}

// ---- SetResolution ----

TEST(SetResolution, AppendsTheModeTableRowForModesZeroToEightOnly) {
    CEpsonMediaType2::RecordMap records;
    // Eleven calls go to one media and nine rows must come out, so modes -1 and 9 add nothing. As
    // the modes arrive in rising order, list index and mode are the same number here; in a built
    // table the index is the position of the entry.
    for (int mode = -1; mode <= 9; ++mode) CEpsonMediaType2::SetResolution(records, mode, 281);
    // at() throws when the media has no record, which fails the test, whereas operator[] would
    // create an empty record and hide the cause. The four lists run in parallel: index 6 reads 720
    // x 720 in and 1440 x 720 out.
    const auto& r = records.at(281);
    EXPECT_EQ(r.srcResX, (std::vector<int>{360, 360, 360, 360, 720, 720, 720, 720, 720}));
    EXPECT_EQ(r.srcResY, (std::vector<int>{360, 360, 360, 360, 720, 720, 720, 720, 720}));
    EXPECT_EQ(r.prnResX, (std::vector<int>{360, 360, 720, 720, 720, 720, 1440, 1440, 2880}));
    EXPECT_EQ(r.prnResY, (std::vector<int>{360, 720, 360, 360, 720, 720, 720, 720, 1440}));

    // The mode has to be checked before the map is touched, since indexing the map first would
    // leave an empty record for media 1 behind.
    CEpsonMediaType2::RecordMap none;
    CEpsonMediaType2::SetResolution(none, 9, 1);
    CEpsonMediaType2::SetResolution(none, -1, 1);
    EXPECT_TRUE(none.empty()) << "a mode without a row creates no record";
}

// ---- base lookups ----

enum class Ask { kSrcX, kSrcY, kPrnX, kPrnY, kMw, kHalftone, kBits };

// Naming the base class in each call switches off virtual dispatch, so the base rule runs even on
// a table whose class overrides it, while still reading that table's own records. Only the
// halftone lookup takes the option; the others ignore it.
int AskBase(const CEpsonMediaType2& t, Ask ask, int model, int media, int mode, int option) {
    // The base rule, whatever the table's class replaces.
    switch (ask) {
        case Ask::kSrcX:
            return t.CEpsonMediaType2::GetSrcResX(model, media, mode);
        case Ask::kSrcY:
            return t.CEpsonMediaType2::GetSrcResY(model, media, mode);
        case Ask::kPrnX:
            return t.CEpsonMediaType2::GetPrnResX(model, media, mode);
        case Ask::kPrnY:
            return t.CEpsonMediaType2::GetPrnResY(model, media, mode);
        case Ask::kMw:
            return t.CEpsonMediaType2::uiMicroWeave(model, media, mode);
        case Ask::kHalftone:
            return t.CEpsonMediaType2::GetHalftoneMode(model, media, mode, option);
        case Ask::kBits:
            return t.CEpsonMediaType2::GetBitsPerColor(model, media, mode);
    }
    // Reached only by a value outside the enumeration. No expected value in the tables is -1, so
    // such a call cannot pass as a correct answer.
    return -1;
}

// These calls dispatch virtually, so the answer comes from the class CreateMediaTable chose, or
// from the base where that class overrides nothing. Keep the cases in step with AskBase, as the
// tests compare the two paths by the same Ask value.
int AskTable(const CEpsonMediaType2& t, Ask ask, int model, int media, int mode, int option) {
    switch (ask) {
        case Ask::kSrcX:
            return t.GetSrcResX(model, media, mode);
        case Ask::kSrcY:
            return t.GetSrcResY(model, media, mode);
        case Ask::kPrnX:
            return t.GetPrnResX(model, media, mode);
        case Ask::kPrnY:
            return t.GetPrnResY(model, media, mode);
        case Ask::kMw:
            return t.uiMicroWeave(model, media, mode);
        case Ask::kHalftone:
            return t.GetHalftoneMode(model, media, mode, option);
        case Ask::kBits:
            return t.GetBitsPerColor(model, media, mode);
    }
    return -1;
}

TEST(BaseLookups, EveryRuleByModelMediaAndMode) {
    // Tables whose records the record-reading rules look at.
    const auto plain = std::make_unique<CEpsonMediaType2>("", 0, "");
    // Models 136 and 192 read their records by entry position, so these tables are built for real.
    // The plain table has no records, and its answers can therefore depend only on the arguments.
    const auto t3800 = Table(MediaTableKind::kSP3800CT, 136);
    const auto t3880 = Table(MediaTableKind::kSP3880CT, 192);
    const auto t4880 = Table(MediaTableKind::kSP4880CT, 164);
    const auto t11880 = Table(MediaTableKind::kSP11880CT, 167);
    const auto tWT = Table(MediaTableKind::kSPWT7900, 149);
    // The table pointer does not own anything. The tables above are declared first and live until
    // the test ends, so the pointers stay valid for the whole loop.
    struct Case {
        const CEpsonMediaType2* table;
        Ask ask;
        int model, media, mode, option, expected;
    };
    // For 136 and 192 the mode argument is a position. Media 318 on the 3880 holds modes 2 and 4
    // in group 0 and 4 in group 1, so position 0 reads mode 2, with source 360 and printer X 720,
    // and position 2 reads the second mode 4, with source 720. Microweave turns the flag word into
    // 0 for no bits, 1 for MW and 3 for MW with SP. For bits per colour, media 284 starts at
    // source 720 and so uses list 1, which holds 2 and 1.
    const Case cases[] = {
        // Source resolution: 360 for modes 0 to 3 of the listed models, compared unsigned.
        {plain.get(), Ask::kSrcX, 137, 0, 0, 0, 360},
        {plain.get(), Ask::kSrcX, 137, 0, 3, 0, 360},
        {plain.get(), Ask::kSrcX, 139, 0, 4, 0, 720},
        {plain.get(), Ask::kSrcX, 164, 0, -1, 0, 720},
        {plain.get(), Ask::kSrcX, 189, 0, 2, 0, 360},
        {plain.get(), Ask::kSrcY, 186, 0, 1, 0, 360},
        {plain.get(), Ask::kSrcY, 186, 0, INT_MIN, 0, 720},
        {plain.get(), Ask::kSrcX, 183, 0, 0, 0, 720},
        {plain.get(), Ask::kSrcX, 140, 0, 0, 0, 720},
        // ... and read by position for 136 and 192: 3800 Plain Paper (Photo Black) 358 has modes 0, 2.
        {t3800.get(), Ask::kSrcX, 136, 358, 0, 0, 360},
        {t3800.get(), Ask::kSrcY, 136, 358, 1, 0, 360},
        {t3800.get(), Ask::kSrcX, 136, 284, 0, 0, 720},
        {t3880.get(), Ask::kSrcX, 192, 318, 0, 0, 360},
        {t3880.get(), Ask::kSrcY, 192, 318, 2, 0, 720},
        // Printer resolution X.
        {plain.get(), Ask::kPrnX, 149, 0, 5, 0, 1440},
        {plain.get(), Ask::kPrnX, 149, 0, 6, 0, 2880},
        {plain.get(), Ask::kPrnX, 149, 0, 4, 0, 720},
        {plain.get(), Ask::kPrnX, 137, 0, 0, 0, 360},
        {plain.get(), Ask::kPrnX, 137, 0, 1, 0, 360},
        {plain.get(), Ask::kPrnX, 165, 0, 2, 0, 720},
        {plain.get(), Ask::kPrnX, 183, 0, 5, 0, 720},
        {plain.get(), Ask::kPrnX, 190, 0, 6, 0, 1440},
        {plain.get(), Ask::kPrnX, 193, 0, 7, 0, 1440},
        {plain.get(), Ask::kPrnX, 189, 0, 8, 0, 2880},
        {plain.get(), Ask::kPrnX, 189, 0, 9, 0, 720},
        {plain.get(), Ask::kPrnX, 189, 0, -1, 0, 720},
        {plain.get(), Ask::kPrnX, 191, 0, 8, 0, 720},
        {plain.get(), Ask::kPrnX, 192, 0, 8, 0, 720},
        {t3800.get(), Ask::kPrnX, 136, 358, 1, 0, 720},
        {t3800.get(), Ask::kPrnX, 136, 358, 0, 0, 360},
        {t3880.get(), Ask::kPrnX, 192, 318, 0, 0, 720},
        // Printer resolution Y.
        {plain.get(), Ask::kPrnY, 137, 0, 0, 0, 360},
        {plain.get(), Ask::kPrnY, 137, 0, 1, 0, 720},
        {plain.get(), Ask::kPrnY, 138, 0, 2, 0, 360},
        {plain.get(), Ask::kPrnY, 138, 0, 3, 0, 360},
        {plain.get(), Ask::kPrnY, 184, 0, 7, 0, 720},
        {plain.get(), Ask::kPrnY, 191, 0, 8, 0, 1440},
        {plain.get(), Ask::kPrnY, 193, 0, -1, 0, 720},
        {plain.get(), Ask::kPrnY, 144, 0, 0, 0, 360},
        {plain.get(), Ask::kPrnY, 145, 0, 2, 0, 720},
        {plain.get(), Ask::kPrnY, 149, 0, 3, 0, 1440},
        {plain.get(), Ask::kPrnY, 3208, 0, 6, 0, 1440},
        {plain.get(), Ask::kPrnY, 3200, 0, 7, 0, 720},
        {plain.get(), Ask::kPrnY, 3201, 0, 0, 0, 720},
        {t3800.get(), Ask::kPrnY, 136, 284, 1, 0, 1440},
        // Microweave: the record's flag words (3800 358: entry 0 mode 0 clears its word, entry 1 MW).
        {t3800.get(), Ask::kMw, 136, 358, 0, 0, 0},
        {t3800.get(), Ask::kMw, 136, 358, 1, 0, 1},
        {t3800.get(), Ask::kMw, 136, 358, 2, 0, 1},  // no entry 2: the default
        {t3880.get(), Ask::kMw, 192, 318, 2, 0, 1},
        {tWT.get(), Ask::kMw, 149, 511, 4, 0, 3},
        {tWT.get(), Ask::kMw, 149, 511, 1, 0, 0},
        {tWT.get(), Ask::kMw, 149, 307, 1, 0, 3},
        {t11880.get(), Ask::kMw, 167, 1, 0, 0, 0},
        {t11880.get(), Ask::kMw, 167, 1, 4, 0, 1},
        {t11880.get(), Ask::kMw, 167, 1, 5, 0, 3},
        {plain.get(), Ask::kMw, 183, 0, 0, 0, 0},
        {plain.get(), Ask::kMw, 193, 0, 3, 0, 1},
        {plain.get(), Ask::kMw, 190, 0, 0, 0, 1},
        // Halftone mode.
        {t3800.get(), Ask::kHalftone, 136, 358, 0, 0, 3},
        {t3800.get(), Ask::kHalftone, 136, 358, 1, 0, 1},
        {plain.get(), Ask::kHalftone, 183, 0, 0, 0, 3},
        {plain.get(), Ask::kHalftone, 193, 0, 1, 0, 1},
        {plain.get(), Ask::kHalftone, 190, 0, 4, 0, 3},
        {plain.get(), Ask::kHalftone, 196, 0, 0, 0, 3},
        {plain.get(), Ask::kHalftone, 167, 281, 6, 1, 1},
        {plain.get(), Ask::kHalftone, 167, 281, 8, 1, 1},
        {plain.get(), Ask::kHalftone, 189, 281, 7, 0, 3},
        {plain.get(), Ask::kHalftone, 189, 281, 5, 1, 3},
        {plain.get(), Ask::kHalftone, 189, 281, 9, 1, 3},
        {plain.get(), Ask::kHalftone, 189, 281, -1, 1, 3},
        {plain.get(), Ask::kHalftone, 167, 262, 6, 1, 3},
        {plain.get(), Ask::kHalftone, 167, 372, 8, 1, 3},
        {plain.get(), Ask::kHalftone, 167, 279, 7, 1, 3},
        {plain.get(), Ask::kHalftone, 144, 281, 6, 1, 1},
        // Bits per colour: 136 and 192 choose list 0 or 1 by their own source resolution.
        {t3800.get(), Ask::kBits, 136, 358, 0, 0, 1},
        {t3800.get(), Ask::kBits, 136, 358, 1, 0, 2},
        {t3800.get(), Ask::kBits, 136, 284, 0, 0, 2},
        {t3800.get(), Ask::kBits, 136, 284, 1, 0, 1},
        // 149: mode 5 is 1 bit except on the two films.
        {plain.get(), Ask::kBits, 149, 281, 5, 0, 1},
        {plain.get(), Ask::kBits, 149, 511, 5, 0, 2},
        {plain.get(), Ask::kBits, 149, -511, 5, 0, 2},
        {plain.get(), Ask::kBits, 149, 281, 4, 0, 2},
        // Group search: modes up to 3 in group 0, higher ones in group 1 (4880 Plain Paper: 0, 2, 4
        // in group 0 with bits 1, 2, 2).
        {t4880.get(), Ask::kBits, 164, 1, 0, 0, 1},
        {t4880.get(), Ask::kBits, 164, 1, 2, 0, 2},
        {t4880.get(), Ask::kBits, 164, 1, 4, 0, 2},
        {t4880.get(), Ask::kBits, 164, 290, 8, 0, 1},
        {t4880.get(), Ask::kBits, 164, 290, 7, 0, 2},
        {t11880.get(), Ask::kBits, 167, 306, 8, 0, 1},
        {t11880.get(), Ask::kBits, 189, 306, 7, 0, 2},
        {t11880.get(), Ask::kBits, 167, 306, 3, 0, 2},
        {t11880.get(), Ask::kBits, 167, 306, -5, 0, 2},
        // 183 and 193: 1 bit at 360 x 360 and 2880 x 1440 (their printer resolution by mode).
        {plain.get(), Ask::kBits, 183, 0, 0, 0, 1},
        {plain.get(), Ask::kBits, 193, 0, 8, 0, 1},
        {plain.get(), Ask::kBits, 183, 0, 1, 0, 2},
        {plain.get(), Ask::kBits, 193, 0, 6, 0, 2},
        {plain.get(), Ask::kBits, 500, 0, 0, 0, 2},
    };
    // The failure text prints the lookup as its number in Ask: 0 and 1 are source X and Y, 2 and 3
    // printer X and Y, 4 microweave, 5 halftone and 6 bits per colour.
    for (const Case& c : cases) {
        EXPECT_EQ(AskBase(*c.table, c.ask, c.model, c.media, c.mode, c.option), c.expected)
            << "lookup " << static_cast<int>(c.ask) << " model " << c.model << " media " << c.media
            << " mode " << c.mode << " option " << c.option;
    }
}

// ---- lookups a class replaces ----

TEST(ReplacedLookups, EveryClassRuleForModesMinusOneToNine) {
    // Eleven answers per row, shifted by one so that mode -1 has a slot: byMode[0] is mode -1,
    // byMode[1] mode 0 and byMode[10] mode 9. The two ends show what a class answers outside its
    // modes.
    struct Case {
        MediaTableKind kind;
        int model;
        Ask ask;
        std::array<int, 11> byMode;  // modes -1, 0, 1, ..., 9
    };
    using K = MediaTableKind;
    // The fallback differs by class, so the outer columns must not be copied from one row to
    // another: printer X falls back to 1440 on the 3800 and to 720 on the x900, and the T series
    // answers 0 for printer Y at modes -1, 7, 8 and 9. Model and kind are also independent inputs,
    // as 3200 is asked through both the x900 and the x890 class.
    const Case cases[] = {
        {K::kSP3800CT, 136, Ask::kBits, {2, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2}},
        {K::kSP3800CT, 136, Ask::kMw, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {K::kSP3800CT, 183, Ask::kPrnX, {1440, 360, 360, 720, 720, 720, 720, 1440, 1440, 2880, 1440}},
        {K::kSP3800CT, 183, Ask::kPrnY, {720, 360, 720, 360, 360, 720, 720, 720, 720, 1440, 720}},
        {K::kSP3800CT,
         136,
         Ask::kHalftone,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // base: no halftone list here
        {K::kSP3880CT, 192, Ask::kBits, {2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2}},
        {K::kSP3880CT, 193, Ask::kMw, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {K::kSP3880CT, 192, Ask::kPrnX, {1440, 360, 360, 720, 720, 720, 720, 1440, 1440, 2880, 1440}},
        {K::kSP3880CT, 193, Ask::kPrnY, {720, 360, 720, 360, 360, 720, 720, 720, 720, 1440, 720}},
        {K::kSP3880CT, 193, Ask::kHalftone, {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // base rule of 193
        {K::kSP4880CT, 164, Ask::kBits, {2, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2}},
        {K::kSP4880CT, 164, Ask::kPrnX, {720, 360, 360, 720, 720, 720, 720, 1440, 1440, 2880, 720}},  // base
        {K::kPH2880CT, 190, Ask::kBits, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {K::kPH2880CT, 200, Ask::kPrnX, {1440, 360, 720, 1440, 1440, 1440, 1440, 1440, 1440, 1440, 1440}},
        {K::kPH2880CT, 190, Ask::kPrnY, {720, 360, 720, 720, 1440, 1440, 720, 720, 720, 720, 720}},
        {K::kPHR3000CT, 200, Ask::kPrnX, {1440, 360, 720, 1440, 1440, 1440, 1440, 1440, 1440, 1440, 1440}},
        {K::kPHR3000CT, 200, Ask::kPrnY, {720, 360, 720, 720, 1440, 1440, 720, 720, 720, 720, 720}},
        {K::kPHR3000CT, 200, Ask::kBits, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {K::kSPx900CT, 144, Ask::kBits, {2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2}},
        {K::kSPx900CT, 3200, Ask::kMw, {1, 1, 1, 3, 1, 3, 3, 3, 0, 0, 1}},
        {K::kSPx900CT, 187, Ask::kPrnX, {720, 720, 720, 720, 720, 720, 1440, 2880, 360, 360, 720}},
        {K::kSPx900CT, 3206, Ask::kPrnY, {720, 360, 720, 720, 1440, 1440, 1440, 1440, 720, 360, 720}},
        {K::kSPx890CT, 3200, Ask::kBits, {2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2}},
        {K::kSPx890CT, 3202, Ask::kMw, {1, 1, 1, 3, 1, 3, 3, 3, 0, 0, 1}},
        {K::kSPx890CT, 3203, Ask::kPrnX, {720, 720, 720, 720, 720, 720, 1440, 2880, 360, 720, 720}},
        {K::kSPx890CT, 3205, Ask::kPrnY, {720, 360, 720, 720, 1440, 1440, 1440, 1440, 720, 720, 720}},
        {K::kSPx700CT, 194, Ask::kBits, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        {K::kSPx700CT, 195, Ask::kMw, {1, 0, 1, 3, 1, 3, 1, 1, 1, 1, 1}},
        {K::kSPx700CT, 196, Ask::kPrnX, {720, 360, 720, 720, 720, 720, 720, 720, 720, 720, 720}},
        {K::kSPx700CT, 197, Ask::kPrnY, {720, 720, 720, 720, 1440, 1440, 720, 720, 720, 720, 720}},
        {K::kSPx700CT, 194, Ask::kHalftone, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {K::kTSeries, 3222, Ask::kBits, {2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2}},
        {K::kTSeries, 3225, Ask::kMw, {1, 0, 1, 3, 1, 3, 1, 1, 1, 1, 1}},
        {K::kTSeries, 3223, Ask::kPrnX, {720, 360, 720, 720, 720, 720, 1440, 2880, 720, 720, 720}},
        {K::kTSeries, 3227, Ask::kPrnY, {0, 720, 720, 720, 1440, 1440, 1440, 1440, 0, 0, 0}},
        {K::kTSeries, 3224, Ask::kHalftone, {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}},
        {K::kTSeries, 3224, Ask::kSrcX, {720, 720, 720, 720, 720, 720, 720, 720, 720, 720, 720}},  // base
        // Classes that keep every base rule answer as the base does for their model.
        {K::kSPWT7900, 149, Ask::kPrnX, {720, 720, 720, 720, 720, 720, 1440, 2880, 720, 720, 720}},
        {K::kSP7880_9880CT, 165, Ask::kPrnY, {720, 360, 720, 360, 360, 720, 720, 720, 720, 1440, 720}},
        {K::kSP3880RGB, 193, Ask::kMw, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {K::kSP3880RGB, 193, Ask::kBits, {2, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        const auto table = Table(c.kind, c.model);
        for (int mode = -1; mode <= 9; ++mode) {
            // Media 281 and option 0 stay fixed, so within a row only the mode changes the answer.
            EXPECT_EQ(AskTable(*table, c.ask, c.model, 281, mode, 0),
                      c.byMode[static_cast<std::size_t>(mode + 1)])
                << MediaTableClassRowOf(c.kind).className << " model " << c.model << " lookup "
                << static_cast<int>(c.ask) << " mode " << mode;
        }
    }
}

// The range runs past both ends of the table above to cover further fallback answers. Bits per
// colour must follow from whatever resolution the class itself reports, so a change to one of the
// two rules without the other fails here.
TEST(ReplacedLookups, SeriesBitsFollowItsOwnPrinterResolution) {
    const auto table = Table(MediaTableKind::kTSeries, 3222);
    for (int mode = -3; mode <= 12; ++mode) {
        const int x = table->GetPrnResX(3222, 281, mode);
        const int y = table->GetPrnResY(3222, 281, mode);
        // Mode 5 gives 1440 x 1440 and mode 6 gives 2880 x 1440, so both are 1 bit. Mode 0 gives
        // 360 x 720, which matches no pair, and stays at 2 bits.
        const bool one = (x == 360 && y == 360) || (x == 1440 && y == 1440) || (x == 2880 && y == 1440);
        EXPECT_EQ(table->GetBitsPerColor(3222, 281, mode), one ? 1 : 2) << "mode " << mode;
    }
}

// ---- input from the ticket ----

TEST(TicketInput, MediaAndModesNoTableHoldsGiveDefaultsWithoutAddingRecords) {
    // Neighbours of real keys are mixed with extremes: -512 sits beside the film at -511, and 2
    // beside Plain Paper at 1.
    const int medias[] = {INT_MIN, -512, -1, 0, 2, 999, 100000, INT_MAX};
    // A record has sixteen flag words, so 15 is the last valid index and 16 the first one past it.
    // Mode 3 is an ordinary mode, which leaves the missing media as the only unusual input.
    const int modes[] = {INT_MIN, -1, 3, 15, 16, 17, 1000, INT_MAX};
    for (const MediaTableClassRow& row : MediaTableClassRows()) {
        // Besides the class's first export model, each class is asked as 136, 192, 149 and 167,
        // because the base rules for those models look into the records. front() relies on every
        // class row naming at least one export model.
        for (const int model : {row.exportModels.front(), 136, 192, 149, 167}) {
            const auto table = CreateMediaTable(row.kind, "", model, "");
            const std::size_t records = table->Records().size();
            for (const int media : medias) {
                for (const int mode : modes) {
                    // Casting the counter to Ask works only while the enumerators count up from 0
                    // and kBits is last. One added after kBits would be left out of this loop.
                    for (int ask = 0; ask <= static_cast<int>(Ask::kBits); ++ask) {
                        (void)AskTable(*table, static_cast<Ask>(ask), model, media, mode, 1);
                        (void)AskBase(*table, static_cast<Ask>(ask), model, media, mode, 1);
                    }
                }
            }
            // The answers are thrown away above. What counts is that each call returns and that
            // none of them grows the map, which indexing it with an unknown media would do.
            EXPECT_EQ(table->Records().size(), records) << row.className << " model " << model;
        }
    }
}

TEST(TicketInput, PositionsPastARecordsListsGiveTheRuleDefault) {
    // 3880 Ultra Premium Glossy (352) has one entry; a job's quality can still name position 1 or 2.
    const auto t3880 = Table(MediaTableKind::kSP3880CT, 192);
    // The one entry is mode 8, whose source resolution is 720. Position 0 therefore reads 720 from
    // the record, while positions 1 and 2 get the same number from the default.
    ASSERT_EQ(t3880->FindRecord(352)->srcResX.size(), 1u);
    EXPECT_EQ(t3880->GetSrcResX(192, 352, 0), 720);
    EXPECT_EQ(t3880->GetSrcResX(192, 352, 1), 720);
    EXPECT_EQ(t3880->GetSrcResY(192, 352, 2), 720);
    // The 3880 class overrides bits per colour and microweave, so the base has to be named to
    // reach the rules that read the record by position.
    EXPECT_EQ(t3880->CEpsonMediaType2::GetBitsPerColor(192, 352, 2), 2);
    EXPECT_EQ(t3880->CEpsonMediaType2::uiMicroWeave(192, 352, 0), 1);
    EXPECT_EQ(t3880->CEpsonMediaType2::uiMicroWeave(192, 352, 1), 1);
    // 16 is one past the last flag word and -1 lies before the first. Both must be turned away
    // before the array is indexed.
    EXPECT_EQ(t3880->CEpsonMediaType2::uiMicroWeave(192, 352, 16), 1);
    EXPECT_EQ(t3880->CEpsonMediaType2::uiMicroWeave(192, 352, -1), 1);

    // Media 358 has the halftone list 3, 1, so position 2 falls just past its end and gives 1.
    // Media 352 has the single mode 8 with printer X 2880, so the 720 at position 1 can only be
    // the default. Media 999 has no record at all.
    const auto t3800 = Table(MediaTableKind::kSP3800CT, 136);
    EXPECT_EQ(t3800->GetHalftoneMode(136, 352, 0, 0), 1);
    EXPECT_EQ(t3800->GetHalftoneMode(136, 358, 2, 0), 1);
    EXPECT_EQ(t3800->GetHalftoneMode(136, 358, -1, 0), 1);
    EXPECT_EQ(t3800->CEpsonMediaType2::GetPrnResX(136, 352, 1), 720);
    EXPECT_EQ(t3800->CEpsonMediaType2::GetPrnResY(136, 352, INT_MAX), 720);
    EXPECT_EQ(t3800->CEpsonMediaType2::GetBitsPerColor(136, 999, 0), 2);
    EXPECT_EQ(t3800->CEpsonMediaType2::uiMicroWeave(136, 999, 0), 1);

    // The 11880 reads its flag words by mode: a quality past the sixteen words, or a media without a
    // record, gives microweave 1.
    const auto t11880 = Table(MediaTableKind::kSP11880CT, 189);
    EXPECT_EQ(t11880->uiMicroWeave(189, 1, 16), 1);
    EXPECT_EQ(t11880->uiMicroWeave(189, 1, INT_MIN), 1);
    EXPECT_EQ(t11880->uiMicroWeave(167, 4000, 4), 1);
    // The 11880 list has 31 media. The count is still 31 after asking for media 4000, so the
    // failed lookup added no record.
    EXPECT_EQ(t11880->Records().size(), 31u);
}

// ---- diagnostic list ----

TEST(WritePrintModes, TableWithoutRecordsWritesTheHeaderOnly) {
    // The name given here plays no part in the text, because the stream overload writes only to
    // the stream it receives.
    const CEpsonMediaType2 table("", 136, "X");
    std::ostringstream out;
    table.WritePrintModes(out);
    EXPECT_EQ(out.str(),
              "Media Type\tInput Resolution\tPrinter Resolution\tPrint Quality\tBits per color\tMW\tSP\n");
}

TEST(WritePrintModes, HalftoneTablesListTheNamesOnOneLine) {
    const auto table = Table(MediaTableKind::kSPWT7900HT, 150);
    std::ostringstream out;
    table->WritePrintModes(out);
    // Without resolution entries a media gets no row, and the line break belongs to the row, so
    // the names run together and the text ends without a newline. They follow the media list, 511
    // before -511, and not the numeric order of the keys.
    EXPECT_EQ(
        out.str(),
        "Media Type\tInput Resolution\tPrinter Resolution\tPrint Quality\tBits per color\tMW\tSP\n"
        "Epson ClearProof FilmEpson CrystalClear FilmPremium Glossy Photo Paper(250)"
        "Premium Glossy Photo PaperEpson Proofing Paper White SemimatteEpson Proofing Paper Commercial");
}

TEST(WritePrintModes, ContoneRowsTakeTheFlagWordAtTheRowPosition) {
    const auto table = Table(MediaTableKind::kSPWT7900, 149);
    std::ostringstream out;
    table->WritePrintModes(out);
    // Rows are counted across all the groups of a media. Media 373 has six, for modes 1, 4, 1, 4,
    // 5 and 5, and row n shows flag word n. Row 1 is ON because word 1 is set; row 3 is OFF
    // because word 3 is empty, although its mode is 4. The name stands on the first row only.
    const std::string text = out.str();
    // 373: entries 1, 4 | 1, 4, 5 | 5; flag words 1, 4 and 5 are MW and SP.
    const std::string media373 =
        "Epson Proofing Paper White Semimatte"
        "\t720x720 dpi\t720x720 dpi\tNormal\t2\tOFF\tOFF\n"
        "\t720x720 dpi\t720x1440 dpi\tNormal\t2\tON\tON\n"
        "\t720x720 dpi\t720x720 dpi\tNormal\t2\tOFF\tOFF\n"
        "\t720x720 dpi\t720x1440 dpi\tNormal\t2\tOFF\tOFF\n"
        "\t1440x1440 dpi\t1440x1440 dpi\tSuper\t1\tON\tON\n"
        "\t1440x1440 dpi\t1440x1440 dpi\tSuper\t1\tON\tON\n";
    // A substring search is used because the list holds the rows of the other media as well. The
    // full text is printed on failure, since a mismatch is hard to place otherwise.
    EXPECT_NE(text.find(media373), std::string::npos) << text;
}

TEST(WritePrintModes, WritesTheFileNamedAfterThePrinter) {
    // The fourth argument is put between "Medialist" and ".txt", and the file lands in the working
    // directory. A suffix used by no other test keeps parallel tests off each other's file.
    const auto table = CreateMediaTable(MediaTableKind::kSP4450CT, "", 168, "_cmedia_test");
    ASSERT_TRUE(table->WritePrintModes());
    std::ifstream in("Medialist_cmedia_test.txt");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header,
              "Media Type\tInput Resolution\tPrinter Resolution\tPrint Quality\tBits per color\tMW\tSP");
    // Media 318 comes first in the 4450 list and its first entry is mode 1, hence 360 x 360 in and
    // 360 x 720 out. Row 0 takes flag word 0, which is empty because this media has no mode 0, so
    // both flags read OFF.
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "Photo Quality Ink Jet Paper\t360x360 dpi\t360x720 dpi\tNormal\t2\tOFF\tOFF");
    in.close();
    std::remove("Medialist_cmedia_test.txt");
}

TEST(WritePrintModes, ALinkUnderTheListsNameIsNeitherFollowedNorReplaced) {
    const auto table = CreateMediaTable(MediaTableKind::kSP4450CT, "", 168, "_cmedia_link");
    // mkstemp writes the chosen name over the six X characters, so the pattern must be a writable
    // array and not a pointer to a literal. From then on it holds the path of the link's target.
    char pattern[] = "/tmp/prn_medialist_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    // Seven bytes are the text without its terminator. They are the mark that shows later whether
    // the list was written through the link.
    ASSERT_EQ(write(fd, "private", 7), 7);
    close(fd);
    const std::string name = "Medialist_cmedia_link.txt";
    // symlink fails if the name exists, so anything left by an interrupted run is removed first.
    std::remove(name.c_str());
    ASSERT_EQ(symlink(pattern, name.c_str()), 0);
    // The refusal has to reach the caller as false. The checks after it show that neither the
    // target nor the link changed.
    EXPECT_FALSE(table->WritePrintModes());
    std::ifstream in(pattern);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "private");
    struct stat info;
    // lstat describes the link itself. stat would follow it and report the regular file behind it,
    // and the check could not tell whether the link is still there.
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // remove deletes the link and not what it points to, so the target needs its own call.
    std::remove(name.c_str());
    std::remove(pattern);
}

}  // namespace
