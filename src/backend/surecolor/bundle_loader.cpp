#include "backend/surecolor/bundle_loader.h"

#include <dlfcn.h>

#include <atomic>

#include "foundation/dynlib.h"

namespace {

class DlopenBundleLoader final : public BundleLoader {
public:
    void* Open(const std::string& bundlePath) override {
        if (bundlePath.find('/') == std::string::npos) return nullptr;
        return dlopen(bundlePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    void* Symbol(void* bundle, const char* name) override { return GetProcAddress(bundle, name); }
    bool Close(void* bundle) override { return FreeLibrary(bundle) == 1; }
};

std::atomic<BundleLoader*> g_loader{nullptr};

}  // namespace

BundleLoader& SystemBundleLoader() {
    static DlopenBundleLoader loader;
    return loader;
}

void SetBundleLoader(BundleLoader* loader) {
    g_loader.store(loader);
}

BundleLoader& CurrentBundleLoader() {
    BundleLoader* loader = g_loader.load();
    return loader != nullptr ? *loader : SystemBundleLoader();
}
