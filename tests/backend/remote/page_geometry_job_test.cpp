// Whole jobs of every remote-mode family at every resolution pair it opens, one and two pages,
// the image at the sheet's edge and centred, on a sheet and on roll paper: the decoder reads
// every page where the printer puts it (every inked dot inside the declared page, each page's
// image at the job's top offset, page 2 placed as page 1), every page equals the halftoner's
// planes, and the declared page is the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "class_job_support.h"
#include "prndecode/remote_mode.h"
#include "remote_families.h"

namespace {

using remotefamily::Family;
using remotefamily::FamilyJob;
using remotejob::RemoteJob;
using remotejob::RemoteRun;

constexpr double kSheetWidthMm = 20.0, kSheetHeightMm = 15.0;  // the fixtures' media

struct Layout {
    const char* name;
    int pages;
    int imagePos;     // 0 top left, 3 centred
    int source;       // 1 sheet, 9 roll
    double marginMm;  // all four margins; 0: the fixture's (1 mm)
};

const Layout kLayouts[] = {
    {"one page at the edge of a sheet", 1, 0, 1, 0},
    {"two pages at the edge of a sheet", 2, 0, 1, 0},
    {"one page centred on a sheet", 1, 3, 1, 0},
    {"two pages centred on a sheet", 2, 3, 1, 0},
    {"two pages centred on roll paper", 2, 3, 9, 0},
    {"two pages centred on a sheet with 4 mm margins", 2, 3, 1, 4},
    {"one page at the edge of a sheet with 4 mm margins", 1, 0, 1, 4},
};

RemoteJob JobOf(const FamilyJob& f, int x, int y, const Layout& l) {
    RemoteJob c;
    c.name = std::string(f.name) + " " + std::to_string(x) + "x" + std::to_string(y) + " " + l.name;
    c.ticket = f.ticket;
    c.model = f.model;
    c.resX = x;
    c.resY = y;
    c.method = f.method;
    c.imageType = f.imageType;
    c.channels = f.channels;
    c.kln = f.kln;
    c.pages = l.pages;
    c.ints = {{"Output/Prn/ImagePos/Mode", l.imagePos}, {"Output/Prn/Specific/MediaSource", l.source}};
    if (l.marginMm > 0) {
        for (const char* side : {"Left", "Right", "Top", "Bottom"})
            c.doubles.push_back({std::string("Output/Prn/Media/Margin/") + side, l.marginMm});
    }
    return c;
}

double Mm(long long fine) {
    return static_cast<double>(fine) * 25.4 / prndecode::kUnitsPerInch;
}

TEST(RemotePageGeometry, EveryPageOfEveryPairWhereThePrinterPutsIt) {
    SKIP_WITHOUT_STUBS();
    for (const FamilyJob& f : remotefamily::Families()) {
        for (const auto& [x, y] : f.pairs) {
            for (const Layout& l : kLayouts) {
                const RemoteJob c = JobOf(f, x, y, l);
                SCOPED_TRACE(c.name);
                RemoteRun r;
                ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(c, r));
                const legacytest::JobRun& run = r.run;
                ASSERT_EQ(run.openJob, 0) << run.error;
                if (l.imagePos == 3) {
                    ASSERT_GT(r.imageTop, 0);
                    ASSERT_GT(r.imageLeft, 0);
                } else {
                    ASSERT_EQ(r.imageTop, 0);
                    ASSERT_EQ(r.imageLeft, 0);
                }

                // The class's blocks and every page's first move by the top offset.
                prndecode::RemoteExpect expect = prndecode::RemoteExpectOf(run.recorder.blocks);
                expect.firstMove = r.imageTop;
                const prndecode::RemoteReport report =
                    prndecode::CheckRemoteMode(run.recorder.blocks, expect);
                ASSERT_TRUE(report.ok) << report.errors[0];

                // Ink past the page, a page not at the top offset or page 2 placed unlike page 1
                // are the decoder's errors.
                prndecode::Options o;
                o.resX = x;
                o.resY = y;
                o.topOffset = r.imageTop;
                const prndecode::Result result = prndecode::DecodeBlocks(run.recorder.blocks, o);
                ASSERT_TRUE(result.ok) << result.errors[0];
                ASSERT_EQ(result.pages.size(), static_cast<size_t>(l.pages));
                ASSERT_EQ(run.dumps.size(), static_cast<size_t>(l.pages));
                for (int p = 0; p < l.pages; ++p) {
                    SCOPED_TRACE("page " + std::to_string(p + 1));
                    const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
                    prndecode::CompareOptions where;
                    where.firstDot = (r.imageLeft + 7) / 8 * 8;
                    where.firstLine = r.imageTop;
                    where.planeColour = f.colours.data();
                    ASSERT_EQ(run.dumps[static_cast<size_t>(p)].planes, static_cast<int>(f.colours.size()));
                    EXPECT_EQ(prndecode::CompareWithDump(page, run.dumps[static_cast<size_t>(p)], where), "");
                    EXPECT_EQ(page.collisions, 0u);
                    EXPECT_EQ(page.firstRasterYFine,
                              static_cast<long long>(r.imageTop) * prndecode::kUnitsPerInch / y);
                    const prndecode::Page& first = result.pages[0];
                    EXPECT_EQ(page.paperWidthFine, first.paperWidthFine);
                    EXPECT_EQ(page.paperLengthFine, first.paperLengthFine);
                    EXPECT_EQ(page.bottomMarginFine, first.bottomMarginFine);

                    // Below the sheet's top edge by the ticket's top margin and the image's
                    // offset inside it, within half a page unit (1/720 inch at most) where the
                    // declared margin is rounded to the unit.
                    ASSERT_TRUE(page.hasFormat);
                    const long long asked =
                        static_cast<long long>(r.margins[2] + r.imageTop) * prndecode::kUnitsPerInch / y;
                    EXPECT_LE(std::llabs(page.topMarginFine + page.firstRasterYFine - asked),
                              prndecode::kUnitsPerInch / 720)
                        << "the image lies " << Mm(page.topMarginFine + page.firstRasterYFine)
                        << " mm below the sheet's top edge, the ticket puts it " << Mm(asked) << " mm";

                    // The declared page is the sheet: its length within a page unit (1/360 inch at
                    // most), and its width where the class declares the sheet's (the 3800 and the
                    // GS6000 declare the image's, which the ink check holds).
                    ASSERT_TRUE(page.hasPaperSize);
                    if (l.source != 1) continue;
                    const double tolerance = 25.4 / 360 + 25.4 / y;
                    EXPECT_NEAR(Mm(page.paperLengthFine), kSheetHeightMm, tolerance);
                    if (page.hasPageLength) {
                        EXPECT_NEAR(Mm(page.pageLengthFine), kSheetHeightMm, tolerance);
                    }
                    if (f.family != Family::k3800 && f.family != Family::kGS6000) {
                        // Up to the 8-unit grid of the x700 and the WT7900.
                        EXPECT_GE(Mm(page.paperWidthFine), kSheetWidthMm - tolerance);
                        EXPECT_LE(Mm(page.paperWidthFine), kSheetWidthMm + 8 * 25.4 / 360 + tolerance);
                    }
                }
            }
        }
    }
}

}  // namespace
