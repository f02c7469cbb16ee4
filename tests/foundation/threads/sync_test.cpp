#include "foundation/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/std_str.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Fault injection: the named call fails with the given error for the next
// `count` times.
std::atomic<const char*> g_failCall{nullptr};
std::atomic<int> g_failCount{0};
std::atomic<int> g_failError{0};
int FailNamed(const char* call) {
    const char* target = g_failCall.load();
    if (target == nullptr || std::strcmp(call, target) != 0) return 0;
    if (g_failCount.fetch_sub(1) <= 0) return 0;
    return g_failError.load();
}

class FaultScope {
public:
    FaultScope(const char* call, int error, int count = 1) {
        g_failCall = call;
        g_failError = error;
        g_failCount = count;
        SysLib::SetSyncFault(&FailNamed);
    }
    ~FaultScope() {
        SysLib::SetSyncFault(nullptr);
        g_failCall = nullptr;
    }
};

TEST(Mutex, NestedLocksTakeThePosixMutexOnce) {
    SysLib::MUTEX_INSTANCE m;
    {
        SysLib::MUTEX_LOCK outer(m);
        {
            SysLib::MUTEX_LOCK inner(m);
            SysLib::MUTEX_LOCK innermost(m);
            EXPECT_EQ(m.depth, 3);
            EXPECT_EQ(m.owner.load(), pthread_self());
        }
        EXPECT_EQ(m.depth, 1);
        bool otherGotIt = true;
        std::thread([&] {
            otherGotIt = pthread_mutex_trylock(&m.mutex) == 0;
            if (otherGotIt) pthread_mutex_unlock(&m.mutex);
        }).join();
        EXPECT_FALSE(otherGotIt);  // still held after the inner locks ended
    }
    EXPECT_EQ(m.depth, 0);
    EXPECT_EQ(m.owner.load(), pthread_t{0});
    bool otherGotIt = false;
    std::thread([&] {
        otherGotIt = pthread_mutex_trylock(&m.mutex) == 0;
        if (otherGotIt) pthread_mutex_unlock(&m.mutex);
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(Mutex, ExcludesOtherThreads) {
    SysLib::MUTEX_INSTANCE m;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                SysLib::MUTEX_LOCK lock(m);
                SysLib::MUTEX_LOCK again(m);  // recursion on the owner
                ++counter;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 6 * 2000);
}

TEST(Mutex, FailuresThrowTheirTexts) {
    {
        FaultScope fault("pthread_mutex_init", EAGAIN);
        try {
            SysLib::MUTEX_INSTANCE m;
            FAIL() << "no exception";
        } catch (const char* text) {
            EXPECT_STREQ(text, "MUTEX_INSTANCE: pthread_mutex_init fail");
        }
    }
    SysLib::MUTEX_INSTANCE m;
    FaultScope fault("pthread_mutex_lock", EINVAL);
    try {
        SysLib::MUTEX_LOCK lock(m);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "MUTEX_LOCK: pthread_mutex_lock fail");
    }
    EXPECT_EQ(m.depth, 0);
    SysLib::MUTEX_LOCK works(m);  // the mutex is still usable
    EXPECT_EQ(m.depth, 1);
}

TEST(Event, SetReleasesEveryWaiterAndStaysSet) {
    auto event = WinStyleEvent::New_ManualReset(false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            event->Wait();
            ++released;
        });
    waiters.emplace_back([&] {
        if (event->Wait(30000)) ++released;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(released.load(), 0);
    event->Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(released.load(), 4);
    EXPECT_TRUE(event->Wait(0));  // manual reset: still set
    event->Wait();
    event->Reset();
    EXPECT_FALSE(event->Wait(0));
    EXPECT_TRUE(WinStyleEvent::New_ManualReset(true)->Wait(0));
}

TEST(Event, TimeOutsAreWholeSeconds) {
    auto event = WinStyleEvent::New_ManualReset(false);
    struct Case {
        unsigned ms;
        double atMost;  // seconds
        double atLeast;
    };
    // The deadline is the current calendar second plus the rounded seconds,
    // so a wait ends up to one second early.
    const Case cases[] = {{0, 1.5, 0.0}, {1499, 1.5, 0.0}, {1500, 2.5, 0.9}};
    std::vector<std::thread> threads;
    std::vector<double> elapsed(std::size(cases));
    std::vector<int> results(std::size(cases), -1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        threads.emplace_back([&, i] {
            const auto start = Clock::now();
            results[i] = event->Wait(cases[i].ms) ? 1 : 0;
            elapsed[i] = SecondsSince(start);
        });
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].ms);
        EXPECT_EQ(results[i], 0);
        EXPECT_LE(elapsed[i], cases[i].atMost);
        EXPECT_GE(elapsed[i], cases[i].atLeast);
    }
}

void ExpectEventError(WinStyleEvent& event, void (*call)(WinStyleEvent&), const std::string& step,
                      int error) {
    try {
        call(event);
        FAIL() << "no exception for " << step;
    } catch (const StrErrorException& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("WinStyleEvent_ManualReset::" + step + " 0x", 0), 0u) << text;
        const std::string tail = ": " + StringOfErrno(error);
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    }
}

TEST(Event, FailedCallMakesTheEventUnusable) {
    struct Case {
        const char* name;
        const char* failingCall;
        void (*call)(WinStyleEvent&);
        const char* step;
    };
    const Case cases[] = {
        {"Set lock", "pthread_mutex_lock", [](WinStyleEvent& e) { e.Set(); }, "SetState::pthread_mutex_lock"},
        {"Set broadcast", "pthread_cond_broadcast", [](WinStyleEvent& e) { e.Set(); },
         "SetState::pthread_cond_broadcast"},
        {"Reset lock", "pthread_mutex_lock", [](WinStyleEvent& e) { e.Reset(); },
         "SetState::pthread_mutex_lock"},
        {"Wait lock", "pthread_mutex_lock", [](WinStyleEvent& e) { e.Wait(); }, "Wait::pthread_mutex_lock"},
        {"Wait condition", "pthread_cond_wait", [](WinStyleEvent& e) { e.Wait(); },
         "Wait::pthread_cond_wait"},
        {"timed wait", "pthread_cond_timedwait", [](WinStyleEvent& e) { e.Wait(1000); },
         "Wait::pthread_cond_timedwait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = WinStyleEvent::New_ManualReset(false);
        {
            FaultScope fault(c.failingCall, EINVAL);
            ExpectEventError(*event, c.call, c.step, EINVAL);
        }
        // From now on every call throws with the bad-address error.
        ExpectEventError(
            *event, [](WinStyleEvent& e) { e.Reset(); }, "SetState", EFAULT);
        ExpectEventError(
            *event, [](WinStyleEvent& e) { e.Set(); }, "SetState", EFAULT);
        ExpectEventError(
            *event, [](WinStyleEvent& e) { e.Wait(); }, "Wait", EFAULT);
        ExpectEventError(
            *event, [](WinStyleEvent& e) { e.Wait(5); }, "Wait", EFAULT);
    }
}

TEST(Event, ConstructionFailures) {
    for (const char* call : {"pthread_cond_init", "pthread_mutex_init"}) {
        SCOPED_TRACE(call);
        FaultScope fault(call, ENOMEM);
        try {
            WinStyleEvent::New_ManualReset(false);
            FAIL() << "no exception";
        } catch (const StrErrorException& e) {
            EXPECT_NE(std::string(e.what()).find("Constructor::" + std::string(call)), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(StringOfErrno(ENOMEM)), std::string::npos);
        }
    }
}

TEST(Semaphore, PollDoesNotWait) {
    Semaphore s;
    const auto start = Clock::now();
    EXPECT_FALSE(s.wait(false, 1, true));
    EXPECT_FALSE(s.wait(false, 5, false));
    EXPECT_LT(SecondsSince(start), 0.5);
    s.signal();
    EXPECT_TRUE(s.wait(false, 1, true));
    EXPECT_FALSE(s.wait(false, 1, true));
}

TEST(Semaphore, OnceWaitsOneRound) {
    Semaphore s;
    EXPECT_FALSE(s.wait(true, 1, true));  // nothing comes within the second
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        s.signal();
    });
    EXPECT_TRUE(s.wait(true, 5, true));
    signaller.join();
}

TEST(Semaphore, SignalOfSeveralUnitsLetsAllWaitersThrough) {
    Semaphore s;
    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            if (s.wait(true, 1, false)) ++through;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = Clock::now();
    s.signal(3);
    for (auto& t : waiters) t.join();
    EXPECT_EQ(through.load(), 3);
    EXPECT_LE(SecondsSince(start), 2.0);  // at the latest one round after the signal
    EXPECT_FALSE(s.wait(false, 1, true));
}

TEST(Semaphore, NegativeCountHoldsWaitersBack) {
    Semaphore s;
    s.signal(-2);
    s.signal(1);
    EXPECT_FALSE(s.wait(false, 1, true));
    s.signal(2);
    EXPECT_TRUE(s.wait(false, 1, true));
    EXPECT_FALSE(s.wait(false, 1, true));
}

}  // namespace
