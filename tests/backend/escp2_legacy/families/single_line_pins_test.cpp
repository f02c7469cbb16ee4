// The single-line raster transfer: the width every colour of a line goes out with, from the
// widest plane's used 32-bit words, never below one word, never past the plane line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "backend/escp2_legacy/rle.h"
#include "backend/escp2_legacy/single_line.h"
#include "legacy_test_support.h"

TEST(SingleLinePins, LineWidthFromTheWidestPlane) {
    struct Case {
        int planeLineBytes;
        int inkedPlane, inkedByte;  // -1: a blank line
        int width;
    } cases[] = {
        {16, -1, 0, 4},  // blank: one word
        {4, -1, 0, 4},   // blank on a one-word line
        {16, 0, 0, 4},   {16, 2, 3, 4}, {16, 1, 4, 8}, {16, 3, 11, 12}, {16, 0, 15, 16},
        {40, 3, 37, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.planeLineBytes) + " bytes, plane " + std::to_string(c.inkedPlane) +
                     " byte " + std::to_string(c.inkedByte));
        legacytest::Log log;
        auto prn = std::make_unique<CVodraPrn>(nullptr, 0, &log.logger);
        legacytest::Recorder rec;
        rec.Attach(*prn);
        LEGACY_INTERN* block = LegacyAllocIntern(prn.get());
        std::vector<uint8_t> planes(4u * static_cast<size_t>(c.planeLineBytes), 0);
        if (c.inkedPlane >= 0) planes[static_cast<size_t>(c.inkedPlane * c.planeLineBytes + c.inkedByte)] = 0x40;
        prn->planeCount = 4;
        prn->planeLineBytes = c.planeLineBytes;
        prn->pPlanes = planes.data();
        block->colourCount = 4;
        block->bitsPerDot = 1;
        block->commandBytes = static_cast<size_t>(c.planeLineBytes) + 16;
        block->rleBytes = EncodeRLEBound(static_cast<unsigned long>(c.planeLineBytes));
        LegacyAllocPageBuffer(&block->pCommandBuffer, block->commandBytes);
        LegacyAllocPageBuffer(&block->pRleBuffer, block->rleBytes);

        ASSERT_EQ(ESCP2_PrintCMYKcmLFP(prn.get()), 0);
        // The move, then ESC i of every colour: 1B 69 r c b cL cH 01 00.
        ASSERT_EQ(rec.blocks.size(), 5u);
        for (size_t i = 1; i < rec.blocks.size(); ++i) {
            const std::vector<uint8_t>& b = rec.blocks[i].bytes;
            ASSERT_GE(b.size(), 10u);
            EXPECT_EQ(b[1], 0x69);
            EXPECT_EQ(b[5] | (b[6] << 8), c.width) << "colour block " << i;
        }
        prn->pPlanes = nullptr;
        LegacyReleaseIntern(prn.get());
    }
}
