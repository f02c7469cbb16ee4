// Binary interface of the optional debug-output library ("DbgOut.dll"). The library exports
// InitialiseLib / DeinitialiseLib (the family contract of abi/library_abi.h) and
// "GetDbgInterface", which returns its function table; the halftoner uses slots 4, 5 and 6.
#pragma once

#include <cstdint>

#include "abi/library_abi.h"

extern "C" {

// Description of one debug image.
struct DbgImageDesc {
    int32_t width;  // pixels (bytes per line for packed output planes)
    int32_t lines;
    int32_t sourceWidth;
    float resolutionX;
    float resolutionY;
    int32_t sampleFormat;
    uint8_t separated;  // non-zero: one image per plane
    int32_t colorCode;
    int32_t bitsPerSample;
    int32_t reserved[2];
    int32_t planesCode;
    int32_t pageNumber;
    const char* folder;
    const char* outputFilePath;
};

using DbgOpenImageFn = void* (*)(const DbgImageDesc* desc);
using DbgWriteLineFn = void (*)(void* image, const uint8_t* line);
using DbgCloseImageFn = void (*)(void* image);

// Function table by position; only slots 4..6 are used, the rest may be null.
struct DbgOutInterface {
    void* reserved0;
    void* reserved1;
    void* reserved2;
    void* reserved3;
    DbgOpenImageFn openImage;    // 4
    DbgWriteLineFn writeLine;    // 5: line length follows from the description
    DbgCloseImageFn closeImage;  // 6
};

// The library's one further export: the function table.
DbgOutInterface* GetDbgInterface(void);
using GetDbgInterfaceFn = DbgOutInterface* (*)(void);

}  // extern "C"

inline constexpr const char* kDbgOutLibraryName = "DbgOut.dll";
inline constexpr const char* kDbgOutEntryName = "GetDbgInterface";
