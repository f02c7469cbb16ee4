/*
 * Brings an output module up and down in a fixed order and gathers what it logs. Load opens the
 * library, resolves its exports, initialises it with HostLog and then checks its entry table;
 * Unload runs the teardown and also cleans up after a Load that fails part way. HostLog is a plain
 * function without a context argument, so it passes its text to the single HostLogSink, whose
 * mutex guards the stream, the error list and the line count.
 */
#include "module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <vector>

namespace prnhost {

HostLogSink& HostLogSink::Instance() {
    static HostLogSink sink;
    return sink;
}

void HostLogSink::SetStream(std::FILE* stream) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stream = stream;
}

// Formats twice: the first pass only measures, the second fills a buffer of that size. A va_list
// cannot be walked twice, hence the copy for the measuring pass.
void HostLogSink::HostLog(unsigned code, const char* format, va_list args) {
    if (!format) return;
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    Instance().Write(code, std::string(text.data(), static_cast<std::size_t>(n)));
}

void HostLogSink::Write(unsigned code, const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_lines;
    // Codes 0 to 999 are severity 0; code 2005 gives 2 and is only counted and printed.
    if (code / 1000 == 0) m_errors.push_back(StripLogPrefix(text));
    if (m_stream) {
        std::fprintf(m_stream, "%s\n", text.c_str());
        std::fflush(m_stream);
    }
}

std::vector<std::string> HostLogSink::Errors() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

std::size_t HostLogSink::LineCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

void HostLogSink::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errors.clear();
    m_lines = 0;
}

// For "prn #3 T:12 E:5 disk full" the first space after " E:" starts the message, giving "disk
// full". A line without both " E:" and " #" comes back whole.
std::string StripLogPrefix(const std::string& line) {
    const std::size_t code = line.find(" E:");
    if (code == std::string::npos || line.find(" #") == std::string::npos) return line;
    const std::size_t space = line.find(' ', code + 3);
    return space == std::string::npos ? std::string() : line.substr(space + 1);
}

LoadedModule::~LoadedModule() {
    Unload();
}

bool LoadedModule::Load(const std::string& path) {
    Unload();
    m_path = path;
    dlerror();
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = "cannot load the module " + path + ": " + (why ? why : "unknown reason");
        return false;
    }
    auto init = reinterpret_cast<PFN_INITIALISELIB>(dlsym(m_handle, "InitialiseLib"));
    auto get = reinterpret_cast<PFN_GETINTERFACE>(dlsym(m_handle, "GetInterface"));
    m_deinit = reinterpret_cast<PFN_DEINITIALISELIB>(dlsym(m_handle, "DeinitialiseLib"));
    if (!init || !get || !m_deinit) {
        m_error = path + " is not an output module: it lacks InitialiseLib, GetInterface or DeinitialiseLib";
        // InitialiseLib has not run yet, so the pointer is cleared to make Unload close the
        // library without calling DeinitialiseLib.
        m_deinit = nullptr;
        Unload();
        return false;
    }
    const int r = init(&HostLogSink::HostLog);
    if (r != 0) {
        m_error = "InitialiseLib returned " + std::to_string(r);
        Unload();
        return false;
    }
    m_table = static_cast<const OUTPUT_INTERFACE*>(get(-1));
    if (!m_table) {
        m_error = "GetInterface(-1) returned no entry table";
        Unload();
        return false;
    }
    // Reads the table as an array of pointers, so an empty slot is found here and not at a call in
    // mid-job.
    const void* const* words = reinterpret_cast<const void* const*>(m_table);
    for (int i = 0; i < kOutputInterfaceUsedSlots; ++i) {
        if (!words[i]) {
            m_error = "slot " + std::to_string(i) + " of the entry table is empty";
            Unload();
            return false;
        }
    }
    return true;
}

// DeinitialiseLib lies in the library, so it must run before dlclose. Clearing the pointers makes
// a second call do nothing.
void LoadedModule::Unload() {
    if (m_deinit) m_deinit();
    m_deinit = nullptr;
    m_table = nullptr;
    if (m_handle) dlclose(m_handle);
    m_handle = nullptr;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ExecutablePath() {
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    // readlink adds no terminating zero, so the length comes from its result.
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

}  // namespace prnhost
