// Printer calibration (grid checks, tetrahedral interpolation, the read through the library)
// and the visual-correction reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "abi/kln_abi.h"
#include "core_test_support.h"
#include "job/calibration.h"
#include "job/visual_correction.h"
#include "support/fifo_trap.h"
#include "support/terminal_trap.h"

using namespace coretest;

namespace {

// A grid of n nodes per axis whose node (i, j, k) holds f(i, j, k) (three words), with the
// header the library writes.
std::vector<uint16_t> MakeGrid(int n, const std::function<std::array<uint16_t, 3>(int, int, int)>& f) {
    std::vector<uint16_t> g(CalibrationGridWords(n), 0);
    g[0] = static_cast<uint16_t>(n);
    g[1] = static_cast<uint16_t>(n * n);
    g[2] = static_cast<uint16_t>(n);
    g[3] = 1;
    // The corner offsets count words, three to a node: one step in red skips n * n nodes, one in
    // green n, one in blue 1. For n = 3, words 5 to 11 hold 27, 9, 3, 36, 30, 12, 39. Words 1 to 3
    // hold the single steps counted in nodes.
    const int r = 3 * n * n, gg = 3 * n, b = 3;
    const int corners[7] = {r, gg, b, r + gg, r + b, gg + b, r + gg + b};
    for (int c = 0; c < 7; ++c) g[5 + c] = static_cast<uint16_t>(corners[c]);
    size_t w = kGridHeaderWords;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                const auto v = f(i, j, k);
                g[w++] = v[0];
                g[w++] = v[1];
                g[w++] = v[2];
            }
    return g;
}

uint16_t IdentityNode(int i, int n) {
    // Spreads 0 to 255 over the nodes and widens it to 16 bits, since 255 * 257 = 65535. With n =
    // 3 the middle node is 127.5 * 257 = 32767.5, truncated to 32767.
    return static_cast<uint16_t>(i * (255.0 / (n - 1)) * 257);
}

std::vector<uint16_t> IdentityGrid(int n) {
    return MakeGrid(n, [n](int i, int j, int k) {
        return std::array<uint16_t, 3>{IdentityNode(i, n), IdentityNode(j, n), IdentityNode(k, n)};
    });
}

std::array<uint8_t, 3> Interpolate(const std::vector<uint16_t>& grid, int r, int g, int b) {
    std::array<uint8_t, 3> rgb = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
    MccInterpolateTetra(rgb.data(), grid.data());
    return rgb;
}

std::string GridFile(const std::vector<uint16_t>& grid) {
    std::string s = "KLNSTUB 1\nMCC " + std::to_string(grid[0]) + "\n";
    for (size_t w = kGridHeaderWords; w < grid.size(); ++w) s += std::to_string(grid[w]) + " ";
    return s + "\n";
}

}  // namespace

TEST(CalibrationGrid, NodeCountsAndHeadersOutsideTheLayoutAreRefused) {
    const auto good = IdentityGrid(3);
    EXPECT_EQ(CopyCalibrationGrid(good.data(), good.size()).size(), good.size());
    for (uint16_t n : {0, 2, 257}) {
        auto g = good;
        g[0] = n;
        EXPECT_TRUE(CopyCalibrationGrid(g.data(), g.size()).empty()) << n;
    }
    // A grid longer than the words the library filled would be read past their end.
    EXPECT_TRUE(CopyCalibrationGrid(good.data(), good.size() - 1).empty());
    const auto big = IdentityGrid(38);
    // A node count of 38 needs 3 * 38^3 = 164616 node words, more than kGridWords allows, while 37
    // needs 151959 and fits. The length passed for 37 may exceed the vector, so only the words
    // that the node count calls for may be read.
    EXPECT_TRUE(CopyCalibrationGrid(big.data(), LINSTRUCTGUI::kGridWords).empty());
    const auto largest = IdentityGrid(37);
    EXPECT_FALSE(CopyCalibrationGrid(largest.data(), LINSTRUCTGUI::kGridWords).empty());
    // Corner offsets or strides that do not describe the grid's own layout.
    for (size_t word : {1, 3, 5, 11}) {
        // Adding 3 moves a stride by three nodes (words 1 and 3) or a corner offset by one node
        // (words 5 and 11). A corner taken from such an offset would be the wrong node, or lie
        // past the end.
        auto g = good;
        g[word] = static_cast<uint16_t>(g[word] + 3);
        EXPECT_TRUE(CopyCalibrationGrid(g.data(), g.size()).empty()) << "word " << word;
    }
}

TEST(CalibrationGrid, IdentityIsRecognisedAndOneUnitBreaksIt) {
    for (int n : {3, 5, 17}) {
        auto g = IdentityGrid(n);
        EXPECT_TRUE(IsIdentityGrid(g)) << n;
        g[kGridHeaderWords + 3 * 7 + 1] += 1;
        EXPECT_FALSE(IsIdentityGrid(g)) << n;
    }
    const auto three = IdentityGrid(3);
    EXPECT_EQ(three[kGridHeaderWords + 2 + 3], 32767);  // node (0, 0, 1), blue word
    EXPECT_EQ(three[kGridHeaderWords + 2 + 6], 65535);
}

TEST(CalibrationInterpolation, LinearGridsAreReproducedInEveryTetrahedron) {
    // A linear mapping is exact under tetrahedral interpolation, whichever tetrahedron a colour
    // falls in, so every corner offset is exercised. Permuting the channels shows which corner
    // feeds which output.
    for (int n : {3, 5}) {
        // The first output takes the blue axis, the second the red and the third the green, so a
        // mix-up of corners cannot hide behind outputs that each follow their own input.
        const auto grid = MakeGrid(n, [n](int i, int j, int k) {
            return std::array<uint16_t, 3>{IdentityNode(k, n), IdentityNode(i, n), IdentityNode(j, n)};
        });
        // Steps of 17, 15 and 51 all divide 255, so each loop reaches both ends. Together they
        // give many orders of the three fractions, and that order decides the tetrahedron.
        for (int r = 0; r < 256; r += 17)
            for (int g = 0; g < 256; g += 15)
                for (int b = 0; b < 256; b += 51) {
                    const auto out = Interpolate(grid, r, g, b);
                    EXPECT_NEAR(out[0], b, 1) << r << "," << g << "," << b;
                    EXPECT_NEAR(out[1], r, 1);
                    EXPECT_NEAR(out[2], g, 1);
                }
    }
}

TEST(CalibrationInterpolation, White255ReadsOnlyTheLastNodeAndBlackOnlyTheFirst) {
    // The grid is exactly as long as its nodes: a read past the last one is caught by the
    // sanitizer.
    auto grid = MakeGrid(3, [](int i, int j, int k) {
        return std::array<uint16_t, 3>{static_cast<uint16_t>(i * 1000), static_cast<uint16_t>(j * 1000),
                                       static_cast<uint16_t>(k * 1000)};
    });
    // 255 falls exactly on the last of the three nodes, where no next node exists, so the result
    // must come from node (2, 2, 2) alone. The words written here are multiples of 257 and divide
    // back to 200, 100 and 50.
    const size_t last = grid.size() - 3;
    grid[last] = 257 * 200;
    grid[last + 1] = 257 * 100;
    grid[last + 2] = 257 * 50;
    grid[kGridHeaderWords] = 257 * 9;
    EXPECT_EQ(Interpolate(grid, 255, 255, 255), (std::array<uint8_t, 3>{200, 100, 50}));
    EXPECT_EQ(Interpolate(grid, 0, 0, 0), (std::array<uint8_t, 3>{9, 0, 0}));
}

TEST(CalibrationInterpolation, EqualFractionsBlendTheDiagonal) {
    // Input 64 on every channel of a 3-node grid: fraction 64 x 257 x 2 / 65535 in each.
    auto grid = MakeGrid(3, [](int, int, int) { return std::array<uint16_t, 3>{0, 0, 0}; });
    // Node (1, 1, 1) is 9 + 3 + 1 = 13 nodes in. Equal fractions put the colour on the diagonal
    // between it and node (0, 0, 0), so the other six corners get no weight. With f = 0.502 the
    // red word gives 65535 * f / 257 = 128, and green gives 50.2, rounded to 50.
    const size_t n7 = kGridHeaderWords + 3 * (9 + 3 + 1);
    grid[n7] = 65535;
    grid[n7 + 1] = 257 * 100;
    grid[n7 + 2] = 0;
    const double f = 64 * 257 * 2 / 65535.0;
    const auto out = Interpolate(grid, 64, 64, 64);
    EXPECT_EQ(out[0], static_cast<int>(65535 * f / 257 + 0.5));
    EXPECT_EQ(out[1], static_cast<int>(257 * 100 * f / 257 + 0.5));
    EXPECT_EQ(out[2], 0);
    // Null grid: nothing changes.
    std::array<uint8_t, 3> rgb = {1, 2, 3};
    MccInterpolateTetra(rgb.data(), nullptr);
    EXPECT_EQ(rgb, (std::array<uint8_t, 3>{1, 2, 3}));
}

TEST(CalibrationRead, ThroughTheStandInLibrary) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    std::vector<uint8_t> table(kCalibrationTableSize);

    // No grid in the file: the library answers an identity grid, calibration stays off.
    EXPECT_EQ(ReadMCCCalibration(table.data(), LayoutFixture(4), StubFolder()), -1);
    EXPECT_EQ(ReadMCCCalibration(table.data(), dir.File("id.kln", GridFile(IdentityGrid(3))), StubFolder()),
              -1);

    // One unit off the identity: the table is built; black maps through node (0, 0, 0) alone.
    auto nearly = IdentityGrid(3);
    nearly[kGridHeaderWords + 3 * 13] += 1;  // the middle node's red word
    ASSERT_EQ(ReadMCCCalibration(table.data(), dir.File("near.kln", GridFile(nearly)), StubFolder()), 0);
    const uint8_t* black = &table[CalibrationIndex(0, 0, 0)];
    EXPECT_EQ(black[0] + black[1] + black[2], 0);

    // A channel permutation: every entry is the permuted colour.
    const auto swap = MakeGrid(3, [](int i, int j, int k) {
        return std::array<uint16_t, 3>{IdentityNode(k, 3), IdentityNode(j, 3), IdentityNode(i, 3)};
    });
    ASSERT_EQ(ReadMCCCalibration(table.data(), dir.File("swap.kln", GridFile(swap)), StubFolder()), 0);
    // The sampled colours include both ends of the range and values between nodes, whose entries
    // have to be interpolated.
    for (unsigned r : {0u, 1u, 100u, 255u})
        for (unsigned g : {0u, 77u, 255u})
            for (unsigned b : {0u, 200u, 254u}) {
                const uint8_t* e = &table[CalibrationIndex(r, g, b)];
                EXPECT_NEAR(e[0], b, 1);
                EXPECT_NEAR(e[1], g, 1);
                EXPECT_NEAR(e[2], r, 1);
            }
}

TEST(CalibrationRead, LibraryFailuresGiveTheirCodes) {
    // Sixteen bytes are enough only because each of these calls fails before the table is filled;
    // one that succeeded would need kCalibrationTableSize.
    std::vector<uint8_t> table(16);
    TempDir empty;
    EXPECT_EQ(ReadMCCCalibration(nullptr, "x.kln", StubFolder()), -1);
    // A folder without a library gives -2, the no_entry and null_table ones -3, and empty_table
    // -4. A null destination gives -1, the same answer as an identity grid or a missing
    // linearization file.
    EXPECT_EQ(ReadMCCCalibration(table.data(), "x.kln", empty.path()), -2);
    EXPECT_EQ(ReadMCCCalibration(table.data(), "x.kln", TestLibFolder("no_entry")), -3);
    EXPECT_EQ(ReadMCCCalibration(table.data(), "x.kln", TestLibFolder("null_table")), -3);
    EXPECT_EQ(ReadMCCCalibration(table.data(), "x.kln", TestLibFolder("empty_table")), -4);
    if (StubsBuilt()) {
        EXPECT_EQ(ReadMCCCalibration(table.data(), "/nonexistent.kln", StubFolder()), -1);
    }
}

TEST(CalibrationRead, AFileThatIsNotRegularNeverReachesTheLibrary) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    prntest::NotRegularFiles things(dir.path(), ".kln");
    ASSERT_TRUE(things.made());
    std::vector<uint8_t> table(kCalibrationTableSize);
    for (const std::string& path : things.Paths()) {
        SCOPED_TRACE(path);
        Log log;
        auto prn = MakeDriver(log);
        prn->applicationFolder = StubFolder();
        int result = 0;
        // Opening a FIFO for reading normally waits until a writer opens it, so the kind of file
        // has to be found out without a blocking open; otherwise the job would hang here.
        EXPECT_FALSE(things.fifo.Holds([&] { result = prn->ReadMCCFile(table.data(), path); }));
        EXPECT_EQ(result, -5);
        EXPECT_TRUE(log.Has(
            1000, "CVodraPrn::ReadMCCFile: linearization file \"" + path + "\" is not a regular file"))
            << testing::PrintToString(log.Texts());
    }
}

TEST(CalibrationRead, ALinkToATerminalNeverBecomesTheHostsTerminal) {
    SKIP_WITHOUT_STUBS();
    TempDir dir;
    const std::string link = dir / "terminal.kln";
    std::vector<uint8_t> table(kCalibrationTableSize);
    // On Linux a session leader without a controlling terminal can acquire one by opening a
    // terminal without O_NOCTTY; from then on ^C there sends SIGINT. A negative result means there
    // was no pseudo-terminal to try with, 0 that none was acquired.
    const int taken =
        prntest::TakesATerminal(link, [&] { ReadMCCCalibration(table.data(), link, StubFolder()); });
    if (taken < 0) GTEST_SKIP() << "no pseudo-terminal here";
    EXPECT_EQ(taken, 0) << "one ^C on that terminal would stop the host";
}

TEST(CalibrationApply, OnlyTheFirstThreeBytesOfEachPixelAndOnlyWithAWideEnoughStride) {
    Log log;
    auto prn = MakeDriver(log);
    std::vector<uint8_t> table(kCalibrationTableSize);
    uint8_t* e = &table[CalibrationIndex(1, 2, 3)];
    e[0] = 7;
    e[1] = 8;
    e[2] = 9;
    std::vector<uint8_t> line = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    EXPECT_EQ(prn->ApplyPrinterCalibration(2, line.data(), 4, table.data()), 0);
    EXPECT_EQ(line, (std::vector<uint8_t>{7, 8, 9, 4, 7, 8, 9, 4, 1, 2, 3, 4}));
    auto before = line;
    // A stride of 2 cannot hold three colour bytes, so the line is left alone, as with a null
    // table or a null line; all three calls still return 0.
    EXPECT_EQ(prn->ApplyPrinterCalibration(3, line.data(), 2, table.data()), 0);
    EXPECT_EQ(prn->ApplyPrinterCalibration(3, line.data(), 4, nullptr), 0);
    EXPECT_EQ(prn->ApplyPrinterCalibration(3, nullptr, 4, table.data()), 0);
    EXPECT_EQ(line, before);
}

// ---------------------------------------------------------------- visual correction

namespace {

// One block: a word, k real pairs, then `pairs` (index, value) pairs of value(j), a word.
std::string Block(int pairs, const std::function<int(int)>& value, int k = 1) {
    std::string s = "CURVE " + std::to_string(k);
    for (int i = 0; i < k; ++i) s += " 0.5 1.25";
    // The index runs down from 255 while value(j) follows the position, so a table filled by index
    // instead of in the order of the pairs would come out reversed.
    for (int j = 0; j < pairs; ++j) s.append(" ").append(std::to_string(255 - j)).append(" ").append(std::to_string(value(j)));
    return s + (pairs == 256 ? " END\n" : "\n");
}

}  // namespace

TEST(VisualCorrection, BlocksFillTables2_1_0_3To7AndKeepTheLowByte) {
    TempDir dir;
    std::string content = "VCC\n";
    // Values go beyond a byte: block 7 at j = 255 gives 7255, and 7255 & 0xff = 87.
    for (int b = 0; b < 8; ++b) content += Block(256, [b](int j) { return b * 1000 + j; });
    CReadVCC vcc;
    EXPECT_EQ(vcc.Read(dir.File("v.txt", content)), 1);
    EXPECT_EQ(vcc.bRead, 1);
    const int tableOfBlock[8] = {2, 1, 0, 3, 4, 5, 6, 7};
    for (int b = 0; b < 8; ++b) {
        const uint8_t* t = vcc.GetLUT(tableOfBlock[b]);
        ASSERT_NE(t, nullptr);
        for (int j : {0, 17, 255}) EXPECT_EQ(t[j], (b * 1000 + j) & 0xff) << "block " << b;
    }
    EXPECT_EQ(vcc.GetLUT(8), nullptr);
    EXPECT_EQ(vcc.GetLUT(-1), nullptr);
    EXPECT_TRUE(vcc.ErrorText().empty());
}

TEST(VisualCorrection, BeginSkipsFourBlocksAndAShortLastBlockFillsItsFirstEntries) {
    TempDir dir;
    std::string content;
    for (int b = 0; b < 4; ++b) content += Block(256, [](int) { return 99; });
    // BEGIN is as long as CURVE, so only the first word changes and the first block still parses.
    // The four skipped blocks hold 99, which would show up if one of them reached a table; after
    // them the order starts with table 2.
    content.replace(0, 5, "BEGIN");
    content += Block(256, [](int j) { return j; });  // fifth: table 2
    content += Block(10, [](int) { return 42; });    // short, at the end: table 1
    CReadVCC vcc;
    ASSERT_EQ(vcc.Read(dir.File("b.txt", content)), 1);
    EXPECT_EQ(vcc.GetLUT(2)[200], 200);
    EXPECT_EQ(vcc.GetLUT(1)[9], 42);
    EXPECT_EQ(vcc.GetLUT(1)[10], 0) << "entries the file does not fill are zero";
    EXPECT_EQ(vcc.GetLUT(0)[0], 0);
    EXPECT_EQ(vcc.GetLUT(7)[255], 0);
}

TEST(VisualCorrection, AHugeCountInTheLastBlockEndsTheFileAfterTheTablesBeforeIt) {
    TempDir dir;
    // Each real pair is two numbers, and twice this count does not fit in 64 signed bits, so the
    // reader cannot rely on a doubled count. The file runs out after one pair, which leaves table
    // 1 at zero and the finished table 2 valid.
    const std::string content =
        "VCC\n" + Block(256, [](int j) { return j; }) + "CURVE 9223372036854775806 0.5 1.0\n";
    CReadVCC vcc;
    ASSERT_EQ(vcc.Read(dir.File("h.txt", content)), 1);
    EXPECT_EQ(vcc.GetLUT(2)[100], 100);
    EXPECT_EQ(vcc.GetLUT(1)[0], 0);
}

TEST(VisualCorrection, RefusedFiles) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string content;  // empty name: the path is not a file
        bool keepsEarlierFlag;
    };
    const std::string good = "VCC\n" + Block(256, [](int j) { return j; });
    // A PLIN file and a missing one are refused with bRead still 1 from the earlier read. The
    // others fail on their contents and lose the earlier tables. begin-only-skipped ends inside
    // the four skipped blocks and so, like no-table, never fills a table.
    const Case cases[] = {
        {"plin", "PLIN" + good, true},
        {"missing", "", true},
        {"bad-k", "VCC\nCURVE x 1 2\n", false},
        {"bad-real", "VCC\nCURVE 1 0.5 abc 1 2\n", false},
        {"bad-pair", "VCC\nCURVE 1 0.5 1.0 0 12 1 zz\n", false},
        {"no-table", "VCC\n", false},
        {"begin-only-skipped", "BEGIN 0 1 1\nC 0 1 1\n", false},
        // A count of real pairs no file can hold: read to the end like a short block.
        {"huge-k", "VCC\nCURVE 9223372036854775807 0.5 1.0 0.25\n", false},
        {"huge-k-bad-real", "VCC\nCURVE 9223372036854775807 0.5 x\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReadVCC vcc;
        // A good read first gives the reader something to lose; on a fresh one bRead would be 0
        // whether or not the refusal cleared it.
        ASSERT_EQ(vcc.Read(dir.File("good.txt", good)), 1);
        const std::string path =
            std::string(c.name) == "missing" ? dir.path() + "/none.txt" : dir.File(c.name, c.content);
        EXPECT_EQ(vcc.Read(path), 0);
        EXPECT_FALSE(vcc.ErrorText().empty());
        EXPECT_EQ(vcc.bRead, c.keepsEarlierFlag ? 1 : 0);
        if (!c.keepsEarlierFlag) {
            EXPECT_EQ(vcc.GetLUT(2), nullptr);
        }
    }
    CReadVCC vcc;
    EXPECT_EQ(vcc.Read(""), 0);
    EXPECT_EQ(vcc.bRead, 0);
}
