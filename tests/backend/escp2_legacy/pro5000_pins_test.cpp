// Stylus Pro 5000: the paper moves of a page whose length sits at a weave routine's steady
// threshold. One line more or less decides whether the last full pass is a steady pass (seam
// rows split, feed of the routine) or the first page-end pass, and so where the page-end passes
// start on the head; every inked line keeps every colour's pass from being skipped as empty.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "backend/escp2_legacy/pro5000.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

namespace {

struct FeedCase {
    const char* name;
    int resX, resY, quality;
    int lines;
    std::vector<long long> moves;  // relative moves in printer lines, in page order
};

void PrintTo(const FeedCase& c, std::ostream* os) {
    *os << c.name;
}

std::string FeedCaseName(const testing::TestParamInfo<FeedCase>& info) {
    return info.param.name;
}

class Pro5000Feeds : public testing::TestWithParam<FeedCase> {};

// Fifteen start-up moves of 3, the steady move of 15 when one ran, fifteen page-end moves of 3.
std::vector<long long> Super1440(bool steady) {
    std::vector<long long> moves(15, 3);
    if (steady) moves.push_back(15);
    moves.insert(moves.end(), 15, 3);
    return moves;
}

// Worked out by hand from the routines' start-up, steady and page-end rules:
// 720 x 720 standard: start-up at 256 lines (feeds -, 3, 3, 3), 192 held after it; steady
//   above 252 held (feed 61); page end: rows = ceil(F / 4), start 64 - rows (one less when
//   rows <= 48), first feed 61 - 4 x start, then start + 14 and feed 5, 61 released each.
//   316 lines: F = 252 -> start 1, feed 57; then 191, 130, 69, 8 -> four passes of 5.
//   317 lines: steady at 253 -> 192; F = 192 -> rows 48, start 15, feed 1; then 131, 70, 9.
//   318 lines: F = 193 -> rows 49, start 15 (not one less), feed 1; then 132, 71, 10.
// 720 x 360: start-up at 127 (feeds -, 3), 66 held; steady above 126 (feed 61); page end:
//   rows = ceil(F / 2), start 64 - rows (one less when rows <= 33), feed 61 - 2 x start,
//   then start + 29 and feed 3.
//   187 lines: F = 126 -> rows 63, start 1, feed 59; then 65 and 4 -> two passes of 3.
//   188 lines: steady at 127 -> 66; F = 66 -> rows 33, start 30, feed 1; then 5 -> feed 3.
//   189 lines: F = 67 -> rows 34, start 30 (not one less), feed 1; then 6 -> feed 3.
// 1440 x 720 standard: start-up at 247 (feeds -, then seven of 3), 214 held; steady above
//   244 (feed 31); page end: rows = ceil(F / 4), start 62 - rows (one less when rows <= 54),
//   feed 31 - 4 x start, then start + 7 and feed 3, 31 released each.
//   277 lines: F = 244 -> rows 61, start 1, feed 27; then 213, 182, ..., 27 -> seven of 3.
//   278 lines: steady at 245 -> 214; F = 214 -> rows 54, start 7, feed 3; then six of 3.
//   281 lines: steady, F = 217 -> rows 55, start 7 (not one less), feed 3; then six of 3.
//   720 x 720 super moves as 1440 x 720 standard.
// 1440 x 720 super: start-up at 238 (feeds -, then fifteen of 3), 222 held; steady above 236
//   (feed 15); page end: start 60 - rows (one less when rows <= 56), feed 15 - 4 x start, then
//   start + 3 and feed 3, 15 released each.
//   256 lines: steady at 237 -> 222; F = 225 -> rows 57, start 3, feed 3; then 210, ..., 15.
//   254 lines: steady at 237, F = 223 -> rows 56, start 60 - 56 - 1 = 3, feed 3; then 208, ..., 13.
INSTANTIATE_TEST_SUITE_P(
    AtTheSteadyThreshold, Pro5000Feeds,
    testing::Values(FeedCase{"x720y720_316", 720, 720, 0, 316, {3, 3, 3, 57, 5, 5, 5, 5}},
                    FeedCase{"x720y720_317", 720, 720, 0, 317, {3, 3, 3, 61, 1, 5, 5, 5}},
                    FeedCase{"x720y360_187", 720, 360, 0, 187, {3, 59, 3, 3}},
                    FeedCase{"x720y360_188", 720, 360, 0, 188, {3, 61, 1, 3}},
                    FeedCase{"x720y720_318", 720, 720, 0, 318, {3, 3, 3, 61, 1, 5, 5, 5}},
                    FeedCase{"x720y360_189", 720, 360, 0, 189, {3, 61, 1, 3}},
                    FeedCase{"x1440y720_277", 1440, 720, 0, 277,
                             {3, 3, 3, 3, 3, 3, 3, 27, 3, 3, 3, 3, 3, 3, 3}},
                    FeedCase{"x1440y720_278", 1440, 720, 0, 278,
                             {3, 3, 3, 3, 3, 3, 3, 31, 3, 3, 3, 3, 3, 3, 3}},
                    FeedCase{"x1440y720_281", 1440, 720, 0, 281,
                             {3, 3, 3, 3, 3, 3, 3, 31, 3, 3, 3, 3, 3, 3, 3}},
                    FeedCase{"x720y720s_281", 720, 720, 2, 281,
                             {3, 3, 3, 3, 3, 3, 3, 31, 3, 3, 3, 3, 3, 3, 3}},
                    FeedCase{"x1440y720s_256", 1440, 720, 2, 256, Super1440(true)},
                    FeedCase{"x1440y720s_254", 1440, 720, 2, 254, Super1440(true)}),
    FeedCaseName);

}  // namespace

TEST_P(Pro5000Feeds, PaperMovesFollowTheRoutine) {
    const FeedCase& c = GetParam();
    Bench bench;
    const int dots = 64;
    bench.Setup(c.resX, c.resY, 4, 4, dots, 1);
    bench.prn.printQuality = c.quality;
    bench.prn.dotSize = 1;
    PagePlanes page;
    page.planes = 4;
    page.planeBytes = PlaneBytes(dots, 1);
    page.lines.assign(static_cast<size_t>(c.lines), std::vector<uint8_t>(4u * page.planeBytes, 0xFF));
    ASSERT_EQ(bench.PrintPage(page, OpenPagePro5000), 0);

    const prndecode::Result r = bench.Decode();
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.pages.size(), 1u);
    std::vector<long long> moves;
    for (const prndecode::Pass& pass : r.pages[0].passes) {
        if (pass.command == static_cast<size_t>(-1)) continue;
        EXPECT_FALSE(pass.absolute);
        moves.push_back(pass.move);
    }
    EXPECT_EQ(moves, c.moves);
}
