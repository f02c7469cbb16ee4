#include "foundation/ticket_access.h"

#include <new>

namespace {

std::unique_ptr<MULTIPAR_ENTRY[]> NewEntries(int count) {
    if (count < 0) return nullptr;
    return std::unique_ptr<MULTIPAR_ENTRY[]>(new (std::nothrow)
                                                 MULTIPAR_ENTRY[static_cast<size_t>(count) + 1]());
}

bool AllDone(const MULTIPAR_ENTRY* entries) {
    for (const MULTIPAR_ENTRY* e = entries; e->key != nullptr; ++e)
        if (e->done == 0) return false;
    return true;
}

// The element count the host reports, 0 when the key is absent. The count is
// outside input: a negative one means absent, a huge one is cut.
template <typename AskCount>
int VectorCount(AskCount ask) {
    int count = 0;
    if (!TicketResultTrue(ask(&count))) return 0;
    if (count <= 0) return 0;
    return count > kTicketMaxVectorCount ? kTicketMaxVectorCount : count;
}

template <typename T, typename Multi>
bool ReadVector(int count, const char* key, std::vector<T>& values, Multi multi) {
    auto entries = NewGetMultipar(count, key, TicketTypeOf<T>::value);
    if (!entries) return false;
    values.assign(static_cast<size_t>(count), T{});
    for (int i = 0; i < count; ++i) entries[i].value = &values[static_cast<size_t>(i)];
    multi(entries.get());
    for (int i = count - 1; i >= 0; --i)
        if (entries[i].done == 0) values.erase(values.begin() + i);
    return !values.empty();
}

bool DeleteKey(const MTICKET_ACCESS* table, int scope, int handle, const char* key) {
    if (table->pfnSetParameter)
        table->pfnSetParameter(table->hostContext, scope, handle, key, PARAM_TYPE_QUERY, nullptr,
                               kTicketScalarIndex);
    return true;  // the host's answer to a delete does not matter
}

// values[i] becomes entry i's value pointer.
bool WriteEntries(const MTICKET_ACCESS* table, int scope, int handle, const char* key, int type, int count,
                  void* (*valueOf)(const void*, int), const void* values) {
    auto entries = NewSetMultipar(count, key, type);
    if (!entries) return false;
    for (int i = 0; i < count; ++i) entries[i].value = valueOf(values, i);
    if (table->pfnSetMultiParameter == nullptr) return false;
    table->pfnSetMultiParameter(table->hostContext, scope, handle, entries.get());
    return AllDone(entries.get());
}

}  // namespace

std::unique_ptr<MULTIPAR_ENTRY[]> NewGetMultipar(int count, const char* key, int type) {
    auto entries = NewEntries(count);
    if (!entries) return nullptr;
    for (int i = 0; i < count; ++i) {
        entries[i].key = key;
        entries[i].type = type;
        entries[i].index = i;
    }
    return entries;
}

std::unique_ptr<MULTIPAR_ENTRY[]> NewSetMultipar(int count, const char* key, int type) {
    auto entries = NewEntries(count);
    if (!entries) return nullptr;
    for (int i = 0; i < count; ++i) {
        entries[i].key = key;
        entries[i].type = type;
        entries[i].index = i == 0 ? kTicketScalarIndex : i;
    }
    return entries;
}

template <typename T>
bool xGetVectorParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                         std::vector<T>& values) {
    if (table == nullptr || table->pfnGetParameter == nullptr || table->pfnGetMultiParameter == nullptr)
        return false;
    const int count = VectorCount([&](int* cell) {
        return table->pfnGetParameter(table->hostContext, scope, handle, key, PARAM_TYPE_COUNT, cell,
                                      kTicketScalarIndex);
    });
    if (count == 0) return false;
    return ReadVector(count, key, values, [&](MULTIPAR_ENTRY* entries) {
        table->pfnGetMultiParameter(table->hostContext, scope, handle, entries);
    });
}

template bool xGetVectorParameter<int>(const MTICKET_ACCESS*, int, int, const char*, std::vector<int>&);
template bool xGetVectorParameter<double>(const MTICKET_ACCESS*, int, int, const char*, std::vector<double>&);
template bool xGetVectorParameter<char*>(const MTICKET_ACCESS*, int, int, const char*, std::vector<char*>&);

bool xGetVectorParameter(const STICKET_ACCESS* table, const char* key, std::vector<int>& values) {
    if (table == nullptr || table->pfnGetParameter == nullptr || table->pfnGetMultiParameter == nullptr)
        return false;
    const int count = VectorCount([&](int* cell) {
        return table->pfnGetParameter(table->hostContext, key, PARAM_TYPE_COUNT, cell, kTicketScalarIndex);
    });
    if (count == 0) return false;
    return ReadVector(count, key, values, [&](MULTIPAR_ENTRY* entries) {
        table->pfnGetMultiParameter(table->hostContext, entries);
    });
}

template <typename T>
bool xSetVectorParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                         const std::vector<T>& values) {
    if (table == nullptr) return false;
    if (values.empty()) return DeleteKey(table, scope, handle, key);
    if (values.size() > static_cast<size_t>(kTicketMaxVectorCount)) return false;
    return WriteEntries(
        table, scope, handle, key, TicketTypeOf<T>::value, static_cast<int>(values.size()),
        [](const void* v, int i) -> void* {
            return const_cast<T*>(&static_cast<const std::vector<T>*>(v)->at(i));
        },
        &values);
}

template bool xSetVectorParameter<int>(const MTICKET_ACCESS*, int, int, const char*, const std::vector<int>&);
template bool xSetVectorParameter<double>(const MTICKET_ACCESS*, int, int, const char*,
                                          const std::vector<double>&);

bool xpSetVectorParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                          const std::vector<const char*>& values) {
    if (table == nullptr) return false;
    if (values.empty()) return DeleteKey(table, scope, handle, key);
    if (values.size() > static_cast<size_t>(kTicketMaxVectorCount)) return false;
    return WriteEntries(
        table, scope, handle, key, PARAM_TYPE_STRING, static_cast<int>(values.size()),
        [](const void* v, int i) -> void* {
            return const_cast<char*>(static_cast<const std::vector<const char*>*>(v)->at(i));
        },
        &values);
}

bool xSetArrayParameter(const MTICKET_ACCESS* table, int scope, int handle, const char* key,
                        const int* values, int count) {
    if (table == nullptr) return false;
    if (count == 0) return DeleteKey(table, scope, handle, key);
    if (count < 0 || values == nullptr) return false;
    return WriteEntries(
        table, scope, handle, key, PARAM_TYPE_INT, count,
        [](const void* v, int i) -> void* { return const_cast<int*>(static_cast<const int*>(v) + i); },
        values);
}

bool MTICKET_READ::GetParameter(int scope, int handle, const char* key, std::string& out, int index) const {
    char* text = nullptr;
    if (pfnGetParameter == nullptr || !TicketResultTrue(pfnGetParameter(hostContext, scope, handle, key,
                                                                        PARAM_TYPE_STRING, &text, index))) {
        out.clear();
        return false;
    }
    // The host's string lives only until its next call: copy it now.
    out = text ? text : "";
    return true;
}

bool MTICKET_READ::GetArrayParameter(int scope, int handle, const char* key, int* out, int count) const {
    if (count <= 0 || out == nullptr || pfnGetMultiParameter == nullptr) return false;
    auto entries = NewGetMultipar(count, key, PARAM_TYPE_INT);
    if (!entries) return false;
    for (int i = 0; i < count; ++i) entries[i].value = out + i;
    pfnGetMultiParameter(hostContext, scope, handle, entries.get());
    return AllDone(entries.get());
}

bool MTICKET_READ::GetVectorParameter(int scope, int handle, const char* key,
                                      std::vector<double>& out) const {
    return xGetVectorParameter(this, scope, handle, key, out);
}

bool MTICKET_READ::GetVectorParameter(int scope, int handle, const char* key, std::vector<int>& out) const {
    return xGetVectorParameter(this, scope, handle, key, out);
}

bool MTICKET_READ::GetVectorParameter(int scope, int handle, const char* key,
                                      std::vector<std::string>& out) const {
    std::vector<char*> pointers;
    if (!xGetVectorParameter(this, scope, handle, key, pointers)) return false;
    std::vector<std::string> strings;
    for (char* p : pointers)
        if (p != nullptr) strings.emplace_back(p);
    out = std::move(strings);
    return !out.empty();
}

bool MTICKET_MODIFY::SetArrayParameter(int scope, int handle, const char* key, const int* values,
                                       int count) const {
    return xSetArrayParameter(this, scope, handle, key, values, count);
}

bool MTICKET_MODIFY::SetVectorParameter(int scope, int handle, const char* key,
                                        const std::vector<double>& values) const {
    return xSetVectorParameter(this, scope, handle, key, values);
}

bool MTICKET_MODIFY::SetVectorParameter(int scope, int handle, const char* key,
                                        const std::vector<int>& values) const {
    return xSetVectorParameter(this, scope, handle, key, values);
}

bool MTICKET_MODIFY::SetVectorParameter(int scope, int handle, const char* key,
                                        const std::vector<std::string>& values) const {
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const std::string& s : values) pointers.push_back(s.c_str());
    return xpSetVectorParameter(this, scope, handle, key, pointers);
}

int MTICKET_ADMIN::CreateOrOpenTicket(int scope, int handle, void* arguments) const {
    int result = 0;
    if (pfnControl != nullptr &&
        TicketResultTrue(pfnControl(hostContext, scope, handle, TICKET_CONTROL_OPEN, &result)))
        return result;
    if (pfnCreateTicket != nullptr) return pfnCreateTicket(hostContext, scope, handle, arguments);
    return 0;
}

bool STICKET_READ::GetVectorParameter(const char* key, std::vector<int>& out) const {
    return xGetVectorParameter(this, key, out);
}
