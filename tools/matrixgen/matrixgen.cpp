// Generates the two stochastic threshold matrices of the screening routines and writes them, packed
// four 12-bit values to three 16-bit words, as a C++ source file.
//
// Method: void-and-cluster on a torus with a Gaussian filter. The 2x1 matrix is made for printers whose
// x resolution is twice the y resolution, so distances along x count half. The output is fully
// determined by the fixed seed: running the tool again gives the same file.
//
//   matrixgen <output .cpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rng {
    uint64_t s;
    uint64_t Next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

class VoidAndCluster {
public:
    VoidAndCluster(int w, int h, double xScale, double sigma)
        : w_(w), h_(h), n_(w * h), energy_(n_, 0.0), on_(n_, 0) {
        const int ry = static_cast<int>(std::ceil(3.5 * sigma));
        const int rx = static_cast<int>(std::ceil(3.5 * sigma / xScale));
        for (int dy = -ry; dy <= ry; ++dy) {
            for (int dx = -rx; dx <= rx; ++dx) {
                const double px = dx * xScale;
                const double d2 = px * px + double(dy) * dy;
                kernel_.push_back({dx, dy, std::exp(-d2 / (2.0 * sigma * sigma))});
            }
        }
    }

    std::vector<int> Ranks(uint64_t seed) {
        // Initial pattern: about a tenth of the cells, then swapped until the tightest cluster is the
        // cell just placed into the largest void.
        Rng rng{seed};
        const int initial = n_ / 10;
        int placed = 0;
        while (placed < initial) {
            const int i = static_cast<int>(rng.Next() % static_cast<uint64_t>(n_));
            if (!on_[i]) {
                Set(i, true);
                ++placed;
            }
        }
        for (;;) {
            const int cluster = Tightest();
            Set(cluster, false);
            const int gap = Largest();
            if (gap == cluster) {
                Set(cluster, true);
                break;
            }
            Set(gap, true);
        }
        const std::vector<uint8_t> prototype = on_;
        const std::vector<double> protoEnergy = energy_;
        std::vector<int> rank(n_, -1);
        // Phase 1: ranks of the initial cells, removing the tightest cluster each time.
        for (int r = initial - 1; r >= 0; --r) {
            const int i = Tightest();
            Set(i, false);
            rank[i] = r;
        }
        on_ = prototype;
        energy_ = protoEnergy;
        // Phase 2: fill the largest void until every cell is ranked.
        for (int r = initial; r < n_; ++r) {
            const int i = Largest();
            Set(i, true);
            rank[i] = r;
        }
        return rank;
    }

private:
    struct Tap {
        int dx, dy;
        double v;
    };

    void Set(int i, bool value) {
        on_[i] = value ? 1 : 0;
        const int x = i % w_, y = i / w_;
        const double sign = value ? 1.0 : -1.0;
        for (const Tap& t : kernel_) {
            const int xx = ((x + t.dx) % w_ + w_) % w_;
            const int yy = ((y + t.dy) % h_ + h_) % h_;
            energy_[yy * w_ + xx] += sign * t.v;
        }
    }
    // Ties go to the lowest index, so the result does not depend on anything but the seed.
    int Tightest() const {
        int best = -1;
        for (int i = 0; i < n_; ++i)
            if (on_[i] && (best < 0 || energy_[i] > energy_[best])) best = i;
        return best;
    }
    int Largest() const {
        int best = -1;
        for (int i = 0; i < n_; ++i)
            if (!on_[i] && (best < 0 || energy_[i] < energy_[best])) best = i;
        return best;
    }

    int w_, h_, n_;
    std::vector<double> energy_;
    std::vector<uint8_t> on_;
    std::vector<Tap> kernel_;
};

std::vector<uint16_t> Pack(const std::vector<int>& rank) {
    const size_t n = rank.size();
    std::vector<uint16_t> values((n + 3) / 4 * 4, 0);
    for (size_t i = 0; i < n; ++i)
        values[i] = static_cast<uint16_t>(static_cast<uint64_t>(rank[i]) * 4096 / n);
    std::vector<uint16_t> words;
    for (size_t g = 0; g < values.size(); g += 4) {
        const uint16_t v3 = values[g + 3];
        words.push_back(static_cast<uint16_t>(values[g] | ((v3 & 0xF) << 12)));
        words.push_back(static_cast<uint16_t>(values[g + 1] | (((v3 >> 4) & 0xF) << 12)));
        words.push_back(static_cast<uint16_t>(values[g + 2] | (((v3 >> 8) & 0xF) << 12)));
    }
    return words;
}

void Emit(FILE* f, const char* name, int w, int h, const std::vector<uint16_t>& words) {
    std::fprintf(f, "// %d x %d, %zu groups of three words.\n", w, h, words.size() / 3);
    std::fprintf(f, "extern const uint16_t %s[%zu] = {\n", name, words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        std::fprintf(f, "%s0x%04X,", (i % 12) == 0 ? "    " : " ", words[i]);
        if (i % 12 == 11 || i + 1 == words.size()) std::fprintf(f, "\n");
    }
    std::fprintf(f, "};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: matrixgen <output .cpp>\n");
        return 2;
    }
    const double sigma = 1.5;
    VoidAndCluster square(257, 257, 1.0, sigma);
    const std::vector<uint16_t> a = Pack(square.Ranks(0x5EED0001ull));
    VoidAndCluster wide(367, 179, 0.5, sigma);
    const std::vector<uint16_t> b = Pack(wide.Ranks(0x5EED0002ull));

    FILE* f = std::fopen(argv[1], "w");
    if (f == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(
        f,
        "// Threshold matrices of the screening routines, generated by tools/matrixgen (void-and-cluster\n"
        "// blue noise, fixed seeds). Do not edit; run matrixgen to regenerate. Each group of three\n"
        "// little-endian words w0, w1, w2 holds four 12-bit values: w0 & 0xFFF, w1 & 0xFFF, w2 & 0xFFF and\n"
        "// (w0 >> 12) | ((w1 >> 12) << 4) | ((w2 >> 12) << 8). Every value 0..4095 occurs 16 or 17 times.\n"
        "// clang-format off\n"
        "#include \"halftone/core/raster.h\"\n\n");
    Emit(f, "Raster1x1c", 257, 257, a);
    Emit(f, "Raster2x1c", 367, 179, b);
    std::fputs("// clang-format on\n", f);
    const bool ok = std::fclose(f) == 0;
    return ok ? 0 : 1;
}
