// Jobs that open at once share the process-wide bundle cache; jobs that share a cached plug-in
// run side by side, each through its own loader and plug-in job handle. Run under
// ThreadSanitizer by scripts/test.sh.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "backend/contone/contone_loader.h"
#include "contone_stub/contone_report.h"
#include "support/contone_plugins.h"

namespace {

using contone_stub::ParseReports;
using contone_stub::Report;
using contone_stub::ReportsOf;
using prntest::ContonePluginFolder;
using prntest::SpoolCapture;

std::atomic<int> g_opens{0};

void* CountingOpen(const char* path) {
    ++g_opens;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

// Holds every thread until all have arrived, so that they race for the cache.
class StartLine {
public:
    explicit StartLine(int threads) : m_waiting(threads) {}
    void Arrive() {
        m_waiting.fetch_sub(1);
        while (m_waiting.load() > 0) std::this_thread::yield();
    }

private:
    std::atomic<int> m_waiting;
};

class LoaderThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_opens = 0;
        SetContoneBundleOpener(&CountingOpen);
    }
    void TearDown() override { SetContoneBundleOpener(nullptr); }
};

TEST_F(LoaderThreadsTest, JobsOpeningAtOnceLoadAPathOnce) {
    ContonePluginFolder plugins;
    plugins.Install(167, PRN_CONTONE_STUB);
    plugins.Install(189, PRN_CONTONE_STUB);
    const std::string paths[2] = {plugins / "E_KHM356.plugin", plugins / "E_DHM356_RGB.plugin"};
    constexpr int kThreads = 8;
    StartLine start(kThreads);
    std::atomic<int> bound{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.Arrive();
            for (int round = 0; round < 20; ++round) {
                CWrenDLL loader(paths[(t + round) % 2].c_str(), false);
                if (loader.IsBound()) ++bound;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(bound, kThreads * 20);
    EXPECT_EQ(g_opens, 2);
}

// One job: its own loader on the shared path, pages of bands whose bytes only it knows.
struct JobRun {
    int id = 0;
    SpoolCapture capture;
    std::vector<std::string> crcs;  // of every band sent, in order
    int32_t initResult = -100, destroyResult = -100;

    void Run(const CEpsonLib& files, int pages, int bandsPerPage) {
        CWrenDLL loader(files.MainPath().c_str(), files.UseBandOut2());
        if (!loader.IsBound()) return;
        tagOPTION option{};
        files.InitWrenOpt(option, &capture);
        option.spool = &SpoolCapture::Spool;
        tagPRTSTRUCT3_11 prt{};
        prt.paperSizeId = id;  // read back to tell the jobs apart
        void* handle = nullptr;
        initResult = loader.InitJob(&handle, &prt, &option);
        if (initResult != 0) return;
        const int stride = 32, lines = 8;
        std::vector<unsigned char> band(stride * lines);
        for (int page = 0; page < pages; ++page) {
            tagHTSTRUCT3 record{};
            record.version = 3;
            record.halftoneVersion = id;
            loader.InitPage(handle, &record);
            for (int b = 0; b < bandsPerPage; ++b) {
                for (size_t i = 0; i < band.size(); ++i)
                    band[i] = static_cast<unsigned char>(id * 31 + page * 7 + b * 3 + i);
                tagRECT bandRect{0, 0, 8, lines};
                tagRECT pageRect{0, b * lines, 8, (b + 1) * lines};
                tagBANDBMP bmp{stride, band.data()};
                tagOSDEP3 scratch{};
                loader.BandOut(handle, &bandRect, &bmp, nullptr, &pageRect, &scratch);
                crcs.push_back(contone_stub::Hex8(contone_stub::Crc32(band.data(), band.size())));
            }
            tagTPINFOSTRUCT info{1, 0, 0};
            loader.TerminatePageEx(handle, &info);
        }
        destroyResult = loader.DestroyJob(handle);
    }
};

TEST_F(LoaderThreadsTest, JobsSharingACachedPlugInDoNotSeeEachOther) {
    ContonePluginFolder plugins;
    plugins.Install(164, PRN_CONTONE_STUB);
    std::string message;
    bool missing = true;
    const CEpsonLib files(plugins.folder(), 164, 59, message, missing);
    ASSERT_FALSE(missing) << message;
    {
        CWrenDLL warm(files.MainPath().c_str(), false);
        ASSERT_TRUE(warm.IsBound());
    }

    constexpr int kJobs = 4, kPages = 3, kBands = 12;
    std::vector<JobRun> jobs(kJobs);
    StartLine start(kJobs);
    std::vector<std::thread> threads;
    for (int j = 0; j < kJobs; ++j) {
        jobs[j].id = j + 1;
        threads.emplace_back([&, j] {
            start.Arrive();
            jobs[j].Run(files, kPages, kBands);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(g_opens, 1);

    for (const JobRun& job : jobs) {
        SCOPED_TRACE("job " + std::to_string(job.id));
        ASSERT_EQ(job.initResult, 0);
        EXPECT_EQ(job.destroyResult, 0);
        const std::vector<Report> reports = ParseReports(job.capture.bytes);
        ASSERT_EQ(reports.size(), 1u + kPages * (kBands + 2) + 1u);
        ASSERT_EQ(reports.front().kind, "InitJob");
        EXPECT_EQ(reports.front().Int("prt.paperSizeId"), job.id);
        EXPECT_EQ(reports.front().Int("opt.optionValue"), 1);
        const std::string handle = reports.front().Get("handle");
        for (const Report& r : reports) EXPECT_EQ(r.Get("handle"), handle) << r.kind;
        for (const Report& r : ReportsOf(reports, "InitPage"))
            EXPECT_EQ(r.Int("page.halftoneVersion"), job.id);
        const std::vector<Report> bands = ReportsOf(reports, "BandOut");
        ASSERT_EQ(bands.size(), job.crcs.size());
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].Int("band"), static_cast<long long>(i));
            EXPECT_EQ(bands[i].Get("crc"), job.crcs[i]);
        }
        EXPECT_EQ(reports.back().kind, "DestroyJob");
        EXPECT_EQ(reports.back().Int("pages"), kPages);
        EXPECT_EQ(reports.back().Int("bands"), kPages * kBands);
    }
}

}  // namespace
