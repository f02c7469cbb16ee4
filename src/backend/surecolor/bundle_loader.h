// Loading the printer vendor's libraries of the SureColor back-ends. A library is named by
// the path of its bundle ("<plug-in folder>HTM2/Mac/EPHR_KG00.plugin"); on this platform that
// path is the library's ELF shared object itself, loaded as it is (no search, no suffix).
#pragma once

#include <string>

class BundleLoader {
public:
    virtual ~BundleLoader() = default;
    // Null when the bundle is missing or its code cannot be loaded.
    virtual void* Open(const std::string& bundlePath) = 0;
    // Null when the bundle has no such export.
    virtual void* Symbol(void* bundle, const char* name) = 0;
    // Releases a bundle the way the foundation's FreeLibrary does (DeinitialiseLib first when
    // exported); true only when that answered 0 and the bundle was closed.
    virtual bool Close(void* bundle) = 0;
};

// dlopen over the bundle path; only paths that name a folder are loaded, so that a bare
// name never reaches the loader's search path.
BundleLoader& SystemBundleLoader();

// The loader that bindings made from now on use; null restores the system loader. For
// tests that serve stand-in libraries from memory or count the loads.
void SetBundleLoader(BundleLoader* loader);
BundleLoader& CurrentBundleLoader();
