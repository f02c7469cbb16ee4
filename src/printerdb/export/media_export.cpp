// A model's media types: names and IDs, the heater temperature and the resolutions each allows,
// and per media type its print-mode lists, ink types and light-in-solid limits under keys that
// carry the media ID. A model without media types writes nothing, so a model whose media table
// could not be built leaves its element as it was.
#include <array>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

namespace {

constexpr const char* kSpecTypeID = "Output/Prn/Info/Media/Spec/TypeID";
// This OEM's host names the print-mode lists by their position as a media type.
constexpr int kOemNamingModeListsMediatype = 11;

const PrinterType* RecordWithMedia(int modelID, const MTICKET_ADMIN& ticket, int& result) {
    result = -1;
    if (!TicketTableUsable(ticket) || pVodraPrinter == nullptr) return nullptr;
    const PrinterType& record = pVodraPrinter->models[modelID];
    result = 0;
    return record.mediaTypes.empty() ? nullptr : &record;
}

// The per-media keys: the media ID follows "TypeID" without a slash ("...TypeID40/3").
std::string MediaKey(int mediaID, const std::string& leaf) {
    return kSpecTypeID + std::to_string(mediaID) + "/" + leaf;
}

}  // namespace

int GetPrinterMediaID(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface*, int oemID) {
    int result = 0;
    const PrinterType* record = RecordWithMedia(modelID, ticket, result);
    if (record == nullptr) return result;
    const std::list<MEDIATYPE>& media = record->mediaTypes;

    // Heater defaults fill in for a media type that names fewer heaters than the model has; with no
    // media type naming any, no heater values go out at all.
    std::vector<double> heaterDefaults;
    for (const MEDIATYPE& m : media) {
        if (m.heaterDefaults.empty()) continue;
        for (const HeaterType& heater : record->heaters) heaterDefaults.push_back(heater.celsiusDefault);
        break;
    }
    std::vector<std::string> names;
    std::vector<int> ids;
    std::vector<double> heaterValues;
    bool anyResolutionList = false;
    for (const MEDIATYPE& m : media) {
        names.push_back(m.name);
        ids.push_back(m.id);
        for (std::size_t i = 0; i < heaterDefaults.size(); ++i)
            heaterValues.push_back(i < m.heaterDefaults.size() ? m.heaterDefaults[i] : heaterDefaults[i]);
        anyResolutionList = anyResolutionList || !m.supportedRes.empty();
    }
    const MTICKET_MODIFY& out = Modify(ticket);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Media/Spec/TypeName", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kSpecTypeID, ids);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Media/Spec/HeaterDef", heaterValues);

    // One row of r resolution positions per media type, -1 padded; an empty list allows all.
    if (anyResolutionList) {
        const std::size_t r = record->resolutions.size();
        std::vector<int> rows(media.size() * r, -1);
        std::size_t row = 0;
        for (const MEDIATYPE& m : media) {
            int* cells = rows.data() + row * r;
            if (m.supportedRes.empty()) {
                for (std::size_t i = 0; i < r; ++i) cells[i] = static_cast<int>(i);
            } else {
                for (std::size_t i = 0; i < r && i < m.supportedRes.size(); ++i) cells[i] = m.supportedRes[i];
            }
            ++row;
        }
        out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Media/Spec/SupportedRes", rows);
    }

    if (record->exportMediaModes) {
        const std::string modePrefix = oemID == kOemNamingModeListsMediatype ? "Mediatype" : "";
        for (const MEDIATYPE& m : media) {
            for (int k = 0; k < static_cast<int>(m.modeTables.size()); ++k) {
                if (m.modeTables[k].empty()) continue;
                out.SetVectorParameter(kTicketScopeInfo, modelID,
                                       MediaKey(m.id, modePrefix + std::to_string(k)).c_str(),
                                       m.modeTables[k]);
            }
            if (!m.inkTypes.empty())
                out.SetVectorParameter(kTicketScopeInfo, modelID, MediaKey(m.id, "InkType").c_str(),
                                       m.inkTypes);
        }
    }

    // The limits go out whether or not the print-mode lists do.
    for (const MEDIATYPE& m : media) {
        if (!m.hasLightInSolid) continue;
        const std::pair<const char*, const std::array<int, 4>*> limits[] = {
            {"Max", &m.lightInSolidMax}, {"Default", &m.lightInSolidDefault}, {"Min", &m.lightInSolidMin}};
        for (const auto& [word, values] : limits)
            out.SetArrayParameter(kTicketScopeInfo, modelID,
                                  MediaKey(m.id, std::string("LightInSolid/") + word).c_str(), values->data(),
                                  static_cast<int>(values->size()));
    }
    return static_cast<int>(media.size());
}

int GetPrinterAltMediaType(int modelID, MTICKET_ADMIN ticket, clLogSimpleInterface*, int) {
    int result = 0;
    const PrinterType* record = RecordWithMedia(modelID, ticket, result);
    if (record == nullptr) return result;
    std::vector<int> ids;
    std::vector<std::string> names;
    for (const AltMediaType& alt : record->altMediaTypes) {
        ids.push_back(alt.id);
        names.push_back(alt.name);
    }
    const MTICKET_MODIFY& out = Modify(ticket);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/AltMediaType", ids);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/AltMediaTypeName", names);
    return static_cast<int>(ids.size());
}
