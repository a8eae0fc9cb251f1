/*
 * Converts colours from and to text; what is written needs a "#" put in front before it can be
 * parsed again.
 */
#include "base/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vosa {

std::optional<Color> parseColor(std::string_view text) {
    if (text.size() != std::string_view("#RRGGBB").size() || text.front() != '#')
        return std::nullopt;
    std::uint32_t hex = 0;
    const char* const last = text.data() + text.size();
    // Reading stops at the first character that is no hexadecimal digit, so "#12G456" ends before
    // `last` and is refused.
    if (std::from_chars(text.data() + 1, last, hex, 16).ptr != last)
        return std::nullopt;
    return rgb(hex);
}

std::string rgb2hex(Color color) {
    const auto byte = [](double channel) { return static_cast<int>(std::clamp(channel, 0.0, 1.0) * 255); };
    return fmt::format("{:02X}{:02X}{:02X}", byte(color.red), byte(color.green), byte(color.blue));
}

} // namespace vosa
