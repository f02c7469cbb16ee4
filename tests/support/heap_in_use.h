// The bytes the process holds on its heap, for tests that check a damaged size was refused before
// anything was allocated for it. Under the address sanitizer its allocator is asked; otherwise
// the C library's allocator statistics (its arenas and its mapped blocks).
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PRN_HEAP_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PRN_HEAP_SANITIZER 1
#endif
#endif

#ifdef PRN_HEAP_SANITIZER
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace prntest {

inline std::size_t HeapBytesInUse() {
#ifdef PRN_HEAP_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace prntest
