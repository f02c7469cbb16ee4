// Every ticket of examples/ prints as the README tells a user to print it: prnhost exits 0 with
// "result: 0 (ok)", the printer file holds raster data, and the decoder reads the stream clean
// where this module writes the ESC/P2 itself; of the contone and HTM2 jobs, which carry the
// stand-in libraries' own bytes (no printer language), it says that it does not decode them.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

// The examples whose raster bytes come from a stand-in vendor library.
const std::set<std::string> kStandInStreams = {
    "contone-stylus-pro-3800.ticket",           "contone-rgb-stylus-photo-r2880.ticket",
    "surecolor-s30600-contone.ticket",          "surecolor-s50600-layered-white.ticket",
    "surecolor-s70600-layered-metallic.ticket",
};

// The layered examples: the halftone library is run in its repeat mode, one library page a layer.
const std::set<std::string> kLayered = {
    "surecolor-s50600-layered-white.ticket",
    "surecolor-s70600-layered-metallic.ticket",
};

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The families the examples must cover, by the first word of their file names.
const std::vector<std::string> kFamilies = {"legacy-",
                                            "remote-",
                                            "contone-",
                                            "contone-rgb-",
                                            "surecolor-s30600-contone",
                                            "surecolor-s50600-layered",
                                            "surecolor-s70600-layered",
                                            "surecolor-s30600-direct"};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct CommandRun {
    int status = -1;
    std::string out, err;
};

CommandRun Exec(const std::string& command, const fs::path& dir) {
    const std::string full =
        command + " >" + Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
    CommandRun r;
    const int raw = std::system(full.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = prntest::ReadFile(dir / "stdout.txt");
    r.err = prntest::ReadFile(dir / "stderr.txt");
    return r;
}

std::vector<std::string> Examples() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(PRN_EXAMPLES_DIR))
        if (e.path().extension() == ".ticket") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Examples, CoverEveryFamilyAndNameOnlyExistingFiles) {
    const std::vector<std::string> names = Examples();
    for (const std::string& family : kFamilies)
        EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                [&](const std::string& n) { return n.starts_with(family); }))
            << "no example for " << family;
    for (const std::string& s : kStandInStreams)
        EXPECT_NE(std::find(names.begin(), names.end(), s), names.end()) << s;
}

class ExampleJob : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleJob, PrintsAndDecodes) {
    const std::string name = GetParam();
    prntest::TempDir dir;
    const fs::path work = dir.path();
    const fs::path prn = work / "out" / (name + ".prn");
    const CommandRun host =
        Exec(Quote(PRNHOST_PATH) + " --module " + Quote(PRN_MODULE_PATH) + " --ticket " +
                 Quote(std::string(PRN_EXAMPLES_DIR) + "/" + name) + " --out " + Quote(prn.string()),
             work);
    ASSERT_EQ(host.status, 0) << host.out << host.err;
    EXPECT_NE(host.out.find("result: 0 (ok)"), std::string::npos) << host.out;
    EXPECT_NE(host.out.find("SPLTAG_DATA"), std::string::npos) << host.out;
    EXPECT_EQ(host.out.find("problem:"), std::string::npos) << host.out;
    EXPECT_EQ(host.out.find("error message:"), std::string::npos) << host.out;
    // Every key of a ready ticket is one the job reads.
    EXPECT_EQ(host.err.find("never read the ticket key"), std::string::npos) << host.err;
    ASSERT_GT(fs::file_size(prn), 0u);
    if (kLayered.count(name)) {
        const std::string bytes = prntest::ReadFile(prn);
        EXPECT_EQ(Occurrences(bytes, "[EPHR_StartRepeatMode"), 1);
        EXPECT_GE(Occurrences(bytes, "[EPHR_StartPage"), 2);
    }
    const CommandRun decoded = Exec(Quote(PRNDECODE_PATH) + " " + Quote(prn.string()), work);
    if (kStandInStreams.count(name)) {
        // The decoder says it does not decode a stand-in library's bytes, and checks the rest.
        EXPECT_EQ(decoded.status, 0) << decoded.out << decoded.err;
        EXPECT_NE(decoded.out.find("the raster is not decoded"), std::string::npos) << decoded.out;
        EXPECT_NE(decoded.out.find("tag order: as expected"), std::string::npos) << decoded.out;
        return;
    }
    EXPECT_EQ(decoded.status, 0) << decoded.out << decoded.err;
    EXPECT_EQ(decoded.out.find("error"), std::string::npos) << decoded.out;
    EXPECT_NE(decoded.out.find("inked"), std::string::npos) << decoded.out;
}

// A misspelt key takes its default silently in the module; the host names it after the job, as a
// warning: the job still prints and exits 0. Keys given with --set are listed too; keys the job
// reads are not.
TEST(UnreadTicketKeys, AMisspeltKeyOfTheTicketFileIsNamedAfterTheJob) {
    prntest::TempDir dir;
    const fs::path work = dir.path();
    const std::string ticket = (work / "typo.ticket").string();
    prntest::WriteFile(ticket,
                       prntest::ReadFile(std::string(PRN_EXAMPLES_DIR) + "/legacy-stylus-pro-9600.ticket") +
                           "job Output/Prn/Specific/PrintQualty int 3\n"
                           "info:157 Output/Prn/Info/NoSuchKey int 1\n");
    const CommandRun host = Exec(
        Quote(PRNHOST_PATH) + " --module " + Quote(PRN_MODULE_PATH) + " --quiet --ticket " + Quote(ticket) +
            " --set 'job Output/Prn/Specific/AlsoMisspelt int 1' --out " + Quote((work / "job.prn").string()),
        work);
    EXPECT_EQ(host.status, 0) << host.err;
    EXPECT_NE(
        host.err.find(
            "prnhost: warning: the job never read the ticket key job Output/Prn/Specific/PrintQualty of " +
            ticket),
        std::string::npos)
        << host.err;
    EXPECT_NE(host.err.find("the ticket key info:157 Output/Prn/Info/NoSuchKey"), std::string::npos)
        << host.err;
    EXPECT_NE(host.err.find("the ticket key job Output/Prn/Specific/AlsoMisspelt of --set #1"),
              std::string::npos)
        << host.err;
    EXPECT_EQ(host.err.find("Output/Prn/Printer/ResolutionX"), std::string::npos) << host.err;
}

INSTANTIATE_TEST_SUITE_P(All, ExampleJob, ::testing::ValuesIn(Examples()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string n = info.param.substr(0, info.param.size() - 7);
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
