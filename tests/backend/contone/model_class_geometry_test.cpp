// The print structure of every contone model class at 720 x 720 dpi: margins, paper size in
// pixels and the print and image areas, by media source and borderless flag; and the old 3800
// class's printer resolution, bits per colour and microweave word by media and quality. The
// expected values are worked out by hand from the margins L 11, R 13, T 17, B 19, an image of
// 10 x 1000 pixels and an A4 sheet (2100 x 2970 tenths of a millimetre).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "backend/contone/contone_models.h"
#include "backend/contone/media/media_tables.h"
#include "contone_stub/contone_report.h"
#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

// A rig whose wrapper is the model's class: the Pro3800 family's creator picks it, the
// 7900/9900 class is made directly (the Stylus Pro contone back-end creates it).
struct ClassGeometryRig : WrapperRig {
    ClassGeometryRig(int model, int halftoneVersion) : WrapperRig(model) {
        if (X900(model))
            echo = std::make_unique<CPro79xx99xx>(folder.folder(), model, -1);
        else
            echo = CreatePro3800Wrapper(model, halftoneVersion, folder.folder(), -1);
        ojs.xResolution = 720;
        ojs.yResolution = 720;
        ojs.imageWidth = 10;
        ojs.imageHeight = 1000;
        ojs.marginLeft = 11;
        ojs.marginRight = 13;
        ojs.marginTop = 17;
        ojs.marginBottom = 19;
        ojs.colorDensity = 1024;
        if (model == 136) {  // the old class reads its printer resolution from the media record
            ojs.mediaTypeId = 352;
            ojs.quality = 0;
        } else {
            PrintAtTheJobResolution();
        }
    }

    static bool X900(int model) {
        for (int m : {144, 145, 187, 188, 3200, 3202, 3203, 3205, 3206, 3208})
            if (model == m) return true;
        return false;
    }

    // Opens the job; the stand-in's report of the print structure. The 11880 and the 7900 class
    // split the job by page: their open-job bytes go out with the first page's data.
    contone_stub::Report OpenAndReport() {
        EXPECT_EQ(Open(), 0);
        if (model == 167 || model == 189 || X900(model)) {
            EXPECT_EQ(Page(2), 0);
        }
        return InitJob();
    }

    // A media and quality that the model's media table prints at 720 x 720 dpi or finer, so that
    // the wrapper does not reduce the job's 720 x 720.
    void PrintAtTheJobResolution() {
        const auto table = CreateMediaTableFor(MediaTableUser::kJob, folder.folder(), model, "");
        if (!table) return;
        for (const auto& [id, record] : table->Records())
            for (int q = 0; q < 6; ++q)
                if (table->GetPrnResX(model, id, q) >= 720 && table->GetPrnResY(model, id, q) >= 720) {
                    ojs.mediaTypeId = id;
                    ojs.quality = q;
                    return;
                }
    }
};

struct GeometryCase {
    int model, source, noMargin;
    struct {
        int left, top, extension;
    } margins;
    struct {
        int width, height;
    } paper;
    struct {
        int printWidth, printHeight, imageWidth, imageHeight;
    } areas;
};

// Models: 190 R2880 RGB, 200 R3000 RGB, 164 4880, 165 7880, 167 11880, 144 7900, 194 7700,
// 183 3800 RGB, 192 3880, 136 3800 below halftone version 200. Sources: 9 the roll, 1, 2 and 13
// the sheet sources the 7900 and 7700 size by the sheet, 5 any other.
// clang-format off
const GeometryCase kGeometry[] = {
    {190, 9, 0, {0, 84, 0}, {40, 1036}, {16, 386, 16, 1012}},
    {190, 9, 1, {0, 84, 49}, {40, 1036}, {16, 1036, 16, 1000}},
    {190, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {190, 1, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {190, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {190, 5, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {200, 9, 0, {0, 84, 0}, {40, 1036}, {16, 386, 16, 1012}},
    {200, 9, 1, {0, 84, 49}, {40, 1036}, {16, 1036, 16, 1000}},
    {200, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {200, 1, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {200, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7768, 5928, 8394}},
    {200, 5, 1, {0, 84, 49}, {5952, 8418}, {5928, 8418, 5928, 8382}},
    {164, 9, 0, {0, 0, 0}, {40, 1036}, {10, 1000, 10, 1000}},
    {164, 9, 1, {0, 0, -5}, {40, 1036}, {16, 1036, 16, 1000}},
    {164, 1, 0, {0, 13, 0}, {5952, 8418}, {5928, 7936, 5928, 8382}},
    {164, 1, 1, {0, 13, 5}, {5952, 8418}, {6036, 8382, 6036, 8382}},
    {164, 5, 0, {0, 13, 0}, {5952, 8418}, {5928, 7936, 5928, 8382}},
    {164, 5, 1, {0, 13, 5}, {5952, 8418}, {6036, 8382, 6036, 8382}},
    {165, 9, 0, {0, 19, 84}, {40, 1036}, {40, 1036, 40, 1036}},
    {165, 9, 1, {0, 0, 84}, {40, 1036}, {18, 1036, 16, 1036}},
    {165, 1, 0, {0, 19, 0}, {5952, 8418}, {40, 1036, 40, 1036}},
    {165, 1, 1, {0, 0, 84}, {5952, 8418}, {5930, 8382, 5930, 8382}},
    {165, 5, 0, {0, 19, 0}, {5952, 8418}, {40, 1036, 40, 1036}},
    {165, 5, 1, {0, 0, 84}, {5952, 8418}, {5930, 8382, 5930, 8382}},
    {167, 9, 0, {0, 0, 0}, {40, 1036}, {-128, 868, -128, 868}},
    {167, 9, 1, {0, 0, 84}, {40, 1036}, {18, 1036, 16, 1036}},
    {167, 1, 0, {0, 19, 84}, {5952, 8418}, {5784, 8250, 5784, 8250}},
    {167, 1, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {167, 5, 0, {0, 19, 84}, {5952, 8418}, {5784, 8250, 5784, 8250}},
    {167, 5, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {144, 9, 0, {0, 19, 84}, {5953, 1036}, {5785, 868, 5785, 868}},
    {144, 9, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {144, 1, 0, {0, 17, 0}, {5953, 8419}, {5785, 8006, 5785, 8006}},
    {144, 1, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {144, 5, 0, {0, 17, 0}, {5953, 1036}, {5785, 0, 5785, 0}},
    {144, 5, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {144, 2, 0, {0, 17, 0}, {5953, 8419}, {5785, 8006, 5785, 8383}},
    {144, 2, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {144, 13, 0, {0, 17, 0}, {5953, 8419}, {5785, 8006, 5785, 8006}},
    {144, 13, 1, {0, 0, 84}, {5953, 1000}, {5931, 1000, 5929, 1000}},
    {194, 9, 0, {0, 19, 84}, {5952, 1036}, {5784, 868, 5784, 868}},
    {194, 9, 1, {0, 0, 84}, {5952, 1000}, {5930, 1000, 5928, 1000}},
    {194, 1, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8005}},
    {194, 1, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {194, 5, 0, {0, 84, 0}, {5952, 8418}, {5784, 0, 5784, 0}},
    {194, 5, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {194, 2, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8382}},
    {194, 2, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {194, 13, 0, {0, 84, 0}, {5952, 8418}, {5784, 8005, 5784, 8005}},
    {194, 13, 1, {0, 0, 84}, {5952, 8418}, {5930, 8418, 5928, 8418}},
    {183, 9, 0, {0, 84, 0}, {40, 1036}, {16, 470, 16, 1000}},
    {183, 9, 1, {0, 142, 71}, {40, 1036}, {18, 1036, 16, 1012}},
    {183, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {183, 1, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {183, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {183, 5, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {192, 9, 0, {0, 84, 0}, {40, 1036}, {16, 470, 16, 1000}},
    {192, 9, 1, {0, 142, 71}, {40, 1036}, {18, 1036, 16, 1012}},
    {192, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {192, 1, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {192, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {192, 5, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {136, 9, 0, {0, 84, 0}, {40, 1036}, {16, 470, 16, 1000}},
    {136, 9, 1, {0, 142, 71}, {40, 1036}, {18, 1036, 16, 1012}},
    {136, 1, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {136, 1, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
    {136, 5, 0, {0, 84, 0}, {5952, 8418}, {5928, 7852, 5928, 8382}},
    {136, 5, 1, {0, 142, 71}, {5952, 8418}, {5930, 8418, 5928, 8394}},
};
// clang-format on

TEST(ContoneModelClassGeometry, MarginsPaperSizeAndAreasByClass) {
    for (const GeometryCase& c : kGeometry) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " source " << c.source << " NM " << c.noMargin);
        ClassGeometryRig rig(c.model, 100);
        ASSERT_NE(rig.echo, nullptr);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        const contone_stub::Report r = rig.OpenAndReport();
        ASSERT_EQ(r.Int("prt.xResolution"), 720);
        ASSERT_EQ(r.Int("prt.yResolution"), 720);
        EXPECT_EQ(r.Int("prt.leftMargin"), c.margins.left);
        EXPECT_EQ(r.Int("prt.topMargin"), c.margins.top);
        EXPECT_EQ(r.Int("prt.borderlessExtension"), c.margins.extension);
        EXPECT_EQ(r.Int("prt.paperWidth"), c.paper.width);
        EXPECT_EQ(r.Int("prt.paperHeight"), c.paper.height);
        EXPECT_EQ(r.Int("prt.printAreaWidth"), c.areas.printWidth);
        EXPECT_EQ(r.Int("prt.printAreaHeight"), c.areas.printHeight);
        EXPECT_EQ(r.Int("prt.imageAreaWidth"), c.areas.imageWidth);
        EXPECT_EQ(r.Int("prt.imageAreaHeight"), c.areas.imageHeight);
    }
}

// The old 3800 class prints 1 bit a colour at 360 and 2880 dpi across and 2 bits otherwise; its
// microweave word is 0 only at 360 x 360. The 3800 media table's print modes: 0 is 360 x 360,
// 2 is 720 x 360, 4 is 720 x 720, 6 is 1440 x 720 and 8 is 2880 x 1440; media 352 has mode 8
// alone, 358 modes 0 and 2, 331 modes 6 and 8, 274 modes 4 and 6 (two rows each, so qualities
// 1 and 2 move down a row).
TEST(ContoneModelClassGeometry, OldPro3800BitsPerColourAndMicroweaveByPrinterResolution) {
    struct Case {
        int media, quality, printerX, printerY, bits, microWeave;
    };
    const Case cases[] = {
        {352, 0, 2880, 1440, 1, 1}, {358, 0, 360, 360, 1, 0},   {358, 1, 360, 360, 1, 0},
        {358, 2, 720, 360, 2, 1},   {331, 0, 1440, 720, 2, 1},  {331, 2, 2880, 1440, 1, 1},
        {274, 0, 720, 720, 2, 1},   {274, 2, 1440, 720, 2, 1},  {352, 5, 2880, 1440, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "media " << c.media << " quality " << c.quality);
        ClassGeometryRig rig(136, 100);
        rig.ojs.mediaTypeId = c.media;
        rig.ojs.quality = c.quality;
        rig.ojs.xResolution = 2880;
        rig.ojs.yResolution = 1440;
        const contone_stub::Report r = rig.OpenAndReport();
        EXPECT_EQ(r.Int("prt.printerXResolution"), c.printerX);
        EXPECT_EQ(r.Int("prt.printerYResolution"), c.printerY);
        EXPECT_EQ(r.Int("prt.bitsPerColor"), c.bits);
        EXPECT_EQ(r.Int("prt.microWeave"), c.microWeave);  // print direction 1: no bit 0x4
    }
}

// Version, input colour, both family codes and the flag word by model, with the borderless flag
// clear and set, on a sheet source (5) that no class treats apart.
TEST(ContoneModelClassCodes, VersionInputColourFamilyAndFlagsByModel) {
    struct Case {
        int model, version, inputColor, familyCode;
        uint32_t flagsClear, flagsSet;
    };
    // clang-format off
    const Case cases[] = {
    {190, 8, 7, 9, 0x80000010u, 0x80000010u},
    {200, 8, 7, 9, 0x80000010u, 0x80000010u},
    {164, 8, 4, 9, 0x80000800u, 0x80000C10u},
    {168, 8, 4, 1, 0x80000800u, 0x80000C10u},
    {184, 8, 7, 9, 0x80000800u, 0x80000C10u},
    {165, 8, 4, 9, 0x80000800u, 0x80000C00u},
    {169, 8, 4, 1, 0x80000800u, 0x80000C00u},
    {185, 8, 7, 9, 0x80000800u, 0x80000C00u},
    {167, 10, 4, 9, 0x80000810u, 0x80010010u},
    {189, 10, 7, 9, 0x80000810u, 0x80010010u},
    {144, 8, 4, 16, 0x80000810u, 0x80000410u},
    {187, 8, 7, 16, 0x80000810u, 0x80000410u},
    {3206, 8, 4, 16, 0x80000810u, 0x80000410u},
    {3208, 8, 7, 16, 0x80000810u, 0x80000410u},
    {194, 8, 4, 1, 0x80000810u, 0x80000410u},
    {196, 8, 7, 1, 0x80000810u, 0x80000410u},
    {183, 8, 7, 9, 0x80000010u, 0x80010010u},
    {192, 8, 4, 9, 0x80000010u, 0x80010010u},
    {136, 8, 4, 9, 0x80000010u, 0x80010010u},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int nm : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "model " << c.model << " NM " << nm);
            ClassGeometryRig rig(c.model, 100);
            ASSERT_NE(rig.echo, nullptr);
            rig.ojs.mediaSource = 5;
            rig.ojs.noMargin = nm;
            const contone_stub::Report r = rig.OpenAndReport();
            EXPECT_EQ(r.Int("prt.version"), c.version);
            EXPECT_EQ(r.Int("prt.inputColor"), c.inputColor);
            EXPECT_EQ(r.Int("prt.familyCode"), c.familyCode);
            EXPECT_EQ(r.Int("prt.familyCode2"), c.familyCode);
            EXPECT_EQ(static_cast<uint32_t>(r.Int("prt.flags")), nm ? c.flagsSet : c.flagsClear);
        }
}

// Paper-source codes of every class for the media sources 1, 2, 5, 9 (roll), 13, 19, 20 and 32.
TEST(ContoneModelClassCodes, PaperSourceByClassSourceAndBorderless) {
    const int sources[8] = {1, 2, 5, 9, 13, 19, 20, 32};
    struct Case {
        int model;
        int clear[8], set[8];
    };
    // clang-format off
    const Case cases[] = {
    {190, {7, 259, 259, 256, 259, 279, 273, 259}, {259, 259, 259, 257, 259, 279, 274, 259}},
    {200, {7, 259, 259, 256, 259, 284, 259, 279}, {259, 259, 259, 257, 259, 285, 259, 279}},
    {164, {7, 7, 7, 530, 4, 7, 7, 7}, {7, 7, 7, 530, 4, 7, 7, 7}},
    {165, {7, 7, 7, 530, 7, 4, 271, 7}, {7, 7, 7, 530, 7, 4, 271, 7}},
    {167, {7, 7, 7, 530, 7, 4, 271, 7}, {7, 7, 7, 531, 7, 4, 271, 7}},
    {144, {7, 7, 530, 530, 4, 530, 530, 530}, {258, 258, 530, 531, 264, 530, 530, 530}},
    {194, {530, 530, 530, 530, 4, 530, 530, 530}, {530, 530, 530, 531, 264, 530, 530, 530}},
    {183, {7, 7, 7, 7, 7, 4, 273, 7}, {259, 259, 259, 259, 259, 4, 274, 259}},
    {192, {7, 7, 7, 7, 7, 4, 273, 7}, {259, 259, 259, 259, 259, 4, 274, 259}},
    {136, {7, 7, 7, 7, 7, 4, 273, 7}, {259, 259, 259, 259, 259, 4, 274, 259}},
    };
    // clang-format on
    for (const Case& c : cases)
        for (int i = 0; i < 8; ++i)
            for (int nm : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "model " << c.model << " source " << sources[i] << " NM " << nm);
                ClassGeometryRig rig(c.model, 100);
                ASSERT_NE(rig.echo, nullptr);
                rig.ojs.mediaSource = sources[i];
                rig.ojs.noMargin = nm;
                EXPECT_EQ(rig.OpenAndReport().Int("prt.paperSource"), nm ? c.set[i] : c.clear[i]);
            }
}

// The photo printers' flag word: the roll replaces it (borderless clear) or adds 0xC01
// (borderless set); borderless on source 1 or the model's second sheet source (20 on the R2880,
// 19 on the R3000) adds 0x10000.
TEST(ContoneModelClassCodes, PhotoPrinterFlagsByRollAndSheetSource) {
    struct Case {
        int model, source, noMargin;
        uint32_t flags;
    };
    // clang-format off
    const Case cases[] = {
    {190, 1, 0, 0x80000010u},
    {190, 1, 1, 0x80010010u},
    {190, 9, 0, 0x80000811u},
    {190, 9, 1, 0x80000C11u},
    {190, 19, 0, 0x80000010u},
    {190, 19, 1, 0x80000010u},
    {190, 20, 0, 0x80000010u},
    {190, 20, 1, 0x80010010u},
    {190, 32, 0, 0x80000010u},
    {190, 32, 1, 0x80000010u},
    {200, 1, 0, 0x80000010u},
    {200, 1, 1, 0x80010010u},
    {200, 9, 0, 0x80000811u},
    {200, 9, 1, 0x80000C11u},
    {200, 19, 0, 0x80000010u},
    {200, 19, 1, 0x80010010u},
    {200, 20, 0, 0x80000010u},
    {200, 20, 1, 0x80000010u},
    {200, 32, 0, 0x80000010u},
    {200, 32, 1, 0x80000010u},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " source " << c.source << " NM " << c.noMargin);
        ClassGeometryRig rig(c.model, 100);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        EXPECT_EQ(static_cast<uint32_t>(rig.OpenAndReport().Int("prt.flags")), c.flags);
    }
}

// Microweave bit 0x800: always on the 11880; on the 7900 class below 1440 dpi in both directions,
// except on the 4900 models 3206 and 3208; never on the others. Chart mode adds flag 0x800000 on
// the 7900 and 7700 classes only.
TEST(ContoneModelClassCodes, MicroweaveBitAndChartFlag) {
    struct Case {
        int model, x, y;
        bool bit800;
    };
    const Case cases[] = {
        {167, 720, 720, true},   {167, 1440, 1440, true}, {144, 720, 720, true},  {144, 720, 1440, false},
        {144, 1440, 720, false}, {187, 360, 360, true},   {3206, 720, 720, false}, {3208, 720, 720, false},
        {194, 720, 720, false},  {164, 720, 720, false},  {190, 720, 720, false},  {192, 720, 720, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " at " << c.x << " x " << c.y);
        ClassGeometryRig rig(c.model, 100);
        rig.ojs.xResolution = c.x;
        rig.ojs.yResolution = c.y;
        EXPECT_EQ((rig.OpenAndReport().Int("prt.microWeave") & 0x800) != 0, c.bit800);
    }
    for (int model : {144, 194, 164, 167, 192}) {
        SCOPED_TRACE(model);
        ClassGeometryRig rig(model, 100);
        rig.ojs.chartMode = 1;
        const bool chartFlag = model == 144 || model == 194;
        EXPECT_EQ(rig.OpenAndReport().Int("prt.flags") & 0x800000, chartFlag ? 0x800000 : 0);
    }
}

}  // namespace
