// The open-job record of the vendor contone back-ends: the job entries fill it from the job
// driver and hand it to the contone driver wrapper (CECHO) and its model classes, which read it
// while the job opens. It lives only during the entry's open-job step; the wrapper keeps
// nothing that points into it after OpenJob returns.
#pragma once

#include <cstdint>
#include <string>

#include "abi/plugin_abi.h"

struct OPENJOBSTRUCT {
    int32_t version = 1;
    int32_t xResolution = 0;  // printer dpi
    int32_t yResolution = 0;
    int32_t quality = 0;      // print quality index
    int32_t imageWidth = 0;   // printer pixels
    int32_t imageHeight = 0;  // printer lines
    int32_t paperWidth = 0;   // tenths of a millimetre
    int32_t paperHeight = 0;
    int32_t paperSizeId = 0;  // the host's
    int32_t mediaTypeId = 0;
    int32_t mediaSource = 9;  // 9: roll
    int32_t printDirection = 0;
    int32_t noMargin = 0;  // borderless
    int32_t cuttingMode = 0;
    std::string jobName;
    std::string userName;
    PFN_WRITEPRNDATA writePrnData = nullptr;
    void* writePrnContext = nullptr;
    int32_t imageLeft = 0;   // printer pixels
    int32_t imageTop = 0;    // printer lines
    int32_t marginLeft = 0;  // printer pixels
    int32_t marginRight = 0;
    int32_t marginTop = 0;
    int32_t marginBottom = 0;
    int32_t inkType = 0;
    int32_t dryTime = 0;      // seconds
    char osVersion[10] = {};  // not NUL-terminated
    char reserved1 = 0;
    char vendor[40] = {};  // not NUL-terminated
    char reserved2 = 0;
    char platform[32] = {};  // not NUL-terminated
    int32_t chartMode = 0;
    int32_t inputIsChart = 0;
    int32_t autoCleaning = 0;
    int32_t outputColorMode = 4;  // 4 CMYK; 37, 39, 40, 41 RGB
    int32_t whiteOrder = 0;
    int32_t whiteMode = 0;
    uint8_t whiteColor[4] = {};            // C, M, Y, K
    const uint16_t* whiteCurve = nullptr;  // 256 entries, or null
    int32_t vacuumPower = 0;
    int32_t halftoneVersion = 0;
    int32_t colorDensity = 0;
};
