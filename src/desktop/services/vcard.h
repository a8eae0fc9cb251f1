#pragma once

#include "host/contacts.h"

#include <vector>

namespace vosa::desktop {

// The names and phone numbers in a file of vCards of version 2.1, 3.0 or 4.0, in the order of the names.
std::vector<host::Contact> parseVCards(std::string_view text);

} // namespace vosa::desktop
