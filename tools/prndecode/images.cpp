/*
 * Turns rebuilt dot planes into 8-bit grey images and gives colour codes their short names. Both
 * image writers work row by row through one buffer, map each dot with the same grey scale and
 * report failure by returning false with a text in the optional error string. Without
 * PRNDECODE_HAVE_PNG, the PNG writer is replaced by one that only fails, so callers need no
 * condition of their own.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "prndecode/prndecode.h"

#ifdef PRNDECODE_HAVE_PNG
#include <png.h>
#endif

namespace prndecode {
namespace {

// White paper, black full dots; two-bit dots in three steps of grey.
uint8_t Grey(uint8_t value, int bitsPerDot) {
    // The largest dot value maps to 0: 1-bit dots give 255 and 0, 2-bit dots 255, 170, 85 and 0.
    // Larger values are clamped first, as the unsigned subtraction would otherwise wrap.
    const unsigned top = (1u << bitsPerDot) - 1;
    const unsigned v = value > top ? top : value;
    return static_cast<uint8_t>(255 - v * 255 / top);
}

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

struct FileCloser {
    // unique_ptr calls this only for a non-null pointer, so a failed fopen closes nothing.
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string ColourName(uint8_t code) {
    switch (code) {
        case 0x00:
            return "K";
        case 0x01:
            return "M";
        case 0x02:
            return "C";
        case 0x04:
            return "Y";
        case 0x10:
            return "lk";
        case 0x11:
            return "lm";
        case 0x12:
            return "lc";
        case 0x30:
            return "llk";
        default: {
            char text[8];
            // Unlisted codes stay distinguishable, for example 0x05 becomes "c05". The name also
            // ends up in the image file names.
            std::snprintf(text, sizeof text, "c%02X", code);
            return text;
        }
    }
}

bool WritePgm(const Plane& plane, const std::string& path, std::string* error) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        SetError(error, path + ": " + std::strerror(errno));
        return false;
    }
    std::fprintf(f.get(), "P5\n%d %d\n255\n", plane.width, plane.height);
    std::vector<uint8_t> row(static_cast<size_t>(plane.width));
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x)
            row[static_cast<size_t>(x)] = Grey(plane.At(x, y), plane.bitsPerDot);
        // A plane of width 0 passes, since 0 bytes are asked for and 0 written; the file then
        // holds just its header.
        if (std::fwrite(row.data(), 1, row.size(), f.get()) != row.size()) {
            SetError(error, path + ": write failed");
            return false;
        }
    }
    // Buffered data may reach the disk only at the close, so its result counts as part of the
    // write. release() gives up ownership first, or the deleter would close the file a second
    // time.
    if (std::fclose(f.release()) != 0) {
        SetError(error, path + ": write failed");
        return false;
    }
    return true;
}

#ifdef PRNDECODE_HAVE_PNG
bool WritePng(const Plane& plane, const std::string& path, std::string* error) {
    // PNG allows no zero width or height, so this is refused before the file is created.
    if (plane.width <= 0 || plane.height <= 0) {
        SetError(error, path + ": an empty plane has no PNG form");
        return false;
    }
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        SetError(error, path + ": " + std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers both failures, as info is also null when png is.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        SetError(error, path + ": libpng could not start");
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(plane.width));
    // With no error handlers given, libpng reports a failure by jumping back here. The file handle
    // and row are created before this point, so the early return still releases them; an object
    // with a destructor created below it could be skipped by the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        SetError(error, path + ": libpng write failed");
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(plane.width), static_cast<png_uint_32>(plane.height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x)
            row[static_cast<size_t>(x)] = Grey(plane.At(x, y), plane.bitsPerDot);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f.release()) != 0) {
        SetError(error, path + ": write failed");
        return false;
    }
    return true;
}
#else
bool WritePng(const Plane&, const std::string& path, std::string* error) {
    SetError(error, path + ": built without libpng");
    return false;
}
#endif

}  // namespace prndecode
