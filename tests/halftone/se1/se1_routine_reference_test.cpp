// The one-bit routine of mode 2 as a whole (levels from the bank, the scan width rounded up to 8,
// the serpentine order, pages and empty lines) against the step-by-step form, on line widths that
// are and are not multiples of 8. The modulation and the highlight flags are built here from their
// definitions; the random table is the job's own (the platform's generator draws it).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "se1_job_fixture.h"
#include "se1_reference.h"

namespace {

using se1test::Job;

// modulationTable[L][j] = (16 j - 64) x the band's scale; levels 0..127 and 1440..1835 unmodulated.
std::vector<int16_t> Modulation() {
    std::vector<int16_t> m(4096 * 9, 0);
    struct Band {
        int from, to, scale;
    };
    const Band bands[] = {{128, 511, 2},   {512, 1023, 3},  {1024, 1279, 4},
                          {1280, 1439, 5}, {1836, 2243, 9}, {2244, 4095, 5}};
    for (const Band& b : bands)
        for (int level = b.from; level <= b.to; ++level)
            for (int j = 0; j < 9; ++j)
                m[size_t(level * 9 + j)] = int16_t(level == 4095 ? 0 : (16 * j - 64) * b.scale);
    return m;
}

std::vector<uint8_t> Flags() {
    std::vector<uint8_t> f(4096, 0);
    for (int level = 0; level < 96; ++level) f[size_t(level)] = 1;
    return f;
}

std::vector<uint8_t> InputLine(int pixels, int l) {
    std::vector<uint8_t> line(size_t(pixels) * 4);
    for (int x = 0; x < pixels; ++x)
        for (int c = 0; c < 4; ++c) {
            const int v = (x * (c + 2) + l * 37 + c * 61) % 300;
            line[size_t(x * 4 + c)] = uint8_t(v < 45 ? v / 3 : v > 255 ? 0 : v);  // highlights and white
        }
    return line;
}

}  // namespace

TEST(Se1RoutineReference, ModeTwoLineByLine) {
    const std::vector<int16_t> modulation = Modulation();
    const std::vector<uint8_t> flags = Flags();
    struct Case {
        int width, hFactor;
    };
    for (const Case c : {Case{1000, 1}, Case{1001, 1}, Case{64, 2}, Case{37, 1}}) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " hFactor " << c.hFactor);
        Job job(2, c.width, 4, c.hFactor, 720, 720, 400);
        ASSERT_EQ(job.Open(), 0);
        for (int i = 0; i < 4096 * 9; ++i) ASSERT_EQ(job.h->randomArray[i], modulation[size_t(i)]) << i;
        const int w8 = (c.width + 7) / 8 * 8;
        const int pixels = c.width / c.hFactor;
        se1ref::Se1RefState st{modulation.data(), flags.data(), job.h->pRandomTable.get()};
        std::vector<std::vector<int32_t>> rows;
        bool rtl = false;
        for (int page = 0; page < 2; ++page) {
            job.Page();
            rows.assign(4, std::vector<int32_t>(size_t(w8), 0));
            st.randomIndex = 0;
            rtl = false;
            for (int l = 0; l < 9; ++l) {
                // Line 4 is paper white: no scan and no turn of direction.
                std::vector<uint8_t> line = l == 4 ? std::vector<uint8_t>(size_t(pixels) * 4, 0) : InputLine(pixels, l);
                job.Line(line);
                std::vector<std::vector<uint8_t>> planes(4, std::vector<uint8_t>(size_t(job.Plb()), 0));
                if (l == 4) {
                    // The first lineWidth entries of each row; those beyond keep what they hold.
                    for (auto& r : rows) std::fill(r.begin(), r.begin() + c.width, 0);
                } else {
                    se1ref::DiffuseLine(
                        4, false, w8, rtl,
                        [&](int x, int i) {
                            const int pixel = x / c.hFactor;
                            if (pixel >= pixels) return 0;
                            const uint8_t* p = &line[size_t(pixel) * 4];
                            if ((p[0] | p[1] | p[2] | p[3]) == 0) return 0;
                            return int(p[i]) * 4095 / 255;  // the bank of the fixture
                        },
                        rows, planes, st);
                    rtl = !rtl;
                }
                for (int i = 0; i < 4; ++i)
                    for (int x = 0; x < c.width; ++x)
                        ASSERT_EQ(job.Dot(i, x), (planes[size_t(i)][size_t(x / 8)] & (0x80 >> (x % 8))) != 0)
                            << "page " << page << " line " << l << " ink " << i << " x " << x;
            }
            job.EndPage();
        }
    }
}
