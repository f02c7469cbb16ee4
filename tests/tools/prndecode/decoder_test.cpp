#include <gtest/gtest.h>

#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "backend/escp2_legacy/microweave.h"
#include "prndecode/prndecode.h"
#include "tools/prndecode/stream_builder.h"
#include "tools/prndecode/test_bytes.h"

namespace {

using prndecode::DecodeBlocks;
using prndecode::DecodeStream;
using prndecode::Options;
using prndecode::RasterBlock;
using prndecode::Result;
using streamtest::Add;
using streamtest::Bytes;
using streamtest::Cmd;
using streamtest::EscDot;
using streamtest::EscI;
using streamtest::Job;
using streamtest::RandomPlane;

constexpr uint8_t kLfpColour[8] = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x10, 0x30};

std::string Errors(const Result& r) {
    std::string s;
    for (const auto& e : r.errors) s += e + "\n";
    return s;
}

// ---- the single-line transfer of the printer-weaving families ----

struct LfpSpec {
    int resX, resY, bpd, colours, lines, bytes, horzStart, pages;
};

using Planes = std::vector<std::vector<Bytes>>;  // [colour][line]

// Random planes for every page and colour of the job, each from the next seed; colour
// `sparseColour` is inked at 3 % instead of 40 %.
std::vector<Planes> RandomPages(const LfpSpec& s, unsigned& seed, int sparseColour = -1) {
    std::vector<Planes> pages(static_cast<size_t>(s.pages));
    for (auto& planes : pages) {
        for (int c = 0; c < s.colours; ++c)
            planes.push_back(RandomPlane(s.lines, s.bytes, seed++, c == sparseColour ? 3 : 40));
    }
    return pages;
}

Job LfpJob(const LfpSpec& s, const std::vector<Planes>& pages) {
    Job job;
    job.Write(prndecode::kTagCancel, Cmd([](uint8_t* b) { return ESCP2_RemoteEnd7696(b); }));
    job.Write(prndecode::kTagOpenJob, {});
    for (const Planes& planes : pages) {
        job.Write(prndecode::kTagPageLink, {});
        Bytes h;
        Add(h, Cmd([](uint8_t* b) { return ESCP2_ResetPrinter(b); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_RemotePro9xxx(b, 4, 1, 9, 0); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_SetGraphicsMode(b); }));
        Add(h, Cmd([&](uint8_t* b) { return ESCP2_SetUnitEx(b, s.resX, s.resY); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_SetPrintDirection(b, 0); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_SelectHardWeave(b, 0x32); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_DotControl(b, 0, 2); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_SetPageLengthEx(b, 8418); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_SetPageFormatEx(b, 84, 8000); }));
        Add(h, Cmd([](uint8_t* b) { return ESCP2_SetPaperDimensionEx(b, 5953, 8418); }));
        Add(h, Cmd([&](uint8_t* b) { return ESCP2_SetResolutionPro9000(b, s.resX, s.resY); }));
        job.Write(prndecode::kTagOpenPage, h);
        for (int y = 0; y < s.lines; ++y) {
            job.Write(prndecode::kTagData,
                      Cmd([&](uint8_t* b) { return ESCP2_SetRelVerPosEx(b, y == 0 ? 0 : 1); }));
            unsigned width = 0;
            for (int c = 0; c < s.colours; ++c) {
                width = std::max(width, RightMargin(planes[c][y].data(), static_cast<unsigned>(s.bytes)));
            }
            for (int c = 0; c < s.colours; ++c) {
                if (s.horzStart != 0) {
                    job.Write(prndecode::kTagData,
                              Cmd([&](uint8_t* b) { return ESCP2_SetAbsHorPosEx(b, s.horzStart); }));
                }
                const Bytes line(planes[c][y].begin(), planes[c][y].begin() + width);
                const bool raw = streamtest::Rle(line).size() >= static_cast<size_t>(s.bytes);
                job.Write(prndecode::kTagData,
                          EscI(kLfpColour[c], line, static_cast<int>(width), 1, s.bpd, raw));
            }
        }
        job.Write(prndecode::kTagClosePage, Cmd([](uint8_t* b) { return ESCP2_RemoteEnd7696(b); }));
    }
    job.Write(prndecode::kTagCloseJob, {});
    job.Write(prndecode::kTagEof, {});
    return job;
}

void ExpectPlanes(const Result& r, const LfpSpec& s, const std::vector<Planes>& pages) {
    ASSERT_TRUE(r.ok) << Errors(r);
    ASSERT_EQ(r.pages.size(), pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = r.pages[p];
        EXPECT_EQ(page.resX, s.resX);
        EXPECT_EQ(page.resY, s.resY);
        EXPECT_EQ(page.collisions, 0u);
        ASSERT_EQ(page.planes.size(), static_cast<size_t>(s.colours));
        for (int c = 0; c < s.colours; ++c) {
            const prndecode::Plane& plane = page.planes.at(kLfpColour[c]);
            EXPECT_EQ(plane.bitsPerDot, s.bpd);
            for (int y = 0; y < s.lines; ++y) {
                ASSERT_EQ(
                    testbytes::Hex(plane.PackedLine(y, s.bpd, static_cast<size_t>(s.bytes), s.horzStart)),
                    testbytes::Hex(pages[p][c][y]))
                    << "colour " << c << " line " << y;
            }
            // Nothing left of the horizontal start and nothing below the last line.
            for (long y = 0; y < plane.height; ++y) {
                for (long x = 0; x < s.horzStart; ++x) ASSERT_EQ(plane.At(x, y), 0);
            }
            EXPECT_LE(plane.height, s.lines);
        }
        // One raster block per colour and line, all of a line the same width, with the job's bpd.
        EXPECT_EQ(page.rasters.size(), static_cast<size_t>(s.colours * s.lines));
        for (size_t i = 0; i < page.rasters.size(); ++i) {
            const prndecode::RasterBlock& rb = r.rasters[page.rasters[i]];
            EXPECT_EQ(rb.bitsPerDot, s.bpd);
            EXPECT_EQ(rb.rows, 1);
            EXPECT_EQ(rb.bytesPerRow, r.rasters[page.rasters[i - i % s.colours]].bytesPerRow);
            EXPECT_EQ(rb.y, static_cast<long>(i / s.colours));
        }
    }
}

TEST(DecodeLineTransfer, RebuildsEveryPlaneOnTwoPages) {
    const std::vector<LfpSpec> jobSpecs = {
        {720, 720, 1, 4, 9, 16, 0, 2},  {720, 720, 2, 6, 7, 24, 0, 2},
        {1440, 720, 2, 4, 5, 20, 3, 2}, {360, 720, 1, 6, 6, 8, 0, 2},
        {720, 360, 2, 7, 4, 12, 0, 1},  {720, 720, 1, 8, 3, 4, 0, 1},  // the narrowest line: one word
    };
    unsigned seed = 1;
    for (const LfpSpec& s : jobSpecs) {
        SCOPED_TRACE(std::to_string(s.resX) + " x " + std::to_string(s.resY) + ", " + std::to_string(s.bpd) +
                     " bit, " + std::to_string(s.colours) + " colours");
        std::vector<Planes> pages = RandomPages(s, seed, 1);
        pages[0][0][1].assign(static_cast<size_t>(s.bytes), 0);  // a blank line in one colour
        const Job job = LfpJob(s, pages);
        prndecode::Options o;
        o.resX = s.resX;  // a sparse line may not show the finest step by itself
        o.resY = s.resY;
        ExpectPlanes(DecodeBlocks(job.blocks, o), s, pages);
        // The printer file (no cancel block) rebuilds the same: pages end at the form feed.
        const Bytes file = job.File();
        ExpectPlanes(DecodeStream(file.data(), file.size(), o), s, pages);
        // Without a forced grid the units of the header give it.
        const Result free = DecodeBlocks(job.blocks);
        ASSERT_TRUE(free.ok) << Errors(free);
        EXPECT_EQ(free.pages[0].resX, s.resX);
        EXPECT_EQ(free.pages[0].resY, s.resY);
        EXPECT_EQ(prndecode::CheckTagOrder(job.Tags()), "");
    }
}

TEST(DecodeLineTransfer, CompressedFlagWithALongerEncodingStillDecodes) {
    // Incompressible data sent as run-length anyway: the block is decoded by its row size.
    Bytes noise(100);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 7 + 1);
    Bytes s;
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetUnitEx(b, 720, 720); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetResolutionPro9000(b, 720, 720); }));
    Add(s, EscI(0x02, noise, 100, 1, 1));
    const Result r = DecodeStream(s.data(), s.size());
    ASSERT_TRUE(r.ok) << Errors(r);
    ASSERT_EQ(r.rasters.size(), 1u);
    EXPECT_TRUE(r.rasters[0].compressed);
    EXPECT_GT(r.rasters[0].encodedBytes, noise.size());
    EXPECT_EQ(r.pages[0].planes.at(0x02).PackedLine(0, 1, 100), noise);
}

// ---- host-side weaves: passes of rows four lines apart ----

// Lines of one colour printed by four interleaved passes of `rows` rows, rows 1/180 inch apart
// at 720 dpi vertical; each pass's lines are cut by `split` into `parts` dot phases, each phase a
// pass of its own, placed by `place`.
struct WeaveCase {
    std::string name;
    int resX;       // horizontal grid the planes come back at
    int lineBytes;  // bytes of one source line (1 bit per dot)
    int parts;      // dot phases per line
    std::function<Bytes(const Bytes& line, int part)> split;
    std::function<Bytes(int part)> place;  // horizontal placement before the raster
    std::function<Bytes(const Bytes& data, int rowBytes, int rowCount)> raster;
};

Bytes WeavePage(const WeaveCase& w, const std::vector<Bytes>& lines, int passRows, bool overlap) {
    Bytes s;
    Add(s, Cmd([](uint8_t* b) { return ESCP2_ResetPrinter(b); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_Remote3000(b, 1); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetGraphicsMode(b); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetUnit(b, 720); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_DotControl(b, 0x30, 1); }));  // not a dot phase
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SelectHardWeave(b, 0); }));
    const int step = 4;
    int position = 0;
    for (int pass = 0; pass < step; ++pass) {
        if (pass > 0) Add(s, Cmd([](uint8_t* b) { return ESCP2_SetRelVertPos(b, 1); }));
        position = pass;
        for (int part = 0; part < w.parts; ++part) {
            const int rowBytes = w.lineBytes / w.parts;
            Bytes rows(static_cast<size_t>(passRows * rowBytes), 0);
            for (int r = 0; r < passRows; ++r) {
                const size_t line = static_cast<size_t>(pass + step * r);
                if (line >= lines.size()) continue;
                const Bytes half = w.split(lines[line], part);
                std::copy(half.begin(), half.end(), rows.begin() + r * rowBytes);
            }
            Add(s, Cmd([](uint8_t* b) { return ESCP2_SelectColor(b, 4); }));
            Add(s, w.place(part));
            Add(s, w.raster(rows, rowBytes, passRows));
        }
    }
    if (overlap) {
        // One more pass over line 0 with all its phases: every inked dot lands twice.
        Add(s, Cmd([&](uint8_t* b) { return ESCP2_SetAbsVertPos(b, static_cast<uint16_t>(position + 0)); }));
        Add(s, Cmd([](uint8_t* b) { return ESCP2_SetRelVertPos(b, static_cast<uint16_t>(-3)); }));
        for (int part = 0; part < w.parts; ++part) {
            const int rowBytes = w.lineBytes / w.parts;
            Add(s, Cmd([](uint8_t* b) { return ESCP2_SelectColor(b, 4); }));
            Add(s, w.place(part));
            Add(s, w.raster(w.split(lines[0], part), rowBytes, 1));
        }
    }
    Add(s, Cmd([](uint8_t* b) { return ESCP2_FormFeed(b); }));
    return s;
}

Bytes SplitWith(int (*fn)(const uint8_t*, uint8_t*, int, int), const Bytes& line, int parts, int part) {
    Bytes out(line.size() / static_cast<size_t>(parts), 0);
    fn(line.data(), out.data(), static_cast<int>(line.size()), part);
    return out;
}

TEST(DecodeHostWeave, PassesRebuildTheLinesAndOverlapsAreCounted) {
    const std::vector<WeaveCase> cases = {
        {"whole lines at 720", 720, 8, 1, [](const Bytes& l, int) { return l; }, [](int) { return Bytes{}; },
         [](const Bytes& rows, int rb, int n) { return EscDot(rows, rb, n, 5); }},
        {"even/odd halves at 1440, odd moved by ESC ( \\", 1440, 8, 2,
         [](const Bytes& l, int part) { return SplitWith(Split1440, l, 2, part); },
         [](int part) {
             return part == 1 ? Cmd([](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 1); }) : Bytes{};
         },
         [](const Bytes& rows, int rb, int n) { return EscDot(rows, rb, n, 5); }},
        {"even/odd halves at 720 Super, odd moved by ESC \\", 720, 8, 2,
         [](const Bytes& l, int part) { return SplitWith(Split1440, l, 2, part); },
         [](int part) {
             return part == 1 ? Cmd([](uint8_t* b) { return ESCP2_SetRelHorPos(b, 1); }) : Bytes{};
         },
         [](const Bytes& rows, int rb, int n) { return EscDot(rows, rb, n, 10); }},
        {"quarters at 1440, phase moved by ESC ( \\", 1440, 8, 4,
         [](const Bytes& l, int part) { return SplitWith(Split1440_4, l, 4, part); },
         [](int part) {
             Bytes b = Cmd([](uint8_t* o) { return ESCP2_DotControl(o, 0, 1); });
             if (part != 0)
                 Add(b,
                     Cmd([=](uint8_t* o) { return ESCP2_SetRelHorPosEx(o, static_cast<uint32_t>(part)); }));
             return b;
         },
         [](const Bytes& rows, int rb, int n) { return EscDot(rows, rb, n, 10); }},
    };
    const int passRows = 5;
    const std::vector<Bytes> lines = RandomPlane(4 * passRows - 2, 8, 77);  // the last pass is short
    for (const WeaveCase& w : cases) {
        SCOPED_TRACE(w.name);
        const Bytes page = WeavePage(w, lines, passRows, false);
        const Result r = DecodeStream(page.data(), page.size());
        ASSERT_TRUE(r.ok) << Errors(r);
        ASSERT_EQ(r.pages.size(), 1u);
        const prndecode::Page& p = r.pages[0];
        EXPECT_EQ(p.resX, w.resX);
        EXPECT_EQ(p.resY, 720);
        EXPECT_EQ(p.collisions, 0u);
        const prndecode::Plane& plane = p.planes.at(0x04);
        for (size_t y = 0; y < lines.size(); ++y) {
            ASSERT_EQ(testbytes::Hex(plane.PackedLine(static_cast<long>(y), 1, lines[y].size())),
                      testbytes::Hex(lines[y]))
                << "line " << y;
        }
        // Four head positions, each printing its rows 4 lines apart.
        size_t moves = 0;
        for (const auto& pass : p.passes) moves += pass.command != static_cast<size_t>(-1) ? 1 : 0;
        EXPECT_EQ(moves, 3u);
        EXPECT_EQ(p.passes.size(), 4u);
        for (size_t i = 0; i < p.passes.size(); ++i) {
            EXPECT_EQ(p.passes[i].y, static_cast<long>(i));
            EXPECT_EQ(p.passes[i].rasters.size(), static_cast<size_t>(w.parts));
            for (size_t k : p.passes[i].rasters) EXPECT_EQ(r.rasters[k].rowStep, 4);
        }

        const Bytes twice = WeavePage(w, lines, passRows, true);
        const Result o = DecodeStream(twice.data(), twice.size());
        ASSERT_TRUE(o.ok) << Errors(o);
        size_t inked = 0;
        for (uint8_t b : lines[0]) inked += static_cast<size_t>(__builtin_popcount(b));
        EXPECT_EQ(o.pages[0].collisions, inked);
        ASSERT_FALSE(o.pages[0].collisionSamples.empty());
        EXPECT_EQ(o.pages[0].collisionSamples[0].substr(0, 2), "Y ");
    }
}

TEST(DecodeHostWeave, TwoBitPassPhasesByAbsolutePosition) {
    // Passes of 2-bit rows at 360 dpi (ESC ( D 14400, 80, 40), rows 1/180 inch apart, the two dot
    // phases placed with ESC ( $ in 1/720 inch; phase 0 sends no position command.
    const int lineBytes = 8, rows = 3;
    const std::vector<Bytes> lines = RandomPlane(4 * rows, lineBytes, 5);
    Bytes s;
    Add(s, Cmd([](uint8_t* b) { return ESCP2_ResetPrinter(b); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetGraphicsMode(b); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_Pro7696SetUnits(b, 720, 720); }));
    Add(s, testbytes::Bytes("1B 28 44 04 00 40 38 50 28"));
    for (int pass = 0; pass < 4; ++pass) {
        Add(s, Cmd([&](uint8_t* b) { return ESCP2_SetRelVerPosEx(b, pass == 0 ? 0 : 1); }));
        for (int phase = 0; phase < 2; ++phase) {
            Bytes data(static_cast<size_t>(rows * lineBytes / 2), 0);
            for (int r = 0; r < rows; ++r) {
                Split1440_2(lines[static_cast<size_t>(pass + 4 * r)].data(), data.data() + r * lineBytes / 2,
                            lineBytes, phase);
            }
            Add(s, Cmd([&](uint8_t* b) { return ESCP2_SetAbsHorPosEx(b, static_cast<uint32_t>(phase)); }));
            Add(s, EscI(0x12, data, lineBytes / 2, rows, 2));
        }
    }
    const Result r = DecodeStream(s.data(), s.size());
    ASSERT_TRUE(r.ok) << Errors(r);
    const prndecode::Page& p = r.pages[0];
    EXPECT_EQ(p.resX, 720);
    EXPECT_EQ(p.resY, 720);
    EXPECT_EQ(p.collisions, 0u);
    const prndecode::Plane& plane = p.planes.at(0x12);
    EXPECT_EQ(plane.bitsPerDot, 2);
    for (size_t y = 0; y < lines.size(); ++y) {
        ASSERT_EQ(testbytes::Hex(plane.PackedLine(static_cast<long>(y), 2, lineBytes)),
                  testbytes::Hex(lines[y]))
            << y;
    }
}

// ---- our own packets and prefixes parse ----

TEST(DecodeGrammar, AcceptsEveryPacketAndPrefixTheFamiliesSend) {
    Bytes s(16384, 0x11);  // filler
    Add(s, testbytes::Bytes("00 00 00 1B 01 '@EJL 1284.4' 0A '@EJL' 20 20 20 20 20 0A 1B 40 1B 40"));
    Add(s, testbytes::Bytes("1B 28 52 08 00 00 'REMOTE1'"));
    Add(s, testbytes::Bytes("'JS' 0A 00 00 00 00 'QORJOB' 00 'JU' 0A 00 00 00 00 'QORUSER'"));
    Add(s, testbytes::Bytes(
               "'TI' 08 00 00 07 EA 0B 1F 09 00 00 'JH' 0C 00 00 01 20 00 00 00 00 0B DB 97 1D A6"));
    Add(s,
        testbytes::Bytes("'IR' 02 00 00 01 'SN' 03 00 00 B0 01 'FP' 03 00 00 D5 FF 'DR' 04 00 00 40 00 00"));
    Add(s, testbytes::Bytes("'CO' 08 00 00 00 01 01 00 00 00 00 'MI' 04 00 00 01 0B 99 'US' 03 00 00 00 02"));
    // The remote-mode classes' host name and the HD driver and OS texts.
    Add(s, testbytes::Bytes("'JH' 26 00 00 00 00 00 00 00 'Mac PC'"));
    Add(s, Bytes(26, 0x00));
    Add(s, testbytes::Bytes("'HD' 2A 00 00 01 'Qor ZK Tervo 012345678901234567890123456'"));
    Add(s, testbytes::Bytes("'HD' 0C 00 00 02 'OSX a.8   '"));
    Add(s, testbytes::Bytes("'DP' 02 00 00 00 'PH' 02 00 00 80 1B 00 00 00"));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_Remote3000(b, 1); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_Remote(b, 2); }));  // 24 zero bytes behind its exit
    Add(s, Cmd([](uint8_t* b) { return ESCP2_RemotePro9xxx(b, 4, 1, 13, 1); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetGraphicsMode(b); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetUnit(b, 720); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetPageLength(b, 1000); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetPageFormat(b, 42, 900); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SelectPaperSource(b, 0x31); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetSpeed(b); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetPrintDirection(b, 1); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SelectMono_Color_Mode(b, 2); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetMicroWeavingNew(b, 1, 0); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_Remote2(b); }));
    Add(s, testbytes::Bytes("1B 28 6D 01 00 50 1B 28 4B 02 00 00 02"));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 2); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SelectColorEx(b, 10); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_DotControl(b, 2, 1); }));
    Add(s, EscDot(Bytes(4, 0xF0), 4, 1, 5));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_RemoteEnd7696(b); }));

    const Result r = DecodeStream(s.data(), s.size());
    ASSERT_TRUE(r.ok) << Errors(r);
    EXPECT_EQ(r.jobNames, std::vector<std::string>{"QORJOB"});
    EXPECT_EQ(r.userNames, std::vector<std::string>{"QORUSER"});
    EXPECT_EQ(r.relHorExPads, 1u);
    ASSERT_EQ(r.pages.size(), 1u);
    ASSERT_EQ(r.rasters.size(), 1u);
    EXPECT_EQ(r.rasters[0].colour, 0x12);  // ESC ( r 01 02: light cyan
    // The ESC ( \ move of 2 dots of 1/1440 inch puts the row 2 dots right; ESC ( e moves nothing.
    EXPECT_EQ(r.pages[0].resX, 1440);
    EXPECT_EQ(r.rasters[0].x, 2);
    EXPECT_EQ(r.rasters[0].dotStep, 2);
    const char* names[] = {"filler",       "1284.4 entry", "EJL",
                           "enter remote", "remote JS",    "remote JU",
                           "leave remote", "padding",      "leave remote (not in remote mode)",
                           "ESC ( \\"};
    for (const char* name : names) {
        EXPECT_TRUE(std::any_of(r.commands.begin(), r.commands.end(), [&](const auto& c) {
            return c.name == name;
        })) << name;
    }
}

TEST(DecodeGrammar, ReportsFaultsWhereTheyAre) {
    const Bytes unitsAndRaster = testbytes::Bytes("1B 28 55 05 00 02 02 02 A0 05 1B 28 44 04 00 40 38 14 14");
    auto withRaster = [&](const char* tail) {
        Bytes s = unitsAndRaster;
        Add(s, testbytes::Bytes(tail));
        return s;
    };
    auto remote = [](const char* body) {
        Bytes s = testbytes::Bytes("1B 40 1B 28 52 08 00 00 'REMOTE1'");
        Add(s, testbytes::Bytes(body));
        return s;
    };
    std::string longName(300, 'n');
    Bytes longJs = remote("");
    // A 300-character name: the one-byte count wraps to 304 mod 256 = 48.
    Add(longJs, testbytes::Bytes("'JS' 30 00 00 00 00"));
    longJs.insert(longJs.end(), longName.begin(), longName.end());
    Add(longJs, testbytes::Bytes("00 1B 00 00 00"));

    struct Case {
        std::string what;
        Bytes stream;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"control byte 128", withRaster("1B 69 02 01 01 04 00 01 00 80 00 0D"), "control byte 128"},
        {"repeat run past the row", withRaster("1B 69 02 01 01 04 00 01 00 FC 00 0D"), "crosses the end"},
        {"literal run past the row", withRaster("1B 69 02 01 01 02 00 01 00 02 01 02 03 0D"),
         "crosses the end"},
        {"data cut short", withRaster("1B 69 02 01 01 08 00 01 00 FD 00"), "ends after 4 of 8"},
        {"raw data cut short", withRaster("1B 69 02 00 01 08 00 01 00 11 22"), "raw data ends"},
        {"three bits per dot", withRaster("1B 69 02 01 03 04 00 01 00 FD 00 0D"), "3 bits per dot"},
        {"ESC i before ESC ( D", testbytes::Bytes("1B 69 02 01 01 04 00 01 00 FD 00 0D"), "before ESC ( D"},
        {"ESC . compression 2", withRaster("1B 2E 02 14 05 01 08 00 00"), "compression 2"},
        {"remote count too small", remote("'SN' 02 00 00 01 1B 00 00 00"),
         "remote SN with a count of 2 instead of 3"},
        {"stray byte after a remote command", remote("'PM' 02 00 00 00 00 'SN' 03 00 00 01 00 1B 00 00 00"),
         "are not a command"},
        {"unknown remote command", remote("'ZZ' 00 00 1B 00 00 00"), "unknown remote ZZ"},
        {"a host name of another length",
         remote(
             "'JH' 14 00 00 00 00 00 00 00 'Mac PC' 00 00 00 00 00 00 00 00 00 00 00 00 00 00 1B 00 00 00"),
         "remote JH with a count of 20 instead of 12"},
        {"an HD text of another length", remote("'HD' 0B 00 00 02 'OSX a.8  ' 1B 00 00 00"),
         "remote HD with a count of 11 instead of 12"},
        {"a long job name wraps its count", longJs, "do not frame a name"},
        {"the stream ends in remote mode", remote("'LD' 00 00"), "ends in remote mode"},
        {"ESC ( U with three parameters", testbytes::Bytes("1B 28 55 03 00 01 02 03"),
         "parameter count of 3"},
        {"unknown ESC ( letter", testbytes::Bytes("1B 28 51 01 00 00"), "unknown command ESC ( 0x51"},
        {"unknown ESC letter", testbytes::Bytes("1B 7A"), "unknown command ESC 0x7A"},
        {"stray byte", testbytes::Bytes("1B 40 99"), "offset 2: unexpected byte 0x99"},
        {"move before units", testbytes::Bytes("1B 40 1B 28 76 02 00 01 00"), "ESC ( v before ESC ( U"},
        {"absolute position before units", testbytes::Bytes("1B 28 24 04 00 01 00 00 00"),
         "ESC ( $ before ESC ( U"},
        {"a command cut off", testbytes::Bytes("1B 28 55 05 00 02 02"), "ends inside the command"},
        {"ESC ( R without REMOTE1", testbytes::Bytes("1B 28 52 08 00 00 'REMOTE2'"),
         "without 00 \"REMOTE1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = DecodeStream(c.stream.data(), c.stream.size());
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
    }
}

TEST(DecodeBlocks, PagesFollowThePageHeaderBlocks) {
    const Bytes header = testbytes::Bytes("1B 40 1B 28 55 01 00 05 1B 28 44 04 00 40 38 14 14");
    const Bytes line = EscI(0x00, testbytes::Bytes("F0 00 00 00"), 4, 1, 1);

    // Raster data before the first page header, and in the cancel block, are faults.
    Job early;
    early.Write(prndecode::kTagData, header);
    early.Write(prndecode::kTagData, line);
    Result r = DecodeBlocks(early.blocks);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.errors[0].find("outside a page"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("(block 1)"), std::string::npos) << r.errors[0];

    Job cancel;
    Bytes bad = header;
    Add(bad, line);
    cancel.Write(prndecode::kTagCancel, bad);
    r = DecodeBlocks(cancel.blocks);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.errors[0].find("cancel block"), std::string::npos) << r.errors[0];

    // A blank page still counts; a command split across blocks decodes; a zero-length data block
    // is fine.
    Job job;
    job.Write(prndecode::kTagOpenPage, header);
    job.Write(prndecode::kTagClosePage, testbytes::Bytes("0C"));
    job.Write(prndecode::kTagOpenPage, header);
    job.Write(prndecode::kTagData, Bytes(line.begin(), line.begin() + 5));
    job.Write(prndecode::kTagData, {});
    job.Write(prndecode::kTagData, Bytes(line.begin() + 5, line.end()));
    r = DecodeBlocks(job.blocks);
    ASSERT_TRUE(r.ok) << Errors(r);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_TRUE(r.pages[0].planes.empty());
    EXPECT_EQ(r.pages[1].planes.at(0x00).PackedLine(0, 1, 4), testbytes::Bytes("F0 00 00 00"));
    EXPECT_EQ(r.pages[1].block, 2);
    EXPECT_EQ(r.commands.back().page, 1);

    // A close-job block handed over before the pages (its ESC @ resets the units) is read where
    // the host sends it, after the pages: the pages keep the header's units.
    Job early_close;
    early_close.Write(prndecode::kTagOpenJob, header);
    early_close.Write(prndecode::kTagCloseJob,
                      testbytes::Bytes("1B 40 1B 28 52 08 00 00 'REMOTE1' 'JE' 01 00 00 1B 00 00 00"));
    early_close.Write(prndecode::kTagOpenPage, {});
    early_close.Write(prndecode::kTagData, line);
    r = DecodeBlocks(early_close.blocks);
    ASSERT_TRUE(r.ok) << Errors(r);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.pages[0].planes.at(0x00).PackedLine(0, 1, 4), testbytes::Bytes("F0 00 00 00"));
    EXPECT_EQ(r.commands.back().name, "leave remote");
    EXPECT_EQ(r.commands.back().block, 1);

    // A page header block that begins inside a command is reported.
    Job split;
    split.Write(prndecode::kTagOpenPage, header);
    split.Write(prndecode::kTagData, Bytes(line.begin(), line.begin() + 5));
    split.Write(prndecode::kTagOpenPage, Bytes(line.begin() + 5, line.end()));
    r = DecodeBlocks(split.blocks);
    ASSERT_FALSE(r.ok);
}

TEST(DecodeGrammar, SurvivesCutAndCorruptedStreams) {
    // Whatever the bytes, the decoder reports and never reads outside them (AddressSanitizer).
    const LfpSpec s{720, 720, 2, 4, 3, 8, 0, 1};
    unsigned seed = 90;
    const std::vector<Planes> pages = RandomPages(s, seed);
    const Bytes file = LfpJob(s, pages).File();
    for (size_t n = 0; n < file.size(); ++n) {
        const Bytes cut(file.begin(), file.begin() + static_cast<long>(n));
        const Result r = DecodeStream(cut.data(), cut.size());
        (void)r;
    }
    std::mt19937 rng(2026);
    size_t failed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes bad = file;
        for (int k = 0; k <= trial % 3; ++k) bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
        const Result r = DecodeStream(bad.data(), bad.size());
        failed += r.ok ? 0 : 1;
        if (!r.ok) {
            ASSERT_FALSE(r.errors.empty());
        }
    }
    EXPECT_GT(failed, 0u);
    // A wild 32-bit feed is reported, not allocated.
    Bytes wild = testbytes::Bytes("1B 28 55 01 00 05 1B 28 44 04 00 40 38 14 14 1B 28 76 04 00 00 00 00 70");
    Add(wild, EscI(0x00, testbytes::Bytes("FF 00 00 00"), 4, 1, 1));
    const Result r = DecodeStream(wild.data(), wild.size());
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("not believable"), std::string::npos) << r.errors[0];
}

TEST(CheckTagOrder, FramesTheJob) {
    using namespace prndecode;
    const uint32_t C = kTagCancel, J = kTagOpenJob, L = kTagPageLink, O = kTagOpenPage, D = kTagData,
                   P = kTagClosePage, X = kTagCloseJob, E = kTagEof;
    struct Case {
        std::vector<uint32_t> tags;
        TagRules rules;
        bool ok;
    };
    const TagRules strict{};
    TagRules noCancel;
    noCancel.requireCancel = false;
    TagRules roll;
    roll.allowMissingClosePage = true;
    TagRules banner;
    banner.allowRepeatedClosePage = true;
    const std::vector<Case> cases = {
        {{C, J, L, O, D, D, P, L, O, P, X, E}, strict, true},
        {{C, J, X, E}, strict, true},
        {{J, L, O, D, P, X, E}, strict, false},
        {{J, L, O, D, P, X, E}, noCancel, true},
        {{C, J, O, D, P, X, E}, strict, false},  // no page link
        {{C, J, L, O, D, X, E}, strict, false},  // no page end
        {{C, J, L, O, D, L, O, D, X, E}, roll, true},
        {{C, J, L, O, D, P, D, P, X, E}, strict, false},
        {{C, J, L, O, D, P, D, P, X, E}, banner, true},
        {{C, J, L, O, D, P, D, X, E}, banner, false},  // data after the page end
        {{C, J, L, O, D, P, X, E, D}, strict, false},  // after the end of the file
        {{C, J, L, O, D, P, X}, strict, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string e = CheckTagOrder(cases[i].tags, cases[i].rules);
        EXPECT_EQ(e.empty(), cases[i].ok) << "case " << i << ": " << e;
    }
    EXPECT_NE(CheckTagOrder({C, J, L, O, D, X, E}).find("CLOSE_JOB where CLOSE_PAGE belongs"),
              std::string::npos);
}

// The contone back-ends hand over the close-job and cancel sequences at job open and send the
// driver plug-in's own close-job bytes after the pages; the blocks' sizes show the class.
TEST(CheckTagOrder, TheContoneClassesEndWithThePluginsCloseJobBlock) {
    using namespace prndecode;
    const uint32_t C = kTagCancel, J = kTagOpenJob, L = kTagPageLink, O = kTagOpenPage, D = kTagData,
                   P = kTagClosePage, X = kTagCloseJob, E = kTagEof;
    auto job = [&](size_t closeJob, size_t cancel, bool pluginCloseJob) {
        std::vector<Block> b = {{J, {1}},
                                {X, std::vector<uint8_t>(closeJob)},
                                {C, std::vector<uint8_t>(cancel)},
                                {L, {}},
                                {O, {}},
                                {D, {1}},
                                {P, {}}};
        if (pluginCloseJob) b.push_back({X, {1}});
        b.push_back({E, {}});
        return b;
    };
    auto tags = [](const std::vector<Block>& blocks) {
        std::vector<uint32_t> t;
        for (const Block& b : blocks) t.push_back(b.tag);
        return t;
    };
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        bool pluginCloseJob, ok;
    } cases[] = {
        {"3800 contone", job(34, 35, true), true, true},
        {"2880 RGB contone", job(34, 57, true), true, true},
        {"contone without the plug-in's block", job(34, 35, false), true, false},
        {"SureColor", job(28, 64, false), false, true},
        {"SureColor with a second close-job block", job(28, 64, true), false, false},
        {"GS6000", job(34, 16442, false), false, true},
    };
    for (const Case& c : cases) {
        const TagRules rules = TagRulesOf(c.blocks);
        EXPECT_EQ(rules.order, JobBlockOrder::kCloseJobThenCancel) << c.name;
        EXPECT_EQ(rules.pluginCloseJobAtEnd, c.pluginCloseJob) << c.name;
        EXPECT_EQ(CheckTagOrder(tags(c.blocks), rules).empty(), c.ok)
            << c.name << ": " << CheckTagOrder(tags(c.blocks), rules);
    }
}

TEST(StandInLibraryOf, NamesTheStandInsWhoseBytesAreNoPrinterLanguage) {
    const std::string contone = "@CSTUB InitJob\nhandle=1\n@END\n";
    const std::string htm2 = "\x1B@[EPHR_StartJob #2]";
    const std::string escp2 = "\x1B@\x1B(R\x08\x00\x00REMOTE1";
    auto of = [](const std::string& s) {
        const char* name = prndecode::StandInLibraryOf(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        return std::string(name ? name : "");
    };
    EXPECT_NE(of(contone).find("contone driver plug-in"), std::string::npos);
    EXPECT_NE(of(htm2).find("HTM2 library"), std::string::npos);
    EXPECT_EQ(of(escp2), "");
    EXPECT_EQ(of(""), "");
}

// ---- images and the command ----

std::string TempPath(const std::string& name) {
    return std::string(PRN_BINARY_DIR) + "/prndecode_test_" + name;
}

TEST(Images, PgmAndPngShowThePlane) {
    prndecode::Plane plane;
    plane.bitsPerDot = 2;
    plane.width = 4;
    plane.height = 2;
    plane.dots = {0, 1, 2, 3, 3, 0, 0, 1};
    std::string error;
    const std::string pgm = TempPath("plane.pgm");
    ASSERT_TRUE(prndecode::WritePgm(plane, pgm, &error)) << error;
    std::ifstream in(pgm, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "P5\n4 2\n255\n";
    ASSERT_EQ(content.size(), head.size() + 8);
    EXPECT_EQ(content.substr(0, head.size()), head);
    const std::vector<uint8_t> pixels(content.begin() + static_cast<long>(head.size()), content.end());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{255, 170, 85, 0, 0, 255, 255, 170}));

    const std::string png = TempPath("plane.png");
    ASSERT_TRUE(prndecode::WritePng(plane, png, &error)) << error;
    std::ifstream p(png, std::ios::binary);
    char sig[8] = {};
    p.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    EXPECT_FALSE(prndecode::WritePgm(plane, "/nonexistent-dir/x.pgm", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.pgm"), std::string::npos);
}

const char* TagText(uint32_t tag) {
    switch (tag) {
        case prndecode::kTagData:
            return "SPLTAG_DATA";
        case prndecode::kTagCancel:
            return "SPLTAG_CANCEL";
        case prndecode::kTagOpenJob:
            return "SPLTAG_OPEN_JOB";
        case prndecode::kTagCloseJob:
            return "SPLTAG_CLOSE_JOB";
        case prndecode::kTagOpenPage:
            return "SPLTAG_OPEN_PAGE";
        case prndecode::kTagClosePage:
            return "SPLTAG_CLOSE_PAGE";
        case prndecode::kTagPageLink:
            return "SPLTAG_PAGE_LINK";
        default:
            return "SPLTAG_EOF";
    }
}

// The three files the stand-in host leaves: the printer file, the cancel block, the listing.
void WriteCapture(const Job& job, const std::string& path, long extraLength = 0) {
    std::ofstream prn(path, std::ios::binary), cancel(path + ".cancel", std::ios::binary),
        list(path + ".list");
    list << "call    OpenJob = 0\n";
    for (const auto& b : job.blocks) {
        (b.tag == prndecode::kTagCancel ? cancel : prn)
            .write(reinterpret_cast<const char*>(b.bytes.data()), static_cast<long>(b.bytes.size()));
        char line[80];
        std::snprintf(line, sizeof line, "block   %-18s %ld\n", TagText(b.tag),
                      static_cast<long>(b.bytes.size()) + extraLength);
        list << line;
    }
}

TEST(ReadCapture, RebuildsTheBlocksOfTheStandInHost) {
    const LfpSpec s{720, 720, 2, 4, 3, 8, 0, 2};
    unsigned seed = 60;
    const std::vector<Planes> pages = RandomPages(s, seed);
    const Job job = LfpJob(s, pages);
    const std::string path = TempPath("capture.prn");
    WriteCapture(job, path);
    std::vector<prndecode::Block> blocks;
    std::string error;
    ASSERT_TRUE(prndecode::ReadCapture(path, blocks, &error)) << error;
    ASSERT_EQ(blocks.size(), job.blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].tag, job.blocks[i].tag) << i;
        EXPECT_EQ(blocks[i].bytes, job.blocks[i].bytes) << i;
    }
    ExpectPlanes(DecodeBlocks(blocks), s, pages);

    // A listing that does not fit the printer file is refused.
    WriteCapture(job, path, 1);
    EXPECT_FALSE(prndecode::ReadCapture(path, blocks, &error));
    EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
    std::remove((path + ".list").c_str());
    EXPECT_FALSE(prndecode::ReadCapture(path, blocks, &error));
}

// A halftoned-plane dump as the debug-output stand-in writes it.
void WriteDump(const std::string& path, const Planes& planes, int bpd, int page) {
    const int planeBytes = static_cast<int>(planes[0][0].size());
    const int count = static_cast<int>(planes.size());
    const int lines = static_cast<int>(planes[0].size());
    std::ofstream f(path, std::ios::binary);
    f.write("DBGRAW1\0", 8);
    for (int32_t v : {planeBytes, planeBytes * count, lines, bpd, count, count == 8 ? 14 : count, page, 0}) {
        const uint8_t le[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        f.write(reinterpret_cast<const char*>(le), 4);
    }
    for (int y = 0; y < lines; ++y) {
        for (int c = 0; c < count; ++c) {
            f.write(reinterpret_cast<const char*>(planes[c][y].data()), planeBytes);
        }
    }
}

TEST(CompareWithDump, AcceptsTheSameDotsAndNamesTheFirstDifference) {
    const LfpSpec s{1440, 720, 2, 6, 4, 12, 3, 2};
    unsigned seed = 300;
    const std::vector<Planes> pages = RandomPages(s, seed);
    prndecode::Options o;
    o.resX = 1440;
    o.resY = 720;
    const Result r = DecodeBlocks(LfpJob(s, pages).blocks, o);
    ASSERT_TRUE(r.ok) << Errors(r);
    const std::string path = TempPath("page2-out.dbgraw");
    WriteDump(path, pages[1], 2, 2);
    prndecode::HalftoneDump dump;
    std::string error;
    ASSERT_TRUE(prndecode::ReadHalftoneDump(path, dump, &error)) << error;
    EXPECT_EQ(dump.planes, 6);
    EXPECT_EQ(dump.page, 2);
    prndecode::CompareOptions at;
    at.firstDot = 3;  // the horizontal start
    EXPECT_EQ(prndecode::CompareWithDump(r.pages[1], dump, at), "");
    EXPECT_NE(prndecode::CompareWithDump(r.pages[0], dump, at), "") << "another page's dots";
    EXPECT_NE(prndecode::CompareWithDump(r.pages[1], dump), "") << "at the wrong place";

    prndecode::HalftoneDump changed = dump;
    changed.lines[2][12 * 4 + 5] ^= 0x40;  // plane 4 (light cyan), line 2, byte 5
    EXPECT_NE(prndecode::CompareWithDump(r.pages[1], changed, at).find("plane 4 (lc) line 2 byte 5"),
              std::string::npos);

    prndecode::HalftoneDump shorter = dump;
    shorter.lines.pop_back();  // the stream prints a line the dump does not have
    EXPECT_NE(prndecode::CompareWithDump(r.pages[1], shorter, at).find("inked dots in the stream"),
              std::string::npos);

    prndecode::HalftoneDump oneBit = dump;
    oneBit.bitsPerDot = 1;
    EXPECT_NE(prndecode::CompareWithDump(r.pages[1], oneBit, at).find("bits per dot"), std::string::npos);

    prndecode::HalftoneDump fewer = dump;
    fewer.planes = 5;
    for (auto& line : fewer.lines) line.resize(12 * 5);
    EXPECT_NE(prndecode::CompareWithDump(r.pages[1], fewer, at).find("colour lm is printed"),
              std::string::npos);

    const std::string bad = TempPath("bad.dbgraw");
    std::ofstream(bad, std::ios::binary).write("DBGRAW2\0", 8);
    EXPECT_FALSE(prndecode::ReadHalftoneDump(bad, dump, &error));
}

TEST(PrndecodeCommand, ReportsPlanesAndFailsOnFaults) {
    const LfpSpec s{720, 720, 1, 4, 3, 8, 0, 1};
    unsigned seed = 40;
    const std::vector<Planes> pages = RandomPages(s, seed);
    const Bytes file = LfpJob(s, pages).File();
    const std::string good = TempPath("good.prn"), bad = TempPath("bad.prn"), log = TempPath("out.txt");
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    Bytes broken = file;
    broken.push_back(0x99);
    std::ofstream(bad, std::ios::binary)
        .write(reinterpret_cast<const char*>(broken.data()), static_cast<long>(broken.size()));

    const std::string tool = std::string(PRN_BINARY_DIR) + "/tools/prndecode/prndecode";
    const std::string dir = std::string(PRN_BINARY_DIR);
    std::remove((dir + "/page1-K.pgm").c_str());
    int rc = std::system((tool + " --pgm " + dir + " " + good + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::ifstream out(log);
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("page 1: 720 x 720 dpi, 12 raster blocks"), std::string::npos) << text;
    EXPECT_NE(text.find("plane K "), std::string::npos) << text;
    EXPECT_TRUE(std::ifstream(dir + "/page1-K.pgm").good());

    rc = std::system((tool + " " + bad + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);

    // Beside a listing of the stand-in host the blocks and their tags are read.
    const std::string captured = TempPath("captured.prn");
    WriteCapture(LfpJob(s, pages), captured);
    rc = std::system((tool + " " + captured + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::ifstream out2(log);
    const std::string text2((std::istreambuf_iterator<char>(out2)), std::istreambuf_iterator<char>());
    EXPECT_NE(text2.find("tag order: as expected"), std::string::npos) << text2;
    rc = std::system((tool + " --res 7x7 " + good + " > " + log + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);

    // Against the halftoner's dump: the same dots pass, other dots fail.
    const std::string dump = TempPath("p1-out.dbgraw");
    WriteDump(dump, pages[0], 1, 1);
    rc = std::system((tool + " --res 720x720 --compare " + dump + " " + good + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::ifstream out3(log);
    const std::string text3((std::istreambuf_iterator<char>(out3)), std::istreambuf_iterator<char>());
    EXPECT_NE(text3.find("with page 1: same dots"), std::string::npos) << text3;
    rc = std::system(
        (tool + " --res 720x720 --shift 1,0 --compare " + dump + " " + good + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);

    // --help lists the options on stdout and succeeds; a wrong option is a usage error.
    for (const char* help : {" --help", " -h"}) {
        rc = std::system((tool + help + " > " + log + " 2>/dev/null").c_str());
        EXPECT_EQ(WEXITSTATUS(rc), 0) << help;
        std::ifstream out4(log);
        const std::string text4((std::istreambuf_iterator<char>(out4)), std::istreambuf_iterator<char>());
        for (const char* option :
             {"--res", "--top", "--raw", "--commands", "--pgm", "--png", "--compare", "--shift", "ZKPrn.ini"})
            EXPECT_NE(text4.find(option), std::string::npos) << help << " " << option << "\n" << text4;
    }
    rc = std::system((tool + " --bogus " + good + " > " + log + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);

    // The help says which families each mode reads.
    rc = std::system((tool + " --help > " + log).c_str());
    std::ifstream out5(log);
    const std::string help((std::istreambuf_iterator<char>(out5)), std::istreambuf_iterator<char>());
    for (const char* family : {"legacy", "3800/3880", "x880/x450", "x700", "x900/4900", "WT7900", "GS6000",
                               "SureColor", "contone"})
        EXPECT_NE(help.find(family), std::string::npos) << family << "\n" << help;
    EXPECT_NE(help.find("With --remote"), std::string::npos) << help;

    // The job's top offset: the random pages start at their top (line 0), not at line 5.
    rc = std::system((tool + " --res 720x720 --top 0 " + good + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    rc = std::system((tool + " --res 720x720 --top 5 " + good + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    rc = std::system((tool + " --top -1 " + good + " > " + log + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);

    // An empty printer file printed nothing: an error, not a clean job.
    const std::string empty = TempPath("empty.prn");
    std::ofstream(empty, std::ios::binary).flush();
    rc = std::system((tool + " " + empty + " > " + log).c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::ifstream out6(log);
    const std::string text6((std::istreambuf_iterator<char>(out6)), std::istreambuf_iterator<char>());
    EXPECT_NE(text6.find("error: the stream is empty"), std::string::npos) << text6;
}

}  // namespace

TEST(DecodeGrammar, AnnouncedRasterSizesReserveOnlyWhatIsPresent) {
    // ESC ( D, then ESC i announcing 65280 bytes x 65535 rows with (almost) nothing behind it.
    const Bytes head = testbytes::Bytes("1B 28 44 04 00 40 38 14 14 1B 69 00 00 01 00 FF FF FF");
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "run-length" : "raw");
        Bytes stream = head;
        stream[12] = compressed ? 1 : 0;
        if (compressed) Add(stream, testbytes::Bytes("81 FF 00 11"));
        const Result r = DecodeStream(stream.data(), stream.size());
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors[0].find("ends after"), std::string::npos) << r.errors[0];
        for (const RasterBlock& rb : r.rasters) EXPECT_LE(rb.data.capacity(), 1024u);
    }
}

TEST(DecodeGrammar, TheDotCapHoldsForThePlanesOfAPageTogether) {
    // Three colours, each a plane of about 32000 x 32000 dots: each is under the cap of one
    // plane, together they are over the cap of a page.
    auto le32 = [](uint32_t v) {
        return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                     static_cast<uint8_t>(v >> 24)};
    };
    Bytes wild = testbytes::Bytes("1B 28 55 01 00 05 1B 28 44 04 00 40 38 14 14 1B 28 76 04 00");
    Add(wild, le32(32000));
    for (uint8_t colour : {0x00, 0x01, 0x02}) {
        Add(wild, testbytes::Bytes("1B 28 24 04 00"));
        Add(wild, le32(32000));
        Add(wild, EscI(colour, testbytes::Bytes("FF 00 00 80"), 4, 1, 1));
    }
    const Result r = DecodeStream(wild.data(), wild.size());
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("not believable"), std::string::npos) << r.errors[0];

    // A small page with a small cap: the sum of its planes decides.
    Bytes small = testbytes::Bytes("1B 28 55 01 00 05 1B 28 44 04 00 40 38 14 14");
    for (uint8_t colour : {0x00, 0x01}) Add(small, EscI(colour, Bytes(8, 0xFF), 4, 2, 1));
    Options options;
    options.maxPageDots = 2 * 32 * 2;  // two planes of 32 x 2 dots
    EXPECT_TRUE(DecodeStream(small.data(), small.size(), options).ok);
    options.maxPageDots = 2 * 32 * 2 - 1;
    EXPECT_FALSE(DecodeStream(small.data(), small.size(), options).ok);
}

TEST(DecodeGrammar, ThePlanesOfAStreamGrowWithItsBytesNotWithItsPositions) {
    // A black dot at (side - 1, side - 1) of each of `pages` pages: a stream of some 60 bytes a
    // page whose positions claim side x side dots a page. Up to 2^24 dots in all are rasterized;
    // beyond that the stream must be 4096 times as long as its planes are large.
    auto le32 = [](uint32_t v) {
        return Bytes{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                     static_cast<uint8_t>(v >> 24)};
    };
    auto stream = [&](uint32_t side, int pages) {
        Bytes s = testbytes::Bytes("1B 28 55 01 00 05 1B 28 44 04 00 40 38 14 14");
        for (int p = 0; p < pages; ++p) {
            Add(s, testbytes::Bytes("1B 28 76 04 00"));
            Add(s, le32(side - 1));
            Add(s, testbytes::Bytes("1B 28 24 04 00"));
            Add(s, le32(side - 8));
            Add(s, EscI(0x00, testbytes::Bytes("01"), 1, 1, 1));
            Add(s, Bytes{0x0C});
        }
        return s;
    };
    struct Case {
        const char* name;
        uint32_t side;
        int pages;
        bool ok;
    };
    const Case cases[] = {
        {"one page of 2^23 dots", 2896, 1, true},
        {"one page of 2^25 dots", 5793, 1, false},
        {"two pages of 2^23 dots", 2896, 2, true},
        {"three pages of 2^23 dots", 2896, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes s = stream(c.side, c.pages);
        const Result r = DecodeStream(s.data(), s.size());
        EXPECT_EQ(r.ok, c.ok) << Errors(r);
        if (c.ok) {
            ASSERT_EQ(r.pages.size(), static_cast<size_t>(c.pages));
            EXPECT_EQ(r.pages.back().planes.at(0x00).At(c.side - 1, c.side - 1), 1);
        } else {
            EXPECT_NE(Errors(r).find("bytes of stream describe"), std::string::npos) << Errors(r);
        }
    }
}

// ---- the print head's position ----

namespace {

// ESC . of one row of `bytes` bytes at 720 dpi, without the CR that EscDot appends.
Bytes EscDotNoCr(const Bytes& row) {
    Bytes b = EscDot(row, static_cast<int>(row.size()), 1, 5);
    b.pop_back();
    return b;
}

TEST(DecodeHeadPosition, UnitsOfA4320Base) {
    // The GS6000 at 540 x 720 dpi: units 6/4320 (page, vertical) and 8/4320 inch (horizontal),
    // rows 6/4320 and dots 8/4320 inch apart; its media layers (ESC ( E) and the WT7900's white
    // layer order (EX with 7 bytes) are read on the way.
    Bytes s = {0x1B, 0x28, 0x55, 0x05, 0x00, 0x06, 0x06, 0x08, 0xE0, 0x10};
    Add(s, {0x1B, 0x28, 0x44, 0x04, 0x00, 0xE0, 0x10, 0x06, 0x08});
    Add(s, {0x1B, 0x28, 0x45, 0x02, 0x00, 0x00, 0x04});
    Add(s, {0x1B, 0x28, 0x52, 0x08, 0x00, 0x00, 'R', 'E', 'M', 'O', 'T', 'E', '1'});
    Add(s, {'E', 'X', 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2E, 0x01, 0x01});
    Add(s, {0x1B, 0x00, 0x00, 0x00});
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetRelVerPosEx(b, 2); }));
    Add(s, Cmd([](uint8_t* b) { return ESCP2_SetAbsHorPosEx(b, 8); }));
    Add(s, EscI(0x0A, {0x80, 0x01}, 2, 1, 1, true));
    const Result r = DecodeStream(s.data(), s.size());
    ASSERT_TRUE(r.ok) << Errors(r);
    ASSERT_EQ(r.pages.size(), 1u);
    const prndecode::Page& page = r.pages[0];
    EXPECT_EQ(page.resX, 540);
    EXPECT_EQ(page.resY, 720);
    const prndecode::Plane& orange = page.planes.at(0x0A);
    EXPECT_EQ(orange.At(8, 2), 1);
    EXPECT_EQ(orange.At(23, 2), 1);
    EXPECT_EQ(orange.InkedDots(), 2u);
    EXPECT_EQ(page.offGridDots, 0u);
}

}  // namespace

TEST(DecodeHeadPosition, RasterLeavesTheHeadAtItsRightEndUntilCrOrAMove) {
    // Two 16-dot rows at 720 dpi: the second starts where the first ended, unless a CR or a
    // horizontal move brings the head back.
    const Bytes row = {0x80, 0x01};  // dots 0 and 15
    struct Case {
        const char* name;
        Bytes between;
        long secondStart;  // dot of the second row's dot 0
    };
    const Case cases[] = {
        {"nothing between", {}, 16},
        {"CR", {0x0D}, 0},
        {"ESC ( $ to dot 4", Cmd([](uint8_t* b) { return ESCP2_SetAbsHorPosEx(b, 4); }), 4},
        {"ESC \\ by 3 from the right end", Cmd([](uint8_t* b) { return ESCP2_SetRelHorPos(b, 3); }), 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes s = Cmd([](uint8_t* b) { return ESCP2_SetUnit(b, 720); });
        Add(s, EscDotNoCr(row));
        Add(s, Cmd([](uint8_t* b) { return ESCP2_SetRelVertPos(b, 1); }));
        Add(s, c.between);
        Add(s, EscDotNoCr(row));
        const Result r = DecodeStream(s.data(), s.size());
        ASSERT_TRUE(r.ok) << Errors(r);
        ASSERT_EQ(r.rasters.size(), 2u);
        EXPECT_EQ(r.rasters[1].x, c.secondStart);
        const prndecode::Plane& k = r.pages[0].planes.at(0x00);
        EXPECT_EQ(k.At(c.secondStart, 1), 1);
        EXPECT_EQ(k.At(c.secondStart + 15, 1), 1);
        EXPECT_EQ(k.At(0, 0), 1);
    }
}

TEST(DecodeHeadPosition, EscParenBackslashMovesInTheUnitItNames) {
    // ESC ( \ u(2) m(2): m units of 1/u inch from where the head is. A 16-dot row at 720 dpi, a
    // CR (or not), the command, a second row; positions in 1/86400 inch (1/1440 inch is 60).
    const Bytes row = {0x80, 0x01};
    struct Case {
        const char* name;
        bool cr;
        Bytes between;
        long long secondStart;  // 1/86400 inch; -1: the command is an error
        const char* error;
    };
    const Case cases[] = {
        {"our builder, one dot of 1/1440", true, Cmd([](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 1); }),
         60, ""},
        {"our builder, three dots of 1/1440", true,
         Cmd([](uint8_t* b) { return ESCP2_SetRelHorPosEx(b, 3); }), 180, ""},
        {"unit 1/720, move 3", true, testbytes::Bytes("1B 28 5C 04 00 D0 02 03 00"), 360, ""},
        {"unit 1/2880, move 1", true, testbytes::Bytes("1B 28 5C 04 00 40 0B 01 00"), 30, ""},
        {"unit 1/1440, move -2 from the row's right end", false,
         testbytes::Bytes("1B 28 5C 04 00 A0 05 FE FF"), 16 * 120 - 120, ""},
        // The distance in the unit field: unit 1/1 inch, move 0, the head stays.
        {"unit 1 inch, move 0", true, testbytes::Bytes("1B 28 5C 04 00 01 00 00 00 00 00"), 0, ""},
        // The dot size command carries no position, whatever its first byte.
        {"ESC ( e with first byte 2", true, Cmd([](uint8_t* b) { return ESCP2_DotControl(b, 2, 1); }), 0, ""},
        {"unit 0", true, testbytes::Bytes("1B 28 5C 04 00 00 00 01 00"), -1, "ESC ( \\ with unit 0"},
        {"unit 1/7 inch", true, testbytes::Bytes("1B 28 5C 04 00 07 00 01 00"), -1,
         "ESC ( \\ unit 1/7 inch is not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes s = Cmd([](uint8_t* b) { return ESCP2_SetUnit(b, 720); });
        Add(s, EscDotNoCr(row));
        if (c.cr) Add(s, {0x0D});
        Add(s, c.between);
        Add(s, EscDotNoCr(row));
        const Result r = DecodeStream(s.data(), s.size());
        if (c.secondStart < 0) {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(Errors(r).find(c.error), std::string::npos) << Errors(r);
            continue;
        }
        ASSERT_TRUE(r.ok) << Errors(r);
        ASSERT_EQ(r.rasters.size(), 2u);
        EXPECT_EQ(r.rasters[1].xFine, c.secondStart);
    }
}

TEST(DecodeHeadPosition, InkRightOfThePaperWidthIsReported) {
    // Paper 32 dots wide at 720 dpi (ESC ( U 720 dpi: page unit 1/720 inch). Two 16-dot rows side
    // by side fill it; a third without CR prints beyond it.
    const Bytes row = {0xFF, 0xFF};
    for (int rows : {2, 3}) {
        SCOPED_TRACE(rows);
        Bytes s = Cmd([](uint8_t* b) { return ESCP2_SetUnit(b, 720); });
        Add(s, Cmd([](uint8_t* b) { return ESCP2_SetPaperDimensionEx(b, 32, 100); }));
        for (int i = 0; i < rows; ++i) Add(s, EscDotNoCr(row));
        const Result r = DecodeStream(s.data(), s.size());
        ASSERT_EQ(r.pages.size(), 1u);
        if (rows == 2) {
            EXPECT_TRUE(r.ok) << Errors(r);
            EXPECT_EQ(r.pages[0].beyondPaperDots, 0u);
        } else {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.pages[0].beyondPaperDots, 16u);
            EXPECT_NE(Errors(r).find("16 inked dots lie right of the paper width"), std::string::npos)
                << Errors(r);
        }
    }
}

namespace {

// A SureColor page printed in two layers: layer print starts, the first layer ends with a form
// feed, the backfeed brings the paper back to the page's start and the second layer prints over
// the first; then layer print ends. A print-mode resource block travels with each layer.
Bytes LayeredPage(bool backfeed) {
    const char* setup = "1B 40 1B 28 55 05 00 08 04 04 40 0B 1B 28 44 04 00 40 38 14 14 ";
    std::string s =
        "1B 28 52 08 00 00 'REMOTE1' 'EX' 10 00 00 00 00 00 37 00 02 00 00 00 01 00 AA BB CC DD "
        "'EX' 08 00 00 00 00 00 38 01 00 00 1B 00 00 00 ";
    s += setup;
    s += "1B 28 76 04 00 02 00 00 00 1B 69 00 00 02 02 00 01 00 C0 03 0D ";  // K at line 2
    s += "0C 1B 40 1B 28 52 08 00 00 'REMOTE1' ";
    if (backfeed) s += "'EX' 08 00 00 00 00 00 38 02 00 00 ";
    s += "1B 00 00 00 ";
    s += setup;
    s += "1B 28 76 04 00 02 00 00 00 1B 69 3F 00 02 02 00 01 00 30 00 0D ";  // white at line 2
    s += "0C 1B 40 1B 28 52 08 00 00 'REMOTE1' 'EX' 08 00 00 00 00 00 38 00 00 00 1B 00 00 00";
    return testbytes::Bytes(s);
}

TEST(DecodeLayerPrint, TheSecondLayerPrintsOverTheFirstOnTheSamePage) {
    const Bytes s = LayeredPage(true);
    Options o;
    o.resX = o.resY = 720;
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocks" : "file");
        Job job;
        job.Write(prndecode::kTagOpenPage, {});
        job.Write(prndecode::kTagData, s);
        const Result r = blocks ? DecodeBlocks(job.blocks, o) : DecodeStream(s.data(), s.size(), o);
        ASSERT_TRUE(r.ok) << Errors(r);
        EXPECT_TRUE(r.warnings.empty());
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(r.pages[0].layers, 2);
        ASSERT_EQ(r.rasters.size(), 2u);
        EXPECT_EQ(r.rasters[0].layer, 0);
        EXPECT_EQ(r.rasters[1].layer, 1);
        EXPECT_EQ(r.rasters[0].y, 2);
        EXPECT_EQ(r.rasters[1].y, 2);
        EXPECT_EQ(r.pages[0].planes.at(0x00).At(0, 2), 3);
        EXPECT_EQ(r.pages[0].planes.at(0x3F).At(1, 2), 3);
        EXPECT_EQ(r.pages[0].collisions, 0u);
    }
}

TEST(DecodeLayerPrint, RasterAfterALayersFormFeedWithoutBackfeedIsAnError) {
    const Bytes s = LayeredPage(false);
    const Result r = DecodeStream(s.data(), s.size());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(Errors(r).find("raster data after a layer's form feed"), std::string::npos) << Errors(r);
    const Bytes lone =
        testbytes::Bytes("1B 28 52 08 00 00 'REMOTE1' 'EX' 08 00 00 00 00 00 38 02 00 00 1B 00 00 00");
    const Result b = DecodeStream(lone.data(), lone.size());
    EXPECT_NE(Errors(b).find("backfeed without a layer print start"), std::string::npos) << Errors(b);
}

}  // namespace
