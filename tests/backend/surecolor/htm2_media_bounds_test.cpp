// The edges of the HTM2 media list: which print-mode indexes the list leaves out, and from
// which index on a print mode belongs to a custom medium of "Media.ini".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2/htm2_load_library.h"
#include "backend/surecolor/htm2/htm2_media.h"
#include "htm2_stub.h"
#include "support/test_dirs.h"

namespace {

// Only index and media type vary; resolution and quality are fixed at 720x720 and 240, so a result
// can differ only through those two.
htm2stub::PrintMode Mode(int32_t index, int32_t type) {
    htm2stub::PrintMode m;
    m.index = index;
    m.values = {{301, {type}}, {302, {720}}, {303, {720}}, {304, {240}}};
    return m;
}

// The folders are real because "Media.ini" is read from disk, while the bundle itself comes from
// the registry. The members depend on their order: plugins is built from root, and the loader
// scope from the registry.
class HTM2MediaBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        htm2stub::Stub().Reset();
        std::filesystem::create_directories(plugins + "HTM2/Mac");
        registry.Add(plugins + "HTM2/Mac/EPHR_KG00.plugin", htm2stub::Exports());
    }
    void TearDown() override { htm2stub::Stub().Reset(); }

    std::unique_ptr<CHTM2LoadLibrary> Library(const std::vector<htm2stub::PrintMode>& modes) {
        htm2stub::Config config;
        config.printModes = modes;
        // Set before the instance is created, which takes its print modes from this default.
        htm2stub::Stub().SetDefaultConfig(config);
        auto binding = std::make_unique<CHTM2LoadLibrary>(plugins.c_str(), 3210);
        EXPECT_EQ(binding->CreateInstance(SpoolCallback, nullptr), 0);
        return binding;
    }

    prntest::TempDir root;
    prntest::TempDir cwd;
    prntest::ScopedCwd inCwd{cwd.path()};
    const std::string plugins = root.path() + "/PlugIns/";
    prntest::FakeBundleRegistry registry;
    prntest::ScopedBundleLoader scoped{registry};
};

// Three blocks of ten are dropped: 400000 to 400009, 400500 to 400509 and 401000 to 401009. Other
// hundreds keep theirs, as 400100 shows.
TEST_F(HTM2MediaBoundsTest, TheModesZeroToNineOfVinylBannerAndTransparentAreLeftOut) {
    struct Case {
        int32_t index;
        bool kept;
    };
    const Case cases[] = {
        {399999, true},  {400000, false}, {400009, false}, {400010, true},  {400499, true},
        {400500, false}, {400509, false}, {400510, true},  {400999, true},  {401000, false},
        {401009, false}, {401010, true},  {400100, true},  {400109, true},  {401500, true},
    };
    for (const Case& c : cases) {
        // Dividing by 100 gives the media type that fits the index: 400509 becomes 4005 and 401010
        // becomes 4010.
        auto lib = Library({Mode(c.index, c.index / 100)});
        CHTM2Media media(plugins, lib.get(), 3210);
        ASSERT_TRUE(media.BuildMediaList()) << c.index;
        EXPECT_EQ(media.m_PrintModeIndexes.size(), c.kept ? 1u : 0u) << c.index;
        EXPECT_EQ(media.m_MediaList.size(), c.kept ? 1u : 0u) << c.index;
        EXPECT_EQ(media.m_CompleteList.count(c.index), 1u) << c.index;  // recorded all the same
    }
}

// The file has an entry for 999999 as well, so the first case shows that entries below the limit
// are ignored: the mode stays with medium 4000 instead of 17. For 1000000 the section of type 4000
// gives ID 18, and [Custom] turns 18 into "B".
TEST_F(HTM2MediaBoundsTest, CustomMediaBeginAtTheIndexOneMillion) {
    prntest::WriteFile(plugins + "HTM2/Media.ini",
                       "[4000]\n999999=17\n1000000=18\n1000001=19\n[Custom]\n17=A\n18=B\n19=C\n");
    struct Case {
        int32_t index;
        int mediaID;
        const char* name;
    };
    const Case cases[] = {
        {999999, 4000, "Vinyl"},  // a built-in mode: its media type
        {1000000, 18, "B"},
        {1000001, 19, "C"},
    };
    for (const Case& c : cases) {
        auto lib = Library({Mode(c.index, 4000)});
        CHTM2Media media(plugins, lib.get(), 3210);
        ASSERT_TRUE(media.BuildMediaList()) << c.index;
        ASSERT_EQ(media.m_MediaList.size(), 1u) << c.index;
        EXPECT_EQ(media.m_MediaList[0].nID, c.mediaID) << c.index;
        EXPECT_EQ(media.m_MediaList[0].strName, c.name) << c.index;
        // The lookup runs the other way, from medium and quality back to the print-mode index.
        EXPECT_EQ(media.GetPrintModeID(c.mediaID, 240, false, false, false), c.index) << c.index;
    }
}

}  // namespace
