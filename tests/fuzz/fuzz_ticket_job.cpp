// Ticket values through the fake host, then a job of a few lines through the module's entry
// table, for one printer of each back-end family. The input picks the family's ticket fixture,
// then changes keys: types, vectors, removed keys and elements, false element counts, NaN and
// extreme numbers. The host's folders and output file stay fixed (a scratch folder of this
// process and the stand-in libraries of the build), so that the module cannot write elsewhere;
// the raster size is the host's own and stays small.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "fuzz_support.h"
#include "plugin/entry_points.h"
#include "support/fake_ticket_host.h"

namespace {

constexpr int kSystem = 0, kJobScope = 3, kInfo = 5, kJob = 7;

const char* const kFixtures[] = {"legacy/c3000",   "legacy/photo2100", "legacy/pro10000", "legacy/pro4000",
                                 "legacy/pro5000", "legacy/pro5500",   "legacy/pro7600",  "legacy/pro9000",
                                 "legacy/r2400",   "remote/sp3800"};

const char* const kKeys[] = {
#include "ticket_keys.inc"
};

struct Line {
    int scope;
    std::string type, key, value;
};

// The fixtures of tests/data, parsed once: <where> <type> <key> <value...>.
std::vector<std::vector<Line>> LoadFixtures(const std::string& klnFolder) {
    std::vector<std::vector<Line>> all;
    for (const char* name : kFixtures) {
        std::ifstream in(std::string(PRN_TEST_DATA_DIR) + "/" + name + ".ticket");
        if (!in) abort();
        std::vector<Line> lines;
        for (std::string text; std::getline(in, text);) {
            if (text.empty() || text[0] == '#') continue;
            for (size_t at; (at = text.find("${KLN}")) != std::string::npos;) text.replace(at, 6, klnFolder);
            std::istringstream words(text);
            Line l;
            std::string where;
            words >> where >> l.type >> l.key;
            std::getline(words >> std::ws, l.value);
            l.scope = where == "system" ? kSystem : kJobScope;
            lines.push_back(l);
        }
        all.push_back(lines);
    }
    return all;
}

void SilentLog(unsigned, const char*, va_list) {}

int CountingWrite(void* context, int, const void*, int length) {
    *static_cast<long long*>(context) += length;
    return 0;
}

struct Process {
    std::string folder;
    std::vector<std::vector<Line>> fixtures;
    OUTPUT_INTERFACE* api = nullptr;

    Process() {
        folder = prnfuzz::Folder();
        fixtures = LoadFixtures(std::string(PRN_SOURCE_DIR) + "/tools/kln_stub/fixtures");
        InitialiseLib(&SilentLog);
        api = static_cast<OUTPUT_INTERFACE*>(GetInterface(-1));
        if (!api) abort();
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
        switch (in.ConsumeIntegralInRange(0, 10)) {
            case 0:
                host.SetInt(scope, handle, key, Integer(in));
                break;
            case 1:
                host.SetDouble(scope, handle, key, Number(in));
                break;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Process process;
    FuzzedDataProvider in(data, size);
    const size_t family = in.ConsumeIntegralInRange<size_t>(0, std::size(kFixtures) - 1);
    // The host's raster: small, and now and then no pixels at all.
    const int width = in.ConsumeIntegralInRange(-1, 96);
    const int height = in.ConsumeIntegralInRange(-1, 12);
    const int pages = in.ConsumeIntegralInRange(1, 2);

    prntest::FakeTicketHost host;
    int model = 0;
    for (const Line& l : process.fixtures[family]) {
        const int handle = l.scope == kSystem ? 0 : kJob;
        if (l.type == "int") {
            host.SetInt(l.scope, handle, l.key, std::atoi(l.value.c_str()));
            if (l.key == "Output/Prn/Printer/Model") model = std::atoi(l.value.c_str());
        } else if (l.type == "double") {
            host.SetDouble(l.scope, handle, l.key, std::atof(l.value.c_str()));
        } else {
            host.SetString(l.scope, handle, l.key, l.value);
        }
    }
    host.SetInt(kJobScope, kJob, "Process/OutWidthPixel", width);
    host.SetInt(kJobScope, kJob, "Process/OutHeightPixel", height);
    Mutate(in, host, model);
    // Fixed, whatever the input changed: the folders, the output file and a quiet log.
    host.SetInt(kSystem, 0, "Debug/Level", 0);
    host.SetString(kSystem, 0, "System/InstallFolder", process.folder);
    host.SetString(kSystem, 0, "System/Folders/ApplicationFolder", PRN_STUB_DIR);
    host.SetString(kSystem, 0, "System/Folders/Temp", process.folder);
    host.SetString(kSystem, 0, "System/Folders/RamDisk", process.folder);
    host.SetString(kSystem, 0, "System/Folders/Print", process.folder);
    host.SetString(kSystem, 0, "System/Folders/SPT", process.folder);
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
