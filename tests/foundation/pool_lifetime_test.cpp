// A pool gives up waiting for its workers after about ten seconds. A worker
// still inside a request at that moment must find the pool's state alive
// when it comes back (AddressSanitizer checks the accesses).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/sync.h"
#include "foundation/thread_pool.h"

namespace {

struct Slow {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
};

TEST(ThreadPoolLifetime, WorkerOutlastingTheDestructorIsSafe) {
    Slow slow;
    auto pool = clTHREADPOOL_QUEUE::New(2, nullptr, nullptr);
    pool->Put(&slow, [](void* data) {
        auto* s = static_cast<Slow*>(data);
        s->started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(11500));
        s->finished = true;
    });
    while (!slow.started) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    pool.reset();  // waits about ten seconds, then returns with the request still running
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(slow.finished.load());
    EXPECT_GT(waited, 9.0);
    // The worker leaves after its request, touching the pool's lock and
    // counters; give it the time to do so.
    while (!slow.finished) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace
