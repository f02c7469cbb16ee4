// The command builders' bytes, worked out by hand from the printer's command forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "remote_test_support.h"

namespace {

using remotetest::HexOf;
using remotetest::Rig;
using remotetest::Want;

// One row of a byte table. The builder has already run by the time the row exists, and a braced
// list is evaluated from left to right, so all builders of a table finish before the first
// comparison. A builder whose result depends on a setting changed between rows therefore needs its
// own loop, as in the setting-driven tests below.
struct Case {
    const char* name;
    ByteString bytes;
    // Expected bytes in the notation Want reads: hex pairs, with printable text in quotes. Blanks
    // inside the text are written as 20 outside the quotes.
    const char* want;
};

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the name tells which
// builder differed.
void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(HexOf(c.bytes), Want(c.want)) << c.name;
}

// The two-letter commands carry a 16-bit length, low byte first, right after the letters, and it
// counts only what follows it. EndJob, for example, is 4A 45, length 01 00, then one byte 00. The
// ESC ( commands place the same kind of length after their letter: 1B 28 4B, 02 00, then the two
// bytes 00 02.
TEST(RemoteCommands, FixedCommands) {
    Rig r;
    CSTYLUSPRO& o = *r.object;
    ExpectAll({
        {"Initialize", CSTYLUSPRO::Initialize(), "1B 40"},
        {"ExitPacketMode", CSTYLUSPRO::ExitPacketMode(),
         "00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A"},
        {"StartRemoteMode", CSTYLUSPRO::StartRemoteMode(), "1B 28 52 08 00 00 \"REMOTE1\""},
        {"TerminateRemoteMode", CSTYLUSPRO::TerminateRemoteMode(), "1B 00 00 00"},
        {"LoadDefaultValue", CSTYLUSPRO::LoadDefaultValue(), "4C 44 00 00"},
        {"EndJob", CSTYLUSPRO::EndJob(), "4A 45 01 00 00"},
        {"SetColorMode", CSTYLUSPRO::SetColorMode(), "1B 28 4B 02 00 00 02"},
        {"SetGraphicMode", CSTYLUSPRO::SetGraphicMode(), "1B 28 47 01 00 01"},
        {"SetPlatenGap", o.SetPlatenGap(), "53 4E 03 00 00 01 00"},
        {"SetDuplexMode", CSTYLUSPRO::SetDuplexMode(), "53 4E 03 00 00 07 00"},
        {"AdjustTopMargin", CSTYLUSPRO::AdjustTopMargin(), "53 4E 03 00 00 08 00"},
        {"SetBlankSkipMode", CSTYLUSPRO::SetBlankSkipMode(), "41 43 02 00 00 41"},
        {"ResetBlankSkipMode", CSTYLUSPRO::ResetBlankSkipMode(), "41 43 02 00 00 40"},
    });
    // Compared as a string built in place, since 16384 equal bytes are too many to spell out in
    // the table.
    const ByteString exit = CSTYLUSPRO::UniversalExitData();
    EXPECT_EQ(exit, ByteString(16384, '\x11'));
    // 27 = 5 lead-in bytes + 4 + 1 + 6 + 1 for the first text line + 4 + 5 blanks + 1 for the
    // second. The leading zero bytes count too, so the result must not be built as a
    // zero-terminated string.
    EXPECT_EQ(CSTYLUSPRO::ExitPacketMode().size(), 27u);
}

// The rows sit on the edges of the accepted arguments. Any direction tested other than 1 gives 00,
// and a thickness of 16 or -1 gives 80, while 15 still goes out as itself. Text fields have a
// fixed size: the host name is filled with zeros to 32 bytes, the system and media texts with
// blanks to 10, and the length bytes count the filling (26 hex = 6 + 32, 0C = 2 + 10).
TEST(RemoteCommands, CommandsWithArguments) {
    Rig r;
    ExpectAll({
        {"SetPrintDirection(1)", CSTYLUSPRO::SetPrintDirection(1), "1B 55 01"},
        {"SetPrintDirection(0)", CSTYLUSPRO::SetPrintDirection(0), "1B 55 00"},
        {"SetPrintDirection(2)", CSTYLUSPRO::SetPrintDirection(2), "1B 55 00"},
        {"SetUsageInkCount(3)", CSTYLUSPRO::SetUsageInkCount(3), "49 52 02 00 00 03"},
        {"SetPaperThickness(15)", CSTYLUSPRO::SetPaperThickness(15), "50 48 02 00 00 0F"},
        {"SetPaperThickness(16)", CSTYLUSPRO::SetPaperThickness(16), "50 48 02 00 00 80"},
        {"SetPaperThickness(-1)", CSTYLUSPRO::SetPaperThickness(-1), "50 48 02 00 00 80"},
        {"SetVerticalLinePrintMode(on)", CSTYLUSPRO::SetVerticalLinePrintMode(true),
         "45 58 06 00 00 00 00 00 14 01"},
        {"SetVerticalLinePrintMode(off)", CSTYLUSPRO::SetVerticalLinePrintMode(false),
         "45 58 06 00 00 00 00 00 14 00"},
        // 300 seconds: 2C 01; the field holds 16 bits (70000 = 0x11170).
        {"SetDryTime(300)", r.object->SetDryTime(300), "44 52 04 00 00 01 2C 01 44 52 04 00 00 40 00 00"},
        {"SetDryTime(70000)", r.object->SetDryTime(70000), "44 52 04 00 00 01 70 11 44 52 04 00 00 40 00 00"},
        {"StartJob(\"\")", CSTYLUSPRO::StartJob(""), "4A 53 04 00 00 00 00 00"},
        {"StartJob(\"ab\")", CSTYLUSPRO::StartJob("ab"), "4A 53 06 00 00 00 00 61 62 00"},
        {"SetUserName(\"ab\")", CSTYLUSPRO::SetUserName("ab"), "4A 55 05 00 00 00 00 61 62"},
        {"SetJobHostName(\"Mac PC\")", CSTYLUSPRO::SetJobHostName("Mac PC"),
         "4A 48 26 00 00 00 00 00 00 00 \"Mac\" 20 \"PC\" "
         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},  // 6 + 26 zeros
        {"SetOSInformation(\"OSX 10.4\")", CSTYLUSPRO::SetOSInformation("OSX 10.4"),
         "48 44 0C 00 00 02 \"OSX\" 20 \"10.4\" 20 20"},
        {"SetOSInformation(12 bytes)", CSTYLUSPRO::SetOSInformation("0123456789AB"),
         "48 44 0C 00 00 02 \"0123456789\""},
        {"SetExtraMediaInfo(\"M\")", CSTYLUSPRO::SetExtraMediaInfo("M"),
         "48 44 0C 00 00 04 \"M\" 20 20 20 20 20 20 20 20 20"},
    });
    // Driver information: the 13-byte prefix and the 22-byte version text (its newline included),
    // blank-padded to 40.
    EXPECT_EQ(HexOf(CSTYLUSPRO::SetDriverInformation("@(#)VERSION: 1.0.5.15\n")),
              Want("48 44 2A 00 00 01 \"Qor\" 20 \"ZK\" 20 \"Tervo\" 20 \"@(#)VERSION:\" 20 \"1.0.5.15\" 0A "
                   "20 20 20 20 "
                   "20"));
    // 46 = 4 bytes of letters and length + 2 + the 40-byte text field. The 13-byte prefix and 60
    // more bytes would overrun the field, so the text is cut instead of the command growing.
    EXPECT_EQ(CSTYLUSPRO::SetDriverInformation(std::string(60, 'v')).size(), 46u);
    // The name starts at offset 10, after 4 bytes of letters and length and 6 zeros. The tail
    // equals 32 characters exactly, so a name that fills the field has no terminating zero.
    EXPECT_EQ(CSTYLUSPRO::SetJobHostName(std::string(40, 'h')).substr(10), std::string(32, 'h'));
}

TEST(RemoteCommands, NamesAreCutAndCounted) {
    // JS counts its trailing zero, JU does not; names of 127 (63) bytes or more keep 126 (62).
    const std::string job130(130, 'j'), job126(126, 'j'), user70(70, 'u'), user62(62, 'u');
    const ByteString js = CSTYLUSPRO::StartJob(job130);
    // 82 hex = 130 = 3 zeros + 126 name bytes + the terminating zero. The size check below adds
    // the 4 bytes in front of the counted part.
    EXPECT_EQ(HexOf(js.substr(0, 7)), Want("4A 53 82 00 00 00 00"));
    EXPECT_EQ(js.substr(7, 126), job126);
    EXPECT_EQ(js.size(), 4u + 130u);
    EXPECT_EQ(js.back(), '\0');
    // 126 bytes is the longest name sent whole and 127 the shortest one cut, so both must give the
    // same command as the 130-byte name.
    EXPECT_EQ(CSTYLUSPRO::StartJob(job126), js);
    EXPECT_EQ(CSTYLUSPRO::StartJob(std::string(127, 'j')), js);

    const ByteString ju = CSTYLUSPRO::SetUserName(user70);
    // 41 hex = 65 = 3 zeros + 62 name bytes, with no terminator counted. The next check compares
    // the whole tail, so a stray zero at the end would fail it.
    EXPECT_EQ(HexOf(ju.substr(0, 7)), Want("4A 55 41 00 00 00 00"));
    EXPECT_EQ(ju.substr(7), user62);
    EXPECT_EQ(CSTYLUSPRO::SetUserName(user62), ju);
}

// These builders read their input from the printer object when they are called, so a field must be
// set before the call. p and o belong to the same rig, which is why a change through p shows in
// the bytes from o.
TEST(RemoteCommands, SettingDrivenCommands) {
    Rig r;
    CVodraPrn& p = *r.prn;
    CSTYLUSPRO& o = *r.object;
    // A null log means that no SetPaperPath line may appear at all. Source 7 is such a case: it
    // sends the same bytes as the sheet feeder, and the missing log line is the only thing that
    // tells them apart.
    struct PathCase {
        int source;
        const char* bytes;
        const char* log;
    } paths[] = {
        {1, "50 50 03 00 00 01 00", "CSTYLUSPRO::SetPaperPath: Auto sheet feeder"},
        {2, "50 50 03 00 00 01 00", "CSTYLUSPRO::SetPaperPath: Auto sheet feeder"},
        {9, "50 50 03 00 00 03 00", "CSTYLUSPRO::SetPaperPath: Roll Paper"},
        {13, "50 50 03 00 00 02 00", "CSTYLUSPRO::SetPaperPath: Front manual feed"},
        {19, "50 50 03 00 00 02 00", "CSTYLUSPRO::SetPaperPath: Front manual feed"},
        {20, "50 50 03 00 00 02 01", "CSTYLUSPRO::SetPaperPath: Rear manual feed"},
        {7, "50 50 03 00 00 01 00", nullptr},
    };
    for (const PathCase& c : paths) {
        // Without clearing, the line left by source 1 would also satisfy the check for source 2,
        // which expects the same text.
        r.log.Clear();
        p.mediaSource = c.source;
        EXPECT_EQ(HexOf(o.SetPaperPath()), Want(c.bytes)) << c.source;
        if (c.log)
            EXPECT_TRUE(r.log.Has(3000, c.log)) << r.log.Dump();
        else
            EXPECT_FALSE(r.log.Dump().find("SetPaperPath") != std::string::npos) << r.log.Dump();
    }

    // The level is part of the expectation: type 0 sends the same byte 31 as photo black but
    // reports the fallback at 1000, where the recognised types report at 3000.
    struct InkCase {
        int inkType;
        const char* bytes;
        unsigned level;
        const char* log;
    } inks[] = {
        {49, "49 4B 02 00 00 31", 3000, "CSTYLUSPRO::SetInkType: Pigment Photo Black"},
        {58, "49 4B 02 00 00 31", 3000, "CSTYLUSPRO::SetInkType: Pigment Photo Black"},
        {59, "49 4B 02 00 00 51", 3000, "CSTYLUSPRO::SetInkType: Pigment Matte Black"},
        {81, "49 4B 02 00 00 51", 3000, "CSTYLUSPRO::SetInkType: Pigment Matte Black"},
        {240, "49 4B 02 00 00 31", 3000, "CSTYLUSPRO::SetInkType: Solvent"},
        {0, "49 4B 02 00 00 31", 1000,
         "CSTYLUSPRO::SetInkType: invalid ink type; set to Pigment Photo Black"},
    };
    for (const InkCase& c : inks) {
        r.log.Clear();
        p.inkType = c.inkType;
        EXPECT_EQ(HexOf(o.SetInkType()), Want(c.bytes)) << c.inkType;
        EXPECT_TRUE(r.log.Has(c.level, c.log)) << r.log.Dump();
    }

    // Borderless changes US, FP, the micro-weave byte and the margin cut.
    p.bBorderless = 0;
    r.log.Clear();
    EXPECT_EQ(HexOf(o.SetBorderless()), Want("55 53 03 00 00 00 01"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::SetBorderless: standard mode"));
    EXPECT_EQ(HexOf(o.SetHorStartPos()), Want("46 50 03 00 00 00 00"));
    EXPECT_EQ(HexOf(o.SetExpandedMicroWeaveMode()), Want("1B 28 69 03 00 01 00 00"));
    EXPECT_EQ(HexOf(o.SetTopBottomMarginCut()), Want("53 4E 03 00 00 84 00"));
    p.bBorderless = 1;
    r.log.Clear();
    EXPECT_EQ(HexOf(o.SetBorderless()), Want("55 53 03 00 00 00 02"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::SetBorderless: borderless mode"));
    // B9 FF is the 16-bit value FFB9, low byte first, which is -71 in two's complement: the start
    // position moves left of the zero that standard mode sends.
    EXPECT_EQ(HexOf(o.SetHorStartPos()), Want("46 50 03 00 00 B9 FF"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::SetHorStartPos: set borderless horizontal position"));
    EXPECT_EQ(HexOf(o.SetExpandedMicroWeaveMode()), Want("1B 28 69 03 00 01 80 00"));
    EXPECT_EQ(HexOf(o.SetTopBottomMarginCut()), Want("53 4E 03 00 00 84 02"));
    p.bBorderless = 0;

    // Vacuum power: one byte; a negative power becomes 0 in the driver too.
    p.vacuumPower = -3;
    EXPECT_EQ(HexOf(o.SetPaperSuction()), Want("53 4E 03 00 00 05 00"));
    // The builder writes the corrected power back into the printer object, so this check has to
    // follow the call. Code that reads vacuumPower earlier still sees the negative value.
    EXPECT_EQ(p.vacuumPower, 0);
    p.vacuumPower = 40;
    EXPECT_EQ(HexOf(o.SetPaperSuction()), Want("53 4E 03 00 00 05 28"));
}

// 40 0B is 0B40 hex = 2880, the base the other bytes divide: 2880 / 720 = 4, 2880 / 1440 = 2, and
// 2880 / 540 = 5.33 is cut to 5. SetUnits sends the larger of the two divisors first, then
// vertical, then horizontal, so 360x720 gives 08 04 08. SetRasterResolution sends vertical before
// horizontal. In these rows the dot byte follows the horizontal resolution, and the weave byte is
// 00 only for 360x360.
TEST(RemoteCommands, ResolutionCommands) {
    struct Res {
        int x, y;
        const char* units;
        const char* raster;
        const char* dot;
        const char* weave;
    } cases[] = {
        {360, 360, "1B 28 55 05 00 08 08 08 40 0B", "1B 28 44 04 00 40 0B 08 08", "1B 28 65 02 00 00 06",
         "1B 28 69 03 00 00 00 00"},
        {720, 720, "1B 28 55 05 00 04 04 04 40 0B", "1B 28 44 04 00 40 0B 04 04", "1B 28 65 02 00 00 11",
         "1B 28 69 03 00 01 00 00"},
        {1440, 720, "1B 28 55 05 00 04 04 02 40 0B", "1B 28 44 04 00 40 0B 04 02", "1B 28 65 02 00 00 10",
         "1B 28 69 03 00 01 00 00"},
        {2880, 1440, "1B 28 55 05 00 02 02 01 40 0B", "1B 28 44 04 00 40 0B 02 01", "1B 28 65 02 00 00 12",
         "1B 28 69 03 00 01 00 00"},
        {360, 720, "1B 28 55 05 00 08 04 08 40 0B", "1B 28 44 04 00 40 0B 04 08", "1B 28 65 02 00 00 06",
         "1B 28 69 03 00 01 00 00"},
        {540, 540, "1B 28 55 05 00 05 05 05 40 0B", "1B 28 44 04 00 40 0B 05 05", "1B 28 65 02 00 00 00",
         "1B 28 69 03 00 01 00 00"},
        // No resolution: zero divisors instead of a division by zero; the job then fails to open.
        {0, 0, "1B 28 55 05 00 00 00 00 40 0B", "1B 28 44 04 00 40 0B 00 00", "1B 28 65 02 00 00 00",
         "1B 28 69 03 00 01 00 00"},
    };
    for (const Res& c : cases) {
        // The resolution is given when the rig is built, so every row needs a new one.
        Rig r(135, c.x, c.y);
        const std::string name = std::to_string(c.x) + "x" + std::to_string(c.y);
        EXPECT_EQ(HexOf(r.object->SetUnits()), Want(c.units)) << name;
        EXPECT_EQ(HexOf(r.object->SetRasterResolution()), Want(c.raster)) << name;
        EXPECT_EQ(HexOf(r.object->DotControl()), Want(c.dot)) << name;
        EXPECT_EQ(HexOf(r.object->SetExpandedMicroWeaveMode()), Want(c.weave)) << name;
    }
}

TEST(RemoteCommands, MediaTableAndMediaCode) {
    struct MediaCase {
        int typeID;
        int code;
    } cases[] = {
        {1, 0},    {358, 0},  {274, 15},  {306, 15}, {327, 15}, {275, 12}, {276, 16},
        {328, 16}, {281, 11}, {325, 11},  {284, 13}, {314, 25}, {318, 29}, {357, 29},
        {329, 26}, {331, 26}, {330, 128}, {350, 38}, {352, 38},
    };
    Rig r;
    for (const MediaCase& c : cases) {
        // A listed code unlike the one expected first, so that an unlisted ID cannot pass by
        // keeping it.
        r.prn->mediaTypeID = c.code == 128 ? 350 : 330;
        r.object->SetMediaID();
        r.prn->mediaTypeID = c.typeID;
        char want[64];
        std::snprintf(want, sizeof want, "4D 49 04 00 00 01 %02X 63", c.code);
        EXPECT_EQ(HexOf(r.object->SetMediaID()), Want(want)) << c.typeID;
        // SetMediaID stores the code it looked up, and other builders use it later, so the stored
        // value is checked as well as the byte sent.
        EXPECT_EQ(r.object->mediaCode, c.code);
    }
    // An unlisted type keeps the code of the last listed one; a fresh object starts at 0.
    r.prn->mediaTypeID = 999;
    // 26 hex = 38 is the code of type 352, the last row of the table above. Reordering or
    // extending the table changes this expected byte.
    EXPECT_EQ(HexOf(r.object->SetMediaID()), Want("4D 49 04 00 00 01 26 63"));
    CSTYLUSPRO& fresh = r.Renew();
    EXPECT_EQ(HexOf(fresh.SetMediaID()), Want("4D 49 04 00 00 01 00 63"));
}

TEST(RemoteCommands, FeedAdjustment) {
    Rig r;
    r.prn->mediaTypeID = 275;  // media code 12
    // The feed command repeats the stored media code as the 0C after B0, so SetMediaID has to run
    // before the feed builder.
    r.object->SetMediaID();
    // A factor of 1 or a negative one sends a single short command with 00. The others send three
    // commands, the last holding the computed value: 150 = 96, 50 = 32 and 201 = C9 in hex. 301
    // for 1.02 and -99 for 0.98 are out of range, so the neutral 101 = 65 replaces them and a
    // warning is logged.
    struct FeedCase {
        double factor;
        const char* bytes;
        bool warned;
    } cases[] = {
        {1.0, "53 4E 03 00 00 04 00", false},
        {-0.5, "53 4E 03 00 00 04 00", false},
        // Truncation of ((1 - f) * -100 + 1.01) * 100 in double: 150.99999999999892 and
        // 50.99999999999996.
        {1.005, "53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 96", false},
        {0.995, "53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 32", false},
        {1.01, "53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 C9", false},
        // 0.99 comes out as 0.9999999999999898, truncated to 0: out of range, neutral 101.
        {0.99, "53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 65", true},
        {1.02, "53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 65", true},
        {0.98, "53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 65", true},
    };
    for (const FeedCase& c : cases) {
        r.log.Clear();
        r.prn->paperFeedAdjustTicket = c.factor;
        r.prn->paperFeedAdjust = 1.0;  // the scaling copy is not what the printer is sent
        EXPECT_EQ(HexOf(r.object->SetPaperFeedAdjust()), Want(c.bytes)) << c.factor;
        EXPECT_EQ(r.log.Has(1000, "\t*** invalid feed adjust value; set no neutral"), c.warned) << c.factor;
        if (c.factor == 1.0) {
            EXPECT_TRUE(r.log.Has(3000, "\tPaperFeedAdjust = use printer setting"));
        }
    }
    r.log.Clear();
    r.prn->paperFeedAdjustTicket = 1.02;
    r.object->SetPaperFeedAdjust();
    // The refused value is logged at 1000 before the replacement is logged at 3000, so the log
    // shows both what was computed and what was sent.
    EXPECT_TRUE(r.log.Has(1000, "\tPaperFeedAdjust =( 301 )")) << r.log.Dump();
    EXPECT_TRUE(r.log.Has(3000, "\tPaperFeedAdjust = ( 101 )")) << r.log.Dump();
    EXPECT_TRUE(r.log.Has(3000, "\tPaperFeedAdjust = 1.020000 ")) << r.log.Dump();

    // The rows fit 71 + (factor - 1) x 10000, held between 1 and 141. 1.005 gives 71 + 50 = 121;
    // 1.01 would give 171 and stops at 141; 0.99 would give -29 and stops at 1.
    struct OffsetCase {
        double factor;
        int v;
    } offsets[] = {{1.0, 71}, {1.01, 141}, {0.99, 1}, {1.005, 121}, {0.995, 21}, {1.5, 141}, {0.5, 1}};
    for (const OffsetCase& c : offsets) {
        char want[64];
        std::snprintf(want, sizeof want, "53 4E 03 00 00 82 %02X", c.v);
        EXPECT_EQ(HexOf(r.object->SetPaperFeedAdjustOffset(c.factor)), Want(want)) << c.factor;
    }
    // A factor that is no number has no offset (its cast to an integer would be undefined).
    EXPECT_EQ(HexOf(r.object->SetPaperFeedAdjustOffset(std::nan(""))), Want("53 4E 03 00 00 82 47"));
    // NaN is neither equal to 1 nor below 0, so it does not take the short printer-setting form;
    // it ends at the neutral 101 in the full three-command form.
    r.prn->paperFeedAdjustTicket = std::nan("");
    EXPECT_EQ(HexOf(r.object->SetPaperFeedAdjust()),
              Want("53 4E 03 00 00 B0 0C 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 65"));
}

TEST(RemoteCommands, CuttingByModelAndMode) {
    // The bytes depend on model and method together. 141 and 180 share one set of codes and 142
    // and 182 another, while 135 and 191 send zeros even with a method chosen.
    struct CutCase {
        int model, method;
        const char* bytes;
    } methods[] = {
        {141, 1, "53 4E 03 00 00 80 02 53 4E 03 00 00 81 49"},
        {180, 2, "53 4E 03 00 00 80 06 53 4E 03 00 00 81 49"},
        {141, 0, "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00"},
        {142, 1, "53 4E 03 00 00 80 20 53 4E 03 00 00 81 41"},
        {182, 2, "53 4E 03 00 00 80 20 53 4E 03 00 00 81 41"},
        {143, 3, "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00"},
        {135, 1, "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00"},
        {191, 2, "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00"},
    };
    for (const CutCase& c : methods) {
        Rig r(c.model);
        r.prn->cuttingMethod = c.method;
        EXPECT_EQ(HexOf(r.object->SetCuttingMethod()), Want(c.bytes)) << c.model << " " << c.method;
    }

    // Only source 9, roll paper, yields a cut command here. An unknown mode gives an empty string,
    // so nothing is sent, but it is logged; a null log leaves the log unchecked, unlike in the
    // paper path table.
    struct AutoCase {
        int source, mode;
        const char* bytes;
        const char* log;
    } autos[] = {
        {9, 0, "41 43 02 00 00 00", "CSTYLUSPRO::SetAutoCut: Auto Cut = OFF"},
        {9, 1, "41 43 02 00 00 01", "CSTYLUSPRO::SetAutoCut: Auto Cut = ON"},
        {9, 2, "41 43 02 00 00 02", "CSTYLUSPRO::SetAutoCut: Print horizontal line"},
        {9, 128, "41 43 02 00 00 80", "CSTYLUSPRO::SetAutoCut: Use panel setting"},
        {9, 3, "", "CSTYLUSPRO::SetAutoCut: invalid cutting mode (3)"},
        {1, 1, "", nullptr},
    };
    for (const AutoCase& c : autos) {
        Rig r;
        r.prn->mediaSource = c.source;
        r.prn->cuttingMode = c.mode;
        EXPECT_EQ(HexOf(r.object->SetAutoCut()), Want(c.bytes)) << c.source << " " << c.mode;
        if (c.log) {
            EXPECT_TRUE(r.log.Has(3000, c.log)) << r.log.Dump();
        }
    }
}

TEST(RemoteCommands, PageLengthFormatAndSize) {
    // A4 sheet, 720 dpi: 2970 tenths = 8418.9 dots -> 8419 (E3 20); 3 mm = 85 (55); 294 mm = 8334 (8E 20).
    Rig r;
    CVodraPrn& p = *r.prn;
    p.marginLeft = 85;
    p.marginRight = 85;
    p.marginTop = 85;
    p.marginBottom = 85;
    p.printWidth = 1001;
    p.printHeight = 100;
    EXPECT_EQ(HexOf(r.object->SetPageLength()), Want("1B 28 43 04 00 E3 20 00 00"));
    EXPECT_EQ(HexOf(r.object->SetPageFormat()), Want("1B 28 63 08 00 55 00 00 00 8E 20 00 00"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::SetPageFormat: top x bottom margin = 85 x 8334 (pixel)"));
    // 85 + 1001 + 85 = 1171 -> 1176 (98 04).
    EXPECT_EQ(HexOf(r.object->SetPageSize()), Want("1B 28 53 08 00 98 04 00 00 E3 20 00 00"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::SetPageSize 'ESC ( S': 1176x8419 pixel"));

    // Borderless: 5 mm above the sheet, -142 (72 FF FF FF); 302 mm below = 8561.3 -> 8561 (71 21).
    p.bBorderless = 1;
    // The 85-dot margins are still set but have no effect here. Both edges are measured from the
    // sheet: 297 + 5 = 302 mm at the bottom, and a negative top as a 32-bit two's complement
    // number.
    EXPECT_EQ(HexOf(r.object->SetPageFormat()), Want("1B 28 63 08 00 72 FF FF FF 71 21 00 00"));
    p.bBorderless = 0;

    // Roll paper: the image with its margins, but at least 127 mm (3600 dots, 10 0E).
    p.mediaSource = 9;
    // The image needs only 85 + 100 + 85 = 270 dots, so the minimum length applies.
    EXPECT_EQ(HexOf(r.object->SetPageLength()), Want("1B 28 43 04 00 10 0E 00 00"));
    // The page size does not use that minimum: its height stays 270 = 01 0E hex, while the page
    // length above is 3600. The two commands therefore differ on short roll jobs.
    EXPECT_EQ(HexOf(r.object->SetPageSize()), Want("1B 28 53 08 00 98 04 00 00 0E 01 00 00"));
    p.printHeight = 4000;  // 85 + 4000 + 85 = 4170 (4A 10)
    EXPECT_EQ(HexOf(r.object->SetPageLength()), Want("1B 28 43 04 00 4A 10 00 00"));

    // Twice as fine across: the width is halved (no margins, 1001 -> 1008 -> 504 = F8 01).
    Rig wide(135, 1440, 720);
    wide.prn->printWidth = 1001;
    const ByteString size = wide.object->SetPageSize();
    // Only the first nine bytes are compared, up to the end of the 32-bit width, because the
    // height is not what this case is about. The width is counted in the coarser 720 dpi unit that
    // SetUnits puts first for 1440x720.
    EXPECT_EQ(HexOf(size.substr(0, 9)), Want("1B 28 53 08 00 F8 01 00 00"));
}

}  // namespace
