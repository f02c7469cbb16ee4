// The legacy model records as text, every member their builds fill, and the pieces of the
// expected text (identity, paper runs, the common options) written out by hand in the same form.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "printerdb/models/record_text.h"
#include "printerdb/printer_type.h"

namespace legacytext {

inline std::string Render(const PrinterType& r) {
    using namespace recordtext;
    return Identity(r) + Resolutions(r) + Papers(r, true) + Trays(r) + DotSizes(r) + Colours(r) + Halftones(r) +
           Media(r) + Options(r, true) + "port " + std::to_string(r.portType[0]) + " " +
           std::to_string(r.portType[1]) + "\n";
}

// ---- pieces of the expected text ----

inline std::string Id(int id, const char* maker, int makerID, const char* name, const char* shortName,
                      int widthClass) {
    std::ostringstream s;
    s << "id " << id << " " << maker << " " << makerID << " " << name << " " << shortName << " " << widthClass
      << "\n";
    return s.str();
}

// One run of papers sharing a tray list, margins and the borderless flag.
inline std::string Papers(const char* trays, const char* margins, int borderless,
                          std::initializer_list<int> ids) {
    std::ostringstream s;
    for (int id : ids)
        s << "paper " << id << " trays " << trays << " margins " << margins << " borderless " << borderless
          << " kind 0\n";
    return s.str();
}

inline const std::string kPrintDirection =
    "option 1 Print direction 0\n"
    "  23 Unidirectional 1 -1 -1 -1\n"
    "  24 Bidirectional 0 -1 -1 -1\n";
inline const std::string kCuttingWithLine =
    "option 3 Cutting 0\n"
    "  21 Autocut on 1 -1 -1 -1\n"
    "  22 Autocut off 0 -1 -1 -1\n"
    "  4 Print horizontal line 2 -1 -1 -1\n";
inline const std::string kBorderless =
    "option 15 Borderless printing 0\n"
    "  26 Off 0 -1 -1 -1\n"
    "  25 On 1 -1 -1 -1\n";
inline const std::string kVerticalLine =
    "option 5 Print vertical line 0\n"
    "  28 Off 0 -1 -1 -1\n"
    "  27 On 1 -1 -1 -1\n";
inline const std::string kFeedAdjustment = "option 11 Paper feed adjustment 0\n";

inline const std::string kSe1Se2Screening =
    "halftone Error diffusion (SE1) 3 100\n"
    "halftone Stochastic screening (SE2) 4 100\n"
    "halftone Screening 6 100\n";

}  // namespace legacytext
