// Whole contone jobs through the job driver for the job and export tests: the fixture ticket with
// the job's settings, the stand-in plug-in and linearization library in the application folder, a
// raster of test pixels in, and the host's blocks read back through the stand-in's reports.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"
#include "wrapper_rig.h"

namespace contonetest {

// A job: what the fixture ticket gets on top of its own keys, and the raster.
struct ContoneJob {
    int model = 0;
    int colorMode = 4;
    int components = 4;  // input bytes per pixel
    int width = 45, height = 13, pages = 2;
    std::string stubConfig;  // the stand-in plug-in's settings
    // Job keys set after the ones above, each list in its order.
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, double>> doubles;
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::string> descriptions;  // "Input/ImageDescription"
    std::vector<std::pair<std::string, int>> systemInts;  // system keys ("Debug/Prn", ...)
    int oem = 0;                            // "System/OEMID"
    // Fills input line y of page p (the pixels, padded to 32 bytes); without it every byte is
    // InputPixel.
    std::function<void(int page, int y, std::vector<uint8_t>& line)> fill;
};

// Channel `channel` of pixel x on line y of page `page` (from 1).
inline uint8_t InputPixel(const ContoneJob& c, int page, int x, int y, int channel) {
    return legacytest::PixelOf(page, x, y, channel, c.width);
}

struct JobRun {
    bool ticketRead = false;
    int openJob = -99;
    std::vector<int> openPage, closePage;
    std::vector<int> lineResults;
    int closeJob = -99;
    int halftoneMode = -1;
    int planeCount = -1;
    bool internLeft = false;
    BlockHost host;
    std::string log;
    std::string errorMessage;

    std::vector<contone_stub::Report> Reports(const std::string& kind) const {
        std::vector<contone_stub::Report> out;
        for (const Block& b : host.blocks)
            for (contone_stub::Report& r : contone_stub::ParseReports(b.bytes))
                if (r.kind == kind) out.push_back(r);
        return out;
    }
    contone_stub::Report InitJob() const {
        auto r = Reports("InitJob");
        return r.empty() ? contone_stub::Report{} : r.front();
    }
    bool Logged(const std::string& text) const { return log.find(text) != std::string::npos; }
};

inline void RunContoneJob(const ContoneJob& c, JobRun& run) {
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    prntest::ContonePluginFolder plugins;
    plugins.Install(c.model, PRN_CONTONE_STUB, c.stubConfig);
    // The application folder holds the plug-in folder and the stand-in linearization library.
    const std::string app =
        plugins.folder().substr(0, plugins.folder().size() - std::string("/PlugIns/").size());
    for (const char* lib : {"kln.dll", "DbgOut.dll"})
        std::filesystem::create_symlink(legacytest::StubFolder() + "/" + lib, app + "/" + lib);

    legacytest::LoadTicket(host, legacytest::FixturePath("../contone/pro3800.ticket"), dir.path);
    const int job = legacytest::kJob;
    host.SetString(0, 0, "System/InstallFolder", dir.path);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", app);
    host.SetString(3, job, "Process/OutputFilePath", dir.path + "/job.prn");
    host.SetInt(3, job, "Process/OutWidthPixel", c.width);
    host.SetInt(3, job, "Process/OutHeightPixel", c.height);
    host.SetInt(3, job, "Output/Prn/Printer/Model", c.model);
    host.SetInt(3, job, "Output/Prn/Printer/OutputColorMode", c.colorMode);
    host.SetInt(3, job, "Output/Prn/Printer/InputColorMode", c.components);
    host.SetInt(3, job, "Process/Components", c.components);
    for (const auto& [k, v] : c.ints) host.SetInt(3, job, k, v);
    for (const auto& [k, v] : c.doubles) host.SetDouble(3, job, k, v);
    for (const auto& [k, v] : c.strings) host.SetString(3, job, k, v);
    if (!c.descriptions.empty()) host.SetVector(3, job, "Input/ImageDescription", c.descriptions);
    if (c.oem != 0) host.SetInt(0, 0, "System/OEMID", c.oem);
    for (const auto& [k, v] : c.systemInts) host.SetInt(0, 0, k, v);

    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), job, &log.logger);
    ASSERT_TRUE(prn) << log.Dump();
    run.ticketRead = prn->bTicketRead;
    run.openJob = prn->OpenJob(&BlockHost::Write, &run.host);
    if (!run.ticketRead) {
        // Refused by the ticket reading: there is no job to close.
        run.log = log.Dump();
        for (const std::string& m : host.GetStringVector(3, job, "Process/ErrorMessage")) run.errorMessage += m;
        return;
    }
    if (run.openJob == 0) {
        if (prn->halftone) run.halftoneMode = prn->halftone->halftoneMode;
        run.planeCount = prn->planeCount;
        // A line as the host hands it: the pixels, padded to 32 bytes. A routine that read RGB
        // lines as four-byte pixels would run past it (45 pixels: 135 bytes of 160, 180 read),
        // which the address sanitizer reports.
        std::vector<uint8_t> line((static_cast<size_t>(c.width) * c.components + 31) / 32 * 32);
        for (int p = 1; p <= c.pages; ++p) {
            run.openPage.push_back(prn->OpenPage());
            for (int y = 0; y < c.height; ++y) {
                if (c.fill) {
                    c.fill(p, y, line);
                } else {
                    for (int x = 0; x < c.width; ++x)
                        for (int ch = 0; ch < c.components; ++ch)
                            line[static_cast<size_t>(x) * c.components + ch] = InputPixel(c, p, x, y, ch);
                }
                run.lineResults.push_back(prn->WriteLine(line.data()));
            }
            run.closePage.push_back(prn->ClosePage());
        }
    }
    run.closeJob = prn->CloseJob();
    run.internLeft = prn->pIntern != nullptr;
    prn.reset();
    run.log = log.Dump();
    for (const std::string& m : host.GetStringVector(3, job, "Process/ErrorMessage")) run.errorMessage += m;
}

// A job of `model` opened with an application folder that holds no plug-in files (an 8 x 8
// raster on the fixture ticket). The printer object is left for the caller to check and close.
struct PluginlessJob {
    BlockHost blocks;
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    std::unique_ptr<CVodraPrn> prn;
    int openJob = -99;

    std::vector<std::string> ErrorMessages() const {
        return host.GetStringVector(3, legacytest::kJob, "Process/ErrorMessage");
    }
};

inline void OpenWithoutPlugins(int model, PluginlessJob& job) {
    legacytest::LoadTicket(job.host, legacytest::FixturePath("../contone/pro3800.ticket"), job.dir.path);
    job.host.SetString(0, 0, "System/Folders/ApplicationFolder", job.dir.path);
    job.host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/Model", model);
    job.host.SetInt(3, legacytest::kJob, "Process/OutWidthPixel", 8);
    job.host.SetInt(3, legacytest::kJob, "Process/OutHeightPixel", 8);
    job.prn = CVodraPrnFactory::CreateCVodraPrn(job.host.table(), legacytest::kJob, &job.log.logger);
    ASSERT_TRUE(job.prn && job.prn->bTicketRead);
    job.openJob = job.prn->OpenJob(&BlockHost::Write, &job.blocks);
}

// The CMYK bands of every page hold the input pixels (RGB pixels with a zero fourth byte),
// bandHeight lines a band, the last band cut to the image. strideRecord and record prefix the
// band's keys in the report: "bitmap." and "" for BandOut, "rec0." and "rec0." for BandOut2.
inline void ExpectInputBands(const ContoneJob& c, const std::vector<contone_stub::Report>& bands,
                             int bandHeight, const std::string& strideRecord, const std::string& record) {
    const int stride = (c.width + 7) / 8 * 32;
    for (const contone_stub::Report& band : bands) {
        const int page = static_cast<int>(band.Int("page"));
        const int b = static_cast<int>(band.Int("pageBand"));
        SCOPED_TRACE(testing::Message() << "page " << page << " band " << b);
        EXPECT_EQ(band.Int(strideRecord + "bytesPerLine"), stride);
        const int rows = std::min(bandHeight, c.height - bandHeight * b);
        EXPECT_EQ(band.Int(record + "rows"), rows);
        ExpectedBand want(bandHeight, stride);
        for (int r = 0; r < rows; ++r) {
            std::vector<unsigned char> px(static_cast<size_t>(c.width) * 4, 0);
            for (int x = 0; x < c.width; ++x)
                for (int ch = 0; ch < std::min(c.components, 4); ++ch)
                    px[static_cast<size_t>(x) * 4 + ch] = InputPixel(c, page, x, bandHeight * b + r, ch);
            want.Put(r, 0, px);
        }
        EXPECT_EQ(band.Get(record + "crc"), want.Crc(rows));
    }
}

}  // namespace contonetest
