// Which output colour modes the x900 RGB models take as RGB images: 37, 39, 40 and 41 open the
// job with the RGB halftone mode; the modes beside them are refused with their number.
#include <gtest/gtest.h>

#include <string>

#include "backend/contone/stylus_pro_contone.h"
#include "contone_job_support.h"

namespace {

// Runs one whole job per mode on model 187 and reads the result from the return code and the log.
// Mode 38 matters most: it lies between two accepted modes, so a plain range check from 37 to 41
// would let it through.
TEST(StylusProContoneRgb, ImageTypesOfTheRgbClass) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    struct Case {
        int mode;
        bool rgb;
    } cases[] = {{36, false}, {37, true}, {38, false}, {39, true}, {40, true}, {41, true}, {42, false}, {4, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << k.mode);
        contonetest::ContoneJob job;
        job.model = 187;
        job.height = 70;
        job.colorMode = k.mode;
        job.components = 3;
        job.ints = {{"Output/Prn/Specific/PrintQuality", 1},
                    {"Output/Prn/Media/Spec/TypeID", 281},
                    {"Output/Prn/Printer/InputColorMode", 3}};
        const auto resolution = legacytest::ResolutionKeys(720, 720);
        // Inserting keeps the entries the job already has, while the integer list above is
        // replaced as a whole.
        job.doubles.insert(job.doubles.begin(), resolution.begin(), resolution.end());
        job.strings.insert(job.strings.begin(), {"Output/Prn/Linearization/ZRUPath",
                                                 std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln"});
        contonetest::JobRun run;
        contonetest::RunContoneJob(job, run);
        if (k.rgb) {
            EXPECT_EQ(run.openJob, 0) << run.log;
            EXPECT_EQ(run.halftoneMode, 116);
            EXPECT_TRUE(run.Logged("InitHalftone: Image type = RGB")) << run.log;
        } else {
            // A refused mode fails the opening of the job itself, and the log must name the
            // number, as in "invalid image type (38)".
            EXPECT_EQ(run.openJob, -1);
            EXPECT_TRUE(run.Logged("InitHalftone: invalid image type (" + std::to_string(k.mode) + ")"))
                << run.log;
        }
    }
}

}  // namespace
