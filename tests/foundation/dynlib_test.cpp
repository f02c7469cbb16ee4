/*
 * Loads small test libraries, whose paths come from the PRN_FAMILYLIB_ macros, and checks what
 * LoadLibrary, GetProcAddress, FreeLibrary and GetModuleFileName answer for them. Libraries report
 * back in two ways: through counters they export, read by Counter, and through the host log
 * function, which CaptureLog collects in g_calls. The fixture installs that function before each
 * of its tests and removes it afterwards, because both are process-wide. The last two tests need
 * no library and only look at paths.
 */
#include "foundation/dynlib.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

void CaptureLog(unsigned, const char* format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    g_calls.push_back(text);
}

// RTLD_NOLOAD yields a handle only if the library is already in the process, so the probe loads
// nothing itself. A successful probe still adds a reference, and without the dlclose the library
// would stay loaded because of the question.
bool IsLoaded(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

class DynLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        SetModuleHostLog(&CaptureLog);
    }
    void TearDown() override { SetModuleHostLog(nullptr); }
};

// A missing counter gives -1, which matches no expected count, so a library without the export
// fails the check instead of passing as "called 0 times".
int Counter(void* own, const char* name) {
    auto fn = reinterpret_cast<int (*)()>(dlsym(own, name));
    return fn ? fn() : -1;
}

TEST_F(DynLibTest, LoadRefusesLibrariesWhoseInitialiseIsMissingOrFails) {
    struct Case {
        const char* name;
        const char* path;
        bool loads;
        int initCalls;
        int deinitCalls;  // by LoadLibrary
    };
    // A refused library is still deinitialised once by LoadLibrary, even when it has no
    // InitialiseLib at all; a loaded one is not deinitialised until FreeLibrary.
    const Case cases[] = {
        {"no InitialiseLib", PRN_FAMILYLIB_NOINIT, false, 0, 1},
        {"InitialiseLib answers 1", PRN_FAMILYLIB_INITFAILS, false, 1, 1},
        {"InitialiseLib answers 0", PRN_FAMILYLIB_NORMAL, true, 1, 0},
        {"only the low byte counts", PRN_FAMILYLIB_LOWBYTE, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A handle of our own keeps the library's counters readable after
        // LoadLibrary closed its handle.
        void* own = dlopen(c.path, RTLD_NOW);
        ASSERT_NE(own, nullptr) << dlerror();
        void* library = LoadLibrary(c.path);
        EXPECT_EQ(library != nullptr, c.loads);
        EXPECT_EQ(Counter(own, "FamilyLibInitCalls"), c.initCalls);
        EXPECT_EQ(Counter(own, "FamilyLibDeinitCalls"), c.deinitCalls);
        if (library != nullptr) {
            auto fn = reinterpret_cast<int (*)()>(GetProcAddress(library, "FamilyLibFunction"));
            ASSERT_NE(fn, nullptr);
            EXPECT_EQ(fn(), 42);
            EXPECT_EQ(GetProcAddress(library, "NoSuchSymbol"), nullptr);
            EXPECT_EQ(FreeLibrary(library), 1);
            // For a library that loaded, the table expects 0 up to here, so a count of 1 shows
            // that FreeLibrary made the call, and made it once.
            EXPECT_EQ(Counter(own, "FamilyLibDeinitCalls"), 1);
        }
        // Our own reference has to go before IsLoaded asks, or it would keep the library in the
        // process whatever LoadLibrary and FreeLibrary did.
        dlclose(own);
        // Nothing is left loaded, whether refused or freed.
        EXPECT_FALSE(IsLoaded(c.path));
    }
    EXPECT_EQ(LoadLibrary("/no/such/library.so"), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
}

TEST_F(DynLibTest, LibraryReceivesTheModulesHostLogFunction) {
    void* library = LoadLibrary(PRN_FAMILYLIB_NORMAL);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"InitialiseLib normal"});
    EXPECT_EQ(FreeLibrary(library), 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"InitialiseLib normal", "DeinitialiseLib normal"}));
}

TEST_F(DynLibTest, FreeWithoutDeinitialiseClosesAndAnswersZero) {
    void* library = LoadLibrary(PRN_FAMILYLIB_NODEINIT);
    ASSERT_NE(library, nullptr);
    // The answer 0 does not mean that the library is still open: the next line shows it gone, so
    // the handle must not be used again.
    EXPECT_EQ(FreeLibrary(library), 0);
    EXPECT_FALSE(IsLoaded(PRN_FAMILYLIB_NODEINIT));
    EXPECT_EQ(FreeLibrary(nullptr), 0);
}

TEST_F(DynLibTest, ModuleFileNameOfALibrary) {
    void* library = LoadLibrary(PRN_FAMILYLIB_NORMAL);
    ASSERT_NE(library, nullptr);
    char buffer[PATH_MAX] = "stale";
    EXPECT_EQ(GetModuleFileName(library, buffer, sizeof buffer), 1);
    // The comparison is by file identity, not by spelling, so a path written differently from the
    // macro still passes.
    EXPECT_TRUE(std::filesystem::equivalent(buffer, PRN_FAMILYLIB_NORMAL)) << buffer;

    char small[8] = "stale";
    EXPECT_EQ(GetModuleFileName(library, small, sizeof small), 1);
    EXPECT_EQ(std::string(small), std::string(buffer).substr(0, 7));  // cut and terminated
    FreeLibrary(library);
}

TEST(HostApplicationPath, BundleIsCutOtherPathsStay) {
    struct Case {
        const char* executable;
        const char* expected;
    };
    // A path is cut after ".app" only if "Contents/MacOS/<name>" follows, with "." parts ignored.
    // "/opt/x" lacks the ending and "/.app" has no name before it, so both stay whole.
    const Case cases[] = {
        {"/Applications/Host.app/Contents/MacOS/Host", "/Applications/Host.app"},
        {"/Applications/Host.app/Contents/MacOS/./Host", "/Applications/Host.app"},
        {"/A/Host.app/Contents/./MacOS/Host", "/A/Host.app"},
        {"/A/Host.app/Contents/MacOS/Host/.", "/A/Host.app"},
        {"Host.app/Contents/MacOS/Host", "Host.app"},
        {"/usr/bin/prnhost", "/usr/bin/prnhost"},
        {"/opt/x/Contents/MacOS/Host", "/opt/x/Contents/MacOS/Host"},
        {"/.app/Contents/MacOS/Host", "/.app/Contents/MacOS/Host"},
        {"prnhost", "prnhost"},
    };
    for (const Case& c : cases) EXPECT_EQ(HostApplicationPath(c.executable), c.expected);
}

TEST(ModuleFileName, NullLibraryGivesTheExecutable) {
    char exe[PATH_MAX] = {};
    // readlink writes no terminator; the zeroed array and the byte held back from its size supply
    // one.
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    char buffer[PATH_MAX] = "stale";
    EXPECT_EQ(GetModuleFileName(nullptr, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, exe);
    char tiny[4] = "abc";
    // Unlike a library's name, which is cut to fit, the executable's name is dropped and the
    // buffer left empty. The result is 0 in both calls here, so only the buffer tells them apart.
    EXPECT_EQ(GetModuleFileName(nullptr, tiny, sizeof tiny), 0);  // does not fit
    EXPECT_STREQ(tiny, "");
}

}  // namespace
