// The stand-in host's tickets: every parameter of every scope and handle, and
// the host side of the ticket callback table handed to the module.
//
// A key holds a list of elements; a scalar is element 0. Writing index -1
// replaces the whole key by one element, writing index i sets element i, and
// a count query answers the highest index + 1 (missing elements read absent).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "abi/ticket_abi.h"

namespace prnhost {

struct TicketValue {
    int type = PARAM_TYPE_INT;  // PARAM_TYPE_INT, _UINT, _DOUBLE, _STRING or _BYTES
    int64_t integer = 0;        // int and uint
    double real = 0.0;
    std::string text;  // string, or the bytes of a byte block

    static TicketValue Int(int v);
    static TicketValue UInt(uint32_t v);
    static TicketValue Double(double v);
    static TicketValue String(std::string v);
    static TicketValue Bytes(std::string v);
    // "int 5", "string \"x\"", ... as the listing shows it.
    std::string Describe() const;
    bool operator==(const TicketValue&) const = default;
};

struct TicketAddress {
    int scope = 0;
    int handle = 0;
    std::string key;
    auto operator<=>(const TicketAddress&) const = default;
};

// One write of the module into a ticket, as the listing reports it.
struct TicketWrite {
    TicketAddress address;
    int index = -1;
    bool deleted = false;
    TicketValue value;
};

// Control call of the module (pfnControl).
struct TicketControl {
    int scope = 0;
    int handle = 0;
    int code = 0;
};

class TicketStore {
public:
    TicketStore();
    TicketStore(const TicketStore&) = delete;
    TicketStore& operator=(const TicketStore&) = delete;

    // Host-side edits (not reported to the observer).
    void Set(const TicketAddress& address, int index, const TicketValue& value);
    // Defines a vector key with exactly these elements (possibly none).
    void SetList(const TicketAddress& address, const std::vector<TicketValue>& values);
    void Delete(const TicketAddress& address);

    // Element index (-1 = element 0); null when absent.
    const TicketValue* Get(const TicketAddress& address, int index = -1) const;
    bool Has(const TicketAddress& address) const;
    // Highest index + 1, or -1 when the key is absent.
    int Count(const TicketAddress& address) const;
    // Elements 0..Count-1 that are present, in order.
    std::vector<TicketValue> List(const TicketAddress& address) const;
    // Every key of one scope and handle.
    std::vector<std::string> Keys(int scope, int handle) const;
    // Every key of every scope and handle, in order.
    std::vector<TicketAddress> Addresses() const;

    // The table handed to the module; valid while the store lives.
    MTICKET_ACCESS* Table() { return &m_table; }

    // Called for every write and control call the module makes.
    void SetWriteObserver(std::function<void(const TicketWrite&)> observer);
    void SetControlObserver(std::function<void(const TicketControl&)> observer);

    // Host side of the callbacks (public for the tests).
    int GetParameter(int scope, int handle, const char* key, int type, void* value, int index);
    int SetParameter(int scope, int handle, const char* key, int type, const void* value, int index);
    int Control(int scope, int handle, int code, int* result);
    // Visits every ticket of one scope (the capability export walks the paper tickets, 10).
    int WalkTickets(PFN_TICKET_WALKCALLBACK callback, void* user, int scope);

private:
    using Elements = std::map<int, TicketValue>;
    bool ReadInto(const TicketValue& v, int type, void* cell) const;
    void Notify(const TicketWrite& write);

    mutable std::recursive_mutex m_mutex;
    std::map<TicketAddress, Elements> m_keys;
    MTICKET_ACCESS m_table{};
    std::function<void(const TicketWrite&)> m_onWrite;
    std::function<void(const TicketControl&)> m_onControl;

    // Single-ticket tables of the walk.
    struct WalkTicket {
        STICKET_ACCESS table;
        TicketStore* store;
        int scope;
        int handle;
    };
    static int WalkGet(void* context, const char* key, int type, void* value, int index);
    static int WalkGetMulti(void* context, MULTIPAR_ENTRY* entries);
};

}  // namespace prnhost
