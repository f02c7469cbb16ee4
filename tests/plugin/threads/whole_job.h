// Whole jobs through the job driver for the threading tests: a fixture ticket, the job's
// "HalftoneThreadCount" in its own install folder's settings file and a small raster in; the
// printer file (every block the host is handed, tag and bytes) out. Every job has its own host,
// logger and folder, so that several can run at once on threads of the test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "abi/plugin_abi.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/screening/spot_fixture.h"
#include "job/vodra_prn.h"
#include "support/fake_ticket_host.h"
#include "support/ticket_fixture.h"

namespace jobthreads {

constexpr int kJob = 7;

// One job of one routine family.
struct Family {
    const char* name;
    const char* ticket;  // under tests/data
    const char* kln;     // linearization fixture of the stand-in library
    std::vector<std::pair<std::string, int>> ints;
    double resX, resY;
    bool spotFile;  // a type-10 screening file in the install folder's screening folder
    int width, height, pages;
    int expectMode;
    const char* channelThreads;  // the routine's name when it halftones on channel threads
    // Settings of the job beyond the resolution (after it, so that they can change it).
    std::vector<std::pair<std::string, double>> doubles = {};
    const char* geometry = nullptr;  // a line the job driver logs for the geometry they give
};

// The families: variable-dot diffusion (on its stage threads) and one-bit diffusion, the one-bit
// screening, spot-file screening, the ink-set routines' diffusion and screening on their channel
// threads, and the planar halftoner.
inline const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"131 variable-dot diffusion",
         "legacy/pro4000.ticket",
         "layout-4.kln",
         {{"Output/Prn/Printer/OutputColorMode", 4}, {"Output/Prn/ZRU/HalftoneMode", 3}},
         720,
         720,
         false,
         211,
         9,
         2,
         18,
         "Pro4000_VDS_CMYK"},
        {"131 one-bit diffusion",
         "legacy/pro4000.ticket",
         "layout-7.kln",
         {{"Output/Prn/Printer/OutputColorMode", 7}, {"Output/Prn/ZRU/HalftoneMode", 3}},
         2880,
         1440,
         false,
         203,
         7,
         2,
         5,
         nullptr},
        {"131 one-bit screening",
         "legacy/pro4000.ticket",
         "layout-4.kln",
         {{"Output/Prn/Printer/OutputColorMode", 4}, {"Output/Prn/ZRU/HalftoneMode", 4}},
         2880,
         1440,
         false,
         205,
         7,
         2,
         26,
         "EpsonSuperEnh2Fixed"},
        {"131 spot-file screening",
         "legacy/pro4000.ticket",
         "layout-4.kln",
         {{"Output/Prn/Printer/OutputColorMode", 4}, {"Output/Prn/ZRU/HalftoneMode", 6}},
         720,
         720,
         true,
         97,
         9,
         2,
         51,
         nullptr},
        {"141 CMYK ink set",
         "remote/spx880.ticket",
         "layout-4.kln",
         {},
         1440,
         720,
         false,
         181,
         9,
         2,
         77,
         "EpsonSE1VDS_x880_CMYK"},
        {"146 eight-ink set",
         "remote/sp7900.ticket",
         "layout-18.kln",
         {},
         720,
         720,
         false,
         173,
         9,
         2,
         120,
         "EpsonSE1VDS_CMKcmK3"},
        {"146 eight-ink screening",
         "remote/sp7900.ticket",
         "layout-18.kln",
         {{"Output/Prn/ZRU/HalftoneMode", 4}},
         720,
         720,
         false,
         173,
         9,
         2,
         122,
         "SE2VDS_CMYcmK3"},
        {"146 eight-ink one-bit screening",
         "remote/sp7900.ticket",
         "layout-18.kln",
         {{"Output/Prn/ZRU/HalftoneMode", 4}},
         2880,
         1440,
         false,
         205,
         7,
         2,
         121,
         "SE2_CMYcmK3"},
        {"148 orange/green ink set",
         "remote/gs6000.ticket",
         "layout-30.kln",
         {},
         720,
         720,
         false,
         151,
         9,
         2,
         84,
         "EpsonSE1VDS_CMYKOGcm"},
        {"134 photo variable-dot diffusion",
         "legacy/r2400.ticket",
         "layout-8.kln",
         {{"Output/Prn/Printer/OutputColorMode", 8}, {"Output/Prn/ZRU/HalftoneMode", 3}},
         1440,
         720,
         false,
         203,
         9,
         2,
         23,
         "R2400SuperEnhVDSCMYKcmkk2x1"},
        {"30600 planar", "legacy/scs30600.ticket", nullptr, {}, 720, 720, false, 57, 9, 2, 117, nullptr},
        // The ink-set routines run lines behind the job driver: pages shorter than the lines they
        // hold, a page cut at every side (the line starts inside the host's line), and lines
        // printed twice each, both longer than the lines held.
        {"141 CMYK ink set, one-line pages",
         "remote/spx880.ticket",
         "layout-4.kln",
         {},
         1440,
         720,
         false,
         181,
         1,
         2,
         77,
         "EpsonSE1VDS_x880_CMYK"},
        {"146 eight-ink set, two-line pages",
         "remote/sp7900.ticket",
         "layout-18.kln",
         {},
         720,
         720,
         false,
         173,
         2,
         2,
         120,
         "EpsonSE1VDS_CMKcmK3"},
        {"141 CMYK ink set, cropped",
         "remote/spx880.ticket",
         "layout-4.kln",
         {},
         1440,
         720,
         false,
         181,
         40,
         2,
         77,
         "EpsonSE1VDS_x880_CMYK",
         // The image (3.19 x 1.41 mm) is as high as the page, wider than its 2 mm print width.
         {{"Output/Prn/Media/Size/Width", 4},
          {"Output/Prn/Media/Size/Height", 1.41},
          {"Output/Prn/Media/Margin/Top", 0.1},
          {"Output/Prn/Media/Margin/Bottom", 0.1}},
         "Change image size 181 x 40 to 113 x 34 pixel"},
        {"146 eight-ink set, every line twice",
         "remote/sp7900.ticket",
         "layout-18.kln",
         {},
         720,
         720,
         false,
         173,
         21,
         2,
         120,
         "EpsonSE1VDS_CMKcmK3",
         {{"Output/Input/RipResolutionY", 360}},
         "change image height to 42"},
    };
    return families;
}

struct Result {
    int openJob = -99, closeJob = -99;
    std::vector<int> openPage, closePage;
    int halftoneMode = -1;
    std::string file;  // tag, length and bytes of every block, the printer's clock zeroed
    std::string log;
};

// The log of the job running on this thread; other threads' lines (the module's workers) are
// kept apart.
inline thread_local std::vector<std::string>* t_log = nullptr;
inline std::mutex& OtherLogMutex() {
    static std::mutex m;
    return m;
}
inline void HostLog(unsigned code, const char* format, va_list args) {
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string line = std::to_string(code - 1) + " " + buffer;
    if (t_log) {
        t_log->push_back(std::move(line));
        return;
    }
    std::lock_guard<std::mutex> lock(OtherLogMutex());
}

inline int Write(void* context, int tag, const void* data, int length) {
    auto* file = static_cast<std::string*>(context);
    if (!file || length < 0 || (length > 0 && !data)) return -1;
    char head[32];
    std::snprintf(head, sizeof head, "%08x %d:", static_cast<unsigned>(tag), length);
    *file += head;
    if (length > 0) file->append(static_cast<const char*>(data), static_cast<size_t>(length));
    return 0;
}

inline uint8_t PixelOf(int p, int x, int y, int c, int width) {
    const int band = (y / 3 + c) % 4;
    if (band == 0) return static_cast<uint8_t>((x * 255) / (width > 1 ? width - 1 : 1));
    if (band == 1) return static_cast<uint8_t>(((x / 5 + y / 2 + p) % 3) * 110);
    if (band == 2) return static_cast<uint8_t>((x * 37 + y * 11 + p * 53 + c * 19) & 0xFF);
    return 0;
}

// The printer's clock settings (remote command "TI" in each page's header: the date and time the
// page was made) zeroed, so that runs a second apart compare equal.
inline std::string WithoutClock(std::string file) {
    static const std::string kClock("TI\x08\x00", 4);
    for (size_t at = file.find(kClock); at != std::string::npos && at + kClock.size() + 8 <= file.size();
         at = file.find(kClock, at + kClock.size() + 8))
        file.replace(at + kClock.size(), 8, 8, '\0');
    return file;
}

// Which pages the host closes before it goes on: every page, every page but the last (the job is
// closed with its last page open), or only the last (each next page is opened over an open one).
enum class Closes { kEvery, kAllButLast, kOnlyLast };

// Runs the whole job of `f` with "HalftoneThreadCount" = threads. Safe to call on several threads
// at once.
inline Result RunJob(const Family& f, int threads, Closes closes = Closes::kEvery) {
    Result r;
    std::vector<std::string> log;
    t_log = &log;
    prntest::TempDir dir;
    {
        std::ofstream(dir / "ZKPrn.ini") << "[Special]\nHalftoneThreadCount=" << threads << "\n";
        prntest::FakeTicketHost host;
        const std::string error = prntest::LoadTicketFixture(
            host, std::string(PRN_TEST_DATA_DIR) + "/" + f.ticket, kJob,
            {{"DIR", dir.path()}, {"STUBS", PRN_STUB_DIR}, {"KLN", std::string(PRN_STUB_DIR) + "/fixtures"}});
        EXPECT_EQ(error, "") << f.name;
        host.SetString(0, 0, "System/InstallFolder", dir.path());
        host.SetString(0, 0, "System/Folders/ApplicationFolder", PRN_STUB_DIR);
        host.SetString(3, kJob, "Process/OutputFilePath", dir / "job.prn");
        for (const auto& [k, v] : f.ints) host.SetInt(3, kJob, k, v);
        for (const char* k : {"Output/Prn/Printer/ResolutionX", "Output/Input/RipResolutionX"})
            host.SetDouble(3, kJob, k, f.resX);
        for (const char* k : {"Output/Prn/Printer/ResolutionY", "Output/Input/RipResolutionY"})
            host.SetDouble(3, kJob, k, f.resY);
        for (const auto& [k, v] : f.doubles) host.SetDouble(3, kJob, k, v);
        if (f.kln)
            host.SetString(3, kJob, "Output/Prn/Linearization/ZRUPath",
                           std::string(PRN_STUB_DIR) + "/fixtures/" + f.kln);
        if (f.spotFile) {
            spottest::SpotSpec spot = spottest::Type10Spec(6, 5);
            const std::vector<uint8_t> bytes = spottest::SpotBytes(spot);
            std::filesystem::create_directories(dir / "Profiles/Screening");
            std::ofstream(dir / "Profiles/Screening/job.spt", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            host.SetString(3, kJob, "Output/Prn/ZRU/ScreeningFile", "job.spt");
        }
        const int width = f.width;
        host.SetInt(3, kJob, "Process/OutWidthPixel", width);
        host.SetInt(3, kJob, "Process/OutHeightPixel", f.height);
        const int channels = host.GetInt(3, kJob, "Process/Components").value_or(4);

        CLogger logger(&HostLog);
        logger.Initialise(4, "JobThreads", "JobThreads", dir.path().c_str());
        auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), kJob, &logger);
        if (prn && prn->bTicketRead) {
            r.openJob = prn->OpenJob(&Write, &r.file);
            if (r.openJob == 0) {
                std::vector<uint8_t> line(static_cast<size_t>((width * channels + 31) / 32 * 32 + 64));
                for (int p = 1; p <= f.pages; ++p) {
                    r.openPage.push_back(prn->OpenPage());
                    for (int y = 0; y < f.height; ++y) {
                        for (int x = 0; x < width; ++x)
                            for (int c = 0; c < channels; ++c)
                                line[static_cast<size_t>(x * channels + c)] = PixelOf(p, x, y, c, width);
                        prn->WriteLine(line.data());
                    }
                    const bool last = p == f.pages;
                    if (closes == Closes::kEvery || (closes == Closes::kAllButLast && !last) ||
                        (closes == Closes::kOnlyLast && last))
                        r.closePage.push_back(prn->ClosePage());
                }
                if (prn->halftone) r.halftoneMode = prn->halftone->halftoneMode;
            }
            r.closeJob = prn->CloseJob();
        }
        prn.reset();
    }
    t_log = nullptr;
    r.file = WithoutClock(std::move(r.file));
    for (const std::string& l : log) r.log += l + "\n";
    return r;
}

// The job ran cleanly with the family's routine and printed something.
inline void ExpectClean(const Family& f, const Result& r) {
    ASSERT_EQ(r.openJob, 0) << f.name << "\n" << r.log;
    EXPECT_EQ(r.halftoneMode, f.expectMode) << f.name;
    for (int v : r.openPage) EXPECT_EQ(v, 0) << f.name;
    for (int v : r.closePage) EXPECT_EQ(v, 0) << f.name;
    EXPECT_EQ(r.closeJob, 0) << f.name;
    EXPECT_FALSE(r.file.empty()) << f.name;
}

inline bool Logged(const Result& r, const std::string& text) {
    return r.log.find(text) != std::string::npos;
}

}  // namespace jobthreads
