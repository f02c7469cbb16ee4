// The plug-in files a contone model needs (CEpsonLib) and the test that they are in the
// plug-in folder. The wrapper builds one per job and loads the main plug-in only when no file
// is missing.
#pragma once

#include <optional>
#include <string>

#include "abi/contone_plugin_abi.h"

// How a file-set row derives the option value handed to the plug-in.
enum class ContoneOptionRule {
    kFixed,   // the row's value
    kInk59,   // 1 when the job's ink set is 59, else 0
    kInk241,  // 1 when the job's ink set is 241, else 0
};

// One model's files (names as they are on disk, case-sensitive) and behaviour flags.
struct ContonePluginFileSet {
    int modelId;
    const char* mainPlugin;
    const char* haFile;
    const char* umwFile;
    ContoneOptionRule optionRule;
    int optionValue;  // for kFixed
    bool pageSplit;   // the first page's output carries the job set-up ahead of the raster
    bool bandOut2;    // bind BandOut2 instead of BandOut
};

// The row of a model; none for a model without plug-in files.
std::optional<ContonePluginFileSet> FindContonePluginFileSet(int modelId);

class CEpsonLib {
public:
    // Sets message and missing: message is "Files missing in plugins folder:\n" followed by
    // the names of the missing files, separated by ", ".
    CEpsonLib(const std::string& folder, int modelId, int inkSet, std::string& message, bool& missing);
    virtual ~CEpsonLib() = default;
    CEpsonLib(const CEpsonLib&) = delete;
    CEpsonLib& operator=(const CEpsonLib&) = delete;

    // Fills the HA and UMW paths, the option value and the spool user data; the caller sets the
    // spool callback. The paths point into this object.
    void InitWrenOpt(tagOPTION& option, void* spoolUser) const;

    // The path with backslashes turned into slashes, without everything up to the last slash.
    static std::string GetFilename(const std::string& path);

    const std::string& MainPath() const { return m_mainPath; }
    const std::string& HaPath() const { return m_haPath; }
    const std::string& UmwPath() const { return m_umwPath; }
    const std::string& FolderPath() const { return m_folderPath; }
    int OptionValue() const { return m_optionValue; }
    bool PageSplit() const { return m_pageSplit; }
    void ClearPageSplit() { m_pageSplit = false; }
    bool UseBandOut2() const { return m_bandOut2; }

private:
    std::string m_mainPath;
    std::string m_haPath;
    std::string m_umwPath;
    std::string m_folderPath;  // the bare folder; tested for existence too
    int m_optionValue = 0;
    bool m_pageSplit = false;
    bool m_bandOut2 = false;
};
