// The job driver's base class on its own, for tests of its parts (geometry,
// separations, the settings file); it reads no calibration file.
#pragma once

#include <cstdint>
#include <string>

#include "job/vodra_prn.h"

namespace drivertest {

class Driver : public CVodraPrnBase {
public:
    using CVodraPrnBase::CVodraPrnBase;
    int ReadMCCFile(uint8_t*, std::string) override { return -1; }
};

}  // namespace drivertest
