// Whole remote-mode jobs through the job driver for the class tests: a fixture ticket with the
// job's settings, two pages of ramps and patches, the halftoner's planes captured at the print
// hook, and the recorded blocks decoded back to dot planes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "halftone/core/halftone.h"
#include "halftone/screening/spot_fixture.h"
#include "prndecode/remote_mode.h"
#include "remote_test_support.h"

namespace remotejob {

using legacytest::JobRun;

struct RemoteJob {
    std::string name;
    std::string ticket;  // under tests/data/remote
    int model = 0;
    int resX = 720, resY = 720;
    int method = 3;
    int imageType = 30;
    int channels = 6;  // input bytes per pixel
    std::string kln;   // linearization fixture
    std::vector<std::string> charts;
    std::vector<std::pair<std::string, int>> ints;  // job keys set after the fixture
    std::vector<std::pair<std::string, double>> doubles;
    int pages = 2;
    int width = 45, height = 7;
    bool spotFile = true;  // with method 6: a real spot file, else a file that is none
};

struct RemoteRun {
    JobRun run;
    int imageTop = 0, imageLeft = 0;
    int margins[4] = {};  // left, right, top, bottom in pixels after the job opened
    std::vector<double> heaters;
    int vacuumPower = 0;
};

struct PlaneCapture {
    std::vector<prndecode::HalftoneDump> pages;
};
inline PlaneCapture*& Capture() {
    static PlaneCapture* capture = nullptr;
    return capture;
}

// The halftoned planes of every line as the print hook finds them.
inline int CapturingPrint(CVodraPrn* prn) {
    PlaneCapture* c = Capture();
    if (c && !c->pages.empty() && prn->pPlanes) {
        prndecode::HalftoneDump& d = c->pages.back();
        d.planeBytes = prn->planeLineBytes;
        d.planes = prn->planeCount;
        d.bitsPerDot = prn->halftone ? prn->halftone->bitsPerDot : 0;
        d.lines.emplace_back(prn->pPlanes,
                             prn->pPlanes + static_cast<size_t>(prn->planeLineBytes) * prn->planeCount);
    }
    return PrintStylusPro(prn);
}

inline void RunRemoteJob(const RemoteJob& c, RemoteRun& out) {
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    const std::string ticket = std::string(PRN_TEST_DATA_DIR) + "/remote/" + c.ticket;
    ASSERT_NO_FATAL_FAILURE(legacytest::LoadTicket(host, ticket, dir.path));
    const int job = legacytest::kJob;
    host.SetString(0, 0, "System/InstallFolder", dir.path);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", legacytest::StubFolder());
    host.SetString(3, job, "Process/OutputFilePath", dir.path + "/job.prn");
    host.SetInt(3, job, "Process/OutWidthPixel", c.width);
    host.SetInt(3, job, "Process/OutHeightPixel", c.height);
    host.SetInt(3, job, "Output/Prn/Printer/Model", c.model);
    host.SetInt(3, job, "Output/Prn/Printer/OutputColorMode", c.imageType);
    host.SetInt(3, job, "Output/Prn/Printer/InputColorMode", c.channels);
    host.SetInt(3, job, "Process/Components", c.channels);
    host.SetInt(3, job, "Output/Prn/ZRU/HalftoneMode", c.method);
    for (const auto& [k, v] : legacytest::ResolutionKeys(c.resX, c.resY)) host.SetDouble(3, job, k, v);
    host.SetString(3, job, "Output/Prn/Linearization/ZRUPath", legacytest::KlnFixture(c.kln));
    if (!c.charts.empty()) host.SetVector(3, job, "Input/ImageDescription", c.charts);
    for (const auto& [k, v] : c.ints) host.SetInt(3, job, k, v);
    for (const auto& [k, v] : c.doubles) host.SetDouble(3, job, k, v);
    if (c.method == 6) {
        // The screening file the job driver looks for beside the installation.
        std::filesystem::create_directories(dir.path + "/Profiles/Screening");
        std::string bytes = "screen";
        if (c.spotFile) {
            spottest::SpotSpec spot;
            spot.magic = "SPT0";
            for (auto& sep : spot.sep) sep = {8, 8, spottest::ClusteredScreen(8), {}, std::nullopt};
            const std::vector<uint8_t> spotBytes = spottest::SpotBytes(spot);
            bytes.assign(spotBytes.begin(), spotBytes.end());
        }
        std::ofstream(dir.path + "/Profiles/Screening/" + std::to_string(c.model) + "_" +
                          std::to_string(c.resX) + "x" + std::to_string(c.resY) + "dpi.spt",
                      std::ios::binary)
            << bytes;
    }
    JobRun& run = out.run;
    PlaneCapture capture;
    Capture() = &capture;
    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), job, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead);
    run.openJob = prn->OpenJob(&legacytest::Recorder::Write, &run.recorder);
    out.imageTop = prn->imageTop;
    out.imageLeft = prn->imageLeft;
    out.margins[0] = prn->marginLeft;
    out.margins[1] = prn->marginRight;
    out.margins[2] = prn->marginTop;
    out.margins[3] = prn->marginBottom;
    out.heaters = prn->heaterCelsius;
    out.vacuumPower = prn->vacuumPower;
    if (prn->halftone) {
        run.bitsPerDot = prn->halftone->bitsPerDot;
        run.halftoneMode = prn->halftone->halftoneMode;
    }
    if (run.openJob == 0) {
        std::vector<uint8_t> line(static_cast<size_t>((c.width * c.channels + 31) / 32 * 32 + 64));
        for (int p = 1; p <= c.pages; ++p) {
            capture.pages.emplace_back();
            capture.pages.back().page = p;
            run.openPage.push_back(prn->OpenPage());
            if (prn->pfnPrint == &PrintStylusPro) prn->pfnPrint = &CapturingPrint;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x)
                    for (int ch = 0; ch < c.channels; ++ch)
                        line[static_cast<size_t>(x * c.channels + ch)] =
                            legacytest::PixelOf(p, x, y, ch, c.width);
                prn->WriteLine(line.data());
            }
            run.closePage.push_back(prn->ClosePage());
        }
        run.planeLineBytes = prn->planeLineBytes;
    }
    run.closeJob = prn->CloseJob();
    EXPECT_EQ(prn->pIntern, nullptr) << "the printer object outlived the job";
    prn.reset();
    Capture() = nullptr;
    if (run.openJob == 0) run.dumps = std::move(capture.pages);
    run.log = log.Dump();
    run.error = run.log;
    // What the host shows its user.
    if (const auto message = host.GetString(3, job, "Output/ErrorMessage"))
        run.error += "ticket Output/ErrorMessage: " + *message + "\n";
}

// The job of one combination a model's export offers: colour mode `imageType` with the
// linearization of its lin mode, halftone mode `halftone`.
inline RemoteJob OfferedJob(const std::string& ticket, int model, int resX, int resY, int imageType,
                            int linMode, int halftone) {
    RemoteJob c;
    c.ticket = ticket;
    c.model = model;
    c.resX = resX;
    c.resY = resY;
    c.method = halftone;
    c.imageType = imageType;
    c.kln = "layout-" + std::to_string(linMode) + ".kln";
    return c;
}

// An offered combination printed as a two-page job: the job and both pages open, both pages close.
inline void PrintOfferedJob(const RemoteJob& c, RemoteRun& run) {
    ASSERT_NO_FATAL_FAILURE(RunRemoteJob(c, run));
    EXPECT_EQ(run.run.openJob, 0) << run.run.error;
    ASSERT_EQ(run.run.openPage.size(), 2u);
    for (int p : run.run.openPage) EXPECT_EQ(p, 0);
    for (int p : run.run.closePage) EXPECT_EQ(p, 0);
}

// Every plane line of every page decodes back to the halftoner's planes, dot for dot, with the
// colour codes `colours` (one per plane) and `bits` bits per dot; the remote-mode grammar holds.
inline void ExpectDecodesToThePlanes(const RemoteJob& c, const RemoteRun& r,
                                     const prndecode::RemoteExpect& expect,
                                     const std::vector<uint8_t>& colours, int mode, int bits,
                                     prndecode::RemoteReport* reportOut = nullptr) {
    const JobRun& run = r.run;
    ASSERT_EQ(run.openJob, 0) << run.error;
    EXPECT_EQ(run.halftoneMode, mode);
    EXPECT_EQ(run.bitsPerDot, bits);
    for (int v : run.openPage) EXPECT_EQ(v, 0);
    for (int v : run.closePage) EXPECT_EQ(v, 0);
    EXPECT_EQ(run.closeJob, 0);

    const prndecode::RemoteReport report = prndecode::CheckRemoteMode(run.recorder.blocks, expect);
    ASSERT_TRUE(report.ok) << report.errors[0];
    const int planes = static_cast<int>(colours.size());
    EXPECT_EQ(report.planeLines, static_cast<size_t>(planes * c.height * c.pages));
    EXPECT_EQ(report.pageStarts, static_cast<size_t>(c.pages));

    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, c.pages, c.resX, c.resY, &result));
    for (int p = 0; p < c.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(dump.lines.size(), static_cast<size_t>(c.height));
        EXPECT_EQ(dump.planes, planes);
        EXPECT_EQ(page.rasters.size(), static_cast<size_t>(planes * c.height));
        prndecode::CompareOptions where;
        where.firstDot = (r.imageLeft + 7) / 8 * 8;
        where.firstLine = r.imageTop;  // every page starts at the top offset
        where.planeColour = colours.data();
        EXPECT_EQ(prndecode::CompareWithDump(page, dump, where), "");
        EXPECT_EQ(page.collisions, 0u);
        size_t inked = 0;
        for (const auto& [code, plane] : page.planes) inked += plane.InkedDots();
        EXPECT_GT(inked, 0u) << "the page printed nothing";
        for (size_t i : page.rasters) {
            const prndecode::RasterBlock& rb = result.rasters[i];
            EXPECT_EQ(rb.bitsPerDot, bits) << "ESC i bits and planes disagree";
            EXPECT_EQ(rb.bytesPerRow, run.planeLineBytes);
        }
    }
    if (reportOut) *reportOut = report;
}

}  // namespace remotejob
