// The SC-S70600 back-end over the stand-in HTM2 and print-mode libraries: every row of its layer
// table that a page can reach, in each order, with spot data and without, checked for the layer
// list, the log lines, what the layer file keeps, the repeat-mode calls, what every library page
// is given (print mode, records, band bytes) and the blocks the host receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/surecolor/htm2/htm2_s70.h"
#include "backend/surecolor/htm2_test_support.h"
#include "backend/surecolor/temp_file.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace {

using htm2test::LibraryPage;
using htm2test::LibraryPages;
using htm2test::PageCalls;

// A print-mode library record of medium printModeID / 10.
epmcstub::Mode Mode(int32_t index, int32_t id, int32_t resY, int32_t pass, int32_t white, int32_t metallic,
                    int32_t kind, int32_t method) {
    return htm2test::PrintModeRecord(index, id, 720, resY, pass, white, metallic, kind, method);
}

// The job's media IDs (the print-mode library's media, + 200000 for the same-pass variants).
constexpr int kPlain = 4000;               // CMYK only, separate passes (40000; 40001 at 720x1440)
constexpr int kBothSeparate = 4100;        // white and metallic, separate passes (41000)
constexpr int kMetallicSplit = 204200;     // metallic in the same pass (42000)
constexpr int kBothSplit = 204300;         // white and metallic in the same pass (43000)
constexpr int kWhiteSplit = 204400;        // white in the same pass (44000)
constexpr int kWhiteOtherMethod = 204500;  // white in layer method 3 (45000)

constexpr int kWidth = 10;  // padded to 16 pixels: 64 CMYK bytes and 16 bytes per spot plane
constexpr int kPlane = 16;
constexpr int kCMYKBytes = 4 * kPlane;
constexpr int kLines = 70;  // bands of 64 and 6

enum Channel { kC, kW, kM };

uint8_t Byte(Channel ch, int page, int y, int i) {
    switch (ch) {
        case kC:
            return static_cast<uint8_t>(1 + page * 50 + y * 3 + i);
        case kW:
            return static_cast<uint8_t>(200 - page * 20 - y - i);
        case kM:
            return static_cast<uint8_t>(90 + page * 7 + y * 2 + i);
    }
    return 0;
}

// The bytes of one channel over the page, lines one after the other; spot planes zero when
// the page has no spot data.
std::string Plane(Channel ch, int page, bool spotData) {
    std::string out;
    const int bytes = ch == kC ? kCMYKBytes : kPlane;
    for (int y = 0; y < kLines; ++y)
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(ch == kC || spotData ? Byte(ch, page, y, i) : 0));
    return out;
}

std::vector<unsigned char> Line(int page, int y, bool spotData) {
    std::vector<unsigned char> line(kCMYKBytes + 2 * kPlane, 0);
    for (int i = 0; i < kCMYKBytes; ++i) line[i] = Byte(kC, page, y, i);
    for (int x = 0; x < kPlane && spotData; ++x) {
        line[kCMYKBytes + x] = Byte(kW, page, y, x);
        line[kCMYKBytes + kPlane + x] = Byte(kM, page, y, x);
    }
    return line;
}

// A CMYK part followed line by line by a spot plane, as the CMYKS record keeps them.
std::string Interleaved(const std::string& cmyk, const std::string& spot) {
    std::string out;
    for (int y = 0; y < kLines; ++y) {
        out.append(cmyk, static_cast<std::size_t>(y) * kCMYKBytes, kCMYKBytes);
        out.append(spot, static_cast<std::size_t>(y) * kPlane, kPlane);
    }
    return out;
}

// The data channels of a library page of a colour mode, in order: the spot channel goes last
// when the ticket puts that ink over the colour.
std::vector<Channel> Channels(int colorMode, bool whiteOnColor, bool metallicOnColor) {
    switch (colorMode) {
        case 4:
            return {kC};
        case 5:
            return whiteOnColor ? std::vector<Channel>{kC, kW} : std::vector<Channel>{kW, kC};
        case 6:
            return metallicOnColor ? std::vector<Channel>{kC, kM} : std::vector<Channel>{kM, kC};
        case 7:
            return {kM};
        case 8:
            return {kW};
    }
    return {};
}

struct RowCase {
    const char* row;
    int media;
    bool white, metallic;  // printed (modes 0 and 3)
    int whiteOrder, metallicOrder;
    std::vector<int> layers;         // colour modes in print order; empty: the page is refused
    std::vector<const char*> texts;  // the row's log lines (level 3000), none for a one-pass page
    bool layered;
};

// clang-format off
const RowCase kRows[] = {
    // one-pass pages (rows A and B and the split-head modes with their ink off)
    {"A", kPlain, false, false, 1, 1, {4}, {}, false},
    {"B", kMetallicSplit, false, true, 1, 1, {6}, {}, false},
    {"SplitWhiteNoMetallic", kWhiteSplit, true, false, 1, 1, {5}, {}, false},
    {"SplitMetallicWhiteOff", kBothSplit, false, false, 1, 1, {6}, {}, false},
    // layered pages
    {"H", kBothSplit, true, false, 1, 0, {5}, {"CMYK+WH printing in one pass layer mode. No metallic ink."}, true},
    {"H_ColourOnWhite", kBothSplit, true, false, 0, 0, {5}, {"CMYK+WH printing in one pass layer mode. No metallic ink."}, true},
    {"J1", kMetallicSplit, true, true, 0, 1, {8, 6}, {"CMYK+MT printing in one pass layer mode. Color On White.  White > CMYK+MT"}, true},
    {"J1_MetallicOff", kMetallicSplit, true, false, 2, 0, {8, 6}, {"CMYK+MT printing in one pass layer mode. Color On White.  White > CMYK+MT"}, true},
    {"J1_BothSplit", kBothSplit, true, true, 0, 0, {8, 6}, {"CMYK+MT printing in one pass layer mode. Color On White.  White > CMYK+MT"}, true},
    {"J2", kMetallicSplit, true, true, 1, 0, {6, 8}, {"CMYK+MT printing in one pass layer mode. White on Color. CMYK+MT > White"}, true},
    {"J2_MetallicOff", kMetallicSplit, true, false, 3, 1, {6, 8}, {"CMYK+MT printing in one pass layer mode. White on Color. CMYK+MT > White"}, true},
    {"I1", kWhiteSplit, true, true, 1, 0, {7, 5}, {"CMYK+WH printing in one pass layer mode. Color on Metallic. Metallic > CMYK+WH"}, true},
    {"I1_WhiteOff", kWhiteSplit, false, true, 0, 2, {7, 5}, {"CMYK+WH printing in one pass layer mode. Color on Metallic. Metallic > CMYK+WH"}, true},
    {"I2", kWhiteSplit, true, true, 0, 1, {5, 7}, {"CMYK+WH printing in one pass layer mode. Metallic on Color. CMYK+WH > Metallic"}, true},
    {"I2_WhiteOff", kWhiteSplit, false, true, 1, 3, {5, 7}, {"CMYK+WH printing in one pass layer mode. Metallic on Color. CMYK+WH > Metallic"}, true},
    {"C", kPlain, false, true, 0, 1, {4, 7}, {"CMYK+MT printing in multi pass layer mode. No white ink. Metallic on Color"}, true},
    {"D", kPlain, false, true, 1, 0, {7, 4}, {"CMYK+MT printing in multi pass layer mode. No white ink. Color on Metallic "}, true},
    {"F", kPlain, true, false, 1, 0, {4, 8}, {"CMYK+WH printing in multi pass layer mode. No metallic ink. White on Color"}, true},
    {"G", kPlain, true, false, 0, 1, {8, 4}, {"CMYK+WH printing in multi pass layer mode. No metallic ink. Color On White"}, true},
    {"E1", kPlain, true, true, 0, 0, {8, 7, 4}, {"CMYK+WH+MT printing in multi pass layer mode.", "WH > MT > CMYK"}, true},
    {"E2", kBothSeparate, true, true, 2, 3, {8, 4, 7}, {"CMYK+WH+MT printing in multi pass layer mode.", "WH > CMYK > MT"}, true},
    {"E3", kPlain, true, true, 1, 0, {7, 4, 8}, {"CMYK+WH+MT printing in multi pass layer mode.", "MT > CMYK > WT"}, true},
    {"E4", kBothSeparate, true, true, 1, 1, {4, 8, 7}, {"CMYK+WH+MT printing in multi pass layer mode.", "CMYK > WH > MT"}, true},
    {"X", kWhiteOtherMethod, true, false, 1, 1, {}, {}, true},
    {"X_MetallicOnly", kWhiteOtherMethod, false, true, 1, 1, {}, {}, true},
};
// clang-format on

class S70Test : public htm2test::LayeredFixture {
protected:
    void SetUp() override {
        LayeredFixture::SetUp();
        registry.Add(plugins + "HTM2/Mac/EPHR_KG01.plugin", htm2stub::Exports());
        // Quality index 1 is 720x720 with pass code 240, index 3 720x1440 with 240 or 241.
        modes = {Mode(1, 40000, 720, 240, 0, 0, 1, 1), Mode(2, 40001, 1440, 241, 0, 0, 1, 1),
                 Mode(3, 41000, 720, 240, 1, 1, 1, 1), Mode(4, 42000, 720, 240, 0, 1, 2, 2),
                 Mode(5, 43000, 720, 240, 1, 1, 2, 2), Mode(6, 44000, 720, 240, 1, 0, 2, 2),
                 Mode(7, 45000, 720, 240, 1, 0, 0, 3)};
        prn.jobHandle = 9;
        prn.modelID = 3217;
        prn.imageWidth = prn.printWidth = kWidth;
        prn.imageLines = prn.printHeight = kLines;
        prn.mediaTypeID = kPlain;
        prn.printQuality = 1;
    }
    void Restart() {
        if (prn.pIntern) CloseJobHTM2(&prn);
        htm2stub::Stub().Reset();
        blocks.clear();
        logger.clear();
    }
    CHTM2S70* Backend() { return static_cast<CHTM2S70*>(prn.pIntern); }
    // Every line a layer of the page's layer file holds, played back now.
    std::string Stored(CTempFile::Layer layer) {
        std::string out;
        CTempFile* file = Backend()->m_pTempFile.get();
        file->SetCallBack(
            [](void* context, const void* line, unsigned long length) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(line), length);
                return 0;
            },
            &out);
        switch (layer) {
            case CTempFile::kCMYKS:
                EXPECT_TRUE(file->PlayBackCMYKS());
                break;
            case CTempFile::kCMYK:
                EXPECT_TRUE(file->PlayBackCMYK());
                break;
            case CTempFile::kWhite:
                EXPECT_TRUE(file->PlayBackWhite());
                break;
            default:
                EXPECT_TRUE(file->PlayBackMetallic());
                break;
        }
        return out;
    }
};

const std::vector<uint32_t> kOnePage = {SPLTAG_PAGE_LINK, SPLTAG_OPEN_PAGE, SPLTAG_DATA, SPLTAG_CLOSE_PAGE};

// Each row over two pages, with spot data and with all-zero spot planes.
TEST_F(S70Test, EveryReachableRowOfTheLayerTablePrintsItsLayers) {
    for (const RowCase& c : kRows) {
        for (bool spotData : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.row << (spotData ? " with spot data" : " without spot data"));
            Restart();
            prn.mediaTypeID = c.media;
            prn.whiteMode = c.white ? 0 : 3;
            prn.metallicMode = c.metallic ? 1 : -1;
            prn.whiteOrder = c.whiteOrder;
            prn.metallicOrder = c.metallicOrder;
            ASSERT_EQ(Open(), 0);
            const bool wo = c.whiteOrder == 1 || c.whiteOrder == 3;
            const bool mo = c.metallicOrder == 1 || c.metallicOrder == 3;
            const int jobMode = Backend()->m_nPrintModeID;

            if (c.layers.empty()) {
                // Row X: the page is refused, its repeat mode ended, nothing reaches the host.
                for (int p = 1; p <= 2; ++p) {
                    EXPECT_EQ(OpenPageHTM2(&prn), -1);
                    auto line = Line(p, 0, spotData);
                    EXPECT_FALSE(Backend()->Print(line.data()));
                    EXPECT_EQ(ClosePageHTM2(&prn), 1);
                }
                EXPECT_TRUE(logger.Has(0, "CHTM2S70::SetTempFile: Ink combination is not supported"));
                EXPECT_EQ(PageCalls(Log()), (std::vector<std::string>{"StartRepeatMode", "EndRepeatMode",
                                                                      "StartRepeatMode", "EndRepeatMode"}));
                EXPECT_EQ(blocks.size(), 3u);
                EXPECT_TRUE(std::filesystem::is_empty(temp));
                EXPECT_EQ(CloseJobHTM2(&prn), 0);
                continue;
            }

            std::vector<std::string> calls;
            for (int p = 1; p <= 2; ++p) {
                SCOPED_TRACE(p);
                ASSERT_EQ(OpenPageHTM2(&prn), 0);
                EXPECT_EQ(Backend()->m_vecLayerModes, c.layered ? c.layers : std::vector<int>{});
                for (int y = 0; y < kLines; ++y) {
                    auto line = Line(p, y, spotData);
                    ASSERT_TRUE(Backend()->Print(line.data())) << y;
                }
                // What the layer file keeps: exactly the data of the later layers.
                const std::vector<int> later(c.layers.begin() + 1, c.layers.end());
                auto has = [&](int mode) { return std::count(later.begin(), later.end(), mode) > 0; };
                CTempFile* file = Backend()->m_pTempFile.get();
                ASSERT_EQ(file != nullptr, c.layered);
                if (file) {
                    const std::string cmyk = Plane(kC, p, spotData), white = Plane(kW, p, spotData),
                                      metal = Plane(kM, p, spotData);
                    std::string cmyks;
                    if (has(5)) cmyks = Interleaved(cmyk, white);
                    if (has(6)) cmyks = Interleaved(cmyk, metal);
                    EXPECT_TRUE(Stored(CTempFile::kCMYKS) == cmyks);
                    EXPECT_TRUE(Stored(CTempFile::kCMYK) == (has(4) ? cmyk : ""));
                    EXPECT_TRUE(Stored(CTempFile::kWhite) == (has(8) ? white : ""));
                    EXPECT_TRUE(Stored(CTempFile::kMetallic) == (has(7) ? metal : ""));
                }
                ASSERT_EQ(ClosePageHTM2(&prn), 0);
                // The layer file goes with the page; the next page makes its own.
                EXPECT_EQ(Backend()->m_pTempFile, nullptr);
                EXPECT_TRUE(std::filesystem::is_empty(temp));

                // The page's library pages: the first layer, then each stored one that is not
                // an empty spot layer, inside one repeat mode that every page ends.
                std::vector<int> printed = {c.layers.front()};
                for (int mode : later)
                    if (spotData || (mode != 7 && mode != 8)) printed.push_back(mode);
                if (c.layered) calls.push_back("StartRepeatMode");
                for (std::size_t i = 0; i < printed.size(); ++i) {
                    if (i > 0) calls.push_back("DoRepeat");
                    calls.push_back("StartPage");
                    calls.push_back("EndPage");
                }
                if (c.layered) calls.push_back("EndRepeatMode");
                const auto pages = LibraryPages(Log());
                ASSERT_EQ(pages.size(), static_cast<std::size_t>(p) * printed.size());
                for (std::size_t i = 0; i < printed.size(); ++i) {
                    const int mode = printed[i];
                    SCOPED_TRACE(testing::Message() << "layer " << i << " mode " << mode);
                    const LibraryPage& lp = pages[pages.size() - printed.size() + i];
                    EXPECT_EQ(lp.printMode, mode == 8 ? 401020 : mode == 7 ? 400020 : jobMode);
                    EXPECT_FALSE(lp.useWhite);
                    const auto channels = Channels(mode, wo, mo);
                    const auto& r = lp.records;
                    ASSERT_EQ(r.images.size(), channels.size());
                    ASSERT_EQ(r.converts.size(), channels.size());
                    ASSERT_EQ(lp.bitmaps.size(), channels.size());
                    for (std::size_t k = 0; k < channels.size(); ++k) {
                        const Channel ch = channels[k];
                        EXPECT_EQ(r.images[k].kind, ch == kC ? 2 : 3);
                        EXPECT_EQ(r.images[k].channelCount, ch == kC ? 4 : 1);
                        EXPECT_EQ(r.imageCodes[k], (std::vector<int32_t>{ch == kC   ? 51
                                                                         : ch == kW ? 218
                                                                                    : 219}));
                        EXPECT_EQ(r.converts[k].index, static_cast<int32_t>(k));
                        EXPECT_EQ(r.convertInks[k], (std::vector<int32_t>{ch == kC   ? 100
                                                                          : ch == kW ? 218
                                                                                     : 219}));
                        // Live or replayed, each channel carries the job's plane.
                        EXPECT_TRUE(lp.bitmaps[k] == Plane(ch, p, spotData)) << k;
                    }
                    if (mode == 5 || mode == 6) {
                        // The groups put the spot ink last only when that ink prints over the colour.
                        const bool spotLast = mode == 5 ? wo && c.white : mo && c.metallic;
                        ASSERT_EQ(r.base.inkGroupCount, 2);
                        EXPECT_EQ(r.inkGroupInks[spotLast ? 0 : 1], (std::vector<int32_t>{101}));
                        EXPECT_EQ(r.inkGroupInks[spotLast ? 1 : 0],
                                  (std::vector<int32_t>{mode == 5 ? 218 : 219}));
                        EXPECT_EQ(r.inkGroupChannels[0], (std::vector<int32_t>{0}));
                        EXPECT_EQ(r.inkGroupChannels[1], (std::vector<int32_t>{1}));
                    } else {
                        EXPECT_EQ(r.base.inkGroupCount, 0);
                    }
                }
            }
            EXPECT_EQ(PageCalls(Log()), calls);
            std::vector<uint32_t> tags = kOnePage;
            tags.insert(tags.end(), kOnePage.begin(), kOnePage.end());
            EXPECT_EQ(PageTags(), tags);

            // The row's own log lines, once a page, and the settings it was chosen by.
            for (const char* text : c.texts) EXPECT_EQ(logger.Count(text), 2) << text;
            if (c.layered) {
                EXPECT_TRUE(logger.Has(3000, "CHTM2S70::SetTempFile:"));
                EXPECT_TRUE(
                    logger.Has(3000, std::string("Print White    = ") + (c.white ? "true" : "false")));
                EXPECT_TRUE(
                    logger.Has(3000, std::string("Print Metallic = ") + (c.metallic ? "true" : "false")));
                EXPECT_EQ(logger.Has(3000, std::string("White print mode = ") +
                                               (wo ? "White on Color" : "Color on White")),
                          c.white);
                EXPECT_EQ(logger.Has(3000, std::string("Metallic print mode = ") +
                                               (mo ? "Metallic on Color" : "Color on Metallic")),
                          c.metallic);
            } else {
                EXPECT_FALSE(logger.Contains("SetTempFile"));
            }
            // The library saw every call in its order: no repeat mode was left open at the job's end.
            ASSERT_EQ(CloseJobHTM2(&prn), 0);
            for (const auto& e : Log()) EXPECT_EQ(e.result, 0) << e.name << " #" << e.sequence;
        }
    }
}

TEST_F(S70Test, OpenJobChoosesThePrintModeFromThePrintModeListAlone) {
    prn.mediaTypeID = kBothSplit;
    prn.mediaTypeName = "White Film";  // the name plays no part on this printer
    ASSERT_EQ(Open(), 0);
    ASSERT_NE(dynamic_cast<CHTM2S70*>(Backend()), nullptr);
    EXPECT_EQ(prn.planeCount, 6);
    EXPECT_EQ(Log().back().text, plugins + "HTM2/EPMCS70600");
    EXPECT_TRUE(logger.Has(3000, "Print mode ID = 43000"));
    EXPECT_TRUE(logger.Has(3000, "Split-Head mode white = On"));
    EXPECT_TRUE(logger.Has(3000, "Split-Head mode metallic = On"));
    EXPECT_TRUE(logger.Has(3000, "Color mode = CMYK+Metallic (Split-Head)(6)"));
    EXPECT_TRUE(logger.Has(3000, "Print quality = Speed(1)"));
    ASSERT_EQ(CloseJobHTM2(&prn), 0);

    // Layer method 1: neither ink in the same pass, whatever the print mode's ink flags.
    Restart();
    prn.mediaTypeID = kBothSeparate;
    prn.mediaTypeName = "";
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Backend()->m_nColorMode, 4);
    EXPECT_FALSE(Backend()->m_bSplitHeadWhite);
    EXPECT_FALSE(Backend()->m_bSplitHeadMetallic);
    EXPECT_TRUE(logger.Has(3000, "Split-Head mode metallic = Off"));
    ASSERT_EQ(CloseJobHTM2(&prn), 0);

    // No print mode: "Invalid print mode ID" is the only line of the choice.
    Restart();
    prn.mediaTypeID = 5000;
    EXPECT_EQ(Open(), 1);
    EXPECT_TRUE(logger.Has(0, "Invalid print mode ID"));
    EXPECT_FALSE(logger.Contains("Print mode ID = "));
    EXPECT_FALSE(logger.Contains("Split-Head"));
    EXPECT_EQ(blocks.size(), 3u);
    EXPECT_TRUE(htm2stub::Stub().LiveHandles().empty());
}

// Rows A and B arise for no page (such a page is one pass); the table itself still gives them.
TEST_F(S70Test, RowsAAndBOfTheTableAreOnePassLayers) {
    prn.mediaTypeID = kMetallicSplit;
    prn.whiteMode = 3;
    prn.metallicMode = 0;
    ASSERT_EQ(Open(), 0);
    ASSERT_TRUE(Backend()->SetTempFile());
    EXPECT_EQ(Backend()->m_vecLayerModes, (std::vector<int>{6}));
    EXPECT_EQ(Backend()->m_vecLayerPrintModeIDs, (std::vector<int>{42000}));
    EXPECT_TRUE(logger.Has(3000, "CMYK+MT printing in one pass layer mode. No white ink."));
    Backend()->m_bPrintMetallic = false;
    ASSERT_TRUE(Backend()->SetTempFile());
    EXPECT_EQ(Backend()->m_vecLayerModes, (std::vector<int>{4}));
    EXPECT_TRUE(logger.Has(3000, "No temp file creation. White and Metallic = off"));
    EXPECT_FALSE(Backend()->m_bStoreCMYK || Backend()->m_bStoreCMYKS || Backend()->m_bStoreWhite ||
                 Backend()->m_bStoreMetallic);
}

// The spot layers keep their own print modes at every quality; the colour takes the job's.
TEST_F(S70Test, QualityThreeLeavesTheSpotLayersPrintModes) {
    prn.printQuality = 3;
    prn.whiteMode = 0;
    prn.metallicMode = 2;
    prn.whiteOrder = 1;
    prn.metallicOrder = 1;
    ASSERT_EQ(Open(), 0);
    ASSERT_EQ(OpenPageHTM2(&prn), 0);
    for (int y = 0; y < kLines; ++y) {
        auto line = Line(1, y, true);
        ASSERT_TRUE(Backend()->Print(line.data()));
    }
    ASSERT_EQ(ClosePageHTM2(&prn), 0);
    std::vector<int> ids;
    for (const auto& lp : LibraryPages(Log())) ids.push_back(lp.printMode);
    EXPECT_EQ(ids, (std::vector<int>{40001, 401020, 400020}));
}

// The repeat mode is ended, and the layer file destroyed, at every page close that started
// them: also for a page whose stored spot layers were all empty and a page of one split-head
// layer, so that the next page and the job's end find the library out of repeat mode.
TEST_F(S70Test, EveryPageEndsItsRepeatModeAndDropsItsLayerFile) {
    struct Case {
        const char* row;
        int media;
        bool metallic;
        int firstLayer;
    };
    for (const Case& c : {Case{"E4", kBothSeparate, true, 4}, Case{"H", kBothSplit, false, 5}}) {
        SCOPED_TRACE(c.row);
        Restart();
        prn.mediaTypeID = c.media;
        prn.whiteMode = 0;
        prn.metallicMode = c.metallic ? 0 : 3;
        prn.whiteOrder = 1;
        prn.metallicOrder = 1;
        ASSERT_EQ(Open(), 0);
        for (int p = 1; p <= 3; ++p) {
            ASSERT_EQ(OpenPageHTM2(&prn), 0) << p;
            EXPECT_TRUE(Backend()->InRepeatMode());
            EXPECT_EQ(Backend()->m_nColorMode, c.firstLayer);
            for (int y = 0; y < kLines; ++y) {
                auto line = Line(p, y, false);
                ASSERT_TRUE(Backend()->Print(line.data()));
            }
            ASSERT_EQ(ClosePageHTM2(&prn), 0);
            EXPECT_FALSE(Backend()->InRepeatMode());
            EXPECT_EQ(Backend()->m_pTempFile, nullptr);
            EXPECT_TRUE(std::filesystem::is_empty(temp));
        }
        std::vector<std::string> want;
        for (int p = 0; p < 3; ++p)
            want.insert(want.end(), {"StartRepeatMode", "StartPage", "EndPage", "EndRepeatMode"});
        EXPECT_EQ(PageCalls(Log()), want);
        EXPECT_EQ(logger.Count("EndRepeatMode"), 3);
        ASSERT_EQ(CloseJobHTM2(&prn), 0);
        for (const auto& e : Log()) EXPECT_EQ(e.result, 0) << e.name << " #" << e.sequence;
    }
}

}  // namespace
