// Which media the contone wrapper looks up when the job's media type ID carries high bits: only
// the top bit is dropped before the media table is asked, so an ID with bit 30 set names a media
// the table does not list. The 3800 rules read the page's halftone mode from the media's record
// by entry position, which makes the looked-up media visible in the page record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

std::string PageHalftoneMode(uint32_t mediaTypeId, int quality) {
    WrapperRig rig(136);
    rig.ojs.xResolution = rig.ojs.yResolution = 720;
    rig.ojs.quality = quality;
    rig.ojs.mediaTypeId = static_cast<int32_t>(mediaTypeId);
    EXPECT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.echo->OpenPage(), 0);
    rig.echo->ClosePage();
    rig.echo->CloseJob();
    const auto pages = rig.Reports("InitPage");
    return pages.empty() ? std::string("no page") : pages.front().Get("page.halftoneMode");
}

TEST(ContoneWrapperMediaId, OnlyTheTopBitIsDroppedBeforeTheLookup) {
    // Plain Paper (1) on the 3800 table: entries for modes 0 and 2, halftone list 3, 1. An ID
    // with any high bit is not found when the qualities are moved, so quality 1 reads entry 0
    // and quality 2 entry 1.
    struct Case {
        uint32_t mediaTypeId;
        int quality;
        std::string want;
    } cases[] = {
        {0x80000001u, 1, "3"},
        {0x80000001u, 2, "1"},
        // Bit 30 stays: the table is asked for 0x40000001, which it does not list.
        {0xC0000001u, 1, PageHalftoneMode(0x40000001u, 1)},
        {0xC0000001u, 2, PageHalftoneMode(0x40000001u, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageHalftoneMode(c.mediaTypeId, c.quality), c.want)
            << std::hex << c.mediaTypeId << " q" << c.quality;
    // The unlisted media does not answer as Plain Paper's entry 0 does, or the cases above
    // could not tell the two lookups apart.
    EXPECT_NE(PageHalftoneMode(0x40000001u, 1), "3");
}

}  // namespace
