/*
 * Checks how CHTM2LoadLibrary finds a model's bundle, binds its entry points and forwards calls to
 * a library instance. The fixture tests serve a stub's exports from an in-memory registry, so they
 * can omit symbols, inject results, count opens and read the stub's log; the last two tests go
 * through the system loader. Control runs from the constructor, which loads the bundle, through
 * CreateInstance, which yields the handle the other wrappers need, to DeleteInstance or the
 * destructor. The bundle cache and the stub's state outlive a binding, so tests take fresh folders
 * and reset the stub.
 */
#include "backend/surecolor/htm2/htm2_load_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "backend/surecolor/fake_bundles.h"
#include "htm2_stub.h"
#include "support/test_dirs.h"

namespace {

using prntest::FakeBundleRegistry;
using prntest::ScopedBundleLoader;

// Each test gets plug-in folders of its own, since the bundle cache lives for the process.
std::string Folder(const std::string& name) {
    // The counter, not the name, makes the path unique: thirteen calls with "omit" in one loop
    // give thirteen folders. The trailing slash is needed because bundle names are appended
    // without a separator.
    static int n = 0;
    return "/fake/" + std::to_string(++n) + "/" + name + "/PlugIns/";
}

// Counters and injected results sit in the one stub that Stub() returns, so it is reset before and
// after a test. Without that, Deleted() or an injected failure would carry over into the next one.
class HTM2Binding : public ::testing::Test {
protected:
    void SetUp() override { htm2stub::Stub().Reset(); }
    void TearDown() override { htm2stub::Stub().Reset(); }

    // Serves the stand-in for model's bundle under folder, without the omitted names.
    std::string Serve(const std::string& folder, const std::string& bundle,
                      const std::set<std::string>& omit = {}) {
        // This must be the very string the binding builds from folder and model, since opens are
        // counted and cache entries looked up under it.
        const std::string path = folder + bundle;
        registry.Add(path, htm2stub::Exports(omit));
        return path;
    }

    // The loader scope refers to the registry, so the registry is declared first: members are
    // destroyed in reverse order, and it has to outlast the scope.
    FakeBundleRegistry registry;
    ScopedBundleLoader scoped{registry};
};

// Both paths are relative to the plug-in folder, so an expected path is the folder and the entry
// joined as they are.
struct ModelPaths {
    int model;
    const char* ini;
    const char* bundle;
};

TEST_F(HTM2Binding, EachModelNamesItsBundleAndDescription) {
    // The bundle number does not follow the model order: 3213 goes with KG02 and 3217 with KG01.
    // Models 3230 and 3231 share both files.
    const ModelPaths cases[] = {
        {3210, "HTM2/Mac/EPHR_MODULE_MACUB.ini", "HTM2/Mac/EPHR_KG00.plugin"},
        {3213, "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini", "HTM2/Mac/EPHR_KG02.plugin"},
        {3217, "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini", "HTM2/Mac/EPHR_KG01.plugin"},
        {3230, "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini", "HTM2/Mac/EPHR_KG05.plugin"},
        {3231, "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini", "HTM2/Mac/EPHR_KG05.plugin"},
    };
    for (const ModelPaths& c : cases) {
        // A new folder per case makes 3231 load its own bundle; in a common folder it would be
        // served from the entry that 3230 had cached.
        const std::string folder = Folder("paths");
        Serve(folder, c.bundle);
        CHTM2LoadLibrary binding(folder.c_str(), c.model);
        EXPECT_TRUE(binding.IsSupported()) << c.model;
        EXPECT_TRUE(binding.IsLoaded()) << c.model;
        EXPECT_EQ(binding.ModuleIniPath(), folder + c.ini);
        EXPECT_EQ(binding.BundlePath(), folder + c.bundle);
        EXPECT_EQ(binding.LastError(), "");
    }
}

// The cache is keyed by the bundle path, not by model, so 3230 and 3231 in one folder meet in a
// single entry.
TEST_F(HTM2Binding, TwoBindingsLoadTheBundleOnceAndTheR70AliasSharesIt) {
    const std::string folder = Folder("shared");
    const std::string path = Serve(folder, "HTM2/Mac/EPHR_KG05.plugin");
    {
        CHTM2LoadLibrary first(folder.c_str(), 3230);
        CHTM2LoadLibrary second(folder.c_str(), 3230);
        CHTM2LoadLibrary alias(folder.c_str(), 3231);
        EXPECT_TRUE(first.IsLoaded() && second.IsLoaded() && alias.IsLoaded());
        EXPECT_EQ(alias.ModuleIniPath(), first.ModuleIniPath());
    }
    // Three bindings, one open: the first fills the cache and the other two find the path there.
    EXPECT_EQ(registry.OpenCalls(path), 1);
    EXPECT_EQ(CHTM2LoadLibrary::m_PluginMap.count(path), 1u);
    // The bundle stays cached after every binding is gone.
    CHTM2LoadLibrary later(folder.c_str(), 3231);
    EXPECT_TRUE(later.IsLoaded());
    // The count has not moved although the earlier bindings were destroyed, so a binding's
    // destructor does not drop the cache entry.
    EXPECT_EQ(registry.OpenCalls(path), 1);
}

// Two refusals are told apart here: 0x7F000000 when there is no entry point to call, and
// 0x0A000000 when there is no instance handle.
TEST_F(HTM2Binding, UnsupportedModelLoadsNothingAndRefusesEveryCall) {
    const std::string folder = Folder("unsupported");
    CHTM2LoadLibrary binding(folder.c_str(), 3209);
    EXPECT_FALSE(binding.IsSupported());
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_EQ(binding.LastError(), "Printer not supported");
    // An unknown model adds no file name, so the bundle path stays the bare folder. The open count
    // at the end of the test is therefore asked for under that string.
    EXPECT_EQ(binding.BundlePath(), folder);
    EXPECT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0x7F000000);
    EXPECT_EQ(binding.LastError(), "Printer not supported");  // CreateInstance leaves it alone
    EXPECT_EQ(binding.StartJob(), 0x0A000000);
    // Unlike CreateInstance, StartJob replaces the text, so the reason the load failed is no
    // longer readable after this call.
    EXPECT_EQ(binding.LastError(), "HTM2 Handle is NULL");
    EXPECT_EQ(registry.OpenCalls(folder), 0);
}

// A failed load leaves no cache entry behind, so a bundle that turns up later can still be loaded
// in the same process.
TEST_F(HTM2Binding, MissingBundleFailsTheLoadAndIsTriedAgainLater) {
    const std::string folder = Folder("missing");
    const std::string path = folder + "HTM2/Mac/EPHR_KG02.plugin";
    {
        CHTM2LoadLibrary binding(folder.c_str(), 3213);
        EXPECT_FALSE(binding.IsLoaded());
        EXPECT_EQ(binding.LastError(), "Can't load Epson contone plugin");
        // Zero means failure here, the opposite of the wrappers, where zero is success. The call
        // tries the load again, which counts as an open of its own.
        EXPECT_EQ(binding.InitializeLibrary(), 0);
        EXPECT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0x7F000000);
        EXPECT_EQ(binding.LastError(), "Can't load Epson contone plugin");
    }
    // An entry stored for the failed path would make the next binding reuse the failure instead of
    // opening the bundle served below.
    EXPECT_EQ(CHTM2LoadLibrary::m_PluginMap.count(path), 0u);
    Serve(folder, "HTM2/Mac/EPHR_KG02.plugin");
    CHTM2LoadLibrary binding(folder.c_str(), 3213);
    EXPECT_TRUE(binding.IsLoaded());
    // The three opens are the first constructor, the explicit InitializeLibrary and the second
    // constructor. CreateInstance on the unloaded binding adds none.
    EXPECT_EQ(registry.OpenCalls(path), 3);
    EXPECT_EQ(htm2stub::Stub().Created(), 0);
}

TEST_F(HTM2Binding, StartJobBeforeCreateInstanceDoesNotReachTheLibrary) {
    const std::string folder = Folder("early");
    Serve(folder, "HTM2/Mac/EPHR_KG00.plugin");
    CHTM2LoadLibrary binding(folder.c_str(), 3210);
    EXPECT_EQ(binding.StartJob(), 0x0A000000);
    EXPECT_EQ(binding.LastError(), "HTM2 Handle is NULL");
    // The stub has seen no handle, so the refusal came from the binding itself, even though the
    // bundle is loaded and exports EPHR_StartJob.
    EXPECT_EQ(htm2stub::Stub().LastHandle(), 0);
}

// The stub answers each call by spooling a tag with its name and running number, so the collected
// text shows that callback and context both arrived intact.
TEST_F(HTM2Binding, CreateInstancePassesTheDescriptionPathCallbackAndContext) {
    const std::string folder = Folder("create");
    Serve(folder, "HTM2/Mac/EPHR_KG01.plugin");
    CHTM2LoadLibrary binding(folder.c_str(), 3217);
    std::string received;
    // The lambda captures nothing, since only then does it convert to a plain function pointer;
    // the target string travels through the context argument instead. The bytes carry no
    // terminator to rely on, hence the explicit length.
    auto collect = [](void* context, signed char* bytes, int32_t length) -> int32_t {
        static_cast<std::string*>(context)->append(reinterpret_cast<char*>(bytes),
                                                   static_cast<std::size_t>(length));
        return 0;
    };
    ASSERT_EQ(binding.CreateInstance(collect, &received), 0);
    ASSERT_NE(binding.Instance(), 0);
    ASSERT_EQ(binding.StartJob(), 0);
    const auto log = htm2stub::Stub().Log(binding.Instance());
    ASSERT_EQ(log.size(), 2u);
    // The first log entry belongs to CreateInstance, and its text is the full description path,
    // with the plug-in folder in front.
    EXPECT_EQ(log[0].text, folder + "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini");
    EXPECT_EQ(received, "[EPHR_CreateInstance #1][EPHR_StartJob #2]");
}

// Every wrapper reports its own missing entry point once an instance exists.
TEST_F(HTM2Binding, AMissingEntryPointShowsOnlyWhenItsOperationIsCalled) {
    // The calls are plain function pointers, so one table can drive wrappers with different
    // signatures.
    struct Case {
        const char* omitted;
        const char* text;
        EPHR_RESULT (*call)(CHTM2LoadLibrary&);
    };
    // Static storage lets the lambdas use these without capturing them, which a conversion to a
    // function pointer would not allow.
    static int32_t buffer[4];
    static int32_t count;
    const Case cases[] = {
        {"EPHR_StartJob", "StartJob is NULL", [](CHTM2LoadLibrary& b) { return b.StartJob(); }},
        {"EPHR_EndJob", "EndJob is NULL", [](CHTM2LoadLibrary& b) { return b.EndJob(); }},
        {"EPHR_StartPage", "StartPage is NULL",
         [](CHTM2LoadLibrary& b) { return b.StartPage(nullptr, 0, nullptr, 0, nullptr); }},
        {"EPHR_EndPage", "EndPage is NULL", [](CHTM2LoadLibrary& b) { return b.EndPage(1); }},
        {"EPHR_BandOut", "BandOut is NULL",
         [](CHTM2LoadLibrary& b) { return b.BandOut(1, nullptr, 0, nullptr); }},
        {"EPHR_SetValue", "SetValue is NULL", [](CHTM2LoadLibrary& b) { return b.SetValue(102, buffer, 1); }},
        {"EPHR_GetValue", "GetValue is NULL",
         [](CHTM2LoadLibrary& b) { return count = 1, b.GetValue(200, buffer, &count); }},
        {"EPHR_EnumPmIndex", "EnumPmIndex is NULL",
         [](CHTM2LoadLibrary& b) { return count = 0, b.EnumPmIndex(nullptr, &count); }},
        {"EPHR_GetPmInfoValue", "GetPmInfoValue is NULL",
         [](CHTM2LoadLibrary& b) { return count = 0, b.GetPmInfoValue(1, 301, nullptr, &count); }},
        {"EPHR_StartRepeatMode", "StartRepeatMode is NULL",
         [](CHTM2LoadLibrary& b) { return b.StartRepeatMode(); }},
        {"EPHR_DoRepeat", "DoRepeat is NULL", [](CHTM2LoadLibrary& b) { return b.DoRepeat(); }},
        {"EPHR_EndRepeatMode", "EndRepeatMode is NULL",
         [](CHTM2LoadLibrary& b) { return b.EndRepeatMode(); }},
        {"EPHR_DeleteInstance", "m_deleteInstance is NULL",
         [](CHTM2LoadLibrary& b) { return b.DeleteInstance(); }},
    };
    for (const Case& c : cases) {
        const std::string folder = Folder("omit");
        Serve(folder, "HTM2/Mac/EPHR_KG02.plugin", {c.omitted});
        // The load succeeds with a symbol missing; the gap is noticed by the wrapper that needs
        // it. For the EPHR_DeleteInstance case the instance cannot be released through the
        // library, and TearDown clears what the stub still holds.
        CHTM2LoadLibrary binding(folder.c_str(), 3213);
        ASSERT_TRUE(binding.IsLoaded()) << c.omitted;
        ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0) << c.omitted;
        EXPECT_EQ(c.call(binding), 0x7F000000) << c.omitted;
        EXPECT_EQ(binding.LastError(), c.text);
    }
    // CreateInstance stands apart from the table because the cases there need a live instance
    // first, which this bundle cannot give.
    const std::string folder = Folder("omit-create");
    Serve(folder, "HTM2/Mac/EPHR_KG02.plugin", {"EPHR_CreateInstance"});
    CHTM2LoadLibrary binding(folder.c_str(), 3213);
    EXPECT_TRUE(binding.IsLoaded());
    EXPECT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0x7F000000);
    EXPECT_EQ(binding.LastError(), "CreateInstance is NULL");
}

// The calls follow the order of a layered page: repeat mode opens, the page is sent and closed,
// DoRepeat runs, then repeat mode ends. Only that last step reports the missing symbol; the ones
// before it succeed.
TEST_F(HTM2Binding, ABundleWithoutEndRepeatModePrintsALayeredPage) {
    const std::string folder = Folder("norepeatend");
    Serve(folder, "HTM2/Mac/EPHR_KG02.plugin", {"EPHR_EndRepeatMode"});
    CHTM2LoadLibrary binding(folder.c_str(), 3213);
    ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0);
    EXPECT_EQ(binding.StartJob(), 0);
    EXPECT_EQ(binding.StartRepeatMode(), 0);
    EXPECT_EQ(binding.StartPage(nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(binding.EndPage(1), 0);
    EXPECT_EQ(binding.DoRepeat(), 0);
    EXPECT_EQ(binding.EndRepeatMode(), 0x7F000000);
    EXPECT_EQ(binding.LastError(), "EndRepeatMode is NULL");
}

// A successful delete clears the handle, so a second one is refused without reaching the library.
// A failed delete keeps the handle, which gives the destructor something to retry.
TEST_F(HTM2Binding, DeleteTwiceIsRefusedAndAFailedDeleteIsRetriedByTheDestructor) {
    const std::string folder = Folder("delete");
    Serve(folder, "HTM2/Mac/EPHR_KG00.plugin");
    {
        CHTM2LoadLibrary binding(folder.c_str(), 3210);
        ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0);
        EXPECT_EQ(binding.DeleteInstance(), 0);
        EXPECT_EQ(binding.Instance(), 0);
        EXPECT_EQ(binding.DeleteInstance(), 0x0A000000);
        EXPECT_EQ(binding.LastError(), "HTM2 Handle is NULL");
    }
    // One deletion for two explicit calls and a destructor: with the handle at zero, the
    // destructor had nothing left to delete.
    EXPECT_EQ(htm2stub::Stub().Deleted(), 1);

    // The final 1 limits the injected failure to a single call. The explicit delete uses it up and
    // the destructor's retry then succeeds.
    htm2stub::Stub().InjectDefault("EPHR_DeleteInstance", {0x04000000, 0, 1});
    {
        CHTM2LoadLibrary binding(folder.c_str(), 3210);
        ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0);
        const EPHR_HANDLE handle = binding.Instance();
        EXPECT_EQ(binding.DeleteInstance(), 0x04000000);
        EXPECT_EQ(binding.LastError(), "Destroy Instance Error(4000000)");
        // If the handle were cleared on failure, the instance would stay alive in the library with
        // nobody able to name it.
        EXPECT_EQ(binding.Instance(), handle);
    }
    // The count runs on from the first block, as the stub was not reset between them: one deletion
    // there and one by this destructor.
    EXPECT_EQ(htm2stub::Stub().Deleted(), 2);
    EXPECT_TRUE(htm2stub::Stub().LiveHandles().empty());
}

// The owner frees its callback context before the binding goes; the destructor's late delete
// must not call back into it.
TEST_F(HTM2Binding, TheDestructorsLateDeleteDoesNotReachTheOwnersCallback) {
    const std::string folder = Folder("late");
    Serve(folder, "HTM2/Mac/EPHR_KG02.plugin");
    auto collect = [](void* context, signed char* bytes, int32_t length) -> int32_t {
        static_cast<std::string*>(context)->append(reinterpret_cast<char*>(bytes),
                                                   static_cast<std::size_t>(length));
        return 0;
    };
    std::string routed;
    {
        // In this block the owner deletes while its context is still valid, so the bytes of the
        // delete are delivered as #2.
        CHTM2LoadLibrary binding(folder.c_str(), 3213);
        ASSERT_EQ(binding.CreateInstance(collect, &routed), 0);
        EXPECT_EQ(binding.DeleteInstance(), 0);  // an ordinary delete still routes its bytes
    }
    EXPECT_EQ(routed, "[EPHR_CreateInstance #1][EPHR_DeleteInstance #2]");

    std::string late;
    {
        CHTM2LoadLibrary binding(folder.c_str(), 3213);
        ASSERT_EQ(binding.CreateInstance(collect, &late), 0);
        // The marker stands for a context that is gone. A delete that still reached the callback
        // would turn it into "freed[EPHR_DeleteInstance #2]".
        late = "freed";
    }
    EXPECT_EQ(late, "freed");
    // The second deletion shows that the destructor did release the instance and merely kept its
    // output from the owner.
    EXPECT_EQ(htm2stub::Stub().Deleted(), 2);
}

// A non-zero result of the wrappers with an error format lands in the last error, the code
// in lower-case hexadecimal without leading zeros; the others leave the text alone.
TEST_F(HTM2Binding, LibraryFailuresAreReturnedUnchangedAndNamedInTheLastError) {
    // An empty text marks a wrapper that returns the library's code without recording it. For the
    // others, 0x0B000000 becomes "b000000": seven digits, as the leading zero is dropped.
    struct Case {
        const char* call;
        EPHR_RESULT injected;
        const char* text;
    };
    const Case cases[] = {
        {"EPHR_EndJob", 0x05000000, "End Job Error(5000000)"},
        {"EPHR_StartPage", 0x0B000000, "Start Page Error(b000000)"},
        {"EPHR_EndPage", 0x0C000000, "End Page Error(c000000)"},
        {"EPHR_BandOut", 0x0D000000, "Band Out Error(d000000)"},
        {"EPHR_StartRepeatMode", 0x06000000, "StartRepeatMode Error(6000000)"},
        {"EPHR_DoRepeat", 0x07000000, "DoRepeat Error(7000000)"},
        {"EPHR_EndRepeatMode", 0x08000000, "EndRepeatMode Error(8000000)"},
        {"EPHR_StartJob", 0x09000000, ""},
        {"EPHR_SetValue", 0x03000000, ""},
    };
    const std::string folder = Folder("errors");
    Serve(folder, "HTM2/Mac/EPHR_KG00.plugin");
    for (const Case& c : cases) {
        // Without this reset the failure of the previous case would still be in force, and the
        // set-up calls below, which must return 0, could fail in its place.
        htm2stub::Stub().Reset();
        // The -1 sets no limit on how often the failure is returned.
        htm2stub::Stub().InjectDefault(c.call, {c.injected, 0, -1});
        CHTM2LoadLibrary binding(folder.c_str(), 3210);
        ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0);
        const std::string call = c.call;
        int32_t value = 1;
        EPHR_RESULT result = 0;
        if (call == "EPHR_StartJob") {
            result = binding.StartJob();
        } else if (call == "EPHR_SetValue") {
            result = binding.SetValue(102, &value, 1);
        } else {
            // Each branch first brings the job to the point where the tested call belongs: a
            // started job, then repeat mode or an open page where needed. The set-up calls are
            // asserted, so a non-zero result can only come from the injected call.
            ASSERT_EQ(binding.StartJob(), 0);
            if (call == "EPHR_EndJob") result = binding.EndJob();
            if (call == "EPHR_StartRepeatMode") result = binding.StartRepeatMode();
            if (call == "EPHR_DoRepeat" || call == "EPHR_EndRepeatMode") {
                ASSERT_EQ(binding.StartRepeatMode(), 0);
                result = call == "EPHR_DoRepeat" ? binding.DoRepeat() : binding.EndRepeatMode();
            }
            if (call == "EPHR_StartPage") result = binding.StartPage(nullptr, 0, nullptr, 0, nullptr);
            if (call == "EPHR_EndPage" || call == "EPHR_BandOut") {
                ASSERT_EQ(binding.StartPage(nullptr, 0, nullptr, 0, nullptr), 0);
                result =
                    call == "EPHR_EndPage" ? binding.EndPage(1) : binding.BandOut(1, nullptr, 0, nullptr);
            }
        }
        EXPECT_EQ(result, c.injected) << c.call;
        EXPECT_EQ(binding.LastError(), c.text) << c.call;
    }
}

// Enumeration takes two calls: one without a buffer to learn the count, one with a buffer to fill.
// The sizing call answers 0x02000000 rather than 0, so callers must not treat that code as a
// failure.
TEST_F(HTM2Binding, PrintModeEnumerationSizesThenFillsWithinTheBuffer) {
    const std::string folder = Folder("enum");
    Serve(folder, "HTM2/Mac/EPHR_KG00.plugin");
    htm2stub::Config config;
    // The indexes are out of numerical order on purpose of the checks below: 7, 3, 12 must come
    // back in table order. Only mode 12 holds two values under one parameter.
    config.printModes = {
        {7, {{301, {3002}}, {304, {241}}}}, {3, {{301, {4000}}}}, {12, {{302, {720, 1440}}}}};
    // The default configuration has to be in place before CreateInstance, because an instance
    // takes it when it is made. A live one is changed with Configure instead.
    htm2stub::Stub().SetDefaultConfig(config);
    CHTM2LoadLibrary binding(folder.c_str(), 3210);
    ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0);

    int32_t count = 0;
    EXPECT_EQ(binding.EnumPmIndex(nullptr, &count), 0x02000000);
    ASSERT_EQ(count, 3);
    int32_t indices[3] = {};
    EXPECT_EQ(binding.EnumPmIndex(indices, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(indices[0], 7);
    EXPECT_EQ(indices[2], 12);

    count = 0;
    // The same two-step protocol applies to the values of a parameter: mode 12 reports 2 entries
    // for 302, then fills in 720 and 1440.
    EXPECT_EQ(binding.GetPmInfoValue(12, 302, nullptr, &count), 0x02000000);
    ASSERT_EQ(count, 2);
    int32_t values[2] = {};
    EXPECT_EQ(binding.GetPmInfoValue(12, 302, values, &count), 0);
    EXPECT_EQ(values[1], 1440);

    // A library that answers more entries than the buffer it was given holds: the count the
    // caller sees stays within the buffer.
    config.enumFillCount = 9;
    ASSERT_TRUE(htm2stub::Stub().Configure(binding.Instance(), config));
    // On input the count is the capacity of the buffer. The stub claims 9 entries, yet the caller
    // must read back 2, or a loop over the count would run past the end of the array.
    count = 2;
    int32_t two[2] = {};
    EXPECT_EQ(binding.EnumPmIndex(two, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(two[1], 3);
}

// The bundle path is the shared object itself: the stand-in's file linked into a plug-in
// folder loads through the system loader, and its call log is reachable from the test.
TEST(HTM2BindingOnDisk, LoadsTheStandInFromThePluginFolder) {
    prntest::TempDir dir;
    const std::string folder = dir.path() + "/PlugIns/";
    std::filesystem::create_directories(folder + "HTM2/Mac");
    // Two different shared objects stand behind the two models: the complete one for 3213 and the
    // one lacking EPHR_EndRepeatMode for 3217.
    std::filesystem::create_symlink(PRN_EPHR_STUB, folder + "HTM2/Mac/EPHR_KG02.plugin");
    std::filesystem::create_symlink(PRN_EPHR_STUB_NOENDREPEATMODE, folder + "HTM2/Mac/EPHR_KG01.plugin");

    // Opening the file the link points to yields the library that the binding loads too, since the
    // loader recognises the same file. Its Library object is therefore the one that logs the
    // binding's calls.
    void* own = dlopen(PRN_EPHR_STUB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(own, nullptr);
    auto library = reinterpret_cast<htm2stub::Library* (*)()>(dlsym(own, "EPHRStub_Library"));
    ASSERT_NE(library, nullptr);
    {
        CHTM2LoadLibrary binding(folder.c_str(), 3213);
        ASSERT_TRUE(binding.IsLoaded());
        ASSERT_EQ(binding.CreateInstance(SpoolCallback, nullptr), 0);
        EXPECT_EQ(binding.StartJob(), 0);
        const auto log = library()->Log(binding.Instance());
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[1].name, "EPHR_StartJob");

        CHTM2LoadLibrary variant(folder.c_str(), 3217);
        ASSERT_TRUE(variant.IsLoaded());
        ASSERT_EQ(variant.CreateInstance(SpoolCallback, nullptr), 0);
        EXPECT_EQ(variant.EndRepeatMode(), 0x7F000000);
        EXPECT_EQ(variant.LastError(), "EndRepeatMode is NULL");
    }
    // Checked after the block, when both destructors have run. The count is 1, not 2, because the
    // variant is a separate shared object with a Library of its own.
    EXPECT_EQ(library()->Deleted(), 1);
    dlclose(own);
}

// The bundle path exists but is a directory, which the system loader cannot open. The error text
// is the same as for a bundle that is absent.
TEST(HTM2BindingOnDisk, ABundleThatIsNotASharedObjectDoesNotLoad) {
    prntest::TempDir dir;
    const std::string folder = dir.path() + "/PlugIns/";
    std::filesystem::create_directories(folder + "HTM2/Mac/EPHR_KG00.plugin");  // a folder, as on the Mac
    CHTM2LoadLibrary binding(folder.c_str(), 3210);
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_EQ(binding.LastError(), "Can't load Epson contone plugin");
}

}  // namespace
