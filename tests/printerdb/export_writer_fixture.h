// A database with one synthetic model record, named for the export writers, and a fake host
// whose writes are read back as a trace: one entry per key written, in order, with its value
// type, whether it went as a vector (multi write) and how many elements it carried.
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"
#include "printerdb/export/export_state.h"
#include "printerdb/export/export_writers.h"
#include "printerdb/vodra_printer.h"
#include "support/fake_ticket_host.h"

namespace prntest {

struct KeyWrite {
    std::string key;
    int type = 0;  // 0: deleted
    bool vector = false;
    int count = 1;
    bool operator==(const KeyWrite&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const KeyWrite& w) {
    return os << w.key << " type " << w.type << (w.vector ? " vector[" : " scalar[") << w.count << "]";
}

// Shorthands for the expected traces.
inline KeyWrite Vec(std::string key, int type, int count) {
    return {std::move(key), type, true, count};
}
inline KeyWrite Scalar(std::string key, int type) {
    return {std::move(key), type, false, 1};
}
inline KeyWrite Deleted(std::string key) {
    return {std::move(key), 0, false, 1};
}

class RecordingLog : public clLogSimpleInterface {
public:
    void VLog(unsigned code, const char* format, va_list args) override {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back({code, text});
    }
    void Log(unsigned code, const char* format, ...) override {
        va_list args;
        va_start(args, format);
        VLog(code, format, args);
        va_end(args);
    }
    std::vector<std::pair<unsigned, std::string>> lines;
};

// The model whose record the fixture makes.
constexpr int kModel = 3209;

class ExportWriterTest : public ::testing::Test {
protected:

    ExportWriterTest() : db(CVodraPrinter::StartParameter{}) {
        db.models[kModel] = PrinterType{};
        pVodraPrinter = &db;
    }
    ~ExportWriterTest() override { pVodraPrinter = nullptr; }

    PrinterType& record() { return db.models[kModel]; }
    MTICKET_ADMIN table() { return *static_cast<const MTICKET_ADMIN*>(host.table()); }
    // A copy of the table that fails the ticket-table check but could still write.
    MTICKET_ADMIN brokenTable() {
        MTICKET_ADMIN t = table();
        t.pfnControl = nullptr;
        return t;
    }

    // The writes into (scope, handle) since the last ClearRecords: a vector's elements fold into
    // one entry.
    std::vector<KeyWrite> Trace(int scope = 5, int handle = kModel) const {
        std::vector<KeyWrite> out;
        bool continuing = false;
        for (const FakeTicketHost::Write& w : host.Writes()) {
            if (w.scope != scope || w.handle != handle) {
                continuing = false;
                continue;
            }
            // Entries after the first of one multi write carry indexes 1, 2, ...
            if (continuing && w.multi && w.index > 0 && out.back().key == w.key && out.back().vector) {
                ++out.back().count;
                continue;
            }
            out.push_back({w.key, w.type, w.multi, 1});
            continuing = w.multi;
        }
        return out;
    }

    FakeTicketHost host;
    CVodraPrinter db;
};

}  // namespace prntest
