// The WT7900 class command by command: media codes, the white ink type and layer order, units,
// dot and weave settings, page commands, the record values, the header of a job byte for byte
// (with the white film's media commands), the block order at job open and the chart pages.
#include "backend/remote/sp_wt7900.h"

#include <gtest/gtest.h>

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

TEST(SPWT7900, MediaCodesKeepTheLastCodeForUnlistedMedia) {
    Rig r(150, 720, 720, 30);
    CSPWT7900 o(r.prn.get());
    const std::pair<int, int> cases[] = {{281, 11},  {307, 137},  {373, 142}, {374, 148},
                                         {511, 156}, {-511, 156}, {999, 156}, {330, 156}};
    for (const auto& [media, code] : cases) {
        r.prn->mediaTypeID = media;
        EXPECT_EQ(HexOf(o.SetMediaID()), Want("\"MI\" 04 00 00 01") + Le(code).substr(0, 3) + Want("63"))
            << media;
        EXPECT_EQ(o.mediaCode, code);
    }
    // Each listed ID by itself, after a listed ID of another code.
    const std::pair<int, int> listed[] = {{281, 11},  {307, 137}, {373, 142},
                                          {374, 148}, {511, 156}, {-511, 156}};
    for (const auto& [media, code] : listed) {
        r.prn->mediaTypeID = code == 137 ? 281 : 307;
        o.SetMediaID();
        r.prn->mediaTypeID = media;
        o.SetMediaID();
        EXPECT_EQ(o.mediaCode, code) << media;
    }
}

TEST(SPWT7900, WhiteInkTypeAndLayerOrder) {
    Rig r(150, 720, 720, 30);
    CSPWT7900 o(r.prn.get());
    r.prn->inkType = 244;
    EXPECT_EQ(HexOf(o.SetInkTypeW(3)), Want("\"IK\" 02 00 00 00"));
    EXPECT_EQ(HexOf(o.SetInkTypeW(1)), Want("\"IK\" 02 00 00 61"));
    EXPECT_EQ(HexOf(o.SetInkTypeW(-1)), Want("\"IK\" 02 00 00 61"));
    EXPECT_TRUE(r.log.Has(3000, "CSPWT7900::SetInkType: UltraChrome HDR White"));
    r.prn->inkType = 242;
    EXPECT_TRUE(o.SetInkTypeW(1).empty());
    EXPECT_TRUE(r.log.Has(1000, "CSPWT7900::SetInkType: invalid ink type; don't send"));
    for (const auto& [order, w] : {std::pair{1, "01"}, {0, "00"}, {2, "00"}, {-1, "00"}}) {
        r.prn->whiteOrder = order;
        EXPECT_EQ(HexOf(o.SetWhiteOrder()), Want(std::string("\"EX\" 07 00 00 00 00 00 2E 01 ") + w))
            << order;
    }
    EXPECT_EQ(HexOf(CSPWT7900::SetPaperFeedAdjustOffsetHT(47)), Want("\"SN\" 03 00 00 82 2F"));
    EXPECT_EQ(HexOf(o.SetPaperFeedAdjust()), Want("\"SN\" 03 00 00 04 00"));
    r.prn->vacuumPower = -3;
    EXPECT_EQ(HexOf(o.SetPaperSuction()), Want("\"SN\" 03 00 00 05 00"));
    EXPECT_EQ(r.prn->vacuumPower, 0);
    r.prn->bBorderless = 1;
    EXPECT_EQ(HexOf(o.SetBorderless()), Want("\"US\" 03 00 00 00 02"));
    EXPECT_TRUE(r.log.Has(3000, "CSPWT7900::SetBorderless: borderless mode"));
}

TEST(SPWT7900, RecordValuesOfTheWhiteAndDensitySettings) {
    Rig r(150, 720, 720, 30);
    CVodraPrn& p = *r.prn;
    p.whiteColor = {100.0, 40.0, 0.0, 10.0};
    p.whiteMode = 2;
    p.whiteOrder = 1;
    p.vacuumPower = -4;
    p.dryTime = 3;
    struct Density {
        int density, value;
    };
    // 1024 + density x 10.24, rounded and held to 205 .. 1536.
    for (const Density d : {Density{-100, 205}, Density{60, 1536}, Density{0, 1024}, Density{-50, 512},
                            Density{-80, 205}, Density{10, 1126}, Density{50, 1536}}) {
        p.colorDensity = d.density;
        EXPECT_EQ(CSPWT7900::RecordValuesOf(p).colourDensity, d.value) << d.density;
    }
    const WT7900RecordValues v = CSPWT7900::RecordValuesOf(p);
    EXPECT_EQ(v.whiteColour[0], 255);
    EXPECT_EQ(v.whiteColour[1], 102);
    EXPECT_EQ(v.whiteColour[2], 0);
    EXPECT_EQ(v.whiteColour[3], 26);  // 25.5 rounds away from zero
    EXPECT_EQ(v.whiteMode, 2);
    EXPECT_EQ(v.whiteOrder, 1);
    EXPECT_EQ(v.vacuumPower, 0);
    EXPECT_EQ(v.dryTimeSeconds, 180);
    for (const auto& [mode, value] : {std::pair{1, 1}, {3, 3}, {0, 0}, {4, 0}, {-1, 0}}) {
        p.whiteMode = mode;
        EXPECT_EQ(CSPWT7900::RecordValuesOf(p).whiteMode, value) << mode;
    }
}

TEST(SPWT7900, UnitsDotsAndWeaveByResolution) {
    struct Case {
        int x, y, quality;
        const char *units, *dot, *weave;
        int page, ver, hor;
    };
    const Case cases[] = {
        {360, 360, 0, "04 04 04 A0 05", "11", "00 00", 4, 4, 4},
        {720, 720, 1, "02 02 02 A0 05", "11", "01 10", 2, 2, 2},
        {720, 1440, 0, "01 01 02 A0 05", "12", "01 00", 1, 1, 2},
        {1440, 720, 0, "01 02 01 A0 05", "12", "01 00", 1, 2, 1},
        {1440, 1440, 2, "01 01 01 A0 05", "12", "01 10", 1, 1, 1},  // no 1440 x 1440 special case
        {2880, 1440, 0, "02 02 01 40 0B", "12", "01 00", 2, 2, 1},
    };
    for (const Case& k : cases) {
        Rig r(150, k.x, k.y, 30);
        r.prn->printQuality = k.quality;
        CSPWT7900 o(r.prn.get());
        const std::string name = std::to_string(k.x) + "x" + std::to_string(k.y);
        EXPECT_EQ(HexOf(o.SetUnits()), Want(std::string("1B 28 55 05 00 ") + k.units)) << name;
        EXPECT_EQ(o.pageUnit, k.page) << name;
        EXPECT_EQ(o.verUnit, k.ver) << name;
        EXPECT_EQ(o.horUnit, k.hor) << name;
        EXPECT_EQ(HexOf(o.DotControl()), Want(std::string("1B 28 65 02 00 00 ") + k.dot)) << name;
        EXPECT_EQ(HexOf(o.SetExpandedMicroWeaveMode()),
                  Want(std::string("1B 28 69 03 00 ") + k.weave + " 00"))
            << name;
    }
}

TEST(SPWT7900, PageSizeAndFormatOnRollAndSheet) {
    struct Case {
        const char* name;
        int source, borderless;
        int y;
        double bottomMm;
        int64_t w, l, t, b;
    };
    // 720 x y dpi, margins 20 dots (top 1 mm), image 1001 x 100, paper 210 x 297 mm. Roll: width
    // 20 + 1001 + 20 in the page unit: 1041 dots up to 1048 at 720 x 720 dpi (page unit a dot
    // across), times 2 (1440 / 720) up to 2088 at 720 x 1440 dpi (page unit 1/1440 inch); length
    // margins and image, at least 127 mm, borderless too. Sheet: the paper's width (5953 dots up
    // to 5960) and length. The bottom margin never ends above the image's end below the declared
    // top (28 + 100 = 128 where 20 + 100 would cut it).
    const Case cases[] = {
        {"roll", 9, 0, 720, 5.0, 1048, 3600, 28, 3458},  // (127 - 5) mm = 3458 dots
        {"roll, bottom above 127 mm", 9, 0, 720, 150.0, 1048, 3600, 28, 128},
        {"roll borderless", 9, 1, 720, 5.0, 5960, 3600, 0, 100},
        {"sheet", 1, 0, 720, 5.0, 5960, 8419, 28, 8419},
        {"sheet borderless", 1, 1, 720, 5.0, 5960, 8419, 0, 120},
        {"roll at 720 x 1440", 9, 0, 1440, 5.0, 2088, 7200, 57, 6917},
        // A pair the class refuses (its units state no 2880 dpi down): the width in base units.
        {"roll at 2880 dpi down", 9, 0, 2880, 5.0, 2088, 14400, 113, 11520},  // bottom taken as 25.4 mm
    };
    for (const Case& k : cases) {
        Rig r(150, 720, k.y, 30);
        CVodraPrn& p = *r.prn;
        p.mediaSource = k.source;
        p.bBorderless = k.borderless;
        p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 20;
        p.marginTopMM = 1.0;
        p.marginBottomMM = k.bottomMm;
        p.printWidth = 1001;
        p.printHeight = 100;
        p.mediaWidth = 2100;
        p.mediaHeight = 2970;
        CSPWT7900 o(r.prn.get());
        o.SetUnits();
        EXPECT_EQ(HexOf(o.SetPageSize()), Want("1B 28 53 08 00") + Le(k.w) + Le(k.l)) << k.name;
        EXPECT_EQ(HexOf(o.SetPageFormat()), Want("1B 28 63 08 00") + Le(k.t) + Le(k.b)) << k.name;
        EXPECT_EQ(p.marginBottomMM, k.bottomMm) << k.name;
    }
    // The page format leaves the job's bottom margin in whole millimetres.
    Rig r(150, 720, 720, 30);
    r.prn->marginBottomMM = 5.7;
    CSPWT7900(r.prn.get()).SetPageFormat();
    EXPECT_EQ(r.prn->marginBottomMM, 5.0);
}

// A roll job on the white film (-511) at 720 x 1440 dpi, white mode 3 and the white layer first;
// the halftoner cannot open without its linearization library, so the job ends after its blocks.
void FilmJob(CVodraPrn& p) {
    p.mediaTypeID = -511;
    p.mediaSource = 9;
    p.cuttingMode = 1;
    p.inkType = 244;
    p.whiteMode = 3;
    p.whiteOrder = 0;
    p.vacuumPower = 43;
    p.dryTime = 2;
    p.printQuality = 1;
    p.printDirection = 0;
    p.halftoneSetting = 3;
    p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 20;
    p.marginTopMM = 1.0;
    p.marginBottomMM = 200.0;
    p.printWidth = 1001;
    p.printHeight = 100;
    p.paperFeedAdjustTicket = 1.01;
    p.platformName = "Mac";
    p.driverVersion = "1.0";
    p.osVersion = "OSX 10.6";
}

TEST(SPWT7900, JobHeaderByteForByteThenCancelAndCloseJob) {
    Rig r(150, 720, 1440, 30);
    FilmJob(*r.prn);
    CSPWT7900 o(r.prn.get());
    EXPECT_EQ(o.OpenJob(), -1);
    EXPECT_TRUE(r.log.Has(0, "CSPWT7900::OpenJob: returns error code -1!")) << r.log.Dump();
    ASSERT_EQ(r.rec.blocks.size(), 3u);
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    EXPECT_EQ(r.rec.blocks[1].tag, SPLTAG_CANCEL);
    EXPECT_EQ(r.rec.blocks[2].tag, SPLTAG_CLOSE_JOB);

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
        "\"IR\" 02 00 00 03 "
        "\"MI\" 04 00 00 01 9C 63 "           // the white film: 156
        "\"HD\" 0C 00 00 04 \"C13S045151\" "  // its extra media information
        "\"SN\" 03 00 00 01 00 "              // platen gap
        "\"SN\" 03 00 00 08 00 "              // top margin adjustment
        "\"SN\" 03 00 00 04 00 "              // feed adjustment
        "\"SN\" 03 00 00 82 2F "              // the film's feed offset 47
        "\"SN\" 03 00 00 05 2B "              // suction 43
        "\"SN\" 03 00 00 09 00 "
        "\"SN\" 03 00 00 84 00 "                        // margin cut
        "\"SN\" 03 00 00 80 00 \"SN\" 03 00 00 81 00 "  // cutting method: roll, cut 1
        "\"SN\" 03 00 00 07 00 "                        // duplex
        "\"FP\" 03 00 00 00 00 "
        "\"DR\" 04 00 00 01 78 00 \"DR\" 04 00 00 40 00 00 "
        "\"IK\" 02 00 00 00 "  // white mode 3
        "\"EX\" 06 00 00 00 00 00 14 00 "
        "\"AC\" 02 00 00 01 "
        "\"AC\" 02 00 00 41 "
        "\"PP\" 03 00 00 03 00 "
        "\"EX\" 07 00 00 00 00 00 2E 01 00 "  // the white layer first
        "1B 00 00 00 "
        "1B 28 47 01 00 01 "
        "1B 28 55 05 00 01 01 02 A0 05 "
        "1B 55 00 "
        "1B 28 43 04 00 20 1C 00 00 "              // 127 mm on roll
        "1B 28 63 08 00 39 00 00 00 9D 00 00 00 "  // top 1 mm (57); the image's end below it (157)
        "1B 28 53 08 00 28 08 00 00 20 1C 00 00 "  // 1041 x 2; 127 mm
        "1B 28 4B 02 00 00 02 "
        "1B 28 69 03 00 01 10 00 "
        "1B 28 65 02 00 00 12 "
        "1B 28 44 04 00 40 0B 02 04");
    EXPECT_EQ(HexOf(header.substr(16384)), want);
    EXPECT_EQ(HexOf(r.rec.blocks[1].bytes), HexOf(CSTYLUSPRO::CancelBlock()));
    EXPECT_EQ(HexOf(r.rec.blocks[2].bytes),
              Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"LD\" 00 00 \"JE\" 01 00 00 1B 00 00 00"));
    EXPECT_EQ(o.CloseJob(), 0);
    EXPECT_EQ(r.rec.blocks.size(), 3u) << "the close-job block went out at job open";
}

TEST(SPWT7900, OtherMediaTakeTheFeedOffsetOfTheTicket) {
    Rig r(150, 720, 720, 30);
    FilmJob(*r.prn);
    r.prn->mediaTypeID = 281;
    CSPWT7900 o(r.prn.get());
    EXPECT_EQ(o.OpenJob(), -1);
    ASSERT_FALSE(r.rec.blocks.empty());
    const std::string header = HexOf(r.rec.blocks[0].bytes);
    EXPECT_NE(header.find(Want("\"MI\" 04 00 00 01 0B 63 \"SN\" 03 00 00 01 00")), std::string::npos);
    EXPECT_NE(header.find(Want("\"SN\" 03 00 00 04 00 \"SN\" 03 00 00 82 8D")),
              std::string::npos);  // 1.01: 141
    EXPECT_EQ(header.find(Want("\"HD\" 0C 00 00 04")), std::string::npos);
}

TEST(SPWT7900, HalftoneChoiceByMethodAndImageType) {
    struct Case {
        int method, imageType, x, y;
        int mode, bits, planes, variant;
    };
    const Case cases[] = {
        {3, 30, 720, 720, 127, 2, 13, 0}, {3, 6, 720, 1440, 124, 2, 11, 0}, {3, 4, 1440, 1440, 124, 2, 11, 0},
        {6, 4, 1440, 1440, 51, 1, 4, 1},  {6, 4, 2880, 1440, 51, 1, 4, 1},  {6, 4, 720, 720, 51, 1, 4, 3},
        {4, 30, 720, 720, -1, 2, 0, 0},   {3, 30, 720, 2880, -1, 2, 0, 0},
    };
    for (const Case& k : cases) {
        Rig r(150, k.x, k.y, k.imageType);
        r.prn->halftoneSetting = k.method;
        r.prn->whiteLevel = 100;
        r.prn->whiteMode = 2;
        r.prn->whiteOrder = 1;
        r.prn->whiteOpacitySim = 0.5;
        CSPWT7900 o(r.prn.get());
        EXPECT_EQ(o.InitHalftone(), -1);  // no linearization library here
        ASSERT_TRUE(r.prn->halftone);
        const CHalftone& h = *r.prn->halftone;
        const std::string name = std::to_string(k.method) + "/" + std::to_string(k.imageType) + " " +
                                 std::to_string(k.x) + "x" + std::to_string(k.y);
        EXPECT_EQ(h.halftoneMode, k.mode) << name;
        EXPECT_EQ(h.bitsPerDot, k.bits) << name;
        EXPECT_EQ(o.bitsPerDot, k.bits) << name;
        EXPECT_EQ(r.prn->planeCount, k.planes) << name;
        EXPECT_EQ(h.screeningVariant, k.variant) << name;
        EXPECT_EQ(h.whiteLevel, 0) << "a white level of 100 goes to the halftoner as 0";
        EXPECT_EQ(h.whiteMode, 2);
        EXPECT_EQ(h.whiteOrder, 1);
        EXPECT_EQ(h.whiteOpacity, 0.5);
    }
}

TEST(SPWT7900, ChartPagesOpenWithOpenPage) {
    Rig r(150, 720, 720, 30);
    CSPWT7900 o(r.prn.get());
    EXPECT_EQ(o.OpenPage(), 0);
    o.chartJob = true;
    EXPECT_EQ(o.OpenPage(), 0);
    ASSERT_EQ(r.rec.blocks.size(), 2u);
    EXPECT_TRUE(r.rec.blocks[0].bytes.empty());
    EXPECT_EQ(HexOf(r.rec.blocks[1].bytes), Want("\"OPENPAGE\" 00"));
    EXPECT_TRUE(r.log.Has(3000, "CSPWT7900::OpenPage"));
}

}  // namespace
