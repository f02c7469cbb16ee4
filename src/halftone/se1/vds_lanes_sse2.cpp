// The SSE2 copy of the variable-dot lane code, and the choice of copy at run time.
#include "halftone/se1/vds_lanes.h"

#include <cstdlib>

#if defined(__SSE2__)
#define VDS_LANES_NS sse2
#include "halftone/se1/vds_lanes_impl.h"
#undef VDS_LANES_NS
#endif

namespace se1::lanes {

namespace {
bool UseAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // The environment can hold the SSE2 copy on an AVX2 machine (to compare the two).
    static const bool use = __builtin_cpu_supports("avx2") && !std::getenv("PRN_VDS_NO_AVX2");
    return use;
#else
    return false;
#endif
}
}  // namespace

CommonFn SelectCommon() {
#if defined(__SSE2__)
    return UseAvx2() ? &avx2::CommonMiddle : &sse2::CommonMiddle;
#else
    return nullptr;
#endif
}

BoostFn SelectBoost() {
#if defined(__SSE2__)
    return UseAvx2() ? &avx2::BoostMiddle : &sse2::BoostMiddle;
#else
    return nullptr;
#endif
}

}  // namespace se1::lanes
