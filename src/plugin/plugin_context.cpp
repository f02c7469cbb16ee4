/*
 * Keeps a plug-in's logger shut until InitialiseLogger opens it. Before that, logging calls are
 * dropped and the level reads as 0; afterwards they pass to the one logger held in the context.
 * The flag is never cleared here, so set-up happens once, while each later call with a ticket sets
 * the level again.
 */
#include "plugin/plugin_context.h"

#include <cstring>

#include "foundation/dynlib.h"
#include "foundation/ticket_access.h"

namespace {

bool ReadSystemInt(const MTICKET_ACCESS* ticket, const char* key, int& value) {
    return xGetScalarParameter(ticket, kTicketScopeSystem, 0, key, PARAM_TYPE_INT, value);
}

// True when the system string vector "Debug/Plugins/Output/LogModule" holds
// name; read element by element until one is absent.
bool TicketListsModule(const MTICKET_ADMIN* ticket, const std::string& name) {
    if (!ticket->pfnGetParameter) return false;
    const auto* reader = static_cast<const MTICKET_READ*>(static_cast<const MTICKET_ACCESS*>(ticket));
    std::string element;
    for (int index = 0; index < kTicketMaxVectorCount; ++index) {
        // The first absent index ends the list, so a name stored after a gap is not found.
        if (!reader->GetParameter(kTicketScopeSystem, 0, "Debug/Plugins/Output/LogModule", element, index))
            return false;
        if (element == name) return true;
    }
    return false;
}

}  // namespace

// A backslash counts as a separator only when the path has no slash. "C:\bin\rip.v2.exe" gives
// "rip.v2"; a name whose only dot comes first gives an empty string.
std::string ModuleNameFromPath(const std::string& path) {
    std::string name = path;
    std::size_t cut = name.rfind('/');
    if (cut == std::string::npos) cut = name.rfind('\\');
    if (cut != std::string::npos) name.erase(0, cut + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

PLUGINCONTEXT::PLUGINCONTEXT(PFN_HOSTLOG hostLog) : logger(hostLog) {}

PLUGINCONTEXT::~PLUGINCONTEXT() = default;

void PLUGINCONTEXT::VLog(unsigned code, const char* format, va_list args) {
    if (bLoggerInitialised) logger.VLog(code, format, args);
}

void PLUGINCONTEXT::Log(unsigned code, const char* format, ...) {
    if (!bLoggerInitialised) return;
    va_list args;
    va_start(args, format);
    logger.VLog(code, format, args);
    va_end(args);
}

bool PLUGINCONTEXT::IsLogged(unsigned code) const {
    // The thousands of a code are its level: 3000 to 3999 are logged from level 3 upwards.
    return bLoggerInitialised && code / 1000 <= logger.GetLogLevel();
}

unsigned PLUGINCONTEXT::GetLogLevel() const {
    return bLoggerInitialised ? logger.GetLogLevel() : 0;
}

void PLUGINCONTEXT::SetLogLevel(unsigned level) {
    if (bLoggerInitialised) logger.SetLogLevel(level);
}

void PLUGINCONTEXT::RawVLog(const char* module, unsigned code, const char* format, va_list args) {
    if (bLoggerInitialised) logger.RawVLog(module, code, format, args);
}

void PLUGINCONTEXT::Log(const char*, unsigned, const char*, ...) {}

void PLUGINCONTEXT::InitialiseLogger(const MTICKET_ADMIN* ticket, bool firstJob) {
    bool announce = false;
    if (!bLoggerInitialised) {
        char path[1024];
        // Zeroing the buffer and holding back one byte keeps the path terminated even when the
        // name fills it.
        std::memset(path, 0, sizeof path);
        GetModuleFileName(nullptr, path, sizeof path - 1);
        const std::string name = ModuleNameFromPath(path);

        // Returning here leaves the flag false, so a later request or the first job can still
        // configure the logger.
        if (!firstJob) {
            if (!ticket || !TicketListsModule(ticket, name)) return;
        }
        logger.Initialise(3, name.c_str(), "Server", ".");
        // Provisional level; it stays in force only when there is no ticket.
        logger.SetLogLevel(3);
        bLoggerInitialised = true;
        announce = true;
    }
    if (ticket) {
        int level = 0;
        // A negative LogLevel counts as absent and falls through to Debug/Level, where a negative
        // value becomes 1. With neither key readable the level is also 1.
        if (ReadSystemInt(ticket, "Debug/Plugins/Output/LogLevel", level) && level >= 0) {
            logger.SetLogLevel(static_cast<unsigned>(level));
        } else if (ReadSystemInt(ticket, "Debug/Level", level)) {
            logger.SetLogLevel(level < 0 ? 1u : static_cast<unsigned>(level));
        } else {
            logger.SetLogLevel(1);
        }
    }
    // Announced once the ticket's level holds: a level of 1 must not show this level-3 line.
    if (announce) logger.Log(3000, "Initialize (%s)", firstJob ? "First Job" : "GetOutputInfo");
}
