// Captures what the job driver logs: a CLogger whose host log function keeps
// every message (level code and the text after the logger's prefix).
#pragma once

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"
#include "support/host_log.h"

namespace prntest {

struct LoggedLine {
    unsigned code;
    std::string text;
};

inline std::vector<LoggedLine>& CapturedLines() {
    static std::vector<LoggedLine> lines;
    return lines;
}

inline void CaptureHostLog(unsigned code, const char* format, va_list args) {
    CapturedLines().push_back({code - 1, HostLogText(format, args)});  // the host gets code + 1
}

// A logger that passes every level to the capture; one at a time, since the capture is shared.
class CapturingLogger {
public:
    explicit CapturingLogger(const char* module = "PrnTest") : m_logger(&CaptureHostLog) {
        CapturedLines().clear();
        m_logger.Initialise(4, module, module, ".");
    }
    ~CapturingLogger() { CapturedLines().clear(); }
    CapturingLogger(const CapturingLogger&) = delete;
    CapturingLogger& operator=(const CapturingLogger&) = delete;
    CLogger* get() { return &m_logger; }

    const std::vector<LoggedLine>& lines() const { return CapturedLines(); }
    void clear() { CapturedLines().clear(); }
    size_t size() const { return CapturedLines().size(); }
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
    int Count(const std::string& text) const {
        int n = 0;
        for (const LoggedLine& l : CapturedLines()) n += l.text == text;
        return n;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const LoggedLine& l : CapturedLines()) out.push_back(l.text);
        return out;
    }

private:
    CLogger m_logger;
};

}  // namespace prntest
