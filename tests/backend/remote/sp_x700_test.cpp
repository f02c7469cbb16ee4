// The Stylus Pro x700 class: its media and ink tables, halftone modes, weave, unit, dot, page and
// start commands, and its job header byte for byte, all worked out by hand from the printer's
// command forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backend/remote/sp_x700.h"
#include "halftone/core/halftone.h"
#include "remote_test_support.h"

namespace {

using remotetest::HexOf;
using remotetest::Rig;
using remotetest::Want;

// A 7700 job at x by y dpi on an A4 sheet; the object of the x700 class.
struct X700Rig : Rig {
    CSPx700 x700;
    explicit X700Rig(int resX = 720, int resY = 1440, int model = 198)
        : Rig(model, resX, resY, 4), x700(prn.get()) {}
};

TEST(SPx700, MediaCodes) {
    struct Row {
        int id, code;
    } rows[] = {
        {1, 0},     {274, 15},  {306, 15},  {275, 12},  {279, 130}, {281, 11},  {284, 13},
        {288, 134}, {305, 150}, {307, 137}, {308, 138}, {312, 133}, {318, 29},  {330, 128},
        {332, 147}, {334, 146}, {351, 140}, {363, 140}, {360, 139}, {364, 141}, {377, 144},
    };
    X700Rig r;
    for (const Row& row : rows) {
        // A listed code unlike the one expected first, so that an unlisted ID cannot pass by
        // keeping it.
        r.prn->mediaTypeID = row.code == 12 ? 281 : 275;
        r.x700.SetMediaID();
        r.prn->mediaTypeID = row.id;
        char want[64];
        std::snprintf(want, sizeof want, "4D 49 04 00 00 01 %02X 63", row.code);
        EXPECT_EQ(HexOf(r.x700.SetMediaID()), Want(want)) << row.id;
        EXPECT_EQ(r.x700.mediaCode, row.code) << row.id;
    }
    // An unlisted media type sends the code the object holds.
    r.prn->mediaTypeID = 275;
    r.x700.SetMediaID();
    r.prn->mediaTypeID = 999;
    EXPECT_EQ(HexOf(r.x700.SetMediaID()), Want("4D 49 04 00 00 01 0C 63"));
    X700Rig fresh;
    fresh.prn->mediaTypeID = 999;
    EXPECT_EQ(HexOf(fresh.x700.SetMediaID()), Want("4D 49 04 00 00 01 00 63"));
}

TEST(SPx700, InkTypes) {
    struct Case {
        int ink;
        const char* bytes;
        int level;
        const char* line;
    } cases[] = {
        {0x21, "49 4B 02 00 00 31", 3000, "CSPx700::SetInkType: Photo Black"},
        {0x41, "49 4B 02 00 00 51", 3000, "CSPx700::SetInkType: Matte Black"},
        {58, "", 1000, "CSPx700::SetInkType: invalid ink type; don't send"},
        {0, "", 1000, "CSPx700::SetInkType: invalid ink type; don't send"},
    };
    for (const Case& c : cases) {
        X700Rig r;
        r.prn->inkType = c.ink;
        EXPECT_EQ(HexOf(r.x700.SetInkType()), Want(c.bytes)) << c.ink;
        EXPECT_TRUE(r.log.Has(c.level, c.line)) << c.ink << "\n" << r.log.Dump();
    }
}

TEST(SPx700, WeaveUnitsAndDotControlByResolution) {
    struct Case {
        int x, y, quality;
        const char* weave;  // a b
        const char* units;  // P V H
        int p, v, h, dot;
    } cases[] = {
        {360, 360, 0, "00 00", "04 04 04", 4, 4, 4, 17},  {360, 720, 1, "01 10", "02 02 04", 2, 2, 4, 17},
        {720, 720, 0, "01 00", "02 02 02", 2, 2, 2, 17},  {720, 1440, 0, "01 00", "01 01 02", 1, 1, 2, 18},
        {720, 1440, 1, "01 10", "01 01 02", 1, 1, 2, 18}, {1440, 1440, 0, "01 F0", "01 01 01", 1, 1, 1, 7},
        {1440, 1440, 1, "01 F0", "01 01 01", 1, 1, 1, 7}, {1440, 720, 1, "01 10", "01 02 01", 1, 2, 1, 7},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.x) + "x" + std::to_string(c.y) + " q" + std::to_string(c.quality);
        X700Rig r(c.x, c.y);
        r.prn->printQuality = c.quality;
        EXPECT_EQ(HexOf(r.x700.SetExpandedMicroWeaveMode()),
                  Want(std::string("1B 28 69 03 00 ") + c.weave + " 00"))
            << name;
        EXPECT_EQ(HexOf(r.x700.SetUnits()), Want(std::string("1B 28 55 05 00 ") + c.units + " A0 05"))
            << name;
        EXPECT_EQ(r.x700.pageUnit, c.p) << name;
        EXPECT_EQ(r.x700.verticalUnit, c.v) << name;
        EXPECT_EQ(r.x700.horizontalUnit, c.h) << name;
        char dot[40];
        std::snprintf(dot, sizeof dot, "1B 28 65 02 00 00 %02X", c.dot);
        EXPECT_EQ(HexOf(r.x700.DotControl()), Want(dot)) << name;
    }
}

TEST(SPx700, StartPositionAndBorderless) {
    X700Rig r;
    EXPECT_EQ(HexOf(r.x700.SetHorStartPos()), Want("46 50 03 00 00 00 00"));
    EXPECT_EQ(HexOf(r.x700.SetBorderless()), Want("55 53 03 00 00 00 01"));
    EXPECT_TRUE(r.log.Has(3000, "CSPx700::SetBorderless: standard mode"));
    r.prn->bBorderless = 1;
    EXPECT_EQ(HexOf(r.x700.SetHorStartPos()), Want("46 50 03 00 00 D5 FF"));
    EXPECT_TRUE(r.log.Has(3000, "CSPx700::SetHorStartPos: set borderless horizontal position"));
    EXPECT_EQ(HexOf(r.x700.SetBorderless()), Want("55 53 03 00 00 00 02"));
    EXPECT_TRUE(r.log.Has(3000, "CSPx700::SetBorderless: borderless mode"));
}

TEST(SPx700, PageSize) {
    struct Case {
        const char* name;
        int x, y, source, borderless, imageLeft;
        const char* bytes;  // width, length
    } cases[] = {
        // Sheet: 210 mm at 720 dpi = 5952.8 -> 5953, times H 2 = 11906, up to 11912 (88 2E); 297 mm
        // at 1440 dpi = 16838 (C6 41).
        {"sheet 720x1440", 720, 1440, 1, 0, 0, "88 2E 00 00 C6 41 00 00"},
        // Roll: 28 + 1001 + 28 = 1057, times 2 = 2114, up to 2120 (48 08); 57 + 100 + 57 = 214 is
        // shorter than 127 mm = 7200 (20 1C).
        {"roll 720x1440", 720, 1440, 9, 0, 0, "48 08 00 00 20 1C 00 00"},
        // 1440 x 1440: H 1, 1057 up to 1064 (28 04).
        {"roll 1440x1440", 1440, 1440, 9, 0, 0, "28 04 00 00 20 1C 00 00"},
        // 360 x 720: the page unit is V 2 (1/720 inch), two dots across: 1057 x 4 / 2 = 2114 up
        // to 2120 (48 08; times H 4 alone would declare twice the page); 127 mm at 720 = 3600.
        {"roll 360x720", 360, 720, 9, 0, 0, "48 08 00 00 10 0E 00 00"},
        // Borderless on the roll: the media width and the image height, at least 127 mm.
        {"roll borderless 720x1440", 720, 1440, 9, 1, 0, "88 2E 00 00 20 1C 00 00"},
        // An image centred at 400 ends at 1401: times 2 = 2802, up to 2808 (F8 0A).
        {"roll centred 720x1440", 720, 1440, 9, 0, 400, "F8 0A 00 00 20 1C 00 00"},
    };
    for (const Case& c : cases) {
        X700Rig r(c.x, c.y);
        CVodraPrn& p = *r.prn;
        p.mediaSource = c.source;
        p.bBorderless = c.borderless;
        p.imageLeft = c.imageLeft;
        p.marginLeft = p.marginRight = 28;
        p.marginTop = p.marginBottom = 57;
        p.printWidth = 1001;
        p.printHeight = 100;
        r.x700.SetUnits();  // the header sends the units first; the width counts in them
        EXPECT_EQ(HexOf(r.x700.SetPageSize()), Want(std::string("1B 28 53 08 00 ") + c.bytes)) << c.name;
    }
    X700Rig r(720, 1440);
    r.x700.SetUnits();
    r.x700.SetPageSize();
    EXPECT_TRUE(r.log.Has(3000, "CSPx700::SetPageSize 'ESC ( S': 11912x16838 pixel")) << r.log.Dump();
}

TEST(SPx700, PageFormatKeepsTheJobsBottomMargin) {
    struct Case {
        const char* name;
        int y, source, borderless;
        const char* bytes;  // top, bottom
    } cases[] = {
        // 1 mm at 1440 dpi = 57 (39); on a sheet the bottom is 297 mm = 16838 (C6 41).
        {"sheet", 1440, 1, 0, "39 00 00 00 C6 41 00 00"},
        // Roll: 57 + 100 = 157, raised to (127 - 12.7) mm = 6480 (50 19).
        {"roll", 1440, 9, 0, "39 00 00 00 50 19 00 00"},
        // At 2880 dpi down the bottom margin counts as 25.4 mm: (127 - 25.4) mm = 11520 (00 2D).
        {"roll 2880 down", 2880, 9, 0, "71 00 00 00 00 2D 00 00"},
        // Borderless: top 0; the image height on the roll, bottom margin + image on a sheet.
        {"borderless roll", 1440, 9, 1, "00 00 00 00 64 00 00 00"},
        {"borderless sheet", 1440, 1, 1, "00 00 00 00 9D 00 00 00"},
    };
    for (const Case& c : cases) {
        X700Rig r(720, c.y);
        CVodraPrn& p = *r.prn;
        p.mediaSource = c.source;
        p.bBorderless = c.borderless;
        p.marginTopMM = 1.0;
        p.marginBottomMM = 12.7;
        p.marginTop = p.marginBottom = 57;
        p.printHeight = 100;
        EXPECT_EQ(HexOf(r.x700.SetPageFormat()), Want(std::string("1B 28 63 08 00 ") + c.bytes)) << c.name;
        // The job's bottom margin is exactly as before, not cut to whole millimetres.
        EXPECT_EQ(p.marginBottomMM, 12.7) << c.name;
    }
    X700Rig r(720, 1440);
    r.prn->marginTopMM = 1.0;
    r.x700.SetPageFormat();
    EXPECT_TRUE(r.log.Has(3000, "CSPx700::SetPageFormat: top x bottom margin = 57 x 16838 (pixel)"))
        << r.log.Dump();
}

TEST(SPx700, HalftoneModeAndBitsPerDot) {
    struct Case {
        int method, x, y;
        int mode, bits, variant;
        const char* line;  // null: none
    } cases[] = {
        {3, 360, 720, 77, 2, 0, "CSPx700::InitHalftone: Halftone mode = Super Enhanced"},
        {3, 720, 1440, 77, 2, 0, "CSPx700::InitHalftone: Halftone mode = Super Enhanced"},
        {3, 1440, 1440, 83, 1, 0, "CSPx700::InitHalftone: Halftone mode = Super Enhanced"},
        {4, 720, 720, 78, 2, 0, "CSPx700::InitHalftone: Halftone mode = Super Enhanced 2"},
        {4, 1440, 1440, 27, 1, 0, "CSPx700::InitHalftone: Halftone mode = Super Enhanced 2"},
        {6, 1440, 1440, 51, 1, 1, nullptr},
        {6, 720, 1440, 51, 2, 3, nullptr},
        // No mode at 2880 dpi, though the line of the method is written; none for method 5.
        {3, 2880, 1440, -1, 2, 0, "CSPx700::InitHalftone: Halftone mode = Super Enhanced"},
        {4, 2880, 2880, -1, 2, 0, "CSPx700::InitHalftone: Halftone mode = Super Enhanced 2"},
        {5, 720, 720, -1, 2, 0, nullptr},
    };
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.method) + " " + std::to_string(c.x) + "x" + std::to_string(c.y);
        X700Rig r(c.x, c.y);
        r.prn->halftoneSetting = c.method;
        r.prn->planeCount = 8;
        EXPECT_EQ(r.x700.InitHalftone(), -1) << name;  // no linearization library here
        ASSERT_TRUE(r.prn->halftone) << name;
        const CHalftone& h = *r.prn->halftone;
        EXPECT_EQ(h.halftoneMode, c.mode) << name;
        EXPECT_EQ(h.bitsPerDot, c.bits) << name;
        EXPECT_EQ(r.x700.bitsPerDot, c.bits) << name;
        EXPECT_EQ(r.prn->planeCount, 4) << name;
        EXPECT_EQ(h.screeningVariant, c.variant) << name;
        if (c.line) {
            EXPECT_TRUE(r.log.Has(3000, c.line)) << name;
        }
        EXPECT_FALSE(r.log.HasText("CSPx880::OpenJob: success")) << name;
    }
    // Finer across than down: the page unit would be finer than the page's vertical dots.
    X700Rig r(1440, 720);
    r.prn->halftoneSetting = 3;
    EXPECT_EQ(r.x700.InitHalftone(), -1);
    EXPECT_TRUE(r.log.Has(0,
                          "CSPx700::InitHalftone: resolution 1440 x 720 dpi is not supported "
                          "(Output/Prn/Printer/ResolutionX 1440, Output/Prn/Printer/ResolutionY 720)"))
        << r.log.Dump();
}

TEST(SPx700, JobHeaderByteForByte) {
    // A 7700 job on roll 1 with auto cut, Premium Glossy Photo Paper(250) (137), Photo Black,
    // quality 1, feed factor 0.995, dry time 2 min, 720 x 1440 dpi.
    X700Rig r(720, 1440);
    CVodraPrn& p = *r.prn;
    p.mediaTypeID = 307;
    p.mediaSource = 9;
    p.cuttingMode = 1;
    p.cuttingMethod = 1;
    p.inkType = 0x21;
    p.printQuality = 1;
    p.paperFeedAdjustTicket = 0.995;
    p.dryTime = 2;
    p.platformName = "Mac PC";
    p.driverVersion = "@(#)VERSION: 1.0.5.15\n";
    p.osVersion = "OSX a.8";
    p.marginLeft = p.marginRight = 28;
    p.marginTop = p.marginBottom = 57;
    p.marginTopMM = p.marginBottomMM = 1.0;
    p.printWidth = 1001;
    p.printHeight = 100;
    EXPECT_EQ(r.x700.OpenJob(), -1);  // the halftoner cannot open without its linearization library
    EXPECT_TRUE(r.log.Has(3000, "CSPx700::OpenJob..."));
    // The x700 writes the x880's job-open lines.
    EXPECT_TRUE(r.log.Has(0, "CSPx880::OpenJob: returns error code -1!")) << r.log.Dump();

    ASSERT_EQ(r.rec.blocks.size(), 1u) << "a header and nothing else: no cancel or close-job block";
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    std::string want = remotetest::ToHex(std::vector<uint8_t>(16384, 0x11));
    want += Want(
        "00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A "
        "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" "
        "4A 53 07 00 00 00 00 \"job\" 00 "
        "4A 55 07 00 00 00 00 \"user\" "
        "4A 48 26 00 00 00 00 00 00 00 \"Mac\" 20 \"PC\" "
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "48 44 2A 00 00 01 \"Qor\" 20 \"ZK\" 20 \"Tervo\" 20 \"@(#)VERSION:\" 20 \"1.0.5.15\" 0A 20 20 20 20 "
        "20 "
        "48 44 0C 00 00 02 \"OSX\" 20 \"a.8\" 20 20 20 "
        "49 52 02 00 00 03 "                                               // IR 3
        "4D 49 04 00 00 01 89 63 "                                         // MI 137
        "53 4E 03 00 00 01 00 "                                            // platen gap
        "53 4E 03 00 00 08 00 "                                            // top margin
        "53 4E 03 00 00 B0 89 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 32 "  // feed 50
        "53 4E 03 00 00 05 00 "                                            // suction 0
        "53 4E 03 00 00 09 00 "                                            //
        "53 4E 03 00 00 84 00 "                                            // margin cut
        "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00 "                       // cutting method
        "53 4E 03 00 00 07 00 "                                            // duplex
        "46 50 03 00 00 00 00 "                                            // FP 0
        "44 52 04 00 00 01 78 00 44 52 04 00 00 40 00 00 "                 // DR 120 s
        "49 4B 02 00 00 31 "                                               // IK photo black
        "45 58 06 00 00 00 00 00 14 00 "                                   // vertical line off
        "41 43 02 00 00 01 "                                               // auto cut on
        "41 43 02 00 00 41 "                                               // blank skip
        "50 50 03 00 00 03 00 "                                            // PP roll
        "1B 00 00 00 "
        "1B 28 47 01 00 01 "
        "1B 28 55 05 00 01 01 02 A0 05 "  // ESC ( U: P = V 1, V 1, H 2, base 1440
        "1B 55 01 "
        "1B 28 43 04 00 20 1C 00 00 "              // page length: 127 mm on roll
        "1B 28 63 08 00 39 00 00 00 E7 1B 00 00 "  // page format 57 x 7143
        "1B 28 53 08 00 48 08 00 00 20 1C 00 00 "  // page size 2120 x 7200
        "1B 28 4B 02 00 00 02 "
        "1B 28 69 03 00 01 10 00 "      // ESC ( i quality 1
        "1B 28 65 02 00 00 12 "         // ESC ( e 18
        "1B 28 44 04 00 40 0B 02 04");  // ESC ( D
    EXPECT_EQ(HexOf(r.rec.blocks[0].bytes), want);
}

TEST(SPx700, BorderlessRollCutSendsTheMarginCutTwiceAndNoUS) {
    X700Rig r(720, 720);
    CVodraPrn& p = *r.prn;
    p.mediaSource = 9;
    p.cuttingMode = 1;
    p.bBorderless = 1;
    r.x700.OpenJob();
    ASSERT_EQ(r.rec.blocks.size(), 1u);
    const std::string header = HexOf(r.rec.blocks[0].bytes);
    EXPECT_NE(header.find(Want("53 4E 03 00 00 09 00 53 4E 03 00 00 84 02 53 4E 03 00 00 80 00 "
                               "53 4E 03 00 00 81 00 53 4E 03 00 00 84 02 53 4E 03 00 00 07 00")),
              std::string::npos);
    EXPECT_EQ(header.find(Want("55 53 03 00")), std::string::npos) << "OpenJob sends no US command";
    // On a sheet none of the roll commands.
    X700Rig s(720, 720);
    s.prn->mediaSource = 1;
    s.prn->cuttingMode = 1;
    s.x700.OpenJob();
    const std::string sheet = HexOf(s.rec.blocks[0].bytes);
    EXPECT_EQ(sheet.find(Want("53 4E 03 00 00 80")), std::string::npos);
    EXPECT_EQ(sheet.find(Want("41 43 02 00 00")), std::string::npos);
}

TEST(SPx700, CloseJobSendsNothing) {
    X700Rig r;
    EXPECT_EQ(r.x700.CloseJob(), 0);
    EXPECT_TRUE(r.rec.blocks.empty());
}

}  // namespace
