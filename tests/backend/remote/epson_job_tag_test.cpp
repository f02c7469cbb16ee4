// The SpectroProofer job record: its 8848 bytes against a record built by hand from the field
// offsets, the chart descriptions, and the chart-mode completion from the job driver.
#include "backend/remote/epson_job_tag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "remote_test_support.h"

namespace {

using remotetest::Rig;

// A record of zeros with little-endian words and texts put at their offsets.
struct Expected {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(8848, 0);
    void Word(size_t at, int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(u >> (8 * i));
    }
    void Words(size_t at, int count, int32_t v) {
        for (int i = 0; i < count; ++i) Word(at + 4 * i, v);
    }
    void Text(size_t at, const std::string& text) {
        std::memcpy(bytes.data() + at, text.data(), text.size());
    }
    // The record as a fresh one holds it.
    static Expected Fresh() {
        Expected e;
        e.Word(0, 8848);
        e.Text(4, "Epson_OpenJob");
        e.Word(20, 0x01020304);
        e.Word(24, 2);
        e.Words(4132, 256, 700);
        e.Words(5156, 256, 1500);
        e.Word(6184, 1);
        e.Words(6196, 256, 4);
        e.Word(7744, 7);
        e.Word(7752, 1);
        e.Word(7872, -1);
        e.Word(7876, -1);
        return e;
    }
};

std::vector<uint8_t> BytesOf(const EPSONJOBTAG& tag) {
    const ByteString b = EpsonJobTagBytes(tag);
    return std::vector<uint8_t>(b.begin(), b.end());
}

// The first differing offset, or "" when equal.
std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    if (got.size() != want.size()) return "size " + std::to_string(got.size());
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            return "offset " + std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " +
                   std::to_string(want[i]);
    return "";
}

TEST(EpsonJobTag, FreshRecordBytes) {
    EPSONJOBTAG tag;
    std::memset(&tag, 0x5A, sizeof tag);  // initialisation must set every field
    InitEpsonJobTag(tag);
    const std::vector<uint8_t> bytes = BytesOf(tag);
    EXPECT_EQ(FirstDifference(bytes, Expected::Fresh().bytes), "");
    EXPECT_EQ(remotetest::HexOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 24)),
              remotetest::Want("90 22 00 00 \"Epson_OpenJob\" 00 00 00 04 03 02 01"));
}

// A two-line chart job at 2880 x 1440 dpi, completed for chart mode: every field the job sets.
TEST(EpsonJobTag, ChartJobRecordIsByteExact) {
    Rig r(146, 2880, 1440, 18);
    CVodraPrn& prn = *r.prn;
    prn.printWidth = 28800;
    prn.printHeight = 14400;
    prn.chartFolder = "/jobs/out";
    prn.chartBaseName = "proof";
    prn.jobName = std::string(40, 'J');  // longer than its field
    prn.userName = "user";
    prn.osVersion = "OSX 10.6";
    prn.driverVersion = "1.0.0";
    prn.pluginFolder = "/Apps/Qor/PlugIns/";
    prn.controlStripX = {12.5, 0.0, 7.0};
    prn.controlStripY = {2.0};
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    std::string message;
    ASSERT_EQ(DecodeChartInfo({"ECH 1000 2000 10 3 700 1500 4", "x 5 6 7 8 9 10 11 extra"}, tag, message), 0);
    CompleteChartMode(tag, prn, ControlStripRule::kEveryX);

    Expected e = Expected::Fresh();
    e.Word(32, 1);
    e.Word(36, 1000 + 1250);  // chart 0 offset x plus 12.5 mm
    e.Word(40, 5);            // chart 1: a control-strip x of 0
    e.Word(44, 700);          // index 2: no chart, its control-strip x of 7 mm all the same
    e.Word(1060, 2000 + 200);
    e.Word(1064, 6);
    e.Word(2084, 10);
    e.Word(2088, 7);
    e.Word(3108, 3);
    e.Word(3112, 8);
    e.Word(4132, 700);
    e.Word(4136, 9);
    e.Word(5156, 1500);
    e.Word(5160, 10);
    e.Word(6180, 2);
    e.Word(6188, 25400);  // 28800 dots at 2880 dpi: 254 mm
    e.Word(6192, 25400);
    e.Word(6196, 4);
    e.Word(6200, 11);
    e.Text(7220, "/jobs/out/proof.it8");
    e.Text(7480, "/Apps/Qor/PlugIns/SpectroProofer");
    e.Text(7756, std::string(32, 'J'));  // no terminating zero
    e.Text(7788, "user");
    e.Text(7820, "Qor ZK Tervo 1.0.0");
    e.Text(7860, "OSX 10.6");
    EXPECT_EQ(FirstDifference(BytesOf(tag), e.bytes), "");
}

TEST(EpsonJobTag, DecodingChartDescriptions) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int result;
        int chartCount;
        const char* message;
    };
    const std::string chart0 =
        "DecodeChartInfo chart magic = ECH\nDecodeChartInfo\nPatch Offset X x Y = 10.00 x 20.00\n"
        "Patch Count X x Y = 10 x 3\n\nPatch Width x Height = 7.00 x 15.00\nColor Mode = 4\n";
    const Case cases[] = {
        {"one chart", {"ECH 1000 2000 10 3 700 1500 4"}, 0, 1, chart0.c_str()},
        {"runs of blanks", {"  ECH   1000 2000  10 3 700 1500 4  "}, 0, 1, chart0.c_str()},
        {"seven words", {"ECH 1000 2000 10 3 700 1500"}, -4, 0, "No valid SpectroProofer chart found"},
        {"no descriptions", {}, -2, 0, "No ECH description entry found"},
        {"empty first", {"", "ECH 1 2 3 4 5 6 7"}, -2, 0, "No ECH description entry found"},
        {"first without magic", {"EC H 1 2 3 4 5 6", "ECH 1 2 3 4 5 6 7"}, -3, 0, "can't find magic ECH tag"},
        {"invalid first, valid second", {"ECH 1 2", "QECH1 1000 2000 10 3 700 1500 4"}, 0, 1, nullptr},
        {"only the third valid",
         {"ECH", "", "ECH 1 2 3 4 5 6 7"},
         -4,
         1,
         "No valid SpectroProofer chart found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EPSONJOBTAG tag;
        InitEpsonJobTag(tag);
        std::string message;
        EXPECT_EQ(DecodeChartInfo(c.lines, tag, message), c.result);
        EXPECT_EQ(tag.chartCount, c.chartCount);
        if (c.message) {
            EXPECT_EQ(message, c.message);
        }
    }
    // The data stay at their list position; the invalid line comes first in the message.
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    std::string message;
    ASSERT_EQ(DecodeChartInfo({"ECH 1 2", "QECH1 1000 2000 10 3 700 1500 4"}, tag, message), 0);
    EXPECT_EQ(tag.patchOffsetX[0], 0);
    EXPECT_EQ(tag.patchWidth[0], 700);
    EXPECT_EQ(tag.patchOffsetX[1], 1000);
    EXPECT_EQ(tag.patchCountY[1], 3);
    EXPECT_EQ(message, "DecodeChartInfo chart0 = invalid SpectroProofer chart\n" +
                           std::string("DecodeChartInfo chart magic = QECH1\n") + chart0.substr(34));
}

// What the decoding reports per description, for back-ends that log the lines themselves.
TEST(EpsonJobTag, DecodingReportsEveryDescription) {
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    const ChartDecode d = DecodeChartDescriptions({"ECH 1 2 3 4 5 6", "   ", "", "M 1 2 3 4 5 6 7 8"}, tag);
    EXPECT_EQ(d.result, -4);
    ASSERT_EQ(d.lines.size(), 4u);
    EXPECT_EQ(d.lines[0].words, 7u);
    EXPECT_EQ(d.lines[0].magic, "ECH");
    EXPECT_FALSE(d.lines[0].valid);
    EXPECT_FALSE(d.lines[1].empty);  // blanks only: not empty, no words
    EXPECT_EQ(d.lines[1].words, 0u);
    EXPECT_EQ(d.lines[1].magic, "");
    EXPECT_TRUE(d.lines[2].empty);
    EXPECT_TRUE(d.lines[3].valid);  // the magic is looked for in the first description only
    EXPECT_EQ(d.lines[3].index, 3);
    EXPECT_EQ(tag.chartCount, 1);
    EXPECT_EQ(tag.colorMode[3], 7);
}

TEST(EpsonJobTag, ChartWordsAsNumbers) {
    struct Case {
        const char* word;
        int32_t value;
    };
    const Case cases[] = {
        {"1000", 1000},
        {"-25", -25},
        {"+7", 7},
        {"12mm", 12},
        {"x12", 0},
        {"", 0},
        {"-", 0},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"99999999999999999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999999999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(ChartNumber(c.word), c.value) << c.word;
    // A letter in place of the x offset stores 0; the chart is still valid.
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    std::string message;
    EXPECT_EQ(DecodeChartInfo({"ECH abc 99999999999 1 1 1 1 1"}, tag, message), 0);
    EXPECT_EQ(tag.patchOffsetX[0], 0);
    EXPECT_EQ(tag.patchOffsetY[0], std::numeric_limits<int32_t>::max());
}

TEST(EpsonJobTag, OnlyTheFirst256DescriptionsAreRead) {
    std::vector<std::string> lines(300, "ECH 1 2 3 4 5 6 7");
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    std::string message;
    EXPECT_EQ(DecodeChartInfo(lines, tag, message), 0);
    EXPECT_EQ(tag.chartCount, 256);
    EXPECT_EQ(tag.colorMode[255], 7);
}

TEST(EpsonJobTag, ControlStripRulesAndPrintedArea) {
    Rig r(146, 720, 720, 18);
    CVodraPrn& prn = *r.prn;
    prn.printWidth = 7086;  // 7086 / 720 x 2540 = 24997.8
    prn.printHeight = 720;
    prn.controlStripX = {12.5, 1.0, 2.0};
    prn.controlStripY = {0.5};
    struct Case {
        ControlStripRule rule;
        int32_t x0, y0, x1, x2;
    };
    const Case cases[] = {
        {ControlStripRule::kEveryX, 1250, 50, 100, 200},
        {ControlStripRule::kBothXAndY, 1250, 50, 0, 0},
    };
    for (const Case& c : cases) {
        EPSONJOBTAG tag;
        InitEpsonJobTag(tag);
        CompleteChartMode(tag, prn, c.rule);
        EXPECT_EQ(tag.patchOffsetX[0], c.x0);
        EXPECT_EQ(tag.patchOffsetY[0], c.y0);
        EXPECT_EQ(tag.patchOffsetX[1], c.x1);
        EXPECT_EQ(tag.patchOffsetY[1], 0);
        EXPECT_EQ(tag.patchOffsetX[2], c.x2);
        EXPECT_EQ(tag.printWidth, 24998);
        EXPECT_EQ(tag.printHeight, 2540);
        EXPECT_EQ(tag.chartMode, 1);
    }
}

TEST(EpsonJobTag, LongTextsAreCutToTheirFields) {
    Rig r(146, 720, 720, 18);
    CVodraPrn& prn = *r.prn;
    prn.pluginFolder = std::string(300, 'p');
    prn.chartFolder = std::string(300, 'f');
    prn.osVersion = "OSX 10.10.5";
    prn.driverVersion = std::string(40, 'v');
    prn.userName = std::string(32, 'u');
    prn.printerResX = 0;  // no resolution: no printed area
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    CompleteChartMode(tag, prn, ControlStripRule::kEveryX);
    const std::vector<uint8_t> bytes = BytesOf(tag);
    auto text = [&](size_t at, size_t n) { return std::string(bytes.begin() + at, bytes.begin() + at + n); };
    EXPECT_EQ(text(7480, 260), std::string(259, 'p') + '\0');
    EXPECT_EQ(text(7220, 260), std::string(260, 'f'));
    EXPECT_EQ(text(7860, 10), "OSX 10.10.");
    EXPECT_EQ(text(7870, 2), std::string(2, '\0'));
    EXPECT_EQ(text(7820, 40), "Qor ZK Tervo " + std::string(27, 'v'));
    EXPECT_EQ(text(7788, 32), std::string(32, 'u'));
    EXPECT_EQ(text(7756, 32), "job" + std::string(29, '\0'));
    EXPECT_EQ(tag.printWidth, 0);
}

}  // namespace
