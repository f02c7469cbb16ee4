/*
 * Builds the per-job driver, releases what it owns and gives the rest of the driver guarded access
 * to the host. Ticket reads and writes go through the host's table with a scope, a handle and a
 * key, and report failure as false instead of raising. The factory constructs the object first and
 * then fills its fields from the ticket, so a driver can exist without a successful read. Teardown
 * runs in the base destructor, where the order of release matters.
 */
#include "job/vodra_prn.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "foundation/logger.h"
#include "foundation/ticket_access.h"
#include "job/os_version.h"
#include "job/visual_correction.h"

namespace {

// The module's version what-string, newline included.
constexpr char kDriverVersion[] = "@(#)VERSION: 1.0.5.15\n";

}  // namespace

// ---------------------------------------------------------------- CVodraPrnBase

CVodraPrnBase::CVodraPrnBase(MTICKET_ACCESS* ticket_, int jobHandle_, CLogger* logger_)
    : ticket(ticket_),
      jobHandle(jobHandle_),
      logger(logger_),
      visualCorrection(std::make_unique<CReadVCC>()) {}

CVodraPrnBase::~CVodraPrnBase() {
    // The halftoner may still refer to the scaler's and the calibration's data:
    // it goes first, then the scaler, then the calibration table.
    halftone.reset();
    if (scaleInfo) {
        free_scale_info(scaleInfo.get());
        scaleInfo.reset();
    }
    // The table comes from the C allocator, so it needs free rather than delete; free accepts null
    // when no table was loaded.
    std::free(pCalibrationTable);
    pCalibrationTable = nullptr;
    // pIntern belongs to the back-end's close-job hook; the files named in
    // filesToDelete are the host's business.
}

// The old planes go before the new block is requested, so pointers into them are invalid
// afterwards even when allocation fails. A request for 0 bytes allocates 1, which leaves null to
// mean only that memory ran out.
bool CVodraPrnBase::AllocatePlanes(size_t bytes) {
    ReleasePlanes();
    planeBlock.reset(new (std::nothrow) uint8_t[bytes ? bytes : 1]());
    pPlanes = planeBlock.get();
    return pPlanes != nullptr;
}

void CVodraPrnBase::ReleasePlanes() {
    planeBlock.reset();
    pPlanes = nullptr;
}

void CVodraPrnBase::Log(unsigned code, const char* format, ...) const {
    if (!logger || !format) return;
    va_list args;
    va_start(args, format);
    logger->VLog(code, format, args);
    va_end(args);
}

bool CVodraPrnBase::ReadInt(int scope, int handle, const char* key, int& value, int index) const {
    return key != nullptr && xGetScalarParameter(ticket, scope, handle, key, PARAM_TYPE_INT, value, index);
}

bool CVodraPrnBase::ReadUInt(int scope, int handle, const char* key, uint32_t& value, int index) const {
    return key != nullptr && xGetScalarParameter(ticket, scope, handle, key, PARAM_TYPE_UINT, value, index);
}

bool CVodraPrnBase::ReadDouble(int scope, int handle, const char* key, double& value, int index) const {
    return key != nullptr && xGetScalarParameter(ticket, scope, handle, key, PARAM_TYPE_DOUBLE, value, index);
}

// Unlike the numeric reads, this clears the value before any check, so a caller's default does not
// survive a failed read.
bool CVodraPrnBase::ReadString(int scope, int handle, const char* key, std::string& value, int index) const {
    value.clear();
    if (!ticket || !ticket->pfnGetParameter || !key) return false;
    return static_cast<const MTICKET_READ*>(ticket)->GetParameter(scope, handle, key, value, index);
}

bool CVodraPrnBase::WriteInt(int scope, int handle, const char* key, int value, int index) const {
    if (!ticket || !ticket->pfnSetParameter || !key) return false;
    int v = value;
    return TicketResultTrue(
        ticket->pfnSetParameter(ticket->hostContext, scope, handle, key, PARAM_TYPE_INT, &v, index));
}

bool CVodraPrnBase::WriteString(int scope, int handle, const char* key, const std::string& value,
                                int index) const {
    if (!ticket || !ticket->pfnSetParameter || !key) return false;
    // The setter receives no length, only the C string, so text after an embedded NUL is not
    // conveyed by this call.
    return TicketResultTrue(ticket->pfnSetParameter(
        ticket->hostContext, scope, handle, key, PARAM_TYPE_STRING, const_cast<char*>(value.c_str()), index));
}

// ---------------------------------------------------------------- CVodraPrn

CVodraPrn::CVodraPrn(MTICKET_ACCESS* ticket_, int jobHandle_, CLogger* logger_)
    : CVodraPrnBase(ticket_, jobHandle_, logger_) {}

CVodraPrn::~CVodraPrn() = default;

void CVodraPrn::GetOSVersion() {
    int response = 0;
    if (HostOsVersionBcd(&response) != 0) return;  // no version: the text stays as it is
    char text[32];
    // The version is binary-coded decimal, so hex formatting prints its decimal digits: 0x1015
    // splits into 0x10 and 0x15 and gives "OSX 10.15".
    std::snprintf(text, sizeof text, "OSX %x.%x", static_cast<unsigned>(response / 256),
                  static_cast<unsigned>(response % 256));
    osVersion = text;
}

void CVodraPrn::GetDriverVersion() {
    driverVersion = kDriverVersion;
}

void CVodraPrn::SetErrorMessage(std::string message) {
    if (!ticket) return;
    std::string current;
    ReadString(kScopeJob, jobHandle, "Output/ErrorMessage", current);
    // An absent key reads as an empty string, so an empty message is not written over it.
    if (current == message) return;  // already shown
    WriteString(kScopeJob, jobHandle, "Output/ErrorMessage", message);
}

// ---------------------------------------------------------------- factory

std::unique_ptr<CVodraPrn> CVodraPrnFactory::CreateCVodraPrn(MTICKET_ACCESS* ticket, int jobHandle,
                                                             CLogger* logger) {
    auto driver = std::make_unique<CVodraPrn>(ticket, jobHandle, logger);
    // A negative result only leaves bTicketRead false; the driver is still returned, so callers
    // must test the flag. If the read raises, the unique_ptr destroys the driver on the way out.
    if (ticket) driver->bTicketRead = driver->ReadInfoFromTicket() >= 0;
    return driver;
}
