// Per-plane halftoning of the later ink-set routines. Every plane is diffused (or screened) on its
// own, with its own error rows and its own position in the random table, so that the planes of a
// line can be halftoned in any order or at the same time and always give the same dots.
#pragma once

#include <cstdint>

namespace inkset {

constexpr int kLevelMax = 4095;
constexpr int kThreshold = 2048;

// The error and random state of one plane, kept across the lines of a page.
struct PlaneRows {
    int32_t* rows;         // sizes x (width + 2) cells; cell 1 + x belongs to dot x
    uint16_t randomIndex;  // running index into the random table
};

// One line of one plane. levels: the plane's level of dot x at levels[x * stride] (0..4095).
struct PlaneLine {
    const int16_t* levels;
    int stride;
    int width;     // dots
    uint8_t* out;  // the plane's line, cleared by the caller
    bool rightToLeft;
    const uint8_t* randomTable;  // 65536 values 0..8
};

// One bit per dot: the serpentine error diffusion of the one-bit routines (four-way weights
// 7/16 forward, 3/16, 5/16 and 1/16 down) with the threshold moved by the random table; a dot at x
// sets bit 0x80 >> (x % 8) of byte x / 8.
void DiffuseOneBitPlane(const PlaneLine& line, PlaneRows& state);

// Two bits per dot: the variable-dot scheme of the first-generation routines, one diffusion per
// droplet size fed by the size's share of the level (its droplet table), taken from the largest
// size down; a size fires only on a dot no larger size has taken, and on a dot a larger size has
// taken it carries at most one full droplet (4095) on. Dot x is the two-bit code at
// bits (7 - 2 (x % 4), 6 - 2 (x % 4)) of byte x / 4.
struct DropletSet {
    int sizes;                 // 1..3, largest first
    const uint16_t* share[3];  // 4096 entries each
    uint8_t code[3];           // 3 large, 2 medium, 1 small
};
void DiffuseVdsPlane(const PlaneLine& line, const DropletSet& droplets, PlaneRows& state);

}  // namespace inkset
