// Stylus Pro 7000/7500/9000/9500: page header, weave and dot-size choice, page end, halftone
// modes, and the command buffer of narrow pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro9000.h"
#include "halftone/core/halftone.h"
#include "lfp_header_rig.h"

namespace {

using legacytest::Hex;
using legacytest::ToHex;
using lfptest::H;
using lfptest::kPageEnd;
using lfptest::Rig;

TEST(Pro9000Header, GoldenHeaderOfA9500SheetJob) {
    Rig rig;
    CVodraPrn& p = *rig.prn;
    p.modelID = 154;
    p.dotSize = 0;
    p.printQuality = 2;
    p.verticalLine = 0;
    p.cuttingMode = 1;
    // Multi-byte numbers in the expected string are low byte first: E3 20 is 0x20E3 = 8419 lines,
    // 56 1F is 0x1F56 = 8022 and 41 17 is 0x1741 = 5953 dots. The bottom is 8419 less 14 mm, which
    // is 397 lines at 720 dpi.
    const std::vector<uint8_t> header = rig.OpenPage(&OpenPagePro9xxx);
    // A4 sheet at 720 dpi: page 8419 lines, top 84 (2.963 mm), bottom 8022 (14 mm allowance),
    // width 5953 dots.
    EXPECT_EQ(ToHex(header),
              H("1B 40 "
                "1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"IK\" 02 00 00 01 "
                "\"EX\" 06 00 00 00 00 00 14 00 \"AC\" 02 00 00 01 \"PP\" 03 00 00 02 00 1B 00 00 00 "
                "1B 28 47 01 00 01 "
                "1B 28 55 05 00 02 02 02 A0 05 "
                "1B 55 01 "
                "1B 28 69 01 00 33 "
                "1B 28 65 02 00 00 02 "
                "1B 28 43 04 00 E3 20 00 00 "
                "1B 28 63 08 00 54 00 00 00 56 1F 00 00 "
                "1B 28 53 08 00 41 17 00 00 E3 20 00 00 "
                "1B 28 44 04 00 40 38 14 14"));
    lfptest::Decode(header);
    EXPECT_EQ(p.dotSize, 2) << "the chosen dot size is kept for later pages";
    EXPECT_TRUE(rig.log.Has(3000, "InitPro9xxxHeader: Dot size = Fine"));
    EXPECT_TRUE(rig.log.Has(2000, "OpenPagePro9xxx: success"));
    // Opening the page also installs the hooks that print its lines and close it, so both must
    // belong to this family.
    EXPECT_EQ(p.pfnPrint, &ESCP2_Pro9xxx_PrintMW);
    EXPECT_EQ(p.pfnClosePage, &ClosePagePro9xxx);
}

// The rows pair inputs that differ in one respect. At 720x720, quality 2 and dot size 3, model 151
// keeps weave 33 while 153 is moved to 32. Quality 0 means Fast at 720x360 but is invalid at
// 1440x720, where it becomes Normal. An unknown dot size such as 9 is logged and still sent
// unchanged.
TEST(Pro9000Header, WeaveModeAndDotSizeByModelResolutionAndQuality) {
    struct Case {
        int model, x, y, quality, dotSize;
        const char* weave;
        int dotAfter;
        const char* log;  // one line the header must log
    } cases[] = {
        {154, 720, 720, 2, 0, "33", 2, "InitPro9xxxHeader: Dot size = Fine"},
        {151, 1440, 720, 2, 3, "33", 2, "InitPro9xxxHeader: Dot size = ESCP_DOT_SINGLE (9500 correction)"},
        {151, 1440, 720, 0, 4, "32", 2, "InitPro9xxxHeader: Print Quality = invalid value(0); set to Normal"},
        {152, 1440, 720, 1, 0, "32", 1, "InitPro9xxxHeader: Dot size = ESCP_DOT_MICRO"},
        // The 7500/9500 send standard dots in the normal weave.
        {153, 720, 720, 2, 3, "32", 3, "InitPro9xxxHeader: Dot size = Standard"},
        {153, 720, 360, 0, 3, "32", 3, "InitPro9xxxHeader: Print Quality = Fast"},
        {151, 720, 720, 2, 3, "33", 3, "InitPro9xxxHeader: Print Quality = Super"},
        {151, 360, 360, 0, 0, "31", 3, "InitPro9xxxHeader: Dot size = ESCP_DOT_DOUBLE"},
        {152, 720, 360, 2, 0, "34", 3, "InitPro9xxxHeader: Print Quality = Super"},
        {151, 720, 720, 1, 0, "32", 2, "InitPro9xxxHeader: Dot size = ESCP_DOT_SINGLE"},
        {154, 360, 720, 7, 0, "32", 2, "InitPro9xxxHeader: Print Quality = invalid value(7); set to Normal"},
        {151, 720, 720, 0, 9, "31", 9, "InitPro9xxxHeader: Dot size = Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.x) + "x" + std::to_string(c.y) +
                     " quality " + std::to_string(c.quality) + " dot " + std::to_string(c.dotSize));
        // Each row needs its own rig because the header writes the chosen dot size back into the
        // job; with a shared one, state from one row could reach the next.
        Rig rig;
        CVodraPrn& p = *rig.prn;
        p.modelID = c.model;
        p.printerResX = c.x;
        p.printerResY = c.y;
        p.printQuality = c.quality;
        p.dotSize = c.dotSize;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro9xxx));
        EXPECT_EQ(lfptest::Param(r, "ESC ( i"), H(c.weave));
        EXPECT_EQ(lfptest::Param(r, "ESC ( e"), ToHex({0x00, static_cast<uint8_t>(c.dotAfter)}));
        // The job must hold the same value that was sent: for model 151 at 1440x720 a ticket value
        // of 3 becomes 2 in both places.
        EXPECT_EQ(p.dotSize, c.dotAfter);
        EXPECT_TRUE(rig.log.HasText(c.log)) << rig.log.Dump();
        // Models 153 and 154 announce the ink kit with a last byte of 01 in IK; 151 and 152 send
        // the command too, with 00.
        const bool kit = c.model == 153 || c.model == 154;
        EXPECT_EQ(lfptest::Param(r, "remote IK"), kit ? H("00 01") : H("00 00"));
    }
}

// The two roll rows send the same PP bytes but differ in page size. Source 1 keeps the 2970 sheet,
// so its bottom is 8419 lines less 3 mm (85 lines) = 8334. Source 9 replaces the sheet size: 236
// less the added 60 is 176 tenths, about 499 lines at 720 dpi, hence the much smaller bottom.
TEST(Pro9000Header, PaperPathAndRollSize) {
    struct Case {
        int source;
        const char* pp;
        int mediaWidth, mediaHeight;  // after the header
        uint32_t bottom;
        const char* log;
        unsigned level;
    } cases[] = {
        {13, "00 02 00", 2100, 2970, 8022, "InitPro9xxxHeader: Paper Path = Single sheet", 3000},
        // An unknown path prints as roll with the roll's 3 mm allowance, on the ticket's sheet.
        {1, "00 03 00", 2100, 2970, 8334, "InitPro9xxxHeader: invalid value(1); set to Roll", 1000},
        // Roll: the page is the printed size plus 6 mm.
        {9, "00 03 00", 307, 236, 584, "InitPro9xxxHeader: New Page Size = 307 x 236 10th mm", 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Rig rig;
        rig.prn->modelID = 151;
        rig.prn->mediaSource = c.source;
        const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro9xxx));
        EXPECT_EQ(lfptest::Param(r, "remote PP"), H(c.pp));
        // An unknown source is rewritten to 9 in the job itself, not just treated as roll while
        // the header is built.
        EXPECT_EQ(rig.prn->mediaSource, c.source == 13 ? 13 : 9);
        EXPECT_EQ(rig.prn->mediaWidth, c.mediaWidth);
        EXPECT_EQ(rig.prn->mediaHeight, c.mediaHeight);
        const std::vector<uint8_t> format = Hex(lfptest::Param(r, "ESC ( c"));
        // Stops the test before the indexing below can run past the end of a missing or short
        // parameter block.
        ASSERT_EQ(format.size(), 8u);
        // The bottom margin is the second 32-bit value, low byte first. Its top byte is left out,
        // which is enough for bottoms below 2^24 lines.
        EXPECT_EQ(format[4] | format[5] << 8 | format[6] << 16, static_cast<int>(c.bottom));
        EXPECT_TRUE(rig.log.Has(c.level, c.log)) << rig.log.Dump();
    }
}

// The value that means "not set" is -1, not 0: a vertical line of 0 still sends EX with a last
// byte of 00. PP does not depend on either setting and is sent regardless.
TEST(Pro9000Header, OptionalRemoteCommandsOnlyWhenSet) {
    Rig rig;
    rig.prn->modelID = 152;
    rig.prn->cuttingMode = -1;
    rig.prn->verticalLine = -1;
    const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro9xxx));
    EXPECT_EQ(lfptest::Param(r, "remote AC"), "missing");
    EXPECT_EQ(lfptest::Param(r, "remote EX"), "missing");
    EXPECT_EQ(lfptest::Param(r, "remote PP"), H("00 02 00"));
    rig.prn->cuttingMode = 2;
    rig.prn->verticalLine = 4;
    // Opening again on the same rig shows that both settings are read at every page open rather
    // than remembered from the first.
    const prndecode::Result again = lfptest::Decode(rig.OpenPage(&OpenPagePro9xxx));
    EXPECT_EQ(lfptest::Param(again, "remote AC"), H("00 02"));
    EXPECT_EQ(lfptest::Param(again, "remote EX"), H("00 00 00 00 14 04"));
}

TEST(Pro9000Page, NarrowPageHasRoomForTheHeaderAndARawLine) {
    // A page of a few dots: one plane line of 4 bytes, far below the 48-byte remote packet.
    // The buffers are sized for every header command and for a raw raster block.
    Rig rig;
    CVodraPrn& p = *rig.prn;
    p.modelID = 153;
    p.printWidth = 3;
    p.planeLineBytes = 4;
    // Setting both optional commands makes the header longer, while the plane line stays at its
    // 4-byte minimum.
    p.verticalLine = 4;
    p.cuttingMode = 1;
    const prndecode::Result r = lfptest::Decode(rig.OpenPage(&OpenPagePro9xxx));
    EXPECT_EQ(lfptest::Param(r, "remote EX"), H("00 00 00 00 14 04"));
    // A command buffer sized from the 4-byte line alone could not hold the header, so the minimum
    // must not depend on page width. The RLE buffer needs at least twice the line.
    EXPECT_GE(rig.Block().commandBytes, 512u);
    EXPECT_GE(rig.Block().rleBytes, 8u);

    // Incompressible data goes out raw.
    std::vector<uint8_t> planes = {0x12, 0x34, 0x56, 0x78};
    // The six colour planes lie one after another, 4 bytes each; the first holds the data and the
    // other five are blank.
    planes.resize(4 * 6, 0);
    // The job only borrows this memory. The vector is declared after the rig and so is destroyed
    // before it, which is why the pointer is cleared at the end of the test.
    p.pPlanes = planes.data();
    rig.rec.blocks.clear();
    EXPECT_EQ(ESCP2_Pro9xxx_PrintMW(&p), 0);
    const auto data = rig.rec.OfTag(SPLTAG_DATA);
    ASSERT_EQ(data.size(), 7u);  // ESC ( v, then six colours
    // Block 0 is the position command, so this is the first colour. After the colour code come 00
    // for uncompressed, 01 bit per dot, 04 00 bytes per row and 01 00 rows, then the four plane
    // bytes unchanged and a carriage return.
    EXPECT_EQ(ToHex(data[1]->bytes), H("1B 69 02 00 01 04 00 01 00 12 34 56 78 0D"));
    EXPECT_EQ(rig.Block().linesStored, 1);
    p.pPlanes = nullptr;
}

TEST(Pro9000Page, PageEndAndRefusals) {
    lfptest::ExpectPageEndBuilder(&ESCP2_RemoteEndPro9000, 24, kPageEnd);

    {
        Rig rig;
        rig.prn->modelID = 151;
        rig.OpenPage(&OpenPagePro9xxx);
        rig.rec.blocks.clear();
        // No line was printed, so closing must send the page end and nothing else. It also
        // releases both page buffers and nulls their pointers.
        EXPECT_EQ(ClosePagePro9xxx(rig.prn.get()), 0);
        ASSERT_NO_FATAL_FAILURE(legacytest::ExpectOnlyPageEnd(rig.rec, Hex(kPageEnd)));
        EXPECT_EQ(rig.Block().pCommandBuffer, nullptr);
        EXPECT_EQ(rig.Block().pRleBuffer, nullptr);
        EXPECT_TRUE(rig.log.Has(3000, "WritePrnData::SPLTAG_CLOSE_PAGE"));
    }
    {
        Rig rig;
        // A page without width is refused before anything is sent, and no print hook is left
        // behind.
        rig.prn->printWidth = 0;
        EXPECT_TRUE(rig.OpenPage(&OpenPagePro9xxx, -1).empty());
        EXPECT_EQ(rig.prn->pfnPrint, nullptr);
    }
    {
        // A header the host refuses fails the page open.
        Rig rig;
        rig.prn->modelID = 151;
        rig.rec.refuseTag = SPLTAG_OPEN_PAGE;
        // Two codes are in play: the header routine reports -1, which appears in the log, while
        // the page open returns its own -4 to the caller.
        rig.OpenPage(&OpenPagePro9xxx, -4);
        EXPECT_TRUE(rig.log.Has(0, "OpenPagePro9xxx: InitPro9xxxHeader return error code (-1)"));
        EXPECT_EQ(rig.prn->pfnPrint, nullptr);
    }
    {
        // A line without planes is not sent.
        Rig rig;
        rig.prn->modelID = 151;
        rig.OpenPage(&OpenPagePro9xxx);
        // The page is open but the job has no planes, which gives -5; a null job is told apart
        // from that by -1.
        EXPECT_EQ(ESCP2_Pro9xxx_PrintMW(rig.prn.get()), -5);
        EXPECT_EQ(ESCP2_Pro9xxx_PrintMW(nullptr), -1);
    }
    EXPECT_EQ(OpenPagePro9xxx(nullptr), -1);
    EXPECT_EQ(InitHalftonePro9xxx(nullptr), -1);
}

// The ink set and the resolution ratio pick the mode: CMYK gives 1 at 1:1 and 2 at 2:1, CMYKcm
// gives 3 and 4. Settings 3, 4 and 20 follow that pattern, while setting 6 selects mode 51.
TEST(Pro9000Halftone, ModeByInkSetRatioAndSetting) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        int colorMode, x, y, setting;
        int mode, planes;
        const char* log;
    } cases[] = {
        {4, 720, 720, 3, 1, 4, "InitHalftoneW2200: Image type = CMYK"},
        {4, 1440, 720, 4, 2, 4, "InitHalftoneW2200: Image type = CMYK"},
        {6, 720, 720, 3, 3, 6, "InitHalftoneW2200: Image type = CMYKcm"},
        {6, 1440, 720, 20, 4, 6, "InitHalftoneW2200: Image type = CMYKcm"},
        {5, 720, 360, 3, 4, 6, "InitHalftoneW2200: Image type = unknown (5); set to CMYKcm"},
        {6, 720, 720, 6, 51, 6, "InitHalftoneW2200: Image type = CMYKcm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colorMode) + " " + std::to_string(c.x) + "x" + std::to_string(c.y) +
                     " setting " + std::to_string(c.setting));
        Rig rig;
        CVodraPrn& p = *rig.prn;
        lfptest::HalftoneCase(rig, c.colorMode, c.x, c.y, c.setting);
        const int result = lfptest::SetUpHalftone(rig, &InitHalftonePro9xxx,
                                                  c.planes == 4 ? "layout-4.kln" : "layout-6.kln");
        // The halftoner must exist even when the set-up returns an error, since the mode checks
        // below read it in the unknown-colour row as well.
        ASSERT_NE(p.halftone, nullptr);
        EXPECT_EQ(p.halftone->halftoneMode, c.mode);
        EXPECT_EQ(p.halftone->bitsPerDot, 1);
        EXPECT_EQ(rig.Block().bitsPerDot, 1);
        EXPECT_EQ(p.planeCount, c.planes);
        EXPECT_TRUE(rig.log.Has(3000, c.log)) << rig.log.Dump();
        if (c.mode == 51) {
            EXPECT_EQ(p.halftone->screeningLayout, 0);
        } else if (!(c.colorMode == 5)) {
            // (An unknown colour mode is halftoned as the family's default ink set, but the
            // linearization tables are asked for by the ticket's colour mode.)
            EXPECT_EQ(result, 0) << rig.log.Dump();
        }
        // The halftone job is closed only if its set-up succeeded; the mode 51 and colour mode 5
        // rows are allowed to return an error here.
        if (result == 0) p.halftone->CloseJob(&p);
    }
}

}  // namespace
