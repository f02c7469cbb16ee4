// The x900 and 4900 classes command by command: media codes, units, dot and weave settings, page
// commands, the cancel and close-job blocks, the header of a job and the halftone choice.
#include "backend/remote/sp_x900.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/remote/epson_job_tag.h"
#include "remote_test_support.h"

namespace {

using remotetest::HexOf;
using remotetest::Rig;
using remotetest::Want;

// Four little-endian bytes in hex.
std::string Le(int64_t v) {
    // The value is made unsigned before shifting, so a negative one comes out in two's complement.
    // 8419 is 0x20E3 and gives E3 20 00 00.
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return HexOf(s);
}

// The object of a model (3207: the 4900) on the rig's job driver.
std::unique_ptr<CSPx900> ClassOf(Rig& r) {
    // The class works on the rig's printer object through a raw pointer, so the rig must outlive
    // what is returned. Models other than 3207 get the common class.
    if (r.prn->modelID == 3207) return std::make_unique<CSP4900>(r.prn.get());
    return std::make_unique<CSPx900>(r.prn.get());
}

// Looks up each media type on both classes. The object is new for each lookup and its code starts
// at 0, so an unlisted type shows up as 0.
TEST(SPx900, MediaCodesOfBothTables) {
    struct Case {
        int mediaType;
        int x900, sp4900;  // -1: not listed, the previous code (here 0) stays
    };
    const Case cases[] = {
        {1, 0, 0},       {281, 11, 11},   {274, 15, 15},   {365, -1, 15},   {366, -1, 15},   {369, 16, 16},
        {318, 29, -1},   {371, 39, 39},   {330, 128, 135}, {279, 130, -1},  {370, 131, 131}, {262, 132, -1},
        {367, 133, -1},  {288, 134, -1},  {311, 135, -1},  {310, 135, 135}, {307, 137, 137}, {308, 138, 138},
        {360, 139, -1},  {351, 140, 144}, {363, 140, 140}, {364, 141, 141}, {373, 142, 142}, {349, 143, 143},
        {4096, 144, -1}, {4097, 144, -1}, {377, 144, 144}, {334, 146, 146}, {332, 147, 147}, {374, 148, 148},
        {305, 150, -1},  {275, 12, 12},   {284, 13, 13},   {314, 25, 25},   {0, -1, -1},     {999, -1, -1},
    };
    for (const Case& c : cases) {
        for (int model : {146, 3207}) {
            Rig r(model);
            r.prn->mediaTypeID = c.mediaType;
            r.prn->mediaSizeID = 146;  // host size 146 is printer size 5
            auto object = ClassOf(r);
            const int want = model == 3207 ? c.sp4900 : c.x900;
            const int code = want < 0 ? 0 : want;
            // The command carries two fixed bytes, the media code and the size code. A code above
            // 127 wraps in the cast to char but keeps its bit pattern: 128 is sent as 80.
            EXPECT_EQ(HexOf(object->SetMediaID()),
                      Want("\"MI\" 04 00 00 01") + HexOf(ByteString{static_cast<char>(code), 5}))
                << model << " " << c.mediaType;
            EXPECT_EQ(object->mediaCode, code);
        }
    }
    // An unlisted type keeps the code of the type before it; an unlisted size is 99.
    Rig r(146);
    CSPx900 object(r.prn.get());
    r.prn->mediaTypeID = 330;
    // This call sets the code to 128, which the unlisted type below must then leave in place: 80
    // is that 128, and 63 is the size code 99.
    object.SetMediaID();
    r.prn->mediaTypeID = 999;
    r.prn->mediaSizeID = 12345;
    EXPECT_EQ(HexOf(object.SetMediaID()), Want("\"MI\" 04 00 00 01 80 63"));
}

// Every media type ID of the two classes' media tables by itself, on an object that last sent a
// listed code unlike the one expected: the 7900 and 9900 (146) and the 4900 (3207).
TEST(SPx900, MediaCodeOfEveryListedType) {
    // Complements the test above, where a new object's 0 cannot be told from a listed code of 0
    // such as that of type 1. Here another code is sent first, so the expected one can only come
    // from the table.
    struct Case {
        int mediaType, x900, sp4900;  // -1: not listed for that class
    };
    // clang-format off
    const Case cases[] = {
        {1, 0, 0}, {262, 132, -1}, {274, 15, 15}, {275, 12, 12}, {276, 16, 16}, {279, 130, -1},
        {281, 11, 11}, {284, 13, 13}, {288, 134, -1}, {290, 131, 131}, {305, 150, -1}, {306, 15, 15},
        {307, 137, 137}, {308, 138, 138}, {310, 135, 135}, {311, 135, -1}, {312, 133, -1}, {314, 25, 25},
        {318, 29, -1}, {330, 128, 135}, {332, 147, 147}, {334, 146, 146}, {349, 143, 143}, {350, 39, 39},
        {351, 140, 144}, {360, 139, -1}, {363, 140, 140}, {364, 141, 141}, {365, -1, 15}, {366, -1, 15},
        {367, 133, -1}, {368, 25, 25}, {369, 16, 16}, {370, 131, 131}, {371, 39, 39}, {372, 132, -1},
        {373, 142, 142}, {374, 148, 148}, {377, 144, 144}, {4096, 144, -1}, {4097, 144, -1},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int model : {146, 3207}) {
            const int want = model == 3207 ? c.sp4900 : c.x900;
            // Unlisted types are skipped, since they would just repeat the code sent before them.
            if (want < 0) continue;
            SCOPED_TRACE(testing::Message() << model << " " << c.mediaType);
            Rig r(model);
            r.prn->mediaSizeID = 146;
            auto object = ClassOf(r);
            // The first type must give a code other than the one expected, or a lookup that did
            // nothing would pass. Type 281 gives 11, so where 11 is expected 275 with its 12 goes
            // first.
            r.prn->mediaTypeID = want == 11 ? 275 : 281;  // 12 or 11 before it
            object->SetMediaID();
            r.prn->mediaTypeID = c.mediaType;
            object->SetMediaID();
            EXPECT_EQ(object->mediaCode, want);
        }
}

// Runs each resolution on both classes, as units, dot size and weave depend on resolution,
// halftone version and print quality together.
TEST(SPx900, UnitsDotControlAndWeaveByResolution) {
    struct Case {
        int x, y, version, quality;
        // Page, vertical and horizontal unit, then the base they divide, low byte first: A0 05 is
        // 1440 and 40 0B is 2880. At 720 x 1440 dpi the vertical unit is 1440 / 1440 = 1 and the
        // horizontal one 1440 / 720 = 2.
        const char* units;
        // The second byte is the dot size. At 1440 x 720 dpi versions 100 and 101 sit on either
        // side of the change from 07 to 12.
        const char* dot;
        // The middle byte follows the print quality, 00 or 10, except at 1440 x 1440 dpi, where
        // the 7900 sends F0 and the 4900 sends 10 at both qualities.
        const char* weave7900;
        const char* weave4900;
    };
    const Case cases[] = {
        {360, 360, 300, 0, "04 04 04 A0 05", "00 11", "00 00 00", "00 00 00"},
        {720, 720, 300, 1, "02 02 02 A0 05", "00 11", "01 10 00", "01 10 00"},
        {720, 1440, 300, 0, "01 01 02 A0 05", "00 12", "01 00 00", "01 00 00"},
        {1440, 720, 100, 0, "01 02 01 A0 05", "00 07", "01 00 00", "01 00 00"},
        {1440, 720, 101, 1, "01 02 01 A0 05", "00 12", "01 10 00", "01 10 00"},
        {1440, 1440, 200, 0, "01 01 01 A0 05", "00 12", "01 F0 00", "01 10 00"},
        {1440, 1440, 1, 1, "01 01 01 A0 05", "00 07", "01 F0 00", "01 10 00"},
        {2880, 1440, 300, 1, "02 02 01 40 0B", "00 05", "01 10 00", "01 10 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y) + " v" + std::to_string(c.version));
        for (int model : {146, 3207}) {
            Rig r(model, c.x, c.y, 18);
            r.prn->halftoneVersion = c.version;
            r.prn->printQuality = c.quality;
            auto object = ClassOf(r);
            EXPECT_EQ(HexOf(object->SetUnits()), Want("1B 28 55 05 00 ") + Want(c.units));
            EXPECT_EQ(HexOf(object->DotControl()), Want("1B 28 65 02 00 ") + Want(c.dot));
            EXPECT_EQ(HexOf(object->SetExpandedMicroWeaveMode()),
                      Want("1B 28 69 03 00 ") + Want(model == 3207 ? c.weave4900 : c.weave7900));
        }
    }
    Rig r(146, 1440, 720, 18);
    CSPx900 object(r.prn.get());
    object.SetUnits();
    // SetUnits also keeps the units in the object, where the page commands find them; that is why
    // the page tests call it first.
    EXPECT_EQ(object.pageUnit, 1);
    EXPECT_EQ(object.verUnit, 2);
    EXPECT_EQ(object.horUnit, 1);
}

// Calls the short setting commands one at a time on a single object. Each reads the printer
// object's current field, so the test changes a field and calls again.
TEST(SPx900, SettingCommands) {
    Rig r(146);
    CSPx900 object(r.prn.get());
    CVodraPrn& prn = *r.prn;
    struct Suction {
        int power;
        uint8_t sent;
        // The power left in the printer object after the call.
        int kept;
    };
    // Values outside 0 to 100 are cut to that range before they are converted: 150 is treated as
    // 100 and sent as 51, -5 as 0.
    for (const Suction s : {Suction{150, 51, 100}, Suction{-5, 0, 0}, Suction{0, 0, 0}, Suction{1, 1, 1},
                            Suction{66, 34, 66}, Suction{100, 51, 100}}) {
        prn.vacuumPower = s.power;
        EXPECT_EQ(HexOf(object.SetPaperSuction()),
                  Want("\"SN\" 03 00 00 05") + HexOf(ByteString(1, static_cast<char>(s.sent))))
            << s.power;
        // The limited value is written back, so later readers of vacuumPower see 100 and not 150.
        EXPECT_EQ(prn.vacuumPower, s.kept);
    }
    // The two plate types, 4096 and 4097, need the wide platen gap; 330 stands for ordinary media.
    for (const int type : {4096, 4097, 330}) {
        prn.mediaTypeID = type;
        EXPECT_EQ(HexOf(object.SetPlatenGap()),
                  Want(type == 330 ? "\"SN\" 03 00 00 01 00" : "\"SN\" 03 00 00 01 04"));
    }
    EXPECT_EQ(HexOf(object.SetPaperFeedAdjust()), Want("\"SN\" 03 00 00 04 00"));
    struct Ink {
        int type;
        const char* bytes;
        const char* log;
    };
    // Two type numbers lead to each black. An unknown type yields an empty command and a warning,
    // so the ink setting is left out of the header rather than sent with a wrong value.
    const Ink inks[] = {
        {33, "\"IK\" 02 00 00 31", "3000 CSPx900::SetInkType: Photo Black"},
        {242, "\"IK\" 02 00 00 31", "3000 CSPx900::SetInkType: Photo Black"},
        {65, "\"IK\" 02 00 00 51", "3000 CSPx900::SetInkType: Matte Black"},
        {243, "\"IK\" 02 00 00 51", "3000 CSPx900::SetInkType: Matte Black"},
        {59, "", "1000 CSPx900::SetInkType: invalid ink type; don't send"},
    };
    for (const Ink& k : inks) {
        prn.inkType = k.type;
        EXPECT_EQ(HexOf(object.SetInkType()), Want(k.bytes)) << k.type;
        EXPECT_NE(r.log.Dump().find(k.log), std::string::npos) << k.type;
    }
    EXPECT_EQ(HexOf(object.SetHorStartPos()), Want("\"FP\" 03 00 00 00 00"));
    EXPECT_EQ(HexOf(object.SetBorderless()), Want("\"US\" 03 00 00 00 01"));
    // The common class sends nothing here; the 4900 has its own version, checked further down.
    EXPECT_EQ(HexOf(object.BottomMarginSetting()), "");
    prn.bBorderless = 1;
    // D5 FF is -43 as a signed 16-bit number, low byte first: a borderless image starts to the
    // left of the normal origin.
    EXPECT_EQ(HexOf(object.SetHorStartPos()), Want("\"FP\" 03 00 00 D5 FF"));
    EXPECT_EQ(HexOf(object.SetBorderless()), Want("\"US\" 03 00 00 00 02"));
    EXPECT_TRUE(r.log.Has(3000, "CSPx900::SetHorStartPos: set borderless horizontal position"));
    EXPECT_TRUE(r.log.Has(3000, "CSPx900::SetBorderless: borderless mode"));

    Rig four(3207);
    CSP4900 sp4900(four.prn.get());
    // 2.96 mm alone switches the setting on. Its neighbours 2.95 and 3.0 show that it is one
    // particular margin and not a limit.
    for (const double top : {2.96, 2.95, 3.0}) {
        four.prn->marginTopMM = top;
        EXPECT_EQ(HexOf(sp4900.BottomMarginSetting()),
                  Want(top == 2.96 ? "\"US\" 03 00 00 00 01" : "\"US\" 03 00 00 00 00"))
            << top;
    }
}

// Page commands at 720 x 720 dpi: A4 (2100 x 2970 tenths), margins 3 mm top, 5 mm bottom
// (85 and 142 dots), an image of 1000 x 2000 dots with 10-dot side margins.
TEST(SPx900, PageCommandsBySourceAndBorderless) {
    // The expected values are written as sums so that their origin shows: sheet or roll, margins
    // on or off, and image or media as the longer one.
    struct Case {
        const char* name;
        int model;
        int source;  // 9 roll
        int borderless;
        int resY;
        // The bottom must not lie above the image's end. For the long roll image the page length
        // 4100 less 142 would be 3958, so the image's end at 85 + 4000 is sent instead.
        int64_t top, bottom;    // ESC ( c
        // A roll page is as wide as the image with its side margins, 10 + 1000 + 10, unless it is
        // borderless. Its length is 127 mm, or more if image and margins need it: 40 + 2000 + 60
        // stays below 3600, 4100 does not.
        int64_t width, length;  // ESC ( S
    };
    // Media 297 x 210 mm: 8419 x 5953 dots; 127 mm: 3600 dots.
    const Case cases[] = {
        {"sheet", 146, 1, 0, 720, 85, 8419 - 142, 5953, 8419},
        {"roll", 146, 9, 0, 720, 85, 3600 - 142, 1020, 3600},
        {"roll long image", 146, 9, 0, 720, 85, 85 + 4000, 1020, 40 + 4000 + 60},
        {"sheet borderless", 146, 1, 1, 720, 0, 142 + 2000, 5953, 8419},
        {"roll borderless", 146, 9, 1, 720, 0, 2000, 5953, 3600},
        {"4900 sheet borderless", 3207, 1, 1, 720, 85, 142 + 2000, 5953, 8419},
        // The image height less the bottom margin would end the page 227 lines above the image's
        // end, which lies below the top margin: the bottom is the image's end.
        {"4900 roll borderless", 3207, 9, 1, 720, 85, 85 + 2000, 5953, 3600},
        {"4900 roll", 3207, 9, 0, 720, 85, 3600 - 142, 1020, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(c.model, 720, c.resY, 18);
        CVodraPrn& prn = *r.prn;
        prn.mediaSource = c.source;
        prn.bBorderless = c.borderless;
        prn.mediaWidth = 2100;
        prn.mediaHeight = 2970;
        prn.marginTopMM = 3.0;
        prn.marginBottomMM = 5.0;
        // The dot margins differ on purpose from the millimetre margins, which come to 85 and 142
        // dots. This shows that the page length uses the former and the top and bottom positions
        // the latter.
        prn.marginTop = 40;
        prn.marginBottom = 60;
        prn.marginLeft = 10;
        prn.marginRight = 10;
        prn.printWidth = 1000;
        prn.printHeight = std::string(c.name) == "roll long image" ? 4000 : 2000;
        auto object = ClassOf(r);
        // At 720 x 720 dpi the page unit is 2/1440 inch, a dot across: the width is in dots (a
        // width times the horizontal unit would declare a page twice the sheet's).
        object->SetUnits();
        EXPECT_EQ(HexOf(object->SetPageFormat()), Want("1B 28 63 08 00") + Le(c.top) + Le(c.bottom));
        EXPECT_EQ(HexOf(object->SetPageSize()), Want("1B 28 53 08 00") + Le(c.width) + Le(c.length));
        // The 4900 logs both page commands under its own class name.
        const std::string cls = c.model == 3207 ? "CSP4900" : "CSPx900";
        EXPECT_TRUE(r.log.Has(3000, cls + "::SetPageFormat: top margin = " + std::to_string(c.top) +
                                        "; bottom margin = " + std::to_string(c.bottom) + " (pixel)"))
            << r.log.Dump();
        EXPECT_TRUE(r.log.Has(3000, cls + "::SetPageSize 'ESC ( S': " + std::to_string(c.width) + "x" +
                                        std::to_string(c.length) + " pixel"))
            << r.log.Dump();
    }
    // At 2880 dpi down the bottom margin counts as 25.4 mm.
    Rig r(146, 1440, 2880, 18);
    r.prn->mediaSource = 1;
    r.prn->mediaHeight = 2970;  // 33676 dots
    // 5 mm would be 567 dots at this resolution; the expected bottom takes off 2880 dots, a full
    // inch, instead.
    r.prn->marginBottomMM = 5.0;
    CSPx900 object(r.prn.get());
    EXPECT_EQ(HexOf(object.SetPageFormat()), Want("1B 28 63 08 00 00 00 00 00") + Le(33676 - 2880));
}

// An image placed far from the left edge needs a page that reaches its right end: 504 + 100 = 604
// dots. The image with its margins alone would ask for 10 + 100 + 10 = 120 and cut it off.
TEST(SPx900, RollPageCoversACentredImage) {
    Rig r(146, 1440, 720, 18);
    CVodraPrn& prn = *r.prn;
    prn.mediaSource = 9;
    prn.marginLeft = prn.marginRight = 10;
    prn.printWidth = 100;
    prn.imageLeft = 501;  // raster from dot 504
    CSPx900 object(r.prn.get());
    object.SetUnits();
    const ByteString size = object.SetPageSize();
    // Five bytes of command and length, then width and length with four bytes each. The width
    // starts at byte 5, and its low two bytes are enough for 604.
    ASSERT_EQ(size.size(), 13u);
    EXPECT_EQ(static_cast<uint8_t>(size[5]) | (static_cast<uint8_t>(size[6]) << 8), 604);
}

// Compares the fixed blocks byte by byte, since their sizes are also what the job tests expect:
// 16384 + 58 bytes for the x900, 64 for the 4900, and 28 or 23 for closing a job.
TEST(SPx900, CancelAndCloseJobBlocks) {
    const ByteString x900 = CSTYLUSPRO::CancelBlock();
    ASSERT_EQ(x900.size(), 16442u);
    EXPECT_EQ(x900.substr(0, 16384), std::string(16384, '\x11'));
    EXPECT_EQ(
        HexOf(x900.substr(16384)),
        Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"AC\" 02 00 00 41 1B 00 00 00 0C "
             "1B 28 52 08 00 00 \"REMOTE1\" \"IR\" 02 00 00 02 \"JE\" 01 00 00 \"LD\" 00 00 1B 00 00 00"));
    const ByteString sp4900 = CSP4900::CancelBlock4900();
    EXPECT_EQ(sp4900.size(), 64u);
    EXPECT_EQ(HexOf(sp4900), Want("1B 28 53 08 00 00 00 00 00 00 00 00 00 1B 28 43 04 00 00 00 00 00 "
                                  "1B 28 63 08 00 00 00 00 00 00 00 00 00 0C 1B 40 1B 28 52 08 00 00 "
                                  "\"REMOTE1\" \"LD\" 00 00 \"JE\" 01 00 00 1B 00 00 00"));
    EXPECT_EQ(HexOf(CSPx900::CloseJobBlockFor(false)),
              Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"LD\" 00 00 \"JE\" 01 00 00 1B 00 00 00"));
    EXPECT_EQ(CSPx900::CloseJobBlockFor(false).size(), 28u);
    // A chart job's block is five bytes shorter because it has no JE command.
    EXPECT_EQ(CSPx900::CloseJobBlockFor(true).size(), 23u);

    for (int model : {146, 3207}) {
        Rig r(model);
        auto object = ClassOf(r);
        object->WriteCancelCode();
        ASSERT_EQ(r.rec.blocks.size(), 1u);
        EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_CANCEL);
        EXPECT_EQ(r.rec.blocks[0].bytes.size(), model == 3207 ? 64u : 16442u);
        EXPECT_TRUE(r.log.Has(3000, "WritePrnData: SPLTAG_CANCEL"));
        // CloseJob reports success without sending anything, so the cancel block stays the only
        // one recorded.
        EXPECT_EQ(object->CloseJob(), 0);
        EXPECT_EQ(r.rec.blocks.size(), 1u) << "the close-job block goes out at job open";
    }
}

// A borderless roll job on plate media (4097) at 720 x 720 dpi; the halftoner cannot open
// without its linearization library, so the job ends after its header.
void PlateJob(CVodraPrn& p) {
    // The values are picked to reach the special cases of the header at once: plate media,
    // borderless roll, a suction above the limit and, with 2.96 mm, the 4900's margin setting.
    p.mediaTypeID = 4097;
    p.mediaSizeID = 146;  // printer size 5
    p.mediaSource = 9;
    p.cuttingMode = 1;
    p.bBorderless = 1;
    p.inkType = 243;
    p.dryTime = 2;
    p.vacuumPower = 150;
    p.printDirection = 1;
    p.marginTopMM = 2.96;    // 84 dots
    p.marginBottomMM = 5.0;  // 142 dots
    p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 85;
    p.printWidth = 1001;
    // Shorter than the bottom margin of 142 dots, so the image height less the margin is negative
    // and the 4900 has to fall back on the image's end.
    p.printHeight = 100;
    p.paperFeedAdjustTicket = 1.0;
    p.platformName = "Mac";
    p.driverVersion = "1.0";
    p.osVersion = "OSX 10.6";
}

// The header from the media commands on, as both jobs send it but for the 4900's choices.
std::string HeaderTail(bool sp4900, bool chart) {
    // The commands are joined in the order they are sent and compared as one string, so a moved
    // command fails the test just as a changed byte does.
    std::string t;
    // Type 4097 is not in the 4900's table, so a new object sends its initial code 00 there.
    t += Want(sp4900 ? "\"MI\" 04 00 00 01 00 05 " : "\"MI\" 04 00 00 01 90 05 ");  // 4097: 144 on the x900
    t += Want(
        "\"SN\" 03 00 00 01 04 "                      // platen gap of plates
        "\"SN\" 03 00 00 08 00 "                      // top margin adjustment
        "\"SN\" 03 00 00 04 00 "                      // feed adjustment
        "\"SN\" 03 00 00 82 47 "                      // feed offset, neutral
        "\"SN\" 03 00 00 05 33 "                      // suction 150 -> 100 -> 51
        "\"SN\" 03 00 00 84 02 ");                    // margin cut, borderless
    if (sp4900) t += Want("\"US\" 03 00 00 00 01 ");  // top margin 2.96 mm
    t += Want(
        "\"PH\" 02 00 00 03 "     // thickness of 4097
        "\"SN\" 03 00 00 84 02 "  // again: roll, cut 1, borderless
        "\"FP\" 03 00 00 D5 FF ");
    // A chart job sends a dry time of 0 even though the job asks for 2 minutes; a normal one sends
    // 78, which is 120 seconds.
    t += Want(chart ? "\"DR\" 04 00 00 01 00 00 " : "\"DR\" 04 00 00 01 78 00 ");
    t += Want(
        "\"DR\" 04 00 00 40 00 00 "
        "\"IK\" 02 00 00 51 "
        "\"EX\" 06 00 00 00 00 00 14 00 "
        "\"AC\" 02 00 00 01 "
        "\"AC\" 02 00 00 41 "
        "\"PP\" 03 00 00 03 00 "
        "1B 00 00 00 "
        "1B 28 47 01 00 01 "
        "1B 28 55 05 00 02 02 02 A0 05 "
        "1B 55 01 "
        "1B 28 43 04 00 10 0E 00 00 ");  // 127 mm on roll
    // 4900: top 84, and the bottom no higher than the image's end below it (84 + 100; the
    // image height less the bottom margin, -42, would put every line below the page).
    t += Want(sp4900 ? "1B 28 63 08 00 54 00 00 00 B8 00 00 00 "
                     : "1B 28 63 08 00 00 00 00 00 64 00 00 00 ");  // 0; the image height
    t += Want(
        "1B 28 53 08 00 41 17 00 00 10 0E 00 00 "  // 5953 (the page unit is a dot across); 127 mm
        "1B 28 4B 02 00 00 02 "
        "1B 28 69 03 00 01 00 00 "
        "1B 28 65 02 00 00 11 "
        "1B 28 44 04 00 40 0B 04 04");
    return t;
}

TEST(SPx900, JobHeaderByteForByte) {
    Rig r(146);
    PlateJob(*r.prn);
    CSPx900 object(r.prn.get());
    // The failure is expected. The test is about the header, which has gone out as a single block
    // by then.
    EXPECT_EQ(object.OpenJob(), -1);
    EXPECT_TRUE(r.log.Has(0, "CSPx900::OpenJob: returns error code -1!")) << r.log.Dump();
    EXPECT_TRUE(r.log.Has(1000, "No ECH description entry found"));
    ASSERT_EQ(r.rec.blocks.size(), 1u) << "a header and nothing else";
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    std::string want = remotetest::ToHex(std::vector<uint8_t>(16384, 0x11));
    want += Want(
        "00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A "
        "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" "
        "\"JS\" 07 00 00 00 00 \"job\" 00 "
        "\"JU\" 07 00 00 00 00 \"user\" "
        "\"JH\" 26 00 00 00 00 00 00 00 \"Mac\" ");
    // The platform name is padded with zeros to a fixed field. The length 26 is 38 bytes: six
    // zeros, the three letters of Mac and these 29.
    want += remotetest::ToHex(std::vector<uint8_t>(29, 0));
    want += Want("\"HD\" 2A 00 00 01 \"Qor\" 20 \"ZK\" 20 \"Tervo\" 20 \"1.0\" ");
    // The program and version text is padded with spaces instead: 2 + 16 + 24 makes the 42 bytes
    // announced as 2A.
    want += remotetest::ToHex(std::vector<uint8_t>(24, ' '));
    want += Want("\"HD\" 0C 00 00 02 \"OSX\" 20 \"10.6\" 20 20 ");
    want += HeaderTail(false, false);
    EXPECT_EQ(HexOf(r.rec.blocks[0].bytes), want);
}

// In chart mode the record takes the place of the filler bytes at the start, and the job
// information (JS, JU, JH, HD) is left out. The rest is the header of a normal job apart from the
// dry time.
TEST(SPx900, ChartJobHeaderStartsWithTheRecord) {
    Rig r(3207);
    PlateJob(*r.prn);
    r.prn->chartDescriptions = {"ECH 1000 2000 10 3 700 1500 4"};
    CSP4900 object(r.prn.get());
    EXPECT_EQ(object.OpenJob(), -1);
    // The flag is set while the header is built, so it holds although OpenJob failed afterwards.
    EXPECT_TRUE(object.chartJob);
    EXPECT_TRUE(r.log.Has(3000, "Patch Count X x Y = 10 x 3\n")) << r.log.Dump();
    ASSERT_EQ(r.rec.blocks.size(), 1u);
    const std::vector<uint8_t>& header = r.rec.blocks[0].bytes;
    // The header is cut at byte 8848 below, so it must be longer than the record.
    ASSERT_GT(header.size(), 8848u);
    EPSONJOBTAG tag;
    // The expected record is built by the same steps as the job's, in this order: defaults, chart
    // descriptions, then the values taken from the printer object. The comparison therefore shows
    // that the header carries this record unchanged and that the 4900 uses the kEveryX rule.
    InitEpsonJobTag(tag);
    std::string message;
    ASSERT_EQ(DecodeChartInfo(r.prn->chartDescriptions, tag, message), 0);
    CompleteChartMode(tag, *r.prn, ControlStripRule::kEveryX);
    EXPECT_EQ(HexOf(std::vector<uint8_t>(header.begin(), header.begin() + 8848)),
              HexOf(EpsonJobTagBytes(tag)));
    EXPECT_EQ(header[32], 1);  // chart mode
    EXPECT_EQ(HexOf(std::vector<uint8_t>(header.begin() + 8848, header.end())),
              Want("00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A "
                   "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" ") +
                  HeaderTail(true, true));
}

// A normal page start is a block with a tag and no bytes, while a chart page carries the word
// OPENPAGE and a zero byte. The flag is set by hand, as no job is opened here.
TEST(SPx900, OpenPageInChartMode) {
    Rig r(146);
    CSPx900 object(r.prn.get());
    EXPECT_EQ(object.OpenPage(), 0);
    object.chartJob = true;
    EXPECT_EQ(object.OpenPage(), 0);
    // The empty block is recorded as well, so the chart page's block is the second one.
    ASSERT_EQ(r.rec.blocks.size(), 2u);
    EXPECT_TRUE(r.rec.blocks[0].bytes.empty());
    EXPECT_EQ(HexOf(r.rec.blocks[1].bytes), Want("\"OPENPAGE\" 00"));
    EXPECT_EQ(r.rec.blocks[1].tag, SPLTAG_OPEN_PAGE);
    EXPECT_TRUE(r.log.Has(3000, "CSPx900::OpenPage"));
}

}  // namespace
