// Shared pieces of the legacy family tests: a logger that keeps every message, a host write
// callback that records (tag, bytes), a scratch folder, ticket fixtures, and a whole job run
// through the job driver with the halftoner's planes dumped by the debug-output stand-in.
#pragma once

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/block_recorder.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"
#include "prndecode/prndecode.h"
#include "support/fake_ticket_host.h"
#include "support/ticket_fixture.h"

namespace legacytest {

// A resolution refusal's level-0 line and ticket message: the family's own text, then the
// ticket's keys with the job's values.
inline std::string ResolutionRefusal(const std::string& text, int resX, int resY, int model) {
    return text + ": Output/Prn/Printer/ResolutionX " + std::to_string(resX) +
           " dpi by Output/Prn/Printer/ResolutionY " + std::to_string(resY) +
           " dpi cannot be printed on printer model " + std::to_string(model);
}

inline constexpr int kJob = 7;

// ---- log ----

inline std::vector<std::pair<unsigned, std::string>>& Lines() {
    static std::vector<std::pair<unsigned, std::string>> lines;
    return lines;
}

inline void HostLog(unsigned code, const char* format, va_list args) {
    char buffer[8192];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string text(buffer);
    const size_t e = text.find(" E:");
    if (e != std::string::npos) {
        const size_t space = text.find(' ', e + 3);
        if (space != std::string::npos) text.erase(0, space + 1);
    }
    Lines().emplace_back(code - 1, text);  // the host receives code + 1
}

class Log {
public:
    Log() : logger(&HostLog) {
        Lines().clear();
        logger.Initialise(4, "LegacyTest", "LegacyTest", ".");
    }
    ~Log() { Lines().clear(); }
    bool Has(unsigned code, const std::string& text) const {
        for (const auto& [c, t] : Lines())
            if (c == code && t == text) return true;
        return false;
    }
    bool HasText(const std::string& text) const {
        for (const auto& line : Lines())
            if (line.second == text) return true;
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& line : Lines()) n += line.second == text;
        return n;
    }
    std::string Dump() const {
        std::string all;
        for (const auto& [c, t] : Lines()) all += std::to_string(c) + " " + t + "\n";
        return all;
    }
    void Clear() { Lines().clear(); }
    CLogger logger;
};

// ---- host write callback ----

// Recorder: backend/escp2_legacy/block_recorder.h.

// The hook call just made sent exactly one block, SPLTAG_CLOSE_PAGE with `pageEnd` (fatal when
// another number of blocks was sent: wrap the call in ASSERT_NO_FATAL_FAILURE).
inline void ExpectOnlyPageEnd(const Recorder& rec, const std::vector<uint8_t>& pageEnd);

// ---- a driver with a legacy block ----

// A job driver without ticket, with an allocated legacy block and the recording host callback;
// the block is released with the driver.
struct BlockDriver {
    Log log;
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
    Recorder rec;

    BlockDriver() {
        rec.Attach(*prn);
        LegacyAllocIntern(prn.get());
    }
    ~BlockDriver() { LegacyReleaseIntern(prn.get()); }
    BlockDriver(const BlockDriver&) = delete;
    BlockDriver& operator=(const BlockDriver&) = delete;

    LEGACY_INTERN& Block() { return *LegacyIntern(prn.get()); }
};

// ---- folders ----

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/legacy_family_XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made ? made : "/tmp";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name, const std::string& content) const {
        const std::string full = path + "/" + name;
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }
    std::string path;
};

inline std::string StubFolder() {
    return PRN_STUB_DIR;
}
inline bool StubsBuilt() {
    return std::filesystem::exists(StubFolder() + "/kln.dll") &&
           std::filesystem::exists(StubFolder() + "/DbgOut.dll");
}
inline std::string TestLibFolder(const std::string& variant) {
    return std::string(PRN_TEST_LIB_DIR) + "/kln_" + variant;
}
inline std::string FixturePath(const std::string& name) {
    return std::string(PRN_TEST_DATA_DIR) + "/legacy/" + name;
}
inline std::string KlnFixtureFolder() {
    return std::string(PRN_SOURCE_DIR) + "/tools/kln_stub/fixtures";
}
// A linearization fixture of the stand-in library ("layout-6.kln").
inline std::string KlnFixture(const std::string& name) {
    return KlnFixtureFolder() + "/" + name;
}

// ---- hex ----

// The first inked dot and line of plane 0 in a halftoner's dump, and of an ink plane as the
// decoder rebuilt it: where the image begins on the page.
inline bool FirstInk(const prndecode::HalftoneDump& dump, long& dot, long& line) {
    dot = line = -1;
    const int bpd = dump.bitsPerDot;
    const int perByte = 8 / bpd;
    for (size_t y = 0; y < dump.lines.size(); ++y) {
        const uint8_t* row = dump.PlaneLine(y, 0);
        for (long k = 0; k < static_cast<long>(dump.planeBytes) * perByte; ++k) {
            if ((row[k / perByte] >> (8 - bpd * (k % perByte + 1))) & ((1 << bpd) - 1)) {
                if (line < 0) line = static_cast<long>(y);
                if (dot < 0 || k < dot) dot = k;
                break;
            }
        }
    }
    return line >= 0;
}
inline bool FirstInk(const prndecode::Plane& plane, long& dot, long& line) {
    dot = line = -1;
    for (long y = 0; y < plane.height; ++y)
        for (long x = 0; x < plane.width; ++x)
            if (plane.At(x, y)) {
                if (line < 0) line = y;
                if (dot < 0 || x < dot) dot = x;
                break;
            }
    return line >= 0;
}

// Where a page's image starts against the halftoner's planes: the offset, in dots and lines, of
// the first cyan the decoder placed from the first cyan the halftoner wrote. False when either
// has none.
inline bool ImageShift(const prndecode::HalftoneDump& dump, const prndecode::Page& page, long& dx, long& dy) {
    long dumpDot = 0, dumpLine = 0, pageDot = 0, pageLine = 0;
    const auto cyan = page.planes.find(prndecode::kPlaneColour[0]);
    if (!FirstInk(dump, dumpDot, dumpLine) || cyan == page.planes.end() ||
        !FirstInk(cyan->second, pageDot, pageLine))
        return false;
    dx = pageDot - dumpDot;
    dy = pageLine - dumpLine;
    return true;
}

// One model of every legacy family, with its fixture ticket.
struct LegacyFamily {
    const char* name;
    const char* ticket;
    int model;
};
inline constexpr LegacyFamily kLegacyFamilies[] = {
    {"Color3000", "c3000.ticket", 104}, {"Photo2100", "photo2100.ticket", 129},
    {"R2400", "r2400.ticket", 134},     {"Pro4000", "pro4000.ticket", 131},
    {"Pro4800", "pro4000.ticket", 160}, {"Pro5000", "pro5000.ticket", 106},
    {"Pro5500", "pro5500.ticket", 107}, {"Pro7600", "pro7600.ticket", 157},
    {"Pro9000", "pro9000.ticket", 153}, {"Pro10000", "pro10000.ticket", 155},
};

inline std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        if (word.size() > 2 && word.front() == '"' && word.back() == '"') {
            for (size_t i = 1; i + 1 < word.size(); ++i) out.push_back(static_cast<uint8_t>(word[i]));
            continue;
        }
        out.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    }
    return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
    std::string out;
    char cell[4];
    for (uint8_t b : bytes) {
        std::snprintf(cell, sizeof cell, "%02X ", b);
        out += cell;
    }
    return out;
}

inline void ExpectOnlyPageEnd(const Recorder& rec, const std::vector<uint8_t>& pageEnd) {
    ASSERT_EQ(rec.blocks.size(), 1u);
    EXPECT_EQ(rec.blocks[0].tag, SPLTAG_CLOSE_PAGE);
    EXPECT_EQ(ToHex(rec.blocks[0].bytes), ToHex(pageEnd));
}

// ---- ticket fixtures ----
//
// Files of tests/data/legacy in the stand-in host's ticket format, read by its parser:
// "${DIR}" is the job's folder, "${STUBS}" the stand-in folder, "${KLN}" the stand-in
// linearization fixtures.
inline void LoadTicket(prntest::FakeTicketHost& host, const std::string& file, const std::string& dir) {
    const std::string error = prntest::LoadTicketFixture(
        host, file, kJob, {{"DIR", dir}, {"STUBS", StubFolder()}, {"KLN", KlnFixtureFolder()}});
    ASSERT_EQ(error, "") << file;
}

// ---- a whole job ----

struct JobSpec {
    std::string ticket;                             // fixture file under tests/data/legacy
    std::vector<std::pair<std::string, int>> ints;  // job keys set after the fixture
    std::vector<std::pair<std::string, double>> doubles;
    std::vector<std::pair<std::string, std::string>> strings;
    int width = 0, height = 0, channels = 4;  // the raster sent
    int pages = 2;
    bool keepLog = false;  // JobRun::log gets every log line
    // Files written into the host's screening folder (<install>/Profiles/Screening): name, bytes.
    std::vector<std::pair<std::string, std::string>> screeningFiles;
};

// The job keys of a printer and RIP resolution of resX x resY dpi.
inline std::vector<std::pair<std::string, double>> ResolutionKeys(int resX, int resY) {
    return {{"Output/Prn/Printer/ResolutionX", resX},
            {"Output/Prn/Printer/ResolutionY", resY},
            {"Output/Input/RipResolutionX", resX},
            {"Output/Input/RipResolutionY", resY}};
}

struct JobRun {
    int openJob = -99;
    std::vector<int> openPage, closePage;
    int closeJob = -99;
    Recorder recorder;
    std::vector<prndecode::HalftoneDump> dumps;  // per page
    int printerResX = 0, printerResY = 0, printWidth = 0, printHeight = 0, planeLineBytes = 0;
    int bitsPerDot = 0, halftoneMode = -1;
    std::string error;
    std::string log;                // every log line ("<level> <text>") when JobSpec::keepLog is set
    std::string refusalLog;         // every log line ("<level> <text>") when the job or a page did not open
    std::vector<int> openPageHook;  // what the back-end's open-page hook returned (the driver maps
                                    // every failure to -2)
    std::vector<std::string> infoMessages;   // the job's Process/InfoMessage after the job
    std::vector<std::string> errorMessages;  // and its Process/ErrorMessage
};

// The back-end's open-page hook, wrapped to keep its result.
inline PrnHook& WrappedOpenPage() {
    static PrnHook hook = nullptr;
    return hook;
}
inline std::vector<int>*& HookResults() {
    static std::vector<int>* results = nullptr;
    return results;
}
inline int RecordingOpenPage(CVodraPrn* prn) {
    const int result = WrappedOpenPage()(prn);
    if (HookResults()) HookResults()->push_back(result);
    return result;
}

// The start of a whole-job check: the job opened with the expected halftone mode and bits per
// dot, every page open and close and the job close returned 0, the blocks came in a valid tag
// order and exactly one cancel block, `cancel`, was handed over. Fatal when the job did not
// open or the cancel block is missing: wrap the call in ASSERT_NO_FATAL_FAILURE.
inline void ExpectCleanJob(const JobRun& run, int halftoneMode, int bitsPerDot,
                           const std::vector<uint8_t>& cancel) {
    ASSERT_EQ(run.openJob, 0) << run.error;
    EXPECT_EQ(run.halftoneMode, halftoneMode);
    EXPECT_EQ(run.bitsPerDot, bitsPerDot);
    for (int r : run.openPage) EXPECT_EQ(r, 0);
    for (int r : run.closePage) EXPECT_EQ(r, 0);
    EXPECT_EQ(run.closeJob, 0);

    EXPECT_EQ(prndecode::CheckTagOrder(run.recorder.Tags()), "");
    ASSERT_EQ(run.recorder.OfTag(SPLTAG_CANCEL).size(), 1u);
    EXPECT_EQ(ToHex(run.recorder.OfTag(SPLTAG_CANCEL)[0]->bytes), ToHex(cancel));
}

// Pixel value of channel c at (x, y) of page p: ramps and patches that differ per page.
inline uint8_t PixelOf(int p, int x, int y, int c, int width) {
    const int band = (y / 3 + c) % 4;
    if (band == 0) return static_cast<uint8_t>((x * 255) / (width > 1 ? width - 1 : 1));
    if (band == 1) return static_cast<uint8_t>(((x / 5 + y / 2 + p) % 3) * 110);
    if (band == 2) return static_cast<uint8_t>((x * 37 + y * 11 + p * 53 + c * 19) & 0xFF);
    return 0;
}

inline void RunJob(const JobSpec& jobSpec, JobRun& run) {
    TempDir dir;
    Log log;
    prntest::FakeTicketHost host;
    LoadTicket(host, FixturePath(jobSpec.ticket), dir.path);
    host.SetString(0, 0, "System/InstallFolder", dir.path);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", StubFolder());
    host.SetString(3, kJob, "Process/OutputFilePath", dir.path + "/job.prn");
    host.SetInt(3, kJob, "Process/OutWidthPixel", jobSpec.width);
    host.SetInt(3, kJob, "Process/OutHeightPixel", jobSpec.height);
    for (const auto& [k, v] : jobSpec.ints) host.SetInt(3, kJob, k, v);
    for (const auto& [k, v] : jobSpec.doubles) host.SetDouble(3, kJob, k, v);
    for (const auto& [k, v] : jobSpec.strings) host.SetString(3, kJob, k, v);
    dir.File("ZKPrn.ini", "[DebugTif]\nWriteOutputTiff=1\n");
    if (!jobSpec.screeningFiles.empty())
        std::filesystem::create_directories(dir.path + "/Profiles/Screening");
    for (const auto& [name, bytes] : jobSpec.screeningFiles) dir.File("Profiles/Screening/" + name, bytes);

    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), kJob, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead);
    run.openJob = prn->OpenJob(&Recorder::Write, &run.recorder);
    if (run.openJob == 0 && prn->pfnOpenPage) {
        WrappedOpenPage() = prn->pfnOpenPage;
        HookResults() = &run.openPageHook;
        prn->pfnOpenPage = &RecordingOpenPage;
    }
    if (run.openJob == 0) {
        const int rowBytes = jobSpec.width * jobSpec.channels;
        std::vector<uint8_t> line(static_cast<size_t>((rowBytes + 31) / 32 * 32 + 64));
        for (int p = 1; p <= jobSpec.pages; ++p) {
            run.openPage.push_back(prn->OpenPage());
            for (int y = 0; y < jobSpec.height; ++y) {
                for (int x = 0; x < jobSpec.width; ++x)
                    for (int c = 0; c < jobSpec.channels; ++c)
                        line[static_cast<size_t>(x * jobSpec.channels + c)] =
                            PixelOf(p, x, y, c, jobSpec.width);
                prn->WriteLine(line.data());
            }
            run.closePage.push_back(prn->ClosePage());
        }
        run.printerResX = prn->printerResX;
        run.printerResY = prn->printerResY;
        run.printWidth = prn->printWidth;
        run.printHeight = prn->printHeight;
        run.planeLineBytes = prn->planeLineBytes;
        if (prn->halftone) {
            run.bitsPerDot = prn->halftone->bitsPerDot;
            run.halftoneMode = prn->halftone->halftoneMode;
        }
    }
    HookResults() = nullptr;
    run.closeJob = prn->CloseJob();
    run.infoMessages = host.GetStringVector(3, kJob, "Process/InfoMessage");
    run.errorMessages = host.GetStringVector(3, kJob, "Process/ErrorMessage");
    EXPECT_EQ(prn->pIntern, nullptr) << "the job's state outlived the job";
    prn.reset();
    for (int p = 1; p <= jobSpec.pages && run.openJob == 0; ++p) {
        prndecode::HalftoneDump dump;
        std::string error;
        const std::string path = dir.path + "/job-p" + std::to_string(p) + "-out.dbgraw";
        if (!prndecode::ReadHalftoneDump(path, dump, &error)) {
            run.error += "page " + std::to_string(p) + ": " + error + "\n";
            continue;
        }
        run.dumps.push_back(std::move(dump));
    }
    if (run.openJob != 0) run.error += log.Dump();
    bool pageRefused = false;
    for (int r : run.openPage) pageRefused = pageRefused || r != 0;
    if (run.openJob != 0 || pageRefused) run.refusalLog = log.Dump();
    if (jobSpec.keepLog) run.log = log.Dump();
}

// Decodes a whole job's blocks at resX x resY dpi into *result; fails (fatally: wrap the call in
// ASSERT_NO_FATAL_FAILURE) unless the decode succeeds with `pages` pages and the halftoner dumped
// each of them.
inline void DecodeJob(const JobRun& run, int pages, int resX, int resY, prndecode::Result* result) {
    prndecode::Options options;
    options.resX = resX;
    options.resY = resY;
    *result = prndecode::DecodeBlocks(run.recorder.blocks, options);
    ASSERT_TRUE(result->ok) << (result->errors.empty() ? "" : result->errors[0]);
    ASSERT_EQ(result->pages.size(), static_cast<size_t>(pages));
    ASSERT_EQ(run.dumps.size(), static_cast<size_t>(pages)) << run.error;
}

}  // namespace legacytest

#define SKIP_WITHOUT_STUBS()                                                           \
    do {                                                                               \
        if (!legacytest::StubsBuilt()) GTEST_SKIP() << "stand-in libraries not built"; \
    } while (0)
