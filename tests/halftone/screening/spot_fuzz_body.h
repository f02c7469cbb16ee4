// One fuzz input for the spot-file reader: the bytes as a file, and the bytes as edits of a
// well-formed file (pairs of position and value, and an optional cut), so that short runs reach
// the matrix checks too. Aborts when a file that the reader accepts does not hold what its
// header says; the sanitizers catch any read past a buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "halftone/screening/spot_file.h"

namespace spotfuzz {

inline void Check(const std::vector<uint8_t>& bytes) {
    SpotFileImage image;
    std::string message;
    int result;
    if (bytes.empty()) {
        result = ReadSpotStream(nullptr, image, message);
    } else {
        std::vector<uint8_t> copy = bytes;
        FILE* f = fmemopen(copy.data(), copy.size(), "rb");
        if (!f) std::abort();
        result = ReadSpotStream(f, image, message);
        std::fclose(f);
    }
    if (result < 0) {
        if (message.empty() || result < -5) std::abort();
        for (const SpotSeparation& s : image.separation)
            if (!s.matrix1.empty() || !s.matrix2.empty()) std::abort();
        return;
    }
    if (result != kSpotTypeRect && result != kSpotTypeTwoSquare) std::abort();
    for (const SpotSeparation& s : image.separation) {
        if (s.sizeA < 1 || s.sizeB < 1 || s.sizeA > kSpotMaxSide || s.sizeB > kSpotMaxSide) std::abort();
        const size_t a = size_t(s.sizeA), b = size_t(s.sizeB);
        const size_t first = result == kSpotTypeTwoSquare ? a * a : a * b;
        const size_t second = result == kSpotTypeTwoSquare ? b * b : 0;
        if (s.matrix1.size() != first || s.matrix2.size() != second || first + second > bytes.size())
            std::abort();
    }
}

// A well-formed file: type 10 with the extra table, or type 2 without.
inline std::vector<uint8_t> Template(bool twoSquare) {
    std::vector<uint8_t> out(92, 0);
    std::memcpy(out.data(), twoSquare ? "SPT2" : "SPT0", 4);
    if (twoSquare) out.resize(92 + 1024, 0x11);
    for (int s = 0; s < 4; ++s) {
        const int32_t a = 3 + s, b = 2 + s;
        const int32_t offset = static_cast<int32_t>(out.size());
        const size_t n = twoSquare ? size_t(a * a + b * b) : size_t(a * b);
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(i * 13 + s));
        const int32_t fields[3] = {offset, a, b};
        std::memcpy(out.data() + 12 + 16 * s, fields, sizeof fields);
    }
    return out;
}

inline void FuzzOne(const uint8_t* data, size_t size) {
    Check(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> edited = Template(size > 0 && (data[0] & 1));
    for (size_t i = 1; i + 2 < size; i += 3) {
        const size_t at = (size_t(data[i]) | size_t(data[i + 1]) << 8) % edited.size();
        edited[at] = data[i + 2];
    }
    if (size > 0 && (data[0] & 0x80)) edited.resize((size_t(data[0]) * 37 + size) % edited.size());
    Check(edited);
}

}  // namespace spotfuzz
