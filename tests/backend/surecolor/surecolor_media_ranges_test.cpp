// The edges of the SC-S50600 media table's order: the media IDs from 10000000 to 19999999 come
// last, in ascending order, and every other ID before them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/surecolor/epmc/surecolor_media_tables.h"
#include "backend/surecolor/fake_bundles.h"
#include "epmc_stub.h"
#include "support/test_dirs.h"

namespace {

using V = std::vector<int>;

epmcstub::Mode Record(int32_t index, int32_t id, int32_t type, const std::string& customText = "") {
    epmcstub::Mode m;
    m.index = index;
    m.printModeID = id;
    m.mediaType = type;
    m.resX = 720;
    m.resY = 720;
    m.passCode = 240;
    m.customText = customText;
    return m;
}

TEST(SureColorMediaRanges, TheCustomRangeOfTheS50600ListEndsAt19999999) {
    epmcstub::Stub().Reset();
    prntest::TempDir root;
    prntest::TempDir cwd;
    prntest::ScopedCwd inCwd{cwd.path()};
    const std::string plugins = root.path() + "/PlugIns/";
    prntest::FakeBundleRegistry registry;
    prntest::ScopedBundleLoader scoped{registry};
    registry.Add(plugins + "HTM2/Mac/EPMC.plugin", epmcstub::Exports());
    epmcstub::Config config;
    config.modes = {
        // A custom mode of layer method 0 is its number + 10100000.
        Record(1, 100000000, 4000, "Past the range;9900000"),  // 20000000
        Record(2, 100000001, 4000, "Last custom;9899999"),     // 19999999
        Record(3, 100000002, 4000, "First custom;0"),          // 10100000
        Record(4, 99999990, 4000),                              // 9999999, not a custom mode
        Record(5, 40000, 4005),                                 // 4000
    };
    epmcstub::Stub().SetConfig(config);
    CEpsonMediaSC_S50600CT table(plugins, 3213, "");
    table.InitMediaTypes();
    EXPECT_EQ(table.MediaList(), (V{4000, 9999999, 20000000, 10100000, 19999999}));
    epmcstub::Stub().Reset();
}

}  // namespace
