/*
 * Feeds print-mode tables through the stub library into CHTM2Media and checks the media list it
 * builds. BuildMediaList enumerates the modes, reads four parameters for each, filters some
 * indexes and groups the rest by medium; custom modes take ID and name from "Media.ini".
 * GetPrintModeID then maps a medium and a quality back to a mode, building the list first if
 * needed. SetDiagnostics must come before the build, since it names the folder for the
 * "PMIndix.txt" table and the logger for odd entries.
 */
#include "backend/surecolor/htm2/htm2_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2/htm2_load_library.h"
#include "htm2_stub.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace {

using prntest::FakeBundleRegistry;
using prntest::ReadFile;
using prntest::ScopedBundleLoader;
using prntest::TempDir;
using prntest::WriteFile;

// One print mode of the stand-in's table: index, media type, resolution and quality code.
htm2stub::PrintMode Mode(int32_t index, int32_t type, int32_t resX, int32_t resY, int32_t quality) {
    // The parameter numbers are the ones CHTM2Media asks the library for: 301 media type, 302 and
    // 303 the two resolutions, 304 quality.
    htm2stub::PrintMode m;
    m.index = index;
    m.values = {{301, {type}}, {302, {resX}}, {303, {resY}}, {304, {quality}}};
    return m;
}

// An SC-S30600 plug-in folder on disk (for "Media.ini") with the stand-in library served from
// memory, and a job's temporary folder; the current folder is a third one, to see that
// nothing lands there.
class HTM2MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        htm2stub::Stub().Reset();
        std::filesystem::create_directories(plugins + "HTM2/Mac");
        registry.Add(plugins + "HTM2/Mac/EPHR_KG00.plugin", htm2stub::Exports());
    }
    void TearDown() override { htm2stub::Stub().Reset(); }

    // A binding with a live instance serving the modes.
    std::unique_ptr<CHTM2LoadLibrary> Library(const std::vector<htm2stub::PrintMode>& modes,
                                              htm2stub::Config config = {}) {
        // The configuration comes in by value and only its modes are replaced, so a test can
        // preset other fields, such as failing fill answers. It becomes the default before
        // CreateInstance, when the instance takes it over.
        config.printModes = modes;
        htm2stub::Stub().SetDefaultConfig(config);
        auto binding = std::make_unique<CHTM2LoadLibrary>(plugins.c_str(), 3210);
        EXPECT_EQ(binding->CreateInstance(SpoolCallback, nullptr), 0);
        return binding;
    }
    void MediaIni(const std::string& text) { WriteFile(plugins + "HTM2/Media.ini", text); }

    // Declaration order matters: plugins needs root, and inCwd is destroyed before cwd, so the
    // current folder is left before its directory object goes.
    TempDir root;
    TempDir temp;
    TempDir cwd;
    prntest::ScopedCwd inCwd{cwd.path()};
    const std::string plugins = root.path() + "/PlugIns/";
    FakeBundleRegistry registry;
    ScopedBundleLoader scoped{registry};
};

// Two views of one table are compared: the filtered one, which feeds the media, and the complete
// one, which also goes to the index file. Of five modes, 400005 and 400503 fall in the filtered
// ranges, so three remain.
TEST_F(HTM2MediaTest, FilterDropsModesZeroToNineWhileTheIndexTableListsEveryMode) {
    auto lib = Library({Mode(400005, 4000, 720, 720, 240), Mode(400012, 4000, 720, 1440, 241),
                        Mode(400503, 4005, 720, 720, 243), Mode(401012, 4010, 720, 1440, 244),
                        Mode(1000001, 4000, 720, 720, 242)});
    CHTM2Media media(plugins, lib.get(), 3210);
    media.SetDiagnostics(temp.path(), nullptr);
    ASSERT_TRUE(media.BuildMediaList());
    EXPECT_EQ(media.m_PrintModeIndexes, (std::vector<long>{400012, 401012, 1000001}));
    EXPECT_EQ(media.m_CompleteList.size(), 5u);
    // The columns are index, both resolutions, quality code and name, a 0, then media name and
    // type. The last row shows Vinyl and 4000 for the custom mode: the table gives the media type,
    // not the medium ID 0 that the list uses.
    EXPECT_EQ(ReadFile(temp / "PMIndix.txt"),
              "400005\t720\t720\t240\tHigh Speed (720x720 dpi)\t0\tVinyl\t4000\n"
              "400012\t720\t1440\t241\tProduction (720x1440 dpi)\t0\tVinyl\t4000\n"
              "400503\t720\t720\t243\tProduction (720x720 dpi)\t0\tBanner\t4005\n"
              "401012\t720\t1440\t244\tHigh Quality (720x1440 dpi)\t0\tTransparent\t4010\n"
              "1000001\t720\t720\t242\tUnknown Quality\t0\tVinyl\t4000\n");
    EXPECT_FALSE(std::filesystem::exists(cwd / "PMIndix.txt"));
    // Filtered modes reach no medium; the custom mode without "Media.ini" is medium 0.
    ASSERT_EQ(media.m_MediaList.size(), 3u);
    // Medium 0 heads the list although its mode came last in the table, so the list does not
    // follow the order of the modes.
    EXPECT_EQ(media.m_MediaList[0].nID, 0);
    EXPECT_EQ(media.m_MediaModes[4000].vecPrintModeID, (std::vector<long>{400012}));
    EXPECT_EQ(media.m_MediaModes[4010].strMediaName, "Transparent");
    EXPECT_EQ(media.m_MediaModes[4010].vecQualityName,
              (std::vector<std::string>{"High Quality (720x1440 dpi)"}));
}

// The index table is a by-product: a folder that is empty or missing costs the file, never the
// media list.
TEST_F(HTM2MediaTest, TheIndexTableIsReplacedWholeAndNeverFailsTheBuild) {
    auto lib = Library({Mode(400012, 4000, 720, 1440, 241)});
    // An earlier link at the name is replaced, not followed.
    WriteFile(root / "victim.txt", "keep");
    // Writing through this link would overwrite the victim file. The table must end up as a
    // regular file under the name instead.
    std::filesystem::create_symlink(root / "victim.txt", temp / "PMIndix.txt");
    {
        CHTM2Media media(plugins, lib.get(), 3210);
        // The folder is given with a trailing slash here and without one in the test before; both
        // have to lead to the same file.
        media.SetDiagnostics(temp.path() + "/", nullptr);
        ASSERT_TRUE(media.BuildMediaList());
    }
    EXPECT_EQ(ReadFile(root / "victim.txt"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(temp / "PMIndix.txt"));
    EXPECT_EQ(ReadFile(temp / "PMIndix.txt"),
              "400012\t720\t1440\t241\tProduction (720x1440 dpi)\t0\tVinyl\t4000\n");
    // The single entry is the table itself, so a temporary file from the replacement would be
    // noticed here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);  // no leftovers

    // With an empty folder name the table could end up in the current folder, which is why that
    // folder is checked after the loop.
    for (const std::string& folder : {std::string(), root.path() + "/missing/folder"}) {
        CHTM2Media media(plugins, lib.get(), 3210);
        media.SetDiagnostics(folder, nullptr);
        EXPECT_TRUE(media.BuildMediaList()) << folder;
        EXPECT_EQ(media.GetPrintModeID(4000, 241, false, false, false), 400012);
    }
    EXPECT_FALSE(std::filesystem::exists(cwd / "PMIndix.txt"));
}

// One "Media.ini" and what the custom mode 1000001 of type 4000 gets from it. The field warned
// tells whether the log must mention the file's path.
struct MediaIniCase {
    const char* name;
    std::string ini;  // empty: a name of 300 bytes
    long mediaID;
    std::string mediaName;
    bool warned;
};

// The lookup has two steps: the section named after the media type maps the mode to an ID, and
// [Custom] maps the ID to a name. A failed first step gives ID 0 and an empty name; a failed
// second step keeps the ID and loses only the name.
TEST_F(HTM2MediaTest, CustomMediaTakeTheirIDAndNameFromMediaIniAndOddValuesAreLogged) {
    // Odd values are used as far as they go, and a warning is logged: "17abc" counts as 17 and
    // "-5x" as -5, which is then looked up under the key -5. Without leading digits, or with a
    // number that is too large, the ID is 0. A name of 255 bytes passes silently; one of 300
    // passes whole but is logged. A last line without a line feed is not read, so its name is
    // lost.
    const MediaIniCase cases[] = {
        {"both", "[4000]\n1000001=17\n[Custom]\n17=Mesh\n", 17, "Mesh", false},
        {"no name", "[4000]\n1000001=17\n", 17, "", false},
        {"no id", "[Custom]\n17=Mesh\n", 0, "", false},
        {"other type's section", "[4005]\n1000001=17\n[Custom]\n17=Mesh\n", 0, "", false},
        {"sections are case-sensitive", "[4000]\n1000001=17\n[custom]\n17=Mesh\n", 17, "", false},
        {"blanks and a sign", "[4000]\n1000001= +17 \n[Custom]\n17=Mesh\n", 17, "Mesh", false},
        // The number the value starts with.
        {"trailing text", "[4000]\n1000001=17abc\n[Custom]\n17=Mesh\n", 17, "Mesh", true},
        {"a sign and text", "[4000]\n1000001=-5x\n[Custom]\n-5=Mesh\n", -5, "Mesh", true},
        {"no digits", "[4000]\n1000001=Mesh\n", 0, "", true},
        {"empty", "[4000]\n1000001=\n", 0, "", true},
        {"too large", "[4000]\n1000001=99999999999\n", 0, "", true},
        // Names pass on as the file holds them.
        {"control byte in the name", "[4000]\n1000001=17\n[Custom]\n17=Me\tsh\n", 17, "Me\tsh", true},
        {"overlong name", "", 17, std::string(300, 'x'), true},
        {"a longest name", "[4000]\n1000001=17\n[Custom]\n17=" + std::string(255, 'y') + "\n", 17,
         std::string(255, 'y'), false},
        // Lines that are not INI match nothing; the rest of the file holds.
        {"a line that is not INI", "[4000]\n1000001=17\nnot ini\n[Custom]\n17=Mesh\n", 17, "Mesh", true},
        {"an empty section name first", "[]\n[4000]\n1000001=17\n", 17, "", true},
        {"entries under an empty section name", "[4000]\n[]\n1000001=17\n", 0, "", true},
        {"a value without key", "[4000]\n=17\n1000001=17\n", 17, "", true},
        {"no line feed at the end", "[4000]\n1000001=17\n[Custom]\n17=Mesh", 17, "", true},
    };
    for (const MediaIniCase& c : cases) {
        // An empty text selects the generated file with the 300-byte name, so no case here can
        // stand for an empty file.
        MediaIni(!c.ini.empty() ? c.ini
                                : "[4000]\n1000001=17\n[Custom]\n17=" + std::string(300, 'x') + "\n");
        auto lib = Library({Mode(1000001, 4000, 720, 720, 240)});
        prntest::CapturingLogger log;
        CHTM2Media media(plugins, lib.get(), 3210);
        media.SetDiagnostics(temp.path(), log.get());
        ASSERT_TRUE(media.BuildMediaList()) << c.name;
        ASSERT_EQ(media.m_MediaList.size(), 1u) << c.name;
        EXPECT_EQ(media.m_MediaList[0].nID, c.mediaID) << c.name;
        EXPECT_EQ(media.m_MediaList[0].strName, c.mediaName) << c.name;
        EXPECT_EQ(media.m_MediaModes[c.mediaID].vecPrintModeID, (std::vector<long>{1000001})) << c.name;
        // The check goes both ways: an odd file must be logged, and a regular one must leave its
        // path out of the log.
        EXPECT_EQ(log.Contains(plugins + "HTM2/Media.ini"), c.warned) << c.name;
        if (c.warned) {
            EXPECT_EQ(log.lines()[0].code, 1000u) << c.name;
        }
    }
}

// The two custom modes would each need the file, yet one message is expected, so the report
// belongs to the list and not to the mode.
TEST_F(HTM2MediaTest, AMissingOrUnreadableMediaIniIsReportedOncePerList) {
    for (const bool folderInstead : {false, true}) {
        // The second pass puts a directory where the file should be: the path exists but has no
        // text to read, which changes the message from "is missing" to "cannot be read".
        if (folderInstead) std::filesystem::create_directories(plugins + "HTM2/Media.ini");
        auto lib = Library({Mode(1000001, 4000, 720, 720, 240), Mode(1000002, 4000, 720, 720, 241)});
        prntest::CapturingLogger log;
        CHTM2Media media(plugins, lib.get(), 3210);
        media.SetDiagnostics("", log.get());
        ASSERT_TRUE(media.BuildMediaList());
        EXPECT_EQ(media.m_MediaModes[0].vecPrintModeID, (std::vector<long>{1000001, 1000002}));
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{"CHTM2Media: " + plugins + "HTM2/Media.ini" +
                                                         (folderInstead ? " cannot be read" : " is missing") +
                                                         "; custom print modes get media ID 0"}));
    }
    // Built-in media need no file: nothing is said.
    std::filesystem::remove(plugins + "HTM2/Media.ini");
    auto lib = Library({Mode(400012, 4000, 720, 1440, 241)});
    prntest::CapturingLogger log;
    CHTM2Media media(plugins, lib.get(), 3210);
    media.SetDiagnostics("", log.get());
    ASSERT_TRUE(media.BuildMediaList());
    EXPECT_EQ(log.size(), 0u);
}

// The modes arrive as built-in, custom, built-in, all ending in medium 4000. Each one sets the
// name, so "My Vinyl" from the second is replaced by "Vinyl" from the third.
TEST_F(HTM2MediaTest, ACustomModeWithATypesIDJoinsThatMediumAndTheLastModeNamesIt) {
    MediaIni("[4000]\n1000001=4000\n[Custom]\n4000=My Vinyl\n");
    auto lib = Library({Mode(400012, 4000, 720, 1440, 241), Mode(1000001, 4000, 720, 720, 243),
                        Mode(400013, 4000, 720, 720, 240)});
    CHTM2Media media(plugins, lib.get(), 3210);
    ASSERT_TRUE(media.BuildMediaList());
    // The vectors run in parallel: position 1 in each of them belongs to mode 1000001, with
    // quality 243 and a vertical resolution of 720.
    const sPRINTSTRUCT& vinyl = media.m_MediaModes[4000];
    EXPECT_EQ(vinyl.vecPrintModeID, (std::vector<long>{400012, 1000001, 400013}));
    EXPECT_EQ(vinyl.vecQuality, (std::vector<int>{241, 243, 240}));
    EXPECT_EQ(vinyl.vecResY, (std::vector<long>{1440, 720, 720}));
    EXPECT_EQ(vinyl.vecOutdoor, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(vinyl.strMediaName, "Vinyl");
    // Three modes share one medium, and the list has one entry per medium, not per mode.
    ASSERT_EQ(media.m_MediaList.size(), 1u);
    EXPECT_EQ(media.m_MediaList[0].strName, "Vinyl");
}

// No explicit build takes place; the first lookup triggers it. Modes 400012 and 400014 both have
// quality 241, and the earlier one in the table is returned.
TEST_F(HTM2MediaTest, GetPrintModeIDBuildsOnceAndTakesTheFirstModeOfTheQuality) {
    auto lib = Library({Mode(400012, 4000, 720, 1440, 241), Mode(400014, 4000, 720, 1440, 241),
                        Mode(400015, 4000, 720, 720, 243), Mode(300210, 3002, 720, 720, 240)});
    CHTM2Media media(plugins, lib.get(), 3210);
    // The three flags are true here and false in the calls below, and the mode is found in either
    // case.
    EXPECT_EQ(media.GetPrintModeID(4000, 241, true, true, true), 400012);
    EXPECT_EQ(media.GetPrintModeID(4000, 243, false, false, false), 400015);
    EXPECT_EQ(media.GetPrintModeID(3002, 240, false, false, false), 300210);
    EXPECT_EQ(media.GetPrintModeID(3002, 241, false, false, false), -1);  // quality the medium lacks
    EXPECT_EQ(media.GetPrintModeID(6000, 240, false, false, false), -1);  // no such medium
    // Failed lookups must not start another build either: a second one would append its media
    // again and raise this count.
    EXPECT_EQ(media.m_MediaList.size(), 2u);                              // built once
}

// The injected failure has no limit on its count, so the lookups, which find the list empty, fail
// as well and return -1 rather than a stale index.
TEST_F(HTM2MediaTest, AFailedEnumerationLeavesEverythingEmpty) {
    auto lib = Library({Mode(400012, 4000, 720, 1440, 241)});
    htm2stub::Stub().Inject(lib->Instance(), "EPHR_EnumPmIndex", {0x03000000, 0, -1});
    CHTM2Media media(plugins, lib.get(), 3210);
    EXPECT_FALSE(media.BuildMediaList());
    EXPECT_TRUE(media.m_MediaList.empty() && media.m_PrintModeIndexes.empty());
    EXPECT_EQ(media.GetPrintModeID(4000, 241, false, false, false), -1);
    EXPECT_EQ(media.GetPrintModeID(4000, 241, false, false, false), -1);
}

TEST_F(HTM2MediaTest, AValueTheLibraryDoesNotAnswerOrFailsToFillReadsAsZero) {
    htm2stub::Config config;
    // The result code decides, not the buffer: the 720 that was written is discarded and the
    // resolution reads as 0. The vertical resolution of the same mode is unaffected.
    config.fillAnswers[{400012, 302}] = 0x03000000;  // the value is written all the same
    htm2stub::PrintMode bare;
    bare.index = 400100;  // no parameters at all
    auto lib = Library({Mode(400012, 4000, 720, 1440, 241), bare}, config);
    CHTM2Media media(plugins, lib.get(), 3210);
    ASSERT_TRUE(media.BuildMediaList());
    EXPECT_EQ(media.m_MediaModes[4000].vecResX, (std::vector<long>{0}));
    EXPECT_EQ(media.m_MediaModes[4000].vecResY, (std::vector<long>{1440}));
    // The mode without parameters is still listed. Its type reads as 0, which puts it under medium
    // 0 with the fallback names.
    EXPECT_EQ(media.m_MediaModes[0].strMediaName, "Unknown Media");
    EXPECT_EQ(media.m_MediaModes[0].vecQuality, (std::vector<int>{0}));
    EXPECT_EQ(media.m_MediaModes[0].vecQualityName, (std::vector<std::string>{"Unknown Quality"}));
}

// The names come from fixed tables, so no library is needed and a null one is enough for these
// calls.
TEST_F(HTM2MediaTest, MediaAndQualityNames) {
    CHTM2Media media(plugins, nullptr, 3210);
    const std::pair<long, const char*> mediaNames[] = {
        {3002, "Fabric"}, {4000, "Vinyl"},         {4001, "Vinyl2"},      {4002, "Vinyl3"}, {4003, "Vinyl4"},
        {4004, "Vinyl5"}, {4005, "Banner"},        {4010, "Transparent"}, {6000, "Paper1"}, {6001, "Paper2"},
        {6002, "Paper3"}, {5000, "Unknown Media"}, {0, "Unknown Media"},
    };
    for (const auto& [type, name] : mediaNames) EXPECT_EQ(media.strID2MediaName(type, 0), name) << type;
    const std::pair<long, const char*> qualityNames[] = {
        {240, "High Speed (720x720 dpi)"}, {241, "Production (720x1440 dpi)"},   {242, "Unknown Quality"},
        {243, "Production (720x720 dpi)"}, {244, "High Quality (720x1440 dpi)"}, {245, "Unknown Quality"},
    };
    // The resolution in the name follows from the code, not from the arguments: 241 gives
    // "720x1440" although 720 and 720 are passed.
    for (const auto& [code, name] : qualityNames)
        EXPECT_EQ(media.strQualityID2QualityName(code, 4000, 720, 720), name) << code;
    EXPECT_EQ(media.m_strIniFile, plugins + "HTM2/Media.ini");
    // The constructor has already formed the path; calling this again must not append to it a
    // second time.
    media.SetIniFolder();
    EXPECT_EQ(media.m_strIniFile, plugins + "HTM2/Media.ini");
    // Without a plug-in folder no path relative to the current folder is formed.
    CHTM2Media rootless("", nullptr, 3210);
    EXPECT_EQ(rootless.m_strIniFile, "");
}

// BuildMediaList does not clear earlier results, so one mode built twice appears twice in its
// medium and in the list. Callers that want a single copy build once, as GetPrintModeID does.
TEST_F(HTM2MediaTest, ASecondBuildAppendsEveryModeAgain) {
    auto lib = Library({Mode(400012, 4000, 720, 1440, 241)});
    CHTM2Media media(plugins, lib.get(), 3210);
    ASSERT_TRUE(media.BuildMediaList());
    ASSERT_TRUE(media.BuildMediaList());
    EXPECT_EQ(media.m_MediaModes[4000].vecPrintModeID, (std::vector<long>{400012, 400012}));
    EXPECT_EQ(media.m_MediaList.size(), 2u);
}

// The stand-in loaded from disk reads its print-mode table beside the module description
// file, under the plug-in folder, whatever the current folder.
TEST(HTM2MediaOnDisk, TheStandInsTableFileServesTheList) {
    TempDir root;
    TempDir cwd;
    prntest::ScopedCwd inCwd(cwd.path());
    const std::string plugins = root.path() + "/PlugIns/";
    std::filesystem::create_directories(plugins + "HTM2/Mac");
    std::filesystem::create_symlink(PRN_EPHR_STUB, plugins + "HTM2/Mac/EPHR_KG00.plugin");
    // The table holds a custom and a built-in mode, and [FillAnswers] makes reading parameter 302
    // of mode 400012 fail, the on-disk counterpart of fillAnswers.
    WriteFile(plugins + "HTM2/Mac/EPHR_STUB.ini",
              "[PrintModes]\nIndices=1000001,400012\n"
              "[PrintMode.1000001]\n301=4000\n302=720\n303=720\n304=243\n"
              "[PrintMode.400012]\n301=4000\n302=720\n303=1440\n304=241\n"
              "[FillAnswers]\n400012.302=0x03000000\n");
    WriteFile(plugins + "HTM2/Media.ini", "[4000]\n1000001=17\n[Custom]\n17=Mesh\n");
    CHTM2LoadLibrary binding(plugins.c_str(), 3210);
    ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0);
    CHTM2Media media(plugins, &binding, 3210);
    // The first lookup builds the list through the on-disk library: mode 1000001 is turned into
    // medium 17 by "Media.ini", and quality 243 then selects it.
    EXPECT_EQ(media.GetPrintModeID(17, 243, false, false, false), 1000001);
    EXPECT_EQ(media.m_MediaModes[17].strMediaName, "Mesh");
    EXPECT_EQ(media.GetPrintModeID(4000, 241, false, false, false), 400012);
    EXPECT_EQ(media.m_MediaModes[4000].vecResX, (std::vector<long>{0}));  // its fill answer failed
    // No diagnostics folder was set, so not even the index table may show up in the current
    // folder.
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

}  // namespace
