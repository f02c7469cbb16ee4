// The SC-S50600 direct job flow: white settings and their print-mode block, the open-job and
// page blocks, the lines of one-pass and layered white, the layers of a page, and the print-mode
// resource files beside the plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/families/legacy_test_support.h"
#include "backend/remote/stylus_pro.h"
#include "backend/surecolor/surecolor_s30600.h"
#include "backend/surecolor/surecolor_s50600.h"
#include "backend/surecolor_direct/surecolor_direct_test_support.h"
#include "job/vodra_prn.h"
#include "support/fake_ticket_host.h"
#include "support/fifo_trap.h"

namespace {

using legacytest::Hex;
using legacytest::ToHex;
using scdirect::Bytes;
using scdirect::HexOf;

// A placeholder block of `bytes` bytes: the block's first bytes, then a marker of the block.
std::string Placeholder(int bytes, char marker) {
    std::string b(static_cast<size_t>(bytes), marker);
    const std::string head("\x02\x00\x00\x00\x01\x00", 6);
    b.replace(0, head.size(), head);
    return b;
}

// Writes the three print-mode resource files into <folder>/SC_S50600/.
void WritePMRFiles(const std::string& pluginFolder) {
    std::filesystem::create_directories(pluginFolder + "SC_S50600");
    const struct {
        const char* name;
        int bytes;
        char marker;
    } files[] = {
        {"SC50600_NormalPM", 11011, 'N'}, {"SC50600_SurfacePM", 4971, 'S'}, {"SC50600_ReversePM", 4979, 'R'}};
    for (const auto& f : files)
        std::ofstream(pluginFolder + "SC_S50600/" + f.name + ".bin", std::ios::binary)
            << Placeholder(f.bytes, f.marker);
}

// The SetPMR command of a placeholder block: "EX", n + 6, 00 00 00 00 37 00, the block.
ByteString PMRCommand(int bytes, char marker) {
    ByteString out = Bytes("\"EX\"");
    out += static_cast<char>((bytes + 6) & 0xFF);
    out += static_cast<char>((bytes + 6) >> 8);
    out += Bytes("00 00 00 00 37 00");
    return out + Placeholder(bytes, marker);
}

constexpr int kJob = 7;

struct Job {
    legacytest::Log log;
    prntest::FakeTicketHost host;
    legacytest::TempDir dir;
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(host.table(), kJob, &log.logger);
    legacytest::Recorder rec;
    explicit Job(int resX = 720, int resY = 720) {
        rec.Attach(*prn);
        scdirect::SetUpDirectJob(*prn, 3212, resX, resY);
        prn->pluginFolder = dir.path + "/PlugIns/";
        prn->tempFolder = dir.path;
        WritePMRFiles(prn->pluginFolder);
    }
    void White(int mode, int order, int quality) {
        prn->whiteMode = mode;
        prn->whiteOrder = order;
        prn->printQuality = quality;
    }
    std::string TicketError() const { return host.GetString(3, kJob, "Output/ErrorMessage").value_or(""); }
};

// Runs OpenJob on the object; the halftoner fails (no image), so only the white settings, the
// print-mode block and the open-job block remain. The recorder is cleared afterwards.
void OpenFlags(Job& j, CSC_S506x0HT& o) {
    EXPECT_EQ(o.OpenJob(), -1);
    j.rec.blocks.clear();
}

TEST(SureColorS50600, WhiteOrders) {
    struct Row {
        int mode, order;
        bool white, onColor, mirror;
        int layerMode;
        SC50600PM block;
        const char* name;
    };
    // clang-format off
    const Row rows[] = {
        {-1, -1, false, false, false, -1, SC50600PM::Normal, nullptr},
        {3, 3, false, true, false, -1, SC50600PM::Normal, nullptr},  // "Off"
        {0, 0, true, false, false, 1, SC50600PM::Surface, "Color on white"},
        {1, 1, true, true, true, 1, SC50600PM::Reverse, "White on color (mirrored)"},
        {2, 3, true, true, false, 1, SC50600PM::Reverse, "White on color"},
        {0, 7, true, false, false, 2, SC50600PM::Normal, "Color on white (Multi Layer Print)"},
        {0, 8, true, true, true, 2, SC50600PM::Normal, "White on color (mirrored) (Multi Layer Print)"},
        {1, 9, true, true, false, 2, SC50600PM::Normal, "White on color (Multi Layer Print)"},
        {0, 5, true, false, false, 1, SC50600PM::Surface, ""},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE("mode " + std::to_string(r.mode) + " order " + std::to_string(r.order));
        Job j;
        j.White(r.mode, r.order, 8);
        CSC_S506x0HT o(j.prn.get());
        OpenFlags(j, o);
        EXPECT_EQ(o.m_bWhite, r.white);
        EXPECT_EQ(o.m_bWhiteOnColor, r.onColor);
        EXPECT_EQ(o.m_bMirror, r.mirror);
        EXPECT_EQ(o.m_nLayerMode, r.layerMode);
        EXPECT_EQ(o.PMRBlock(), r.block);
        EXPECT_EQ(o.m_PMR.size(), static_cast<size_t>(SC50600PMFileOf(r.block).bytes));
        if (r.name) {
            EXPECT_TRUE(j.log.Has(3000, std::string("White layer mode: ") + r.name));
        }
        EXPECT_EQ(j.log.Dump().find("White printing on") != std::string::npos, r.white);
    }
}

TEST(SureColorS50600, WhiteNeedsPrintQuality6_8Or16) {
    for (int q : {0, 1, 2, 4, 6, 8, 16}) {
        SCOPED_TRACE(q);
        Job j;
        j.White(1, 3, q);
        CSC_S506x0HT o(j.prn.get());
        const int result = o.OpenJob();
        if (q == 6 || q == 8 || q == 16) {
            EXPECT_EQ(result, -1);  // the halftoner of the test job
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(j.rec.blocks.empty()) << "nothing is sent before the refusal";
        EXPECT_EQ(j.TicketError(), "Invalid print mode. White printing is not supported.");
        EXPECT_TRUE(j.log.Has(3000, "Invalid print mode. White printing is not supported."));
    }
    // Without white any quality is taken.
    Job j;
    j.White(-1, 3, 4);
    CSC_S506x0HT o(j.prn.get());
    EXPECT_EQ(o.OpenJob(), -1);
    EXPECT_EQ(j.TicketError(), "");
}

TEST(SureColorS50600, OpenJobBlockCarriesOnlyTheJobAndNoCloseOrCancelAfterAFailedHalftoner) {
    Job j;
    j.prn->dotSize = 3;
    EXPECT_EQ(OpenJobSureColor(j.prn.get()), -1);
    ASSERT_EQ(j.rec.blocks.size(), 1u);
    EXPECT_EQ(j.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    const ByteString block(j.rec.blocks[0].bytes.begin(), j.rec.blocks[0].bytes.end());
    ByteString want(16384, '\x11');
    want += Bytes("00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A 1B 40");
    want += Bytes("1B 28 52 08 00 00 \"REMOTE1\"");
    want += CSTYLUSPRO::StartJob("job") + CSTYLUSPRO::SetUserName("user") + CSTYLUSPRO::SetJobHostName("") +
            CSTYLUSPRO::SetDriverInformation("") + CSTYLUSPRO::SetOSInformation("");
    want += Bytes("1B 00 00 00");
    EXPECT_EQ(HexOf(block.substr(16384)), HexOf(want.substr(16384)));
    EXPECT_EQ(block.size(), want.size());
    EXPECT_TRUE(j.log.Has(0, "CSC_S506x0HT::OpenJob: returns error code -1!"));
    EXPECT_TRUE(j.log.Has(3000, "Number of multi layer: 3"));
    // The object is this model's, and it is destroyed with the job.
    EXPECT_NE(dynamic_cast<CSC_S506x0HT*>(SureColorOf(j.prn.get())), nullptr);
    CloseJobSureColor(j.prn.get());
    EXPECT_EQ(j.prn->pIntern, nullptr);
    EXPECT_TRUE(j.log.Has(3000, "CSC_S506x0HT::CloseJob"));
}

// One-pass white on colour at 720 x 1440 dpi, quality 8: the whole page-open block.
TEST(SureColorS50600, PageOpenBlockOnePassWhite) {
    Job j(720, 1440);
    j.White(1, 3, 8);
    scdirect::SetMechanismTicket(*j.prn);
    j.prn->marginLeft = j.prn->marginRight = j.prn->marginTop = j.prn->marginBottom = 0;
    CSC_S506x0HT o(j.prn.get());
    OpenFlags(j, o);
    EXPECT_EQ(o.OpenPage(), 0);
    ASSERT_EQ(j.rec.blocks.size(), 1u);
    EXPECT_EQ(j.rec.blocks[0].tag, SPLTAG_OPEN_PAGE);
    ByteString want = Bytes("1B 28 52 08 00 00 \"REMOTE1\"");
    want += Bytes(scdirect::kMechanismSettings);
    want += Bytes(
        "\"AC\" 02 00 00 40 "  // paper save off
        "\"DR\" 04 00 00 01 78 00 \"DR\" 04 00 00 40 00 00 "
        "\"IK\" 02 00 00 61");  // white ink
    want += PMRCommand(4979, 'R');
    want += Bytes(
        "1B 00 00 00 1B 40 1B 28 47 01 00 01 "
        "1B 28 55 05 00 08 02 04 40 0B "  // 2880 / 1440 down, 2880 / 720 across
        "1B 55 01 1B 28 4B 02 00 00 02 "
        "1B 28 69 03 00 01 F1 00 "  // 720 x 1440, quality 8, white
        "1B 28 65 02 00 00 11 "
        "1B 28 45 02 00 00 02 "  // dot size 3: ESC ( E with 2
        // top 0; e = round(127 * 14400 / 254) = 7200 > 0 + 500; bottom 7200 / 4 = 1800.
        "1B 28 63 08 00 00 00 00 00 08 07 00 00 "
        // width (0 + 0 + 1000) / 2 + 0.5 -> 500, up to 504; length 500 / 4 -> 125.
        "1B 28 53 08 00 F8 01 00 00 7D 00 00 00 "
        "1B 28 44 04 00 40 38 0A 14");
    EXPECT_EQ(HexOf(j.rec.blocks[0].bytes), HexOf(want));
    EXPECT_TRUE(j.log.Has(2000, "CSC_S506x0HT::OpenPage"));
    // No paper path, banner mode or ink type '1' on this printer.
    for (const char* absent : {"\"PP\"", "\"EX\" 06 00", "\"IK\" 02 00 00 31"})
        EXPECT_EQ(HexOf(j.rec.blocks[0].bytes).find(ToHex(Hex(absent))), std::string::npos) << absent;
}

TEST(SureColorS50600, PageOpenWithoutWhiteHasNoWhiteInkAndTheNormalBlock) {
    Job j(720, 1440);
    j.White(-1, -1, 8);
    CSC_S506x0HT o(j.prn.get());
    OpenFlags(j, o);
    EXPECT_EQ(o.OpenPage(), 0);
    ASSERT_EQ(j.rec.blocks.size(), 1u);
    const std::string got = HexOf(j.rec.blocks[0].bytes);
    EXPECT_EQ(got.find(ToHex(Hex("\"IK\""))), std::string::npos);
    EXPECT_NE(got.find(HexOf(PMRCommand(11011, 'N'))), std::string::npos);
    EXPECT_NE(got.find(ToHex(Hex("1B 28 69 03 00 01 F3 00"))), std::string::npos);  // quality 8 without white
    EXPECT_EQ(got.find(ToHex(Hex("\"EX\" 08 00"))), std::string::npos);             // no layer print
    EXPECT_EQ(o.m_pTempFile, nullptr);
}

TEST(SureColorS50600, MultiLayerNumber) {
    struct Row {
        int dot;
        int number;
        uint8_t m;
    };
    for (Row r : {Row{0, 0, 0}, Row{1, 1, 0}, Row{3, 3, 2}, Row{8, 8, 7}, Row{9, 0, 0}, Row{12, 0, 0},
                  Row{-2, 0, 0}}) {
        SCOPED_TRACE(r.dot);
        Job j;
        j.prn->dotSize = r.dot;
        CSC_S506x0HT o(j.prn.get());
        OpenFlags(j, o);
        EXPECT_EQ(o.m_nMultiLayer, r.number);
        EXPECT_TRUE(j.log.Has(3000, "Number of multi layer: " + std::to_string(r.number)));
        EXPECT_EQ(o.OpenPage(), 0);
        const std::string got = HexOf(j.rec.blocks[0].bytes);
        char cmd[40];
        std::snprintf(cmd, sizeof cmd, "1B 28 45 02 00 00 %02X", r.m);
        EXPECT_NE(got.find(ToHex(Hex(cmd))), std::string::npos);
    }
}

TEST(SureColorS50600, MicroWeaveTable) {
    struct Row {
        int h, v, q;
        bool white;
        uint8_t m;
    };
    // clang-format off
    const Row rows[] = {
        {360, 720, 4, false, 0xF0}, {1440, 1440, 8, true, 0xF0}, {1440, 720, 4, false, 0xF0},
        {720, 720, 4, false, 0xF5}, {720, 720, 8, true, 0xF0}, {720, 720, 3, false, 0xF0},
        {720, 1440, 8, true, 0xF1}, {720, 1440, 8, false, 0xF3}, {720, 1440, 6, true, 0xF0},
        {720, 360, 8, false, 0xF3}, {720, 1440, 4, false, 0xF0},
    };
    // clang-format on
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.h) + "x" + std::to_string(r.v) + " q" + std::to_string(r.q));
        Job j(r.h, r.v);
        j.White(r.white ? 0 : -1, 0, r.q);
        CSC_S506x0HT o(j.prn.get());
        OpenFlags(j, o);
        const uint8_t want[] = {0x1B, '(', 'i', 0x03, 0x00, 0x01, r.m, 0x00};
        const ByteString mw = o.SetExpandedMicroWeaveMode();
        EXPECT_EQ(HexOf(mw), ToHex(std::vector<uint8_t>(want, want + 8)));
    }
}

// A page of two lines, the planes as the planar halftoner lays them out: five plane lines of 3
// bytes one after the other (C, M, Y, K, white).
struct Lines {
    std::vector<uint8_t> line1 = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x31, 0x32,
                                  0x33, 0x41, 0x42, 0x43, 0x51, 0x52, 0x53};
    std::vector<uint8_t> line2 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0x55, 0x55};
    void Use(CVodraPrn& prn, std::vector<uint8_t>& line) {
        prn.planeCount = 5;
        prn.planeLineBytes = 3;
        prn.pPlanes = line.data();
    }
};

// The ESC i transfer of one plane line of 3 bytes (raw unless PackBits makes it shorter).
std::string Transfer(uint8_t code, const std::vector<uint8_t>& plane) {
    char head[64];
    const bool run = plane[0] == plane[1] && plane[1] == plane[2];
    std::snprintf(head, sizeof head, "1B 69 %02X %02X 02 03 00 01 00 ", code, run ? 1 : 0);
    std::string out = ToHex(Hex(head));
    if (run)
        out += ToHex({0xFE, plane[0]});
    else
        out += ToHex(plane);
    return out + ToHex({0x0D});
}

std::vector<uint8_t> PlaneOf(const std::vector<uint8_t>& line, int i) {
    return std::vector<uint8_t>(line.begin() + 3 * i, line.begin() + 3 * i + 3);
}

// A job of one white way at quality 8 with the image at a left offset of 13 and a top offset
// of 5, opened (white settings, print-mode block), the first of the two lines in place.
struct OffsetPage {
    Job j;
    CSC_S506x0HT o{j.prn.get()};
    Lines l;
    OffsetPage(int mode, int order) {
        j.White(mode, order, 8);
        j.prn->imageLeft = 13;
        j.prn->imageTop = 5;
        OpenFlags(j, o);
        l.Use(*j.prn, l.line1);
    }
};

const std::string kMove5 = ToHex(Hex("1B 28 76 04 00 05 00 00 00"));
const std::string kMove1 = ToHex(Hex("1B 28 76 04 00 01 00 00 00"));
const std::string kPos16 = ToHex(Hex("1B 28 24 04 00 10 00 00 00"));

TEST(SureColorS50600, LinesOfEachWhiteWay) {
    struct Row {
        int mode, order;
        std::vector<int> planes;  // sent per live line
        std::vector<uint8_t> codes;
    };
    const Row rows[] = {
        {-1, -1, {0, 1, 2, 3}, {2, 1, 4, 0}},
        {1, 3, {0, 1, 2, 3, 4}, {2, 1, 4, 0, 127}},
        {0, 0, {0, 1, 2, 3, 4}, {2, 1, 4, 0, 127}},
        {0, 9, {0, 1, 2, 3}, {2, 1, 4, 0}},
        {0, 7, {4}, {63}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("order " + std::to_string(r.order));
        OffsetPage page(r.mode, r.order);
        Job& j = page.j;
        CSC_S506x0HT& o = page.o;
        Lines& l = page.l;
        ASSERT_EQ(o.OpenPage(), 0);
        j.rec.blocks.clear();
        EXPECT_EQ(o.Print(nullptr), 0);
        ASSERT_EQ(j.rec.blocks.size(), r.planes.size());
        for (size_t i = 0; i < r.planes.size(); ++i) {
            EXPECT_EQ(j.rec.blocks[i].tag, SPLTAG_DATA);
            const std::string lead = i == 0 ? kMove5 : "";
            EXPECT_EQ(HexOf(j.rec.blocks[i].bytes),
                      lead + kPos16 + Transfer(r.codes[i], PlaneOf(l.line1, r.planes[i])));
        }
        j.prn->pPlanes = nullptr;
    }
}

// Multi-layer pages: the first layer prints live, the other is stored and replayed after the
// backfeed; both layers start at the image's top offset (each layer starts at the top of the page).
TEST(SureColorS50600, LayeredPageReplaysTheSecondLayerInRegister) {
    for (int order : {9, 7, 8}) {
        SCOPED_TRACE(order);
        const bool whiteSecond = order != 7;
        OffsetPage page(0, order);
        // References, not a structured binding: the lambda below captures them.
        Job& j = page.j;
        CSC_S506x0HT& o = page.o;
        Lines& l = page.l;
        ASSERT_EQ(o.OpenPage(), 0);
        ASSERT_NE(o.m_pTempFile, nullptr);
        // Start layer print in the page's set-up.
        EXPECT_NE(HexOf(j.rec.blocks[0].bytes).find(ToHex(Hex("\"EX\" 08 00 00 00 00 00 38 01 00 00"))),
                  std::string::npos);
        EXPECT_NE(HexOf(j.rec.blocks[0].bytes).find(HexOf(PMRCommand(11011, 'N'))), std::string::npos);
        EXPECT_EQ(o.Print(nullptr), 0);
        l.Use(*j.prn, l.line2);
        EXPECT_EQ(o.Print(nullptr), 0);
        j.prn->pPlanes = nullptr;
        const size_t live = j.rec.blocks.size();
        ASSERT_EQ(o.ClosePage(), 0);
        EXPECT_EQ(o.m_pTempFile, nullptr);

        const std::vector<int> first = whiteSecond ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{4};
        const std::vector<int> second = whiteSecond ? std::vector<int>{4} : std::vector<int>{0, 1, 2, 3};
        const uint8_t codes[] = {2, 1, 4, 0, 63};
        const auto expectLines = [&](size_t at, const std::vector<int>& planes,
                                     const std::string& firstMove) {
            size_t b = at;
            for (const std::vector<uint8_t>* line : {&l.line1, &l.line2}) {
                for (size_t i = 0; i < planes.size(); ++i, ++b) {
                    ASSERT_LT(b, j.rec.blocks.size());
                    EXPECT_EQ(j.rec.blocks[b].tag, SPLTAG_DATA);
                    const std::string lead = i == 0 ? (line == &l.line1 ? firstMove : kMove1) : "";
                    EXPECT_EQ(HexOf(j.rec.blocks[b].bytes),
                              lead + kPos16 + Transfer(codes[planes[i]], PlaneOf(*line, planes[i])))
                        << "block " << b;
                }
            }
        };
        ASSERT_EQ(live, 1 + 2 * first.size());
        expectLines(1, first, kMove5);

        // Between the layers: FF, reset, backfeed with the page's block, the second layer's set-up.
        ASSERT_EQ(j.rec.blocks.size(), live + 1 + 2 * second.size() + 1);
        const prndecode::Block& between = j.rec.blocks[live];
        EXPECT_EQ(between.tag, SPLTAG_DATA);
        ByteString want = Bytes("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\"");
        want += PMRCommand(11011, 'N');
        want += Bytes(
            "\"EX\" 08 00 00 00 00 00 38 02 00 00 1B 00 00 00 "
            "1B 40 1B 28 47 01 00 01 1B 28 55 05 00 08 04 04 40 0B 1B 55 01 1B 28 4B 02 00 00 02 "
            "1B 28 69 03 00 01 F0 00 1B 28 65 02 00 00 11");
        want += o.SetPageFormat() + o.SetPageSize() + o.SetRasterResolution();
        EXPECT_EQ(HexOf(between.bytes), HexOf(want));
        expectLines(live + 1, second, kMove5);

        const prndecode::Block& end = j.rec.blocks.back();
        EXPECT_EQ(end.tag, SPLTAG_CLOSE_PAGE);
        EXPECT_EQ(HexOf(end.bytes), ToHex(Hex("0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" "
                                              "\"EX\" 08 00 00 00 00 00 38 00 00 00 1B 00 00 00")));
        EXPECT_TRUE(j.log.Has(3000, "CSC_S506x0HT::ClosePage: print second layer"));
    }
}

TEST(SureColorS50600, PageEndWithoutLayers) {
    Job j;
    j.White(1, 3, 8);
    CSC_S506x0HT o(j.prn.get());
    OpenFlags(j, o);
    ASSERT_EQ(o.OpenPage(), 0);
    j.rec.blocks.clear();
    EXPECT_EQ(o.ClosePage(), 0);
    ASSERT_EQ(j.rec.blocks.size(), 1u);
    EXPECT_EQ(j.rec.blocks[0].tag, SPLTAG_CLOSE_PAGE);
    EXPECT_EQ(HexOf(j.rec.blocks[0].bytes), ToHex(Hex("0C 1B 40")));
}

// The layer files cannot be made: the page fails before anything of it is sent.
TEST(SureColorS50600, LayeredPageWithoutTemporaryFolderFails) {
    Job j;
    j.White(0, 9, 8);
    j.prn->tempFolder.clear();
    CSC_S506x0HT o(j.prn.get());
    OpenFlags(j, o);
    j.prn->planeLineBytes = 3;
    EXPECT_EQ(o.OpenPage(), -1);
    EXPECT_TRUE(j.rec.blocks.empty());
    EXPECT_NE(j.TicketError(), "");
    EXPECT_TRUE(j.log.Has(0, "CSC_S506x0HT::OpenPage: the page's second layer cannot be stored"));
    // Lines and the page end of the failed page send nothing.
    std::vector<uint8_t> planes(15, 0x33);
    j.prn->planeCount = 5;
    j.prn->pPlanes = planes.data();
    EXPECT_EQ(o.Print(nullptr), -1);
    EXPECT_EQ(o.ClosePage(), 0);
    j.prn->pPlanes = nullptr;
    EXPECT_TRUE(j.rec.blocks.empty());
}

TEST(SureColorS50600, PrintModeResourceFileProblemsFailTheJobBeforeAnyOutput) {
    enum class Thing { kFile, kFifo, kFolder };
    struct Row {
        const char* name;
        std::string content;  // empty: no file
        const char* problem;
        Thing thing = Thing::kFile;
    };
    const Row rows[] = {
        {"missing", "", "cannot be opened"},
        {"short", Placeholder(4970, 'S'), "is shorter than 4971 bytes"},
        {"long", Placeholder(4972, 'S'), "is longer than 4971 bytes"},
        {"not a block", std::string(4971, 'x'), "does not begin like a print-mode resource block"},
        // Nothing in the plug-in folder may hold the job.
        {"FIFO", "", "is not a regular file", Thing::kFifo},
        {"folder", "", "is not a regular file", Thing::kFolder},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Job j;
        j.White(0, 0, 8);  // surface block
        const std::string path = j.prn->pluginFolder + "SC_S50600/SC50600_SurfacePM.bin";
        std::filesystem::remove(path);
        if (!r.content.empty()) std::ofstream(path, std::ios::binary) << r.content;
        if (r.thing == Thing::kFolder) std::filesystem::create_directory(path);
        prntest::FifoTrap fifo(r.thing == Thing::kFifo ? path : path + ".fifo");
        int result = 0;
        EXPECT_FALSE(fifo.Holds([&] { result = OpenJobSureColor(j.prn.get()); }));
        EXPECT_EQ(result, -1);
        std::filesystem::remove(path);
        EXPECT_TRUE(j.rec.blocks.empty());
        const std::string text = "The print-mode resource file " + path + " " + r.problem + ".";
        EXPECT_EQ(j.TicketError(), text);
        EXPECT_TRUE(
            j.log.Has(0, "CSC_S506x0HT::OpenJob: the print-mode resource file " + path + " " + r.problem));
        CloseJobSureColor(j.prn.get());
    }
    // Only the block the job uses is needed.
    Job j;
    j.White(-1, -1, 8);
    std::filesystem::remove(j.prn->pluginFolder + "SC_S50600/SC50600_SurfacePM.bin");
    std::filesystem::remove(j.prn->pluginFolder + "SC_S50600/SC50600_ReversePM.bin");
    CSC_S506x0HT o(j.prn.get());
    EXPECT_EQ(o.OpenJob(), -1);  // the halftoner, after the open-job block
    EXPECT_EQ(j.rec.blocks.size(), 1u);
    EXPECT_EQ(j.TicketError(), "");
}

TEST(SureColorS50600, LinesWithFewerChannelsThanPlanesAreRefused) {
    Job j;
    j.prn->channelsPerPixel = 4;  // the halftoner would read five values per pixel
    j.prn->imageWidth = 16;
    CSC_S506x0HT o(j.prn.get());
    EXPECT_EQ(o.OpenJob(), -1);
    EXPECT_TRUE(
        j.log.Has(0, "CSureColor::InitHalftone: the job's lines hold 4 channels per pixel, 5 are needed"));
}

}  // namespace
