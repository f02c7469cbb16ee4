// Empty-data tests of the first-generation routines: they find the inks (or whole lines) without data
// so that a routine can skip them and keep their error rows clean. The input line holds four bytes per
// pixel (cyan, magenta, yellow, black). The CHalftone members of the same names forward here.
#pragma once

#include <cstdint>

namespace emptydata {

// 1 when the first lineWidth / hFactor pixels are all zero, after clearing lineWidth ints of each of
// the rowCount rows; 0 otherwise.
int FindEmptyLineSE(const uint8_t* line, int lineWidth, int** rows, int rowCount, int hFactor);

// The channel tests return the number of channels with ink and write their indices, ascending, to the
// front of the list; the list starts as 0, 1, 2, ... and keeps that order when every channel has ink.
int FindEmptyChannelCMYKcm(const uint8_t* line, int count, uint8_t* list);
int FindEmptyChannelCMYKcmk(const uint8_t* line, int count, uint8_t* list);
// These clear the three error rows 3i .. 3i+2 (paddedWidth ints each) of every channel i without ink.
int FindEmptyChannel4_12VDS(const uint8_t* input, int paddedWidth, int** rows, uint8_t* order, int hFactor);
int FindEmptyChannel6_12VDS(const uint8_t* input, int paddedWidth, int** rows, uint8_t* order, int hFactor);
int FindEmptyChannelCMYKcmkkSE(const uint8_t* line, int width, uint8_t* order, int** rows, int factor);

}  // namespace emptydata
