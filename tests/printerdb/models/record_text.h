// A model record as text, a piece at a time, so each table of records compares the members it
// pins as one string and a difference shows as a line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "printerdb/printer_type.h"

namespace recordtext {

inline std::string Ints(const std::vector<int>& v) {
    std::string s;
    for (int i : v) {
        s += ' ';
        s += std::to_string(i);
    }
    return s;
}

inline std::string Identity(const PrinterType& r) {
    std::ostringstream s;
    s << "id " << r.prnID << " " << r.manufacturerName << " " << r.manufacturerID << " " << r.prnName << " "
      << r.prnShortname << " " << r.prnType << "\n";
    return s.str();
}

// The resolutions with their quality lists, the default resolution and the qualities.
inline std::string Resolutions(const PrinterType& r) {
    std::ostringstream s;
    for (const ResolutionType& res : r.resolutions)
        s << "res " << res.x << "x" << res.y << " q" << Ints(res.qualityIndices) << "\n";
    s << "default res " << r.defaultResX << "x" << r.defaultResY << "\n";
    for (const QualityType& q : r.qualities) s << "quality " << q.name << " " << q.value << "\n";
    return s.str();
}

// The papers with their tray lists and margins; with the kind of each when asked.
inline std::string Papers(const PrinterType& r, bool withKind) {
    std::ostringstream s;
    for (const PaperMarginType& p : r.papers) {
        s << "paper " << p.id << " trays" << Ints(p.trays) << " margins " << p.left << " " << p.right << " "
          << p.top << " " << p.bottom << " borderless " << p.borderless;
        if (withKind) s << " kind " << p.userDef;
        s << "\n";
    }
    return s.str();
}

// The trays, the papers they start with and the default tray.
inline std::string Trays(const PrinterType& r) {
    std::ostringstream s;
    for (const PaperTrayType& t : r.trays)
        s << "tray " << t.name << " " << t.value << " roll " << t.roll << " borderless " << t.borderless << "\n";
    s << "tray papers" << Ints(r.defaultPaperIDs) << "\n";
    s << "default tray " << r.defaultTray << "\n";
    return s.str();
}

inline std::string DotSizes(const PrinterType& r) {
    std::ostringstream s;
    for (const DotSizeType& d : r.dotSizes) s << "dot " << d.name << " " << d.value << " " << d.variableDot << "\n";
    return s.str();
}

// The colour modes with their inks and halftones, then the record's inks.
inline std::string Colours(const PrinterType& r) {
    std::ostringstream s;
    for (const ColorType& c : r.colorModes)
        s << "colour " << c.name << " " << c.value << " " << c.linMode << " inks" << Ints(c.validInks)
          << " halftones" << Ints(c.validHalftoneModes) << "\n";
    s << "inks" << Ints(std::vector<int>(r.inkIDs.begin(), r.inkIDs.end())) << "\n";
    return s.str();
}

// The halftones and the default one.
inline std::string Halftones(const PrinterType& r) {
    std::ostringstream s;
    for (const _HALFTONE& h : r.halftones) s << "halftone " << h.name << " " << h.value << " " << h.version << "\n";
    s << "default halftone " << r.defaultHalftone << "\n";
    return s.str();
}

inline std::string Media(const PrinterType& r) {
    std::ostringstream s;
    for (const MEDIATYPE& m : r.mediaTypes) s << "media " << m.name << " " << m.id << "\n";
    return s.str();
}

// The options by ID and name; with the default and every value when asked.
inline std::string Options(const PrinterType& r, bool withValues) {
    std::ostringstream s;
    for (const OptionListType& o : r.options) {
        s << "option " << o.id << " " << o.name;
        if (!withValues) {
            s << "\n";
            continue;
        }
        s << " " << o.defaultValue << "\n";
        for (const OptionValueType& v : o.values)
            s << "  " << v.index << " " << v.name << " " << v.value1 << " " << v.value2 << " " << v.factor << " "
              << v.step << "\n";
    }
    return s.str();
}

}  // namespace recordtext
