// The Pro3800-family wrapper classes as the stand-in plug-in sees them: print-structure values,
// job data, media options, page records and the fixed blocks, worked out by hand from the
// open-job record of each case.
#include <gtest/gtest.h>

#include <map>

#include "backend/contone/contone_models.h"
#include "backend/contone/media/media_tables.h"
#include "contone_stub/contone_report.h"
#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

void ExpectFields(const contone_stub::Report& r, const std::map<std::string, std::string>& want,
                  const std::string& label) {
    for (const auto& [key, value] : want) EXPECT_EQ(r.Get(key), value) << label << ": " << key;
}

// A rig whose wrapper is the model's class.
struct ModelRig : WrapperRig {
    explicit ModelRig(int model, int halftoneVersion = 220, int inkType = -1) : WrapperRig(model) {
        echo = CreatePro3800Wrapper(model, halftoneVersion, folder.folder(), inkType);
        ojs.xResolution = 720;
        ojs.yResolution = 720;
        ojs.marginLeft = 11;
        ojs.marginRight = 13;
        ojs.marginTop = 17;
        ojs.marginBottom = 19;
        ojs.colorDensity = 1024;
    }
};

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const std::string kRemote1 = "1B 28 52 08 00 00 52 45 4D 4F 54 45 31";

TEST(ContoneModelClasses, ClassByModel) {
    prntest::ContonePluginFolder folder;
    EXPECT_NE(dynamic_cast<CPro3800Old*>(CreatePro3800Wrapper(136, 199, folder.folder(), -1).get()), nullptr);
    EXPECT_EQ(dynamic_cast<CPro3800Old*>(CreatePro3800Wrapper(136, 200, folder.folder(), -1).get()), nullptr);
    EXPECT_NE(dynamic_cast<CPro38xx*>(CreatePro3800Wrapper(136, 200, folder.folder(), -1).get()), nullptr);
    EXPECT_NE(dynamic_cast<CPro48xx44xx*>(CreatePro3800Wrapper(168, 0, folder.folder(), -1).get()), nullptr);
    EXPECT_NE(dynamic_cast<CPro78809880*>(CreatePro3800Wrapper(170, 0, folder.folder(), -1).get()), nullptr);
    EXPECT_NE(dynamic_cast<CPro3800RGB*>(CreatePro3800Wrapper(193, 0, folder.folder(), -1).get()), nullptr);
    EXPECT_NE(dynamic_cast<CPhR3000RGB*>(CreatePro3800Wrapper(200, 0, folder.folder(), -1).get()), nullptr);
    for (int model : {167, 189})
        EXPECT_NE(dynamic_cast<CPro11880*>(CreatePro3800Wrapper(model, 0, folder.folder(), -1).get()),
                  nullptr);
    for (int model : {194, 195, 196, 197})
        EXPECT_NE(dynamic_cast<CProx700*>(CreatePro3800Wrapper(model, 0, folder.folder(), -1).get()),
                  nullptr);
    for (int model : {137, 144, 3222})
        EXPECT_EQ(CreatePro3800Wrapper(model, 0, folder.folder(), -1), nullptr);
}

TEST(ContoneModelClasses, R2880RollFlagsPaperSourceAndFixedBlocks) {
    ModelRig rig(190);
    ASSERT_EQ(rig.Open(), 0);
    ExpectFields(rig.InitJob(),
                 {{"prt.version", "8"},
                  {"prt.inputColor", "7"},
                  {"prt.familyCode", "9"},
                  {"prt.familyCode2", "9"},
                  {"prt.paperSource", "256"},
                  {"prt.flags", std::to_string(0x80000811u)},
                  {"prt.leftMargin", "0"},
                  {"prt.topMargin", "84"},
                  {"prt.borderlessExtension", "0"},
                  {"jobdata.version", "2"},
                  {"jobdata.optionCount", "0"},
                  {"prt.mediaOption", "null"}},
                 "NM clear");
    // Close A (34 bytes) and cancel A (57 bytes) follow the open-job block.
    const std::string closeA =
        "1B 40 " + kRemote1 + " 49 52 02 00 00 02 4C 44 00 00 4A 45 01 00 00 1B 00 00 00";
    const std::string closeB = "1B 40 " + kRemote1 + " 4C 44 00 00 4A 45 01 00 00 1B 00 00 00";
    const std::string cancelA = "1B 40 " + kRemote1 + " 49 52 02 00 00 02 4C 44 00 00 1B 00 00 00 " + closeB;
    ASSERT_GE(rig.host.blocks.size(), 3u);
    EXPECT_EQ(rig.host.blocks[1].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(rig.host.blocks[1].bytes.size(), 34u);
    EXPECT_EQ(Hex(rig.host.blocks[1].bytes), closeA);
    EXPECT_EQ(rig.host.blocks[2].tag, SPLTAG_CANCEL);
    EXPECT_EQ(rig.host.blocks[2].bytes.size(), 57u);
    EXPECT_EQ(Hex(rig.host.blocks[2].bytes), cancelA);

    ModelRig nm(190);
    nm.ojs.noMargin = 1;
    ASSERT_EQ(nm.Open(), 0);
    const contone_stub::Report r = nm.InitJob();
    ExpectFields(r,
                 {{"prt.paperSource", "257"},
                  {"prt.flags", std::to_string(0x80000010u + 0xC01u)},
                  {"prt.borderlessExtension", "49"},
                  {"trim.version", "1"}},
                 "NM set");
    EXPECT_EQ(r.Int("trim.imageAreaHeight"), r.Int("prt.printAreaHeight") + 226);
}

TEST(ContoneModelClasses, PaperSourceCodes) {
    struct Case {
        int model, source, noMargin, code;
    };
    const Case cases[] = {
        {190, 1, 0, 7},    {190, 19, 1, 279}, {190, 20, 0, 273}, {190, 20, 1, 274}, {190, 5, 0, 259},
        {200, 19, 0, 284}, {200, 19, 1, 285}, {200, 32, 0, 279}, {200, 1, 1, 259},  {164, 13, 0, 4},
        {164, 9, 1, 530},  {164, 5, 0, 7},    {165, 19, 0, 4},   {165, 20, 1, 271}, {192, 20, 0, 273},
        {192, 20, 1, 274}, {192, 5, 1, 259},  {183, 5, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " source " << c.source << " NM " << c.noMargin);
        ModelRig rig(c.model);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        ASSERT_EQ(rig.Open(), 0);
        EXPECT_EQ(rig.InitJob().Int("prt.paperSource"), c.code);
    }
}

TEST(ContoneModelClasses, Pro4880MarginsOptionByteAndDryTime) {
    struct Case {
        int source, noMargin;
        int top, extension;
    };
    // L = 11, R = 13.
    const Case cases[] = {{5, 0, 13, 0}, {5, 1, 13, 5}, {9, 1, 0, -5}, {9, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " NM " << c.noMargin);
        ModelRig rig(164);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        EXPECT_EQ(r.Int("prt.topMargin"), c.top);
        EXPECT_EQ(r.Int("prt.borderlessExtension"), c.extension);
        EXPECT_EQ(r.Int("prt.flags"), c.noMargin ? 0x80000C10u : 0x80000800u);
    }
    ModelRig rig(164);
    rig.ojs.inkType = 59;
    rig.ojs.dryTime = 120;
    ASSERT_EQ(rig.Open(), 0);
    ExpectFields(rig.InitJob(),
                 {{"jobdata.version", "3"},
                  {"jobdata.optionCount", "1"},
                  {"jobdata.options", "0b"},
                  {"opt.optionValue", "0"},  // the ink set passed is -1
                  {"mediaopt.Version", "2"},
                  {"mediaopt.Flags", "64"},
                  {"mediaopt.DryTime", "120"}},
                 "4880 ink 59");
    ModelRig plain(168);
    ASSERT_EQ(plain.Open(), 0);
    ExpectFields(plain.InitJob(),
                 {{"jobdata.options", "0b"}, {"prt.familyCode", "1"}, {"prt.mediaOption", "null"}}, "4450");
}

TEST(ContoneModelClasses, PageRecords) {
    struct Case {
        int model, halftoneVersion, colorMode, quality;
        int colorType, halftoneMode, version;
    };
    const Case cases[] = {
        {190, 220, 41, 1, 6, 3, 220}, {200, 220, 39, 1, 0, 3, 220}, {164, 220, 4, 1, 4, 1, 180},
        {192, 220, 4, 0, 4, 3, 180},  {192, 220, 4, 1, 4, 1, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        ModelRig rig(c.model, c.halftoneVersion);
        rig.ojs.outputColorMode = c.colorMode;
        rig.ojs.quality = c.quality;
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.Page(2), 0);
        const auto pages = rig.Reports("InitPage");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].Int("page.colorType"), c.colorType);
        EXPECT_EQ(pages[0].Int("page.halftoneMode"), c.halftoneMode);
        EXPECT_EQ(pages[0].Int("page.halftoneVersion"), c.version);
    }
}

TEST(ContoneModelClasses, Pro3800RGBColourDensityAndHalftoneVersion) {
    for (int version : {200, 201}) {
        ModelRig rig(183);
        rig.ojs.halftoneVersion = version;
        ASSERT_EQ(rig.Open(), 0);
        ExpectFields(rig.InitJob(),
                     {{"prt.inputColor", "7"},
                      {"mediaopt.Version", "2"},
                      {"mediaopt.Flags", "1"},
                      {"mediaopt.ColorDensity", "1024"}},
                     "3800 RGB");
        ASSERT_EQ(rig.Page(1), 0);
        EXPECT_EQ(rig.Reports("InitPage").at(0).Int("page.halftoneVersion"), version < 201 ? 180 : 220);
    }
}

// The old 3800 class takes its printer resolution from the media record's row of the quality; a
// quality the record has no row for takes the media table's answer instead of reading past it.
TEST(ContoneModelClasses, Pro3800OldQualityRows) {
    for (int quality : {0, 1, 2, 5, -3}) {
        SCOPED_TRACE(quality);
        ModelRig rig(136, 199);
        rig.ojs.quality = quality;
        rig.ojs.mediaTypeId = 123456;  // no record
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        EXPECT_GT(r.Int("prt.printerXResolution"), 0);
        EXPECT_EQ(r.Int("prt.version"), 8);
        EXPECT_EQ(r.Int("prt.flags"), 0x80000010);
    }
}

}  // namespace

namespace {

// On a media whose record has two printer resolutions the old 3800 class has no third mode:
// quality 2 prints with row 1, quality 1 with row 0.
TEST(ContoneModelClasses, Pro3800OldQualitiesMoveDownOnTwoRowMedia) {
    prntest::ContonePluginFolder folder;
    const auto table = CreateMediaTableFor(MediaTableUser::kJob, folder.folder(), 136, "");
    ASSERT_TRUE(table);
    int media = -1;
    const EPSONVALIDPRINTMODESSTRUCT* record = nullptr;
    for (const auto& [id, r] : table->Records())
        if (r.prnResX.size() == 2 && r.prnResY.size() == 2) {
            media = id;
            record = &r;
            break;
        }
    if (record == nullptr) GTEST_SKIP() << "no two-row media in the 3800 table";
    for (int quality : {1, 2}) {
        SCOPED_TRACE(quality);
        ModelRig rig(136, 199);
        rig.ojs.quality = quality;
        rig.ojs.mediaTypeId = media;
        rig.ojs.xResolution = 2880;
        rig.ojs.yResolution = 1440;
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        EXPECT_EQ(r.Int("prt.printerXResolution"), record->prnResX[quality - 1]);
        EXPECT_EQ(r.Int("prt.printerYResolution"), record->prnResY[quality - 1]);
        const int x = record->prnResX[quality - 1];
        EXPECT_EQ(r.Int("prt.bitsPerColor"), (x == 360 || x == 2880) ? 1 : 2);
    }
}

}  // namespace
