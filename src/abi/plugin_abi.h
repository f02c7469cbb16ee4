// Binary interface between the host RIP server and this module (x86_64 layout):
// the three exported functions, the entry table they hand out, the per-job
// record, the write callback with its output tags, and the host log function.
// The ticket table the host passes in is described in abi/ticket_abi.h.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "abi/library_abi.h"

struct MTICKET_ACCESS;  // the host's ticket table (abi/ticket_abi.h, foundation/ticket_access.h)
struct PLUGINCONTEXT;   // the module's plug-in context; opaque to the host
class CVodraPrn;        // the module's job driver; opaque to the host

extern "C" {

// Write callback: write context, tag, bytes, length. The tag is a 32-bit
// pattern carried in an int; compare it as uint32_t (two tags have the top bit set).
typedef int (*PFN_WRITEPRNDATA)(void* writePrnContext, int tag, const void* data, int length);

// Per-job record handed to the host by OpenJob and passed back on every job call.
struct JobContext {
    MTICKET_ACCESS* ticket;  // the ticket table given to OpenJob
    int32_t jobHandle;       // scope-3 handle of the job ticket
    CVodraPrn* driver;       // the job driver, owned
};

// The eleven operations of the entry table, in slot order.
typedef int (*PFN_GETVERSIONINFO)(int* major, int* minor);
typedef const char* (*PFN_GETNAME)(void);
typedef int (*PFN_INITIALIZE)(PLUGINCONTEXT** out, char* reserved);
typedef int (*PFN_TERMINATE)(PLUGINCONTEXT** context);
typedef int (*PFN_GETOUTPUTINFO)(PLUGINCONTEXT* context, MTICKET_ACCESS* ticket, int infoHandle);
typedef int (*PFN_OPENJOB)(PLUGINCONTEXT* context, MTICKET_ACCESS* ticket, int jobHandle, JobContext** out,
                           PFN_WRITEPRNDATA pfnWritePrnData, void* writePrnContext);
typedef int (*PFN_CLOSEJOB)(PLUGINCONTEXT* context, JobContext* job);
typedef int (*PFN_OPENPAGE)(PLUGINCONTEXT* context, int page, int reserved, JobContext* job);
typedef int (*PFN_WRITELINE)(PLUGINCONTEXT* context, JobContext* job, void* line);
typedef int (*PFN_CLOSEPAGE)(PLUGINCONTEXT* context, JobContext* job);
typedef int (*PFN_ABORT)(PLUGINCONTEXT* context, JobContext* job);

// Exported functions, looked up by name with dlsym (InitialiseLib and DeinitialiseLib:
// abi/library_abi.h).
typedef void* (*PFN_GETINTERFACE)(int request);

}  // extern "C"

// Entry table: 31 pointer-sized words, slots 0 to 10 filled, the rest null.
constexpr int kOutputInterfaceWords = 31;
constexpr int kOutputInterfaceUsedSlots = 11;

struct OUTPUT_INTERFACE {
    PFN_GETVERSIONINFO GetVersionInfo;  // 0
    PFN_GETNAME GetName;                // 1
    PFN_INITIALIZE Initialize;          // 2
    PFN_TERMINATE Terminate;            // 3
    PFN_GETOUTPUTINFO GetOutputInfo;    // 4
    PFN_OPENJOB OpenJob;                // 5
    PFN_CLOSEJOB CloseJob;              // 6
    PFN_OPENPAGE OpenPage;              // 7
    PFN_WRITELINE WriteLine;            // 8
    PFN_CLOSEPAGE ClosePage;            // 9
    PFN_ABORT Abort;                    // 10
    void* reserved[kOutputInterfaceWords - kOutputInterfaceUsedSlots];
};
static_assert(sizeof(OUTPUT_INTERFACE) == kOutputInterfaceWords * sizeof(void*));
static_assert(offsetof(OUTPUT_INTERFACE, Abort) == 10 * sizeof(void*));

// Output tags (second argument of the write callback), as 32-bit patterns.
constexpr uint32_t SPLTAG_DATA = 0x20000000u;
constexpr uint32_t SPLTAG_CANCEL = 0x30000000u;
constexpr uint32_t SPLTAG_OPEN_JOB = 0x40000000u;
constexpr uint32_t SPLTAG_CLOSE_JOB = 0x50000000u;
constexpr uint32_t SPLTAG_OPEN_PAGE = 0x60000000u;
constexpr uint32_t SPLTAG_CLOSE_PAGE = 0x70000000u;
constexpr uint32_t SPLTAG_PAGE_LINK = 0x90000000u;
constexpr uint32_t SPLTAG_EOF = 0xF0000000u;

// The int a tag travels as through the write callback.
constexpr int SplTagArg(uint32_t tag) {
    return static_cast<int>(tag);
}

// Name of a tag ("SPLTAG_DATA", ...), or null for a value that is no tag.
constexpr const char* SplTagName(uint32_t tag) {
    switch (tag) {
        case SPLTAG_DATA:
            return "SPLTAG_DATA";
        case SPLTAG_CANCEL:
            return "SPLTAG_CANCEL";
        case SPLTAG_OPEN_JOB:
            return "SPLTAG_OPEN_JOB";
        case SPLTAG_CLOSE_JOB:
            return "SPLTAG_CLOSE_JOB";
        case SPLTAG_OPEN_PAGE:
            return "SPLTAG_OPEN_PAGE";
        case SPLTAG_CLOSE_PAGE:
            return "SPLTAG_CLOSE_PAGE";
        case SPLTAG_PAGE_LINK:
            return "SPLTAG_PAGE_LINK";
        case SPLTAG_EOF:
            return "SPLTAG_EOF";
        default:
            return nullptr;
    }
}

// Marks the three exported functions visible despite the hidden default.
#define PRN_EXPORT extern "C" __attribute__((visibility("default")))
