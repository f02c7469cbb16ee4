// Printer options shared by many models. A choice has value1 as its value and -1 in value2,
// factor and step; a range option holds one value named like the option, with the option's ID as
// its index. Choices keep the order in which they are offered, which is not the order of their
// indices ("Off" 26 comes before "On" 25).
#include <initializer_list>
#include <string>

#include "printerdb/vodra_printer.h"

namespace {

struct Choice {
    int index;
    const char* name;
    int value;
};

void AppendChoices(PrinterType& record, const char* name, int id, std::initializer_list<Choice> choices) {
    OptionListType option;
    CVodraPrinter::SetOptionList(option, name, id, static_cast<int>(choices.size()), 0);
    for (const Choice& choice : choices)
        CVodraPrinter::addOption(option, choice.index, choice.name, choice.value, -1, -1, -1);
    record.options.push_back(option);
}

void AppendRange(PrinterType& record, const char* name, int id, int value1, int value2, int factor,
                 int step) {
    OptionListType option;
    CVodraPrinter::SetOptionList(option, name, id, 1, 0);
    CVodraPrinter::addOption(option, id, name, value1, value2, factor, step);
    record.options.push_back(option);
}

}  // namespace

void CVodraPrinter::OptDryTime(PrinterType& record, int value1, int value2, int factor, int step) const {
    AppendRange(record, "Dry time", 19, value1, value2, factor, step);
}

void CVodraPrinter::OptColorDensity(PrinterType& record, int value1, int value2, int factor, int step) const {
    AppendRange(record, "Color density", 66, value1, value2, factor, step);
}

void CVodraPrinter::OptBorderless(PrinterType& record) const {
    AppendChoices(record, "Borderless printing", 15, {{26, "Off", 0}, {25, "On", 1}});
}

void CVodraPrinter::OptPrintDirection(PrinterType& record) const {
    AppendChoices(record, "Print direction", 1, {{23, "Unidirectional", 1}, {24, "Bidirectional", 0}});
}

void CVodraPrinter::OptAutoCut(PrinterType& record, bool withLine) const {
    if (withLine)
        AppendChoices(record, "Cutting", 3,
                      {{21, "Autocut on", 1}, {22, "Autocut off", 0}, {4, "Print horizontal line", 2}});
    else
        AppendChoices(record, "Cutting", 3, {{21, "Autocut on", 1}, {22, "Autocut off", 0}});
}

void CVodraPrinter::SetOptionListEpsonK3(PrinterType& record) const {
    AppendChoices(record, "Paper suction", 9,
                  {{200, "Standard", 51}, {201, "-1", 25}, {202, "-2", 15}, {203, "-3", 5}, {204, "-4", 3}});
    AppendChoices(record, "Cutting method", 10,
                  {{110, "Standard", 0}, {111, "Thin Paper", 1}, {112, "Very Thin Paper", 2}});
    OptAutoCut(record, true);
    AppendChoices(record, "Print vertical line", 5, {{28, "Off", 0}, {27, "On", 1}});
    OptPrintDirection(record);
    OptBorderless(record);
    AppendChoices(record, "Paper feed adjustment", 11, {});
    AppendChoices(record, "Fixed print mode", 59, {});
}
