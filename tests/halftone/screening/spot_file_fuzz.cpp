// libFuzzer entry of the spot-file reader (built by tests.cmake when clang is there).
#include "spot_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spotfuzz::FuzzOne(data, size);
    return 0;
}
