// Captures what the job driver logs: a CLogger whose host log function keeps
// every message (level code and the text after the logger's prefix).
#pragma once

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"
#include "support/host_log.h"

namespace drivertest {

struct LoggedLine {
    unsigned code;
    std::string text;
};

inline std::vector<LoggedLine>& CapturedLines() {
    static std::vector<LoggedLine> lines;
    return lines;
}

inline void CaptureHostLog(unsigned code, const char* format, va_list args) {
    CapturedLines().push_back({code - 1, prntest::HostLogText(format, args)});  // the host gets code + 1
}

// A logger that passes every level to the capture.
class CapturingLogger {
public:
    CapturingLogger() : m_logger(&CaptureHostLog) {
        CapturedLines().clear();
        m_logger.Initialise(4, "PrnTest", "PrnTest", ".");
    }
    ~CapturingLogger() { CapturedLines().clear(); }
    CLogger* get() { return &m_logger; }

    const std::vector<LoggedLine>& lines() const { return CapturedLines(); }
    void clear() { CapturedLines().clear(); }
    bool Has(unsigned code, const std::string& text) const {
        for (const LoggedLine& l : CapturedLines())
            if (l.code == code && l.text == text) return true;
        return false;
    }
    bool Contains(const std::string& part) const {
        for (const LoggedLine& l : CapturedLines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const LoggedLine& l : CapturedLines()) out.push_back(l.text);
        return out;
    }

private:
    CLogger m_logger;
};

}  // namespace drivertest
