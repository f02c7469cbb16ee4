// The Stylus Pro x880/x450 class: its media and ink tables, halftone modes, unit, dot, page and
// start commands, and its job header byte for byte, all worked out by hand from the printer's
// command forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/remote/sp_x880.h"
#include "halftone/core/halftone.h"
#include "remote_test_support.h"

namespace {

using remotetest::HexOf;
using remotetest::Rig;
using remotetest::Want;

// A 4880 job at x by y dpi on an A4 sheet; the object of the x880 class.
struct X880Rig : Rig {
    CSPx880 x880;
    explicit X880Rig(int resX = 1440, int resY = 720, int colorMode = 4, int model = 141)
        : Rig(model, resX, resY, colorMode), x880(prn.get()) {}
};

TEST(SPx880, MediaCodesBySheetAndRoll) {
    struct Row {
        int id, sheet, roll;
    } rows[] = {
        {1, 11, 27},   {262, 59, 59}, {274, 2, 2},   {275, 5, 5},   {276, 7, 61},  {279, 62, 62},
        {281, 4, 4},   {284, 6, 15},  {290, 9, 21},  {305, 28, 29}, {306, 12, 12}, {307, 72, 72},
        {308, 73, 73}, {314, 10, 10}, {318, 1, 1},   {330, 31, 31}, {331, 23, 24}, {332, 32, 33},
        {334, 36, 37}, {349, 78, 78}, {350, 55, 52}, {351, 56, 56}, {360, 71, 71}, {363, 74, 74},
        {364, 75, 75}, {373, 76, 77},
    };
    X880Rig r;
    for (const Row& row : rows) {
        for (int source : {1, 9}) {
            r.prn->mediaTypeID = row.id;
            r.prn->mediaSource = source;
            const int code = source == 9 ? row.roll : row.sheet;
            char want[64];
            std::snprintf(want, sizeof want, "53 4E 03 00 00 B0 %02X", code);
            EXPECT_EQ(HexOf(r.x880.SetMediaID()), Want(want)) << row.id << " source " << source;
            EXPECT_EQ(r.x880.mediaCode, code);
        }
    }
    // 276 feeds its code to the feed adjustment of the same job: B0 07 on a sheet, B0 3D on roll 1.
    r.prn->mediaTypeID = 276;
    r.prn->paperFeedAdjustTicket = 1.005;
    r.prn->mediaSource = 9;
    const ByteString media = r.x880.SetMediaID();
    EXPECT_EQ(HexOf(media), Want("53 4E 03 00 00 B0 3D"));
    EXPECT_EQ(HexOf(r.x880.SetPaperFeedAdjust()),
              Want("53 4E 03 00 00 B0 3D 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 96"));
    r.prn->mediaSource = 1;
    EXPECT_EQ(HexOf(r.x880.SetMediaID()), Want("53 4E 03 00 00 B0 07"));
}

TEST(SPx880, UnlistedMediaSendsCodeZeroInBothCommands) {
    X880Rig r;
    r.prn->paperFeedAdjustTicket = 0.995;
    r.prn->mediaTypeID = 284;  // 6 on a sheet
    r.x880.SetMediaID();
    ASSERT_EQ(r.x880.mediaCode, 6);
    // An unlisted ID after a listed one: 0, not the code held before.
    r.prn->mediaTypeID = 999;
    EXPECT_EQ(HexOf(r.x880.SetMediaID()), Want("53 4E 03 00 00 B0 00"));
    EXPECT_EQ(r.x880.mediaCode, 0);
    EXPECT_TRUE(r.log.Has(1000, "CSPx880::SetSNMediaID: media type 999 is not listed; media code 0"));
    EXPECT_EQ(HexOf(r.x880.SetPaperFeedAdjust()),
              Want("53 4E 03 00 00 B0 00 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 32"));
}

TEST(SPx880, InkTypes) {
    struct Case {
        int ink;
        const char* bytes;  // "" for nothing sent
        int level;
        const char* line;
    } cases[] = {
        {58, "49 4B 02 00 00 31", 3000, "CSPx880::SetInkType: CMYcmK3 Photo Black"},
        {59, "49 4B 02 00 00 51", 3000, "CSPx880::SetInkType: CMYcmK3 Matte Black"},
        {66, "49 4B 02 00 00 41", 3000, "CSPx880::SetInkType: CMYK Matte Black"},
        {49, "", 1000, "CSPx880::SetInkType: invalid ink type; don't send"},
        {67, "", 1000, "CSPx880::SetInkType: invalid ink type; don't send"},
        {0, "", 1000, "CSPx880::SetInkType: invalid ink type; don't send"},
    };
    for (const Case& c : cases) {
        X880Rig r;
        r.prn->inkType = c.ink;
        EXPECT_EQ(HexOf(r.x880.SetInkType()), Want(c.bytes)) << c.ink;
        EXPECT_TRUE(r.log.Has(c.level, c.line)) << c.ink << "\n" << r.log.Dump();
    }
}

TEST(SPx880, UnitsAndDotControlByResolution) {
    struct Case {
        int x, y;
        const char* units;
        int dot;
    } cases[] = {
        {2880, 1440, "02 02 01 40 0B", 5},  {2880, 2880, "01 01 01 40 0B", 5},
        {2880, 720, "04 04 01 40 0B", 5},   {1440, 720, "02 02 01 A0 05", 18},
        {1440, 1440, "01 01 01 A0 05", 18}, {720, 720, "02 02 02 A0 05", 16},
        {720, 360, "04 04 02 A0 05", 17},   {720, 1440, "01 01 02 A0 05", 17},
        {360, 720, "02 02 04 A0 05", 17},   {360, 360, "04 04 04 A0 05", 17},
        {540, 540, "02 02 02 A0 05", 0},
    };
    for (const Case& c : cases) {
        X880Rig r(c.x, c.y);
        EXPECT_EQ(HexOf(r.x880.SetUnits()), Want(std::string("1B 28 55 05 00 ") + c.units))
            << c.x << "x" << c.y;
        char dot[40];
        std::snprintf(dot, sizeof dot, "1B 28 65 02 00 00 %02X", c.dot);
        EXPECT_EQ(HexOf(r.x880.DotControl()), Want(dot)) << c.x << "x" << c.y;
    }
}

TEST(SPx880, StartPositionAndBorderless) {
    X880Rig r;
    EXPECT_EQ(HexOf(r.x880.SetHorStartPos()), Want("46 50 03 00 00 00 00"));
    EXPECT_EQ(HexOf(r.x880.SetBorderless()), Want("55 53 03 00 00 00 01"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::SetBorderless: standard mode"));
    r.prn->bBorderless = 1;
    EXPECT_EQ(HexOf(r.x880.SetHorStartPos()), Want("46 50 03 00 00 D5 FF"));  // -43
    EXPECT_TRUE(r.log.Has(3000, "CSPx880::SetHorStartPos: set borderless horizontal position"));
    EXPECT_EQ(HexOf(r.x880.SetBorderless()), Want("55 53 03 00 00 00 02"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::SetBorderless: borderless mode"));
}

TEST(SPx880, PageSize) {
    struct Case {
        const char* name;
        int x, y, source, borderless, imageLeft;
        const char* bytes;  // width, length
    } cases[] = {
        // Sheet: 210 mm at 1440 dpi = 11905.5 -> 11906, halved 5953 (41 17); 297 mm at 720 = 8419 (E3 20).
        {"sheet 1440x720", 1440, 720, 1, 0, 0, "41 17 00 00 E3 20 00 00"},
        // Roll: 28 + 1001 + 28 = 1057; length 28 + 100 + 28 = 156, at least 127 mm (3600, 10 0E).
        {"roll 720x720", 720, 720, 9, 0, 0, "21 04 00 00 10 0E 00 00"},
        // 1057 / 2 = 528 (10 02); 127 mm at 1440 = 7200 (20 1C).
        {"roll 2880x1440", 2880, 1440, 9, 0, 0, "10 02 00 00 20 1C 00 00"},
        // Coarser across than down: the integer ratio is 0; in the 1/720 page unit the 1057 dots of
        // 1/360 inch are 2114 (42 08).
        {"roll 360x720", 360, 720, 9, 0, 0, "42 08 00 00 10 0E 00 00"},
        {"roll 720x1440", 720, 1440, 9, 0, 0, "42 08 00 00 20 1C 00 00"},
        // Borderless on the roll: the media width (5953 at 720 dpi = 41 17) and the image height,
        // at least 127 mm.
        {"roll borderless 720x720", 720, 720, 9, 1, 0, "41 17 00 00 10 0E 00 00"},
        // An image centred at 400: it ends at 1401 (79 05), beyond the margins' 1057.
        {"roll centred 720x720", 720, 720, 9, 0, 400, "79 05 00 00 10 0E 00 00"},
        // ... at 1440 x 720 its end 1401 takes 701 (BD 02) units of 1/720 inch, not 700.
        {"roll centred 1440x720", 1440, 720, 9, 0, 400, "BD 02 00 00 10 0E 00 00"},
    };
    for (const Case& c : cases) {
        X880Rig r(c.x, c.y);
        CVodraPrn& p = *r.prn;
        p.mediaSource = c.source;
        p.bBorderless = c.borderless;
        p.imageLeft = c.imageLeft;
        p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 28;
        p.printWidth = 1001;
        p.printHeight = 100;
        EXPECT_EQ(HexOf(r.x880.SetPageSize()), Want(std::string("1B 28 53 08 00 ") + c.bytes)) << c.name;
    }
    X880Rig r(1440, 720);
    r.x880.SetPageSize();
    EXPECT_TRUE(r.log.Has(3000, "CSPx880::SetPageSize 'ESC ( S': 5953x8419 pixel")) << r.log.Dump();
}

TEST(SPx880, PageFormat) {
    struct Case {
        const char* name;
        int y, source, borderless;
        double bottomMM;
        const char* bytes;  // top, bottom
    } cases[] = {
        // 1 mm at 720 dpi = 28; on a sheet the bottom is the sheet's 297 mm = 8419 (E3 20).
        {"sheet", 720, 1, 0, 1.0, "1C 00 00 00 E3 20 00 00"},
        // Roll: 28 + 100 = 128, raised to (127 - 1) mm = 3571.7 -> 3572 (F4 0D).
        {"roll", 720, 9, 0, 1.0, "1C 00 00 00 F4 0D 00 00"},
        // A bottom margin beyond 127 mm makes the least value negative (-85): it must not replace
        // the image's end (128, 80) as an unsigned comparison would.
        {"roll, bottom margin 130 mm", 720, 9, 0, 130.0, "1C 00 00 00 80 00 00 00"},
        // At 2880 dpi down the bottom margin counts as 25.4 mm: (127 - 25.4) mm = 11520 (00 2D);
        // the top 1 mm = 113 (71).
        {"roll 2880 down", 2880, 9, 0, 130.0, "71 00 00 00 00 2D 00 00"},
        // Borderless: top 0; bottom the image height on the roll, bottom margin + image on a sheet.
        {"borderless roll", 720, 9, 1, 1.0, "00 00 00 00 64 00 00 00"},
        {"borderless sheet", 720, 1, 1, 1.0, "00 00 00 00 80 00 00 00"},
    };
    for (const Case& c : cases) {
        X880Rig r(c.y == 2880 ? 2880 : 720, c.y);
        CVodraPrn& p = *r.prn;
        p.mediaSource = c.source;
        p.bBorderless = c.borderless;
        p.marginTopMM = 1.0;
        p.marginBottomMM = c.bottomMM;
        p.marginTop = p.marginBottom = 28;
        p.printHeight = 100;
        EXPECT_EQ(HexOf(r.x880.SetPageFormat()), Want(std::string("1B 28 63 08 00 ") + c.bytes)) << c.name;
        EXPECT_EQ(p.marginBottomMM, c.bottomMM) << c.name;
    }
    X880Rig r(720, 720);
    r.prn->marginTopMM = 1.0;
    r.x880.SetPageFormat();
    EXPECT_TRUE(r.log.Has(3000, "CSPx880::SetPageFormat: top x bottom margin = 28 x 8419 (pixel)"))
        << r.log.Dump();
}

TEST(SPx880, HalftoneModeBitsAndPlanes) {
    struct Case {
        int method, imageType, x, y;
        int mode, bits, planes, variant, eightInk;
    } cases[] = {
        {3, 4, 360, 720, 77, 2, 4, 0, 0},    {3, 4, 720, 720, 77, 2, 4, 0, 0},
        {4, 4, 1440, 720, 77, 2, 4, 0, 0},   {3, 4, 2880, 1440, 83, 1, 4, 0, 0},
        {3, 18, 360, 360, 76, 2, 8, 0, 1},   {3, 18, 1440, 1440, 76, 2, 8, 0, 1},
        {4, 18, 720, 720, 78, 2, 8, 0, 1},   {3, 18, 2880, 1440, 81, 1, 8, 0, 1},
        {4, 18, 2880, 2880, 82, 1, 8, 0, 1}, {6, 4, 2880, 1440, 51, 1, 4, 1, 0},
        {6, 18, 720, 1440, 51, 2, 8, 2, 0},  {6, 4, 1440, 720, 51, 2, 4, 3, 0},
        {3, 4, 540, 540, -1, 2, 4, 0, 0},    {4, 18, 540, 540, -1, 2, 8, 0, 1},
    };
    for (const Case& c : cases) {
        X880Rig r(c.x, c.y, c.imageType);
        r.prn->halftoneSetting = c.method;
        const std::string name = std::to_string(c.method) + "/" + std::to_string(c.imageType) + " " +
                                 std::to_string(c.x) + "x" + std::to_string(c.y);
        EXPECT_EQ(r.x880.InitHalftone(), -1) << name;  // no linearization library here
        ASSERT_TRUE(r.prn->halftone) << name;
        const CHalftone& h = *r.prn->halftone;
        EXPECT_EQ(h.halftoneMode, c.mode) << name;
        EXPECT_EQ(h.bitsPerDot, c.bits) << name;
        EXPECT_EQ(r.x880.bitsPerDot, c.bits) << name;
        EXPECT_EQ(r.prn->planeCount, c.planes) << name;
        EXPECT_EQ(h.screeningVariant, c.variant) << name;
        EXPECT_EQ(h.linearizationFlag, c.eightInk) << name;
        if (c.method == 6) {
            EXPECT_FALSE(r.log.HasText("CSPx880::InitHalftone: Halftone mode = Super Enhanced")) << name;
        } else {
            EXPECT_TRUE(r.log.Has(3000, c.imageType == 4 ? "CSPx880::InitHalftone: Image type    = CMYK"
                                                         : "CSPx880::InitHalftone: Image type    = CMYKcmkk"))
                << name;
            EXPECT_TRUE(r.log.Has(3000, "CSPx880::InitHalftone: Halftone mode = Super Enhanced")) << name;
        }
    }
    // 2880 dpi down needs the 1/2880 base of 2880 dpi across: refused with its reason.
    X880Rig r(720, 2880);
    r.prn->halftoneSetting = 3;
    EXPECT_EQ(r.x880.InitHalftone(), -1);
    EXPECT_TRUE(r.log.Has(0,
                          "CSPx880::InitHalftone: resolution 720 x 2880 dpi is not supported "
                          "(Output/Prn/Printer/ResolutionX 720, Output/Prn/Printer/ResolutionY 2880)"))
        << r.log.Dump();
}

TEST(SPx880, JobHeaderByteForByte) {
    // A 4880 job on roll 1, auto cut with cutting method 2, borderless, Watercolor Paper - Radiant
    // White (61 on the roll), CMYcmK3 Photo Black, feed factor 1.005, suction 3, 1440 x 720 dpi.
    X880Rig r(1440, 720);
    CVodraPrn& p = *r.prn;
    p.mediaTypeID = 276;
    p.mediaSource = 9;
    p.cuttingMode = 1;
    p.cuttingMethod = 2;
    p.bBorderless = 1;
    p.inkType = 58;
    p.paperFeedAdjustTicket = 1.005;
    p.vacuumPower = 3;
    p.dryTime = 2;  // the x880 always sends 0 s
    p.platformName = "Mac PC";
    p.driverVersion = "@(#)VERSION: 1.0.5.15\n";
    p.osVersion = "OSX a.8";
    p.marginLeft = p.marginRight = 57;
    p.marginTop = p.marginBottom = 28;
    p.printWidth = 1001;
    p.printHeight = 100;
    EXPECT_EQ(r.x880.OpenJob(), -1);  // the halftoner cannot open without its linearization library
    EXPECT_TRUE(r.log.Has(0, "CSPx880::OpenJob: returns error code -1!")) << r.log.Dump();
    EXPECT_TRUE(r.log.Has(3000, "CSPx880::OpenJob..."));

    ASSERT_EQ(r.rec.blocks.size(), 1u) << "a header and nothing else: no cancel or close-job block";
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    std::string want = remotetest::ToHex(std::vector<uint8_t>(16384, 0x11));
    want += Want(
        "00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A "  // packet exit
        "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" "
        "4A 53 07 00 00 00 00 \"job\" 00 "                                                // JS
        "4A 55 07 00 00 00 00 \"user\" "                                                  // JU
        "4A 48 26 00 00 00 00 00 00 00 \"Mac\" 20 \"PC\" "                                // JH
        "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "  // 26 pad
        "48 44 2A 00 00 01 \"Qor\" 20 \"ZK\" 20 \"Tervo\" 20 \"@(#)VERSION:\" 20 \"1.0.5.15\" 0A 20 20 20 20 "
        "20 "                                                              // HD 01
        "48 44 0C 00 00 02 \"OSX\" 20 \"a.8\" 20 20 20 "                   // HD 02
        "49 52 02 00 00 03 "                                               // IR 3
        "53 4E 03 00 00 B0 3D "                                            // media 61
        "53 4E 03 00 00 01 00 "                                            // platen gap
        "53 4E 03 00 00 08 00 "                                            // top margin
        "53 4E 03 00 00 B0 3D 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 96 "  // feed 150
        "53 4E 03 00 00 05 03 "                                            // suction 3
        "53 4E 03 00 00 09 00 "                                            //
        "53 4E 03 00 00 84 02 "                                            // margin cut
        "53 4E 03 00 00 80 06 53 4E 03 00 00 81 49 "                       // cutting method 2
        "53 4E 03 00 00 84 02 "                                            // margin cut again
        "53 4E 03 00 00 07 00 "                                            // duplex
        "46 50 03 00 00 D5 FF "                                            // FP -43
        "44 52 04 00 00 01 00 00 44 52 04 00 00 40 00 00 "                 // DR 0 s
        "49 4B 02 00 00 31 "                                               // IK photo black
        "45 58 06 00 00 00 00 00 14 00 "                                   // vertical line off
        "41 43 02 00 00 01 "                                               // auto cut on
        "41 43 02 00 00 41 "                                               // blank skip
        "50 50 03 00 00 03 00 "                                            // PP roll
        "1B 00 00 00 "
        "1B 28 47 01 00 01 "                       // ESC ( G
        "1B 28 55 05 00 02 02 01 A0 05 "           // ESC ( U base 1440
        "1B 55 01 "                                // ESC U
        "1B 28 43 04 00 10 0E 00 00 "              // page length: 127 mm on roll
        "1B 28 63 08 00 00 00 00 00 64 00 00 00 "  // page format 0 x 100
        "1B 28 53 08 00 41 17 00 00 10 0E 00 00 "  // page size 5953 x 3600
        "1B 28 4B 02 00 00 02 "                    // ESC ( K
        "1B 28 69 03 00 01 80 00 "                 // ESC ( i borderless
        "1B 28 65 02 00 00 12 "                    // ESC ( e 18
        "1B 28 44 04 00 40 0B 04 02");             // ESC ( D
    EXPECT_EQ(HexOf(r.rec.blocks[0].bytes), want);
}

TEST(SPx880, SheetHeaderLeavesTheRollCommandsOut) {
    X880Rig r(720, 720);
    CVodraPrn& p = *r.prn;
    p.mediaSource = 1;
    p.cuttingMode = 1;
    p.inkType = 49;  // not an x880 ink: no IK command
    r.x880.OpenJob();
    ASSERT_EQ(r.rec.blocks.size(), 1u);
    const std::string header = HexOf(r.rec.blocks[0].bytes);
    for (const char* absent : {"53 4E 03 00 00 80", "53 4E 03 00 00 81", "41 43 02 00 00", "49 4B 02 00 00"})
        EXPECT_EQ(header.find(Want(absent)), std::string::npos) << absent;
    EXPECT_NE(header.find(Want("45 58 06 00 00 00 00 00 14 00")), std::string::npos);
    EXPECT_NE(header.find(Want("50 50 03 00 00 01 00")), std::string::npos);
    // Vertical-line mode on roll 1 with cutting mode 4; AC then is the base's invalid mode.
    X880Rig v(720, 720);
    v.prn->mediaSource = 9;
    v.prn->cuttingMode = 4;
    v.x880.OpenJob();
    const std::string roll = HexOf(v.rec.blocks[0].bytes);
    EXPECT_NE(roll.find(Want("45 58 06 00 00 00 00 00 14 01")), std::string::npos);
    EXPECT_EQ(roll.find(Want("41 43 02 00 00")), std::string::npos);
}

TEST(SPx880, CloseJobSendsNothing) {
    X880Rig r;
    EXPECT_EQ(r.x880.CloseJob(), 0);
    EXPECT_TRUE(r.rec.blocks.empty());
}

}  // namespace
