/*
 * Forwards version queries to a process-wide, atomically swappable callback, or fails with a fixed
 * code when none is set.
 */
#include "job/os_version.h"

#include <atomic>

namespace {

constexpr int kQueryUnsupported = -5551;  // "selector not found"

int UnsupportedQuery(int*) {
    return kQueryUnsupported;
}

std::atomic<SystemVersionQueryFn> g_query{nullptr};

}  // namespace

int HostOsVersionBcd(int* response) {
    // Loaded once, so the null test and the call use the same pointer.
    SystemVersionQueryFn query = g_query.load();
    if (!response) return kQueryUnsupported;
    return query ? query(response) : UnsupportedQuery(response);
}

SystemVersionQueryFn SetSystemVersionQuery(SystemVersionQueryFn query) {
    return g_query.exchange(query);
}
