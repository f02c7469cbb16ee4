/*
 * Resets a record by setting the surviving members aside, assigning a default-constructed record
 * over everything and putting them back, so a member added later is reset too unless it is also
 * saved here.
 */
#include "printerdb/printer_type.h"

#include <utility>

void PrinterType::PTclear() {
    std::list<AltMediaType> keptAltMediaTypes = std::move(altMediaTypes);
    const double keptHeightMin = headHeightMin;
    const double keptHeightMax = headHeightMax;
    const double keptHeightMinMediaAlarm = headHeightMinMediaAlarm;
    std::vector<double> keptHeightSteps = std::move(headHeightSteps);

    *this = PrinterType();

    altMediaTypes = std::move(keptAltMediaTypes);
    headHeightMin = keptHeightMin;
    headHeightMax = keptHeightMax;
    headHeightMinMediaAlarm = keptHeightMinMediaAlarm;
    headHeightSteps = std::move(keptHeightSteps);
}
