/*
 * Turns a line of ink levels into packed dot planes by comparing them with a threshold matrix.
 * Se2PlaneRows picks a matrix row for each plane, and the one-bit or two-bit routine then walks
 * each plane through the shared ScreenPlane, which repeats a pixel's level over hFactor dots. Dots
 * are only ever added, so the caller has to clear the planes first. Nothing is kept between calls,
 * so planes can be screened separately and in any order.
 */
#include "halftone/se1/se2_screening.h"

namespace se1 {

void Se2PlaneRows(const Se2Matrix& matrix, int screenLine, int rows[8]) {
    const int h = matrix.height;
    const int a = ((matrix.width == 257 ? 128 : 59) + screenLine % h) % h;
    const int b = screenLine % h;
    const int pattern[8] = {a, b, a, b, b, a, a, b};
    for (int i = 0; i < 8; ++i) rows[i] = pattern[i];
}

namespace {

// Screens one plane of a line: atLevel(level) gives the dot writer of an input pixel with ink,
// called as dot(x, threshold) at each of the pixel's positions. Paper white only moves the
// matrix column on.
template <class AtLevel>
inline void ScreenPlane(const int16_t* lv, int inkStride, int lineWidth, int hFactor, const uint16_t* row,
                        int width, AtLevel atLevel) {
    int col = 0;
    for (int x = 0; x < lineWidth; lv += inkStride) {
        const int level = *lv;
        // The last pixel is cut at the line's end when the width is not a multiple of hFactor.
        const int end = x + hFactor < lineWidth ? x + hFactor : lineWidth;
        if (level <= 0) {
            // Keeps the dots after a gap on the thresholds they would have met without it. The
            // step can pass the matrix edge: column 63 plus 4 at width 64 becomes 3.
            col += end - x;
            if (col >= width) col %= width;
            x = end;
            continue;
        }
        const auto dot = atLevel(level);
        for (; x < end; ++x) {
            dot(x, row[col]);
            if (++col == width) col = 0;
        }
    }
}

template <DropletRule kRule>
void Screen2(const int16_t* levels, int inkStride, int firstPlane, int lastPlane, int lineWidth, int hFactor,
             const Se2Matrix& matrix, const int rows[8], const DropletTables* tables, uint8_t* planes,
             int planeLineBytes) {
    const int width = matrix.width;
    for (int p = firstPlane; p <= lastPlane; ++p) {
        uint8_t* plane = planes + p * planeLineBytes;
        const DropletTables t = tables[p];
        ScreenPlane(levels + p, inkStride, lineWidth, hFactor, matrix.values + rows[p] * width, width,
                    [&](int level) {
                        // The level is the table index, so it must lie within the tables. A
                        // missing table counts as 0.
                        const int vS = t.small ? t.small[level] : 0;
                        const int vM = t.medium ? t.medium[level] : 0;
                        const int vL = t.large ? t.large[level] : 0;
                        return [=](int x, int threshold) {
                            const unsigned code =
                                static_cast<unsigned>(SelectDroplet(kRule, threshold, vS, vM, vL));
                            // Four dots share a byte, the leftmost in the top bits: x = 5 with
                            // code 2 sets 0x20 in byte 1.
                            plane[x >> 2] |= static_cast<uint8_t>(code << (6 - 2 * (x & 3)));
                        };
                    });
    }
}

}  // namespace

void Se2ScreenLine1Bit(const int16_t* levels, int inkStride, int firstPlane, int lastPlane, int lineWidth,
                       int hFactor, const Se2Matrix& matrix, const int rows[8], uint8_t* planes,
                       int planeLineBytes) {
    const int width = matrix.width;
    for (int p = firstPlane; p <= lastPlane; ++p) {
        uint8_t* plane = planes + p * planeLineBytes;
        ScreenPlane(levels + p, inkStride, lineWidth, hFactor, matrix.values + rows[p] * width, width,
                    [&](int level) {
                        return [=](int x, int threshold) {
                            // A level equal to the threshold prints. Dot x = 10 is bit 0x20 of
                            // byte 1.
                            if (level >= threshold) plane[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
                        };
                    });
    }
}

void Se2ScreenLine2Bit(const int16_t* levels, int inkStride, int firstPlane, int lastPlane, int lineWidth,
                       int hFactor, const Se2Matrix& matrix, const int rows[8], const DropletTables* tables,
                       DropletRule rule, uint8_t* planes, int planeLineBytes) {
    switch (rule) {
        case DropletRule::kCumulative:
            Screen2<DropletRule::kCumulative>(levels, inkStride, firstPlane, lastPlane, lineWidth, hFactor,
                                              matrix, rows, tables, planes, planeLineBytes);
            break;
        case DropletRule::kBand:
            Screen2<DropletRule::kBand>(levels, inkStride, firstPlane, lastPlane, lineWidth, hFactor, matrix,
                                        rows, tables, planes, planeLineBytes);
            break;
        case DropletRule::kTwoSizeBand:
            Screen2<DropletRule::kTwoSizeBand>(levels, inkStride, firstPlane, lastPlane, lineWidth, hFactor,
                                               matrix, rows, tables, planes, planeLineBytes);
            break;
        case DropletRule::kTwoSizeCumulative:
            Screen2<DropletRule::kTwoSizeCumulative>(levels, inkStride, firstPlane, lastPlane, lineWidth,
                                                     hFactor, matrix, rows, tables, planes, planeLineBytes);
            break;
    }
}

}  // namespace se1
