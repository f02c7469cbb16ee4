// The SC-S30600 direct job flow: the open-job block item by item, the failure of its halftoner,
// and the lines and pages as the printer receives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/remote/stylus_pro.h"
#include "backend/surecolor/surecolor_s30600.h"
#include "backend/surecolor_direct/surecolor_direct_test_support.h"
#include "job/vodra_prn.h"

namespace {

using legacytest::Hex;
using legacytest::ToHex;
using scdirect::Bytes;
using scdirect::HexOf;

// The driver is given the logger's address, so the log is declared before it; members are
// destroyed in reverse, which ends the driver while its logger still exists.
struct Job {
    legacytest::Log log;
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
    legacytest::Recorder rec;
    Job() {
        // The recorder is attached first, so that it holds whatever the job sends from here on.
        rec.Attach(*prn);
        scdirect::SetUpDirectJob(*prn, 3209, 720, 720);
    }
};

TEST(SureColorS30600, OpenJobBlockInOrderAndNoCloseOrCancelAfterAFailedHalftoner) {
    Job j;
    scdirect::SetMechanismTicket(*j.prn);
    // The halftoner starts only after the open-job block has gone out, so the call fails with -1
    // and yet leaves exactly one block; a close-job or cancel block would raise that count.
    EXPECT_EQ(OpenJobSureColor(j.prn.get()), -1);
    ASSERT_EQ(j.rec.blocks.size(), 1u);
    EXPECT_EQ(j.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    const std::vector<uint8_t>& got = j.rec.blocks[0].bytes;
    const ByteString block(got.begin(), got.end());

    // Margins of 0 became 5.08 mm = 144 dots at 720 dpi.
    EXPECT_EQ(j.prn->marginLeft, 144);
    EXPECT_EQ(j.prn->marginBottom, 144);
    ByteString want = ByteString(16384, '\x11');
    want += Bytes("00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A 1B 40 1B 40");
    want += Bytes("1B 28 52 08 00 00 \"REMOTE1\"");
    // The expected text comes from the same CSTYLUSPRO builders, so this part checks the order and
    // arguments of the items, not their encoding.
    want += CSTYLUSPRO::StartJob("job") + CSTYLUSPRO::SetUserName("user") + CSTYLUSPRO::SetJobHostName("") +
            CSTYLUSPRO::SetDriverInformation("") + CSTYLUSPRO::SetOSInformation("");
    want += Bytes(scdirect::kMechanismSettings);
    // Multi-byte numbers are little-endian: 88 02 00 00 is 0x288 = 648, and 40 0B is 0xB40 = 2880,
    // the base unit that 04 divides into 720 dpi.
    want += Bytes(
        "\"PP\" 03 00 00 03 00 \"AC\" 02 00 00 40 \"EX\" 06 00 00 00 00 00 05 00 "
        "\"DR\" 04 00 00 01 78 00 \"DR\" 04 00 00 40 00 00 "
        "\"IK\" 02 00 00 31 1B 00 00 00 "
        "1B 40 1B 28 47 01 00 01 1B 28 55 05 00 08 04 04 40 0B 1B 55 01 1B 28 4B 02 00 00 02 "
        "1B 28 69 03 00 01 F0 00 1B 28 65 02 00 00 11 "
        "1B 28 45 02 00 00 01 "  // dot size 3: n = 2, M = 1
        // top 0; e = round(127 * 7200 / 254) = 3600 > 144 + 500; bottom 1800.
        "1B 28 63 08 00 00 00 00 00 08 07 00 00 "
        // width: (144 + 144 + 1000) / 2 + 0.5 -> 644, up to 648; length (144 + 500 + 144) / 2 -> 394.
        "1B 28 53 08 00 88 02 00 00 8A 01 00 00 "
        "1B 28 44 04 00 40 38 14 14");
    EXPECT_EQ(HexOf(block.substr(16384)), HexOf(want.substr(16384)));
    EXPECT_EQ(block.size(), want.size());
    EXPECT_TRUE(j.log.Has(0, "CSureColor::OpenJob: returns error code -1!"));
    // A failed open still leaves the job object in pIntern; closing the job releases it and clears
    // the pointer.
    CloseJobSureColor(j.prn.get());
    EXPECT_EQ(j.prn->pIntern, nullptr);
}

TEST(SureColorS30600, HeaterListTooShortBecomesPrinterSettings) {
    Job j;
    // Two entries where three are needed: the whole list is replaced by -1.0, and the two valid
    // temperatures are not kept.
    j.prn->heaterCelsius = {40.0, 45.0};
    OpenJobSureColor(j.prn.get());
    EXPECT_EQ(j.prn->heaterCelsius, (std::vector<double>{-1.0, -1.0, -1.0}));
    EXPECT_TRUE(j.log.Has(1000, "OpenJobSureColor: invalid heater setting; set to use printer setting"));
    CloseJobSureColor(j.prn.get());
}

TEST(SureColorS30600, MarginsSetAreKept) {
    Job j;
    // Each margin is defaulted on its own: the left one, still 0, becomes 144, while this one
    // stays at 85.
    j.prn->marginRight = 85;  // 3 mm
    OpenJobSureColor(j.prn.get());
    EXPECT_EQ(j.prn->marginLeft, 144);
    EXPECT_EQ(j.prn->marginRight, 85);
    CloseJobSureColor(j.prn.get());
}

TEST(SureColorS30600, DotSizeToLayering) {
    struct Row {
        int dot;
        uint8_t m;
    };
    // The rows fit dot size minus 2 from 3 to 9 (3 gives 1, 9 gives 7) and 0 outside that range,
    // so 10 falls back to 0.
    for (Row row : {Row{0, 0}, Row{1, 0}, Row{2, 0}, Row{3, 1}, Row{9, 7}, Row{10, 0}}) {
        Job j;
        j.prn->dotSize = row.dot;
        CSC_S306x0HT o(j.prn.get());
        const ByteString b = o.OpenJobBlock();
        // The explicit length of 6 keeps the zero bytes, which would otherwise end the string
        // early; the layering value is the byte right after these six.
        const std::string cmd = std::string("\x1B(E\x02\x00\x00", 6);
        const size_t at = b.find(cmd);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(static_cast<uint8_t>(b[at + 6]), row.m) << row.dot;
    }
}

// Two pages of two lines at a left offset of 13 and a top offset of 5.
TEST(SureColorS30600, LinesAndPages) {
    Job j;
    j.prn->imageLeft = 13;
    j.prn->imageTop = 5;
    CSC_S306x0HT o(j.prn.get());
    j.prn->planeCount = 4;
    j.prn->planeLineBytes = 3;
    // Four planes of 3 bytes in the order cyan, magenta, yellow, black; only magenta has no run.
    std::vector<uint8_t> planes = {0, 0, 0, 1, 2, 3, 0, 0, 0, 9, 9, 9};
    j.prn->pPlanes = planes.data();
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(o.OpenPage(), 0);
        EXPECT_EQ(o.Print(nullptr), 0);
        EXPECT_EQ(o.Print(nullptr), 0);
        EXPECT_EQ(o.ClosePage(), 0);
    }
    // The driver only borrows the vector's buffer, and the vector is destroyed before the job, so
    // the pointer is cleared first.
    j.prn->pPlanes = nullptr;
    // Per page: one open block, two lines of four planes, one form feed. Page two therefore starts
    // at block 10, and its lines at 11 and 15.
    ASSERT_EQ(j.rec.blocks.size(), 2u * (1 + 8 + 1));
    const auto hex = [&](size_t i) { return ToHex(j.rec.blocks[i].bytes); };
    EXPECT_EQ(j.rec.blocks[0].tag, SPLTAG_OPEN_PAGE);
    EXPECT_TRUE(j.rec.blocks[0].bytes.empty());
    // The left offset of 13 is rounded up to the 8-dot grid, giving 16 (hex 10).
    const std::string pos = "1B 28 24 04 00 10 00 00 00 ";
    // Only a line's first plane carries the vertical move, here 5. In PackBits, FE 00 repeats the
    // zero byte 257 - 254 = 3 times.
    EXPECT_EQ(hex(1),
              ToHex(Hex("1B 28 76 04 00 05 00 00 00 " + pos + "1B 69 02 01 02 03 00 01 00 FE 00 0D")));
    // PackBits would not shorten 01 02 03, so the compression byte after the colour code is 00 and
    // the bytes go out raw.
    EXPECT_EQ(hex(2), ToHex(Hex(pos + "1B 69 01 00 02 03 00 01 00 01 02 03 0D")));
    EXPECT_EQ(hex(3), ToHex(Hex(pos + "1B 69 04 01 02 03 00 01 00 FE 00 0D")));
    EXPECT_EQ(hex(4), ToHex(Hex(pos + "1B 69 00 01 02 03 00 01 00 FE 09 0D")));
    EXPECT_EQ(hex(5),
              ToHex(Hex("1B 28 76 04 00 01 00 00 00 " + pos + "1B 69 02 01 02 03 00 01 00 FE 00 0D")));
    EXPECT_EQ(j.rec.blocks[9].tag, SPLTAG_CLOSE_PAGE);
    EXPECT_EQ(hex(9), ToHex(Hex("0C")));
    // Every page starts at the top of its sheet: its first line moves by the top offset again,
    // and the left offset is not added twice.
    EXPECT_EQ(hex(11),
              ToHex(Hex("1B 28 76 04 00 05 00 00 00 " + pos + "1B 69 02 01 02 03 00 01 00 FE 00 0D")));
    EXPECT_EQ(hex(15),
              ToHex(Hex("1B 28 76 04 00 01 00 00 00 " + pos + "1B 69 02 01 02 03 00 01 00 FE 00 0D")));
}

TEST(SureColorS30600, LeftOffsetZeroSendsNoHorizontalMove) {
    Job j;
    CSC_S306x0HT o(j.prn.get());
    j.prn->planeCount = 4;
    j.prn->planeLineBytes = 1;
    std::vector<uint8_t> planes = {0x55, 0x55, 0x55, 0x55};
    j.prn->pPlanes = planes.data();
    // No page is opened here, so the four blocks are just the four planes. The vertical move is
    // sent even when it is 0, unlike the horizontal one.
    EXPECT_EQ(o.Print(nullptr), 0);
    j.prn->pPlanes = nullptr;
    ASSERT_EQ(j.rec.blocks.size(), 4u);
    EXPECT_EQ(ToHex(j.rec.blocks[0].bytes),
              ToHex(Hex("1B 28 76 04 00 00 00 00 00 1B 69 02 00 02 01 00 01 00 55 0D")));
    for (const auto& b : j.rec.blocks) EXPECT_EQ(ToHex(b.bytes).find("1B 28 24"), std::string::npos);
}

TEST(SureColorS30600, NullJobDriverIsRefused) {
    EXPECT_EQ(OpenJobSureColor(nullptr), -1);
}

}  // namespace
