// The stand-in host's ticket-file parser.
#include <cstdint>
#include <string>

#include "ticket_file.h"
#include "ticket_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    prnhost::TicketStore store;
    try {
        prnhost::ApplyTicketText(text, "fuzz.ticket", store);
    } catch (const prnhost::TicketFileError&) {
        // A refused line is the parser's answer, not a fault.
    }
    return 0;
}
