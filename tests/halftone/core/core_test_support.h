// Shared pieces of the halftoner-core tests: a logger that keeps every message, a job driver
// on it, a scratch folder, and the stand-in library folders.
#pragma once

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace coretest {

// A logger that keeps every message.
class Log : public prntest::CapturingLogger {
public:
    Log() : CapturingLogger("CoreTest") {}
};

// A scratch folder removed with the object, and files written into it.
class TempDir : public prntest::TempDir {
public:
    std::string File(const std::string& name, const std::string& content) const {
        const std::string full = *this / name;
        prntest::WriteFile(full, content);
        return full;
    }
};

// Folder holding the stand-in kln.dll and DbgOut.dll.
inline std::string StubFolder() {
    return PRN_STUB_DIR;
}
inline bool StubsBuilt() {
    return std::filesystem::exists(StubFolder() + "/kln.dll");
}
inline std::string TestLibFolder(const std::string& variant) {
    return std::string(PRN_TEST_LIB_DIR) + "/kln_" + variant;
}
inline std::string LayoutFixture(int layout) {
    return std::string(KLN_FIXTURE_DIR) + "/layout-" + std::to_string(layout) + ".kln";
}

inline std::unique_ptr<CVodraPrn> MakeDriver(Log& log) {
    return std::make_unique<CVodraPrn>(nullptr, 0, log.get());
}

}  // namespace coretest

#define SKIP_WITHOUT_STUBS()                                                         \
    do {                                                                             \
        if (!coretest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built"; \
    } while (0)
