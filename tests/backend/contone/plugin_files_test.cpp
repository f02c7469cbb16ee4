#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/contone/contone_plugin_files.h"
#include "support/contone_plugins.h"
#include "support/test_dirs.h"

namespace {

using prntest::TempDir;
using prntest::WriteFile;

const std::string kHeader = "Files missing in plugins folder:\n";

// The file sets as the vendor's folder layout gives them, one row per group of models.
// option: a number, or -59 / -241 for "1 when the ink set is 59 (241), else 0".
struct Expected {
    std::vector<int> models;
    const char* main;
    const char* ha;
    const char* umw;
    int option;
    bool pageSplit;
    bool bandOut2;
};

const Expected kSets[] = {
    {{136}, "E_DHMM56.plugin", "E_kha61S.plugin", "E_DUMWT5_SP3800.plugin", 1, false, false},
    {{144, 145}, "E_KHM357_EHE.plugin", "E_KHA780.plugin", "E_DUMW07.plugin", 0, true, false},
    {{149}, "E_KHMA00_E0E.plugin", "E_KHAA00_E0E.plugin", "E_KUMWA0_E0E.plugin", 0, true, true},
    {{164}, "E_DHMM56_CSE.plugin", "E_KHA61S.plugin", "E_DUMWM3.plugin", -59, false, false},
    {{165, 166}, "E_DHMM56_CRE.plugin", "E_KHA61S.plugin", "E_DUMWM3.plugin", -59, false, false},
    {{167}, "E_KHM356.plugin", "E_KHA720.plugin", "E_DUMW06.plugin", -241, true, false},
    {{168}, "E_DHMM56_CSE.plugin", "E_KHA61S.plugin", "E_DUMWM3.plugin", 4, false, false},
    {{169, 170}, "E_DHMM56_CRE.plugin", "E_KHA61S.plugin", "E_DUMWM3.plugin", 4, false, false},
    {{183}, "E_DHMM56_BTE_RGB.plugin", "E_dha61S.plugin", "E_DUMWT5.plugin", 0, false, false},
    {{184}, "E_DHMM56_CSE_RGB.plugin", "E_DHA61S.plugin", "E_DUMWM3RGB.plugin", -59, false, false},
    {{185, 186}, "E_DHMM56_CRE_RGB.plugin", "E_DHA61S.plugin", "E_DUMWM3RGB.plugin", -59, false, false},
    {{187, 188}, "E_DHM357_EHE_RGB.plugin", "E_DHA780.plugin", "E_DUMW07.plugin", 0, true, false},
    {{189}, "E_DHM356_RGB.plugin", "E_DHA720.plugin", "E_DUMW06.plugin", 0, true, false},
    {{190}, "E_DHMM59_CXE_RGB.plugin", "E_DHA770.plugin", "E_DIRCD4.plugin", -59, false, false},
    {{192}, "E_DHMM56_FNE.plugin", "E_KHA61S_FNE.plugin", "E_DUMWT5_FNE.plugin", 0, false, false},
    {{193}, "E_DHMM56_FNE_RGB.plugin", "E_DHA61S_FNE_RGB.plugin", "E_DUMWT5_FNE_RGB.plugin", 0, false, false},
    {{194, 195}, "E_DHMM57_FTE.plugin", "E_KHA7A0_FTE.plugin", "E_DUMW08_FTE.plugin", 0, false, false},
    {{196, 197},
     "E_DHMM57_FTE_RGB.plugin",
     "E_DHA7A0_FTE_RGB.plugin",
     "E_DUMW08_FTE_RGB.plugin",
     0,
     false,
     false},
    {{200}, "E_DHMM79_GHE_RGB.plugin", "E_DHB7D0_GHE_RGB.plugin", "E_DIRCG5_GHE_RGB.plugin", 0, false, false},
    {{3200, 3203}, "E_KHM357_GRE.plugin", "E_KHA780_GRE.plugin", "E_DUMW07_GRE.plugin", 0, true, false},
    {{3202, 3205},
     "E_DHM357_GRE_RGB.plugin",
     "E_DHA780_GRE_RGB.plugin",
     "E_DUMW07_GRE_RGB.plugin",
     0,
     true,
     false},
    {{3206}, "E_KHMM57_G1E.plugin", "E_KHA780_G1E.plugin", "E_DUMW07_G1E.plugin", 0, false, false},
    {{3208},
     "E_DHMM57_G1E_RGB.plugin",
     "E_DHA780_G1E_RGB.plugin",
     "E_DUMW07_G1E_RGB.plugin",
     0,
     false,
     false},
    {{3222, 3223, 3224},
     "E_KHM3A9_JOE.plugin",
     "E_KHC7B0_JOE.plugin",
     "E_JUMW0A_JOE.plugin",
     0,
     false,
     false},
    {{3225, 3226, 3227},
     "E_JHM3A9_JOE_RGB.plugin",
     "E_JHC7B0_JOE_RGB.plugin",
     "E_JUMW0A_JOE_RGB.plugin",
     0,
     false,
     false},
};

int OptionFor(int rule, int inkSet) {
    if (rule == -59) return inkSet == 59 ? 1 : 0;
    if (rule == -241) return inkSet == 241 ? 1 : 0;
    return rule;
}

class PluginFilesTest : public ::testing::Test {
protected:
    PluginFilesTest() : folder(dir.path() + "/PlugIns/") { std::filesystem::create_directory(folder); }
    void Touch(const std::string& name) { WriteFile(folder + name, ""); }

    TempDir dir;
    std::string folder;
};

TEST_F(PluginFilesTest, EveryModelFindsItsThreeFilesOptionAndFlags) {
    int models = 0;
    for (const Expected& row : kSets) {
        TempDir own;
        const std::string f = own.path() + "/";
        for (const char* name : {row.main, row.ha, row.umw}) WriteFile(f + name, "");
        for (int model : row.models) {
            for (int inkSet : {59, 241, -1}) {
                SCOPED_TRACE("model " + std::to_string(model) + " ink " + std::to_string(inkSet));
                std::string message = "unchanged";
                bool missing = true;
                CEpsonLib lib(f, model, inkSet, message, missing);
                EXPECT_FALSE(missing);
                EXPECT_EQ(message, kHeader);
                EXPECT_EQ(lib.MainPath(), f + row.main);
                EXPECT_EQ(lib.HaPath(), f + row.ha);
                EXPECT_EQ(lib.UmwPath(), f + row.umw);
                EXPECT_EQ(lib.FolderPath(), f);
                EXPECT_EQ(lib.OptionValue(), OptionFor(row.option, inkSet));
                EXPECT_EQ(lib.PageSplit(), row.pageSplit);
                EXPECT_EQ(lib.UseBandOut2(), row.bandOut2);
            }
            ++models;
        }
    }
    EXPECT_EQ(models, 38);  // every model ID the file-set table names
}

TEST(PluginFileSets, NoOtherModelHasAFileSet) {
    std::vector<int> listed;
    for (const Expected& row : kSets) listed.insert(listed.end(), row.models.begin(), row.models.end());
    for (int model = -1; model <= 4000; ++model) {
        const bool expected = std::find(listed.begin(), listed.end(), model) != listed.end();
        EXPECT_EQ(FindContonePluginFileSet(model).has_value(), expected) << model;
    }
}

TEST_F(PluginFilesTest, NamesAreCaseSensitive) {
    // The 3800 wants the HA file in lower case; an upper-case file does not stand in for it.
    Touch("E_DHMM56.plugin");
    Touch("E_KHA61S.plugin");
    Touch("E_DUMWT5_SP3800.plugin");
    std::string message;
    bool missing = false;
    CEpsonLib lib(folder, 136, -1, message, missing);
    EXPECT_TRUE(missing);
    EXPECT_EQ(message, kHeader + "E_kha61S.plugin");
}

TEST_F(PluginFilesTest, MissingFilesAreNamedInOrderSeparatedByCommas) {
    struct Case {
        const char* name;
        std::vector<std::string> present;
        std::string tail;
    };
    const Case cases[] = {
        {"main and UMW missing", {"E_KHA780.plugin"}, "E_KHM357_EHE.plugin, E_DUMW07.plugin"},
        {"only HA missing", {"E_KHM357_EHE.plugin", "E_DUMW07.plugin"}, "E_KHA780.plugin"},
        {"all missing", {}, "E_KHM357_EHE.plugin, E_KHA780.plugin, E_DUMW07.plugin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir own;
        for (const std::string& name : c.present) WriteFile(own.path() + "/" + name, "");
        std::string message;
        bool missing = false;
        CEpsonLib lib(own.path() + "/", 144, -1, message, missing);
        EXPECT_TRUE(missing);
        EXPECT_EQ(message, kHeader + c.tail);
    }
}

TEST_F(PluginFilesTest, AFolderThatDoesNotExistIsNamedAfterTheThreeFiles) {
    std::string message;
    bool missing = false;
    // Ending in a slash, the folder's own file name is empty.
    CEpsonLib withSlash(dir.path() + "/NoSuch/", 189, -1, message, missing);
    EXPECT_TRUE(missing);
    EXPECT_EQ(message, kHeader + "E_DHM356_RGB.plugin, E_DHA720.plugin, E_DUMW06.plugin, ");

    CEpsonLib withoutSlash(dir.path() + "/NoSuch", 189, -1, message, missing);
    EXPECT_EQ(message, kHeader + "E_DHM356_RGB.plugin, E_DHA720.plugin, E_DUMW06.plugin, NoSuch");
    // The names are still joined to the folder, not glued to its last part.
    EXPECT_EQ(withoutSlash.MainPath(), dir.path() + "/NoSuch/E_DHM356_RGB.plugin");
    EXPECT_EQ(withoutSlash.FolderPath(), dir.path() + "/NoSuch");
}

TEST_F(PluginFilesTest, BackslashesInTheFolderBecomeSlashesBeforeTheNames) {
    for (const char* name : {"E_DHMM59_CXE_RGB.plugin", "E_DHA770.plugin", "E_DIRCD4.plugin"}) Touch(name);
    const std::string windowsStyle = dir.path() + "\\PlugIns\\";
    std::string message;
    bool missing = true;
    CEpsonLib lib(windowsStyle, 190, 59, message, missing);
    EXPECT_FALSE(missing) << message;
    EXPECT_EQ(lib.MainPath(), folder + "E_DHMM59_CXE_RGB.plugin");
    EXPECT_EQ(lib.HaPath(), folder + "E_DHA770.plugin");
    EXPECT_EQ(lib.FolderPath(), folder);
    EXPECT_EQ(lib.OptionValue(), 1);
}

TEST_F(PluginFilesTest, AModelWithoutFileSetKeepsTheBareFolderEverywhere) {
    for (int model : {137, 138, 139, 104, 0, -1}) {
        SCOPED_TRACE(model);
        EXPECT_FALSE(FindContonePluginFileSet(model).has_value());
        std::string message;
        bool missing = true;
        CEpsonLib lib(folder, model, 59, message, missing);
        // The folder exists, so nothing counts as missing; the loader must refuse the folder.
        EXPECT_FALSE(missing);
        EXPECT_EQ(message, kHeader);
        EXPECT_EQ(lib.MainPath(), folder);
        EXPECT_EQ(lib.HaPath(), folder);
        EXPECT_EQ(lib.UmwPath(), folder);
        EXPECT_EQ(lib.OptionValue(), 0);
        EXPECT_FALSE(lib.PageSplit());
        EXPECT_FALSE(lib.UseBandOut2());
    }
    std::string message;
    bool missing = false;
    CEpsonLib gone(dir.path() + "/gone/", 137, -1, message, missing);
    EXPECT_TRUE(missing);
    EXPECT_EQ(message, kHeader + ", , , ");
}

TEST_F(PluginFilesTest, OptionRecordCarriesThePathsValueAndUserData) {
    std::string message;
    bool missing = false;
    CEpsonLib lib(folder, 168, -1, message, missing);
    tagOPTION option{};
    option.spool = &prntest::SpoolCapture::Spool;
    int user = 0;
    lib.InitWrenOpt(option, &user);
    EXPECT_STREQ(option.haPath, (folder + "E_KHA61S.plugin").c_str());
    EXPECT_STREQ(option.umwPath, (folder + "E_DUMWM3.plugin").c_str());
    EXPECT_EQ(option.optionValue, 4);
    EXPECT_EQ(option.spoolUser, &user);
    // The callback is the caller's to set.
    EXPECT_EQ(option.spool, &prntest::SpoolCapture::Spool);
}

TEST(PluginFileNames, GetFilenameKeepsWhatFollowsTheLastSlashOrBackslash) {
    const std::pair<std::string, std::string> cases[] = {
        {"/a/b/E_KHA780.plugin", "E_KHA780.plugin"},
        {"C:\\Apps\\PlugIns\\E_KHA780.plugin", "E_KHA780.plugin"},
        {"mixed\\dir/name", "name"},
        {"noslash", "noslash"},
        {"/a/PlugIns/", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(CEpsonLib::GetFilename(path), name) << path;
}

}  // namespace
