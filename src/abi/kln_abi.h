// Binary interface of the host's linearization library ("kln.dll"). The library exports
// InitialiseLib / DeinitialiseLib (the family contract of abi/library_abi.h) and
// "GetKLNInterface", which takes nothing and returns its function table; callers use the
// entries by position and check each for null before calling it.
//
// Records are laid out for this platform (64-bit pointers); they are shared only with a
// library built from this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "abi/library_abi.h"

extern "C" {

// Table request of entry 9. Limits are per channel in 1/100 % (10000 = 100 %).
struct KLNRequest {
    int32_t limits0_5[6];  // channels 0..5; with 7..19 channels only 0..3 are set
    int32_t inkLimitAll;   // overall limit, percent
    double gamma;
    const char* vccPath;  // visual-correction file, null when none
    // The sixteen 256-entry tables to fill (zero on entry): group 1 tables 1..4, then groups
    // 2, 3 and 4 in the same way.
    uint16_t** tablesBegin;
    uint16_t** tablesEnd;
    uint16_t** tablesCap;
    int32_t linearizationFlag;
    int32_t reserved0;
    int32_t reserved1;
    const char* clcPath;  // closed-loop calibration file, null when not a CLC job
    int32_t clcValue;     // 0, the CLC job value or the non-incremental value
    int32_t reserved2;
    int32_t limits4_18[15];  // with 7..19 channels: channel c at [c - 4], absent ones 0
    int32_t lut16Flag;       // 16 for 16-bit table requests, else 0
};

// Description record filled by entry 27: the calibration grid at a fixed byte offset, in
// unsigned 16-bit words: n, strides (n*n, n, 1), one unused word, the seven corner offsets
// (R+1, G+1, B+1, RG, RB, GB, RGB), then the nodes, three words (R, G, B) each, node (i, j, k)
// at word 12 + 3 (i n n + j n + k).
struct LINSTRUCTGUI {
    static constexpr size_t kSize = 449996;
    static constexpr size_t kGridOffset = 123276;
    static constexpr size_t kFlagOffsets[3] = {138920, 227144, 241768};
    static constexpr size_t kGridWords = (kSize - kGridOffset) / 2;

    alignas(8) unsigned char bytes[kSize];
};

using KLNMetaPatchFn = int32_t (*)(const char* linPath, int32_t request, void** outRecord, void** outHandle);
using KLNReleaseFn = void (*)(void* handle);
using KLNBuildLutFn = int32_t (*)(const char* linPath, KLNRequest* request);
using KLNReadMCCFn = int32_t (*)(const char* linPath, int32_t* out1, int32_t* out2, void** outBuf1,
                                 void** outBuf2, int32_t* out3, void** outHandle);
using KLNReleaseMCCFn = void (*)(const char* linPath, void* handle);
using KLNCopyMCCFn = int32_t (*)(LINSTRUCTGUI* record, void* handle);
using KLNReadScreeningFn = int32_t (*)(const char* sptPath, void* screeningBlock);

// Exchange record of entry 20 (screening files), zeroed by the caller. The first call fills
// count and the sizes; the caller then puts zeroed buffers of height x width bytes into
// matrix1/matrix2 of each separation it wants, and the second call fills those buffers (a null
// buffer is skipped). kind 16: the heights are the matrices' heights; any other kind: square.
// The library may report sizes negative; the caller takes their absolute values.
struct KLNSpotRecord {
    static constexpr int kSlots = 16;
    int32_t count;
    int32_t width1[kSlots];
    int32_t width2[kSlots];
    int32_t kind[kSlots];
    int32_t height1[kSlots];
    int32_t height2[kSlots];
    uint8_t* matrix1[kSlots];
    uint8_t* matrix2[kSlots];
};

// The function table by position; unused slots are null.
struct KLNInterface {
    KLNMetaPatchFn MetaPatch;  // 0
    void* slot1;
    KLNReleaseFn ReleaseMetaPatch;  // 2
    void* slot3;
    void* slot4;
    void* slot5;
    void* slot6;
    void* slot7;
    void* slot8;
    KLNBuildLutFn BuildLut;  // 9
    void* slot10;
    void* slot11;
    void* slot12;
    void* slot13;
    void* slot14;
    KLNReadMCCFn ReadMCC;        // 15
    KLNReleaseMCCFn ReleaseMCC;  // 16
    void* slot17;
    void* slot18;
    void* slot19;
    KLNReadScreeningFn ReadScreening;  // 20
    void* slot21;
    void* slot22;
    void* slot23;
    void* slot24;
    void* slot25;
    void* slot26;
    KLNCopyMCCFn CopyMCC;  // 27
};

// The library's one further export: the function table.
KLNInterface* GetKLNInterface(void);
using GetKLNInterfaceFn = KLNInterface* (*)(void);

}  // extern "C"

static_assert(offsetof(KLNInterface, BuildLut) == 9 * sizeof(void*));
static_assert(offsetof(KLNInterface, ReadMCC) == 15 * sizeof(void*));
static_assert(offsetof(KLNInterface, ReadScreening) == 20 * sizeof(void*));
static_assert(offsetof(KLNInterface, CopyMCC) == 27 * sizeof(void*));
static_assert(sizeof(LINSTRUCTGUI) >= LINSTRUCTGUI::kSize);

inline constexpr const char* kKLNLibraryName = "kln.dll";
inline constexpr const char* kKLNEntryName = "GetKLNInterface";
inline constexpr int32_t kKLNMetaPatchRequest = 114;
inline constexpr size_t kKLNMetaRecordSize = 540;
inline constexpr size_t kKLNMetaLimitLightOffset = 536;
inline constexpr int32_t kKLNMetaLimitLightValue = 42;
inline constexpr int kKLNTableCount = 16;
inline constexpr int kKLNTableSize = 256;
inline constexpr int32_t kKLNSpotKindHeights = 16;

// A fresh record: zero, its size in the first int32, and the three fields set to 1.
inline void InitLinStructGui(LINSTRUCTGUI* record) {
    std::memset(record->bytes, 0, LINSTRUCTGUI::kSize);
    const int32_t size = static_cast<int32_t>(LINSTRUCTGUI::kSize);
    std::memcpy(record->bytes, &size, sizeof size);
    const int32_t one = 1;
    for (size_t offset : LINSTRUCTGUI::kFlagOffsets) std::memcpy(record->bytes + offset, &one, sizeof one);
}
