// A FIFO for the tests of readers that must never block on one. While the call under test
// runs, a watcher waits; when the call is still running after the grace time and a reader holds
// the FIFO open (blocked in its open or its read), the watcher opens it for writing and closes
// it again, which frees the reader with an end of file. The test then sees that the call hung
// instead of hanging itself.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace prntest {

class FifoTrap {
public:
    explicit FifoTrap(std::string path) : m_path(std::move(path)) { m_made = ::mkfifo(m_path.c_str(), 0600) == 0; }
    ~FifoTrap() {
        if (m_made) ::unlink(m_path.c_str());
    }
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }

    // Runs call; true when it was held by the FIFO (and had to be freed).
    template <class Call>
    bool Holds(Call&& call, std::chrono::milliseconds grace = std::chrono::milliseconds(2000)) {
        std::atomic<bool> held{false};
        bool done = false;
        std::mutex mutex;
        std::condition_variable finished;
        std::thread watcher([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (finished.wait_for(lock, grace, [&] { return done; })) return;
            while (!done) {
                // Succeeds only while a reader holds the FIFO open.
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    held = true;
                    ::close(fd);
                }
                finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
            }
        });
        call();
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_all();
        watcher.join();
        return held;
    }

private:
    std::string m_path;
    bool m_made = false;
};

}  // namespace prntest
