// What the capability export offers for the printer-halftoned K3 models (the x800, x880 and x450
// contone models, the x880 RGB models, the 3800 and 3880 contone and RGB models and the x700
// contone and RGB models) against what the contone back-end accepts: every exported resolution
// with each of its quality indices, every colour mode and every halftone mode (at the version the
// export names), on the model's first exported medium and ink, is printed as a two-page job and
// must open its job and both pages. Models that the database describes but that have no contone
// driver plug-in are listed as known differences.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "contone_job_support.h"
#include "printerdb/vodra_printer.h"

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

bool IsRgb(int colorMode) {
    return colorMode == 37 || colorMode == 40 || colorMode == 41;
}

void RunJob(const Job& c, contonetest::JobRun& run) {
    contonetest::ContoneJob job;
    job.model = c.model;
    job.colorMode = c.colorMode;
    job.components = IsRgb(c.colorMode) ? 3 : 4;
    job.ints = {{"Output/Prn/ZRU/HalftoneMode", c.halftone},
                {"Output/Prn/ZRU/HalftoneVersion", c.version},
                {"Output/Prn/Specific/PrintQuality", c.quality},
                {"Output/Prn/Media/Spec/TypeID", c.media},
                {"Output/Prn/Specific/InkType", c.ink}};
    job.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
    if (job.components == 3) {
        job.ints.push_back({"Output/Prn/Printer/InputColorMode", 3});
        job.strings = {
            {"Output/Prn/Linearization/ZRUPath", std::string(PRN_TEST_DATA_DIR) + "/contone/rgb.kln"}};
    }
    contonetest::RunContoneJob(job, run);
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
                        contonetest::JobRun run;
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
