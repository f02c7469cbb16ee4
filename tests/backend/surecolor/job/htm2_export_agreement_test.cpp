// What the capability export offers for the SC-S30600 contone model against what its back-end
// over the vendor's halftone library accepts: every resolution with every colour mode and halftone
// mode (at the version the export names) is printed as a two-page job through the stand-in
// library and must open its job and both pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/fake_bundles.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"
#include "printerdb/export/prn_info_xml.h"

namespace {

int Discard(void*, int, const void*, int) {
    return 0;
}

struct Combination {
    int resX, resY, mode, halftone, version;
};

struct Outcome {
    int openJob = -99, closeJob = -99;
    std::vector<int> openPage, closePage;
    int printerResX = 0, printerResY = 0;
    std::string log;
};

void RunJob(const Combination& c, Outcome& out) {
    htm2stub::Stub().Reset();
    htm2stub::Config config;
    htm2stub::PrintMode mode;
    mode.index = 400012;
    mode.values = {{301, {4000}}, {302, {c.resX}}, {303, {c.resY}}, {304, {241}}};
    config.printModes = {mode};
    config.getValues = {{200, 360}, {201, 360}};
    htm2stub::Stub().SetDefaultConfig(config);

    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    const std::string app = dir.path + "/App";
    const std::string plugins = app + "/PlugIns/";
    std::filesystem::create_directories(plugins + "HTM2/Mac");
    for (const char* lib : {"kln.dll", "DbgOut.dll"})
        std::filesystem::create_symlink(legacytest::StubFolder() + "/" + lib, app + "/" + lib);
    prntest::FakeBundleRegistry registry;
    registry.Add(plugins + "HTM2/Mac/EPHR_KG00.plugin", htm2stub::Exports());
    prntest::ScopedBundleLoader scoped(registry);

    legacytest::LoadTicket(host, std::string(PRN_TEST_DATA_DIR) + "/surecolor/s30600_contone.ticket",
                           dir.path);
    host.SetString(0, 0, "System/InstallFolder", dir.path);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", app);
    host.SetString(0, 0, "System/Folders/Temp", dir.path);
    host.SetString(3, legacytest::kJob, "Process/OutputFilePath", dir.path + "/job.prn");
    const int width = 13, height = 9;
    host.SetInt(3, legacytest::kJob, "Process/OutWidthPixel", width);
    host.SetInt(3, legacytest::kJob, "Process/OutHeightPixel", height);
    for (const auto& [key, value] : legacytest::ResolutionKeys(c.resX, c.resY))
        host.SetDouble(3, legacytest::kJob, key, value);
    host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/OutputColorMode", c.mode);
    host.SetInt(3, legacytest::kJob, "Output/Prn/ZRU/HalftoneMode", c.halftone);
    host.SetInt(3, legacytest::kJob, "Output/Prn/ZRU/HalftoneVersion", c.version);

    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), legacytest::kJob, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead) << log.Dump();
    out.openJob = prn->OpenJob(&Discard, nullptr);
    if (out.openJob == 0) {
        out.printerResX = prn->printerResX;
        out.printerResY = prn->printerResY;
        std::vector<uint8_t> line(static_cast<std::size_t>(width) * 4);
        for (int p = 1; p <= 2; ++p) {
            out.openPage.push_back(prn->OpenPage());
            for (int y = 0; y < height; ++y) {
                for (std::size_t i = 0; i < line.size(); ++i)
                    line[i] = static_cast<uint8_t>(p * 31 + y * 7 + i);
                prn->WriteLine(line.data());
            }
            out.closePage.push_back(prn->ClosePage());
        }
    }
    out.closeJob = prn->CloseJob();
    prn.reset();
    out.log = log.Dump();
    htm2stub::Stub().Reset();
}

TEST(HTM2Export, EveryOfferedCombinationPrints) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    constexpr int kModel = 3210;
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const std::string k = "Output/Prn/Info/";
    const std::vector<int> xs = info.GetIntVector(5, kModel, k + "Resolution/X");
    const std::vector<int> ys = info.GetIntVector(5, kModel, k + "Resolution/Y");
    const std::vector<int> modes = info.GetIntVector(5, kModel, k + "Color/Value");
    const std::vector<int> halftones = info.GetIntVector(5, kModel, k + "Halftone/Value");
    const std::vector<int> versions = info.GetIntVector(5, kModel, k + "Halftone/Version");
    ASSERT_EQ(ys.size(), xs.size());
    ASSERT_EQ(versions.size(), halftones.size());
    // The colour mode names no halftone of its own: each of the model's halftones goes with it.
    EXPECT_TRUE(info.GetIntVector(5, kModel, k + "Color/ValidHalftoneModes").empty());
    int jobs = 0;
    for (size_t r = 0; r < xs.size(); ++r) {
        for (int mode : modes) {
            for (size_t h = 0; h < halftones.size(); ++h) {
                const Combination c{xs[r], ys[r], mode, halftones[h], versions[h]};
                SCOPED_TRACE(std::to_string(c.resX) + "x" + std::to_string(c.resY) + " mode " +
                             std::to_string(c.mode) + " halftone " + std::to_string(c.halftone));
                Outcome out;
                ASSERT_NO_FATAL_FAILURE(RunJob(c, out));
                ++jobs;
                EXPECT_EQ(out.openJob, 0) << out.log;
                EXPECT_EQ(out.openPage, (std::vector<int>{0, 0}));
                EXPECT_EQ(out.closePage, (std::vector<int>{0, 0}));
                EXPECT_EQ(out.closeJob, 0);
                EXPECT_EQ(out.printerResX, c.resX);
                EXPECT_EQ(out.printerResY, c.resY);
            }
        }
    }
    // 360 x 360 and 720 x 720, "CMYK", "Epson AccuPhoto HDR".
    EXPECT_EQ(jobs, 2);
}

}  // namespace
