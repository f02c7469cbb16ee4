/*
 * Builds one model's papers and trays from fixed sets that several models share. SetPaperEpsonK3
 * empties the record's lists, finds the set that names the model and copies its entries and trays.
 * ApplyVariant then changes that copy for the OEM ID, so the shared tables stay as they are. Last,
 * each paper ID becomes a setPaper call and each tray a setTray call. A model that no set names is
 * left with empty lists.
 */
#include "printerdb/k3_paper_sets.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "printerdb/vodra_printer.h"

namespace {

constexpr int kOemUS = 21;
constexpr int kOemSpectroUS = 12;  // switches set H, which has no other variant
constexpr int kOemZidEzeve = 19;
constexpr int kModelZidEzeveSheets = 146;
constexpr int kUSDefaultPaper = 256;  // 13 x 19 inch

// The SpectroProofer rolls measure from a fixed left offset over a width of their own.
struct MeasureArea {
    K3List list;
    int id;
    int measureLeft;
    int measureRight;
};
// A row applies only when list and ID both match. These are the default lists, so a roll that a
// variant takes from one of the USA lists matches no row and keeps its entry's margins as the
// measuring limits.
constexpr MeasureArea kSpectroProoferRolls[] = {
    {K3List::iRollFormatIDs24Spectro, 292, 296, 880},  {K3List::iRollFormatIDs24Spectro, 293, 296, 11040},
    {K3List::iRollFormatIDs24Spectro, 296, 296, 9480}, {K3List::iRollFormatIDs24Spectro, 297, 296, 1580},
    {K3List::iRollFormatIDs44Spectro, 294, 296, 5960}, {K3List::iRollFormatIDs44Spectro, 295, 296, 11040},
};

// The first set that names the model wins, so a model ID belongs in one set only.
const K3PaperSet* FindSet(int modelID) {
    for (const K3PaperSet& set : K3PaperSets())
        if (std::find(set.modelIDs.begin(), set.modelIDs.end(), modelID) != set.modelIDs.end()) return &set;
    return nullptr;
}

// A set as one model under one OEM ID gets it.
struct ChosenSet {
    std::vector<K3PaperEntry> entries;
    std::vector<K3Tray> trays;

    // Entry numbers count from 1 in the order of the set's table, so reordering that table
    // redirects the variants. A number beyond the last entry makes at() throw. Trays and margins
    // of the entry stay; only its papers change.
    void Relist(int entryNumber, K3List list) { entries.at(entryNumber - 1).list = list; }
    void RenameTray(int value, const char* name) {
        for (K3Tray& tray : trays)
            if (tray.value == value) tray.name = name;
    }
    // Compares the tray's current name, so a tray renamed earlier has to be given by its new name.
    // A name that matches no tray changes nothing.
    void DefaultPaper(const char* trayName, int paperID) {
        for (K3Tray& tray : trays)
            if (std::strcmp(tray.name, trayName) == 0) tray.defaultPaperID = paperID;
    }
};

void ApplyVariant(char set, int oemID, int modelID, ChosenSet& chosen) {
    using enum K3List;
    switch (set) {
        case 'B':
            if (oemID != kOemUS) break;
            chosen.Relist(1, iSheetFormatIDs3800USA);
            chosen.Relist(2, iBorderlessSheetFormatIDs3800USA);
            chosen.Relist(3, iFrontFormatIDs3800USA);
            chosen.Relist(4, iBorderlessFrontFormatIDs3800USA);
            chosen.Relist(5, iRearFormatIDs3800USA);
            chosen.Relist(6, iBorderlessRearFormatIDs3800USA);
            chosen.RenameTray(1, "Sheet Feeder");
            chosen.RenameTray(19, "Front Manual Path");
            chosen.RenameTray(20, "Rear Manual Path");
            for (K3Tray& tray : chosen.trays) tray.defaultPaperID = kUSDefaultPaper;
            break;
        case 'E':
            if (oemID == kOemUS) {
                chosen.Relist(1, iRollFormatIDs24SpectroUSA);
                chosen.Relist(2, iBorderlessRollFormatIDs24USA);
                chosen.Relist(3, iManualFormatIDs24USA);
                chosen.Relist(4, iManualFormatIDs24USA);
                chosen.DefaultPaper("Single Sheet", kUSDefaultPaper);
            } else if (oemID == kOemZidEzeve && modelID == kModelZidEzeveSheets) {
                // Only model 146 gets this list under OEM 19; the other models of the set keep the
                // default one.
                chosen.Relist(3, iManualFormatIDs24ZidEzeve);
            }
            break;
        case 'F':
            if (oemID != kOemUS) break;
            chosen.Relist(1, iRollFormatIDs44SpectroUSA);
            chosen.Relist(2, iBorderlessRollFormatIDs44USA);
            chosen.Relist(3, iManualFormatIDs44USA);
            chosen.Relist(4, iManualFormatIDs44USA);
            chosen.DefaultPaper("Single Sheet", kUSDefaultPaper);
            break;
        case 'H':
            if (oemID == kOemSpectroUS) chosen.Relist(1, iRollFormatIDs24SpectroUSA);
            break;
        case 'L':
            if (oemID != kOemUS) break;
            chosen.Relist(1, iRollFormatIDs17USA);
            chosen.Relist(2, iBorderlessRollFormatIDsSp4900USA);
            chosen.Relist(3, iSheetFormatIDs17WUSA);
            chosen.Relist(4, iSheetFormatIDs17WUSA);
            chosen.Relist(5, iSheetFormatIDs17USA);
            chosen.Relist(6, iSheetFormatIDs17USA);
            chosen.DefaultPaper("Paper Cassette", kUSDefaultPaper);
            chosen.DefaultPaper("Paper Cassette Maximum", kUSDefaultPaper);
            chosen.DefaultPaper("Manual Feed", kUSDefaultPaper);
            break;
        default:
            break;
    }
}

}  // namespace

void CVodraPrinter::SetPaperEpsonK3(PrinterType& model, int modelID) const {
    // Clearing comes before the lookup, so papers carried over from an earlier build or a sister
    // model go away even when no set is found.
    model.trays.clear();
    model.papers.clear();
    model.ppdPapers.clear();
    model.defaultPaperIDs.clear();

    const K3PaperSet* set = FindSet(modelID);
    if (set == nullptr) return;
    ChosenSet chosen{{set->entries.begin(), set->entries.end()}, {set->trays.begin(), set->trays.end()}};
    ApplyVariant(set->name, oemID, modelID, chosen);

    for (const K3PaperEntry& entry : chosen.entries) {
        // Takes the first count values, fillers included: values 1 and -1 with a count of 2 give
        // the trays 1 and -1.
        const std::vector<int> trays(entry.trays.values, entry.trays.values + entry.trays.count);
        std::span<const int> ids(&entry.singleID, 1);
        // The enum value is the index, which holds only while the table is in K3List order.
        if (entry.list != K3List::kNone) ids = K3PaperLists()[static_cast<int>(entry.list)].ids;
        for (int id : ids) {
            int measureLeft = entry.left;
            int measureRight = entry.right;
            // For ID 292 from iRollFormatIDs24Spectro the measuring limits become 296 and 880. The
            // paper's own margins are passed on unchanged.
            for (const MeasureArea& area : kSpectroProoferRolls) {
                if (area.list == entry.list && area.id == id) {
                    measureLeft = area.measureLeft;
                    measureRight = area.measureRight;
                }
            }
            setPaper(model, id, trays, entry.left, entry.right, entry.top, entry.bottom, measureLeft,
                     measureRight, entry.borderless, PaperMarginType::eUserDefNone);
        }
    }
    for (const K3Tray& tray : chosen.trays)
        setTray(model, tray.name, tray.value, tray.defaultPaperID, tray.roll, tray.borderless);
    model.defaultTray = set->defaultTray;
}
