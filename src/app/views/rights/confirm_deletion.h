#pragma once

#include "app/common.h"

namespace vosa::app {

// The text with the name, taken literally, in place of every "{USER}".
std::string withUser(std::string_view text, std::string_view name);

// Asks over the page whether to delete or to cancel, and leaves by itself after the first answer.
void confirmDeletion(scene::Node& page, std::string_view question, std::string_view name,
                     Callback<void(bool confirmed)> answered);

} // namespace vosa::app
