#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vosa {

// The text without leading and trailing white space.
std::string_view trim(std::string_view text);

// The pieces between the separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, char separator);

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string asciiLower(std::string_view text);

inline bool contains(std::string_view text, std::string_view piece) {
    return text.find(piece) != std::string_view::npos;
}

// Encodes all but the unreserved characters, so that the text is one segment or value of an address.
std::string percentEncode(std::string_view text);

// A number as the log and the screens write it: up to 14 significant digits, and no fraction for a whole one.
std::string numberText(double number);

// The finite number that the whole text (white space aside) spells.
std::optional<double> parseNumber(std::string_view text);

} // namespace vosa
