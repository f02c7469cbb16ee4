// The text the stand-in contone plug-in writes through its spool callback, and a reader for
// it. Each report is one spool call:
//   "@CSTUB <kind>\n" then "key=value\n" lines, then "@END\n".
// Anything between reports (set-up chunks, filler) is skipped by the reader. Texts are
// escaped: printable ASCII stays, every other byte and the backslash become \xHH.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace contone_stub {

inline constexpr const char* kBegin = "@CSTUB ";
inline constexpr const char* kEnd = "@END\n";
inline constexpr unsigned char kFillerByte = 0xEE;

struct Report {
    std::string kind;
    std::map<std::string, std::string> fields;

    bool Has(const std::string& key) const { return fields.count(key) != 0; }
    // Empty when the key is absent.
    std::string Get(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    }
    long long Int(const std::string& key) const { return std::strtoll(Get(key).c_str(), nullptr, 0); }
};

// Reports in the order they appear in the bytes.
inline std::vector<Report> ParseReports(const std::string& bytes) {
    std::vector<Report> reports;
    const std::string begin = kBegin;
    std::size_t at = 0;
    while ((at = bytes.find(begin, at)) != std::string::npos) {
        const std::size_t kindEnd = bytes.find('\n', at);
        if (kindEnd == std::string::npos) break;
        Report report;
        report.kind = bytes.substr(at + begin.size(), kindEnd - at - begin.size());
        std::size_t line = kindEnd + 1;
        bool ended = false;
        while (line < bytes.size()) {
            const std::size_t lineEnd = bytes.find('\n', line);
            if (lineEnd == std::string::npos) break;
            const std::string text = bytes.substr(line, lineEnd - line);
            line = lineEnd + 1;
            if (text == "@END") {
                ended = true;
                break;
            }
            const std::size_t eq = text.find('=');
            if (eq != std::string::npos) report.fields[text.substr(0, eq)] = text.substr(eq + 1);
        }
        at = line;
        if (ended) reports.push_back(std::move(report));
    }
    return reports;
}

// The reports of one kind.
inline std::vector<Report> ReportsOf(const std::vector<Report>& reports, const std::string& kind) {
    std::vector<Report> out;
    for (const Report& r : reports)
        if (r.kind == kind) out.push_back(r);
    return out;
}

// CRC-32 (the zip polynomial, reflected, initial and final value all ones).
inline uint32_t Crc32(const unsigned char* data, std::size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline std::string Hex8(uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) out[i] = digits[value & 15];
    return out;
}

inline std::string EscapeText(const char* text, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

inline std::string EscapeText(const std::string& text) {
    return EscapeText(text.data(), text.size());
}

}  // namespace contone_stub
