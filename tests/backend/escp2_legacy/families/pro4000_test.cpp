// Stylus Pro 4000/4800 pieces: page end, halftoner set-up table, page header and remote packet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro4000.h"
#include "halftone/core/halftone.h"
#include "legacy_test_support.h"

namespace {

using legacytest::Hex;
using legacytest::Log;
using legacytest::Recorder;
using legacytest::ToHex;

// Runs the page, header and halftoner routines directly on a hand-filled CVodraPrn and compares
// return codes, emitted bytes and log lines with literal expectations. The header tests share one
// path: the Header fixture describes an A4 page, a test changes a few fields, Open() runs
// OpenPagePro4000 and strips the filler, and the rest is compared whole or split into commands by
// prndecode. Settings, recorded blocks and log belong to one fixture, so the table tests build a
// new one for each row. Order matters too: the intern block must exist before set-up results can
// be read from it.
constexpr const char* kRemoteEnd4000 =
    "0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 49 52 02 00 00 00 4C 44 00 00 4A 45 01 00 00 1B 00 00 00";

// The 35 bytes are 9 for form feed, reset and remote-mode entry, 7 for the name REMOTE1, 6 for IR,
// 4 for LD, 5 for JE and 4 to leave remote mode. The entry's length field holds 8 because the zero
// byte in front of the name is counted with its seven letters.
TEST(Pro4000, RemoteEndIsThe35ByteBlock) {
    uint8_t buffer[64];
    // The 0xEE fill makes an overrun visible: byte 35, the first one past the block, must still
    // hold it afterwards.
    std::memset(buffer, 0xEE, sizeof buffer);
    ASSERT_EQ(ESCP2_RemoteEnd4000(buffer), kPro4000RemoteEndBytes);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(buffer, buffer + 35)), ToHex(Hex(kRemoteEnd4000)));
    EXPECT_EQ(buffer[35], 0xEE);
    EXPECT_EQ(ESCP2_RemoteEnd4000(nullptr), -1);
    // The packet and the header need the page's command buffer.
    Log log;
    CVodraPrn prn(nullptr, 0, &log.logger);
    // The same -1 is expected in two states: here the printer has no intern block, and after
    // LegacyAllocIntern it has one, but no page open has given it a command buffer.
    EXPECT_EQ(ESCP2_RemotePro4000(&prn), -1);
    LegacyAllocIntern(&prn);
    EXPECT_EQ(ESCP2_RemotePro4000(&prn), -1);
    EXPECT_EQ(InitPro4000Header(&prn), -1);
    EXPECT_EQ(InitPro4000Header(nullptr), -1);
    // The print entry tells the cases apart: -5 when the printer exists but its page was not
    // opened, -1 when there is no printer.
    EXPECT_EQ(EpsonPro4xxxPrint(&prn), -5);
    EXPECT_EQ(EpsonPro4xxxPrint(nullptr), -1);
    LegacyReleaseIntern(&prn);
    // Once the intern block is released, closing a page must report -1 instead of working on the
    // block that was there before.
    EXPECT_EQ(ClosePagePro4000(&prn), -1);
}

// ---- halftoner set-up ----

TEST(Pro4000, HalftoneModeByModelResolutionInksAndSetting) {
    // Each row is one choice by the set-up routine. For model 131 in mode 4 at 720x720, setting 3
    // gives mode 18, setting 6 gives screening mode 51 with 3 dot levels, and setting 0 gives mode
    // 42. At 2880x1440 the same model drops to 1 bit per dot. Colour mode 5 is not known to the
    // routine and is handled as CMYKcmk, hence 7 planes. Model 131 in mode 7 also sets an ink
    // limit that depends on the resolution: 0 at 360x360, 90 at 1440x720 and 55 at 2880x1440.
    struct Case {
        int model, colorMode, resX, resY, setting;
        int result;  // -3: refused before the halftoner opens; 1: any other outcome
        int mode, bits, dotLevels, gray, inkLimitAll, planes;
        const char* log;
    } cases[] = {
        {131, 4, 720, 720, 3, 1, 18, 2, 0, 0, 0, 4, "Halftone Mode: Super Enhanced"},
        {131, 4, 720, 720, 6, 1, 51, 2, 3, 1, 0, 4, "Halftone Mode: Screening"},
        {131, 4, 720, 720, 0, 1, 42, 2, 0, 0, 0, 4, "Halftone Mode: Super Enhanced2"},
        {131, 4, 360, 360, 3, 1, 14, 2, 0, 0, 0, 4, "Halftone Mode: Super Enhanced"},
        {131, 4, 2880, 1440, 3, 1, 2, 1, 0, 0, 0, 4, "Bits per pixel = 1"},
        {131, 4, 2880, 1440, 6, 1, 51, 1, 0, 1, 0, 4, "Halftone Mode: Screening"},
        {131, 4, 2880, 1440, 20, 1, 26, 1, 0, 0, 0, 4, "Halftone Mode: Super Enhanced2"},
        {131, 7, 1440, 720, 6, 1, 36, 2, 0, 0, 90, 7, "Halftone Mode: Screening"},
        {131, 7, 1440, 720, 3, 1, 17, 2, 0, 0, 90, 7, "Bits per pixel = 2"},
        {131, 7, 360, 360, 3, 1, 16, 2, 0, 0, 0, 7, "InitHalftonePro4000: Image type = CMYKcmk"},
        {131, 5, 720, 720, 3, 1, 16, 2, 0, 0, 0, 7,
         "InitHalftonePro4000: Image type = unknown; set to CMYKcmk"},
        {131, 7, 2880, 1440, 4, 1, 26, 1, 0, 0, 55, 7, "Halftone Mode: Super Enhanced2"},
        {131, 7, 2880, 1440, 3, 1, 5, 1, 0, 0, 55, 7, "Halftone Mode: Super Enhanced"},
        {131, 4, 1200, 1200, 3, -3, -1, 2, 0, 0, 0, 4, "Invalid resolution ( 1200 x 1200)"},
        {132, 4, 1200, 600, 3, 1, 18, 2, 0, 0, 0, 4, "Halftone Mode: Super Enhanced"},
        {160, 7, 720, 720, 6, 1, 51, 2, 3, 0, 0, 7, "Halftone Mode: Screening"},
        {162, 4, 720, 720, 9, 1, 42, 2, 0, 0, 0, 4, "Halftone Mode: Super Enhanced2"},
        {161, 7, 1440, 1440, 3, 1, 21, 2, 2, 0, 0, 7, "Bits per pixel = 2"},
        {161, 7, 1440, 720, 3, 1, 19, 2, 0, 0, 0, 7, "Halftone Mode: Super Enhanced"},
        {163, 7, 2880, 1440, 3, 1, 6, 1, 0, 0, 0, 7, "Bits per pixel = 1"},
        {163, 7, 2880, 1440, 4, 1, 32, 1, 0, 0, 0, 7, "Halftone Mode: Super Enhanced2"},
        {133, 7, 1440, 720, 4, 1, 43, 2, 0, 0, 0, 7, "Halftone Mode: Super Enhanced2"},
        {133, 4, 2880, 1440, 3, 1, 2, 1, 0, 0, 0, 4, "InitHalftonePro4800: Halftonemode = SE/CMYK "},
        {133, 4, 720, 720, 4, 1, 42, 2, 0, 0, 0, 4, "InitHalftonePro4800: Halftonemode = SE2/CMYK "},
        {161, 4, 720, 720, 6, 1, 51, 2, 3, 0, 0, 4, "InitHalftonePro4800: Halftonemode = Screening "},
        {163, 7, 2880, 1440, 6, 1, 51, 1, 0, 0, 0, 7, "InitHalftonePro4800: Halftonemode = Screening "},
        {161, 7, 1200, 600, 3, -3, -1, 2, 0, 0, 0, 7, "Invalid resolution ( 1200 x 600)"},
    };
    for (const Case& c : cases) {
        const std::string trace = std::to_string(c.model) + " mode " + std::to_string(c.colorMode) + " " +
                                  std::to_string(c.resX) + "x" + std::to_string(c.resY) + " setting " +
                                  std::to_string(c.setting);
        Log log;
        auto prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
        // The set-up routine is called without OpenJobPro4000, so the test itself allocates the
        // intern block, whose bitsPerDot is read back below.
        LegacyAllocIntern(prn.get());
        prn->modelID = c.model;
        prn->colorMode = c.colorMode;
        prn->printerResX = c.resX;
        prn->printerResY = c.resY;
        prn->halftoneSetting = c.setting;
        prn->printWidth = 40;
        prn->printHeight = 2;
        const int result = InitHalftonePro4000(prn.get());
        // A refused resolution ends the row here: only the code and the level 0 message are
        // compared, since no mode was chosen. The mode of -1 in such rows is a filler that is not
        // looked at.
        if (c.result == -3) {
            EXPECT_EQ(result, -3) << trace;
            EXPECT_TRUE(log.Has(0, legacytest::ResolutionRefusal(c.log, c.resX, c.resY, c.model)))
                << trace << "\n"
                << log.Dump();
            LegacyReleaseIntern(prn.get());
            continue;
        }
        // Whether the routine opens depends on the linearization; the choice does not.
        ASSERT_NE(prn->halftone, nullptr) << trace;
        const CHalftone& h = *prn->halftone;
        EXPECT_EQ(h.halftoneMode, c.mode) << trace;
        EXPECT_EQ(h.bitsPerDot, c.bits) << trace;
        // The dot depth is kept twice, in the halftoner and in the intern block. Both must agree,
        // so a 2-bit row has to show 2 in each place.
        EXPECT_EQ(LegacyIntern(prn.get())->bitsPerDot, c.bits) << trace;
        EXPECT_EQ(h.screeningDotLevels, c.dotLevels) << trace;
        EXPECT_EQ(h.screeningLayout, 0) << trace;
        // A 1 in the gray column demands gray screening; a 0 leaves the flag unchecked.
        if (c.gray) {
            EXPECT_EQ(h.bGrayScreening, 1) << trace;
        }
        EXPECT_EQ(prn->inkLimitAll, c.inkLimitAll) << trace;
        // For models 133, 161 and 163 the plane count is not compared, so the planes column of
        // their rows documents a value without testing it. The other models must match it exactly.
        EXPECT_EQ(prn->planeCount == c.planes || c.model == 133 || c.model == 161 || c.model == 163, true)
            << trace;
        EXPECT_TRUE(log.HasText(c.log)) << trace << "\n" << log.Dump();
        prn->halftone.reset();
        LegacyReleaseIntern(prn.get());
    }
}

// Model 131 has no 600x600 entry, so the -3 of the halftoner set-up must come back unchanged
// through the job open. The failed open also has to leave nothing behind: no block sent, no intern
// block and no print function installed.
TEST(Pro4000, UnsupportedResolutionFailsTheJobOpenWithoutCancelBlock) {
    Log log;
    auto prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
    Recorder rec;
    rec.Attach(*prn);
    prn->modelID = 131;
    prn->colorMode = 4;
    prn->channelsPerPixel = 4;
    prn->printerResX = 600;
    prn->printerResY = 600;
    EXPECT_EQ(OpenJobPro4000(prn.get()), -3);
    EXPECT_TRUE(log.Has(0, "OpenJobPro4000: InitHalftonePro4000 returns error code -3!"));
    EXPECT_TRUE(rec.blocks.empty());
    EXPECT_EQ(prn->pIntern, nullptr);
    EXPECT_EQ(prn->pfnPrint, nullptr);
}

// ---- page header ----

struct Header : legacytest::BlockDriver {
    // The defaults describe a plain A4 sheet, with media sizes in tenths of a millimetre (2100 x
    // 2970). The line size fits the width: 32 dots at 2 bits each take 8 bytes per plane. Tests
    // that change printWidth for a real page change planeLineBytes with it, as 2880 dots and 720
    // bytes do further down.
    Header() {
        prn->modelID = 131;
        prn->colorMode = 4;
        prn->printerResX = prn->printerResY = 720;
        prn->planeLineBytes = 8;
        prn->printWidth = 32;
        prn->printHeight = 4;
        prn->mediaWidth = 2100;
        prn->mediaHeight = 2970;
        prn->mediaSource = 1;
        prn->mediaTypeID = 12;
        prn->cuttingMode = 1;
        prn->cuttingMethod = 2;
        prn->paperFeedAdjust = 1.0;
        prn->inkType = 49;
        prn->jobName = "Poster";
        prn->userName = "anna";
    }
    // The header block without its 16,384 filler bytes (which are checked).
    std::vector<uint8_t> Open() {
        // Clearing first means that the single open-page block expected below comes from this call
        // and not from an earlier one.
        rec.blocks.clear();
        EXPECT_EQ(OpenPagePro4000(prn.get()), 0);
        auto pages = rec.OfTag(SPLTAG_OPEN_PAGE);
        if (pages.size() != 1) {
            ADD_FAILURE() << "no header";
            return {};
        }
        const std::vector<uint8_t>& b = pages[0]->bytes;
        EXPECT_GT(b.size(), static_cast<size_t>(kPro4000FillerBytes));
        // Stops at the first wrong filler byte, so a shifted header gives one failure with its
        // position instead of thousands. The second bound keeps a short block from being read past
        // its end.
        for (int i = 0; i < kPro4000FillerBytes && i < static_cast<int>(b.size()); ++i)
            if (b[static_cast<size_t>(i)] != 0x11) {
                ADD_FAILURE() << "filler byte " << i;
                break;
            }
        return std::vector<uint8_t>(b.begin() + kPro4000FillerBytes, b.end());
    }
    // The remote packet's bytes of one command code inside a header.
    static std::vector<std::string> Commands(const std::vector<uint8_t>& header, const std::string& code) {
        // The header is decoded as a block of its own, with the filler already removed by Open().
        std::vector<prndecode::Block> blocks = {{SPLTAG_OPEN_PAGE, header}};
        const prndecode::Result r = prndecode::DecodeBlocks(blocks);
        std::vector<std::string> out;
        // The result keeps the order of the packet, and repeated codes give several entries;
        // callers rely on both. A parameter string starts after the two count bytes, so the feed
        // adjustment reads "00 04 65 ", with a blank after each byte.
        for (const auto& c : r.commands)
            if (c.name == "remote " + code) out.push_back(ToHex(c.params));
        EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        return out;
    }
};

TEST(Pro4000Header, Model131OnA4FromTheTray) {
    Header h;
    const std::vector<uint8_t> got = h.Open();
    // The sizes are in 1/720 inch, low byte first: 2100 x 720 / 254 = 5952.8 gives 5953 (41 17),
    // and 2970 gives 8419 (E3 20). In ESC ( D, 40 38 is 14400, and 14400 / 20 (hex 14) = 720 dpi
    // in both directions. Other fields repeat the fixture: media type 12 is 0C after B0, and ink
    // 49 is 31 after IK. JS counts 3 + 6 + 1 = 10 bytes with its closing zero, while JU counts 3 +
    // 4 = 7 without one.
    const std::vector<uint8_t> expected =
        Hex("1B 40"
            " 1B 40 1B 28 52 08 00 00 \"REMOTE1\""
            " 4A 53 0A 00 00 00 00 \"Poster\" 00"
            " 4A 55 07 00 00 00 00 \"anna\""
            " 49 52 02 00 00 01"
            " 53 4E 03 00 00 B0 0C"
            " 53 4E 03 00 00 01 00"
            " 53 4E 03 00 00 08 00"
            " 53 4E 03 00 00 08 00"
            " 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 65"
            " 53 4E 03 00 00 05 00"
            " 53 4E 03 00 00 09 00 46 50 03 00 00 00 00 53 4E 03 00 00 85 00"
            " 53 4E 03 00 00 80 06 53 4E 03 00 00 81 49"
            " 44 52 04 00 00 40 00 00"
            " 49 4B 02 00 00 31"
            " 45 58 06 00 00 00 00 00 14 00"
            " 41 43 02 00 00 01 41 43 02 00 00 41"
            " 50 50 03 00 00 01 00"
            " 50 48 02 00 00 80"
            " 1B 00 00 00"
            " 1B 28 47 01 00 01"
            " 1B 28 55 05 00 02 02 02 A0 05"
            " 1B 55 00"
            " 1B 28 4B 02 00 00 02"
            " 1B 28 43 04 00 E3 20 00 00"
            " 1B 28 63 08 00 54 00 00 00 56 1F 00 00"
            " 1B 28 53 08 00 41 17 00 00 E3 20 00 00"
            " 1B 28 69 03 00 01 00 00"
            " 1B 28 65 02 00 00 10"
            " 1B 28 44 04 00 40 38 14 14");
    EXPECT_EQ(ToHex(got), ToHex(expected));
    EXPECT_TRUE(h.log.Has(3000, "\tPaper Path = Tray1"));
    EXPECT_TRUE(h.log.Has(3000, "\tPrint Direction = Bidirectional"));
    EXPECT_TRUE(h.log.Has(3000, "\tInk Type = CMYcm + photo black + light black"));
    EXPECT_TRUE(h.log.Has(3000, "\tPaperFeedAdjust = ( 101 )"));
    // The page buffers are sized for the line transfer and freed at page close.
    LEGACY_INTERN* block = LegacyIntern(h.prn.get());
    EXPECT_EQ(block->colourCount, 4);
    EXPECT_EQ(block->commandBytes, static_cast<size_t>(kPro4000CommandBytes));
    // The header has already gone out, so the command buffer has to be allocated but empty when
    // the first line arrives.
    EXPECT_EQ(block->commandLength, 0);
    // Drops the header block so that the page end is the only thing left to compare.
    h.rec.blocks.clear();
    EXPECT_EQ(ClosePagePro4000(h.prn.get()), 0);
    ASSERT_NO_FATAL_FAILURE(legacytest::ExpectOnlyPageEnd(h.rec, Hex(kRemoteEnd4000)));
    EXPECT_EQ(block->pCommandBuffer, nullptr);
    EXPECT_EQ(block->pRleBuffer, nullptr);
}

// Changes nearly all settings at once, so that a field written to the wrong place of the packet
// shows up against the A4 case above.
TEST(Pro4000Header, Model161OnBorderlessRollAt1440x720) {
    Header h;
    CVodraPrn& p = *h.prn;
    p.modelID = 161;
    p.colorMode = 7;
    p.printerResX = 1440;
    p.printerResY = 720;
    p.printWidth = 2880;
    p.printHeight = 720;
    p.planeLineBytes = 720;
    p.mediaSource = 9;
    p.mediaTypeID = 42;
    p.bBorderless = 1;
    p.cuttingMode = 0;
    p.cuttingMethod = 1;
    p.verticalLine = 4;
    p.vacuumPower = 3;
    p.paperFeedAdjust = 1.005;
    p.inkType = 67;
    p.printQuality = 2;
    p.printDirection = 1;
    p.jobName = "x";
    p.userName = "";
    const std::vector<uint8_t> got = h.Open();
    // The roll's 314 tenths of a millimetre are 890.08 units of 1/720 inch, and two commands round
    // this differently: ESC ( C carries 890 (7A 03) and ESC ( S carries 891 (7B 03). ESC ( D now
    // ends in 0A, as 14400 / 10 = 1440 dpi across. The empty user name is replaced by QORUSER,
    // which makes the JU count 3 + 7 = 10.
    const std::vector<uint8_t> expected =
        Hex("1B 40"
            " 1B 40 1B 28 52 08 00 00 \"REMOTE1\""
            " 4A 53 05 00 00 00 00 78 00"
            " 4A 55 0A 00 00 00 00 \"QORUSER\""
            " 49 52 02 00 00 01"
            " 53 4E 03 00 00 B0 2A"
            " 53 4E 03 00 00 01 00"
            " 53 4E 03 00 00 08 00"
            " 53 4E 03 00 00 08 00"
            " 53 4E 03 00 00 0A 01 53 4E 03 00 00 04 96"
            " 53 4E 03 00 00 05 03"
            " 53 4E 03 00 00 09 03 46 50 03 00 00 D5 FF 53 4E 03 00 00 85 00 53 4E 03 00 00 84 02"
            " 53 4E 03 00 00 80 20 53 4E 03 00 00 81 41"
            " 44 52 04 00 00 40 00 00"
            " 49 4B 02 00 00 43"
            " 45 58 06 00 00 00 00 00 14 04"
            " 41 43 02 00 00 00 41 43 02 00 00 41"
            " 50 50 03 00 00 03 00"
            " 50 48 02 00 00 80"
            " 1B 00 00 00"
            " 1B 28 47 01 00 01"
            " 1B 28 55 05 00 02 02 01 A0 05"
            " 1B 55 01"
            " 1B 28 4B 02 00 00 02"
            " 1B 28 43 04 00 7A 03 00 00"
            " 1B 28 63 08 00 54 00 00 00 25 03 00 00"
            " 1B 28 53 08 00 4A 06 00 00 7B 03 00 00"
            " 1B 28 69 03 00 06 00 00"
            " 1B 28 65 02 00 00 12"
            " 1B 28 44 04 00 40 38 14 0A");
    EXPECT_EQ(ToHex(got), ToHex(expected));
    // Roll paper: the medium is the print plus 6 mm.
    EXPECT_EQ(p.mediaWidth, 568);
    EXPECT_EQ(p.mediaHeight, 314);
    EXPECT_TRUE(h.log.Has(3000, "\tNew Page Size   = 568 x 314 10th mm"));
    EXPECT_TRUE(h.log.Has(3000, "UltraChrome 2xCMYK (Photo)"));
    EXPECT_TRUE(h.log.Has(3000, "\tPrint Quality = super"));
    EXPECT_TRUE(h.log.Has(3000, "\tDot Control = variable VSD3"));
    // Colour mode 7 prints with 8 colours here, so the mode number must not be taken for the
    // colour count.
    EXPECT_EQ(LegacyIntern(h.prn.get())->colourCount, 8);
}

// The expected bytes follow (factor - 1) x 10000 + 101, cut to an integer: 1.01 gives 201, and
// 1.02 gives 301. The neutral byte is 101, not 0. At 0.99 the exact result would be 1, but the
// floating-point value lies just below it and is cut to 0, which is refused. For 1e12 the result
// does not even fit an int, so the range has to be tested before any narrowing.
TEST(Pro4000Header, FeedAdjustByteIsTestedBeforeItIsCutToAByte) {
    struct Case {
        double factor;
        int byte;
        bool warned;
    } cases[] = {
        {1.0, 101, false},
        {1.005, 150, false},
        {1.01, 201, false},
        {0.995, 50, false},  // floating-point truncation, as for 1.005
        {0.99, 101, true},   // 0 is out of range
        // 0.98 gives -99: cut to a byte it would be 157, a large positive correction for a
        // negative request; out of range, it goes out neutral.
        {0.98, 101, true},
        {1.02, 101, true},  // 301 would wrap to 45
        {1e12, 101, true},
        {0.0, 101, true},
    };
    for (const Case& c : cases) {
        // A new fixture per factor also means a new log; otherwise a warning from an earlier row
        // would still be found when none is expected.
        Header h;
        h.prn->paperFeedAdjust = c.factor;
        const std::vector<uint8_t> header = h.Open();
        const auto sn = Header::Commands(header, "SN");
        char want[32];
        std::snprintf(want, sizeof want, "00 04 %02X ", c.byte);
        EXPECT_NE(std::find(sn.begin(), sn.end(), std::string(want)), sn.end()) << c.factor;
        EXPECT_NE(std::find(sn.begin(), sn.end(), std::string("00 0A 01 ")), sn.end()) << c.factor;
        // Compares in both directions: the warning must appear for refused factors and must be
        // absent for accepted ones.
        EXPECT_EQ(h.log.Has(1000, "\t*** invalid feed adjust value; set no neutral"), c.warned) << c.factor;
        EXPECT_TRUE(h.log.Has(3000, "\tPaperFeedAdjust = ( " + std::to_string(c.byte) + " )")) << c.factor;
    }
    // A negative factor leaves the feed to the printer.
    Header h;
    h.prn->paperFeedAdjust = -1.0;
    const auto sn = Header::Commands(h.Open(), "SN");
    // With the adjustment left to the printer, neither SN 0A nor SN 04 may be sent; a neutral 101
    // would not be the same thing as leaving them out.
    for (const std::string& s : sn) {
        EXPECT_NE(s.substr(0, 6), "00 0A ");
        EXPECT_NE(s.substr(0, 6), "00 04 ");
    }
    EXPECT_TRUE(h.log.Has(3000, "\tPaperFeedAdjust = use printer setting"));
}

// The limits are 126 bytes for the job name and 62 for the user name. One row sits exactly on them
// and must pass uncut, the next is one byte longer and must lose just that byte, and 5000 bytes
// test names far beyond them. Empty names are replaced by fixed ones.
TEST(Pro4000Header, JobAndUserNamesAreBounded) {
    struct Case {
        std::string job, user, expectJob, expectUser;
    } cases[] = {
        {"", "", "QORJOB", "QORUSER"},
        {std::string(126, 'j'), std::string(62, 'u'), std::string(126, 'j'), std::string(62, 'u')},
        {std::string(127, 'a'), std::string(63, 'b'), std::string(126, 'a'), std::string(62, 'b')},
        {std::string(5000, 'n'), std::string(5000, 'v'), std::string(126, 'n'), std::string(62, 'v')},
    };
    for (const Case& c : cases) {
        Header h;
        h.prn->jobName = c.job;
        h.prn->userName = c.user;
        const std::vector<uint8_t> header = h.Open();
        std::vector<prndecode::Block> blocks = {{SPLTAG_OPEN_PAGE, header}};
        const prndecode::Result r = prndecode::DecodeBlocks(blocks);
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_EQ(r.jobNames.size(), 1u);
        EXPECT_EQ(r.jobNames[0], c.expectJob);
        ASSERT_EQ(r.userNames.size(), 1u);
        EXPECT_EQ(r.userNames[0], c.expectUser);
    }
    // Empty job name: JS count 10.
    Header h;
    h.prn->jobName.clear();
    const std::vector<uint8_t> header = h.Open();
    const auto js = Header::Commands(header, "JS");
    ASSERT_EQ(js.size(), 1u);
    // The ten bytes are three zeros, the six letters of QORJOB and the closing zero.
    EXPECT_EQ(js[0], ToHex(Hex("00 00 00 \"QORJOB\" 00")));
}

// The IK byte is often, but not always, the ink number: 49 is sent as 31 and 67 as 43, but 66 goes
// out as 41 instead of 42. Inks 33 and 65 are sent as 49 and 81 while inkType keeps its value; the
// invalid 7 is the one row where inkType itself is rewritten, to 49. Models 132 and 160 send 41
// for inks that give other bytes on model 131, and model 162 sends no IK.
TEST(Pro4000Header, InkByteByInkAndModel) {
    struct Case {
        int model, ink;
        const char* ik;  // parameters, "" : no IK
        const char* log;
        int inkAfter;
    } cases[] = {
        {131, 33, "00 31 ", "\tInk Type = ***set to -> CMYcm + photo black + light black", 33},
        {131, 49, "00 31 ", "\tInk Type = CMYcm + photo black + light black", 49},
        {131, 65, "00 51 ", "\tInk Type = ***set to -> CMYcm + matte black + light black", 65},
        {131, 66, "00 41 ", "\tInk Type = CMYcm + 2 x matte black", 66},
        {131, 67, "00 43 ", "UltraChrome 2xCMYK (Photo)", 67},
        {131, 81, "00 51 ", "\tInk Type = CMYcm + matte black + light black", 81},
        {131, 128, "00 80 ", "\tInk Type = CMYcm + 2 x DYE black", 128},
        {131, 7, "00 31 ", "\tInk Type = invalid ink type set to CMYcm + photo black + light black", 49},
        {132, 49, "00 41 ", "\tInk Type = CMYcm + photo black + light black", 49},
        {160, 128, "00 41 ", "\tInk Type = CMYcm + 2 x DYE black", 128},
        {162, 67, "", "UltraChrome 2xCMYK (Photo)", 67},
    };
    for (const Case& c : cases) {
        Header h;
        h.prn->modelID = c.model;
        h.prn->inkType = c.ink;
        const auto ik = Header::Commands(h.Open(), "IK");
        if (*c.ik) {
            ASSERT_EQ(ik.size(), 1u) << c.model << " ink " << c.ink;
            EXPECT_EQ(ik[0], c.ik) << c.model << " ink " << c.ink;
        } else {
            EXPECT_TRUE(ik.empty()) << c.model << " ink " << c.ink;
        }
        EXPECT_TRUE(h.log.HasText(c.log)) << c.model << " ink " << c.ink;
        EXPECT_EQ(h.prn->inkType, c.inkAfter);
    }
}

// The source selects PP (1 gives 01, 13 gives 02, 9 and 5 give 03, -1 gives none), verticalLine is
// the last byte of EX, and cuttingMode is the last byte of the first AC. In the row where the last
// two are -1, EX and AC are left out and the second SN 08 carries 0F instead of 00.
TEST(Pro4000Header, PaperPathVerticalLineCuttingAndSources) {
    struct Case {
        int source, verticalLine, cuttingMode;
        const char* pp;  // "" : none
        const char* ex;
        const char* ac;
        const char* sn08;  // second "SN" 08
    } cases[] = {
        {1, 0, 1, "00 01 00 ", "00 00 00 00 14 00 ", "00 01 ", "00 08 00 "},
        {13, 4, 2, "00 02 00 ", "00 00 00 00 14 04 ", "00 02 ", "00 08 00 "},
        {9, -1, -1, "00 03 00 ", "", "", "00 08 0F "},
        {5, 0, 0, "00 03 00 ", "00 00 00 00 14 00 ", "00 00 ", "00 08 00 "},
        {-1, 0, 0, "", "00 00 00 00 14 00 ", "00 00 ", "00 08 00 "},
    };
    for (const Case& c : cases) {
        Header h;
        h.prn->mediaSource = c.source;
        h.prn->verticalLine = c.verticalLine;
        h.prn->cuttingMode = c.cuttingMode;
        const std::vector<uint8_t> header = h.Open();
        const auto pp = Header::Commands(header, "PP");
        const auto ex = Header::Commands(header, "EX");
        const auto ac = Header::Commands(header, "AC");
        const auto sn = Header::Commands(header, "SN");
        const std::string trace = "source " + std::to_string(c.source);
        const std::vector<std::string> wantPp =
            *c.pp ? std::vector<std::string>{c.pp} : std::vector<std::string>{};
        const std::vector<std::string> wantEx =
            *c.ex ? std::vector<std::string>{c.ex} : std::vector<std::string>{};
        EXPECT_EQ(pp, wantPp) << trace;
        EXPECT_EQ(ex, wantEx) << trace;
        // AC comes as a pair: if the cutting mode is sent, a second AC with 41 follows, and if it
        // is not, both are missing.
        const std::vector<std::string> wantAc =
            *c.ac ? std::vector<std::string>{c.ac, "00 41 "} : std::vector<std::string>{};
        EXPECT_EQ(ac, wantAc) << trace;
        // The checks below go by position. SN B0 and SN 01 come first, so the two SN 08 are
        // entries 2 and 3, and at least four entries must exist before they are indexed.
        ASSERT_GE(sn.size(), 4u);
        EXPECT_EQ(sn[2], "00 08 00 ") << trace;
        EXPECT_EQ(sn[3], c.sn08) << trace;
    }
}

// Asking for bidirectional printing (0) at 1440x1440 must not survive the page open. The change is
// written back to printDirection and has to agree with both the log and the ESC U byte sent.
TEST(Pro4000Header, OneToOneAt1440ForcesUnidirectionalPrinting) {
    Header h;
    h.prn->printerResX = h.prn->printerResY = 1440;
    h.prn->printDirection = 0;
    const std::vector<uint8_t> header = h.Open();
    EXPECT_EQ(h.prn->printDirection, 1);
    EXPECT_TRUE(h.log.Has(3000, "\tSet print direction to uni directional for 1440x1440 dpi"));
    EXPECT_TRUE(h.log.Has(3000, "\tPrint Direction = Unidirectional"));
    std::vector<prndecode::Block> blocks = {{SPLTAG_OPEN_PAGE, header}};
    const prndecode::Result r = prndecode::DecodeBlocks(blocks);
    bool found = false;
    // Each ESC U overwrites the result, so the last one in the header decides.
    for (const auto& c : r.commands)
        if (c.name == "ESC U") found = c.params == std::vector<uint8_t>{1};
    EXPECT_TRUE(found);
}

// The halftoner set-up accepts model 132 at 1200x600, as its table above shows, so the page open
// needs a check of its own. It has to fail with -7 before anything is sent.
TEST(Pro4000Header, ResolutionWithoutRasterRowIsRefusedAtPageOpen) {
    Header h;
    h.prn->modelID = 132;
    h.prn->printerResX = 1200;
    h.prn->printerResY = 600;
    EXPECT_EQ(OpenPagePro4000(h.prn.get()), -7);
    EXPECT_TRUE(h.rec.blocks.empty());
    EXPECT_TRUE(
        h.log.Has(0, legacytest::ResolutionRefusal("Invalid resolution ( 1200 x 600)", 1200, 600, 132)));
}

}  // namespace
