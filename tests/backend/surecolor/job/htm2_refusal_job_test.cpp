// HTM2 jobs the back-end refuses at open: a vendor library that is missing or refuses its
// instance, and a paper the library's record cannot hold. Each refusal names what it needed in
// the log at level 0 and in the ticket's error list, and nothing reaches the printer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/job/htm2_job_support.h"
#include "htm2_stub.h"

namespace {

using htm2job::JobRun;

uint8_t Pixel(int, int x, int y, int c) {
    return static_cast<uint8_t>(x + y + c);
}

bool LoggedAtZero(const std::string& log, const std::string& part) {
    size_t at = 0;
    while ((at = log.find(part, at)) != std::string::npos) {
        const size_t line = log.rfind('\n', at);
        const size_t start = line == std::string::npos ? 0 : line + 1;
        if (log.compare(start, 2, "0 ") == 0) return true;
        ++at;
    }
    return false;
}

bool InErrorList(const prntest::FakeTicketHost& host, const std::string& part) {
    for (const std::string& e : host.GetStringVector(3, legacytest::kJob, "Process/ErrorMessage"))
        if (e.find(part) != std::string::npos) return true;
    return false;
}

struct ModelFiles {
    int model;
    const char* bundle;     // under PlugIns/
    const char* moduleIni;  // under PlugIns/
    int components;         // bytes a pixel the printer's routine reads: CMYK and its spot inks
};

// The printers' library files, by model.
const ModelFiles kModels[] = {
    {3210, "HTM2/Mac/EPHR_KG00.plugin", "HTM2/Mac/EPHR_MODULE_MACUB.ini", 4},
    {3213, "HTM2/Mac/EPHR_KG02.plugin", "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini", 5},
    {3217, "HTM2/Mac/EPHR_KG01.plugin", "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini", 6},
};

TEST(HTM2JobRefusal, AMissingLibraryNamesTheFileAndTheFolderItWasLookedFor) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (const ModelFiles& m : kModels) {
        SCOPED_TRACE(m.model);
        htm2job::ServeLayeredStandIns({});
        // Another printer's library is installed, not this one's.
        htm2job::JobRig rig(8, 4, {{"EPHR_KG05.plugin", htm2stub::Exports()}}, false);
        rig.SetInt("Output/Prn/Printer/Model", m.model);
        rig.SetInt("Process/Components", m.components);
        JobRun run;
        htm2job::RunPages(rig, m.components, 1, &Pixel, run);
        EXPECT_NE(run.openJob, 0);
        const std::string why = std::string("the HTM2 library ") + rig.plugins + m.bundle +
                                " is missing or cannot be loaded (plug-in folder " + rig.plugins + ")";
        EXPECT_TRUE(LoggedAtZero(run.log, why)) << run.log;
        EXPECT_TRUE(InErrorList(rig.host, why)) << why;
        EXPECT_TRUE(run.calls.empty());
    }
}

TEST(HTM2JobRefusal, TheFolderInTheRefusalCannotForgeALogLine) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    htm2job::ServeLayeredStandIns({});
    htm2job::JobRig rig(8, 4, {{"EPHR_KG05.plugin", htm2stub::Exports()}}, false);
    // The ticket names the application folder, line break and all.
    rig.host.SetString(0, 0, "System/Folders/ApplicationFolder", rig.app + "\n0 forged");
    rig.SetInt("Output/Prn/Printer/Model", kModels[0].model);
    rig.SetInt("Process/Components", kModels[0].components);
    JobRun run;
    htm2job::RunPages(rig, kModels[0].components, 1, &Pixel, run);
    EXPECT_NE(run.openJob, 0);
    EXPECT_TRUE(LoggedAtZero(
        run.log, rig.app + "\\n0 forged/PlugIns/" + kModels[0].bundle + " is missing or cannot be loaded"))
        << run.log;
    EXPECT_EQ(run.log.find("\n0 forged"), std::string::npos) << run.log;
}

TEST(HTM2JobRefusal, ALibraryThatRefusesItsInstanceNamesItsModuleFile) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (const ModelFiles& m : kModels) {
        SCOPED_TRACE(m.model);
        htm2job::ServeLayeredStandIns({});
        htm2stub::Stub().InjectDefault("EPHR_CreateInstance", {0x06000000, 0, -1});
        const std::string bundle = std::string(m.bundle).substr(std::string("HTM2/Mac/").size());
        htm2job::JobRig rig(8, 4, {{bundle, htm2stub::Exports()}}, false);
        rig.SetInt("Output/Prn/Printer/Model", m.model);
        rig.SetInt("Process/Components", m.components);
        JobRun run;
        htm2job::RunPages(rig, m.components, 1, &Pixel, run);
        EXPECT_NE(run.openJob, 0);
        const std::string why = std::string("the HTM2 library ") + rig.plugins + m.bundle +
                                " refused its module description file " + rig.plugins + m.moduleIni +
                                ": File can not be opened error";
        EXPECT_TRUE(LoggedAtZero(run.log, why)) << run.log;
        EXPECT_TRUE(InErrorList(rig.host, why)) << why;
    }
}

// The layered printers choose their print mode from the print-mode library: without it the
// job names the file it looked for.
TEST(HTM2JobRefusal, AMissingPrintModeLibraryNamesTheFileAndTheFolder) {
    if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built";
    for (const ModelFiles& m : {kModels[1], kModels[2]}) {
        SCOPED_TRACE(m.model);
        htm2job::ServeLayeredStandIns({});
        const std::string bundle = std::string(m.bundle).substr(std::string("HTM2/Mac/").size());
        htm2job::JobRig rig(8, 4, {{bundle, htm2stub::Exports()}}, false);
        rig.SetInt("Output/Prn/Printer/Model", m.model);
        rig.SetInt("Process/Components", m.components);
        JobRun run;
        htm2job::RunPages(rig, m.components, 1, &Pixel, run);
        EXPECT_NE(run.openJob, 0);
        const std::string why = "the print-mode library " + rig.plugins +
                                "HTM2/Mac/EPMC.plugin is missing or cannot be loaded (plug-in folder " +
                                rig.plugins + ")";
        EXPECT_TRUE(LoggedAtZero(run.log, why)) << run.log;
        EXPECT_TRUE(InErrorList(rig.host, why)) << why;
        EXPECT_TRUE(InErrorList(rig.host, "Invalid print mode ID"));
    }
}

}  // namespace
