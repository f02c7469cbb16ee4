// Capability export: describes the printers offered under an OEM ID into the
// host's information ticket.
#pragma once

class clLogSimpleInterface;

// Returns the number of printer models described, 0 when the printer database
// cannot be built, -1 for a null ticket.
int GetPrnInfoXML(void* ticket, int infoHandle, int oemID, clLogSimpleInterface* log);
