// The identity of the offered models: the plug-in element's lists of all of them, and each
// model's own identity keys with the printers compatible with it.
#include <list>
#include <string>
#include <vector>

#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

namespace {

// Under the plug-in element each of these keys holds a list over all offered models; under a
// model's own element it holds that model's single value.
constexpr const char* kPrnIDKey = "Output/Prn/Info/Manufacturer/PrnID";
constexpr const char* kPrnNameKey = "Output/Prn/Info/Manufacturer/PrnName";
constexpr const char* kPrnShortnameKey = "Output/Prn/Info/Manufacturer/PrnShortname";
constexpr const char* kManufacturerIDKey = "Output/Prn/Info/Manufacturer/ManufacturerID";
constexpr const char* kManufacturerNameKey = "Output/Prn/Info/Manufacturer/ManufacturerName";

}  // namespace

// Takes the model IDs offered for oemID and looks up each record for the remaining columns. The
// result is the number of models, and 0 also when there is no printer database.
int GetPlugInInfoXML(int element, MTICKET_ADMIN ticket, int oemID) {
    if (pVodraPrinter == nullptr) return 0;
    std::vector<int> modelIDs;
    pVodraPrinter->GetPrinterList(modelIDs, oemID);
    std::vector<std::string> names, shortnames, manufacturerNames;
    std::vector<int> manufacturerIDs;
    for (int id : modelIDs) {
        const PrinterType& record = pVodraPrinter->models[id];
        names.push_back(record.prnName);
        shortnames.push_back(record.prnShortname);
        manufacturerIDs.push_back(record.manufacturerID);
        manufacturerNames.push_back(record.manufacturerName);
    }
    const MTICKET_MODIFY& out =
        static_cast<const MTICKET_MODIFY&>(static_cast<const MTICKET_ACCESS&>(ticket));
    // All five lists have one entry per model in the order of modelIDs, so position i describes
    // the same model in each; a skipped push in the loop would shift one list against the others.
    out.SetVectorParameter(kTicketScopeInfo, element, kPrnIDKey, modelIDs);
    out.SetVectorParameter(kTicketScopeInfo, element, kPrnNameKey, names);
    out.SetVectorParameter(kTicketScopeInfo, element, kPrnShortnameKey, shortnames);
    out.SetVectorParameter(kTicketScopeInfo, element, kManufacturerIDKey, manufacturerIDs);
    out.SetVectorParameter(kTicketScopeInfo, element, kManufacturerNameKey, manufacturerNames);
    return static_cast<int>(modelIDs.size());
}

// The result is 0 with or without a printer database and carries no count.
int SetStandardInfoXML(int modelID, MTICKET_ADMIN ticket) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];

    // The other members of the model's group, with their names (empty for a printer that
    // this database does not build).
    std::vector<int> compatibleIDs;
    std::vector<std::string> compatibleNames;
    std::list<int> group;
    // Asked with the record's own prnID. If the call returns false, both lists stay empty.
    if (pVodraPrinter->GetCompatibleList(record.prnID, &group)) {
        for (int id : group) {
            // The group may name the model itself, which is not its own partner: for model 161, a
            // group of 160, 161 and 162 yields 160 and 162.
            if (id == record.prnID) continue;
            compatibleIDs.push_back(id);
            // find, unlike operator[], adds no empty record for an unknown ID. The empty name then
            // keeps compatibleNames in step with compatibleIDs.
            auto it = pVodraPrinter->models.find(id);
            compatibleNames.push_back(it == pVodraPrinter->models.end() ? std::string() : it->second.prnName);
        }
    }

    SetScalarParameter(ticket, kTicketScopeInfo, modelID, "Output/Prn/Info/Manufacturer/PrnType",
                       record.prnType);
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, kPrnNameKey, record.prnName.c_str());
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, kPrnShortnameKey, record.prnShortname.c_str());
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, kPrnIDKey, record.prnID);
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, kManufacturerIDKey, record.manufacturerID);
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, kManufacturerNameKey,
                       record.manufacturerName.c_str());
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, "Output/Prn/Info/Meta", record.metaInfo.c_str());

    const MTICKET_MODIFY& out =
        static_cast<const MTICKET_MODIFY&>(static_cast<const MTICKET_ACCESS&>(ticket));
    // Both calls are made even for empty lists, so having no partners is stated too.
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Manufacturer/CompPrnID",
                           compatibleIDs);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Manufacturer/CompPrnName",
                           compatibleNames);
    return 0;
}
