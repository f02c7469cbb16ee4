// The stand-in host's ticket file: one parameter a line (README.md beside
// this file describes the format).
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "ticket_store.h"

namespace prnhost {

// A line the parser cannot take; what() is "<source>:<line>: <reason>", or
// "<source>: <reason>" for a file that cannot be read (line 0).
class TicketFileError : public std::runtime_error {
public:
    TicketFileError(const std::string& source, int line, const std::string& reason);
    const std::string& source() const { return m_source; }
    int line() const { return m_line; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_source;
    int m_line;
    std::string m_reason;
};

// Where the scope words of a ticket file point.
struct TicketScopes {
    int jobHandle = 1;  // "job" is scope 3 with this handle
    // "${NAME}" in a line is replaced by variables[NAME] before the line is read (the host's
    // folders: KLN, STUBS, DIR); any other "${...}" is an error.
    std::map<std::string, std::string> variables;
};

// Applies every line of text to the store, in order; source names the text in
// error messages. Lines of the scope "info" without a model go to the
// information ticket of the job's "Output/Prn/Printer/Model" as it stands when
// the text has been read. Throws TicketFileError; on error nothing of the text
// has been applied.
void ApplyTicketText(const std::string& text, const std::string& source, TicketStore& store,
                     const TicketScopes& scopes = {});

// Reads a file and applies it; a file that cannot be read is a TicketFileError
// with line 0.
void ApplyTicketFile(const std::string& path, TicketStore& store, const TicketScopes& scopes = {});

// The ticket of the default job, in the ticket file format.
std::string DefaultTicketText();

}  // namespace prnhost
