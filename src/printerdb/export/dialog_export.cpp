// What the host needs to build a model's printer dialog: the printer options, the custom dialog
// items with the constraints between them, a dialog layout passed through as bytes, and the IDs
// of the dialog plug-ins. Nested values are flattened: the values of all options (or items) form
// one list, and a count per option says how many belong to it.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/file_access.h"
#include "foundation/logger.h"
#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

namespace {

constexpr const char* kRuleID = "Output/Prn/Info/CustomGuiConstraints/Rule/ID";
constexpr const char* kDebugExtractLayout = "Debug/Extract/XAMLDialogLayoutDescription";
// The host takes every constraint key written at this index as one more rule ID.
constexpr int kRuleIDIndex = -2;

void Log(clLogSimpleInterface* logger, unsigned code, const char* format, const char* name) {
    if (logger != nullptr) logger->Log(code, format, name);
}

// The debug copy of a model's dialog layout, in the current directory, whose folder others may
// write to: the copy is made as a new file of its own and renamed over the previous export's,
// and a link or anything but a regular file at its name is neither followed nor replaced.
void ExtractLayout(int modelID, const std::string& layout, clLogSimpleInterface* logger) {
    char name[64];
    std::snprintf(name, sizeof name, "XAMLDialogLayoutDescription_%d.xml", modelID);
    file_access::FileStatus status;
    if (!file_access::ReplaceFile(name, layout, 0644, file_access::ReplaceMode::kKeepModeNoLinks, status)) {
        // The copy is only complete once it is flushed: a full disk is not reported as written.
        Log(logger, 0, status.error == file_access::FileError::kNotWritten ? "%s: Unable to write"
                                                                             : "%s: Unable to create",
            name);
        return;
    }
    if (logger != nullptr) logger->Log(1000, "%s: %u bytes", name, static_cast<unsigned>(layout.size()));
}

int WritePluginIDs(int modelID, const MTICKET_ADMIN& ticketTable, const char* key, bool je) {
    if (!TicketTableUsable(ticketTable) || pVodraPrinter == nullptr) return -1;
    const PrinterType& record = pVodraPrinter->models[modelID];
    const std::vector<std::string>& ids = je ? record.jeGuiPluginIDs : record.guiPluginIDs;
    Modify(ticketTable).SetVectorParameter(kTicketScopeInfo, modelID, key, ids);
    return static_cast<int>(ids.size());
}

}  // namespace

int SetPrinterOptionListXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    std::vector<std::string> names, valueNames;
    std::vector<int> ids, defaults, counts, indexes, values1, values2, steps, factors;
    for (const OptionListType& option : record.options) {
        names.push_back(option.name);
        ids.push_back(option.id);
        defaults.push_back(option.defaultValue);
        counts.push_back(static_cast<int>(option.values.size()));
        for (const OptionValueType& value : option.values) {
            valueNames.push_back(value.name);
            indexes.push_back(value.index);
            values1.push_back(value.value1);
            values2.push_back(value.value2);
            steps.push_back(value.step);
            factors.push_back(value.factor);
        }
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Name", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/ID", ids);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Default", defaults);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/NumOfSup", counts);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Sup/Name", valueNames);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Sup/Index", indexes);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Sup/Value1", values1);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Sup/Value2", values2);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Sup/Step", steps);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Option/Sup/Factor", factors);
    return static_cast<int>(valueNames.size());
}

int SetPrinterCustomGuiListXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    std::vector<int> guiTypes, counts;
    std::vector<std::string> ids, labels, defaults, ticketKeys, valueIDs, valueLabels, values;
    for (const CustomGuiListType& item : record.customGuiItems) {
        guiTypes.push_back(item.guiType);
        counts.push_back(static_cast<int>(item.values.size()));
        ids.push_back(item.id);
        labels.push_back(item.label);
        defaults.push_back(item.defaultValue);
        ticketKeys.push_back(item.ticketKey);
        for (const CustomGuiValueType& value : item.values) {
            valueIDs.push_back(value.id);
            valueLabels.push_back(value.label);
            values.push_back(value.value);
        }
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/GuiType", guiTypes);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/NumOfSup", counts);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/ID", ids);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/Label", labels);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/Default", defaults);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/TicketKey", ticketKeys);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/Sup/ID", valueIDs);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/Sup/Label", valueLabels);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGui/Sup/Value", values);

    // The constraints, per ticket key in byte order (the map's order): the key as one more rule
    // ID, then per rule of the key its value count, its values and the key it constrains.
    for (const auto& [key, rules] : record.constraintRules) {
        if (ticketTable.pfnSetParameter != nullptr)
            ticketTable.pfnSetParameter(ticketTable.hostContext, kTicketScopeInfo, modelID, kRuleID,
                                        PARAM_TYPE_STRING, const_cast<char*>(key.c_str()), kRuleIDIndex);
        std::vector<int> ruleCounts, ruleValues;
        std::vector<std::string> ruleKeys;
        for (const CustomGuiConstraintRule& rule : rules) {
            ruleCounts.push_back(static_cast<int>(rule.values.size()));
            ruleValues.insert(ruleValues.end(), rule.values.begin(), rule.values.end());
            ruleKeys.push_back(rule.key);
        }
        const std::string num = "Output/Prn/Info/CustomGuiConstraints/Rule/Num/" + key;
        const std::string value = "Output/Prn/Info/CustomGuiConstraints/Rule/Value/" + key;
        const std::string ruleKey = "Output/Prn/Info/CustomGuiConstraints/Rule/Key/" + key;
        out.SetVectorParameter(kTicketScopeInfo, modelID, num.c_str(), ruleCounts);
        out.SetVectorParameter(kTicketScopeInfo, modelID, value.c_str(), ruleValues);
        out.SetVectorParameter(kTicketScopeInfo, modelID, ruleKey.c_str(), ruleKeys);
    }
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/CustomGuiConstraints/GUID",
                           record.constraintGUIDs);
    for (const auto& [key, filter] : record.constraintFilters) {
        const std::string filterKey = "Output/Prn/Info/CustomGuiConstraints/Filter/" + key;
        out.SetVectorParameter(kTicketScopeInfo, modelID, filterKey.c_str(), filter);
    }
    return static_cast<int>(valueIDs.size());
}

int GetPrinterXAMLDialogLayoutDescription(int modelID, MTICKET_ADMIN ticketTable,
                                          clLogSimpleInterface* logger) {
    if (!TicketTableUsable(ticketTable) || pVodraPrinter == nullptr) return -1;
    const std::string& layout = pVodraPrinter->models[modelID].xamlDialogLayout;
    if (layout.empty()) return 0;
    // A block of bytes, without a terminating zero.
    TICKET_BYTES block{layout.data(), static_cast<uint32_t>(layout.size())};
    ticketTable.pfnSetParameter(ticketTable.hostContext, kTicketScopeInfo, modelID,
                                "Output/Prn/GUIPlugins/XAMLDialogLayoutDescription", PARAM_TYPE_BYTES, &block,
                                kTicketScalarIndex);
    int extract = 0;
    if (xGetScalarParameter(&ticketTable, kTicketScopeSystem, 0, kDebugExtractLayout, PARAM_TYPE_INT,
                            extract) &&
        extract != 0)
        ExtractLayout(modelID, layout, logger);
    return static_cast<int>(layout.size());
}

int GetPrinterGUIPlugins(int modelID, MTICKET_ADMIN ticketTable) {
    return WritePluginIDs(modelID, ticketTable, "Output/Prn/GUIPlugins/FeatureRectanglePluginID", false);
}

int GetPrinterJEGUIPlugins(int modelID, MTICKET_ADMIN ticketTable) {
    return WritePluginIDs(modelID, ticketTable, "Output/Prn/GUIPluginsJE/FeatureRectanglePluginID", true);
}
