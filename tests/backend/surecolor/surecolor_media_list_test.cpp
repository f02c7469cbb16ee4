/*
 * Drives the three SureColor media list classes against a stub print-mode library and compares the
 * names, media IDs, quality names and pass codes they produce. Data flows one way: a test serves
 * mode records to the stub, a list loads them through Init and GetPrintModeInfoList, and
 * BuildMediaNameList or BuildQualityList derives what is checked. Init has to succeed before
 * records can be read, and records have to be read before names or quality lists are built. The
 * stub is shared by the whole process, so the fixture resets it before and after a test. The
 * quality tables need no library, and those tests use lists that were never initialised.
 */
#include "backend/surecolor/epmc/surecolor_media_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/surecolor/fake_bundles.h"
#include "epmc_stub.h"

namespace {

using prntest::FakeBundleRegistry;
using prntest::ScopedBundleLoader;

// The bundle is registered under this text in the fake registry, so no such folder has to exist on
// disk. The trailing slash matters because the tests append relative paths directly.
const std::string kPlugins = "/fake/media/PlugIns/";

// A built-in mode: index, printModeID, media type, layer kind and method.
epmcstub::Mode Mode(int32_t index, int32_t id, int32_t type, int32_t kind = 0, int32_t method = 0) {
    epmcstub::Mode m;
    m.index = index;
    m.printModeID = id;
    m.mediaType = type;
    m.layerKind = kind;
    m.layerMethod = method;
    return m;
}

// The media type is fixed at 4000, which would otherwise be named "Vinyl", so a result such as
// "Mesh" proves that the custom text took over. The text has the form name;number.
epmcstub::Mode Custom(int32_t index, int32_t id, const std::string& text, int32_t method = 0) {
    epmcstub::Mode m = Mode(index, id, 4000, 0, method);
    m.customText = text;
    return m;
}

class MediaListTest : public ::testing::Test {
protected:
    void SetUp() override {
        epmcstub::Stub().Reset();
        registry.Add(kPlugins + "HTM2/Mac/EPMC.plugin", epmcstub::Exports());
    }
    void TearDown() override { epmcstub::Stub().Reset(); }
    // The modes overwrite whatever config.modes held, so a caller passes a config only for its
    // other settings, such as a failing create call or a failing record read.
    void Serve(const std::vector<epmcstub::Mode>& modes, epmcstub::Config config = {}) {
        config.modes = modes;
        epmcstub::Stub().SetConfig(config);
    }
    // The names and media IDs a built list offers, in its order.
    template <class List>
    std::vector<std::pair<std::string, int>> Offered(List& list) {
        // Pairs each distinct name with the next media ID. The name map can hold several modes
        // under one key, while the ID list has one entry per distinct name, so the loop jumps with
        // upper_bound instead of stepping. With modes 123 and 456 both named "Vinyl", only one
        // pair comes out.
        std::vector<std::pair<std::string, int>> out;
        auto id = list.m_MediaIDs.begin();
        for (auto it = list.m_MediaByName.begin(); it != list.m_MediaByName.end();
             it = list.m_MediaByName.upper_bound(it->first)) {
            // If the ID list runs out early, -999 takes the missing place and the comparison in
            // the test fails visibly instead of reading past the end.
            out.emplace_back(it->first, id != list.m_MediaIDs.end() ? *id++ : -999);
        }
        // Catches the opposite mismatch, more IDs than distinct names.
        EXPECT_EQ(id, list.m_MediaIDs.end());
        return out;
    }
    // The list class is a parameter so that the R70 variant can run through the same steps. The
    // file paths stay those of the S70 whatever the class, which is enough because the modes come
    // from the stub configuration.
    template <class List = CSureColorMediaList>
    std::vector<std::pair<std::string, int>> Build(const std::vector<epmcstub::Mode>& modes,
                                                   int model = 3217) {
        Serve(modes);
        const SureColorPrintModeFiles files = SureColorFilesS70(kPlugins);
        List list(kPlugins.c_str(), files.printModeFolder.c_str(), files.moduleIni.c_str(), model);
        // EXPECT is used here because GoogleTest's ASSERT macros return without a value and so
        // cannot stand in a function that returns one.
        EXPECT_TRUE(list.Init());
        EXPECT_TRUE(list.GetPrintModeInfoList());
        list.BuildMediaNameList();
        return Offered(list);
    }

    FakeBundleRegistry registry;
    // Declared after the registry it refers to, so it is destroyed first and the registry outlives
    // it.
    ScopedBundleLoader scoped{registry};
};

using Offer = std::vector<std::pair<std::string, int>>;

TEST_F(MediaListTest, FilesAreBuiltFromThePluginFolder) {
    EXPECT_EQ(SureColorFilesS50(kPlugins).printModeFolder, kPlugins + "HTM2/EPMCS50600");
    EXPECT_EQ(SureColorFilesS50(kPlugins).moduleIni, kPlugins + "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini");
    EXPECT_EQ(SureColorFilesS70(kPlugins).printModeFolder, kPlugins + "HTM2/EPMCS70600");
    EXPECT_EQ(SureColorFilesS70(kPlugins).moduleIni, kPlugins + "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini");
    EXPECT_EQ(SureColorFilesR70(kPlugins).printModeFolder, kPlugins + "HTM2/EPMCR706X0");
    EXPECT_EQ(SureColorFilesR70(kPlugins).moduleIni, kPlugins + "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini");
    EXPECT_EQ(SureColorEPMCBundlePath(kPlugins), kPlugins + "HTM2/Mac/EPMC.plugin");
    // A plug-in folder given without its trailing slash yields the same bundle path as one given
    // with it.
    EXPECT_EQ(SureColorEPMCBundlePath("/fake/media/PlugIns"), kPlugins + "HTM2/Mac/EPMC.plugin");
}

TEST_F(MediaListTest, InitNeedsBothFilesTheBundleAndAnInstance) {
    Serve({Mode(1, 40001, 4000)});
    {
        // An empty print-mode folder or an empty module file makes Init fail even though the
        // bundle is registered and the stub has a mode to serve.
        CSureColorMediaList noFolder(kPlugins.c_str(), "", "x.ini", 3217);
        EXPECT_FALSE(noFolder.Init());
        CSureColorMediaList noIni(kPlugins.c_str(), "modes", "", 3217);
        EXPECT_FALSE(noIni.Init());
        CSureColorMediaList noBundle("/fake/elsewhere/PlugIns/", "modes", "x.ini", 3217);
        EXPECT_FALSE(noBundle.Init());
        // After a failed Init, reading the records reports failure as well.
        EXPECT_FALSE(noBundle.GetPrintModeInfoList());
    }
    // Still zero after three failed lists: the two with an empty path gave up before opening the
    // bundle, and the third looked under another folder.
    EXPECT_EQ(registry.OpenCalls(kPlugins + "HTM2/Mac/EPMC.plugin"), 0);
    epmcstub::Config refusing;
    // A nonzero create result makes the instance creation fail after the bundle has been opened,
    // which is a later failure point than the ones above.
    refusing.createResult = 0x00010007;
    Serve({Mode(1, 40001, 4000)}, refusing);
    {
        CSureColorMediaList list(kPlugins.c_str(), "modes", "x.ini", 3217);
        EXPECT_FALSE(list.Init());
    }
    Serve({Mode(1, 40001, 4000)});
    {
        CSureColorMediaList list(kPlugins.c_str(), "modes", "x.ini", 3217);
        EXPECT_TRUE(list.Init());
        EXPECT_EQ(epmcstub::Stub().Live().size(), 1u);
    }
    // Every list released its instance and library, whether or not Init succeeded.
    EXPECT_TRUE(epmcstub::Stub().Live().empty());
    // Two closes belong to the refused list and the successful one. The three earlier lists never
    // opened this bundle, so they add nothing.
    EXPECT_EQ(registry.Closes(kPlugins + "HTM2/Mac/EPMC.plugin"), 2);
}

TEST_F(MediaListTest, NamesAndMediaIDsOfBuiltInModesAndTheirLayerVariants) {
    // The media ID is the print-mode ID divided by 10: 1230 gives 123 and 4560 gives 456. Both are
    // named "Vinyl", so only the first ID is offered.
    EXPECT_EQ(Build({Mode(1, 1230, 4000), Mode(2, 4560, 4000)}), (Offer{{"Vinyl", 123}}));
    // Layer method 2 adds 200000 to the base ID, so 123 becomes 200123. Method 1 in the next check
    // adds 100000 and a longer suffix.
    EXPECT_EQ(Build({Mode(1, 1230, 4000, 2, 2)}), (Offer{{"Vinyl (White[Surface])", 200123}}));
    EXPECT_EQ(Build({Mode(1, 1230, 4000, 2, 1)}),
              (Offer{{"Vinyl (White[Surface]/Multi pass layer print)", 100123}}));
    // Layer kind 1 is the exception: it adds its own suffix but keeps the plain ID 123, although
    // its method is 1.
    EXPECT_EQ(Build({Mode(1, 1230, 4000, 1, 1)}), (Offer{{"Vinyl (Outdoor)", 123}}));
    // Kind 4 with method 0 still counts as multi pass and gets 100123, whereas kind 0 with method
    // 0 stays at 123. The offset therefore depends on kind and method together.
    EXPECT_EQ(Build({Mode(1, 1230, 4001, 4, 0)}),
              (Offer{{"Vinyl (long term) (Metallic-Silver/Multi pass layer print)", 100123}}));
    EXPECT_EQ(Build({Mode(1, 1230, 4010, 3, 2)}), (Offer{{"Transparent (PET) (White[Reverse])", 200123}}));
    // A layer kind without a name: split head still names it, multi-pass adds nothing.
    EXPECT_EQ(Build({Mode(1, 1230, 6002, 7, 2)}), (Offer{{"Synthetic paper ()", 200123}}));
    EXPECT_EQ(Build({Mode(1, 1230, 6002, 7, 1)}), (Offer{{"Synthetic paper", 100123}}));
    // A media type missing from the table has no name of its own.
    EXPECT_EQ(Build({Mode(1, 1230, 5000), Mode(2, 7770, 5000, 2, 2)}),
              (Offer{{"", 123}, {" (White[Surface])", 200777}}));
    // Names in name order; within a name the first in media-type and list order.
    EXPECT_EQ(Build({Mode(1, 50, 4005), Mode(2, 40, 3002), Mode(3, 30, 3002)}),
              (Offer{{"Banner", 5}, {"Fabric", 4}}));
}

TEST_F(MediaListTest, CustomMediaAreNamedAndNumberedFromTheirText) {
    // A custom ID is the number from the text plus 10100000 for layer method 0, so 17 gives
    // 10100017. Method 2 on the next line uses 10200000 instead.
    EXPECT_EQ(Build({Custom(1, 101000000, "Mesh;17")}), (Offer{{"Mesh", 10100017}}));
    EXPECT_EQ(Build({Custom(1, 101000000, "Mesh;17", 2)}), (Offer{{"Mesh", 10200017}}));
    // The name ends at the first semicolon. The remainder "b;5" does not start with a digit and
    // counts as number 0, which leaves the bare 10100000.
    EXPECT_EQ(Build({Custom(1, 101000000, "A;b;5")}), (Offer{{"A", 10100000}}));
    // A custom text on a print-mode ID below the custom range: no name, ID 0.
    EXPECT_EQ(Build({Custom(1, 99999999, "Mesh;17")}), (Offer{{"", 0}}));
}

TEST_F(MediaListTest, ACustomTextWithoutSemicolonIsAllNameAndTheBuildGoesOn) {
    // The text without a semicolon stands between valid modes, so the check also shows that the
    // modes after it are still processed.
    Serve({Mode(1, 1230, 4000), Custom(2, 101000001, "Mesh"), Custom(3, 101000002, "Canvas;3"),
           Mode(4, 1240, 4005)});
    const SureColorPrintModeFiles files = SureColorFilesS70(kPlugins);
    CSureColorMediaList list(kPlugins.c_str(), files.printModeFolder.c_str(), files.moduleIni.c_str(), 3217);
    ASSERT_TRUE(list.Init() && list.GetPrintModeInfoList());
    list.BuildMediaNameList();
    EXPECT_EQ(Offered(list),
              (Offer{{"Banner", 124}, {"Canvas", 10100003}, {"Mesh", 10100000}, {"Vinyl", 123}}));
    std::vector<long> indexes;
    // The results are zero-based positions in m_PrintModes, not the index field of the mode: the
    // "Mesh" record has index 2 but position 1.
    list.BuildQualityList(10100000, indexes);
    EXPECT_EQ(indexes, (std::vector<long>{1}));
    // CreateCustomMediaID leaves out the layer part, so number 0 gives 10000000 here while the
    // offered ID is 10100000.
    EXPECT_EQ(list.CreateCustomMediaID(list.m_PrintModes[1].base), 10000000);
}

TEST_F(MediaListTest, QualityListsFoldLayerVariantsOntoTheirMedium) {
    // Positions 0 and 3 share medium 123 (1230 / 10 and 1231 / 10), the latter as a layer variant.
    // Positions 1 and 4 are custom medium 17 with different layer methods. Position 5 has ID 123,
    // which is medium 12 and must not be confused with medium 123.
    Serve({Mode(1, 1230, 4000), Custom(2, 101000000, "Mesh;17", 2), Mode(3, 4560, 4000),
           Mode(4, 1231, 4000, 2, 2), Custom(5, 101000001, "Mesh;17"), Mode(6, 123, 4000)});
    CSureColorMediaList list(kPlugins.c_str(), "modes", "x.ini", 3217);
    ASSERT_TRUE(list.Init() && list.GetPrintModeInfoList());
    // Layer offsets are removed before matching, so 123, 100123 and 200123 find the same modes,
    // and 10000017 finds both custom ones. 300123 lies outside the known offsets and finds
    // nothing.
    const std::pair<int, std::vector<long>> cases[] = {
        {123, {0, 3}},      {100123, {0, 3}}, {200123, {0, 3}}, {10100017, {1, 4}},
        {10200017, {1, 4}}, {12, {5}},        {300123, {}},     {10000017, {1, 4}},
    };
    for (const auto& [mediaID, expected] : cases) {
        // The 99 already in the vector has to be gone afterwards, since BuildQualityList replaces
        // the content instead of appending to it.
        std::vector<long> indexes{99};
        list.BuildQualityList(mediaID, indexes);
        EXPECT_EQ(indexes, expected) << mediaID;
    }
    // A built-in mode has no custom ID, which is reported as -1.
    EXPECT_EQ(list.CreateCustomMediaID(list.m_PrintModes[0].base), -1);
    // The custom range of print-mode IDs starts exactly at 100000000.
    EXPECT_TRUE(list.bCustomMedia(100000000));
    EXPECT_FALSE(list.bCustomMedia(99999999));
}

// One lookup in a quality table: a resolution and a pass code in, a name and an index out. A
// combination missing from the table gives "unknown Quality" and -1.
struct QualityCase {
    int resX, resY, pass;
    const char* name;
    int index;
};

template <class List>
void ExpectQualities(const std::vector<QualityCase>& cases, const char* variant) {
    // The list is never initialised, because the quality lookup works from fixed tables and needs
    // no library.
    List list(kPlugins.c_str(), "modes", "x.ini", 3217);
    for (const QualityCase& c : cases) {
        // Both outputs start with values no table contains, so a lookup that leaves either one
        // unset fails the comparison.
        std::string name = "x";
        int index = 99;
        list.GetQuality(c.resX, c.resY, c.pass, name, index);
        EXPECT_EQ(name, c.name) << variant << " " << c.resX << "x" << c.resY << " " << c.pass;
        EXPECT_EQ(index, c.index) << variant << " " << c.resX << "x" << c.resY << " " << c.pass;
        EXPECT_EQ(list.strGetQualityName(c.resX, c.resY, c.pass), c.name) << variant;
    }
}

TEST_F(MediaListTest, QualityTablesOfTheThreeLists) {
    // At 360 dpi wide, heights 720 and 1440 both map to index 0 and to the same text, which says
    // 360x720. Width and height are not interchangeable: 1440x720 is unknown although 720x1440 is
    // listed.
    ExpectQualities<CSureColorMediaList>({{360, 720, 241, "Draft (360x720 dpi)", 0},
                                          {360, 1440, 240, "Draft (360x720 dpi)", 0},
                                          {720, 720, 240, "Speed (720x720 dpi)", 1},
                                          {720, 720, 242, "Production (720x720 dpi)", 2},
                                          {720, 720, 245, "Production (720x720 dpi)", 2},
                                          {720, 720, 241, "unknown Quality", -1},
                                          {720, 1440, 244, "Quality (720x1440 dpi)", 3},
                                          {1440, 1440, 245, "High Quality (1440x1440 dpi)", 4},
                                          {1440, 720, 240, "unknown Quality", -1}},
                                         "S70");
    // Indexes are private to a list class: 720x720 with code 240 is "Speed" in both tables, but 0
    // here and 1 for the S70. An index must therefore go back to the class that produced it.
    ExpectQualities<CSureColorMediaListS50>({{720, 720, 240, "Speed (720x720 dpi)", 0},
                                             {720, 720, 241, "Production2 (720x720 dpi)", 1},
                                             {720, 720, 243, "Production2 (720x720 dpi)", 1},
                                             {720, 1440, 240, "Production1 (720x1440 dpi)", 2},
                                             {720, 1440, 243, "Quality (720x1440 dpi)", 3},
                                             {720, 1440, 244, "unknown Quality", -1},
                                             {360, 720, 240, "unknown Quality", -1}},
                                            "S50");
    // This table names qualities by pass count and puts no resolution in the text, so the same
    // code can mean different things: 242 is "8 Pass (Speed)" at 720x720 and "16 Pass" at
    // 720x1440.
    ExpectQualities<CSureColorMediaListR70>({{720, 720, 242, "8 Pass (Speed)", 0},
                                             {720, 720, 243, "8 Pass (Production)", 1},
                                             {720, 1440, 240, "10 Pass", 2},
                                             {720, 1440, 241, "12 Pass", 3},
                                             {720, 1440, 242, "16 Pass", 4},
                                             {1440, 1440, 241, "18 Pass", 5},
                                             {720, 1440, 244, "unknown Quality", -1},
                                             {720, 720, 240, "unknown Quality", -1}},
                                            "R70");
}

// The reverse lookup: a resolution and a quality index in, and possibly several pass codes out. An
// empty list means the pair is not in the table.
struct CodesCase {
    int resX, resY, index;
    std::vector<int> codes;
};

template <class List>
void ExpectCodes(const std::vector<CodesCase>& cases, const char* variant) {
    List list(kPlugins.c_str(), "modes", "x.ini", 3217);
    for (const CodesCase& c : cases) {
        std::vector<int> codes{7};  // appended to, not cleared
        list.QualityIndex2Quality(c.resX, c.resY, c.index, codes);
        std::vector<int> expected{7};
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(codes, expected) << variant << " " << c.resX << "x" << c.resY << " index " << c.index;
    }
}

TEST_F(MediaListTest, PassCodesOfAQualityIndex) {
    // The index is not always checked against the resolution: 360x720 returns 240 even for index
    // 3, and 720x1440 returns two codes for index 0. At 720x720 it does decide, and index 0 gives
    // nothing.
    ExpectCodes<CSureColorMediaList>({{720, 720, 1, {240}},
                                      {720, 720, 2, {242, 245}},
                                      {720, 720, 0, {}},
                                      {360, 720, 3, {240}},
                                      {720, 1440, 0, {240, 241}},
                                      {1440, 1440, 2, {240}},
                                      {1440, 720, 0, {}}},
                                     "S70");
    // Here the index has to belong to the resolution. Index 0 is a 720x720 quality, so asking for
    // it at 720x1440 gives no codes.
    ExpectCodes<CSureColorMediaListS50>({{720, 720, 0, {240}},
                                         {720, 720, 1, {241, 243}},
                                         {720, 1440, 2, {240}},
                                         {720, 1440, 3, {241, 243}},
                                         {720, 1440, 0, {}},
                                         {360, 720, 0, {}}},
                                        "S50");
    ExpectCodes<CSureColorMediaListR70>({{720, 720, 0, {242}},
                                         {720, 720, 1, {243}},
                                         {720, 1440, 4, {242}},
                                         {1440, 1440, 5, {240, 241}},
                                         {1440, 1440, 4, {}},
                                         {720, 720, 2, {}}},
                                        "R70");
}

TEST_F(MediaListTest, TheR70LeavesOutWhiteModesWithoutWhiteInkAndNamesByLayerMethod) {
    epmcstub::Mode white = Mode(2, 1250, 4005, 2, 2);
    // The filter goes by this flag, not by the layer. Mode 3 is also named as a white variant but
    // leaves the flag unset, so it remains in both results below.
    white.useWhite = 1;
    const std::vector<epmcstub::Mode> modes = {Mode(1, 1230, 4000), white, Mode(3, 1260, 4000, 3, 3),
                                               Mode(4, 1270, 4000, 1, 3), Mode(5, 1280, 4000, 2, 1)};
    const Offer withWhite = {
        {"Banner (White[Surface])", 200125}, {"Vinyl", 123}, {"Vinyl (White[Reverse])", 100126}};
    // Model 3230 keeps the white mode and 3231 drops it. Modes 4 and 5 add no names of their own:
    // neither the "Outdoor" suffix nor the multi-pass suffix of the base list appears, and they
    // fall under names that earlier modes already hold.
    EXPECT_EQ(Build<CSureColorMediaListR70>(modes, 3230), withWhite);
    EXPECT_EQ(Build<CSureColorMediaListR70>(modes, 3231),
              (Offer{{"Vinyl", 123}, {"Vinyl (White[Reverse])", 100126}}));
}

TEST_F(MediaListTest, AFailedRecordReadKeepsTheRecordsBeforeIt) {
    epmcstub::Config failing;
    // The third record read fails, so two of the three records have been stored by then.
    failing.failAtInfo = 3;
    Serve({Mode(1, 1230, 4000), Mode(2, 1240, 4000), Mode(3, 1250, 4000)}, failing);
    CSureColorMediaList list(kPlugins.c_str(), "modes", "x.ini", 3217);
    ASSERT_TRUE(list.Init());
    EXPECT_FALSE(list.GetPrintModeInfoList());
    EXPECT_EQ(list.m_PrintModes.size(), 2u);
    // The grouping by media type stays empty after a failed read, even though two records were
    // kept.
    EXPECT_TRUE(list.m_ModesByType.empty());
}

}  // namespace
