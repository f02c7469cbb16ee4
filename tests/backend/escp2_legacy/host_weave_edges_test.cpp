// Edges shared by the host-weaving families: a page without lines after a printed page, and a
// write the host refuses in the middle of a page.
#include <gtest/gtest.h>

#include <string>

#include "backend/escp2_legacy/color3000.h"
#include "backend/escp2_legacy/photo2100.h"
#include "backend/escp2_legacy/pro5000.h"
#include "backend/escp2_legacy/r2400.h"
#include "host_weave_harness.h"

using namespace host_weave_test;

namespace {

struct Family {
    const char* name;
    PrnHook openPage;
    PrnHook print;  // installed at job open (Stylus Color 3000), else by the page open
    PrnHook closePage;
    int resX, resY, colorMode, planes, bitsPerDot;
};

const Family kFamilies[] = {
    {"C3000", OpenPageC3000, ESCP2_C3000_PrintMW, ClosePageC3000, 720, 720, 4, 4, 1},
    {"Pro5000", OpenPagePro5000, nullptr, nullptr, 720, 720, 6, 6, 1},
    {"Photo2100", OpenPagePhoto2100, nullptr, nullptr, 720, 720, 7, 7, 2},
    {"R2400", OpenPagePhoto2400, nullptr, nullptr, 720, 720, 7, 8, 2},
};

void Prepare(Bench& bench, const Family& f) {
    bench.Setup(f.resX, f.resY, f.colorMode, f.planes, 64, f.bitsPerDot);
    bench.prn.mediaSource = 1;
    bench.prn.dotSize = 1;
    if (f.print) {
        bench.prn.pfnPrint = f.print;
        bench.prn.pfnClosePage = f.closePage;
    }
}

}  // namespace

// The ring of a page is set up afresh also when the page has no line at all: the slots of the
// page before point into storage freed at its close.
TEST(HostWeaveEdges, APageWithoutLinesAfterAPrintedPage) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        Bench bench;
        Prepare(bench, f);
        const PagePlanes page = RandomPlanes(300, f.planes, 64, f.bitsPerDot, 5);
        ASSERT_EQ(bench.PrintPage(page, f.openPage), 0);
        ASSERT_EQ(bench.PrintPage(PagePlanes{f.planes, page.planeBytes, f.bitsPerDot, {}}, f.openPage), 0);
        const prndecode::Result r = bench.Decode();
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_EQ(r.pages.size(), 2u);
        size_t inked = 0;
        for (const auto& [code, plane] : r.pages[1].planes) inked += plane.InkedDots();
        EXPECT_EQ(inked, 0u);
        EXPECT_EQ(r.pages[1].collisions, 0u);
    }
}

// A refused write ends the page with an error (the job driver logs it) and nothing is left
// half-owned: the job's state is released at the end as usual.
TEST(HostWeaveEdges, ARefusedWriteFailsThePage) {
    for (const Family& f : kFamilies) {
        const PagePlanes page = RandomPlanes(800, f.planes, 64, f.bitsPerDot, 9);
        size_t total = 0;
        {
            Bench bench;
            Prepare(bench, f);
            ASSERT_EQ(bench.PrintPage(page, f.openPage), 0);
            total = bench.recorder.blocks.size();
        }
        // The header, a block in the page, and the page end.
        for (size_t failAt : {size_t{0}, total / 2, total - 1}) {
            SCOPED_TRACE(std::string(f.name) + " block " + std::to_string(failAt));
            Bench bench;
            Prepare(bench, f);
            bench.recorder.failAt = static_cast<int>(failAt);
            EXPECT_NE(bench.PrintPage(page, f.openPage), 0);
            EXPECT_EQ(bench.recorder.blocks.size(), failAt);
        }
    }
}
