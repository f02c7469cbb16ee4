// The concrete job driver: its construction, its factory and the members that reach the
// halftone core. They live above both the driver and the halftoner.
#include "halftone/core/calibration.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

CVodraPrn::CVodraPrn(MTICKET_ACCESS* ticket_, int jobHandle_, CLogger* logger_)
    : CVodraPrnBase(ticket_, jobHandle_, logger_) {}

CVodraPrn::~CVodraPrn() = default;

int CVodraPrn::ReadMCCFile(uint8_t* table, std::string path) {
    // The linearization library is looked for in the application folder first.
    return ReadMCCCalibration(table, path, applicationFolder);
}

// ---------------------------------------------------------------- factory

std::unique_ptr<CVodraPrn> CVodraPrnFactory::CreateCVodraPrn(MTICKET_ACCESS* ticket, int jobHandle,
                                                             CLogger* logger) {
    auto driver = std::make_unique<CVodraPrn>(ticket, jobHandle, logger);
    if (ticket) driver->bTicketRead = driver->ReadInfoFromTicket() >= 0;
    return driver;
}
