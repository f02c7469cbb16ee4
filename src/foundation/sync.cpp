#include "foundation/sync.h"

#include <sys/time.h>

#include <cerrno>
#include <ctime>

#include "foundation/std_str.h"

namespace {

std::atomic<SysLib::SyncFaultFn> g_fault{nullptr};

// The error a pthread call should report in place of being made, 0 for none.
int InjectedFault(const char* call) {
    SysLib::SyncFaultFn fault = g_fault.load();
    return fault ? fault(call) : 0;
}

// Unlocks when the scope ends, also when an exception leaves it.
struct Unlock {
    pthread_mutex_t* mutex;
    ~Unlock() { pthread_mutex_unlock(mutex); }
};

}  // namespace

namespace SysLib {

void SetSyncFault(SyncFaultFn fault) {
    g_fault.store(fault);
}
int SyncFault(const char* call) {
    return InjectedFault(call);
}

MUTEX_INSTANCE::MUTEX_INSTANCE() {
    if (InjectedFault("pthread_mutex_init") != 0 || pthread_mutex_init(&mutex, nullptr) != 0)
        throw "MUTEX_INSTANCE: pthread_mutex_init fail";
}

MUTEX_INSTANCE::~MUTEX_INSTANCE() {
    pthread_mutex_destroy(&mutex);
}

MUTEX_LOCK::MUTEX_LOCK(MUTEX_INSTANCE& instance) : m_instance(&instance) {
    const pthread_t self = pthread_self();
    // Only the holder stores its own handle, so seeing it means this thread holds the lock.
    if (instance.owner.load() == self) {
        ++instance.depth;
        return;
    }
    if (InjectedFault("pthread_mutex_lock") != 0 || pthread_mutex_lock(&instance.mutex) != 0)
        throw "MUTEX_LOCK: pthread_mutex_lock fail";
    instance.owner.store(self);
    instance.depth = 1;
}

MUTEX_LOCK::~MUTEX_LOCK() {
    if (--m_instance->depth <= 0) {
        m_instance->owner.store(0);
        m_instance->depth = 0;
        pthread_mutex_unlock(&m_instance->mutex);
    }
}

}  // namespace SysLib

std::unique_ptr<WinStyleEvent> WinStyleEvent::New_ManualReset(bool initiallySignalled) {
    std::unique_ptr<WinStyleEvent_ManualReset> event(new WinStyleEvent_ManualReset());
    event->m_signalled = initiallySignalled;
    int error = InjectedFault("pthread_cond_init");
    if (error == 0) error = pthread_cond_init(&event->m_cond, nullptr);
    if (error != 0) event->Fail("Constructor::pthread_cond_init", error);
    error = InjectedFault("pthread_mutex_init");
    if (error == 0) error = pthread_mutex_init(&event->m_mutex, nullptr);
    if (error != 0) {
        pthread_cond_destroy(&event->m_cond);
        event->Fail("Constructor::pthread_mutex_init", error);
    }
    event->m_made = true;
    event->m_valid.store(true);
    return event;
}

WinStyleEvent_ManualReset::~WinStyleEvent_ManualReset() {
    m_valid.store(false);
    if (m_made) {
        pthread_mutex_destroy(&m_mutex);
        pthread_cond_destroy(&m_cond);
    }
}

void WinStyleEvent_ManualReset::Fail(const char* step, int error) {
    m_valid.store(false);
    CStdStr<char> text;
    text.Fmt("WinStyleEvent_ManualReset::%s %p", step, static_cast<void*>(this));
    throw StrErrorException(StrError(text, error));
}

void WinStyleEvent_ManualReset::CheckValid(const char* step) {
    if (!m_valid.load()) Fail(step, EFAULT);
}

void WinStyleEvent_ManualReset::Lock(const char* step) {
    int error = InjectedFault("pthread_mutex_lock");
    if (error == 0) error = pthread_mutex_lock(&m_mutex);
    if (error != 0) Fail(step, error);
}

void WinStyleEvent_ManualReset::Set() {
    CheckValid("SetState");
    Lock("SetState::pthread_mutex_lock");
    Unlock unlock{&m_mutex};
    m_signalled = true;
    int error = InjectedFault("pthread_cond_broadcast");
    if (error == 0) error = pthread_cond_broadcast(&m_cond);
    if (error != 0) Fail("SetState::pthread_cond_broadcast", error);
}

void WinStyleEvent_ManualReset::Reset() {
    CheckValid("SetState");
    Lock("SetState::pthread_mutex_lock");
    Unlock unlock{&m_mutex};
    m_signalled = false;
}

void WinStyleEvent_ManualReset::Wait() {
    CheckValid("Wait");
    Lock("Wait::pthread_mutex_lock");
    Unlock unlock{&m_mutex};
    while (!m_signalled) {
        int error = InjectedFault("pthread_cond_wait");
        if (error == 0) error = pthread_cond_wait(&m_cond, &m_mutex);
        if (error != 0) Fail("Wait::pthread_cond_wait", error);
    }
}

bool WinStyleEvent_ManualReset::Wait(unsigned milliseconds) {
    CheckValid("Wait");
    // Whole calendar seconds; 64-bit so that a huge time-out does not wrap to a short one.
    long long seconds = (static_cast<long long>(milliseconds) + 500) / 1000;
    if (seconds < 1) seconds = 1;
    struct timespec deadline;
    deadline.tv_sec = std::time(nullptr) + static_cast<time_t>(seconds);
    deadline.tv_nsec = 0;
    Lock("Wait::pthread_mutex_lock");
    Unlock unlock{&m_mutex};
    while (!m_signalled) {
        int error = InjectedFault("pthread_cond_timedwait");
        if (error == 0) error = pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
        if (error == ETIMEDOUT) return m_signalled;
        if (error != 0) Fail("Wait::pthread_cond_timedwait", error);
    }
    return true;
}

Semaphore::Semaphore() {
    pthread_cond_init(&m_cond, nullptr);
    pthread_mutex_init(&m_mutex, nullptr);
}

Semaphore::~Semaphore() {
    pthread_cond_destroy(&m_cond);
    pthread_mutex_destroy(&m_mutex);
}

void Semaphore::signal() {
    signal(1);
}

void Semaphore::signal(int n) {
    pthread_mutex_lock(&m_mutex);
    m_count += n;
    if (m_count > 0) {
        // Several units wake every waiter, so that units released together are
        // taken up together; the waiters re-check the count.
        if (n > 1)
            pthread_cond_broadcast(&m_cond);
        else
            pthread_cond_signal(&m_cond);
    }
    pthread_mutex_unlock(&m_mutex);
}

namespace {
struct timespec DeadlineIn(int seconds) {
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct timespec deadline;
    deadline.tv_sec = now.tv_sec + seconds;
    deadline.tv_nsec = now.tv_usec * 1000L;
    return deadline;
}
}  // namespace

bool Semaphore::wait(bool block, int seconds, bool once) {
    pthread_mutex_lock(&m_mutex);
    Unlock unlock{&m_mutex};
    m_lastWait = 2;
    if (m_count <= 0 && block) {
        if (once) {
            const struct timespec deadline = DeadlineIn(seconds);
            pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
        } else {
            while (m_count <= 0) {
                const struct timespec deadline = DeadlineIn(seconds);
                pthread_cond_timedwait(&m_cond, &m_mutex, &deadline);
            }
        }
    }
    if (m_count > 0) {
        --m_count;
        m_lastWait = 1;
    } else {
        m_lastWait = 0;
    }
    return m_lastWait == 1;
}
