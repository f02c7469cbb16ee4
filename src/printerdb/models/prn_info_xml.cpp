#include "printerdb/models/prn_info_xml.h"

#include "foundation/logger.h"

int GetPrnInfoXML(void* ticket, int infoHandle, int oemID, clLogSimpleInterface* log) {
    (void)infoHandle;
    (void)oemID;
    if (!ticket) {
        if (log) log->Log(0, "GetPrnInfoXML:: invalid context pointer");
        return -1;
    }
    if (log) log->Log(3000, "GetPrnInfoXML::Start");
    // The printer database is not part of the module yet: nothing can be
    // described, which the host sees as an empty description.
    return 0;
}
