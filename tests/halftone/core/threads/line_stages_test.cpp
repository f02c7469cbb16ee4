// The stage threads over a ring of line slots: lines come back in the order they went in, each
// stage sees them in that order after the stage before it, a failing stage fails only its own
// line, and dropping or stopping with lines in flight never hangs.
#include "halftone/core/line_stages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using halftone_core::LineStages;

// The running state of a stage after a line of `value` (wrapping, as unsigned arithmetic does).
int64_t Fold(int64_t state, int64_t value, int stage) {
    return static_cast<int64_t>(static_cast<uint64_t>(state) * 31u + static_cast<uint64_t>(value + stage));
}

// Each line carries a number. Stage 0 squares it; every later stage folds the value into a state
// that runs on from line to line (as a diffusion's error rows do), so that a line out of order or
// run twice changes every result after it.
struct Chain {
    struct Slot {
        int64_t in = 0;
        int64_t value = 0;
        int64_t out = 0;
    };
    std::vector<Slot> slots;
    std::vector<int64_t> state;              // per stage after the first, that stage's thread's own
    std::vector<std::vector<int64_t>> seen;  // per stage: the lines it ran, in its order
    int64_t failOn = -1;                     // the line stage `failStage` fails
    int failStage = -1;
    bool failByThrow = false;

    // Stage 1 of this line waits at the gate until the test opens it.
    int64_t gateLine = -1;
    std::mutex gateMutex;
    std::condition_variable gateOpen;
    bool open = false;
    std::atomic<bool> atGate{false};
    std::atomic<bool> leftGate{false};       // the gated line's stage 1 has finished
    std::atomic<int64_t> firstStageDone{0};  // lines stage 0 has finished

    Chain(int stages, int slotCount)
        : slots(static_cast<size_t>(slotCount)),
          state(static_cast<size_t>(stages), 0),
          seen(static_cast<size_t>(stages)) {}

    static int Run(void* context, int stage, int index) {
        auto& c = *static_cast<Chain*>(context);
        Slot& s = c.slots[static_cast<size_t>(index)];
        c.seen[static_cast<size_t>(stage)].push_back(s.in);
        if (stage == 1 && s.in == c.gateLine) {
            c.atGate = true;
            std::unique_lock<std::mutex> lock(c.gateMutex);
            c.gateOpen.wait(lock, [&] { return c.open; });
            c.leftGate = true;
        }
        if (stage == c.failStage && s.in == c.failOn) {
            if (c.failByThrow) throw std::runtime_error("stage failed");
            return 77;
        }
        if (stage == 0) {
            s.value = s.in * s.in;
            ++c.firstStageDone;
        } else {
            int64_t& st = c.state[static_cast<size_t>(stage)];
            st = Fold(st, s.value, stage);
            s.out = st;
        }
        return 0;
    }

    void Open() {
        {
            std::lock_guard<std::mutex> lock(gateMutex);
            open = true;
        }
        gateOpen.notify_all();
    }
};

// What lines 0..count-1 give when run one after the other on one thread.
std::vector<int64_t> Expected(int stages, int64_t first, int64_t count) {
    std::vector<int64_t> state(static_cast<size_t>(stages), 0), out;
    for (int64_t n = first; n < first + count; ++n) {
        int64_t v = n * n, last = v;
        for (int s = 1; s < stages; ++s) {
            state[static_cast<size_t>(s)] = Fold(state[static_cast<size_t>(s)], v, s);
            last = state[static_cast<size_t>(s)];
        }
        out.push_back(stages == 1 ? v : last);
    }
    return out;
}

// Lines 0 .. count-1.
std::vector<int64_t> Lines(int64_t count) {
    std::vector<int64_t> lines;
    for (int64_t n = 0; n < count; ++n) lines.push_back(n);
    return lines;
}

// Opens the gate once `ring` has forgotten its lines, that is once Drop or Stop has begun and so
// marked every line a stage has not begun; `forgot` says whether it did. The wait is bounded so
// that a ring that never forgets fails the test instead of hanging it.
std::thread OpenWhenForgotten(const LineStages& ring, Chain& c, bool& forgot) {
    return std::thread([&ring, &c, &forgot] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ring.InFlight() != 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        forgot = ring.InFlight() == 0;
        c.Open();
    });
}

int64_t ResultOf(const Chain& c, int stages, int index) {
    const Chain::Slot& s = c.slots[static_cast<size_t>(index)];
    return stages == 1 ? s.value : s.out;
}

// Feeds lines first..first+count-1 as a routine does: each line into the next slot, and once
// `lag` lines are in flight the oldest taken back for every new one; then the rest taken back.
// The results in the order they came back, and each line's status.
void Feed(LineStages& ring, Chain& c, int stages, int lag, int64_t first, int64_t count,
          std::vector<int64_t>& results, std::vector<int>& status) {
    auto takeBack = [&] {
        int index = -1;
        const int st = ring.WaitOldest(&index);
        ASSERT_GE(index, 0);
        status.push_back(st);
        results.push_back(ResultOf(c, stages, index));
        ring.ReleaseOldest();
    };
    for (int64_t n = first; n < first + count; ++n) {
        const int index = ring.NextSlot();
        ASSERT_GE(index, 0) << n;
        c.slots[static_cast<size_t>(index)].in = n;
        ring.Submit();
        ASSERT_LE(ring.InFlight(), ring.Slots());
        if (ring.InFlight() > lag) {
            ASSERT_NO_FATAL_FAILURE(takeBack());
        }
    }
    while (ring.InFlight() > 0) {
        ASSERT_NO_FATAL_FAILURE(takeBack());
    }
}

TEST(LineStages, LinesComeBackInOrderWithEveryStageInOrder) {
    struct Case {
        int stages, slots, lag;
    };
    for (const Case k :
         {Case{1, 1, 0}, Case{2, 1, 0}, Case{2, 3, 2}, Case{2, 9, 8}, Case{3, 5, 4}, Case{4, 2, 1}}) {
        Chain c(k.stages, k.slots);
        LineStages ring;
        ASSERT_EQ(ring.Start(k.stages, k.slots, &Chain::Run, &c), 0);
        std::vector<int64_t> results;
        std::vector<int> status;
        ASSERT_NO_FATAL_FAILURE(Feed(ring, c, k.stages, k.lag, 0, 500, results, status));
        ring.Stop();
        EXPECT_EQ(results, Expected(k.stages, 0, 500)) << k.stages << " stages, " << k.slots << " slots";
        for (int st : status) EXPECT_EQ(st, 0);
        std::vector<int64_t> order;
        for (int64_t n = 0; n < 500; ++n) order.push_back(n);
        for (int s = 0; s < k.stages; ++s) EXPECT_EQ(c.seen[static_cast<size_t>(s)], order) << "stage " << s;
    }
}

TEST(LineStages, TheRingHoldsNoMoreLinesThanItHasSlots) {
    Chain c(2, 3);
    c.gateLine = 0;  // nothing gets past stage 1 until the gate opens
    LineStages ring;
    ASSERT_EQ(ring.Start(2, 3, &Chain::Run, &c), 0);
    std::vector<int> slots;
    for (int n = 0; n < 3; ++n) {
        const int index = ring.NextSlot();
        slots.push_back(index);
        c.slots[static_cast<size_t>(index)].in = n;
        ring.Submit();
    }
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ring.NextSlot(), -1);  // full: the oldest must be taken back first
    ring.Submit();                   // and a submit without a slot overwrites nothing
    EXPECT_EQ(ring.InFlight(), 3);
    c.Open();
    int index = -1;
    EXPECT_EQ(ring.WaitOldest(&index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(c.slots[0].out, Expected(2, 0, 1)[0]);
    ring.ReleaseOldest();
    EXPECT_EQ(ring.NextSlot(), 0);
    ring.Stop();
}

TEST(LineStages, AFailingStageFailsOnlyItsLineWhenThatLineIsTakenBack) {
    struct Case {
        int stage;
        bool byThrow;
        int expected;
    };
    for (const Case k : {Case{0, false, 77}, Case{1, false, 77}, Case{0, true, halftone_core::kStageThrew},
                         Case{2, true, halftone_core::kStageThrew}}) {
        Chain c(3, 4);
        c.failStage = k.stage;
        c.failOn = 5;
        c.failByThrow = k.byThrow;
        LineStages ring;
        ASSERT_EQ(ring.Start(3, 4, &Chain::Run, &c), 0);
        std::vector<int64_t> results;
        std::vector<int> status;
        ASSERT_NO_FATAL_FAILURE(Feed(ring, c, 3, 3, 0, 12, results, status));
        ring.Stop();
        for (int n = 0; n < 12; ++n) EXPECT_EQ(status[static_cast<size_t>(n)], n == 5 ? k.expected : 0) << n;
        // The failed line's later stages never ran on it; every other line ran every stage.
        for (int s = 0; s < 3; ++s) {
            const auto& seen = c.seen[static_cast<size_t>(s)];
            const bool ranFailed = std::find(seen.begin(), seen.end(), 5) != seen.end();
            EXPECT_EQ(ranFailed, s <= k.stage) << "stage " << s;
            EXPECT_EQ(seen.size(), s <= k.stage ? 12u : 11u) << "stage " << s;
        }
    }
}

// Stage 0 has run lines 0 to 4 and stage 1 is inside line 1 when the page ends: the drop waits for
// line 1 to leave its stage, stage 1 never begins lines 2 to 4, and no line is handed out.
TEST(LineStages, DroppedLinesAreWaitedForNotHandedOut) {
    Chain c(2, 6);
    c.gateLine = 1;
    LineStages ring;
    ASSERT_EQ(ring.Start(2, 6, &Chain::Run, &c), 0);
    for (int n = 0; n < 5; ++n) {
        c.slots[static_cast<size_t>(ring.NextSlot())].in = n;
        ring.Submit();
    }
    while (!c.atGate || c.firstStageDone < 5) std::this_thread::yield();
    bool forgot = false;
    std::thread opener = OpenWhenForgotten(ring, c, forgot);
    ring.Drop();
    const bool finishedFirst = c.leftGate;
    opener.join();
    EXPECT_TRUE(forgot);
    EXPECT_TRUE(finishedFirst) << "Drop returned with a stage still running a line";
    EXPECT_EQ(ring.InFlight(), 0);
    int index = 0;
    EXPECT_EQ(ring.WaitOldest(&index), halftone_core::kStagesNothingHeld);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(c.seen[0], Lines(5));
    EXPECT_EQ(c.seen[1], Lines(2));
    // The next page's lines run as on a fresh ring once their state is reset.
    c.state.assign(2, 0);
    std::vector<int64_t> results;
    std::vector<int> status;
    ASSERT_NO_FATAL_FAILURE(Feed(ring, c, 2, 5, 100, 20, results, status));
    EXPECT_EQ(results, Expected(2, 100, 20));
    ring.Stop();
}

// Stopped, or destroyed, while stage 1 is inside line 0 and stage 0 has run lines 0 to 3: the call
// waits for line 0 to leave its stage, no later line is begun, and a stopped ring starts again.
TEST(LineStages, StoppingWithLinesInFlightEndsTheThreadsAndTheRingStartsAgain) {
    Chain c(2, 4);
    c.gateLine = 0;
    LineStages ring;
    ASSERT_EQ(ring.Start(2, 4, &Chain::Run, &c), 0);
    for (int n = 0; n < 4; ++n) {
        c.slots[static_cast<size_t>(ring.NextSlot())].in = n;
        ring.Submit();
    }
    while (!c.atGate || c.firstStageDone < 4) std::this_thread::yield();
    bool forgot = false;
    std::thread opener = OpenWhenForgotten(ring, c, forgot);
    ring.Stop();
    const bool finishedFirst = c.leftGate;
    opener.join();
    EXPECT_TRUE(forgot);
    EXPECT_TRUE(finishedFirst) << "Stop returned with a stage still running a line";
    EXPECT_FALSE(ring.Running());
    EXPECT_EQ(ring.InFlight(), 0);
    EXPECT_EQ(ring.NextSlot(), -1);
    int index = 0;
    EXPECT_EQ(ring.WaitOldest(&index), halftone_core::kStagesNotRunning);
    EXPECT_EQ(c.seen[0], Lines(4));
    EXPECT_EQ(c.seen[1], Lines(1));
    ring.Stop();  // twice is harmless

    Chain again(2, 4);
    ASSERT_EQ(ring.Start(2, 4, &Chain::Run, &again), 0);
    std::vector<int64_t> results;
    std::vector<int> status;
    ASSERT_NO_FATAL_FAILURE(Feed(ring, again, 2, 3, 0, 10, results, status));
    EXPECT_EQ(results, Expected(2, 0, 10));
    ring.Stop();

    // Destroyed running, with lines in flight and one of them at the gate.
    Chain last(2, 4);
    last.gateLine = 0;
    std::thread opener2;
    bool forgot2 = false;
    {
        LineStages doomed;
        ASSERT_EQ(doomed.Start(2, 4, &Chain::Run, &last), 0);
        for (int n = 0; n < 3; ++n) {
            last.slots[static_cast<size_t>(doomed.NextSlot())].in = n;
            doomed.Submit();
        }
        while (!last.atGate || last.firstStageDone < 3) std::this_thread::yield();
        opener2 = OpenWhenForgotten(doomed, last, forgot2);
    }
    const bool finishedLast = last.leftGate;
    opener2.join();
    EXPECT_TRUE(forgot2);
    EXPECT_TRUE(finishedLast);
    EXPECT_EQ(last.seen[0], Lines(3));
    EXPECT_EQ(last.seen[1], Lines(1));
}

// Settle waits for every line in flight to pass every stage and keeps them held.
TEST(LineStages, SettleWaitsForEveryLineAndKeepsThem) {
    Chain c(2, 5);
    c.gateLine = 2;
    LineStages ring;
    ASSERT_EQ(ring.Start(2, 5, &Chain::Run, &c), 0);
    for (int n = 0; n < 4; ++n) {
        c.slots[static_cast<size_t>(ring.NextSlot())].in = n;
        ring.Submit();
    }
    while (!c.atGate) std::this_thread::yield();
    std::thread opener([&] { c.Open(); });
    ring.Settle();
    opener.join();
    // Every line's results are there, read without waiting for any line.
    EXPECT_EQ(c.seen[1], Lines(4));
    EXPECT_EQ(ring.InFlight(), 4);
    const std::vector<int64_t> expected = Expected(2, 0, 4);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(c.slots[static_cast<size_t>(n)].out, expected[static_cast<size_t>(n)]);
    std::vector<int64_t> results;
    std::vector<int> status;
    ASSERT_NO_FATAL_FAILURE(Feed(ring, c, 2, 4, 4, 6, results, status));
    ring.Stop();
}

TEST(LineStages, RefusesShapesWithoutStagesOrSlots) {
    Chain c(1, 1);
    LineStages ring;
    EXPECT_EQ(ring.Start(0, 4, &Chain::Run, &c), halftone_core::kStagesBadShape);
    EXPECT_EQ(ring.Start(2, 0, &Chain::Run, &c), halftone_core::kStagesBadShape);
    EXPECT_EQ(ring.Start(2, 4, nullptr, &c), halftone_core::kStagesBadShape);
    EXPECT_FALSE(ring.Running());
    ASSERT_EQ(ring.Start(1, 1, &Chain::Run, &c), 0);
    EXPECT_EQ(ring.Start(1, 1, &Chain::Run, &c), halftone_core::kStagesAlreadyRunning);
}

}  // namespace
