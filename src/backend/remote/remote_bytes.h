// Byte strings of the remote-mode printer classes.
//
// Every command builder of these classes returns the bytes of one command (or a short fixed group)
// as a byte string; job headers and blocks are concatenations of them, sent in one write. All
// framing (ESC ( x counts, two-letter remote counts, little-endian fields) goes through the ESC/P2
// writer of the legacy back-ends; FrameBytes runs it into a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "backend/escp2_legacy/escp2_commands.h"

// Bytes as they go to the printer (any value, zeros included).
using ByteString = std::string;

// Runs build(Escp2Writer&) on a scratch area of `capacity` bytes and returns what it wrote. The
// capacity must cover the command: the writer does not check it.
template <class Build>
ByteString FrameBytes(size_t capacity, Build&& build) {
    ByteString bytes(capacity, '\0');
    Escp2Writer w(reinterpret_cast<uint8_t*>(bytes.data()));
    build(w);
    bytes.resize(static_cast<size_t>(w.Length()));
    return bytes;
}

// code, count, params: one remote-mode command with fixed parameter bytes.
inline ByteString RemoteCommand(std::string_view code, std::initializer_list<uint8_t> params) {
    return FrameBytes(4 + params.size(), [&](Escp2Writer& w) { w.Remote(code, params); });
}

// ESC ( letter, count, params.
inline ByteString ParenCommand(uint8_t letter, std::initializer_list<uint8_t> params) {
    return FrameBytes(5 + params.size(), [&](Escp2Writer& w) { w.Paren(letter, params); });
}

// ESC ( letter, 08 00, two 32-bit little-endian fields.
inline ByteString ParenCommand32x2(uint8_t letter, uint32_t first, uint32_t second) {
    return FrameBytes(13, [&](Escp2Writer& w) { w.BeginParen(letter).Le32(first).Le32(second).End(); });
}

// base / dpi as the one-byte divisor of the unit and resolution commands; 0 for a resolution of 0
// or less, or finer than the base.
inline uint8_t UnitDivisor(int base, int dpi) {
    return dpi > 0 && dpi <= base ? static_cast<uint8_t>(base / dpi) : 0;
}

// A signed value as the 32-bit field the printer reads (two's complement).
inline uint32_t Field32(long long value) {
    return static_cast<uint32_t>(value);
}
