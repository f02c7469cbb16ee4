// Every ticket of examples/ prints as the README tells a user to print it: prnhost exits 0 with
// "result: 0 (ok)", the printer file holds raster data, and the decoder reads the stream clean
// where this module writes the ESC/P2 itself; of the contone and HTM2 jobs, which carry the
// stand-in libraries' own bytes (no printer language), it says that it does not decode them.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// The header of an example: its comment lines at the top of the ticket.
std::vector<std::string> HeaderLines(const std::string& name) {
    std::istringstream in(prntest::ReadFile(std::string(PRN_EXAMPLES_DIR) + "/" + name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line) && line.starts_with("#");) lines.push_back(line);
    return lines;
}

// The header line that starts with the prefix, without it; empty when there is none.
std::string HeaderLine(const std::vector<std::string>& header, const std::string& prefix) {
    for (const std::string& line : header)
        if (line.starts_with(prefix)) return line.substr(prefix.size());
    return {};
}

double Number(const std::smatch& m, int i) { return std::stod(m[i].str()); }

// What the decoder read of the first page: the planes with ink, the page length, the page
// format and where the image starts.
struct DecodedPage {
    std::set<std::string> inked;
    double length = -1, formatTop = -1, formatBottom = -1, imageDown = -1, imageAcross = -1;
};

DecodedPage ReadDecoded(const std::string& listing) {
    DecodedPage page;
    std::istringstream in(listing);
    const std::regex plane(R"(^\s+plane (\S+)\s+.* (\d+) inked$)");
    const std::regex length(R"(^\s+page length: ([\d.]+) mm)");
    const std::regex format(R"(^\s+page format: top margin ([\d.]+) mm, bottom margin ([\d.]+) mm)");
    const std::regex image(R"(^\s+image starts ([\d.]+) mm below the top margin, ([\d.]+) mm from the left)");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("page 2")) break;
        if (std::regex_search(line, m, plane)) {
            if (std::stoll(m[2].str()) > 0) page.inked.insert(m[1].str());
        } else if (std::regex_search(line, m, length)) {
            page.length = Number(m, 1);
        } else if (std::regex_search(line, m, format)) {
            page.formatTop = Number(m, 1);
            page.formatBottom = Number(m, 2);
        } else if (std::regex_search(line, m, image)) {
            page.imageDown = Number(m, 1);
            page.imageAcross = Number(m, 2);
        }
    }
    return page;
}

// Holds the decoded page to the header's "Decoded" line: exactly the inks it names are inked,
// and the page length, page format and image place are the ones it states.
void ExpectHeaderPromises(const std::string& promise, const DecodedPage& page) {
    std::smatch m;
    const std::regex inks(R"(inks ([^;]+);)");
    ASSERT_TRUE(std::regex_search(promise, m, inks)) << promise;
    std::set<std::string> named;
    std::istringstream words(m[1].str());
    for (std::string w; words >> w;) named.insert(w);
    EXPECT_EQ(named, page.inked) << promise;
    constexpr double kTolerance = 0.005;
    bool placed = false;
    if (std::regex_search(promise, m, std::regex(R"(page length ([\d.]+) mm)"))) {
        EXPECT_NEAR(page.length, Number(m, 1), kTolerance) << promise;
        placed = true;
    }
    if (std::regex_search(promise, m, std::regex(R"(page format ([\d.]+) to ([\d.]+) mm)"))) {
        EXPECT_NEAR(page.formatTop, Number(m, 1), kTolerance) << promise;
        EXPECT_NEAR(page.formatBottom, Number(m, 2), kTolerance) << promise;
        placed = true;
    }
    EXPECT_TRUE(placed) << "the header states neither the page length nor the page format: " << promise;
    ASSERT_TRUE(std::regex_search(
        promise, m, std::regex(R"(image ([\d.]+) mm below the top margin, ([\d.]+) mm from the left)")))
        << promise;
    EXPECT_NEAR(page.imageDown, Number(m, 1), kTolerance) << promise;
    EXPECT_NEAR(page.imageAcross, Number(m, 2), kTolerance) << promise;
}

// The stand-in contone plug-in reports the print record it was handed in the printer file.
long long RecordField(const std::string& bytes, const std::string& field) {
    const std::string key = "\n" + field + "=";
    const std::size_t at = bytes.find(key);
    if (at == std::string::npos) return -1;
    return std::atoll(bytes.c_str() + at + key.size());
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
    const std::vector<std::string> header = HeaderLines(name);
    if (const std::string record = HeaderLine(header, "# Plug-in record: "); !record.empty()) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(record, m, std::regex(R"(paper (\d+) x (\d+) dots)"))) << record;
        const std::string bytes = prntest::ReadFile(prn);
        EXPECT_EQ(RecordField(bytes, "prt.paperWidth"), std::stoll(m[1].str())) << record;
        EXPECT_EQ(RecordField(bytes, "prt.paperHeight"), std::stoll(m[2].str())) << record;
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
    // Every example the decoder reads says what it prints, and prints it.
    const std::string promise = HeaderLine(header, "# Decoded (prndecode): ");
    ASSERT_FALSE(promise.empty()) << name << " has no \"# Decoded (prndecode): \" line";
    ExpectHeaderPromises(promise, ReadDecoded(decoded.out));
}

// The command in an example's header writes out/<example>.prn, and the README gives the same
// command for every example.
TEST(Examples, HeadersAndTheReadmeGiveOneCommandEach) {
    const std::string readme = prntest::ReadFile(std::string(PRN_SOURCE_DIR) + "/README.md");
    for (const std::string& name : Examples()) {
        const std::string stem = name.substr(0, name.size() - 7);
        const std::string command = "build/release/tools/prnhost/prnhost --ticket examples/" + name +
                                    " --out out/" + stem + ".prn";
        const std::vector<std::string> header = HeaderLines(name);
        EXPECT_NE(std::find(header.begin(), header.end(), "#   " + command), header.end())
            << name << ": the header's command is not " << command;
        EXPECT_NE(readme.find(command), std::string::npos) << "the README does not give " << command;
    }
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
