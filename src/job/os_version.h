// Stand-in for the system version query the driver sends in job headers.
// There is no such query on this platform: the default answer is a failure, so
// the driver leaves its OS version text empty. Tests install an answer.
#pragma once

#include <cstdint>

// Signature of a version query: 0 and the packed version (for example 0x1068)
// in *response on success, non-zero on failure.
using SystemVersionQueryFn = int (*)(int* response);

// Asks the installed query (the failing default when none is installed).
int HostOsVersionBcd(int* response);

// Installs a query, or restores the failing default with nullptr. Returns the
// previous one.
SystemVersionQueryFn SetSystemVersionQuery(SystemVersionQueryFn query);
