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

// One row of the refusal table: an example ticket, the changes that make its job fail, and the
// text expected in two places. Both expected texts are searched for inside a single line of
// output, so neither may span a line break, and both may hold the placeholders that Replace fills
// in.
struct Refusal {
    // Used only for SCOPED_TRACE, so that a failed check tells which row it belongs to; several
    // rows share one example.
    const char* name;
    const char* example;
    // Each entry is a whole ticket line of section, key, type and value. It is passed as one
    // quoted argument after its own --set, so its spaces survive the shell.
    std::vector<std::string> set;  // ticket lines over the example's; @BAD@ is a malformed linearization file
    // Matched only on lines that carry the level-0 mark, see HasLevel0Line. The match is exact in
    // case and spacing, and often stops before the end of the message.
    std::string logLine;           // part of a level-0 log line
    // Often worded differently from the log text, for instance with a capital at the start or
    // without the function name, so the two are kept apart even where they agree.
    std::string ticketMessage;     // part of the ticket's error message
};

// The numbers in the texts follow from the ticket lines and the example together. The row with
// RipResolutionY 0.0072 expects 100000 lines because the example prints at 720 dpi down the page
// and 720 / 0.0072 = 100000. A changed resolution, model or media type in an example ticket can
// therefore change the text a row must expect.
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
     "OpenJobSureColor: Output/Prn/Printer/ResolutionX 2880 dpi: no dot curves for 2880 x 720 dpi; this "
     "printer prints at 360, 720 or 1440 dpi across",
     "The resolution Output/Prn/Printer/ResolutionX = 2880 dpi is not supported by this printer: "
     "it prints at 360, 720 or 1440 dpi across."},
    {"SC-S50600 direct job resolution without dot curves",
     "surecolor-s30600-direct.ticket",
     {"job Output/Prn/Printer/Model int 3212", "job Output/Prn/Printer/ResolutionX double 180"},
     "OpenJobSureColor: Output/Prn/Printer/ResolutionX 180 dpi: no dot curves for 180 x 720 dpi; this "
     "printer prints at 360, 720 or 1440 dpi across",
     "The resolution Output/Prn/Printer/ResolutionX = 180 dpi is not supported by this printer: it prints at "
     "360, 720 or 1440 dpi across."},
    {"unknown model",
     "legacy-stylus-pro-9600.ticket",
     {"job Output/Prn/Printer/Model int 9999"},
     "CVodraPrn::OpenJob: Output/Prn/Printer/Model 9999 is not a printer model this output module prints; "
     "choose one of the printer models it offers",
     "Output/Prn/Printer/Model 9999 is not a printer model this output module prints; choose one of the "
     "printer models it offers"},
    {"model 0",
     "surecolor-s30600-contone.ticket",
     {"job Output/Prn/Printer/Model int 0"},
     "CVodraPrn::OpenJob: Output/Prn/Printer/Model 0 is not a printer model this output module prints",
     "Output/Prn/Printer/Model 0 is not a printer model this output module prints"},
    {"model in the printer table without a back-end",
     "surecolor-s30600-contone.ticket",
     {"job Output/Prn/Printer/Model int 3219"},
     "CVodraPrn::OpenJob: Output/Prn/Printer/Model 3219 is not a printer model this output module prints",
     "Output/Prn/Printer/Model 3219 is not a printer model this output module prints"},
    {"Stylus Color 1520/3000 resolution",
     "legacy-stylus-pro-9600.ticket",
     {"job Output/Prn/Printer/Model int 104", "job Output/Prn/Printer/ResolutionX double 2880"},
     "OpenJobC3000: Invalid resolution ( 2880 x 720): Output/Prn/Printer/ResolutionX 2880 dpi by "
     "Output/Prn/Printer/ResolutionY 720 dpi cannot be printed on printer model 104",
     "OpenJobC3000: Invalid resolution ( 2880 x 720): Output/Prn/Printer/ResolutionX 2880 dpi by "
     "Output/Prn/Printer/ResolutionY 720 dpi cannot be printed on printer model 104"},
    {"screening file nowhere",
     "legacy-stylus-pro-9600.ticket",
     {"job Output/Prn/ZRU/HalftoneMode int 6", "job Output/Prn/Linearization/ZRUPath string @BAD@",
      "system System/Folders/SPT string @DIR@/spt"},
     "CVodraPrn::ReadHalftoneInfo: screening file \"157_720x720dpi.spt\" looked for in \"@DIR@/\" "
     "(the folder of Output/Prn/Linearization/ZRUPath) and in \"@DIR@/spt/\" (System/Folders/SPT); "
     "halftone mode 6 (Output/Prn/ZRU/HalftoneMode) screens with this spot file (*.spt)",
     "Screening file \"157_720x720dpi.spt\" not found: looked for in \"@DIR@/\" (the folder of "
     "Output/Prn/Linearization/ZRUPath) and in \"@DIR@/spt/\" (System/Folders/SPT)"},
    {"SC-S50600 contone print mode",
     "surecolor-s50600-layered-white.ticket",
     {"job Output/Prn/Specific/PrintQuality int 77"},
     "CHTM2S50::OpenJob: no print mode of the halftone library for media type 4000 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)",
     "The job was not opened: no print mode of the halftone library for media type 4000 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)"},
    {"SC-S70600 contone print mode",
     "surecolor-s70600-layered-metallic.ticket",
     {"job Output/Prn/Media/Spec/TypeID int 9999"},
     "CHTM2S70::OpenJob: no print mode of the halftone library for media type 9999 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 0 (Output/Prn/Specific/PrintQuality)",
     "The job was not opened: no print mode of the halftone library for media type 9999 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 0 (Output/Prn/Specific/PrintQuality)"},
    {"SC-R70600 print mode",
     "surecolor-s50600-layered-white.ticket",
     {"job Output/Prn/Printer/Model int 3230", "job Output/Prn/Specific/PrintQuality int 77"},
     "CHTM2R70::OpenJob: no print mode of the halftone library for media type 4000 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)",
     "The job was not opened: no print mode of the halftone library for media type 4000 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)"},
    {"SC-R70600 without white print mode",
     "surecolor-s50600-layered-white.ticket",
     {"job Output/Prn/Printer/Model int 3231", "job Output/Prn/Printer/InputColorMode int 4",
      "job Process/Components int 4", "job Output/Prn/Specific/PrintQuality int 77"},
     "CHTM2R70::OpenJob: no print mode of the halftone library for media type 4000 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)",
     "The job was not opened: no print mode of the halftone library for media type 4000 "
     "(Output/Prn/Media/Spec/TypeID) at print quality 77 (Output/Prn/Specific/PrintQuality)"},
    {"x900 class roll with a bottom margin that wraps the page format",
     "remote-stylus-pro-7900.ticket",
     {"job Output/Prn/Media/Margin/Bottom double -7.7e7"},
     "Output/Prn/Media/Margin/Bottom = -7.7e+07 mm reaches beyond the edge of the media",
     "Output/Prn/Media/Margin/Bottom = -7.7e+07 mm reaches beyond the edge of the media"},
    {"x900 class roll with a bottom margin of minus infinity",
     "remote-stylus-pro-7900.ticket",
     {"job Output/Prn/Media/Margin/Bottom double -inf"},
     "Output/Prn/Media/Margin/Bottom = -inf mm is not a margin",
     "Output/Prn/Media/Margin/Bottom = -inf mm is not a margin"},
    {"a raster line printed 100000 times down a 3 m sheet",
     "legacy-stylus-pro-9600.ticket",
     {"job Output/Prn/Media/Size/Height double 3000", "job Output/Input/RipResolutionY double 0.0072"},
     "Output/Input/RipResolutionY = 0.0072 dpi would print 100000 lines of each raster line",
     "Output/Input/RipResolutionY = 0.0072 dpi would print 100000 lines of each raster line"},
    {"SC-S50600 direct print-mode blocks",
     "surecolor-s30600-direct.ticket",
     {"job Output/Prn/Printer/Model int 3212"},
     "PlugIns/SC_S50600/SC50600_NormalPM.bin cannot be opened",
     "PlugIns/SC_S50600/SC50600_NormalPM.bin cannot be opened"},
};

// Makes one shell word of any text. Within single quotes the shell takes every character literally
// except the single quote itself, which is written by closing the quotes, adding an escaped quote
// and opening them again: it's becomes 'it'\''s'. An empty string becomes '' and so still counts
// as an argument.
std::string Quote(const std::string& s) {
    std::string q = "'";
    // Both branches are built as std::string because the two sides of the conditional need a
    // common type.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// @BAD@ is the malformed linearization file, @DIR@ the folder that holds it (and no library).
std::string Replace(std::string text, const std::string& bad) {
    // Each search starts again at the beginning of the text, so the loop ends only if the inserted
    // path does not itself contain the placeholder. The 5 is the length of @BAD@, and of @DIR@
    // below; a placeholder of another length needs another number.
    for (std::size_t at; (at = text.find("@BAD@")) != std::string::npos;) text.replace(at, 5, bad);
    // The folder comes without a closing slash: /tmp/x/bad.kln gives /tmp/x. Rows whose message
    // shows a folder with a slash therefore write @DIR@/ themselves.
    const std::string dir = fs::path(bad).parent_path().string();
    for (std::size_t at; (at = text.find("@DIR@")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

// Runs an example through the stand-in host with further arguments: the printer file, the log and
// what prnhost said go to <work>/<name>.prn, .log and .err. The exit status, or -1 without one.
int RunExample(const fs::path& work, const std::string& example, const std::vector<std::string>& args,
               const std::string& name = "job") {
    // The command is a single string for the shell, so every path is quoted on its own. The name
    // parameter is the stem of the output files, which lets one folder hold the results of two
    // runs, as the test with the full disk needs.
    std::string command = Quote(PRNHOST_PATH) + " --module " + Quote(PRN_MODULE_PATH) + " --quiet --ticket " +
                          Quote(std::string(PRN_EXAMPLES_DIR) + "/" + example) + " --out " +
                          Quote((work / (name + ".prn")).string()) + " --log " +
                          Quote((work / (name + ".log")).string());
    // Every argument is quoted separately, so an option and its value must be two entries of args;
    // joined in one entry they would reach prnhost as one word.
    for (const std::string& a : args) command.append(" ").append(Quote(a));
    // The redirection sign stays outside the quotes, or the shell would pass it on as an argument.
    // Only the error stream goes to a file; standard output stays that of the test.
    command += " 2>" + Quote((work / (name + ".err")).string());
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 comes back as
    // 256, and WEXITSTATUS takes the 1 out of it. A program the shell cannot find gives 127, so
    // callers that expect exactly 1 do not mistake that for a refused job.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The --set arguments of ticket lines.
std::vector<std::string> SetLines(const std::vector<std::string>& lines, const std::string& bad = {}) {
    // Gives two arguments for each ticket line, in the order of the lines: two lines make four
    // arguments.
    std::vector<std::string> args;
    for (const std::string& line : lines) {
        args.push_back("--set");
        // Without a bad file the lines go through unchanged. Calling Replace with an empty path
        // would turn both placeholders into nothing, so callers whose lines use them must pass the
        // path.
        args.push_back(bad.empty() ? line : Replace(line, bad));
    }
    return args;
}

// The level mark and the text must stand on the same line; a level-0 line elsewhere in the log
// does not vouch for a message logged at another level. The spaces around E:0 keep the mark from
// matching inside a longer word. An empty log gives false.
bool HasLevel0Line(const std::string& log, const std::string& part) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find(" E:0 ") != std::string::npos && line.find(part) != std::string::npos) return true;
    return false;
}

// Reads what prnhost wrote to its error stream, where a ticket message may carry either of two
// labels. The text must be on the labelled line itself, so the same words in some other output do
// not count. TicketMessages looks for the same two labels, and the two functions must be changed
// together.
bool HasTicketMessage(const std::string& err, const std::string& part) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if ((line.find("ticket error message: ") != std::string::npos ||
             line.find("ticket output error: ") != std::string::npos) &&
            line.find(part) != std::string::npos)
            return true;
    return false;
}

// Runs each row in a folder of its own and checks the exit status, the log and the ticket message.
// The checks are EXPECT, not ASSERT, so one failing row does not keep the later rows from running.
TEST(RefusalWalk, EveryFamilysRefusalGivesItsReasonInTheLogAndTheTicket) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        prntest::TempDir dir;
        const fs::path work = dir.path();
        // The folder of this file is what @DIR@ stands for, so the rows that send the module
        // looking there for a library or a spot file find neither.
        const std::string bad = (work / "bad.kln").string();
        // The text is 8 bytes long, seven letters and the line break, and the first row of the
        // table expects "(8 bytes)" in the log. Other contents need that number changed too.
        prntest::WriteFile(bad, "garbage\n");
        // Exactly 1 is expected, not just any failure, so a host that crashed or could not be
        // started does not pass as a refusal.
        EXPECT_EQ(RunExample(work, r.example, SetLines(r.set, bad)), 1);
        const std::string log = prntest::ReadFile(work / "job.log");
        const std::string err = prntest::ReadFile(work / "job.err");
        // The expected text gets the same replacement as the arguments, because the path of the
        // temporary folder is known only at run time.
        EXPECT_TRUE(HasLevel0Line(log, Replace(r.logLine, bad))) << log;
        EXPECT_TRUE(HasTicketMessage(err, Replace(r.ticketMessage, bad))) << err;
    }
}

}  // namespace

namespace {

// Counts lines, not labels: the two tests are joined by ||, so a line adds at most 1 even if it
// held both labels. The bool is added to n as 0 or 1.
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
    // Has no log text, since this test is about what the user is shown and looks only at the error
    // stream.
    struct Case {
        const char* example;
        std::vector<std::string> set;
        // Where this is just @BAD@, naming the refused file is enough and the rest of the wording
        // is left open.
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
        EXPECT_EQ(RunExample(work, c.example, SetLines(c.set, bad)), 1);
        const std::string err = prntest::ReadFile(work / "job.err");
        EXPECT_TRUE(HasTicketMessage(err, Replace(c.message, bad))) << err;
        // The count and the check above need each other. The count alone would accept a single
        // vague line, and the check alone would accept the right reason with another beside it.
        EXPECT_EQ(TicketMessages(err), 1) << err;
    }
}

}  // namespace

namespace {

// A job the HTM2 library's back-end refused at job open is closed without a second, false reason:
// no library job was started to end, so no close-job error reaches the log or the ticket.
TEST(RefusalWalk, AnHTM2JobRefusedAtJobOpenIsClosedWithoutAnotherReason) {
    struct Case {
        // Three of the rows use the same ticket, so the trace needs a name that tells them apart.
        const char* name;
        const char* example;
        std::vector<std::string> set;
    };
    // Four rows are refused for print quality 77 and the 3217 row for media type 9999. The same
    // ticket lines stand in kRefusals, where the full wording of the refusals is checked.
    const Case cases[] = {
        {"3210", "surecolor-s30600-contone.ticket", {"job Output/Prn/Specific/PrintQuality int 77"}},
        {"3213", "surecolor-s50600-layered-white.ticket", {"job Output/Prn/Specific/PrintQuality int 77"}},
        {"3217", "surecolor-s70600-layered-metallic.ticket", {"job Output/Prn/Media/Spec/TypeID int 9999"}},
        {"3230",
         "surecolor-s50600-layered-white.ticket",
         {"job Output/Prn/Printer/Model int 3230", "job Output/Prn/Specific/PrintQuality int 77"}},
        {"3231",
         "surecolor-s50600-layered-white.ticket",
         {"job Output/Prn/Printer/Model int 3231", "job Output/Prn/Printer/InputColorMode int 4",
          "job Process/Components int 4", "job Output/Prn/Specific/PrintQuality int 77"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prntest::TempDir dir;
        const fs::path work = dir.path();
        // No row here uses a placeholder, so no bad file is written and SetLines is called without
        // one.
        EXPECT_EQ(RunExample(work, c.example, SetLines(c.set)), 1);
        const std::string log = prntest::ReadFile(work / "job.log");
        const std::string err = prntest::ReadFile(work / "job.err");
        // The refusal itself, as the job open gave it.
        EXPECT_TRUE(HasLevel0Line(log, "Invalid print mode ID")) << log;
        // This check and the one before it also give the absence checks below their meaning: those
        // would pass on empty files, so the refusal must first be seen in both the log and the
        // error stream.
        EXPECT_TRUE(HasTicketMessage(err, "The job was not opened: no print mode")) << err;
        // A level-0 line that merely mentions CloseJob fails this, whatever else it says.
        EXPECT_FALSE(HasLevel0Line(log, "CloseJob")) << log;
        EXPECT_FALSE(HasTicketMessage(err, "CloseJob")) << err;
        EXPECT_FALSE(HasTicketMessage(err, "EndJob")) << err;
    }
}

// A host whose disk fills up half-way through the job (prnhost --refuse-after) answers -1 for the
// blocks it cannot take: every family's job then ends failed, with the reason in the log and the
// ticket, and the printer file holds the start of the whole job's stream, nothing else.
TEST(RefusalWalk, EveryFamilysJobFailsWhenTheHostCannotTakeAllItsBytes) {
    // The list is read from the folder at run time, so a new ticket takes part without being
    // entered here. The order of the files is unspecified, which does no harm as each example gets
    // its own folder.
    std::vector<std::string> examples;
    for (const fs::directory_entry& e : fs::directory_iterator(PRN_EXAMPLES_DIR))
        if (e.path().extension() == ".ticket") examples.push_back(e.path().filename().string());
    // With no tickets found the loop would check nothing and the test would still pass.
    ASSERT_FALSE(examples.empty());
    for (const std::string& example : examples) {
        SCOPED_TRACE(example);
        prntest::TempDir dir;
        const fs::path work = dir.path();
        // The complete run comes first because its size sets the limit and its bytes are the
        // reference for the second run. ASSERT ends the whole test here, so the examples after a
        // failing one are not tried.
        ASSERT_EQ(RunExample(work, example, {}, "whole"), 0);
        const std::string whole = prntest::ReadFile(work / "whole.prn");
        // The .cancel file beside the printer file counts as well, just as it does when the second
        // run is held to the limit.
        const std::size_t bytes = whole.size() + prntest::ReadFile(work / "whole.prn.cancel").size();
        // At least 2 bytes are needed for a limit that is above zero and still below the total: 2
        // bytes give a limit of 1, while 1 byte would give 0.
        ASSERT_GT(bytes, 1u);

        // Whole-number division rounds down, so 1001 bytes leave room for 500. The limit is always
        // below the total, so a job of the same size cannot fit.
        const std::size_t room = bytes / 2;
        EXPECT_EQ(RunExample(work, example, {"--refuse-after", std::to_string(room)}, "half"), 1);
        const std::string half = prntest::ReadFile(work / "half.prn");
        // An upper bound, not an equality: a block that does not fit may leave part of the room
        // unused.
        EXPECT_LE(half.size() + prntest::ReadFile(work / "half.prn.cancel").size(), room);
        // Compares as many bytes of the whole stream as the cut one has. If the cut one were
        // longer, compare would stop at the end of the whole stream and report a difference. This
        // relies on two runs of the same ticket giving the same bytes.
        EXPECT_EQ(whole.compare(0, half.size(), half), 0) << "the printer file is not the start of the job's";
        const std::string log = prntest::ReadFile(work / "half.log");
        const std::string err = prntest::ReadFile(work / "half.err");
        // The text stops just before the part that varies with the refused block, so the check
        // holds for every example.
        EXPECT_TRUE(HasLevel0Line(log, "CVodraPrn::WritePrnData: the host did not take a ")) << log;
        EXPECT_TRUE(HasLevel0Line(log, "CVodraPrn::CloseJob: The host did not take all of the printer data"))
            << log;
        EXPECT_TRUE(HasTicketMessage(err, "The host did not take all of the printer data: a ")) << err;
        // The job's own result says so, whatever the lines' and pages' answers were.
        const std::string list = prntest::ReadFile(work / "half.prn.list");
        // Shows that the result of CloseJob was listed at all; without it the next check would
        // also pass on a list that lacks the line.
        EXPECT_NE(list.find("call    CloseJob = "), std::string::npos) << list;
        // The line break belongs to the pattern: it makes the 0 the entire value, so only a plain
        // 0 counts as success.
        EXPECT_EQ(list.find("call    CloseJob = 0\n"), std::string::npos) << list;
    }
}

}  // namespace
