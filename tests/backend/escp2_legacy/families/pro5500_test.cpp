// Stylus Pro 5500: page end, remote packet, halftoner set-up, page header, and whole jobs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro5500.h"
#include "halftone/core/halftone.h"
#include "legacy_test_support.h"

namespace {

using legacytest::Hex;
using legacytest::JobRun;
using legacytest::JobSpec;
using legacytest::Log;
using legacytest::Recorder;
using legacytest::ToHex;

// Tests the Pro 5500 path from single packets up to complete print jobs. The lower tests call the
// page end, remote packet and halftoner routines on their own; the Header fixture then runs
// OpenPagePro5500 on an A4 page and compares the recorded header, which starts with that same
// packet. The job tests go through legacytest::RunJob with ticket keys, decode the recorded blocks
// again and compare the result with the halftoned lines dumped during the run. Page end bytes and
// packet entry are shared constants, so a change to either shows up at several levels.
constexpr const char* kRemoteEnd5500 = "0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00";
// These 27 bytes open the packet and take the printer out of IEEE 1284.4 packet mode, so that what
// follows is read as plain ESC/P2. Offsets into the packet, such as 91 for PP, count them in.
constexpr const char* kEntry = "00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A";

// The 24 bytes are 9 for form feed, reset and remote-mode entry, 7 for REMOTE1, 4 for LD and 4 to
// leave remote mode. Byte 24 must keep its 0xEE, which shows that nothing is written past the
// block.
TEST(Pro5500, RemoteEndIsThe24ByteBlock) {
    uint8_t buffer[40];
    std::memset(buffer, 0xEE, sizeof buffer);
    ASSERT_EQ(ESCP2_RemoteEndPro5500(buffer), kPro5500RemoteEndBytes);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(buffer, buffer + 24)), ToHex(Hex(kRemoteEnd5500)));
    EXPECT_EQ(buffer[24], 0xEE);
    EXPECT_EQ(ESCP2_RemoteEndPro5500(nullptr), -1);
}

TEST(Pro5500, RemotePacketByPaperSizeAndPath) {
    // Known paper sizes 2 to 10 send 01 after PC and their own code in MS; 0 and 11 send zeros in
    // both places. Paths 1, 2 and 13 have their own PP bytes, while 0 and 9 give 01 FF. The packet
    // routine itself thus passes an unknown path on as FF; replacing it by tray 1 is done by the
    // page open, before the packet is built.
    struct Case {
        int size, path;
        const char* pc;
        const char* pp;
        const char* ms;
        const char* log;
    } cases[] = {
        {5, 13, "01", "02 01", "03 01", "RemotePro5500: Paper size = A4 Landscape+ (5)"},
        {2, 1, "01", "01 01", "20 00", "RemotePro5500: Paper size = A3+ (2)"},
        {3, 2, "01", "01 02", "2D 00", "RemotePro5500: Paper size = Ledger (3)"},
        {4, 0, "01", "01 FF", "01 00", "RemotePro5500: Paper size = A3 (4)"},
        {6, 1, "01", "01 01", "0A 00", "RemotePro5500: Paper size = Legal (6)"},
        {7, 1, "01", "01 01", "08 00", "RemotePro5500: Paper size = Letter (7)"},
        {8, 1, "01", "01 01", "03 00", "RemotePro5500: Paper size = A4 (8)"},
        {9, 1, "01", "01 01", "02 00", "RemotePro5500: Paper size = B4 (9)"},
        {10, 1, "01", "01 01", "04 00", "RemotePro5500: Paper size = B5 (10)"},
        {0, 9, "00", "01 FF", "00 00", "RemotePro5500: Paper size = user defined or unknown (0)"},
        {11, 1, "00", "01 01", "00 00", "RemotePro5500: Paper size = user defined or unknown (11)"},
    };
    for (const Case& c : cases) {
        Log log;
        CVodraPrn prn(nullptr, 0, &log.logger);
        uint8_t buffer[160];
        std::memset(buffer, 0xEE, sizeof buffer);
        ASSERT_EQ(ESCP2_RemotePro5500(buffer, c.size, c.path, &prn), kPro5500RemoteBytes);
        // Only the PC, PP and MS parameters vary, and each has a fixed width, so the packet is 114
        // bytes long for any size and path.
        const std::string expected =
            std::string(kEntry) +
            " 1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\""
            " 50 4D 02 00 00 00"
            " 53 4E 03 00 00 00 09 53 4E 03 00 00 01 00 53 4E 03 00 00 02 02 53 4E 03 00 00 06 01"
            " 50 43 02 00 00 " +
            c.pc +
            " 4D 54 03 00 00 00 00"
            " 50 50 03 00 00 " +
            c.pp + " 4D 53 08 00 00 00 " + c.ms +
            " 00 00 00 00"
            " 1B 00 00 00";
        EXPECT_EQ(ToHex(std::vector<uint8_t>(buffer, buffer + 114)), ToHex(Hex(expected))) << c.size;
        EXPECT_EQ(buffer[114], 0xEE);
        EXPECT_TRUE(log.Has(3000, c.log)) << c.size;
    }
    EXPECT_EQ(ESCP2_RemotePro5500(nullptr, 5, 1, nullptr), -1);
}

TEST(Pro5500, HalftoneModeByDotSizeSettingAndRatio) {
    // With dot size 1 the settings 19 and 20 are folded back to 3 and 4; with 16 and 17 the
    // reverse happens and 3 and 4 become 19 and 20. Within each family the resolution picks the
    // mode: 720x720 gives 3 or 14, 1440x720 gives 4 or 15. The last row matches neither family:
    // setting 0 with fixed dots stays 0 and ends in mode 14 with 2 bits, even at 1440x720, and
    // without a mode line in the log.
    struct Case {
        int dotSize, setting, resX, resY, colorMode;
        int mode, bits, settingAfter, planes;
        const char* log;  // "" : no mode line
    } cases[] = {
        {1, 3, 720, 720, 6, 3, 1, 3, 6, "InitHalftonePro5500: Image type = Super Enhanced"},
        {1, 4, 1440, 720, 6, 4, 1, 4, 6, "InitHalftonePro5500: Image type = Super Enhanced"},
        {1, 19, 720, 720, 4, 3, 1, 3, 4, "InitHalftonePro5500: Image type = Super Enhanced"},
        {1, 20, 1440, 720, 4, 4, 1, 4, 4, "InitHalftonePro5500: Image type = Super Enhanced"},
        {1, 6, 720, 720, 6, 51, 1, 6, 6, "InitHalftonePro10000: Halftone mode = SCREENING"},
        // Variable dots: every setting but 4 becomes 19, so screening becomes variable-dot
        // diffusion.
        {16, 6, 720, 720, 6, 14, 2, 19, 6, "InitHalftonePro5500: Image type = Super Enhanced VDS"},
        {16, 6, 1440, 720, 6, 15, 2, 19, 6, "InitHalftonePro5500: Image type = Super Enhanced VDS"},
        {17, 4, 1440, 720, 6, 15, 2, 20, 6, "InitHalftonePro5500: Image type = Super Enhanced VDS"},
        {16, 3, 720, 720, 4, 14, 2, 19, 4, "InitHalftonePro5500: Image type = Super Enhanced VDS"},
        {1, 0, 1440, 720, 7, 14, 2, 0, 6, ""},
    };
    for (const Case& c : cases) {
        const std::string trace = "dot " + std::to_string(c.dotSize) + " setting " +
                                  std::to_string(c.setting) + " " + std::to_string(c.resX) + "x" +
                                  std::to_string(c.resY);
        Log log;
        auto prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
        LegacyAllocIntern(prn.get());
        prn->dotSize = c.dotSize;
        prn->halftoneSetting = c.setting;
        prn->printerResX = c.resX;
        prn->printerResY = c.resY;
        prn->colorMode = c.colorMode;
        prn->printWidth = 40;
        // The return value is left out on purpose of the comparison: no linearization is set here,
        // and the choices made before the halftoner opens are what the table describes.
        InitHalftonePro5500(prn.get());
        ASSERT_NE(prn->halftone, nullptr) << trace;
        EXPECT_EQ(prn->halftone->halftoneMode, c.mode) << trace;
        EXPECT_EQ(prn->halftone->bitsPerDot, c.bits) << trace;
        EXPECT_EQ(LegacyIntern(prn.get())->bitsPerDot, c.bits) << trace;
        EXPECT_EQ(prn->halftoneSetting, c.settingAfter) << trace;
        EXPECT_EQ(prn->planeCount, c.planes) << trace;
        // An empty text stands for the row without a mode line, where the variable-dot message
        // must be absent although the mode is 14.
        if (*c.log) {
            EXPECT_TRUE(log.Has(3000, c.log)) << trace;
        } else {
            EXPECT_FALSE(log.HasText("InitHalftonePro5500: Image type = Super Enhanced VDS")) << trace;
        }
        // Colour mode 7 is not known to this model: it is reported and treated as CMYKcm, which is
        // why its row expects 6 planes.
        if (c.colorMode == 7) {
            EXPECT_TRUE(log.Has(1000, "InitHalftonePro5500: Image type = unknown (7); set to CMYKcm"));
        }
        prn->halftone.reset();
        LegacyReleaseIntern(prn.get());
    }
    EXPECT_EQ(InitHalftonePro5500(nullptr), -1);
}

struct Header : legacytest::BlockDriver {
    // Describes an A4 sheet in tenths of a millimetre, from tray 1, with fixed dots. No paper size
    // code is set, so the packet in these headers carries the bytes for an unknown size: 00 after
    // PC and zeros in MS.
    Header() {
        prn->colorMode = 6;
        prn->printerResX = prn->printerResY = 720;
        prn->planeLineBytes = 8;
        prn->printWidth = 32;
        prn->mediaWidth = 2100;
        prn->mediaHeight = 2970;
        prn->mediaSource = 1;
        prn->dotSize = 1;
    }
    std::vector<uint8_t> Open() {
        // Older blocks are dropped so that exactly one open-page block can be demanded. Its bytes
        // are returned from the first one on, as no filler is stripped here.
        rec.blocks.clear();
        EXPECT_EQ(OpenPagePro5500(prn.get()), 0);
        auto pages = rec.OfTag(SPLTAG_OPEN_PAGE);
        if (pages.size() != 1) {
            ADD_FAILURE() << "no header";
            return {};
        }
        return pages[0]->bytes;
    }
    // The bytes after the 114-byte packet.
    std::vector<uint8_t> Commands() {
        const std::vector<uint8_t> all = Open();
        return all.size() > 114 ? std::vector<uint8_t>(all.begin() + 114, all.end()) : all;
    }
};

TEST(Pro5500Header, A4FromTheTrayAt720) {
    Header h;
    const std::vector<uint8_t> got = h.Open();
    // After the 114-byte packet come the ESC/P2 commands with sizes in 1/720 inch, low byte first:
    // the width 5953 is 41 17 and the length 8419 is E3 20. ESC ( e ends in the dot size 1, and
    // ESC ( D holds 14400 with the divisors 20 and 20, which is 720 dpi both ways.
    const std::string expected =
        std::string(kEntry) +
        " 1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\""
        " 50 4D 02 00 00 00"
        " 53 4E 03 00 00 00 09 53 4E 03 00 00 01 00 53 4E 03 00 00 02 02 53 4E 03 00 00 06 01"
        " 50 43 02 00 00 00"
        " 4D 54 03 00 00 00 00"
        " 50 50 03 00 00 01 01"
        " 4D 53 08 00 00 00 00 00 00 00 00 00"
        " 1B 00 00 00"
        " 1B 28 47 01 00 01"
        " 1B 28 55 05 00 02 02 02 A0 05"
        " 1B 55 00"
        " 1B 28 69 01 00 32"
        " 1B 28 65 02 00 00 01"
        " 1B 28 43 04 00 E3 20 00 00"
        " 1B 28 63 08 00 54 00 00 00 56 1F 00 00"
        " 1B 28 53 08 00 41 17 00 00 E3 20 00 00"
        " 1B 28 44 04 00 40 38 14 14";
    EXPECT_EQ(ToHex(got), ToHex(Hex(expected)));
    EXPECT_TRUE(h.log.Has(3000, "InitPro5500Header: Page Width  = 5953"));
    EXPECT_TRUE(h.log.Has(3000, "InitPro5500Header: Page Length = 8419"));
    EXPECT_TRUE(h.log.Has(3000, "InitPro5500Header: Paper Path  = Tray1"));
    LEGACY_INTERN* block = LegacyIntern(h.prn.get());
    EXPECT_EQ(block->colourCount, 6);
    // The run-length buffer grows with the plane line: 8 bytes per line times 128 gives 1024.
    EXPECT_EQ(block->rleBytes, 8u * 128);
    // The page open installs the print and close functions, so a caller that goes through these
    // pointers reaches this model's routines only after it.
    EXPECT_EQ(h.prn->pfnPrint, &ESCP2_Pro5500_PrintMW);
    EXPECT_EQ(h.prn->pfnClosePage, &ClosePagePro5500);
    h.rec.blocks.clear();
    EXPECT_EQ(ClosePagePro5500(h.prn.get()), 0);
    ASSERT_NO_FATAL_FAILURE(legacytest::ExpectOnlyPageEnd(h.rec, Hex(kRemoteEnd5500)));
    EXPECT_EQ(block->pCommandBuffer, nullptr);
}

TEST(Pro5500Header, WeaveWidthAndRasterResolutionByResolution) {
    // The weave byte depends on more than the resolution: at 1440x720 it is 33 for quality 2 or
    // dot size 16, but 32 for dot size 17. The raster bytes are a base, then the vertical and the
    // horizontal divisor: for 720x360, 40 38 is 14400, 14400 / 40 = 360 down and 14400 / 20 = 720
    // across. 360x360 uses the base 3600 (10 0E) with 10 and 10.
    struct Case {
        int resX, resY, quality, dot;
        const char* weave;
        bool halfWidth;
        const char* raster;
    } cases[] = {
        {720, 360, 0, 1, "34", true, "40 38 28 14"},   {720, 720, 0, 1, "32", false, "40 38 14 14"},
        {1440, 720, 2, 1, "33", true, "40 38 14 0A"},  {1440, 720, 0, 16, "33", true, "40 38 14 0A"},
        {1440, 720, 0, 17, "32", true, "40 38 14 0A"}, {360, 360, 0, 1, "31", false, "10 0E 0A 0A"},
        {360, 720, 0, 1, "31", true, "40 38 14 28"},
    };
    for (const Case& c : cases) {
        Header h;
        h.prn->printerResX = c.resX;
        h.prn->printerResY = c.resY;
        h.prn->printQuality = c.quality;
        h.prn->dotSize = c.dot;
        const std::vector<uint8_t> header = h.Open();
        std::vector<prndecode::Block> blocks = {{SPLTAG_OPEN_PAGE, header}};
        const prndecode::Result r = prndecode::DecodeBlocks(blocks);
        EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        std::string weave, raster, dimension;
        // A command that is missing leaves its string empty, and the comparison below then fails.
        for (const auto& cmd : r.commands) {
            if (cmd.name == "ESC ( i") weave = ToHex(cmd.params);
            if (cmd.name == "ESC ( D") raster = ToHex(cmd.params);
            if (cmd.name == "ESC ( S") dimension = ToHex(cmd.params);
        }
        const std::string trace = std::to_string(c.resX) + "x" + std::to_string(c.resY);
        EXPECT_EQ(weave, ToHex(Hex(c.weave))) << trace;
        EXPECT_EQ(raster, ToHex(Hex(c.raster))) << trace;
        // The width is first rounded up in printer dots and then halved where the table says so.
        // At 1440 dpi, 2100 x 1440 / 254 = 11905.5 becomes 11906 and then 5953, the width in 1/720
        // inch. At 720x360 it is 5953 halved to 2976, and at 360x360 the 2977 dots go out
        // unhalved.
        const uint32_t width = static_cast<uint32_t>(std::ceil(2100.0 * c.resX / 254.0));
        uint8_t w[4];
        uint32_t sent = c.halfWidth ? width >> 1 : width;
        // At 360 x 720 dpi half the 360-dpi width would declare a quarter of the A4 sheet in the
        // 1/720-inch page unit: the whole sheet goes out instead (2100 x 720 / 254, rounded up).
        if (c.resX == 360 && c.resY == 720) sent = 5953;
        // The first four bytes of ESC ( S are the width, which is 12 characters in the hex text.
        // The copy takes the bytes in host order, so it equals the low-byte-first field on a
        // little-endian machine.
        std::memcpy(w, &sent, 4);
        EXPECT_EQ(dimension.substr(0, 12), ToHex(std::vector<uint8_t>(w, w + 4))) << trace;
    }
}

// Source 9 is replaced by 1 in the printer's own settings, not just in the packet, so later pages
// see tray 1 too. Without that step the packet would carry 01 FF, as the packet test shows.
TEST(Pro5500Header, UnknownPaperPathBecomesTrayOne) {
    Header h;
    h.prn->mediaSource = 9;
    const std::vector<uint8_t> header = h.Open();
    EXPECT_EQ(h.prn->mediaSource, 1);
    EXPECT_TRUE(h.log.Has(1000, "InitPro5500Header: Paper Path  = invalid; set to Tray1"));
    // PP lies at bytes 91 to 97 of the packet, so the header must be longer than 98 bytes before
    // the slice is taken.
    ASSERT_GT(header.size(), 98u);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(header.begin() + 91, header.begin() + 98)),
              ToHex(Hex("50 50 03 00 00 01 01")));
}

// A page without printable width must fail before a header is sent, which the empty recorder
// shows.
TEST(Pro5500Header, NoPrintableWidthFailsThePage) {
    Header h;
    h.prn->printWidth = 0;
    EXPECT_EQ(OpenPagePro5500(h.prn.get()), -1);
    EXPECT_TRUE(h.rec.blocks.empty());
    EXPECT_EQ(OpenPagePro5500(nullptr), -1);
}

// ---- whole jobs ----

TEST(Pro5500Job, OneAndTwoPagesDecodeToExactlyTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    // The widths are chosen for their edges: 45 dots do not fill their last byte, 3 dots stay
    // within a single byte, and 24480 dots at 1440 dpi are the full 17 inches. In the CMYK row
    // colorMode is 4 but colours is 6, because the light inks are sent as well. The 360x720 row
    // starts from setting 0, which variable dots turn into 19, and so reaches mode 14.
    struct Case {
        const char* name;
        int colorMode, resX, resY, dotSize, setting, width, height, pages;
        const char* kln;
        int mode, bits, colours;
    } cases[] = {
        {"CMYKcm 720x720 SE", 6, 720, 720, 1, 3, 45, 7, 2, "layout-6.kln", 3, 1, 6},
        {"CMYK 1440x720 SE (light inks of the CMYKcm routine sent)", 4, 1440, 720, 1, 4, 45, 5, 2,
         "layout-4.kln", 4, 1, 6},
        {"CMYKcm 720x360 SE, one page", 6, 720, 360, 1, 3, 30, 4, 1, "layout-6.kln", 4, 1, 6},
        {"CMYKcm 360x360 variable dots", 6, 360, 360, 16, 3, 40, 6, 2, "layout-6.kln", 14, 2, 6},
        {"CMYKcm 1440x720 variable dots", 6, 1440, 720, 17, 4, 40, 6, 2, "layout-6.kln", 15, 2, 6},
        {"narrow page", 6, 720, 720, 1, 3, 3, 3, 2, "layout-6.kln", 3, 1, 6},
        {"CMYKcm 360x720 other setting with variable dots", 6, 360, 720, 16, 0, 40, 4, 1, "layout-6.kln", 14,
         2, 6},
        // 17 inches, the full width, on a 17-inch medium without side margins.
        {"full width at 1440x720", 6, 1440, 720, 1, 4, 24480, 2, 1, "layout-6.kln", 4, 1, 6},
        {"full width at 720x720 variable dots", 6, 720, 720, 16, 4, 12240, 2, 2, "layout-6.kln", 14, 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JobSpec jobSpec;
        jobSpec.ticket = "pro5500.ticket";
        jobSpec.width = c.width;
        jobSpec.height = c.height;
        jobSpec.pages = c.pages;
        jobSpec.ints = {{"Output/Prn/Printer/OutputColorMode", c.colorMode},
                        {"Output/Prn/Specific/DotSize", c.dotSize},
                        {"Output/Prn/ZRU/HalftoneMode", c.setting}};
        jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
        // The comparison stays in integers: width / resX inches times 254 is the width in tenths
        // of a millimetre, and 4000 of them are 400 mm. For 24480 dots at 1440 dpi it is 6217920 >
        // 5760000, so the medium becomes 431.8 mm, which is 17 inches. The side margins go to 0
        // because they would otherwise take away part of the requested width.
        if (c.width * 254 > 4000 * c.resX) {  // wider than 400 mm: the 17-inch medium
            jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", 431.8});
            jobSpec.doubles.push_back({"Output/Prn/Media/Margin/Left", 0});
            jobSpec.doubles.push_back({"Output/Prn/Media/Margin/Right", 0});
        }
        jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture(c.kln)}};
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        // The job must print the full requested width; a medium or margin that cut it would show
        // here, before the planes are compared.
        EXPECT_EQ(run.printWidth, c.width);
        EXPECT_EQ(run.halftoneMode, c.mode);
        EXPECT_EQ(run.bitsPerDot, c.bits);
        for (int r : run.openPage) EXPECT_EQ(r, 0);
        EXPECT_EQ(prndecode::CheckTagOrder(run.recorder.Tags()), "");
        // A finished job also carries one cancel block, and its bytes are those of the page end.
        // The count is asserted first because the next line indexes the list.
        ASSERT_EQ(run.recorder.OfTag(SPLTAG_CANCEL).size(), 1u);
        EXPECT_EQ(ToHex(run.recorder.OfTag(SPLTAG_CANCEL)[0]->bytes), ToHex(Hex(kRemoteEnd5500)));
        EXPECT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_PAGE).size(), static_cast<size_t>(c.pages));

        prndecode::Result result;
        ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, c.pages, c.resX, c.resY, &result));
        for (int p = 0; p < c.pages; ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
            EXPECT_EQ(run.dumps[static_cast<size_t>(p)].lines.size(), static_cast<size_t>(c.height));
            // Each line gives one raster per colour: 7 lines in 6 colours make 42 rasters on a
            // page. The CMYK job has 5 x 6 = 30, not 20.
            EXPECT_EQ(page.rasters.size(), static_cast<size_t>(c.height * c.colours));
            EXPECT_EQ(prndecode::CompareWithDump(page, run.dumps[static_cast<size_t>(p)]), "");
            EXPECT_EQ(page.collisions, 0u);
            // The page stores indices into the raster list of the whole job, so they have to be
            // looked up in result, not in page.
            for (size_t r : page.rasters) EXPECT_EQ(result.rasters[r].bitsPerDot, c.bits);
        }
    }
}

}  // namespace

namespace {

TEST(Pro5500Job, TheTicketsPaperPathMediaAndDotSizeReachEveryPageHeader) {
    SKIP_WITHOUT_STUBS();
    // The PP parameters are the two bytes of the packet table with the leading zero in front: 02
    // 01 for source 13 becomes "00 02 01 ". Dot size 16 in that row checks that a variable-dot
    // value gets through as well.
    struct Case {
        int source;
        const char* pp;  // parameters of "PP" on every page
        int dotSize;
    } cases[] = {
        {1, "00 01 01 ", 1}, {2, "00 01 02 ", 1}, {13, "00 02 01 ", 16},
        {0, "00 01 FF ", 1}, {9, "00 01 01 ", 1},  // an unknown path falls back to tray 1 on every page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("source " + std::to_string(c.source));
        JobSpec jobSpec;
        jobSpec.ticket = "pro5500.ticket";
        jobSpec.width = 12;
        jobSpec.height = 2;
        jobSpec.ints = {{"Output/Prn/Specific/MediaSource", c.source},
                        {"Output/Prn/Specific/DotSize", c.dotSize}};
        jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture("layout-6.kln")}};
        JobRun run;
        legacytest::RunJob(jobSpec, run);
        ASSERT_EQ(run.openJob, 0) << run.error;
        const auto headers = run.recorder.OfTag(SPLTAG_OPEN_PAGE);
        // No page count is set in this test, so the job runs with the default of JobSpec, which
        // must give two pages.
        ASSERT_EQ(headers.size(), 2u);
        for (const prndecode::Block* header : headers) {
            // Each header is decoded alone, so a setting that reached page one but was lost on
            // page two cannot be hidden by the first header.
            const prndecode::Result r = prndecode::DecodeBlocks({*header});
            ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
            std::vector<std::string> pp;
            std::string length, dimension, dot;
            for (const auto& cmd : r.commands) {
                if (cmd.name == "remote PP") pp.push_back(ToHex(cmd.params));
                if (cmd.name == "ESC ( C") length = ToHex(cmd.params);
                if (cmd.name == "ESC ( S") dimension = ToHex(cmd.params);
                if (cmd.name == "ESC ( e") dot = ToHex(cmd.params);
            }
            // Comparing the whole list also demands that PP is sent exactly once per header.
            EXPECT_EQ(pp, std::vector<std::string>{c.pp});
            // A4 at 720 x 720 dpi: 5953 x 8419 dots.
            EXPECT_EQ(length, ToHex(Hex("E3 20 00 00")));
            EXPECT_EQ(dimension, ToHex(Hex("41 17 00 00 E3 20 00 00")));
            EXPECT_EQ(dot, ToHex(std::vector<uint8_t>{0x00, static_cast<uint8_t>(c.dotSize)}));
        }
    }
}

}  // namespace
