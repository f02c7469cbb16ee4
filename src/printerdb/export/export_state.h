// What the capability export's writers share: the database being exported, the check of the
// host's ticket table that some writers make before they write, and the scalar write.
#pragma once

#include "abi/ticket_abi.h"

class CVodraPrinter;

// The database of the export that is running; null outside an export. Exports are serialised
// (PrinterInfoToTicket), so only one database is named at a time.
extern CVodraPrinter* pVodraPrinter;

// The check that a writer makes on its copy of the table before it writes. The host's 32-bit
// table was checked by its byte size, a version word and ten entries; this build's table has a
// fixed layout (its size is the type's), no size or version word of its own and names only the
// entries that the module calls. So the table passes when it carries the host's context and every
// entry that the export calls: get, get-multi, walk, set, set-multi and control. The create entry
// may be null, and the words that the module never calls are not looked at.
bool TicketTableUsable(const MTICKET_ACCESS& table);

// One scalar (index -1) into (scope, handle) through the table's set entry; false when the host
// refused it or the table has no set entry. A string goes as its character pointer.
bool SetScalarParameter(const MTICKET_ACCESS& table, int scope, int handle, const char* key, int value);
bool SetScalarParameter(const MTICKET_ACCESS& table, int scope, int handle, const char* key,
                        const char* value);
