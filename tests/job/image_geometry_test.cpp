/*
 * Checks the page arithmetic of the driver's base class: paper feed correction, raster-to-printer
 * ratios, margins, crops and image placement, and also the lookup of an option's default value.
 * Each test puts ticket values into a fake host, sets the driver's public fields directly, calls
 * one step and compares the fields and captured log lines with numbers worked out by hand. The
 * long roll test runs the steps in sequence, AdjustImageHeight, SetupScaling, AdjustImageSize and
 * InitImagePos, since each works on the sizes left by the one before. Most table tests reuse one
 * driver and log, so their loops must restore every input that a step overwrites.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base_driver.h"
#include "job/vodra_prn.h"
#include "support/fake_ticket_host.h"
#include "support/log_capture.h"

namespace {

// Job values are stored in the fake host under 3 and kJob, option lists under 5 and kModel. The
// two numbers differ, so a lookup that mixed them up would not find its key.
constexpr int kJob = 7;
constexpr int kModel = 150;

using drivertest::Driver;

// Builds the expected warning for the factor 1.0000005, whose sixteen decimals depend on the
// nearest double and are better printed than typed. snprintf cuts the text at 127 characters, far
// more than this message needs.
std::string Format(const char* format, double a, double b) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

class GeometryTest : public ::testing::Test {
protected:
    // The option lists are stored under kModel, so the driver has to carry the same model number.
    GeometryTest() : d(host.table(), kJob, log.get()) { d.modelID = kModel; }

    // A4 at 720 x 720 dpi with 3 mm margins all round.
    void A4Page() {
        host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Left", 3.0);
        host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Right", 3.0);
        host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Top", 3.0);
        host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Bottom", 3.0);
        host.SetDouble(3, kJob, "Output/Prn/Media/Size/Width", 210.0);
        host.SetDouble(3, kJob, "Output/Prn/Media/Size/Height", 297.0);
        // At 720 dpi the page is 210 / 25.4 * 720 = 5952.8, so 5953 pixels wide, and 8419 high; a
        // 3 mm margin is 85.04, so 85. The printable 204 x 291 mm come to 5782.7 x 8248.8 and are
        // expected as 5782 x 8248, rounded down. These numbers recur in the tests below.
        d.resolutionX = d.resolutionY = 720.0;
        d.horizontalFactor = d.verticalRepeat = 1;
    }

    // The order of these members matters: host and log are built before d, whose constructor uses
    // both, and are destroyed after it.
    prntest::FakeTicketHost host;
    prntest::CapturingLogger log;
    Driver d;
};

// ---------------------------------------------------------------- paper feed

TEST_F(GeometryTest, FeedFactorIsClippedRoundedAndMatchedToTheLineCount) {
    // The factor is held to 0.9 to 1.1, and a value as close to 1 as 1.0000005 becomes 1.0. The
    // line count is then rounded and the factor recomputed from it: 333 * 1.05 = 349.65 gives 350
    // lines, so the factor ends as 350 / 333, not 1.05. With option 11 in the list the clipped
    // factor is kept, but the lines stay as they are and bScaling stays off.
    const struct {
        double factor;
        int lines;
        bool option11;
        bool scaling;
        int linesAfter;
        double factorAfter;
        std::string warning;  // empty: none
    } cases[] = {
        {1.0, 1000, false, false, 1000, 1.0, ""},
        {1.0000005, 1000, false, false, 1000, 1.0,
         Format("Paper feed adjust clipped %.16f => %.1f", 1.0000005, 1.0)},
        {1.2, 1000, false, true, 1100, 1.1, "Paper feed adjust clipped 1.2000 => 1.1"},
        {1.2, 1000, true, false, 1000, 1.1, "Paper feed adjust clipped 1.2000 => 1.1"},
        {0.5, 1000, false, true, 900, 0.9, "Paper feed adjust clipped 0.5000 => 0.9"},
        {1.05, 333, false, true, 350, 350.0 / 333.0, ""},
        {0.97, 1001, false, true, 971, 971.0 / 1001.0, ""},
        // No lines: nothing to scale, and no 0/0 factor.
        {1.05, 0, false, false, 0, 1.05, ""},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message()
                     << tc.factor << " x " << tc.lines << (tc.option11 ? " option 11" : ""));
        // A new host, log and driver for each case, so that neither bScaling nor an option list
        // carries over.
        prntest::FakeTicketHost h;
        prntest::CapturingLogger l;
        Driver drv(h.table(), kJob, l.get());
        drv.modelID = kModel;
        // Both lists have three entries and differ only in the last, so the result depends on 11
        // being present and not on the list being empty or short.
        h.SetVector(5, kModel, "Output/Prn/Info/Option/ID",
                    tc.option11 ? std::vector<int>{2, 9, 11} : std::vector<int>{2, 9, 12});
        drv.paperFeedAdjust = tc.factor;
        drv.imageLines = tc.lines;
        drv.AdjustImageHeight();
        EXPECT_EQ(tc.scaling, drv.bScaling);
        EXPECT_EQ(tc.linesAfter, drv.imageLines);
        // Exact comparison of doubles works because the expected value is the same quotient of
        // whole numbers; 1100 / 1000, for example, gives the same double as the literal 1.1.
        EXPECT_EQ(tc.factorAfter, drv.paperFeedAdjust);
        if (tc.warning.empty()) {
            EXPECT_FALSE(l.Contains("Paper feed adjust clipped"));
        } else {
            EXPECT_TRUE(l.Has(1000, tc.warning)) << testing::PrintToString(l.Texts());
        }
    }
}

// ---------------------------------------------------------------- ratios

TEST_F(GeometryTest, RasterRatiosMustBeWholeNumbers) {
    // A usable ratio multiplies the image size; any other leaves the factor at 1 and sets the
    // raster resolution to 0. Refused are fractions (1440 / 1000 = 1.44, 1440 / 2880 = 0.5), zero
    // and negative resolutions. The last row has the exact ratio 1048576, but 5000 * 1048576 is
    // about 5.2 billion, above the int limit of about 2.1 billion.
    const struct {
        double printer, raster;
        int factor;
        double rasterAfter;
    } cases[] = {
        {1440, 720, 2, 720},
        {2880, 720, 4, 720},
        {1440, 1440, 1, 1440},
        {1440, 1000, 1, 0},
        {1440, 2880, 1, 0},
        {720, 0, 1, 0},
        {720, -360, 1, 0},
        {2880, 960, 3, 960},
        // A whole ratio whose image would no longer fit an int is not usable.
        {2880, 2880.0 / 1048576.0, 1, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.printer << " / " << tc.raster);
        log.clear();
        d.resolutionX = tc.printer;
        d.ripResolutionX = tc.raster;
        d.resolutionY = tc.printer;
        d.ripResolutionY = tc.raster;
        // SetupScaling multiplies both sizes in place, so they must be set again for each case or
        // the factors would pile up.
        d.imageWidth = 5000;
        d.imageLines = 3000;
        d.SetupScaling();
        EXPECT_EQ(tc.factor, d.horizontalFactor);
        EXPECT_EQ(tc.factor, d.verticalRepeat);
        EXPECT_EQ(tc.rasterAfter, d.ripResolutionX);
        EXPECT_EQ(tc.rasterAfter, d.ripResolutionY);
        EXPECT_EQ(5000 * tc.factor, d.imageWidth);
        EXPECT_EQ(3000 * tc.factor, d.imageLines);
        // The change is logged exactly when the factor is not 1; a refused ratio must not claim a
        // new size.
        EXPECT_EQ(tc.factor != 1, log.Has(3000, "CVodraPrn::SetupScaling: change image width to " +
                                                    std::to_string(5000 * tc.factor)));
        EXPECT_EQ(tc.factor != 1, log.Has(3000, "CVodraPrn::SetupScaling: change image height to " +
                                                    std::to_string(3000 * tc.factor)));
    }
}

// ---------------------------------------------------------------- printable area and crops

TEST_F(GeometryTest, A4CropsAndPrintableArea) {
    // If either side matches the page, both sides are cut by their leading margin; otherwise the
    // whole surplus goes at the right and bottom. Page sized: 5953 - 5782 = 171 pixels to lose, 85
    // left and the remaining 86 right. Placed: 6010 - 5782 = 228, all at the right. A leading crop
    // cannot exceed the surplus: 8300 - 8248 = 52 lines, so the top loses 52 instead of 85.
    const struct {
        const char* name;
        int width, lines;
        bool skipPageEqual;
        bool cropping;
        int cropLeft, cropRight, cropTop, cropBottom, printWidth, printHeight;
    } cases[] = {
        // The image is the page: the margins are cut away.
        {"page sized", 5953, 8419, false, true, 85, 86, 85, 86, 5782, 8248},
        // 2 mm wider and 5 mm shorter than the page: cut at the right and bottom only.
        {"placed", 6010, 8277, false, true, 0, 228, 0, 29, 5782, 8248},
        // The host says the image is never the page.
        {"skip page equal", 5953, 8419, true, true, 0, 171, 0, 171, 5782, 8248},
        {"fits", 5000, 8000, false, false, 0, 0, 0, 0, 5000, 8000},
        {"fits exactly", 5782, 8248, false, false, 0, 0, 0, 0, 5782, 8248},
        // Page width, height between the printable and the page height: the top crop
        // is held to what the image must lose, so the bottom crop is not negative and
        // the printable height is printed.
        {"page wide, short", 5953, 8300, false, true, 85, 86, 52, 0, 5782, 8248},
        {"page wide, one line over", 5953, 8249, false, true, 85, 86, 1, 0, 5782, 8248},
        // Within the tolerance of the page in height only.
        {"page high, narrow", 5800, 8419, false, true, 18, 0, 85, 86, 5782, 8248},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        log.clear();
        A4Page();
        if (tc.skipPageEqual) {
            host.SetInt(3, kJob, "Process/SkipPageEqualImageSize", 1);
        } else {
            // The host is shared by all cases, so the key set for one of them has to be removed
            // again before the next.
            host.RemoveKey(3, kJob, "Process/SkipPageEqualImageSize");
        }
        d.imageWidth = tc.width;
        d.imageLines = tc.lines;
        d.AdjustImageSize();
        EXPECT_EQ(85, d.marginLeft);
        EXPECT_EQ(85, d.marginRight);
        EXPECT_EQ(85, d.marginTop);
        EXPECT_EQ(85, d.marginBottom);
        EXPECT_EQ(3.0, d.marginLeftMM);
        EXPECT_EQ(5782, d.printableWidth);
        EXPECT_EQ(8248, d.printableHeight);
        EXPECT_EQ(tc.cropping, d.bCropping);
        EXPECT_EQ(tc.cropLeft, d.cropLeft);
        EXPECT_EQ(tc.cropRight, d.cropRight);
        EXPECT_EQ(tc.cropTop, d.cropTop);
        EXPECT_EQ(tc.cropBottom, d.cropBottom);
        EXPECT_EQ(tc.printWidth, d.printWidth);
        EXPECT_EQ(tc.printHeight, d.printHeight);
        // Whatever is cut, the parts add up to the image.
        EXPECT_EQ(d.imageWidth, d.cropLeft + d.cropRight + d.printWidth);
        // The plain sum holds because A4Page sets both factors to 1. With a larger factor,
        // cropLeft must first be multiplied by it, since it counts raster pixels while the other
        // crops count printer pixels or lines.
        EXPECT_EQ(d.imageLines, d.cropTop + d.cropBottom + d.printHeight);
        EXPECT_EQ(tc.cropping, log.Has(3000, "***Cropping active"));
        EXPECT_EQ(tc.cropping, log.Contains("\tCrop left   = "));
    }
}

TEST_F(GeometryTest, A4LogLinesOfAPageSizedImage) {
    A4Page();
    d.imageWidth = 5953;
    d.imageLines = 8419;
    d.AdjustImageSize();
    const std::vector<std::string> expected = {
        "\tHardware Margins (left x right x top x bottom): 85 x 85 x 85 x 85 pixel",
        "\tPage size = 5953 x 8419 pixel",
        "\tPrintable Page size = 5782 x 8248 pixel",
        "\tImage size = 5953 x 8419 pixel",
        "***Cropping active",
        "\tPage size is equal image size",
        "\tChange image size 5953 x 8419 to 5782 x 8248 pixel",
        "\tCrop left   = 85 pixel",
        "\tCrop right  = 86 pixel",
        "\tCrop top    = 85 pixel",
        "\tCrop bottom = 86 pixel",
    };
    // Comparing the whole list also fixes the order of the lines and rules out extra ones.
    EXPECT_EQ(expected, log.Texts());
}

TEST_F(GeometryTest, CropsAreWholeRasterPixelsAndLines) {
    // 360 dpi raster on the 720 dpi printer: factor 2 and repeat 2.
    A4Page();
    // Both surpluses are 172: 5954 - 5782 and 8420 - 8248. The leading crop takes 85 and the other
    // the remaining 87, and each is then rounded up to a multiple of 2, giving 86 and 88. The
    // printed size is therefore 5780 x 8246, two less than the printable area each way.
    d.horizontalFactor = 2;
    d.verticalRepeat = 2;
    d.imageWidth = 5954;
    d.imageLines = 8420;
    d.AdjustImageSize();
    EXPECT_TRUE(d.bCropping);
    EXPECT_EQ(43, d.cropLeft);   // 85 rounded up to 86 printer pixels, in raster pixels
    EXPECT_EQ(88, d.cropRight);  // 87 rounded up
    EXPECT_EQ(86, d.cropTop);
    EXPECT_EQ(88, d.cropBottom);
    EXPECT_EQ(5954 - 86 - 88, d.printWidth);
    EXPECT_EQ(8420 - 86 - 88, d.printHeight);
    // The log gives all four crops in raster units, so the fields 88, 86 and 88 appear as 44, 43
    // and 44.
    EXPECT_TRUE(log.Has(3000, "\tCrop left   = 43 pixel"));
    EXPECT_TRUE(log.Has(3000, "\tCrop right  = 44 pixel"));
    EXPECT_TRUE(log.Has(3000, "\tCrop top    = 43 pixel"));
    EXPECT_TRUE(log.Has(3000, "\tCrop bottom = 44 pixel"));
}

TEST_F(GeometryTest, MarginsWiderThanThePageLeaveNothingPrintable) {
    A4Page();
    // Margins of 300 mm on a page of 210 mm would make the printable width negative; it must be
    // held at 0.
    host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Left", 150.0);
    host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Right", 150.0);
    d.horizontalFactor = 4;
    d.imageWidth = 5952;
    d.imageLines = 100;
    d.AdjustImageSize();
    EXPECT_EQ(0, d.printableWidth);
    EXPECT_TRUE(d.bCropping);
    // Rounding crops up to whole groups of four pixels must not push the printed width below zero.
    // The exact split is left open; only the sum is checked.
    EXPECT_GE(d.printWidth, 0);
    EXPECT_EQ(d.imageWidth, d.cropLeft * 4 + d.cropRight + d.printWidth);
}

TEST_F(GeometryTest, LongRollAtHighResolutionStaysInRange) {
    // A 64-inch roll, 50 m long, at 2880 dpi from a 720 dpi raster, 5 mm margins,
    // the image the whole page.
    host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Left", 5.0);
    host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Right", 5.0);
    host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Top", 5.0);
    host.SetDouble(3, kJob, "Output/Prn/Media/Margin/Bottom", 5.0);
    host.SetDouble(3, kJob, "Output/Prn/Media/Size/Width", 1625.6);
    host.SetDouble(3, kJob, "Output/Prn/Media/Size/Height", 50000.0);
    d.resolutionX = d.resolutionY = 2880.0;
    d.ripResolutionX = d.ripResolutionY = 720.0;
    d.imageWidth = 46080;    // 64 inches at 720 dpi
    d.imageLines = 1417323;  // 50 m at 720 dpi
    d.paperFeedAdjust = 1.1;
    d.AdjustImageHeight();
    // 1417323 * 1.1 = 1559055.3, rounded to 1559055. The feed correction comes before the ratio,
    // so the repeat of 4 then gives 4 * 1559055 = 6236220 lines.
    EXPECT_EQ(1559055, d.imageLines);
    d.SetupScaling();
    EXPECT_EQ(4, d.horizontalFactor);
    EXPECT_EQ(184320, d.imageWidth);
    EXPECT_EQ(6236220, d.imageLines);
    d.AdjustImageSize();
    EXPECT_EQ(567, d.marginLeft);
    EXPECT_EQ(183186, d.printableWidth);
    EXPECT_EQ(5668157, d.printableHeight);
    EXPECT_TRUE(d.bCropping);
    // Page width: the margins are cut at the left and right, whole raster pixels.
    EXPECT_EQ(142, d.cropLeft);
    // Surplus 184320 - 183186 = 1134, split into 567 and 567; each is rounded up to 568, the next
    // multiple of 4. On the left that is 142 raster pixels.
    EXPECT_EQ(568, d.cropRight);
    EXPECT_EQ(183184, d.printWidth);
    // The top margin is cut (whole raster lines), the bottom loses the rest.
    EXPECT_EQ(568, d.cropTop);
    // Surplus 6236220 - 5668157 = 568063, less the top margin of 567, leaves 567496, which is
    // already a multiple of 4.
    EXPECT_EQ(567496, d.cropBottom);
    EXPECT_EQ(5668156, d.printHeight);

    d.imagePosMode = 8;
    d.InitImagePos();
    // Offsets count from the printable area, so the margin is taken off the free space: 569 pixels
    // across and 568 lines down.
    EXPECT_EQ(184320 - 183184 - 567, d.imageLeft);
    EXPECT_EQ(5669291 - 5668156 - 567, d.imageTop);
}

// ---------------------------------------------------------------- position

TEST_F(GeometryTest, ImagePositionModes) {
    // Far edge: page minus image minus margin, 5953 - 1000 - 85 = 4868. Centre: half the free
    // space, rounded down, minus the margin, 4953 / 2 = 2476 and 2476 - 85 = 2391. Unknown modes
    // place the image at 0, 0 and log nothing but the page size.
    const struct {
        int mode;
        int left, top;
        const char* logLine;
    } cases[] = {
        {0, 0, 0, "\tCVodraPrn::InitImagePos = LEFT"},
        {1, 4868, 0, "\tCVodraPrn::InitImagePos = Right\n\t\tLeft margin = 4868"},
        {2, 2391, 0, "\tCVodraPrn::InitImagePos = Center horizontal\n\t\tLeft margin = 2391"},
        {3, 2391, 3124, "\tCVodraPrn::InitImagePos = Center page\n\t\tLeft margin x Top margin = 2391x3124"},
        {4, 0, 3124, "\tCVodraPrn::InitImagePos = Center left\n\t\tTop margin = 3124"},
        {5, 4868, 3124, "\tCVodraPrn::InitImagePos = Center right\n\t\tLeft margin x Top margin = 4868x3124"},
        {6, 0, 6334, "\tCVodraPrn::InitImagePos = Bottom left\n\t\tTop margin = 6334"},
        {7, 2391, 6334,
         "\tCVodraPrn::InitImagePos = Bottom center\n\t\tLeft margin x Top margin = 2391x6334"},
        {8, 4868, 6334, "\tCVodraPrn::InitImagePos = Bottom right\n\t\tLeft margin x Top margin = 4868x6334"},
        {9, 0, 0, nullptr},
        {-1, 0, 0, nullptr},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.mode);
        log.clear();
        A4Page();
        // AdjustImageSize is not run here, so the margins and the printed size it would work out
        // are set by hand.
        d.marginLeft = d.marginTop = 85;
        d.printWidth = 1000;
        d.printHeight = 2000;
        d.imagePosMode = tc.mode;
        // Starting from 99 shows that both offsets are written in every mode, even where the
        // result is 0.
        d.imageLeft = d.imageTop = 99;
        d.InitImagePos();
        EXPECT_EQ(tc.left, d.imageLeft);
        EXPECT_EQ(tc.top, d.imageTop);
        std::vector<std::string> expected = {"\tPage size = 5953 x 8419 pixel"};
        if (tc.logLine) expected.push_back(tc.logLine);
        EXPECT_EQ(expected, log.Texts());
    }
}

TEST_F(GeometryTest, ImagePositionNeverLeavesThePrintableArea) {
    A4Page();
    d.marginLeft = d.marginTop = 85;
    // Larger than the page: both offsets stay 0, no adjustment needed.
    d.printWidth = 7000;
    d.printHeight = 9000;
    d.imagePosMode = 8;
    d.InitImagePos();
    EXPECT_EQ(0, d.imageLeft);
    EXPECT_EQ(0, d.imageTop);
    EXPECT_FALSE(log.Contains("Adjust"));

    // Narrower than the page by less than the margin: negative, set to 0.
    log.clear();
    // Free space is 53 pixels and 19 lines, less than the margin of 85, so the offsets would be
    // -32 and -66. Both this case and the one above end at 0; the log lines tell them apart.
    d.printWidth = 5900;
    d.printHeight = 8400;
    d.InitImagePos();
    EXPECT_EQ(0, d.imageLeft);
    EXPECT_EQ(0, d.imageTop);
    EXPECT_TRUE(log.Has(3000, "\tCVodraPrn::InitImagePos = Adjust left margin; set to 0"));
    EXPECT_TRUE(log.Has(3000, "\tCVodraPrn::InitImagePos = Adjust Top margin; set to 0"));
}

// ---------------------------------------------------------------- option defaults

TEST_F(GeometryTest, OptionDefaultComesFromTheOptionsOwnValues) {
    // The values of all options lie end to end: an option's block starts after the counts of those
    // listed before it, while its default index is looked up by option number. For option 9: index
    // defaults[9] = 2, start 3, so values[5] = 22. A missing default means index 0. In the out of
    // range case index 4 would hit the 30 behind the option's four values, and 0 is expected
    // instead.
    const struct {
        const char* name;
        std::vector<int> ids, numOfSup, defaults, values;
        int option;
        int expected;
    } cases[] = {
        {"second option",
         {2, 9},
         {3, 4},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
         {10, 11, 12, 20, 21, 22, 23},
         9,
         22},
        {"first option", {2, 9}, {3, 4}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 2}, {10, 11, 12, 20, 21, 22, 23}, 2, 11},
        {"default absent", {2, 9}, {3, 4}, {0, 0, 1}, {10, 11, 12, 20, 21, 22, 23}, 9, 20},
        // Not listed: no default rather than the first option's value.
        {"not listed", {2, 9}, {3, 4}, {0, 0, 0, 0, 0, 0}, {10, 11, 12, 20, 21, 22, 23}, 5, 0},
        {"listed beyond the counts", {2, 9}, {3}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {10, 11, 12, 20}, 9, 0},
        // Without counts the first option's values still start at 0; a later
        // option's cannot be located.
        {"no counts, first option", {9}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {10, 11}, 9, 11},
        {"no counts, second option", {2, 9}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {10, 11}, 9, 0},
        // A default index outside the option's own values.
        {"default out of range",
         {2, 9},
         {3, 4},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
         {10, 11, 12, 20, 21, 22, 23, 30},
         9,
         0},
        {"value absent", {2, 9}, {3, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {10, 11, 12, 20, 21, 22}, 9, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        prntest::FakeTicketHost h;
        Driver drv(h.table(), kJob, nullptr);
        drv.modelID = kModel;
        h.SetVector(5, kModel, "Output/Prn/Info/Option/ID", tc.ids);
        // An empty list in the table means the key is left out altogether, not stored as an empty
        // vector.
        if (!tc.numOfSup.empty()) h.SetVector(5, kModel, "Output/Prn/Info/Option/NumOfSup", tc.numOfSup);
        h.SetVector(5, kModel, "Output/Prn/Info/Option/Default", tc.defaults);
        h.SetVector(5, kModel, "Output/Prn/Info/Option/Sup/Value1", tc.values);
        EXPECT_EQ(tc.expected, drv.GetOptionDefault(tc.option));
    }
    // Without a host table there is nothing to look up, and the answer must be 0 as for an
    // unlisted option.
    Driver noTicket(nullptr, kJob, nullptr);
    EXPECT_EQ(0, noTicket.GetOptionDefault(9));
}

}  // namespace
