// Helpers of the SureColor direct tests: hex views of command bytes, the job-driver settings the
// block tests start from, and the capture of the halftoner's planes in whole jobs.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/remote/remote_bytes.h"
#include "backend/surecolor/surecolor_s30600.h"
#include "job/vodra_prn.h"
#include "plugin/model_registry.h"

namespace scdirect {

inline std::string HexOf(const ByteString& b) {
    return legacytest::ToHex(std::vector<uint8_t>(b.begin(), b.end()));
}
inline std::string HexOf(const std::vector<uint8_t>& b) {
    return legacytest::ToHex(b);
}
inline ByteString Bytes(const std::string& text) {
    const std::vector<uint8_t> v = legacytest::Hex(text);
    return ByteString(v.begin(), v.end());
}

// The job-driver settings of a block test: the model at one printer resolution, the job's
// names, heaters (40 degrees, printer setting, 0 degrees), 2 minutes of dry time and
// bidirectional printing. No image: the planar halftoner refuses, so a job stops after its
// open-job block and tests drive the object themselves.
inline void SetUpDirectJob(CVodraPrn& prn, int modelID, int resX, int resY) {
    prn.modelID = modelID;
    prn.printerResX = resX;
    prn.printerResY = resY;
    prn.resolutionX = resX;
    prn.resolutionY = resY;
    prn.paperFeedAdjust = prn.paperFeedAdjustTicket = 1.0;
    prn.jobName = "job";
    prn.userName = "user";
    prn.heaterCelsius = {40.0, -1.0, 0.0};
    prn.dryTime = 2;
    prn.printDirection = 1;
    prn.imageWidth = 0;
}

// Mechanism settings of the ticket that kMechanismSettings shows, dot size 3 and a print area
// of 1000 x 500 dots.
inline void SetMechanismTicket(CVodraPrn& prn) {
    prn.dotSize = 3;
    prn.vacuumPower = 40;
    prn.mediaTopMargin = 7;
    prn.rollPaperTensionCheck = 1;
    prn.rollPaperTension = 20;
    prn.blower = 2;
    prn.carriageMovement = 1;
    prn.feedAfterPrint = 1;
    prn.paperFeedSpeed = 1;
    prn.printWidth = 1000;
    prn.printHeight = 500;
}

// The "SN" settings of SetMechanismTicket and SetUpDirectJob's heaters, platen gap to speed.
inline constexpr const char* kMechanismSettings =
    "\"SN\" 03 00 00 01 00 "  // platen gap
    "\"SN\" 03 00 00 08 07 "  // top margin
    "\"SN\" 03 00 00 04 00 "  // feed adjust
    "\"SN\" 03 00 00 82 47 "  // feed adjust offset
    "\"SN\" 03 00 00 05 28 "  // suction
    "\"SN\" 03 00 00 A3 01 "  // tension check
    "\"SN\" 03 00 00 89 14 "  // tension
    "\"SN\" 03 00 00 90 28 \"SN\" 03 00 00 91 00 \"SN\" 03 00 00 92 01 "
    "\"SN\" 03 00 00 9F 02 "   // dryer on
    "\"SN\" 03 00 00 A0 01 "   // carriage
    "\"SN\" 03 00 00 A1 01 "   // feed after print
    "\"SN\" 03 00 00 A2 01 ";  // speed

// ---- whole jobs ----

// The nine pairs of 360, 720 and 1440 dpi (geometry_job_test.cpp runs every pair the models open).
inline const std::vector<std::pair<int, int>>& AllResolutions() {
    static const std::vector<std::pair<int, int>> all = {{360, 360},  {360, 720},  {360, 1440},
                                                         {720, 360},  {720, 720},  {720, 1440},
                                                         {1440, 360}, {1440, 720}, {1440, 1440}};
    return all;
}

// The halftoner's planes of every line, page by page, taken just before the back-end sends them.
inline std::vector<prndecode::HalftoneDump>& Captured() {
    static std::vector<prndecode::HalftoneDump> pages;
    return pages;
}

// Where the job driver placed the image on the last page opened.
struct Placement {
    int left = 0, top = 0;
};
inline Placement& Placed() {
    static Placement placed;
    return placed;
}

inline int CapturingPrint(CVodraPrn* prn) {
    prndecode::HalftoneDump& page = Captured().back();
    page.planeBytes = prn->planeLineBytes;
    page.planes = prn->planeCount;
    page.bitsPerDot = 2;
    const size_t bytes = static_cast<size_t>(prn->planeLineBytes) * static_cast<size_t>(prn->planeCount);
    page.lines.emplace_back(prn->pPlanes, prn->pPlanes + bytes);
    return PrintSureColor(prn);
}

inline int CapturingOpenPage(CVodraPrn* prn) {
    Placed() = {prn->imageLeft, prn->imageTop};
    const int result = OpenPageSureColor(prn);
    Captured().emplace_back();
    prn->pfnPrint = &CapturingPrint;
    return result;
}

// What the host sets up before the job opens (its folders), or null.
using JobSetUp = void (*)(CVodraPrn* prn);
inline JobSetUp& BeforeOpenJob() {
    static JobSetUp setUp = nullptr;
    return setUp;
}

inline int CapturingOpenJob(CVodraPrn* prn) {
    if (BeforeOpenJob()) BeforeOpenJob()(prn);
    const int result = OpenJobSureColor(prn);
    if (result == 0) prn->pfnOpenPage = &CapturingOpenPage;
    return result;
}

// While it lives, jobs of the model run through the capturing hooks.
class CaptureJobs {
public:
    explicit CaptureJobs(int modelID, JobSetUp setUp = nullptr) : model_(modelID) {
        BeforeOpenJob() = setUp;
        SetModelOpenJob(model_, &CapturingOpenJob);
    }
    ~CaptureJobs() {
        SetModelOpenJob(model_, nullptr);
        BeforeOpenJob() = nullptr;
    }
    CaptureJobs(const CaptureJobs&) = delete;
    CaptureJobs& operator=(const CaptureJobs&) = delete;

private:
    int model_;
};

// A plug-in folder with placeholder print-mode resource blocks of the sizes the SC-S50600 reads,
// and a temporary folder for its layer files.
inline const std::string& S50600PluginFolder() {
    static legacytest::TempDir dir;
    static const std::string folder = [] {
        const std::string f = dir.path + "/PlugIns/";
        std::filesystem::create_directories(f + "SC_S50600");
        for (auto [name, bytes] : {std::pair{"SC50600_NormalPM", 11011}, std::pair{"SC50600_SurfacePM", 4971},
                                   std::pair{"SC50600_ReversePM", 4979}}) {
            std::string b(static_cast<size_t>(bytes), '\x5A');
            b.replace(0, 6, std::string("\x02\x00\x00\x00\x01\x00", 6));
            std::ofstream(f + "SC_S50600/" + name + ".bin", std::ios::binary) << b;
        }
        std::filesystem::create_directories(f + "Temp");
        return f;
    }();
    return folder;
}

// The host's folders of an SC-S50600 job: the plug-in folder and the temporary folder.
inline void S50600HostFolders(CVodraPrn* prn) {
    prn->pluginFolder = S50600PluginFolder();
    prn->tempFolder = S50600PluginFolder() + "Temp";
    std::filesystem::create_directories(prn->tempFolder);
}

// ---- where the pages lie ----

// The page set-up a raster block prints under, in 1/prndecode::kUnitsPerInch inch: the page
// unit of ESC ( U, the page width and length of ESC ( S, the top and bottom margins of ESC ( c.
struct PageSetUp {
    long long unit = 0, width = 0, length = 0, top = 0, bottom = 0;
    bool sized = false, formatted = false;
};

inline long long Le32Of(const std::vector<uint8_t>& p, size_t at) {
    return static_cast<int32_t>(p[at] | (static_cast<uint32_t>(p[at + 1]) << 8) |
                                (static_cast<uint32_t>(p[at + 2]) << 16) | (static_cast<uint32_t>(p[at + 3]) << 24));
}

// Every inked dot of every raster block of `page` lies inside the page declared for it: right of
// the origin and left of the page width, below the top margin and above the bottom margin and
// the page length; no raster row, blank padding included, runs past the page width; every unit
// and pitch states the job's resolution exactly. "" or the first problem.
inline std::string CheckInkInsideThePage(const prndecode::Result& result, int page, int resX, int resY) {
    constexpr long long kFine = prndecode::kUnitsPerInch;
    PageSetUp in;
    std::vector<PageSetUp> atCommand(result.commands.size());
    for (size_t i = 0; i < result.commands.size(); ++i) {
        const prndecode::Command& c = result.commands[i];
        const std::vector<uint8_t>& p = c.params;
        if (c.name == "ESC @") {
            in = PageSetUp{};
        } else if (c.name == "ESC ( U" && p.size() == 5) {
            const long long base = p[3] | (p[4] << 8);
            if (base != 2880 || 2880 % p[1] != 0 || 2880 / p[1] != resY || 2880 / p[2] != resX ||
                2880 % p[2] != 0)
                return "ESC ( U does not state " + std::to_string(resX) + " x " + std::to_string(resY) + " dpi";
            in.unit = p[0] * kFine / base;
        } else if (c.name == "ESC ( D" && p.size() == 4) {
            const long long base = p[0] | (p[1] << 8);
            if (base % p[2] != 0 || base / p[2] != resY || base % p[3] != 0 || base / p[3] != resX)
                return "ESC ( D does not state " + std::to_string(resX) + " x " + std::to_string(resY) + " dpi";
        } else if (c.name == "ESC ( S" && p.size() == 8) {
            if (in.unit == 0) return "ESC ( S before ESC ( U";
            in.width = Le32Of(p, 0) * in.unit;
            in.length = Le32Of(p, 4) * in.unit;
            in.sized = true;
        } else if (c.name == "ESC ( c" && p.size() == 8) {
            if (in.unit == 0) return "ESC ( c before ESC ( U";
            in.top = Le32Of(p, 0) * in.unit;
            in.bottom = Le32Of(p, 4) * in.unit;
            in.formatted = true;
        }
        atCommand[i] = in;
    }
    for (const prndecode::RasterBlock& rb : result.rasters) {
        if (rb.page != page) continue;
        const PageSetUp& s = atCommand[rb.command];
        if (!s.sized || !s.formatted) return "a raster block without page size or page format";
        const int perByte = 8 / rb.bitsPerDot;
        // The rows' whole bytes, the blank padding of the last one included, reach the printer.
        if (rb.xFine + static_cast<long long>(rb.bytesPerRow) * perByte * rb.dotPitchFine > s.width)
            return "raster data right of the page width (line " + std::to_string(rb.yFine / rb.rowPitchFine) + ")";
        for (int r = 0; r < rb.rows; ++r)
            for (int b = 0; b < rb.bytesPerRow; ++b) {
                const uint8_t byte = rb.data[static_cast<size_t>(r) * rb.bytesPerRow + b];
                for (int k = 0; k < perByte; ++k) {
                    if (((byte >> (8 - rb.bitsPerDot * (k + 1))) & ((1 << rb.bitsPerDot) - 1)) == 0) continue;
                    const long long x = rb.xFine + (static_cast<long long>(b) * perByte + k) * rb.dotPitchFine;
                    const long long y = s.top + rb.yFine + r * rb.rowPitchFine;
                    const std::string at = " (dot " + std::to_string(x / rb.dotPitchFine) + ", line " +
                                           std::to_string((y - s.top) / rb.rowPitchFine) + ")";
                    if (x < 0 || x + rb.dotPitchFine > s.width) return "ink right of the page width" + at;
                    if (rb.yFine < 0) return "ink above the top margin" + at;
                    if (y + rb.rowPitchFine > s.bottom) return "ink below the bottom margin" + at;
                    if (y + rb.rowPitchFine > s.length) return "ink below the page length" + at;
                }
            }
    }
    return "";
}

// The page set-up in force at the first raster block of `page`.
inline PageSetUp SetUpOfPage(const prndecode::Result& result, int page) {
    PageSetUp in;
    size_t first = result.commands.size();
    for (const prndecode::RasterBlock& rb : result.rasters)
        if (rb.page == page) first = std::min(first, rb.command);
    for (size_t i = 0; i < first && i < result.commands.size(); ++i) {
        const prndecode::Command& c = result.commands[i];
        const std::vector<uint8_t>& p = c.params;
        if (c.name == "ESC @") in = PageSetUp{};
        if (c.name == "ESC ( U" && p.size() == 5) in.unit = p[0] * prndecode::kUnitsPerInch / (p[3] | (p[4] << 8));
        if (c.name == "ESC ( S" && p.size() == 8) {
            in.width = Le32Of(p, 0) * in.unit;
            in.length = Le32Of(p, 4) * in.unit;
            in.sized = true;
        }
        if (c.name == "ESC ( c" && p.size() == 8) {
            in.top = Le32Of(p, 0) * in.unit;
            in.bottom = Le32Of(p, 4) * in.unit;
            in.formatted = true;
        }
    }
    return in;
}

// The block tags of a whole job: open job, the close-job and cancel blocks made at job open; per
// page the driver's link, the page set-up, its data blocks and the page end; the end of file.
inline std::vector<uint32_t> JobTags(int pages, size_t dataBlocksPerPage) {
    std::vector<uint32_t> tags = {SPLTAG_OPEN_JOB, SPLTAG_CLOSE_JOB, SPLTAG_CANCEL};
    for (int p = 0; p < pages; ++p) {
        tags.push_back(SPLTAG_PAGE_LINK);
        tags.push_back(SPLTAG_OPEN_PAGE);
        tags.insert(tags.end(), dataBlocksPerPage, SPLTAG_DATA);
        tags.push_back(SPLTAG_CLOSE_PAGE);
    }
    tags.push_back(SPLTAG_EOF);
    return tags;
}

}  // namespace scdirect
