// The layer line coder: records worked out by hand, round trips over the edge cases, and
// damaged records that must fail without reading outside the record or writing past the line.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "backend/surecolor/layer_line_coder.h"

namespace {

using Bytes = std::vector<unsigned char>;

// LineBuffer() holds the record after Encode and the decoded line after Decode, so the record is
// copied out before the next call overwrites it. An empty vector may give a null data pointer,
// which Encode answers with 0 as a failure; the address of `none` lets a line of no bytes still
// produce its one-byte record.
Bytes Record(CCompressCMYK& c, const Bytes& line) {
    const unsigned char none = 0;
    const int n = c.Encode(line.empty() ? &none : line.data());
    return Bytes(c.LineBuffer(), c.LineBuffer() + n);
}

// Meaningful only straight after a successful Decode, since Encode leaves a record in the same
// buffer.
Bytes Line(const CCompressCMYK& c) {
    return Bytes(c.LineBuffer(), c.LineBuffer() + c.LineBytes());
}

// The line whose horizontal differences are `diffs` (first byte as it is).
Bytes FromDiffs(const Bytes& diffs) {
    Bytes line(diffs.size());
    unsigned char sum = 0;
    for (size_t i = 0; i < diffs.size(); ++i)
        line[i] = sum = static_cast<unsigned char>(i ? sum + diffs[i] : diffs[i]);
    return line;
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Decodes from an exactly sized copy, so that a read past the record is caught.
int DecodeExact(CCompressCMYK& c, const Bytes& record) {
    // An empty record still gets a non-null pointer here, so that case tests the length check and
    // not the null check.
    auto copy = std::make_unique<unsigned char[]>(record.size());
    std::copy(record.begin(), record.end(), copy.get());
    return c.Decode(copy.get(), static_cast<int>(record.size()));
}

TEST(LayerLineCoder, LineBytesPerType) {
    struct Case {
        int width, type, lineBytes, want;
    };
    // Type 1 takes the width and types 3 to 5 that many bytes a pixel, whatever lineBytes says
    // (100 wide with lineBytes 7 is 100). Types 2 and 9 take lineBytes itself, even at width 0. A
    // negative width gives an empty line.
    const Case cases[] = {{100, 1, 7, 100}, {10, 2, 30, 30}, {10, 3, 0, 30}, {10, 4, 0, 40},
                          {10, 5, 0, 50},   {10, 9, 33, 33}, {0, 2, 12, 12}, {-5, 4, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(CCompressCMYK(c.width, c.type, c.lineBytes, 1).LineBytes(), c.want);
}

TEST(LayerLineCoder, FourHundredZeroBytesAreFourRepeats) {
    CCompressCMYK c(400, 1, 0, 1);
    const Bytes zeros(400, 0);
    // After the header 1 for a coded line, a negative control byte n repeats the next byte 1 - n
    // times: 0x81 is -127, so 128 zeros, three times over, and 0xF1 is -15, so the last 16.
    EXPECT_EQ(Record(c, zeros), (Bytes{1, 0x81, 0, 0x81, 0, 0x81, 0, 0xF1, 0}));
    EXPECT_EQ(DecodeExact(c, Record(c, zeros)), 1);
    EXPECT_EQ(Line(c), zeros);
}

TEST(LayerLineCoder, RisingLineIsOneLiteralAndRepeatsOfOne) {
    CCompressCMYK c(256, 1, 0, 1);
    Bytes line(256);
    for (int i = 0; i < 256; ++i) line[i] = static_cast<unsigned char>(i);
    const Bytes record = Record(c, line);
    // The differences are one 0 and 255 ones: a literal of one byte (control 0), then repeats of
    // 128 and 127, the longest repeat being 128.
    EXPECT_EQ(record, (Bytes{1, 0x00, 0, 0x81, 1, 0x82, 1}));
    ASSERT_EQ(DecodeExact(c, record), 1);
    EXPECT_EQ(Line(c), line);
}

TEST(LayerLineCoder, LineThatDoesNotShrinkIsStoredPlain) {
    CCompressCMYK c(200, 1, 0, 1);
    Bytes diffs(200);
    // Coded, these would take literals of 128 and 72 bytes with a control byte each, 202 bytes for
    // a line of 200.
    for (int i = 0; i < 200; ++i) diffs[i] = static_cast<unsigned char>(i);  // no two neighbours alike
    const Bytes line = FromDiffs(diffs);
    const Bytes record = Record(c, line);
    ASSERT_EQ(record.size(), 201u);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(Bytes(record.begin() + 1, record.end()), line);
    ASSERT_EQ(DecodeExact(c, record), 1);
    EXPECT_EQ(Line(c), line);
}

TEST(LayerLineCoder, PlainCmykRecordHoldsTheInterleavedLine) {
    CCompressCMYK c(3, 4, 0, 1);
    const Bytes line = {1, 2, 3, 4, 50, 60, 70, 80, 9, 7, 5, 3};
    const Bytes record = Record(c, line);
    // No two neighbouring differences in any plane are equal, so packets would only add control
    // bytes. The plain form keeps the caller's byte order and is neither split into planes nor
    // differenced.
    EXPECT_EQ(record, Cat({0}, line));
}

TEST(LayerLineCoder, CmykIsSplitIntoDifferencedPlanes) {
    CCompressCMYK c(8, 4, 0, 1);
    Bytes line;
    for (int x = 0; x < 8; ++x) line = Cat(line, {10, 20, 30, 40});
    const Bytes record = Record(c, line);
    // Each plane is its first value as a literal and seven zero differences (0xFA is -6), 4 bytes
    // a plane, so 17 with the header against 33 stored plain.
    EXPECT_EQ(record, (Bytes{1, 0, 10, 0xFA, 0, 0, 20, 0xFA, 0, 0, 30, 0xFA, 0, 0, 40, 0xFA, 0}));
    ASSERT_EQ(DecodeExact(c, record), 1);
    EXPECT_EQ(Line(c), line);
}

TEST(LayerLineCoder, CmykWithSpotPlaneOfWidthEight) {
    CCompressCMYK c(8, 5, 0, 1);
    Bytes line;
    for (int x = 0; x < 8; ++x) line = Cat(line, {static_cast<unsigned char>(x), 0, 200, 7});
    // In a type 5 line the spot bytes are not interleaved: 8 pixels of CMYK fill the first 32
    // bytes and the spot plane follows as the last 8.
    const Bytes spot = {5, 5, 5, 5, 9, 9, 9, 9};
    line = Cat(line, spot);
    ASSERT_EQ(line.size(), 40u);
    const Bytes record = Record(c, line);
    // C rises by one (literal 0, repeat of seven 1s), M and Y and K are flat, the spot plane
    // is its own fifth plane: 5, then three 0, 4, three 0.
    EXPECT_EQ(record, (Bytes{1, 0,    0, 0xFA, 1, 0xF9, 0, 0, 200, 0xFA, 0, 0,
                             7, 0xFA, 0, 0,    5, 0xFE, 0, 0, 4,   0xFE, 0}));
    ASSERT_EQ(DecodeExact(c, record), 1);
    EXPECT_EQ(Line(c), line);
}

TEST(LayerLineCoder, RunRules) {
    struct Case {
        const char* what;
        Bytes diffs;
        Bytes record;
    };
    const Bytes zeros130(130, 0);
    // The 130 zeros add 130 bytes to the line but only 4 to the record; without them the first two
    // cases would not shrink and would be stored plain. A pair that starts a packet becomes a
    // repeat of two, as in the last case, while a pair met inside a literal stays there, because
    // only three equal bytes end a literal.
    const Case cases[] = {
        {"a literal ends before three equal bytes",
         Cat({5, 6, 7, 7, 7, 9}, zeros130),
         {1, 1, 5, 6, 0xFE, 7, 0, 9, 0x81, 0, 0xFF, 0}},
        {"two equal bytes stay inside a literal",
         Cat({5, 7, 7, 8}, zeros130),
         {1, 3, 5, 7, 7, 8, 0x81, 0, 0xFF, 0}},
        {"one byte left is a literal of one", Cat(Bytes(10, 0), {5}), {1, 0xF7, 0, 0, 5}},
        {"a run of 129 is 128 and a literal",
         Cat(Bytes(129, 3), Bytes(3, 4)),
         {1, 0x81, 3, 0x00, 3, 0xFE, 4}},
        {"one byte shorter than the line is coded",
         {0, 0, 1, 1, 2, 2, 3, 3, 3},
         {1, 0xFF, 0, 0xFF, 1, 0xFF, 2, 0xFE, 3}},
    };
    for (const Case& c : cases) {
        CCompressCMYK coder(static_cast<int>(c.diffs.size()), 1, 0, 1);
        const Bytes line = FromDiffs(c.diffs);
        EXPECT_EQ(Record(coder, line), c.record) << c.what;
        // Decodes the record written in the table, not the encoder's output, so an error shared by
        // both directions cannot cancel out.
        ASSERT_EQ(DecodeExact(coder, c.record), 1) << c.what;
        EXPECT_EQ(Line(coder), line) << c.what;
    }
}

TEST(LayerLineCoder, CodedAsLongAsTheLineIsStoredPlain) {
    CCompressCMYK c(8, 1, 0, 1);
    const Bytes line = FromDiffs({0, 0, 1, 1, 2, 2, 3, 3});  // four repeats of two: 8 bytes
    // Coding has to save at least one byte: 8 coded bytes for 8 are refused, while the nine-byte
    // case in RunRules is coded in 8.
    EXPECT_EQ(Record(c, line), Cat({0}, line));
}

TEST(LayerLineCoder, LiteralsAreAtMost128Bytes) {
    Bytes diffs(200);
    for (int i = 0; i < 200; ++i) diffs[i] = static_cast<unsigned char>(i);
    // The zeros bring the record down to 205 bytes for a line of 260; the first 200 differences
    // alone would be stored plain and show no literal packets.
    diffs = Cat(diffs, Bytes(60, 0));
    CCompressCMYK c(static_cast<int>(diffs.size()), 1, 0, 1);
    const Bytes line = FromDiffs(diffs);
    const Bytes record = Record(c, line);
    ASSERT_EQ(record.size(), 1u + 129 + 73 + 2);
    // A literal's control byte is its length less one: 127 for 128 bytes, then at index 1 + 129 =
    // 130 the value 71 for the other 72.
    EXPECT_EQ(record[1], 127);
    EXPECT_EQ(record[130], 71);
    EXPECT_EQ(record[203], 0xC5);  // 1 - 60
    ASSERT_EQ(DecodeExact(c, record), 1);
    EXPECT_EQ(Line(c), line);
}

// Walks the packets of a coded record: false when a control byte is -128 or the packets do
// not cover the record exactly.
bool PacketsWellFormed(const Bytes& record) {
    size_t i = 1;
    while (i < record.size()) {
        const int n = static_cast<signed char>(record[i++]);
        // The decoder accepts -128, but the encoder must not emit it.
        if (n == -128) return false;
        // A packet that claims more than is left carries i past the end, which stops the loop and
        // fails the final comparison.
        i += n >= 0 ? n + 1 : 1;
    }
    return i == record.size();
}

struct Shape {
    int width, type, lineBytes;
};

// The generator is passed by reference and keeps its state between calls, so adding or reordering
// shapes or kinds changes the random lines of every later case.
Bytes Pattern(int kind, size_t n, std::mt19937& rng) {
    Bytes line(n);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t i = 0; i < n; ++i) {
        switch (kind) {
            case 0:
                line[i] = 0;
                break;
            case 1:
                line[i] = 0xFF;
                break;  // flat
            case 2:
                line[i] = static_cast<unsigned char>(byte(rng));
                break;  // random
            case 3:
                line[i] = static_cast<unsigned char>(i % 3 == 2 ? 0 : 0xAA);
                break;  // pairs
            case 4:
                // Neighbours differ by exactly i, so in a line of one byte a pixel no two
                // differences in a row are equal.
                line[i] = static_cast<unsigned char>(i * (i + 1) / 2);
                break;  // never shrinks
            case 5:
                // About 40 bytes in 256 are drawn anew and the others copy their left neighbour,
                // which mixes runs of many lengths with short literals.
                line[i] = static_cast<unsigned char>(byte(rng) < 40 ? byte(rng) : (i ? line[i - 1] : 0));
                break;
            case 6:
                line[i] = static_cast<unsigned char>(i & 1 ? 0x80 : 0x7F);
                break;  // -128 sized steps
            case 7:
                // As differences this is 0, 1, 1, 1, 4, 1, 1, 1, 8 and so on: each group of four
                // costs a two-byte literal and a two-byte repeat, exactly its own size, which puts
                // the line on the edge between coded and plain.
                line[i] = static_cast<unsigned char>(i % 4 == 0 ? i : 1);
                break;  // as differences below
            default:
                line[i] = static_cast<unsigned char>(i / 2);
                break;  // as differences below
        }
    }
    // Differences that make the longest packet sequences: a literal of one before each run of
    // three, and repeats of two.
    return kind >= 7 ? FromDiffs(line) : line;
}

TEST(LayerLineCoder, RoundTripsEveryTypeWidthAndPattern) {
    std::mt19937 rng(12345);
    const int widths[] = {0, 1, 2, 3, 7, 8, 64, 127, 128, 129, 255, 256, 257, 1000};
    std::vector<Shape> shapes;
    for (int w : widths)
        for (int type : {1, 3, 4, 5}) shapes.push_back({w, type, 0});
    // Interleaved values by line bytes / width, with bytes past the last whole pixel, and none.
    for (const Shape s : {Shape{3, 2, 10}, Shape{4, 2, 8}, Shape{0, 2, 12}, Shape{5, 2, 3},
                          Shape{128, 2, 700}, Shape{1, 9, 300}, Shape{0, 0, 129}})
        shapes.push_back(s);
    for (const Shape& s : shapes) {
        // One coder serves all nine patterns, so state left over from an earlier line would show
        // up in a later one.
        CCompressCMYK c(s.width, s.type, s.lineBytes, 1);
        for (int kind = 0; kind <= 8; ++kind) {
            const Bytes line = Pattern(kind, static_cast<size_t>(c.LineBytes()), rng);
            const Bytes given = line;
            const Bytes record = Record(c, line);
            SCOPED_TRACE(::testing::Message() << "width " << s.width << " type " << s.type << " bytes "
                                              << s.lineBytes << " pattern " << kind);
            EXPECT_EQ(line, given);  // the caller's line is left alone
            // The header plus the plain line is the upper bound. A line of no bytes must give the
            // single header byte 0, because a coded record has to be shorter than that.
            ASSERT_LE(record.size(), line.size() + 1);
            ASSERT_GE(record.size(), 1u);
            if (record[0] == 1) {
                EXPECT_LT(record.size(), line.size() + 1);
                EXPECT_TRUE(PacketsWellFormed(record));
            } else {
                EXPECT_EQ(record.size(), line.size() + 1);
            }
            ASSERT_EQ(DecodeExact(c, record), 1);
            EXPECT_EQ(Line(c), line);
        }
    }
}

TEST(LayerLineCoder, DamagedRecordsFailWithinTheirBounds) {
    struct Case {
        const char* what;
        Bytes record;
    };
    // The coder expects 8 bytes. Some records differ from a good one in a single respect: {2,
    // 0xF9, 0} would fill the line exactly under header 1, and in the last case the line is
    // already full when the stray 0x80 comes, so the whole record must be consumed, not just
    // enough to fill the line.
    const Case cases[] = {
        {"empty record", {}},
        {"plain record one byte short", Cat({0}, Bytes(7, 1))},
        {"plain record one byte long", Cat({0}, Bytes(9, 1))},
        {"header neither 0 nor 1", {2, 0xF9, 0}},
        {"coded record that ends early", {1, 0xFB, 0}},
        {"coded record without packets", {1}},
        {"literal past the record", {1, 7, 1, 2, 3}},
        {"repeat without its byte", {1, 0xFA, 0, 0xFF}},
        {"repeat past the line", {1, 0xF8, 0}},
        {"literal past the line", {1, 3, 1, 2, 3, 4, 0xFB, 0}},
        {"-128 without the byte it passes over", {1, 0xF9, 0, 0x80}},
    };
    for (const Case& c : cases) {
        CCompressCMYK coder(8, 1, 0, 1);
        EXPECT_EQ(DecodeExact(coder, c.record), 0) << c.what;
    }
    CCompressCMYK coder(8, 1, 0, 1);
    EXPECT_EQ(coder.Decode(nullptr, 5), 0);
    // 0 can only mean failure here, as even an empty line encodes to one byte.
    EXPECT_EQ(coder.Encode(nullptr), 0);
}

TEST(LayerLineCoder, MinusOneTwentyEightIsPassedOverWithTheNextByte) {
    CCompressCMYK c(8, 1, 0, 1);
    // Were 0x80 skipped alone, 0x55 would be read as the control byte of an 86-byte literal and
    // the record would fail. Instead both go, and 0xF9 repeats the difference 3 eight times,
    // giving 3, 6, 9 up to 24.
    ASSERT_EQ(DecodeExact(c, {1, 0x80, 0x55, 0xF9, 3}), 1);
    EXPECT_EQ(Line(c), FromDiffs(Bytes(8, 3)));
}

TEST(LayerLineCoder, PlanarTypesRefuseRecordsOfAnotherShape) {
    CCompressCMYK wide(16, 5, 0, 1);
    CCompressCMYK narrow(8, 5, 0, 1);
    const Bytes line(80, 9);
    // The flat line is coded, so its length alone does not betray the shape: the packets unpack to
    // 80 bytes where the narrow coder has room for 40.
    EXPECT_EQ(DecodeExact(narrow, Record(wide, line)), 0);
    Bytes random(80);
    std::mt19937 rng(7);
    // Takes the low byte of the raw generator output, which the standard fixes for a given seed,
    // so the line is the same with every library.
    for (auto& b : random) b = static_cast<unsigned char>(rng());
    EXPECT_EQ(DecodeExact(narrow, Record(wide, random)), 0);  // a plain record of 81 bytes
}

}  // namespace
