#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vosa {

// An opaque colour with channels from 0 to 1. Transparency belongs to the node that is drawn in it.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const Color&) const = default;
};

// `rgb(0x00CC66)`
constexpr Color rgb(std::uint32_t hex) {
    return {(hex >> 16 & 0xFF) / 255.0, (hex >> 8 & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

inline constexpr Color kBlack = rgb(0x000000);
inline constexpr Color kWhite = rgb(0xFFFFFF);

// Reads "#" followed by six hexadecimal digits.
std::optional<Color> parseColor(std::string_view text);

// Six upper-case hexadecimal digits, with no "#".
std::string rgb2hex(Color color);

} // namespace vosa
