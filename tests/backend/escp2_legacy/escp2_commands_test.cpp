/*
 * Pins the exact bytes of the ESC/P2 command builders, so a change to a tested command, its
 * parameter order or a resolution table shows up as a hex difference. Each table row pairs a call
 * with its expected bytes, and Check runs the call twice: into a buffer filled with a guard value,
 * then with a null pointer. The builders return the length they wrote, and 0 where there is
 * nothing to send. The last two tests cover the writer, which fills in parameter counts, and the
 * rounding function.
 */
#include "backend/escp2_legacy/escp2_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/prndecode/test_bytes.h"

namespace {

using testbytes::Bytes;
using testbytes::Hex;

// Must differ from zero: many commands end in 00, and a stray 00 would go unseen in a zeroed
// buffer.
constexpr uint8_t kGuard = 0xA5;
// Must exceed the longest command and leave guard bytes behind it; the longest one checked here
// has 88 bytes.
constexpr size_t kBufferSize = 160;

struct Case {
    std::string what;
    // Check calls it twice, so it must not depend on an earlier call.
    std::function<int(uint8_t*)> build;
    std::string expected;  // hex and 'ASCII'; empty: nothing written
};

// Runs a builder into a guarded buffer: it must return the expected length, write exactly the
// expected bytes and touch nothing behind them.
void Check(const Case& c) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> expected = Bytes(c.expected);
    std::vector<uint8_t> buffer(kBufferSize, kGuard);
    const int n = c.build(buffer.data());
    // Stops here on a wrong length, since the ranges below are built from n and a negative or
    // oversized value would run outside the buffer.
    ASSERT_EQ(n, static_cast<int>(expected.size()));
    EXPECT_EQ(Hex(std::vector<uint8_t>(buffer.begin(), buffer.begin() + n)), Hex(expected));
    for (size_t i = static_cast<size_t>(n); i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], kGuard) << "byte " << i << " written past the command";
    }
    EXPECT_LE(n, kEscp2MaxCommandBytes);
    EXPECT_EQ(c.build(nullptr), 0) << "a null buffer writes nothing";
}

// The count 08 00 covers the 00 byte and the seven letters of REMOTE1.
const char* kEnter = "1B 28 52 08 00 00 'REMOTE1'";

std::string WithEnter(const std::string& before, const std::string& after) {
    return before + " " + kEnter + " " + after;
}

TEST(Escp2Builders, PlainCommands) {
    // Multi-byte values go low byte first: 8984 = 0x2318 becomes 18 23, and -716 as 32 bits
    // becomes 34 FD FF FF. A zero move is dropped by some builders and still sent by others, so
    // the two kinds are not interchangeable. Arguments wider than their field are cut: 70000 =
    // 0x11170 keeps 0x1170. In the extended colour command, 8 to 10 select the light set as 01
    // followed by the code minus 8, while 5 and 7 write nothing.
    const std::vector<Case> cases = {
        {"reset", [](uint8_t* b) { return ESCP2_ResetPrinter(b); }, "1B 40"},
        {"form feed", [](uint8_t* b) { return ESCP2_FormFeed(b); }, "0C"},
        {"graphics mode", [](uint8_t* b) { return ESCP2_SetGraphicsMode(b); }, "1B 28 47 01 00 01"},
        {"unit 720", [](uint8_t* b) { return ESCP2_SetUnit(b, 720); }, "1B 28 55 01 00 05"},
        {"unit 360", [](uint8_t* b) { return ESCP2_SetUnit(b, 360); }, "1B 28 55 01 00 0A"},
        {"unit 1440", [](uint8_t* b) { return ESCP2_SetUnit(b, 1440); }, "1B 28 55 01 00 02"},
        {"unit 0 has no unit", [](uint8_t* b) { return ESCP2_SetUnit(b, 0); }, ""},
        {"page length", [](uint8_t* b) { return ESCP2_SetPageLength(b, 8984); }, "1B 28 43 02 00 18 23"},
        {"page length ex", [](uint8_t* b) { return ESCP2_SetPageLengthEx(b, 0x12345678u); },
         "1B 28 43 04 00 78 56 34 12"},
        {"page format", [](uint8_t* b) { return ESCP2_SetPageFormat(b, 78, 8984); },
         "1B 28 63 04 00 4E 00 18 23"},
        {"page format ex, negative top",
         [](uint8_t* b) { return ESCP2_SetPageFormatEx(b, static_cast<uint32_t>(-716), 0x01020304u); },
         "1B 28 63 08 00 34 FD FF FF 04 03 02 01"},
        {"paper dimension", [](uint8_t* b) { return ESCP2_SetPaperDimensionEx(b, 0x11223344u, 0x55667788u); },
         "1B 28 53 08 00 44 33 22 11 88 77 66 55"},
        {"abs vertical 0", [](uint8_t* b) { return ESCP2_SetAbsVertPos(b, 0); }, ""},
        {"abs vertical", [](uint8_t* b) { return ESCP2_SetAbsVertPos(b, 0x0102); }, "1B 28 56 02 00 02 01"},
        {"rel vertical 0", [](uint8_t* b) { return ESCP2_SetRelVertPos(b, 0); }, ""},
        {"rel vertical 61", [](uint8_t* b) { return ESCP2_SetRelVertPos(b, 61); }, "1B 28 76 02 00 3D 00"},
        {"rel vertical backwards",
         [](uint8_t* b) { return ESCP2_SetRelVertPos(b, static_cast<uint16_t>(-3)); },
         "1B 28 76 02 00 FD FF"},
        {"rel vertical ex 0 still written", [](uint8_t* b) { return ESCP2_SetRelVerPosEx(b, 0); },
         "1B 28 76 04 00 00 00 00 00"},
        {"rel vertical ex", [](uint8_t* b) { return ESCP2_SetRelVerPosEx(b, 0x00010203u); },
         "1B 28 76 04 00 03 02 01 00"},
        {"rel horizontal 0", [](uint8_t* b) { return ESCP2_SetRelHorPos(b, 0); }, ""},
        {"rel horizontal", [](uint8_t* b) { return ESCP2_SetRelHorPos(b, 1); }, "1B 5C 01 00"},
        // Unit 1/1440 inch (A0 05), then the move in that unit, then two NUL bytes.
        {"rel horizontal ex, one dot of 1440", [](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 1); },
         "1B 28 5C 04 00 A0 05 01 00 00 00"},
        {"rel horizontal ex, low 16 bits, 11 bytes",
         [](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 70000); }, "1B 28 5C 04 00 A0 05 70 11 00 00"},
        {"rel horizontal ex, a move left", [](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 0xFFFFFFFFu); },
         "1B 28 5C 04 00 A0 05 FF FF 00 00"},
        {"rel horizontal ex 0 still written", [](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 0); },
         "1B 28 5C 04 00 A0 05 00 00 00 00"},
        {"abs horizontal 0", [](uint8_t* b) { return ESCP2_SetAbsHorPosEx(b, 0); }, ""},
        {"abs horizontal", [](uint8_t* b) { return ESCP2_SetAbsHorPosEx(b, 0x01020304u); },
         "1B 28 24 04 00 04 03 02 01"},
        {"select colour", [](uint8_t* b) { return ESCP2_SelectColor(b, 4); }, "1B 72 04"},
        {"select colour ex 0", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 0); }, "1B 28 72 02 00 00 00"},
        {"select colour ex 2", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 2); }, "1B 28 72 02 00 00 02"},
        {"select colour ex 4", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 4); }, "1B 28 72 02 00 00 04"},
        {"select colour ex 5 has no light colour", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 5); }, ""},
        {"select colour ex 7 has no light colour", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 7); }, ""},
        {"select colour ex 8", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 8); }, "1B 28 72 02 00 01 00"},
        {"select colour ex 9", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 9); }, "1B 28 72 02 00 01 01"},
        {"select colour ex 10", [](uint8_t* b) { return ESCP2_SelectColorEx(b, 10); },
         "1B 28 72 02 00 01 02"},
        {"speed", [](uint8_t* b) { return ESCP2_SetSpeed(b); }, "1B 28 73 01 00 02"},
        {"print direction, low byte", [](uint8_t* b) { return ESCP2_SetPrintDirection(b, 0x101); },
         "1B 55 01"},
        {"mono/colour", [](uint8_t* b) { return ESCP2_SelectMono_Color_Mode(b, 2); }, "1B 28 4B 02 00 00 02"},
        {"microweave", [](uint8_t* b) { return ESCP2_SetMicroWeavingNew(b, 6, 99); },
         "1B 28 69 03 00 06 00 00"},
        {"hard weave", [](uint8_t* b) { return ESCP2_SelectHardWeave(b, 0x32); }, "1B 28 69 01 00 32"},
        {"paper source, low byte", [](uint8_t* b) { return ESCP2_SelectPaperSource(b, 0x0131); }, "1B 19 31"},
        {"dot control", [](uint8_t* b) { return ESCP2_DotControl(b, 0x30, 1); }, "1B 28 65 02 00 30 01"},
        {"dot control 7600", [](uint8_t* b) { return ESCP2_Pro7696DotControl(b, 0x11); },
         "1B 28 65 02 00 00 11"},
    };
    for (const Case& c : cases) Check(c);
}

TEST(Escp2Builders, UnitTables) {
    struct Row {
        int x, y;
        const char* ex;   // ESCP2_SetUnitEx parameters
        const char* pro;  // ESCP2_Pro7696SetUnits parameters
    };
    // The last two bytes are the base unit, A0 05 = 1440 or 40 0B = 2880, and bytes before it
    // divide it. For 1440 x 720 the third byte 1 gives 1440 / 1 across and the second byte 2 gives
    // 1440 / 2 = 720 down. For 720 x 720 both are 2.
    const std::vector<Row> rows = {
        {360, 720, "02 02 04 A0 05", "02 02 04 A0 05"},
        {720, 720, "02 02 02 A0 05", "02 02 02 A0 05"},
        {1440, 720, "02 02 01 A0 05", "02 02 01 A0 05"},
        {2880, 720, "04 04 04 A0 05", "02 02 04 A0 05"},  // the tables differ here
        {2880, 1440, "02 02 01 40 0B", "02 02 01 40 0B"},
        {1440, 1440, "02 02 01 40 0B", "02 02 02 40 0B"},  // and here
        {720, 1440, "02 02 01 40 0B", "02 02 02 40 0B"},
        {360, 360, "04 04 04 A0 05", "04 04 04 A0 05"},
        {720, 360, "04 04 04 A0 05", "04 04 04 A0 05"},
    };
    for (const Row& r : rows) {
        const std::string at = std::to_string(r.x) + " x " + std::to_string(r.y);
        // The lambda holds r by reference; Check runs it before the loop moves on.
        Check({"unit ex " + at, [&](uint8_t* b) { return ESCP2_SetUnitEx(b, r.x, r.y); },
               std::string("1B 28 55 05 00 ") + r.ex});
        Check({"unit 7600 " + at, [&](uint8_t* b) { return ESCP2_Pro7696SetUnits(b, r.x, r.y); },
               std::string("1B 28 55 05 00 ") + r.pro});
    }
}

TEST(Escp2Builders, RasterResolutionTables) {
    struct Row {
        int x, y;
        const char* pro9000;
        const char* pro9676;
    };
    // The first two bytes are the base, low byte first: 40 38 = 14400, 10 0E = 3600. The next two
    // divide it, vertical first: 720 x 360 has 0x28 = 40, so 14400 / 40 = 360 down, and 0x14 = 20,
    // so 14400 / 20 = 720 across. Swapping them would exchange the axes, which the 360 x 720 row
    // shows.
    const std::vector<Row> rows = {
        {360, 360, "10 0E 0A 0A", "10 0E 0A 0A"},
        {360, 720, "40 38 14 28", "40 38 14 28"},
        {720, 360, "40 38 28 14", "40 38 28 14"},
        {720, 720, "40 38 14 14", "40 38 14 14"},
        {1440, 1440, "40 38 14 0A", "40 38 0A 0A"},  // the tables differ here
        {1440, 720, "40 38 14 0A", "40 38 14 0A"},
        {2880, 1440, "40 38 14 14", "40 38 0A 05"},  // and here
        {2880, 720, "40 38 14 14", "40 38 0A 05"},
        {5760, 1440, "40 38 14 14", "40 38 14 14"},  // no row of its own: a well-formed default
    };
    for (const Row& r : rows) {
        const std::string at = std::to_string(r.x) + " x " + std::to_string(r.y);
        Check({"9000 " + at, [&](uint8_t* b) { return ESCP2_SetResolutionPro9000(b, r.x, r.y); },
               std::string("1B 28 44 04 00 ") + r.pro9000});
        Check({"9676 " + at, [&](uint8_t* b) { return ESCP2_SetRasterResPro9676(b, r.x, r.y); },
               std::string("1B 28 44 04 00 ") + r.pro9676});
    }
}

TEST(Escp2Builders, RemotePackets) {
    std::string zeros24;
    for (int i = 0; i < 24; ++i) zeros24 += " 00";
    // Only the two 'PP' bytes passed in depend on the paper source; the rest of the packet is the
    // same in all five cases.
    auto remote = [&](const char* pp) {
        return WithEnter(
            "1B 40", std::string("'PM' 02 00 00 00 'SN' 03 00 00 01 01 'MT' 03 00 00 00 05 'PP' 03 00 00 ") +
                         pp + " 'PC' 02 00 00 00 'MS' 08 00 00 00 03 00 A0 0B 71 10 1B 00 00 00" + zeros24);
    };
    // An argument of -1 leaves its packet out of the 9xxx command: the minimal call keeps only
    // 'IK', and the full one adds 'EX', 'AC' and 'PP' in that order. Paper sources 9 and 13 differ
    // in the middle 'PP' parameter, 03 against 02.
    const std::vector<Case> cases = {
        {"3000 flag 1", [](uint8_t* b) { return ESCP2_Remote3000(b, 1); },
         WithEnter("1B 40", "'PM' 02 00 00 00 'SN' 03 00 00 00 04 'EX' 06 00 00 00 00 00 05 01 1B 00 00 00")},
        {"3000 flag 0", [](uint8_t* b) { return ESCP2_Remote3000(b, 0); },
         WithEnter("1B 40", "'PM' 02 00 00 00 'SN' 03 00 00 00 04 'EX' 06 00 00 00 00 00 05 00 1B 00 00 00")},
        {"remote auto", [](uint8_t* b) { return ESCP2_Remote(b, 0); }, remote("01 FF")},
        {"remote tray 1", [](uint8_t* b) { return ESCP2_Remote(b, 1); }, remote("01 01")},
        {"remote tray 2", [](uint8_t* b) { return ESCP2_Remote(b, 2); }, remote("01 02")},
        {"remote manual", [](uint8_t* b) { return ESCP2_Remote(b, 3); }, remote("02 01")},
        {"remote unknown source is tray 1", [](uint8_t* b) { return ESCP2_Remote(b, 9); }, remote("01 01")},
        {"remote2", [](uint8_t* b) { return ESCP2_Remote2(b); }, "1B" + zeros24},
        {"9xxx minimal", [](uint8_t* b) { return ESCP2_RemotePro9xxx(b, -1, -1, -1, 1); },
         WithEnter("1B 40", "'IK' 02 00 00 01 1B 00 00 00")},
        {"9xxx full, roll", [](uint8_t* b) { return ESCP2_RemotePro9xxx(b, 4, 2, 9, 0); },
         WithEnter("1B 40",
                   "'IK' 02 00 00 00 'EX' 06 00 00 00 00 00 14 04 'AC' 02 00 00 02 "
                   "'PP' 03 00 00 03 00 1B 00 00 00")},
        {"9xxx no vertical line, sheet, low bytes",
         [](uint8_t* b) { return ESCP2_RemotePro9xxx(b, -1, 0x101, 13, 0x102); },
         WithEnter("1B 40", "'IK' 02 00 00 02 'AC' 02 00 00 01 'PP' 03 00 00 02 00 1B 00 00 00")},
        {"end 7600", [](uint8_t* b) { return ESCP2_RemoteEnd7696(b); },
         WithEnter("0C 1B 40", "'LD' 00 00 'JE' 01 00 00 1B 00 00 00")},
    };
    for (const Case& c : cases) Check(c);

    // Lengths the families rely on.
    uint8_t buffer[kBufferSize];
    // The lengths are sums of the parts. For the 3000: 2 reset + 13 enter + 6 'PM' + 7 'SN' + 10
    // 'EX' + 4 exit = 42. The 9xxx form grows from 25 to 48 by 'EX' 10, 'AC' 6 and 'PP' 7.
    EXPECT_EQ(ESCP2_Remote3000(buffer, 1), 42);
    EXPECT_EQ(ESCP2_Remote(buffer, 0), 88);
    EXPECT_EQ(ESCP2_Remote2(buffer), 25);
    EXPECT_EQ(ESCP2_RemotePro9xxx(buffer, -1, -1, -1, 0), 25);
    EXPECT_EQ(ESCP2_RemotePro9xxx(buffer, 1, 1, 1, 0), 48);
    EXPECT_EQ(ESCP2_RemoteEnd7696(buffer), 29);
}

TEST(Escp2Writer, CountsParametersAndWritesLittleEndian) {
    std::vector<uint8_t> buffer(400, kGuard);
    Escp2Writer w(buffer.data());
    // 300 = 0x012C, so the count reads 2C 01. It is known only at End, after the parameters are
    // written.
    w.BeginRemote("JS").Zeros(300).End();  // a count above 255 uses its high byte
    w.BeginParen('C').Le32(0xA1B2C3D4u).End();
    w.Remote("LD", {});
    const int n = w.Length();
    // 4 header bytes and 300 zeros, then 5 + 4 bytes for the ESC ( C command, then 4 for 'LD',
    // whose empty list still carries a 00 00 count.
    ASSERT_EQ(n, 4 + 300 + 9 + 4);
    EXPECT_EQ(Hex({buffer.begin(), buffer.begin() + 4}), "4A 53 2C 01");
    EXPECT_EQ(Hex({buffer.begin() + 304, buffer.begin() + n}), "1B 28 43 04 00 D4 C3 B2 A1 4C 44 00 00");
    EXPECT_EQ(buffer[static_cast<size_t>(n)], kGuard);
}

TEST(Myround, HalvesGoTowardsPlusInfinity) {
    // The finite values in int range match floor(x + 0.5): -2.5 gives -2, and -0.50001 falls to
    // -1. Out-of-range and NaN inputs need an answer of their own, because converting them
    // straight to int is undefined in C++.
    const std::vector<std::pair<double, int>> cases = {
        {0.49999, 0},     {0.5, 1},   {-0.5, 0},        {2.5, 3},          {-2.5, -2},        {-0.50001, -1},
        {84.0000001, 84}, {-3.0, -3}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {std::nan(""), 0},
    };
    for (auto [x, expected] : cases) EXPECT_EQ(myround(x), expected) << x;
    // 3 mm at 720 dpi, as the page headers compute it.
    EXPECT_EQ(myround(720 * 30 / 254.0), 85);
}

}  // namespace
