// What the module's capability export wrote, readably: the plug-in element's list of models,
// then every listed model's element key by key, then element 0 (the plug-in-wide lists).
#pragma once

#include <string>

#include "ticket_store.h"

namespace prnhost {

std::string DescribeInfoTickets(const TicketStore& store, int pluginElement);

}  // namespace prnhost
