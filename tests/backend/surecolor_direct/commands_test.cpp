// The SureColor direct back-end's command writers, positioning, transfer and fixed blocks, with
// bytes worked out by hand from the printer's command forms.
#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/surecolor_direct.h"
#include "job/vodra_prn.h"

namespace {

using legacytest::Hex;
using legacytest::ToHex;

// Compares the command bytes of the SureColor root class with hex text, mostly through rows that
// pair one writer call with its expected bytes. Each test builds a Rig, which ties a printer
// object, a log and a block recorder to a bare subclass of the root. Most writers return their
// bytes directly, while the positioning calls append to `m_strOut` and the transfer sends that
// pending output ahead of its own data as a recorded block. Settings go in through the printer
// object's fields, and some writers store the limited value back there, so a later call on the
// same Rig sees it.
std::string HexOf(const ByteString& b) {
    return ToHex(std::vector<uint8_t>(b.begin(), b.end()));
}
// The expected text goes through the same formatter as the actual bytes, so spacing in a row does
// not matter. Quoted parts stand for their ASCII characters: "DR" is two bytes.
std::string Want(const std::string& text) {
    return ToHex(Hex(text));
}

// The root class with no job flow: only its writers are under test here.
class Writers : public CSureColor {
public:
    using CSureColor::CSureColor;
    // The job hooks report success and write nothing, so the bytes a test sees come from the
    // writer it called.
    int OpenJob() override { return 0; }
    int CloseJob() override { return 0; }
    int OpenPage() override { return 0; }
    int ClosePage() override { return 0; }
    int InitHalftone() override { return 0; }
    int Print(const unsigned char*) override { return 0; }
};

// Member order matters: `prn` is given the address of `log.logger`, and `o` is built on `prn`.
// Destruction runs in reverse, so the writers go before the printer and the printer before its
// log.
struct Rig {
    legacytest::Log log;
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
    legacytest::Recorder rec;
    std::unique_ptr<Writers> o;
    explicit Rig(int resX = 720, int resY = 720) {
        // The recorder is attached before any writer exists, so no block can be sent past it.
        rec.Attach(*prn);
        prn->printerResX = resX;
        prn->printerResY = resY;
        prn->resolutionX = resX;
        prn->resolutionY = resY;
        // A factor of 1.0 means no paper feed correction; tests of the correction replace the
        // ticket value.
        prn->paperFeedAdjust = 1.0;
        prn->paperFeedAdjustTicket = 1.0;
        o = std::make_unique<Writers>(prn.get());
    }
};

// `bytes` is filled when the row is built, so all writers of a table have run, in row order,
// before the first comparison.
struct Case {
    const char* name;
    ByteString bytes;
    const char* want;
};

// EXPECT rather than ASSERT: one wrong row does not hide the rows after it, and the name tells
// which one failed.
void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(HexOf(c.bytes), Want(c.want)) << c.name;
}

TEST(SureColorCommands, SnSettings) {
    Rig r;
    CSureColor& o = *r.o;
    // Each command is "SN", a little-endian count of 3, a zero, the setting's number and its
    // value. The top margin is held to one byte (300 -> FF, -4 -> 00). The choice settings send 00
    // for a number they do not know, such as dryer 5 or carriage movement 7.
    ExpectAll({
        {"SetPlatenGap", o.SetPlatenGap(), "53 4E 03 00 00 01 00"},
        {"AdjustTopMargin(300)", o.AdjustTopMargin(300), "53 4E 03 00 00 08 FF"},
        {"AdjustTopMargin(-4)", o.AdjustTopMargin(-4), "53 4E 03 00 00 08 00"},
        {"SetPaperFeedAdjustOffset", o.SetPaperFeedAdjustOffset(3.5), "53 4E 03 00 00 82 47"},
        {"SetRollPaperTension(-1)", o.SetRollPaperTension(-1), "53 4E 03 00 00 89 00"},
        {"SetRollPaperTension(100)", o.SetRollPaperTension(100), "53 4E 03 00 00 89 64"},
        {"SetDryer(1)", o.SetDryer(DRYER_OFF), "53 4E 03 00 00 9F 01"},
        {"SetDryer(2)", o.SetDryer(DRYER_ON), "53 4E 03 00 00 9F 02"},
        {"SetDryer(5)", o.SetDryer(static_cast<eDRYER>(5)), "53 4E 03 00 00 9F 00"},
        {"SetCarriageMovement(1)", o.SetCarriageMovement(1), "53 4E 03 00 00 A0 01"},
        {"SetCarriageMovement(2)", o.SetCarriageMovement(2), "53 4E 03 00 00 A0 02"},
        {"SetCarriageMovement(7)", o.SetCarriageMovement(7), "53 4E 03 00 00 A0 00"},
        {"SetFeedAfterPrint(3)", o.SetFeedAfterPrint(FEEDAFTERPRINT_BACKFEED), "53 4E 03 00 00 A1 03"},
        {"SetFeedAfterPrint(4)", o.SetFeedAfterPrint(static_cast<eFEEDAFTERPRINT>(4)),
         "53 4E 03 00 00 A1 00"},
        {"SetMaxSpeedControl(2)", o.SetMaxSpeedControl(SPEEDCONTROL_LOW), "53 4E 03 00 00 A2 02"},
        {"SetMaxSpeedControl(3)", o.SetMaxSpeedControl(static_cast<eSPEEDCONTROL>(3)),
         "53 4E 03 00 00 A2 00"},
        {"SetRollPaperTensionCheck(3)", o.SetRollPaperTensionCheck(static_cast<eROLLTENSIONCHECK>(3)),
         "53 4E 03 00 00 A3 03"},
        {"SetRollPaperTensionCheck(4)", o.SetRollPaperTensionCheck(static_cast<eROLLTENSIONCHECK>(4)),
         "53 4E 03 00 00 A3 00"},
    });
    // The fallback to 00 has to leave a trace in the log, here from the call with 7.
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetCarriageMovement: invalid parameter; use printer settings"));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetFeedAfterPrint: on with backfeed"));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetDryer: printer default"));
}

TEST(SureColorCommands, RollTensionIsLimitedAndLoggedAsPassed) {
    Rig r;
    // 200 is cut to 168 (A8) in the command, while the log line keeps the 200 the caller passed.
    EXPECT_EQ(HexOf(r.o->SetRollPaperTension(200)), Want("53 4E 03 00 00 89 A8"));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetRollPaperTension: 200"));
}

TEST(SureColorCommands, Heaters) {
    Rig r;
    CSureColor& o = *r.o;
    // Whole degrees go out in one byte, with 00 for the printer's own setting (-1) and 01 for off
    // (0). Other values are held to 30..50 for the pre and platen heaters and to 30..55 for the
    // after heater: 20 -> 1E (30), 60 -> 32 (50) or 37 (55). Fractions are dropped, 45.9 -> 2D
    // (45). -0.5 is neither -1 nor 0, so it is raised to 30, and 1e12, far beyond an int, must
    // still end at 55.
    ExpectAll({
        {"pre 60", o.SetHeater(60.0, kSnPreHeater), "53 4E 03 00 00 90 32"},
        {"platen 60", o.SetHeater(60.0, kSnPlatenHeater), "53 4E 03 00 00 91 32"},
        {"after 60", o.SetHeater(60.0, kSnAfterHeater), "53 4E 03 00 00 92 37"},
        {"pre 20", o.SetHeater(20.0, kSnPreHeater), "53 4E 03 00 00 90 1E"},
        {"pre -0.5", o.SetHeater(-0.5, kSnPreHeater), "53 4E 03 00 00 90 1E"},
        {"pre 45.9", o.SetHeater(45.9, kSnPreHeater), "53 4E 03 00 00 90 2D"},
        {"pre -1", o.SetHeater(-1.0, kSnPreHeater), "53 4E 03 00 00 90 00"},
        {"pre 0", o.SetHeater(0.0, kSnPreHeater), "53 4E 03 00 00 90 01"},
        {"after 1e12", o.SetHeater(1e12, kSnAfterHeater), "53 4E 03 00 00 92 37"},
        {"three", o.SetHeater(-1.0, 0.0, 40.0),
         "53 4E 03 00 00 90 00 53 4E 03 00 00 91 01 53 4E 03 00 00 92 28"},
    });
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetPreHeater: use printer settings"));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetPreHeater: Heater off"));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetPreHeater: 55 degrees"));
}

TEST(SureColorCommands, PaperFeedAdjust) {
    // `v` is the byte sent and `log` the percentage derived from it, 1.01 - v / 100: 200 gives
    // -0.99, 254 gives -1.53.
    struct Row {
        double f;
        int v;
        const char* log;
    };
    // p = (1 - 1/f) * 100, B = (p + 1.01) * 100 + 0.5, limited to 1..254.
    for (const Row& row : std::vector<Row>{{1.0, 0, "1.01%"},
                                           {1.01, 200, "-0.99%"},
                                           {0.5, 1, "1.00%"},
                                           {1.5, 254, "-1.53%"},
                                           {0.0, 1, "1.00%"}}) {
        // A fresh Rig per row keeps the logs apart; the rows 0.5 and 0.0 expect the same text, so
        // a shared log would let one pass on the other's line.
        Rig r;
        // A factor of exactly 1.0 sends 0, not the 101 the formula would give. For 1.01, p = 0.990
        // and B = 200.5 -> 200. For 0.5, p = -100 is held to 1, for 1.5, p = 33.3 is held to 254,
        // and 0.0 must end at 1 despite the division by f.
        r.prn->paperFeedAdjustTicket = row.f;
        const ByteString b = r.o->SetPaperFeedAdjust();
        ASSERT_EQ(b.size(), 7u);
        EXPECT_EQ(static_cast<uint8_t>(b[5]), 0x04);
        EXPECT_EQ(static_cast<uint8_t>(b[6]), row.v) << row.f;
        EXPECT_TRUE(r.log.Has(3000, std::string("CSureColor::SetPaperFeedAdjust set to ") + row.log))
            << row.f << "\n"
            << r.log.Dump();
    }
}

TEST(SureColorCommands, SuctionIsLimitedAndWrittenBack) {
    Rig r;
    r.prn->vacuumPower = 120;
    // 120 is limited to 85 (0x55), and the next line checks that the printer object holds the
    // limited value too, so later readers agree with what was sent.
    EXPECT_EQ(HexOf(r.o->SetPaperSuction()), Want("53 4E 03 00 00 05 55"));
    EXPECT_EQ(r.prn->vacuumPower, 85);
    r.prn->vacuumPower = -3;
    EXPECT_EQ(HexOf(r.o->SetPaperSuction()), Want("53 4E 03 00 00 05 00"));
    EXPECT_EQ(r.prn->vacuumPower, 0);
}

// The dry time goes out in seconds in 16 bits: minutes beyond that, or below none, are held to
// the range and logged instead of wrapping.
TEST(SureColorCommands, DryTimeIsHeldToWhatTheCommandCarries) {
    // 1092 minutes are 65520 seconds, the last whole minute below 65535; 1093 would need 65580.
    // 35791395 * 60 = 2147483700 is just past INT_MAX, so a 32-bit product taken before the limit
    // would wrap.
    const struct {
        int minutes;
        int seconds;
        bool logged;
    } cases[] = {{2, 120, false},         {0, 0, false},          {1092, 65520, false}, {1093, 65520, true},
                 {35791395, 65520, true}, {INT_MAX, 65520, true}, {-5, 0, true},        {INT_MIN, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        Rig r;
        r.prn->dryTime = c.minutes;
        EXPECT_EQ(r.o->DryTimeSeconds(), c.seconds);
        const std::string note = "Dry time of " + std::to_string(c.minutes) + " minutes is out of range; " +
                                 std::to_string(c.seconds / 60) + " minutes are used";
        // Compared with the flag instead of just expected, so a value in range must also leave the
        // note out. At exactly 0 or 1092 minutes nothing is logged.
        EXPECT_EQ(r.log.Has(1000, note), c.logged) << r.log.Dump();
    }
}

TEST(SureColorCommands, OtherRemoteCommands) {
    Rig r;
    CSureColor& o = *r.o;
    // The dry time is little-endian, 376 = 0x0178 -> 78 01, and is followed by a second DR command
    // that stays the same for 0 seconds. Layer print passes 1 and 2 through and turns other
    // values, here 0 and 5, into 00.
    ExpectAll({
        {"SetDryTime(376)", o.SetDryTime(376), "\"DR\" 04 00 00 01 78 01 \"DR\" 04 00 00 40 00 00"},
        {"SetDryTime(0)", o.SetDryTime(0), "\"DR\" 04 00 00 01 00 00 \"DR\" 04 00 00 40 00 00"},
        {"SetInkType", o.SetInkType(), "\"IK\" 02 00 00 31"},
        {"SetBannerMode(false)", o.SetBannerMode(false), "\"EX\" 06 00 00 00 00 00 05 00"},
        {"SetBannerMode(true)", o.SetBannerMode(true), "\"EX\" 06 00 00 00 00 00 05 01"},
        {"SetPaperSave(true)", o.SetPaperSave(true), "\"AC\" 02 00 00 41"},
        {"SetPaperSave(false)", o.SetPaperSave(false), "\"AC\" 02 00 00 40"},
        {"SetPaperPath", o.SetPaperPath(), "\"PP\" 03 00 00 03 00"},
        {"SetLayerPrint(1)", o.SetLayerPrint(1), "\"EX\" 08 00 00 00 00 00 38 01 00 00"},
        {"SetLayerPrint(2)", o.SetLayerPrint(2), "\"EX\" 08 00 00 00 00 00 38 02 00 00"},
        {"SetLayerPrint(0)", o.SetLayerPrint(0), "\"EX\" 08 00 00 00 00 00 38 00 00 00"},
        {"SetLayerPrint(5)", o.SetLayerPrint(5), "\"EX\" 08 00 00 00 00 00 38 00 00 00"},
    });
    EXPECT_TRUE(r.log.Has(3000, "SetLayerPrint: backfeed layer print"));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetPaperSave: off"));
}

TEST(SureColorCommands, PmrFraming) {
    Rig r;
    std::vector<unsigned char> block(4971, 0x5A);
    // A first byte unlike the 5A filler shows where the block begins behind its header.
    block[0] = 0x02;
    const ByteString b = r.o->SetPMR(block.data(), static_cast<int>(block.size()));
    // Two letters, two count bytes and six header bytes make 10, plus 4971 of block. The count
    // covers the six and the block, 4977.
    ASSERT_EQ(b.size(), 4981u);
    EXPECT_EQ(HexOf(b.substr(0, 11)), Want("\"EX\" 71 13 00 00 00 00 37 00 02"));  // 4977 = 0x1371
    EXPECT_EQ(b.substr(10), ByteString(block.begin(), block.end()));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetPMR"));
    // A block whose count does not fit the 16-bit field is not framed at all.
    std::vector<unsigned char> huge(70000, 0);
    // 70000 + 6 exceeds 65535; a truncated count would make the printer read the rest of the block
    // as commands. A null block also gives an empty string, whatever its size says.
    EXPECT_TRUE(r.o->SetPMR(huge.data(), static_cast<int>(huge.size())).empty());
    EXPECT_TRUE(r.o->SetPMR(nullptr, 10).empty());
}

TEST(SureColorCommands, EscP2Commands) {
    // Unequal resolutions, so that swapped axes would show.
    Rig r(720, 1440);
    CSureColor& o = *r.o;
    // Both resolution commands put the vertical divisor first. Raster: 0x3840 = 14400, / 1440 = 10
    // (0A), / 720 = 20 (14). Units: 0x0B40 = 2880, / 360 = 8 for the page, / 1440 = 2, / 720 = 4.
    // Layering sends the count less one for 1 to 9 and 00 outside that range, so 10 and 0 look
    // like a single layer.
    ExpectAll({
        {"SetRasterResolution", o.SetRasterResolution(), "1B 28 44 04 00 40 38 0A 14"},
        {"SetUnits", o.SetUnits(), "1B 28 55 05 00 08 02 04 40 0B"},
        {"DotControl", o.DotControl(), "1B 28 65 02 00 00 11"},
        {"SetMultipleLayering(1)", o.SetMultipleLayering(1), "1B 28 45 02 00 00 00"},
        {"SetMultipleLayering(2)", o.SetMultipleLayering(2), "1B 28 45 02 00 00 01"},
        {"SetMultipleLayering(9)", o.SetMultipleLayering(9), "1B 28 45 02 00 00 08"},
        {"SetMultipleLayering(10)", o.SetMultipleLayering(10), "1B 28 45 02 00 00 00"},
        {"SetMultipleLayering(0)", o.SetMultipleLayering(0), "1B 28 45 02 00 00 00"},
    });
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::DotControl: VDS1"));
}

TEST(SureColorCommands, ResolutionZeroGivesZeroDivisors) {
    // With no resolution there is nothing to divide by: the writers must still return complete
    // commands, with the base units kept and zeros for the divisors and page measures.
    Rig r(0, 0);
    EXPECT_EQ(HexOf(r.o->SetRasterResolution()), Want("1B 28 44 04 00 40 38 00 00"));
    EXPECT_EQ(HexOf(r.o->SetUnits()), Want("1B 28 55 05 00 08 00 00 40 0B"));
    EXPECT_EQ(HexOf(r.o->SetPageSize()), Want("1B 28 53 08 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(HexOf(r.o->SetPageFormat()), Want("1B 28 63 08 00 00 00 00 00 00 00 00 00"));
}

TEST(SureColorCommands, MicroweaveTable) {
    struct Row {
        int h, v, q;
        uint8_t m;
    };
    // The mode depends on both resolutions as well as the quality: quality 4 gives F3 at 720 x 720
    // but F1 at 1440 x 720, and quality 8 gives F0 at 720 x 720 but F4 at 720 x 1440.
    for (const Row& row : std::vector<Row>{{720, 720, 3, 0xF1},
                                           {720, 720, 4, 0xF3},
                                           {720, 720, 8, 0xF0},
                                           {720, 1440, 8, 0xF4},
                                           {720, 1440, 3, 0xF1},
                                           {1440, 1440, 12, 0xF0},
                                           {1440, 720, 4, 0xF1},
                                           {360, 360, 3, 0xF0}}) {
        Rig r(row.h, row.v);
        r.prn->printQuality = row.q;
        const ByteString b = r.o->SetExpandedMicroWeaveMode();
        const uint8_t want[] = {0x1B, 0x28, 0x69, 0x03, 0x00, 0x01, row.m, 0x00};
        EXPECT_EQ(HexOf(b), ToHex(std::vector<uint8_t>(want, want + 8)))
            << row.h << "x" << row.v << " q" << row.q;
        // The log holds the mode in decimal, so F1 is looked up as 241.
        EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetExpandedMicroWeaveMode: " + std::to_string(row.m)));
    }
}

TEST(SureColorCommands, PageSize) {
    Rig r;
    r.prn->printWidth = 1000;
    r.prn->printHeight = 500;
    // 1000 / 2 + 0.5 -> 500, up to 504; 500 / 2 + 0.5 -> 250.
    EXPECT_EQ(HexOf(r.o->SetPageSize()), Want("1B 28 53 08 00 F8 01 00 00 FA 00 00 00"));
    // The log shows the width after rounding up to 8, the same 504 (0x1F8) as in the command; the
    // height is not rounded.
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::SetPageSize 'ESC ( S': 504x250 pixel"));
    // Margins 3 and 13 dots round up to 8 and 16: (8 + 16 + 1000) / 2 + 0.5 -> 512; (10 + 500 + 11) / 2 + 0.5
    // -> 261.
    r.prn->marginLeft = 3;
    // Only the side margins are rounded to 8 dots; the top and bottom ones enter the length as
    // they are.
    r.prn->marginRight = 13;
    r.prn->marginTop = 10;
    r.prn->marginBottom = 11;
    EXPECT_EQ(HexOf(r.o->SetPageSize()), Want("1B 28 53 08 00 00 02 00 00 05 01 00 00"));
}

// A placed image: the page reaches the lines' right end (the left offset on the 8-dot grid and
// every byte of the lines, padding included) and the image's last line below its top offset.
TEST(SureColorCommands, PageSizeCoversThePlacedImage) {
    struct Row {
        const char* name;
        int resX, resY, left, top, width, height, lineBytes;
        const char* want;
    };
    // clang-format off
    const Row kRows[] = {
        // 720 x 720, margins 8 + 8 dots: (8 + 8 + 37) / 2 + 0.5 -> 27, up to 32. Left 1001 -> 1008 on the
        // grid, 10 bytes of 4 dots -> 1048 dots -> 524, up to 528 (0x210). Length (8 + 2000 + 9 + 8) / 2
        // + 0.5 -> 1013 (0x3F5).
        {"centred, 720", 720, 720, 1001, 2000, 37, 9, 10, "1B 28 53 08 00 10 02 00 00 F5 03 00 00"},
        // 1440 x 360: left 997 -> 1000, 10 bytes -> 1040 dots, / 4 -> 260, up to 264 (0x108);
        // length (8 + 100 + 9 + 8) / 1 + 0.5 -> 125 (0x7D).
        {"centred, 1440 x 360", 1440, 360, 997, 100, 37, 9, 10, "1B 28 53 08 00 08 01 00 00 7D 00 00 00"},
        // Before the halftoner opens (no plane line yet) the line bytes follow from the width:
        // 37 dots -> 10 bytes, as above.
        {"line bytes from the width", 720, 720, 1001, 2000, 37, 9, 0, "1B 28 53 08 00 10 02 00 00 F5 03 00 00"},
        // At the edge the margins and the image decide, as without a left offset: 27 -> 32 (0x20),
        // (8 + 9 + 8) / 2 + 0.5 -> 13.
        {"at the edge", 720, 720, 0, 0, 37, 9, 10, "1B 28 53 08 00 20 00 00 00 0D 00 00 00"},
    };
    // clang-format on
    for (const Row& row : kRows) {
        Rig r(row.resX, row.resY);
        r.prn->marginLeft = r.prn->marginRight = r.prn->marginTop = r.prn->marginBottom = 8;
        r.prn->imageLeft = row.left;
        r.prn->imageTop = row.top;
        // Both widths are set alike, as for an image that is not cropped.
        r.prn->imageWidth = r.prn->printWidth = row.width;
        r.prn->printHeight = row.height;
        // At two bits per dot a byte holds 4 dots, so 37 dots take 10 bytes and the line reaches
        // 40 dots, 3 of them padding.
        r.prn->planeLineBytes = row.lineBytes;
        EXPECT_EQ(HexOf(r.o->SetPageSize()), Want(row.want)) << row.name;
    }
}

// The page end lies no higher than the placed image's last line: top margin 10 + top offset
// 4000 + 500 lines = 4510 > e = 3385; bottom 4510 / 2 + 0.5 -> 2255 (0x8CF).
TEST(SureColorCommands, PageFormatCoversThePlacedImage) {
    Rig r;
    r.prn->marginTopMM = 5.0;
    r.prn->marginBottomMM = 7.6;
    // The top margin is given twice, in dots and in mm. The mm value sets the top position, 71
    // (0x47), while the dots count towards the image's end, so the top offset moves only the
    // bottom value.
    r.prn->marginTop = 10;
    r.prn->imageTop = 4000;
    r.prn->printHeight = 500;
    EXPECT_EQ(HexOf(r.o->SetPageFormat()), Want("1B 28 63 08 00 47 00 00 00 CF 08 00 00"));
}

TEST(SureColorCommands, PageFormat) {
    Rig r;
    r.prn->marginTopMM = 5.0;
    r.prn->marginBottomMM = 7.6;
    r.prn->marginTop = 10;
    r.prn->printHeight = 500;
    // top = round(5 * 3600 / 254) = 71; e = round((127 - 7.6) * 7200 / 254) = 3385 > 510;
    // bottom = 3385 / 2 + 0.5 -> 1693.
    EXPECT_EQ(HexOf(r.o->SetPageFormat()), Want("1B 28 63 08 00 47 00 00 00 9D 06 00 00"));
    // The call has changed the printer object's bottom margin, so the next one starts from 7.0 and
    // e = round(120 * 7200 / 254) = 3402. The 5010 dots below exceed that as well, which gives
    // 5010 / 2 + 0.5 -> 2505 (0x9C9).
    EXPECT_DOUBLE_EQ(r.prn->marginBottomMM, 7.0);
    // A taller image ends the page: e = 10 + 5000.
    r.prn->printHeight = 5000;
    EXPECT_EQ(HexOf(r.o->SetPageFormat()), Want("1B 28 63 08 00 47 00 00 00 C9 09 00 00"));
}

TEST(SureColorPositioning, HorizontalAndVertical) {
    Rig r;
    // Horizontal positions go up to the next multiple of 8, so 13 and 16 give the same command.
    r.o->SetAbsHorPosEx(13);
    r.o->SetAbsHorPosEx(16);
    // A move of zero is still written. The second value has four different bytes to show the
    // little-endian order.
    r.o->SetRelVerPosEx(0);
    r.o->SetRelVerPosEx(0x01020304);
    EXPECT_EQ(HexOf(r.o->m_strOut), Want("1B 28 24 04 00 10 00 00 00 1B 28 24 04 00 10 00 00 00 "
                                         "1B 28 76 04 00 00 00 00 00 1B 28 76 04 00 04 03 02 01"));
}

TEST(SureColorTransfer, CompressedOnlyWhenShorterAndSentWithPendingOutput) {
    Rig r;
    r.prn->planeLineBytes = 4;
    // This position stays in `m_strOut` until the first transfer, whose block must begin with it.
    r.o->SetRelVerPosEx(1);
    const unsigned char zeros[4] = {0, 0, 0, 0};
    ASSERT_TRUE(r.o->TransferRasterImage(2, zeros, 4));
    const unsigned char mixed[4] = {1, 2, 3, 4};
    ASSERT_TRUE(r.o->TransferRasterImage(63, mixed, 4));
    // A null line of zero bytes is valid: it sends a raster command with a byte count of 0 and the
    // closing carriage return.
    ASSERT_TRUE(r.o->TransferRasterImage(0, nullptr, 0));
    ASSERT_EQ(r.rec.blocks.size(), 3u);
    for (const auto& b : r.rec.blocks) EXPECT_EQ(b.tag, SPLTAG_DATA);
    // PackBits of four zeros: FD 00 (two bytes < four).
    EXPECT_EQ(ToHex(r.rec.blocks[0].bytes),
              Want("1B 28 76 04 00 01 00 00 00 1B 69 02 01 02 04 00 01 00 FD 00 0D"));
    // Four literals need five bytes: raw.
    EXPECT_EQ(ToHex(r.rec.blocks[1].bytes), Want("1B 69 3F 00 02 04 00 01 00 01 02 03 04 0D"));
    EXPECT_EQ(ToHex(r.rec.blocks[2].bytes), Want("1B 69 00 00 02 00 00 01 00 0D"));
    // The transfer empties the buffer once sent; otherwise the position would go out again with
    // each later line.
    EXPECT_TRUE(r.o->m_strOut.empty());
}

TEST(SureColorTransfer, LongerLineThanThePlaneLineDoesNotOverrun) {
    Rig r;
    // The line passed is far longer than the plane line the printer object announces, so the
    // working space has to follow the length argument.
    r.prn->planeLineBytes = 1;
    std::vector<unsigned char> line(300);
    // Neighbouring bytes differ by 7, so there are no runs to pack. PackBits takes at most 128
    // literals per control byte, hence 303 bytes for these 300, and the raw form is shorter: 9
    // bytes of header, the data and a carriage return.
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(r.o->TransferRasterImage(1, line.data(), static_cast<int>(line.size())));
    ASSERT_EQ(r.rec.blocks.size(), 1u);
    EXPECT_EQ(r.rec.blocks[0].bytes.size(), 9u + 300u + 1u);  // literals only: sent raw
}

TEST(SureColorTransfer, BitsPerDotOtherThanOneOrTwoSendsNothing) {
    Rig r;
    // The depth is changed after construction, since the class starts with 2. The refusal has to
    // come before any output, so the recorder stays empty.
    r.o->m_nBitsPerDot = 4;
    const unsigned char line[2] = {0, 0};
    EXPECT_FALSE(r.o->TransferRasterImage(0, line, 2));
    EXPECT_TRUE(r.rec.blocks.empty());
}

TEST(SureColorBlocks, CancelAndCloseJob) {
    Rig r;
    const std::string close = "1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"LD\" 00 00 \"JE\" 01 00 00 1B 00 00 00";
    EXPECT_EQ(CSureColor::CloseJobBlock().size(), 28u);
    // 36 bytes of cancel commands, namely three zeroed page settings (13 + 9 + 13) and a form
    // feed, precede the 28 of the close block.
    EXPECT_EQ(CSureColor::CancelBlock().size(), 64u);
    r.o->WriteCloseJob(false);
    r.o->WriteCancelCode();
    // Each call sends one block, and the tags tell the receiver which is which although the cancel
    // block ends with the same bytes as the close block.
    ASSERT_EQ(r.rec.blocks.size(), 2u);
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(ToHex(r.rec.blocks[0].bytes), Want(close));
    EXPECT_EQ(r.rec.blocks[1].tag, SPLTAG_CANCEL);
    EXPECT_EQ(ToHex(r.rec.blocks[1].bytes), Want("1B 28 53 08 00 00 00 00 00 00 00 00 00 "
                                                 "1B 28 43 04 00 00 00 00 00 "
                                                 "1B 28 63 08 00 00 00 00 00 00 00 00 00 0C " +
                                                 close));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::WritePrnData: SPLTAG_CANCEL"));
    EXPECT_TRUE(r.log.Has(3000, "CSureColor::WritePrnData: SPLTAG_CLOSE_JOB"));
}

TEST(SureColorColours, PlaneCodes) {
    Rig r;
    // The two tables differ only at index 4, 127 against 63.
    const int one[] = {2, 1, 4, 0, 127, 0};
    const int layer[] = {2, 1, 4, 0, 63, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.o->m_ColorCodes[i], one[i]);
        EXPECT_EQ(r.o->m_LayerColorCodes[i], layer[i]);
    }
    EXPECT_EQ(r.o->m_nBitsPerDot, 2);
    // Set from construction, before any line has been sent.
    EXPECT_TRUE(r.o->m_bFirstLine);
}

}  // namespace

namespace {

// The close-job hook destroys the job flow through the root class: a subclass's members must be
// released with it.
TEST(SureColorLifetime, SubclassMembersDieThroughTheRoot) {
    auto alive = std::make_shared<int>(1);
    std::weak_ptr<int> watch = alive;
    // The extra member is what a destructor call that stops at the root would leave behind.
    struct Holder : Writers {
        using Writers::Writers;
        std::shared_ptr<int> held;
    };
    Rig r;
    // Held as the root type on purpose: `reset` then deletes through a CSureColor pointer, which
    // reaches Holder's destructor only if the root's is virtual.
    std::unique_ptr<CSureColor> o = std::make_unique<Holder>(r.prn.get());
    // Moving leaves the Holder with the only strong reference. A copy would keep the int alive in
    // `alive`, and `watch` could not expire.
    static_cast<Holder&>(*o).held = std::move(alive);
    o.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
