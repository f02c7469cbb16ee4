// Linearization libraries that fail in one way each (selected by a compile definition):
// no "GetKLNInterface" export, an export answering null, or a table without entries.
#include "abi/kln_abi.h"

#define VARIANT_EXPORT extern "C" __attribute__((visibility("default")))

VARIANT_EXPORT int InitialiseLib(PFN_HOST_VLOG) {
    return 0;
}
VARIANT_EXPORT int DeinitialiseLib() {
    return 0;
}

#if defined(KLN_VARIANT_NULL_TABLE)
VARIANT_EXPORT KLNInterface* GetKLNInterface() {
    return nullptr;
}
#elif defined(KLN_VARIANT_EMPTY_TABLE)
static KLNInterface g_empty{};
VARIANT_EXPORT KLNInterface* GetKLNInterface() {
    return &g_empty;
}
#endif
