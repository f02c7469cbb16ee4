// The ink-type table: every ink type the host knows, by its ink-type ID. A model record names
// only the IDs of its inks; the capability export looks each one up here for its name. The IDs
// are the host's and cover the inks of many printer makers.
#pragma once

#include <span>
#include <string>

struct InkType {
    std::string name;
    int id = 0;            // equal to the row's key
    std::string category;  // nothing in the module reads the category
    int categoryID = 0;
};

// One row of the built-in table.
struct InkTypeRow {
    int id;
    const char* name;
    const char* category;
    int categoryID;
};

// The built-in rows, distinct IDs.
std::span<const InkTypeRow> BuiltInInkTypes();
