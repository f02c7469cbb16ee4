// The SC-S70600 back-end's feed after print, library page by library page: the layers of a
// page in layers go without it, while a library page whose colour mode prints only the inks
// asked for in one pass takes the ticket's setting, also when the page began as a layered one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/surecolor/htm2/htm2_s70.h"
#include "backend/surecolor/htm2_test_support.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"

namespace {

// Print-mode library records as the S70 back-end tests serve them: index, print-mode ID (the
// medium is the ID / 10), pass code, white and metallic flags, layer kind and method.
epmcstub::Mode Mode(int32_t index, int32_t id, int32_t pass, int32_t white, int32_t metallic, int32_t kind,
                    int32_t method) {
    return htm2test::PrintModeRecord(index, id, 720, 720, pass, white, metallic, kind, method);
}

constexpr int kPlain = 4000;            // CMYK, spot inks in passes of their own
constexpr int kMetallicSplit = 204200;  // metallic in the same pass
constexpr int kBothSplit = 204300;      // white and metallic in the same pass
constexpr int kWhiteSplit = 204400;     // white in the same pass
constexpr int kTicketFeed = 3;          // "On ( return media )"

class S70FeedTest : public htm2test::LayeredFixture {
protected:
    void SetUp() override {
        LayeredFixture::SetUp();
        registry.Add(plugins + "HTM2/Mac/EPHR_KG01.plugin", htm2stub::Exports());
        modes = {Mode(1, 40000, 240, 0, 0, 1, 1), Mode(4, 42000, 240, 0, 1, 2, 2), Mode(5, 43000, 240, 1, 1, 2, 2),
                 Mode(6, 44000, 240, 1, 0, 2, 2)};
        prn.modelID = 3217;
        prn.imageWidth = prn.printWidth = 10;
        prn.imageLines = prn.printHeight = 3;
        prn.printQuality = 1;
        prn.feedAfterPrint = kTicketFeed;
    }
};

TEST_F(S70FeedTest, EachLibraryPageDecidesItsOwnFeedAfterPrint) {
    struct Case {
        const char* what;
        int media;
        bool white, metallic;
        int whiteOrder, metallicOrder;
        std::vector<int> feeds;  // value of 716 per library page of one page
    };
    // A library page is printed in layers when white or metallic is on, unless it is CMYK with
    // metallic in one pass and white is off, or CMYK with white in one pass and metallic is off.
    const Case cases[] = {
        {"CMYK only", kPlain, false, false, 1, 1, {kTicketFeed}},
        {"CMYK with metallic in one pass", kMetallicSplit, false, true, 1, 1, {kTicketFeed}},
        {"CMYK with white in one pass", kWhiteSplit, true, false, 1, 1, {kTicketFeed}},
        // Both split-head inks with metallic off: the one layer is CMYK with white.
        {"one layer of CMYK with white", kBothSplit, true, false, 1, 0, {kTicketFeed}},
        {"one layer of CMYK with white under colour", kBothSplit, true, false, 0, 0, {kTicketFeed}},
        {"white then CMYK with metallic", kMetallicSplit, true, true, 0, 1, {1, 1}},
        {"metallic then CMYK with white", kWhiteSplit, true, true, 1, 0, {1, 1}},
        {"CMYK then metallic", kPlain, false, true, 0, 1, {1, 1}},
        {"white, CMYK, metallic", kPlain, true, true, 0, 1, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (prn.pIntern) CloseJobHTM2(&prn);
        htm2stub::Stub().Reset();
        blocks.clear();
        prn.mediaTypeID = c.media;
        prn.whiteMode = c.white ? 0 : 3;
        prn.metallicMode = c.metallic ? 1 : -1;
        prn.whiteOrder = c.whiteOrder;
        prn.metallicOrder = c.metallicOrder;
        ASSERT_EQ(Open(), 0);
        auto* backend = static_cast<CHTM2S70*>(prn.pIntern);
        std::vector<int> want;
        for (int p = 1; p <= 2; ++p) {
            ASSERT_EQ(OpenPageHTM2(&prn), 0) << p;
            std::vector<unsigned char> line(16 * 6, 0x11);
            for (int y = 0; y < prn.imageLines; ++y) ASSERT_TRUE(backend->Print(line.data()));
            ASSERT_EQ(ClosePageHTM2(&prn), 0) << p;
            want.insert(want.end(), c.feeds.begin(), c.feeds.end());
            // The job's setting stays as the ticket gave it.
            EXPECT_EQ(prn.feedAfterPrint, kTicketFeed);
        }
        std::vector<int> feeds;
        for (const htm2test::LibraryPage& lp : htm2test::LibraryPages(Log())) feeds.push_back(lp.feedAfterPrint);
        EXPECT_EQ(feeds, want);
    }
}

}  // namespace
