// Stylus Pro 10000/10600: page header and remote packet, feed adjustment, ink types, weave
// modes, page end, halftone modes, and the command buffer of narrow pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro10000.h"
#include "halftone/core/halftone.h"
#include "lfp_header_rig.h"

namespace {

using legacytest::Hex;
using legacytest::ToHex;
using lfptest::H;
using lfptest::kPageEnd;
using lfptest::Rig;

// Drives the page and halftone hooks of one printer family and checks both the bytes they send and
// the fields they leave behind in the printer structure. The fields are filled first, because the
// open hook reads them while it builds the page header; that hook also installs the print and
// close hooks and provides the command buffer. Calls therefore run open, then print or another
// remote packet, then close, which drops the buffer again. The halftone test goes through the
// set-up function instead and reads back the mode, dot depth and setting it chose.
TEST(Pro10000Header, GoldenHeaderOfA10600RollJob) {
    Rig rig;
    CVodraPrn& p = *rig.prn;
    p.modelID = 159;
    p.dotSize = 17;
    p.printQuality = 0;
    p.mediaSource = 9;
    p.inkType = 66;
    p.verticalLine = 4;
    p.cuttingMode = 1;
    p.printDirection = 0;
    const std::vector<uint8_t> header = rig.OpenPage(&OpenPagePro10xxx);
    // 700 x 500 dots at 720 dpi on the roll: page 307 x 236 (1/10 mm), 871 x 669 dots, top 84,
    // bottom 584.
    EXPECT_EQ(ToHex(header),
              H("1B 40 "
                "1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"SN\" 03 00 00 01 00 "
                "\"SN\" 03 00 00 0A 01 \"SN\" 03 00 00 04 65 \"DR\" 04 00 00 01 00 00 \"IK\" 02 00 00 41 "
                "\"EX\" 06 00 00 00 00 00 14 04 \"AC\" 02 00 00 01 \"AC\" 02 00 00 40 \"PP\" 03 00 00 03 00 "
                "1B 00 00 00 "
                "1B 28 47 01 00 01 "
                "1B 28 55 05 00 02 02 02 A0 05 "
                "1B 55 00 "
                "1B 28 69 01 00 32 "
                "1B 28 65 02 00 00 11 "
                "1B 28 43 04 00 9D 02 00 00 "
                "1B 28 63 08 00 54 00 00 00 48 02 00 00 "
                "1B 28 53 08 00 67 03 00 00 9D 02 00 00 "
                "1B 28 44 04 00 40 38 14 14"));
    lfptest::Decode(header);
    // The open hook works the page size out from the image: 700 dots at 720 dpi are 247 tenths of
    // a millimetre and 500 dots are 176, and on roll paper each direction gains 60, which gives
    // 307 and 236.
    EXPECT_EQ(p.mediaWidth, 307);
    EXPECT_EQ(p.mediaHeight, 236);
    EXPECT_TRUE(rig.log.Has(3000, "InitPro10000Header: Page[x,y] = [307,236] 10th mm"));
    EXPECT_TRUE(rig.log.Has(3000, "ESCP2_RemotePro10000: Ink Type = UltraChrome 2xMatte"));
    EXPECT_TRUE(rig.log.Has(3000, "InitPro10000Header: dot size = 0x11"));
    // Opening the page also installs the family's print and close hooks, so whoever calls through
    // these pointers must have opened a page first.
    EXPECT_EQ(p.pfnPrint, &ESCP2_Pro10000_PrintMW);
    EXPECT_EQ(p.pfnClosePage, &ClosePagePro10000);
}

// The value sent is 101 (0x65) for a neutral factor plus one for each 1/10000 above it: 1.01 gives
// 201, or C9. The fraction is dropped, not rounded, so 1.005, which binary floating point holds
// slightly low, gives 150 (96) instead of 151. For the same reason 0.99 ends at 0, which already
// counts as out of range.
TEST(Pro10000Header, FeedAdjustIsRangeTestedBeforeItIsCutToAByte) {
    struct Case {
        double factor;
        const char* sn04;
        bool warning;
    } cases[] = {
        {1.0, "00 04 65", false},
        {1.01, "00 04 C9", false},
        {1.005, "00 04 96", false},
        {0.99, "00 04 65", true},  // computes 0
        {0.0, "00 04 00", false},  // no factor: nothing is asked of the printer
        {-1.0, "00 04 00", false},
        // 1.02 computes 301 and 3.0 computes 20101: cut to a byte they would read as 45 and 133,
        // corrections the user never asked for. They are out of range and become neutral.
        {1.02, "00 04 65", true},
        {3.0, "00 04 65", true},
        {0.5, "00 04 65", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        // A new rig for each factor starts with an empty log, so a warning from an earlier case
        // cannot satisfy the check below.
        Rig rig;
        rig.prn->modelID = 155;
        rig.prn->paperFeedAdjust = c.factor;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro10xxx));
        const auto sn = lfptest::Params(r, "remote SN");
        // The three SN commands are told apart by position alone, so their number has to be
        // certain before they are indexed. Even a factor of zero or less keeps the third one, with
        // the value 00.
        ASSERT_EQ(sn.size(), 3u);
        // The SN before the feed command must stay the same whatever the factor is.
        EXPECT_EQ(sn[1], H("00 0A 01"));
        EXPECT_EQ(sn[2], H(c.sn04));
        EXPECT_EQ(rig.log.Has(1000, "ESCP2_RemotePro10000: invalid feed adjust value; set no neutral"),
                  c.warning);
    }
}

// The ink type is translated by model, and the translation can be written back: 66 on model 159 is
// sent as 41 and stored as 65, while model 156 sends 00 for the same 66 and leaves the field
// alone. A number the model has no name for, such as 7, is passed on unchanged.
TEST(Pro10000Header, InkTypeByModel) {
    struct Case {
        int model, inkType;
        const char* ik;
        const char* log;
        int inkAfter;
    } cases[] = {
        {159, 66, "00 41", "ESCP2_RemotePro10000: Ink Type = UltraChrome 2xMatte", 65},
        {159, 65, "00 41", "ESCP2_RemotePro10000: Ink Type = EPSON UltraChrome Matte Black", 65},
        {159, 33, "00 21", "ESCP2_RemotePro10000: Ink Type = EPSON UltraChrome Photo Black", 33},
        {159, 7, "00 07", "ESCP2_RemotePro10000: Ink Type = ", 7},
        {155, 1, "00 01", "ESCP2_RemotePro10000: Ink Type = Pigment", 1},
        {156, 66, "00 00", "ESCP2_RemotePro10000: Ink Type = Dye", 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " ink " + std::to_string(c.inkType));
        Rig rig;
        rig.prn->modelID = c.model;
        rig.prn->inkType = c.inkType;
        // Two pages: the second header carries what the first made of the ink type.
        for (int page = 0; page < 2; ++page) {
            const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro10xxx));
            EXPECT_EQ(lfptest::Param(r, "remote IK"), H(c.ik));
            // The stored value has to be a fixed point. The second header starts from 65 where the
            // first started from 66, and it must still send 41.
            EXPECT_EQ(rig.prn->inkType, c.inkAfter);
            // Closing gives up the command buffer of this page before the next open asks for one.
            ClosePagePro10000(rig.prn.get());
        }
        // The log covers both pages, so one match is enough. For ink type 66 the 2xMatte line can
        // come only from the first page, because the second one opens with 65.
        EXPECT_TRUE(rig.log.Has(3000, c.log)) << rig.log.Dump();
    }
}

// The packet has a fixed part of 61 bytes. EX adds 10 and the two AC commands add 12 together, so
// the four cases give 61, 83, 71 and 73. Only -1 leaves an optional command out: a vertical line
// of 0 still sends EX.
TEST(Pro10000Header, PacketLengthAndPaperPath) {
    struct Case {
        int verticalLine, cuttingMode, source;
        int length;
        const char* pp;
        int sourceAfter;
    } cases[] = {
        // Reset and remote entry, three SN, DR, IK, PP, exit.
        {-1, -1, 9, 61, "00 03 00", 9},
        {4, 1, 13, 83, "00 02 00", 13},
        {0, -1, 13, 71, "00 02 00", 13},
        {-1, 2, 1, 73, "00 03 00", 9},  // an unknown path prints as roll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Rig rig;
        rig.prn->modelID = 156;
        rig.prn->verticalLine = c.verticalLine;
        rig.prn->cuttingMode = c.cuttingMode;
        rig.prn->mediaSource = c.source;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro10xxx));
        EXPECT_EQ(lfptest::Param(r, "remote PP"), H(c.pp));
        EXPECT_EQ(rig.prn->mediaSource, c.sourceAfter);
        // The builder is called a second time on the open page because the open hook does not hand
        // out the packet length. The call comes after the check of the source field, so that check
        // sees only what opening the page did.
        EXPECT_EQ(ESCP2_RemotePro10000(rig.prn.get()), c.length);
        EXPECT_EQ(lfptest::Params(r, "remote AC").size(), c.cuttingMode == -1 ? 0u : 2u);
        EXPECT_EQ(lfptest::Params(r, "remote EX").size(), c.verticalLine == -1 ? 0u : 1u);
    }
    {
        // Sheets from an unknown path: the height was figured with the sheet allowance (17 mm)
        // before the path became roll, the bottom margin with the roll's (3 mm).
        Rig rig;
        rig.prn->modelID = 155;
        rig.prn->mediaSource = 1;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro10xxx));
        // 176 is the image height in tenths of a millimetre, 500 lines at 720 dpi, and 170 is the
        // sheet allowance. A roll page of the same image would be 236 high.
        EXPECT_EQ(rig.prn->mediaHeight, 176 + 170);
        const std::vector<uint8_t> format = Hex(lfptest::Param(r, "ESC ( c"));
        ASSERT_EQ(format.size(), 8u);
        // ESC ( c holds the top and then the bottom margin as four bytes each, low byte first. The
        // two low bytes of the bottom margin are enough for 896.
        EXPECT_EQ(format[4] | format[5] << 8, 896);  // myround((346 - 30) x 720 / 254)
        EXPECT_TRUE(rig.log.Has(2000, "InitPro10000Header: PaperPath = invalid PaperPath! Set to Roll"));
    }
}

// The width is rounded up before it is halved, and the halving drops the remainder: at 1440 x 720
// a width of 1740.5 becomes 1741 and then 870. At 360 x 720 it goes from 436 to 872 and then to
// 1744. The weave digit depends on the dot size as well, since 360 x 720 gives 1 with dot size 16
// but 3 with dot size 2.
TEST(Pro10000Header, WeaveModeAndPaperWidthByDotsAndResolution) {
    struct Case {
        int dotSize, x, y, quality;
        char weave;
        // ESC ( S width of a page 307 x 1/10 mm wide: ceil(307 x x / 254), halved when x > y,
        // doubled when x < y.
        uint32_t paperWidth;
    } cases[] = {
        {16, 360, 720, 0, '1', 1744},  // doubled for 360 x 720, doubled again by x < y
        {16, 360, 360, 0, '0', 436},  {17, 360, 360, 1, '1', 436},  {16, 720, 360, 0, '4', 435},
        {16, 720, 720, 0, '2', 871},  {16, 1440, 720, 0, '3', 870}, {2, 360, 360, 0, '1', 436},
        {2, 720, 360, 0, '4', 435},   {2, 720, 720, 2, '2', 871},   {2, 1440, 720, 0, '3', 870},
        {2, 360, 720, 0, '3', 1744},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dotSize) + " " + std::to_string(c.x) + "x" + std::to_string(c.y));
        Rig rig;
        rig.prn->modelID = 155;
        rig.prn->dotSize = c.dotSize;
        rig.prn->printerResX = c.x;
        rig.prn->printerResY = c.y;
        rig.prn->printQuality = c.quality;
        // The same printed size (700 x 500 at 720 dpi) at every resolution.
        rig.prn->printWidth = 700 * c.x / 720;
        // Scaling the image along with the resolution keeps the page at 307 tenths of a
        // millimetre, so the expected widths differ by resolution alone. The divisions leave no
        // remainder for the pairs in the table.
        rig.prn->printHeight = 500 * c.y / 720;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro10xxx));
        // The weave mode travels as an ASCII digit, so mode 2 is the byte 32 and not 02.
        EXPECT_EQ(lfptest::Param(r, "ESC ( i"), ToHex({static_cast<uint8_t>(c.weave)}));
        const std::vector<uint8_t> s = Hex(lfptest::Param(r, "ESC ( S"));
        ASSERT_EQ(s.size(), 8u);
        // Three of the four width bytes are read, which covers every width in the table.
        EXPECT_EQ(static_cast<uint32_t>(s[0] | s[1] << 8 | s[2] << 16), c.paperWidth);
    }
}

TEST(Pro10000Page, NarrowPageHasRoomForTheLongestPacket) {
    // The full 83-byte packet on a page whose plane line is 4 bytes.
    Rig rig;
    CVodraPrn& p = *rig.prn;
    p.modelID = 159;
    p.printWidth = 2;
    p.planeLineBytes = 4;
    p.verticalLine = 4;
    p.cuttingMode = 1;
    const std::vector<uint8_t> header = rig.OpenPage(&OpenPagePro10xxx);
    lfptest::Decode(header);
    EXPECT_EQ(ESCP2_RemotePro10000(&p), 83);
    // A buffer measured by the 4-byte plane line alone could not hold the 83-byte packet, let
    // alone the header commands around it. The lower bound of 512 bytes must hold however narrow
    // the image is.
    EXPECT_GE(rig.Block().commandBytes, 512u);
}

TEST(Pro10000Page, PageEndFromTheCloseHookAndFromAFlushingPrintHook) {
    lfptest::ExpectPageEndBuilder(&Pro10000PageEnd, 24, kPageEnd);

    Rig rig;
    rig.prn->modelID = 155;
    rig.OpenPage(&OpenPagePro10xxx);
    rig.Block().bFlushPage = 1;
    // The recorded header is thrown away, so that the next check sees only what the print hook
    // sends.
    rig.rec.blocks.clear();
    EXPECT_EQ(ESCP2_Pro10000_PrintMW(rig.prn.get()), 0);
    ASSERT_NO_FATAL_FAILURE(legacytest::ExpectOnlyPageEnd(rig.rec, Hex(kPageEnd)));
    // A flush counts as one stored line, and the close below adds another to the same counter even
    // though the page end has already gone out once.
    EXPECT_EQ(rig.Block().linesStored, 1);

    rig.rec.blocks.clear();
    EXPECT_EQ(ClosePagePro10000(rig.prn.get()), 0);
    ASSERT_NO_FATAL_FAILURE(legacytest::ExpectOnlyPageEnd(rig.rec, Hex(kPageEnd)));
    EXPECT_EQ(rig.Block().linesStored, 2);
    // The pointer must be null after the close, so that nothing can go on using the page's buffer.
    EXPECT_EQ(rig.Block().pCommandBuffer, nullptr);

    // Each failure has its own code: -2 for an image without width, -1 for a null pointer and -5
    // when the host refuses the header. In the last case the -1 of the inner step appears only in
    // the log.
    Rig empty;
    empty.prn->printWidth = 0;
    empty.OpenPage(&OpenPagePro10xxx, -2);
    EXPECT_EQ(OpenPagePro10xxx(nullptr), -1);
    EXPECT_EQ(ESCP2_Pro10000_PrintMW(nullptr), -1);
    Rig refused;
    refused.rec.refuseTag = SPLTAG_OPEN_PAGE;
    refused.OpenPage(&OpenPagePro10xxx, -5);
    EXPECT_TRUE(refused.log.Has(0, "OpenPagePro10xxx::InitPro10000Header returns error code (-1)"));
}

// Dot sizes 16 and 17 halftone with two bits per dot and dot size 2 with one, and the setting is
// moved to match: 3 becomes 19 and 4 becomes 20 with two bits, and 20 goes back to 4 with one.
// Setting 6 stays as it is. The mode then depends on colour mode and resolution, and in places on
// the model.
TEST(Pro10000Halftone, SettingByDotSizeAndModeTable) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        int model, colorMode, x, y, setting, dotSize;
        int mode, bits, settingAfter;
        const char* log;
    } cases[] = {
        {155, 6, 720, 720, 3, 2, 3, 1, 3, "InitHalftonePro10000: Halftone mode = SE (SUPERENHCMYKcm1X1)"},
        {155, 6, 1440, 720, 3, 2, 4, 1, 3, "InitHalftonePro10000: Halftone mode = SE (SUPERENHCMYKcm2X1)"},
        {155, 4, 720, 720, 3, 2, 1, 1, 3, "InitHalftonePro10000: Halftone mode = SE (SUPERENHCMYK1X1)"},
        {155, 4, 1440, 720, 3, 2, 2, 1, 3, "InitHalftonePro10000: Halftone mode = SE (SUPERENHCMYK2X1)"},
        {155, 6, 720, 720, 20, 2, 27, 1, 4, "InitHalftonePro10000: Halftone mode = SE2(SUPERENH2CMYK)"},
        {155, 6, 720, 720, 3, 16, 14, 2, 19,
         "InitHalftonePro10000: Halftone mode = SE (SUPERENHVDSCMYKcm1X1)"},
        {156, 6, 1440, 720, 19, 17, 15, 2, 19,
         "InitHalftonePro10000: Halftone mode = SE (SUPERENHVDSCMYKcm2X1)"},
        {159, 6, 720, 720, 4, 17, 35, 2, 20,
         "InitHalftonePro10000: Halftone mode = SE2 VDS (EPSONPRO10600VDS_CMYKcm)"},
        {159, 4, 720, 720, 4, 17, 39, 2, 20,
         "InitHalftonePro10000: Halftone mode = SE2 VDS (SUPERENH2VDS_CMYKcm)"},
        {155, 9, 720, 720, 20, 16, 39, 2, 20,
         "InitHalftonePro10000: Image type = unknown (9); set to CMYKcm"},
        {159, 6, 720, 720, 6, 16, 51, 2, 6, "InitHalftonePro10000: Halftone mode = SCREENING"},
        {155, 6, 720, 720, 6, 2, 51, 1, 6, "InitHalftonePro10000: Halftone mode = SCREENING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " setting " + std::to_string(c.setting) + " dot " +
                     std::to_string(c.dotSize));
        Rig rig;
        CVodraPrn& p = *rig.prn;
        lfptest::HalftoneCase(rig, c.colorMode, c.x, c.y, c.setting);
        p.modelID = c.model;
        p.dotSize = c.dotSize;
        const int result = lfptest::SetUpHalftone(rig, &InitHalftonePro10000,
                                                  c.colorMode == 4 ? "layout-4.kln" : "layout-6.kln");
        // The halftoner has to exist even where the set-up result is not checked, because the
        // lines below read it.
        ASSERT_NE(p.halftone, nullptr);
        EXPECT_EQ(p.halftone->halftoneMode, c.mode);
        EXPECT_EQ(p.halftone->bitsPerDot, c.bits);
        // The dot depth is kept in the halftoner and in the page block, and the two must agree, or
        // rows would be packed in one depth and described in another.
        EXPECT_EQ(rig.Block().bitsPerDot, c.bits);
        EXPECT_EQ(p.halftoneSetting, c.settingAfter);
        EXPECT_TRUE(rig.log.HasText(c.log)) << rig.log.Dump();
        if (c.mode == 51) {
            EXPECT_EQ(p.halftone->screeningLayout, 0);
            // Mode 51 raises the grey-separation flag at init job for every model.
            EXPECT_EQ(p.halftone->bGrayScreening, 1);
            // Two bits leave three levels above blank, which is where the 3 comes from. One-bit
            // screening expects 0 here.
            EXPECT_EQ(p.halftone->screeningDotLevels, c.bits == 2 ? 3 : 0);
        } else if (!(c.colorMode == 9)) {
            // (An unknown colour mode is halftoned as the family's default ink set, but the
            // linearization tables are asked for by the ticket's colour mode.)
            EXPECT_EQ(result, 0) << rig.log.Dump();
        }
        // Only a job whose set-up succeeded is closed.
        if (result == 0) p.halftone->CloseJob(&p);
    }
    // A setting without a mode keeps no halftoner.
    Rig rig;
    rig.prn->halftoneSetting = 7;
    // Setting 7 has no mode, so the set-up stops with -2 and leaves the pointer null; there is no
    // job to close afterwards.
    EXPECT_EQ(lfptest::SetUpHalftone(rig, &InitHalftonePro10000, "layout-6.kln"), -2);
    EXPECT_EQ(rig.prn->halftone, nullptr);
    EXPECT_TRUE(rig.log.Has(0, "InitHalftonePro10000: Invalid halftone mode = 7"));
}

}  // namespace
