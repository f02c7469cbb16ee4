// The channel threads of the later ink-set routines and of the screening routines that split by
// plane.
//
// ChannelRing runs the lines of a page behind the job driver: each line goes into one of a fixed
// number of slots, its conversion to ink levels runs on any worker, and then each plane's halftone
// of it, a plane's lines in order and one at a time (its error rows and random position carry
// from line to line). A plane of one line waits only for that line's conversion and for its own
// previous line, never for the other planes, so the workers meet at no per-line barrier and the
// job driver reads, encodes and writes while they halftone. The routines answer "no line ready"
// (2001) until the ring holds its lag, then hand out the oldest finished line.
//
// MultiThreadedHalftone is the older form: a line goes through two stages (ink-limit workers over
// ranges of dots, then one task per plane) that meet at a barrier each, and the line is finished
// when RunLine returns.
//
// The worker threads of every job in the process come from one budget of as many threads as the
// machine has processors (ThreadLease). A job that asks "by processor count" gets its share of the
// processors among the jobs that use channel threads, and its threads move to its new share at a
// page start when jobs come or go; threads that cannot start leave the routine on one thread.
// The dots never depend on how many threads a job gets.
#pragma once

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/thread_pool.h"

namespace inkset {

// The thread count of a job that asks "by processor count" ("HalftoneThreadCount" -1).
constexpr int kByProcessorCount = -1;

// The threads a job gets: `asked` (above 0) or, for kByProcessorCount, its share of the `limit`
// threads among `jobs` jobs (rounded up, at least `least`); never more than `most` nor than the
// `free` threads; 0 when that is fewer than `least`.
int ChannelThreadShare(int asked, int most, int least, int limit, int free, int jobs);

// A job's part of the process's channel-thread budget: the threads it holds, and whether it is one
// of the jobs the budget is shared between (from its first Take to Leave).
class ThreadLease {
public:
    ThreadLease() = default;
    ~ThreadLease() { Leave(); }
    ThreadLease(const ThreadLease&) = delete;
    ThreadLease& operator=(const ThreadLease&) = delete;

    // Joins the budget's jobs and takes ChannelThreadShare threads (none when holding some
    // already); the count taken, 0 when too few were free.
    int Take(int asked, int most, int least);
    // What Take would give now if this lease gave its threads back first.
    int ShareNow(int asked, int most, int least) const;
    // Gives the threads back and stays one of the budget's jobs.
    void Give();
    // Gives the threads back and leaves the budget's jobs.
    void Leave();
    int Held() const { return held_; }

    // Threads held in the process, the budget, and the jobs it is shared between.
    static int InUse();
    static int Limit();
    static int Jobs();
    // For tests: a budget of `processors` threads, as on a machine with that many; 0 restores the
    // machine's count.
    static void SetLimitForTests(int processors);

private:
    int held_ = 0;
    bool joined_ = false;
};

// Errors of the pipeline.
enum : int {
    kMthNotStarted = 1000,      // a line was handed to a pipeline that is not running
    kMthTooFewThreads = 1001,   // fewer than two threads asked for
    kMthBadPlanes = 1002,       // plane count outside 1..kMthMaxPlanes
    kMthBadWidth = 1003,        // line width not positive
    kMthNoThreadsFree = 1004,   // the process's halftone threads are all in use
    kMthPoolFailed = 1005,      // the thread pool could not be created or its threads did not run
    kMthNoMemory = 1006,        // the work items could not be allocated
    kMthQueueFailed = 1007,     // a work item could not be queued
    kMthInkLimitFailed = 1008,  // an ink-limit worker failed
    kMthHalftoneFailed = 1009,  // a plane's halftone task failed
    kMthAlreadyStarted = 1010,  // Start on a running pipeline
    kMthRingFull = 1011,        // a line was handed to a ring whose slots are all held
    kMthBadSlots = 1012,        // slot count outside 1..kMthMaxSlots
};

constexpr int kMthMaxPlanes = 16;
constexpr int kMthMaxSlots = 256;

// A bounded ring of line slots whose lines are converted and halftoned on the channel threads.
// The caller owns the slots' storage (input copy, captured values, levels, plane lines); the ring
// owns which slot holds which line and which of its stages are done. Only one thread (the job
// driver's) calls the methods below.
class ChannelRing {
public:
    // Stage 1 of the line in `slot`; stage 2, plane `plane` of it.
    using ConvertFn = void (*)(void* context, int slot);
    using PlaneFn = void (*)(void* context, int slot, int plane);

    ChannelRing() = default;
    ~ChannelRing();
    ChannelRing(const ChannelRing&) = delete;
    ChannelRing& operator=(const ChannelRing&) = delete;

    // Takes `threads` workers, or for kByProcessorCount the job's share (fewer when the process
    // has fewer free, never more than `most`, at least two), for lines of `planes` planes in
    // `slots` slots. 0, or an error 1001, 1002, 1004..1007, 1010, 1012.
    int Start(int threads, int planes, int slots, int most, void* context, ConvertFn convert, PlaneFn plane);
    // At a page start, with no line held: a ring started by processor count whose share has
    // changed restarts on its new share. 0 when it runs, else the error of the restart, and the
    // ring is stopped.
    int Rebalance();

    // The slot the next line goes into; -1 when the ring is not running or every slot holds a line
    // not yet released (the oldest must be taken out first): a line is filled in only after this.
    int NextSlot() const;
    // Hands the line filled into NextSlot() to the workers: 0, kMthNotStarted or kMthRingFull.
    int Submit();
    // Lines submitted and not yet released.
    int Held() const { return static_cast<int>(submitted_ - released_); }
    // Waits for the oldest held line and gives its slot: 0, or the failure of one of its stages
    // (kMthInkLimitFailed, kMthHalftoneFailed; the slot is valid), or kMthNotStarted when no line
    // is held or kMthPoolFailed when the workers are gone (no slot).
    int WaitOldest(int* slot);
    // The oldest line has been taken: its slot is free again.
    void ReleaseOldest();
    // Waits for every held line and forgets them.
    void Drop();
    // Ends the workers (a line in flight is finished, the rest abandoned), forgets the lines and
    // gives the threads back; safe to call twice.
    void Stop();

    bool Running() const { return pool_ != nullptr; }
    int Threads() const { return threads_; }
    int Slots() const { return slots_; }

private:
    struct Task {
        int slot = -1;
        int plane = -1;  // -1: the conversion
        bool skip = false;
    };
    static void RunWorker(void* data);
    static void DiscardWorker(void* data);
    void Work();
    void WaitForWorkers();
    bool Ready(int plane) const;
    bool Claim(int last, Task& task);
    bool HasWork() const;
    bool Complete(int slot) const;
    void Finished(const Task& task, bool ok);
    void StopPool();
    void Forget();

    std::unique_ptr<clTHREADPOOL_QUEUE> pool_;
    ThreadLease lease_;
    int asked_ = 0;
    int most_ = INT_MAX;
    int threads_ = 0;
    int planes_ = 0;
    int slots_ = 1;
    void* context_ = nullptr;
    ConvertFn convert_ = nullptr;
    PlaneFn plane_ = nullptr;

    // Guarded by mutex_; the job driver alone changes submitted_ and released_.
    mutable std::mutex mutex_;
    std::condition_variable work_;  // workers wait here for a task
    std::condition_variable done_;  // the job driver waits here for a line
    bool stop_ = false;
    int alive_ = 0;    // workers inside Work
    int workers_ = 0;  // workers handed to the pool and neither finished nor discarded by it
    int idle_ = 0;     // workers waiting for a task
    bool driverWaiting_ = false;
    int cursor_ = 0;  // where the next search for a plane task starts
    uint64_t submitted_ = 0, released_ = 0, nextConvert_ = 0;
    uint64_t planeNext_[kMthMaxPlanes] = {};  // the next line of each plane
    bool busy_[kMthMaxPlanes] = {};
    std::vector<uint8_t> converted_;  // per slot
    std::vector<int> planesLeft_;     // per slot
    std::vector<int> failure_;        // per slot: 0 or the error of a stage
};

class MultiThreadedHalftone {
public:
    // Stage 1: converts dots [first, last) of the line. Stage 2: halftones one plane.
    using RangeFn = void (*)(void* context, int first, int last);
    using PlaneFn = void (*)(void* context, int plane);

    MultiThreadedHalftone() = default;
    ~MultiThreadedHalftone();
    MultiThreadedHalftone(const MultiThreadedHalftone&) = delete;
    MultiThreadedHalftone& operator=(const MultiThreadedHalftone&) = delete;

    // Takes `threads` worker threads, or for kByProcessorCount the job's share (fewer when the
    // process has fewer free, never more than `most`, at least two) for lines of `width` dots and
    // `planes` planes. 0, or an error 1001..1006, 1010.
    int Start(int threads, int planes, int width, int most = INT_MAX);
    // At a page start: a pipeline started by processor count whose share has changed since (jobs
    // came or went) restarts on its new share. 0 when it runs (on its old or new share), else the
    // error of the restart, and the pipeline is stopped.
    int Rebalance();
    // Runs both stages of one line and waits for them: 2002 (line ready), or an error
    // 1000, 1007..1009. After an error the pipeline stays usable for the next line.
    int RunLine(void* context, RangeFn convert, PlaneFn halftone);
    // Waits for the workers and gives their threads back; safe to call twice.
    void Stop();

    bool Running() const { return pool_ != nullptr; }
    int Threads() const { return threads_; }

    // Halftone worker threads running in the process, and how many it may run at most.
    static int ThreadsInUse() { return ThreadLease::InUse(); }
    static int ThreadLimit() { return ThreadLease::Limit(); }

private:
    struct Item {
        MultiThreadedHalftone* owner;
        int stage;  // 0 probe, 1 range, 2 plane
        int a, b;
    };
    static void RunItem(void* data);
    static void DiscardItem(void*) {}
    int RunStage(std::vector<Item>& items);

    void StopPool();

    std::unique_ptr<clTHREADPOOL_QUEUE> pool_;
    ThreadLease lease_;
    int asked_ = 0;
    int most_ = INT_MAX;
    int threads_ = 0;
    int planes_ = 0;
    int width_ = 0;
    std::vector<Item> ranges_, planeItems_;
    Item probe_{};

    void* context_ = nullptr;
    RangeFn convert_ = nullptr;
    PlaneFn halftone_ = nullptr;
    std::mutex mutex_;
    std::condition_variable done_;
    int pending_ = 0;
    bool failed_ = false;
};

}  // namespace inkset
