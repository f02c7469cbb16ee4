// The module's logger and the interfaces through which the rest of the module
// logs. A message code's thousands give its severity (0 error, 1000 warning,
// 2000 information, 3000 trace, 4000 detail); a code ending in 1 (1, 1001, ...)
// through VLog is final text written without prefix.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>

#include "abi/library_abi.h"

// A string from a ticket, a file or a library as a log argument: every control
// byte shown as \n, \r, \t or \xHH, and the bytes of a UTF-8 line break (NEL
// and the other C1 controls, U+2028, U+2029) as \xHH each, so that a line break
// in a job name cannot start a line of its own in the server's log. Other bytes
// pass as they are.
std::string LogText(std::string_view text);

// The host's log function: (code, format, argument list). It does the final
// formatting itself.
using PFN_HOSTLOG = PFN_HOST_VLOG;

class clLogInterface {
public:
    virtual ~clLogInterface() = default;
};

class clLogSimpleInterface : public clLogInterface {
public:
    virtual void VLog(unsigned code, const char* format, va_list args) = 0;
    virtual void Log(unsigned code, const char* format, ...) = 0;
};

class clLogFullInterface : public clLogSimpleInterface {
public:
    virtual bool IsLogged(unsigned code) const = 0;
    virtual unsigned GetLogLevel() const = 0;
    virtual void SetLogLevel(unsigned level) = 0;
    virtual void RawVLog(const char* module, unsigned code, const char* format, va_list args) = 0;
};

class clLogAdministrativeInterface : public clLogFullInterface {
public:
    virtual void Initialise(unsigned level, const char* module, const char* tag, const char* folder) = 0;
};

class CLogger : public clLogAdministrativeInterface {
public:
    // hostLog null: the logger writes dated files of its own.
    explicit CLogger(PFN_HOSTLOG hostLog);
    ~CLogger() override;
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    void VLog(unsigned code, const char* format, va_list args) override;
    void Log(unsigned code, const char* format, ...) override;
    bool IsLogged(unsigned code) const override;
    unsigned GetLogLevel() const override;
    void SetLogLevel(unsigned level) override;
    void RawVLog(const char* module, unsigned code, const char* format, va_list args) override;
    void Initialise(unsigned level, const char* module, const char* tag, const char* folder) override;

    // Current log file (own-file mode, or after the first raw line).
    std::string FileName() const;

    // Sequence number of the next prefixed line, shared by all loggers.
    static std::atomic<uint32_t> m_uSequence;

    // Test seams. A null clock restores time(); a null folder restores the
    // build's fixed log folder.
    using ClockFn = time_t (*)();
    static void SetClock(ClockFn clock);
    static void SetFixedFolder(const char* folder);
    static std::string FixedFolder();

private:
    void _Log(const char* module, unsigned code, const char* format, va_list args);
    void _log(unsigned code, const char* format, va_list args);
    void doLog(int priority, const char* text);
    void MakeFileName(const char* folder, const struct tm& now);

    std::atomic<unsigned> m_level{0};
    char m_fileName[1024] = {};
    char m_line[1024] = {};
    time_t m_fileNameTime = 0;
    // Date of the file name as year * 1000 + day of the year; -1 unset.
    long m_fileDate = -1;
    std::string m_module;
    PFN_HOSTLOG m_hostLog = nullptr;
    // One logger serves every job of a plug-in context.
    mutable std::mutex m_mutex;
};
