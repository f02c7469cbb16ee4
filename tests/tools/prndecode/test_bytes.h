// Byte strings for the ESC/P2 tests: written as hex pairs and 'quoted ASCII', e.g.
//   Bytes("1B 28 52 08 00 00 'REMOTE1' 'LD' 00 00")
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testbytes {

// Each branch moves i past what it consumed. Malformed text throws std::invalid_argument instead
// of being skipped; empty text gives no bytes.
inline std::vector<uint8_t> Bytes(std::string_view text) {
    std::vector<uint8_t> out;
    size_t i = 0;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == '|') {
            ++i;
        } else if (c == '\'') {
            // No escapes: the next quote ends the text, so an apostrophe is written as 27. Spaces
            // and | in between become bytes.
            const size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos) throw std::invalid_argument("unterminated quote");
            for (size_t k = i + 1; k < end; ++k) out.push_back(static_cast<uint8_t>(text[k]));
            i = end + 1;
        } else {
            // A pair's digits must be adjacent: 1B28 gives two bytes, but "1 B" throws with the
            // offset of the 1.
            if (i + 1 >= text.size() || hex(c) < 0 || hex(text[i + 1]) < 0)
                throw std::invalid_argument("bad hex at " + std::to_string(i));
            out.push_back(static_cast<uint8_t>(hex(c) * 16 + hex(text[i + 1])));
            i += 2;
        }
    }
    return out;
}

// Bytes() reads the result back: {0x1B, 0x0A} gives "1B 0A".
inline std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string s;
    // Two digits, a space and the terminating null.
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        s += b;
    }
    // Drops the trailing space; pop_back on an empty string is undefined.
    if (!s.empty()) s.pop_back();
    return s;
}

// The two must be different vectors: insert may not take its range from the vector it grows.
inline void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace testbytes
