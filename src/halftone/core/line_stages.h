// A fixed number of stage threads over a bounded ring of line slots, for routines that run their
// lines behind the job driver. The driver thread fills the next free slot with what a line needs
// (its input copy and the values it captured), submits it, and later takes the lines back in the
// order they went in. Stage s of a line runs after stage s - 1 of the same line has finished, and
// each stage runs its lines in order on a thread of its own: the state a stage carries from line to
// line (error rows, a random index) belongs to that one thread.
//
// What a slot holds is the caller's: the ring only counts lines. A stage that fails (an error code
// above 0, or an exception) marks its line failed; the line's later stages are skipped and the
// failure is what the driver gets when it takes that line back. The lines after it still run.
//
// All of it is meant to be driven from one thread (the job driver's); the stage threads only run
// the stage function.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace halftone_core {

// Errors of the ring.
enum : int {
    kStagesNotRunning = 1100,   // a line was handed to a ring whose threads are not running
    kStagesBadShape = 1101,     // fewer than one stage or one slot
    kStagesCannotStart = 1102,  // a stage thread could not be created
    kStagesAlreadyRunning = 1103,
    kStageThrew = 1104,         // a stage function threw on the line
    kStagesNothingHeld = 1105,  // a line was asked for with none in flight
};

class LineStages {
public:
    // Runs stage `stage` of the line held in ring slot `slot`: 0, or an error code above 0.
    using StageFn = int (*)(void* context, int stage, int slot);

    LineStages() = default;
    ~LineStages() { Stop(); }
    LineStages(const LineStages&) = delete;
    LineStages& operator=(const LineStages&) = delete;

    // Starts one thread per stage over a ring of `slots` slots. 0, or kStagesBadShape,
    // kStagesCannotStart, kStagesAlreadyRunning.
    int Start(int stages, int slots, StageFn fn, void* context);
    // Ends the threads: a stage that is running finishes its line, the lines not yet run are
    // dropped, and the ring is empty and may be started again. Safe to call twice. The lines are
    // forgotten (InFlight() is 0) as the call begins, before it waits for the threads.
    void Stop();

    bool Running() const { return !threads_.empty(); }
    int Slots() const { return slots_; }

    // The slot the next line goes into; -1 when the ring is not running or every slot holds a line
    // not yet taken back (the driver takes the oldest back first: WaitOldest is where it waits).
    int NextSlot();
    // Hands the line written into NextSlot()'s slot to the first stage.
    void Submit();
    // Lines submitted and not yet taken back (safe to ask from any thread).
    int InFlight() const;
    // Waits until the oldest line in flight has passed every stage and names its slot: 0, the
    // line's failure, or kStagesNotRunning / kStagesNothingHeld (then *slot is -1). The line stays
    // in its slot until ReleaseOldest.
    int WaitOldest(int* slot);
    // Frees the oldest line's slot.
    void ReleaseOldest();
    // Waits until every line in flight has passed every stage; the lines stay held, and the stages
    // are idle until the next Submit.
    void Settle();
    // Drops every line in flight: the stages skip those they have not begun, the call waits for
    // those they are running, and every slot is free again. The lines are forgotten (InFlight() is
    // 0) as the call begins, before it waits.
    void Drop();

private:
    void RunStage(int stage);
    void WakeStages();

    StageFn fn_ = nullptr;
    void* context_ = nullptr;
    int slots_ = 0;
    int stages_ = 0;
    std::vector<std::thread> threads_;

    mutable std::mutex mutex_;
    // Per stage: it may have work, or the ring stops.
    std::unique_ptr<std::condition_variable[]> stageWake_;
    std::condition_variable driverWake_;  // a line passed the last stage
    bool stopping_ = false;
    int64_t submitted_ = 0;          // lines handed to the first stage
    int64_t released_ = 0;           // lines taken back
    int64_t dropBelow_ = 0;          // lines before this one are skipped by every stage
    std::vector<int64_t> finished_;  // per stage: lines it is done with
    std::vector<int> status_;        // per slot: 0, or the failure of the line in it
};

}  // namespace halftone_core
