// Area-averaging raster line scaler: resamples a stream of lines to another
// line count (and pixel count) holding one input and one output line only.
#pragma once

#include <cstdint>

using ScaleSinkFn = int (*)(unsigned char* line, unsigned length, void* user);

// Plain record owned by its user; zero-filled before init_scale_info.
struct ScaleInfo {
    bool bInitialised;
    double scaleX;  // output pixels per input pixel
    double scaleY;  // output lines per input line
    double accY;    // filled part of the output line in progress
    unsigned linesWritten;
    unsigned bytesPerPixel;
    unsigned inWidth;
    unsigned outWidth;
    unsigned outLines;
    ScaleSinkFn sink;
    unsigned char* data;  // output line buffer
    bool bDataSupplied;
    void* user;
    bool bCumulsSupplied;
    float* cumuls;      // inWidth * bytesPerPixel vertical sums
    float* cumulPixel;  // bytesPerPixel horizontal sums
    float* nextCumuls;  // bytesPerPixel share of the next output pixel
    float norm;
    bool bShrinkX;
    bool bEnlargeX;
    bool bShrinkY;
    bool bEnlargeY;
};

// Result codes of the scaler.
enum : int {
    kScaleOk = 0,
    kScaleNotReady = -1,   // free: record missing or not initialised
    kScaleInvalid = -2,    // write / flush: record missing or not initialised
    kScaleNoMemory = -3,   // init: a buffer could not be allocated
    kScaleShortLine = -4,  // write: input line shorter than inWidth * bytesPerPixel
};

// mode 0 sizes the internal buffer for output lines, any other value for input lines.
// Returns 0, or kScaleNoMemory when a buffer cannot be allocated (the record is then
// left uninitialised with nothing allocated).
int init_scale_info(ScaleInfo* si, unsigned char mode, double scaleX, double scaleY, unsigned bytesPerPixel,
                    unsigned inWidth, unsigned outWidth, unsigned outLines, ScaleSinkFn sink,
                    unsigned char* data, float* cumuls, float* cumulPixel, float* nextCumuls, void* user);

// Pushes one input line. Returns 0, -2, -4, or the first negative result of the sink.
int write_scale_line(ScaleInfo* si, unsigned char* line, unsigned length);

// Delivers the missing output lines (copies of the last one) and resets the page
// counters. Returns 0, -2, or the first negative result of the sink.
int flush_scale_info(ScaleInfo* si);

// Releases the buffers the scaler allocated; 0 or -1.
int free_scale_info(ScaleInfo* si);
