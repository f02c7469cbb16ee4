// Binary interface of the printer vendor's contone driver plug-ins (bundles named E_*.plugin,
// here plain shared libraries). A plug-in exports eight C functions by their plain names; the
// module calls six of them and only checks that TerminatePage and ResetJob exist. Every call
// returns a 32-bit signed integer. The plug-in's only output is the spool callback of the
// option record, which it may call during any of the calls.
//
// The records are laid out naturally for this platform (64-bit pointers), fields in the order
// of the original 32-bit records, whose byte offsets are kept in the comments. They are
// shared only with plug-ins built from this header (our stand-in, tools/contone_stub).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Spool callback: (user data, bytes, byte count); the module's callback always answers 1.
using ContoneSpoolFn = int32_t (*)(void* user, char* bytes, uint32_t count);

// Rectangle in pixels and lines: left, top, right, bottom.
struct tagRECT {
    int32_t left;    // 0
    int32_t top;     // 4
    int32_t right;   // 8
    int32_t bottom;  // 12
};

// One band of BandOut: 4 bytes per pixel, rows bytesPerLine apart.
struct tagBANDBMP {
    int32_t bytesPerLine;  // 0
    unsigned char* bits;   // 4
};

// Scratch record handed to every band call; the module zeroes it at page open.
struct tagOSDEP3 {
    int32_t words[3];  // 0, 4, 8
};

// Page-end record of TerminatePageEx: a 16-bit 1, then zeros (8 bytes).
struct tagTPINFOSTRUCT {
    uint16_t version;  // 0
    uint16_t reserved2;
    int32_t reserved4;  // 4
};

// Cut command record: 16-bit 1, 16-bit 2, two 32-bit zeros (12 bytes).
struct tagCUTCOMMAND {
    uint16_t version;  // 0
    uint16_t command;  // 2
    int32_t value0;    // 4
    int32_t value1;    // 8
};

// Trim record: 16-bit 1, a 16-bit zero, print area and image area, two zeros (28 bytes).
struct tagTRIMINFO {
    uint16_t version;         // 0
    uint16_t reserved2;       // 2
    int32_t printAreaWidth;   // 4
    int32_t printAreaHeight;  // 8
    int32_t imageAreaWidth;   // 12
    int32_t imageAreaHeight;  // 16
    int32_t reserved20;       // 20
    int32_t reserved24;       // 24
};

// Media option record: packed, at least 26 bytes; Flags says which fields carry a value.
#pragma pack(push, 1)
struct tagMEDIAOPT {
    uint16_t Version;  // 0: 2 or 3
    uint16_t reserved2;
    uint32_t Flags;        // 4
    int32_t ColorDensity;  // 8
    int16_t MediaAdjust;   // 12
    uint32_t reserved14;
    uint16_t VacuumPower;  // 18
    uint32_t reserved20;
    uint16_t DryTime;  // 24
};
#pragma pack(pop)

inline constexpr uint32_t kMediaOptColorDensity = 0x01;
inline constexpr uint32_t kMediaOptMediaAdjust = 0x02;
inline constexpr uint32_t kMediaOptVacuumPower = 0x10;
inline constexpr uint32_t kMediaOptDryTime = 0x40;

// White record of the WT7900 (five 32-bit integers).
struct tagWHITEINFO {
    int32_t fixed0;      // 0: always 1
    int32_t fixed1;      // 4: always 1
    int32_t bandFormat;  // 8: 12 (C, M, Y, K under white, then white) or 14 (white only)
    int32_t fixed3;      // 12: always 22
    int32_t underWhite;  // 16: 1 when colour is laid under the white
};

// One band of BandOut2: the band's place on the page and its bytes.
struct tagBANDDATAINFO {
    int32_t version;       // 0: 1
    tagRECT page;          // 4
    tagRECT band;          // 20
    int32_t bytesPerLine;  // 36
    unsigned char* bits;   // 40
};

// Remote command record (pointer to the bytes and their count).
struct tagRCMDSTRUCT {
    const unsigned char* bytes;  // 0
    int32_t length;              // 4
};

// Job data, pointed to by the print structure. The texts are not NUL-terminated; each comes
// with its length.
struct tagJOBDATA_5 {
    uint16_t version;  // 0: 2, 3 or 4
    uint16_t reserved2;
    const unsigned char* options;  // 4: option bytes
    int32_t optionCount;           // 8
    const char* userName;          // 12
    int32_t userNameLength;        // 16
    const char* jobName;           // 20
    int32_t jobNameLength;         // 24
    const char* platform;          // 28
    int32_t platformLength;        // 32: 32
    int32_t reserved36;
    int32_t reserved40;
    const char* vendor;       // 44
    int32_t vendorLength;     // 48: 40
    const char* osVersion;    // 52
    int32_t osVersionLength;  // 56: 10
    const char* mediaName;    // 60
    int32_t mediaNameLength;  // 64
    int32_t reserved68;
    int32_t reserved72;
};

// Page record handed to InitPage (80 bytes in the 32-bit form, no pointers).
struct tagHTSTRUCT3 {
    uint16_t version;  // 0: 3
    uint16_t reserved2;
    int32_t colorType;  // 4
    int32_t reserved8;
    int32_t halftoneMode;  // 12
    int32_t reserved16[6];
    int32_t halftoneVersion;  // 40
    int32_t reserved44[9];
};

// Print structure handed to InitJob (the plug-in's declaration names it tagPRTSTRUCT3).
struct tagPRTSTRUCT3_11 {
    uint16_t version;  // 0
    uint16_t reserved2;
    int32_t inputColor;          // 4
    int32_t familyCode;          // 8
    int32_t xResolution;         // 12
    int32_t yResolution;         // 16
    int32_t printerXResolution;  // 20
    int32_t printerYResolution;  // 24
    int32_t paperWidth;          // 28: pixels
    int32_t paperHeight;         // 32
    int32_t printAreaWidth;      // 36
    int32_t printAreaHeight;     // 40
    int32_t imageAreaWidth;      // 44
    int32_t imageAreaHeight;     // 48
    int32_t leftMargin;          // 52
    int32_t topMargin;           // 56
    int32_t mediaTypeId;         // 60
    int32_t bitsPerColor;        // 64
    int32_t reserved68;
    uint32_t microWeave;  // 72
    uint32_t flags;       // 76
    int32_t reserved80;
    int32_t paperSource;  // 84
    int32_t paperSizeId;  // 88
    uint16_t allOnes;     // 92: 0xFFFF
    uint16_t reserved94;
    int32_t reserved96;
    int32_t familyCode2;          // 100
    tagCUTCOMMAND* cutCommand;    // 104
    int32_t borderlessExtension;  // 108
    int32_t reserved112;
    tagMEDIAOPT* mediaOption;  // 116
    tagJOBDATA_5* jobData;     // 120
    tagTRIMINFO* trimInfo;     // 124
    int32_t reserved128[7];
    tagWHITEINFO* whiteInfo;  // 156: WT7900 only
};

using tagPRTSTRUCT3 = tagPRTSTRUCT3_11;

// Option record, the third argument of InitJob.
struct tagOPTION {
    const char* haPath;    // 0: NUL-terminated
    const char* umwPath;   // 4: NUL-terminated
    int32_t optionValue;   // 8
    ContoneSpoolFn spool;  // 12
    void* spoolUser;       // 16
};

using ContoneInitJobFn = int32_t (*)(void** handle, tagPRTSTRUCT3* prt, tagOPTION* option);
using ContoneInitPageFn = int32_t (*)(void* handle, tagHTSTRUCT3* page);
using ContoneBandOutFn = int32_t (*)(void* handle, const tagRECT* band, tagBANDBMP* bitmap,
                                     tagBANDBMP* second, const tagRECT* page, tagOSDEP3* scratch);
using ContoneBandOut2Fn = int32_t (*)(void* handle, int32_t count, tagBANDDATAINFO* const* list,
                                      tagOSDEP3* scratch);
using ContoneTerminatePageExFn = int32_t (*)(void* handle, tagTPINFOSTRUCT* info);
using ContoneDestroyJobFn = int32_t (*)(void* handle);
// TerminatePage and ResetJob are never called; only their presence counts.
using ContoneTerminatePageFn = int32_t (*)(void* handle);
using ContoneResetJobFn = int32_t (*)(void* handle);

}  // extern "C"

inline constexpr const char* kContoneInitJobName = "InitJob";
inline constexpr const char* kContoneInitPageName = "InitPage";
inline constexpr const char* kContoneBandOutName = "BandOut";
inline constexpr const char* kContoneBandOut2Name = "BandOut2";
inline constexpr const char* kContoneTerminatePageName = "TerminatePage";
inline constexpr const char* kContoneTerminatePageExName = "TerminatePageEx";
inline constexpr const char* kContoneDestroyJobName = "DestroyJob";
inline constexpr const char* kContoneResetJobName = "ResetJob";

// The records without pointers keep the sizes the plug-ins were built with on this platform too.
static_assert(sizeof(tagRECT) == 16);
static_assert(sizeof(tagOSDEP3) == 12);
static_assert(sizeof(tagTPINFOSTRUCT) == 8);
static_assert(sizeof(tagCUTCOMMAND) == 12);
static_assert(sizeof(tagTRIMINFO) == 28);
static_assert(sizeof(tagMEDIAOPT) == 26);
static_assert(offsetof(tagMEDIAOPT, VacuumPower) == 18 && offsetof(tagMEDIAOPT, DryTime) == 24);
static_assert(sizeof(tagWHITEINFO) == 20);
static_assert(sizeof(tagHTSTRUCT3) == 80);
static_assert(offsetof(tagHTSTRUCT3, halftoneVersion) == 40);
