#pragma once

#include <string_view>

namespace vosa::widgets {

// The plain Latin letter that an accented or a Cyrillic one is a variation of; empty for any other text.
std::string_view baseLetter(std::string_view letter);

} // namespace vosa::widgets
