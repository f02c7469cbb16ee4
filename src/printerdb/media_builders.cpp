/*
 * Fills a model record's media list from a table, a fixed list or both. Each of the two builders
 * clears the list and looks for the row that names the model. With a row, the table is built, its
 * media are copied through one working element and the row's fixed media follow. The working
 * element keeps its values from one media to the next, so the OEM 19 additions depend on running
 * after the table media.
 */
#include "printerdb/media_builders.h"

#include <algorithm>
#include <string>

#include "printerdb/vodra_printer.h"

namespace {

bool Holds(std::span<const int> values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

const MediaCopyRow* FindRow(std::span<const MediaCopyRow> rows, int modelID) {
    for (const MediaCopyRow& row : rows)
        if (Holds(row.models, modelID)) return &row;
    return nullptr;
}

void AppendFixed(PrinterType& model, std::span<const FixedMedia> media) {
    for (const FixedMedia& m : media) CVodraPrinter::SetMediaType(model, m.name, m.id);
}

// What a media ID without a print-mode record reads: empty lists and light-in-solid values 0.
const EPSONVALIDPRINTMODESSTRUCT& Entry(const CEpsonMediaType2& table, int id) {
    // Static, because the function returns a reference that has to outlive the call.
    static const EPSONVALIDPRINTMODESSTRUCT kNoEntry;
    const EPSONVALIDPRINTMODESSTRUCT* entry = table.FindRecord(id);
    return entry != nullptr ? *entry : kNoEntry;
}

}  // namespace

void AppendTableMedia(const MediaCopyRow& row, const CEpsonMediaType2& table, PrinterType& model,
                      MEDIATYPE& working) {
    // Clamping comes before the cast: a count of -1 becomes 0 instead of a huge unsigned number,
    // and a count above the array size stops at its end.
    const auto modeTables = static_cast<std::size_t>(std::clamp(row.modeTables, 0, kMediaGroupCount));
    const auto lightInks = static_cast<std::size_t>(std::clamp(row.lightInks, 0, kLightInkCount));
    for (const int id : table.MediaList()) {
        const std::string* name = table.FindMediaName(id);
        // A media without a name is still appended, under an empty name.
        working.name = name != nullptr ? *name : std::string();
        working.id = id;
        const EPSONVALIDPRINTMODESSTRUCT& entry = Entry(table, id);
        // Mode tables from row.modeTables upward are not touched and keep what the caller's
        // working element held.
        for (std::size_t k = 0; k < modeTables; ++k) working.modeTables[k] = entry.groups[k];
        if (row.inkTypes) working.inkTypes = entry.inks;
        if (row.lightInSolid == LightInSolidCopy::kFromEntry) {
            working.hasLightInSolid = true;
            for (std::size_t i = 0; i < lightInks; ++i) {
                working.lightInSolidMax[i] = entry.lightInSolidMax[i];
                working.lightInSolidDefault[i] = entry.lightInSolidDefault[i];
                working.lightInSolidMin[i] = entry.lightInSolidMin[i];
            }
        } else if (row.lightInSolid == LightInSolidCopy::kFixed && row.fixedLightInSolid != nullptr) {
            // Here the arrays are copied whole, so row.lightInks plays no part.
            working.hasLightInSolid = true;
            working.lightInSolidMax = row.fixedLightInSolid->maximum;
            working.lightInSolidDefault = row.fixedLightInSolid->defaultValue;
            working.lightInSolidMin = row.fixedLightInSolid->minimum;
        }
        model.mediaTypes.push_back(working);
    }
}

void AppendZidEzeveMedia(const CEpsonMediaType2& table, PrinterType& model, MEDIATYPE& working) {
    // Calling front() on an empty list is undefined, so this return has to come first.
    if (table.MediaList().empty()) return;
    const EPSONVALIDPRINTMODESSTRUCT& first = Entry(table, table.MediaList().front());
    for (const FixedMedia& extra : ZidEzeveMedia()) {
        working.name = extra.name;
        working.id = extra.id;
        // Only the flag is reset; the light-in-solid numbers of the last table media stay in the
        // element. Its mode tables other than 1 also remain.
        working.hasLightInSolid = false;
        working.modeTables[1] = first.groups[1];
        working.inkTypes = first.inks;
        model.mediaTypes.push_back(working);
    }
}

void CVodraPrinter::SetMediaTypeEpsonK3(PrinterType& model) const {
    model.mediaTypes.clear();
    if (const MediaCopyRow* row = FindRow(K3MediaRows(), model.prnID)) {
        const auto table = row->build(pluginFolder, model.prnID, model.prnName);
        MEDIATYPE working;
        AppendTableMedia(*row, *table, model, working);
        AppendFixed(model, row->after);
        return;
    }
    AppendFixed(model, K3FixedMedia());
    // For these OEMs the list ends here, so even a model in K3MidDotModels gets neither of the two
    // additions.
    if (Holds(OemsWithoutRavEdiz(), oemID)) return;
    AppendFixed(model, {&kK3RavEdiz, 1});
    if (Holds(K3MidDotModels(), model.prnID)) AppendFixed(model, {&kK3RavEdizMidDot, 1});
}

void CVodraPrinter::SetMediaTypeEpsonK3_Contone(PrinterType& model) const {
    model.mediaTypes.clear();
    const MediaCopyRow* row = FindRow(ContoneMediaRows(), model.prnID);
    if (row == nullptr) {
        // Any other model without a row ends with an empty media list.
        if (model.prnID == kFixedMediaModel) AppendFixed(model, Model135Media());
        return;
    }
    const auto table = row->build(pluginFolder, model.prnID, model.prnName);
    MEDIATYPE working;
    AppendTableMedia(*row, *table, model, working);
    AppendFixed(model, row->after);

    // OEM 19 adds its media to those of the x900 halftone table: each is the last table media
    // with its own name and ID, light in solid off, and mode table 1 and the ink types of the
    // first table media.
    if (oemID == kOemZidEzeve && Holds(ZidEzeveModels(), model.prnID))
        AppendZidEzeveMedia(*table, model, working);
}
