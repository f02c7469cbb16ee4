// A tiny library of the plug-in family for the loader tests. The build makes
// several of them from this file: HAS_INIT / INIT_RESULT / HAS_DEINIT choose
// which exports exist and what they answer. Each export counts its calls and
// reports them through the log function it was given.
#include <cstdarg>

#include "abi/library_abi.h"

namespace {
using LogFn = PFN_HOST_VLOG;
LogFn g_log = nullptr;
int g_initCalls = 0;
int g_deinitCalls = 0;

void Report(const char* what, ...) {
    if (g_log == nullptr) return;
    va_list args;
    va_start(args, what);
    g_log(0, what, args);
    va_end(args);
}
}  // namespace

extern "C" {

#if HAS_INIT
__attribute__((visibility("default"))) int InitialiseLib(LogFn log) {
    g_log = log;
    ++g_initCalls;
    Report("InitialiseLib %s", LIB_NAME);
    return INIT_RESULT;
}
#endif

#if HAS_DEINIT
__attribute__((visibility("default"))) int DeinitialiseLib() {
    ++g_deinitCalls;
    Report("DeinitialiseLib %s", LIB_NAME);
    return 0;
}
#endif

__attribute__((visibility("default"))) int FamilyLibFunction() {
    return 42;
}
__attribute__((visibility("default"))) int FamilyLibInitCalls() {
    return g_initCalls;
}
__attribute__((visibility("default"))) int FamilyLibDeinitCalls() {
    return g_deinitCalls;
}
}
