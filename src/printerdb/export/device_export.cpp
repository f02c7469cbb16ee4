// A model's mechanical and connection parameters: heaters, the print-head speed, page-spacing and
// cutter ranges, the head heights and the port. -1 marks an unset value: a range whose default is
// unset is left out (the element keeps what it holds), while an unset port value deletes its key.
#include <string>
#include <vector>

#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

namespace {

constexpr int kPortTypeMaskUnset = 63;  // advertised for a record that sets no mask
constexpr int kPortTypeUnset = 2;
constexpr int kPortTypeBitNeverOffered = 8;  // cleared from every mask, set or not

struct IntRange {
    const char* minKey;
    const char* maxKey;
    const char* defaultKey;
    int min, max, defaultValue;
};

// Only the default decides: a set default with an unset bound still writes the bound's -1.
void WriteRange(const MTICKET_ADMIN& ticket, int modelID, const IntRange& range) {
    if (range.defaultValue == -1) return;
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, range.minKey, range.min);
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, range.maxKey, range.max);
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, range.defaultKey, range.defaultValue);
}

const PrinterType* Record(int modelID, const MTICKET_ADMIN& ticket) {
    if (!TicketTableUsable(ticket) || pVodraPrinter == nullptr) return nullptr;
    return &pVodraPrinter->models[modelID];
}

}  // namespace

int GetPrinterHeater(int modelID, MTICKET_ADMIN ticketTable) {
    const PrinterType* record = Record(modelID, ticketTable);
    if (record == nullptr) return -1;
    std::vector<std::string> names;
    std::vector<int> types;
    std::vector<double> mins, maxs, steps, defaults;
    for (const HeaterType& heater : record->heaters) {
        names.push_back(heater.name);
        types.push_back(heater.type);
        mins.push_back(heater.celsiusMin);
        maxs.push_back(heater.celsiusMax);
        steps.push_back(heater.celsiusStep);
        defaults.push_back(heater.celsiusDefault);
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Heater/Name", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Heater/Type", types);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Heater/CelsiusMin", mins);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Heater/CelsiusMax", maxs);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Heater/CelsiusStep", steps);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Heater/CelsiusDefault", defaults);
    return static_cast<int>(names.size());
}

bool GetPrintHeadSpeed(int modelID, MTICKET_ADMIN ticketTable) {
    const PrinterType* record = Record(modelID, ticketTable);
    if (record == nullptr) return false;
    WriteRange(ticketTable, modelID,
               {"Output/Prn/Info/Printheadspeed/PrintheadspeedMin",
                "Output/Prn/Info/Printheadspeed/PrintheadspeedMax",
                "Output/Prn/Info/Printheadspeed/PrintheadspeedDefault", record->headSpeedMin,
                record->headSpeedMax, record->headSpeedDefault});
    return true;
}

bool GetPageSpacing(int modelID, MTICKET_ADMIN ticketTable) {
    const PrinterType* record = Record(modelID, ticketTable);
    if (record == nullptr) return false;
    WriteRange(ticketTable, modelID,
               {"Output/Prn/Info/Pagespacing/PagespaceMin", "Output/Prn/Info/Pagespacing/PagespaceMax",
                "Output/Prn/Info/Pagespacing/Pagespace", record->pageSpaceMin, record->pageSpaceMax,
                record->pageSpaceDefault});
    return true;
}

bool GetCutterParameters(int modelID, MTICKET_ADMIN ticketTable) {
    const PrinterType* record = Record(modelID, ticketTable);
    if (record == nullptr) return false;
    WriteRange(ticketTable, modelID,
               {"Output/Prn/Info/CutterParameters/ForceMin", "Output/Prn/Info/CutterParameters/ForceMax",
                "Output/Prn/Info/CutterParameters/ForceDefault", record->cutterForceMin,
                record->cutterForceMax, record->cutterForceDefault});
    WriteRange(
        ticketTable, modelID,
        {"Output/Prn/Info/CutterParameters/VelocityMin", "Output/Prn/Info/CutterParameters/VelocityMax",
         "Output/Prn/Info/CutterParameters/VelocityDefault", record->cutterVelocityMin,
         record->cutterVelocityMax, record->cutterVelocityDefault});
    if (record->cutterOffsetDefault != -1.0) {  // NaN counts as set
        SetScalarParameter(ticketTable, kTicketScopeInfo, modelID,
                           "Output/Prn/Info/CutterParameters/OffsetMin", record->cutterOffsetMin);
        SetScalarParameter(ticketTable, kTicketScopeInfo, modelID,
                           "Output/Prn/Info/CutterParameters/OffsetMax", record->cutterOffsetMax);
        SetScalarParameter(ticketTable, kTicketScopeInfo, modelID,
                           "Output/Prn/Info/CutterParameters/OffsetDefault", record->cutterOffsetDefault);
    }
    WriteRange(
        ticketTable, modelID,
        {"Output/Prn/Info/CutterParameters/RepetitionsMin", "Output/Prn/Info/CutterParameters/RepetitionsMax",
         "Output/Prn/Info/CutterParameters/RepetitionsDefault", record->cutterRepetitionsMin,
         record->cutterRepetitionsMax, record->cutterRepetitionsDefault});
    return true;
}

int GetPrinterHeadInfo(int modelID, MTICKET_ADMIN ticketTable) {
    const PrinterType* record = Record(modelID, ticketTable);
    if (record == nullptr) return 0;
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, "Output/Prn/Info/Head/HeightMMMin",
                       record->headHeightMin);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, "Output/Prn/Info/Head/HeightMMMax",
                       record->headHeightMax);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, "Output/Prn/Info/Head/HeightMMMinMediaAlarm",
                       record->headHeightMinMediaAlarm);
    Modify(ticketTable)
        .SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Head/HeightMMInSteps",
                            record->headHeightSteps);
    return 1;
}

int GetPrinterPortXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    const MTICKET_MODIFY& out = Modify(ticketTable);
    const int mask = record.portType[0] == -1 ? kPortTypeMaskUnset : record.portType[0];
    const int port[2] = {mask & ~kPortTypeBitNeverOffered,
                         record.portType[1] == -1 ? kPortTypeUnset : record.portType[1]};
    out.SetArrayParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Port/Type", port, 2);
    int written = 1;

    constexpr const char* kProtocol = "Output/Prn/Info/Port/Ip/Protocol";
    if (record.portIpProtocol[0] == -1 && record.portIpProtocol[1] == -1) {
        DeleteParameter(ticketTable, kTicketScopeInfo, modelID, kProtocol);
    } else {
        out.SetArrayParameter(kTicketScopeInfo, modelID, kProtocol, record.portIpProtocol.data(), 2);
        ++written;
    }
    constexpr const char* kPluginName = "Output/Prn/Info/Port/Plugin/Name";
    if (record.portPluginName.empty()) {
        DeleteParameter(ticketTable, kTicketScopeInfo, modelID, kPluginName);
    } else {
        SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, kPluginName,
                           record.portPluginName.c_str());
        ++written;
    }
    constexpr const char* kSpecialType = "Output/Prn/Info/Port/Special/Type";
    if (record.portSpecialType == 0) {
        DeleteParameter(ticketTable, kTicketScopeInfo, modelID, kSpecialType);
    } else {
        SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, kSpecialType, record.portSpecialType);
        ++written;
    }
    return written;
}
