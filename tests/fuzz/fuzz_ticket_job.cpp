// Whole jobs through the module's entry table, for every back-end family, and the capability
// export. The input picks a ticket fixture of tests/data (read with the stand-in host's own
// parser), a model of the fixture's family, the raster, the answers and files of the stand-in
// libraries (the contone plug-in's configuration and files, the HTM2 and print-mode libraries'
// tables and failures, the SC-S50600 print-mode blocks), a spot file, then changes ticket keys:
// types, vectors, removed keys and elements, false element counts, NaN and extreme numbers.
// The host's folders and output file stay fixed (a scratch folder of this process and the
// stand-in libraries of the build), so that the module cannot write elsewhere; the raster
// size is the host's own and stays small.
//
// PRN_FUZZ_FAMILIES (legacy, remote, contone, surecolor, export; comma-separated) keeps a run
// to some groups; without it every group is fuzzed. A value of 0 in every choice keeps the
// fixture as it is, so a one-byte input is the fixture's own job.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/contone/contone_plugin_files.h"
#include "backend/surecolor/fake_bundles.h"
#include "epmc_stub.h"
#include "fuzz_support.h"
#include "htm2_stub.h"
#include "plugin/entry_points.h"
#include "plugin/model_registry.h"
#include "support/fake_ticket_host.h"
#include "support/ticket_fixture.h"

namespace {

constexpr int kSystem = 0, kJobScope = 3, kInfo = 5, kJob = 7, kPaperScope = 10;

struct Fixture {
    const char* file;   // under tests/data
    const char* group;  // the family group of PRN_FUZZ_FAMILIES
};

// The order is the seeds' first byte: new fixtures go at the end.
const Fixture kFixtures[] = {
    {"legacy/c3000.ticket", "legacy"},
    {"legacy/photo2100.ticket", "legacy"},
    {"legacy/pro10000.ticket", "legacy"},
    {"legacy/pro4000.ticket", "legacy"},
    {"legacy/pro5000.ticket", "legacy"},
    {"legacy/pro5500.ticket", "legacy"},
    {"legacy/pro7600.ticket", "legacy"},
    {"legacy/pro9000.ticket", "legacy"},
    {"legacy/r2400.ticket", "legacy"},
    {"remote/sp3800.ticket", "remote"},
    {"remote/sp7900.ticket", "remote"},
    {"remote/spx700.ticket", "remote"},
    {"remote/spx880.ticket", "remote"},
    {"remote/wt7900.ticket", "remote"},
    {"remote/gs6000.ticket", "remote"},
    {"remote/gs6000_two_heaters.ticket", "remote"},
    {"contone/pro3800.ticket", "contone"},
    {"surecolor/s30600_contone.ticket", "surecolor"},
    {"legacy/scs30600.ticket", "surecolor"},
    {"legacy/scs50600.ticket", "surecolor"},
    {nullptr, "export"},  // the capability export instead of a job
};

const char* const kKeys[] = {
#include "ticket_keys.inc"
};

// The stand-in HTM2 bundles the module looks for, and the print-mode library beside them.
const char* const kHtm2Bundles[] = {"EPHR_KG00.plugin", "EPHR_KG01.plugin", "EPHR_KG02.plugin",
                                    "EPHR_KG05.plugin"};
const char* const kHtm2Calls[] = {"EPHR_CreateInstance", "EPHR_StartJob",    "EPHR_StartPage",
                                  "EPHR_BandOut",        "EPHR_EndPage",     "EPHR_EndJob",
                                  "EPHR_SetValue",       "EPHR_GetValue",    "EPHR_EnumPmIndex",
                                  "EPHR_GetPmInfoValue", "EPHR_DoRepeat",    "EPHR_StartRepeatMode",
                                  "EPHR_EndRepeatMode",  "EPHR_EnumPmInfoID"};
const char* const kContoneKeys[] = {
    "InitJob.result",    "InitPage.result", "BandOut.result",    "BandOut2.result", "TerminatePageEx.result",
    "DestroyJob.result", "InitJob.silent",  "first_band.chunks", "band.filler",     "band.report"};
constexpr const char* kContoneStub = "contone_stub.so";
// The SC-S50600 print-mode blocks: name and size.
const std::pair<const char*, size_t> kPrintModeBlocks[] = {
    {"SC50600_NormalPM", 11011}, {"SC50600_SurfacePM", 4971}, {"SC50600_ReversePM", 4979}};

void SilentLog(unsigned, const char*, va_list) {}

int CountingWrite(void* context, int, const void*, int length) {
    *static_cast<long long*>(context) += length;
    return 0;
}

bool Wanted(const char* group) {
    const char* only = getenv("PRN_FUZZ_FAMILIES");
    if (only == nullptr || *only == '\0') return true;
    const std::string list = std::string(",") + only + ",";
    return list.find(std::string(",") + group + ",") != std::string::npos;
}

struct LoadedFixture {
    const Fixture* fixture;
    std::string path;  // the ticket file, read afresh for every job as the tests read it
    int model = 0;
    std::vector<int> models;  // every ID of the model's family, aliases too
};

// The variables of the fixtures: ${KLN}, the stand-in linearization files.
const std::map<std::string, std::string>& Variables() {
    static const std::map<std::string, std::string> variables = {
        {"KLN", std::string(PRN_SOURCE_DIR) + "/tools/kln_stub/fixtures"}};
    return variables;
}

// PRN_FUZZ_TRACE=1 prints what an input chose (fixture, model, raster, keys changed), so that
// a finding can be told by its job and key rather than by its bytes.
void Trace(const char* format, ...) {
    static const bool on = getenv("PRN_FUZZ_TRACE") != nullptr;
    if (!on) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

[[noreturn]] void Fatal(const std::string& what) {
    std::fprintf(stderr, "fuzz_ticket_job: %s\n", what.c_str());
    abort();
}

struct Process {
    std::string folder;  // install, temporary, print and screening folder
    std::string app;     // the application folder: stand-in libraries and PlugIns/
    std::vector<std::unique_ptr<LoadedFixture>> fixtures;  // the wanted ones
    prntest::FakeBundleRegistry bundles;
    OUTPUT_INTERFACE* api = nullptr;

    Process() {
        folder = prnfuzz::Folder();
        app = folder + "/app";
        const std::string plugins = app + "/PlugIns/";
        std::filesystem::create_directories(plugins + "HTM2/Mac");
        std::filesystem::create_directories(plugins + "SC_S50600");
        std::filesystem::create_directories(app + "/variants");
        for (const char* lib : {"kln.dll", "DbgOut.dll"})
            std::filesystem::create_symlink(std::string(PRN_STUB_DIR) + "/" + lib, app + "/" + lib);
        std::filesystem::copy_file(std::string(PRN_STUB_DIR) + "/" + kContoneStub,
                                   app + "/variants/" + kContoneStub);
        for (const char* name : kHtm2Bundles) bundles.Add(plugins + "HTM2/Mac/" + name, htm2stub::Exports());
        bundles.Add(plugins + "HTM2/Mac/EPMC.plugin", epmcstub::Exports());
        SetBundleLoader(&bundles);

        // Each fixture must load and name a model of a built family: a fixture whose keys
        // never reach the module would fuzz nothing but the refusal of an empty ticket.
        for (const Fixture& f : kFixtures) {
            if (!Wanted(f.group)) continue;
            auto loaded = std::make_unique<LoadedFixture>();
            loaded->fixture = &f;
            if (f.file != nullptr) {
                const std::string path = std::string(PRN_TEST_DATA_DIR) + "/" + f.file;
                loaded->path = path;
                prntest::FakeTicketHost host;
                const std::string error = prntest::LoadTicketFixture(host, path, kJob, Variables());
                if (!error.empty()) Fatal(error);
                const std::optional<int> model = host.GetInt(kJobScope, kJob, "Output/Prn/Printer/Model");
                const ModelFamilyRow* row = model ? FindModelFamily(*model) : nullptr;
                if (!row || !row->openJob) Fatal(path + ": no model of a built family");
                loaded->model = *model;
                for (const ModelFamilyRow& r : ModelFamilies()) {
                    if (std::string(r.family) != row->family) continue;
                    for (const ModelIdRange& ids : r.ids)
                        for (int id = ids.first; id <= ids.last; ++id) loaded->models.push_back(id);
                }
                for (const ModelAlias& a : ModelAliases())
                    if (std::find(loaded->models.begin(), loaded->models.end(), a.base) !=
                        loaded->models.end())
                        loaded->models.push_back(a.alias);
                InstallContoneFiles(loaded->models);
            }
            fixtures.push_back(std::move(loaded));
        }
        if (fixtures.empty()) Fatal("PRN_FUZZ_FAMILIES names no group");
        InitialiseLib(&SilentLog);
        api = static_cast<OUTPUT_INTERFACE*>(GetInterface(-1));
        if (!api) Fatal("no entry table");
    }

    // The contone models' plug-in files, the main one a link to the stand-in.
    void InstallContoneFiles(const std::vector<int>& models) {
        for (int id : models)
            if (const std::optional<ContonePluginFileSet> set = FindContonePluginFileSet(id))
                PlaceFiles(*set, 0, std::string());
    }

    // The model's three files: all there (0), or one of them missing (1 the main plug-in, 2 the
    // configuration, 3 the UMW file). The main plug-in is a hard link of the stand-in (a
    // regular file), replaced in one step so that a copy the module has loaded stays whole. The
    // module keeps a plug-in loaded once for later jobs, so its variants without an export are
    // not fuzzed: the first variant loaded would answer for every later run.
    void PlaceFiles(const ContonePluginFileSet& set, int missing, const std::string& config) {
        const std::string plugins = app + "/PlugIns/";
        const std::string main = plugins + set.mainPlugin;
        if (missing == 1) {
            unlink(main.c_str());
        } else {
            const std::string next = main + ".next";
            unlink(next.c_str());
            if (link((app + "/variants/" + kContoneStub).c_str(), next.c_str()) != 0 ||
                rename(next.c_str(), main.c_str()) != 0)
                Fatal("cannot place the stand-in plug-in " + main);
        }
        const std::string ha = "app/PlugIns/" + std::string(set.haFile);
        const std::string umw = "app/PlugIns/" + std::string(set.umwFile);
        if (missing == 2)
            unlink((folder + "/" + ha).c_str());
        else
            prnfuzz::WriteInput(ha, reinterpret_cast<const uint8_t*>(config.data()), config.size());
        if (missing == 3)
            unlink((folder + "/" + umw).c_str());
        else
            prnfuzz::WriteInput(umw, nullptr, 0);
    }
};

double Number(FuzzedDataProvider& in) {
    static const double kSpecial[] = {0.0,
                                      -0.0,
                                      1.0,
                                      -1.0,
                                      std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      DBL_MAX,
                                      -DBL_MAX,
                                      DBL_MIN,
                                      std::numeric_limits<double>::denorm_min(),
                                      2147483647.0,
                                      -2147483648.0,
                                      4294967296.0,
                                      1e300,
                                      360.0,
                                      720.0,
                                      1440.0,
                                      2880.0,
                                      0.5};
    if (in.ConsumeBool()) return in.PickValueInArray(kSpecial);
    return in.ConsumeFloatingPoint<double>();
}

int Integer(FuzzedDataProvider& in) {
    static const int kSpecial[] = {0, 1, -1, 2, 3, 4, 6, 7, 8, INT_MAX, INT_MIN, 65535, 65536, 255, 256};
    if (in.ConsumeBool()) return in.PickValueInArray(kSpecial);
    return in.ConsumeIntegral<int>();
}

void Mutate(FuzzedDataProvider& in, prntest::FakeTicketHost& host, int model) {
    const int ops = in.ConsumeIntegralInRange(0, 24);
    for (int op = 0; op < ops && in.remaining_bytes() > 0; ++op) {
        const std::string key = in.PickValueInArray(kKeys);
        const int where = in.ConsumeIntegralInRange(0, 5);
        const int scope = where == 0 ? kSystem : where == 1 ? kInfo : kJobScope;
        const int handle = scope == kSystem ? 0 : scope == kInfo ? model : kJob;
        const int kind = in.ConsumeIntegralInRange(0, 10);
        static const char* const kKinds[] = {
            "int",           "double",  "string",          "unsigned",    "int vector", "double vector",
            "string vector", "removed", "element removed", "false count", "bytes"};
        Trace("key %d:%d %s: %s", scope, handle, key.c_str(), kKinds[kind]);
        switch (kind) {
            case 0: {
                const int v = Integer(in);
                Trace("  = %d", v);
                host.SetInt(scope, handle, key, v);
                break;
            }
            case 1: {
                const double v = Number(in);
                Trace("  = %g", v);
                host.SetDouble(scope, handle, key, v);
                break;
            }
            case 2:
                host.SetString(scope, handle, key, in.ConsumeRandomLengthString(64));
                break;
            case 3:
                host.SetUnsigned(scope, handle, key, in.ConsumeIntegral<unsigned>());
                break;
            case 4: {
                const size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
                std::vector<int> v;
                for (size_t i = 0; i < n; ++i) v.push_back(Integer(in));
                host.SetVector(scope, handle, key, v);
                break;
            }
            case 5: {
                const size_t n = in.ConsumeIntegralInRange<size_t>(0, 24);
                std::vector<double> v;
                for (size_t i = 0; i < n; ++i) v.push_back(Number(in));
                host.SetVector(scope, handle, key, v);
                break;
            }
            case 6: {
                const size_t n = in.ConsumeIntegralInRange<size_t>(0, 8);
                std::vector<std::string> v;
                for (size_t i = 0; i < n; ++i) v.push_back(in.ConsumeRandomLengthString(24));
                host.SetVector(scope, handle, key, v);
                break;
            }
            case 7:
                host.RemoveKey(scope, handle, key);
                break;
            case 8:
                host.RemoveElement(scope, handle, key, in.ConsumeIntegralInRange(-1, 30));
                break;
            case 9:
                host.SetReportedCount(scope, handle, key, Integer(in));
                break;
            default:
                host.SetBytes(scope, handle, key, in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 32)));
                break;
        }
    }
}

// ---- the stand-in libraries' answers ----

// The contone plug-in's configuration file: some of its keys with values of every kind.
std::string ContoneConfig(FuzzedDataProvider& in) {
    std::string text;
    const int lines = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < lines; ++i) {
        const std::string key = in.PickValueInArray(kContoneKeys);
        std::string value;
        switch (in.ConsumeIntegralInRange(0, 3)) {
            case 0:
                value = std::to_string(Integer(in));
                break;
            case 1: {  // hex chunks
                const int chunks = in.ConsumeIntegralInRange(1, 3);
                for (int c = 0; c < chunks; ++c) {
                    if (c > 0) value += ',';
                    for (uint8_t b : in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 12))) {
                        char hex[3];
                        std::snprintf(hex, sizeof hex, "%02x", b);
                        value += hex;
                    }
                }
                break;
            }
            case 2: {  // byte counts, small enough to stay fast
                const int counts = in.ConsumeIntegralInRange(1, 4);
                for (int c = 0; c < counts; ++c)
                    value += (c > 0 ? "," : "") + std::to_string(in.ConsumeIntegralInRange(-2, 4096));
                break;
            }
            default:
                value = in.ConsumeRandomLengthString(16);
                break;
        }
        text += key + "=" + value + "\n";
    }
    return text;
}

htm2stub::Config Htm2Config(FuzzedDataProvider& in) {
    htm2stub::Config config;
    // The base resolution the SureColor models ask for, mostly as a real library answers it.
    static const int32_t kBase[] = {360, 720, 0, -1, 1, 1440, 180, INT_MAX};
    config.getValues = {{200, 360}, {201, 360}};
    if (in.ConsumeBool()) config.getValues[200] = in.PickValueInArray(kBase);
    if (in.ConsumeBool()) config.getValues[201] = in.PickValueInArray(kBase);
    if (in.ConsumeBool()) config.getValues.erase(201);
    const int modes = in.ConsumeIntegralInRange(0, 4);
    static const EPHR_PARAM_ID kParams[] = {301, 302, 303, 304, 319, 422, 423};
    for (int m = 0; m < modes; ++m) {
        htm2stub::PrintMode mode;
        mode.index = in.ConsumeIntegralInRange(-1, 12);
        const int params = in.ConsumeIntegralInRange(0, 7);
        for (int p = 0; p < params; ++p) {
            std::vector<int32_t> values;
            const int count = in.ConsumeIntegralInRange(0, 4);
            for (int v = 0; v < count; ++v) values.push_back(Integer(in));
            mode.values[in.PickValueInArray(kParams)] = values;
        }
        config.printModes.push_back(mode);
    }
    if (in.ConsumeBool()) config.enumFillCount = in.ConsumeIntegralInRange(-1, 8);
    if (in.ConsumeBool() && !config.printModes.empty())
        config.fillAnswers[{config.printModes.front().index, in.PickValueInArray(kParams)}] = Integer(in);
    if (in.ConsumeBool()) config.bandOutBytes = in.ConsumeIntegralInRange(0, 4096);
    if (in.ConsumeBool()) config.chunkSize = in.ConsumeIntegralInRange(0, 64);
    return config;
}

epmcstub::Config EpmcConfig(FuzzedDataProvider& in) {
    epmcstub::Config config;
    const int modes = in.ConsumeIntegralInRange(0, 4);
    for (int m = 0; m < modes; ++m) {
        epmcstub::Mode mode;
        mode.index = in.ConsumeIntegralInRange(-1, 12);
        mode.printModeID = Integer(in);
        static const int32_t kRes[] = {720, 360, 1440, 0, -720, INT_MAX};
        mode.resX = in.PickValueInArray(kRes);
        mode.resY = in.PickValueInArray(kRes);
        mode.mediaType = in.ConsumeBool() ? 4000 : Integer(in);
        mode.passCode = in.ConsumeBool() ? 240 + in.ConsumeIntegralInRange(0, 6) : Integer(in);
        mode.customText = in.ConsumeRandomLengthString(300);
        mode.terminateText = in.ConsumeBool();
        mode.useWhite = in.ConsumeIntegralInRange(-1, 2);
        mode.useMetallic = in.ConsumeIntegralInRange(-1, 2);
        mode.layerMethod = in.ConsumeIntegralInRange(-1, 3);
        mode.layerKind = in.ConsumeIntegralInRange(-1, 3);
        config.modes.push_back(mode);
    }
    if (in.ConsumeBool()) config.sizeAnswer = Integer(in);
    if (in.ConsumeBool()) config.fillCount = in.ConsumeIntegralInRange(-1, 8);
    if (in.ConsumeBool()) config.failAtInfo = in.ConsumeIntegralInRange(0, 4);
    if (in.ConsumeBool()) config.createResult = Integer(in);
    config.deinitialiseFails = in.ConsumeBool();
    return config;
}

// The libraries and files of the job's model, from the input; 0 everywhere leaves the
// stand-ins answering as they do by default and the files as a real installation has them.
void SetUpLibraries(FuzzedDataProvider& in, Process& process, int model) {
    htm2stub::Stub().Reset();
    epmcstub::Stub().Reset();
    htm2stub::Config htm2;
    htm2.getValues = {{200, 360}, {201, 360}};
    if (in.ConsumeBool()) {
        htm2 = Htm2Config(in);
        Trace("HTM2 configured: base %d x %d, %zu print mode(s)",
              htm2.getValues.count(200) ? htm2.getValues[200] : -1,
              htm2.getValues.count(201) ? htm2.getValues[201] : -1, htm2.printModes.size());
    }
    htm2stub::Stub().SetDefaultConfig(htm2);
    const int injections = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < injections; ++i) {
        htm2stub::Injection injection;
        injection.result = in.ConsumeBool() ? 0x01000000 : Integer(in);
        injection.skip = in.ConsumeIntegralInRange(0, 4);
        injection.times = in.ConsumeIntegralInRange(-1, 2);
        const char* call = in.PickValueInArray(kHtm2Calls);
        Trace("HTM2 %s answers 0x%08X after %d calls, %d times", call,
              static_cast<unsigned>(injection.result), injection.skip, injection.times);
        htm2stub::Stub().InjectDefault(call, injection);
    }
    if (in.ConsumeBool()) {
        const epmcstub::Config epmc = EpmcConfig(in);
        Trace("print-mode library configured: %zu mode(s)", epmc.modes.size());
        epmcstub::Stub().SetConfig(epmc);
    }

    if (const std::optional<ContonePluginFileSet> set = FindContonePluginFileSet(model)) {
        const int missing = in.ConsumeIntegralInRange(0, 3);
        const std::string config = in.ConsumeBool() ? ContoneConfig(in) : std::string();
        Trace("contone plug-in files: %s missing; configuration:\n%s",
              missing == 0   ? "none"
              : missing == 1 ? "main"
              : missing == 2 ? "HA"
                             : "UMW",
              config.c_str());
        process.PlaceFiles(*set, missing, config);
    }

    // The print-mode blocks: as installed, changed at a few places, cut short, or missing.
    const int blocks = in.ConsumeIntegralInRange(0, 3);
    for (const auto& [name, size] : kPrintModeBlocks) {
        std::string bytes(size, '\x5A');
        bytes.replace(0, 6, std::string("\x02\x00\x00\x00\x01\x00", 6));
        if (blocks == 1) {
            const int changes = in.ConsumeIntegralInRange(1, 8);
            for (int c = 0; c < changes; ++c)
                bytes[in.ConsumeIntegralInRange<size_t>(0, size - 1)] =
                    static_cast<char>(in.ConsumeIntegral<uint8_t>());
        } else if (blocks == 2) {
            bytes.resize(in.ConsumeIntegralInRange<size_t>(0, size - 1));
        }
        const std::string path = "app/PlugIns/SC_S50600/" + std::string(name) + ".bin";
        if (blocks != 0)
            Trace("print-mode block %s %s", name,
                  blocks == 1   ? "changed"
                  : blocks == 2 ? "cut short"
                                : "missing");
        if (blocks == 3)
            unlink((prnfuzz::Folder() + "/" + path).c_str());
        else
            prnfuzz::WriteInput(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

// A spot file for the screening settings, named by the ticket.
void SetUpSpotFile(FuzzedDataProvider& in, prntest::FakeTicketHost& host) {
    if (!in.ConsumeBool()) return;
    std::vector<uint8_t> bytes(92, 0);
    static const char* const kMagic[] = {"SPT0", "SPT2", "SPTX"};
    std::copy_n(in.PickValueInArray(kMagic), 4, bytes.begin());
    const std::vector<uint8_t> rest = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 2048));
    std::copy_n(rest.begin(), std::min<size_t>(rest.size(), 88), bytes.begin() + 4);
    if (rest.size() > 88) bytes.insert(bytes.end(), rest.begin() + 88, rest.end());
    prnfuzz::WriteInput("job.spt", bytes.data(), bytes.size());
    Trace("spot file of %zu bytes", bytes.size());
    host.SetString(kJobScope, kJob, "Output/Prn/ZRU/ScreeningFile", "job.spt");
    host.SetInt(kJobScope, kJob, "Output/Prn/ZRU/HalftoneMode", in.ConsumeBool() ? 6 : 7);
}

// The host's fixed folders, whatever the input changed.
void FixFolders(prntest::FakeTicketHost& host, const Process& process) {
    host.SetInt(kSystem, 0, "Debug/Level", 0);
    host.SetString(kSystem, 0, "System/InstallFolder", process.folder);
    host.SetString(kSystem, 0, "System/Folders/ApplicationFolder", process.app);
    host.SetString(kSystem, 0, "System/Folders/Temp", process.folder);
    host.SetString(kSystem, 0, "System/Folders/RamDisk", process.folder);
    host.SetString(kSystem, 0, "System/Folders/Print", process.folder);
    host.SetString(kSystem, 0, "System/Folders/SPT", process.folder);
}

// The capability export: the system values changed, paper tickets naming models.
void RunExport(FuzzedDataProvider& in, Process& process) {
    prntest::FakeTicketHost host;
    static const int kOem[] = {0, 1, 2, 6, -1, 99};
    host.SetInt(kSystem, 0, "System/OEMID", in.PickValueInArray(kOem));
    const int papers = in.ConsumeIntegralInRange(0, 4);
    for (int p = 0; p < papers; ++p) {
        const int handle = 100 + p;
        host.AddWalkTicket(p, 0, kPaperScope, handle);
        if (in.ConsumeBool()) {
            std::vector<int> ids;
            const int n = in.ConsumeIntegralInRange(0, 6);
            for (int i = 0; i < n; ++i)
                ids.push_back(in.ConsumeBool() ? in.ConsumeIntegralInRange(100, 3240) : Integer(in));
            host.SetVector(kPaperScope, handle, "Output/Prn/Info/Manufacturer/PrnID", ids);
        } else {
            host.SetString(kPaperScope, handle, "Output/Prn/Info/Manufacturer/PrnID",
                           in.ConsumeRandomLengthString(8));
        }
    }
    const int element = in.ConsumeIntegralInRange(1, 3);
    Mutate(in, host, element);
    FixFolders(host, process);
    const OUTPUT_INTERFACE& api = *process.api;
    PLUGINCONTEXT* context = nullptr;
    if (api.Initialize(&context, nullptr) != 0 || !context) return;
    api.GetOutputInfo(context, host.table(), element);
    api.Terminate(&context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Process process;
    FuzzedDataProvider in(data, size);
    const LoadedFixture& fixture =
        *process.fixtures[in.ConsumeIntegralInRange<size_t>(0, process.fixtures.size() - 1)];
    if (fixture.fixture->file == nullptr) {
        Trace("capability export");
        RunExport(in, process);
        return 0;
    }
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, fixture.models.size());
    const int model = pick == 0 ? fixture.model : fixture.models[pick - 1];
    // The host's raster: small, and now and then no pixels at all (0 keeps a page of 45 x 7).
    const int widthPick = in.ConsumeIntegralInRange(0, 97), heightPick = in.ConsumeIntegralInRange(0, 13);
    const int width = widthPick == 0 ? 45 : widthPick - 2;
    const int height = heightPick == 0 ? 7 : heightPick - 2;
    const int pages = 2 - in.ConsumeIntegralInRange(0, 1);
    Trace("fixture %s, model %d, %d x %d pixels, %d page(s)", fixture.fixture->file, model, width, height,
          pages);

    prntest::FakeTicketHost host;
    if (!prntest::LoadTicketFixture(host, fixture.path, kJob, Variables()).empty()) abort();
    host.SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", model);
    // A small piece of media, as most fixtures have: a back-end that feeds the whole sheet
    // would spend seconds of every run on an A4 page of blank lines.
    for (const auto& [key, most] :
         {std::pair{"Output/Prn/Media/Size/Width", 40.0}, {"Output/Prn/Media/Size/Height", 30.0}})
        if (const std::optional<double> v = host.GetDouble(kJobScope, kJob, key); v && *v > most)
            host.SetDouble(kJobScope, kJob, key, most);
    host.SetInt(kJobScope, kJob, "Process/OutWidthPixel", width);
    host.SetInt(kJobScope, kJob, "Process/OutHeightPixel", height);
    SetUpLibraries(in, process, model);
    SetUpSpotFile(in, host);
    Mutate(in, host, model);
    // Fixed, whatever the input changed: the folders, the output file and a quiet log.
    FixFolders(host, process);
    host.SetString(kJobScope, kJob, "Process/OutputFilePath", process.folder + "/job.prn");

    // The host's line, as the stand-in host lays it out: its own channels a pixel.
    int channels = 4;
    if (auto c = host.GetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode"); c && *c > 0 && *c <= 32)
        channels = *c;
    if (auto c = host.GetInt(kJobScope, kJob, "Process/Components"); c && *c > channels && *c <= 32)
        channels = *c;
    size_t lineBytes = (static_cast<size_t>(width > 0 ? width : 0) * channels + 31) / 32 * 32 + 64;
    // A planar band holds every channel of its lines; the host sends bands of a few lines.
    if (auto format = host.GetInt(kJobScope, kJob, "Output/Input/Format"); format && *format == 1) {
        auto lines = host.GetInt(kJobScope, kJob, "Output/Input/NumOfLines");
        if (lines && *lines > 8) host.SetInt(kJobScope, kJob, "Output/Input/NumOfLines", 8);
        lineBytes =
            std::max(lineBytes, static_cast<size_t>(width > 0 ? width : 0) * std::max(channels, 4) * 8 + 64);
    }
    std::vector<uint8_t> line(lineBytes);
    for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(i * 37 + 11);
    if (in.ConsumeBool()) std::fill(line.begin(), line.end(), 0);

    const OUTPUT_INTERFACE& api = *process.api;
    PLUGINCONTEXT* context = nullptr;
    if (api.Initialize(&context, nullptr) != 0 || !context) return 0;
    long long written = 0;
    JobContext* job = nullptr;
    if (api.OpenJob(context, host.table(), kJob, &job, &CountingWrite, &written) == 0) {
        for (int p = 1; p <= pages; ++p) {
            if (api.OpenPage(context, p, 0, job) < 0) break;
            for (int y = 0; y < std::min(height, 12); ++y) api.WriteLine(context, job, line.data());
            api.ClosePage(context, job);
        }
    }
    if (job) api.CloseJob(context, job);
    api.Terminate(&context);
    return 0;
}
