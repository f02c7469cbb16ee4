// Line coder of the layer files: codes one raster line of 8-bit values into a record and back.
// Interleaved values are split into planes, each plane is replaced by the differences of
// neighbouring bytes, and the result is run-length coded in the PackBits manner. A line that
// does not shrink is stored as it is.
//
// Record: byte 0 is 0 (plain: the line's bytes follow) or the coded mark (coded: packets
// follow). A packet is a signed control byte n: 0..127, n + 1 literal bytes follow; -1..-127,
// the next byte is repeated 1 - n times. The coder never writes -128.
//
// Types (constructor's second argument):
//   1  one plane of width bytes
//   2  lineBytes / width interleaved values per pixel (bytes past the last whole pixel follow
//      the planes as they are)
//   3  three interleaved values per pixel, 3 x width bytes
//   4  C, M, Y, K interleaved per pixel, 4 x width bytes
//   5  C, M, Y, K interleaved per pixel, then one spot plane of width bytes, 5 x width bytes
//   other  one plane of lineBytes bytes
#pragma once

#include <memory>

class CCompressCMYK {
public:
    CCompressCMYK(int width, int type, int lineBytes, int codedMark);
    virtual ~CCompressCMYK();
    CCompressCMYK(const CCompressCMYK&) = delete;
    CCompressCMYK& operator=(const CCompressCMYK&) = delete;

    // Codes the line (LineBytes() bytes, left unchanged) into the line buffer and returns the
    // record's length, header included; 0 for a null line.
    int Encode(const unsigned char* line);
    // Decodes a record of length bytes into the line buffer: 1, or 0 when the record is not a
    // whole line of this coder (a plain record of another length, packets that end before the
    // line is full or run past it or past the record, a header other than 0 and 1). After 0
    // the line buffer holds whatever was decoded so far.
    int Decode(const unsigned char* record, int length);
    // Undoes the differencing of a line in the coder's working layout, in place.
    void HorUnDiffPlanar(unsigned char* planes) const;

    // The record after Encode, the line after Decode.
    const unsigned char* LineBuffer() const { return m_line.get(); }
    int LineBytes() const { return m_lineBytes; }
    int Type() const { return m_type; }

private:
    void HorDiffPlanar(unsigned char* planes) const;
    void ToPlanes(const unsigned char* line, unsigned char* planes) const;
    void FromPlanes(const unsigned char* planes, unsigned char* line) const;
    int PackBits(const unsigned char* in, unsigned char* out) const;

    std::unique_ptr<unsigned char[]> m_line;   // 2 x line bytes + 1
    std::unique_ptr<unsigned char[]> m_plane;  // working copy, line bytes
    bool m_planarize = false;
    bool m_difference = true;
    int m_codedMark;
    int m_width;
    int m_lineBytes = 0;
    int m_type;
    int m_planes = 0;
    int m_values = 0;     // interleaved values per pixel (planarizing types)
    int m_tailBytes = 0;  // bytes after the interleaved part, kept as one plane
};
