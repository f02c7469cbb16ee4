// Whole Stylus Pro 7000-9500, 7600/9600 and 10000/10600 jobs through the job driver: a fixture
// ticket and a small raster in, the host's blocks out, decoded back to dot planes and compared
// with what the halftoner wrote, on one and on two pages, at every resolution the families
// take, on narrow pages and on the printer's full width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "backend/escp2_legacy/pro10000.h"
#include "backend/escp2_legacy/pro9000.h"
#include "legacy_test_support.h"
#include "lfp_header_rig.h"

namespace {

using legacytest::JobRun;
using legacytest::JobSpec;

struct Family {
    const char* ticket;
    std::vector<uint8_t> pageEnd;  // cancel block and every page end
    const char* headerStart;       // the first bytes of every page header
};

const Family kPro9000 = {
    "pro9000.ticket",
    legacytest::Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00"),
    "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 49 4B 02 00",
};
const Family kPro10000 = {
    "pro10000.ticket",
    legacytest::Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00"),
    "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 53 4E 03 00 00 01 00",
};
const Family kPro7600 = {
    "pro7600.ticket",
    legacytest::Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 4A 45 01 00 00 1B 00 00 00"),
    "",  // 16,384 filler bytes first, checked on their own
};

struct JobCase {
    const char* name;
    const Family* family;
    int model;
    int colorMode;
    int resX, resY;
    int setting;
    int dotSize;
    const char* kln;
    int expectMode;
    int expectBits;
    int expectColours;
};

JobSpec SpecOf(const JobCase& c, int width, int height, int pages) {
    JobSpec jobSpec;
    jobSpec.ticket = c.family->ticket;
    jobSpec.width = width;
    jobSpec.height = height;
    jobSpec.pages = pages;
    jobSpec.ints = {{"Output/Prn/Printer/Model", c.model},
                    {"Output/Prn/Printer/OutputColorMode", c.colorMode},
                    {"Output/Prn/ZRU/HalftoneMode", c.setting},
                    {"Output/Prn/Specific/DotSize", c.dotSize}};
    jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
    jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture(c.kln)}};
    return jobSpec;
}

void CheckJob(const JobCase& c, const JobSpec& jobSpec, const JobRun& run) {
    ASSERT_EQ(run.openJob, 0) << run.error;
    EXPECT_EQ(run.halftoneMode, c.expectMode);
    EXPECT_EQ(run.bitsPerDot, c.expectBits);
    ASSERT_EQ(run.openPage.size(), static_cast<size_t>(jobSpec.pages));
    for (int r : run.openPage) EXPECT_EQ(r, 0);
    for (int r : run.closePage) EXPECT_EQ(r, 0);
    EXPECT_EQ(run.closeJob, 0);

    EXPECT_EQ(prndecode::CheckTagOrder(run.recorder.Tags()), "");
    const auto cancel = run.recorder.OfTag(SPLTAG_CANCEL);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(legacytest::ToHex(cancel[0]->bytes), legacytest::ToHex(c.family->pageEnd));
    const auto ends = run.recorder.OfTag(SPLTAG_CLOSE_PAGE);
    ASSERT_EQ(ends.size(), static_cast<size_t>(jobSpec.pages)) << "one page end per page";
    for (const auto* b : ends) EXPECT_EQ(legacytest::ToHex(b->bytes), legacytest::ToHex(c.family->pageEnd));
    const auto headers = run.recorder.OfTag(SPLTAG_OPEN_PAGE);
    ASSERT_EQ(headers.size(), static_cast<size_t>(jobSpec.pages));
    const std::vector<uint8_t> start = legacytest::Hex(c.family->headerStart);
    for (const auto* h : headers) {
        ASSERT_GE(h->bytes.size(), start.size());
        EXPECT_TRUE(std::equal(start.begin(), start.end(), h->bytes.begin()));
    }
    // Both pages carry the same header: nothing of the first page leaks into the second.
    if (headers.size() == 2) {
        EXPECT_EQ(headers[0]->bytes, headers[1]->bytes);
    }

    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, jobSpec.pages, c.resX, c.resY, &result));
    size_t inkedJob = 0;
    for (int p = 0; p < jobSpec.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(dump.lines.size(), static_cast<size_t>(run.printHeight));
        // Every line goes out at once with every colour, blank ones included.
        EXPECT_EQ(page.rasters.size(), dump.lines.size() * static_cast<size_t>(c.expectColours));
        EXPECT_EQ(prndecode::CompareWithDump(page, dump), "");
        EXPECT_EQ(page.collisions, 0u);
        EXPECT_EQ(page.outsideDots, 0u);
        for (const auto& [code, plane] : page.planes) inkedJob += plane.InkedDots();
        for (size_t r : page.rasters) {
            const prndecode::RasterBlock& rb = result.rasters[r];
            EXPECT_EQ(rb.bitsPerDot, c.expectBits);
            EXPECT_EQ(rb.rows, 1);
            EXPECT_LE(rb.bytesPerRow, run.planeLineBytes);
            EXPECT_GE(rb.bytesPerRow, 4);
            EXPECT_EQ(rb.bytesPerRow % 4, 0);
            // Dots per row never exceed the print width rounded up to 32.
            EXPECT_LE(rb.dotsPerRow, (run.printWidth + 31) / 32 * 32);
        }
    }
    EXPECT_GT(inkedJob, 0u) << "the job printed nothing";
}

// Every resolution, ink set and dot kind the families take, each on a two-page job.
const JobCase kCases[] = {
    // Stylus Pro 7000-9500: one bit per dot.
    {"9500 CMYKcm 720x720 SE", &kPro9000, 153, 6, 720, 720, 3, 0, "layout-6.kln", 3, 1, 6},
    {"9000 CMYK 360x360 SE", &kPro9000, 151, 4, 360, 360, 3, 0, "layout-4.kln", 1, 1, 4},
    {"7000 CMYKcm 720x360 SE", &kPro9000, 152, 6, 720, 360, 3, 0, "layout-6.kln", 4, 1, 6},
    {"7500 CMYK 1440x720 SE", &kPro9000, 154, 4, 1440, 720, 3, 0, "layout-4.kln", 2, 1, 4},
    {"9000 CMYKcm 360x720 SE", &kPro9000, 151, 6, 360, 720, 4, 0, "layout-6.kln", 3, 1, 6},
    // Stylus Pro 10000/10600: one bit or variable dots.
    {"10000 CMYKcm 720x720 SE2 VDS", &kPro10000, 155, 6, 720, 720, 4, 16, "layout-6.kln", 39, 2, 6},
    {"10600 CMYKcm 720x720 SE2 VDS", &kPro10000, 159, 6, 720, 720, 4, 17, "layout-6.kln", 35, 2, 6},
    {"10000 CMYKcm 1440x720 SE VDS", &kPro10000, 156, 6, 1440, 720, 3, 16, "layout-6.kln", 15, 2, 6},
    {"10000 CMYKcm 360x720 SE VDS", &kPro10000, 155, 6, 360, 720, 3, 16, "layout-6.kln", 14, 2, 6},
    {"10000 CMYK 720x360 SE", &kPro10000, 155, 4, 720, 360, 3, 2, "layout-4.kln", 2, 1, 4},
    {"10000 CMYK 360x360 SE2", &kPro10000, 155, 4, 360, 360, 4, 2, "layout-4.kln", 27, 1, 4},
    {"10000 CMYKcm 720x720 SE", &kPro10000, 155, 6, 720, 720, 19, 2, "layout-6.kln", 3, 1, 6},
    // Stylus Pro 7600/9600: variable dots, one bit at 2880 dpi.
    {"9600 CMYKcmk 720x720 SE2", &kPro7600, 157, 7, 720, 720, 4, 0, "layout-7.kln", 36, 2, 7},
    {"7600 CMYKcmk 1440x720 SE2", &kPro7600, 158, 7, 1440, 720, 4, 0, "layout-7.kln", 38, 2, 7},
    {"9600 CMYKcm 360x360 SE", &kPro7600, 157, 6, 360, 360, 3, 0, "layout-6.kln", 15, 2, 6},
    {"9600 CMYKcmk 720x360 SE", &kPro7600, 157, 7, 720, 360, 3, 0, "layout-7.kln", 17, 2, 7},
    {"9600 CMYKcmk 360x720 SE2", &kPro7600, 157, 7, 360, 720, 4, 0, "layout-7.kln", 37, 2, 7},
    {"9600 CMYKcm 1440x1440 SE2", &kPro7600, 157, 6, 1440, 1440, 4, 0, "layout-6.kln", 41, 2, 6},
    {"9600 CMYKcmk 2880x1440 SE, one bit", &kPro7600, 157, 7, 2880, 1440, 3, 0, "layout-7.kln", 5, 1, 7},
    {"9600 CMYK 2880x720 SE2, one bit", &kPro7600, 157, 4, 2880, 720, 4, 0, "layout-4.kln", 26, 1, 4},
    // CMYK jobs halftoned by the variable-dot CMYKcm routines, which write four planes there.
    {"10000 CMYK 720x720 SE VDS", &kPro10000, 155, 4, 720, 720, 3, 16, "layout-4.kln", 14, 2, 4},
    {"9600 CMYK 720x720 SE2", &kPro7600, 157, 4, 720, 720, 4, 0, "layout-4.kln", 39, 2, 4},
    // 1440 x 1440 dpi on the one-bit and the variable-dot printers.
    {"9000 CMYKcm 1440x1440 SE", &kPro9000, 151, 6, 1440, 1440, 3, 0, "layout-6.kln", 3, 1, 6},
    {"10000 CMYKcm 1440x1440 SE VDS", &kPro10000, 155, 6, 1440, 1440, 3, 16, "layout-6.kln", 14, 2, 6},
    // Alias IDs reach their base model's family (and its model-specific choices).
    {"1152 (7000) CMYKcm 720x720 SE", &kPro9000, 1152, 6, 720, 720, 3, 0, "layout-6.kln", 3, 1, 6},
    {"1604 (10600) CMYKcm 720x720 SE2 VDS", &kPro10000, 1604, 6, 720, 720, 4, 17, "layout-6.kln", 35, 2, 6},
    {"1156 (7600) CMYKcmk 720x720 SE2", &kPro7600, 1156, 7, 720, 720, 4, 0, "layout-7.kln", 36, 2, 7},
    {"1601 (9600) CMYKcm 720x720 SE2", &kPro7600, 1601, 6, 720, 720, 4, 0, "layout-6.kln", 39, 2, 6},
};

TEST(PrinterWeaveJob, TwoPagesDecodeToExactlyTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    for (const JobCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const JobSpec jobSpec = SpecOf(c, 45, 7, 2);
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        CheckJob(c, jobSpec, run);
    }
}

TEST(PrinterWeaveJob, OnePageNarrowAndFullWidthPages) {
    SKIP_WITHOUT_STUBS();
    // The narrowest pages (a few pixels: one plane line of 4 bytes, far below the header's
    // longest command) and the printers' full width (44 inches at 720 dpi on the 9000, 10000 and
    // 9600; 24 inches on the 7600) on one page each.
    struct Width {
        const JobCase* job;
        int width, height;
        double mediaWidthMM;
    };
    const Width widths[] = {
        {&kCases[0], 3, 4, 210},       {&kCases[5], 2, 3, 210},      {&kCases[12], 1, 3, 210},
        {&kCases[18], 5, 2, 210},      {&kCases[0], 31680, 2, 1118}, {&kCases[6], 31680, 2, 1118},
        {&kCases[12], 31680, 2, 1118}, {&kCases[13], 34560, 2, 610},
    };
    for (const Width& w : widths) {
        SCOPED_TRACE(std::string(w.job->name) + " width " + std::to_string(w.width));
        JobSpec jobSpec = SpecOf(*w.job, w.width, w.height, 1);
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", w.mediaWidthMM});
        jobSpec.doubles.push_back({"Output/Prn/Media/Margin/Left", 0});
        jobSpec.doubles.push_back({"Output/Prn/Media/Margin/Right", 0});
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        CheckJob(*w.job, jobSpec, run);
        EXPECT_EQ(run.printWidth, w.width);
    }
}

TEST(PrinterWeaveJob, LongNamesFromTheTicket) {
    SKIP_WITHOUT_STUBS();
    // The 7600/9600 sends job and user name in its header: names far longer than its job record
    // are cut to 126 and 62 characters, and the packet stays well formed on both pages.
    const JobCase& c = kCases[12];
    JobSpec jobSpec = SpecOf(c, 9, 3, 2);
    jobSpec.strings.push_back({"Input/Title", std::string(5000, 'T')});
    jobSpec.strings.push_back({"User/Name", std::string(70000, 'U')});
    JobRun run;
    legacytest::RunJob(jobSpec, run);
    CheckJob(c, jobSpec, run);
    const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks);
    EXPECT_EQ(result.jobNames, std::vector<std::string>(2, std::string(126, 'T')));
    EXPECT_EQ(result.userNames, std::vector<std::string>(2, std::string(62, 'U')));

    // The other two families send no names: a long title changes nothing in their stream.
    for (const JobCase* other : {&kCases[0], &kCases[5]}) {
        SCOPED_TRACE(other->name);
        JobSpec named = SpecOf(*other, 9, 3, 1);
        named.strings.push_back({"Input/Title", std::string(5000, 'T')});
        JobRun a, b;
        legacytest::RunJob(named, a);
        legacytest::RunJob(SpecOf(*other, 9, 3, 1), b);
        CheckJob(*other, named, a);
        EXPECT_EQ(a.recorder.Data(), b.recorder.Data());
        EXPECT_EQ(a.recorder.OfTag(SPLTAG_OPEN_PAGE)[0]->bytes, b.recorder.OfTag(SPLTAG_OPEN_PAGE)[0]->bytes);
    }
}

TEST(PrinterWeaveJob, TicketSettingsReachEveryPageHeader) {
    SKIP_WITHOUT_STUBS();
    // The ticket's paper source, cutting, vertical line, ink, feed, suction and borderless keys
    // reach the header of every page, read back from the stream. Each command listed is sent
    // once per page with exactly these parameters; a listed command with no parameters must not
    // be sent at all.
    struct Case {
        const char* name;
        const JobCase* job;
        std::vector<std::pair<std::string, int>> ints;          // ticket keys changed from the fixture
        std::vector<std::pair<std::string, std::string>> sent;  // command, parameters ("" absent)
    };
    const JobCase& pro9500 = kCases[0];
    const JobCase& pro10000 = kCases[5];
    const JobCase& pro9600 = kCases[12];
    const Case cases[] = {
        {"9500 sheet from the fixture",
         &pro9500,
         {},
         {{"remote IK", "00 01"},
          {"remote EX", "00 00 00 00 14 00"},
          {"remote AC", "00 01"},
          {"remote PP", "00 02 00"},
          // The A4 sheet of the ticket at 720 dpi: 8419 lines long, 5953 dots wide.
          {"ESC ( C", "E3 20 00 00"},
          {"ESC ( S", "41 17 00 00 E3 20 00 00"}}},
        {"9000 roll, vertical line, no cutting",
         &pro9500,
         {{"Output/Prn/Printer/Model", 151},
          {"Output/Prn/Specific/MediaSource", 9},
          {"Output/Prn/Specific/VerticalLine", 4},
          {"Output/Prn/Cutting/Mode", -1}},
         {{"remote IK", "00 00"},
          {"remote EX", "00 00 00 00 14 04"},
          {"remote AC", ""},
          {"remote PP", "00 03 00"}}},
        {"10000 roll from the fixture",
         &pro10000,
         {},
         {{"remote DR", "00 01 00 00"},
          {"remote IK", "00 01"},
          {"remote EX", "00 00 00 00 14 00"},
          {"remote AC", "00 01"},
          {"remote AC", "00 40"},
          {"remote PP", "00 03 00"},
          {"remote SN", "00 01 00"},
          {"remote SN", "00 0A 01"},
          {"remote SN", "00 04 65"}}},
        {"10600 sheet, double matte black, no cutting",
         &pro10000,
         {{"Output/Prn/Printer/Model", 159},
          {"Output/Prn/Specific/MediaSource", 13},
          {"Output/Prn/Specific/InkType", 66},
          {"Output/Prn/Cutting/Mode", -1}},
         {{"remote IK", "00 41"}, {"remote AC", ""}, {"remote PP", "00 02 00"}}},
        {"9600 sheet from the fixture",
         &pro9600,
         {},
         {{"remote SN", "00 05 02"},
          {"remote SN", "00 04 65"},
          {"remote SN", "00 09 00"},
          {"remote FP", "00 00 00"},
          {"remote IK", "00 31"},
          {"remote EX", "00 00 00 00 14 00"},
          {"remote AC", "00 01"},
          {"remote AC", "00 41"},
          {"remote PP", "00 02 00"},
          {"remote PH", "00 00"},
          {"ESC ( C", "E3 20 00 00"},
          {"ESC ( S", "41 17 00 00 E3 20 00 00"}}},
        {"7600 borderless roll, double matte black, strong suction",
         &pro9600,
         {{"Output/Prn/Printer/Model", 158},
          {"Output/Prn/Specific/MediaSource", 9},
          {"Output/Prn/Specific/NoMargin", 1},
          {"Output/Prn/Specific/InkType", 66},
          {"Output/Prn/Media/Spec/VacuumPower", 5},
          {"Output/Prn/Cutting/Mode", 0}},
         {{"remote SN", "00 05 05"},
          {"remote SN", "00 09 03"},
          {"remote FP", "00 D5 FF"},
          {"remote SN", "00 84 02"},
          {"remote IK", "00 41"},
          {"remote AC", "00 00"},
          {"remote PP", "00 03 00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobSpec jobSpec = SpecOf(*c.job, 45, 7, 2);
        for (const auto& kv : c.ints) {
            bool replaced = false;
            for (auto& set : jobSpec.ints)
                if (set.first == kv.first) set.second = kv.second, replaced = true;
            if (!replaced) jobSpec.ints.push_back(kv);
        }
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks);
        ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
        std::map<std::string, std::vector<std::string>> seen;
        for (const prndecode::Command& cmd : result.commands)
            seen[cmd.name].push_back(legacytest::ToHex(cmd.params));
        for (const auto& [command, params] : c.sent) {
            SCOPED_TRACE(command + " " + params);
            const std::vector<std::string>& got = seen[command];
            if (params.empty()) {
                EXPECT_TRUE(got.empty());
                continue;
            }
            EXPECT_EQ(std::count(got.begin(), got.end(), legacytest::ToHex(legacytest::Hex(params))),
                      jobSpec.pages);
        }
    }
}

TEST(PrinterWeaveJob, AFailedHalftoneSetUpOpensNothing) {
    SKIP_WITHOUT_STUBS();
    // The 7000-9500 answer -2 whatever the set-up said; the 10000 and 7600 families log the
    // set-up's own code and return it. Either way the job leaves no state and no cancel block.
    struct Case {
        const char* name;
        const JobCase* job;
        int setting;
        bool missingLinearization;
        int expected;
        const char* log;  // null: nothing particular
    } cases[] = {
        {"9500, no linearization", &kCases[0], 3, true, -2, nullptr},
        {"10000, no linearization", &kCases[5], 3, true, -1,
         "OpenJobPro10xxx::InitHalftonePro7696 returns error code -1!"},
        {"10000, a setting without a mode", &kCases[5], 7, false, -2,
         "OpenJobPro10xxx::InitHalftonePro7696 returns error code -2!"},
        {"9600, no linearization", &kCases[12], 4, true, -1,
         "OpenJobPro7696::InitHalftonePro7696 returns error code -1!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobCase job = *c.job;
        job.setting = c.setting;
        JobSpec jobSpec = SpecOf(job, 9, 3, 1);
        if (c.missingLinearization)
            jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", "/nonexistent/none.kln"}};
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        EXPECT_EQ(run.openJob, c.expected);
        EXPECT_TRUE(run.recorder.OfTag(SPLTAG_CANCEL).empty());
        if (c.log) {
            // Logged at level 0 (the dump has one "level text" line per message).
            EXPECT_NE(("\n" + run.error).find(std::string("\n0 ") + c.log + "\n"), std::string::npos)
                << run.error;
        }
    }
}

TEST(PrinterWeaveJob, ResolutionsOffTheCommandGridAreRefusedAtPageOpen) {
    SKIP_WITHOUT_STUBS();
    // The unit and raster-resolution commands of the 7000-9500 and 10000/10600 have pitches for
    // 360, 720 and 1440 dpi only. At 2880 dpi across, the raster command says 1/720 inch per
    // dot; at 2880 down, the unit says 1/360 inch per line; the dots land in the wrong place.
    // Such a page is refused at its open with nothing sent; every pair on the grid still
    // decodes to the halftoned planes.
    struct Row {
        const char* name;
        PrnHook openPage;
        const char* log;  // the refusal, with the resolution
        JobCase job;      // resolution, mode and bits filled in per pair
    };
    const Row rows[] = {
        {"9000",
         &OpenPagePro9xxx,
         "OpenPagePro9xxx: Invalid resolution ( %d x %d)",
         {"9000 CMYKcm SE", &kPro9000, 151, 6, 0, 0, 3, 0, "layout-6.kln", 0, 1, 6}},
        {"10000",
         &OpenPagePro10xxx,
         "OpenPagePro10xxx: Invalid resolution ( %d x %d)",
         {"10000 CMYKcm SE2 VDS", &kPro10000, 156, 6, 0, 0, 4, 16, "layout-6.kln", 39, 2, 6}},
    };
    const int resolutions[] = {360, 720, 1080, 1440, 2880};
    for (const Row& row : rows) {
        for (int x : resolutions) {
            for (int y : resolutions) {
                const bool placed = x != 1080 && x != 2880 && y != 1080 && y != 2880;
                SCOPED_TRACE(std::string(row.name) + " " + std::to_string(x) + " x " + std::to_string(y) +
                             (placed ? " placed" : " refused"));
                JobCase c = row.job;
                c.resX = x;
                c.resY = y;
                if (c.model == 151) c.expectMode = x >= 2 * y ? 4 : 3;  // 2:1 screens from twice as wide

                // The page-open hook alone: -7 and the level-0 line, no block, no buffer, no
                // print hook.
                lfptest::Rig rig;
                rig.prn->modelID = c.model;
                rig.prn->dotSize = c.dotSize;
                rig.prn->printerResX = x;
                rig.prn->printerResY = y;
                const std::vector<uint8_t> header = rig.OpenPage(row.openPage, placed ? 0 : -7);
                char refusal[96];
                std::snprintf(refusal, sizeof refusal, row.log, x, y);
                if (placed) {
                    EXPECT_FALSE(header.empty());
                    EXPECT_FALSE(rig.log.HasText(legacytest::ResolutionRefusal(refusal, x, y, c.model)));
                } else {
                    EXPECT_TRUE(rig.rec.blocks.empty());
                    EXPECT_TRUE(rig.log.Has(0, legacytest::ResolutionRefusal(refusal, x, y, c.model)))
                        << rig.log.Dump();
                    EXPECT_EQ(rig.prn->pfnPrint, nullptr);
                    EXPECT_EQ(rig.Block().pCommandBuffer, nullptr);
                }

                // A whole two-page job.
                const JobSpec jobSpec = SpecOf(c, 45, 7, 2);
                JobRun run;
                legacytest::RunJob(jobSpec, run);
                if (placed) {
                    CheckJob(c, jobSpec, run);
                    continue;
                }
                ASSERT_EQ(run.openJob, 0) << run.error;
                EXPECT_EQ(run.openPage, std::vector<int>(2, -2));  // the driver's answer to a refused page
                EXPECT_EQ(run.recorder.OfTag(SPLTAG_CANCEL).size(), 1u);
                EXPECT_TRUE(run.recorder.OfTag(SPLTAG_OPEN_PAGE).empty()) << "no page header";
                EXPECT_TRUE(run.recorder.OfTag(SPLTAG_DATA).empty()) << "no raster data";
                EXPECT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_JOB).size(), 1u);
                // No page reached the printer: the job ends failed.
                EXPECT_EQ(run.closeJob, CVodraPrn::kPageNotPrinted);
            }
        }
    }
}

}  // namespace
