// Stylus Photo 2100/2200: the seam rows of a steady 720 x 720 pass print one dot of the pass's
// phase per byte, the one chosen by the row and the plane's parity, so that the pass eight
// later prints the other. The page rebuild cannot see which pass printed which dot; the rows of
// the pass can.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "backend/escp2_legacy/photo2100.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

namespace {

// A whole row of one phase packs two dots of value 3 per source byte: FF. A seam row keeps one
// of them: the earlier dot of the phase (C0 or 30 of the source byte, the high half of the
// nibble, CC) when (index + parity) is odd, the later (0C or 03, the low half, 33) when even.
uint8_t SeamPart(int index, int parity) {
    return (index + parity) % 2 == 0 ? 0x33 : 0xCC;
}

// Rows of the ninth pass (phase 1, 43 lines below the eighth). Its rows 86 to 95 are its own
// seam. Its rows 0 to 9 print what the first pass (phase 1, 21 rows from head row 5, 128 - 64
// lines = 16 rows higher) left of its seam rows: head rows 16 to 25, its row indices 11 to 20,
// so the other dot of SeamPart(row + 11).
uint8_t WantedRow(int row, int parity) {
    if (row >= 86) return SeamPart(row, parity);
    if (row < 10) return SeamPart(row + 11, parity) == 0x33 ? 0xCC : 0x33;
    return 0xFF;
}

}  // namespace

TEST(Photo2100Pins, SeamRowsOfASteadyPassAlternateByPlaneParity) {
    // Plane order C, M, Y, K, lc, lm, lk; ESC i codes 02, 01, 04, 00, 12, 11, 10; the seam
    // parity of the planes 0, 1, 0, 1, 1, 0, 0.
    const std::map<uint8_t, int> parityOfCode = {{0x02, 0}, {0x01, 1}, {0x04, 0}, {0x00, 1},
                                                 {0x12, 1}, {0x11, 0}, {0x10, 0}};
    Bench bench;
    const int dots = 64;
    bench.Setup(720, 720, 7, 7, dots, 2);
    // Every dot inked at its largest size. 382 lines start the weave and leave 338 held; 43 more
    // make 381 held, more than 380: one steady pass, the ninth of the page.
    PagePlanes page;
    page.planes = 7;
    page.planeBytes = PlaneBytes(dots, 2);
    page.bitsPerDot = 2;
    page.lines.assign(382 + 43, std::vector<uint8_t>(7u * page.planeBytes, 0xFF));
    ASSERT_EQ(bench.PrintPage(page, OpenPagePhoto2100), 0);

    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.pages.size(), 1u);
    std::vector<const prndecode::Pass*> moved;
    for (const prndecode::Pass& pass : r.pages[0].passes)
        if (pass.command != static_cast<size_t>(-1)) moved.push_back(&pass);
    ASSERT_GT(moved.size(), 8u);
    const prndecode::Pass& steady = *moved[8];
    EXPECT_EQ(steady.move, 43);
    ASSERT_EQ(steady.rasters.size(), 7u);

    for (size_t index : steady.rasters) {
        const prndecode::RasterBlock& block = r.rasters[index];
        ASSERT_EQ(parityOfCode.count(block.colour), 1u) << int(block.colour);
        const int parity = parityOfCode.at(block.colour);
        ASSERT_EQ(block.rows, 96);
        // The block's rows begin with the pass rows of h = 8 bytes.
        const int h = page.planeBytes / 2;
        ASSERT_GE(block.bytesPerRow, h);
        for (int row = 0; row < 96; ++row) {
            const uint8_t want = WantedRow(row, parity);
            for (int i = 0; i < h; ++i) {
                ASSERT_EQ(block.data[static_cast<size_t>(row) * block.bytesPerRow + i], want)
                    << "colour " << int(block.colour) << " row " << row << " byte " << i;
            }
        }
    }
}

namespace {

std::string HexOf(const std::vector<uint8_t>& bytes) {
    std::string out;
    char b[4];
    for (uint8_t v : bytes) {
        std::snprintf(b, sizeof b, "%s%02X", out.empty() ? "" : " ", v);
        out += b;
    }
    return out;
}

}  // namespace

// Page length, page format and paper size of the header, in the page unit (the vertical
// resolution), from the medium's size in 1/10 mm; on roll paper the size is the image's plus
// 6 mm, each side rounded to the nearest 1/10 mm; a borderless page cut by the printer gets
// 12 mm more.
TEST(Photo2100Pins, PageSizeOfTheHeader) {
    struct Case {
        int resX, printWidth, source, borderless, cutting;
        const char* length;  // ESC ( C: height x 720 / 254, truncated
        const char* format;  // ESC ( c: 0 and the same, rounded up
        const char* paper;   // ESC ( S: width x 720 / 254 rounded up, and the rounded-up length
    } cases[] = {
        // 2100 x 2970: 5952.76 -> 5953 (17 41), 8418.90 -> 8418 (20 E2) and 8419 (20 E3).
        {720, 64, 1, 0, 0, "E2 20 00 00", "00 00 00 00 E3 20 00 00", "41 17 00 00 E3 20 00 00"},
        // 3090 high: 8759.06 -> 8759 (22 37) and 8760 (22 38).
        {720, 64, 13, 1, 2, "37 22 00 00", "00 00 00 00 38 22 00 00", "41 17 00 00 38 22 00 00"},
        // Borderless without the printer's cut: no extra length.
        {720, 64, 13, 1, 1, "E2 20 00 00", "00 00 00 00 E3 20 00 00", "41 17 00 00 E3 20 00 00"},
        // Roll: 700 dots at 720 -> 246.94 + 0.5 -> 247 + 60 = 307; 1000 lines -> 352.78 + 0.5 ->
        // 353 + 60 = 413. 413 x 720 / 254 = 1170.71 -> 1170 (04 92), 1171 (04 93); 307 -> 870.24
        // -> 871 (03 67).
        {720, 700, 9, 0, 0, "92 04 00 00", "00 00 00 00 93 04 00 00", "67 03 00 00 93 04 00 00"},
        // Roll at 1440 across: 64 dots -> 11.29 + 0.5 -> 11 + 60 = 71 -> 201.26 -> 202 (CA).
        {1440, 64, 9, 0, 0, "92 04 00 00", "00 00 00 00 93 04 00 00", "CA 00 00 00 93 04 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.resX) + " source " + std::to_string(c.source) + " borderless " +
                     std::to_string(c.borderless) + " cutting " + std::to_string(c.cutting));
        Bench bench;
        bench.Setup(c.resX, 720, 7, 7, 64, 2);
        bench.prn.mediaSource = c.source;
        bench.prn.bBorderless = c.borderless;
        bench.prn.cuttingMode = c.cutting;
        bench.prn.printHeight = 1000;
        bench.prn.printWidth = c.printWidth;
        ASSERT_EQ(OpenPagePhoto2100(&bench.prn), 0);
        const prndecode::Result r = bench.Decode();
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        std::vector<std::string> length, format, paper;
        for (const prndecode::Command& cmd : r.commands) {
            if (cmd.name == "ESC ( C") length.push_back(HexOf(cmd.params));
            if (cmd.name == "ESC ( c") format.push_back(HexOf(cmd.params));
            if (cmd.name == "ESC ( S") paper.push_back(HexOf(cmd.params));
        }
        EXPECT_EQ(length, std::vector<std::string>{c.length});
        EXPECT_EQ(format, std::vector<std::string>{c.format});
        EXPECT_EQ(paper, std::vector<std::string>{c.paper});
    }
}
