// Threshold-matrix screening of the second-generation routines, one and two bits per dot.
#pragma once

#include <cstdint>

namespace se1 {

struct Se2Matrix {
    const uint16_t* values;  // width x height, row after row
    int width;
    int height;
};

// Matrix row of every plane for a line: planes 0..7 use rows A, B, A, B, B, A, A, B, where
// A = (128 for the 257-wide matrix, else 59) + screenLine and B = screenLine, both mod height.
void Se2PlaneRows(const Se2Matrix& matrix, int screenLine, int rows[8]);

// One bit per dot. Screens planes firstPlane..lastPlane of the line: dot x of plane p is set when
// its level (pixel x / hFactor, ink p of inkStride levels per pixel) is above 0 and at least
// the threshold at (row of p, x mod width). planes: cleared by the caller.
void Se2ScreenLine1Bit(const int16_t* levels, int inkStride, int firstPlane, int lastPlane, int lineWidth,
                       int hFactor, const Se2Matrix& matrix, const int rows[8], uint8_t* planes,
                       int planeLineBytes);

// How a droplet code is chosen from the threshold and the plane's droplet tables. A test passes
// when the table entry at the level is non-zero and the threshold is at most that entry.
enum class DropletRule {
    kCumulative,         // 3 large, else 2 medium, else 1 small
    kBand,               // large/medium/small bands of a single ink
    kTwoSizeBand,        // 2 bigger / 1 smaller, bands
    kTwoSizeCumulative,  // 2 bigger, else 1 smaller
};

// Droplet tables of one plane (4096 entries each). Three-size rules use small, medium and large;
// two-size rules use small as the smaller and medium as the bigger droplet.
struct DropletTables {
    const uint16_t* small;
    const uint16_t* medium;
    const uint16_t* large;
};

// Droplet code of one dot.
inline int SelectDroplet(DropletRule rule, int threshold, int vS, int vM, int vL) {
    const bool passS = vS != 0 && threshold <= vS;
    const bool passM = vM != 0 && threshold <= vM;
    switch (rule) {
        case DropletRule::kCumulative: {
            const bool passL = vL != 0 && threshold <= vL;
            return passL ? 3 : (passM ? 2 : (passS ? 1 : 0));
        }
        case DropletRule::kBand: {
            int code = 0;
            if (vL != 0) code = threshold <= vL ? 3 : 2;
            if (vM != 0) {
                if (passM) {
                    if (code != 3) code = 2;
                } else if (vS != 0) {
                    code = 1;
                }
            }
            if (passS && code != 2) code = 1;
            return code;
        }
        case DropletRule::kTwoSizeBand: {
            int code = 0;
            if (vM != 0) code = passM ? 2 : 1;
            if (passS && code != 2) code = 1;
            return code;
        }
        case DropletRule::kTwoSizeCumulative:
            return passM ? 2 : (passS ? 1 : 0);
    }
    return 0;
}

// Two bits per dot: dot x in byte x / 4, bits (7 - 2p, 6 - 2p) for p = x mod 4. Screens planes
// firstPlane..lastPlane with each plane's droplet tables; a level of 0 or below prints nothing.
void Se2ScreenLine2Bit(const int16_t* levels, int inkStride, int firstPlane, int lastPlane, int lineWidth,
                       int hFactor, const Se2Matrix& matrix, const int rows[8], const DropletTables* tables,
                       DropletRule rule, uint8_t* planes, int planeLineBytes);

}  // namespace se1
