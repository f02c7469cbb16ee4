// Capability export: describes the printers offered under an OEM ID into the host's information
// ticket. One export builds the capability database, writes every offered model into its own
// element of the information ticket (scope 5) and destroys the database again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "abi/ticket_abi.h"

class CVodraPrinter;
class PrinterType;
class clLogSimpleInterface;

// The number of models described; 0 when no model is offered under oemID (nothing is written
// then), -1 for a null ticket table. element is the plug-in element of the information ticket.
int GetPrnInfoXML(void* ticketTable, int element, int oemID, clLogSimpleInterface* logger);

// The database for one export, read from the host's system values (scope 0): alternative model
// names and the plug-in folder.
std::unique_ptr<CVodraPrinter> CreatePrinterInfo(void* ticketTable, int oemID, clLogSimpleInterface* logger);

// Writes every model offered under oemID and the plug-in-wide lists. Returns the number of
// models offered (whatever the writers did), 0 when there are none, -1 for a null ticket table.
// Exports are serialised: a second export waits for the first.
int PrinterInfoToTicket(CVodraPrinter* database, void* ticketTable, int element, int oemID,
                        clLogSimpleInterface* logger);

// The walk callback over the host's paper tickets (scope 10): appends ticketID to the vector of
// every model that the ticket names in "Output/Prn/Info/Manufacturer/PrnID". userData is the
// std::map<int, std::vector<int>> of the export. Always 1.
int WalkPaperTickets(void* userData, int, int ticketID, STICKET_ACCESS* access);

// The plug-in folder, always ending in "/PlugIns/": the application folder with backslashes made
// "/" and one trailing "/" dropped; when that leaves nothing, the host application's path
// (GetModuleFileName with no library) less its last component.
std::string DerivePluginFolder(std::string applicationFolder, std::string hostApplicationPath);

// True when the model is exported with the double-resolution writer.
bool UsesDoubleResolutionWriter(const PrinterType& record, int modelID);
