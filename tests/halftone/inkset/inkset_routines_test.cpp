#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "halftone/se1/se1_job_fixture.h"

namespace {

using se1test::FlatLine;
using se1test::Job;

// A job of `mode` with the back-end's plane count and bit depth.
struct Case {
    int mode, model, planes, bits, xdpi, ydpi;
    const char* name;
};

std::unique_ptr<Job> MakeJob(const Case& c, int width, int percent = 400) {
    auto job = std::make_unique<Job>(c.mode, width, c.planes, 1, c.xdpi, c.ydpi, percent);
    job->prn->modelID = c.model;
    job->h->bitsPerDot = c.bits;
    return job;
}

int CountCode(const Job& job, int plane, int width, int code, int bits) {
    int n = 0;
    for (int x = 0; x < width; ++x)
        n += bits == 1 ? (job.Dot(plane, x) ? 1 : 0) == code : job.Code(plane, x) == code;
    return n;
}

// The first remote-mode target's two modes: 83 one bit per dot, 79 two bits per dot.
TEST(InksetRoutines, CmykModesOpenAndLogAsTheBackEndSetThem) {
    const Case cases[] = {{83, 135, 4, 1, 2880, 1440, "EpsonSE1_CMYK"},
                          {83, 135, 4, 1, 360, 360, "EpsonSE1_CMYK"},
                          {79, 135, 4, 2, 1440, 720, "EpsonSE1VDS_CMYK"},
                          {79, 135, 8, 2, 720, 720, "EpsonSE1VDS_CMYK"}};
    for (const Case& c : cases) {
        se1test::LogLines().clear();
        {
            auto jobPtr = MakeJob(c, 70);
            Job& job = *jobPtr;
            ASSERT_EQ(job.Open(), 0) << c.name;
            EXPECT_EQ(job.prn->planeCount, c.planes);
            EXPECT_EQ(job.h->bitsPerDot, c.bits);
            // 70 dots round up to 96: three 32-dot words per bit.
            EXPECT_EQ(job.Plb(), c.bits * 12);
            job.Page();
            std::vector<uint8_t> line = FlatLine(70, 200, 100, 50, 20);
            EXPECT_EQ(job.Line(line), 0);
            job.EndPage();
            EXPECT_EQ(job.Close(), 0);
        }
        for (const char* suffix : {": init job", ": init page", ": exit page", ": exit job"})
            EXPECT_TRUE(se1test::Logged(std::string(c.name) + suffix)) << c.name << suffix;
    }
}

// A flat tint prints the level the linearization asks: byte 128 through the even bank is
// 128 x 4095 / 255 = 2055, so about half of the dots (2055 / 4095 = 50.2 %) on every ink.
TEST(InksetRoutines, OneBitFlatTintPrintsTheLinearizedDensity) {
    const Case c{83, 0, 4, 1, 720, 720, "EpsonSE1_CMYK"};
    const int width = 1000, lines = 200;
    auto jobPtr = MakeJob(c, width);
    Job& job = *jobPtr;
    ASSERT_EQ(job.Open(), 0);
    job.Page();
    std::vector<uint8_t> line = FlatLine(width, 128, 128, 128, 128);
    long dots[4] = {};
    for (int l = 0; l < lines; ++l) {
        ASSERT_EQ(job.Line(line), 0);
        for (int p = 0; p < 4; ++p) dots[p] += CountCode(job, p, width, 1, 1);
    }
    for (int p = 0; p < 4; ++p)
        EXPECT_NEAR(static_cast<double>(dots[p]) / (width * lines), 2055.0 / 4095.0, 0.01 * 2055.0 / 4095.0)
            << "plane " << p;
}

// Two bits per dot: each droplet size prints the share its droplet table gives the level, where
// the shares leave room for each other (in the highlights and middle tones; above, the larger
// sizes take the dots first). A share of a few levels takes some hundred lines to build up.
TEST(InksetRoutines, TwoBitFlatTintPrintsEachDropletShare) {
    const Case c{79, 0, 4, 2, 1440, 720, "EpsonSE1VDS_CMYK"};
    const int width = 1000, lines = 200;
    for (int byte : {40, 100, 128}) {
        auto jobPtr = MakeJob(c, width);
        Job& job = *jobPtr;
        ASSERT_EQ(job.Open(), 0);
        job.Page();
        std::vector<uint8_t> line = FlatLine(width, static_cast<uint8_t>(byte), 0, 0, 0);
        long count[4] = {};
        for (int l = 0; l < lines; ++l) {
            ASSERT_EQ(job.Line(line), 0);
            for (int code = 1; code <= 3; ++code) count[code] += CountCode(job, 0, width, code, 2);
            for (int p = 1; p < 4; ++p) ASSERT_EQ(CountCode(job, p, width, 0, 2), width) << "plane " << p;
        }
        const int level = byte * 4095 / 255;
        const uint16_t* share[4] = {nullptr, job.h->pDotLuts[0], job.h->pDotLuts[1], job.h->pDotLuts[2]};
        for (int code = 1; code <= 3; ++code) {
            const double want = share[code][level] / 4095.0;
            EXPECT_NEAR(static_cast<double>(count[code]) / (width * lines), want, 0.01 * want + 0.002)
                << "byte " << byte << " code " << code;
        }
    }
}

}  // namespace
