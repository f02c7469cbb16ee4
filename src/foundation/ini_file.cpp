#include "foundation/ini_file.h"

#include <algorithm>
#include <mutex>

#include "foundation/file_access.h"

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
    std::string text;
    file_access::FileStatus status;
    if (!file_access::ReadRegularFile(path, kMaxFileBytes, text, status)) return false;
    records = Parse(text);
    return true;
}

std::vector<CIniFile::Record> CIniFile::Parse(const std::string& text) {
    std::vector<Record> loaded;
    std::string pending;  // comment lines waiting for their record
    std::string section;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t feed = text.find('\n', at);
        if (feed == std::string::npos) break;  // a last line without line feed is not used
        line.assign(text, at, feed - at);
        at = feed + 1;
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
    return loaded;
}

std::string CIniFile::Format(const std::vector<Record>& records) {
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
    return text;
}

bool CIniFile::Save(const std::string& path, const std::vector<Record>& records) {
    file_access::FileStatus status;
    return Save(path, records, status);
}

bool CIniFile::Save(const std::string& path, const std::vector<Record>& records,
                    file_access::FileStatus& status) {
    std::lock_guard<std::recursive_mutex> lock(FileMutex());
    return file_access::ReplaceFile(path, Format(records), 0644, file_access::ReplaceMode::kKeepModeNoLinks,
                                    status);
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

void CIniFile::SetValue(std::vector<Record>& records, const std::string& key, const std::string& value,
                        const std::string& section) {
    auto first = std::find_if(records.begin(), records.end(), RecordSectionIs{section});
    if (first == records.end()) {
        records.push_back(Record{"", ' ', section, "", ""});
        records.push_back(Record{"", ' ', section, key, value});
        return;
    }
    auto same = std::find_if(records.begin(), records.end(), RecordSectionKeyIs{section, key});
    if (same != records.end())
        same->value = value;
    else
        records.insert(first + 1, Record{"", ' ', section, key, value});
}

bool CIniFile::SetSectionComments(std::vector<Record>& records, const std::string& comments,
                                  const std::string& section) {
    auto header = std::find_if(records.begin(), records.end(),
                               [&](const Record& r) { return r.section == section && r.key.empty(); });
    if (header == records.end()) return false;
    std::string block = comments;
    // A block that already ends with a line feed gets no second one.
    if (block.size() >= 2 && block.back() != '\n') block += '\n';
    header->comments = block;
    return true;
}

bool CIniFile::SetValue(const std::string& key, const std::string& value, const std::string& section,
                        const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(FileMutex());
    std::vector<Record> records;
    if (!Load(path, records)) return false;
    SetValue(records, key, value, section);
    return Save(path, records);
}

bool CIniFile::SetSectionComments(const std::string& comments, const std::string& section,
                                  const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(FileMutex());
    std::vector<Record> records;
    if (!Load(path, records)) return false;
    if (!SetSectionComments(records, comments, section)) return false;
    return Save(path, records);
}
