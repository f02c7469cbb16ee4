// Jobs opening at the same time share one load of their model's bundle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2/htm2_load_library.h"
#include "htm2_stub.h"

namespace {

// Eight threads bind two printer models at the same moment, and each runs a one-page job from
// instance to deletion. The fake registry counts bundle opens while the stub library counts
// instances, so one open per bundle alongside eight instances shows that bindings share the load
// but not the instance.
TEST(HTM2BundleCache, BindingsOnManyThreadsLoadTheBundleOnce) {
    htm2stub::Stub().Reset();
    prntest::FakeBundleRegistry registry;
    const std::string folder = "/fake/threads/PlugIns/";
    registry.Add(folder + "HTM2/Mac/EPHR_KG02.plugin", htm2stub::Exports());
    registry.Add(folder + "HTM2/Mac/EPHR_KG01.plugin", htm2stub::Exports());
    registry.SetOpenDelay(std::chrono::milliseconds(20));  // every thread finds the cache empty
    prntest::ScopedBundleLoader scoped(registry);

    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::atomic<int> printed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop goes on changing it; the rest outlives the
        // threads through the joins.
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kThreads) std::this_thread::yield();
            // Even threads bind 3213 and odd ones 3217, four each.
            CHTM2LoadLibrary binding(folder.c_str(), t % 2 == 0 ? 3213 : 3217);
            // A failed step returns without counting, so it shows up as `printed` falling below 8.
            if (!binding.IsLoaded() || binding.CreateInstance(SpoolCallback, nullptr) != 0) return;
            if (binding.StartJob() == 0 && binding.StartPage(nullptr, 0, nullptr, 0, nullptr) == 0 &&
                binding.EndPage(1) == 0 && binding.EndJob() == 0 && binding.DeleteInstance() == 0)
                ++printed;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(printed.load(), kThreads);
    EXPECT_EQ(registry.OpenCalls(folder + "HTM2/Mac/EPHR_KG02.plugin"), 1);
    EXPECT_EQ(registry.OpenCalls(folder + "HTM2/Mac/EPHR_KG01.plugin"), 1);
    EXPECT_EQ(htm2stub::Stub().Created(), kThreads);
    EXPECT_EQ(htm2stub::Stub().Deleted(), kThreads);
    htm2stub::Stub().Reset();
}

}  // namespace
