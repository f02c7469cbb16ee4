// The planar halftoner's pool takes its threads from the budget the ink-set routines share: a
// count asked for is capped by what the other jobs leave free, by processor count the job moves
// to its share at a page start when jobs come or go, and the dots are the same whatever it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/inkset/channel_pipeline.h"
#include "halftone/screening/planar/planar_half.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "two_level_tables.h"

namespace {

using inkset::kByProcessorCount;
using inkset::ThreadLease;

constexpr int kWidth = 157;
constexpr int kLines = 6;

// One planar job driven page by page, two levels on every channel.
class PlanarJob {
public:
    PlanarJob(int channels, int threads, clLogSimpleInterface* log) : half_(GetLinInterface()) {
        const auto& tables = planartest::TwoLevelTables();
        half_->m_ChannelCount = channels;
        half_->m_ThreadCount = threads;
        half_->m_Log = log;
        out_.assign(size_t(channels), std::vector<unsigned char>(size_t((kWidth + 3) / 4)));
        in_.assign(size_t(channels), std::vector<unsigned short>(size_t(4 * ((kWidth + 3) / 4))));
        unsigned short codes[2] = {1, 2};
        for (int i = 0; i < channels; ++i) {
            half_->m_ChannelWidth[i] = kWidth;
            half_->m_BitsPerPixel[i] = 2;
            half_->SetDotLut(i,
                             {const_cast<unsigned short*>(tables[0].data()),
                              const_cast<unsigned short*>(tables[1].data())},
                             codes);
            half_->m_OutputLines.push_back(out_[size_t(i)].data());
        }
    }
    bool Open() { return half_->OpenJob(); }
    // One page; every output byte appended to the job's planes.
    void Page(int page) {
        half_->OpenPage();
        std::vector<unsigned short*> lines;
        for (auto& line : in_) lines.push_back(line.data());
        for (int y = 0; y < kLines; ++y) {
            for (size_t i = 0; i < in_.size(); ++i)
                for (size_t x = 0; x < in_[i].size(); ++x)
                    in_[i][x] = (unsigned short)((x * 613 + size_t(y + 7 * page) * 211 + i * 5000) % 65536);
            half_->Process(lines);
            EXPECT_EQ(half_->WaitOutputBuffers(), 1);
            for (auto& o : out_) planes.insert(planes.end(), o.begin(), o.end());
        }
        half_->ClosePage();
    }
    void Close() { half_->CloseJob(); }
    int PoolThreads() const { return static_cast<const CHalfImpl*>(half_.get())->PoolThreads(); }

    std::vector<unsigned char> planes;

private:
    IHalfPtr half_;
    std::vector<std::vector<unsigned char>> out_;
    std::vector<std::vector<unsigned short>> in_;
};

std::vector<unsigned char> OneThread(int channels, int pages) {
    PlanarJob job(channels, 0, nullptr);
    EXPECT_TRUE(job.Open());
    for (int p = 0; p < pages; ++p) job.Page(p);
    job.Close();
    return job.planes;
}

std::string On(int threads) {
    return "PlanarHalf: multithreaded halftoning on " + std::to_string(threads) + " threads";
}

const std::string kNoneFree = "PlanarHalf: multithreaded halftoning cannot start (error " +
                              std::to_string(inkset::kMthNoThreadsFree) + "), halftoning on one thread";

// A count asked for takes what another job leaves of the budget: as asked while enough are free,
// fewer when fewer are, none when fewer than two are. A job that got none tries again at its next
// page and gets what has come free by then.
TEST(PlanarBudget, CountsAskedForTakeWhatTheBudgetLeaves) {
    const int limit = ThreadLease::Limit();
    if (limit < 9) GTEST_SKIP() << "needs nine processors";
    struct Case {
        int asked, channels, free;  // free: threads the other job leaves of the budget
        int pool;                   // threads the pool gets; 0: the caller's thread
    };
    const Case cases[] = {
        {4, 4, INT_MAX, 4}, {8, 4, INT_MAX, 4}, {8, 5, 6, 5}, {4, 4, 3, 3},
        {4, 4, 2, 2},       {4, 4, 1, 0},       {2, 4, 0, 0}, {8, 16, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "asked " << c.asked << " channels " << c.channels << " free " << c.free);
        const std::vector<unsigned char> expected = OneThread(c.channels, 2);
        prntest::CapturingLogger log("PlanarBudget");
        auto other = std::make_unique<ThreadLease>();
        const int held = c.free >= limit ? 0 : limit - c.free;
        if (held > 0) {
            ASSERT_EQ(other->Take(held, INT_MAX, 1), held);
        }
        PlanarJob job(c.channels, c.asked, log.get());
        ASSERT_TRUE(job.Open());
        EXPECT_EQ(job.PoolThreads(), c.pool);
        EXPECT_EQ(ThreadLease::InUse(), held + c.pool);
        if (c.pool >= 2) {
            EXPECT_TRUE(log.Has(3000, On(c.pool)));
        } else {
            EXPECT_TRUE(log.Has(1000, kNoneFree));
        }
        job.Page(0);
        // The other job ends: one that got fewer than it asked keeps them, one that got none
        // starts its pool at its next page.
        other.reset();
        log.clear();
        job.Page(1);
        const int second = c.pool > 0 ? c.pool : std::min(c.asked, c.channels);
        EXPECT_EQ(job.PoolThreads(), second);
        EXPECT_EQ(log.Has(3000, On(second)), c.pool == 0);
        job.Close();
        EXPECT_EQ(ThreadLease::InUse(), 0);
        EXPECT_TRUE(job.planes == expected);
    }
}

// By processor count the job takes its share of half the processors among the budget's jobs,
// and at a page start moves to a new share when jobs arrived or left since: a second job leaves
// the share as it was and the pool is not started again; three more bring it down; once they
// leave it grows back.
TEST(PlanarBudget, ByProcessorCountMovesToItsShareBetweenPages) {
    const int limit = ThreadLease::Limit();
    constexpr int kChannels = 16;
    const int most = std::min(limit / 2, kChannels);
    // The share of four jobs must be below half the processors for the move to show.
    if (limit < 8) GTEST_SKIP() << "needs eight processors";
    struct Case {
        int arriving;  // jobs that join the budget between the first and second page
    };
    for (const Case c : {Case{1}, Case{3}}) {
        SCOPED_TRACE(testing::Message() << c.arriving << " jobs arriving");
        const std::vector<unsigned char> expected = OneThread(kChannels, 3);
        prntest::CapturingLogger log("PlanarBudget");
        PlanarJob job(kChannels, kByProcessorCount, log.get());
        ASSERT_TRUE(job.Open());
        EXPECT_EQ(job.PoolThreads(), most);
        EXPECT_TRUE(log.Has(3000, On(most)));
        job.Page(0);

        // The others each take their share of what is free: the first the rest of the
        // processors, the later ones nothing; all of them count among the jobs.
        std::vector<std::unique_ptr<ThreadLease>> others;
        for (int j = 0; j < c.arriving; ++j) {
            others.push_back(std::make_unique<ThreadLease>());
            others.back()->Take(kByProcessorCount, INT_MAX, 2);
        }
        const int jobs = c.arriving + 1;
        const int share = std::min({(limit + jobs - 1) / jobs, most});
        log.clear();
        job.Page(1);
        EXPECT_EQ(job.PoolThreads(), share);
        EXPECT_EQ(log.Has(3000, On(share)), share != most) << "the pool restarts only for a new share";
        if (c.arriving == 3) {
            EXPECT_LT(share, most) << "the share did not move: the test shows nothing";
        }

        others.clear();
        log.clear();
        job.Page(2);
        EXPECT_EQ(job.PoolThreads(), most);
        EXPECT_EQ(log.Has(3000, On(most)), share != most);
        job.Close();
        EXPECT_EQ(ThreadLease::InUse(), 0);
        EXPECT_EQ(ThreadLease::Jobs(), 0);
        EXPECT_TRUE(job.planes == expected);
    }
}

// Mode 117 as the SureColor back-end runs it: the job's log says why its lines run on the
// caller's thread when the other jobs hold the budget, and the planes are those of one thread.
TEST(PlanarBudget, Mode117SaysWhenItHalftonesOnTheCallersThread) {
    const int limit = ThreadLease::Limit();
    if (limit < 2) GTEST_SKIP() << "needs two processors";
    auto run = [](int threads, int free, prntest::CapturingLogger& log) {
        ThreadLease other;
        if (free < ThreadLease::Limit()) other.Take(ThreadLease::Limit() - free, INT_MAX, 1);
        CVodraPrn prn(nullptr, 0, log.get());
        prn.modelID = 3209;
        prn.planeCount = 4;
        prn.imageWidth = kWidth;
        prn.horizontalFactor = 1;
        prn.printerResX = 720;
        prn.printerResY = 720;
        prn.totalInkPercent = 300;
        auto h = std::make_unique<CHalftone>(&prn);
        h->halftoneMode = 117;
        for (int t = 0; t < 4; ++t)
            for (int v = 0; v < 256; ++v) h->lutBank[t][v] = uint16_t(v * 4095 / 255);
        IHalf* half = GetLinInterface();
        half->m_ChannelCount = 4;
        half->m_ThreadCount = threads;
        for (int i = 0; i < 4; ++i) half->m_ChannelWidth[i] = kWidth;
        h->planarHalf.reset(half);
        EXPECT_EQ(h->PlanarHalf(&prn, HALF_OPENJOB), 0);
        std::vector<unsigned char> all;
        std::vector<uint8_t> line(size_t(kWidth) * 4);
        h->PlanarHalf(&prn, HALF_OPENPAGE);
        for (int y = 0; y < kLines; ++y) {
            for (size_t i = 0; i < line.size(); ++i) line[i] = uint8_t((i * 7 + size_t(y) * 3) % 256);
            prn.lineData = line.data();
            EXPECT_EQ(h->PlanarHalf(&prn, HALF_PROCESS), 0);
            all.insert(all.end(), prn.pPlanes, prn.pPlanes + 4 * size_t(prn.planeLineBytes));
        }
        h->PlanarHalf(&prn, HALF_CLOSEPAGE);
        h->PlanarHalf(&prn, HALF_CLOSEJOB);
        return all;
    };
    prntest::CapturingLogger log("PlanarBudget");
    const std::vector<unsigned char> one = run(0, limit, log);
    log.clear();
    EXPECT_TRUE(run(4, 1, log) == one);
    EXPECT_TRUE(log.Has(1000, kNoneFree));
    EXPECT_EQ(ThreadLease::InUse(), 0);
}

}  // namespace
