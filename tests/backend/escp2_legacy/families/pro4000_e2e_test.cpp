// Whole Stylus Pro 4000/4800 jobs through the job driver: a fixture ticket and a small raster in,
// the host's blocks out, decoded back to dot planes and compared with what the halftoner wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "halftone/screening/spot_fixture.h"
#include "legacy_test_support.h"

namespace {

using legacytest::JobRun;
using legacytest::JobSpec;

// Runs complete print jobs from a ticket and a small raster, decodes the recorded blocks and
// compares the dots with what the halftoner produced. Most tests describe a job, run it through
// the driver and pass the result to one shared checker, which looks at the host blocks first, then
// the settings in each page header, then the planes dot by dot. The expected values in a case
// travel beside the job and do not configure it, so both have to be kept in step. The remaining
// tests cover overlong names, a refused page and an image that runs past the page end, and make
// their own checks.
struct JobCase {
    const char* name;
    int model;
    int colorMode;
    int resX, resY;
    // Halftone setting as the ticket gives it: 3 is SE, 4 is SE2 and 6 is screening. The mode
    // expected below is what the driver makes of it.
    int setting;
    const char* kln;
    int expectMode;
    int expectBits;
    // Number of ink planes sent, which can exceed the colour mode: mode 7 gives seven planes on
    // model 131 but eight on models 133, 161 and 163.
    int expectColours;
};

// A failed ASSERT leaves only this function, so a caller's loop still goes on to its next case.
void CheckJob(const JobCase& c, const JobSpec& jobSpec, const JobRun& run) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(
        legacytest::ExpectCleanJob(run, c.expectMode, c.expectBits,
                                   legacytest::Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 49 52 02 00 00 00 "
                                                   "4C 44 00 00 4A 45 01 00 00 1B 00 00 00")));
    // The page end and the cancel block must carry the same bytes. All page ends are compared with
    // the first cancel block, so at least one has to be present.
    for (const auto* b : run.recorder.OfTag(SPLTAG_CLOSE_PAGE))
        EXPECT_EQ(b->bytes, run.recorder.OfTag(SPLTAG_CANCEL)[0]->bytes);

    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, jobSpec.pages, c.resX, c.resY, &result));
    // One name per page is expected, not one per job, because every page header repeats them.
    EXPECT_EQ(result.jobNames, std::vector<std::string>(jobSpec.pages, "legacy test page"));
    EXPECT_EQ(result.userNames, std::vector<std::string>(jobSpec.pages, "tester"));
    // The ticket's media, feed, source and cutting settings reach every page header.
    std::map<std::string, std::vector<std::string>> remote;
    // Remote commands are grouped by their two-letter code, with the seven characters of the
    // prefix cut off. SN occurs several times per page with different meanings, so all parameter
    // strings are kept and counted.
    for (const prndecode::Command& cmd : result.commands)
        if (cmd.name.rfind("remote ", 0) == 0)
            remote[cmd.name.substr(7)].push_back(legacytest::ToHex(cmd.params));
    // A code that never occurred yields an empty list and a count of 0, so a missing command shows
    // up as a failed comparison. The match is exact, including the blank that ends each hex
    // string.
    auto count = [&](const std::string& code, const std::string& params) {
        const auto& v = remote[code];
        return std::count(v.begin(), v.end(), params);
    };
    const long pages = jobSpec.pages;
    EXPECT_EQ(count("SN", "00 B0 0C "), pages);  // media type 12
    EXPECT_EQ(count("SN", "00 04 65 "), pages);  // feed factor 1.0
    EXPECT_EQ(count("PP", "00 01 00 "), pages);  // tray 1
    EXPECT_EQ(count("AC", "00 01 "), pages);     // auto cut on
    // The same cutting method is coded differently by model: 06 up to model 133, and 20 for the
    // later ones such as 161 and 163.
    const bool early = c.model <= 133;
    EXPECT_EQ(count("SN", early ? "00 80 06 " : "00 80 20 "), pages);  // cutting method 2
    for (int p = 0; p < jobSpec.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(dump.lines.size(), static_cast<size_t>(jobSpec.height));
        // Every line sends one raster per ink, blank or not: 7 lines with 4 inks make 28 rasters,
        // and with 8 inks 56.
        EXPECT_EQ(page.rasters.size(), static_cast<size_t>(jobSpec.height * c.expectColours));
        EXPECT_EQ(prndecode::CompareWithDump(page, dump), "");
        EXPECT_EQ(page.collisions, 0u);
        EXPECT_EQ(page.outsideDots, 0u);
        size_t inked = 0;
        for (const auto& [code, plane] : page.planes) inked += plane.InkedDots();
        // Two empty pages would also compare as equal, so some ink is required to give the
        // comparison above its meaning.
        EXPECT_GT(inked, 0u) << "the page printed nothing";
        for (size_t r : page.rasters) {
            const prndecode::RasterBlock& rb = result.rasters[r];
            EXPECT_EQ(rb.bitsPerDot, c.expectBits);
            EXPECT_EQ(rb.rows, 1);
            EXPECT_LE(rb.bytesPerRow, run.planeLineBytes);
            // Rows are padded to whole groups of four bytes, so even an image one dot wide takes 4
            // bytes per row.
            EXPECT_EQ(rb.bytesPerRow % 4, 0);
        }
    }
}

TEST(Pro4000Job, TwoPagesDecodeToExactlyTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    // One bit per dot is expected only at 2880 x 1440; 1440 x 1440 still uses two. Within one
    // setting the mode also changes with the resolution and the number of inks: SE in CMYK gives
    // 14 at 360 x 360 and 18 at 720 x 720.
    const JobCase cases[] = {
        {"131 CMYK 720x720 SE2", 131, 4, 720, 720, 4, "layout-4.kln", 42, 2, 4},
        {"131 CMYKcmk 720x720 SE2 (light-ink query)", 131, 7, 720, 720, 4, "layout-7.kln", 36, 2, 7},
        {"131 CMYKcmk 1440x720 SE2", 131, 7, 1440, 720, 4, "layout-7.kln", 36, 2, 7},
        {"131 CMYK 2880x1440 SE2, one bit", 131, 4, 2880, 1440, 4, "layout-4.kln", 26, 1, 4},
        {"132 CMYK 360x360 SE2", 132, 4, 360, 360, 4, "layout-4.kln", 42, 2, 4},
        {"161 CMYK 1440x1440 SE2", 161, 4, 1440, 1440, 4, "layout-4.kln", 42, 2, 4},
        {"131 CMYK 720x720 SE", 131, 4, 720, 720, 3, "layout-4.kln", 18, 2, 4},
        {"131 CMYK 360x360 SE", 131, 4, 360, 360, 3, "layout-4.kln", 14, 2, 4},
        {"131 CMYKcmk 720x720 SE", 131, 7, 720, 720, 3, "layout-7.kln", 16, 2, 7},
        {"131 CMYKcmk 1440x720 SE", 131, 7, 1440, 720, 3, "layout-7.kln", 17, 2, 7},
        {"131 CMYKcmk 2880x1440 SE, one bit", 131, 7, 2880, 1440, 3, "layout-7.kln", 5, 1, 7},
        {"161 CMYKcmk 1440x1440 SE, eight inks", 161, 7, 1440, 1440, 3, "layout-7.kln", 21, 2, 8},
        {"163 CMYKcmk 2880x1440 SE, eight inks one bit", 163, 7, 2880, 1440, 3, "layout-7.kln", 6, 1, 8},
        {"133 CMYKcmk 720x720 SE2, eight inks", 133, 7, 720, 720, 4, "layout-7.kln", 43, 2, 8},
        // Unequal resolutions: the paper width is halved or doubled, the dot size follows y.
        {"131 CMYK 720x360 SE", 131, 4, 720, 360, 3, "layout-4.kln", 18, 2, 4},
        {"131 CMYKcmk 360x720 SE2", 131, 7, 360, 720, 4, "layout-7.kln", 36, 2, 7},
        {"163 CMYKcmk 1440x720 SE, eight inks", 163, 7, 1440, 720, 3, "layout-7.kln", 19, 2, 8},
    };
    for (const JobCase& c : cases) {
        // The page count is left at its default of two, so each case also shows that nothing from
        // the first page leaks into the second.
        JobSpec jobSpec;
        jobSpec.ticket = "pro4000.ticket";
        // 45 dots fill neither whole bytes nor a group of four: at one bit they need 6 bytes and
        // at two bits 12, with unused bits at the end of the row. This exercises the padding.
        jobSpec.width = 45;
        jobSpec.height = 7;
        jobSpec.ints = {{"Output/Prn/Printer/Model", c.model},
                        {"Output/Prn/Printer/OutputColorMode", c.colorMode},
                        {"Output/Prn/ZRU/HalftoneMode", c.setting}};
        jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
        jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture(c.kln)}};
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        CheckJob(c, jobSpec, run);
    }
}

TEST(Pro4000Job, ScreeningWithASpotFileFromTheScreeningFolder) {
    SKIP_WITHOUT_STUBS();
    // A clustered 8 x 8 screen per separation; the file is named by the ticket and found in the
    // host's screening folder.
    spottest::SpotSpec spot;
    spot.magic = "SPT0";
    // All separations share one 8 x 8 screen, so a plane that differs from the halftoner's output
    // cannot be blamed on a different screen.
    for (auto& sep : spot.sep) sep = {8, 8, spottest::ClusteredScreen(8), {}, std::nullopt};
    const std::vector<uint8_t> bytes = spottest::SpotBytes(spot);
    // Screening keeps mode 51 at every resolution, and only the dot depth changes, from two bits
    // to one at 2880 x 1440.
    const JobCase cases[] = {
        {"131 CMYK 720x720 screening, variable dots", 131, 4, 720, 720, 6, "layout-4.kln", 51, 2, 4},
        {"131 CMYK 1440x720 screening, variable dots", 131, 4, 1440, 720, 6, "layout-4.kln", 51, 2, 4},
        {"131 CMYK 2880x1440 screening, one bit", 131, 4, 2880, 1440, 6, "layout-4.kln", 51, 1, 4},
    };
    for (const JobCase& c : cases) {
        JobSpec jobSpec;
        jobSpec.ticket = "pro4000.ticket";
        jobSpec.width = 45;
        jobSpec.height = 7;
        jobSpec.ints = {{"Output/Prn/Printer/Model", c.model},
                        {"Output/Prn/Printer/OutputColorMode", c.colorMode},
                        {"Output/Prn/ZRU/HalftoneMode", c.setting}};
        jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
        jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture(c.kln)},
                           {"Output/Prn/ZRU/ScreeningFile", "job.spt"}};
        // The name must equal the ScreeningFile entry above, because the ticket holds just the
        // name. Building the string from a range keeps zero bytes in the file, where a C string
        // would end at the first one.
        jobSpec.screeningFiles = {{"job.spt", std::string(bytes.begin(), bytes.end())}};
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        CheckJob(c, jobSpec, run);
    }
}

TEST(Pro4000Job, NarrowAndFullWidthPages) {
    SKIP_WITHOUT_STUBS();
    struct Size {
        const char* name;
        int resX, resY, width, height, pages;
        double mediaWidthMM;
    } sizes[] = {
        {"one dot wide", 720, 720, 1, 3, 2, 210},
        {"three dots wide at 2880", 2880, 1440, 3, 2, 2, 210},
        // 17 inches, the printer's full width, at its finest resolution.
        {"full width at 2880x1440", 2880, 1440, 48960, 2, 1, 431.8},
        {"full width at 720x720", 720, 720, 12240, 2, 2, 431.8},
    };
    for (const Size& z : sizes) {
        // No model, colour mode or halftone setting is passed to the job, so these come from the
        // ticket. The 131 given here only selects the cutting code that the checker expects, and
        // has to match the ticket.
        const JobCase c = {z.name,
                           131,
                           4,
                           z.resX,
                           z.resY,
                           4,
                           "layout-4.kln",
                           z.resX == 2880 ? 26 : 42,
                           z.resX == 2880 ? 1 : 2,
                           4};
        JobSpec jobSpec;
        jobSpec.ticket = "pro4000.ticket";
        jobSpec.width = z.width;
        jobSpec.height = z.height;
        jobSpec.pages = z.pages;
        jobSpec.doubles = legacytest::ResolutionKeys(z.resX, z.resY);
        // The side margins are set to zero because the widest image takes up the whole medium: 17
        // inches are 431.8 mm, which is 48960 dots at 2880 dpi and 12240 at 720. Any margin would
        // leave too little room for it.
        jobSpec.doubles.insert(jobSpec.doubles.end(), {{"Output/Prn/Media/Size/Width", z.mediaWidthMM},
                                                       {"Output/Prn/Media/Margin/Left", 0},
                                                       {"Output/Prn/Media/Margin/Right", 0}});
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        CheckJob(c, jobSpec, run);
        // If the host had cut the image, the page and the halftoner's planes would both be
        // narrower and still agree, so the width is checked on its own.
        EXPECT_EQ(run.printWidth, z.width) << z.name;
    }
}

TEST(Pro4000Job, LongNamesFromTheTicketAreCutOnEveryPage) {
    SKIP_WITHOUT_STUBS();
    JobSpec jobSpec;
    jobSpec.ticket = "pro4000.ticket";
    jobSpec.width = 9;
    jobSpec.height = 3;
    // 70000 characters are more than a 16-bit length can hold, so a length shortened before it is
    // limited would read as 4464. The results must be 126 and 62 characters.
    jobSpec.strings = {{"Input/Title", std::string(5000, 'T')}, {"User/Name", std::string(70000, 'U')}};
    JobRun run;
    legacytest::RunJob(jobSpec, run);
    ASSERT_EQ(run.openJob, 0) << run.error;
    const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks);
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_EQ(result.jobNames, std::vector<std::string>(2, std::string(126, 'T')));
    EXPECT_EQ(result.userNames, std::vector<std::string>(2, std::string(62, 'U')));
    ASSERT_EQ(result.pages.size(), 2u);
    ASSERT_EQ(run.dumps.size(), 2u) << run.error;
    // Shortened names must not put the rest of the stream out of step, so the dots after them are
    // compared as well.
    for (size_t p = 0; p < 2; ++p) EXPECT_EQ(prndecode::CompareWithDump(result.pages[p], run.dumps[p]), "");
}

TEST(Pro4000Job, PageRefusedAtItsOpenSendsNoRasterData) {
    SKIP_WITHOUT_STUBS();
    // Model 132 halftones at any resolution, but its page open refuses an x without raster
    // resolution row; the lines the host still hands in must not reach the printer.
    JobSpec jobSpec;
    jobSpec.ticket = "pro4000.ticket";
    jobSpec.width = 20;
    jobSpec.height = 3;
    jobSpec.ints = {{"Output/Prn/Printer/Model", 132}};
    jobSpec.doubles = legacytest::ResolutionKeys(1200, 600);
    JobRun run;
    legacytest::RunJob(jobSpec, run);
    ASSERT_EQ(run.openJob, 0) << run.error;
    // Opening the job succeeds and the refusal comes from the page open. The second page is tried
    // after the first one fails and gets the same code.
    EXPECT_EQ(run.openPage, std::vector<int>(2, -2));
    EXPECT_TRUE(run.recorder.OfTag(SPLTAG_OPEN_PAGE).empty());
    EXPECT_TRUE(run.recorder.OfTag(SPLTAG_DATA).empty()) << "raster data without a page header";
    // The host still receives the page and job ends.
    EXPECT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_PAGE).size(), 2u);
    // The refused pages do not keep the job from being closed, and it is closed exactly once.
    EXPECT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_JOB).size(), 1u);
}

}  // namespace

// A 30 x 20 mm sheet from tray 1 with 3 mm margins at 360 dpi: the page ends 14 mm above the
// sheet's bottom edge, 85 lines (3 mm rounded, 42 after rounding to even at the top) and 43
// lines below the top margin, so a 12.7 mm image (180 lines) loses its last 137 lines (9.67 mm).
// Both pages print, the log says so once at level 0 and the ticket carries the crop message; a
// 3 mm image (43 lines) on the same sheet fits and nothing is said.
TEST(Pro4000Job, ImageBelowTheSheetsPageEndIsReported) {
    SKIP_WITHOUT_STUBS();
    const std::string line =
        "InitPro4000Header: the image's last 9.67 mm (137 of 180 lines) lie below the end of the page the "
        "printer takes on this paper, 3.03 mm below its top margin, and are not printed "
        "(Output/Prn/Media/Margin/Bottom 3.00 mm)";
    // 180 lines overrun the page by 137, while 43 lines fill it exactly. The second height is the
    // limit case: one line more would have to be reported.
    for (int height : {180, 43}) {
        SCOPED_TRACE(std::to_string(height) + " lines");
        JobSpec jobSpec;
        jobSpec.ticket = "pro4000.ticket";
        jobSpec.width = 180;
        jobSpec.height = height;
        jobSpec.pages = 2;
        jobSpec.keepLog = true;
        jobSpec.doubles = legacytest::ResolutionKeys(360, 360);
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", 30.0});
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Height", 20.0});
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        EXPECT_EQ(run.openPage, std::vector<int>({0, 0}));
        EXPECT_EQ(run.closePage, std::vector<int>({0, 0}));
        EXPECT_EQ(run.closeJob, 0);
        // The host leaves the height alone, because 12.7 mm fits into the 14 mm between the
        // ticket's margins. What is lost is lost at the printer's page end.
        EXPECT_EQ(run.printHeight, height);
        EXPECT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_PAGE).size(), 2u);
        const bool cropped = height == 180;

        prndecode::Options o;
        o.resX = o.resY = 360;
        // The decoder lists ink below the page end among its errors, so an empty error list cannot
        // be demanded here as in the other tests.
        const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks, o);
        ASSERT_EQ(result.pages.size(), 2u);
        // The stream still carries the lines below the page end. The driver reports them but does
        // not remove them.
        for (const prndecode::Page& page : result.pages) EXPECT_EQ(page.belowPageDots != 0, cropped);

        // The search text includes the line breaks and the level, so only a complete level-0 line
        // counts. Stepping on by one after each hit finds repeats too, and with two cropped pages
        // there must still be only one report.
        size_t at = 0;
        int reported = 0;
        while ((at = run.log.find("\n0 " + line + "\n", at)) != std::string::npos) ++reported, ++at;
        EXPECT_EQ(reported, cropped ? 1 : 0) << run.log;
        EXPECT_EQ(run.infoMessages, cropped ? std::vector<std::string>{"Image cropped by output device"}
                                            : std::vector<std::string>{});
        // The page prints: nothing on the ticket's error list.
        EXPECT_EQ(run.errorMessages, std::vector<std::string>{});
    }
}
