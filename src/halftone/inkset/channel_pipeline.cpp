#include "halftone/inkset/channel_pipeline.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "foundation/thread_pool.h"
#include "halftone/core/halftone.h"

namespace inkset {
namespace {

std::mutex g_countMutex;
int g_threadsInUse = 0;
int g_jobs = 0;  // leases that joined the budget

// How long Start waits for the first worker to pick up work before it takes the pool as dead.
constexpr auto kStartWait = std::chrono::seconds(2);

}  // namespace

int ChannelThreadShare(int asked, int most, int least, int limit, int free, int jobs) {
    int want = asked;
    if (asked == kByProcessorCount) {
        const int among = std::max(1, jobs);
        want = std::max(least, limit / among + (limit % among != 0 ? 1 : 0));
    }
    const int taken = std::min({want, most, std::max(0, free)});
    return taken >= least && taken > 0 ? taken : 0;
}

int ThreadLease::Take(int asked, int most, int least) {
    std::lock_guard<std::mutex> lock(g_countMutex);
    if (!joined_) {
        joined_ = true;
        ++g_jobs;
    }
    if (held_ > 0) return 0;
    const int limit = std::max(1, clTHREADPOOL_QUEUE::GetEffectiveCpuCount());
    held_ = ChannelThreadShare(asked, most, least, limit, limit - g_threadsInUse, g_jobs);
    g_threadsInUse += held_;
    return held_;
}

int ThreadLease::ShareNow(int asked, int most, int least) const {
    std::lock_guard<std::mutex> lock(g_countMutex);
    const int limit = std::max(1, clTHREADPOOL_QUEUE::GetEffectiveCpuCount());
    const int jobs = g_jobs + (joined_ ? 0 : 1);
    return ChannelThreadShare(asked, most, least, limit, limit - g_threadsInUse + held_, jobs);
}

void ThreadLease::Give() {
    std::lock_guard<std::mutex> lock(g_countMutex);
    g_threadsInUse -= held_;
    held_ = 0;
}

void ThreadLease::Leave() {
    std::lock_guard<std::mutex> lock(g_countMutex);
    g_threadsInUse -= held_;
    held_ = 0;
    if (joined_) --g_jobs;
    joined_ = false;
}

int ThreadLease::InUse() {
    std::lock_guard<std::mutex> lock(g_countMutex);
    return g_threadsInUse;
}

int ThreadLease::Limit() {
    return std::max(1, clTHREADPOOL_QUEUE::GetEffectiveCpuCount());
}

int ThreadLease::Jobs() {
    std::lock_guard<std::mutex> lock(g_countMutex);
    return g_jobs;
}

MultiThreadedHalftone::~MultiThreadedHalftone() {
    Stop();
}

int MultiThreadedHalftone::Start(int threads, int planes, int width, int most) {
    if (pool_) return kMthAlreadyStarted;
    if (threads < 2 && threads != kByProcessorCount) return kMthTooFewThreads;
    if (planes < 1 || planes > kMthMaxPlanes) return kMthBadPlanes;
    if (width <= 0) return kMthBadWidth;
    const int taken = lease_.Take(threads, most, 2);
    // A job that finds no threads free stays one of the budget's jobs, so that the others move to
    // their smaller shares at their next page and it finds threads at one of its own.
    if (taken < 2) return kMthNoThreadsFree;
    auto giveBack = [this] { lease_.Leave(); };
    try {
        // Ranges of whole bytes of the widest plane line, one per thread (fewer on narrow lines).
        const int chunks = std::max(1, std::min(taken, (width + 7) / 8));
        const int step = ((width + chunks - 1) / chunks + 7) / 8 * 8;
        ranges_.clear();
        for (int first = 0; first < width; first += step)
            ranges_.push_back({this, 1, first, std::min(width, first + step)});
        planeItems_.clear();
        for (int p = 0; p < planes; ++p) planeItems_.push_back({this, 2, p, 0});
    } catch (const std::bad_alloc&) {
        giveBack();
        return kMthNoMemory;
    }
    std::unique_ptr<clTHREADPOOL_QUEUE> pool = clTHREADPOOL_QUEUE::New(taken, &DiscardItem, nullptr);
    if (!pool) {
        giveBack();
        return kMthPoolFailed;
    }
    // A pool whose threads could not be created takes work and never runs it: try it once.
    probe_ = {this, 0, 0, 0};
    {
        std::unique_lock<std::mutex> lock(mutex_);
        pending_ = 1;
        failed_ = false;
    }
    bool ran = pool->Put(&probe_, &RunItem) != 0;
    if (ran) {
        std::unique_lock<std::mutex> lock(mutex_);
        ran = done_.wait_for(lock, kStartWait, [this] { return pending_ == 0; });
    }
    if (!ran) {
        pool->Shutdown();
        pool.reset();  // hands the probe, still queued, to the discard function
        giveBack();
        return kMthPoolFailed;
    }
    pool_ = std::move(pool);
    asked_ = threads;
    most_ = most;
    threads_ = taken;
    planes_ = planes;
    width_ = width;
    return 0;
}

void MultiThreadedHalftone::StopPool() {
    if (!pool_) return;
    pool_->Shutdown();
    pool_.reset();
    threads_ = 0;
}

void MultiThreadedHalftone::Stop() {
    StopPool();
    lease_.Leave();
}

int MultiThreadedHalftone::Rebalance() {
    if (!pool_ || asked_ != kByProcessorCount) return 0;
    const int share = lease_.ShareNow(asked_, most_, 2);
    if (share < 2 || share == threads_) return 0;
    StopPool();
    lease_.Give();
    return Start(asked_, planes_, width_, most_);
}

void MultiThreadedHalftone::RunItem(void* data) {
    Item& item = *static_cast<Item*>(data);
    MultiThreadedHalftone& self = *item.owner;
    bool ok = true;
    try {
        if (item.stage == 1)
            self.convert_(self.context_, item.a, item.b);
        else if (item.stage == 2)
            self.halftone_(self.context_, item.a);
    } catch (...) {
        ok = false;
    }
    std::lock_guard<std::mutex> lock(self.mutex_);
    if (!ok) self.failed_ = true;
    if (--self.pending_ == 0) self.done_.notify_all();
}

int MultiThreadedHalftone::RunStage(std::vector<Item>& items) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = static_cast<int>(items.size());
        failed_ = false;
    }
    int queued = 0;
    for (Item& item : items) {
        if (!pool_->Put(&item, &RunItem)) break;
        ++queued;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Items that could not be queued never run: count them off before waiting for the rest.
    pending_ -= static_cast<int>(items.size()) - queued;
    done_.wait(lock, [this] { return pending_ == 0; });
    if (queued != static_cast<int>(items.size())) return kMthQueueFailed;
    return failed_ ? -1 : 0;
}

int MultiThreadedHalftone::RunLine(void* context, RangeFn convert, PlaneFn halftone) {
    if (!pool_ || !convert || !halftone) return kMthNotStarted;
    context_ = context;
    convert_ = convert;
    halftone_ = halftone;
    int r = RunStage(ranges_);
    if (r != 0) return r < 0 ? kMthInkLimitFailed : r;
    r = RunStage(planeItems_);
    if (r != 0) return r < 0 ? kMthHalftoneFailed : r;
    return HALF_LINE_READY;
}

}  // namespace inkset
