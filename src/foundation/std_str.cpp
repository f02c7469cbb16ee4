#include "foundation/std_str.h"

#include <cstdio>
#include <cstring>

// The XSI form of strerror_r: it answers an error code instead of inventing a
// text for unknown numbers. glibc exports it under this name; the GNU form
// (returning char*) is what strerror_r means under _GNU_SOURCE.
extern "C" int __xpg_strerror_r(int error, char* buffer, std::size_t size);

void CStdStr<char>::Fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FmtV(format, args);
    va_end(args);
}

void CStdStr<char>::FmtV(const char* format, va_list args) {
    if (format == nullptr) {
        clear();
        return;
    }
    const std::size_t length = std::strlen(format);
    for (std::size_t attempt = 0; attempt < std::size(kFmtGrowth); ++attempt) {
        const std::size_t bufferSize = length + kFmtGrowth[attempt];
        if (size() < bufferSize) resize(bufferSize);
        // Every attempt formats the same arguments afresh.
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(data(), bufferSize - 1, format, copy);
        va_end(copy);
        if (n >= 0 && static_cast<std::size_t>(n) < bufferSize - 1) break;
    }
    resize(std::strlen(c_str()));
}

void CStdStr<char>::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CStdStr<char>::AppendFormatV(const char* format, va_list args) {
    if (format == nullptr) return;
    char buffer[1024];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(buffer, sizeof buffer - 1, format, copy);
    va_end(copy);
    if (n >= 1 && n <= 1022) append(buffer, static_cast<std::size_t>(n));
}

void ssasn(std::string& target, const char* source) {
    if (source == nullptr) {
        target.clear();
        return;
    }
    const char* begin = target.data();
    if (source >= begin && source <= begin + target.size()) {
        target.erase(0, static_cast<std::size_t>(source - begin));
        return;
    }
    target.assign(source);
}

void tokenize(const std::string& input, std::vector<std::string>& tokens, const std::string& delimiters,
              const std::string& keptDelimiters, const std::string& quotes, const std::string& escapes) {
    tokens.clear();
    std::string token;
    bool inQuote = false;
    char openQuote = 0;
    auto in = [](const std::string& set, char c) { return set.find(c) != std::string::npos; };
    auto endToken = [&] {
        if (!token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
    };
    for (std::size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        if (in(escapes, c)) {
            if (i + 1 >= input.size()) break;  // a trailing escape adds nothing
            token.push_back(input[++i]);
            continue;
        }
        if (in(quotes, c)) {
            if (!inQuote) {
                inQuote = true;
                openQuote = c;
                continue;
            }
            if (c == openQuote) {
                inQuote = false;
                continue;
            }
            token.push_back(c);
            continue;
        }
        if (!inQuote && in(delimiters, c)) {
            endToken();
            continue;
        }
        if (!inQuote && in(keptDelimiters, c)) {
            endToken();
            tokens.emplace_back(1, c);
            continue;
        }
        token.push_back(c);
    }
    endToken();
}

namespace CharSets {
namespace DBCS {
void ReplaceAll(std::string& text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
}

std::size_t LastAsciiPos(const std::string& text) {
    return text.size() - 1;
}
}  // namespace DBCS
}  // namespace CharSets

std::string StringOfErrno(int error) {
    char text[512];
    std::string result;
    if (__xpg_strerror_r(error, text, sizeof text) == 0 && text[0] != '\0')
        result = text;
    else
        result = "Unknown error";
    char number[24];
    std::snprintf(number, sizeof number, " [%u]", static_cast<unsigned>(error));
    return result + number;
}

std::string StrError(const std::string& prefix, int error) {
    return prefix + ": " + StringOfErrno(error);
}
