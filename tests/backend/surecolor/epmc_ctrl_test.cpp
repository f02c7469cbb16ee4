/*
 * Drives CEPMCCtrl through loading a plug-in bundle, creating an instance, reading the print mode
 * list and tearing down again. The fixture tests swap the system loader for a registry of fake
 * bundles whose exports lead to one shared stub, so a test sets the stub's answers first and
 * afterwards reads its counters. The on-disk tests leave the real loader in place and load built
 * libraries through links in a temporary folder. The calls depend on their order: an instance
 * needs a loaded library, a list needs an instance, and releasing the library ends both.
 */
#include "backend/surecolor/epmc/epmc_ctrl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "backend/surecolor/fake_bundles.h"
#include "epmc_stub.h"
#include "support/test_dirs.h"

namespace {

using prntest::FakeBundleRegistry;
using prntest::ScopedBundleLoader;

// Only a key into the fake registry; the fixture tests need no file at this path.
const std::string kPath = "/fake/PlugIns/HTM2/Mac/EPMC.plugin";
const std::string kFolder = "Plugins/HTM2/EPMCS50600";
const std::string kIni = "Plugins/HTM2/Mac/EPHR_MODULE_S50_MACUB.ini";

epmcstub::Mode MakeMode(int32_t index, int32_t id) {
    epmcstub::Mode m;
    m.index = index;
    m.printModeID = id;
    return m;
}

// Reads by byte offset instead of by field name, so a field that shifts inside the struct fails
// the test even when the code still compiles. The copy avoids alignment and aliasing trouble;
// offset plus 4 must stay within the record.
int32_t At(const _EPMC_ST_PRINTMODEINFO& record, std::size_t offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(&record) + offset, sizeof v);
    return v;
}

// The stub is shared by the whole process, so it is reset on both sides of each test. A controller
// local to a test body is gone before TearDown runs.
class EPMCBinding : public ::testing::Test {
protected:
    void SetUp() override {
        epmcstub::Stub().Reset();
        registry.Add(kPath, epmcstub::Exports());
    }
    void TearDown() override { epmcstub::Stub().Reset(); }
    void Serve(const std::vector<epmcstub::Mode>& modes, epmcstub::Config config = {}) {
        // The list argument replaces whatever modes the passed config already held; its other
        // settings are kept.
        config.modes = modes;
        epmcstub::Stub().SetConfig(config);
    }
    // Loads, creates an instance and reads the list, as the media lists do.
    long Read(CEPMCCtrl& ctrl, std::vector<_EPMC_ST_PRINTMODEINFO>& out) {
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The list
        // call's result goes back to the test, which may be expecting an error code.
        EXPECT_TRUE(ctrl.LoadLibrary(kPath));
        EXPECT_EQ(ctrl.CreateInstance(kFolder, kIni), 0);
        return ctrl.GetPrintModeInfoList(out);
    }

    // Must be declared before the loader that refers to it: members are destroyed in reverse
    // order, so the loader goes first.
    FakeBundleRegistry registry;
    ScopedBundleLoader scoped{registry};
};

TEST_F(EPMCBinding, ReadsEveryFieldAtItsOffsetInTheLibrarysIndexOrder) {
    // The indexes are 30, 10 and 20, and the records come back in that served order, not sorted.
    epmcstub::Mode a = MakeMode(30, 1234567);
    a.resX = 1440;
    a.resY = 720;
    a.mediaType = 4003;
    a.passCode = 243;
    a.customText = "My Film;12";
    a.useWhite = 1;
    a.useMetallic = 0;
    a.layerMethod = 2;
    a.layerKind = 4;
    Serve({a, MakeMode(10, 40010), MakeMode(20, 40020)});
    CEPMCCtrl ctrl;
    std::vector<_EPMC_ST_PRINTMODEINFO> out;
    ASSERT_EQ(Read(ctrl, out), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(At(out[0], 0), 1234567);
    EXPECT_EQ(At(out[0], 4), 1440);
    EXPECT_EQ(At(out[0], 8), 720);
    EXPECT_EQ(At(out[0], 12), 4003);
    EXPECT_EQ(At(out[0], 16), 243);
    // The text field starts at 80 and is 264 bytes long, so the next field begins at 80 + 264 =
    // 344.
    EXPECT_STREQ(reinterpret_cast<const char*>(&out[0]) + 80, "My Film;12");
    EXPECT_EQ(At(out[0], 344), 1);
    EXPECT_EQ(At(out[0], 348), 0);
    EXPECT_EQ(At(out[0], 352), 2);
    EXPECT_EQ(At(out[0], 356), 4);
    // The last field checked above ends at 356 + 4 = 360, and 360 + 1027 = 1387. The expected byte
    // is 1027 cut to eight bits: 1027 - 1024 = 3.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&out[0])[1387],
              static_cast<uint8_t>(1027));  // carried unchanged
    EXPECT_EQ(out[1].base.printModeID, 40010);
    EXPECT_EQ(out[2].base.printModeID, 40020);
    const auto live = epmcstub::Stub().Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].printModeFolder, kFolder);
    EXPECT_EQ(live[0].moduleIni, kIni);
}

TEST_F(EPMCBinding, ABundleLackingAnUncalledNameIsRefused) {
    // Registers the same path again, replacing the complete export set from SetUp.
    registry.Add(kPath, epmcstub::Exports({"EPMC_GetSDKInfo"}));
    CEPMCCtrl ctrl;
    EXPECT_FALSE(ctrl.LoadLibrary(kPath));
    EXPECT_EQ(ctrl.CreateInstance(kFolder, kIni), 65537);
    // Starts with two records so that a refused call which touched the output would show.
    std::vector<_EPMC_ST_PRINTMODEINFO> out(2);
    EXPECT_EQ(ctrl.GetPrintModeInfoList(out), 65537);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(ctrl.DeleteInstance(), 65537);
    // Resolution stopped at the missing name, the fifteenth in order.
    const auto lookups = registry.Lookups(kPath);
    ASSERT_EQ(lookups.size(), 15u);
    EXPECT_EQ(lookups.back(), "EPMC_GetSDKInfo");
    EXPECT_EQ(lookups.front(), "EPMC_CreateInstance");
    // The bundle is still handed back to the loader.
    EXPECT_TRUE(ctrl.FreeLibrary());
    EXPECT_EQ(registry.Closes(kPath), 1);
    EXPECT_EQ(epmcstub::Stub().DeleteCalls(), 0);
}

TEST_F(EPMCBinding, AMissingBundleIsRefused) {
    CEPMCCtrl ctrl;
    EXPECT_FALSE(ctrl.LoadLibrary("/fake/elsewhere/EPMC.plugin"));
    // False here because no bundle was ever opened; a bundle that opened but lacked a name does
    // have something to release.
    EXPECT_FALSE(ctrl.FreeLibrary());
    EXPECT_EQ(ctrl.CreateInstance(kFolder, kIni), 65537);
}

TEST_F(EPMCBinding, CreatingTwiceDeletesTheFirstInstance) {
    Serve({MakeMode(1, 10)});
    CEPMCCtrl ctrl;
    ASSERT_TRUE(ctrl.LoadLibrary(kPath));
    ASSERT_EQ(ctrl.CreateInstance(kFolder, kIni), 0);
    const EPMC_HANDLE first = ctrl.Instance();
    ASSERT_EQ(ctrl.CreateInstance(kFolder, kIni), 0);
    EXPECT_NE(ctrl.Instance(), first);
    EXPECT_EQ(epmcstub::Stub().Created(), 2);
    // Two created, one deleted, one live: the replaced handle does not leak.
    EXPECT_EQ(epmcstub::Stub().Deleted(), 1);
    EXPECT_EQ(epmcstub::Stub().Live().size(), 1u);
}

TEST_F(EPMCBinding, AnEmptyListIsSuccessAndEmptiesTheOutput) {
    Serve({});
    CEPMCCtrl ctrl;
    std::vector<_EPMC_ST_PRINTMODEINFO> out(3);
    EXPECT_EQ(Read(ctrl, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(EPMCBinding, ASizeAnswerOtherThanTheSizeCodeIsReturnedAndKeepsTheOutput) {
    // Even 0 ends the read here, since the size query is expected to answer with its own size
    // code. The caller then sees success with its old records still in place, unlike a list that
    // is really empty, which clears them.
    for (EPMC_RESULT answer : {0, 0x00010009}) {
        epmcstub::Config config;
        config.sizeAnswer = answer;
        Serve({MakeMode(1, 10)}, config);
        CEPMCCtrl ctrl;
        std::vector<_EPMC_ST_PRINTMODEINFO> out(2);
        out[0].base.printModeID = 77;
        EXPECT_EQ(Read(ctrl, out), answer);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].base.printModeID, 77);
        ctrl.DeleteInstance();
        ctrl.FreeLibrary();
    }
}

TEST_F(EPMCBinding, AFailureAtTheThirdRecordKeepsTheTwoBefore) {
    epmcstub::Config config;
    // Counted from one: records 1 and 2 are stored, the third call fails. The error is returned
    // although the output is partly filled, so callers cannot judge success by its size.
    config.failAtInfo = 3;
    config.failResult = 0x00010007;
    Serve({MakeMode(1, 10), MakeMode(2, 20), MakeMode(3, 30), MakeMode(4, 40)}, config);
    CEPMCCtrl ctrl;
    std::vector<_EPMC_ST_PRINTMODEINFO> out;
    EXPECT_EQ(Read(ctrl, out), 0x00010007);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].base.printModeID, 20);
}

// The fill call may answer another count than the size query gave: no index is read past
// the buffer the size query sized, and a smaller answer reads only that many.
TEST_F(EPMCBinding, ACountChangingBetweenTheTwoCallsStaysWithinTheBuffer) {
    struct Case {
        int32_t fillCount;
        std::size_t records;
    };
    // The size query counts 3 modes. A fill count of 7 is held to 3 and 2 stays 2, while -4 has to
    // give 0: converted to an unsigned size it would become huge.
    for (const Case c : {Case{7, 3}, Case{2, 2}, Case{0, 0}, Case{-4, 0}}) {
        epmcstub::Config config;
        config.fillCount = c.fillCount;
        Serve({MakeMode(1, 10), MakeMode(2, 20), MakeMode(3, 30)}, config);
        CEPMCCtrl ctrl;
        std::vector<_EPMC_ST_PRINTMODEINFO> out;
        EXPECT_EQ(Read(ctrl, out), 0) << c.fillCount;
        EXPECT_EQ(out.size(), c.records) << c.fillCount;
        ctrl.DeleteInstance();
        ctrl.FreeLibrary();
    }
}

TEST_F(EPMCBinding, CustomTextIsReadWithinItsField) {
    epmcstub::Mode full = MakeMode(1, 100000001);
    full.customText = std::string(300, 'x');
    full.terminateText = false;  // the field holds 264 bytes and no terminator
    epmcstub::Mode plain = MakeMode(2, 100000002);
    plain.customText = "Banner without number";
    epmcstub::Mode named = MakeMode(3, 100000003);
    named.customText = "Banner;7";
    Serve({full, plain, named, MakeMode(4, 40)});
    CEPMCCtrl ctrl;
    std::vector<_EPMC_ST_PRINTMODEINFO> out;
    ASSERT_EQ(Read(ctrl, out), 0);
    ASSERT_EQ(out.size(), 4u);
    // With no terminator to find, the reader has to stop at the field's length; 300 characters
    // were supplied and 264 fit.
    EXPECT_EQ(EPMCCustomText(out[0].base), std::string(264, 'x'));
    EXPECT_EQ(out[0].base.useWhite, 0);  // the text did not run into the next field
    EXPECT_EQ(EPMCCustomText(out[1].base), "Banner without number");
    EXPECT_EQ(EPMCCustomText(out[2].base), "Banner;7");
    EXPECT_EQ(EPMCCustomText(out[3].base), "");
}

TEST_F(EPMCBinding, TheOwnersTeardownDeletesOnceAndReleasesTheLibrary) {
    Serve({MakeMode(1, 10)});
    CEPMCCtrl ctrl;
    std::vector<_EPMC_ST_PRINTMODEINFO> out;
    ASSERT_EQ(Read(ctrl, out), 0);
    EXPECT_EQ(ctrl.DeleteInstance(), 0);
    EXPECT_EQ(ctrl.Instance(), 0);
    EXPECT_EQ(ctrl.DeleteInstance(), 0);  // a cleared handle is accepted
    // Counts calls, including the second one made with the zero handle; Deleted counts instances
    // that really ended, so it stays at 1.
    EXPECT_EQ(epmcstub::Stub().DeleteCalls(), 2);
    EXPECT_TRUE(ctrl.FreeLibrary());  // DeinitialiseLib answered 0
    EXPECT_EQ(epmcstub::Stub().Deleted(), 1);
    EXPECT_EQ(epmcstub::Stub().Deinitialised(), 1);
    EXPECT_EQ(registry.Closes(kPath), 1);
    EXPECT_FALSE(ctrl.IsResolved());
}

// The instance is deliberately left alive. False reports the failed deinitialisation, not a
// leftover instance: the deletion has still taken place.
TEST_F(EPMCBinding, FreeLibraryDeletesALiveInstanceAndAnswersTheDeinitialisation) {
    epmcstub::Config config;
    config.deinitialiseFails = true;
    Serve({MakeMode(1, 10)}, config);
    CEPMCCtrl ctrl;
    std::vector<_EPMC_ST_PRINTMODEINFO> out;
    ASSERT_EQ(Read(ctrl, out), 0);
    EXPECT_FALSE(ctrl.FreeLibrary());
    EXPECT_EQ(epmcstub::Stub().Deleted(), 1);
    EXPECT_TRUE(epmcstub::Stub().Live().empty());
}

// A released library is never handed out again: the next load opens the bundle anew.
TEST_F(EPMCBinding, AReleasedLibraryIsLoadedAgainRatherThanReused) {
    Serve({MakeMode(1, 10)});
    CEPMCCtrl ctrl;
    ASSERT_TRUE(ctrl.LoadLibrary(kPath));
    ASSERT_TRUE(ctrl.FreeLibrary());
    EXPECT_EQ(ctrl.Bundle(), nullptr);
    EXPECT_EQ(ctrl.CreateInstance(kFolder, kIni), 65537);
    EXPECT_FALSE(ctrl.FreeLibrary());  // nothing left to release
    EXPECT_EQ(registry.Closes(kPath), 1);
    std::vector<_EPMC_ST_PRINTMODEINFO> out;
    // Read loads the path again, which accounts for the second open.
    ASSERT_EQ(Read(ctrl, out), 0);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(registry.Opens(kPath), 2);
    // Loading the same path while it is loaded takes it from the object's map.
    ASSERT_TRUE(ctrl.LoadLibrary(kPath));
    EXPECT_EQ(registry.Opens(kPath), 2);
}

// No scoped loader is installed here, so the load goes through the operating system.
TEST(EPMCBindingOnDisk, LoadsTheStandInAndItsFixtureThroughTheSystemLoader) {
    prntest::TempDir dir;
    const std::string mac = dir.path() + "/PlugIns/HTM2/Mac";
    const std::string modes = dir.path() + "/PlugIns/HTM2/EPMCS50600";
    std::filesystem::create_directories(mac);
    std::filesystem::create_directories(modes);
    // Links give the built libraries the folder layout and file names the test needs without
    // copying them.
    std::filesystem::create_symlink(PRN_EPMC_STUB, mac + "/EPMC.plugin");
    std::filesystem::create_symlink(PRN_EPMC_STUB_NOGETSDKINFO, mac + "/EPMC_noSDK.plugin");
    // Must exist before CreateInstance is given this folder. Index 9 stands before 4 and is
    // expected first, so file order counts; the text is the rest of the line and may contain
    // spaces.
    prntest::WriteFile(modes + "/printmodes.txt",
                       "# index id resX resY media pass white metallic method kind text\n"
                       "9 400020 720 1440 4000 242 1 0 1 2\n"
                       "4 101000001 1440 1440 3002 245 0 0 0 0 Vinyl gloss;3\n");
    {
        CEPMCCtrl refused;
        EXPECT_FALSE(refused.LoadLibrary(mac + "/EPMC_noSDK.plugin"));
        // True although the load was refused, because the bundle itself had been opened.
        EXPECT_TRUE(refused.FreeLibrary());
    }
    CEPMCCtrl ctrl;
    ASSERT_TRUE(ctrl.LoadLibrary(mac + "/EPMC.plugin"));
    ASSERT_EQ(ctrl.CreateInstance(modes, mac + "/EPHR_MODULE_S50_MACUB.ini"), 0);
    std::vector<_EPMC_ST_PRINTMODEINFO> out;
    ASSERT_EQ(ctrl.GetPrintModeInfoList(out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].base.printModeID, 400020);
    EXPECT_EQ(out[0].base.resY, 1440);
    EXPECT_EQ(out[0].base.useWhite, 1);
    EXPECT_EQ(EPMCCustomText(out[1].base), "Vinyl gloss;3");
    EXPECT_EQ(ctrl.DeleteInstance(), 0);
    EXPECT_TRUE(ctrl.FreeLibrary());
}

TEST(EPMCBindingOnDisk, ABareNameIsNotLookedUpOnTheSearchPath) {
    CEPMCCtrl ctrl;
    // On Linux the system loader searches its library folders for a name without a slash, and this
    // one is normally found there, yet the load must fail.
    EXPECT_FALSE(ctrl.LoadLibrary("libc.so.6"));
}

}  // namespace
