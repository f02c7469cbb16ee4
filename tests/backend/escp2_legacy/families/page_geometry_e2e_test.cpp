// Whole jobs of every legacy family at every resolution pair it opens, one and two pages, the
// image at the sheet's edge and centred, on a small sheet (30 x 20 mm) and on A4, with the
// fixtures' 3 mm margins: the decoder reads every page where the printer puts it (no ink off the
// dot grid, above or left of the page's origin, right of the paper, or on a dot inked already;
// page 2 placed as page 1), and every page equals the halftoner's planes. Where the page the
// family declares ends above ink that the ticket's margins allow, the job says so (a level-0 line
// and the ticket's crop message) and the part above the page's end is the halftoner's; a job
// whose page holds all of its ink says nothing of the kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "legacy_test_support.h"

namespace {

using legacytest::JobRun;
using legacytest::JobSpec;

struct Family {
    const char* name;
    const char* ticket;
    int model;
    std::vector<std::pair<int, int>> pairs;  // the resolutions it opens
};

std::vector<std::pair<int, int>> Grid(std::vector<int> across, std::vector<int> down) {
    std::vector<std::pair<int, int>> out;
    for (int x : across)
        for (int y : down) out.push_back({x, y});
    return out;
}

const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        {"Color3000", "c3000.ticket", 104, {{360, 360}, {720, 360}, {720, 720}, {1440, 720}}},
        {"Pro5000", "pro5000.ticket", 106, {{360, 360}, {360, 720}, {720, 360}, {720, 720}, {1440, 720}}},
        {"Pro5500", "pro5500.ticket", 107, Grid({360, 720, 1440}, {360, 720, 1440})},
        {"Photo2100", "photo2100.ticket", 129, {{720, 720}, {1440, 720}, {2880, 720}}},
        {"Pro4000", "pro4000.ticket", 131, Grid({360, 720, 1440, 2880}, {360, 720, 1440})},
        {"R2400", "r2400.ticket", 134, {{720, 720}, {1440, 720}, {1440, 1440}}},
        {"Pro9000", "pro9000.ticket", 153, Grid({360, 720, 1440}, {360, 720, 1440})},
        {"Pro10000", "pro10000.ticket", 155, Grid({360, 720, 1440}, {360, 720, 1440})},
        {"Pro7600", "pro7600.ticket", 157, Grid({360, 720, 1440, 2880}, {360, 720, 1440})},
    };
    return families;
}

struct Layout {
    const char* name;
    int pages;
    int imagePos;  // 0 top left, 3 centred
    bool small;    // 30 x 20 mm, else the fixture's A4
};

const Layout kLayouts[] = {
    {"one page at the edge of a small sheet", 1, 0, true},
    {"two pages centred on a small sheet", 2, 3, true},
    {"two pages at the edge of an A4 sheet", 2, 0, false},
    {"one page centred on an A4 sheet", 1, 3, false},
};

// The crop message the host shows for an image its output device cuts.
constexpr const char* kCroppedInfo = "Image cropped by output device";

// Where the page ends below its top margin, as the decoder reads the stream: the least of the
// bottom margin, the page length and the paper length, in 1/kUnitsPerInch inch.
long long PageEndFine(const prndecode::Page& page) {
    long long end = -1;
    auto least = [&](bool has, long long v) {
        if (has && v > 0 && (end < 0 || v < end)) end = v;
    };
    least(page.hasFormat, page.bottomMarginFine);
    least(page.hasPageLength, page.pageLengthFine);
    least(page.hasPaperSize, page.paperLengthFine);
    return end < 0 ? -1 : end - (page.hasFormat ? page.topMarginFine : 0);
}

bool LoggedAtLevel0(const std::string& log, const std::string& part) {
    size_t at = 0;
    while ((at = log.find(part, at)) != std::string::npos) {
        const size_t start = log.rfind('\n', at);
        const size_t lineStart = start == std::string::npos ? 0 : start + 1;
        if (log.compare(lineStart, 2, "0 ") == 0) return true;
        ++at;
    }
    return false;
}

void RunCase(const Family& f, int x, int y, const Layout& l) {
    JobSpec jobSpec;
    jobSpec.ticket = f.ticket;
    // 2 mm across at every resolution; on the small sheet 9 mm down: more than the 3 to 7 mm its
    // page holds where the page ends 14 mm above the sheet's bottom edge, less than the 14 mm
    // inside the ticket's margins. On A4, 2 mm down.
    jobSpec.width = x * 2 * 10 / 254;
    jobSpec.height = y * (l.small ? 9 : 2) * 10 / 254;
    jobSpec.pages = l.pages;
    jobSpec.keepLog = true;
    jobSpec.ints = {{"Output/Prn/Printer/Model", f.model}, {"Output/Prn/ImagePos/Mode", l.imagePos}};
    jobSpec.doubles = legacytest::ResolutionKeys(x, y);
    if (l.small) {
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Width", 30.0});
        jobSpec.doubles.push_back({"Output/Prn/Media/Size/Height", 20.0});
    }
    JobRun run;
    ASSERT_NO_FATAL_FAILURE(legacytest::RunJob(jobSpec, run));
    ASSERT_EQ(run.openJob, 0) << run.error;
    ASSERT_EQ(run.openPage, std::vector<int>(static_cast<size_t>(l.pages), 0)) << run.refusalLog;
    for (int r : run.closePage) EXPECT_EQ(r, 0);
    EXPECT_EQ(run.closeJob, 0);
    ASSERT_EQ(run.printHeight, jobSpec.height) << "the fixture's image must fit inside the margins";

    prndecode::Options o;
    o.resX = x;
    o.resY = y;
    const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks, o);
    // Ink past the page's end is counted below; every other error is the stream's.
    for (const std::string& e : result.errors)
        EXPECT_NE(e.find("at or below the page's end"), std::string::npos) << e;
    ASSERT_EQ(result.pages.size(), static_cast<size_t>(l.pages));
    ASSERT_EQ(run.dumps.size(), static_cast<size_t>(l.pages)) << run.error;

    bool cropped = false;
    long shiftX = 0, shiftY = 0;
    for (int p = 0; p < l.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        prndecode::HalftoneDump dump = run.dumps[static_cast<size_t>(p)];
        EXPECT_EQ(page.collisions, 0u);
        EXPECT_EQ(page.offGridDots, 0u);
        EXPECT_EQ(page.outsideDots, 0u);
        EXPECT_EQ(page.beyondPaperDots, 0u);

        // The families start the image a fixed margin below or right of the stream's origin:
        // the same on both pages.
        long dx = 0, dy = 0;
        ASSERT_TRUE(legacytest::ImageShift(dump, page, dx, dy)) << "no cyan in the planes or on the page";
        if (p == 0) {
            shiftX = dx;
            shiftY = dy;
        }
        EXPECT_EQ(dx, shiftX);
        EXPECT_EQ(dy, shiftY);

        if (page.belowPageDots != 0) {
            cropped = true;
            // What lies above the page's end is the halftoner's, dot for dot.
            const long long end = PageEndFine(page);
            ASSERT_GT(end, 0);
            const long long gy = prndecode::kUnitsPerInch / y;
            const long long kept = std::max<long long>((end + gy - 1) / gy - shiftY, 0);
            ASSERT_LT(kept, static_cast<long long>(dump.lines.size()));
            dump.lines.resize(static_cast<size_t>(kept));
        }
        prndecode::CompareOptions co;
        co.firstDot = shiftX;
        co.firstLine = shiftY;
        EXPECT_EQ(prndecode::CompareWithDump(page, dump, co), "");
    }

    // A page that cannot hold the image's ink is reported, in the log and in the ticket; nothing
    // else is.
    const bool told = std::count(run.infoMessages.begin(), run.infoMessages.end(), kCroppedInfo) == 1;
    EXPECT_EQ(told, cropped) << run.log;
    EXPECT_EQ(LoggedAtLevel0(run.log, "not printed"), cropped) << run.log;
    EXPECT_EQ(run.errorMessages, std::vector<std::string>{}) << "every page prints";
}

class LegacyPageGeometry : public testing::TestWithParam<Family> {};

std::string FamilyName(const testing::TestParamInfo<Family>& info) {
    return info.param.name;
}
void PrintTo(const Family& f, std::ostream* os) {
    *os << f.name;
}

}  // namespace

TEST_P(LegacyPageGeometry, EveryPageOfEveryPairWhereThePrinterPutsIt) {
    SKIP_WITHOUT_STUBS();
    const Family& f = GetParam();
    for (const auto& [x, y] : f.pairs) {
        for (const Layout& l : kLayouts) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(x) + "x" + std::to_string(y) + " " +
                         l.name);
            RunCase(f, x, y, l);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, LegacyPageGeometry, testing::ValuesIn(Families()), FamilyName);
