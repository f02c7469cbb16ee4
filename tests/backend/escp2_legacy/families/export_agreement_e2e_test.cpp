// What the capability export offers for each legacy model against what its back-end accepts:
// every resolution, colour mode and halftone mode of the model's record is sent as a two-page
// job through the job driver. A combination the back-end refuses (at job open or at page open)
// must be one of the known differences listed here (and in the README); every other one must
// open and close its pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "halftone/screening/spot_fixture.h"
#include "legacy_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using legacytest::JobRun;
using legacytest::JobSpec;

struct LegacyModel {
    int id;
    const char* ticket;
};

const LegacyModel kModels[] = {
    {104, "c3000.ticket"},     {105, "c3000.ticket"},     {106, "pro5000.ticket"},   {107, "pro5500.ticket"},
    {129, "photo2100.ticket"}, {130, "photo2100.ticket"}, {134, "r2400.ticket"},     {131, "pro4000.ticket"},
    {132, "pro4000.ticket"},   {133, "pro4000.ticket"},   {151, "pro9000.ticket"},   {152, "pro9000.ticket"},
    {153, "pro9000.ticket"},   {154, "pro9000.ticket"},   {1152, "pro9000.ticket"},  {155, "pro10000.ticket"},
    {156, "pro10000.ticket"},  {159, "pro10000.ticket"},  {1604, "pro10000.ticket"}, {157, "pro7600.ticket"},
    {158, "pro7600.ticket"},   {1156, "pro7600.ticket"},  {1157, "pro7600.ticket"},  {1600, "pro7600.ticket"},
    {1601, "pro7600.ticket"},  {160, "pro4000.ticket"},   {161, "pro4000.ticket"},   {162, "pro4000.ticket"},
    {163, "pro4000.ticket"},
};

// Offered combinations the back-ends refuse, as "model resX x resY colour-mode halftone".
// Model 130 (PM-4000PX) is described as a copy of the R2400 but printed by the Stylus Photo 2100
// back-end, which has no 1440 x 1440 dpi; no printer-list entry offers 130.
const std::set<std::string> kKnownDifferences = {
    "130 1440x1440 CMYK 3",
    "130 1440x1440 CMYK 4",
    "130 1440x1440 CMYKcmkk 3",
    "130 1440x1440 CMYKcmkk 4",
};

std::string KlnFor(int linMode) {
    const std::string name = "layout-" + std::to_string(linMode) + ".kln";
    return std::filesystem::exists(legacytest::KlnFixture(name)) ? name : "layout-4.kln";
}

}  // namespace

TEST(ExportAgreement, EveryOfferedCombinationOpensOrIsAKnownDifference) {
    SKIP_WITHOUT_STUBS();
    CVodraPrinter db(CVodraPrinter::StartParameter{});
    // Screening jobs name a spot file of the host's screening folder.
    spottest::SpotSpec spot;
    spot.magic = "SPT0";
    for (auto& sep : spot.sep) sep = {8, 8, spottest::ClusteredScreen(8), {}, std::nullopt};
    const std::vector<uint8_t> spotBytes = spottest::SpotBytes(spot);
    std::set<std::string> refused;
    int jobs = 0;
    for (const LegacyModel& m : kModels) {
        const PrinterType& record = db.models.at(m.id);
        ASSERT_FALSE(record.resolutions.empty()) << m.id;
        for (const ResolutionType& res : record.resolutions) {
            for (const ColorType& mode : record.colorModes) {
                int ink = record.inkIDs.empty() ? 0 : record.inkIDs.front();
                for (int i : mode.validInks)
                    if (i >= 0) {
                        ink = i;
                        break;
                    }
                for (const _HALFTONE& halftone : record.halftones) {
                    const std::string what = std::to_string(m.id) + " " + std::to_string(res.x) + "x" +
                                             std::to_string(res.y) + " " + mode.name + " " +
                                             std::to_string(halftone.value);
                    SCOPED_TRACE(what);
                    JobSpec jobSpec;
                    jobSpec.ticket = m.ticket;
                    jobSpec.width = 48;
                    jobSpec.height = 6;
                    jobSpec.pages = 2;
                    jobSpec.ints = {{"Output/Prn/Printer/Model", m.id},
                                    {"Output/Prn/Printer/OutputColorMode", mode.value},
                                    {"Output/Prn/ZRU/HalftoneMode", halftone.value},
                                    {"Output/Prn/Specific/InkType", ink}};
                    jobSpec.doubles = legacytest::ResolutionKeys(res.x, res.y);
                    jobSpec.strings = {
                        {"Output/Prn/Printer/OutputColorModeName", mode.name},
                        {"Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture(KlnFor(mode.linMode))}};
                    if (halftone.value == 6) {
                        jobSpec.strings.push_back({"Output/Prn/ZRU/ScreeningFile", "job.spt"});
                        jobSpec.screeningFiles = {
                            {"job.spt", std::string(spotBytes.begin(), spotBytes.end())}};
                    }
                    JobRun run;
                    legacytest::RunJob(jobSpec, run);
                    ++jobs;
                    bool opened = run.openJob == 0 && run.openPage.size() == 2u;
                    for (int r : run.openPage) opened = opened && r == 0;
                    if (!opened) {
                        refused.insert(what);
                        continue;
                    }
                    for (int r : run.closePage) EXPECT_EQ(r, 0);
                    EXPECT_EQ(run.closeJob, 0);
                }
            }
        }
    }
    // Every combination of the 29 models' records was tried.
    EXPECT_GT(jobs, 400);
    std::string unexpected, missing;
    for (const std::string& r : refused)
        if (!kKnownDifferences.count(r)) unexpected += "  " + r + "\n";
    for (const std::string& k : kKnownDifferences)
        if (!refused.count(k)) missing += "  " + k + "\n";
    EXPECT_EQ(unexpected, "") << "offered but refused by the back-end";
    EXPECT_EQ(missing, "") << "listed as refused but the back-end takes it";
}
