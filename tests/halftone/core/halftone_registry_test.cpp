// The halftone-mode registry: the whole table, the conditions, and the answers of modes
// without a routine.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "core_test_support.h"
#include "halftone/core/halftone_registry.h"

using namespace coretest;

namespace {

// Checks how a halftone mode number, together with the driver's settings, is resolved to a
// routine, and what CHalftone answers when there is none to run. The table tests walk the rows or
// look one up through FindHalftoneRow, and RoutineFor reduces such a lookup to a routine name, or
// null when no row matches. The switch tests set a mode on a CHalftone, drive it by phase number
// and compare the return codes, in places also the messages gathered in the Log that MakeDriver
// was given.
const char* RoutineFor(int mode, const CVodraPrn& prn) {
    const HalftoneRegistryRow* row = FindHalftoneRow(mode, prn);
    return row ? row->routineName : nullptr;
}

}  // namespace

TEST(HalftoneRegistryTable, EveryModeEndsWithAnUnconditionalRowAndUnmappedModesHaveNone) {
    // The lambda is called on the spot so that the set can stay const although loops fill it. The
    // bounds of the ranges are inclusive: 7 to 13 adds seven modes.
    const std::set<int> unmapped = [] {
        std::set<int> s = {0, 22, 24, 25, 33, 34, 40, 125, 126};
        for (int m = 7; m <= 13; ++m) s.insert(m);
        for (int m = 28; m <= 31; ++m) s.insert(m);
        for (int m = 45; m <= 50; ++m) s.insert(m);
        for (int m = 52; m <= 73; ++m) s.insert(m);
        for (int m = 86; m <= 115; ++m) s.insert(m);
        return s;
    }();
    std::set<int> seen;
    const auto rows = HalftoneRegistryRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const HalftoneRegistryRow& row = rows[i];
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " " << row.routineName);
        EXPECT_GE(row.mode, kHalftoneModeMin);
        EXPECT_LE(row.mode, kHalftoneModeMax);
        EXPECT_EQ(unmapped.count(row.mode), 0u);
        ASSERT_NE(row.routineName, nullptr);
        seen.insert(row.mode);
        // The size test comes first, so the last row never looks at a row behind it. This finds
        // the end of a run of equal modes; the order check below makes that the end of the mode as
        // well.
        const bool lastOfMode = i + 1 == rows.size() || rows[i + 1].mode != row.mode;
        // A conditional row needs a fallback after it, or some jobs of the mode find nothing.
        if (lastOfMode) {
            EXPECT_EQ(row.condition, nullptr);
        } else {
            EXPECT_NE(row.condition, nullptr) << "a row after it would never be used";
        }
        if (i > 0) {
            EXPECT_LE(rows[i - 1].mode, row.mode) << "rows of one mode stay together";
        }
    }
    // The loop above proves that no unmapped mode has a row. This covers the other direction too:
    // a mode that has no row and is not in the list fails here.
    for (int m = kHalftoneModeMin; m <= kHalftoneModeMax; ++m)
        EXPECT_EQ(seen.count(m) == 0, unmapped.count(m) == 1) << "mode " << m;
}

TEST(HalftoneRegistryTable, ConditionsChooseTheRoutine) {
    Log log;
    auto prn = MakeDriver(log);
    struct Case {
        int mode;
        std::function<void(CVodraPrn&)> set;
        const char* routine;
    };
    const Case cases[] = {
        {27, [](CVodraPrn& p) { p.modelID = 198; }, "SE2_CMYK"},
        {27, [](CVodraPrn& p) { p.modelID = 153; }, "SuperEnh2CMYK"},
        {43, [](CVodraPrn& p) { p.colorMode = 18; }, "EpsonVDS_CMYKcmkk3"},
        {43, [](CVodraPrn& p) { p.colorMode = 17; }, "EpsonVDS_CMYKcmkk"},
        {74, [](CVodraPrn& p) { p.planeCount = 5; }, "Epson_CMYKWContone"},
        {74, [](CVodraPrn& p) { p.planeCount = 6; }, "Epson_CMYKWMContone"},
        {74, [](CVodraPrn& p) { p.planeCount = 4; }, "Epson_CMYKContone"},
        {75, [](CVodraPrn& p) { p.modelID = 191; }, "EpsonSE1VDS_CMKcmK3"},
        {75, [](CVodraPrn& p) { p.modelID = 146; }, "EpsonSE1VDS_K3"},
        {77, [](CVodraPrn& p) { p.modelID = 3229; }, "SE1VDS_CMYK"},
        {77, [](CVodraPrn& p) { p.modelID = 141; }, "EpsonSE1VDS_x880_CMYK"},
        {78, [](CVodraPrn& p) { p.modelID = 199; }, "SE2VDS_CMYK"},
        {78, [](CVodraPrn& p) { p.modelID = 3228; }, "EpsonSE2VDS_x880K3"},
        {80, [](CVodraPrn& p) { p.modelID = 191; }, "EpsonSE1_CMYcmK3"},
        {83, [](CVodraPrn& p) { p.modelID = 198; }, "SE1_CMYK"},
        {83, [](CVodraPrn& p) { p.modelID = 148; }, "EpsonSE1_CMYK"},
        {23,
         [](CVodraPrn& p) {
             // Both resolutions count for this mode: 1440x720 finds the routine, while 720x720 and
             // 1440x360 are refused at job open in a later test.
             p.printerResX = 1440;
             p.printerResY = 720;
         },
         "R2400SuperEnhVDSCMYKcmkk1x1"},
        {44,
         [](CVodraPrn& p) {
             p.printerResX = 1440;
             p.printerResY = 1440;
         },
         "EpsonR2400_1440x1440_VDS_CMYKcmkk"},
        {41, [](CVodraPrn&) {}, "SuperEnh2VDS_CMYKcm"},
        {51, [](CVodraPrn&) {}, "Screening"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " -> " << c.routine);
        // A new driver per case keeps settings from leaking. With a shared one, the model 198 of
        // the first case would still be set when the colour mode and plane count cases run.
        auto fresh = MakeDriver(log);
        c.set(*fresh);
        const char* name = RoutineFor(c.mode, *fresh);
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ(name, c.routine);
    }
    // The lookup is dereferenced unchecked because the last case above has already found mode 51
    // on a driver with default settings; its ASSERT would have ended the test otherwise.
    EXPECT_NE(FindHalftoneRow(51, *prn)->flags & kRowSetsGrayScreening, 0);
}

TEST(HalftoneRegistrySwitch, ModeWithoutRoutineGivesMinus5WithItsMessageOnEveryPhase) {
    for (int mode : {0, 22, 129, -1, 2}) {  // 2: registered, its routine not built here
        SCOPED_TRACE(mode);
        Log log;
        auto prn = MakeDriver(log);
        CHalftone h(prn.get());
        h.halftoneMode = mode;
        // Mode 2 has a row, and where that row also carries a routine the -5 does not apply. The
        // row is tested before its routine is read because modes such as 0 have no row.
        if (FindHalftoneRow(mode, *prn) && FindHalftoneRow(mode, *prn)->routine) continue;
        for (int phase = 1; phase <= 5; ++phase) EXPECT_EQ(h.SwitchHalftone(prn.get(), phase), -5);
        EXPECT_EQ(log.Count("CHalftone invalid halftone mode (" + std::to_string(mode) + ")"), 5);
    }
}

TEST(HalftoneRegistrySwitch, R2400ModesOutsideTheirResolutionsRefuseToOpenAndDoNothingElse) {
    // A routine that never ran leaves no planes, so the job must not open (phase 2 gives -5);
    // the other phases do nothing and answer 0.
    struct Case {
        int mode;
        int resX;
        int resY;
    };
    // Against the working 1440x720 of mode 23, the first case changes only X and the third only Y.
    // Mode 44 works at 1440x1440, so its last case is wrong in Y alone.
    for (const Case& c :
         {Case{23, 720, 720}, Case{44, 720, 720}, Case{23, 1440, 360}, Case{44, 1440, 2880}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.resX << "x" << c.resY);
        Log log;
        auto prn = MakeDriver(log);
        prn->printerResX = c.resX;
        prn->printerResY = c.resY;
        CHalftone h(prn.get());
        h.halftoneMode = c.mode;
        EXPECT_EQ(h.SwitchHalftone(prn.get(), HALF_OPENJOB), -5);
        EXPECT_EQ(log.Count("CHalftone invalid halftone mode (" + std::to_string(c.mode) + ")"), 1);
        for (int phase : {HALF_PROCESS, HALF_OPENPAGE, HALF_CLOSEPAGE, HALF_CLOSEJOB})
            EXPECT_EQ(h.SwitchHalftone(prn.get(), phase), 0);
    }
}

TEST(HalftoneRegistrySwitch, SwitchHalftoneOldGoesThroughTheProcessor) {
    struct Processor : ILinearizeAndHalftoneAndEncodeOneRasterLine {
        // Adding 1000 to the phase lets one number prove two things: 1003 can only come from this
        // object, and phase 3 reached it unchanged.
        int SwitchHalftone(CVodraPrn*, int phase) override { return 1000 + phase; }
    } processor;
    Log log;
    auto prn = MakeDriver(log);
    CHalftone h(prn.get());
    EXPECT_EQ(h.SetILinearizeAndHalftoneAndEncodeOneRasterLine(&processor), &h);
    EXPECT_EQ(h.SwitchHalftoneOld(prn.get(), 3), 1003);
    h.SetILinearizeAndHalftoneAndEncodeOneRasterLine(&h);
    h.halftoneMode = 0;
    EXPECT_EQ(h.SwitchHalftoneOld(prn.get(), 3), -5);
}

TEST(HalftoneRegistrySwitch, LinesRunTheRoutineChosenAtTheirPageOpen) {
    // Mode 44 at 720 dpi has no routine; lines of that page keep the page's choice even when the
    // resolution changes under them (the 1440 routine has no tables, it must not run), and the next
    // phase that is not a line chooses again.
    Log log;
    auto prn = MakeDriver(log);
    prn->printerResX = prn->printerResY = 720;
    CHalftone h(prn.get());
    h.halftoneMode = ModeNumber(HalftoneMode::EpsonR2400_1440x1440_VDS_CMYKcmkk);
    EXPECT_EQ(h.OpenPage(prn.get()), 0);
    // From here on a new lookup would match the 1440x1440 routine, so the zeros and the null
    // planes below show that the choice made at page open is still in force.
    prn->printerResX = prn->printerResY = 1440;
    std::vector<uint8_t> line(64);
    prn->lineData = line.data();
    prn->printWidth = 16;
    prn->horizontalFactor = 1;
    EXPECT_EQ(h.Process(prn.get()), 0);
    EXPECT_EQ(h.SwitchHalftone(prn.get(), HALF_PROCESS), 0);
    EXPECT_EQ(prn->pPlanes, nullptr);
    // A new mode is looked up at once, line or not.
    h.halftoneMode = 0;
    EXPECT_EQ(h.Process(prn.get()), -5);
    EXPECT_EQ(log.Count("CHalftone invalid halftone mode (0)"), 1);
}

TEST(HalftoneModeNames, NumbersOfTheTicket) {
    EXPECT_EQ(ModeNumber(HalftoneMode::NotSet), -1);
    EXPECT_EQ(ModeNumber(HalftoneMode::SE1_CMYK), 1);
    EXPECT_EQ(ModeNumber(HalftoneMode::Pro4000_VDS_CMYK), 18);
    // Enumerator and routine names need not agree: 41 is EpsonVDS_CMYKcm2x1 here, while its table
    // row is named SuperEnh2VDS_CMYKcm. The number is what links the two.
    EXPECT_EQ(ModeNumber(HalftoneMode::EpsonVDS_CMYKcm2x1), 41);
    EXPECT_EQ(ModeNumber(HalftoneMode::Screening), 51);
    EXPECT_EQ(ModeNumber(HalftoneMode::PlanarHalf), 117);
    EXPECT_EQ(ModeNumber(HalftoneMode::EpsonSE1VDS_CMYK3OGcm), 128);
}
