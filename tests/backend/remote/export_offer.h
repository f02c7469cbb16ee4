// A model's offer as the capability export writes it for the host (OEM ID 0): the lists the
// export agreement tests print every combination of.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printerdb/export/prn_info_xml.h"
#include "support/fake_ticket_host.h"

namespace exportoffer {

struct Offer {
    std::vector<int> xs, ys;              // "Resolution/X", "Resolution/Y"
    std::vector<int> validDotSizes;       // "Resolution/ValidDotSizes": the resolutions' lists in a row
    std::vector<int> dotValues;           // "DotSize/Value"
    std::vector<int> modes;               // "Color/Value"
    std::vector<int> linModes;            // "Color/LinMode"
    std::vector<int> validHalftoneModes;  // "Color/ValidHalftoneModes": the modes' lists in a row
    std::vector<int> halftones;           // "Halftone/Value"
    std::vector<int> versions;            // "Halftone/Version"
};

inline void ReadOffer(int model, Offer& out) {
    prntest::FakeTicketHost info;
    ASSERT_GT(GetPrnInfoXML(info.table(), 12, 0, nullptr), 0);
    const auto list = [&](const std::string& key) {
        return info.GetIntVector(5, model, "Output/Prn/Info/" + key);
    };
    out.xs = list("Resolution/X");
    out.ys = list("Resolution/Y");
    out.validDotSizes = list("Resolution/ValidDotSizes");
    out.dotValues = list("DotSize/Value");
    out.modes = list("Color/Value");
    out.linModes = list("Color/LinMode");
    out.validHalftoneModes = list("Color/ValidHalftoneModes");
    out.halftones = list("Halftone/Value");
    out.versions = list("Halftone/Version");
}

}  // namespace exportoffer
