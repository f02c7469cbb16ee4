// The print mode of the white layer of the SC-S50600 and SC-R70600 over every print quality the
// printers offer: the best quality's own white mode for quality 3 alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/surecolor/htm2/htm2_layered.h"
#include "backend/surecolor/htm2_test_support.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"

namespace {

epmcstub::Mode Mode(int32_t index, int32_t id, int32_t resX, int32_t resY, int32_t pass) {
    return htm2test::PrintModeRecord(index, id, resX, resY, pass, 0, 0, 0, 0);
}

class WhiteLayerModeTest : public htm2test::LayeredFixture {
protected:
    void SetUp() override {
        LayeredFixture::SetUp();
        for (const char* bundle : {"EPHR_KG02.plugin", "EPHR_KG05.plugin"})
            registry.Add(plugins + "HTM2/Mac/" + bundle, htm2stub::Exports());
        prn.imageWidth = prn.printWidth = 10;
        prn.imageLines = prn.printHeight = 4;
        prn.mediaTypeID = 4000;
        prn.whiteMode = 0;
        prn.whiteOrder = 1;  // white on colour: the CMYK layer, then the white one
    }
};

TEST_F(WhiteLayerModeTest, OnlyQualityThreeTakesTheBestWhiteMode) {
    struct Case {
        int model;
        int quality;
        int jobMode;    // the CMYK layer's print mode, the job's
        int whiteMode;  // the white layer's
    };
    // Each model's records: one per quality index it offers (resolution and pass code).
    const std::vector<epmcstub::Mode> s50 = {Mode(1, 40000, 720, 720, 240), Mode(2, 40001, 720, 720, 241),
                                             Mode(3, 40002, 720, 1440, 240), Mode(4, 40003, 720, 1440, 241)};
    const std::vector<epmcstub::Mode> r70 = {Mode(1, 40000, 720, 720, 242),   Mode(2, 40001, 720, 720, 243),
                                             Mode(3, 40002, 720, 1440, 240),  Mode(4, 40003, 720, 1440, 241),
                                             Mode(5, 40004, 720, 1440, 242),  Mode(6, 40005, 1440, 1440, 240)};
    const Case cases[] = {
        {3213, 0, 40000, 400002}, {3213, 1, 40001, 400002}, {3213, 2, 40002, 400002}, {3213, 3, 40003, 400003},
        {3230, 0, 40000, 400002}, {3230, 1, 40001, 400002}, {3230, 2, 40002, 400002}, {3230, 3, 40003, 400003},
        {3230, 4, 40004, 400002}, {3230, 5, 40005, 400002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << ", quality " << c.quality);
        if (prn.pIntern) CloseJobHTM2(&prn);
        htm2stub::Stub().Reset();
        blocks.clear();
        prn.modelID = c.model;
        prn.printQuality = c.quality;
        prn.outputComponents = 0;
        modes = c.model == 3213 ? s50 : r70;
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(OpenPageHTM2(&prn), 0);
        auto* backend = static_cast<CHTM2Layered*>(prn.pIntern);
        std::vector<unsigned char> line(16 * 5, 0x21);
        for (int y = 0; y < prn.imageLines; ++y) ASSERT_TRUE(backend->Print(line.data()));
        ASSERT_EQ(ClosePageHTM2(&prn), 0);
        std::vector<int> printModes;
        for (const htm2test::LibraryPage& lp : htm2test::LibraryPages(Log())) printModes.push_back(lp.printMode);
        EXPECT_EQ(printModes, (std::vector<int>{c.jobMode, c.whiteMode}));
    }
}

}  // namespace
