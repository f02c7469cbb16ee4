// Flat tints through whole jobs: every pixel of every line carries the same ink values, and the
// decoded stream tells how much ink the printer lays on the image.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"

namespace scdirect {

// Channel c of the pixel at (x, y) of a job's raster.
using PixelFn = std::function<uint8_t(int x, int y, int c)>;

// A job of `width` x `height` pixels of `channels` bytes each (as many channels as the ticket's
// job takes), every page the same raster drawn by `pixelOf`; its blocks land in run.recorder,
// the whole log and the ticket's error message in run.error. Host folders as RunJob.
inline void RunPatternJob(const legacytest::JobSpec& jobSpec, int channels, const PixelFn& pixelOf,
                          legacytest::JobRun& run) {
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    legacytest::LoadTicket(host, legacytest::FixturePath(jobSpec.ticket), dir.path);
    host.SetString(0, 0, "System/InstallFolder", dir.path);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", legacytest::StubFolder());
    host.SetString(3, legacytest::kJob, "Process/OutputFilePath", dir.path + "/job.prn");
    host.SetInt(3, legacytest::kJob, "Process/OutWidthPixel", jobSpec.width);
    host.SetInt(3, legacytest::kJob, "Process/OutHeightPixel", jobSpec.height);
    for (const auto& [k, v] : jobSpec.ints) host.SetInt(3, legacytest::kJob, k, v);
    for (const auto& [k, v] : jobSpec.doubles) host.SetDouble(3, legacytest::kJob, k, v);
    for (const auto& [k, v] : jobSpec.strings) host.SetString(3, legacytest::kJob, k, v);

    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), legacytest::kJob, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead);
    run.openJob = prn->OpenJob(&legacytest::Recorder::Write, &run.recorder);
    if (run.openJob == 0) {
        const size_t n = static_cast<size_t>(channels);
        std::vector<uint8_t> line(static_cast<size_t>(jobSpec.width) * n + 64);
        for (int p = 1; p <= jobSpec.pages; ++p) {
            run.openPage.push_back(prn->OpenPage());
            for (int y = 0; y < jobSpec.height; ++y) {
                for (int x = 0; x < jobSpec.width; ++x)
                    for (size_t c = 0; c < n; ++c)
                        line[static_cast<size_t>(x) * n + c] = pixelOf(x, y, static_cast<int>(c));
                prn->WriteLine(line.data());
            }
            run.closePage.push_back(prn->ClosePage());
        }
        run.printerResX = prn->printerResX;
        run.printerResY = prn->printerResY;
        run.printWidth = prn->printWidth;
        run.printHeight = prn->printHeight;
        if (prn->halftone) {
            run.bitsPerDot = prn->halftone->bitsPerDot;
            run.halftoneMode = prn->halftone->halftoneMode;
        }
    }
    run.closeJob = prn->CloseJob();
    prn.reset();
    run.error += log.Dump();
    // What the host shows its user.
    if (const auto message = host.GetString(3, legacytest::kJob, "Output/ErrorMessage"))
        run.error += "ticket Output/ErrorMessage: " + *message + "\n";
}

// A job whose every pixel is `pixel` (one byte per channel), as RunPatternJob.
inline void RunFlatJob(const legacytest::JobSpec& jobSpec, const std::vector<uint8_t>& pixel,
                       legacytest::JobRun& run) {
    RunPatternJob(jobSpec, static_cast<int>(pixel.size()),
                  [&pixel](int, int, int c) { return pixel[static_cast<size_t>(c)]; }, run);
}

// How much ink one plane of a decoded page lays on the image of w x h dots whose top left dot
// is (x0, y0): the share of its dots that carry a droplet, and the mean droplet level on the
// scale of the largest level two bits can code (3).
struct Coverage {
    double inked = 0.0;  // 0..1
    double level = 0.0;  // 0..1
};
inline Coverage CoverageOf(const prndecode::Plane* plane, long x0, long y0, long w, long h) {
    Coverage c;
    if (!plane || w <= 0 || h <= 0) return c;
    size_t inked = 0, sum = 0;
    for (long y = y0; y < y0 + h; ++y)
        for (long x = x0; x < x0 + w; ++x) {
            const uint8_t v = plane->At(x, y);
            inked += v != 0;
            sum += v;
        }
    const double all = static_cast<double>(w) * static_cast<double>(h);
    c.inked = static_cast<double>(inked) / all;
    c.level = static_cast<double>(sum) / (all * 3.0);
    return c;
}

}  // namespace scdirect
