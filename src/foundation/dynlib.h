// Loading companion libraries of the plug-in family. Such a library exports
// InitialiseLib(host log function) and DeinitialiseLib(), both answering 0 on
// success; a library whose InitialiseLib is missing or fails is never left
// loaded.
#pragma once

#include <string>

#include "foundation/logger.h"

// The host's log function that the module received when it was loaded; it is
// handed on to every library loaded here. The entry point stores it.
void SetModuleHostLog(PFN_HOSTLOG hostLog);
PFN_HOSTLOG GetModuleHostLog();

// Null when the file cannot be opened or its InitialiseLib is missing or fails.
void* LoadLibrary(const char* path);
void* GetProcAddress(void* library, const char* name);
// 1 only when DeinitialiseLib exists, answers 0 and the library was closed.
int FreeLibrary(void* library);

// Library: the path of the file holding its InitialiseLib; 1 on success.
// Null library: the host application's path (HostApplicationPath of the
// executable's path, from /proc/self/exe); 0, and the buffer stays empty
// when the path is not available or does not fit.
int GetModuleFileName(const void* library, char* buffer, int size);

// An executable inside an application bundle (X.app/Contents/MacOS/X) gives the
// bundle's path; any other executable gives its own path. A "." component
// does not count as a level.
std::string HostApplicationPath(const std::string& executablePath);

// The folder of the running executable ("" when it cannot be told).
std::string ExecutableFolder();

// Loads a companion library by file name for the callers that name no folder: the
// application folder first, then the executable's folder, then the loader's own search.
// Null when none loads.
void* LoadCompanionLibrary(const std::string& applicationFolder, const char* fileName);
