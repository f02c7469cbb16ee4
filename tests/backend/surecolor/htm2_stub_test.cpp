// The stand-in HTM2 library as the back-end tests rely on it: order checks, call log with
// deep copies, output through the callback in chunks, configuration from a file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "htm2_stub.h"
#include "support/test_dirs.h"

namespace {

struct Chunks {
    std::vector<std::string> chunks;
    // Static so that it fits a plain callback pointer; the object comes back through the context.
    // The explicit length keeps zero bytes in the payload.
    static int32_t Collect(void* context, signed char* bytes, int32_t length) {
        static_cast<Chunks*>(context)->chunks.emplace_back(reinterpret_cast<char*>(bytes),
                                                           static_cast<std::size_t>(length));
        return 0;
    }
};

// Gives each test a freshly reset library with one open instance. Its creation is the first log
// entry, so a test's own calls start at index 1.
class HTM2Stub : public ::testing::Test {
protected:
    void SetUp() override {
        htm2stub::Stub().Reset();
        ASSERT_EQ(lib.CreateInstance(&h, "/x/EPHR_MODULE_MACUB.ini", Chunks::Collect, &out), 0);
    }
    // Runs while out still exists, which matters because the shared library was handed its
    // address.
    void TearDown() override { htm2stub::Stub().Reset(); }
    htm2stub::Library& lib = htm2stub::Stub();
    EPHR_HANDLE h = 0;
    Chunks out;
};

// Walks one job through its legal nesting (job, repeat mode, page) and tries a misplaced call at
// each stage. A refused call must leave the state unchanged: after the refused EndJob, ending
// repeat mode and then the job still succeeds.
TEST_F(HTM2Stub, CallsOutOfOrderAreRefused) {
    EXPECT_EQ(lib.StartPage(h, nullptr, 0, nullptr, 0, nullptr), 0x01000000);  // before StartJob
    ASSERT_EQ(lib.StartJob(h), 0);
    EXPECT_EQ(lib.StartJob(h), 0x01000000);
    EXPECT_EQ(lib.BandOut(h, 1, nullptr, 0, nullptr), 0x01000000);  // outside a page
    EXPECT_EQ(lib.EndPage(h, 1), 0x01000000);
    EXPECT_EQ(lib.DoRepeat(h), 0x01000000);  // outside repeat mode
    EXPECT_EQ(lib.EndRepeatMode(h), 0x01000000);
    ASSERT_EQ(lib.StartRepeatMode(h), 0);
    ASSERT_EQ(lib.StartPage(h, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(lib.DoRepeat(h), 0x01000000);  // inside a page
    ASSERT_EQ(lib.EndPage(h, 1), 0);
    EXPECT_EQ(lib.EndJob(h), 0x01000000);  // repeat mode left open
    ASSERT_EQ(lib.EndRepeatMode(h), 0);
    EXPECT_EQ(lib.EndJob(h), 0);
    // An unknown handle gives a different code from a call out of order.
    EXPECT_EQ(lib.StartJob(999), 0x0A000000);  // unknown instance
}

TEST_F(HTM2Stub, BandOutLogsRectanglesAndBytesAndSendsThePayloadInChunks) {
    htm2stub::Config config;
    config.bandOutBytes = 1100000;
    config.chunkSize = 600000;
    ASSERT_TRUE(lib.Configure(h, config));
    ASSERT_EQ(lib.StartJob(h), 0);
    ASSERT_EQ(lib.StartPage(h, nullptr, 0, nullptr, 0, nullptr), 0);
    std::vector<uint8_t> band(2 * 8);
    for (std::size_t i = 0; i < band.size(); ++i) band[i] = static_cast<uint8_t>(i + 1);
    // Page rows 64 up to but excluding 66 are 2 lines of 8 bytes, the 16 bytes of the band. They
    // are filled with 1 to 16, so the last logged byte is 16.
    tagEPHR_AREA_INFO area{{0, 64, 8, 66}, {0, 0, 8, 2}};
    tagEPHR_BANDBMP_INFO bmp{band.data(), 8, 0};
    tagEPHR_AREA_INFO* areas[] = {&area};
    tagEPHR_BANDBMP_INFO* bmps[] = {&bmp};
    // Drops anything sent by the earlier calls, leaving only BandOut's output to count.
    out.chunks.clear();
    ASSERT_EQ(lib.BandOut(h, 1, areas, 1, bmps), 0);
    band.assign(band.size(), 0);  // the log keeps its own copy
    // A marker naming the call comes first, then the 1100000 bytes split at 600000, leaving
    // 500000.
    ASSERT_EQ(out.chunks.size(), 3u);
    EXPECT_EQ(out.chunks[0], "[EPHR_BandOut #4]");
    EXPECT_EQ(out.chunks[1].size(), 600000u);
    EXPECT_EQ(out.chunks[2].size(), 500000u);
    const auto log = lib.Log(h);
    const htm2stub::LogEntry& entry = log.back();
    ASSERT_EQ(entry.bands.size(), 1u);
    EXPECT_EQ(entry.bands[0].area.page.top, 64);
    EXPECT_EQ(entry.bands[0].area.page.bottom, 66);
    EXPECT_EQ(entry.bands[0].bytes.size(), 16u);
    EXPECT_EQ(entry.bands[0].bytes[15], 16);
}

TEST_F(HTM2Stub, StartPageRecordsAreCopiedDeep) {
    ASSERT_EQ(lib.StartJob(h), 0);
    int32_t white = 218, color = 101, ch0 = 0, ch1 = 1, cmyk = 51, whiteCode = 218, inkSet = 100;
    // Each group pairs a count with a pointer for its inks and again for its channels, so a
    // shallow copy would keep only addresses of these locals.
    tagEPHR_INK_GROUP groups[2] = {{1, &white, 1, &ch0}, {1, &color, 1, &ch1}};
    tagEPHR_BASE_INFO base{0, 1000, 2000, 2, groups, 0, 0};
    tagEPHR_IMAGE_INFO images[2] = {{720, 720, 100, 50, 3, 1, &whiteCode, 1},
                                    {720, 720, 100, 50, 2, 1, &cmyk, 4}};
    tagEPHR_CONVERT_INFO converts[2] = {{0, 1, &white, 4, 0, 0}, {1, 1, &inkSet, 4, 0, 0}};
    ASSERT_EQ(lib.StartPage(h, &base, 2, images, 2, converts), 0);
    // Taken by value, so the checks don't depend on how long the result of Log lives.
    const htm2stub::StartPageCopy page = lib.Log(h).back().page;
    EXPECT_EQ(page.base.paperHeight, 2000);
    EXPECT_EQ(page.inkGroupInks, (std::vector<std::vector<int32_t>>{{218}, {101}}));
    EXPECT_EQ(page.inkGroupChannels, (std::vector<std::vector<int32_t>>{{0}, {1}}));
    ASSERT_EQ(page.images.size(), 2u);
    EXPECT_EQ(page.images[0].kind, 3);
    EXPECT_EQ(page.images[1].channelCount, 4);
    EXPECT_EQ(page.imageCodes, (std::vector<std::vector<int32_t>>{{218}, {51}}));
    EXPECT_EQ(page.convertInks, (std::vector<std::vector<int32_t>>{{218}, {100}}));
}

TEST_F(HTM2Stub, SetValueKeepsIntegersAndTextBuffers) {
    int32_t mode = 400002;
    ASSERT_EQ(lib.SetValue(h, 102, &mode, 1), 0);
    char folder[260] = "Plugins/HTM2/EPMCS50600";
    // The length counts the terminator: 23 characters give 24 raw bytes, while the text form
    // leaves the terminator out.
    ASSERT_EQ(lib.SetValue(h, 418, folder, static_cast<int32_t>(std::strlen(folder) + 1)), 0);
    const auto log = lib.Log(h);
    EXPECT_EQ(log[1].ints, (std::vector<int32_t>{102, 1, 400002}));
    EXPECT_EQ(log[2].text, "Plugins/HTM2/EPMCS50600");
    EXPECT_EQ(log[2].raw.size(), std::strlen(folder) + 1);
}

// Works without the fixture because the configuration file must be in place before the instance is
// created.
TEST(HTM2StubFile, PrintModesValuesAndLogFileComeFromTheFileBesideTheDescription) {
    htm2stub::Stub().Reset();
    prntest::TempDir dir;
    prntest::WriteFile(dir / "EPHR_STUB.ini",
                       "[PrintModes]\nIndices=5, 2\n[PrintMode.5]\n301=3002\n[PrintMode.2]\n304=243\n"
                       "[Values]\n200=7\n[Output]\nLogFile=" +
                           (dir / "calls.log") + "\n");
    htm2stub::Library& lib = htm2stub::Stub();
    EPHR_HANDLE h = 0;
    ASSERT_EQ(lib.CreateInstance(&h, (dir / "EPHR_MODULE_MACUB.ini").c_str(), nullptr, nullptr), 0);
    int32_t count = 0;
    // With no array the call reports the needed count and a distinct code; the second call fills
    // the array in the file's order, 5 before 2, unsorted.
    ASSERT_EQ(lib.EnumPmIndex(h, nullptr, &count), 0x02000000);
    ASSERT_EQ(count, 2);
    int32_t indices[2];
    ASSERT_EQ(lib.EnumPmIndex(h, indices, &count), 0);
    EXPECT_EQ(indices[0], 5);
    EXPECT_EQ(indices[1], 2);
    int32_t value = 0;
    // The count is passed by pointer and still holds 2 from the enumeration, so it is set to the
    // single value asked for.
    count = 1;
    ASSERT_EQ(lib.GetPmInfoValue(h, 2, 304, &value, &count), 0);
    EXPECT_EQ(value, 243);
    count = 1;
    ASSERT_EQ(lib.GetValue(h, 200, &value, &count), 0);
    EXPECT_EQ(value, 7);
    ASSERT_EQ(lib.DeleteInstance(h), 0);
    // Read after DeleteInstance so that the deletion itself is in the log.
    const std::string log = prntest::ReadFile(dir / "calls.log");
    EXPECT_NE(log.find("EPHR_GetPmInfoValue"), std::string::npos);
    EXPECT_NE(log.find("EPHR_DeleteInstance"), std::string::npos);
    htm2stub::Stub().Reset();
}

}  // namespace
