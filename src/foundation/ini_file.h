// Small settings files of sections, keys with values, comment lines and
// commented-out entries. Every operation by path reads the file afresh and writes
// every change back at once; nothing is cached. A caller that reads a file once
// works on its records with the operations by records and saves them itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/file_access.h"

// Removes the given characters from the ends of text: mode 0 both ends, 1 the
// start only, 2 (or more) the end only.
void Trim(std::string& text, const std::string& characters, int mode);

class CIniFile {
public:
    struct Record {
        std::string comments;  // comment lines before this line, each with its line feed
        char marker = ' ';     // ' ' active, '#' or ';' commented out
        std::string section;
        std::string key;  // empty for a section header
        std::string value;
    };

    struct RecordSectionIs {
        std::string section;
        bool operator()(const Record& r) const { return r.section == section; }
    };
    struct RecordSectionKeyIs {
        std::string section;
        std::string key;
        bool operator()(const Record& r) const { return r.section == section && r.key == key; }
    };

    // A settings file is small: a larger one is not read.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    virtual ~CIniFile() = default;

    // False (records untouched) when the file cannot be read: missing, not a
    // regular file, or larger than kMaxFileBytes.
    static bool Load(const std::string& path, std::vector<Record>& records);
    // The records of a file's text.
    static std::vector<Record> Parse(const std::string& text);
    // The text Save writes.
    static std::string Format(const std::vector<Record>& records);
    // Writes a new file of its own beside path and renames it over path; false
    // when any step fails, and path then keeps its old content. False also for a
    // file that cannot be opened for writing, for a link or anything but a
    // regular file at path (neither followed nor replaced), and where no file may
    // be created beside it (path is not rewritten in place). status tells why.
    static bool Save(const std::string& path, const std::vector<Record>& records);
    static bool Save(const std::string& path, const std::vector<Record>& records,
                     file_access::FileStatus& status);
    static bool Create(const std::string& path);
    static std::vector<Record> GetRecord(const std::string& key, const std::string& section,
                                         const std::string& path);
    static std::string GetValue(const std::string& key, const std::string& section, const std::string& path);
    static bool RecordExists(const std::string& key, const std::string& section, const std::string& path);
    // True also when the file cannot be read.
    static bool SectionExists(const std::string& section, const std::string& path);
    static bool SetValue(const std::string& key, const std::string& value, const std::string& section,
                         const std::string& path);
    static bool SetSectionComments(const std::string& comments, const std::string& section,
                                   const std::string& path);

    // The same changes on records in memory.
    static void SetValue(std::vector<Record>& records, const std::string& key, const std::string& value,
                         const std::string& section);
    // False when the section has no header.
    static bool SetSectionComments(std::vector<Record>& records, const std::string& comments,
                                   const std::string& section);
};
