// Whole HTM2 jobs through the job driver: an installation in a temporary folder with the stand-in
// libraries (the HTM2 and print-mode cores served from memory, the linearization and debug-output
// libraries linked from the stand-in folder), the fixture ticket, and a run of pages whose pixels
// come from a function of the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2_test_support.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"

namespace htm2job {

using htm2test::Block;
using htm2test::Record;

// What a job gave back: the driver's answers, the host's blocks, the library's calls, the log.
struct JobRun {
    bool ticketRead = false;
    int openJob = -99, closeJob = -99;
    std::vector<int> openPage, closePage;
    std::vector<Block> blocks;
    std::vector<htm2stub::LogEntry> calls;
    std::string log;
    bool backEndGone = false;              // the driver dropped its back-end at CloseJob
    bool tempEmpty = false;                // the job's temporary folder was left empty
    int printerResX = 0, printerResY = 0;  // the resolution the job opened at
};

// The installation and ticket of one job. `bundles` are the file names under PlugIns/HTM2/Mac/
// and what each exports; with `ownTemp` the job's temporary folder is a folder of its own.
struct JobRig {
    JobRig(int lineWidth, int lines,
           const std::vector<std::pair<std::string, prntest::FakeBundleRegistry::Exports>>& bundles,
           bool ownTemp)
        : width(lineWidth), height(lines), temp(ownTemp ? dir.path + "/tmp" : dir.path) {
        std::filesystem::create_directories(plugins + "HTM2/Mac");
        if (ownTemp) std::filesystem::create_directories(temp);
        for (const char* lib : {"kln.dll", "DbgOut.dll"})
            std::filesystem::create_symlink(legacytest::StubFolder() + "/" + lib, app + "/" + lib);
        for (const auto& [name, exports] : bundles) registry.Add(plugins + "HTM2/Mac/" + name, exports);

        legacytest::LoadTicket(host, std::string(PRN_TEST_DATA_DIR) + "/surecolor/s30600_contone.ticket",
                               dir.path);
        host.SetString(0, 0, "System/InstallFolder", dir.path);
        host.SetString(0, 0, "System/Folders/ApplicationFolder", app);
        host.SetString(0, 0, "System/Folders/Temp", temp);
        host.SetString(3, legacytest::kJob, "Process/OutputFilePath", dir.path + "/job.prn");
        SetInt("Process/OutWidthPixel", width);
        SetInt("Process/OutHeightPixel", height);
    }
    void SetInt(const char* key, int value) { host.SetInt(3, legacytest::kJob, key, value); }

    const int width, height;
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    const std::string app = dir.path + "/App";
    const std::string plugins = app + "/PlugIns/";
    const std::string temp;
    prntest::FakeBundleRegistry registry;
    prntest::ScopedBundleLoader scoped{registry};
};

using PixelFn = uint8_t (*)(int page, int x, int y, int component);

// The stand-ins of a layered printer's job, reset: the HTM2 library answering a base resolution
// of 360x360 dpi, the print-mode library serving `modes`.
inline void ServeLayeredStandIns(const std::vector<epmcstub::Mode>& modes) {
    htm2stub::Stub().Reset();
    epmcstub::Stub().Reset();
    htm2stub::Config config;
    config.getValues = {{200, 360}, {201, 360}};
    htm2stub::Stub().SetDefaultConfig(config);
    epmcstub::Config served;
    served.modes = modes;
    epmcstub::Stub().SetConfig(served);
}

// Runs the rig's job: pages 1 to `pages`, each line `components` bytes a pixel from `pixel`.
// Keeps the HTM2 library's calls and checks that every instance it made was deleted; the
// stand-ins are reset afterwards.
inline void RunPages(JobRig& rig, int components, int pages, PixelFn pixel, JobRun& run) {
    auto prn = CVodraPrnFactory::CreateCVodraPrn(rig.host.table(), legacytest::kJob, &rig.log.logger);
    ASSERT_TRUE(prn) << rig.log.Dump();
    run.ticketRead = prn->bTicketRead;
    run.openJob = prn->OpenJob(&Record, &run.blocks);
    if (!run.ticketRead) {
        // Refused by the ticket reading: there is no job to close.
        run.log = rig.log.Dump();
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
        return;
    }
    const EPHR_HANDLE handle = htm2stub::Stub().LastHandle();
    if (run.openJob == 0) {
        run.printerResX = prn->printerResX;
        run.printerResY = prn->printerResY;
        std::vector<uint8_t> line(static_cast<std::size_t>(rig.width) * components);
        for (int p = 1; p <= pages; ++p) {
            run.openPage.push_back(prn->OpenPage());
            for (int y = 0; y < rig.height; ++y) {
                for (int x = 0; x < rig.width; ++x)
                    for (int c = 0; c < components; ++c)
                        line[static_cast<std::size_t>(x) * components + c] = pixel(p, x, y, c);
                prn->WriteLine(line.data());
            }
            run.closePage.push_back(prn->ClosePage());
        }
    }
    run.closeJob = prn->CloseJob();
    run.backEndGone = prn->pIntern == nullptr;
    prn.reset();
    run.calls = htm2stub::Stub().Log(handle);
    EXPECT_EQ(htm2stub::Stub().Created(), htm2stub::Stub().Deleted());
    run.log = rig.log.Dump();
    run.tempEmpty = std::filesystem::is_empty(rig.temp);
    htm2stub::Stub().Reset();
    epmcstub::Stub().Reset();
}

// The tags of the host's blocks, each run of page data folded into one.
inline std::vector<uint32_t> FoldedTags(const std::vector<Block>& blocks) {
    std::vector<uint32_t> tags;
    for (const Block& b : blocks)
        if (tags.empty() || tags.back() != b.tag || b.tag != SPLTAG_DATA) tags.push_back(b.tag);
    return tags;
}

// The folded tags of a job of `pages` printer pages: the job's blocks, each page's, the end.
inline std::vector<uint32_t> JobTags(int pages) {
    const std::vector<uint32_t> page = {SPLTAG_PAGE_LINK, SPLTAG_OPEN_PAGE, SPLTAG_DATA, SPLTAG_CLOSE_PAGE};
    std::vector<uint32_t> want = {SPLTAG_OPEN_JOB, SPLTAG_CLOSE_JOB, SPLTAG_CANCEL};
    for (int p = 0; p < pages; ++p) want.insert(want.end(), page.begin(), page.end());
    want.push_back(SPLTAG_EOF);
    return want;
}

}  // namespace htm2job
