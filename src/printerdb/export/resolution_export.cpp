// A model's print resolutions and qualities. The per-resolution lists (quality indices and the
// colour modes, halftones and dot sizes allowed) go out concatenated over all resolutions; the
// host splits them.
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/math_lib.h"
#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

namespace {

// Both the integer and the real-valued writer below use these keys under the model's element, so
// the one that runs later decides what the element holds for them.
constexpr const char* kResName = "Output/Prn/Info/Resolution/Name";
constexpr const char* kResX = "Output/Prn/Info/Resolution/X";
constexpr const char* kResY = "Output/Prn/Info/Resolution/Y";
constexpr const char* kResDefaultX = "Output/Prn/Info/Resolution/Default_X";
constexpr const char* kResDefaultY = "Output/Prn/Info/Resolution/Default_Y";
constexpr const char* kQualityIndex = "Output/Prn/Info/Quality/Index";
constexpr const char* kValidColorModes = "Output/Prn/Info/Resolution/ValidColorModes";
constexpr const char* kValidHalftone = "Output/Prn/Info/Resolution/ValidHalftone";
constexpr const char* kValidDotSizes = "Output/Prn/Info/Resolution/ValidDotSizes";

void Append(std::vector<int>& to, const std::vector<int>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// An optional list: written when it has entries, otherwise left as the element holds it.
void WriteIfAny(const MTICKET_ADMIN& ticket, int modelID, const char* key, const std::vector<int>& values) {
    if (!values.empty()) Modify(ticket).SetVectorParameter(kTicketScopeInfo, modelID, key, values);
}

}  // namespace

// Snaps each axis to the nearest multiple of factor before printing. With factor 10, 1439.5 gives
// 143.95, which rounds to 144 and prints as 1440, so x = 1439.5 and y = 720 read "1440 x 720".
std::string NameOfRes(double x, double y, double factor) {
    // A factor of 0 means no rounding, and the test also keeps the divisions from running with it.
    // NaN compares unequal to 0, so it enters the branch and turns both axes into NaN.
    if (factor != 0) {  // NaN included
        x = MathLib::Round(x / factor) * factor;
        y = MathLib::Round(y / factor) * factor;
    }
    std::ostringstream name;
    name.imbue(std::locale::classic());  // a decimal point whatever the process's locale
    // The stream's default precision of six significant digits applies and trailing zeros are
    // dropped: 719.5 prints as 719.5, while 1439.996 prints as 1440.
    name << x << " x " << y;
    return name.str();
}

// Collects everything from the record first and writes it afterwards. Position i of the names, X
// and Y lists is the same resolution, and the result is their count; 0 also stands for a missing
// printer database.
int GetPrinterResXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    std::vector<std::string> names;
    std::vector<int> xs, ys, qualities, colorModes, halftones, dotSizes;
    for (const ResolutionType& res : record.resolutions) {
        names.push_back(NameOfRes(res.x, res.y, record.resNameFactor));
        xs.push_back(res.x);
        ys.push_back(res.y);
        // No separator marks where one resolution's indices end, so the -1 fillers in the model
        // builders matter. Model 183 lists nine entries for 360 x 360 and nine for 720 x 720: 18
        // numbers go out, and those of 720 x 720 start at position 9.
        Append(qualities, res.qualityIndices);
        Append(colorModes, res.validColorModes);
        Append(halftones, res.validHalftones);
        Append(dotSizes, res.validDotSizes);
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kResName, names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kResX, xs);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kResY, ys);
    // The default pair is the record's own and is not looked up among the listed resolutions.
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, kResDefaultX, record.defaultResX);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, kResDefaultY, record.defaultResY);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kQualityIndex, qualities);
    WriteIfAny(ticketTable, modelID, kValidColorModes, colorModes);
    WriteIfAny(ticketTable, modelID, kValidHalftone, halftones);
    WriteIfAny(ticketTable, modelID, kValidDotSizes, dotSizes);
    return static_cast<int>(names.size());
}

// The same description with real-valued resolutions; the host takes no halftone or dot-size
// restriction from it.
int GetPrinterDoubleResXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    std::vector<std::string> names;
    std::vector<double> xs, ys;
    std::vector<int> qualities, colorModes;
    for (const ResolutionType& res : record.resolutions) {
        // The name comes from the exact values too, so with factor 0 a resolution of 719.5 is
        // named 719.5 here even if its integer form is named 720.
        names.push_back(NameOfRes(res.exactX, res.exactY, record.resNameFactor));
        xs.push_back(res.exactX);
        ys.push_back(res.exactY);
        Append(qualities, res.qualityIndices);
        Append(colorModes, res.validColorModes);
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kResName, names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kResX, xs);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kResY, ys);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, kResDefaultX, record.defaultResXExact);
    SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, kResDefaultY, record.defaultResYExact);
    out.SetVectorParameter(kTicketScopeInfo, modelID, kQualityIndex, qualities);
    WriteIfAny(ticketTable, modelID, kValidColorModes, colorModes);
    return static_cast<int>(names.size());
}

// Pairs names and values by position, so both pushes have to stay in the same loop. The result is
// 0 in every case, unlike the resolution writers, which return a count.
int GetPrinterQualityXML(int modelID, MTICKET_ADMIN ticketTable) {
    if (pVodraPrinter == nullptr) return 0;
    const PrinterType& record = pVodraPrinter->models[modelID];
    std::vector<std::string> names;
    std::vector<int> values;
    for (const QualityType& quality : record.qualities) {
        names.push_back(quality.name);
        values.push_back(quality.value);
    }
    const MTICKET_MODIFY& out = Modify(ticketTable);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Quality/Name", names);
    out.SetVectorParameter(kTicketScopeInfo, modelID, "Output/Prn/Info/Quality/Value", values);
    // Only a positive noise level is advertised; an earlier value stays otherwise.
    if (record.processNoise > 0)
        SetScalarParameter(ticketTable, kTicketScopeInfo, modelID, "Process/Noise", record.processNoise);
    return 0;
}
