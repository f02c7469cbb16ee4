// Raster input of the stand-in host: pages of 8-bit samples, chunky (all the
// channels of a pixel side by side), delivered row by row.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace prnhost {

class RasterPage {
public:
    virtual ~RasterPage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int Channels() const = 0;
    // Writes Width() x Channels() bytes of row y (0 <= y < Height()). A page read from a file
    // throws RasterError when the row cannot be read.
    virtual void Row(int y, uint8_t* out) const = 0;
    // The resolution the image's file states for it, in dots per inch; false when it states none
    // (or none usable: no unit, or outside 1 to 100,000 dpi).
    virtual bool DotsPerInch(double& x, double& y) const {
        (void)x;
        (void)y;
        return false;
    }
};

// A raster held in memory.
class MemoryPage : public RasterPage {
public:
    MemoryPage(int width, int height, int channels);
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int Channels() const override { return m_channels; }
    void Row(int y, uint8_t* out) const override;
    uint8_t* Data() { return m_pixels.data(); }
    const uint8_t* Data() const { return m_pixels.data(); }

private:
    int m_width;
    int m_height;
    int m_channels;
    std::vector<uint8_t> m_pixels;
};

// The built-in test page, drawn row by row: for each channel a band with a
// ramp from 0 to 255 across the width in that channel alone, then a row of
// patches: each channel alone at 25, 50, 75 and 100 %, then every channel
// at 100 % together (an ink-limit check) and a blank patch.
class TestPage : public RasterPage {
public:
    TestPage(int width, int height, int channels);
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    int Channels() const override { return m_channels; }
    void Row(int y, uint8_t* out) const override;

    // Value of channel c at pixel (x, y): the page as a function.
    uint8_t Sample(int x, int y, int c) const;

private:
    int m_width;
    int m_height;
    int m_channels;
    int m_rampRows;  // rows of the ramp bands; the patch row below
};

// A TIFF file that cannot be used as raster input; what() says why.
class RasterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every page (directory) of a TIFF file: 8 or 16 bits per sample, chunky or
// planar, any number of channels; 16-bit samples are brought to 8 bits. All
// pages must share size and channel count. Throws RasterError. Only the tags
// are read here: the pages keep the file open and decode a strip when a row
// of it is asked for, so that no page is held whole (rows asked in order
// decode each strip once).
std::vector<std::unique_ptr<RasterPage>> ReadTiffPages(const std::string& path);

// Largest page the host accepts (width x height x channels bytes).
inline constexpr uint64_t kMaxPageBytes = uint64_t{2} << 30;

}  // namespace prnhost
