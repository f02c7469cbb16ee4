// A model's inks and colour modes, its spot colours (also gathered into element 0 for the whole
// plug-in) and its ink pre-limits per resolution.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

namespace {

constexpr int kScopePaperTicket = 10;
constexpr const char* kInkName = "Output/Prn/Info/Ink/Name";
constexpr const char* kInkValue = "Output/Prn/Info/Ink/Value";
constexpr const char* kSpotColors = "Output/Prn/Info/Color/SpotColors";
constexpr const char* kPaperInkTypeName = "Output/Prn/Specific/InkTypeName";
constexpr const char* kPaperInkType = "Output/Prn/Specific/InkType";
constexpr const char* kUserDefinedInk = "User defined ink";

// A user ink's value carries a tag in these bits: 0x10000000 for the model's first new user ink
// up to 0x60000000 for the sixth; every later one shares 0x70000000.
constexpr unsigned kUserInkTagBits = 0x70000000u;
constexpr unsigned kUserInkTagStep = 0x10000000u;
constexpr int kDistinctUserInks = 6;

// A paper ticket whose ink type lies in 300..399 adds no user ink. Every tagged value lies outside
// the range, so an ink that an earlier export tagged is still taken (and keeps its value).
bool IsHostInkType(int inkType) {
    return inkType >= 300 && inkType <= 399;
}

// The user inks that the model's paper tickets name, appended after the model's own inks. Each
// new one gets its tag and the tagged value goes back into its paper ticket, so that a job on
// that paper asks for the value the host was offered; an ink already tagged (by the export of
// another model) keeps its value.
void AppendUserInks(const MTICKET_ADMIN& ticket, const std::vector<int>& paperTicketIDs,
                    std::vector<std::string>& names, std::vector<int>& values) {
    int newInks = 0;
    for (int paperID : paperTicketIDs) {
        std::string name;
        Read(ticket).GetParameter(kScopePaperTicket, paperID, kPaperInkTypeName, name);
        if (name.empty()) continue;
        int inkType = -1;
        if (!xGetScalarParameter(&ticket, kScopePaperTicket, paperID, kPaperInkType, PARAM_TYPE_INT,
                                 inkType) ||
            inkType == -1)
            continue;
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        if (IsHostInkType(inkType)) continue;

        names.push_back(name);
        if ((static_cast<unsigned>(inkType) & kUserInkTagBits) != 0) {
            values.push_back(inkType);
            SetScalarParameter(ticket, kScopePaperTicket, paperID, kPaperInkType, inkType);
            continue;
        }
        if (newInks == kDistinctUserInks)
            SetScalarParameter(ticket, kScopePaperTicket, paperID, kPaperInkTypeName, kUserDefinedInk);
        // In unsigned arithmetic: the sum of a tag and a negative type must not overflow.
        const int tagged = static_cast<int>(kUserInkTagStep * static_cast<unsigned>(newInks + 1) +
                                            static_cast<unsigned>(inkType));
        values.push_back(tagged);
        SetScalarParameter(ticket, kScopePaperTicket, paperID, kPaperInkType, tagged);
        newInks = std::min(newInks + 1, kDistinctUserInks);
    }
}

}  // namespace

int CVodraPrinter::GetPrinterInkXML(int modelID, const MTICKET_ADMIN& ticketTable,
                                    const std::vector<int>& paperTicketIDs) {
    exportInkNames.clear();
    exportInkValues.clear();
    const PrinterType& record = models[modelID];
    if (record.inkIDs.empty()) return 0;
    for (int inkID : record.inkIDs) {
        auto row = inkTypes.find(inkID);
        exportInkNames.push_back(row == inkTypes.end() ? std::string() : row->second.name);
        exportInkValues.push_back(inkID);
    }
    AppendUserInks(ticketTable, paperTicketIDs, exportInkNames, exportInkValues);

    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kInkName, exportInkNames);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kInkValue, exportInkValues);
    GetPrinterColorXML(modelID, ticketTable);
    return static_cast<int>(exportInkNames.size());
}

int CVodraPrinter::GetPrinterColorXML(int modelID, const MTICKET_ADMIN& ticketTable) {
    const std::size_t inkCount = std::min(exportInkNames.size(), exportInkValues.size());
    const PrinterType& record = models[modelID];
    std::vector<std::string> names;
    std::vector<int> values, linModes, validInks, validHalftones;
    for (const ColorType& mode : record.colorModes) {
        if (mode.name.empty()) continue;
        names.push_back(mode.name);
        values.push_back(mode.value);
        linModes.push_back(mode.linMode);
        // A mode's own ink list counts only when it matches the exported inks one for one;
        // otherwise (a legacy mode with no list, or a list of another length) the mode takes
        // every exported ink.
        if (mode.validInks.size() == inkCount)
            validInks.insert(validInks.end(), mode.validInks.begin(), mode.validInks.end());
        else
            validInks.insert(validInks.end(), exportInkValues.begin(), exportInkValues.begin() + inkCount);
        validHalftones.insert(validHalftones.end(), mode.validHalftoneModes.begin(),
                              mode.validHalftoneModes.end());
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Color/Name", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Color/LinMode", linModes);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Color/Value", values);
    if (!validInks.empty())
        out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Color/ValidInk", validInks);
    if (!validHalftones.empty())
        out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Color/ValidHalftoneModes",
                               validHalftones);
    return static_cast<int>(names.size());
}

int GetPrinterSpotColorInkXML(CVodraPrinter* database, int modelID, MTICKET_ADMIN ticketTable) {
    if (database == nullptr) return 0;
    const PrinterType& record = database->models[modelID];
    if (record.spotColorInks.empty()) return 0;
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kSpotColors, record.spotColorInks);

    // The plug-in-wide list in element 0 is the sorted union of every model's spot colours. The
    // element's present list is read element by element until a read fails, but never past the
    // count the host reports for the key (or the largest vector the module takes when it reports
    // none), so a host that answers every index cannot hold the export in the loop.
    std::set<std::string> merged(record.spotColorInks.begin(), record.spotColorInks.end());
    int bound = kTicketMaxVectorCount;
    int reported = 0;
    if (xGetScalarParameter(&ticketTable, kTicketScopeInfo, 0, kSpotColors, PARAM_TYPE_COUNT, reported))
        bound = std::clamp(reported, 0, kTicketMaxVectorCount);
    for (int i = 0; i < bound; ++i) {
        std::string name;
        if (!Read(ticketTable).GetParameter(kTicketScopeInfo, 0, kSpotColors, name, i)) break;
        merged.insert(std::move(name));
    }
    out.SetVectorParameter(kTicketScopeInfo, 0, kSpotColors,
                           std::vector<std::string>(merged.begin(), merged.end()));
    return static_cast<int>(record.spotColorInks.size());
}

int GetInkPreLimitXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    int written = 0;
    for (const InkPreLimitType& preLimit : record.inkPreLimits) {
        const std::string stem = "Output/Prn/Info/Resolution_" + std::to_string(preLimit.resX) + "_" +
                                 std::to_string(preLimit.resY) + "/InkPreLimit";
        for (std::size_t k = 0; k < preLimit.limits.size(); ++k) {
            const std::string key = stem + std::to_string(k + 1);
            SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, key.c_str(), preLimit.limits[k]);
            ++written;
        }
    }
    return written;
}
