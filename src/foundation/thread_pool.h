// A fixed set of worker threads taking requests (function, data) from one
// first-in, first-out queue. PutSuspended holds requests back until
// ContinueSuspended releases them together.
#pragma once

#include <memory>

class clTHREADPOOL_QUEUE {
public:
    using Function = void (*)(void*);

    // Requests still queued are handed to the discard function, not run.
    virtual ~clTHREADPOOL_QUEUE() = default;
    // 0 when the pool is closed or there is no function (nor default function).
    virtual int Put(void* data, Function function) = 0;
    virtual int PutSuspended(void* data, Function function) = 0;
    virtual void ContinueSuspended() = 0;
    // No new requests; queued ones still run; waits (about 10 s at most) for the workers to leave.
    virtual void Shutdown() = 0;

    // threads in 2..100, otherwise 1 worker.
    static std::unique_ptr<clTHREADPOOL_QUEUE> New(int threads, Function discard, Function defaultFunction);
    // The processors of the machine, at least 1.
    static int GetEffectiveCpuCount();

    // For tests: how long Shutdown and the destructor each wait for the workers to leave, in
    // milliseconds (10 s unless set; below 0 restores that). Owners that must outlive their
    // workers cannot rely on this wait.
    static void SetLeaveWaitForTests(int milliseconds);
};
