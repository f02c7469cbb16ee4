// Stand-in debug-output library: every image it is asked to open is dumped as raw lines after a
// small header (FORMAT.md beside this file), so that tests can compare what reached the printer
// with exactly what the halftoner produced.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "abi/dbgout_abi.h"

#define DBG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int32_t kContoneSampleFormat = 32946;

struct DumpHeader {
    char magic[8];      // "DBGRAW1"
    int32_t width;      // as described: pixels (contone) or bytes per plane line
    int32_t lineBytes;  // bytes of one dumped line
    int32_t lines;      // lines written
    int32_t bitsPerSample;
    int32_t planes;  // samples per pixel (contone) or planes (halftoned)
    int32_t colorCode;
    int32_t pageNumber;
    int32_t contone;  // 1: input image, 0: output planes
};

struct Image {
    std::FILE* file = nullptr;
    DumpHeader header{};
};

// Samples per contone pixel by colour code. Codes shared by several channel counts give the
// smallest, so that a line is never read past its end.
int ContoneSamples(int32_t colorCode) {
    switch (colorCode) {
        case 37:
            return 3;
        case 8:
            return 6;
        case 17:
            return 7;
        case 4:
            return 4;
        default:
            return (colorCode >= 44 && colorCode <= 51) ? 4 : 1;
    }
}

// Output planes of a halftoned image. The routines name their plane set by the colour code: 4
// (and 13, CMYK of colour mode 13), 32 (five planes), 6, 7, and 14 for eight. The planar routine
// describes its image with colour code 0 and its plane set in the layout field (the field after
// the bits per sample): 4 for four planes, 32 for five. Any other description dumps one plane,
// so that a line is never read past its end.
int PlaneCount(const DbgImageDesc& desc) {
    switch (desc.colorCode) {
        case 4:
        case 13:
            return 4;
        case 32:
            return 5;
        case 6:
            return 6;
        case 7:
            return 7;
        case 14:
            return 8;
        case 0:
            if (desc.reserved[0] == 4) return 4;
            if (desc.reserved[0] == 32) return 5;
            return 1;
        default:
            return 1;
    }
}

std::string BaseName(const char* path) {
    std::string p = path ? path : "";
    const size_t slash = p.find_last_of("/\\");
    if (slash != std::string::npos) p.erase(0, slash + 1);
    if (p.empty() || p == "." || p == "..") p = "image";
    return p;
}

void* OpenImage(const DbgImageDesc* desc) {
    if (!desc || desc->width <= 0) return nullptr;
    auto* image = new (std::nothrow) Image;
    if (!image) return nullptr;
    DumpHeader& h = image->header;
    std::memcpy(h.magic, "DBGRAW1", 8);
    h.contone = desc->sampleFormat == kContoneSampleFormat ? 1 : 0;
    h.width = desc->width;
    h.bitsPerSample = desc->bitsPerSample;
    h.colorCode = desc->colorCode;
    h.pageNumber = desc->pageNumber;
    if (h.contone) {
        h.planes = ContoneSamples(desc->colorCode);
        const int bits = desc->bitsPerSample > 0 ? desc->bitsPerSample : 8;
        h.lineBytes = (desc->width * h.planes * bits + 7) / 8;
    } else {
        h.planes = PlaneCount(*desc);
        h.lineBytes = desc->width * h.planes;
    }
    std::string folder = desc->folder && *desc->folder ? desc->folder : ".";
    const std::string path = folder + "/" + BaseName(desc->outputFilePath) + "-p" +
                             std::to_string(desc->pageNumber) + (h.contone ? "-in" : "-out") + ".dbgraw";
    image->file = std::fopen(path.c_str(), "wb");
    if (!image->file || std::fwrite(&h, sizeof h, 1, image->file) != 1) {
        if (image->file) std::fclose(image->file);
        delete image;
        return nullptr;
    }
    return image;
}

void WriteLine(void* handle, const uint8_t* line) {
    auto* image = static_cast<Image*>(handle);
    if (!image || !line) return;
    if (std::fwrite(line, 1, static_cast<size_t>(image->header.lineBytes), image->file) ==
        static_cast<size_t>(image->header.lineBytes))
        ++image->header.lines;
}

void CloseImage(void* handle) {
    auto* image = static_cast<Image*>(handle);
    if (!image) return;
    // The line count is known only now.
    if (std::fseek(image->file, 0, SEEK_SET) == 0)
        std::fwrite(&image->header, sizeof image->header, 1, image->file);
    std::fclose(image->file);
    delete image;
}

DbgOutInterface g_interface = [] {
    DbgOutInterface t{};
    t.openImage = OpenImage;
    t.writeLine = WriteLine;
    t.closeImage = CloseImage;
    return t;
}();

}  // namespace

DBG_EXPORT int InitialiseLib(PFN_HOST_VLOG /*hostLog*/) {
    return 0;
}
DBG_EXPORT int DeinitialiseLib(void) {
    return 0;
}
DBG_EXPORT DbgOutInterface* GetDbgInterface(void) {
    return &g_interface;
}
