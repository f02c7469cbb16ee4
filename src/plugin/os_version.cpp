/*
 * Answers system-version queries through one replaceable function pointer; with none installed, or
 * with a null response, the result is -5551.
 */
#include "plugin/os_version.h"

#include <atomic>

namespace {

constexpr int kQueryUnsupported = -5551;  // "selector not found"

int UnsupportedQuery(int32_t*) { return kQueryUnsupported; }

std::atomic<SystemVersionQueryFn> g_query{nullptr};

}  // namespace

int QuerySystemVersion(int32_t* response) {
    // Loaded once, so a concurrent swap cannot turn the tested pointer null before the call.
    SystemVersionQueryFn query = g_query.load();
    if (!response) return kQueryUnsupported;
    return query ? query(response) : UnsupportedQuery(response);
}

SystemVersionQueryFn SetSystemVersionQuery(SystemVersionQueryFn query) {
    return g_query.exchange(query);
}
