// The table of every model ID the module knows: from the model registry (family, back-end) and
// the capability database (name, the OEM IDs whose export lists it, resolutions and colour
// modes offered), with what a job of the model needs to print.
#pragma once

#include <string>
#include <vector>

namespace modeltable {

struct ModelRow {
    int id = 0;
    std::string name;                      // the export's name under OEM ID 0; empty for a model in no record
    std::string family;                    // the registry's back-end family; empty without one
    std::string backEnd;                   // its open-job function
    std::vector<int> oemIDs;               // the OEM IDs whose export lists the model
    std::vector<std::string> resolutions;  // "720x720", in the record's order
    std::vector<std::string> colorModes;   // "CMYK", ...
    std::string state;
};

// Every model of the registry and of the capability database, by ID.
std::vector<ModelRow> BuildModelTable();

// The table as Markdown, a header line and one row per model.
std::string ModelTableMarkdown(const std::vector<ModelRow>& rows);

}  // namespace modeltable
