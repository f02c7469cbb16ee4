// The GS6000 class command by command: feed adjustment, heaters, carriage movement, media
// layers, units, dot and weave settings, page commands, the header of a job byte for byte, the
// block order at job open and the line output.
#include "backend/remote/gs6000.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "abi/plugin_abi.h"
#include "remote_test_support.h"

namespace {

using remotetest::HexOf;
using remotetest::Rig;
using remotetest::Want;

std::string Le(int64_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return HexOf(s);
}

TEST(GS6000, FeedAdjustmentFromTheTicketFactor) {
    struct Case {
        double factor;
        int c;
        const char* logged;
    };
    // c = 101 - 100 p for p = factor x 100 - 100 percent, held to 1..254; 1.0 is the printer's.
    const Case cases[] = {
        {1.0, 0, "1.01"},
        {1.005, 51, "0.50"},
        {1.02, 1, "1.00"},
        {0.99, 201, "-1.00"},
        {0.98, 254, "-1.53"},
        {1.01, 1, "1.00"},
        {0.995, 151, "-0.50"},
        {std::nan(""), 0, "1.01"},
        {std::numeric_limits<double>::infinity(), 1, "1.00"},
    };
    for (const Case& k : cases) {
        Rig r(148, 720, 720, 30);
        r.prn->paperFeedAdjustTicket = k.factor;
        r.prn->paperFeedAdjust = 1.1;  // the scaling factor is not what the printer gets
        CGS6000 o(r.prn.get());
        EXPECT_EQ(HexOf(o.SetPaperFeedAdjust()), Want("\"SN\" 03 00 00 04") + Le(k.c).substr(0, 3))
            << k.factor;
        EXPECT_TRUE(r.log.Has(3000, std::string("CGS6000::SetPaperFeedAdjust set to ") + k.logged + "%"))
            << k.factor << "\n"
            << r.log.Dump();
        // The feed offset is fixed, whatever its argument.
        EXPECT_EQ(HexOf(o.SetPaperFeedAdjustOffset(k.factor)), Want("\"SN\" 03 00 00 82 00"));
    }
}

TEST(GS6000, HeatersCarriageAndMediaLayers) {
    Rig r(148, 720, 720, 30);
    CGS6000 o(r.prn.get());
    struct Heater {
        double celsius;
        int heater;
        const char* bytes;
        const char* log;
    };
    const Heater heaters[] = {
        {45, 0x90, "90 2D", "CGS6000::SetPreHeater: 45 degrees"},
        {0, 0x91, "91 01", "CGS6000::SetPreHeater: Heater off"},
        {-1, 0x92, "92 00", "CGS6000::SetPreHeater: use printer settings"},
        {60, 0x90, "90 32", "CGS6000::SetPreHeater: 50 degrees"},
        {12.7, 0x91, "91 1E", "CGS6000::SetPreHeater: 30 degrees"},
        {-5, 0x92, "92 1E", "CGS6000::SetPreHeater: 30 degrees"},
        {49.9, 0x90, "90 31", "CGS6000::SetPreHeater: 49 degrees"},
        {std::nan(""), 0x90, "90 00", "CGS6000::SetPreHeater: use printer settings"},
        {-std::numeric_limits<double>::infinity(), 0x90, "90 1E", "CGS6000::SetPreHeater: 30 degrees"},
    };
    for (const Heater& h : heaters) {
        r.log.Clear();
        EXPECT_EQ(HexOf(o.SetHeater(h.celsius, h.heater)), Want(std::string("\"SN\" 03 00 00 ") + h.bytes))
            << h.celsius;
        EXPECT_TRUE(r.log.Has(3000, h.log)) << h.celsius << "\n" << r.log.Dump();
    }
    const std::pair<int, const char*> carriage[] = {
        {0, "00 CGS6000::SetCarriageMovement: use printer settings"},
        {1, "01 CGS6000::SetCarriageMovement: use data width"},
        {2, "02 CGS6000::SetCarriageMovement: use full width"},
        {3, "00 CGS6000::SetCarriageMovement: invalid parameter; use printer settings"},
        {-1, "00 CGS6000::SetCarriageMovement: invalid parameter; use printer settings"},
    };
    for (const auto& [type, want] : carriage) {
        r.log.Clear();
        const std::string w(want);
        EXPECT_EQ(HexOf(o.SetCarriageMovement(type)), Want("\"SN\" 03 00 00 A0 " + w.substr(0, 2)));
        EXPECT_TRUE(r.log.Has(3000, w.substr(3))) << r.log.Dump();
    }
    // Media type ID to the ESC ( E layers; the header's carriage movement is full width for 2..9.
    const std::pair<int, const char*> layers[] = {{1, "00"}, {5, "04"},  {9, "08"},
                                                  {0, "00"}, {12, "00"}, {-3, "00"}};
    for (const auto& [media, n] : layers) {
        r.prn->mediaTypeID = media;
        EXPECT_EQ(HexOf(o.SetMediaLayers()), Want(std::string("1B 28 45 02 00 00 ") + n)) << media;
    }
    EXPECT_EQ(HexOf(o.SetMediaID()), Want("\"MI\" 04 00 00 01 FE FE"));
}

TEST(GS6000, UnitsDotsAndWeaveByResolution) {
    struct Case {
        int x, y, dotSize;
        const char *units, *raster, *dot, *weave;
    };
    // print quality 5 rides in the weave command
    const Case cases[] = {
        {540, 1080, 6, "04 04 08 E0 10", "E0 10 04 08", "11", "02 05"},
        {540, 720, 7, "06 06 08 E0 10", "E0 10 06 08", "13", "02 05"},
        {540, 720, 6, "06 06 08 E0 10", "E0 10 06 08", "11", "02 05"},
        {720, 360, 7, "08 08 04 40 0B", "40 0B 08 04", "02", "01 05"},
        {720, 720, 7, "04 04 04 40 0B", "40 0B 04 04", "13", "02 05"},
        {720, 720, 6, "04 04 04 40 0B", "40 0B 04 04", "11", "01 05"},
        {720, 1440, 7, "04 02 04 40 0B", "40 0B 02 04", "13", "01 05"},
        {1440, 720, 6, "04 04 02 40 0B", "40 0B 04 02", "12", "01 05"},
        {1440, 1440, 6, "02 02 02 40 0B", "40 0B 02 02", "03", "01 05"},
        {360, 360, 6, "08 08 08 40 0B", "40 0B 08 08", "12", "00 05"},
    };
    for (const Case& k : cases) {
        Rig r(148, k.x, k.y, 30);
        r.prn->dotSize = k.dotSize;
        r.prn->printQuality = 5;
        CGS6000 o(r.prn.get());
        const std::string name =
            std::to_string(k.x) + "x" + std::to_string(k.y) + " dot " + std::to_string(k.dotSize);
        EXPECT_EQ(HexOf(o.SetUnits()), Want(std::string("1B 28 55 05 00 ") + k.units)) << name;
        EXPECT_EQ(HexOf(o.SetRasterResolution()), Want(std::string("1B 28 44 04 00 ") + k.raster)) << name;
        EXPECT_EQ(HexOf(o.DotControl()), Want(std::string("1B 28 65 02 00 00 ") + k.dot)) << name;
        EXPECT_EQ(HexOf(o.SetExpandedMicroWeaveMode()),
                  Want(std::string("1B 28 69 03 00 ") + k.weave + " 00"))
            << name;
    }
}

TEST(GS6000, PageSizeRoundsEachMarginAndScalesTheWidth) {
    struct Case {
        int x, y;
        int left, right, width;
        int source;
        int64_t w, l;
    };
    // w = round8(left) + round8(right) + width, then halved (x / y >= 2) or x 4/3 at 540 dpi,
    // then raised to a multiple of 8. l: the sheet's 297 mm, or margins and image on roll.
    const Case cases[] = {
        {720, 720, 1, 9, 1001, 1, 8 + 16 + 1001 + 7, 8419},
        {1440, 720, 0, 0, 1001, 1, 504, 8419},
        {720, 360, 3, 3, 100, 9, 64, 3 + 50 + 3},
        {540, 720, 0, 0, 1001, 9, 1336, 50},       // (4 x 1001 + 2) / 3 = 1335
        {540, 1080, 100, 4, 999, 1, 1488, 12628},  // 104 + 8 + 999 = 1111 -> 1482 -> 1488
    };
    for (const Case& k : cases) {
        Rig r(148, k.x, k.y, 30);
        r.prn->marginLeft = k.left;
        r.prn->marginRight = k.right;
        r.prn->marginTop = r.prn->marginBottom = k.left;
        r.prn->printWidth = k.width;
        r.prn->printHeight = 50;
        r.prn->mediaSource = k.source;
        CGS6000 o(r.prn.get());
        EXPECT_EQ(HexOf(o.SetPageSize()), Want("1B 28 53 08 00") + Le(k.w) + Le(k.l)) << k.x << "x" << k.y;
    }
}

TEST(GS6000, PageFormatBottomIsTheSignedLargerPosition) {
    struct Case {
        double topMm, bottomMm;
        int top, height;
        int64_t t, b;
    };
    // t = top mm at 720 dpi; b = the larger of top + height and (127 mm - bottom margin), signed:
    // a bottom margin above 127 mm makes the second negative, and the image's end holds.
    const Case cases[] = {
        {1.0, 1.0, 28, 100, 28, 3572},
        {1.0, 10.0, 28, 5000, 28, 5028},
        {2.0, 150.0, 57, 100, 57, 157},
        {2.0, 127.0, 57, 0, 57, 57},
    };
    for (const Case& k : cases) {
        Rig r(148, 720, 720, 30);
        r.prn->marginTopMM = k.topMm;
        r.prn->marginBottomMM = k.bottomMm;
        r.prn->marginTop = k.top;
        r.prn->printHeight = k.height;
        CGS6000 o(r.prn.get());
        EXPECT_EQ(HexOf(o.SetPageFormat()), Want("1B 28 63 08 00") + Le(k.t) + Le(k.b)) << k.bottomMm;
    }
}

// A GS6000 sheet job at 720 x 720 dpi with zero margins, 5 layers, fine dots and the ticket's
// heaters; the halftoner cannot open without its linearization library, so the job ends after
// its blocks.
void SheetJob(CVodraPrn& p) {
    p.mediaTypeID = 5;
    p.mediaSource = 1;
    p.heaterCelsius = {45, 0, -1, 40};
    p.vacuumPower = -3;
    p.paperFeedAdjustTicket = 1.02;
    p.paperFeedAdjust = 1.02;
    p.dryTime = 2;
    p.inkType = 240;
    p.printDirection = 1;
    p.dotSize = 7;
    p.printQuality = 3;
    p.halftoneSetting = 3;
    p.printWidth = 1001;
    p.printHeight = 100;
    p.platformName = "Mac";
    p.driverVersion = "1.0";
    p.osVersion = "OSX 10.6";
}

TEST(GS6000, JobHeaderByteForByteThenCloseJobAndCancel) {
    Rig r(148, 720, 720, 30);
    SheetJob(*r.prn);
    CGS6000 o(r.prn.get());
    EXPECT_EQ(o.OpenJob(), -1);
    EXPECT_TRUE(r.log.Has(0, "CGS6000::OpenJob: returns error code -1!")) << r.log.Dump();
    // Zero margins became 0.2 inch; the negative vacuum power 0.
    EXPECT_EQ(r.prn->marginLeft, 144);
    EXPECT_EQ(r.prn->marginRight, 144);
    EXPECT_EQ(r.prn->marginTop, 144);
    EXPECT_EQ(r.prn->marginBottom, 144);
    EXPECT_EQ(r.prn->vacuumPower, 0);
    ASSERT_EQ(r.rec.blocks.size(), 3u);
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    EXPECT_EQ(r.rec.blocks[1].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(r.rec.blocks[2].tag, SPLTAG_CANCEL);

    // The exit run first, checked apart so that a difference shows in the commands.
    const std::string header(r.rec.blocks[0].bytes.begin(), r.rec.blocks[0].bytes.end());
    ASSERT_GT(header.size(), 16384u);
    EXPECT_EQ(header.substr(0, 16384), CSTYLUSPRO::UniversalExitData());
    std::string want = HexOf(CSTYLUSPRO::ExitPacketMode());
    want += Want(
        "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" "
        "\"JS\" 07 00 00 00 00 \"job\" 00 "
        "\"JU\" 07 00 00 00 00 \"user\" ");
    want += HexOf(CSTYLUSPRO::SetJobHostName("Mac") + CSTYLUSPRO::SetDriverInformation("1.0") +
                  CSTYLUSPRO::SetOSInformation("OSX 10.6"));
    want += Want(
        "\"MI\" 04 00 00 01 FE FE "
        "\"SN\" 03 00 00 08 00 "  // top margin adjustment
        "\"SN\" 03 00 00 04 01 "  // feed 1.02
        "\"SN\" 03 00 00 82 00 "  // feed offset
        "\"SN\" 03 00 00 05 00 "  // suction -3
        "\"SN\" 03 00 00 90 2D "  // pre heater 45
        "\"SN\" 03 00 00 91 01 "  // platen heater off
        "\"SN\" 03 00 00 92 00 "  // after heater: printer
        "\"SN\" 03 00 00 A0 02 "  // carriage: full width for 5 layers
        "\"FP\" 03 00 00 00 00 "
        "\"AC\" 02 00 00 40 "
        "\"DR\" 04 00 00 01 78 00 \"DR\" 04 00 00 40 00 00 "
        "\"IK\" 02 00 00 31 "
        "\"IR\" 02 00 00 03 "
        "1B 00 00 00 "
        "1B 40 "
        "1B 28 47 01 00 01 "
        "1B 28 55 05 00 04 04 04 40 0B "
        "1B 55 01 "
        "1B 28 4B 02 00 00 02 "
        "1B 28 69 03 00 02 03 00 "                 // fine dots at 720 x 720; quality 3
        "1B 28 65 02 00 00 13 "                    // fine dots
        "1B 28 45 02 00 00 04 "                    // 5 layers
        "1B 28 63 08 00 00 00 00 00 10 0E 00 00 "  // top 0 mm; 127 mm
        "1B 28 53 08 00 10 05 00 00 E3 20 00 00 "  // 144 + 144 + 1001 -> 1296; 297 mm
        "1B 28 44 04 00 40 0B 04 04");
    EXPECT_EQ(HexOf(header.substr(16384)), want);
    EXPECT_EQ(HexOf(r.rec.blocks[1].bytes), Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"IR\" 02 00 00 02 "
                                                 "\"LD\" 00 00 \"JE\" 01 00 00 1B 00 00 00"));
    EXPECT_EQ(HexOf(r.rec.blocks[2].bytes), HexOf(CSTYLUSPRO::CancelBlock()));
    EXPECT_TRUE(r.log.Has(3000, "WritePrnData: SPLTAG_OPEN_JOB"));
    EXPECT_TRUE(r.log.Has(3000, "WritePrnData: SPLTAG_CLOSE_JOB"));
    EXPECT_TRUE(r.log.Has(3000, "WritePrnData: SPLTAG_CANCEL"));
    EXPECT_FALSE(r.log.HasText("CGS6000:: invalid heater setting; set to use printer setting"));
    EXPECT_EQ(o.CloseJob(), 0);
    EXPECT_EQ(r.rec.blocks.size(), 3u) << "the close-job block went out at job open";
}

// The header's media-type commands: carriage movement full width (SN A0 02) for media type IDs
// 2 to 9, else the printer's setting (00); ESC ( E with the ID less one for 1 to 9, else 0.
TEST(GS6000, CarriageMovementAndMediaLayersInTheHeaderByMediaType) {
    struct Case {
        int media;
        const char* carriage;
        const char* layers;
    };
    const Case cases[] = {{-1, "00", "00"}, {0, "00", "00"},  {1, "00", "00"},
                          {2, "02", "01"},  {3, "02", "02"},  {8, "02", "07"},
                          {9, "02", "08"},  {10, "00", "00"}, {4096, "00", "00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        Rig r(148, 720, 720, 30);
        SheetJob(*r.prn);
        r.prn->mediaTypeID = c.media;
        CGS6000 o(r.prn.get());
        o.OpenJob();
        ASSERT_FALSE(r.rec.blocks.empty());
        const std::string header = HexOf(r.rec.blocks[0].bytes);
        const std::string after = header.substr(header.find(Want("\"SN\" 03 00 00 92")));
        EXPECT_EQ(after.find(Want("\"SN\" 03 00 00 A0 ") + c.carriage),
                  Want("\"SN\" 03 00 00 92 00 ").size());
        EXPECT_NE(header.find(Want("1B 28 45 02 00 00 ") + c.layers + " " + Want("1B 28 63")),
                  std::string::npos);
    }
}

TEST(GS6000, HalftoneChoiceByMethodImageTypeAndResolution) {
    struct Case {
        int method, imageType, x, y;
        int mode, bits, planes, eightInk;
    };
    const Case cases[] = {
        {3, 30, 720, 720, 84, 2, 8, 1},   {4, 30, 720, 720, 85, 2, 8, 1}, {3, 30, 720, 360, 84, 1, 8, 1},
        {4, 30, 1440, 1440, 85, 1, 8, 1}, {3, 30, 540, 720, 84, 2, 8, 1}, {6, 4, 720, 720, 51, 2, 4, 0},
        {6, 4, 1440, 1440, 51, 1, 4, 0},  {3, 6, 720, 720, -1, 2, 6, 0},  {3, 4, 720, 720, -1, 2, 8, 0},
        {5, 30, 720, 720, -1, 2, 0, 0},   {3, 30, 360, 360, -1, 1, 0, 0},
    };
    for (const Case& k : cases) {
        Rig r(148, k.x, k.y, k.imageType);
        r.prn->halftoneSetting = k.method;
        CGS6000 o(r.prn.get());
        EXPECT_EQ(o.InitHalftone(), -1);  // no linearization library here
        ASSERT_TRUE(r.prn->halftone);
        const std::string name = std::to_string(k.method) + "/" + std::to_string(k.imageType) + " " +
                                 std::to_string(k.x) + "x" + std::to_string(k.y);
        EXPECT_EQ(r.prn->halftone->halftoneMode, k.mode) << name;
        EXPECT_EQ(r.prn->halftone->bitsPerDot, k.bits) << name;
        EXPECT_EQ(o.bitsPerDot, k.bits) << name;
        EXPECT_EQ(r.prn->planeCount, k.planes) << name;
        EXPECT_EQ(r.prn->halftone->linearizationFlag, k.eightInk) << name;
        EXPECT_EQ(r.prn->halftone->screeningVariant, 0) << name;
    }
}

TEST(GS6000, OpenPageLogsTheWriteAndPrintPositionsOnlyOffZero) {
    Rig r(148, 720, 720, 30);
    CGS6000 o(r.prn.get());
    EXPECT_EQ(o.OpenPage(), 0);
    ASSERT_EQ(r.rec.blocks.size(), 1u);
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_PAGE);
    EXPECT_TRUE(r.rec.blocks[0].bytes.empty());
    EXPECT_TRUE(r.log.Has(3000, "WritePrnData: SPLTAG_OPEN_PAGE"));
    EXPECT_TRUE(r.log.Has(2000, "CGS6000::OpenPage"));
    r.prn->pfnWritePrnData = nullptr;  // a write that fails
    EXPECT_EQ(o.OpenPage(), -1);
    EXPECT_TRUE(r.log.Has(2000, "CGS6000::OpenPage: failed"));
    r.rec.Attach(*r.prn);

    // Two planes of one zero byte each; the first line moves by the top offset.
    uint8_t planes[2] = {0, 0};
    r.prn->pPlanes = planes;
    r.prn->planeCount = 2;
    r.prn->planeLineBytes = 1;
    r.prn->imageTop = 5;
    o.bitsPerDot = 2;
    r.rec.blocks.clear();
    EXPECT_EQ(o.Print(), 0);
    ASSERT_EQ(r.rec.blocks.size(), 2u);
    EXPECT_EQ(HexOf(r.rec.blocks[0].bytes),
              Want("1B 28 76 04 00 05 00 00 00 1B 69 02 00 02 01 00 01 00 00 0D"));
    EXPECT_EQ(HexOf(r.rec.blocks[1].bytes), Want("1B 69 01 00 02 01 00 01 00 00 0D"));
    // With an image offset every plane is placed.
    CGS6000 shifted(r.prn.get());
    shifted.bitsPerDot = 1;
    r.prn->imageLeft = 9;
    r.rec.blocks.clear();
    EXPECT_EQ(shifted.Print(), 0);
    ASSERT_EQ(r.rec.blocks.size(), 2u);
    EXPECT_EQ(HexOf(r.rec.blocks[1].bytes),
              Want("1B 28 24 04 00 10 00 00 00 1B 69 01 00 01 01 00 01 00 00 0D"));
    EXPECT_EQ(shifted.lineCount, 1);
}

}  // namespace
