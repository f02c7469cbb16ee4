// Stand-in for the printer vendor's print-mode library: serves a print-mode list set up in
// code or read from "printmodes.txt" in the print-mode folder (FORMAT.md), counts instances,
// and fails on request.
//
// Tests either link this core and serve its functions from memory (Exports), or load the
// shared library built from it (<build>/stubs/EPMC_stub*.so) and reach the same control
// object through its export "EPMCStub_Library".
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "abi/epmc_abi.h"

namespace epmcstub {

struct Mode {
    int32_t index = 0;  // the print-mode index the list answers (any order, any values)
    int32_t printModeID = 0;
    int32_t resX = 720;
    int32_t resY = 720;
    int32_t mediaType = 0;
    int32_t passCode = 240;
    std::string customText;     // written as given, up to the field's 264 bytes
    bool terminateText = true;  // false leaves the field without a NUL when the text fills it
    int32_t useWhite = 0;
    int32_t useMetallic = 0;
    int32_t layerMethod = 0;
    int32_t layerKind = 0;
};

struct Config {
    std::vector<Mode> modes;
    // Answer of the size query; 131076 by default.
    EPMC_RESULT sizeAnswer = kEPMCSizeAnswered;
    // Count the fill call answers instead of the list's size (-1: the size). Indices written
    // never pass the caller's buffer.
    int32_t fillCount = -1;
    // The n-th EPMC_GetPrintModeInfo of an instance (1-based) answers failResult; 0 never.
    int failAtInfo = 0;
    EPMC_RESULT failResult = 0x00010003;
    EPMC_RESULT createResult = 0;
    bool deinitialiseFails = false;  // DeinitialiseLib answers 1
};

struct InstanceInfo {
    EPMC_HANDLE handle = 0;
    std::string printModeFolder;
    std::string moduleIni;
    int infoCalls = 0;
    std::vector<Mode> modes;  // the configured list, or the folder's file when it has one
};

class Library {
public:
    void SetConfig(const Config& config);
    Config GetConfig() const;
    void Reset();

    int Created() const;
    int Deleted() const;
    int DeleteCalls() const;  // including calls with a cleared handle
    int EnumCalls() const;
    int Deinitialised() const;
    std::vector<InstanceInfo> Live() const;

    EPMC_RESULT CreateInstance(EPMC_HANDLE* instance, const char* printModeFolder, const char* moduleIni);
    EPMC_RESULT DeleteInstance(EPMC_HANDLE* instance);
    EPMC_RESULT EnumPrintModeIndex(EPMC_HANDLE instance, int32_t kind, int32_t* indices, int32_t* count);
    EPMC_RESULT GetPrintModeInfo(EPMC_HANDLE instance, int32_t index, _EPMC_ST_PRINTMODEINFO* record,
                                 int32_t reserved);
    int32_t DeinitialiseLib();

private:
    InstanceInfo* Find(EPMC_HANDLE h);

    mutable std::mutex m_mutex;
    Config m_config;
    std::vector<InstanceInfo> m_live;
    EPMC_HANDLE m_next = 0x200;
    int m_created = 0;
    int m_deleted = 0;
    int m_deleteCalls = 0;
    int m_enumCalls = 0;
    int m_deinitialised = 0;
};

Library& Stub();

// Reads "<printModeFolder>/printmodes.txt" into config.modes; false when absent. One mode a
// line: index printModeID resX resY mediaType passCode useWhite useMetallic layerMethod
// layerKind [customText to the line's end]; '#' starts a comment line.
bool ReadModesFile(const std::string& printModeFolder, Config& config);

// Name and function of each export, in resolution order, without the omitted names, and
// "DeinitialiseLib" unless omitted too.
std::vector<std::pair<std::string, void*>> Exports(const std::set<std::string>& omit = {});

}  // namespace epmcstub
