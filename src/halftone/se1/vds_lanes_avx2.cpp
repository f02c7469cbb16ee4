// The AVX2 copy of the variable-dot lane code (the same source as the SSE2 copy, built for
// machines that have AVX2; the choice is made at run time).
#include <cstdint>
#include <cstring>

#include "halftone/se1/vds_lanes.h"

#if defined(__x86_64__) && defined(__SSE2__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define VDS_LANES_NS avx2
#define VDS_LANES_SHUFFLE 1
#include "halftone/se1/vds_lanes_impl.h"
#undef VDS_LANES_SHUFFLE
#undef VDS_LANES_NS
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
