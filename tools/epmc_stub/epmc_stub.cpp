#include "epmc_stub.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace epmcstub {

namespace {

using Lock = std::lock_guard<std::mutex>;

void Put(_EPMC_ST_PRINTMODEINFO& record, const Mode& mode) {
    std::memset(&record, 0, sizeof record);
    _EPMC_ST_MODEBASEINFO& b = record.base;
    b.printModeID = mode.printModeID;
    b.resX = mode.resX;
    b.resY = mode.resY;
    b.mediaType = mode.mediaType;
    b.passCode = mode.passCode;
    const std::size_t room = mode.terminateText ? kEPMCCustomTextBytes - 1 : kEPMCCustomTextBytes;
    std::memcpy(b.customText, mode.customText.data(), std::min(mode.customText.size(), room));
    b.useWhite = mode.useWhite;
    b.useMetallic = mode.useMetallic;
    b.layerMethod = mode.layerMethod;
    b.layerKind = mode.layerKind;
    // Bytes the module never reads carry a pattern, so that a copy can be told from a zeroed record.
    for (std::size_t i = 0; i < sizeof record.reserved360; ++i)
        record.reserved360[i] = static_cast<uint8_t>(i);
}

}  // namespace

Library& Stub() {
    static Library library;
    return library;
}

void Library::SetConfig(const Config& config) {
    Lock lock(m_mutex);
    m_config = config;
}

Config Library::GetConfig() const {
    Lock lock(m_mutex);
    return m_config;
}

void Library::Reset() {
    Lock lock(m_mutex);
    m_config = Config{};
    m_live.clear();
    m_created = m_deleted = m_deleteCalls = m_enumCalls = m_deinitialised = 0;
}

int Library::Created() const {
    Lock lock(m_mutex);
    return m_created;
}
int Library::Deleted() const {
    Lock lock(m_mutex);
    return m_deleted;
}
int Library::DeleteCalls() const {
    Lock lock(m_mutex);
    return m_deleteCalls;
}
int Library::EnumCalls() const {
    Lock lock(m_mutex);
    return m_enumCalls;
}
int Library::Deinitialised() const {
    Lock lock(m_mutex);
    return m_deinitialised;
}
std::vector<InstanceInfo> Library::Live() const {
    Lock lock(m_mutex);
    return m_live;
}

InstanceInfo* Library::Find(EPMC_HANDLE h) {
    for (InstanceInfo& info : m_live)
        if (info.handle == h && h != 0) return &info;
    return nullptr;
}

EPMC_RESULT Library::CreateInstance(EPMC_HANDLE* instance, const char* printModeFolder,
                                    const char* moduleIni) {
    Lock lock(m_mutex);
    if (instance == nullptr || printModeFolder == nullptr || moduleIni == nullptr) return 0x00010001;
    if (m_config.createResult != 0) return m_config.createResult;
    InstanceInfo info;
    info.handle = ++m_next;
    info.printModeFolder = printModeFolder;
    info.moduleIni = moduleIni;
    Config fromFile;
    info.modes = ReadModesFile(info.printModeFolder, fromFile) ? fromFile.modes : m_config.modes;
    m_live.push_back(std::move(info));
    ++m_created;
    *instance = m_live.back().handle;
    return 0;
}

EPMC_RESULT Library::DeleteInstance(EPMC_HANDLE* instance) {
    Lock lock(m_mutex);
    ++m_deleteCalls;
    if (instance == nullptr || *instance == 0) return 0;  // nothing to delete
    const auto it = std::find_if(m_live.begin(), m_live.end(),
                                 [&](const InstanceInfo& info) { return info.handle == *instance; });
    *instance = 0;
    if (it == m_live.end()) return 0x00010002;
    m_live.erase(it);
    ++m_deleted;
    return 0;
}

EPMC_RESULT Library::EnumPrintModeIndex(EPMC_HANDLE instance, int32_t kind, int32_t* indices,
                                        int32_t* count) {
    Lock lock(m_mutex);
    ++m_enumCalls;
    InstanceInfo* info = Find(instance);
    if (info == nullptr || kind != kEPMCEnumKind || count == nullptr) return 0x00010002;
    const auto size = static_cast<int32_t>(info->modes.size());
    if (indices == nullptr) {
        *count = size;
        return m_config.sizeAnswer;
    }
    const int32_t written = std::min(std::max(*count, 0), size);
    for (int32_t i = 0; i < written; ++i) indices[i] = info->modes[static_cast<std::size_t>(i)].index;
    *count = m_config.fillCount != -1 ? m_config.fillCount : size;
    return 0;
}

EPMC_RESULT Library::GetPrintModeInfo(EPMC_HANDLE instance, int32_t index, _EPMC_ST_PRINTMODEINFO* record,
                                      int32_t reserved) {
    Lock lock(m_mutex);
    InstanceInfo* info = Find(instance);
    if (info == nullptr || record == nullptr || reserved != 0) return 0x00010002;
    ++info->infoCalls;
    if (m_config.failAtInfo > 0 && info->infoCalls == m_config.failAtInfo) return m_config.failResult;
    const auto mode =
        std::find_if(info->modes.begin(), info->modes.end(), [&](const Mode& m) { return m.index == index; });
    if (mode == info->modes.end()) return 0x00010004;
    Put(*record, *mode);
    return 0;
}

int32_t Library::DeinitialiseLib() {
    Lock lock(m_mutex);
    ++m_deinitialised;
    return m_config.deinitialiseFails ? 1 : 0;
}

bool ReadModesFile(const std::string& printModeFolder, Config& config) {
    std::ifstream in(printModeFolder + "/printmodes.txt");
    if (!in) return false;
    config.modes.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Mode m;
        if (!(fields >> m.index >> m.printModeID >> m.resX >> m.resY >> m.mediaType >> m.passCode >>
              m.useWhite >> m.useMetallic >> m.layerMethod >> m.layerKind))
            continue;
        std::getline(fields >> std::ws, m.customText);
        config.modes.push_back(std::move(m));
    }
    return true;
}

namespace {

EPMC_RESULT CreateInstanceFn(EPMC_HANDLE* instance, const char* printModeFolder, const char* moduleIni) {
    return Stub().CreateInstance(instance, printModeFolder, moduleIni);
}
EPMC_RESULT DeleteInstanceFn(EPMC_HANDLE* instance) {
    return Stub().DeleteInstance(instance);
}
EPMC_RESULT EnumPrintModeIndexFn(EPMC_HANDLE instance, int32_t kind, int32_t* indices, int32_t* count) {
    return Stub().EnumPrintModeIndex(instance, kind, indices, count);
}
EPMC_RESULT GetPrintModeInfoFn(EPMC_HANDLE instance, int32_t index, _EPMC_ST_PRINTMODEINFO* record,
                               int32_t reserved) {
    return Stub().GetPrintModeInfo(instance, index, record, reserved);
}
EPMC_RESULT UnusedFn() {
    return 0x00010005;  // never called by the module
}
int32_t DeinitialiseLibFn() {
    return Stub().DeinitialiseLib();
}

}  // namespace

std::vector<std::pair<std::string, void*>> Exports(const std::set<std::string>& omit) {
    const PFN_EPMC_CreateInstance createInstance = CreateInstanceFn;
    const PFN_EPMC_DeleteInstance deleteInstance = DeleteInstanceFn;
    const PFN_EPMC_EnumPrintModeIndex enumIndex = EnumPrintModeIndexFn;
    const PFN_EPMC_GetPrintModeInfo getInfo = GetPrintModeInfoFn;
    const PFN_EPMC_Unused unused = UnusedFn;
    int32_t (*const deinitialise)() = DeinitialiseLibFn;
    std::vector<std::pair<std::string, void*>> exports;
    for (const char* name : kEPMCNames) {
        if (omit.count(name)) continue;
        const std::string n = name;
        void* fn = n == "EPMC_CreateInstance"       ? reinterpret_cast<void*>(createInstance)
                   : n == "EPMC_DeleteInstance"     ? reinterpret_cast<void*>(deleteInstance)
                   : n == "EPMC_EnumPrintModeIndex" ? reinterpret_cast<void*>(enumIndex)
                   : n == "EPMC_GetPrintModeInfo"   ? reinterpret_cast<void*>(getInfo)
                                                    : reinterpret_cast<void*>(unused);
        exports.emplace_back(n, fn);
    }
    if (!omit.count("DeinitialiseLib"))
        exports.emplace_back("DeinitialiseLib", reinterpret_cast<void*>(deinitialise));
    return exports;
}

}  // namespace epmcstub
