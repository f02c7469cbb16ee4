#include "job/line_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Let an impossible allocation fail with null under the address sanitizer too, as
// it does in a plain build, so the scaler's handling of it can be seen.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}

namespace {

using Line = std::vector<unsigned char>;

struct Collector {
    std::vector<Line> lines;
    int failOnCall = -1;  // 0-based call index that returns an error
    int errorCode = -7;
};

int CollectSink(unsigned char* line, unsigned length, void* user) {
    auto* c = static_cast<Collector*>(user);
    c->lines.emplace_back(line, line + length);
    return static_cast<int>(c->lines.size()) - 1 == c->failOnCall ? c->errorCode : 0;
}

class ScalerTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (si.bInitialised) free_scale_info(&si);
    }
    void Init(double sx, double sy, unsigned bpp, unsigned inW, unsigned outW, unsigned outLines) {
        ASSERT_EQ(0, init_scale_info(&si, 0, sx, sy, bpp, inW, outW, outLines, CollectSink, nullptr, nullptr,
                                     nullptr, nullptr, &sink));
    }
    int Write(Line line) { return write_scale_line(&si, line.data(), static_cast<unsigned>(line.size())); }

    ScaleInfo si{};
    Collector sink;
};

TEST_F(ScalerTest, VerticalFactorsGiveAreaAverages) {
    const Line A = {10, 0, 255, 7, 100};
    const Line B = {21, 255, 255, 8, 100};
    struct Case {
        double scaleY;
        unsigned outLines;
        std::vector<Line> expected;  // after writing A and B and flushing
    };
    const Case cases[] = {
        // 1.5: A, half of each (rounded half up), B
        {1.5, 3, {A, {16, 128, 255, 8, 100}, B}},
        // 0.5: one averaged line, the flush repeats it
        {0.5, 2, {{16, 128, 255, 8, 100}, {16, 128, 255, 8, 100}}},
        // 1.0: passes lines through unchanged
        {1.0, 2, {A, B}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.scaleY);
        ScaleInfo s{};
        Collector c;
        ASSERT_EQ(0, init_scale_info(&s, 0, 1.0, tc.scaleY, 1, 5, 5, tc.outLines, CollectSink, nullptr,
                                     nullptr, nullptr, nullptr, &c));
        Line a = A, b = B;
        EXPECT_EQ(0, write_scale_line(&s, a.data(), 5));
        EXPECT_EQ(0, write_scale_line(&s, b.data(), 5));
        EXPECT_EQ(0, flush_scale_info(&s));
        EXPECT_EQ(tc.expected, c.lines);
        EXPECT_EQ(0, free_scale_info(&s));
    }
}

TEST_F(ScalerTest, NormIsProductOfCappedFactors) {
    const struct {
        double sx, sy;
        float norm;
    } cases[] = {{1.0, 1.0, 1.0f}, {1.0, 0.5, 0.5f}, {2.0, 0.9, 0.9f}, {0.5, 0.5, 0.25f}, {1.2, 1.1, 1.0f}};
    for (const auto& tc : cases) {
        ScaleInfo s{};
        ASSERT_EQ(0, init_scale_info(&s, 0, tc.sx, tc.sy, 1, 4, 4, 4, CollectSink, nullptr, nullptr, nullptr,
                                     nullptr, &sink));
        EXPECT_FLOAT_EQ(tc.norm, s.norm);
        EXPECT_EQ(tc.sx < 1, s.bShrinkX);
        EXPECT_EQ(tc.sx > 1, s.bEnlargeX);
        EXPECT_EQ(tc.sy < 1, s.bShrinkY);
        EXPECT_EQ(tc.sy > 1, s.bEnlargeY);
        free_scale_info(&s);
    }
}

TEST_F(ScalerTest, ChunkyPixelsKeepTheirComponents) {
    Init(1.0, 1.5, 3, 2, 2, 3);
    EXPECT_EQ(0, Write({0, 10, 200, 1, 2, 3}));
    EXPECT_EQ(0, Write({100, 11, 0, 3, 2, 1}));
    ASSERT_EQ(3u, sink.lines.size());
    EXPECT_EQ((Line{50, 11, 100, 2, 2, 2}), sink.lines[1]);
}

TEST_F(ScalerTest, FlushPadsShortPagesAndSurplusIsDropped) {
    // No line produced at all: the page is padded with zeros.
    Init(1.0, 1.1, 2, 3, 3, 2);
    EXPECT_EQ(0, flush_scale_info(&si));
    EXPECT_EQ((std::vector<Line>{Line(6, 0), Line(6, 0)}), sink.lines);

    // Fewer input lines than needed: copies of the last output line.
    sink.lines.clear();
    EXPECT_EQ(0, Write({1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(1u, sink.lines.size());
    EXPECT_EQ(0, flush_scale_info(&si));
    EXPECT_EQ((std::vector<Line>{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}), sink.lines);

    // After a flush the record takes a new page; more lines than needed are dropped.
    sink.lines.clear();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, Write(Line(6, static_cast<unsigned char>(i))));
    EXPECT_EQ(2u, sink.lines.size());
    EXPECT_EQ(0, flush_scale_info(&si));
    EXPECT_EQ(2u, sink.lines.size());
}

TEST_F(ScalerTest, PageFullStopsInTheMiddleOfAnInputLine) {
    // 1.5 gives two output lines for the second input line; only one fits.
    Init(1.0, 1.5, 1, 2, 2, 2);
    EXPECT_EQ(0, Write({10, 10}));
    EXPECT_EQ(0, Write({20, 20}));
    EXPECT_EQ((std::vector<Line>{{10, 10}, {15, 15}}), sink.lines);
    EXPECT_EQ(0, Write({30, 30}));
    EXPECT_EQ(0, flush_scale_info(&si));
    EXPECT_EQ(2u, sink.lines.size());
}

TEST_F(ScalerTest, ScaledPageEndsOnTheExactLineCount) {
    // Factors as the driver computes them: new line count / old line count.
    const struct {
        unsigned in, out;
    } cases[] = {{1000, 1100}, {1000, 900}, {977, 1001}, {4003, 3650}, {3, 2}, {7, 7}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.in << " -> " << tc.out);
        ScaleInfo s{};
        Collector c;
        ASSERT_EQ(0, init_scale_info(&s, 0, 1.0, static_cast<double>(tc.out) / tc.in, 1, 8, 8, tc.out,
                                     CollectSink, nullptr, nullptr, nullptr, nullptr, &c));
        Line line(8, 77);
        for (unsigned i = 0; i < tc.in; ++i) ASSERT_EQ(0, write_scale_line(&s, line.data(), 8));
        // Accumulation alone reaches the count up to one line of rounding.
        EXPECT_LE(c.lines.size(), tc.out);
        EXPECT_GE(c.lines.size() + 1, tc.out);
        EXPECT_EQ(0, flush_scale_info(&s));
        EXPECT_EQ(tc.out, c.lines.size());
        // A uniform page stays uniform whatever the weights.
        for (const Line& l : c.lines) ASSERT_EQ(line, l);
        free_scale_info(&s);
    }
}

TEST_F(ScalerTest, ErrorsAndUninitialisedRecords) {
    ScaleInfo none{};
    unsigned char buf[8] = {};
    EXPECT_EQ(-2, write_scale_line(nullptr, buf, 8));
    EXPECT_EQ(-2, write_scale_line(&none, buf, 8));
    EXPECT_EQ(-2, flush_scale_info(&none));
    EXPECT_EQ(-2, flush_scale_info(nullptr));
    EXPECT_EQ(-1, free_scale_info(&none));
    EXPECT_EQ(-1, free_scale_info(nullptr));

    // A short line is refused and changes nothing.
    Init(1.0, 0.5, 2, 4, 4, 3);
    EXPECT_EQ(-4, write_scale_line(&si, buf, 7));
    EXPECT_EQ(0.0, si.accY);
    EXPECT_EQ(0, Write(Line(8, 9)));
    EXPECT_EQ(0, Write(Line(8, 9)));
    EXPECT_EQ((std::vector<Line>{Line(8, 9)}), sink.lines);

    // Freed twice: the second call reports the uninitialised record.
    EXPECT_EQ(0, free_scale_info(&si));
    EXPECT_EQ(nullptr, si.data);
    EXPECT_EQ(-1, free_scale_info(&si));
}

TEST_F(ScalerTest, SinkErrorIsReturnedAndLaterLinesStillDelivered) {
    Init(1.0, 1.5, 1, 1, 1, 6);
    sink.failOnCall = 1;  // the second output line (produced by the second input line)
    EXPECT_EQ(0, Write({10}));
    EXPECT_EQ(-7, Write({20}));
    EXPECT_EQ(3u, sink.lines.size());  // the line after the failing one came through
    EXPECT_EQ(0, Write({30}));
    sink.failOnCall = 4;
    EXPECT_EQ(-7, flush_scale_info(&si));
    EXPECT_EQ(6u, sink.lines.size());
}

TEST_F(ScalerTest, EnlargingNeverWritesPastTheOutputLine) {
    // Doubling with room for the result: every pixel twice.
    Init(2.0, 1.0, 1, 4, 8, 1);
    EXPECT_EQ(0, Write({1, 2, 3, 4}));
    EXPECT_EQ((std::vector<Line>{{1, 1, 2, 2, 3, 3, 4, 4}}), sink.lines);

    // Doubling into a line as wide as the input: the output is cut at outWidth,
    // far less than the slack behind the buffer would allow.
    ScaleInfo wide{};
    Collector c;
    const unsigned width = 1000;
    ASSERT_EQ(0, init_scale_info(&wide, 0, 2.0, 1.0, 3, width, width, 1, CollectSink, nullptr, nullptr,
                                 nullptr, nullptr, &c));
    Line in(width * 3);
    for (unsigned i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i / 3);
    EXPECT_EQ(0, write_scale_line(&wide, in.data(), static_cast<unsigned>(in.size())));
    ASSERT_EQ(1u, c.lines.size());
    ASSERT_EQ(width * 3, c.lines[0].size());
    EXPECT_EQ(in[(width / 2 - 1) * 3], c.lines[0].back());
    free_scale_info(&wide);
}

TEST_F(ScalerTest, HugeEnlargementEndsWithTheLine) {
    // Every output pixel comes from the first input pixel; once the line is full
    // the scaler moves on instead of repeating that pixel 10^12 times.
    Init(1e12, 1.0, 1, 3, 3, 1);
    EXPECT_EQ(0, Write({9, 8, 7}));
    EXPECT_EQ((std::vector<Line>{{9, 9, 9}}), sink.lines);
}

TEST_F(ScalerTest, ShrinkingPadsWithTheLastPixel) {
    Init(0.5, 1.0, 1, 4, 4, 1);
    EXPECT_EQ(0, Write({10, 20, 30, 41}));
    // Two averaged pixels (norm 0.5), then the open pixel, then repeats.
    ASSERT_EQ(1u, sink.lines.size());
    EXPECT_EQ(15, sink.lines[0][0]);
    EXPECT_EQ(36, sink.lines[0][1]);
    EXPECT_EQ(sink.lines[0][2], sink.lines[0][3]);
}

TEST_F(ScalerTest, CallerBuffersAreUsedAndNotFreed) {
    unsigned char data[4 + 128] = {};
    float cumuls[4] = {}, pixel[1] = {}, next[1] = {};
    ASSERT_EQ(0,
              init_scale_info(&si, 0, 1.0, 1.0, 1, 4, 4, 1, CollectSink, data, cumuls, pixel, next, &sink));
    EXPECT_TRUE(si.bDataSupplied);
    EXPECT_TRUE(si.bCumulsSupplied);
    EXPECT_EQ(0, Write({5, 6, 7, 8}));
    EXPECT_EQ(5, data[0]);
    EXPECT_EQ(0, free_scale_info(&si));  // must not free the arrays on the stack
}

TEST_F(ScalerTest, AllocationFailureIsReported) {
    ScaleInfo s{};
    EXPECT_EQ(kScaleNoMemory, init_scale_info(&s, 0, 1.0, 1.1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 1,
                                              CollectSink, nullptr, nullptr, nullptr, nullptr, &sink));
    EXPECT_FALSE(s.bInitialised);
    EXPECT_EQ(nullptr, s.data);
    unsigned char b[1] = {};
    EXPECT_EQ(-2, write_scale_line(&s, b, 1));
}

}  // namespace

// At scale 1 across, a line as wide as its output takes a shorter path: every output byte must be
// the one the general path gives. A line one pixel narrower goes the general way; its bytes are
// the wide line's first ones.
TEST(ScalerAcross, EqualWidthsGiveTheBytesOfTheGeneralPath) {
    const unsigned width = 37, lines = 23;
    for (const unsigned bpp : {1u, 4u, 5u}) {
        for (const double scaleY : {0.37, 0.7, 0.995, 1.0, 1.005, 1.5, 2.75}) {
            SCOPED_TRACE(testing::Message() << "bpp " << bpp << " scale " << scaleY);
            const unsigned outLines = static_cast<unsigned>(lines * scaleY);
            ScaleInfo same{}, narrower{};
            Collector wide, narrow;
            ASSERT_EQ(0, init_scale_info(&same, 0, 1.0, scaleY, bpp, width, width, outLines, CollectSink,
                                         nullptr, nullptr, nullptr, nullptr, &wide));
            ASSERT_EQ(0, init_scale_info(&narrower, 0, 1.0, scaleY, bpp, width, width - 1, outLines,
                                         CollectSink, nullptr, nullptr, nullptr, nullptr, &narrow));
            uint32_t seed = 12345;
            for (unsigned y = 0; y < lines; ++y) {
                Line line(width * bpp);
                for (auto& b : line) {
                    seed = seed * 1103515245u + 12345u;
                    b = static_cast<unsigned char>(seed >> 23);
                }
                EXPECT_EQ(0, write_scale_line(&same, line.data(), static_cast<unsigned>(line.size())));
                EXPECT_EQ(0, write_scale_line(&narrower, line.data(), static_cast<unsigned>(line.size())));
            }
            EXPECT_EQ(0, flush_scale_info(&same));
            EXPECT_EQ(0, flush_scale_info(&narrower));
            ASSERT_EQ(wide.lines.size(), narrow.lines.size());
            for (size_t i = 0; i < wide.lines.size(); ++i)
                EXPECT_EQ(Line(wide.lines[i].begin(), wide.lines[i].end() - bpp), narrow.lines[i]) << "line " << i;
            free_scale_info(&same);
            free_scale_info(&narrower);
        }
    }
}
