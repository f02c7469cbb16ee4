// An SC-S30600 job over the stand-in HTM2 library: the job's choice of print mode writes the
// table of every enumerated print mode into the job's temporary folder, and what is odd in the
// user's "Media.ini" reaches the job's log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2/htm2.h"
#include "backend/surecolor/htm2_test_support.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace {

// The four arguments after the index become parameters 301 to 304 with one value each; from these
// the job learns a mode's media type, resolution and quality code.
htm2stub::PrintMode Mode(int32_t index, int32_t type, int32_t resX, int32_t resY, int32_t quality) {
    htm2stub::PrintMode m;
    m.index = index;
    m.values = {{301, {type}}, {302, {resX}}, {303, {resY}}, {304, {quality}}};
    return m;
}

class HTM2JobMediaDiagnosticsTest : public ::testing::Test {
protected:
    // The stub is emptied before its exports are registered under the bundle path, and both
    // folders exist before a test writes "Media.ini" or the job writes its table.
    void SetUp() override {
        htm2stub::Stub().Reset();
        std::filesystem::create_directories(plugins + "HTM2/Mac");
        std::filesystem::create_directories(temp);
        registry.Add(plugins + "HTM2/Mac/EPHR_KG00.plugin", htm2stub::Exports());
        htm2test::SetJobFields(prn, blocks);
        prn.pluginFolder = plugins;
        prn.tempFolder = temp;
        prn.modelID = 3210;
        prn.imageWidth = 16;
        prn.imageLines = 4;
    }
    // The close runs before the reset because it works on library state that the reset discards. A
    // job left open by a failed ASSERT is closed here too.
    void TearDown() override {
        if (prn.pIntern) CloseJobHTM2(&prn);
        htm2stub::Stub().Reset();
    }
    // The modes go into the stub's default configuration before the open, since the job enumerates
    // them and makes its choice while it opens.
    int Open(const std::vector<htm2stub::PrintMode>& modes) {
        htm2stub::Config config;
        config.printModes = modes;
        htm2stub::Stub().SetDefaultConfig(config);
        return OpenJobHTM2(&prn);
    }
    // The print mode the library was given for the job (parameter 102 before its start).
    int JobPrintMode() const {
        // A result of -1 means that no print mode was set. If parameter 102 is set more than once,
        // the last value before the job start counts.
        int mode = -1;
        for (const auto& e : htm2stub::Stub().Log(htm2stub::Stub().LastHandle())) {
            if (e.name == "EPHR_StartJob") break;
            if (e.name == "EPHR_SetValue" && e.ints.size() >= 3 && e.ints[0] == 102) mode = e.ints[2];
        }
        return mode;
    }

    // Members are built from top to bottom and destroyed in reverse, so the order matters: the
    // paths need root, the scoped loader needs the registry and prn needs the logger.
    prntest::TempDir root;
    prntest::TempDir cwd;
    prntest::ScopedCwd inCwd{cwd.path()};
    const std::string plugins = root.path() + "/PlugIns/";
    const std::string temp = root.path() + "/tmp";
    prntest::FakeBundleRegistry registry;
    prntest::ScopedBundleLoader scoped{registry};
    prntest::CapturingLogger logger;
    CVodraPrn prn{nullptr, 0, logger.get()};
    std::vector<htm2test::Block> blocks;
};

TEST_F(HTM2JobMediaDiagnosticsTest, TheJobWritesThePrintModeTableIntoItsTemporaryFolder) {
    // Section 4000 gives mode 1000001 the media ID 17, so a ticket with media 17 and quality 243
    // selects that mode although its own parameter 301 says 4000.
    prntest::WriteFile(plugins + "HTM2/Media.ini", "[4000]\n1000001=17\n[Custom]\n17=Mesh\n");
    prn.mediaTypeID = 17;
    prn.printQuality = 243;
    ASSERT_EQ(Open({Mode(400005, 4000, 720, 720, 240), Mode(400012, 4000, 720, 1440, 241),
                    Mode(1000001, 4000, 720, 720, 243)}),
              0);
    EXPECT_EQ(JobPrintMode(), 1000001);
    // Every enumerated mode, the filtered one too: index, resolution, quality code and name,
    // outdoor flag, the media type's name and the media type, tab-separated.
    EXPECT_EQ(prntest::ReadFile(temp + "/PMIndix.txt"),
              "400005\t720\t720\t240\tHigh Speed (720x720 dpi)\t0\tVinyl\t4000\n"
              "400012\t720\t1440\t241\tProduction (720x1440 dpi)\t0\tVinyl\t4000\n"
              "1000001\t720\t720\t243\tProduction (720x720 dpi)\t0\tVinyl\t4000\n");
    // The job runs with an empty working directory, so a table written to a relative path would
    // show up here.
    EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

TEST_F(HTM2JobMediaDiagnosticsTest, WhatIsOddInMediaIniReachesTheJobsLog) {
    struct Case {
        const char* name;
        const char* ini;  // nullptr: no file
        const char* logged;
    };
    const Case cases[] = {
        {"no file", nullptr, "HTM2/Media.ini is missing; custom print modes get media ID 0"},
        {"text after the number", "[4000]\n1000001=17abc\n", "[4000] 1000001=17abc is not a plain media ID"},
        {"a stray line", "[4000]\n1000001=17\nstray\n", "neither [section] nor key=value"},
    };
    for (const Case& c : cases) {
        // Removing a file that does not exist is no error, so the first case passes here too;
        // later cases lose their predecessor's file.
        std::filesystem::remove(plugins + "HTM2/Media.ini");
        if (c.ini != nullptr) prntest::WriteFile(plugins + "HTM2/Media.ini", c.ini);
        logger.clear();
        // Mode 400012 matches media 4000 and quality 241 directly, so an odd or absent ini does
        // not stop the open.
        prn.mediaTypeID = 4000;
        prn.printQuality = 241;
        ASSERT_EQ(Open({Mode(400012, 4000, 720, 1440, 241), Mode(1000001, 4000, 720, 720, 243)}), 0) << c.name;
        bool found = false;
        for (const prntest::LoggedLine& line : logger.lines())
            found = found || (line.code == 1000 && line.text.find(c.logged) != std::string::npos);
        EXPECT_TRUE(found) << c.name;
        CloseJobHTM2(&prn);
    }
}

}  // namespace
