// Typed access to the host's tickets: scalar strings, int arrays and vectors of
// int, double and strings, read and written through the host's callback table.
// None of these functions throws or logs; each reports failure by its result.
//
// MTICKET_READ, MTICKET_MODIFY and MTICKET_ADMIN add no data to the host's
// table, so a pointer to the table is used as any of them:
//     static_cast<const MTICKET_READ*>(table)->GetVectorParameter(...)
// Scalars are read through xGetScalarParameter and written by callers straight
// through pfnSetParameter with index -1 (see TicketResultTrue for their results).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "abi/ticket_abi.h"

// Ticket scopes.
constexpr int kTicketScopeSystem = 0;  // handle 0: System/ and Debug/ keys
constexpr int kTicketScopeJob = 3;     // handle: the job's handle
constexpr int kTicketScopeInfo = 5;    // handle: a printer-model ID

// Largest element count taken from the host for one vector; a larger count is
// cut to this many elements.
constexpr int kTicketMaxVectorCount = 1 << 16;

// Zero-filled entry arrays of count + 1 entries (the last one the terminator);
// null when count is negative or memory runs out.
// Get: entry i has index i. Set: entry 0 has index -1, entry i >= 1 index i.
std::unique_ptr<MULTIPAR_ENTRY[]> NewGetMultipar(int count, const char* key, int type);
std::unique_ptr<MULTIPAR_ENTRY[]> NewSetMultipar(int count, const char* key, int type);

// Type code of a vector element: int 2, double 3, char* 4.
template <typename T>
struct TicketTypeOf;
template <>
struct TicketTypeOf<int> {
    static constexpr int value = PARAM_TYPE_INT;
};
template <>
struct TicketTypeOf<double> {
    static constexpr int value = PARAM_TYPE_DOUBLE;
};
template <>
struct TicketTypeOf<char*> {
    static constexpr int value = PARAM_TYPE_STRING;
};

// Reads one cell of the given type code (PARAM_TYPE_INT, _UINT, _DOUBLE, _QUERY into
// an int, _BYTES into a TICKET_BYTES). value is written only when the host found the key.
template <typename T>
bool xGetScalarParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key, int type,
                         T& value, int index = kTicketScalarIndex) {
    if (table == nullptr || table->pfnGetParameter == nullptr) return false;
    T cell{};
    if (!TicketResultTrue(table->pfnGetParameter(table->hostContext, scope, handle, key, type, &cell, index)))
        return false;
    value = cell;
    return true;
}

// Reads a vector key. False, vector unchanged, when the key is absent or has no
// elements; otherwise the vector holds the elements the host found, in order,
// and the result is true when it is not empty. T: int, double, char*.
template <typename T>
bool xGetVectorParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                         std::vector<T>& values);
// The same for an int vector of a single ticket.
bool xGetVectorParameter(const STICKET_ACCESS* table, const char* key, std::vector<int>& values);

// Writes a vector key (indexes -1, 1, 2, ...). An empty vector deletes the key
// and answers true. Otherwise true when the host wrote every element.
template <typename T>
bool xSetVectorParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                         const std::vector<T>& values);  // T: int, double
bool xpSetVectorParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                          const std::vector<const char*>& values);
bool xSetArrayParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                        const int* values, int count);

struct MTICKET_READ : MTICKET_ACCESS {
    // Type-4 read; the host's string is copied into out. On failure out is emptied.
    bool GetParameter(int scope, int handle, const char* key, std::string& out,
                      int index = kTicketScalarIndex) const;
    // count integers at indexes 0..count-1; true only when every one was read.
    bool GetArrayParameter(int scope, int handle, const char* key, int* out, int count) const;
    bool GetVectorParameter(int scope, int handle, const char* key, std::vector<double>& out) const;
    bool GetVectorParameter(int scope, int handle, const char* key, std::vector<int>& out) const;
    // Null elements are dropped; out is untouched when nothing was read.
    bool GetVectorParameter(int scope, int handle, const char* key, std::vector<std::string>& out) const;
};

struct MTICKET_MODIFY : MTICKET_ACCESS {
    bool SetArrayParameter(int scope, int handle, const char* key, const int* values, int count) const;
    bool SetVectorParameter(int scope, int handle, const char* key, const std::vector<double>& values) const;
    bool SetVectorParameter(int scope, int handle, const char* key, const std::vector<int>& values) const;
    bool SetVectorParameter(int scope, int handle, const char* key,
                            const std::vector<std::string>& values) const;
};

struct MTICKET_ADMIN : MTICKET_ACCESS {
    // Opens the ticket through control code 102 and answers the host's result
    // word; otherwise answers what the create slot returns, 0 without one.
    int CreateOrOpenTicket(int scope, int handle, void* arguments) const;
};

struct STICKET_READ : STICKET_ACCESS {
    bool GetVectorParameter(const char* key, std::vector<int>& out) const;
};

static_assert(sizeof(MTICKET_READ) == sizeof(MTICKET_ACCESS));
static_assert(sizeof(MTICKET_MODIFY) == sizeof(MTICKET_ACCESS));
static_assert(sizeof(MTICKET_ADMIN) == sizeof(MTICKET_ACCESS));
static_assert(sizeof(STICKET_READ) == sizeof(STICKET_ACCESS));
