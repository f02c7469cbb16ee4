// The open-job record the Pro3800-family entry fills from the job driver: name cuts, texts over
// blanks, the minute-to-second dry time, white settings and the colour density conversion.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/contone/pro3800.h"
#include "job/vodra_prn.h"

namespace {

// Takes exactly n bytes, so zero bytes and trailing blanks stay in the result and a field that
// fills its array needs no terminator.
std::string Field(const char* bytes, size_t n) {
    return std::string(bytes, n);
}

TEST(Pro3800OpenJobStruct, FilledFromTheJobDriver) {
    CVodraPrn prn(nullptr, 0, nullptr);
    prn.printerResX = 1440;
    prn.printerResY = 720;
    prn.printQuality = 2;
    prn.printWidth = 100;
    prn.printHeight = 50;
    prn.mediaWidth = 2100;
    prn.mediaHeight = 2970;
    prn.jobName = std::string(96, 'j');
    prn.userName = std::string(95, 'u');
    prn.dryTime = 3;
    prn.osVersion = "OSX 10.15.7 extra";
    prn.driverVersion = "5.1";
    prn.platformName = "Mac PC";
    prn.colorMode = 39;
    prn.whiteMode = 4;
    prn.whiteOrder = 1;
    prn.whiteColor = {50.0, 100.0, 0.0, 12.3};
    prn.colorDensity = 0;
    OPENJOBSTRUCT ojs;
    FillPro3800OpenJobStruct(prn, ojs);
    EXPECT_EQ(ojs.version, 1);
    EXPECT_EQ(ojs.xResolution, 1440);
    EXPECT_EQ(ojs.yResolution, 720);
    EXPECT_EQ(ojs.quality, 2);
    EXPECT_EQ(ojs.imageWidth, 100);
    EXPECT_EQ(ojs.imageHeight, 50);
    EXPECT_EQ(ojs.jobName, std::string(95, 'j'));   // 96 characters are cut to 95
    EXPECT_EQ(ojs.userName, std::string(95, 'u'));  // 95 stay
    EXPECT_EQ(ojs.dryTime, 180);
    EXPECT_EQ(Field(ojs.osVersion, 10), "OSX 10.15.");
    // The product text and version take 16 characters, and 24 blanks fill the field to 40. The
    // platform field below is filled with zero bytes instead.
    EXPECT_EQ(Field(ojs.vendor, 40), "Qor ZK Tervo 5.1" + std::string(24, ' '));
    EXPECT_EQ(Field(ojs.platform, 32), std::string("Mac PC") + std::string(26, '\0'));
    EXPECT_EQ(ojs.chartMode, 0);
    EXPECT_EQ(ojs.outputColorMode, 39);
    EXPECT_EQ(ojs.whiteMode, 0);  // only 1, 2 and 3 pass
    EXPECT_EQ(ojs.whiteOrder, 1);
    // Adding 0.5 gives 127.9999..., which truncates to 127, where exact arithmetic would give 128.
    EXPECT_EQ(ojs.whiteColor[0], 127);  // 50 x 2.55 is 127.4999... in double precision
    EXPECT_EQ(ojs.whiteColor[1], 255);
    EXPECT_EQ(ojs.whiteColor[2], 0);
    EXPECT_EQ(ojs.whiteColor[3], 31);  // 31.365 + 0.5
    EXPECT_EQ(ojs.whiteCurve, nullptr);
    EXPECT_EQ(ojs.colorDensity, 1024);

    prn.osVersion = "OSX";
    prn.whiteMode = 3;
    // Refills the same record, so the shorter version text has to blank out the seven characters
    // left from the first fill.
    FillPro3800OpenJobStruct(prn, ojs);
    EXPECT_EQ(Field(ojs.osVersion, 10), "OSX       ");
    EXPECT_EQ(ojs.whiteMode, 3);
}

// The expected values fit trunc(density * 10.24 + 1024.5), held to 205..1536. Both limits are met
// from each side: 50 gives 1536.5 and lands on 1536 unaided, while 100 would give 2048 and is
// held; -80 gives 205.3, while -90 would give 102 and is held at 205.
TEST(Pro3800OpenJobStruct, ColourDensityIsScaledAndHeld) {
    EXPECT_EQ(ContoneColorDensity(0), 1024);
    EXPECT_EQ(ContoneColorDensity(10), 1126);  // 102.4 + 1024.5
    EXPECT_EQ(ContoneColorDensity(100), 1536);
    EXPECT_EQ(ContoneColorDensity(50), 1536);
    EXPECT_EQ(ContoneColorDensity(49), 1526);
    EXPECT_EQ(ContoneColorDensity(-90), 205);
    EXPECT_EQ(ContoneColorDensity(-80), 205);
    EXPECT_EQ(ContoneColorDensity(-79), 215);
}

TEST(Pro3800Hooks, WithoutAWrapperTheHooksRefuseAndCloseIsHarmless) {
    CVodraPrn prn(nullptr, 0, nullptr);
    EXPECT_EQ(Pro3800OpenPage(&prn), -1);
    EXPECT_EQ(Pro3800Print(&prn), -1);
    EXPECT_EQ(Pro3800ClosePage(&prn), -1);
    // Closing with nothing to free counts as success, unlike the page hooks, because the close
    // hook also runs after an open that failed.
    EXPECT_EQ(Pro3800CloseJob(&prn), 0);
    EXPECT_EQ(Pro3800OpenJob(nullptr), -1);
}

}  // namespace
