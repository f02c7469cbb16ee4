// Images larger than the printable area on the SureColor direct models: the job driver cuts them,
// and what reaches the printer is the part it keeps, at the image's place, one and two pages.
// The raster inks the kept part cyan and everything the crop removes magenta, so any magenta
// dot, or cyan that does not fill the kept part exactly, shows a crop that was not followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "backend/surecolor_direct/flat_tint_support.h"
#include "backend/surecolor_direct/surecolor_direct_test_support.h"

namespace {

using namespace legacytest;
using scdirect::Captured;
using scdirect::Placed;

// A 30 x 20 mm sheet with the tickets' 3 mm margins. At 360 dpi: a page of 425 x 283 dots,
// margins of 43, a printable area of 340 x 198 (24 and 14 mm, rounded down). At 720 dpi: 850 x
// 567, margins of 85, printable 680 x 396.
constexpr double kSheetWidthMM = 30.0, kSheetHeightMM = 20.0;

struct Case {
    const char* what;
    int res;            // dpi across and down
    int width, height;  // the raster sent
    // What the job driver cuts, worked out from the sheet: an image placed on the sheet loses its
    // right and bottom parts; an image as wide (tall) as the sheet loses the margins on both sides.
    int left, right, top, bottom;
};
// clang-format off
const Case kCases[] = {
    {"wider than the printable area",   360, 400,   9,  0, 60,  0,  0},
    {"taller than the printable area",  360,  37, 240,  0,  0,  0, 42},
    {"wider and taller",                360, 400, 240,  0, 60,  0, 42},
    {"far wider than the sheet",        360, 600,   9,  0, 260, 0,  0},
    {"far taller than the sheet",       360,  37, 400,  0,  0,  0, 202},
    {"as wide as the sheet",            360, 425,   9, 43, 42,  0,  0},
    {"as tall as the sheet",            360,  37, 283,  0,  0, 43, 42},
    {"the whole sheet",                 360, 425, 283, 43, 42, 43, 42},
    {"as wide as the sheet at 720 dpi", 720, 850,  18, 85, 85,  0,  0},
    {"as tall as the sheet at 720 dpi", 720,  74, 567,  0,  0, 85, 86},
};
// clang-format on

struct Model {
    const char* name;
    int id;
    const char* ticket;
    int channels;
    int planes;           // sent
    int whiteOrder;       // -1: no white
    uint8_t whiteCode;    // 63: white as a layer of its own
};
const Model kModels[] = {{"S30600", 3209, "scs30600.ticket", 4, 4, -1, 0},
                         {"S50600", 3212, "scs50600.ticket", 5, 4, -1, 0},
                         {"S50600ColorOnWhiteLayers", 3212, "scs50600.ticket", 5, 5, 7, 63}};
void PrintTo(const Model& model, std::ostream* os) {
    *os << model.name;
}

// The kept part cyan (and white), what the crop removes magenta.
scdirect::PixelFn Marked(const Case& c) {
    return [c](int x, int y, int ch) -> uint8_t {
        const bool kept = x >= c.left && x < c.width - c.right && y >= c.top && y < c.height - c.bottom;
        return (kept ? ch == 0 || ch == 4 : ch == 1) ? 255 : 0;
    };
}

// The smallest box holding every inked dot of the planes whose colour, light or dark, is
// `colour` (the ESC i colour number without its light-ink bit); empty when nothing is inked.
struct Box {
    long minX = 1L << 30, minY = 1L << 30, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < 0; }
    long Width() const { return Empty() ? 0 : maxX + 1 - minX; }
    long Height() const { return Empty() ? 0 : maxY + 1 - minY; }
};
void AddToBox(const prndecode::Plane& plane, Box& box) {
    for (long y = 0; y < plane.height; ++y)
        for (long x = 0; x < plane.width; ++x)
            if (plane.At(x, y)) {
                box.minX = std::min(box.minX, x), box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y), box.maxY = std::max(box.maxY, y);
            }
}
Box InkBox(const prndecode::Page& page, uint8_t colour) {
    Box box;
    for (const auto& [code, plane] : page.planes)
        if ((code & 0x0F) == colour) AddToBox(plane, box);
    return box;
}

void RunCroppedJob(const Model& model, const Case& c, int pages, int mode) {
    SCOPED_TRACE(std::to_string(model.id) + " " + c.what + ", " + std::to_string(pages) + " pages, ImagePos mode " +
                 std::to_string(mode));
    Captured().clear();
    JobSpec jobSpec;
    jobSpec.ticket = model.ticket;
    jobSpec.width = c.width;
    jobSpec.height = c.height;
    jobSpec.pages = pages;
    jobSpec.doubles = ResolutionKeys(c.res, c.res);
    jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", kSheetWidthMM});
    jobSpec.doubles.push_back({"Output/Prn/Media/Size/Height", kSheetHeightMM});
    jobSpec.ints = {{"Output/Prn/ImagePos/Mode", mode}};
    if (model.whiteOrder >= 0)
        jobSpec.ints.insert(jobSpec.ints.end(), {{"Output/Prn/Specific/White/Mode", 0},
                                                 {"Output/Prn/Specific/White/Order", model.whiteOrder},
                                                 {"Output/Prn/Specific/PrintQuality", 8}});
    JobRun run;
    scdirect::RunPatternJob(jobSpec, model.channels, Marked(c), run);
    ASSERT_EQ(run.openJob, 0) << run.error;
    for (int r : run.openPage) EXPECT_EQ(r, 0);
    for (int r : run.closePage) EXPECT_EQ(r, 0);
    const int keptWidth = c.width - c.left - c.right, keptHeight = c.height - c.top - c.bottom;
    ASSERT_EQ(run.printWidth, keptWidth);
    ASSERT_EQ(run.printHeight, keptHeight);

    prndecode::Options options;
    options.resX = options.resY = c.res;
    const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks, options);
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_TRUE(result.warnings.empty()) << result.warnings[0];
    ASSERT_EQ(result.pages.size(), static_cast<size_t>(pages));
    ASSERT_EQ(Captured().size(), static_cast<size_t>(pages));
    // The image's place: its top offset, its left offset on the printer's 8-dot grid.
    const long x0 = (Placed().left + 7) / 8 * 8, y0 = Placed().top;
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& planes = Captured()[static_cast<size_t>(p)];
        // The halftoner's planes hold the kept part: one line per kept line, as wide as it.
        ASSERT_EQ(planes.lines.size(), static_cast<size_t>(keptHeight));
        EXPECT_EQ(planes.planeBytes, (keptWidth + 3) / 4);
        // What the printer gets is what the halftoner made.
        prndecode::HalftoneDump sent = planes;
        sent.planes = model.planes;
        for (auto& line : sent.lines) line.resize(static_cast<size_t>(model.planes * planes.planeBytes));
        const uint8_t codes[] = {2, 1, 4, 0, model.whiteCode};  // cyan, magenta, yellow, black, white
        prndecode::CompareOptions where;
        where.planeColour = codes;
        where.firstLine = Placed().top;
        where.firstDot = static_cast<int>(x0);
        EXPECT_EQ(prndecode::CompareWithDump(page, sent, where), "");
        EXPECT_EQ(scdirect::CheckInkInsideThePage(result, p, c.res, c.res), "");
        const scdirect::PageSetUp setUp = scdirect::SetUpOfPage(result, p);
        ASSERT_TRUE(setUp.sized && setUp.formatted);
        EXPECT_LE(setUp.width, static_cast<long long>(kSheetWidthMM / 25.4 * prndecode::kUnitsPerInch + 0.5) +
                                   24 * prndecode::kUnitsPerInch / 360);

        // Nothing the crop removed is printed.
        EXPECT_TRUE(InkBox(page, 0x01).Empty()) << "magenta dots";
        // The kept part is printed whole, at the image's place, and nothing beside it.
        const Box cyan = InkBox(page, 0x02);
        EXPECT_EQ(cyan.minX, x0);
        EXPECT_EQ(cyan.Width(), keptWidth);
        EXPECT_EQ(cyan.minY, y0);
        EXPECT_EQ(cyan.Height(), keptHeight);
        const auto plane = page.planes.find(0x02);
        ASSERT_NE(plane, page.planes.end());
        EXPECT_GE(scdirect::CoverageOf(&plane->second, x0, y0, keptWidth, keptHeight).inked, 0.97);
        if (model.whiteOrder >= 0) {
            // The white layer under the kept part, replayed from the layer file, alike.
            const auto white = page.planes.find(model.whiteCode);
            ASSERT_NE(white, page.planes.end());
            EXPECT_EQ(page.layers, 2);
            Box box;
            AddToBox(white->second, box);
            EXPECT_EQ(box.minX, x0);
            EXPECT_EQ(box.Width(), keptWidth);
            EXPECT_EQ(box.minY, y0);
            EXPECT_EQ(box.Height(), keptHeight);
        }
    }
}

class SureColorDirectCropped : public ::testing::TestWithParam<Model> {};

TEST_P(SureColorDirectCropped, TheKeptPartIsPrintedAndNothingElse) {
    SKIP_WITHOUT_STUBS();
    const Model& model = GetParam();
    scdirect::CaptureJobs capture(model.id, model.id == 3212 ? &scdirect::S50600HostFolders : nullptr);
    for (const Case& c : kCases)
        for (int pages : {1, 2})
            for (int mode : {0, 3}) RunCroppedJob(model, c, pages, mode);
}

INSTANTIATE_TEST_SUITE_P(Models, SureColorDirectCropped, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<Model>& info) { return std::string(info.param.name); });

// The Stylus Pro 4000 cuts the same jobs across alike: no ink the crop removed, the kept part
// printed whole, as wide as on the direct models.
TEST(SureColorDirectCropping, TheStylusPro4000PrintsTheSameKeptPart) {
    SKIP_WITHOUT_STUBS();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("131 ") + c.what);
        // Crops across only: the 4000 ends its page ESC ( c at the bottom margin's value, above
        // the lines of a tall image, whether cut or not.
        if (c.top != 0 || c.bottom != 0) continue;
        JobSpec jobSpec;
        jobSpec.ticket = "pro4000.ticket";
        jobSpec.width = c.width;
        jobSpec.height = c.height;
        jobSpec.pages = 1;
        jobSpec.doubles = ResolutionKeys(c.res, c.res);
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", kSheetWidthMM});
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Height", kSheetHeightMM});
        jobSpec.ints = {{"Output/Prn/ImagePos/Mode", 0}};
        JobRun run;
        scdirect::RunPatternJob(jobSpec, 4, Marked(c), run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        ASSERT_EQ(run.printWidth, c.width - c.left - c.right);
        ASSERT_EQ(run.printHeight, c.height - c.top - c.bottom);
        prndecode::Options options;
        options.resX = options.resY = c.res;
        const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks, options);
        ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
        ASSERT_EQ(result.pages.size(), 1u);
        EXPECT_TRUE(InkBox(result.pages[0], 0x01).Empty()) << "magenta dots";
        const Box cyan = InkBox(result.pages[0], 0x02);
        EXPECT_EQ(cyan.Width(), run.printWidth);
        EXPECT_EQ(cyan.Height(), run.printHeight);
    }
}

}  // namespace
