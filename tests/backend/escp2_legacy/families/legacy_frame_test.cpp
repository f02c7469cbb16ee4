// The frame of the legacy families: job open and close, the host blocks, margins, cutting
// commands and the linearization library's light-ink query.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/pro4000.h"
#include "backend/escp2_legacy/pro5500.h"
#include "halftone/core/halftone.h"
#include "legacy_test_support.h"
#include "support/fifo_trap.h"
#include "support/terminal_trap.h"

namespace {

using legacytest::Hex;
using legacytest::Log;
using legacytest::Recorder;
using legacytest::ToHex;

// The driver logs through the logger inside log, so log must outlive it; the tests declare it
// first. Without four channels LegacyOpenJob answers -3 before the set-up runs.
std::unique_ptr<CVodraPrn> MakeDriver(Log& log) {
    auto prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
    prn->channelsPerPixel = 4;  // the CMYK raster a ticket gives
    return prn;
}

// ---- job open and close ----

int g_setupCalls = 0;
// The table is given plain functions, which can't capture anything, so the fake's result and call
// count live in globals. They keep their values from test to test; each test sets what it relies
// on.
int g_setupResult = 0;
int FakeSetup(CVodraPrn* prn) {
    ++g_setupCalls;
    // The set-up sees its block.
    EXPECT_NE(LegacyIntern(prn), nullptr);
    return g_setupResult;
}
int HookA(CVodraPrn*) {
    return 0;
}
int HookB(CVodraPrn*) {
    return 0;
}
int HookC(CVodraPrn*) {
    return 0;
}
int HookD(CVodraPrn*) {
    return 0;
}

// With no message format, the set-up codes -1 and -3 both become -2. With one, the code is put
// into the message, logged at level 0 and returned unchanged.
TEST(LegacyOpenJob, FailedSetUpFreesTheBlockAndSendsNoCancelBlock) {
    struct Case {
        const char* format;
        int setupResult;
        int expected;
        const char* message;
    } cases[] = {
        {nullptr, -1, -2, nullptr},
        {nullptr, -3, -2, nullptr},
        {"OpenJobPro4000: InitHalftonePro4000 returns error code %d!", -3, -3,
         "OpenJobPro4000: InitHalftonePro4000 returns error code -3!"},
        {"OpenJobPro7696::InitHalftonePro7696 returns error code %d!", -1, -1,
         "OpenJobPro7696::InitHalftonePro7696 returns error code -1!"},
    };
    for (const Case& c : cases) {
        Log log;
        auto prn = MakeDriver(log);
        Recorder rec;
        rec.Attach(*prn);
        g_setupResult = c.setupResult;
        // After the set-up and its message format come the open-page, print, close-page and
        // close-job hooks, then the builder of the cancel bytes.
        const LegacyFamily family = {"OpenJobTest", false,  &FakeSetup,          c.format, &HookA, &HookB,
                                     &HookC,        &HookD, &ESCP2_RemoteEnd4000};
        EXPECT_EQ(LegacyOpenJob(prn.get(), family), c.expected);
        EXPECT_EQ(prn->pIntern, nullptr) << "the block is left behind";
        EXPECT_TRUE(rec.blocks.empty()) << "a failed open handed out a cancel block";
        EXPECT_EQ(prn->pfnOpenPage, nullptr);
        EXPECT_EQ(prn->pfnCloseJob, nullptr);
        if (c.message) {
            EXPECT_TRUE(log.Has(0, c.message)) << log.Dump();
        }
        EXPECT_TRUE(log.Has(3000, "OpenJobTest..."));
        EXPECT_FALSE(log.HasText("OpenJobTest: success"));
    }
}

// The refused pairs have a channel count other than 4, or a component count above 0 that is
// smaller than the channels, as in {4, 2}. The answer -3 comes before the set-up, with no block
// left and nothing sent.
TEST(LegacyOpenJob, ARasterThatIsNotCmykOrThinnerThanItsPixelsIsRefusedBeforeAnything) {
    struct Case {
        int channels, components;
    };
    for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{4, 2}, Case{6, 6}, Case{7, 0}, Case{0, 4}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.components) +
                     " components");
        Log log;
        auto prn = MakeDriver(log);
        prn->channelsPerPixel = c.channels;
        prn->outputComponents = c.components;
        prn->colorMode = 6;
        Recorder rec;
        rec.Attach(*prn);
        g_setupCalls = 0;
        g_setupResult = 0;
        const LegacyFamily family = {"OpenJobTest", false,  &FakeSetup,          nullptr, &HookA, &HookB,
                                     &HookC,        &HookD, &ESCP2_RemoteEnd4000};
        EXPECT_EQ(LegacyOpenJob(prn.get(), family), -3);
        EXPECT_EQ(g_setupCalls, 0);
        EXPECT_EQ(prn->pIntern, nullptr);
        EXPECT_TRUE(rec.blocks.empty());
        // With a component count of 0 the message falls back to the channel count: {7, 0} reads 7
        // channels (7 components a pixel).
        const int hostChannels = c.components > 0 ? c.components : c.channels;
        EXPECT_TRUE(log.Has(0, "OpenJobTest: a raster of " + std::to_string(c.channels) + " channels (" +
                                   std::to_string(hostChannels) +
                                   " components a pixel) cannot be printed in color mode 6, which takes 4 "
                                   "channels"))
            << log.Dump();
    }
}

TEST(LegacyOpenJob, SuccessInstallsTheHooksOfTheTableAndHandsOutTheCancelBlock) {
    Log log;
    auto prn = MakeDriver(log);
    Recorder rec;
    rec.Attach(*prn);
    g_setupResult = 0;
    g_setupCalls = 0;
    // The null print and close-page entries are allowed and arrive in the driver as null.
    const LegacyFamily family = {
        "OpenJobTest", false, &FakeSetup, nullptr, &HookA, nullptr, nullptr, &HookD, &ESCP2_RemoteEndPro5500};
    ASSERT_EQ(LegacyOpenJob(prn.get(), family), 0);
    EXPECT_EQ(g_setupCalls, 1);
    ASSERT_NE(prn->pIntern, nullptr);
    EXPECT_EQ(prn->pfnOpenPage, &HookA);
    EXPECT_EQ(prn->pfnPrint, nullptr);
    EXPECT_EQ(prn->pfnClosePage, nullptr);
    EXPECT_EQ(prn->pfnCloseJob, &HookD);
    ASSERT_EQ(rec.blocks.size(), 1u);
    EXPECT_EQ(rec.blocks[0].tag, SPLTAG_CANCEL);
    EXPECT_EQ(ToHex(rec.blocks[0].bytes),
              ToHex(Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00")));
    EXPECT_TRUE(log.Has(3000, "WritePrnData::SPLTAG_CANCEL"));
    EXPECT_TRUE(log.Has(2000, "OpenJobTest: success"));

    // A page that never closed leaves its buffers in the block: the job close frees them.
    LEGACY_INTERN* block = LegacyIntern(prn.get());
    ASSERT_TRUE(LegacyAllocPageBuffer(&block->pCommandBuffer, 100));
    ASSERT_TRUE(LegacyAllocPageBuffer(&block->pRleBuffer, 100));
    // Drops the cancel block, so the count below covers the close alone. Once LegacyCloseJob
    // returns, block points to freed memory and must not be used.
    rec.blocks.clear();
    EXPECT_EQ(LegacyCloseJob(prn.get(), "CloseJobTest"), 0);
    EXPECT_EQ(prn->pIntern, nullptr);
    ASSERT_EQ(rec.blocks.size(), 1u);
    EXPECT_EQ(rec.blocks[0].tag, SPLTAG_CLOSE_JOB);
    EXPECT_TRUE(rec.blocks[0].bytes.empty());
    EXPECT_TRUE(log.Has(3000, "WritePrnData::SPLTAG_CLOSE_JOB"));
    EXPECT_TRUE(log.Has(2000, "CloseJobTest: success"));
}

// Here the block survives the failure, unlike after a failed set-up, because the hooks are in
// place before the cancel block is sent. A caller that gets this error still has to close the job.
TEST(LegacyOpenJob, RefusedCancelBlockFailsTheOpen) {
    Log log;
    auto prn = MakeDriver(log);
    Recorder rec;
    rec.refuseTag = SPLTAG_CANCEL;
    rec.Attach(*prn);
    g_setupResult = 0;
    const LegacyFamily family = {"OpenJobTest", false,  &FakeSetup,          nullptr, &HookA, nullptr,
                                 nullptr,       &HookD, &ESCP2_RemoteEnd4000};
    EXPECT_LT(LegacyOpenJob(prn.get(), family), 0);
    // The close-job hook is installed: the job's close frees the block.
    EXPECT_EQ(prn->pfnCloseJob, &HookD);
    // HookD frees nothing, so the test releases the block itself.
    LegacyReleaseIntern(prn.get());
}

TEST(LegacyOpenJob, NullDriver) {
    const LegacyFamily family = {"OpenJobTest", false,   &FakeSetup,          nullptr, nullptr, nullptr,
                                 nullptr,       nullptr, &ESCP2_RemoteEnd4000};
    EXPECT_EQ(LegacyOpenJob(nullptr, family), -1);
    EXPECT_EQ(OpenJobPro4000(nullptr), -1);
    EXPECT_EQ(OpenJobPro5500(nullptr), -1);
}

TEST(LegacyJob, AFailedHalftonerOpenLeavesNoStateAndNoCancelBlock) {
    SKIP_WITHOUT_STUBS();
    // The 4000/4800 family logs the set-up's code and returns it; the 5500 answers -2.
    struct Case {
        const char* ticket;
        int expected;
        const char* log;  // null: no message of its own
    } cases[] = {
        {"pro4000.ticket", -1, "OpenJobPro4000: InitHalftonePro4000 returns error code -1!"},
        {"pro5500.ticket", -2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticket);
        legacytest::JobSpec jobSpec;
        jobSpec.ticket = c.ticket;
        jobSpec.width = 9;
        jobSpec.height = 3;
        jobSpec.pages = 1;
        // A linearization path that does not exist makes the halftoner's open fail, which is the
        // set-up failure wanted here.
        jobSpec.strings = {{"Output/Prn/Linearization/ZRUPath", "/nonexistent/none.kln"}};
        legacytest::JobRun run;
        legacytest::RunJob(jobSpec, run);  // also closes the job and checks that no block is left
        EXPECT_EQ(run.openJob, c.expected);
        EXPECT_TRUE(run.recorder.OfTag(SPLTAG_CANCEL).empty());
        EXPECT_TRUE(run.recorder.OfTag(SPLTAG_DATA).empty());
        // The job driver still frames the job for the host.
        EXPECT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_JOB).size(), 1u);
        if (c.log) {
            // The added line break lets the pattern match on the first line too, so the entry is
            // compared from its level 0 to its end and not just as part of a longer line.
            EXPECT_NE(("\n" + run.error).find(std::string("\n0 ") + c.log + "\n"), std::string::npos)
                << run.error;
        }
    }
}

// ---- AdjustMargins ----

TEST(AdjustMargins, PositionModeZeroOnlyClearsTheMargins) {
    Log log;
    auto prn = MakeDriver(log);
    LEGACY_INTERN* block = LegacyAllocIntern(prn.get());
    ASSERT_NE(block, nullptr);
    // Both start non-zero to show that mode 0 discards the requested margins. The missing log line
    // further down shows that the hardware margins are not reported in this mode.
    block->leftMarginDots = 500;
    block->topMarginLines = 600;
    prn->imagePosMode = 0;
    prn->printerResX = prn->printerResY = 720;
    prn->printWidth = 1000;
    AdjustMargins(prn.get());
    EXPECT_EQ(block->leftMarginDots, 0);
    EXPECT_EQ(block->topMarginLines, 0);
    EXPECT_EQ(prn->printWidth, 1000);
    EXPECT_FALSE(log.HasText("AdjustMargins: Hardware Margins (pixel)"));
    LegacyReleaseIntern(prn.get());
    EXPECT_EQ(prn->pIntern, nullptr);
}

// Hardware margins are 3 mm left, right and top and 14 mm at the bottom: 720 * 30 / 254 = 85, 720
// * 140 / 254 = 397, and 1440 dpi across gives 170. The net margin is added to the print size: a
// left request of 300 gives 300 / 2 - 85 = 65 and the width 1000 + 65 = 1065. The top is compared
// with the bottom margin first: 600 / 2 = 300 is under 397 and gives 0, although 300 - 85 is
// positive, while 1000 / 2 = 500 gives 415.
TEST(AdjustMargins, HardwareMarginsAndNetMargins) {
    struct Case {
        // left and top are the request that AdjustMargins reads from the block; netLeft and netTop
        // are what it writes back to the same fields, so a second call would take its own result
        // for a request.
        int posMode, resX, resY, mediaWidth, printWidth, printHeight, left, top;
        int hwLeft, hwTop, hwBottom;
        int netLeft, netTop, newWidth, newHeight;
    } cases[] = {
        // 720 dpi: 85 / 85 / 85 / 397; no requested margins.
        {2, 720, 720, 2100, 1000, 500, 0, 0, 85, 85, 397, 0, 0, 1000, 500},
        // 1440 x 720.
        {1, 1440, 720, 2100, 1000, 500, 0, 0, 170, 85, 397, 0, 0, 1000, 500},
        // Mode 1: media 2100/254*720 = 5953 (rounded) minus (1000 + 7 + 85) & ~7 = 1088 -> 4865.
        {1, 720, 720, 2100, 1000, 500, 10, 0, 85, 85, 397, 4865, 0, 5865, 500},
        // Other modes: half the request minus the left margin; negative becomes 0.
        {2, 720, 720, 2100, 1000, 500, 300, 0, 85, 85, 397, 65, 0, 1065, 500},
        {2, 720, 720, 2100, 1000, 500, 100, 0, 85, 85, 397, 0, 0, 1000, 500},
        // Top: half below the bottom margin gives 0; else half minus the top margin.
        {2, 720, 720, 2100, 1000, 500, 0, 600, 85, 85, 397, 0, 0, 1000, 500},
        {2, 720, 720, 2100, 1000, 500, 0, 1000, 85, 85, 397, 0, 415, 1000, 915},
    };
    for (const Case& c : cases) {
        Log log;
        auto prn = MakeDriver(log);
        LEGACY_INTERN* block = LegacyAllocIntern(prn.get());
        prn->imagePosMode = c.posMode;
        prn->printerResX = c.resX;
        prn->printerResY = c.resY;
        prn->mediaWidth = c.mediaWidth;
        prn->printWidth = c.printWidth;
        prn->printHeight = c.printHeight;
        block->leftMarginDots = c.left;
        block->topMarginLines = c.top;
        AdjustMargins(prn.get());
        const std::string trace = std::to_string(c.resX) + "x" + std::to_string(c.resY) + " left " +
                                  std::to_string(c.left) + " top " + std::to_string(c.top);
        EXPECT_TRUE(log.Has(3000, "AdjustMargins: Hardware Margins (pixel)")) << trace;
        EXPECT_TRUE(log.Has(3000, "AdjustMargins: Left   = " + std::to_string(c.hwLeft) + "\n")) << trace;
        EXPECT_TRUE(log.Has(3000, "AdjustMargins: Right  = " + std::to_string(c.hwLeft) + "\n")) << trace;
        EXPECT_TRUE(log.Has(3000, "AdjustMargins: Top    = " + std::to_string(c.hwTop) + "\n")) << trace;
        EXPECT_TRUE(log.Has(3000, "AdjustMargins: Bottom = " + std::to_string(c.hwBottom) + "\n")) << trace;
        EXPECT_EQ(block->leftMarginDots, c.netLeft) << trace;
        EXPECT_EQ(block->topMarginLines, c.netTop) << trace;
        EXPECT_EQ(prn->printWidth, c.newWidth) << trace;
        EXPECT_EQ(prn->printHeight, c.newHeight) << trace;
        LegacyReleaseIntern(prn.get());
    }
}

// ---- cutting method ----

TEST(CuttingMethod, CommandsByModelAndMethod) {
    // Models 131, 132 and 133 share one set of bytes and 160, 161 and 163 another. In both sets
    // method 0 gives zero parameters, as does method 3 on 132; models 150 and 107 append nothing.
    struct Case {
        int model, method;
        const char* bytes;  // "" : nothing appended
    } cases[] = {
        {131, 1, "53 4E 03 00 00 80 02 53 4E 03 00 00 81 49"},
        {131, 2, "53 4E 03 00 00 80 06 53 4E 03 00 00 81 49"},
        {133, 0, "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00"},
        {132, 3, "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00"},
        {160, 1, "53 4E 03 00 00 80 20 53 4E 03 00 00 81 41"},
        {163, 2, "53 4E 03 00 00 80 20 53 4E 03 00 00 81 41"},
        {161, 0, "53 4E 03 00 00 80 00 53 4E 03 00 00 81 00"},
        {150, 2, ""},
        {107, 1, ""},
    };
    for (const Case& c : cases) {
        Log log;
        auto prn = MakeDriver(log);
        LEGACY_INTERN* block = LegacyAllocIntern(prn.get());
        ASSERT_TRUE(LegacyAllocPageBuffer(&block->pCommandBuffer, 64));
        block->commandBytes = 64;
        // With both offsets non-zero, the start at 5 + 3 = 8 shows that the function adds them.
        block->commandLength = 5;
        prn->modelID = c.model;
        prn->cuttingMethod = c.method;
        int position = 3;  // appended at commandLength + position
        ESCP2_SetCuttingMethod(prn.get(), &position);
        const std::vector<uint8_t> expected = Hex(c.bytes);
        // The function moves position on by the bytes it appended: two packets of 7 bytes take it
        // from 3 to 17, and a model with no commands leaves it at 3.
        EXPECT_EQ(position, 3 + static_cast<int>(expected.size())) << c.model;
        const std::vector<uint8_t> got(block->pCommandBuffer + 8,
                                       block->pCommandBuffer + 8 + expected.size());
        EXPECT_EQ(ToHex(got), ToHex(expected)) << c.model << " method " << c.method;
        // These checks rely on the page buffer being zeroed when allocated: the eight bytes before
        // the commands and the one after them must still be 0.
        EXPECT_EQ(block->pCommandBuffer[8 + expected.size()], 0) << "written past the commands";
        for (int i = 0; i < 8; ++i) EXPECT_EQ(block->pCommandBuffer[i], 0);
        LegacyReleaseIntern(prn.get());
    }
}

// ---- light-ink query ----

TEST(MetaPatch, AnswersFromTheLinearizationLibrary) {
    SKIP_WITHOUT_STUBS();
    legacytest::TempDir dir;
    const std::string limited = dir.File("limited.kln", "KLNSTUB 6\nLIMITLIGHT\n");
    const std::string plain = dir.File("plain.kln", "KLNSTUB 6\n");
    // Each failure has its own code: -2 for no library found, -3 for a library without the wanted
    // entry, -4 for a missing file. 1 means the light ink is limited, and 0 also covers a library
    // with an empty table.
    struct Case {
        std::string folder, path;
        int expected;
    } cases[] = {
        {legacytest::StubFolder(), limited, 1},
        {legacytest::StubFolder(), plain, 0},
        {legacytest::StubFolder(), dir.path + "/missing.kln", -4},
        {dir.path, plain, -2},  // no library there (nor beside the test)
        {legacytest::TestLibFolder("no_entry"), plain, -3},
        {legacytest::TestLibFolder("empty_table"), plain, 0},
    };
    for (const Case& c : cases) {
        Log log;
        auto prn = MakeDriver(log);
        prn->applicationFolder = c.folder;
        prn->linearizationPath = c.path;
        EXPECT_EQ(MetaPatch(prn.get()), c.expected) << c.folder << " " << c.path;
    }
    EXPECT_EQ(MetaPatch(nullptr), -1);
}

// Opening a FIFO for reading normally blocks until a writer appears, and opening a device can have
// effects of its own, so the file type has to be checked before the library gets the path. The
// answer -5 differs from the -4 of a missing file.
TEST(MetaPatch, AFileThatIsNotRegularNeverReachesTheLibrary) {
    SKIP_WITHOUT_STUBS();
    legacytest::TempDir dir;
    prntest::FifoTrap fifo(dir.path + "/fifo.kln");
    ASSERT_TRUE(fifo.made());
    const std::string device = dir.path + "/device.kln";
    // A link to a character device: the check has to look at the target, as the path itself names
    // only a link.
    std::filesystem::create_symlink("/dev/null", device);
    for (const std::string& path : {fifo.path(), device, dir.path}) {
        SCOPED_TRACE(path);
        Log log;
        auto prn = MakeDriver(log);
        prn->applicationFolder = legacytest::StubFolder();
        prn->linearizationPath = path;
        int answer = 0;
        EXPECT_FALSE(fifo.Holds([&] { answer = MetaPatch(prn.get()); }));
        EXPECT_EQ(answer, -5);
    }
    const std::string link = dir.path + "/terminal.kln";
    // On Linux, a session leader without a controlling terminal can acquire one just by opening it
    // without O_NOCTTY; from then on ^C there reaches the process. The helper must answer 0, and a
    // negative value means the test can't run here.
    const int taken = prntest::TakesATerminal(link, [&] {
        Log log;
        auto prn = MakeDriver(log);
        prn->applicationFolder = legacytest::StubFolder();
        prn->linearizationPath = link;
        MetaPatch(prn.get());
    });
    if (taken < 0) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(taken, 0) << "one ^C on that terminal would stop the host";
}

}  // namespace

// Runs a whole job and reads the order from the log: the exit code is built before the cancel
// block is handed over, and success is logged last.
TEST(LegacyOpenJob, ColorThreeThousandHandsOverItsCancelBlockThroughTheExitCodeWriter) {
    SKIP_WITHOUT_STUBS();
    legacytest::JobSpec jobSpec;
    jobSpec.ticket = "c3000.ticket";
    jobSpec.width = 32;
    jobSpec.height = 4;
    jobSpec.pages = 1;
    jobSpec.keepLog = true;
    legacytest::JobRun run;
    legacytest::RunJob(jobSpec, run);
    ASSERT_EQ(run.openJob, 0) << run.error;
    const std::string& log = run.log;
    const size_t open = log.find("3000 OpenJobC3000...\n");
    const size_t exitCode = log.find("3000 CreateExitCode3000...\n");
    const size_t cancel = log.find("3000 WritePrnData::SPLTAG_CANCEL\n");
    const size_t success = log.find("2000 OpenJobC3000: success\n");
    // The find results must be checked first: npos is the largest size_t, so a missing last entry
    // would pass the EXPECT_LT comparisons below.
    ASSERT_NE(open, std::string::npos) << log;
    ASSERT_NE(exitCode, std::string::npos) << log;
    ASSERT_NE(cancel, std::string::npos) << log;
    ASSERT_NE(success, std::string::npos) << log;
    EXPECT_LT(open, exitCode);
    EXPECT_LT(exitCode, cancel);
    EXPECT_LT(cancel, success);
    ASSERT_EQ(run.recorder.OfTag(SPLTAG_CANCEL).size(), 1u);
}
