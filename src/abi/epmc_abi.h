// Binary interface of the printer vendor's print-mode library (EPMC). The library exports
// the sixteen EPMC_* functions declared below; the module needs all of them to resolve and
// calls four. Handles and counts are 32-bit; every result is a 32-bit signed code.
//
// The print-mode record keeps the library's byte layout (little-endian 32-bit fields at
// fixed offsets); only the named fields are read, every other byte is carried unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

#define EPMC_API __attribute__((visibility("default")))

extern "C" {

using EPMC_RESULT = int32_t;
using EPMC_HANDLE = int32_t;

// Custom-media text: NUL-terminated within its field when the library behaves.
inline constexpr std::size_t kEPMCCustomTextBytes = 264;

struct _EPMC_ST_MODEBASEINFO {
    int32_t printModeID;
    int32_t resX;
    int32_t resY;
    int32_t mediaType;
    int32_t passCode;
    uint8_t reserved20[60];
    char customText[kEPMCCustomTextBytes];
    int32_t useWhite;
    int32_t useMetallic;
    int32_t layerMethod;  // 2: split head (layer in the colour pass)
    int32_t layerKind;
};

struct _EPMC_ST_PRINTMODEINFO {
    _EPMC_ST_MODEBASEINFO base;
    uint8_t reserved360[1028];
};

// Stores the new handle through instance; 0 on success.
EPMC_API EPMC_RESULT EPMC_CreateInstance(EPMC_HANDLE* instance, const char* printModeFolder,
                                         const char* moduleIni);
// Deletes the instance and clears *instance; a cleared handle is accepted.
EPMC_API EPMC_RESULT EPMC_DeleteInstance(EPMC_HANDLE* instance);
// Size then fill: with null indices the count and 131076; with count entries 0.
EPMC_API EPMC_RESULT EPMC_EnumPrintModeIndex(EPMC_HANDLE instance, int32_t kind, int32_t* indices,
                                             int32_t* count);
EPMC_API EPMC_RESULT EPMC_GetPrintModeInfo(EPMC_HANDLE instance, int32_t index,
                                           _EPMC_ST_PRINTMODEINFO* record, int32_t reserved);
// Resolved but never called by the module.
EPMC_API EPMC_RESULT EPMC_ImportPrintMode();
EPMC_API EPMC_RESULT EPMC_ExportPrintMode();
EPMC_API EPMC_RESULT EPMC_CopyPrintMode();
EPMC_API EPMC_RESULT EPMC_DeletePrintMode();
EPMC_API EPMC_RESULT EPMC_UpdatePrintModeInfoValue();
EPMC_API EPMC_RESULT EPMC_GetPrintModeInfoValue();
EPMC_API EPMC_RESULT EPMC_GetPrintModeDate();
EPMC_API EPMC_RESULT EPMC_EnumPrintModeInfoID();
EPMC_API EPMC_RESULT EPMC_GetMediaParaArrayIndex();
EPMC_API EPMC_RESULT EPMC_ResetPrintMode();
EPMC_API EPMC_RESULT EPMC_GetSDKInfo();
EPMC_API EPMC_RESULT EPMC_UpdatePrintModeName();

using PFN_EPMC_CreateInstance = decltype(&EPMC_CreateInstance);
using PFN_EPMC_DeleteInstance = decltype(&EPMC_DeleteInstance);
using PFN_EPMC_EnumPrintModeIndex = decltype(&EPMC_EnumPrintModeIndex);
using PFN_EPMC_GetPrintModeInfo = decltype(&EPMC_GetPrintModeInfo);
using PFN_EPMC_Unused = EPMC_RESULT (*)();

}  // extern "C"

// The exported names, in the order the binding resolves them.
inline constexpr const char* kEPMCNames[16] = {"EPMC_CreateInstance",
                                               "EPMC_DeleteInstance",
                                               "EPMC_ImportPrintMode",
                                               "EPMC_ExportPrintMode",
                                               "EPMC_CopyPrintMode",
                                               "EPMC_DeletePrintMode",
                                               "EPMC_GetPrintModeInfo",
                                               "EPMC_UpdatePrintModeInfoValue",
                                               "EPMC_GetPrintModeInfoValue",
                                               "EPMC_GetPrintModeDate",
                                               "EPMC_EnumPrintModeIndex",
                                               "EPMC_EnumPrintModeInfoID",
                                               "EPMC_GetMediaParaArrayIndex",
                                               "EPMC_ResetPrintMode",
                                               "EPMC_GetSDKInfo",
                                               "EPMC_UpdatePrintModeName"};

inline constexpr int32_t kEPMCEnumKind = 17;
inline constexpr EPMC_RESULT kEPMCSizeAnswered = 131076;  // 0x20004

static_assert(offsetof(_EPMC_ST_MODEBASEINFO, passCode) == 16);
static_assert(offsetof(_EPMC_ST_MODEBASEINFO, customText) == 80);
static_assert(offsetof(_EPMC_ST_MODEBASEINFO, useWhite) == 344);
static_assert(offsetof(_EPMC_ST_MODEBASEINFO, layerKind) == 356);
static_assert(sizeof(_EPMC_ST_MODEBASEINFO) == 360);
static_assert(sizeof(_EPMC_ST_PRINTMODEINFO) == 1388);
