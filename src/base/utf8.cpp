#include "base/utf8.h"

#include <utf8.h>

#include <algorithm>

namespace vosa::utf8 {
namespace {

// The size in bytes of the character that the text starts with.
std::size_t firstSize(std::string_view text) {
    constexpr std::size_t kLongest = 4;
    for (std::size_t size = 1; size <= std::min(kLongest, text.size()); ++size) {
        if (::utf8::is_valid(text.begin(), text.begin() + size))
            return size;
    }
    return 1;
}

std::size_t offsetOf(std::string_view text, std::size_t characters) {
    std::size_t offset = 0;
    for (; characters > 0 && offset < text.size(); --characters)
        offset += firstSize(text.substr(offset));
    return offset;
}

// The letters of the app's three languages. Russian headings are upper-cased as the others are, ё included.
char32_t upper(char32_t letter) {
    const bool isLower = (letter >= U'a' && letter <= U'z') || (letter >= U'а' && letter <= U'я') ||
                         std::u32string_view(U"äõöü").find(letter) != std::u32string_view::npos;
    if (isLower)
        return letter - (U'a' - U'A');
    return letter >= U'ѐ' && letter <= U'џ' ? letter - (U'ѐ' - U'Ѐ') : letter;
}

} // namespace

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (; !text.empty(); ++count)
        text.remove_prefix(firstSize(text));
    return count;
}

std::string_view substr(std::string_view text, std::size_t first, std::size_t count) {
    text.remove_prefix(offsetOf(text, first));
    return text.substr(0, offsetOf(text, count));
}

std::string_view withoutLast(std::string_view text) {
    return text.empty() ? text : substr(text, 0, length(text) - 1);
}

std::string repaired(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const std::string_view character = text.substr(0, firstSize(text));
        result += ::utf8::is_valid(character.begin(), character.end()) ? character : "\uFFFD";
        text.remove_prefix(character.size());
    }
    return result;
}

std::string uppercase(std::string_view text) {
    std::u32string letters = ::utf8::utf8to32(repaired(text));
    std::ranges::transform(letters, letters.begin(), upper);
    return ::utf8::utf32to8(letters);
}

} // namespace vosa::utf8
