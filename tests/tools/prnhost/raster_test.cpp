// Raster input of the stand-in host: the built-in test page and TIFF files of
// every accepted layout, and the TIFF files it must refuse.
#include <tiffio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "raster.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;
using prnhost::RasterError;
using prnhost::ReadTiffPages;
using prnhost::TestPage;
using prntest::TempDir;

namespace {

// Cases fill this by position, so the order of the fields is part of its use: TiffSpec{64, 4} sets
// width and height and keeps the rest, four 8-bit samples per pixel in one plane on a single page.
struct TiffSpec {
    uint32_t width = 3, height = 2;
    uint16_t samples = 4, bits = 8;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t photometric = PHOTOMETRIC_SEPARATED;
    // A tiled page gets a single blank 16 by 16 tile at its origin, so width and height should not
    // go past 16 with this set.
    bool tiled = false;
    int pages = 1;
};

// Sample s of pixel (x, y) on page p, as a 16-bit value.
uint16_t Value(int p, uint32_t x, uint32_t y, int s) {
    // A multiple of 257 has the same high and low byte, so v >> 8 and a rounded v / 257 agree, and
    // 8-bit and 16-bit files can share one expected value. Page 1, x 4, y 6, sample 3 gives 40 +
    // 96 + 16 + 3 = 155, stored as 39835, and 39835 >> 8 is 155 again. This holds while the sum
    // stays at 255 or below.
    return static_cast<uint16_t>((p * 40 + y * 16 + x * 4 + s) * 257);
}

// Writes every page the spec asks for, with samples from Value(), so that a test can work out what
// it should read back. The ASSERT macros return without a value from the function they stand in,
// which is why this one must return void.
void WriteTiff(const std::string& path, const TiffSpec& tiffSpec) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    for (int p = 0; p < tiffSpec.pages; ++p) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, tiffSpec.width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, tiffSpec.height);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, tiffSpec.samples);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, tiffSpec.bits);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, tiffSpec.planar);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, tiffSpec.photometric);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        if (tiffSpec.tiled) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
            std::vector<uint8_t> tile(TIFFTileSize(tif), 0);
            TIFFWriteTile(tif, tile.data(), 0, 0, 0, 0);
        } else {
            // Each row is a strip of its own, so damage to one strip touches one row;
            // BrokenStripsSayWhy relies on this for row 0.
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
            // Contiguous files take one pass with all samples of a pixel side by side; separate
            // planes take one pass per sample with one value per pixel. Four samples and a width
            // of 3 make one plane of 12 values a row, or four planes of 3 values a row.
            const int planes = tiffSpec.planar == PLANARCONFIG_CONTIG ? 1 : tiffSpec.samples;
            const int perLine = tiffSpec.planar == PLANARCONFIG_CONTIG ? tiffSpec.samples : 1;
            for (int plane = 0; plane < planes; ++plane) {
                for (uint32_t y = 0; y < tiffSpec.height; ++y) {
                    // The bit count is rounded up to whole bytes: 4 pixels of one 4-bit sample are
                    // 16 bits, and (16 + 7) / 8 gives 2 bytes.
                    std::vector<uint8_t> line(
                        (static_cast<size_t>(tiffSpec.width) * perLine * tiffSpec.bits + 7) / 8);
                    for (uint32_t x = 0; x < tiffSpec.width; ++x) {
                        for (int s = 0; s < perLine; ++s) {
                            // In a planar file s is always 0, so the sample number has to come
                            // from the plane being written.
                            const uint16_t v = Value(p, x, y, planes > 1 ? plane : s);
                            const size_t i = static_cast<size_t>(x) * perLine + s;
                            // Other depths leave the line zeroed. That is enough for the 4-bit
                            // file, which is refused for its depth and not for its contents.
                            if (tiffSpec.bits == 8)
                                line[i] = static_cast<uint8_t>(v >> 8);
                            else if (tiffSpec.bits == 16)
                                std::memcpy(line.data() + 2 * i, &v, 2);
                        }
                    }
                    ASSERT_GE(TIFFWriteScanline(tif, line.data(), y, static_cast<uint16_t>(plane)), 0);
                }
            }
        }
        // Ends the page and starts an empty directory, so the tags have to be set again on each
        // pass of the loop.
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

TEST(TestPageRaster, RampsThenPatches) {
    // With a width of 256 the ramp's value equals its x, and the 20 rows left under the ramps hold
    // the patches.
    const TestPage page(256, 100, 4);
    // Ramp bands: 80 rows, 20 per channel; channel c alone, 0 to 255 across.
    for (int c = 0; c < 4; ++c) {
        // Rows 5, 25, 45 and 65, each well inside the band of its channel.
        const int y = c * 20 + 5;
        EXPECT_EQ(page.Sample(0, y, c), 0);
        EXPECT_EQ(page.Sample(255, y, c), 255);
        EXPECT_EQ(page.Sample(128, y, c), 128);
        for (int other = 0; other < 4; ++other) {
            if (other != c) {
                EXPECT_EQ(page.Sample(200, y, other), 0);
            }
        }
    }
    // Patches: 18 of 14 pixels; channel 1 at 50 % is patch 5.
    const int y = 90;
    // Patch 5 covers x 70 to 83, so x 72 lies in the ink and x 83, its last pixel, in the gap.
    // Half of 255 is 127.5 and is expected cut down to 127.
    EXPECT_EQ(page.Sample(5 * 14 + 2, y, 1), 127);
    EXPECT_EQ(page.Sample(5 * 14 + 2, y, 0), 0);
    EXPECT_EQ(page.Sample(7 * 14 + 2, y, 1), 255);
    EXPECT_EQ(page.Sample(5 * 14 + 13, y, 1), 0);                                // the gap
    for (int c = 0; c < 4; ++c) EXPECT_EQ(page.Sample(16 * 14 + 2, y, c), 255);  // all inks
    for (int c = 0; c < 4; ++c) EXPECT_EQ(page.Sample(17 * 14 + 2, y, c), 0);    // blank

    // Row() gives interleaved samples, so channel c of pixel x is at 4 * x + c. Row 10 lies in the
    // band of channel 0, whose ramp ends at 255 while channel 1 stays 0.
    std::vector<uint8_t> row(256 * 4);
    page.Row(10, row.data());
    EXPECT_EQ(row[4 * 255 + 0], 255);
    EXPECT_EQ(row[4 * 255 + 1], 0);
}

// Pages narrower than the 18 patches and, in two cases, lower than their channel count, where band
// and patch sizes can come out as zero in whole-number division. No value is checked: every row
// just has to be produced, into a buffer of exactly one row.
TEST(TestPageRaster, TinyPagesStayInRange) {
    for (auto [w, h, c] : {std::tuple{1, 1, 1}, std::tuple{1, 3, 7}, std::tuple{5, 2, 16}}) {
        const TestPage page(w, h, c);
        std::vector<uint8_t> row(static_cast<size_t>(w) * c);
        for (int y = 0; y < h; ++y) page.Row(y, row.data());
    }
}

TEST(TiffInput, AcceptedLayouts) {
    TempDir dir;
    struct Case {
        const char* name;
        TiffSpec tiffSpec;
    };
    // The empty spec is the default layout. The others vary depth, planes, sample count,
    // photometric and page count, all within the range where Value() fits.
    const Case cases[] = {
        {"cmyk8", {}},
        {"cmyk16", {3, 2, 4, 16}},
        {"planar8", {3, 2, 4, 8, PLANARCONFIG_SEPARATE}},
        {"planar16x6", {5, 3, 6, 16, PLANARCONFIG_SEPARATE}},
        {"gray8", {4, 2, 1, 8, PLANARCONFIG_CONTIG, PHOTOMETRIC_MINISBLACK}},
        {"rgb8x2pages", {3, 2, 3, 8, PLANARCONFIG_CONTIG, PHOTOMETRIC_RGB, false, 2}},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (std::string(c.name) + ".tif");
        WriteTiff(path, c.tiffSpec);
        const auto pages = ReadTiffPages(path);
        ASSERT_EQ(static_cast<int>(pages.size()), c.tiffSpec.pages) << c.name;
        for (int p = 0; p < c.tiffSpec.pages; ++p) {
            const auto& page = *pages[p];
            ASSERT_EQ(page.Width(), static_cast<int>(c.tiffSpec.width)) << c.name;
            ASSERT_EQ(page.Height(), static_cast<int>(c.tiffSpec.height)) << c.name;
            ASSERT_EQ(page.Channels(), c.tiffSpec.samples) << c.name;
            // Whatever the file's depth and planes, a row comes back as one byte per sample,
            // interleaved, so this size fits all the cases.
            std::vector<uint8_t> row(page.Width() * page.Channels());
            for (uint32_t y = 0; y < c.tiffSpec.height; ++y) {
                page.Row(static_cast<int>(y), row.data());
                // For the RGB file, page 1, pixel (2, 1), sample 2 must read 40 + 16 + 8 + 2 = 66.
                for (uint32_t x = 0; x < c.tiffSpec.width; ++x)
                    for (int s = 0; s < c.tiffSpec.samples; ++s)
                        EXPECT_EQ(row[x * c.tiffSpec.samples + s], Value(p, x, y, s) >> 8)
                            << c.name << " page " << p << " (" << x << "," << y << ") sample " << s;
            }
        }
    }
}

TEST(TiffInput, SixteenBitSamplesAreRounded) {
    TempDir dir;
    const std::string path = dir / "r.tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // The values also tell division by 257 from adding 128 and shifting by 8: that shortcut would
    // turn 128 into 1, and 65535 into 256, which no longer fits a byte.
    uint16_t line[4] = {0, 128, 65535, 32896};  // 128 / 257 = 0.498 -> 0; 32896 / 257 = 128
    TIFFWriteScanline(tif, line, 0, 0);
    TIFFClose(tif);
    const auto pages = ReadTiffPages(path);
    uint8_t row[4];
    pages[0]->Row(0, row);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[2], 255);
    EXPECT_EQ(row[3], 128);
}

TEST(TiffInput, RefusedFilesSayWhy) {
    TempDir dir;
    struct Case {
        const char* name;
        // Puts the file at the given path; the first case leaves the path empty, so that there is
        // nothing to open.
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, "not a readable TIFF file"},
        {"garbage", [](const std::string& p) { std::ofstream(p) << "this is not an image"; },
         "not a readable TIFF file"},
        {"truncated",
         [](const std::string& p) {
             WriteTiff(p, TiffSpec{});
             // Twelve bytes keep the 8-byte header, but the directory it points to is gone.
             fs::resize_file(p, 12);
         },
         ""},
        {"bits4",
         [](const std::string& p) {
             WriteTiff(p, TiffSpec{4, 2, 1, 4, PLANARCONFIG_CONTIG, PHOTOMETRIC_MINISBLACK});
         },
         "4 bits per sample"},
        {"tiled",
         [](const std::string& p) {
             WriteTiff(p, TiffSpec{16, 16, 4, 8, PLANARCONFIG_CONTIG, PHOTOMETRIC_SEPARATED, true});
         },
         "tiled images are not accepted"},
        {"pages",
         [](const std::string& p) {
             TIFF* tif = TIFFOpen(p.c_str(), "w");
             for (int page = 0; page < 2; ++page) {
                 // Only the width differs, 2 against 3, so the refusal can come from nothing but
                 // the pages being unlike each other.
                 const uint32_t w = page == 0 ? 2 : 3;
                 TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
                 TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
                 TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
                 TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
                 TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
                 uint8_t line[3] = {1, 2, 3};
                 TIFFWriteScanline(tif, line, 0, 0);
                 TIFFWriteDirectory(tif);
             }
             TIFFClose(tif);
         },
         "unlike page 1"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / (std::string(c.name) + ".tif");
        c.make(path);
        // A file that is accepted is recorded without ending the loop, so the remaining cases
        // still run. An exception of another type is not caught here and fails the test.
        try {
            ReadTiffPages(path);
            ADD_FAILURE() << c.name << " accepted";
        } catch (const RasterError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
            // The path must be in the message too, so that a user can tell which input was
            // refused.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

}  // namespace

namespace {

// Rows come out of the strips they lie in whatever the order they are asked in: strips of
// several rows with a short last one, planes in their own strips, pages asked alternately.
TEST(TiffInput, RowsOfStripsInAnyOrder) {
    TempDir dir;
    const std::string path = dir / "strips.tif";
    // Seven rows in strips of three give rows 0 to 2, 3 to 5 and 6 alone, so the last strip is
    // shorter than the others.
    const uint32_t width = 5, height = 7;
    // Both passes write the same path. The pages of the first pass are destroyed at the end of the
    // loop body, before the file is written anew.
    for (const uint16_t planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE}) {
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        for (int p = 0; p < 2; ++p) {
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planar);
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 3);
            const int planes = planar == PLANARCONFIG_CONTIG ? 1 : 4;
            const int perLine = planar == PLANARCONFIG_CONTIG ? 4 : 1;
            for (int plane = 0; plane < planes; ++plane)
                for (uint32_t y = 0; y < height; ++y) {
                    std::vector<uint8_t> line(width * perLine);
                    for (uint32_t x = 0; x < width; ++x)
                        for (int s = 0; s < perLine; ++s)
                            line[x * perLine + s] =
                                static_cast<uint8_t>(Value(p, x, y, planes > 1 ? plane : s) >> 8);
                    ASSERT_GE(TIFFWriteScanline(tif, line.data(), y, static_cast<uint16_t>(plane)), 0);
                }
            TIFFWriteDirectory(tif);
        }
        TIFFClose(tif);
        const auto pages = ReadTiffPages(path);
        ASSERT_EQ(pages.size(), 2u);
        std::vector<uint8_t> row(width * 4);
        // Going upwards asks for earlier rows of a strip after later ones, and changing page at
        // each call means nothing kept from the previous call may be taken for the other page's
        // data.
        for (int y = static_cast<int>(height) - 1; y >= 0; --y)
            for (int p : {1, 0}) {
                pages[p]->Row(y, row.data());
                for (uint32_t x = 0; x < width; ++x)
                    for (int s = 0; s < 4; ++s)
                        ASSERT_EQ(row[x * 4 + s], Value(p, x, static_cast<uint32_t>(y), s) >> 8)
                            << "planar " << planar << " page " << p << " row " << y;
            }
    }
}

// An uncompressed page whose strips lie past the end of the file is refused before any line
// goes out; a strip that does not decode fails at its row, naming the file.
TEST(TiffInput, BrokenStripsSayWhy) {
    TempDir dir;
    const std::string cut = dir / "cut.tif";
    {
        TIFF* tif = TIFFOpen(cut.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 64);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 64);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        // A row is 64 * 4 = 256 bytes, so the page is eight strips of 2048 bytes, 16384 bytes in
        // all.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
        std::vector<uint8_t> line(64 * 4, 7);
        for (uint32_t y = 0; y < 64; ++y) ASSERT_GE(TIFFWriteScanline(tif, line.data(), y, 0), 0);
        TIFFClose(tif);
    }
    // The directory stands after the strips: move it to the front and cut the strips off.
    {
        std::ifstream in(cut, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        uint32_t ifd;
        // Bytes 4 to 7 of a classic TIFF header hold the offset of the first directory. They can
        // be copied straight into an integer because libtiff writes in the machine's own byte
        // order by default.
        std::memcpy(&ifd, bytes.data() + 4, 4);
        // The directory must lie behind all 16384 bytes of image data, or dropping what stands
        // before it would not remove the strips.
        ASSERT_GT(ifd, 64u * 64 * 4);
        // Offsets inside the directory still point at the old places, past the new end.
        std::vector<char> front(8 + (bytes.size() - ifd));
        // The first four bytes, byte order mark and version, stay as they are; only the directory
        // offset changes, to 8, right behind the header.
        std::memcpy(front.data(), bytes.data(), 4);
        const uint32_t newIfd = 8;
        std::memcpy(front.data() + 4, &newIfd, 4);
        std::memcpy(front.data() + 8, bytes.data() + ifd, bytes.size() - ifd);
        // The temporary stream is closed at the end of the statement, so the shortened file is
        // complete before it is opened below.
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(front.data(), front.size());
    }
    try {
        ReadTiffPages(cut);
        ADD_FAILURE() << "a file without its strips was accepted";
    } catch (const RasterError& e) {
        EXPECT_NE(std::string(e.what()).find(cut), std::string::npos) << e.what();
    }

    const std::string bad = dir / "bad.tif";
    WriteTiff(bad, TiffSpec{64, 4});
    {
        // Overwrite the LZW data of the first strip with a code that cannot stand there.
        std::fstream f(bad, std::ios::binary | std::ios::in | std::ios::out);
        // LZW codes start 9 bits wide, so these bytes read as code 511, while at the start of a
        // strip only the codes up to 257 have a meaning.
        const char junk[8] = {'\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff'};
        // The first strip begins right after the 8-byte header. Opening for both reading and
        // writing keeps the rest of the file, so tags and later strips stay intact.
        f.seekp(8);
        f.write(junk, sizeof junk);
    }
    // This call stands outside the try block because opening must succeed: the tags are sound, and
    // the damage shows only when the strip is decoded.
    const auto pages = ReadTiffPages(bad);
    std::vector<uint8_t> row(64 * 4);
    try {
        pages[0]->Row(0, row.data());
        ADD_FAILURE() << "a strip that does not decode gave a row";
    } catch (const RasterError& e) {
        // Lines are counted from 0 in the message, matching the argument of Row().
        EXPECT_NE(std::string(e.what()).find("cannot read line 0"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    }
}

}  // namespace
