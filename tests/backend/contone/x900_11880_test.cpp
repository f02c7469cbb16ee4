// The 11880 class with its page-split routing, and the x900 form of the 7700/9700 and
// 7900/9900 classes, as the stand-in plug-in and the host see them. Values are worked out by
// hand from the open-job record of each case.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "backend/contone/contone_models.h"
#include "contone_stub/contone_report.h"
#include "wrapper_rig.h"

namespace {

using contonetest::Block;
using contonetest::WrapperRig;

// Rig with the class under test in place of the echo that WrapperRig holds, built in the rig's own
// folder. The job defaults use four different margins, so a sum shows which ones went into it: 17
// + 19 is top and bottom, 11 + 13 left and right. Tests change ojs between construction and Open,
// because the job record is read from there on.
template <class Class>
struct ClassRig : WrapperRig {
    explicit ClassRig(int model, const std::string& config = std::string()) : WrapperRig(model, config) {
        echo = std::make_unique<Class>(folder.folder(), model, -1);
        ojs.xResolution = 720;
        ojs.yResolution = 720;
        ojs.imageHeight = 400;
        ojs.marginLeft = 11;
        ojs.marginRight = 13;
        ojs.marginTop = 17;
        ojs.marginBottom = 19;
        ojs.colorDensity = 1024;
    }
};

// Checks just the fields a case names; a field left out of the map is not looked at. The checks
// are EXPECT, so one run shows every wrong field with its key.
void ExpectFields(const contone_stub::Report& r, const std::map<std::string, long long>& want) {
    for (const auto& [key, value] : want) EXPECT_EQ(r.Int(key), value) << key;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned on purpose: a plain char of 0xAA may be negative, and c >> 4
    // would then index before the digits. As unsigned it gives 10 and 10, "AA".
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

const std::string kRemote1 = "1B 28 52 08 00 00 52 45 4D 4F 54 45 31";
// Built from kRemote1, which must stay defined above it: strings at namespace scope are
// constructed in the order of their definitions within a source file. The whole sequence is 2 + 13
// + 4 + 5 + 4 = 28 bytes.
const std::string kCloseB = "1B 40 " + kRemote1 + " 4C 44 00 00 4A 45 01 00 00 1B 00 00 00";

// Index of the first block with the tag from a position on, or -1.
int Find(const std::vector<Block>& blocks, uint32_t tag, size_t from = 0) {
    // A start at or past the end finds nothing and gives -1, so callers can pass the index after
    // the last hit without a range check. They must test the result before indexing with it.
    for (size_t i = from; i < blocks.size(); ++i)
        if (blocks[i].tag == tag) return static_cast<int>(i);
    return -1;
}

// ---- 11880

TEST(Contone11880, PrintStructureByMediaSource) {
    // The want map holds the fields that the case is about. The first case works out to a print
    // width of 2976 - 168 = 2808 and an image height of 8418 - 168 = 8250. Its borderless
    // extension is 42 at Rx = 360, half of the 84 that the classes below give at 720.
    struct Case {
        int model, source, noMargin;
        std::map<std::string, long long> want;
    };
    // The 11880's media table prints media 5 at 360 x 720: Rx = 360, Ry = 720; cut sheet:
    // Px = trunc(2100 / 254 * 360) = 2976, Py = trunc(2970 / 254 * 720) = 8418.
    const Case cases[] = {
        {167,
         5,
         0,
         {{"prt.version", 10},
          {"prt.inputColor", 4},
          {"prt.familyCode", 9},
          {"prt.familyCode2", 9},
          {"prt.paperSource", 7},
          {"prt.flags", 0x80000810LL},
          {"prt.leftMargin", 0},
          {"prt.topMargin", 19},
          {"prt.borderlessExtension", 42},
          {"prt.printAreaWidth", 2976 - 168},
          {"prt.imageAreaHeight", 8418 - 168}}},
        {189,
         9,
         0,
         {{"prt.inputColor", 7},
          {"prt.paperSource", 530},
          {"prt.topMargin", 0},
          {"prt.borderlessExtension", 0}}},
        {167,
         9,
         1,
         {{"prt.paperSource", 531},
          {"prt.flags", 0x80010010LL},
          {"prt.topMargin", 0},
          {"prt.borderlessExtension", 42}}},
        {167, 19, 1, {{"prt.paperSource", 4}}},
        {167, 20, 0, {{"prt.paperSource", 271}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " source " << c.source << " NM " << c.noMargin);
        ClassRig<CPro11880> rig(c.model);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.Page(1), 0);  // the job set-up leaves with the first page
        const contone_stub::Report r = rig.InitJob();
        ExpectFields(r, c.want);
        // Masked, because other bits of the microweave word may be set as well and are not the
        // subject here.
        EXPECT_EQ(r.Int("prt.microWeave") & 0x800, 0x800);
        EXPECT_EQ(r.Int("jobdata.version"), 3);
        // The widths and heights are compared with the paper size in the same report, so one check
        // serves both roll and sheet sources. With L = 11 and R = 13 the differences are 2 * 11 =
        // 22 and 11 + 13 = 24.
        if (c.noMargin) {
            // Borderless: heights Py, print width Px - 2L, image width Px - L - R, trim record filled.
            EXPECT_EQ(r.Int("prt.printAreaWidth"), r.Int("prt.paperWidth") - 22);
            EXPECT_EQ(r.Int("prt.imageAreaWidth"), r.Int("prt.paperWidth") - 24);
            EXPECT_EQ(r.Int("prt.printAreaHeight"), r.Int("prt.paperHeight"));
            EXPECT_EQ(r.Int("trim.version"), 1);
        }
    }
}

// The rig sets a colour density of 1024 in both jobs, yet the first has no media option record:
// for this class density alone does not bring one. With a dry time the flags are 0x40 without the
// 0x01 that density adds in the x900 form.
TEST(Contone11880, MediaOptionOnlyWithDryTime) {
    ClassRig<CPro11880> none(167);
    ASSERT_EQ(none.Open(), 0);
    ASSERT_EQ(none.Page(1), 0);
    EXPECT_EQ(none.InitJob().Get("prt.mediaOption"), "null");
    ClassRig<CPro11880> dry(167);
    dry.ojs.dryTime = 120;
    ASSERT_EQ(dry.Open(), 0);
    ASSERT_EQ(dry.Page(1), 0);
    ExpectFields(dry.InitJob(),
                 {{"mediaopt.Version", 2}, {"mediaopt.Flags", 0x40}, {"mediaopt.DryTime", 120}});
}

TEST(Contone11880, FixedBlocks) {
    ClassRig<CPro11880> rig(167);
    ASSERT_EQ(rig.Open(), 0);
    // At open only the fixed blocks leave: the job set-up waits for the first ESC p.
    ASSERT_EQ(rig.host.blocks.size(), 2u);
    EXPECT_EQ(rig.host.blocks[0].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(Hex(rig.host.blocks[0].bytes),
              "1B 40 " + kRemote1 + " 49 52 02 00 00 02 4C 44 00 00 4A 45 01 00 00 1B 00 00 00");
    EXPECT_EQ(rig.host.blocks[1].tag, SPLTAG_CANCEL);
    // 2 + 13 + 6 + 4 + 1 + 13 + 6 + 5 + 4 + 4 = 58 bytes. The last two commands before the closing
    // four bytes stand in the reverse order of the close-job block, so the two blocks cannot share
    // one tail.
    EXPECT_EQ(rig.host.blocks[1].bytes.size(), 58u);
    EXPECT_EQ(Hex(rig.host.blocks[1].bytes), "1B 40 " + kRemote1 + " 41 43 02 00 00 41 1B 00 00 00 0C " +
                                                 kRemote1 +
                                                 " 49 52 02 00 00 02 4A 45 01 00 00 4C 44 00 00 1B 00 00 00");
}

// The job set-up (open-job block, page link, page opening) precedes all page data of the first
// page wherever the plug-in's ESC p comes, or when it never comes.
TEST(Contone11880, PageSplitSendsSetupBeforePageData) {
    // Each case scripts the plug-in's first band in hex, with commas between chunks. In the first
    // case AA BB 1B 70 CC is cut at 1B 70: AA BB ends the open-job block and 1B 70 CC starts the
    // page data. In the third case the first chunk, AA BB, has no ESC p, so it already counts as
    // page data. An ESC p broken over two chunks is not taken as a split point either.
    struct Case {
        const char* label;
        std::string config;
        std::string setupTail;  // how the open-job block ends
        std::string dataHead;   // how the first page-data block starts
    };
    const Case cases[] = {
        {"ESC p mid-chunk", "first_band.chunks=aabb1b70cc\n", "\xAA\xBB", "\x1B\x70\xCC"},
        {"ESC p at chunk start", "first_band.chunks=1b70cc\n", "", "\x1B\x70\xCC"},
        {"ESC p in a later chunk", "first_band.chunks=aabb,1b70dd\n", "", "\xAA\xBB\x1B\x70\xDD"},
        {"ESC split across chunks", "first_band.chunks=aa1b,70dd\n", "", "\xAA\x1B\x70\xDD"},
        {"no ESC p", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ClassRig<CPro11880> rig(167, c.config);
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.Page(70), 0);
        const auto& b = rig.host.blocks;
        const int openJob = Find(b, SPLTAG_OPEN_JOB);
        const int data = Find(b, SPLTAG_DATA);
        ASSERT_GE(openJob, 0);
        ASSERT_GT(data, openJob);
        // The set-up must leave once; a second open-job block in the same job would start the
        // printer set-up again in the middle of the stream.
        EXPECT_EQ(Find(b, SPLTAG_OPEN_JOB, openJob + 1), -1);
        EXPECT_EQ(b[openJob + 1].tag, SPLTAG_PAGE_LINK);
        EXPECT_TRUE(b[openJob + 1].nullData);
        // The opening has no bytes of its own on the first page, because the plug-in's InitPage
        // output has already gone out inside the open-job block. Later pages carry that output in
        // the opening block.
        EXPECT_EQ(b[openJob + 2].tag, SPLTAG_OPEN_PAGE);
        EXPECT_TRUE(b[openJob + 2].nullData);
        // The open-job block carries the InitJob and InitPage reports and the bytes ahead of ESC p.
        const std::string& setup = b[openJob].bytes;
        EXPECT_NE(setup.find("@CSTUB InitJob"), std::string::npos);
        EXPECT_NE(setup.find("@CSTUB InitPage"), std::string::npos);
        // Compares as many bytes from the end as the case names: for AA BB the last two, which
        // must follow the plug-in's reports directly.
        EXPECT_EQ(setup.substr(setup.size() - c.setupTail.size()), c.setupTail);
        EXPECT_EQ(b[data].bytes.substr(0, c.dataHead.size()), c.dataHead);
        EXPECT_GT(Find(b, SPLTAG_CLOSE_PAGE), data);
    }
}

TEST(Contone11880, SetupPrecedesAnOverflowingFirstPage) {
    // Two bands of page data over 1 MiB together, with no ESC p: the buffer flushes mid-page.
    ClassRig<CPro11880> rig(167, "band.report=0\nband.filler=700000,700000\n");
    // One band of 700000 bytes fits in 1 MiB (1048576), two make 1400000 and do not. The flush
    // therefore comes in the middle of the page, and the set-up has to be out by then.
    ASSERT_EQ(rig.Open(), 0);
    ASSERT_EQ(rig.Page(128), 0);
    const auto& b = rig.host.blocks;
    const int openJob = Find(b, SPLTAG_OPEN_JOB);
    const int data = Find(b, SPLTAG_DATA);
    ASSERT_GE(openJob, 0);
    // Leaves room for the page link and the page opening between the open-job block and the first
    // data.
    ASSERT_GT(data, openJob + 2);
    // The first data block is exactly the first band, so a band is not cut to fill the buffer. The
    // second band follows as the very next block.
    EXPECT_EQ(b[data].bytes.size(), 700000u);
    EXPECT_EQ(Find(b, SPLTAG_DATA, data + 1), data + 1);
}

TEST(Contone11880, ChartModePageOpeningIsTheOpenPageText) {
    ClassRig<CPro11880> rig(167, "first_band.chunks=1b70\n");
    rig.ojs.chartMode = 1;
    ASSERT_EQ(rig.Open(), 0);
    ASSERT_EQ(rig.Page(3), 0);
    const auto& b = rig.host.blocks;
    const int link = Find(b, SPLTAG_PAGE_LINK);
    ASSERT_GE(link, 0);
    ASSERT_EQ(b[link + 1].tag, SPLTAG_OPEN_PAGE);
    // The length is given because the text includes its closing zero byte: without it the string
    // would end at the zero and hold 8 bytes instead of 9.
    EXPECT_EQ(b[link + 1].bytes, std::string("OPENPAGE\0", 9));
}

TEST(Contone11880, LaterPagesOpenWithLinkAndTheirOwnOpening) {
    ClassRig<CPro11880> rig(167, "first_band.chunks=1b70\n");
    ASSERT_EQ(rig.Open(), 0);
    ASSERT_EQ(rig.Page(10), 0);
    // The number of blocks after page one is also the index of the first block of page two, so the
    // searches below start there and cannot hit anything from the first page.
    const size_t firstPage = rig.host.blocks.size();
    ASSERT_EQ(rig.Page(10), 0);
    const auto& b = rig.host.blocks;
    ASSERT_GT(b.size(), firstPage + 2);
    EXPECT_EQ(b[firstPage].tag, SPLTAG_PAGE_LINK);
    EXPECT_EQ(b[firstPage + 1].tag, SPLTAG_OPEN_PAGE);
    // The job set-up belongs to the first page alone.
    EXPECT_EQ(Find(b, SPLTAG_OPEN_JOB, firstPage), -1);
    // The second page's opening carries the plug-in's bytes for it (its InitPage report), ahead
    // of the page's data.
    const auto opening = contone_stub::ParseReports(b[firstPage + 1].bytes);
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(opening[0].kind, "InitPage");
    EXPECT_EQ(opening[0].Int("page"), 2);
    EXPECT_GT(Find(b, SPLTAG_DATA, firstPage), static_cast<int>(firstPage) + 1);
}

// ---- the x900 form

TEST(ContoneX700, PrintStructureByMediaSource) {
    struct Case {
        int model, source, noMargin;
        std::map<std::string, long long> want;
    };
    // Rx = Ry = 720: v = 84, (Ry / 360) * 84 = 168, c = trunc(720 * 14 / 25.4) = 396.
    // Roll NM clear: Py = 17 + 19 + 400 = 436; cut sheet Py = trunc(2970 / 254 * 720) = 8418.
    const Case cases[] = {
        {194,
         9,
         0,
         {{"prt.version", 8},
          {"prt.inputColor", 4},
          {"prt.familyCode", 1},
          {"prt.paperSource", 530},
          {"prt.flags", 0x80000810LL},
          {"prt.topMargin", 19},
          {"prt.borderlessExtension", 84},
          {"prt.paperWidth", 5952},
          {"prt.paperHeight", 436},
          {"prt.printAreaWidth", 5952 - 168},
          {"prt.printAreaHeight", 436 - 168},
          {"prt.imageAreaHeight", 436 - 168}}},
        {196,
         13,
         0,
         {{"prt.inputColor", 7},
          {"prt.paperSource", 4},
          {"prt.topMargin", 84},
          {"prt.borderlessExtension", 0},
          {"prt.paperHeight", 8418},
          {"prt.printAreaHeight", 8418 - 17 - 396},
          {"prt.imageAreaHeight", 8418 - 17 - 396}}},
        {195,
         2,
         0,
         {{"prt.paperSource", 530},
          {"prt.printAreaHeight", 8418 - 17 - 396},
          {"prt.imageAreaHeight", 8418 - 19 - 17}}},
        {195, 5, 0, {{"prt.paperSource", 530}, {"prt.printAreaHeight", 0}, {"prt.imageAreaHeight", 0}}},
        {197,
         9,
         1,
         {{"prt.paperSource", 531},
          {"prt.flags", 0x80000410LL},
          {"prt.topMargin", 0},
          {"prt.borderlessExtension", 84},
          {"prt.paperHeight", 400},
          {"prt.printAreaHeight", 400},
          {"prt.printAreaWidth", 5952 - 22},
          {"prt.imageAreaWidth", 5952 - 24},
          {"trim.version", 1}}},
        {194, 13, 1, {{"prt.paperSource", 264}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " source " << c.source << " NM " << c.noMargin);
        ClassRig<CProx700> rig(c.model);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        ASSERT_EQ(rig.Open(), 0);
        // No page is needed before the report is read: in this form the open-job block leaves at
        // open, unlike the 11880 above.
        const contone_stub::Report r = rig.InitJob();
        ExpectFields(r, c.want);
        EXPECT_EQ(r.Int("jobdata.version"), 3);
    }
}

// Dry time adds 0x40 and density 0x01, so both together give 0x41. Either one is enough for a
// record, but chart mode drops the record even when both are set.
TEST(ContoneX700, MediaOption) {
    struct Case {
        int dryTime, density, chart;
        bool record;
        long long flags;
    };
    const Case cases[] = {{0, 0, 0, false, 0},
                          {60, 0, 0, true, 0x40},
                          {0, 1024, 0, true, 0x01},
                          {60, 1024, 0, true, 0x41},
                          {60, 1024, 1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dryTime << " " << c.density << " " << c.chart);
        ClassRig<CProx700> rig(194);
        rig.ojs.dryTime = c.dryTime;
        rig.ojs.colorDensity = c.density;
        rig.ojs.chartMode = c.chart;
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        // Without a record there are no mediaopt fields in the report to compare, so the case ends
        // here and its flags value is unused.
        if (!c.record) {
            EXPECT_EQ(r.Get("prt.mediaOption"), "null");
            continue;
        }
        ExpectFields(r, {{"mediaopt.Version", 3},
                         {"mediaopt.Flags", c.flags},
                         {"mediaopt.DryTime", c.dryTime},
                         {"mediaopt.ColorDensity", c.density}});
    }
}

TEST(ContoneX700, PageColorTypeAndJobFlow) {
    struct Case {
        int model, colorMode, colorType;
    };
    // The colour type depends on the model as well as on the mode: mode 40 gives 12 on model 196,
    // which reports input colour 7, but stays 4 on model 194, which reports input colour 4.
    const Case cases[] = {{196, 40, 12}, {197, 41, 6}, {196, 4, 4}, {194, 40, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " mode " << c.colorMode);
        ClassRig<CProx700> rig(c.model);
        rig.ojs.outputColorMode = c.colorMode;
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.Page(70), 0);
        ASSERT_EQ(rig.echo->CloseJob(), 0);
        const auto pages = rig.Reports("InitPage");
        ASSERT_EQ(pages.size(), 1u);
        ExpectFields(pages[0], {{"page.version", 3},
                                {"page.colorType", c.colorType},
                                {"page.halftoneMode", 3},
                                {"page.halftoneVersion", 220}});
        // Open job, close block B, cancel A; the page's link and opening with its first line; the
        // plug-in's close-job bytes last.
        const std::vector<uint32_t> tags = rig.host.Tags();
        // The copy of the first five tags below needs at least five blocks; a shorter list would
        // be read past its end.
        ASSERT_GE(tags.size(), 5u);
        const std::vector<uint32_t> head(tags.begin(), tags.begin() + 5);
        EXPECT_EQ(head, (std::vector<uint32_t>{SPLTAG_OPEN_JOB, SPLTAG_CLOSE_JOB, SPLTAG_CANCEL,
                                               SPLTAG_PAGE_LINK, SPLTAG_OPEN_PAGE}));
        EXPECT_EQ(Hex(rig.host.blocks[1].bytes), kCloseB);
        EXPECT_EQ(rig.host.blocks[2].bytes.size(), 57u);
        // There is no page split here, so the InitPage output travels in the page opening and not
        // in the open-job block.
        EXPECT_NE(rig.host.blocks[4].bytes.find("@CSTUB InitPage"), std::string::npos);
        ASSERT_GE(rig.host.blocks.size(), 2u);
        EXPECT_EQ(rig.host.blocks[rig.host.blocks.size() - 2].tag, SPLTAG_CLOSE_PAGE);
        // The close-job tag occurs twice in the stream: as the second block, with the fixed bytes
        // sent at open, and as the last one, which starts with what the plug-in writes when the
        // job is destroyed. A search for the first such tag would find the fixed one.
        EXPECT_EQ(rig.host.blocks.back().tag, SPLTAG_CLOSE_JOB);
        EXPECT_EQ(rig.host.blocks.back().bytes.find("@CSTUB DestroyJob"), 0u);
    }
}

TEST(ContoneX700, ChartModeUsesCloseBlockCAndNoNames) {
    ClassRig<CProx700> rig(194);
    rig.ojs.chartMode = 1;
    ASSERT_EQ(rig.Open(), 0);
    const contone_stub::Report r = rig.InitJob();
    EXPECT_EQ(r.Get("jobdata.jobName"), "null");
    EXPECT_EQ(r.Int("jobdata.jobNameLength"), 0);
    EXPECT_EQ(r.Get("jobdata.userName"), "null");
    // Chart mode adds one bit to the flags of an ordinary job with margins: 0x80000810 becomes
    // 0x80800810.
    EXPECT_EQ(r.Int("prt.flags"), 0x80000810LL | 0x800000);
    ASSERT_GE(rig.host.blocks.size(), 2u);
    // These are the 28 bytes of kCloseB without the five-byte command 4A 45 01 00 00.
    EXPECT_EQ(rig.host.blocks[1].bytes.size(), 23u);
    EXPECT_EQ(Hex(rig.host.blocks[1].bytes), "1B 40 " + kRemote1 + " 4C 44 00 00 1B 00 00 00");
}

TEST(ContonePro79xx, PrintStructureAndMediaOption) {
    struct Case {
        int model, x, y, source, noMargin;
        long long weave;  // microweave bit 0x800
        int inputColor, paperSource;
    };
    const Case cases[] = {
        {144, 720, 720, 1, 0, 0x800, 4, 7},    {187, 1440, 720, 2, 1, 0, 7, 258},
        {3206, 720, 720, 13, 0, 0, 4, 4},      {3208, 720, 720, 13, 1, 0, 7, 264},
        {3202, 720, 360, 9, 1, 0x800, 7, 531}, {145, 720, 720, 5, 0, 0x800, 4, 530},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.x << "x" << c.y << " source " << c.source);
        ClassRig<CPro79xx99xx> rig(c.model);
        rig.ojs.xResolution = c.x;
        rig.ojs.yResolution = c.y;
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        ASSERT_EQ(rig.Open(), 0);
        // A page is printed in all cases, so the report is there whether the set-up left at open
        // or waited for the page.
        ASSERT_EQ(rig.Page(1), 0);  // under page-split routing the job set-up leaves with the page
        const contone_stub::Report r = rig.InitJob();
        ExpectFields(r, {{"prt.version", 8},
                         {"prt.familyCode", 16},
                         {"prt.familyCode2", 16},
                         {"prt.inputColor", c.inputColor},
                         {"prt.paperSource", c.paperSource},
                         {"prt.flags", c.noMargin ? 0x80000410LL : 0x80000810LL},
                         {"mediaopt.Version", 3},
                         {"mediaopt.Flags", 0x11}});
        EXPECT_EQ(r.Int("prt.microWeave") & 0x800, c.weave);
    }
    // Against the 0x11 expected above, a density of 0 takes away 0x01 and the dry time adds 0x40,
    // while 0x10 stays: 0x50.
    ClassRig<CPro79xx99xx> dry(144);
    dry.ojs.dryTime = 30;
    dry.ojs.vacuumPower = 2;
    dry.ojs.colorDensity = 0;
    ASSERT_EQ(dry.Open(), 0);
    ASSERT_EQ(dry.Page(1), 0);
    ExpectFields(dry.InitJob(),
                 {{"mediaopt.Flags", 0x50}, {"mediaopt.DryTime", 30}, {"mediaopt.VacuumPower", 2}});
}

// The rounding differs from the 7700/9700 form, which truncates. The exact sizes are 5952.76 and
// 8418.90, so here they come to 5953 and 8419 where that form has 5952 and 8418. The two must not
// share expected values.
TEST(ContonePro79xx, SheetGeometry) {
    // Cut sheet (source 1) at 720 dpi: Px = trunc(2100 / 254 * 720 + 0.5) = 5953,
    // Py = ceil(2970 / 254 * 720) = 8419; top margin T; other sources: Py = |T| + |B| + IH.
    ClassRig<CPro79xx99xx> sheet(144);
    sheet.ojs.mediaSource = 1;
    ASSERT_EQ(sheet.Open(), 0);
    ASSERT_EQ(sheet.Page(1), 0);
    ExpectFields(sheet.InitJob(), {{"prt.paperWidth", 5953},
                                   {"prt.paperHeight", 8419},
                                   {"prt.topMargin", 17},
                                   {"prt.borderlessExtension", 0}});
    ClassRig<CPro79xx99xx> roll(144);
    // A negative margin shows that magnitudes are added: 17 + 19 + 400 = 436, where a signed sum
    // would give 402. The reported top margin is 19, the job's bottom margin.
    roll.ojs.marginTop = -17;
    ASSERT_EQ(roll.Open(), 0);
    ASSERT_EQ(roll.Page(1), 0);
    ExpectFields(
        roll.InitJob(),
        {{"prt.paperHeight", 17 + 19 + 400}, {"prt.topMargin", 19}, {"prt.borderlessExtension", 84}});
}

// With the page-split flag the x900 form routes the first page like the 11880; at 1440 x 1440 the
// flag is cleared and the open-job block leaves at open.
TEST(ContonePro79xx, PageSplitRouting) {
    ClassRig<CPro79xx99xx> split(144, "first_band.chunks=aa1b70\n");
    ASSERT_EQ(split.Open(), 0);
    // With the split in force nothing of the job set-up may leave at open; it needs the plug-in's
    // first page bytes to find where to cut.
    EXPECT_EQ(Find(split.host.blocks, SPLTAG_OPEN_JOB), -1);
    ASSERT_EQ(split.Page(70), 0);
    ASSERT_EQ(split.Page(70), 0);
    const auto& b = split.host.blocks;
    const int openJob = Find(b, SPLTAG_OPEN_JOB);
    ASSERT_GE(openJob, 0);
    // The scripted chunk is AA 1B 70, so the one byte ahead of ESC p closes the open-job block.
    EXPECT_EQ(b[openJob].bytes.back(), '\xAA');
    EXPECT_EQ(b[openJob + 1].tag, SPLTAG_PAGE_LINK);
    EXPECT_EQ(b[openJob + 2].tag, SPLTAG_OPEN_PAGE);
    EXPECT_GT(Find(b, SPLTAG_DATA), openJob + 2);
    // The second page is opened by its first line; its opening carries the plug-in's bytes for
    // it, which the job set-up did not take.
    const int secondLink = Find(b, SPLTAG_PAGE_LINK, static_cast<size_t>(Find(b, SPLTAG_CLOSE_PAGE)));
    ASSERT_GE(secondLink, 0);
    EXPECT_EQ(b[secondLink + 1].tag, SPLTAG_OPEN_PAGE);
    const auto opening = contone_stub::ParseReports(b[secondLink + 1].bytes);
    ASSERT_EQ(opening.size(), 1u);
    EXPECT_EQ(opening[0].kind, "InitPage");
    EXPECT_EQ(opening[0].Int("page"), 2);
    EXPECT_EQ(b[openJob].bytes.find("page=2"), std::string::npos);
    EXPECT_GT(Find(b, SPLTAG_DATA, static_cast<size_t>(secondLink)), secondLink + 1);

    ClassRig<CPro79xx99xx> full(144);
    full.ojs.xResolution = full.ojs.yResolution = 1440;
    ASSERT_EQ(full.Open(), 0);
    EXPECT_EQ(full.host.Tags().front(), SPLTAG_OPEN_JOB);
}

}  // namespace

namespace {

// ---- SC-T series

struct TRig : ClassRig<CTSeries> {
    explicit TRig(int model) : ClassRig<CTSeries>(model) {
        // The flag is set by hand before Open, and models from 3225 up count as RGB: 3225 then
        // reports input colour 7 and 3224 input colour 4. The cast holds because ClassRig has just
        // created a CTSeries in echo.
        static_cast<CTSeries*>(echo.get())->m_rgb = model >= 3225;
    }
};

// Some sources differ from the 7700/9700 form. Source 2 without noMargin reports 0 for both
// heights and the bare flag 0x80000000, and source 9 has a top margin of 0 where model 194 has 19.
TEST(ContoneTSeries, PrintStructureByMediaSource) {
    struct Case {
        int model, source, noMargin;
        std::map<std::string, long long> want;
    };
    // Rx = Ry = 720 (from the SC-T media table): v = 84, (Ry / 360) * 84 = 168,
    // trunc(720 * 14 / 25.4) = 396; cut sheet Py = trunc(2970 / 254 * 720) = 8418.
    const Case cases[] = {
        {3224,
         9,
         1,
         {{"prt.topMargin", 0},
          {"prt.borderlessExtension", 84},
          {"prt.paperSource", 531},
          {"prt.flags", 0x80000410LL},
          {"trim.version", 1},
          {"prt.inputColor", 4},
          {"prt.familyCode", 1},
          {"prt.familyCode2", 1},
          {"prt.version", 8}}},
        {3222,
         2,
         0,
         {{"prt.printAreaHeight", 0},
          {"prt.imageAreaHeight", 0},
          {"prt.paperSource", 530},
          {"prt.flags", 0x80000000LL},
          {"prt.topMargin", 84},
          {"prt.borderlessExtension", 0}}},
        {3225,
         13,
         0,
         {{"prt.paperSource", 4},
          {"prt.inputColor", 7},
          {"prt.printAreaHeight", 8418 - 17 - 396},
          {"prt.imageAreaHeight", 8418 - 17 - 396},
          {"prt.printAreaWidth", 5952 - 168}}},
        {3225, 13, 1, {{"prt.paperSource", 264}}},
        {3223, 19, 0, {{"prt.paperSource", 279}}},
        {3226,
         9,
         0,
         {{"prt.paperSource", 530},
          {"prt.topMargin", 0},
          {"prt.paperHeight", 17 + 19 + 400},
          {"prt.printAreaHeight", 436 - 168}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " source " << c.source << " NM " << c.noMargin);
        TRig rig(c.model);
        rig.ojs.mediaSource = c.source;
        rig.ojs.noMargin = c.noMargin;
        ASSERT_EQ(rig.Open(), 0);
        const contone_stub::Report r = rig.InitJob();
        // All sizes in the cases rest on 720 dpi, so another resolution ends the test here instead
        // of showing up as a row of wrong sizes.
        ASSERT_EQ(r.Int("prt.xResolution"), 720);
        ExpectFields(r, c.want);
        // No microweave bits of its own: only 0x4 for print direction 0 (here 1).
        EXPECT_EQ(r.Int("prt.microWeave") & 0x804, 0);
        // Comes from the rig's density of 1024.
        EXPECT_EQ(r.Int("mediaopt.Flags") & 0x01, 0x01);
    }
}

TEST(ContoneTSeries, PageColorTypeAndChartModeNames) {
    struct Case {
        int model, colorMode, colorType;
    };
    // Mode 40 gives 12 with the RGB flag and 4 without it, as on model 3222.
    const Case cases[] = {{3225, 40, 12}, {3226, 41, 6}, {3222, 40, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        TRig rig(c.model);
        rig.ojs.outputColorMode = c.colorMode;
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.Page(3), 0);
        const auto pages = rig.Reports("InitPage");
        ASSERT_EQ(pages.size(), 1u);
        ExpectFields(pages[0], {{"page.colorType", c.colorType}, {"page.halftoneMode", 16}});
    }
    // In chart mode the SC-T keeps the names, has no media option record and ends with close C.
    TRig chart(3222);
    chart.ojs.chartMode = 1;
    ASSERT_EQ(chart.Open(), 0);
    const contone_stub::Report r = chart.InitJob();
    EXPECT_EQ(r.Get("jobdata.jobName"), "Job A");
    EXPECT_EQ(r.Get("prt.mediaOption"), "null");
    ASSERT_GE(chart.host.blocks.size(), 3u);
    // Block 1 is the short close sequence and block 2 the cancel sequence, which keeps its 57
    // bytes in chart mode.
    EXPECT_EQ(chart.host.blocks[1].bytes.size(), 23u);
    EXPECT_EQ(chart.host.blocks[2].bytes.size(), 57u);
}

}  // namespace
