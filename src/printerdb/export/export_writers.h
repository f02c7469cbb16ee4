// The writers of the capability export. Each writes one model's keys into the model's element of
// the information ticket (scope 5) from the record that pVodraPrinter holds under the model ID;
// PrinterInfoToTicket runs them in a fixed order and looks at none of their results.
#pragma once

#include <set>

#include "foundation/ticket_access.h"

class CVodraPrinter;
class clLogSimpleInterface;

// The identity vectors of every model offered under oemID (model ID, name, short name,
// manufacturer ID and name; parallel, in printer-list order) into (5, element). Returns the
// number of offered models.
int GetPlugInInfoXML(int element, MTICKET_ADMIN ticket, int oemID);
// The model's identity scalars, its meta text and its compatible printers. Returns 0.
int SetStandardInfoXML(int modelID, MTICKET_ADMIN ticket);

int GetPrinterDotSizeXML(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterClcMediaXML(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterPaperXML(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface* logger,
                       std::set<int>& supportedPapers);
int GetPrinterPaperTrayXML(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface* logger);
int GetPrinterMediaID(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface* logger, int oemID);
int GetPrinterAltMediaType(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface* logger, int oemID);
int GetPrinterHeater(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterGUIPlugins(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterJEGUIPlugins(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterXAMLDialogLayoutDescription(int modelID, MTICKET_ADMIN ticketTable,
                                          clLogSimpleInterface* logger);
bool GetPrintHeadSpeed(int modelID, MTICKET_ADMIN ticketTable);
bool GetPageSpacing(int modelID, MTICKET_ADMIN ticketTable);
bool GetCutterParameters(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterHeadInfo(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterResXML(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterDoubleResXML(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterQualityXML(int modelID, MTICKET_ADMIN ticketTable);
int SetPrinterOptionListXML(int modelID, MTICKET_ADMIN ticketTable);
int SetPrinterCustomGuiListXML(int modelID, MTICKET_ADMIN ticketTable);
int GetInkPreLimitXML(int modelID, MTICKET_ADMIN ticketTable);
int GetHalftoneModeXML(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterPortXML(int modelID, MTICKET_ADMIN ticketTable);
int GetPrinterSpotColorInkXML(CVodraPrinter* database, int modelID, MTICKET_ADMIN ticketTable);
void SetLinOptions(int modelID, MTICKET_ADMIN ticketTable);

// The plug-in-wide list of supported cut sheets into element 0, once after the last model.
int WriteSupportedPaperList(CVodraPrinter* database, MTICKET_ADMIN ticket, int oemID,
                            const std::set<int>& supportedPapers);
