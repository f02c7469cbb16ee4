/*
 * Finds which output channels of a line carry ink, so that blank ones can be skipped, and can zero
 * the error rows of blank channels. The channel tests share Test, which writes a default order,
 * folds the pixels into a bit mask, clears rows and packs the used channel numbers; they differ in
 * the channel map and in what happens on a blank line. The CHalftone members of the same names
 * only forward to these functions.
 */
#include "halftone/core/empty_data.h"

#include <cstring>

#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace emptydata {

namespace {

// Which output channels a non-zero byte of each input colour marks.
struct ChannelMap {
    int channels;
    uint8_t cyan, magenta, yellow, black;  // bit masks over the output channels
};

constexpr ChannelMap kCMYK = {4, 0x01, 0x02, 0x04, 0x08};
// Bit c stands for channel c: cyan 0x11 marks channels 0 and 4, and magenta 0x22 marks 1 and 5.
constexpr ChannelMap kCMYKcm = {6, 0x11, 0x22, 0x04, 0x08};
constexpr ChannelMap kCMYKcmk = {7, 0x11, 0x22, 0x04, 0x48};
constexpr ChannelMap kCMYKcmkk = {8, 0x11, 0x22, 0x04, 0xC8};

// memcpy allows a line at any address; the word is only compared with 0, so byte order does not
// matter.
uint32_t Word(const uint8_t* pixel) {
    uint32_t w;
    std::memcpy(&w, pixel, sizeof w);
    return w;
}

// A horizontal factor below 1 would divide by zero; such a line is read one pixel per dot.
int PixelCount(int width, int factor) {
    return factor > 0 ? width / factor : width;
}

uint8_t ScanChannels(const uint8_t* line, int pixels, const ChannelMap& map) {
    const uint8_t all = static_cast<uint8_t>((1u << map.channels) - 1);
    uint8_t used = 0;
    for (int i = 0; i < pixels && used != all; ++i) {
        const uint8_t* p = line + 4 * static_cast<long>(i);
        if (Word(p) == 0) continue;
        if (p[0]) used |= map.cyan;
        if (p[1]) used |= map.magenta;
        if (p[2]) used |= map.yellow;
        if (p[3]) used |= map.black;
    }
    return used;
}

void StartList(uint8_t* list, int channels) {
    if (list == nullptr) return;
    for (int i = 0; i < channels; ++i) list[i] = static_cast<uint8_t>(i);
}

// Packs channel numbers in place: used 0x11 of six channels turns 0,1,2,3,4,5 into 0,4,2,3,4,5 and
// returns 2, so only the first 2 entries then count.
int WriteUsed(uint8_t used, int channels, uint8_t* list) {
    int n = 0;
    for (int i = 0; i < channels; ++i) {
        if (!(used & (1u << i))) continue;
        if (list != nullptr) list[n] = static_cast<uint8_t>(i);
        ++n;
    }
    return n;
}

// Channel 4 owns rows 12 to 14. width counts ints, not the pixels left after division by the
// factor, and null rows are skipped.
void ClearRows(int** rows, int channel, int width) {
    if (rows == nullptr || width <= 0) return;
    for (int r = 3 * channel; r < 3 * channel + 3; ++r)
        if (rows[r] != nullptr) std::memset(rows[r], 0, sizeof(int) * static_cast<size_t>(width));
}

// The common shape of the channel tests.
int Test(const uint8_t* line, int width, int factor, uint8_t* list, int** rows, const ChannelMap& map,
         bool clearWhenEmpty) {
    // Written before the checks, so the list holds a valid order even when the test returns early.
    StartList(list, map.channels);
    const int pixels = PixelCount(width, factor);
    if (line == nullptr || pixels <= 0) {
        if (clearWhenEmpty)
            for (int c = 0; c < map.channels; ++c) ClearRows(rows, c, width);
        return 0;
    }
    const uint8_t all = static_cast<uint8_t>((1u << map.channels) - 1);
    const uint8_t used = ScanChannels(line, pixels, map);
    if (used == all) return map.channels;
    // Without clearWhenEmpty a wholly blank line leaves the rows as they are, while a partly blank
    // line still has its unused channels cleared.
    if (used == 0 && !clearWhenEmpty) return 0;
    for (int c = 0; c < map.channels; ++c)
        if (!(used & (1u << c))) ClearRows(rows, c, width);
    return WriteUsed(used, map.channels, list);
}

}  // namespace

// Stops at the first pixel with ink and then leaves the rows alone. A null line or one with no
// pixels counts as empty and returns 1.
int FindEmptyLineSE(const uint8_t* line, int lineWidth, int** rows, int rowCount, int hFactor) {
    const int pixels = PixelCount(lineWidth, hFactor);
    if (line != nullptr) {
        for (int i = 0; i < pixels; ++i)
            if (Word(line + 4 * static_cast<long>(i)) != 0) return 0;
    }
    if (rows != nullptr && lineWidth > 0) {
        for (int r = 0; r < rowCount; ++r)
            if (rows[r] != nullptr) std::memset(rows[r], 0, sizeof(int) * static_cast<size_t>(lineWidth));
    }
    return 1;
}

// Passes no rows, so it only counts and lists; a factor of 1 reads every pixel.
int FindEmptyChannelCMYKcm(const uint8_t* line, int count, uint8_t* list) {
    return Test(line, count, 1, list, nullptr, kCMYKcm, false);
}

int FindEmptyChannelCMYKcmk(const uint8_t* line, int count, uint8_t* list) {
    return Test(line, count, 1, list, nullptr, kCMYKcmk, false);
}

int FindEmptyChannel4_12VDS(const uint8_t* input, int paddedWidth, int** rows, uint8_t* order, int hFactor) {
    return Test(input, paddedWidth, hFactor, order, rows, kCMYK, true);
}

int FindEmptyChannel6_12VDS(const uint8_t* input, int paddedWidth, int** rows, uint8_t* order, int hFactor) {
    return Test(input, paddedWidth, hFactor, order, rows, kCMYKcm, true);
}

int FindEmptyChannelCMYKcmkkSE(const uint8_t* line, int width, uint8_t* order, int** rows, int factor) {
    return Test(line, width, factor, order, rows, kCMYKcmkk, false);
}

}  // namespace emptydata

// The emptydata:: prefix is needed: the plain name would find this member again and call it
// without end.
int CHalftone::FindEmptyLineSE(const unsigned char* line, int lineWidth, int** rows, int rowCount,
                               int hFactor) {
    return emptydata::FindEmptyLineSE(line, lineWidth, rows, rowCount, hFactor);
}

int CHalftone::FindEmptyChannelCMYKcm(unsigned char* line, int count, unsigned char* list) {
    return emptydata::FindEmptyChannelCMYKcm(line, count, list);
}

int CHalftone::FindEmptyChannelCMYKcmk(unsigned char* line, int count, unsigned char* list) {
    return emptydata::FindEmptyChannelCMYKcmk(line, count, list);
}

int CHalftone::FindEmptyChannel4_12VDS(const unsigned char* input, int paddedWidth, int** rows,
                                       unsigned char* order, int hFactor) {
    return emptydata::FindEmptyChannel4_12VDS(input, paddedWidth, rows, order, hFactor);
}

int CHalftone::FindEmptyChannel6_12VDS(const unsigned char* input, int paddedWidth, int** rows,
                                       unsigned char* order, int hFactor) {
    return emptydata::FindEmptyChannel6_12VDS(input, paddedWidth, rows, order, hFactor);
}

int CHalftone::FindEmptyChannelCMYKcmkkSE(unsigned char* line, int width, unsigned char* order, int** rows,
                                          int factor) {
    return emptydata::FindEmptyChannelCMYKcmkkSE(line, width, order, rows, factor);
}

// Hands the finished output line to the output debug image while one is open; nothing else.
void CHalftone::Finish(CVodraPrn* prn) {
    if (prn == nullptr || prn->pPlanes == nullptr) return;
    // writeLine is a pointer that may be unset, so it is checked along with the interface and the
    // image.
    if (pDbgInterface == nullptr || hOutputImage == nullptr || pDbgInterface->writeLine == nullptr) return;
    pDbgInterface->writeLine(hOutputImage, prn->pPlanes);
}
