// Captures what the job driver logs: a CLogger whose host log function keeps
// every message (level code and the text after the logger's prefix).
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"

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
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    // The logger prefixes "<module> #<n> T:<thread> E:<code> ".
    const size_t e = text.find(" E:");
    if (e != std::string::npos) {
        const size_t space = text.find(' ', e + 3);
        if (space != std::string::npos) text.erase(0, space + 1);
    }
    CapturedLines().push_back({code - 1, std::move(text)});  // the host gets code + 1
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
