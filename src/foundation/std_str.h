// String helpers: printf-style formatting into a growable string, safe
// assignment from a character pointer, the tokeniser, path helpers and the
// texts and exception of failed system calls.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

template <typename CT>
class CStdStr;

template <>
class CStdStr<char> : public std::string {
public:
    using std::string::string;
    CStdStr() = default;
    CStdStr(const std::string& s) : std::string(s) {}
    CStdStr(std::string&& s) : std::string(std::move(s)) {}

    // Replaces the content by the formatted text, growing the buffer through
    // the sizes L + 2048, 6144, 12288, 20480, 30720, 43008 (L: format length).
    void Fmt(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FmtV(const char* format, va_list args);
    // Appends the formatted text only when it is 1 to 1022 characters long.
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* format, va_list args);
};

// Buffer sizes (added to the format's length) tried in turn by Fmt and the
// logger's file writer; the last attempt stands.
inline constexpr std::size_t kFmtGrowth[6] = {2048, 6144, 12288, 20480, 30720, 43008};

// A null source empties target; a source inside target makes target its own tail.
void ssasn(std::string& target, const char* source);

// Splits input into tokens (no empty ones). delimiters end a token; each kept
// delimiter ends a token and becomes a token of its own; a quote character opens
// a quote closed only by the same character; an escape character takes the
// next character literally (also inside quotes). An empty set disables its rule.
void tokenize(const std::string& input, std::vector<std::string>& tokens, const std::string& delimiters,
              const std::string& keptDelimiters = std::string(), const std::string& quotes = std::string(),
              const std::string& escapes = std::string());

namespace CharSets {
namespace DBCS {
void ReplaceAll(std::string& text, char from, char to);
// Position of the last character; std::string::npos (all ones) for "".
std::size_t LastAsciiPos(const std::string& text);
}  // namespace DBCS
}  // namespace CharSets

// The system's text for an error number (or "Unknown error"), then " [n]".
std::string StringOfErrno(int error);
// prefix + ": " + StringOfErrno(error)
std::string StrError(const std::string& prefix, int error);

class StrErrorException : public std::exception {
public:
    explicit StrErrorException(std::string message) : m_message(std::move(message)) {}
    ~StrErrorException() override = default;
    const char* what() const noexcept override { return m_message.c_str(); }
    virtual std::string sWhat() const { return m_message; }

private:
    std::string m_message;
};
