// Binary interface every library of the plug-in family shares: the host's log function and the
// two exports each library has, InitialiseLib(host log function) and DeinitialiseLib(), both
// answering 0 on success. The module, the host and every stand-in library declare and call them
// through these declarations only: a definition of another type fails to compile here instead of
// failing as a call through the wrong function type at run time.
#pragma once

#include <cstdarg>

extern "C" {

// Host log function: message code, printf format, argument list.
typedef void (*PFN_HOST_VLOG)(unsigned code, const char* format, va_list args);

int InitialiseLib(PFN_HOST_VLOG hostLog);
int DeinitialiseLib(void);

typedef int (*PFN_INITIALISELIB)(PFN_HOST_VLOG hostLog);
typedef int (*PFN_DEINITIALISELIB)(void);

}  // extern "C"
