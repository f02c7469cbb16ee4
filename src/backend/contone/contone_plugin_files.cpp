#include "backend/contone/contone_plugin_files.h"

#include <unistd.h>

#include <algorithm>

#include "foundation/logger.h"
#include "job/ticket_reading.h"

namespace {

constexpr const char* kMissingFilesHeader = "Files missing in plugins folder:\n";

std::string Slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The folder joined with a plain file name; empty (no such file) for any other name, so that
// a name can never reach outside the folder.
std::string JoinFolder(const std::string& folder, const char* name) {
    if (name == nullptr || !ticket_reading::IsPlainFileName(name)) return std::string();
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name;
}

bool Exists(const std::string& path) {
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

}  // namespace

CEpsonLib::CEpsonLib(const std::string& folder, int modelId, int inkSet, std::string& message,
                     bool& missing) {
    const std::string base = Slashed(folder);
    m_mainPath = m_haPath = m_umwPath = m_folderPath = base;

    // The names as the row gives them, for the message when a name is refused.
    const char* names[3] = {nullptr, nullptr, nullptr};
    if (const std::optional<ContonePluginFileSet> row = FindContonePluginFileSet(modelId)) {
        names[0] = row->mainPlugin;
        names[1] = row->haFile;
        names[2] = row->umwFile;
        m_mainPath = JoinFolder(base, row->mainPlugin);
        m_haPath = JoinFolder(base, row->haFile);
        m_umwPath = JoinFolder(base, row->umwFile);
        switch (row->optionRule) {
            case ContoneOptionRule::kFixed:
                m_optionValue = row->optionValue;
                break;
            case ContoneOptionRule::kInk59:
                m_optionValue = inkSet == 59 ? 1 : 0;
                break;
            case ContoneOptionRule::kInk241:
                m_optionValue = inkSet == 241 ? 1 : 0;
                break;
        }
        m_pageSplit = row->pageSplit;
        m_bandOut2 = row->bandOut2;
    }

    message = kMissingFilesHeader;
    missing = false;
    auto test = [&](const std::string& path, const char* name) {
        if (Exists(path)) return;
        if (missing) message += ", ";
        missing = true;
        // The folder is the ticket's: its control bytes must not break the message's lines.
        message += LogText(path.empty() && name != nullptr ? std::string(name) : GetFilename(path));
    };
    test(m_mainPath, names[0]);
    test(m_haPath, names[1]);
    test(m_umwPath, names[2]);
    if (!m_folderPath.empty()) test(m_folderPath, nullptr);
}

void CEpsonLib::InitWrenOpt(tagOPTION& option, void* spoolUser) const {
    option.haPath = m_haPath.c_str();
    option.umwPath = m_umwPath.c_str();
    option.optionValue = m_optionValue;
    option.spoolUser = spoolUser;
}

std::string CEpsonLib::GetFilename(const std::string& path) {
    const std::string slashed = Slashed(path);
    const std::size_t slash = slashed.rfind('/');
    return slash == std::string::npos ? slashed : slashed.substr(slash + 1);
}
