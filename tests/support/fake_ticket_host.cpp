#include "fake_ticket_host.h"

#include <cstring>

namespace prntest {

int TypeOf(const TicketValue& value) {
    switch (value.index()) {
        case 0:
            return PARAM_TYPE_INT;
        case 1:
            return PARAM_TYPE_DOUBLE;
        case 2:
            return PARAM_TYPE_STRING;
        case 3:
            return PARAM_TYPE_BYTES;
        default:
            return PARAM_TYPE_UINT;
    }
}

FakeTicketHost::FakeTicketHost() {
    m_table.hostContext = this;
    m_table.pfnGetParameter = &GetParameter;
    m_table.pfnGetMultiParameter = &GetMultiParameter;
    m_table.pfnWalkTickets = &WalkTickets;
    m_table.pfnSetParameter = &SetParameter;
    m_table.pfnSetMultiParameter = &SetMultiParameter;
    m_table.pfnControl = &Control;
    m_table.pfnCreateTicket = nullptr;
}

FakeTicketHost* FakeTicketHost::Self(void* context) {
    return static_cast<FakeTicketHost*>(context);
}

// ---- values ----

void FakeTicketHost::Set(int scope, int handle, const std::string& key, TicketValue value, int index) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Entry& entry = m_store[Key{scope, handle, key}];
    if (index < 0) {
        entry.elements.clear();
        entry.reportedCount.reset();
        index = 0;
    }
    entry.elements[index] = std::move(value);
}

void FakeTicketHost::SetVector(int scope, int handle, const std::string& key, const std::vector<int>& v) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RemoveKey(scope, handle, key);
    Entry& entry = m_store[Key{scope, handle, key}];
    for (std::size_t i = 0; i < v.size(); ++i) entry.elements[static_cast<int>(i)] = v[i];
}

void FakeTicketHost::SetVector(int scope, int handle, const std::string& key, const std::vector<double>& v) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RemoveKey(scope, handle, key);
    Entry& entry = m_store[Key{scope, handle, key}];
    for (std::size_t i = 0; i < v.size(); ++i) entry.elements[static_cast<int>(i)] = v[i];
}

void FakeTicketHost::SetVector(int scope, int handle, const std::string& key,
                               const std::vector<std::string>& v) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RemoveKey(scope, handle, key);
    Entry& entry = m_store[Key{scope, handle, key}];
    for (std::size_t i = 0; i < v.size(); ++i) entry.elements[static_cast<int>(i)] = v[i];
}

void FakeTicketHost::RemoveElement(int scope, int handle, const std::string& key, int index) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_store.find(Key{scope, handle, key});
    if (it == m_store.end()) return;
    Entry& entry = it->second;
    // The count is the highest index + 1: keep it when the last element goes.
    if (!entry.reportedCount && !entry.elements.empty())
        entry.reportedCount = entry.elements.rbegin()->first + 1;
    entry.elements.erase(index < 0 ? 0 : index);
}

void FakeTicketHost::RemoveKey(int scope, int handle, const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_store.erase(Key{scope, handle, key});
}

void FakeTicketHost::SetReportedCount(int scope, int handle, const std::string& key, int count) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_store[Key{scope, handle, key}].reportedCount = count;
}

const FakeTicketHost::Entry* FakeTicketHost::Find(int scope, int handle, const std::string& key) const {
    auto it = m_store.find(Key{scope, handle, key});
    return it == m_store.end() ? nullptr : &it->second;
}

bool FakeTicketHost::Has(int scope, int handle, const std::string& key, int index) const {
    return Get(scope, handle, key, index).has_value();
}

std::optional<TicketValue> FakeTicketHost::Get(int scope, int handle, const std::string& key,
                                               int index) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Entry* entry = Find(scope, handle, key);
    if (entry == nullptr) return std::nullopt;
    auto it = entry->elements.find(index < 0 ? 0 : index);
    if (it == entry->elements.end()) return std::nullopt;
    return it->second;
}

namespace {
template <typename T>
std::optional<T> As(const std::optional<TicketValue>& v) {
    if (!v || !std::holds_alternative<T>(*v)) return std::nullopt;
    return std::get<T>(*v);
}
}  // namespace

std::optional<int> FakeTicketHost::GetInt(int scope, int handle, const std::string& key, int index) const {
    return As<int>(Get(scope, handle, key, index));
}
std::optional<double> FakeTicketHost::GetDouble(int scope, int handle, const std::string& key,
                                                int index) const {
    return As<double>(Get(scope, handle, key, index));
}
std::optional<std::string> FakeTicketHost::GetString(int scope, int handle, const std::string& key,
                                                     int index) const {
    return As<std::string>(Get(scope, handle, key, index));
}
std::optional<unsigned> FakeTicketHost::GetUnsigned(int scope, int handle, const std::string& key,
                                                    int index) const {
    return As<unsigned>(Get(scope, handle, key, index));
}

int FakeTicketHost::Count(int scope, int handle, const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Entry* entry = Find(scope, handle, key);
    if (entry == nullptr) return 0;
    if (entry->reportedCount) return *entry->reportedCount;
    return entry->elements.empty() ? 0 : entry->elements.rbegin()->first + 1;
}

template <typename T>
std::vector<T> FakeTicketHost::VectorOf(int scope, int handle, const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<T> out;
    const Entry* entry = Find(scope, handle, key);
    if (entry == nullptr) return out;
    for (const auto& [index, value] : entry->elements)
        if (std::holds_alternative<T>(value)) out.push_back(std::get<T>(value));
    return out;
}

std::vector<int> FakeTicketHost::GetIntVector(int scope, int handle, const std::string& key) const {
    return VectorOf<int>(scope, handle, key);
}
std::vector<double> FakeTicketHost::GetDoubleVector(int scope, int handle, const std::string& key) const {
    return VectorOf<double>(scope, handle, key);
}
std::vector<std::string> FakeTicketHost::GetStringVector(int scope, int handle,
                                                         const std::string& key) const {
    return VectorOf<std::string>(scope, handle, key);
}

// ---- records ----

std::vector<FakeTicketHost::Write> FakeTicketHost::Writes() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_writes;
}

std::vector<FakeTicketHost::Write> FakeTicketHost::WritesTo(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<Write> out;
    for (const Write& w : m_writes)
        if (w.key == key) out.push_back(w);
    return out;
}

std::vector<FakeTicketHost::Call> FakeTicketHost::Calls() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_calls;
}

std::size_t FakeTicketHost::CallCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_calls.size();
}

std::vector<int> FakeTicketHost::ControlCodes() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<int> codes;
    for (const Call& c : m_calls)
        if (c.kind == CallKind::Control) codes.push_back(c.type);
    return codes;
}

void FakeTicketHost::ClearRecords() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_writes.clear();
    m_calls.clear();
}

// ---- behaviour ----

void FakeTicketHost::SetRefuseWrites(bool refuse) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_refuseWrites = refuse;
}
void FakeTicketHost::SetRefuseDeletes(bool refuse) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_refuseDeletes = refuse;
}
void FakeTicketHost::SetControlAnswer(int code, bool answer) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_controlAnswers[code] = answer;
}
void FakeTicketHost::SetOpenResult(int result) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_openResult = result;
}
void FakeTicketHost::SetCreateTicketSlot(bool present, int result) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_table.pfnCreateTicket = present ? &CreateTicket : nullptr;
    m_createResult = result;
}
void FakeTicketHost::AddWalkTicket(int a, int b, int scope, int handle) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_walk.push_back(WalkTicket{a, b, scope, handle});
}

STICKET_ACCESS* FakeTicketHost::SingleTicket(int scope, int handle) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& single : m_singles)
        if (single->scope == scope && single->handle == handle) return &single->table;
    auto single = std::make_unique<Single>();
    single->table = STICKET_ACCESS{};
    single->table.hostContext = single.get();
    single->table.pfnGetParameter = &SingleGetParameter;
    single->table.pfnGetMultiParameter = &SingleGetMultiParameter;
    single->host = this;
    single->scope = scope;
    single->handle = handle;
    m_singles.push_back(std::move(single));
    return &m_singles.back()->table;
}

// ---- the host's side ----

bool FakeTicketHost::ReadLocked(int scope, int handle, const char* key, int type, void* cell, int index) {
    if (key == nullptr || cell == nullptr) return false;
    const Entry* entry = Find(scope, handle, key);
    if (entry == nullptr) return false;
    if (type == PARAM_TYPE_COUNT) {
        if (index != -1) return false;
        *static_cast<int*>(cell) = Count(scope, handle, key);
        return true;
    }
    if (index < -1) return false;
    auto it = entry->elements.find(index < 0 ? 0 : index);
    if (it == entry->elements.end()) return false;
    const TicketValue& value = it->second;
    if (type == PARAM_TYPE_QUERY) {
        *static_cast<int*>(cell) = TypeOf(value);
        return true;
    }
    if (type != TypeOf(value)) return false;
    switch (type) {
        case PARAM_TYPE_INT:
            *static_cast<int*>(cell) = std::get<int>(value);
            return true;
        case PARAM_TYPE_DOUBLE:
            *static_cast<double*>(cell) = std::get<double>(value);
            return true;
        case PARAM_TYPE_UINT:
            *static_cast<unsigned*>(cell) = std::get<unsigned>(value);
            return true;
        case PARAM_TYPE_STRING:
            m_handedStrings.push_back(std::get<std::string>(value));
            *static_cast<char**>(cell) = m_handedStrings.back().data();
            return true;
        case PARAM_TYPE_BYTES: {
            m_handedBytes.push_back(std::get<TicketBytes>(value).data);
            auto* bytes = static_cast<TICKET_BYTES*>(cell);
            bytes->data = m_handedBytes.back().data();
            bytes->length = static_cast<uint32_t>(m_handedBytes.back().size());
            return true;
        }
        default:
            return false;
    }
}

bool FakeTicketHost::WriteLocked(int scope, int handle, const char* key, int type, void* value, int index,
                                 bool multi) {
    Write write;
    write.scope = scope;
    write.handle = handle;
    write.key = key ? key : "";
    write.type = type;
    write.index = index;
    write.multi = multi;
    auto finish = [&](bool accepted) {
        write.accepted = accepted;
        m_writes.push_back(write);
        return accepted;
    };
    if (key == nullptr) return finish(false);
    if (type == PARAM_TYPE_QUERY) {
        if (value != nullptr || index != -1 || m_refuseDeletes) return finish(false);
        m_store.erase(Key{scope, handle, key});
        return finish(true);
    }
    if (value == nullptr) return finish(false);
    switch (type) {
        case PARAM_TYPE_INT:
            write.value = *static_cast<const int*>(value);
            break;
        case PARAM_TYPE_DOUBLE:
            write.value = *static_cast<const double*>(value);
            break;
        case PARAM_TYPE_UINT:
            write.value = *static_cast<const unsigned*>(value);
            break;
        case PARAM_TYPE_STRING:
            write.value = std::string(static_cast<const char*>(value));
            break;
        case PARAM_TYPE_BYTES: {
            const auto* bytes = static_cast<const TICKET_BYTES*>(value);
            const auto* p = static_cast<const uint8_t*>(bytes->data);
            write.value = TicketBytes{std::vector<uint8_t>(p, p + (p ? bytes->length : 0))};
            break;
        }
        default:
            return finish(false);
    }
    if (m_refuseWrites || index < -1) return finish(false);
    Entry& entry = m_store[Key{scope, handle, key}];
    if (index == -1) {
        entry.elements.clear();
        entry.reportedCount.reset();
    }
    entry.elements[index < 0 ? 0 : index] = *write.value;
    return finish(true);
}

int FakeTicketHost::GetParameter(void* ctx, int scope, int handle, const char* key, int type, void* value,
                                 int index) {
    FakeTicketHost* self = Self(ctx);
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    self->m_handedStrings.clear();
    self->m_handedBytes.clear();
    self->m_calls.push_back(Call{CallKind::Get, scope, handle, key ? key : "", type, index, 0});
    return self->ReadLocked(scope, handle, key, type, value, index) ? 1 : 0;
}

int FakeTicketHost::MultiLocked(CallKind kind, int scope, int handle, MULTIPAR_ENTRY* entries, bool write) {
    m_handedStrings.clear();
    m_handedBytes.clear();
    Call call{kind, scope, handle, "", 0, 0, 0};
    for (MULTIPAR_ENTRY* e = entries; e != nullptr && e->key != nullptr; ++e) {
        if (call.entries++ == 0) {
            call.key = e->key;
            call.type = e->type;
            call.index = e->index;
        }
        const bool done = write ? WriteLocked(scope, handle, e->key, e->type, e->value, e->index, true)
                                : ReadLocked(scope, handle, e->key, e->type, e->value, e->index);
        e->done = done ? 1 : 0;
    }
    m_calls.push_back(call);
    return 1;
}

int FakeTicketHost::GetMultiParameter(void* ctx, int scope, int handle, MULTIPAR_ENTRY* entries) {
    FakeTicketHost* self = Self(ctx);
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    return self->MultiLocked(CallKind::GetMulti, scope, handle, entries, false);
}

int FakeTicketHost::SetParameter(void* ctx, int scope, int handle, const char* key, int type, void* value,
                                 int index) {
    FakeTicketHost* self = Self(ctx);
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    self->m_handedStrings.clear();
    self->m_handedBytes.clear();
    self->m_calls.push_back(Call{CallKind::Set, scope, handle, key ? key : "", type, index, 0});
    return self->WriteLocked(scope, handle, key, type, value, index, false) ? 1 : 0;
}

int FakeTicketHost::SetMultiParameter(void* ctx, int scope, int handle, MULTIPAR_ENTRY* entries) {
    FakeTicketHost* self = Self(ctx);
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    return self->MultiLocked(CallKind::SetMulti, scope, handle, entries, true);
}

int FakeTicketHost::Control(void* ctx, int scope, int handle, int code, int* result) {
    FakeTicketHost* self = Self(ctx);
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    self->m_calls.push_back(Call{CallKind::Control, scope, handle, "", code, 0, 0});
    auto it = self->m_controlAnswers.find(code);
    const bool answer = it != self->m_controlAnswers.end() && it->second;
    if (answer && code == TICKET_CONTROL_OPEN && result != nullptr) *result = self->m_openResult;
    return answer ? 1 : 0;
}

int FakeTicketHost::CreateTicket(void* ctx, int scope, int handle, void*) {
    FakeTicketHost* self = Self(ctx);
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    self->m_calls.push_back(Call{CallKind::Create, scope, handle, "", 0, 0, 0});
    return self->m_createResult;
}

int FakeTicketHost::WalkTickets(void* ctx, PFN_TICKET_WALKCALLBACK callback, void* user, int depth) {
    FakeTicketHost* self = Self(ctx);
    std::vector<WalkTicket> walk;
    {
        std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
        self->m_calls.push_back(Call{CallKind::Walk, 0, 0, "", depth, 0, 0});
        walk = self->m_walk;
    }
    if (callback == nullptr) return 0;
    for (const WalkTicket& t : walk) callback(user, t.a, t.b, self->SingleTicket(t.scope, t.handle));
    return 1;
}

int FakeTicketHost::SingleGetParameter(void* ctx, const char* key, int type, void* value, int index) {
    auto* single = static_cast<Single*>(ctx);
    FakeTicketHost* self = single->host;
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    self->m_handedStrings.clear();
    self->m_handedBytes.clear();
    self->m_calls.push_back(
        Call{CallKind::SingleGet, single->scope, single->handle, key ? key : "", type, index, 0});
    return self->ReadLocked(single->scope, single->handle, key, type, value, index) ? 1 : 0;
}

int FakeTicketHost::SingleGetMultiParameter(void* ctx, MULTIPAR_ENTRY* entries) {
    auto* single = static_cast<Single*>(ctx);
    FakeTicketHost* self = single->host;
    std::lock_guard<std::recursive_mutex> lock(self->m_mutex);
    return self->MultiLocked(CallKind::SingleGetMulti, single->scope, single->handle, entries, false);
}

}  // namespace prntest
