// The plug-in's own settings file: debug-image switches and a few process-wide
// tunings a technician can change without touching the host. The file documents
// itself: every key it lacks is added with its default and a comment.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/file_access.h"
#include "foundation/ini_file.h"
#include "foundation/logger.h"
#include "job/vodra_prn.h"

namespace {

constexpr const char* kSectionDebug = "DebugTif";
constexpr const char* kSectionSpecial = "Special";

constexpr int kThreadCountMin = -1;
constexpr int kThreadCountMax = 8;
constexpr int kThreadCountDefault = -1;

enum class Rule { Switch, ThreadCount };

struct Setting {
    const char* section;
    const char* key;
    const char* defaultText;
    Rule rule;
    const char* comments;  // added when the key was missing
};

// In the order the keys are read (and their comments written).
constexpr Setting kSettings[] = {
    {kSectionDebug, "WriteInputTiff", "0", Rule::Switch,
     "; set WriteInputTiff=1 creates a TIF from the input data\n"},
    {kSectionDebug, "WriteInputTiffSep", "0", Rule::Switch,
     "; set WriteInputTiffSep=1 creates separated TIFF's from the input data\n"
     ";     WriteInputTiffSep=0 creates one composite TIF\n"},
    {kSectionDebug, "WriteOutputTiff", "0", Rule::Switch,
     "; set WriteOutputTiff=1 creates a TIF from the output data\n"},
    {kSectionDebug, "WriteOutputTiffSep", "0", Rule::Switch,
     "; set WriteOutputTiffSep=1 creates separated TIFF's from the output data\n"
     ";     WriteOutputTiffSep=0 creates one composite TIF\n"},
    {kSectionSpecial, "HalftoneThreadCount", "-1", Rule::ThreadCount,
     "; set HalftoneThreadCount=-1 enables parallel halftoning, by processor count (default)\n"
     ";     HalftoneThreadCount=0 disables parallel halftoning\n"
     ";     HalftoneThreadCount=2..8 enables parallel halftoning, as specified\n"},
    {kSectionSpecial, "UseTimeForRandom", "0", Rule::Switch,
     "; set UseTimeForRandom=1 to disable time for random data creation\n"},
    {kSectionSpecial, "AutoCleaning", "0", Rule::Switch, "; set AutoCleaning = 1 to enable AutoCleaning\n"},
};

// Jobs of this process read and complete the one file under this lock; the
// INI writer replaces the file in one step for other processes.
std::mutex g_settingsFileMutex;

// "%i" conversion: decimal, 0x-prefixed hexadecimal or 0-prefixed octal, after
// optional blanks and a sign. False when no number starts the text or it does
// not fit an int.
bool ParseIntegerLikeScanf(const std::string& text, int& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 0);
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// A section line without its closing bracket: the INI reader cannot place the
// lines after it, so such a file is not used (nor rewritten). Returns the line
// number, 0 when the text is sound.
int FindBrokenSectionLine(const std::string& text) {
    int number = 0;
    std::string line;
    for (size_t at = 0; at < text.size();) {
        const size_t feed = std::min(text.find('\n', at), text.size());
        line.assign(text, at, feed - at);
        at = feed + 1;
        ++number;
        Trim(line, " \t\n\r", 0);
        if (line.empty()) continue;
        if (line[0] == '#' || line[0] == ';') {
            line.erase(0, 1);
            Trim(line, " \t\n\r", 0);
        }
        if (!line.empty() && line[0] == '[' && line.find(']') == std::string::npos) return number;
    }
    return 0;
}

}  // namespace

void CVodraPrnBase::ReadPrivateIni(std::string path) {
    // Defaults of every field, kept when the file is unusable.
    bool* const switches[] = {&bWriteInputTiff, &bWriteInputTiffSep,  &bWriteOutputTiff, &bWriteOutputTiffSep,
                              nullptr,          &bSeedRandomFromTime, &bAutoCleaning};
    const auto setDefaults = [&] {
        for (bool* field : switches)
            if (field) *field = false;
        halftoneThreadCount = kThreadCountDefault;
    };

    // Without the host's installation folder the path names the filesystem root
    // (or the working folder, which may be anyone's): no file is read or made.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) {
        setDefaults();
        Log(1000, "CVodraPrn::ReadPrivateIni: no installation folder; using the defaults");
        return;
    }

    std::lock_guard<std::mutex> lock(g_settingsFileMutex);
    try {
        // Read once for the whole job, as a regular file of bounded size; a link
        // planted in its place is neither followed nor replaced.
        std::string text;
        file_access::FileStatus status;
        const bool exists = file_access::ReadRegularFile(path, CIniFile::kMaxFileBytes, text, status, false);
        if (!exists && status.error != file_access::FileError::kMissing) {
            setDefaults();
            Log(1000, "CVodraPrn::ReadPrivateIni: %s %s; using the defaults", LogText(path).c_str(),
                status.reason.c_str());
            return;
        }
        if (const int line = FindBrokenSectionLine(text)) {
            setDefaults();
            Log(1000,
                "CVodraPrn::ReadPrivateIni: %s cannot be read (line %d: section without ']'); using the "
                "defaults",
                LogText(path).c_str(), line);
            return;
        }

        std::vector<CIniFile::Record> records = CIniFile::Parse(text);
        bool changed = !exists;  // a missing file is created
        std::string comments;
        for (size_t i = 0; i < std::size(kSettings); ++i) {
            const Setting& s = kSettings[i];
            const auto found =
                std::find_if(records.begin(), records.end(), CIniFile::RecordSectionKeyIs{s.section, s.key});
            if (found != records.end()) {
                const std::string value = found->value;
                if (s.rule == Rule::Switch) {
                    *switches[i] = value == "1";
                } else {
                    int count = 0;
                    if (ParseIntegerLikeScanf(value, count) && count >= kThreadCountMin &&
                        count <= kThreadCountMax) {
                        halftoneThreadCount = count;
                    } else {
                        halftoneThreadCount = kThreadCountDefault;
                        Log(0, "HalftoneThreadCount wrong entry");
                    }
                }
            } else {
                CIniFile::SetValue(records, s.key, s.defaultText, s.section);
                comments += s.comments;
                changed = true;
                // The job that adds a key runs with the value the file now holds.
                if (s.rule == Rule::Switch)
                    *switches[i] = false;
                else
                    halftoneThreadCount = kThreadCountDefault;
            }
        }
        // All comments of the run stand before the first section.
        if (!comments.empty()) CIniFile::SetSectionComments(records, comments, kSectionDebug);
        // A folder that takes no file leaves the job with what it read; a file that was there
        // and stays as it was is worth a warning.
        file_access::FileStatus saved;
        if (changed && !CIniFile::Save(path, records, saved) && exists)
            Log(1000, "CVodraPrn::ReadPrivateIni: %s %s; the job runs with what it read",
                LogText(path).c_str(), saved.reason.c_str());
    } catch (const std::exception& e) {
        // A damaged file must not stop the job: defaults, file left as it is.
        setDefaults();
        Log(1000, "CVodraPrn::ReadPrivateIni: %s cannot be read (%s); using the defaults",
            LogText(path).c_str(), e.what());
    }
}
