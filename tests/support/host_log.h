// What a host log function receives, as the text a test compares: the whole
// formatted message without the "<module> #<n> T:<thread> E:<code> " prefix
// the logger puts in front of every line.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace prntest {

inline std::string WithoutLogPrefix(std::string text) {
    const size_t e = text.find(" E:");
    if (e != std::string::npos) {
        const size_t space = text.find(' ', e + 3);
        if (space != std::string::npos) text.erase(0, space + 1);
    }
    return text;
}

// Formats in full (no fixed buffer, so a long message is never cut) and drops the prefix.
inline std::string HostLogText(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    return WithoutLogPrefix(std::move(text));
}

}  // namespace prntest
