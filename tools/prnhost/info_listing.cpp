/*
 * Turns the capability entries in a ticket store into readable text. DescribeInfoTickets starts
 * from the plug-in element's list of model IDs, prints one row per ID, and then uses the same IDs
 * as element numbers to find each model's own entries. Element 0 comes last. The store is only
 * read, and a value that is absent shows as a placeholder.
 */
#include "info_listing.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace prnhost {

namespace {

constexpr int kInfoScope = 5;
constexpr const char* kPrnIDKey = "Output/Prn/Info/Manufacturer/PrnID";
constexpr const char* kPrnNameKey = "Output/Prn/Info/Manufacturer/PrnName";

// The value text of Describe() without its type word ("int 5" gives "5").
std::string Bare(const TicketValue& v) {
    const std::string text = v.Describe();
    const std::size_t space = text.find(' ');
    return space == std::string::npos ? text : text.substr(space + 1);
}

std::string TypeWord(const TicketValue& v) {
    const std::string text = v.Describe();
    // With no space in the text find gives npos, and substr then keeps the whole of it.
    return text.substr(0, text.find(' '));
}

// "int 5" for a key of one element; "int[3]: 1, 2, 3" for more (gaps shown as "-").
std::string ValueText(const TicketStore& store, const TicketAddress& address) {
    const int count = store.Count(address);
    if (count <= 0) return "(no elements)";
    const TicketValue* first = store.Get(address, 0);
    if (count == 1) return first ? first->Describe() : "(missing)";
    // Values 1, none and 3 give "int[3]: 1, -, 3": the type word comes from a present value and
    // the count includes the gaps.
    std::string text;
    for (int i = 0; i < count; ++i) {
        const TicketValue* v = store.Get(address, i);
        if (text.empty() && v) text = TypeWord(*v) + "[" + std::to_string(count) + "]:";
        if (i > 0 && !text.empty()) text += ",";
        text += ' ';
        text += v ? Bare(*v) : std::string("-");
    }
    return text;
}

// The manufacturer lists run in parallel, so the same index i in each key describes one model; a
// shorter list gives "-" in its column.
std::string Element(const TicketStore& store, int element, const char* key, std::size_t i) {
    const TicketValue* v = store.Get({kInfoScope, element, key}, static_cast<int>(i));
    return v ? Bare(*v) : "-";
}

void DescribeElement(const TicketStore& store, int element, std::string& out) {
    for (const std::string& key : store.Keys(kInfoScope, element))
        out += "  " + key + " = " + ValueText(store, {kInfoScope, element, key}) + "\n";
}

}  // namespace

std::string DescribeInfoTickets(const TicketStore& store, int pluginElement) {
    std::string out;
    const std::vector<TicketValue> ids = store.List({kInfoScope, pluginElement, kPrnIDKey});
    out += "plug-in element " + std::to_string(pluginElement) + ": " + std::to_string(ids.size()) +
           " model(s)\n";
    for (std::size_t i = 0; i < ids.size(); ++i)
        out += "  " + Element(store, pluginElement, kPrnIDKey, i) + "  " +
               Element(store, pluginElement, kPrnNameKey, i) + "  short " +
               Element(store, pluginElement, "Output/Prn/Info/Manufacturer/PrnShortname", i) + "  maker " +
               Element(store, pluginElement, "Output/Prn/Info/Manufacturer/ManufacturerID", i) + " " +
               Element(store, pluginElement, "Output/Prn/Info/Manufacturer/ManufacturerName", i) + "\n";
    // Searching backwards from position 0 makes rfind a prefix test: keys of the manufacturer
    // group, from which the rows above are built, are left out here.
    for (const std::string& key : store.Keys(kInfoScope, pluginElement))
        if (key.rfind("Output/Prn/Info/Manufacturer/", 0) != 0)
            out += "  " + key + " = " + ValueText(store, {kInfoScope, pluginElement, key}) + "\n";

    // IDs may repeat, yet a model gets one section: for plug-in element 1, the IDs 131, 131, 0 and
    // 1 give a section for 131 alone.
    std::vector<int> shown;
    for (const TicketValue& id : ids) {
        if (id.type != PARAM_TYPE_INT) continue;
        const int model = static_cast<int>(id.integer);
        // The plug-in element is already printed above, and element 0 has its own section at the
        // end.
        if (model == pluginElement || model == 0 ||
            std::find(shown.begin(), shown.end(), model) != shown.end())
            continue;
        shown.push_back(model);
        std::string name;
        if (const TicketValue* v = store.Get({kInfoScope, model, kPrnNameKey});
            v && v->type == PARAM_TYPE_STRING)
            name = v->text;
        out += "model " + std::to_string(model) + (name.empty() ? "" : " \"" + name + "\"") + "\n";
        const std::vector<std::string> keys = store.Keys(kInfoScope, model);
        if (keys.empty()) out += "  (nothing written)\n";
        DescribeElement(store, model, out);
    }

    const std::vector<std::string> shared = store.Keys(kInfoScope, 0);
    // When the plug-in element is itself 0, it has already been listed in the first section.
    if (!shared.empty() && pluginElement != 0) {
        out += "element 0 (plug-in-wide lists)\n";
        DescribeElement(store, 0, out);
    }
    return out;
}

}  // namespace prnhost
