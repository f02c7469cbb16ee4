// Binary interface of the printer vendor's HTM2 halftone library (EPHR). One shared library
// per printer model exports the fifteen EPHR_* functions declared below; the module resolves
// them by name and calls them only through pointers of these types.
//
// Every result is a 32-bit code: 0 for success, otherwise the code in the top byte
// (0x01000000 to 0x0D000000). Instance handles, counts and parameter values are 32-bit on
// every platform. Records are laid out for this platform (32-bit numbers, native pointers);
// they are shared only with a library built from this header.
#pragma once

#include <cstddef>
#include <cstdint>

#define EPHR_API __attribute__((visibility("default")))

extern "C" {

using EPHR_RESULT = int32_t;
using EPHR_HANDLE = int32_t;
using EPHR_PARAM_ID = int32_t;

// Receives the printer bytes the library produces during a call, on the calling thread.
using EPHR_SPOOL_CALLBACK = int32_t (*)(void* context, signed char* bytes, int32_t length);

struct tagEPHR_RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct tagEPHR_AREA_INFO {
    tagEPHR_RECT page;  // the band's rectangle on the page
    tagEPHR_RECT band;  // its rectangle in the band bitmap
};

struct tagEPHR_BANDBMP_INFO {
    uint8_t* data;  // first byte of the band
    int32_t bytesPerLine;
    int32_t reserved;  // 0
};

struct tagEPHR_INK_GROUP {
    int32_t inkCount;  // 1
    int32_t* inks;
    int32_t channelCount;  // 1
    int32_t* channelIndexes;
};

struct tagEPHR_BASE_INFO {
    int32_t reserved0;  // 0
    int32_t paperWidth;
    int32_t paperHeight;
    int32_t inkGroupCount;
    tagEPHR_INK_GROUP* inkGroups;
    int32_t reserved1;  // 0
    int32_t reserved2;  // 0
};

struct tagEPHR_IMAGE_INFO {
    int32_t resX;
    int32_t resY;
    int32_t width;
    int32_t height;
    int32_t kind;  // 2 CMYK image, 3 single spot-ink image
    int32_t codeCount;
    int32_t* codes;  // data-channel codes
    int32_t channelCount;
};

struct tagEPHR_CONVERT_INFO {
    int32_t index;
    int32_t inkCount;
    int32_t* inks;      // ink codes
    int32_t reserved0;  // 4
    int32_t reserved1;  // 0
    int32_t reserved2;  // 0
};

EPHR_API EPHR_RESULT EPHR_CreateInstance(EPHR_HANDLE* instance, const char* moduleIniPath,
                                         EPHR_SPOOL_CALLBACK callback, void* context);
EPHR_API EPHR_RESULT EPHR_DeleteInstance(EPHR_HANDLE instance);
EPHR_API EPHR_RESULT EPHR_StartJob(EPHR_HANDLE instance);
EPHR_API EPHR_RESULT EPHR_EndJob(EPHR_HANDLE instance);
EPHR_API EPHR_RESULT EPHR_StartPage(EPHR_HANDLE instance, tagEPHR_BASE_INFO* base, int32_t imageCount,
                                    tagEPHR_IMAGE_INFO* images, int32_t convertCount,
                                    tagEPHR_CONVERT_INFO* converts);
EPHR_API EPHR_RESULT EPHR_EndPage(EPHR_HANDLE instance, int32_t flag);
// areas and bands are arrays of bandCount pointers.
EPHR_API EPHR_RESULT EPHR_BandOut(EPHR_HANDLE instance, int32_t mode, tagEPHR_AREA_INFO** areas,
                                  int32_t bandCount, tagEPHR_BANDBMP_INFO** bands);
// value: count 32-bit integers, or a zero-filled character buffer of count bytes.
EPHR_API EPHR_RESULT EPHR_SetValue(EPHR_HANDLE instance, EPHR_PARAM_ID id, void* value, int32_t count);
EPHR_API EPHR_RESULT EPHR_GetValue(EPHR_HANDLE instance, EPHR_PARAM_ID id, int32_t* value, int32_t* count);
// Size then fill: with null indices 0x02000000 and the count; with count entries 0 and the indices.
EPHR_API EPHR_RESULT EPHR_EnumPmIndex(EPHR_HANDLE instance, int32_t* indices, int32_t* count);
EPHR_API EPHR_RESULT EPHR_EnumPmInfoID(EPHR_HANDLE instance, int32_t pmIndex, int32_t* ids, int32_t* count);
// Size then fill, as EPHR_EnumPmIndex; value holds count 32-bit integers.
EPHR_API EPHR_RESULT EPHR_GetPmInfoValue(EPHR_HANDLE instance, int32_t pmIndex, EPHR_PARAM_ID id, void* value,
                                         int32_t* count);
EPHR_API EPHR_RESULT EPHR_StartRepeatMode(EPHR_HANDLE instance);
EPHR_API EPHR_RESULT EPHR_DoRepeat(EPHR_HANDLE instance);
EPHR_API EPHR_RESULT EPHR_EndRepeatMode(EPHR_HANDLE instance);

using PFN_EPHR_CreateInstance = decltype(&EPHR_CreateInstance);
using PFN_EPHR_DeleteInstance = decltype(&EPHR_DeleteInstance);
using PFN_EPHR_StartJob = decltype(&EPHR_StartJob);
using PFN_EPHR_EndJob = decltype(&EPHR_EndJob);
using PFN_EPHR_StartPage = decltype(&EPHR_StartPage);
using PFN_EPHR_EndPage = decltype(&EPHR_EndPage);
using PFN_EPHR_BandOut = decltype(&EPHR_BandOut);
using PFN_EPHR_SetValue = decltype(&EPHR_SetValue);
using PFN_EPHR_GetValue = decltype(&EPHR_GetValue);
using PFN_EPHR_EnumPmIndex = decltype(&EPHR_EnumPmIndex);
using PFN_EPHR_EnumPmInfoID = decltype(&EPHR_EnumPmInfoID);
using PFN_EPHR_GetPmInfoValue = decltype(&EPHR_GetPmInfoValue);
using PFN_EPHR_StartRepeatMode = decltype(&EPHR_StartRepeatMode);
using PFN_EPHR_DoRepeat = decltype(&EPHR_DoRepeat);
using PFN_EPHR_EndRepeatMode = decltype(&EPHR_EndRepeatMode);

}  // extern "C"

// The exported names, in the order the binding resolves them.
inline constexpr const char* kEPHRNames[15] = {
    "EPHR_CreateInstance",  "EPHR_DeleteInstance", "EPHR_StartJob",     "EPHR_EndJob",
    "EPHR_StartPage",       "EPHR_EndPage",        "EPHR_BandOut",      "EPHR_SetValue",
    "EPHR_GetValue",        "EPHR_EnumPmIndex",    "EPHR_EnumPmInfoID", "EPHR_GetPmInfoValue",
    "EPHR_StartRepeatMode", "EPHR_DoRepeat",       "EPHR_EndRepeatMode"};

// Result codes the module relies on.
inline constexpr EPHR_RESULT kEPHR_OK = 0;
inline constexpr EPHR_RESULT kEPHR_SequenceError = 0x01000000;  // call not allowed in this order
inline constexpr EPHR_RESULT kEPHR_SizeOnly = 0x02000000;       // size query answered
inline constexpr EPHR_RESULT kEPHR_NotAllowedNow = 0x0A000000;  // no instance

static_assert(sizeof(tagEPHR_RECT) == 16);
static_assert(sizeof(tagEPHR_AREA_INFO) == 32);
static_assert(sizeof(tagEPHR_BANDBMP_INFO) == 16 && offsetof(tagEPHR_BANDBMP_INFO, bytesPerLine) == 8);
static_assert(sizeof(tagEPHR_INK_GROUP) == 32 && offsetof(tagEPHR_INK_GROUP, channelIndexes) == 24);
static_assert(sizeof(tagEPHR_BASE_INFO) == 32 && offsetof(tagEPHR_BASE_INFO, inkGroups) == 16);
static_assert(sizeof(tagEPHR_IMAGE_INFO) == 40 && offsetof(tagEPHR_IMAGE_INFO, codes) == 24);
static_assert(sizeof(tagEPHR_CONVERT_INFO) == 32 && offsetof(tagEPHR_CONVERT_INFO, reserved0) == 16);
