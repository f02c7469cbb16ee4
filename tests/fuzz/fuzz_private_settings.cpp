// The module's private settings file, read as a job reads it (and completed by it).
#include <cstdarg>
#include <cstdint>
#include <string>

#include "foundation/logger.h"
#include "fuzz_support.h"
#include "job/vodra_prn.h"

namespace {
void SilentLog(unsigned, const char*, va_list) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CLogger logger(&SilentLog);
    const std::string path = prnfuzz::WriteInput("ZKPrn.ini", data, size);
    CVodraPrn driver(nullptr, 0, &logger);
    driver.installFolder = prnfuzz::Folder();
    driver.ReadPrivateIni(path);
    return 0;
}
