// Small settings files of sections, keys with values, comment lines and
// commented-out entries. Every operation reads the file afresh and writes every
// change back at once; nothing is cached.
#pragma once

#include <string>
#include <vector>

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

    virtual ~CIniFile() = default;

    // False (records untouched) when the file cannot be read.
    static bool Load(const std::string& path, std::vector<Record>& records);
    // Writes a temporary file beside path and renames it over path; false when
    // any step fails, and path then keeps its old content. False also for a file
    // that cannot be opened for writing. Where no file may be created beside it,
    // path is rewritten in place.
    static bool Save(const std::string& path, const std::vector<Record>& records);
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
};
