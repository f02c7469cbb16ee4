// The job driver's job, page and line flow against a back-end that records
// what its hooks receive and a halftoner whose line results are scripted:
// structural blocks, the planar interleave, vertical repetition, cropping,
// the halftoner's 2001 / 2003 / failure results, print-hook failures and the
// line scaler of the feed correction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"
#include "plugin/model_registry.h"
#include "support/fake_ticket_host.h"
#include "support/host_log.h"

namespace {

constexpr int kJob = 3;
constexpr int kModel = 9002;  // claimed by no family; the tests attach their back-end

std::vector<std::string> g_log;
void CaptureLog(unsigned, const char* format, va_list args) {
    g_log.push_back(prntest::HostLogText(format, args));
}
bool Logged(const std::string& text) {
    for (const std::string& l : g_log)
        if (l == text) return true;
    return false;
}

// ---- scripted halftoner: phase-1 results taken from a queue (0 when empty)

struct Scripted : ILinearizeAndHalftoneAndEncodeOneRasterLine {
    std::deque<int> results;
    std::vector<int> phases;
    std::vector<std::string> linesSeen;  // first 8 bytes of the line at each phase-1 call
    int openPageResult = 0;
    int SwitchHalftone(CVodraPrn* prn, int phase) override {
        phases.push_back(phase);
        if (phase == HALF_OPENPAGE) return openPageResult;
        if (phase != HALF_PROCESS) return 0;
        linesSeen.emplace_back(reinterpret_cast<const char*>(prn->lineData), 8);
        if (results.empty()) return 0;
        const int r = results.front();
        results.pop_front();
        return r;
    }
};

// ---- recording back-end

struct Recorder {
    bool halftoner = true;
    bool printHook = true;
    bool openPageHook = true;
    bool closePageHook = true;
    int openPageResult = 0;
    bool closePageData = false;    // the close-page hook writes a raster block (a flushed weave)
    std::deque<int> printResults;  // 0 when empty
    int printBytes = 8;            // bytes of lineData kept per print
    std::vector<std::string> printed;
    std::vector<int> printedAtIndex;  // outputLineIndex at each print
    Scripted scripted;
    std::vector<uint32_t> tags;
    std::vector<std::string> events;  // prints, held lines released and page closes, in order
};
Recorder* g_rec = nullptr;

int RecOpenPage(CVodraPrn*) {
    return g_rec->openPageResult;
}
int RecClosePage(CVodraPrn* prn) {
    g_rec->events.push_back("close page");
    if (g_rec->closePageData) prn->pfnWritePrnData(prn->writePrnContext, SplTagArg(SPLTAG_DATA), "flush", 5);
    return 0;
}
int RecPrint(CVodraPrn* prn) {
    g_rec->events.push_back("print");
    g_rec->printed.emplace_back(reinterpret_cast<const char*>(prn->lineData), g_rec->printBytes);
    g_rec->printedAtIndex.push_back(prn->outputLineIndex);
    if (g_rec->printResults.empty()) return 0;
    const int r = g_rec->printResults.front();
    g_rec->printResults.pop_front();
    return r;
}
int RecOpenJob(CVodraPrn* prn) {
    if (g_rec->openPageHook) prn->pfnOpenPage = &RecOpenPage;
    if (g_rec->printHook) prn->pfnPrint = &RecPrint;
    if (g_rec->closePageHook) prn->pfnClosePage = &RecClosePage;
    if (g_rec->halftoner) {
        prn->halftone = std::make_unique<CHalftone>(prn);
        prn->halftone->SetILinearizeAndHalftoneAndEncodeOneRasterLine(&g_rec->scripted);
    }
    return 0;
}
int RecWrite(void*, int tag, const void*, int) {
    g_rec->tags.push_back(static_cast<uint32_t>(tag));
    return 0;
}

class JobFlow : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_rec = &rec;
        previous = SetModelOpenJob(kModel, &RecOpenJob);
        logger.Initialise(4, "JobFlowTest", "Server", ".");
        logger.SetLogLevel(4);
    }
    void TearDown() override {
        SetModelOpenJob(kModel, previous);
        g_rec = nullptr;
    }

    // A driver as the ticket reading leaves it: 4 channels, width x lines,
    // factors 1, no cropping, no scaling.
    std::unique_ptr<CVodraPrn> Driver(int width = 4, int lines = 10) {
        auto prn = std::make_unique<CVodraPrn>(host.table(), kJob, &logger);
        prn->bTicketRead = true;
        prn->modelID = kModel;
        prn->modelName = "Recorder";
        prn->channelsPerPixel = 4;
        prn->outputComponents = 4;
        prn->imageWidth = prn->printWidth = prn->printableWidth = width;
        prn->imageLines = prn->printHeight = prn->printableHeight = lines;
        prn->horizontalFactor = 1;
        prn->verticalRepeat = 1;
        prn->paperFeedAdjust = 1.0;
        return prn;
    }
    // Opens job and page.
    void Open(CVodraPrn& prn) {
        ASSERT_EQ(prn.OpenJob(&RecWrite, this), 0);
        ASSERT_EQ(prn.OpenPage(), 0);
    }

    Recorder rec;
    OpenJobFn previous = nullptr;
    prntest::FakeTicketHost host;
    CLogger logger{&CaptureLog};
};

std::vector<uint8_t> Line(int width, uint8_t first) {
    std::vector<uint8_t> line(static_cast<size_t>(width) * 4 + 64);
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(first + i);
    return line;
}

// ---- job and page steps

TEST_F(JobFlow, OpenJobNeedsATicketAndASuccessfulRead) {
    CVodraPrn none(nullptr, kJob, &logger);
    EXPECT_EQ(none.OpenJob(&RecWrite, this), -1);
    auto prn = Driver();
    prn->bTicketRead = false;
    EXPECT_EQ(prn->OpenJob(&RecWrite, this), -2);
    EXPECT_TRUE(rec.tags.empty());
}

TEST_F(JobFlow, StructuralBlocksFollowTheTagFlags) {
    struct Case {
        bool noOpenJob, noPageLink, noCloseJob;
        std::vector<uint32_t> tags;
    };
    const Case cases[] = {
        {false, false, false, {SPLTAG_OPEN_JOB, SPLTAG_PAGE_LINK, SPLTAG_CLOSE_JOB, SPLTAG_EOF}},
        {true, false, false, {SPLTAG_PAGE_LINK, SPLTAG_CLOSE_JOB, SPLTAG_EOF}},
        {false, true, false, {SPLTAG_OPEN_JOB, SPLTAG_CLOSE_JOB, SPLTAG_EOF}},
        {false, false, true, {SPLTAG_OPEN_JOB, SPLTAG_PAGE_LINK, SPLTAG_EOF}},
    };
    for (const Case& c : cases) {
        rec.tags.clear();
        auto prn = Driver();
        // The flags as a back-end sets them while its job opens.
        prn->bNoOpenJobTag = c.noOpenJob;
        prn->bNoPageLinkTag = c.noPageLink;
        prn->bNoCloseJobTag = c.noCloseJob;
        Open(*prn);
        EXPECT_EQ(prn->ClosePage(), 0);
        EXPECT_EQ(prn->CloseJob(), 0);
        EXPECT_EQ(rec.tags, c.tags);
        EXPECT_EQ(prn->bJobOpen, 0);
    }
    EXPECT_TRUE(Logged("WritePrnData::SPLTAG_OPEN_JOB"));
    EXPECT_TRUE(Logged("WritePrnData::SPLTAG_PAGE_LINK"));
    EXPECT_TRUE(Logged("WritePrnData::SPLTAG_CLOSE_JOB"));
    EXPECT_TRUE(Logged("WritePrnData::SPLTAG_EOF"));
}

TEST_F(JobFlow, OpenPageResultAndHooks) {
    {
        rec.openPageHook = false;
        auto prn = Driver();
        ASSERT_EQ(prn->OpenJob(&RecWrite, this), 0);
        EXPECT_EQ(prn->OpenPage(), -2);
        EXPECT_EQ(prn->pageNumber, 1);
    }
    {
        rec.openPageHook = true;
        rec.openPageResult = -8;
        auto prn = Driver();
        ASSERT_EQ(prn->OpenJob(&RecWrite, this), 0);
        EXPECT_EQ(prn->OpenPage(), -2);
        // The page that did not open fails the job.
        EXPECT_EQ(prn->CloseJob(), CVodraPrn::kPageNotPrinted);
    }
    {
        rec.openPageResult = 4;  // a positive answer: the back-end did not open the page either
        auto prn = Driver();
        ASSERT_EQ(prn->OpenJob(&RecWrite, this), 0);
        EXPECT_EQ(prn->OpenPage(), -2);
        EXPECT_FALSE(Logged("CVodraPrn::OpenPage: Success (Page 1)"));
        EXPECT_EQ(prn->CloseJob(), CVodraPrn::kPageNotPrinted);
    }
    {
        rec.openPageResult = 0;
        rec.scripted.openPageResult = -3;  // the halftoner's answer is the page's
        auto prn = Driver();
        ASSERT_EQ(prn->OpenJob(&RecWrite, this), 0);
        EXPECT_EQ(prn->OpenPage(), -3);
        EXPECT_FALSE(Logged("CVodraPrn::OpenPage: Success (Page 1)"));
        EXPECT_EQ(prn->CloseJob(), CVodraPrn::kPageNotPrinted);
    }
    {
        rec.scripted.openPageResult = 0;
        auto prn = Driver();
        ASSERT_EQ(prn->OpenJob(&RecWrite, this), 0);
        EXPECT_EQ(prn->OpenPage(), 0);
        EXPECT_EQ(prn->OpenPage(), 0);
        EXPECT_EQ(prn->pageNumber, 2);
        EXPECT_EQ(prn->bPageOpen, 1);
        EXPECT_TRUE(Logged("CVodraPrn::OpenPage: Success (Page 2)"));
        EXPECT_EQ(prn->CloseJob(), 0);
    }
}

// A host may hand in the lines of a page whose opening failed (a header block it did not take):
// none of them reaches the halftoner or the print hook, nor does a raster block the back-end still
// writes at the page's close; the page after it prints, and the job fails.
TEST_F(JobFlow, APageTheBackEndDidNotOpenTakesNoLines) {
    struct Case {
        const char* name;
        bool hook;
        int result;
    } cases[] = {{"refused", true, -1}, {"positive answer", true, 4}, {"no open-page hook", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        rec = Recorder{};
        rec.openPageHook = c.hook;
        rec.openPageResult = c.result;
        rec.closePageData = true;
        auto prn = Driver(4, 10);
        ASSERT_EQ(prn->OpenJob(&RecWrite, this), 0);
        EXPECT_EQ(prn->OpenPage(), -2);
        auto line = Line(4, 1);
        EXPECT_EQ(prn->WriteLine(line.data()), 0);  // the page flow answers 0; the job fails
        EXPECT_EQ(prn->WriteLine(line.data()), 0);
        EXPECT_EQ(prn->lineCounter, 0);
        EXPECT_TRUE(rec.printed.empty());
        EXPECT_TRUE(rec.scripted.linesSeen.empty());
        EXPECT_TRUE(Logged("CVodraPrn::OpenPage: page 1 did not open (" +
                           std::to_string(c.hook ? c.result : -2) + "); its lines are not printed"));
        EXPECT_EQ(prn->ClosePage(), 0);
        EXPECT_EQ(std::count(rec.tags.begin(), rec.tags.end(), SPLTAG_DATA), 0);

        // The next page opens and prints its lines.
        rec.openPageResult = 0;
        if (!c.hook) prn->pfnOpenPage = &RecOpenPage;
        EXPECT_EQ(prn->OpenPage(), 0);
        EXPECT_EQ(prn->WriteLine(line.data()), 0);
        EXPECT_EQ(rec.printed.size(), 1u);
        EXPECT_EQ(prn->ClosePage(), 0);
        EXPECT_EQ(std::count(rec.tags.begin(), rec.tags.end(), SPLTAG_DATA), 1);
        EXPECT_EQ(prn->CloseJob(), CVodraPrn::kPageNotPrinted);
    }
}

TEST_F(JobFlow, OneBitGrayFromTheTicket) {
    struct Case {
        std::optional<int> grayAsMono, fileType;
        bool set;
    };
    const Case cases[] = {
        {1, std::nullopt, true},   {0, 11, true},
        {std::nullopt, 11, true},  {0, 10, false},
        {-1, std::nullopt, false}, {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        host.RemoveKey(3, kJob, "Workflow/Onebit/GrayAsMonoBit");
        host.RemoveKey(3, kJob, "Input/FileType");
        if (c.grayAsMono) host.SetInt(3, kJob, "Workflow/Onebit/GrayAsMonoBit", *c.grayAsMono);
        if (c.fileType) host.SetInt(3, kJob, "Input/FileType", *c.fileType);
        auto prn = Driver();
        Open(*prn);
        EXPECT_EQ(prn->halftone->bOneBitGray != 0, c.set)
            << c.grayAsMono.value_or(99) << " / " << c.fileType.value_or(99);
    }
}

TEST_F(JobFlow, ClosePageAlwaysSucceeds) {
    rec.halftoner = false;
    rec.closePageHook = false;
    auto prn = Driver();
    Open(*prn);
    EXPECT_EQ(prn->ClosePage(), 0);
    EXPECT_EQ(prn->bPageOpen, 0);
    EXPECT_TRUE(Logged("CVodraPrn::ClosePage: Invalid pointer to ClosePage function"));
    EXPECT_TRUE(Logged("CVodraPrn::ClosePage: error (ignored)"));
}

// ---- the line path

TEST_F(JobFlow, ChunkyLineGoesThroughHalftonerAndPrintHook) {
    auto prn = Driver(4, 10);
    Open(*prn);
    auto line = Line(4, 1);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);
    ASSERT_EQ(rec.printed.size(), 1u);
    EXPECT_EQ(rec.printed[0], std::string(reinterpret_cast<char*>(line.data()), 8));
    EXPECT_EQ(rec.scripted.linesSeen.size(), 1u);
    EXPECT_EQ(prn->lineCounter, 1);
    EXPECT_EQ(prn->outputLineIndex, 1);
    EXPECT_EQ(prn->percentDone, 10);
    EXPECT_EQ(prn->WriteLine(nullptr), -1);
}

TEST_F(JobFlow, PlanarBandIsInterleavedToFourChannelPixels) {
    auto prn = Driver(5, 10);
    prn->bPlanar = 1;
    prn->inputNumOfLines = 2;
    rec.printBytes = 32;  // the whole interleaved line: 4 x round8(5)
    Open(*prn);
    // Plane after plane: plane c, line j, byte k holds c * 100 + j * 10 + k.
    std::vector<uint8_t> band(4 * 2 * 5);
    for (int c = 0; c < 4; ++c)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 5; ++k)
                band[(c * 2 + j) * 5 + k] = static_cast<uint8_t>(c * 100 + j * 10 + k);
    EXPECT_EQ(prn->WriteLine(band.data()), 0);
    ASSERT_EQ(rec.printed.size(), 2u);
    for (int j = 0; j < 2; ++j) {
        std::string expected(32, '\0');
        for (int k = 0; k < 5; ++k)
            for (int c = 0; c < 4; ++c) expected[4 * k + c] = static_cast<char>(c * 100 + j * 10 + k);
        EXPECT_EQ(rec.printed[j], expected) << "line " << j;
    }
    EXPECT_EQ(prn->pPlanarBuffer, nullptr);
    EXPECT_TRUE(Logged("CVodraPrn::WriteLine: page planar format"));

    prn->inputNumOfLines = 0;
    EXPECT_EQ(prn->WriteLine(band.data()), 0);
    EXPECT_EQ(rec.printed.size(), 2u);
}

TEST_F(JobFlow, PlanarBandReportsAFailureOfAnEarlierLine) {
    struct Case {
        std::deque<int> halftone, prints;
        int expected;
    };
    const Case cases[] = {
        {{-7, 0, 0}, {}, -7},                        // the halftoner fails on the first line only
        {{}, {-5, 0, 0}, -5},                        // the print hook fails on the first line only
        {{0, -6, 0}, {}, -6}, {{0, 0, -4}, {}, -4},  // the last line: its own result
        {{}, {1, 0, 0}, 0},                          // a positive result is no failure: the last line's
    };
    for (const Case& c : cases) {
        rec.printed.clear();
        rec.scripted.linesSeen.clear();
        rec.scripted.results = c.halftone;
        rec.printResults = c.prints;
        auto prn = Driver(8, 30);
        prn->bPlanar = 1;
        prn->inputNumOfLines = 3;
        Open(*prn);
        std::vector<uint8_t> band(4 * 3 * 8);
        EXPECT_EQ(prn->WriteLine(band.data()), c.expected);
        // The lines after a failing one are still passed on.
        EXPECT_EQ(rec.scripted.linesSeen.size(), 3u);
    }
}

TEST_F(JobFlow, PlanarInputThatWouldBeReadOutOfBoundsIsRefused) {
    struct Case {
        int channels, factor, cropLeft;
    };
    for (const Case& c : {Case{4, 1, 2}, Case{4, 2, 0}, Case{3, 1, 0}, Case{6, 1, 0}}) {
        rec.printed.clear();
        auto prn = Driver(8, 10);
        prn->bPlanar = 1;
        prn->inputNumOfLines = 2;
        prn->channelsPerPixel = c.channels;
        prn->horizontalFactor = c.factor;
        prn->imageWidth = 8 * c.factor;
        prn->bCropping = c.cropLeft > 0;
        prn->cropLeft = c.cropLeft;
        Open(*prn);
        std::vector<uint8_t> band(4 * 2 * 8);
        EXPECT_EQ(prn->WriteLine(band.data()), -2) << c.channels << " " << c.factor << " " << c.cropLeft;
        EXPECT_TRUE(rec.printed.empty());
    }
}

TEST_F(JobFlow, VerticalRepeatRunsTheLineStepPerRepetition) {
    auto prn = Driver(4, 30);
    prn->verticalRepeat = 3;
    Open(*prn);
    auto line = Line(4, 0);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);
    EXPECT_EQ(rec.scripted.linesSeen.size(), 3u);
    EXPECT_EQ(rec.printed.size(), 3u);
    EXPECT_EQ(prn->outputLineIndex, 3);
    EXPECT_EQ(prn->lineCounter, 3);
    EXPECT_EQ(prn->percentDone, 10);

    prn->verticalRepeat = 0;  // a repeat count of 0 passes nothing on
    EXPECT_EQ(prn->WriteLine(line.data()), 0);
    EXPECT_EQ(rec.printed.size(), 3u);
}

TEST_F(JobFlow, HalftonerResults) {
    struct Case {
        int repeat;
        std::deque<int> results;
        int expected, processCalls, prints, lineCounter;
    };
    const Case cases[] = {
        {1, {HALF_NO_LINE}, 0, 1, 0, 1},                // no line ready: no print, still counted
        {1, {HALF_LINE_READY}, 0, 1, 1, 1},             // 2002 counts as ready
        {2, {0, HALF_LINE_PENDING, 0, 0}, 0, 4, 4, 4},  // pending: a full second round
        {1, {HALF_LINE_PENDING, 0}, 0, 2, 2, 2},
        {2, {-7}, -7, 1, 0, 0},  // failure returned at once
        {2, {0, -4}, -4, 2, 1, 1},
    };
    for (const Case& c : cases) {
        rec.printed.clear();
        rec.scripted.linesSeen.clear();
        rec.scripted.results = c.results;
        auto prn = Driver(4, 100);
        prn->verticalRepeat = c.repeat;
        Open(*prn);
        auto line = Line(4, 0);
        EXPECT_EQ(prn->WriteLine(line.data()), c.expected);
        EXPECT_EQ(static_cast<int>(rec.scripted.linesSeen.size()), c.processCalls);
        EXPECT_EQ(static_cast<int>(rec.printed.size()), c.prints);
        EXPECT_EQ(prn->lineCounter, c.lineCounter);
    }
    EXPECT_TRUE(Logged("CVodraPrn::WriteLine: Halftoning ErrorCode = -7"));
}

TEST_F(JobFlow, AFailedHalftoneLineFailsTheJobEvenWhenTheHostGoesOn) {
    auto prn = Driver(4, 10);
    rec.scripted.results = {0, -7, 0};
    Open(*prn);
    auto line = Line(4, 0);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);
    EXPECT_EQ(prn->WriteLine(line.data()), -7);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);  // the host carries on
    EXPECT_EQ(prn->ClosePage(), 0);
    EXPECT_EQ(prn->CloseJob(), CVodraPrn::kPageNotPrinted);
    EXPECT_TRUE(Logged("CVodraPrn::CloseJob: Page 1 did not reach the printer (error -7); the job failed"));
    EXPECT_FALSE(Logged("CVodraPrn::CloseJob: success"));
}

TEST_F(JobFlow, PrintHookFailures) {
    struct Case {
        int repeat;
        std::deque<int> prints;
        int expected, processCalls;
    };
    const Case cases[] = {
        {1, {-5}, -5, 1},                             // the last repetition: the hook's own code
        {2, {0, -5}, -5, 2},    {2, {-5, 0}, -2, 2},  // an earlier repetition: the next is halftoned, then -2
        {3, {-5, 0, 0}, -2, 2},
        // A positive answer is a failure too: the hook's own code on the last repetition, and not
        // hidden by a later repetition that went well.
        {1, {1}, 1, 1},         {2, {1, 0}, -2, 2},   {2, {1, 1}, -2, 2},
    };
    for (const Case& c : cases) {
        rec.printed.clear();
        rec.scripted.linesSeen.clear();
        rec.printResults = c.prints;
        auto prn = Driver(4, 100);
        prn->verticalRepeat = c.repeat;
        Open(*prn);
        auto line = Line(4, 0);
        EXPECT_EQ(prn->WriteLine(line.data()), c.expected);
        EXPECT_EQ(static_cast<int>(rec.scripted.linesSeen.size()), c.processCalls);
    }
    rec.printHook = false;
    auto prn = Driver(4, 100);
    Open(*prn);
    auto line = Line(4, 0);
    EXPECT_EQ(prn->WriteLine(line.data()), -3);
    EXPECT_TRUE(Logged("CVodraPrn::WriteLine: invalid pointer to print function"));
}

TEST_F(JobFlow, CroppingSkipsLinesAndPixelsOutsideThePrintableArea) {
    auto prn = Driver(6, 120);
    prn->bCropping = true;
    prn->cropTop = 10;
    prn->printableHeight = 100;
    prn->cropLeft = 2;  // input pixels
    Open(*prn);
    auto line = Line(6, 0);
    for (int y = 0; y < 120; ++y) {
        ASSERT_EQ(prn->WriteLine(line.data()), 0);
        if (y == 9) {
            EXPECT_TRUE(rec.printed.empty());
            EXPECT_EQ(prn->percentDone, 8);  // skipped lines still advance the progress
        }
    }
    ASSERT_EQ(rec.printed.size(), 100u);
    EXPECT_EQ(rec.printedAtIndex.front(), 11);
    EXPECT_EQ(rec.printedAtIndex.back(), 110);
    EXPECT_EQ(prn->percentDone, 100);
    EXPECT_EQ(prn->lineCounter, 100);
    // The halftoner reads every line two pixels (8 bytes) in; the line is
    // restored before the print hook, which prints the halftoned planes.
    EXPECT_EQ(rec.scripted.linesSeen[0], std::string(reinterpret_cast<char*>(line.data()) + 8, 8));
    EXPECT_EQ(rec.printed[0], std::string(reinterpret_cast<char*>(line.data()), 8));
    EXPECT_EQ(prn->lineData, line.data());
}

TEST_F(JobFlow, ALeftCropStepsOverWholePixelsWithTheirSpotChannels) {
    // A CMYK raster with a white channel: 4 channels a pixel, 5 components.
    auto prn = Driver(6, 4);
    prn->outputComponents = 5;
    prn->bCropping = true;
    prn->cropTop = 0;
    prn->printableHeight = 4;
    prn->cropLeft = 2;
    Open(*prn);
    std::vector<uint8_t> line(6 * 5 + 64);
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(prn->WriteLine(line.data()), 0);
    ASSERT_FALSE(rec.scripted.linesSeen.empty());
    // The halftoner's first pixel is the third one, its cyan byte 10.
    EXPECT_EQ(static_cast<uint8_t>(rec.scripted.linesSeen[0][0]), 10);
}

TEST_F(JobFlow, PendingLineIsCarriedOutOutsideTheCropWindow) {
    auto prn = Driver(4, 20);
    prn->bCropping = true;
    prn->cropTop = 0;
    prn->printableHeight = 1;  // only output line 1 is inside
    rec.scripted.results = {HALF_LINE_PENDING, 0};
    Open(*prn);
    auto line = Line(4, 0);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);
    // Line 1 pending, line 2 outside the window but still processed while pending.
    EXPECT_EQ(rec.scripted.linesSeen.size(), 2u);
    EXPECT_EQ(rec.printed.size(), 2u);
    EXPECT_EQ(prn->outputLineIndex, 2);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);  // line 3: outside, skipped
    EXPECT_EQ(rec.scripted.linesSeen.size(), 2u);
}

TEST_F(JobFlow, PageWithoutLinesReportsNoProgress) {
    auto prn = Driver(4, 0);
    Open(*prn);
    auto line = Line(4, 0);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);
    EXPECT_EQ(prn->percentDone, 0);
}

TEST_F(JobFlow, FeedCorrectionScalesThePageThroughTheLineScaler) {
    auto prn = Driver(4, 6);
    prn->bScaling = true;
    prn->paperFeedAdjust = 1.5;  // 4 input lines become 6
    Open(*prn);
    ASSERT_NE(prn->scaleInfo, nullptr);
    auto line = Line(4, 0);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(prn->WriteLine(line.data()), 0);
    EXPECT_EQ(prn->ClosePage(), 0);
    EXPECT_EQ(prn->scaleInfo, nullptr);
    EXPECT_EQ(rec.printed.size(), 6u);
    EXPECT_EQ(prn->outputLineIndex, 6);
}

TEST_F(JobFlow, ScaledPageWithoutComponentsUsesTheChannelCount) {
    auto prn = Driver(4, 4);
    prn->bScaling = true;
    prn->paperFeedAdjust = 1.0;
    prn->outputComponents = 0;  // "Process/Components" absent
    rec.printBytes = 16;
    Open(*prn);
    ASSERT_NE(prn->scaleInfo, nullptr);
    EXPECT_EQ(prn->scaleInfo->bytesPerPixel, 4u);
    auto line = Line(4, 0);
    EXPECT_EQ(prn->WriteLine(line.data()), 0);
    ASSERT_EQ(rec.printed.size(), 1u);
    EXPECT_EQ(rec.printed[0], std::string(reinterpret_cast<char*>(line.data()), 16));
}

TEST_F(JobFlow, ScaledPageReportsHalftoneAndPrintFailures) {
    {
        auto prn = Driver(4, 4);
        prn->bScaling = true;
        rec.scripted.results = {-6};
        Open(*prn);
        auto line = Line(4, 0);
        EXPECT_EQ(prn->WriteLine(line.data()), -6);
    }
    {
        rec.scripted.results.clear();
        rec.printResults = {-5};
        auto prn = Driver(4, 4);
        prn->bScaling = true;
        Open(*prn);
        auto line = Line(4, 0);
        EXPECT_EQ(prn->WriteLine(line.data()), -5);
    }
}

// A routine family whose threads run lines behind the driver: it holds the page's last lines.
struct Holding : CHalftoneFamilyState {
    std::deque<int> results;  // ReleaseHeldLine's answers (0 when empty)
    int held = 0;
    int HeldLines() const override { return held; }
    int ReleaseHeldLine(CHalftone&, CVodraPrn*) override {
        g_rec->events.push_back("release " + std::to_string(held));
        int r = 0;
        if (!results.empty()) {
            r = results.front();
            results.pop_front();
        }
        if (r == 0) --held;  // 1: released a line but still counts it
        return r;
    }
};

TEST_F(JobFlow, LinesTheHalftonerStillHoldsArePrintedBeforeThePageCloses) {
    struct Case {
        int held;
        std::deque<int> releases;
        std::vector<std::string> events;
        int failedPageResult;
    };
    const Case cases[] = {
        {0, {}, {"close page"}, 0},
        {2, {}, {"release 2", "print", "release 1", "print", "close page"}, 0},
        // A held line that failed: the page closes, the lines after it are not printed, the job fails.
        {3, {0, -9}, {"release 3", "print", "release 2", "close page"}, -9},
        // A family that never lets go of its lines cannot hold the page open.
        {2, {1, 1, 1}, {"release 2", "print", "release 2", "print", "close page"}, 0},
    };
    for (const Case& c : cases) {
        rec.events.clear();
        g_log.clear();
        auto prn = Driver(4, 10);
        Open(*prn);
        auto& holding = prn->halftone->FamilyState<Holding>();
        holding.held = c.held;
        holding.results = c.releases;
        auto line = Line(4, 0);
        prn->lineData = line.data();  // what the print hook records of each line
        EXPECT_EQ(prn->ClosePage(), 0);
        EXPECT_EQ(rec.events, c.events) << "held " << c.held;
        EXPECT_EQ(prn->failedPageResult, c.failedPageResult) << "held " << c.held;
        EXPECT_EQ(Logged("CVodraPrn::ClosePage: Halftoning ErrorCode = -9"), c.failedPageResult == -9);
        EXPECT_EQ(Logged("CVodraPrn::ClosePage: error (ignored)"), c.failedPageResult != 0);
    }
}

TEST_F(JobFlow, AHeldLineWhosePrintFailsFailsThePage) {
    auto prn = Driver(4, 10);
    Open(*prn);
    prn->halftone->FamilyState<Holding>().held = 2;
    rec.printResults = {-5};
    auto line = Line(4, 0);
    prn->lineData = line.data();
    EXPECT_EQ(prn->ClosePage(), 0);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"release 2", "print", "close page"}));
    EXPECT_EQ(prn->failedPageResult, -5);
}

TEST_F(JobFlow, CloseJobRunsTheHalftonerFirst) {
    auto prn = Driver();
    Open(*prn);
    rec.scripted.phases.clear();
    EXPECT_EQ(prn->ClosePage(), 0);
    EXPECT_EQ(prn->CloseJob(), 0);
    EXPECT_EQ(rec.scripted.phases, (std::vector<int>{HALF_CLOSEPAGE, HALF_CLOSEJOB}));
    EXPECT_TRUE(Logged("CVodraPrn::CloseJob: success"));
}

}  // namespace
