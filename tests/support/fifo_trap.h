// A FIFO for the tests of readers and writers that must never block on one. While the call
// under test runs, a watcher waits; when the call is still running after the grace time, it
// counts as held, and the watcher frees it: it keeps the FIFO open for reading (which lets a
// blocked writer's open return, and takes what it writes) and opens it for writing again and
// again (which gives a blocked reader an end of file). The test then sees that the call hung
// instead of hanging itself.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace prntest {

class FifoTrap {
public:
    explicit FifoTrap(std::string path) : m_path(std::move(path)) {
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
    }
    ~FifoTrap() {
        if (m_made) ::unlink(m_path.c_str());
    }
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    bool made() const { return m_made; }
    const std::string& path() const { return m_path; }

    // Runs call; true when it was held by the FIFO (and had to be freed).
    template <class Call>
    bool Holds(Call&& call, std::chrono::milliseconds grace = std::chrono::milliseconds(3000)) {
        std::atomic<bool> held{false};
        bool done = false;
        std::mutex mutex;
        std::condition_variable finished;
        std::thread watcher([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (finished.wait_for(lock, grace, [&] { return done; })) return;
            held = true;
            const int drain = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
            char bytes[4096];
            while (!done) {
                // Succeeds only while a reader holds the FIFO open.
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
                if (drain >= 0) {
                    while (::read(drain, bytes, sizeof bytes) > 0) {
                    }
                }
                finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; });
            }
            if (drain >= 0) ::close(drain);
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

// Paths in a folder that a ticket may name and that are no regular file: a FIFO (trapped, so a
// reader that opens it blocking is caught), a link to a device, and the folder itself.
class NotRegularFiles {
public:
    explicit NotRegularFiles(const std::filesystem::path& dir, const std::string& extension)
        : fifo((dir / ("fifo" + extension)).string()),
          m_device((dir / ("device" + extension)).string()),
          m_folder(dir.string()) {
        std::filesystem::create_symlink("/dev/null", m_device);
    }
    bool made() const { return fifo.made(); }
    std::vector<std::string> Paths() const { return {fifo.path(), m_device, m_folder}; }

    FifoTrap fifo;

private:
    std::string m_device, m_folder;
};

}  // namespace prntest
