// The page commands of every remote-mode class at every resolution pair it opens, read as the
// printer reads them: ESC ( C, ESC ( c and ESC ( S in the page unit of the class's ESC ( U, for
// an A4 sheet whose sizes are worked out in millimetres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/remote/gs6000.h"
#include "backend/remote/sp_wt7900.h"
#include "backend/remote/sp_x700.h"
#include "backend/remote/sp_x880.h"
#include "backend/remote/sp_x900.h"
#include "remote_families.h"
#include "remote_test_support.h"

namespace {

using remotetest::Rig;

using remotefamily::Family;

std::unique_ptr<CSTYLUSPRO> ObjectOf(Family f, CVodraPrn* prn) {
    switch (f) {
        case Family::kX880:
            return std::make_unique<CSPx880>(prn);
        case Family::kX700:
            return std::make_unique<CSPx700>(prn);
        case Family::kX900:
            return std::make_unique<CSPx900>(prn);
        case Family::k4900:
            return std::make_unique<CSP4900>(prn);
        case Family::kWT7900:
            return std::make_unique<CSPWT7900>(prn);
        case Family::kGS6000:
            return std::make_unique<CGS6000>(prn);
        default:
            return std::make_unique<CSTYLUSPRO>(prn);
    }
}

int32_t Field(const ByteString& b, size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                                static_cast<uint8_t>(b[at + 2]) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

double Mm(double inches) {
    return inches * 25.4;
}

TEST(RemotePageUnits, EveryClassStatesTheSheetInItsPageUnit) {
    const double kWidthMm = 210.0, kHeightMm = 297.0, kTopMm = 3.0, kBottomMm = 5.0;
    for (const remotefamily::FamilyJob& row : remotefamily::Families()) {
        for (const auto& [x, y] : row.pairs) {
            const std::string name =
                std::string(row.name) + " " + std::to_string(x) + "x" + std::to_string(y);
            SCOPED_TRACE(name);
            Rig r(row.model, x, y, row.imageType);
            CVodraPrn& p = *r.prn;
            p.mediaSource = 1;  // a sheet
            p.mediaWidth = 2100;
            p.mediaHeight = 2970;
            p.marginTopMM = kTopMm;
            p.marginBottomMM = kBottomMm;
            p.marginTop = static_cast<int>(std::lround(kTopMm * y / 25.4));
            p.marginBottom = static_cast<int>(std::lround(kBottomMm * y / 25.4));
            p.marginLeft = p.marginRight = 0;
            // 200 mm of image across, on the 8-dot grid: where the page width is the image's (the
            // 3800 and the GS6000 count it from margins and image), 1600 dots make whole inches
            // times 8 at every x resolution.
            p.printWidth = static_cast<int>(std::lround(200.0 * x / 25.4)) / 8 * 8;
            p.printHeight = 100;
            p.imageTop = p.imageLeft = 0;
            std::unique_ptr<CSTYLUSPRO> o = ObjectOf(row.family, r.prn.get());

            const ByteString units = o->SetUnits();
            ASSERT_EQ(units.size(), 10u);
            const double base = static_cast<uint8_t>(units[8]) | static_cast<uint8_t>(units[9]) << 8;
            const double unit = static_cast<uint8_t>(units[5]) / base;  // page unit, inches
            ASSERT_GT(unit, 0.0);
            const double unitMm = Mm(unit);

            // The sheet's width where the class declares the sheet, else the image's.
            const bool imageWidth = row.family == Family::k3800 || row.family == Family::kGS6000;
            const double widthMm = imageWidth ? Mm(static_cast<double>(p.printWidth) / x) : kWidthMm;
            const ByteString size = o->SetPageSize();
            ASSERT_EQ(size.size(), 13u);
            // Within a unit or a dot of rounding below, the 8-unit grid some classes round up to
            // above.
            const double declaredMm = Mm(Field(size, 5) * unit);
            EXPECT_GE(declaredMm, widthMm - unitMm - Mm(1.0 / x)) << "width";
            EXPECT_LE(declaredMm, widthMm + 8 * unitMm + Mm(1.0 / x)) << "width";
            EXPECT_NEAR(Mm(Field(size, 9) * unit), kHeightMm, unitMm + Mm(1.0 / y)) << "paper length";

            if (row.family != Family::kGS6000) {
                const ByteString length = o->SetPageLength();
                ASSERT_EQ(length.size(), 9u);
                EXPECT_NEAR(Mm(Field(length, 5) * unit), kHeightMm, unitMm + Mm(1.0 / y)) << "page length";
            }

            // Top: the 3800's fixed 3 mm, else the job's top margin (3 mm too). Bottom: the 3800's
            // sheet less 3 mm, the x900's sheet less the bottom margin, the GS6000's 127 mm less
            // the bottom margin (its image is shorter), the sheet for the others.
            double bottomMm = kHeightMm;
            if (row.family == Family::k3800) bottomMm = kHeightMm - 3.0;
            if (row.family == Family::kX900 || row.family == Family::k4900) bottomMm = kHeightMm - kBottomMm;
            if (row.family == Family::kGS6000) bottomMm = 127.0 - kBottomMm;
            const ByteString format = o->SetPageFormat();
            ASSERT_EQ(format.size(), 13u);
            EXPECT_NEAR(Mm(Field(format, 5) * unit), kTopMm, unitMm + Mm(1.0 / y)) << "top margin";
            EXPECT_NEAR(Mm(Field(format, 9) * unit), bottomMm, unitMm + Mm(1.0 / y)) << "bottom margin";
        }
    }
}

}  // namespace
