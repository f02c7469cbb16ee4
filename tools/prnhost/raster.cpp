#include "raster.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace prnhost {

MemoryPage::MemoryPage(int width, int height, int channels)
    : m_width(width),
      m_height(height),
      m_channels(channels),
      m_pixels(static_cast<std::size_t>(width) * height * channels, 0) {}

void MemoryPage::Row(int y, uint8_t* out) const {
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * m_channels;
    std::memcpy(out, m_pixels.data() + rowBytes * y, rowBytes);
}

// ---- test page ----

TestPage::TestPage(int width, int height, int channels)
    : m_width(width), m_height(height), m_channels(channels) {
    const int patchRows = std::max(1, height / 5);
    m_rampRows = std::max(0, height - patchRows);
}

uint8_t TestPage::Sample(int x, int y, int c) const {
    if (y < m_rampRows) {
        const int band = std::min(m_channels - 1, y * m_channels / std::max(1, m_rampRows));
        if (band != c) return 0;
        return static_cast<uint8_t>(m_width > 1 ? x * 255 / (m_width - 1) : 255);
    }
    const int patches = m_channels * 4 + 2;
    const int patchWidth = std::max(1, m_width / patches);
    const int patch = x / patchWidth;
    // A blank gap at the right of each patch keeps neighbours apart.
    if (patchWidth >= 8 && x % patchWidth >= patchWidth - patchWidth / 8) return 0;
    if (patch < m_channels * 4) {
        if (patch / 4 != c) return 0;
        return static_cast<uint8_t>((patch % 4 + 1) * 64 - 1);
    }
    if (patch == m_channels * 4) return 255;
    return 0;
}

void TestPage::Row(int y, uint8_t* out) const {
    for (int x = 0; x < m_width; ++x)
        for (int c = 0; c < m_channels; ++c) *out++ = Sample(x, y, c);
}

// ---- TIFF input ----

namespace {

// libtiff reports through process-wide handlers: the last error text of the
// file being read is kept here.
std::mutex gTiffMutex;
std::string gTiffError;

void TiffErrorHandler(const char* module, const char* format, va_list args) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    gTiffError = module ? std::string(module) + ": " + text : std::string(text);
}

void TiffWarningHandler(const char*, const char*, va_list) {}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

[[noreturn]] void Fail(const std::string& path, int page, const std::string& reason) {
    std::string where = path;
    if (page > 0) where += " (page " + std::to_string(page) + ")";
    if (!gTiffError.empty()) throw RasterError(where + ": " + reason + ": " + gTiffError);
    throw RasterError(where + ": " + reason);
}

uint8_t To8(uint16_t v) {
    return static_cast<uint8_t>((v * 255u + 32767u) / 65535u);
}

std::unique_ptr<MemoryPage> ReadDirectory(TIFF* tif, const std::string& path, int page) {
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, photometric = 0;
    uint16_t format = SAMPLEFORMAT_UINT;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        Fail(path, page, "no image size");
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);

    if (width == 0 || height == 0) Fail(path, page, "empty image");
    if (bits != 8 && bits != 16)
        Fail(path, page, std::to_string(bits) + " bits per sample (8 or 16 are accepted)");
    if (format != SAMPLEFORMAT_UINT) Fail(path, page, "samples are not unsigned integers");
    if (samples < 1) Fail(path, page, "no samples per pixel");
    if (photometric == PHOTOMETRIC_PALETTE) Fail(path, page, "palette images are not accepted");
    if (photometric == PHOTOMETRIC_YCBCR) Fail(path, page, "YCbCr images are not accepted");
    if (TIFFIsTiled(tif)) Fail(path, page, "tiled images are not accepted (use strips)");
    if (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE)
        Fail(path, page, "unknown planar configuration");
    if (width > 0x7fffffffu / samples || height > 0x7fffffffu ||
        uint64_t{width} * height * samples > kMaxPageBytes)
        Fail(path, page, "image too large");

    auto out = std::make_unique<MemoryPage>(static_cast<int>(width), static_cast<int>(height), samples);
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    const std::size_t bytesPerSample = bits / 8;
    const std::size_t expected =
        static_cast<std::size_t>(width) * bytesPerSample * (planar == PLANARCONFIG_CONTIG ? samples : 1);
    if (lineSize <= 0 || static_cast<std::size_t>(lineSize) < expected) Fail(path, page, "bad line size");
    std::vector<uint8_t> line(static_cast<std::size_t>(lineSize));

    const int planes = planar == PLANARCONFIG_CONTIG ? 1 : samples;
    const int perLine = planar == PLANARCONFIG_CONTIG ? samples : 1;
    for (int plane = 0; plane < planes; ++plane) {
        for (uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, static_cast<uint16_t>(plane)) < 0)
                Fail(path, page, "cannot read line " + std::to_string(y));
            uint8_t* dst = out->Data() + (static_cast<std::size_t>(y) * width) * samples;
            for (uint32_t x = 0; x < width; ++x) {
                for (int s = 0; s < perLine; ++s) {
                    const std::size_t i = static_cast<std::size_t>(x) * perLine + s;
                    uint8_t v;
                    if (bits == 8) {
                        v = line[i];
                    } else {
                        uint16_t w;
                        std::memcpy(&w, line.data() + 2 * i, 2);
                        v = To8(w);
                    }
                    dst[static_cast<std::size_t>(x) * samples + (planes > 1 ? plane : s)] = v;
                }
            }
        }
    }
    return out;
}

}  // namespace

std::vector<std::unique_ptr<RasterPage>> ReadTiffPages(const std::string& path) {
    std::lock_guard<std::mutex> lock(gTiffMutex);
    gTiffError.clear();
    TIFFErrorHandler oldError = TIFFSetErrorHandler(&TiffErrorHandler);
    TIFFErrorHandler oldWarning = TIFFSetWarningHandler(&TiffWarningHandler);
    struct Restore {
        TIFFErrorHandler e, w;
        ~Restore() {
            TIFFSetErrorHandler(e);
            TIFFSetWarningHandler(w);
        }
    } restore{oldError, oldWarning};

    std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(path.c_str(), "r"));
    if (!tif) Fail(path, 0, "not a readable TIFF file");

    std::vector<std::unique_ptr<RasterPage>> pages;
    int page = 1;
    do {
        gTiffError.clear();
        auto p = ReadDirectory(tif.get(), path, page);
        if (!pages.empty()) {
            const RasterPage& first = *pages.front();
            if (p->Width() != first.Width() || p->Height() != first.Height() ||
                p->Channels() != first.Channels())
                Fail(path, page,
                     "is " + std::to_string(p->Width()) + " x " + std::to_string(p->Height()) + " with " +
                         std::to_string(p->Channels()) + " channels, unlike page 1 (" +
                         std::to_string(first.Width()) + " x " + std::to_string(first.Height()) + " with " +
                         std::to_string(first.Channels()) + ")");
        }
        pages.push_back(std::move(p));
        ++page;
    } while (TIFFReadDirectory(tif.get()));
    if (!gTiffError.empty()) Fail(path, page, "cannot read the next page");
    return pages;
}

}  // namespace prnhost
