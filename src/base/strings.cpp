/*
 * Byte-wise text helpers that know only ASCII and never read the locale. trim and split copy
 * nothing: their views point into the caller's text and last only as long as it does. parseNumber
 * builds on trim.
 */
#include "base/strings.h"

#include <fmt/format.h>

#include <cassert>
#include <charconv>
#include <cmath>

namespace vosa {

std::string_view trim(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    // A text of white space alone stops here, as substr would throw on npos.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        pieces.push_back(text.substr(0, end));
    // What follows the last separator is a piece too: "a," gives "a" and "", and an empty text
    // gives one empty piece.
    pieces.push_back(text);
    return pieces;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty piece would be found at 0 each time, and the loop would never end.
    assert(!from.empty());
    std::string result;
    for (std::size_t at = 0; (at = text.find(from)) != std::string_view::npos; text.remove_prefix(at + from.size()))
        result.append(text.substr(0, at)).append(to);
    return result.append(text);
}

std::string asciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
    }
    return result;
}

std::string percentEncode(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alphanumeric || c == '-' || c == '.' || c == '_' || c == '~')
            result += c;
        else
            result += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return result;
}

std::string numberText(double number) {
    return fmt::format("{:.14g}", number);
}

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    // from_chars takes a minus but no plus.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double number = 0;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, number);
    // Refuses "12px", where end stops at the p, and "inf", which from_chars does read.
    if (error != std::errc() || end != last || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace vosa
