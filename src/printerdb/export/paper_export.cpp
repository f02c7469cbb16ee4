// A model's papers and trays, and the plug-in-wide list of supported cut sheets. Sizes, margins
// and measure offsets are held in 1/100 mm and go out as millimetres.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "foundation/math_lib.h"
#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

namespace {

// WriteSupportedPaperList writes under these keys and ReadBackList reads them back in a later
// export, so both must keep using the same names. WriteBlock builds the same paths for each model;
// only the element, 0 here and the model ID there, keeps the two apart.
constexpr const char* kListVersion = "Output/Prn/Info/Media/ListVersion";
constexpr const char* kListName = "Output/Prn/Info/Media/Name";
constexpr const char* kListID = "Output/Prn/Info/Media/ID";
constexpr const char* kListWidth = "Output/Prn/Info/Media/Size/Width";
constexpr const char* kListHeight = "Output/Prn/Info/Media/Size/Height";
constexpr const char* kListFormType = "Output/Prn/Info/Media/FormType";

// Dividing by 100.0 keeps the fraction: 21590 becomes 215.9, where an integer division would give
// 215.
double Millimetres(int hundredths) {
    return hundredths / 100.0;
}

// The per-paper vectors of one model, written once under each of the two key stems.
struct PaperColumns {
    // One position across these vectors describes one paper, so each paper must add exactly one
    // value to every column but trays.
    std::vector<std::string> names;
    std::vector<int> formTypes, ids;
    std::vector<double> widths, heights, tops, bottoms, lefts, rights;
    // trays is the exception to the shared position: each paper appends its whole tray list, so a
    // paper with two trays shifts all later entries.
    std::vector<int> borderless, userDefs, editWidths, editHeights, trays;
    std::vector<double> measureLefts, measureRights;
};

void WriteBlock(const MTICKET_MODIFY& out, int modelID, const std::string& stem, const PaperColumns& c,
                const std::vector<int>& defaultIDs, bool withFormAndMeasure) {
    // The result is a temporary string, so its c_str() is valid only until the setter call that
    // uses it has ended.
    auto key = [&](const char* leaf) { return stem + leaf; };
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Name").c_str(), c.names);
    if (withFormAndMeasure)
        out.SetVectorParameter(kTicketScopeInfo, modelID, key("FormType").c_str(), c.formTypes);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("ID").c_str(), c.ids);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Size/Width").c_str(), c.widths);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Size/Height").c_str(), c.heights);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Margin/Top").c_str(), c.tops);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Margin/Bottom").c_str(), c.bottoms);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Margin/Left").c_str(), c.lefts);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Margin/Right").c_str(), c.rights);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("Borderless").c_str(), c.borderless);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("UserDef").c_str(), c.userDefs);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("EditWidth").c_str(), c.editWidths);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("EditHeight").c_str(), c.editHeights);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("UseTray").c_str(), c.trays);
    out.SetVectorParameter(kTicketScopeInfo, modelID, key("DefaultID").c_str(), defaultIDs);
    if (withFormAndMeasure) {
        out.SetVectorParameter(kTicketScopeInfo, modelID, key("Measure/Left").c_str(), c.measureLefts);
        out.SetVectorParameter(kTicketScopeInfo, modelID, key("Measure/Right").c_str(), c.measureRights);
    }
}

// A distinct sheet of the supported list. Widest first, then tallest, then the lower form type.
struct SupportedPaper {
    int width = 0;
    int height = 0;
    int formType = 0;
    // Also decides which sheets are the same: two papers equal in all three fields share one map
    // key and collect their IDs under it. Comparing whole hundredths avoids the near-misses of
    // floating-point sizes. A width of 29700 sorts before 21000, and 21000 x 29700 before 21000 x
    // 14800.
    bool operator<(const SupportedPaper& other) const {
        if (width != other.width) return width > other.width;
        if (height != other.height) return height > other.height;
        return formType < other.formType;
    }
};
using SupportedPaperMap = std::map<SupportedPaper, std::map<int, std::string>>;

// The list that element 0 already holds, row by row until a field is missing. The host's own
// element count bounds the loop (the largest vector the module takes when it reports none), so a
// host that answers every index cannot hold the export here.
void ReadBackList(const MTICKET_ADMIN& ticket, SupportedPaperMap& list) {
    int bound = kTicketMaxVectorCount;
    int reported = 0;
    // A negative count is clamped to 0, so nothing is read back; an oversized one is cut to the
    // module's limit.
    if (xGetScalarParameter(&ticket, kTicketScopeInfo, 0, kListID, PARAM_TYPE_COUNT, reported))
        bound = std::clamp(reported, 0, kTicketMaxVectorCount);
    for (int i = 0; i < bound; ++i) {
        double width = 0.0, height = 0.0;
        int formType = 0, id = 0;
        std::string name;
        // A row counts only when all five fields can be read. The first gap ends the list, so rows
        // behind it are not looked at.
        if (!xGetScalarParameter(&ticket, kTicketScopeInfo, 0, kListWidth, PARAM_TYPE_DOUBLE, width, i) ||
            !xGetScalarParameter(&ticket, kTicketScopeInfo, 0, kListHeight, PARAM_TYPE_DOUBLE, height, i) ||
            !xGetScalarParameter(&ticket, kTicketScopeInfo, 0, kListFormType, PARAM_TYPE_INT, formType, i) ||
            !Read(ticket).GetParameter(kTicketScopeInfo, 0, kListName, name, i) ||
            !xGetScalarParameter(&ticket, kTicketScopeInfo, 0, kListID, PARAM_TYPE_INT, id, i))
            break;
        // The product can land just beside a whole number, so it is rounded rather than cut: 215.9
        // has to return as 21590 to meet the key that the database row of the same sheet produces.
        const SupportedPaper key{MathLib::RoundToInt(100.0 * width), MathLib::RoundToInt(100.0 * height),
                                 formType};
        // Different IDs of one sheet are kept side by side; if an ID comes twice for the same
        // sheet, the later name wins.
        list[key][id] = std::move(name);
    }
}

}  // namespace

// Returns the number of papers the model names, not the number written: with five papers of which
// one is missing from the size table, the result is 5 and the columns hold four entries.
int GetPrinterPaperXML(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface* logger,
                       std::set<int>& supportedPapers) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    const auto& sizes = pVodraPrinter->paperSizes;
    PaperColumns c;
    int counted = 0;
    for (const PaperMarginType& paper : record.papers) {
        ++counted;  // a paper missing from the table still counts
        const auto row = sizes.find(paper.id);
        if (row == sizes.end()) {
            if (logger != nullptr)
                logger->Log(0,
                            "GetPrinterPaperXML Error: Printer %d MediaID %d not implemented in PaperSizes",
                            modelID, paper.id);
            // Leaving before the first push_back keeps the columns equally long.
            continue;
        }
        const PaperSizeType& size = row->second;
        c.ids.push_back(paper.id);
        // The set is shared by all models of one export and gathers the IDs that
        // WriteSupportedPaperList later filters by. Only IDs found in the size table get in.
        supportedPapers.insert(paper.id);
        c.formTypes.push_back(size.formType);
        c.trays.insert(c.trays.end(), paper.trays.begin(), paper.trays.end());
        c.names.push_back(size.name);
        c.widths.push_back(Millimetres(size.width));
        c.heights.push_back(Millimetres(size.height));
        c.tops.push_back(Millimetres(paper.top));
        c.bottoms.push_back(Millimetres(paper.bottom));
        c.lefts.push_back(Millimetres(paper.left));
        c.rights.push_back(Millimetres(paper.right));
        c.editWidths.push_back(size.editWidth ? 1 : 0);
        c.editHeights.push_back(size.editHeight ? 1 : 0);
        // Passed on as stored, unlike the tray flag in GetPrinterPaperTrayXML, which is reduced to
        // 0 or 1.
        c.borderless.push_back(paper.borderless);
        c.userDefs.push_back(static_cast<int>(paper.userDef));
        c.measureLefts.push_back(Millimetres(paper.measureLeft));
        c.measureRights.push_back(Millimetres(paper.measureRight));
    }
    // Both blocks come from the same papers; the PPD block carries no form type and no measure.
    const MTICKET_MODIFY& out = Modify(ticket);
    WriteBlock(out, modelID, "Output/Prn/Info/Media/", c, record.defaultPaperIDs, true);
    WriteBlock(out, modelID, "Output/PPD/Info/Media/", c, record.defaultPaperIDs, false);
    return counted;
}

// -1 means that the ticket table or the database cannot be used. A model without trays returns 0,
// but its empty vectors and its default tray are still handed to the ticket.
int GetPrinterPaperTrayXML(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface*) {
    if (!TicketTableUsable(ticket) || pVodraPrinter == nullptr) return -1;
    const PrinterType& record = pVodraPrinter->models[modelID];
    std::vector<std::string> names;
    std::vector<int> values, borderless, rolls;
    for (const PaperTrayType& tray : record.trays) {
        names.push_back(tray.name);
        values.push_back(tray.value);
        borderless.push_back(tray.borderless != 0 ? 1 : 0);
        rolls.push_back(tray.roll != 0 ? 1 : 0);
    }
    const MTICKET_MODIFY& out = Modify(ticket);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Tray/Name", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Tray/Value", values);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Tray/Borderless", borderless);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Tray/Roll", rolls);
    SetScalarParameter(ticket, kTicketScopeInfo, modelID, "Output/Prn/Info/Tray/Default", record.defaultTray);
    return static_cast<int>(names.size());
}

// Merges or rebuilds the list in element 0, depending on the version found there. With database
// version 4, a ticket at 5 is left alone and gives -1, a ticket at 4 is read back and extended,
// and a ticket at 3 or without a version is replaced from the database alone.
int WriteSupportedPaperList(CVodraPrinter* database, MTICKET_ADMIN ticket, int,
                            const std::set<int>& supportedPapers) {
    if (database == nullptr) return -1;
    int ticketVersion = 0;
    if (!xGetScalarParameter(&ticket, kTicketScopeInfo, 0, kListVersion, PARAM_TYPE_INT, ticketVersion))
        ticketVersion = 0;
    // A list of a newer plug-in stays as it is.
    if (ticketVersion > database->mediaListVersion) return -1;

    SupportedPaperMap list;
    // Has to run before the database rows are added, so that for an ID present in both under the
    // same sheet the database name replaces the one read back.
    if (ticketVersion == database->mediaListVersion) ReadBackList(ticket, list);
    for (const auto& [id, row] : database->paperSizes) {
        if (row.userDefined) continue;
        // With the filter on, only papers that some model of this export uses are added. Rows read
        // back above do not pass through this test.
        if (database->paperFilter && supportedPapers.count(id) == 0) continue;
        list[SupportedPaper{row.width, row.height, row.formType}][id] = row.name;
    }

    std::vector<std::string> names;
    std::vector<int> ids, formTypes;
    std::vector<double> widths, heights;
    auto add = [&](const SupportedPaper& key, int id, const std::string& name) {
        ids.push_back(id);
        names.push_back(name);
        widths.push_back(Millimetres(key.width));
        heights.push_back(Millimetres(key.height));
        formTypes.push_back(key.formType);
    };
    // The allowed IDs choose between several IDs of one sheet; they do not remove a sheet. For a
    // sheet with IDs 9 and 70, an allowed set of {70} lists only 70, {9, 70} lists both, and {5}
    // or an empty set falls back to 9.
    const std::set<int>& allowed = database->allowedPaperIDs;
    for (const auto& [key, entries] : list) {
        // Other form types drop out here, including those read back from the ticket. The check for
        // empty entries protects the begin() access below.
        if (key.formType != kPaperFormSheet || entries.empty()) continue;
        bool listed = false;
        if (!allowed.empty()) {
            for (const auto& [id, name] : entries) {
                if (allowed.count(id) == 0) continue;
                add(key, id, name);
                listed = true;
            }
        }
        // The inner map is sorted by ID, so begin() is the lowest ID of the sheet.
        if (!listed) add(key, entries.begin()->first, entries.begin()->second);
    }

    // Written with the list because the next export compares this number to decide between
    // keeping, merging and replacing.
    SetScalarParameter(ticket, kTicketScopeInfo, 0, kListVersion, database->mediaListVersion);
    const MTICKET_MODIFY& out = Modify(ticket);
    out.SetVectorParameter(kTicketScopeInfo, 0, kListName, names);
    out.SetVectorParameter(kTicketScopeInfo, 0, kListID, ids);
    out.SetVectorParameter(kTicketScopeInfo, 0, kListWidth, widths);
    out.SetVectorParameter(kTicketScopeInfo, 0, kListHeight, heights);
    out.SetVectorParameter(kTicketScopeInfo, 0, kListFormType, formTypes);
    return 0;
}
