#include "backend/remote/x880_x700_tables.h"

namespace {

// clang-format off
constexpr X880MediaRow kX880Media[] = {
    {.mediaTypeID = 1,   .sheet = 11, .roll = 27},
    {.mediaTypeID = 262, .sheet = 59, .roll = 59},
    {.mediaTypeID = 274, .sheet = 2,  .roll = 2},
    {.mediaTypeID = 275, .sheet = 5,  .roll = 5},
    {.mediaTypeID = 276, .sheet = 7,  .roll = 61},
    {.mediaTypeID = 279, .sheet = 62, .roll = 62},
    {.mediaTypeID = 281, .sheet = 4,  .roll = 4},
    {.mediaTypeID = 284, .sheet = 6,  .roll = 15},
    {.mediaTypeID = 290, .sheet = 9,  .roll = 21},
    {.mediaTypeID = 305, .sheet = 28, .roll = 29},
    {.mediaTypeID = 306, .sheet = 12, .roll = 12},
    {.mediaTypeID = 307, .sheet = 72, .roll = 72},
    {.mediaTypeID = 308, .sheet = 73, .roll = 73},
    {.mediaTypeID = 314, .sheet = 10, .roll = 10},
    {.mediaTypeID = 318, .sheet = 1,  .roll = 1},
    {.mediaTypeID = 330, .sheet = 31, .roll = 31},
    {.mediaTypeID = 331, .sheet = 23, .roll = 24},
    {.mediaTypeID = 332, .sheet = 32, .roll = 33},
    {.mediaTypeID = 334, .sheet = 36, .roll = 37},
    {.mediaTypeID = 349, .sheet = 78, .roll = 78},
    {.mediaTypeID = 350, .sheet = 55, .roll = 52},
    {.mediaTypeID = 351, .sheet = 56, .roll = 56},
    {.mediaTypeID = 360, .sheet = 71, .roll = 71},
    {.mediaTypeID = 363, .sheet = 74, .roll = 74},
    {.mediaTypeID = 364, .sheet = 75, .roll = 75},
    {.mediaTypeID = 373, .sheet = 76, .roll = 77},
};

constexpr RemoteInkRow kX880Inks[] = {
    {.inkType = 58, .code = 0x31, .label = "CSPx880::SetInkType: CMYcmK3 Photo Black"},
    {.inkType = 59, .code = 0x51, .label = "CSPx880::SetInkType: CMYcmK3 Matte Black"},
    {.inkType = 66, .code = 0x41, .label = "CSPx880::SetInkType: CMYK Matte Black"},
};

constexpr X700MediaRow kX700Media[] = {
    {.mediaTypeID = 1,   .code = 0},
    {.mediaTypeID = 274, .code = 15},
    {.mediaTypeID = 306, .code = 15},
    {.mediaTypeID = 275, .code = 12},
    {.mediaTypeID = 279, .code = 130},
    {.mediaTypeID = 281, .code = 11},
    {.mediaTypeID = 284, .code = 13},
    {.mediaTypeID = 288, .code = 134},
    {.mediaTypeID = 305, .code = 150},
    {.mediaTypeID = 307, .code = 137},
    {.mediaTypeID = 308, .code = 138},
    {.mediaTypeID = 312, .code = 133},
    {.mediaTypeID = 318, .code = 29},
    {.mediaTypeID = 330, .code = 128},
    {.mediaTypeID = 332, .code = 147},
    {.mediaTypeID = 334, .code = 146},
    {.mediaTypeID = 351, .code = 140},
    {.mediaTypeID = 363, .code = 140},
    {.mediaTypeID = 360, .code = 139},
    {.mediaTypeID = 364, .code = 141},
    {.mediaTypeID = 377, .code = 144},
};

constexpr RemoteInkRow kX700Inks[] = {
    {.inkType = 0x21, .code = 0x31, .label = "CSPx700::SetInkType: Photo Black"},
    {.inkType = 0x41, .code = 0x51, .label = "CSPx700::SetInkType: Matte Black"},
};
// clang-format on

// The resolutions the halftone modes of these classes serve, across and down.
constexpr int kDpis[] = {360, 720, 1440, 2880};

bool Listed(int dpi) {
    for (int d : kDpis)
        if (d == dpi) return true;
    return false;
}

template <class Row, size_t N>
const Row* InkOf(const Row (&rows)[N], int inkType) {
    for (const Row& row : rows)
        if (row.inkType == inkType) return &row;
    return nullptr;
}

}  // namespace

std::span<const X880MediaRow> X880MediaRows() {
    return kX880Media;
}

bool X880MediaCodeOf(int mediaTypeID, bool roll, int* code) {
    for (const X880MediaRow& row : kX880Media) {
        if (row.mediaTypeID != mediaTypeID) continue;
        if (code) *code = roll ? row.roll : row.sheet;
        return true;
    }
    return false;
}

const RemoteInkRow* X880InkTypeOf(int inkType) {
    return InkOf(kX880Inks, inkType);
}

std::span<const X700MediaRow> X700MediaRows() {
    return kX700Media;
}

bool X700MediaCodeOf(int mediaTypeID, int* code) {
    for (const X700MediaRow& row : kX700Media) {
        if (row.mediaTypeID != mediaTypeID) continue;
        if (code) *code = row.code;
        return true;
    }
    return false;
}

const RemoteInkRow* X700InkTypeOf(int inkType) {
    return InkOf(kX700Inks, inkType);
}

bool X880StatesResolution(int xdpi, int ydpi) {
    if (!Listed(xdpi) || !Listed(ydpi)) return false;
    const int base = xdpi == 2880 ? 2880 : 1440;
    return ydpi <= base;  // every listed resolution divides the base it does not exceed
}

bool X700StatesResolution(int xdpi, int ydpi) {
    if (!Listed(xdpi) || !Listed(ydpi)) return false;
    return xdpi <= 1440 && ydpi <= 1440 && ydpi >= xdpi;
}
