#include "halftone/inkset/channel_pipeline.h"

#include <algorithm>
#include <chrono>
#include <iterator>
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

std::atomic<int> g_limitForTests{0};  // 0: the machine's processors

int BudgetLimit() {
    const int set = g_limitForTests.load();
    return std::max(1, set > 0 ? set : clTHREADPOOL_QUEUE::GetEffectiveCpuCount());
}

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
    const int limit = BudgetLimit();
    held_ = ChannelThreadShare(asked, most, least, limit, limit - g_threadsInUse, g_jobs);
    g_threadsInUse += held_;
    return held_;
}

int ThreadLease::ShareNow(int asked, int most, int least) const {
    std::lock_guard<std::mutex> lock(g_countMutex);
    const int limit = BudgetLimit();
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
    return BudgetLimit();
}

void ThreadLease::SetLimitForTests(int processors) {
    g_limitForTests.store(processors > 0 ? processors : 0);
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

namespace inkset {
namespace {

// Conversions run ahead of the slowest plane by this many lines before a worker prefers a plane
// task to the next conversion: enough that no plane waits for its levels, few enough that the
// conversions do not crowd out the planes.
constexpr uint64_t kConvertAhead = 2;
// A worker stays with its plane for up to this many lines ahead of the slowest plane.
constexpr uint64_t kPlaneAhead = 4;

}  // namespace

ChannelRing::~ChannelRing() {
    Stop();
}

int ChannelRing::Start(int threads, int planes, int slots, int most, void* context, ConvertFn convert,
                       PlaneFn plane) {
    if (pool_) return kMthAlreadyStarted;
    if (threads < 2 && threads != kByProcessorCount) return kMthTooFewThreads;
    if (planes < 1 || planes > kMthMaxPlanes) return kMthBadPlanes;
    if (slots < 1 || slots > kMthMaxSlots) return kMthBadSlots;
    if (!convert || !plane) return kMthNotStarted;
    try {
        converted_.assign(static_cast<size_t>(slots), 0);
        planesLeft_.assign(static_cast<size_t>(slots), 0);
        failure_.assign(static_cast<size_t>(slots), 0);
    } catch (const std::bad_alloc&) {
        return kMthNoMemory;
    }
    const int taken = lease_.Take(threads, most, 2);
    // A job that finds no threads free stays one of the budget's jobs, so that the others move to
    // their smaller shares at their next page and it finds threads at one of its own.
    if (taken < 2) return kMthNoThreadsFree;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        planes_ = planes;
        slots_ = slots;
        context_ = context;
        convert_ = convert;
        plane_ = plane;
        stop_ = false;
        Forget();
    }
    std::unique_ptr<clTHREADPOOL_QUEUE> pool = clTHREADPOOL_QUEUE::New(taken, &DiscardWorker, nullptr);
    if (!pool) {
        lease_.Leave();
        return kMthPoolFailed;
    }
    bool queued = true;
    for (int i = 0; i < taken && queued; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++workers_;
        }
        queued = pool->Put(this, &RunWorker) != 0;
        if (!queued) {
            std::lock_guard<std::mutex> lock(mutex_);
            --workers_;
        }
    }
    // A pool whose threads could not be created takes work and never runs it: wait for one worker.
    bool ran = false;
    if (queued) {
        std::unique_lock<std::mutex> lock(mutex_);
        ran = done_.wait_for(lock, kStartWait, [this] { return alive_ > 0; });
    }
    if (!ran) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        work_.notify_all();
        pool->Shutdown();
        pool.reset();  // hands the workers still queued to the discard function
        // A worker that started late sees the stop and leaves: it must be gone before a restart.
        WaitForWorkers();
        lease_.Leave();
        return queued ? kMthPoolFailed : kMthQueueFailed;
    }
    pool_ = std::move(pool);
    asked_ = threads;
    most_ = most;
    threads_ = taken;
    return 0;
}

void ChannelRing::Forget() {
    submitted_ = released_ = nextConvert_ = 0;
    std::fill(std::begin(planeNext_), std::end(planeNext_), 0);
    std::fill(std::begin(busy_), std::end(busy_), false);
    cursor_ = 0;
}

void ChannelRing::StopPool() {
    if (!pool_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    // Every worker finishes the task it is in, then leaves; the pool's own wait for its threads is
    // bounded, so the ring waits for its workers itself before its slots can go.
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return alive_ == 0; });
    }
    pool_->Shutdown();
    pool_.reset();
    WaitForWorkers();
    std::lock_guard<std::mutex> lock(mutex_);
    Forget();
    threads_ = 0;
}

void ChannelRing::WaitForWorkers() {
    // Each worker handed to the pool either ran (and left Work) or was discarded with the pool.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return workers_ == 0; });
}

void ChannelRing::DiscardWorker(void* data) {
    if (!data) return;  // the pool's own end-of-work request
    auto& self = *static_cast<ChannelRing*>(data);
    std::lock_guard<std::mutex> lock(self.mutex_);
    --self.workers_;
    self.done_.notify_all();
}

void ChannelRing::Stop() {
    StopPool();
    lease_.Leave();
}

int ChannelRing::Rebalance() {
    if (!pool_ || asked_ != kByProcessorCount || Held() != 0) return 0;
    const int share = lease_.ShareNow(asked_, most_, 2);
    if (share < 2 || share == threads_) return 0;
    StopPool();
    lease_.Give();
    return Start(asked_, planes_, slots_, most_, context_, convert_, plane_);
}

int ChannelRing::NextSlot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pool_ || submitted_ - released_ >= static_cast<uint64_t>(slots_)) return -1;
    return static_cast<int>(submitted_ % static_cast<uint64_t>(slots_));
}

int ChannelRing::Submit() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pool_) return kMthNotStarted;
    if (submitted_ - released_ >= static_cast<uint64_t>(slots_)) return kMthRingFull;
    const size_t s = static_cast<size_t>(submitted_ % static_cast<uint64_t>(slots_));
    converted_[s] = 0;
    planesLeft_[s] = planes_;
    failure_[s] = 0;
    ++submitted_;
    if (idle_ > 0) work_.notify_one();
    return 0;
}

bool ChannelRing::Complete(int slot) const {
    const size_t s = static_cast<size_t>(slot);
    return converted_[s] != 0 && planesLeft_[s] == 0;
}

int ChannelRing::WaitOldest(int* slot) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!pool_ || released_ == submitted_) return kMthNotStarted;
    const int s = static_cast<int>(released_ % static_cast<uint64_t>(slots_));
    driverWaiting_ = true;
    done_.wait(lock, [&] { return Complete(s) || alive_ == 0; });
    driverWaiting_ = false;
    if (!Complete(s)) return kMthPoolFailed;
    if (slot) *slot = s;
    return failure_[static_cast<size_t>(s)];
}

void ChannelRing::ReleaseOldest() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (released_ < submitted_) ++released_;
}

void ChannelRing::Drop() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!pool_) return;
    driverWaiting_ = true;
    done_.wait(lock, [&] {
        if (alive_ == 0) return true;
        for (uint64_t n = released_; n < submitted_; ++n)
            if (!Complete(static_cast<int>(n % static_cast<uint64_t>(slots_)))) return false;
        return true;
    });
    driverWaiting_ = false;
    // Workers that are gone leave lines unfinished: the ring starts again from nothing either way.
    const uint64_t next = submitted_;
    Forget();
    submitted_ = released_ = nextConvert_ = next;
    for (int p = 0; p < planes_; ++p) planeNext_[p] = next;
}

bool ChannelRing::Ready(int plane) const {
    const uint64_t n = planeNext_[plane];
    return !busy_[plane] && n < submitted_ &&
           converted_[static_cast<size_t>(n % static_cast<uint64_t>(slots_))];
}

bool ChannelRing::HasWork() const {
    if (nextConvert_ < submitted_) return true;
    for (int p = 0; p < planes_; ++p)
        if (Ready(p)) return true;
    return false;
}

bool ChannelRing::Claim(int last, Task& task) {
    const auto slotOf = [this](uint64_t n) { return static_cast<int>(n % static_cast<uint64_t>(slots_)); };
    auto convert = [&] {
        task.slot = slotOf(nextConvert_++);
        task.plane = -1;
        task.skip = false;
        return true;
    };
    auto plane = [&](int p) {
        const int s = slotOf(planeNext_[p]);
        busy_[p] = true;
        task.slot = s;
        task.plane = p;
        // A line whose levels could not be made is not halftoned.
        task.skip = failure_[static_cast<size_t>(s)] == kMthInkLimitFailed;
        return true;
    };
    uint64_t slowest = planeNext_[0];
    for (int p = 1; p < planes_; ++p) slowest = std::min(slowest, planeNext_[p]);
    const bool canConvert = nextConvert_ < submitted_;
    if (canConvert && nextConvert_ < slowest + kConvertAhead) return convert();
    // The plane this worker just did, while its rows are still in this processor's cache, unless
    // it has run ahead of the slowest plane, which holds up the oldest line.
    if (last >= 0 && Ready(last) && planeNext_[last] < slowest + kPlaneAhead) return plane(last);
    int best = -1;
    for (int i = 0; i < planes_; ++i) {
        const int p = (cursor_ + i) % planes_;
        if (Ready(p) && (best < 0 || planeNext_[p] < planeNext_[best])) best = p;
    }
    if (best >= 0) {
        cursor_ = (best + 1) % planes_;
        return plane(best);
    }
    if (canConvert) return convert();
    return false;
}

void ChannelRing::Finished(const Task& task, bool ok) {
    const size_t s = static_cast<size_t>(task.slot);
    if (task.plane < 0) {
        converted_[s] = 1;
        if (!ok) failure_[s] = kMthInkLimitFailed;
        int ready = 0;
        for (int p = 0; p < planes_; ++p) ready += Ready(p) ? 1 : 0;
        if (ready > 1 && idle_ > 1)
            work_.notify_all();
        else if (ready > 0 && idle_ > 0)
            work_.notify_one();
    } else {
        busy_[task.plane] = false;
        ++planeNext_[task.plane];
        if (!ok && failure_[s] == 0) failure_[s] = kMthHalftoneFailed;
        --planesLeft_[s];
    }
    if (driverWaiting_ && Complete(task.slot)) done_.notify_one();
}

void ChannelRing::RunWorker(void* data) {
    static_cast<ChannelRing*>(data)->Work();
}

void ChannelRing::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++alive_;
    done_.notify_all();
    int last = -1;
    while (!stop_) {
        Task task;
        if (!Claim(last, task)) {
            ++idle_;
            work_.wait(lock);
            --idle_;
            continue;
        }
        // More work than this worker takes: wake another.
        if (idle_ > 0 && HasWork()) work_.notify_one();
        lock.unlock();
        bool ok = true;
        try {
            if (task.plane < 0)
                convert_(context_, task.slot);
            else if (!task.skip)
                plane_(context_, task.slot, task.plane);
        } catch (...) {
            ok = false;
        }
        lock.lock();
        Finished(task, ok);
        // A conversion in between keeps the worker's plane: its rows are still in this cache.
        if (task.plane >= 0) last = task.plane;
    }
    --alive_;
    --workers_;
    done_.notify_all();
}

}  // namespace inkset
