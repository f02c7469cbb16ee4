// The built module loaded with dlopen, as the host loads it: only the three
// exports are visible, and jobs run through the entry table alone (block
// order, progress posts of all three rules, abort, alias) — on the
// test-only build with a recording back-end, and on the real module, which
// refuses the models whose back-end is not built yet.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "support/fake_ticket_host.h"
#include "support/job_ticket.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kJob = 11;

std::vector<std::string> g_log;
void HostLog(unsigned, const char* format, va_list args) {
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    g_log.push_back(buffer);
}
bool LogEndsWith(const std::string& text) {
    for (const std::string& l : g_log)
        if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) return true;
    return false;
}

struct Block {
    uint32_t tag;
    int length;
};
int Write(void* context, int tag, const void*, int length) {
    static_cast<std::vector<Block>*>(context)->push_back({static_cast<uint32_t>(tag), length});
    return 0;
}

class LoadedModule : public ::testing::Test {
protected:
    void Load(const char* path) {
        g_log.clear();
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        init = reinterpret_cast<PFN_INITIALISELIB>(dlsym(handle, "InitialiseLib"));
        auto get = reinterpret_cast<PFN_GETINTERFACE>(dlsym(handle, "GetInterface"));
        deinit = reinterpret_cast<PFN_DEINITIALISELIB>(dlsym(handle, "DeinitialiseLib"));
        ASSERT_NE(init, nullptr);
        ASSERT_NE(get, nullptr);
        ASSERT_NE(deinit, nullptr);
        ASSERT_EQ(init(&HostLog), 0);
        api = static_cast<const OUTPUT_INTERFACE*>(get(-1));
        ASSERT_NE(api, nullptr);
        ASSERT_EQ(api->Initialize(&context, nullptr), 0);
    }
    void TearDown() override {
        if (api && context) api->Terminate(&context);
        if (deinit) deinit();
        if (handle) dlclose(handle);
    }

    void Ticket(int model, int width, int lines) {
        prntest::MinimalJobTicket t;
        t.installFolder = dir.string();
        t.klnPath = (dir / "job.kln").string();
        t.model = model;
        t.modelName = "Loaded";
        t.resolutionX = t.resolutionY = 360.0;
        t.widthPixel = width;
        t.heightPixel = lines;
        prntest::SetMinimalJob(host, kJob, t);
    }

    std::vector<uint32_t> Tags() const {
        std::vector<uint32_t> t;
        for (const Block& b : blocks) t.push_back(b.tag);
        return t;
    }
    std::vector<int> Percents() const {
        std::vector<int> p;
        for (const auto& w : host.WritesTo("Output/Progress/Percent"))
            if (w.value) p.push_back(std::get<int>(*w.value));
        return p;
    }

    prntest::TempDir scratch;  // removed with the fixture
    fs::path dir{scratch.path()};
    void* handle = nullptr;
    PFN_INITIALISELIB init = nullptr;
    PFN_DEINITIALISELIB deinit = nullptr;
    const OUTPUT_INTERFACE* api = nullptr;
    PLUGINCONTEXT* context = nullptr;
    prntest::FakeTicketHost host;
    std::vector<Block> blocks;
};

TEST_F(LoadedModule, OnlyTheThreeEntryPointsAreVisible) {
    Load(PRN_MODULE_PATH);
    for (const char* hidden :
         {"Initialize", "OpenJob", "WriteLine", "LookupOpenJob", "SetModelOpenJob", "_Z13LookupOpenJobi",
          "_Z15SetModelOpenJobiPFiP9CVodraPrnE", "_ZN9CVodraPrn7OpenJobEPFiPviPKviES0_", "GetPrnInfoXML"})
        EXPECT_EQ(dlsym(handle, hidden), nullptr) << hidden;
    EXPECT_STREQ(api->GetName(), "PrnBase based Plugin");
    const void* const* words = reinterpret_cast<const void* const*>(api);
    for (int i = 0; i < kOutputInterfaceWords; ++i) EXPECT_EQ(words[i] != nullptr, i < 11) << i;
}

TEST_F(LoadedModule, JobOnTheTestBackendGivesTheBlocksProgressAndCounters) {
    Load(PRN_TEST_MODULE_PATH);
    Ticket(9100, 10, 20);
    JobContext* job = nullptr;
    ASSERT_EQ(api->OpenJob(context, host.table(), kJob, &job, &Write, &blocks), 0);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->jobHandle, kJob);
    std::vector<uint8_t> line(10 * 4 + 32, 0x55);
    for (int page = 1; page <= 2; ++page) {
        ASSERT_EQ(api->OpenPage(context, page, 0, job), 0);
        for (int y = 0; y < 20; ++y) ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
        ASSERT_EQ(api->ClosePage(context, job), 0);
    }
    EXPECT_EQ(api->CloseJob(context, job), 0);

    std::vector<uint32_t> expected = {SPLTAG_CANCEL, SPLTAG_OPEN_JOB};
    for (int page = 0; page < 2; ++page) {
        expected.push_back(SPLTAG_PAGE_LINK);
        expected.insert(expected.end(), 20, SPLTAG_DATA);
    }
    expected.push_back(SPLTAG_CLOSE_JOB);
    expected.push_back(SPLTAG_EOF);
    EXPECT_EQ(Tags(), expected);
    for (const Block& b : blocks) {
        if (b.tag == SPLTAG_DATA) {
            EXPECT_EQ(b.length, 40);
        } else if (b.tag != SPLTAG_CANCEL) {
            EXPECT_EQ(b.length, 0);
        }
    }
    // Per page: 0 at the open, then every multiple of five (20 lines: 5 % a line).
    std::vector<int> page = {0};
    for (int p = 5; p <= 100; p += 5) page.push_back(p);
    std::vector<int> both = page;
    both.insert(both.end(), page.begin(), page.end());
    EXPECT_EQ(Percents(), both);
    EXPECT_TRUE(LogEndsWith("CVodraPrn::OpenPage: Success (Page 2)"));
    EXPECT_FALSE(host.Has(3, kJob, "Output/Progress/Message"));
}

TEST_F(LoadedModule, ProgressJumpsOfFivePointsArePosted) {
    Load(PRN_TEST_MODULE_PATH);
    Ticket(9100, 4, 14);  // each line adds 7 or 8 points
    JobContext* job = nullptr;
    ASSERT_EQ(api->OpenJob(context, host.table(), kJob, &job, &Write, &blocks), 0);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    std::vector<uint8_t> line(4 * 4 + 32, 0);
    for (int y = 0; y < 14; ++y) ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
    ASSERT_EQ(api->ClosePage(context, job), 0);
    EXPECT_EQ(api->CloseJob(context, job), 0);
    EXPECT_EQ(Percents(), (std::vector<int>{0, 7, 14, 21, 29, 36, 43, 50, 57, 64, 71, 79, 86, 93, 100}));
}

TEST_F(LoadedModule, FiveSecondsOfProcessorTimePostEveryPoint) {
    Load(PRN_TEST_MODULE_PATH);
    Ticket(9100, 4, 100);                                     // one point a line
    host.SetInt(3, kJob, "Test/ClockTicksPerLine", 5000000);  // 5 s of processor time a line
    JobContext* job = nullptr;
    ASSERT_EQ(api->OpenJob(context, host.table(), kJob, &job, &Write, &blocks), 0);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    std::vector<uint8_t> line(4 * 4 + 32, 0);
    for (int y = 0; y < 100; ++y) ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
    ASSERT_EQ(api->ClosePage(context, job), 0);
    EXPECT_EQ(api->CloseJob(context, job), 0);
    // Without the five-second rule only 0, 1 and the multiples of five would be posted.
    std::vector<int> expected = {0};
    for (int p = 1; p <= 100; ++p) expected.push_back(p);
    EXPECT_EQ(Percents(), expected);
}

TEST_F(LoadedModule, AbortThenCloseJobClosesThePage) {
    Load(PRN_TEST_MODULE_PATH);
    Ticket(9100, 10, 20);
    JobContext* job = nullptr;
    ASSERT_EQ(api->OpenJob(context, host.table(), kJob, &job, &Write, &blocks), 0);
    ASSERT_EQ(api->OpenPage(context, 1, 0, job), 0);
    std::vector<uint8_t> line(10 * 4 + 32, 1);
    ASSERT_EQ(api->WriteLine(context, job, line.data()), 0);
    EXPECT_EQ(api->Abort(context, job), 0);
    EXPECT_EQ(api->CloseJob(context, job), 0);
    EXPECT_TRUE(LogEndsWith("PrnBase::CloseJob: call ClosePage form CloseJob"));
    EXPECT_TRUE(LogEndsWith("CVodraPrn::ClosePage: error (ignored)"));  // the test back-end has no halftoner
    EXPECT_EQ(Tags(), (std::vector<uint32_t>{SPLTAG_CANCEL, SPLTAG_OPEN_JOB, SPLTAG_PAGE_LINK, SPLTAG_DATA,
                                             SPLTAG_CLOSE_JOB, SPLTAG_EOF}));
}

TEST_F(LoadedModule, AliasDispatchesAsItsBaseModel) {
    Load(PRN_TEST_MODULE_PATH);
    Ticket(1152, 10, 4);
    JobContext* job = nullptr;
    ASSERT_EQ(api->OpenJob(context, host.table(), kJob, &job, &Write, &blocks), 0);
    EXPECT_TRUE(LogEndsWith("CVodraPrn::OpenJob: Printer Model Loaded(1152)"));
    EXPECT_EQ(api->CloseJob(context, job), 0);
    EXPECT_EQ(Tags(), (std::vector<uint32_t>{SPLTAG_CANCEL, SPLTAG_OPEN_JOB, SPLTAG_CLOSE_JOB, SPLTAG_EOF}));
}

TEST_F(LoadedModule, RealModuleRefusesAModelWithoutBackend) {
    Load(PRN_MODULE_PATH);
    for (int model : {999, 9100}) {
        blocks.clear();
        g_log.clear();
        Ticket(model, 10, 4);
        JobContext* job = nullptr;
        EXPECT_EQ(api->OpenJob(context, host.table(), kJob, &job, &Write, &blocks), -2);
        ASSERT_NE(job, nullptr);
        EXPECT_TRUE(LogEndsWith("CVodraPrn::OpenJob: Unsupported Printer Model Loaded(" +
                                std::to_string(model) + ")"));
        EXPECT_EQ(host.GetString(3, kJob, "Output/Progress/Message"), "OutputPlugIn: OpenJob failed");
        EXPECT_EQ(api->CloseJob(context, job), 0);
        EXPECT_EQ(Tags(), (std::vector<uint32_t>{SPLTAG_CLOSE_JOB, SPLTAG_EOF}));
    }
    EXPECT_EQ(api->GetOutputInfo(context, host.table(), 1), 84);  // the models offered under OEM 0
}

}  // namespace
