// Stylus Pro 7600/9600: page header and remote packet (names, feed adjustment, suction,
// borderless, ink types, optional commands), weave and dot control, page end, halftone modes
// with the light-ink query, and resolutions without a raster pitch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro7600.h"
#include "halftone/core/halftone.h"
#include "lfp_header_rig.h"

namespace {

using legacytest::Hex;
using legacytest::ToHex;
using lfptest::H;
using lfptest::Rig;

// The whole page end is 29 bytes: a form feed, ESC @, then a remote packet holding LD and JE,
// closed by 1B 00 00 00. The count 08 00 after ESC ( R covers one zero byte and the seven letters
// of REMOTE1. The length is also passed as a number to the page end check below, so both must
// change together.
const char kPageEnd[] = "0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"LD\" 00 00 \"JE\" 01 00 00 1B 00 00 00";
// This stops inside the remote packet, straight after REMOTE1. Whatever is appended must be remote
// commands, and the text has to supply the closing 1B 00 00 00 itself before any ESC command.
const char kEntry[] =
    "00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A 1B 40 1B 40 "
    "1B 28 52 08 00 00 \"REMOTE1\"";

// Fills the ticket with values whose bytes are easy to find in the header: vacuum power 2 becomes
// SN 05 02, ink type 49 becomes IK 31 hex, and cutting mode 1 brings in the two AC commands. Tests
// call it first and then override single fields.
void SheetJob(Rig& rig) {
    CVodraPrn& p = *rig.prn;
    p.modelID = 157;
    p.colorMode = 7;
    p.planeCount = 7;
    p.jobName = "A1";
    p.userName = "Bob";
    p.vacuumPower = 2;
    p.inkType = 49;
    p.cuttingMode = 1;
}

// The header after its filler bytes, which are checked on their own.
std::vector<uint8_t> AfterFiller(const std::vector<uint8_t>& header) {
    // ASSERT macros need a void function, so the size is checked with EXPECT and then tested again
    // by hand. Without the early return a short header would be indexed past its end.
    EXPECT_GT(header.size(), static_cast<size_t>(kPro7696FillerBytes));
    if (header.size() <= static_cast<size_t>(kPro7696FillerBytes)) return {};
    for (int i = 0; i < kPro7696FillerBytes; ++i)
        if (header[static_cast<size_t>(i)] != 0x11) {
            // Stops at the first wrong byte, so a damaged filler gives one failure with its index
            // and not one for each byte.
            ADD_FAILURE() << "filler byte " << i << " is not 0x11";
            break;
        }
    return std::vector<uint8_t>(header.begin() + kPro7696FillerBytes, header.end());
}

// Compares every byte of one header in order, so a change in the sequence or length of any command
// shows up here. The later tests decode the header and look at single commands.
TEST(Pro7600Header, GoldenHeaderOfA9600SheetJob) {
    Rig rig;
    SheetJob(rig);
    CVodraPrn& p = *rig.prn;
    p.printerResX = 1440;
    p.printerResY = 720;
    // Quality 2 at this resolution gives weave 06 in ESC ( i. The same 1440 x 720 at quality 0
    // gives 01, as the resolution table further down expects.
    p.printQuality = 2;
    // Numbers in the expected bytes are little-endian: 8419 is 20E3 hex and appears as E3 20, 8022
    // is 1F56 and appears as 56 1F, and the halved width 5953 is 1741 and appears as 41 17.
    const std::vector<uint8_t> header = rig.OpenPage(&OpenPagePro7696);
    // A4 sheet at 1440 x 720 dpi: length 8419 lines, top 85 made even (84), bottom 8022, page
    // width 11906 dots sent halved.
    EXPECT_EQ(ToHex(AfterFiller(header)),
              H(std::string(kEntry) +
                " \"JS\" 06 00 00 00 00 41 31 00 \"JU\" 06 00 00 00 00 42 6F 62"
                " \"SN\" 03 00 00 01 00 \"SN\" 03 00 00 08 00 \"SN\" 03 00 00 0A 01 \"SN\" 03 00 00 04 65"
                " \"SN\" 03 00 00 05 02 \"SN\" 03 00 00 09 00 \"FP\" 03 00 00 00 00"
                " \"SN\" 03 00 00 80 01 \"SN\" 03 00 00 81 00 \"DR\" 04 00 00 40 00 00 \"IK\" 02 00 00 31"
                " \"AC\" 02 00 00 01 \"AC\" 02 00 00 41 \"PP\" 03 00 00 02 00 \"PH\" 02 00 00 00 1B 00 00 00"
                " 1B 28 47 01 00 01"
                " 1B 28 55 05 00 02 02 01 A0 05"
                " 1B 55 01"
                " 1B 28 4B 02 00 00 02"
                " 1B 28 43 04 00 E3 20 00 00"
                " 1B 28 63 08 00 54 00 00 00 56 1F 00 00"
                " 1B 28 53 08 00 41 17 00 00 E3 20 00 00"
                " 1B 28 69 03 00 06 00 00"
                " 1B 28 65 02 00 00 10"
                " 1B 28 44 04 00 40 38 14 0A"));
    // Decoding the same bytes checks that the names can be read back as whole strings from the JS
    // and JU records.
    const prndecode::Result r = lfptest::Decode(header);
    EXPECT_EQ(r.jobNames, std::vector<std::string>{"A1"});
    EXPECT_EQ(r.userNames, std::vector<std::string>{"Bob"});
    EXPECT_TRUE(rig.log.Has(3000, "Print Quality = super"));
    EXPECT_TRUE(rig.log.Has(3000, "Dot Control = variable fine"));
    EXPECT_TRUE(rig.log.Has(3000, "\tJob Name = A1"));
    // Once the header has gone out the command count is back at zero, and the two checks after it
    // show that opening the page also installs the routines for printing and closing.
    EXPECT_EQ(rig.Block().commandLength, 0);
    EXPECT_EQ(p.pfnPrint, &ESCP2_Pro7696_PrintMW);
    EXPECT_EQ(p.pfnClosePage, &ClosePagePro7696);
}

// The limits are 126 characters for the job name and 62 for the user name. The last two rows sit
// on either side of them: 126 and 62 go out whole, while 127 and 63 lose one character.
TEST(Pro7600Header, NamesFromTheTicketAreBoundedAndDefaulted) {
    struct Case {
        std::string job, user;
        std::string sentJob, sentUser;
    } cases[] = {
        {"A1", "Bob", "A1", "Bob"},
        {"", "", "QORJOB", "QORUSER"},
        // Names that would not fit the one-byte counts (and, long enough, the buffer behind
        // the filler bytes) are cut to what the job record holds.
        {std::string(300, 'j'), std::string(40000, 'u'), std::string(126, 'j'), std::string(62, 'u')},
        {std::string(126, 'k'), std::string(62, 'v'), std::string(126, 'k'), std::string(62, 'v')},
        {std::string(127, 'k'), std::string(63, 'v'), std::string(126, 'k'), std::string(62, 'v')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job.size());
        Rig rig;
        SheetJob(rig);
        rig.prn->jobName = c.job;
        rig.prn->userName = c.user;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro7696));
        EXPECT_EQ(r.jobNames, std::vector<std::string>{c.sentJob});
        EXPECT_EQ(r.userNames, std::vector<std::string>{c.sentUser});
        EXPECT_TRUE(rig.log.Has(3000, "\tJob Name = " + c.sentJob));
        // The defaults are written back to the ticket as well as sent, so code that runs after the
        // page open sees QORJOB and QORUSER and not empty names.
        if (c.job.empty()) {
            EXPECT_EQ(rig.prn->jobName, "QORJOB");
            EXPECT_EQ(rig.prn->userName, "QORUSER");
        }
    }
}

// The listed values fit (factor - 1) * 10000 + 101: 1.0 gives 101, which is 65 hex, 1.004 gives
// 141 or 8D, and 1.01 gives 201 or C9. A factor of 0.99 gives about 1, which would fit a byte but
// still lies outside the accepted range, so the neutral 65 is sent with a warning.
TEST(Pro7600Header, FeedAdjustIsRangeTestedBeforeItIsCutToAByte) {
    struct Case {
        double factor;
        const char* sn04;  // null: neither SN 0A nor SN 04
        bool warning;
    } cases[] = {
        {1.0, "00 04 65", false},
        {1.004, "00 04 8D", false},
        {1.01, "00 04 C9", false},
        {0.99, "00 04 65", true},
        // 1.02 computes 301, whose low byte 0x2D would be sent as a valid correction; a factor
        // of 0 computes -9899, whose low byte 0x55 would too. Both are out of range: neutral.
        {1.02, "00 04 65", true},
        {0.0, "00 04 65", true},
        {-0.5, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        Rig rig;
        SheetJob(rig);
        rig.prn->paperFeedAdjust = c.factor;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro7696));
        const auto sn = lfptest::Params(r, "remote SN");
        if (c.sn04) {
            // A fatal check, because the lines after it index entries 2 and 3. SN 0A must come
            // directly before SN 04.
            ASSERT_GE(sn.size(), 4u);
            EXPECT_EQ(sn[2], H("00 0A 01"));
            EXPECT_EQ(sn[3], H(c.sn04));
        } else {
            for (const auto& s : sn) {
                EXPECT_NE(s.substr(0, 6), H("00 0A"));
                EXPECT_NE(s.substr(0, 6), H("00 04"));
            }
            // A negative factor is a request to leave the correction to the printer. It is logged
            // as such and, unlike a factor that is out of range, raises no warning.
            EXPECT_TRUE(rig.log.Has(3000, "PaperFeedAdjust = use printer setting"));
        }
        // Comparing with the flag checks both directions: the warning must appear for refused
        // factors and must be absent for the others.
        EXPECT_EQ(rig.log.Has(1000, "*** invalid feed adjust value; set no neutral"), c.warning);
    }
}

// Minus one means "not set" for the optional fields: it drops EX, AC or PP from the packet, while
// zero still sends EX and AC. For vacuum power minus one sends 0, and 1234 hex sends only its low
// byte 34.
TEST(Pro7600Header, SuctionBorderlessInkAndOptionalCommands) {
    struct Case {
        const char* name;
        int vacuum, borderless, saveRoll, ink;
        int verticalLine, cutting, source;
        // SN 84 appears only in the borderless rows and sits before SN 80, so the list checks
        // position as well as content.
        std::vector<std::string> sn;  // every SN in order
        // The last two bytes read as a signed little-endian number: D5 FF is FFD5 hex, or -43, in
        // the borderless rows, and 0 otherwise.
        const char* fp;
        const char* ik;
        // The ink type left in the ticket after the header. Type 66 is turned into 65 and the
        // unknown type 7 into 49; the other rows keep their value.
        int inkAfter;
        bool ex, ac, pp;
    } cases[] = {
        {"defaults",
         2,
         0,
         0,
         49,
         -1,
         1,
         13,
         {"00 01 00", "00 08 00", "00 0A 01", "00 04 65", "00 05 02", "00 09 00", "00 80 01", "00 81 00"},
         "00 00 00",
         "00 31",
         49,
         false,
         true,
         true},
        {"borderless",
         0x1234,
         1,
         0,
         66,
         4,
         -1,
         9,
         {"00 01 00", "00 08 00", "00 0A 01", "00 04 65", "00 05 34", "00 09 03", "00 84 02", "00 80 01",
          "00 81 00"},
         "00 D5 FF",
         "00 41",
         65,
         true,
         false,
         true},
        {"borderless, roll saved",
         -1,
         1,
         1,
         81,
         -1,
         -1,
         -1,
         {"00 01 00", "00 08 00", "00 0A 01", "00 04 65", "00 05 00", "00 09 01", "00 84 02", "00 80 01",
          "00 81 00"},
         "00 D5 FF",
         "00 51",
         81,
         false,
         false,
         false},
        {"dye black",
         0,
         0,
         0,
         128,
         0,
         0,
         13,
         {"00 01 00", "00 08 00", "00 0A 01", "00 04 65", "00 05 00", "00 09 00", "00 80 01", "00 81 00"},
         "00 00 00",
         "00 80",
         128,
         true,
         true,
         true},
        {"unknown ink",
         0,
         0,
         0,
         7,
         -1,
         -1,
         13,
         {"00 01 00", "00 08 00", "00 0A 01", "00 04 65", "00 05 00", "00 09 00", "00 80 01", "00 81 00"},
         "00 00 00",
         "00 31",
         49,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        SheetJob(rig);
        CVodraPrn& p = *rig.prn;
        p.vacuumPower = c.vacuum;
        p.bBorderless = c.borderless;
        p.bSaveRollMedia = c.saveRoll != 0;
        p.inkType = c.ink;
        p.verticalLine = c.verticalLine;
        p.cuttingMode = c.cutting;
        p.mediaSource = c.source;
        // Two pages: the second header carries what the first made of the ink type.
        for (int page = 0; page < 2; ++page) {
            const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro7696));
            std::vector<std::string> expected;
            for (const auto& s : c.sn) expected.push_back(H(s));
            EXPECT_EQ(lfptest::Params(r, "remote SN"), expected);
            EXPECT_EQ(lfptest::Param(r, "remote FP"), H(c.fp));
            EXPECT_EQ(lfptest::Param(r, "remote IK"), H(c.ik));
            EXPECT_EQ(lfptest::Param(r, "remote DR"), H("00 40 00 00"));
            EXPECT_EQ(lfptest::Param(r, "remote PH"), H("00 00"));
            EXPECT_EQ(lfptest::Params(r, "remote EX").size(), c.ex ? 1u : 0u);
            EXPECT_EQ(lfptest::Params(r, "remote AC").size(), c.ac ? 2u : 0u);
            EXPECT_EQ(lfptest::Params(r, "remote PP").size(), c.pp ? 1u : 0u);
            if (c.pp) {
                // Source 9, the roll, is sent as 03 and source 13 as 02. The row with source -1
                // never gets here, since it has no PP.
                EXPECT_EQ(lfptest::Param(r, "remote PP"), c.source == 9 ? H("00 03 00") : H("00 02 00"));
            }
            // The second AC carries 41 whether the ticket asked for cutting mode 0 or 1, so one
            // expected value serves both rows.
            if (c.ac) {
                EXPECT_EQ(lfptest::Params(r, "remote AC")[1], H("00 41"));
            }
            EXPECT_EQ(p.inkType, c.inkAfter);
            // Each open is paired with a close, which releases the command buffer before the next
            // page is opened on the same ticket.
            ClosePagePro7696(rig.prn.get());
        }
    }
}

// Each row opens a fresh A4 sheet, so nothing but resolution and quality differs between them. Top
// and width are counted in lines of the vertical resolution, which is why they grow with y and
// hardly change with x.
TEST(Pro7600Header, UnitsWeaveDotControlAndPageSizeByResolution) {
    struct Case {
        int x, y, quality;
        // The last two bytes are a base, A0 05 for 1440 or 40 0B for 2880, and the bytes before
        // them are divisors. At 1440 x 720 these are 1440 / 720 = 2, twice, and 1440 / 1440 = 1.
        // The 720 x 360 row has 4 in all three places, the same as 360 x 360.
        const char* unit;    // ESC ( U parameters
        // Among these rows weave is off only at 360 dots across with quality 0. Quality 1 turns it
        // on at 360 x 360, and 720 x 360 has it on even at quality 0.
        const char* weave;   // ESC ( i parameters
        const char* dot;     // ESC ( e parameters
        // A little-endian base followed by the vertical and horizontal pitch. 40 38 is 14400, so
        // 1440 x 720 gives 14400 / 720 = 20 (14 hex) and 14400 / 1440 = 10 (0A). At 360 x 360 the
        // base is 10 0E, or 3600, and both pitches are 10.
        const char* raster;  // ESC ( D parameters
        // The width is scaled to the vertical resolution and rounded down: 720 x 360 has 5953
        // dots, sent as 2976, while 360 x 720 has 2977 dots, sent as 5954.
        uint32_t top, paperWidth;
    } cases[] = {
        {360, 360, 1, "04 04 04 A0 05", "01 00 00", "00 11", "10 0E 0A 0A", 42, 2977},
        {360, 360, 0, "04 04 04 A0 05", "00 00 00", "00 11", "10 0E 0A 0A", 42, 2977},
        {720, 360, 0, "04 04 04 A0 05", "01 00 00", "00 11", "40 38 28 14", 42, 2976},
        {720, 720, 2, "02 02 02 A0 05", "01 00 00", "00 10", "40 38 14 14", 84, 5953},
        {1440, 1440, 2, "02 02 02 40 0B", "06 00 00", "00 10", "40 38 0A 0A", 170, 11906},
        {1440, 720, 0, "02 02 01 A0 05", "01 00 00", "00 10", "40 38 14 0A", 84, 5953},
        {2880, 1440, 1, "02 02 01 40 0B", "01 00 00", "00 05", "40 38 0A 05", 170, 11906},
        {360, 720, 0, "02 02 04 A0 05", "00 00 00", "00 11", "40 38 14 28", 84, 5954},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "x" + std::to_string(c.y) + " quality " +
                     std::to_string(c.quality));
        Rig rig;
        SheetJob(rig);
        rig.prn->printerResX = c.x;
        rig.prn->printerResY = c.y;
        rig.prn->printQuality = c.quality;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro7696));
        EXPECT_EQ(lfptest::Param(r, "ESC ( U"), H(c.unit));
        EXPECT_EQ(lfptest::Param(r, "ESC ( i"), H(c.weave));
        EXPECT_EQ(lfptest::Param(r, "ESC ( e"), H(c.dot));
        EXPECT_EQ(lfptest::Param(r, "ESC ( D"), H(c.raster));
        EXPECT_EQ(lfptest::Param(r, "ESC ( K"), H("00 02"));
        const std::vector<uint8_t> format = Hex(lfptest::Param(r, "ESC ( c"));
        ASSERT_EQ(format.size(), 8u);
        // The shift binds tighter than the bar, so this joins a low and a high byte. Two bytes are
        // enough because the largest top here is 170.
        EXPECT_EQ(static_cast<uint32_t>(format[0] | format[1] << 8), c.top);
        const std::vector<uint8_t> s = Hex(lfptest::Param(r, "ESC ( S"));
        ASSERT_EQ(s.size(), 8u);
        EXPECT_EQ(static_cast<uint32_t>(s[0] | s[1] << 8 | s[2] << 16), c.paperWidth);
    }
}

TEST(Pro7600Page, ResolutionWithoutARasterPitchIsRefusedAtPageOpen) {
    Rig rig;
    SheetJob(rig);
    // 1080 divides neither 14400 nor 3600 evenly, so ESC ( D has no whole pitch for it.
    rig.prn->printerResX = 1080;
    EXPECT_TRUE(rig.OpenPage(&OpenPagePro7696, -7).empty());
    EXPECT_TRUE(rig.log.Has(0, legacytest::ResolutionRefusal(
                                   "OpenPagePro7696: Invalid resolution ( 1080 x 720)", 1080, 720, 157)));
    // A refused open must leave the ticket without a print routine and without a command buffer,
    // so there is nothing to print through or to release.
    EXPECT_EQ(rig.prn->pfnPrint, nullptr);
    EXPECT_EQ(rig.Block().pCommandBuffer, nullptr);
}

TEST(Pro7600Page, RollPageSizeNarrowPageAndPageEnd) {
    lfptest::ExpectPageEndBuilder(&Pro7696PageEnd, 29, kPageEnd);

    Rig rig;
    SheetJob(rig);
    CVodraPrn& p = *rig.prn;
    p.mediaSource = 9;
    // One dot is the narrowest page that can be opened; a width of zero is refused further down.
    // It shows that the command buffer keeps its minimum size however little raster data the page
    // needs.
    p.printWidth = 1;
    p.planeLineBytes = 4;
    const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro7696));
    // Roll: the printed size plus 6 mm; the bottom allowance is 3 mm.
    EXPECT_EQ(p.mediaWidth, 0 + 60);  // one dot is 0.35 mm
    // Media sizes are in tenths of a millimetre, so the added 60 is the 6 mm.
    EXPECT_EQ(p.mediaHeight, 176 + 60);
    const std::vector<uint8_t> format = Hex(lfptest::Param(r, "ESC ( c"));
    ASSERT_EQ(format.size(), 8u);
    // Bytes 4 and 5 hold the bottom position. The height of 23.6 mm is about 669 lines at 720 dpi,
    // and taking off 3 mm, about 85 lines, leaves 584.
    EXPECT_EQ(format[4] | format[5] << 8, 584);
    EXPECT_GE(rig.Block().commandBytes, static_cast<size_t>(kPro7696CommandBytes));

    // Drops the recorded header, so the check after the close sees only what the close itself
    // wrote.
    rig.rec.blocks.clear();
    EXPECT_EQ(ClosePagePro7696(&p), 0);
    // A fatal failure inside a helper returns only from that helper. This wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(legacytest::ExpectOnlyPageEnd(rig.rec, Hex(kPageEnd)));
    EXPECT_EQ(rig.Block().pCommandBuffer, nullptr);

    Rig empty;
    empty.prn->printWidth = 0;
    empty.OpenPage(&OpenPagePro7696, -4);
    Rig refused;
    SheetJob(refused);
    // The open page block is refused, so building the header fails with -2. That code is logged,
    // and the page open is expected to answer with its own code, -5.
    refused.rec.refuseTag = SPLTAG_OPEN_PAGE;
    refused.OpenPage(&OpenPagePro7696, -5);
    EXPECT_TRUE(refused.log.Has(0, "OpenPagePro7696::InitPro7696Header returns error code (-2)"));
    EXPECT_EQ(ESCP2_Pro7696_PrintMW(nullptr), 3);
    EXPECT_EQ(OpenPagePro7696(nullptr), -1);
}

// The mode depends on halftone setting, colour mode and resolution together. Setting 4 and setting
// 3 pick different modes for the same page: seven colours at 720 x 720 give 36 and 16.
TEST(Pro7600Halftone, ModeTableAndTheLightInkQuery) {
    SKIP_WITHOUT_STUBS();
    legacytest::TempDir dir;
    std::ifstream in(legacytest::KlnFixture("layout-7.kln"));
    std::stringstream text;
    text << in.rdbuf();
    // A copy of the seven colour layout with one extra line, LIMITLIGHT. The first two table rows
    // differ only in this file, so they show that the line changes the answer of the query and not
    // the halftone mode.
    const std::string limited = dir.File("limited.kln", text.str() + "\nLIMITLIGHT\n");

    struct Case {
        int colorMode, x, y, setting;
        std::string kln;
        // The 2880 dpi rows use one bit per dot and the others two. The mode number is needed
        // beside the log text, because one text can stand for two modes: "SE
        // (SUPERENHVDSCMYKcm1X1)" is logged for 15 at 360 x 360 and for 14 at 360 x 720.
        int mode, bits, metaPatch;
        const char* log;  // null: the choice is not logged
    } cases[] = {
        {7, 720, 720, 4, limited, 36, 2, 1, "InitHalftonePro7696: Halftone mode = EPSONPROXX600VDS_CMYKcmk"},
        {7, 720, 720, 4, "layout-7.kln", 36, 2, 0,
         "InitHalftonePro7696: Halftone mode = EPSONPROXX600VDS_CMYKcmk"},
        {7, 720, 360, 4, "layout-7.kln", 38, 2, 0,
         "InitHalftonePro7696: Halftone mode = SUPERENH2VDS_CMYKcmk2x1 (SE2)"},
        {7, 360, 720, 4, "layout-7.kln", 37, 2, 0,
         "InitHalftonePro7696: Halftone mode = EPSONPROXX600VDS_CMYKcmk(SE2)"},
        {7, 360, 360, 4, "layout-7.kln", 37, 2, 0,
         "InitHalftonePro7696: Halftone mode = SuperEnhVDSCMYKcmk1x1(SE2)"},
        {6, 720, 720, 4, "layout-6.kln", 39, 2, 0,
         "InitHalftonePro7696: Halftone mode = SuperEnhVDSCMYKcm1x1(SE2)"},
        {6, 1440, 720, 4, "layout-6.kln", 41, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE2(EPSONVDS_CMYKcm2x1)"},
        {7, 1440, 720, 4, "layout-7.kln", 38, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE2(EPSONVDS_CMYKcmk2x1)"},
        {7, 2880, 1440, 4, "layout-7.kln", 26, 1, 0,
         "InitHalftonePro7696: Halftone mode = SE2(EPSONSUPERENH2FIXED)"},
        {6, 360, 360, 3, "layout-6.kln", 15, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcm1X1)"},
        {6, 360, 720, 3, "layout-6.kln", 14, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcm1X1)"},
        {7, 360, 720, 3, "layout-7.kln", 16, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcmk1X1)"},
        {6, 720, 720, 3, "layout-6.kln", 14, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcm2X1)"},
        {7, 720, 360, 3, "layout-7.kln", 17, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcmk2X1)"},
        {7, 720, 720, 3, "layout-7.kln", 16, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcmk2X1)"},
        {6, 1440, 720, 3, "layout-6.kln", 15, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcm2X1)"},
        {7, 1440, 1440, 3, "layout-7.kln", 17, 2, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHVDSCMYKcmk2X1)"},
        {4, 2880, 1440, 3, "layout-4.kln", 2, 1, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHCMYK2X1)"},
        {6, 2880, 1440, 3, "layout-6.kln", 4, 1, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHCMYKcm2X1)"},
        {7, 2880, 720, 3, "layout-7.kln", 5, 1, 0,
         "InitHalftonePro7696: Halftone mode = SE (SUPERENHCMYKcmk2X1)"},
        {9, 1080, 720, 3, "layout-7.kln", 37, 2, 0,
         "InitHalftonePro7696: Image type = unknown (9); set to CMYKcmk"},
        {7, 720, 720, 20, "layout-7.kln", 37, 2, 0, nullptr},
        {7, 720, 720, 6, "layout-7.kln", 51, 2, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colorMode) + " " + std::to_string(c.x) + "x" + std::to_string(c.y) +
                     " setting " + std::to_string(c.setting) + " " + c.kln);
        Rig rig;
        CVodraPrn& p = *rig.prn;
        lfptest::HalftoneCase(rig, c.colorMode, c.x, c.y, c.setting);
        const int result = lfptest::SetUpHalftone(rig, &InitHalftonePro7696, c.kln);
        ASSERT_NE(p.halftone, nullptr);
        EXPECT_EQ(p.halftone->halftoneMode, c.mode);
        EXPECT_EQ(p.halftone->bitsPerDot, c.bits);
        // The page block must carry the same dot depth as the halftone object.
        EXPECT_EQ(rig.Block().bitsPerDot, c.bits);
        EXPECT_EQ(p.metaPatch, c.metaPatch);
        EXPECT_EQ(rig.log.Has(1000, "***MetaPatch"), c.metaPatch > 0);
        if (c.log) {
            EXPECT_TRUE(rig.log.HasText(c.log)) << rig.log.Dump();
        }
        // Setting 6 selects mode 51, which screens gray and needs its own fields set. Its three
        // dot levels match the nonzero values a two-bit dot can hold.
        if (c.mode == 51) {
            EXPECT_EQ(p.halftone->bGrayScreening, 1);
            EXPECT_EQ(p.halftone->screeningLayout, 0);
            EXPECT_EQ(p.halftone->screeningDotLevels, 3);
        } else if (!(c.colorMode == 9)) {
            // (An unknown colour mode is halftoned as the family's default ink set, but the
            // linearization tables are asked for by the ticket's colour mode.)
            EXPECT_EQ(result, 0) << rig.log.Dump();
        }
        // Only a job whose setup succeeded is closed. The row with colour mode 9 may arrive here
        // with an error, since its result is not checked.
        if (result == 0) p.halftone->CloseJob(&p);
    }

    // Without the library the query answers -2 and the mode stays (the job then fails to open
    // for want of its linearization tables).
    Rig rig;
    CVodraPrn& p = *rig.prn;
    p.colorMode = 7;
    p.halftoneSetting = 4;
    p.printWidth = 40;
    p.printHeight = 2;
    // The initializer passed here does nothing and reports success, so the rest of the job is
    // prepared without choosing a mode. The real initializer then runs by hand, after the
    // application folder has been pointed at a directory that holds only the copied layout.
    lfptest::SetUpHalftone(
        rig, [](CVodraPrn*) { return 0; }, "layout-7.kln");
    p.applicationFolder = dir.path;
    EXPECT_EQ(InitHalftonePro7696(&p), -1);
    ASSERT_NE(p.halftone, nullptr);
    EXPECT_EQ(p.metaPatch, -2);
    // The failed query leaves the same mode as the 720 x 720 rows with setting 4, and the halftone
    // object still exists although the call returned -1.
    EXPECT_EQ(p.halftone->halftoneMode, 36);
}

}  // namespace
