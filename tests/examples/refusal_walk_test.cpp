// The refusals a user meets first, one per family, through prnhost on the examples' tickets: each
// job fails, its level-0 log line gives the reason with the ticket value it refused, and the
// ticket's error message (what the RIP shows) says the same.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

struct Refusal {
    const char* name;
    const char* example;
    std::vector<std::string> set;  // ticket lines over the example's; @BAD@ is a malformed linearization file
    std::string logLine;           // part of a level-0 log line
    std::string ticketMessage;     // part of the ticket's error message
};

const Refusal kRefusals[] = {
    {"legacy malformed linearization",
     "legacy-stylus-pro-9600.ticket",
     {"job Output/Prn/Linearization/ZRUPath string @BAD@"},
     "linearization file \"@BAD@\" (8 bytes) was refused by the linearization library (error -2)",
     "Linearization file \"@BAD@\" was refused by the linearization library (error -2)"},
    {"linearization library missing",
     "legacy-stylus-pro-9600.ticket",
     {"system System/Folders/ApplicationFolder string @DIR@"},
     "CHalftone::BuildLuts: The linearization library kln.dll in \"@DIR@\" "
     "(System/Folders/ApplicationFolder) "
     "could not be loaded",
     "The linearization library kln.dll in \"@DIR@\" (System/Folders/ApplicationFolder) could not be loaded"},
    {"legacy page resolution",
     "legacy-stylus-pro-9600.ticket",
     {"job Output/Prn/Printer/ResolutionX double 500"},
     "OpenPagePro7696: Invalid resolution ( 500 x 720): Output/Prn/Printer/ResolutionX 500 dpi by "
     "Output/Prn/Printer/ResolutionY 720 dpi cannot be printed on printer model 157",
     "Output/Prn/Printer/ResolutionX 500 dpi by Output/Prn/Printer/ResolutionY 720 dpi cannot be printed"},
    {"3800 class resolution",
     "remote-stylus-pro-3800.ticket",
     {"job Output/Prn/Printer/ResolutionX double 540", "job Output/Prn/Printer/ResolutionY double 540"},
     "no halftone mode for model 135 at 540 x 540 dpi, colour mode 4",
     "No halftone mode for printer model 135 at 540 x 540 dpi in colour mode 4"},
    {"x880 class resolution",
     "remote-stylus-pro-4880.ticket",
     {"job Output/Prn/Printer/ResolutionX double 540"},
     "no halftone mode for model 141 at 540 x 720 dpi",
     "No halftone mode for printer model 141 at 540 x 720 dpi"},
    {"x700 class resolution",
     "remote-stylus-pro-7700.ticket",
     {"job Output/Prn/Printer/ResolutionX double 2880", "job Output/Prn/Printer/ResolutionY double 1440"},
     "no halftone mode for model 198 at 2880 x 1440 dpi",
     "No halftone mode for printer model 198 at 2880 x 1440 dpi"},
    {"contone model without plug-in",
     "contone-stylus-pro-3800.ticket",
     {"job Output/Prn/Printer/Model int 137"},
     "printer model 137 has no contone driver plug-in",
     "printer model 137 has no contone driver plug-in"},
    {"HTM2 print quality",
     "surecolor-s30600-contone.ticket",
     {"job Output/Prn/Specific/PrintQuality int 77"},
     "media type 4000 (Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)",
     "media type 4000 (Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)"},
    {"direct job resolution the units cannot state",
     "surecolor-s30600-direct.ticket",
     {"job Output/Prn/Printer/ResolutionX double 500"},
     "OpenJobSureColor: Output/Prn/Printer/ResolutionX 500 dpi cannot be stated exactly in the printer's "
     "units",
     "The resolution Output/Prn/Printer/ResolutionX = 500 dpi is not supported by this printer"},
    {"direct job resolution without dot curves",
     "surecolor-s30600-direct.ticket",
     {"job Output/Prn/Printer/ResolutionX double 2880"},
     "no dot curves for 2880 x 720 dpi (Output/Prn/Printer/ResolutionX",
     "no dot curves for 2880 x 720 dpi"},
    {"SC-S50600 direct print-mode blocks",
     "surecolor-s30600-direct.ticket",
     {"job Output/Prn/Printer/Model int 3212"},
     "PlugIns/SC_S50600/SC50600_NormalPM.bin cannot be opened",
     "PlugIns/SC_S50600/SC50600_NormalPM.bin cannot be opened"},
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// @BAD@ is the malformed linearization file, @DIR@ the folder that holds it (and no library).
std::string Replace(std::string text, const std::string& bad) {
    for (std::size_t at; (at = text.find("@BAD@")) != std::string::npos;) text.replace(at, 5, bad);
    const std::string dir = fs::path(bad).parent_path().string();
    for (std::size_t at; (at = text.find("@DIR@")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

bool HasLevel0Line(const std::string& log, const std::string& part) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" E:0 ") != std::string::npos && line.find(part) != std::string::npos) return true;
    return false;
}

bool HasTicketMessage(const std::string& err, const std::string& part) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if ((line.find("ticket error message: ") != std::string::npos ||
             line.find("ticket output error: ") != std::string::npos) &&
            line.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(RefusalWalk, EveryFamilysRefusalGivesItsReasonInTheLogAndTheTicket) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        prntest::TempDir dir;
        const fs::path work = dir.path();
        const std::string bad = (work / "bad.kln").string();
        prntest::WriteFile(bad, "garbage\n");
        std::string command = Quote(PRNHOST_PATH) + " --module " + Quote(PRN_MODULE_PATH) +
                              " --quiet --ticket " + Quote(std::string(PRN_EXAMPLES_DIR) + "/" + r.example) +
                              " --out " + Quote((work / "job.prn").string()) + " --log " +
                              Quote((work / "log.txt").string());
        for (const std::string& s : r.set) command += " --set " + Quote(Replace(s, bad));
        command += " 2>" + Quote((work / "stderr.txt").string());
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        const std::string log = prntest::ReadFile(work / "log.txt");
        const std::string err = prntest::ReadFile(work / "stderr.txt");
        EXPECT_TRUE(HasLevel0Line(log, Replace(r.logLine, bad))) << log;
        EXPECT_TRUE(HasTicketMessage(err, Replace(r.ticketMessage, bad))) << err;
    }
}

}  // namespace

namespace {

int TicketMessages(const std::string& err) {
    std::istringstream lines(err);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.find("ticket error message: ") != std::string::npos ||
             line.find("ticket output error: ") != std::string::npos;
    return n;
}

// A remote-mode job whose halftoner fails to open shows the user the halftoner's reason alone, not
// a second, vaguer line beside it.
TEST(RefusalWalk, ARemoteJobWhoseHalftonerFailsShowsOneReason) {
    struct Case {
        const char* example;
        std::vector<std::string> set;
        std::string message;
    };
    const Case cases[] = {
        {"remote-stylus-pro-7900.ticket", {"job Output/Prn/Linearization/ZRUPath string @BAD@"}, "@BAD@"},
        {"remote-stylus-pro-wt7900.ticket", {"job Output/Prn/Linearization/ZRUPath string @BAD@"}, "@BAD@"},
        {"remote-gs6000.ticket", {"job Output/Prn/Linearization/ZRUPath string @BAD@"}, "@BAD@"},
        {"remote-stylus-pro-3800.ticket",
         {"job Output/Prn/Printer/ResolutionX double 540", "job Output/Prn/Printer/ResolutionY double 540"},
         "No halftone mode for printer model 135 at 540 x 540 dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        prntest::TempDir dir;
        const fs::path work = dir.path();
        const std::string bad = (work / "bad.kln").string();
        prntest::WriteFile(bad, "garbage\n");
        std::string command = Quote(PRNHOST_PATH) + " --module " + Quote(PRN_MODULE_PATH) +
                              " --quiet --ticket " + Quote(std::string(PRN_EXAMPLES_DIR) + "/" + c.example) +
                              " --out " + Quote((work / "job.prn").string());
        for (const std::string& s : c.set) command += " --set " + Quote(Replace(s, bad));
        command += " 2>" + Quote((work / "stderr.txt").string());
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        const std::string err = prntest::ReadFile(work / "stderr.txt");
        EXPECT_TRUE(HasTicketMessage(err, Replace(c.message, bad))) << err;
        EXPECT_EQ(TicketMessages(err), 1) << err;
    }
}

}  // namespace
