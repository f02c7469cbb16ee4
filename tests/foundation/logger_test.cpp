/*
 * Drives CLogger with a fake clock and temporary folders and compares the lines it produces. A
 * message passes a level filter and then goes to a host function if the logger was given one, or
 * otherwise to the logger's own dated file. Certain codes sent through VLog skip both filter and
 * host and are written bare to a file. Clock, fixed folder and sequence number are shared by all
 * loggers, so the fixture sets them before each test. The last test covers LogText, which makes
 * control characters visible.
 */
#include "foundation/logger.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fifo_trap.h"
#include "support/test_dirs.h"

namespace {

using prntest::ScopedCwd;
using prntest::TempDir;

struct HostLine {
    unsigned code;
    std::string format;  // as the host received it
    std::string text;    // after the host's own formatting
};
std::vector<HostLine> g_host;

// Formats from a copy, so the caller's argument list is not used up. The buffer has to hold the
// longest host line tested here, about 3000 characters plus the prefix.
void CaptureHostLog(unsigned code, const char* format, va_list args) {
    char text[4096];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(text, sizeof text, format, copy);
    va_end(copy);
    g_host.push_back(HostLine{code, format, text});
}

// The clock is handed over as a plain function pointer, which can carry no state, so the time
// lives in a global that tests move forward.
time_t g_now = 0;
time_t FakeClock() {
    return g_now;
}

// struct tm counts years from 1900 and months from 0: 5 March 2009 is stored as 109, 2, 5. timegm
// reads the fields as UTC, so the result does not depend on TZ.
time_t Utc(int year, int month, int day, int hour, int minute, int second) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}

using prntest::ReadFile;

// VLog takes a ready va_list, which can only be made inside a variadic function, so tests reach it
// through this one.
void CallVLog(clLogSimpleInterface& log, unsigned code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    log.VLog(code, format, args);
    va_end(args);
}

// Gives the calling thread's ID the way log lines print it after "T:", so it has to run on the
// thread that does the logging.
std::string ThreadHex() {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(pthread_self()));
    return hex;
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected lines show hours and minutes, so the time zone is fixed; tzset makes the C
        // library take over the new value.
        setenv("TZ", "UTC0", 1);
        tzset();
        g_host.clear();
        g_now = Utc(2009, 3, 5, 7, 4, 9);
        CLogger::SetClock(&FakeClock);
        CLogger::SetFixedFolder(fixed.path().c_str());
        // The logger makes no folders itself, so the relative one must exist before a line can
        // land in it.
        std::filesystem::create_directory(work / "Log");
        // The counter is static and keeps running from test to test; without the reset, "#0" would
        // hold only for whichever test ran first.
        CLogger::m_uSequence = 0;
    }
    void TearDown() override {
        CLogger::SetClock(nullptr);
        CLogger::SetFixedFolder(nullptr);
    }

    TempDir fixed;  // the fixed log folder
    TempDir work;   // the working directory, holding ./Log
};

TEST_F(LoggerTest, FilterRawFormAndHostCode) {
    struct Case {
        const char* name;
        unsigned level;
        bool viaVLog;
        unsigned code;
        bool toHost;        // the host log function receives a line
        unsigned hostCode;  // ... with this code
        bool toFile;        // the ./Log file receives the bare text
    };
    // A code's level is the code divided by 1000: 2999 is level 2 and passes at level 2, 3000 is
    // level 3 and does not. The host gets the code plus one. Through VLog, codes 1 and 1001 are
    // raw: they ignore the level, skip the host and go to the file. Through Log, code 1 is an
    // ordinary message.
    const Case cases[] = {
        {"level 0 passes errors", 0, false, 0, true, 1, false},
        {"level 0 drops warnings", 0, false, 1000, false, 0, false},
        {"level 2 passes 2999", 2, false, 2999, true, 3000, false},
        {"level 2 drops trace", 2, false, 3000, false, 0, false},
        {"Log has no raw form", 0, false, 1, true, 2, false},
        {"VLog raw form bypasses filter and host", 0, true, 1, false, 0, true},
        {"VLog raw warning at level 0", 0, true, 1001, false, 0, true},
        {"VLog filters other codes", 0, true, 1000, false, 0, false},
        {"VLog passes within level", 3, true, 3000, true, 3001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is looked for in ./Log, so the working folder has to be the temporary one.
        // Folder and host lines are cleared in every round, or an earlier row's output would count
        // for this one.
        ScopedCwd cwd(work.path());
        std::filesystem::remove_all(work / "Log");
        std::filesystem::create_directory(work / "Log");
        g_host.clear();
        CLogger logger(&CaptureHostLog);
        logger.Initialise(c.level, "M", "Server", ".");
        if (c.viaVLog)
            CallVLog(logger, c.code, "text %d", 7);
        else
            logger.Log(c.code, "text %d", 7);
        ASSERT_EQ(g_host.size(), c.toHost ? 1u : 0u);
        if (c.toHost) {
            EXPECT_EQ(g_host[0].code, c.hostCode);
            // Only the number passed beside the text is raised by one; the text itself keeps the
            // original, so code 2999 arrives as 3000 with " E:2999 " in the line.
            EXPECT_NE(g_host[0].text.find(" E:" + std::to_string(c.code) + " text 7"), std::string::npos)
                << g_host[0].text;
        }
        const std::string file = ReadFile(work / "Log/Server-20090305.log");
        // The second field is the level plus 3: code 1001 gives 1001 / 1000 + 3 = 4.
        if (c.toFile)
            EXPECT_EQ(file, "5/3/2009 7:4:9," + std::to_string((c.code / 1000) + 3) + ",text 7\n");
        else
            EXPECT_EQ(file, "");
    }
    CLogger logger(&CaptureHostLog);
    logger.Initialise(4, "M", "Server", ".");
    EXPECT_TRUE(logger.IsLogged(4999));
    EXPECT_FALSE(logger.IsLogged(5000));
    logger.SetLogLevel(1);
    EXPECT_EQ(logger.GetLogLevel(), 1u);
    EXPECT_FALSE(logger.IsLogged(2000));
}

TEST_F(LoggerTest, HostReceivesPrefixFormatAndUntouchedArguments) {
    CLogger logger(&CaptureHostLog);
    logger.Initialise(3, "M", "Server", ".");
    logger.Log(3000, "x=%d", 5);
    ASSERT_EQ(g_host.size(), 1u);
    EXPECT_EQ(g_host[0].code, 3001u);
    // The prefix is already filled in, but the caller's "x=%d" and its argument are passed on as
    // they are: the final formatting is left to the host.
    EXPECT_EQ(g_host[0].format, "M #0 T:" + ThreadHex() + " E:3000 x=%d");
    EXPECT_EQ(g_host[0].text, "M #0 T:" + ThreadHex() + " E:3000 x=5");
}

TEST_F(LoggerTest, SequenceIsSharedAcrossLoggers) {
    CLogger first(&CaptureHostLog);
    CLogger second(&CaptureHostLog);
    first.Initialise(4, "A", "Server", ".");
    second.Initialise(4, "B", "Server", ".");
    first.Log(2000, "one");
    second.Log(2000, "two");
    first.Log(2000, "three");
    ASSERT_EQ(g_host.size(), 3u);
    // rfind with position 0 can match only at the start, so it works as a test for the prefix.
    EXPECT_EQ(g_host[0].text.rfind("A #0 ", 0), 0u) << g_host[0].text;
    EXPECT_EQ(g_host[1].text.rfind("B #1 ", 0), 0u) << g_host[1].text;
    EXPECT_EQ(g_host[2].text.rfind("A #2 ", 0), 0u) << g_host[2].text;
}

TEST_F(LoggerTest, InitialiseNeedsModuleTagAndFolderButAlwaysSetsLevel) {
    CLogger logger(&CaptureHostLog);
    logger.Initialise(2, "Named", "Server", ".");
    // With a null third argument the name "Other" is ignored and "Named" stays, yet the level
    // changes to 3. Without that change the message below, also of level 3, would be filtered out.
    logger.Initialise(3, "Other", nullptr, ".");  // level only
    EXPECT_EQ(logger.GetLogLevel(), 3u);
    logger.Log(3000, "t");
    ASSERT_EQ(g_host.size(), 1u);
    EXPECT_EQ(g_host[0].text.rfind("Named #", 0), 0u) << g_host[0].text;
}

TEST_F(LoggerTest, OwnFileLineAndName) {
    CLogger logger(nullptr);
    // Without any Initialise call the name already begins with "Server". Month and day are padded
    // to two digits in the file name, but not in the line's own date.
    EXPECT_EQ(logger.FileName(), fixed / "Server-20090305.log");
    CallVLog(logger, 1, "abc");
    EXPECT_EQ(ReadFile(fixed / "Server-20090305.log"), "5/3/2009 7:4:9,3,abc\n");
}

TEST_F(LoggerTest, PrefixedFileLinesAndPriorities) {
    struct Case {
        unsigned code;
        int priority;
    };
    // The priority is the level plus 3, but at most 7: 4000 gives 4 + 3 = 7, and 9000 would give
    // 12 and is held at 7. Level 9 below lets every row through the filter.
    const Case cases[] = {{0, 3}, {1000, 4}, {2000, 5}, {3000, 6}, {4000, 7}, {9000, 7}};
    CLogger logger(nullptr);
    logger.Initialise(9, "Mod", "Server", ".");
    std::string expected;
    int sequence = 0;
    for (const Case& c : cases) {
        logger.Log(c.code, "v=%s", "ok");
        expected += "5/3/2009 7:4:9," + std::to_string(c.priority) + ",Mod #" + std::to_string(sequence++) +
                    " T:" + ThreadHex() + " E:" + std::to_string(c.code) + " v=ok\n";
    }
    EXPECT_EQ(ReadFile(fixed / "Server-20090305.log"), expected);
}

TEST_F(LoggerTest, ChangeOfDateMovesToRelativeLogFolder) {
    ScopedCwd cwd(work.path());
    CLogger logger(nullptr);
    CallVLog(logger, 1, "first");
    // The fixed folder serves only the date the logger starts with. One second into the next day
    // the name changes, and the folder changes to ./Log with it.
    g_now = Utc(2009, 3, 6, 0, 0, 1);  // after midnight
    CallVLog(logger, 1, "second");
    EXPECT_EQ(ReadFile(fixed / "Server-20090305.log"), "5/3/2009 7:4:9,3,first\n");
    EXPECT_EQ(ReadFile(work / "Log/Server-20090306.log"), "6/3/2009 0:0:1,3,second\n");
    EXPECT_EQ(logger.FileName(), "./Log/Server-20090306.log");

    // The same day of the year one year later is another date, another file.
    g_now = Utc(2010, 3, 6, 12, 0, 0);
    CallVLog(logger, 1, "third");
    EXPECT_EQ(ReadFile(work / "Log/Server-20090306.log"), "6/3/2009 0:0:1,3,second\n");
    EXPECT_EQ(ReadFile(work / "Log/Server-20100306.log"), "6/3/2010 12:0:0,3,third\n");
}

TEST_F(LoggerTest, OwnFileNeverWritesThroughALinkNorWaitsOnAFifo) {
    // The later days' files lie in ./Log of the working folder, which others may write to.
    ScopedCwd cwd(work.path());
    TempDir elsewhere;
    const std::string target = elsewhere / "private";
    prntest::WriteFile(target, "private\n");
    std::filesystem::create_symlink(target, work / "Log/Server-20090306.log");
    prntest::FifoTrap fifo(work / "Log/Server-20090307.log");
    ASSERT_TRUE(fifo.made());

    CLogger logger(nullptr);
    // The logger has to start on an earlier day: only after a change of date does it turn to
    // ./Log, where the link and the FIFO are waiting.
    CallVLog(logger, 1, "first");  // the fixed folder's file
    g_now = Utc(2009, 3, 6, 0, 0, 1);
    CallVLog(logger, 1, "into the link");
    EXPECT_EQ(ReadFile(target), "private\n");
    EXPECT_TRUE(std::filesystem::is_symlink(work / "Log/Server-20090306.log"));
    g_now = Utc(2009, 3, 7, 0, 0, 1);
    // Opening a FIFO for writing normally waits for a reader, which would stall the program on a
    // log line.
    EXPECT_FALSE(fifo.Holds([&] { CallVLog(logger, 1, "into the FIFO"); }));
    g_now = Utc(2009, 3, 8, 0, 0, 1);
    // Two days whose files could not be used must not silence the logger; the next date gets its
    // file as usual.
    CallVLog(logger, 1, "a plain day");
    EXPECT_EQ(ReadFile(work / "Log/Server-20090308.log"), "8/3/2009 0:0:1,3,a plain day\n");
}

TEST_F(LoggerTest, RawLineWithHostFunctionGoesToDatedRelativeFile) {
    ScopedCwd cwd(work.path());
    CLogger logger(&CaptureHostLog);
    // The logger was never initialised, and still the raw line is written. Having a host function
    // sends it to ./Log on the very first day, not to the fixed folder.
    CallVLog(logger, 2001, "raw %s", "info");
    EXPECT_TRUE(g_host.empty());
    EXPECT_EQ(ReadFile(work / "Log/Server-20090305.log"), "5/3/2009 7:4:9,5,raw info\n");
}

TEST_F(LoggerTest, PercentInModuleNameStaysText) {
    CLogger hosted(&CaptureHostLog);
    // The name becomes part of the format string handed to the host. Its percent signs must be
    // escaped there, or "%s" and "%n" would take arguments that were meant for the message.
    hosted.Initialise(4, "50%s%n", "Server", ".");
    hosted.Log(2000, "v=%d", 3);
    ASSERT_EQ(g_host.size(), 1u);
    EXPECT_EQ(g_host[0].text.rfind("50%s%n #0 ", 0), 0u) << g_host[0].text;
    EXPECT_NE(g_host[0].text.find(" v=3"), std::string::npos);

    CLogger own(nullptr);
    own.Initialise(4, "a%d", "Server", ".");
    own.Log(2000, "z");
    // The number is #1 because the hosted logger above already used #0.
    EXPECT_NE(ReadFile(fixed / "Server-20090305.log").find(",5,a%d #1 "), std::string::npos);
}

TEST_F(LoggerTest, LongTextIsFormattedAfreshOnEveryRetryAndCut) {
    CLogger logger(nullptr);
    logger.Initialise(4, "M", "Server", ".");
    // 5000 characters do not fit the first buffer: the formatter runs again
    // on the same arguments.
    const std::string longText(5000, 'q');
    logger.Log(2000, "%s|%d", longText.c_str(), 42);
    CallVLog(logger, 1, "%s|%d", longText.c_str(), 43);
    const std::string file = ReadFile(fixed / "Server-20090305.log");
    std::vector<std::string> lines;
    std::stringstream s(file);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        // getline has removed the line feed, so the size is that of the text alone. The cut falls
        // inside the run of q, and "|42" and "|43" are lost.
        EXPECT_EQ(line.size(), 1022u);  // cut to 1022 characters plus the line feed
        EXPECT_EQ(line.back(), 'q');
    }
    EXPECT_EQ(lines[1].rfind("5/3/2009 7:4:9,3,qqq", 0), 0u);

    // Texts that fit the line stay whole.
    g_host.clear();
    CLogger hosted(&CaptureHostLog);
    hosted.Initialise(4, "M", "Server", ".");
    // The limit of 1022 applies to the logger's own file: the host gets all 3000 characters with
    // "|44" after them.
    hosted.Log(2000, "%s|%d", longText.substr(0, 3000).c_str(), 44);
    ASSERT_EQ(g_host.size(), 1u);
    EXPECT_NE(g_host[0].text.find(std::string(3000, 'q') + "|44"), std::string::npos);
}

TEST_F(LoggerTest, NullFormatAndUnwritableFileAreQuiet) {
    CLogger logger(nullptr);
    logger.Initialise(4, "M", "Server", ".");
    // A null format is dropped before the file is opened, so not even an empty file appears.
    logger.Log(0, nullptr);
    CallVLog(logger, 1, nullptr);
    EXPECT_FALSE(std::filesystem::exists(fixed / "Server-20090305.log"));

    // No folder is created: the line is dropped and the next one tries again.
    CLogger::SetFixedFolder((fixed / "missing").c_str());
    CLogger lost(nullptr);
    CallVLog(lost, 1, "dropped");
    EXPECT_FALSE(std::filesystem::exists(fixed / "missing"));
    std::filesystem::create_directory(fixed / "missing");
    // The same logger object is used on purpose: a failed open must not be remembered, so the line
    // after the folder appears is written.
    CallVLog(lost, 1, "kept");
    EXPECT_EQ(ReadFile(fixed / "missing/Server-20090305.log"), "5/3/2009 7:4:9,3,kept\n");
}

// Runs without the fixture, so it clears the override itself. A null folder means going back to
// PRN_LOG_DIR.
TEST(LoggerFolder, DefaultFixedFolderIsTheBuildSetting) {
    CLogger::SetFixedFolder(nullptr);
    EXPECT_EQ(CLogger::FixedFolder(), PRN_LOG_DIR);
    EXPECT_NE(CLogger::FixedFolder(), "/");
}

}  // namespace

namespace {

// Line feed, carriage return and tab become \n, \r and \t, other control bytes become \x and two
// lower-case digits. Backslashes already in the text are not doubled, so the result is meant for
// reading and cannot be turned back for certain.
TEST(LogText, ControlBytesAreShownAndEverythingElsePasses) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Some literals are split because a \x escape takes in every hex digit after it: "\x85"
    // followed directly by "E" would be read as one number. The text with a zero byte gives its
    // length, 7, since the constructor would otherwise stop at the zero. U+0085 is C2 85 in UTF-8
    // and is escaped byte by byte, while C2 A0, a no-break space, passes.
    const Case cases[] = {
        {"plain C:\\vcc\\proof.txt 50% (\xE4\xF6)", "plain C:\\vcc\\proof.txt 50% (\xE4\xF6)"},
        {"a\nE:0 forged", "a\\nE:0 forged"},
        {"cr\rtab\tdel\x7f", "cr\\rtab\\tdel\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\x1b[2J\x01\x1f", "\\x1b[2J\\x01\\x1f"},
        // Unicode line breaks (NEL, line and paragraph separators) and the other C1 controls in
        // UTF-8 split a line for a log reader as a line feed does.
        {std::string("a\xC2\x85") + "E:0 forged", "a\\xc2\\x85E:0 forged"},
        {std::string("b\xE2\x80\xA8") + "E:0 c\xE2\x80\xA9" + "E:0",
         "b\\xe2\\x80\\xa8E:0 c\\xe2\\x80\\xa9E:0"},
        {std::string("csi\xC2\x9B") + "2J end\xC2\x80", "csi\\xc2\\x9b2J end\\xc2\\x80"},
        // Their neighbours pass, and so does a lone 0x85 (an ellipsis in a Windows code page).
        {"nbsp\xC2\xA0 dot\xE2\x80\xA7 \x85 \xE2\x80", "nbsp\xC2\xA0 dot\xE2\x80\xA7 \x85 \xE2\x80"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(LogText(c.text), c.shown);
    }
}

}  // namespace
