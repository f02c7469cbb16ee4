// A plug-in folder for the contone tests: "<temp>/PlugIns/" holding a model's three files, the
// main one a copy of a stand-in plug-in (tools/contone_stub), the HA file the stand-in's
// configuration, the UMW file empty. A spool collector for what the plug-in emits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "backend/contone/contone_plugin_files.h"
#include "support/test_dirs.h"

namespace prntest {

class ContonePluginFolder {
public:
    ContonePluginFolder() : m_folder(m_dir.path() + "/PlugIns/") {
        std::filesystem::create_directory(m_folder);
    }

    // The folder, ending in a slash.
    const std::string& folder() const { return m_folder; }
    std::string operator/(const std::string& name) const { return m_folder + name; }

    // Writes the model's files; false for a model without a file set.
    bool Install(int modelId, const std::string& stubPath, const std::string& config = std::string()) {
        const std::optional<ContonePluginFileSet> set = FindContonePluginFileSet(modelId);
        if (!set) return false;
        std::filesystem::copy_file(stubPath, m_folder + set->mainPlugin,
                                   std::filesystem::copy_options::overwrite_existing);
        WriteFile(m_folder + set->haFile, config);
        WriteFile(m_folder + set->umwFile, std::string());
        return true;
    }

private:
    TempDir m_dir;
    std::string m_folder;
};

// The spool callback of the tests: appends every byte to the capture it is given.
struct SpoolCapture {
    std::string bytes;
    int calls = 0;
    static int32_t Spool(void* user, char* data, uint32_t count) {
        auto* capture = static_cast<SpoolCapture*>(user);
        ++capture->calls;
        if (data != nullptr) capture->bytes.append(data, count);
        return 1;
    }
};

}  // namespace prntest
