// The plug-in context: the handle the host passes to every call after
// Initialize. It owns the module's logger and forwards logging to it only once
// the logger has been configured from a ticket.
#pragma once

#include <cstdarg>
#include <string>

#include "abi/plugin_abi.h"
#include "foundation/logger.h"

struct MTICKET_ADMIN;

struct PLUGINCONTEXT : public clLogFullInterface {
    explicit PLUGINCONTEXT(PFN_HOSTLOG hostLog);
    ~PLUGINCONTEXT() override;
    PLUGINCONTEXT(const PLUGINCONTEXT&) = delete;
    PLUGINCONTEXT& operator=(const PLUGINCONTEXT&) = delete;

    void VLog(unsigned code, const char* format, va_list args) override;
    void Log(unsigned code, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    bool IsLogged(unsigned code) const override;
    unsigned GetLogLevel() const override;
    void SetLogLevel(unsigned level) override;
    void RawVLog(const char* module, unsigned code, const char* format, va_list args) override;
    // Logging with a module name is not offered by the context: does nothing.
    virtual void Log(const char* module, unsigned code, const char* format, ...);

    // Configures the logger on the first job (firstJob) or on an information
    // request whose ticket names this module under
    // "Debug/Plugins/Output/LogModule"; with a ticket, re-reads the level.
    void InitialiseLogger(const MTICKET_ADMIN* ticket, bool firstJob);

    CLogger logger;
    bool bLoggerInitialised = false;
};

// Module name used by the logger: the running executable's file name without
// folder and without its last extension.
std::string ModuleNameFromPath(const std::string& path);
