// The SureColor media tables of the capability database, filled from the stand-in libraries:
// media order, names, quality groups and ink types, the print-mode folders they hand over,
// and the empty tables without a library.
#include "backend/surecolor/epmc/surecolor_media_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/surecolor/fake_bundles.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "support/test_dirs.h"

namespace {

using prntest::FakeBundleRegistry;
using prntest::ScopedBundleLoader;
using V = std::vector<int>;

// Relative to the plug-in folder and appended without a separator, so the folder has to end in a
// slash. The SC-S30600 table uses this library, the SC-S50600 and SC-S70600 tables the one below.
constexpr const char* kS30Bundle = "HTM2/Mac/EPHR_KG00.plugin";
constexpr const char* kEPMCBundle = "HTM2/Mac/EPMC.plugin";

// The stub answers parameter queries from this map: 301 is the media type, 302 and 303 the
// resolution, 304 the quality code. Each parameter holds a list of values, here with a single
// entry.
htm2stub::PrintMode Htm2Mode(int32_t index, int32_t type, int32_t resX, int32_t resY, int32_t quality) {
    htm2stub::PrintMode m;
    m.index = index;
    m.values = {{301, {type}}, {302, {resX}}, {303, {resY}}, {304, {quality}}};
    return m;
}

// A print-mode library record: the medium is printModeID / 10 unless a layer or custom text
// moves it.
epmcstub::Mode Record(int32_t index, int32_t id, int32_t type, int32_t resX, int32_t resY, int32_t pass) {
    epmcstub::Mode m;
    m.index = index;
    m.printModeID = id;
    m.mediaType = type;
    m.resX = resX;
    m.resY = resY;
    m.passCode = pass;
    return m;
}

// Takes and returns the record by value, so calls can be wrapped around Record in one expression
// without touching the original.
epmcstub::Mode Layer(epmcstub::Mode m, int32_t kind, int32_t method) {
    m.layerKind = kind;
    m.layerMethod = method;
    return m;
}

epmcstub::Mode Custom(epmcstub::Mode m, const std::string& text) {
    m.customText = text;
    return m;
}

// Both stubs keep their state for the whole process, so they are reset on either side of a test. A
// test registers only the library it needs, and leaving that out is how the missing-library cases
// are made.
class SureColorTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
    }
    void TearDown() override {
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
    }
    // The parameter hides the fixture member of the same name, which lets a test serve the library
    // from another folder. ServeEpmc takes no folder and uses the member.
    void ServeHtm2(const std::string& plugins, const std::vector<htm2stub::PrintMode>& modes) {
        registry.Add(plugins + kS30Bundle, htm2stub::Exports());
        htm2stub::Config config;
        config.printModes = modes;
        htm2stub::Stub().SetDefaultConfig(config);
    }
    void ServeEpmc(const std::vector<epmcstub::Mode>& modes) {
        registry.Add(plugins + kEPMCBundle, epmcstub::Exports());
        epmcstub::Config config;
        config.modes = modes;
        epmcstub::Stub().SetConfig(config);
    }
    // What the library heard as its print-mode folder (parameter 418): text and count.
    std::vector<std::pair<std::string, int32_t>> FoldersSent() const {
        // Reads only the log of the most recently created instance, so a test that builds several
        // tables has to check after each one. A count of -1 means the call was logged without one.
        std::vector<std::pair<std::string, int32_t>> sent;
        for (const auto& entry : htm2stub::Stub().Log(htm2stub::Stub().LastHandle()))
            if (entry.name == "EPHR_SetValue" && !entry.ints.empty() && entry.ints[0] == 418)
                sent.emplace_back(entry.text, entry.ints.size() > 1 ? entry.ints[1] : -1);
        return sent;
    }

    // Member order matters here: the plug-in path is built from root, and the current folder is
    // switched back before the temporary folder it pointed to is destroyed.
    prntest::TempDir root;
    prntest::TempDir cwd;
    prntest::ScopedCwd inCwd{cwd.path()};
    const std::string plugins = root.path() + "/PlugIns/";
    FakeBundleRegistry registry;
    ScopedBundleLoader scoped{registry};
};

// ---- SC-S30600 ----

TEST_F(SureColorTablesTest, S30600OffersMediaByAscendingIDWithTheirQualityCodesAndNoInkType) {
    std::filesystem::create_directories(plugins + "HTM2");
    // Moves print mode 1000001 of media type 4000 to custom medium 17 and gives 17 the name
    // "Mesh". Without this file there would be nothing to link the mode to that number.
    prntest::WriteFile(plugins + "HTM2/Media.ini", "[4000]\n1000001=17\n[Custom]\n17=Mesh\n");
    // The modes are served out of order on purpose, so the ascending list 17, 4000, 4010 has to
    // come from sorting.
    ServeHtm2(plugins, {Htm2Mode(401012, 4010, 720, 1440, 242), Htm2Mode(400012, 4000, 720, 1440, 241),
                        Htm2Mode(1000001, 4000, 720, 720, 243), Htm2Mode(400015, 4000, 720, 720, 244)});
    CEpsonMediaSC_S30600CT table(plugins, 3210, "SC-S30600");
    table.InitMediaTypes();

    EXPECT_EQ(table.MediaList(), (V{17, 4000, 4010}));
    EXPECT_EQ(*table.FindMediaName(17), "Mesh");
    EXPECT_EQ(*table.FindMediaName(4000), "Vinyl");
    EXPECT_EQ(*table.FindMediaName(4010), "Transparent");
    const auto* vinyl = table.FindRecord(4000);
    ASSERT_NE(vinyl, nullptr);
    // Both modes of medium 4000 contribute their code. Groups 0 and 1 receive the same list and
    // group 2 stays empty.
    EXPECT_EQ(vinyl->groups[0], (V{241, 244}));
    EXPECT_EQ(vinyl->groups[1], (V{241, 244}));
    EXPECT_TRUE(vinyl->groups[2].empty());
    EXPECT_TRUE(vinyl->inks.empty());
    EXPECT_EQ(table.FindRecord(17)->groups[0], (V{243}));
    // Four modes give three records, since two of them share medium 4000.
    EXPECT_EQ(table.Records().size(), 3u);

    // The print-mode folder under the plug-in folder, with its terminating zero counted; the
    // instance made for the enumeration is gone again and nothing is written anywhere.
    EXPECT_EQ(FoldersSent(), (std::vector<std::pair<std::string, int32_t>>{
                                 {plugins + "HTM2/EPMC", static_cast<int32_t>(plugins.size() + 10)}}));
    EXPECT_EQ(htm2stub::Stub().Created(), 1);
    EXPECT_EQ(htm2stub::Stub().Deleted(), 1);
    // The current folder is an empty temporary one, so a file written through a relative path
    // would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
    EXPECT_FALSE(std::filesystem::exists(plugins + "HTM2/PMIndix.txt"));
}

TEST_F(SureColorTablesTest, S30600BackSlashesOfThePluginFolderBecomeSlashes) {
    const std::string folder = "/fake/Plug\\Ins/";
    // The library is registered under the folder as it was given. The conversion is checked on the
    // text that reaches the library.
    ServeHtm2(folder, {Htm2Mode(400012, 4000, 720, 1440, 241)});
    CEpsonMediaSC_S30600CT table(folder, 3210, "");
    table.InitMediaTypes();
    EXPECT_EQ(table.MediaList(), (V{4000}));
    ASSERT_EQ(FoldersSent().size(), 1u);
    EXPECT_EQ(FoldersSent()[0].first, "/fake/Plug/Ins/HTM2/EPMC");
}

TEST_F(SureColorTablesTest, S30600FolderMustFitTheLibrarysFieldWithItsZero) {
    // The folder path is plug-in folder + "HTM2/EPMC" (9 bytes); 259 bytes and the zero fit.
    for (const std::size_t pathLength : {259u, 260u, 400u}) {
        // Starts the count of deleted instances afresh, because each pass of the loop expects
        // exactly one.
        htm2stub::Stub().Reset();
        // The two slashes and the 9 bytes of "HTM2/EPMC" make 11, and the filler supplies the
        // rest: for a length of 259 that is 248 letters.
        const std::string folder = std::string("/").append(pathLength - 11, 'p').append("/");
        ASSERT_EQ((folder + "HTM2/EPMC").size(), pathLength);
        ServeHtm2(folder, {Htm2Mode(400012, 4000, 720, 1440, 241)});
        CEpsonMediaSC_S30600CT table(folder, 3210, "");
        table.InitMediaTypes();
        // The limit is 260 bytes including the zero. A path of 259 is sent with count 260, while a
        // path of 260 would need 261 and is not sent at all.
        const bool fits = pathLength < 260;
        EXPECT_EQ(FoldersSent().size(), fits ? 1u : 0u) << pathLength;
        if (fits) {
            EXPECT_EQ(FoldersSent()[0].second, 260);
        }
        // When the path does not fit, the table ends up without media, yet the instance is still
        // deleted.
        EXPECT_EQ(table.MediaList(), fits ? V{4000} : V{}) << pathLength;
        EXPECT_EQ(htm2stub::Stub().Deleted(), 1) << pathLength;
    }
}

TEST_F(SureColorTablesTest, S30600WithoutLibraryInstanceOrListKeepsItsConstructedState) {
    // Counts the names a fresh table starts with. This table keeps those names when loading fails,
    // unlike the SC-S50600 and SC-S70600 tables, which end up with none.
    const auto defaults = [&] { return CEpsonMediaSC_S30600CT(plugins, 3210, "").MediaNames(); }();
    const auto expectUntouched = [&](CEpsonMediaSC_S30600CT& table, const char* what) {
        EXPECT_TRUE(table.MediaList().empty()) << what;
        EXPECT_TRUE(table.Records().empty()) << what;
        EXPECT_EQ(table.MediaNames().size(), defaults.size()) << what;
    };
    {
        CEpsonMediaSC_S30600CT table(plugins, 3210, "");  // no bundle at all
        table.InitMediaTypes();
        expectUntouched(table, "no library");
    }
    ServeHtm2(plugins, {Htm2Mode(400012, 4000, 720, 1440, 241)});
    // The library loads, but creating an instance fails, which is the second of the three failure
    // points.
    htm2stub::Stub().InjectDefault("EPHR_CreateInstance", {0x05000000, 0, -1});
    {
        CEpsonMediaSC_S30600CT table(plugins, 3210, "");
        table.InitMediaTypes();
        expectUntouched(table, "no instance");
    }
    // Clears the injected create failure, so the next table gets its instance and fails only at
    // the enumeration.
    htm2stub::Stub().Reset();
    ServeHtm2(plugins, {Htm2Mode(400012, 4000, 720, 1440, 241)});
    htm2stub::Stub().InjectDefault("EPHR_EnumPmIndex", {0x02000000, 0, -1});
    {
        CEpsonMediaSC_S30600CT table(plugins, 3210, "");
        table.InitMediaTypes();
        expectUntouched(table, "no list");
        // An instance existed this time, so it has to be deleted even though the list could not be
        // read.
        EXPECT_EQ(htm2stub::Stub().Deleted(), 1);
    }
}

// ---- SC-S50600 ----

TEST_F(SureColorTablesTest, S50600StandardMediaBesideTheirMultiPassVariantThenCustomByID) {
    ServeEpmc({
        Record(1, 3000, 4000, 720, 720, 240),                          // 300 "Vinyl"
        Layer(Record(2, 3000, 4000, 720, 720, 240), 2, 1),             // 100300, multi pass
        Layer(Record(3, 3000, 4000, 720, 720, 240), 2, 2),             // 200300, split head
        Record(4, 40000, 4005, 720, 720, 240),                         // 4000 "Banner"
        Custom(Record(5, 101000000, 4000, 720, 720, 240), "Mesh;17"),  // 10100017
        Custom(Record(6, 101000001, 4000, 720, 720, 240), "Apple;3"),  // 10100003
    });
    CEpsonMediaSC_S50600CT table(plugins, 3213, "SC-S50600");
    table.InitMediaTypes();
    const V& list = table.MediaList();
    ASSERT_EQ(list.size(), 6u);
    const V firstTwo(list.begin(), list.begin() + 2);
    // The sort key treats 100300 as 300, so neither ID is less than the other and their relative
    // order is not fixed. Either order is accepted.
    EXPECT_TRUE(firstTwo == (V{300, 100300}) || firstTwo == (V{100300, 300}));
    // 200300 is not folded and therefore comes after 4000 instead of beside 300. The custom media
    // follow the standard ones.
    EXPECT_EQ(V(list.begin() + 2, list.end()), (V{4000, 200300, 10100003, 10100017}));

    EXPECT_EQ(*table.FindMediaName(300), "Vinyl");
    EXPECT_EQ(*table.FindMediaName(200300), "Vinyl (White[Surface])");
    EXPECT_EQ(*table.FindMediaName(100300), "Vinyl (White[Surface]/Multi pass layer print)");
    EXPECT_EQ(*table.FindMediaName(10100003), "Apple");
    // Loading replaces the names the table started with, so there is exactly one name for each of
    // the six media.
    EXPECT_EQ(table.MediaNames().size(), 6u) << "the default names are gone";
    for (const int id : list) EXPECT_EQ(table.FindRecord(id)->inks, (V{245, 245})) << id;

    // The print-mode folder and module file lie under the plug-in folder.
    const auto created = epmcstub::Stub().History();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].printModeFolder, plugins + "HTM2/EPMCS50600");
    EXPECT_EQ(created[0].moduleIni, plugins + "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini");
    EXPECT_EQ(epmcstub::Stub().Deleted(), 1);
}

TEST_F(SureColorTablesTest, S50600QualityIndexesOfEveryPrintModeOfTheMediumDuplicatesKept) {
    // IDs 3000, 3001 and 3002 all divide down to medium 300, and 40000 and 40001 to medium 4000,
    // so two media carry five print modes.
    ServeEpmc({Record(1, 3000, 4000, 720, 720, 241), Record(2, 3001, 4000, 720, 1440, 241),
               Record(3, 3002, 4000, 720, 1440, 243), Record(4, 40000, 4005, 1440, 1440, 240),
               Record(5, 40001, 4005, 720, 720, 240)});
    CEpsonMediaSC_S50600CT table(plugins, 3213, "");
    table.InitMediaTypes();
    EXPECT_EQ(table.MediaList(), (V{300, 4000}));
    const auto& vinyl = *table.FindRecord(300);
    // 720x720 with code 241 is index 1, and 720x1440 gives index 3 for both 241 and 243. The
    // repeated 3 stays, so the group has one entry per print mode.
    EXPECT_EQ(vinyl.groups[0], (V{1, 3, 3}));
    EXPECT_EQ(vinyl.groups[1], (V{1, 3, 3}));
    EXPECT_TRUE(vinyl.groups[2].empty());
    // 1440 x 1440 is not in the SC-S50600 quality table.
    EXPECT_EQ(table.FindRecord(4000)->groups[0], (V{-1, 0}));
}

TEST(SureColorSortOrder, S50600StandardKeyFoldsOnlyTheMultiPassRange) {
    struct Case {
        int a, b;
        bool less;
    };
    // IDs from 100000 to 199999 are compared with 100000 taken off. So 100000 counts as 0 and
    // sorts before 99999, 199999 ties with 99999, and 200000 is compared as it stands. A tie has
    // to be false in both directions.
    const Case cases[] = {
        {300, 100300, false},   {100300, 300, false},  {4000, 200300, true},   {200300, 4000, false},
        {99999, 100000, false}, {100000, 99999, true}, {199999, 99999, false}, {99999, 199999, false},
        {199999, 200000, true}, {100400, 300, false},  {300, 100400, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEpsonMediaSC_S50600CT::SortStandard(c.a, c.b), c.less) << c.a << " < " << c.b;
    EXPECT_TRUE(CEpsonMediaSC_S50600CT::SortCustom(10100003, 10100017));
    // Equal IDs must not count as less, because std::sort requires a strict ordering.
    EXPECT_FALSE(CEpsonMediaSC_S50600CT::SortCustom(10100017, 10100017));
}

// ---- SC-S70600 ----

TEST_F(SureColorTablesTest, S70600StandardMediaByNameThenCustomByName) {
    ServeEpmc({
        Record(1, 5000, 4000, 720, 720, 240),                          // 500 "Vinyl"
        Record(2, 4000, 4005, 1440, 1440, 240),                        // 400 "Banner"
        Custom(Record(3, 101000000, 4000, 360, 720, 240), "Mesh;17"),  // 10100017
        Custom(Record(4, 101000001, 4000, 720, 720, 240), "Apple;3"),  // 10100003
    });
    CEpsonMediaSC_S70600CT table(plugins, 3217, "SC-S70600");
    table.InitMediaTypes();
    // Standard media and custom media are sorted separately: "Apple" comes after "Vinyl" although
    // it would be first in one common name order.
    EXPECT_EQ(table.MediaList(), (V{400, 500, 10100003, 10100017}));
    EXPECT_EQ(*table.FindMediaName(10100017), "Mesh");
    EXPECT_EQ(table.MediaNames().size(), 4u);
    // The groups hold quality indexes of the S70 table: 720x720 with code 240 is 1, 1440x1440 is 4
    // and 360x720 is 0.
    EXPECT_EQ(table.FindRecord(500)->groups[0], (V{1}));
    EXPECT_EQ(table.FindRecord(400)->groups[1], (V{4}));
    EXPECT_EQ(table.FindRecord(10100017)->groups[0], (V{0}));
    for (const int id : table.MediaList()) EXPECT_EQ(table.FindRecord(id)->inks, (V{246, 246})) << id;
    const auto created = epmcstub::Stub().History();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].printModeFolder, plugins + "HTM2/EPMCS70600");
    EXPECT_EQ(created[0].moduleIni, plugins + "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini");
}

TEST_F(SureColorTablesTest, S70600NamesCompareAsUnsignedBytesShorterPrefixFirst) {
    // The IDs run against the expected name order, so sorting by ID would give the exact reverse
    // and fail. The first byte 0xC4 is 196 unsigned and sorts after "Z", while as a signed char it
    // would be negative and come first.
    ServeEpmc({
        Custom(Record(1, 101000001, 4000, 720, 720, 240), "\xC4pfel;5"),  // ISO 8859-1 A umlaut
        Custom(Record(2, 101000002, 4000, 720, 720, 240), "Zebra;6"),
        Custom(Record(3, 101000003, 4000, 720, 720, 240), "Mesh 2;8"),
        Custom(Record(4, 101000004, 4000, 720, 720, 240), "Mesh;9"),
    });
    CEpsonMediaSC_S70600CT table(plugins, 3217, "");
    table.InitMediaTypes();
    // "Mesh" is a prefix of "Mesh 2" and goes before it, then "Zebra", then the name that starts
    // with 0xC4.
    EXPECT_EQ(table.MediaList(), (V{10100009, 10100008, 10100006, 10100005}));
}

TEST_F(SureColorTablesTest, S50600AndS70600WithoutThePrintModeLibraryHoldNoMediaAndNoNames) {
    // No bundle has been registered yet at this point, so both tables fail to load their library.
    CEpsonMediaSC_S50600CT s50(plugins, 3213, "");
    s50.InitMediaTypes();
    EXPECT_TRUE(s50.MediaList().empty());
    EXPECT_TRUE(s50.MediaNames().empty());
    EXPECT_TRUE(s50.Records().empty());
    CEpsonMediaSC_S70600CT s70(plugins, 3217, "");
    s70.InitMediaTypes();
    EXPECT_TRUE(s70.MediaList().empty());
    EXPECT_TRUE(s70.MediaNames().empty());
    // A library that cannot create its instance gives the same.
    ServeEpmc({Record(1, 5000, 4000, 720, 720, 240)});
    // Changes a copy of the current configuration, so the served record stays in place and only
    // the create call fails.
    epmcstub::Config config = epmcstub::Stub().GetConfig();
    config.createResult = 0x00010001;
    epmcstub::Stub().SetConfig(config);
    CEpsonMediaSC_S70600CT failed(plugins, 3217, "");
    failed.InitMediaTypes();
    EXPECT_TRUE(failed.MediaList().empty());
    EXPECT_TRUE(failed.MediaNames().empty());
}

// The stand-in print-mode library from disk reads its list from the print-mode folder under
// the plug-in folder, whatever the current folder is.
TEST(SureColorTablesOnDisk, S50600ReadsThePrintModeFolderUnderThePluginFolder) {
    // A plain TEST without the fixture, because the fixture would install the fake bundle loader
    // and the library here is to be loaded from a real file.
    epmcstub::Stub().Reset();
    prntest::TempDir root;
    // A separate empty folder becomes the current one, so a print-mode folder looked up by a
    // relative path would not be found.
    prntest::TempDir cwd;
    prntest::ScopedCwd inCwd(cwd.path());
    const std::string plugins = root.path() + "/PlugIns/";
    std::filesystem::create_directories(plugins + "HTM2/Mac");
    std::filesystem::create_directories(plugins + "HTM2/EPMCS50600");
    // The link has to carry the exact name the table looks for under the plug-in folder. The macro
    // supplies the path of the built stub library.
    std::filesystem::create_symlink(PRN_EPMC_STUB, plugins + kEPMCBundle);
    // The second line is medium 300, at 720x1440 with code 240, and the first is medium 4000, at
    // 720x720 with code 241. The file has them in descending order, so the ascending list again
    // comes from sorting.
    prntest::WriteFile(plugins + "HTM2/EPMCS50600/printmodes.txt",
                       "# index id resX resY media pass white metallic method kind [text]\n"
                       "3 40000 720 720 4005 241 0 0 0 0\n"
                       "7 3000 720 1440 4000 240 0 0 0 0\n");
    CEpsonMediaSC_S50600CT table(plugins, 3213, "");
    table.InitMediaTypes();
    EXPECT_EQ(table.MediaList(), (V{300, 4000}));
    // The values come from the S50 quality table: 720x1440 with code 240 is index 2, and 720x720
    // with code 241 is index 1. This shows that resolution and pass code were read from the right
    // columns.
    EXPECT_EQ(table.FindRecord(300)->groups[0], (V{2}));
    EXPECT_EQ(table.FindRecord(4000)->groups[0], (V{1}));
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

}  // namespace
