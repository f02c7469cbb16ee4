/*
 * Merges the model registry and the capability database into one row per model ID, then renders
 * the rows as Markdown. BuildModelTable fills a map keyed by ID in passes: registry families
 * first, then database records, then states, and aliases last, because an alias copies the
 * finished family and back-end of its base. State words the last column from what the earlier
 * passes left in the row, so it has to run after them.
 */
#include "model_table.h"

#include <algorithm>
#include <map>
#include <set>

#include "backend/contone/contone_plugin_files.h"
#include "plugin/model_registry.h"
#include "printerdb/vodra_printer.h"

namespace modeltable {

namespace {

// Models whose jobs need files of the printer's maker that the project does not have.
bool NeedsPrinterFiles(int id) {
    return id == 3212;  // the SC-S50600 direct job's print-mode resource blocks
}

std::string State(const ModelRow& row, bool exported) {
    const int id = row.id;
    if (row.backEnd.empty())
        return exported ? "export only: no back-end, refused at job open" : "in no export and no back-end";
    std::string state;
    if (row.family == "vendor contone" && !FindContonePluginFileSet(id))
        state = "no contone driver plug-in: refused at job open";
    else if (NeedsPrinterFiles(id))
        state = "needs the printer's print-mode blocks (PlugIns/SC_S50600/), which the project does not have";
    else if (row.family == "vendor contone" || row.family == "SureColor vendor halftone library")
        state = "prints through the stand-in vendor library";
    else
        state = "prints";
    if (!exported) state += "; in no export";
    return state;
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

std::vector<ModelRow> BuildModelTable() {
    std::map<int, ModelRow> rows;
    for (const ModelFamilyRow& family : ModelFamilies())
        for (const ModelIdRange& range : family.ids)
            for (int id = range.first; id <= range.last; ++id) {
                // Creates the row on first sight. Ranges include both ends, so 5 to 7 gives three
                // rows, and an ID listed under two families keeps the later one.
                ModelRow& row = rows[id];
                row.id = id;
                row.family = family.family;
                // A family without an open-job function leaves this empty, which State reports as
                // refused at job open.
                row.backEnd = family.openJob ? family.openJobName : "";
            }

    CVodraPrinter db(CVodraPrinter::StartParameter{});
    // A set per model, since several list entries can name the same model; it drops duplicates and
    // yields the OEM IDs in ascending order.
    std::map<int, std::set<int>> oems;
    for (const PrinterListEntry& entry : db.printerList)
        oems[entry.modelID].insert(entry.oemIDs.begin(), entry.oemIDs.end());
    for (const auto& [id, record] : db.models) {
        // A model unknown to the registry gets a new row here, with family and back-end empty.
        ModelRow& row = rows[id];
        row.id = id;
        row.name = record.prnName;
        for (const ResolutionType& r : record.resolutions)
            row.resolutions.push_back(std::to_string(r.x) + "x" + std::to_string(r.y));
        for (const ColorType& c : record.colorModes) row.colorModes.push_back(c.name);
    }
    std::vector<ModelRow> out;
    for (auto& [id, row] : rows) {
        const auto oem = oems.find(id);
        if (oem != oems.end()) row.oemIDs.assign(oem->second.begin(), oem->second.end());
        row.state = State(row, !row.oemIDs.empty());
    }
    // An alias prints as its base model.
    for (const ModelAlias& alias : ModelAliases()) {
        // Inserting into a std::map leaves references valid, so the lookup of the base cannot
        // disturb this one.
        ModelRow& row = rows[alias.alias];
        const ModelRow& base = rows[alias.base];
        row.id = alias.alias;
        row.family = base.family;
        row.backEnd = base.backEnd;
        // The alias keeps its own exported name if it has one; its resolutions and colour modes
        // are not taken from the base.
        if (row.name.empty()) row.name = base.name;
        const auto oem = oems.find(alias.alias);
        if (oem != oems.end()) row.oemIDs.assign(oem->second.begin(), oem->second.end());
        // Replaces the state set by the loop above, which judged the alias without its base's
        // back-end.
        row.state = "prints as " + std::to_string(alias.base) + (row.oemIDs.empty() ? "; in no export" : "");
    }
    for (const auto& [id, row] : rows) out.push_back(row);
    return out;
}

std::string ModelTableMarkdown(const std::vector<ModelRow>& rows) {
    std::string out =
        "| model | name (as exported) | family | back-end | OEM IDs | resolutions offered | colour modes "
        "offered | "
        "state |\n|---|---|---|---|---|---|---|---|\n";
    for (const ModelRow& r : rows) {
        std::vector<std::string> oems;
        for (int o : r.oemIDs) oems.push_back(std::to_string(o));
        out += "| " + std::to_string(r.id) + " | " + r.name + " | " + r.family + " | " + r.backEnd + " | " +
               Join(oems) + " | " + Join(r.resolutions) + " | " + Join(r.colorModes) + " | " + r.state +
               " |\n";
    }
    return out;
}

}  // namespace modeltable
