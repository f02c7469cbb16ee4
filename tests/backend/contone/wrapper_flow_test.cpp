// The contone driver wrapper's job, page and band flow through the stand-in plug-in: the blocks
// the host receives and their order, the fixed blocks byte for byte, the page-data limit, and
// what happens when the plug-in refuses a job or a page.
#include <gtest/gtest.h>

#include "backend/remote/epson_job_tag.h"
#include "wrapper_rig.h"

namespace {

using contonetest::WrapperRig;

std::string Hex(const std::string& bytes) {
    static const char d[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

const char* kCloseJobHex =
    "1B 40 1B 28 52 08 00 00 52 45 4D 4F 54 45 31 49 52 02 00 00 02 4C 44 00 00 4A 45 01 00 00 1B 00 00 00";

TEST(ContoneWrapperFlow, FixedBlocksByteForByte) {
    EXPECT_EQ(Hex(CECHO::CloseJobSequence()), kCloseJobHex);
    EXPECT_EQ(Hex(CECHO::CancelSequence()), std::string("0C ") + kCloseJobHex);
    const tagRCMDSTRUCT nc = CECHO::AddNozzleCheck();
    ASSERT_EQ(nc.length, 6);
    EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(nc.bytes), 6)), "4E 43 02 00 00 01");
}

// Which stand-in reports each block carries, in the order the host receives the blocks.
std::vector<std::string> BlockSummary(const WrapperRig& rig) {
    std::vector<std::string> out;
    for (const contonetest::Block& b : rig.host.blocks) {
        std::string s = SplTagName(b.tag) ? SplTagName(b.tag) : "?";
        if (b.bytes == CECHO::CloseJobSequence()) s += " close-job sequence";
        if (b.bytes == CECHO::CancelSequence()) s += " cancel sequence";
        for (const auto& r : contone_stub::ParseReports(b.bytes)) s += " " + r.kind;
        out.push_back(s);
    }
    return out;
}

TEST(ContoneWrapperFlow, TwoPageJobBlockOrder) {
    WrapperRig rig(164);  // 8-line bands
    ASSERT_FALSE(rig.echo->Missing()) << rig.echo->Message();
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.Page(20), 0);  // bands of 8, 8 and the last 4 at page close
    EXPECT_EQ(rig.Page(16), 0);  // 8, 8 and an empty one at page close
    EXPECT_EQ(rig.echo->CloseJob(), 0);

    const std::vector<std::string> expected = {
        "SPLTAG_OPEN_JOB InitJob",
        "SPLTAG_CLOSE_JOB close-job sequence",
        "SPLTAG_CANCEL cancel sequence",
        "SPLTAG_OPEN_PAGE InitPage",
        "SPLTAG_DATA BandOut BandOut BandOut",
        "SPLTAG_CLOSE_PAGE TerminatePageEx",
        "SPLTAG_OPEN_PAGE InitPage",
        "SPLTAG_DATA BandOut BandOut BandOut",
        "SPLTAG_CLOSE_PAGE TerminatePageEx",
        "SPLTAG_CLOSE_JOB DestroyJob",
    };
    EXPECT_EQ(BlockSummary(rig), expected);

    const auto bands = rig.Reports("BandOut");
    ASSERT_EQ(bands.size(), 6u);
    EXPECT_EQ(bands[0].Get("page"), "1");
    EXPECT_EQ(bands[3].Get("page"), "2");
    EXPECT_EQ(bands[3].Get("pageBand"), "0");  // the band count starts again on the new page
    for (const auto& b : bands) {
        EXPECT_EQ(b.Get("second"), "null");
        EXPECT_EQ(b.Get("scratch"), "0,0,0");
        EXPECT_EQ(b.Get("bitmap.bytesPerLine"), "64");  // 10 pixels -> 16 -> 64 bytes
    }
    const auto term = rig.Reports("TerminatePageEx");
    ASSERT_EQ(term.size(), 2u);
    EXPECT_EQ(term[1].Get("info.version"), "1");
    EXPECT_EQ(term[1].Get("info.reserved4"), "0");
    EXPECT_EQ(term[1].Get("pageBands"), "3");
    const auto destroy = rig.Reports("DestroyJob");
    ASSERT_EQ(destroy.size(), 1u);
    EXPECT_EQ(destroy[0].Get("pages"), "2");
    EXPECT_EQ(destroy[0].Get("bands"), "6");
    EXPECT_FALSE(rig.echo->WriteFailed());
}

TEST(ContoneWrapperFlow, PageRecord) {
    struct Case {
        int model, quality;
        const char* halftoneMode;
        const char* halftoneVersion;
    } cases[] = {
        {164, 1, "1", "220"},  // base rule: 1
        {136, 0, "3", "180"},  // 3800: the media's halftone list (358: 3, 1) at the mode
        {136, 2, "1", "180"},  // quality 2 moves down to entry 1
    };
    for (const Case& c : cases) {
        WrapperRig rig(c.model);
        rig.ojs.mediaTypeId = 358;
        rig.ojs.quality = c.quality;
        ASSERT_EQ(rig.Open(), 0);
        ASSERT_EQ(rig.echo->OpenPage(), 0);
        rig.echo->ClosePage();
        const auto page = rig.Reports("InitPage");
        ASSERT_EQ(page.size(), 1u) << c.model;
        EXPECT_EQ(page[0].Get("page.version"), "3");
        EXPECT_EQ(page[0].Get("page.colorType"), "4");
        EXPECT_EQ(page[0].Get("page.reserved8"), "0");
        EXPECT_EQ(page[0].Get("page.halftoneMode"), c.halftoneMode) << c.model << " q" << c.quality;
        EXPECT_EQ(page[0].Get("page.halftoneVersion"), c.halftoneVersion) << c.model;
        EXPECT_EQ(page[0].Get("page.reserved16"), "0,0,0,0,0,0");
    }
}

TEST(ContoneWrapperFlow, PluginSilentAtInitJobStillGetsAnEmptyOpenJobBlock) {
    WrapperRig rig(164, "InitJob.silent=1\n");
    ASSERT_EQ(rig.Open(), 0);
    ASSERT_GE(rig.host.blocks.size(), 3u);
    EXPECT_EQ(rig.host.blocks[0].tag, SPLTAG_OPEN_JOB);
    EXPECT_TRUE(rig.host.blocks[0].bytes.empty());
    EXPECT_TRUE(rig.host.blocks[0].nullData);
    rig.echo->CloseJob();
}

TEST(ContoneWrapperFlow, DriverJobRecordLeadsTheOpenJobBlockOfTheX900Models) {
    EPSONJOBTAG tag;
    InitEpsonJobTag(tag);
    tag.chartMode = 1;
    const ByteString record = EpsonJobTagBytes(tag);
    ASSERT_EQ(record.size(), 8848u);
    for (int model : {144, 164}) {
        WrapperRig rig(model);
        rig.ojs.xResolution = rig.ojs.yResolution = 720;
        ASSERT_EQ(rig.Open(&tag), 0) << model;
        const std::string& open = rig.host.blocks.at(0).bytes;
        if (model == 144) {
            ASSERT_GT(open.size(), record.size());
            EXPECT_EQ(open.substr(0, record.size()), record);
            EXPECT_EQ(open.compare(record.size(), 7, "@CSTUB "), 0);
        } else {
            EXPECT_EQ(open.compare(0, 7, "@CSTUB "), 0);
        }
        rig.echo->CloseJob();
    }
}

TEST(ContoneWrapperFlow, PageDataBlocksAtTheOneMebibyteLimit) {
    // The stand-in sends only filler at the bands; band k sends the k-th count. A page of 17
    // lines makes three bands (8, 8 and the last at page close).
    struct Case {
        const char* filler;
        std::vector<size_t> blocks;  // page-data blocks the host gets
    } cases[] = {
        {"1048570,6,1", {1048576, 1}},  // exactly 1 MiB stays buffered; the next byte sends it
        {"1048570,7,0", {1048570, 7}},  // one byte over: the buffer goes out first
        {"1048577,0,0", {1048577}},     // more than the limit into an empty buffer: no empty block
        {"0,0,0", {}},                  // no page data: no data block at all
    };
    for (const Case& c : cases) {
        WrapperRig rig(164, std::string("band.report=0\nband.filler=") + c.filler + "\n");
        ASSERT_EQ(rig.Open(), 0);
        EXPECT_EQ(rig.Page(17), 0);
        std::vector<size_t> sizes;
        for (const auto& b : rig.host.blocks) {
            if (b.tag != SPLTAG_DATA) continue;
            sizes.push_back(b.bytes.size());
            EXPECT_EQ(b.bytes.find_first_not_of('\xEE'), std::string::npos);
        }
        EXPECT_EQ(sizes, c.blocks) << c.filler;
        EXPECT_EQ(rig.host.blocks.back().tag, SPLTAG_CLOSE_PAGE) << c.filler;
        rig.echo->CloseJob();
    }
}

TEST(ContoneWrapperFlow, CallsOutOfOrderAnswerMinus42AndSendNothing) {
    WrapperRig rig(164);
    EXPECT_EQ(rig.echo->OpenPage(), -42);
    EXPECT_EQ(rig.echo->ClosePage(), -42);
    EXPECT_EQ(rig.echo->CloseJob(), -42);
    std::vector<unsigned char> line(40, 1);
    EXPECT_EQ(rig.echo->Print(line.data()), 0);
    EXPECT_TRUE(rig.host.blocks.empty());

    ASSERT_EQ(rig.Open(), 0);
    const size_t opened = rig.host.blocks.size();
    EXPECT_EQ(rig.echo->ClosePage(), -42);  // no page open
    EXPECT_EQ(rig.host.blocks.size(), opened);
    EXPECT_EQ(rig.echo->CloseJob(), 0);
    EXPECT_EQ(rig.echo->CloseJob(), -42);
    EXPECT_EQ(rig.echo->OpenPage(), -42);
    EXPECT_EQ(rig.Reports("DestroyJob").size(), 1u);
}

TEST(ContoneWrapperFlow, WithoutUsablePluginTheJobDoesNotOpen) {
    {
        prntest::ContonePluginFolder empty;
        CECHO echo(empty.folder(), 164, -1);
        EXPECT_TRUE(echo.Missing());
        EXPECT_EQ(echo.Message(),
                  "Files missing in plugins folder:\nE_DHMM56_CSE.plugin, E_KHA61S.plugin, E_DUMWM3.plugin");
        OPENJOBSTRUCT ojs;
        EXPECT_EQ(echo.OpenJob(&ojs, nullptr), -1);
        EXPECT_EQ(echo.OpenPage(), -42);
    }
    {
        // The files are there but the bundle lacks an entry point: the loader is not bound.
        WrapperRig rig(164);
        prntest::ContonePluginFolder folder;
        folder.Install(164, PRN_CONTONE_STUB_NO_RESETJOB);
        CECHO echo(folder.folder(), 164, -1);
        EXPECT_FALSE(echo.Missing());
        EXPECT_EQ(echo.OpenJob(&rig.ojs, nullptr), -1);
        EXPECT_TRUE(rig.host.blocks.empty());
    }
    {
        // A model without files of its own (137) finds only the folder, which exists.
        WrapperRig rig(164);
        CECHO echo(rig.folder.folder(), 137, -1);
        EXPECT_FALSE(echo.Missing());
        EXPECT_EQ(echo.OpenJob(&rig.ojs, nullptr), -1);
        EXPECT_TRUE(rig.host.blocks.empty());
    }
}

TEST(ContoneWrapperFlow, InitJobFailureKeepsNothingAndSendsNothing) {
    WrapperRig rig(164, "InitJob.result=-7\n");
    EXPECT_EQ(rig.Open(), 7);
    EXPECT_FALSE(rig.echo->JobOpen());
    EXPECT_EQ(rig.echo->SpoolState(), nullptr);  // the bytes the plug-in emitted went with it
    EXPECT_TRUE(rig.host.blocks.empty());
    EXPECT_EQ(rig.echo->OpenPage(), -42);
    EXPECT_EQ(rig.echo->CloseJob(), -42);
}

TEST(ContoneWrapperFlow, InitPageFailureKeepsThePluginOutOfThePage) {
    WrapperRig rig(164, "InitPage.result=3\n");
    rig.ojs.imageTop = 10;  // blank lines above the image would make a band at once
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_EQ(rig.echo->OpenPage(), 3);
    EXPECT_FALSE(rig.echo->PageOpen());
    rig.Lines(0, 20);
    EXPECT_EQ(rig.echo->ClosePage(), -42);
    EXPECT_EQ(rig.Reports("BandOut").size(), 0u);
    EXPECT_EQ(rig.Reports("TerminatePageEx").size(), 0u);
    EXPECT_EQ(rig.echo->CloseJob(), 0);
    const auto destroy = rig.Reports("DestroyJob");
    ASSERT_EQ(destroy.size(), 1u);
    EXPECT_EQ(destroy[0].Get("bands"), "0");
    EXPECT_EQ(rig.host.blocks.back().tag, SPLTAG_CLOSE_JOB);
}

TEST(ContoneWrapperFlow, AJobNeverClosedEndsWithThePluginButSendsNothing) {
    WrapperRig rig(164);
    ASSERT_EQ(rig.Open(), 0);
    ASSERT_EQ(rig.echo->OpenPage(), 0);
    rig.Lines(0, 3);
    const size_t sent = rig.host.blocks.size();
    rig.echo.reset();  // the stand-in's job is freed (AddressSanitizer sees any leak)
    EXPECT_EQ(rig.host.blocks.size(), sent);
}

TEST(ContoneWrapperFlow, RefusedBlocksAreReported) {
    WrapperRig rig(164);
    rig.host.refuse = true;
    ASSERT_EQ(rig.Open(), 0);
    EXPECT_TRUE(rig.echo->WriteFailed());
    rig.echo->CloseJob();
    EXPECT_TRUE(rig.echo->WriteFailed());
}

}  // namespace
