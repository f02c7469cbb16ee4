// The single-line raster transfer on its own, with a recording write callback.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/rle.h"
#include "backend/escp2_legacy/single_line.h"
#include "legacy_test_support.h"

namespace {

using legacytest::Hex;
using legacytest::Log;
using legacytest::Recorder;
using legacytest::ToHex;

// A job driver with a block, page buffers as the families size them, and its own planes.
struct Line {
    Log log;
    std::unique_ptr<CVodraPrn> prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
    Recorder rec;
    std::vector<uint8_t> planes;
    LEGACY_INTERN* block = nullptr;

    Line(int planeCount, int planeLineBytes, int colourCount, int bitsPerDot, size_t commandBytes = 0,
         size_t rleBytes = 0) {
        rec.Attach(*prn);
        block = LegacyAllocIntern(prn.get());
        prn->planeCount = planeCount;
        prn->planeLineBytes = planeLineBytes;
        planes.assign(static_cast<size_t>(planeCount) * planeLineBytes, 0);
        prn->pPlanes = planes.data();
        block->colourCount = colourCount;
        block->bitsPerDot = bitsPerDot;
        block->commandBytes = commandBytes ? commandBytes : static_cast<size_t>(planeLineBytes) + 16;
        block->rleBytes = rleBytes ? rleBytes : EncodeRLEBound(static_cast<unsigned long>(planeLineBytes));
        LegacyAllocPageBuffer(&block->pCommandBuffer, block->commandBytes);
        LegacyAllocPageBuffer(&block->pRleBuffer, block->rleBytes);
    }
    ~Line() {
        prn->pPlanes = nullptr;
        LegacyReleaseIntern(prn.get());
    }
    uint8_t* Plane(int i) { return planes.data() + static_cast<size_t>(i) * prn->planeLineBytes; }
};

TEST(SingleLine, FirstLineAtTheVerticalPositionThenOneLineDown) {
    Line l(4, 16, 4, 2);
    l.Plane(0)[0] = 0xC0;
    ASSERT_EQ(ESCP2_PrintCMYKcmLFP(l.prn.get()), 0);
    ASSERT_EQ(ESCP2_PrintCMYKcmLFP(l.prn.get()), 0);
    std::vector<std::string> moves;
    for (const auto& b : l.rec.blocks)
        if (b.bytes.size() == 9 && b.bytes[2] == 0x76) moves.push_back(ToHex(b.bytes));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], ToHex(Hex("1B 28 76 04 00 00 00 00 00")));
    EXPECT_EQ(moves[1], ToHex(Hex("1B 28 76 04 00 01 00 00 00")));
    EXPECT_EQ(l.block->passCount, 2);
    // One move and four colours per line, all data blocks.
    EXPECT_EQ(l.rec.blocks.size(), 10u);
    for (const auto& b : l.rec.blocks) EXPECT_EQ(b.tag, SPLTAG_DATA);
}

TEST(SingleLine, EveryColourGoesOutAtTheWidestPlanesWidthInPlaneOrder) {
    // Black inked up to byte 10, the rest blank: every colour is sent 12 bytes wide.
    Line l(6, 40, 6, 2);
    for (int i = 0; i <= 10; ++i) l.Plane(3)[i] = 0x55;
    ASSERT_EQ(ESCP2_PrintCMYKcmLFP(l.prn.get()), 0);
    ASSERT_EQ(l.rec.blocks.size(), 7u);
    const uint8_t order[6] = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11};
    for (int i = 0; i < 6; ++i) {
        const std::vector<uint8_t>& b = l.rec.blocks[static_cast<size_t>(i) + 1].bytes;
        ASSERT_GE(b.size(), 10u);
        EXPECT_EQ(b[0], 0x1B);
        EXPECT_EQ(b[1], 0x69);
        EXPECT_EQ(b[2], order[i]) << i;
        EXPECT_EQ(b[4], 2);
        EXPECT_EQ(b[5] | (b[6] << 8), 12) << i;
        EXPECT_EQ(b[7], 1);
        EXPECT_EQ(b[8], 0);
        EXPECT_EQ(b.back(), 0x0D);
    }
    // The black block decodes to the plane's first 12 bytes.
    const std::vector<uint8_t>& k = l.rec.blocks[4].bytes;
    std::vector<uint8_t> decoded;
    if (k[3] == 1) {
        ASSERT_TRUE(prndecode::DecodeRle(k.data() + 9, k.size() - 10, 12, decoded).ok);
    } else {
        decoded.assign(k.begin() + 9, k.end() - 1);
    }
    EXPECT_EQ(decoded, std::vector<uint8_t>(l.Plane(3), l.Plane(3) + 12));
}

TEST(SingleLine, CompressedWhenShorterThanThePlaneLineNotThanTheLine) {
    struct Case {
        const char* name;
        int planeLineBytes;
        uint16_t bytes;
        bool expectCompressed;
    } cases[] = {
        // A line of 100 bytes whose run-length form is longer than itself (worst case A BB C
        // DD ...) still goes out compressed while that is shorter than the 400-byte plane line.
        {"longer than the line, shorter than the plane line", 400, 99, true},
        {"longer than the plane line", 100, 99, false},
        {"flat line", 100, 100, true},
    };
    for (const Case& c : cases) {
        Line l(1, c.planeLineBytes, 1, 1, 0, 2 * static_cast<size_t>(c.planeLineBytes));
        std::vector<uint8_t> data(c.bytes, 0);
        if (std::string(c.name) != "flat line") {
            for (size_t i = 0; i < data.size(); ++i)
                data[i] = static_cast<uint8_t>(i % 3 == 0 ? 0x10 + i : 0xAA + (i / 3) % 2);
        }
        std::vector<uint8_t> packed(EncodeRLEBound(data.size()));
        const unsigned long n = EncodeRLE(data.data(), packed.data(), data.size());
        ASSERT_EQ(TransferRasterImage_LFP(l.prn.get(), 0x02, data.data(), c.bytes), kLfpSent) << c.name;
        ASSERT_EQ(l.rec.blocks.size(), 1u);
        const std::vector<uint8_t>& b = l.rec.blocks[0].bytes;
        EXPECT_EQ(b[3], c.expectCompressed ? 1 : 0) << c.name << " (run-length " << n << " bytes)";
        EXPECT_EQ(b[5] | (b[6] << 8), c.bytes) << c.name;
        const size_t payload = c.expectCompressed ? n : c.bytes;
        EXPECT_EQ(b.size(), 9 + payload + 1) << c.name;
        std::vector<uint8_t> decoded;
        if (c.expectCompressed)
            ASSERT_TRUE(prndecode::DecodeRle(b.data() + 9, payload, c.bytes, decoded).ok) << c.name;
        else
            decoded.assign(b.begin() + 9, b.begin() + 9 + payload);
        EXPECT_EQ(decoded, data) << c.name;
        // The command buffer is left clean.
        EXPECT_EQ(l.block->commandLength, 0);
        for (size_t i = 0; i < l.block->commandBytes; ++i) ASSERT_EQ(l.block->pCommandBuffer[i], 0) << c.name;
    }
}

TEST(SingleLine, RefusalsSendNothing) {
    std::vector<uint8_t> data(8, 0x11);
    struct Case {
        int bits;
        uint8_t colour;
        int expected;
    } cases[] = {{0, 0x02, kLfpBadBitsPerDot}, {3, 0x02, kLfpBadBitsPerDot}, {1, 0x03, kLfpBadColour},
                 {2, 0x20, kLfpBadColour},     {1, 0x30, kLfpSent},          {2, 0x10, kLfpSent}};
    for (const Case& c : cases) {
        Line l(1, 8, 1, c.bits);
        EXPECT_EQ(TransferRasterImage_LFP(l.prn.get(), c.colour, data.data(), 8), c.expected);
        EXPECT_EQ(l.rec.blocks.size(), c.expected == kLfpSent ? 1u : 0u);
    }
    // A command buffer smaller than a raw block: nothing written past it, nothing sent.
    Line small(1, 64, 1, 1, 40);
    std::vector<uint8_t> noise(64);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 97 + 13);
    EXPECT_EQ(TransferRasterImage_LFP(small.prn.get(), 0x00, noise.data(), 64), kLfpNoBuffers);
    EXPECT_TRUE(small.rec.blocks.empty());
    // Page buffers freed (a page refused at its open, or closed): the line fails and nothing,
    // not even its vertical move, is sent.
    Line closed(4, 8, 4, 1);
    closed.Plane(3)[0] = 0xFF;
    LegacyFreePageBuffers(closed.block);
    EXPECT_EQ(ESCP2_PrintCMYKcmLFP(closed.prn.get()), -1);
    EXPECT_TRUE(closed.rec.blocks.empty());
    EXPECT_EQ(closed.block->passCount, 0);
    // Without block or planes the line fails.
    Log log;
    CVodraPrn bare(nullptr, 0, &log.logger);
    EXPECT_EQ(ESCP2_PrintCMYKcmLFP(&bare), -1);
    EXPECT_EQ(TransferRasterImage_LFP(&bare, 0x00, noise.data(), 4), kLfpNoBuffers);
}

TEST(SingleLine, HorizontalStartBeforeEachColour) {
    Line l(2, 8, 2, 1);
    l.block->horzStart = 300;
    ASSERT_EQ(ESCP2_PrintCMYKcmLFP(l.prn.get()), 0);
    ASSERT_EQ(l.rec.blocks.size(), 5u);
    EXPECT_EQ(ToHex(l.rec.blocks[1].bytes), ToHex(Hex("1B 28 24 04 00 2C 01 00 00")));
    EXPECT_EQ(ToHex(l.rec.blocks[3].bytes), ToHex(Hex("1B 28 24 04 00 2C 01 00 00")));
}

TEST(SingleLine, ColoursWithoutAPlaneGoOutBlank) {
    // Eight colours sent while the halftoner wrote seven planes: the eighth is blank, and no
    // byte past the seven planes is read (AddressSanitizer watches the vector's end).
    Line l(7, 8, 8, 2);
    for (int i = 0; i < 7; ++i) l.Plane(i)[0] = static_cast<uint8_t>(0x40 + i);
    ASSERT_EQ(ESCP2_PrintCMYKcmLFP(l.prn.get()), 0);
    ASSERT_EQ(l.rec.blocks.size(), 9u);
    const std::vector<uint8_t>& last = l.rec.blocks[8].bytes;
    EXPECT_EQ(last[2], 0x30);
    std::vector<uint8_t> decoded;
    if (last[3] == 1)
        ASSERT_TRUE(prndecode::DecodeRle(last.data() + 9, last.size() - 10, 4, decoded).ok);
    else
        decoded.assign(last.begin() + 9, last.end() - 1);
    EXPECT_EQ(decoded, std::vector<uint8_t>(4, 0));
}

TEST(SingleLine, RefusedWriteFailsTheLine) {
    Line l(4, 8, 4, 1);
    l.rec.refuseTag = SPLTAG_DATA;
    EXPECT_EQ(ESCP2_PrintCMYKcmLFP(l.prn.get()), -3);
    EXPECT_EQ(l.block->passCount, 0);
}

TEST(SingleLine, RandomLinesRoundTripThroughTheDecoder) {
    // Lines of every sparsity on two bits per dot, placed one under the other.
    std::mt19937 rng(7);
    const int planeBytes = 64;
    Line l(4, planeBytes, 4, 2);
    l.rec.blocks.push_back(
        {SPLTAG_OPEN_PAGE, Hex("1B 28 55 05 00 0A 0A 0A 10 0E 1B 28 44 04 00 10 0E 0A 0A")});
    std::vector<std::vector<uint8_t>> sent;
    for (int line = 0; line < 12; ++line) {
        for (int p = 0; p < 4; ++p) {
            for (int i = 0; i < planeBytes; ++i) {
                const bool ink = static_cast<int>(rng() % 12) < line;
                l.Plane(p)[i] = ink ? static_cast<uint8_t>(rng()) : 0;
            }
        }
        sent.push_back(l.planes);
        ASSERT_EQ(ESCP2_PrintCMYKcmLFP(l.prn.get()), 0);
    }
    prndecode::Options options;
    options.resX = options.resY = 360;
    const prndecode::Result r = prndecode::DecodeBlocks(l.rec.blocks, options);
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.pages.size(), 1u);
    const prndecode::Page& page = r.pages[0];
    for (int p = 0; p < 4; ++p) {
        const uint8_t colour = Pro10000Color[p];
        for (int line = 0; line < 12; ++line) {
            const uint8_t* want =
                sent[static_cast<size_t>(line)].data() + static_cast<size_t>(p) * planeBytes;
            std::vector<uint8_t> expect(want, want + planeBytes);
            const auto it = page.planes.find(colour);
            std::vector<uint8_t> got = it == page.planes.end() ? std::vector<uint8_t>(planeBytes, 0)
                                                               : it->second.PackedLine(line, 2, planeBytes);
            EXPECT_EQ(ToHex(got), ToHex(expect)) << "plane " << p << " line " << line;
        }
    }
}

}  // namespace
