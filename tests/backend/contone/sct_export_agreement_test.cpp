// What the capability export offers for the SC-T contone and RGB models against what their
// back-end over the vendor's contone plug-in accepts: every resolution with every colour mode and
// halftone mode (at the version the export names) is printed as a two-page job through the
// stand-in plug-in and must open its job and both pages at the resolution asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "job/vodra_prn.h"
#include "printerdb/export/prn_info_xml.h"
#include "wrapper_rig.h"

namespace {

using contonetest::BlockHost;

struct Combination {
    int model, resX, resY, mode, halftone, version;
};

struct Outcome {
    int openJob = -99, closeJob = -99;
    std::vector<int> openPage, closePage;
    BlockHost host;
    std::string log;
};

// RGB modes take three-byte pixels and an RGB linearization.
bool IsRgb(int mode) {
    return mode == 37 || mode == 39 || mode == 40 || mode == 41;
}

void RunJob(const Combination& c, Outcome& out) {
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    prntest::ContonePluginFolder plugins;
    plugins.Install(c.model, PRN_CONTONE_STUB);
    const std::string app =
        plugins.folder().substr(0, plugins.folder().size() - std::string("/PlugIns/").size());
    for (const char* lib : {"kln.dll", "DbgOut.dll"})
        std::filesystem::create_symlink(legacytest::StubFolder() + "/" + lib, app + "/" + lib);

    legacytest::LoadTicket(host, legacytest::FixturePath("../contone/pro3800.ticket"), dir.path);
    host.SetString(0, 0, "System/InstallFolder", dir.path);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", app);
    host.SetString(3, legacytest::kJob, "Process/OutputFilePath", dir.path + "/job.prn");
    const int width = 19, height = 7;
    const int components = IsRgb(c.mode) ? 3 : 4;
    host.SetInt(3, legacytest::kJob, "Process/OutWidthPixel", width);
    host.SetInt(3, legacytest::kJob, "Process/OutHeightPixel", height);
    host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/Model", c.model);
    host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/OutputColorMode", c.mode);
    host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/InputColorMode", components);
    host.SetInt(3, legacytest::kJob, "Process/Components", components);
    if (IsRgb(c.mode))
        host.SetString(3, legacytest::kJob, "Output/Prn/Linearization/ZRUPath",
                       std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln");
    host.SetInt(3, legacytest::kJob, "Output/Prn/ZRU/HalftoneMode", c.halftone);
    host.SetInt(3, legacytest::kJob, "Output/Prn/ZRU/HalftoneVersion", c.version);
    for (const auto& [key, value] : legacytest::ResolutionKeys(c.resX, c.resY))
        host.SetDouble(3, legacytest::kJob, key, value);

    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), legacytest::kJob, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead) << log.Dump();
    out.openJob = prn->OpenJob(&BlockHost::Write, &out.host);
    if (out.openJob == 0) {
        std::vector<uint8_t> line((static_cast<size_t>(width) * components + 31) / 32 * 32);
        for (int p = 1; p <= 2; ++p) {
            out.openPage.push_back(prn->OpenPage());
            for (int y = 0; y < height; ++y) {
                for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(p * 29 + y * 5 + i);
                prn->WriteLine(line.data());
            }
            out.closePage.push_back(prn->ClosePage());
        }
    }
    out.closeJob = prn->CloseJob();
    prn.reset();
    out.log = log.Dump();
}

std::string InitJobField(const Outcome& out, const std::string& key) {
    for (const contonetest::Block& b : out.host.blocks)
        for (const contone_stub::Report& r : contone_stub::ParseReports(b.bytes))
            if (r.kind == "InitJob") return r.Get(key);
    return "";
}

class SctExport : public ::testing::TestWithParam<int> {};

TEST_P(SctExport, EveryOfferedCombinationPrints) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    const int model = GetParam();
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    const std::vector<int> xs = info.GetIntVector(5, model, k + "Resolution/X");
    const std::vector<int> ys = info.GetIntVector(5, model, k + "Resolution/Y");
    const std::vector<int> modes = info.GetIntVector(5, model, k + "Color/Value");
    const std::vector<int> halftones = info.GetIntVector(5, model, k + "Halftone/Value");
    const std::vector<int> versions = info.GetIntVector(5, model, k + "Halftone/Version");
    ASSERT_EQ(ys.size(), xs.size());
    ASSERT_EQ(versions.size(), halftones.size());
    // The colour mode names no halftone of its own: each of the model's halftones goes with it.
    EXPECT_TRUE(info.GetIntVector(5, model, k + "Color/ValidHalftoneModes").empty());
    int jobs = 0;
    for (size_t r = 0; r < xs.size(); ++r) {
        for (int mode : modes) {
            for (size_t h = 0; h < halftones.size(); ++h) {
                const Combination c{model, xs[r], ys[r], mode, halftones[h], versions[h]};
                SCOPED_TRACE(std::to_string(c.resX) + "x" + std::to_string(c.resY) + " mode " +
                             std::to_string(c.mode) + " halftone " + std::to_string(c.halftone));
                Outcome out;
                ASSERT_NO_FATAL_FAILURE(RunJob(c, out));
                ++jobs;
                EXPECT_EQ(out.openJob, 0) << out.log;
                EXPECT_EQ(out.openPage, (std::vector<int>{0, 0}));
                EXPECT_EQ(out.closePage, (std::vector<int>{0, 0}));
                EXPECT_EQ(out.closeJob, 0);
                EXPECT_EQ(InitJobField(out, "prt.xResolution"), std::to_string(c.resX));
                EXPECT_EQ(InitJobField(out, "prt.yResolution"), std::to_string(c.resY));
                EXPECT_EQ(InitJobField(out, "prt.inputColor"), IsRgb(c.mode) ? "7" : "4");
            }
        }
    }
    // 360 x 360 and 720 x 720, one colour mode ("CMYK", or "RGB" for 3225 to 3227), "Epson
    // AccuPhoto".
    EXPECT_EQ(jobs, 2);
}

INSTANTIATE_TEST_SUITE_P(Models, SctExport, ::testing::Values(3222, 3223, 3224, 3225, 3226, 3227),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param); });

}  // namespace
