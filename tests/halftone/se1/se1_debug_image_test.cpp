/*
 * Runs a short job for each of a range of modes with stub output routines installed, then checks
 * the image description and the number of lines written. Opening the job fills in the description,
 * so the interface and a description to fill must be on the handle before that. The stubs keep
 * their state in file-level variables, which all cases share, so the line count is cleared for
 * each case before its first line.
 */
#include <gtest/gtest.h>

#include "se1_job_fixture.h"

namespace {

int g_linesWritten = 0;
DbgImageDesc g_opened{};

void* OpenImage(const DbgImageDesc* d) {
    // The description is copied, and the address of the copy serves as the non-null image handle
    // that the writer and closer receive.
    g_opened = *d;
    return &g_opened;
}
void WriteLine(void*, const uint8_t*) {
    ++g_linesWritten;
}
void CloseImage(void*) {}

// The first four entries are null, so the modes run here may call only the open, write and close
// routines.
DbgOutInterface g_debugOut = {nullptr, nullptr, nullptr, nullptr, &OpenImage, &WriteLine, &CloseImage};

// With the debug-output library present the set-ups describe the planes to the output image,
// and every finished line, empty ones included, goes to it: every routine hands each line on.
TEST(DebugImage, SetUpsDescribeThePlanes) {
    struct Case {
        int mode, planes, model;
        // The colour code need not equal the plane count: mode 5 is run with 4 planes and expects
        // 7, whereas mode 26 expects 4 for 4 planes and 7 for 7.
        int colorCode, bits, planesCode;
        int xdpi = 720, ydpi = 720;
        int afterBits = 0;  // the field after the bits per sample
    };
    const Case cases[] = {
        {2, 4, 150, 4, 1, 0},
        {3, 4, 150, 6, 1, 0},
        {5, 4, 150, 7, 1, 0},
        {6, 4, 150, 14, 1, 0},
        {26, 4, 150, 4, 1, -1},
        {26, 7, 150, 7, 1, -1},
        {32, 4, 134, 14, 1, 2},
        {32, 4, 150, 14, 1, 3},
        {43, 4, 150, 14, 2, 3},
        {35, 6, 150, 6, 2, -1},
        {1, 4, 150, 4, 1, 0},
        {4, 6, 150, 6, 1, 0},
        {27, 4, 150, 4, 1, -1},
        {27, 6, 150, 6, 1, -1},
        {36, 7, 150, 7, 2, -1},
        {37, 7, 150, 7, 2, -1},
        {38, 4, 150, 7, 2, -1},
        {39, 4, 150, 4, 2, -1},
        {41, 6, 150, 6, 2, -1},
        {42, 4, 150, 4, 2, -1},
        {44, 8, 134, 14, 2, 2, 1440, 1440},
        {44, 8, 134, 14, 2, 2, 1440, 720},
        {14, 4, 150, 4, 2, 0},
        {14, 6, 150, 6, 2, 0},
        {15, 6, 150, 6, 2, 0, 1440, 720},
        {16, 4, 150, 7, 2, 0},
        {17, 4, 150, 7, 2, 0, 1440, 720},
        {18, 4, 150, 4, 2, 0},
        {19, 4, 150, 14, 2, 0},
        {20, 8, 150, 14, 2, 0},
        {21, 8, 150, 14, 2, 0, 1440, 1440},
        // The photo printer's own set-up leaves the layout code alone.
        {23, 8, 134, 14, 2, -1, 1440, 1440, 2},
        {23, 8, 134, 14, 2, -1, 1440, 720, 2},
    };
    for (const Case& c : cases) {
        se1test::Job job(c.mode, 70, c.planes, 1, c.xdpi, c.ydpi);
        job.prn->modelID = c.model;
        job.prn->bWriteOutputTiff = true;
        job.h->pDbgInterface = &g_debugOut;
        job.h->pOutputImageDesc = std::make_unique<DbgImageDesc>();
        // The preset of -1 shows whether a set-up wrote the field: cases that expect -1 are those
        // where it must stay untouched.
        job.h->pOutputImageDesc->planesCode = -1;
        ASSERT_EQ(job.Open(), 0);
        const DbgImageDesc& d = *job.h->pOutputImageDesc;
        // The image width is the byte length of one plane line, not the 70 dots of the job.
        EXPECT_EQ(d.width, job.prn->planeLineBytes) << c.mode;
        EXPECT_EQ(d.sampleFormat, 32773);
        EXPECT_EQ(d.bitsPerSample, c.bits);
        EXPECT_EQ(d.colorCode, c.colorCode) << c.mode;
        EXPECT_EQ(d.planesCode, c.planesCode) << c.mode;
        EXPECT_EQ(d.reserved[0], c.afterBits) << c.mode;
        g_linesWritten = 0;
        job.Page();
        std::vector<uint8_t> white = se1test::FlatLine(70, 0, 0, 0, 0);
        std::vector<uint8_t> tint = se1test::FlatLine(70, 50, 60, 70, 80);
        job.Line(white);
        job.Line(tint);
        job.Line(white);
        // Three lines must give exactly three calls, so a routine may neither leave early on a
        // white line nor write once per plane.
        EXPECT_EQ(g_linesWritten, 3) << c.mode << " at " << c.xdpi << "x" << c.ydpi;
        job.EndPage();
        job.Close();
    }
}

}  // namespace
