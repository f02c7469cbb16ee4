// The legacy model records as text, every member their builds fill, and the pieces of the
// expected text (identity, paper runs, the common options) written out by hand in the same form.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "printerdb/printer_type.h"

namespace legacytext {

inline std::string Ints(const std::vector<int>& v) {
    std::string s;
    for (int i : v) {
        s += ' ';
        s += std::to_string(i);
    }
    return s;
}

inline std::string Render(const PrinterType& r) {
    std::ostringstream s;
    s << "id " << r.prnID << " " << r.manufacturerName << " " << r.manufacturerID << " " << r.prnName << " "
      << r.prnShortname << " " << r.prnType << "\n";
    for (const ResolutionType& res : r.resolutions)
        s << "res " << res.x << "x" << res.y << " q" << Ints(res.qualityIndices) << "\n";
    s << "default res " << r.defaultResX << "x" << r.defaultResY << "\n";
    for (const QualityType& q : r.qualities) s << "quality " << q.name << " " << q.value << "\n";
    for (const PaperMarginType& p : r.papers)
        s << "paper " << p.id << " trays" << Ints(p.trays) << " margins " << p.left << " " << p.right << " "
          << p.top << " " << p.bottom << " borderless " << p.borderless << " kind " << p.userDef << "\n";
    for (const PaperTrayType& t : r.trays)
        s << "tray " << t.name << " " << t.value << " roll " << t.roll << " borderless " << t.borderless
          << "\n";
    s << "tray papers" << Ints(r.defaultPaperIDs) << "\n";
    s << "default tray " << r.defaultTray << "\n";
    for (const DotSizeType& d : r.dotSizes)
        s << "dot " << d.name << " " << d.value << " " << d.variableDot << "\n";
    for (const ColorType& c : r.colorModes)
        s << "colour " << c.name << " " << c.value << " " << c.linMode << " inks" << Ints(c.validInks)
          << " halftones" << Ints(c.validHalftoneModes) << "\n";
    s << "inks" << Ints(std::vector<int>(r.inkIDs.begin(), r.inkIDs.end())) << "\n";
    for (const _HALFTONE& h : r.halftones)
        s << "halftone " << h.name << " " << h.value << " " << h.version << "\n";
    s << "default halftone " << r.defaultHalftone << "\n";
    for (const MEDIATYPE& m : r.mediaTypes) s << "media " << m.name << " " << m.id << "\n";
    for (const OptionListType& o : r.options) {
        s << "option " << o.id << " " << o.name << " " << o.defaultValue << "\n";
        for (const OptionValueType& v : o.values)
            s << "  " << v.index << " " << v.name << " " << v.value1 << " " << v.value2 << " " << v.factor
              << " " << v.step << "\n";
    }
    s << "port " << r.portType[0] << " " << r.portType[1] << "\n";
    return s.str();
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
