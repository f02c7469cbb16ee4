#include "foundation/ini_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace {

const std::string kBlanks = " \t\n\r";

// Every read-change-write of a settings file runs under this lock, so that
// two jobs of one process do not lose each other's changes.
std::recursive_mutex& FileMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

bool Contains(const std::string& s, char c) {
    return s.find(c) != std::string::npos;
}

}  // namespace

void Trim(std::string& text, const std::string& characters, int mode) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    if (mode != 1) text.erase(text.find_last_not_of(characters) + 1);
    if (mode <= 1) text.erase(0, first);
}

bool CIniFile::Load(const std::string& path, std::vector<Record>& records) {
    std::lock_guard<std::recursive_mutex> lock(FileMutex());
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;

    std::vector<Record> loaded;
    std::string pending;  // comment lines waiting for their record
    std::string section;
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // a last line without line feed is not used
        Trim(line, kBlanks, 0);
        if (line.empty()) continue;

        Record record;
        record.comments.clear();
        if (line[0] == '#' || line[0] == ';') {
            if (!Contains(line, '[') && !Contains(line, '=')) {
                pending += line;
                pending += '\n';
                continue;
            }
            record.marker = line[0];
            line.erase(0, 1);
            Trim(line, kBlanks, 0);
        } else {
            record.marker = ' ';
        }

        // A header is a line that starts with '[' and has a ']' after it. A '['
        // inside a value ("path=[a]"), or one without ']', is text.
        const std::size_t close = line.find(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos) {
            record.comments = pending;
            pending.clear();
            record.section = line.substr(1, close - 1);
            section = record.section;
        } else if (Contains(line, '=')) {
            const std::size_t equals = line.find('=');
            record.comments = pending;
            pending.clear();
            record.section = section;
            record.key = line.substr(0, equals);
            record.value = line.substr(equals + 1);
        }
        if (pending.empty()) loaded.push_back(std::move(record));
    }
    records = std::move(loaded);
    return true;
}

bool CIniFile::Save(const std::string& path, const std::vector<Record>& records) {
    std::lock_guard<std::recursive_mutex> lock(FileMutex());
    std::string text;
    for (const Record& r : records) {
        text += r.comments;
        text += r.marker;
        if (!r.key.empty())
            text += r.key + "=" + r.value;
        else
            text += "[" + r.section + "]";
        text += '\n';
    }
    const auto writeAll = [&text](FILE* file) {
        bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (std::fflush(file) != 0) ok = false;
        if (std::fclose(file) != 0) ok = false;
        return ok;
    };

    // A file that cannot be opened for writing is not replaced behind its back.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;

    static std::atomic<unsigned> serial{0};
    const std::string temp =
        path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial.fetch_add(1));
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        // No temporary file allowed beside it (a folder closed to new files, a
        // name at the length limit): rewrite the file in place, still checking
        // every step. Any other failure (a full disk) leaves the file alone.
        if (errno != EACCES && errno != EPERM && errno != ENAMETOOLONG) return false;
        file = std::fopen(path.c_str(), "wb");
        return file != nullptr && writeAll(file);
    }
    bool ok = writeAll(file);
    struct stat old;
    if (ok && ::stat(path.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

bool CIniFile::Create(const std::string& path) {
    return Save(path, {});
}

std::vector<CIniFile::Record> CIniFile::GetRecord(const std::string& key, const std::string& section,
                                                  const std::string& path) {
    std::vector<Record> records;
    if (!Load(path, records)) return {};
    auto it = std::find_if(records.begin(), records.end(), RecordSectionKeyIs{section, key});
    if (it == records.end()) return {};
    return {*it};
}

std::string CIniFile::GetValue(const std::string& key, const std::string& section, const std::string& path) {
    std::vector<Record> found = GetRecord(key, section, path);
    return found.empty() ? std::string() : found[0].value;
}

bool CIniFile::RecordExists(const std::string& key, const std::string& section, const std::string& path) {
    return !GetRecord(key, section, path).empty();
}

bool CIniFile::SectionExists(const std::string& section, const std::string& path) {
    std::vector<Record> records;
    if (!Load(path, records)) return true;
    return std::any_of(records.begin(), records.end(), RecordSectionIs{section});
}

bool CIniFile::SetValue(const std::string& key, const std::string& value, const std::string& section,
                        const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(FileMutex());
    std::vector<Record> records;
    if (!Load(path, records)) return false;
    auto first = std::find_if(records.begin(), records.end(), RecordSectionIs{section});
    if (first == records.end()) {
        records.push_back(Record{"", ' ', section, "", ""});
        records.push_back(Record{"", ' ', section, key, value});
    } else {
        auto same = std::find_if(records.begin(), records.end(), RecordSectionKeyIs{section, key});
        if (same != records.end())
            same->value = value;
        else
            records.insert(first + 1, Record{"", ' ', section, key, value});
    }
    return Save(path, records);
}

bool CIniFile::SetSectionComments(const std::string& comments, const std::string& section,
                                  const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(FileMutex());
    std::vector<Record> records;
    if (!Load(path, records)) return false;
    auto header = std::find_if(records.begin(), records.end(),
                               [&](const Record& r) { return r.section == section && r.key.empty(); });
    if (header == records.end()) return false;
    std::string block = comments;
    // A block that already ends with a line feed gets no second one.
    if (block.size() >= 2 && block.back() != '\n') block += '\n';
    header->comments = block;
    return Save(path, records);
}
