#pragma once

#include <string_view>

namespace vosa::gateway {

// The texts of family.json and contacts.vcf in this folder.
std::string_view demoFamily();
std::string_view demoContacts();

} // namespace vosa::gateway
