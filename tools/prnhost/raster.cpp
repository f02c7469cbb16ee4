/*
 * Supplies the pages to print, each as rows of interleaved 8-bit samples: blank memory pages, a
 * computed test page, or the pages of a TIFF file. ReadTiffPages walks the file's directories once
 * and lets ReadLayout check each layout up front; pixels are decoded later, strip by strip, when
 * Row asks for them. The pages of one file share a single TIFF handle that has one directory
 * loaded at a time, so StripRow switches it when needed. A mutex covers libtiff's process-wide
 * handlers and the shared error text, and failures leave as RasterError.
 */
#include "raster.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>

namespace prnhost {

// Starts with every sample at 0. Widening width first makes the whole product run in size_t, so a
// large page does not overflow int.
MemoryPage::MemoryPage(int width, int height, int channels)
    : m_width(width),
      m_height(height),
      m_channels(channels),
      m_pixels(static_cast<std::size_t>(width) * height * channels, 0) {}

// The caller provides room for width * channels bytes, and y must lie within the page, as neither
// is checked here.
void MemoryPage::Row(int y, uint8_t* out) const {
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * m_channels;
    std::memcpy(out, m_pixels.data() + rowBytes * y, rowBytes);
}

// ---- test page ----

TestPage::TestPage(int width, int height, int channels)
    : m_width(width), m_height(height), m_channels(channels) {
    // The bottom fifth holds the patches and the rest the ramps: 1000 rows give 800 and 200. At
    // least one row goes to the patches, so a page of 3 rows has 2 of ramp.
    const int patchRows = std::max(1, height / 5);
    m_rampRows = std::max(0, height - patchRows);
}

// Computes a sample from its position alone, so no pixels are stored and rows can be asked for in
// any order.
uint8_t TestPage::Sample(int x, int y, int c) const {
    if (y < m_rampRows) {
        // Splits the ramp rows into one band per channel. With 4 channels and 800 ramp rows, row
        // 200 gives 200 * 4 / 800 = 1, the second channel's band.
        const int band = std::min(m_channels - 1, y * m_channels / std::max(1, m_rampRows));
        if (band != c) return 0;
        // Runs from 0 in the first column to 255 in the last. A page one column wide would divide
        // by zero, so it gets full value.
        return static_cast<uint8_t>(m_width > 1 ? x * 255 / (m_width - 1) : 255);
    }
    // Four tints per channel, one patch with all channels full and one blank. At 4 channels and
    // 1000 columns that is 18 patches of 55 columns, each ending in a gap of 55 / 8 = 6.
    const int patches = m_channels * 4 + 2;
    const int patchWidth = std::max(1, m_width / patches);
    const int patch = x / patchWidth;
    // A blank gap at the right of each patch keeps neighbours apart.
    if (patchWidth >= 8 && x % patchWidth >= patchWidth - patchWidth / 8) return 0;
    if (patch < m_channels * 4) {
        if (patch / 4 != c) return 0;
        // The four tints come out as 63, 127, 191 and 255; the -1 keeps the last one within a
        // byte.
        return static_cast<uint8_t>((patch % 4 + 1) * 64 - 1);
    }
    if (patch == m_channels * 4) return 255;
    // Takes in the blank patch and the columns left over by the division: with 18 patches of 55 in
    // 1000 columns, everything from column 935 on.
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

// Keeps only the latest message, cut to the buffer if it is longer. It runs inside libtiff calls
// made with gTiffMutex held, so it must not lock that mutex itself.
void TiffErrorHandler(const char* module, const char* format, va_list args) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    gTiffError = module ? std::string(module) + ": " + text : std::string(text);
}

// Drops warnings, which libtiff would otherwise print to stderr by default.
void TiffWarningHandler(const char*, const char*, va_list) {}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// Adds libtiff's last message when there is one, so callers clear gTiffError before a new
// operation or an old message would be attached to the wrong failure. Page 0 stands for the file
// as a whole.
[[noreturn]] void Fail(const std::string& path, int page, const std::string& reason) {
    std::string where = path;
    if (page > 0) where += " (page " + std::to_string(page) + ")";
    if (!gTiffError.empty()) throw RasterError(where + ": " + reason + ": " + gTiffError);
    throw RasterError(where + ": " + reason);
}

// The most bytes one byte of a strip can decode to, by compression: a strip is refused when
// its rows need more than that, so that a small file cannot make the host size a large buffer.
// PackBits: a two-byte run gives 128 bytes. LZW: a code of at least 9 bits gives at most a
// 4096-byte string. Deflate: 1032 to 1 at best. Schemes without a known bound get a generous one.
uint64_t MostBytesPerByte(uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE:
            return 1;
        case COMPRESSION_PACKBITS:
            return 64;
        case COMPRESSION_LZW:
            // A byte holds at most 8/9 of a 9-bit code: 32768 / 9 is 3640 in whole numbers, and
            // the 1 rounds it up to 3641.
            return 4096 * 8 / 9 + 1;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return 1032;
        default:
            return uint64_t{1} << 16;
    }
}

// Scales with rounding to the nearest value: 65535 gives 255, 128 still gives 0 and 129 gives 1.
// The largest product, 65535 * 255, fits 32 bits.
uint8_t To8(uint16_t v) {
    return static_cast<uint8_t>((v * 255u + 32767u) / 65535u);
}

// The open file, shared by its pages; libtiff reads one directory at a time.
struct TiffFile {
    std::string path;
    std::unique_ptr<TIFF, TiffCloser> tif;
    // Must follow each directory change, as StripRow trusts it to decide whether to switch.
    tdir_t directory = 0;  // the directory libtiff has loaded
};

// A page of the file: its layout from the tags, and the strips last decoded (one per plane).
class TiffPage : public RasterPage {
public:
    // Leaves the size at 0; the page is usable only after ReadLayout has succeeded.
    TiffPage(std::shared_ptr<TiffFile> file, tdir_t directory, int page)
        : m_file(std::move(file)), m_directory(directory), m_page(page) {}
    int Width() const override { return static_cast<int>(m_width); }
    int Height() const override { return static_cast<int>(m_height); }
    int Channels() const override { return m_samples; }
    void Row(int y, uint8_t* out) const override;
    bool DotsPerInch(double& x, double& y) const override {
        x = m_dpiX;
        y = m_dpiY;
        return m_dpiX > 0.0;
    }

    // Reads and checks the tags of the directory libtiff has loaded.
    void ReadLayout(TIFF* tif, uint64_t fileSize);

private:
    const uint8_t* StripRow(int plane, uint32_t y) const;

    std::shared_ptr<TiffFile> m_file;
    tdir_t m_directory;
    int m_page;
    uint32_t m_width = 0, m_height = 0, m_rowsPerStrip = 0;
    uint16_t m_bits = 8, m_samples = 1;
    bool m_planar = false;
    double m_dpiX = 0.0, m_dpiY = 0.0;                  // the file's resolution; 0: none
    std::size_t m_lineBytes = 0;                        // bytes of one row of one strip
    // Mutable because the const Row fills this cache. One strip per plane lets a planar page be
    // read row by row without decoding a strip again for each plane.
    mutable std::vector<std::vector<uint8_t>> m_strip;  // by plane
    mutable std::vector<int64_t> m_stripIndex;          // strip held by plane, -1 none
};

// Works on local values and fills the members only at the end, after the checks that can throw.
// What it accepts, Row relies on without testing again.
void TiffPage::ReadLayout(TIFF* tif, uint64_t fileSize) {
    const std::string& path = m_file->path;
    const int page = m_page;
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
    // The first test keeps width * samples within int. With both sides limited that way, the
    // 64-bit product in the last test cannot wrap.
    if (width > 0x7fffffffu / samples || height > 0x7fffffffu ||
        uint64_t{width} * height * samples > kMaxPageBytes)
        Fail(path, page, "image too large");

    const bool separate = planar == PLANARCONFIG_SEPARATE;
    const tmsize_t lineSize = TIFFScanlineSize(tif);
    // A separate plane holds one sample per pixel in each line, a contiguous one holds them all:
    // 100 pixels of 4 samples at 16 bits need 200 or 800 bytes. A shorter line would make Row read
    // past its end.
    const std::size_t expected = static_cast<std::size_t>(width) * (bits / 8) * (separate ? 1 : samples);
    if (lineSize <= 0 || static_cast<std::size_t>(lineSize) < expected) Fail(path, page, "bad line size");
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // A file may leave the value out or state more rows than the image has; both mean a single
    // strip. The cap also keeps the rounding sum below from overflowing.
    if (rowsPerStrip == 0 || rowsPerStrip > height) rowsPerStrip = height;
    const uint32_t stripsPerPlane = (height + rowsPerStrip - 1) / rowsPerStrip;
    const uint64_t strips = uint64_t{stripsPerPlane} * (separate ? samples : 1);
    if (TIFFNumberOfStrips(tif) < strips) Fail(path, page, "too few strips for the image");
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const uint64_t ratio = MostBytesPerByte(compression);
    // A strip that lies past the end of the file, or is too short for its rows, would only fail
    // in the middle of the job, after its buffer was sized from the tags alone.
    for (uint32_t s = 0; s < strips; ++s) {
        const uint64_t at = TIFFGetStrileOffset(tif, s), bytes = TIFFGetStrileByteCount(tif, s);
        // Strips are numbered plane after plane, so the remainder gives the position within a
        // plane and from it the first row, used in the messages.
        const uint32_t firstRow = (s % stripsPerPlane) * rowsPerStrip;
        // The offset is compared first, so the subtraction cannot go below zero and no sum of two
        // file values can wrap.
        if (at > fileSize || bytes > fileSize - at)
            Fail(path, page, "cannot read line " + std::to_string(firstRow));
        // The last strip of a plane may be short: 100 rows in strips of 32 leave 4 for the fourth.
        const uint64_t needed = static_cast<uint64_t>(lineSize) * std::min(rowsPerStrip, height - firstRow);
        if (needed > bytes * ratio) {
            if (compression == COMPRESSION_NONE)
                Fail(path, page, "cannot read line " + std::to_string(firstRow));
            Fail(path, page,
                 "image too large: line " + std::to_string(firstRow) + " and on need " +
                     std::to_string(needed) + " bytes, more than the " + std::to_string(bytes) +
                     " bytes of their strip can hold");
        }
    }

    // XResolution and YResolution are pixels per ResolutionUnit (inch when absent); a file may
    // state any number, so only a usable resolution is kept.
    float xRes = 0.0f, yRes = 0.0f;
    uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xRes) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yRes)) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        // Centimetre values are converted, so 118.11 becomes about 300 dpi. Any other unit gives
        // no absolute size and yields 0, which leaves the resolution unset. Both directions must
        // be usable or neither is kept.
        const double perInch = unit == RESUNIT_INCH ? 1.0 : unit == RESUNIT_CENTIMETER ? 2.54 : 0.0;
        constexpr double kMostDpi = 100000.0;
        auto usable = [&](float v) { return std::isfinite(v) && v > 0.0f && v * perInch <= kMostDpi; };
        if (perInch > 0.0 && usable(xRes) && usable(yRes) && xRes * perInch >= 1.0 && yRes * perInch >= 1.0) {
            m_dpiX = xRes * perInch;
            m_dpiY = yRes * perInch;
        }
    }

    m_width = width;
    m_height = height;
    m_bits = bits;
    m_samples = samples;
    m_planar = separate;
    m_rowsPerStrip = rowsPerStrip;
    m_lineBytes = static_cast<std::size_t>(lineSize);
    const int planes = separate ? samples : 1;
    m_strip.assign(planes, {});
    m_stripIndex.assign(planes, -1);
}

const uint8_t* TiffPage::StripRow(int plane, uint32_t y) const {
    const uint32_t inPlane = y / m_rowsPerStrip;
    const uint32_t stripsPerPlane = (m_height + m_rowsPerStrip - 1) / m_rowsPerStrip;
    const int64_t strip = static_cast<int64_t>(plane) * stripsPerPlane + inPlane;
    if (m_stripIndex[plane] != strip) {
        TiffFile& file = *m_file;
        std::lock_guard<std::mutex> lock(gTiffMutex);
        gTiffError.clear();
        TIFFErrorHandler oldError = TIFFSetErrorHandler(&TiffErrorHandler);
        TIFFErrorHandler oldWarning = TIFFSetWarningHandler(&TiffWarningHandler);
        // Puts the previous handlers back on every way out, including the exceptions Fail throws.
        // It is declared after the lock, so this happens while the mutex is still held.
        struct Restore {
            TIFFErrorHandler e, w;
            ~Restore() {
                TIFFSetErrorHandler(e);
                TIFFSetWarningHandler(w);
            }
        } restore{oldError, oldWarning};
        // Another page of the file may have been read last, and strip numbers count within the
        // loaded directory.
        if (file.directory != m_directory) {
            if (!TIFFSetDirectory(file.tif.get(), m_directory))
                Fail(file.path, m_page, "cannot find the page");
            file.directory = m_directory;
        }
        const uint32_t rows = std::min(m_rowsPerStrip, m_height - inPlane * m_rowsPerStrip);
        const std::size_t bytes = m_lineBytes * rows;
        std::vector<uint8_t>& buffer = m_strip[plane];
        // Marked as empty before the buffer changes, so a failed read is not taken for a cached
        // strip on the next call.
        m_stripIndex[plane] = -1;
        try {
            buffer.resize(bytes);
        } catch (const std::bad_alloc&) {
            Fail(file.path, m_page, "image too large: no memory for the strip of line " + std::to_string(y));
        }
        const tmsize_t got = TIFFReadEncodedStrip(file.tif.get(), static_cast<uint32_t>(strip), buffer.data(),
                                                  static_cast<tmsize_t>(bytes));
        // A short count covers both an error, reported as -1, and a strip that decodes to fewer
        // rows than the tags promise.
        if (got < static_cast<tmsize_t>(bytes))
            Fail(file.path, m_page, "cannot read line " + std::to_string(y));
        m_stripIndex[plane] = strip;
    }
    return m_strip[plane].data() + (y % m_rowsPerStrip) * m_lineBytes;
}

void TiffPage::Row(int y, uint8_t* out) const {
    const uint32_t row = static_cast<uint32_t>(y);
    const std::size_t width = m_width;
    const int samples = m_samples;
    // The strip already has the layout of the output here, so the row is copied whole.
    if (!m_planar && m_bits == 8) {
        std::memcpy(out, StripRow(0, row), width * samples);
        return;
    }
    const int planes = m_planar ? samples : 1;
    const int perLine = m_planar ? 1 : samples;
    for (int plane = 0; plane < planes; ++plane) {
        const uint8_t* line = StripRow(plane, row);
        for (std::size_t x = 0; x < width; ++x) {
            for (int s = 0; s < perLine; ++s) {
                const std::size_t i = x * perLine + s;
                uint8_t v;
                if (m_bits == 8) {
                    v = line[i];
                } else {
                    uint16_t w;
                    // memcpy avoids reading a 16-bit value through a byte pointer. libtiff has
                    // already put the samples in the machine's byte order.
                    std::memcpy(&w, line + 2 * i, 2);
                    v = To8(w);
                }
                // With several planes the plane is the channel, otherwise the sample within the
                // line is. Sample 5 of plane 2 in a 4-channel page goes to 5 * 4 + 2 = 22.
                out[x * samples + (planes > 1 ? plane : s)] = v;
            }
        }
    }
}

}  // namespace

// Returns at least one page or throws. The pages share ownership of the open file, which closes
// when the last of them is destroyed.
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

    auto file = std::make_shared<TiffFile>();
    file->path = path;
    // Not mapped: a mapped file counts whole against the process once read through.
    file->tif.reset(TIFFOpen(path.c_str(), "rm"));
    if (!file->tif) Fail(path, 0, "not a readable TIFF file");
    TIFF* tif = file->tif.get();
    std::error_code sizeError;
    const uint64_t fileSize = std::filesystem::file_size(path, sizeError);
    if (sizeError) Fail(path, 0, "not a readable TIFF file");

    std::vector<std::unique_ptr<RasterPage>> pages;
    int page = 1;
    do {
        gTiffError.clear();
        auto p = std::make_unique<TiffPage>(file, TIFFCurrentDirectory(tif), page);
        p->ReadLayout(tif, fileSize);
        // Each later page must match the first in size and channels, so callers can take the
        // layout from any page.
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
    } while (TIFFReadDirectory(tif));
    // TIFFReadDirectory answers 0 at the end of the file and on a damaged directory alike; only
    // the error text tells them apart. By now page has moved on to the one that could not be read.
    if (!gTiffError.empty()) Fail(path, page, "cannot read the next page");
    file->directory = static_cast<tdir_t>(-1);  // the first row finds its page
    return pages;
}

}  // namespace prnhost
