// Loading the output module the way the host does: dlopen, the three exports,
// the entry table; and the host log function the module writes through.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"

namespace prnhost {

// Where the module's log lines go. One sink for the process, as the host's
// log function is kept by the module for the life of the process.
class HostLogSink {
public:
    static HostLogSink& Instance();

    // Null stream: lines are only counted and kept for the summary.
    void SetStream(std::FILE* stream);
    // The host log function handed to InitialiseLib.
    static void HostLog(unsigned code, const char* format, va_list args);

    // Error lines (severity 0) of the module, message text only.
    std::vector<std::string> Errors() const;
    std::size_t LineCount() const;
    void Clear();

private:
    void Write(unsigned code, const std::string& text);

    mutable std::mutex m_mutex;
    std::FILE* m_stream = stderr;
    std::vector<std::string> m_errors;
    std::size_t m_lines = 0;
};

// The message of a module log line without its prefix
// ("<module> #<n> T:<thread> E:<code> ").
std::string StripLogPrefix(const std::string& line);

class LoadedModule {
public:
    LoadedModule() = default;
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // dlopen, InitialiseLib with the host log function, GetInterface(-1) and a
    // check of the table. False with error() set when any step fails.
    bool Load(const std::string& path);
    // DeinitialiseLib and dlclose (also done by the destructor).
    void Unload();

    const OUTPUT_INTERFACE& Table() const { return *m_table; }
    const std::string& error() const { return m_error; }
    const std::string& path() const { return m_path; }

private:
    void* m_handle = nullptr;
    const OUTPUT_INTERFACE* m_table = nullptr;
    PFN_DEINITIALISELIB m_deinit = nullptr;
    std::string m_error;
    std::string m_path;
};

// Folder part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path);
// The running executable's path (empty when unknown).
std::string ExecutablePath();

}  // namespace prnhost
