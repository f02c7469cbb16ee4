// Spot files written at run time, and a screening job on a job driver without ticket or library.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/screening/screening.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace spottest {

struct Sep {
    int32_t a = 0, b = 0;
    std::vector<uint8_t> m1, m2;    // type 2: m1 is b rows of a; type 10: a x a and b x b
    std::optional<int32_t> offset;  // none: the next free byte
};

// One spot file. Matrices go after the header (and the 1024-byte table when `extra`) and `gap`
// junk bytes, in the order of `order`, each at its own offset unless one is given.
struct SpotSpec {
    std::string magic = "SPT2";
    bool extra = false;
    size_t gap = 0;
    Sep sep[4];
    int order[4] = {0, 1, 2, 3};
    int32_t reserved[2] = {0, 0};
    int32_t record4[4] = {0, 0, 0, 0};
    size_t truncateTo = SIZE_MAX;  // cut the file here
};

inline void Put32(std::vector<uint8_t>& out, size_t at, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

inline std::vector<uint8_t> SpotBytes(const SpotSpec& spotSpec) {
    std::vector<uint8_t> out(92, 0);
    std::memcpy(out.data(), spotSpec.magic.data(), std::min<size_t>(4, spotSpec.magic.size()));
    Put32(out, 4, spotSpec.reserved[0]);
    Put32(out, 8, spotSpec.reserved[1]);
    if (spotSpec.extra)
        for (int i = 0; i < 1024; ++i) out.push_back(static_cast<uint8_t>(i * 7 + 1));
    for (size_t i = 0; i < spotSpec.gap; ++i) out.push_back(0xEE);
    int32_t offsets[4];
    for (int k = 0; k < 4; ++k) {
        const int s = spotSpec.order[k];
        const Sep& sep = spotSpec.sep[s];
        offsets[s] = sep.offset ? *sep.offset : static_cast<int32_t>(out.size());
        if (!sep.offset) {
            out.insert(out.end(), sep.m1.begin(), sep.m1.end());
            out.insert(out.end(), sep.m2.begin(), sep.m2.end());
            out.push_back(0xDD);  // junk between matrices
        }
    }
    for (int s = 0; s < 4; ++s) {
        Put32(out, 12 + 16 * s, offsets[s]);
        Put32(out, 16 + 16 * s, spotSpec.sep[s].a);
        Put32(out, 20 + 16 * s, spotSpec.sep[s].b);
        Put32(out, 24 + 16 * s, 0x5A5A5A5A);
    }
    for (int i = 0; i < 4; ++i) Put32(out, 76 + 4 * i, spotSpec.record4[i]);
    if (spotSpec.truncateTo < out.size()) out.resize(spotSpec.truncateTo);
    return out;
}

// Tracer matrix: entry i of separation s holds (s * 61 + i * 7 + 3) mod 256, so every cell of a
// small matrix is told apart.
inline std::vector<uint8_t> Tracer(int s, size_t n) {
    std::vector<uint8_t> m(n);
    for (size_t i = 0; i < n; ++i) m[i] = static_cast<uint8_t>((s * 61 + i * 7 + 3) & 0xFF);
    return m;
}

// Type-2 file with tracer matrices, separation s of (a + s) x (b + s).
inline SpotSpec Type2Spec(int a, int b) {
    SpotSpec spotSpec;
    spotSpec.magic = "SPT0";
    for (int s = 0; s < 4; ++s)
        spotSpec.sep[s] = {a + s, b + s, Tracer(s, size_t(a + s) * (b + s)), {}, std::nullopt};
    return spotSpec;
}

// Type-10 file with tracer matrices.
inline SpotSpec Type10Spec(int a, int b) {
    SpotSpec spotSpec;
    for (int s = 0; s < 4; ++s)
        spotSpec.sep[s] = {a + s, b, Tracer(s, size_t(a + s) * (a + s)), Tracer(s + 4, size_t(b) * b),
                           std::nullopt};
    return spotSpec;
}

// A clustered-dot screen of side n from the spot function cos(pi x) + cos(pi y): thresholds
// 1..255 in the order of the function, centre first.
inline std::vector<uint8_t> ClusteredScreen(int n) {
    std::vector<std::pair<double, int>> order;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n * 2 - 1, v = (y + 0.5) / n * 2 - 1;
            order.push_back({-(std::cos(M_PI * u) + std::cos(M_PI * v)), y * n + x});
        }
    std::stable_sort(order.begin(), order.end());
    std::vector<uint8_t> m(size_t(n) * n);
    for (size_t rank = 0; rank < order.size(); ++rank)
        m[size_t(order[rank].second)] = static_cast<uint8_t>(1 + rank * 255 / order.size());
    return m;
}

inline std::string WriteSpot(const prntest::TempDir& dir, const std::string& name, const SpotSpec& spotSpec) {
    const std::vector<uint8_t> bytes = SpotBytes(spotSpec);
    const std::string path = dir / name;
    prntest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

// Div4095 worked out by hand: v x 255 / 4095 rounded, 4080..4086 at 255.
inline int ExpectedDiv4095(int v) {
    if (v >= 4080 && v <= 4086) return 255;
    return static_cast<int>(std::floor(v * 255.0 / 4095.0 + 0.5));
}

// A screening job: driver, halftoner in mode 51, tables b -> b x 16 (so 255 gives 4080).
struct Job {
    prntest::CapturingLogger log{"SpotTest"};
    std::unique_ptr<CVodraPrn> prn;
    CHalftone* h = nullptr;
    bool closed = false;

    Job(int width, int bitsPerDot, const std::string& spotPath, int hFactor = 1) {
        prn = std::make_unique<CVodraPrn>(nullptr, 0, log.get());
        prn->printWidth = width;
        prn->horizontalFactor = hFactor;
        prn->planeCount = 4;
        prn->totalInkPercent = 400;
        prn->pageNumber = 1;
        prn->screeningFilePath = spotPath;
        prn->halftone = std::make_unique<CHalftone>(prn.get());
        h = prn->halftone.get();
        h->halftoneMode = 51;
        h->bitsPerDot = bitsPerDot;
        for (auto& table : h->lutBank)
            for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(i * 16);
    }
    ~Job() { Close(); }
    int Open() { return h->SwitchHalftone(prn.get(), HALF_OPENJOB); }
    int Page() { return h->OpenPage(prn.get()); }
    int Line(std::vector<uint8_t>& line) {
        prn->lineData = line.data();
        return h->SwitchHalftone(prn.get(), HALF_PROCESS);
    }
    int Close() {
        if (closed) return 0;
        closed = true;
        return h->CloseJob(prn.get());
    }
    const uint8_t* Plane(int p) const { return prn->pPlanes + p * prn->planeLineBytes; }
    bool Dot(int p, int x) const { return (Plane(p)[x / 8] & (0x80 >> (x % 8))) != 0; }
    int Level(int p, int x) const { return (Plane(p)[x / 4] >> (6 - 2 * (x % 4))) & 3; }
};

}  // namespace spottest
