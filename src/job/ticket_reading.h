// Shared pieces of the job-ticket reading (ticket_reading.cpp, job_options.cpp,
// halftone_settings.cpp): the failure that ends a read by raising, the
// message-list update, and the checked reads of vectors, byte blocks and
// numbers that the driver's scalar helpers do not cover.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/file_access.h"
#include "job/vodra_prn.h"

// Raised by the ticket reading for a head height the printer must not receive.
// Nothing in the driver catches it: the open-job entry point reports -99.
class TicketReadFailure : public std::runtime_error {
public:
    TicketReadFailure(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

namespace ticket_reading {

// Message lists the host shows to the user.
inline constexpr const char* kErrorMessageKey = "Process/ErrorMessage";
inline constexpr const char* kInfoMessageKey = "Process/InfoMessage";

// Reads a string vector (empty when absent).
std::vector<std::string> ReadStrings(const CVodraPrnBase& driver, int scope, int handle, const char* key);
// Writes a string vector; an empty list deletes the key.
void WriteStrings(const CVodraPrnBase& driver, int scope, int handle, const char* key,
                  const std::vector<std::string>& values);
// Message-list update: read the list, drop the entries equal to message, append
// it, write the list back.
void AddMessage(const CVodraPrnBase& driver, int handle, const char* key, const std::string& message);
// The same on the job's own error list.
inline void AddJobError(const CVodraPrnBase& driver, const std::string& message) {
    AddMessage(driver, driver.jobHandle, kErrorMessageKey, message);
}

// Vector reads through the wrappers: false (vector unchanged) when absent or empty.
bool ReadIntVector(const CVodraPrnBase& driver, int scope, int handle, const char* key,
                   std::vector<int>& values);
bool ReadDoubleVector(const CVodraPrnBase& driver, int scope, int handle, const char* key,
                      std::vector<double>& values);
// count ints at indexes 0..count-1 into values; true when all were read.
bool ReadIntArray(const CVodraPrnBase& driver, int scope, int handle, const char* key, int* values,
                  int count);
// A byte block (type 5) as a string of exactly its length; false when absent.
bool ReadByteBlock(const CVodraPrnBase& driver, const char* key, std::string& bytes);
// Type query (type 0): the key's own type code; false when absent.
bool QueryType(const CVodraPrnBase& driver, const char* key, int& type);

// A job-ticket double that must be a number: NaN and infinities count as absent
// (logged), so no comparison or conversion later meets them.
bool ReadJobNumber(const CVodraPrnBase& driver, const char* key, double& value);
bool ReadNumber(const CVodraPrnBase& driver, int scope, int handle, const char* key, double& value);

// 10 x millimetres + 0.5, truncated, held in the int range (tenths of a mm).
int TenthsOfMillimetre(double millimetres);
// Decimal value of the leading digits as atoi reads them, held in the int range.
int LeadingInt(const std::string& text);
// True for a name that stays inside the folder it is joined to: not empty, no
// "/" or "\", and not "." or "..".
bool IsPlainFileName(const std::string& name);
// True when the file is a regular file that opens for reading (opened without
// blocking, so that a FIFO or a device named by the ticket cannot hold the job).
bool FileOpens(const std::string& path);
// The same, with what kept the file from opening.
bool FileOpens(const std::string& path, file_access::FileStatus& status);
// Everything strictly between the first "[" and the last "]"; see the port rule.
std::string PortDescriptionTag(const std::string& description);

// Option groups of the ticket reading, in the order the read runs them.
void ReadMediaTypeOptions(CVodraPrnBase& driver);
void ReadHeaterOptions(CVodraPrnBase& driver);
void ReadPrintOptions(CVodraPrnBase& driver);
void ReadJobIdentity(CVodraPrnBase& driver);
void ReadOutputMethodOptions(CVodraPrnBase& driver);
void ReadSpecialInkOptions(CVodraPrnBase& driver);
void ReadColorCalibrationOptions(CVodraPrnBase& driver);
void ReadOutputFileOptions(CVodraPrnBase& driver);
void ReadSpotColorOptions(CVodraPrnBase& driver);
void ReadWorkflowOptions(CVodraPrnBase& driver);
void ReadFinishingOptions(CVodraPrnBase& driver);
void ReadLastOptions(CVodraPrnBase& driver);

}  // namespace ticket_reading
