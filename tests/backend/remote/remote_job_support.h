// Whole remote-mode jobs through the job driver for the end-to-end tests: a fixture ticket and a
// small raster in, the host's blocks and the halftoned planes of every line out.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "halftone/core/halftone.h"
#include "prndecode/prndecode.h"
#include "remote_test_support.h"

namespace remotetest {

using legacytest::JobRun;
using legacytest::JobSpec;

// The halftoned planes of every line as the print hook finds them, in a dump's layout (the
// debug-output description of the halftone routines does not name their plane set).
struct PlaneCapture {
    std::vector<prndecode::HalftoneDump> pages;
};
inline PlaneCapture*& CurrentCapture() {
    static PlaneCapture* capture = nullptr;
    return capture;
}

inline int CapturingPrint(CVodraPrn* prn) {
    PlaneCapture* capture = CurrentCapture();
    if (capture && !capture->pages.empty() && prn->pPlanes) {
        prndecode::HalftoneDump& d = capture->pages.back();
        d.planeBytes = prn->planeLineBytes;
        d.planes = prn->planeCount;
        d.bitsPerDot = prn->halftone ? prn->halftone->bitsPerDot : 0;
        d.lines.emplace_back(prn->pPlanes,
                             prn->pPlanes + static_cast<size_t>(prn->planeLineBytes) * prn->planeCount);
    }
    return PrintStylusPro(prn);
}

// Fills the host with the fixture and the job's keys.
inline void PrepareHost(prntest::FakeTicketHost& host, const JobSpec& jobSpec, const std::string& dir) {
    legacytest::LoadTicket(host, legacytest::FixturePath(jobSpec.ticket), dir);
    host.SetString(0, 0, "System/InstallFolder", dir);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", legacytest::StubFolder());
    host.SetString(3, legacytest::kJob, "Process/OutputFilePath", dir + "/job.prn");
    host.SetInt(3, legacytest::kJob, "Process/OutWidthPixel", jobSpec.width);
    host.SetInt(3, legacytest::kJob, "Process/OutHeightPixel", jobSpec.height);
    for (const auto& [k, v] : jobSpec.ints) host.SetInt(3, legacytest::kJob, k, v);
    for (const auto& [k, v] : jobSpec.doubles) host.SetDouble(3, legacytest::kJob, k, v);
    for (const auto& [k, v] : jobSpec.strings) host.SetString(3, legacytest::kJob, k, v);
    // Spot files go where the job driver looks for them: the install folder's screening folder.
    for (const auto& [name, bytes] : jobSpec.screeningFiles) {
        std::filesystem::create_directories(dir + "/Profiles/Screening");
        std::ofstream(dir + "/Profiles/Screening/" + name, std::ios::binary) << bytes;
    }
}

// RunJob of the legacy family tests with the planes taken at the print hook; run.error holds the
// whole log.
inline void RunCapturedJob(const JobSpec& jobSpec, JobRun& run) {
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    PrepareHost(host, jobSpec, dir.path);
    PlaneCapture capture;
    CurrentCapture() = &capture;
    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), legacytest::kJob, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead) << log.Dump();
    run.openJob = prn->OpenJob(&legacytest::Recorder::Write, &run.recorder);
    if (run.openJob == 0) {
        std::vector<uint8_t> line(static_cast<size_t>((jobSpec.width * 4 + 31) / 32 * 32 + 64));
        for (int p = 1; p <= jobSpec.pages; ++p) {
            capture.pages.emplace_back();
            capture.pages.back().page = p;
            run.openPage.push_back(prn->OpenPage());
            if (prn->pfnPrint == &PrintStylusPro) prn->pfnPrint = &CapturingPrint;
            for (int y = 0; y < jobSpec.height; ++y) {
                for (int x = 0; x < jobSpec.width; ++x)
                    for (int c = 0; c < 4; ++c)
                        line[static_cast<size_t>(x * 4 + c)] = legacytest::PixelOf(p, x, y, c, jobSpec.width);
                prn->WriteLine(line.data());
            }
            run.closePage.push_back(prn->ClosePage());
        }
        run.planeLineBytes = prn->planeLineBytes;
        if (prn->halftone) {
            run.bitsPerDot = prn->halftone->bitsPerDot;
            run.halftoneMode = prn->halftone->halftoneMode;
        }
    }
    run.closeJob = prn->CloseJob();
    EXPECT_EQ(prn->pIntern, nullptr) << "the printer object outlived the job";
    prn.reset();
    CurrentCapture() = nullptr;
    if (run.openJob == 0) run.dumps = std::move(capture.pages);
    run.error += log.Dump();
    // What the host shows its user.
    if (const auto message = host.GetString(3, legacytest::kJob, "Output/ErrorMessage"))
        run.error += "ticket Output/ErrorMessage: " + *message + "\n";
}

// The image offsets the job driver computes for the job.
struct Offsets {
    int top = 0, left = 0;
};

inline Offsets OffsetsOf(const JobSpec& jobSpec) {
    prntest::FakeTicketHost host;
    legacytest::TempDir dir;
    legacytest::Log log;
    PrepareHost(host, jobSpec, dir.path);
    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), legacytest::kJob, &log.logger);
    prn->InitImagePos();
    return {prn->imageTop, prn->imageLeft};
}

}  // namespace remotetest
