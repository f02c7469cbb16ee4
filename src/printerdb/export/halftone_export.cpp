// A model's halftone modes, dot sizes, CLC media and linearization switches. The halftone list is
// always written (an empty one deletes its keys); dot sizes and CLC media are written only when
// the model has some, and otherwise the element keeps what it holds.
#include <string>
#include <vector>

#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

int GetHalftoneModeXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    std::vector<std::string> names;
    std::vector<int> values, versions;
    for (const _HALFTONE& halftone : record.halftones) {
        names.push_back(halftone.name);
        values.push_back(halftone.value);
        versions.push_back(halftone.version);
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Halftone/Name", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Halftone/Value", values);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Halftone/Version", versions);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, "Output/Prn/Info/Halftone/Default",
                       record.defaultHalftone);
    return static_cast<int>(names.size());
}

int GetPrinterDotSizeXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    if (record.dotSizes.empty()) return 0;
    std::vector<std::string> names;
    std::vector<int> values;
    for (const DotSizeType& dotSize : record.dotSizes) {  // the variable-dot flag is the module's own
        names.push_back(dotSize.name);
        values.push_back(dotSize.value);
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/DotSize/Name", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/DotSize/Value", values);
    return static_cast<int>(names.size());
}

int GetPrinterClcMediaXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    if (record.clcMediaTypes.empty()) return 0;
    std::vector<std::string> names;
    std::vector<int> ids;
    for (const ClcMediaType& media : record.clcMediaTypes) {
        names.push_back(media.name);
        ids.push_back(media.id);
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CLC/MediaName", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CLC/MediaID", ids);
    return static_cast<int>(names.size());
}

void SetLinOptions(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return;
    const PrinterType& record = pVodraPrinter->models[modelID];
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, "Output/Prn/Info/Linearization/SkipInklimit",
                       record.skipInkLimit ? 1 : 0);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID,
                       "Output/Prn/Info/Linearization/SkipLinearization", record.skipLinearization ? 1 : 0);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, "Output/Prn/Info/Linearization/SkipTIL",
                       record.skipTIL ? 1 : 0);
}
