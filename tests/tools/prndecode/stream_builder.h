// Small stream builders for the decoder tests, on the module's own ESC/P2 primitives.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "backend/escp2_legacy/escp2_commands.h"
#include "backend/escp2_legacy/rle.h"
#include "prndecode/prndecode.h"

namespace streamtest {

using Bytes = std::vector<uint8_t>;

// The bytes one builder writes.
inline Bytes Cmd(const std::function<int(uint8_t*)>& build) {
    uint8_t buffer[256];
    const int n = build(buffer);
    return Bytes(buffer, buffer + (n > 0 ? n : 0));
}

inline void Add(Bytes& to, const Bytes& b) {
    to.insert(to.end(), b.begin(), b.end());
}

inline Bytes Rle(const Bytes& data) {
    Bytes out(EncodeRLEBound(data.size()));
    out.resize(EncodeRLE(data.data(), out.data(), data.size()));
    return out;
}

// ESC i: rows x bytesPerRow bytes, compressed unless `raw`; then CR.
inline Bytes EscI(uint8_t colour, const Bytes& data, int bytesPerRow, int rows, int bpd, bool raw = false) {
    Bytes out = {0x1B,
                 0x69,
                 colour,
                 static_cast<uint8_t>(raw ? 0 : 1),
                 static_cast<uint8_t>(bpd),
                 static_cast<uint8_t>(bytesPerRow),
                 static_cast<uint8_t>(bytesPerRow >> 8),
                 static_cast<uint8_t>(rows),
                 static_cast<uint8_t>(rows >> 8)};
    Add(out, raw ? data : Rle(data));
    out.push_back(0x0D);
    return out;
}

// ESC .: compressed rows of 1-bit dots, rows 1/180 inch apart, dots h/3600 inch apart; then CR.
inline Bytes EscDot(const Bytes& data, int bytesPerRow, int rows, uint8_t h) {
    const int dots = bytesPerRow * 8;
    Bytes out = {0x1B,
                 0x2E,
                 0x01,
                 0x14,
                 h,
                 static_cast<uint8_t>(rows),
                 static_cast<uint8_t>(dots),
                 static_cast<uint8_t>(dots >> 8)};
    Add(out, Rle(data));
    out.push_back(0x0D);
    return out;
}

// Random halftoned lines: `lines` lines of `bytes` bytes, roughly `percent` of the bytes inked.
inline std::vector<Bytes> RandomPlane(int lines, int bytes, unsigned seed, int percent = 40) {
    std::mt19937 rng(seed);
    std::vector<Bytes> plane(static_cast<size_t>(lines), Bytes(static_cast<size_t>(bytes), 0));
    for (auto& line : plane) {
        for (auto& b : line) b = (static_cast<int>(rng() % 100) < percent) ? static_cast<uint8_t>(rng()) : 0;
    }
    return plane;
}

// Collects tagged blocks the way the host's write callback receives them.
struct Job {
    std::vector<prndecode::Block> blocks;
    void Write(uint32_t tag, const Bytes& bytes) { blocks.push_back({tag, bytes}); }
    std::vector<uint32_t> Tags() const {
        std::vector<uint32_t> t;
        for (const auto& b : blocks) t.push_back(b.tag);
        return t;
    }
    // The printer file: every block but the cancel block, in order.
    Bytes File() const {
        Bytes out;
        for (const auto& b : blocks) {
            if (b.tag != prndecode::kTagCancel) Add(out, b.bytes);
        }
        return out;
    }
};

}  // namespace streamtest
