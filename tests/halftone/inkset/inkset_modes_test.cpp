#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/sync.h"
#include "halftone/inkset/channel_pipeline.h"
#include "halftone/inkset/printed_lines.h"
#include "halftone/se1/se1_job_fixture.h"

namespace {

using se1test::Job;

struct Mode {
    int mode, model, planes, bits, xdpi, ydpi, channels;
    int planesAfter;
    const char* name;
};

// Every mode of these routines, with the plane count and bit depth of the back-end that chooses it.
const Mode kModes[] = {
    {83, 135, 4, 1, 2880, 1440, 4, 4, "EpsonSE1_CMYK"},
    {79, 135, 4, 2, 1440, 720, 4, 4, "EpsonSE1VDS_CMYK"},
    {80, 135, 8, 1, 2880, 1440, 4, 8, "EpsonSE1_K3"},
    {75, 135, 8, 2, 1440, 720, 4, 8, "EpsonSE1VDS_K3"},
    {80, 191, 8, 1, 2880, 1440, 4, 8, "EpsonSE1_CMYcmK3"},
    {75, 191, 8, 2, 1440, 720, 4, 8, "EpsonSE1VDS_CMKcmK3"},
    {119, 146, 8, 1, 2880, 1440, 4, 8, "EpsonSE1_CMYcmK3"},
    {120, 146, 8, 2, 1440, 720, 4, 8, "EpsonSE1VDS_CMKcmK3"},
    {121, 146, 8, 1, 1440, 720, 4, 8, "SE2_CMYcmK3"},
    {122, 146, 8, 2, 1440, 720, 4, 8, "SE2VDS_CMYcmK3"},
    {76, 141, 8, 2, 1440, 1440, 4, 8, "EpsonSE1VDS_x880K3"},
    {76, 141, 8, 2, 1440, 720, 4, 8, "EpsonSE1VDS_x880K3"},
    {81, 141, 8, 1, 2880, 1440, 4, 8, "EpsonSE1_x880K3"},
    {82, 141, 8, 1, 1440, 720, 4, 8, "EpsonSE2_x880K3"},
    {78, 141, 8, 2, 1440, 720, 4, 8, "EpsonSE2VDS_x880K3"},
    {77, 141, 4, 2, 1440, 720, 4, 4, "EpsonSE1VDS_x880_CMYK"},
    {77, 198, 4, 2, 1440, 720, 4, 4, "SE1VDS_CMYK"},
    {78, 198, 4, 2, 1440, 720, 4, 4, "SE2VDS_CMYK"},
    {27, 199, 4, 1, 1440, 720, 4, 4, "SE2_CMYK"},
    {83, 198, 4, 1, 1440, 720, 4, 4, "SE1_CMYK"},
    {84, 148, 8, 2, 1440, 720, 6, 8, "EpsonSE1VDS_CMYKOGcm"},
    {85, 148, 8, 2, 1440, 720, 6, 8, "EpsonSE2VDS_CMYKOGcm"},
    {123, 146, 6, 2, 1440, 720, 4, 6, "EpsonSE1VDS_CMYKcm"},
    {124, 150, 11, 2, 1440, 720, 5, 11, "EpsonSE1VDS_CMYKcmWhite"},
    {127, 150, 13, 2, 1440, 720, 7, 13, "EpsonSE1VDS_CMYKOGcmWhite"},
    {128, 146, 10, 2, 1440, 720, 6, 10, "EpsonSE1VDS_CMYK3OGcm"},
    // A back-end that leaves fewer planes than the ink set has still gets all of them.
    {75, 135, 4, 2, 1440, 720, 4, 8, "EpsonSE1VDS_K3"},
};

std::unique_ptr<Job> MakeJob(const Mode& m, int width, int percent = 400, int threads = 0) {
    auto job = std::make_unique<Job>(m.mode, width, m.planes, 1, m.xdpi, m.ydpi, percent);
    job->prn->modelID = m.model;
    job->prn->channelsPerPixel = m.channels;
    job->prn->halftoneThreadCount = threads;
    job->h->bitsPerDot = m.bits;
    return job;
}

std::vector<uint8_t> Line(int pixels, int channels, int l, bool white = true) {
    std::vector<uint8_t> line(static_cast<size_t>(pixels) * channels);
    for (int x = 0; x < pixels; ++x)
        for (int c = 0; c < channels; ++c)
            line[x * channels + c] = static_cast<uint8_t>((x * (c + 3) + l * 11 + c * 40) & 0xFF);
    if (!white)
        for (int x = 0; x < pixels; ++x)
            for (int c = 4; c < channels; ++c) line[x * channels + c] = 0;
    return line;
}

TEST(InksetModes, EveryModeOpensHalftonesAndCloses) {
    for (const Mode& m : kModes) {
        se1test::LogLines().clear();
        {
            auto job = MakeJob(m, 77);
            ASSERT_EQ(job->Open(), 0) << m.mode << " " << m.name;
            EXPECT_EQ(job->prn->planeCount, m.planesAfter) << m.name;
            EXPECT_EQ(job->h->bitsPerDot, m.bits) << m.name;
            EXPECT_EQ(job->Plb(), m.bits * 12) << m.name;  // 77 dots: three 32-dot words per bit
            job->Page();
            long dots = 0;
            for (int l = 0; l < 8; ++l) {
                std::vector<uint8_t> line = Line(77, m.channels, l);
                const int r = job->Line(line);
                EXPECT_TRUE(r == 0 || r == 2002) << m.name << " " << r;
                for (uint8_t b : job->Planes()) dots += b != 0;
                // Nothing is printed past the line's last dot.
                for (int p = 0; p < job->prn->planeCount; ++p)
                    for (int x = 77; x < job->Plb() * 8 / m.bits; ++x)
                        ASSERT_EQ(m.bits == 1 ? job->Dot(p, x) : job->Code(p, x) != 0, false) << m.name;
            }
            EXPECT_GT(dots, 0) << m.name;
            job->EndPage();
            EXPECT_EQ(job->Close(), 0);
        }
        for (const char* suffix : {": init job", ": init page", ": exit page", ": exit job"})
            EXPECT_TRUE(se1test::Logged(std::string(m.name) + suffix)) << m.name << suffix;
    }
}

// A page without white prints nothing on the white planes; with white it does.
TEST(InksetModes, WhitePlanesFollowTheWhiteChannel) {
    for (const Mode& m : {kModes[23], kModes[24]}) {
        const int firstWhite = m.planesAfter - 5;
        for (bool white : {false, true}) {
            auto job = MakeJob(m, 200);
            ASSERT_EQ(job->Open(), 0);
            job->Page();
            long whiteDots = 0, colourDots = 0;
            for (int l = 0; l < 20; ++l) {
                std::vector<uint8_t> line = Line(200, m.channels, l, white);
                job->Line(line);
                for (int p = 0; p < job->prn->planeCount; ++p)
                    for (int x = 0; x < 200; ++x)
                        (p >= firstWhite ? whiteDots : colourDots) += job->Code(p, x) != 0;
            }
            EXPECT_GT(colourDots, 0);
            if (white)
                EXPECT_GT(whiteDots, 0) << m.name;
            else
                EXPECT_EQ(whiteDots, 0) << m.name;
        }
    }
}

// The three-black set limits at the job's total-ink limit: full ink on every channel at 200 %
// (8190 on the 12-bit scale) prints no more than two full inks' worth of droplets.
TEST(InksetModes, InkLimitHoldsOnOverLimitPixels) {
    const Mode m = kModes[2];  // EpsonSE1_K3, one bit per dot
    const int width = 500, lines = 100;
    for (int percent : {400, 200}) {
        auto job = MakeJob(m, width, percent);
        ASSERT_EQ(job->Open(), 0);
        job->Page();
        std::vector<uint8_t> line(static_cast<size_t>(width) * 4, 255);
        long dots = 0;
        for (int l = 0; l < lines; ++l) {
            job->Line(line);
            for (int p = 0; p < 8; ++p)
                for (int x = 0; x < width; ++x) dots += job->Dot(p, x);
        }
        const double inks = static_cast<double>(dots) / (width * lines);  // full inks per dot
        if (percent == 200)
            EXPECT_LE(inks, 2.0 * 1.01);
        else
            EXPECT_GT(inks, 2.5);
    }
}

// The routines on channel threads give the planes of one thread, line for line.
TEST(InksetModes, ChannelThreadsGiveTheSamePlanes) {
    // Every routine of the ink sets. Diffusion: CMYK, K3 and x880 in one and two bits, the six-plane
    // CMYKcm set, orange/green on the GS6000's own droplets, and the eight-, ten- and eleven-plane
    // sets. Screening: CMYK, x880 K3 and CMYcmK3 in one and two bits, and orange/green.
    const size_t diffusion[] = {0, 1, 2, 3, 12, 15, 16, 10, 5, 4, 22, 20, 23, 25};
    const size_t screening[] = {18, 17, 13, 14, 8, 9, 21};
    std::vector<Mode> modes;
    for (size_t row : diffusion) modes.push_back(kModes[row]);
    for (size_t row : screening) modes.push_back(kModes[row]);
    for (const Mode& m : modes) {
        std::vector<std::vector<uint8_t>> reference;
        for (int threads : {0, 2, 5, -1}) {
            se1test::LogLines().clear();
            auto job = MakeJob(m, 333, 300, threads);
            ASSERT_EQ(job->Open(), 0);
            inksettest::Lines out;
            // A page shorter than the lines the threads run behind, and one longer.
            for (int page = 0; page < 2; ++page) {
                job->Page();
                const int lines = page == 0 ? 12 : 90;
                bool ready = false;
                for (int l = 0; l < lines; ++l) {
                    std::vector<uint8_t> line = Line(333, m.channels, l + page);
                    const int r = inksettest::Feed(*job, line, out);
                    if (threads == 0) {
                        EXPECT_EQ(r, 0) << m.name;
                    } else {
                        // "No line ready" until the threads are far enough behind, then a line
                        // on every call.
                        if (ready)
                            EXPECT_EQ(r, 2002) << m.name << " threads " << threads << " line " << l;
                        else
                            EXPECT_TRUE(r == 2001 || r == 2002) << m.name << " " << r;
                        ready = ready || r == 2002;
                    }
                }
                if (threads != 0 && page == 1) {
                    EXPECT_TRUE(ready) << m.name << " threads " << threads;
                }
                EXPECT_EQ(inksettest::Drain(*job, out), 0) << m.name << " threads " << threads;
                job->EndPage();
            }
            ASSERT_EQ(out.size(), 102u) << m.name << " threads " << threads;
            if (threads != 0) {
                EXPECT_TRUE(se1test::Logged(std::string(m.name) + ": multithreaded halftoning on"));
            }
            if (reference.empty())
                reference = out;
            else
                EXPECT_TRUE(out == reference) << m.name << " threads " << threads;
        }
    }
}

int FailThreadCreation(const char* call) {
    return std::string(call) == "pthread_create" ? 11 : 0;
}

// A pipeline whose threads cannot start, or that finds the process's threads taken, leaves the
// job on one thread, says so, and prints the same planes.
TEST(InksetModes, PipelineThatCannotStartFallsBackToOneThread) {
    const Mode m = kModes[10];
    std::vector<uint8_t> single;
    {
        auto job = MakeJob(m, 100, 300, 0);
        ASSERT_EQ(job->Open(), 0);
        job->Page();
        std::vector<uint8_t> line = Line(100, 4, 1);
        job->Line(line);
        single = job->Planes();
    }
    for (int cause : {0, 1}) {
        se1test::LogLines().clear();
        inkset::MultiThreadedHalftone hog;
        if (cause == 0) SysLib::SetSyncFault(&FailThreadCreation);
        if (cause == 1) {
            ASSERT_EQ(hog.Start(inkset::MultiThreadedHalftone::ThreadLimit(), 1, 8), 0);
        }
        auto job = MakeJob(m, 100, 300, 4);
        ASSERT_EQ(job->Open(), 0);
        job->Page();
        SysLib::SetSyncFault(nullptr);
        const int error = cause == 0 ? inkset::kMthPoolFailed : inkset::kMthNoThreadsFree;
        EXPECT_TRUE(se1test::Logged("EpsonSE1VDS_x880K3: multithreaded halftoning cannot start (error " +
                                    std::to_string(error) + "), halftoning on one thread"));
        std::vector<uint8_t> line = Line(100, 4, 1);
        EXPECT_EQ(job->Line(line), 0);
        EXPECT_TRUE(job->Planes() == single);
    }
    EXPECT_EQ(inkset::MultiThreadedHalftone::ThreadsInUse(), 0);
}

// Every finished line goes to the output debug image as the planes stand after it.
struct DebugCapture {
    const Job* job = nullptr;
    std::vector<std::vector<uint8_t>> lines;
};
DebugCapture g_capture;
DbgImageDesc g_image{};

void* OpenImage(const DbgImageDesc* d) {
    g_image = *d;
    return &g_image;
}
void WriteLine(void*, const uint8_t* planes) {
    const Job& job = *g_capture.job;
    g_capture.lines.emplace_back(planes, planes + static_cast<size_t>(job.Plb()) * job.prn->planeCount);
}
void CloseImage(void*) {}
DbgOutInterface g_debugOut = {nullptr, nullptr, nullptr, nullptr, &OpenImage, &WriteLine, &CloseImage};

TEST(InksetModes, EveryFinishedLineReachesTheDebugImage) {
    for (const Mode& m : kModes) {
        // On channel threads a line is finished when it is handed out, behind the call that
        // brought it: the image gets it then, in order. 30 lines run past the lag.
        inksettest::Lines alone;
        for (int threads : {0, 4}) {
            SCOPED_TRACE(testing::Message() << m.name << " threads " << threads);
            auto job = MakeJob(m, 77, 400, threads);
            job->prn->bWriteOutputTiff = true;
            job->h->pDbgInterface = &g_debugOut;
            job->h->pOutputImageDesc = std::make_unique<DbgImageDesc>();
            g_capture = DebugCapture{job.get(), {}};
            ASSERT_EQ(job->Open(), 0);
            EXPECT_EQ(job->h->pOutputImageDesc->width, job->Plb());
            EXPECT_EQ(job->h->pOutputImageDesc->bitsPerSample, m.bits);
            job->Page();
            inksettest::Lines planes;
            for (int l = 0; l < 30; ++l) {
                std::vector<uint8_t> line = Line(77, m.channels, l);
                inksettest::Feed(*job, line, planes);
            }
            EXPECT_EQ(inksettest::Drain(*job, planes), 0);
            job->EndPage();
            ASSERT_EQ(planes.size(), 30u);
            ASSERT_EQ(g_capture.lines.size(), planes.size());
            for (size_t l = 0; l < planes.size(); ++l)
                EXPECT_TRUE(g_capture.lines[l] == planes[l]) << "line " << l;
            if (threads == 0)
                alone = planes;
            else
                EXPECT_TRUE(planes == alone);
            job->Close();
            job->h->pDbgInterface = nullptr;
        }
    }
}

// The three-black sets print light black (bank table 17) on the plane of colour code 16 and
// light-light black (table 16) on the plane of code 48: planes 6 and 7 of the eight-plane sets,
// 8 and 9 of the ten-plane set with orange and green.
TEST(InksetModes, LightBlackPlaneComesBeforeLightLightBlack) {
    struct Case {
        size_t mode;     // row of kModes
        int inkedTable;  // the only black share that gives ink
        int plane;       // the only plane printed
    };
    const Case cases[] = {{25, 17, 8}, {25, 16, 9}, {3, 17, 6}, {3, 16, 7}, {7, 17, 6}, {7, 16, 7}};
    for (const Case& c : cases) {
        const Mode& m = kModes[c.mode];
        SCOPED_TRACE(testing::Message() << m.name << " table " << c.inkedTable);
        auto job = MakeJob(m, 200);
        for (int t : {3, 16, 17, 25})
            for (int i = 0; i < 256; ++i)
                job->h->lutBank[size_t(t)][size_t(i)] = uint16_t(t == c.inkedTable ? i * 4095 / 255 : 0);
        ASSERT_EQ(job->Open(), 0);
        job->Page();
        std::vector<uint8_t> line(size_t(200 * m.channels), 0);
        for (int x = 0; x < 200; ++x) line[size_t(x * m.channels + 3)] = 160;  // black only
        std::vector<long> dots(size_t(m.planesAfter), 0);
        for (int l = 0; l < 20; ++l) {
            job->Line(line);
            for (int p = 0; p < m.planesAfter; ++p)
                for (int x = 0; x < 200; ++x) dots[size_t(p)] += job->Code(p, x) != 0;
        }
        for (int p = 0; p < m.planesAfter; ++p) {
            if (p == c.plane)
                EXPECT_GT(dots[size_t(p)], 0) << "plane " << p;
            else
                EXPECT_EQ(dots[size_t(p)], 0) << "plane " << p;
        }
    }
}

}  // namespace
