// A job whose back-end found no halftone mode: the halftoner's open says for which model,
// resolution and colour mode, and its close says that the job was not opened instead of
// reporting a second, bare "invalid halftone mode".
#include <gtest/gtest.h>

#include "core_test_support.h"
#include "halftone/core/halftone.h"

using namespace coretest;

TEST(HalftoneWithoutMode, OpenNamesTheSettingsAndCloseSaysTheJobWasNotOpened) {
    Log log;
    auto prn = MakeDriver(log);
    prn->modelID = 135;
    prn->printerResX = 540;
    prn->printerResY = 720;
    prn->colorMode = 4;
    CHalftone h(prn.get());
    ASSERT_EQ(h.halftoneMode, -1);
    EXPECT_LT(h.OpenJob(prn.get()), 0);
    EXPECT_TRUE(
        log.Has(0, "CHalftone::OpenJob: no halftone mode for model 135 at 540 x 720 dpi, colour mode 4"));
    EXPECT_LT(h.CloseJob(prn.get()), 0);
    EXPECT_TRUE(log.Has(0, "CHalftone invalid halftone mode (-1): the job was not opened"));
    EXPECT_EQ(log.Count("CHalftone invalid halftone mode (-1)"), 0);
}
