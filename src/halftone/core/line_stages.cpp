/*
 * Lines are tracked by counts that only grow while the ring runs: submitted_, released_ and one
 * finished_ entry per stage. Stage 0 follows submitted_, a later stage follows the finished_ count
 * of the stage before it, and the driver follows the last entry. mutex_ guards the counts and
 * status_, and is released while the stage function runs. For a line the driver calls NextSlot,
 * fills the slot, calls Submit, and later WaitOldest and ReleaseOldest.
 */
#include "halftone/core/line_stages.h"

#include <system_error>

namespace halftone_core {

int LineStages::Start(int stages, int slots, StageFn fn, void* context) {
    if (Running()) return kStagesAlreadyRunning;
    if (stages < 1 || slots < 1 || !fn) return kStagesBadShape;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = fn;
        context_ = context;
        slots_ = slots;
        if (stages != stages_ || !stageWake_) {
            stageWake_ = std::make_unique<std::condition_variable[]>(static_cast<size_t>(stages));
            stages_ = stages;
        }
        stopping_ = false;
        submitted_ = released_ = dropBelow_ = 0;
        finished_.assign(static_cast<size_t>(stages), 0);
        status_.assign(static_cast<size_t>(slots), 0);
    }
    try {
        threads_.reserve(static_cast<size_t>(stages));
        for (int s = 0; s < stages; ++s) threads_.emplace_back(&LineStages::RunStage, this, s);
    } catch (const std::exception&) {
        // Those that did start are ended again: the routine runs on its own thread instead.
        Stop();
        return kStagesCannotStart;
    }
    return 0;
}

void LineStages::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a stage that has tested its condition but is not yet asleep
        // cannot miss the wake-up that follows.
        stopping_ = true;
        released_ = submitted_;
    }
    WakeStages();
    driverWake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
    submitted_ = released_ = dropBelow_ = 0;
    for (int64_t& f : finished_) f = 0;
    for (int& s : status_) s = 0;
}

void LineStages::WakeStages() {
    for (int s = 0; s < stages_ && stageWake_; ++s) stageWake_[static_cast<size_t>(s)].notify_all();
}

void LineStages::RunStage(int stage) {
    const size_t me = static_cast<size_t>(stage);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // finished_[me] is both the number of lines done and the number of the next line to run,
        // so there is work while it is below the count ahead of it.
        stageWake_[me].wait(lock, [&] {
            const int64_t ready = stage == 0 ? submitted_ : finished_[me - 1];
            return stopping_ || finished_[me] < ready;
        });
        if (stopping_) return;
        const int64_t line = finished_[me];
        const size_t slot = static_cast<size_t>(line % slots_);
        // A skipped line still advances finished_ below; otherwise the later stages and the driver
        // would wait for it forever.
        const bool skip = line < dropBelow_ || status_[slot] != 0;
        int result = 0;
        if (!skip) {
            lock.unlock();
            try {
                result = fn_(context_, stage, static_cast<int>(slot));
            } catch (...) {
                result = kStageThrew;
            }
            lock.lock();
        }
        if (result != 0) status_[slot] = result;
        ++finished_[me];
        // The next stage, or the driver after the last one, may be waiting for this line.
        if (me + 1 < finished_.size())
            stageWake_[me + 1].notify_one();
        else
            driverWake_.notify_all();
    }
}

int LineStages::NextSlot() {
    if (!Running()) return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    if (submitted_ - released_ >= slots_) return -1;
    return static_cast<int>(submitted_ % slots_);
}

void LineStages::Submit() {
    if (!Running()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (submitted_ - released_ >= slots_) return;  // NextSlot was not asked: nothing is overwritten
        // Clears the failure of the slot's previous line, which would make the stages skip the new
        // one.
        status_[static_cast<size_t>(submitted_ % slots_)] = 0;
        ++submitted_;
    }
    stageWake_[0].notify_one();
}

int LineStages::InFlight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(submitted_ - released_);
}

int LineStages::WaitOldest(int* slot) {
    if (slot) *slot = -1;
    if (!Running()) return kStagesNotRunning;
    std::unique_lock<std::mutex> lock(mutex_);
    if (released_ == submitted_) return kStagesNothingHeld;
    driverWake_.wait(lock, [&] { return finished_.back() > released_; });
    const int index = static_cast<int>(released_ % slots_);
    if (slot) *slot = index;
    return status_[static_cast<size_t>(index)];
}

// Does not wait for the stages, so call it after WaitOldest has returned for this line; the slot
// may be refilled at once.
void LineStages::ReleaseOldest() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (released_ < submitted_) ++released_;
}

void LineStages::Settle() {
    if (!Running()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    driverWake_.wait(lock, [&] { return finished_.back() == submitted_; });
}

void LineStages::Drop() {
    if (!Running()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    dropBelow_ = submitted_;
    released_ = submitted_;
    WakeStages();
    // A stage already inside its function still uses its slot, so the driver must not refill any
    // before this wait ends.
    driverWake_.wait(lock, [&] { return finished_.back() == submitted_; });
}

}  // namespace halftone_core
