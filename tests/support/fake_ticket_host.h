// A stand-in for the host's ticket store, for tests. It fills a host ticket
// table (MTICKET_ACCESS) whose callbacks read and write typed values kept by
// (scope, handle, key, index), and records every call and every write.
//
//   prntest::FakeTicketHost host;
//   host.SetInt(3, 7, "Output/Prn/Printer/Model", 118);
//   host.SetVector(3, 7, "Process/Components", std::vector<std::string>{"Cyan", "Black"});
//   CVodraPrn driver(host.table(), 7, &logger);
//   EXPECT_EQ(host.GetDouble(3, 7, "Output/Progress/Percent"), 100.0);
//   for (const auto& w : host.Writes()) ...
//
// Host rules it follows:
// - index -1 is the scalar and also element 0 of a vector; a write at -1
//   replaces the whole key, a write at i >= 0 sets element i;
// - type 0 read answers the key's type code; type 0 write with a null value
//   and index -1 deletes the key;
// - type 6 read (index -1) answers the element count, the highest index + 1;
// - type 4 and type 5 reads hand out pointers that stay valid until the next
//   call into the host;
// - reads are strictly typed: an int key read as double is "not found";
// - Control answers true to codes 0, 2 and 102 (102 stores the open result).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "abi/ticket_abi.h"

namespace prntest {

struct TicketBytes {
    std::vector<uint8_t> data;
    bool operator==(const TicketBytes&) const = default;
};

// int (type 2), double (3), string (4), bytes (5), unsigned (8).
using TicketValue = std::variant<int, double, std::string, TicketBytes, unsigned>;

int TypeOf(const TicketValue& value);

class FakeTicketHost {
public:
    enum class CallKind { Get, GetMulti, Set, SetMulti, Control, Create, Walk, SingleGet, SingleGetMulti };

    struct Call {
        CallKind kind;
        int scope = 0;
        int handle = 0;
        std::string key;  // first key for multi calls
        int type = 0;     // parameter type, or the control code
        int index = 0;
        int entries = 0;  // entries of a multi call
    };

    // One value written (by SetParameter or one entry of SetMultiParameter).
    struct Write {
        int scope = 0;
        int handle = 0;
        std::string key;
        int type = 0;  // 0: delete
        int index = 0;
        std::optional<TicketValue> value;  // empty for a delete
        bool accepted = true;              // false when the host refused it
        bool multi = false;
    };

    FakeTicketHost();
    FakeTicketHost(const FakeTicketHost&) = delete;
    FakeTicketHost& operator=(const FakeTicketHost&) = delete;

    // The table to hand to the module; hostContext points to this object.
    MTICKET_ACCESS* table() { return &m_table; }

    // ---- values ----
    void Set(int scope, int handle, const std::string& key, TicketValue value, int index = -1);
    void SetInt(int scope, int handle, const std::string& key, int v, int index = -1) {
        Set(scope, handle, key, v, index);
    }
    void SetDouble(int scope, int handle, const std::string& key, double v, int index = -1) {
        Set(scope, handle, key, v, index);
    }
    void SetString(int scope, int handle, const std::string& key, const std::string& v, int index = -1) {
        Set(scope, handle, key, v, index);
    }
    void SetUnsigned(int scope, int handle, const std::string& key, unsigned v, int index = -1) {
        Set(scope, handle, key, v, index);
    }
    void SetBytes(int scope, int handle, const std::string& key, std::vector<uint8_t> v, int index = -1) {
        Set(scope, handle, key, TicketBytes{std::move(v)}, index);
    }
    // Replaces the key by elements 0..n-1.
    void SetVector(int scope, int handle, const std::string& key, const std::vector<int>& v);
    void SetVector(int scope, int handle, const std::string& key, const std::vector<double>& v);
    void SetVector(int scope, int handle, const std::string& key, const std::vector<std::string>& v);
    // Removes one element (leaves a gap; the count stays) or a whole key.
    void RemoveElement(int scope, int handle, const std::string& key, int index);
    void RemoveKey(int scope, int handle, const std::string& key);
    // Makes the count query of a key answer this number (negative, huge, ...).
    void SetReportedCount(int scope, int handle, const std::string& key, int count);

    bool Has(int scope, int handle, const std::string& key, int index = -1) const;
    std::optional<TicketValue> Get(int scope, int handle, const std::string& key, int index = -1) const;
    std::optional<int> GetInt(int scope, int handle, const std::string& key, int index = -1) const;
    std::optional<double> GetDouble(int scope, int handle, const std::string& key, int index = -1) const;
    std::optional<std::string> GetString(int scope, int handle, const std::string& key, int index = -1) const;
    std::optional<unsigned> GetUnsigned(int scope, int handle, const std::string& key, int index = -1) const;
    // Elements 0..count-1 that are present, of the given alternative.
    std::vector<int> GetIntVector(int scope, int handle, const std::string& key) const;
    std::vector<double> GetDoubleVector(int scope, int handle, const std::string& key) const;
    std::vector<std::string> GetStringVector(int scope, int handle, const std::string& key) const;
    // The element count the host would report (0 for an absent key).
    int Count(int scope, int handle, const std::string& key) const;

    // ---- records ----
    std::vector<Write> Writes() const;
    std::vector<Write> WritesTo(const std::string& key) const;
    std::vector<Call> Calls() const;
    std::size_t CallCount() const;
    std::vector<int> ControlCodes() const;  // codes of every Control call, in order
    void ClearRecords();

    // ---- behaviour ----
    void SetRefuseWrites(bool refuse);   // Set/SetMulti answer false, change nothing
    void SetRefuseDeletes(bool refuse);  // deletes answer false, change nothing
    void SetControlAnswer(int code, bool answer);
    void SetOpenResult(int result);  // result word stored by control code 102 (default 1)
    // Fills the create slot (null by default); it answers result.
    void SetCreateTicketSlot(bool present, int result = 0);
    // Tickets reported by a walk: the callback gets (user, a, b, single ticket).
    void AddWalkTicket(int a, int b, int scope, int handle);
    // The single-ticket table of (scope, handle), as a walk hands it out.
    STICKET_ACCESS* SingleTicket(int scope, int handle);

private:
    using Key = std::tuple<int, int, std::string>;
    struct Entry {
        std::map<int, TicketValue> elements;  // index 0 is also the scalar
        std::optional<int> reportedCount;
    };
    struct Single {
        STICKET_ACCESS table;
        FakeTicketHost* host;
        int scope;
        int handle;
    };

    static FakeTicketHost* Self(void* context);
    static int GetParameter(void* ctx, int scope, int handle, const char* key, int type, void* value,
                            int index);
    static int GetMultiParameter(void* ctx, int scope, int handle, MULTIPAR_ENTRY* entries);
    static int SetParameter(void* ctx, int scope, int handle, const char* key, int type, void* value,
                            int index);
    static int SetMultiParameter(void* ctx, int scope, int handle, MULTIPAR_ENTRY* entries);
    static int Control(void* ctx, int scope, int handle, int code, int* result);
    static int CreateTicket(void* ctx, int scope, int handle, void* arguments);
    static int WalkTickets(void* ctx, PFN_TICKET_WALKCALLBACK callback, void* user, int depth);
    static int SingleGetParameter(void* ctx, const char* key, int type, void* value, int index);
    static int SingleGetMultiParameter(void* ctx, MULTIPAR_ENTRY* entries);

    // Called with the lock held.
    bool ReadLocked(int scope, int handle, const char* key, int type, void* cell, int index);
    bool WriteLocked(int scope, int handle, const char* key, int type, void* value, int index, bool multi);
    // One multi-entry call: every entry read (or written) in turn; recorded as one call
    // under its first entry.
    int MultiLocked(CallKind kind, int scope, int handle, MULTIPAR_ENTRY* entries, bool write);
    const Entry* Find(int scope, int handle, const std::string& key) const;
    template <typename T>
    std::vector<T> VectorOf(int scope, int handle, const std::string& key) const;

    MTICKET_ACCESS m_table{};
    mutable std::recursive_mutex m_mutex;
    std::map<Key, Entry> m_store;
    std::vector<Write> m_writes;
    std::vector<Call> m_calls;
    // Strings and bytes handed out by the last call.
    std::deque<std::string> m_handedStrings;
    std::deque<std::vector<uint8_t>> m_handedBytes;
    bool m_refuseWrites = false;
    bool m_refuseDeletes = false;
    std::map<int, bool> m_controlAnswers{{0, true}, {2, true}, {102, true}};
    int m_openResult = 1;
    int m_createResult = 0;
    struct WalkTicket {
        int a, b, scope, handle;
    };
    std::vector<WalkTicket> m_walk;
    std::vector<std::unique_ptr<Single>> m_singles;
};

}  // namespace prntest
