// The remote-mode families as their end-to-end and page tests run them: the fixture, model, ink
// set and halftone method of a job each family prints at every resolution pair, and the pairs
// each class opens, as its units and halftone modes allow.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace remotefamily {

enum class Family { k3800, kX880, kX700, kX900, k4900, kWT7900, kGS6000 };

struct FamilyJob {
    const char* name;
    Family family;
    std::string ticket;  // under tests/data/remote
    int model;
    int imageType, channels;
    std::string kln;
    int method;
    std::vector<uint8_t> colours;  // ESC i colour code of each plane, in the halftoner's order
    std::vector<std::pair<int, int>> pairs;
};

inline std::vector<std::pair<int, int>> PairsWhere(bool (*keep)(int, int)) {
    std::vector<std::pair<int, int>> out;
    for (int x : {360, 720, 1440, 2880})
        for (int y : {360, 720, 1440, 2880})
            if (keep(x, y)) out.push_back({x, y});
    return out;
}

inline std::vector<FamilyJob> Families() {
    const std::vector<uint8_t> cmyk = {0x02, 0x01, 0x04, 0x00};
    const std::vector<uint8_t> eight = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x10, 0x30};
    const std::vector<uint8_t> og = {0x02, 0x01, 0x04, 0x00, 0x0A, 0x0B, 0x12, 0x11};
    const std::vector<uint8_t> ogWhite = {0x02, 0x01, 0x04, 0x00, 0x0A, 0x0B, 0x12,
                                          0x11, 0x52, 0x51, 0x44, 0x40, 0x7F};
    const std::vector<std::pair<int, int>> x900 = {{360, 360},  {720, 720},   {720, 1440},
                                                   {1440, 720}, {1440, 1440}, {2880, 1440}};
    return {
        // Every pair of 360 to 2880 dpi.
        {"3800", Family::k3800, "sp3800.ticket", 135, 4, 4, "layout-4.kln", 3, cmyk,
         PairsWhere([](int, int) { return true; })},
        // 1/1440-inch units (1/2880 at 2880 across) with the vertical unit as page unit: no line
        // finer than the base.
        {"x880", Family::kX880, "spx880.ticket", 141, 4, 4, "layout-4.kln", 3, cmyk,
         PairsWhere([](int x, int y) { return y <= (x == 2880 ? 2880 : 1440); })},
        // 1/1440-inch units, no mode at 2880 across, lines no coarser than the dots across.
        {"x700", Family::kX700, "spx700.ticket", 198, 4, 4, "layout-4.kln", 3, cmyk,
         PairsWhere([](int x, int y) { return x <= 1440 && y <= 1440 && y >= x; })},
        {"x900", Family::kX900, "sp7900.ticket", 146, 18, 4, "layout-18.kln", 3, eight, x900},
        {"4900", Family::k4900, "sp7900.ticket", 3207, 18, 4, "layout-18.kln", 3, eight, x900},
        {"WT7900", Family::kWT7900, "wt7900.ticket", 150, 30, 7, "layout-30.kln", 3, ogWhite, x900},
        {"GS6000",
         Family::kGS6000,
         "gs6000.ticket",
         148,
         30,
         6,
         "layout-30.kln",
         3,
         og,
         {{720, 360}, {540, 720}, {720, 720}, {1440, 720}, {1440, 1440}}},
    };
}

}  // namespace remotefamily
