#include "foundation/dynlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

namespace {

std::atomic<PFN_HOSTLOG> g_moduleHostLog{nullptr};

using InitialiseLibFn = PFN_INITIALISELIB;
using DeinitialiseLibFn = PFN_DEINITIALISELIB;

void CopyOut(const std::string& text, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Removes the last component and returns it; a component "." goes together
// with the one before it. False when there is no '/' left to cut at.
bool CutLastComponent(std::string& path, std::string* removed = nullptr) {
    for (;;) {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos) return false;
        const std::string last = path.substr(slash + 1);
        path.erase(slash);
        if (last != ".") {
            if (removed) *removed = last;
            return true;
        }
    }
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void SetModuleHostLog(PFN_HOSTLOG hostLog) {
    g_moduleHostLog.store(hostLog);
}
PFN_HOSTLOG GetModuleHostLog() {
    return g_moduleHostLog.load();
}

void* LoadLibrary(const char* path) {
    if (path == nullptr) return nullptr;
    void* library = dlopen(path, RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return nullptr;
    auto initialise = reinterpret_cast<InitialiseLibFn>(dlsym(library, "InitialiseLib"));
    if (initialise != nullptr && (initialise(GetModuleHostLog()) & 0xff) == 0) return library;
    auto deinitialise = reinterpret_cast<DeinitialiseLibFn>(dlsym(library, "DeinitialiseLib"));
    if (deinitialise != nullptr) deinitialise();
    dlclose(library);
    return nullptr;
}

void* GetProcAddress(void* library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    return dlsym(library, name);
}

int FreeLibrary(void* library) {
    if (library == nullptr) return 0;
    auto deinitialise = reinterpret_cast<DeinitialiseLibFn>(dlsym(library, "DeinitialiseLib"));
    const bool deinitialised = deinitialise != nullptr && deinitialise() == 0;
    const bool closed = dlclose(library) == 0;
    return deinitialised && closed ? 1 : 0;
}

std::string HostApplicationPath(const std::string& executablePath) {
    // Only <bundle>.app/Contents/MacOS/<name> is cut back to the bundle.
    std::string path = executablePath;
    std::string name, macos, contents;
    if (!CutLastComponent(path, &name) || !CutLastComponent(path, &macos) ||
        !CutLastComponent(path, &contents))
        return executablePath;
    const std::size_t slash = path.rfind('/');
    const std::string bundle = slash == std::string::npos ? path : path.substr(slash + 1);
    if (macos != "MacOS" || contents != "Contents" || bundle.size() <= 4 || !EndsWith(bundle, ".app"))
        return executablePath;
    return path;
}

int GetModuleFileName(const void* library, char* buffer, int size) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    if (buffer == nullptr || size <= 0) return 0;
    if (library != nullptr) {
        void* symbol = dlsym(const_cast<void*>(library), "InitialiseLib");
        if (symbol == nullptr) return 0;
        Dl_info info;
        if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return 0;
        CopyOut(info.dli_fname, buffer, size);
        return 1;
    }
    char exe[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", exe, PATH_MAX);
    if (n <= 0 || n >= size) return 0;  // unavailable, or does not fit the buffer
    exe[n] = '\0';
    CopyOut(HostApplicationPath(exe), buffer, size);
    return 0;
}

std::string ExecutableFolder() {
    char exe[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", exe, PATH_MAX);
    if (n <= 0) return {};
    exe[n] = '\0';
    std::string path(exe);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void* LoadCompanionLibrary(const std::string& applicationFolder, const char* fileName) {
    if (!applicationFolder.empty())
        if (void* h = LoadLibrary((applicationFolder + "/" + fileName).c_str())) return h;
    const std::string exeFolder = ExecutableFolder();
    if (!exeFolder.empty())
        if (void* h = LoadLibrary((exeFolder + "/" + fileName).c_str())) return h;
    return LoadLibrary(fileName);
}
