#include "ticket_store.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

namespace prnhost {

namespace {

TicketStore* StoreOf(void* context) {
    return static_cast<TicketStore*>(context);
}

int CbGet(void* context, int scope, int handle, const char* key, int type, void* value, int index) {
    return StoreOf(context)->GetParameter(scope, handle, key, type, value, index);
}

int CbSet(void* context, int scope, int handle, const char* key, int type, void* value, int index) {
    return StoreOf(context)->SetParameter(scope, handle, key, type, value, index);
}

int CbGetMulti(void* context, int scope, int handle, MULTIPAR_ENTRY* entries) {
    if (!entries) return 0;
    for (MULTIPAR_ENTRY* e = entries; e->key; ++e)
        e->done = StoreOf(context)->GetParameter(scope, handle, e->key, e->type, e->value, e->index);
    return 1;
}

int CbSetMulti(void* context, int scope, int handle, MULTIPAR_ENTRY* entries) {
    if (!entries) return 0;
    for (MULTIPAR_ENTRY* e = entries; e->key; ++e)
        e->done = StoreOf(context)->SetParameter(scope, handle, e->key, e->type, e->value, e->index);
    return 1;
}

int CbControl(void* context, int scope, int handle, int code, int* result) {
    return StoreOf(context)->Control(scope, handle, code, result);
}

int CbWalk(void* context, PFN_TICKET_WALKCALLBACK callback, void* user, int scope) {
    return StoreOf(context)->WalkTickets(callback, user, scope);
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace

TicketValue TicketValue::Int(int v) {
    TicketValue t;
    t.type = PARAM_TYPE_INT;
    t.integer = v;
    return t;
}

TicketValue TicketValue::UInt(uint32_t v) {
    TicketValue t;
    t.type = PARAM_TYPE_UINT;
    t.integer = v;
    return t;
}

TicketValue TicketValue::Double(double v) {
    TicketValue t;
    t.type = PARAM_TYPE_DOUBLE;
    t.real = v;
    return t;
}

TicketValue TicketValue::String(std::string v) {
    TicketValue t;
    t.type = PARAM_TYPE_STRING;
    t.text = std::move(v);
    return t;
}

TicketValue TicketValue::Bytes(std::string v) {
    TicketValue t;
    t.type = PARAM_TYPE_BYTES;
    t.text = std::move(v);
    return t;
}

std::string TicketValue::Describe() const {
    char buf[64];
    switch (type) {
        case PARAM_TYPE_INT:
            std::snprintf(buf, sizeof buf, "int %lld", static_cast<long long>(integer));
            return buf;
        case PARAM_TYPE_UINT:
            std::snprintf(buf, sizeof buf, "uint %lld", static_cast<long long>(integer));
            return buf;
        case PARAM_TYPE_DOUBLE:
            std::snprintf(buf, sizeof buf, "double %.17g", real);
            return buf;
        case PARAM_TYPE_STRING:
            return "string " + Quote(text);
        case PARAM_TYPE_BYTES: {
            std::string out = "bytes ";
            for (unsigned char c : text) {
                std::snprintf(buf, sizeof buf, "%02x", c);
                out += buf;
            }
            if (text.empty()) out += "\"\"";
            return out;
        }
        default:
            return "type " + std::to_string(type);
    }
}

TicketStore::TicketStore() {
    m_table.hostContext = this;
    m_table.pfnGetParameter = &CbGet;
    m_table.pfnGetMultiParameter = &CbGetMulti;
    m_table.pfnWalkTickets = &CbWalk;
    m_table.pfnSetParameter = &CbSet;
    m_table.pfnSetMultiParameter = &CbSetMulti;
    m_table.pfnControl = &CbControl;
    m_table.pfnCreateTicket = nullptr;
}

void TicketStore::Set(const TicketAddress& address, int index, const TicketValue& value) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (index < 0) {
        Elements& e = m_keys[address];
        e.clear();
        e[0] = value;
    } else {
        m_keys[address][index] = value;
    }
}

void TicketStore::SetList(const TicketAddress& address, const std::vector<TicketValue>& values) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Elements& e = m_keys[address];
    e.clear();
    for (std::size_t i = 0; i < values.size(); ++i) e[static_cast<int>(i)] = values[i];
}

void TicketStore::Delete(const TicketAddress& address) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_keys.erase(address);
}

const TicketValue* TicketStore::Get(const TicketAddress& address, int index) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_keys.find(address);
    if (it == m_keys.end()) return nullptr;
    auto el = it->second.find(index < 0 ? 0 : index);
    return el == it->second.end() ? nullptr : &el->second;
}

bool TicketStore::Has(const TicketAddress& address) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_keys.count(address) != 0;
}

int TicketStore::Count(const TicketAddress& address) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_keys.find(address);
    if (it == m_keys.end()) return -1;
    return it->second.empty() ? 0 : it->second.rbegin()->first + 1;
}

std::vector<TicketValue> TicketStore::List(const TicketAddress& address) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<TicketValue> out;
    auto it = m_keys.find(address);
    if (it == m_keys.end()) return out;
    for (const auto& [index, value] : it->second) out.push_back(value);
    return out;
}

std::vector<std::string> TicketStore::Keys(int scope, int handle) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const auto& [address, elements] : m_keys)
        if (address.scope == scope && address.handle == handle) out.push_back(address.key);
    return out;
}

std::vector<TicketAddress> TicketStore::Addresses() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<TicketAddress> out;
    for (const auto& [address, elements] : m_keys) out.push_back(address);
    return out;
}

void TicketStore::SetWriteObserver(std::function<void(const TicketWrite&)> observer) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_onWrite = std::move(observer);
}

void TicketStore::SetControlObserver(std::function<void(const TicketControl&)> observer) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_onControl = std::move(observer);
}

void TicketStore::Notify(const TicketWrite& write) {
    if (m_onWrite) m_onWrite(write);
}

bool TicketStore::ReadInto(const TicketValue& v, int type, void* cell) const {
    const bool integral = v.type == PARAM_TYPE_INT || v.type == PARAM_TYPE_UINT;
    switch (type) {
        case PARAM_TYPE_INT: {
            int64_t n = 0;
            if (integral) {
                n = v.integer;
            } else if (v.type == PARAM_TYPE_DOUBLE && std::isfinite(v.real) && v.real == std::trunc(v.real)) {
                if (v.real < std::numeric_limits<int>::min() || v.real > std::numeric_limits<int>::max())
                    return false;
                n = static_cast<int64_t>(v.real);
            } else {
                return false;
            }
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<uint32_t>::max())
                return false;
            // A uint above the int range travels as its 32-bit pattern.
            *static_cast<int32_t*>(cell) = static_cast<int32_t>(static_cast<uint32_t>(n));
            return true;
        }
        case PARAM_TYPE_UINT: {
            if (!integral || v.integer < 0 || v.integer > std::numeric_limits<uint32_t>::max()) return false;
            *static_cast<uint32_t*>(cell) = static_cast<uint32_t>(v.integer);
            return true;
        }
        case PARAM_TYPE_DOUBLE:
            if (v.type == PARAM_TYPE_DOUBLE)
                *static_cast<double*>(cell) = v.real;
            else if (integral)
                *static_cast<double*>(cell) = static_cast<double>(v.integer);
            else
                return false;
            return true;
        case PARAM_TYPE_STRING:
            if (v.type != PARAM_TYPE_STRING) return false;
            *static_cast<const char**>(cell) = v.text.c_str();
            return true;
        case PARAM_TYPE_BYTES:
            if (v.type != PARAM_TYPE_BYTES && v.type != PARAM_TYPE_STRING) return false;
            static_cast<TICKET_BYTES*>(cell)->data = v.text.data();
            static_cast<TICKET_BYTES*>(cell)->length = static_cast<uint32_t>(v.text.size());
            return true;
        default:
            return false;
    }
}

int TicketStore::GetParameter(int scope, int handle, const char* key, int type, void* value, int index) {
    if (!key || !value) return 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const TicketAddress address{scope, handle, key};
    if (type == PARAM_TYPE_COUNT) {
        const int count = Count(address);
        if (count < 0) return 0;
        *static_cast<int32_t*>(value) = count;
        return 1;
    }
    const TicketValue* v = Get(address, index);
    if (!v) return 0;
    if (type == PARAM_TYPE_QUERY) {
        *static_cast<int32_t*>(value) = v->type;
        return 1;
    }
    return ReadInto(*v, type, value) ? 1 : 0;
}

int TicketStore::SetParameter(int scope, int handle, const char* key, int type, const void* value,
                              int index) {
    if (!key) return 0;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const TicketAddress address{scope, handle, key};
    TicketWrite write{address, index, false, {}};
    if (type == PARAM_TYPE_QUERY) {
        if (value || index != kTicketScalarIndex) return 0;
        m_keys.erase(address);
        write.deleted = true;
        Notify(write);
        return 1;
    }
    if (!value) return 0;
    switch (type) {
        case PARAM_TYPE_INT:
            write.value = TicketValue::Int(*static_cast<const int32_t*>(value));
            break;
        case PARAM_TYPE_UINT:
            write.value = TicketValue::UInt(*static_cast<const uint32_t*>(value));
            break;
        case PARAM_TYPE_DOUBLE:
            write.value = TicketValue::Double(*static_cast<const double*>(value));
            break;
        case PARAM_TYPE_STRING:
            write.value = TicketValue::String(static_cast<const char*>(value));
            break;
        case PARAM_TYPE_BYTES: {
            const auto* cell = static_cast<const TICKET_BYTES*>(value);
            if (!cell->data && cell->length) return 0;
            write.value = TicketValue::Bytes(
                std::string(static_cast<const char*>(cell->data), cell->data ? cell->length : 0));
            break;
        }
        default:
            return 0;
    }
    Set(address, index, write.value);
    Notify(write);
    return 1;
}

int TicketStore::Control(int scope, int handle, int code, int* result) {
    std::function<void(const TicketControl&)> observer;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        observer = m_onControl;
    }
    if (observer) observer(TicketControl{scope, handle, code});
    if (code == TICKET_CONTROL_OPEN) {
        if (!result) return 0;
        *result = handle;
    }
    return 1;
}

int TicketStore::WalkGet(void* context, const char* key, int type, void* value, int index) {
    auto* t = static_cast<WalkTicket*>(context);
    return t->store->GetParameter(t->scope, t->handle, key, type, value, index);
}

int TicketStore::WalkGetMulti(void* context, MULTIPAR_ENTRY* entries) {
    auto* t = static_cast<WalkTicket*>(context);
    if (!entries) return 0;
    for (MULTIPAR_ENTRY* e = entries; e->key; ++e)
        e->done = t->store->GetParameter(t->scope, t->handle, e->key, e->type, e->value, e->index);
    return 1;
}

int TicketStore::WalkTickets(PFN_TICKET_WALKCALLBACK callback, void* user, int wantedScope) {
    if (!callback) return 0;
    std::set<std::pair<int, int>> tickets;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        for (const auto& [address, elements] : m_keys)
            if (address.scope == wantedScope) tickets.insert({address.scope, address.handle});
    }
    int walked = 0;
    for (const auto& [scope, handle] : tickets) {
        WalkTicket t{};
        t.table.hostContext = &t;
        t.table.pfnGetParameter = &WalkGet;
        t.table.pfnGetMultiParameter = &WalkGetMulti;
        t.store = this;
        t.scope = scope;
        t.handle = handle;
        ++walked;
        callback(user, scope, handle, &t.table);
    }
    return walked;
}

}  // namespace prnhost
