// The visual-correction file reader.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "job/visual_correction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = prnfuzz::WriteInput("visual.vcc", data, size);
    CReadVCC reader;
    // Only a read that returns 1 is followed by GetLUT; summing every entry touches each table to
    // its end, where a sanitizer can catch a short one.
    if (reader.Read(path) == 1) {
        unsigned sum = 0;
        for (int t = 0; t < CReadVCC::kTableCount; ++t)
            for (int i = 0; i < CReadVCC::kTableSize; ++i) sum += reader.GetLUT(t)[i];
        (void)sum;
    }
    return 0;
}
