// The host's ticket interface as the module sees it on x86_64: the callback
// table with its context word, the multi-parameter record, the byte-block cell
// and the value type codes. The host (and the stand-in host) fills these
// records; the module only reads them.
//
// The table is a block of 79 pointer-sized words. The words the module uses
// sit at fixed indexes; all other words belong to the host.
#pragma once

#include <cstddef>
#include <cstdint>

// Value type codes of a ticket parameter (PARAM_TYPE).
enum PARAM_TYPE : int {
    PARAM_TYPE_QUERY = 0,   // read: the host stores the key's own type code; write: delete the key
    PARAM_TYPE_INT = 2,     // 32-bit signed integer
    PARAM_TYPE_DOUBLE = 3,  // 64-bit IEEE double
    PARAM_TYPE_STRING = 4,  // read: the cell is a char* the host sets; write: the value is the string
    PARAM_TYPE_BYTES = 5,   // byte block, cell TICKET_BYTES
    PARAM_TYPE_COUNT = 6,   // element count of a vector key (read with index -1)
    PARAM_TYPE_UINT = 8,    // 32-bit unsigned integer
};

// Index of a scalar (or of a whole key).
constexpr int kTicketScalarIndex = -1;

// Control codes the module sends through pfnControl.
enum TICKET_CONTROL : int {
    TICKET_CONTROL_PAGE = 0,        // scope -3, handle -3, no result (sent when a page opens)
    TICKET_CONTROL_INFO_MODEL = 2,  // scope 5, a model ID, no result (before a model's description)
    TICKET_CONTROL_OPEN = 102,      // opens the ticket of scope and handle; result word set
};

// Cell of a type-5 value.
struct TICKET_BYTES {
    const void* data;
    uint32_t length;
};

// One entry of a multi-parameter request; an array ends with an entry whose
// key is null.
struct MULTIPAR_ENTRY {
    const char* key;
    int type;
    void* value;  // the cell to read into, or the value to write (type 4: the string)
    int index;
    int done;  // set by the host: non-zero when the entry was read or written
};

struct STICKET_ACCESS;

// Every result that means "true" is tested on its low byte only.
inline bool TicketResultTrue(int result) {
    return (result & 0xff) != 0;
}

using PFN_TICKET_GETPARAMETER = int (*)(void* context, int scope, int handle, const char* key, int type,
                                        void* value, int index);
using PFN_TICKET_SETPARAMETER = int (*)(void* context, int scope, int handle, const char* key, int type,
                                        void* value, int index);
using PFN_TICKET_GETMULTIPARAMETER = int (*)(void* context, int scope, int handle, MULTIPAR_ENTRY* entries);
using PFN_TICKET_SETMULTIPARAMETER = int (*)(void* context, int scope, int handle, MULTIPAR_ENTRY* entries);
// The host calls it once per ticket of a walk.
using PFN_TICKET_WALKCALLBACK = int (*)(void* user, int a, int b, STICKET_ACCESS* ticket);
using PFN_TICKET_WALKTICKETS = int (*)(void* context, PFN_TICKET_WALKCALLBACK callback, void* user,
                                       int depth);
using PFN_TICKET_CONTROL = int (*)(void* context, int scope, int handle, int code, int* result);
using PFN_TICKET_CREATETICKET = int (*)(void* context, int scope, int handle, void* arguments);

constexpr std::size_t kTicketTableWords = 79;

// The host's full ticket table.
struct MTICKET_ACCESS {
    void* reserved0[2];
    void* hostContext;  // word 2
    void* reserved3;
    PFN_TICKET_GETPARAMETER pfnGetParameter;            // word 4
    PFN_TICKET_GETMULTIPARAMETER pfnGetMultiParameter;  // word 5
    void* reserved6;
    PFN_TICKET_WALKTICKETS pfnWalkTickets;  // word 7
    void* reserved8[20];
    PFN_TICKET_SETPARAMETER pfnSetParameter;            // word 28
    PFN_TICKET_SETMULTIPARAMETER pfnSetMultiParameter;  // word 29
    void* reserved30;
    PFN_TICKET_CONTROL pfnControl;  // word 31
    void* reserved32[25];
    PFN_TICKET_CREATETICKET pfnCreateTicket;  // word 57 (may be null)
    void* reserved58[21];
};

static_assert(sizeof(MTICKET_ACCESS) == kTicketTableWords * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, hostContext) == 2 * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, pfnGetParameter) == 4 * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, pfnGetMultiParameter) == 5 * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, pfnWalkTickets) == 7 * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, pfnSetParameter) == 28 * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, pfnSetMultiParameter) == 29 * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, pfnControl) == 31 * sizeof(void*));
static_assert(offsetof(MTICKET_ACCESS, pfnCreateTicket) == 57 * sizeof(void*));

using PFN_STICKET_GETPARAMETER = int (*)(void* context, const char* key, int type, void* value, int index);
using PFN_STICKET_GETMULTIPARAMETER = int (*)(void* context, MULTIPAR_ENTRY* entries);

// The single-ticket table handed to a walk callback.
struct STICKET_ACCESS {
    void* reserved0[2];
    void* hostContext;                                   // word 2
    PFN_STICKET_GETPARAMETER pfnGetParameter;            // word 3
    PFN_STICKET_GETMULTIPARAMETER pfnGetMultiParameter;  // word 4
};

static_assert(offsetof(STICKET_ACCESS, hostContext) == 2 * sizeof(void*));
static_assert(offsetof(STICKET_ACCESS, pfnGetParameter) == 3 * sizeof(void*));
static_assert(offsetof(STICKET_ACCESS, pfnGetMultiParameter) == 4 * sizeof(void*));
