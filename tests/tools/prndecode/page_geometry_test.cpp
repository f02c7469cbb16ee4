// The decoder's page: lengths and margins read in the page unit, ink past the page's end or
// width, the placement of every page, the job's block order by family, an empty stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prndecode/prndecode.h"
#include "prndecode/remote_mode.h"
#include "test_bytes.h"

namespace {

using prndecode::Block;
using prndecode::DecodeBlocks;
using prndecode::DecodeStream;
using prndecode::kUnitsPerInch;
using prndecode::Result;
using Bytes = std::vector<uint8_t>;

Bytes B(std::string_view text) {
    return testbytes::Bytes(text);
}

std::string Errors(const Result& r) {
    std::string all;
    for (const std::string& e : r.errors) all += e + "\n";
    return all;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ESC ( U with page unit P, vertical V, horizontal H over base 1440.
Bytes Units(int p, int v, int h) {
    return {0x1B,
            0x28,
            0x55,
            0x05,
            0x00,
            static_cast<uint8_t>(p),
            static_cast<uint8_t>(v),
            static_cast<uint8_t>(h),
            0xA0,
            0x05};
}
Bytes Le32(long long v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}
Bytes PageLength(long long n) {
    return Join({B("1B 28 43 04 00"), Le32(n)});
}
Bytes PageFormat(long long top, long long bottom) {
    return Join({B("1B 28 63 08 00"), Le32(top), Le32(bottom)});
}
Bytes PaperSize(long long width, long long length) {
    return Join({B("1B 28 53 08 00"), Le32(width), Le32(length)});
}
Bytes MoveDown(long long v) {
    return Join({B("1B 28 76 04 00"), Le32(v)});
}
Bytes MoveTo(long long h) {
    return Join({B("1B 28 24 04 00"), Le32(h)});
}
// ESC ( D: rows and dots 1/720 inch apart.
const Bytes kRaster720 = B("1B 28 44 04 00 A0 05 02 02");

// One raw ESC i row of `bytes` bytes (1 bit per dot) and a carriage return.
Bytes Row(const Bytes& data) {
    Bytes out = {0x1B, 0x69, 0x00, 0x00, 0x01, static_cast<uint8_t>(data.size()), 0x00, 0x01, 0x00};
    for (uint8_t b : data) out.push_back(b);
    out.push_back(0x0D);
    return out;
}

// 720 dpi down (V 2), page unit P: one inked row at line `line` below the top margin.
Bytes InkAtLine(int p, long long top, long long bottom, long long length, long long line) {
    return Join({B("1B 40"), Units(p, 2, 2), kRaster720, PageLength(length), PageFormat(top, bottom),
                 MoveDown(line), Row(B("80")), B("0C")});
}

TEST(PageGeometry, LengthsAreReadInThePageUnit) {
    // A4 at a page unit of 1/1440 inch and of 1/720 inch: the same page, stated in either unit.
    for (int p : {1, 2}) {
        SCOPED_TRACE(p);
        const long long perInch = 1440 / p;
        const Bytes s = InkAtLine(p, 3 * perInch / 10, 11 * perInch, 117 * perInch / 10, 100);
        const Result r = DecodeStream(s.data(), s.size());
        ASSERT_TRUE(r.ok) << Errors(r);
        ASSERT_EQ(r.pages.size(), 1u);
        const prndecode::Page& page = r.pages[0];
        EXPECT_TRUE(page.hasFormat && page.hasPageLength);
        EXPECT_EQ(page.topMarginFine, kUnitsPerInch * 3 / 10);
        EXPECT_EQ(page.bottomMarginFine, kUnitsPerInch * 11);
        EXPECT_EQ(page.pageLengthFine, kUnitsPerInch * 117 / 10);
        EXPECT_EQ(page.firstRasterYFine, 100 * kUnitsPerInch / 720);
    }
    // Before any ESC ( U the page unit is 1/360 inch.
    const Bytes s = Join({B("1B 40"), PageLength(3600), Units(2, 2, 2), kRaster720, Row(B("80")), B("0C")});
    const Result r = DecodeStream(s.data(), s.size());
    ASSERT_TRUE(r.ok) << Errors(r);
    EXPECT_EQ(r.pages[0].pageLengthFine, kUnitsPerInch * 10);
}

TEST(PageGeometry, InkAtOrBelowThePageEndIsAnError) {
    // Lines 1/720 inch apart, top margin 72: the bottom margin and the page length each end the
    // page; lines are counted from the top margin, lengths in the page unit.
    struct Case {
        const char* name;
        int pageUnit;  // of 1/1440 inch
        long long bottom, length;
        long long line;
        bool ok;
    };
    const Case cases[] = {
        {"inside", 2, 800, 900, 727, true},
        {"on the bottom margin", 2, 800, 900, 728, false},
        {"below a shorter page length", 2, 900, 800, 728, false},
        {"just above a shorter page length", 2, 900, 800, 727, true},
        // The same numbers in 1/1440 inch end the page at (800 - 72) / 2 = 364 lines.
        {"inside a page of 1/1440-inch units", 1, 800, 900, 363, true},
        {"below a page of 1/1440-inch units", 1, 800, 900, 364, false},
        {"line 727 below a page of 1/1440-inch units", 1, 800, 900, 727, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes s = InkAtLine(c.pageUnit, 72, c.bottom, c.length, c.line);
        const Result r = DecodeStream(s.data(), s.size());
        EXPECT_EQ(r.ok, c.ok) << Errors(r);
        if (!c.ok) {
            EXPECT_NE(Errors(r).find("at or below the page's end"), std::string::npos) << Errors(r);
        }
    }
    // A paper length of ESC ( S ends the page as well.
    const Bytes s = Join(
        {B("1B 40"), Units(2, 2, 2), kRaster720, PaperSize(100, 50), MoveDown(50), Row(B("80")), B("0C")});
    const Result r = DecodeStream(s.data(), s.size());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(Errors(r).find("at or below the page's end"), std::string::npos) << Errors(r);
}

TEST(PageGeometry, BlankPaddingPastThePaperWidthIsNoInk) {
    // Paper 16 dots wide; a row of 4 bytes (32 dots) whose dots past 16 are padding: clean. An
    // inked dot at 16 or beyond lies past the paper.
    struct Case {
        const char* name;
        Bytes row;
        bool ok;
    };
    const Case cases[] = {
        {"padding only", B("FF FF 00 00"), true},
        {"ink at dot 16", B("FF FF 80 00"), false},
        {"ink at dot 31", B("00 01 00 01"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes s = Join(
            {B("1B 40"), Units(2, 2, 2), kRaster720, PaperSize(16, 1000), MoveTo(0), Row(c.row), B("0C")});
        const Result r = DecodeStream(s.data(), s.size());
        EXPECT_EQ(r.ok, c.ok) << Errors(r);
        if (!c.ok) {
            EXPECT_NE(Errors(r).find("right of the paper width"), std::string::npos) << Errors(r);
        }
    }
}

// Two pages of the same rows; page 2 starts `move2` lines below its top.
Bytes TwoPages(long long move1, long long move2, const Bytes& row2 = B("80 01")) {
    return Join({B("1B 40"), Units(2, 2, 2), kRaster720, MoveDown(move1), Row(B("80 01")), MoveDown(1),
                 Row(B("40")), B("0C"), MoveDown(move2), Row(row2), MoveDown(1), Row(B("40")), B("0C")});
}

TEST(PageGeometry, LaterPagesPlaceTheSameImageAsPageOne) {
    struct Case {
        const char* name;
        Bytes stream;
        bool ok;
    };
    const Case cases[] = {
        {"page 2 where page 1 is", TwoPages(40, 40), true},
        {"page 2 one line below its top", TwoPages(40, 1), false},
        // Another image (other rows): no comparison.
        {"page 2 another image", TwoPages(40, 1, B("80 01 02")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = DecodeStream(c.stream.data(), c.stream.size());
        EXPECT_EQ(r.ok, c.ok) << Errors(r);
        if (!c.ok) {
            EXPECT_NE(Errors(r).find("page 2: page 1's image is placed at line 1"), std::string::npos)
                << Errors(r);
        }
    }
}

TEST(PageGeometry, EveryPageStartsAtTheJobsTopOffset) {
    prndecode::Options o;
    o.resX = o.resY = 720;
    o.topOffset = 40;
    const Bytes good = TwoPages(40, 40);
    EXPECT_TRUE(DecodeStream(good.data(), good.size(), o).ok);
    const Bytes low = TwoPages(40, 1, B("80 01 02"));
    const Result r = DecodeStream(low.data(), low.size(), o);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(Errors(r).find("page 2: its image starts at line 1 below the top margin, not at the job's top "
                             "offset 40"),
              std::string::npos)
        << Errors(r);
    o.topOffset = 41;
    EXPECT_FALSE(DecodeStream(good.data(), good.size(), o).ok);
}

TEST(PageGeometry, AnEmptyJobIsAnError) {
    const Result file = DecodeStream(nullptr, 0);
    EXPECT_FALSE(file.ok);
    EXPECT_NE(Errors(file).find("empty"), std::string::npos);
    const Result blocks = DecodeBlocks({{prndecode::kTagOpenJob, {}}, {prndecode::kTagEof, {}}});
    EXPECT_FALSE(blocks.ok);
    EXPECT_NE(Errors(blocks).find("no bytes"), std::string::npos);
    EXPECT_FALSE(DecodeBlocks({}).ok);
}

TEST(JobBlockOrder, EachFamilysOrderIsReadFromItsFirstBlocks) {
    using namespace prndecode;
    const uint32_t C = kTagCancel, J = kTagOpenJob, L = kTagPageLink, O = kTagOpenPage, D = kTagData,
                   P = kTagClosePage, X = kTagCloseJob, E = kTagEof;
    struct Case {
        std::vector<uint32_t> tags;
        JobBlockOrder order;
        bool ok;
    };
    const Case cases[] = {
        {{C, J, L, O, D, P, X, E}, JobBlockOrder::kLegacy, true},
        {{J, C, L, O, D, P, X, E}, JobBlockOrder::kOpenThenCancel, true},                  // 3800, 3880
        {{J, C, X, L, O, D, P, L, O, D, P, E}, JobBlockOrder::kCancelThenCloseJob, true},  // x880 ... WT7900
        {{J, X, C, L, O, D, P, E}, JobBlockOrder::kCloseJobThenCancel, true},      // GS6000, SureColor
        {{J, C, X, L, O, D, P, X, E}, JobBlockOrder::kCancelThenCloseJob, false},  // a second close-job
        {{J, X, C, L, O, D, P, X, E}, JobBlockOrder::kCloseJobThenCancel, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(JobBlockOrderOf(c.tags), c.order);
        TagRules rules;
        rules.order = JobBlockOrderOf(c.tags);
        EXPECT_EQ(CheckTagOrder(c.tags, rules).empty(), c.ok) << CheckTagOrder(c.tags, rules);
        // The legacy order alone takes none of the other families' jobs.
        if (c.order != JobBlockOrder::kLegacy) {
            EXPECT_FALSE(CheckTagOrder(c.tags).empty());
        }
    }
}

TEST(RemoteExpectOf, TheClassBlocksOfEveryFamily) {
    using prndecode::RemoteTagOrder;
    const Bytes closeJob34(34, 0), closeJob28(28, 0), closeJob23(23, 0), closeJob35(35, 0);
    const Bytes cancel(16442, 0), cancel64(64, 0), cancel65(65, 0);
    const Bytes chartPage = B("'OPENPAGE' 00");
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        RemoteTagOrder order;
        size_t cancelBytes, closeJobBytes;
        bool chart;
        bool pageSetUp = false;
    };
    const uint32_t J = prndecode::kTagOpenJob, C = prndecode::kTagCancel, X = prndecode::kTagCloseJob,
                   O = prndecode::kTagOpenPage;
    const Case cases[] = {
        {"3800", {{J, {}}, {C, cancel}, {O, {}}, {X, closeJob34}}, RemoteTagOrder::kRoot, 16442, 34, false},
        {"x880",
         {{J, {}}, {C, cancel}, {X, closeJob34}, {O, {}}},
         RemoteTagOrder::kCancelThenCloseJob,
         16442,
         34,
         false},
        {"x900",
         {{J, {}}, {C, cancel}, {X, closeJob28}, {O, {}}},
         RemoteTagOrder::kCancelThenCloseJob,
         16442,
         28,
         false},
        {"x900 chart",
         {{J, {}}, {C, cancel}, {X, closeJob23}, {O, chartPage}},
         RemoteTagOrder::kCancelThenCloseJob,
         16442,
         23,
         true},
        {"4900",
         {{J, {}}, {C, cancel64}, {X, closeJob28}, {O, {}}},
         RemoteTagOrder::kCancelThenCloseJob,
         64,
         28,
         false},
        {"GS6000",
         {{J, {}}, {X, closeJob34}, {C, cancel}, {O, {}}},
         RemoteTagOrder::kCloseJobThenCancel,
         16442,
         34,
         false},
        {"SureColor",
         {{J, {}}, {X, closeJob28}, {C, cancel64}, {O, {}}},
         RemoteTagOrder::kCloseJobThenCancel,
         64,
         28,
         false},
        {"SC-S50600: the page start holds the page's set-up",
         {{J, {}}, {X, closeJob28}, {C, cancel64}, {O, B("1B 40")}},
         RemoteTagOrder::kCloseJobThenCancel,
         64,
         28,
         false,
         true},
        // Sizes of no class are expected as the root's, so the check reports them.
        {"odd sizes",
         {{J, {}}, {C, cancel65}, {X, closeJob35}},
         RemoteTagOrder::kCancelThenCloseJob,
         16442,
         34,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const prndecode::RemoteExpect e = prndecode::RemoteExpectOf(c.blocks);
        EXPECT_EQ(e.order, c.order);
        EXPECT_EQ(e.cancelBytes, c.cancelBytes);
        EXPECT_EQ(e.closeJobBytes, c.closeJobBytes);
        EXPECT_EQ(e.chartPages, c.chart);
        EXPECT_EQ(e.pageSetUp, c.pageSetUp);
    }
}

}  // namespace
