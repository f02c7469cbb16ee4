// Screening files (*.spt): a 92-byte header of little-endian 32-bit fields, an optional 1024-byte
// table after it, and one threshold screen per process colour (cyan, magenta, yellow, black).
//
// Type 2 (any magic but "SPT2"): per separation one matrix of B rows of A bytes at its offset.
// Type 10 (magic "SPT2"): per separation an A x A matrix directly followed by a B x B matrix.
//
// The files come from the user's screening folder, so nothing in them is trusted: every size and
// offset is checked against the file's length before anything is allocated or read. This file
// uses nothing but the standard library, so the stand-in linearization library and the fuzzer
// build the very same reader.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr int kSpotSeparations = 4;
inline constexpr int kSpotHeaderBytes = 92;
inline constexpr int kSpotExtraTableBytes = 1024;
// Largest matrix side accepted. Real screens are a few hundred dots at most; the bound keeps a
// forged header from asking for gigabytes.
inline constexpr int32_t kSpotMaxSide = 4096;

// Results of the reader.
enum : int {
    kSpotTypeRect = 2,        // one rectangular matrix per separation
    kSpotTypeTwoSquare = 10,  // two square matrices per separation
    kSpotErrNoPath = -1,
    kSpotErrOpen = -2,
    kSpotErrHeader = -3,
    kSpotErrMemory = -4,
    kSpotErrMatrix = -5,
};

struct tsSpotRecord {
    int32_t offset;  // file offset of the separation's matrix data
    int32_t sizeA;
    int32_t sizeB;
    int32_t reserved;
};

struct tsSpotFileHeader {
    char magic[4];
    int32_t reserved[2];
    tsSpotRecord record[5];  // cyan, magenta, yellow, black; the fifth is not used
};

// Reads the header field by field; 0, or -1 when an argument is missing or the file ends early.
int read_spotheader(tsSpotFileHeader* header, FILE* file);

struct SpotSeparation {
    int32_t sizeA = 0;
    int32_t sizeB = 0;
    std::vector<uint8_t> matrix1;  // type 2: the A x B matrix; type 10: the A x A matrix
    std::vector<uint8_t> matrix2;  // type 10: the B x B matrix
};

struct SpotFileImage {
    int type = 0;  // kSpotTypeRect or kSpotTypeTwoSquare
    bool hasExtraTable = false;
    std::array<uint8_t, kSpotExtraTableBytes> extraTable{};
    SpotSeparation separation[kSpotSeparations];
};

// Reads a whole spot file from an open stream. Returns the type (2 or 10) or -3 (header or the
// table after it cut short), -4 (out of memory) or -5 (a size out of range, or a matrix that
// does not lie inside the file). On failure `image` holds nothing and `message` says why.
int ReadSpotStream(FILE* file, SpotFileImage& image, std::string& message);

// Opens the file ("rb"), reads it and closes it on every path. -1 without path, -2 when it does
// not open, else as ReadSpotStream.
int ReadSpotFile(const char* path, SpotFileImage& image, std::string& message);
