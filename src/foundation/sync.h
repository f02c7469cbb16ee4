// Recursive mutex with scoped lock, manual-reset event and counting semaphore
// over POSIX threads.
#pragma once

#include <pthread.h>

#include <atomic>
#include <memory>

namespace SysLib {

// Fault injection for tests: when set, the function is asked before each
// pthread call (by its name) and a non-zero answer is taken as that call's
// error number. Null restores the real calls.
using SyncFaultFn = int (*)(const char* call);
void SetSyncFault(SyncFaultFn fault);
// The injected error for a call, 0 when none (also used around pthread_create).
int SyncFault(const char* call);

class MUTEX_INSTANCE {
public:
    // Throws "MUTEX_INSTANCE: pthread_mutex_init fail" (const char*).
    MUTEX_INSTANCE();
    ~MUTEX_INSTANCE();
    MUTEX_INSTANCE(const MUTEX_INSTANCE&) = delete;
    MUTEX_INSTANCE& operator=(const MUTEX_INSTANCE&) = delete;

    pthread_mutex_t mutex;
    std::atomic<pthread_t> owner{0};  // 0 when free
    int depth = 0;                    // nested locks of the owner
};

class MUTEX_LOCK {
public:
    // Throws "MUTEX_LOCK: pthread_mutex_lock fail" (const char*).
    explicit MUTEX_LOCK(MUTEX_INSTANCE& instance);
    ~MUTEX_LOCK();
    MUTEX_LOCK(const MUTEX_LOCK&) = delete;
    MUTEX_LOCK& operator=(const MUTEX_LOCK&) = delete;

private:
    MUTEX_INSTANCE* m_instance;
};

}  // namespace SysLib

// Every failure throws StrErrorException; after one the event is unusable and
// every call throws with error number 14.
class WinStyleEvent {
public:
    virtual ~WinStyleEvent() = default;
    virtual void Set() = 0;
    virtual void Reset() = 0;
    virtual void Wait() = 0;
    // Whole calendar seconds: max(1, (ms + 500) / 1000). True when set.
    virtual bool Wait(unsigned milliseconds) = 0;

    static std::unique_ptr<WinStyleEvent> New_ManualReset(bool initiallySignalled);
};

class WinStyleEvent_ManualReset : public WinStyleEvent {
public:
    ~WinStyleEvent_ManualReset() override;
    void Set() override;
    void Reset() override;
    void Wait() override;
    bool Wait(unsigned milliseconds) override;

private:
    friend class WinStyleEvent;
    WinStyleEvent_ManualReset() = default;
    [[noreturn]] void Fail(const char* step, int error);
    void Lock(const char* step);
    void CheckValid(const char* step);

    pthread_mutex_t m_mutex;
    pthread_cond_t m_cond;
    bool m_signalled = false;
    std::atomic<bool> m_valid{false};
    bool m_made = false;  // both mutex and condition variable were initialised
};

class Semaphore {
public:
    Semaphore();
    virtual ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void signal();
    // Adds n units; more than one unit wakes every waiter.
    void signal(int n);
    // block false: poll. once: one timed wait of seconds. Otherwise waits in
    // rounds of seconds until a unit can be taken.
    bool wait(bool block, int seconds, bool once);

private:
    pthread_cond_t m_cond;
    pthread_mutex_t m_mutex;
    int m_count = 0;
    int m_lastWait = 0;  // 0 not taken, 1 taken, 2 in progress
};
