/*
 * Loads a plug-in bundle into a process-wide map, looks its entry points up by name and forwards
 * calls to them. The constructor takes the bundle from the map or opens it, then GetProcAddress
 * fills the function pointers and decides whether the loader is bound. Each forwarding call tests
 * that result and its own pointer first, so no call goes through a null pointer. The map and its
 * mutex are shared by all loaders; the pointers and the call lock belong to one.
 */
#include "backend/contone/contone_loader.h"

#include <dlfcn.h>

#include <atomic>

#include "foundation/dynlib.h"
#include "job/ticket_reading.h"

namespace {

// SetContoneBundleOpener writes this without taking the map's mutex, so it has to be atomic; null
// selects dlopen.
std::atomic<ContoneBundleOpenFn> g_opener{nullptr};

void* OpenBundle(const char* path) {
    if (ContoneBundleOpenFn open = g_opener.load()) return open(path);
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

// A path that names a file inside a folder: it has a slash and its last part is a plain file
// name. Anything else would make the system search for a library or open a folder.
bool IsFileInFolder(const char* path) {
    // Must come before the std::string is built, which may not be given a null pointer.
    if (path == nullptr) return false;
    const std::string text(path);
    const std::size_t slash = text.rfind('/');
    // "/a/b.so" has "b.so" tested; "b.so" alone has no slash and is refused.
    return slash != std::string::npos && ticket_reading::IsPlainFileName(text.substr(slash + 1));
}

template <typename Fn>
Fn Lookup(void* bundle, const char* name) {
    return reinterpret_cast<Fn>(::GetProcAddress(bundle, name));
}

}  // namespace

std::map<std::string, void*> CWrenDLL::m_PluginMap;
std::mutex CWrenDLL::m_PluginMapMutex;

void SetContoneBundleOpener(ContoneBundleOpenFn open) {
    g_opener.store(open);
}

CWrenDLL::CWrenDLL(const char* path, bool useBandOut2) {
    if (IsFileInFolder(path)) {
        std::lock_guard<std::mutex> guard(m_PluginMapMutex);
        auto found = m_PluginMap.find(path);
        if (found != m_PluginMap.end()) {
            m_bundle = found->second;
        } else if (void* bundle = OpenBundle(path)) {
            // Only a bundle that opened is stored, so a path that failed is tried again by the
            // next loader given it.
            m_PluginMap.emplace(path, bundle);
            m_bundle = bundle;
        }
    }
    // A bundle that lacks an entry point stays in the map: only this loader is unbound, and
    // another asking for the other band function may still bind.
    m_bound = m_bundle != nullptr && GetProcAddress(useBandOut2);
    if (!m_bound) m_errorText = kLoadError;
}

CWrenDLL::~CWrenDLL() {
    // The bundle stays loaded and cached for later jobs.
    m_bundle = nullptr;
    m_InitJob = nullptr;
    m_InitPage = nullptr;
    m_BandOut = nullptr;
    m_TerminatePage = nullptr;
    m_DestroyJob = nullptr;
    m_ResetJob = nullptr;
    m_TerminatePageEx = nullptr;
    m_BandOut2 = nullptr;
}

// Fills only the chosen band pointer, so the other band call answers kNotBound even on a bound
// loader.
bool CWrenDLL::GetProcAddress(bool useBandOut2) {
    if (m_bundle == nullptr) return false;
    m_InitJob = Lookup<ContoneInitJobFn>(m_bundle, kContoneInitJobName);
    m_InitPage = Lookup<ContoneInitPageFn>(m_bundle, kContoneInitPageName);
    if (useBandOut2) {
        m_BandOut2 = Lookup<ContoneBandOut2Fn>(m_bundle, kContoneBandOut2Name);
        if (m_BandOut2 == nullptr) return false;
    } else {
        m_BandOut = Lookup<ContoneBandOutFn>(m_bundle, kContoneBandOutName);
        if (m_BandOut == nullptr) return false;
    }
    m_TerminatePage = Lookup<ContoneTerminatePageFn>(m_bundle, kContoneTerminatePageName);
    m_DestroyJob = Lookup<ContoneDestroyJobFn>(m_bundle, kContoneDestroyJobName);
    m_ResetJob = Lookup<ContoneResetJobFn>(m_bundle, kContoneResetJobName);
    m_TerminatePageEx = Lookup<ContoneTerminatePageExFn>(m_bundle, kContoneTerminatePageExName);
    return m_InitJob != nullptr && m_InitPage != nullptr && m_TerminatePage != nullptr &&
           m_DestroyJob != nullptr && m_ResetJob != nullptr && m_TerminatePageEx != nullptr;
}

int32_t CWrenDLL::InitJob(void** handle, tagPRTSTRUCT3* prt, tagOPTION* option) {
    if (!m_bound || m_InitJob == nullptr) return kNotBound;
    SysLib::MUTEX_LOCK lock(m_mutex);
    return m_InitJob(handle, prt, option);
}

int32_t CWrenDLL::InitPage(void* handle, tagHTSTRUCT3* page) {
    if (!m_bound || m_InitPage == nullptr) return kNotBound;
    SysLib::MUTEX_LOCK lock(m_mutex);
    return m_InitPage(handle, page);
}

int32_t CWrenDLL::BandOut(void* handle, const tagRECT* band, tagBANDBMP* bitmap, tagBANDBMP* second,
                          const tagRECT* page, tagOSDEP3* scratch) {
    if (!m_bound || m_BandOut == nullptr) return kNotBound;
    SysLib::MUTEX_LOCK lock(m_mutex);
    return m_BandOut(handle, band, bitmap, second, page, scratch);
}

int32_t CWrenDLL::BandOut2(void* handle, int32_t count, tagBANDDATAINFO* const* list, tagOSDEP3* scratch) {
    if (!m_bound || m_BandOut2 == nullptr) return kNotBound;
    return m_BandOut2(handle, count, list, scratch);
}

int32_t CWrenDLL::TerminatePageEx(void* handle, tagTPINFOSTRUCT* info) {
    if (!m_bound || m_TerminatePageEx == nullptr) return kNotBound;
    SysLib::MUTEX_LOCK lock(m_mutex);
    return m_TerminatePageEx(handle, info);
}

// The loader keeps no record of plug-in jobs and its destructor ends none: whoever holds a handle
// from InitJob has to pass it here.
int32_t CWrenDLL::DestroyJob(void* handle) {
    if (!m_bound || m_DestroyJob == nullptr) return kNotBound;
    SysLib::MUTEX_LOCK lock(m_mutex);
    return m_DestroyJob(handle);
}
