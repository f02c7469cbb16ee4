// The two-square tiling of type-10 screens. Matrix-1 cells (width1 x height1) sit on the lattice
// m (width1, -height2) + n (width2, height1), the first with its top left corner at dot 0 of
// line 0; each has a matrix-2 cell (width2 x height2) directly under its left end. The walk below
// follows this tiling incrementally: BeginTiledLine moves a separation's stored cell state to the
// spot data's current line, and the cursor then steps from dot to dot, crossing at most one cell
// edge per dot, so no division is needed on the way.
#pragma once

#include <cstdint>

#include "halftone/screening/screening.h"

struct TiledLineCursor {
    const uint8_t* m1 = nullptr;
    const uint8_t* m2 = nullptr;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    int y = 0;
    bool inFirst = true;
    int column = 0;     // column inside the current cell
    int columnSum = 0;  // dot x minus the column, at the current cell
    int rowBase = 0;    // top line of the current matrix-1 cell (the matrix-2 cell lies h1 lower)
    const uint8_t* row = nullptr;

    // Threshold of the next dot; dots are visited in order, starting at 0.
    uint8_t Next(int x) {
        if (inFirst ? column >= w1 : column >= w2) {
            if (inFirst) {
                columnSum += w1;
                rowBase -= h2;
            } else {
                columnSum += w2;
                rowBase += h1;
            }
            const int d = y - rowBase;
            inFirst = d < h1;
            row = inFirst ? m1 + d * w1 : m2 + (d - h1) * w2;
            column = x - columnSum;
        }
        return row[column++];
    }
};

// True when separation s has two matrices whose sizes match its geometry.
bool TilingReady(const tsSpotDataEx& spot, int s);

// Moves separation s's cell state to line spot.line and returns the cursor for dot 0. The state
// must be TilingReady.
TiledLineCursor BeginTiledLine(tsSpotDataEx& spot, int s);
