// TIFF files whose tags claim more image than their bytes can decode to: refused when the file
// is opened, before any buffer is sized from the tags, while a strongly compressed real image
// still reads.
#include <tiffio.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "raster.h"
#include "support/test_dirs.h"

using prnhost::RasterError;
using prnhost::ReadTiffPages;

namespace {

struct Claim {
    const char* name;
    uint16_t compression;
    uint32_t width, height;
    uint16_t samples;
    std::vector<uint8_t> strip;  // the raw bytes of the one strip
    const char* reason;
};

// One page of one strip holding `c.strip` as it stands, whatever its tags say it decodes to.
void WriteClaim(const std::string& path, const Claim& c) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, c.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, c.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, c.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.samples == 4 ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, c.compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, c.height);
    std::vector<uint8_t> raw = c.strip;
    ASSERT_GE(TIFFWriteRawStrip(tif, 0, raw.data(), static_cast<tmsize_t>(raw.size())), 0);
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
}

TEST(TiffBounds, StripsThatCannotHoldTheirRowsAreRefusedAtOpen) {
    prntest::TempDir dir;
    // Each file is a few hundred bytes; a 2 GB page (the largest the host takes) would have its
    // strip buffer sized and zero-filled before a byte was decoded.
    const Claim cases[] = {
        {"deflate 2 GB page",
         COMPRESSION_ADOBE_DEFLATE,
         32768,
         16384,
         4,
         {0x78, 0x9c, 0x03, 0x00},
         "image too large"},
        {"deflate past its ratio", COMPRESSION_ADOBE_DEFLATE, 1033, 1, 1, {0x78}, "image too large"},
        {"LZW 1 GB page", COMPRESSION_LZW, 65536, 16384, 1, {0x80, 0x00, 0x40, 0x40}, "image too large"},
        {"PackBits run", COMPRESSION_PACKBITS, 129, 1, 1, {0x81, 0x00}, "image too large"},
        {"uncompressed strip cut short", COMPRESSION_NONE, 4096, 4096, 1, {1, 2, 3}, "cannot read line 0"},
    };
    for (const Claim& c : cases) {
        const std::string path = dir / (std::string(c.name) + ".tif");
        WriteClaim(path, c);
        ASSERT_LT(std::filesystem::file_size(path), 400u) << c.name;
        try {
            ReadTiffPages(path);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const RasterError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

// A blank page compresses as far as deflate goes (close to 1032 to 1), a PackBits run to 64 to 1:
// each is a real file and reads whole.
TEST(TiffBounds, StronglyCompressedImagesStillRead) {
    prntest::TempDir dir;
    for (const uint16_t compression : {COMPRESSION_ADOBE_DEFLATE, COMPRESSION_LZW, COMPRESSION_PACKBITS}) {
        const std::string path = dir / ("blank-" + std::to_string(compression) + ".tif");
        const uint32_t width = 2048, height = 512;
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
        if (compression == COMPRESSION_ADOBE_DEFLATE) TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 9);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
        std::vector<uint8_t> line(width * 4, compression == COMPRESSION_PACKBITS ? 0x11 : 0);
        for (uint32_t y = 0; y < height; ++y) ASSERT_GE(TIFFWriteScanline(tif, line.data(), y, 0), 0);
        TIFFClose(tif);
        const auto pages = ReadTiffPages(path);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<uint8_t> row(width * 4, 0xAB);
        pages[0]->Row(static_cast<int>(height) - 1, row.data());
        EXPECT_EQ(row, line) << compression;
    }
}

}  // namespace
