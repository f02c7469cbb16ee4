// The planar halftoner: perturbation and random tables, the channel error diffusion and the
// request pipeline of the interface.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "halftone/screening/planar/half_se1.h"
#include "halftone/screening/planar/planar_half.h"

namespace {

// Starts as failed with zero calls, so a request whose Done is not called cannot pass for a good
// one, and a second completion shows up as calls == 2.
struct LineRequest : CPlanarLineRequest {
    void Done(bool isOk) override {
        ok = isOk;
        ++calls;
    }
    bool ok = false;
    int calls = 0;
};

// One channel halftoner with its own perturbation tables.
struct ChannelFixture {
    // Sets up everything except the job itself: a test fills levelTables and levelCodes as it
    // needs them and then calls OpenJob, before the first Run. tables is declared ahead of
    // halftoner, so on destruction the halftoner goes first, while the tables handed to it still
    // exist.
    ChannelFixture(std::unique_ptr<cHalfSE1> h, int width, int bits) : halftoner(std::move(h)) {
        tables = InitRandomArray16();
        halftoner->width = width;
        halftoner->bitsSetting = bits;
        halftoner->perturbation = tables->table;
    }
    // Reads the request right after Process returns, so the channel has to finish the line within
    // the call and report it exactly once. The line is passed as a bare pointer without a length.
    // The widths run through here are already whole packing units (for example 40 pixels at 1 bit,
    // 100 at 4 bits), so a vector of width values also covers the padded width.
    unsigned Run(const std::vector<uint16_t>& line) {
        LineRequest request;
        request.input = line.data();
        const unsigned result = halftoner->Process(request);
        EXPECT_TRUE(request.ok);
        EXPECT_EQ(request.calls, 1);
        return result;
    }
    std::vector<uint8_t> Output() const {
        return {halftoner->outputLine, halftoner->outputLine + halftoner->LineLength()};
    }
    std::unique_ptr<PerturbationTables> tables;
    std::unique_ptr<cHalfSE1> halftoner;
};

// Unpacks pixels from the high bits down; bits has to divide 8. With bits = 2 the shifts are 6, 4,
// 2, 0, so byte 0x1B yields the codes 0, 1, 2, 3. Whole bytes are scanned, so padding pixels would
// be counted as well.
int CountCodes(const std::vector<uint8_t>& line, int bits, int code) {
    int count = 0;
    for (uint8_t byte : line)
        for (int s = 8 - bits; s >= 0; s -= bits)
            if (((byte >> s) & ((1 << bits) - 1)) == code) ++count;
    return count;
}

}  // namespace

TEST(PlanarPerturbation, TablesFollowTheWorkedExamples) {
    const auto t = InitRandomArray16();
    // The magnitudes are 100 times 1, 1/2, 1/4 and 1/8. The last is 12.5 and rounds to 13 before
    // the sign is applied, which keeps the two halves symmetric.
    const int at100[9] = {-100, -50, -25, -13, 0, 13, 25, 50, 100};
    // Above 1024 the base stops growing and a multiplier per range takes over: 40000 lies in the
    // range with factor 5, giving 5 x 1024 = 5120, then its half, quarter and eighth.
    const int at40000[9] = {-5120, -2560, -1280, -640, 0, 640, 1280, 2560, 5120};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(t->table[size_t(k)][100], at100[k]) << k;
        EXPECT_EQ(t->table[size_t(k)][40000], at40000[k]) << k;
        EXPECT_EQ(t->table[size_t(k)][0], 0);
        EXPECT_EQ(t->table[size_t(k)][65515], 0);
        EXPECT_EQ(t->table[size_t(k)][65535], 0);
    }
    // Multiplier steps at the range starts, on P8 (m = 1024 from v = 1024).
    const std::pair<int, int> steps[] = {{2047, 1024},  {2048, 2048},  {8192, 3072},  {16384, 4096},
                                         {20480, 5120}, {29376, 7168}, {35904, 6144}, {37952, 5120},
                                         {61440, 7168}, {63488, 9216}, {65514, 9216}};
    // The multiplier is not monotonic: it falls from 7 to 6 at 35904 and to 5 at 37952 before
    // rising again. 65514 is the last value with a perturbation (9 x 1024 = 9216), as 65515 is
    // already zero.
    for (auto [v, expected] : steps) EXPECT_EQ(t->table[8][v], expected) << v;
    for (int v = 0; v < 65536; ++v) ASSERT_EQ(t->table[4][v], 0);
}

TEST(PlanarPerturbation, RandomIndexTableIsSpreadOverZeroToEight) {
    const std::vector<int8_t>& r = PlanarRandomIndexTable();
    ASSERT_EQ(r.size(), 65536u);
    int counts[9] = {};
    for (int8_t v : r) {
        ASSERT_GE(v, 0);
        // The range checks are ASSERTs because v indexes counts on the next line; an EXPECT would
        // carry on and write outside the array.
        ASSERT_LE(v, 8);
        ++counts[v];
    }
    // An even spread puts about 7281 entries on each of the nine indices; 400 is the slack allowed
    // for a random table.
    for (int c : counts) EXPECT_NEAR(c, 65536 / 9, 400);
    // A second call has to return the same object, so callers may hold on to the reference.
    EXPECT_EQ(&PlanarRandomIndexTable(), &r);
}

// The packing follows the level count as well as the bits setting. One level with 2 bits is still
// packed at one bit per pixel, so width 9 pads to 16 pixels in 2 bytes, while three levels with 2
// bits pad it to 12 pixels in 3 bytes.
TEST(PlanarChannel, PaddedWidthsByPacking) {
    struct Case {
        int levels, bits, width, padded, bytes;
    };
    const Case cases[] = {{1, 1, 1, 8, 1},  {2, 2, 1, 4, 1},  {1, 4, 1, 2, 1},  {3, 2, 9, 12, 3},
                          {1, 2, 9, 16, 2}, {2, 4, 9, 10, 5}, {1, 1, 16, 16, 2}};
    std::vector<uint16_t> table(65536, 0);
    for (const Case& c : cases) {
        std::unique_ptr<cHalfSE1> h = c.levels == 1   ? New_cHalfSE1_1()
                                      : c.levels == 2 ? New_cHalfSE1_2()
                                                      : New_cHalfSE1_3();
        ChannelFixture f(std::move(h), c.width, c.bits);
        for (int j = 0; j < c.levels; ++j) f.halftoner->levelTables[size_t(j)] = table.data();
        ASSERT_EQ(f.halftoner->OpenJob(), 1);
        EXPECT_EQ(f.halftoner->PaddedWidth(), c.padded) << c.levels << "/" << c.bits << "/" << c.width;
        EXPECT_EQ(f.halftoner->LineLength(), c.bytes);
        f.halftoner->CloseJob();
    }
}

// The random position advances for pixels with a non-zero value, so an empty line leaves it at 0.
// The inked line then proves that the counter does move.
TEST(PlanarChannel, ZeroLinePrintsNothingAndKeepsTheRandomPosition) {
    ChannelFixture f(New_cHalfSE1_1(), 40, 1);
    ASSERT_EQ(f.halftoner->OpenJob(), 1);
    std::vector<uint16_t> zero(40, 0);
    f.Run(zero);
    EXPECT_EQ(CountCodes(f.Output(), 1, 1), 0);
    EXPECT_EQ(f.halftoner->RandomPosition(), 0);
    // Carried error from an inked line may still fire on the following empty line.
    std::vector<uint16_t> ink(40, 30000);
    f.Run(ink);
    EXPECT_GT(f.halftoner->RandomPosition(), 0);
}

// A value of 65535 has no perturbation and fires whatever was carried in, and the full dot uses up
// the whole sum. Nothing is left to diffuse, so all three lines must come out solid.
TEST(PlanarChannel, FullInkFiresEveryPixel) {
    for (int bits : {1, 4}) {
        ChannelFixture f(New_cHalfSE1_1(), 24, bits);
        // Only the 4-bit packing writes the level code; in 1-bit output a dot is a set bit
        // whatever the code says, hence the two expected values below.
        f.halftoner->levelCodes[0] = 5;
        ASSERT_EQ(f.halftoner->OpenJob(), 1);
        std::vector<uint16_t> full(24, 65535);
        for (int line = 0; line < 3; ++line) {
            f.Run(full);
            EXPECT_EQ(CountCodes(f.Output(), bits, bits == 1 ? 1 : 5), 24) << bits;
        }
    }
}

TEST(PlanarChannel, DensityTracksTheLevel) {
    const int w = 256, lines = 64;
    // 1535 and 1536 sit on either side of the highlight limit, so a jump in density between the
    // two treatments would show here.
    for (int value : {800, 1535, 1536, 6000, 20000, 32768, 50000}) {
        ChannelFixture f(New_cHalfSE1_1(), w, 1);
        ASSERT_EQ(f.halftoner->OpenJob(), 1);
        std::vector<uint16_t> line(w, uint16_t(value));
        long dots = 0;
        for (int y = 0; y < lines; ++y) {
            f.Run(line);
            dots += CountCodes(f.Output(), 1, 1);
        }
        // For 800 this is 800 / 65535 x 256 x 64, about 200 dots, with a tolerance of about 34.
        // The constant 8 keeps the band usable when few dots are expected.
        const double expected = double(value) / 65535 * w * lines;
        // The line ends drop what they carry, which shows most in the sparse highlights.
        EXPECT_NEAR(double(dots), expected, 0.13 * expected + 8) << value;
    }
}

TEST(PlanarChannel, TwoAndThreeLevelsPrintEachDropletAsItsTableAsks) {
    // Level j's table gives the coverage of droplets of level j or larger. The levels diffuse
    // independently: the largest level shows its own coverage, a lower one is hidden where a
    // larger one fired at the same pixel.
    const int w = 256, lines = 64, value = 40000;
    std::vector<std::vector<uint16_t>> tables(3, std::vector<uint16_t>(65536));
    std::vector<uint16_t> none(65536, 0);
    for (int v = 0; v < 65536; ++v) {
        tables[0][size_t(v)] = uint16_t(v);
        tables[1][size_t(v)] = uint16_t(v / 2);
        tables[2][size_t(v)] = uint16_t(v / 4);
    }
    // The halving and quartering are integer divisions, as in the tables. For 40000 the coverages
    // are about 0.610, 0.305 and 0.153.
    const double cover[3] = {value / 65535.0, value / 2 / 65535.0, value / 4 / 65535.0};
    struct Case {
        int levels;
        bool silentUpper;  // all levels above 0 print nothing
    };
    for (Case c : {Case{2, false}, Case{3, false}, Case{2, true}, Case{3, true}}) {
        ChannelFixture f(c.levels == 2 ? New_cHalfSE1_2() : New_cHalfSE1_3(), w, 2);
        for (int j = 0; j < c.levels; ++j)
            f.halftoner->levelTables[size_t(j)] =
                j > 0 && c.silentUpper ? none.data() : tables[size_t(j)].data();
        ASSERT_EQ(f.halftoner->OpenJob(), 1);
        std::vector<uint16_t> line(w, uint16_t(value));
        long codes[4] = {};
        for (int y = 0; y < lines; ++y) {
            f.Run(line);
            for (int code = 0; code < 4; ++code) codes[code] += CountCodes(f.Output(), 2, code);
        }
        const double total = double(w) * lines;
        // With zero tables above level 0 nothing can hide the smallest droplet, so code 1 shows
        // its full coverage of about 0.610 and the higher codes must be absent.
        if (c.silentUpper) {
            EXPECT_NEAR(codes[1] / total, cover[0], 0.03) << c.levels;
            EXPECT_EQ(codes[2] + codes[3], 0);
            continue;
        }
        EXPECT_NEAR(codes[c.levels] / total, cover[c.levels - 1], 0.03) << c.levels;
        // A pixel is inked if any level fires there, so the share is at least the coverage of
        // level 0 and at most the sum of all levels, reached when no droplets overlap. For two
        // levels that is between about 0.610 and 0.916, plus the slack.
        const double inked = (codes[1] + codes[2] + codes[3]) / total;
        EXPECT_GE(inked, cover[0] - 0.03);
        double sum = 0;
        for (int j = 0; j < c.levels; ++j) sum += cover[j];
        EXPECT_LE(inked, sum + 0.03);
        EXPECT_GT(codes[1], 0);
        if (c.levels == 3) {
            EXPECT_GT(codes[2], 0);
        }
    }
}

// Direction gives the direction of the next line: 0 means left to right, and each line run flips
// it. ClosePage clears the error rows but must leave the direction alone, so the sequence here is
// 0, 1, 0, 1. At 20000 a 64-pixel line holds about 20 dots, against which the tolerance of 6 is to
// be read.
TEST(PlanarChannel, DirectionAlternatesAcrossPagesAndMirrorsTheLine) {
    ChannelFixture f(New_cHalfSE1_1(), 64, 1);
    ASSERT_EQ(f.halftoner->OpenJob(), 1);
    std::vector<uint16_t> line(64, 20000);
    EXPECT_EQ(f.halftoner->Direction(), 0);
    f.Run(line);
    const std::vector<uint8_t> first = f.Output();
    EXPECT_EQ(f.halftoner->Direction(), 1);
    f.halftoner->ClosePage();
    f.Run(line);  // right to left on cleared rows
    EXPECT_EQ(f.halftoner->Direction(), 0);
    f.halftoner->ClosePage();
    f.Run(line);
    EXPECT_EQ(f.halftoner->Direction(), 1);
    // The left-to-right line after a page close starts from cleared rows, but the random
    // position moved on, so only the density is comparable.
    EXPECT_NEAR(CountCodes(f.Output(), 1, 1), CountCodes(first, 1, 1), 6);
}

TEST(PlanarChannel, RunsAreDeterministic) {
    // Every call builds a new halftoner, so both runs start from the same direction, random
    // position and empty error rows.
    auto run = [] {
        ChannelFixture f(New_cHalfSE1_1(), 100, 4);
        EXPECT_EQ(f.halftoner->OpenJob(), 1);
        std::vector<uint8_t> all;
        for (int y = 0; y < 20; ++y) {
            std::vector<uint16_t> line(100);
            // The ramp wraps: the last pixel of the last line is 99 x 655 + 19 x 97 = 66688, which
            // becomes 1152. The lines thus mix highlights, mid tones and near-full values.
            for (int x = 0; x < 100; ++x) line[size_t(x)] = uint16_t((x * 655 + y * 97) % 65536);
            f.Run(line);
            const auto out = f.Output();
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    EXPECT_EQ(run(), run());
}

// Calls Process directly because Run expects success. A refused line must still complete its
// request, once and with false, or a caller waiting for Done would be left hanging.
TEST(PlanarChannel, LineWithoutInputReportsFailure) {
    ChannelFixture f(New_cHalfSE1_1(), 8, 1);
    ASSERT_EQ(f.halftoner->OpenJob(), 1);
    LineRequest request;
    EXPECT_EQ(f.halftoner->Process(request), 0u);
    EXPECT_FALSE(request.ok);
    EXPECT_EQ(request.calls, 1);
}

// ---- the interface ----

namespace {

// Owns the line buffers whose raw pointers the interface works on, so the inner vectors must not
// be resized after construction. The 8 spare input values cover rounding the width up to whole
// packing units, at most 7 extra pixels.
struct PlanarJob {
    PlanarJob(int channels, int width, int threads) : half(GetLinInterface()) {
        half->m_ChannelCount = channels;
        half->m_Width = width;
        half->m_ThreadCount = threads;
        outputs.assign(size_t(channels), std::vector<unsigned char>(size_t(width) + 8, 0));
        inputs.assign(size_t(channels), std::vector<unsigned short>(size_t(width) + 8, 0));
        for (int i = 0; i < channels; ++i) {
            half->m_ChannelWidth[i] = width;
            half->m_BitsPerPixel[i] = 2;
            half->m_OutputLines.push_back(outputs[size_t(i)].data());
        }
    }
    std::vector<unsigned short*> Lines() {
        std::vector<unsigned short*> lines;
        for (auto& in : inputs) lines.push_back(in.data());
        return lines;
    }
    IHalfPtr half;
    std::vector<std::vector<unsigned char>> outputs;
    std::vector<std::vector<unsigned short>> inputs;
};

}  // namespace

TEST(PlanarHalf, RefusesChannelCountsAndLinesItCannotServe) {
    for (int n : {0, -1, 17}) {
        PlanarJob job(4, 16, 0);
        // The count is changed after construction because PlanarJob sizes its vectors from it: -1
        // would turn into a huge size_t.
        job.half->m_ChannelCount = n;
        EXPECT_FALSE(job.half->OpenJob()) << n;
    }
    PlanarJob few(4, 16, 0);
    few.half->m_OutputLines.pop_back();
    EXPECT_FALSE(few.half->OpenJob());

    PlanarJob job(4, 16, 0);
    ASSERT_TRUE(job.half->OpenJob());
    auto lines = job.Lines();
    lines.pop_back();
    job.half->Process(lines);  // shorter than the channel count: not run
    EXPECT_EQ(job.half->WaitOutputBuffers(), 0);
}

TEST(PlanarHalf, SetDotLutStoresLevelsAndIgnoresOutOfRangeCalls) {
    PlanarJob job(4, 16, 0);
    std::vector<unsigned short> t0(65536), t1(65536);
    // As long as the largest table list passed below, so that even the refused call with 33 tables
    // comes with a matching code array.
    unsigned short codes[33] = {1, 2, 3};
    EXPECT_EQ(job.half->SetDotLut(1, {t0.data(), t1.data()}, codes), 1);
    EXPECT_EQ(job.half->m_DotLevelCount[1], 2);
    EXPECT_EQ(job.half->m_DotLut[1][1], t1.data());
    EXPECT_EQ(job.half->SetDotLut(2, {t0.data()}, codes), 1);  // one table: code only
    EXPECT_EQ(job.half->m_DotLut[2][0], nullptr);
    EXPECT_EQ(job.half->m_DotLevelCount[2], 1);
    std::vector<unsigned short*> tooMany(33, t0.data());
    EXPECT_EQ(job.half->SetDotLut(0, tooMany, codes), 0);
    EXPECT_EQ(job.half->SetDotLut(16, {t0.data()}, codes), 0);
    EXPECT_EQ(job.half->SetDotLut(-1, {t0.data()}, codes), 0);
    // The refused call with 33 tables must leave the level count of channel 0 untouched.
    EXPECT_EQ(job.half->m_DotLevelCount[0], 1);
}

// A negative request means half the CPUs, and any request is capped at the channel count: 8
// threads for 4 channels give 4, and 3 for 2 channels give 2. Zero stays zero, so no pool threads
// are used.
TEST(PlanarHalf, ThreadCountRule) {
    const int half = clTHREADPOOL_QUEUE::GetEffectiveCpuCount() / 2;
    struct Case {
        int requested, channels, expected;
    };
    const Case cases[] = {{0, 4, 0}, {-1, 4, std::min(half, 4)}, {8, 4, 4}, {1, 4, 1}, {3, 2, 2}};
    for (const Case& c : cases) {
        PlanarJob job(c.channels, 16, c.requested);
        ASSERT_TRUE(job.half->OpenJob());
        EXPECT_EQ(static_cast<CHalfImpl*>(job.half.get())->PoolThreads(), c.expected) << c.requested;
        job.half->CloseJob();
    }
}

TEST(PlanarHalf, WaitReportsEachLineOnce) {
    for (int threads : {0, 2}) {
        PlanarJob job(3, 32, threads);
        EXPECT_EQ(job.half->WaitOutputBuffers(), 0);
        job.half->Process(job.Lines());  // before OpenJob: nothing
        EXPECT_EQ(job.half->WaitOutputBuffers(), 0);
        ASSERT_TRUE(job.half->OpenJob());
        job.half->OpenPage();
        for (auto& in : job.inputs) std::fill(in.begin(), in.end(), 65535);
        job.half->Process(job.Lines());
        // Returns 1 for the line as a whole, not 3 for its channels, and consumes it, so the next
        // wait gives 0. With worker threads the outputs may be read only after this wait.
        EXPECT_EQ(job.half->WaitOutputBuffers(), 1);
        EXPECT_EQ(job.half->WaitOutputBuffers(), 0);
        // One level, 1-bit: every pixel of a full line is a dot.
        for (auto& out : job.outputs) EXPECT_EQ(out[0], 0xFF);
        job.half->ClosePage();
        job.half->CloseJob();
    }
}
