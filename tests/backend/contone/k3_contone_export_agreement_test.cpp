// What the capability export offers for the printer-halftoned K3 models (the x800, x880 and x450
// contone models, the x880 RGB models, the 3800 and 3880 contone and RGB models and the x700
// contone and RGB models) against what the contone back-end accepts: every exported resolution
// with each of its quality indices, every colour mode and every halftone mode (at the version the
// export names), on the model's first exported medium and ink, is printed as a two-page job and
// must open its job and both pages. Models that the database describes but that have no contone
// driver plug-in are listed as known differences.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "job/vodra_prn.h"
#include "printerdb/vodra_printer.h"
#include "wrapper_rig.h"

namespace {

using Ints = std::vector<int>;

struct Job {
    int model = 0;
    int resX = 720, resY = 720;
    int quality = 0;
    int colorMode = 4;
    int halftone = 7;
    int version = 0;
    int media = 0;
    int ink = 0;
};

struct JobResult {
    int openJob = -99;
    std::vector<int> openPage, closePage;
    int closeJob = -99;
    std::string log;
};

bool IsRgb(int colorMode) {
    return colorMode == 37 || colorMode == 40 || colorMode == 41;
}

void RunJob(const Job& c, JobResult& run) {
    constexpr int kWidth = 45, kHeight = 13, kPages = 2;
    const int components = IsRgb(c.colorMode) ? 3 : 4;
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
    const int job = legacytest::kJob;
    host.SetString(0, 0, "System/InstallFolder", dir.path);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", app);
    host.SetString(3, job, "Process/OutputFilePath", dir.path + "/job.prn");
    host.SetInt(3, job, "Process/OutWidthPixel", kWidth);
    host.SetInt(3, job, "Process/OutHeightPixel", kHeight);
    host.SetInt(3, job, "Output/Prn/Printer/Model", c.model);
    host.SetInt(3, job, "Output/Prn/Printer/OutputColorMode", c.colorMode);
    host.SetInt(3, job, "Process/Components", components);
    host.SetInt(3, job, "Output/Prn/ZRU/HalftoneMode", c.halftone);
    host.SetInt(3, job, "Output/Prn/ZRU/HalftoneVersion", c.version);
    host.SetInt(3, job, "Output/Prn/Specific/PrintQuality", c.quality);
    host.SetInt(3, job, "Output/Prn/Media/Spec/TypeID", c.media);
    host.SetInt(3, job, "Output/Prn/Specific/InkType", c.ink);
    for (const auto& [k, v] : legacytest::ResolutionKeys(c.resX, c.resY)) host.SetDouble(3, job, k, v);
    if (components == 3) {
        host.SetInt(3, job, "Output/Prn/Printer/InputColorMode", 3);
        host.SetString(3, job, "Output/Prn/Linearization/ZRUPath",
                       std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln");
    }

    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), job, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead) << log.Dump();
    contonetest::BlockHost blocks;
    run.openJob = prn->OpenJob(&contonetest::BlockHost::Write, &blocks);
    if (run.openJob == 0) {
        std::vector<uint8_t> line((static_cast<size_t>(kWidth) * components + 31) / 32 * 32);
        for (int p = 1; p <= kPages; ++p) {
            run.openPage.push_back(prn->OpenPage());
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x)
                    for (int ch = 0; ch < components; ++ch)
                        line[static_cast<size_t>(x) * components + ch] =
                            legacytest::PixelOf(p, x, y, ch, kWidth);
                prn->WriteLine(line.data());
            }
            run.closePage.push_back(prn->ClosePage());
        }
    }
    run.closeJob = prn->CloseJob();
    prn.reset();
    run.log = log.Dump();
}

// The model IDs of these families that the contone back-end prints.
const int kModels[] = {168, 164, 169, 138, 165, 170, 139, 166, 184, 185,
                       186, 189, 136, 192, 183, 193, 194, 195, 196, 197};

// Described by the database but refused by the back-end, as "model": the 7800 and 9800 contone
// models have no contone driver plug-in (no printer-list entry offers them, so no export writes
// them).
const std::set<std::string> kKnownDifferences = {"138", "139"};

TEST(K3ContoneExport, EveryOfferedCombinationOpensOrIsAKnownDifference) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    // The records as the export writes them (136, 138 and 139 are offered under no OEM ID 0 entry).
    const CVodraPrinter db(CVodraPrinter::StartParameter{});
    std::set<std::string> refused;
    int jobs = 0;
    for (int model : kModels) {
        const PrinterType& record = db.models.at(model);
        Ints xs, ys;
        std::vector<Ints> qualities;
        for (const ResolutionType& res : record.resolutions) {
            xs.push_back(res.x);
            ys.push_back(res.y);
            qualities.push_back(res.qualityIndices);
        }
        Ints modes, halftones, versions;
        for (const ColorType& mode : record.colorModes) modes.push_back(mode.value);
        for (const _HALFTONE& h : record.halftones) {
            halftones.push_back(h.value);
            versions.push_back(h.version);
        }
        ASSERT_FALSE(xs.empty()) << model;
        ASSERT_FALSE(record.inkIDs.empty()) << model;
        const int medium = record.mediaTypes.empty() ? 0 : record.mediaTypes.front().id;
        const int ink = record.inkIDs.front();
        for (size_t r = 0; r < xs.size(); ++r) {
            for (int quality : qualities[r]) {
                if (quality < 0) continue;
                for (int mode : modes) {
                    for (size_t h = 0; h < halftones.size(); ++h) {
                        Job c;
                        c.model = model;
                        c.resX = xs[r];
                        c.resY = ys[r];
                        c.quality = quality;
                        c.colorMode = mode;
                        c.halftone = halftones[h];
                        c.version = versions[h];
                        c.media = medium;
                        c.ink = ink;
                        const std::string what = std::to_string(model) + " " + std::to_string(c.resX) + "x" +
                                                 std::to_string(c.resY) + " quality " +
                                                 std::to_string(c.quality) + " mode " + std::to_string(mode) +
                                                 " halftone " + std::to_string(c.halftone);
                        SCOPED_TRACE(what);
                        JobResult run;
                        ASSERT_NO_FATAL_FAILURE(RunJob(c, run));
                        ++jobs;
                        bool opened = run.openJob == 0 && run.openPage.size() == 2u;
                        for (int p : run.openPage) opened = opened && p == 0;
                        if (!opened) {
                            refused.insert(std::to_string(model));
                            continue;
                        }
                        for (int p : run.closePage) EXPECT_EQ(p, 0);
                        EXPECT_EQ(run.closeJob, 0);
                    }
                }
            }
        }
    }
    // Worked out from the model descriptions: per model the non-negative quality indices of its
    // resolutions times its colour modes (one halftone each). K3 contone 3 + 4 = 7 each (8 models),
    // x880 RGB 4 + 4 = 8 each (4), 3800/3880 CT and RGB 2 + 3 = 5 each (4), x700 CT 5 + 4 = 9
    // (194, 195) and RGB 9 x 3 = 27 (196, 197).
    EXPECT_EQ(jobs, 8 * 7 + 4 * 8 + 4 * 5 + 2 * 9 + 2 * 27);
    std::string unexpected, missing;
    for (const std::string& r : refused)
        if (!kKnownDifferences.count(r)) unexpected += "  " + r + "\n";
    for (const std::string& d : kKnownDifferences)
        if (!refused.count(d)) missing += "  " + d + "\n";
    EXPECT_EQ(unexpected, "") << "offered but refused by the back-end";
    EXPECT_EQ(missing, "") << "listed as refused but the back-end takes it";
}

}  // namespace
