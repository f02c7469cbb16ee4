#include "foundation/logger.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/std_str.h"

#ifndef PRN_LOG_DIR
#define PRN_LOG_DIR "./Log"
#endif

std::atomic<uint32_t> CLogger::m_uSequence{0};

namespace {

std::atomic<CLogger::ClockFn> g_clock{nullptr};
std::mutex g_folderMutex;
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

time_t Now() {
    CLogger::ClockFn clock = g_clock.load();
    return clock ? clock() : std::time(nullptr);
}

bool IsRawCode(unsigned code) {
    return code % 1000 == 1;
}

// The module name goes into a format string: a '%' in it must stay a '%'.
std::string EscapePercent(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        out.push_back(*p);
        if (*p == '%') out.push_back('%');
    }
    return out;
}

int PriorityOf(unsigned code) {
    switch (code / 1000) {
        case 0:
            return 3;
        case 1:
            return 4;
        case 2:
            return 5;
        case 3:
            return 6;
        default:
            return 7;
    }
}

// Length of the UTF-8 line break or C1 control at text[at], 0 when there is none: log readers
// split lines on NEL (a C1 control) and on the line and paragraph separators U+2028 and U+2029.
std::size_t UnicodeBreakAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(at) == 0xC2 && at + 1 < text.size() && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) return 2;
    if (byte(at) == 0xE2 && at + 2 < text.size() && byte(at + 1) == 0x80 &&
        (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9))
        return 3;
    return 0;
}

}  // namespace

std::string LogText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    std::size_t breakEnd = 0;  // a line break's bytes are shown one by one, as \xHH
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (i >= breakEnd) breakEnd = i + UnicodeBreakAt(text, i);
        if (byte >= 0x20 && byte != 0x7F && i >= breakEnd) {
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        }
    }
    return out;
}

void CLogger::SetClock(ClockFn clock) {
    g_clock.store(clock);
}

void CLogger::SetFixedFolder(const char* folder) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    FolderOverride() = folder ? folder : "";
}

std::string CLogger::FixedFolder() {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    return FolderOverride().empty() ? std::string(PRN_LOG_DIR) : FolderOverride();
}

CLogger::CLogger(PFN_HOSTLOG hostLog) : m_hostLog(hostLog) {
    m_fileNameTime = Now();
    if (m_hostLog == nullptr) {
        struct tm now;
        localtime_r(&m_fileNameTime, &now);
        MakeFileName(FixedFolder().c_str(), now);
    }
}

CLogger::~CLogger() = default;

void CLogger::MakeFileName(const char* folder, const struct tm& now) {
    std::snprintf(m_fileName, sizeof m_fileName, "%s/%s-%d%.2d%.2d.log", folder, "Server", now.tm_year + 1900,
                  now.tm_mon + 1, now.tm_mday);
    m_fileDate = (now.tm_year + 1900L) * 1000L + now.tm_yday;
}

std::string CLogger::FileName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fileName;
}

void CLogger::Initialise(unsigned level, const char* module, const char* tag, const char* folder) {
    m_level.store(level);
    if (module == nullptr || tag == nullptr || folder == nullptr) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_module = module;
}

bool CLogger::IsLogged(unsigned code) const {
    return code / 1000 <= m_level.load();
}
unsigned CLogger::GetLogLevel() const {
    return m_level.load();
}
void CLogger::SetLogLevel(unsigned level) {
    m_level.store(level);
}

void CLogger::VLog(unsigned code, const char* format, va_list args) {
    if (format == nullptr) return;
    if (IsRawCode(code)) {
        _log(code - 1, format, args);
        return;
    }
    if (!IsLogged(code)) return;
    std::string module;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        module = m_module;
    }
    _Log(module.c_str(), code, format, args);
}

void CLogger::RawVLog(const char* module, unsigned code, const char* format, va_list args) {
    if (format == nullptr) return;
    if (IsRawCode(code)) {
        _log(code - 1, format, args);
        return;
    }
    if (!IsLogged(code)) return;
    _Log(module ? module : "", code, format, args);
}

void CLogger::Log(unsigned code, const char* format, ...) {
    if (format == nullptr || !IsLogged(code)) return;
    std::string module;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        module = m_module;
    }
    va_list args;
    va_start(args, format);
    _Log(module.c_str(), code, format, args);
    va_end(args);
}

void CLogger::_Log(const char* module, unsigned code, const char* format, va_list args) {
    try {
        const uint32_t sequence = m_uSequence.fetch_add(1);
        CStdStr<char> composed;
        composed.Fmt("%s #%d T:%lx E:%d %s", EscapePercent(module).c_str(), static_cast<int>(sequence),
                     static_cast<unsigned long>(pthread_self()), static_cast<int>(code), format);
        va_list copy;
        va_copy(copy, args);
        if (m_hostLog != nullptr)
            m_hostLog(code + 1, composed.c_str(), copy);
        else
            _log(code, composed.c_str(), copy);
        va_end(copy);
    } catch (...) {
        // A line that cannot be composed or delivered is dropped.
    }
}

void CLogger::_log(unsigned code, const char* format, va_list args) {
    try {
        CStdStr<char> text;
        text.FmtV(format, args);
        doLog(PriorityOf(code), text.c_str());
    } catch (...) {
    }
}

void CLogger::doLog(int priority, const char* text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const time_t seconds = Now();
    struct tm now;
    localtime_r(&seconds, &now);
    const long date = (now.tm_year + 1900L) * 1000L + now.tm_yday;
    if (date != m_fileDate) {
        MakeFileName("./Log", now);
        m_fileNameTime = seconds;
    }
    int n = std::snprintf(m_line, sizeof m_line - 1, "%d/%d/%d %d:%d:%d,%i,%s", now.tm_mday, now.tm_mon + 1,
                          now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec, priority, text);
    if (n < 0) return;
    std::size_t length = std::strlen(m_line);
    m_line[length++] = '\n';
    // "./Log" is relative to a working folder others may write to: a link or a FIFO planted
    // under the day's name is neither followed nor waited on.
    const int fd = ::open(
        m_fileName, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return;  // dropped; the next line tries again
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        for (std::size_t done = 0; done < length;) {
            const ssize_t n = ::write(fd, m_line + done, length - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
}
