// The tests' ticket fixtures are files in the stand-in host's format (tools/prnhost/README.md), so
// that each can also be run by hand with prnhost. This reads one with the host's own parser and
// copies every value into a FakeTicketHost. A folder whose tests include it links
// prnhost_tickets (its tests.cmake).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/fake_ticket_host.h"
#include "ticket_file.h"
#include "ticket_store.h"

namespace prntest {

// Reads `file` with "job" lines at `jobHandle` and the ${NAME} variables given; "" when every
// line was taken, else the parser's message ("<file>:<line>: <reason>").
inline std::string LoadTicketFixture(FakeTicketHost& host, const std::string& file, int jobHandle,
                                     const std::map<std::string, std::string>& variables) {
    prnhost::TicketStore store;
    prnhost::TicketScopes scopes;
    scopes.jobHandle = jobHandle;
    scopes.variables = variables;
    try {
        prnhost::ApplyTicketFile(file, store, scopes);
    } catch (const prnhost::TicketFileError& e) {
        return e.what();
    }
    for (const prnhost::TicketAddress& a : store.Addresses()) {
        const int count = store.Count(a);
        if (count == 0) {
            host.SetVector(a.scope, a.handle, a.key, std::vector<int>{});
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const prnhost::TicketValue* v = store.Get(a, i);
            if (!v) continue;
            const int index = count == 1 ? -1 : i;
            switch (v->type) {
                case PARAM_TYPE_INT:
                    host.SetInt(a.scope, a.handle, a.key, static_cast<int>(v->integer), index);
                    break;
                case PARAM_TYPE_UINT:
                    host.SetUnsigned(a.scope, a.handle, a.key, static_cast<unsigned>(v->integer), index);
                    break;
                case PARAM_TYPE_DOUBLE:
                    host.SetDouble(a.scope, a.handle, a.key, v->real, index);
                    break;
                case PARAM_TYPE_STRING:
                    host.SetString(a.scope, a.handle, a.key, v->text, index);
                    break;
                default:
                    host.SetBytes(a.scope, a.handle, a.key,
                                  std::vector<uint8_t>(v->text.begin(), v->text.end()), index);
                    break;
            }
        }
    }
    return "";
}

}  // namespace prntest
