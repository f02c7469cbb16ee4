// Linearization library proxy: loading failures, the request record, layout checks and the
// tables' places in the LUT bank.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core_test_support.h"
#include "halftone/core/halftone.h"
#include "halftone/core/lin_proxy.h"
#include "support/fake_ticket_host.h"
#include "support/fifo_trap.h"
#include "support/terminal_trap.h"

using namespace coretest;

namespace {

// Maps 0..255 onto 0..4095, rounding to the nearest step: adding 127, just under half of the
// divisor, before the division does this. For v = 128, 524160 + 127 over 255 gives 2056, where
// plain truncation would give 2055; 255 gives exactly 4095.
int Scale12(int v) {
    return (v * 4095 + 127) / 255;
}

// A halftoner whose job is set up for BuildLuts against the given library folder.
struct LutJob {
    // The driver is created first because the halftone constructor takes its pointer. Every ink
    // limit is 10000, the full-ink value, so no test built on this job sees a limit corrected or
    // an ink cut back.
    explicit LutJob(Log& log, const std::string& folder, const std::string& linPath, int colorMode)
        : prn(MakeDriver(log)), halftone(prn.get()) {
        prn->applicationFolder = folder;
        prn->linearizationPath = linPath;
        prn->colorMode = colorMode;
        prn->channelsPerPixel = 4;
        prn->inkLimits.fill(10000);
    }
    // The order of these two members matters: members are constructed in declaration order and
    // destroyed in reverse, so the driver exists before the halftoner that is given its pointer
    // and outlives it.
    std::unique_ptr<CVodraPrn> prn;
    CHalftone halftone;
};

}  // namespace

// The linearization file is a good fixture in each case, so the result can only come from the
// library folder. The three stages of loading (opening the library, finding its entry point,
// calling it) share the result -3 and can be told apart only by the message at level 0.
TEST(KLNProxyLoad, EachLoadFailureHasItsMessageAndGivesMinus3) {
    struct Case {
        std::string folder;
        const char* message;
    };
    TempDir empty;
    const Case cases[] = {
        {empty.path(), "KLNProxy::LoadDLL('kln.dll'): Dynamic Library could not be loaded!"},
        {TestLibFolder("no_entry"),
         "KLNProxy::LoadDLL(): Dynamic library could be loaded, but entry point "
         "'GetKLNInterface' could not be found!"},
        {TestLibFolder("null_table"),
         "KLNProxy::LoadDLL(): Dynamic library could be loaded, and entry point "
         "'GetKLNInterface' was found, but when calling it, NULL got returned!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Log log;
        LutJob job(log, c.folder, LayoutFixture(4), 0);
        EXPECT_EQ(job.halftone.BuildLuts(job.prn.get()), -3);
        EXPECT_TRUE(log.Has(0, c.message));
    }
}

// Here the library loads and hands over a function table, but the table's BuildLut pointer is
// null. That gets its own result, -4, so a caller can tell an unusable table from a library that
// did not load.
TEST(KLNProxyLoad, MissingTableEntryGivesMinus4) {
    Log log;
    LutJob job(log, TestLibFolder("empty_table"), LayoutFixture(4), 0);
    EXPECT_EQ(job.halftone.BuildLuts(job.prn.get()), -4);
    EXPECT_TRUE(log.Has(0,
                        "KLNProxy::BuildLut(): m_pKLNInterface!=NULL, but "
                        "m_pKLNInterface->BuildLut==NULL!"));
}

// Walks the four failures of the two tests above again, this time for the second message, which
// BuildLuts itself logs. It names the folder and the setting the folder comes from, so both the
// result and the wording have to agree with the stage that failed.
TEST(KLNProxyLoad, ALibraryThatCannotBeHadIsNamedWithItsFolderAtLevel0) {
    struct Case {
        std::string folder;
        int result;
        const char* reason;
    };
    TempDir empty;
    const Case cases[] = {
        {empty.path(), -3, "could not be loaded"},
        {TestLibFolder("no_entry"), -3, "has no entry point 'GetKLNInterface'"},
        {TestLibFolder("null_table"), -3, "gave no function table"},
        {TestLibFolder("empty_table"), -4, "has no BuildLut function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        Log log;
        LutJob job(log, c.folder, LayoutFixture(4), 0);
        EXPECT_EQ(job.halftone.BuildLuts(job.prn.get()), c.result);
        EXPECT_TRUE(log.Has(0, "CHalftone::BuildLuts: The linearization library kln.dll in \"" + c.folder +
                                   "\" (System/Folders/ApplicationFolder) " + c.reason +
                                   "; the job was not opened"))
            << testing::PrintToString(log.Texts());
    }
}

// OpenJob has to build the tables before it switches the halftone on. With no library in the
// folder it must hand back the -3 of BuildLuts and stop there.
TEST(KLNProxyLoad, OpenJobWithoutLibraryFailsWithMinus3BeforePhase2) {
    Log log;
    TempDir empty;
    LutJob job(log, empty.path(), LayoutFixture(4), 0);
    // Records each phase it is called with and returns 0, so that a refusal by this object can
    // never be the reason why OpenJob fails.
    struct Phases : ILinearizeAndHalftoneAndEncodeOneRasterLine {
        int SwitchHalftone(CVodraPrn*, int phase) override {
            seen.push_back(phase);
            return 0;
        }
        std::vector<int> seen;
    } phases;
    job.halftone.SetILinearizeAndHalftoneAndEncodeOneRasterLine(&phases);
    job.halftone.halftoneMode = 2;
    EXPECT_EQ(job.halftone.OpenJob(job.prn.get()), -3);
    EXPECT_TRUE(phases.seen.empty()) << "phase 2 must not run without tables";
}

// On success BuildLuts returns the code the library gave, not the layout number: layout 4 answers
// 1 and layout 37 answers 16. Several colour modes may share one layout, as 6, 12, 33 and 35 do
// with layout 6, and all of them then get the same code, 2.
TEST(KLNProxyLayout, EveryFixtureFitsTheColourModesOfItsLayout) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        int layout;
        int colorMode;
        int code;
    };
    const Case cases[] = {
        {1, 1, 23},   {2, 2, 24},   {4, 0, 1},    {4, 3, 1},    {6, 6, 2},    {6, 12, 2},   {6, 33, 2},
        {6, 35, 2},   {7, 7, 6},    {8, 8, 8},    {8, 53, 8},   {8, 160, 8},  {17, 17, 12}, {18, 18, 11},
        {19, 19, 15}, {30, 30, 13}, {31, 31, 14}, {37, 37, 16}, {37, 41, 16}, {38, 52, 18}, {38, 127, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " colour mode " << c.colorMode);
        Log log;
        LutJob job(log, StubFolder(), LayoutFixture(c.layout), c.colorMode);
        EXPECT_EQ(job.halftone.BuildLuts(job.prn.get()), c.code);
    }
}

// A library code above 0 is not enough: the layout behind it must also fit the colour mode of the
// job. The cases cover an RGB job given CMYK tables, a four-channel job given six-channel ones,
// and code 25, which belongs to no layout and is therefore reported as "get 0".
TEST(KLNProxyLayout, MismatchGivesMinus5WithItsMessage) {
    SKIP_WITHOUT_STUBS();
    Log log;
    TempDir dir;
    struct Case {
        std::string file;
        int colorMode;
        const char* message;
    };
    const Case cases[] = {
        {LayoutFixture(4), 37,
         "KLNProxy::BuildLuts: invalid KLN linearization mode CLIN_ (expected RGB get CMYK). "
         "Please update KLN.dll"},
        {LayoutFixture(6), 0, "KLNProxy::BuildLuts: invalid KLN linearization mode CLIN_ (expected 4 get 6)"},
        {dir.File("code25.kln", "KLNSTUB 25\n"), 0,
         "KLNProxy::BuildLuts: invalid KLN linearization mode CLIN_ (expected 4 get 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The log is shared by all cases, so it is emptied first; otherwise a message from an
        // earlier case could satisfy the check of a later one.
        log.clear();
        LutJob job(log, StubFolder(), c.file, c.colorMode);
        // A marker in the last entry of table 0. A copy would overwrite it, since that entry is
        // 4095 in the library's default tables, so finding 7 afterwards shows that the layout
        // check comes before any copying.
        job.halftone.lutBank[0][255] = 7;
        EXPECT_EQ(job.halftone.BuildLuts(job.prn.get()), -5);
        EXPECT_TRUE(log.Has(0, c.message));
        EXPECT_EQ(job.halftone.lutBank[0][255], 7) << "a refused layout must not touch the bank";
    }
}

// The fixture of layout 6 answers code 2, yet colour mode 6 also accepts code 7. The code is
// returned unchanged, and the 4095 at the end of table 0 shows that the tables were copied as
// well.
TEST(KLNProxyLayout, ColourMode6WithCode7CopiesAndReturns7) {
    SKIP_WITHOUT_STUBS();
    Log log;
    TempDir dir;
    LutJob job(log, StubFolder(), dir.File("code7.kln", "KLNSTUB 7\n"), 6);
    EXPECT_EQ(job.halftone.BuildLuts(job.prn.get()), 7);
    EXPECT_EQ(job.halftone.lutBank[0][255], 4095);
}

TEST(KLNProxyLayout, LibraryCodeBelow1FailsTheJob) {
    SKIP_WITHOUT_STUBS();
    // Code 0 built no tables; a job that went on would print blank pages.
    for (int code : {0, -7}) {
        SCOPED_TRACE(code);
        Log log;
        TempDir dir;
        LutJob job(log, StubFolder(), dir.File("bad.kln", "KLNSTUB " + std::to_string(code) + "\n"), 0);
        job.halftone.halftoneMode = 2;
        // OpenJob gives -3 for either code, so the library's own number survives only in the log
        // message checked next.
        EXPECT_EQ(job.halftone.OpenJob(job.prn.get()), -3);
        EXPECT_TRUE(log.Has(0, "KLNProxy::BuildLut: BuildLut failed with error " + std::to_string(code)));
    }
}

// Two messages are expected: the library's error number, and a line with the path and the system's
// reason for the failed open. The number alone would not tell anyone which file to look at.
TEST(KLNProxyLayout, UnreadableLinearizationFileFailsTheJob) {
    SKIP_WITHOUT_STUBS();
    Log log;
    LutJob job(log, StubFolder(), "/nonexistent/file.kln", 0);
    job.halftone.halftoneMode = 2;
    EXPECT_EQ(job.halftone.OpenJob(job.prn.get()), -3);
    EXPECT_TRUE(log.Has(0, "KLNProxy::BuildLut: BuildLut failed with error -1"));
    // The user learns which file.
    EXPECT_TRUE(log.Has(0,
                        "KLNProxy::BuildLut: linearization file \"/nonexistent/file.kln\" cannot be read (No "
                        "such file or directory)"));
}

// Joins the logged texts, one per line. Failed expectations print the result, and one test
// searches it to show that a message was not logged, which a lookup of one exact text could not
// show as well.
std::string Lines(const Log& log) {
    std::string all;
    for (const std::string& t : log.Texts()) all += t + "\n";
    return all;
}

TEST(KLNProxyLayout, AFileTheLibraryRefusesIsNamedWithWhatIsWrong) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        int code;  // what the stand-in library answers
        std::string reason;
    };
    // These are 25 bytes counting the final newline, which is the size the expected message
    // quotes; changing the text means changing that number too.
    const std::string contents = "not a linearization file\n";
    const Case cases[] = {
        {"malformed", dir.File("bad.kln", contents), -2,
         "(25 bytes) was refused by the linearization library (error -2): it is not a linearization file "
         "the library can read"},
        {"empty", dir.File("empty.kln", ""), -2, "is empty"},
        // A folder never reaches the library (AFileThatIsNotRegularNeverReachesTheLibrary).
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        LutJob job(log, StubFolder(), c.path, 0);
        job.halftone.halftoneMode = 2;
        EXPECT_EQ(job.halftone.OpenJob(job.prn.get()), -3);
        EXPECT_TRUE(log.Has(0, "KLNProxy::BuildLut: BuildLut failed with error " + std::to_string(c.code)))
            << Lines(log);
        EXPECT_TRUE(log.Has(0, "KLNProxy::BuildLut: linearization file \"" + c.path + "\" " + c.reason))
            << Lines(log);
    }
}

// A job on a ticket, so that the error message the user sees can be read back.
struct TicketLutJob {
    // Builds the driver on the fake host's table and a fixed job handle, where LutJob uses
    // MakeDriver. The remaining settings match those of LutJob with colour mode 0, so both kinds
    // of job take the same way through BuildLuts.
    TicketLutJob(Log& log, const std::string& linPath) {
        prn = std::make_unique<CVodraPrn>(host.table(), kHandle, log.get());
        prn->applicationFolder = StubFolder();
        prn->linearizationPath = linPath;
        prn->colorMode = 0;
        prn->channelsPerPixel = 4;
        prn->inkLimits.fill(10000);
    }
    // Reads the job's error messages from the ticket under the handle the driver was created with;
    // another handle or scope would not show what this job reported.
    std::vector<std::string> Errors() const {
        return host.GetStringVector(CVodraPrnBase::kScopeJob, kHandle, "Process/ErrorMessage");
    }
    static constexpr int kHandle = 7;
    // Declared before the driver so that it is destroyed after it: the driver is built on this
    // host's function table.
    prntest::FakeTicketHost host;
    std::unique_ptr<CVodraPrn> prn;
};

// Opening a FIFO for reading blocks until a writer appears, so the kind of file has to be checked
// before anything opens it in the ordinary way. The job must fail promptly, with one reason in the
// log and the same reason on the ticket.
TEST(KLNProxyLayout, AFileThatIsNotRegularNeverReachesTheLibrary) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    prntest::NotRegularFiles things(dir.path(), ".kln");
    ASSERT_TRUE(things.made());
    for (const std::string& path : things.Paths()) {
        SCOPED_TRACE(path);
        Log log;
        TicketLutJob job(log, path);
        CHalftone halftone(job.prn.get());
        halftone.halftoneMode = 2;
        // Starts at 0 so that the -3 expected below can only have been set by the lambda, which
        // means that OpenJob returned.
        int opened = 0;
        EXPECT_FALSE(things.fifo.Holds([&] { opened = halftone.OpenJob(job.prn.get()); }));
        EXPECT_EQ(opened, -3);
        EXPECT_TRUE(
            log.Has(0, "KLNProxy::BuildLut: linearization file \"" + path + "\" is not a regular file"))
            << Lines(log);
        // The tests above find this text whenever the library was called and answered with an
        // error. Its absence here shows that the job was refused before the library was asked.
        EXPECT_EQ(Lines(log).find("BuildLut failed with error"), std::string::npos) << Lines(log);
        EXPECT_EQ(job.Errors(),
                  std::vector<std::string>{"Linearization file \"" + path + "\" is not a regular file"});
    }
}

// A closed-loop calibration job hands the library the calibration file beside the linearization
// file by name: a FIFO planted there is not handed on, the job says so at level 0 and its tables
// are built without the calibration; a regular file is handed on as it is.
TEST(KLNProxyLayout, AClosedLoopFileThatIsNotRegularIsNotHandedOn) {
    SKIP_WITHOUT_STUBS();
    for (const bool planted : {true, false}) {
        SCOPED_TRACE(planted ? "a FIFO" : "a regular file");
        TempDir dir;
        // The fixture is copied into a folder of its own because the calibration file is looked
        // for beside the linearization file, and the test must be able to place one there.
        const std::string linPath = dir.File("job.kln", prntest::ReadFile(LayoutFixture(4)));
        const std::string clc = dir / "CLCtmp.clc";
        // In the regular-file case the FIFO gets another name, so the same calls run in both
        // rounds and only the file found under the calibration name differs.
        prntest::FifoTrap fifo(planted ? clc : clc + ".unused");
        ASSERT_TRUE(fifo.made());
        if (!planted) prntest::WriteFile(clc, "closed loop\n");
        Log log;
        LutJob job(log, StubFolder(), linPath, 0);
        job.prn->clcJob = 1;
        int built = 0;
        EXPECT_FALSE(fifo.Holds([&] { built = job.halftone.BuildLuts(job.prn.get()); }));
        // Code 1 is what layout 4 gives in any job, so the calibration file affects neither
        // success nor the layout, whether it is handed on or left out.
        EXPECT_EQ(built, 1);
        const std::string line = "KLNProxy::BuildLut: closed-loop calibration file \"" + clc +
                                 "\" is not a regular file; linearizing without it";
        // Checks both directions at once: the line must be there when a FIFO was planted and must
        // not be there for a regular file.
        EXPECT_EQ(log.Has(0, line), planted) << Lines(log);
    }
}

// On POSIX systems a session leader without a controlling terminal can acquire one just by opening
// a terminal device without O_NOCTTY. A linearization path that links to a terminal must not have
// that effect on the process running the job.
TEST(KLNProxyLayout, ALinkToATerminalNeverBecomesTheHostsTerminal) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    const std::string link = dir / "terminal.kln";
    const int taken = prntest::TakesATerminal(link, [&] {
        Log log;
        LutJob job(log, StubFolder(), link, 0);
        // The result is ignored on purpose: whether the tables get built does not matter here,
        // only whether the terminal was taken.
        job.halftone.BuildLuts(job.prn.get());
    });
    if (taken < 0) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(taken, 0) << "one ^C on that terminal would stop the host";
}

// Shared by the next two tests, which both write the same 25-byte text to their file; the number
// has to follow that text.
const std::string kRefusedBytes =
    "(25 bytes) was refused by the linearization library (error -2): it is not a linearization file the "
    "library can read";

TEST(KLNProxyLayout, TheLinearizationPathCannotForgeALogLine) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    // The file name holds a real newline followed by text that looks like a log entry. In the
    // expected message the newline appears as a backslash and the letter n, so the whole path
    // stays within one entry.
    const std::string path = dir.File("bad.kln\nE:0 forged", "not a linearization file\n");
    Log log;
    LutJob job(log, StubFolder(), path, 0);
    EXPECT_LT(job.halftone.BuildLuts(job.prn.get()), 1);
    EXPECT_TRUE(log.Has(0, "KLNProxy::BuildLut: linearization file \"" + dir.path() +
                               "/bad.kln\\nE:0 forged\" " + kRefusedBytes))
        << Lines(log);
    // Looks at every logged text, since the path may be quoted in more than one of them and each
    // has to be escaped.
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// The same refusal is worded twice: the ticket message gives path, error number and reason, while
// the log line also has the byte count. Code that builds both from one text has to leave the size
// out of the first.
TEST(KLNProxyLayout, TheUserIsNotToldTheSizeOfAFileTheLibraryRefuses) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    const std::string path = dir.File("bad.kln", "not a linearization file\n");
    Log log;
    TicketLutJob job(log, path);
    CHalftone halftone(job.prn.get());
    EXPECT_LT(halftone.BuildLuts(job.prn.get()), 1);
    EXPECT_EQ(job.Errors(),
              std::vector<std::string>{"Linearization file \"" + path +
                                       "\" was refused by the linearization library (error -2): "
                                       "it is not a linearization file the library can read"});
    // The log, which only the host's administrator reads, keeps it.
    EXPECT_TRUE(log.Has(0, "KLNProxy::BuildLut: linearization file \"" + path + "\" " + kRefusedBytes))
        << Lines(log);
}

TEST(LutBank, SixteenTablesLandInTheirPlacesAndTables4To13StayUntouched) {
    SKIP_WITHOUT_STUBS();
    Log log;
    TempDir dir;
    // Table t of the sixteen holds 100 t + (v & 7) so that every place can be told apart.
    std::string content = "KLNSTUB 2\n";
    for (int t = 0; t < 16; ++t) {
        content += "TABLE " + std::to_string(t);
        for (int v = 0; v < 256; ++v) content.append(" ").append(std::to_string(100 * t + (v & 7)));
        content += "\n";
    }
    LutJob job(log, StubFolder(), dir.File("marked.kln", content), 6);
    // Marks the ten bank tables that no library table maps to. The values 60004 to 60013 fit into
    // 16 bits and lie far above the highest table value written here, 1507, so a stray copy cannot
    // look like a marker.
    for (int b = 4; b <= 13; ++b) job.halftone.lutBank[b][9] = static_cast<uint16_t>(60000 + b);
    ASSERT_EQ(job.halftone.BuildLuts(job.prn.get()), 2);
    // Gives the bank index of each library table: 0 to 3 keep their place, and 4 to 15 move up by
    // ten. Table 4 at v = 5 holds 405, for instance, and must be found in bank table 14.
    const int bankOf[16] = {0, 1, 2, 3, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    for (int t = 0; t < 16; ++t)
        for (int v : {0, 5, 255})
            EXPECT_EQ(job.halftone.lutBank[bankOf[t]][v], 100 * t + (v & 7)) << "table " << t;
    for (int b = 4; b <= 13; ++b) EXPECT_EQ(job.halftone.lutBank[b][9], 60000 + b);
}

TEST(LutBank, DefaultTablesGiveIdentityAndALightDarkSplitWithin4095) {
    SKIP_WITHOUT_STUBS();
    Log log;
    LutJob job(log, StubFolder(), LayoutFixture(6), 6);
    ASSERT_EQ(job.halftone.BuildLuts(job.prn.get()), 2);
    const auto& bank = job.halftone.lutBank;
    for (int v = 0; v < 256; ++v) {
        // These tables are the identity on the 12-bit scale: an input of 85, a third of the range,
        // gives 1365, a third of 4095.
        for (int t : {0, 1, 2, 3, 18, 19, 20, 24}) EXPECT_EQ(bank[t][v], Scale12(v)) << t;
        // Runs over all 26 bank tables, including 4 to 13, which the library does not fill, so the
        // 12-bit ceiling must hold for their initial contents too.
        for (int t = 0; t < 26; ++t) EXPECT_LE(bank[t][v], 4095);
    }
    // Light ink carries the highlights alone, dark ink the shadows alone.
    EXPECT_EQ(bank[14][85], 4095);
    EXPECT_EQ(bank[22][85], 0);
    EXPECT_EQ(bank[14][255], 0);
    EXPECT_EQ(bank[22][255], 4095);
    EXPECT_EQ(bank[15][0], 0);
    EXPECT_EQ(bank[23][0], 0);
}

// With eight channels, the first four limits go to words 0 to 3 and the others to limits4_18,
// where channel c has index c - 4, which is word 15 + c. Those later limits are checked, and the
// corrected values are also written back into the caller's list. With six channels, words 0 to 5
// take the limits unchecked, even 0 and 20000.
TEST(KLNRequestRecord, LimitsOfManyChannelSetsAreCheckedAndPlacedFromWord19) {
    std::vector<uint16_t*> tables(16, nullptr);
    struct Case {
        int channels;
        std::vector<int> limits;
        std::vector<int> words0_5;
        std::vector<int> words19_33;  // first entries; the rest 0
        std::vector<int> limitsAfter;
    };
    const Case cases[] = {
        // Eight channels: channels 4..7 checked (0 and 12000 become 10000), words 4, 5 zero.
        {8,
         {9000, 8000, 7000, 6000, 0, 5000, 12000, 9999},
         {9000, 8000, 7000, 6000, 0, 0},
         {10000, 5000, 10000, 9999},
         {9000, 8000, 7000, 6000, 10000, 5000, 10000, 9999}},
        // Six channels: all six in words 0..5 as they are, nothing from word 19.
        {6, {1, 2, 3, 4, 0, 20000}, {1, 2, 3, 4, 0, 20000}, {}, {1, 2, 3, 4, 0, 20000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        std::vector<int> limits = c.limits;
        // The list is padded to sixteen entries, as in the other request tests, whatever the
        // number of channels in the case.
        limits.resize(16, 0);
        KLNRequest r;
        std::string clc;
        FillKLNRequest(r, 1.8, 300, "", 0, c.channels, limits, 0, 0, "lin.kln", 0, tables, clc);
        for (int w = 0; w < 6; ++w) EXPECT_EQ(r.limits0_5[w], c.words0_5[w]) << "word " << w;
        // Goes through all fifteen entries, so those past the last channel are shown to be 0 and
        // not left unset.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(r.limits4_18[i], i < static_cast<int>(c.words19_33.size()) ? c.words19_33[i] : 0)
                << "word " << 19 + i;
        for (size_t i = 0; i < c.limitsAfter.size(); ++i) EXPECT_EQ(limits[i], c.limitsAfter[i]);
        EXPECT_EQ(r.inkLimitAll, 300);
        EXPECT_EQ(r.gamma, 1.8);
        EXPECT_EQ(r.vccPath, nullptr);
        EXPECT_EQ(r.tablesEnd - r.tablesBegin, 16);
    }
}

TEST(KLNRequestRecord, ChannelsBeyondTheSixteenLimitsCountAsFullInk) {
    std::vector<uint16_t*> tables(16, nullptr);
    std::vector<int> limits(16, 5000);
    KLNRequest r;
    std::string clc;
    // Nineteen channels fill limits4_18 to its last entry, index 14 for channel 18, while the list
    // ends at channel 15. Channels 16 to 18 must get 10000 without a read past the end of the
    // list, and the list must not grow.
    FillKLNRequest(r, 1.0, 0, "", 0, 19, limits, 0, 0, "", 0, tables, clc);
    EXPECT_EQ(r.limits4_18[11], 5000);   // channel 15
    EXPECT_EQ(r.limits4_18[12], 10000);  // channel 16: no limit in the list
    EXPECT_EQ(r.limits4_18[14], 10000);  // channel 18
    EXPECT_EQ(limits.size(), 16u);
}

TEST(KLNRequestRecord, ClosedLoopPathValueVisualCorrectionAndLut16) {
    struct Case {
        int clcJob;
        int nonincremental;
        std::string linPath;
        const char* clcPath;  // null: none
        int clcValue;
    };
    // The calibration path is the linearization path with everything after its last separator
    // replaced, and either slash counts: "/x\y/z.kln" is cut after the second "/", while "lin.kln"
    // leaves the bare name. The value is normally clcJob; 50 in the second column still gives 3,
    // but 51 takes its place. With clcJob 0 there is neither path nor value, even for 99.
    const Case cases[] = {
        {0, 99, "/a/b.kln", nullptr, 0},
        {1, 0, "lin.kln", "CLCtmp.clc", 1},
        {3, 50, "/data/lin/job.kln", "/data/lin/CLCtmp.clc", 3},
        {3, 51, "C:\\lin\\job.kln", "C:\\lin\\CLCtmp.clc", 51},
        {2, 0, "/x\\y/z.kln", "/x\\y/CLCtmp.clc", 2},
    };
    std::vector<uint16_t*> tables(16, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linPath);
        std::vector<int> limits(16, 10000);
        KLNRequest r;
        std::string clc;
        const std::string vcc = "/v/vcc.txt";  // the record points into it
        FillKLNRequest(r, 1.0, 0, vcc, 1, 4, limits, c.clcJob, c.nonincremental, c.linPath, 1, tables, clc);
        if (c.clcPath) {
            ASSERT_NE(r.clcPath, nullptr);
            EXPECT_STREQ(r.clcPath, c.clcPath);
        } else {
            EXPECT_EQ(r.clcPath, nullptr);
        }
        EXPECT_EQ(r.clcValue, c.clcValue);
        ASSERT_NE(r.vccPath, nullptr);
        EXPECT_STREQ(r.vccPath, "/v/vcc.txt");
        // Both flags are passed in as 1, but the record stores them differently: one stays 1 and
        // the other becomes 16.
        EXPECT_EQ(r.linearizationFlag, 1);
        EXPECT_EQ(r.lut16Flag, 16);
    }
}

TEST(LoggerAdapter, LevelHelpersGoThroughTheVirtualLog) {
    // Keeps the level and text of each call. The null driver is harmless here because the
    // overridden Log never goes to it.
    struct Recorder : CVodraPrn2ILoggerAdapter {
        Recorder() : CVodraPrn2ILoggerAdapter(nullptr) {}
        void Log(int level, const char* text) override { seen.emplace_back(level, text); }
        std::vector<std::pair<int, std::string>> seen;
    } r;
    // The helpers are called through the base reference, so they reach the recorder only if they
    // dispatch to the virtual Log. Each must pass its own fixed level, and both Verbose overloads
    // must pass 3000.
    ILogger& logger = r;
    logger.Error("e");
    logger.Warning("w");
    logger.Info("i");
    logger.Verbose("v");
    logger.Verbose(std::string("s"));
    logger.Detail("d");
    const std::vector<std::pair<int, std::string>> expected = {{0, "e"},    {1000, "w"}, {2000, "i"},
                                                               {3000, "v"}, {3000, "s"}, {4000, "d"}};
    EXPECT_EQ(r.seen, expected);
}

TEST(LoggerAdapter, TextReachesTheDriversLoggerUnformatted) {
    Log log;
    auto prn = MakeDriver(log);
    CVodraPrn2ILoggerAdapter adapter(prn.get());
    // The text contains conversion specifiers without any arguments. If it were used as a printf
    // format, arguments that do not exist would be read, so it has to arrive as plain data.
    adapter.Error("100%d done %s");
    EXPECT_TRUE(log.Has(0, "100%d done %s"));
    // Log levels are set in units and messages carry thousands: level 1 lets 1000 through and
    // stops 2000.
    adapter.SetLogLevel(1);
    EXPECT_EQ(adapter.GetLogLevel(), 1u);
    EXPECT_TRUE(adapter.IsLogged(1000));
    EXPECT_FALSE(adapter.IsLogged(2000));
    EXPECT_EQ(adapter.GetCLogger(), log.get());
}
