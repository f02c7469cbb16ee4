// The stand-in linearization library, called through its table as the module's callers do:
// limited light inks (entries 0/2), failing table requests (9) and its grid limit (15).
#include <gtest/gtest.h>

#include <cstring>

#include "abi/kln_abi.h"
#include "core_test_support.h"
#include "foundation/dynlib.h"

using namespace coretest;

namespace {

// Holds the loaded library for one test. The interface table comes out of the library, so kln may
// be used only while this object lives. A failed load or a missing export leaves kln null, which
// each test asserts against before it calls through the table.
struct StubLibrary {
    StubLibrary() {
        handle = LoadLibrary((StubFolder() + "/kln.dll").c_str());
        auto entry =
            handle ? reinterpret_cast<GetKLNInterfaceFn>(GetProcAddress(handle, kKLNEntryName)) : nullptr;
        kln = entry ? entry() : nullptr;
    }
    ~StubLibrary() {
        if (handle) FreeLibrary(handle);
    }
    void* handle = nullptr;
    KLNInterface* kln = nullptr;
};

}  // namespace

TEST(KLNStub, LimitedLightInksRecord) {
    SKIP_WITHOUT_STUBS();
    StubLibrary lib;
    ASSERT_NE(lib.kln, nullptr);
    ASSERT_NE(lib.kln->MetaPatch, nullptr);
    ASSERT_NE(lib.kln->ReleaseMetaPatch, nullptr);
    EXPECT_NE(lib.kln->ReadScreening, nullptr);  // the screening entry (halftone/screening)
    TempDir dir;
    for (bool limit : {true, false}) {
        const std::string path =
            dir.File("m.kln", std::string("KLNSTUB 2\n") + (limit ? "LIMITLIGHT\n" : ""));
        void* record = nullptr;
        void* handle = nullptr;
        ASSERT_EQ(lib.kln->MetaPatch(path.c_str(), kKLNMetaPatchRequest, &record, &handle), 0);
        int32_t value = -1;
        // The field sits at a byte offset inside an untyped record, so it is copied out instead of
        // being read through a cast pointer, and the copy is taken while the handle is still held.
        std::memcpy(&value, static_cast<char*>(record) + kKLNMetaLimitLightOffset, sizeof value);
        EXPECT_EQ(value, limit ? 42 : 0);
        lib.kln->ReleaseMetaPatch(handle);
    }
    void* record = nullptr;
    void* handle = nullptr;
    EXPECT_LT(lib.kln->MetaPatch("/nonexistent.kln", kKLNMetaPatchRequest, &record, &handle), 0);
    EXPECT_LT(lib.kln->MetaPatch(dir.File("x.kln", "KLNSTUB 1\n").c_str(), 113, &record, &handle), 0);
}

TEST(KLNStub, MalformedFilesAndShortTableListsFail) {
    SKIP_WITHOUT_STUBS();
    StubLibrary lib;
    ASSERT_NE(lib.kln, nullptr);
    TempDir dir;
    std::vector<uint16_t> storage(16 * 256);
    std::vector<uint16_t*> tables;
    for (int t = 0; t < 16; ++t) tables.push_back(storage.data() + t * 256);
    KLNRequest request{};
    request.tablesBegin = tables.data();
    request.tablesEnd = tables.data() + 16;
    request.tablesCap = request.tablesEnd;
    // One defect each: a header without its number, a wrong leading word, a table index of 16
    // where the list holds 0 to 15, a TABLE line with two values after its index, and an unknown
    // keyword.
    for (const char* content : {"KLNSTUB\n", "NOTSTUB 1\n", "KLNSTUB 1\nTABLE 16 1\n",
                                "KLNSTUB 1\nTABLE 0 1 2\n", "KLNSTUB 1\nUNKNOWN\n"}) {
        SCOPED_TRACE(content);
        // Here 0 counts as failure too, unlike MetaPatch, where 0 is success.
        EXPECT_LT(lib.kln->BuildLut(dir.File("bad.kln", content).c_str(), &request), 1);
    }
    // Only the end pointer moves, which leaves 15 tables in the list; the capacity still marks 16.
    request.tablesEnd = tables.data() + 15;
    EXPECT_LT(lib.kln->BuildLut(dir.File("ok.kln", "KLNSTUB 1\n").c_str(), &request), 1);
}

TEST(KLNStub, GridsAboveThirteenNodesAreRefused) {
    SKIP_WITHOUT_STUBS();
    StubLibrary lib;
    ASSERT_NE(lib.kln, nullptr);
    TempDir dir;
    // 14 nodes would reach past the record's field at byte 138920.
    std::string content = "KLNSTUB 1\nMCC 14\n";
    // Writes 3 * 14 * 14 * 14 = 8232 numbers, three per grid node, so the refusal can't come from
    // a file that is short of data.
    for (int i = 0; i < 3 * 14 * 14 * 14; ++i) content += "0 ";
    void* handle = nullptr;
    EXPECT_LT(lib.kln->ReadMCC(dir.File("g.kln", content).c_str(), nullptr, nullptr, nullptr, nullptr,
                               nullptr, &handle),
              0);
    EXPECT_EQ(handle, nullptr);
}
