// Test bench of the host-weaving families: a job driver without ticket or halftoner whose
// planes the test writes itself, a recording write callback, and the check that the decoded
// stream gives back exactly those planes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/block_recorder.h"
#include "backend/escp2_legacy/legacy_frame.h"
#include "job/vodra_prn.h"
#include "prndecode/prndecode.h"

namespace host_weave_test {

using Recorder = legacytest::Recorder;

// One page of halftoned planes: lines x planes x planeBytes.
struct PagePlanes {
    int planes = 0;
    int planeBytes = 0;
    int bitsPerDot = 1;
    std::vector<std::vector<uint8_t>> lines;  // each planes x planeBytes

    prndecode::HalftoneDump AsDump() const {
        prndecode::HalftoneDump d;
        d.planeBytes = planeBytes;
        d.planes = planes;
        d.bitsPerDot = bitsPerDot;
        d.lines = lines;
        return d;
    }
};

// Bytes of a plane line of `dots` dots, rounded up to 32 dots as the halftoner does.
inline int PlaneBytes(int dots, int bitsPerDot) {
    return (dots * bitsPerDot + 31) / 32 * 4;
}

// Random planes: about a third of the dots inked, with stretches of empty lines and of empty
// colours so that the empty-pass rules are exercised; dot 0 of line 0 of plane 0 is inked and,
// when fullWidth, the last dot of some lines. Only dots below `dots` are inked.
inline PagePlanes RandomPlanes(int lines, int planes, int dots, int bitsPerDot, unsigned seed,
                               bool fullWidth = false) {
    PagePlanes p;
    p.planes = planes;
    p.planeBytes = PlaneBytes(dots, bitsPerDot);
    p.bitsPerDot = bitsPerDot;
    std::mt19937 rng(seed);
    const int perByte = 8 / bitsPerDot;
    const uint8_t maxValue = static_cast<uint8_t>((1 << bitsPerDot) - 1);
    for (int y = 0; y < lines; ++y) {
        std::vector<uint8_t> line(static_cast<size_t>(planes) * p.planeBytes, 0);
        // Empty stretches only in the upper half: the bottom lines are where page ends go wrong.
        const bool emptyLine = y < lines / 2 && (y / 37) % 5 == 3;
        for (int c = 0; c < planes && !emptyLine; ++c) {
            if (((y / 53) + c) % 7 == 6) continue;  // a stretch where this colour is empty
            uint8_t* plane = line.data() + static_cast<size_t>(c) * p.planeBytes;
            for (int x = 0; x < dots; ++x) {
                if (rng() % 3 != 0) continue;
                const uint8_t v = static_cast<uint8_t>(1 + rng() % maxValue);
                const int shift = 8 - bitsPerDot * (1 + x % perByte);
                plane[x / perByte] |= static_cast<uint8_t>(v << shift);
            }
        }
        if (y == 0) line[0] |= static_cast<uint8_t>(maxValue << (8 - bitsPerDot));
        if (fullWidth && y % 3 == 0) {
            for (int c = 0; c < planes; ++c) {
                const int x = dots - 1;
                const int shift = 8 - bitsPerDot * (1 + x % perByte);
                line[static_cast<size_t>(c) * p.planeBytes + x / perByte] |=
                    static_cast<uint8_t>(maxValue << shift);
            }
        }
        p.lines.push_back(std::move(line));
    }
    return p;
}

// A job driver as a back-end sees it after job open, without halftoner: the test sets the
// printer fields, hands each page's planes to the print hook and closes the page.
struct Bench {
    CVodraPrn prn{nullptr, 0, nullptr};
    Recorder recorder;

    Bench() {
        prn.pfnWritePrnData = &Recorder::Write;
        prn.writePrnContext = &recorder;
        prn.printDirection = 0;
        prn.mediaWidth = 2100;
        prn.mediaHeight = 2970;
        prn.verticalRepeat = 1;
        prn.channelsPerPixel = 4;
    }
    ~Bench() { LegacyReleaseIntern(&prn); }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    void Setup(int resX, int resY, int colorMode, int planes, int dots, int bitsPerDot) {
        prn.printerResX = resX;
        prn.printerResY = resY;
        prn.colorMode = colorMode;
        prn.planeCount = planes;
        prn.printWidth = dots;
        prn.planeLineBytes = PlaneBytes(dots, bitsPerDot);
        if (!prn.pIntern) LegacyAllocIntern(&prn);
        LegacyIntern(&prn)->bitsPerDot = bitsPerDot;
    }

    // Open page, every line, close page. Returns the first failing hook's code, or 0.
    int PrintPage(const PagePlanes& page, PrnHook openPage) {
        prn.printHeight = static_cast<int>(page.lines.size());
        int rc = openPage(&prn);
        if (rc != 0) return rc;
        for (const auto& line : page.lines) {
            prn.pPlanes = const_cast<uint8_t*>(line.data());
            rc = prn.pfnPrint(&prn);
            if (rc != 0) return rc;
        }
        return prn.pfnClosePage(&prn);
    }

    prndecode::Result Decode() const {
        prndecode::Options o;
        o.resX = prn.printerResX;
        o.resY = prn.printerResY;
        return prndecode::DecodeBlocks(recorder.blocks, o);
    }
};

// The grid position of the page's first dot: the top and left end of the ink of plane 0 (the
// planes inked by RandomPlanes always have dot 0 of line 0 inked there).
inline void Origin(const prndecode::Page& page, uint8_t colour, long& x, long& y) {
    x = y = -1;
    auto it = page.planes.find(colour);
    if (it == page.planes.end()) return;
    const prndecode::Plane& p = it->second;
    for (long yy = 0; yy < p.height && y < 0; ++yy)
        for (long xx = 0; xx < p.width; ++xx)
            if (p.At(xx, yy)) {
                y = yy;
                break;
            }
    for (long xx = 0; xx < p.width && x < 0; ++xx)
        for (long yy = 0; yy < p.height; ++yy)
            if (p.At(xx, yy)) {
                x = xx;
                break;
            }
}

// Passes of a page: every position command, and the raster blocks before the first one.
inline int CountPasses(const prndecode::Page& page) {
    int n = 0;
    for (const prndecode::Pass& pass : page.passes)
        n += pass.command != static_cast<size_t>(-1) || !pass.rasters.empty();
    return n;
}

// The pass schedule of a weave, counted from the line count alone: the start-up when enough
// lines are held (at the page end, with blank lines up to that), steady passes while more than
// steadyAbove are held, then page-end passes until nothing is held.
struct Schedule {
    int startAt, startPasses, startRelease, steadyAbove, feed;
};

inline int PredictedPasses(const Schedule& s, int lines) {
    int held = 0, passes = 0;
    bool started = false;
    for (int i = 0; i < lines; ++i) {
        ++held;
        if (!started) {
            if (held == s.startAt) {
                passes += s.startPasses;
                held -= s.startRelease;
                started = true;
            }
            continue;
        }
        while (held > s.steadyAbove) {
            ++passes;
            held -= held < s.feed ? held : s.feed;
        }
    }
    if (!started) {
        passes += s.startPasses;
        held = s.startAt - s.startRelease;
    }
    while (held > 0) {
        ++passes;
        held -= held < s.feed ? held : s.feed;
    }
    return passes;
}

// Every dot printed exactly once, nothing outside the page, the planes equal to the input.
// `dotShift` is the expected left offset of the page's dot 0 in grid dots (-1: not checked).
inline void ExpectPageRebuilt(const prndecode::Page& page, const PagePlanes& input,
                              const uint8_t* planeColour, long dotShift, long* topLine = nullptr) {
    EXPECT_EQ(page.collisions, 0u) << (page.collisionSamples.empty() ? "" : page.collisionSamples[0]);
    EXPECT_EQ(page.offGridDots, 0u);
    EXPECT_EQ(page.outsideDots, 0u);
    long x = 0, y = 0;
    Origin(page, planeColour[0], x, y);
    ASSERT_GE(y, 0) << "plane 0 printed nothing";
    if (dotShift >= 0) {
        EXPECT_EQ(x, dotShift);
    }
    if (topLine) *topLine = y;
    prndecode::CompareOptions co;
    co.firstDot = x;
    co.firstLine = y;
    co.planeColour = planeColour;
    EXPECT_EQ(prndecode::CompareWithDump(page, input.AsDump(), co), "");
}

// Decodes the bench's stream into *decoded and checks that it holds exactly the two pages,
// each rebuilt from its planes (ExpectPageRebuilt), both starting on the same line. Fatal when
// the stream does not decode to two pages: wrap the call in ASSERT_NO_FATAL_FAILURE.
inline void ExpectTwoPagesRebuilt(const Bench& bench, const PagePlanes& page1, const PagePlanes& page2,
                                  const uint8_t* planeColour, long dotShift, prndecode::Result* decoded) {
    *decoded = bench.Decode();
    const prndecode::Result& r = *decoded;
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    ASSERT_EQ(r.pages.size(), 2u);
    long top1 = 0, top2 = 0;
    ExpectPageRebuilt(r.pages[0], page1, planeColour, dotShift, &top1);
    ExpectPageRebuilt(r.pages[1], page2, planeColour, dotShift, &top2);
    EXPECT_EQ(top1, top2) << "the second page starts elsewhere";
}

}  // namespace host_weave_test
