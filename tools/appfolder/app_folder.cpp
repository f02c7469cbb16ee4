// prn_app_folder STUBS: lays out the stand-in application folder STUBS (where the build puts the
// stand-in libraries) as the host's install does, under STUBS/PlugIns/:
//   - every contone model's three plug-in files: the main plug-in a copy of contone_stub.so,
//     the halftone and microweave files empty (the stand-in then answers with its defaults);
//   - the SureColor HTM2 contone models' bundles HTM2/Mac/EPHR_KGxx.plugin (copies of
//     EPHR_stub.so), their module files and the stand-in's print-mode table EPHR_STUB.ini;
//   - the print-mode library HTM2/Mac/EPMC.plugin (a copy of EPMC_stub.so) and the print-mode
//     lists of the layered models (HTM2/EPMC*/printmodes.txt).
// Files the project does not have (the SC-S50600 direct job's print-mode blocks) are not made:
// that job names the file and the folder it misses.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "backend/contone/contone_plugin_files.h"

namespace fs = std::filesystem;

namespace {

// The highest model ID the registry uses, with room to spare.
constexpr int kLastModelId = 4000;

// The HTM2 contone models' bundle and module file under the plug-in folder. The layered models
// (3213, 3217, 3230/3231) choose their print modes through the print-mode library's list as well.
struct Htm2Files {
    int model;
    const char* moduleIni;
    const char* bundle;
};
constexpr Htm2Files kHtm2[] = {
    {3210, "HTM2/Mac/EPHR_MODULE_MACUB.ini", "HTM2/Mac/EPHR_KG00.plugin"},
    {3213, "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini", "HTM2/Mac/EPHR_KG02.plugin"},
    {3217, "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini", "HTM2/Mac/EPHR_KG01.plugin"},
    {3230, "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini", "HTM2/Mac/EPHR_KG05.plugin"},
};

// The stand-in HTM2 library's print modes: media type 4000 at the resolutions and qualities
// of the examples, base resolution 360 x 360.
constexpr const char* kHtm2Modes =
    "; Print modes the stand-in HTM2 library answers (tools/htm2_stub/FORMAT.md)\n"
    "[PrintModes]\n"
    "Indices=400011,400012,400013\n"
    "[PrintMode.400011]\n301=4000\n302=720\n303=720\n304=241\n"
    "[PrintMode.400012]\n301=4000\n302=720\n303=1440\n304=242\n"
    "[PrintMode.400013]\n301=4000\n302=1440\n303=1440\n304=243\n"
    "[Values]\n200=360\n201=360\n";

// The stand-in print-mode library's lists of the layered models (tools/epmc_stub/FORMAT.md):
// media type 4000, print quality 0 at 720 x 720 dpi and 3 at 720 x 1440 dpi, in the pass codes
// of each printer; white and metallic come from the ticket's orders.
struct PrintModeList {
    const char* folder;
    const char* modes;
};
constexpr PrintModeList kPrintModeLists[] = {
    {"HTM2/EPMCS50600", "1 40000 720 720 4000 240 0 0 0 0\n2 40001 720 1440 4000 241 0 0 0 0\n"},
    {"HTM2/EPMCS70600", "1 40000 720 720 4000 240 0 0 0 0\n2 40001 720 1440 4000 241 0 0 0 0\n"},
    {"HTM2/EPMCR706X0", "1 40000 720 720 4000 242 0 0 0 0\n2 40001 720 1440 4000 241 0 0 0 0\n"},
};

bool Copy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::remove(to, ec);  // never write through a link left by hand
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        std::fprintf(stderr, "prn_app_folder: cannot copy %s to %s: %s\n", from.c_str(), to.c_str(),
                     ec.message().c_str());
    return !ec;
}

bool Write(const fs::path& to, const std::string& text) {
    std::error_code ec;
    fs::remove(to, ec);
    std::ofstream out(to, std::ios::binary);
    out << text;
    out.close();
    if (!out) std::fprintf(stderr, "prn_app_folder: cannot write %s\n", to.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prn_app_folder STUBS\n");
        return 2;
    }
    const fs::path stubs = argv[1];
    const fs::path plugins = stubs / "PlugIns";
    std::error_code ec;
    fs::create_directories(plugins / "HTM2/Mac", ec);
    if (ec) {
        std::fprintf(stderr, "prn_app_folder: cannot make %s: %s\n", plugins.c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    std::set<std::string> done;
    int contoneModels = 0;
    for (int model = 0; model <= kLastModelId; ++model) {
        const std::optional<ContonePluginFileSet> set = FindContonePluginFileSet(model);
        if (!set) continue;
        ++contoneModels;
        if (done.insert(set->mainPlugin).second)
            ok = Copy(stubs / "contone_stub.so", plugins / set->mainPlugin) && ok;
        for (const char* empty : {set->haFile, set->umwFile})
            if (done.insert(empty).second) ok = Write(plugins / empty, std::string()) && ok;
    }
    for (const Htm2Files& f : kHtm2) {
        ok = Copy(stubs / "EPHR_stub.so", plugins / f.bundle) && ok;
        ok = Write(plugins / f.moduleIni, std::string()) && ok;
    }
    ok = Write(plugins / "HTM2/Mac/EPHR_STUB.ini", kHtm2Modes) && ok;
    ok = Copy(stubs / "EPMC_stub.so", plugins / "HTM2/Mac/EPMC.plugin") && ok;
    for (const PrintModeList& list : kPrintModeLists) {
        fs::create_directories(plugins / list.folder, ec);
        ok = Write(plugins / list.folder / "printmodes.txt",
                   "# index printModeID resX resY mediaType passCode "
                   "useWhite useMetallic layerMethod layerKind\n" +
                       std::string(list.modes)) &&
             ok;
    }
    std::printf("prn_app_folder: %s: %d contone model(s), %zu HTM2 bundle(s)%s\n", plugins.c_str(),
                contoneModels, std::size(kHtm2), ok ? "" : ", with errors");
    return ok ? 0 : 1;
}
