// The planar halftoner's worker threads: the same dots at every thread count, jobs side by side,
// and no worker left once the halftoner is released.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <cstdarg>
#include <thread>
#include <vector>

#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/screening/planar/planar_half.h"
#include "job/vodra_prn.h"
#include "two_level_tables.h"

namespace {

int ThreadsOfProcess() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

// The process's threads, given up to two seconds to fall to `expected`: a joined thread can stay
// listed for a moment while the kernel reaps it, longer on a loaded machine.
int ThreadsOnceReaped(int expected) {
    int count = ThreadsOfProcess();
    for (int i = 0; i < 200 && count != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = ThreadsOfProcess();
    }
    return count;
}

// The process's threads once a first thread has come and gone: a sanitizer's runtime starts a
// helper thread of its own at the first thread a process makes, which is none of ours.
int ThreadsBefore() {
    std::thread([] {}).join();
    return ThreadsOfProcess();
}

// Halftones `lines` lines of a ramp on `channels` channels (two levels each) over two pages and
// returns every output byte in order.
std::vector<unsigned char> RunJob(int threads, int channels, int width, int lines) {
    const auto& tables = planartest::TwoLevelTables();
    IHalfPtr half(GetLinInterface());
    half->m_ChannelCount = channels;
    half->m_ThreadCount = threads;
    const int padded = 4 * ((width + 3) / 4);
    std::vector<std::vector<unsigned char>> out(size_t(channels),
                                                std::vector<unsigned char>(size_t(padded / 4)));
    std::vector<std::vector<unsigned short>> in(size_t(channels),
                                                std::vector<unsigned short>(static_cast<size_t>(padded)));
    unsigned short codes[3] = {1, 2, 3};
    for (int i = 0; i < channels; ++i) {
        half->m_ChannelWidth[i] = width;
        half->m_BitsPerPixel[i] = 2;
        if (i % 2 == 0)
            half->SetDotLut(i,
                            {const_cast<unsigned short*>(tables[0].data()),
                             const_cast<unsigned short*>(tables[1].data())},
                            codes);
        half->m_OutputLines.push_back(out[size_t(i)].data());
    }
    EXPECT_TRUE(half->OpenJob());
    std::vector<unsigned short*> lineSet;
    for (auto& line : in) lineSet.push_back(line.data());
    std::vector<unsigned char> all;
    for (int page = 0; page < 2; ++page) {
        half->OpenPage();
        for (int y = 0; y < lines; ++y) {
            for (int i = 0; i < channels; ++i)
                for (int x = 0; x < padded; ++x)
                    in[size_t(i)][size_t(x)] = (unsigned short)((x * 257 + y * 131 + i * 4000) % 65536);
            half->Process(lineSet);
            EXPECT_EQ(half->WaitOutputBuffers(), 1);
            for (auto& o : out) all.insert(all.end(), o.begin(), o.end());
        }
        half->ClosePage();
    }
    half->CloseJob();
    return all;
}

}  // namespace

TEST(PlanarThreads, SameOutputAtEveryThreadCount) {
    for (int channels : {4, 5}) {
        const std::vector<unsigned char> inline0 = RunJob(0, channels, 301, 40);
        for (int threads : {1, 4, -1, 8}) EXPECT_EQ(RunJob(threads, channels, 301, 40), inline0) << threads;
    }
}

TEST(PlanarThreads, JobsSideBySideDoNotDisturbEachOther) {
    const std::vector<unsigned char> expected = RunJob(0, 4, 200, 30);
    std::vector<std::vector<unsigned char>> results(4);
    std::vector<std::thread> jobs;
    for (size_t j = 0; j < results.size(); ++j)
        jobs.emplace_back([&results, j] { results[j] = RunJob(int(j % 2 == 0 ? 4 : 2), 4, 200, 30); });
    for (auto& job : jobs) job.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
}

TEST(PlanarThreads, ReleaseLeavesNoWorker) {
    const int before = ThreadsBefore();
    {
        IHalfPtr half(GetLinInterface());
        half->m_ThreadCount = 4;
        std::vector<std::vector<unsigned char>> out(4, std::vector<unsigned char>(16));
        for (int i = 0; i < 4; ++i) {
            half->m_ChannelWidth[i] = 60;
            half->m_OutputLines.push_back(out[size_t(i)].data());
        }
        ASSERT_TRUE(half->OpenJob());
        EXPECT_EQ(ThreadsOfProcess(), before + 4);
        half->CloseJob();
    }
    EXPECT_EQ(ThreadsOnceReaped(before), before);
}

namespace {

void DiscardLog(unsigned, const char*, va_list) {}

// Mode 117 over two pages of a ramp: every plane byte of every line.
std::vector<unsigned char> RunMode117(int threads, int planes, int width, int lines, int percent) {
    // A logger of the job's own: jobs side by side must not share a capture.
    CLogger log(&DiscardLog);
    log.Initialise(4, "PlanarThreads", "PlanarThreads", ".");
    CVodraPrn prn(nullptr, 0, &log);
    prn.modelID = planes == 4 ? 3209 : 3212;
    prn.planeCount = planes;
    prn.imageWidth = width;
    prn.horizontalFactor = 1;
    prn.printerResX = 720;
    prn.printerResY = 720;
    prn.totalInkPercent = percent;
    prn.whiteOrder = 1;
    auto h = std::make_unique<CHalftone>(&prn);
    h->halftoneMode = 117;
    for (int t = 0; t < 4; ++t)
        for (int v = 0; v < 256; ++v) h->lutBank[t][v] = uint16_t(v * 4095 / 255);
    IHalf* half = GetLinInterface();
    half->m_ChannelCount = planes;
    half->m_ThreadCount = threads;
    for (int i = 0; i < planes; ++i) half->m_ChannelWidth[i] = width;
    h->planarHalf.reset(half);
    EXPECT_EQ(h->PlanarHalf(&prn, HALF_OPENJOB), 0);
    std::vector<unsigned char> all;
    std::vector<uint8_t> line(size_t(width) * size_t(planes));
    for (int page = 0; page < 2; ++page) {
        h->PlanarHalf(&prn, HALF_OPENPAGE);
        for (int y = 0; y < lines; ++y) {
            for (size_t i = 0; i < line.size(); ++i) line[i] = uint8_t((i * 7 + size_t(y) * 3) % 256);
            prn.lineData = line.data();
            EXPECT_EQ(h->PlanarHalf(&prn, HALF_PROCESS), 0);
            all.insert(all.end(), prn.pPlanes, prn.pPlanes + size_t(planes) * size_t(prn.planeLineBytes));
        }
        h->PlanarHalf(&prn, HALF_CLOSEPAGE);
    }
    h->PlanarHalf(&prn, HALF_CLOSEJOB);
    return all;
}

}  // namespace

TEST(PlanarThreads, Mode117SameAtEveryThreadCount) {
    for (int planes : {4, 5}) {
        const auto expected = RunMode117(0, planes, 333, 24, 300);
        for (int threads : {1, 4}) EXPECT_EQ(RunMode117(threads, planes, 333, 24, 300), expected) << threads;
    }
}

TEST(PlanarThreads, Mode117JobsWithDifferentLimitsSideBySide) {
    // Each halftoner keeps its own ink-limit factors: two limits at once give what each gives alone.
    const auto low = RunMode117(0, 4, 200, 20, 150);
    const auto high = RunMode117(0, 4, 200, 20, 400);
    ASSERT_NE(low, high);
    std::vector<unsigned char> a, b;
    std::thread first([&a] { a = RunMode117(2, 4, 200, 20, 150); });
    std::thread second([&b] { b = RunMode117(2, 4, 200, 20, 400); });
    first.join();
    second.join();
    EXPECT_EQ(a, low);
    EXPECT_EQ(b, high);
}

TEST(PlanarThreads, HalftonerCloseLeavesNoWorker) {
    const int before = ThreadsBefore();
    RunMode117(4, 4, 64, 2, 400);
    EXPECT_EQ(ThreadsOnceReaped(before), before);
}
