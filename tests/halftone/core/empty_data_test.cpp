/*
 * Checks the scans that find which ink channels a line of four-byte CMYK pixels uses, and the
 * final step that passes a line to the output image. Despite their names, the FindEmptyChannel
 * functions return the number of inked channels and list those; for a blank line they return 0 but
 * still list every channel. One CMYK byte can stand for several output channels, so the counts
 * exceed four when light or extra black inks exist. Some variants also zero the rows of unused
 * channels, which the tests watch through Rows.
 */
#include "halftone/core/empty_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "halftone/core/core_test_support.h"
#include "halftone/core/halftone.h"

namespace {

using Px = std::array<uint8_t, 4>;

// Flattens the pixels into consecutive bytes, so the pixel count is the size divided by 4.
std::vector<uint8_t> Line(std::initializer_list<Px> pixels) {
    std::vector<uint8_t> v;
    for (const Px& p : pixels) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Widens the bytes to int so that they compare with the expected lists and print as numbers when a
// check fails.
std::vector<int> List(const uint8_t* list, int n) {
    return std::vector<int>(list, list + n);
}

// Row buffers prefilled with 7, so that a zeroed row differs from one never written. ptrs leads
// into data, so the rows must not be resized, and a copied Rows would still point at the rows of
// the original.
struct Rows {
    std::vector<std::vector<int>> data;
    std::vector<int*> ptrs;
    Rows(int count, int width) : data(count, std::vector<int>(width, 7)) {
        for (auto& r : data) ptrs.push_back(r.data());
    }
    bool Cleared(int r) const {
        for (int v : data[r])
            if (v != 0) return false;
        return true;
    }
    // Not the opposite of Cleared: a row zeroed only in part fails both, so clearing too few
    // entries is noticed.
    bool Untouched(int r) const {
        for (int v : data[r])
            if (v != 7) return false;
        return true;
    }
};

TEST(FindEmptyChannel, CMYKcmAndCMYKcmk) {
    struct Case {
        std::vector<uint8_t> line;
        bool sevenInks;
        int result;
        std::vector<int> list;
    };
    // Inked C also lists channel 4 and M channel 5; with seven inks K also lists channel 6. So
    // {2,0,0,3} followed by {0,4,0,0} uses C, M and K, which gives 0, 1, 3, 4, 5, 6 and a count of
    // 6.
    const std::vector<Case> cases = {
        {Line({{0, 0, 0, 0}, {0, 0, 5, 0}, {0, 0, 0, 9}}), false, 2, {2, 3}},
        {Line({{0, 0, 0, 0}, {0, 0, 0, 0}}), false, 0, {0, 1, 2, 3, 4, 5}},
        {Line({{1, 0, 0, 0}}), false, 2, {0, 4}},
        {Line({{0, 1, 0, 0}, {0, 0, 0, 2}}), false, 3, {1, 3, 5}},
        {Line({{1, 1, 1, 1}}), false, 6, {0, 1, 2, 3, 4, 5}},
        {Line({{0, 0, 0, 3}}), true, 2, {3, 6}},
        {Line({{2, 0, 0, 3}, {0, 4, 0, 0}}), true, 6, {0, 1, 3, 4, 5, 6}},
        {Line({{1, 1, 1, 1}}), true, 7, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> line = c.line;
        uint8_t list[8] = {99, 99, 99, 99, 99, 99, 99, 99};
        const int n = static_cast<int>(line.size() / 4);
        const int got = c.sevenInks ? emptydata::FindEmptyChannelCMYKcmk(line.data(), n, list)
                                    : emptydata::FindEmptyChannelCMYKcm(line.data(), n, list);
        EXPECT_EQ(got, c.result);
        // The length comes from the expected list, not from the returned count, because a blank
        // line returns 0 while its list is full.
        EXPECT_EQ(List(list, static_cast<int>(c.list.size())), c.list) << c.result;
    }
    uint8_t list[8];
    const auto line = Line({{1, 1, 1, 1}});
    // A pixel count of zero or below gives 0, even though the line holds an inked pixel.
    EXPECT_EQ(emptydata::FindEmptyChannelCMYKcmk(line.data(), 0, list), 0);
    EXPECT_EQ(emptydata::FindEmptyChannelCMYKcm(line.data(), -3, list), 0);
}

TEST(FindEmptyChannel, StopsScanningWhenAllInked) {
    // Only the first pixel is read when it already inks every channel: what follows is never touched.
    std::vector<uint8_t> line = Line({{1, 1, 1, 1}});
    uint8_t list[8] = {};
    EXPECT_EQ(emptydata::FindEmptyChannelCMYKcmk(line.data(), 1000, list), 7);
}

TEST(FindEmptyChannel, VdsClearsRowsOfEmptyChannels) {
    const int width = 6;
    struct Case {
        std::vector<uint8_t> line;
        bool sixInks;
        int result;
        std::vector<int> list;
        std::vector<int> clearedChannels;
    };
    // In the six-ink case, Y in the second pixel and C in the third list channels 0, 2 and 4, so
    // the rows of 1, 3 and 5 are cleared. For a blank line every channel is listed and every row
    // is cleared as well.
    const std::vector<Case> cases = {
        {Line({{0, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 0}}), false, 1, {1}, {0, 2, 3}},
        {Line({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}), false, 0, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {Line({{1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}}), false, 4, {0, 1, 2, 3}, {}},
        {Line({{0, 0, 0, 0}, {0, 0, 7, 0}, {9, 0, 0, 0}}), true, 3, {0, 2, 4}, {1, 3, 5}},
        {Line({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}), true, 0, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const int channels = c.sixInks ? 6 : 4;
        Rows rows(3 * channels, width);
        uint8_t order[8] = {99, 99, 99, 99, 99, 99, 99, 99};
        // Three pixels per line: paddedWidth 6 with a horizontal factor of 2.
        const int got =
            c.sixInks ? emptydata::FindEmptyChannel6_12VDS(c.line.data(), width, rows.ptrs.data(), order, 2)
                      : emptydata::FindEmptyChannel4_12VDS(c.line.data(), width, rows.ptrs.data(), order, 2);
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(List(order, static_cast<int>(c.list.size())), c.list) << c.result;
        for (int ch = 0; ch < channels; ++ch) {
            const bool cleared =
                std::find(c.clearedChannels.begin(), c.clearedChannels.end(), ch) != c.clearedChannels.end();
            // Each channel has three consecutive rows, so channel 4 owns rows 12 to 14.
            for (int r = 3 * ch; r < 3 * ch + 3; ++r) {
                if (cleared) {
                    EXPECT_TRUE(rows.Cleared(r)) << "channel " << ch << " row " << r;
                } else {
                    EXPECT_TRUE(rows.Untouched(r)) << "channel " << ch << " row " << r;
                }
            }
        }
    }
}

TEST(FindEmptyChannel, EightInkSE) {
    const int width = 4;
    struct Case {
        std::vector<uint8_t> line;
        int result;
        std::vector<int> list;
        std::vector<int> cleared;
    };
    // Here K stands for channels 3, 6 and 7, and M for 1 and 5. Unlike the VDS variants, a blank
    // line lists all eight channels but leaves every row as it was, which is why its cleared list
    // is empty.
    const std::vector<Case> cases = {
        {Line({{0, 0, 0, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}), 3, {3, 6, 7}, {0, 1, 2, 4, 5}},
        {Line({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}), 0, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
        {Line({{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}), 8, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
        {Line({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 8, 0, 0}}), 2, {1, 5}, {0, 2, 3, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        Rows rows(24, width);
        uint8_t order[8] = {99, 99, 99, 99, 99, 99, 99, 99};
        EXPECT_EQ(emptydata::FindEmptyChannelCMYKcmkkSE(c.line.data(), width, order, rows.ptrs.data(), 1),
                  c.result);
        EXPECT_EQ(List(order, static_cast<int>(c.list.size())), c.list);
        for (int ch = 0; ch < 8; ++ch) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), ch) != c.cleared.end();
            EXPECT_EQ(rows.Cleared(3 * ch) && rows.Cleared(3 * ch + 2), cleared) << "channel " << ch;
            if (!cleared) {
                EXPECT_TRUE(rows.Untouched(3 * ch + 1)) << ch;
            }
        }
    }
}

TEST(FindEmptyLineSE, ClearsRowsOnlyForAnEmptyLine) {
    struct Case {
        std::vector<uint8_t> line;
        int width, factor, result;
    };
    // The number of pixels read is the width divided by the factor: 4 / 2 covers both pixels and
    // finds the inked one, while 4 / 4 stops after the first and reports an empty line.
    const std::vector<Case> cases = {
        {Line({{0, 0, 0, 0}, {0, 0, 0, 0}}), 4, 2, 1},
        {Line({{0, 0, 0, 0}, {0, 0, 1, 0}}), 4, 2, 0},
        {Line({{0, 0, 0, 0}, {0, 0, 1, 0}}), 4, 4, 1},  // only the first pixel counts
        {Line({{0, 0, 0, 0}, {0, 0, 1, 0}}), 2, 0, 0},  // factor 0 read as 1, no division by zero
    };
    for (const Case& c : cases) {
        Rows rows(3, c.width);
        EXPECT_EQ(emptydata::FindEmptyLineSE(c.line.data(), c.width, rows.ptrs.data(), 2, c.factor),
                  c.result);
        EXPECT_EQ(rows.Cleared(0), c.result == 1);
        EXPECT_EQ(rows.Cleared(1), c.result == 1);
        EXPECT_TRUE(rows.Untouched(2));  // beyond the row count
    }
}

// The write callback is a plain function pointer and cannot capture anything, so its calls are
// collected in this static list. It outlives a test, so it has to be cleared before use.
std::vector<std::pair<void*, const uint8_t*>>& Written() {
    static std::vector<std::pair<void*, const uint8_t*>> lines;
    return lines;
}
// Keeps the pointers, not the pixels, so the test can tell that the planes buffer itself was
// handed over.
void RecordLine(void* image, const uint8_t* line) {
    Written().emplace_back(image, line);
}

TEST(Finish, WritesThePlanesOnlyToAnOpenImage) {
    coretest::Log log;
    auto prn = coretest::MakeDriver(log);
    auto h = std::make_unique<CHalftone>(prn.get());
    std::vector<uint8_t> planes(16, 0);
    prn->pPlanes = planes.data();
    Written().clear();
    // The conditions are added one at a time, first the library table, then the image. With the
    // null driver at the end, four calls must leave exactly one record.
    h->Finish(prn.get());  // no library
    DbgOutInterface table = {};
    table.writeLine = &RecordLine;
    h->pDbgInterface = &table;
    h->Finish(prn.get());  // no open image
    int image = 0;
    h->hOutputImage = &image;
    h->Finish(prn.get());
    h->Finish(nullptr);
    ASSERT_EQ(Written().size(), 1u);
    EXPECT_EQ(Written()[0].first, &image);
    EXPECT_EQ(Written()[0].second, planes.data());
    // The table, image and planes are locals declared after h and prn, so they are destroyed
    // first. Clearing the pointers keeps both objects from holding dangling ones when their own
    // destructors run.
    h->hOutputImage = nullptr;
    h->pDbgInterface = nullptr;
    prn->pPlanes = nullptr;
}

}  // namespace
