// The capability database: one record per printer model, the printer list (which models are
// offered under which OEM IDs), the paper-size and ink-type tables and the compatibility groups,
// with the builders that fill a model record.
//
// The database is built completely by its constructor, read by one capability export and
// destroyed; it does no input or output and writes no log lines. The builders append at the end
// of the record's lists, so the order of calls is the order of export; none reports a failure.
#pragma once

#include <initializer_list>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "printerdb/ink_types.h"
#include "printerdb/paper_sizes.h"
#include "printerdb/printer_type.h"

class clLogSimpleInterface;
struct MTICKET_ACCESS;
struct MTICKET_ADMIN;

struct PrinterListEntry {
    std::vector<int> oemIDs;  // the OEM IDs under which the model is offered
    int modelID = 0;
};

class CVodraPrinter {
public:
    struct StartParameter {
        int oemID = 0;
        MTICKET_ACCESS* ticketAccess = nullptr;
        bool altNames = false;
        std::string pluginFolder;
        clLogSimpleInterface* logger = nullptr;
    };

    // Builds the whole database: the model records, the printer list (after the records, so
    // that it extends them), the paper-size table, the ink-type table and the compatibility
    // groups.
    explicit CVodraPrinter(const StartParameter& start);
    CVodraPrinter(const CVodraPrinter&) = delete;
    CVodraPrinter& operator=(const CVodraPrinter&) = delete;
    virtual ~CVodraPrinter();

    bool IsPrinterInitDone() const { return !models.empty(); }
    bool IsListInitDone() const { return !printerList.empty(); }

    // Appends to `out` (not emptied first), in list order, the model ID of every entry offered
    // under oemID, each entry once; -1 lists every entry. Returns out's size afterwards.
    int GetPrinterList(std::vector<int>& out, int oemID) const;

    // Appends the OEM IDs to the model's record (inserting a default record when there is
    // none), then lists the model with a copy of all the record's OEM IDs. The IDs end at the
    // first -1 or at the end of the list, whichever comes first. Listing a model twice gives
    // two entries, the second with the IDs of both calls.
    void addToList(int modelID, std::initializer_list<int> oemIDsThenEnd);

    // ---- record builders ----
    static void clear(PrinterType& record) { record.PTclear(); }
    // The quality indices end at the first -2 or at the end of the list; other negative
    // values such as -1 are stored.
    static void setResolutionV(PrinterType& record, int x, int y,
                               std::initializer_list<int> qualitiesThenEnd);
    static void setResolutionDot(PrinterType& record, int x, int y, const std::vector<int>& qualityIndices,
                                 const std::vector<int>& dotSizes);
    static void SetQuality(PrinterType& record, std::string name, int index);
    static void setColorMode(PrinterType& record, const char* name, int value, int linMode);
    static void setColorMode(PrinterType& record, const char* name, int value, int linMode,
                             const std::vector<int>& inks);
    static void setColorMode(PrinterType& record, const char* name, int value, int linMode,
                             const std::vector<int>& inks, const std::vector<int>& halftones);
    static void SetHalftone(PrinterType& record, std::string name, int value, int version);
    static void setDotsize(PrinterType& record, std::string name, int value, bool variableDot);
    static void setTray(PrinterType& record, std::string name, int value, int defaultPaperID, bool roll,
                        bool borderless);
    // The measuring area follows the left and right margins.
    static void setPaper(PrinterType& record, int paperSizeID, std::vector<int> trays, int left, int right,
                         int top, int bottom, bool borderless, PaperMarginType::eUserDef userDef);
    static void setPaper(PrinterType& record, int paperSizeID, std::vector<int> trays, int left, int right,
                         int top, int bottom, int measureLeft, int measureRight, bool borderless,
                         PaperMarginType::eUserDef userDef);
    static void SetMediaType(PrinterType& record, std::string name, int id);
    static void addHeater(PrinterType& record, const std::string& name, int type, double celsiusMin,
                          double celsiusMax, double celsiusStep, double celsiusDefault);
    static void addSpotColorInk(PrinterType& record, const std::string& name);
    void setSkipLinSteps(PrinterType& record, bool skipInkLimit, bool skipLinearization, bool skipTIL) const;

    // An option is prepared in a working OptionListType and appended to the record by copy.
    // count is what the caller means to append; it is not stored (the export counts values).
    static void SetOptionList(OptionListType& option, std::string name, int id, int count, int defaultValue);
    // Note the order: factor before step.
    static void addOption(OptionValueType& value, int index, std::string name, int value1, int value2,
                          int factor, int step);
    static void addOption(OptionListType& option, int index, std::string name, int value1, int value2,
                          int factor, int step);

    // ---- printer option builders ----
    void OptDryTime(PrinterType& record, int value1, int value2, int factor, int step) const;
    void OptColorDensity(PrinterType& record, int value1, int value2, int factor, int step) const;
    void OptBorderless(PrinterType& record) const;
    void OptPrintDirection(PrinterType& record) const;
    void OptAutoCut(PrinterType& record, bool withLine) const;
    void SetOptionListEpsonK3(PrinterType& record) const;

    // ---- K3 paper and tray sets ----
    // Throws away the model's trays and papers (PPD papers included) and rebuilds them from the
    // fixed set of modelID under this database's OEM ID; a model in no set keeps none, and its
    // defaultTray as it was.
    void SetPaperEpsonK3(PrinterType& model, int modelID) const;

    // ---- media builders ----
    // Both replace the record's media with those of its prnID's media table (built with this
    // database's plug-in folder and the record's prnID and prnName), or with a fixed list.
    // The K3 halftone models: names and IDs only; any other model the fixed K3 list.
    void SetMediaTypeEpsonK3(PrinterType& model) const;
    // The contone, later halftone and SureColor models, with the mode tables, ink types and
    // light-in-solid values their table row names; a model without a table keeps no media.
    void SetMediaTypeEpsonK3_Contone(PrinterType& model) const;

    // ---- SureColor family builders (each with a working record of its own) ----
    // The nine SC-S, SC-R and SC-F records, each from a cleared record, stored in turn.
    void InitEpsonSureColor();
    // The record of one SC-T model, 3219 to 3227; any other ID stores nothing.
    void InitEpsonT_Series(int modelID);

    // ---- custom dialog items (the item list is a record's customGuiItems) ----
    static void CustomGui_AddList(std::list<CustomGuiListType>* items, int guiType, std::string id,
                                  std::string label, std::string defaultValue, std::string key);
    // Adds to the last item; nothing for a null or empty list.
    static void CustomGui_AddListValue(std::list<CustomGuiListType>* items, std::string id, std::string label,
                                       int value);
    static void CustomGui_AddItemValue(CustomGuiListType* item, std::string id, std::string label,
                                       std::string value);
    static void CustomGui_SetItem(CustomGuiListType* item, int guiType, std::string id, std::string label,
                                  std::string defaultValue, std::string key);
    // key when set; else the custom-dialog key of id when id is set; else empty.
    static std::string CustomGui_GetKey(const std::string& key, const std::string& id);

    // ---- compatibility groups ----
    // True when a group holds id; group (when not null) then receives a copy of the first such
    // group, id included, in table order. False leaves group unchanged.
    bool GetCompatibleList(int id, std::list<int>* group) const;

    // ---- capability export ----
    // Writes the model's inks and colour modes into its element of the information ticket;
    // paperTicketIDs are the host's paper tickets that name the model. Returns the number of
    // inks exported.
    int GetPrinterInkXML(int modelID, const MTICKET_ADMIN& ticketTable,
                         const std::vector<int>& paperTicketIDs);
    // The model's colour modes, their valid-ink rows over the inks that GetPrinterInkXML has just
    // exported. Returns the number of colour modes written.
    int GetPrinterColorXML(int modelID, const MTICKET_ADMIN& ticketTable);

    // ---- tables ----
    // Adds one paper size (sizes in 1/100 mm, rounded half away from zero); an ID already in
    // the table keeps its first row.
    void addPaperSize(int id, const char* name, double width, bool editWidth, double height, bool editHeight,
                      int formType, bool userDefined);
    void PaperSizeInit();
    void InkInit();

    std::vector<std::string> exportInkNames;
    std::vector<int> exportInkValues;
    std::map<int, PrinterType, Printer_lt> models;
    std::list<PrinterListEntry> printerList;
    std::map<int, PaperSizeType, Printer_lt> paperSizes;
    bool paperFilter = false;
    // When not empty, the IDs that name a size group of the supported-sheet list.
    std::set<int> allowedPaperIDs;
    int mediaListVersion = 0;
    std::map<int, InkType, Printer_lt> inkTypes;
    std::list<std::list<int>> compatibilityGroups;
    int oemID = 0;
    bool altNames = false;
    MTICKET_ACCESS* ticketAccess = nullptr;
    std::string pluginFolder;
    clLogSimpleInterface* logger = nullptr;

private:
    // The printer model table fills these.
    void PrinterInit();
    void ListInit();
    void CompatibleInit();
};
