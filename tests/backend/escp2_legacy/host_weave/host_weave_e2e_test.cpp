// Whole jobs of the host-weaving families through the job driver: a fixture ticket and a raster
// in, two pages of ESC/P2 out, decoded and compared dot for dot with the halftoner's planes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "backend/escp2_legacy/families/legacy_test_support.h"

namespace {

using legacytest::Hex;
using legacytest::JobRun;
using legacytest::JobSpec;
using legacytest::ToHex;

// One whole job: what goes into the ticket and what must come out. The resolutions serve twice, as
// ticket keys and as the grid for decoding, so a row cannot ask for one grid and check another.
// The three expected values are compared with the job's mode, its bits per dot and the number of
// ink planes decoded on a page.
struct JobCase {
    const char* name;
    const char* ticket;
    int resX, resY, quality, setting;
    int height;
    int expectMode, expectBits, expectColours;
    long dotShift;         // grid dots by which the stream places dot 0 right of the page origin
    const char* cancel;    // the cancel block
    bool closeWithCancel;  // the page end repeats the cancel block (else an empty close-page block)
};

// The number in each name is the block's length in bytes: here 3 + 6 + 7 + 4 + 4 = 24, the quoted
// word counting seven. kEnd23 lacks the leading 0C, and kEnd29 has five more bytes before the
// closing four.
const char* const kEnd24 = "0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00";
const char* const kEnd23 = "1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 1B 00 00 00";
const char* const kEnd29 = "0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" 4C 44 00 00 4A 45 01 00 00 1B 00 00 00";

// The offset of the page's first dot and line in the stream's grid: the ink of plane 0 (cyan)
// in the dump against the rebuilt cyan plane.
bool OffsetOf(const prndecode::Page& page, const prndecode::HalftoneDump& dump, long& dx, long& dy) {
    // -1 means no ink found yet, since 0 is a valid line and dot.
    long line0 = -1, dot0 = -1;
    const int perByte = 8 / dump.bitsPerDot;
    for (size_t y = 0; y < dump.lines.size(); ++y)
        for (int i = 0; i < dump.planeBytes; ++i)
            if (dump.PlaneLine(y, 0)[i]) {
                if (line0 < 0) line0 = static_cast<long>(y);
                // Dots are packed from the high bits down: at 2 bits per dot the shifts are 6, 4,
                // 2 and 0. The search stops at the first inked dot, as later ones in the byte lie
                // further right.
                for (int d = 0; d < perByte; ++d) {
                    const int shift = 8 - dump.bitsPerDot * (d + 1);
                    if ((dump.PlaneLine(y, 0)[i] >> shift) & ((1 << dump.bitsPerDot) - 1)) {
                        // For example, byte 3 and dot 2 at four dots per byte is dot 14.
                        const long x = static_cast<long>(i) * perByte + d;
                        // The minimum is taken over the whole plane because the topmost inked line
                        // need not hold the leftmost dot.
                        if (dot0 < 0 || x < dot0) dot0 = x;
                        break;
                    }
                }
            }
    auto it = page.planes.find(0x02);
    // Without cyan ink on both sides there is nothing to measure from, and dx and dy stay unset.
    if (line0 < 0 || it == page.planes.end()) return false;
    long y0 = -1, x0 = -1;
    const prndecode::Plane& p = it->second;
    for (long y = 0; y < p.height; ++y)
        for (long x = 0; x < p.width; ++x)
            if (p.At(x, y)) {
                if (y0 < 0) y0 = y;
                if (x0 < 0 || x < x0) x0 = x;
            }
    dy = y0 - line0;
    dx = x0 - dot0;
    return y0 >= 0;
}

class HostWeaveJob : public testing::TestWithParam<JobCase> {};

// A failing case is reported by its name, not by the bytes of its parameter.
void PrintTo(const JobCase& c, std::ostream* os) {
    *os << c.name;
}

// gtest accepts only letters, digits and underscores here and wants the names unique, so a new row
// must keep to that.
std::string CaseName(const testing::TestParamInfo<JobCase>& info) {
    return info.param.name;
}

}  // namespace

TEST_P(HostWeaveJob, TwoPagesDecodeToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    const JobCase& c = GetParam();
    JobSpec jobSpec;
    jobSpec.ticket = c.ticket;
    jobSpec.width = 160;
    jobSpec.height = c.height;
    jobSpec.doubles = legacytest::ResolutionKeys(c.resX, c.resY);
    jobSpec.ints = {{"Output/Prn/Specific/PrintQuality", c.quality},
                    {"Output/Prn/ZRU/HalftoneMode", c.setting}};
    JobRun run;
    legacytest::RunJob(jobSpec, run);
    // A failed ASSERT inside a helper only returns from the helper, so this wrapper is what stops
    // the test there.
    ASSERT_NO_FATAL_FAILURE(legacytest::ExpectCleanJob(run, c.expectMode, c.expectBits, Hex(c.cancel)));
    ASSERT_EQ(run.recorder.OfTag(SPLTAG_CLOSE_PAGE).size(), 2u);
    // A family without a cancel block at the page end still has to issue its close-page block,
    // with no bytes in it.
    for (const auto* b : run.recorder.OfTag(SPLTAG_CLOSE_PAGE))
        EXPECT_EQ(ToHex(b->bytes), c.closeWithCancel ? ToHex(Hex(c.cancel)) : "");

    prndecode::Options options;
    options.resX = c.resX;
    options.resY = c.resY;
    const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks, options);
    ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
    ASSERT_EQ(result.pages.size(), 2u);
    // Both counts are asserted because the loop below indexes pages and dumps by the same number.
    ASSERT_EQ(run.dumps.size(), 2u) << run.error;
    long top = -1;
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(dump.lines.size(), static_cast<size_t>(c.height));
        EXPECT_EQ(page.collisions, 0u);
        EXPECT_EQ(page.offGridDots, 0u);
        EXPECT_EQ(page.outsideDots, 0u);
        EXPECT_EQ(static_cast<int>(page.planes.size()), c.expectColours);
        long dx = 0, dy = 0;
        ASSERT_TRUE(OffsetOf(page, dump, dx, dy));
        // The first page sets the height the second one has to match; no fixed value is expected.
        if (p == 0) top = dy;
        EXPECT_EQ(dy, top) << "the pages start at different heights";
        prndecode::CompareOptions co;
        // The horizontal place comes from the table and not from the measured dx, so a page
        // shifted sideways fails the comparison. The vertical place is the measured one.
        co.firstDot = c.dotShift;
        co.firstLine = dy;
        EXPECT_EQ(prndecode::CompareWithDump(page, dump, co), "");
    }
}

// In these rows "super" goes with quality 2 and "SE" with setting 3. Super rows expect the same
// mode as the plain row of their family and resolution. The C3000 rows alone end their pages with
// an empty block.
INSTANTIATE_TEST_SUITE_P(
    Families, HostWeaveJob,
    testing::Values(
        JobCase{"C3000_720x720", "c3000.ticket", 720, 720, 0, 4, 300, 1, 1, 4, 0, kEnd23, false},
        JobCase{"C3000_1440x720_super", "c3000.ticket", 1440, 720, 2, 4, 300, 2, 1, 4, 0, kEnd23, false},
        JobCase{"C3000_720x360", "c3000.ticket", 720, 360, 0, 4, 200, 2, 1, 4, 0, kEnd23, false},
        JobCase{"Pro5000_720x720", "pro5000.ticket", 720, 720, 0, 4, 400, 3, 1, 6, 0, kEnd24, true},
        JobCase{"Pro5000_1440x720", "pro5000.ticket", 1440, 720, 0, 4, 120, 4, 1, 6, 0, kEnd24, true},
        JobCase{"Pro5000_720x720_super", "pro5000.ticket", 720, 720, 2, 4, 300, 3, 1, 6, 0, kEnd24, true},
        JobCase{"Photo2100_720x720", "photo2100.ticket", 720, 720, 0, 4, 500, 37, 2, 7, 0, kEnd29, true},
        JobCase{"Photo2100_1440x720_SE", "photo2100.ticket", 1440, 720, 0, 3, 450, 17, 2, 7, 0, kEnd29, true},
        JobCase{"R2400_720x720", "r2400.ticket", 720, 720, 0, 4, 800, 43, 2, 8, 0, kEnd29, true},
        JobCase{"R2400_1440x1440", "r2400.ticket", 1440, 1440, 0, 4, 300, 44, 2, 8, 0, kEnd29, true},
        JobCase{"R2400_1440x720_SE", "r2400.ticket", 1440, 720, 0, 3, 760, 23, 2, 8, 0, kEnd29, true},
        JobCase{"Photo2100_2880x720", "photo2100.ticket", 2880, 720, 0, 4, 400, 38, 2, 7, 0, kEnd29, true},
        JobCase{"Pro5000_1440x720_super", "pro5000.ticket", 1440, 720, 2, 4, 260, 4, 1, 6, 0, kEnd24, true},
        JobCase{"C3000_1440x720", "c3000.ticket", 1440, 720, 0, 4, 280, 2, 1, 4, 0, kEnd23, false},
        JobCase{"C3000_720x720_super", "c3000.ticket", 720, 720, 2, 4, 90, 1, 1, 4, 0, kEnd23, false}),
    CaseName);
