// Which bank table and which input byte give each ink's level, for every ink set of the
// first-generation routines. Every table holds its own number in its hundreds (table t gives
// 100 (t + 1) + b for byte b) and the four input bytes differ, so a level names the table and the
// channel it was read from. No total-ink limit.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "halftone/se1/se1_levels.h"

namespace {

struct Read {
    int table, channel;  // channel 0..3: C, M, Y, K
};

std::vector<uint16_t> SignedBank() {
    std::vector<uint16_t> t(se1::kLutTables * se1::kLutEntries, 0);
    for (int table = 0; table < se1::kLutTables; ++table)
        for (int b = 1; b < 256; ++b) t[size_t(table * 256 + b)] = uint16_t(100 * (table + 1) + b % 10);
    return t;
}

}  // namespace

TEST(Se1LevelTables, EachInkReadsItsTableAndChannel) {
    const std::vector<uint16_t> bank = SignedBank();
    const uint8_t pixel[4] = {1, 2, 3, 4};
    // Black split tables: the first passes the dark black on, the second halves it.
    std::vector<uint16_t> split0(4096), split1(4096);
    for (int v = 0; v < 4096; ++v) split0[size_t(v)] = uint16_t(v), split1[size_t(v)] = uint16_t(v / 2);
    const uint16_t* split[2] = {split0.data(), split1.data()};
    // The photo printer's per-ink curves as identities; its total-ink curves are not read here.
    std::vector<uint16_t> identity(4096);
    for (int v = 0; v < 4096; ++v) identity[size_t(v)] = uint16_t(v);
    const uint16_t* curves[8];
    for (auto& c : curves) c = identity.data();
    const uint16_t* til[3] = {identity.data(), identity.data(), identity.data()};
    using Pass = std::function<void(const se1::LevelInput&, int16_t*)>;
    struct Case {
        const char* name;
        Pass pass;
        std::vector<Read> reads;  // -1 table: see below
    };
    const int darkBlack = 100 * 26 + 4;  // table 25 at K byte 4
    const Case cases[] = {
        {"four inks", [](const se1::LevelInput& in, int16_t* o) { se1::LevelsCMYK(in, 1, o); },
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"four inks, screen", [](const se1::LevelInput& in, int16_t* o) { se1::LevelsCMYKScreen(in, 1, o); },
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"six inks", [](const se1::LevelInput& in, int16_t* o) { se1::LevelsCMYKcm(in, 1, o); },
         {{22, 0}, {23, 1}, {2, 2}, {3, 3}, {14, 0}, {15, 1}}},
        {"seven inks", [](const se1::LevelInput& in, int16_t* o) { se1::LevelsCMYKcmk(in, 1, o); },
         {{22, 0}, {23, 1}, {2, 2}, {25, 3}, {14, 0}, {15, 1}, {17, 3}}},
        {"seven inks, light black screen",
         [](const se1::LevelInput& in, int16_t* o) { se1::LevelsCMYKcmkLight(in, 1, o); },
         {{22, 0}, {23, 1}, {2, 2}, {25, 3}, {14, 0}, {15, 1}, {17, 3}}},
        {"eight inks, colour mode 18",
         [](const se1::LevelInput& in, int16_t* o) { se1::LevelsCMYKcmkk(in, nullptr, 1, o); },
         {{22, 0}, {23, 1}, {2, 2}, {25, 3}, {14, 0}, {15, 1}, {17, 3}, {16, 3}}},
        {"eight inks, black split",
         [&split](const se1::LevelInput& in, int16_t* o) { se1::LevelsCMYKcmkk(in, split, 1, o); },
         {{22, 0}, {23, 1}, {2, 2}, {-1, 0}, {14, 0}, {15, 1}, {-2, 0}, {17, 3}}},
        {"eight inks, photo printer",
         [&](const se1::LevelInput& in, int16_t* o) { se1::LevelsR2400(in, split, til, curves, 1, o); },
         {{22, 0}, {23, 1}, {2, 2}, {-1, 0}, {14, 0}, {15, 1}, {-2, 0}, {17, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int16_t> out(c.reads.size(), -1);
        const se1::LevelInput in{pixel, 1, bank.data(), 16380, {}};
        c.pass(in, out.data());
        for (size_t i = 0; i < c.reads.size(); ++i) {
            const Read& r = c.reads[i];
            const int want = r.table == -1   ? darkBlack          // black split, first table
                             : r.table == -2 ? darkBlack / 2      // black split, second table
                                             : 100 * (r.table + 1) + pixel[r.channel];
            EXPECT_EQ(out[i], want) << "ink " << i;
        }
    }
}

// The seven-ink cut of the light-black screen against its rule, on pixels whose sums do not
// divide evenly: r = E x 3932 / S off C, M, Y (over D) and the light cyan and magenta (over 3 D);
// with black, rk = E x 1468 / S off K (over D) and the light black (over 3 D).
TEST(Se1LevelTables, SevenInkLightBlackCutByItsRule) {
    auto level = [](int b) { return b * 4095 / 255; };
    auto cut = [](int v, int share, int d) { return v - v * share / d < 0 ? 0 : v - v * share / d; };
    struct Case {
        uint8_t c, m, y, k;
        int limit;
        bool lightBlack;  // false: table 17 gives no light black
    };
    const Case cases[] = {{200, 100, 50, 150, 3000, true},   {200, 100, 50, 0, 3000, true},
                          {200, 0, 90, 150, 2500, true},     {255, 255, 255, 255, 16379, true},
                          {255, 255, 255, 255, 16380, true}, {17, 230, 201, 99, 5000, true},
                          {0, 0, 0, 255, 1000, true},        {90, 90, 0, 90, 1234, true},
                          {200, 100, 50, 150, 3000, false},  {0, 0, 0, 255, 1000, false}};
    for (const Case& c : cases) {
        std::vector<uint16_t> bank(se1::kLutTables * se1::kLutEntries);
        for (int table = 0; table < se1::kLutTables; ++table)
            for (int b = 0; b < 256; ++b)
                bank[size_t(table * 256 + b)] = uint16_t(table == 17 && !c.lightBlack ? 0 : level(b));
        SCOPED_TRACE(testing::Message() << int(c.c) << " " << int(c.m) << " " << int(c.y) << " " << int(c.k)
                                        << " at " << c.limit);
        const uint8_t pixel[4] = {c.c, c.m, c.y, c.k};
        std::vector<int16_t> out(7, -1);
        se1::LevelsCMYKcmkLight({pixel, 1, bank.data(), c.limit, {}}, 1, out.data());
        int C = level(c.c), M = level(c.m), Y = level(c.y), K = level(c.k), lc = C, lm = M;
        int lk = c.lightBlack ? K : 0;
        const int S = C + M + Y + K + lc + lm + lk, E = S - c.limit;
        if (c.limit <= 16379 && S > 4095 && E > 0) {
            const int D = K == 0 && lk == 0                          ? 4928
                          : (C || lc) && (M || lm) && Y != 0 ? 4096
                                                                     : 3776;
            const int r = E * 3932 / S;
            C = cut(C, r, D), M = cut(M, r, D), Y = cut(Y, r, D);
            lc = cut(lc, r, 3 * D), lm = cut(lm, r, 3 * D);
            if (K != 0) {
                const int rk = E * 1468 / S;
                K = cut(K, rk, D), lk = cut(lk, rk, 3 * D);
            }
        }
        EXPECT_EQ(out, (std::vector<int16_t>{int16_t(C), int16_t(M), int16_t(Y), int16_t(K), int16_t(lc),
                                              int16_t(lm), int16_t(lk)}));
    }
}
