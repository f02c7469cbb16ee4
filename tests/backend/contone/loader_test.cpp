#include "backend/contone/contone_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "contone_stub/contone_report.h"
#include "foundation/sync.h"
#include "support/contone_plugins.h"

namespace {

using contone_stub::ParseReports;
using contone_stub::Report;
using contone_stub::ReportsOf;
using prntest::ContonePluginFolder;
using prntest::SpoolCapture;

std::atomic<int> g_opens{0};

void* CountingOpen(const char* path) {
    // Counted before dlopen runs, so a failed open counts as well; the test of a file that does
    // not exist yet relies on this.
    ++g_opens;
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the counter starts afresh for each test; bundles loaded by earlier tests stay
        // cached.
        g_opens = 0;
        SetContoneBundleOpener(&CountingOpen);
    }
    // The opener is set through a free function and would outlive the fixture, so it is cleared
    // before the next test.
    void TearDown() override { SetContoneBundleOpener(nullptr); }

    // A fresh copy of a stand-in under the name, so that no earlier test has cached it.
    std::string Plugin(const char* stub, const std::string& name) {
        // A failed copy throws, so a test cannot carry on with a plug-in that was never put in
        // place.
        std::filesystem::copy_file(stub, plugins / name, std::filesystem::copy_options::overwrite_existing);
        return plugins / name;
    }

    // GoogleTest builds a new fixture object for each test, so files put here by one test are not
    // shared through this member with the next.
    ContonePluginFolder plugins;
};

TEST_F(LoaderTest, BindsOnlyWhenEveryRequiredEntryPointIsThere) {
    struct Case {
        const char* name;
        const char* stub;
        bool useBandOut2;
        bool bound;
    };
    const Case cases[] = {
        {"all eight, BandOut", PRN_CONTONE_STUB, false, true},
        {"all eight, BandOut2", PRN_CONTONE_STUB, true, true},
        {"no ResetJob", PRN_CONTONE_STUB_NO_RESETJOB, false, false},
        {"no ResetJob, BandOut2", PRN_CONTONE_STUB_NO_RESETJOB, true, false},
        {"no BandOut2, asked for BandOut2", PRN_CONTONE_STUB_NO_BANDOUT2, true, false},
        {"no BandOut2, asked for BandOut", PRN_CONTONE_STUB_NO_BANDOUT2, false, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Plugin(c.stub, "E_case" + std::to_string(index++) + ".plugin");
        CWrenDLL loader(path.c_str(), c.useBandOut2);
        EXPECT_EQ(loader.IsBound(), c.bound);
        EXPECT_EQ(loader.ErrorText(), c.bound ? "" : "Can't load Epson contone plugin");
        if (c.bound) continue;
        // An unbound loader never calls into the plug-in.
        SpoolCapture capture;
        tagPRTSTRUCT3_11 prt{};
        tagOPTION option{};
        option.spool = &SpoolCapture::Spool;
        option.spoolUser = &capture;
        // Starts as null so that the check below can show that a refused InitJob leaves the
        // caller's handle alone.
        void* handle = nullptr;
        EXPECT_EQ(loader.InitJob(&handle, &prt, &option), CWrenDLL::kNotBound);
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(capture.calls, 0);
    }
    // Six paths, one open each. The three cases that do not bind count too, because a missing
    // entry point can only be noticed once the bundle is open.
    EXPECT_EQ(g_opens, 6);
}

// Both loaders share one path but differ in the flag, so the choice of band function belongs to
// the loader and not to the cached bundle.
TEST_F(LoaderTest, OnlyTheChosenBandFunctionIsForwarded) {
    const std::string path = Plugin(PRN_CONTONE_STUB, "E_band.plugin");
    CWrenDLL bandOut(path.c_str(), false);
    CWrenDLL bandOut2(path.c_str(), true);
    ASSERT_TRUE(bandOut.IsBound() && bandOut2.IsBound());
    tagRECT rect{};
    tagBANDBMP bmp{};
    tagOSDEP3 scratch{};
    // The handle value 1 is no real job. The call has to be turned down before anything uses it as
    // a pointer.
    EXPECT_EQ(bandOut.BandOut2(reinterpret_cast<void*>(1), 0, nullptr, &scratch), CWrenDLL::kNotBound);
    EXPECT_EQ(bandOut2.BandOut(reinterpret_cast<void*>(1), &rect, &bmp, nullptr, &rect, &scratch),
              CWrenDLL::kNotBound);
}

TEST_F(LoaderTest, AFailedLoadIsNotCachedSoALaterJobTriesAgain) {
    // Names a file that does not exist yet. Plugin() later creates it under the same name, so both
    // loaders see the same path.
    const std::string path = plugins / "E_late.plugin";
    CWrenDLL first(path.c_str(), false);
    EXPECT_FALSE(first.IsBound());
    EXPECT_EQ(first.ErrorText(), "Can't load Epson contone plugin");
    EXPECT_EQ(g_opens, 1);

    Plugin(PRN_CONTONE_STUB, "E_late.plugin");
    CWrenDLL second(path.c_str(), false);
    EXPECT_TRUE(second.IsBound());
    EXPECT_EQ(second.ErrorText(), "");
    // The second count proves a real new attempt; a remembered failure would have left it at 1 and
    // the loader unbound.
    EXPECT_EQ(g_opens, 2);
}

TEST_F(LoaderTest, ALoadedPathIsReusedWithoutLoadingAgain) {
    const std::string path = Plugin(PRN_CONTONE_STUB, "E_once.plugin");
    {
        // The inner scope destroys this loader before the file is removed, so the next one can
        // bind only through the cached bundle.
        CWrenDLL first(path.c_str(), false);
        EXPECT_TRUE(first.IsBound());
    }
    // The bundle stays loaded after its loader is gone, even with the file removed.
    std::filesystem::remove(path);
    CWrenDLL second(path.c_str(), false);
    EXPECT_TRUE(second.IsBound());
    // Asking for the other band function is also served from the cache, without another open.
    CWrenDLL third(path.c_str(), true);
    EXPECT_TRUE(third.IsBound());
    EXPECT_EQ(g_opens, 1);
    // The cache compares paths byte-wise: another spelling of the same file is a new entry.
    Plugin(PRN_CONTONE_STUB, "E_once.plugin");
    // folder() ends in a slash, so this spells the same file with an extra "./". The file had to
    // be copied again first, since this path is really opened.
    CWrenDLL viaDot((plugins.folder() + "./E_once.plugin").c_str(), false);
    EXPECT_TRUE(viaDot.IsBound());
    EXPECT_EQ(g_opens, 2);
}

TEST_F(LoaderTest, RefusesAnythingButAFileInAFolder) {
    const char* paths[] = {
        nullptr,
        "",
        "libc.so.6",  // a bare name would be looked for on the library search path
        "E_KHA780.plugin",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path ? path : "null");
        CWrenDLL loader(path, false);
        EXPECT_FALSE(loader.IsBound());
        EXPECT_EQ(loader.ErrorText(), "Can't load Epson contone plugin");
    }
    // A model without a file set hands the bare folder; a folder is never opened.
    Plugin(PRN_CONTONE_STUB, "E_x.plugin");
    // These all contain a slash, so looking for a slash alone would let them through. What follows
    // the last slash is empty, "." or "..", which names no file.
    for (const std::string& path : {plugins.folder(), plugins.folder() + ".", plugins.folder() + "..",
                                    plugins.folder() + "E_x.plugin/"}) {
        SCOPED_TRACE(path);
        CWrenDLL loader(path.c_str(), false);
        EXPECT_FALSE(loader.IsBound());
        EXPECT_EQ(loader.ErrorText(), "Can't load Epson contone plugin");
        void* handle = nullptr;
        tagHTSTRUCT3 page{};
        // The null records show that an unbound loader answers before it looks at its arguments.
        EXPECT_EQ(loader.InitJob(&handle, nullptr, nullptr), CWrenDLL::kNotBound);
        EXPECT_EQ(loader.InitPage(handle, &page), CWrenDLL::kNotBound);
        EXPECT_EQ(loader.TerminatePageEx(handle, nullptr), CWrenDLL::kNotBound);
        EXPECT_EQ(loader.DestroyJob(handle), CWrenDLL::kNotBound);
    }
    // Zero opens means the paths were refused before the opener was reached, unlike a missing file
    // in a folder, which costs one open.
    EXPECT_EQ(g_opens, 0);
}

// Makes only the creation of a mutex fail; other calls asked about get 0, which means no fault.
int FailMutexInit(const char* call) {
    return std::strcmp(call, "pthread_mutex_init") == 0 ? 12 : 0;
}

// The constructor throws a plain C string, so the handler catches const char* and not
// std::exception. The plug-in is copied before the fault is set, which leaves the lock as the only
// thing that can go wrong.
TEST_F(LoaderTest, ALockThatCannotBeMadeLeavesTheConstructorWithItsText) {
    const std::string path = Plugin(PRN_CONTONE_STUB, "E_lock.plugin");
    SysLib::SetSyncFault(&FailMutexInit);
    const char* text = nullptr;
    try {
        CWrenDLL loader(path.c_str(), false);
    } catch (const char* thrown) {
        text = thrown;
    }
    // Cleared before the assertions, because a failing ASSERT leaves the test at once and the
    // fault would stay on for later tests.
    SysLib::SetSyncFault(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "MUTEX_INSTANCE: pthread_mutex_init fail");
}

// A job through the loader and the stand-in: every record field comes back in the reports.
struct Records {
    tagPRTSTRUCT3_11 prt{};
    tagJOBDATA_5 job{};
    tagMEDIAOPT media{};
    tagCUTCOMMAND cut{};
    tagTRIMINFO trim{};
    tagWHITEINFO white{};
    unsigned char optionByte = 11;
    std::string user = "QorUser", name = "Job\n7", platform = "Mac PC", vendor = "Qor ZK Tervo 1.0",
                os = "OSX 10.6";

    // The records point at each other and into this object's own strings. A copy would still point
    // into the original, so use the object in place and keep it alive while the plug-in may read
    // it.
    Records() {
        // The resize has to come before data() is taken below, since growing the string may move
        // its bytes.
        platform.resize(32, '\0');  // the plug-in reads the length given, 32 bytes
        int32_t* words[] = {
            &prt.inputColor,         &prt.familyCode,         &prt.xResolution,    &prt.yResolution,
            &prt.printerXResolution, &prt.printerYResolution, &prt.paperWidth,     &prt.paperHeight,
            &prt.printAreaWidth,     &prt.printAreaHeight,    &prt.imageAreaWidth, &prt.imageAreaHeight,
            &prt.leftMargin,         &prt.topMargin,          &prt.mediaTypeId,    &prt.bitsPerColor,
            &prt.paperSource,        &prt.paperSizeId,        &prt.familyCode2,    &prt.borderlessExtension};
        // Numbers the fields from 100 in list order, so a swapped or shifted field shows up in the
        // report. For example, imageAreaHeight is the twelfth entry and gets 111, and
        // borderlessExtension, the twentieth, gets 119. Reordering the list changes the values
        // expected below.
        int32_t v = 100;
        for (int32_t* w : words) *w = v++;
        prt.version = 11;
        prt.microWeave = 7;
        prt.flags = 0x80010010u;
        prt.allOnes = 0xFFFF;
        prt.cutCommand = &cut;
        prt.mediaOption = &media;
        prt.jobData = &job;
        prt.trimInfo = &trim;
        prt.whiteInfo = &white;
        cut = {1, 2, 0, 0};
        trim = {1, 0, 5000, 6000, 4900, 5900, 0, 0};
        media.Version = 3;
        media.Flags = 0x53;
        media.ColorDensity = 1536;
        media.MediaAdjust = -24;
        media.VacuumPower = 2;
        media.DryTime = 65535;
        white = {1, 1, 12, 22, 1};
        job.version = 3;
        job.options = &optionByte;
        job.optionCount = 1;
        job.userName = user.data();
        job.userNameLength = static_cast<int32_t>(user.size());
        job.jobName = name.data();
        job.jobNameLength = static_cast<int32_t>(name.size());
        job.platform = platform.data();
        job.platformLength = 32;
        job.vendor = vendor.data();
        // Shorter than the string on purpose of the check: the report must stop after ten bytes,
        // at "Qor ZK Ter".
        job.vendorLength = 10;
        job.osVersion = os.data();
        job.osVersionLength = static_cast<int32_t>(os.size());
    }
};

TEST_F(LoaderTest, AJobReachesThePlugInAndItsReportsComeBackThroughTheSpool) {
    // The results 3 and 5 are unusual enough to prove that the return values checked below come
    // from the plug-in and not from the loader.
    plugins.Install(144, PRN_CONTONE_STUB, "TerminatePageEx.result=3\nDestroyJob.result=5\n");
    std::string message;
    // Starts as true, so the assertion passes only if CEpsonLib clears it.
    bool missing = true;
    CEpsonLib files(plugins.folder(), 144, -1, message, missing);
    ASSERT_FALSE(missing) << message;
    CWrenDLL loader(files.MainPath().c_str(), files.UseBandOut2());
    ASSERT_TRUE(loader.IsBound());

    SpoolCapture capture;
    tagOPTION option{};
    files.InitWrenOpt(option, &capture);
    // Set after InitWrenOpt, so the capturing function stands whatever that call put into the
    // record.
    option.spool = &SpoolCapture::Spool;
    Records records;
    void* handle = nullptr;
    ASSERT_EQ(loader.InitJob(&handle, &records.prt, &option), 0);
    ASSERT_NE(handle, nullptr);

    tagHTSTRUCT3 page{};
    page.version = 3;
    page.colorType = 4;
    page.halftoneMode = 1;
    page.halftoneVersion = 220;
    EXPECT_EQ(loader.InitPage(handle, &page), 0);

    const int stride = 64, lines = 8;
    std::vector<unsigned char> band(stride * lines);
    // The value wraps at 256, so byte 37 holds 259 - 256 = 3. The varied pattern lets the checksum
    // notice wrong or shifted rows.
    for (size_t i = 0; i < band.size(); ++i) band[i] = static_cast<unsigned char>(i * 7);
    // The band rectangle counts rows within the buffer, the page rectangle places the same five
    // rows at 8 to 13 on the page. The buffer has eight rows, so three must stay unread.
    tagRECT bandRect{0, 0, 16, 5};
    tagRECT pageRect{0, 8, 16, 13};
    tagBANDBMP bmp{stride, band.data()};
    tagOSDEP3 scratch{{0, 0, 0}};
    loader.BandOut(handle, &bandRect, &bmp, nullptr, &pageRect, &scratch);
    tagTPINFOSTRUCT info{1, 0, 0};
    EXPECT_EQ(loader.TerminatePageEx(handle, &info), 3);
    EXPECT_EQ(loader.DestroyJob(handle), 5);

    const std::vector<Report> reports = ParseReports(capture.bytes);
    // Stops the test here if a report is missing, since the entries are indexed directly below.
    ASSERT_EQ(reports.size(), 5u);
    const Report& init = reports[0];
    ASSERT_EQ(init.kind, "InitJob");
    EXPECT_EQ(init.Int("prt.version"), 11);
    EXPECT_EQ(init.Int("prt.inputColor"), 100);
    EXPECT_EQ(init.Int("prt.familyCode"), 101);
    EXPECT_EQ(init.Int("prt.imageAreaHeight"), 111);
    EXPECT_EQ(init.Int("prt.mediaTypeId"), 114);
    EXPECT_EQ(init.Int("prt.paperSizeId"), 117);
    EXPECT_EQ(init.Int("prt.familyCode2"), 118);
    EXPECT_EQ(init.Int("prt.borderlessExtension"), 119);
    EXPECT_EQ(init.Int("prt.flags"), 0x80010010);
    EXPECT_EQ(init.Int("prt.allOnes"), 0xFFFF);
    EXPECT_EQ(init.Get("prt.reserved128"), "0,0,0,0,0,0,0");
    EXPECT_EQ(init.Int("cut.version"), 1);
    EXPECT_EQ(init.Int("cut.command"), 2);
    EXPECT_EQ(init.Int("trim.imageAreaHeight"), 5900);
    EXPECT_EQ(init.Int("mediaopt.Flags"), 0x53);
    EXPECT_EQ(init.Int("mediaopt.MediaAdjust"), -24);
    EXPECT_EQ(init.Int("mediaopt.DryTime"), 65535);
    EXPECT_EQ(init.Int("white.bandFormat"), 12);
    EXPECT_EQ(init.Int("white.underWhite"), 1);
    EXPECT_EQ(init.Int("jobdata.version"), 3);
    // The option byte 11, shown in hexadecimal.
    EXPECT_EQ(init.Get("jobdata.options"), "0b");
    EXPECT_EQ(init.Get("jobdata.userName"), "QorUser");
    // The line feed comes back as the escape \x0a; the 7 after it is the last character of the job
    // name.
    EXPECT_EQ(init.Get("jobdata.jobName"), "Job\\x0a7");
    std::string platform = "Mac PC";
    // "Mac PC" is 6 bytes, so 26 zero bytes fill the 32 that were declared, and each is reported
    // as an escape.
    for (int i = 0; i < 26; ++i) platform += "\\x00";
    EXPECT_EQ(init.Get("jobdata.platform"), platform);
    EXPECT_EQ(init.Get("jobdata.vendor"), "Qor ZK Ter");
    EXPECT_EQ(init.Int("jobdata.vendorLength"), 10);
    // Never set by Records, so the pointer is still null from the zero initialisation.
    EXPECT_EQ(init.Get("jobdata.mediaName"), "null");
    // The test sets neither name itself; they arrive through the options that CEpsonLib filled for
    // model 144.
    EXPECT_EQ(init.Get("opt.haFile"), "E_KHA780.plugin");
    EXPECT_EQ(init.Get("opt.umwFile"), "E_DUMW07.plugin");
    EXPECT_EQ(init.Int("opt.optionValue"), 0);
    EXPECT_FALSE(init.Has("config.unknown"));

    EXPECT_EQ(reports[1].kind, "InitPage");
    EXPECT_EQ(reports[1].Int("page.halftoneVersion"), 220);
    EXPECT_EQ(reports[1].Int("page.colorType"), 4);
    const Report& b = reports[2];
    ASSERT_EQ(b.kind, "BandOut");
    EXPECT_EQ(b.Int("band.bottom"), 5);
    EXPECT_EQ(b.Int("page.top"), 8);
    EXPECT_EQ(b.Int("bitmap.bytesPerLine"), stride);
    EXPECT_EQ(b.Get("second"), "null");
    EXPECT_EQ(b.Int("rows"), 5);
    // Covers 5 * 64 = 320 of the 512 bytes, the rows inside the band rectangle only.
    EXPECT_EQ(b.Get("crc"), contone_stub::Hex8(contone_stub::Crc32(band.data(), 5 * stride)));
    EXPECT_EQ(reports[3].kind, "TerminatePageEx");
    EXPECT_EQ(reports[3].Int("info.version"), 1);
    EXPECT_EQ(reports[3].Int("result"), 3);
    EXPECT_EQ(reports[4].kind, "DestroyJob");
    EXPECT_EQ(reports[4].Int("bands"), 1);
    for (const Report& r : reports) EXPECT_EQ(r.Get("handle"), init.Get("handle"));
}

TEST_F(LoaderTest, StandInFollowsItsConfiguration) {
    struct Case {
        const char* name;
        const char* config;
        int32_t initJob;
        bool handleSet;
        size_t initReports;
    };
    // A negative result leaves the handle null, while a positive one such as 2 still sets it. The
    // silent setting drops the report without changing the result or the handle.
    const Case cases[] = {
        {"defaults", "", 0, true, 1},
        {"InitJob fails", "InitJob.result=-7\n", -7, false, 1},
        {"InitJob positive", "InitJob.result=2\n", 2, true, 1},
        {"InitJob silent", "InitJob.silent=1\n", 0, true, 0},
        {"silent and failing", "InitJob.silent=1\nInitJob.result=-3\n", -3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps one case's configuration away from the next, although all of
        // them install model 149.
        ContonePluginFolder own;
        own.Install(149, PRN_CONTONE_STUB, c.config);
        std::string message;
        bool missing = true;
        CEpsonLib files(own.folder(), 149, -1, message, missing);
        CWrenDLL loader(files.MainPath().c_str(), files.UseBandOut2());
        ASSERT_TRUE(loader.IsBound());
        SpoolCapture capture;
        tagOPTION option{};
        files.InitWrenOpt(option, &capture);
        option.spool = &SpoolCapture::Spool;
        tagPRTSTRUCT3_11 prt{};
        void* handle = nullptr;
        EXPECT_EQ(loader.InitJob(&handle, &prt, &option), c.initJob);
        EXPECT_EQ(handle != nullptr, c.handleSet);
        EXPECT_EQ(ReportsOf(ParseReports(capture.bytes), "InitJob").size(), c.initReports);
        // The failing cases have no job to destroy, as their handle is still null.
        if (handle != nullptr) loader.DestroyJob(handle);
    }
}

TEST_F(LoaderTest, StandInSendsSetUpChunksFillerAndBandResultsOnRequest) {
    plugins.Install(149, PRN_CONTONE_STUB,
                    "first_band.chunks=1b4041,1b7000\nband.filler=5,0,3\nBandOut2.result=9\nbogus=1\n");
    std::string message;
    bool missing = true;
    CEpsonLib files(plugins.folder(), 149, -1, message, missing);
    // Asks for BandOut2 directly instead of following files.UseBandOut2(), because the bands below
    // go through that function.
    CWrenDLL loader(files.MainPath().c_str(), true);
    SpoolCapture capture;
    tagOPTION option{};
    files.InitWrenOpt(option, &capture);
    option.spool = &SpoolCapture::Spool;
    tagPRTSTRUCT3_11 prt{};
    void* handle = nullptr;
    ASSERT_EQ(loader.InitJob(&handle, &prt, &option), 0);
    const std::vector<Report> init = ParseReports(capture.bytes);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].Get("config.unknown"), "bogus");
    // Drops the InitJob report, so that the captured bytes begin with the output of the first
    // band.
    capture.bytes.clear();

    std::vector<unsigned char> cmyk(32 * 2, 1), white(8 * 2, 2);
    tagBANDDATAINFO records[2] = {{1, {0, 0, 8, 2}, {0, 0, 8, 2}, 32, cmyk.data()},
                                  {1, {0, 0, 8, 2}, {0, 0, 8, 2}, 8, white.data()}};
    tagBANDDATAINFO* list[2] = {&records[0], &records[1]};
    tagOSDEP3 scratch{};
    for (int band = 0; band < 3; ++band) EXPECT_EQ(loader.BandOut2(handle, 2, list, &scratch), 9);

    // A reference to the live capture, not a copy, so DestroyJob is left until after the checks to
    // keep its output out of them.
    const std::string& out = capture.bytes;
    // The job's first band starts with the two chunks, each sent on its own.
    ASSERT_GE(out.size(), 5u);
    // The chunks 1b4041 and 1b7000 make six bytes; the first five are compared and the closing
    // zero byte is left out.
    EXPECT_EQ(out.substr(0, 5), std::string("\x1b\x40\x41\x1b\x70", 5));
    const std::vector<Report> bands = ParseReports(out);
    ASSERT_EQ(bands.size(), 3u);
    // Records are numbered from 0, so rec1 is the second one, with 8 bytes per line and 2 * 8 = 16
    // bytes in the checksum.
    EXPECT_EQ(bands[0].Int("rec1.bytesPerLine"), 8);
    EXPECT_EQ(bands[0].Get("rec1.crc"), contone_stub::Hex8(contone_stub::Crc32(white.data(), 16)));
    EXPECT_EQ(bands[2].Int("band"), 2);
    // The three bands add 5, 0 and 3 filler bytes, 8 in all. The count holds only while the chunks
    // and the report text do not contain that byte value.
    EXPECT_EQ(std::count(out.begin(), out.end(), static_cast<char>(contone_stub::kFillerByte)), 8);
    loader.DestroyJob(handle);
}

}  // namespace
