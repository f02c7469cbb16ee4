// The ticket keys a job cannot do without, put on a fake host in one place, so
// that every test that opens a whole job starts from the same set of keys.
#pragma once

#include <string>

#include "support/fake_ticket_host.h"

namespace prntest {

struct MinimalJobTicket {
    std::string installFolder;  // System/InstallFolder (system ticket)
    std::string klnPath;        // Output/Prn/Linearization/ZRUPath
    int model = 0;
    std::string modelName;  // not set when empty
    int outputColorMode = 4;
    int inputColorMode = 4;
    double resolutionX = 720.0;
    double resolutionY = 720.0;
    int widthPixel = 0;
    int heightPixel = 0;
    double mediaWidth = 210.0;  // mm
    double mediaHeight = 297.0;
    int halftoneMode = 3;
    int components = 4;
    int debugLevel = 3;
};

inline void SetMinimalJob(FakeTicketHost& host, int job, const MinimalJobTicket& t) {
    constexpr int kSystem = 0, kJobScope = 3;
    host.SetInt(kSystem, 0, "Debug/Level", t.debugLevel);
    host.SetString(kSystem, 0, "System/InstallFolder", t.installFolder);
    host.SetInt(kJobScope, job, "Output/Prn/Printer/Model", t.model);
    if (!t.modelName.empty()) host.SetString(kJobScope, job, "Output/Prn/Printer/ModelName", t.modelName);
    host.SetInt(kJobScope, job, "Output/Prn/Printer/OutputColorMode", t.outputColorMode);
    host.SetInt(kJobScope, job, "Output/Prn/Printer/InputColorMode", t.inputColorMode);
    host.SetString(kJobScope, job, "Output/Prn/Linearization/ZRUPath", t.klnPath);
    host.SetDouble(kJobScope, job, "Output/Prn/Printer/ResolutionX", t.resolutionX);
    host.SetDouble(kJobScope, job, "Output/Prn/Printer/ResolutionY", t.resolutionY);
    host.SetInt(kJobScope, job, "Process/OutWidthPixel", t.widthPixel);
    host.SetInt(kJobScope, job, "Process/OutHeightPixel", t.heightPixel);
    host.SetDouble(kJobScope, job, "Output/Prn/Media/Size/Width", t.mediaWidth);
    host.SetDouble(kJobScope, job, "Output/Prn/Media/Size/Height", t.mediaHeight);
    host.SetInt(kJobScope, job, "Output/Prn/ZRU/HalftoneMode", t.halftoneMode);
    host.SetInt(kJobScope, job, "Process/Components", t.components);
}

}  // namespace prntest
