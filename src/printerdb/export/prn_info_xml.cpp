/*
 * Runs one capability export from the host's ticket table to the finished tickets. GetPrnInfoXML
 * builds the database and passes it to PrinterInfoToTicket, which publishes it through the global
 * pVodraPrinter, since the model writers take only a model ID and look their record up there. A
 * mutex held for the whole run protects that pointer. Paper tickets are collected before the model
 * loop because the ink writer needs them, and the supported paper list is written after it because
 * the loop gathers the paper IDs.
 */
#include "printerdb/export/prn_info_xml.h"

#include <mutex>
#include <set>

#include "foundation/dynlib.h"
#include "foundation/logger.h"
#include "foundation/std_str.h"
#include "foundation/ticket_access.h"
#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"

// Does not own the database and is set only while an ExportScope lives. The models are reached
// through it, so it must not be used outside a running export.
CVodraPrinter* pVodraPrinter = nullptr;

namespace {

constexpr int kScopePaperTicket = 10;
constexpr int kScopeModelDone = 11;
constexpr const char* kPrnIDKey = "Output/Prn/Info/Manufacturer/PrnID";

// One export at a time: the writers reach the database through pVodraPrinter.
std::mutex sExportMutex;

// Names the database for the writers while it lives and clears the name however the export
// ends, so that no writer of a later export can reach a destroyed database.
class ExportScope {
public:
    explicit ExportScope(CVodraPrinter* database) { pVodraPrinter = database; }
    ~ExportScope() { pVodraPrinter = nullptr; }
    // A copy would clear the pointer when it is destroyed, while the export is still running.
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;
};

// The text goes through "%s" so that a percent sign in it is not taken as a format.
void Log(clLogSimpleInterface* logger, unsigned code, const char* text) {
    if (logger != nullptr) logger->Log(code, "%s", text);
}

// Control code 2 and the create entry: the host prepares the element before it is written.
void PrepareElement(const MTICKET_ADMIN& table, int element) {
    if (table.pfnControl != nullptr)
        table.pfnControl(table.hostContext, kTicketScopeInfo, element, TICKET_CONTROL_INFO_MODEL, nullptr);
    if (table.pfnCreateTicket != nullptr)
        table.pfnCreateTicket(table.hostContext, kTicketScopeInfo, element, nullptr);
}

// Both ends belong to the range.
bool InRange(int id, int low, int high) {
    return id >= low && id <= high;
}

}  // namespace

int GetPrnInfoXML(void* ticketTable, int element, int oemID, clLogSimpleInterface* logger) {
    if (ticketTable == nullptr) {
        Log(logger, 0, "GetPrnInfoXML:: invalid context pointer");
        return -1;
    }
    Log(logger, 3000, "GetPrnInfoXML::Start");
    std::unique_ptr<CVodraPrinter> database = CreatePrinterInfo(ticketTable, oemID, logger);
    if (!database) return 0;
    // The pointer to the database is cleared before this call returns, so the database is
    // destroyed only after the writers can no longer reach it.
    return PrinterInfoToTicket(database.get(), ticketTable, element, oemID, logger);
}

std::unique_ptr<CVodraPrinter> CreatePrinterInfo(void* ticketTable, int oemID, clLogSimpleInterface* logger) {
    auto* table = static_cast<MTICKET_ACCESS*>(ticketTable);
    CVodraPrinter::StartParameter start;
    start.oemID = oemID;
    start.ticketAccess = table;
    start.logger = logger;

    int highRes = 0;
    // Alternative names need an explicit 0 from the host; when the value is missing, altNames
    // stays false.
    start.altNames = xGetScalarParameter(table, kTicketScopeSystem, 0, "System/IsHighResDevice",
                                         PARAM_TYPE_INT, highRes) &&
                     highRes == 0;

    std::string applicationFolder;
    if (table != nullptr)
        static_cast<const MTICKET_READ*>(table)->GetParameter(
            kTicketScopeSystem, 0, "System/Folders/ApplicationFolder", applicationFolder);
    // Zeroed first, so a call that writes nothing leaves an empty path.
    char hostPath[1024] = {};
    GetModuleFileName(nullptr, hostPath, sizeof hostPath);
    start.pluginFolder = DerivePluginFolder(applicationFolder, hostPath);
    return std::make_unique<CVodraPrinter>(start);
}

std::string DerivePluginFolder(std::string applicationFolder, std::string hostApplicationPath) {
    std::string folder = std::move(applicationFolder);
    // In double-byte character sets a backslash byte can be the second half of a character, so a
    // plain byte replacement could damage folder names.
    CharSets::DBCS::ReplaceAll(folder, '\\', '/');
    // "C:\App\" becomes "C:/App" and ends as "C:/App/PlugIns/". A lone "/" becomes empty and leads
    // to the host path below.
    if (!folder.empty() && folder[CharSets::DBCS::LastAsciiPos(folder)] == '/') folder.pop_back();
    if (folder.empty()) {
        folder = std::move(hostApplicationPath);
        CharSets::DBCS::ReplaceAll(folder, '\\', '/');
        const std::size_t slash = folder.rfind('/');
        if (slash != std::string::npos) folder.erase(slash);
    }
    return folder + "/PlugIns/";
}

// The flag and the model ID must both match: with doubleRes set, 1832 qualifies, while 1829 lies
// between two ranges and gets the ordinary writer.
bool UsesDoubleResolutionWriter(const PrinterType& record, int modelID) {
    return record.doubleRes &&
           (InRange(modelID, 1824, 1827) || InRange(modelID, 1831, 1835) || InRange(modelID, 2302, 2303) ||
            InRange(modelID, 2307, 2310) || InRange(modelID, 2315, 2321));
}

int WalkPaperTickets(void* userData, int, int ticketID, STICKET_ACCESS* access) {
    auto* paperTickets = static_cast<std::map<int, std::vector<int>>*>(userData);
    if (paperTickets == nullptr || access == nullptr) return 1;
    std::vector<int> models;
    static_cast<const STICKET_READ*>(access)->GetVectorParameter(kPrnIDKey, models);
    for (int modelID : models) (*paperTickets)[modelID].push_back(ticketID);
    return 1;
}

int PrinterInfoToTicket(CVodraPrinter* database, void* ticketTable, int element, int oemID,
                        clLogSimpleInterface* logger) {
    if (ticketTable == nullptr) {
        Log(logger, 0, "PrinterInfoToTicket:: invalid context pointer");
        return -1;
    }
    const MTICKET_ADMIN table = *static_cast<const MTICKET_ADMIN*>(ticketTable);

    // Taken before the scope is created and so released after it is destroyed; a waiting export
    // cannot set the pointer before this one has cleared it.
    std::lock_guard<std::mutex> lock(sExportMutex);
    const ExportScope scope(database);
    // An unfinished initialisation is only logged; the export stops here only for a null database.
    if (database == nullptr || !database->IsPrinterInitDone())
        Log(logger, 0, "PrinterInfoToTicket:: !IsPrinterInitDone()");
    if (database == nullptr || !database->IsListInitDone())
        Log(logger, 0, "PrinterInfoToTicket:: !IsListInitDone()");
    if (database == nullptr) return 0;

    std::vector<int> modelIDs;
    database->GetPrinterList(modelIDs, oemID);
    if (modelIDs.empty()) return 0;

    PrepareElement(table, element);
    GetPlugInInfoXML(element, table, oemID);
    // Element 0 holds the lists shared by all models, written after the loop.
    table.CreateOrOpenTicket(kTicketScopeInfo, 0, nullptr);

    std::map<int, std::vector<int>> paperTickets;
    if (table.pfnWalkTickets != nullptr)
        table.pfnWalkTickets(table.hostContext, &WalkPaperTickets, &paperTickets, kScopePaperTicket);

    std::set<int> supportedPapers;
    for (int modelID : modelIDs) {
        PrepareElement(table, modelID);
        SetStandardInfoXML(modelID, table);
        GetPrinterDotSizeXML(modelID, table);
        GetPrinterClcMediaXML(modelID, table);
        GetPrinterPaperXML(modelID, table, logger, supportedPapers);
        GetPrinterPaperTrayXML(modelID, table, logger);
        GetPrinterMediaID(modelID, table, logger, oemID);
        GetPrinterAltMediaType(modelID, table, logger, oemID);
        GetPrinterHeater(modelID, table);
        GetPrinterGUIPlugins(modelID, table);
        GetPrinterJEGUIPlugins(modelID, table);
        GetPrinterXAMLDialogLayoutDescription(modelID, table, logger);
        GetPrintHeadSpeed(modelID, table);
        GetPageSpacing(modelID, table);
        GetCutterParameters(modelID, table);
        GetPrinterHeadInfo(modelID, table);
        // operator[] gives a model that no paper ticket names an empty list.
        pVodraPrinter->GetPrinterInkXML(modelID, table, paperTickets[modelID]);
        if (UsesDoubleResolutionWriter(pVodraPrinter->models[modelID], modelID))
            GetPrinterDoubleResXML(modelID, table);
        else
            GetPrinterResXML(modelID, table);
        GetPrinterQualityXML(modelID, table);
        SetPrinterOptionListXML(modelID, table);
        SetPrinterCustomGuiListXML(modelID, table);
        GetInkPreLimitXML(modelID, table);
        GetHalftoneModeXML(modelID, table);
        GetPrinterPortXML(modelID, table);
        GetPrinterSpotColorInkXML(pVodraPrinter, modelID, table);
        SetLinOptions(modelID, table);
        // Comes after all writers of the model, under a scope of its own.
        if (table.pfnCreateTicket != nullptr)
            table.pfnCreateTicket(table.hostContext, kScopeModelDone, modelID, nullptr);
    }
    // Must follow the loop: before it supportedPapers is empty, and a database with paperFilter
    // set would add no sheet.
    WriteSupportedPaperList(database, table, oemID, supportedPapers);
    Log(logger, 2000, "GetPrnInfoXML::End");
    return static_cast<int>(modelIDs.size());
}
