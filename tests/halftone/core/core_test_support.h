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
#include "support/host_log.h"
#include "support/test_dirs.h"
#include "plugin/vodra_prn.h"

namespace coretest {

inline std::vector<std::pair<unsigned, std::string>>& Lines() {
    static std::vector<std::pair<unsigned, std::string>> lines;
    return lines;
}

inline void HostLog(unsigned code, const char* format, va_list args) {
    Lines().emplace_back(code - 1, prntest::HostLogText(format, args));  // the host receives code + 1
}

class Log {
public:
    Log() : logger(&HostLog) {
        Lines().clear();
        logger.Initialise(4, "CoreTest", "CoreTest", ".");
    }
    ~Log() { Lines().clear(); }
    bool Has(unsigned code, const std::string& text) const {
        for (const auto& [c, t] : Lines())
            if (c == code && t == text) return true;
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : Lines()) n += line.second == text;
        return n;
    }
    size_t Size() const { return Lines().size(); }
    void Clear() { Lines().clear(); }
    CLogger logger;
};

// A scratch folder removed with the object, and files written into it.
class TempDir : public prntest::TempDir {
public:
    std::string File(const std::string& name, const std::string& content) const {
        const std::string full = *this / name;
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }
};

// Folder holding the stand-in kln.dll and DbgOut.dll.
inline std::string StubFolder() { return PRN_STUB_DIR; }
inline bool StubsBuilt() { return std::filesystem::exists(StubFolder() + "/kln.dll"); }
inline std::string TestLibFolder(const std::string& variant) {
    return std::string(PRN_TEST_LIB_DIR) + "/kln_" + variant;
}
inline std::string LayoutFixture(int layout) {
    return std::string(KLN_FIXTURE_DIR) + "/layout-" + std::to_string(layout) + ".kln";
}

inline std::unique_ptr<CVodraPrn> MakeDriver(Log& log) {
    return std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
}

}  // namespace coretest

#define SKIP_WITHOUT_STUBS()                                              \
    do {                                                                  \
        if (!coretest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built"; \
    } while (0)
