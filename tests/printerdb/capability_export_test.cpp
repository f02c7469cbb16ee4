// The capability export: database construction, printer list and compatibility groups, the
// export driver's host calls and their order, the identity keys, and the export's safety
// (a throwing host, concurrent exports).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logger.h"
#include "printerdb/export/export_state.h"
#include "printerdb/export/prn_info_xml.h"
#include "printerdb/vodra_printer.h"
#include "support/fake_ticket_host.h"

namespace {

using prntest::FakeTicketHost;
using Kind = FakeTicketHost::CallKind;

// Handle of the plug-in's own element in scope 5. The elements of the models share that scope and
// use the model ID as their handle, so the tests tell the two kinds of write apart by handle
// alone.
constexpr int kPluginElement = 12;
// At the plug-in element this key holds a vector with one ID per exported model; at a model's
// element it holds that model's ID. A paper ticket (scope 10) names the models it belongs to under
// the same key.
constexpr const char* kPrnID = "Output/Prn/Info/Manufacturer/PrnID";
constexpr const char* kPrnName = "Output/Prn/Info/Manufacturer/PrnName";
// Written at the models' elements as two parallel vectors, or deleted when the model is in no
// compatibility group.
constexpr const char* kCompID = "Output/Prn/Info/Manufacturer/CompPrnID";
constexpr const char* kCompName = "Output/Prn/Info/Manufacturer/CompPrnName";

// Keeps each message with its code, so that a test can ask afterwards whether one was logged. The
// text is formatted during the call because a va_list cannot be kept past it.
class RecordingLogger : public clLogSimpleInterface {
public:
    void VLog(unsigned code, const char* format, va_list args) override {
        char text[512];
        // Text beyond 511 characters is cut; vsnprintf terminates the buffer either way.
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back({code, text});
    }
    void Log(unsigned code, const char* format, ...) override {
        va_list args;
        va_start(args, format);
        VLog(code, format, args);
        va_end(args);
    }
    // Both the code and the whole text must match; a message that merely contains the text does
    // not count.
    bool Has(unsigned code, const std::string& text) const {
        for (const auto& [c, t] : lines)
            if (c == code && t == text) return true;
        return false;
    }
    std::vector<std::pair<unsigned, std::string>> lines;
};

CVodraPrinter::StartParameter Start(int oemID) {
    CVodraPrinter::StartParameter start;
    start.oemID = oemID;
    return start;
}

// The model IDs in list order, filtered by OEM; an oemID of -1 lifts the filter and gives the
// whole list.
std::vector<int> Offered(const CVodraPrinter& db, int oemID) {
    std::vector<int> out;
    db.GetPrinterList(out, oemID);
    return out;
}

// ---- database ----

TEST(CapabilityDatabase, BuildsEveryModelAndThePrinterList) {
    CVodraPrinter db(Start(0));
    // The two sizes fit together: 85 listed models and the 14 below that are built but not listed
    // make 99.
    EXPECT_EQ(db.models.size(), 99u);
    EXPECT_EQ(db.printerList.size(), 85u);
    for (const auto& [id, record] : db.models) EXPECT_EQ(record.prnID, id);

    // One fewer than the list, because model 136 carries only the OEM IDs 11 and 5.
    const std::vector<int> oem0 = Offered(db, 0);
    ASSERT_EQ(oem0.size(), 84u);
    // The order is the list's own and not numeric: 190 and 200 come before 131. The export keeps
    // this order, so a sort here would change what the host sees.
    EXPECT_EQ(std::vector<int>(oem0.begin(), oem0.begin() + 9),
              (std::vector<int>{104, 105, 129, 134, 190, 200, 131, 135, 183}));
    EXPECT_EQ(oem0.back(), 3227);
    EXPECT_EQ(std::count(oem0.begin(), oem0.end(), 136), 0);

    // Built but never offered: in the map, in no entry.
    const std::vector<int> all = Offered(db, -1);
    EXPECT_EQ(all.size(), 85u);
    for (int id : {130, 137, 138, 139, 1600, 1601, 1604, 3219, 3220, 3221, 3228, 3229, 3230, 3231}) {
        EXPECT_EQ(db.models.count(id), 1u) << id;
        EXPECT_EQ(std::count(all.begin(), all.end(), id), 0) << id;
    }
}

TEST(CapabilityDatabase, OffersEachOemItsModels) {
    // The OEM of the start record does not limit what is built: one database made for OEM 0
    // answers for all the OEMs below.
    CVodraPrinter db(Start(0));
    // The counts add up to far more than 85 since a model can carry several OEM IDs. An OEM
    // without models (6, 28, 3) gets an empty list, not the whole one.
    const std::map<int, std::size_t> counts{{0, 84},  {2, 9},  {5, 72}, {7, 43}, {9, 1},  {11, 59},
                                            {12, 20}, {19, 2}, {21, 8}, {6, 0},  {28, 0}, {3, 0}};
    for (const auto& [oem, count] : counts) EXPECT_EQ(Offered(db, oem).size(), count) << "OEM " << oem;
    EXPECT_EQ(Offered(db, 9), (std::vector<int>{131}));
    EXPECT_EQ(Offered(db, 19), (std::vector<int>{146, 144}));
    EXPECT_EQ(Offered(db, 21), (std::vector<int>{192, 193, 3206, 3208, 3200, 3202, 3203, 3205}));
}

// The order of the IDs within a record differs from model to model (3200 starts with 0, 149 with
// 11) and must survive construction. An empty vector, as for 137, means that no OEM is offered the
// model.
TEST(CapabilityDatabase, RecordsKeepTheirOemIdsInListOrder) {
    CVodraPrinter db(Start(0));
    EXPECT_EQ(db.models.at(3200).oemIDs, (std::vector<int>{0, 11, 5, 12, 21, 7}));
    EXPECT_EQ(db.models.at(149).oemIDs, (std::vector<int>{11, 5, 0, 12}));
    EXPECT_EQ(db.models.at(136).oemIDs, (std::vector<int>{11, 5}));
    EXPECT_TRUE(db.models.at(137).oemIDs.empty());
    // A list entry holds the IDs as well as the record does, and the two must agree in content and
    // order. The lookup with at() throws if an entry names a model that was not built.
    for (const PrinterListEntry& entry : db.printerList)
        EXPECT_EQ(entry.oemIDs, db.models.at(entry.modelID).oemIDs) << entry.modelID;
}

TEST(CapabilityDatabase, CompatibilityGroups) {
    CVodraPrinter db(Start(0));
    EXPECT_EQ(db.compatibilityGroups.size(), 137u);
    struct Case {
        int id;
        std::list<int> group;
    };
    // The answer is the first group that holds the ID, in the group's own order and with the ID
    // itself included. So 126 gives {126, 113} although the group found for 127 holds 126 too.
    const Case cases[] = {
        {113, {126, 113}},  // also in group 23: the first group wins
        {126, {126, 113}},       {114, {122, 114}},          {127, {128, 127, 113, 126, 114}},
        {152, {152, 151, 1152}}, {2503, {2502, 2505, 2503}},  // the last group
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a hit replaces the caller's list: with appending, 113
        // would give {1, 2, 126, 113}.
        std::list<int> group{1, 2};
        EXPECT_TRUE(db.GetCompatibleList(c.id, &group)) << c.id;
        EXPECT_EQ(group, c.group) << c.id;
    }
    std::list<int> group;
    ASSERT_TRUE(db.GetCompatibleList(716, &group));
    EXPECT_EQ(group.size(), 24u);  // group 113, not the three of group 114
    EXPECT_EQ(group.front(), 691);

    // A miss returns false and must leave the caller's list as it was, hence the element put in
    // first.
    std::list<int> untouched{7};
    EXPECT_FALSE(db.GetCompatibleList(100, &untouched));
    EXPECT_FALSE(db.GetCompatibleList(148, &untouched));
    EXPECT_EQ(untouched, (std::list<int>{7}));
}

// ---- start record ----

TEST(CapabilityExport, PluginFolder) {
    struct Case {
        const char* application;
        const char* host;
        const char* folder;
    };
    // Backslashes become slashes, one trailing slash is dropped and "/PlugIns/" is appended:
    // "C:\Apps\" becomes "C:/Apps/", "C:/Apps", then "C:/Apps/PlugIns/". If nothing is left of the
    // application folder, the host path cut at its last slash takes its place; "NoSlash" has none
    // and is used whole.
    const Case cases[] = {
        {"C:\\Apps\\", "/x/y", "C:/Apps/PlugIns/"},
        {"/Data/Host", "/x/y", "/Data/Host/PlugIns/"},
        {"/Data/Host//", "/x/y", "/Data/Host//PlugIns/"},  // one trailing "/" goes
        {"", "/A/B.app", "/A/PlugIns/"},                   // the host application's folder
        {"/", "/A/B.app", "/A/PlugIns/"},                  // empty once the "/" is gone
        {"", "C:\\Host\\App", "C:/Host/PlugIns/"},
        {"", "", "/PlugIns/"},
        {"", "NoSlash", "NoSlash/PlugIns/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DerivePluginFolder(c.application, c.host), c.folder) << c.application << " | " << c.host;
}

TEST(CapabilityExport, StartRecordFromTheSystemValues) {
    struct Case {
        const char* name;
        void (*set)(FakeTicketHost&);
        bool altNames;
    };
    // Only an int 0 turns the alternative names on. An absent value leaves them off, and so does a
    // 0 stored as a double, because the type has to match as well.
    const Case cases[] = {
        {"absent", [](FakeTicketHost&) {}, false},
        {"1", [](FakeTicketHost& h) { h.SetInt(0, 0, "System/IsHighResDevice", 1); }, false},
        {"0", [](FakeTicketHost& h) { h.SetInt(0, 0, "System/IsHighResDevice", 0); }, true},
        {"0 as a double", [](FakeTicketHost& h) { h.SetDouble(0, 0, "System/IsHighResDevice", 0.0); }, false},
    };
    for (const Case& c : cases) {
        FakeTicketHost host;
        c.set(host);
        // Given with backslashes so that the folder check below also shows that the system value
        // passes through the normalisation.
        host.SetString(0, 0, "System/Folders/ApplicationFolder", "D:\\Rip\\");
        auto db = CreatePrinterInfo(host.table(), 21, nullptr);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->altNames, c.altNames) << c.name;
        EXPECT_EQ(db->oemID, 21);
        EXPECT_EQ(db->pluginFolder, "D:/Rip/PlugIns/");
        // The record keeps the pointer and no copy of the table, so the host must outlive the
        // database; here it is declared first and therefore destroyed last.
        EXPECT_EQ(db->ticketAccess, host.table());
    }
}

TEST(CapabilityExport, DoubleResolutionWriterOnlyForItsRanges) {
    PrinterType record;
    // An ID inside a range is not enough: the record's doubleRes flag, off by default, must be set
    // too.
    EXPECT_FALSE(UsesDoubleResolutionWriter(record, 1824));
    record.doubleRes = true;
    // These are mostly the ends of the ranges, and the IDs of the next loop lie just outside them:
    // 1827 is in and 1828 out, 1830 is out and 1831 in. A bound moved by one fails one of the two
    // loops.
    for (int id : {1824, 1827, 1831, 1835, 2302, 2303, 2307, 2310, 2315, 2321})
        EXPECT_TRUE(UsesDoubleResolutionWriter(record, id)) << id;
    for (int id : {1823, 1828, 1830, 1836, 2301, 2304, 2306, 2311, 2314, 2322, 152})
        EXPECT_FALSE(UsesDoubleResolutionWriter(record, id)) << id;
}

// ---- ticket-table check ----

TEST(CapabilityExport, TicketTableCheck) {
    FakeTicketHost host;
    EXPECT_TRUE(TicketTableUsable(*host.table()));  // no create entry is needed
    struct Case {
        const char* name;
        void (*spoil)(MTICKET_ACCESS&);
    };
    const Case cases[] = {
        {"context", [](MTICKET_ACCESS& t) { t.hostContext = nullptr; }},
        {"get", [](MTICKET_ACCESS& t) { t.pfnGetParameter = nullptr; }},
        {"get-multi", [](MTICKET_ACCESS& t) { t.pfnGetMultiParameter = nullptr; }},
        {"walk", [](MTICKET_ACCESS& t) { t.pfnWalkTickets = nullptr; }},
        {"set", [](MTICKET_ACCESS& t) { t.pfnSetParameter = nullptr; }},
        {"set-multi", [](MTICKET_ACCESS& t) { t.pfnSetMultiParameter = nullptr; }},
        {"control", [](MTICKET_ACCESS& t) { t.pfnControl = nullptr; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that exactly one entry is missing at a time and the
        // host's own table stays whole.
        MTICKET_ACCESS table = *host.table();
        c.spoil(table);
        EXPECT_FALSE(TicketTableUsable(table)) << c.name;
    }
}

// ---- the export ----

TEST(CapabilityExport, NullTicketTable) {
    RecordingLogger log;
    // A missing table gives -1, which keeps it apart from 0, the answer when there was nothing to
    // export.
    EXPECT_EQ(GetPrnInfoXML(nullptr, kPluginElement, 0, &log), -1);
    EXPECT_TRUE(log.Has(0, "GetPrnInfoXML:: invalid context pointer"));
    CVodraPrinter db(Start(0));
    // The driver can be called without GetPrnInfoXML, so it makes its own check and logs under its
    // own name.
    EXPECT_EQ(PrinterInfoToTicket(&db, nullptr, kPluginElement, 0, &log), -1);
    EXPECT_TRUE(log.Has(0, "PrinterInfoToTicket:: invalid context pointer"));
    // The global names a database only while an export runs; it has to be null again on each way
    // out.
    EXPECT_EQ(pVodraPrinter, nullptr);
}

TEST(CapabilityExport, NothingOfferedLeavesTheTicketUntouched) {
    for (int oem : {6, 28, 3}) {
        FakeTicketHost host;
        // With the create entry present, a stray create call would be recorded and fail the check
        // on the calls below.
        host.SetCreateTicketSlot(true);
        RecordingLogger log;
        EXPECT_EQ(GetPrnInfoXML(host.table(), kPluginElement, oem, &log), 0) << oem;
        EXPECT_TRUE(host.Writes().empty()) << oem;
        for (const FakeTicketHost::Call& call : host.Calls())
            EXPECT_TRUE(call.kind == Kind::Get) << oem << ": only the system values are read";
        EXPECT_TRUE(log.Has(3000, "GetPrnInfoXML::Start"));
        // The end message belongs to an export that wrote something; with nothing offered, only
        // the start is logged.
        EXPECT_FALSE(log.Has(2000, "GetPrnInfoXML::End")) << oem;
        EXPECT_EQ(pVodraPrinter, nullptr);
    }
}

TEST(CapabilityExport, EmptyDatabaseIsReportedAndExportsNothing) {
    FakeTicketHost host;
    RecordingLogger log;
    CVodraPrinter db(Start(0));
    // Both containers are emptied because each has its own check and its own message. The result
    // is still 0, since the ticket table itself is fine.
    db.models.clear();
    db.printerList.clear();
    EXPECT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, &log), 0);
    EXPECT_TRUE(log.Has(0, "PrinterInfoToTicket:: !IsPrinterInitDone()"));
    EXPECT_TRUE(log.Has(0, "PrinterInfoToTicket:: !IsListInitDone()"));
    EXPECT_TRUE(host.Writes().empty());
    // No database at all: the same answer, no crash.
    EXPECT_EQ(PrinterInfoToTicket(nullptr, host.table(), kPluginElement, 0, &log), 0);
}

TEST(CapabilityExport, OemZeroExportsItsModelsInListOrder) {
    FakeTicketHost host;
    RecordingLogger log;
    EXPECT_EQ(GetPrnInfoXML(host.table(), kPluginElement, 0, &log), 84);
    EXPECT_TRUE(log.Has(2000, "GetPrnInfoXML::End"));
    EXPECT_EQ(pVodraPrinter, nullptr);

    const std::vector<int> ids = host.GetIntVector(5, kPluginElement, kPrnID);
    ASSERT_EQ(ids.size(), 84u);
    EXPECT_EQ(ids.front(), 104);
    EXPECT_EQ(ids[8], 183);
    EXPECT_EQ(ids.back(), 3227);
    // These vectors run parallel to the IDs, so each needs 84 entries; a skipped one would shift
    // the values of the models after it.
    for (const char* key :
         {kPrnName, "Output/Prn/Info/Manufacturer/PrnShortname",
          "Output/Prn/Info/Manufacturer/ManufacturerID", "Output/Prn/Info/Manufacturer/ManufacturerName"})
        EXPECT_EQ(host.Count(5, kPluginElement, key), 84) << key;

    // Every offered model has its own element, in list order.
    std::vector<int> written;
    // This key is written once for each exported model and not at the plug-in element, so the
    // handles of its writes, taken in turn, give the order in which the models were exported.
    for (const FakeTicketHost::Write& w : host.WritesTo("Output/Prn/Info/Manufacturer/PrnType"))
        written.push_back(w.handle);
    EXPECT_EQ(written, ids);
    EXPECT_EQ(host.GetInt(5, 3227, kPrnID), 3227);
    EXPECT_EQ(host.GetString(5, 104, "Output/Prn/Info/Meta"), "");
    EXPECT_FALSE(host.Has(5, 136, kPrnID));
}

TEST(CapabilityExport, OemMinusOneExportsTheWholeList) {
    FakeTicketHost host;
    // No OEM filter, so model 136 comes on top of the 84 that OEM 0 gets. The logger may be null.
    EXPECT_EQ(GetPrnInfoXML(host.table(), kPluginElement, -1, nullptr), 85);
    EXPECT_EQ(host.Count(5, kPluginElement, kPrnID), 85);
    EXPECT_TRUE(host.Has(5, 136, kPrnID));
}

TEST(CapabilityExport, IdentityKeysOfAModel) {
    FakeTicketHost host;
    CVodraPrinter db(Start(0));
    // The driver exports the database it is given, so changing records before the call puts known
    // values into the ticket.
    PrinterType& r = db.models.at(152);
    r.prnName = "Model 152";
    r.prnShortname = "M152";
    r.manufacturerID = 6;
    r.manufacturerName = "Maker";
    r.prnType = 3;
    // The names of the compatible printers come from those models' own records, so both need one
    // here.
    db.models.at(151).prnName = "Model 151";
    db.models.at(1152).prnName = "Alias 1152";
    ASSERT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, nullptr), 84);

    std::vector<std::string> order;
    // Multi-value writes are left out because the compatible printers are written that way, which
    // leaves the identity keys alone in the sequence.
    for (const FakeTicketHost::Write& w : host.Writes())
        if (w.handle == 152 && !w.multi) order.push_back(w.key);
    EXPECT_EQ(order, (std::vector<std::string>{"Output/Prn/Info/Manufacturer/PrnType", kPrnName,
                                               "Output/Prn/Info/Manufacturer/PrnShortname", kPrnID,
                                               "Output/Prn/Info/Manufacturer/ManufacturerID",
                                               "Output/Prn/Info/Manufacturer/ManufacturerName",
                                               "Output/Prn/Info/Meta"}));
    EXPECT_EQ(host.GetInt(5, 152, "Output/Prn/Info/Manufacturer/PrnType"), 3);
    EXPECT_EQ(host.GetString(5, 152, kPrnName), "Model 152");
    EXPECT_EQ(host.GetString(5, 152, "Output/Prn/Info/Manufacturer/ManufacturerName"), "Maker");
    // Group {152, 151, 1152} without the model itself, in the group's order; the names below
    // follow the same order.
    EXPECT_EQ(host.GetIntVector(5, 152, kCompID), (std::vector<int>{151, 1152}));
    EXPECT_EQ(host.GetStringVector(5, 152, kCompName), (std::vector<std::string>{"Model 151", "Alias 1152"}));

    // The plug-in element's vectors are parallel.
    const std::vector<int> ids = host.GetIntVector(5, kPluginElement, kPrnID);
    const std::vector<std::string> names = host.GetStringVector(5, kPluginElement, kPrnName);
    ASSERT_EQ(names.size(), ids.size());
    // The position of 152 among the IDs must pick out its name and manufacturer in the other
    // vectors.
    const auto at = std::find(ids.begin(), ids.end(), 152) - ids.begin();
    EXPECT_EQ(names[at], "Model 152");
    EXPECT_EQ(host.GetIntVector(5, kPluginElement, "Output/Prn/Info/Manufacturer/ManufacturerID")[at], 6);
}

TEST(CapabilityExport, CompatiblePrinters) {
    FakeTicketHost host;
    ASSERT_EQ(GetPrnInfoXML(host.table(), kPluginElement, 0, nullptr), 84);
    // Built but not offered (1600, 1601) still count as compatible.
    EXPECT_EQ(host.GetIntVector(5, 158, kCompID), (std::vector<int>{1156, 1157, 157, 1600, 1601}));
    EXPECT_EQ(host.Count(5, 158, kCompName), 5);
    EXPECT_EQ(host.GetIntVector(5, 159, kCompID), (std::vector<int>{1604}));
    EXPECT_EQ(host.GetIntVector(5, 3206, kCompID), (std::vector<int>{144, 145}));

    // In no group: both keys deleted, not written.
    for (int id : {148, 3209, 129}) {
        EXPECT_FALSE(host.Has(5, id, kCompID)) << id;
        const auto writes = host.WritesTo(kCompID);
        // The fake host records a deletion as a write of type 0 at index -1. Has() alone would
        // also be false if the export had skipped the key, and then a value from an earlier export
        // could stay in the ticket.
        const bool deleted = std::any_of(writes.begin(), writes.end(), [&](const FakeTicketHost::Write& w) {
            return w.handle == id && w.type == 0 && w.index == -1;
        });
        EXPECT_TRUE(deleted) << id;
        EXPECT_FALSE(host.Has(5, id, kCompName)) << id;
    }
}

TEST(CapabilityExport, HostCallsInOrder) {
    FakeTicketHost host;
    host.SetCreateTicketSlot(true);
    host.AddWalkTicket(0, 70, 10, 70);
    // Paper ticket 70 names model 105, giving the walk over scope 10 something to find.
    host.SetVector(10, 70, kPrnID, std::vector<int>{105});
    ASSERT_EQ(GetPrnInfoXML(host.table(), kPluginElement, 0, nullptr), 84);

    struct Step {
        Kind kind;
        int scope, handle, code;
        // The comparison is needed by std::equal and by the check of the last step.
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> steps;
    for (const FakeTicketHost::Call& c : host.Calls()) {
        // Create calls get code 0, while control and walk calls keep their type, which tells
        // control 2 from control 102.
        if (c.kind == Kind::Control || c.kind == Kind::Create || c.kind == Kind::Walk)
            steps.push_back({c.kind, c.scope, c.handle, c.kind == Kind::Create ? 0 : c.type});
        // Of the plug-in element's vectors only the IDs are noted, as a marker for the point at
        // which they are written.
        if (c.kind == Kind::SetMulti && c.handle == kPluginElement && c.key == kPrnID)
            steps.push_back({c.kind, c.scope, c.handle, 0});
    }
    // Five steps come once: control 2, create and vectors for the plug-in element, then control
    // 102 and the walk over the paper tickets. Each model follows with three: control 2, a create
    // in scope 5 and one in scope 11. The walk thus comes before the first model is written.
    const std::vector<Step> head{
        {Kind::Control, 5, kPluginElement, 2},
        {Kind::Create, 5, kPluginElement, 0},
        {Kind::SetMulti, 5, kPluginElement, 0},
        {Kind::Control, 5, 0, 102},
        {Kind::Walk, 0, 0, 10},
        {Kind::Control, 5, 104, 2},
        {Kind::Create, 5, 104, 0},
        {Kind::Create, 11, 104, 0},
        {Kind::Control, 5, 105, 2},
        {Kind::Create, 5, 105, 0},
        {Kind::Create, 11, 105, 0},
    };
    // Must stop the test when it fails: std::equal would read past the end of a shorter sequence.
    ASSERT_GE(steps.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), steps.begin()));
    // 5 + 84 * 3 = 257 steps, so the walk is made once and not again for each model.
    EXPECT_EQ(steps.size(), 5 + 84 * 3u);
    EXPECT_EQ(steps.back(), (Step{Kind::Create, 11, 3227, 0}));
}

// The walk callback turns the tickets round: a ticket names models, the map gives each model its
// tickets. It appends in walk order and keeps duplicates, so ticket 7, which names 152 twice,
// appears twice under 152. It returns 1 even for a ticket that names no model.
TEST(CapabilityExport, PaperTicketsAreCollectedPerModel) {
    FakeTicketHost host;
    host.SetVector(10, 7, kPrnID, std::vector<int>{152, 152, 999});
    host.SetVector(10, 8, kPrnID, std::vector<int>{152});
    std::map<int, std::vector<int>> tickets;
    EXPECT_EQ(WalkPaperTickets(&tickets, 0, 7, host.SingleTicket(10, 7)), 1);
    EXPECT_EQ(WalkPaperTickets(&tickets, 0, 8, host.SingleTicket(10, 8)), 1);
    EXPECT_EQ(WalkPaperTickets(&tickets, 0, 9, host.SingleTicket(10, 9)), 1);  // names no model
    EXPECT_EQ(tickets, (std::map<int, std::vector<int>>{{152, {7, 7, 8}}, {999, {7}}}));

    // A host that claims an absurd element count: the read stays bounded and takes what exists.
    host.SetReportedCount(10, 8, kPrnID, 0x7fffffff);
    // Cleared because the callback adds to what the map holds; the old entries would hide what
    // this read took.
    tickets.clear();
    EXPECT_EQ(WalkPaperTickets(&tickets, 0, 8, host.SingleTicket(10, 8)), 1);
    EXPECT_EQ(tickets, (std::map<int, std::vector<int>>{{152, {8}}}));
    // A negative count reads nothing, although the ticket does hold a value.
    host.SetReportedCount(10, 8, kPrnID, -5);
    tickets.clear();
    EXPECT_EQ(WalkPaperTickets(&tickets, 0, 8, host.SingleTicket(10, 8)), 1);
    EXPECT_TRUE(tickets.empty());
}

// A host whose writes throw (as a failing allocation inside a writer would): the exception
// leaves the export, the database is freed (the leak checker sees it otherwise) and its name is
// cleared, and the next export runs.
PFN_TICKET_SETPARAMETER gForwardSet = nullptr;
// Has the signature of the table's set entry, so that it can stand in for it; the other entries
// still reach the fake host.
int ThrowingSet(void*, int, int, const char*, int, void*, int) {
    throw std::runtime_error("host failure");
}

TEST(CapabilityExport, AThrowingWriterLeavesNoDatabaseBehind) {
    FakeTicketHost host;
    MTICKET_ACCESS table = *host.table();
    table.pfnSetParameter = &ThrowingSet;
    EXPECT_THROW(GetPrnInfoXML(&table, kPluginElement, 0, nullptr), std::runtime_error);
    EXPECT_EQ(pVodraPrinter, nullptr);
    // A full export with the intact table shows that the failed one also left nothing locked.
    EXPECT_EQ(GetPrnInfoXML(host.table(), kPluginElement, 0, nullptr), 84);
}

// Every write of an export must see that export's own database named.
std::atomic<int> gForeignWrites{0};
// One per thread: it remembers the database named at the thread's first write. This works because
// each test thread runs exactly one export; a second one would be measured against the first one's
// database.
thread_local CVodraPrinter* tExported = nullptr;
int CheckingSet(void* context, int scope, int handle, const char* key, int type, void* value, int index) {
    if (tExported == nullptr) tExported = pVodraPrinter;
    // A different name at a later write means that another export replaced the global while this
    // one was still running.
    if (pVodraPrinter != tExported) ++gForeignWrites;
    // Stretches each export so that the threads would overlap in practice if nothing held them
    // back.
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    return gForwardSet(context, scope, handle, key, type, value, index);
}

TEST(CapabilityExport, ConcurrentExportsAreSerialised) {
    constexpr int kThreads = 4;
    FakeTicketHost hosts[kThreads];
    MTICKET_ACCESS tables[kThreads];
    // One function serves all the hosts, since the context argument picks the host. It is a plain
    // global and so must be set before the threads start.
    gForwardSet = hosts[0].table()->pfnSetParameter;
    for (int i = 0; i < kThreads; ++i) {
        // The copy keeps the host's context, so the forwarded writes of each thread still land in
        // its own host.
        tables[i] = *hosts[i].table();
        tables[i].pfnSetParameter = &CheckingSet;
    }
    // Each thread writes only its own slot, and the slots are read after the joins, so no lock is
    // needed.
    int results[kThreads] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] { results[i] = GetPrnInfoXML(&tables[i], kPluginElement, 0, nullptr); });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(gForeignWrites.load(), 0);
    for (int i = 0; i < kThreads; ++i) {
        // Waiting for another export must not cost anything: each host gets the complete result,
        // compatible printers included.
        EXPECT_EQ(results[i], 84);
        EXPECT_EQ(hosts[i].Count(5, kPluginElement, kPrnID), 84);
        EXPECT_EQ(hosts[i].GetIntVector(5, 152, kCompID), (std::vector<int>{151, 1152}));
    }
}

}  // namespace
