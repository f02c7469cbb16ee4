#include "foundation/thread_pool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/sync.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Requests that meet: each arrives, then waits until `expected` have arrived
// or the time is up. The most that were inside at once tells how many
// workers run.
struct Meeting {
    std::mutex mutex;
    std::condition_variable cv;
    int expected = 0;
    int arrived = 0;
    int inside = 0;
    int most = 0;
    int done = 0;
    std::chrono::milliseconds patience{0};

    static void Run(void* data) {
        auto* m = static_cast<Meeting*>(data);
        std::unique_lock<std::mutex> lock(m->mutex);
        ++m->arrived;
        ++m->inside;
        m->most = std::max(m->most, m->inside);
        m->cv.notify_all();
        m->cv.wait_for(lock, m->patience, [m] { return m->arrived >= m->expected; });
        --m->inside;
        ++m->done;
        m->cv.notify_all();
    }
    void WaitDone(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(30), [&] { return done >= n; });
    }
};

TEST(ThreadPool, WorkerCount) {
    struct Case {
        int requested;
        int workers;
    };
    const Case cases[] = {{8, 8}, {2, 2}, {1, 1}, {150, 1}, {101, 1}, {0, 1}, {-3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        auto pool = clTHREADPOOL_QUEUE::New(c.requested, nullptr, nullptr);
        // As many requests as workers all get inside at once...
        Meeting all;
        all.expected = c.workers;
        all.patience = std::chrono::seconds(20);
        for (int i = 0; i < c.workers; ++i) ASSERT_EQ(pool->Put(&all, &Meeting::Run), 1);
        all.WaitDone(c.workers);
        EXPECT_EQ(all.most, c.workers);
        // ... and one more than that cannot join them.
        Meeting more;
        more.expected = c.workers + 1;
        more.patience = std::chrono::milliseconds(150);
        for (int i = 0; i < c.workers + 1; ++i) ASSERT_EQ(pool->Put(&more, &Meeting::Run), 1);
        more.WaitDone(c.workers + 1);
        EXPECT_LE(more.most, c.workers);
        pool->Shutdown();
    }
}

std::atomic<int> g_ran{0};
void Count(void*) {
    ++g_ran;
}

// Every request runs once, on one of the pool's own workers: how many of them a busy machine lets
// take part is not the pool's to say (with one processor free, one worker may run them all).
TEST(ThreadPool, ManyRequestsOnSeveralThreadsNoneLost) {
    struct Shared {
        std::mutex mutex;
        std::set<std::thread::id> threads;
    } shared;
    struct Item {
        Shared* shared;
        std::atomic<int> runs{0};
    };
    std::vector<Item> items(20000);
    for (Item& item : items) item.shared = &shared;
    auto pool = clTHREADPOOL_QUEUE::New(6, nullptr, nullptr);
    for (Item& item : items)
        ASSERT_EQ(pool->Put(&item,
                            [](void* data) {
                                auto* it = static_cast<Item*>(data);
                                ++it->runs;
                                std::lock_guard<std::mutex> lock(it->shared->mutex);
                                it->shared->threads.insert(std::this_thread::get_id());
                            }),
                  1);
    pool->Shutdown();  // queued requests still run, then the workers leave
    int once = 0;
    for (const Item& item : items) once += item.runs.load() == 1 ? 1 : 0;
    EXPECT_EQ(once, 20000);
    std::lock_guard<std::mutex> lock(shared.mutex);
    EXPECT_GE(shared.threads.size(), 1u);
    EXPECT_LE(shared.threads.size(), 6u);
    EXPECT_EQ(shared.threads.count(std::this_thread::get_id()), 0u);
}

TEST(ThreadPool, SuspendedRequestsStartTogether) {
    Meeting m;
    m.expected = 5;
    m.patience = std::chrono::seconds(20);
    auto pool = clTHREADPOOL_QUEUE::New(5, nullptr, nullptr);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(pool->PutSuspended(&m, &Meeting::Run), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        EXPECT_EQ(m.inside + m.done, 0);  // nothing runs before the release
    }
    const auto start = Clock::now();
    pool->ContinueSuspended();
    m.WaitDone(5);
    EXPECT_EQ(m.done, 5);
    EXPECT_EQ(m.most, 5);  // all five ran at once on the five workers
    EXPECT_LT(SecondsSince(start), 10.0);
    pool->ContinueSuspended();  // nothing left to release
    pool->Shutdown();
}

TEST(ThreadPool, ClosedPoolAndMissingFunction) {
    g_ran = 0;
    {
        auto pool = clTHREADPOOL_QUEUE::New(2, nullptr, nullptr);
        EXPECT_EQ(pool->Put(nullptr, nullptr), 0);  // no function, no default
        pool->Shutdown();
        EXPECT_EQ(pool->Put(nullptr, &Count), 0);
        EXPECT_EQ(pool->PutSuspended(nullptr, &Count), 0);
    }
    EXPECT_EQ(g_ran.load(), 0);
    {
        auto pool = clTHREADPOOL_QUEUE::New(2, nullptr, &Count);
        EXPECT_EQ(pool->Put(nullptr, nullptr), 1);  // the default function runs
        pool->Shutdown();
    }
    EXPECT_EQ(g_ran.load(), 1);
}

TEST(ThreadPool, ThrowingRequestDoesNotStopItsWorker) {
    g_ran = 0;
    auto pool = clTHREADPOOL_QUEUE::New(1, nullptr, nullptr);
    pool->Put(nullptr, [](void*) { throw std::runtime_error("request failed"); });
    pool->Put(nullptr, [](void*) { throw 5; });
    pool->Put(nullptr, &Count);
    pool->Shutdown();
    EXPECT_EQ(g_ran.load(), 1);
}

std::mutex g_discardMutex;
std::vector<void*> g_discarded;
void Discard(void* data) {
    std::lock_guard<std::mutex> lock(g_discardMutex);
    g_discarded.push_back(data);
}

TEST(ThreadPool, DestructionDiscardsQueuedRequestsInOrder) {
    g_discarded.clear();
    g_ran = 0;
    auto gate = WinStyleEvent::New_ManualReset(false);
    std::atomic<bool> started{false};
    struct Blocker {
        WinStyleEvent* gate;
        std::atomic<bool>* started;
    } blocker{gate.get(), &started};
    auto pool = clTHREADPOOL_QUEUE::New(1, &Discard, nullptr);
    pool->Put(&blocker, [](void* data) {
        auto* b = static_cast<Blocker*>(data);
        *b->started = true;
        b->gate->Wait();
    });
    while (!started) std::this_thread::yield();
    int a = 1, b = 2, c = 3;
    pool->Put(&a, &Count);
    pool->PutSuspended(&b, &Count);
    pool->Put(&c, &Count);
    // Open the gate once the destructor has discarded the queue.
    std::thread opener([&] {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(g_discardMutex);
                if (g_discarded.size() == 3) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        gate->Set();
    });
    pool.reset();
    opener.join();
    EXPECT_EQ(g_discarded, (std::vector<void*>{&a, &b, &c}));
    EXPECT_EQ(g_ran.load(), 0);
}

TEST(ThreadPool, ShutdownThenDestructionDiscardsTheEndRequest) {
    g_discarded.clear();
    auto pool = clTHREADPOOL_QUEUE::New(3, &Discard, nullptr);
    pool->Shutdown();
    pool.reset();
    // The end request stays at the front for every worker; it is discarded
    // with null data.
    EXPECT_EQ(g_discarded, (std::vector<void*>{nullptr}));
}

double CpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(ThreadPool, IdleWorkersDoNotSpin) {
    auto pool = clTHREADPOOL_QUEUE::New(8, nullptr, nullptr);
    const double before = CpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double used = CpuSeconds() - before;
    // Eight polling workers would burn several processor-seconds here.
    EXPECT_LT(used, 0.2);
    g_ran = 0;
    pool->Put(nullptr, &Count);
    pool->Shutdown();
    EXPECT_EQ(g_ran.load(), 1);
}

std::atomic<int> g_creates{0};
int FailEverySecondCreate(const char* call) {
    if (std::string(call) != "pthread_create") return 0;
    return g_creates.fetch_add(1) % 2 == 1 ? EAGAIN : 0;
}

TEST(ThreadPool, ThreadsThatCouldNotStartAreNotAwaited) {
    g_creates = 0;
    SysLib::SetSyncFault(&FailEverySecondCreate);
    const auto start = Clock::now();
    auto pool = clTHREADPOOL_QUEUE::New(4, nullptr, nullptr);
    const double took = SecondsSince(start);
    SysLib::SetSyncFault(nullptr);
    EXPECT_LT(took, 5.0);  // not the full ten-second start-up wait
    // Two of the four threads exist: two requests meet, a third cannot join.
    Meeting two;
    two.expected = 2;
    two.patience = std::chrono::seconds(20);
    for (int i = 0; i < 2; ++i) pool->Put(&two, &Meeting::Run);
    two.WaitDone(2);
    EXPECT_EQ(two.most, 2);
    Meeting three;
    three.expected = 3;
    three.patience = std::chrono::milliseconds(150);
    for (int i = 0; i < 3; ++i) pool->Put(&three, &Meeting::Run);
    three.WaitDone(3);
    EXPECT_LE(three.most, 2);
    pool->Shutdown();
}

TEST(ThreadPool, CpuCount) {
    const int n = clTHREADPOOL_QUEUE::GetEffectiveCpuCount();
    EXPECT_GE(n, 1);
    EXPECT_EQ(n, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

}  // namespace
