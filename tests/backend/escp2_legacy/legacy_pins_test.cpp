// Values of the legacy back-ends' shared helpers that decide what reaches the printer, each at the
// place where a neighbouring value would give other bytes.
#include <gtest/gtest.h>

#include <vector>

#include "backend/escp2_legacy/microweave.h"

namespace {

// The used length of a line counts a word as used whatever byte of it holds ink.
TEST(LegacyPins, RightMarginSeesEveryByteOfAWord) {
    for (unsigned offset = 0; offset < 4; ++offset)
        for (unsigned word = 0; word < 4; ++word) {
            std::vector<uint8_t> line(16, 0);
            line[word * 4 + offset] = 0x01;
            EXPECT_EQ(RightMargin(line.data(), 16), word * 4 + 4) << "word " << word << " byte " << offset;
        }
}

}  // namespace
