/*
 * Checks how the S50, S70 and R70 media classes pick a print-mode record for a medium and quality
 * index, and how they name qualities and list media. The selection tests load stub libraries with
 * records, let a fresh media object choose one, and compare the returned ID with the colour mode
 * and ink flags left in the object. The list tests go through a library instance instead, which
 * must be created before the media object builds its list. The stubs are shared by the whole
 * process, so the fixture resets them around each test. The last test does without the fixture and
 * reads real files from a temporary folder.
 */
#include "backend/surecolor/htm2/htm2_media_variants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/surecolor/epmc/surecolor_media_list.h"
#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2/htm2_load_library.h"
#include "backend/surecolor/htm2_test_support.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "support/test_dirs.h"

namespace {

using prntest::FakeBundleRegistry;
using prntest::ScopedBundleLoader;

// Ends in a slash because the paths below are made by plain concatenation.
const std::string kPlugins = "/fake/variants/PlugIns/";

// A print-mode library record of medium printModeID / 10.
epmcstub::Mode Record(int32_t index, int32_t id, int32_t resX, int32_t resY, int32_t pass, int32_t kind = 0,
                      int32_t method = 0) {
    // The two zeros are the white and metallic flags; a record that needs them goes through Inks.
    return htm2test::PrintModeRecord(index, id, resX, resY, pass, 0, 0, kind, method);
}

// Takes the record by value, so it can wrap a Record call inside a list and hand back the changed
// copy.
epmcstub::Mode Inks(epmcstub::Mode m, int32_t white, int32_t metallic) {
    m.useWhite = white;
    m.useMetallic = metallic;
    return m;
}

class VariantTest : public ::testing::Test {
protected:
    // Only the EPMC plug-in is registered here, which is enough for choosing a record; tests that
    // build lists add more plug-ins.
    void SetUp() override {
        epmcstub::Stub().Reset();
        htm2stub::Stub().Reset();
        registry.Add(kPlugins + "HTM2/Mac/EPMC.plugin", epmcstub::Exports());
    }
    void TearDown() override {
        epmcstub::Stub().Reset();
        htm2stub::Stub().Reset();
    }
    // Replaces the whole stub configuration, so a second call in a test drops the earlier records.
    // The modes argument overwrites whatever modes the given config held.
    void Serve(const std::vector<epmcstub::Mode>& modes, epmcstub::Config config = {}) {
        config.modes = modes;
        epmcstub::Stub().SetConfig(config);
    }

    FakeBundleRegistry registry;
    // Must stay below registry: members are built in declaration order and destroyed in reverse,
    // so the loader is gone before the registry it was given.
    ScopedBundleLoader scoped{registry};
};

// Snapshot of the results, taken because the media object dies when Choose returns.
struct Chosen {
    int id;
    int colorMode;
    bool white;
    bool metallic;
    int layerMethod;
};

// Runs one selection on a new media object, so no state carries over between calls. The object
// gets no library instance, and 3217 is passed for all three classes.
template <class Media>
Chosen Choose(int mediaID, int quality, const std::string& folder = kPlugins) {
    Media media(folder, nullptr, 3217);
    media.SetIniFolder();
    // A value that no test expects, so a correct colour mode afterwards shows that GetPrintModeID
    // set it, also when it found nothing.
    media.m_nColorMode = 99;
    const int id = media.GetPrintModeID(mediaID, quality, false, false, false);
    return {id, media.m_nColorMode, media.m_bWhite, media.m_bMetallic, media.m_nLayerMethod};
}

// A record belongs to the medium given by its ID / 10, so 1230 and 1231 are both medium 123.
// Asking for 200123 selects the record with layer method 2 (1231), while 123 and 100123 select the
// one with method 1 (1230).
TEST_F(VariantTest, TheMatchedRecordsAreWalkedWhereverTheListHasThem) {
    // Medium 123's records are scattered; a record of medium 456 lies between them and fits too.
    Serve({Record(1, 1230, 720, 720, 240, 2, 1), Record(2, 4560, 720, 720, 240),
           Record(3, 7890, 720, 720, 240), Inks(Record(4, 1231, 720, 720, 240, 2, 2), 1, 0)});
    const auto split = Choose<CHTM2MediaS70>(200123, 1);
    EXPECT_EQ(split.id, 1231);
    EXPECT_EQ(split.colorMode, 5);
    EXPECT_TRUE(split.white);
    EXPECT_EQ(split.layerMethod, 2);
    EXPECT_EQ(Choose<CHTM2MediaS70>(123, 1).id, 1230);
    EXPECT_EQ(Choose<CHTM2MediaS70>(100123, 1).id, 1230);
    EXPECT_EQ(Choose<CHTM2MediaR70>(200123, 1).id, -1);  // no R70 row for 720x720 index 1
    EXPECT_EQ(Choose<CHTM2MediaR70>(200123, 0).id, -1);  // pass 240 is not 8 Pass (Speed)
    EXPECT_EQ(Choose<CHTM2MediaS50>(123, 0).id, 1230);
    // Where the medium's only fitting record is the last of the list.
    Serve({Record(1, 1230, 720, 1440, 244), Record(2, 4560, 720, 720, 240), Record(3, 1232, 720, 720, 240)});
    EXPECT_EQ(Choose<CHTM2MediaS70>(123, 1).id, 1232);
    EXPECT_EQ(Choose<CHTM2MediaS50>(123, 0).id, 1232);
}

// A custom medium is matched by the number after the semicolon in the record's text. 10200017 asks
// for layer method 2 and number 17, which gives 101000001; 10100017 asks for method 1 and gives
// 101000000. With number 0, as in 10100000, the record whose text is just "Plain" is found.
TEST_F(VariantTest, CustomMediaAskForTheirLayerMethodAndATextWithoutSemicolonIsFound) {
    Serve({Record(1, 1230, 720, 720, 240), Inks(Record(2, 101000000, 720, 720, 240, 2, 1), 1, 0),
           Inks(Record(3, 101000001, 720, 720, 240, 2, 2), 1, 0), Record(4, 101000005, 720, 720, 240)});
    // Record has no parameter for the text, so the served modes are fetched back, edited and
    // served again. The positions count from 0: modes[1] is the record with index 2.
    auto modes = epmcstub::Stub().GetConfig().modes;
    modes[1].customText = "Mesh;17";
    modes[2].customText = "Mesh;17";
    modes[3].customText = "Plain";
    Serve(modes);
    const auto split = Choose<CHTM2MediaS70>(10200017, 1);
    EXPECT_EQ(split.id, 101000001);
    EXPECT_EQ(split.colorMode, 5);
    const auto multi = Choose<CHTM2MediaS70>(10100017, 1);
    EXPECT_EQ(multi.id, 101000000);
    EXPECT_EQ(multi.colorMode, 4);
    EXPECT_TRUE(multi.white);
    EXPECT_EQ(Choose<CHTM2MediaS70>(10100000, 1).id, 101000005);
    EXPECT_EQ(Choose<CHTM2MediaS50>(10100000, 0).id, 101000005);
}

TEST_F(VariantTest, AFailedRecordReadLeavesTheRecordsBeforeItToChooseFrom) {
    epmcstub::Config failing;
    // The third read fails, so the list ends after 4560 and 1230. Medium 123 is still found, but
    // 1240 in fourth place is never reached and medium 124 gets -1.
    failing.failAtInfo = 3;
    Serve({Record(1, 4560, 720, 720, 240), Record(2, 1230, 720, 720, 240), Record(3, 1231, 720, 720, 240),
           Record(4, 1240, 720, 720, 240)},
          failing);
    EXPECT_EQ(Choose<CHTM2MediaS70>(123, 1).id, 1230);
    const auto missing = Choose<CHTM2MediaS70>(124, 1);
    EXPECT_EQ(missing.id, -1);
    // Colour mode 4 is set even when no record fits.
    EXPECT_EQ(missing.colorMode, 4);
    EXPECT_EQ(Choose<CHTM2MediaR70>(124, 3).id, -1);
}

TEST_F(VariantTest, TheS70Takes360DpiRecordsOnlyForQualityIndexZero) {
    Serve({Record(1, 1230, 360, 720, 240), Record(2, 1231, 720, 720, 240), Record(3, 1232, 720, 1440, 241)});
    EXPECT_EQ(Choose<CHTM2MediaS70>(123, 1).id, 1231);
    EXPECT_EQ(Choose<CHTM2MediaS70>(123, 0).id, 1230);
    // Past the 360-dpi record, 720x720 wants index 1 or 2 and 720x1440 takes any index.
    EXPECT_EQ(Choose<CHTM2MediaS70>(123, 3).id, 1232);
    // Record 1231 with pass 240 fits index 1 but not index 2, so the choice moves on to 1232.
    EXPECT_EQ(Choose<CHTM2MediaS70>(123, 2).id, 1232);
}

// With layer method 2, a record of kind 4 with both inks gives the S70 colour mode 6, and in the
// tests above kind 2 with white gives 5. With method 1 the mode stays 4 although both ink flags
// are set.
TEST_F(VariantTest, ColourModeAndFlagsComeFromTheChosenRecord) {
    Serve({Inks(Record(1, 1230, 720, 720, 240, 4, 2), 1, 1), Inks(Record(2, 1231, 720, 720, 240, 4, 1), 1, 1),
           Record(3, 4560, 720, 720, 240), Inks(Record(4, 4561, 720, 1440, 240, 2, 2), 1, 0),
           Record(5, 7890, 720, 720, 242, 0, 7)});
    const auto s70split = Choose<CHTM2MediaS70>(200123, 1);
    EXPECT_EQ(s70split.id, 1230);
    EXPECT_EQ(s70split.colorMode, 6);
    const auto s70multi = Choose<CHTM2MediaS70>(100123, 1);
    EXPECT_EQ(s70multi.id, 1231);
    EXPECT_EQ(s70multi.colorMode, 4);
    EXPECT_TRUE(s70multi.white && s70multi.metallic);
    EXPECT_EQ(s70multi.layerMethod, 1);
    // The S50 has no layer test; its first fitting record of medium 123 prints white split head.
    const auto s50 = Choose<CHTM2MediaS50>(100123, 0);
    EXPECT_EQ(s50.id, 1230);
    EXPECT_EQ(s50.colorMode, 5);
    EXPECT_TRUE(s50.white);
    EXPECT_FALSE(s50.metallic);  // never read by the S50
    const auto plain = Choose<CHTM2MediaS50>(456, 0);
    EXPECT_EQ(plain.id, 4560);
    EXPECT_EQ(plain.colorMode, 4);
    EXPECT_FALSE(plain.white);
    // Index 2 passes over 4560 and reaches 4561, a white record of layer method 2, hence mode 5
    // instead of 4.
    EXPECT_EQ(Choose<CHTM2MediaS50>(456, 2).colorMode, 5);
    // A record without a layer kind fits the R70 whatever its layer method.
    EXPECT_EQ(Choose<CHTM2MediaR70>(789, 0).id, 7890);
    EXPECT_EQ(Choose<CHTM2MediaR70>(200789, 0).id, 7890);
    EXPECT_EQ(Choose<CHTM2MediaR70>(200123, 0).id, -1);
}

// Nothing is registered under this folder, so opening the plug-in fails and the variants fall back
// to ID -1 and colour mode 4.
TEST_F(VariantTest, WithoutTheLibraryEveryVariantAnswersMinusOne) {
    const std::string elsewhere = "/fake/none/PlugIns/";
    for (const auto& chosen :
         {Choose<CHTM2MediaS50>(123, 0, elsewhere), Choose<CHTM2MediaS70>(123, 0, elsewhere)}) {
        EXPECT_EQ(chosen.id, -1);
        EXPECT_EQ(chosen.colorMode, 4);
    }
    const auto r70 = Choose<CHTM2MediaR70>(123, 0, elsewhere);
    EXPECT_EQ(r70.id, -1);
    EXPECT_EQ(r70.colorMode, 4);
    // One attempt for each of the three Choose calls; a failed open is not repeated within a call.
    EXPECT_EQ(registry.OpenCalls(elsewhere + "HTM2/Mac/EPMC.plugin"), 3);
}

TEST_F(VariantTest, EachVariantOpensItsPrintModeFolderUnderThePluginFolder) {
    Serve({Record(1, 1230, 720, 720, 240)});
    // The chosen IDs don't matter here; the calls are made for the instances they create, and
    // their order fixes the order of the history below.
    Choose<CHTM2MediaS50>(123, 0);
    Choose<CHTM2MediaS70>(123, 1);
    Choose<CHTM2MediaR70>(123, 0);
    const auto created = epmcstub::Stub().History();
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[0].printModeFolder, kPlugins + "HTM2/EPMCS50600");
    EXPECT_EQ(created[0].moduleIni, kPlugins + "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini");
    EXPECT_EQ(created[1].printModeFolder, kPlugins + "HTM2/EPMCS70600");
    EXPECT_EQ(created[1].moduleIni, kPlugins + "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini");
    EXPECT_EQ(created[2].printModeFolder, kPlugins + "HTM2/EPMCR706X0");
    EXPECT_EQ(created[2].moduleIni, kPlugins + "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini");
    // Once Choose has returned, no instance may be left alive, and each of the three opens must be
    // matched by a close.
    EXPECT_TRUE(epmcstub::Stub().Live().empty());
    EXPECT_EQ(registry.Closes(kPlugins + "HTM2/Mac/EPMC.plugin"), 3);
}

TEST_F(VariantTest, QualityNameTablesAAndB) {
    // Column a is the S50's name, column b the one shared by the S70 and R70. The dpi in a name
    // need not equal the resolution passed in: 242 at 720x1440 reads "Production (720x720 dpi)" in
    // column b.
    struct Case {
        long quality, mediaID, resX, resY;
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {240, 4010, 1440, 1440, "Production (720x1440 dpi)", ""},
        {240, 3002, 720, 720, "Unknown Quality", "High Speed (720x720 dpi)"},
        {240, 4000, 720, 720, "Speed (720x720 dpi)", "High Speed (720x720 dpi)"},
        {241, 4000, 720, 720, "Production2 (720x720 dpi)", "Unknown Quality"},
        {240, 4000, 720, 1440, "Production1 (720x1440 dpi)", "High Quality (720x1440 dpi)"},
        {242, 4000, 720, 1440, "Quality (720x1440 dpi)", "Production (720x720 dpi)"},
        {242, 4000, 720, 720, "Unknown Quality", "Production (720x720 dpi)"},
        {243, 4005, 720, 720, "Production2 (720x720 dpi)", "Unknown Quality"},
        {240, 4005, 360, 720, "Quality (720x1440 dpi)", "Draft (360x720 dpi)"},
        {241, 4010, 720, 720, "Quality (720x1440 dpi)", "Unknown Quality"},
        {244, 4000, 1440, 1440, "Unknown Quality", "High Quality (720x720 dpi)"},
    };
    // No library instance is needed, since the names are worked out from the four arguments.
    CHTM2MediaS50 s50(kPlugins, nullptr, 3213);
    CHTM2MediaS70 s70(kPlugins, nullptr, 3217);
    CHTM2MediaR70 r70(kPlugins, nullptr, 3230);
    for (const Case& c : cases) {
        EXPECT_EQ(s50.strQualityID2QualityName(c.quality, c.mediaID, c.resX, c.resY), c.a)
            << c.quality << "/" << c.mediaID;
        EXPECT_EQ(s70.strQualityID2QualityName(c.quality, c.mediaID, c.resX, c.resY), c.b)
            << c.quality << "/" << c.mediaID;
        EXPECT_EQ(r70.strQualityID2QualityName(c.quality, c.mediaID, c.resX, c.resY), c.b)
            << c.quality << "/" << c.mediaID;
    }
}

// The HTM2 list of a variant: no filter and no "Media.ini", names with the variant's flags.
class VariantListTest : public VariantTest {
protected:
    void SetUp() override {
        // Must run first: it resets the stubs and would wipe the default configuration set at the
        // end.
        VariantTest::SetUp();
        registry.Add(kPlugins + "HTM2/Mac/EPHR_KG01.plugin", htm2stub::Exports());
        registry.Add(kPlugins + "HTM2/Mac/EPHR_KG02.plugin", htm2stub::Exports());
        registry.Add(kPlugins + "HTM2/Mac/EPHR_KG05.plugin", htm2stub::Exports());
        htm2stub::Config config;
        auto mode = [](int32_t index, std::map<EPHR_PARAM_ID, std::vector<int32_t>> flags) {
            htm2stub::PrintMode m;
            m.index = index;
            m.values = {{301, {4000}}, {302, {720}}, {303, {720}}, {304, {240}}};
            // insert keeps keys that already exist, so flags can add parameters but not replace
            // the four common ones.
            m.values.insert(flags.begin(), flags.end());
            return m;
        };
        config.printModes = {mode(400005, {{422, {1}}, {423, {1}}}), mode(400012, {{422, {1}}}),
                             mode(400013, {{319, {1}}}), mode(1000001, {{422, {1}}})};
        // Makes the query of 422 for mode 1000001 return an error code, which separates a variant
        // that checks the answer from one that just uses the value.
        config.fillAnswers[{1000001, 422}] = 0x03000000;  // the value is written all the same
        htm2stub::Stub().SetDefaultConfig(config);
    }
};

TEST_F(VariantListTest, NamesCarryTheFlagsOfEachModeAndNothingIsFiltered) {
    CHTM2LoadLibrary lib(kPlugins.c_str(), 3217);
    ASSERT_EQ(lib.CreateInstance(SpoolCallback, nullptr), 0);
    CHTM2MediaS70 s70(kPlugins, &lib, 3217);
    ASSERT_TRUE(s70.BuildMediaList());
    EXPECT_EQ(s70.m_PrintModeIndexes, (std::vector<long>{400005, 400012, 400013, 1000001}));
    // This mode has both 422 and 423 set; the S70 names it after the metallic ink, the R70 below
    // after the white.
    EXPECT_EQ(s70.m_CompleteList[400005].strMediaName, "Vinyl (Metallic ink)");
    EXPECT_EQ(s70.m_CompleteList[400012].strMediaName, "Vinyl (White ink)");
    EXPECT_EQ(s70.m_CompleteList[400013].strMediaName, "Vinyl (Outdoor)");
    EXPECT_EQ(s70.m_CompleteList[1000001].strMediaName, "Vinyl");  // the white answer failed
    EXPECT_EQ(s70.m_CompleteList[400013].strQualityName, "High Speed (720x720 dpi)");
    const sPRINTSTRUCT& all = s70.m_MediaModes[4000];  // the custom mode keeps its media type
    EXPECT_EQ(all.vecPrintModeID, (std::vector<long>{400005, 400012, 400013, 1000001}));
    // Runs parallel to vecPrintModeID: the true in third place belongs to 400013, the mode with
    // 319 set.
    EXPECT_EQ(all.vecOutdoor, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(s70.m_MediaModes.size(), 1u);

    CHTM2LoadLibrary r70lib(kPlugins.c_str(), 3230);
    ASSERT_EQ(r70lib.CreateInstance(SpoolCallback, nullptr), 0);
    CHTM2MediaR70 r70(kPlugins, &r70lib, 3230);
    ASSERT_TRUE(r70.BuildMediaList());
    EXPECT_EQ(r70.m_CompleteList[400005].strMediaName, "Vinyl (White ink)");
    EXPECT_EQ(r70.m_CompleteList[1000001].strMediaName, "Vinyl (White ink)");  // the R70 ignores the answer
    EXPECT_EQ(r70.m_CompleteList[400013].strMediaName, "Vinyl");
    EXPECT_EQ(r70.m_MediaModes[4000].vecOutdoor.size(), 4u);

    CHTM2LoadLibrary s50lib(kPlugins.c_str(), 3213);
    ASSERT_EQ(s50lib.CreateInstance(SpoolCallback, nullptr), 0);
    CHTM2MediaS50 s50(kPlugins, &s50lib, 3213);
    ASSERT_TRUE(s50.BuildMediaList());
    EXPECT_EQ(s50.m_CompleteList[400013].strMediaName, "Vinyl");
    EXPECT_EQ(s50.m_CompleteList[400012].strQualityName, "Speed (720x720 dpi)");
    EXPECT_EQ(s50.m_MediaModes[4000].vecPrintModeID.size(), 4u);
    // The S50 leaves this vector empty although it lists four modes, so it can't be indexed by a
    // mode's position there.
    EXPECT_TRUE(s50.m_MediaModes[4000].vecOutdoor.empty());
}

// The stand-in library from disk reads its print modes from the print-mode folder under the
// plug-in folder; the current folder plays no part.
TEST(HTM2MediaVariantOnDisk, ThePrintModeFolderIsFoundFromAnyCurrentFolder) {
    prntest::TempDir root;
    prntest::TempDir cwd;
    // Declared after cwd, so it is destroyed before the folder it was pointed at.
    prntest::ScopedCwd inCwd(cwd.path());
    const std::string plugins = root.path() + "/PlugIns/";
    std::filesystem::create_directories(plugins + "HTM2/Mac");
    std::filesystem::create_directories(plugins + "HTM2/EPMCS70600");
    std::filesystem::create_symlink(PRN_EPMC_STUB, plugins + "HTM2/Mac/EPMC.plugin");
    // The columns give the layer method before the kind, the reverse of Record's parameters. The
    // second record has white on and 2 for both, so 200123 finds it and sets colour mode 5.
    prntest::WriteFile(plugins + "HTM2/EPMCS70600/printmodes.txt",
                       "# index id resX resY media pass white metallic method kind [text]\n"
                       "3 4560 720 720 4000 240 0 0 0 0\n"
                       "7 1230 720 720 4000 240 1 0 2 2\n"
                       "9 101000002 720 1440 4000 241 0 0 0 0 Mesh;17\n");
    CHTM2MediaS70 media(plugins, nullptr, 3217);
    media.SetIniFolder();
    EXPECT_EQ(media.GetPrintModeID(200123, 1, false, false, false), 1230);
    EXPECT_EQ(media.m_nColorMode, 5);
    CHTM2MediaS70 custom(plugins, nullptr, 3217);
    // Chosen without a call to SetIniFolder, so the print-mode folder must already follow from the
    // constructor's plug-in folder.
    EXPECT_EQ(custom.GetPrintModeID(10100017, 3, false, false, false), 101000002);
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

}  // namespace
