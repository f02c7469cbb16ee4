// Loads a contone driver plug-in (CWrenDLL), binds its entry points and serialises the calls
// made through one loader. Every bundle loaded stays loaded for the process, cached by its
// path, so a plug-in is loaded once per process and path; jobs that share a cached bundle each
// have their own loader and plug-in job handle.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "abi/contone_plugin_abi.h"
#include "foundation/sync.h"

class CWrenDLL {
public:
    // Never fails: a bundle that cannot be loaded, or lacks an entry point, leaves the loader
    // unbound with its error text set. Only a folder path joined with a plain file name is
    // loaded; a bare name (which the system would look for on the library search path) or a
    // path ending in a folder is refused the same way. Throws
    // "MUTEX_INSTANCE: pthread_mutex_init fail" when the loader's lock cannot be made.
    CWrenDLL(const char* path, bool useBandOut2);
    virtual ~CWrenDLL();
    CWrenDLL(const CWrenDLL&) = delete;
    CWrenDLL& operator=(const CWrenDLL&) = delete;

    // True when InitJob, InitPage, the chosen band function, TerminatePage, DestroyJob,
    // ResetJob and TerminatePageEx were all found.
    bool IsBound() const { return m_bound; }
    // Empty, or "Can't load Epson contone plugin" whenever the loader is not bound.
    const std::string& ErrorText() const { return m_errorText; }

    // The plug-in's calls. Each answers kNotBound without calling into the plug-in when the
    // loader is not bound or that entry point was not bound. All but BandOut2 hold the
    // loader's lock during the call.
    int32_t InitJob(void** handle, tagPRTSTRUCT3* prt, tagOPTION* option);
    int32_t InitPage(void* handle, tagHTSTRUCT3* page);
    int32_t BandOut(void* handle, const tagRECT* band, tagBANDBMP* bitmap, tagBANDBMP* second,
                    const tagRECT* page, tagOSDEP3* scratch);
    int32_t BandOut2(void* handle, int32_t count, tagBANDDATAINFO* const* list, tagOSDEP3* scratch);
    int32_t TerminatePageEx(void* handle, tagTPINFOSTRUCT* info);
    int32_t DestroyJob(void* handle);

    static constexpr int32_t kNotBound = -1;
    static constexpr const char* kLoadError = "Can't load Epson contone plugin";

private:
    bool GetProcAddress(bool useBandOut2);

    SysLib::MUTEX_INSTANCE m_mutex;
    ContoneInitJobFn m_InitJob = nullptr;
    ContoneInitPageFn m_InitPage = nullptr;
    ContoneBandOutFn m_BandOut = nullptr;
    ContoneTerminatePageFn m_TerminatePage = nullptr;
    ContoneDestroyJobFn m_DestroyJob = nullptr;
    ContoneResetJobFn m_ResetJob = nullptr;
    ContoneTerminatePageExFn m_TerminatePageEx = nullptr;
    ContoneBandOut2Fn m_BandOut2 = nullptr;
    void* m_bundle = nullptr;  // borrowed from the cache, never closed
    bool m_bound = false;
    std::string m_errorText;

    // Path (compared byte-wise) to loaded bundle; entries are never removed. Looked up and
    // filled under m_PluginMapMutex, which is held across a load so each path loads once.
    static std::map<std::string, void*> m_PluginMap;
    static std::mutex m_PluginMapMutex;
};

// For tests: replaces how a bundle is opened (null restores dlopen with RTLD_NOW | RTLD_LOCAL).
// The opener runs under the cache's lock.
using ContoneBundleOpenFn = void* (*)(const char* path);
void SetContoneBundleOpener(ContoneBundleOpenFn open);
