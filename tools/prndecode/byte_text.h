// Small helpers both stream checkers use: printf-style messages and little-endian fields.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

namespace prndecode::detail {

inline std::string Format(const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    return text;
}

inline unsigned Le16(const uint8_t* p) {
    return p[0] | (static_cast<unsigned>(p[1]) << 8);
}

inline uint32_t Le32(const uint8_t* p) {
    return p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace prndecode::detail
