// MultiThreadedHalftone: the channel threads of the later ink-set routines. A line goes through
// two stages: ink-limit workers convert the line's pixels to ink levels over ranges of dots, then
// one halftone task per colour plane diffuses (or screens) that plane. The stages hand over per
// line, so a line is always finished when RunLine returns; the routines then answer "line ready"
// (2002). A routine keeps its pipeline from its first page to the end of the job.
//
// The worker threads of every job in the process come from one budget of as many threads as the
// machine has processors (ThreadLease). A job that asks "by processor count" gets its share of the
// processors among the jobs that use channel threads, and its pipeline moves to its new share at a
// page start when jobs come or go; a pipeline that cannot get threads does not start and its routine
// halftones on one thread instead. The dots never depend on how many threads a job gets.
#pragma once

#include <atomic>
#include <climits>
#include <condition_variable>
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
};

constexpr int kMthMaxPlanes = 16;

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
