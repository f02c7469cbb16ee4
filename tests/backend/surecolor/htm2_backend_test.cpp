// The SC-S30600 back-end over the stand-in HTM2 library: the blocks the host receives, the
// bands and records the library is given, and the parameters read back from its call log.
#include "backend/surecolor/htm2/htm2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2_test_support.h"
#include "halftone/core/halftone.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace {

using prntest::FakeBundleRegistry;
using prntest::ScopedBundleLoader;
using prntest::TempDir;

using htm2test::Block;
using htm2test::Record;

const std::string kCloseJob("\x1B@\x1B(R\x08\x00\x00REMOTE1LD\x00\x00JE\x01\x00\x00\x1B\x00\x00\x00\x1B@",
                            30);
const std::string kCancel(
    "\x1B(S\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x1B(C\x04\x00\x00\x00\x00\x00"
    "\x1B(c\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x0C\x1B@\x1B(R\x08\x00\x00REMOTE1LD\x00\x00JE\x01\x00\x00\x1B\x00\x00\x00",
    64);

std::vector<uint32_t> Tags(const std::vector<Block>& blocks) {
    std::vector<uint32_t> out;
    for (const Block& b : blocks) out.push_back(b.tag);
    return out;
}

class HTM2BackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        htm2stub::Stub().Reset();
        std::filesystem::create_directories(plugins + "HTM2/Mac");
        registry.Add(plugins + "HTM2/Mac/EPHR_KG00.plugin", htm2stub::Exports());
        htm2stub::PrintMode mode;
        mode.index = 400012;
        mode.values = {{301, {4000}}, {302, {720}}, {303, {720}}, {304, {241}}};
        config.printModes = {mode};
        htm2test::SetJobFields(prn, blocks);
        prn.pluginFolder = plugins;
        prn.modelID = 3210;
        prn.imageWidth = 10;  // padded to 16 pixels: 64 bytes a line
        prn.imageLines = 100;
        prn.mediaTypeID = 4000;
        prn.printQuality = 241;
        prn.driverVersion = "@(#)VERSION: 1.0.5.15\n";
    }
    void TearDown() override {
        if (prn.pIntern) CloseJobHTM2(&prn);
        htm2stub::Stub().Reset();
    }
    // Opens the job through the driver entry; the halftoner does not open here (no
    // linearization), which the back-end does not act on.
    int Open() {
        htm2stub::Stub().SetDefaultConfig(config);
        return OpenJobHTM2(&prn);
    }
    CHTM2* Backend() { return static_cast<CHTM2*>(prn.pIntern); }
    std::vector<htm2stub::LogEntry> Log() const {
        return htm2stub::Stub().Log(htm2stub::Stub().LastHandle());
    }
    std::vector<htm2stub::LogEntry> Calls(const std::string& name) const {
        std::vector<htm2stub::LogEntry> out;
        for (const auto& e : Log())
            if (e.name == name) out.push_back(e);
        return out;
    }
    // The SetValue calls of one page (after the StartJob), id then values.
    std::vector<std::vector<int32_t>> PageValues() const {
        std::vector<std::vector<int32_t>> out;
        bool inPage = false;
        for (const auto& e : Log()) {
            if (e.name == "EPHR_StartPage") break;
            if (e.name == "EPHR_StartJob") inPage = true;
            if (inPage && e.name == "EPHR_SetValue") {
                std::vector<int32_t> v{e.ints[0]};
                v.insert(v.end(), e.ints.begin() + 2, e.ints.end());
                out.push_back(v);
            }
        }
        return out;
    }
    void Lines(int n) {
        std::vector<unsigned char> line(64);
        for (int i = 0; i < n; ++i) {
            std::fill(line.begin(), line.end(), static_cast<unsigned char>(i));
            ASSERT_TRUE(Backend()->Print(line.data())) << i;
        }
    }

    TempDir root;
    const std::string plugins = root.path() + "/PlugIns/";
    FakeBundleRegistry registry;
    ScopedBundleLoader scoped{registry};
    htm2stub::Config config;
    prntest::CapturingLogger logger;
    CVodraPrn prn{nullptr, 0, logger.get()};
    std::vector<Block> blocks;
};

TEST_F(HTM2BackendTest, OpenJobSendsTheLibraryOutputThenTheFixedCloseJobAndCancelBlocks) {
    ASSERT_EQ(Open(), 0);
    EXPECT_TRUE(prn.bNoOpenJobTag);
    EXPECT_TRUE(prn.bNoPageLinkTag);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].tag, SPLTAG_OPEN_JOB);
    EXPECT_EQ(blocks[0].bytes, "[EPHR_CreateInstance #1][EPHR_StartJob #2]");
    EXPECT_EQ(blocks[1].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(blocks[1].bytes, kCloseJob);
    EXPECT_EQ(blocks[2].tag, SPLTAG_CANCEL);
    EXPECT_EQ(blocks[2].bytes, kCancel);
    EXPECT_EQ(prn.planeCount, 4);
    ASSERT_TRUE(prn.halftone);
    EXPECT_EQ(prn.halftone->halftoneMode, 74);
}

TEST_F(HTM2BackendTest, JobInformationGoesOutCutToItsFieldsInItsOrder) {
    prn.userName = std::string(80, 'u');
    ASSERT_EQ(Open(), 0);
    std::vector<int32_t> ids;
    std::vector<std::string> raw;
    for (const auto& e : Calls("EPHR_SetValue")) {
        ids.push_back(e.ints[0]);
        if (e.ints[0] >= 500) {
            raw.push_back(e.raw);
            EXPECT_EQ(e.ints[1], static_cast<int32_t>(e.raw.size()));
        }
    }
    // folder, print mode, then OS, vendor, owner, document, host
    EXPECT_EQ(ids, (std::vector<int32_t>{418, 102, 503, 502, 501, 500, 505}));
    ASSERT_EQ(raw.size(), 5u);
    EXPECT_EQ(raw[0], std::string("OSX 10.15") + std::string(1, '\0'));
    EXPECT_EQ(raw[1], std::string("Qor Tervo @(#)VERSION: 1.0.5.15\n") + std::string(8, '\0'));
    EXPECT_EQ(raw[2], std::string(61, 'u') + std::string(1, '\0'));
    EXPECT_EQ(raw[3], std::string("doc") + std::string(123, '\0'));
    EXPECT_EQ(raw[4], std::string("Mac PC") + std::string(26, '\0'));
    const auto set = Calls("EPHR_SetValue");
    EXPECT_EQ(set[0].text, plugins + "HTM2/EPMC");
    EXPECT_EQ(set[0].ints[1], static_cast<int32_t>(plugins.size() + 9 + 1));
    EXPECT_EQ(set[1].ints, (std::vector<int32_t>{102, 1, 400012}));
}

TEST_F(HTM2BackendTest, AFolderTooLongForTheFieldIsRefusedNotCut) {
    prn.pluginFolder = plugins + std::string(260, 'x') + "/";
    registry.Add(prn.pluginFolder + "HTM2/Mac/EPHR_KG00.plugin", htm2stub::Exports());
    ASSERT_EQ(Open(), 0);
    for (const auto& e : Calls("EPHR_SetValue")) EXPECT_NE(e.ints[0], 418);
    EXPECT_TRUE(logger.Contains("CHTM2::SetEPMCPath: path too long"));
}

TEST_F(HTM2BackendTest, AJobThatCannotOpenDeletesItsInstanceAndSendsNothing) {
    struct Case {
        const char* what;
        int mediaType;
        const char* inject;
        const char* log;
    };
    for (const Case& c : {Case{"no print mode", 5000, nullptr, "Invalid print mode ID"},
                          Case{"StartJob", 4000, "EPHR_StartJob", "StartJob returns error: Spooler error"}}) {
        SCOPED_TRACE(c.what);
        htm2stub::Stub().Reset();
        blocks.clear();
        logger.clear();
        prn.mediaTypeID = c.mediaType;
        if (c.inject) htm2stub::Stub().InjectDefault(c.inject, {0x0D000000, 0, -1});
        EXPECT_EQ(Open(), 1);
        EXPECT_TRUE(blocks.empty());
        EXPECT_TRUE(logger.Has(0, c.log));
        EXPECT_EQ(htm2stub::Stub().Created(), htm2stub::Stub().Deleted());
        // No library job to end and no instance left: the close adds no failure of its own to the
        // refusal at job open.
        EXPECT_EQ(CloseJobHTM2(&prn), 0);
        EXPECT_TRUE(Calls("EPHR_EndJob").empty());
        EXPECT_FALSE(logger.Contains("EndJob")) << ::testing::PrintToString(logger.Texts());
        EXPECT_EQ(prn.pIntern, nullptr);
    }
}

TEST_F(HTM2BackendTest, BandsOfSixtyFourLinesAndTheLastBandOfWhatIsLeft) {
    struct Case {
        int lines;
        std::vector<int> bands;
    };
    for (const Case& c : {Case{100, {64, 36}}, Case{128, {64, 64, 0}}, Case{0, {0}}, Case{5, {5}}}) {
        SCOPED_TRACE(c.lines);
        htm2stub::Stub().Reset();
        blocks.clear();
        prn.imageLines = c.lines;
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        Lines(c.lines);
        ASSERT_EQ(ClosePageHTM2(&prn), 0);
        const auto bands = Calls("EPHR_BandOut");
        ASSERT_EQ(bands.size(), c.bands.size());
        int top = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            ASSERT_EQ(bands[i].bands.size(), 1u);
            const auto& b = bands[i].bands[0];
            EXPECT_EQ(bands[i].ints, (std::vector<int32_t>{1, 1}));
            EXPECT_EQ(b.area.page.left, 0);
            EXPECT_EQ(b.area.page.top, top);
            EXPECT_EQ(b.area.page.right, 10);
            EXPECT_EQ(b.area.page.bottom, top + c.bands[i]);
            EXPECT_EQ(b.area.band.top, 0);
            EXPECT_EQ(b.area.band.right, 10);
            EXPECT_EQ(b.area.band.bottom, c.bands[i]);
            EXPECT_EQ(b.bytesPerLine, 64);
            EXPECT_EQ(b.reserved, 0);
            ASSERT_EQ(b.bytes.size(), static_cast<std::size_t>(64 * c.bands[i]));
            for (int l = 0; l < c.bands[i]; ++l)
                EXPECT_EQ(static_cast<unsigned char>(b.bytes[static_cast<std::size_t>(64 * l)]),
                          static_cast<unsigned char>(top + l));
            top += c.bands[i];
        }
        // open job, close job, cancel; then page link, open page, data, close page
        const auto tags = Tags(blocks);
        ASSERT_GE(tags.size(), 7u);
        EXPECT_EQ(tags[3], SPLTAG_PAGE_LINK);
        EXPECT_TRUE(blocks[3].null);
        EXPECT_EQ(tags[4], SPLTAG_OPEN_PAGE);
        EXPECT_EQ(blocks[4].bytes.substr(0, 16), "[EPHR_StartPage ");
        for (std::size_t i = 5; i + 1 < tags.size(); ++i) EXPECT_EQ(tags[i], SPLTAG_DATA);
        EXPECT_EQ(tags.back(), SPLTAG_CLOSE_PAGE);
        EXPECT_EQ(blocks.back().bytes.substr(0, 14), "[EPHR_EndPage ");
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
        EXPECT_EQ(blocks.size(), tags.size());  // the library's close-job output is never sent
        EXPECT_EQ(htm2stub::Stub().Deleted(), 1);
    }
}

// A cropped page: the halftoner's lines are as wide as the cropped image, so bands, the band
// rectangle and the line copy take that width, not the image's.
TEST_F(HTM2BackendTest, ACroppedPageIsBandedAtItsCroppedWidth) {
    prn.imageWidth = 40;  // 160 bytes a line before cropping
    prn.imageLines = 100;
    prn.printWidth = 10;  // padded to 16 pixels: 64 bytes a line
    prn.printHeight = 70;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OpenPageHTM2(&prn), 0);
    Lines(70);
    ASSERT_EQ(ClosePageHTM2(&prn), 0);
    const auto bands = Calls("EPHR_BandOut");
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].bands[0].bytesPerLine, 64);
    EXPECT_EQ(bands[0].bands[0].area.page.right, 10);
    EXPECT_EQ(bands[1].bands[0].area.page.top, 64);
    EXPECT_EQ(bands[1].bands[0].area.page.bottom, 70);
    EXPECT_EQ(bands[1].bands[0].bytes.size(), 6u * 64u);
    const auto pages = Calls("EPHR_StartPage");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].page.images[0].width, 10);
    EXPECT_EQ(pages[0].page.images[0].height, 70);
}

TEST_F(HTM2BackendTest, StartPageGetsThePaperSizeTheImageAndTheConversion) {
    prn.imageWidth = 1000;
    prn.imageLines = 500;
    prn.marginLeft = 10;
    prn.marginRight = 30;
    prn.marginTop = 20;
    prn.marginBottom = 60;
    prn.printerResY = 1440;
    struct Case {
        int32_t v200;
        int32_t paperW, paperH;
    };
    // The divisor is the resolution over parameter 200; 0 or a value above the resolution
    // leave no divisor, and 2 holds.
    for (const Case& c :
         {Case{360, 520, 290}, Case{720, 1040, 580}, Case{0, 520, 290}, Case{1440, 520, 290}}) {
        SCOPED_TRACE(c.v200);
        htm2stub::Stub().Reset();
        config.getValues = {{200, c.v200}, {201, 7}};
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        const auto pages = Calls("EPHR_StartPage");
        ASSERT_EQ(pages.size(), 1u);
        const auto& p = pages[0].page;
        EXPECT_EQ(p.base.reserved0, 0);
        EXPECT_EQ(p.base.paperWidth, c.paperW);
        EXPECT_EQ(p.base.paperHeight, c.paperH);
        EXPECT_EQ(p.base.inkGroupCount, 0);
        ASSERT_EQ(p.images.size(), 1u);
        EXPECT_EQ(p.images[0].resX, 720);
        EXPECT_EQ(p.images[0].resY, 1440);
        EXPECT_EQ(p.images[0].width, 1000);
        EXPECT_EQ(p.images[0].height, 500);
        EXPECT_EQ(p.images[0].kind, 2);
        EXPECT_EQ(p.images[0].channelCount, 4);
        EXPECT_EQ(p.imageCodes[0], (std::vector<int32_t>{51}));
        ASSERT_EQ(p.converts.size(), 1u);
        EXPECT_EQ(p.converts[0].index, 0);
        EXPECT_EQ(p.converts[0].reserved0, 4);
        EXPECT_EQ(p.convertInks[0], (std::vector<int32_t>{100}));
        ASSERT_EQ(ClosePageHTM2(&prn), 0);
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

TEST_F(HTM2BackendTest, PageParametersInTheirOrder) {
    prn.printDirection = 0;
    prn.dotSize = 3;
    prn.feedAfterPrint = 2;
    prn.blower = 1;
    prn.carriageMovement = 2;
    prn.heaterCelsius = {45.7, 0.0, -1.0};
    prn.vacuumPower = 100;
    prn.dryTime = 3;
    prn.paperFeedAdjustTicket = 1.005;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OpenPageHTM2(&prn), 0);
    EXPECT_EQ(PageValues(), (std::vector<std::vector<int32_t>>{{102, 400012},
                                                               {306, 1},
                                                               {419, 3},
                                                               {716, 2},
                                                               {714, 1},
                                                               {715, 2},
                                                               {711, 45},
                                                               {712, 0},
                                                               {713, 1},
                                                               {706, 85},
                                                               {701, 180},
                                                               {705, 51}}));
    for (const char* line :
         {"Print direction = Bidi", "Multi-Strike = 3", "Feed after print = On ( not return media )",
          "Blower = OFF", "Carriage movement = Printer width",
          "Pre heater = 45 \xB0"
          "C",
          "Platen heater = off", "After heater = use printer default", "Vacuum Intensity = 168 %",
          "Dry time = 3 minutes", "Feed adjust = -0.50 %"})
        EXPECT_TRUE(logger.Has(3000, line)) << line;
}

TEST_F(HTM2BackendTest, SettingsAreClampedOrDroppedAsTheyReachTheLibrary) {
    struct Case {
        const char* what;
        void (*set)(CVodraPrn&);
        std::vector<std::vector<int32_t>> expect;  // the values among 306, 419, 705, 708, 711-716
        const char* log;
    };
    const Case cases[] = {
        {"direction 5",
         [](CVodraPrn& p) { p.printDirection = 5; },
         {{306, 0}, {708, 0}},
         "Print direction = Uni"},
        {"direction -3",
         [](CVodraPrn& p) { p.printDirection = -3; },
         {{306, 1}, {708, 0}},
         "Print direction = Bidi"},
        {"dot size 12",
         [](CVodraPrn& p) { p.dotSize = 12; },
         {{306, 0}, {419, 7}, {708, 0}},
         "Multi-Strike = 7"},
        {"dot size -1", [](CVodraPrn& p) { p.dotSize = -1; }, {{306, 0}, {708, 0}}, "Multi-Strike OFF"},
        {"after heater 80",
         [](CVodraPrn& p) {
             p.heaterCelsius = {-1, -1, 80};
         },
         {{306, 0}, {713, 55}, {708, 0}},
         "After heater = 55 \xB0"
         "C"},
        {"after heater 10",
         [](CVodraPrn& p) {
             p.heaterCelsius = {-1, -1, 10};
         },
         {{306, 0}, {713, 30}, {708, 0}},
         nullptr},
        {"after heater -5",
         [](CVodraPrn& p) {
             p.heaterCelsius = {-1, -1, -5};
         },
         {{306, 0}, {713, 30}, {708, 0}},
         nullptr},
        {"feed 0.995",
         [](CVodraPrn& p) { p.paperFeedAdjustTicket = 0.995; },
         {{306, 0}, {705, 151}},
         "Feed adjust = 0.50 %"},
        {"feed 0.99", [](CVodraPrn& p) { p.paperFeedAdjustTicket = 0.99; }, {{306, 0}, {705, 201}}, nullptr},
        {"feed 1.01", [](CVodraPrn& p) { p.paperFeedAdjustTicket = 1.01; }, {{306, 0}, {705, 1}}, nullptr},
        {"feed 1.5", [](CVodraPrn& p) { p.paperFeedAdjustTicket = 1.5; }, {{306, 0}, {705, 1}}, nullptr},
        {"feed 0.5", [](CVodraPrn& p) { p.paperFeedAdjustTicket = 0.5; }, {{306, 0}, {705, 254}}, nullptr},
        {"feed 1.0", [](CVodraPrn&) {}, {{306, 0}, {708, 0}}, "Feed adjust = default"},
        {"feed after print 4",
         [](CVodraPrn& p) { p.feedAfterPrint = 4; },
         {{306, 0}, {708, 0}},
         "Feed after print = Use printer settings"},
        {"blower 7", [](CVodraPrn& p) { p.blower = 7; }, {{306, 0}, {708, 0}}, "Blower = Printer default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        htm2stub::Stub().Reset();
        logger.clear();
        prn.heaterCelsius = {-1, -1, -1};
        prn.printDirection = 1;
        prn.dotSize = 0;
        prn.feedAfterPrint = 0;
        prn.blower = 0;
        prn.paperFeedAdjustTicket = 1.0;
        c.set(prn);
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        std::vector<std::vector<int32_t>> got;
        for (const auto& v : PageValues())
            if (v[0] == 306 || v[0] == 419 || v[0] == 705 || v[0] == 708 || v[0] == 716 ||
                (v[0] >= 711 && v[0] <= 713 && v[1] != 1))
                got.push_back(v);
        EXPECT_EQ(got, c.expect);
        if (c.log) {
            EXPECT_TRUE(logger.Has(3000, c.log)) << c.log;
        }
        ASSERT_EQ(ClosePageHTM2(&prn), 0);
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

// The library takes the dry time in seconds in 32 bits: minutes beyond that, or below none, are
// held to the range and logged instead of wrapping.
TEST_F(HTM2BackendTest, DryTimeIsHeldToWhatTheLibraryTakes) {
    const struct {
        int minutes;
        std::vector<std::vector<int32_t>> sent;  // the 701 values
        bool logged;
    } cases[] = {
        {2, {{701, 120}}, false},
        {0, {}, false},
        {35791394, {{701, 2147483640}}, false},
        {35791395, {{701, 2147483640}}, true},
        {INT_MAX, {{701, 2147483640}}, true},
        {-3, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        htm2stub::Stub().Reset();
        logger.clear();
        prn.dryTime = c.minutes;
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        std::vector<std::vector<int32_t>> got;
        for (const auto& v : PageValues())
            if (v[0] == 701) got.push_back(v);
        EXPECT_EQ(got, c.sent);
        const int used = std::clamp(c.minutes, 0, 35791394);
        const std::string note = "Dry time of " + std::to_string(c.minutes) + " minutes is out of range; " +
                                 std::to_string(used) + " minutes are used";
        EXPECT_EQ(logger.Has(1000, note), c.logged);
        ASSERT_EQ(ClosePageHTM2(&prn), 0);
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
    }
}

// The paper the library is given is the image and its margins, and every band line is 4 bytes
// a pixel: a paper or a line its 32-bit records cannot hold, or a paper of negative size, is
// refused at job open with the reason, before the library is asked.
TEST_F(HTM2BackendTest, APaperTheLibraryCannotHoldIsRefusedAtOpen) {
    const struct {
        const char* what;
        int width, lines, left, right, top, bottom;
        const char* reason;
    } cases[] = {
        {"height past 32 bits", 10, INT_MAX - 10, 0, 0, 100, 100,
         "CHTM2::OpenJob: a paper height of 2147483837 pixels (image 2147483637, margins 100 and 100) cannot "
         "be "
         "printed"},
        {"width past 32 bits", INT_MAX, 100, INT_MAX, 0, 0, 0,
         "CHTM2::OpenJob: a paper width of 4294967294 pixels (image 2147483647, margins 2147483647 and 0) "
         "cannot "
         "be printed"},
        {"no width left", 10, 100, -20, 0, 0, 0,
         "CHTM2::OpenJob: a paper width of -10 pixels (image 10, margins -20 and 0) cannot be printed"},
        {"band line past 32 bits", 536870912, 100, 0, 0, 0, 0,
         "CHTM2::OpenJob: a line of 536870912 pixels cannot be handed to the library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        htm2stub::Stub().Reset();
        logger.clear();
        prn.imageWidth = c.width;
        prn.imageLines = c.lines;
        prn.marginLeft = c.left;
        prn.marginRight = c.right;
        prn.marginTop = c.top;
        prn.marginBottom = c.bottom;
        EXPECT_NE(Open(), 0);
        EXPECT_TRUE(logger.Has(0, c.reason)) << c.reason;
        EXPECT_EQ(htm2stub::Stub().Created(), 0);
        EXPECT_TRUE(blocks.empty());
        if (prn.pIntern) CloseJobHTM2(&prn);
    }
}

TEST_F(HTM2BackendTest, SingleSettersWithValueLists) {
    ASSERT_EQ(Open(), 0);
    CHTM2* b = Backend();
    prn.mediaBottomMargin = 1;
    b->SetBottomMargin();
    prn.mediaBottomMargin = 2;
    b->SetBottomMargin();
    prn.mediaBottomMargin = 12;
    b->SetBottomMargin();
    prn.rollPaperTension = 100;
    b->SetRollTension();
    prn.saveMedia = 0;
    b->SetSaveMedia();
    prn.mediaJamDetection = 3;
    b->SetMediaJamDetection();
    EXPECT_TRUE(logger.Has(3000, "Bottom margin =   5mm"));
    EXPECT_TRUE(logger.Has(3000, "Bottom margin =  50mm"));
    EXPECT_TRUE(logger.Has(3000, "Bottom margin = default"));
    EXPECT_TRUE(logger.Has(3000, "Tension = -28"));
    EXPECT_TRUE(logger.Has(3000, "Save media = Off"));
    EXPECT_TRUE(logger.Has(3000, "Media jam detection = Level 3"));
    std::vector<std::vector<int32_t>> got;
    for (const auto& e : Calls("EPHR_SetValue"))
        if (e.ints[0] >= 700 || e.ints[0] == 411) got.push_back({e.ints[0], e.ints[2]});
    EXPECT_EQ(got, (std::vector<std::vector<int32_t>>{{719, 1}, {719, 2}, {710, 100}, {411, 0}, {720, 3}}));
}

TEST_F(HTM2BackendTest, MediaNameWordsAreCaseSensitive) {
    ASSERT_EQ(Open(), 0);
    bool white = true, metallic = true, multi = true;
    prn.mediaTypeName = "Clear White Film";
    Backend()->AnalyzeMediaName(white, metallic, multi);
    EXPECT_TRUE(white);
    EXPECT_FALSE(metallic);
    EXPECT_FALSE(multi);
    prn.mediaTypeName = "white metallic multi Pass";
    Backend()->AnalyzeMediaName(white, metallic, multi);
    EXPECT_FALSE(white || metallic || multi);
}

TEST_F(HTM2BackendTest, AnOutdoorMediaTypeIsLookedUpWithTheOutdoorFlag) {
    htm2stub::PrintMode mode;
    mode.index = 120001;
    mode.values = {{301, {12000}}, {302, {720}}, {303, {720}}, {304, {241}}, {319, {1}}};
    config.printModes.push_back(mode);
    prn.mediaTypeID = 12000;
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Backend()->m_nPrintModeID, 120001);
}

TEST_F(HTM2BackendTest, TheSpoolCallbackKeepsPageDataUnderOneMebibyteAndDropsOtherTags) {
    HTM2SpoolContext spool;
    spool.writeCallback = &Record;
    spool.writeContext = &blocks;
    spool.phaseTag = SPLTAG_DATA;
    std::string a(600000, 'a'), b(500000, 'b');
    EXPECT_EQ(CHTM2::SpoolCallback(&spool, reinterpret_cast<signed char*>(a.data()), 600000), 1);
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(CHTM2::SpoolCallback(&spool, reinterpret_cast<signed char*>(b.data()), 500000), 1);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].tag, SPLTAG_DATA);
    EXPECT_EQ(blocks[0].bytes, a);
    EXPECT_EQ(spool.pageData, b);
    spool.phaseTag = SPLTAG_CANCEL;
    EXPECT_EQ(CHTM2::SpoolCallback(&spool, reinterpret_cast<signed char*>(a.data()), 10), 1);
    EXPECT_EQ(spool.pageData, b);
    EXPECT_TRUE(spool.openJobBytes.empty() && spool.openPageBytes.empty() && spool.closePageBytes.empty() &&
                spool.closeJobBytes.empty());
    EXPECT_EQ(blocks.size(), 1u);
}

TEST_F(HTM2BackendTest, PageDataReachesTheHostInBlocksOfAtMostOneMebibyte) {
    config.bandOutBytes = 1100000;
    config.chunkSize = 600000;
    prn.imageLines = 64;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OpenPageHTM2(&prn), 0);
    Lines(64);
    ASSERT_EQ(ClosePageHTM2(&prn), 0);
    std::string data;
    std::string all = htm2stub::Stub().Output(htm2stub::Stub().LastHandle());
    for (const Block& blk : blocks) {
        if (blk.tag != SPLTAG_DATA) continue;
        EXPECT_LE(blk.bytes.size(), kHTM2SpoolBlockMax);
        data += blk.bytes;
    }
    // Both bands' output, whole and in order.
    const std::size_t from = all.find("[EPHR_BandOut");
    const std::size_t to = all.find("[EPHR_EndPage");
    EXPECT_EQ(data, all.substr(from, to - from));
}

TEST_F(HTM2BackendTest, ARefusedBandFailsTheLineButLosesNoLine) {
    prn.imageLines = 65;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OpenPageHTM2(&prn), 0);
    htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), "EPHR_BandOut", {0x09000000, 0, 1});
    Lines(63);
    std::vector<unsigned char> line(64, 63);
    EXPECT_FALSE(Backend()->Print(line.data()));  // the 64th line fills the band, which is refused
    EXPECT_TRUE(logger.Has(0, "CHTM2::Print: BandOut returns error: Memory error"));
    line.assign(64, 64);
    EXPECT_TRUE(Backend()->Print(line.data()));  // the full band goes out first, then this line is kept
    Lines(0);
    ASSERT_EQ(ClosePageHTM2(&prn), 0);
    const auto bands = Calls("EPHR_BandOut");
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_NE(bands[0].result, 0);
    EXPECT_EQ(bands[1].bands[0].area.page.bottom, 64);
    EXPECT_EQ(bands[2].bands[0].area.page.top, 64);
    EXPECT_EQ(bands[2].bands[0].area.page.bottom, 65);
    EXPECT_EQ(static_cast<unsigned char>(bands[2].bands[0].bytes[0]), 64);
}

TEST_F(HTM2BackendTest, HooksWithoutDriverBackendOrOutputLine) {
    EXPECT_EQ(OpenJobHTM2(nullptr), -1);
    EXPECT_EQ(OpenPageHTM2(nullptr), -1);
    EXPECT_EQ(PrintHTM2(nullptr), -1);
    EXPECT_EQ(ClosePageHTM2(nullptr), -1);
    EXPECT_EQ(CloseJobHTM2(nullptr), -1);
    EXPECT_EQ(OpenPageHTM2(&prn), -2);
    EXPECT_EQ(PrintHTM2(&prn), -2);
    EXPECT_EQ(ClosePageHTM2(&prn), -2);
    EXPECT_EQ(CloseJobHTM2(&prn), -2);
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OpenPageHTM2(&prn), 0);
    prn.pPlanes = nullptr;  // the halftoner did not open: no output line exists
    EXPECT_EQ(PrintHTM2(&prn), -1);
    EXPECT_TRUE(logger.Has(0, "CHTM2::Print: no output line"));
}

TEST_F(HTM2BackendTest, ARefusedPageFailsTheOpenPageHook) {
    ASSERT_EQ(Open(), 0);
    htm2stub::Stub().Inject(htm2stub::Stub().LastHandle(), "EPHR_StartPage", {0x03000000, 0, 1});
    EXPECT_EQ(OpenPageHTM2(&prn), -1);
    EXPECT_TRUE(
        logger.Has(0, "CHTM2::OpenPage: StartPage returns error: Parameter is out of setting range."));
}

TEST(HTM2ErrorTexts, EveryCodeAndUnknown) {
    EXPECT_EQ(CHTM2::strErrorID2String(0), "Success");
    EXPECT_EQ(CHTM2::strErrorID2String(0x01000000), "API call procedure error");
    EXPECT_EQ(CHTM2::strErrorID2String(0x0A000000),
              "Parameter error It is impossible to call the following API.");
    EXPECT_EQ(CHTM2::strErrorID2String(0x0D000000), "Spooler error");
    EXPECT_EQ(CHTM2::strErrorID2String(0x0E000000), "Unknown error");
    EXPECT_EQ(CHTM2::strErrorID2String(1), "Unknown error");
}

TEST(HTM2Heaters, LimitsOfTheBaseClass) {
    CVodraPrn prn(nullptr, 0, nullptr);
    CHTM2 b(&prn);
    EXPECT_EQ(b.GetMinHeater(kPreHeater), 30);
    EXPECT_EQ(b.GetMaxHeater(kPreHeater), 50);
    EXPECT_EQ(b.GetMaxHeater(kPlatenHeater), 50);
    EXPECT_EQ(b.GetMinHeater(kAfterHeater), 30);
    EXPECT_EQ(b.GetMaxHeater(kAfterHeater), 55);
}

}  // namespace

namespace {

TEST_F(HTM2BackendTest, ALateLibraryFailureBecomesTheHookResultAndEveryInstanceIsFreed) {
    struct Case {
        const char* call;
        int openJob, closePage, closeJob;
    };
    // A job whose instance was never created has nothing to close: its close adds no failure.
    for (const Case& c : {Case{"EPHR_CreateInstance", 1, -1, 0}, Case{"EPHR_EndPage", 0, 1, 0},
                          Case{"EPHR_EndJob", 0, 0, 1}, Case{"EPHR_DeleteInstance", 0, 0, 1}}) {
        SCOPED_TRACE(c.call);
        htm2stub::Stub().Reset();
        blocks.clear();
        htm2stub::Stub().InjectDefault(c.call, {0x05000000, 0, 1});
        EXPECT_EQ(Open(), c.openJob);
        if (c.openJob == 0) {
            ASSERT_EQ(OpenPageHTM2(&prn), 0);
            Lines(3);
            EXPECT_EQ(ClosePageHTM2(&prn), c.closePage);
        }
        EXPECT_EQ(CloseJobHTM2(&prn), c.closeJob);
        EXPECT_EQ(prn.pIntern, nullptr);
        EXPECT_TRUE(htm2stub::Stub().LiveHandles().empty());
    }
}

}  // namespace
