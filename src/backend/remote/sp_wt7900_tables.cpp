#include "backend/remote/sp_wt7900_tables.h"

namespace {

struct MediaCodeRow {
    int mediaTypeID;
    int code;
};

// clang-format off
constexpr MediaCodeRow kMediaCodes[] = {
    {.mediaTypeID = 281, .code = 11},
    {.mediaTypeID = 307, .code = 137},
    {.mediaTypeID = 373, .code = 142},
    {.mediaTypeID = 374, .code = 148},
    {.mediaTypeID = 511, .code = 156},
    {.mediaTypeID = -511, .code = 156},
};
// clang-format on

struct Resolution {
    int x, y;
};

// The units are based on 1/1440 inch (1/2880 at 2880 dpi across): other resolutions have no
// unit divisor.
constexpr Resolution kResolutions[] = {
    {360, 360}, {720, 720}, {720, 1440}, {1440, 720}, {1440, 1440}, {2880, 1440},
};

}  // namespace

bool WT7900MediaCodeOf(int mediaTypeID, int* code) {
    for (const MediaCodeRow& row : kMediaCodes) {
        if (row.mediaTypeID == mediaTypeID) {
            if (code) *code = row.code;
            return true;
        }
    }
    return false;
}

bool WT7900ResolutionSupported(int x, int y) {
    for (const Resolution& r : kResolutions)
        if (r.x == x && r.y == y) return true;
    return false;
}
