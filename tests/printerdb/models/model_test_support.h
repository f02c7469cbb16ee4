// Helpers of the model-record tests: the database's start parameters, one export into a fresh
// host, the identity checks of a record and the common part of a record rendered as text.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "printerdb/export/prn_info_xml.h"
#include "printerdb/vodra_printer.h"
#include "support/fake_ticket_host.h"

namespace modeltest {

inline CVodraPrinter::StartParameter Start(int oem, bool altNames = false) {
    CVodraPrinter::StartParameter start;
    start.oemID = oem;
    start.altNames = altNames;
    return start;
}

inline constexpr int kPluginElement = 12;
inline constexpr int kInfo = 5;

// One export under an OEM ID into a fresh host.
struct Export {
    explicit Export(int oem) { count = GetPrnInfoXML(host.table(), kPluginElement, oem, nullptr); }
    std::string Str(int id, const std::string& key) const {
        return host.GetString(kInfo, id, key).value_or("?");
    }
    int Int(int id, const std::string& key) const { return host.GetInt(kInfo, id, key).value_or(-999); }
    std::vector<int> IntVec(int id, const std::string& key) const {
        return host.GetIntVector(kInfo, id, key);
    }
    std::vector<double> DblVec(int id, const std::string& key) const {
        return host.GetDoubleVector(kInfo, id, key);
    }
    std::vector<std::string> StrVec(int id, const std::string& key) const {
        return host.GetStringVector(kInfo, id, key);
    }
    prntest::FakeTicketHost host;
    int count = 0;
};

// A record's display and short name, maker (17 is Xerox, else EPSON) and width class.
inline void ExpectIdentity(const PrinterType& r, const char* name, const char* shortName, int manufacturerID,
                           int prnType) {
    EXPECT_EQ(r.prnName, name);
    EXPECT_EQ(r.prnShortname, shortName);
    EXPECT_EQ(r.manufacturerID, manufacturerID);
    EXPECT_EQ(r.manufacturerName, manufacturerID == 17 ? "Xerox" : "EPSON");
    EXPECT_EQ(r.prnType, prnType);
}

// A record's inks, halftones and options as text, one line an item and one a value.
inline void RenderInksHalftonesOptions(std::ostream& s, const PrinterType& r) {
    for (int ink : r.inkIDs) s << "ink " << ink << "\n";
    for (const _HALFTONE& h : r.halftones)
        s << "halftone " << h.name << " " << h.value << " " << h.version << "\n";
    s << "default halftone " << r.defaultHalftone << "\n";
    for (const OptionListType& o : r.options) {
        s << "option " << o.id << " " << o.name << " " << o.defaultValue << "\n";
        for (const OptionValueType& v : o.values)
            s << "  " << v.index << " " << v.name << " " << v.value1 << " " << v.value2 << " " << v.factor
              << " " << v.step << "\n";
    }
}

}  // namespace modeltest
