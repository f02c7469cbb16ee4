// What the capability export offers for the SureColor contone models against what their back-ends
// over the vendor's halftone library accept: every resolution with each of its qualities, every
// colour mode and halftone mode (at the version the export names) and, for the white-capable
// models, every white print mode with every white printing order is printed as a two-page job
// through the stand-in libraries and must open its job and both pages.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "htm2_job_support.h"
#include "printerdb/export/prn_info_xml.h"

namespace {

constexpr int kMedium = 4000;  // the fixture ticket's medium

struct Combination {
    int model;
    int resX, resY, quality, mode, halftone, version;
    int whiteMode = -1, whiteOrder = -1;  // -1: the model has no white options
};

// The SC-S30600 contone library finds the job's print mode in its own list: one mode for the
// job's medium, resolution and quality.
void ConfigureS30600(const Combination& c) {
    htm2stub::Config config;
    htm2stub::PrintMode mode;
    mode.index = 400012;
    mode.values = {{301, {kMedium}}, {302, {c.resX}}, {303, {c.resY}}, {304, {c.quality}}};
    config.printModes = {mode};
    config.getValues = {{200, 360}, {201, 360}};
    htm2stub::Stub().SetDefaultConfig(config);
}

// The SC-S50600 takes its print mode from the print-mode library: one record per quality of the
// medium, "Speed" and "Production2" at 720 x 720, "Production1" and "Quality" at 720 x 1440,
// each in the pass code of its quality.
void ConfigureS50600() {
    struct Row {
        int resY, passCode;
    };
    const Row rows[] = {{720, 240}, {720, 241}, {1440, 240}, {1440, 241}};
    std::vector<epmcstub::Mode> modes;
    for (int i = 0; i < 4; ++i) {
        epmcstub::Mode m;
        m.index = i + 1;
        m.printModeID = 40000 + i;
        m.mediaType = kMedium;
        m.resY = rows[i].resY;
        m.passCode = rows[i].passCode;
        modes.push_back(m);
    }
    htm2job::ServeLayeredStandIns(modes);
}

// Pixels that change along the line, down the page and from page to page.
uint8_t Pixel(int page, int x, int y, int component) {
    return static_cast<uint8_t>(page * 31 + y * 7 + x * 5 + component);
}

void RunJob(const Combination& c, htm2job::JobRun& run) {
    const bool s50 = c.model == 3213;
    if (s50) {
        ConfigureS50600();
    } else {
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
        ConfigureS30600(c);
    }
    const int components = s50 ? 5 : 4;
    std::vector<std::pair<std::string, prntest::FakeBundleRegistry::Exports>> bundles = {
        {s50 ? "EPHR_KG02.plugin" : "EPHR_KG00.plugin", htm2stub::Exports()}};
    if (s50) bundles.push_back({"EPMC.plugin", epmcstub::Exports()});
    htm2job::JobRig rig(13, 9, bundles, true);
    rig.SetInt("Output/Prn/Printer/InputColorMode", components);
    rig.SetInt("Process/Components", components);
    rig.SetInt("Output/Prn/Printer/Model", c.model);
    for (const auto& [key, value] : legacytest::ResolutionKeys(c.resX, c.resY))
        rig.host.SetDouble(3, legacytest::kJob, key, value);
    rig.SetInt("Output/Prn/Printer/OutputColorMode", c.mode);
    rig.SetInt("Output/Prn/ZRU/HalftoneMode", c.halftone);
    rig.SetInt("Output/Prn/ZRU/HalftoneVersion", c.version);
    rig.SetInt("Output/Prn/Specific/PrintQuality", c.quality);
    if (c.whiteMode != -1) rig.SetInt("Output/Prn/Specific/White/Mode", c.whiteMode);
    if (c.whiteOrder != -1) rig.SetInt("Output/Prn/Specific/White/Order", c.whiteOrder);
    htm2job::RunPages(rig, components, 2, &Pixel, run);
}

// The values (value1) of one exported option of a model, in the export's order; none when the
// model has no such option.
std::vector<int> OptionValues(const prntest::FakeTicketHost& info, int model, int optionID) {
    const std::string k = "Output/Prn/Info/Option/";
    const std::vector<int> ids = info.GetIntVector(5, model, k + "ID");
    const std::vector<int> counts = info.GetIntVector(5, model, k + "NumOfSup");
    const std::vector<int> values = info.GetIntVector(5, model, k + "Sup/Value1");
    std::vector<int> result;
    size_t at = 0;
    for (size_t i = 0; i < ids.size() && i < counts.size(); ++i) {
        const size_t n = static_cast<size_t>(counts[i]);
        if (ids[i] == optionID)
            for (size_t v = at; v < at + n && v < values.size(); ++v) result.push_back(values[v]);
        at += n;
    }
    return result;
}

struct ModelCase {
    int model;
    int expectedJobs;  // worked out from the model's description
};

// clang-format off
const ModelCase kModels[] = {
    // 360 x 360 and 720 x 720, each with the four qualities "High Speed", "Production" (two) and
    // "High Quality"; "CMYK", "Epson AccuPhoto HDR"; no white.
    {3210, 2 * 4},
    // 360 x 360 and 720 x 720, each with "Speed", "Production2", "Production1" and "Quality";
    // "CMYK", "Epson AccuPhoto HDR"; the four white print modes ("Off" and three that print
    // white) with the three white printing orders this model offers.
    {3213, 2 * 4 * 4 * 3},
};
// clang-format on

// The model ID in test names and messages.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.model;
}

class HTM2Export : public ::testing::TestWithParam<ModelCase> {};

TEST_P(HTM2Export, EveryOfferedCombinationPrints) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const int model = GetParam().model;
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    const std::vector<int> xs = info.GetIntVector(5, model, k + "Resolution/X");
    const std::vector<int> ys = info.GetIntVector(5, model, k + "Resolution/Y");
    const std::vector<int> qualityIndices = info.GetIntVector(5, model, k + "Quality/Index");
    const std::vector<int> qualityValues = info.GetIntVector(5, model, k + "Quality/Value");
    const std::vector<int> modes = info.GetIntVector(5, model, k + "Color/Value");
    const std::vector<int> halftones = info.GetIntVector(5, model, k + "Halftone/Value");
    const std::vector<int> versions = info.GetIntVector(5, model, k + "Halftone/Version");
    std::vector<int> whiteModes = OptionValues(info, model, 54);
    std::vector<int> whiteOrders = OptionValues(info, model, 659);
    ASSERT_FALSE(xs.empty());
    ASSERT_EQ(ys.size(), xs.size());
    ASSERT_EQ(versions.size(), halftones.size());
    // Every resolution row holds a list of the same length: positions in the quality list, -1
    // for none.
    ASSERT_EQ(qualityIndices.size() % xs.size(), 0u);
    const size_t perRow = qualityIndices.size() / xs.size();
    ASSERT_EQ(whiteModes.empty(), whiteOrders.empty());
    if (whiteModes.empty()) whiteModes = whiteOrders = {-1};
    // The colour mode names no halftone of its own: each of the model's halftones goes with it.
    EXPECT_TRUE(info.GetIntVector(5, model, k + "Color/ValidHalftoneModes").empty());
    int jobs = 0;
    for (size_t r = 0; r < xs.size(); ++r) {
        for (size_t q = r * perRow; q < (r + 1) * perRow; ++q) {
            if (qualityIndices[q] < 0) continue;
            ASSERT_LT(static_cast<size_t>(qualityIndices[q]), qualityValues.size());
            const int quality = qualityValues[static_cast<size_t>(qualityIndices[q])];
            for (int mode : modes) {
                for (size_t h = 0; h < halftones.size(); ++h) {
                    for (int whiteMode : whiteModes) {
                        for (int whiteOrder : whiteOrders) {
                            const Combination c{model,        xs[r],       ys[r],     quality,   mode,
                                                halftones[h], versions[h], whiteMode, whiteOrder};
                            SCOPED_TRACE(std::to_string(c.resX) + "x" + std::to_string(c.resY) + " quality " +
                                         std::to_string(c.quality) + " mode " + std::to_string(c.mode) +
                                         " halftone " + std::to_string(c.halftone) + " white " +
                                         std::to_string(c.whiteMode) + " order " +
                                         std::to_string(c.whiteOrder));
                            htm2job::JobRun out;
                            ASSERT_NO_FATAL_FAILURE(RunJob(c, out));
                            ++jobs;
                            EXPECT_EQ(out.openJob, 0) << out.log;
                            EXPECT_EQ(out.openPage, (std::vector<int>{0, 0})) << out.log;
                            EXPECT_EQ(out.closePage, (std::vector<int>{0, 0}));
                            EXPECT_EQ(out.closeJob, 0);
                            EXPECT_EQ(out.printerResX, c.resX);
                            EXPECT_EQ(out.printerResY, c.resY);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(jobs, GetParam().expectedJobs);
}

INSTANTIATE_TEST_SUITE_P(Models, HTM2Export, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                             return std::to_string(info.param.model);
                         });

}  // namespace
