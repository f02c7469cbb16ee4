// The AVX2 copy of the variable-dot lane code (the same source as the SSE2 copy, built for
// machines that have AVX2; the choice is made at run time).
#include <cstdint>
#include <cstring>

#include "halftone/se1/vds_lanes.h"

#if defined(__x86_64__) && defined(__SSE2__)
#pragma GCC push_options
#pragma GCC target("avx2")
#define VDS_LANES_NS avx2
#include "halftone/se1/vds_lanes_impl.h"
#undef VDS_LANES_NS
#pragma GCC pop_options
#endif
