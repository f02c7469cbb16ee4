// Stand-in libraries served from memory: a bundle path maps to a table of exported names,
// with counters of the loads, closes and symbol look-ups, so that tests can tell a cached
// bundle from a second load and a missing name from a missing library.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/surecolor/bundle_loader.h"

namespace prntest {

class FakeBundleRegistry final : public BundleLoader {
public:
    using Exports = std::vector<std::pair<std::string, void*>>;

    void Add(const std::string& path, const Exports& exports) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Bundle& b = m_bundles[path];
        b.exports.clear();
        for (const auto& [name, fn] : exports) b.exports[name] = fn;
    }
    // Delay of every load, to widen a race between threads.
    void SetOpenDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    void* Open(const std::string& path) override {
        std::this_thread::sleep_for(m_delay);
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_openCalls[path];
        const auto it = m_bundles.find(path);
        if (it == m_bundles.end()) return nullptr;
        ++it->second.opens;
        return &it->second;
    }
    void* Symbol(void* bundle, const char* name) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto* b = static_cast<Bundle*>(bundle);
        b->lookups.push_back(name);
        const auto it = b->exports.find(name);
        return it != b->exports.end() ? it->second : nullptr;
    }
    // As the foundation's FreeLibrary: DeinitialiseLib first, true only when it answered 0.
    bool Close(void* bundle) override {
        void* deinit = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto* b = static_cast<Bundle*>(bundle);
            ++b->closes;
            const auto it = b->exports.find("DeinitialiseLib");
            if (it != b->exports.end()) deinit = it->second;
        }
        return deinit != nullptr && reinterpret_cast<int32_t (*)()>(deinit)() == 0;
    }

    int Opens(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_bundles.find(path);
        return it != m_bundles.end() ? it->second.opens : 0;
    }
    int OpenCalls(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_openCalls.find(path);
        return it != m_openCalls.end() ? it->second : 0;
    }
    int Closes(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_bundles.find(path);
        return it != m_bundles.end() ? it->second.closes : 0;
    }
    std::vector<std::string> Lookups(const std::string& path) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_bundles.find(path);
        return it != m_bundles.end() ? it->second.lookups : std::vector<std::string>{};
    }

private:
    struct Bundle {
        std::map<std::string, void*> exports;
        std::vector<std::string> lookups;
        int opens = 0;
        int closes = 0;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Bundle> m_bundles;
    std::map<std::string, int> m_openCalls;
    std::chrono::milliseconds m_delay{0};
};

// Makes the bindings constructed in its scope use the loader.
class ScopedBundleLoader {
public:
    explicit ScopedBundleLoader(BundleLoader& loader) { SetBundleLoader(&loader); }
    ~ScopedBundleLoader() { SetBundleLoader(nullptr); }
    ScopedBundleLoader(const ScopedBundleLoader&) = delete;
    ScopedBundleLoader& operator=(const ScopedBundleLoader&) = delete;
};

}  // namespace prntest
