// The module's entry points driven through the entry table, as the host drives
// them: exports and table, the plug-in context and its logger, argument checks,
// whole jobs on a test back-end (block order, progress posts, page counters,
// abort), unsupported and alias models, and handles that are null or stale.
#include "plugin/entry_points.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ticket_access.h"
#include "job/vodra_prn.h"
#include "plugin/model_registry.h"
#include "plugin/plugin_context.h"
#include "printerdb/export/prn_info_xml.h"
#include "support/fake_ticket_host.h"
#include "support/host_log.h"
#include "support/job_ticket.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

// Job values are stored in the ticket under scope 3 and this handle; system values use scope 0 and
// handle 0.
constexpr int kJob = 7;
constexpr int kTestModel = 9001;  // claimed by no family: the tests attach their back-end to it

// ---------------------------------------------------------------- captured log

struct LogLine {
    // 1 for LogF and 2 for LogG, so a test can tell which of two offered log functions was kept.
    int sink;
    unsigned code;
    std::string text;
};
// The host log functions receive no context pointer, so the lines are collected in a global that
// SetUp empties.
std::vector<LogLine> g_log;

// The host receives each code raised by one; taking it off again lets tests use the module's own
// numbers, so 3001 is stored as 3000. A code divided by 1000 gives its level.
void LogF(unsigned code, const char* format, va_list args) {
    g_log.push_back({1, code - 1, prntest::HostLogText(format, args)});
}
void LogG(unsigned code, const char* format, va_list args) {
    g_log.push_back({2, code - 1, prntest::HostLogText(format, args)});
}

// Counts exact matches of the whole text. Sink 0 stands for either log function.
int Logged(const std::string& text, int sink = 0) {
    int n = 0;
    for (const LogLine& l : g_log)
        if (l.text == text && (sink == 0 || l.sink == sink)) ++n;
    return n;
}
// Compares code and text together, so a message logged at the wrong level does not count as found.
bool LoggedAt(unsigned code, const std::string& text) {
    for (const LogLine& l : g_log)
        if (l.code == code && l.text == text) return true;
    return false;
}

// ---------------------------------------------------------------- output blocks

struct Block {
    uint32_t tag;
    std::string data;
};
// Serves as the host's write context: the driver hands the pointer back with each block, so two
// jobs can write to two separate outputs.
struct Output {
    std::vector<Block> blocks;
    int refuseBlock = -1;  // the host does not take block number refuseBlock (from 0) ...
    int answer = 0;        // ... and answers this instead of 0
    // Counts the blocks offered, refused ones included, so it can be higher than the number of
    // blocks stored.
    int written = 0;
    std::vector<uint32_t> Tags() const {
        std::vector<uint32_t> t;
        for (const Block& b : blocks) t.push_back(b.tag);
        return t;
    }
};
// Stands in for the host's printer file. Data may be null for blocks that consist of a tag only;
// these are stored with an empty string, since building a string from a null pointer is undefined.
int WriteBlock(void* context, int tag, const void* data, int length) {
    auto* out = static_cast<Output*>(context);
    // The counter is raised whether or not the block is taken, and compared with its value from
    // before, so numbering starts at 0. The default of -1 matches no block.
    if (out->written++ == out->refuseBlock) return out->answer;
    out->blocks.push_back({static_cast<uint32_t>(tag),
                           data ? std::string(static_cast<const char*>(data), length) : std::string()});
    return 0;
}

// ---------------------------------------------------------------- test back-end

struct Backend {
    // Settings that steer the hooks below, followed by what the hooks saw. The hooks are plain
    // functions, so they share one global instance; assigning a fresh Backend resets settings and
    // counters together.
    int openJobResult = 0;
    bool closeJobHook = false;
    int closeJobResult = 0;
    int openPageResult = 0;
    int closePageResult = 0;
    int printResult = 0;  // the answer of print call number printFailsAt (from 0)
    int printFailsAt = -1;
    bool throwInPrint = false;
    bool throwInCloseJob = false;
    std::function<void()> duringPrint;  // what the host does on another thread during a print
    int openPages = 0, closePages = 0, closeJobs = 0, prints = 0;
    int modelSeen = 0;
    std::vector<std::string> events;
};
Backend g_backend;

// The call is counted and noted before the configured answer is returned, so a failing open still
// shows up in the events.
int BackendOpenPage(CVodraPrn*) {
    ++g_backend.openPages;
    g_backend.events.push_back("open page");
    return g_backend.openPageResult;
}
// Writes the driver's current line as one data block. An exception leaves before anything is
// counted; a failing print is counted but writes no block.
int BackendPrint(CVodraPrn* prn) {
    if (g_backend.throwInPrint) throw std::runtime_error("print hook");
    // Runs before the counter is raised, so the callback sees how many prints were finished before
    // the present one.
    if (g_backend.duringPrint) g_backend.duringPrint();
    const bool fails = g_backend.prints == g_backend.printFailsAt;
    ++g_backend.prints;
    if (fails) return g_backend.printResult;
    // One byte per channel: 16 pixels of 4 channels make a block of 64 bytes.
    const int bytes = prn->printWidth * prn->channelsPerPixel;
    // The callback's answer is dropped on purpose of the tests with refused blocks: the driver has
    // to notice the refusal by itself, whatever a back-end does with the answer.
    prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_DATA), prn->lineData, bytes);
    return 0;
}
int BackendClosePage(CVodraPrn*) {
    ++g_backend.closePages;
    g_backend.events.push_back("close page");
    return g_backend.closePageResult;
}
// Writes the close-job block itself, which a back-end that installs this hook has to do; the
// driver adds its own block only when the hook is null.
int BackendCloseJob(CVodraPrn* prn) {
    if (g_backend.throwInCloseJob) throw std::runtime_error("close-job hook");
    ++g_backend.closeJobs;
    g_backend.events.push_back("close job");
    prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_CLOSE_JOB), "END", 3);
    return g_backend.closeJobResult;
}
// Writes its block before returning, so it comes ahead of the driver's open-job block. The page
// hooks are installed even when a failure is to be answered.
int BackendOpenJob(CVodraPrn* prn) {
    // Kept to show which number reaches the back-end after an alias model has been mapped.
    g_backend.modelSeen = prn->modelID;
    prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_CANCEL), "CANCEL", 6);
    prn->pfnOpenPage = &BackendOpenPage;
    prn->pfnPrint = &BackendPrint;
    prn->pfnClosePage = &BackendClosePage;
    if (g_backend.closeJobHook) prn->pfnCloseJob = &BackendCloseJob;
    return g_backend.openJobResult;
}

// Attaches the test back-end to a model for one test.
class ScopedBackend {
public:
    // Remembers the function that was registered before, so the model table is as it was once the
    // scope ends, even when an ASSERT leaves the test early.
    explicit ScopedBackend(int model) : m_model(model) {
        m_previous = SetModelOpenJob(model, &BackendOpenJob);
    }
    ~ScopedBackend() { SetModelOpenJob(m_model, m_previous); }

private:
    int m_model;
    OpenJobFn m_previous;
};

// Replaces processor time in the progress rule; it stands still unless a test moves it, which
// makes the posts repeatable.
std::clock_t g_clock = 0;
std::clock_t FakeClock() {
    return g_clock;
}

// Gives the name the module derives for the running test program, so a ticket can name it without
// a fixed file name.
std::string OwnModuleName() {
    char path[1024] = {};
    // readlink does not terminate its result, so the returned length decides. One byte is held
    // back for a terminator, and a failure (-1) turns into an empty path.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return ModuleNameFromPath(std::string(path, n > 0 ? static_cast<size_t>(n) : 0));
}

// ---------------------------------------------------------------- fixture

class EntryPoints : public ::testing::Test {
protected:
    // The order matters: state left by an earlier test is cleared first, the library is loaded
    // before its table is asked for, and the context is created through that table. Without a load
    // GetInterface answers null.
    void SetUp() override {
        g_log.clear();
        g_backend = Backend{};
        g_clock = 1000;
        // Installed before a job exists, so that a job's first progress time already comes from
        // the fake clock.
        SetProgressClock(&FakeClock);
        ResetEntryPointStateForTesting();
        ASSERT_EQ(InitialiseLib(&LogF), 0);
        api = static_cast<const OUTPUT_INTERFACE*>(GetInterface(-1));
        ASSERT_NE(api, nullptr);
        ASSERT_EQ(api->Initialize(&context, nullptr), 0);
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        // Runs while the table is still loaded, and only when a test has not already terminated
        // the context, which sets the pointer to null.
        if (context) api->Terminate(&context);
        ResetEntryPointStateForTesting();
        SetProgressClock(nullptr);
    }

    // A job the ticket reading accepts: model kTestModel, 4 channels at 720 dpi,
    // an image of width x lines on an A4 sheet without margins.
    void Job(int model = kTestModel, int width = 16, int lines = 100) {
        // Only fills the ticket; nothing is opened. Values that a test wants to change must be set
        // after this call and before Open, because the driver reads the ticket when the job opens.
        prntest::MinimalJobTicket t;
        t.installFolder = dir.string();
        t.klnPath = (dir / "job.kln").string();
        t.model = model;
        t.modelName = "Test";
        t.widthPixel = width;
        t.heightPixel = lines;
        prntest::SetMinimalJob(host, kJob, t);
        // A recognisable number that the two-page test looks for in the driver after opening.
        host.SetInt(3, kJob, "System/PrintProcessCounter", 42);
    }

    // Returns the result instead of asserting it, since several tests expect a refusal and still
    // need the job handle.
    int Open() { return api->OpenJob(context, host.table(), kJob, &job, &WriteBlock, &out); }

    // One page of `lines` raster lines, line y filled with the byte y.
    void Page(int page, int lines, int width = 16) {
        // An ASSERT inside a helper leaves only the helper: the failure is recorded, but the
        // calling test carries on.
        ASSERT_EQ(api->OpenPage(context, page, 0, job), 0);
        // Four bytes per pixel plus 64 spare bytes, so a read slightly past the image width stays
        // inside the buffer.
        std::vector<uint8_t> line(static_cast<size_t>(width) * 4 + 64);
        for (int y = 0; y < lines; ++y) {
            // The line number as content lets a test tell from a block which line it holds. It
            // repeats after 256 lines.
            std::fill(line.begin(), line.end(), static_cast<uint8_t>(y));
            ASSERT_EQ(api->WriteLine(context, job, line.data()), 0) << "line " << y;
        }
        ASSERT_EQ(api->ClosePage(context, job), 0);
    }

    // Collects the percentages in the order they were written. Records without a value carry no
    // percentage and are skipped.
    std::vector<int> PercentPosts() const {
        std::vector<int> posts;
        for (const auto& w : host.WritesTo("Output/Progress/Percent"))
            if (w.value) posts.push_back(std::get<int>(*w.value));
        return posts;
    }

    prntest::TempDir scratch;  // removed with the fixture
    // Must stay below scratch: members are initialised in the order of their declaration, and this
    // one copies its path.
    fs::path dir{scratch.path()};
    prntest::FakeTicketHost host;
    const OUTPUT_INTERFACE* api = nullptr;
    PLUGINCONTEXT* context = nullptr;
    // Filled by Open. After CloseJob it still holds the old address, so it must not be
    // dereferenced from then on.
    JobContext* job = nullptr;
    Output out;
};

// ---------------------------------------------------------------- exports and table

TEST_F(EntryPoints, TableHasElevenSlotsThenNullWords) {
    // Only -1 selects the table; other interface numbers get null and not a default.
    EXPECT_EQ(GetInterface(0), nullptr);
    EXPECT_EQ(GetInterface(5), nullptr);
    // The host knows the table as a plain row of words, so it is checked the same way: used slots
    // must be filled, and the rest must be null so that a host probing them finds nothing to call.
    const void* const* words = reinterpret_cast<const void* const*>(api);
    for (int i = 0; i < kOutputInterfaceWords; ++i)
        EXPECT_EQ(words[i] != nullptr, i < kOutputInterfaceUsedSlots) << "word " << i;
    // Start values that differ from the expected 1 and 0, so both numbers are shown to be written
    // by the call.
    int major = -1, minor = -1;
    EXPECT_EQ(api->GetVersionInfo(&major, &minor), 0);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 0);
    EXPECT_STREQ(api->GetName(), "PrnBase based Plugin");
}

TEST_F(EntryPoints, LoadsAreCountedAndTheTableSurvivesUntilTheLast) {
    // SetUp has loaded once, so the count is now 2. The first unload brings it to 1 and the table
    // stays; the second brings it to 0 and the table goes.
    ASSERT_EQ(InitialiseLib(&LogF), 0);  // second load
    EXPECT_EQ(GetInterface(-1), api);
    EXPECT_EQ(DeinitialiseLib(), 0);
    EXPECT_EQ(GetInterface(-1), api);
    EXPECT_EQ(DeinitialiseLib(), 0);
    EXPECT_EQ(GetInterface(-1), nullptr);
    EXPECT_EQ(DeinitialiseLib(), 0);  // one call too many is harmless
    EXPECT_EQ(GetInterface(-1), nullptr);
    ASSERT_EQ(InitialiseLib(&LogF), 0);  // loaded again: a new table
    // The old table went with the last unload. TearDown still calls Terminate through api, so it
    // needs the new one.
    api = static_cast<const OUTPUT_INTERFACE*>(GetInterface(-1));
    EXPECT_NE(api, nullptr);
}

TEST_F(EntryPoints, FirstNonNullLogFunctionIsKept) {
    struct Case {
        PFN_HOST_VLOG first, second;
        int sink;
    };
    // A null function does not take the place: null followed by LogF ends with LogF, while LogG
    // followed by LogF stays with LogG.
    for (const Case& c : {Case{nullptr, &LogF, 1}, Case{&LogF, &LogG, 1}, Case{&LogG, &LogF, 2}}) {
        // The context of the previous round goes first, through the table that created it, before
        // the reset drops the library state.
        api->Terminate(&context);
        ResetEntryPointStateForTesting();
        InitialiseLib(c.first);
        InitialiseLib(c.second);
        api = static_cast<const OUTPUT_INTERFACE*>(GetInterface(-1));
        ASSERT_EQ(api->Initialize(&context, nullptr), 0);
        g_log.clear();
        // A null ticket is the shortest way to a log line: the call is refused, but the message
        // still passes through the function that was kept.
        EXPECT_EQ(api->OpenJob(context, nullptr, kJob, &job, &WriteBlock, &out), -2);
        EXPECT_EQ(Logged("OpenJob: invalid pointer to Ticket", c.sink), 1) << "sink " << c.sink;
        for (const LogLine& l : g_log) EXPECT_EQ(l.sink, c.sink);
    }
}

// ---------------------------------------------------------------- context

TEST_F(EntryPoints, InitializeAndTerminateHandles) {
    EXPECT_EQ(api->Initialize(nullptr, nullptr), -1);
    PLUGINCONTEXT* second = nullptr;
    ASSERT_EQ(api->Initialize(&second, nullptr), 0);
    // Terminate sets the caller's pointer to null, so a second copy is needed to present the old
    // handle again.
    PLUGINCONTEXT* copy = second;
    EXPECT_EQ(api->Terminate(&second), 0);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(api->Terminate(&copy), 0);  // already gone: nothing happens
    EXPECT_EQ(api->Terminate(nullptr), 0);
    PLUGINCONTEXT* none = nullptr;
    EXPECT_EQ(api->Terminate(&none), 0);
    // A context that was terminated is refused like a null one.
    EXPECT_EQ(api->OpenJob(copy, host.table(), kJob, &job, &WriteBlock, &out), -1);
    EXPECT_EQ(api->OpenPage(copy, 1, 0, job), -1);
}

// Until the logger is configured, lines are dropped rather than stored for later, and a level that
// is set does not stick: 4 is passed in and 0 is read back.
TEST_F(EntryPoints, ContextForwardsLoggingOnlyOnceConfigured) {
    PLUGINCONTEXT* c = context;
    c->Log(0, "before");
    EXPECT_FALSE(c->IsLogged(0));
    EXPECT_EQ(c->GetLogLevel(), 0u);
    c->SetLogLevel(4);
    EXPECT_EQ(c->GetLogLevel(), 0u);
    // Configuring works without a ticket too, and announces itself with one line.
    c->InitialiseLogger(nullptr, true);
    EXPECT_TRUE(c->bLoggerInitialised);
    EXPECT_TRUE(LoggedAt(3000, "Initialize (First Job)"));
    c->Log(0, "after");
    EXPECT_EQ(Logged("before"), 0);
    EXPECT_EQ(Logged("after"), 1);
    c->SetLogLevel(2);
    EXPECT_EQ(c->GetLogLevel(), 2u);
    // The level is compared with the code divided by 1000: 2999 gives 2 and passes at level 2,
    // while 3000 gives 3 and does not.
    EXPECT_TRUE(c->IsLogged(2999));
    EXPECT_FALSE(c->IsLogged(3000));
    // Code 0 passes at level 2, so it is the overload with a module name that stays silent, not
    // the level filter.
    c->Log("module", 0, "never");
    EXPECT_EQ(Logged("never"), 0);
}

// The directory ends at the last slash of either kind, and only the last extension is removed, so
// "server.v2.exe" keeps "server.v2". A dot in a directory name, as in "my.dir", is not taken for
// an extension.
TEST(ModuleName, FromExecutablePath) {
    EXPECT_EQ(ModuleNameFromPath("/usr/lib/rip/Server.app"), "Server");
    EXPECT_EQ(ModuleNameFromPath("/opt/rip/prnhost"), "prnhost");
    EXPECT_EQ(ModuleNameFromPath("C:\\rip\\server.v2.exe"), "server.v2");
    EXPECT_EQ(ModuleNameFromPath("/opt/my.dir/tool"), "tool");
    EXPECT_EQ(ModuleNameFromPath("plain"), "plain");
}

// An information request may come before a job. It configures the logger only if the ticket's
// module list contains this program; a job configures it in any case.
TEST_F(EntryPoints, InformationRequestConfiguresTheLoggerOnlyWhenItNamesTheModule) {
    host.SetInt(0, 0, "System/OEMID", 3);
    host.SetVector(0, 0, "Debug/Plugins/Output/LogModule", std::vector<std::string>{"Other", "Another"});
    EXPECT_EQ(api->GetOutputInfo(context, host.table(), 12), 0);  // nothing is offered under OEM 3
    EXPECT_FALSE(context->bLoggerInitialised);
    EXPECT_TRUE(g_log.empty());

    // The list is read element by element: a gap ends it before a later match.
    host.SetVector(0, 0, "Debug/Plugins/Output/LogModule",
                   std::vector<std::string>{"Other", "gap", OwnModuleName()});
    // The program's own name stays at index 2, but the missing element 1 ends the reading, so the
    // name is not found.
    host.RemoveElement(0, 0, "Debug/Plugins/Output/LogModule", 1);
    EXPECT_EQ(api->GetOutputInfo(context, host.table(), 12), 0);
    EXPECT_FALSE(context->bLoggerInitialised);

    // The next job configures it.
    EXPECT_EQ(api->OpenJob(context, nullptr, kJob, &job, &WriteBlock, &out), -2);
    EXPECT_TRUE(LoggedAt(3000, "Initialize (First Job)"));

    // A fresh context and a ticket that names this executable.
    PLUGINCONTEXT* other = nullptr;
    // The first context is configured by now and could not show whether the request did it, hence
    // a second one.
    ASSERT_EQ(api->Initialize(&other, nullptr), 0);
    g_log.clear();
    host.SetVector(0, 0, "Debug/Plugins/Output/LogModule",
                   std::vector<std::string>{"Other", OwnModuleName()});
    // Level 3 is needed here, as the expected lines have codes of 3000 and would be filtered out
    // below it.
    host.SetInt(0, 0, "Debug/Level", 3);
    EXPECT_EQ(api->GetOutputInfo(other, host.table(), 12), 0);
    EXPECT_TRUE(other->bLoggerInitialised);
    EXPECT_TRUE(LoggedAt(3000, "Initialize (GetOutputInfo)"));
    EXPECT_TRUE(LoggedAt(3000, "GetPrnInfoXML::Start"));
    EXPECT_EQ(api->GetOutputInfo(other, nullptr, 12), -1);
    EXPECT_EQ(api->GetOutputInfo(nullptr, host.table(), 12), -1);
    api->Terminate(&other);
}

// The plug-in's own level wins when it is present and not negative, and 0 counts as set: {0, 4}
// gives 0. Otherwise the general level applies, and if that is absent or negative too, the level
// is 1.
TEST_F(EntryPoints, LogLevelIsReadOnEveryCallWithATicket) {
    struct Case {
        std::optional<int> pluginLevel, debugLevel;
        unsigned expected;
    };
    const Case cases[] = {
        {-1, 4, 4},
        {std::nullopt, std::nullopt, 1},
        {2, 4, 2},
        {0, 4, 0},
        {std::nullopt, -3, 1},
        {-1, std::nullopt, 1},
        {std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        // A new ticket for each case, so that an absent key is really absent and not left from the
        // case before.
        prntest::FakeTicketHost t;
        if (c.pluginLevel) t.SetInt(0, 0, "Debug/Plugins/Output/LogLevel", *c.pluginLevel);
        if (c.debugLevel) t.SetInt(0, 0, "Debug/Level", *c.debugLevel);
        // The same context is configured again and again; the level has to follow each ticket
        // although the logger has long been initialised.
        context->InitialiseLogger(static_cast<const MTICKET_ADMIN*>(t.table()), true);
        EXPECT_EQ(context->logger.GetLogLevel(), c.expected)
            << "plugin " << c.pluginLevel.value_or(99) << " debug " << c.debugLevel.value_or(99);
    }
    // Without a ticket the level stays.
    context->InitialiseLogger(nullptr, true);
    // The last case left 0. Staying there shows that a null ticket does not bring back the default
    // of 1.
    EXPECT_EQ(context->logger.GetLogLevel(), 0u);
}

// The announcement has code 3000, so the ticket's level must be in force before it is logged. Were
// the level read afterwards, a job at level 1 would still show the line.
TEST_F(EntryPoints, TheFirstLineOfAJobIsLoggedOnlyAtTheTicketsLevel) {
    struct Case {
        std::optional<int> pluginLevel, debugLevel;
        bool announced;
    };
    const Case cases[] = {
        {std::nullopt, 1, false},
        {std::nullopt, 2, false},
        {std::nullopt, 3, true},
        {std::nullopt, 0, false},
        {1, 4, false},
        {3, 1, true},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "plugin " << c.pluginLevel.value_or(99) << " debug " << c.debugLevel.value_or(99));
        // Each case needs a first configuration, so it gets a context of its own.
        PLUGINCONTEXT* fresh = nullptr;
        ASSERT_EQ(api->Initialize(&fresh, nullptr), 0);
        g_log.clear();
        prntest::FakeTicketHost t;
        if (c.pluginLevel) t.SetInt(0, 0, "Debug/Plugins/Output/LogLevel", *c.pluginLevel);
        if (c.debugLevel) t.SetInt(0, 0, "Debug/Level", *c.debugLevel);
        fresh->InitialiseLogger(static_cast<const MTICKET_ADMIN*>(t.table()), true);
        EXPECT_EQ(Logged("Initialize (First Job)"), c.announced ? 1 : 0);
        const unsigned level = fresh->logger.GetLogLevel();
        // Holds for every line collected, so an unexpected message above the ticket's level fails
        // the case as well.
        for (const LogLine& l : g_log) EXPECT_LE(l.code / 1000, level) << l.text;
        api->Terminate(&fresh);
    }
}

// ---------------------------------------------------------------- open job arguments

TEST_F(EntryPoints, OpenJobChecksItsArgumentsInOrder) {
    Job();
    struct Case {
        bool ticket, outPtr, write, writeContext;
        int expected;
        const char* message;
    };
    const Case cases[] = {
        {false, false, true, true, -2, "OpenJob: invalid pointer to Ticket"},
        {true, false, true, true, -3, "OpenJob: invalid pointer to JobContext"},
        {true, true, false, true, -4, "OpenJob: invalid pointer to pfnWritePrnData"},
        {true, true, true, false, -5, "OpenJob: invalid pointer to WritePrnContext"},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // Starts as null and must still be null after each refusal: an argument error hands out no
        // job.
        JobContext* handed = nullptr;
        EXPECT_EQ(api->OpenJob(context, c.ticket ? host.table() : nullptr, kJob, c.outPtr ? &handed : nullptr,
                               c.write ? &WriteBlock : nullptr, c.writeContext ? &out : nullptr),
                  c.expected);
        EXPECT_TRUE(LoggedAt(0, c.message)) << c.message;
        EXPECT_EQ(handed, nullptr);
    }
    EXPECT_TRUE(context->bLoggerInitialised);  // configured before the first check
    g_log.clear();
    EXPECT_EQ(api->OpenJob(nullptr, host.table(), kJob, &job, &WriteBlock, &out), -1);
    // Without a context there is no logger to report through, so the return value is the only
    // sign.
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(out.blocks.empty());
}

// ---------------------------------------------------------------- whole jobs

TEST_F(EntryPoints, TwoPageJobWritesTheBlocksInOrder) {
    Job(kTestModel, 16, 20);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(job, nullptr);
    // The handed-out record repeats the ticket and handle it was opened with, next to the driver
    // that does the work.
    EXPECT_EQ(job->ticket, host.table());
    EXPECT_EQ(job->jobHandle, kJob);
    EXPECT_EQ(job->driver->printProcessCounter, 42);
    EXPECT_EQ(job->driver->bJobOpen, 1);
    EXPECT_EQ(host.GetString(3, kJob, "Output/Progress/Message"), "Creating print data");
    EXPECT_TRUE(LoggedAt(2000, "PrnBase::OpenJob: success"));

    Page(1, 20);
    EXPECT_EQ(job->driver->pageNumber, 1);
    EXPECT_EQ(job->driver->lineCounter, 20);
    Page(2, 20);
    EXPECT_EQ(job->driver->pageNumber, 2);
    EXPECT_EQ(job->driver->lineCounter, 20);     // counted per page
    EXPECT_EQ(job->driver->outputLineIndex, 0);  // reset by ClosePage
    EXPECT_EQ(api->CloseJob(context, job), 0);

    // The back-end's cancel block comes first because its open function runs before the driver
    // writes the open-job block. Each page then starts with a link block, and without a close-job
    // hook the driver closes the job itself: 46 blocks in all.
    std::vector<uint32_t> expected = {SPLTAG_CANCEL, SPLTAG_OPEN_JOB, SPLTAG_PAGE_LINK};
    expected.insert(expected.end(), 20, SPLTAG_DATA);
    expected.push_back(SPLTAG_PAGE_LINK);
    expected.insert(expected.end(), 20, SPLTAG_DATA);
    expected.push_back(SPLTAG_CLOSE_JOB);
    expected.push_back(SPLTAG_EOF);
    EXPECT_EQ(out.Tags(), expected);
    EXPECT_EQ(out.blocks[0].data, "CANCEL");
    EXPECT_EQ(out.blocks[3].data, std::string(64, '\0'));     // line 0: 16 pixels x 4
    EXPECT_EQ(out.blocks[22].data, std::string(64, '\x13'));  // line 19
    for (const Block& b : out.blocks) {
        // Cancel and data blocks carry a payload from the back-end; the tags the driver writes on
        // its own have none.
        if (b.tag != SPLTAG_DATA && b.tag != SPLTAG_CANCEL) {
            EXPECT_TRUE(b.data.empty());
        }
    }

    // Every page opens with a control call and a progress reset; the message
    // is removed when the job closes.
    int pageControls = 0;
    for (const auto& call : host.Calls())
        if (call.kind == prntest::FakeTicketHost::CallKind::Control && call.scope == -3 &&
            call.handle == -3 && call.type == 0)
            ++pageControls;
    EXPECT_EQ(pageControls, 2);
    EXPECT_FALSE(host.Has(3, kJob, "Output/Progress/Message"));
    EXPECT_TRUE(LoggedAt(3000, "WritePrnData::SPLTAG_EOF"));
    EXPECT_TRUE(LoggedAt(2000, "PrnBase::CloseJob: success"));
}

TEST_F(EntryPoints, BackendWithCloseJobHookWritesItsOwnCloseJobBlock) {
    Job(kTestModel, 16, 4);
    ScopedBackend backend(kTestModel);
    // Has to be set before Open, since the hook is installed while the job opens.
    g_backend.closeJobHook = true;
    g_backend.closeJobResult = 5;
    ASSERT_EQ(Open(), 0);
    Page(1, 4);
    EXPECT_EQ(api->CloseJob(context, job), 5);  // the hook's result
    const std::vector<uint32_t> tags = out.Tags();
    // Guards the index below: with fewer than two blocks the unsigned subtraction would wrap round
    // to a huge number.
    ASSERT_GE(tags.size(), 2u);
    EXPECT_EQ(tags[tags.size() - 2], SPLTAG_CLOSE_JOB);
    EXPECT_EQ(out.blocks[tags.size() - 2].data, "END");
    EXPECT_EQ(tags.back(), SPLTAG_EOF);
    // Exactly one close-job block, so the driver leaves out its own when the hook has written one.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), SPLTAG_CLOSE_JOB), 1);
}

// The clock stands still, so only the growth of the percentage decides. With 100 lines each line
// is one percent: 1 is posted, 2 to 4 are not, 5 is, and then every fifth up to 100.
TEST_F(EntryPoints, ProgressFollowsTheRuleOfFiveOnAFixedClock) {
    Job(kTestModel, 8, 100);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    Page(1, 100, 8);
    std::vector<int> expected = {0, 1};  // page open, then 1 %
    for (int p = 5; p <= 100; p += 5) expected.push_back(p);
    EXPECT_EQ(PercentPosts(), expected);
    EXPECT_TRUE(LoggedAt(3000, "Process = 5%"));
    EXPECT_EQ(api->CloseJob(context, job), 0);
}

TEST_F(EntryPoints, ProgressPostsAfterFiveSecondsOfProcessorTime) {
    Job(kTestModel, 8, 100);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    std::vector<uint8_t> line(8 * 4 + 32);
    for (int y = 0; y < 7; ++y) {
        if (y == 2) g_clock += kProgressClockInterval;      // before line 3 (3 %)
        if (y == 5) g_clock += kProgressClockInterval - 1;  // not quite enough for 6 %
        ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
    }
    EXPECT_EQ(PercentPosts(), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(api->ClosePage(context, job), 0);
    EXPECT_EQ(api->CloseJob(context, job), 0);
}

// p is the new percentage and q the one last posted. Without growth nothing is posted, however
// much time has gone by; with growth, 1, a multiple of five, a step of five points or five seconds
// is enough.
TEST(ProgressRule, Table) {
    struct Case {
        int p, q;
        std::clock_t now, last;
        bool post;
    };
    // One second in clock ticks, as POSIX fixes CLOCKS_PER_SEC at one million.
    const std::clock_t s = 1000000;
    const Case cases[] = {
        {1, 0, 0, 0, true},       // 1 is always posted
        {2, 1, s / 2, 0, false},  // one point within a second
        {3, 1, s / 2, 0, false},
        {4, 1, s / 2, 0, false},
        {5, 1, s / 2, 0, true},  // multiple of five
        {17, 10, s, 0, true},    // seven points
        {18, 17, s, 0, false},
        {18, 17, 5 * s, 0, true},  // five seconds of processor time
        {18, 17, 5 * s - 1, 0, false},
        {6, 1, 0, 0, true},        // five points exactly
        {5, 5, 10 * s, 0, false},  // no growth: never
        {3, 7, 10 * s, 0, false},
        {0, 0, 10 * s, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPostDue(c.p, c.q, c.now, c.last), c.post) << c.p << " after " << c.q;
}

// An abort only sets a flag; closing is left to CloseJob. It closes the page first, because the
// back-end has to finish a page before it can end its job.
TEST_F(EntryPoints, CloseJobAfterAbortClosesTheOpenPageFirst) {
    Job(kTestModel, 8, 10);
    ScopedBackend backend(kTestModel);
    g_backend.closeJobHook = true;
    g_backend.closeJobResult = 3;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    std::vector<uint8_t> line(64);
    ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
    EXPECT_EQ(api->Abort(context, job), 0);
    EXPECT_TRUE(job->driver->bAborted);
    // The abort does not replace the hook's own result, which still reaches the host.
    EXPECT_EQ(api->CloseJob(context, job), 3);
    EXPECT_EQ(g_backend.events, (std::vector<std::string>{"open page", "close page", "close job"}));
    EXPECT_TRUE(LoggedAt(3000, "PrnBase::CloseJob: called after abort"));
    EXPECT_TRUE(LoggedAt(3000, "PrnBase::CloseJob: call ClosePage form CloseJob"));
    EXPECT_EQ(out.Tags().back(), SPLTAG_EOF);
}

// One raster line is printed verticalRepeat times within one WriteLine; a host that cancels
// meanwhile does not wait for the rest of them.
TEST_F(EntryPoints, AbortStopsTheRepetitionsOfALine) {
    Job(kTestModel, 8, 4);
    host.SetDouble(3, kJob, "Output/Input/RipResolutionY", 18.0);  // 720 / 18: each line 40 times
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    // Confirms the factor before prints are counted, so that a change in how the ticket is read is
    // not mistaken for a fault in the abort.
    ASSERT_EQ(job->driver->verticalRepeat, 40);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    std::vector<uint8_t> line(8 * 4 + 64, 9);
    ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
    EXPECT_EQ(g_backend.prints, 40);
    g_backend.duringPrint = [this] {
        // The first line took prints 0 to 39, so a count of 42 means the third repetition of the
        // second line is under way. It is still counted, which gives 43, and the other 37 are
        // skipped.
        if (g_backend.prints == 42) api->Abort(context, job);
    };
    // A line cut short by an abort answers 0: the host asked for it, so it is no error.
    EXPECT_EQ(api->WriteLine(context, job, line.data()), 0);
    EXPECT_EQ(g_backend.prints, 43);  // the print under way when the host cancelled was the last
    EXPECT_EQ(api->CloseJob(context, job), 0);
    EXPECT_EQ(g_backend.prints, 43);
}

TEST_F(EntryPoints, AbortWithoutOpenPageOnlyClosesTheJob) {
    Job(kTestModel, 8, 10);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(api->Abort(context, job), 0);
    EXPECT_EQ(api->CloseJob(context, job), 0);
    // Without an open page the close-page hook must not run, since the back-end would be ending a
    // page it had not begun.
    EXPECT_EQ(g_backend.closePages, 0);
    EXPECT_EQ(Logged("PrnBase::CloseJob: call ClosePage form CloseJob"), 0);
}

TEST_F(EntryPoints, ClosePageSucceedsWhenTheBackendFails) {
    Job(kTestModel, 8, 2);
    ScopedBackend backend(kTestModel);
    g_backend.closePageResult = -7;
    ASSERT_EQ(Open(), 0);
    // The host sees no failure at this point; it is logged and remembered until the job closes.
    Page(1, 2, 8);  // ClosePage asserted 0 inside
    EXPECT_TRUE(LoggedAt(0, "CVodraPrn::ClosePage: error (ignored)"));
    // The page did not close: the job ends failed, with the reason in the log and the ticket.
    EXPECT_EQ(api->CloseJob(context, job), CVodraPrn::kPageNotPrinted);
}

// A page the back-end did not open, print or close fails the job, whatever the sign of the hook's
// answer: the page flow goes on as before, and the host sees the failure at the job's close, in
// the ticket's error messages and in the log.
TEST_F(EntryPoints, APageThatDidNotReachThePrinterFailsTheJob) {
    struct Case {
        const char* label;
        // Page 1 goes through without a failure in every case, so the message has to name page 2
        // and not just the first or only page.
        int openPage2, print, closePage2;  // page 2's open and close answers; a line's print answer
        bool fails;
    };
    const Case cases[] = {
        {"every page printed", 0, 0, 0, false},
        {"open page answers a positive code", 3, 0, 0, true},
        {"open page answers a negative code", -9, 0, 0, true},
        {"a line's print answers a positive code", 0, 1, 0, true},
        {"a line's print answers a negative code", 0, -6, 0, true},
        {"close page answers a positive code", 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_log.clear();
        g_backend = Backend{};
        // The host is shared by all the cases. Without this the messages of an earlier case would
        // count towards the next one.
        host.RemoveKey(3, kJob, "Process/ErrorMessage");
        Job(kTestModel, 8, 2);
        ScopedBackend backend(kTestModel);
        g_backend.closeJobHook = true;
        ASSERT_EQ(Open(), 0);
        // Printed before the failures are set, so that the later answers apply to page 2 alone.
        Page(1, 2, 8);
        g_backend.openPageResult = c.openPage2;
        g_backend.closePageResult = c.closePage2;
        if (c.print != 0) {
            g_backend.printResult = c.print;
            // Print calls are numbered from 0, so the count so far is the number of the next call.
            g_backend.printFailsAt = g_backend.prints;  // page 2's first line
        }
        const int opened = api->OpenPage(context, 2, 0, job);
        // The entry point answers -2 for any back-end failure, so both 3 and -9 arrive as -2.
        EXPECT_EQ(opened, c.openPage2 == 0 ? 0 : -2);
        std::vector<uint8_t> line(8 * 4 + 64, 7);
        if (opened == 0) {
            // A failing line passes the hook's answer on unchanged, and the next line prints
            // normally; the page stays marked as failed even so.
            EXPECT_EQ(api->WriteLine(context, job, line.data()), c.print);
            EXPECT_EQ(api->WriteLine(context, job, line.data()), 0);
        }
        // Called even when page 2 did not open, as a host may do; it still answers 0.
        EXPECT_EQ(api->ClosePage(context, job), 0);  // the page flow answers 0
        const int closed = api->CloseJob(context, job);
        // The job is gone after CloseJob, so the handle is dropped before the next case sets up
        // its own.
        job = nullptr;
        const std::vector<std::string> errors = host.GetStringVector(3, kJob, "Process/ErrorMessage");
        if (!c.fails) {
            EXPECT_EQ(closed, 0);
            EXPECT_TRUE(errors.empty());
            EXPECT_TRUE(LoggedAt(2000, "CVodraPrn::CloseJob: success"));
            continue;
        }
        EXPECT_EQ(closed, CVodraPrn::kPageNotPrinted);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Page 2 did not reach the printer"), std::string::npos) << errors[0];
        EXPECT_TRUE(std::any_of(g_log.begin(), g_log.end(), [](const LogLine& l) {
            // rfind with position 0 tests for a prefix, because the full line goes on with the
            // reason.
            return l.code == 0 && l.text.rfind("CVodraPrn::CloseJob: Page 2 did not reach the printer", 0) == 0;
        }));
        EXPECT_FALSE(LoggedAt(2000, "CVodraPrn::CloseJob: success"));
        // The back-end still closed its job.
        EXPECT_EQ(g_backend.closeJobs, 1);
    }
}

// A block the host's write callback did not take is missing from the printer file: the job ends
// failed, with the block in the log and the ticket's error message. An answer of 0 is success.
TEST_F(EntryPoints, ABlockTheHostDidNotTakeFailsTheJob) {
    // Blocks of the job: 0 cancel, 1 open job, 2 page link, 3 and 4 page 1's lines, 5 page link,
    // 6 and 7 page 2's lines, 8 close job, 9 end of file.
    struct Case {
        const char* label;
        // Numbered from 0 in the order given above, with -1 for none. Both signs are tried, as any
        // answer other than 0 counts as a refusal.
        int refuseBlock, answer;
        const char* shown;  // in the ticket's error message
    };
    // A line of 8 pixels with 4 channels is 32 bytes, which is the size named for data blocks.
    // Page 2's link is written when the page is already counted but not yet open, hence "outside a
    // page" with 2 pages opened.
    const Case cases[] = {
        {"the host takes every block", -1, 0, nullptr},
        {"the cancel block at job open", 0, -1, "a SPLTAG_CANCEL block of 6 bytes at job open"},
        {"a line of page 2 (disk full)", 6, -28,
         "a SPLTAG_DATA block of 32 bytes on page 2 was refused (answer -28)"},
        {"a line answered with a positive code", 3, 1, "a SPLTAG_DATA block of 32 bytes on page 1"},
        {"page 2's link", 5, -1, "a SPLTAG_PAGE_LINK block of 0 bytes outside a page (2 page(s) opened)"},
        {"the last block of the job", 9, -32, "a SPLTAG_EOF block of 0 bytes outside a page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g_log.clear();
        g_backend = Backend{};
        // Empties the blocks and the counter as well, since refuseBlock counts from the start of
        // each job.
        out = Output{};
        out.refuseBlock = c.refuseBlock;
        out.answer = c.answer;
        host.RemoveKey(3, kJob, "Process/ErrorMessage");
        Job(kTestModel, 8, 2);
        ScopedBackend backend(kTestModel);
        g_backend.closeJobHook = true;
        ASSERT_EQ(Open(), 0);
        Page(1, 2, 8);  // the page flow answers 0 all along
        Page(2, 2, 8);
        const int closed = api->CloseJob(context, job);
        job = nullptr;
        // A refusal does not shorten the job: the later blocks are still offered, so the total is
        // 10 even when the first one is refused.
        EXPECT_EQ(out.written, 10);  // every block was offered to the host
        const std::vector<std::string> errors = host.GetStringVector(3, kJob, "Process/ErrorMessage");
        // A null text marks the case without a refusal, which must end as an ordinary success.
        if (!c.shown) {
            EXPECT_EQ(closed, 0);
            EXPECT_TRUE(errors.empty());
            EXPECT_EQ(out.blocks.size(), 10u);
            EXPECT_TRUE(LoggedAt(2000, "CVodraPrn::CloseJob: success"));
            continue;
        }
        EXPECT_EQ(closed, CVodraPrn::kOutputNotTaken);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.shown), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("the job failed"), std::string::npos) << errors[0];
        // The log repeats the ticket's message word for word behind the function name, so both
        // places give the same reason.
        EXPECT_TRUE(LoggedAt(0, "CVodraPrn::CloseJob: " + errors[0]));
        EXPECT_FALSE(LoggedAt(2000, "CVodraPrn::CloseJob: success"));
        EXPECT_EQ(g_backend.closeJobs, 1);
    }
}

// The checks run in the order context, job, page number, and page numbers start at 1. A failing
// back-end shares the answer -2 with a bad job handle, so only the log and the job's close tell
// them apart.
TEST_F(EntryPoints, OpenPageChecksAndBackendFailure) {
    Job(kTestModel, 8, 2);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(api->OpenPage(nullptr, 1, 0, job), -1);
    EXPECT_EQ(api->OpenPage(context, 1, 0, nullptr), -2);
    EXPECT_EQ(api->OpenPage(context, 0, 0, job), -3);
    g_backend.openPageResult = -9;
    EXPECT_EQ(api->OpenPage(context, 1, 0, job), -2);
    EXPECT_EQ(Logged("PrnBase::OpenPage: success"), 0);
    EXPECT_EQ(api->CloseJob(context, job), CVodraPrn::kPageNotPrinted);
}

TEST_F(EntryPoints, UnsupportedModelIsRefusedAndStillClosed) {
    Job(999);
    // The model has no back-end, so nothing is written at open, but the host still receives a job
    // that it has to close.
    ASSERT_EQ(Open(), -2);
    ASSERT_NE(job, nullptr);  // handed out all the same
    EXPECT_TRUE(LoggedAt(0, "CVodraPrn::OpenJob: Unsupported Printer Model Test(999)"));
    EXPECT_TRUE(LoggedAt(0, "PrnBase::OpenJob: failed"));
    EXPECT_EQ(host.GetString(3, kJob, "Output/Progress/Message"), "OutputPlugIn: OpenJob failed");
    EXPECT_TRUE(out.blocks.empty());
    EXPECT_EQ(api->CloseJob(context, job), 0);
    // The close writes its two blocks even though the open-job block was not written, so the
    // host's file gets its end marker in any case.
    EXPECT_EQ(out.Tags(), (std::vector<uint32_t>{SPLTAG_CLOSE_JOB, SPLTAG_EOF}));
}

TEST_F(EntryPoints, AliasModelOpensAsItsBaseModel) {
    Job(1152);
    // Attached to 152 only, so opening 1152 succeeds only if the number is mapped before the
    // back-end is looked up. The log keeps the number from the ticket.
    ScopedBackend backend(152);
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(g_backend.modelSeen, 152);
    EXPECT_EQ(job->driver->modelID, 152);
    EXPECT_TRUE(LoggedAt(3000, "CVodraPrn::OpenJob: Printer Model Test(1152)"));
    EXPECT_EQ(api->CloseJob(context, job), 0);
}

TEST_F(EntryPoints, BackendFailureStillGetsTheOpenJobBlock) {
    Job();
    ScopedBackend backend(kTestModel);
    g_backend.openJobResult = 1;
    EXPECT_EQ(Open(), 1);
    // The driver writes the open-job block after the back-end returns, whatever the answer; only
    // bJobOpen shows that the open failed.
    EXPECT_EQ(out.Tags(), (std::vector<uint32_t>{SPLTAG_CANCEL, SPLTAG_OPEN_JOB}));
    EXPECT_EQ(host.GetString(3, kJob, "Output/Progress/Message"), "OutputPlugIn: OpenJob failed");
    EXPECT_EQ(job->driver->bJobOpen, 0);
    EXPECT_EQ(api->CloseJob(context, job), 0);
}

TEST_F(EntryPoints, TicketReadExceptionFreesTheJobAndHandsNothingOut) {
    Job();
    ScopedBackend backend(kTestModel);
    // A head height on a printer without head-height support ends the read by raising.
    host.SetInt(3, kJob, "Output/Prn/Specific/Head/UseValue", 1);
    // A non-null start value that is not dereferenced: finding null afterwards proves that OpenJob
    // cleared the pointer and did not just leave it alone.
    JobContext* handed = reinterpret_cast<JobContext*>(0x1);
    EXPECT_EQ(api->OpenJob(context, host.table(), kJob, &handed, &WriteBlock, &out), -99);
    EXPECT_EQ(handed, nullptr);
    EXPECT_TRUE(LoggedAt(0, "PrnBase::OpenJob: exception"));
    EXPECT_TRUE(out.blocks.empty());
    // Nothing stays behind: the leak checker of the sanitizer build would report it.
}

TEST_F(EntryPoints, ExceptionInALineIsCaught) {
    Job(kTestModel, 8, 10);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    std::vector<uint8_t> line(64);
    ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
    g_backend.throwInPrint = true;
    EXPECT_EQ(api->WriteLine(context, job, line.data()), -99);
    EXPECT_TRUE(LoggedAt(0, "WriteLine exception at line 1"));
    EXPECT_EQ(api->CloseJob(context, job), 0);
}

TEST_F(EntryPoints, ExceptionInCloseJobStillFreesTheJob) {
    Job(kTestModel, 8, 10);
    ScopedBackend backend(kTestModel);
    g_backend.closeJobHook = true;
    g_backend.throwInCloseJob = true;
    ASSERT_EQ(Open(), 0);
    // The address is kept apart for the second close, which must be refused by looking it up, as
    // the job behind it has been freed.
    JobContext* closed = job;
    EXPECT_EQ(api->CloseJob(context, job), -99);
    EXPECT_TRUE(LoggedAt(0, "PrnBase::CloseJob: exception"));
    // The handle is given up all the same (the leak checker would see the
    // driver otherwise) and is refused from then on.
    EXPECT_EQ(api->CloseJob(context, closed), -2);
}

TEST_F(EntryPoints, CapabilityExportAnswersTheNumberOfOfferedModels) {
    context->InitialiseLogger(nullptr, true);
    g_log.clear();
    // The message speaks of a context, but the missing argument is the ticket host.
    EXPECT_EQ(GetPrnInfoXML(nullptr, 1, 0, context), -1);
    EXPECT_TRUE(LoggedAt(0, "GetPrnInfoXML:: invalid context pointer"));
    EXPECT_EQ(GetPrnInfoXML(host.table(), 1, 0, context), 84);
    EXPECT_TRUE(LoggedAt(3000, "GetPrnInfoXML::Start"));
    EXPECT_TRUE(LoggedAt(2000, "GetPrnInfoXML::End"));
    EXPECT_EQ(GetPrnInfoXML(host.table(), 1, 0, nullptr), 84);  // no logger: nothing logged

    // The entry point reads the OEM ID from the system values; OEM 6 is offered nothing.
    host.SetInt(0, 0, "System/OEMID", 6);
    // The entry point passes on the number of models offered, so 0 means an empty offer here, not
    // just success.
    EXPECT_EQ(api->GetOutputInfo(context, host.table(), 12), 0);
}

TEST_F(EntryPoints, NullAndStaleJobHandlesAreRefused) {
    Job(kTestModel, 8, 2);
    ScopedBackend backend(kTestModel);
    std::vector<uint8_t> line(64);
    // For a bad job handle WriteLine answers -1, while the other calls keep -1 for the context and
    // use -2 for the job.
    EXPECT_EQ(api->WriteLine(context, nullptr, line.data()), -1);
    EXPECT_EQ(api->ClosePage(context, nullptr), -2);
    EXPECT_EQ(api->ClosePage(nullptr, nullptr), -1);
    EXPECT_EQ(api->CloseJob(context, nullptr), -2);
    EXPECT_EQ(api->CloseJob(nullptr, nullptr), -1);
    EXPECT_EQ(api->Abort(context, nullptr), -2);
    EXPECT_EQ(api->Abort(nullptr, nullptr), -1);

    ASSERT_EQ(Open(), 0);
    JobContext* stale = job;
    ASSERT_EQ(api->CloseJob(context, job), 0);
    EXPECT_EQ(api->CloseJob(context, stale), -2);
    EXPECT_EQ(api->OpenPage(context, 1, 0, stale), -2);
    EXPECT_EQ(api->WriteLine(context, stale, line.data()), -1);
    EXPECT_EQ(api->ClosePage(context, stale), -2);
    EXPECT_EQ(api->Abort(context, stale), -2);
    // A record that was never handed out.
    JobContext forged{host.table(), kJob, nullptr};
    EXPECT_EQ(api->WriteLine(context, &forged, line.data()), -1);
    EXPECT_EQ(api->CloseJob(context, &forged), -2);
}

TEST_F(EntryPoints, JobsLeftOpenGoWithTheirTerminatedContext) {
    Job(kTestModel, 8, 4);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    JobContext* orphan = job;
    // The host ends the context without closing the job: the job's driver
    // logs through that context, so the job is freed with it.
    ASSERT_EQ(api->Terminate(&context), 0);
    PLUGINCONTEXT* other = nullptr;
    // A living context is used from here on, so the refusals below are about the job and not about
    // the context.
    ASSERT_EQ(api->Initialize(&other, nullptr), 0);
    std::vector<uint8_t> line(64);
    EXPECT_EQ(api->WriteLine(other, orphan, line.data()), -1);
    EXPECT_EQ(api->ClosePage(other, orphan), -2);
    EXPECT_EQ(api->Abort(other, orphan), -2);
    EXPECT_EQ(api->CloseJob(other, orphan), -2);
    // Freeing the job with its context does not run the back-end's close-page hook, so the page is
    // dropped without an orderly end.
    EXPECT_EQ(g_backend.closePages, 0);
    context = other;  // terminated by TearDown

    // A job of another context is not touched.
    Output secondOut;
    JobContext* kept = nullptr;
    PLUGINCONTEXT* third = nullptr;
    ASSERT_EQ(api->Initialize(&third, nullptr), 0);
    ASSERT_EQ(api->OpenJob(context, host.table(), kJob, &kept, &WriteBlock, &secondOut), 0);
    // The job was opened under another context, so ending this one must leave it usable: it closes
    // normally and writes its last block.
    ASSERT_EQ(api->Terminate(&third), 0);
    EXPECT_EQ(api->CloseJob(context, kept), 0);
    EXPECT_EQ(secondOut.Tags().back(), SPLTAG_EOF);
}

TEST_F(EntryPoints, ModelsOfFamiliesNotBuiltYetAreRefused) {
    // Whatever rows are filled in by now: every model of a row without an
    // open-job function is refused like an unknown one.
    for (const ModelFamilyRow& row : ModelFamilies()) {
        for (const ModelIdRange& r : row.ids) {
            // The two ends of a range stand for all of it; models that have an open-job function
            // are skipped, as opening them would start a real back-end.
            for (int model : {r.first, r.last}) {
                if (LookupOpenJob(model) != nullptr) continue;
                g_log.clear();
                out.blocks.clear();
                Job(model);
                // Cleared so that the check below shows this Open handed out a job, not an earlier
                // one.
                job = nullptr;
                EXPECT_EQ(Open(), -2) << row.openJobName << " " << model;
                ASSERT_NE(job, nullptr);
                EXPECT_TRUE(LoggedAt(
                    0, "CVodraPrn::OpenJob: Unsupported Printer Model Test(" + std::to_string(model) + ")"))
                    << row.openJobName << " " << model;
                EXPECT_TRUE(out.blocks.empty()) << model;
                EXPECT_EQ(api->CloseJob(context, job), 0);
                EXPECT_EQ(out.Tags(), (std::vector<uint32_t>{SPLTAG_CLOSE_JOB, SPLTAG_EOF})) << model;
            }
        }
    }
    // Every family has its back-end by now, so no row is left to refuse; unknown models are
    // refused by the test above.
}

TEST_F(EntryPoints, TwoJobsAtOnceKeepTheirOwnDrivers) {
    Job(kTestModel, 8, 4);
    ScopedBackend backend(kTestModel);
    ASSERT_EQ(Open(), 0);
    JobContext* first = job;
    Output secondOut;
    JobContext* second = nullptr;
    // Ticket and handle are the same as for the first job, so neither can serve to identify a job;
    // each open has to create its own driver.
    ASSERT_EQ(api->OpenJob(context, host.table(), kJob, &second, &WriteBlock, &secondOut), 0);
    ASSERT_NE(first, second);
    ASSERT_EQ(api->OpenPage(context, 1, 0, second), 0);
    EXPECT_EQ(second->driver->pageNumber, 1);
    EXPECT_EQ(first->driver->pageNumber, 0);
    // The first job ends while the second has a page open, which fails if the two share page state
    // or if closing one frees the other.
    EXPECT_EQ(api->CloseJob(context, first), 0);
    EXPECT_EQ(api->ClosePage(context, second), 0);
    EXPECT_EQ(api->CloseJob(context, second), 0);
    EXPECT_EQ(secondOut.Tags().back(), SPLTAG_EOF);
}

}  // namespace
