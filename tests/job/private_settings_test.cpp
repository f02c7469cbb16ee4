#include <gtest/gtest.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base_driver.h"
#include "foundation/ini_file.h"
#include "job/vodra_prn.h"
#include "support/closed_folder.h"
#include "support/fifo_trap.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

using drivertest::Driver;

using prntest::ReadFile;
using prntest::WriteFile;

const std::string kGolden = std::string(PRN_SOURCE_DIR) + "/tests/job/golden/ZKPrn.ini";

// The eleven comment lines of a run that adds every key, in key order.
const std::vector<std::string> kCommentLines = {
    "; set WriteInputTiff=1 creates a TIF from the input data",
    "; set WriteInputTiffSep=1 creates separated TIFF's from the input data",
    ";     WriteInputTiffSep=0 creates one composite TIF",
    "; set WriteOutputTiff=1 creates a TIF from the output data",
    "; set WriteOutputTiffSep=1 creates separated TIFF's from the output data",
    ";     WriteOutputTiffSep=0 creates one composite TIF",
    "; set HalftoneThreadCount=-1 enables parallel halftoning, by processor count (default)",
    ";     HalftoneThreadCount=0 disables parallel halftoning",
    ";     HalftoneThreadCount=2..8 enables parallel halftoning, as specified",
    "; set UseTimeForRandom=1 to disable time for random data creation",
    "; set AutoCleaning = 1 to enable AutoCleaning",
};

class PrivateSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { file = folder / "ZKPrn.ini"; }

    // Runs the reader as one job would, with fields set to values it must replace.
    std::unique_ptr<Driver> Read(const fs::path& path) {
        auto d = std::make_unique<Driver>(nullptr, 1, log.get());
        d->installFolder = folder.string();
        d->bWriteInputTiff = d->bWriteInputTiffSep = d->bWriteOutputTiff = d->bWriteOutputTiffSep = true;
        d->bSeedRandomFromTime = d->bAutoCleaning = true;
        d->halftoneThreadCount = 77;
        d->ReadPrivateIni(path.string());
        return d;
    }

    std::vector<bool> Switches(const Driver& d) {
        return {d.bWriteInputTiff,     d.bWriteInputTiffSep,  d.bWriteOutputTiff,
                d.bWriteOutputTiffSep, d.bSeedRandomFromTime, d.bAutoCleaning};
    }

    prntest::CapturingLogger log;
    prntest::TempDir scratch;  // removed with the fixture
    fs::path folder{scratch.path()};
    fs::path file;
};

TEST_F(PrivateSettingsTest, MissingFileIsCreatedWithCommentedDefaults) {
    const auto owned = Read(file);
    const Driver& d = *owned;
    EXPECT_EQ(std::vector<bool>(6, false), Switches(d));
    EXPECT_EQ(-1, d.halftoneThreadCount);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(ReadFile(kGolden), ReadFile(file));

    // The golden file itself: every comment line before the first section, in order.
    std::istringstream lines(ReadFile(kGolden));
    std::string line;
    for (const std::string& comment : kCommentLines) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(comment, line);
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(" [DebugTif]", line);
}

TEST_F(PrivateSettingsTest, CompleteFileIsOnlyRead) {
    Read(file);
    std::string text = ReadFile(file);
    // Switch some values on; the file must come back byte for byte.
    for (const char* key : {"WriteOutputTiff=0", "AutoCleaning=0", "UseTimeForRandom=0"}) {
        const size_t at = text.find(key);
        ASSERT_NE(std::string::npos, at);
        text[at + std::string(key).size() - 1] = '1';
    }
    text.replace(text.find(" HalftoneThreadCount=-1\n"), 24, " HalftoneThreadCount=4\n");
    WriteFile(file, text);
    const auto before = fs::last_write_time(file);

    const auto owned = Read(file);
    const Driver& d = *owned;
    EXPECT_EQ((std::vector<bool>{false, false, true, false, true, true}), Switches(d));
    EXPECT_EQ(4, d.halftoneThreadCount);
    EXPECT_EQ(text, ReadFile(file));
    EXPECT_EQ(before, fs::last_write_time(file));
}

TEST_F(PrivateSettingsTest, MissingKeysAreAddedWithTheirComments) {
    WriteFile(file, "[DebugTif]\nWriteOutputTiff=1\n");
    const auto owned = Read(file);
    const Driver& d = *owned;
    EXPECT_TRUE(d.bWriteOutputTiff);
    EXPECT_FALSE(d.bWriteOutputTiffSep);
    EXPECT_FALSE(d.bWriteInputTiff);
    EXPECT_EQ(-1, d.halftoneThreadCount);
    // Missing UseTimeForRandom: this job runs with what the file now says (0).
    EXPECT_FALSE(d.bSeedRandomFromTime);

    std::string expectedComments;
    for (size_t i = 0; i < kCommentLines.size(); ++i)
        if (i != 3) expectedComments += kCommentLines[i] + "\n";
    const std::string text = ReadFile(file);
    EXPECT_EQ(0u, text.find(expectedComments + " [DebugTif]\n"));
    for (const char* key :
         {" WriteInputTiff=0\n", " WriteInputTiffSep=0\n", " WriteOutputTiff=1\n", " WriteOutputTiffSep=0\n",
          " [Special]\n", " HalftoneThreadCount=-1\n", " UseTimeForRandom=0\n", " AutoCleaning=0\n"})
        EXPECT_NE(std::string::npos, text.find(key)) << key;
}

TEST_F(PrivateSettingsTest, ValueRules) {
    const struct {
        const char* line;  // in [DebugTif] or [Special]
        bool special;
        bool inputSwitch;  // bWriteInputTiff expected
        int threads;       // expected
        bool error;        // "HalftoneThreadCount wrong entry"
    } cases[] = {
        {"WriteInputTiff=1", false, true, -1, false},
        {"WriteInputTiff=yes", false, false, -1, false},
        {"WriteInputTiff= 1", false, false, -1, false},
        {"WriteInputTiff=11", false, false, -1, false},
        // Blanks round the equals sign make another key: the real one is added.
        {"WriteInputTiff = 1", false, false, -1, false},
        {"HalftoneThreadCount=0x4", true, false, 4, false},
        {"HalftoneThreadCount=010", true, false, 8, false},
        {"HalftoneThreadCount=1", true, false, 1, false},
        {"HalftoneThreadCount=0", true, false, 0, false},
        {"HalftoneThreadCount=-1", true, false, -1, false},
        {"HalftoneThreadCount=8", true, false, 8, false},
        {"HalftoneThreadCount=9", true, false, -1, true},
        {"HalftoneThreadCount=12", true, false, -1, true},
        {"HalftoneThreadCount=-2", true, false, -1, true},
        {"HalftoneThreadCount=abc", true, false, -1, true},
        {"HalftoneThreadCount=", true, false, -1, true},
        {"HalftoneThreadCount=99999999999999999999", true, false, -1, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.line);
        log.clear();
        WriteFile(file, std::string(tc.special ? "[Special]\n" : "[DebugTif]\n") + tc.line + "\n");
        const auto owned = Read(file);
        const Driver& d = *owned;
        EXPECT_EQ(tc.inputSwitch, d.bWriteInputTiff);
        EXPECT_EQ(tc.threads, d.halftoneThreadCount);
        EXPECT_EQ(tc.error, log.Has(0, "HalftoneThreadCount wrong entry"));
        // A wrong entry is not corrected in the file.
        if (tc.special) {
            EXPECT_NE(std::string::npos, ReadFile(file).find(std::string(" ") + tc.line + "\n"));
        }
    }
}

TEST_F(PrivateSettingsTest, DamagedFileGivesDefaultsAndAWarning) {
    // A section line without its closing bracket: the file cannot be read.
    const std::string text = "[DebugTif]\nWriteInputTiff=1\n[Special\nAutoCleaning=1\n";
    WriteFile(file, text);
    std::unique_ptr<Driver> owned;
    ASSERT_NO_THROW(owned = Read(file));
    EXPECT_EQ(std::vector<bool>(6, false), Switches(*owned));
    EXPECT_EQ(-1, owned->halftoneThreadCount);
    EXPECT_EQ(text, ReadFile(file));
    bool warned = false;
    for (const auto& l : log.lines())
        warned |= l.code == 1000 && l.text.find("ReadPrivateIni") != std::string::npos &&
                  l.text.find(file.string()) != std::string::npos;
    EXPECT_TRUE(warned) << testing::PrintToString(log.Texts());
}

TEST_F(PrivateSettingsTest, UnwritableFolderGivesDefaultsSilently) {
    const auto owned = Read(folder / "missing" / "ZKPrn.ini");
    EXPECT_EQ(std::vector<bool>(6, false), Switches(*owned));
    EXPECT_EQ(-1, owned->halftoneThreadCount);
    EXPECT_FALSE(fs::exists(folder / "missing"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrivateSettingsTest, AFileInAFolderClosedToNewFilesIsReadAndLeftAsItWas) {
    const std::string text = "[DebugTif]\nWriteInputTiff=1\n";
    WriteFile(file, text);
    prntest::ClosedFolder closed(folder.string());
    if (!closed.closed()) GTEST_SKIP() << "the folder cannot be closed to new files here";
    const auto owned = Read(file);
    // The job runs with what it read, the missing keys at their defaults.
    EXPECT_TRUE(owned->bWriteInputTiff);
    EXPECT_FALSE(owned->bAutoCleaning);
    EXPECT_EQ(-1, owned->halftoneThreadCount);
    EXPECT_EQ(text, ReadFile(file));
    EXPECT_TRUE(
        log.Has(1000, "CVodraPrn::ReadPrivateIni: " + file.string() +
                          " cannot be replaced: its folder takes no new file (Operation not permitted); the "
                          "job runs with what it read"))
        << testing::PrintToString(log.Texts());
}

TEST_F(PrivateSettingsTest, NoInstallFolderReadsAndCreatesNoFile) {
    // A file planted in the working folder (anyone's) or at the root must not switch anything on.
    const std::string planted =
        "[DebugTif]\nWriteInputTiff=1\n[Special]\nAutoCleaning=1\nHalftoneThreadCount=4\n";
    WriteFile(file, planted);
    prntest::ScopedCwd cwd(folder.string());
    const bool rootHadFile = fs::exists("/ZKPrn.ini");
    for (const char* path : {"/ZKPrn.ini", "ZKPrn.ini", ""}) {  // installation folder "" + "/ZKPrn.ini", ...
        SCOPED_TRACE(path);
        log.clear();
        const auto owned = Read(path);
        EXPECT_EQ(std::vector<bool>(6, false), Switches(*owned));
        EXPECT_EQ(-1, owned->halftoneThreadCount);
        EXPECT_TRUE(log.Has(1000, "CVodraPrn::ReadPrivateIni: no installation folder; using the defaults"));
    }
    EXPECT_EQ(rootHadFile, fs::exists("/ZKPrn.ini"));
    EXPECT_EQ(planted, ReadFile(file));
    fs::remove(file);
    Read("/ZKPrn.ini");
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(PrivateSettingsTest, JobsOpeningTogetherLeaveOneCompleteFile) {
    // Each round starts without a file; every job of the round adds the keys it
    // misses. Unguarded, one job's rewrite loses another's keys or comments.
    for (int round = 0; round < 10; ++round) {
        fs::remove(file);
        std::vector<std::thread> jobs;
        std::vector<int> threads(8, 0);
        for (int j = 0; j < 8; ++j) {
            jobs.emplace_back([&, j] {
                Driver d(nullptr, j, nullptr);
                d.ReadPrivateIni(file.string());
                threads[j] = d.halftoneThreadCount;
            });
        }
        for (auto& t : jobs) t.join();
        ASSERT_EQ(ReadFile(kGolden), ReadFile(file)) << "round " << round;
        for (int t : threads) EXPECT_EQ(-1, t);
    }
}

TEST_F(PrivateSettingsTest, OddThingsInPlaceOfTheFileGiveDefaultsAndStayAsTheyAre) {
    // What would switch everything on, were it read.
    const std::string planted =
        "[DebugTif]\nWriteInputTiff=1\nWriteOutputTiff=1\n[Special]\nAutoCleaning=1\nHalftoneThreadCount=4\n";
    prntest::TempDir elsewhere;
    const std::string target = elsewhere / "private";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"link", [&] { fs::create_symlink(target, file); }, "is a symbolic link"},
        {"folder", [&] { fs::create_directory(file); }, "is not a regular file"},
        {"oversize", [&] { WriteFile(file, planted + std::string(CIniFile::kMaxFileBytes, ';') + "\n"); },
         "is larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        WriteFile(target, planted);
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        c.make();
        const std::string before = fs::is_regular_file(file) ? ReadFile(file) : "";
        const auto owned = Read(file);
        EXPECT_EQ(std::vector<bool>(6, false), Switches(*owned));
        EXPECT_EQ(-1, owned->halftoneThreadCount);
        EXPECT_TRUE(log.Contains("CVodraPrn::ReadPrivateIni: " + file.string() + " " + c.reason))
            << testing::PrintToString(log.Texts());
        // Neither followed nor replaced.
        EXPECT_EQ(planted, ReadFile(target));
        EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
                  fs::status(target).permissions() & fs::perms::all);
        EXPECT_EQ(std::string(c.name) == "link", fs::is_symlink(file));
        if (!before.empty()) {
            EXPECT_EQ(before, ReadFile(file));
        }
        std::error_code ignored;
        fs::remove_all(file, ignored);
    }

    // A FIFO neither holds the job nor is replaced.
    prntest::FifoTrap fifo(file.string());
    ASSERT_TRUE(fifo.made());
    log.clear();
    std::unique_ptr<Driver> owned;
    EXPECT_FALSE(fifo.Holds([&] { owned = Read(file); }));
    EXPECT_EQ(std::vector<bool>(6, false), Switches(*owned));
    EXPECT_TRUE(fs::is_fifo(file));
    EXPECT_TRUE(log.Contains("CVodraPrn::ReadPrivateIni: " + file.string() + " is not a regular file"));
}

#ifdef __linux__
// How often the job opens the settings file, seen from outside the process.
int OpensOfFile(const fs::path& folder, const std::string& name, const std::function<void()>& job) {
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return -1;
    inotify_add_watch(watch, folder.c_str(), IN_OPEN);
    job();
    int opens = 0;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && name == event->name) ++opens;
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    return opens;
}

TEST_F(PrivateSettingsTest, TheFileIsReadOncePerJob) {
    struct Case {
        const char* name;
        std::string text;  // written before the job; empty: no file
    };
    const Case cases[] = {
        {"complete", ReadFile(kGolden)},
        {"keys missing", "[DebugTif]\nWriteOutputTiff=1\n"},
        {"no file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        if (!c.text.empty()) WriteFile(file, c.text);
        const int opens = OpensOfFile(folder, "ZKPrn.ini", [&] { Read(file); });
        EXPECT_EQ(c.text.empty() ? 0 : 1, opens);
        EXPECT_NE(std::string::npos, ReadFile(file).find(" AutoCleaning=0\n"));  // complete afterwards
    }
}
#endif

}  // namespace
