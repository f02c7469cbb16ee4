// The page headers' dot helpers: lengths in 1/10 mm to dots and back, held to their types' ranges
// for any size and resolution a ticket can give.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "backend/escp2_legacy/pro_lfp_common.h"

namespace {

TEST(LfpDotHelpers, RoundAsThePageHeadersDoAndHoldToTheirRanges) {
    struct Case {
        int tenthMM, dpi;
        uint32_t dots;
    } toDots[] = {
        {2100, 720, 5953},  // A4 width: 5952.76 dots
        {2970, 360, 4210},  // A4 height: 4209.45 dots
        {254, 720, 720},    // one inch
        {0, 720, 0},
        {-10000, 720, 0},
        {2100, 0, 0},
        {2100, -720, 0},
        {INT_MAX, 2147483647, UINT32_MAX},  // beyond 32 bits: saturated, not wrapped
        {INT_MAX, 65535, UINT32_MAX},
    };
    for (const Case& c : toDots) {
        SCOPED_TRACE(std::to_string(c.tenthMM) + " at " + std::to_string(c.dpi));
        EXPECT_EQ(LfpCeilDots(c.tenthMM, c.dpi), c.dots);
    }
    struct Back {
        int dots, dpi, tenthMM;
    } toTenths[] = {
        {5953, 720, 2100},     {720, 720, 254},   {0, 720, 0},
        {100, 0, 0},           {-720, 720, -253},  // (int)(-253.5) {INT_MAX, 1, INT_MAX},  // 5.45e11 tenths:
                                                   // held to int
        {INT_MIN, 1, INT_MIN},
    };
    for (const Back& c : toTenths) {
        SCOPED_TRACE(std::to_string(c.dots) + " at " + std::to_string(c.dpi));
        EXPECT_EQ(LfpTenthMM(c.dots, c.dpi), c.tenthMM);
    }
}

}  // namespace
