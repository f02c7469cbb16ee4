// The ring of line slots that runs an ink-set routine's lines behind the job driver: every line
// comes out in order and whole, each plane's lines are halftoned in order and one at a time, a
// line is converted before any of its planes, the ring never holds more lines than it has slots,
// a stage that fails is reported at the line it failed on, and dropping or stopping never hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/thread_pool.h"
#include "halftone/inkset/channel_pipeline.h"

namespace {

using inkset::ChannelRing;

constexpr int kPlanes = 5;

// What the test's stages do: a slot's conversion records the line it holds; plane p of it
// records a chain value that depends on plane p's previous line, the way a plane's error rows
// carry from line to line.
struct Slot {
    int line = -1;
    std::atomic<int> converted{-1};  // the line whose conversion ran into this slot
    uint64_t out[kPlanes] = {};
};

struct Context {
    std::vector<Slot> slots;
    uint64_t chain[kPlanes] = {};  // each plane's carried value; one writer at a time
    int lastLine[kPlanes];
    std::atomic<bool> inPlane[kPlanes];
    std::atomic<int> faults{0};  // order broken: a plane out of turn, or before its conversion
    std::atomic<int> planeTasks{0};
    int failConvertAt = -1, failPlaneAt = -1, failPlane = -1;
    int sleepMicros = 0;

    explicit Context(int slots) : slots(static_cast<size_t>(slots)) {
        for (int p = 0; p < kPlanes; ++p) {
            lastLine[p] = -1;
            inPlane[p] = false;
        }
    }
};

uint64_t Next(uint64_t chain, int line, int plane) {
    return chain * 6364136223846793005ull + static_cast<uint64_t>(line) * 97 + static_cast<uint64_t>(plane) +
           1;
}

// The values one thread gives: line after line, plane after plane.
std::vector<std::vector<uint64_t>> Expected(int lines) {
    std::vector<std::vector<uint64_t>> out;
    uint64_t chain[kPlanes] = {};
    for (int l = 0; l < lines; ++l) {
        std::vector<uint64_t> line(kPlanes);
        for (int p = 0; p < kPlanes; ++p) line[static_cast<size_t>(p)] = chain[p] = Next(chain[p], l, p);
        out.push_back(line);
    }
    return out;
}

void Convert(void* context, int slot) {
    Context& c = *static_cast<Context*>(context);
    Slot& s = c.slots[static_cast<size_t>(slot)];
    if (s.line == c.failConvertAt) throw std::runtime_error("conversion");
    s.converted = s.line;
}

void Plane(void* context, int slot, int p) {
    Context& c = *static_cast<Context*>(context);
    Slot& s = c.slots[static_cast<size_t>(slot)];
    if (c.inPlane[p].exchange(true)) ++c.faults;
    if (s.converted != s.line || c.lastLine[p] != s.line - 1) ++c.faults;
    if (c.sleepMicros > 0) std::this_thread::sleep_for(std::chrono::microseconds(c.sleepMicros));
    c.lastLine[p] = s.line;
    c.chain[p] = Next(c.chain[p], s.line, p);
    s.out[p] = c.chain[p];
    ++c.planeTasks;
    c.inPlane[p] = false;
    if (s.line == c.failPlaneAt && p == c.failPlane) throw std::runtime_error("plane");
}

int Submit(ChannelRing& ring, Context& c, int line) {
    const int slot = ring.NextSlot();
    if (slot < 0) return inkset::kMthRingFull;
    c.slots[static_cast<size_t>(slot)].line = line;
    return ring.Submit();
}

bool EnoughThreads() {
    return inkset::ThreadLease::Limit() >= 2;
}

// Lines fed and taken as a routine does: each call hands one in and, once `lag` are held, takes
// the oldest out.
TEST(ChannelRing, LinesComeOutInOrderWithEveryPlaneInTurn) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    const int lines = 300;
    const std::vector<std::vector<uint64_t>> expected = Expected(lines);
    struct Case {
        int threads, slots;
    };
    for (const Case k :
         {Case{2, 1}, Case{2, 2}, Case{3, 5}, Case{8, 17}, Case{inkset::kByProcessorCount, 4}}) {
        SCOPED_TRACE(testing::Message() << k.threads << " threads, " << k.slots << " slots");
        Context c(k.slots);
        ChannelRing ring;
        ASSERT_EQ(ring.Start(k.threads, kPlanes, k.slots, 8, &c, &Convert, &Plane), 0);
        const int lag = k.slots - 1;
        std::vector<std::vector<uint64_t>> out;
        auto take = [&] {
            int slot = -1;
            ASSERT_EQ(ring.WaitOldest(&slot), 0);
            const Slot& s = c.slots[static_cast<size_t>(slot)];
            EXPECT_EQ(s.line, static_cast<int>(out.size()));
            out.emplace_back(s.out, s.out + kPlanes);
            ring.ReleaseOldest();
        };
        for (int l = 0; l < lines; ++l) {
            ASSERT_EQ(Submit(ring, c, l), 0) << "line " << l;
            ASSERT_LE(ring.Held(), k.slots);
            if (ring.Held() > lag) take();
        }
        while (ring.Held() > 0) take();
        EXPECT_EQ(c.faults, 0);
        EXPECT_TRUE(out == expected);
        ring.Stop();
    }
    EXPECT_EQ(inkset::ThreadLease::InUse(), 0);
}

// The slot for the next line is named only while one is free, as the stage threads' ring does: a
// full ring names none (the oldest line's slot holds a line not yet taken), nor does one not running.
TEST(ChannelRing, HoldsNoMoreLinesThanItHasSlots) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    Context c(3);
    ChannelRing ring;
    EXPECT_EQ(ring.NextSlot(), -1);
    ASSERT_EQ(ring.Start(2, kPlanes, 3, 8, &c, &Convert, &Plane), 0);
    std::vector<int> slots;
    for (int l = 0; l < 3; ++l) {
        slots.push_back(ring.NextSlot());
        ASSERT_EQ(Submit(ring, c, l), 0);
    }
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ring.Held(), 3);
    EXPECT_EQ(ring.NextSlot(), -1);
    EXPECT_EQ(ring.Submit(), inkset::kMthRingFull);
    EXPECT_EQ(ring.Held(), 3);
    int slot = -1;
    ASSERT_EQ(ring.WaitOldest(&slot), 0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(c.slots[static_cast<size_t>(slot)].line, 0);
    ring.ReleaseOldest();
    EXPECT_EQ(ring.NextSlot(), 0);
    EXPECT_EQ(Submit(ring, c, 3), 0);
    ring.Drop();
    EXPECT_EQ(ring.Held(), 0);
    ring.Stop();
    EXPECT_EQ(ring.NextSlot(), -1);
}

// A stage that throws fails its own line only, reported when that line is taken; the lines
// around it come out as one thread gives them, and the driver is never left waiting.
TEST(ChannelRing, AFailedStageIsReportedAtItsLine) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    Context c(4);
    c.failConvertAt = 7;
    c.failPlaneAt = 11;
    c.failPlane = 2;
    ChannelRing ring;
    ASSERT_EQ(ring.Start(3, kPlanes, 4, 8, &c, &Convert, &Plane), 0);
    std::vector<int> results;
    auto take = [&] {
        int slot = -1;
        results.push_back(ring.WaitOldest(&slot));
        ASSERT_GE(slot, 0);
        ring.ReleaseOldest();
    };
    for (int l = 0; l < 20; ++l) {
        ASSERT_EQ(Submit(ring, c, l), 0);
        if (ring.Held() > 3) take();
    }
    while (ring.Held() > 0) take();
    ASSERT_EQ(results.size(), 20u);
    for (int l = 0; l < 20; ++l) {
        const int want = l == 7 ? inkset::kMthInkLimitFailed : l == 11 ? inkset::kMthHalftoneFailed : 0;
        EXPECT_EQ(results[static_cast<size_t>(l)], want) << "line " << l;
    }
    // The line without levels was not halftoned; every other line's planes were, in turn (the
    // planes of line 8 follow line 6's, as the skipped line leaves the chain where it was).
    EXPECT_EQ(c.planeTasks, 19 * kPlanes);
    EXPECT_EQ(c.faults, kPlanes);
}

// Lines still held at a page start are finished and forgotten; the next page's lines come out
// from the first. Stopping with lines in flight comes back and gives the threads back.
TEST(ChannelRing, DropAndStopNeverHang) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop" : "drop");
        Context c(8);
        c.sleepMicros = 2000;
        ChannelRing ring;
        ASSERT_EQ(ring.Start(2, kPlanes, 8, 8, &c, &Convert, &Plane), 0);
        for (int l = 0; l < 8; ++l) ASSERT_EQ(Submit(ring, c, l), 0);
        if (!stop) {
            ring.Drop();
            EXPECT_EQ(ring.Held(), 0);
            EXPECT_EQ(c.planeTasks, 8 * kPlanes);
            int slot = -1;
            EXPECT_EQ(ring.WaitOldest(&slot), inkset::kMthNotStarted);
            c.sleepMicros = 0;
            ASSERT_EQ(Submit(ring, c, 8), 0);
            ASSERT_EQ(ring.WaitOldest(&slot), 0);
            EXPECT_EQ(c.slots[static_cast<size_t>(slot)].line, 8);
            ring.ReleaseOldest();
        }
        ring.Stop();
        EXPECT_FALSE(ring.Running());
        EXPECT_EQ(ring.Held(), 0);
        EXPECT_EQ(ring.Submit(), inkset::kMthNotStarted);
        EXPECT_EQ(inkset::ThreadLease::InUse(), 0);
        if (stop) {
            EXPECT_LE(c.planeTasks, 8 * kPlanes);
        }
        EXPECT_EQ(c.faults, 0);
    }
}

// A worker's task may outlast the pool's bounded wait for its workers (here cut to nothing): Stop
// still comes back only once no worker is inside a task, so the ring and its slots never go while
// one works on them.
TEST(ChannelRing, StopWaitsForAWorkerStillInItsTask) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    struct Gate {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false, stopped = false;
        std::atomic<bool> inside{false};
    };
    static Gate gate;  // outlives a worker that a faulty Stop left running
    struct NoLeaveWait {
        NoLeaveWait() { clTHREADPOOL_QUEUE::SetLeaveWaitForTests(0); }
        ~NoLeaveWait() { clTHREADPOOL_QUEUE::SetLeaveWaitForTests(-1); }
    } noWait;
    const auto blockedPlane = [](void*, int, int p) {
        if (p != 0) return;
        gate.inside = true;
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.cv.wait(lock, [] { return gate.open; });
        gate.inside = false;
    };
    Context c(4);
    auto ring = std::make_unique<ChannelRing>();
    ASSERT_EQ(ring->Start(2, kPlanes, 4, 8, &c, &Convert, blockedPlane), 0);
    ASSERT_EQ(Submit(*ring, c, 0), 0);
    while (!gate.inside) std::this_thread::yield();
    bool insideAtReturn = false;
    std::thread stopper([&] {
        ring->Stop();
        insideAtReturn = gate.inside;
        std::lock_guard<std::mutex> lock(gate.mutex);
        gate.stopped = true;
        gate.cv.notify_all();
    });
    {
        // A Stop that does not wait comes back at once; one that waits is let go after a second.
        std::unique_lock<std::mutex> lock(gate.mutex);
        gate.cv.wait_for(lock, std::chrono::seconds(1), [] { return gate.stopped; });
        gate.open = true;
        gate.cv.notify_all();
    }
    stopper.join();
    EXPECT_FALSE(insideAtReturn) << "Stop returned while a worker was still in its task";
    EXPECT_FALSE(ring->Running());
    EXPECT_EQ(inkset::ThreadLease::InUse(), 0);
    if (insideAtReturn) {
        // The worker still works on the ring: leave it to the process.
        ring.release();
        return;
    }
    ring.reset();
}

TEST(ChannelRing, StartRefusesWhatItCannotRun) {
    if (!EnoughThreads()) GTEST_SKIP() << "one processor";
    struct Case {
        int threads, planes, slots, expected;
    };
    const Case cases[] = {
        {1, kPlanes, 4, inkset::kMthTooFewThreads},
        {0, kPlanes, 4, inkset::kMthTooFewThreads},
        {2, 0, 4, inkset::kMthBadPlanes},
        {2, inkset::kMthMaxPlanes + 1, 4, inkset::kMthBadPlanes},
        {2, kPlanes, 0, inkset::kMthBadSlots},
        {2, kPlanes, inkset::kMthMaxSlots + 1, inkset::kMthBadSlots},
    };
    Context c(4);
    for (const Case& k : cases) {
        ChannelRing ring;
        EXPECT_EQ(ring.Start(k.threads, k.planes, k.slots, 8, &c, &Convert, &Plane), k.expected)
            << k.threads << " threads " << k.planes << " planes " << k.slots << " slots";
        EXPECT_FALSE(ring.Running());
        EXPECT_EQ(ring.Submit(), inkset::kMthNotStarted);
    }
    ChannelRing ring;
    ASSERT_EQ(ring.Start(2, kPlanes, 4, 8, &c, &Convert, &Plane), 0);
    EXPECT_EQ(ring.Start(2, kPlanes, 4, 8, &c, &Convert, &Plane), inkset::kMthAlreadyStarted);
    int slot = -1;
    EXPECT_EQ(ring.WaitOldest(&slot), inkset::kMthNotStarted);
    ring.Stop();
    EXPECT_EQ(inkset::ThreadLease::InUse(), 0);
}

}  // namespace
