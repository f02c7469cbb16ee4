// SC-S30600 contone jobs whose image is larger than the printable area, through the job driver
// and the stand-in HTM2 library: the library gets the part the job driver keeps, line by line
// from the left crop on, as wide and as tall as it, on a paper no larger than the sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/job/htm2_job_support.h"
#include "htm2_stub.h"

namespace {

using htm2job::JobRun;

uint8_t Pixel(int page, int x, int y, int c) {
    return static_cast<uint8_t>(page * 40 + y * 7 + x * 3 + c);
}

// The fixture's 20 x 15 mm sheet at 720 dpi with 3 mm margins: a page of 567 x 425 dots, margins
// of 85, a printable area of 396 x 255 (14 and 9 mm, rounded down).
constexpr double kMarginMM = 3.0;
constexpr int kMargin = 85, kSheetWidth = 567, kSheetHeight = 425;

struct Case {
    const char* what;
    int width, height;  // the raster sent
    // What the job driver cuts: a placed image its right and bottom parts, an image as wide
    // (tall) as the sheet the margins on both sides.
    int left, right, top, bottom;
};
// clang-format off
const Case kCases[] = {
    {"wider than the printable area",  500,  20,  0, 104,  0,  0},
    {"taller than the printable area",  30, 300,  0,   0,  0, 45},
    {"as wide as the sheet",           567,  20, 85,  86,  0,  0},
    {"as tall as the sheet",            30, 425,  0,   0, 85, 85},
    {"the whole sheet",                567, 425, 85,  86, 85, 85},
};
// clang-format on

TEST(HTM2CroppedJob, TheLibraryGetsTheKeptPartOnAPaperNoLargerThanTheSheet) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (const Case& c : kCases)
        for (int pages : {1, 2}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(pages) + " pages");
            htm2stub::Stub().Reset();
            htm2stub::Config config;
            htm2stub::PrintMode mode;
            mode.index = 400012;
            mode.values = {{301, {4000}}, {302, {720}}, {303, {720}}, {304, {241}}};
            config.printModes = {mode};
            config.getValues = {{200, 360}, {201, 360}};  // 2 dots a paper unit
            htm2stub::Stub().SetDefaultConfig(config);
            htm2job::JobRig rig(c.width, c.height, {{"EPHR_KG00.plugin", htm2stub::Exports()}}, false);
            for (const char* side : {"Left", "Right", "Top", "Bottom"})
                rig.host.SetDouble(3, legacytest::kJob, std::string("Output/Prn/Media/Margin/") + side, kMarginMM);
            JobRun run;
            htm2job::RunPages(rig, 4, pages, &Pixel, run);
            ASSERT_EQ(run.openJob, 0) << run.log;
            EXPECT_EQ(run.openPage, std::vector<int>(static_cast<size_t>(pages), 0));
            EXPECT_EQ(run.closePage, std::vector<int>(static_cast<size_t>(pages), 0));
            EXPECT_EQ(htm2job::FoldedTags(run.blocks), htm2job::JobTags(pages)) << run.log;

            const int keptWidth = c.width - c.left - c.right, keptHeight = c.height - c.top - c.bottom;
            const int lineBytes = (keptWidth + 7) / 8 * 8 * 4;
            int page = 0, row = 0;
            bool same = true;
            for (const auto& e : run.calls) {
                if (e.name == "EPHR_StartPage") {
                    ++page;
                    row = 0;
                    ASSERT_EQ(e.page.images.size(), 1u);
                    EXPECT_EQ(e.page.images[0].width, keptWidth);
                    EXPECT_EQ(e.page.images[0].height, keptHeight);
                    // The paper: the kept part and the margins, in units of 2 dots.
                    EXPECT_EQ(e.page.base.paperWidth, (keptWidth + 2 * kMargin) / 2);
                    EXPECT_EQ(e.page.base.paperHeight, (keptHeight + 2 * kMargin) / 2);
                    EXPECT_LE(e.page.base.paperWidth * 2, kSheetWidth);
                    EXPECT_LE(e.page.base.paperHeight * 2, kSheetHeight);
                }
                if (e.name != "EPHR_BandOut") continue;
                const htm2stub::BandCopy& band = e.bands.at(0);
                ASSERT_EQ(band.bytesPerLine, lineBytes);
                EXPECT_EQ(band.area.page.top, row);
                EXPECT_EQ(band.area.page.right, keptWidth);
                const int rows = band.area.page.bottom - band.area.page.top;
                ASSERT_EQ(band.bytes.size(), static_cast<size_t>(rows) * static_cast<size_t>(lineBytes));
                for (int r = 0; r < rows; ++r)
                    for (int x = 0; x < keptWidth; ++x)
                        for (int ch = 0; ch < 4; ++ch)
                            same = same && static_cast<uint8_t>(band.bytes[static_cast<size_t>(r) * lineBytes +
                                                                           static_cast<size_t>(x) * 4 + ch]) ==
                                               Pixel(page, c.left + x, c.top + row + r, ch);
                row += rows;
            }
            EXPECT_EQ(page, pages);
            EXPECT_EQ(row, keptHeight) << "lines handed to the library on the last page";
            EXPECT_TRUE(same) << "a band holds pixels the crop removed or lacks kept ones";
        }
}

}  // namespace
