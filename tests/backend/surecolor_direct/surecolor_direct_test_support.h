// Helpers of the SureColor direct tests: hex views of command bytes, the job-driver settings the
// block tests start from, and the capture of the halftoner's planes in whole jobs.
#pragma once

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

// Every resolution pair the planar halftoner takes.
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
