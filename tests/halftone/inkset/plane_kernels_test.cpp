// The per-plane diffusion of the ink-set routines against a plain loop written from its contract
// (plane_kernels.h), and what a tint prints after a darker one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "halftone/inkset/plane_kernels.h"
#include "halftone/se1/se1_random.h"

namespace {

using inkset::DropletSet;
using inkset::PlaneLine;
using inkset::PlaneRows;

constexpr int kFull = 4095;

// Droplet shares of one size: level l gets (l - start) x slopeEighths / 8, held to 0..4095.
std::vector<uint16_t> Ramp(int start, int slopeEighths) {
    std::vector<uint16_t> t(4096);
    for (int l = 0; l < 4096; ++l)
        t[static_cast<size_t>(l)] =
            static_cast<uint16_t>(std::clamp((l - start) * slopeEighths / 8, 0, kFull));
    return t;
}

// Shares that overlap above the middle tones, as the later printers' droplet tables do: there the
// sizes together ask for more dots than a line has, and the larger sizes take them first.
struct Tables {
    std::vector<uint16_t> small = Ramp(0, 16), medium = Ramp(1024, 16), large = Ramp(3000, 24);
};

DropletSet SetOf(const Tables& t, int sizes) {
    if (sizes == 1) return {1, {t.small.data(), nullptr, nullptr}, {1, 0, 0}};
    if (sizes == 2) return {2, {t.medium.data(), t.small.data(), nullptr}, {2, 1, 0}};
    return {3, {t.large.data(), t.medium.data(), t.small.data()}, {3, 2, 1}};
}

std::vector<uint8_t> RandomTable() {
    std::vector<uint8_t> table(65536);
    se1::FillRandomTable(table.data(), table.size(), 1u);
    return table;
}

// The plain loop. Per size a row of width + 2 cells (cell 1 + x for dot x; the two outer cells
// start every line at 0), a forward error and the part owed to the dot below ahead; per dot one
// draw moves the threshold 2048 by (draw - 4) x 32. The sizes go largest first; a size fires at or
// above the threshold on a dot no larger size has taken and gives up 4095. Where a larger size
// took the dot, the size carries at most one full droplet on. A paper-white dot prints nothing
// and hands nothing on. The error goes 7/16 to the next dot, 3/16, 5/16 and 1/16 to the line
// below behind, at and ahead of the dot.
struct Reference {
    int width;
    int sizes;
    const DropletSet& set;
    const uint8_t* random;
    std::vector<std::vector<int32_t>> rows;
    uint16_t index = 0;

    Reference(int w, const DropletSet& d, const uint8_t* r)
        : width(w), sizes(d.sizes), set(d), random(r), rows(static_cast<size_t>(d.sizes)) {
        for (auto& row : rows) row.assign(static_cast<size_t>(w) + 2, 0);
    }

    std::vector<uint8_t> Line(const std::vector<int16_t>& levels, bool rightToLeft) {
        std::vector<uint8_t> out(static_cast<size_t>((width + 3) / 4), 0);
        const int dir = rightToLeft ? -1 : 1;
        std::vector<int> forward(static_cast<size_t>(sizes), 0), ahead(static_cast<size_t>(sizes), 0);
        for (auto& row : rows) row.front() = row.back() = 0;
        for (int i = 0; i < width; ++i) {
            const int x = rightToLeft ? width - 1 - i : i;
            const int c = 1 + x;
            const int level = levels[static_cast<size_t>(x)];
            const int threshold = 2048 + (random[index++] - 4) * 32;
            int code = 0;
            for (int k = 0; k < sizes; ++k) {
                std::vector<int32_t>& row = rows[static_cast<size_t>(k)];
                int e = 0;
                if (level > 0) {
                    e = set.share[k][level] + row[static_cast<size_t>(c)] + forward[static_cast<size_t>(k)];
                    if (code != 0)
                        e = std::min(e, kFull);
                    else if (e >= threshold) {
                        code = set.code[k];
                        e -= kFull;
                    }
                }
                const int back = e * 3 / 16, down = e * 5 / 16, next = e / 16;
                forward[static_cast<size_t>(k)] = e - back - down - next;
                row[static_cast<size_t>(c - dir)] += back;
                row[static_cast<size_t>(c)] = ahead[static_cast<size_t>(k)] + down;
                ahead[static_cast<size_t>(k)] = next;
            }
            out[static_cast<size_t>(x / 4)] |= static_cast<uint8_t>(code << (6 - 2 * (x % 4)));
        }
        return out;
    }
};

// The kernel's state for one plane, and its lines.
struct Kernel {
    int width;
    const DropletSet& set;
    const uint8_t* random;
    std::vector<int32_t> cells;
    PlaneRows state{nullptr, 0};

    Kernel(int w, const DropletSet& d, const uint8_t* r)
        : width(w), set(d), random(r), cells(static_cast<size_t>(3) * (w + 2), 0) {
        state.rows = cells.data();
    }

    std::vector<uint8_t> Line(const std::vector<int16_t>& levels, bool rightToLeft) {
        std::vector<uint8_t> out(static_cast<size_t>((width + 3) / 4), 0);
        const PlaneLine line{levels.data(), 1, width, out.data(), rightToLeft, random};
        inkset::DiffuseVdsPlane(line, set, state);
        return out;
    }
};

int CodeAt(const std::vector<uint8_t>& line, int x) {
    return (line[static_cast<size_t>(x / 4)] >> (6 - 2 * (x % 4))) & 3;
}

double MeanCode(const std::vector<uint8_t>& line, int width) {
    long sum = 0;
    for (int x = 0; x < width; ++x) sum += CodeAt(line, x);
    return static_cast<double>(sum) / width;
}

// A dark tint above a lighter one (the levels of two patches, lines [0, split) and [split, ...)),
// with paper-white stretches where `white` asks for them.
std::vector<int16_t> PatchLine(int width, int line, int split, int dark, int light, bool white) {
    std::vector<int16_t> levels(static_cast<size_t>(width),
                                static_cast<int16_t>(line < split ? dark : light));
    if (white)
        for (int x = 0; x < width; ++x)
            if ((x / 7 + line / 5) % 6 == 0) levels[static_cast<size_t>(x)] = 0;
    return levels;
}

TEST(PlaneKernels, VariableDotDiffusionMatchesThePlainLoop) {
    const std::vector<uint8_t> random = RandomTable();
    const Tables tables;
    struct Case {
        const char* name;
        int sizes, width, dark, light;
        bool white;
    };
    // The first three have the larger sizes take most dots of the dark tint, so the smaller ones
    // are kept from theirs for many lines.
    const Case cases[] = {
        {"three sizes, dark tint over a middle one", 3, 45, 3300, 1500, false},
        {"two sizes, dark tint over a middle one", 2, 64, 2600, 1200, false},
        {"three sizes, with paper white", 3, 90, 3600, 900, true},
        {"one size", 1, 45, 3000, 700, false},
        {"three sizes, light tints", 3, 37, 900, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DropletSet set = SetOf(tables, c.sizes);
        Reference ref(c.width, set, random.data());
        Kernel kernel(c.width, set, random.data());
        for (int l = 0; l < 120; ++l) {
            const std::vector<int16_t> levels = PatchLine(c.width, l, 80, c.dark, c.light, c.white);
            const bool rightToLeft = l % 2 == 1;
            ASSERT_EQ(kernel.Line(levels, rightToLeft), ref.Line(levels, rightToLeft)) << "line " << l;
            ASSERT_EQ(kernel.state.randomIndex, ref.index) << "line " << l;
        }
    }
}

// Where the larger sizes take the dots of a dark tint, the smaller ones cannot print their
// shares there; the tint below must not pay for it. Past its first few lines, a lighter tint under
// a dark one prints as much as the same tint on its own, however high the dark tint was.
TEST(PlaneKernels, ALighterTintBelowADarkOnePrintsAsOnItsOwn) {
    const std::vector<uint8_t> random = RandomTable();
    const Tables tables;
    const DropletSet set = SetOf(tables, 3);
    const int width = 720, dark = 3300, light = 1500, lightLines = 96, block = 8;
    // Mean dot code of each block of `block` lines of the light tint, after `darkLines` lines of
    // the dark one.
    auto blocks = [&](int darkLines) {
        Kernel kernel(width, set, random.data());
        for (int l = 0; l < darkLines; ++l)
            kernel.Line(PatchLine(width, l, darkLines, dark, light, false), l % 2 == 1);
        std::vector<double> means;
        for (int l = 0; l < lightLines; l += block) {
            double sum = 0;
            for (int i = 0; i < block; ++i) {
                const int line = darkLines + l + i;
                sum += MeanCode(
                    kernel.Line(PatchLine(width, line, darkLines, dark, light, false), line % 2 == 1), width);
            }
            means.push_back(sum / block);
        }
        return means;
    };
    const std::vector<double> alone = blocks(0);
    for (int darkLines : {40, 200}) {
        SCOPED_TRACE("dark tint of " + std::to_string(darkLines) + " lines");
        const std::vector<double> below = blocks(darkLines);
        for (size_t b = 1; b < below.size(); ++b)
            EXPECT_NEAR(below[b], alone[b], 0.03) << "lines " << b * block << " to " << (b + 1) * block - 1;
    }
}

}  // namespace
