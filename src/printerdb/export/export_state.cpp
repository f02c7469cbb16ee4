#include "printerdb/export/export_state.h"

bool TicketTableUsable(const MTICKET_ACCESS& table) {
    return table.hostContext != nullptr && table.pfnGetParameter != nullptr &&
           table.pfnGetMultiParameter != nullptr && table.pfnWalkTickets != nullptr &&
           table.pfnSetParameter != nullptr && table.pfnSetMultiParameter != nullptr &&
           table.pfnControl != nullptr;
}

bool SetScalarParameter(const MTICKET_ACCESS& table, int scope, int handle, const char* key, int value) {
    if (table.pfnSetParameter == nullptr) return false;
    return TicketResultTrue(table.pfnSetParameter(table.hostContext, scope, handle, key, PARAM_TYPE_INT,
                                                  &value, kTicketScalarIndex));
}

bool SetScalarParameter(const MTICKET_ACCESS& table, int scope, int handle, const char* key,
                        const char* value) {
    if (table.pfnSetParameter == nullptr || value == nullptr) return false;
    return TicketResultTrue(table.pfnSetParameter(table.hostContext, scope, handle, key, PARAM_TYPE_STRING,
                                                  const_cast<char*>(value), kTicketScalarIndex));
}
