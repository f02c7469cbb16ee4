// The halftoner's phase protocol, job open, line processing, job close and debug images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "core_test_support.h"
#include "job/calibration.h"
#include "halftone/core/halftone.h"

using namespace coretest;

namespace {

// Stands in for the routine: records every phase and answers from a script.
struct Recorder : ILinearizeAndHalftoneAndEncodeOneRasterLine {
    // The phase is stored before the script runs, so a script that throws still leaves its phase
    // in the list.
    int SwitchHalftone(CVodraPrn*, int phase) override {
        phases.push_back(phase);
        if (onPhase) return onPhase(phase);
        return 0;
    }
    std::vector<int> phases;
    // While this is empty it tests as false and the phases are answered with 0, so a test needs a
    // script just for the results it cares about.
    std::function<int(int)> onPhase;
};

// A driver that owns a halftoner whose phases go to the recorder instead of a real routine. It is
// set up far enough for OpenJob to succeed where the stubs are present; tests then change single
// settings.
struct Job {
    explicit Job(Log& log) : prn(MakeDriver(log)) {
        prn->applicationFolder = StubFolder();
        prn->linearizationPath = LayoutFixture(4);
        prn->channelsPerPixel = 4;
        prn->inkLimits.fill(10000);
        // Built after the folder is set, because the constructor already looks for the debug
        // library there. Settings that it reads have no effect on it when they are changed later.
        prn->halftone = std::make_unique<CHalftone>(prn.get());
        h().SetILinearizeAndHalftoneAndEncodeOneRasterLine(&recorder);
        // A new halftoner starts at mode -1, which OpenJob refuses, so a mode has to be chosen
        // even though the recorder ignores it.
        h().halftoneMode = 2;
    }
    CHalftone& h() { return *prn->halftone; }
    std::unique_ptr<CVodraPrn> prn;
    // The halftoner holds the address of this member, so a Job has to stay where it was
    // constructed; moving it would leave that pointer on the old object.
    Recorder recorder;
};

}  // namespace

TEST(HalftoneObject, ConstructionDefaults) {
    Log log;
    auto prn = MakeDriver(log);
    // A value other than 0 and 1 shows that the setting is turned into a flag: 2 in the driver
    // becomes 1 in bCLCJob.
    prn->clcJob = 2;
    prn->bSeedRandomFromTime = true;
    CHalftone h(prn.get());
    const int til[6] = {h.tilMinSum,     h.tilDivNoBlack, h.tilDivBlack,
                        h.tilDivAllInks, h.tilScaleCMY,   h.tilScaleBlack};
    const int expected[6] = {4095, 4928, 3776, 4096, 4928, 1632};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(til[i], expected[i]);
    EXPECT_EQ(h.halftoneMode, -1);
    EXPECT_EQ(h.bitsPerDot, 1);
    // 16380 is 4 x 4095, four inks at the highest 12-bit value.
    EXPECT_EQ(h.inkLimitTIL, 16380);
    EXPECT_EQ(h.bCLCJob, 1);
    EXPECT_EQ(h.bRandomSeedFromTime, 1);
    // Until another processor is set, the halftoner handles its own lines. The cast makes both
    // sides pointers to the interface, so the same base address is compared.
    EXPECT_EQ(h.pLineProcessor, static_cast<ILinearizeAndHalftoneAndEncodeOneRasterLine*>(&h));
    EXPECT_EQ(h.pDbgInterface, nullptr);
    EXPECT_EQ(h.pOutputImageDesc, nullptr);

    // A halftoner may be built without a driver; the two flags copied from the driver then stay 0.
    CHalftone alone(nullptr);
    EXPECT_EQ(alone.bCLCJob, 0);
    EXPECT_EQ(alone.bRandomSeedFromTime, 0);
}

TEST(HalftonePhases, AJobRuns2ThenPerPage3_1_5Then4AndPassesResultsOn) {
    SKIP_WITHOUT_STUBS();
    Log log;
    Job job(log);
    // Line results are handed back as they are: 2001 nothing ready, 2003 another pending.
    const std::vector<int> lineResults = {2001, 0, 2003, 2002};
    size_t next = 0;
    // The counter is captured by reference so that it advances from call to call. Two pages of two
    // lines use the four results exactly once, which lets the collected results be compared with
    // the script directly.
    job.recorder.onPhase = [&](int phase) { return phase == 1 ? lineResults[next++ % 4] : 0; };
    CVodraPrn* p = job.prn.get();
    ASSERT_EQ(job.h().OpenJob(p), 0);
    std::vector<int> results;
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(job.h().OpenPage(p), 0);
        for (int line = 0; line < 2; ++line) results.push_back(job.h().Process(p));
        EXPECT_EQ(job.h().ClosePage(p), 0);
    }
    EXPECT_EQ(job.h().CloseJob(p), 0);
    // Job open gives 2, each page gives 3, then 1 for either line, then 5, and job close gives 4.
    // An extra, missing or swapped phase changes this list.
    EXPECT_EQ(job.recorder.phases, (std::vector<int>{2, 3, 1, 1, 5, 3, 1, 1, 5, 4}));
    EXPECT_EQ(results, lineResults);
}

TEST(HalftonePhases, OpenJobRefusesWithoutDriverOrModeAndBuildsNoTable) {
    Log log;
    Job job(log);
    // The missing driver is reported as -1 and the unset mode as -2, so a caller can tell the two
    // refusals apart.
    EXPECT_EQ(job.h().OpenJob(nullptr), -1);
    job.h().halftoneMode = -1;
    EXPECT_EQ(job.h().OpenJob(job.prn.get()), -2);
    // The tables start at zero, so a single entry other than 0 would mean that OpenJob began
    // building them before it checked its arguments.
    for (int t = 0; t < 26; ++t)
        for (int v = 0; v < 256; ++v) ASSERT_EQ(job.h().lutBank[t][v], 0);
    EXPECT_TRUE(job.recorder.phases.empty());
}

TEST(HalftonePhases, OpenJobReturnsThePhase2Result) {
    SKIP_WITHOUT_STUBS();
    Log log;
    Job job(log);
    // The script answers -2, the same code as an unset mode. The filled table below tells them
    // apart: here OpenJob got past its checks and as far as phase 2.
    job.recorder.onPhase = [](int) { return -2; };
    EXPECT_EQ(job.h().OpenJob(job.prn.get()), -2);
    EXPECT_EQ(job.h().lutBank[3][255], 4095) << "tables are built before phase 2";
}

// OpenJob sets the flag to 1 for modes 35 and 36 when metaPatch is 0. In the other cases it must
// leave the flag as it found it: the case that starts at 2 ends at 2, so the value is neither
// cleared nor cut down to 1.
TEST(HalftonePhases, LinearizationFlagForModes35And36) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        int mode;
        int metaPatch;
        int before;
        int after;
    };
    const Case cases[] = {
        {35, 0, 0, 1}, {36, 0, 0, 1}, {35, 1, 0, 0}, {36, 1, 0, 0},
        {19, 0, 0, 0}, {19, 0, 1, 1}, {35, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " metaPatch " << c.metaPatch);
        Log log;
        Job job(log);
        job.h().halftoneMode = c.mode;
        job.prn->metaPatch = c.metaPatch;
        // Set before OpenJob, since that call is the one that may change it.
        job.h().linearizationFlag = c.before;
        ASSERT_EQ(job.h().OpenJob(job.prn.get()), 0);
        EXPECT_EQ(job.h().linearizationFlag, c.after);
    }
}

TEST(HalftonePhases, InkLimitsScaledForFourModelsAndLogged) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        int model;
        int mode;
        int resX;
        int resY;
        // Expected limits in the order cyan, magenta, yellow, black, the same order as the log
        // lines below. The starting value is 10000, so 4000 means a factor of 0.4.
        std::array<int, 4> limits;
        // Logging follows the model and not the scaling: model 133 in mode 19 keeps 10000 for all
        // four inks and is still logged, while model 150 is neither scaled nor logged.
        bool logged;
    };
    const Case cases[] = {
        {134, 43, 1440, 1440, {4000, 5000, 5000, 4000}, true},
        {133, 43, 1440, 1440, {5000, 6000, 6000, 7000}, true},
        {161, 43, 720, 720, {7000, 10000, 8000, 10000}, true},
        {163, 19, 720, 720, {6000, 9000, 8000, 10000}, true},
        {133, 21, 1440, 1440, {4000, 7000, 6000, 9000}, true},
        {134, 32, 2880, 1440, {3500, 4500, 4500, 8000}, true},
        {133, 19, 1440, 1440, {10000, 10000, 10000, 10000}, true},
        {150, 43, 1440, 1440, {10000, 10000, 10000, 10000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " mode " << c.mode);
        Log log;
        Job job(log);
        job.prn->modelID = c.model;
        job.prn->printerResX = c.resX;
        job.prn->printerResY = c.resY;
        job.h().halftoneMode = c.mode;
        ASSERT_EQ(job.h().OpenJob(job.prn.get()), 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(job.prn->inkLimits[i], c.limits[i]) << i;
        // The scaling stops after the four process inks; the fifth entry keeps the value that the
        // Job filled in.
        EXPECT_EQ(job.prn->inkLimits[4], 10000);
        EXPECT_EQ(log.Has(3000, "CHalftone::OpenJob: Inklimits:"), c.logged);
        const std::string lines[4] = {"\tCyan:    ", "\tMagenta: ", "\tYellow:  ", "\tBlack:   "};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(log.Has(3000, lines[i] + std::to_string(c.limits[i]) + "%"), c.logged);
    }
}

TEST(HalftoneProcess, ExceptionInTheLineStepGivesMinus99) {
    Log log;
    Job job(log);
    // The return type has to be spelled out: a lambda that just throws would be deduced as void
    // and could not be stored in a function returning int. Process must catch the exception and
    // turn it into a code, since it would otherwise end the test.
    job.recorder.onPhase = [](int) -> int { throw std::runtime_error("boom"); };
    EXPECT_EQ(job.h().Process(job.prn.get()), -99);
}

TEST(HalftoneProcess, CalibrationRewritesTheFirstThreeBytesOfEachPixelInPlace) {
    Log log;
    Job job(log);
    std::vector<uint8_t> table(kCalibrationTableSize);
    // Steps of 5 fill 52 values per axis, 0 to 255, which covers the test colours because their
    // components are multiples of 5. The other entries stay zero, so a lookup at a wrong index is
    // likely to show as black.
    for (unsigned r = 0; r < 256; r += 5)  // every tested colour maps to (g, b, r)
        for (unsigned g = 0; g < 256; g += 5)
            for (unsigned b = 0; b < 256; b += 5) {
                uint8_t* e = &table[CalibrationIndex(r, g, b)];
                e[0] = static_cast<uint8_t>(g);
                e[1] = static_cast<uint8_t>(b);
                e[2] = static_cast<uint8_t>(r);
            }
    // Six printer pixels at factor 2: three input pixels; the fourth stays as it was.
    std::vector<uint8_t> line = {10, 20, 30, 99, 0, 5, 255, 98, 250, 100, 50, 97, 15, 15, 15, 96};
    const std::vector<uint8_t> expected = {20, 30, 10, 99, 5, 255, 0, 98, 100, 50, 250, 97, 15, 15, 15, 96};
    job.prn->lineData = line.data();
    // The width counts printer pixels, so the number of input pixels is 6 / 2 = 3.
    job.prn->printWidth = 6;
    job.prn->horizontalFactor = 2;
    job.prn->bCalibration = true;
    job.prn->pCalibrationTable = table.data();
    EXPECT_EQ(job.h().Process(job.prn.get()), 0);
    EXPECT_EQ(line, expected);

    // Fewer than three channels: the table is not applied (it would read past the pixel).
    std::vector<uint8_t> gray = {10, 20};
    job.prn->lineData = gray.data();
    // One channel and factor 1 make the line two bytes long, less than a single table lookup
    // needs. The table is still set and enabled, so the channel count alone must prevent its use.
    job.prn->channelsPerPixel = 1;
    job.prn->printWidth = 2;
    job.prn->horizontalFactor = 1;
    EXPECT_EQ(job.h().Process(job.prn.get()), 0);
    EXPECT_EQ(gray, (std::vector<uint8_t>{10, 20}));
    job.prn->pCalibrationTable = nullptr;  // owned by the test
}

TEST(HalftoneCloseJob, FreesPlanesAndTablesEvenWhenPhase4Fails) {
    Log log;
    Job job(log);
    // Only phase 4 fails. CloseJob has to finish its clean-up and still hand back this -7 instead
    // of a result of its own.
    job.recorder.onPhase = [](int phase) { return phase == 4 ? -7 : 0; };
    ASSERT_TRUE(job.prn->AllocatePlanes(64));
    CHalftone& h = job.h();
    h.pRandomTable.reset(static_cast<uint8_t*>(std::calloc(65536, 1)));
    h.pErrorRows.reset(static_cast<uint8_t*>(std::calloc(256, 1)));
    h.inkCurveBlock.reset(AllocateTableBlock(16 * 4096));
    // The curve pointers are views into one block of 16 x 4096 entries and own nothing. Closing
    // the job therefore has to clear them together with the block, or they would point into freed
    // memory.
    for (int i = 0; i < 16; ++i) h.pInkCurves[i] = h.inkCurveBlock.get() + i * 4096;
    h.dotLutBlock.reset(AllocateTableBlock(3 * 4096));
    for (int i = 0; i < 3; ++i) h.pDotLuts[i] = h.dotLutBlock.get() + i * 4096;
    h.dotLutLightBlock.reset(AllocateTableBlock(3 * 4096));
    // One view is enough here: the check after CloseJob looks at this same entry. The second dot
    // table block below is treated alike.
    h.pDotLutsLight[0] = h.dotLutLightBlock.get();
    h.dotLut2Block.reset(AllocateTableBlock(2 * 4096));
    h.pDotLuts2[0] = h.dotLut2Block.get();
    h.thresholdMatrixBlock.reset(AllocateTableBlock(257 * 257));
    h.pThresholdMatrix = h.thresholdMatrixBlock.get();

    EXPECT_EQ(h.CloseJob(job.prn.get()), -7);
    EXPECT_EQ(job.prn->pPlanes, nullptr);
    EXPECT_EQ(h.pRandomTable, nullptr);
    EXPECT_EQ(h.pErrorRows, nullptr);
    for (auto* p : h.pInkCurves) EXPECT_EQ(p, nullptr);
    for (auto* p : h.pDotLuts) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(h.pDotLutsLight[0], nullptr);
    EXPECT_EQ(h.pDotLuts2[0], nullptr);
    EXPECT_EQ(h.pThresholdMatrix, nullptr);
    EXPECT_EQ(job.prn->planeBlock, nullptr);
    EXPECT_EQ(h.inkCurveBlock, nullptr);
    EXPECT_EQ(h.dotLutBlock, nullptr);
    EXPECT_EQ(h.dotLutLightBlock, nullptr);
    EXPECT_EQ(h.dotLut2Block, nullptr);
    EXPECT_EQ(h.thresholdMatrixBlock, nullptr);
    // The sanitizer's leak check shows that the blocks were freed, not only cleared.
}

TEST(HalftoneCloseJob, ExceptionInPhase4StillFreesThePlanes) {
    Log log;
    Job job(log);
    // A thrown exception skips whatever follows the call in the same block, so the planes can only
    // be freed if CloseJob catches it before its clean-up. The caller sees -99, the same code as
    // for a line.
    job.recorder.onPhase = [](int) -> int { throw std::runtime_error("exit job"); };
    ASSERT_TRUE(job.prn->AllocatePlanes(64));
    EXPECT_EQ(job.h().CloseJob(job.prn.get()), -99);
    EXPECT_EQ(job.prn->pPlanes, nullptr);
}

TEST(HalftonePages, OpenPageResetsLineCountersForEveryPage) {
    Log log;
    Job job(log);
    // Values other than zero are planted first; on a new halftoner the checks could pass without
    // any reset.
    job.h().pageLine = 17;
    job.h().lineDirection = 1;
    EXPECT_EQ(job.h().OpenPage(job.prn.get()), 0);
    EXPECT_EQ(job.h().pageLine, 0);
    EXPECT_EQ(job.h().lineDirection, 0);
}

TEST(HalftoneDebugOut, MissingLibraryIsSilentAndPagesStillOpen) {
    Log log;
    // The folder exists but holds no library, so loading fails for that reason alone.
    TempDir empty;
    auto prn = MakeDriver(log);
    prn->applicationFolder = empty.path();
    prn->bWriteOutputTiff = true;
    prn->printWidth = 40;
    // The descriptions are made in the constructor, so the switch and the width must be set before
    // it.
    CHalftone h(prn.get());
    Recorder recorder;
    h.SetILinearizeAndHalftoneAndEncodeOneRasterLine(&recorder);
    EXPECT_EQ(h.pDbgInterface, nullptr);
    // The output description does not depend on the library. Its planes code is 4 because output
    // writing is switched on; the next test leaves the switch off and gets 0.
    ASSERT_NE(h.pOutputImageDesc, nullptr);
    EXPECT_EQ(h.pOutputImageDesc->planesCode, 4);
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(h.OpenPage(prn.get()), 0);
        // Without the library no image is opened, yet the page calls still answer 0, so debug
        // output can be requested without putting a job at risk.
        EXPECT_EQ(h.hOutputImage, nullptr);
        EXPECT_EQ(h.ClosePage(prn.get()), 0);
    }
    EXPECT_EQ(log.size(), 0u);
}

TEST(HalftoneDebugOut, InputColourCodeByChannelsAndSpots) {
    struct Case {
        int channels;
        int spots;
        int code;
    };
    // With four channels and 1 to 8 spots the code is 43 + spots, so 1 gives 44 and 8 gives 51.
    // With six channels it is 45 + spots from -1 to 6, except that 0 spots gives 8. Spot counts
    // above those ranges fall back to 4. Three channels ignore the spots, seven or more give 17,
    // and one or five give 0.
    const Case cases[] = {
        {3, 0, 37}, {3, 5, 37}, {4, 0, 4}, {4, 1, 44}, {4, 8, 51},  {4, 9, 4}, {6, 0, 8}, {6, -1, 44},
        {6, 1, 46}, {6, 6, 51}, {6, 7, 4}, {7, 0, 17}, {19, 3, 17}, {5, 0, 0}, {1, 0, 0},
    };
    TempDir empty;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.spots << " spots");
        Log log;
        auto prn = MakeDriver(log);
        prn->applicationFolder = empty.path();
        prn->bWriteInputTiff = true;
        prn->channelsPerPixel = c.channels;
        prn->spotColorCount = c.spots;
        prn->printWidth = 100;
        prn->horizontalFactor = 2;
        prn->printHeight = 30;
        prn->printerResX = 720;
        prn->printerResY = 360;
        prn->installFolder = "/inst";
        prn->outputFilePath = "out.prn";
        CHalftone h(prn.get());
        ASSERT_NE(h.pInputImageDesc, nullptr);
        const DbgImageDesc& in = *h.pInputImageDesc;
        EXPECT_EQ(in.colorCode, c.code);
        // The input image is counted in input pixels, 100 / 2 = 50, while sourceWidth keeps the
        // 100 printer pixels. The output description below has 100 as its width and no source
        // width.
        EXPECT_EQ(in.width, 50);
        EXPECT_EQ(in.sourceWidth, 100);
        EXPECT_EQ(in.lines, 30);
        EXPECT_EQ(in.sampleFormat, 32946);
        EXPECT_EQ(in.planesCode, 4);
        EXPECT_EQ(in.bitsPerSample, 8);
        EXPECT_FLOAT_EQ(in.resolutionX, 720.0f);
        EXPECT_STREQ(in.folder, "/inst");
        EXPECT_STREQ(in.outputFilePath, "out.prn");
        // The output description exists in every case; its planes code follows the switch.
        ASSERT_NE(h.pOutputImageDesc, nullptr);
        EXPECT_EQ(h.pOutputImageDesc->planesCode, 0);
        EXPECT_EQ(h.pOutputImageDesc->width, 100);
        EXPECT_EQ(h.pOutputImageDesc->sourceWidth, 0);
    }
}

TEST(HalftoneDebugOut, StandInDumpsEachPagesInputLines) {
    SKIP_WITHOUT_STUBS();
    Log log;
    TempDir dir;
    auto prn = MakeDriver(log);
    prn->applicationFolder = StubFolder();
    prn->installFolder = dir.path();
    // The directory part must not reach the dump: the files are looked for below in the install
    // folder under job.prn, followed by page number and suffix.
    prn->outputFilePath = "/some/where/job.prn";
    prn->bWriteInputTiff = true;
    prn->bWriteOutputTiff = true;
    prn->channelsPerPixel = 4;
    prn->printWidth = 6;
    prn->horizontalFactor = 2;
    prn->printHeight = 2;
    CHalftone h(prn.get());
    Recorder recorder;
    h.SetILinearizeAndHalftoneAndEncodeOneRasterLine(&recorder);
    ASSERT_NE(h.pDbgInterface, nullptr);
    // Three input pixels, 6 / 2, of four channels make 12 bytes.
    std::vector<uint8_t> line(12);
    for (int page = 1; page <= 2; ++page) {
        // Set before OpenPage, since the page number becomes part of the dump's file name and
        // header.
        prn->pageNumber = page;
        ASSERT_EQ(h.OpenPage(prn.get()), 0);
        EXPECT_NE(h.hOutputImage, nullptr);
        EXPECT_NE(h.hInputImage, nullptr);
        for (int l = 0; l < 2; ++l) {
            // The four lines cover separate byte ranges, 100 to 111, 120 to 131, 200 to 211 and
            // 220 to 231, so a swapped line or page cannot pass. The highest value, 231, still
            // fits a byte.
            for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(page * 100 + l * 20 + i);
            prn->lineData = line.data();
            ASSERT_EQ(h.Process(prn.get()), 0);
        }
        ASSERT_EQ(h.ClosePage(prn.get()), 0);
        EXPECT_EQ(h.hInputImage, nullptr);
    }
    for (int page = 1; page <= 2; ++page) {
        std::ifstream in(dir.path() + "/job.prn-p" + std::to_string(page) + "-in.dbgraw", std::ios::binary);
        ASSERT_TRUE(in) << "page " << page;
        // The header is 8 bytes followed by eight 32-bit integers, 8 + 32 = 40. Copying them out
        // with memcpy avoids reading integers through a char buffer that may not be aligned for
        // them.
        char header[40];
        in.read(header, sizeof header);
        int32_t fields[8];
        std::memcpy(fields, header + 8, sizeof fields);
        EXPECT_EQ(fields[0], 3);   // width in pixels
        EXPECT_EQ(fields[1], 12);  // bytes per line
        EXPECT_EQ(fields[2], 2);   // lines
        EXPECT_EQ(fields[6], page);
        std::vector<char> data(24);
        in.read(data.data(), 24);
        ASSERT_EQ(in.gcount(), 24);
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(static_cast<uint8_t>(data[l * 12 + i]),
                          static_cast<uint8_t>(page * 100 + l * 20 + i));
    }
    // Closing the job also lets go of the debug library, so both its interface and its handle are
    // null afterwards.
    EXPECT_EQ(h.CloseJob(prn.get()), 0);
    EXPECT_EQ(h.pDbgInterface, nullptr);
    EXPECT_EQ(h.hDbgOut, nullptr);
}

TEST(HalftoneDebugOut, OutputDumpHoldsExactlyThePlanesOfEveryFinishedLine) {
    // A whole two-page job through a registered routine: what the stand-in dumps must be the
    // job driver's planes of each finished line, byte for byte (the end-to-end checks rely on
    // it).
    SKIP_WITHOUT_STUBS();
    Log log;
    TempDir dir;
    auto prn = MakeDriver(log);
    prn->applicationFolder = StubFolder();
    prn->linearizationPath = LayoutFixture(4);
    prn->installFolder = dir.path();
    prn->outputFilePath = "e2e.prn";
    prn->bWriteOutputTiff = true;
    prn->channelsPerPixel = 4;
    prn->printWidth = 70;
    prn->horizontalFactor = 1;
    prn->printHeight = 3;
    prn->totalInkPercent = 400;
    prn->inkLimits.fill(10000);
    prn->halftone = std::make_unique<CHalftone>(prn.get());
    CHalftone& h = *prn->halftone;
    h.halftoneMode = 2;
    // No recorder is set here, so the halftoner runs the registered routine itself, and the planes
    // must exist once the job is open.
    ASSERT_EQ(h.OpenJob(prn.get()), 0);
    ASSERT_NE(prn->pPlanes, nullptr);
    // A finished line is the planes one behind the other: the bytes of one plane times the number
    // of planes.
    const size_t lineBytes = static_cast<size_t>(prn->planeLineBytes) * prn->planeCount;
    std::vector<uint8_t> input(70 * 4);
    for (int page = 1; page <= 2; ++page) {
        prn->pageNumber = page;
        ASSERT_EQ(h.OpenPage(prn.get()), 0);
        // Started anew for each page because each page is dumped to a file of its own.
        std::vector<uint8_t> expected;
        for (int line = 0; line < 3; ++line) {
            for (size_t i = 0; i < input.size(); ++i)
                input[i] = static_cast<uint8_t>((i * 37 + line * 11 + page * 5) & 0xff);
            prn->lineData = input.data();
            const int r = h.Process(prn.get());
            ASSERT_GE(r, 0);
            // The planes are copied straight after the call because pPlanes is read again for the
            // next line. When Process reports that no line is ready, nothing is added, since the
            // dump should not hold such a line either.
            if (r != HALF_NO_LINE) expected.insert(expected.end(), prn->pPlanes, prn->pPlanes + lineBytes);
        }
        ASSERT_EQ(h.ClosePage(prn.get()), 0);
        std::ifstream in(dir.path() + "/e2e.prn-p" + std::to_string(page) + "-out.dbgraw", std::ios::binary);
        ASSERT_TRUE(in);
        char header[40];
        in.read(header, sizeof header);
        int32_t fields[8];
        std::memcpy(fields, header + 8, sizeof fields);
        EXPECT_EQ(fields[1], static_cast<int32_t>(lineBytes));
        EXPECT_EQ(fields[2], 3);
        EXPECT_EQ(fields[4], prn->planeCount);
        // One byte more than expected is requested. If the read still ends at the expected size,
        // the file has no surplus data; the spare byte is then dropped before the comparison.
        std::vector<uint8_t> dumped(expected.size() + 1);
        in.read(reinterpret_cast<char*>(dumped.data()), static_cast<std::streamsize>(dumped.size()));
        ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(expected.size()));
        dumped.pop_back();
        EXPECT_EQ(dumped, expected) << "page " << page;
        // Two blank buffers would compare equal, so the page must contain at least one set dot for
        // the match to mean something.
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](uint8_t b) { return b != 0; }))
            << "the job printed no dot at all";
    }
    EXPECT_EQ(h.CloseJob(prn.get()), 0);
    EXPECT_EQ(prn->pPlanes, nullptr);
}

TEST(HalftoneJobOpen, RefusesARoutineThatReadsMoreBytesAPixelThanTheLineHolds) {
    // The contone routines read the colour mode's layout whatever the raster holds; a job whose
    // line is shorter must not open, or every line is read past its end.
    SKIP_WITHOUT_STUBS();
    struct Case {
        const char* name;
        HalftoneMode mode;
        // The planes choose between the CMYK, CMYKW and CMYKWM routines of one mode. The bytes a
        // pixel are the components, or the channels when components is 0: 3 channels with 4
        // components give 4 bytes and open, while 3 with 0 give 3 and are refused.
        int planes, channels, components;
        const char* refusal;  // null: the job opens
    };
    const Case cases[] = {
        {"CMYK from RGB", HalftoneMode::Epson_CMYKContone, 4, 3, 3,
         "the halftone routine Epson_CMYKContone reads 4 bytes a pixel"},
        {"CMYK from RGB without components", HalftoneMode::Epson_CMYKContone, 4, 3, 0,
         "(Process/Components 3 bytes a pixel)"},
        {"CMYKW from CMYK", HalftoneMode::Epson_CMYKContone, 5, 4, 4,
         "the halftone routine Epson_CMYKWContone reads 5 bytes a pixel"},
        {"CMYKWM from CMYKW", HalftoneMode::Epson_CMYKContone, 6, 5, 5,
         "the halftone routine Epson_CMYKWMContone reads 6 bytes a pixel"},
        {"white from CMYK", HalftoneMode::Epson_CMYK_WhiteContone, 5, 4, 4,
         "the halftone routine Epson_CMYK_WhiteContone reads 5 bytes a pixel"},
        {"CMYK from RGB padded to four", HalftoneMode::Epson_CMYKContone, 4, 3, 4, nullptr},
        {"CMYK from CMYK", HalftoneMode::Epson_CMYKContone, 4, 4, 4, nullptr},
    };
    constexpr int kWidth = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        auto prn = MakeDriver(log);
        prn->applicationFolder = StubFolder();
        prn->linearizationPath = LayoutFixture(4);
        prn->colorMode = 3;
        prn->channelsPerPixel = c.channels;
        prn->outputComponents = c.components;
        prn->planeCount = c.planes;
        prn->printWidth = kWidth;
        prn->horizontalFactor = 1;
        prn->verticalRepeat = 1;
        prn->totalInkPercent = 400;
        prn->inkLimits.fill(10000);
        prn->halftone = std::make_unique<CHalftone>(prn.get());
        CHalftone& h = *prn->halftone;
        h.halftoneMode = ModeNumber(c.mode);
        const int opened = h.OpenJob(prn.get());
        if (opened == 0) {
            // Exactly the line the host hands over: a routine reading more runs past it.
            const int line = c.components > 0 ? c.components : c.channels;
            // Sized without any slack, for example 40 x 4 = 160 bytes, so that a memory checker
            // can catch a routine that reads further.
            std::vector<uint8_t> input(static_cast<size_t>(kWidth) * line, 0x40);
            prn->lineData = input.data();
            EXPECT_EQ(h.OpenPage(prn.get()), 0);
            EXPECT_GE(h.Process(prn.get()), 0);
            h.ClosePage(prn.get());
            h.CloseJob(prn.get());
        }
        // The refusal's level-0 lines.
        int refusals = 0;
        // Refusals are counted for the cases that open as well, so a job that opens but still logs
        // the message fails the test.
        for (const auto& l : log.lines())
            refusals +=
                l.code == 0 && l.text.find("bytes a pixel; the job was not opened") != std::string::npos;
        if (c.refusal) {
            EXPECT_LT(opened, 0);
            // The message must name both colour modes. With three channels it starts with the text
            // ending in InputColorMode 3 and a space, which also keeps a longer number from
            // matching.
            const std::string start =
                "CHalftone::OpenJob: Output/Prn/Printer/OutputColorMode 3 cannot be printed "
                "from a raster of Output/Prn/Printer/InputColorMode " +
                std::to_string(c.channels) + " ";
            bool found = false;
            // Searching backwards from position 0 makes rfind a test for the beginning of the
            // line. The start and the case's own text must occur in the same line, not spread over
            // two.
            for (const auto& l : log.lines())
                found |=
                    l.code == 0 && l.text.rfind(start, 0) == 0 && l.text.find(c.refusal) != std::string::npos;
            EXPECT_TRUE(found) << testing::PrintToString(log.Texts());
            EXPECT_EQ(refusals, 1);
        } else {
            EXPECT_EQ(opened, 0) << testing::PrintToString(log.Texts());
            EXPECT_EQ(refusals, 0);
        }
    }
}
