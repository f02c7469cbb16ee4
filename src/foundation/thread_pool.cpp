#include "foundation/thread_pool.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <deque>

#include "foundation/sync.h"

namespace {

// A worker waits this long for a unit before it looks at the stop flag again.
constexpr int kWorkerWaitSeconds = 1;
// Shutdown and the destructor each look this many times, 100 ms apart, for the workers to leave.
constexpr int kLeaveRounds = 100;
std::atomic<int> g_leaveWaitMs{-1};  // set by tests: below 0, kLeaveRounds

class clTHREADPOOL_QUEUE_IMP : public clTHREADPOOL_QUEUE {
public:
    struct REQUEST {
        Function function;  // null: end of work
        void* data;
    };

    // Everything the workers touch. Each worker holds a reference, so the
    // state outlives a worker that is still busy when the pool gives up
    // waiting for it.
    struct State {
        std::atomic<bool> stop{false};
        bool closed = false;
        int threadCount = 0;
        int running = 0;
        int suspended = 0;
        Semaphore semaphore;
        Function discard = nullptr;
        Function defaultFunction = nullptr;
        SysLib::MUTEX_INSTANCE mutex;
        std::deque<REQUEST> queue;
    };

    clTHREADPOOL_QUEUE_IMP(int threads, Function discard, Function defaultFunction);
    ~clTHREADPOOL_QUEUE_IMP() override;

    int Put(void* data, Function function) override { return Queue(data, function, false); }
    int PutSuspended(void* data, Function function) override { return Queue(data, function, true); }
    void ContinueSuspended() override;
    void Shutdown() override;

private:
    static void* ThreadFunction(void* argument);
    int Queue(void* data, Function function, bool suspend);
    int Running();
    void WaitForWorkers();

    std::shared_ptr<State> m_state;
};

clTHREADPOOL_QUEUE_IMP::clTHREADPOOL_QUEUE_IMP(int threads, Function discard, Function defaultFunction)
    : m_state(std::make_shared<State>()) {
    State& s = *m_state;
    s.discard = discard;
    s.defaultFunction = defaultFunction;
    const int wanted = threads >= 2 && threads <= 100 ? threads : 1;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int created = 0;
    for (int i = 0; i < wanted; ++i) {
        auto* reference = new std::shared_ptr<State>(m_state);
        pthread_t thread;
        if (SysLib::SyncFault("pthread_create") == 0 &&
            pthread_create(&thread, &attributes, ThreadFunction, reference) == 0)
            ++created;
        else
            delete reference;  // skipped
    }
    pthread_attr_destroy(&attributes);
    {
        SysLib::MUTEX_LOCK lock(s.mutex);
        s.threadCount = created;
    }
    // Wait only for the threads that exist.
    for (int i = 0; i < 1000; ++i) {
        {
            SysLib::MUTEX_LOCK lock(s.mutex);
            if (s.running >= s.threadCount) break;
        }
        usleep(10000);
    }
}

void* clTHREADPOOL_QUEUE_IMP::ThreadFunction(void* argument) {
    std::shared_ptr<State> state = std::move(*static_cast<std::shared_ptr<State>*>(argument));
    delete static_cast<std::shared_ptr<State>*>(argument);
    State& s = *state;
    {
        SysLib::MUTEX_LOCK lock(s.mutex);
        ++s.running;
    }
    for (;;) {
        // Block for a unit instead of spinning; a bounded wait lets the
        // worker notice the stop flag.
        if (!s.semaphore.wait(true, kWorkerWaitSeconds, true)) {
            if (s.stop.load()) break;
            continue;
        }
        REQUEST request;
        {
            SysLib::MUTEX_LOCK lock(s.mutex);
            // The end request stays at the front, so every worker reaching it leaves.
            if (s.queue.empty() || s.queue.front().function == nullptr) break;
            request = s.queue.front();
            s.queue.pop_front();
        }
        try {
            request.function(request.data);
        } catch (...) {
            // A failing request does not end its worker.
        }
    }
    {
        SysLib::MUTEX_LOCK lock(s.mutex);
        --s.running;
    }
    return nullptr;
}

int clTHREADPOOL_QUEUE_IMP::Queue(void* data, Function function, bool suspend) {
    State& s = *m_state;
    if (function == nullptr) function = s.defaultFunction;
    if (function == nullptr) return 0;
    {
        SysLib::MUTEX_LOCK lock(s.mutex);
        if (s.closed) return 0;
        s.queue.push_back(REQUEST{function, data});
        if (suspend) ++s.suspended;
    }
    if (!suspend) s.semaphore.signal();
    return 1;
}

void clTHREADPOOL_QUEUE_IMP::ContinueSuspended() {
    State& s = *m_state;
    int n;
    {
        SysLib::MUTEX_LOCK lock(s.mutex);
        n = s.suspended;
        if (n <= 0) return;
        s.suspended = 0;
    }
    s.semaphore.signal(n);
}

int clTHREADPOOL_QUEUE_IMP::Running() {
    SysLib::MUTEX_LOCK lock(m_state->mutex);
    return m_state->running;
}

void clTHREADPOOL_QUEUE_IMP::WaitForWorkers() {
    const int set = g_leaveWaitMs.load();
    const int rounds = set < 0 ? kLeaveRounds : (set + 99) / 100;
    for (int i = 0; i < rounds; ++i) {
        if (Running() == 0) return;
        usleep(100000);
    }
}

void clTHREADPOOL_QUEUE_IMP::Shutdown() {
    State& s = *m_state;
    int units;
    {
        SysLib::MUTEX_LOCK lock(s.mutex);
        s.closed = true;
        s.queue.push_back(REQUEST{nullptr, nullptr});
        units = (s.suspended > 0 ? s.suspended : 0) + s.threadCount;
        s.suspended = 0;
    }
    s.semaphore.signal(units);
    WaitForWorkers();
}

clTHREADPOOL_QUEUE_IMP::~clTHREADPOOL_QUEUE_IMP() {
    State& s = *m_state;
    s.stop.store(true);
    int threads;
    {
        SysLib::MUTEX_LOCK lock(s.mutex);
        for (const REQUEST& request : s.queue)
            if (s.discard != nullptr) s.discard(request.data);
        s.queue.clear();
        threads = s.threadCount;
    }
    s.semaphore.signal(threads);
    WaitForWorkers();
    // A worker still inside a request keeps its own reference to the state.
}

}  // namespace

std::unique_ptr<clTHREADPOOL_QUEUE> clTHREADPOOL_QUEUE::New(int threads, Function discard,
                                                            Function defaultFunction) {
    return std::make_unique<clTHREADPOOL_QUEUE_IMP>(threads, discard, defaultFunction);
}

void clTHREADPOOL_QUEUE::SetLeaveWaitForTests(int milliseconds) {
    g_leaveWaitMs.store(milliseconds);
}

int clTHREADPOOL_QUEUE::GetEffectiveCpuCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n >= 1 ? static_cast<int>(n) : 1;
}
